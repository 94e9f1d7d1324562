// Orvane seam pairs: their stream record, the rebuild of their guides, the zone's pair
// list, and the seams laid between the guides.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/ke_coutureOrvane.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_orvane_test {

using arbre_zones_fixture::PlanCarre;
using testsupport::CoutureComptage;

// A polar-spline guide from p_debut to p_fin in the zone plane with inner poles at the
// given (chord position, point) pairs.
std::unique_ptr<CoutureComptage> Guide(t_arbre_zones* p_zone, t_vect2 p_debut, t_vect2 p_fin,
                                       const std::vector<t_vect2>& p_poles) {
  auto c = std::make_unique<CoutureComptage>(p_zone);
  auto courbe = std::make_unique<t_courbe_spolaire>(t_vect3{p_debut[0], p_debut[1], 0},
                                                    t_vect3{p_fin[0], p_fin[1], 0},
                                                    t_vect3{p_debut[1] - p_fin[1], p_fin[0] - p_debut[0], 0});
  // The poles are created one at a time, in the order given, and numbered 10, 20 and so on. An
  // empty list leaves a guide with its two ends only.
  for (size_t f = 0; f < p_poles.size(); ++f) {
    // Point 1 has to be set before temps_actif is read, since the split is made at that parameter.
    // The new pole is then put exactly on the wanted point through its own number.
    courbe->set_point_controle(1, p_poles[f]);
    courbe->diviser(courbe->temps_actif());
    courbe->set_point_controle(10 * int32_t(f + 1), p_poles[f]);
  }
  c->f_courbe = std::move(courbe);
  return c;
}

// A point of the square (0, 0)-(2, 2) in its zone plane.
t_vect2 Pl(t_arbre_zones& z, float x, float y) { return z.contour()->Projeter_Point3d_Sur_PlanRef({x, y, 0}); }
// Linear blend from a at f = 0 to b at f = 1, used as the expected position of a seam between two
// guides.
t_vect2 Mix(t_vect2 a, t_vect2 b, float f) { return {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])}; }

// The count includes both ends, so a guide with one inner pole gives 3. The cast is unchecked and
// requires the seam to carry a polar-spline curve.
int32_t NbPoles(t_couture& c) { return static_cast<t_courbe_spolaire&>(*c.f_courbe).ListePoles().Count(); }

void ExpectPres(t_vect2 a, t_vect2 b, double tol, int j) {
  EXPECT_NEAR(a[0], b[0], tol) << j;
  EXPECT_NEAR(a[1], b[1], tol) << j;
}

// With n seams between, n + 1 are laid at the fractions j / n. For n = 3 these are 0, 1/3, 2/3 and
// 1, so the first and last lie on the guides. The starts run from y = 0.3 to 1.8, which puts seam
// 1 at 0.3 + 1.5 / 3 = 0.8.
TEST(OrvaneEntreGuides, ThreeBetweenGivesFourSeamsAtEvenFractionsAndTheOldSeamsGo) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  // An ordinary seam present beforehand. It must be gone after the call, otherwise the count would
  // be 5.
  z.ajouter_couture(std::make_unique<CoutureComptage>(&z));
  const t_vect2 P0 = Pl(z, 0, 0.3f), P2 = Pl(z, 2, 0.6f), P1 = Pl(z, 1, 0.5f);
  const t_vect2 Q0 = Pl(z, 0, 1.8f), Q2 = Pl(z, 2, 1.5f), Q1 = Pl(z, 1.2f, 1.9f);
  zone_coutures::ajouter_coutureOrvane(
      z, std::make_unique<t_coutureOrvane>(Guide(&z, P0, P2, {P1}), Guide(&z, Q0, Q2, {Q1}), 3));
  zone_coutures::OLD_reconstruire_Orvane(z);
  ASSERT_EQ(z.NbCoutures(), 4);
  for (int j = 0; j < 4; ++j) {
    t_couture& c = *z.get_couture(j);
    // The old seam and the guides are all CoutureComptage objects, so a failed cast shows that
    // this seam was newly made and is neither of them.
    EXPECT_EQ(dynamic_cast<CoutureComptage*>(&c), nullptr);
    ASSERT_EQ(NbPoles(c), 3);
    const float f = float(j) / 3;
    ExpectPres(c.f_courbe->get_point_controle(0), Mix(P0, Q0, f), 1e-6, j);
    ExpectPres(c.f_courbe->get_point_controle(2), Mix(P2, Q2, f), 1e-6, j);
    ExpectPres(c.f_courbe->get_point_controle(10), Mix(P1, Q1, f), 1e-6, j);
  }
}

// Guide one has two inner poles and guide two has one, so each seam gets one, plus its two ends.
// Poles are paired by rank: P1 blends with Q1 and the pole at (1.5, 0.6) is not used. Seam 1 of 3
// has its pole halfway, at (0.75, 1.15) in the square.
TEST(OrvaneEntreGuides, GuidesWithDifferentPoleCountsGiveTheSmallerNumberOfInnerPoles) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  const t_vect2 P1 = Pl(z, 0.5f, 0.6f), Q1 = Pl(z, 1, 1.7f);
  zone_coutures::ajouter_coutureOrvane(
      z, std::make_unique<t_coutureOrvane>(Guide(&z, Pl(z, 0, 0.5f), Pl(z, 2, 0.5f), {P1, Pl(z, 1.5f, 0.6f)}),
                                           Guide(&z, Pl(z, 0, 1.5f), Pl(z, 2, 1.5f), {Q1}), 2));
  zone_coutures::OLD_reconstruire_Orvane(z);
  ASSERT_EQ(z.NbCoutures(), 3);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(NbPoles(*z.get_couture(j)), 3) << j;
    ExpectPres(z.get_couture(j)->f_courbe->get_point_controle(10), Mix(P1, Q1, float(j) / 2), 1e-6, j);
  }
}

// With n = 0 the fraction j / n would be 0 / 0, so this count is a case of its own: a single seam
// with the ends of guide one.
TEST(OrvaneEntreGuides, NoSeamBetweenLaysOneSeamOnGuideOne) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  const t_vect2 P0 = Pl(z, 0, 0.5f), P2 = Pl(z, 2, 0.7f);
  zone_coutures::ajouter_coutureOrvane(
      z, std::make_unique<t_coutureOrvane>(Guide(&z, P0, P2, {}), Guide(&z, Pl(z, 0, 1.5f), Pl(z, 2, 1.5f), {}), 0));
  zone_coutures::OLD_reconstruire_Orvane(z);
  ASSERT_EQ(z.NbCoutures(), 1);
  ExpectPres(z.get_couture(0)->f_courbe->get_point_controle(0), P0, 1e-6, 0);
  ExpectPres(z.get_couture(0)->f_courbe->get_point_controle(2), P2, 1e-6, 0);
}

// The zone's seams are replaced only when there is a pair to lay new ones from. With an empty pair
// list the existing seam must survive the call.
TEST(OrvaneEntreGuides, WithoutPairsTheSeamsStay) {
  PlanCarre p;
  p.racine->ajouter_couture(std::make_unique<CoutureComptage>(p.racine));
  zone_coutures::OLD_reconstruire_Orvane(*p.racine);
  EXPECT_EQ(zone_coutures::NbCouturesOrvane(*p.racine), 0);
  EXPECT_EQ(p.racine->NbCoutures(), 1);
}

TEST(PairesOrvane, RebuildTakesGuideOneThenGuideTwoAndTheZoneListAddsAndRemoves) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  auto g1 = std::make_unique<CoutureComptage>(&z);
  auto g2 = std::make_unique<CoutureComptage>(&z);
  // The pair takes ownership of both guides on the next line, so the counters are reached through
  // these pointers.
  CoutureComptage *v1 = g1.get(), *v2 = g2.get();
  zone_coutures::ajouter_coutureOrvane(z, std::make_unique<t_coutureOrvane>(std::move(g1), std::move(g2), 2));
  // A pair without guides is accepted in the list and counted like the others.
  zone_coutures::ajouter_coutureOrvane(z, std::make_unique<t_coutureOrvane>());
  ASSERT_EQ(zone_coutures::NbCouturesOrvane(z), 2);
  zone_coutures::get_coutureOrvane(z, 0)->reconstruire(z.contour());
  EXPECT_EQ(v1->nbReconstruire, 1);
  EXPECT_EQ(v2->nbReconstruire, 1);
  EXPECT_EQ(v1->nbSelonContraintes + v2->nbSelonContraintes, 0);
  // An index of -1 is ignored and both pairs stay. Removing index 1 then takes out the empty pair
  // and leaves the first one with its guide.
  zone_coutures::retirer_coutureOrvane(z, -1);
  EXPECT_EQ(zone_coutures::NbCouturesOrvane(z), 2);
  zone_coutures::retirer_coutureOrvane(z, 1);
  ASSERT_EQ(zone_coutures::NbCouturesOrvane(z), 1);
  EXPECT_EQ(zone_coutures::get_coutureOrvane(z, 0)->Couture1(), v1);
}

// A full zone rebuild does both steps: it re-fits the guides, then lays the seams from them. One
// seam between gives two, at fractions 0 and 1.
TEST(PairesOrvane, AZoneRebuildRebuildsThePairsAndLaysTheirSeams) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  auto g1 = Guide(&z, Pl(z, 0, 0.5f), Pl(z, 2, 0.5f), {});
  CoutureComptage* v1 = g1.get();
  zone_coutures::ajouter_coutureOrvane(
      z, std::make_unique<t_coutureOrvane>(std::move(g1), Guide(&z, Pl(z, 0, 1.5f), Pl(z, 2, 1.5f), {}), 1));
  zone_reconstruction::reconstruireZone(z, INVALIDE_ALL, false, MR_ALL, nullptr, true, false, nullptr);
  EXPECT_EQ(v1->nbReconstruire, 1);
  EXPECT_EQ(z.NbCoutures(), 2);
}

// ---- Stream record of a pair, on a sail

struct SailZone {
  // The order of the members matters: the plan is built on the sail and the zone pointer is read
  // from the plan. Destruction runs the other way, so the plan goes before its sail.
  testsupport::VoileMouleTest sail{testsupport::FlatSailDesign()};
  std::unique_ptr<t_plan_de_coupe> plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
  t_arbre_zones* zone = plan->f_arbre_zones.get();
  // Cuts the projected outline with a horizontal line at the fraction h of its height, 0 at the
  // lowest point and 1 at the highest, and makes a seam from the intersection. The mean x only
  // gives the line a point to pass through.
  std::unique_ptr<t_couture> Couture(float h) {
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& q : R.Items()) ymin = std::min(ymin, q[1]), ymax = std::max(ymax, q[1]), xm += q[0];
    xm /= float(R.Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return std::make_unique<t_couture>(zone, res, 0.0f, 3, DispoContraintesParDefaut(), false, false, false, 0);
  }
};

TEST(PairesOrvane, ARecordRoundTripsAtEachRealWidth) {
  SailZone s;
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    for (int32_t n : {0, 5}) {
      t_coutureOrvane paire(s.Couture(0.3f), s.Couture(0.7f), n);
      TMemoryStream a;
      paire.ecrire_sur_stream(a, t_chaine8(testsupport::kFarFutureStamp), rt);
      TMemoryStream lu;
      // The reader gets a copy of the bytes, because the original stream is compared with the
      // second writing further down.
      lu.SetBytes(std::vector<uint8_t>(a.Bytes()));
      auto relue = t_coutureOrvane::loadfromStream(s.zone, lu, t_chaine8(testsupport::kFarFutureStamp), rt, false);
      // The reader must consume exactly what was written, otherwise whatever follows the record in
      // a longer stream would be read from the wrong place.
      EXPECT_EQ(lu.Position(), lu.Size());
      EXPECT_EQ(relue->NbCouturesEntre(), n);
      for (auto [g, h] : {std::pair{relue->Couture1(), paire.Couture1()}, std::pair{relue->Couture2(), paire.Couture2()}})
        for (int32_t id : {0, 2})
          ExpectPres(g->f_courbe->get_point_controle(id), h->f_courbe->get_point_controle(id), 1e-5, id);
      TMemoryStream b;
      relue->ecrire_sur_stream(b, t_chaine8(testsupport::kFarFutureStamp), rt);
      EXPECT_EQ(b.Bytes(), a.Bytes()) << int(rt) << " " << n;
      // The count closes the record.
      const std::vector<uint8_t>& o = a.Bytes();
      // Without this check, a record shorter than four bytes would make the index below wrap
      // around.
      ASSERT_GE(o.size(), 4u);
      // The count takes the last four bytes, low byte first: 5 is written as 5, 0, 0, 0, so the
      // byte at size - 4 holds it.
      EXPECT_EQ(o[o.size() - 4], uint8_t(n));
    }
  }
}

}  // namespace zones_orvane_test
