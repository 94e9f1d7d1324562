// Branch outlines completed by their zone seam, with and without the overlap strip, and
// the outline point at a surface distance, on square zones of a sail without skeleton.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"

namespace panneaux_recouvrement_test {

using arbre_zones_fixture::Indices;
using arbre_zones_fixture::PlanCarre;
using arbre_zones_fixture::Poly;

// A seam with a fixed polyline.
class CoutureFixe : public t_couture {
public:
  CoutureFixe(std::initializer_list<t_vect3> p_points, float p_recou) {
    f_polygone3d = Poly(p_points);
    f_polygone3d_Ok = true;
    f_recouvrement = p_recou;
  }
};

// The left half of the square (0, 0)-(2, 2), from the top end of the zone seam x = 1.
std::unique_ptr<t_arbre_zones> BrancheGauche(t_plan_de_coupe* plan) {
  return std::make_unique<t_arbre_zones>(Poly({{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 2, 0}}),
                                         Indices({0, 1, 2, 3, 4}),
                                         Poly({{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 2, 0}}), plan, nullptr,
                                         nullptr);
}

TEST(DecouperContour, TheZoneSeamIsAppendedInTheDirectionThatFits) {
  for (bool montante : {true, false}) {
    SCOPED_TRACE(montante);
    PlanCarre p(0);
    auto branche = BrancheGauche(p.plan);
    CoutureFixe monte({{1, 0, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}, {1, 2, 0}}, 0);
    CoutureFixe descend({{1, 2, 0}, {1, 1.5f, 0}, {1, 0.5f, 0}, {1, 0, 0}}, 0);
    branche->DecouperContourParCouture(montante ? monte : descend, 0, *p.racine);
    const t_polygone_3d& c = *branche->f_contour_zone->f_polygone;
    const std::vector<t_vect3> attendu{{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}, {1, 2, 0}};
    EXPECT_EQ(c.Items(), attendu);
    EXPECT_EQ(branche->f_contour_zone->f_indices_coins->Items(), (std::vector<int32_t>{0, 1, 2, 3, 6}));
    EXPECT_EQ(branche->f_contour_zone->f_indices_coinsAvecRecou->dernier(), 6);
    // The projections follow the new outline.
    EXPECT_EQ(branche->contour()->Get_polygone_projete()->Count(), 7);
  }
}

TEST(DecouperContour, PositiveHalfOverlapMovesTheSeamStretchOutAndRebuildsTheCorners) {
  PlanCarre p(0);
  auto branche = BrancheGauche(p.plan);
  CoutureFixe s({{1, 0, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}, {1, 2, 0}}, 0.2f);
  branche->DecouperContourParCouture(s, 0.1f, *p.racine);
  t_contour_zone& C = *branche->f_contour_zone;
  const t_polygone_3d& c = *C.f_polygone;
  ASSERT_GE(c.Count(), 6);
  EXPECT_EQ(c.premier(), c.dernier());
  float xMax = 0;
  for (const t_vect3& q : c.Items()) {
    xMax = std::max(xMax, q[0]);
    EXPECT_LE(q[0], 1.1f + 1e-4f);
    EXPECT_GE(q[1], -1e-4f);
    EXPECT_LE(q[1], 2 + 1e-4f);
  }
  EXPECT_NEAR(xMax, 1.1f, 1e-4);
  // Corner indices and corner points keep one length, the closing index last.
  EXPECT_EQ(C.f_indices_coins->Count(), C.f_coins->Count());
  EXPECT_EQ(C.f_indices_coins->dernier(), c.Count() - 1);
  EXPECT_EQ(C.f_indices_coinsAvecRecou->dernier(), c.Count() - 1);
  for (int32_t k = 0; k < C.f_indices_coins->Count(); ++k)
    EXPECT_EQ(C.f_coins->get_element(k), c.get_element(C.f_indices_coins->get_valeur(k)));
  // The region grew by the strip: 2 x 0.1.
  t_polygone_2d plan(*branche->contour()->Get_polygone_projete());
  EXPECT_NEAR(plan.surface(), 2.2f, 1e-3);
}

TEST(PointADistance, FirstPointFarEnoughTheAngleTestAndTheWayBack) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // The square with the middle of each side, in the zone plane (origin at (1, 1)).
  t_polygone_2d poly;
  for (const t_vect2& q : std::initializer_list<t_vect2>{
           {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}})
    poly.Ajouter(q);
  const t_vect3 P{0, 0, 0};  // the 3D point of plane point (-1, -1)
  struct Cas {
    int32_t depart;
    bool avant;
    float distance;
    bool angle;
    t_vect2 attendu;
  } cas[] = {
      {0, true, 0.5f, false, {0, -1}},   // the first point at least 0.5 away
      {0, true, 0.5f, true, {1, -1}},    // the straight middle point does not turn
      {0, false, 1.5f, false, {-1, 1}},  // backward: the closing point is skipped
      {8, true, 1.5f, false, {1, -1}},   // the closing index starts like index 0
      {0, true, 10, false, {-1, -1}},    // nothing far enough: back at the start
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.depart * 100 + int(c.distance * 10));
    const t_vect2 r = z.PointADistanceSurSurface(poly, c.depart, c.avant, P, c.distance, c.angle);
    EXPECT_NEAR(r[0], c.attendu[0], 1e-5);
    EXPECT_NEAR(r[1], c.attendu[1], 1e-5);
  }
}

}  // namespace panneaux_recouvrement_test
