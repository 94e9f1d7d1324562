// Layout helpers of a zone: scripted layouts made manual, seam widths cleared, the seams
// of the broadseaming plans, zone seams that are not cross-cuts removed, finger-patch
// test, shape curves trimmed to the zone and fibre-script reference points.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_disposition.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// The three rebuilds a root runs after a tree-wide change of its seams.
void ReconstructionsFinalesDeRacine(t_arbre_zones& p_racine) {
  bool modifiee = false, ok = true;
  zone_coutures::RebuildZoneRefendueRecurse(p_racine, false, -1, modifiee, true, ok);
  zone_coutures::AdjustSeamLimitsRecurse(p_racine, true, -1, 0.0001f, nullptr);
  zone_symetrie::RebuildZoneSymmetricRecurse(p_racine, false, nullptr);
}

// Visits direct children only: the branches that exist, a before b, then the layers in list order.
// Going deeper is up to the action, which calls its own function again.
void PourChaqueEnfantDisposition(t_arbre_zones& p_zone, const auto& p_action) {
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) p_action(*branche);
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i) p_action(*p_zone.Layers()->get_element(i));
}

// Distance from a 3D point to the outline run from index p_de to p_a (empty when p_a < p_de).
float DistanceAuTroncon(const t_polygone_3d& p_poly, int32_t p_de, int32_t p_a, const t_vect3& p_P) {
  // An empty run counts as infinitely far, so a test against a tolerance treats the point as off
  // that side.
  if (p_a < p_de) return INFINITY;
  t_polygone_3d troncon;
  for (int32_t i = p_de; i <= p_a; ++i) troncon.ajouter(p_poly.get_element(i));
  // A run of one point has no segment to measure against, so the distance is taken to the point
  // itself.
  if (troncon.Count() == 1) return float(dbl::norm(dbl::of(p_P) - dbl::of(troncon.get_element(0))));
  return troncon.calculerDistanceMinPtPoly(p_P, false);
}

// On ties the later index wins, so a corner at the start is found at the closing point.
int32_t IndicePlusProcheSurContour(const t_polygone_3d& p_poly, const t_vect3& p_P) {
  int32_t meilleur = 0;
  double dMin = INFINITY;
  for (int32_t i = 0; i < p_poly.Count(); ++i) {
    const double d = dbl::norm(dbl::of(p_P) - dbl::of(p_poly.get_element(i)));
    // The <= gives the later index on equal distances. In a closed outline of 5 points, where 0
    // and 4 coincide, a corner there yields 4. An empty polygon yields 0.
    if (d <= dMin) {
      dMin = d;
      meilleur = i;
    }
  }
  return meilleur;
}

}  // namespace

// Cuts the link between a zone and its scripts while keeping the seams they made, then rebuilds
// the zone. A skipped zone keeps its script, but its children are still visited when p_recurse is
// set. p_invalideEtReconstruit governs only the final root rebuilds, not the rebuild of each zone.
void zone_disposition::SetAllScriptsToManual(t_arbre_zones& p_zone, bool p_recurse, bool p_root,
                                             bool p_invalideEtReconstruit, bool p_AlsoForBlocPatches,
                                             bool p_alsoForOtherPatchesWithNoSeams) {
  const int32_t type = zone_delimitation::Type_Plan(p_zone);
  bool ignoree = false;
  if (type == 2 && p_zone.f_donneesCoutures.f_scriptDecoupe && p_zone.f_donneesCoutures.f_scriptDecoupe->Count() > 0) {
    // Only the first block of the script decides whether the zone counts as a bloc patch.
    const bool blocPatch = EstPatchBloc(p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(0)->f_typeDecoupe);
    // A type 2 zone with a script and no seams is skipped unless p_alsoForOtherPatchesWithNoSeams
    // is set. Without a script this test is not reached and the zone is processed.
    ignoree = (blocPatch && !p_AlsoForBlocPatches) || (p_zone.NbCoutures() == 0 && !p_alsoForOtherPatchesWithNoSeams);
  }
  if (!ignoree) {
    if (type == 0 || type == 2) {
      for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) p_zone.get_couture(i)->f_CreeFromScript = false;
      if (p_zone.f_donneesCoutures.f_scriptDecoupe) p_zone.f_donneesCoutures.f_scriptDecoupe->Vider();
      p_zone.SetGroupeTissuFromScript(false);
      // The panels drop their script source too, so that none still refers to a block of the
      // script emptied above.
      if (p_zone.liste_infosPanneaux())
        for (int32_t i = 0; i < p_zone.liste_infosPanneaux()->Count(); ++i)
          p_zone.liste_infosPanneaux()->get_InfoPanneau(i)->f_scriptSource = nullptr;
    } else if (type == 3) {
      for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
        p_zone.get_couture(i)->f_CreeFromScript = false;
        p_zone.get_couture(i)->f_ScriptSource = t_refScriptSource();
      }
      // Removes from the last index down, so the remaining scripts keep their positions; the loop
      // ends because the count falls with each removal.
      if (p_zone.f_donneesFibres.f_ListeScriptStringSail)
        while (p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() > 0)
          p_zone.f_donneesFibres.f_ListeScriptStringSail->SupprimerScript(
              p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() - 1);
      p_zone.SetGroupeTissuFromScript(false);
    }
    p_zone.invaliderZone(INVALIDE_COUTURES, nullptr, PI_ALL);
    zone_reconstruction::reconstruireZone(p_zone, INVALIDE_COUTURES, true, MR_CURRENTLAYER, nullptr, true, false,
                                          nullptr);
  }
  if (p_recurse)
    PourChaqueEnfantDisposition(p_zone, [&](t_arbre_zones& z) {
      // p_root is false for the children, so the tree-wide rebuilds run once, after the whole
      // walk, from the top call.
      zone_disposition::SetAllScriptsToManual(z, true, false, p_invalideEtReconstruit, p_AlsoForBlocPatches,
                                              p_alsoForOtherPatchesWithNoSeams);
    });
  if (p_root && p_invalideEtReconstruit) ReconstructionsFinalesDeRacine(p_zone);
}

// Sets the overlap of the zone's seams and of its zone seam to 0 and rebuilds the zone, before or
// after its children as p_fromChilToParent asks.
void zone_disposition::SetSeamWidthTo0(t_arbre_zones& p_zone, bool p_recurse, bool p_root, bool p_invalideEtReconstruit,
                                       bool p_SaveRecouvrementPourFSI, bool p_fromChilToParent) {
  auto partiePropre = [&] {
    auto annuler = [&](t_couture* c) {
      // The zone seam is passed in untested and is null in a zone that is not cut.
      if (!c) return;
      // The width has to be saved before it is cleared. A width of 0.02 is saved as 0.02 and then
      // becomes 0; running again with the flag on while the width is 0 replaces the saved 0.02 by
      // 0.
      if (p_SaveRecouvrementPourFSI) c->f_recouvrementPourFSI = c->f_recouvrement;
      c->f_recouvrement = 0;
    };
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) annuler(p_zone.get_couture(i));
    annuler(p_zone.couture_fille());
    p_zone.invaliderZone(INVALIDE_COUTURES, nullptr, PI_ALL);
    zone_reconstruction::reconstruireZone(p_zone, INVALIDE_COUTURES, false, MR_CURRENTLAYER, nullptr, true, false,
                                          nullptr);
  };
  auto partieEnfants = [&] {
    if (!p_recurse) return;
    PourChaqueEnfantDisposition(p_zone, [&](t_arbre_zones& z) {
      zone_disposition::SetSeamWidthTo0(z, true, false, p_invalideEtReconstruit, p_SaveRecouvrementPourFSI, false);
    });
  };
  // The recursive calls pass false for this flag, so it orders only the top zone against its
  // children; further down, a zone comes before its own children.
  if (p_fromChilToParent) {
    partieEnfants();
    partiePropre();
  } else {
    partiePropre();
    partieEnfants();
  }
  if (p_root && p_invalideEtReconstruit) ReconstructionsFinalesDeRacine(p_zone);
}

// Lays p_NbSeams evenly spaced seams across the zone, each along the line through two points taken
// at the same parameter on opposite sides of the skeleton outline.
void zone_disposition::CreateSeamsForPlanBeforeBroadseaming(t_arbre_zones& p_zone, bool p_planHoriz,
                                                            int32_t p_NbSeams) {
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  t_contour_zone* c = p_zone.contour();
  if (sk && c && c->polygone_projete()) {
    for (int32_t k = 1; k <= p_NbSeams; ++k) {
      // Dividing by the count plus one keeps the seams off both ends: 3 seams give 0.25, 0.5 and
      // 0.75. The casts matter, as the integer division 1 / 4 would give 0.
      const float t = float(k) / float(p_NbSeams + 1);
      const t_vect3 A = p_planHoriz ? sk->contour().Pt_Guindant_a(t) : sk->contour().Pt_Corne_a(t);
      const t_vect3 B = p_planHoriz ? sk->contour().Pt_Chute_a(t) : sk->contour().Pt_Bordure_a(t);
      // Both points are projected to the reference plane because the intersection is made with the
      // projected outline.
      const t_vect2 a = c->Projeter_Point3d_Sur_PlanRef(A), b = c->Projeter_Point3d_Sur_PlanRef(B);
      t_res_idpoly res;
      IntersectionDroitePolyOrientee(*c->polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
      // A line that misses the outline, or whose two results are equal, gives no seam; the other
      // values of k still go on, so fewer than p_NbSeams seams may be added.
      if (!res.inter_Ok || res.point[0] == res.point[1]) continue;
      p_zone.ajouter_couture(std::make_unique<t_couture_Geo>(&p_zone, res, 0.0f, DispoContraintesParDefaut(), false,
                                                             p_zone.CouturesHautePrecision(), false, 0));
    }
  }
  // Runs even when no seam was added, including when the skeleton or the outline is missing.
  zone_reconstruction::reconstruireZone(p_zone, INVALIDE_ALL, true, MR_ALL, nullptr, true, false, nullptr);
}

// Tests the zone seam against the line from amure to ecoute and joins the zone again when it
// fails. A zone without a zone seam or a skeleton ends the walk, so nothing below it is tested.
void zone_disposition::supprimerCouturesFillesNonXCut(t_arbre_zones& p_zone) {
  if (!p_zone.couture_fille()) return;
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  const t_polygone_3d& poly = p_zone.couture_fille()->polygone3d();
  if (!sk || poly.Count() < 2) return;
  const t_triangle tri = sk->GetTriangle();
  t_vect3 A = poly.get_element(0), B = poly.get_element(poly.Count() - 1);
  const dbl::V3 amureEcoute = dbl::of(tri.ecoute) - dbl::of(tri.amure);
  // Orients the seam from the amure side to the ecoute side. The flat test then sees an angle of
  // at most 90 degrees whatever way the seam was drawn, and the other test can pair A with the
  // luff and B with the opposite side.
  if (dbl::dot(dbl::of(B) - dbl::of(A), amureEcoute) < 0) std::swap(A, B);
  const dbl::V3 v = dbl::of(B) - dbl::of(A);

  bool nonXCut = false;
  if (p_zone.ZonePlane()) {
    const double n = dbl::norm(v) * dbl::norm(amureEcoute);
    // The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. A direction
    // (2,1,0) against (1,0,0) is about 27 degrees and stays; (1,2,0) is about 63 degrees and is
    // removed. A zero length counts as angle 0 and stays.
    const double angle = n > 0 ? std::acos(std::clamp(dbl::dot(v, amureEcoute) / n, -1.0, 1.0)) : 0;
    nonXCut = angle > M_PI / 4;
  } else {
    t_arbre_zones* racine = p_zone.parent() ? p_zone.parent()->arbre_zones() : &p_zone;
    const t_polygone_3d* contourRacine = racine->contour() ? racine->contour()->polygone() : nullptr;
    if (!contourRacine || contourRacine->Count() < 2) return;
    int32_t iEcoute = IndicePlusProcheSurContour(*contourRacine, tri.ecoute);
    // The run to iCorne goes upward from the ecoute, but a corner at the start is found at the
    // closing index. With 101 points, 100 becomes 0; left at 100, the run would be empty, its
    // distance infinite and the seam removed.
    if (iEcoute == contourRacine->Count() - 1) iEcoute = 0;
    const int32_t iCorne = IndicePlusProcheSurContour(*contourRacine, tri.corne);
    const int32_t iDrisse = IndicePlusProcheSurContour(*contourRacine, tri.drisse);
    const int32_t iAmure = IndicePlusProcheSurContour(*contourRacine, tri.amure);
    // The tolerance is one hundredth of the distance from amure to ecoute: a distance of 5 allows
    // 0.05 at each end.
    const float D = float(dbl::norm(amureEcoute)) / 100;
    // The luff runs from the tack index down to the forward-head index.
    const float dGuindant = DistanceAuTroncon(*contourRacine, iDrisse, iAmure, A);
    const float dChute = DistanceAuTroncon(*contourRacine, iEcoute, iCorne, B);
    // One end off its side is enough to remove the seam.
    nonXCut = dGuindant > D || dChute > D;
  }
  if (nonXCut) {
    // This frees both branches together with the zone seam, so there is nothing left below to walk
    // and the function returns at once.
    zone_reconstruction::Coller_Zones(p_zone);
    return;
  }
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) zone_disposition::supprimerCouturesFillesNonXCut(*branche);
}

// True only for a script of exactly one finger-patch block with separation type 1, no offsets,
// none of the tested stop criteria in use and a finger ratio of 1. The float settings are compared
// within 0.001: a ratio of 1.0005 passes, 1.002 does not.
bool zone_disposition::IsZoneCompatiblePatchQuarnel(const t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_scriptDecoupe || p_zone.f_donneesCoutures.f_scriptDecoupe->Count() != 1) return false;
  const T_BlocScriptDecoupe& b = *p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(0);
  return EstPatchDoigts(b.f_typeDecoupe) && b.f_typeSeparationZone == 1 &&
         std::fabs(b.f_CenterVerticalOffset) < 0.001f && std::fabs(b.f_CenterHorizontalOffset) < 0.001f &&
         !b.f_critereArretLargeurPanneauSuivantUtilise && !b.f_critereMaxNombrePanneauDansBlocUtilise &&
         !b.f_criterePanelsNumberRatioUtilise && std::fabs(b.f_PatchDoigtsRatio - 1) <= 0.001f &&
         !b.f_RepartitionLargeurActive && b.f_positionDroitFil == PDF_DEBUT_OU_NOEXTREMITE &&
         std::fabs(b.f_offsetAngleDroitFil) < 0.001f;
}

// Keeps one continuous stretch of the curve, the one around the inside point found nearest to the
// middle index. Other stretches that enter the zone again are dropped.
void zone_disposition::LimitShapeCurvePolyToZoneOutline(t_arbre_zones& p_zone, t_polygone_2d& p_poly) {
  t_contour_zone* c = p_zone.contour();
  t_polygone_2d* zone = c ? c->polygone_projete() : nullptr;
  if (!zone) return;
  const int32_t n = p_poly.Count();
  const int32_t m = n / 2;
  int32_t depart = -1;
  // Searches outward from the middle, trying the later index first: with 7 points the order is 3,
  // 4, 2, 5, 1.
  for (int32_t i = 0; i < m && depart < 0; ++i) {
    if (zone->est_interieur(p_poly.get_element(m + i))) depart = m + i;
    else if (i > 0 && zone->est_interieur(p_poly.get_element(m - i))) depart = m - i;
  }
  // With no inside point found, the curve is left as it was.
  if (depart < 0) return;
  // Each walk stops on the first outside point or at the curve's end, and that point is kept so
  // the curve still reaches across the outline. With 7 points and 2 to 4 inside, points 1 to 5
  // remain.
  int32_t fin = depart;
  while (fin < n - 1 && zone->est_interieur(p_poly.get_element(fin))) ++fin;
  int32_t debut = depart;
  while (debut > 0 && zone->est_interieur(p_poly.get_element(debut))) --debut;
  // The kept points go through a copy because p_poly is emptied before it is refilled.
  t_polygone_2d garde;
  for (int32_t i = debut; i <= fin; ++i) garde.ajouter(p_poly.get_element(i));
  p_poly.vider();
  for (int32_t i = 0; i < garde.Count(); ++i) p_poly.ajouter(garde.get_element(i));
}

void zone_disposition::PointReferenceFibre(t_arbre_zones& p_zone, bool p_refCourbe, int32_t p_indiceCourbe,
                                           int32_t p_indice, t_vect2& pv_point) {
  // The origin is also the answer when the outline, the curves or the corners are missing, so a
  // caller cannot tell that case from a real point at the origin.
  pv_point = {0, 0};
  t_contour_zone* c = p_zone.contour();
  if (!c) return;
  if (p_refCourbe) {
    const int32_t nb = p_zone.NbCourbeStringSail();
    if (nb == 0) return;
    // Indices out of range are brought to the nearest valid one: 7 among 3 curves gives curve 2.
    t_couture* courbe = p_zone.get_courbeStringSail(std::clamp(p_indiceCourbe, 0, nb - 1));
    const t_polygone_3d& poly = courbe->polygone3d();
    if (poly.Count() == 0) return;
    // Index 0 selects the start of the curve, any other value its end. The curve is in 3D and
    // needs projecting, while the corners below are already projected.
    pv_point = c->Projeter_Point3d_Sur_PlanRef(poly.get_element(p_indice == 0 ? 0 : poly.Count() - 1));
  } else {
    t_polygone_2d* coins = c->coins_projete();
    if (!coins || coins->Count() == 0) return;
    pv_point = coins->get_element(std::clamp(p_indice, 0, coins->Count() - 1));
  }
}
