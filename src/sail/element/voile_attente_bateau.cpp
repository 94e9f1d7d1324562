// Stand-in for the display placement of a sail, until its own unit lands.

#include <memory>

#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"

void t_VoileSk::SetPositionMaillage_3D_sansLeCalculer(const t_mat44& p_position) {
  f_maillage_3D_actif = false;
  if (!f_maillage_3D) f_maillage_3D = std::make_unique<t_elt3d_complexe>();
  f_maillage_3D->f_position = p_position;
  f_maillage_3D_actif = true;
}
