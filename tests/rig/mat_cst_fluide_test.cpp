// The fluid mesh of a mast (aerodynamic points, their spacing and types, the membrane,
// sail object and wing entry), the bend measurement points and the gooseneck half width.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace mat_cst_fluide_test {

using testrig::BlocMatDroit;
using testrig::Proches;
using testrig::SceneRig;

constexpr float kTol = 1e-4f;  // metres

// Linear interpolation from a to b: f = 0 gives a, f = 1 gives b. f is not clamped.
t_vect3 entre(const t_vect3& a, const t_vect3& b, float f) {
  return {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
}

// A deformable mast "M1" (sections at 0 and 10) in a Sinvel model, integrated in the flow.
struct ExportFluide {
  SceneRig scene;
  // The export context e keeps a raw pointer to this model's object list, and m points to the mast
  // returned by scene, so scene and model must outlive any use of e and m.
  t_SuiviModelFile model;
  t_Mat* m = nullptr;
  t_ExportCSTMat e;

  explicit ExportFluide(int32_t p_sousElements = 2, const std::string& p_ident = "M1",
                        const std::vector<std::pair<std::string, t_vect3>>& p_points = {})
      : model(MT_SINVEL, 1, false) {
    model.f_BoatLengthFeet = 40;
    auto bloc = BlocMatDroit({0, 10}, p_sousElements);
    // Gives the top section a first dimension of 0.08, so that the two ends of the mast can be
    // told apart. The gooseneck test relies on this when it expects 0.08 at the top and 0.1 at the
    // bottom.
    bloc->f_sectionsTube.set_element(1, {0.08f, 0.04f, 10});
    bloc->f_StructureDeformationMode = 1;
    bloc->f_StructureIntegrateMastInFlowCalculation = true;
    m = scene.AjouterMat(std::move(bloc), "", "", p_points);
    m->f_identificateur = p_ident;
  }
  t_pMat& bloc() { return m->pMat(); }

  // Runs the steps the fluid mesh and the bend points depend on: the target list, the stations and
  // their lines, then the tube points. The tube points must exist first because the later points
  // are linked to them through lienP and lienPr. Tests set their block and model options before
  // calling this.
  void preparer() {
    e.liste = model.f_listeObjRoot.get();
    PreparerExportCSTMat(*m, model, mat44_identite, e);
    AjouterAncrageTubeCST(e);
  }
  void fluide() {
    preparer();
    AjouterMaillageFluideTubeCST(e);
  }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }
  // Points per station, found by dividing the flat aerodynamic point list by the number of
  // stations. It is 0 when there is no station, which avoids a division by zero.
  int32_t r() const { return e.n() > 0 ? int32_t(e.pointsAero.size()) / e.n() : 0; }
  // The list is stored station by station, so point i of station s is at s * r() + i. With 5
  // points per station, point 1 of station 1 is entry 6.
  t_vect3 aero(int32_t s, int32_t i) const { return GetPositionAbsoluePtCST(e.pointsAero[size_t(s * r() + i)]); }
  t_CST_PTD* ptd(int32_t s, int32_t i) const { return dynamic_cast<t_CST_PTD*>(e.pointsAero[size_t(s * r() + i)]); }
  t_CST_PTD* point(const std::string& p_suffixe) const {
    // The name is built by the same function and for the same model type as in an export, so
    // callers pass only the suffix. The result can differ in case from the suffix:
    // "**curvePt_00012" becomes "M1 - **CURVEPT_00012".
    const std::string nom = ConstruireNomCST(m->GetIdentificateur(), p_suffixe, model.f_modelType);
    for (t_CST_PTD* p : objets<t_CST_PTD>())
      if (p->nomsCST.Count() > 0 && p->nomsCST[0] == nom) return p;
    return nullptr;
  }
};

// ---- Points of a station

TEST(MatCSTFluide, PointsPerStationAndTheirPlaceOnTheChord) {
  struct Cas {
    int32_t definition;
    bool fusion;
    float ratio;
    std::vector<float> fractions;  // of the full chord F → B
  };
  // Without merge, a definition of N gives N + 1 points, with half steps at both ends: for 4 the
  // steps are 1/6, 1/3, 1/3, 1/6. With merge it gives N points crowded towards the front, which
  // stop well before B: for 4 the steps are 0.05, 0.1, 0.2. The chord ratio scales every fraction,
  // so 0.8 moves the last point to 0.8 of the chord.
  const std::vector<Cas> cas = {
      {4, false, 1, {0, 1.0f / 6, 0.5f, 5.0f / 6, 1}},
      {-4, false, 1, {0, 1.0f / 6, 0.5f, 5.0f / 6, 1}},  // no merge: the straight chord
      {2, true, 1, {0, 0.125f}},
      {3, true, 1, {0, 0.1f, 0.25f}},
      {4, true, 1, {0, 0.05f, 0.15f, 0.35f}},
      {4, false, 0.8f, {0, 0.8f / 6, 0.4f, 0.8f * 5 / 6, 0.8f}},
      {2, false, 1, {0, 0.5f, 1}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.definition) + (c.fusion ? " merge" : "") + " ratio " + std::to_string(c.ratio));
    ExportFluide x;
    x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = c.definition;
    x.bloc().f_StructureMergeVOI = c.fusion;
    x.bloc().f_StructureFluidMeshChordRatio = c.ratio;
    x.fluide();
    ASSERT_EQ(3, x.e.n());
    ASSERT_EQ(int32_t(c.fractions.size()), x.r());
    for (int32_t s = 0; s < x.e.n(); ++s)
      for (int32_t i = 0; i < x.r(); ++i) {
        const t_vect3 F = x.e.faceAvant.get_element(s), B = x.e.faceArriere.get_element(s);
        EXPECT_TRUE(Proches(entre(F, B, c.fractions[size_t(i)]), x.aero(s, i), kTol)) << s << " " << i;
      }
  }
}

// The steps are 1/8, 1/4, 1/2, 1 and 1 times delta, which add up to the cumulative distances
// below. The last point is at 2.875 / 3.875, about 74% of the chord, one full delta short of the
// aft face.
TEST(MatCSTFluide, MergedRunsOfFivePointsStepByEighthsOfTheSpacing) {
  ExportFluide x;
  x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 6;
  x.bloc().f_StructureMergeVOI = true;
  x.fluide();
  ASSERT_EQ(6, x.r());
  const t_vect3 F = x.e.faceAvant.get_element(1), B = x.e.faceArriere.get_element(1);
  // h is half the chord, so 2 * h in the next line is the full distance from front to aft face.
  const float h = distance_3d(F, B) / 2;
  const float delta = 2 * h / (6 - 1 - 1.125f);
  const float cumuls[] = {0, delta / 8, delta * 3 / 8, delta * 7 / 8, delta * 15 / 8, delta * 23 / 8};
  for (int32_t i = 0; i < 6; ++i) EXPECT_NEAR(cumuls[i], distance_3d(F, x.aero(1, i)), kTol) << i;
}

// The sign selects the path and the absolute value the count: -6 still gives 6 points, but
// distances run along the half section's developed length instead of the straight chord.
TEST(MatCSTFluide, NegativeDefinitionWithMergeFollowsTheHalfOutline) {
  ExportFluide x;
  x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = -6;
  x.bloc().f_StructureMergeVOI = true;
  x.fluide();
  ASSERT_EQ(6, x.r());
  const t_polygone_3d& demi = *x.e.demiSections.get_element(0);
  const float L = demi.longueur_dev();
  const float delta = L / (6 - 1 - 1.125f);
  EXPECT_TRUE(Proches(x.e.faceAvant.get_element(0), x.aero(0, 0), kTol));
  // Point 4 has the same cumulative step as on the chord, 15/8 of delta. PointaRel takes a
  // fraction of the length, hence the division by L: 1.875 / 3.875, about 0.484.
  EXPECT_TRUE(Proches(demi.PointaRel(delta * 15 / 8 / L, L, false), x.aero(0, 4), kTol));
}

// In this mode the custom generatrix replaces the aft face as the end of the chord. Definition 2
// without merge gives 3 points, so index 2 is the last one and must lie on that generatrix.
TEST(MatCSTFluide, CustomGeneratrixEndsTheChordInTrackModeFour) {
  ExportFluide x;
  x.bloc().f_StructureTrackMode = 4;
  x.bloc().f_StructureTrackCustomGenID = 10;
  x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 2;
  x.fluide();
  ASSERT_EQ(3, x.r());
  EXPECT_TRUE(Proches(x.e.generatriceCustom.get_element(1), x.aero(1, 2), kTol));
}

// ---- Types and names

TEST(MatCSTFluide, PointTypesFollowTheOrientation) {
  // Each list holds three stations of five points, bottom station first. Corners have types -2 to
  // -5, edges 0 to 3, and interior points -1.
  struct Cas {
    const char* nom;
    t_mat44 placement;  // scene to model
    std::vector<int32_t> types;
  };
  // The mast runs up its element's y axis.
  const t_mat44 vertical = mat44_identite;
  const t_mat44 horizontal{0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  const t_mat44 inverse{0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  const t_mat44 nonReconnue{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};  // along the model's z
  // Turning the mast shifts the types cyclically. From vertical to horizontal each edge type goes
  // up by one modulo 4 (bottom 3 becomes 0) and each corner goes up by one, with -2 wrapping to
  // -5. Reversed shifts them the other way. An orientation that is not recognised gets the
  // vertical types.
  const std::vector<Cas> cas = {
      {"vertical", vertical, {-5, 3, 3, 3, -4, 2, -1, -1, -1, 0, -2, 1, 1, 1, -3}},
      {"not recognised", nonReconnue, {-5, 3, 3, 3, -4, 2, -1, -1, -1, 0, -2, 1, 1, 1, -3}},
      {"horizontal", horizontal, {-4, 0, 0, 0, -3, 3, -1, -1, -1, 1, -5, 2, 2, 2, -2}},
      {"reversed", inverse, {-2, 2, 2, 2, -5, 1, -1, -1, -1, 3, -3, 0, 0, 0, -4}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ExportFluide x;
    x.model.f_MatMiseEnPlaceCST = c.placement;
    x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 4;
    x.fluide();
    ASSERT_EQ(15u, x.e.pointsAero.size());
    for (size_t k = 0; k < 15; ++k) {
      const t_CST_PTD* p = dynamic_cast<const t_CST_PTD*>(x.e.pointsAero[k]);
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(c.types[k], p->typePointSP) << k;
      EXPECT_EQ(c.types[k], p->typePointSPAero) << k;
    }
  }
}

// Station and point numbers in the names start at 1, while the indices used here start at 0:
// ptd(1, 2) is AEROPT_2_3. The type is appended with its sign.
TEST(MatCSTFluide, PointsAreNamedByStationPointAndTypeAndHangOnTheNearestTubePoint) {
  ExportFluide x;
  x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 4;
  x.fluide();
  ASSERT_EQ(5, x.r());
  EXPECT_EQ("M1 - AEROPT_1_1_TYPE-5", x.ptd(0, 0)->nomsCST[0]);
  EXPECT_EQ("M1 - AEROPT_2_3_TYPE-1", x.ptd(1, 2)->nomsCST[0]);
  EXPECT_EQ("M1 - AEROPT_3_5_TYPE-3", x.ptd(2, 4)->nomsCST[0]);
  // Station 0's tube point hangs on the reference point, which the chain check keeps.
  for (int32_t s = 1; s < 3; ++s) {
    // Each station owns two consecutive tube points, so station s uses entries 2s and 2s + 1, the
    // first for lienP and the second for lienPr.
    EXPECT_EQ(x.e.pointsTube[size_t(2 * s)], x.ptd(s, 0)->lienP);
    EXPECT_EQ(x.e.pointsTube[size_t(2 * s + 1)], x.ptd(s, 0)->lienPr);
    EXPECT_EQ("M1", x.ptd(s, 0)->source);
  }
}

// ---- Membrane

TEST(MatCSTFluide, MembraneFabricTrianglesSailAndWingEntry) {
  ExportFluide x;
  x.bloc().f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 4;
  x.bloc().f_StructureFluidMeshYoungModulus = 3;
  x.bloc().f_StructureFluidMeshWidthFactor = 1.25f;
  x.model.f_FLowModelAccuracyMode = 0;
  x.model.f_NonLinearFabric = false;
  x.fluide();
  const auto tissus = x.objets<t_CST_TIS>();
  ASSERT_EQ(1u, tissus.size());
  const t_CST_TIS& t = *tissus[0];
  EXPECT_EQ("MastMembrane_M1", t.NomCST);
  EXPECT_EQ(0, t.MasseSurfaciqueKgM2);
  EXPECT_FALSE(t.NonLinearFabric);
  EXPECT_NEAR(300, t.MComp11, 1e-3);  // 3e6 Pa × 0.0001 m
  EXPECT_NEAR(300, t.MComp22, 1e-3);
  EXPECT_NEAR(0, t.MComp12, 1e-6);
  EXPECT_NEAR(150, t.MComp33, 1e-3);

  const auto triangles = x.objets<t_CST_T3L>();
  // Each cell between two neighbouring stations and two neighbouring points is split into two
  // triangles: 2 × 2 × 4 = 16 here.
  ASSERT_EQ(size_t(2 * (3 - 1) * (5 - 1)), triangles.size());
  const t_CST_T3L& t0 = *triangles[0];
  // The first cell has corners 0, 1, 6 and 5, since station 1 starts at entry 5. Both triangles
  // share the diagonal from 0 to 6 and run round the cell in the same direction.
  EXPECT_EQ(x.e.pointsAero[0], t0.lienP1);
  EXPECT_EQ(x.e.pointsAero[1], t0.lienP2);
  EXPECT_EQ(x.e.pointsAero[6], t0.lienP3);
  const t_CST_T3L& t1 = *triangles[1];
  EXPECT_EQ(x.e.pointsAero[0], t1.lienP1);
  EXPECT_EQ(x.e.pointsAero[6], t1.lienP2);
  EXPECT_EQ(x.e.pointsAero[5], t1.lienP3);
  // Each length belongs to the side opposite the vertex of the same number: L1 joins P2 and P3, L2
  // joins P3 and P1, L3 joins P1 and P2.
  EXPECT_NEAR(distance_3d(x.aero(0, 1), x.aero(1, 1)), t0.L1, kTol);
  EXPECT_NEAR(distance_3d(x.aero(1, 1), x.aero(0, 0)), t0.L2, kTol);
  EXPECT_NEAR(distance_3d(x.aero(0, 0), x.aero(0, 1)), t0.L3, kTol);
  EXPECT_EQ(tissus[0], t0.Tissu);
  EXPECT_EQ(-1, t0.indiceRenfortParent);
  EXPECT_EQ("M1", t0.source);

  const auto voiles = x.objets<t_CST_VOI>();
  ASSERT_EQ(1u, voiles.size());
  const t_CST_VOI& v = *voiles[0];
  EXPECT_EQ("M1", v.nomCST);
  EXPECT_EQ(x.m, v.dataElemSource);
  EXPECT_EQ(15, v.Nx);  // 12 × 1.25
  EXPECT_EQ(22, v.Ny);  // 18 × 1.25 = 22.5, half to even
  // The sail refers to the very same points in the same station order, so its grid matches the
  // triangles.
  EXPECT_EQ(x.e.pointsAero, v.listePTSPTD);
  EXPECT_EQ(std::vector<std::string>{"M1"}, v.listeNomPanneaux.Lines());
  ASSERT_EQ(1, x.model.f_WingsInfos.Count());
  EXPECT_EQ("M1", x.model.f_WingsInfos.get_element(0)->f_nomSuivi);
  EXPECT_EQ(0, x.model.f_WingsInfos.get_element(0)->f_WingElementIsolated);
}

// With merge the points are still created, but no fabric, triangle, sail or wing entry is.
TEST(MatCSTFluide, MergedMastGetsPointsOnly) {
  ExportFluide x;
  x.bloc().f_StructureMergeVOI = true;
  x.fluide();
  EXPECT_FALSE(x.e.pointsAero.empty());
  EXPECT_TRUE(x.objets<t_CST_TIS>().empty());
  EXPECT_TRUE(x.objets<t_CST_T3L>().empty());
  EXPECT_TRUE(x.objets<t_CST_VOI>().empty());
  EXPECT_EQ(0, x.model.f_WingsInfos.Count());
}

TEST(MatCSTFluide, MastOutsideTheFlowAddsNothing) {
  ExportFluide x;
  x.bloc().f_StructureIntegrateMastInFlowCalculation = false;
  x.preparer();
  // Counted after the preparation, which adds objects of its own, so that the comparison covers
  // the fluid mesh step alone.
  const int32_t avant = x.model.f_listeObjRoot->NbEnfants();
  AjouterMaillageFluideTubeCST(x.e);
  EXPECT_EQ(avant, x.model.f_listeObjRoot->NbEnfants());
  EXPECT_TRUE(x.e.pointsAero.empty());
  EXPECT_EQ(0, x.model.f_WingsInfos.Count());
}

// ---- Bend measurement points

TEST(MatCSTFluide, BendReferencePointsAndCurvePoints) {
  // Twelve sub-elements give 13 stations, enough to check the zero padding of a two-digit number.
  ExportFluide x(12);
  x.bloc().f_StructureBendMeasurementCurve = 1;
  x.preparer();
  AjouterPointsMesureCintreCST(x.e);
  ASSERT_EQ(13, x.e.n());
  // Mode 1: the front face, the side from the aft face inverted.
  const t_vect3 O = x.e.faceAvant.get_element(0);
  t_vect3 e = x.e.faceAvant.get_element(1);
  e = {e[0] - O[0], e[1] - O[1], e[2] - O[2]};
  normer_3d(e);
  const t_vect3 A = x.e.faceArriere.get_element(0);
  const t_vect3 cote{O[0] - A[0], O[1] - A[1], O[2] - A[2]};
  t_vect3 c1, n;
  // For a unit e, the double product (e × side) × e leaves the part of the side vector
  // perpendicular to e. The reference frame therefore stays square even when the side is not at
  // right angles to the mast line.
  produit_vectoriel_3d(e, cote, c1);
  produit_vectoriel_3d(c1, e, n);
  normer_3d(n);
  // The three reference points are the origin, one metre along the mast line and one metre to the
  // side.
  const t_vect3 attendus[] = {O, {O[0] + e[0], O[1] + e[1], O[2] + e[2]}, {O[0] + n[0], O[1] + n[1], O[2] + n[2]}};
  for (int32_t k = 0; k < 3; ++k) {
    t_CST_PTD* p = x.point("**refPt_" + std::to_string(k + 1));
    ASSERT_NE(nullptr, p) << k;
    EXPECT_TRUE(Proches(attendus[k], GetPositionAbsoluePtCST(p), kTol)) << k;
    EXPECT_EQ(99, p->typePointSP);
    EXPECT_EQ(99, p->typePointSPAero);
  }
  // The side points away from the aft face: n leans towards the front.
  EXPECT_GT(n[0] * cote[0] + n[1] * cote[1] + n[2] * cote[2], 0);
  t_CST_PTD* douze = x.point("**curvePt_00012");
  ASSERT_NE(nullptr, douze);
  EXPECT_EQ("M1 - **CURVEPT_00012", douze->nomsCST[0]);
  EXPECT_TRUE(Proches(x.e.faceAvant.get_element(11), GetPositionAbsoluePtCST(douze), kTol));
  // Curve point 12 is station index 11, whose first tube point is entry 2 × 11 = 22.
  EXPECT_EQ(x.e.pointsTube[22], douze->lienP);
  EXPECT_EQ(99, douze->typePointSP);
  // Only measurement points carry "**" in their name, so this count catches surplus ones: 13 curve
  // points plus 3 reference points.
  int32_t mesures = 0;
  for (const t_CST_PTD* p : x.objets<t_CST_PTD>())
    mesures += p->nomsCST.Count() > 0 && p->nomsCST[0].find("**") != std::string::npos ? 1 : 0;
  EXPECT_EQ(13 + 3, mesures);
  EXPECT_NE(nullptr, x.point("**curvePt_00013"));
  EXPECT_EQ(nullptr, x.point("**curvePt_00014"));
}

TEST(MatCSTFluide, BendMeasuredLineByMode) {
  struct Cas {
    int32_t mode;
    int32_t ligne;  // 1 front, 2 aft, 3 neutral fibre, 5 reference line
  };
  // Mode 7 has no line of its own and ends up on the aft face, like mode 2.
  for (const Cas& c : {Cas{2, 2}, Cas{3, 3}, Cas{5, 5}, Cas{7, 2}}) {
    SCOPED_TRACE(c.mode);
    ExportFluide x(4);
    x.bloc().f_StructureBendMeasurementCurve = c.mode;
    x.preparer();
    AjouterPointsMesureCintreCST(x.e);
    const t_polygone_3d& M = c.ligne == 2 ? x.e.faceArriere : c.ligne == 3 ? x.e.fibreNeutre : x.e.ligneReference;
    for (int32_t j = 0; j < M.Count(); ++j) {
      // The fixed four zeros work because 4 sub-elements give 5 points, so the number keeps a
      // single digit.
      t_CST_PTD* p = x.point("**curvePt_0000" + std::to_string(j + 1));
      ASSERT_NE(nullptr, p) << j;
      EXPECT_TRUE(Proches(M.get_element(j), GetPositionAbsoluePtCST(p), kTol)) << j;
    }
  }
}

TEST(MatCSTFluide, BendModeZeroAddsNone) {
  ExportFluide x;
  x.preparer();
  const int32_t avant = x.model.f_listeObjRoot->NbEnfants();
  AjouterPointsMesureCintreCST(x.e);
  EXPECT_EQ(avant, x.model.f_listeObjRoot->NbEnfants());
}

// ---- Gooseneck

TEST(MatCSTFluide, GooseneckHalfWidthForTheMastNamedMast) {
  struct Cas {
    std::string ident;
    std::vector<std::pair<std::string, t_vect3>> points;
    float attendu;
  };
  // The mast and gooseneck names are matched without regard to case, but in full: "mast2" does not
  // count. The height picks the section: 9 is 1 from the top section and 9 from the bottom one, so
  // it gives 0.08, while 1 gives 0.1.
  const std::vector<Cas> cas = {
      {"Mast", {{"GooseNeck", {0, 0, 9}}}, 0.08f},  // nearest section: the top one
      {"MAST", {{"gooseneck", {0, 0, 1}}}, 0.1f},
      {"mast", {{"boom", {0, 0, 9}}}, 0.1f},         // no such point: the first section
      {"mast2", {{"gooseneck", {0, 0, 9}}}, -7.0f},  // not the mast
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ident);
    ExportFluide x(2, c.ident, c.points);
    // A negative width cannot come from a section, so finding -7 afterwards proves that the field
    // was not written.
    x.model.f_Qel_HalfWidthMast = -7;
    x.preparer();
    // The half width is set by the same call as the bend points, although this test selects no
    // measurement curve.
    AjouterPointsMesureCintreCST(x.e);
    EXPECT_FLOAT_EQ(c.attendu, x.model.f_Qel_HalfWidthMast);
  }
}

}  // namespace mat_cst_fluide_test
