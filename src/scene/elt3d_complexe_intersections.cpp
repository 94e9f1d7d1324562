// The line intersection of a group with the meshes of its tree, used to project points
// onto meshes: a first-hit walk and a nearest-hit walk. Group positions along the walk
// are not composed: every mesh gets the caller's frame.

#include <typeinfo>

#include "foundation/ke_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

// Facets only, in perspective, without clipping.
constexpr float kEpsilonDroite = 1e-6f;
constexpr float kMargeDroite = 0.005f;
constexpr float kPlanProche = 0.01f;  // passed, not used without clipping
constexpr float kPlanLointain = 500;

struct Rayon {
  const t_vect3& A;
  const t_vect3& dir;
  bool avecRepere;
  const t_mat44& repere;

  bool touche(t_3dFilaire& p_maillage, bool p_plusProche, t_vect3& pv_impact) const {
    float distance;
    return p_maillage.intersection3dFilaire(A, dir, pv_impact, distance, p_plusProche, avecRepere,
                                            repere, kEpsilonDroite, true, false, false,
                                            kMargeDroite, false, kPlanProche, kPlanLointain);
  }
};

// Derived group kinds (frames, result sets) are not entered.
bool estGroupeSimple(const t_element3D& p_element) {
  return typeid(p_element) == typeid(t_elt3d_complexe);
}

// Stops at the first mesh hit other than p_dejaTrouve. The group is not const: the hit
// mesh is handed back to be changed.
bool premierImpact(t_elt3d_complexe& p_groupe, const Rayon& p_rayon,
                   const t_3dFilaire* p_dejaTrouve, t_3dFilaire*& pv_trouve,
                   t_vect3& pv_impact) {
  for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i) {
    t_element3D* e = p_groupe.Enfant(i);
    if (e == nullptr) continue;
    if (estGroupeSimple(*e)) {
      if (premierImpact(static_cast<t_elt3d_complexe&>(*e), p_rayon, p_dejaTrouve, pv_trouve,
                        pv_impact))
        return true;
    } else if (auto* maillage = dynamic_cast<t_3dFilaire*>(e)) {
      t_vect3 impact;
      if (maillage != p_dejaTrouve && p_rayon.touche(*maillage, false, impact)) {
        pv_trouve = maillage;
        pv_impact = impact;
        return true;
      }
    }
  }
  return false;
}

// Keeps the hit nearest the ray origin; a later hit at the same distance wins.
void plusProcheImpact(t_elt3d_complexe& p_groupe,
 const Rayon& p_rayon, bool& pv_trouve,
                      t_3dFilaire*& pv_maillage, t_vect3& pv_impact, float& pv_distance2) {
  for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i) {
    t_element3D* e = p_groupe.Enfant(i);
    if (e == nullptr) continue;
    if (estGroupeSimple(*e)) {
      plusProcheImpact(static_cast<t_elt3d_complexe&>(*e), p_rayon, pv_trouve, pv_maillage,
                       pv_impact, pv_distance2);
    } else if (auto* maillage = dynamic_cast<t_3dFilaire*>(e)) {
      t_vect3 impact;
      if (!p_rayon.touche(*maillage, true, impact)) continue;
      const float d2 = distance_carre_3d(impact, p_rayon.A);
      if (pv_trouve && d2 > pv_distance2) continue;
      pv_trouve = true;
      pv_maillage = maillage;
      pv_impact = impact;
      pv_distance2 = d2;
    }
  }
}

}  // namespace

bool t_elt3d_complexe::intersection3dCplx(const t_vect3& p_A, const t_vect3& p_dir,
                                          t_vect3& pv_resIntersection,
                                          t_3dFilaire*& pv_3dfilaireOut,
                                          bool p_findInterSectionPlusProcheA,
                                          bool p_takePositionAndRotationIntoAccount,
                                          const t_mat44& p_rep) {
  const Rayon rayon{p_A, p_dir, p_takePositionAndRotationIntoAccount, p_rep};
  if (p_findInterSectionPlusProcheA) {
    bool trouve = false;
    t_3dFilaire* maillage = nullptr;
    t_vect3 impact{};
    float distance2 = 0;
    plusProcheImpact(*this, rayon, trouve, maillage, impact, distance2);
    if (trouve) {
      pv_3dfilaireOut = maillage;
      pv_resIntersection = impact;
    }
    return trouve;
  }
  // The mesh of the previous hit is the likeliest one for a neighbouring point.
  t_vect3 impact;
  if (pv_3dfilaireOut != nullptr && rayon.touche(*pv_3dfilaireOut, false, impact)) {
    pv_resIntersection = impact;
    return true;
  }
  return premierImpact(*this, rayon, pv_3dfilaireOut, pv_3dfilaireOut, pv_resIntersection);
}
