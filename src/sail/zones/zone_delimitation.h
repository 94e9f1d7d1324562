#pragma once
// How a zone is cut into panels: its plan's kind, how its seams delimit the panels, how
// many panels that makes, and the seam that orients the panel meshes.

#include <cstdint>
#include <memory>

class t_arbre_zones;
class t_couture;

namespace zone_delimitation {

// The kind of the plan holding the zone; -1 without a plan.
int32_t Get_Type_Plan(const t_arbre_zones& p_zone);
inline int32_t Type_Plan(const t_arbre_zones& p_zone) { return Get_Type_Plan(p_zone); }
int32_t Get_TypeDelimitationPanneau(const t_arbre_zones& p_zone);
inline int32_t TypeDelimitationPanneau(const t_arbre_zones& p_zone) {
  return Get_TypeDelimitationPanneau(p_zone);
}
int32_t Get_OptionDelimitationPanneau(const t_arbre_zones& p_zone);
inline int32_t OptionDelimitationPanneau(const t_arbre_zones& p_zone) {
  return Get_OptionDelimitationPanneau(p_zone);
}
int32_t Get_NbPanneaux(const t_arbre_zones& p_zone);
inline int32_t NbPanneaux(const t_arbre_zones& p_zone) { return Get_NbPanneaux(p_zone); }
// Frees the mesh-control seam held before.
void Set_couture_mailleur(t_arbre_zones& p_zone, std::unique_ptr<t_couture> p_couture);
void creerCoutureMailleurDefaut(t_arbre_zones& p_zone);
void creerCoutureMailleurDroite(t_arbre_zones& p_zone, float p_angleRad);

}  // namespace zone_delimitation
