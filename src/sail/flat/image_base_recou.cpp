// The seam-allowance line and the overlap of a flat panel.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/image_base.h"
#include "sail/flat/index_aretes_contour.h"

namespace {

constexpr float kRecouNul = 1e-8f;
// Corners an end of the seam-allowance line may move onto.
constexpr int32_t kNbCoinsCandidats = 5;
constexpr float kAngleCoinCandidat = 0.1745f;
// A middle vertex turning further than this (0.9π) gives no offset point.
constexpr double kAngleMaxMilieu = 2.8274333882308139;
constexpr float kConfondusCarre = 1e-12f;
// An outside offset point goes back this fraction of the way towards the outline.
constexpr float kFractionVersContour = 0.95f;
constexpr float kSeuilDoublonsRecou = 0.00001f;
constexpr float kAngleBoutPointu = 1.0471976f;  // π/3
constexpr float kAngleBoutProlonge = 0.62831855f;  // π/5
constexpr float kEcartProlongement = 0.001f;
// The flat overlap: an edge shorter than this gives no direction, and below this cross
// product two edges are taken as aligned.
constexpr float kAreteCourteRecou = 0.0002f;
constexpr float kProduitAligne = 0.1f;
constexpr float kCoincideDernierPoint = 0.00001f;

t_vect2 rcMoins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 rcPlus(const t_vect2& a, const t_vect2& b, float k) { return {a[0] + k * b[0], a[1] + k * b[1]}; }
// The foundation's distance, norm and normalisation, written the same way where the
// offset runs them once or twice per vertex: inlined, they give the same bits.
inline float rcDistanceCarre(const t_vect2& a, const t_vect2& b) { return float(dbl::norm2(dbl::of(b) - dbl::of(a))); }
inline float rcNormeCarre(const t_vect2& v) { return float(dbl::norm2(dbl::of(v))); }
inline float rcDistance(const t_vect2& a, const t_vect2& b) { return float(dbl::norm(dbl::of(b) - dbl::of(a))); }
t_vect2 rcUnitaire(t_vect2 v) {
  const float l = float(dbl::norm(dbl::of(v)));
  if (l > 0) {
    const float inv = float(1.0 / l);
    v = {float(double(v[0]) * inv), float(double(v[1]) * inv)};
  }
  return v;
}
t_vect2 rcGauche(const t_vect2& v) { return rcUnitaire({-v[1], v[0]}); }

// The normal on the panel's side of a walk in the outline's own sense.
t_vect2 rcNormaleInterieure(const t_vect2& w, bool p_trigo) {
  return rcUnitaire(p_trigo ? t_vect2{-w[1], w[0]} : t_vect2{w[1], -w[0]});
}

// The point at 95 % of the way from P to the single crossing of segment P–Q with the
// outline; false when the segment does not cross it exactly once.
bool rcVersCroisement(t_polygone_2d& C, const t_vect2& P, const t_vect2& Q, t_vect2& pv_point) {
  t_polygone_2d segment;
  segment.Ajouter(P);
  segment.Ajouter(Q);
  const t_res_idpoly res = IntersectionPolyPoly(C, segment);
  if (res.nombre != 1) return false;
  pv_point = rcPlus(P, rcMoins(res.point[0], P), kFractionVersContour);
  return true;
}

// The seam-allowance offset of the stretch's vertices, one point at most per vertex.
t_polygone_2d rcDecalerTroncon(const std::vector<t_vect2>& V, float r, bool p_trigo) {
  std::vector<t_vect2> points;
  points.reserve(V.size());
  const int32_t N = int32_t(V.size());
  auto confondus = [](const t_vect2& a, const t_vect2& b) { return rcDistanceCarre(a, b) < kConfondusCarre; };
  for (int32_t k = 0; k < N; ++k) {
    const t_vect2& P = V[size_t(k)];
    if (k == 0 || k == N - 1) {
      if (N < 2) break;
      const bool debut = k == 0;
      int32_t voisin = debut ? 1 : N - 2;
      if (confondus(V[size_t(voisin)], P) && N > 2) voisin = debut ? 2 : N - 3;
      const t_vect2 arete = debut ? rcMoins(V[size_t(voisin)], P) : rcMoins(P, V[size_t(voisin)]);
      if (rcNormeCarre(arete) < kConfondusCarre) continue;
      points.push_back(rcPlus(P, rcNormaleInterieure(arete, p_trigo), r));
      continue;
    }
    int32_t avant = k - 1, apres = k + 1;
    if (N > 3 && confondus(V[size_t(avant)], P) && avant > 0) --avant;
    if (N > 3 && confondus(V[size_t(apres)], P) && apres < N - 1) ++apres;
    const t_vect2 entrant = rcMoins(P, V[size_t(avant)]), sortant = rcMoins(V[size_t(apres)], P);
    // No side to offset to without both edges.
    if (rcNormeCarre(entrant) < kConfondusCarre || rcNormeCarre(sortant) < kConfondusCarre) continue;
    const double delta = angle_signe_vecteurs_2d(entrant, sortant);
    if (std::fabs(delta) >= kAngleMaxMilieu) continue;
    const t_vect2 nIn = rcNormaleInterieure(entrant, p_trigo);
    const double c = std::cos(delta / 2), s = std::sin(delta / 2);
    const t_vect2 w = rcUnitaire({float(c * nIn[0] - s * nIn[1]), float(s * nIn[0] + c * nIn[1])});
    points.push_back(rcPlus(P, w, float(r / c)));
  }
  t_polygone_2d O;
  O.AssignValues(std::move(points));
  return O;
}

// Keeps the offset points inside the outline: the first outside point after (before) an
// inside one goes back towards the crossing, outside runs are dropped.
// pv_degages: whether each segment of O is clear of the outline (the index's sense).
t_polygone_2d rcLimiterAuContour(const t_polygone_2d& O, t_polygone_2d& C, const t_indexAretesContour& index,
                                 std::vector<bool>& pv_degages) {
  const int32_t N = O.Count();
  pv_degages.clear();
  if (N < 2) return O;
  // Bytes, not bits: read and written once or twice per point.
  std::vector<char> dedans(static_cast<size_t>(N));
  // A point joined to the one before by a segment clear of the outline lies on its side.
  const auto& o = O.Items();
  // A few segments at a time: when the frame of their points is clear, so is each of them.
  constexpr int32_t kSegmentsParCadre = 4;
  pv_degages.assign(size_t(N - 1), false);
  for (int32_t k0 = 0; k0 + 1 < N; k0 += kSegmentsParCadre) {
    const int32_t k1 = std::min(N - 1, k0 + kSegmentsParCadre);
    if (index.PointsDegages(&o[size_t(k0)], k1 - k0 + 1)) {
      for (int32_t k = k0; k < k1; ++k) pv_degages[size_t(k)] = true;
    } else {
      for (int32_t k = k0; k < k1; ++k) pv_degages[size_t(k)] = index.SegmentDegage(o[size_t(k)], o[size_t(k + 1)]);
    }
  }
  for (int32_t k = 0; k < N; ++k)
    dedans[size_t(k)] =
        k > 0 && pv_degages[size_t(k - 1)] ? dedans[size_t(k - 1)] : char(index.est_interieur(o[size_t(k)]));
  std::vector<t_vect2> R;
  R.reserve(o.size());
  for (int32_t k = 0; k < N; ++k) {
    const t_vect2 P = O.get_element(k);
    const bool precedent = k > 0 && dedans[size_t(k - 1)];
    const bool suivant = k < N - 1 && dedans[size_t(k + 1)];
    if (dedans[size_t(k)]) {
      R.push_back(P);
    } else if (precedent) {
      t_vect2 X;
      R.push_back(rcVersCroisement(C, O.get_element(k - 1), P, X) ? X : P);
      if (suivant && rcVersCroisement(C, O.get_element(k + 1), P, X)) R.push_back(X);
    } else if (suivant) {
      t_vect2 X;
      R.push_back(rcVersCroisement(C, O.get_element(k + 1), P, X) ? X : P);
    }
  }
  t_polygone_2d limite;
  limite.AssignValues(std::move(R));
  return limite;
}

// Whether the line turns further than π/3 at point j. A turn whose tangent stays clearly
// below √3 on a forward step is answered without the angle: the margin (a millionth)
// is far above the rounding of the angle routine.
bool rcPointu(const t_polygone_2d& L, int32_t j) {
  constexpr double kTangenteSurementPlate = 1.7320491;  // √3 less a millionth
  const auto& p = L.Items();
  const t_vect2 &P = p[size_t(j - 1)], &Q = p[size_t(j)], &R = p[size_t(j + 1)];
  const double ux = double(Q[0]) - P[0], uy = double(Q[1]) - P[1];
  const double vx = double(R[0]) - Q[0], vy = double(R[1]) - Q[1];
  const double d = ux * vx + uy * vy, s = ux * vy - uy * vx;
  if (d > 0 && std::fabs(s) < d * kTangenteSurementPlate) return false;
  return std::fabs(angle_deviation_2d(P, Q, R)) > kAngleBoutPointu;
}

// Cuts the line at its first sharp turn on either side of its middle point.
void rcCouperBoutsPointus(t_polygone_2d& L) {
  if (L.Count() <= 2) return;
  const t_vect2 G = L.GetBaryPoints();
  int32_t j0 = 0;
  float dMin = 1e20f;
  for (int32_t j = 0; j < L.Count(); ++j) {
    const float d = rcDistance(L.get_element(j), G);
    if (d < dMin) {
      dMin = d;
      j0 = j;
    }
  }
  for (int32_t j = j0 + 1; j <= L.Count() - 2; ++j)
    if (rcPointu(L, j)) {
      while (L.Count() > j + 1) L.supprimer_element(L.Count() - 1);
      break;
    }
  for (int32_t j = std::min(j0, L.Count() - 2); j >= 1; --j)
    if (rcPointu(L, j)) {
      for (int32_t i = j - 1; i >= 0; --i) L.supprimer_element(i);
      break;
    }
}

// Prolongs an end that runs on straight enough to the outline beyond it.
void rcProlongerBouts(t_polygone_2d& L, const t_polygone_2d& C) {
  if (L.Count() <= 2) return;
  auto prolongement = [&](const t_vect2& A, const t_vect2& B, const t_vect2& Cc, t_vect2& pv_point) {
    if (!(angle_signe_vecteurs_2d(rcMoins(B, A), rcMoins(Cc, B)) < kAngleBoutProlonge)) return false;
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(C, A, rcMoins(B, A), res);
    if (res.nombre != 2) return false;
    const t_vect2 X = distance_carre_2d(res.point[0], A) <= distance_carre_2d(res.point[1], A) ? res.point[0]
                                                                                             : res.point[1];
    if (!(distance_2d(X, A) > kEcartProlongement)) return false;
    // A crossing on the line's own side would send the end back across the panel.
    if (produit_scalaire_2d(rcMoins(X, A), rcMoins(B, A)) > 0) return false;
    pv_point = X;
    return true;
  };
  t_vect2 X;
  if (prolongement(L.get_element(0), L.get_element(1), L.get_element(2), X)) L.inserer(X, 0);
  const int32_t n = L.Count();
  if (prolongement(L.get_element(n - 1), L.get_element(n - 2), L.get_element(n - 3), X)) L.Ajouter(X);
}

}  // namespace

void t_ImageBase::PoserTraceRecouSpeciale(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou,
                                          int32_t p_param, const std::string& p_ElemIdent,
                                          bool p_adjustCornerPosition) {
  if (p_i1 == p_i2 || std::fabs(Recou) < kRecouNul) return;
  auto contour = GetPolyContourType1Mode1(nullptr);
  PoserTraceRecouSpeciale(Recou, p_i1, p_i2, p_coinsRecou, p_param, p_ElemIdent, p_adjustCornerPosition, *contour);
}

void t_ImageBase::PoserTraceRecouSpeciale(float Recou, int32_t p_i1, int32_t p_i2, bool /*p_coinsRecou*/,
                                          int32_t p_param, const std::string& p_ElemIdent,
                                          bool p_adjustCornerPosition, t_polygone_2d& p_contour) {
  const float r = Recou;
  if (p_i1 == p_i2 || std::fabs(r) < kRecouNul) return;
  t_polygone_2d& C = p_contour;
  const int32_t n = C.Count();
  if (n < 4 || p_i1 < 0 || p_i2 < 0 || p_i1 >= n || p_i2 >= n) return;
  // One index of the outline serves the limiting and the laying of the line, and the
  // panel's other seam-allowance lines: they add no outline point, and share its sense.
  const t_indexAretesContour& index = indexContour(C);
  const bool trigo = index.SensRotationIsTrigo(C);

  const int32_t m = p_param;
  bool avant;
  if (p_i1 == m || p_i2 == m)
    avant = p_i1 < p_i2 ? p_i2 - p_i1 < n - p_i2 + p_i1 : p_i1 - p_i2 >= n - p_i1 + p_i2;
  else if (p_i1 < p_i2)
    avant = p_i1 <= m && m <= p_i2;
  else
    avant = !(p_i2 <= m && m <= p_i1);

  int32_t i1 = p_i1, i2 = p_i2;
  if (p_adjustCornerPosition) {
    const float portee = r + distance_2d(C.get_element(p_i2), C.get_element(p_i1)) / 5;
    const float rho = portee * portee;
    auto versCoin = [&](int32_t E, bool p_croissant) {
      const float a0 = std::fabs(C.AngleAuPoint(E, true, true));
      int32_t k = E;
      for (int32_t q = 0; q < kNbCoinsCandidats; ++q) {
        k = p_croissant ? C.IndiceSuivant(k, true, true) : C.IndicePrecedent(k, true, true);
        if (k == m || distance_carre_2d(C.get_element(k), C.get_element(E)) >= rho) break;
        const float ak = std::fabs(C.AngleAuPoint(k, true, true));
        if (ak > kAngleCoinCandidat && ak > 2 * a0) return k;
      }
      return E;
    };
    i1 = versCoin(p_i1, avant);
    i2 = versCoin(p_i2, !avant);
  }
  if (i1 >= n - 1) i1 = 0;
  if (i2 >= n - 1) i2 = 0;

  std::vector<t_vect2> V;
  const int32_t de = avant ? i1 : i2, a = avant ? i2 : i1;
  for (int32_t k = de;; k = C.IndiceSuivant(k, true, true)) {
    V.push_back(C.get_element(k));
    if (k == a) break;
  }

  const t_polygone_2d O = rcDecalerTroncon(V, r, trigo);
  std::vector<bool> degages;
  t_polygone_2d L = rcLimiterAuContour(O, C, index, degages);
  L.retirer_doublons_consecutif(kSeuilDoublonsRecou, false, false);
  rcCouperBoutsPointus(L);
  rcProlongerBouts(L, C);
  // The line keeps most of the offset's segments, whose clearance is known.
  const t_segmentsDegages connus{&O.Items(), &degages};
  layOutlineLine(L, p_ElemIdent, index, &connus);
}

void t_ImageBase::PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou, int32_t /*p_param*/,
                             bool /*p_ajoutTrace*/, bool /*p_conserveAlignementCoteAdjacent*/,
                             bool /*p_seuilConserveAlignementCoteAdjacentAugmente*/,
                             const std::string& /*p_layerTraceRecou*/, bool /*p_retirerBoucleAuxExtremites*/) {
  const float r = Recou;
  const int32_t L = DerPtContour();
  {
    auto C = GetPolyContourType1Mode1(nullptr);
    const int32_t dernier = std::min(L, C->Count() - 1);
    if (C->Count() < 4 || p_i1 < 0 || p_i2 < 0 || p_i1 > dernier || p_i2 > dernier) return;
  }
  if (p_i2 == 0 && std::fabs(f_points[size_t(L)].X - f_points[0].X) < kCoincideDernierPoint &&
      std::fabs(f_points[size_t(L)].Y - f_points[0].Y) < kCoincideDernierPoint)
    p_i2 = L;
  const int32_t a = std::min(p_i1, p_i2), b = std::max(p_i1, p_i2);
  const float sigma = p_i1 <= p_i2 ? 1.0f : -1.0f;

  std::vector<t_vect2> avantDeplacement;
  for (int32_t k = a; k <= b; ++k) avantDeplacement.push_back(get_pointXY(k));
  for (int32_t k = a; k <= b; ++k) Ajoute(3, 1, get_pointXY(k)[0], get_pointXY(k)[1]);
  set_mode(Count() - 1, 5);
  t_pointSordi coinA, coinB;
  coinA.Tipe = coinB.Tipe = 1;
  coinA.Mode = coinB.Mode = 1;
  coinA.Couleur = coinB.Couleur = kCouleurDefaut;
  coinA.X = get_pointXY(a)[0];
  coinA.Y = get_pointXY(a)[1];
  coinB.X = get_pointXY(b)[0];
  coinB.Y = get_pointXY(b)[1];

  // Every move reads the positions before any point moved.
  auto ancien = [&](int32_t k) { return avantDeplacement[size_t(k - a)]; };
  auto Pavant = [&](int32_t k) { return k == 0 ? get_pointXY(k) : (k - 1 >= a ? ancien(k - 1) : get_pointXY(k - 1)); };
  auto Papres = [&](int32_t k) { return k == L ? get_pointXY(k) : (k + 1 <= b ? ancien(k + 1) : get_pointXY(k + 1)); };
  std::vector<t_vect2> nouveaux;
  for (int32_t k = a; k <= b; ++k) {
    const t_vect2 P = ancien(k), Pp = Pavant(k), Pn = Papres(k);
    t_vect2 Q;
    if (k == a) {
      if (distance_2d(P, Pp) < kAreteCourteRecou) {
        Q = rcPlus(P, rcGauche(rcMoins(Pn, P)), sigma * r);
      } else {
        const t_vect2 i = rcUnitaire(rcMoins(P, Pp)), o = rcUnitaire(rcMoins(Pn, P));
        const float w = produit_vectoriel_2d(i, o);
        // Along the previous edge, to where the moved stretch meets it.
        Q = std::fabs(w) < kProduitAligne ? rcPlus(P, rcGauche(i), sigma * r) : rcPlus(P, i, -sigma * r / w);
      }
    } else if (k == b) {
      const t_vect2 i = rcUnitaire(rcMoins(P, Pp)), o = rcUnitaire(rcMoins(Pn, P));
      if (distance_2d(Pn, P) < kAreteCourteRecou) {
        Q = rcPlus(P, rcGauche(i), sigma * r);
      } else {
        const float w = produit_vectoriel_2d(o, i);
        Q = std::fabs(w) < kProduitAligne ? rcPlus(P, rcGauche(o), sigma * r) : rcPlus(P, o, -sigma * r / w);
      }
    } else {
      const t_vect2 i = rcUnitaire(rcMoins(P, Pp)), o = rcUnitaire(rcMoins(Pn, P));
      const float c = produit_scalaire_2d(i, o);
      const t_vect2 nu = rcGauche(i);
      t_vect2 beta = rcUnitaire(rcMoins(i, o));
      if (produit_scalaire_2d(nu, beta) < 0) beta = {-beta[0], -beta[1]};
      // A point where the outline doubles back has no mitre: it moves along the normal.
      Q = std::fabs(1 - c) < kProduitAligne || c + 1 < kProduitAligne ? rcPlus(P, nu, sigma * r)
                                            : rcPlus(P, beta, float(sigma * r * std::sqrt(2.0 / (c + 1.0))));
    }
    nouveaux.push_back(Q);
  }
  for (int32_t k = a; k <= b; ++k) set_XY(k, nouveaux[size_t(k - a)]);

  if (p_coinsRecou) {
    Insere(a, coinA);
    set_tipe(a + 1, 1);
    set_mode(a + 1, 4);
    Insere(b + 2, coinB);
    set_tipe(b + 1, 1);
    set_mode(b + 1, 1);
  }
}
