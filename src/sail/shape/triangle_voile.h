#pragma once
// The corner record of a sail, shared by the shape skeleton and the sail geometries of
// the rig.

#include "foundation/ke_decla.h"

struct t_triangle {
  t_vect3 amure{};   // tack: the lower forward corner
  t_vect3 drisse{};  // head: the upper end of the luff (forward head point)
  t_vect3 ecoute{};  // clew: the lower aft corner
  t_vect3 corne{};   // peak: the aft end of the head edge (aft head point)

  bool operator==(const t_triangle&) const = default;
};
