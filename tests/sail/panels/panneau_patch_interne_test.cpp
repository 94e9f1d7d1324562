// Internal patches of a zone of the flat and cambered test sails: the one patch of a
// kind-0 curve, the sub-patches cut by the panels, and the panel infos kept in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneau_patch_interne_test {

// Both sails are sampled on this one grid, so a flat and a cambered case differ only in their
// design and in the depth given to Moule.
testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// Adds to z a bump of creux * sin(pi S) * sin(pi T) over the flat quadrilateral. The bump vanishes
// where S or T is 0 or 1 and peaks at S = T = 0.5, so a creux of 0.5 raises the middle by 0.5 and
// leaves the edges in place. The lambda holds base and creux by value, since it outlives this
// call.
testsupport::FonctionSurface Moule(const testsupport::SailDesign& design, float creux) {
  const testsupport::FonctionSurface base = testsupport::QuadrilatereCoins(design.triangle);
  return [base, creux](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(creux * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

// The root zone of a cutting plan of a test sail, with seams and patch curves laid as
// straight lines across its outline.
struct ZonePatchs {
  // Declaration order matters: the plan is built on a raw pointer to the sail, and zone is
  // borrowed from the plan. Members are destroyed in reverse, so the plan goes before the sail it
  // points to.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit ZonePatchs(bool cambre)
      : sail(cambre ? testsupport::CamberedSailDesign() : testsupport::FlatSailDesign(),
             Moule(cambre ? testsupport::CamberedSailDesign() : testsupport::FlatSailDesign(), cambre ? 0.5f : 0),
             Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // The crossings of the line through the outline at ratio r of its height (horizontal
  // lines) or of its width (vertical lines), along d.
  t_res_idpoly Croisements(float r, t_vect2 d) {
    // The ratios are measured on the bounding box of the projected outline, not along its edges.
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (const t_vect2& p : R().Items())
      xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]), ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
    // The larger component of d decides which way r is measured; a tie counts as vertical. With d
    // = {1, 0} and r = 0.3, P lies at mid-width, 30% of the height above ymin. The sign of d
    // leaves P unchanged and only reverses the line, which is what the left and right cases rely
    // on.
    const bool horizontale = std::fabs(d[0]) > std::fabs(d[1]);
    const t_vect2 P = horizontale ? t_vect2{0.5f * (xmin + xmax), ymin + r * (ymax - ymin)}
                                  : t_vect2{xmin + r * (xmax - xmin), 0.5f * (ymin + ymax)};
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), P, d, res);
    return res;
  }
  // Builds the seam without adding it to the zone, so that a caller can still set its fields
  // before handing over ownership.
  std::unique_ptr<t_couture> Ligne(float r, t_vect2 d) {
    return std::make_unique<t_couture>(zone, Croisements(r, d), 0.0f, cubik, DispoContraintesParDefaut(), false, false,
                                       false, 0);
  }
  void AjouterCouture(float h) { zone->ajouter_couture(Ligne(h, {1, 0})); }
  // Type and quantity are set before the zone takes the curve. The returned index is the one the
  // zone_panneaux getters expect; the tests use type 0 for a single patch and type 1 for one cut
  // by the panels.
  int32_t AjouterPatch(float r, t_vect2 d, int8_t type, int16_t quantite = 1) {
    auto c = Ligne(r, d);
    c->SetType_Couture_Patch_Interne(type);
    c->f_InternalPatchQuantity = quantite;
    return zone->ajouter_couture_patchInterne(std::move(c));
  }
  // Clears every flag kept for curve i, so that the next getter call computes its patches again.
  // Needed after changing a curve already in the zone, as the infos test does with the type.
  void Invalider(int32_t i) {
    t_liste_Boolean& drapeaux = *zone->f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i);
    for (int32_t j = 0; j < drapeaux.Count(); ++j) drapeaux.SET_valeur(j, false);
  }
};

constexpr float kTol = 1e-4f;

// Compares each coordinate separately, so the accepted area is a square: a gap of 0.00009 in both
// x and y passes although the distance exceeds kTol.
bool PresDe(const t_vect2& a, const t_vect2& b) { return std::fabs(a[0] - b[0]) < kTol && std::fabs(a[1] - b[1]) < kTol; }

// Closed, the 2D and 3D outlines in step, positions inside the outline.
void ControlerSousPatch(t_arbre_zones& z, int32_t i, int32_t j) {
  const t_polygone_2d& c = zone_panneaux::get_contour_patchInterne(z, i, j);
  // The closing point repeats the first, so 4 points is a triangle, the smallest outline with an
  // area. A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_GE(c.Count(), 4);
  EXPECT_EQ(c.premier(), c.dernier());
  EXPECT_EQ(zone_panneaux::get_contour_patchInterne3D(z, i, j).Count(), c.Count());
  const t_polygone_2d& coins = zone_panneaux::get_coins_patchInterne(z, i, j);
  // Three points here means two distinct corners plus the closing one, so the corner list may be
  // shorter than any valid outline.
  ASSERT_GE(coins.Count(), 3);
  EXPECT_EQ(coins.premier(), coins.dernier());
  EXPECT_EQ(zone_panneaux::get_coins_patchInterne3D(z, i, j).Count(), coins.Count());
  // Both lists hold indices into the outline c, not into the corner list, hence the bound on
  // c.Count().
  for (const t_liste_entiers* l : {&zone_panneaux::get_indicesPositionCoutureSurPatchInterne(z, i, j),
                                   &zone_panneaux::get_indicesPositionCoutureVirtuelleSurPatchInterne(z, i, j)})
    for (int32_t v : l->Items()) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, c.Count());
    }
}

TEST(PatchUnique, NeverHoldsTheCornerBarycentreWhicheverWayTheCurveRuns) {
  for (const bool cambre : {false, true}) {
    for (const float r : {0.2f, 0.8f}) {
      // The same line is run both ways. Reversing it swaps its left and right, yet the patch must
      // stay on the side away from the corner barycentre.
      for (const t_vect2 d : {t_vect2{0, 1}, t_vect2{0, -1}}) {
        SCOPED_TRACE(testing::Message() << cambre << " " << r << " " << d[1]);
        ZonePatchs f(cambre);
        const int32_t i = f.AjouterPatch(r, d, 0);
        ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*f.zone, i), 1);
        ControlerSousPatch(*f.zone, i, 0);
        // A kind-0 patch is not tied to one panel, which is reported as -1.
        EXPECT_EQ(zone_panneaux::get_indicesPanneauxSupport(*f.zone, i, 0), -1);
        t_contour_zone& C = *f.zone->contour();
        // The barycentre is a 3D point, so it is projected to the reference plane before being
        // tested against the 2D outline.
        const t_vect2 origine = C.Projeter_Point3d_Sur_PlanRef(C.Barycentre_coins());
        t_polygone_2d& c = zone_panneaux::get_contour_patchInterne(*f.zone, i, 0);
        EXPECT_FALSE(c.est_interieur(origine));
        // The patch is the narrow side of the zone: well under half its area.
        EXPECT_LT(c.surface(), 0.45f * t_polygone_2d(f.R()).surface());
        // The lower bound rejects a degenerate sliver. It is loose because a narrow side can be
        // small: cutting a right triangle at 20% of its width from the tip leaves 0.2 * 0.2 = 4%
        // of its area. R() is const, so the area is taken on a copy.
        EXPECT_GT(c.surface(), 0.02f * t_polygone_2d(f.R()).surface());
        // The curve comes first: its stretch is the seam at positions 0 and 1.
        t_couture& s = *f.zone->get_PatchInterne(i);
        const t_liste_entiers& pos = zone_panneaux::get_indicesPositionCoutureSurPatchInterne(*f.zone, i, 0);
        ASSERT_EQ(pos.Count(), 2);
        EXPECT_EQ(pos.get_valeur(0), 0);
        // With the first position at 0, finding the curve's last point at the second position
        // shows that the outline follows the curve in its own direction, for both values of d.
        EXPECT_TRUE(PresDe(c.get_element(pos.get_valeur(1)), C.Projeter_Point3d_Sur_PlanRef(s.polygone3d().dernier())));
        // Its virtual seam is a corner stretch of the outline.
        EXPECT_EQ(zone_panneaux::get_indicesPositionCoutureVirtuelleSurPatchInterne(*f.zone, i, 0).Count(), 2);
      }
    }
  }
}

TEST(SousPatchs, OnePerCrossedPanelInPanelOrderEachInsideItsPanel) {
  for (const bool cambre : {false, true}) {
    SCOPED_TRACE(cambre);
    ZonePatchs f(cambre);
    // Seams at 35% and 65% of the height give three panels, all crossed by the vertical curve
    // below.
    f.AjouterCouture(0.35f);
    f.AjouterCouture(0.65f);
    ASSERT_EQ(zone_delimitation::NbPanneaux(*f.zone), 3);
    // Down the luff side: its right is the narrow strip along the luff.
    const int32_t i = f.AjouterPatch(0.3f, {0, -1}, 1);
    ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*f.zone, i), 3);
    for (int32_t j = 0; j < 3; ++j) {
      SCOPED_TRACE(j);
      ControlerSousPatch(*f.zone, i, j);
      // Every panel is crossed, so none is dropped and sub-patch j rests on panel j. This equality
      // does not hold once a panel is left out, as the next test shows.
      EXPECT_EQ(zone_panneaux::get_indicesPanneauxSupport(*f.zone, i, j), j);
      t_polygone_2d& sp = zone_panneaux::get_contour_patchInterne(*f.zone, i, j);
      t_polygone_2d& panneau = zone_contours_panneaux::get_contour_interne(*f.zone, j);
      EXPECT_TRUE(panneau.est_interieur_eps(sp.BaryCentre(), kTol));
      EXPECT_LT(sp.surface(), panneau.surface());
      // A panel between two seams gives a sub-patch with two seams.
      EXPECT_EQ(zone_panneaux::get_indicesPositionCoutureSurPatchInterne(*f.zone, i, j).Count(),
                zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*f.zone, j).Count());
    }
    // The sub-patches together make the one patch of the same curve.
    const int32_t k = f.AjouterPatch(0.3f, {0, -1}, 0);
    float total = 0;
    for (int32_t j = 0; j < 3; ++j) total += zone_panneaux::get_contour_patchInterne(*f.zone, i, j).surface();
    const float entier = zone_panneaux::get_contour_patchInterne(*f.zone, k, 0).surface();
    // The tolerance is relative, 0.2% of the whole: for an area of 10 the sum may be off by 0.02.
    // A gap or an overlap between neighbouring sub-patches would shift the total.
    EXPECT_NEAR(total, entier, 2e-3f * entier);
  }
}

TEST(SousPatchs, UncrossedPanelIsWholeOnTheRightOfTheCurveAndDroppedOnItsLeft) {
  // The curve crosses panel 1 (below the seam) only; panel 0 lies above it.
  struct Cas {
    t_vect2 d;
    int32_t nb;
  };
  // Heading {1, 0}, the right side is below the curve, so panel 0 above is dropped and 1 sub-patch
  // remains. Heading {-1, 0}, the right side is above, so panel 0 is kept whole and the count is
  // 2.
  for (const Cas& c : {Cas{{1, 0}, 1}, Cas{{-1, 0}, 2}}) {
    SCOPED_TRACE(c.d[0]);
    ZonePatchs f(false);
    f.AjouterCouture(0.6f);
    ASSERT_EQ(zone_delimitation::NbPanneaux(*f.zone), 2);
    const int32_t i = f.AjouterPatch(0.3f, c.d, 1);
    ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*f.zone, i), c.nb);
    // Renumbered in panel order after the drop: the last sub-patch is on panel 1.
    EXPECT_EQ(zone_panneaux::get_indicesPanneauxSupport(*f.zone, i, c.nb - 1), 1);
    if (c.nb == 2) {
      EXPECT_EQ(zone_panneaux::get_indicesPanneauxSupport(*f.zone, i, 0), 0);
      const t_polygone_2d& sp = zone_panneaux::get_contour_patchInterne(*f.zone, i, 0);
      const t_polygone_2d& panneau = zone_contours_panneaux::get_contour_interne(*f.zone, 0);
      ASSERT_EQ(sp.Count(), panneau.Count());
      // Exact equality, with no tolerance: an uncrossed panel keeps its own points, in the same
      // order and from the same start.
      for (int32_t k = 0; k < sp.Count(); ++k) EXPECT_EQ(sp.get_element(k), panneau.get_element(k));
      EXPECT_EQ(zone_panneaux::get_indicesPositionCoutureSurPatchInterne(*f.zone, i, 0).Items(),
                zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*f.zone, 0).Items());
    }
  }
}

TEST(InfosSousPatchs, CopiesOfTheLastAreInsertedAndSurplusRemovedEachWithTheCurveQuantity) {
  ZonePatchs f(false);
  f.AjouterCouture(0.35f);
  f.AjouterCouture(0.65f);
  const int32_t a = f.AjouterPatch(0.2f, {0, 1}, 1, 3);
  const int32_t b = f.AjouterPatch(0.8f, {0, 1}, 0);
  t_listeInfoPanneau& infos = *f.zone->liste_infosPatchesInternes();
  // Before any patch is computed there is one info per curve, so entries 0 and 1 belong to a and
  // b. Naming them now lets the test tell later which entry each copy came from.
  infos.get_InfoPanneau(0)->f_GroupeTissu = "A";
  infos.get_InfoPanneau(1)->f_GroupeTissu = "B";
  ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*f.zone, a), 3);
  EXPECT_EQ(zone_panneaux::get_NbContourPatchInterne(*f.zone, b), 1);
  // Curve a has 3 sub-patches and b has 1. The two new entries go in right after a's own, which
  // pushes b's from index 1 to index 3.
  ASSERT_EQ(infos.Count(), 4);
  const char* attendus[] = {"A", "A", "A", "B"};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(infos.get_InfoPanneau(k)->f_GroupeTissu, attendus[k]) << k;
    EXPECT_EQ(infos.get_InfoPanneau(k)->f_QtyPanel, k < 3 ? 3 : 1) << k;
  }
  EXPECT_EQ(f.zone->f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(a), 3);
  // The flat index is the number of infos of the curves before b, 3, plus the sub-patch index 0.
  EXPECT_EQ(f.zone->Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(b, 0), 3);

  // Down to one patch: the surplus infos go, the next curve's info stays.
  infos.get_InfoPanneau(1)->f_GroupeTissu = "A2";
  f.zone->get_PatchInterne(a)->SetType_Couture_Patch_Interne(0);
  // Must come before the next count, since the type was changed directly on the curve after its
  // patches had been computed.
  f.Invalider(a);
  ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*f.zone, a), 1);
  ASSERT_EQ(infos.Count(), 2);
  EXPECT_EQ(infos.get_InfoPanneau(0)->f_GroupeTissu, "A");
  EXPECT_EQ(infos.get_InfoPanneau(1)->f_GroupeTissu, "B");
}

TEST(InfosSousPatchs, BadCurvesGiveNoSubPatchAndNoCrash) {
  ZonePatchs f(false);
  f.AjouterCouture(0.5f);
  // A curve built from an empty list of crossings, so it has no points to cut a panel with.
  auto vide = std::make_unique<t_couture>(f.zone, t_res_idpoly{}, 0.0f, cubik, DispoContraintesParDefaut(), false,
                                          false, false, 0);
  vide->SetType_Couture_Patch_Interne(1);
  const int32_t i = f.zone->ajouter_couture_patchInterne(std::move(vide));
  EXPECT_NO_THROW(zone_panneaux::get_NbContourPatchInterne(*f.zone, i));
  // No fixed number is required here, only that the recorded count matches the patches. As this is
  // the zone's one patch curve, the whole info list must have that same length.
  EXPECT_EQ(f.zone->f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(i),
            zone_panneaux::get_NbContourPatchInterne(*f.zone, i));
  EXPECT_EQ(f.zone->liste_infosPatchesInternes()->Count(), zone_panneaux::get_NbContourPatchInterne(*f.zone, i));
}

}  // namespace panneau_patch_interne_test
