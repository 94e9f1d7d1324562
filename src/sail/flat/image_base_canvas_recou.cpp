// Overlap bands laid along the outline of a canvas panel, and the tracings and cuttings
// cut back to the outline.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/text_case.h"
#include "foundation/vector_lists.h"
#include "foundation/vx_droite2d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/canvas_vecteurs.h"
#include "sail/flat/image_base_canvas.h"


namespace {

// An end of the band follows the adjacent side when that side lies within this angle of
// the band's normal (the raised threshold when asked).
constexpr float kSeuilAlignementCoteAdjacent = 1.0471976f;
constexpr float kSeuilAlignementCoteAdjacentAugmente = 1.4137167f;
// Shorter vectors give no direction.
constexpr float kLongueurDirectionMin = 1e-8f;
// Tangents this close to parallel meet nowhere useful: the first offset point is kept.
constexpr float kSinusTangentesParalleles = 1e-5f;

// The band's stretch of the outline: elements a to b − 1, wrapping past the chain end
// when a ≥ b, on the side given by the sign.
struct t_portionRecou {
  int32_t a = 0, b = 0;
  float signe = 1;
};

t_portionRecou portionRecou(int32_t p_i1, int32_t p_i2, int32_t p_param, int32_t p_nbElements) {
  int32_t s = p_i1, e = p_i2;
  if ((p_i1 > p_i2 && p_i2 != 1) || p_i1 == 1) std::swap(s, e);
  if ((p_i1 == 0 && p_i2 == 0) || (p_i1 == 1 && p_i2 == 1)) {
    s = 0;
    e = 1;
  }
  if (s == 1) s = 0;
  if (e == 0) e = 1;
  t_portionRecou r;
  r.signe = (p_param == 3 || p_param == 4) ? -1.0f : 1.0f;
  if (p_param == 2 || p_param == 4) std::swap(s, e);
  if (s == 1 && e == 0) {
    s = 0;
    e = 1;
  }
  if (s == 1) s = 0;
  if (e == 0) e = 1;
  r.a = s / 10;
  r.b = e / 10 == 0 ? p_nbElements : e / 10;
  return r;
}

t_vect2 tangenteDepart(const t_element_bezier& el) {
  const t_vect2 P0 = el.get_point_controle(0);
  for (int32_t k : {1, 2, 3}) {
    const t_vect2 d = cvec::moins(el.get_point_controle(k), P0);
    if (cvec::norme(d) > kLongueurDirectionMin) return cvec::unitaire(d);
  }
  return {0, 0};
}

t_vect2 tangenteArrivee(const t_element_bezier& el) {
  const t_vect2 P3 = el.get_point_controle(3);
  for (int32_t k : {2, 1, 0}) {
    const t_vect2 d = cvec::moins(P3, el.get_point_controle(k));
    if (cvec::norme(d) > kLongueurDirectionMin) return cvec::unitaire(d);
  }
  return {0, 0};
}

// The offset direction n of a band end, turned onto the adjacent side w (stretched by
// 1 / cos) when that side is near enough to it.
t_vect2 alignerSurCoteAdjacent(const t_vect2& n, const t_vect2& w, float p_seuil) {
  if (cvec::norme(w) <= 0) return n;
  const float angle = std::fabs(std::atan2(cvec::vectoriel(n, w), cvec::scalaire(n, w)));
  if (angle >= p_seuil) return n;
  return cvec::fois(w, 1.0f / std::cos(angle));
}

// The unit vector from the joint two joints away (one further when those meet) to the
// joint p_id, stepping back or forward round the closed chain.
t_vect2 directionCoteAdjacent(const t_bezier& p_contour, int32_t p_id, bool p_avant) {
  auto pas = [&](int32_t id) {
    return p_avant ? p_contour.IndicePtPrecedent(id, true) : p_contour.IndicePtSuivant(id, true);
  };
  const t_vect2 J = p_contour.get_point_controle(p_id);
  int32_t id = pas(pas(p_id));
  t_vect2 w = cvec::moins(J, p_contour.get_point_controle(id));
  if (cvec::norme(w) < kLongueurDirectionMin) w = cvec::moins(J, p_contour.get_point_controle(pas(id)));
  return cvec::unitaire(w);
}

// The crossing of the two offset lines at a joint between band elements.
t_vect2 jointDecale(const t_element_bezier& avant, const t_element_bezier& apres, float p_decalage) {
  const t_vect2 J = avant.get_point_controle(3);
  const t_vect2 t1 = tangenteArrivee(avant), t2 = tangenteDepart(apres);
  const t_vect2 A = cvec::plus(J, cvec::fois(cvec::normaleGauche(t1), p_decalage));
  const t_vect2 B = cvec::plus(J, cvec::fois(cvec::normaleGauche(t2), p_decalage));
  if (std::fabs(cvec::vectoriel(t1, t2)) < kSinusTangentesParalleles) return A;
  return IntersectionDroites(A, t1, B, t2);
}

// Removes, one by one, the joints next to an end of the band that fold back past it.
void retirerBouclesRecou(t_bezier& p_contour, int32_t& pv_j1, int32_t& pv_j2, const t_vect2& u) {
  // Joint 0 starts the chain: never removed, so a wrapping band stops there.
  const t_vect2 J1 = p_contour.get_point_controle(10 * pv_j1);
  for (int32_t k = pv_j1 + 1; k != pv_j2 && k > 0 && k < p_contour.Count();) {
    if (cvec::scalaire(cvec::moins(p_contour.get_point_controle(10 * k), J1), u) >= 0) break;
    p_contour.supprimer_point(10 * k);
    if (pv_j2 > k) --pv_j2;
    if (k >= p_contour.Count()) k = 0;
  }
  const t_vect2 J2 = p_contour.get_point_controle(10 * pv_j2);
  for (int32_t k = pv_j2 - 1; k != pv_j1 && k > 0;) {
    if (cvec::scalaire(cvec::moins(p_contour.get_point_controle(10 * k), J2), u) <= 0) break;
    p_contour.supprimer_point(10 * k);
    if (pv_j1 > k) --pv_j1;
    --pv_j2;
    --k;
  }
}

bool estCoucheYarn(const std::string& p_layer) {
  return AnsiLowerCase(p_layer).find("yarn") != std::string::npos;
}

// The point an element is judged by: the middle of a straight element, else its middle
// sample.
t_vect2 milieuElementLimite(t_element_bezier& el) {
  t_polygone_2d& poly = el.Polygone();
  if (el.Segment() || poly.Count() < 2) return cvec::fois(cvec::plus(el.get_point_controle(0), el.get_point_controle(3)), 0.5f);
  return poly.get_element(std::min(poly.Count() - 1, int32_t(std::nearbyint(double(poly.Count()) / 2.0))));
}

}  // namespace

// ---- Overlap band ----

void t_ImageBase_canvas::PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool /*p_coinsRecou*/, int32_t p_param,
                                    bool p_ajoutTrace, bool p_conserveAlignementCoteAdjacent,
                                    bool p_seuilConserveAlignementCoteAdjacentAugmente,
                                    const std::string& p_layerTraceRecou, bool p_retirerBoucleAuxExtremites) {
  if (!f_contour || f_contour->Count() == 0 || !f_traces_internes) return;
  t_bezier& contour = *f_contour;
  const int32_t n = contour.Count();
  const t_portionRecou portion = portionRecou(p_i1, p_i2, p_param, n);
  const int32_t a = portion.a, b = portion.b;
  if (a < 0 || a >= n || b < 1 || b > n || a == b) return;
  const float seuil =
      p_seuilConserveAlignementCoteAdjacentAugmente ? kSeuilAlignementCoteAdjacentAugmente : kSeuilAlignementCoteAdjacent;
  const float decalage = Recou * portion.signe;

  // The edge as it was, for the tracing and for the offsets.
  auto trace = std::make_unique<t_bezier>();
  trace->SetBezierLayerIdent(p_layerTraceRecou);
  std::vector<int32_t> elementsSource;
  const int32_t longueurBande = a < b ? b - a : n - a + b;
  for (int32_t t = 0; t < longueurBande; ++t) {
    const int32_t k = (a + t) % n;
    elementsSource.push_back(k);
    trace->ajoute(t_element_bezier::copie(*contour.get_element(k)));
  }
  const int32_t m = trace->Count();

  // The two return sides, degenerate for now.
  auto segmentVide = [] {
    auto el = std::make_unique<t_element_bezier>();
    el->SetSegment(true);
    return el;
  };
  contour.insere(std::max(a, b), segmentVide());
  contour.insere(std::min(a, b), segmentVide());
  // Outline element holding band element t.
  auto elementBande = [&](int32_t t) {
    const int32_t k = elementsSource[size_t(t)];
    return a < b ? k + 1 : (k >= a ? k + 2 : k);
  };
  int32_t j1 = elementBande(0);
  int32_t j2 = elementBande(m - 1) + 1;

  // Inner joints first, from the edge as it was.
  std::vector<std::pair<int32_t, t_vect2>> joints;
  for (int32_t t = 0; t + 1 < m; ++t)
    joints.emplace_back(elementBande(t + 1),
                        jointDecale(*trace->get_element(t), *trace->get_element(t + 1), decalage));

  t_vect2 n1 = cvec::fois(cvec::normaleGauche(tangenteDepart(*trace->get_element(0))), portion.signe);
  t_vect2 n2 = cvec::fois(cvec::normaleGauche(tangenteArrivee(*trace->get_element(m - 1))), portion.signe);
  if (p_conserveAlignementCoteAdjacent) {
    n1 = alignerSurCoteAdjacent(n1, directionCoteAdjacent(contour, 10 * j1, true), seuil);
    n2 = alignerSurCoteAdjacent(n2, directionCoteAdjacent(contour, 10 * j2, false), seuil);
  }
  const t_vect2 P1 = cvec::plus(contour.get_point_controle(10 * j1), cvec::fois(n1, Recou));
  const t_vect2 P2 = cvec::plus(contour.get_point_controle(10 * j2), cvec::fois(n2, Recou));
  contour.set_point_controle(10 * j1, P1);
  contour.set_point_controle(10 * j2, P2);
  for (const auto& [j, p] : joints) {
    contour.set_point_controle(10 * j, p);
    // Joint 0 of a band wrapping past the start is also the chain end.
    if (j == 0) contour.set_point_controle(1, p);
  }

  if (p_conserveAlignementCoteAdjacent && p_retirerBoucleAuxExtremites && m > 1) {
    const t_vect2 u = cvec::moins(trace->get_point_controle(1), trace->get_point_controle(0));
    retirerBouclesRecou(contour, j1, j2, u);
  }
  if (p_ajoutTrace) f_traces_internes->ajouter_element(std::move(trace));
}

// ---- Cutting back to the outline ----

void t_ImageBase_canvas::LimiterTracesEtDecoupesAuContourFin(float p_marge, bool p_ExcludeYarnLayers) {
  if (!f_contour || f_contour->Count() == 0) return;
  const std::unique_ptr<t_polygone_2d> limite =
      f_contour->Polygone().get_polygone_marge(p_marge, /*p_interieur=*/true, /*p_polyFerme=*/true);
  if (!limite) return;
  if (f_traces_internes) LimiterListeBezierAuPoly(*f_traces_internes, *limite, p_ExcludeYarnLayers);
  if (f_decoupes_internes) LimiterListeBezierAuPoly(*f_decoupes_internes, *limite, p_ExcludeYarnLayers);
}

void LimiterListeBezierAuPoly(t_liste_bezier& pv_liste, const t_polygone_2d& p_limite, bool p_ExcludeYarnLayers) {
  // No area to keep anything in: the chains stay as they are.
  if (p_limite.Count() < 4) return;
  std::vector<std::unique_ptr<t_bezier>> resultat;
  for (std::unique_ptr<t_bezier>& chaine : pv_liste.Items()) {
    if (!chaine) continue;
    if (p_ExcludeYarnLayers && estCoucheYarn(chaine->BezierLayerIdent())) {
      resultat.push_back(std::move(chaine));
      continue;
    }
    if (chaine->Count() == 0) continue;
    std::unique_ptr<t_liste_indice> indicesA, indicesB;
    std::unique_ptr<t_liste_vect2> croisements;
    const t_polygone_2d polyChaine(chaine->Polygone());
    ListerIntersectionsPolyPoly(polyChaine, p_limite, indicesA, indicesB, croisements);
    for (int32_t k = 0; croisements && k < croisements->Count(); ++k)
      chaine->diviser(chaine->temps_correspondant(croisements->get_element(k)));
    std::unique_ptr<t_bezier> courante;
    for (int32_t k = 0; k < chaine->Count(); ++k) {
      t_element_bezier& el = *chaine->get_element(k);
      if (!p_limite.est_interieur(milieuElementLimite(el))) {
        if (courante) resultat.push_back(std::move(courante));
        continue;
      }
      if (!courante) {
        courante = std::make_unique<t_bezier>();
        courante->transferer(*chaine, /*p_transfertOnlyProperties=*/true, /*p_copieSelection=*/false);
      }
      courante->ajoute(t_element_bezier::copie(el));
    }
    if (courante) resultat.push_back(std::move(courante));
  }
  pv_liste.vider();
  for (std::unique_ptr<t_bezier>& chaine : resultat) pv_liste.ajouter_element(std::move(chaine));
}
