// Tube-section outlines of a mast: ellipses, kept outlines, ray sampling, and corner
// resampling with corners matched from section to section.

#include "rig/mat_sections.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/dialogs.h"
#include "rig/mat_params.h"

// Builds one closed 2D outline of the requested point count per tube section of a mast. A section
// without a custom outline becomes an ellipse, one whose rediscretisation flag is off keeps its
// own points, and the rest are resampled from a cleaned copy held in t_sectionMatTravail.
// Resampling normally matches corners between neighbouring sections by recursion up the mast and
// back, then spreads points between those corners. The first resampled section fixes the point
// count of each span in a shared context, so sections must be output in order. If one outline
// winds too far round its centre, all resampled sections use plain ray sampling instead.
t_sectionMatTravail::t_sectionMatTravail() = default;
// The move is noexcept so that a std::vector of sections can move them when it grows; the
// unique_ptr member rules out copying.
t_sectionMatTravail::t_sectionMatTravail(t_sectionMatTravail&&) noexcept = default;
t_sectionMatTravail& t_sectionMatTravail::operator=(t_sectionMatTravail&&) noexcept = default;
// Defined here because the header only forward-declares t_polygone_2d, and unique_ptr needs the
// complete type to delete it.
t_sectionMatTravail::~t_sectionMatTravail() = default;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSeuilCoinSection = 0.39269908f;  // π/8
const char* const kMsgDonneesSection = "Problem with mast section data.";
const char* const kMsgOptimSection = "Section optimization problem!";

// Nearest, ties to even.
int32_t arrondiSection(double v) {
  // Converting NaN or an infinity to int32_t is undefined, so both give 0. Under the default
  // rounding mode 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(v)) return 0;
  return int32_t(std::nearbyint(v));
}

t_vect2 sommeSection(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }

float angleDepuisAxeX(const t_vect2& v) { return angle_signe_vecteurs_2d(t_vect2{1.0f, 0.0f}, v); }

t_vect2 directionAngle(float a) { return {std::cos(a), std::sin(a)}; }

// Brings a within π of ref by ±2π.
float ramenerPres(float a, float ref) {
  // Example: a = 3.0 and ref = -3.0 differ by 6.0, so a becomes about -3.28, only 0.28 from ref.
  const float deuxPi = 2 * kPi;
  while (a - ref > kPi) a -= deuxPi;
  while (a - ref < -kPi) a += deuxPi;
  return a;
}

// Sum of the gaps in θ and β. Each gap is wrapped first, otherwise two directions on either side
// of ±π would look almost a full turn apart.
float distanceDescripteurs(const t_vect2& r, const t_vect2& d) {
  return std::fabs(r[0] - ramenerPres(d[0], r[0])) + std::fabs(r[1] - ramenerPres(d[1], r[1]));
}

// Gives 0 when a <= de, so callers must pass the smaller index first.
float longueurDeveloppee(const t_liste_vect2& p, int32_t de, int32_t a) {
  float l = 0;
  for (int32_t k = de; k < a; ++k) l += distance_2d(p.get_element(k), p.get_element(k + 1));
  return l;
}

// The crossing of the ray from c at angle a farther along it; c without two crossings
// (or without one when p_unSuffit).
t_vect2 pointSurRayon(const t_polygone_2d& S, const t_vect2& c, float a, bool p_unSuffit) {
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(S, c, directionAngle(a), res);
  if (res.nombre >= 2) return res.point[1];
  // The line may meet an open half outline only once. Corner resampling accepts that single
  // crossing; ray sampling of whole outlines does not.
  if (res.nombre == 1 && p_unSuffit) return res.point[0];
  return c;
}

// Deletes points of smallest turn (listed indices spared) down to N, then splits the
// longest segments up to N; (0, 0) fills in when no segment is left.
void ajusterNombrePointsSection(t_polygone_2d& O, int32_t N, t_liste_indice& protege) {
  while (O.Count() > N) {
    const int32_t id = O.trouveIndicePointAnglePlusFaible(true, &protege);
    // With no deletable point left, the next loop trims from the tail instead, whether or not
    // those points are listed.
    if (id < 0 || id >= O.Count()) break;
    O.supprimer_element(id);
    // A deletion moves later points down by one, so the spared indices must follow: {0, 9} becomes
    // {0, 8} after point 4 goes. The caller's list is changed.
    for (int32_t q = 0; q < protege.Count(); ++q)
      if (protege.get_valeur(q) > id) protege.SET_valeur(q, protege.get_valeur(q) - 1);
  }
  while (O.Count() > N) O.supprimer_element(O.Count() - 1);
  while (O.Count() < N) {
    // Searched again after every insertion, because the two new halves may no longer be the
    // longest segment.
    const int32_t s = O.trouveIndiceDepSegmentPlusLong();
    if (s < 0) {
      O.ajouter(t_vect2{0.0f, 0.0f});
    } else {
      t_vect2 m;
      milieu_2d(O.get_element(s), O.get_element(s + 1), m);
      O.inserer(m, s + 1);
    }
  }
}

// Brings a resampled closed outline to N points with its ends kept in place.
void completerSortieSection(t_polygone_2d& O, int32_t N) {
  if (O.Count() == N) return;
  t_liste_indice protege;
  // Sparing both ends keeps a closed outline closed, since its last point repeats the first.
  if (O.Count() > 0) {
    protege.ajouter(0);
    protege.ajouter(O.Count() - 1);
  }
  ajusterNombrePointsSection(O, N, protege);
}

// Polar form of an ellipse with half-axes x and y, sampled at equal polar angles. With x = 2 and y
// = 1, angle 0 gives den = 1 and r = 2, while π/2 gives den = 4 and r = 1. Dividing by N - 1 makes
// the last point repeat the first. When den is 0 the point falls on the offset itself.
void ellipseSection(t_polygone_2d& O, float x, float y, int32_t N, const t_vect2& off) {
  for (int32_t k = 0; k < N; ++k) {
    const double g = N > 1 ? 2.0 * M_PI * k / (N - 1) : 0.0;
    const double den = std::pow(x * std::sin(g), 2) + std::pow(y * std::cos(g), 2);
    const double r = den > 0 ? std::sqrt(double(x) * y * x * y / den) : 0.0;
    O.ajouter(t_vect2{float(r * std::cos(g)) + off[0], float(r * std::sin(g)) + off[1]});
  }
}

void contourConserveSection(t_polygone_2d& O, const t_polygone_2d& D0, int32_t N, const t_vect2& off) {
  t_polygone_2d D(D0);
  for (const t_vect2& p : D.Items()) O.ajouter(sommeSection(p, off));
  // Duplicates go before the count is adjusted, so that they don't use up places among the N
  // points.
  O.retirer_doublons_consecutif(1e-5f, false, true);
  // The frame is measured on the copy without offset, so the offset is added by hand to the two
  // side midpoints below.
  const t_cadre cad = D.Cadre(true);
  const t_vect2 droite{cad.MaxX + off[0], (cad.minY + cad.MaxY) / 2 + off[1]};
  const t_vect2 gauche{cad.minX + off[0], (cad.minY + cad.MaxY) / 2 + off[1]};
  // Points lying on the middle of the right or left side of the frame are spared from deletion, so
  // thinning the outline keeps its extremes on the axis.
  t_liste_indice protege;
  for (int32_t k = 0; k < O.Count(); ++k)
    if (distance_2d(O.get_element(k), droite) <= 1e-5f || distance_2d(O.get_element(k), gauche) <= 1e-5f)
      protege.ajouter(k);
  ajusterNombrePointsSection(O, N, protege);
  const int32_t id = O.trouveIndicePointPlusProche(droite);
  // Starts the outline at its right-hand point, as the ellipses do. Index 0 and the last index are
  // already the start of a closed outline.
  if (id > 0 && id < O.Count() - 1) O.StartPolyFermeAtIndice(id);
}

// Casts N rays at equal angles from the centre, then moves the nearest samples onto the sharp
// corners of S, which evenly spaced rays would otherwise cut off.
void echantillonnageRayonsSection(t_polygone_2d& O, const t_polygone_2d& S, const t_vect2& c,
                                  const t_polygone_2d& D0, int32_t N) {
  for (int32_t k = 0; k < N; ++k) {
    const float a = N > 1 ? float(2.0 * M_PI * k / (N - 1)) : 0.0f;
    O.ajouter(pointSurRayon(S, c, a, false));
  }
  // The locks below need at least one sample, and with a single one there is nothing left to move.
  if (N < 2) return;
  t_polygone_2d D(D0);
  const float h = D.Cadre(true).hauteur;
  struct Coin {
    t_vect2 P;
    float poids;
  };
  std::vector<Coin> coins;
  for (int32_t j = 0; j + 1 < S.Count(); ++j) {
    const float a = S.AngleAuPoint(j, true, true);
    const t_vect2 P = S.get_element(j);
    // Corners within h/200 of the centre's horizontal are left out: for a height of 2, those
    // closer than 0.01.
    if (std::fabs(a) > kSeuilCoinSection && std::fabs(P[1] - c[1]) > h / 200) coins.push_back({P, std::fabs(a)});
  }
  // Sharpest corners choose first, because a sample is given to one corner at most.
  std::stable_sort(coins.begin(), coins.end(), [](const Coin& a, const Coin& b) { return a.poids > b.poids; });
  std::vector<bool> verrou(size_t(N), false);
  // Sample 0 and the middle one stay on the horizontal axis. For N = 9 the middle is 4, at angle
  // π.
  verrou[0] = true;
  verrou[size_t(std::clamp(arrondiSection((N - 1) / 2.0), 0, N - 1))] = true;
  const int32_t demi = N / 2;
  for (const Coin& coin : coins) {
    int32_t best = -1;
    float dmin = 0;
    auto tester = [&](int32_t q) {
      if (q < 0 || q >= N) return;
      const float d = distance_carre_2d(O.get_element(q), coin.P);
      if (best < 0 || d < dmin) {
        best = q;
        dmin = d;
      }
    };
    // A corner only takes samples from its own side of the axis: for N = 9, samples 1 to 3 above
    // and 7 to 5 below. The last sample is in neither range, so it keeps repeating the first.
    if (coin.P[1] > c[1]) {
      for (int32_t q = 1; q <= demi - 1; ++q) tester(q);
    } else {
      for (int32_t q = N - 2; q >= N - demi; --q) tester(q);
    }
    // If the nearest sample is taken, the corner is dropped rather than given its second choice.
    if (best >= 0 && !verrou[size_t(best)]) {
      O.set_element(best, coin.P);
      verrou[size_t(best)] = true;
    }
  }
}

// The points of S from a to b, as an open polyline.
t_polygone_2d morceauSection(const t_polygone_2d& S, int32_t a, int32_t b) {
  t_polygone_2d m;
  // Walks backwards when a > b, so the piece starts at a either way.
  if (a <= b) {
    for (int32_t k = a; k <= b; ++k) m.ajouter(S.get_element(k));
  } else {
    for (int32_t k = a; k >= b; --k) m.ajouter(S.get_element(k));
  }
  return m;
}

// State carried from one section to the next during corner resampling. The first section fills
// comptes and the following ones read it, which gives matching spans the same number of points.
struct t_contexteReechantillonnage {
  int32_t methode = 0;
  // Points wanted before mirroring, corners included.
  int32_t C = 0;
  bool demiSection = true;
  std::vector<int32_t> comptes;  // intermediate counts of the first resampled section
  bool comptesFaits = false;
};

// For each span between successive corners, adds the starting corner and then p intermediate
// points placed by the method; the outline's last point closes the series. A half outline is
// finally mirrored below the axis.
void reechantillonnageCoinsSection(t_polygone_2d& O, const t_sectionMatTravail& sec,
                                   t_contexteReechantillonnage& ctx) {
  const t_polygone_2d& S = *sec.f_S;
  const t_vect2 c = sec.f_centre;
  const int32_t n = int32_t(sec.f_coins.size());
  const int32_t m = ctx.methode;
  const int32_t C = ctx.C;
  const bool angulaire = m == 0 || m >= 7;
  const int32_t nbS = S.Count();
  if (nbS == 0) return;
  auto indiceValide = [&](int32_t k) { return std::clamp(k, 0, nbS - 1); };
  const float L = longueurDeveloppee(S, 0, nbS - 1);
  float L5 = L;
  // Method 5 leaves the last span out of the reference length and gives it no share of its own; it
  // only receives what the other spans leave over.
  if (m == 5 && n > 2)
    L5 = L - std::fabs(longueurDeveloppee(S, std::min(indiceValide(sec.f_coins[size_t(n - 2)]),
                                                      indiceValide(sec.f_coins[size_t(n - 1)])),
                                          std::max(indiceValide(sec.f_coins[size_t(n - 2)]),
                                                   indiceValide(sec.f_coins[size_t(n - 1)]))));
  // Running length up to each point, so that a span's length is a simple difference.
  std::vector<float> longueursDev(size_t(nbS), 0.0f);
  for (int32_t k = 1; k < nbS; ++k)
    longueursDev[size_t(k)] = longueursDev[size_t(k - 1)] + distance_2d(S.get_element(k - 1), S.get_element(k));
  const bool premier = !ctx.comptesFaits;
  for (int32_t k = 0; k + 1 < n; ++k) {
    const int32_t a = k == 0 ? 0 : indiceValide(sec.f_coins[size_t(k)]);
    const int32_t b = indiceValide(sec.f_coins[size_t(k + 1)]);
    const t_vect2 Pa = S.get_element(a), Pb = S.get_element(b);
    O.ajouter(Pa);
    const float thA = angleDepuisAxeX(t_vect2{Pa[0] - c[0], Pa[1] - c[1]});
    const float thB = angleDepuisAxeX(t_vect2{Pb[0] - c[0], Pb[1] - c[1]});
    const float sa = longueursDev[size_t(a)], sb = longueursDev[size_t(b)];
    const float lk = std::fabs(sb - sa);
    int32_t p = 0;
    if (premier) {
      if (angulaire) {
        // The C - n intermediate points are shared in proportion to the angle covered, out of π
        // for a half outline. With C = 11, n = 3 and corners at 0, π/2 and π, each span gets 8 ·
        // 0.5 = 4.
        p = arrondiSection(double(C - n) * (thB - thA) / kPi);
      } else if (m == 5) {
        p = k < n - 2 && L5 > 0 ? arrondiSection(double(C - n) * lk / L5) : 0;
      } else {
        p = L > 0 ? arrondiSection(double(C - n) * lk / L) : 0;
      }
    } else {
      p = size_t(k) < ctx.comptes.size() ? ctx.comptes[size_t(k)] : 0;
    }
    // R is the total reached if this span takes p points and each corner still to come takes one.
    // A surplus is cut at once; a shortage is made up on the last span. In the example above, the
    // second span gives 6 + 4 + 1 = 11 = C.
    const int32_t R = O.Count() + p + (n - k - 1);
    if (R > C) p -= R - C;
    if (k == n - 2 && R < C) p += C - R;
    p = std::max(p, 0);
    // Stored after the corrections, and even when zero, so that position k in the list stays span
    // k for later sections.
    if (premier) ctx.comptes.push_back(p);
    if (p == 0) continue;
    if (angulaire) {
      for (int32_t q = 1; q <= p; ++q)
        O.ajouter(pointSurRayon(S, c, thA + (thB - thA) * float(q) / float(p + 1), true));
    } else if (m == 1 || m == 6) {
      // Equal steps of developed length: q runs from 1 to p over p + 1 intervals, leaving out both
      // corners.
      for (int32_t q = 1; q <= p; ++q) {
        const float s = sa + (sb - sa) * float(q) / float(p + 1);
        O.ajouter(L > 0 && nbS >= 2 ? S.PointaRel(s / L, L, false) : Pa);
      }
    } else {
      t_polygone_2d morceau = morceauSection(S, a, b);
      // Two corners on the same point leave nothing to divide; completerSortieSection later makes
      // up the missing points.
      if (morceau.Count() < 2) continue;
      if (m == 2) {
        morceau.discretiserSansTenirCompteDesCoinsMethodeFleche(p + 1, false);
      } else {
        t_liste_reels loi;
        // p + 1 spacings give p interior points.
        LoiRepartitionMat(p + 1, loi);
        morceau.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(loi);
      }
      // The ends are skipped: Pa is already in the outline, and Pb comes with the next span or as
      // the final point.
      for (int32_t q = 1; q + 1 < morceau.Count(); ++q) O.ajouter(morceau.get_element(q));
    }
  }
  if (premier) ctx.comptesFaits = true;
  O.ajouter(S.get_element(nbS - 1));
  if (m == 4 || m == 5) O.inverser();
  // Reflects the half about the centre's horizontal, from the second-last point back to the first,
  // so the far end isn't doubled. M = 11 gives 21 points, and the last closes on the first because
  // the half's ends lie on the axis.
  if (ctx.demiSection) {
    const int32_t M = O.Count();
    for (int32_t q = 1; q <= M - 1; ++q) {
      const t_vect2 P = O.get_element(M - 1 - q);
      O.ajouter(t_vect2{P[0], 2 * c[1] - P[1]});
    }
  }
}

// Turns of interior points of an open outline (both flags clear) above π/8.
void trouverCoinsSection(t_sectionMatTravail& sec) {
  const t_polygone_2d& S = *sec.f_S;
  sec.f_coins.clear();
  sec.f_descripteurs.clear();
  if (S.Count() == 0) return;
  // Both ends count as corners whatever their angle, so the spans cover the whole outline.
  sec.f_coins.push_back(0);
  for (int32_t j = 1; j + 1 < S.Count(); ++j)
    if (std::fabs(S.AngleAuPoint(j, false, false)) > kSeuilCoinSection) sec.f_coins.push_back(j);
  sec.f_coins.push_back(S.Count() - 1);
  for (int32_t k : sec.f_coins) sec.f_descripteurs.push_back(DescripteurPointSection(S, sec.f_centre, k));
}

// Greedy matching of two descriptor lists; returns, per entry of p_V, the matched
// position in p_U or -1, and flags the entries of p_U left unmatched.
std::vector<int32_t> apparierListesCoins(const std::vector<t_vect2>& p_U, const std::vector<t_vect2>& p_V,
                                         std::vector<bool>& pv_UNonApparies) {
  std::vector<bool> ouvU(p_U.size(), true), ouvV(p_V.size(), true);
  std::vector<int32_t> apparie(p_V.size(), -1);
  for (const t_paireCoins& c : ApparierAnglesCoins(p_U, ouvU, p_V, ouvV)) {
    // Candidates come closest first, so a pair is accepted only while both entries are free. The
    // candidate list was built beforehand, so closing entries here doesn't disturb the loop.
    if (!ouvU[size_t(c.u)] || !ouvV[size_t(c.v)]) continue;
    ouvU[size_t(c.u)] = false;
    ouvV[size_t(c.v)] = false;
    apparie[size_t(c.v)] = c.u;
  }
  pv_UNonApparies = ouvU;
  return apparie;
}

}  // namespace

// θ is the direction of the point seen from the centre and β that of the outline's bisector there.
// The ends of an open outline have no bisector, so they take the fixed values 0 and π.
t_vect2 DescripteurPointSection(const t_polygone_2d& p_S, const t_vect2& p_centre, int32_t p_k) {
  const t_vect2 P = p_S.get_element(p_k);
  const float theta = angleDepuisAxeX(t_vect2{P[0] - p_centre[0], P[1] - p_centre[1]});
  float beta;
  if (p_k == 0)
    beta = 0;
  else if (p_k == p_S.Count() - 1)
    beta = kPi;
  else
    beta = angleDepuisAxeX(p_S.GetVecteurBissectricePolyOuvert(p_k));
  return {theta, beta};
}

// Builds the equal spacings first, then a tail shrinking by 0.85 each time, and writes it all
// backwards divided by the sum. For p_n = 4, b = 1 and the values 1, 0.85, 0.7225, 0.6141 sum to
// 3.1866, giving about 0.193, 0.227, 0.267, 0.314.
void LoiRepartitionMat(int32_t p_n, t_liste_reels& pv_loi) {
  pv_loi.vider();
  if (p_n <= 0) return;
  const int32_t b = std::clamp(arrondiSection(0.3 * p_n), 0, p_n);
  std::vector<double> v;
  for (int32_t k = 0; k < b; ++k) v.push_back(1.0);
  double f = 1.0;
  for (int32_t k = 0; k < p_n - b; ++k) {
    f *= 0.85;
    v.push_back(f);
  }
  double somme = 0;
  for (double x : v) somme += x;
  for (auto it = v.rbegin(); it != v.rend(); ++it) pv_loi.Ajouter(float(*it / somme));
}

void ExtraireDemiSection(t_polygone_2d& pv_S, const t_vect2& p_centre) {
  // All the work is done on a copy, so the early returns leave pv_S as it was.
  t_polygone_2d T(pv_S);
  // Counter-clockwise order makes the points run from the right-hand crossing over the top to the
  // left-hand one.
  if (!T.SensRotationIsTrigo()) T.inverser();
  t_res_idpoly res;
  IntersectionDroitePolyOrienteePt(T, p_centre, t_vect2{1.0f, 0.0f}, res);
  if (res.nombre != 2) {
    HoteLogiciel().Informer(kMsgDonneesSection);
    return;
  }
  int32_t i0 = res.indice[0], i1 = res.indice[1];
  t_vect2 P0 = res.point[0], P1 = res.point[1];
  if (i0 < 0 || i1 < 0 || i0 + 1 > T.Count() || i1 + 1 > T.Count()) {
    HoteLogiciel().Informer(kMsgDonneesSection);
    return;
  }
  // The later segment first, so that the earlier index still holds.
  if (i0 >= i1) {
    T.inserer(P0, i0 + 1);
    T.inserer(P1, i1 + 1);
  } else {
    T.inserer(P1, i1 + 1);
    T.inserer(P0, i0 + 1);
  }
  // The crossing with the larger x becomes point 0; the deletion loop below relies on it, as it
  // never removes point 0.
  const t_vect2 droite = P0[0] >= P1[0] ? P0 : P1;
  const int32_t id = T.trouveIndicePointPlusProche(droite);
  if (id > 0) T.StartPolyFermeAtIndice(id);
  T.retirer_doublons_consecutif(1e-5f, false, true);
  // Drops the closing point that repeats the first, which opens the outline.
  if (T.Count() > 1) T.supprimer_element(T.Count() - 1);
  // Goes backwards so that deletions don't shift the points still to be tested. The 1e-6 margin
  // keeps crossings that rounding left just under the axis.
  for (int32_t k = T.Count() - 1; k >= 1; --k)
    if (T.get_element(k)[1] < p_centre[1] - 1e-6f) T.supprimer_element(k);
  // Puts both ends exactly at the centre's height, so that the mirrored half joins without a step.
  if (T.Count() > 0) {
    t_vect2 p = T.get_element(0);
    p[1] = p_centre[1];
    T.set_element(0, p);
    p = T.get_element(T.Count() - 1);
    p[1] = p_centre[1];
    T.set_element(T.Count() - 1, p);
  }
  // Adds points to sparse outlines, because corners can later be assigned only to existing points.
  // With L = 5 the step is 0.1, and a segment of 0.32 gets round(3.2) - 1 = 2 new points.
  if (T.Count() < 50 && T.Count() >= 2) {
    const float L = longueurDeveloppee(T, 0, T.Count() - 1);
    const float pas = L / 50;
    if (pas > 0) {
      for (int32_t s = T.Count() - 2; s >= 0; --s) {
        const t_vect2 A = T.get_element(s), B = T.get_element(s + 1);
        const int32_t nb = std::max(0, arrondiSection(distance_2d(A, B) / pas) - 1);
        // Inserting from the far end at the same position s + 1 leaves the new points in order;
        // going down through s keeps the remaining segment indices valid.
        for (int32_t q = nb; q >= 1; --q) {
          const float t = float(q) / float(nb + 1);
          T.inserer(t_vect2{A[0] + (B[0] - A[0]) * t, A[1] + (B[1] - A[1]) * t}, s + 1);
        }
      }
    }
  }
  pv_S.transfererFrom(T);
}

std::vector<t_paireCoins> ApparierAnglesCoins(const std::vector<t_vect2>& p_U, const std::vector<bool>& p_ouvertsU,
                                              const std::vector<t_vect2>& p_V, const std::vector<bool>& p_ouvertsV) {
  std::vector<t_paireCoins> res;
  for (size_t u = 0; u < p_U.size(); ++u) {
    // An entry beyond the end of the flag list counts as open.
    if (u < p_ouvertsU.size() && !p_ouvertsU[u]) continue;
    for (size_t v = 0; v < p_V.size(); ++v) {
      if (v < p_ouvertsV.size() && !p_ouvertsV[v]) continue;
      const float d = distanceDescripteurs(p_U[u], p_V[v]);
      if (d < kPi / 2) res.push_back({int32_t(u), int32_t(v), d});
    }
  }
  std::stable_sort(res.begin(), res.end(),
                   [](const t_paireCoins& a, const t_paireCoins& b) { return a.distance < b.distance; });
  return res;
}

// Looks for a gap first and changes nothing if there is none. Otherwise it moves indices by one
// until strict order returns. Going up from position 2, {0, 5, 5, 6, 9} becomes {0, 5, 6, 7, 9}.
// The first and last positions never move.
bool DecalerIndicesCoins(std::vector<int32_t>& pv_indices, int32_t p_k, bool p_versLeHaut) {
  auto& I = pv_indices;
  const int32_t n = int32_t(I.size());
  const int32_t pas = p_versLeHaut ? 1 : -1;
  auto ecart = [&](int32_t q) {
    return p_versLeHaut ? std::abs(I[size_t(q)] - I[size_t(q + 1)]) : std::abs(I[size_t(q)] - I[size_t(q - 1)]);
  };
  bool trouve = false;
  for (int32_t q = p_k; q > 0 && q < n - 1; q += pas)
    if (ecart(q) > 1) {
      trouve = true;
      break;
    }
  if (!trouve) return false;
  for (int32_t q = p_k; q > 0 && q < n - 1; q += pas) {
    I[size_t(q)] += pas;
    if (p_versLeHaut ? I[size_t(q)] < I[size_t(q + 1)] : I[size_t(q - 1)] < I[size_t(q)]) break;
  }
  return true;
}

// Turns the descriptors, including those borrowed from neighbouring sections, into real points of
// this outline by taking the nearest point for each. Until this runs, f_descripteurs may be longer
// than f_coins; afterwards they match again.
void AssocierPointsCoins(t_sectionMatTravail& pv_section) {
  if (!pv_section.f_S) return;
  const t_polygone_2d& S = *pv_section.f_S;
  std::vector<t_vect2> descr;
  for (int32_t k = 0; k < S.Count(); ++k) descr.push_back(DescripteurPointSection(S, pv_section.f_centre, k));
  std::vector<int32_t> X;
  int32_t retenu = -1;
  for (size_t r = 0; r < pv_section.f_descripteurs.size(); ++r) {
    int32_t best = -1;
    float dmin = 0;
    for (size_t k = 0; k < descr.size(); ++k) {
      const float d = distanceDescripteurs(pv_section.f_descripteurs[r], descr[k]);
      if (best < 0 || d < dmin) {
        best = int32_t(k);
        dmin = d;
      }
    }
    if (best < 0) continue;
    X.push_back(best);
    // Remembers the starting corner by its point index, because sorting changes its position in
    // the list.
    if (int32_t(r) == pv_section.f_coinDepart) retenu = best;
  }
  // Sorting brings equal indices side by side, where the next loop can separate them: first by
  // moving the earlier one down, then the later one up.
  std::stable_sort(X.begin(), X.end());
  for (int32_t k = 0; k + 1 < int32_t(X.size()); ++k)
    if (X[size_t(k)] == X[size_t(k + 1)])
      if (!DecalerIndicesCoins(X, k, false)) DecalerIndicesCoins(X, k + 1, true);
  pv_section.f_coins = X;
  pv_section.f_descripteurs.clear();
  // Recomputed from the points actually chosen, so the section below is matched against real
  // corners rather than the ones asked for.
  for (int32_t k : X) pv_section.f_descripteurs.push_back(DescripteurPointSection(S, pv_section.f_centre, std::clamp(k, 0, S.Count() - 1)));
  pv_section.f_coinDepart = -1;
  for (size_t q = 0; q < X.size(); ++q)
    if (X[q] == retenu) {
      pv_section.f_coinDepart = int32_t(q);
      break;
    }
}

// On the way up, a section takes in the corners of the one below that it lacks, so they accumulate
// towards the top. On the way back it takes in those missing from the section above, along with
// its starting corner. The aim is the same number of corners everywhere.
void ApparierCoinsSections(std::vector<t_sectionMatTravail>& pv_sections, int32_t p_i) {
  const int32_t n = int32_t(pv_sections.size());
  if (p_i < 0 || p_i >= n) return;
  t_sectionMatTravail& sec = pv_sections[size_t(p_i)];
  if (!sec.f_S) {
    if (p_i + 1 < n) ApparierCoinsSections(pv_sections, p_i + 1);
    return;
  }
  int32_t p = -1;
  for (int32_t k = p_i - 1; k >= 0; --k)
    if (pv_sections[size_t(k)].f_S) {
      p = k;
      break;
    }
  trouverCoinsSection(sec);
  if (p >= 0) {
    const auto& Ap = pv_sections[size_t(p)].f_descripteurs;
    std::vector<bool> nonApparies;
    // Only the unmatched flags matter here. The lower section still holds its borrowed
    // descriptors, as its points are assigned after the recursion returns.
    apparierListesCoins(Ap, sec.f_descripteurs, nonApparies);
    for (size_t u = 0; u < Ap.size(); ++u)
      if (nonApparies[u]) sec.f_descripteurs.push_back(Ap[u]);
  }
  int32_t j = -1;
  for (int32_t k = p_i + 1; k < n; ++k)
    if (pv_sections[size_t(k)].f_S) {
      j = k;
      break;
    }
  if (j >= 0) {
    // The section above must be finished first: its final descriptors and starting corner are read
    // just below.
    ApparierCoinsSections(pv_sections, j);
    const t_sectionMatTravail& haut = pv_sections[size_t(j)];
    std::vector<bool> nonApparies;
    const std::vector<int32_t> apparie = apparierListesCoins(haut.f_descripteurs, sec.f_descripteurs, nonApparies);
    for (size_t v = 0; v < apparie.size(); ++v)
      if (apparie[v] >= 0 && apparie[v] == haut.f_coinDepart) sec.f_coinDepart = int32_t(v);
    for (size_t u = 0; u < haut.f_descripteurs.size(); ++u)
      if (nonApparies[u]) {
        sec.f_descripteurs.push_back(haut.f_descripteurs[u]);
        // If the starting corner above has no match here, its borrowed copy becomes this section's
        // start.
        if (int32_t(u) == haut.f_coinDepart) sec.f_coinDepart = int32_t(sec.f_descripteurs.size()) - 1;
      }
  } else {
    // The topmost outline sets the start at its first corner, which the sections below then
    // inherit through the matches.
    sec.f_coinDepart = 0;
  }
  AssocierPointsCoins(sec);
}

void DiscretiserSectionsMat(t_pMat& p_mat, t_liste_polygone_2d& pv_sortie, int32_t p_N) {
  const int32_t N = std::max(p_N, 0);
  auto& polys = p_mat.f_listePolySections;
  // Custom outlines run counter-clockwise, in the block itself.
  for (auto& poly : polys.Items())
    if (poly && !poly->SensRotationIsTrigo()) poly->inverser();
  // Method and modes.
  const int32_t m = p_mat.f_SectionDiscretizationMethod;
  const bool demiSection = m != 6;
  // One decision for all sections, since mixing corner resampling with rays would break the
  // point-to-point correspondence.
  bool optimisation = true;
  const int32_t nbSections = p_mat.f_sectionsTube.Count();
  auto contourDe = [&](int32_t i) -> t_polygone_2d* {
    if (i >= polys.Count()) return nullptr;
    t_polygone_2d* d = polys.Items()[size_t(i)].get();
    return d && d->Count() > 0 ? d : nullptr;
  };
  // A section beyond the end of the flag list is resampled.
  auto rediscretise = [&](int32_t i) {
    return i >= p_mat.f_listeRediscretiseSections.Count() || p_mat.f_listeRediscretiseSections.GET_valeur(i);
  };
  // Preparation.
  std::vector<t_sectionMatTravail> sections(size_t(std::max(nbSections, 0)));
  auto centreDe = [](t_polygone_2d& S) {
    t_vect2 c = S.GetBaryCentre();
    if (std::fabs(c[1]) < 1e-8f) c[1] = 0;
    return c;
  };
  for (int32_t i = 0; i < nbSections; ++i) {
    t_polygone_2d* D = contourDe(i);
    if (!D || !rediscretise(i)) continue;
    auto S = std::make_unique<t_polygone_2d>(*D);
    t_vect2 c = centreDe(*S);
    S->retirer_doublons_consecutif(1e-5f, false, true);
    const bool o = S->SensRotationIsTrigo();
    // Removes points that turn against the outline's direction, and straight ones too when it runs
    // counter-clockwise. After a deletion it steps back one point, because that neighbour's turn
    // has changed.
    for (int32_t k = 1; k < S->Count() - 1;) {
      if ((S->AngleAuPoint(k, true, true) > 0) != o) {
        S->supprimer_element(k);
        if (k > 1) --k;
      } else {
        ++k;
      }
    }
    // The loop above skips point 0, so it is tested here unless it lies on the centre's
    // horizontal. The last point must then copy the new first to keep the outline closed, and the
    // centre is computed again.
    if (S->Count() > 3 && std::fabs(S->get_element(0)[1] - c[1]) > 1e-8f) {
      while (S->Count() >= 4 && (S->AngleAuPoint(0, true, true) > 0) != o) {
        S->supprimer_element(0);
        S->set_element(S->Count() - 1, S->get_element(0));
      }
      c = centreDe(*S);
    }
    // One full turn is about 6.28, so a closed outline that circles its centre once stays under
    // this limit.
    if (S->Count() >= 2 && distance_2d(S->get_element(0), S->get_element(S->Count() - 1)) <= 1e-8f &&
        std::fabs(S->GetAngleRotationTotal(c)) > 7.853981633974483f)
      optimisation = false;
    sections[size_t(i)].f_S = std::move(S);
    sections[size_t(i)].f_centre = c;
  }
  // Upper halves.
  if (optimisation && demiSection)
    for (auto& s : sections)
      if (s.f_S) ExtraireDemiSection(*s.f_S, s.f_centre);
  // Corners.
  t_contexteReechantillonnage ctx;
  ctx.methode = m;
  ctx.demiSection = demiSection;
  if (optimisation) {
    if (!sections.empty()) ApparierCoinsSections(sections, 0);
    int32_t nbPrecedent = -1;
    for (auto& s : sections) {
      if (!s.f_S) continue;
      const int32_t nc = int32_t(s.f_coins.size());
      // Spans are matched by position, so differing corner counts are reported; output still goes
      // ahead.
      if (nbPrecedent >= 0 && nc != nbPrecedent) HoteLogiciel().Informer(kMsgOptimSection);
      nbPrecedent = nc;
      if (s.f_coinDepart > 0 && s.f_coinDepart < nc) {
        // Both lists turn together, so corner q and descriptor q still belong to each other.
        std::rotate(s.f_coins.begin(), s.f_coins.begin() + s.f_coinDepart, s.f_coins.end());
        std::rotate(s.f_descripteurs.begin(), s.f_descripteurs.begin() + s.f_coinDepart, s.f_descripteurs.end());
      }
      s.f_coinDepart = 0;
    }
    // Mirroring C points gives 2C - 1: N = 21 gives C = 11 and 21 points. N = 20 rounds 10.5 to 10
    // and gives 19, which completerSortieSection brings up to 20.
    ctx.C = demiSection ? arrondiSection((N + 1) / 2.0) : N;
  }
  // Output.
  for (int32_t i = 0; i < nbSections; ++i) {
    auto O = std::make_unique<t_polygone_2d>();
    const t_vect2 off = i < p_mat.f_OffsetSectionsTube.Count() ? p_mat.f_OffsetSectionsTube.get_element(i)
                                                                 : t_vect2{0.0f, 0.0f};
    t_polygone_2d* D = contourDe(i);
    const t_sectionMatTravail& sec = sections[size_t(i)];
    if (D && rediscretise(i) && sec.f_S) {
      if (optimisation)
        reechantillonnageCoinsSection(*O, sec, ctx);
      else
        echantillonnageRayonsSection(*O, *sec.f_S, sec.f_centre, *D, N);
      // Resampled points are still in the outline's own coordinates; the other two branches apply
      // the offset themselves.
      O->Translate(off);
      completerSortieSection(*O, N);
    } else if (D) {
      contourConserveSection(*O, *D, N, off);
    } else {
      const t_vect3 t = p_mat.f_sectionsTube.get_element(i);
      ellipseSection(*O, t[0], t[1], N, off);
    }
    pv_sortie.Ajouter(std::move(O));
  }
}
