// The 2D polygon: tangents, perpendiculars, bisectors and the main direction.

#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"

using namespace dbl;

namespace {

// A summed tangent shorter than this (squared) means the polyline turns back.
constexpr double kDemiTourCarre = 1e-10;
// Turns below this are straight and turns this close to π are reversals.
constexpr double kAngleBissectrice = 1e-6;
// Below this the three end points are aligned and no circle bends the tangent.
constexpr float kAngleAligne = 1e-10f;
// Triangles of smaller area do not weigh in the main direction.
constexpr double kPoidsNul = 1e-8;

// V turned by half the signed angle from V to W.
V2 tournerAMiChemin(const V2& V, const V2& W) { return rotate(V, signed_angle(V, W) / 2); }

// The end tangent at P (first of the three points P, Q, R) bent halfway toward the
// tangent at P of the circle through the three points.
V2 tangenteCourbee(const t_vect2& P, const t_vect2& Q, const t_vect2& R) {
  t_vect2 centre = P;
  float rayon;
  cercle_3_points_2d(P, Q, R, centre, rayon);
  const V2 corde = of(Q) - of(P);
  V2 tangente = perpendicular(of(P) - of(centre), true);
  if (dot(tangente, corde) < 0) tangente = -tangente;
  return tournerAMiChemin(corde, tangente);
}

}  // namespace

t_vect2 t_polygone_2d::GetTangenteAp(int32_t p_idPoint) const {
  return single(unit(of(PointSuivantNonConfondu(p_idPoint, true, true)) - of(get_element(p_idPoint))));
}

t_vect2 t_polygone_2d::GetTangenteExtremite(bool p_debut) const {
  const int32_t n = Count();
  if (n < 2) return origine_2d;
  if (p_debut) return single(of(PointSuivantNonConfondu(0, false, false)) - of(f_items.front()));
  return single(of(PointPrecedentNonConfondu(n - 1, false, false)) - of(f_items.back()));
}

t_vect2 t_polygone_2d::GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const {
  const V2 P = of(get_element(p_idPoint));
  const V2 entree = unit(P - of(PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)));
  const V2 t = entree + unit(of(PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)) - P);
  if (norm2(t) < kDemiTourCarre) return single(perpendicular(entree, true));
  return single(unit(t));
}

t_vect2 t_polygone_2d::TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const {
  const t_vect2 P = get_element(p_indice);
  const double seuil = double(p_seuil) * p_seuil;
  int32_t avant = p_indice, apres = p_indice;
  while (apres < Count() - 1 && distance_carre_2d(f_items[size_t(apres)], P) < seuil) ++apres;
  while (avant > 0 && distance_carre_2d(f_items[size_t(avant)], P) < seuil) --avant;
  if (avant == apres) return {1.0f, 0.0f};
  return single(of(f_items[size_t(apres)]) - of(f_items[size_t(avant)]));
}

t_vect2 t_polygone_2d::GetPerpLocale(int32_t p_idPoint, bool p_polyFerme, bool p_CalcPerpUsingAftPt) const {
  const int32_t n = Count();
  if (n < 2) return origine_2d;
  const V2 P = of(get_element(p_idPoint));
  int32_t precedent = p_idPoint - 1, suivant = p_idPoint + 1;
  if (p_idPoint == 0) precedent = p_polyFerme ? n - 2 : -1;
  if (p_idPoint == n - 1) suivant = p_polyFerme ? 1 : -1;
  if (suivant >= 0 && (precedent < 0 || p_CalcPerpUsingAftPt))
    return single(perpendicular(of(f_items[size_t(suivant)]) - P, true));
  const V2 entree = P - of(f_items[size_t(precedent)]);
  if (suivant < 0) return single(perpendicular(entree, true));
  return single(rotate(perpendicular(entree, true), signed_angle(entree, of(f_items[size_t(suivant)]) - P) / 2));
}

t_vect2 t_polygone_2d::GetPerpLocalePolyFerme(int32_t p_idPoint, bool p_perpAv) const {
  if (f_items.empty()) return origine_2d;
  const V2 P = of(get_element(p_idPoint));
  const V2 v = p_perpAv ? P - of(PointPrecedentNonConfondu(p_idPoint, true, true))
                        : of(PointSuivantNonConfondu(p_idPoint, true, true)) - P;
  return single(perpendicular(v, true));
}

t_vect2 t_polygone_2d::GetVecteurBissectricePolyOuvert(int32_t p_idPoint) const {
  const V2 P = of(get_element(p_idPoint));
  V2 d1 = P - of(PointPrecedentNonConfondu(p_idPoint, false, false));
  V2 d2 = of(PointSuivantNonConfondu(p_idPoint, false, false)) - P;
  if (p_idPoint == 0) d1 = d2;
  if (p_idPoint == Count() - 1) d2 = d1;
  // Rounded to singles as the stored directions are.
  d1 = of(single(unit(d1)));
  d2 = of(single(unit(d2)));
  const double a = std::fabs(signed_angle(d1, d2));
  const V2 droite = perpendicular(d1, false);
  if (a < kAngleBissectrice) return single(droite);
  if (std::fabs(a - std::numbers::pi) < kAngleBissectrice) return single(d1);
  V2 b = unit(d1 - d2);
  if (dot(b, droite) < 0) b = -b;
  return single(b);
}

void t_polygone_2d::CalculateExtremityTangentsWithCurvatureContinuity(t_vect2& pv_TgteStart,
                                                                      t_vect2& pv_TgteEnd) const {
  const int32_t n = Count();
  if (n < 2) {
    pv_TgteStart = {1.0f, 0.0f};
    pv_TgteEnd = {0.0f, -1.0f};
    return;
  }
  const t_vect2 &first = f_items.front(), &last = f_items.back();
  V2 start = of(f_items[1]) - of(first);
  V2 end = of(f_items[size_t(n - 2)]) - of(last);
  if (n >= 3) {
    if (std::fabs(AngleAuPoint(1, false, false)) > kAngleAligne) start = tangenteCourbee(first, f_items[1], f_items[2]);
    if (std::fabs(AngleAuPoint(n - 2, false, false)) > kAngleAligne)
      end = tangenteCourbee(last, f_items[size_t(n - 2)], f_items[size_t(n - 3)]);
  }
  pv_TgteStart = single(unit(start));
  pv_TgteEnd = single(unit(end));
}

t_vect2 t_polygone_2d::DirectionPrincipale(const t_vect2& p_PtRef) const {
  const int32_t n = Count();
  const V2 ref = of(p_PtRef);
  double m = 0;
  auto polaire = [](const V2& v) { return double(angle_polaire_2pi(float(v.x), float(v.y))); };
  if (n == 1 || n == 2) {
    m = polaire(of(f_items[0]) - ref);
  } else if (n == 3) {
    m = polaire(of(f_items[1]) - of(f_items[0]));
  } else if (n > 3) {
    double W = 0;
    for (size_t i = 0; i + 1 < f_items.size(); ++i) {
      const t_vect2 &P = f_items[i], &Q = f_items[i + 1];
      const double w = aire_heron(distance_2d(p_PtRef, P), distance_2d(P, Q), distance_2d(Q, p_PtRef));
      t_vect2 g;
      centre_gravite_triangle_2d(P, Q, p_PtRef, g);
      double a = polaire(of(g) - ref);
      // Directions are axial: bring a within a half turn centred on the mean.
      while (a <= m - std::numbers::pi / 2) a += std::numbers::pi;
      while (a > m + std::numbers::pi / 2) a -= std::numbers::pi;
      if (w > kPoidsNul) {
        m = (m * W + a * w) / (W + w);
        W += w;
      }
    }
  }
  return {float(std::cos(m)), float(std::sin(m))};
}
