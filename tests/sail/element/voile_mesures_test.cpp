// Measurements of a sail: corner angles flat on the surface and between chords, the
// shortest geodesic from a point to a polyline, and the reference length.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_bords_communs.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "voile_mesures_fixture.h"

namespace voile_mesures_test {

using testsupport::Dist;
using voile_mesures_fixture::GeodesiqueInstallee;
using voile_mesures_fixture::GrilleAvecMarges;

// Divides the dot product by both lengths, so neither vector may be zero. The clamp keeps a
// rounded cosine such as 1.0000001 inside the domain of acos, which would otherwise return NaN.
double Angle(const t_vect3& a, const t_vect3& b) {
  const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::acos(std::clamp(d / (std::hypot(a[0], a[1], a[2]) * std::hypot(b[0], b[1], b[2])), -1.0, 1.0));
}
// The result points from b towards a, so a corner always goes second when the direction of an edge
// leaving it is wanted.
t_vect3 Moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Members are initialised in declaration order: s must come first because v refers to the sail it
// owns and T is copied from its skeleton.
struct VoileMesures {
  testsupport::VoileMouleTest s;
  t_VoileSk& v;
  t_triangle T;
  explicit VoileMesures(const testsupport::SailDesign& p_design = testsupport::FlatSailDesign())
      : s(p_design, {}, GrilleAvecMarges()), v(*s.voile), T(s.skeleton->GetTriangle()) {}
};

// Gives n + 1 evenly spaced points, both ends included. n must not be 0, since t would then be 0 /
// 0.
std::unique_ptr<t_polygone_3d> Segment(const t_vect3& a, const t_vect3& b, int32_t n = 10) {
  auto g = std::make_unique<t_polygone_3d>();
  for (int32_t k = 0; k <= n; ++k) {
    const float t = float(k) / float(n);
    g->ajouter({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
  }
  return g;
}

// ---- Chord angles

TEST(AnglesCorde, TheFiveChordAnglesFollowTheirEdgesAndDirections) {
  VoileMesures m;
  const t_triangle& T = m.T;
  struct Cas {
    float (t_VoileSk::*angle)();
    t_vect3 d1, d2;
  };
  // At the tack, the clew and the two head points both directions leave the same corner. The head
  // angle has no single corner: it compares the luff and the leech, each taken downwards from its
  // own head point.
  const Cas cas[] = {
      {&t_VoileSk::GetGeometryTackAngle, Moins(T.ecoute, T.amure), Moins(T.drisse, T.amure)},
      {&t_VoileSk::GetGeometryClewAngle, Moins(T.amure, T.ecoute), Moins(T.corne, T.ecoute)},
      {&t_VoileSk::GetGeometryHeadFwdAngle, Moins(T.amure, T.drisse), Moins(T.corne, T.drisse)},
      {&t_VoileSk::GetGeometryHeadAftAngle, Moins(T.drisse, T.corne), Moins(T.ecoute, T.corne)},
      {&t_VoileSk::GetGeometryHeadAngle, Moins(T.amure, T.drisse), Moins(T.ecoute, T.corne)},
  };
  for (const Cas& c : cas) {
    const float a = (m.v.*c.angle)();
    EXPECT_NEAR(a, Angle(c.d1, c.d2), 1e-5);
    EXPECT_GE(a, 0);
    EXPECT_LE(a, std::numbers::pi_v<float>);
  }
  // Unsigned: reversing both chords changes nothing, reversing one gives the supplement.
  t_polygone_3d p1, p2;
  // The chords point along +x and -y. Reversed they point along -x and +y, still a right angle,
  // which cannot tell one flag from two; the 45 degree chord set next can.
  p1.ajouter({0, 0, 0}), p1.ajouter({1, 0, 0});
  p2.ajouter({0, 0, 0}), p2.ajouter({0, -1, 0});
  EXPECT_NEAR(t_VoileSk::calculerAngleCorde(p1, p2, true, true), std::numbers::pi / 2, 1e-6);
  // The second chord now points along (1, 1): pi / 4 as it stands, and pi - pi / 4 = 3 pi / 4 once
  // only the first is reversed.
  p2.set_element(1, {1, 1, 0});
  EXPECT_NEAR(t_VoileSk::calculerAngleCorde(p1, p2, false, false), std::numbers::pi / 4, 1e-6);
  EXPECT_NEAR(t_VoileSk::calculerAngleCorde(p1, p2, true, false), 3 * std::numbers::pi / 4, 1e-6);
}

// ---- Flat angles

TEST(AnglesAPlat, OnTheFlatSailTheyAreThePlanarCornerAngles) {
  VoileMesures m;
  const t_triangle& T = m.T;
  // The surface is flat, so angles measured on it must agree with those between the straight
  // edges. The tolerance is wider than for the chord angles, which need no geodesic.
  EXPECT_NEAR(m.v.GetTackAngle(), Angle(Moins(T.ecoute, T.amure), Moins(T.drisse, T.amure)), 1e-3);
  EXPECT_NEAR(m.v.GetClewAngle(), Angle(Moins(T.amure, T.ecoute), Moins(T.corne, T.ecoute)), 1e-3);
  // A count of live temporary plans: it must be back to 0 once the angles are returned, or a
  // measurement has kept its plan.
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
}

// The geodesic from the first point misses its end; the one from the second is exact.
std::unique_ptr<t_polygone_3d> SeulementRetour(const t_vect3& a, const t_vect3& b) {
  // The lower point counts as the first. From (10, 0) to (0, 10) the line ends at (1, 10), a miss
  // of 1 over a way of 14.14, about 7 %; from (0, 10) it arrives exactly.
  if (a[1] < b[1]) return Segment(a, {b[0] + 1, b[1], b[2]});
  return Segment(a, b);
}
// Both miss their far end by 3 % of the way: "near" both ways, accepted neither.
std::unique_ptr<t_polygone_3d> ProchesDeuxSens(const t_vect3& a, const t_vect3& b) {
  // Between (10, 0) and (0, 10) the shift is 0.03 * 14.14 = 0.42, along x in both directions. One
  // line is then too short (13.85) and the other too long (14.45), and their mean is 14.145
  // against the exact 14.142.
  const float e = 0.03f * float(Dist(a, b));
  return Segment(a, {b[0] + e, b[1], b[2]});
}
std::unique_ptr<t_polygone_3d> Aucune(const t_vect3&, const t_vect3&) { return nullptr; }

TEST(AnglesAPlat, AnAcceptedReverseGeodesicOrTwoNearOnesAreUsedElseMinusOne) {
  // Two edges from the origin, 90 degrees apart.
  t_polygone_3d p1, p2;
  p1.ajouter({0, 0, 0}), p1.ajouter({10, 0, 0});
  p2.ajouter({0, 0, 0}), p2.ajouter({0, 10, 0});
  VoileMesures m;
  {
    // Each block holds its own installation, because the destructor sets the hook back to null and
    // the next block must start from there.
    GeodesiqueInstallee g(&SeulementRetour);
    EXPECT_NEAR(m.v.calculerAngleAPlat(p1, p2, true, true, nullptr, true, 0.03f, true), std::numbers::pi / 2, 1e-4);
  }
  {
    GeodesiqueInstallee g(&ProchesDeuxSens);
    // The tolerance is far wider than in the block above, since neither line reaches its end.
    const float a = m.v.calculerAngleAPlat(p1, p2, true, true, nullptr, true, 0.03f, true);
    EXPECT_NEAR(a, std::numbers::pi / 2, 0.02);
  }
  {
    GeodesiqueInstallee g(&Aucune);
    EXPECT_EQ(m.v.calculerAngleAPlat(p1, p2, true, true, nullptr, true, 0.03f, true), -1);
    // The public head angle goes through the same hook, so it reports the same -1 instead of some
    // angle.
    EXPECT_EQ(m.v.GetHeadAngle(), -1);
  }
  // Checked after the failures too: giving up with -1 must release the temporary plans just as a
  // success does.
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
}

TEST(AnglesAPlat, AReferencePolygonReplacesTheCorner) {
  // The unary plus turns the lambda, which captures nothing, into a plain function pointer. Its
  // lines have 15 points instead of the usual 11.
  GeodesiqueInstallee g(+[](const t_vect3& a, const t_vect3& b) { return Segment(a, b, 14); });
  // The geodesic runs parallel to the reference: every angle is 0.
  t_polygone_3d p1, p2, ref;
  p1.ajouter({0, 1, 0}), p1.ajouter({0, 0, 0});
  p2.ajouter({10, 1, 0}), p2.ajouter({10, 0, 0});
  // Seen from the origin, (-10, 1) and (10, 1) each stand atan(0.1) = 0.0997 above the horizontal,
  // which leaves pi - 0.1993 = 2.942 between them when the reference is reversed.
  ref.ajouter({0, 0, 0}), ref.ajouter({10, 0, 0});
  VoileMesures m;
  EXPECT_NEAR(m.v.calculerAngleAPlat(p1, p2, true, true, &ref, true, 0, false), 0, 1e-5);
  // Walked the other way the reference crosses below the geodesic: from (-10, 1) to (10, 1).
  EXPECT_NEAR(m.v.calculerAngleAPlat(p1, p2, true, true, &ref, false, 0, false),
              std::numbers::pi - 2 * std::atan(0.1), 1e-4);
}

// ---- Shortest geodesic to a polyline

TEST(GeodesiqueCourte, OnePointTargetsAndTargetsOffTheSurface) {
  VoileMesures m;
  t_plan_de_coupe coupe(&m.v, 0);
  t_arbre_zones* arbre = coupe.arbre_zones();
  const t_vect3 D{-1, 2, 0}, A{-3, 8, 0};
  t_polygone_3d cible;
  // Starts at a value no target here can give, so reading 0 further down proves that the call
  // wrote it.
  int32_t indice = 7;
  // The target has no point yet. An empty target and a null one both give a null result, so
  // callers must test the pointer before using it.
  EXPECT_EQ(m.v.calculShortestGeodesicDistance(arbre, D, &cible, false, indice), nullptr);
  EXPECT_EQ(m.v.calculShortestGeodesicDistance(arbre, D, nullptr, false, indice), nullptr);
  cible.ajouter(A);
  auto g = m.v.calculShortestGeodesicDistance(arbre, D, &cible, false, indice);
  ASSERT_NE(g, nullptr);
  // A target of one point has no segment, yet index 0 is reported for it.
  EXPECT_EQ(indice, 0);
  EXPECT_NEAR(g->longueur_dev(), Dist(D, A), 1e-3);
  // Far above the sail along its normal, or beside it.
  for (const t_vect3& loin : {t_vect3{-3, 8, 50}, t_vect3{20, 8, 0}}) {
    // Two points, one unit apart, make a real segment: the null result comes from where the target
    // lies and not from its size.
    t_polygone_3d horsSurface;
    horsSurface.ajouter(loin);
    horsSurface.ajouter({loin[0], loin[1] + 1, loin[2]});
    EXPECT_EQ(m.v.calculShortestGeodesicDistance(arbre, D, &horsSurface, false, indice), nullptr);
  }
}

TEST(GeodesiqueCourte, FromTheClewToTheLuffItIsThePerpendicularDistance) {
  VoileMesures m;
  t_plan_de_coupe coupe(&m.v, 0);
  const t_polygone_3d& guindant = m.s.skeleton->contour().Polygone_guindant();
  const t_triangle& T = m.T;
  int32_t indice = -1;
  const t_vect3 depart = T.ecoute;
  auto g = m.v.calculShortestGeodesicDistance(coupe.arbre_zones(), depart, &guindant, false, indice);
  ASSERT_NE(g, nullptr);
  const t_vect3 u = Moins(T.drisse, T.amure), w = Moins(depart, T.amure);
  // The cross product of the luff u and the tack-to-clew vector w is the area of their
  // parallelogram; divided by the length of u it leaves the height, the distance from the clew to
  // the luff line.
  const double perpendiculaire = std::fabs(u[0] * w[1] - u[1] * w[0]) / std::hypot(u[0], u[1]);
  EXPECT_NEAR(g->longueur_dev(), perpendiculaire, 1e-3);
  // Both bounds are asserted, not just expected, because the index and its successor are used to
  // read the luff just below.
  ASSERT_GE(indice, 0);
  ASSERT_LT(indice + 1, guindant.Count());
  // It lands on the luff segment reported.
  const t_vect3 a = guindant.get_element(indice), b = guindant.get_element(indice + 1), e = g->dernier();
  // The two parts add up to the whole segment only if the end point lies between a and b; anywhere
  // else the sum is larger.
  EXPECT_NEAR(Dist(a, e) + Dist(e, b), Dist(a, b), 1e-3);
}

// ---- LP can be measured, reference length

TEST(LongueurRefVoile, IsTheLargerDiagonalCachedUntilTheSurfacesAreRebuilt) {
  t_VoileSk v;
  v.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  const t_triangle T = v.skeleton()->GetTriangle();
  const double attendu = std::max(Dist(T.amure, T.corne), Dist(T.ecoute, T.drisse));
  EXPECT_NEAR(v.LongueurRefVoile(), attendu, 1e-5);
  // Overwrites the cached value with one that cannot be measured on this sail. Getting 99 back
  // shows that a second call does not recompute.
  v.f_LongueurRefVoile = 99;
  EXPECT_EQ(v.LongueurRefVoile(), 99);
  v.ReconstruireSurfaces();
  EXPECT_NEAR(v.LongueurRefVoile(), attendu, 1e-5);
}

TEST(LPMesurable, TheFlatSailsFootLiesAheadOfTheLuffPerpendicular) {
  VoileMesures m;
  // Called on the contour alone: the answer needs no sail object.
  EXPECT_TRUE(t_VoileSk::LPMesurable(m.s.skeleton->contour()));
}

}  // namespace voile_mesures_test
