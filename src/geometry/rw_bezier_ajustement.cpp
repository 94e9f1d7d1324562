// The fit of one Bézier element to a polyline: fixed ends, least-squares handles and
// iterative reparameterisation, tried over a range of parameter distributions.

#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/rw_bezier.h"

namespace {

// The parameter distributions tried: chord-length parameters raised to powers from
// kPuissanceMin to kPuissanceMin + kPlagePuissance.
constexpr double kPuissanceMin = 0.6;
constexpr double kPlagePuissance = 0.8;
// The error every trial must beat.
constexpr double kErreurInitiale = 1e10;
// The simplification keeps every point farther than this share of the developed length.
constexpr double kToleranceSimplificationRelative = 1.0 / 10000;

struct Point {
  double x, y;
};

Point Vers(const t_vect2& p) { return {p[0], p[1]}; }

// De Casteljau on the first d + 1 points (d ≤ 3).
Point DeCasteljau(const Point* points, int d, double u) {
  Point q[4];
  for (int i = 0; i <= d; ++i) q[i] = points[i];
  for (int reste = d; reste > 0; --reste)
    for (int i = 0; i < reste; ++i) q[i] = {(1 - u) * q[i].x + u * q[i + 1].x, (1 - u) * q[i].y + u * q[i + 1].y};
  return q[0];
}

// One Newton step of the parameter of Q towards the foot of Q on the curve.
double PasNewton(const Point (&P)[4], const Point& Q, double u) {
  Point D[3], E[2];
  for (int i = 0; i < 3; ++i) D[i] = {3 * (P[i + 1].x - P[i].x), 3 * (P[i + 1].y - P[i].y)};
  for (int i = 0; i < 2; ++i) E[i] = {2 * (D[i + 1].x - D[i].x), 2 * (D[i + 1].y - D[i].y)};
  const Point B = DeCasteljau(P, 3, u), B1 = DeCasteljau(D, 2, u), B2 = DeCasteljau(E, 1, u);
  const double ex = B.x - Q.x, ey = B.y - Q.y;
  const double num = B1.x * ex + B1.y * ey;
  const double den = B1.x * B1.x + B1.y * B1.y + ex * B2.x + ey * B2.y;
  return den != 0 ? u - num / den : u;
}

// Chord-length parameters reshaped by the power: 1 − (1 − u)^(2 − p) below 1, u^p above.
// A polyline of zero length gets evenly spread parameters instead of 0/0.
std::vector<double> ParametresInitiaux(const std::vector<Point>& Q, double p) {
  const size_t m = Q.size();
  std::vector<double> u(m, 0.0);
  for (size_t j = 1; j < m; ++j) u[j] = u[j - 1] + std::hypot(Q[j].x - Q[j - 1].x, Q[j].y - Q[j - 1].y);
  const double L = m > 0 ? u[m - 1] : 0;
  for (size_t j = 0; j < m; ++j) {
    double v = L > 0 ? u[j] / L : (m > 1 ? double(j) / double(m - 1) : 0);
    v = p < 1 ? 1 - std::pow(1 - v, 2 - p) : std::pow(v, p);
    u[j] = v;
  }
  return u;
}

class Ajustement {
public:
  Ajustement(t_element_bezier& element, const std::vector<Point>& Q, bool horizDebut, bool horizFin)
      : m_element(element), m_Q(Q), m_horizDebut(horizDebut), m_horizFin(horizFin) {}

  // Returns the summed distance of the points to the curve after the last iteration,
  // 0 when there is none.
  double Boucle(double puissance, int32_t iterations, bool final) {
    std::vector<double> u;
    double erreur = 0;
    for (int32_t i = 0; i < iterations; ++i) {
      if (i == 0) {
        u = ParametresInitiaux(m_Q, puissance);
      } else {
        const Point P[4] = {Vers(m_element.get_point_controle(0)), Vers(m_element.get_point_controle(1)),
                            Vers(m_element.get_point_controle(2)), Vers(m_element.get_point_controle(3))};
        for (size_t j = 0; j < m_Q.size(); ++j) u[j] = PasNewton(P, m_Q[j], u[j]);
      }
      MoindresCarres(u, final);
      if (i == iterations - 1) erreur = Erreur(u);
    }
    return erreur;
  }

private:
  void MoindresCarres(const std::vector<double>& u, bool final) {
    const size_t m = m_Q.size();
    const Point P0 = m_Q.front(), P3 = m_Q.back();
    double C11 = 0, C22 = 0, C12 = 0, X1x = 0, X1y = 0, X2x = 0, X2y = 0;
    for (size_t j = 1; j + 1 < m; ++j) {
      const double t = u[j], s = 1 - t;
      const double B0 = s * s * s, B1 = 3 * t * s * s, B2 = 3 * t * t * s, B3 = t * t * t;
      const double rx = m_Q[j].x - B0 * P0.x - B3 * P3.x, ry = m_Q[j].y - B0 * P0.y - B3 * P3.y;
      C11 += B1 * B1;
      C22 += B2 * B2;
      C12 += B1 * B2;
      X1x += B1 * rx;
      X1y += B1 * ry;
      X2x += B2 * rx;
      X2y += B2 * ry;
    }
    const double det = C11 * C22 - C12 * C12;
    Point P1 = P0, P2 = P3;
    if (det != 0) {
      P1 = {(C22 * X1x - C12 * X2x) / det, (C22 * X1y - C12 * X2y) / det};
      P2 = {(C11 * X2x - C12 * X1x) / det, (C11 * X2y - C12 * X1y) / det};
    }
    if (final && m_horizDebut) P1.y = P0.y;
    if (final && m_horizFin) P2.y = P3.y;
    const Point points[4] = {P0, P1, P2, P3};
    for (int32_t i = 0; i < 4; ++i)
      m_element.set_point_controle(i, {float(points[i].x), float(points[i].y)});
  }

  double Erreur(const std::vector<double>& u) {
    double somme = 0;
    for (size_t j = 0; j < m_Q.size(); ++j) {
      const t_vect2 B = m_element.coordonnees(float(u[j]));
      somme += std::hypot(m_Q[j].x - B[0], m_Q[j].y - B[1]);
    }
    return somme;
  }

  t_element_bezier& m_element;
  const std::vector<Point>& m_Q;
  bool m_horizDebut, m_horizFin;
};

}  // namespace

void t_element_bezier::FitPolyMethod3(const t_polygone_2d& p_poly, int32_t p_nbLoopPower, int32_t p_nbSubLoop,
                                      bool p_simplifyPolyBefore, bool p_constrainFirstTangentHoriz,
                                      bool p_constrainLastTangentHoriz) {
  const int32_t n = p_poly.Count();
  if (n == 0) return;

  std::vector<Point> Q;
  if (p_simplifyPolyBefore) {
    // The points next to the ends carry the end tangents: always kept.
    t_liste_Boolean forces;
    for (int32_t i = 0; i < n; ++i) forces.ajouter(i == 1 || i == n - 2);
    t_polygone_2d simplifie;
    p_poly.ReduireDouglasPeucker(simplifie, false, nullptr, &forces, 0,
                                 float(p_poly.longueur_dev() * kToleranceSimplificationRelative));
    for (int32_t i = 0; i < simplifie.Count(); ++i) Q.push_back(Vers(simplifie.get_element(i)));
  } else {
    for (int32_t i = 0; i < n; ++i) Q.push_back(Vers(p_poly.get_element(i)));
  }

  Ajustement fit(*this, Q, p_constrainFirstTangentHoriz, p_constrainLastTangentHoriz);
  const int32_t K = p_nbLoopPower;
  if (K < 2) {
    // No range of powers to try: plain chord-length parameters.
    fit.Boucle(1.0, p_nbSubLoop, true);
    return;
  }
  const int32_t iterationsEssai = int32_t(std::nearbyint(p_nbSubLoop / 2.0));
  double meilleureErreur = kErreurInitiale;
  double meilleurePuissance = kPuissanceMin;
  for (int32_t k = 0; k < K; ++k) {
    const double puissance = kPuissanceMin + kPlagePuissance * double(k) / double(K - 1);
    const double erreur = fit.Boucle(puissance, iterationsEssai, false);
    if (erreur < meilleureErreur) {
      meilleureErreur = erreur;
      meilleurePuissance = puissance;
    }
  }
  fit.Boucle(meilleurePuissance, p_nbSubLoop, true);
}
