#pragma once
// Small vector steps shared by the rig's elements: their geometry, meshes and structural
// exports. Their names stay unique, as the files of a folder are compiled together.

#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"

namespace vecteurs_cst_rig {

inline t_vect3 plusRigCST(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline t_vect3 moinsRigCST(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline t_vect3 foisRigCST(float k, const t_vect3& a) { return {k * a[0], k * a[1], k * a[2]}; }
inline t_vect3 unitaireRigCST(t_vect3 v) {
  normer_3d(v);
  return v;
}
inline t_vect3 vectorielRigCST(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  produit_vectoriel_3d(a, b, r);
  return r;
}

}  // namespace vecteurs_cst_rig
