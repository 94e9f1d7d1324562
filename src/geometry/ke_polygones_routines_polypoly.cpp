// Plain polygon routines: crossings of two polylines.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/vx_droite2d.h"
#include "geometry/ke_polygones_routines.h"

using namespace dbl;

namespace {

// Pieces shorter than this are merged into the next when pairing segments.
constexpr double kPieceCourte = 1e-6;
// Segment pairs whose determinant is not above this are parallel.
constexpr double kDeterminantNul = 1e-12;
// A later crossing this close to the first is the same crossing.
constexpr double kMemeCroisement = 1e-7;
// Start of the search for the farthest pair (squared).
constexpr double kPaireProche = 1e-20;
// polyA segments this short (squared) are skipped in the first-crossing search.
constexpr double kSegmentIgnore = 1e-8;

// The end of the segment starting at i: the first following point at least
// kPieceCourte from point i, or the last point.
size_t finDeSegment(const std::vector<t_vect2>& p, size_t i) {
  // A point this far on either axis is surely no short piece: most ends ask no root.
  constexpr double kPieceSurementLongue = 2 * kPieceCourte;
  auto courte = [&](size_t k) {
    const V2 e = of(p[k]) - of(p[i]);
    if (std::fabs(e.x) >= kPieceSurementLongue || std::fabs(e.y) >= kPieceSurementLongue) return false;
    return distance_2d(p[i], p[k]) < kPieceCourte;
  };
  size_t k = i + 1;
  while (k + 1 < p.size() && courte(k)) ++k;
  return k;
}

// Strictly on opposite sides of the line (O, dir), or one end on it.
bool chevauche(const V2& a0, const V2& a1, const V2& O, const V2& dir) {
  const double c0 = cross(a0 - O, dir), c1 = cross(a1 - O, dir);
  return (c0 > 0 && c1 <= 0) || (c0 < 0 && c1 >= 0);
}

}  // namespace

void ListerIntersectionsPolyPoly(const t_liste_vect2& polyA, const t_liste_vect2& polyB,
                                 std::unique_ptr<t_liste_indice>& indicesA, std::unique_ptr<t_liste_indice>& indicesB,
                                 std::unique_ptr<t_liste_vect2>& points) {
  if (indicesA) indicesA->vider();
  else indicesA = std::make_unique<t_liste_indice>();
  if (indicesB) indicesB->vider();
  else indicesB = std::make_unique<t_liste_indice>();
  if (points) points->vider();
  else points = std::make_unique<t_liste_vect2>();

  const auto& pts = points->Items();
  const auto& idsA = indicesA->Items();
  const auto& idsB = indicesB->Items();
  const auto& b = polyB.Items();
  for (size_t j = 0; j + 1 < b.size(); ++j) {
    const t_vect2 &B0 = b[j], &B1 = b[j + 1];
    int32_t start = 0;
    for (;;) {
      int32_t k = 0;
      t_vect2 X;
      bool trouve = false;
      IntersectionSegmentPoly(polyA, B0, B1, k, X, trouve, start, 0);
      if (!trouve) break;
      indicesA->ajouter(k);
      indicesB->ajouter(int32_t(j));
      points->Ajouter(X);
      // Keep this segment's crossings ordered by distance from its start.
      for (size_t m = pts.size() - 1;
           m > 0 && idsB[m - 1] == int32_t(j) && distance_carre_2d(pts[m], B0) < distance_carre_2d(pts[m - 1], B0);
           --m) {
        const t_vect2 pointM = pts[m];
        points->set_element(int32_t(m), pts[m - 1]);
        points->set_element(int32_t(m - 1), pointM);
        const int32_t idM = idsA[m];
        indicesA->SET_valeur(int32_t(m), idsA[m - 1]);
        indicesA->SET_valeur(int32_t(m - 1), idM);

      }
      start = k + 1;
    }
  }
}

void IntersectionPolyPolyDetail(t_polygone_2d& polyA, t_polygone_2d& polyB, t_res_idpoly& resA, t_res_idpoly& resB) {
  resA.position = -1;
  resA.inter_Ok = false;
  resA.nombre = 0;
  resA.point = {};
  resA.indice = {-1, -1};
  if (polyA.Count() < 3 || polyB.Count() < 2) return;
  const t_cadre ca = polyA.Cadre(true), cb = polyB.Cadre(true);
  if (ca.minX > cb.MaxX || cb.minX > ca.MaxX || ca.minY > cb.MaxY || cb.minY > ca.MaxY) return;

  struct Croisement {
    int32_t i, j;
    V2 point;
  };
  std::vector<Croisement> retenus;
  const auto &pa = polyA.Items(), &pb = polyB.Items();
  // polyB's pieces once: each meets every piece of polyA, and a piece of polyA whose
  // frame misses polyB's frame meets none of them.
  struct t_pieceB {
    V2 b0, b1;
  };
  std::vector<t_pieceB> piecesB;
  piecesB.reserve(pb.size());
  for (size_t j = 0; j + 1 < pb.size(); ++j) piecesB.push_back({of(pb[j]), of(pb[finDeSegment(pb, j)])});
  const double bMinX = cb.minX, bMaxX = cb.MaxX, bMinY = cb.minY, bMaxY = cb.MaxY;
  const float fMinX = cb.minX, fMaxX = cb.MaxX, fMinY = cb.minY, fMaxY = cb.MaxY;
  for (size_t i = 0; i + 1 < pa.size(); ++i) {
    // Most pieces are one segment lying past polyB's frame: told from the two points
    // alone, when they are surely no short piece apart (see finDeSegment).
    const t_vect2 &p0 = pa[i], &p1 = pa[i + 1];
    if (((p0[0] < fMinX && p1[0] < fMinX) || (p0[0] > fMaxX && p1[0] > fMaxX) || (p0[1] < fMinY && p1[1] < fMinY) ||
         (p0[1] > fMaxY && p1[1] > fMaxY)) &&
        (std::fabs(p1[0] - p0[0]) >= float(2 * kPieceCourte) || std::fabs(p1[1] - p0[1]) >= float(2 * kPieceCourte)))
      continue;
    const V2 a0 = of(pa[i]), a1 = of(pa[finDeSegment(pa, i)]);
    if ((a0.x < bMinX && a1.x < bMinX) || (a0.x > bMaxX && a1.x > bMaxX) || (a0.y < bMinY && a1.y < bMinY) ||
        (a0.y > bMaxY && a1.y > bMaxY))
      continue;
    for (size_t j = 0; j < piecesB.size(); ++j) {
      const V2 b0 = piecesB[j].b0, b1 = piecesB[j].b1;
      if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) || std::min(a0.x, a1.x) > std::max(b0.x, b1.x)) continue;
      if (std::min(b0.y, b1.y) > std::max(a0.y, a1.y) || std::max(b0.y, b1.y) < std::min(a0.y, a1.y)) continue;
      const double den = (b1.y - b0.y) * (a1.x - a0.x) - (b1.x - b0.x) * (a1.y - a0.y);
      if (!(std::fabs(den) > kDeterminantNul)) continue;
      const double ua = ((b1.x - b0.x) * (a0.y - b0.y) - (a0.x - b0.x) * (b1.y - b0.y)) / den;
      const double ub = ((a1.x - a0.x) * (a0.y - b0.y) - (a1.y - a0.y) * (a0.x - b0.x)) / den;
      if (ua < 0 || ua > 1 || ub < 0 || ub > 1) continue;
      const V2 X = a0 + ua * (a1 - a0);
      if (retenus.empty() || norm(X - retenus.front().point) > kMemeCroisement)
        retenus.push_back({int32_t(i), int32_t(j), X});
    }
  }

  resB.point = {};
  resB.indice = {-1, -1};
  auto retenir = [&](size_t slot, const Croisement& c) {
    resA.point[slot] = resB.point[slot] = single(c.point);
    resA.indice[slot] = c.i;
    resB.indice[slot] = c.j;
  };
  if (retenus.size() == 1) {
    retenir(0, retenus[0]);
  } else if (retenus.size() >= 2) {
    // The pair farthest apart, the first found on ties.
    size_t p0 = 0, p1 = 1;
    double best = kPaireProche;
    for (size_t p = 0; p < retenus.size(); ++p)
      for (size_t q = p + 1; q < retenus.size(); ++q) {
        const double d = norm2(retenus[q].point - retenus[p].point);
        if (d > best) {
          best = d;
          p0 = p;
          p1 = q;
        }
      }
    retenir(0, retenus[p0]);
    retenir(1, retenus[p1]);
  }
  resA.nombre = resB.nombre = int32_t(std::min<size_t>(retenus.size(), 2));
  resA.inter_Ok = resB.inter_Ok = resA.nombre == 2;
  resA.position = resB.position = -1;
}

t_res_idpoly IntersectionPolyPoly(t_polygone_2d& polyA, t_polygone_2d& polyB) {
  t_res_idpoly resA, resB;
  IntersectionPolyPolyDetail(polyA, polyB, resA, resB);
  return resA;
}

void PremiereIntersectionPolyPoly(const t_liste_vect2& polyA, const t_liste_vect2& polyB, t_res_idpoly& res) {
  res.position = -1;
  res.inter_Ok = false;
  res.nombre = 0;
  t_res_idpoly differe = res;
  const auto &pa = polyA.Items(), &pb = polyB.Items();
  for (size_t j = 0; j + 1 < pb.size() && res.nombre == 0; ++j) {
    const V2 b0 = of(pb[j]);
    size_t fin = j + 1;
    while (fin + 1 < pb.size() && distance_2d(pb[j], pb[fin]) < eps_points) ++fin;
    const bool fusionne = fin > j + 1;
    const V2 b1 = of(pb[fin]), dir = b1 - b0;
    for (int32_t k = int32_t(pa.size()) - 2; k >= 0; --k) {
      const V2 a0 = of(pa[size_t(k)]), a1 = of(pa[size_t(k) + 1]), s = a1 - a0;
      if (norm2(s) <= kSegmentIgnore) continue;
      if (!chevauche(a0, a1, b0, dir) || !chevauche(b0, b1, a0, s)) continue;
      t_vect2 X;
      try {
        X = IntersectionDroites(pa[size_t(k)], single(s), pb[j], single(dir));
      } catch (const Eintersection_droites_paralleles&) {
        continue;  // the side tests rule this out but for rounding
      }
      t_res_idpoly& cible = fusionne ? differe : res;
      cible.point[0] = X;
      cible.nombre = 1;
      cible.position = float(dot(of(X) - a0, s) / norm2(s));
      cible.indice[0] = k;
      cible.indice[1] = int32_t(j);
      cible.inter_Ok = true;
      break;
    }
  }
  if (res.nombre == 0 && differe.nombre > 0) res = differe;
}
