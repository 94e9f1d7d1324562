// Helpers of the rig elements' structural exports: the mast frame that holds an element,
// the mass and centre of a polyline, the interpolation of a 2D point by a parameter.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/ke_polygones_3d.h"
#include "rig/outils_cst_rig.h"
#include "rig/repere_mat.h"
#include "scene/elt3d_complexe.h"
#include "structural_model/section_properties.h"

namespace outils_cst_rig_test {

// ---- TrouverRepereMat

// root ─┬─ TOP (a plain element)
//       └─ FRAME (mast frame) ─ G1 (frame group) ─ G2 (group) ─ DEEP
//       └─ OTHER (frame group) ─ LEAF
class SceneRepere : public ::testing::Test {
protected:
  // Builds the tree drawn above. The groups are filled from the root down, and each stored pointer
  // refers to an element that its group now holds.
  SceneRepere() {
    top = ajouter(racine, std::make_unique<t_element3D>());
    repere = ajouter(racine, std::make_unique<t_repere_mat>());
    auto* g1 = ajouter(*repere, std::make_unique<t_repere_cplx>());
    auto* g2 = ajouter(*g1, std::make_unique<t_elt3d_complexe>());
    deep = ajouter(*g2, std::make_unique<t_element3D>());
    auto* autre = ajouter(racine, std::make_unique<t_repere_cplx>());
    leaf = ajouter(*autre, std::make_unique<t_element3D>());
    // The root serves as the scene, and it is assigned last, once the tree is complete. The
    // searches below start from elements of this tree.
    racine.reassigne_scene(&racine);
  }

  template <class T>
  T* ajouter(t_elt3d_complexe& p_groupe, std::unique_ptr<T> p_e) {
    // The raw pointer is taken before the move, because p_e is null afterwards.
    T* e = p_e.get();
    p_groupe.ajouter_element(std::move(p_e));
    return e;
  }

  t_elt3d_complexe racine;
  t_element3D* top = nullptr;
  t_repere_mat* repere = nullptr;
  t_element3D* deep = nullptr;
  t_element3D* leaf = nullptr;
};

TEST_F(SceneRepere, ElementOutsideAnyFrameHasNone) {
  EXPECT_EQ(TrouverRepereMat(top), nullptr);
  // LEAF does sit in a frame group, but a plain t_repere_cplx and not a t_repere_mat, so the kind
  // of frame decides.
  EXPECT_EQ(TrouverRepereMat(leaf), nullptr);
  EXPECT_EQ(TrouverRepereMat(&racine), nullptr);
  EXPECT_EQ(TrouverRepereMat(nullptr), nullptr);
}

TEST_F(SceneRepere, ElementDeepInsideAFrameGivesThatFrame) {
  EXPECT_EQ(TrouverRepereMat(deep), repere);
  // The search begins with the element itself, so a mast frame is its own answer.
  EXPECT_EQ(TrouverRepereMat(repere), repere);
}

TEST(TrouverRepereMatSansScene, ElementWithoutSceneHasNone) {
  t_element3D seul;
  EXPECT_EQ(TrouverRepereMat(&seul), nullptr);
  // A scene that is not a group does not hold anything.
  t_element3D autre;
  seul.reassigne_scene(&autre);
  EXPECT_EQ(TrouverRepereMat(&seul), nullptr);
}

// ---- MasseEtCentrePolyligne

t_polygone_3d polyligne(std::initializer_list<t_vect3> p_points) {
  t_polygone_3d p;
  for (const t_vect3& v : p_points) p.ajouter(v);
  return p;
}

// One entry per mass, in the order of the points. Only the linear mass Sec_ML is set, as it is the
// value these tests vary.
t_listeSectionProperties proprietes(std::initializer_list<float> p_masses) {
  t_listeSectionProperties l;
  for (float m : p_masses) {
    t_sectionProperties r;
    r.Sec_ML = m;
    l.ajouter(r);
  }
  return l;
}

// Tolerance of the single-precision sums.
constexpr float kTolMasse = 1e-5f;

// The mass runs from 2 to 4 over a length of 1, so the total is the mean, 3. Ten midpoints x =
// 0.05 to 0.95 weighted by 2 + 2x give 16.65 / 30 = 0.555, against 0.5556 for the exact integral.
// The tolerance of 1e-5 tells the two apart.
TEST(MasseEtCentrePolyligne, LinearMassVaryingAlongASegmentUsesTheTenPartSum) {
  const t_polygone_3d p = polyligne({{1, 2, 3}, {1, 2, 4}});
  const t_listeSectionProperties l = proprietes({2, 4});
  float masse = -1;
  t_vect3 centre{};
  // The constant mass 99 must have no effect, since a list is given.
  MasseEtCentrePolyligne(p, &l, 99, masse, centre);
  EXPECT_NEAR(masse, 3.0f, kTolMasse);
  // 0.555, not the exact 5/9 of a continuous mass.
  EXPECT_NEAR(centre[0], 1, kTolMasse);
  EXPECT_NEAR(centre[1], 2, kTolMasse);
  EXPECT_NEAR(centre[2], 3.555f, kTolMasse);
}

TEST(MasseEtCentrePolyligne, SegmentsWeightedByMass) {
  // Two segments of length 2 and 1 at 1 kg/m: centres (1, 0, 0) and (2, 0.5, 0).
  const t_polygone_3d p = polyligne({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  float masse = 0;
  t_vect3 centre{};
  MasseEtCentrePolyligne(p, nullptr, 1, masse, centre);
  EXPECT_NEAR(masse, 3, kTolMasse);
  // Each segment's centre is weighted by its mass, here 2 and 1: x = (2 * 1 + 1 * 2) / 3 = 1.333
  // and y = 0.5 / 3 = 0.167.
  EXPECT_NEAR(centre[0], (2 * 1 + 1 * 2) / 3.0f, kTolMasse);
  EXPECT_NEAR(centre[1], (1 * 0.5f) / 3.0f, kTolMasse);
  EXPECT_NEAR(centre[2], 0, kTolMasse);
}

// With a total mass of zero the weighted mean would be 0 / 0, so a point of the line stands in for
// it. The mass starts at -1 to prove that the call writes it.
TEST(MasseEtCentrePolyligne, NoMassGivesTheFirstPointAndEmptyGivesTheOrigin) {
  const t_polygone_3d p = polyligne({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  const t_listeSectionProperties zeros = proprietes({0, 0, 0});
  float masse = -1;
  t_vect3 centre{};
  MasseEtCentrePolyligne(p, &zeros, 5, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{1, 2, 3}));

  // The centre still holds (1, 2, 3) from the call before, so reading the origin shows that an
  // empty line resets it.
  MasseEtCentrePolyligne(t_polygone_3d(), &zeros, 5, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{0, 0, 0}));

  // A single point makes no segment, so the mass is zero even with a constant mass of 5.
  MasseEtCentrePolyligne(polyligne({{4, 4, 4}}), nullptr, 5, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{4, 4, 4}));
}

TEST(MasseEtCentrePolyligne, WithoutAListTheConstantMassIsUsed) {
  const t_polygone_3d p = polyligne({{0, 0, 0}, {0, 0, 2}});
  float masse = 0;
  t_vect3 centre{};
  MasseEtCentrePolyligne(p, nullptr, 1.5f, masse, centre);
  EXPECT_NEAR(masse, 3, kTolMasse);
  EXPECT_NEAR(centre[2], 1, kTolMasse);
}

// ---- InterpolerPoint2DParametre

TEST(InterpolerPoint2DParametre, LinearInTheParameter) {
  struct Cas {
    float t;
    t_vect2 attendu;
  };
  // The first point belongs to t = 1 and the second to t = 2. Values outside that range
  // extrapolate and are not clamped: t = 3 gives 2 * (2, 4) = (4, 8), and t = 0 gives (-2, -4).
  for (const Cas& c : {Cas{1.5f, {1, 2}}, Cas{1, {0, 0}}, Cas{2, {2, 4}}, Cas{3, {4, 8}}, Cas{0, {-2, -4}}}) {
    t_vect2 out{};
    InterpolerPoint2DParametre({0, 0}, {2, 4}, out, c.t, 1, 2);
    EXPECT_FLOAT_EQ(out[0], c.attendu[0]) << c.t;
    EXPECT_FLOAT_EQ(out[1], c.attendu[1]) << c.t;
  }
}

}  // namespace outils_cst_rig_test
