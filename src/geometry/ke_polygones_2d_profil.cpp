// The 2D polygon read as a sail section: its profile values, the single-valuedness tests
// along the chord and the dimensionless chord frame.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"

using namespace dbl;

namespace {

// A chord this short has no profile.
constexpr double kCordeNulle2dProfil = 1e-15;
// Below this camber the front and back ratios are 0.
constexpr double kCreuxNulFront = 1e-8;
// Below this camber the angles are not turned towards its side.
constexpr double kCreuxNulSigne = 1e-10;
constexpr double kDegresParRadian = 57.29577951308232;
// A chord shorter than this cannot scale the dimensionless frame.
constexpr double kCordeAdimNulle = 1e-8;

// Two points side by side: every operation is taken lane by lane, so each lane has the
// bits the same operations give one point at a time.
using t_paireDoublesProfil = double __attribute__((vector_size(16)));
using t_paireSinglesProfil = float __attribute__((vector_size(8)));
using t_quatreSinglesProfil = float __attribute__((vector_size(16)));
using t_quatreDoublesProfil = double __attribute__((vector_size(32)));

// The x and the y of points i and i + 1, widened.
void paireProfil(const t_vect2* p, size_t i, t_paireDoublesProfil& x, t_paireDoublesProfil& y) {
  t_quatreSinglesProfil q;
  std::memcpy(&q, &p[i], sizeof q);
  const t_quatreDoublesProfil d = __builtin_convertvector(q, t_quatreDoublesProfil);
  x = __builtin_shufflevector(d, d, 0, 2);
  y = __builtin_shufflevector(d, d, 1, 3);
}

// P projects within the chord from A to B (bounds included).
bool dansLaCorde(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
  return dot(of(P) - of(A), of(B) - of(A)) >= 0 && dot(of(P) - of(B), of(A) - of(B)) >= 0;
}

// PointaPos(p, true) for many positions on one polygon: the abscissae along the chord
// and their running maxima are worked out once, and only as far along the polygon as the
// positions asked so far reach; the first one beyond a position is then found by halving
// instead of walking from the start.
class t_positionsCordeProfil {
public:
  explicit t_positionsCordeProfil(const std::vector<t_vect2>& p) : f_p(p) {
    const size_t n = p.size();
    if (n < 2) return;
    f_origine = of(p[0]);
    f_u = of(p.back()) - f_origine;
    f_corde = norm(f_u);
    f_u = unit(f_u);
    f_abscisses = std::make_unique_for_overwrite<t_abscisse[]>(n);
  }

  t_vect2 point(float p_pos) {
    const size_t n = f_p.size();
    if (n == 0) return origine_2d;
    if (n == 1) return f_p[0];
    const double position = double(p_pos) * f_corde;
    const size_t i = premierAuDela(position);
    const double avant = i > 1 ? f_abscisses[i - 1].valeur : 0.0, apres = f_abscisses[i].valeur;
    const double den = apres - avant;
    const double t = den != 0 ? (position - avant) / den : 0.0;
    return single(of(f_p[i - 1]) + t * (of(f_p[i]) - of(f_p[i - 1])));
  }

private:
  struct t_abscisse {
    double valeur, maximum;
  };

  // The first i in 1 … n − 1 whose running maximum passes the position, else n − 1. The
  // maxima never decrease, so the first one past is the same whether found by halving
  // within the known ones or while working out the next ones.
  size_t premierAuDela(double position) {
    const size_t n = f_p.size();
    if (f_nbConnues > 1 && f_abscisses[f_nbConnues - 1].maximum > position) {
      size_t bas = 1, haut = f_nbConnues - 1;
      while (bas < haut) {
        const size_t milieu = bas + (haut - bas) / 2;
        if (f_abscisses[milieu].maximum > position) haut = milieu;
        else bas = milieu + 1;
      }
      return bas;
    }
    // Locals, so that the stores cannot be read as changing them.
    const V2 u = f_u, origine = f_origine;
    const t_vect2* p = f_p.data();
    t_abscisse* abscisses = f_abscisses.get();
    double maxi = f_nbConnues > 1 ? abscisses[f_nbConnues - 1].maximum : -HUGE_VAL;
    // Keeps abscissa i; true when its maximum passes the position.
    auto retenir = [&](size_t i, double a) {
      // A NaN abscissa is never beyond a position: it never raises the maximum.
      if (a > maxi) maxi = a;
      abscisses[i] = {a, maxi};
      return maxi > position;
    };
    auto trouve = [&](size_t i) {
      f_nbConnues = i + 1;
      return i;
    };
    size_t i = f_nbConnues;
    for (; i + 1 < n; i += 2) {
      // dot(u, P − origine), two at a time.
      t_paireDoublesProfil x, y;
      paireProfil(p, i, x, y);
      const t_paireDoublesProfil a = u.x * (x - origine.x) + u.y * (y - origine.y);
      if (retenir(i, a[0])) return trouve(i);
      if (retenir(i + 1, a[1])) return trouve(i + 1);
    }
    if (i < n && retenir(i, dot(u, of(p[i]) - origine))) return trouve(i);
    f_nbConnues = n;
    return n - 1;
  }

  const std::vector<t_vect2>& f_p;
  V2 f_origine{}, f_u{};
  double f_corde = 0;
  // Index 0 unused; 1 … f_nbConnues − 1 worked out.
  std::unique_ptr<t_abscisse[]> f_abscisses;
  size_t f_nbConnues = 1;
};

// trouveIndicePointPlusProche with distance_carre_2d worked out in place: the first
// point at the smallest squared distance, -1 when none is nearer than 1e20.
int32_t plusProcheProfil(const std::vector<t_vect2>& p, const t_vect2& P) {
  constexpr float kTresLoinProfil = 1e20f;
  int32_t best = -1;
  float bestDistance = kTresLoinProfil;
  const V2 cible = of(P);
  auto garder = [&](size_t i, float d) {
    if (d < bestDistance) {
      bestDistance = d;
      best = int32_t(i);
    }
  };
  size_t i = 0;
  for (; i + 1 < p.size(); i += 2) {
    // norm2(cible − P), two at a time.
    t_paireDoublesProfil x, y;
    paireProfil(p.data(), i, x, y);
    const t_paireDoublesProfil dx = cible.x - x, dy = cible.y - y;
    const t_paireSinglesProfil d = __builtin_convertvector(dx * dx + dy * dy, t_paireSinglesProfil);
    garder(i, d[0]);
    garder(i + 1, d[1]);
  }
  if (i < p.size()) garder(i, float(norm2(cible - of(p[i]))));
  return best;
}

// SortirValeurPreciseComplet's body, on a chord of L; the depths at a sixth from the
// ends only where pv_Front2 and pv_Back2 are given.
void valeursProfil(const std::vector<t_vect2>& items, double L, float& pv_Front, float& pv_Draft,
                   float& pv_Camber, float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                   float* pv_Front2, float* pv_Back2, bool p_FixedDraft, int32_t p_methode) {
  const int32_t n = int32_t(items.size());
  if (L <= kCordeNulle2dProfil) {
    pv_Front = pv_Draft = pv_Camber = pv_Back = pv_EntryDeg = pv_ExitDeg = 0;
    pv_camber50 = 0;
    if (pv_Front2) *pv_Front2 = 0;
    if (pv_Back2) *pv_Back2 = 0;
    return;
  }
  const V2 A = of(items.front());
  const V2 u = unit(of(items.back()) - A);
  auto depth = [&](const t_vect2& P) { return cross(u, of(P) - A) / L; };
  auto abscissa = [&](const t_vect2& P) { return dot(u, of(P) - A) / L; };
  t_positionsCordeProfil positions(items);
  auto depthAt = [&](double position) { return depth(positions.point(float(position))); };

  double camber = 0, draft = 0;
  if (p_FixedDraft) {
    draft = pv_Draft;
    camber = depthAt(draft);
  } else if (p_methode == 1 && n > 2) {
    const int32_t k = plusProcheProfil(items, positions.point(0.5f));
    const double dk = depth(items[size_t(k)]);
    int32_t best = k;
    camber = dk;
    // Climb on each side while the section stays on the same side of the chord.
    for (int32_t j = k - 1; j > 0; --j) {
      const double d = depth(items[size_t(j)]);
      if (!(d * dk > 0)) break;
      if (std::fabs(d) > std::fabs(camber)) {
        camber = d;
        best = j;
      }
    }
    for (int32_t j = k + 1; j < n - 1; ++j) {
      const double d = depth(items[size_t(j)]);
      if (!(d * dk > 0)) break;
      if (std::fabs(d) > std::fabs(camber)) {
        camber = d;
        best = j;
      }
    }
    draft = abscissa(items[size_t(best)]);
  } else {
    for (int32_t i = 0; i < n; ++i) {
      const double d = depth(items[size_t(i)]);
      if (std::fabs(d) > std::fabs(camber)) {
        camber = d;
        draft = abscissa(items[size_t(i)]);
      }
    }
  }
  pv_Camber = float(camber);
  pv_Draft = float(draft);

  if (std::fabs(camber) < kCreuxNulFront) {
    pv_Front = pv_Back = 0;
  } else {
    pv_Front = float(depthAt(draft / 2) / camber);
    pv_Back = float(depthAt(draft + (1 - draft) / 2) / camber);
  }

  const double signe = std::fabs(camber) < kCreuxNulSigne ? 1.0 : camber / std::fabs(camber);
  const V2 first = of(items.front()), last = of(items.back());
  pv_EntryDeg = float(signed_angle(last - first, of(items[1]) - first) * kDegresParRadian / signe);
  pv_ExitDeg = float(signed_angle(of(items[size_t(n - 2)]) - last, first - last) * kDegresParRadian / signe);

  pv_camber50 = float(depthAt(0.5));
  if (pv_Front2) *pv_Front2 = float(depthAt(draft / 6));
  if (pv_Back2) *pv_Back2 = float(depthAt(1 - (1 - draft) / 6));
}

}  // namespace

// ---- Chord tests

bool t_polygone_2d::estBijectif() const {
  const int32_t n = Count();
  if (n < 3) return true;
  for (int32_t i = 1; i < n - 1; ++i)
    if (!dansLaCorde(f_items[size_t(i)], f_items.front(), f_items.back())) return false;
  return true;
}

bool t_polygone_2d::QuickTestPolyBijectif() const {
  const int32_t n = Count();
  if (n < 3) return true;
  const t_vect2 &A = f_items.front(), &B = f_items.back();
  const int32_t milieu = int32_t(std::lrint((n - 1) / 2.0));
  if (!dansLaCorde(f_items[size_t(milieu)], A, B)) return false;
  if (n > 3) return dansLaCorde(f_items[1], A, B) && dansLaCorde(f_items[size_t(n - 2)], A, B);
  return true;
}

// ---- Profile values

bool t_polygone_2d::SortirValeurPreciseComplet(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                                               float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                                               float& pv_Front2, float& pv_Back2, bool p_FixedDraft,
                                               int32_t p_methode) const {
  const double L = Count() < 2 ? 0.0 : double(longueur_corde());
  valeursProfil(f_items, L, pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg, pv_camber50, &pv_Front2,
                &pv_Back2, p_FixedDraft, p_methode);
  return true;
}

bool t_polygone_2d::SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                                        float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                                        int32_t p_methode) const {
  const double L = Count() < 2 ? 0.0 : double(longueur_corde());
  valeursProfil(f_items, L, pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg, pv_camber50, nullptr,
                nullptr, false, p_methode);
  return true;
}

// ---- Dimensionless chord frame

void t_polygone_2d::SetAdim() {
  const int32_t n = Count();
  if (n == 0) return;
  if (n == 1) {
    f_items[0] = {0, 0};
    invalider();
    return;
  }
  const V2 A = of(f_items.front());
  const V2 corde = of(f_items.back()) - A;
  const double L = norm(corde);
  const V2 u = unit(corde);
  std::vector<t_vect2> points(f_items.size());
  points.front() = {0, 0};
  points.back() = {1, 0};
  for (int32_t i = 1; i < n - 1; ++i) {
    const V2 P = of(f_items[size_t(i)]) - A;
    points[size_t(i)] = L > kCordeAdimNulle ? single(V2{dot(u, P) / L, cross(u, P) / L})
                                            : t_vect2{float(double(i) / (n - 1)), 0.0f};
  }
  f_items = points;
  invalider();
}

bool t_polygone_2d::checkSymetryPolyAdim(float p_eps) const {
  const int32_t n = Count();
  for (int32_t i = 0; i <= (n + 1) / 2 - 1; ++i) {
    const t_vect2 &a = f_items[size_t(i)], &b = f_items[size_t(n - 1 - i)];
    if (!(std::fabs(double(a[0]) - (1 - double(b[0]))) <= p_eps)) return false;
    if (!(std::fabs(double(a[1]) - b[1]) <= p_eps)) return false;
  }
  if (n % 2 == 1 && !(std::fabs(double(f_items[size_t(n / 2)][0]) - 0.5) <= p_eps)) return false;
  return true;
}
