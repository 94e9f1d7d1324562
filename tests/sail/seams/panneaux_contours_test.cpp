// Internal panel outlines of zones laid on the flat and cambered test sails: seams across
// the cutting plan's root zone, with and without overlaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_moule_fixture.h"

namespace panneaux_contours_test {

using testsupport::OptionsZoneVoile;
using testsupport::ZoneVoile;

// Tolerance of the plane geometry of these sails (metres).
constexpr float kTol = 1e-4f;

// Compares each axis on its own with a strict bound, so a pair 0.1 mm apart on one axis already
// fails. A NaN coordinate also gives false, because no comparison with it holds.
bool PresDe(const t_vect2& a, const t_vect2& b) { return std::fabs(a[0] - b[0]) < kTol && std::fabs(a[1] - b[1]) < kTol; }

// Checks the closing rules shared by the tests on one panel. The zone is taken non-const because
// the getters build the outlines on demand and store them in it. A failed ASSERT leaves only this
// helper, so the calling test goes on with its next check.
void ControlerFermeture(t_arbre_zones& z, int32_t p) {
  const t_polygone_2d& c = zone_contours_panneaux::get_contour_interne(z, p);
  ASSERT_GE(c.Count(), 3);
  // Exact equality, not PresDe: the closing point has to be a copy of the first one, not merely a
  // point near it.
  EXPECT_EQ(c.premier(), c.dernier());
  // The plane and 3D outlines must have the same number of points, since tests use one position
  // index on both, as SplitZonesOffsetInThePlaneOthersOnTheSurface does.
  EXPECT_EQ(zone_contours_panneaux::get_contour_interne3D(z, p).Count(), c.Count());
  EXPECT_EQ(zone_contours_panneaux::get_contour_interne3DSansRecou(z, p).Count(),
            zone_contours_panneaux::get_contour_interneSansRecou(z, p).Count());
  // Both corner polygons, without and with overlaps, follow the same closing rule as the outline.
  // Two points are enough here, a corner and its closing copy.
  for (const t_polygone_2d* coins : {&zone_contours_panneaux::get_coins_interne(z, p),
                                     &zone_contours_panneaux::get_coins_interne_avec_recou(z, p)}) {
    ASSERT_GE(coins->Count(), 2);
    EXPECT_EQ(coins->premier(), coins->dernier());
  }
}

TEST(UneCouture, PanelZeroLiesLeftOfTheSeamAndBothBeginWithIt) {
  for (float creux : {0.0f, 0.5f}) {
    ZoneVoile z({.design = creux > 0 ? testsupport::CamberedSailDesign() : testsupport::FlatSailDesign(), .creux = creux});
    t_couture* s = z.AjouterCouture(0.5f);
    // Only x and y of these 3D seam ends are used below; they are compared directly with the
    // coordinates of the plane outline, on the cambered sail too.
    const t_vect3 a = s->f_courbe->Point_a(0), b = s->f_courbe->Point_a(1);
    ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 2);
    for (int32_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p);
      ControlerFermeture(*z.zone, p);
      t_polygone_2d& c = zone_contours_panneaux::get_contour_interne(*z.zone, p);
      // Both panels begin at the same seam end a, so the seam is stored in the same direction for
      // the panel on its left and for the one on its right.
      EXPECT_TRUE(PresDe(c.premier(), {a[0], a[1]}));
      const t_liste_entiers& pos =
          zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, p);
      ASSERT_EQ(pos.Count(), 2);
      // The two positions bracket the seam on the outline: index 0 is its start and the second
      // index is the point where it ends, checked against b on the next line.
      EXPECT_EQ(pos.get_valeur(0), 0);
      EXPECT_TRUE(PresDe(c.get_element(pos.get_valeur(1)), {b[0], b[1]}));
      // Left of a seam running along +x is +y.
      const float cote = c.BaryCentre()[1] - a[1];
      EXPECT_TRUE(p == 0 ? cote > 0 : cote < 0) << cote;
      // Without overlap both outlines are the same.
      const t_polygone_2d& sans = zone_contours_panneaux::get_contour_interneSansRecou(*z.zone, p);
      ASSERT_EQ(sans.Count(), c.Count());
      for (int32_t i = 0; i < c.Count(); ++i) EXPECT_EQ(sans.get_element(i), c.get_element(i));
    }
    // The two panels share the zone.
    const float total = zone_contours_panneaux::get_contour_interne(*z.zone, 0).surface() +
                        zone_contours_panneaux::get_contour_interne(*z.zone, 1).surface();
    // The bound is relative, 0.1 percent of the summed area. A gap or a doubled strip between the
    // two panels would change the sum.
    EXPECT_NEAR(total, t_polygone_2d(z.R()).surface(), 1e-3 * total);
  }
}

// Radial layouts start seams exactly on a zone corner: the corner polygons keep that corner
// once, with no zero-length side.
TEST(UneCouture, ASeamFromAZoneCornerLeavesNoRepeatedCorner) {
  ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
  const t_polygone_2d& R = z.R();
  const t_liste_indice& K = *z.zone->contour()->indices_coins();
  ASSERT_EQ(K.Count(), 5);  // four corners and the closing index
  // From corner 0 to the middle of the opposite side.
  const int32_t j = (K.get_valeur(1) + K.get_valeur(2)) / 2;
  // A hand-made intersection result: two points, each with the index of the outline segment that
  // holds it. The first point is an outline vertex itself, so its index is that of the corner.
  t_res_idpoly res;
  res.point[0] = R.get_element(K.get_valeur(0));
  res.indice[0] = K.get_valeur(0);
  const t_vect2 a = R.get_element(j), b = R.get_element(j + 1);
  // The middle of segment j to j + 1 puts the second end strictly inside a segment, so only the
  // first end coincides with an outline vertex.
  res.point[1] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
  res.indice[1] = j;
  res.nombre = 2;
  res.inter_Ok = true;
  auto c = std::make_unique<t_couture>(z.zone, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  // The zone takes ownership of the seam here, and c is empty afterwards.
  z.zone->ajouter_couture(std::move(c));
  ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 2);
  std::vector<int32_t> nbCoins;
  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    ControlerFermeture(*z.zone, p);
    const t_polygone_2d& coins = zone_contours_panneaux::get_coins_interne(*z.zone, p);
    nbCoins.push_back(coins.Count());
    // Neighbouring pairs are compared up to the last index, so a corner repeated just before the
    // closing point is found as well as one repeated in the middle.
    for (int32_t i = 1; i < coins.Count(); ++i)
      EXPECT_FALSE(PresDe(coins.get_element(i), coins.get_element(i - 1))) << i;
    EXPECT_EQ(zone_contours_panneaux::get_coins_interne3D(*z.zone, p).Count(), coins.Count());
  }
  // One side holds corner 0, corner 1 and the seam end; the other corner 0, the seam end,
  // corners 2 and 3 (each closed).
  std::sort(nbCoins.begin(), nbCoins.end());
  EXPECT_EQ(nbCoins, (std::vector<int32_t>{4, 5}));
}

TEST(PlusieursCoutures, MiddlePanelsLieBetweenTheirTwoSeamsAndPanelsTileTheZone) {
  ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
  const float hauteurs[] = {0.25f, 0.5f, 0.75f};
  for (float h : hauteurs) z.AjouterCouture(h);
  // Three seams across the zone give four panels, one more than the number of seams.
  ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 4);
  float total = 0;
  for (int32_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    ControlerFermeture(*z.zone, p);
    const t_polygone_2d& c = zone_contours_panneaux::get_contour_interne(*z.zone, p);
    total += t_polygone_2d(c).surface();
    // Each neighbouring seam adds a start and an end position. Panels 0 and 3 touch one seam and
    // store 2 values; panels 1 and 2 lie between two seams and store 4.
    EXPECT_EQ(zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, p).Count(),
              p == 0 || p == 3 ? 2 : 4);
  }
  // The seams have no overlap, so the four areas must add up to the area of the zone, within 0.1
  // percent.
  EXPECT_NEAR(total, t_polygone_2d(z.R()).surface(), 1e-3 * total);
  // Panel 1 lies between seams 0 and 1.
  const float y0 = z.zone->get_couture(0)->f_courbe->Point_a(0)[1];
  const float y1 = z.zone->get_couture(1)->f_courbe->Point_a(0)[1];
  const float yb = t_polygone_2d(zone_contours_panneaux::get_contour_interne(*z.zone, 1)).BaryCentre()[1];
  // Taking the lower and the higher of the two seams keeps the check independent of whether seam
  // numbers rise or fall with y.
  EXPECT_GT(yb, std::min(y0, y1));
  EXPECT_LT(yb, std::max(y0, y1));
}

// Samples the frame of the outline without overlaps: every point inside it is inside the
// outline with overlaps.
int32_t PointsHorsRecouvrement(const t_polygone_2d& sans, const t_polygone_2d& avec) {
  // The frame is computed on a copy, so the caller's outline stays as it was.
  t_polygone_2d s(sans);
  const t_cadre f = s.Cadre(true);
  int32_t hors = 0;
  for (int32_t i = 1; i < 40; ++i)
    for (int32_t j = 1; j < 40; ++j) {
      // i and j run from 1 to 39, which gives 1521 samples at fractions 0.025 to 0.975 of the
      // frame. Points on the frame itself, where inside and outside are ambiguous, are not
      // sampled.
      const t_vect2 q{f.minX + (f.MaxX - f.minX) * float(i) / 40, f.minY + (f.MaxY - f.minY) * float(j) / 40};
      if (sans.est_interieur(q) && !avec.est_interieur(q)) ++hors;
    }
  return hors;
}

TEST(Recouvrements, PanelWithOverlapsHoldsThePanelWithoutAndItsSeamEndsLieOnTheOutline) {
  for (float creux : {0.0f, 0.5f}) {
    ZoneVoile z({.design = creux > 0 ? testsupport::CamberedSailDesign() : testsupport::FlatSailDesign(), .creux = creux});
    z.AjouterCouture(0.35f, 0.1f);
    z.AjouterCouture(0.65f, 0.1f);
    for (int32_t p = 0; p < 3; ++p) {
      SCOPED_TRACE(p);
      ControlerFermeture(*z.zone, p);
      const t_polygone_2d& avec = zone_contours_panneaux::get_contour_interne(*z.zone, p);
      const t_polygone_2d& sans = zone_contours_panneaux::get_contour_interneSansRecou(*z.zone, p);
      // Zero means that no sampled point of the bare panel is lost once the overlaps are added.
      // The area check that follows then shows that the outline really grew.
      EXPECT_EQ(PointsHorsRecouvrement(sans, avec), 0);
      EXPECT_GT(t_polygone_2d(avec).surface(), t_polygone_2d(sans).surface());
      const t_liste_entiers& pos =
          zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, p);
      for (int32_t v : pos.Items()) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, avec.Count());
        // With an overlap the stored positions no longer mark the ends of the seam line itself,
        // but they must still be valid indices of points on the zone outline.
        EXPECT_LT(z.R().distanceSegmentLePlusProche(avec.get_element(v)), kTol);
      }
    }
    // The overlap strip of panel 0 reaches half the overlap below seam 0.
    const float ySeam = z.zone->get_couture(0)->f_courbe->Point_a(0)[1];
    float yMin = 1e9f;
    for (const t_vect2& q : zone_contours_panneaux::get_contour_interne(*z.zone, 1).Items())
      yMin = std::min(yMin, q[1]);
    (void)ySeam;
    EXPECT_LT(yMin, ySeam - 0.04f);
  }
}

TEST(Recouvrements, SplitZonesOffsetInThePlaneOthersOnTheSurface) {
  for (bool refendue : {false, true}) {
    SCOPED_TRACE(refendue);
    ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
    // The flag is set before the first getter call. Outlines are cached once built, so setting it
    // later would leave the earlier offset in place.
    z.zone->f_ZoneRefendue = refendue;
    z.AjouterCouture(0.5f, 0.2f);
    const t_polygone_3d& c3 = zone_contours_panneaux::get_contour_interne3D(*z.zone, 0);
    const t_liste_entiers& pos =
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, 0);
    ASSERT_EQ(pos.Count(), 2);
    float zMax = 0;
    // Looks only at points strictly between the two stored positions, which are the offset edge
    // without its ends. Plane positions can index the 3D outline because both hold the same points
    // in the same order.
    for (int32_t i = pos.get_valeur(0) + 1; i < pos.get_valeur(1); ++i) zMax = std::max(zMax, std::fabs(c3.get_element(i)[2]));
    // An offset made in the plane leaves z at exactly zero, while one made on the cambered surface
    // must rise by more than 1 cm.
    if (refendue) EXPECT_EQ(zMax, 0.0f);
    else EXPECT_GT(zMax, 0.01f);
  }
}

// Two seams crossing inside the zone.
struct CouturesCroisees : ZoneVoile {
  // Both seams are added at the same height with opposite slopes, 0.3 and -0.3, so they cross and
  // their ends alternate around the zone outline.
  CouturesCroisees() : ZoneVoile() {
    AjouterCouture(0.5f, 0, {1, 0.3f});
    AjouterCouture(0.5f, 0, {1, -0.3f});
  }
  // Tries the four pairings of start and end between the two seams, in x and y only. One
  // coinciding pair is enough.
  bool FinsCommunes() {
    t_couture& a = *zone->get_couture(0);
    t_couture& n = *zone->get_couture(1);
    for (float ta : {0.0f, 1.0f})
      for (float tn : {0.0f, 1.0f}) {
        const t_vect3 pa = a.f_courbe->Point_a(ta), pn = n.f_courbe->Point_a(tn);
        if (std::hypot(pa[0] - pn[0], pa[1] - pn[1]) < kTol) return true;
      }
    return false;
  }
};

TEST(SensDeParcours, InterleavedSeamEndsAreJoinedExceptOnTheEndPanelsOfAStarLayoutWithOption) {
  {
    CouturesCroisees z;
    ASSERT_FALSE(z.FinsCommunes());
    // Called for its side effect: building the outline modifies the seams themselves, which had no
    // common end before the call and have one after it.
    zone_contours_panneaux::get_contour_interne(*z.zone, 0);
    EXPECT_TRUE(z.FinsCommunes());
  }
  {
    CouturesCroisees z;
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = TD_PatchEtoileBG;
    // A negative overlap, however small, on a star block is what turns the delimitation option on.
    // The two checks below confirm type 1 with option 1 before the outline is built.
    bloc->f_recouvrement = -0.001f;
    z.zone->scriptDecoupe()->Ajouter(std::move(bloc));
    ASSERT_EQ(zone_delimitation::TypeDelimitationPanneau(*z.zone), 1);
    ASSERT_EQ(zone_delimitation::OptionDelimitationPanneau(*z.zone), 1);
    ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 2);
    // With two panels, index 1 is the last one, hence an end panel. The option leaves both seams
    // where they were, yet the outline must still close.
    zone_contours_panneaux::get_contour_interne(*z.zone, 1);
    EXPECT_FALSE(z.FinsCommunes());
    ControlerFermeture(*z.zone, 1);
  }
}

TEST(MauvaisesDonnees, OnePointSeamsAndBadIndicesGiveShortOutlines) {
  ZoneVoile z;
  t_couture* s = z.AjouterCouture(0.5f, 0.1f);
  s->f_polygone3d = std::make_unique<t_polygone_3d>();
  s->f_polygone3d->ajouter(s->f_courbe->Point_a(0));
  // Marks the one-point polyline as up to date, so that it is used as it stands and not computed
  // again from the curve.
  s->f_polygone3d_Ok = true;
  t_couture* t = z.AjouterCouture(0.7f, 0.1f);
  // Segment indices far beyond the outline at one end and negative at the other, so both bounds
  // are tried on one seam.
  t->f_ip1 = 100000;
  t->f_ip2 = -3;
  for (int32_t p = 0; p < 3; ++p) {
    // Only the absence of an exception and equal plane and 3D counts are required here; such an
    // outline need not be closed.
    EXPECT_NO_THROW(zone_contours_panneaux::get_contour_interne(*z.zone, p));
    EXPECT_EQ(zone_contours_panneaux::get_contour_interne3D(*z.zone, p).Count(),
              zone_contours_panneaux::get_contour_interne(*z.zone, p).Count());
  }
}

// ---- Patch blocks and webbings

TEST(PatchBloc, PanelZeroIsTheZoneAndEachPatchLiesOnTheReferenceSide) {
  ZoneVoile z({.typePlan = 2});
  z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 2;
  z.AjouterCouture(0.3f);
  z.AjouterCouture(0.6f);
  ASSERT_EQ(zone_delimitation::TypeDelimitationPanneau(*z.zone), 2);
  ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 3);
  // Reference point at the top of the zone.
  float yMax = -1e9f;
  t_vect2 haut{};
  // The strict comparison keeps the first of several equally high points. The comma joins both
  // assignments under the condition, so height and point stay in step.
  for (const t_vect2& q : z.R().Items())
    if (q[1] > yMax) yMax = q[1], haut = q;
  z.zone->f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = haut;
  const t_polygone_2d& base = zone_contours_panneaux::get_contour_interne(*z.zone, 0);
  ASSERT_EQ(base.Count(), z.R().Count());
  // Panel 0 repeats the zone outline point for point, as if no seam had been added.
  for (int32_t i = 0; i < base.Count(); ++i) EXPECT_EQ(base.get_element(i), z.R().get_element(i));
  for (int32_t p = 1; p < 3; ++p) {
    SCOPED_TRACE(p);
    ControlerFermeture(*z.zone, p);
    // Panel 0 being the zone itself, patch p belongs to seam p - 1.
    const float ySeam = z.zone->get_couture(p - 1)->f_courbe->Point_a(0)[1];
    EXPECT_GT(t_polygone_2d(zone_contours_panneaux::get_contour_interne(*z.zone, p)).BaryCentre()[1], ySeam);
    const t_polygone_2d& sans = zone_contours_panneaux::get_contour_interneSansRecou(*z.zone, p);
    EXPECT_EQ(sans.Count(), zone_contours_panneaux::get_contour_interne(*z.zone, p).Count());
    EXPECT_EQ(zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, p).get_valeur(0),
              0);
  }
}

TEST(PatchBloc, ReferenceOutsideTheOutlineUsesThePlaneOrigin) {
  ZoneVoile z({.typePlan = 2});
  t_couture* basse = z.AjouterCouture(0.2f);
  t_couture* haute = z.AjouterCouture(0.8f);
  // The origin (corner barycentre) lies between the two seams: each patch side faces it.
  for (t_couture* s : {basse, haute}) {
    // The index 100000 lies outside the outline, so the side is chosen from the plane origin
    // instead. The result u is an index into the zone outline.
    const int32_t u = zone_contours_panneaux::PositionSurCouture2d(z.R(), *s, 100000);
    const float ySeam = s->f_courbe->Point_a(0)[1];
    const float yU = z.R().get_element(u)[1];
    // For a seam below the origin, with negative y, the point found must be above the seam; for a
    // seam above the origin it must be below. Both cases say that it faces the origin.
    EXPECT_TRUE(ySeam < 0 ? yU > ySeam : yU < ySeam) << ySeam << " " << yU;
  }
}

TEST(Sangle, StripAroundTheWebbingSeamWithItsCorners) {
  for (float recou : {0.2f, 0.0f}) {
    SCOPED_TRACE(recou);
    ZoneVoile z({.typePlan = 3});
    z.AjouterCouture(0.2f, recou);
    z.AjouterCouture(0.5f, recou)->SetTypeCouture(H_Sangle);
    z.AjouterCouture(0.8f, recou)->SetTypeCouture(H_Sangle);
    // The seam types were changed after the seams had been added, so the zone is invalidated to
    // keep anything computed under the earlier types from being reused.
    z.zone->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
    // Only the two webbing seams count: three seams give two panels here, where a plain layout
    // would give four.
    ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 2);
    for (int32_t p = 0; p < 2; ++p) {
      const t_polygone_3d& c3 = zone_contours_panneaux::get_contour_interne3D(*z.zone, p);
      // The count stays at 9 when the overlap is zero: the strip then collapses onto the seam but
      // keeps its points, and the indices used below remain valid.
      ASSERT_EQ(c3.Count(), 9);
      EXPECT_EQ(zone_contours_panneaux::get_contour_interne(*z.zone, p).Count(), 9);
      EXPECT_EQ(zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, p).Items(),
                (std::vector<int32_t>{0, 4}));
      EXPECT_EQ(zone_contours_panneaux::get_coins_interne3D(*z.zone, p).Count(), 7);
      // Seam 0 is not a webbing, so panel p belongs to seam p + 1. Its outline starts exactly on
      // the first point of that seam.
      const t_vect3 depart = (z.zone->get_couture(p + 1))->polygone3d().premier();
      EXPECT_EQ(c3.premier(), depart);
      // Points 1 and 7 face each other across the strip beside the seam start, so their distance
      // is the full width: 0.2 in the first pass, 0 in the second.
      const t_vect3 a = c3.get_element(1), b = c3.get_element(7);
      EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), recou, 1e-5);
    }
  }
}

}  // namespace panneaux_contours_test
