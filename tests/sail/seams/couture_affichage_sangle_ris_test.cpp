// Webbing colours from the panel's fabric group and the reef area ratio on square zones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace couture_affichage_sangle_ris_test {

using SailZone = zone_plate_fixture::ZonePlate;

// Copies one grey level into the three low bytes, so 20 becomes 0x141414 and the order of the
// channels does not matter. v has to lie in 0 to 255, since a larger value would spill into the
// next byte.
int32_t TColorGris(int32_t v) { return v | (v << 8) | (v << 16); }

// ---- Webbing colour

TEST(SangleCouleur, OutlineStandsOutFromTheFabricGroupColour) {
  struct Cas {
    int32_t gris;
    uint8_t contour;
  };
  // The outline goes dark (63) on the light and middle greys 200 and 128, and light (191) on the
  // dark grey 20. The switch therefore lies somewhere above 20 and no higher than 128.
  for (const Cas& cas : {Cas{200, 63}, Cas{128, 63}, Cas{20, 191}}) {
    SailZone z(3);
    auto c = z.Couture(0.5f, H_Sangle);
    c->f_recouvrement = 0.05f;
    // The zone takes ownership in the next step and leaves c empty, so the seam is reached through
    // this raw pointer afterwards.
    t_couture* vue = c.get();
    z.zone->ajouter_couture(std::move(c));
    ASSERT_GE(zone_delimitation::Get_NbPanneaux(*z.zone), 1);
    // The panel says "Web" and the group below is named "WEB": the colours match only if the
    // lookup ignores case.
    z.zone->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "Web";
    t_groupTissu g;
    g.nom = "WEB";
    g.couleur = TColorGris(cas.gris);
    g.couleurAlpha = 100;
    z.sail.voile->ListeGroupeTissu()->Ajouter(g);
    t_elt3d_complexe M;
    couture_ops::calculer_Maillage_couture(*vue, M, 3);
    // The composite just appended is the last child of M. Its child 0 is the band, which takes the
    // group colour, and child 1 is the outline.
    auto& m = *dynamic_cast<t_elt3d_complexe*>(M.Enfant(M.NbEnfants() - 1));
    ASSERT_EQ(m.NbEnfants(), 2);
    const t_coulRGB bande = m.Enfant(0)->f_couleur;
    EXPECT_EQ(bande.R, cas.gris) << cas.gris;
    const t_coulRGB contour = m.Enfant(1)->f_couleur;
    EXPECT_EQ(contour.R, cas.contour) << cas.gris;
    EXPECT_EQ(contour.G, cas.contour) << cas.gris;
    EXPECT_EQ(contour.B, cas.contour) << cas.gris;
  }
}

TEST(SangleCouleur, WithoutAGroupOfThatNameTheElementsKeepTheirColours) {
  SailZone z(3);
  auto c = z.Couture(0.5f, H_Sangle);
  c->f_recouvrement = 0.05f;
  c->f_couleurMaillage = {10, 20, 30};
  t_couture* vue = c.get();
  z.zone->ajouter_couture(std::move(c));
  // The sail gets no group of this name, so the lookup finds nothing and the seam's own colours
  // have to survive.
  z.zone->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "Nowhere";
  t_elt3d_complexe sans;
  couture_ops::calculer_Maillage_couture(*vue, sans, 3);
  // Unlisted seam: same result.
  SailZone z2(3);
  // c2 is not handed to its zone, so it gives the colours of a webbing that no fabric group has
  // touched.
  auto c2 = z2.Couture(0.5f, H_Sangle);
  c2->f_recouvrement = 0.05f;
  c2->f_couleurMaillage = {10, 20, 30};
  t_elt3d_complexe libre;
  couture_ops::calculer_Maillage_couture(*c2, libre, 3);
  auto& a = *dynamic_cast<t_elt3d_complexe*>(sans.Enfant(0));
  auto& b = *dynamic_cast<t_elt3d_complexe*>(libre.Enfant(0));
  ASSERT_EQ(a.NbEnfants(), b.NbEnfants());
  for (int32_t i = 0; i < a.NbEnfants(); ++i) {
    EXPECT_EQ(a.Enfant(i)->f_couleur.R, b.Enfant(i)->f_couleur.R) << i;
    EXPECT_EQ(a.Enfant(i)->f_couleur.B, b.Enfant(i)->f_couleur.B) << i;
  }
}

// ---- Reef area ratio on a square zone

// A flat square sail of side s, tack at the origin, clew at (-s, 0).
struct ZoneCarree {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  // The corners are (0, 0), (0, s), (-s, 0) and (-s, s), so the area is s * s and the expected
  // ratios can be worked out by hand.
  static testsupport::SailDesign Design(float s) {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{0, 0, 0}, {0, s, 0}, {-s, 0, 0}, {-s, s, 0}};
    return d;
  }
  // The plan is built on the sail's raw pointer. Members are destroyed in reverse order, so the
  // plan goes before the sail; zone merely points into the plan.
  explicit ZoneCarree(float s) : sail(Design(s), {}, zone_plate_fixture::GrilleZonePlate()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  // A reef across the zone at a fraction of its height.
  std::unique_ptr<t_couture> Ris(float h) {
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    // The start values lie far outside the outline, so the first point replaces both bounds.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    t_res_idpoly res;
    // The direction (1, 0) makes the cut horizontal. On the unit square h = 0.25 puts it a quarter
    // of the way up, leaving 0.75 of the area above.
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    auto c = std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    c->f_TypeCouture = H_Ris;
    return c;
  }
};

TEST(RisRatio, UnitSquareReefAtAQuarterLeavesThreeQuartersAbove) {
  ZoneCarree z(1);
  auto c = z.Ris(0.25f);
  // No area ratio can be -1, so the check below also shows that the call wrote its result.
  float ratio = -1;
  ASSERT_TRUE(couture_ops::CalculerRatioSurfacesRis(*c, ratio));
  // Tolerance 1e-3 (the outline is sampled).
  EXPECT_NEAR(ratio, 0.75f, 1e-3);
}

TEST(RisRatio, AZoneBelowAThousandthOfASquareMetreDividesByAThousandth) {
  // Area 0.0005: three quarters of it over 0.001.
  ZoneCarree z(std::sqrt(0.0005f));
  // The side is about 0.0224, the square root of 0.0005, which brings the area under the 0.001
  // floor.
  auto c = z.Ris(0.25f);
  float ratio = -1;
  ASSERT_TRUE(couture_ops::CalculerRatioSurfacesRis(*c, ratio));
  // This comes to 0.375. Dividing by the true area would give 0.75, far outside the tolerance, so
  // the floor is what is being tested.
  EXPECT_NEAR(ratio, 0.75f * 0.0005f / 0.001f, 2e-3);
}

// ---- All yarns of a fibre pass

TEST(PlanFibresTousLesFils, YarnsLieBesideThePassAndOnesOutsideTheOutlineDrawNothing) {
  // Three yarns spaced 0.1: three pieces, each 0.1 from its neighbour across the pass;
  // spaced 100, the two side yarns lie wholly off the zone and draw nothing.
  struct Cas {
    float espacement;
    int32_t pieces;
  };
  for (const Cas& cas : {Cas{0.1f, 3}, Cas{100, 1}}) {
    SailZone z(3);
    t_ScriptStringSail script;
    script.f_Head_NbFibers = 3;
    script.f_Head_SpaceBetweenFibers = cas.espacement;
    z.sail.voile->visu_maillage_yarnsMode = t_VoileSk::DisplayAllYarns;
    auto c = z.Couture(0.5f);
    // The seam is given the address of a local. script is declared before c and so is destroyed
    // after it, which keeps the address valid for the seam's whole life.
    c->f_ScriptSource = t_refScriptSource(&script);
    t_elt3d_complexe M;
    couture_ops::calculer_Maillage_couture(*c, M, 3);
    auto& m = *dynamic_cast<t_elt3d_complexe*>(M.Enfant(M.NbEnfants() - 1));
    ASSERT_EQ(m.NbEnfants(), cas.pieces) << cas.espacement;
    // With a single piece left there are no neighbours to measure.
    if (cas.pieces != 3) continue;
    // The middle node of each yarn, sorted across the pass (tolerance 1e-3 m).
    std::vector<float> y;
    for (int32_t k = 0; k < 3; ++k) {
      auto* f = dynamic_cast<t_3dFilaire*>(m.Enfant(k));
      ASSERT_NE(f, nullptr);
      ASSERT_GE(f->Noeuds().Count(), 2);
      y.push_back(f->Noeuds().get_element(0)[1]);
    }
    // Sorting frees the test from the order in which the yarns were added to the composite.
    std::sort(y.begin(), y.end());
    EXPECT_NEAR(y[1] - y[0], 0.1f, 1e-3);
    EXPECT_NEAR(y[2] - y[1], 0.1f, 1e-3);
  }
}

}  // namespace couture_affichage_sangle_ris_test
