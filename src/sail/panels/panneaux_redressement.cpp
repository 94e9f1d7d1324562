// Polar-spline seams: conversion and straightening so that one panel's flat edge is straight.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// Straightens a seam by iteration: the panel beside it is developed flat, its edge is measured
// against its chord, and the spline's interior poles are shifted by the measured offsets until the
// edge is straight enough. RedresserSPolaire runs that loop and calls
// CalcSplinePincePourRedressementCouture for the flat edge on every turn. That edge comes from one
// panel for a seam of the zone, or from the adjacent split zone for the zone seam (negative
// index). Seam and zone have to be invalidated after the poles change and before the next
// measurement, otherwise the edge would not reflect the new poles.
constexpr int32_t kNbPolesRedressement = 40;
// The two end poles stay in place, so 38 of the 40 are free to move.
constexpr int32_t kNbInterieursRedressement = kNbPolesRedressement - 2;
constexpr int32_t kToursMaxRedressement = 350;

// The outline points from p_i1 to p_i2, in the direction that passes p_iMid.
void BordEntreBornesRedressement(const t_ImageBase& p_image, int32_t p_i1, int32_t p_i2, int32_t p_iMid,
                                 t_polygone_2d& pv_bord) {
  // The result is emptied first, so a bad index gives an empty edge, which the callers test for.
  pv_bord.vider();
  const int32_t n = p_image.NpointsContour() > 0 ? p_image.NpointsContour() : p_image.Count();
  if (n <= 0 || p_i1 < 0 || p_i2 < 0 || p_i1 >= n || p_i2 >= n) return;
  // Walks the closed outline modulo n and stops at p_i2. With n = 10, p_i1 = 8 and p_i2 = 1, step
  // +1 gives 8, 9, 0, 1 and step -1 gives 8, 7, and so on down to 1.
  auto parcours = [&](int32_t pas, bool& pv_passeMid) {
    std::vector<int32_t> ids;
    pv_passeMid = false;
    for (int32_t i = p_i1, k = 0; k <= n; i = (i + pas + n) % n, ++k) {
      ids.push_back(i);
      if (i == p_iMid) pv_passeMid = true;
      if (i == p_i2) break;
    }
    return ids;
  };
  bool midAvant = false, midArriere = false;
  std::vector<int32_t> ids = parcours(1, midAvant);
  // The backward walk is tried when the forward one misses p_iMid. If neither meets it, for
  // example because p_iMid is out of range, the forward walk is kept.
  if (!midAvant) {
    std::vector<int32_t> arriere = parcours(-1, midArriere);
    if (midArriere) ids = std::move(arriere);
  }
  for (int32_t i : ids) pv_bord.Ajouter(p_image.get_pointXY(i));
}

// The flat panel turned so that point p_i1 is the origin and point p_i2 lies on +x.
void RepereCordeImageRedressement(t_ImageBase& pv_image, int32_t p_i1, int32_t p_i2) {
  const t_vect2 O = pv_image.get_pointXY(p_i1);
  // The translation has to come first: the rotation turns about the origin and reads p_i2 in the
  // moved frame.
  pv_image.Translation(O[0], O[1]);
  pv_image.RotationHoriz({0, 0}, pv_image.get_pointXY(p_i2));
}

// The largest relative perpendicular offset of the edge's interior points from its chord.
float EcartMaxRelatifRedressement(const t_polygone_2d& p_bord) {
  // An edge of one or two points has no interior point and yields 0, the same as a straight one,
  // so callers must check for at least 3 points beforehand.
  float ecart = 0;
  const t_vect2 A = p_bord.get_element(0), B = p_bord.get_element(p_bord.Count() - 1);
  for (int32_t i = 1; i < p_bord.Count() - 1; ++i) {
    float s = 0, t = 0;
    CoordonneesPointDansRepereSegment(A, B, p_bord.get_element(i), s, t);
    ecart = std::max(ecart, std::fabs(s));
  }
  return ecart;
}

// Interior control points from the seam's polyline resampled by developed length, in the plane.
void RecopierPolesDepuisCouture(t_arbre_zones& p_zone, t_couture& p_couture, t_courbe& p_courbe) {
  t_polygone_3d echantillon;
  p_couture.polygone3d().ReEchantillonerSuivantLongueurDev(kNbPolesRedressement, echantillon);
  // Without exactly 40 samples the poles are left as they were.
  if (echantillon.Count() != kNbPolesRedressement) return;
  t_contour_zone& contour = *p_zone.contour();
  // Samples 0 and 39 are the seam ends and are skipped. Pole k is addressed by control point
  // number 10 * k, so the numbers run from 10 to 380.
  for (int32_t k = 1; k <= kNbInterieursRedressement; ++k)
    p_courbe.set_point_controle(10 * k, contour.Projeter_Point3d_Sur_PlanRef(echantillon.get_element(k)));
}

// Interior poles removed, then 38 inserted at k / 39 of the chord.
void ReinitialiserPolesRedressement(t_courbe_spolaire& pv_courbe) {
  while (pv_courbe.ListePoles().Count() > 2) pv_courbe.Supprimer_pole(1);
  for (int32_t k = 1; k <= kNbInterieursRedressement; ++k)
    pv_courbe.diviser(float(k) / float(kNbPolesRedressement - 1));
}

// The zone seam's edge on the split zone of the chosen side, developed whole: branch A
// when its corners lie on the chosen side of the zone seam (right for p_aDroite).
bool BordZoneRefendueRedressement(t_arbre_zones& p_zone, bool p_aDroite, t_Spline& pv_spline,
                                  t_polygone_2d& pv_bord) {
  t_couture* fille = p_zone.couture_fille();
  t_contour_zone* plan = p_zone.contour();
  if (!fille || !plan || !p_zone.branche_a() || !p_zone.branche_b()) return false;
  t_contour_zone* contourA = p_zone.branche_a()->contour_Non_Flat_zone();
  if (!contourA || !contourA->coins() || contourA->coins()->Count() == 0) return false;
  // G becomes the mean of branch A's corners projected on the zone's plane, and stands for the
  // side on which the whole branch lies.
  t_vect2 G{0, 0};
  const t_polygone_3d& coins = *contourA->coins();
  for (int32_t i = 0; i < coins.Count(); ++i) {
    const t_vect2 q = plan->Projeter_Point3d_Sur_PlanRef(coins.get_element(i));
    G = {G[0] + q[0], G[1] + q[1]};
  }
  G = {G[0] / float(coins.Count()), G[1] / float(coins.Count())};
  // Equality covers both sides: A is taken when G is on the right and the right is wanted, or when
  // neither holds. With G on the right and p_aDroite false, B is taken.
  const bool brancheA = fille->polygone2d_projection().est_a_droite(G) == p_aDroite;
  t_arbre_zones* branche = brancheA ? p_zone.branche_a() : p_zone.branche_b();
  t_arbre_zones* refendue = zone_coutures::FindZoneRefendueAdjacente(*branche, *fille);
  if (!refendue) return false;
  // Counted before the attempt, so a development that fails is counted too.
  ++t_arbre_zones::s_compteurDeveloppementsRedressement;
  std::unique_ptr<t_ImageBase> image;
  try {
    image = zone_panneaux::CalculerPanneauZoneRefendue(*refendue, /*p_AddElementsInternes=*/false,
                                                       /*p_suiviCouture=*/true, fille,
                                                       /*p_nouvelleMethodePourOurletsZoneRefendue=*/true);
  } catch (const std::exception&) {
    image.reset();
  }
  if (!image || image->Count() == 0) return false;
  const t_indice_points_coutures& pc = image->f_points_coutures;
  // The end indices are checked before they are used to read points. The middle index needs no
  // check, because it is merely compared during the outline walk.
  if (pc.point1_haut < 0 || pc.point2_haut < 0 || pc.point1_haut >= image->Count() ||
      pc.point2_haut >= image->Count())
    return false;
  RepereCordeImageRedressement(*image, pc.point1_haut, pc.point2_haut);
  BordEntreBornesRedressement(*image, pc.point1_haut, pc.point2_haut, pc.pointmid_haut, pv_bord);
  if (pv_bord.Count() == 0) return false;
  pv_spline.RemplirAvec(pv_bord);
  return true;
}

}  // namespace

// Both outputs are emptied at the start and filled at the very end, so a false return leaves them
// empty. The edge is expressed in its chord's frame, with its first point at the origin.
bool zone_panneaux::CalcSplinePincePourRedressementCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture,
                                                           t_Spline& p_spline, t_polygone_2d& p_polyPolesSpline,
                                                           bool p_avantOuADroite, bool /*p_debug*/) {
  p_spline.vider();
  p_polyPolesSpline.vider();
  if (zone_delimitation::TypeDelimitationPanneau(p_zone) == 1) return false;
  if (p_indiceCouture < 0) return BordZoneRefendueRedressement(p_zone, p_avantOuADroite, p_spline, p_polyPolesSpline);
  if (p_indiceCouture >= p_zone.NbCoutures()) return false;
  t_optionsPanneauDeveloppe options;
  // Seam i separates panels i and i + 1. For seam 2, the panel before is 2 and its "haut" points
  // bound the edge; the panel after is 3 and its "bas" points do.
  options.p_indicePanneau = p_avantOuADroite ? p_indiceCouture : p_indiceCouture + 1;
  options.p_suiviExtremitesCoutures = true;
  options.p_avecRecouvrementCouture = false;
  options.p_avecOurlets = false;
  options.p_reference = nullptr;
  options.p_seuilAngleRechercheExtCoutures = 0.349f;
  ++t_arbre_zones::s_compteurDeveloppementsRedressement;
  std::unique_ptr<t_ImageBase> image;
  try {
    // An exception during development is treated like a missing panel, so the straightening loop
    // receives false and can fall back on its best poles.
    image = zone_panneaux::PanneauDeveloppe(p_zone, options, nullptr, nullptr);
  } catch (const std::exception&) {
    image.reset();
  }
  if (!image || image->Count() == 0) return false;
  const t_indice_points_coutures& pc = image->f_points_coutures;
  const int32_t i1 = p_avantOuADroite ? pc.point1_haut : pc.point1_bas;
  const int32_t i2 = p_avantOuADroite ? pc.point2_haut : pc.point2_bas;
  const int32_t iMid = p_avantOuADroite ? pc.pointmid_haut : pc.pointmid_bas;
  if (i1 < 0 || i2 < 0 || i1 >= image->Count() || i2 >= image->Count()) return false;
  RepereCordeImageRedressement(*image, i1, i2);
  BordEntreBornesRedressement(*image, i1, i2, iMid, p_polyPolesSpline);
  if (p_polyPolesSpline.Count() == 0) return false;
  p_spline.RemplirAvec(p_polyPolesSpline);
  return true;
}

void zone_panneaux::RedresserSPolaire(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_courbe* p_courbe,
                                      t_couture* p_couture, bool p_avantOuADroite, bool& pv_ok, float p_seuil,
                                      int32_t& pv_nbTours, bool p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille,
                                      bool& pv_coutureModifiee) {
  // The outputs get their defaults before the type test, so a curve that is not a polar spline
  // returns as a failure with no turn and no change.
  pv_ok = false;
  pv_nbTours = 0;
  pv_coutureModifiee = false;
  auto* courbe = dynamic_cast<t_courbe_spolaire*>(p_courbe);
  if (!courbe || !p_couture) return;
  const bool fille = p_indiceCouture < 0;
  // For a seam of the zone, invalidating is enough here; the zone seam also needs the zone
  // rebuilt, since both branches depend on it.
  auto invaliderEtReconstruire = [&]() {
    p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
    if (fille)
      zone_reconstruction::reconstruireZone(p_zone, INVALIDE_ALL_EXCEPT_CONTOURZONE, true, MR_ALL, p_couture,
                                            p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille, false, nullptr);
  };
  // Offsets are measured relative to the chord; multiplying by Lc turns them into lengths
  // comparable with p_seuil.
  const float Lc = p_couture->corde();
  T_Spolaire spline;
  t_polygone_2d bord;

  // Already straight: nothing to change.
  if (courbe->ListePoles().Count() == kNbPolesRedressement &&
      zone_panneaux::CalcSplinePincePourRedressementCouture(p_zone, p_indiceCouture, spline, bord, p_avantOuADroite,
                                                            false) &&
      bord.Count() >= 3 && EcartMaxRelatifRedressement(bord) * Lc < p_seuil / 1.5f) {
    // Leaves with zero turns and the seam reported as unmodified. A straight edge whose spline
    // does not have 40 poles does not get here and is still converted.
    pv_ok = true;
    return;
  }

  ReinitialiserPolesRedressement(*courbe);
  RecopierPolesDepuisCouture(p_zone, *p_couture, *courbe);
  // The seam is invalidated after its polyline has been sampled for the new poles, not before.
  p_couture->invaliderCouture();
  invaliderEtReconstruire();

  // x and y hold the dimensionless pole positions read once after conversion. Corrections
  // accumulate in y, while x keeps its value.
  std::vector<float> m(kNbInterieursRedressement, 0), x(kNbInterieursRedressement), y(kNbInterieursRedressement);
  std::vector<bool> ok(kNbInterieursRedressement, false);
  for (int32_t k = 0; k < kNbInterieursRedressement; ++k) {
    const t_vect2 q = courbe->get_point_controle_adim(10 * (k + 1));
    x[size_t(k)] = q[0];
    y[size_t(k)] = q[1];
  }
  // The huge starting value lets the first measured turn become the best one.
  float meilleur = 1e20f, limite = 0;
  std::vector<t_vect2> sauves;
  bool acceptableAuMeilleur = false, signaleDepuisMeilleur = false, diverge = false;
  for (int32_t tour = 1;; ++tour) {
    pv_nbTours = tour;
    const bool bordOk = zone_panneaux::CalcSplinePincePourRedressementCouture(p_zone, p_indiceCouture, spline, bord,
                                                                              p_avantOuADroite, false);
    // The first flat edge sets the bound on pole offsets: a camber of 0.03 allows |y| up to 0.06
    // before the loop counts as diverging.
    if (tour == 1 && bordOk && bord.Count() >= 2) {
      float front = 0, draft = 0, camber = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
      bord.SortirValeurPrecise(front, draft, camber, back, entree, sortie, c50, 0);
      limite = 2 * std::fabs(camber);
    }
    if (!bordOk || bord.Count() < 3) {
      // Clearing the flags forces the restore after the loop, provided an earlier turn saved its
      // poles.
      std::fill(ok.begin(), ok.end(), false);
      signaleDepuisMeilleur = true;
      invaliderEtReconstruire();
      break;
    }
    const float Lbord = bord.longueur_dev();
    const float Lpoly = p_couture->polygone3d().longueur_dev();
    const t_vect2 A = bord.get_element(0), B = bord.get_element(bord.Count() - 1);
    float maxi = 0;
    bool tousOk = true, horsTolerance = false;
    for (int32_t k = 0; k < kNbInterieursRedressement; ++k) {
      bool out = false, surMoule = false;
      t_vect2 plan{};
      bool valide = false;
      courbe->get_point_controle_valide(10 * (k + 1), valide, plan);
      const t_vect3 P = p_zone.Point_PlanRef_To_Surface(plan, out, surMoule, true, false, false, false);
      // Seam and flat edge are matched by fraction of developed length: a pole at 1.2 along a seam
      // of length 4 gives u = 0.3 and is compared with the point 30% along the edge.
      const float u = Lpoly > 0 ? p_couture->polygone3d().PositionLongueurDevPoint(P) / Lpoly : 0;
      float s = 0, t = 0;
      CoordonneesPointDansRepereSegment(A, B, bord.PointaRel(u, Lbord, false), s, t);
      m[size_t(k)] = s;
      const float e = std::fabs(s * Lc);
      // Correction aims at two thirds of the tolerance, while acceptance uses all of it. With
      // p_seuil = 3, an offset of 2.5 is still corrected but does not make the turn unacceptable.
      ok[size_t(k)] = e < p_seuil / 1.5f;
      tousOk = tousOk && ok[size_t(k)];
      horsTolerance = horsTolerance || e > p_seuil;
      maxi = std::max(maxi, e);
    }
    // The poles saved are those that produced this measurement, before the correction below
    // changes them.
    if (maxi < meilleur) {
      meilleur = maxi;
      sauves.clear();
      for (int32_t k = 1; k <= kNbInterieursRedressement; ++k) sauves.push_back(courbe->get_point_controle_adim(10 * k));
      acceptableAuMeilleur = !horsTolerance;
      signaleDepuisMeilleur = !tousOk;
    } else if (maxi > 10 * meilleur) {
      // More than ten times the best deviation stops the loop: with a best of 2, a turn at 21 ends
      // it.
      diverge = true;
    }
    // Tested before the correction, so the last permitted turn does not leave poles moved but
    // unmeasured.
    if (tousOk || diverge || tour >= kToursMaxRedressement) {
      invaliderEtReconstruire();
      break;
    }
    for (int32_t k = 0; k < kNbInterieursRedressement; ++k) {
      if (ok[size_t(k)]) continue;
      // The signed offset is subtracted: y = 0.02 with m = 0.005 becomes 0.015. Poles already
      // within the inner threshold are not shifted here.
      y[size_t(k)] = std::clamp(y[size_t(k)] - m[size_t(k)], -0.5f, 0.5f);
      if (std::fabs(y[size_t(k)]) > limite) diverge = true;
      courbe->set_point_controle_adim(10 * (k + 1), {x[size_t(k)], y[size_t(k)]});
    }
    p_couture->invaliderCouture();
    // In the first four turns the corrected seam is sampled again, which spreads the poles evenly
    // by developed length. The second invalidation is needed because this changes the poles once
    // more.
    if (tour <= 4) {
      p_couture->polygone3d();
      RecopierPolesDepuisCouture(p_zone, *p_couture, *courbe);
      p_couture->invaliderCouture();
    }
    invaliderEtReconstruire();
    // The pole that crossed the limit has already been applied, so the restore below is what
    // removes it.
    if (diverge) break;
  }
  if (diverge) signaleDepuisMeilleur = true;
  const bool tousOkFin = std::all_of(ok.begin(), ok.end(), [](bool b) { return b; });
  // Goes back to the best turn unless the last one had every pole within the inner threshold. If
  // no turn was measured, nothing was saved and the converted poles remain.
  if (!tousOkFin && sauves.size() == size_t(kNbInterieursRedressement)) {
    for (int32_t k = 1; k <= kNbInterieursRedressement; ++k)
      courbe->set_point_controle_adim(10 * k, sauves[size_t(k - 1)]);
    p_couture->invaliderCouture();
    p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  }
  if (fille)
    zone_reconstruction::reconstruireZone(p_zone, INVALIDE_ALL_EXCEPT_CONTOURZONE, true, MR_ALL, p_couture,
                                          p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille, false, nullptr);
  // Set even when straightening fails, because the conversion to 40 poles has already changed the
  // curve.
  pv_coutureModifiee = true;
  // A loop that diverged or ran out of turns still succeeds if its best turn stayed within p_seuil
  // at every pole.
  pv_ok = acceptableAuMeilleur || !signaleDepuisMeilleur;
}
