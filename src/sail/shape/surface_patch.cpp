// The patch grid, its triangles and the per-patch searches.

#include "sail/shape/surface_patch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// A row whose ends are closer than this (squared) is a collapsed edge.
constexpr double kRangeeEcrasee = 1e-6;
// The bottom margin follows the first row direction within this angle of the column.
constexpr double kAngleColonneBas = 1.0471976;
// Below this the head-margin tangent is replaced by the row chord.
constexpr double kTangenteNulle = 1e-8;
constexpr double kAngleLissage = pi / 6;
// A degenerate triangle's normal components all fall below this.
constexpr float kNormaleDegeneree = 0.001f;
constexpr float kDistanceInitiale = 1e10f;
constexpr double kParallele = 1e-10;


double angle(const V3& a, const V3& b) {
  const double n = norm(a) * norm(b);
  if (n == 0) return pi / 2;
  double c = dot(a, b) / n;
  c = c > 1 ? 1 : (c < -1 ? -1 : c);
  return std::acos(c);
}

int32_t flag(const t_info_recouvrement_patch& p_info) { return p_info.appliquer_recouvrement ? 1 : 0; }

// One triangle's derived data from its three vertices.
void completerTriangle(t_triangleSurface& T) {
  const V3 v0 = of(*T.vertex[0]), v1 = of(*T.vertex[1]), v2 = of(*T.vertex[2]);
  T.edges[0] = single(v1 - v0);
  T.edges[1] = single(v2 - v1);
  T.edges[2] = single(v0 - v2);
  T.edges2inversee = single(v2 - v0);
  t_vect3 n = single(unit(cross(v1 - v0, v2 - v0)));
  if (std::fabs(n[0]) < kNormaleDegeneree && std::fabs(n[1]) < kNormaleDegeneree &&
      std::fabs(n[2]) < kNormaleDegeneree)
    n = {0, 0, 1};
  T.normal = n;
  T.centreGravite = single((1.0 / 3.0) * (v0 + v1 + v2));
}

// Bottom margin: each column continued below its first row.
void margeBas(t_patch& P, int32_t nS, float w, int32_t G, int32_t nT) {
  const V3 debut = of(P.point(1, G)), fin = of(P.point(1, G + nT - 1));
  const bool ecrasee = norm2(fin - debut) < kRangeeEcrasee;
  const V3 R = unit(fin - debut);
  for (int32_t c = G; c < G + nT; ++c) {
    const V3 P1 = of(P.point(1, c));
    const V3 reference = P1 - of(P.point(nS, c));
    V3 V;
    for (int32_t k = 2; k <= nS; ++k) {
      V = P1 - of(P.point(k, c));
      if (angle(reference, V) < kAngleColonneBas || k - 1 >= nS - 3) break;
    }
    V = unit(V);
    if (ecrasee) V = unit(cross(R, cross(V, R)));
    P.point(0, c) = single(P1 + double(w) * V);
  }
}

// Top margin: each column continued above its last row, across the row tangent.
void margeHaut(t_patch& P, float w, int32_t G, int32_t nT, bool memeTangente, const t_vect3& tangente,
               bool memeDirection, const t_vect3& direction) {
  const int32_t TS = P.f_tailleMaillageForS;
  for (int32_t c = G; c < G + nT; ++c) {
    const V3 Pt = of(P.point(TS - 2, c)), Q = of(P.point(TS - 3, c));
    V3 T = memeTangente ? of(tangente) : Pt - of(P.point(TS - 2, c == G ? c + 1 : c - 1));
    if (norm(T) < kTangenteNulle) T = of(P.point(TS - 3, G + nT - 1)) - of(P.point(TS - 3, G));
    T = unit(T);
    const V3 V = unit(memeDirection ? of(direction) : Pt - Q);
    V3 W = V;
    if (!memeDirection) {
      W = unit(cross(T, cross(V, T)));
      if (dot(W, V) < 0) W = -W;
    }
    P.point(TS - 1, c) = single(Pt + double(w) * W);
  }
}

// Left (bord 0, edge column 1, inner 2) or right margin (mirrored), with the smoothing
// toward the top and the common orientation from the bottom.
void margeCote(t_patch& P, int32_t bord, int32_t arete, int32_t interieure, float w, int32_t B, int32_t H,
               int32_t nS) {
  auto pt = [&](int32_t r, int32_t c) -> t_vect3& { return P.point(r, c); };
  for (int32_t r = B; r < B + nS; ++r)
    pt(r, bord) = single(of(pt(r, arete)) + double(w) * unit(of(pt(r, arete)) - of(pt(r, interieure))));
  if (!(nS - 1 > 4)) return;
  const int32_t L = nS - 1 + B;
  if (H == 1) {
    V3 p = of(pt(L - 2, bord)) - of(pt(L - 3, bord));
    for (int32_t r = L - 1; r <= L; ++r) {
      const V3 q = of(pt(r, bord)) - of(pt(r - 1, bord));
      if (dot(q, p) < 0)
        pt(r, bord) = single(of(pt(r - 1, bord)) + p);
      else
        p = q;
    }
    p = of(pt(L - 1, bord)) - of(pt(L - 2, bord));
    const V3 q = of(pt(L, bord)) - of(pt(L - 1, bord));
    if (angle(p, q) > kAngleLissage && norm(q) > 5 * norm(p)) pt(L, bord) = single(of(pt(L - 1, bord)) + p);
  }
  if (B == 1) {
    const V3 m = of(pt(L, bord)) - of(pt(L, arete));
    const V3 k = of(pt(L - 1, arete)) - of(pt(L, arete));
    const V3 N = unit(cross(m, cross(k, m)));
    for (int32_t r = B; r < B + nS; ++r) {
      const V3 v = of(pt(r, bord)) - of(pt(r, arete));
      const V3 v2 = unit(cross(cross(N, v), N));
      pt(r, bord) = single(of(pt(r, arete)) + double(w) * v2);
    }
  }
}

// The corner point completing the parallelogram of its three grid neighbours.
void coin(t_patch& P, int32_t r, int32_t c, int32_t rDiag, int32_t cDiag) {
  const V3 D = of(P.point(rDiag, cDiag));
  P.point(r, c) = single(D + (of(P.point(r, cDiag)) - D) + (of(P.point(rDiag, c)) - D));
}

float distanceCarre(const t_vect3& A, const t_vect3& B) { return float(norm2(of(A) - of(B))); }

}  // namespace

// ---- Construction

t_patch::t_patch(int32_t p_id, int32_t p_modePonderation) : f_id(p_id), f_modePonderation(p_modePonderation) {}

t_patch::~t_patch() = default;

t_patch::t_patch(const t_patch& p_source)
    : f_id(p_source.f_id),
      f_n(p_source.f_n),
      f_ns(p_source.f_ns),
      f_nt(p_source.f_nt),
      f_infoRecouvrementGauche(p_source.f_infoRecouvrementGauche),
      f_infoRecouvrementDroite(p_source.f_infoRecouvrementDroite),
      f_infoRecouvrementBas(p_source.f_infoRecouvrementBas),
      f_infoRecouvrementHaut(p_source.f_infoRecouvrementHaut),
      f_CoinsContour(p_source.f_CoinsContour ? std::make_unique<t_polygone_3d>(*p_source.f_CoinsContour) : nullptr),
      f_CoinsContour_is_ok(p_source.f_CoinsContour_is_ok),
      f_Contour(p_source.f_Contour ? std::make_unique<t_polygone_3d>(*p_source.f_Contour) : nullptr),
      f_Contour_is_ok(p_source.f_Contour_is_ok),
      f_tailleMaillageForS(p_source.f_tailleMaillageForS),
      f_tailleMaillageForT(p_source.f_tailleMaillageForT),
      f_vertex(p_source.f_vertex),
      f_indexMiddle_s(p_source.f_indexMiddle_s),
      f_indexMiddle_t(p_source.f_indexMiddle_t),
      f_modePonderation(p_source.f_modePonderation) {
  // A copy never points into its source: its triangles are rebuilt on its own points.
  if (!p_source.f_triangles.empty()) updateTrianglesList();
}

std::unique_ptr<t_patch> t_patch::copie() const { return std::unique_ptr<t_patch>(new t_patch(*this)); }

void t_patch::AbstractSlot() { throw EAbstractError(SAbstractError); }
void t_patch::CalculerCoinsContour() { AbstractSlot(); }
void t_patch::CalculerContour() { AbstractSlot(); }
t_vect3 t_patch::Surface(double, double) { AbstractSlot(); }
t_vect3 t_patch::calculNormale(float, float) { AbstractSlot(); }

t_polygone_3d* t_patch::CoinsContour() {
  if (!f_CoinsContour_is_ok) {
    CalculerCoinsContour();
    f_CoinsContour_is_ok = true;
  }
  return f_CoinsContour.get();
}

t_polygone_3d* t_patch::Contour() {
  if (!f_Contour_is_ok) {
    CalculerContour();
    f_Contour_is_ok = true;
  }
  return f_Contour.get();
}

// ---- Grid

void t_patch::genererMaillagePatchSurface(int32_t p_nbPointsForS, int32_t p_nbPointsForT,
                                          const t_info_recouvrement_patch& p_infoRecouvrementBas,
                                          const t_info_recouvrement_patch& p_infoRecouvrementHaut,
                                          const t_info_recouvrement_patch& p_infoRecouvrementGauche,
                                          const t_info_recouvrement_patch& p_infoRecouvrementDroite,
                                          bool p_useSameTgteVectorForHeadMargin,
                                          const t_vect3& p_TgteVectorForHeadMargin,
                                          bool p_useSameDirVectorForHeadMargin,
                                          const t_vect3& p_DirVectorForHeadMargin) {
  if (p_nbPointsForS < 2 || p_nbPointsForT < 2)
    throw std::invalid_argument("A patch grid needs at least 2 points each way");
  const int32_t nS = p_nbPointsForS, nT = p_nbPointsForT;
  f_infoRecouvrementBas = p_infoRecouvrementBas;
  f_infoRecouvrementHaut = p_infoRecouvrementHaut;
  f_infoRecouvrementGauche = p_infoRecouvrementGauche;
  f_infoRecouvrementDroite = p_infoRecouvrementDroite;
  const int32_t B = flag(p_infoRecouvrementBas), H = flag(p_infoRecouvrementHaut);
  const int32_t G = flag(p_infoRecouvrementGauche), D = flag(p_infoRecouvrementDroite);
  // The old triangles point into the array about to be replaced.
  f_triangles.clear();
  f_currentTrianglePatch = nullptr;
  f_boitesRangees.clear();
  f_boitesCellules.clear();
  f_boitesAConstruire = false;
  f_tailleMaillageForS = nS + B + H;
  f_tailleMaillageForT = nT + G + D;
  const int32_t TS = f_tailleMaillageForS, TT = f_tailleMaillageForT;
  f_vertex.assign(size_t(TS) * size_t(TT), t_vect3{});

  for (int32_t i = 0; i < nS; ++i)
    for (int32_t j = 0; j < nT; ++j) point(i + B, j + G) = Surface(double(i) / (nS - 1), double(j) / (nT - 1));

  if (B == 1) margeBas(*this, nS, p_infoRecouvrementBas.valeur_recouvrement, G, nT);
  if (H == 1)
    margeHaut(*this, p_infoRecouvrementHaut.valeur_recouvrement, G, nT, p_useSameTgteVectorForHeadMargin,
              p_TgteVectorForHeadMargin, p_useSameDirVectorForHeadMargin, p_DirVectorForHeadMargin);
  if (G == 1) margeCote(*this, 0, 1, 2, p_infoRecouvrementGauche.valeur_recouvrement, B, H, nS);
  if (D == 1) margeCote(*this, TT - 1, TT - 2, TT - 3, p_infoRecouvrementDroite.valeur_recouvrement, B, H, nS);

  if (B == 1 && G == 1) coin(*this, 0, 0, 1, 1);
  if (B == 1 && D == 1) coin(*this, 0, TT - 1, 1, TT - 2);
  if (H == 1 && G == 1) coin(*this, TS - 1, 0, TS - 2, 1);
  if (H == 1 && D == 1) coin(*this, TS - 1, TT - 1, TS - 2, TT - 2);

  f_indexMiddle_s = int32_t(std::nearbyint(TS / 2.0));
  f_indexMiddle_t = int32_t(std::nearbyint(TT / 2.0));
}

bool t_patch::celluleDansMarge(int32_t j, int32_t k) const {
  const int32_t TS = f_tailleMaillageForS, TT = f_tailleMaillageForT;
  return (j == 0 && f_infoRecouvrementBas.appliquer_recouvrement) ||
         (j == TS - 2 && f_infoRecouvrementHaut.appliquer_recouvrement) ||
         (k == 0 && f_infoRecouvrementGauche.appliquer_recouvrement) ||
         (k == TT - 2 && f_infoRecouvrementDroite.appliquer_recouvrement);
}

void t_patch::updateTrianglesList() {
  const int32_t TS = f_tailleMaillageForS, TT = f_tailleMaillageForT;
  f_currentTrianglePatch = nullptr;
  f_triangles.clear();
  f_boitesRangees.clear();
  f_boitesCellules.clear();
  f_boitesAConstruire = false;
  if (TS < 2 || TT < 2) return;
  f_triangles.resize(size_t(TS - 1) * size_t(TT - 1) * 2);
  auto P = [&](int32_t r, int32_t c) { return &f_vertex[size_t(r) * size_t(TT) + size_t(c)]; };
  auto tri = [&](int32_t i) { return &f_triangles[size_t(i)]; };
  for (int32_t j = 0; j <= TS - 2; ++j) {
    for (int32_t k = 0; k <= TT - 2; ++k) {
      const int32_t i = 2 * (j * (TT - 1) + k);
      const bool marge = celluleDansMarge(j, k);
      t_triangleSurface& A = f_triangles[size_t(i)];
      A.vertex = {P(j, k), P(j + 1, k), P(j, k + 1)};
      A.neighbours = {k > 0 ? tri(i - 1) : nullptr, tri(i + 1), j > 0 ? tri(i - 2 * TT + 3) : nullptr};
      t_triangleSurface& Bt = f_triangles[size_t(i + 1)];
      Bt.vertex = {P(j + 1, k + 1), P(j, k + 1), P(j + 1, k)};
      Bt.neighbours = {k < TT - 2 ? tri(i + 2) : nullptr, tri(i), j < TS - 2 ? tri(i + 2 * TT - 2) : nullptr};
      for (int32_t n = 0; n < 2; ++n) {
        t_triangleSurface& T = f_triangles[size_t(i + n)];
        completerTriangle(T);
        T.numero = i + n;
        T.idPatch = f_id;
        T.isTriangleMarge = marge;
      }
    }
  }
  // Boxed on the first exhaustive search: many surfaces are never searched.
  f_boitesAConstruire = true;
}

namespace {

// Cells of a row under one box of the exhaustive search.
constexpr int32_t kCellulesParBoite = 4;
// Besides the slack of the line-triangle test, a box widens by this much of its largest
// coordinate (and at least this much of a metre) for the rounding of the test's double
// arithmetic, far above it.
constexpr double kArrondiBoite = 1e-4;

// The extent of the points of cells [p_c0, p_c1) of cell row p_j, not yet widened: the
// points of their triangles, each read once from the grid rather than six times from the
// triangles. A NaN coordinate is left out: a triangle holding one meets no line.
t_boiteTriangles etendueCellules(const t_patch& P, int32_t p_j, int32_t p_c0, int32_t p_c1) {
  t_boiteTriangles b;
  const int32_t colonnes = P.f_tailleMaillageForT - 1;
  b.debut = 2 * (p_j * colonnes + p_c0);
  b.fin = 2 * (p_j * colonnes + p_c1);
  for (size_t k = 0; k < 3; ++k) {
    b.lo[k] = HUGE_VAL;
    b.hi[k] = -HUGE_VAL;
  }
  if (p_c1 <= p_c0) return b;
  for (int32_t r = p_j; r <= p_j + 1; ++r)
    for (int32_t c = p_c0; c <= p_c1; ++c) {
      const t_vect3& v = P.f_vertex[size_t(r) * size_t(P.f_tailleMaillageForT) + size_t(c)];
      for (size_t k = 0; k < 3; ++k) {
        const double x = v[k];
        if (x < b.lo[k]) b.lo[k] = x;
        if (x > b.hi[k]) b.hi[k] = x;
      }
    }
  return b;
}

void reunir(t_boiteTriangles& pv_boite, const t_boiteTriangles& p_autre) {
  pv_boite.fin = p_autre.fin;
  for (size_t k = 0; k < 3; ++k) {
    pv_boite.lo[k] = std::min(pv_boite.lo[k], p_autre.lo[k]);
    pv_boite.hi[k] = std::max(pv_boite.hi[k], p_autre.hi[k]);
  }
}

// A box holding an infinite coordinate gets a NaN or infinite centre, which bounds
// nothing.
t_demiBoite demiBoite(const double p_lo[3], const double p_hi[3]) {
  t_demiBoite b;
  for (size_t k = 0; k < 3; ++k) {
    b.centre[k] = (p_lo[k] + p_hi[k]) / 2;
    b.demi[k] = (p_hi[k] - p_lo[k]) / 2;
  }
  b.rayon = norm(V3{b.demi[0], b.demi[1], b.demi[2]});
  return b;
}

// Also sets the centre and half sizes of the widened box.
void elargir(t_boiteTriangles& b) {
  for (size_t k = 0; k < 3; ++k) {
    const double marge = kDebordIntersectionDroiteTriangle * (b.hi[k] - b.lo[k]) +
                         kArrondiBoite * (1 + std::max(std::fabs(b.lo[k]), std::fabs(b.hi[k])));
    b.lo[k] -= marge;
    b.hi[k] += marge;
  }
  b.demiBoite = demiBoite(b.lo, b.hi);
}

// The nearest searches compare squared distances from a line (p_A, p_u) of two kinds:
// between the line and a segment's line where their common perpendicular falls within
// the segment, and from a point to the line, scaled by |u|². A box whose centre lies far
// enough from the line, across it, bounds both from below for every segment and point
// inside it. The slack covers the searches' rounding: their double arithmetic on single
// inputs errs by far less than a millionth of the distances and sizes involved, even for
// nearly parallel segments (the perpendicular test rejects |d × u|² below 1e-10).
constexpr double kMargeBoite = 1e-6;
// For the rounding of the bound itself and of the searched values to single.
constexpr double kReductionBorne = 1 - 1e-5;
// Lines of other lengths are searched without bounds.
constexpr double kNormeDirectionMin = 1e-3, kNormeDirectionMax = 1e3;

struct t_droiteBornee {
  V3 A, u;
  double normeU = 0;
  double echelle = 0;  // min(1, |u|²)
  // |e_k − (e_k·û)û| for the axes e_k: how much of a box's half size k lies across the line.
  double travers[3] = {1, 1, 1};
  bool utilisable = false;
};

t_droiteBornee droiteBornee(const t_vect3& p_A, const t_vect3& p_u) {
  t_droiteBornee L;
  L.A = of(p_A);
  L.u = of(p_u);
  L.normeU = norm(L.u);
  L.echelle = std::min(1.0, L.normeU * L.normeU);
  L.utilisable = std::isfinite(L.A.x) && std::isfinite(L.A.y) && std::isfinite(L.A.z) &&
                 L.normeU >= kNormeDirectionMin && L.normeU <= kNormeDirectionMax;
  if (L.utilisable) {
    const double composantes[3] = {L.u.x / L.normeU, L.u.y / L.normeU, L.u.z / L.normeU};
    for (size_t k = 0; k < 3; ++k)
      L.travers[k] = std::min(1.0, std::sqrt(std::max(0.0, 1 - composantes[k] * composantes[k])) * (1 + 1e-9));
  }
  return L;
}

// A lower bound of every such squared distance for the segments and points of the box;
// 0 when none is known (the box reaches the line, or holds NaN or infinity). Across the
// line, a point of the box lies from the centre no further than the half diagonal, nor
// than the sum of the half sizes' parts across the line.
double borneBasseCarre(const t_droiteBornee& L, const t_demiBoite& b) {
  if (!L.utilisable) return 0;
  const V3 w{b.centre[0] - L.A.x, b.centre[1] - L.A.y, b.centre[2] - L.A.z};
  const double distance = norm(cross(w, L.u)) / L.normeU;
  const double travers = b.demi[0] * L.travers[0] + b.demi[1] * L.travers[1] + b.demi[2] * L.travers[2];
  const double marge =
      std::min(b.rayon, travers) + kMargeBoite * (1 + norm(w) + b.rayon) * (1 + b.rayon);
  if (!(distance > marge) || !std::isfinite(distance)) return 0;
  const double e = distance - marge;
  return e * e * L.echelle * kReductionBorne;
}

// distance_carre_droites_3d(P, d, A, u) and, only when asked, PerpendiculaireCommuneDansSegment
// (P, d, A, u), sharing their first products: the same operations in the same order.
struct t_distanceDroites {
  V3 n, ab;
  double n2 = 0;
  float carre = 0;
};

t_distanceDroites distanceDroites(const t_vect3& P, const t_vect3& d, const t_vect3& A, const t_vect3& u) {
  t_distanceDroites r;
  r.n = cross(of(d), of(u));
  r.ab = of(A) - of(P);
  r.n2 = norm2(r.n);
  if (r.n2 != 0) {
    const double k = dot(r.n, r.ab);
    r.carre = float(k * k / r.n2);
  } else {
    r.carre = float(norm2(cross(r.ab, of(d))) / norm2(of(d)));
  }
  return r;
}

bool perpendiculaireDans(const t_distanceDroites& r, const t_vect3& d, const t_vect3& u) {
  if (r.n2 <= kParallele) return false;
  const V3 m = cross(of(u), r.n);
  const double den = dot(m, of(d));
  if (den == 0) return false;
  const double num = dot(m, r.ab);
  return num >= 0 && num <= den;
}

// The line (p_A, p_u) surely misses the box. Comparisons with NaN (an infinite
// coordinate in the box, a NaN in the line) never conclude that it does.
bool ligneHorsBoite(const t_vect3& p_A, const t_vect3& p_u, const t_boiteTriangles& b) {
  double tmin = -HUGE_VAL, tmax = HUGE_VAL;
  for (size_t k = 0; k < 3; ++k) {
    const double a = p_A[k], u = p_u[k];
    if (u == 0) {
      if (a < b.lo[k] || a > b.hi[k]) return true;
      continue;
    }
    double t1 = (b.lo[k] - a) / u, t2 = (b.hi[k] - a) / u;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) tmin = t1;
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return true;
  }
  return false;
}

}  // namespace

void t_patch::construireBoites() {
  f_boitesAConstruire = false;
  f_boitesRangees.clear();
  f_boitesCellules.clear();
  f_boitesParRangee = 0;
  const int32_t rangees = f_tailleMaillageForS - 1, colonnes = f_tailleMaillageForT - 1;
  if (rangees < 1 || colonnes < 1 || f_triangles.size() != size_t(rangees) * size_t(colonnes) * 2) return;
  f_boitesParRangee = (colonnes + kCellulesParBoite - 1) / kCellulesParBoite;
  f_boitesRangees.reserve(size_t(rangees));
  f_boitesCellules.reserve(size_t(rangees) * size_t(f_boitesParRangee));
  for (int32_t j = 0; j < rangees; ++j) {
    t_boiteTriangles rangee = etendueCellules(*this, j, 0, 0);
    for (int32_t c = 0; c < colonnes; c += kCellulesParBoite) {
      t_boiteTriangles b = etendueCellules(*this, j, c, std::min(colonnes, c + kCellulesParBoite));
      reunir(rangee, b);
      elargir(b);
      f_boitesCellules.push_back(b);
    }
    elargir(rangee);
    f_boitesRangees.push_back(rangee);
  }
}

bool t_patch::boitesPretes() {
  if (f_boitesAConstruire) construireBoites();
  return !f_boitesRangees.empty() && f_boitesRangees.back().fin == int32_t(f_triangles.size());
}

// ---- Searches

t_vect3 t_patch::intersectWithLine2_all(const t_vect3& p_A, const t_vect3& p_uNorme, bool& pv_error,
                                        int32_t& pv_nbIteration, ptr_triangleSurface& pv_triangleIntersection,
                                        bool p_ExcludeSurfaceMargin) {
  t_vect3 touche = kNonTrouve;
  // The first triangle in the list that the line meets; the boxes only skip triangles
  // it cannot meet, and count them as tested.
  auto chercher = [&](int32_t p_debut, int32_t p_fin) -> ptr_triangleSurface {
    for (int32_t i = p_debut; i < p_fin; ++i) {
      t_triangleSurface& T = f_triangles[size_t(i)];
      ++pv_nbIteration;
      if (p_ExcludeSurfaceMargin && T.isTriangleMarge) continue;
      t_vect3 X;
      if (IntersectionDroiteTriangle(p_A, p_uNorme, *T.vertex[0], *T.vertex[1], *T.vertex[2], X)) {
        pv_triangleIntersection = &T;
        pv_error = false;
        touche = X;
        return &T;
      }
    }
    return nullptr;
  };
  if (!boitesPretes()) {
    if (chercher(0, int32_t(f_triangles.size()))) return touche;
  } else {
    for (size_t j = 0; j < f_boitesRangees.size(); ++j) {
      const t_boiteTriangles& rangee = f_boitesRangees[j];
      if (ligneHorsBoite(p_A, p_uNorme, rangee)) {
        pv_nbIteration += rangee.fin - rangee.debut;
        continue;
      }
      for (size_t c = j * size_t(f_boitesParRangee); c < (j + 1) * size_t(f_boitesParRangee); ++c) {
        const t_boiteTriangles& b = f_boitesCellules[c];
        if (ligneHorsBoite(p_A, p_uNorme, b)) {
          pv_nbIteration += b.fin - b.debut;
          continue;
        }
        if (chercher(b.debut, b.fin)) return touche;
      }
    }
  }
  pv_triangleIntersection = nullptr;
  pv_error = true;
  return kNonTrouve;
}

bool PerpendiculaireCommuneDansSegment(const t_vect3& P, const t_vect3& d, const t_vect3& A, const t_vect3& u) {
  t_distanceDroites r;
  r.n = cross(of(d), of(u));
  r.ab = of(A) - of(P);
  r.n2 = norm2(r.n);
  return perpendiculaireDans(r, d, u);
}

void t_patch::findNearestTriangle(const t_vect3& p_A, const t_vect3& p_uNorme, float& pv_distMinFound,
                                  ptr_triangleSurface& pv_triangleIntersection,
                                  float p_seuilDistanceCarrePointToBary) {
  float b = pv_distMinFound * pv_distMinFound;
  // Each value enters on its own (strictly below the best so far): triangles whose box
  // bounds every value at or above the best cannot change the answer.
  auto parcourir = [&](int32_t p_debut, int32_t p_fin) {
    for (int32_t i = p_debut; i < p_fin; ++i) {
      t_triangleSurface& T = f_triangles[size_t(i)];
      if (p_seuilDistanceCarrePointToBary > 0 &&
          !(distanceCarre(T.centreGravite, p_A) < p_seuilDistanceCarrePointToBary))
        continue;
      for (size_t m = 0; m < 3; ++m) {
        const t_distanceDroites r = distanceDroites(*T.vertex[m], T.edges[m], p_A, p_uNorme);
        if (r.carre < b && perpendiculaireDans(r, T.edges[m], p_uNorme)) {
          pv_triangleIntersection = &T;
          b = r.carre;
        }
      }
      for (size_t m = 0; m < 3; ++m) {
        const float d = distance_carre_point_droite_3d(*T.vertex[m], p_A, p_uNorme);
        if (d < b) {
          pv_triangleIntersection = &T;
          b = d;
        }
      }
    }
  };
  const t_droiteBornee L = droiteBornee(p_A, p_uNorme);
  if (!L.utilisable || !boitesPretes()) {
    parcourir(0, int32_t(f_triangles.size()));
  } else {
    for (size_t j = 0; j < f_boitesRangees.size(); ++j) {
      const t_boiteTriangles& rangee = f_boitesRangees[j];
      if (borneBasseCarre(L, rangee.demiBoite) >= double(b)) continue;
      for (size_t c = j * size_t(f_boitesParRangee); c < (j + 1) * size_t(f_boitesParRangee); ++c) {
        const t_boiteTriangles& boite = f_boitesCellules[c];
        if (borneBasseCarre(L, boite.demiBoite) >= double(b)) continue;
        parcourir(boite.debut, boite.fin);
      }
    }
  }
  pv_distMinFound = std::sqrt(b);
}

namespace {

// Segments of the outline under one box.
constexpr int32_t kSegmentsParBoite = 8;

t_boiteSegments boiteDesPoints(const std::vector<t_vect3>& p_points, int32_t p_debut, int32_t p_fin) {
  // The extent leaves NaN coordinates out: a segment or point holding one gives NaN
  // values, which never win.
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int32_t i = p_debut; i <= p_fin; ++i)
    for (size_t k = 0; k < 3; ++k) {
      const double x = p_points[size_t(i)][k];
      if (x < lo[k]) lo[k] = x;
      if (x > hi[k]) hi[k] = x;
    }
  t_boiteSegments b;
  b.demiBoite = demiBoite(lo, hi);
  b.debut = p_debut;
  b.fin = p_fin;
  return b;
}

}  // namespace

void t_patch::verifierBoitesContour(const std::vector<t_vect3>& p_points) {
  if (p_points.size() == f_contourDesBoites.size() &&
      (p_points.empty() ||
       std::memcmp(p_points.data(), f_contourDesBoites.data(), p_points.size() * sizeof(t_vect3)) == 0))
    return;
  f_contourDesBoites = p_points;
  f_boitesContour.clear();
  const int32_t n = int32_t(p_points.size());
  if (n < 2) return;
  for (int32_t k = 0; k + 1 < n; k += kSegmentsParBoite)
    f_boitesContour.push_back(boiteDesPoints(p_points, k, std::min(n - 1, k + kSegmentsParBoite)));
  f_boiteContour = boiteDesPoints(p_points, 0, n - 1);
  f_bornesContour.resize(f_boitesContour.size());
}

float t_patch::findDistanceDroiteContourPatch(const t_vect3& p_A, const t_vect3& p_uNorme, float p_plafond) {
  float a = kDistanceInitiale;
  const t_polygone_3d* contour = Contour();
  if (contour) {
    const auto& pts = contour->Items();
    const t_droiteBornee L = droiteBornee(p_A, p_uNorme);
    // A segment changes the distance only by a value below it, and the values of a box
    // are all above its bound; its end points enter only when the line of the segment
    // comes nearer than the distance, so skipping segments that change nothing keeps
    // the rest as they were.
    auto parcourir = [&](size_t p_debut, size_t p_fin) {
      for (size_t k = p_debut; k < p_fin; ++k) {
        const t_vect3 d = single(of(pts[k + 1]) - of(pts[k]));
        const t_distanceDroites r = distanceDroites(pts[k], d, p_A, p_uNorme);
        if (a > r.carre) {
          if (perpendiculaireDans(r, d, p_uNorme))
            a = r.carre;
          else
            a = std::min(a, distance_carre_point_droite_3d(pts[k + 1], p_A, p_uNorme));
        }
      }
    };
    if (!L.utilisable || pts.size() < 2) {
      parcourir(0, pts.size() < 2 ? 0 : pts.size() - 1);
    } else {
      verifierBoitesContour(pts);
      // Every value is above the bounds and the start: the answer cannot fall below the
      // ceiling.
      const double plafond = double(p_plafond) * double(p_plafond);
      const bool sousPlafond = double(a) >= plafond;
      if (sousPlafond && borneBasseCarre(L, f_boiteContour.demiBoite) >= plafond) return p_plafond;
      double borneMin = HUGE_VAL;
      for (size_t i = 0; i < f_boitesContour.size(); ++i) {
        f_bornesContour[i] = borneBasseCarre(L, f_boitesContour[i].demiBoite);
        borneMin = std::min(borneMin, f_bornesContour[i]);
      }
      if (sousPlafond && borneMin >= plafond) return p_plafond;
      for (size_t i = 0; i < f_boitesContour.size(); ++i) {
        if (f_bornesContour[i] >= double(a)) continue;
        parcourir(size_t(f_boitesContour[i].debut), size_t(f_boitesContour[i].fin));
      }
    }
  }
  return std::sqrt(a);
}

namespace {

ptr_triangleSurface triangleDuMilieu(std::vector<t_triangleSurface>& p_triangles) {
  if (p_triangles.empty()) return nullptr;
  return &p_triangles[size_t(partie_entiere_tolerante(double(p_triangles.size()) / 2))];
}

}  // namespace

bool t_patch::ImAmTheNearestOfLine(const t_vect3& p_A, const t_vect3& p_uNorme, float& p_distCarre,
                                   ptr_triangleSurface& pv_triangleOut) {
  pv_triangleOut = triangleDuMilieu(f_triangles);
  if (!pv_triangleOut) return false;
  const float d = distance_carre_point_droite_3d(*pv_triangleOut->vertex[0], p_A, p_uNorme);
  if (!(d < p_distCarre)) return false;
  p_distCarre = d;
  return true;
}

bool t_patch::ImAmTheNearestOfLineAndPoint(const t_vect3& p_A, const t_vect3& p_uNorme, float& p_distCarreLine,
                                           float p_seuilDistPointCarre, ptr_triangleSurface& pv_triangleOut) {
  pv_triangleOut = triangleDuMilieu(f_triangles);
  if (!pv_triangleOut) return false;
  if (!(distanceCarre(*pv_triangleOut->vertex[0], p_A) < p_seuilDistPointCarre)) return false;
  const float d = distance_carre_point_droite_3d(*pv_triangleOut->vertex[0], p_A, p_uNorme);
  if (!(d < p_distCarreLine)) return false;
  p_distCarreLine = d;
  return true;
}

float t_patch::DistanceCarreCentreCoins(const t_vect3& p_point) {
  const t_polygone_3d* coins = CoinsContour();
  if (!coins || coins->Count() < 7) return distanceCarre(p_point, origine_3d);
  const auto& c = coins->Items();
  t_vect3 centre;
  for (size_t k = 0; k < 3; ++k) centre[k] = (c[0][k] + c[2][k] + c[4][k] + c[6][k]) / 4;
  return distanceCarre(p_point, centre);
}

// ---- Areas

float AireTriangleSurface(const t_triangleSurface& T) {
  const V3 v0 = of(*T.vertex[0]), base = of(*T.vertex[1]) - v0;
  const double l = norm(base);
  if (l == 0) return 0;
  const double h = norm(cross(of(*T.vertex[2]) - v0, base)) / l;
  return float(l * h / 2);
}

namespace {

// The vector of p_vecteurs at the index of the polygon point nearest the centre, or
// false when there is none.
bool vecteurAuPlusProche(const t_triangleSurface& T, const t_polygone_3d& p_poly, const t_polygone_3d* p_vecteurs,
                         V3& pv_ecart, V3& pv_vecteur) {
  const int32_t i = p_poly.trouveIndicePointPlusProche(T.centreGravite, 0);
  if (i < 0 || !p_vecteurs || i >= p_vecteurs->Count()) return false;
  pv_ecart = of(T.centreGravite) - of(p_poly.Items()[size_t(i)]);
  pv_vecteur = of(p_vecteurs->Items()[size_t(i)]);
  return true;
}

}  // namespace

bool TriangleAuDessusDeBordure(const t_triangleSurface& T, const t_polygone_3d* p_poly,
                               const t_polygone_3d* p_vecteurs) {
  if (!p_poly) return true;
  V3 e, v;
  if (!vecteurAuPlusProche(T, *p_poly, p_vecteurs, e, v)) return true;
  return dot(e, v) <= 0;
}

bool TriangleAuDessousDeCorne(const t_triangleSurface& T, const t_polygone_3d* p_poly,
                              const t_polygone_3d* p_vecteurs) {
  if (!p_poly) return true;
  V3 e, v;
  if (!vecteurAuPlusProche(T, *p_poly, p_vecteurs, e, v)) return true;
  return !(dot(e, v) < 0);  // a NaN passes
}

namespace {

// Visits the triangles outside the margin cells.
template <class F>
void pourTrianglesHorsMarge(const t_patch& P, F&& f) {
  const int32_t TS = P.f_tailleMaillageForS, TT = P.f_tailleMaillageForT;
  const int32_t B = flag(P.f_infoRecouvrementBas), H = flag(P.f_infoRecouvrementHaut);
  const int32_t G = flag(P.f_infoRecouvrementGauche), D = flag(P.f_infoRecouvrementDroite);
  const int32_t parRangee = 2 * (TT - 1);
  for (int32_t j = B; j <= TS - 2 - H; ++j)
    for (int32_t c = 2 * G; c <= parRangee - 2 * D - 1; ++c) f(P.f_triangles[size_t(j * parRangee + c)]);
}

}  // namespace

float t_patch::superficie(bool p_avecRecouvrement) const {
  double somme = 0;
  if (p_avecRecouvrement) {
    for (const t_triangleSurface& T : f_triangles) somme += AireTriangleSurface(T);
  } else if (!f_triangles.empty()) {
    pourTrianglesHorsMarge(*this, [&](const t_triangleSurface& T) { somme += AireTriangleSurface(T); });
  }
  return float(somme);
}

float t_patch::superficieAuDessusEtAuDessousDe(const t_polygone_3d* p_polyBordure, const t_polygone_3d*,
                                               const t_polygone_3d*, const t_polygone_3d* p_bordureTangentes2,
                                               const t_polygone_3d* p_polyCorne, const t_polygone_3d*,
                                               const t_polygone_3d*, const t_polygone_3d* p_corneTangentes2) const {
  double somme = 0;
  if (f_triangles.empty()) return 0;
  pourTrianglesHorsMarge(*this, [&](const t_triangleSurface& T) {
    if (TriangleAuDessusDeBordure(T, p_polyBordure, p_bordureTangentes2) &&
        TriangleAuDessousDeCorne(T, p_polyCorne, p_corneTangentes2))
      somme += AireTriangleSurface(T);
  });
  return float(somme);
}

// ---- Display and projection

void t_patch::drawSurface2(t_3dFilaire& p_element3D, bool p_afficherRecouvrement) const {
  const int32_t TS = f_tailleMaillageForS, TT = f_tailleMaillageForT;
  int32_t r0 = 0, r1 = TS - 1, c0 = 0, c1 = TT - 1;
  if (!p_afficherRecouvrement) {
    r0 += flag(f_infoRecouvrementBas);
    r1 -= flag(f_infoRecouvrementHaut);
    c0 += flag(f_infoRecouvrementGauche);
    c1 -= flag(f_infoRecouvrementDroite);
  }
  if (r1 < r0 || c1 < c0) return;
  std::vector<int32_t> noeuds;
  for (int32_t r = r0; r <= r1; ++r) {
    std::vector<int32_t> rangee;
    for (int32_t c = c0; c <= c1; ++c)
      rangee.push_back(p_element3D.Allouer_Noeud(f_vertex[size_t(r) * size_t(TT) + size_t(c)]));
    p_element3D.Allouer_maille(rangee);
    noeuds.insert(noeuds.end(), rangee.begin(), rangee.end());
  }
  const int32_t largeur = c1 - c0 + 1;
  for (int32_t c = 0; c < largeur; ++c) {
    std::vector<int32_t> colonne;
    for (int32_t r = 0; r <= r1 - r0; ++r) colonne.push_back(noeuds[size_t(r * largeur + c)]);
    p_element3D.Allouer_maille(colonne);
  }
}

void t_patch::drawSurface3(t_3dFilaire& p_element3D, bool p_afficherRecouvrement, const t_polygone_3d* p_polyBordure,
                           const t_polygone_3d*, const t_polygone_3d*, const t_polygone_3d* p_bordureTangentes2,
                           const t_polygone_3d* p_polyCorne, const t_polygone_3d*, const t_polygone_3d*,
                           const t_polygone_3d* p_corneTangentes2) const {
  auto dessiner = [&](const t_triangleSurface& T) {
    if (p_polyBordure && !TriangleAuDessusDeBordure(T, p_polyBordure, p_bordureTangentes2)) return;
    if (p_polyCorne && !TriangleAuDessousDeCorne(T, p_polyCorne, p_corneTangentes2)) return;
    const int32_t n0 = p_element3D.Allouer_Noeud(*T.vertex[0]);
    const int32_t n1 = p_element3D.Allouer_Noeud(*T.vertex[1]);
    const int32_t n2 = p_element3D.Allouer_Noeud(*T.vertex[2]);
    p_element3D.Allouer_maille({n2, n1, n0, n2});
  };
  if (p_afficherRecouvrement) {
    for (const t_triangleSurface& T : f_triangles) dessiner(T);
  } else if (!f_triangles.empty()) {
    pourTrianglesHorsMarge(*this, dessiner);
  }
}

void t_patch::projeterMesh(t_elt3d_complexe& p_maillagePourProjection) {
  // The boxes no longer hold the moved triangles: the search tests them all until the
  // next updateTrianglesList.
  f_boitesRangees.clear();
  f_boitesCellules.clear();
  f_boitesAConstruire = false;
  const t_vect3 axeZ{0, 0, 1};
  for (t_vect3& P : f_vertex) {
    t_vect3 X;
    t_3dFilaire* touche = nullptr;
    if (p_maillagePourProjection.intersection3dCplx(P, axeZ, X, touche, /*p_findInterSectionPlusProcheA=*/true,
                                                    /*p_takePositionAndRotationIntoAccount=*/false, mat44_identite))
      P = X;
  }
}
