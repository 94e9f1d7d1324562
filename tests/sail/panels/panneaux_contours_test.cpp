// Internal panel outlines of zones laid on the flat and cambered test sails: seams across
// the cutting plan's root zone, with and without overlaps.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneaux_contours_test {

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// A sail with its test mould and the root zone of a plan of the given type.
struct ZoneVoile {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit ZoneVoile(const testsupport::SailDesign& design, int32_t type = 0) : sail(design, {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), type);
    zone = plan->f_arbre_zones.get();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // The crossings of the line through the outline at height ratio h, with direction d.
  t_res_idpoly Croisements(float h, t_vect2 d = {1, 0}) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, d, res);
    return res;
  }
  t_couture* AjouterCouture(float h, float recou = 0, t_vect2 d = {1, 0}) {
    auto c = std::make_unique<t_couture>(zone, Croisements(h, d), recou, cubik, DispoContraintesParDefaut(), false,
                                         false, false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
};

// Tolerance of the plane geometry of these sails (metres).
constexpr float kTol = 1e-4f;

bool PresDe(const t_vect2& a, const t_vect2& b) { return std::fabs(a[0] - b[0]) < kTol && std::fabs(a[1] - b[1]) < kTol; }

void ControlerFermeture(t_arbre_zones& z, int32_t p) {
  const t_polygone_2d& c = z.get_contour_interne(p);
  ASSERT_GE(c.Count(), 3);
  EXPECT_EQ(c.premier(), c.dernier());
  EXPECT_EQ(z.get_contour_interne3D(p).Count(), c.Count());
  EXPECT_EQ(z.get_contour_interne3DSansRecou(p).Count(), z.get_contour_interneSansRecou(p).Count());
  for (const t_polygone_2d* coins : {&z.get_coins_interne(p), &z.get_coins_interne_avec_recou(p)}) {
    ASSERT_GE(coins->Count(), 2);
    EXPECT_EQ(coins->premier(), coins->dernier());
  }
}

TEST(UneCouture, PanelZeroLiesLeftOfTheSeamAndBothBeginWithIt) {
  for (const auto& design : {testsupport::FlatSailDesign(), testsupport::CamberedSailDesign()}) {
    ZoneVoile z(design);
    t_couture* s = z.AjouterCouture(0.5f);
    const t_vect3 a = s->f_courbe->Point_a(0), b = s->f_courbe->Point_a(1);
    ASSERT_EQ(z.zone->NbPanneaux(), 2);
    for (int32_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p);
      ControlerFermeture(*z.zone, p);
      t_polygone_2d& c = z.zone->get_contour_interne(p);
      EXPECT_TRUE(PresDe(c.premier(), {a[0], a[1]}));
      const t_liste_entiers& pos = z.zone->Get_indicesPositionsCoutureSurContourInterne(p);
      ASSERT_EQ(pos.Count(), 2);
      EXPECT_EQ(pos.get_valeur(0), 0);
      EXPECT_TRUE(PresDe(c.get_element(pos.get_valeur(1)), {b[0], b[1]}));
      // Left of a seam running along +x is +y.
      const float cote = c.BaryCentre()[1] - a[1];
      EXPECT_TRUE(p == 0 ? cote > 0 : cote < 0) << cote;
      // Without overlap both outlines are the same.
      const t_polygone_2d& sans = z.zone->get_contour_interneSansRecou(p);
      ASSERT_EQ(sans.Count(), c.Count());
      for (int32_t i = 0; i < c.Count(); ++i) EXPECT_EQ(sans.get_element(i), c.get_element(i));
    }
    // The two panels share the zone.
    const float total = z.zone->get_contour_interne(0).surface() + z.zone->get_contour_interne(1).surface();
    EXPECT_NEAR(total, t_polygone_2d(z.R()).surface(), 1e-3 * total);
  }
}

}  // namespace panneaux_contours_test
