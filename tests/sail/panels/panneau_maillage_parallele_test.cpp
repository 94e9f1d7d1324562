// Mesh lines parallel to a straight mesh-control seam on hand-made square panels placed
// across the seam, around one of its ends, beside it and beyond it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneau_maillage_parallele_test {

testsupport::OptionsSurfaceTest GrilleMP() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 2;
  o.nS = o.nT = 5;
  return o;
}

t_planMaillage PlanXYMP() {
  t_planMaillage p;
  p.planMoyen = true;
  p.P0 = {0, 0, 0};
  p.N0 = {0, 0, 1};
  p.U = {1, 0, 0};
  p.V = {0, 1, 0};
  return p;
}

// The flat sail's root zone with a straight mesh-control seam at 0.3 rad and a square
// panel of side 1 in the zone's plane (z = 0 in 3D).
struct PanneauParallele {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  t_vect2 A{}, B{}, u{}, t{};
  t_polygone_2d c2, k2;
  t_polygone_3d c3, k3;
  t_liste_entiers pos, virt;
  t_3dAdevelopper m;
  PanneauParallele()
      : sail(testsupport::FlatSailDesign(), testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle),
             GrilleMP()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    zone->f_reglages.f_methodeMailleur = MAILLAGE_PARALLELE;
    zone_delimitation::creerCoutureMailleurDroite(*zone, 0.3f);
    const t_polygone_2d& Q = zone->couture_mailleur()->polygone2d_projection();
    A = Q.premier(), B = Q.dernier();
    const float L = std::hypot(B[0] - A[0], B[1] - A[1]);
    u = {(B[0] - A[0]) / L, (B[1] - A[1]) / L};
    t = {-u[1], u[0]};
  }
  // The square centred at c, with the seam positions of its bottom and top sides.
  void Carre(t_vect2 c) {
    const std::vector<t_vect2> pts{{c[0] - 0.5f, c[1] - 0.5f}, {c[0] + 0.5f, c[1] - 0.5f}, {c[0] + 0.5f, c[1] + 0.5f},
                                   {c[0] - 0.5f, c[1] + 0.5f}, {c[0] - 0.5f, c[1] - 0.5f}};
    for (const t_vect2& p : pts) c2.Ajouter(p), c3.ajouter({p[0], p[1], 0}), k2.Ajouter(p), k3.ajouter({p[0], p[1], 0});
    pos.ajouter(0), pos.ajouter(1), pos.ajouter(3), pos.ajouter(2);
  }
  bool Rangees() {
    int32_t iNoeud = 0;
    return zone_panneaux::CalculerRangeesCouturesPanneau(*zone, m, iNoeud, PlanXYMP(), c2, k2, c3, k3, pos, virt,
                                                         nullptr);
  }
};

TEST(RangeesParalleles, LinesFollowAStraightControlSeamWhereverThePanelLiesAgainstIt) {
  struct Cas {
    const char* nom;
    // Centre of the square from the seam's start A, its end B, along u and across t.
    bool depuisB;
    float le_long, en_travers;
  };
  const Cas cas[] = {
      {"across its middle (two crossings)", false, 2.0f, 0.0f},
      {"around its start (one crossing)", false, 0.0f, 0.0f},
      {"around its end (one crossing)", true, 0.0f, 0.0f},
      {"beside it (no crossing, brought over it)", false, 2.0f, 3.0f},
      {"beyond its end (no crossing, last segment)", true, 3.0f, 2.0f},
      {"before its start (no crossing, first segment)", false, -3.0f, -2.0f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PanneauParallele p;
    const t_vect2 O = c.depuisB ? p.B : p.A;
    p.Carre({O[0] + c.le_long * p.u[0] + c.en_travers * p.t[0], O[1] + c.le_long * p.u[1] + c.en_travers * p.t[1]});
    ASSERT_TRUE(p.Rangees());
    ASSERT_EQ(p.m.f_Mailles_coutures.Count(), 2);
    const int32_t n = p.m.f_Mailles_coutures.GET_count(0);
    ASSERT_EQ(p.m.f_Mailles_coutures.GET_count(1), n);
    // Station lines across the square: each joins row A to row B along the seam.
    int32_t paralleles = 0;
    for (int32_t k = 0; k < n; ++k) {
      const t_vect3 a = p.m.f_Noeuds_coutures.get_element(p.m.f_Mailles_coutures.GET_valeur(0, k).numero);
      const t_vect3 b = p.m.f_Noeuds_coutures.get_element(p.m.f_Mailles_coutures.GET_valeur(1, k).numero);
      const float dx = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dx, dy);
      if (l > 1e-3f && std::fabs(dx * p.u[1] - dy * p.u[0]) / l < 1e-3f) ++paralleles;
    }
    EXPECT_GE(paralleles, 10);
  }
}

}  // namespace panneau_maillage_parallele_test
