// Plain polygon routines: frames, crossing records, crossings of lines and segments
// with a polyline, projection on a polyline.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"

using namespace dbl;

namespace {

// Segments shorter than this (squared) do not cross a line.
constexpr float kSegmentCourtCarre = 1e-12f;
// Two oriented crossings closer than this on each axis are one.
constexpr float kPointsDistincts = 1e-5f;
// A polyline segment this short (squared), or this parallel to AB, is not crossed.
constexpr double kParalleleOuNul = 1e-15;
// An end of AB this close to the polyline segment's line lies on it.
constexpr double kSurLeSegment = 1e-6;
// Segments farther than 1e4 from the point are not projected on.
constexpr float kProjectionLoinCarre = 1e8f;

}  // namespace

void IntersectionDroitePolyTous(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                t_liste_vect2& points, t_liste_indice& indices) {
  points.vider();
  indices.vider();
  const auto& p = poly.Items();
  if (p.size() < 2) return;
  // Each point's side of the line, read once for the two segments it ends.
  // produit_vectoriel_2d(single(M − P), D), written out: it runs once per point.
  const V2 d = of(D);
  auto cote = [&](const t_vect2& M) { return float(cross(of(single(of(M) - of(P))), d)); };
  float hSuivant = cote(p[0]);
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    const t_vect2 &A = p[k], &B = p[k + 1];
    const float u = hSuivant, h = cote(B);
    hSuivant = h;
    // An end on the line belongs to the segment that ends there.
    if (!((u > 0 && h <= 0) || (u < 0 && h >= 0))) continue;
    t_vect2 s;
    vecteur_2pts_2d(A, B, s);
    if (norme_carre_2d(s) < kSegmentCourtCarre) continue;
    const float K = produit_vectoriel_2d(s, D);
    t_vect2 X;
    if (K == 0) {
      if (u != 0) continue;
      milieu_2d(A, B, X);
    } else {
      const double t = double(produit_vectoriel_2d(D, single(of(A) - of(P)))) / K;
      if (t < 0) continue;
      X = t > 1 ? B : single(of(A) + t * of(s));
    }
    points.Ajouter(X);
    indices.ajouter(int32_t(k));
  }
}

bool CroisementVerticalUnique(const t_liste_vect2& poly, float p_x, float& pv_y) {
  t_liste_vect2 points;
  t_liste_indice indices;
  IntersectionDroitePolyTous(poly, {p_x, 0}, {0, 1}, points, indices);
  if (points.Count() != 1) return false;
  pv_y = points.get_element(0)[1];
  return true;
}

// ---- Frames and segment coordinates

void CoordonneesPointDansRepereSegment(const t_vect2& A, const t_vect2& B, const t_vect2& P, float& s, float& t) {
  const V2 ab = of(B) - of(A);
  const double L = norm(ab);
  if (L == 0) {
    s = t = 0;
    return;
  }
  const V2 u = (1.0 / L) * ab;
  const V2 ap = of(P) - of(A);
  t = float(dot(ap, u) / L);
  s = float(dot(ap, perpendicular(u, true)) / L);
}

void ElargirCadre(t_cadre& cadre, float marge) {
  cadre.minX -= marge;
  cadre.MaxX += marge;
  cadre.minY -= marge;
  cadre.MaxY += marge;
  cadre.hauteur = cadre.MaxY - cadre.minY;
  cadre.largeur = cadre.MaxX - cadre.minX;
}

bool PointDansCadre(const t_cadre& cadre, const t_vect2& P) {
  return cadre.minX <= P[0] && P[0] <= cadre.MaxX && cadre.minY <= P[1] && P[1] <= cadre.MaxY;
}

// ---- Crossing records

void InverserResIdPoly(t_res_idpoly& res) {
  if (res.nombre != 2) return;
  std::swap(res.point[0], res.point[1]);
  std::swap(res.indice[0], res.indice[1]);
}

void TrierIntersectionsParDistance(const t_vect2& ref, const t_res_idpoly& res, t_vect2& ptProche, t_vect2& ptLoin,
                                   int32_t& idProche, int32_t& idLoin, bool& ok) {
  ok = res.inter_Ok;
  if (res.nombre == 1) {
    ptProche = ptLoin = res.point[0];
    idProche = idLoin = res.indice[0];
  } else if (res.nombre == 2) {
    const int proche = distance_carre_2d(ref, res.point[1]) > distance_carre_2d(ref, res.point[0]) ? 0 : 1;
    ptProche = res.point[size_t(proche)];
    idProche = res.indice[size_t(proche)];
    ptLoin = res.point[size_t(1 - proche)];
    idLoin = res.indice[size_t(1 - proche)];
  }
}

// ---- Crossings of a line

namespace {

// Fills the record with crossings a and b of the lists, in that order.
void stocker(t_res_idpoly& res, const t_liste_vect2& points, const t_liste_indice& indices, int32_t a, int32_t b) {
  res.point[0] = points.get_element(a);
  res.indice[0] = indices.get_valeur(a);
  res.point[1] = points.get_element(b);
  res.indice[1] = indices.get_valeur(b);
  res.nombre = 2;
}

// Every crossing of the line into the lists; the record gets their count, position 0,
// and the crossings themselves when there are at most two.
bool toutesLesIntersections(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D, t_res_idpoly& res,
                            t_liste_vect2& points, t_liste_indice& indices) {
  if (poly.Count() < 2) return false;
  IntersectionDroitePolyTous(poly, P, D, points, indices);
  res.nombre = points.Count();
  res.position = 0;
  for (int32_t k = 0; k < std::min(res.nombre, 2); ++k) {
    res.point[size_t(k)] = points.get_element(k);
    res.indice[size_t(k)] = indices.get_valeur(k);
  }
  return true;
}

// The crossings of the line, the record valid with exactly two; with more, p_choisir
// (given the crossings and their segment indices) stores the two that are kept.
template <class Choisir>
void deuxIntersections(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D, t_res_idpoly& res,
                       Choisir&& p_choisir) {
  t_liste_vect2 points;
  t_liste_indice indices;
  if (!toutesLesIntersections(poly, P, D, res, points, indices)) return;
  if (res.nombre > 2) p_choisir(points, indices);
  res.inter_Ok = res.nombre == 2;
}

// The two crossings p_deux keeps, from an emptied record; two distinct ones are ordered
// along D.
void orienter(void (*p_deux)(const t_liste_vect2&, const t_vect2&, const t_vect2&, t_res_idpoly&),
              const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D, t_res_idpoly& res) {
  res.nombre = 0;
  res.inter_Ok = false;
  p_deux(poly, P, D, res);
  if (res.nombre != 2) return;
  if (dot(of(res.point[1]) - of(res.point[0]), of(D)) < 0) InverserResIdPoly(res);
  res.inter_Ok = !points_confondus_2d(res.point[0], res.point[1], kPointsDistincts);
}

}  // namespace

void IntersectionDroitePolyDeuxExtremes(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                        t_res_idpoly& res) {
  deuxIntersections(poly, P, D, res, [&res](t_liste_vect2& points, t_liste_indice& indices) {
    points.trierPointsAlignes(indices);
    const int32_t first = 0, last = points.Count() - 1;
    if (indices.get_valeur(first) < indices.get_valeur(last)) stocker(res, points, indices, first, last);
    else stocker(res, points, indices, last, first);
  });
}

void IntersectionDroitePolyDeuxPlusProches(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                           t_res_idpoly& res) {
  deuxIntersections(poly, P, D, res, [&res, &P](t_liste_vect2& points, t_liste_indice& indices) {
    std::vector<bool> pris(size_t(points.Count()), false);
    auto plusProche = [&] {
      int32_t best = -1;
      float bestDistance = 0;
      for (int32_t k = 0; k < points.Count(); ++k) {
        if (pris[size_t(k)]) continue;
        const float d = distance_carre_2d(points.get_element(k), P);
        if (best < 0 || d < bestDistance) {
          best = k;
          bestDistance = d;
        }
      }
      pris[size_t(best)] = true;
      return best;
    };
    const int32_t a = plusProche();
    const int32_t b = plusProche();
    stocker(res, points, indices, a, b);
    if (res.indice[1] < res.indice[0]) InverserResIdPoly(res);
  });
}

void IntersectionDroitePolyOrientee(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                    t_res_idpoly& res) {
  orienter(&IntersectionDroitePolyDeuxExtremes, poly, P, D, res);
}

void IntersectionDroitePolyOrienteePt(const t_liste_vect2& poly, t_vect2 P, t_vect2 D, t_res_idpoly& res) {
  IntersectionDroitePolyOrientee(poly, P, D, res);
}

void IntersectionDroitePolyProchesOrientee(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                           t_res_idpoly& res) {
  orienter(&IntersectionDroitePolyDeuxPlusProches, poly, P, D, res);
}

// ---- Crossings of a segment

t_croisementSegment CroisementSegmentSegment(const t_vect2& p_q0, const t_vect2& p_q1, const t_vect2& A,
                                             const t_vect2& B, float marge, t_vect2& point) {
  const V2 a = of(A), b = of(B), d = b - a;
  const V2 q0 = of(p_q0), q1 = of(p_q1);
  const double c0 = cross(q0 - a, d), c1 = cross(q1 - a, d);
  if (!((c0 >= -marge && c1 <= marge) || (c0 <= marge && c1 >= -marge))) return t_croisementSegment::aucun;
  const V2 s = q1 - q0;
  if (norm2(s) < kParalleleOuNul) return t_croisementSegment::aucun;
  const double K = cross(s, d);
  if (std::fabs(K) < kParalleleOuNul) return t_croisementSegment::aucun;
  const t_vect2 X = single(q0 + (cross(d, q0 - a) / K) * s);
  // A and B not strictly on the same side of the polyline segment.
  auto cote = [&](const t_vect2& M) {
    const float dist = distance_signee_point_droite_2d(M, p_q0, p_q1);
    return std::fabs(dist) < kSurLeSegment ? 0.0 : double(dist);
  };
  if (cote(A) * cote(B) > 0) return t_croisementSegment::indiceSeul;
  const V2 x = of(X);
  if (dot(a - x, b - x) > 0 || dot(q0 - x, q1 - x) > 0) return t_croisementSegment::indiceSeul;
  point = X;
  return t_croisementSegment::trouve;
}

void IntersectionSegmentPoly(const t_liste_vect2& poly, const t_vect2& A, const t_vect2& B, int32_t& indice,
                             t_vect2& point, bool& trouve, int32_t indiceDepart, float marge) {
  trouve = false;
  const auto& p = poly.Items();
  if (p.size() < 2) return;
  if (indiceDepart < 0) throw EListError(ListIndexErrorText(indiceDepart));
  const V2 a = of(A), b = of(B);
  const double minX = std::min(a.x, b.x) - marge, maxX = std::max(a.x, b.x) + marge;
  const double minY = std::min(a.y, b.y) - marge, maxY = std::max(a.y, b.y) + marge;
  for (size_t k = size_t(indiceDepart); k + 1 < p.size(); ++k) {
    const V2 q0 = of(p[k]), q1 = of(p[k + 1]);
    if ((q0.x > maxX && q1.x > maxX) || (q0.y > maxY && q1.y > maxY) || (q0.x < minX && q1.x < minX) ||
        (q0.y < minY && q1.y < minY))
      continue;
    const t_croisementSegment c = CroisementSegmentSegment(p[k], p[k + 1], A, B, marge, point);
    if (c == t_croisementSegment::aucun) continue;
    indice = int32_t(k);
    if (c == t_croisementSegment::trouve) {
      trouve = true;
      return;
    }
  }
}

void IntersectionSegmentPolySimple(const t_liste_vect2& poly, const t_vect2& A, const t_vect2& B, int32_t& indice,
                                   t_vect2& point, bool& trouve, bool) {
  IntersectionSegmentPoly(poly, A, B, indice, point, trouve, 0, 0);
}

void ListerIntersectionsSegmentPoly(const t_liste_vect2& poly, const t_vect2& A, const t_vect2& B,
                                    t_liste_vect2& liste, float marge, float ecart) {
  int32_t indice = 0;
  t_vect2 X;
  bool trouve = false;
  IntersectionSegmentPoly(poly, A, B, indice, X, trouve, 0, marge);
  if (!trouve) return;
  const double e2 = double(ecart) * ecart;
  const bool loinDeA = distance_carre_2d(X, A) > e2, loinDeB = distance_carre_2d(X, B) > e2;
  // The part on each side, stopped ecart short of X; a gap that does not move the end
  // would find X again for ever.
  auto cotes = [&](const t_vect2& vers, t_vect2& fin) {
    if (ecart <= 0) return false;
    fin = single(of(X) + double(ecart) * unit(of(vers) - of(X)));
    return fin != X;
  };
  t_vect2 Y, Z;
  if (loinDeA && cotes(A, Y)) ListerIntersectionsSegmentPoly(poly, A, Y, liste, marge, ecart);
  if (loinDeA && loinDeB) liste.Ajouter(X);
  if (loinDeB && cotes(B, Z)) ListerIntersectionsSegmentPoly(poly, Z, B, liste, marge, ecart);
}

// ---- Projection

void ProjeterPointSurPolyIndice(const t_vect2& P, const t_liste_vect2& poly, int32_t& indice, t_vect2& point) {
  float best = kProjectionLoinCarre;
  point = P;
  indice = -1;
  const auto& p = poly.Items();
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    t_vect2 X;
    point_proche_segment_2d(P, p[k], p[k + 1], X);
    const float d = distance_carre_2d(X, P);
    if (d < best) {
      best = d;
      point = X;
      indice = int32_t(k);
    }
  }
}

void ProjeterPointSurPoly(const t_vect2& P, const t_liste_vect2& poly, t_vect2& point) {
  int32_t ignored;
  ProjeterPointSurPolyIndice(P, poly, ignored, point);
}
