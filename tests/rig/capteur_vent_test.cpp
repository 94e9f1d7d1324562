// The wind sensor: its description line and DES block, its placement on a reference
// anchorage, scaling, the element record, its sphere, the report row and its objects
// in a structural model.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/capteur_vent.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace capteur_vent_test {

using rigcases::BlocDeLigneDES;

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementDES;
using rigcases::ElementRecord;

using testrig::Proches;
using Noms = std::vector<std::string>;

// Checks a wind sensor, a small sphere placed on another element's anchorage and exported as a
// sensor tied to a point of a structural model. Most cases start from one block that names REF and
// HOUNDS, wrap it in a t_WindSensor and then place, build, scale, write or export it. Placement
// needs a scene holding the reference, while export looks for a point named after the same pair in
// the model's object list and creates points if there is none. The stream cases pin down the order
// and size of the stored fields, so a change to the block's layout has to be matched there.
const t_chaine8 kVersionCapteur("11122025");
// Placement goes through single precision matrices and angles recovered from them, so positions
// are compared within a tolerance instead of exactly.
constexpr float kTolPlacement = 1e-5f;

// "WS" on REF's "HOUNDS".
std::unique_ptr<t_pWindSensor> blocCapteur(const std::string& p_ref = "REF",
                                           const std::string& p_interne = "HOUNDS") {
  // Just the name and the two reference names are set. Length 0.2, core radius 0.005 and the
  // cleared flags come from the block's defaults, and the report and text cases count on them.
  auto b = std::make_unique<t_pWindSensor>();
  b->nom = "WS";
  b->f_RefPt = p_ref;
  b->f_RefInternePt = p_interne;
  return b;
}

TEST(SensorBlock, DefaultsAndKind) {
  const t_pWindSensor b;
  EXPECT_EQ(b.Longueur, 0.2f);
  EXPECT_EQ(b.CoreRadius, 0.005f);
  EXPECT_FALSE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_TRUE(Proches(b.f_pt, {0, 0, 0}, 0));
  EXPECT_EQ(b.f_RefPt, "");
  EXPECT_EQ(b.f_RefInternePt, "");
  EXPECT_FALSE(b.f_UseRefOrientation);
  EXPECT_FALSE(b.f_UseFixedPositionDesignState_ForQel);
  EXPECT_EQ(b.teinte, (t_coulRGB{50, 50, 50}));
  // An element made without a block still has its kind, its genre text and its deformed-rig
  // defaults, so it can be queried right away.
  t_WindSensor w;
  EXPECT_EQ(w.GetGenreElt(), WINDSENSOR);
  EXPECT_EQ(w.f_genre, "WINDSENSOR");
  EXPECT_FALSE(w.f_positionnementGlobal);
  EXPECT_EQ(w.f_modelTypeRigDeforme, MT_SINVEL);
  EXPECT_EQ(w.f_MatMiseEnPlaceCSTRigDeforme, mat44_identite);
  EXPECT_EQ(w.GetInfosZones(), (t_infosZones{2, 2}));
}

// ---- DES text

TEST(SensorDES, DescriptionValuesInOrder) {
  // The values are length, reference, anchorage, trimming exclusion, reference orientation, core
  // radius and fixed position flag. The reader depends on this order, as nothing in the line names
  // the fields. The lower-case mast comes back as MAST.
  const t_pWindSensor b = BlocDeLigneDES<t_pWindSensor>("description=(0.3, mast, TOP, 1, 1, 0.01, 0)");
  EXPECT_EQ(b.Longueur, 0.3f);
  EXPECT_EQ(b.f_RefPt, "MAST");
  EXPECT_EQ(b.f_RefInternePt, "TOP");
  EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_TRUE(b.f_UseRefOrientation);
  EXPECT_EQ(b.CoreRadius, 0.01f);
  EXPECT_FALSE(b.f_UseFixedPositionDesignState_ForQel);

  // Missing values take their defaults; garbage reads zeros.
  const t_pWindSensor court = BlocDeLigneDES<t_pWindSensor>("description=(0.3, MAST, TOP, 2, 1)");
  EXPECT_FALSE(court.f_ExcludedFromTrimmingPreProcess);
  EXPECT_TRUE(court.f_UseRefOrientation);
  EXPECT_EQ(court.CoreRadius, 0.005f);
  EXPECT_FALSE(court.f_UseFixedPositionDesignState_ForQel);
  // An empty text, a wrong separator and a row of empty fields all give length 0, not the block
  // default of 0.2, whereas the core radius falls back to 0.005. No exception is expected.
  for (const char* ligne : {"description=", "description=(x;y", "description=(,,,,,,,,,)"}) {
    const t_pWindSensor g = BlocDeLigneDES<t_pWindSensor>(ligne);
    EXPECT_EQ(g.Longueur, 0.0f) << ligne;
    EXPECT_EQ(g.f_RefPt, "") << ligne;
    EXPECT_FALSE(g.f_ExcludedFromTrimmingPreProcess) << ligne;
    EXPECT_FALSE(g.f_UseRefOrientation) << ligne;
    EXPECT_EQ(g.CoreRadius, 0.005f) << ligne;
  }
}

// A single is written as the double it widens to.
INSTANTIATE_TEST_SUITE_P(Sensor, ElementDES,
                         ::testing::Values(rigcases::CasDES{
                             [] {
                               auto b = blocCapteur();
                               b->posi = {1, 2, 3};
                               // 0.25 is exact in binary and prints as written, while the default
                               // radius 0.005 is not and shows its widened digits in the expected
                               // line.
                               b->Longueur = 0.25f;
                               b->f_UseFixedPositionDesignState_ForQel = true;
                               b->Ecrire3DP = true;
                               // Symmetry is set to show that it leaves no trace in the text: the
                               // code line expected below lists Ecrire3DP alone.
                               b->Symetrique = true;
                               return std::make_unique<t_WindSensor>(std::move(b));
                             },
                             {"[WINDSENSOR", "nom=WS", "visible=1", "couleur=(50,50,50,255)", "position=(1,2,3)",
                              "angles=(*", "code=Ecrire3DP", "description=(0.25,REF,HOUNDS,0,0,0.00499999988824129,1)",
                              "]"},
                             [](const rigcases::Lignes& lignes) {
                               // Index 7 is the description line, after the opening tag, name,
                               // visibility, colour, position, angles and code. Taking out the
                               // code line would shift it to 6.
                               const auto relu = rigcases::LireLignesDES<t_pWindSensor>(lignes);
                               EXPECT_EQ(relu.GetLigneDescription(), lignes[7]);
                               EXPECT_EQ(relu.teinte, (t_coulRGB{50, 50, 50}));
                             }}));

TEST(SensorDES, SymmetryAloneWritesNoCodeLine) {
  auto s = blocCapteur();
  s->Symetrique = true;
  t_WindSensor sym(std::move(s));
  TStringList ls;
  sym.Ecrire_DansStringList(ls, "", nullptr, false, false);
  // The full block above has nine lines; without a code line eight remain.
  EXPECT_EQ(ls.Count(), 8);
}

// ---- Placement on the reference

TEST(SensorPlacement, WithoutReferenceStandsAtPosiAndIgnoresThePoint) {
  testrig::SceneRig scene;
  auto b = blocCapteur("", "");
  b->posi = {1, 2, 3};
  b->angles = {0.1f, 0.2f, 0.3f};
  // This point is deliberately far from posi. With no reference it must have no effect on where
  // the sensor stands.
  b->f_pt = {9, 9, 9};
  t_WindSensor* w = scene.Ajouter(std::make_unique<t_WindSensor>(std::move(b)));
  w->ReInitFromParams(true);
  w->ConstruireMaillage();
  t_mat44 attendu;
  // The expected matrix is built from the same angles and position as the block, which allows
  // exact comparison.
  MatriceTransformation44({0.1f, 0.2f, 0.3f}, {1, 2, 3}, 1, attendu);
  EXPECT_EQ(w->f_position, attendu);
  EXPECT_TRUE(Proches(w->pWindSensor().posi, {1, 2, 3}, 0));
  EXPECT_FALSE(w->PositionnerSurReference());
}

TEST(SensorPlacement, OnTheAnchorageWithOrWithoutItsOrientation) {
  for (bool orientation : {false, true}) {
    testrig::SceneRig scene;  // REF at (1, 2, 0), HOUNDS at (0, 0, 5) turned a quarter about z
    // The anchorage is called HOUNDS in the scene, so the lower-case name also shows that the
    // search ignores case.
    auto b = blocCapteur("REF", "hounds");
    b->angles = {0.1f, 0.2f, 0.3f};
    b->f_UseRefOrientation = orientation;
    t_WindSensor* w = scene.Ajouter(std::make_unique<t_WindSensor>(std::move(b)));
    w->ReInitFromParams(true);
    const t_pWindSensor& p = w->pWindSensor();
    // REF at (1, 2, 0) plus the anchorage 5 above it gives (1, 2, 5), stored both as the reference
    // point and as the position.
    EXPECT_TRUE(Proches(p.f_pt, {1, 2, 5}, kTolPlacement));
    EXPECT_TRUE(Proches(p.posi, {1, 2, 5}, kTolPlacement));
    // With the flag set, the anchorage's quarter turn, about 1.571 around z, replaces the block's
    // own angles; otherwise these are kept.
    const t_vect3 angles = orientation ? t_vect3{0, 0, float(std::numbers::pi / 2)} : t_vect3{0.1f, 0.2f, 0.3f};
    EXPECT_TRUE(Proches(p.angles, angles, kTolPlacement)) << orientation;
    t_mat44 attendu;
    // The matrix is recomputed from the block after placement, so block and f_position must agree
    // and not merely each be plausible.
    MatriceTransformation44(p.angles, p.posi, 1, attendu);
    EXPECT_EQ(w->f_position, attendu);
  }
}

TEST(SensorPlacement, UnknownAnchorageStandsAtTheReferenceOriginInTheParentFrame) {
  testrig::SceneRig scene({1, 2, 0}, float(std::numbers::pi / 2));
  t_repere_cplx* groupe = scene.AjouterGroupe("G", {10, 0, 0});
  // NOPE is no anchorage of REF, so the fallback is the reference's origin with its orientation,
  // both brought into the group's frame.
  auto b = blocCapteur("REF", "NOPE");
  b->f_UseRefOrientation = true;
  t_WindSensor* w = scene.Ajouter(std::make_unique<t_WindSensor>(std::move(b)), groupe);
  w->ReInitFromParams(true);
  const t_pWindSensor& p = w->pWindSensor();
  // REF's origin (1, 2, 0) in the scene, back into the group translated by (10, 0, 0).
  EXPECT_TRUE(Proches(p.f_pt, {-9, 2, 0}, kTolPlacement));
  EXPECT_TRUE(Proches(p.posi, {-9, 2, 0}, kTolPlacement));
  // The orientation is REF's own turn.
  EXPECT_TRUE(Proches(p.angles, {0, 0, float(std::numbers::pi / 2)}, kTolPlacement));
  // The mesh build places it the same way.
  w->pWindSensor().posi = {0, 0, 0};
  w->ConstruireMaillage();
  EXPECT_TRUE(Proches(w->pWindSensor().posi, {-9, 2, 0}, kTolPlacement));
}

TEST(SensorPlacement, SensorsReferringToEachOtherDoNotLoop) {
  testrig::SceneRig scene;
  t_WindSensor* a = scene.Ajouter(std::make_unique<t_WindSensor>(blocCapteur("B", "")));
  // The element was constructed from a block named WS, so both its identifier and the block's name
  // are changed. Sensor B is renamed before construction and needs no such step.
  a->f_identificateur = "A";
  a->pWindSensor().nom = "A";
  auto bb = blocCapteur("A", "");
  bb->nom = "B";
  t_WindSensor* b = scene.Ajouter(std::make_unique<t_WindSensor>(std::move(bb)));
  // Both meshes are invalidated so that building A needs B, which in turn refers to A. Without a
  // guard this would not end.
  a->invalider3D();
  b->invalider3D();
  a->ConstruireMaillage();
  EXPECT_TRUE(a->f_maillage_Ok);
  // Only A was asked to build, so a finished mesh on B shows that the reference is built on
  // demand.
  EXPECT_TRUE(b->f_maillage_Ok);
  // Each sphere is built once.
  EXPECT_EQ(a->f_Noeuds.Count(), 7 * 13);
  EXPECT_EQ(b->f_Noeuds.Count(), 7 * 13);
  // A sensor that names itself has no usable reference, and positioning reports false.
  b->pWindSensor().f_RefPt = "B";  // itself
  EXPECT_FALSE(b->PositionnerSurReference());
}

// ---- Scaling

TEST(SensorScale, LengthPointAndPositionButNotTheCoreRadius) {
  for (bool fixe : {false, true}) {
    auto b = blocCapteur("", "");
    b->Longueur = 0.3f;
    b->CoreRadius = 0.01f;
    b->f_pt = {1, 2, 3};
    b->posi = {4, 5, 6};
    t_WindSensor w(std::move(b));
    // The second argument is the element to hold still. When it is this sensor, posi stays at (4,
    // 5, 6) while length and reference point still double.
    w.ScaleElem(2, fixe ? &w : nullptr);
    const t_pWindSensor& p = w.pWindSensor();
    EXPECT_FLOAT_EQ(p.Longueur, 0.6f);
    EXPECT_EQ(p.CoreRadius, 0.01f);
    EXPECT_TRUE(Proches(p.f_pt, {2, 4, 6}, 0));
    const t_vect3 posi = fixe ? t_vect3{4, 5, 6} : t_vect3{8, 10, 12};
    EXPECT_TRUE(Proches(p.posi, posi, 0)) << fixe;
    // The matrix must follow the scaled position; otherwise the block and the drawn sensor would
    // part.
    EXPECT_TRUE(Proches(testrig::placer(w.f_position, {0, 0, 0}), posi, 0)) << fixe;
  }
}

// ---- Streams

INSTANTIATE_TEST_SUITE_P(Sensor, BlockStream,
                         rigcases::Flux<t_pWindSensor>(
                             "WINDSENSOR",
                             [] {
                               auto a = blocCapteur();
                               // One half and one quarter are exact in any binary real width, so
                               // the values read back can be compared for equality whichever width
                               // the stream uses.
                               a->Longueur = 0.5f;
                               a->CoreRadius = 0.25f;
                               a->f_ExcludedFromTrimmingPreProcess = true;
                               a->f_pt = {1, 2, 3};
                               a->f_UseRefOrientation = true;
                               return std::shared_ptr<const t_pWindSensor>(std::move(a));
                             }(),
                             {kVersionCapteur}, [](int64_t R) { return 2 * R + 1 + 3 * R + (8 + 3) + (8 + 6) + 2; },
                             [](TStream& s, int64_t base, t_ReelTypeEnum largeur) {
                               // The position base is where the sensor's own fields start. They
                               // are read in stored order: two reals, a flag, the point, two
                               // strings and two flags. A string takes 8 bytes of length plus its
                               // characters, so REF needs 11 bytes and HOUNDS 14; with 4-byte
                               // reals the whole comes to 48.
                               s.Seek(base, soBeginning);
                               EXPECT_EQ(ReadReelFromStream(s, largeur), 0.5f);
                               EXPECT_EQ(ReadReelFromStream(s, largeur), 0.25f);
                               EXPECT_TRUE(ReadBooleanFromStream(s));
                               t_vect3 pt;
                               ReadVect3FromStream(s, largeur, pt);
                               EXPECT_TRUE(Proches(pt, {1, 2, 3}, 0));
                               EXPECT_EQ(ReadStringFromStream(s), "REF");
                               EXPECT_EQ(ReadStringFromStream(s), "HOUNDS");
                               EXPECT_TRUE(ReadBooleanFromStream(s));
                               EXPECT_FALSE(ReadBooleanFromStream(s));
                             },
                             [](const t_pWindSensor& b, const t_pWindSensor& a) {
                               // The description line gathers the length, both names, the flags
                               // and the core radius, so one comparison covers them all.
                               EXPECT_EQ(b.GetLigneDescription(), a.GetLigneDescription());
                             }),
                         rigcases::NomFlux);

// The deformed-rig model type is not part of the record.
INSTANTIATE_TEST_SUITE_P(Sensor, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_WindSensor>(
                                                   WINDSENSOR, "WINDSENSOR", "WS",
                                                   [] {
                                                     auto bloc = blocCapteur();
                                                     bloc->f_ExcludedFromTrimmingPreProcess = true;
                                                     auto w = std::make_unique<t_WindSensor>(std::move(bloc));
                                                     // A value other than the default is set here;
                                                     // finding the default again after reading proves
                                                     // that the model type was not stored.
                                                     w->f_modelTypeRigDeforme = MT_QEL;
                                                     return w;
                                                   },
                                                   [](t_WindSensor& lu, t_WindSensor&) {
                                                     EXPECT_TRUE(lu.GetExcludedFromTrimmingPreProcess());
                                                     EXPECT_EQ(lu.f_modelTypeRigDeforme, MT_SINVEL);
                                                   }),
                                               {kVersionCapteur}),
                         rigcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Sensor, BlockCutShort,
                         ::testing::Values(rigcases::Coupe("Sensor",
                                                           std::shared_ptr<const t_pWindSensor>(blocCapteur()),
                                                           kVersionCapteur, rtDouble)));

TEST(SensorStreamErrors, OversizedTextsRaise) {
  auto a = blocCapteur();
  TMemoryStream grand;
  // The qualified call writes just the part common to all blocks, which leaves the sensor's own
  // fields to be filled in by hand.
  a->t_pElt::WriteToStream(grand, kVersionCapteur, rtSingle);
  for (int i = 0; i < 6; ++i) WriteReelToStream(grand, rtSingle, 0);
  WriteByteToStream(grand, 0);
  WriteInt64ToStream(grand, int64_t(1) << 45);
  for (int i = 0; i < 20; ++i) WriteByteToStream(grand, 0);
  grand.Seek(0, soBeginning);
  // Reading happens in the constructor, so the error leaves no half-read block behind.
  EXPECT_THROW(t_pWindSensor(grand, kVersionCapteur, rtSingle), EReadError);
}

// ---- Copies and the deformed rig

TEST(SensorCopy, CopiesTheBlockAndTheModelTypeButNotTheLists) {
  t_WindSensor w(blocCapteur());
  t_elt3d_complexe rig;
  t_mat44 m = mat44_identite;
  // Index 3 is the x translation, which makes the matrix differ from the identity the sensor
  // starts with.
  m[3] = 7;
  // The model type is given as a number: 3 selects MT_QEL, while 9, used at the end, falls back to
  // MT_SINVEL.
  w.setListeObjRigDeforme(&rig, nullptr, m, 3);
  EXPECT_EQ(w.f_ListeObjRigDeforme, &rig);
  EXPECT_EQ(w.f_modelTypeRigDeforme, MT_QEL);
  EXPECT_EQ(w.f_MatMiseEnPlaceCSTRigDeforme, m);
  auto copie = w.get_copy();
  auto* c = dynamic_cast<t_WindSensor*>(copie.get());
  ASSERT_NE(c, nullptr);
  // The sensor merely points at the rig's object list, so a copy starts without one, yet keeps the
  // model type and the matrix.
  EXPECT_EQ(c->f_ListeObjRigDeforme, nullptr);
  EXPECT_EQ(c->f_modelTypeRigDeforme, MT_QEL);
  EXPECT_EQ(c->f_MatMiseEnPlaceCSTRigDeforme, m);
  EXPECT_NE(&c->pWindSensor(), &w.pWindSensor());
  EXPECT_EQ(c->pWindSensor().GetLigneDescription(), w.pWindSensor().GetLigneDescription());
  w.setListeObjRigDeforme(nullptr, nullptr, m, 9);
  EXPECT_EQ(w.f_modelTypeRigDeforme, MT_SINVEL);
}

// ---- References

TEST(SensorReferences, OneOfEachAtPositionZero) {
  t_WindSensor w(blocCapteur());
  TStringList refs, noms, internes;
  w.GetRefElementDependants(refs, false, true, &noms);
  w.GetRefInterneElementDependants(internes, false, true);
  EXPECT_EQ(refs.Lines(), Noms{"REF"});
  EXPECT_EQ(noms.Lines(), Noms{"WS"});
  EXPECT_EQ(internes.Lines(), Noms{"HOUNDS"});
  // One reference exists, at index 0. Setting index 1 must leave both names as they are, and the
  // following calls at index 0 then replace them.
  w.SetNomRefElementDependant(1, "NO");
  w.SetNomRefInterneElementDependant(1, "NO");
  w.SetNomRefElementDependant(0, "REF2");
  w.SetNomRefInterneElementDependant(0, "SPR");
  EXPECT_EQ(w.pWindSensor().f_RefPt, "REF2");
  EXPECT_EQ(w.pWindSensor().f_RefInternePt, "SPR");
  // A hidden sensor reports neither of its references when the third argument asks for visible
  // elements; one list collects both calls, so a single count is enough.
  w.f_aDessiner = false;
  TStringList caches;
  w.GetRefElementDependants(caches, false, true, nullptr);
  w.GetRefInterneElementDependants(caches, false, true);
  EXPECT_EQ(caches.Count(), 0);
}

// ---- Sphere

TEST(SensorMesh, SevenRingsOfThirteenNodesOnTheSphere) {
  auto b = blocCapteur("", "");
  b->Longueur = 0.4f;
  t_WindSensor w(std::move(b));
  // An anchorage is planted beforehand to show that the build empties both parallel lists, names
  // and positions.
  w.AjouterAncrageInduit("X", {1, 1, 1}, mat44_identite);
  w.ConstruireMaillage();
  EXPECT_TRUE(w.f_maillage_Ok);
  EXPECT_EQ(w.f_NomAncragesInduits.Count(), 0);
  EXPECT_EQ(w.f_ancragesInduits.Count(), 0);
  // Longueur is the sphere's diameter, so 0.4 gives a radius of 0.2.
  const float r = 0.2f;
  constexpr float kTol = 1e-6f;
  ASSERT_EQ(w.f_Mailles.Count(), 7);
  ASSERT_EQ(w.f_Noeuds.Count(), 7 * 13);
  for (int32_t i = 0; i < 7; ++i) {
    const t_liste_entiers* anneau = w.f_Mailles.Get_liste(i);
    ASSERT_EQ(anneau->Count(), 13);
    // Rings go from pole to pole in steps of 30 degrees about the y axis: ring 0 is at -90, ring 3
    // at the equator and ring 6 at +90. The height of each is r * sin(a).
    const double a = i * std::numbers::pi / 6 - std::numbers::pi / 2;
    for (int32_t j = 0; j < 13; ++j) {
      const t_vect3 p = w.f_Noeuds.get_element(anneau->get_valeur(j));
      EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), r, kTol);
      EXPECT_NEAR(p[1], r * std::sin(a), kTol);
    }
    // The ring closes on its first node.
    EXPECT_TRUE(Proches(w.f_Noeuds.get_element(anneau->get_valeur(0)),
                        w.f_Noeuds.get_element(anneau->get_valeur(12)), kTol));
  }
  // The poles collapse to a point; the equator starts on the x axis.
  for (int32_t j = 0; j < 13; ++j) {
    // The pole rings keep all thirteen nodes although they coincide, so node j of ring i is at i *
    // 13 + j everywhere on the sphere.
    EXPECT_TRUE(Proches(w.f_Noeuds.get_element(j), {0, -r, 0}, kTol));
    EXPECT_TRUE(Proches(w.f_Noeuds.get_element(6 * 13 + j), {0, r, 0}, kTol));
  }
  EXPECT_TRUE(Proches(w.f_Noeuds.get_element(3 * 13), {r, 0, 0}, kTol));
  // Node 3 of the equator is a quarter turn from node 0 and lies on -z, which fixes the sense in
  // which the rings run.
  EXPECT_TRUE(Proches(w.f_Noeuds.get_element(3 * 13 + 3), {0, 0, -r}, kTol));
  // Two facets per pair of consecutive nodes, between six pairs of rings.
  EXPECT_EQ(w.f_facettes.Count(), 6 * 12 * 2);
  // A second build starts afresh.
  w.invalider3D();
  // If the lists were not emptied first, the node count would double to 182.
  w.ConstruireMaillage();
  EXPECT_EQ(w.f_Noeuds.Count(), 7 * 13);
}

// ---- Report

TEST(SensorReport, OneRowOfThreeCells) {
  auto b = blocCapteur();
  // The name holds all three characters that have to be escaped in the table cell.
  b->nom = "W<S>&";
  t_WindSensor w(std::move(b));
  TStringList l;
  // Even with the flag set to true the sensor gives no header row. The second cell is the default
  // length with six decimals and the third stays empty.
  w.ExportToReport(l, true);
  EXPECT_EQ(l.Lines(), (Noms{"    <tr>", "      <td>W&lt;S&gt;&amp;</td>", "      <td>0.200000</td>",
                             "      <td></td>", "    </tr>"}));
}

// ---- Structural model

struct ModeleCapteur {
  t_SuiviModelFile model;
  explicit ModeleCapteur(t_modelType p_type) : model(p_type, 0, false) {}
  // The root list belongs to the model, so the reference is valid as long as this fixture is.
  t_CST_listeObject& racine() { return *model.f_listeObjRoot; }
  bool exporter(t_WindSensor& p_w, const t_mat44& p_repere = mat44_identite) {
    // The model's own list of exported elements is passed on each call, so successive exports
    // through one fixture count as one pass and an identifier already seen is refused.
    return p_w.CompleterListeElementCSTFile(p_repere, mat44_identite, &model, &racine(), false, nullptr,
                                            /*p_forceExport=*/true, false, &model.f_listeElemsAlreadyExported,
                                            nullptr, nullptr, nullptr, false);
  }
  template <class T>
  T* objet(int32_t i) {
    // Gives null when the object at that index is of another type, so the checks on order also
    // verify types.
    return dynamic_cast<T*>(racine().Enfant(i));
  }
};

TEST(SensorExport, MissingAnchoragePointAddsTwoLinkedPoints) {
  ModeleCapteur m(MT_SINVEL);
  auto b = blocCapteur();
  b->posi = {1, 2, 3};
  b->Longueur = 0.3f;
  b->CoreRadius = 0.02f;
  b->f_UseFixedPositionDesignState_ForQel = true;
  t_WindSensor w(std::move(b));
  t_mat44 repere;
  // The frame handed to the export shifts by 10 along x, so the sensor at (1, 2, 3) lands at (11,
  // 2, 3) before the model's own placement matrix is applied.
  MatriceTransformation44({0, 0, 0}, {10, 0, 0}, 1, repere);
  ASSERT_TRUE(m.exporter(w, repere));
  // The model holds no point for REF and HOUNDS, so the export creates its own. The order is a
  // separator, the position point, the rotation point, the sensor and a closing separator.
  ASSERT_EQ(m.racine().NbEnfants(), 5);
  EXPECT_NE(m.objet<t_CST_NUL>(0), nullptr);
  auto* pos = m.objet<t_CST_PTS>(1);
  auto* rot = m.objet<t_CST_PTS>(2);
  auto* capteur = m.objet<t_CST_Sensor>(3);
  EXPECT_NE(m.objet<t_CST_NUL>(4), nullptr);
  ASSERT_TRUE(pos && rot && capteur);
  EXPECT_EQ(pos->GetNomCSTMerged(), ConstruireNomCST("WS", "WindSensorAnchorageRef", MT_SINVEL));
  EXPECT_EQ(rot->GetNomCSTMerged(), ConstruireNomCST("WS", "WindSensorAnchorageRefRot", MT_SINVEL));
  EXPECT_EQ(pos->source, "WS");
  EXPECT_EQ(pos->Nature, NPTS_Pos);
  EXPECT_EQ(rot->Nature, NPTS_Rot);
  EXPECT_EQ(pos->Liberte, 0);
  EXPECT_EQ(rot->Liberte, 0);
  // The link runs one way, from position to rotation, and the sensor hangs on the position point.
  // Both points have no degree of freedom left.
  EXPECT_EQ(pos->lienPAssoc, rot);
  EXPECT_EQ(rot->lienPAssoc, nullptr);
  // The rotation point holds angles, not a place, so it stays at zero instead of receiving the
  // sensor's position.
  EXPECT_TRUE(Proches(rot->Pos, {0, 0, 0}, 0));
  EXPECT_TRUE(Proches(pos->Pos, testrig::placer(m.model.f_MatMiseEnPlaceCST, {11, 2, 3}), kTolPlacement));
  EXPECT_EQ(capteur->lienP, pos);
  EXPECT_EQ(capteur->source, "WS");
  EXPECT_EQ(capteur->nomCST, "WS");
  EXPECT_EQ(capteur->SensorType, 0);
  EXPECT_EQ(capteur->SensorSize, 0.3f);
  EXPECT_EQ(capteur->SensorCoreRadius, 0.02f);
  EXPECT_TRUE(capteur->UseFixedPositionDesignState_ForQel);

  // The same identifier again in the same pass exports nothing.
  t_WindSensor autre(blocCapteur());
  // Another element with the identifier WS is refused, and nothing is added to the list, not even
  // the separators.
  EXPECT_FALSE(m.exporter(autre));
  EXPECT_EQ(m.racine().NbEnfants(), 5);
}

TEST(SensorExport, FoundPointGetsARotationPointOutsideTheEFModel) {
  struct Cas {
    t_modelType type;
    bool avecRotation;  // the point already has one
    int32_t objetsAjoutes;
  };
  // Four objects mean two separators, a rotation point and the sensor. Three mean that no rotation
  // point was added, either because the model is of type MT_EF or because the anchorage already
  // has one.
  for (const Cas& c : std::vector<Cas>{{MT_SINVEL, false, 4}, {MT_NASTRAN, false, 4}, {MT_EF, false, 3},
                                       {MT_SINVEL, true, 3}}) {
    ModeleCapteur m(c.type);
    auto point = std::make_unique<t_CST_PTS>();
    // The export finds the anchorage by this built name, so it has to be made from the same
    // reference, anchorage and model type as the sensor uses.
    point->SetNomCST(ConstruireNomCST("REF", "HOUNDS", c.type));
    t_CST_PTS* ancrage = static_cast<t_CST_PTS*>(m.racine().AjouterCST(std::move(point)));
    if (c.avecRotation) ancrage->lienPAssoc = static_cast<t_CST_PTS*>(m.racine().AjouterCST(std::make_unique<t_CST_PTS>()));
    // Counted after the anchorage points are in, so that avant is also the index of the first
    // object the export adds.
    const int32_t avant = m.racine().NbEnfants();
    t_WindSensor w(blocCapteur());
    ASSERT_TRUE(m.exporter(w));
    ASSERT_EQ(m.racine().NbEnfants() - avant, c.objetsAjoutes) << int(c.type);
    EXPECT_NE(m.objet<t_CST_NUL>(avant), nullptr);
    if (c.objetsAjoutes == 4) {
      auto* rot = m.objet<t_CST_PTS>(avant + 1);
      ASSERT_NE(rot, nullptr);
      EXPECT_EQ(rot->GetNomCSTMerged(), ConstruireNomCST("WS", "WindSensorAnchorageRefRot", c.type));
      EXPECT_EQ(rot->Nature, NPTS_Rot);
      EXPECT_EQ(rot->lienPAssoc, nullptr);
      // The new rotation point is added but not linked to the anchorage found, which belongs to
      // another element and is left as it was.
      EXPECT_EQ(ancrage->lienPAssoc, nullptr);
    }
    // The sensor comes just before the closing separator, so counting from the end works for three
    // or four added objects.
    auto* capteur = m.objet<t_CST_Sensor>(m.racine().NbEnfants() - 2);
    ASSERT_NE(capteur, nullptr);
    EXPECT_EQ(capteur->lienP, ancrage);
    EXPECT_NE(m.objet<t_CST_NUL>(m.racine().NbEnfants() - 1), nullptr);
  }
}

TEST(SensorExport, HiddenOrModelessSensorsExportNothing) {
  ModeleCapteur m(MT_SINVEL);
  t_WindSensor w(blocCapteur());
  w.f_aDessiner = false;
  // Hiding wins over the forced export that the fixture requests.
  EXPECT_FALSE(m.exporter(w));
  EXPECT_EQ(m.racine().NbEnfants(), 0);
  t_WindSensor v(blocCapteur());
  // This sensor is visible, so the refusal comes from the null model and list and must happen
  // before either is used.
  EXPECT_FALSE(v.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, nullptr, false, nullptr,
                                              true, false, nullptr, nullptr, nullptr, nullptr, false));
}

TEST(SensorFactory, DesTablesBuildTheSensor) {
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_pElt> bloc = fabrique.CreateParamBlock(WINDSENSOR);
  ASSERT_NE(dynamic_cast<t_pWindSensor*>(bloc.get()), nullptr);
  // The block made by the factory is moved on to the same factory, which shows that both tables
  // agree on the type for this kind.
  std::unique_ptr<t_element3D> e = fabrique.BuildFromParams(WINDSENSOR, std::move(bloc));
  EXPECT_NE(dynamic_cast<t_WindSensor*>(e.get()), nullptr);
}

}  // namespace capteur_vent_test
