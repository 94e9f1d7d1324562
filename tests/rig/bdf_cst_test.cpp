// The spreader's structural export (stations, point chains, root connections, sections,
// beams, windage, Qel objects, induced anchorages) per model kind, its mass through its
// own EF model, and the solved rig it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/section_properties.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace bdf_cst_test {

using testrig::Proches;
using testrig::SceneRig;

// Absolute and loose enough for float positions that went through several matrix products; masses
// and stiffnesses use their own tolerances.
constexpr float kTol = 1e-4f;  // metres and unit vectors
// "HOUNDS" of REF in the scene (and model) frame.
const t_vect3 kHounds{1, 2, 5};

// A deformable, blocked spreader of 1 m arms without bend, no half width.
std::unique_ptr<t_pBdf> blocBdfCST() {
  // These values are the baseline that the tests vary one field at a time. With no bend and a
  // sub-element number of -1 an arm has two stations, its base and its tip, so one beam. The 0.04
  // chord of SectionBase also sets the default axis offsets checked in the two-axis test.
  auto b = std::make_unique<t_pBdf>();
  b->nom = "Spreader1";
  b->Longueur = 1.0f;
  b->Ecartement = 0;
  b->SectionBase = {0.04f, 0.015f};
  b->SectionSommet = {0.02f, 0.01f};
  b->Npoints = 8;
  b->f_BDFStructureDeformationMode = 1;
  b->f_BDFStructureRotationMode = 0;
  b->f_BDFStructureSubElemNumber = -1;
  return b;
}

// A scene with REF and the spreader "Spreader1" on its "HOUNDS", a model of one kind
// holding the fixed point of that anchorage, and the export call.
struct ExportBdf {
  // The scene owns the spreader and the model owns the anchorage points, so the raw pointers below
  // are valid only while this fixture lives.
  SceneRig scene;
  t_SuiviModelFile model;
  // Names already exported, handed to the export by exporter(). A spreader whose name is in it is
  // refused.
  TStringList deja;
  t_Bdf* bdf = nullptr;
  // Position and rotation points of "HOUNDS". Both stay null when the fixture is built without a
  // reference.
  t_CST_PTS* ancrage = nullptr;
  t_CST_PTS* ancrageRot = nullptr;

  // The reference names must be set before the block moves into t_Bdf, because p_bloc is empty
  // afterwards. Parameters are then read and the mesh built, so a test that needs other block
  // values sets them before calling this constructor.
  ExportBdf(t_modelType p_type, std::unique_ptr<t_pBdf> p_bloc, bool p_avecReference = true)
      : scene({1, 2, 0}), model(p_type, 1, false) {
    model.f_BoatLengthFeet = 40;
    model.f_MatMiseEnPlaceCST = mat44_identite;
    if (p_avecReference) {
      p_bloc->f_RefPt1 = "REF";
      p_bloc->f_RefInternePt1 = "HOUNDS";
    }
    bdf = scene.Ajouter(std::make_unique<t_Bdf>(std::move(p_bloc)));
    bdf->f_identificateur = "Spreader1";
    bdf->ReInitFromParams(true);
    bdf->ConstruireMaillage();
    // Adds two objects to the model root, so nbObjets() starts at 2 with a reference and at 0
    // without one.
    if (p_avecReference) {
      auto rot = std::make_unique<t_CST_PTS>();
      rot->Nature = NPTS_Rot;
      rot->Liberte = 0;
      auto pos = std::make_unique<t_CST_PTS>();
      pos->SetNomCST(ConstruireNomCST("REF", "HOUNDS", p_type));
      pos->Pos = kHounds;
      pos->Liberte = 0;
      // The unique_ptr is empty after the move, so the pointer returned by AjouterCST is kept. The
      // rotation point goes in first because the position point has to refer to it through
      // lienPAssoc.
      ancrageRot = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(rot)));
      pos->lienPAssoc = ancrageRot;
      ancrage = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(pos)));
    }
  }

  t_pBdf& bloc() { return bdf->pBdf(); }

  bool exporter() {
    // Both matrices are the identity, so any placement of the exported points comes from the
    // reference and from model.f_MatMiseEnPlaceCST, which is read at this call and can still be
    // changed after construction.
    return bdf->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(),
                                             false, nullptr, /*p_forceExport=*/true, false, &deja, nullptr, nullptr,
                                             nullptr, false);
  }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }

  // The point carrying the name p_nom among its names.
  template <class T = t_CST_PT>
  T* point(const std::string& p_nom) const {
    // Stops at the first point with that name, then casts. If that point is of another type the
    // result is null, so a non-null check on point<T>() also verifies the kind of point.
    for (t_CST_PT* p : objets<t_CST_PT>())
      if (p->nomsCST.IndexOf(p_nom) >= 0) return dynamic_cast<T*>(p);
    return nullptr;
  }

  template <class T>
  T* nomme(const std::string& p_nom) const {
    // Compares the single nomCST exactly. Points are looked up with point() instead, as they carry
    // a list of names.
    for (T* o : objets<T>())
      if (o->nomCST == p_nom) return o;
    return nullptr;
  }

  template <class T>
  int32_t nbNommesDebut(const std::string& p_debut) const {
    // Counts by prefix: "Spreader1_0" matches the lone beam of that name as well as
    // "Spreader1_0_2", while "Spreader1_0_" leaves the lone beam out.
    int32_t n = 0;
    for (T* o : objets<T>())
      if (o->nomCST.rfind(p_debut, 0) == 0) ++n;
    return n;
  }

  // Shows duplicates, which point() hides by returning the first match.
  int32_t nbPointsNommes(const std::string& p_nom) const {
    int32_t n = 0;
    for (t_CST_PT* p : objets<t_CST_PT>())
      if (p->nomsCST.IndexOf(p_nom) >= 0) ++n;
    return n;
  }

  int32_t nbObjets() const { return model.f_listeObjRoot->NbEnfants(); }
};

// ---- Names

TEST(InsererSuffixeNomSpreader, PutsTheSuffixBeforeTheLastDigitOfSpreaderNames) {
  struct Cas {
    const char* nom;
    const char* suffixe;
    const char* attendu;
  };
  // The suffix goes before the last digit only when the name starts with "spreader" in either case
  // and ends in a digit. "SPREADER12" is split between its digits; "mast", the short "sp" and the
  // digitless "Spreader" just get the suffix at the end.
  for (const Cas& c : {Cas{"Spreader2", "SB", "SpreaderSB2"}, Cas{"mast", "SB", "mastSB"}, Cas{"sp", "SB", "spSB"},
                       Cas{"SPREADER12", "P", "SPREADER1P2"}, Cas{"Spreader", "SB", "SpreaderSB"}})
    EXPECT_EQ(InsererSuffixeNomSpreader(c.nom, c.suffixe), c.attendu) << c.nom;
}

// ---- Stations

TEST(BdfCSTStations, SubElementsOrTheBendGiveTheStationCount) {
  struct Cas {
    int32_t sousElements;
    float cintre;
    int32_t stations;
  };
  // A positive count n gives n + 1 stations and wins over the bend: 4 gives 5, and 1 gives 2 even
  // with a bend of 0.1. Zero or a negative count leaves the choice to the bend: 5 stations with
  // one, 2 without.
  for (const Cas& c : {Cas{4, 0, 5}, Cas{0, 0.1f, 5}, Cas{-1, 0.1f, 5}, Cas{0, 0, 2}, Cas{-3, 0, 2}, Cas{1, 0.1f, 2}}) {
    auto b = blocBdfCST();
    b->f_BDFStructureSubElemNumber = c.sousElements;
    b->f_cintreMax = c.cintre;
    ExportBdf x(MT_SINVEL, std::move(b));
    ASSERT_TRUE(x.exporter());
    // Outside EF one section per station.
    EXPECT_EQ(x.nbNommesDebut<t_CST_SCM>("Spreader1_0_"), c.stations) << c.sousElements << " " << c.cintre;
    EXPECT_EQ(x.nbNommesDebut<t_CST_SCM>("Spreader1_1_"), c.stations);
    // Beams join neighbouring stations, so there is one fewer than stations: 5 stations make 4
    // beams. The prefix has no trailing underscore so that the single beam of a two-station arm is
    // counted too.
    EXPECT_EQ(x.nbNommesDebut<t_CST_PRL>("Spreader1_0"), c.stations - 1);
  }
}

TEST(BdfCSTStations, BlockedDeformableArmHasOneBeamAndStandsOnTheAnchorage) {
  for (t_modelType type : {MT_SINVEL, MT_EF}) {
    ExportBdf x(type, blocBdfCST());
    ASSERT_TRUE(x.exporter());
    // EF holds one section per segment, the other kinds one per station. With two stations that is
    // 1 against 2.
    const int32_t sectionsParBras = type == MT_EF ? 1 : 2;
    EXPECT_EQ(x.nbNommesDebut<t_CST_SCM>("Spreader1_0_"), sectionsParBras);
    EXPECT_EQ(x.nbNommesDebut<t_CST_SCM>("Spreader1_1_"), sectionsParBras);
    if (type == MT_EF) {
      auto* pb = x.nomme<t_CST_PhysicalBeam>("Spreader1_0");
      ASSERT_NE(pb, nullptr);
      EXPECT_EQ(pb->listeNodes.size(), 2u);
      EXPECT_EQ(pb->listeSections.size(), 1u);
    } else {
      EXPECT_NE(x.nomme<t_CST_PRL>("Spreader1_0"), nullptr);
      EXPECT_NE(x.nomme<t_CST_PRL>("Spreader1_1"), nullptr);
      EXPECT_EQ(x.objets<t_CST_PRL>().size(), 2u);
    }
    auto* base = x.point<t_CST_PTD>("Spreader1_0[**SPREADER_BASE]");
    ASSERT_NE(base, nullptr);
    // The base is a dependent point: it follows the anchorage in position and the anchorage's
    // rotation point in rotation, which is how a blocked root is expressed without any link
    // object.
    EXPECT_EQ(base->lienP, x.ancrage);
    EXPECT_EQ(base->lienPr, x.ancrageRot);
    EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(base), kHounds, kTol));
    auto* pointe = x.point<t_CST_PTS>("Spreader1_0[**SPREADER_TIP]");
    ASSERT_NE(pointe, nullptr);
    // The arms run along +z and -z from the hounds at z = 5, so 1 m arms end at z = 6 and z = 4.
    EXPECT_TRUE(Proches(pointe->Pos, {1, 2, 6}, kTol));
    EXPECT_TRUE(Proches(x.point<t_CST_PTS>("Spreader1_1[**SPREADER_TIP]")->Pos, {1, 2, 4}, kTol));
  }
}

TEST(BdfCSTStations, ArmsShareTheBasePointOnlyWithoutHalfWidth) {
  struct Cas {
    float ecartement;
    int32_t bases;
  };
  // A half width of 0.5e-5 is treated as zero, so both arms still share one base; 0.2 gives each
  // arm its own.
  for (const Cas& c : {Cas{0, 1}, Cas{0.5e-5f, 1}, Cas{0.2f, 2}}) {
    auto b = blocBdfCST();
    b->Ecartement = c.ecartement;
    ExportBdf x(MT_SINVEL, std::move(b));
    ASSERT_TRUE(x.exporter());
    EXPECT_EQ(x.nbPointsNommes("Spreader1_0[**SPREADER_BASE]"), 1) << c.ecartement;
    // A shared base carries only the name of side 0, so the name of side 1 is found 0 times with
    // one base and once with two.
    EXPECT_EQ(x.nbPointsNommes("Spreader1_1[**SPREADER_BASE]"), c.bases - 1) << c.ecartement;
    // The beam of side 1 starts on side 0's base point when they share it.
    auto* poutre1 = x.nomme<t_CST_PRL>("Spreader1_1");
    ASSERT_NE(poutre1, nullptr);
    if (c.bases == 1) {
      EXPECT_EQ(poutre1->lienP1, x.point("Spreader1_0[**SPREADER_BASE]"));
    } else {
      // The half width pushes the root of side 1 towards -z: 5 - 0.2 = 4.8.
      EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(poutre1->lienP1), {1, 2, 5 - 0.2f}, kTol));
    }
  }
}

TEST(BdfCSTStations, BendedStationsFollowTheDisplayParabola) {
  auto b = blocBdfCST();
  b->f_cintreMax = 0.1f;
  b->f_posCintreMax = 0.5f;
  ExportBdf x(MT_SINVEL, std::move(b));
  ASSERT_TRUE(x.exporter());
  // The expected shape is computed in the local frame of the arm from the same kind of curve,
  // running from the origin to 1 m along z with the deflection 0.1 placed at half length.
  t_courbe_parabolik courbe({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  courbe.set_vapo(0.1f, 0.5f);
  // The middle station of side 0 and side 1 (z negated), as beam ends.
  for (int32_t cote = 0; cote < 2; ++cote) {
    // A bent arm has stations 0 to 4 and beam k starts at station k, so beam "_2" starts at half
    // length.
    auto* poutre = x.nomme<t_CST_PRL>("Spreader1_" + std::to_string(cote) + "_2");
    ASSERT_NE(poutre, nullptr);
    t_vect3 milieu = courbe.Point_a(0.5f);
    // Only z is mirrored. The deflection keeps its direction, so both arms bend to the same side.
    if (cote == 1) milieu[2] = -milieu[2];
    EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(poutre->lienP1),
                        {kHounds[0] + milieu[0], kHounds[1] + milieu[1], kHounds[2] + milieu[2]}, kTol));
  }
}

TEST(BdfCSTStations, StationsAreCarriedIntoTheModelFrame) {
  auto b = blocBdfCST();
  b->Ecartement = 0.2f;
  b->DecalageAngulaire = {0, 0.5f, 0};
  b->ModeCalculDecalageAngulaire = 0;
  ExportBdf x(MT_SINVEL, std::move(b));
  // Set after the fixture is built but before the export, which is when the placement is applied.
  MatriceTranslation44({0, 0, 10}, x.model.f_MatMiseEnPlaceCST);
  ASSERT_TRUE(x.exporter());
  for (int32_t cote = 0; cote < 2; ++cote) {
    // The expected tip comes from the spreader's own point transform, so the test holds the export
    // to the same half width and angular offset as that transform. Adding the hounds and the 10 m
    // of the placement then gives the model frame.
    const t_vect3 local = x.bdf->TransformerPointBdf({0, 0, cote == 0 ? 1.0f : -1.0f}, cote);
    auto* pointe = x.point<t_CST_PTS>("Spreader1_" + std::to_string(cote) + "[**SPREADER_TIP]");
    ASSERT_NE(pointe, nullptr);
    EXPECT_TRUE(Proches(pointe->Pos, {kHounds[0] + local[0], kHounds[1] + local[1], kHounds[2] + local[2] + 10}, kTol))
        << cote;
  }
}

// ---- Bad input and the Nastran model

TEST(BdfCSTAdmission, NoModelOrAlreadyExportedExportsNothing) {
  ExportBdf x(MT_SINVEL, blocBdfCST());
  // A null model must be refused rather than dereferenced.
  EXPECT_FALSE(x.bdf->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr,
                                                   x.model.f_listeObjRoot.get(), false, nullptr, true, false, nullptr,
                                                   nullptr, nullptr, nullptr, false));
  x.deja.Add("Spreader1");
  // A refused export must leave the root list as it was, so the object count is taken just before
  // the call.
  const int32_t avant = x.nbObjets();
  EXPECT_FALSE(x.exporter());
  EXPECT_EQ(x.nbObjets(), avant);
}

TEST(BdfCSTAdmission, NastranWithAFreeConnectionGetsNoArmObjects) {
  // Modes 1 to 3 each free something at the root. In the Nastran model the export still succeeds
  // and still places the centre anchorage, but it creates no sections or beams.
  for (int32_t mode : {1, 2, 3}) {
    auto b = blocBdfCST();
    b->f_BDFStructureRotationMode = mode;
    ExportBdf x(MT_NASTRAN, std::move(b));
    ASSERT_TRUE(x.exporter());
    EXPECT_TRUE(x.objets<t_CST_SCM>().empty()) << mode;
    EXPECT_TRUE(x.objets<t_CST_PRL>().empty()) << mode;
    // Only the fixture's two points stay; "Anc_C" sits on the anchorage: its one point.
    EXPECT_EQ(x.objets<t_CST_PTS>().size(), 2u) << mode;
    const auto ptd = x.objets<t_CST_PTD>();
    ASSERT_EQ(ptd.size(), 1u) << mode;
    EXPECT_EQ(ptd[0]->lienP, x.ancrage);
  }
}

// ---- Qel

TEST(BdfCSTQel, UndefinedSystemAddsNothing) {
  auto b = blocBdfCST();
  // This value makes the export return false before it adds anything. The other Qel tests keep the
  // block's default system and do export.
  b->f_Qel_System = "Undefined";
  ExportBdf x(MT_QEL, std::move(b));
  const int32_t avant = x.nbObjets();
  EXPECT_FALSE(x.exporter());
  EXPECT_EQ(x.nbObjets(), avant);
}

TEST(BdfCSTQel, RigidSpreaderIsARigidBodyOnItsAttachment) {
  auto b = blocBdfCST();
  // Deformation mode 0 makes the arm rigid: in Qel each arm then becomes a rigid body, with no
  // beams or sections, and its tip depends on the attachment point instead of ending a beam.
  b->f_BDFStructureDeformationMode = 0;
  b->f_BDFStructureRotationMode = 1;
  ExportBdf x(MT_QEL, std::move(b));
  ASSERT_TRUE(x.exporter());
  EXPECT_TRUE(x.objets<t_CST_PRL>().empty());
  EXPECT_TRUE(x.objets<t_CST_SCM>().empty());
  const auto corps = x.objets<t_CST_QelRigidBody>();
  ASSERT_EQ(corps.size(), 2u);
  // Point names append the side to the spreader name ("Spreader1SB"), unlike beam names, which
  // insert it before the digit ("SpreaderSB1").
  auto* attache = x.point<t_CST_PTD>(ConstruireNomCST("Spreader1SB", "TubePoint_Attachment", MT_QEL));
  ASSERT_NE(attache, nullptr);
  EXPECT_EQ(attache->Qel_PTD_Mode, QelPTDMode_RigidBody);
  auto* pointe = x.point<t_CST_PTD>("Spreader1SB[**SPREADER_TIP]");
  ASSERT_NE(pointe, nullptr);
  EXPECT_EQ(pointe->Qel_PTD_Mode, QelPTDMode_RigidBody);
  EXPECT_EQ(pointe->lienP, attache);
  EXPECT_NEAR(corps[0]->MassKg, 0.1f, 1e-4f);  // 1 m at the default 0.1 kg/m
}

TEST(BdfCSTQel, NamesOfBeamsTipsAndReleases) {
  struct Cas {
    int32_t mode;
    std::vector<int32_t> axes;
  };
  // Axes released at the start of the beam for each rotation mode: none when blocked, axis 2 for
  // modes 1 and 3, axes 1 and 2 for mode 2.
  for (const Cas& c : {Cas{0, {}}, Cas{1, {2}}, Cas{2, {1, 2}}, Cas{3, {2}}}) {
    auto b = blocBdfCST();
    b->f_BDFStructureRotationMode = c.mode;
    ExportBdf x(MT_QEL, std::move(b));
    ASSERT_TRUE(x.exporter());
    auto* poutre = x.nomme<t_CST_PRL>("SpreaderSB1");
    ASSERT_NE(poutre, nullptr) << c.mode;
    ASSERT_NE(x.nomme<t_CST_PRL>("SpreaderP1"), nullptr);
    auto* pointe = x.point("Spreader1SB[**SPREADER_TIP]");
    ASSERT_NE(pointe, nullptr);
    // The tip keeps its structural name and carries the Qel name as an extra one. IndexOf gives a
    // negative value when a name is absent, hence the comparison with 0.
    EXPECT_GE(pointe->nomsCST.IndexOf("qel_Spreaderoutestribor1"), 0);
    EXPECT_GE(x.point("Spreader1P[**SPREADER_TIP]")->nomsCST.IndexOf("qel_Spreaderoutbabor1"), 0);
    std::vector<int32_t> axes;
    // Both arms have releases in the same root list, so they are filtered on the beam they refer
    // to. The axes are compared in the order in which the export added them.
    for (auto* r : x.objets<t_CST_QelBeamRelease>())
      if (r->PRLRef == poutre) {
        EXPECT_EQ(r->nomCST, "Spreader1_BRStart_SB");
        EXPECT_TRUE(r->ReleaseStart);
        axes.push_back(r->AxeRelease);
      }
    EXPECT_EQ(axes, c.axes) << c.mode;
  }
}

TEST(BdfCSTQel, GeneratrixListsOnlyInTheQelModel) {
  for (t_modelType type : {MT_QEL, MT_EF, MT_SINVEL}) {
    auto b = blocBdfCST();
    b->f_BDFStructureSubElemNumber = 3;
    ExportBdf x(type, std::move(b));
    ASSERT_TRUE(x.exporter());
    for (t_liste_polygone_3d* liste :
         {x.bdf->f_listePolysGeneratrices3DPourQel_0.get(), x.bdf->f_listePolysGeneratrices3DPourQel_1.get()}) {
      if (type != MT_QEL) {
        EXPECT_EQ(liste->Count(), 0);
        continue;
      }
      // Three sub-elements make 4 stations, so each line has 4 points. There are 9 lines for an
      // outline of 8 points: the last, at index 8, is the axis of the arm.
      ASSERT_EQ(liste->Count(), 9);
      for (int32_t j = 0; j < 9; ++j) EXPECT_EQ(liste->get_element(j)->Count(), 4);
    }
    if (type == MT_QEL) {
      const t_polygone_3d& axe = *x.bdf->f_listePolysGeneratrices3DPourQel_1->get_element(8);
      // Point 3 is the last station; on side 1 it is the tip at z = 5 - 1 = 4.
      EXPECT_TRUE(Proches(axe.get_element(3), {1, 2, 4}, kTol));
      // A second export refills rather than appends.
      ASSERT_TRUE(x.bdf->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &x.model,
                                                      x.model.f_listeObjRoot.get(), false, nullptr, true, false,
                                                      nullptr, nullptr, nullptr, nullptr, false));
      EXPECT_EQ(x.bdf->f_listePolysGeneratrices3DPourQel_0->Count(), 9);
    }
  }
}

// ---- Connections of modes 1 and 2

TEST(BdfCSTConnexion, HingeOutsideEF) {
  struct Cas {
    int32_t mode;
    int32_t typeBlocage;
    t_vect3 vecteur;  // side 0 in the model frame
    std::vector<bool> drapeaux;
  };
  for (t_modelType type : {MT_SINVEL, MT_QEL})
    for (const Cas& c : {Cas{2, 1, {0, 0, 1}, {true, false, false}}, Cas{1, 2, {1, 0, 0}, {false, true, true}}}) {
      auto b = blocBdfCST();
      b->f_BDFStructureRotationMode = c.mode;
      ExportBdf x(type, std::move(b));
      ASSERT_TRUE(x.exporter());
      const std::string c0 = type == MT_QEL ? "SB" : "_0";
      auto* con = x.point<t_CST_PTS>("Spreader1" + c0 + "[**SPREADER_CON]");
      auto* qtr = x.point<t_CST_PTS>("Spreader1" + c0 + "[**SPREADER_CON_QTR]");
      ASSERT_NE(con, nullptr);
      ASSERT_NE(qtr, nullptr);
      // The hinge is a second position and rotation pair, separate from the base. The position
      // link ties it to the base point, and the rotation link ties its rotation to that of the
      // anchorage.
      EXPECT_EQ(con->lienPAssoc, qtr);
      EXPECT_EQ(qtr->Nature, NPTS_Rot);
      auto* lsn = x.nomme<t_CST_LSN>(ConstruireNomCST("Spreader1" + c0, "SpreaderPosLink", type));
      ASSERT_NE(lsn, nullptr);
      EXPECT_EQ(lsn->lienP1, x.point("Spreader1" + c0 + "[**SPREADER_BASE]"));
      EXPECT_EQ(lsn->lienP2, con);
      EXPECT_DOUBLE_EQ(lsn->raideurLiaison, 1e10);  // 2 × the default record's 5e9
      auto* lsq = x.nomme<t_CST_LSQ>(ConstruireNomCST("Spreader1" + c0, "SpreaderRotLink", type));
      ASSERT_NE(lsq, nullptr);
      EXPECT_EQ(lsq->typeBlocage, c.typeBlocage);
      EXPECT_TRUE(Proches(lsq->VecteurLiaison, c.vecteur, kTol));
      EXPECT_EQ(lsq->lienPR1, x.ancrageRot);
      EXPECT_EQ(lsq->lienPR2, qtr);
      EXPECT_NE(lsq->PRL, nullptr);
      // With the block's default coefficient the penalty scales with the boat length: 40 feet in
      // the fixture gives 40 × 1000000 / 30, about 1.33e6.
      EXPECT_FLOAT_EQ(lsq->Kpenalisation, 40 * 1000000.0f / 30);
      // Only the Qel model also records the locked axes on the hinge point itself.
      if (type == MT_QEL) {
        ASSERT_NE(con->blocageRotPoint_Qel, nullptr);
        EXPECT_EQ((std::vector<bool>{con->blocageRotPoint_Qel->BlocageAxeLocalX,
                                     con->blocageRotPoint_Qel->BlocageAxeLocalY,
                                     con->blocageRotPoint_Qel->BlocageAxeLocalZ}),
                  c.drapeaux);
      }
    }
}

TEST(BdfCSTConnexion, LinkStiffnessOfARigidArmIsTheModelCap) {
  auto b = blocBdfCST();
  b->f_BDFStructureRotationMode = 1;
  // A rigid arm does not take its link stiffness from the section records; it uses the largest
  // value the model allows.
  b->f_BDFStructureDeformationMode = 0;
  b->f_BDFStructureAttachmentRotationStiffnessCoeff = 250;
  ExportBdf x(MT_SINVEL, std::move(b));
  ASSERT_TRUE(x.exporter());
  auto* lsn = x.nomme<t_CST_LSN>(ConstruireNomCST("Spreader1_0", "SpreaderPosLink", MT_SINVEL));
  ASSERT_NE(lsn, nullptr);
  EXPECT_DOUBLE_EQ(lsn->raideurLiaison, double(GetMaxLSNStiffnessSuiviModel(x.model)));
  // A coefficient given in the block is used as it stands, in place of the value derived from the
  // boat length.
  EXPECT_FLOAT_EQ(x.nomme<t_CST_LSQ>(ConstruireNomCST("Spreader1_0", "SpreaderRotLink", MT_SINVEL))->Kpenalisation,
                  250);
}

TEST(BdfCSTConnexion, EFHingeIsADependentPointWithOneRotation) {
  for (int32_t mode : {1, 2}) {
    auto b = blocBdfCST();
    b->f_BDFStructureRotationMode = mode;
    ExportBdf x(MT_EF, std::move(b));
    ASSERT_TRUE(x.exporter());
    auto* con = x.point<t_CST_PTD>("Spreader1_0[**SPREADER_CON]");
    ASSERT_NE(con, nullptr);
    // Each dependent point frees one rotation about its freeAxe1. Mode 2 needs two, so an
    // intermediate point is chained in: base, then "_axis1" turning about x, then the hinge
    // turning about y. Mode 1 hangs the hinge directly on the base.
    EXPECT_EQ(con->nbDegresLiberteRotation, 1);
    EXPECT_EQ(con->lienPr, nullptr);
    auto* base = x.point("Spreader1_0[**SPREADER_BASE]");
    auto* axe1 = x.point<t_CST_PTD>("Spreader1_0[**SPREADER_CON]_axis1");
    if (mode == 2) {
      ASSERT_NE(axe1, nullptr);
      EXPECT_EQ(con->lienP, axe1);
      EXPECT_EQ(axe1->lienP, base);
      EXPECT_TRUE(Proches(axe1->freeAxe1, {1, 0, 0}, kTol));
      EXPECT_TRUE(Proches(con->freeAxe1, {0, 1, 0}, kTol));
    } else {
      EXPECT_EQ(axe1, nullptr);
      EXPECT_EQ(con->lienP, base);
      EXPECT_TRUE(Proches(con->freeAxe1, {1, 0, 0}, kTol));
    }
    // In EF the freedom is carried by the dependent points, so no rotation link may be created as
    // well.
    EXPECT_TRUE(x.objets<t_CST_LSQ>().empty());
    // The arm starts on the hinge.
    EXPECT_EQ(x.nomme<t_CST_PhysicalBeam>("Spreader1_0")->listeNodes[0], con);
  }
}

// ---- Connection with two axes

TEST(BdfCSTDeuxAxes, AxisPointsSectionsBeamsAndCables) {
  auto b = blocBdfCST();
  b->f_BDFStructureRotationMode = 3;
  // Set for the front axis only, so that the aft cable below shows the fallback to the section
  // records.
  b->f_FrontAxisEA = 3e6f;
  b->f_ReleaseDOFOnAxis = 0;
  ExportBdf x(MT_SINVEL, std::move(b));
  ASSERT_TRUE(x.exporter());
  for (const char* nom : {"[**SPREADER_AXIS_FRONT]", "[**SPREADER_AXIS_AFT]", "[**SPREADER_PtBase]",
                          "[**SPREADER_PtBase_QTR]", "[**SPREADER_PtBase_Front]", "[**SPREADER_PtBase_Aft]",
                          "[**SPREADER_AXIS_FRONT2]", "[**SPREADER_AXIS_AFT2]"})
    EXPECT_NE(x.point(std::string("Spreader1_0") + nom), nullptr) << nom;
  // These second outer points exist only when an axis end is released, which value 0 turns off.
  EXPECT_EQ(x.point("Spreader1_0[**SPREADER_PtBase_Front2]"), nullptr);
  EXPECT_EQ(x.point("Spreader1_0[**SPREADER_PtBase_Aft2]"), nullptr);
  // Default axes: front at chord / 2, inner and outer lengths chord / 4 = 0.01, turning
  // about the inner end: the outer end falls back on the root section.
  EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(x.point("Spreader1_0[**SPREADER_AXIS_FRONT]")), {1.02f, 2, 5}, kTol));
  EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(x.point("Spreader1_0[**SPREADER_PtBase_Front]")), {1.02f, 2, 5.01f},
                      kTol));
  for (const char* nom : {"Spreader1_0_CONAXIS_FRONT", "Spreader1_0_CONAXIS_AFT"}) {
    auto* s = x.nomme<t_CST_SCM>(nom);
    ASSERT_NE(s, nullptr) << nom;
    // The axis tubes carry no axial stiffness. It is given by the cable laid over each tube, whose
    // material is checked below.
    EXPECT_EQ(s->ES, 0.0);
    EXPECT_EQ(s->NbFaces, 4);
    EXPECT_EQ(s->listeCoordsPtsSection.Count(), 4);
  }
  auto* avant = x.nomme<t_CST_PRL>("Spreader1_0_TubeAxisFront");
  ASSERT_NE(avant, nullptr);
  EXPECT_EQ(avant->lienP1, x.point("Spreader1_0[**SPREADER_AXIS_FRONT2]"));
  EXPECT_EQ(avant->lienP2, x.point("Spreader1_0[**SPREADER_PtBase_Front]"));
  EXPECT_NEAR(avant->longueurNaturelle, 0.01f, kTol);
  EXPECT_NE(x.nomme<t_CST_PRL>("Spreader1_0_TubeAxisAft"), nullptr);
  auto* materiau = x.nomme<t_CST_TFL>("Spreader1_0_CableAxisFront");
  ASSERT_NE(materiau, nullptr);
  // The stiffness is stored with a negative sign: 3e6 in the block becomes -3e6 in the material.
  EXPECT_FLOAT_EQ(materiau->RigiditeEA_N, -3e6f);
  EXPECT_FLOAT_EQ(x.nomme<t_CST_TFL>("Spreader1_0_CableAxisAft")->RigiditeEA_N, -1e10f);  // 2 × Sec_ES
  auto* cable = x.nomme<t_CST_SFT>("Spreader1_0_CableAxisFront");
  ASSERT_NE(cable, nullptr);
  EXPECT_EQ(cable->lienP1, x.point("Spreader1_0[**SPREADER_AXIS_FRONT]"));
  EXPECT_EQ(cable->lienP2, x.point("Spreader1_0[**SPREADER_PtBase_Front]"));
  EXPECT_NEAR(cable->longueurNaturelleInitiale, 0.01f, kTol);
  // The arm starts on the base point.
  EXPECT_EQ(x.nomme<t_CST_PRL>("Spreader1_0")->lienP1, x.point("Spreader1_0[**SPREADER_PtBase]"));
}

TEST(BdfCSTDeuxAxes, ReleasedAxisEnd) {
  struct Cas {
    int32_t release;
    const char* libere;  // "" none
  };
  for (t_modelType type : {MT_SINVEL, MT_EF})
    for (const Cas& c : {Cas{0, ""}, Cas{1, "Aft"}, Cas{2, "Front"}, Cas{5, "Front"}}) {
      auto b = blocBdfCST();
      b->f_BDFStructureRotationMode = 3;
      b->f_ReleaseDOFOnAxis = c.release;
      ExportBdf x(type, std::move(b));
      ASSERT_TRUE(x.exporter());
      // The additional point of a released end is named differently in EF and in the other kinds.
      const std::string suffixe = type == MT_EF ? "2_Pivot]" : "2]";
      for (const std::string cote : {"Aft", "Front"}) {
        auto* p = x.point("Spreader1_0[**SPREADER_PtBase_" + cote + suffixe);
        // The additional point must exist for the released end and for no other. An empty c.libere
        // equals neither side, so both lookups must then give null.
        EXPECT_EQ(p != nullptr, cote == c.libere) << type << " " << c.release << " " << cote;
        const std::string nomPoutre = "Spreader1_0_TubeAxis" + cote;
        t_element3D* fin = nullptr;
        if (type == MT_EF) {
          auto* pb = x.nomme<t_CST_PhysicalBeam>(nomPoutre);
          ASSERT_NE(pb, nullptr);
          // An EF beam holds a list of nodes instead of two ends, so its far end is the last node.
          fin = pb->listeNodes.back();
        } else {
          fin = x.nomme<t_CST_PRL>(nomPoutre)->lienP2;
        }
        // A released tube ends on its additional point, which separates its rotation from the
        // base; a tube that is not released ends directly on the shared outer point.
        if (p != nullptr)
          EXPECT_EQ(fin, p) << nomPoutre;
        else
          EXPECT_EQ(fin, x.point("Spreader1_0[**SPREADER_PtBase_" + cote + "]")) << nomPoutre;
      }
    }
}

// ---- EF beams, sections, windage

TEST(BdfCSTEF, PhysicalBeamChainsTheStationsWithRelativeRotations) {
  auto b = blocBdfCST();
  b->f_BDFStructureSubElemNumber = 3;
  b->f_StructureCalculateDragCd0 = 0.8f;
  b->f_StructureCalculateDragNGauss = 7;
  ExportBdf x(MT_EF, std::move(b));
  ASSERT_TRUE(x.exporter());
  auto* pb = x.nomme<t_CST_PhysicalBeam>("Spreader1_0");
  ASSERT_NE(pb, nullptr);
  // Three sub-elements give 4 nodes but only 3 sections and 3 natural lengths of 1/3 m, since in
  // EF these belong to segments.
  ASSERT_EQ(pb->listeNodes.size(), 4u);
  EXPECT_EQ(pb->listeNodes[0], x.point("Spreader1_0[**SPREADER_BASE]"));
  EXPECT_EQ(pb->listeNodes[3], x.point("Spreader1_0[**SPREADER_TIP]"));
  ASSERT_EQ(pb->listeSections.size(), 3u);
  EXPECT_EQ(pb->listeSections[1]->nomCST, "Spreader1_0_1");
  // Each EF section holds two outlines of 8 points, matching Npoints.
  EXPECT_EQ(pb->listeSections[1]->listeCoordsPtsSection.Count(), 8);
  EXPECT_EQ(pb->listeSections[1]->listeCoordsPtsSection2.Count(), 8);
  for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(pb->listeLongueursNaturelles.GET_valeur(k), 1.0f / 3, kTol);
  // Every node has the identity rotation here, so each segment keeps its own frame:
  // X along the arm (+z), Y the chord (+x).
  t_mat44 M;
  MatriceDepuisQuaternion44(pb->listeQuaternions.get_element(1), M);
  // The axes of the segment are the columns of the matrix, which is why the indices go up by 4.
  EXPECT_TRUE(Proches({M[0], M[4], M[8]}, {0, 0, 1}, kTol));
  EXPECT_TRUE(Proches({M[1], M[5], M[9]}, {1, 0, 0}, kTol));
  const auto vent = x.objets<t_CST_Windage>();
  // One windage object per arm, each referring to the physical beam of its arm.
  ASSERT_EQ(vent.size(), 2u);
  EXPECT_EQ(vent[0]->NomCST, "Spreader1_0");
  EXPECT_EQ(vent[0]->listeLiensPhysicalBeams, ElementRefs{pb});
  EXPECT_EQ(vent[0]->nGauss, 7);
  EXPECT_FLOAT_EQ(vent[0]->cd0, 0.8f);
}

TEST(BdfCSTEF, NoWindageForATinyDragCoefficient) {
  auto b = blocBdfCST();
  // A coefficient this small counts as zero, so the windage objects are left out altogether
  // instead of being created with no effect.
  b->f_StructureCalculateDragCd0 = 1e-7f;
  ExportBdf x(MT_EF, std::move(b));
  ASSERT_TRUE(x.exporter());
  EXPECT_TRUE(x.objets<t_CST_Windage>().empty());
}

TEST(BdfCSTSections, PropertiesComeFromTheRecords) {
  auto b = blocBdfCST();
  b->f_BDFStructureSubElemNumber = 2;
  // The default records must be removed first, or they would be mixed with the two added below.
  b->f_sectionsProperties.vider();
  t_sectionProperties bas;
  bas.Sec_Height = 0;
  bas.Sec_ES = 4e9;
  bas.Sec_EIy = bas.Sec_EIz = bas.Sec_GJ = 1e8;
  bas.Sec_ML = 0.2f;
  t_sectionProperties haut = bas;
  // The records give the properties at relative heights 0 and 1. With two sub-elements the middle
  // station is at 0.5, so ES is (4e9 + 2e9) / 2 = 3e9 and the linear mass is (0.2 + 0.1) / 2 =
  // 0.15.
  haut.Sec_Height = 1;
  haut.Sec_ES = 2e9;
  haut.Sec_ML = 0.1f;
  b->f_sectionsProperties.ajouter(bas);
  b->f_sectionsProperties.ajouter(haut);
  ExportBdf x(MT_SINVEL, std::move(b));
  ASSERT_TRUE(x.exporter());
  auto* milieu = x.nomme<t_CST_SCM>("Spreader1_0_1");
  ASSERT_NE(milieu, nullptr);
  EXPECT_NEAR(milieu->ES, 3e9, 1e3);
  EXPECT_NEAR(milieu->Ml, 0.15f, 1e-5f);
  EXPECT_NEAR(x.nomme<t_CST_SCM>("Spreader1_0_0")->ES, 4e9, 1e3);
  EXPECT_EQ(milieu->NbFaces, 8);
  EXPECT_TRUE(milieu->alreadyInitialised);
}

// ---- Anchorages

TEST(BdfCSTAncrages, CentreHangsOnTheReferenceAndTipsOnTheNearestPoint) {
  ExportBdf x(MT_SINVEL, blocBdfCST());
  ASSERT_TRUE(x.exporter());
  auto* c = x.point<t_CST_PTD>(ConstruireNomCST("Spreader1", "Anc_C", MT_SINVEL));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->lienP, x.ancrage);
  EXPECT_EQ(c->lienPr, x.ancrageRot);
  auto* a0 = x.point<t_CST_PTD>(ConstruireNomCST("Spreader1", "Anc_0", MT_SINVEL));
  ASSERT_NE(a0, nullptr);
  // The tip anchorage is a new point that depends on the arm's tip, so it moves with the deformed
  // arm, while the centre one depends on the anchorage itself.
  EXPECT_EQ(a0->lienP, x.point("Spreader1_0[**SPREADER_TIP]"));
  EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(a0), {1, 2, 6}, kTol));
  auto* a1 = x.point<t_CST_PTD>(ConstruireNomCST("Spreader1", "Anc_1", MT_SINVEL));
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->lienP, x.point("Spreader1_1[**SPREADER_TIP]"));
}

TEST(BdfCSTAncrages, QelCoincidentTargetsOnlyTakeTheNames) {
  ExportBdf x(MT_QEL, blocBdfCST());
  ASSERT_TRUE(x.exporter());
  auto* pointe = x.point("Spreader1SB[**SPREADER_TIP]");
  ASSERT_NE(pointe, nullptr);
  EXPECT_GE(pointe->nomsCST.IndexOf("qel_Anc_0"), 0);
  EXPECT_GE(pointe->nomsCST.IndexOf("qel_" + ConstruireNomCST("Spreader1", "Anc_0", MT_QEL)), 0);
  // Nothing is found under the plain name: since the target lies exactly on the tip, the export
  // adds the "qel_" names to the tip and creates no dependent point.
  EXPECT_EQ(x.point(ConstruireNomCST("Spreader1", "Anc_0", MT_QEL)), nullptr);
  EXPECT_GE(x.ancrage->nomsCST.IndexOf("qel_Anc_C"), 0);
}

TEST(BdfCSTAncrages, WithoutReferenceTheArmHasItsOwnAnchorage) {
  ExportBdf x(MT_SINVEL, blocBdfCST(), /*p_avecReference=*/false);
  ASSERT_TRUE(x.exporter());
  // One pair per arm.
  EXPECT_EQ(x.nbPointsNommes(ConstruireNomCST("Spreader1", "SpreaderAnchorageRef", MT_SINVEL)), 2);
  auto* ref = x.point<t_CST_PTS>(ConstruireNomCST("Spreader1", "SpreaderAnchorageRef", MT_SINVEL));
  auto* rot = x.point<t_CST_PTS>(ConstruireNomCST("Spreader1", "SpreaderAnchorageRefRot", MT_SINVEL));
  ASSERT_NE(ref, nullptr);
  ASSERT_NE(rot, nullptr);
  EXPECT_EQ(ref->lienPAssoc, rot);
  EXPECT_EQ(ref->Liberte, 0);
  EXPECT_TRUE(Proches(ref->Pos, {0, 0, 0}, kTol));
  EXPECT_EQ(x.point<t_CST_PTD>("Spreader1_0[**SPREADER_BASE]")->lienP, ref);
}

TEST(BdfCSTAncrages, AnchorageWithoutRotationGetsOneOutsideEF) {
  for (t_modelType type : {MT_SINVEL, MT_EF}) {
    auto b = blocBdfCST();
    b->f_Qel_System = "Sail_1_";
    ExportBdf x(type, std::move(b));
    // Cut after construction, so the anchorage still has its position but no rotation for the arm
    // to follow.
    x.ancrage->lienPAssoc = nullptr;
    ASSERT_TRUE(x.exporter());
    auto* rot = x.point<t_CST_PTS>(ConstruireNomCST("Spreader1", "SpreaderAnchorageRefRot", type));
    auto* base = x.point<t_CST_PTD>("Spreader1_0[**SPREADER_BASE]");
    ASSERT_NE(base, nullptr);
    // EF accepts a base without a rotation link; the other kinds need a rotation point and so
    // create one.
    if (type == MT_EF) {
      EXPECT_EQ(rot, nullptr);
      EXPECT_EQ(base->lienPr, nullptr);
      continue;
    }
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(rot->Nature, NPTS_Rot);
    // The added rotation point belongs to no sail system, while the base belongs to the one named
    // in the block: the number 1 in the name becomes index 0.
    EXPECT_EQ(rot->iSailSystem, -1);
    EXPECT_EQ(base->lienPr, rot);
    EXPECT_EQ(base->iSailSystem, 0);  // "Sail_1_" is the first sail system
  }
}

// ---- Mass and solved rig

TEST(BdfMasse, TwoStraightArmsOfOneMetre) {
  auto b = blocBdfCST();
  b->f_BDFStructureDeformationMode = 0;
  ExportBdf x(MT_SINVEL, std::move(b), false);
  // Starting values that cannot be a result, so the checks also prove that both outputs are
  // written.
  float masse = -1;
  t_vect3 centre{9, 9, 9};
  x.bdf->CalculeMasseEtBarycentre(mat44_identite, true, nullptr, masse, centre);
  // Two arms of 1 m at the default 0.1 kg/m weigh 0.2 kg. They are opposite and equal, so the
  // centre of mass falls on the root.
  EXPECT_NEAR(masse, 0.2f, 1e-5f);
  EXPECT_TRUE(Proches(centre, {0, 0, 0}, kTol));
  // The fixture's own model must stay empty, since the mass is worked out elsewhere.
  EXPECT_EQ(x.nbObjets(), 0);
}

TEST(BdfMasse, HiddenOrExcludedSpreaderWeighsNothing) {
  struct Cas {
    bool visible, exclu, includeMode;
    float masse;
  };
  // Exclusion counts only when the call asks for it: the same excluded spreader weighs 0 with
  // includeMode true and 0.2 with it false. A hidden spreader weighs 0 even then.
  for (const Cas& c : {Cas{false, false, false, 0}, Cas{true, true, true, 0}, Cas{true, true, false, 0.2f}}) {
    ExportBdf x(MT_SINVEL, blocBdfCST(), false);
    x.bdf->f_aDessiner = c.visible;
    x.bloc().f_ExcludedFromTrimmingPreProcess = c.exclu;
    float masse = -1;
    t_vect3 centre{9, 9, 9};
    x.bdf->CalculeMasseEtBarycentre(mat44_identite, c.includeMode, nullptr, masse, centre);
    EXPECT_NEAR(masse, c.masse, 1e-5f) << c.visible << c.exclu << c.includeMode;
    // The centre is written even when the mass is zero, so a caller never reads its old value.
    EXPECT_TRUE(Proches(centre, {0, 0, 0}, kTol));
  }
}

TEST(BdfRigDeforme, SolvedRigReplacesTheArmsAndMovesTheAnchorages) {
  auto b = blocBdfCST();
  b->nom = "S9";
  t_Bdf bdf(std::move(b));
  bdf.f_identificateur = "S9";
  // The spreader stands alone here, with no scene to resolve a reference in.
  bdf.f_positionnementGlobal = true;
  bdf.ConstruireMaillage();
  // Proves that the arms are drawn at rest, so that the empty mesh checked later can only come
  // from the solved rig.
  ASSERT_GT(bdf.f_Noeuds.Count(), 0);

  t_CST_listeObject resolu;
  // The list is used as a root of its own, so it has to be its own top list.
  resolu.topliste = &resolu;
  auto rot = std::make_unique<t_CST_PTS>();
  rot->Nature = NPTS_Rot;
  t_CST_PTS* r = static_cast<t_CST_PTS*>(resolu.AjouterCST(std::move(rot)));
  // Positions clearly away from the rest tips at z = 1 and z = -1, so a result left at rest would
  // fail.
  const std::vector<std::pair<std::string, t_vect3>> solutions{
      {"Anc_0", {0.1f, 0, 1.1f}}, {"Anc_1", {-0.1f, 0, -0.9f}}, {"Anc_C", {0, 0.05f, 0}}};
  for (const auto& [nom, position] : solutions) {
    auto pos = std::make_unique<t_CST_PTS>();
    pos->Pos = position;
    pos->lienPAssoc = r;
    auto* p = resolu.AjouterCST(std::move(pos));
    auto d = std::make_unique<t_CST_PTD>();
    // The names are built for the EF kind, which must match the model code 2 given to
    // setListeObjRigDeforme, or the anchorages would not be found.
    d->SetNomCST(ConstruireNomCST("S9", nom, MT_EF));
    d->lienP = p;
    d->lienPr = r;
    resolu.AjouterCST(std::move(d));
  }
  bdf.setListeObjRigDeforme(&resolu, nullptr, mat44_identite, 2);
  EXPECT_EQ(bdf.f_modelTypeRigDeforme, MT_EF);
  // The solved rig takes effect when the mesh is rebuilt: the spreader's own nodes disappear and
  // the three induced anchorages take the solved positions.
  bdf.ConstruireMaillage();
  EXPECT_EQ(bdf.f_Noeuds.Count(), 0);
  ASSERT_EQ(bdf.f_NomAncragesInduits.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    // Matched by name, so the order of the induced anchorages is left open.
    const auto it = std::find_if(solutions.begin(), solutions.end(),
                                 [&](const auto& s) { return s.first == bdf.f_NomAncragesInduits[i]; });
    ASSERT_NE(it, solutions.end());
    EXPECT_TRUE(Proches(bdf.f_ancragesInduits.get_element(i), it->second, kTol)) << it->first;
  }

  // An excluded spreader shows its own arms; a model code out of range is MT_SINVEL.
  bdf.pBdf().f_ExcludedFromTrimmingPreProcess = true;
  bdf.setListeObjRigDeforme(&resolu, nullptr, mat44_identite, 9);
  EXPECT_EQ(bdf.f_modelTypeRigDeforme, MT_SINVEL);
  bdf.ConstruireMaillage();
  EXPECT_GT(bdf.f_Noeuds.Count(), 0);
  // The first anchorage is back on the tip of side 0 at rest, 1 m along z, and no longer at the
  // solved (0.1, 0, 1.1).
  EXPECT_TRUE(Proches(bdf.f_ancragesInduits.get_element(0), {0, 0, 1}, kTol));
  // resolu is declared after bdf and so is destroyed first. Detaching it here keeps bdf from
  // holding a pointer to a dead list during its own destruction.
  bdf.setListeObjRigDeforme(nullptr, nullptr, mat44_identite, 0);
}

}  // namespace bdf_cst_test
