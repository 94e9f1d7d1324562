// The offset of a portion of a Bézier chain, at a constant or progressive distance.

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/vx_droite2d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"

namespace {

// Handles this close to parallel make a smooth joint: offset along one side's normal.
constexpr float kProduitVectorielMin = 1e-5f;
// The crossings are cut just short of themselves, on the side kept.
constexpr float kDecalageCoupe = 0.001f;

t_vect2 MoinsBezierDecalage(const t_vect2& A, const t_vect2& B) { return {A[0] - B[0], A[1] - B[1]}; }

t_vect2 PlusBezierDecalage(const t_vect2& A, const t_vect2& V, double k) {
  return {float(A[0] + k * V[0]), float(A[1] + k * V[1])};
}

// The unit normal of V, on its left or its right.
t_vect2 Normale(const t_vect2& V, bool gauche) {
  t_vect2 n;
  perpendiculaire_2d(V, gauche, n);
  normer_2d(n);
  return n;
}

// The portion's start and end ids, and the side, from the two ids and the type.
void BornesPortion(int32_t a, int32_t b, int32_t type, int32_t& s, int32_t& e, int32_t& sigma) {
  if ((a == 0 && b == 0) || (a == 1 && b == 1)) {
    s = 0;
    e = 1;
  } else if ((b < a && b != 1) || a == 1) {
    s = b;
    e = a;
  } else {
    s = a;
    e = b;
  }
  if (s == 1) s = 0;
  if (e == 0) e = 1;
  if (type < 1 || type > 4) type = 1;
  sigma = type <= 2 ? 1 : -1;
  if (type == 2 || type == 4) std::swap(s, e);
  if (s == 1 && e == 0) std::swap(s, e);
  if (s == 1) s = 0;
  if (e == 0) e = 1;
}

// Cuts R just short of the crossing X and drops the part beyond it: the end part when X
// is nearer R's original end, else the start part. A split before R's start is taken
// at its start.
void CouperAuCroisement(t_bezier& R, const t_vect2& X, const t_vect2& debutOrigine, const t_vect2& finOrigine) {
  const float tau = R.temps_correspondant(X);
  if (distance_carre_2d(finOrigine, X) <= distance_carre_2d(debutOrigine, X)) {
    const int32_t k = R.diviser(std::max(0.0f, tau - kDecalageCoupe)) / 10;
    const int32_t n = R.Count();
    for (int32_t i = 0; i < n - k; ++i) R.supprimer_point(1);
  } else {
    const int32_t k = R.diviser(std::min(1.0f, tau + kDecalageCoupe)) / 10;
    for (int32_t i = 0; i < k; ++i) R.supprimer_point(0);
  }
}

}  // namespace

std::unique_ptr<t_bezier> DecalerPortionBezier(t_bezier& p_source, int32_t p_id1, int32_t p_id2, float p_D1,
                                               int32_t p_type, bool p_progressif, float p_D0) {
  auto resultat = std::make_unique<t_bezier>();
  t_bezier& S = p_source;
  t_bezier& R = *resultat;
  const int32_t n = S.Count();
  if (n == 0) return resultat;

  int32_t s = 0, e = 1, sigma = 1;
  BornesPortion(p_id1, p_id2, p_type, s, e, sigma);
  const bool inverse = p_type == 2;

  // Elements: s div 10 up to m − 1, past the end back to the start on a closed outline.
  const int32_t premier = (s / 10) % n;
  const int32_t m = e == 1 ? n : e / 10;
  int32_t nR = ((m - premier) % n + n) % n;
  if (nR == 0) nR = n;
  std::vector<bool> segments;
  for (int32_t F = 0; F < nR; ++F) {
    R.ajoute(std::make_unique<t_element_bezier>());
    segments.push_back(S.get_element((premier + F) % n)->Segment());
  }

  // Copy of the portion's points.
  R.set_point_controle(0, S.get_point_controle(s));
  R.set_point_controle(1, S.get_point_controle(e));
  R.set_point_controle(3, S.get_point_controle(s == 0 ? 3 : s + 2));
  R.set_point_controle(4, S.get_point_controle(e == 1 ? 4 : e + 1));
  t_polygone_2d L;
  L.Ajouter(S.get_point_controle(s));
  for (int32_t F = 1; F < nR; ++F) {
    const int32_t i = (premier + F - 1) % n;
    const int32_t J = i + 1;
    // The end joint of a closed outline is its start.
    const bool fin = i == n - 1;
    R.set_point_controle(10 * F + 5, S.get_point_controle(fin ? 0 : 10 * J));
    R.set_point_controle(10 * F + 6, S.get_point_controle(fin ? 4 : 10 * J + 1));
    R.set_point_controle(10 * F + 7, S.get_point_controle(fin ? 3 : 10 * J + 2));
    L.Ajouter(R.get_point_controle(10 * F));
  }
  L.Ajouter(S.get_point_controle(e));

  // Distance law along the portion: parameter 1 at the start, 0 at the end.
  const double Lambda = L.longueur_dev();
  auto distance = [&](double parametre) {
    return double(LoiProgressionQuadratique(p_progressif, p_D1, p_D0, float(inverse ? 1 - parametre : parametre)));
  };

  // Offsets of the ends along their own side's normal.
  {
    const int32_t k = s / 10;
    const t_vect2 P = S.get_point_controle(10 * k);
    const t_vect2 H = S.get_point_controle(k == 0 ? 3 : 10 * k + 2);
    R.set_point_controle(0, PlusBezierDecalage(P, Normale(MoinsBezierDecalage(H, P), true), sigma * distance(1)));
  }
  {
    const t_vect2 P = S.get_point_controle(m == n ? 1 : 10 * m);
    const t_vect2 H = S.get_point_controle(m == n ? 4 : 10 * m + 1);
    R.set_point_controle(1, PlusBezierDecalage(P, Normale(MoinsBezierDecalage(H, P), false), sigma * distance(0)));
  }
  // Inner joints: where the two offset sides meet.
  for (int32_t F = 1; F < nR; ++F) {
    const double lambdaF = L.longueur_dev_entre(0, F);
    const double d = sigma * distance(Lambda > 0 ? 1 - lambdaF / Lambda : 1);
    const t_vect2 J = R.get_point_controle(10 * F);
    const t_vect2 u1 = MoinsBezierDecalage(R.get_point_controle(10 * F + 1), J);
    const t_vect2 u2 = MoinsBezierDecalage(R.get_point_controle(10 * F + 2), J);
    const t_vect2 A = PlusBezierDecalage(J, Normale(u1, false), d);
    const t_vect2 B = PlusBezierDecalage(J, Normale(u2, true), d);
    const t_vect2 joint = std::abs(produit_vectoriel_2d(u1, u2)) < kProduitVectorielMin
                              ? A
                              : IntersectionDroites(A, u1, B, u2);
    R.set_point_controle(10 * F, joint);
  }

  // The flags through the property, which straightens every element's handles.
  for (int32_t F = 0; F < nR; ++F) R.get_element(F)->SetSegment(segments[size_t(F)]);
  R.invalider_courbe();

  // Trimming at the first and last crossings with the source.
  std::unique_ptr<t_liste_indice> indicesA, indicesB;
  std::unique_ptr<t_liste_vect2> points;
  const t_vect2 debutOrigine = R.Polygone().premier(), finOrigine = R.Polygone().dernier();
  ListerIntersectionsPolyPoly(S.Polygone(), R.Polygone(), indicesA, indicesB, points);
  for (int32_t passe = 0; passe < 2 && indicesB->Count() > 0; ++passe) {
    int32_t choisi = 0;
    for (int32_t k = 1; k < indicesB->Count(); ++k) {
      const int32_t ik = indicesB->get_valeur(k), ic = indicesB->get_valeur(choisi);
      if (passe == 0 ? ik < ic : ik > ic) choisi = k;
    }
    CouperAuCroisement(R, points->get_element(choisi), debutOrigine, finOrigine);
    indicesA->supprimer_element(choisi);
    indicesB->supprimer_element(choisi);
    points->supprimer_element(choisi);
  }
  return resultat;
}
