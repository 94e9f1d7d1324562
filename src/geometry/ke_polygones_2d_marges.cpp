// The 2D polygon's offset outlines: a walk along the polyline that cuts the offset where
// its band meets other parts of the polyline, with mitred corners (get_polygone_marge) or
// with arcs at the corners turning away from the offset side (get_polygone_marge2).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/vx_droite2d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/marge_libre.h"

using namespace dbl;

namespace {

// Segments and points equal within this on each coordinate are null or the same.
constexpr float kPointsConfondus = 1e-5f;
// The inside test of a closed outline looks this far left of its first segment.
constexpr double kDecalageTestInterieur = 1e-5;
// The slack of the free-start test of the mitred walk (the rounded walk allows none).
constexpr float kJeuDepart = 0.001f;
// A walk step looks at this many segments ahead at most.
constexpr int32_t kSegmentsTestes = 51;
// Candidates must beat the best so far by this much (the shared point tolerance).
constexpr double kToleranceGlobale = 1e-5;
// The final clean-up removes spikes sharper than one degree.
constexpr float kAnglePointeFinale = 0.017453292f;
// Arcs below this sweep whose ends are this close (squared) become one tangent point.
constexpr double kPetitArcAngle = 0.0175;
constexpr double kPetitArcDistanceCarre = 1e-6;
// Tangent arcs need a radius above this.
constexpr double kRayonMin = 1e-6;
// A sweep this close to a half turn has parallel end tangents.
constexpr double kDemiTourTolerance2dMarges = 1e-6;
// The cut of one arc is bounded so that odd precisions cannot exhaust memory.
constexpr double kPointsArcMax = 10000;
// A start distance below this joins the target segment by an arc about its first point.
constexpr double kRepriseAuDebut = 1e-5;

// The indices of the segments whose frame meets a query frame: the segments are binned
// in a uniform grid, so that a walk step only meets the segments near its band.
class GrilleSegments {
public:
  GrilleSegments(const std::vector<t_vect2>& p, int32_t nbSegments) {
    if (nbSegments <= 0) return;
    double minX = p[0][0], maxX = minX, minY = p[0][1], maxY = minY, total = 0;
    for (int32_t k = 0; k <= nbSegments; ++k) {
      minX = std::min(minX, double(p[size_t(k)][0]));
      maxX = std::max(maxX, double(p[size_t(k)][0]));
      minY = std::min(minY, double(p[size_t(k)][1]));
      maxY = std::max(maxY, double(p[size_t(k)][1]));
      if (k < nbSegments) total += distance_2d(p[size_t(k)], p[size_t(k + 1)]);
    }
    f_minX = minX;
    f_minY = minY;
    const double w = maxX - minX, h = maxY - minY;
    // Cells about twice the mean segment, at most about four per segment.
    double cell = std::max(2 * total / nbSegments, 1e-9);
    while ((w / cell + 1) * (h / cell + 1) > 4.0 * nbSegments + 16) cell *= 2;
    f_cell = cell;
    f_nx = int32_t(w / cell) + 1;
    f_ny = int32_t(h / cell) + 1;
    f_cells.resize(size_t(f_nx) * size_t(f_ny));
    f_vu.assign(size_t(nbSegments), 0);
    for (int32_t k = 0; k < nbSegments; ++k) {
      const t_vect2 &a = p[size_t(k)], &b = p[size_t(k + 1)];
      parcourir(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1]),
                [&](std::vector<int32_t>& c) { c.push_back(k); });
    }
  }

  // The segments, in increasing order, whose frame meets [x0, x1] × [y0, y1].
  std::vector<int32_t> chercher(double x0, double y0, double x1, double y1) {
    std::vector<int32_t> found;
    if (f_cells.empty()) return found;
    ++f_tampon;
    parcourir(x0, y0, x1, y1, [&](std::vector<int32_t>& c) {
      for (int32_t k : c)
        if (f_vu[size_t(k)] != f_tampon) {
          f_vu[size_t(k)] = f_tampon;
          found.push_back(k);
        }
    });
    std::sort(found.begin(), found.end());
    return found;
  }

private:
  template <class F>
  void parcourir(double x0, double y0, double x1, double y1, F&& f) {
    auto clampIndex = [](double v, int32_t n) { return int32_t(std::clamp(v, 0.0, double(n - 1))); };
    if (!(x1 >= x0 && y1 >= y0)) return;
    const int32_t i0 = clampIndex(std::floor((x0 - f_minX) / f_cell), f_nx);
    const int32_t i1 = clampIndex(std::floor((x1 - f_minX) / f_cell), f_nx);
    const int32_t j0 = clampIndex(std::floor((y0 - f_minY) / f_cell), f_ny);
    const int32_t j1 = clampIndex(std::floor((y1 - f_minY) / f_cell), f_ny);
    for (int32_t j = j0; j <= j1; ++j)
      for (int32_t i = i0; i <= i1; ++i) f(f_cells[size_t(j) * size_t(f_nx) + size_t(i)]);
  }

  double f_minX = 0, f_minY = 0, f_cell = 1;
  int32_t f_nx = 0, f_ny = 0;
  std::vector<std::vector<int32_t>> f_cells;
  std::vector<uint32_t> f_vu;
  uint32_t f_tampon = 0;
};

// The index after i, wrapping past the last point (no closing point skipped).
int32_t suivant(int32_t i, int32_t n) { return i + 1 < n ? i + 1 : 0; }

// How the two walks test a start candidate: the mitred walk allows kJeuDepart of slack
// and stops before the segment that comes back to the candidate; the rounded walk allows
// none and tests that last segment too. Both kept as the walks were first written.
struct t_testDepart {
  float jeu = 0;
  bool testerSegmentRetour = false;
};

// Whether the disc of radius p_rayon centred at p_centre, off segment p_j, is reached by
// no other segment of the polyline, followed from p_j + 1 round to p_j.
bool disqueDepartLibre(const t_polygone_2d& p_poly, int32_t p_j, const t_vect2& p_centre, float p_rayon,
                       const t_testDepart& p_test) {
  const int32_t n = p_poly.Count();
  int32_t idx = p_j + 1;
  t_vect2 prev = p_poly.Items()[size_t(idx)];
  for (int32_t step = 0; step < n; ++step) {
    const t_vect2 P = p_poly.Point_suivant(idx, false);
    if (!p_test.testerSegmentRetour && idx == p_j) break;
    if (!points_confondus_2d(P, prev, kPointsConfondus)) {
      if (cercle_atteint_segment_2d(p_centre, prev, P, p_rayon, p_test.jeu)) return false;
      prev = P;
    }
    if (idx == p_j) break;
  }
  return true;
}

// The free starting segment of both walks: the first segment (0 to n − 3, null ones
// skipped) whose offset disc no other segment reaches; -1 when none. p_milieu is its
// midpoint, where the walk starts.
template <class Normale>
int32_t chercherSegmentDepart(const t_polygone_2d& p_poly, Normale p_normale, float p_rayon,
                              const t_testDepart& p_test, t_vect2& p_milieu) {
  const auto& w = p_poly.Items();
  const int32_t n = p_poly.Count();
  for (int32_t j = 0; j <= n - 3; ++j) {
    const t_vect2 &a = w[size_t(j)], &b = w[size_t(j + 1)];
    if (vecteur_nul_2d(single(of(b) - of(a)), kPointsConfondus)) continue;
    const V2 mid = 0.5 * (of(a) + of(b));
    const t_vect2 centre = single(mid + p_normale(unit(of(b) - of(a))));
    if (disqueDepartLibre(p_poly, j, centre, p_rayon, p_test)) {
      p_milieu = single(mid);
      return j;
    }
  }
  return -1;
}

}  // namespace

// ---- Offset with mitred corners

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge(float p_marge, bool p_interieur,
                                                                 bool p_polyFerme) const {
  auto result = std::make_unique<t_polygone_2d>();
  const int32_t n = Count();
  const double am = std::fabs(double(p_marge));
  const double m = p_interieur ? -am : am;
  if (n < 3 || !(am > 0)) return result;

  auto nul = [](const t_vect2& A, const t_vect2& B) { return vecteur_nul_2d(single(of(B) - of(A)), kPointsConfondus); };

  // Whether the inside of a closed outline lies on the left of its segments.
  bool s = true;
  if (p_polyFerme) {
    s = false;
    for (int32_t j = 0; j <= n - 3; ++j) {
      if (nul(f_items[size_t(j)], f_items[size_t(j + 1)])) continue;
      const V2 a = of(f_items[size_t(j)]), b = of(f_items[size_t(j + 1)]);
      s = est_interieur(single(0.5 * (a + b) + kDecalageTestInterieur * perpendicular(unit(b - a), true)));
      break;
    }
  }
  // The offset normal of a unit direction, |m| long, and the side it lies on.
  auto normale = [&](const V2& u) { return m * perpendicular(u, !s); };
  const bool gauche = (m > 0) != s;

  // The start: the midpoint of the first segment whose offset disc no other segment reaches.
  t_polygone_2d W(*this);
  auto& w = W.f_items;
  t_vect2 milieu;
  const int32_t segmentDepart =
      chercherSegmentDepart(W, normale, float(am), {kJeuDepart, /*testerSegmentRetour=*/false}, milieu);
  if (segmentDepart < 0) return result;
  W.inserer(milieu, segmentDepart + 1);
  const int32_t depart = segmentDepart + 1;

  const int32_t nw = W.Count();
  auto& r = result->f_items;
  std::vector<bool> visite(size_t(nw), false);
  int32_t cur = depart;
  double g = 0;
  for (int32_t iteration = 0; iteration < 4 * nw; ++iteration) {
    if (visite[size_t(cur)]) break;
    visite[size_t(cur)] = true;
    const int32_t iB = suivant(cur, nw);
    const t_vect2 A = w[size_t(cur)], B = w[size_t(iB)];
    const V2 u = unit(of(B) - of(A));
    if (u.x == 0 && u.y == 0) {
      cur = iB;
      g = 0;
      continue;
    }
    const V2 N = normale(u);

    // The segment ahead that first blocks the band.
    int32_t bloquant = -1;
    double meilleurLibre = 0, reprise = 0;
    for (int32_t k = iB, count = 0; count < kSegmentsTestes && (count == 0 || k != iB); ++count, k = suivant(k, nw)) {
      const int32_t k1 = suivant(k, nw);
      if (k == cur || points_confondus_2d(w[size_t(k1)], A, kPointsConfondus)) continue;
      float libre = 0, rep = 0;
      bool hors = false;
      if (!DistanceLibreMarge(A, B, w[size_t(k)], w[size_t(k1)], float(g), float(am), gauche, true, libre, rep, hors))
        continue;
      if (bloquant < 0 || libre < meilleurLibre - kToleranceGlobale) {
        bloquant = k;
        meilleurLibre = libre;
        reprise = rep;
      }
    }
    if (bloquant >= 0) {
      r.push_back(single(of(A) + meilleurLibre * u + N));
      cur = bloquant;
      g = reprise;
      continue;
    }

    // No segment blocks: the corner at B.
    int32_t ih = iB;
    for (int32_t step = 0; step < nw; ++step) {
      ih = suivant(ih, nw);
      if (!points_confondus_2d(w[size_t(ih)], B, kPointsConfondus)) break;
    }
    int32_t ip = iB;
    for (int32_t step = 0; step < nw; ++step) {
      W.Point_precedent(ip, false);
      if (!points_confondus_2d(w[size_t(ip)], B, kPointsConfondus)) break;
    }
    const t_vect2 H = w[size_t(ih)];
    int32_t touche = -1;
    double meilleurBalayage = 0;
    float repriseTouche = 0;
    if (ih != depart) {
      for (int32_t k = ih, count = 0; count < kSegmentsTestes; ++count) {
        const int32_t k1 = suivant(k, nw);
        if (k != cur && !nul(w[size_t(k)], w[size_t(k1)])) {
          bool coin = false;
          float rep = 0, angleT0 = 0, balayage = 0;
          // The circle on the offset side: right of A→B when the offset is not on the left.
          if (CentresCercleTangentPolyligne(A, B, H, w[size_t(k)], w[size_t(k1)], float(am), !gauche, coin, rep,
                                            angleT0, balayage)) {
            // The sweep is signed by the offset side; the smallest turn about B wins.
            const double tour = std::fabs(double(balayage));
            if (touche < 0 || tour < meilleurBalayage - kToleranceGlobale) {
              touche = k;
              meilleurBalayage = tour;
              repriseTouche = rep;
            }
          }
        }
        if (k1 == depart) break;
        k = k1;
      }
    }

    const V2 b = of(B), prev = of(w[size_t(ip)]), next = of(H);
    const V2 d1 = unit(prev - b), d2 = unit(next - b);
    const double a = std::fabs(signed_angle(d1, d2));
    V2 coin;
    if (std::tan(a) == 0) {
      coin = b + m * perpendicular(d1, !s);
    } else {
      const bool aGauche = cross(next - prev, b - prev) > 0;
      coin = b + m * perpendicular(d1, aGauche) + (m / std::tan(a / 2)) * d1;
      if (s == est_a_droite_2d(single(prev), single(next), B)) coin = 2 * b - coin;
    }
    r.push_back(single(coin));

    if (touche >= 0) {
      const int32_t k1 = suivant(touche, nw);
      const V2 T0 = of(w[size_t(touche)]), T1 = of(w[size_t(k1)]);
      t_vect2 X;
      if (intersection_droites_vect_2d(r.back(), single(next - b), single(T0 + normale(unit(T1 - T0))),
                                       single(T1 - T0), X))
        r.push_back(X);
      cur = touche;
      g = repriseTouche;
    } else {
      cur = iB;
      g = 0;
    }
  }
  if (r.empty()) return result;
  r.push_back(r.front());
  result->invalider();
  result->retirerPointes(kAnglePointeFinale, false);
  return result;
}

// ---- Offset with arcs

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge2(float p_marge, bool p_interieur, bool p_polyFerme,
                                                                  bool p_optimiserPolySource, bool p_optimiserPolyMarge,
                                                                  float p_optimisationDistance,
                                                                  float p_optimisationAngle, float p_precisionDistPtArc,
                                                                  float p_precisionAngulaireArc) const {
  auto result = std::make_unique<t_polygone_2d>();
  const double m = std::fabs(double(p_marge));
  if (!(m > 0)) return result;
  const bool gauche = (p_polyFerme && !SensRotationIsTrigo()) ? !p_interieur : p_interieur;

  t_polygone_2d W(*this);
  if (p_optimiserPolySource)
    W.OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false, nullptr);
  else
    W.retirer_doublons(kPointsConfondus);
  if (W.Count() < 2) return result;
  auto normale = [&](const V2& u) { return m * perpendicular(u, gauche); };

  if (p_polyFerme) {
    t_vect2 milieu;
    const int32_t segmentDepart =
        chercherSegmentDepart(W, normale, float(m), {/*jeu=*/0, /*testerSegmentRetour=*/true}, milieu);
    if (segmentDepart >= 0) {
      W.inserer(milieu, segmentDepart + 1);
      W.StartPolyFermeAtIndice(segmentDepart + 1);
    }
  }

  const auto& w = W.Items();
  const int32_t nw = W.Count();
  const int32_t dernierSegment = nw - 2;
  std::vector<V2> u(size_t(nw - 1));
  for (int32_t i = 0; i < nw - 1; ++i) u[size_t(i)] = unit(of(w[size_t(i + 1)]) - of(w[size_t(i)]));
  auto& r = result->f_items;

  auto ajouterArc = [&](const V2& centre, const V2& debut, const V2& fin, bool avecDebut) {
    const double a = signed_angle(debut - centre, fin - centre);
    if (std::fabs(a) < kPetitArcAngle && norm2(fin - debut) < kPetitArcDistanceCarre) {
      r.push_back(single(debut + std::tan(std::fabs(a) / 2) * perpendicular(debut - centre, !gauche)));
      return;
    }
    if (p_precisionDistPtArc >= 0) {
      const double parDistance = std::nearbyint(std::fabs(a) * m / p_precisionDistPtArc);
      const double parAngle = std::nearbyint(std::fabs(a) / p_precisionAngulaireArc);
      double nb = std::fmin(parDistance, parAngle);
      if (!(nb >= 1)) nb = 1;
      const int32_t N = int32_t(std::min(nb, kPointsArcMax));
      for (int32_t k = avecDebut ? 0 : 1; k <= N; ++k) r.push_back(single(centre + rotate(debut - centre, k * a / N)));
      return;
    }
    if (!(m > kRayonMin)) return;
    // The arc as its two end tangents; a half turn, whose tangents are parallel, as two
    // quarter turns.
    auto tangentes = [&](const V2& d, const V2& f, bool avecD) {
      const t_vect2 td = single(perpendicular(d - centre, true)), tf = single(perpendicular(f - centre, true));
      if (avecD) r.push_back(single(d));
      if (cross(of(tf), of(td)) != 0) r.push_back(IntersectionDroites(single(d), td, single(f), tf));
      r.push_back(single(f));
    };
    if (std::fabs(std::fabs(a) - std::numbers::pi) < kDemiTourTolerance2dMarges) {
      const V2 milieu = centre + rotate(debut - centre, a / 2);
      tangentes(debut, milieu, avecDebut);
      tangentes(milieu, fin, false);
    } else {
      tangentes(debut, fin, avecDebut);
    }
  };

  // Only the segments near a band can block it.
  GrilleSegments grille(w, nw - 1);
  r.push_back(single(of(w[0]) + normale(u[0])));
  int32_t i = 0;
  double t = 0;
  while (i < dernierSegment) {
    const V2 S0 = of(w[size_t(i)]), S1 = of(w[size_t(i + 1)]);
    const V2 n = normale(u[size_t(i)]);
    const int32_t kMax = i == 0 ? dernierSegment - 1 : dernierSegment;
    // The band with the circle about its far end, grown a little for rounding.
    const double marge = 1.01 * m + 1e-4;
    const V2 C = S0 + t * u[size_t(i)];
    double x0 = std::min({C.x, S1.x, C.x + 2 * n.x, S1.x + 2 * n.x}) - marge;
    double x1 = std::max({C.x, S1.x, C.x + 2 * n.x, S1.x + 2 * n.x}) + marge;
    double y0 = std::min({C.y, S1.y, C.y + 2 * n.y, S1.y + 2 * n.y}) - marge;
    double y1 = std::max({C.y, S1.y, C.y + 2 * n.y, S1.y + 2 * n.y}) + marge;
    int32_t cible = -1;
    double meilleurLibre = 0, repriseCible = 0;
    for (int32_t k : grille.chercher(x0, y0, x1, y1)) {
      if (k <= i || k > kMax) continue;
      if (k == i + 1) {
        const double tour = signed_angle(u[size_t(i)], u[size_t(k)]);
        if (gauche ? !(tour > 0) : tour > 0) continue;
      }
      float libre = 0, reprise = 0;
      int32_t type = 0;
      if (!DistanceLibreMargeV2(w[size_t(i)], w[size_t(i + 1)], w[size_t(k)], w[size_t(k + 1)], float(m), float(t),
                                gauche, libre, reprise, type))
        continue;
      if (cible < 0 || libre < meilleurLibre) {
        meilleurLibre = libre;
        cible = type == 3 ? k + 1 : k;
        repriseCible = type == 3 ? 0 : reprise;
      }
    }
    if (cible < 0) {
      const V2 P = S1;
      const double tour = signed_angle(u[size_t(i)], u[size_t(i + 1)]);
      const bool convexe = gauche ? tour < 0 : tour > 0;
      if (convexe)
        ajouterArc(P, P + n, P + normale(u[size_t(i + 1)]), true);
      else
        r.push_back(single(P + n - m * std::tan(std::fabs(tour) / 2) * u[size_t(i)]));
      ++i;
      t = 0;
    } else {
      r.push_back(single(S0 + meilleurLibre * u[size_t(i)] + n));
      if (repriseCible < kRepriseAuDebut && cible <= dernierSegment) {
        const V2 T0 = of(w[size_t(cible)]);
        ajouterArc(T0, of(r.back()), T0 + normale(u[size_t(cible)]), false);
      }
      i = cible;
      t = repriseCible;
    }
  }
  if (!p_polyFerme) r.push_back(single(of(w.back()) + normale(u[size_t(dernierSegment)])));
  result->invalider();
  if (p_optimiserPolyMarge)
    result->OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false, nullptr);
  else
    result->retirer_doublons(kPointsConfondus);
  if (p_polyFerme) result->fermer(-1);
  return result;
}
