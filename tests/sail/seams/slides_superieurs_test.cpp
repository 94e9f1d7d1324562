// Upper slides: after a slide moved, the slides after it on a sail edge (as the sail lists
// them) are spread evenly up to the next full batten or reef.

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
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace slides_superieurs_test {

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The battens plan of the flat test sail, with seams across it at given heights.
struct PlanLattes {
  testsupport::VoileMouleTest sail{testsupport::FlatSailDesign(),
                                   testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle), Grille()};
  t_VoileSk& v = *sail.voile;
  t_arbre_zones* zone = nullptr;
  PlanLattes() {
    v.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&v, 1);
    zone = v.PlanDeLattes()->arbre_zones();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  t_couture* Ajouter(float h, t_TypeCouture p_type) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly coupe;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, coupe);
    auto c = std::make_unique<t_couture>(zone, coupe, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    c->f_TypeCouture = p_type;
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  t_vect2 Debut(t_couture* c) {
    bool valide = false;
    t_vect2 P{};
    c->f_courbe->get_point_controle_valide(0, valide, P);
    return P;
  }
  t_vect2 Plan(const t_vect3& p) { return zone->contour()->Projeter_Point3d_Sur_PlanRef(p); }
};

float Dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Two full battens with four slides between them; the listing of the edge they start on,
// in walking order.
struct EntreDeuxLattes : PlanLattes {
  std::vector<t_couture*> slides;
  std::vector<t_vect3> points;  // the walk: batten, four slides, batten
  std::vector<t_couture*> marche;
  EntreDeuxLattes() {
    t_couture* bas = Ajouter(0.1f, H_FullBatten);
    for (float h : {0.3f, 0.35f, 0.4f, 0.45f}) slides.push_back(Ajouter(h, H_Slide));
    Ajouter(0.9f, H_FullBatten);
    for (int32_t bord = 0; bord < 4 && marche.empty(); ++bord) {
      t_polygone_3d pts;
      t_liste_indice types;
      std::vector<t_couture*> elems;
      v.FillListeSlidesBattensReefsOnEdge(bord, pts, types, &elems);
      if (std::find(elems.begin(), elems.end(), bas) == elems.end()) continue;
      std::vector<t_vect3> p = pts.Items();
      if (bord == 0) std::reverse(p.begin(), p.end()), std::reverse(elems.begin(), elems.end());
      for (size_t i = 0; i < elems.size(); ++i)
        if (elems[i]) marche.push_back(elems[i]), points.push_back(p[i]);
    }
  }
};

TEST(SlidesSuperieurs, SlidesAfterTheMovedOneAreSpreadEvenlyUpToTheBatten) {
  testsupport::ScriptedDialogs dialogs;
  for (bool avecMarge : {false, true}) {
    SCOPED_TRACE(avecMarge);
    EntreDeuxLattes b;
    ASSERT_EQ(b.marche.size(), 6u);
    const t_vect3 P0 = b.points[1], P1 = b.points[5];
    const float L = std::hypot(P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]);
    b.zone->f_reglages.f_SlideMinDistanceFromFullBatten = avecMarge ? L / 3 : -1;
    // Without a margin: quarters of the way; with one, the last slide stays L / 3 away.
    const float pas = avecMarge ? (L - L / 3 - 1e-4f) / 3 : L / 4;
    zone_coutures::AjusterPositionSlidesSuperieurs(*b.zone, b.marche[1], b.zone->contour());
    for (size_t g = 1; g <= 3; ++g) {
      const float a = pas * float(g) / L;
      const t_vect2 attendu =
          b.Plan({P0[0] + a * (P1[0] - P0[0]), P0[1] + a * (P1[1] - P0[1]), P0[2] + a * (P1[2] - P0[2])});
      EXPECT_LT(Dist2(b.Debut(b.marche[1 + g]), attendu), 2e-3f) << g;
    }
  }
}

TEST(SlidesSuperieurs, TheZoneRebuildSpreadsThemWhenAsked) {
  testsupport::ScriptedDialogs dialogs;
  for (bool deplacer : {false, true}) {
    SCOPED_TRACE(deplacer);
    EntreDeuxLattes b;
    ASSERT_EQ(b.marche.size(), 6u);
    const t_vect3 P0 = b.points[1], P1 = b.points[5];
    // The seams keep their places through the rebuild.
    for (int32_t i = 0; i < b.zone->NbCoutures(); ++i)
      couture_ops::MAJDispoContraintesSelonPositionCourante(*b.zone->get_couture(i));
    const t_vect2 avant = b.Debut(b.marche[2]);
    zone_reconstruction::reconstruireZone(*b.zone, INVALIDE_ALL, false, MR_ALL, nullptr, true, deplacer, b.marche[1]);
    // Moved: the first slide after the moved one sits a quarter of the way to the batten.
    const t_vect2 quart = b.Plan({P0[0] + 0.25f * (P1[0] - P0[0]), P0[1] + 0.25f * (P1[1] - P0[1]),
                                  P0[2] + 0.25f * (P1[2] - P0[2])});
    if (deplacer) EXPECT_LT(Dist2(b.Debut(b.marche[2]), quart), 2e-3f);
    else EXPECT_LT(Dist2(b.Debut(b.marche[2]), avant), 1e-5f);
  }
}

TEST(SlidesSuperieurs, NothingMovesForANonSlideTheLastSlideOrWithoutABattensPlan) {
  testsupport::ScriptedDialogs dialogs;
  EntreDeuxLattes b;
  ASSERT_EQ(b.marche.size(), 6u);
  std::vector<t_vect2> avant;
  for (t_couture* c : b.slides) avant.push_back(b.Debut(c));
  // A batten, and the last slide (followed directly by the batten).
  for (t_couture* c : {b.marche[0], b.marche[4]})
    zone_coutures::AjusterPositionSlidesSuperieurs(*b.zone, c, b.zone->contour());
  zone_coutures::AjusterPositionSlidesSuperieurs(*b.zone, nullptr, b.zone->contour());
  for (size_t i = 0; i < b.slides.size(); ++i) EXPECT_EQ(b.Debut(b.slides[i]), avant[i]) << i;
  // A zone whose plan has no sail lists nothing.
  t_plan_de_coupe seul(nullptr, 1);
  EXPECT_NO_THROW(
      zone_coutures::AjusterPositionSlidesSuperieurs(*seul.arbre_zones(), b.slides[0], b.zone->contour()));
}

}  // namespace slides_superieurs_test
