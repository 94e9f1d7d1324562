// The one reference list of the spars.

#include "rig/espar_sur_pied.h"

#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "rig/vecteurs_cst_rig.h"

t_vect3 VersRepereEspar(const t_vect3& p_point, const t_vect3& p_origine, float p_angle) {
  const t_vect3 d = vecteurs_cst_rig::moinsRigCST(p_point, p_origine);
  // r starts as a copy of d, so a component that rotation_axe_z leaves alone still has its value.
  t_vect3 r = d;
  rotation_axe_z(d, r, p_angle);
  return r;
}

t_mat44 TournerRotationEspar(const t_mat44& p_rotation, float p_angle) {
  t_mat44 Rz;
  MatriceRotationAxe44({0, 0, 1}, Rz, p_angle);
  t_mat44 r;
  // Rz stands on the left, so the turn about z applies after p_rotation, in the outer frame.
  ProduitMatrices44(Rz, p_rotation, r);
  return r;
}

// The lists are changed in place, so a second call would shift and turn them again: call it once,
// after they are filled. Rotations have no origin and are only turned.
void t_EsparSurPied::PasserDansRepereEspar(const t_vect3& p_origine, float p_angle) {
  for (t_liste_vect3* liste : {&f_Noeuds, &f_PointsInt, &f_ancragesInduits}) {
    liste->EditValues([&](std::vector<t_vect3>& valeurs) {
      for (t_vect3& p : valeurs) p = VersRepereEspar(p, p_origine, p_angle);
    });
  }
  f_rotAncragesInduits.EditValues([&](std::vector<t_mat44>& valeurs) {
    for (t_mat44& m : valeurs) m = TournerRotationEspar(m, p_angle);
  });
}

t_referencesRig t_EsparSurPied::ReferencesRig() {
  const t_refsPied refs = RefsPied();
  // The members of refs are references, so these addresses reach the strings behind RefsPied and
  // stay good after refs is gone. Each list has a single entry, at index 0.
  return {{{&refs.ref}}, {{&refs.refInterne}}, refs.nom};
}
