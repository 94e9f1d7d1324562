// Polar-spline conversion and straightening of seams, and the angle adjustment of a
// newly laid seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/ke_zones_attente_redressement.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace panneaux_redressement_test {

testsupport::OptionsSurfaceTest GrilleRD() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The root zone of a cutting plan of the flat test sail.
struct ZoneRD {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  ZoneRD()
      : sail(testsupport::FlatSailDesign(), testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle),
             GrilleRD()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // A seam across the zone at relative height h, tilted by p_pente (dy / dx).
  t_res_idpoly Coupe(float h, float p_pente) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, p_pente}, res);
    return res;
  }
  t_couture* AjouterCouture(float h, float p_pente = 0) {
    auto c = std::make_unique<t_couture>(zone, Coupe(h, p_pente), 0, cubik, DispoContraintesParDefaut(), false, false,
                                         false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  t_couture* AjouterCoutureGeo(float h) {
    auto c = std::make_unique<t_couture_Geo>(zone, Coupe(h, 0), 0, DispoContraintesParDefaut(), false, false, false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
};

float AngleEntre(const t_vect2& a, const t_vect2& b) {
  return std::atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1]);
}

t_vect2 Corde(t_couture& c) {
  bool v1 = false, v2 = false;
  t_vect2 A{}, B{};
  c.f_courbe->get_point_controle_valide(0, v1, A);
  c.f_courbe->get_point_controle_valide(2, v2, B);
  return {B[0] - A[0], B[1] - A[1]};
}

TEST(ConvertSeamTypeToSPolaire, PlainSeamKeepsItsObjectGeodesicSeamIsReplacedAtItsIndex) {
  ZoneRD z;
  t_couture* simple = z.AjouterCouture(0.3f);
  t_couture* geo = z.AjouterCoutureGeo(0.6f);
  const t_vect3 debutGeo = geo->polygone3d().premier();

  t_couture* c = simple;
  zone_coutures::ConvertSeamTypeToSPolaire(*z.zone, c);
  EXPECT_EQ(c, simple);
  ASSERT_TRUE(dynamic_cast<t_courbe_spolaire*>(c->f_courbe.get()));
  EXPECT_FALSE(c->f_courbe->CourbeParametree());

  c = geo;
  zone_coutures::ConvertSeamTypeToSPolaire(*z.zone, c);
  ASSERT_EQ(z.zone->NbCoutures(), 2);
  EXPECT_EQ(z.zone->get_couture(1), c);
  EXPECT_FALSE(dynamic_cast<t_couture_Geo*>(c));
  ASSERT_TRUE(dynamic_cast<t_courbe_spolaire*>(c->f_courbe.get()));
  EXPECT_FALSE(c->f_courbe->CourbeParametree());
  // The copy lies where the geodesic seam lay.
  const t_vect3 d = c->polygone3d().premier();
  EXPECT_LT(std::hypot(d[0] - debutGeo[0], d[1] - debutGeo[1], d[2] - debutGeo[2]), 1e-3f);

  // The stand-in wrapper converts too.
  t_couture* autre = z.AjouterCouture(0.8f);
  ZoneConvertirCoutureEnSPolaire(*z.zone, *autre);
  EXPECT_TRUE(dynamic_cast<t_courbe_spolaire*>(autre->f_courbe.get()));
}

TEST(CalcSplinePincePourRedressementCouture, EdgeInTheSeamChordFrameOrNothing) {
  ZoneRD z;
  t_couture* c = z.AjouterCouture(0.5f);
  testsupport::ScriptedDialogs dialogs;
  T_Spolaire spline;
  t_polygone_2d bord;
  for (bool avant : {true, false}) {
    SCOPED_TRACE(avant);
    ASSERT_TRUE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, 0, spline, bord, avant, false));
    ASSERT_GE(bord.Count(), 2);
    const t_vect2 a = bord.premier(), b = bord.dernier();
    EXPECT_NEAR(a[0], 0, 1e-4);
    EXPECT_NEAR(a[1], 0, 1e-4);
    EXPECT_NEAR(b[1], 0, 1e-4);
    // A straight seam on a flat sail: its flat edge has the seam's length.
    EXPECT_NEAR(b[0], c->polygone3d().longueur_dev(), 0.01f * c->polygone3d().longueur_dev());
  }
  // No seam there, and no zone seam.
  EXPECT_FALSE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, 3, spline, bord, true, false));
  EXPECT_EQ(bord.Count(), 0);
  EXPECT_FALSE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, -1, spline, bord, true, false));
  // Panels delimited by pairs of seams.
  z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 1;
  if (zone_delimitation::TypeDelimitationPanneau(*z.zone) == 1) {
    EXPECT_FALSE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, 0, spline, bord, true, false));
  }
}

TEST(RedresserSPolaire, StraightSeamGetsFortyPolesOnceThenIsLeftAlone) {
  ZoneRD z;
  t_couture* c = z.AjouterCouture(0.5f, 0.1f);
  testsupport::ScriptedDialogs dialogs;
  zone_coutures::ConvertSeamTypeToSPolaire(*z.zone, c);
  auto* courbe = dynamic_cast<t_courbe_spolaire*>(c->f_courbe.get());
  ASSERT_TRUE(courbe);
  bool ok = false, modifiee = false;
  int32_t tours = -1;
  const float seuil = 0.002f;
  zone_panneaux::RedresserSPolaire(*z.zone, 0, courbe, c, true, ok, seuil, tours, false, modifiee);
  EXPECT_TRUE(modifiee);
  EXPECT_TRUE(ok);
  EXPECT_EQ(courbe->ListePoles().Count(), 40);
  EXPECT_GE(tours, 1);
  EXPECT_LE(tours, 350);

  // Now within t / 1.5 with 40 poles: nothing is reworked and nothing flattened but the check.
  const int32_t avant = t_arbre_zones::s_compteurDeveloppementsRedressement;
  zone_panneaux::RedresserSPolaire(*z.zone, 0, courbe, c, true, ok, seuil, tours, false, modifiee);
  EXPECT_FALSE(modifiee);
  EXPECT_TRUE(ok);
  EXPECT_EQ(tours, 0);
  EXPECT_EQ(t_arbre_zones::s_compteurDeveloppementsRedressement - avant, 1);

  // The wrapper forwards for a seam of the zone.
  EXPECT_TRUE(ZoneRedresserCoutureSPolaire(*z.zone, *c, 0, 1, seuil, false, modifiee));
  EXPECT_FALSE(modifiee);
  // As the zone seam of a zone that has none: no flat edge, so not acceptable.
  EXPECT_FALSE(ZoneRedresserCoutureSPolaire(*z.zone, *c, -1, 1, seuil, false, modifiee));
}

TEST(RedresserSPolaire, NotAPolarSplineOrNoEdgeChangesNothing) {
  ZoneRD z;
  t_couture* c = z.AjouterCouture(0.5f);
  bool ok = true, modifiee = true;
  int32_t tours = -1;
  // A cubic curve is not straightened.
  zone_panneaux::RedresserSPolaire(*z.zone, 0, c->f_courbe.get(), c, true, ok, 0.002f, tours, false, modifiee);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(modifiee);
  EXPECT_EQ(tours, 0);
}

struct CasAngle {
  int32_t nbPosees;
  bool cibleAtteinte;
};

TEST(AjusterAngleCouture, PassesFollowTheBlockAndTheOpening) {
  testsupport::ScriptedDialogs dialogs;
  for (const CasAngle& cas : {CasAngle{1, false}, CasAngle{2, true}, CasAngle{2, false}}) {
    SCOPED_TRACE(cas.nbPosees * 10 + cas.cibleAtteinte);
    ZoneRD z;
    z.AjouterCouture(0.3f);
    t_couture* c = z.AjouterCouture(0.6f);
    const t_vect2 avant = Corde(*c);
    T_BlocScriptDecoupe bloc;
    // Two parallel seams on a flat sail: the panel opens by 0.
    bloc.f_decallageAngulaireEntreCoutures = cas.cibleAtteinte ? 0.f : 0.05f;
    int32_t tours = -1;
    zone_panneaux::AjusterAngleCouture(*z.zone, 1, *c, bloc, nullptr, cas.nbPosees, tours);
    const float tourne = AngleEntre(avant, Corde(*c));
    if (cas.nbPosees == 1 || cas.cibleAtteinte) {
      EXPECT_EQ(tours, 0);
      EXPECT_NEAR(tourne, 0, 1e-6);
    } else {
      EXPECT_GE(tours, 1);
      EXPECT_LE(tours, 5);
      // The seam turned by about the wanted angle, the way that opens the panel.
      EXPECT_NEAR(std::fabs(tourne), 0.05f, 0.02f);
    }
  }
}

// Seams standing for slides across the zone; the listing points are their first ends on
// the outline (a straight edge of the test sail). The spreading moves their first control point.
struct BordSlides {
  ZoneRD z;
  std::vector<t_couture*> coutures;
  std::vector<t_vect3> points;
  std::vector<int32_t> types;
  explicit BordSlides(const std::vector<int32_t>& p_types) {
    float h = 0.1f;
    for (int32_t t : p_types) {
      t_couture* c = z.AjouterCouture(h);
      c->f_TypeCouture = t == 3 ? H_Slide : H_Null;
      coutures.push_back(c);
      types.push_back(t);
      points.push_back(c->polygone3d().premier());
      h += 0.8f / float(p_types.size());
    }
  }
  t_vect2 Debut(size_t i) {
    bool v = false;
    t_vect2 P{};
    coutures[i]->f_courbe->get_point_controle_valide(0, v, P);
    return P;
  }
  // The plane point a of the way from listing point i to listing point j.
  t_vect2 Entre(size_t i, size_t j, float a) {
    const t_vect3 A = points[i], B = points[j];
    return z.zone->contour()->Projeter_Point3d_Sur_PlanRef(
        {A[0] + a * (B[0] - A[0]), A[1] + a * (B[1] - A[1]), A[2] + a * (B[2] - A[2])});
  }
  float Longueur(size_t i, size_t j) {
    const t_vect3 A = points[i], B = points[j];
    return std::hypot(B[0] - A[0], B[1] - A[1], B[2] - A[2]);
  }
};

float Dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

TEST(RepartirSlidesSuperieurs, SlidesAfterTheMovedOneAreSpreadUpToTheBattenOrReef) {
  testsupport::ScriptedDialogs dialogs;
  {
    // Corner, moved slide, three slides, full batten without margin: quarters of the way.
    BordSlides b({0, 3, 3, 3, 3, 1});
    b.z.zone->f_reglages.f_SlideMinDistanceFromFullBatten = -1e-4f;
    ASSERT_TRUE(zone_coutures::RepartirSlidesSuperieursSurBord(*b.z.zone, b.points, b.coutures, b.types,
                                                               false, b.coutures[1], b.z.zone->contour()));
    for (size_t g = 1; g <= 3; ++g) EXPECT_LT(Dist2(b.Debut(1 + g), b.Entre(1, 5, 0.25f * float(g))), 2e-3f) << g;
  }
  {
    // A reef margin of a third of the way keeps the last slide that far below it.
    BordSlides b({3, 3, 3, 3, 2});
    const float L = b.Longueur(0, 4), marge = L / 3;
    b.z.zone->f_reglages.f_SlideMinDistanceFromReef = marge;
    ASSERT_TRUE(zone_coutures::RepartirSlidesSuperieursSurBord(*b.z.zone, b.points, b.coutures, b.types,
                                                               false, b.coutures[0], b.z.zone->contour()));
    const float pas = (L - marge - 1e-4f) / 3;
    for (size_t g = 1; g <= 3; ++g) EXPECT_LT(Dist2(b.Debut(g), b.Entre(0, 4, pas * float(g) / L)), 2e-3f) << g;
  }
}

TEST(RepartirSlidesSuperieurs, NothingMovesWithoutSlidesBetweenOrWithoutAStop) {
  testsupport::ScriptedDialogs dialogs;
  struct Cas {
    std::vector<int32_t> types;
    size_t deplace;
    bool premierBord;
  };
  for (const Cas& cas : {Cas{{0, 3, 1, 3}, 1, false},   // followed directly by a batten
                         Cas{{0, 3, 3, 3}, 1, false},   // the listing ends on slides
                         Cas{{0, 1, 3, 3}, 3, false},   // the last element
                         Cas{{3, 3, 3, 2}, 0, true}}) {  // reversed: the moved slide ends up last
    SCOPED_TRACE(cas.deplace);
    BordSlides b(cas.types);
    std::vector<t_vect2> avant;
    for (size_t i = 0; i < b.coutures.size(); ++i) avant.push_back(b.Debut(i));
    EXPECT_FALSE(zone_coutures::RepartirSlidesSuperieursSurBord(*b.z.zone, b.points, b.coutures, b.types,
                                                                cas.premierBord, b.coutures[cas.deplace],
                                                                b.z.zone->contour()));
    for (size_t i = 0; i < b.coutures.size(); ++i) EXPECT_EQ(b.Debut(i), avant[i]);
  }
  // On the first edge the lists are reversed: from the slide listed last towards the reef listed first.
  BordSlides b({2, 3, 3, 3});
  b.z.zone->f_reglages.f_SlideMinDistanceFromReef = -1e-4f;
  ASSERT_TRUE(zone_coutures::RepartirSlidesSuperieursSurBord(*b.z.zone, b.points, b.coutures, b.types, true,
                                                             b.coutures[3], b.z.zone->contour()));
  EXPECT_LT(Dist2(b.Debut(2), b.Entre(3, 0, 1.f / 3)), 2e-3f);
  EXPECT_LT(Dist2(b.Debut(1), b.Entre(3, 0, 2.f / 3)), 2e-3f);
}

TEST(SplinesPince, OneRequestComputesEverySeamOnceUntilTheZoneIsInvalidated) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRD z;
  z.AjouterCouture(0.3f);
  z.AjouterCouture(0.6f, 0.05f);
  const int32_t avant = t_arbre_zones::s_compteurDeveloppementsPince;
  t_Spline* pince = zone_panneaux::get_SplinePince(*z.zone, 1);
  ASSERT_TRUE(pince);
  // Three panels flattened for two seams.
  EXPECT_EQ(t_arbre_zones::s_compteurDeveloppementsPince - avant, 3);
  EXPECT_EQ(pince->nbPoles(), 20);
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    t_Spline* p = zone_panneaux::get_SplinePince(*z.zone, i);
    ASSERT_EQ(p->nbPoles(), 20);
    EXPECT_EQ(p->ListePoints(0)[1], 0);
    EXPECT_EQ(p->ListePoints(19)[1], 0);
    // The two sides of a seam of a flat sail are the same curve: no dart.
    for (int32_t k = 0; k < 20; ++k) EXPECT_NEAR(p->ListePoints(k)[1], 0, 2e-3f) << k;
    EXPECT_GE(zone_panneaux::get_SplinePinceAvant(*z.zone, i)->nbPoles(), 2);
    EXPECT_GE(zone_panneaux::get_SplinePinceApres(*z.zone, i)->nbPoles(), 2);
  }
  EXPECT_EQ(t_arbre_zones::s_compteurDeveloppementsPince - avant, 3);
  z.zone->invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  zone_panneaux::get_SplinePinceAvant(*z.zone, 0);
  EXPECT_EQ(t_arbre_zones::s_compteurDeveloppementsPince - avant, 6);
  // Outside the seams: an empty spline, nothing flattened.
  EXPECT_LE(zone_panneaux::get_SplinePince(*z.zone, 2)->nbPoles(), 0);
  EXPECT_LE(zone_panneaux::get_SplinePince(*z.zone, -1)->nbPoles(), 0);
  EXPECT_EQ(t_arbre_zones::s_compteurDeveloppementsPince - avant, 6);
}

TEST(SplinesPince, PanelsDelimitedByPairsOfSeamsHaveNoDarts) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRD z;
  z.AjouterCouture(0.3f);
  z.AjouterCouture(0.6f);
  z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 1;
  ASSERT_EQ(zone_delimitation::TypeDelimitationPanneau(*z.zone), 1) << "the zone does not take the seam pairs' delimitation";
  const int32_t avant = t_arbre_zones::s_compteurDeveloppementsPince;
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_LE(zone_panneaux::get_SplinePince(*z.zone, i)->nbPoles(), 0);
    EXPECT_LE(zone_panneaux::get_SplinePinceAvant(*z.zone, i)->nbPoles(), 0);
    EXPECT_LE(zone_panneaux::get_SplinePinceApres(*z.zone, i)->nbPoles(), 0);
  }
  EXPECT_EQ(t_arbre_zones::s_compteurDeveloppementsPince, avant);
}

}  // namespace panneaux_redressement_test
