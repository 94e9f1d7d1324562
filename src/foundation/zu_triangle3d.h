#pragma once
// The triangle of the surface meshes and the routines on one triangle or a pair: the
// walk to the neighbours around a vertex, the nearest vertex and edge, line, segment and
// triangle intersections, bounding boxes; and the 2D orientation tests. The mesh owns
// the triangles and their nodes; these routines only read them.

#include <array>
#include <cstdint>

#include "foundation/ke_decla.h"

struct t_triangleSurface;
using ptr_triangleSurface = t_triangleSurface*;

struct t_triangleSurface {
  std::array<const t_vect3*, 3> vertex{};  // into the mesh's node list, shared
  std::array<t_vect3, 3> edges{};
  t_vect3 edges2inversee{};
  // neighbours[i] lies across the edge vertex[i]→vertex[(i + 1) mod 3]; nullptr on the border.
  std::array<ptr_triangleSurface, 3> neighbours{};
  t_vect3 normal{};
  t_vect3 centreGravite{};
  int32_t numero = 0;
  int32_t idPatch = 0;
  bool isTriangleMarge = false;  // in the margin band added around the surface
};

// With p_sens set: N = neighbours[i], j = i + 1 (mod 3); clear: N = neighbours[i − 1],
// j = i − 1 (mod 3).
void TriangleVoisinTournant(const t_triangleSurface& T, int32_t i, bool p_sens, int32_t& j,
                            ptr_triangleSurface& N);
// The first triangle outside the margin band met by turning from T across edge i; T
// itself when the walk meets the border or comes round again.
ptr_triangleSurface TriangleVoisinSuivantActif(t_triangleSurface& T, int32_t i);
// Index of the vertex nearest P with a squared distance below seuil (the earlier on a
// tie), or −1.
int32_t SommetLePlusProche(const t_triangleSurface& T, const t_vect3& P, float seuil);
// Index of the edge nearest P with a squared distance below seuil, or −1; with
// p_avecVoisin the border edges are skipped.
int32_t AreteLaPlusProche(const t_triangleSurface& T, const t_vect3& P, bool p_avecVoisin,
                          float seuil);
// The point of edge i nearest P.
void ProjeterSurArete(const t_triangleSurface& T, const t_vect3& P, int32_t i, t_vect3& X);

// The line through P with direction d meets ABC (edges and vertices included, with a
// slack of 1e-9); X is the crossing and is written only on success. A line parallel to
// the plane never meets it.
bool IntersectionDroiteTriangle(const t_vect3& P, const t_vect3& d, const t_vect3& A,
                                const t_vect3& B, const t_vect3& C, t_vect3& X);
// How far outside ABC, along each axis and as a fraction of the triangle's extent on that
// axis, a line may meet it for IntersectionDroiteTriangle: the slack over the smallest
// determinant it accepts, once for each of the two coordinates that may go negative.
inline constexpr double kDebordIntersectionDroiteTriangle = 0.02;
// The segment P1P2, ends included, meets ABC.
bool IntersectionSegmentTriangle(const t_vect3& P1, const t_vect3& P2, const t_vect3& A,
                                 const t_vect3& B, const t_vect3& C);
void BoiteEnglobanteTriangle(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& pmin,
                             t_vect3& pmax);
// The two triangles intersect: their boxes overlap (touching counts) and an edge of one
// meets the other. Coplanar triangles never do.
bool BoitesTrianglesSeChevauchent(const t_vect3& A1, const t_vect3& B1, const t_vect3& C1,
                                  const t_vect3& A2, const t_vect3& B2, const t_vect3& C2);

// (B − A) × (C − A): twice the signed area, positive counterclockwise.
float AireSigneeTriangle2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
// C strictly left / right of A→B.
bool EstAGauche(const t_vect2& A, const t_vect2& B, const t_vect2& C);
bool EstADroite(const t_vect2& A, const t_vect2& B, const t_vect2& C);
