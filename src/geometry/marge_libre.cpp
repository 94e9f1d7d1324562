// Margin clearance along a polyline: free distances in the offset band, resume distances
// on the obstructing segment and the circles resting on a corner.

#include "geometry/marge_libre.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

using namespace dbl;

namespace {

// Directions and junction points equal within this on each coordinate are the same.
constexpr float kEgaliteVecteurs = 1e-5f;
// The slack of the reach tests of the corner circles.
constexpr float kJeuCercles = 0.001f;

V2 normaleDecalage(const V2& u, bool gauche) { return perpendicular(u, gauche); }

// The closed rectangle of corners a, b, c, d.
t_polygone_2d rectangle(const V2& a, const V2& b, const V2& c, const V2& d) {
  // The first corner is repeated at the end because the contour is handed on as an explicitly
  // closed list of points.
  t_polygone_2d r;
  r.AssignValues({single(a), single(b), single(c), single(d), single(a)});

  return r;
}

// sqrt(1 − s²) for s = min(x, 1): the cosine of asin of a ratio capped at 1.
double cosAsinBorne(double x) {
  const double s = std::min(x, 1.0);
  return std::cos(std::asin(s));
}

// Brings a difference of two angles into (−π, π].
double ramener(double a) {
  const double pi = std::numbers::pi;
  if (a > 2 * pi) a -= 2 * pi;
  if (a < -2 * pi) a += 2 * pi;
  if (a > pi) a -= 2 * pi;
  if (a < -pi) a += 2 * pi;
  return a;
}

}  // namespace

// The sign of y picks the half turn: acos covers the upper one, while below the axis asin(−y) is
// an acute angle added to π or taken from 2π. (0, −1) gives a = π/2 and so 3π/2. The clamps absorb
// rounding that leaves a coordinate just beyond 1, where acos and asin would return NaN.
float AngleVecteurUnitaire(const t_vect2& p_vect) {
  const double x = p_vect[0], y = p_vect[1];
  if (y >= 0) return float(std::acos(std::clamp(x, -1.0, 1.0)));
  const double a = std::asin(std::clamp(-y, -1.0, 1.0));
  return float(x >= 0 ? 2 * std::numbers::pi - a : std::numbers::pi + a);
}

bool DistanceLibreMarge(const t_vect2& p_S0, const t_vect2& p_S1, const t_vect2& p_T0, const t_vect2& p_T1,
                        float p_debut, float p_marge, bool p_gauche, bool p_corrigerExtremites, float& pv_distanceLibre,
                        float& pv_distanceReprise, bool& pv_horsSegment) {
  pv_horsSegment = false;
  const V2 S0 = of(p_S0), T0 = of(p_T0), T1 = of(p_T1);
  const double L = norm(of(p_S1) - S0);
  // Written as negated comparisons so that a NaN length or margin is refused too.
  if (!(L > 0) || !(p_marge > 0)) return false;
  const V2 u = unit(of(p_S1) - S0);
  const V2 n = normaleDecalage(u, p_gauche);
  const double m = p_marge, g = p_debut;
  const V2 P = S0 + m * n + g * u;
  const V2 w = unit(T1 - T0);
  if (vecteur_nul_2d(single(w), kEgaliteVecteurs)) return false;

  // The band, across from S to 2m and along from g to m beyond S1.
  const V2 R0 = S0 + g * u, R1 = R0 + 2 * m * n, avance = (m + L - g) * u;
  // With g = 2, L = 10 and m = 1 the rectangle is 9 long and runs from 2 to 11 along S: a disc
  // centred abreast of S1 still reaches m ahead.
  const t_polygone_2d bande = rectangle(R0, R1, R1 + avance, R0 + avance);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(bande, p_T0, single(w), res);
  if (res.nombre != 2) return false;
  const V2 X0 = of(res.point[0]), X1 = of(res.point[1]);
  // Positions of both band crossings along T's line, measured from T0 and from T1. Four equal
  // signs put both crossings beyond the same end, so T misses the band: for T of length 10 and
  // crossings at 12 and 15 they are 12, 2, 15 and 5. Mixed signs also keep a T lying wholly inside
  // the band.
  const double p1 = dot(X0 - T0, w), p2 = dot(X0 - T1, w), p3 = dot(X1 - T0, w), p4 = dot(X1 - T1, w);
  if ((p1 > 0 && p2 > 0 && p3 > 0 && p4 > 0) || (p1 < 0 && p2 < 0 && p3 < 0 && p4 < 0)) return false;

  // A segment joining S at S1 counts only when it turns towards the band.
  const bool surT0 = points_confondus_2d(p_S1, p_T0, kEgaliteVecteurs);
  if (surT0 || points_confondus_2d(p_S1, p_T1, kEgaliteVecteurs)) {
    // J is the shared end and K the far one, so the sign of J's distance to the line S0–K tells on
    // which side T leaves S.
    const t_vect2 &J = surT0 ? p_T0 : p_T1, &K = surT0 ? p_T1 : p_T0;
    const float cote = distance_signee_point_droite_2d(J, p_S0, K);
    if (p_gauche ? !(cote > 0) : cote > 0) return false;
  }

  double libre;
  // Both senses are tested because T may run with S or against it; the general branch would divide
  // by a sine close to 0.
  const bool parallele = vecteur_nul_2d(single(w - u), kEgaliteVecteurs) || vecteur_nul_2d(single(w + u), kEgaliteVecteurs);
  if (parallele) {
    // The end of T met first along S.
    const V2 Q0 = project_on_line(T0, P, u), Q1 = project_on_line(T1, P, u);
    const bool premier = dot(T1 - S0, u) < dot(T0 - S0, u);
    const V2 E = premier ? T1 : T0, Q = premier ? Q1 : Q0;
    // The disc stops short of the foot Q by the remaining leg of a right triangle of hypotenuse m.
    // With g = 0, Q 10 ahead of P, E 3 off the offset line and m = 5, the free distance is 10 − 4
    // = 6.
    libre = g + norm(P - Q) - m * cosAsinBorne(norm(Q - E) / m);
  } else {
    t_vect2 I;
    int32_t code = 0;
    float tD = 0, tAB = 0;
    intersection_droite_segment_2d(single(P), p_T0, p_T1, single(u), I, code, tD, tAB);
    if (code == 3) return false;
    const double alpha = std::fabs(signed_angle(w, u));
    // A disc of radius m touches a line crossed at angle alpha when its centre is m / sin(alpha)
    // before the crossing: 2m at 30 degrees, m at a right angle.
    libre = g + norm(P - of(I)) - m / std::sin(alpha);
    if (p_corrigerExtremites) {
      const V2 K = of(I) - (m / std::tan(alpha)) * w;
      const double c = dot(K - T0, T1 - T0);
      const V2* E = nullptr;
      if (c < 0)
        E = &T0;
      else if (c > 0 && norm(T0 - K) > norm(T1 - T0))
        E = &T1;
      if (E) {
        // The disc rolls on along the offset line until it touches that end.
        const V2 C = S0 + m * n + libre * u;
        const V2 Q = project_on_line(*E, C, u);
        // The advance runs from C to the new centre, which lies short of Q. With m = 1, Q 4 ahead
        // of C and the end 0.6 off the offset line, it is 4 − 0.8 = 3.2.
        libre += norm(C + m * cosAsinBorne(norm(*E - Q) / m) * u - Q);
      }
    }
  }
  // Of all the failures only this one raises pv_horsSegment, and no failure writes the two
  // distances.
  if (libre < 0 || libre > L || libre < g) {
    pv_horsSegment = true;
    return false;
  }
  const V2 C = S0 + m * n + libre * u;
  pv_distanceLibre = float(libre);
  // The foot is taken on T's whole line and not clamped, so a disc stopped by an end of T can give
  // a value below 0 or above |T|.
  pv_distanceReprise = float(dot(project_on_line(C, T0, w) - T0, w));
  return true;
}

bool DistanceLibreMargeV2(const t_vect2& p_S0, const t_vect2& p_S1, const t_vect2& p_T0, const t_vect2& p_T1,
                          float p_marge, float p_debut, bool p_gauche, float& pv_distanceLibre,
                          float& pv_distanceReprise, int32_t& pv_type) {
  const V2 S0 = of(p_S0), S1 = of(p_S1), T0 = of(p_T0), T1 = of(p_T1);
  const double L = norm(S1 - S0), LT = norm(T1 - T0), m = p_marge;
  // The out-of-reach answer is written before any test, so each early return, and a search that
  // keeps no candidate, leaves it in place.
  pv_distanceLibre = float(L);
  pv_distanceReprise = 0;
  pv_type = 0;
  if (!(L > 0) || !(m > 0)) return false;
  const V2 u = unit(S1 - S0), n = normaleDecalage(u, p_gauche), w = unit(T1 - T0);
  const V2 q = m * perpendicular(w, true);
  const V2 O0 = S0 + m * n, C = S0 + double(p_debut) * u + m * n, E = S1 + m * n;
  const t_polygone_2d bande = rectangle(C + m * n, E + m * n, E - m * n, C - m * n);

  int32_t idx = 0;
  t_vect2 X;
  bool atteint = false;
  // The reach tests run in turn until one succeeds. A T wholly inside the band crosses none of its
  // sides, which is why its ends are tested as well; the disc about E covers the rounded front of
  // the band.
  IntersectionSegmentPoly(bande, p_T0, p_T1, idx, X, atteint, 0, 0);
  const float mf = p_marge;
  const t_vect2 Ef = single(E);
  if (!atteint) atteint = cercle_atteint_segment_2d(Ef, p_T0, p_T1, mf, 0);
  if (!atteint) atteint = bande.est_interieur(p_T0) || bande.est_interieur(p_T1);
  if (!atteint) atteint = distance_carre_2d(p_T0, Ef) < m * m || distance_carre_2d(p_T1, Ef) < m * m;
  if (!atteint) return false;

  double best = L;
  bool pris = false;
  // Keeps the candidate nearest to O0. Since best starts at |S| and the comparison is strict, a
  // point abreast of S1 or beyond is not kept, and on a tie the earlier proposal stands, circles
  // before lines.
  auto proposer = [&](const V2& Y, double reprise, int32_t type) {
    const double d = norm(O0 - Y);
    if (d < best) {
      best = d;
      pv_distanceLibre = float(d);
      pv_distanceReprise = float(reprise);
      pv_type = type;
      pris = true;
    }
  };
  const t_vect2 Cf = single(C), uf = single(u);
  for (int32_t k = 0; k < 2; ++k) {
    t_vect2 Y1, Y2;
    if (!intersection_droite_cercle_2d(k == 0 ? p_T0 : p_T1, Cf, uf, mf, Y1, Y2)) continue;
    // A line generally cuts a circle twice; the scalar product keeps the points between C and E,
    // both included.
    for (const t_vect2& Y : {Y1, Y2})
      if (dot(of(Y) - E, of(Y) - C) <= 0) proposer(of(Y), k == 0 ? 0 : LT, k == 0 ? 2 : 3);
  }
  // The lines on both sides of T are tried because the walk may come from either. q is
  // perpendicular to T, so projecting Z on w gives its foot on T directly.
  for (double cote : {1.0, -1.0}) {
    t_vect2 Z;
    if (intersection_segments_vect_2d(Cf, single(E - C), single(T0 + cote * q), single(T1 - T0), Z))
      proposer(of(Z), dot(of(Z) - T0, w), 1);
  }
  return pris;
}

bool AccepterCentreCandidat(const t_vect2& p_centre, int32_t p_type, const t_vect2& p_B, const t_vect2& p_dAB,
                            const t_vect2& p_dBH, bool p_droite, t_vect2& pv_centre, int32_t& pv_type) {
  // N is the walking direction whose offset point at B would be this centre, which lets the centre
  // be compared with the incoming and outgoing directions as a plain turn.
  const V2 N = unit(perpendicular(of(p_centre) - of(p_B), p_droite));
  const double a = ramener(signed_angle(of(p_dAB), N));
  const double b = ramener(signed_angle(of(p_dAB), of(p_dBH)));
  // The incoming direction is included and the outgoing one excluded: with p_droite and b = 90
  // degrees, a = 30 is accepted and a = 90 refused. A turn b of the opposite sign accepts nothing.
  const bool accepte = p_droite ? (0 <= a && a < b) : (b < a && a <= 0);
  if (accepte) {
    pv_centre = p_centre;
    pv_type = p_type;
  }
  return accepte;
}

bool CentresCercleTangentPolyligne(const t_vect2& p_A, const t_vect2& p_B, const t_vect2& p_H, const t_vect2& p_T0,
                                   const t_vect2& p_T1, float p_marge, bool p_droite, bool& pv_coin,
                                   float& pv_distanceReprise, float& pv_angleT0, float& pv_balayage) {
  pv_coin = false;
  pv_distanceReprise = 0;
  const double m = p_marge;
  // A circle of radius m through B reaches at most 2m from B, so a T farther away cannot be
  // touched.
  if (!cercle_atteint_segment_2d(p_B, p_T0, p_T1, float(2 * m), kJeuCercles)) return false;
  const V2 A = of(p_A), B = of(p_B), T0 = of(p_T0), T1 = of(p_T1);
  const V2 dAB = unit(B - A);
  const V2 K = B + m * perpendicular(dAB, !p_droite);
  if (cercle_atteint_segment_2d(single(K), p_T0, p_T1, p_marge, kJeuCercles)) {
    pv_coin = true;
    return false;
  }
  const V2 dBH = unit(of(p_H) - B);
  const t_vect2 dABf = single(dAB), dBHf = single(dBH);

  bool accepte = false;
  t_vect2 centre{};
  int32_t type = -1;
  // Each accepted centre overwrites the previous one, so the order of the calls matters: the
  // circle through T0, offered last, wins over the tangent ones.
  auto offrir = [&](const V2& X, int32_t kind) {
    if (AccepterCentreCandidat(single(X), kind, p_B, dABf, dBHf, p_droite, centre, type)) accepte = true;
  };

  const V2 F = project_on_line(B, T0, T1 - T0);
  const double d = norm(F - B);
  // Beyond the slack of the reach test the circle cannot touch T's line: no rotated centre.
  const double c = (d - m) / m;
  if (c >= -1 && c <= 1) {
    // A centre at distance m from B, turned by theta from the direction of F, is d − m·cos(theta)
    // from T's line; setting that to m gives cos(theta) = (d − m) / m. For d = 1.5m theta is 60
    // degrees, and the two signs give the two solutions.
    const double theta = std::acos(c);
    const V2 G = B + m * unit(F - B);
    for (double t : {theta, -theta}) {
      const V2 X = B + rotate(G - B, t);
      const V2 V = project_on_line(X, T0, T1 - T0);
      // The products of opposite sign mean that the touching point lies strictly between T0 and
      // T1.
      if (dot(T1 - V, T0 - V) < 0) offrir(X, 1);
    }
  }
  const double bt = norm(T0 - B);
  if (bt <= 2 * m) {
    // The centre is at m from both B and T0, on their perpendicular bisector: with m = 5 and bt =
    // 6 it stands 4 from the midpoint. The max keeps rounding at bt = 2m from giving a negative
    // root.
    const V2 X = 0.5 * (B + T0) + std::sqrt(std::max(0.0, m * m - bt * bt / 4)) * perpendicular(unit(T0 - B), !p_droite);
    offrir(X, 0);
  }
  if (!accepte) return false;

  const V2 X = of(centre);
  // Measured from the incoming offset direction at B to the chosen centre, with the sign of
  // signed_angle reversed.
  pv_balayage = float(-signed_angle(perpendicular(A - B, p_droite), unit(X - B)));
  if (type == 1) {
    pv_distanceReprise = float(norm(project_on_line(X, T0, T1 - T0) - T0));
    pv_angleT0 = 0;
  } else {
    pv_distanceReprise = 0;
    pv_angleT0 = float(signed_angle(perpendicular(T1 - T0, p_droite), unit(X - T0)));
  }
  return true;
}
