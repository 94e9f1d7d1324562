#pragma once
// The plane in which a panel's mesh lines are laid, and the pieces of the panel mesher
// that have no zone of their own.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_3dAdevelopper;
class t_contour_zone;
class t_couture;

// The mesher plane of one panel: the panel's mean plane, or the zone's reference plane.
struct t_planMaillage {
  t_vect3 P0{}, N0{}, U{}, V{};
  bool planMoyen = false;             // false: the zone's reference plane
  t_contour_zone* contour = nullptr;  // the zone outline giving the reference plane
  t_vect2 projeter(const t_vect3& p_point) const;
};

// The largest mesh precision factor (in size) a zone record may hold. Real sails use about
// 1 to 5 (40 to 200 mesh lines per panel); 50 gives 2,000 lines, a line every few
// millimetres on the largest panels. A larger or non-finite factor is damage.
inline constexpr float kFacteurPrecisionMaillageMax = 50.0f;
inline constexpr int32_t kNbStationsMaillageMax = 2000;

// About N mesh lines per panel: 40 times the factor's size, even and at least 10, at most
// kNbStationsMaillageMax whatever the factor (NaN gives 10).
int32_t NombreStationsMaillage(float p_facteurPrecision);

// The two short rows of a webbing strip, made from its seam alone. Always true.
bool AjouterMailleCoutureADevelopper(t_3dAdevelopper& p_maillage, int32_t& pv_iNoeud, t_couture& p_couture);
