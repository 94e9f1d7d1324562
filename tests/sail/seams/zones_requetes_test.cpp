// Tree queries and totals: seams by kind, zone seams, reefs and slides, darts, seam
// lengths, zone-seam ends on the luff, fibre totals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/image_base.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_delimitation.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_requetes_test {

using namespace arbre_zones_fixture;
using testsupport::CoutureComptage;

// A seam of the zone along the given polyline.
CoutureComptage* AjouterCoutureLe(t_arbre_zones& p_zone, t_TypeCouture p_type, std::initializer_list<t_vect3> p_points) {
  // The zone takes ownership of the seam, so the raw pointer is taken before the move. It stays
  // usable as long as the zone keeps that seam.
  auto c = std::make_unique<CoutureComptage>(&p_zone, p_type);
  CoutureComptage* vue = c.get();
  // The first and last points of the list serve as the two ends and the whole list as the path, so
  // the list must hold at least one point.
  c->Poser(*p_points.begin(), 0, *(p_points.end() - 1), 0, p_points);
  p_zone.ajouter_couture(std::move(c));
  return vue;
}

// Cuts the zone with a zone seam along the given polyline.
CoutureComptage* CouperLe(t_arbre_zones& p_zone, std::initializer_list<t_vect3> p_points) {
  // The cut comes first because it makes the two branches that callers then reach with branche_a()
  // and branche_b(). It also sets a zone seam of its own, which the assignment below replaces and
  // destroys, so a pointer to that first seam must not be kept.
  Couper(p_zone);
  auto c = std::make_unique<CoutureComptage>(&p_zone, H_Null);
  CoutureComptage* vue = c.get();
  c->Poser(*p_points.begin(), 0, *(p_points.end() - 1), 0, p_points);
  p_zone.f_couture_fille = std::move(c);
  return vue;
}

// The index given to RetourneElem counts matching seams, not positions in the zone's list. The
// reef at position 0 is skipped, so batten 0 is seam 1 and batten 1 is seam 2. An index past the
// last match, or a negative one, gives null.
TEST(ZonesRequetes, ElementsByKindCountAndIndexOnlyTheMatchingSeams) {
  PlanCarre p(1);
  p.racine->ajouter_couture(Couture(H_Ris));
  p.racine->ajouter_couture(Couture(H_Batten));
  p.racine->ajouter_couture(Couture(H_Batten));
  const uint16_t lattes = TypeCoutureSet(H_Batten);
  EXPECT_EQ(zone_requetes::RetourneElem(*p.racine, 0, lattes), p.racine->get_couture(1));
  EXPECT_EQ(zone_requetes::RetourneElem(*p.racine, 1, lattes), p.racine->get_couture(2));
  EXPECT_EQ(zone_requetes::RetourneElem(*p.racine, 2, lattes), nullptr);
  EXPECT_EQ(zone_requetes::RetourneElem(*p.racine, -1, lattes), nullptr);
  EXPECT_EQ(zone_requetes::RetourneNbElems(*p.racine, lattes), 2);
  // Sets of kinds combine with a bitwise or: two battens and one reef make three.
  EXPECT_EQ(zone_requetes::RetourneNbElems(*p.racine, lattes | TypeCoutureSet(H_Ris)), 3);
  EXPECT_EQ(zone_requetes::RetourneNbElems(*p.racine, TypeCoutureSet(H_Slide)), 0);
  EXPECT_EQ(zone_requetes::RetourneElem(*p.racine, 0, TypeCoutureSet(H_Ris)), p.racine->get_couture(0));
}

// Both lists are compared as ordered vectors, so a change in the order of the walk fails the test
// even when the same seams are found. The walk takes a zone, then its branches A and B, then its
// layers.
TEST(ZonesRequetes, ZoneSeamsAndFinalSeamsFollowTheWalkOrder) {
  PlanCarre p(0);
  Couper(*p.racine);
  t_couture* racineFille = p.racine->couture_fille();
  Couper(*p.racine->branche_b());
  t_couture* bFille = p.racine->branche_b()->couture_fille();
  t_arbre_zones* layer = AjouterLayer(*p.racine);
  Couper(*layer);
  // These seams sit on uncut zones: branch A of the root, branch A of the root's branch B, and
  // branch B of the layer. Those are the places where the final seams are looked for.
  p.racine->branche_a()->ajouter_couture(Couture());
  p.racine->branche_b()->branche_a()->ajouter_couture(Couture());
  layer->branche_b()->ajouter_couture(Couture());

  std::vector<t_couture*> filles;
  zone_requetes::RemplirListZoneSeams(*p.racine, filles);
  // Branch A of the root is uncut and so adds nothing between the root's zone seam and that of
  // branch B.
  EXPECT_EQ(filles, (std::vector<t_couture*>{racineFille, bFille, layer->couture_fille()}));

  std::vector<t_couture*> finales;
  zone_requetes::RemplirListFinalSeams(*p.racine, finales);
  EXPECT_EQ(finales, (std::vector<t_couture*>{p.racine->branche_a()->get_couture(0),
                                               p.racine->branche_b()->branche_a()->get_couture(0),
                                               layer->branche_b()->get_couture(0)}));
}

// The high reef is added first, so insertion order and height order differ and the two values of
// the last argument can be told apart.
TEST(ZonesRequetes, ReefListKeepsTheZoneOwnReefsAndSortsThemBottomFirst) {
  PlanCarre p(7);
  CoutureComptage* haut = AjouterCoutureLe(*p.racine, H_Ris, {{0, 1.5f, 0}, {2, 1.5f, 0}});
  AjouterCoutureLe(*p.racine, H_Batten, {{0, 1, 0}, {2, 1, 0}});
  // The two ends have different heights, 0.2 and 0.6. Both lie under the other reef at 1.5, so the
  // expected order does not depend on which end is compared.
  CoutureComptage* bas = AjouterCoutureLe(*p.racine, H_Ris, {{0, 0.2f, 0}, {2, 0.6f, 0}});
  Couper(*p.racine);
  // This reef belongs to a branch and must stay out of both lists, as must the batten of the root.
  p.racine->branche_a()->ajouter_couture(Couture(H_Ris));

  std::vector<t_couture*> ris;
  zone_requetes::RemplirReefList(*p.racine, ris, false);
  // Without sorting, the reefs come in the order they were added, high then low.
  EXPECT_EQ(ris, (std::vector<t_couture*>{haut, bas}));
  ris.clear();
  zone_requetes::RemplirReefList(*p.racine, ris, true);
  EXPECT_EQ(ris, (std::vector<t_couture*>{bas, haut}));
}

TEST(ZonesRequetes, SlidesOnEdgeMapEdgesToTheSailOutlineCorners) {
  // Corners of a sail outline: 0 clew, 1 aft head point, 2 forward head point, 3 tack.
  PlanCarre p(1);
  // Both polygons are closed, with the first point repeated at the end. The outline adds one point
  // on the leech (index 1) and one on the luff (index 4), so corner numbers and outline indices
  // differ.
  auto coins = Poly({{-5, 0, 0}, {-5, 12, 0}, {-4.5f, 12, 0}, {0, 0, 0}, {-5, 0, 0}});
  auto contour = Poly({{-5, 0, 0}, {-5, 6, 0}, {-5, 12, 0}, {-4.5f, 12, 0}, {-2, 6, 0}, {0, 0, 0}, {-5, 0, 0}});
  // The index list ties corners to outline points: corner 1 is point 2, corner 2 is point 3,
  // corner 3 is point 5, and the closing corner is point 6. The sides therefore start at points 0,
  // 2, 3 and 5.
  p.plan->f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), Indices({0, 2, 3, 5, 6}),
                                                           std::move(contour), p.plan, nullptr, nullptr);
  t_arbre_zones& z = *p.plan->arbre_zones();
  // Each slide is placed by f_ip1, the index of an outline point. The values are shuffled so that
  // the expected lists show insertion order rather than outline order.
  const int32_t ipSlides[] = {4, 2, 5, 0, 1, 3};
  std::vector<t_couture*> slides;
  for (int32_t ip : ipSlides) {
    auto c = Couture(H_Slide);
    c->f_ip1 = ip;
    slides.push_back(c.get());
    z.ajouter_couture(std::move(c));
  }
  auto nonSlide = Couture(H_Batten);
  // Point 3 is on the luff, so this batten would appear in the list of edge 0 if the kind of seam
  // were not tested.
  nonSlide->f_ip1 = 3;
  z.ajouter_couture(std::move(nonSlide));

  struct Cas {
    int32_t bord;
    std::vector<t_couture*> attendu;
  };
  // A corner belongs to the side that starts there: point 3 counts for the luff, not for the head
  // that ends there. On the luff, the slide at point 4 comes before the one at point 3 because it
  // was added first.
  const Cas cas[] = {{0, {slides[0], slides[1 + 4]}},  // luff: outline points 3 to 4
                     {1, {slides[1]}},                   // head: point 2
                     {2, {slides[2]}},                   // foot: point 5
                     {3, {slides[3], slides[4]}}};       // leech: points 0 and 1
  for (const Cas& c : cas) {
    std::vector<t_couture*> l;
    zone_requetes::RemplirListeSlideOnEdge(z, l, c.bord);
    EXPECT_EQ(l, c.attendu) << "edge " << c.bord;
  }
  // Edges run from 0 to 3. A number on either side of that range adds nothing to the list.
  std::vector<t_couture*> aucun;
  zone_requetes::RemplirListeSlideOnEdge(z, aucun, 4);
  zone_requetes::RemplirListeSlideOnEdge(z, aucun, -1);
  EXPECT_TRUE(aucun.empty());
}

// The split flag on the root stops the listing at once: neither its ordinary seam nor its zone
// seam is returned, and the four lists stay empty. They can therefore be reused for the second
// plan.
TEST(ZonesRequetes, SeamsWithDartsStopAtASplitRootAndListZoneSeamsWithoutNeighbours) {
  PlanCarre p(0);
  p.racine->ajouter_couture(Couture());
  Couper(*p.racine);
  p.racine->SetZoneRefendue(true);
  std::vector<t_couture*> coutures;
  std::vector<t_Spline*> pinces, avant, apres;
  zone_panneaux::RemplirListCouturesAvecPince(*p.racine, coutures, pinces, &avant, &apres);
  EXPECT_TRUE(coutures.empty());
  EXPECT_TRUE(pinces.empty());
  EXPECT_TRUE(avant.empty());
  EXPECT_TRUE(apres.empty());

  PlanCarre q(0);
  Couper(*q.racine);
  q.racine->branche_a()->ajouter_couture(Couture());
  // The layer has a seam of its own, yet two seams are expected in total, so the walk must not
  // enter layers.
  AjouterLayer(*q.racine)->ajouter_couture(Couture());
  zone_panneaux::RemplirListCouturesAvecPince(*q.racine, coutures, pinces, &avant, &apres);
  ASSERT_EQ(coutures.size(), 2u);
  EXPECT_EQ(coutures[0], q.racine->couture_fille());
  EXPECT_EQ(coutures[1], q.racine->branche_a()->get_couture(0));
  // Darts run parallel to the seams: entry i of this list goes with seam i, and the zone seam's
  // dart is the root's own spline.
  ASSERT_EQ(pinces.size(), 2u);
  EXPECT_EQ(pinces[0], q.racine->SplinePinceCoutureFille());
  EXPECT_EQ(avant.size(), 2u);
  // A zone seam has no neighbour before or after it, but it still takes a null entry so that the
  // indices keep matching those of the seam list.
  EXPECT_EQ(avant[0], nullptr);
  EXPECT_EQ(apres[0], nullptr);
  // Without the neighbour lists only the seams and their darts come back.
  std::vector<t_couture*> seules;
  std::vector<t_Spline*> pincesSeules;
  zone_panneaux::RemplirListCouturesAvecPince(*q.racine, seules, pincesSeules, nullptr, nullptr);
  EXPECT_EQ(seules.size(), 2u);
}

// The lengths 2, 3, 5 and 7 are chosen so that a wrong total points to the seam that was missed or
// added.
TEST(ZonesRequetes, TotalSeamLengthAddsTheAskedKindsAndRecursesOnRequest) {
  PlanCarre p(0);
  AjouterCoutureLe(*p.racine, H_Null, {{0, 0, 0}, {2, 0, 0}});                 // 2
  CouperLe(*p.racine, {{0, 1, 0}, {3, 1, 0}});                                 // 3
  AjouterCoutureLe(*p.racine->branche_a(), H_Null, {{0, 0, 0}, {0, 5, 0}});    // 5
  t_arbre_zones* layer = AjouterLayer(*p.racine);
  AjouterCoutureLe(*layer, H_Null, {{0, 0, 0}, {7, 0, 0}});                    // 7
  struct Cas {
    bool coutures, filles, recurse;
    float attendu;
  };
  // Recursion reaches branches and layers: ordinary seams give 2 + 5 + 7 = 14, and the zone seam
  // brings 17. Zone seams alone stay at 3 with recursion because neither the branches nor the
  // layer is cut.
  const Cas cas[] = {{true, false, false, 2}, {false, true, false, 3}, {true, true, false, 5},
                     {true, false, true, 14}, {false, true, true, 3}, {true, true, true, 17},
                     {false, false, true, 0}};
  for (const Cas& c : cas)
    EXPECT_NEAR(zone_requetes::GetTotalSeamLength(*p.racine, c.coutures, c.filles, c.recurse), c.attendu, 1e-5)
        << c.coutures << c.filles << c.recurse;
}

// Passing a luff makes this behave like an inner call of the recursion: ends are counted along
// that line and their positions are left unsorted. The luff here is the segment x = 0 from height
// 0 to 2.
TEST(ZonesRequetes, ZoneSeamEndsOnAGivenLuffAreCounted) {
  PlanCarre p(0);
  auto guindant = Poly({{0, 0, 0}, {0, 2, 0}});
  CouperLe(*p.racine, {{0, 1, 0}, {2, 1, 0}});                          // luff to leech: 1
  CouperLe(*p.racine->branche_a(), {{0, 0.5f, 0}, {1, 1, 0}, {0, 1.5f, 0}});  // both ends on the luff: 2
  CouperLe(*p.racine->branche_b(), {{1, 0, 0}, {2, 2, 0}});             // neither end: 0
  Couper(*AjouterLayer(*p.racine));                                     // layers are not visited
  t_liste_reels positions;
  EXPECT_EQ(zone_requetes::RetourneNbZoneSeamsOnLuff(*p.racine, &positions, guindant.get()), 3);
  // Below the top call the positions stay as measured from the luff's first point.
  ASSERT_EQ(positions.Count(), 3);
  // The order is that of the walk: the root's seam first at 1, then the two ends found in branch A
  // at 0.5 and 1.5.
  EXPECT_NEAR(positions.GET_valeur(0), 1, 1e-5);
  EXPECT_NEAR(positions.GET_valeur(1), 0.5f, 1e-5);
  EXPECT_NEAR(positions.GET_valeur(2), 1.5f, 1e-5);
  // The list of positions is optional; the count does not depend on it.
  EXPECT_EQ(zone_requetes::RetourneNbZoneSeamsOnLuff(*p.racine, nullptr, guindant.get()), 3);
}

// With no luff passed, the function finds it on the battens plan, then sorts the positions and
// measures them from the tack.
TEST(ZonesRequetes, TopCallTakesTheBattensPlanLuffAndGivesSortedDistancesFromTheTack) {
  PlanCarre lattes(1);
  lattes.voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  const t_triangle T = lattes.voile.skeleton()->GetTriangle();
  // Gives the point of the luff at fraction t, with 0 at the tack and 1 at the head.
  const auto surGuindant = [&](float t) {
    return t_vect3{T.amure[0] + t * (T.drisse[0] - T.amure[0]), T.amure[1] + t * (T.drisse[1] - T.amure[1]), 0};
  };
  // The battens root's modified outline: clew, aft head point, forward head point, a luff point, tack.
  lattes.racine->f_donneesContour.f_polygone_contour_modifie =
      Poly({T.ecoute, T.corne, T.drisse, surGuindant(0.5f), T.amure, T.ecoute});
  // The flag goes with the outline put in by hand and marks it as current, so it must be set
  // together with it.
  lattes.racine->f_donneesContour.f_Polygone_Contour_modifie_ok = true;
  const double L = std::hypot(T.drisse[0] - T.amure[0], T.drisse[1] - T.amure[1]);

  // The zone tree asked belongs to the same sail (here the battens tree itself).
  CouperLe(*lattes.racine, {surGuindant(0.25f), {-5, 3, 0}});
  // The walk meets the ends at 0.25, 0.75 and 0.4 of the luff, so the ascending result expected
  // below needs a real sort.
  CouperLe(*lattes.racine->branche_a(), {surGuindant(0.75f), {-3, 7, 0}, surGuindant(0.4f)});
  t_liste_reels positions;
  EXPECT_EQ(zone_requetes::RetourneNbZoneSeamsOnLuff(*lattes.racine, &positions, nullptr), 3);
  ASSERT_EQ(positions.Count(), 3);
  EXPECT_NEAR(positions.GET_valeur(0), 0.25 * L, 1e-3);
  EXPECT_NEAR(positions.GET_valeur(1), 0.4 * L, 1e-3);
  EXPECT_NEAR(positions.GET_valeur(2), 0.75 * L, 1e-3);

  // Without a battens plan there is no luff and nothing counts.
  PlanCarre coupe(0);
  // One end of this seam lies on x = 0 and would count if that side were given as the luff. The
  // list still holds the three earlier positions, so just the returned count is checked.
  CouperLe(*coupe.racine, {{0, 1, 0}, {2, 1, 0}});
  EXPECT_EQ(zone_requetes::RetourneNbZoneSeamsOnLuff(*coupe.racine, &positions, nullptr), 0);
}

// The two paths have lengths 3 and 1, so 4 in all. Two fibres per path give 8, the denier turns
// that into a weight of 8 * 900 / 9000 = 0.8, and a resin ratio of 0.5 raises the last total to
// 0.8 * 1.5 = 1.2.
TEST(ZonesRequetes, FibreTotalsSumTheGatheredPathsOfEachScript) {
  PlanCarre p(3);
  Couper(*p.racine);
  auto* s1 = p.racine->branche_a()->ListeScriptStringSail()->get_ScriptStringSail(
      p.racine->branche_a()->ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>()));
  s1->f_Head_NbFibers = 2;
  s1->f_FiberDenier = 900;
  s1->f_ResinWeightRatio = 0.5f;
  // The gathered paths as the fibre layer leaves them on the root (not owned there).
  auto a = Poly({{0, 0, 0}, {3, 0, 0}}), b = Poly({{0, 0, 0}, {0, 1, 0}});
  p.racine->f_donneesFibres.f_RecurseRealStringVizadPaths =
      std::make_unique<std::vector<t_polygone_3d*>>(std::vector<t_polygone_3d*>{a.get(), b.get()});
  // Paths and scripts match by index. The same script appears twice because both paths come from
  // it.
  p.racine->f_donneesFibres.f_RecurseRealStringVizadRefScript =
      std::make_unique<std::vector<t_ScriptStringSail*>>(std::vector<t_ScriptStringSail*>{s1, s1});
  // The flag marks the two lists as up to date, so the totals are taken from what was set here.
  p.racine->f_donneesFibres.f_RecurseRealStringVizadPathsValid = true;
  float passes = 0, fibres = 0, poids = 0, resine = 0;
  zone_fibres::GetTotalFibreInfo(*p.racine, passes, fibres, poids, resine);
  EXPECT_NEAR(passes, 4, 1e-5);
  EXPECT_NEAR(fibres, 8, 1e-5);
  EXPECT_NEAR(poids, 4 * 2 * 900 / 9000.0, 1e-5);
  EXPECT_NEAR(resine, 0.8 * 1.5, 1e-5);
  // A script without paths weighs nothing: the fibre-and-resin total falls to 0.
  p.racine->branche_b()->ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
  zone_fibres::GetTotalFibreInfo(*p.racine, passes, fibres, poids, resine);
  // The fibre weight keeps the 0.8 of the first script; the total with resin is the one that
  // drops.
  EXPECT_NEAR(poids, 0.8, 1e-5);
  EXPECT_EQ(resine, 0);
}

// The outputs start at 5 to show that each is written even when there is nothing to sum. The last
// one gets -1 when no script exists, which differs from the 0 given for a script without paths.
TEST(ZonesRequetes, FibreTotalsWithoutScriptsAreZeroAndMinusOne) {
  PlanCarre p(3);
  Couper(*p.racine);
  float passes = 5, fibres = 5, poids = 5, resine = 5;
  zone_fibres::GetTotalFibreInfo(*p.racine, passes, fibres, poids, resine);
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(fibres, 0);
  EXPECT_EQ(poids, 0);
  EXPECT_EQ(resine, -1);
}

// The cutting plan of the flat test sail, its root cut by horizontal seams.
struct PlanPlat {
  // The plan is built on the sail held here, so the sail is declared first and destroyed last. The
  // zone pointer is a view into the tree owned by the plan.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  PlanPlat()
      : sail(testsupport::FlatSailDesign(), testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle),
             Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  static testsupport::OptionsSurfaceTest Grille() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
    o.nS = o.nT = 11;
    return o;
  }
  // The height is a fraction of the projected outline, from 0 at its lowest point to 1 at its
  // highest. It should lie strictly between the two, so that the horizontal line crosses the
  // outline twice.
  void AjouterCoutureA(float h) {
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    // One pass finds the lowest and highest points and sums the x values. Their mean gives the
    // line a starting point within the width of the outline.
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    zone->ajouter_couture(
        std::make_unique<t_couture>(zone, res, 0.01f, cubik, DispoContraintesParDefaut(), false, false, false, 0));
  }
};

// Two seams across the root make three panels, and each must yield a flat image. The layer is
// added after the panels are counted and must not bring a fourth one.
TEST(ZonesRequetes, FlatPanelsOfEveryPanelOfTheFinalZonesLayersSkipped) {
  PlanPlat p;
  p.AjouterCoutureA(0.3f);
  p.AjouterCoutureA(0.6f);
  ASSERT_EQ(zone_delimitation::NbPanneaux(*p.zone), 3);
  AjouterLayer(*p.zone);
  std::vector<std::unique_ptr<t_ImageBase>> panneaux;
  zone_panneaux::FillListePanneauxRecurse(*p.zone, panneaux);
  ASSERT_EQ(panneaux.size(), 3u);
  for (const auto& panneau : panneaux) EXPECT_NE(panneau, nullptr);
}

}  // namespace zones_requetes_test
