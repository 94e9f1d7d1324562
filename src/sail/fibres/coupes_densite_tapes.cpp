// The cut curves of a density-cut tape script: end cuts, margins on the supports,
// normalized end shapes and one cut per density station; and the two cut families the
// tape lines are drawn in.

#include "sail/fibres/coupes_densite_tapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vx_droite2d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// The short-cut threshold is this fraction of the longer support.
constexpr float kFractionCoupeCourte = 1.0f / 50;
// A corner, a duplicate point or a margin below these counts as none.
constexpr double kToleranceCoinCoupe = 1e-6;
constexpr float kDoublonCoupe = 1e-6f;
constexpr float kMargeNulleCoupe = 1e-5f;
// Factors both below this draw the cut as a circular arc.
constexpr float kFacteurArcCoupe = -1e-6f;
// Margin clean-up: points of the offset support turning more than this are dropped.
constexpr double kAngleNettoyageMarge = dbl::pi / 8;

using dbl::V2;

// Unit tangent at point i, from the nearest distinct points on either side.
V2 TangenteCoupe(const t_polygone_2d& p_poly, int32_t i) {
  return dbl::unit(dbl::of(p_poly.TrouveTgteAtIndice(i, kDoublonCoupe)));
}

// The point at fraction f of the developed length L (the ends beyond [0, 1]).
t_vect2 PointFractionCoupe(const t_polygone_2d& p_poly, float L, float f) {
  if (p_poly.Count() == 1) return p_poly.premier();
  return p_poly.PointaRel(f, L, false);
}

// n + 1 points at the fractions k / n of the developed length; the ends kept exactly.
void ReechantillonnerCoupe(t_polygone_2d& pv_poly, int32_t n) {
  if (pv_poly.Count() == 0) return;
  const t_polygone_2d source(pv_poly);
  const float L = source.longueur_dev();
  pv_poly.vider();
  pv_poly.ajouter(source.premier());
  for (int32_t k = 1; k < n; ++k) pv_poly.ajouter(PointFractionCoupe(source, L, float(k) / float(n)));
  pv_poly.ajouter(source.dernier());
}

// Consecutive duplicates removed; the last point stays the last.
void RetirerDoublonsCoupe(t_polygone_2d& pv_poly) {
  for (int32_t i = pv_poly.Count() - 1; i >= 1; --i)
    if (dbl::norm(dbl::of(pv_poly.get_element(i)) - dbl::of(pv_poly.get_element(i - 1))) <= kDoublonCoupe)
      pv_poly.supprimer_element(i == pv_poly.Count() - 1 && i > 1 ? i - 1 : i);
}

void SegmentCoupe(const t_vect2& A, const t_vect2& B, int32_t n, t_polygone_2d& pv_coupe) {
  pv_coupe.vider();
  pv_coupe.ajouter(A);
  pv_coupe.ajouter(B);
  ReechantillonnerCoupe(pv_coupe, n);
}

// The index of the corner within the tolerance of P, or -1.
int32_t IndiceCoinCoupe(const t_polygone_2d& p_coins, const t_vect2& P) {
  for (int32_t i = 0; i < p_coins.Count(); ++i)
    if (dbl::norm(dbl::of(p_coins.get_element(i)) - dbl::of(P)) <= kToleranceCoinCoupe) return i;
  return -1;
}

// The outline stretch between two adjacent corners, when both ends are such corners.
bool CoupeSurContour(t_arbre_zones& p_zone, const t_vect2& A, const t_vect2& B, int32_t n, t_polygone_2d& pv_coupe) {
  t_contour_zone* contour = p_zone.contour();
  if (!contour) return false;
  const t_polygone_2d* coins = contour->coinsAvecRecou_projete();
  const t_polygone_2d* outline = contour->polygone_projete();
  const t_liste_indice* indices = contour->indices_coinsAvecRecou();
  if (!coins || !outline || !indices || outline->Count() == 0) return false;
  int32_t ia = IndiceCoinCoupe(*coins, A), ib = IndiceCoinCoupe(*coins, B);
  if (ia < 0 || ib < 0) return false;
  // The list is closed: its last corner is corner 0 again.
  const int32_t dernier = coins->Count() - 1;
  if (ia == 0 && ib == dernier - 1)
    ia = dernier;
  else if (ib == 0 && ia == dernier - 1)
    ib = dernier;
  if (std::abs(ia - ib) != 1 || std::max(ia, ib) >= indices->Count()) return false;
  const int32_t nbOutline = outline->Count();
  const int32_t pas = ia < ib ? 1 : -1;
  int32_t i = std::clamp(indices->get_valeur(ia), 0, nbOutline - 1);
  const int32_t fin = std::clamp(indices->get_valeur(ib), 0, nbOutline - 1);
  pv_coupe.vider();
  pv_coupe.ajouter(outline->get_element(i));
  for (int32_t garde = 0; i != fin && garde <= nbOutline; ++garde) {
    i += pas;
    if (i >= nbOutline) i = 0;
    if (i < 0) i = nbOutline - 1;
    pv_coupe.ajouter(outline->get_element(i));
  }
  RetirerDoublonsCoupe(pv_coupe);
  ReechantillonnerCoupe(pv_coupe, n);
  return true;
}

// The cut from A (on support 1, tangent T1) to B (on support 2, tangent T2) drawn as a
// Bézier curve: a circular arc about the tangents' crossing when both factors are below
// the arc threshold, otherwise a cubic leaving each support square to it.
void CoupeBezier(const t_vect2& A, const V2& T1, const t_vect2& B, const V2& T2, float F1, float F2, int32_t n,
                 t_polygone_2d& pv_coupe) {
  const V2 a = dbl::of(A), b = dbl::of(B);
  const double d = dbl::norm(b - a);
  t_bezier courbe;
  bool fait = false;
  if (F1 < kFacteurArcCoupe && F2 < kFacteurArcCoupe) {
    try {
      const t_vect2 X = IntersectionDroites(A, dbl::single(T1), B, dbl::single(T2));
      const V2 x = dbl::of(X);
      const double r = dbl::norm(a - x);
      const V2 versB = dbl::unit(b - x);
      if (r > 0 && dbl::norm2(versB) > 0) {
        const t_vect2 B2 = dbl::single(x + r * versB);
        // Clockwise arcs run from the end given last: A stays first either way.
        if (dbl::signed_angle(a - x, b - x) >= 0)
          AjouterArcCercleBezier(X, A, B2, true, true, courbe, true);
        else
          AjouterArcCercleBezier(X, B2, A, false, true, courbe, true);
        fait = true;
      }
    } catch (const std::exception&) {
      // Parallel tangents have no centre: the cubic below takes the cut.
    }
  }
  if (!fait) {
    V2 t1 = dbl::perpendicular(dbl::unit(T1), true), t2 = dbl::perpendicular(dbl::unit(T2), true);
    if (dbl::dot(t1, b - a) < 0) t1 = -t1;
    if (dbl::dot(t2, b - a) > 0) t2 = -t2;
    auto e = std::make_unique<t_element_bezier>();
    e->set_point_controle(0, A);
    e->set_point_controle(1, dbl::single(a + (d * F1) * t1));
    e->set_point_controle(2, dbl::single(b + (d * F2) * t2));
    e->set_point_controle(3, B);
    courbe.ajoute(std::move(e));
    courbe.invalider_courbe();
  }
  pv_coupe.transfererFrom(courbe.Polygone_precis());
  RetirerDoublonsCoupe(pv_coupe);
  ReechantillonnerCoupe(pv_coupe, n);
}

struct t_optionsBezierCoupes {
  bool actif = false;
  float F1 = 0, F2 = 0;
};

// The end cut between the supports' first (p_debut) or last points.
void CoupeExtremite(t_arbre_zones& p_zone, const t_polygone_2d& S1, const t_polygone_2d& S2, bool p_debut, int32_t n,
                    const t_optionsBezierCoupes& p_bezier, t_polygone_2d& pv_coupe) {
  const int32_t i1 = p_debut ? 0 : S1.Count() - 1, i2 = p_debut ? 0 : S2.Count() - 1;
  const t_vect2 A = S1.get_element(i1), B = S2.get_element(i2);
  if (CoupeSurContour(p_zone, A, B, n, pv_coupe)) return;
  if (p_bezier.actif)
    CoupeBezier(A, TangenteCoupe(S1, i1), B, TangenteCoupe(S2, i2), p_bezier.F1, p_bezier.F2, n, pv_coupe);
  else
    SegmentCoupe(A, B, n, pv_coupe);
}

// Drops the point next to the given end while it turns more than the clean-up angle.
void NettoyerExtremiteMargeCoupe(t_polygone_2d& S, bool p_debut) {
  while (S.Count() > 2) {
    const int32_t i = p_debut ? 1 : S.Count() - 2;
    if (std::fabs(S.AngleAuPoint(i, false, false)) <= kAngleNettoyageMarge) break;
    S.supprimer_element(i);
  }
}

// One support offset by its margin; the end cuts reach out to it.
void AppliquerMargeSupportCoupe(t_polygone_2d& S, float& L, bool p_support1, float m, const V2& M, t_polygone_2d& C0,
                                float l0, t_polygone_2d& C1, float l1, float eps) {
  if (!(m > kMargeNulleCoupe) || S.Count() < 2) return;
  const int32_t proche = std::max(S.trouveIndicePointPlusProche(dbl::single(M)), 0);
  const V2 perp = dbl::of(S.GetPerpLocale(proche, false, false));
  const bool gauche = dbl::dot(perp, dbl::of(S.get_element(proche)) - M) > 0;
  t_polygone_2d Sp;
  S.RecupererPolyRecouvrement(m, gauche, &Sp);
  const auto prolonger = [&](t_polygone_2d& C, bool p_debut) {
    const int32_t ic = p_support1 ? 0 : C.Count() - 1;
    const int32_t is = p_debut ? 0 : Sp.Count() - 1;
    try {
      const t_vect2 X = IntersectionDroites(C.get_element(ic), dbl::single(TangenteCoupe(C, ic)), Sp.get_element(is),
                                            dbl::single(TangenteCoupe(Sp, is)));
      if (p_debut)
        Sp.inserer(X, 0);
      else
        Sp.ajouter(X);
      NettoyerExtremiteMargeCoupe(Sp, p_debut);
    } catch (const std::exception&) {
      // Parallel tangent lines: the offset support keeps its end point.
    }
    const t_vect2 bout = p_debut ? Sp.premier() : Sp.dernier();
    if (p_support1)
      C.inserer(bout, 0);
    else
      C.ajouter(bout);
  };
  if (l0 >= eps && C0.Count() > 0) prolonger(C0, true);
  if (l1 >= eps && C1.Count() > 0) prolonger(C1, false);
  S.transfererFrom(Sp);
  L = S.longueur_dev();
}

// The normalized shape of an end cut and its developed length.
std::unique_ptr<t_polygone_2d> FormeNormaliseeCoupe(const t_polygone_2d& C, float eps, int32_t n, float& pv_ldev) {
  auto A = std::make_unique<t_polygone_2d>(C);
  if (A->Count() < 2 || A->longueur_corde() < eps) {
    A->vider();
    for (int32_t k = 0; k <= n; ++k) A->ajouter({float(k) / float(n), 0});
    pv_ldev = 1;
  } else {
    A->SetAdim();
    pv_ldev = A->longueur_dev();
  }
  A->CalculerLongueursDevAuxPoints();
  return A;
}

// A normalized shape's deviation from the chord at q.
V2 EcartFormeCoupe(const t_polygone_2d& A, float L, float q) { return dbl::of(PointFractionCoupe(A, L, q)) - V2{q, 0}; }

// P0 + q (P1 - P0) plus the deviations blended at w, scaled and turned to P0 P1.
t_vect2 PointCoupeMelangee(const t_vect2& P0, const t_vect2& P1, const t_polygone_2d& A0, float L0,
                           const t_polygone_2d& A1, float L1, float w, float q) {
  const V2 p0 = dbl::of(P0), corde = dbl::of(P1) - p0;
  const V2 d0 = EcartFormeCoupe(A0, L0, q), d1 = EcartFormeCoupe(A1, L1, q);
  const V2 ecart = d0 + double(w) * (d1 - d0);
  const double angle = std::atan2(corde.y, corde.x);
  return dbl::single(p0 + double(q) * corde + dbl::norm(corde) * dbl::rotate(ecart, angle));
}

}  // namespace

t_vect2 PointFamilleCoupes(const t_familleCoupesTapes& p_famille, float p_s, float p_q) {
  const t_vect2 P0 = PointFractionCoupe(p_famille.support1, p_famille.ldevSupport1, p_s);
  const t_vect2 P1 = PointFractionCoupe(p_famille.support2, p_famille.ldevSupport2, p_s);
  return PointCoupeMelangee(P0, P1, *p_famille.adim0, p_famille.ldevAdim0, *p_famille.adim100, p_famille.ldevAdim100,
                            p_s, p_q);
}

t_vect2 PointFamilleCoupes(const t_familleCoupesTapes& p_famille, int32_t p_coupe, float p_b, float p_q) {
  const t_polygone_2d& Ca = *p_famille.coupes.get_element(p_coupe);
  const t_polygone_2d& Cb = *p_famille.coupes.get_element(p_coupe + 1);
  const V2 a = dbl::of(PointFractionCoupe(Ca, p_famille.ldevCoupes[size_t(p_coupe)], p_q));
  const V2 b = dbl::of(PointFractionCoupe(Cb, p_famille.ldevCoupes[size_t(p_coupe) + 1], p_q));
  return dbl::single(a + double(p_b) * (b - a));
}

void zone_fibres::CalculerCourbesCoupeDefinitionDensiteTapes(
    t_arbre_zones& p_zone, t_polygone_2d& p_polySupport1, t_polygone_2d& p_polySupport2, float& p_LDev1, float& p_LDev2,
    t_liste_polygone_2d& p_listePolyCoupesDefDensite2d, int32_t p_precision_coupe,
    const t_liste_reels& p_scriptTapeDensitiesPos, std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim0,
    std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim100, float& p_LDevPoly2dCoupeAdim0,
    float& p_LDevPoly2dCoupeAdim100, const t_vect4& p_OutlineMargins, bool p_coupesCourbeBezier,
    float p_coupesCourbeBezierFactor1, float p_coupesCourbeBezierFactor2) {
  const int32_t n = std::max(p_precision_coupe, 1);
  t_polygone_2d& S1 = p_polySupport1;
  t_polygone_2d& S2 = p_polySupport2;
  if (S1.Count() == 0 || S2.Count() == 0) return;
  const t_optionsBezierCoupes bezier{p_coupesCourbeBezier, p_coupesCourbeBezierFactor1, p_coupesCourbeBezierFactor2};

  // Thresholds and end cuts.
  const float eps = std::max(p_LDev1, p_LDev2) * kFractionCoupeCourte;
  auto C0 = std::make_unique<t_polygone_2d>(), C1 = std::make_unique<t_polygone_2d>();
  CoupeExtremite(p_zone, S1, S2, /*p_debut=*/true, n, bezier, *C0);
  CoupeExtremite(p_zone, S1, S2, /*p_debut=*/false, n, bezier, *C1);
  const float l0 = C0->longueur_dev(), l1 = C1->longueur_dev();

  // Margins (the third and fourth components belong to no support).
  const V2 M = 0.5 * (dbl::of(S1.get_element(S1.IndiceMilieu())) + dbl::of(S2.get_element(S2.IndiceMilieu())));
  AppliquerMargeSupportCoupe(S1, p_LDev1, /*p_support1=*/true, p_OutlineMargins[0], M, *C0, l0, *C1, l1, eps);
  AppliquerMargeSupportCoupe(S2, p_LDev2, /*p_support1=*/false, p_OutlineMargins[1], M, *C0, l0, *C1, l1, eps);

  // Short end cuts become straight.
  if (l0 < eps) SegmentCoupe(C0->premier(), C0->dernier(), n, *C0);
  if (l1 < eps) SegmentCoupe(C1->premier(), C1->dernier(), n, *C1);

  p_poly2dCoupeAdim0 = FormeNormaliseeCoupe(*C0, eps, n, p_LDevPoly2dCoupeAdim0);
  p_poly2dCoupeAdim100 = FormeNormaliseeCoupe(*C1, eps, n, p_LDevPoly2dCoupeAdim100);

  // The first station gets C0 and the last C1, whatever their positions.
  const int32_t nbStations = p_scriptTapeDensitiesPos.Count();
  const int32_t premier = p_listePolyCoupesDefDensite2d.Count();
  p_listePolyCoupesDefDensite2d.Ajouter(std::move(C0));
  p_listePolyCoupesDefDensite2d.Ajouter(std::move(C1));
  for (int32_t i = 1; i + 1 < nbStations; ++i) {
    const float w = p_scriptTapeDensitiesPos.GET_valeur(i);
    const t_vect2 P0 = PointFractionCoupe(S1, p_LDev1, w), P1 = PointFractionCoupe(S2, p_LDev2, w);
    auto C = std::make_unique<t_polygone_2d>();
    if (p_coupesCourbeBezier) {
      const int32_t i1 = std::max(S1.trouveIndicePointPlusProche(P0), 0);
      const int32_t i2 = std::max(S2.trouveIndicePointPlusProche(P1), 0);
      CoupeBezier(P0, TangenteCoupe(S1, i1), P1, TangenteCoupe(S2, i2), bezier.F1, bezier.F2, n, *C);
    } else {
      for (int32_t k = 0; k <= n; ++k)
        C->ajouter(PointCoupeMelangee(P0, P1, *p_poly2dCoupeAdim0, p_LDevPoly2dCoupeAdim0, *p_poly2dCoupeAdim100,
                                      p_LDevPoly2dCoupeAdim100, w, float(k) / float(n)));
    }
    p_listePolyCoupesDefDensite2d.Inserer(premier + i, std::move(C));
  }
}
