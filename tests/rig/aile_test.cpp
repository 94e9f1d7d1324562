// The wing element: its axis and the mapping between heights and axis parameters,
// placement on a reference anchorage, scaling, copies, the element record, its DES
// block and the registration of the wing kind.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "element_kind_cases.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/aile.h"
#include "rig/aile_params.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "des_compiler/ke_compiDes.h"
#include "scene/element_kinds.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace aile_test {

using rigfix::moins;

using rigcases::ElementRecord;

using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

// Exercises the wing element from its parameter block outwards. Tests build a block with blocAile,
// then either wrap it straight in a t_Wing, which is enough for axis, scaling and copy checks, or
// hand it to a SceneRig through ajouterAile when a reference has to be resolved against other
// elements. The later tests send the same data through the record, the DES text and the element
// factory, and check that the bend axis is rebuilt each time. Compiling DES text relies on the
// process-wide factory, so that test registers the element kinds first.
const t_chaine8 kVersionAile("11122025");

// Builds one section per height, all with the same shape, so {0, 1.5, 4} gives three sections with
// level ids 0, 1 and 2 and part id 0. An empty list gives a block with neither levels nor
// sections. The contour, offset and connection values are relied on by the scaling test, which
// expects each of them doubled.
std::unique_ptr<t_pWing> blocAile(const std::vector<float>& p_niveaux, float p_va = 0.08f,
                                  float p_po = 0.4f, const std::string& p_nom = "W1") {
  auto b = std::make_unique<t_pWing>();
  b->nom = p_nom;
  b->f_vaCintre = p_va;
  b->f_poCintre = p_po;
  for (size_t i = 0; i < p_niveaux.size(); ++i) {
    b->f_sections.f_LevelHeights.Ajouter(p_niveaux[i]);
    auto s = std::make_unique<t_WingSection>();
    s->f_idLevel = int32_t(i);
    s->f_idPart = 0;
    // The first point is repeated to close the contour, so it holds four points, and index 2 is
    // {1, 0.1}.
    for (t_vect2 p : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{1, 0.1f}, t_vect2{0, 0}}) s->f_PolySection.ajouter(p);
    // The connection and its name go into two parallel lists, so both must be added together to
    // share index 0.
    s->f_listeConnexions.ajouter({1, 0.05f});
    s->f_listeConnexionsNames.Add("TE");
    s->f_Offset = {0.25f, 0.5f};
    b->f_sections.ajouterSection(std::move(s));
  }
  return b;
}

// The references are written before the wing is built from the block. The scene takes ownership of
// the wing, so the returned pointer is only valid while the scene keeps it.
t_Wing* ajouterAile(SceneRig& p_scene, std::unique_ptr<t_pWing> p_bloc, const std::string& p_ref,
                    const std::string& p_refInterne, t_elt3d_complexe* p_groupe = nullptr) {
  p_bloc->f_RefPt1 = p_ref;
  p_bloc->f_RefInternePt1 = p_refInterne;
  t_Wing* w = p_scene.Ajouter(std::make_unique<t_Wing>(std::move(p_bloc)), p_groupe);
  // Run after the wing has joined the scene, because the named reference is looked up among the
  // scene's elements.
  w->ReInitFromParams(true);
  return w;
}


// ---- Axis

TEST(WingAxis, DevelopedLengthIsTheHighestLevel) {
  // A flat axis and bends to either side must all develop to 4, the highest level: the bend
  // shortens the chord rather than lengthening the curve.
  for (float va : {0.0f, 0.05f, -0.12f}) {
    t_Wing w(blocAile({0, 1.5f, 4}, va, 0.35f));
    ASSERT_NE(w.f_cintre, nullptr);
    EXPECT_NEAR(w.f_cintre->Polygone3d().longueur_dev(), 4.0f, 1e-4f) << va;
    EXPECT_EQ(w.f_cintre->Point_a(0), (t_vect3{0, 0, 0}));
    // The chord runs up y, the bend goes along x.
    const t_vect3 fin = w.f_cintre->Point_a(1);
    EXPECT_NEAR(fin[0], 0, 1e-6f);
    EXPECT_GT(fin[1], 0);
    // The axis stays in the plane z = 0, checked at the very parameter where the bend is placed.
    EXPECT_EQ(w.f_cintre->Point_a(0.35f)[2], 0);
  }
}

TEST(WingAxis, ScalingByTwoKeepsTheBend) {
  t_Wing w(blocAile({0, 2, 5}, 0.1f, 0.3f));
  // Sampled before the scaling, since ScaleElem changes the wing in place.
  std::vector<t_vect3> avant;
  for (float t : {0.1f, 0.3f, 0.5f, 0.9f, 1.0f}) avant.push_back(w.f_cintre->Point_a(t));
  w.ScaleElem(2, nullptr);
  // The top level goes from 5 to 10, and the axis has to be rebuilt from it. Va and Po are
  // relative to the axis, so they keep their values.
  EXPECT_NEAR(w.f_cintre->Polygone3d().longueur_dev(), 10.0f, 2e-4f);
  EXPECT_FLOAT_EQ(w.f_cintre->Va(), 0.1f);
  EXPECT_FLOAT_EQ(w.f_cintre->Po(), 0.3f);
  size_t i = 0;
  for (float t : {0.1f, 0.3f, 0.5f, 0.9f, 1.0f}) {
    const t_vect3 a = avant[i++];
    EXPECT_TRUE(Proches(w.f_cintre->Point_a(t), {2 * a[0], 2 * a[1], 2 * a[2]}, 1e-5f)) << t;
  }
}

TEST(WingAxis, BelowTheStartTheAxisFollowsItsStartTangent) {
  t_Wing w(blocAile({0, 3}, 0.1f, 0.3f));
  const t_vect3 debut = w.PointCintreWing(0);
  const t_vect3 fin = w.PointCintreWing(1);
  const t_vect3 c = moins(fin, debut);
  const float corde = norme_3d(c);
  const t_vect3 P = w.PointCintreWing(-0.1f);
  // A short backward step from parameter 0.001 to the start stands in for the tangent, pointing
  // below the wing.
  const t_vect3 d = moins(debut, w.f_cintre->Point_a(0.001f));
  const t_vect3 v = moins(P, debut);
  // On the tangent line (cross product ~0) and a tenth of the chord below the start.
  EXPECT_NEAR(v[0] * d[1] - v[1] * d[0], 0, 1e-6f);
  // The negative parameter counts along the chord, not along the tangent: the projection of v on
  // the chord is a tenth of it, while v itself is slightly longer when the tangent leans.
  EXPECT_NEAR(produit_scalaire_3d(v, c) / corde, -0.1f * corde, 1e-5f);
  EXPECT_LT(P[1], 0);
  // Between 0 and 1 the result is exactly the axis point; only parameters below the start are
  // extrapolated.
  EXPECT_EQ(w.PointCintreWing(0.5f), w.f_cintre->Point_a(0.5f));
}

TEST(WingAxis, HeightsToParameters) {
  t_Wing w(blocAile({0, 3}, 0.1f, 0.3f));
  EXPECT_EQ(w.HauteurVersParametreCintreWing(0), 0);
  EXPECT_LT(w.HauteurVersParametreCintreWing(-0.5f), 0);
  // Holds the previous parameter so that each step of 0.1 in height must give a strictly larger
  // one, without passing 1.
  float precedent = 0;
  for (float h = 0.1f; h <= 3.0f; h += 0.1f) {
    const float t = w.HauteurVersParametreCintreWing(h);
    EXPECT_GT(t, precedent) << h;
    EXPECT_LE(t, 1) << h;
    precedent = t;
  }
  EXPECT_NEAR(w.HauteurVersParametreCintreWing(3), 1, 1e-3f);
  // Heights above the top are clamped to 1, whereas heights below the start give negative
  // parameters.
  EXPECT_EQ(w.HauteurVersParametreCintreWing(50), 1);

  // A straight axis: the parameter is the height's fraction (tolerance of the walk).
  t_Wing droit(blocAile({0, 4}, 0, 0.5f));
  // With a length of 4, height 1 maps to 1/4 = 0.25 and height -1 to -0.25, which PointCintreWing
  // turns back into y = -1.
  EXPECT_NEAR(droit.HauteurVersParametreCintreWing(1), 0.25f, 1e-5f);
  EXPECT_NEAR(droit.HauteurVersParametreCintreWing(-1), -0.25f, 1e-5f);
  EXPECT_TRUE(Proches(droit.PointCintreWing(-0.25f), {0, -1, 0}, 1e-5f));
}

// Without levels the axis pointer stays null, so each query must cope with it: points come back as
// the origin, parameters as 0, and scaling must not create an axis.
TEST(WingAxis, WithoutLevelsThereIsNoAxis) {
  t_Wing w(std::make_unique<t_pWing>());
  EXPECT_EQ(w.f_cintre, nullptr);
  EXPECT_EQ(w.PointCintreWing(0.5f), (t_vect3{0, 0, 0}));
  EXPECT_EQ(w.PointCintreWing(-0.5f), (t_vect3{0, 0, 0}));
  EXPECT_EQ(w.HauteurVersParametreCintreWing(2), 0);
  w.ScaleElem(2, nullptr);
  EXPECT_EQ(w.f_cintre, nullptr);
}

TEST(WingAxis, LocalFrameTurnsAboutZFromTheLowerConnection) {
  t_Wing w(blocAile({0, 3}));
  // With the lower connection and orientation at their defaults, the local frame changes nothing,
  // exactly and not just within a tolerance.
  EXPECT_EQ(w.VersRepereLocalWing({1, 2, 3}), (t_vect3{1, 2, 3}));
  EXPECT_EQ(w.TournerRotationWing(mat44_identite), mat44_identite);
  w.f_PLowerCon = {1, 0, 0};
  w.f_Orientation = float(std::numbers::pi / 2);
  // Subtracting the connection gives {1, 0, 3}, and the quarter turn about z gives {0, 1, 3}. The
  // connection is not added back afterwards, which would have given {1, 1, 3}.
  EXPECT_TRUE(Proches(w.VersRepereLocalWing({2, 0, 3}), {0, 1, 3}, 1e-6f));
  const t_mat44 r = w.TournerRotationWing(mat44_identite);
  EXPECT_TRUE(Proches(placer(r, {1, 0, 0}), {0, 1, 0}, 1e-6f));
}

// ---- Placement

TEST(WingPlacement, FollowsTheNamedAnchorageThroughTheParentFrame) {
  SceneRig scene({1, 2, 0}, 0.3f);
  // The anchorage is named in lower case here and in upper case for the second wing; both must
  // reach the same point, so the lookup ignores case.
  t_Wing* w = ajouterAile(scene, blocAile({0, 3}), "REF", "hounds");
  const t_vect3 attendu = placer(scene.ref->f_position, {0, 0, 5});
  EXPECT_TRUE(Proches(w->pWing().posi, attendu, 1e-5f));
  EXPECT_TRUE(Proches(w->pWing().f_pt1, attendu, 1e-5f));
  EXPECT_TRUE(Proches(placer(w->f_position, {0, 0, 0}), attendu, 1e-5f));

  t_repere_cplx* groupe = scene.AjouterGroupe("G", {10, 0, 0});
  t_Wing* w2 = ajouterAile(scene, blocAile({0, 3}, 0, 0.5f, "W2"), "REF", "HOUNDS", groupe);
  // The position is stored in the parent's frame: the group sits 10 along x, so the same scene
  // point has an x smaller by 10.
  EXPECT_TRUE(Proches(w2->pWing().posi, {attendu[0] - 10, attendu[1], attendu[2]}, 1e-5f));
}

TEST(WingPlacement, MissingAnchorageOrElement) {
  SceneRig scene({1, 2, 0}, 0.3f);
  // The element exists but the anchorage does not, so the wing falls back to the element's origin,
  // {1, 2, 0}.
  t_Wing* origine = ajouterAile(scene, blocAile({0, 3}), "REF", "NOWHERE");
  EXPECT_TRUE(Proches(origine->pWing().posi, {1, 2, 0}, 1e-6f));

  auto b = blocAile({0, 3}, 0, 0.5f, "W2");
  // A position set beforehand shows that a failed lookup leaves it alone instead of resetting it
  // to the origin.
  b->posi = {7, 8, 9};
  t_Wing* seul = ajouterAile(scene, std::move(b), "NOBODY", "HOUNDS");
  EXPECT_FALSE(seul->ResoudrePlacementWing());
  EXPECT_EQ(seul->pWing().posi, (t_vect3{7, 8, 9}));

  // An empty reference behaves like an unknown element: the call returns false and the position is
  // kept.
  auto sansRef = blocAile({0, 3}, 0, 0.5f, "W3");
  sansRef->posi = {4, 4, 4};
  t_Wing* libre = ajouterAile(scene, std::move(sansRef), "", "");
  EXPECT_FALSE(libre->ResoudrePlacementWing());
  EXPECT_EQ(libre->pWing().posi, (t_vect3{4, 4, 4}));
}

TEST(WingPlacement, SelfAndMutualReferencesBuildWithoutRecursing) {
  SceneRig scene;
  auto b = blocAile({0, 3}, 0, 0.5f, "W1");
  b->posi = {3, 0, 0};
  // A wing naming itself is treated as unresolved: its position is kept, and its axis is still
  // built.
  t_Wing* soi = ajouterAile(scene, std::move(b), "W1", "ANY");
  EXPECT_FALSE(soi->ResoudrePlacementWing());
  EXPECT_EQ(soi->pWing().posi, (t_vect3{3, 0, 0}));
  EXPECT_NE(soi->f_cintre, nullptr);

  t_Wing* a = ajouterAile(scene, blocAile({0, 3}, 0, 0.5f, "WA"), "WB", "X");
  t_Wing* c = ajouterAile(scene, blocAile({0, 2}, 0, 0.5f, "WB"), "WA", "X");
  // WB had not been added when WA was first initialised, so both are initialised again now that
  // each can find the other.
  a->ReInitFromParams(true);
  c->ReInitFromParams(true);
  EXPECT_TRUE(a->ResoudrePlacementWing());
  // Neither wing has an anchorage X, so each falls back to the other's origin and the two
  // positions coincide.
  EXPECT_TRUE(Proches(a->pWing().posi, c->pWing().posi, 1e-6f));
  // The in-progress mark must be down again once resolving has returned, even when the references
  // form a loop.
  EXPECT_FALSE(a->PlacementEnCours());
}

// ---- Scaling

TEST(WingScale, ScaleDoublesLengthsButNotTheFrameOrTheResolvedPoint) {
  auto b = blocAile({0, 1, 3});
  b->diago = 0.05f;
  b->posi = {1, 2, 3};
  b->f_pt1 = {1, 1, 1};
  b->listePoints.ajouter({0.5f, 0.25f, 2});
  b->listeNoms.Add("P");
  b->f_LowerConnection = {0, 0, 1};
  b->f_UpperConnection = {0, 1, 3};
  t_Wing w(std::move(b));
  // Copied out rather than referenced, because ScaleElem works on this same block. The picture
  // frame must come through unchanged.
  const std::vector<t_vect2> cadre(w.pWing().CadreMappedOnPicture.Items().begin(),
                                   w.pWing().CadreMappedOnPicture.Items().end());
  w.ScaleElem(2, nullptr);
  const t_pWing& r = w.pWing();
  EXPECT_EQ(r.f_sections.f_LevelHeights.GET_valeur(2), 6);
  const t_WingSection& s = *r.f_sections.get_element(1);
  EXPECT_EQ(s.f_PolySection.get_element(2), (t_vect2{2, 0.2f}));
  EXPECT_EQ(s.f_Offset, (t_vect2{0.5f, 1}));
  EXPECT_EQ(s.f_listeConnexions.get_element(0), (t_vect2{2, 0.1f}));
  EXPECT_EQ(r.listePoints.get_element(0), (t_vect3{1, 0.5f, 4}));
  EXPECT_FLOAT_EQ(r.diago, 0.1f);
  EXPECT_EQ(r.f_LowerConnection, (t_vect3{0, 0, 2}));
  EXPECT_EQ(r.f_UpperConnection, (t_vect3{0, 2, 6}));
  EXPECT_EQ(r.posi, (t_vect3{2, 4, 6}));
  // The resolved reference point is left as it was, unlike posi, which doubled just above.
  EXPECT_EQ(r.f_pt1, (t_vect3{1, 1, 1}));
  EXPECT_EQ(std::vector<t_vect2>(r.CadreMappedOnPicture.Items().begin(), r.CadreMappedOnPicture.Items().end()),
            cadre);

  // Passing the wing itself as the second argument keeps its position at {2, 4, 6}, while its own
  // dimensions still double: the top level goes 3, 6, 12.
  w.ScaleElem(2, &w);
  EXPECT_EQ(w.pWing().posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(w.pWing().f_sections.f_LevelHeights.GET_valeur(2), 12);
}

// ---- Copies, record, DES block, registration

TEST(WingCopy, KeepsTextureAndProjectionsButNoDeformedRig) {
  t_Wing w(blocAile({0, 3}));
  w.f_TextureMemoryStream->SetBytes({1, 2, 3, 4, 5});
  // Leaves the stream at its end, so the copy only gets all five bytes if copying does not start
  // from the current position.
  w.f_TextureMemoryStream->SetPosition(5);
  auto poly = std::make_unique<t_polygone_2d>();
  poly->ajouter({1, 2});
  w.f_listePolySectionProjete->Ajouter(std::move(poly));
  t_elt3d_complexe deforme;
  // Points at an object on the test's stack, so the wing is not given ownership. The copy must
  // drop this pointer but keep the plain values set beside it, such as the model type, the section
  // count and the matrix.
  w.f_ListeObjRigDeforme = &deforme;
  w.f_modelTypeRigDeforme = MT_QEL;
  w.f_NbSecGlob = 17;
  w.f_MatMiseEnPlaceCSTRigDeforme[3] = 2;

  auto copie = w.get_copy();
  auto* c = dynamic_cast<t_Wing*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->f_TextureMemoryStream->Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_NE(c->f_TextureMemoryStream.get(), w.f_TextureMemoryStream.get());
  ASSERT_EQ(c->f_listePolySectionProjete->Count(), 1);
  EXPECT_EQ(c->f_listePolySectionProjete->get_element(0)->get_element(0), (t_vect2{1, 2}));
  EXPECT_EQ(c->f_ListeObjRigDeforme, nullptr);
  EXPECT_EQ(c->f_ListePointsAndQuatsRigDeforme, nullptr);
  EXPECT_EQ(c->f_modelTypeRigDeforme, MT_QEL);
  EXPECT_EQ(c->f_NbSecGlob, 17);
  EXPECT_EQ(c->f_MatMiseEnPlaceCSTRigDeforme[3], 2);
  ASSERT_NE(c->f_cintre, nullptr);
  // The copy has its own axis of the same shape, so scaling one wing cannot alter the other's
  // axis.
  EXPECT_NE(c->f_cintre.get(), w.f_cintre.get());
  EXPECT_EQ(c->f_cintre->Point_a(0.3f), w.f_cintre->Point_a(0.3f));
  EXPECT_NE(&c->pWing(), &w.pWing());
  EXPECT_EQ(c->pWing().f_sections.Count(), 2);
  EXPECT_EQ(c->GetGenreElt(), WING);
}

TEST(WingTexture, PictureNameGivesATexture) {
  t_Wing w(blocAile({0, 3}));
  EXPECT_FALSE(w.HasTexture());
  EXPECT_EQ(w.GetStreamTexture(), w.f_TextureMemoryStream.get());
  // The file name alone decides the answer; the texture stream exists before and after and is not
  // filled here.
  w.pWing().PictureFilename = "/x/skin.bmp";
  EXPECT_TRUE(w.HasTexture());
}

// Runs the shared ElementRecord cases for the wing kind. The first lambda builds a wing with a
// named point, a reference and a picture, and the second checks what the shared cases hand it.
INSTANTIATE_TEST_SUITE_P(Wing, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_Wing>(
                                                   WING, "WING", "W1",
                                                   [] {
                                                     auto b = blocAile({0, 1, 3});
                                                     // Names and points are parallel lists: HEAD at index
                                                     // 0 belongs to the point {0, 0, 3}.
                                                     b->listeNoms.Add("HEAD");
                                                     b->listePoints.ajouter({0, 0, 3});
                                                     b->f_RefPt1 = "REF";
                                                     b->PictureFilename = "/pics/a.bmp";
                                                     return std::make_unique<t_Wing>(std::move(b));
                                                   },
                                                   [](t_Wing& lu, t_Wing&) {
                                                     EXPECT_EQ(lu.pWing().PictureFilename, "/pics/a.bmp");
                                                     ASSERT_NE(lu.f_cintre, nullptr);
                                                     // A length of 3, the highest of the levels 0, 1 and
                                                     // 3, shows that the axis was built from the block's
                                                     // levels.
                                                     EXPECT_NEAR(lu.f_cintre->Polygone3d().longueur_dev(), 3.0f, 1e-4f);
                                                   }),
                                               {kVersionAile}),
                         rigcases::NomRecord);

TEST(WingDESBlock, BlockIsFramedAndHoldsTheBlockLines) {
  auto b = blocAile({0, 3});
  b->PictureFilename = "/some/folder/skin.bmp";
  t_Wing w(std::move(b));
  TStringList l;
  w.Ecrire_DansStringList(l, "", nullptr, false, false);
  const auto& lignes = l.Lines();
  ASSERT_GE(lignes.size(), 5u);
  EXPECT_EQ(lignes[0], "[WING");
  EXPECT_EQ(lignes[1], "nom=W1");
  EXPECT_EQ(lignes.back(), "]");
  TStringList propres;
  w.pWing().EcrireLignesDES(propres);
  // Keeps the iterator arithmetic below from stepping before the first line.
  ASSERT_GE(lignes.size(), propres.Lines().size() + 2);
  // Compares the lines just before the closing bracket with the block's own. With 10 lines in all
  // and 4 from the block, that is indices 5 to 8, index 9 being the bracket.
  EXPECT_EQ(std::vector<std::string>(lignes.end() - 1 - propres.Count(), lignes.end() - 1), propres.Lines());
  // Only the file name is written; the picture's folder must not appear in the text.
  EXPECT_EQ(propres.Lines().back().find("/some"), std::string::npos);
  EXPECT_NE(propres.Lines().back().find(",skin.bmp,"), std::string::npos);
}

TEST(WingReferences, ReferencesAndRenaming) {
  auto b = blocAile({0, 3});
  b->f_RefPt1 = "BOAT";
  b->f_RefInternePt1 = "STEP";
  t_Wing w(std::move(b));
  TStringList refs, noms, internes;
  w.GetRefElementDependants(refs, false, false, &noms);
  w.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"BOAT"}));
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"W1"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"STEP"}));
  w.SetNomRefElementDependant(1, "X");
  w.SetNomRefElementDependant(0, "HULL");
  w.SetNomRefInterneElementDependant(0, "BOW");
  EXPECT_EQ(w.pWing().f_RefPt1, "HULL");
  EXPECT_EQ(w.pWing().f_RefInternePt1, "BOW");

  // Once the wing is not to be drawn and the last flag is true, it reports no references of either
  // sort. The name list is optional, hence the null pointer.
  w.f_aDessiner = false;
  TStringList vide, videInternes;
  w.GetRefElementDependants(vide, false, true, nullptr);
  w.GetRefInterneElementDependants(videInternes, false, true);
  EXPECT_EQ(vide.Count(), 0);
  EXPECT_EQ(videInternes.Count(), 0);
  w.pWing().f_ExcludedFromTrimmingPreProcess = true;
  EXPECT_TRUE(w.GetExcludedFromTrimmingPreProcess());
}

TEST(WingAnchorages, GivenPointAndRotationAreAdded) {
  t_Wing w(blocAile({0, 3}));
  t_mat44 r;
  MatriceRotationAxe44({0, 0, 1}, r, 0.5f);
  // The given point is returned unchanged, and the name and rotation are stored at the same index
  // of their two lists.
  EXPECT_EQ(w.AjouterAncrageInduit("TIP", {1, 2, 3}, r), (t_vect3{1, 2, 3}));
  ASSERT_EQ(w.f_NomAncragesInduits.Count(), 1);
  EXPECT_EQ(w.f_NomAncragesInduits[0], "TIP");
  EXPECT_EQ(w.f_rotAncragesInduits.get_element(0), r);
}

TEST(WingRegistration, WingKindCreatesAWingAndKeepsItsFolder) {
  ElementFactory factory;
  RegisterRigElementClasses(factory);
  std::unique_ptr<t_pElt> bloc = factory.CreateParamBlock(WING);
  ASSERT_NE(dynamic_cast<t_pWing*>(bloc.get()), nullptr);
  std::string* chemin = factory.PathField(WING, *bloc);
  ASSERT_NE(chemin, nullptr);
  // The factory must return the address of the field inside this block, not a copy, so that
  // writing through the pointer changes the block.
  EXPECT_EQ(chemin, &static_cast<t_pWing*>(bloc.get())->chemin);
  auto e = factory.BuildFromParams(WING, blocAile({0, 2}));
  auto* w = dynamic_cast<t_Wing*>(e.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetGenreElt(), WING);
  EXPECT_NE(w->f_cintre, nullptr);
}

// Registers the kinds with the shared factory a single time per process, however many tests call
// it.
void enregistrerGenresAile() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
  });
}

TEST(WingCompiledDES, BlockCompilesIntoAWingWithItsPictureAndReadsBack) {
  enregistrerGenresAile();
  testsupport::ScriptedDialogs dialogues;
  testsupport::TempFolder dossier;
  // The picture has to exist on disk: the description names it with another folder and in
  // capitals, and the reader is expected to find this file in the chemin folder.
  std::ofstream(dossier.path() / "Skin.bmp") << "x";
  TStringList source;
  // A trailing slash continues an entry on the next line, so the heights are 0, 2.5 and 4 and
  // there are two custom sections. The level count need not match the section count.
  for (const std::string& l : std::vector<std::string>{
           "[WING", "nom=W1", "chemin=" + dossier.path().string(), "cintre=(5,40)",
           "sections=(0)(2.5)/", "(4)", "sectionscustom=(3,0,0,1,0,0,0,0,0,0,0,-1,,0,0,-1,,0,0)/",
           "(3,0,0,1,0,0,0,0,0.1,1,0,-1,,0,0,-1,,0,0)", "sectionsref=(mast foot)(top)",
           "ancragesinduits=(head,0,0,4)",
           "description=(0,0,0,0,0,0,0,0,,,,,1,4,0,0,640,0,0,480,640,480,..\\x\\SKIN.BMP,0,1,1,36,20)",
           "]"})
    source.Add(l);
  t_elt3d_complexe racine;
  // The root is made its own scene before compiling, so that the elements created under it belong
  // to one.
  racine.reassigne_scene(&racine);
  compiler_fichier_DES("", &source, &racine, "/rigs/boat.des", nullptr, nullptr, nullptr);
  ASSERT_EQ(racine.NbEnfants(), 1);
  auto* w = dynamic_cast<t_Wing*>(racine.Enfant(0));
  ASSERT_NE(w, nullptr);
  const t_pWing& b = w->pWing();
  EXPECT_EQ(b.PictureFilename, (dossier.path() / "Skin.bmp").string());
  EXPECT_TRUE(w->HasTexture());
  EXPECT_EQ(b.f_sections.f_LevelHeights.Count(), 3);
  ASSERT_EQ(b.f_sections.Count(), 2);
  EXPECT_EQ(b.f_sections.get_element(0)->f_RefSection, "mast foot");
  EXPECT_EQ(b.f_sections.get_element(1)->f_idLevel, 1);
  EXPECT_FLOAT_EQ(b.f_sections.get_element(1)->f_inclinaison, 0.1f);
  // The anchorage was written as "head" in the source, so names are put in capitals on reading.
  EXPECT_EQ(b.listeNoms.Lines(), (std::vector<std::string>{"HEAD"}));
  EXPECT_EQ(b.f_WingNPtsPerSec, 36);
  EXPECT_EQ(b.f_StructureRotationMode, 1);
  ASSERT_NE(w->f_cintre, nullptr);
  EXPECT_NEAR(w->f_cintre->Polygone3d().longueur_dev(), 4.0f, 1e-4f);

  TStringList ecrit;
  w->Ecrire_DansStringList(ecrit, "", nullptr, false, false);
  // Count() - 2 is the line just before the closing bracket, where the picture name is written.
  EXPECT_NE(ecrit.Lines()[ecrit.Count() - 2].find(",Skin.bmp,"), std::string::npos);
  // The text names the picture without its folder: the reader's folder finds it again.
  ecrit.Insert(2, "chemin=" + dossier.path().string());
  t_elt3d_complexe autre;
  autre.reassigne_scene(&autre);
  compiler_fichier_DES("", &ecrit, &autre, "/rigs/boat.des", nullptr, nullptr, nullptr);
  auto* relu = dynamic_cast<t_Wing*>(autre.Enfant(0));
  ASSERT_NE(relu, nullptr);
  TStringList encore;
  relu->Ecrire_DansStringList(encore, "", nullptr, false, false);
  // Removes the folder line inserted above, which the writer does not produce, so that both texts
  // can be compared line by line.
  ecrit.Delete(2);
  EXPECT_EQ(encore.Lines(), ecrit.Lines());
  EXPECT_EQ(relu->pWing().PictureFilename, b.PictureFilename);
}

}  // namespace aile_test
