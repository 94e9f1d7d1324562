#pragma once
// A spar (mast, boom, wing) stands on one element: its block names that element
// (dependency 0) and the induced anchorage on it (internal dependency 0), and the
// block's name goes beside the reference when a caller asks for names.

#include <string>

#include "rig/element_rig_deforme.h"

// A point of a spar's bend frame in its element frame: taken from p_origine, then turned
// by p_angle about z.
t_vect3 VersRepereEspar(const t_vect3& p_point, const t_vect3& p_origine, float p_angle);
// A rotation turned by p_angle about z, as the bend frame turns into the element frame.
t_mat44 TournerRotationEspar(const t_mat44& p_rotation, float p_angle);

class t_EsparSurPied : public t_ElementRigDeforme {
protected:
  // The mesh nodes, internal points and induced anchorages from the bend frame into the
  // element frame (VersRepereEspar), the anchorages' rotations turned with them.
  void PasserDansRepereEspar(const t_vect3& p_origine, float p_angle);

  struct t_refsPied {
    std::string& ref;         // the element stood on
    std::string& refInterne;  // the anchorage on it
    const std::string& nom;   // the block's name
  };
  virtual t_refsPied RefsPied() = 0;
  t_referencesRig ReferencesRig() final;
};
