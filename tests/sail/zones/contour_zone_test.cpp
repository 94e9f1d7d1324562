// Zone outline: reference plane and projections, mean normal, frames, barycentre, edge
// extensions, developed positions, copies and setters.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace contour_zone_test {

// Builds small outlines from literal points and checks the geometry a t_contour_zone derives from
// them, by reading its getters and cache flags. Poly and Indices give each contour its own lists,
// while Voile supplies a skeleton when the sail triangle must orient a normal. The derived values
// are cached inside the contour, so a test that changes an input calls invaliderContourZone before
// reading the result again. The mould surface comes from a provider installed globally, so the
// test that replaces it keeps the old one and puts it back.
constexpr float kTol = 1e-6f;
constexpr double kPi = 3.14159265358979323846;

// Ownership goes to the caller, and nothing closes the outline: a closed one must repeat its first
// point in the list.
std::unique_ptr<t_polygone_3d> Poly(std::initializer_list<t_vect3> points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& v : points) p->ajouter(v);
  return p;
}

std::unique_ptr<t_liste_indice> Indices(std::initializer_list<int32_t> valeurs) {
  auto l = std::make_unique<t_liste_indice>();
  for (int32_t v : valeurs) l->ajouter(v);
  return l;
}

// The outline of the unit square in z = 0, counter-clockwise, every point a corner.
std::unique_ptr<t_contour_zone> CarreUnite(t_skeleton* skeleton = nullptr) {
  // pts is an initializer_list, so it can be read twice to build two independent polygons, one for
  // the corners and one for the outline. Index 4 is the closing point, a repeat of index 0.
  auto pts = {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{1, 1, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0, 0}};
  return std::make_unique<t_contour_zone>(Poly(pts), Poly(pts), Indices({0, 1, 2, 3, 4}), nullptr, nullptr,
                                          skeleton);
}

// The tolerance applies to each coordinate separately, and a tolerance of 0 demands exact
// equality.
void ExpectVect(const t_vect3& attendu, const t_vect3& v, float tol) {
  EXPECT_NEAR(attendu[0], v[0], tol);
  EXPECT_NEAR(attendu[1], v[1], tol);
  EXPECT_NEAR(attendu[2], v[2], tol);
}

t_vect3 Cross(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  produit_vectoriel_3d(a, b, r);
  return r;
}

// A sail element owning a skeleton read from the flat test sail.
struct Voile {
  t_VoileSk voile;
  t_skeleton* skeleton = nullptr;
  explicit Voile(int32_t methode = 1) {
    testsupport::SailDesign design = testsupport::FlatSailDesign();
    // The method has to be in the design before loading, since the outline later takes its normal
    // method from the skeleton.
    design.methodNormale = methode;
    voile.Setskeleton(testsupport::LoadSkeleton(design));
    // Borrowed pointer: the skeleton stays with voile and is valid only as long as this object
    // lives.
    skeleton = voile.skeleton();
    // The back pointer holds the address of a member, so a Voile must stay where it was built; a
    // copied or moved one would still point at the old object.
    skeleton->f_parent = &voile;
  }
};

TEST(ContourZonePlane, ProjectionsGoBackAndFindTheFootOfThePerpendicular) {
  // A square tilted about X by 30 degrees, lifted and shifted.
  const float c = float(std::cos(kPi / 6)), s = float(std::sin(kPi / 6));
  // P maps plane coordinates to space. P(0, 0) is (2, 1, 3), x stays along the X axis, and y
  // climbs along (0, c, s), so the unit normal is (0, -s, c), about (0, -0.5, 0.866).
  auto P = [&](float x, float y) { return t_vect3{x + 2, y * c + 1, y * s + 3}; };
  auto pts = {P(0, 0), P(2, 0), P(2, 1), P(0, 1), P(0, 0)};
  t_contour_zone contour(Poly(pts), Poly(pts), Indices({0, 1, 2, 3, 4}), nullptr, nullptr, nullptr);

  const t_vect3 U = contour.PlanRef_U(), V = contour.PlanRef_V(), N = contour.PlanRef_Normale();
  ExpectVect({0, -s, c}, N, 1e-5f);
  ExpectVect(N, Cross(U, V), 1e-5f);  // right-handed
  EXPECT_NEAR(produit_scalaire_3d(U, V), 0, 1e-6);
  EXPECT_NEAR(norme_3d(U), 1, 1e-6);
  // Index 123 lies far outside a five-point outline; the answer is still exactly the plane normal,
  // so here the index selects nothing.
  ExpectVect(N, contour.Get_Normale_z(123), 0);
  ExpectVect(V, contour.Get_Vect_Haut(), 0);

  // P(-3, 2) lies outside the square, which shows that the round trip holds over the whole plane
  // and not just within the outline.
  for (const t_vect3& q : {P(0.3f, 0.7f), P(1.9f, 0.1f), P(-3, 2)}) {
    ExpectVect(q, contour.Coord3D_PointProjete(contour.Projeter_Point3d_Sur_PlanRef(q)), kTol * 10);
  }
  const t_vect3 pied = P(0.5f, 0.25f);
  // Moving 0.4 along the normal must vanish in the projection, so the way back lands on pied and
  // not on hors.
  const t_vect3 hors{pied[0] + 0.4f * N[0], pied[1] + 0.4f * N[1], pied[2] + 0.4f * N[2]};
  ExpectVect(pied, contour.Coord3D_PointProjete(contour.Projeter_Point3d_Sur_PlanRef(hors)), 1e-5f);

  // The corner barycentre is the origin of the plane coordinates.
  const t_vect2 o = contour.Projeter_Point3d_Sur_PlanRef(P(1, 0.5f));
  // For this 2 by 1 rectangle the edge midpoints weighted by length give x = (2*1 + 1*2 + 2*1 +
  // 1*0) / 6 = 1 and y = (0 + 0.5 + 2 + 0.5) / 6 = 0.5, hence P(1, 0.5).
  EXPECT_NEAR(o[0], 0, 1e-5);
  EXPECT_NEAR(o[1], 0, 1e-5);
  auto poly2d = contour.Projeter_Poly3d_Sur_PlanRef(*contour.polygone());
  ASSERT_EQ(poly2d->Count(), 5);
  // The first side is 2 long in space and keeps that length in plane coordinates, as U and V are
  // perpendicular unit vectors.
  EXPECT_NEAR(distance_2d(poly2d->get_element(0), poly2d->get_element(1)), 2, 1e-5);
}

// ---- Mean normal

struct CasNormale {
  const char* nom;
  // Corners and outline are given separately so that a case can put them in different planes; the
  // resulting normal then tells which set was used.
  std::vector<t_vect3> coins, polygone;
  bool plat;
  t_vect3 attendue;
};

std::unique_ptr<t_polygone_3d> DeVecteur(const std::vector<t_vect3>& v) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& x : v) p->ajouter(x);
  return p;
}

TEST(ContourZoneNormal, ChoosesItsPointSetAndOrientation) {
  const float c = float(std::cos(0.5)), s = float(std::sin(0.5));
  // Points of the plane through X tilted by 0.5 rad: its normal is (0, -s, c).
  auto T = [&](float x, float y) { return t_vect3{x, y * c, y * s}; };
  const std::vector<t_vect3> horsPlan = {T(0, 0), T(3, 0), T(3, 2), T(0, 2), T(0, 0)};
  // One fiftieth of the 10-long edges is 0.2. Edges of 0.1 and 0.15 fall below it, leaving two
  // usable edges and sending the choice to the outline, whereas 0.25 passes and makes a third, so
  // the corners are used. Three corners have only two edges to begin with.
  const std::vector<CasNormale> cas = {
      {"flat outline turning clockwise",
       {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},
       {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},
       true,
       {0, 0, 1}},
      {"four collinear corners", {T(0, 0), T(1, 0), T(2, 0), T(3, 0)}, horsPlan, false, {0, -s, c}},
      {"five collinear corners", {T(0, 0), T(1, 0), T(2, 0), T(3, 0), T(0, 0)}, horsPlan, false, {0, -s, c}},
      // Corners in z = 0, outline in the tilted plane: which one is used shows.
      {"two short edges leave two usable ones",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10.1f, 10, 0}, {10.1f, 10.15f, 0}},
       horsPlan,
       false,
       {0, -s, c}},
      {"edges just above 1/50 count",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10.25f, 10, 0}},
       horsPlan,
       false,
       {0, 0, 1}},
      {"three corners use the outline", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, horsPlan, false, {0, -s, c}},
  };
  for (const CasNormale& k : cas) {
    SCOPED_TRACE(k.nom);
    t_contour_zone contour(DeVecteur(k.coins), DeVecteur(k.polygone), nullptr, nullptr, nullptr, nullptr);
    // The flag has to be set before the first call to Normale_Moyenne, which stores its result.
    contour.f_is_contour_FlatZone = k.plat;
    const t_vect3 n = contour.Normale_Moyenne();
    if (k.plat) {
      // A flat zone answers exactly +z even though this outline turns clockwise, so no tolerance
      // is allowed.
      EXPECT_EQ(n, k.attendue);
    } else {
      ExpectVect(k.attendue, n, 1e-4f);
    }
  }
}

TEST(ContourZoneNormal, TurnsToAgreeWithTheCornerTriangle) {
  Voile v;
  // The flat sail's triangle lies in z = 0 and turns counter-clockwise seen from +z.
  auto pts = {t_vect3{0, 0, 0}, t_vect3{0, 1, 0}, t_vect3{1, 1, 0}, t_vect3{1, 0, 0}, t_vect3{0, 0, 0}};
  t_contour_zone horaire(Poly(pts), Poly(pts), Indices({0, 1, 2, 3, 4}), nullptr, nullptr, v.skeleton);
  // By its own order the outline would face -z; agreement with the triangle turns the result to
  // +z.
  ExpectVect({0, 0, 1}, horaire.Normale_Moyenne(), 1e-6f);

  // A triangle seen from -z turns the same outline the other way.
  t_triangle tri = v.skeleton->GetTriangle();
  // Exchanging two vertices reverses the way the triangle turns, and with it the side it faces.
  std::swap(tri.drisse, tri.ecoute);
  v.skeleton->SetTriangle(tri);
  // The first normal is cached and knows nothing of the new triangle; without this call the old +z
  // would come back.
  horaire.invaliderContourZone();
  ExpectVect({0, 0, -1}, horaire.Normale_Moyenne(), 1e-6f);
  // The skeleton's method replaces the outline's.
  horaire.SetMethodForNormaleMoyenne(7);
  // Called for its side effect: the skeleton's method, 1 by default in Voile, overwrites the 7
  // just set.
  horaire.Normale_Moyenne();
  EXPECT_EQ(horaire.MethodForNormaleMoyenne(), 1);
}

// The provider is installed as a plain function address and cannot carry state, so the surface to
// return sits in a static pointer. It owns nothing; the test keeps the surfaces alive.
struct FournisseurDeTest {
  static inline t_surface_trimora* surface = nullptr;
  static t_surface_trimora* Fournir(t_voile_zones*) { return surface; }
};

TEST(ContourZoneNormal, MethodTwoTakesTheMouldsLocalNormals) {
  Voile v(2);
  // A vertical sail in x = 0 (Z up, Y along the foot) whose triangle orients it to -x.
  v.skeleton->SetTriangle({/*amure=*/{0, 0, 0}, /*drisse=*/{0, 0, 10}, /*ecoute=*/{0, 5, 0}, /*corne=*/{0, 5, 10}});
  auto moule = testsupport::SurfaceTest(testsupport::PlanVertical(10, 5), {});
  FournisseurDeTest::surface = moule.get();
  // The previous provider is kept because the setting outlives this test.
  const t_fournisseurSurfaceMoule avant = SetFournisseurSurfaceMoule(&FournisseurDeTest::Fournir);

  // An outline leaning off the mould: its own normal is not the mould's.
  auto pts = {t_vect3{0, 1, 1}, t_vect3{0.5f, 4, 1}, t_vect3{1.5f, 4, 8}, t_vect3{1, 1, 8}, t_vect3{0, 1, 1}};
  t_contour_zone contour(Poly(pts), Poly(pts), Indices({0, 1, 2, 3, 4}), nullptr, nullptr, v.skeleton);
  // The outline's first two edges, (0.5, 3, 0) and (1, 0, 7), have the cross product (21, -3.5,
  // -3), which is not along x. An exact -x can therefore come only from the mould. The sign
  // follows the triangle: (0, 0, 10) x (0, 5, 0) = (-50, 0, 0).
  ExpectVect({-1, 0, 0}, contour.Normale_Moyenne(), 1e-5f);

  // On a cambered mould: the normalised mean of the local normals at the outline points.
  auto camber = testsupport::SurfaceTest(testsupport::Paraboloide(10, 5, 1), {});
  FournisseurDeTest::surface = camber.get();
  auto pts2 = {t_vect3{0.5f, 0.5f, 1}, t_vect3{0.5f, 4.5f, 1}, t_vect3{0.5f, 4.5f, 8}, t_vect3{0.5f, 2.5f, 9},
               t_vect3{0.5f, 0.5f, 1}};
  t_contour_zone courbe(Poly(pts2), Poly(pts2), Indices({0, 1, 2, 3, 4}), nullptr, nullptr, v.skeleton);
  t_vect3 somme{0, 0, 0};
  // The loop runs over all five points, so the closing point counts the first one a second time in
  // the mean, and the expected value depends on that.
  for (const t_vect3& p : pts2) {
    const t_vect3 n = camber->CalculNormaleLocaleApprox(p);
    for (size_t k = 0; k < 3; ++k) somme[k] += n[k];
  }
  // The triangle faces -x, so the reference sum is turned to that side before it is compared.
  if (somme[0] > 0) somme = {-somme[0], -somme[1], -somme[2]};
  normer_3d(somme);
  ExpectVect(somme, courbe.Normale_Moyenne(), 1e-5f);
  EXPECT_LT(courbe.Normale_Moyenne()[0], 0);

  // Without a mould the polygon method answers.
  FournisseurDeTest::surface = nullptr;
  // Drops the normal taken from the mould. The outline lies in the plane x = 0.5, so the polygon
  // method gives -x with no trace of the camber.
  courbe.invaliderContourZone();
  ExpectVect({-1, 0, 0}, courbe.Normale_Moyenne(), 1e-5f);
  // The checks above are all EXPECT, which do not leave the test, so a failed comparison still
  // reaches this line.
  SetFournisseurSurfaceMoule(avant);
}

// ---- Frames and barycentre

TEST(ContourZoneFrame, DegenerateInputs) {
  t_contour_zone vide(std::make_unique<t_polygone_3d>(), std::make_unique<t_polygone_3d>(),
                      std::make_unique<t_liste_indice>(), nullptr, nullptr, nullptr);
  EXPECT_EQ(vide.Barycentre_coins(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(vide.coins_projete()->Count(), 0);
  EXPECT_EQ(vide.polygone_projete()->Count(), 0);
  EXPECT_EQ(vide.coinsAvecRecou_projete()->Count(), 0);
  // Overlap indices left over from an older outline give no extension.
  vide.Set_indices_coinsAvecRecou(Indices({0, 3}));
  // The outline has no points, so indices 0 and 3 must be dropped rather than used for a lookup.
  t_liste_polygone_2d extensions;
  vide.get_ExtensionsPolyContour(&extensions, nullptr);
  EXPECT_EQ(extensions.Count(), 0);

  t_vect3 U, V;
  // Mind the argument order: V comes before U. Without a skeleton both axes are still written, as
  // zero vectors.
  CalculerRepereSurTriangleVoile(nullptr, {1, 2, 3}, {1, 0, 0}, V, U);
  EXPECT_EQ(U, (t_vect3{0, 0, 0}));
  EXPECT_EQ(V, (t_vect3{0, 0, 0}));

  Voile v;
  v.skeleton->SetdefaultSailOrientation(0.5f);
  t_triangle tri = v.skeleton->GetTriangle();
  // The clew is now about 0.007 from the tack, too close to give a direction. The frame falls back
  // to the X and Y axes, and the default orientation of 0.5 set above is not applied.
  tri.ecoute = {0.005f, 0.005f, 0};
  tri.amure = {0, 0, 0};
  v.skeleton->SetTriangle(tri);
  CalculerRepereSurTriangleVoile(v.skeleton, {0, 0, 0}, {0, 0, 1}, V, U);
  ExpectVect({1, 0, 0}, U, 0);
  ExpectVect({0, 1, 0}, V, 0);
}

TEST(ContourZoneFrame, FollowsClewToTackTurnedByTheDefaultOrientation) {
  Voile v;  // clew (-5, 0, 0), tack (0, 0, 0)
  t_vect3 U, V;
  // Clew to tack runs along +x, and V is the normal crossed with U, here +y. The point (4, 4, 4)
  // leaves no trace in the axes.
  CalculerRepereSurTriangleVoile(v.skeleton, {4, 4, 4}, {0, 0, 1}, V, U);
  ExpectVect({1, 0, 0}, U, 1e-6f);
  ExpectVect({0, 1, 0}, V, 1e-6f);
  v.skeleton->SetdefaultSailOrientation(0.3f);
  CalculerRepereSurTriangleVoile(v.skeleton, {4, 4, 4}, {0, 0, 1}, V, U);
  // A positive orientation turns U clockwise when seen from the tip of the normal, which is why
  // the sine is negative.
  ExpectVect({std::cos(0.3f), -std::sin(0.3f), 0}, U, 1e-6f);
  ExpectVect(Cross({0, 0, 1}, U), V, 1e-6f);
}

TEST(ContourZoneFrame, BarycentreWeighsCornerEdgesByLength) {
  t_contour_zone trois(Poly({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), Poly({{0, 0, 0}}), nullptr, nullptr, nullptr,
                       nullptr);
  // Two edges count, with no closing one: midpoint (1, 0) with weight 2 and midpoint (2, 0.5) with
  // weight 1. That gives x = (2 + 2) / 3 = 4/3 and y = 0.5 / 3 = 1/6.
  ExpectVect({4.0f / 3, 1.0f / 6, 0}, trois.Barycentre_coins(), 1e-6f);
  t_contour_zone un(Poly({{1, 2, 3}}), Poly({{1, 2, 3}}), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(un.Barycentre_coins(), (t_vect3{1, 2, 3}));
  // Every edge has length zero, so the weights add up to nothing; the common point is expected
  // instead of a division by zero.
  t_contour_zone confondus(Poly({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}), Poly({{1, 2, 3}}), nullptr, nullptr, nullptr,
                           nullptr);
  EXPECT_EQ(confondus.Barycentre_coins(), (t_vect3{1, 2, 3}));
}

// ---- Extensions

TEST(ContourZoneExtensions, OnlySharpCornersGetTheirEdgesProlonged) {
  // A unit-height outline with a blunt corner at index 2 (turn about 0.2 rad).
  auto pts = {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{2, 0.2f, 0}, t_vect3{2, 1, 0}, t_vect3{0, 1, 0},
              t_vect3{0, 0, 0}};
  // The overlap indices 1 and 3 choose the candidates. Corner 1 turns by atan(0.2), about 0.197
  // rad, below pi / 5 = 0.628, while corner 3 turns by a right angle.
  t_contour_zone contour(Poly(pts), Poly(pts), Indices({0, 1, 2, 3, 4, 5}), nullptr, Indices({1, 3}), nullptr);
  t_liste_polygone_2d extensions;
  t_liste_indice indices;
  contour.get_ExtensionsPolyContour(&extensions, &indices);
  ASSERT_EQ(extensions.Count(), 2);  // only index 3 turns by more than pi / 5
  ASSERT_EQ(indices.Count(), 2);
  // Each index names the start of the prolonged edge: 2 for the edge arriving at corner 3, then 3
  // for the edge leaving it. The extensions come in the same order.
  EXPECT_EQ(indices.get_valeur(0), 2);
  EXPECT_EQ(indices.get_valeur(1), 3);
  // Half the sum of the outline's height 1 and width 2, so each extension is 1.5 long.
  const float L = (1.0f + 2.0f) / 2;  // frame of the overlap corners, copies of the corners
  t_polygone_2d& poly = *contour.polygone_projete();
  const t_vect2 coin = poly.get_element(3);
  const t_polygone_2d& incoming = *extensions.get_element(0);
  ASSERT_EQ(incoming.Count(), 2);
  EXPECT_EQ(incoming.get_element(0), coin);
  // Up the right edge, beyond the corner.
  EXPECT_NEAR(incoming.get_element(1)[0] - coin[0], 0, 1e-5);
  EXPECT_NEAR(incoming.get_element(1)[1] - coin[1], L, 1e-5);
  // Along the top edge prolonged backwards: towards +x.
  const t_polygone_2d& outgoing = *extensions.get_element(1);
  EXPECT_NEAR(outgoing.get_element(1)[0] - coin[0], L, 1e-5);
  EXPECT_NEAR(outgoing.get_element(1)[1] - coin[1], 0, 1e-5);

  // Either list may be nil.
  t_liste_indice seuls;
  contour.get_ExtensionsPolyContour(nullptr, &seuls);
  EXPECT_EQ(seuls.Count(), 2);
}

TEST(ContourZoneExtensions, SquareCornersEachGetTwo) {
  auto contour = CarreUnite();
  t_liste_polygone_2d extensions;
  t_liste_indice indices;
  contour->Set_indices_coinsAvecRecou(Indices({0, 1, 2, 3}));
  contour->get_ExtensionsPolyContour(&extensions, &indices);
  EXPECT_EQ(extensions.Count(), 8);
  // Two entries per corner, arriving edge then leaving edge. Corner 0 has edge 3 arriving, since
  // the search steps back over the closing point, which duplicates it.
  std::vector<int32_t> attendus = {3, 0, 0, 1, 1, 2, 2, 3};
  ASSERT_EQ(indices.Count(), 8);
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(indices.get_valeur(k), attendus[size_t(k)]) << k;
}

// ---- Corners around a point and developed positions

TEST(ContourZonePositions, CornersAroundAPoint) {
  auto contour = CarreUnite();
  struct {
    // Expected pairs: a corner counts as its own predecessor, except the closing point 4, which
    // takes the last pair (3, 4). An index of -1 takes the first pair (0, 1).
    int32_t point, av, ap;
  } cas[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 3, 4}, {-1, 0, 1}};
  for (const auto& k : cas) {
    // -9 is no possible answer, so an output left unwritten shows up.
    int32_t av = -9, ap = -9;
    contour->get_indiceCoinAvantEtApres(k.point, av, ap);
    EXPECT_EQ(av, k.av) << k.point;
    EXPECT_EQ(ap, k.ap) << k.point;
  }
  t_contour_zone deux(Poly({{0, 0, 0}, {1, 0, 0}}), Poly({{0, 0, 0}, {1, 0, 0}}), Indices({0, 1}), nullptr, nullptr,
                      nullptr);
  int32_t av, ap;
  // Point 5 is past the end of both outlines: two corners still give the pair (0, 1), and a single
  // corner serves as both ends.
  deux.get_indiceCoinAvantEtApres(5, av, ap);
  EXPECT_EQ(av, 0);
  EXPECT_EQ(ap, 1);
  t_contour_zone un(Poly({{0, 0, 0}}), Poly({{0, 0, 0}}), Indices({0}), nullptr, nullptr, nullptr);
  un.get_indiceCoinAvantEtApres(5, av, ap);
  EXPECT_EQ(av, 0);
  EXPECT_EQ(ap, 0);
}

TEST(ContourZonePositions, DevelopedPositionsOnTheUnitSquare) {
  auto contour = CarreUnite();
  struct Cas {
    const char* nom;
    t_vect3 P;
    int32_t idPt, av, ap;
    bool ancre, plan;
    // ldev is the length along the outline from corner av to corner ap, and ldevAv the position of
    // P measured from av. For "two edges on", edge 1 to 2 adds 1 and half of the next adds 0.5,
    // giving 1.5 of 2. In the cases with ancre set, ldevAv goes below 0 or past ldev, as with 1 +
    // 1.25 = 2.25 of 2.
    float ldev, ldevAv;
  };
  const Cas cas[] = {
      {"corner before", {1, 0, 0}, 1, 1, 2, false, false, 1, 0},
      {"corner after", {1, 1, 0}, 1, 1, 2, false, false, 1, 1},
      {"two edges on", {0.5f, 1, 0}, 2, 1, 3, false, false, 2, 1.5f},
      {"in the projection", {0.5f, 1, 0}, 2, 1, 3, false, true, 2, 1.5f},
      {"extension before the corner", {1, -0.3f, 0}, 1, 1, 2, true, false, 1, -0.3f},
      {"extension beyond the after-corner", {1, 1.25f, 0}, 1, 0, 2, true, false, 2, 2.25f},
      // After-corner 0 is the closing point: the walk stops there.
      {"beyond the closing point", {0, -0.5f, 0}, 3, 2, 0, true, false, 2, 2.5f},
      {"on the last edge", {0, 0.25f, 0}, 3, 2, 0, false, false, 2, 1.75f},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    float ldev = -1, ldevAv = -1;
    contour->get_PositionPointParRapportAuxCoinsDonnes(k.P, k.idPt, k.av, k.ap, k.ancre, k.plan, ldev, ldevAv);
    EXPECT_NEAR(ldev, k.ldev, 1e-6);
    EXPECT_NEAR(ldevAv, k.ldevAv, 1e-6);
  }
}

TEST(ContourZonePositions, SeamInThePlaneMeasuresAlongTheSailSegment) {
  // The edge from index 1 to 2 climbs 1 in z over 1 in y: 3D length sqrt(2).
  auto pts = {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{1, 1, 1}, t_vect3{0, 1, 1}, t_vect3{0, 0, 0}};
  t_contour_zone contour(Poly(pts), Poly(pts), Indices({0, 1, 2, 3, 4}), nullptr, nullptr, nullptr);
  const t_vect3 N = contour.PlanRef_Normale();
  // The midpoint of the flattened edge, lifted off the plane.
  const t_vect3 A = contour.Coord3D_PointProjete(contour.Projeter_Point3d_Sur_PlanRef({1, 0, 0}));
  const t_vect3 B = contour.Coord3D_PointProjete(contour.Projeter_Point3d_Sur_PlanRef({1, 1, 1}));
  t_vect3 M;
  milieu_3d(A, B, M);
  // The lift must not count: measured in space from the corner, the distance would be sqrt(0.5 +
  // 0.04), about 0.735, instead of 0.707.
  for (size_t k = 0; k < 3; ++k) M[k] += 0.2f * N[k];
  float ldev, ldevAv;
  contour.get_PositionPointParRapportAuxCoinsDonnes(M, 1, 1, 2, false, true, ldev, ldevAv);
  EXPECT_NEAR(ldev, std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(ldevAv, std::sqrt(2.0f) / 2, 1e-5);
}

// ---- Copies and setters

TEST(ContourZoneCopies, CopyTakesCornersAsOverlapCornersAndKeepsSettings) {
  auto source = CarreUnite();
  // The source gets overlap data unlike its corners, so the checks below can tell that the copy
  // takes the corners and not these.
  source->Set_indices_coinsAvecRecou(Indices({0, 2}));
  source->SetcoinsAvecRecou(Poly({{9, 9, 9}}));
  source->f_recou_zone = 0.25f;
  source->f_is_contour_FlatZone = true;
  // Both calls fill a cache on the source; the copy is expected to carry these two flags over,
  // while its plane is still to be computed.
  source->Normale_Moyenne();
  source->Barycentre_coins();
  auto copie = t_contour_zone::copie(*source);
  EXPECT_EQ(copie->coinsAvecRecou()->Items(), source->coins()->Items());
  EXPECT_EQ(copie->indices_coinsAvecRecou()->Items(), source->indices_coins()->Items());
  EXPECT_NE(copie->coins(), source->coins());
  EXPECT_EQ(copie->polygone()->Items(), source->polygone()->Items());
  EXPECT_EQ(copie->f_recou_zone, 0.25f);
  EXPECT_TRUE(copie->f_is_contour_FlatZone);
  EXPECT_TRUE(copie->f_normale_moyenne_ok);
  EXPECT_TRUE(copie->f_barycentre_coins_ok);
  EXPECT_FALSE(copie->f_PlanRef_ok);
  EXPECT_EQ(copie->Mode_projection(), MP_CLASSIQUE);
}

TEST(ContourZoneCopies, SettersAndReleases) {
  auto contour = CarreUnite();
  // The setter also replaces the overlap indices with a list of equal content but separate
  // ownership.
  contour->Set_indices_coins(Indices({0, 2, 4}));
  EXPECT_EQ(contour->indices_coinsAvecRecou()->Items(), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_NE(contour->indices_coinsAvecRecou(), contour->indices_coins());
  // Setting the list an outline already holds keeps it.
  t_polygone_3d* coins = contour->coins();
  // For the length of this call two owners hold the same address, so the setter has to recognise
  // its own list before releasing anything; otherwise the contour would keep a freed one.
  contour->Set_coins(std::unique_ptr<t_polygone_3d>(coins));
  EXPECT_EQ(contour->coins(), coins);
  EXPECT_EQ(contour->coins()->Count(), 5);

  // Setters keep the caches; invalidation drops them.
  contour->polygone_projete();
  contour->Set_polygone(Poly({{0, 0, 0}, {5, 0, 0}}));
  EXPECT_TRUE(contour->f_polygone_projete_ok);
  EXPECT_EQ(contour->polygone_projete()->Count(), 5);
  contour->invaliderContourZone();
  EXPECT_FALSE(contour->f_PlanRef_ok);
  EXPECT_EQ(contour->polygone_projete()->Count(), 2);

  // Releases the overlap pair alone; the corners, outline and their indices stay until the next
  // release.
  contour->FreeAndNilCoinAndIndiceAvecRecou();
  EXPECT_EQ(contour->coinsAvecRecou(), nullptr);
  EXPECT_EQ(contour->indices_coinsAvecRecou(), nullptr);
  EXPECT_NE(contour->coins(), nullptr);
  contour->FreeAndNilPolyAndIndices();
  EXPECT_EQ(contour->coins(), nullptr);
  EXPECT_EQ(contour->polygone(), nullptr);
  EXPECT_EQ(contour->indices_coins(), nullptr);
}

}  // namespace contour_zone_test
