/*
 * Answers geometric questions about one mesh triangle or a pair of them. The neighbour walk
 * follows the links stored in the triangles, and the nearest-vertex and nearest-edge searches
 * return an index that the caller can use on the same triangle. The intersection tests build on
 * each other: a line against a triangle, then a segment, then two triangles, with a box test first
 * to reject distant pairs. The orientation tests at the end work on 2D points and rest on one
 * signed area.
 */
#include "foundation/zu_triangle3d.h"

#include <algorithm>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"

using namespace dbl;

namespace {

// Below this |det| the line is taken as parallel to the triangle's plane.
constexpr double kDetParallele = 1e-7;
// Barycentric slack, so that a line through an edge or a vertex still meets.
constexpr double kMarge = 1e-9;
static_assert(2 * kMarge / kDetParallele <= kDebordIntersectionDroiteTriangle,
              "the searches that box triangles rely on this bound");
constexpr float kBoiteInitiale = 1e20f;

int32_t suivant(int32_t i) { return (i + 1) % 3; }
// Adding 2 instead of subtracting 1 keeps the remainder from going negative: precedent(0) is 2,
// while -1 % 3 would be -1.
int32_t precedent(int32_t i) { return (i + 2) % 3; }

}  // namespace

void TriangleVoisinTournant(const t_triangleSurface& T, int32_t i, bool p_sens, int32_t& j,
                            ptr_triangleSurface& N) {
  j = p_sens ? suivant(i) : precedent(i);
  N = T.neighbours[size_t(p_sens ? i : j)];
}

ptr_triangleSurface TriangleVoisinSuivantActif(t_triangleSurface& T, int32_t i) {
  // The walk is short (the triangles around one vertex); remembering them stops a walk
  // that circles among margin triangles without coming back to T.
  std::vector<const t_triangleSurface*> vus{&T};
  const t_triangleSurface* courant = &T;
  for (;;) {
    int32_t j;
    ptr_triangleSurface N;
    TriangleVoisinTournant(*courant, i, true, j, N);
    if (!N) return &T;
    // When T is itself outside the margin, coming back to it ends the walk here; the list of
    // visited triangles catches the return to a T inside the margin.
    if (!N->isTriangleMarge) return N;
    if (std::find(vus.begin(), vus.end(), N) != vus.end()) return &T;
    vus.push_back(N);
    courant = N;
    i = j;
  }
}

int32_t SommetLePlusProche(const t_triangleSurface& T, const t_vect3& P, float seuil) {
  int32_t indice = -1;
  for (int32_t i = 0; i < 3; ++i) {
    float d = distance_carre_3d(P, *T.vertex[size_t(i)]);
    if (seuil > d) {
      indice = i;
      // Lowering the threshold to the best distance so far makes one variable serve as both limit
      // and minimum. It is a squared distance: a radius of 0.5 is passed as 0.25.
      seuil = d;
    }
  }
  return indice;
}

int32_t AreteLaPlusProche(const t_triangleSurface& T, const t_vect3& P, bool p_avecVoisin,
                          float seuil) {
  int32_t indice = -1;
  for (int32_t i = 0; i < 3; ++i) {
    if (p_avecVoisin && !T.neighbours[size_t(i)]) continue;
    float d = distance_carre_point_segment_3d(P, *T.vertex[size_t(i)], *T.vertex[size_t(suivant(i))]);
    if (seuil > d) {
      indice = i;
      seuil = d;
    }
  }
  return indice;
}

void ProjeterSurArete(const t_triangleSurface& T, const t_vect3& P, int32_t i, t_vect3& X) {
  point_proche_segment_3d(P, *T.vertex[size_t(i)], *T.vertex[size_t(suivant(i))], X);
}

bool IntersectionDroiteTriangle(const t_vect3& P, const t_vect3& d, const t_vect3& A,
                                const t_vect3& B, const t_vect3& C, t_vect3& X) {
  V3 a = of(A), dir = of(d), origine = of(P);
  V3 e1 = of(B) - a, e2 = of(C) - a;
  V3 p = cross(dir, e2);
  // u and v below stay multiplied by det, so the tests compare them with det instead of dividing,
  // and a negative det reverses the inequalities. With A = (0, 0, 0), B = (1, 0, 0), C = (0, 1,
  // 0), P = (0.25, 0.25, 1) and d = (0, 0, -1), det is 1 and u = v = 0.25: inside. The length of d
  // scales det, so it counts against kDetParallele.
  double det = dot(e1, p);
  V3 w = origine - a;
  double u = dot(w, p);
  V3 q = cross(w, e1);
  double v = dot(dir, q);
  bool dedans;
  if (det > kDetParallele)
    dedans = u >= -kMarge && u <= det && v >= -kMarge && u + v <= det;
  else if (det < -kDetParallele)
    dedans = u <= kMarge && u >= det && v <= kMarge && u + v >= det;
  else
    return false;
  if (!dedans) return false;
  V3 n = cross(e1, e2);
  // Apart from rounding, n·dir is -det, so the parallel test above has already kept this divisor
  // away from zero.
  double t = dot(n, a - origine) / dot(n, dir);
  X = single(origine + t * dir);
  return true;
}

bool IntersectionSegmentTriangle(const t_vect3& P1, const t_vect3& P2, const t_vect3& A,
                                 const t_vect3& B, const t_vect3& C) {
  t_vect3 d;
  vecteur_2pts_3d(P1, P2, d);
  t_vect3 X;
  if (!IntersectionDroiteTriangle(P1, d, A, B, C, X)) return false;
  V3 x = of(X), p1 = of(P1), p2 = of(P2);
  // X lies on the segment when it is on P2's side of P1 and on P1's side of P2. A segment of zero
  // length was rejected above, its det being 0.
  return dot(x - p1, p2 - p1) >= 0 && dot(x - p2, p1 - p2) >= 0;
}

void BoiteEnglobanteTriangle(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& pmin,
                             t_vect3& pmax) {
  t_vect3 lo{kBoiteInitiale, kBoiteInitiale, kBoiteInitiale};
  t_vect3 hi{-kBoiteInitiale, -kBoiteInitiale, -kBoiteInitiale};
  for (const t_vect3* s : {&A, &B, &C})
    for (size_t k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], (*s)[k]);
      hi[k] = std::max(hi[k], (*s)[k]);
    }
  // The results are written last, so pmin or pmax may be the same object as one of the corners.
  pmin = lo;
  pmax = hi;
}

bool BoitesTrianglesSeChevauchent(const t_vect3& A1, const t_vect3& B1, const t_vect3& C1,
                                  const t_vect3& A2, const t_vect3& B2, const t_vect3& C2) {
  t_vect3 min1, max1, min2, max2;
  BoiteEnglobanteTriangle(A1, B1, C1, min1, max1);
  BoiteEnglobanteTriangle(A2, B2, C2, min2, max2);
  for (size_t k = 0; k < 3; ++k)
    if (max2[k] < min1[k] || min2[k] > max1[k]) return false;
  // Both directions are needed: when a small triangle pierces the middle of a large one, its edges
  // meet the large one, but no edge of the large one meets it.
  return IntersectionSegmentTriangle(A2, B2, A1, B1, C1) ||
         IntersectionSegmentTriangle(B2, C2, A1, B1, C1) ||
         IntersectionSegmentTriangle(C2, A2, A1, B1, C1) ||
         IntersectionSegmentTriangle(A1, B1, A2, B2, C2) ||
         IntersectionSegmentTriangle(B1, C1, A2, B2, C2) ||
         IntersectionSegmentTriangle(C1, A1, A2, B2, C2);
}

float AireSigneeTriangle2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
  V2 a = of(A);
  return float(cross(of(B) - a, of(C) - a));
}

bool EstAGauche(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
  return AireSigneeTriangle2d(A, B, C) > 0;
}

bool EstADroite(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
  return AireSigneeTriangle2d(A, B, C) < 0;
}
