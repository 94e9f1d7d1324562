// Seams placed by their rules on the flat fixture sail (clew (-5, 0), peak (-5, 12),
// head (-4.5, 12), tack (0, 0)): positions along an edge by mode, reference elements,
// the rebuild from the disposition and the disposition read back from a seam.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace couture_disposition_test {

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  // The same patch and sample counts are set in both directions. The grid stays small because the
  // tests build at least one mould each.
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// Corners of the fixture's outline, which starts at the tack: edges 0 foot (tack to
// clew), 1 leech, 2 head, 3 luff (head to tack).
constexpr int32_t kCoinFoot = 0, kCoinLeech = 1, kCoinLuff = 3;

// A sail with its test mould and the root zone of a plan.
struct SailZone {
  // Declared before plan, so it is destroyed after it; the plan is built on this sail's raw
  // pointer.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit SailZone(const testsupport::SailDesign& design, int32_t typePlan = 0) : sail(design, {}, Grille()) {
    // The plan creates the root zone. zone is a plain pointer into it and is valid as long as the
    // plan is.
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), typePlan);
    zone = plan->f_arbre_zones.get();
  }
  t_contour_zone& C() { return *zone->contour(); }
  const t_polygone_2d& R() { return *C().Get_polygone_projete(); }
  // The crossings of the horizontal line at height ratio h (leech first, then luff).
  t_res_idpoly Croisements(float h) {
    // The start values lie far outside the outline, so the first point replaces both bounds.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    // The line is horizontal, so h = 0.5 on this sail of height 12 cuts at 6. Its order of
    // crossings makes the leech end P1 and the luff end P2 of the seam.
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return res;
  }
  std::unique_ptr<t_couture> Couture(float h, int32_t type = cubik) {
    return std::make_unique<t_couture>(zone, Croisements(h), 0.0f, type, DispoContraintesParDefaut(), false, false,
                                       false, 0);
  }
  // Developed length of the edge after corner k, and of the 3D outline from that corner to p.
  double LongueurBord(int32_t k) {
    // Holds the outline index at which each corner sits. Edge k uses entries k and k + 1, so the
    // luff (3) needs the closing entry 4.
    const auto& id = C().indices_coins()->Items();
    double l = 0;
    for (int32_t i = id[size_t(k)]; i < id[size_t(k + 1)]; ++i) l += Dist(P(i), P(i + 1));
    return l;
  }
  double PositionSurBord(int32_t k, const t_vect3& X) {
    const auto& id = C().indices_coins()->Items();
    double l = 0, best = 1e9, pos = 0;
    for (int32_t i = id[size_t(k)]; i < id[size_t(k + 1)]; ++i) {
      const double s = Dist(P(i), P(i + 1));
      // The detour through X is zero when X lies on the segment and grows as it moves away. For a
      // segment of length 1 with X at 0.3 it is 0.3 + 0.7 - 1 = 0.
      const double d = Dist(P(i), X) + Dist(X, P(i + 1)) - s;
      // Keeps the segment with the smallest detour; the position is the length walked before it
      // plus the distance from its first point to X.
      if (d < best) best = d, pos = l + Dist(P(i), X);
      // Added after the test, because l must still be the length up to the start of the current
      // segment when pos is computed.
      l += s;
    }
    return pos;
  }
  t_vect3 P(int32_t i) { return C().polygone()->get_element(i); }
  static double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
};

testsupport::SailDesign BordureEtiree(float facteur) {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  // The clew and the peak move and the tack and head stay. A factor of 1.1 gives a foot of 5.5 and
  // a head of 1 instead of 0.5; a factor of 1 gives the usual fixture.
  d.triangle.ecoute = {-5 * facteur, 0, 0};
  d.triangle.corne = {-5 * facteur, 12, 0};
  return d;
}

double Dist(const t_vect3& a, const t_vect3& b) { return SailZone::Dist(a, b); }

// ---- Position along an edge

TEST(PositionSelonMode, TableOnAnEdgeWithoutReference) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // The edge length is passed as an argument, so it need not match a real edge. The foot chord
  // used by modes 7 and 10 does come from the sail.
  const float L = 3;
  // Expected values: mode 22 takes the ratio from the far end, (1 - 0.25) * 3 = 2.25. Mode 7
  // scales the foot chord, 0.1 * 5 = 0.5, and mode 10 takes that off the far end, 2.5. Mode 30
  // ignores both inputs and gives 0.
  struct Cas {
    int32_t mode;
    float ratio, distance, attendu;
  };
  // The foot chord (tack to clew) is 5.
  for (const Cas& k : {Cas{0, 0.5f, 0, L / 2}, Cas{1, 0, 0.3f, 0.3f}, Cas{2, 0, 0.3f, L - 0.3f},
                       Cas{22, 0.25f, 0, 0.75f * L}, Cas{7, 0.1f, 0, 0.5f}, Cas{10, 0.1f, 0, L - 0.5f},
                       Cas{30, 0.5f, 0.3f, 0}, Cas{3, 0.2f, 0, 0.2f * L}, Cas{21, 0.2f, 0, 0.2f * L}}) {
    bool hors = false;
    // The two zeros before the flag are the reference positions; zero means that no reference
    // element is used.
    EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, k.mode, k.ratio, k.distance, L, 0, 0, hors), k.attendu, 1e-6)
        << k.mode;
    EXPECT_FALSE(hors) << k.mode;
  }
}

TEST(PositionSelonMode, ClampsToTheEdgeUnlessAnchoredOnExtensions) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  const float L = 3;
  struct Cas {
    float distance, attendu;
    bool hors;
  };
  // The far end has two outcomes: 3.6 on a length of 3 falls back to the middle, 1.5, while
  // 3.00005 is a tiny overshoot and is held at 3. Both raise the flag; a negative distance is held
  // at 0 without raising it.
  for (const Cas& k : {Cas{1.2f * L, L / 2, true}, Cas{L + 0.00005f, L, true}, Cas{-0.1f, 0, false}}) {
    bool hors = false;
    EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, 1, 0, k.distance, L, 0, 0, hors), k.attendu, 1e-6)
        << k.distance;
    EXPECT_EQ(hors, k.hors) << k.distance;
  }
  // With this set, positions beyond either end are returned unchanged and the flag stays down.
  c->SetAncragePossibleSurContourEtendu(true);
  bool hors = false;
  EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, 1, 0, 1.2f * L, L, 0, 0, hors), 1.2f * L, 1e-6);
  EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, 1, 0, -0.1f, L, 0, 0, hors), -0.1f, 1e-6);
  EXPECT_FALSE(hors);
}

TEST(PositionSelonMode, ReferencePositionsShiftForwardAndBackModes) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  bool hors = false;
  // The references 1 and 3 add up to the length 4, so they describe one point seen from both ends.
  // Mode 1 lands 0.3 past it, mode 2 lands 0.3 before it, and mode 0 lands 0.5 * 4 past it, at 3.
  EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, 1, 0, 0.3f, 4, 1, 3, hors), 1.3f, 1e-6);
  EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, 2, 0, 0.3f, 4, 1, 3, hors), 0.7f, 1e-6);
  EXPECT_NEAR(couture_ops::CalculerPositionSelonMode(*c, 0, 0.5f, 0, 4, 1, 3, hors), 3.0f, 1e-6);
}

TEST(ReferenceLengths, ChordsAndDevelopedEdgesOfTheSkeleton) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  EXPECT_NEAR(couture_ops::GetLongueurRefCordeBordure(*c), 5, 1e-5);
  // The luff chord runs from the tack (0, 0) to the head (-4.5, 12), about 12.8.
  EXPECT_NEAR(couture_ops::GetLongueurRefCordeGuindant(*c), std::hypot(4.5, 12), 1e-5);
  // The two leech chords both start at the clew: this one goes to the head, 0.5 forward of it, the
  // next one straight up to the peak.
  EXPECT_NEAR(couture_ops::GetLongueurRefCordeChute_HeadFwd(*c), std::hypot(0.5, 12), 1e-5);
  EXPECT_NEAR(couture_ops::GetLongueurRefCordeChute_HeadAft(*c), 12, 1e-5);
  EXPECT_NEAR(couture_ops::GetLongueurRefCordeTetiere(*c), 0.5, 1e-5);
  // The edges are straight, so the developed length equals the chord. The tolerance is wider
  // because the length is summed over many short segments.
  EXPECT_NEAR(couture_ops::GetLongueurRefBordureDev(*c), 5, 1e-4);
  EXPECT_NEAR(couture_ops::GetLongueurRefChuteDev(*c), 12, 1e-4);
  // Without a parent zone there is no sail to measure. The reference lengths then come out as
  // exactly 0, which callers dividing by them have to expect.
  t_couture sansZone(nullptr, z.Croisements(0.5f), 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  EXPECT_EQ(couture_ops::GetLongueurRefCordeBordure(sansZone), 0);
  EXPECT_EQ(couture_ops::GetLongueurRefBordureDev(sansZone), 0);
}

// ---- Point at a developed distance

TEST(PointSurContour, WalksTheEdgeAndAnchorsBeyondItOnExtensions) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  const auto& id = z.C().indices_coins()->Items();
  t_vect3 X{}, d3{};
  t_vect2 d2{};
  int32_t i = -1;
  // Starts as true so that the first call has to clear it for a point on the edge itself.
  bool ancre = true;
  // The foot runs from the tack (0, 0) to the clew (-5, 0).
  couture_ops::PointSurContourALongueurDev(*c, *z.C().polygone(), z.R(), 1.25f, id[kCoinFoot], id[kCoinFoot + 1], X, i,
                                           d3, d2, ancre);
  EXPECT_NEAR(Dist(X, {-1.25f, 0, 0}), 0, 1e-5);
  EXPECT_FALSE(ancre);
  EXPECT_GE(i, id[kCoinFoot]);
  // i is the first point of the segment that holds X, so it must stay below the edge's last index
  // for i + 1 to be on the edge as well.
  EXPECT_LT(i, id[kCoinFoot + 1]);
  // The direction is of unit length and follows the walk from tack to clew, hence -1 along x.
  EXPECT_NEAR(d3[0], -1, 1e-5);
  couture_ops::PointSurContourALongueurDev(*c, *z.C().polygone(), z.R(), 0, id[kCoinFoot], id[kCoinFoot + 1], X, i, d3,
                                           d2, ancre);
  EXPECT_NEAR(Dist(X, {0, 0, 0}), 0, 1e-5);
  // The two calls below use distances outside 0 to 5, which extend the edge only when this is set.
  c->SetAncragePossibleSurContourEtendu(true);
  couture_ops::PointSurContourALongueurDev(*c, *z.C().polygone(), z.R(), -0.5f, id[kCoinFoot], id[kCoinFoot + 1], X, i,
                                           d3, d2, ancre);
  EXPECT_TRUE(ancre);
  // Going 0.5 backwards from the tack continues the foot's line to positive x.
  EXPECT_NEAR(Dist(X, {0.5f, 0, 0}), 0, 1e-4);
  couture_ops::PointSurContourALongueurDev(*c, *z.C().polygone(), z.R(), 5.5f, id[kCoinFoot], id[kCoinFoot + 1], X, i,
                                           d3, d2, ancre);
  EXPECT_TRUE(ancre);
  // The foot is 5 long, so 5.5 lies 0.5 beyond the clew on the same line.
  EXPECT_NEAR(Dist(X, {-5.5f, 0, 0}), 0, 1e-4);
}

// ---- Reference directions

TEST(DirectionReference, TableAgainstTheProjectedCorners) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  t_contour_zone& C = z.C();
  // The expected vectors go through the zone's own projection, so the table holds whatever axes
  // the reference plane has.
  auto pr = [&](const t_vect3& p) { return C.Projeter_Point3d_Sur_PlanRef(p); };
  const t_vect2 amure = pr({0, 0, 0}), drisse = pr({-4.5f, 12, 0}), ecoute = pr({-5, 0, 0}), corne = pr({-5, 12, 0});
  // E is the seam end that types 8 to 11 measure from. initial is what the caller passes in, and
  // types 0, 1 and 12 must leave it as it is.
  const t_vect2 E{1, 2}, initial{0.6f, 0.8f};
  auto moins = [](const t_vect2& a, const t_vect2& b) { return t_vect2{a[0] - b[0], a[1] - b[1]}; };
  // The position in the table is the type number, with 13 entries for 0 to 12. A vector runs from
  // the second point named to the first, and its length is kept.
  const std::vector<t_vect2> attendus = {initial,
                                         initial,
                                         moins(amure, ecoute),
                                         moins(drisse, ecoute),
                                         moins(corne, ecoute),
                                         moins(drisse, amure),
                                         moins(corne, amure),
                                         moins(corne, drisse),
                                         moins(amure, E),
                                         moins(drisse, E),
                                         moins(corne, E),
                                         moins(ecoute, E),
                                         initial};
  for (int32_t type = 0; type <= 12; ++type) {
    // Reset on each pass because d is both input and output; otherwise a type that leaves it alone
    // would show the previous type's result.
    t_vect2 d = initial;
    couture_ops::GetDirectionReferenceAngle(*c, type, z.zone, d, E);
    EXPECT_NEAR(d[0], attendus[size_t(type)][0], 1e-5) << type;
    EXPECT_NEAR(d[1], attendus[size_t(type)][1], 1e-5) << type;
  }
}

// ---- Reference elements

// A sail with a batten plan holding, in order, a slide, a batten at height 0.3 and a
// second batten, and a finishing plan holding a reef.
struct SailAvecElements : SailZone {
  t_couture* latte = nullptr;
  t_couture* slide = nullptr;
  t_couture* ris = nullptr;
  SailAvecElements() : SailZone(testsupport::FlatSailDesign()) {
    // The sail owns both plans, so the raw seam pointers kept in this struct stay valid as long as
    // the sail does.
    sail.voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 1);
    sail.voile->f_PlanHabillage = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 7);
    t_arbre_zones* zl = sail.voile->f_PlanDeLattes->f_arbre_zones.get();
    auto ajouter = [&](t_arbre_zones* zz, float h, t_TypeCouture type) {
      SailZone tmp(testsupport::FlatSailDesign());
      // The crossings come from this struct's own zone while the parent is the zone of the other
      // plan. This fits because both belong to the same sail outline.
      auto c = std::make_unique<t_couture>(zz, Croisements(h), 0.0f, cubik, DispoContraintesParDefaut(), false,
                                           false, false, 0);
      c->SetTypeCouture(type);
      // Taken before the move, since ownership passes to the zone's list and c is empty
      // afterwards.
      t_couture* r = c.get();
      zz->f_donneesCoutures.f_coutures->ajouter(std::move(c));
      return r;
    };
    // The slide goes in first on purpose: the batten is then second in the list but still number 0
    // among battens.
    slide = ajouter(zl, 0.6f, H_Slide);
    latte = ajouter(zl, 0.3f, H_Batten);
    // Counts as the second batten, which is why element index 2 is the first one that cannot be
    // found.
    ajouter(zl, 0.7f, H_FullBatten);
    ris = ajouter(sail.voile->f_PlanHabillage->f_arbre_zones.get(), 0.2f, H_Ris);
  }
};

TEST(ElementsReference, NamedPointsMovedIntoTheirElement) {
  SailAvecElements s;
  t_liste_vect3 pts;
  TStringList noms;
  // The last argument is the element number used in the names; the number after it counts the
  // points inside that element.
  couture_ops::Remplir_liste_point_marquage_reference(*s.latte, pts, noms, 0);
  couture_ops::Remplir_liste_point_marquage_reference(*s.slide, pts, noms, 1);
  couture_ops::Remplir_liste_point_marquage_reference(*s.ris, pts, noms, 2);
  const std::vector<std::string> attendus = {"#RefPt#Batten_0_0", "#RefPt#Batten_0_1", "#RefPt#Batten_0_2",
                                             "#RefPt#Batten_0_3", "#RefPt#Slide_1_0",  "#RefPt#Reef_2_0",
                                             "#RefPt#Reef_2_1"};
  EXPECT_EQ(noms.Lines(), attendus);
  // Four points for the batten, one for the slide and two for the reef, each stored at the same
  // index as its name.
  ASSERT_EQ(pts.Count(), 7);
  const t_polygone_3d& L = s.latte->polygone3d();
  // The stored points are pulled 0.001 along the line from its ends, and 0.005 for a reef, so they
  // are not the exact end points.
  EXPECT_NEAR(Dist(pts.Items()[0], L.get_element(0)), 0.001, 1e-5);
  EXPECT_NEAR(Dist(pts.Items()[1], L.get_element(L.Count() - 1)), 0.001, 1e-5);
  EXPECT_NEAR(Dist(pts.Items()[4], s.slide->polygone3d().get_element(0)), 0.001, 1e-5);
  EXPECT_NEAR(Dist(pts.Items()[5], s.ris->polygone3d().get_element(0)), 0.005, 1e-5);
  // Moved into the polyline: nearer its second point than the end was.
  EXPECT_LT(Dist(pts.Items()[0], L.get_element(1)), Dist(L.get_element(0), L.get_element(1)));
  // A plain seam is no reference element and must add neither point nor name.
  auto autre = s.Couture(0.5f);
  couture_ops::Remplir_liste_point_marquage_reference(*autre, pts, noms, 3);
  EXPECT_EQ(pts.Count(), 7);
}

TEST(ElementsReference, FoundByNameInTheListsOrByCountingTheSeamsOfTheirPlan) {
  SailAvecElements s;
  auto c = s.Couture(0.5f);
  t_vect3 X{};
  // Without lists: the first batten counts from 0 among battens only.
  ASSERT_TRUE(couture_ops::RechercherPointReference(*c, 1, 0, 0, nullptr, nullptr, X));
  EXPECT_EQ(X, s.latte->polygone3d().get_element(0));
  ASSERT_TRUE(couture_ops::RechercherPointReference(*c, 1, 0, 1, nullptr, nullptr, X));
  EXPECT_EQ(X, s.latte->polygone3d().get_element(s.latte->polygone3d().Count() - 1));
  // A slide has a single point, so asking for point 1 still gives its start.
  ASSERT_TRUE(couture_ops::RechercherPointReference(*c, 3, 0, 1, nullptr, nullptr, X));
  EXPECT_EQ(X, s.slide->polygone3d().get_element(0));
  ASSERT_TRUE(couture_ops::RechercherPointReference(*c, 2, 0, 1, nullptr, nullptr, X));
  EXPECT_EQ(X, s.ris->polygone3d().get_element(s.ris->polygone3d().Count() - 1));
  // There are two battens, numbered 0 and 1, so number 2 must fail, as must the type 4 on the next
  // line.
  EXPECT_FALSE(couture_ops::RechercherPointReference(*c, 1, 2, 0, nullptr, nullptr, X));
  EXPECT_FALSE(couture_ops::RechercherPointReference(*c, 4, 0, 0, nullptr, nullptr, X));
  // With lists: by name only.
  t_liste_vect3 pts;
  TStringList noms;
  // The two lists run in parallel: the index at which the name is found selects the point.
  pts.ajouter({1, 2, 3});
  noms.Add("#RefPt#Batten_0_0");
  ASSERT_TRUE(couture_ops::RechercherPointReference(*c, 1, 0, 0, &noms, &pts, X));
  EXPECT_EQ(X, (t_vect3{1, 2, 3}));
  // The batten does have a point 1, but once lists are given there is no falling back on the plan,
  // so a missing name means failure.
  EXPECT_FALSE(couture_ops::RechercherPointReference(*c, 1, 0, 1, &noms, &pts, X));
}

TEST(ElementsReference, Mode1WithABattenReferenceStartsAtItsProjectionOnTheEdge) {
  SailAvecElements s;
  auto c = s.Couture(0.5f);
  // The first batten's start lies on the leech at height ratio 0.3.
  const t_vect3 depart = s.latte->polygone3d().get_element(0);
  // Position of the batten's start along the leech: at height 3.6 on an edge of length 12 it is
  // about 3.6, so the seam should start near 4.0.
  const double posRef = s.PositionSurBord(kCoinLeech, depart);
  t_dispoContraintes d = DispoContraintesParDefaut();
  d.modeP1 = 1;
  d.longDevToP1 = 0.4f;
  // Type 1, element 0 and point 0 together name the start of the first batten.
  d.P1_idTypeElemRef = 1;
  d.P1_idElemRef = 0;
  d.P1_idElemRefInterne = 0;
  c->f_dispoContraintes = d;
  ASSERT_TRUE(c->reconstruireCoutureSelonContraintes(s.zone->contour()));
  EXPECT_NEAR(s.PositionSurBord(kCoinLeech, c->f_pointDeb), posRef + 0.4, 1e-4);
  // A name missing from the sail's lists counts as no reference.
  t_liste_vect3 pts;
  TStringList noms;
  // The sail keeps the addresses of two locals that are destroyed before it, so both pointers are
  // cleared at the end of the test.
  s.sail.voile->f_listePtsRefPanneau3d2d = &pts;
  s.sail.voile->f_listeNomPtsRefPanneau3d2d = &noms;
  // Values other than 0, so that the zeros checked below must have been written by the call.
  float debut = 9, fin = 9;
  const auto& id = s.C().indices_coins()->Items();
  couture_ops::FindPosRefPointOnEdge(*c, 1, 0, 0, &pts, &noms, *s.C().polygone(), id[0], id[1], debut, fin);
  EXPECT_EQ(debut, 0);
  EXPECT_EQ(fin, 0);
  ASSERT_TRUE(c->reconstruireCoutureSelonContraintes(s.zone->contour()));
  // With no reference the distance counts from the corner itself, 0.4 instead of about 4.0.
  EXPECT_NEAR(s.PositionSurBord(kCoinLeech, c->f_pointDeb), 0.4, 1e-4);
  s.sail.voile->f_listePtsRefPanneau3d2d = nullptr;
  s.sail.voile->f_listeNomPtsRefPanneau3d2d = nullptr;
}

// ---- Rebuild from the disposition

TEST(ReconstructionSelonContraintes, RatioAndDistanceModesPlaceTheEnds) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  t_dispoContraintes d = DispoContraintesParDefaut();
  // P1 lies a quarter of the way along the leech, 3 of 12. P2 lies 1.5 back from the end of the
  // luff, because mode 2 measures from the far end.
  d.modeP1 = 0;
  d.ratioP1 = 0.25f;
  d.modeP2 = 2;
  d.longDevToP2 = 1.5f;
  // Writing the field moves nothing; the ends change when the rebuild below applies the rules.
  c->f_dispoContraintes = d;
  ASSERT_TRUE(c->reconstruireCoutureSelonContraintes(z.zone->contour()));
  EXPECT_NEAR(z.PositionSurBord(kCoinLeech, c->f_pointDeb), 0.25 * z.LongueurBord(kCoinLeech), 1e-4);
  EXPECT_NEAR(z.PositionSurBord(kCoinLuff, c->f_pointFin), z.LongueurBord(kCoinLuff) - 1.5, 1e-4);
  // The stored index is that of the corner that starts the edge on which the seam end lies.
  EXPECT_EQ(c->f_indiceCoinAv1, kCoinLeech);
  EXPECT_EQ(c->f_indiceCoinAv2, kCoinLuff);
  // The rebuild keeps a copy of the current corners so that a later one can follow them if their
  // number changes.
  ASSERT_NE(c->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
}

TEST(ReconstructionSelonContraintes, ModesAbove24StartAtTheCornerAndAListRebuildsEverySeam) {
  SailZone z(testsupport::FlatSailDesign());
  t_liste_coutures l;
  for (float ratio : {0.2f, 0.6f}) {
    auto c = z.Couture(0.5f);
    c->f_dispoContraintes.ratioP1 = ratio;
    // Mode 30 gives position 0 on the edge, which for the luff is the head.
    c->f_dispoContraintes.modeP2 = 30;
    l.ajouter(std::move(c));
  }
  l.reconstruireListeCouturesSelonContraintes(z.zone->contour());
  for (int32_t i = 0; i < 2; ++i) {
    t_couture* c = l.get_element(i);
    // On a leech of 12 the two seams start at 2.4 and 7.2, showing that each one used its own
    // ratio.
    EXPECT_NEAR(z.PositionSurBord(kCoinLeech, c->f_pointDeb), (i ? 0.6 : 0.2) * z.LongueurBord(kCoinLeech), 1e-4);
    // The luff runs from the head.
    EXPECT_NEAR(Dist(c->f_pointFin, {-4.5f, 12, 0}), 0, 1e-4);
  }
}

TEST(ReconstructionSelonContraintes, WithBothHeldAnglesOnlyP1sRuleApplies) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  t_dispoContraintes d = DispoContraintesParDefaut();
  d.ratioP1 = 0.5f;
  d.ratioP2 = 0.1f;
  d.AngleCstP1 = true;
  d.RefAngleP1 = 2;  // clew to tack: along +x
  d.AngleP1 = 0;
  d.AngleCstP2 = true;
  d.RefAngleP2 = 2;
  // A different angle from P1's, and ratioP2 differs as well, so if P2's rules had any effect the
  // seam would not end level with its start.
  d.AngleP2 = 0.5f;
  c->f_dispoContraintes = d;
  ASSERT_TRUE(c->reconstruireCoutureSelonContraintes(z.zone->contour()));
  // P1 at mid-leech (height 6); the seam runs horizontally from it.
  EXPECT_NEAR(c->f_pointDeb[1], 6, 1e-4);
  EXPECT_NEAR(c->f_pointFin[1], 6, 1e-4);
  // The luff runs straight from (-4.5, 12) to (0, 0), so at height 6 its x is half of -4.5, that
  // is -2.25.
  EXPECT_NEAR(c->f_pointFin[0], -4.5 * 0.5, 1e-3);
}

TEST(ReconstructionSelonContraintes, InvalidCornerOrInactiveFallsBackOnThePlainRebuild) {
  SailZone z(testsupport::FlatSailDesign());
  // Case 0 switches the rules off, case 1 gives a corner number that is too high, case 2 a
  // negative one.
  for (int32_t cas = 0; cas < 3; ++cas) {
    auto c = z.Couture(0.5f);
    const t_vect3 debut = c->f_pointDeb, fin = c->f_pointFin;
    t_dispoContraintes d = DispoContraintesParDefaut();
    // Ratios far from the seam's middle position: had the rules been applied, the leech end would
    // drop from 6 to 1.2.
    d.ratioP1 = 0.1f;
    d.ratioP2 = 0.9f;
    c->f_dispoContraintes = d;
    if (cas == 0) c->f_dispoContraintes.ContraintesActives = false;
    if (cas == 1) c->f_indiceCoinAv1 = 7;
    if (cas == 2) c->f_indiceCoinAv2 = -1;
    // The plain rebuild keeps the seam along its curve.
    EXPECT_TRUE(c->reconstruireCoutureSelonContraintes(z.zone->contour())) << cas;
    EXPECT_NEAR(Dist(c->f_pointDeb, debut), 0, 1e-4) << cas;
    EXPECT_NEAR(Dist(c->f_pointFin, fin), 0, 1e-4) << cas;
  }
  auto c = z.Couture(0.5f);
  // Without an outline there is nothing to rebuild on, so the call reports failure instead of
  // falling back.
  EXPECT_FALSE(c->reconstruireCoutureSelonContraintes(nullptr));
}

TEST(ReconstructionSelonContraintes, CornerIndicesFollowTheirCornerWhenTheCountChanges) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // Stored corners of an older outline with an extra corner at mid-foot: the luff was
  // corner 3 then, the leech corner 0.
  auto ancien = std::make_unique<t_polygone_2d>();
  const t_polygone_2d& K = *z.C().Get_coins_projete();
  ancien->ajouter(K.get_element(0));
  ancien->ajouter(K.get_element(1));
  // Placed close to halfway between corners 1 and 2, this point matches no corner of the present
  // outline and shifts those after it up by one.
  ancien->ajouter({(K.get_element(1)[0] + K.get_element(2)[0]) / 2, K.get_element(1)[1] + 0.01f});
  ancien->ajouter(K.get_element(2));
  ancien->ajouter(K.get_element(3));
  // The corner polygon is closed, so the first corner is repeated at the end.
  ancien->ajouter(K.get_element(0));
  c->f_polyCoinsZonePrevPourReconstructionSelonContraintes = std::move(ancien);
  c->f_indiceCoinAv1 = 0;
  c->f_indiceCoinAv2 = 3;
  couture_ops::RecalerIndicesCoins(*c);
  EXPECT_EQ(c->f_indiceCoinAv1, 0);
  // The old number 3 is the present corner 2, found again by its position. Number 0 comes before
  // the extra corner and stays.
  EXPECT_EQ(c->f_indiceCoinAv2, 2);
  // A seam created from a script keeps the numbers it was given, so the same old polygon no longer
  // changes them.
  c->f_CreeFromScript = true;
  c->f_indiceCoinAv2 = 3;
  couture_ops::RecalerIndicesCoins(*c);
  EXPECT_EQ(c->f_indiceCoinAv2, 3);
}

// ---- Round trip: moved by hand, recorded, the sail changed, rebuilt

TEST(AllerRetour, KeepsTheRatioInMode0AndTheDistanceInMode1AfterTheFootIsStretched) {
  SailZone a(BordureEtiree(1));
  auto c = a.Couture(0.37f);
  c->f_dispoContraintes.modeP1 = 0;
  c->f_dispoContraintes.modeP2 = 1;
  // The modes set above are kept; the call works out the values that describe the seam's present
  // ends in those modes and switches the rules on.
  couture_ops::MAJDispoContraintesSelonPositionCourante(*c);
  const double ratio = a.PositionSurBord(kCoinLeech, c->f_pointDeb) / a.LongueurBord(kCoinLeech);
  const double distance = a.PositionSurBord(kCoinLuff, c->f_pointFin);
  EXPECT_TRUE(c->f_dispoContraintes.ContraintesActives);
  EXPECT_NEAR(c->f_dispoContraintes.ratioP1, ratio, 1e-5);
  EXPECT_NEAR(c->f_dispoContraintes.longDevToP2, distance, 1e-5);
  EXPECT_FALSE(c->f_dispoContraintesTgte1.Active);

  SailZone b(BordureEtiree(1.1f));
  // The seam is moved to the wider sail by hand, since the rebuild takes its lengths from the
  // parent zone.
  c->f_parent = b.zone;
  ASSERT_TRUE(c->reconstruireCoutureSelonContraintes(b.zone->contour()));
  // The edges of b are measured afresh here: the leech end keeps its share of the length, and the
  // luff end keeps its plain distance from the head.
  EXPECT_NEAR(b.PositionSurBord(kCoinLeech, c->f_pointDeb) / b.LongueurBord(kCoinLeech), ratio, 1e-5);
  EXPECT_NEAR(b.PositionSurBord(kCoinLuff, c->f_pointFin), distance, 1e-5);
  // b is destroyed before c, so the seam must not be left pointing to a zone of b.
  c->f_parent = a.zone;
}

TEST(AllerRetour, ZeroLengthDivisionsStoreHalfNotNaN) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // In this mode the ratio is the position divided by the foot chord, so it may exceed 1: halfway
  // up the leech is about 6 / 5 = 1.2.
  c->f_dispoContraintes.modeP1 = 7;  // ratio of the foot chord
  c->f_dispoContraintes.modeP2 = 0;
  couture_ops::MAJDispoContraintesSelonPositionCourante(*c);
  EXPECT_TRUE(std::isfinite(c->f_dispoContraintes.ratioP1));
  // A seam without a zone keeps its disposition untouched.
  t_couture sansZone(nullptr, z.Croisements(0.5f), 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  sansZone.f_dispoContraintes.ratioP1 = 0.3f;
  couture_ops::MAJDispoContraintesSelonPositionCourante(sansZone);
  EXPECT_EQ(sansZone.f_dispoContraintes.ratioP1, 0.3f);
}

TEST(SetDispoContraintes, MovesBothEndsAtOnceWithoutClamping) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  t_dispoContraintes d = DispoContraintesParDefaut();
  d.modeP1 = 0;
  d.ratioP1 = 0.75f;
  d.modeP2 = 1;
  d.longDevToP2 = 2;
  // Stores the rules and moves the ends of the curve straight away, without a rebuild.
  couture_ops::SetDispoContraintes(*c, d);
  EXPECT_EQ(c->f_dispoContraintes, d);
  // The call above moved the curve, so the 3D end points are computed from it before they are read
  // below.
  c->CalculerPointsExtremites3D({c->f_courbe->Point1()[0], c->f_courbe->Point1()[1]},
                                {c->f_courbe->Point2()[0], c->f_courbe->Point2()[1]});
  // 0.75 of the leech is 9 of 12; the luff end lies 2 from the head.
  EXPECT_NEAR(z.PositionSurBord(kCoinLeech, c->f_pointDeb), 0.75 * z.LongueurBord(kCoinLeech), 1e-4);
  EXPECT_NEAR(z.PositionSurBord(kCoinLuff, c->f_pointFin), 2, 1e-4);
  // Mode 4 gives no position of its own before the patch: the end stays.
  const t_vect3 p2 = c->f_courbe->Point2();
  // Unlike the rebuild, which puts mode 30 on the corner, this call leaves the end where it is.
  d.modeP2 = 30;
  couture_ops::SetDispoContraintes(*c, d);
  EXPECT_EQ(c->f_courbe->Point2(), p2);
  t_dispoContraintes e = d;
  e.ratioP1 = 0.1f;
  // This variant just stores the rules; the seam's position is left for a later rebuild.
  c->SetDispoContraintesSansMAJPosition(e);
  EXPECT_EQ(c->f_dispoContraintes, e);
}

}  // namespace couture_disposition_test
