#pragma once
// Steps shared by the walks across the triangulated surface (plane sections and
// geodesic shots): the crossings of a cutting plane with a triangle's edges and the
// triangles around a vertex. Private to the shape sources.

#include <array>
#include <cmath>
#include <cstdint>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"

namespace marche_surface {

struct Croisement {
  dbl::V3 point{};
  int32_t arete = -1;
  double t = 0;  // along the edge, from its start vertex
  bool sommet = false;  // on the edge's start vertex itself (the plane runs through it)
};

struct Croisements {
  std::array<Croisement, 2> c{};
  int32_t nombre = 0;
};

// A neighbour of a triangle with the edge index by which it was reached.
struct Voisin {
  ptr_triangleSurface triangle = nullptr;
  int32_t arete = -1;
};

struct VoisinsSommet {
  std::array<Voisin, 5> v{};
  int32_t nombre = 0;
};

inline dbl::V3 sommetTriangle(const t_triangleSurface& T, int32_t i) { return dbl::of(*T.vertex[size_t(i)]); }
inline dbl::V3 areteTriangle(const t_triangleSurface& T, int32_t i) { return dbl::of(T.edges[size_t(i)]); }

// Up to five triangles around vertex Q of T: turning forward across edge Q for three at
// most, then backward across edge Q - 1 until five or a border.
inline VoisinsSommet TrianglesAutourDuSommet(const t_triangleSurface& T, int32_t Q) {
  VoisinsSommet res;
  int32_t j = 0;
  ptr_triangleSurface N = nullptr;
  int32_t entree = Q;
  TriangleVoisinTournant(T, Q, /*p_sens=*/true, j, N);
  for (int32_t k = 0; k < 3 && N; ++k) {
    res.v[size_t(res.nombre++)] = {N, entree};
    entree = j;
    const t_triangleSurface& courant = *N;
    TriangleVoisinTournant(courant, j, true, j, N);
  }
  entree = (Q + 2) % 3;
  TriangleVoisinTournant(T, Q, /*p_sens=*/false, j, N);
  while (res.nombre < 5 && N) {
    res.v[size_t(res.nombre++)] = {N, entree};
    const t_triangleSurface& courant = *N;
    int32_t j2 = 0;
    TriangleVoisinTournant(courant, j, false, j2, N);
    entree = j2;
    j = j2;
  }
  return res;
}

// A vertex nearer a cutting plane than this (times the norm of the plane's normal) is on
// it: a section at a row of grid nodes, a shot along a triangle edge.
constexpr double kSommetSurPlan = 1e-9;

// The crossings of T when the plane runs through vertices of it: each such vertex, and
// the inner crossing of the opposite edge when one vertex only is on the plane. The edge
// parameters alone would miss them: an edge along the plane gives none, and its ends
// fall at t = 0 on one edge and t = 1 on the other.
inline bool croisementsAuxSommets(const t_triangleSurface& T, const dbl::V3& m, double k, Croisements& r) {
  double s[3];
  int32_t sur = 0;
  const double tol = kSommetSurPlan * dbl::norm(m);
  for (int32_t i = 0; i < 3; ++i) {
    s[i] = dbl::dot(m, sommetTriangle(T, i)) + k;
    if (std::fabs(s[i]) <= tol) {
      s[i] = 0;
      ++sur;
    }
  }
  if (sur == 0 || sur == 3) return false;
  for (int32_t i = 0; i < 3 && r.nombre < 2; ++i)
    if (s[i] == 0) r.c[size_t(r.nombre++)] = {sommetTriangle(T, i), i, 0, true};
  if (sur == 1) {
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t j = (i + 1) % 3;
      if (s[i] * s[j] < 0) r.c[size_t(r.nombre++)] = {sommetTriangle(T, i) + (s[i] / (s[i] - s[j])) * areteTriangle(T, i),
                                                      i, s[i] / (s[i] - s[j]), false};
    }
  }
  return true;
}

// The vertex nearest a crossing on edge i: i when t is nearer 0 than 1, else i + 1.
inline int32_t SommetDuCroisement(const Croisement& c) { return c.t < 0.5 ? c.arete : (c.arete + 1) % 3; }

}  // namespace marche_surface
