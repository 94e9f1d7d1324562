// The points of a mast in the structural model: reference pair, tube points, the link and
// rotation blocking to the anchorage, the EF free axes, the Qel blockings, stiff sections
// and the points of the induced anchorages.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_math.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "rig/repere_mat.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace mat_cst_points_test {

using rigfix::moins;
using rigfix::unitaire;
using rigfix::vectoriel;

using testrig::BlocMatDroit;
using testrig::Proches;
using testrig::SceneRig;

// Positions and directions go through float geometry, so they are compared by closeness. Links
// between objects are compared by pointer, where the exact object matters.
constexpr float kTol = 1e-4f;  // metres and unit vectors
// One more than the default p_sousElements of ExportPoints: four elements between heights 0 and 10
// put stations at 0, 2.5, 5, 7.5 and 10. A test that passes another count can't use pointTube(),
// which writes this total into the name.
constexpr int32_t kStations = 5;  // sections at 0 and 10, four sub-elements


// A mast "M1" on REF / HOUNDS, a structural model of one kind and the export call.
struct ExportPoints {
  // The struct does not delete m, R or Rrot, which are plain pointers obtained from scene and from
  // the model's root list. R and Rrot stay null until reference() is called.
  SceneRig scene;
  t_SuiviModelFile model;
  TStringList deja;
  t_Mat* m = nullptr;
  t_CST_PTS* R = nullptr;
  t_CST_PTS* Rrot = nullptr;

  // Typical order in a test: construct, adjust the mast through m->pMat(), call reference() if a
  // reference is wanted, then exporter(), then look at the root list. p_points adds induced
  // anchorages as name and position pairs.
  ExportPoints(t_modelType p_type, int32_t p_deformation, int32_t p_rotation,
               const std::vector<std::pair<std::string, t_vect3>>& p_points = {}, int32_t p_sousElements = 4)
      : model(p_type, 1, false) {
    // Enters the default rotation penalty the tests expect when no coefficient is given: 40 * 1e6
    // / 30, about 1.33e6.
    model.f_BoatLengthFeet = 40;
    auto bloc = BlocMatDroit({0, 10}, p_sousElements);
    bloc->f_StructureDeformationMode = p_deformation;
    bloc->f_StructureRotationMode = p_rotation;
    // The parameter block is moved away here, so later changes have to go through m->pMat() and
    // not through bloc.
    m = scene.AjouterMat(std::move(bloc), "REF", "HOUNDS", p_points);
    m->f_identificateur = "M1";
  }

  // Recomputes the geometry from the mast's current settings into a fresh working structure. This
  // gives station positions and axes before any export has run, which reference() needs to place
  // its point.
  t_ExportCSTMat geometrie() {
    t_ExportCSTMat e;
    PreparerExportCSTMat(*m, model, mat44_identite, e);
    return e;
  }

  // The reference point with its rotation point, p_decalage from the anchorage station.
  void reference(const t_vect3& p_decalage) {
    // Offsets count from station 1, which is index 0 here. An offset of {0, 0, 0} puts the
    // reference exactly on the station, and {0.3, 0, 0} puts it 0.3 m away along x.
    const t_vect3 Pa = geometrie().P(0);
    auto* racine = model.f_listeObjRoot.get();
    auto pts = std::make_unique<t_CST_PTS>();
    // The name uses the same REF and HOUNDS strings that the constructor gave the mast. R itself
    // is not passed to the export, so the name and the root list are what connect the two.
    pts->SetNomCST(ConstruireNomCST("REF", "HOUNDS", model.f_modelType));
    pts->Pos = {Pa[0] + p_decalage[0], Pa[1] + p_decalage[1], Pa[2] + p_decalage[2]};
    // 0 marks a fixed point, against 1 for the free point that translation mode 1 creates.
    pts->Liberte = 0;
    R = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(pts)));
    auto rot = std::make_unique<t_CST_PTS>();
    rot->Nature = NPTS_Rot;
    rot->Liberte = 0;
    Rrot = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(rot)));
    // The rotation point has no name and is reached through this link, so it must be set before
    // the export runs.
    R->lienPAssoc = Rrot;
  }

  bool exporter(t_CST_listeObject* p_resolu = nullptr) {
    // Both matrices are the identity, so mast coordinates and model coordinates coincide and the
    // tests can compare them directly. p_resolu is the solved model used by the induced
    // anchorages, and null means there is none.
    return m->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(), false,
                                           nullptr, /*p_forceExport=*/true, false, &deja, nullptr, nullptr, p_resolu,
                                           false);
  }

  // Builds the full name with the model's own kind, so one test body can run for several kinds
  // without spelling out their naming rules.
  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST("M1", p_suffixe, model.f_modelType); }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }

  // A point can carry several names, so each one is tried and the first match is returned, or null
  // if there is none. T also filters by class: asking for a t_CST_PTD under a name held by a
  // t_CST_PTS gives null, which tests use to prove that no dependent point was made.
  template <class T = t_CST_PT>
  T* point(const std::string& p_nomComplet) const {
    for (T* p : objets<T>())
      for (int32_t k = 0; k < p->nomsCST.Count(); ++k)
        if (p->nomsCST[k] == p_nomComplet) return p;
    return nullptr;
  }
  template <class T = t_CST_PT>
  T* pointMat(const std::string& p_suffixe) const {
    return point<T>(nom(p_suffixe));
  }

  // Neutral fibre point i as the mast kept it.
  t_vect3 P(int32_t i) const {
    // The last polygon of the list is the neutral fibre. Indices start at 0 while tube point names
    // start at 1, so TubePoint_k goes with P(k - 1). The tests read it after exporter(); before
    // that, geometrie().P serves.
    const t_liste_polygone_3d& g = *m->f_FSI_listePolysGeneratrices3DPourQel;
    return g.get_element(g.Count() - 1)->get_element(i);
  }
};

// k starts at 1: pointTube(3) is "TubePoint_3/5", the station at height 5.
std::string pointTube(int32_t k) { return "TubePoint_" + std::to_string(k) + "/" + std::to_string(kStations); }

// ---- Reference pair and tube points

TEST(MatCSTPoints, RigidSinvelMastInModeZeroHangsOnTheReferencePair) {
  // With deformation 0 and rotation 0 the tube points have no freedom of their own, and they
  // depend on the reference pair for both position and rotation.
  ExportPoints x(MT_SINVEL, 0, 0);
  x.reference({0.3f, 0, 0});
  ASSERT_TRUE(x.exporter());
  for (int32_t k = 1; k <= kStations; ++k) {
    SCOPED_TRACE(k);
    auto* ptd = x.pointMat<t_CST_PTD>(pointTube(k));
    ASSERT_NE(nullptr, ptd);
    // Each tube point hangs directly on R, not on its neighbour in a chain.
    EXPECT_EQ(x.R, ptd->lienP);
    EXPECT_EQ(x.Rrot, ptd->lienPr);
    EXPECT_EQ("M1", ptd->source);
    // The 0.3 m offset of the reference must not move the tube: the dependent points keep the
    // absolute positions of the stations.
    EXPECT_TRUE(Proches(x.P(k - 1), GetPositionAbsoluePtCST(ptd), kTol));
  }
  // Since the points already follow the reference pair, neither a translation link nor a rotation
  // blocking is needed.
  EXPECT_TRUE(x.objets<t_CST_LSN>().empty());
  EXPECT_TRUE(x.objets<t_CST_LSQ>().empty());
  EXPECT_EQ(2u, x.objets<t_CST_NUL>().size());  // the export's separator and the beams' one
}

TEST(MatCSTPoints, RigidQelMastIsARigidBodyWhateverItsRotationMode) {
  // The expectations are the same in each pass because a rigid Qel mast does not let the rotation
  // mode change its points.
  for (int32_t mode : {0, 1, 3, 7}) {
    SCOPED_TRACE(mode);
    ExportPoints x(MT_QEL, 0, mode);
    x.reference({0.3f, 0, 0});
    ASSERT_TRUE(x.exporter());
    auto* rot = x.pointMat<t_CST_PTS>("TubeAnchorageRot");
    // The attachment point joins two sources: position from the reference R, rotation from the
    // mast's own free point TubeAnchorageRot instead of Rrot. The tube points then hang on the
    // attachment, so the chain is R, attachment, tube point.
    auto* attache = x.pointMat<t_CST_PTD>("TubePoint_Attachment");
    ASSERT_NE(nullptr, rot);
    ASSERT_NE(nullptr, attache);
    EXPECT_EQ(NPTS_Rot, rot->Nature);
    EXPECT_EQ(1, rot->Liberte);
    EXPECT_EQ(x.R, attache->lienP);
    EXPECT_EQ(rot, attache->lienPr);
    EXPECT_EQ(QelPTDMode_RigidBody, attache->Qel_PTD_Mode);
    for (int32_t k = 1; k <= kStations; ++k) {
      auto* ptd = x.pointMat<t_CST_PTD>(pointTube(k));
      ASSERT_NE(nullptr, ptd) << k;
      EXPECT_EQ(QelPTDMode_RigidBody, ptd->Qel_PTD_Mode);
      EXPECT_EQ(attache, ptd->lienP);
    }
    const auto corps = x.objets<t_CST_QelRigidBody>();
    ASSERT_EQ(1u, corps.size());
    // The single rigid body is tied to the reference, and it receives as many generatrix polygons
    // as the mast keeps.
    EXPECT_EQ(x.R, corps[0]->PTSConnectedTo);
    EXPECT_EQ(x.m->f_FSI_listePolysGeneratrices3DPourQel->Count(), corps[0]->ListePolysGeneratrices3D.Count());
  }
}

TEST(MatCSTPoints, DeformableQelMastOnItsReferenceNamesTheReference) {
  // The distance between reference and station 1 decides the layout. At zero distance the
  // reference takes the station's name; in the second half, at 0.5 m, a dependent point is made
  // for it.
  ExportPoints x(MT_QEL, 1, 0);
  x.reference({0, 0, 0});
  ASSERT_TRUE(x.exporter());
  const std::string nomStation = x.nom("TubeAnchorage_(Point_1/5)");
  EXPECT_EQ(x.R, x.point(nomStation));
  // The same name looked up as a dependent point must give nothing, which shows that R was reused
  // and not doubled.
  EXPECT_EQ(nullptr, x.point<t_CST_PTD>(nomStation));
  EXPECT_EQ(nullptr, x.pointMat(pointTube(1))) << "the reference stands for station 1";
  // Starts at 2 because R already plays the part of station 1. The other stations are points of
  // their own, each with an associated rotation point.
  for (int32_t k = 2; k <= kStations; ++k) {
    auto* pts = x.pointMat<t_CST_PTS>(pointTube(k));
    ASSERT_NE(nullptr, pts) << k;
    ASSERT_NE(nullptr, pts->lienPAssoc);
    EXPECT_EQ(NPTS_Rot, pts->lienPAssoc->Nature);
    EXPECT_TRUE(Proches(x.P(k - 1), pts->Pos, kTol));
  }

  ExportPoints loin(MT_QEL, 1, 0);
  loin.reference({0.5f, 0, 0});
  ASSERT_TRUE(loin.exporter());
  auto* ptd = loin.point<t_CST_PTD>(loin.nom("TubeAnchorage_(Point_1/5)"));
  ASSERT_NE(nullptr, ptd);
  // Away from the station, the reference pair drives a dependent point that still lands on P(0).
  EXPECT_EQ(loin.R, ptd->lienP);
  EXPECT_EQ(loin.Rrot, ptd->lienPr);
  EXPECT_TRUE(ptd->inversePt_Qel);
  EXPECT_TRUE(Proches(loin.P(0), GetPositionAbsoluePtCST(ptd), kTol));
}

TEST(MatCSTPoints, TranslationModeOneReplacesTheReferenceByAFreePoint) {
  ExportPoints x(MT_SINVEL, 0, 0);
  x.reference({0.3f, 0, 0});
  // Set after construction but before the export. The reference at 0.3 m is still in the model, so
  // the test shows that the mode overrides it.
  x.m->pMat().f_StructureTranslationMode = 1;
  ASSERT_TRUE(x.exporter());
  auto* ref = x.pointMat<t_CST_PTS>("TubeAnchorageRef");
  auto* refRot = x.pointMat<t_CST_PTS>("TubeAnchorageRefRot");
  ASSERT_NE(nullptr, ref);
  ASSERT_NE(nullptr, refRot);
  // The new point is free to translate while its rotation point stays fixed.
  EXPECT_EQ(1, ref->Liberte);
  EXPECT_EQ(0, refRot->Liberte);
  EXPECT_EQ(refRot, ref->lienPAssoc);
  // The new point sits on station 1 itself, not at the reference 0.3 m away.
  EXPECT_TRUE(Proches(x.P(0), ref->Pos, kTol));
  EXPECT_EQ(ref, x.pointMat<t_CST_PTD>(pointTube(3))->lienP);
}

TEST(MatCSTPoints, WithoutReferenceAFixedPairIsMade) {
  for (t_modelType type : {MT_SINVEL, MT_QEL}) {
    SCOPED_TRACE(int(type));
    // reference() is not called here, so the export finds no REF / HOUNDS point and has to make
    // its own fixed pair on station 1.
    ExportPoints x(type, 1, 0);
    ASSERT_TRUE(x.exporter());
    auto* ref = x.pointMat<t_CST_PTS>("TubeAnchorageRef");
    auto* refRot = x.pointMat<t_CST_PTS>("TubeAnchorageRefRot");
    ASSERT_NE(nullptr, ref);
    ASSERT_NE(nullptr, refRot);
    EXPECT_EQ(0, ref->Liberte);
    EXPECT_EQ(0, refRot->Liberte);
    EXPECT_EQ(refRot, ref->lienPAssoc);
    EXPECT_TRUE(Proches(x.P(0), ref->Pos, kTol));
    if (type == MT_QEL) {
      // Qel also states the fixed rotation as a blocking about the three local axes; for Sinvel
      // the fixed rotation point is enough and the blocking stays null.
      ASSERT_NE(nullptr, ref->blocageRotPoint_Qel);
      EXPECT_TRUE(ref->blocageRotPoint_Qel->BlocageAxeLocalX);
      EXPECT_TRUE(ref->blocageRotPoint_Qel->BlocageAxeLocalY);
      EXPECT_TRUE(ref->blocageRotPoint_Qel->BlocageAxeLocalZ);
    } else {
      EXPECT_EQ(nullptr, ref->blocageRotPoint_Qel);
    }
  }
}

// ---- Links

TEST(MatCSTLiens, RotationModeOneBlocksOnlyInQel) {
  for (t_modelType type : {MT_SINVEL, MT_NASTRAN, MT_QEL}) {
    SCOPED_TRACE(int(type));
    ExportPoints x(type, 1, 1);
    x.reference({0.3f, 0, 0});
    ASSERT_TRUE(x.exporter());
    const auto liens = x.objets<t_CST_LSQ>();
    if (type != MT_QEL) {
      EXPECT_TRUE(liens.empty());
      continue;
    }
    // In Qel a link exists even though mode 1 leaves the rotation free: type 0, no penalty and
    // axis -1. This agrees with the three false flags that QelBlockingFlagsByRotationMode expects
    // for the same mode.
    ASSERT_EQ(1u, liens.size());
    EXPECT_EQ(x.nom("BlocageRotationTube"), liens[0]->nomCST);
    EXPECT_EQ(0, liens[0]->typeBlocage);
    EXPECT_EQ(0.0f, liens[0]->Kpenalisation);
    EXPECT_EQ((t_vect3{1, 0, 0}), liens[0]->VecteurLiaison);
    EXPECT_EQ(-1, liens[0]->VecteurLiaisonAxis);
  }
}

TEST(MatCSTLiens, BlockingLinkByRotationMode) {
  // T is the direction of the first tube segment, C the chord from rear face to front face at
  // station 1, and CxT their cross product.
  enum Vecteur { T, CxT, C };
  struct Cas {
    int32_t mode, type;
    Vecteur vecteur;
    int32_t axe;
  };
  // Read with the Qel flags tested below, type 1 blocks rotation about the vector and type 2
  // blocks the two other axes. Mode 2 is type 1 on T, so x alone is blocked; mode 4 is type 2 on
  // C, so x and z are blocked and y stays free. The axis index is 0 for T, 1 for C and 2 for CxT.
  const Cas cas[] = {{2, 1, T, 0}, {3, 2, CxT, 2}, {4, 2, C, 1}, {5, 2, T, 0}, {6, 1, C, 1}, {7, 1, CxT, 2}};
  for (const Cas& c : cas) {
    // Zero selects the default penalty derived from the boat length, while a positive coefficient
    // is used as given.
    for (float coeff : {0.0f, 5000.0f}) {
      SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(coeff));
      ExportPoints x(MT_SINVEL, 1, c.mode);
      x.m->pMat().f_StructureAttachmentRotationStiffnessCoeff = coeff;
      x.reference({0.3f, 0, 0});
      ASSERT_TRUE(x.exporter());
      const auto liens = x.objets<t_CST_LSQ>();
      ASSERT_EQ(1u, liens.size());
      const t_CST_LSQ& l = *liens[0];
      EXPECT_EQ(x.Rrot, l.lienPR1);
      // The blocking acts between rotation points: that of the reference and that of the first
      // tube point.
      EXPECT_EQ(x.pointMat<t_CST_PTS>(pointTube(1))->lienPAssoc, l.lienPR2);
      EXPECT_EQ(c.type, l.typeBlocage);
      EXPECT_EQ(c.axe, l.VecteurLiaisonAxis);
      EXPECT_FLOAT_EQ(coeff > 0 ? coeff : 40 * 1e6f / 30, l.Kpenalisation);
      const t_vect3 t = moins(x.P(1), x.P(0));
      const t_vect3 corde = moins(x.m->f_FSI_poly3dFaceAvantPourQel->get_element(0),
                                  x.m->f_FSI_poly3dFaceArrierePourQel->get_element(0));
      // The order of the cross product matters, since vectoriel(t, corde) would give the opposite
      // direction and fail the comparison.
      const t_vect3 attendu = unitaire(c.vecteur == T ? t : c.vecteur == C ? corde : vectoriel(corde, t));
      EXPECT_TRUE(Proches(attendu, l.VecteurLiaison, kTol));
    }
  }
}

TEST(MatCSTLiens, TubeLinkStiffness) {
  struct Cas {
    float coeff;
    double ES;
    bool plafond;  // the model's cap
    double attendu;
  };
  // The first case uses the coefficient as the stiffness itself. The second, 0.0005, is too small
  // to be taken that way, and with ES = 3e7 the expected result is 6e7. With neither coefficient
  // nor ES, the model's maximum link stiffness is used.
  const Cas cas[] = {{2000, 3e7, false, 2000}, {0.0005f, 3e7, false, 6e7}, {0, 0, true, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.coeff);
    ExportPoints x(MT_SINVEL, 1, 2);
    x.m->pMat().f_StructureAttachmentTranslationStiffnessCoeff = c.coeff;
    // Both section records get the same ES, so the result does not depend on which of them, or
    // what mix of them, is read.
    for (int32_t i = 0; i < 2; ++i) {
      t_sectionProperties p = x.m->pMat().f_sectionsProperties.get_element(i);
      p.Sec_ES = c.ES;
      x.m->pMat().f_sectionsProperties.set_element(i, p);
    }
    x.reference({0.3f, 0, 0});
    ASSERT_TRUE(x.exporter());
    const auto liens = x.objets<t_CST_LSN>();
    ASSERT_EQ(1u, liens.size());
    EXPECT_EQ(x.nom("LiaisonTube"), liens[0]->nomCST);
    EXPECT_EQ(x.R, liens[0]->lienP1);
    EXPECT_EQ(x.nom("TubeAnchorage_(Point_1/5)"), dynamic_cast<t_CST_PT*>(liens[0]->lienP2)->GetNomCSTMerged());
    // The cap is asked from the model instead of being written as a number. The tolerance is
    // relative because the expected values run from 2000 to 6e7.
    const double attendu = c.plafond ? double(GetMaxLSNStiffnessSuiviModel(x.model)) : c.attendu;
    EXPECT_NEAR(attendu, liens[0]->raideurLiaison, attendu * 1e-6);
  }
}

TEST(MatCSTLiens, EFFreeAxesByRotationMode) {
  enum Axe { Aucun, Y, Z, Tangente };
  struct Cas {
    int32_t mode, degres;
    Axe axe, copie;
  };
  // A point frees one axis at most in modes 2 to 7, so modes with two free axes need a second
  // point, the copy. In mode 2 the copy frees Z and the station frees Y, which leaves the tangent
  // blocked. Mode 1 frees three degrees at once and needs no axis.
  const Cas cas[] = {{1, 3, Aucun, Aucun}, {2, 1, Y, Z},          {3, 1, Z, Aucun}, {4, 1, Y, Aucun},
                     {5, 1, Tangente, Aucun}, {6, 1, Tangente, Z}, {7, 1, Tangente, Y}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.mode);
    ExportPoints x(MT_EF, 1, c.mode);
    x.reference({0.3f, 0, 0});
    // Taken separately from the export, because the Y and Z axes of station 1 are read from the
    // working structure.
    const t_ExportCSTMat g = x.geometrie();
    ASSERT_TRUE(x.exporter());
    auto vecteur = [&](Axe a) {
      return a == Y ? g.Y.get_element(0) : a == Z ? g.Z.get_element(0) : unitaire(moins(g.P(1), g.P(0)));
    };
    // EF names keep their spaces, unlike "TubeAnchorage_(Point_1/5)" used for the other kinds.
    auto* Q = x.pointMat<t_CST_PTD>("TubeAnchorage (Point 1/5)");
    ASSERT_NE(nullptr, Q);
    // Rotation is described by the free axes, so the point must not be tied to a rotation point as
    // well.
    EXPECT_EQ(nullptr, Q->lienPr);
    EXPECT_EQ(c.degres, Q->nbDegresLiberteRotation);
    if (c.axe != Aucun) {
      EXPECT_TRUE(Proches(vecteur(c.axe), Q->freeAxe1, kTol));
      EXPECT_FLOAT_EQ(40 * 1e6f / 30, Q->penalizationBlocageRotation);
    }
    auto* copie = x.pointMat<t_CST_PTD>("TubeAnchorage (Point 1/5)_axis1");
    if (c.copie == Aucun) {
      EXPECT_EQ(nullptr, copie);
      EXPECT_EQ(x.R, Q->lienP);
    } else {
      ASSERT_NE(nullptr, copie);
      // With a copy the chain is R, copy, station, and each of the last two adds one free axis.
      // Without it the station hangs directly on R.
      EXPECT_EQ(copie, Q->lienP);
      EXPECT_EQ(x.R, copie->lienP);
      EXPECT_EQ(1, copie->nbDegresLiberteRotation);
      EXPECT_TRUE(Proches(vecteur(c.copie), copie->freeAxe1, kTol));
    }
    auto* T = x.pointMat<t_CST_PTD>(pointTube(1));
    ASSERT_NE(nullptr, T);
    EXPECT_TRUE(Proches(x.P(0), GetPositionAbsoluePtCST(T), kTol));
  }
}

TEST(MatCSTLiens, QelBlockingFlagsByRotationMode) {
  struct Cas {
    int32_t mode;
    bool x, y, z;
  };
  // A true flag blocks rotation about that local axis, x being the tube direction. Modes 2, 6 and
  // 7 block one axis, modes 3, 4 and 5 block two, and mode 1 blocks none.
  const Cas cas[] = {{0, true, true, true},  {1, false, false, false}, {2, true, false, false},
                     {3, true, true, false}, {4, true, false, true},   {5, false, true, true},
                     {6, false, true, false}, {7, false, false, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.mode);
    ExportPoints x(MT_QEL, 1, c.mode);
    x.reference({0.3f, 0, 0});
    ASSERT_TRUE(x.exporter());
    if (c.mode == 0) continue;  // mode 0 hangs the station on the reference, no blocking
    auto* A = x.point<t_CST_PTD>(x.nom("TubeAnchorage_(Point_1/5)"));
    ASSERT_NE(nullptr, A);
    EXPECT_EQ(QelPTDMode_RigidCrane, A->Qel_PTD_Mode);
    ASSERT_NE(nullptr, A->blocageRotPoint_Qel);
    EXPECT_EQ(c.x, A->blocageRotPoint_Qel->BlocageAxeLocalX);
    EXPECT_EQ(c.y, A->blocageRotPoint_Qel->BlocageAxeLocalY);
    EXPECT_EQ(c.z, A->blocageRotPoint_Qel->BlocageAxeLocalZ);
    // The local x axis follows the first tube segment, so the flags keep their meaning on a mast
    // that is not vertical.
    EXPECT_TRUE(Proches(unitaire(moins(x.P(1), x.P(0))), A->blocageRotPoint_Qel->AxeLocalX, kTol));
  }
}

// ---- Stiff sections

TEST(MatCSTPoints, StiffSectionsBecomeDependentPointsWithOneWarning) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    // Declared before the export so that it receives the warning, and made anew in each pass so
    // that texts from one option do not reach the other.
    testsupport::ScriptedDialogs dialogues;
    // A hundred sub-elements give 101 stations 0.1 m apart. Short elements with ES = 3e10 make the
    // compression stiffness very high, and the names below end in /101.
    ExportPoints x(MT_SINVEL, 1, 1, {}, 100);
    x.model.f_UtilisePTDPourSectionsMatTresRaides = option;
    for (int32_t i = 0; i < 2; ++i) {
      t_sectionProperties p = x.m->pMat().f_sectionsProperties.get_element(i);
      p.Sec_ES = 3e10;
      x.m->pMat().f_sectionsProperties.set_element(i, p);
    }
    x.reference({0.3f, 0, 0});
    ASSERT_TRUE(x.exporter());
    const std::string nom = ConstruireNomCST("M1", "TubePoint_50/101", MT_SINVEL);
    if (option) {
      auto* ptd = x.point<t_CST_PTD>(nom);
      ASSERT_NE(nullptr, ptd);
      // The stiff element is replaced by a dependency: point 50 hangs on its neighbour 49 and
      // still lands on P(49).
      EXPECT_EQ(x.point(ConstruireNomCST("M1", "TubePoint_49/101", MT_SINVEL)), ptd->lienP);
      EXPECT_TRUE(Proches(x.P(49), GetPositionAbsoluePtCST(ptd), kTol));
      // The whole list is compared, so the warning must appear exactly once although both section
      // records are stiff.
      EXPECT_EQ(std::vector<std::string>{"Warning (2014/05/22): One tube has a high compression stiffness. "
                                         "It requires the latest Sinvel/QFSI update!"},
                dialogues.texts());
    } else {
      EXPECT_NE(nullptr, x.point<t_CST_PTS>(nom));
      EXPECT_TRUE(dialogues.texts().empty());
    }
  }
}

// ---- Induced anchorages

TEST(MatCSTAncragesInduits, DependentPointsOnTheNearestTubePointAndSegmentLists) {
  // Both points lie 0.1 m off the axis, so neither falls on a station. Height 2.5 leads to station
  // 2 and height 7.5 to station 4.
  ExportPoints x(MT_SINVEL, 1, 1, {{"SPR", {0.1f, 0, 2.5f}}, {"BLSEG1", {0.1f, 0, 7.5f}}});
  x.reference({0.3f, 0, 0});
  ASSERT_TRUE(x.exporter());
  auto* spr = x.pointMat<t_CST_PTD>("SPR");
  ASSERT_NE(nullptr, spr);
  EXPECT_EQ(x.pointMat(pointTube(2)), spr->lienP);
  auto* blseg = x.pointMat<t_CST_PTD>("BLSEG1");
  ASSERT_NE(nullptr, blseg);
  EXPECT_EQ(x.pointMat(pointTube(4)), blseg->lienP);
  const auto segments = x.objets<t_CST_BLSEG>();
  // BLSEG1 also produces a segment list holding its point, while SPR produces none.
  ASSERT_EQ(1u, segments.size());
  EXPECT_EQ("M1_Anc_BLSEG1", segments[0]->nomCST);
  EXPECT_EQ(ElementRefs{blseg}, segments[0]->liste);
  EXPECT_EQ(nullptr, x.pointMat("qel_SPR"));
}

TEST(MatCSTAncragesInduits, QelNamesAndModes) {
  struct Cas {
    int32_t deformation;
    std::string nom;
    t_Qel_PTD_Mode mode;
  };
  // On a deformable mast the _BEAM ending changes the mode from RigidCrane to Beam. On a rigid
  // mast RigidBody wins whatever the name says.
  const Cas cas[] = {{1, "SPR", QelPTDMode_RigidCrane}, {1, "SPR_BEAM", QelPTDMode_Beam},
                     {0, "SPR_BEAM", QelPTDMode_RigidBody}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom + " " + std::to_string(c.deformation));
    ExportPoints x(MT_QEL, c.deformation, 1, {{c.nom, {0.1f, 0, 2.5f}}});
    x.reference({0.3f, 0, 0});
    ASSERT_TRUE(x.exporter());
    auto* ptd = x.pointMat<t_CST_PTD>(c.nom);
    ASSERT_NE(nullptr, ptd);
    EXPECT_EQ(c.mode, ptd->Qel_PTD_Mode);
    // The same point must answer to both Qel names, with and without the mast's own name in it.
    EXPECT_EQ(ptd, x.point("qel_" + x.nom(c.nom)));
    EXPECT_EQ(ptd, x.point("qel_" + c.nom));
  }
  // A point on a station: the tube point takes the names.
  ExportPoints x(MT_QEL, 1, 1, {{"MID", {0, 0, 5}}});
  x.reference({0.3f, 0, 0});
  ASSERT_TRUE(x.exporter());
  // MID lies on the axis at height 5, exactly on station 3, so no dependent point is made and the
  // tube point carries both Qel names.
  EXPECT_EQ(nullptr, x.pointMat<t_CST_PTD>("MID"));
  EXPECT_EQ(x.pointMat(pointTube(3)), x.point("qel_MID"));
  EXPECT_EQ(x.pointMat(pointTube(3)), x.point("qel_" + x.nom("MID")));
  // Station 1 receives an anchorage name too, even though no induced anchorage was placed there.
  EXPECT_EQ(x.pointMat(pointTube(1)), x.point("qel_Anc_0"));
}

TEST(MatCSTAncragesInduits, ASolvedModelLeadsToTheTubePointOfItsLink) {
  // By distance SPR at height 2.5 would go to station 2. The solved model built below links it to
  // station 4 instead, so the result shows which of the two rules wins.
  ExportPoints x(MT_SINVEL, 1, 1, {{"SPR", {0.1f, 0, 2.5f}}});
  x.reference({0.3f, 0, 0});
  t_CST_listeObject resolu;
  // This list stands outside any model, so it is made its own top list.
  resolu.topliste = &resolu;
  auto lie = std::make_unique<t_CST_PTS>();
  lie->SetNomCST(x.nom(pointTube(4)));
  t_element3D* pointLie = resolu.AjouterCST(std::move(lie));
  auto ptd = std::make_unique<t_CST_PTD>();
  ptd->SetNomCST(x.nom("SPR"));
  // Only the position link is set in the solved model. The rotation link checked at the end
  // therefore has to come from the target's associated point.
  ptd->lienP = pointLie;
  resolu.AjouterCST(std::move(ptd));
  ASSERT_TRUE(x.exporter(&resolu));
  auto* spr = x.pointMat<t_CST_PTD>("SPR");
  ASSERT_NE(nullptr, spr);
  auto* cible = x.pointMat<t_CST_PTS>(pointTube(4));
  // The name is what carries over: the link leads to station 4 of the model being exported, not to
  // pointLie in the solved one.
  EXPECT_EQ(cible, spr->lienP);
  EXPECT_EQ(cible->lienPAssoc, spr->lienPr);
}

TEST(MatCSTPoints, AMastInARotatingFrameHangsOnTheFrameMovingPoint) {
  ElementFactory factory;
  // Registration also installs the lookup through which the mast recognises its frame, so it must
  // come before the export.
  RegisterRigElementClasses(factory);
  SceneRig scene;
  auto blocRepere = std::make_unique<t_pRepere_Mat>();
  blocRepere->f_StructureRotationMode = 2;
  auto repere = std::make_unique<t_repere_mat>(std::move(blocRepere));
  repere->f_identificateur = "Frame1";
  t_repere_mat* r = scene.Ajouter(std::move(repere));
  auto bloc = BlocMatDroit({0, 10}, 4);
  // The reference names are empty and the frame is passed instead, so the attachment has to come
  // from the frame.
  t_Mat* m = scene.AjouterMat(std::move(bloc), "", "", {}, r);
  m->f_identificateur = "M1";

  t_SuiviModelFile model(MT_SINVEL, 1, false);
  auto pts = std::make_unique<t_CST_PTS>();
  // The frame's moving point is identified by this name, built from the identifier Frame1 in
  // capitals.
  pts->SetNomCST("FRAME1 - MOVEPT");
  t_CST_PTS* movePt = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(pts)));
  TStringList deja;
  ASSERT_TRUE(m->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(),
                                              false, nullptr, true, false, &deja, nullptr, nullptr, nullptr, false));
  t_CST_PTD* premier = nullptr;
  // Names are compared in their merged, upper-case form, and the search stops at the first match.
  for (int32_t i = 0; i < model.f_listeObjRoot->NbEnfants() && premier == nullptr; ++i)
    if (auto* p = dynamic_cast<t_CST_PTD*>(model.f_listeObjRoot->Enfant(i)))
      if (p->GetNomCSTMerged() == "M1 - TUBEPOINT_1/5") premier = p;
  ASSERT_NE(nullptr, premier);
  EXPECT_EQ(movePt, premier->lienP);
  // No rotation point on the frame's side: the mast makes one.
  ASSERT_NE(nullptr, premier->lienPr);
  EXPECT_EQ("M1 - TUBEANCHORAGEREFROT", premier->lienPr->GetNomCSTMerged());
  EXPECT_EQ(0, premier->lienPr->Liberte);
  // The lookup is shared by the whole program, so it is cleared to keep it from reaching later
  // tests.
  SetMastFrameLookup(nullptr);
}

// ---- Start-up

TEST(MatCSTDemarrage, RegisteringTheRigSetsTheMastFrameLookup) {
  // Another test may already have registered the rig, so the lookup is cleared first. The same
  // call can then be seen to fail before registration and succeed after it.
  SetMastFrameLookup(nullptr);
  auto bloc = std::make_unique<t_pRepere_Mat>();
  bloc->f_RefPt1 = "Mast";
  bloc->f_RefInternePt1 = "Hounds";
  bloc->f_StructureRotationMode = 3;
  t_repere_mat repere(std::move(bloc));
  repere.f_identificateur = "Frame1";
  EXPECT_FALSE(TrouverRepereMatCST(&repere).has_value());
  ElementFactory factory;
  RegisterRigElementClasses(factory);
  const std::optional<t_RepereMatCST> r = TrouverRepereMatCST(&repere);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ("Frame1", r->identificateur);
  EXPECT_EQ("Mast", r->f_RefPt1);
  EXPECT_EQ("Hounds", r->f_RefInternePt1);
  EXPECT_EQ(3, r->f_StructureRotationMode);
  t_CST_NUL ailleurs;
  // With the lookup installed, an object that is not a mast frame must still give an empty result.
  EXPECT_FALSE(TrouverRepereMatCST(&ailleurs).has_value());
}

}  // namespace mat_cst_points_test
