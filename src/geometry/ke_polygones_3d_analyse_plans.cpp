// The 3D polygon: mean plane, mean normal and local projection frame of a contour, used
// to lay a 3D contour into a plane.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"

using namespace dbl;

namespace {

// Cross-product terms shorter than this (squared) carry no direction.
constexpr double kTermeNulCarre = 1e-15;
// A triangle side shorter than a tenth of another, or a triangle flatter than a tenth of
// a side, gives an unreliable normal.
constexpr double kRapportCotesMin = 0.1;
// The largest triangles are trimmed only from this many candidates on.
constexpr int32_t kCandidatsAvantTri = 15;
// The excess over the running mean at 60 % of the sorted weights, times 3, marks the
// outliers.
constexpr double kRangSeuil = 0.6;
constexpr double kFacteurSeuil = 3;
constexpr float kMargePoids = 1e-8f;
// A copy of more than this many points may fall back on the plane cut.
constexpr int32_t kPointsCoupe = 8;
// The triangles need 4 points (the last one, the closing point, is not used).
constexpr int32_t kPointsTriangles = 4;

t_vect3 unitaireAnalysePlans(t_vect3 v) {
  normer_3d(v);
  return v;
}

t_vect3 axeDefaut(int32_t p_choix) {
  switch (p_choix) {
    case 1: return {0, 1, 0};
    case 2: return {0, 0, 1};
    case 3: return {-1, 0, 0};
    case 4: return {0, -1, 0};
    case 5: return {0, 0, -1};
    default: return {1, 0, 0};
  }
}

// The normal candidates of a contour, one weight each.
struct t_candidats {
  std::vector<V3> normales;
  std::vector<float> poids;

  bool vide() const { return normales.empty(); }
  int32_t nombre() const { return int32_t(normales.size()); }
};

// Every triangle of points i < j < k of the copy but its last point.
void enumererTriangles(const std::vector<t_vect3>& P, bool p_nouvelleMethode, bool p_filtre, t_candidats& pv_c) {
  const int32_t n = int32_t(P.size());
  for (int32_t i = 0; i <= n - 4; ++i)
    for (int32_t j = i + 1; j <= n - 3; ++j)
      for (int32_t k = j + 1; k <= n - 2; ++k) {
        const V3 A = of(P[size_t(i)]), B = of(P[size_t(j)]), C = of(P[size_t(k)]);
        const V3 normale = of(unitaireAnalysePlans(single(cross(B - A, C - A))));
        if (!p_nouvelleMethode) {
          pv_c.normales.push_back(normale);
          pv_c.poids.push_back(1);
          continue;
        }
        const double dAB = norm(B - A), dAC = norm(C - A), dBC = norm(C - B);
        if (p_filtre) {
          const double plusCourt = std::min({dAB, dAC, dBC}), plusLong = std::max({dAB, dAC, dBC});
          if (plusCourt < kRapportCotesMin * plusLong) continue;
          const auto plat = [](double s, double p, double q) { return p + q - s < kRapportCotesMin * s; };
          if (plat(dAB, dAC, dBC) || plat(dAC, dAB, dBC) || plat(dBC, dAB, dAC)) continue;
        }
        const float aire = aire_heron(float(dAB), float(dAC), float(dBC));
        pv_c.normales.push_back(double(aire) * normale);
        pv_c.poids.push_back(aire);
      }
}

// Drops the few triangles much larger than the rest: a weight whose excess over the mean
// of the smaller ones passes 3 times the excess at 60 % of the sorted weights.
void retirerPlusGrands(t_candidats& pv_c) {
  const int32_t n = pv_c.nombre();
  if (n <= kCandidatsAvantTri) return;
  t_liste_reels tries;
  tries.AssignValues(pv_c.poids);

  tries.trier(true);
  t_liste_reels exces;
  double cumul = 0;
  for (int32_t r = 0; r < n; ++r) {
    const double w = tries.GET_valeur(r);
    cumul += w;
    exces.Ajouter(float(w - cumul / (r + 1)));
  }
  const int32_t rang = int32_t(std::nearbyint(kRangSeuil * n));
  const float seuil = float(kFacteurSeuil * exces.GET_valeur(std::min(rang, n - 1)));
  const int32_t eIdx = exces.TrouveIndexValeurSuperieurPourListeTriee(seuil);
  if (eIdx <= 0) return;
  const float limite = tries.GET_valeur(eIdx) - kMargePoids;
  t_candidats gardes;
  for (int32_t i = 0; i < n; ++i) {
    if (pv_c.poids[size_t(i)] >= limite) continue;
    gardes.normales.push_back(pv_c.normales[size_t(i)]);
    gardes.poids.push_back(pv_c.poids[size_t(i)]);
  }
  pv_c = std::move(gardes);
}

}  // namespace

void t_polygone_3d::GetPlanMoyen(t_vect3& p_bary, t_vect3& p_refU, t_vect3& p_refV, t_vect3& p_refNorm,
                                 bool p_polyFerme, int32_t p_modeCalculRefU, int32_t p_refUDefautPourMode1) const {
  const t_vect3 B = p_polyFerme ? BaryPointsSaufDernier() : BaryPoints();
  const V3 b = of(B);
  V3 somme;
  for (size_t i = 0; i + 1 < f_items.size(); ++i) {
    const V3 terme = cross(of(f_items[i]) - b, of(f_items[i + 1]) - b);
    if (norm2(terme) > kTermeNulCarre) somme = somme + terme;
  }
  V3 N = unit(somme);
  if (norm2(N) == 0) N = {0, 0, 1};

  const int32_t iF = trouveIndicePointPlusLoin(B);
  const V3 F = iF >= 0 ? of(f_items[size_t(iF)]) : b;
  V3 u;
  if (p_modeCalculRefU == 1) {
    const int32_t iG = trouveIndicePointPlusLoin(single(F));
    const V3 G = iG >= 0 ? of(f_items[size_t(iG)]) : F;
    u = F - G;
    if (dot(u, of(axeDefaut(p_refUDefautPourMode1))) < 0) u = -u;
  } else {
    u = F - b;
  }
  u = unit(u);
  V3 V = unit(cross(N, u));
  // Without a direction in the plane (every point on the barycentre, or u along N) the
  // frame starts from whichever of x and y lies more across the normal.
  if (norm2(V) == 0) {
    const V3 axe = std::fabs(N.x) < std::fabs(N.y) ? V3{1, 0, 0} : V3{0, 1, 0};
    V = unit(cross(N, axe));
  }
  u = unit(cross(V, N));
  p_bary = B;
  p_refU = single(u);
  p_refV = single(V);
  p_refNorm = single(N);
}

t_vect3 t_polygone_3d::GetNormaleMoyenne(bool p_NewMethod, const t_vect3& p_vectRefDir) const {
  t_polygone_3d copie(*this);
  copie.ReEchantilloner(true);
  const auto& P = copie.f_items;
  const int32_t n = copie.Count();

  t_candidats candidats;
  enumererTriangles(P, p_NewMethod, true, candidats);
  if (p_NewMethod) retirerPlusGrands(candidats);
  if (candidats.vide() && n > kPointsCoupe) {
    const int32_t iF = copie.trouveIndicePointPlusLoin(copie.BaryPoints());
    const int32_t iG = iF >= 0 ? copie.trouveIndicePointPlusLoin(P[size_t(iF)]) : -1;
    if (iG >= 0) {
      const V3 F = of(P[size_t(iF)]), G = of(P[size_t(iG)]);
      const V3 d = unit(G - F);
      t_res_idpoly3d coupe;
      copie.IntersectionPlanPointNormale(single(0.5 * (F + G)), single(d), coupe, 2);
      if (coupe.nombre == 2) {
        candidats.normales.push_back(unit(cross(d, unit(of(coupe.point[1]) - of(coupe.point[0])))));
        candidats.poids.push_back(1);
      }
    }
  }
  if (candidats.vide() && n >= kPointsTriangles) {
    enumererTriangles(P, p_NewMethod, false, candidats);
    if (p_NewMethod) retirerPlusGrands(candidats);
  }
  if (candidats.vide()) return unitaireAnalysePlans(p_vectRefDir);

  const size_t iRef = size_t(std::max_element(candidats.poids.begin(), candidats.poids.end()) - candidats.poids.begin());
  const V3 reference = candidats.normales[iRef];
  V3 somme;
  for (const V3& c : candidats.normales) somme = somme + (dot(c, reference) < 0 ? -c : c);
  const double totalPoids = std::accumulate(candidats.poids.begin(), candidats.poids.end(), 0.0);
  somme = (1.0 / (totalPoids > 0 ? totalPoids : double(candidats.nombre()))) * somme;
  V3 N = unit(somme);
  if (dot(N, of(p_vectRefDir)) < 0) N = -N;
  return single(N);
}

void t_polygone_3d::FindRepereProjectionLocale(t_vect3& p_refu, t_vect3& p_refv, t_vect3& p_refNorm) const {
  if (Count() < 5) return;
  const int32_t iA = trouveIndicePointPlusLoin(BaryPoints());
  if (iA < 0) return;
  const int32_t iC = trouveIndicePointPlusLoin(f_items[size_t(iA)]);
  if (iC < 0) return;
  const V3 A = of(f_items[size_t(iA)]), C = of(f_items[size_t(iC)]);
  const V3 a = unit(C - A);
  t_res_idpoly3d coupe;
  IntersectionPlanPointNormale(single(0.5 * (A + C)), single(a), coupe, 2);
  if (!coupe.inter_Ok) return;
  V3 b = unit(of(coupe.point[1]) - of(coupe.point[0]));
  const V3 n = unit(cross(a, b));
  b = cross(n, a);
  const V3 refu = of(p_refu), refv = of(p_refv);
  V3 u, v;
  if (std::fabs(dot(b, refu)) < std::fabs(dot(a, refu))) {
    u = dot(a, refu) > 0 ? a : -a;
    v = dot(b, refv) > 0 ? b : -b;
  } else {
    u = dot(b, refu) > 0 ? b : -b;
    v = dot(a, refv) > 0 ? a : -a;
  }
  p_refu = single(u);
  p_refv = single(v);
  produit_vectoriel_3d(p_refu, p_refv, p_refNorm);
}
