#pragma once
// Small pieces the rig tests share: an induced-anchorage definition, vector arithmetic for
// expected points and the objects a structural export put under the model's root.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "scene/param_ancrage_induit.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/suivi_model.h"

namespace rigfix {

// A definition named p_nom of mode p_mode with p_nb points between p_1 and p_2.
inline std::unique_ptr<t_param_ancrage_induit> AncrageInduit(const std::string& p_nom, int32_t p_mode, int32_t p_nb,
                                                             const t_vect3& p_1, const t_vect3& p_2,
                                                             const t_vect3& p_inter = {0, 0, 0}) {
  auto a = std::make_unique<t_param_ancrage_induit>();
  a->nom = p_nom;
  a->modeAncrageInduit = p_mode;
  a->nb = p_nb;
  a->PtRail1 = p_1;
  a->PtRail2 = p_2;
  a->PtRailInter = p_inter;
  return a;
}

inline t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline float scalaire(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline t_vect3 unitaire(t_vect3 v) {
  normer_3d(v);
  return v;
}
inline t_vect3 vectoriel(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  produit_vectoriel_3d(a, b, r);
  return r;
}

// The objects of kind T directly under the model's root, in order.
template <class T>
std::vector<T*> ObjetsRacine(const t_SuiviModelFile& p_model) {
  std::vector<T*> r;
  for (int32_t i = 0; i < p_model.f_listeObjRoot->NbEnfants(); ++i)
    if (auto* o = dynamic_cast<T*>(p_model.f_listeObjRoot->Enfant(i))) r.push_back(o);
  return r;
}

}  // namespace rigfix
