// Rebuilding a plan on its sail, and the property writes that need it.

#include <cmath>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

void reconstruireNoterEtape(t_plan_de_coupe* p_plan, const char* p_etape) {
  if (t_plan_de_coupe::s_observateurEtape) t_plan_de_coupe::s_observateurEtape(p_plan, p_etape);
}

}  // namespace

// Runs from the outline inwards: the root contour is replaced first, then the zones are rebuilt on
// it, and the seam and symmetry passes work on the rebuilt tree. It does not call invalider
// itself; the setters below do that beforehand.
void t_plan_de_coupe::reconstruire() {
  if (!f_arbre_zones) return;
  reconstruireNoterEtape(this, "contour");
  std::unique_ptr<t_polygone_3d> coins, polygone;
  std::unique_ptr<t_liste_indice> indices;
  calculerContourRacine(coins, indices, polygone);
  t_arbre_zones& racine = *f_arbre_zones;
  // The contour takes ownership of the three results. If the root has no contour they are freed on
  // return, and the passes below still run.
  if (t_contour_zone* contour = racine.contour()) {
    contour->Set_coins(std::move(coins));
    contour->Set_polygone(std::move(polygone));
    contour->Set_indices_coins(std::move(indices));
  }
  reconstruireNoterEtape(this, "zones");
  zone_reconstruction::reconstruireZone(racine, INVALIDE_ALL, false, MR_ALL, nullptr, true, false, nullptr);
  reconstruireNoterEtape(this, "redressement");
  bool coutureFilleModifiee = false, coutureRedresseeOk = false;
  zone_coutures::RebuildZoneRefendueRecurse(racine, false, -1, coutureFilleModifiee, true, coutureRedresseeOk);
  reconstruireNoterEtape(this, "limites");
  zone_coutures::AdjustSeamLimitsRecurse(racine, true, -1, 0.0001f, nullptr);
  reconstruireNoterEtape(this, "symetrie");
  zone_symetrie::RebuildZoneSymmetricRecurse(racine, false, nullptr);
}

void t_plan_de_coupe::Setparent(t_VoileSk* p_valeur) {
  f_parent = p_valeur;
  invalider();
  reconstruire();
}

// Rebuilds even when the value is unchanged. LoadPlanFromStream sets this field and the mast
// sleeve one directly, so that it rebuilds once for both.
void t_plan_de_coupe::SetuseOutlineWithNegatives(bool p_valeur) {
  f_useOutlineWithNegatives = p_valeur;
  invalider();
  reconstruire();
}

void t_plan_de_coupe::SetuseOutlineWithMastSleeve(bool p_valeur) {
  f_useOutlineWithMastSleeve = p_valeur;
  invalider();
  reconstruire();
}

void t_plan_de_coupe::SetDisplayOnTop(bool p_valeur) {
  f_DisplayOnTop = p_valeur;
  invalider();
  reconstruire();
}

void t_plan_de_coupe::SetSeuilStraightEdge(float p_valeur) {
  // A change of 1e-6 or less is ignored and the old value kept: going from 0.02 to 0.0200005
  // rebuilds nothing. The comparison is with the stored value, so small steps in one direction do
  // take effect once their sum passes the limit.
  if (std::fabs(p_valeur - f_seuilStraightEdge) <= 1e-6f) return;
  f_seuilStraightEdge = p_valeur;
  invalider();
  reconstruire();
}
