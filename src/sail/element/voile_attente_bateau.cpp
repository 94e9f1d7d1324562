// Stand-ins for the reef triangles and the display placement of a sail, until their own
// units land.

#include <memory>

#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"

t_triangle t_VoileSk::GetTriangleRis(int32_t p_idRis) const {
  if (p_idRis >= 0 && p_idRis < int32_t(f_trianglesRisAttente.size())) return f_trianglesRisAttente[size_t(p_idRis)];
  return f_skeleton ? f_skeleton->GetTriangle() : t_triangle{};
}

void t_VoileSk::SetPositionMaillage_3D_sansLeCalculer(const t_mat44& p_position) {
  f_maillage_3D_actif = false;
  if (!f_maillage_3D) f_maillage_3D = std::make_unique<t_elt3d_complexe>();
  f_maillage_3D->f_position = p_position;
  f_maillage_3D_actif = true;
}
