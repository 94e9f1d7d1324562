// Straightening the zone seams that separate split zones, and the search for the split
// zone next to a zone seam.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/ke_zones_attente_redressement.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"

namespace {

// One flag out of the four is enough; both rebuild methods below take it as a reason to straighten
// even when the caller does not force it.
bool ADesBordsDroits(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_StraightEdgeOnLeftPanelOfZoneSeams ||
         p_zone.f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams || p_zone.f_reglages.f_StraightEdgeOnTopSeam ||
         p_zone.f_reglages.f_StraightEdgeOnBottomSeam;
}

// The first straight-edge flag set: left 0, right 1, top 2, bottom 3, none -1.
int32_t CoteBordDroitDeLaZone(const t_arbre_zones& p_zone) {
  // The order of the tests is a priority: a zone with both the right and the top flag set returns
  // 1.
  if (p_zone.f_reglages.f_StraightEdgeOnLeftPanelOfZoneSeams) return 0;
  if (p_zone.f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams) return 1;
  if (p_zone.f_reglages.f_StraightEdgeOnTopSeam) return 2;
  if (p_zone.f_reglages.f_StraightEdgeOnBottomSeam) return 3;
  return -1;
}

// The x component of the chord of the seam's projected polyline.
float CordeProjeteeX(t_couture& p_couture) {
  const t_polygone_2d& p = p_couture.polygone2d_projection();
  // A seam with fewer than two projected points has no direction; 0 makes the callers' \"> 0\"
  // tests treat it like a seam running towards smaller x.
  if (p.Count() < 2) return 0;
  return p.get_element(p.Count() - 1)[0] - p.get_element(0)[0];
}

}  // namespace

// Walks down one branch per level, towards the side where the seam's middle lies, until it meets a
// split zone. Null means that the descent ended in an uncut zone that is not split, or that
// another seam ends along the way.
t_arbre_zones* zone_coutures::FindZoneRefendueAdjacente(t_arbre_zones& p_zone, t_couture& p_coutureFille) {
  // Tested before the branches, so a split zone is the answer even if it is itself cut further.
  if (p_zone.f_ZoneRefendue) return &p_zone;
  if (!p_zone.couture_fille() || !p_zone.branche_a() || !p_zone.branche_b()) return nullptr;
  t_couture& fille = *p_zone.couture_fille();
  const t_polygone_3d& polyFille = fille.polygone3d();
  if (polyFille.Count() >= 2) {
    t_polygone_3d extremites;
    ZoneExtremitesCouturesFilles(p_zone, extremites);
    // The larger of the overlap and 0.5 % of the chord: with an overlap of 0.02, a chord of 3
    // gives 0.02 and a chord of 10 gives 0.05.
    const float tol = std::max(p_coutureFille.f_recouvrement, 0.005f * polyFille.longueur_corde());
    const dbl::V3 debut = dbl::of(polyFille.get_element(0));
    const dbl::V3 fin = dbl::of(polyFille.get_element(polyFille.Count() - 1));
    for (int32_t i = 0; i < extremites.Count(); ++i) {
      const t_vect3 P = extremites.get_element(i);
      if (polyFille.calculerDistanceMinPtPoly(P, false) > tol) continue;
      // A seam ending inside this zone seam, away from its ends: no single zone beside it.
      if (dbl::norm(dbl::of(P) - debut) > tol && dbl::norm(dbl::of(P) - fin) > tol) return nullptr;
    }
  }
  const t_polygone_3d& poly = p_coutureFille.polygone3d();
  const t_vect3 milieu = poly.PointaRel(0.5f, poly.longueur_dev(), false);
  const double dA =
      dbl::norm(dbl::of(milieu) - dbl::of(p_zone.branche_a()->contour_Non_Flat_zone()->Barycentre_coins()));
  const double dB =
      dbl::norm(dbl::of(milieu) - dbl::of(p_zone.branche_b()->contour_Non_Flat_zone()->Barycentre_coins()));
  // The branch whose corner barycentre is nearer to the middle of the seam is followed; equal
  // distances lead to branch b.
  t_arbre_zones* suivante = dA < dB ? p_zone.branche_a() : p_zone.branche_b();
  return zone_coutures::FindZoneRefendueAdjacente(*suivante, p_coutureFille);
}

// A side that is not tested counts as found, so with both tests off the answer depends only on the
// presence of a zone seam.
bool zone_coutures::IsCoutureFilleFlatZoneSeparation(t_arbre_zones& p_zone, bool p_testBrancheA, bool p_testBrancheB) {
  if (!p_zone.couture_fille()) return false;
  bool trouveeA = true, trouveeB = true;
  if (p_testBrancheA)
    trouveeA =
        p_zone.branche_a() && zone_coutures::FindZoneRefendueAdjacente(*p_zone.branche_a(), *p_zone.couture_fille());
  if (p_testBrancheB)
    trouveeB =
        p_zone.branche_b() && zone_coutures::FindZoneRefendueAdjacente(*p_zone.branche_b(), *p_zone.couture_fille());
  return trouveeA && trouveeB;
}

// pv_coutureRedresseOk is set to true on entry and stays so when nothing has to be straightened.
// pv_coutureFilleModifiee is only ever raised here, so it can gather the result of several calls.
void zone_coutures::RebuildZoneRefendue(t_arbre_zones& p_zone, bool p_forced, int32_t p_useSide,
                                        bool& pv_coutureFilleModifiee, bool& pv_coutureRedresseOk) {
  pv_coutureRedresseOk = true;
  int32_t cote = -1;
  if (p_zone.couture_fille()) {
    // Top and bottom (2 and 3) become a side of the seam through its direction. A seam going from
    // x = 1 to x = 4 has a chord of +3: top gives side 1 and bottom side 0, and the reverse for
    // the opposite direction. Values outside 1 to 3, -1 included, give side 0.
    switch (p_useSide) {
      case 1:
        cote = 1;
        break;
      case 2:
        cote = CordeProjeteeX(*p_zone.couture_fille()) > 0 ? 1 : 0;
        break;
      case 3:
        cote = CordeProjeteeX(*p_zone.couture_fille()) > 0 ? 0 : 1;
        break;
      default:
        cote = 0;
        break;
    }
  }
  // Called before the tests below, so the observer also hears of zones that end up not being
  // straightened.
  if (t_arbre_zones::s_observateurRedressement) t_arbre_zones::s_observateurRedressement(&p_zone, p_useSide, cote);
  if (!(p_forced || ADesBordsDroits(p_zone))) return;
  if (!zone_coutures::IsCoutureFilleFlatZoneSeparation(p_zone, true, true)) return;
  // A geodesic zone seam is replaced by cutting the zone again: read it back afterwards.
  t_couture* fille = p_zone.couture_fille();
  zone_coutures::ConvertSeamTypeToSPolaire(p_zone, fille);
  fille = p_zone.couture_fille();
  if (!fille) return;
  // A local flag keeps an unchanged seam from erasing a change already reported by the caller.
  bool modifiee = false;
  pv_coutureRedresseOk =
      ZoneRedresserCoutureSPolaire(p_zone, *fille, -1, cote, p_zone.GetSeuilStraightEdge(), false, modifiee);
  if (modifiee) pv_coutureFilleModifiee = true;
}

// Treats the zone's own seam, then its branches, then its layers. The modified flag is cleared at
// the root alone, while pv_coutureRedresseOk is only ever lowered: the caller has to set it to
// true beforehand.
void zone_coutures::RebuildZoneRefendueRecurse(t_arbre_zones& p_zone, bool p_forced, int32_t p_useSide,
                                               bool& pv_coutureFilleModifiee, bool p_root, bool& pv_coutureRedresseOk) {
  if (p_root) pv_coutureFilleModifiee = false;
  // Once forced, by the caller or by a flag of this zone, the whole subtree is forced.
  const bool force = p_forced || ADesBordsDroits(p_zone);
  int32_t cote = -1;
  // A forced call with a side keeps that side; otherwise the plan's root decides, and the zone's
  // own flags count when the root has none.
  if (p_forced && p_useSide >= 0) {
    cote = p_useSide;
  } else {
    t_arbre_zones* racine = p_zone.parent() ? p_zone.parent()->arbre_zones() : nullptr;
    cote = racine ? CoteBordDroitDeLaZone(*racine) : -1;
    if (cote < 0) cote = CoteBordDroitDeLaZone(p_zone);
  }
  // RebuildZoneRefendue resets its result to true on each call, so a local is needed to keep an
  // earlier failure.
  bool ok = true;
  zone_coutures::RebuildZoneRefendue(p_zone, force, cote, pv_coutureFilleModifiee, ok);
  if (!ok) pv_coutureRedresseOk = false;

  if (p_zone.couture_fille() && p_zone.branche_a() && p_zone.branche_b()) {
    bool aDabord = true;
    // For top and bottom, the branch visited first depends on the seam's direction k and the
    // outline's rotation r. With both true, top starts with branch b and bottom with branch a; for
    // the same k and r the two sides give opposite orders.
    if (cote == 2 || cote == 3) {
      const bool k = CordeProjeteeX(*p_zone.couture_fille()) > 0;
      t_polygone_2d* projete =
          p_zone.contour_Non_Flat_zone() ? p_zone.contour_Non_Flat_zone()->polygone_projete() : nullptr;
      const bool r = projete && projete->SensRotationIsTrigo();
      aDabord = cote == 2 ? r != k : r == k;
    }
    t_arbre_zones* premiere = aDabord ? p_zone.branche_a() : p_zone.branche_b();
    t_arbre_zones* seconde = aDabord ? p_zone.branche_b() : p_zone.branche_a();
    zone_coutures::RebuildZoneRefendueRecurse(*premiere, force, cote, pv_coutureFilleModifiee, false,
                                              pv_coutureRedresseOk);
    zone_coutures::RebuildZoneRefendueRecurse(*seconde, force, cote, pv_coutureFilleModifiee, false,
                                              pv_coutureRedresseOk);
  }
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
    zone_coutures::RebuildZoneRefendueRecurse(*p_zone.Layers()->get_element(i), force, cote, pv_coutureFilleModifiee,
                                              false, pv_coutureRedresseOk);
}
