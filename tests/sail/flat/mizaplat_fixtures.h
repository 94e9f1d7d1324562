#pragma once
// Small meshes to develop: seam rows given as 3D points, zones, end rows and the records
// a test needs.

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/mizaplat.h"

namespace mizaplat_test {

using Rangee = std::vector<t_vect3>;

// Rows of seam nodes, numbered in row order; every record of type 1 and mode 1.
inline std::unique_ptr<t_3dAdevelopper> maillageDeRangees(const std::vector<Rangee>& p_rangees,
                                                          const std::vector<int32_t>& p_zones) {
  auto m = std::make_unique<t_3dAdevelopper>();
  int32_t numero = 0;
  for (const Rangee& rangee : p_rangees) {
    auto ligne = std::make_unique<t_liste_Infopoint>();
    for (const t_vect3& p : rangee) {
      m->Ajouter_Noeud_coutures(p);
      ligne->Ajouter_element_Infopoint(numero++, 1, 1, 0, 0, 1);
    }
    m->Ajouter_Maille_coutures(std::move(ligne));
  }
  for (int32_t z : p_zones) m->ajout_infozones(z);
  return m;
}

// The seam node number of row r, column i, for rows built by maillageDeRangees.
inline int32_t numeroNoeud(const t_3dAdevelopper& m, int32_t r, int32_t i) {
  return m.f_Mailles_coutures.GET_valeur(r, i).numero;
}

// A planar strip in z = 0: row 0 is A (top), row 1 is B, its columns to the left of
// B[0]→A[0] seen from +z, shapes irregular enough that no two triangles are alike.
inline std::vector<Rangee> bandePlane(int32_t p_colonnes) {
  Rangee A, B;
  for (int32_t i = 0; i < p_colonnes; ++i) {
    const float x = -float(i);
    A.push_back({x * 1.05f + 0.3f, 1.0f + 0.07f * float(i * i) + 0.5f, 0});
    B.push_back({x * 1.1f + 0.3f, -0.2f * float(i) + 0.5f, 0});
  }
  return {A, B};
}

// A strip between two generators of the cylinder x² + y² = R² (generators at angles a1
// and a2), nodes at the given heights.
inline std::vector<Rangee> bandeCylindre(float R, float a1, float a2, const std::vector<float>& p_z) {
  Rangee A, B;
  for (float z : p_z) {
    A.push_back({R * std::cos(a1), R * std::sin(a1), z});
    B.push_back({R * std::cos(a2), R * std::sin(a2), z});
  }
  return {A, B};
}

// A strip between two latitudes of a sphere of radius R, row B's nodes half a step round
// from row A's so that no quadrilateral is planar.
inline std::vector<Rangee> bandeSphere(float R, float lat1, float lat2, int32_t p_colonnes, float p_pasLongitude) {
  Rangee A, B;
  for (int32_t i = 0; i < p_colonnes; ++i) {
    const float lon = p_pasLongitude * float(i);
    A.push_back({R * std::cos(lat1) * std::cos(lon), R * std::cos(lat1) * std::sin(lon), R * std::sin(lat1)});
    const float lonB = lon + 0.5f * p_pasLongitude;
    B.push_back({R * std::cos(lat2) * std::cos(lonB), R * std::cos(lat2) * std::sin(lonB), R * std::sin(lat2)});
  }
  return {A, B};
}

inline void ajouterRangeeExtremites(t_3dAdevelopper& m, const std::vector<t_vect3>& p_noeuds) {
  auto ligne = std::make_unique<t_liste_Infopoint>();
  for (const t_vect3& p : p_noeuds) {
    ligne->Ajouter_element_Infopoint(m.f_noeuds_extremites.Count(), 1, 1, 0, 0, 0);
    m.Ajouter_Noeud_extremites(p);
  }
  m.Ajouter_Maille_extremites(std::move(ligne));
}

}  // namespace mizaplat_test
