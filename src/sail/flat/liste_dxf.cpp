/*
 * Keeps a list of drawing elements and turns it into bezier chains: an outline, inner cut-outs and
 * inner tracings, with texts copied to a list of their own. extraire starts a chain from one
 * element, then joins lines and arcs that touch either end until the chain closes or nothing fits.
 * The joining tolerance comes from the extents of the whole drawing, so these are computed first.
 * ElementsRestantsDxf tracks the unused elements and finds the next one to join; it works with
 * indices into f_items, which must not be reordered or resized meanwhile.
 */
#include "sail/flat/liste_dxf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "config/hote_logiciel.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"
#include "geometry/rw_liste_bezier.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"
#include "sail/flat/ecriture.h"

namespace {

// Starting value of the extents: the minimum starts high and the maximum low, so the first real
// coordinate replaces both.
constexpr float kExtremiteVideDxf = 1e10f;

struct t_extremites_dxf {
  float minX, maxX, minY, maxY;
};

t_extremites_dxf ExtremitesElementDxf(const t_element_dxf& e) {
  switch (e.fonction) {
    case F_LINE:
      return {std::min(e.pt1[0], e.pt2[0]), std::max(e.pt1[0], e.pt2[0]), std::min(e.pt1[1], e.pt2[1]),
              std::max(e.pt1[1], e.pt2[1])};
    case F_CIRCLE:
      // For a circle, pt2 is taken as the low corner and pt3 as the high corner of its box.
      return {e.pt2[0], e.pt3[0], e.pt2[1], e.pt3[1]};
    case F_ARC: {
      const t_vect2 &C = e.pt1, &A = e.pt2, &B = e.pt3;
      const float R = std::hypot(A[0] - C[0], A[1] - C[1]);
      float mn, mx;
      // The arc runs counterclockwise from A to B around C. An end gives the limit when the arc
      // does not pass the extreme point of the circle on that side; otherwise the limit is the
      // centre plus or minus R. With C (0, 0), A (0, 1) and B (0, -1), the left half, mn is -1 and
      // mx is 0.
      if (B[0] > A[0] && A[1] < C[1]) mn = A[0];
      else if (B[0] <= A[0] && B[1] > C[1]) mn = B[0];
      else mn = C[0] - R;
      if (B[0] > A[0] && B[1] < C[1]) mx = B[0];
      else if (B[0] <= A[0] && A[1] > C[1]) mx = A[0];
      else mx = C[0] + R;
      return {mn, mx, std::min(A[1], B[1]), std::max(A[1], B[1])};
    }
    case F_ELLIPSE: {
      auto poly3 = Ellipse3dDxf({e.pt1[0], e.pt1[1], 0}, {e.pt2[0], e.pt2[1], 0}, {0, 0, 1}, e.param1, e.param2,
                                e.param3);
      // Flattens the ellipse onto the XY plane and measures the resulting polygon. When there is
      // none, the inverted limits leave the caller's minimum and maximum unchanged.
      auto poly = ProjeterPoly3dSurPlan2d(*poly3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
      if (!poly || poly->Count() == 0)
        return {kExtremiteVideDxf, -kExtremiteVideDxf, kExtremiteVideDxf, -kExtremiteVideDxf};
      const t_cadre c = poly->Cadre(true);
      return {c.minX, c.MaxX, c.minY, c.MaxY};
    }
    case F_POINT:
    case F_TEXT:
    default:
      return {e.pt1[0], e.pt1[0], e.pt1[1], e.pt1[1]};
  }
}

bool PointsProchesDxf(const t_vect2& a, const t_vect2& b, float eps) {
  return std::hypot(a[0] - b[0], a[1] - b[1]) < eps;
}

// Adds the line a to b at the end of the chain, or puts it before the first element. In front, b
// must be the chain's present start, since control points 0 and 3 are the ends of an element and
// the chain is read from first to last.
void AjouterDroiteDxf(t_bezier& chaine, const t_vect2& a, const t_vect2& b, bool p_ajouter) {
  if (p_ajouter) {
    AjouterSegmentDroitBezier(a, b, chaine, 0, 0, 0, 0);
    return;
  }
  auto e = std::make_unique<t_element_bezier>();
  e->SetSegment(true);
  e->set_point_controle(0, a);
  e->set_point_controle(3, b);
  chaine.Items().insert(chaine.Items().begin(), std::move(e));
  // The element was inserted directly into the items, so the chain has to be told that its curve
  // changed.
  chaine.invalider_courbe();
}

// The elements not yet joined, in list order, with the chain ends of lines and arcs hashed
// by cells of the joining distance: a point within eps of a chain end lies in the end's
// cell or one next to it, so each join looks at a few elements instead of all of them.
class ElementsRestantsDxf {
public:
  // suivant_ has one entry more than the list; that last one points to itself and stops the
  // searches when nothing is left. With a zero or NaN tolerance nothing is indexed and no element
  // is ever joined.
  ElementsRestantsDxf(const std::vector<std::unique_ptr<t_element_dxf>>& p_items, float p_eps)
      : items_(p_items), eps_(p_eps), cote_(double(p_eps) * 1.001), suivant_(p_items.size() + 1),
        restants_(p_items.size()) {
    for (size_t i = 0; i < suivant_.size(); ++i) suivant_[i] = i;
    if (!(eps_ > 0)) return;
    for (size_t i = 0; i < items_.size(); ++i) {
      const t_element_dxf& e = *items_[i];
      if (e.fonction == F_LINE) indexer(e.pt1, i), indexer(e.pt2, i);
      else if (e.fonction == F_ARC) indexer(e.pt2, i), indexer(e.pt3, i);
    }
  }

  bool vide() const { return restants_ == 0; }
  // The first element left at or after i (the list's size when none).
  size_t premierDepuis(size_t i) {
    // Follows the links to the first element left, then points each link passed straight at it.
    // With 0, 1 and 2 removed, the search from 0 ends at 3 and both 0 and 1 now lead there
    // directly, so long removed runs are not walked again.
    size_t r = i;
    while (suivant_[r] != r) r = suivant_[r];
    while (suivant_[i] != r) {
      const size_t s = suivant_[i];
      suivant_[i] = r;
      i = s;
    }
    return r;
  }
  // To be called once per element: a second call would lower restants_ again and end the work too
  // early.
  void retirer(size_t i) {
    suivant_[i] = i + 1;
    --restants_;
  }
  // The first element left, in list order, that accepts the pairing test at one of its
  // ends; the list's size when none.
  template <class Accepte>
  size_t premierCandidat(const t_vect2& p_fin, const t_vect2& p_debut, Accepte p_accepte) {
    // Cells are visited in no useful order, so the smallest accepted index is kept; the result
    // then depends on list order alone. The index and removal checks come first to spare the
    // distance test.
    size_t meilleur = items_.size();
    if (!(eps_ > 0)) return meilleur;
    for (const t_vect2* q : {&p_fin, &p_debut}) {
      int64_t cx, cy;
      if (!cellule(*q, cx, cy)) continue;
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto it = cellules_.find(cle(cx + dx, cy + dy));
          if (it == cellules_.end()) continue;
          for (size_t i : it->second)
            if (i < meilleur && suivant_[i] == i && p_accepte(*items_[i])) meilleur = i;
        }
    }
    return meilleur;
  }

private:
  bool cellule(const t_vect2& p, int64_t& pv_x, int64_t& pv_y) const {
    // Far cells share one index: only more candidates, each checked by distance.
    constexpr double kBorne = 1e15;
    const double x = std::floor(double(p[0]) / cote_), y = std::floor(double(p[1]) / cote_);
    // A point that is not finite has no cell: it is neither indexed nor searched for.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // Limits the value before the cast, as converting a double beyond the int64_t range is
    // undefined. The bound also leaves room for the neighbouring cells at -1 and +1.
    pv_x = int64_t(std::clamp(x, -kBorne, kBorne));
    pv_y = int64_t(std::clamp(y, -kBorne, kBorne));
    return true;
  }
  static uint64_t cle(int64_t x, int64_t y) {
    // Two different cells may get the same key. That only adds candidates, which the distance test
    // then rejects.
    return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ (uint64_t(y) + 0x632BE59BD9B4E019ull + (uint64_t(x) << 6));
  }
  void indexer(const t_vect2& p, size_t i) {
    int64_t cx, cy;
    if (!cellule(p, cx, cy)) return;
    std::vector<size_t>& v = cellules_[cle(cx, cy)];
    // Both ends of a short element can fall in one cell. Elements are indexed in rising order, so
    // looking at the last entry is enough to avoid a duplicate.
    if (v.empty() || v.back() != i) v.push_back(i);
  }

  // Held by reference: the list must outlive this object.
  const std::vector<std::unique_ptr<t_element_dxf>>& items_;
  const double eps_;
  // A little over eps, so that rounding never puts two points within eps two cells apart.
  const double cote_;
  // suivant_[i] == i: element i is left; otherwise a link towards the next one left.
  std::vector<size_t> suivant_;
  // Count of elements not yet removed, which lets vide answer without a search.
  size_t restants_;
  std::unordered_map<uint64_t, std::vector<size_t>> cellules_;
};

}  // namespace

t_liste_dxf::t_liste_dxf() = default;
t_liste_dxf::~t_liste_dxf() = default;

// Copies the element out. A bad index informs the user, returns false and leaves pv_element as it
// was.
bool t_liste_dxf::get_element(int32_t p_indice, t_element_dxf& pv_element) const {
  if (p_indice < 0 || p_indice >= Count()) {
    HoteLogiciel().Informer("plantage lecture, indice hors limite!");
    return false;
  }
  pv_element = *f_items[size_t(p_indice)];
  return true;
}

void t_liste_dxf::set_element(int32_t p_indice, const t_element_dxf& p_element) {
  // An index outside the list, negative ones included, appends the element instead of failing.
  if (p_indice >= 0 && p_indice < Count()) *f_items[size_t(p_indice)] = p_element;
  else ajoute(p_element);
}

void t_liste_dxf::ajoute(const t_element_dxf& p_element) { add(std::make_unique<t_element_dxf>(p_element)); }

void t_liste_dxf::supprime(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) {
    HoteLogiciel().Informer("plantage suppression, indice hors limite!");
    return;
  }
  remove(p_indice);
}

void t_liste_dxf::ConvertColorToLayerIfNoLayer() {
  if (Count() < 2) return;
  // Names are compared trimmed and in lower case, so "Cut " and "CUT" count as the same.
  auto norme = [](const std::string& s) { return LowerCase(Trim(s)); };
  const std::string L0 = norme(f_items[0]->layer), C0 = norme(f_items[0]->couleur);
  bool layerDiff = false, couleurDiff = false;
  for (int32_t i = 1; i < Count(); ++i) {
    layerDiff = norme(f_items[size_t(i)]->layer) != L0;
    couleurDiff = norme(f_items[size_t(i)]->couleur) != C0;
    if (layerDiff && couleurDiff) break;
  }
  if (!layerDiff && couleurDiff)
    for (auto& e : f_items) e->layer = e->couleur;
}

void t_liste_dxf::Extremites(float& pv_minX, float& pv_maxX, float& pv_minY, float& pv_maxY) const {
  pv_minX = kExtremiteVideDxf;
  pv_minY = kExtremiteVideDxf;
  pv_maxX = -kExtremiteVideDxf;
  pv_maxY = -kExtremiteVideDxf;
  for (const auto& e : f_items) {
    // Texts do not count, so a label placed far outside the drawing cannot enlarge the extents or
    // the joining tolerance derived from them.
    if (e->fonction == F_TEXT) continue;
    const t_extremites_dxf x = ExtremitesElementDxf(*e);
    pv_minX = std::min(pv_minX, x.minX);
    pv_maxX = std::max(pv_maxX, x.maxX);
    pv_minY = std::min(pv_minY, x.minY);
    pv_maxY = std::max(pv_maxY, x.maxY);
  }
}

// Picks the leftmost element as the start of the outline. Isolated points are considered only in
// the second pass, when the first found nothing else; a list of texts alone gives 0.
int32_t t_liste_dxf::IndiceElementDepart() const {
  float minX, maxX, minY, maxY;
  Extremites(minX, maxX, minY, maxY);
  // Over texts alone the extents are empty: no tolerance.
  const float tol = maxX >= minX ? (maxX - minX) / 8000 : 0;
  for (int passe = 0; passe < 2; ++passe) {
    float meilleur = 1e10f;
    int32_t choisi = -1;
    for (int32_t i = 0; i < Count(); ++i) {
      const t_element_dxf& e = *f_items[size_t(i)];
      if (e.fonction == F_TEXT || (passe == 0 && e.fonction == F_POINT)) continue;
      const float m = ExtremitesElementDxf(e).minX;
      // Elements whose left limits differ by no more than the tolerance are treated as level: for
      // a drawing 8 wide that is 0.001.
      if (!(m <= meilleur + tol)) continue;
      bool gagne = true;
      if (m >= meilleur - tol && choisi >= 0 && f_items[size_t(choisi)]->fonction == F_LINE) {
        const t_element_dxf& c = *f_items[size_t(choisi)];
        // Among level lines the steepest wins, and a vertical one is settled first because its
        // slope would divide by zero. A vertical line already chosen is kept.
        if (c.pt1[0] == c.pt2[0]) gagne = false;
        else if (e.pt1[0] == e.pt2[0]) gagne = true;
        else {
          const float penteChoisi = std::fabs((c.pt2[1] - c.pt1[1]) / (c.pt2[0] - c.pt1[0]));
          const float penteCandidat = std::fabs((e.pt2[1] - e.pt1[1]) / (e.pt2[0] - e.pt1[0]));
          gagne = !(penteChoisi > penteCandidat);
        }
      }
      if (gagne) {
        choisi = i;
        // The limit only ever goes down. A line that wins by slope while lying slightly further
        // right does not raise it, so a series of near ties cannot drift to the right.
        if (m < meilleur) meilleur = m;
      }
    }
    if (choisi >= 0) return choisi;
  }
  return 0;
}

void t_liste_dxf::extraire(std::unique_ptr<t_bezier>& p_contour, std::unique_ptr<t_liste_bezier>& p_decoupes_internes,
                           std::unique_ptr<t_liste_bezier>& p_traces_internes, int32_t p_facteur_eps,
                           t_liste_ecriture* p_liste_ecriture, int32_t p_loadingMode) {
  if (Count() == 0) {
    p_contour = std::make_unique<t_bezier>();
    p_decoupes_internes = std::make_unique<t_liste_bezier>();
    p_traces_internes = std::make_unique<t_liste_bezier>();
    // Even on failure the caller gets three valid objects, and an outline holding one default
    // element.
    p_contour->ajoute(std::make_unique<t_element_bezier>());
    HoteLogiciel().Informer("Erreur de lecture du fichier...");
    return;
  }
  if (p_liste_ecriture) p_liste_ecriture->vider();
  ConvertColorToLayerIfNoLayer();
  p_contour = std::make_unique<t_bezier>();
  p_decoupes_internes = std::make_unique<t_liste_bezier>();
  p_traces_internes = std::make_unique<t_liste_bezier>();
  float minX, maxX, minY, maxY;
  Extremites(minX, maxX, minY, maxY);
  // The tolerance scales with the drawing: a larger side of 2 and a factor of 5 give 2 / 1000000 *
  // 5 = 0.00001.
  const float eps = std::max(maxX - minX, maxY - minY) / 1000000 * float(p_facteur_eps);
  ElementsRestantsDxf W(f_items, eps);
  // Mode 0 searches for the leftmost start; other modes that build an outline begin with the first
  // element of the list.
  const int32_t depart = p_loadingMode == 0 ? IndiceElementDepart() : 0;

  bool dernierParPt2 = false;
  // In mode 2 no outline is built: all the chains go to the inner lists, and the outline gets a
  // placeholder at the end.
  bool premiere = p_loadingMode != 2;
  while (!W.vide()) {
    const t_element_dxf* e;
    t_bezier* chaine;
    bool contour = false;
    std::string layerContour;
    if (premiere) {
      premiere = false;
      contour = true;
      e = f_items[size_t(depart)].get();
      W.retirer(size_t(depart));
      chaine = p_contour.get();
      layerContour = e->layer;
      chaine->f_BezierLayerIdent = e->layer;
    } else {
      // Taking the lowest index left makes the inner chains come out in list order.
      const size_t premier = W.premierDepuis(0);
      e = f_items[premier].get();
      W.retirer(premier);
      if (e->fonction == F_TEXT) chaine = nullptr;
      else {
        auto nouvelle = std::make_unique<t_bezier>();
        nouvelle->f_BezierLayerIdent = e->layer;
        chaine = nouvelle.get();
        // Layer "11" alone sends a chain to the cut-outs; the layer of its first element decides,
        // whatever is joined later. The raw pointer in chaine stays usable because the list takes
        // over the same object.
        if (e->layer == "11") p_decoupes_internes->ajouter_element(std::move(nouvelle));
        else p_traces_internes->ajouter_element(std::move(nouvelle));
      }
    }

    switch (e->fonction) {
      case F_LINE: AjouterSegmentDroitBezier(e->pt1, e->pt2, *chaine, 0, 0, 0, 0); break;
      case F_POINT: AjouterSegmentDroitBezier(e->pt1, e->pt1, *chaine, 0, 0, 0, 0); break;
      case F_ARC: AjouterArcCercleBezier(e->pt1, e->pt2, e->pt3, dernierParPt2, true, *chaine, false); break;
      case F_CIRCLE: AjouterCercleBezier(e->pt1, e->pt2, *chaine); break;
      case F_ELLIPSE:
        AjouterEllipseBezier(e->pt1, e->pt2, e->elev, e->param3, e->param2, e->param1, *chaine);
        break;
      case F_TEXT:
        if (p_liste_ecriture) {
          t_ecriture t;
          // An outside drawing's long text must not make the panel unsaveable.
          t.E_texte = Utf8Left(e->texte, 255);
          t.E_position = e->pt1;
          t.E_angleRad = float(e->angle / 180 * std::numbers::pi);
          t.E_hauteur = e->taille;
          t.E_facteur_largeur = 0.5f;
          t.E_centreSurPosition = false;
          t.E_layer = Utf8Left(e->layer, 255);
          p_liste_ecriture->Ajouter(t);
        }
        break;
    }
    // Only chains begun by a line or an arc can grow; texts have no chain, and points, circles and
    // ellipses stand alone.
    if (!chaine || (e->fonction != F_LINE && e->fonction != F_ARC) || chaine->Count() == 0) continue;

    // Growth at both ends.
    std::string layerPrecedent = e->layer;
    for (;;) {
      if (W.vide()) break;
      // Read again on each turn, because the element just joined has moved one of the ends.
      const t_vect2 debut = chaine->get_element(0)->get_point_controle(0);
      const t_vect2 fin = chaine->get_element(chaine->Count() - 1)->get_point_controle(3);
      // The first element left in list order that pairs at either end, and how.
      auto casDe = [&](const t_element_dxf& c) {
        // The outline accepts elements of its own layer only; inner chains may continue across
        // layers.
        if (contour && c.layer != layerContour) return -1;
        // The far end is tested before the start, so an element touching both is appended and
        // closes the chain. With a chain from (0, 0) to (1, 0), a line from (2, 0) to (1, 0) is
        // case 1 and goes in reversed, moving the end to (2, 0).
        if (c.fonction == F_LINE) {
          if (PointsProchesDxf(c.pt1, fin, eps)) return 0;
          if (PointsProchesDxf(c.pt2, fin, eps)) return 1;
          if (PointsProchesDxf(c.pt1, debut, eps)) return 2;
          if (PointsProchesDxf(c.pt2, debut, eps)) return 3;
        } else if (c.fonction == F_ARC) {
          if (PointsProchesDxf(c.pt2, fin, eps)) return 4;
          if (PointsProchesDxf(c.pt3, fin, eps)) return 5;
          if (PointsProchesDxf(c.pt2, debut, eps)) return 6;
          if (PointsProchesDxf(c.pt3, debut, eps)) return 7;
        }
        return -1;
      };
      const size_t k = W.premierCandidat(fin, debut, [&](const t_element_dxf& c) { return casDe(c) >= 0; });
      // Nothing touches either end: the chain stays open and the outer loop starts the next one.
      if (k >= f_items.size()) break;
      const t_element_dxf& c = *f_items[k];
      const int cas = casDe(c);
      W.retirer(k);
      dernierParPt2 = cas == 1 || cas == 3 || cas == 4 || cas == 6;
      switch (cas) {
        case 0: AjouterDroiteDxf(*chaine, c.pt1, c.pt2, true); break;
        case 1: AjouterDroiteDxf(*chaine, c.pt2, c.pt1, true); break;
        // Its pt1 touches the start, so the line is turned round and put in front, ending where
        // the chain began.
        case 2: AjouterDroiteDxf(*chaine, c.pt2, c.pt1, false); break;
        case 3: AjouterDroiteDxf(*chaine, c.pt1, c.pt2, false); break;
        case 4: AjouterArcCercleBezier(c.pt1, c.pt2, c.pt3, true, true, *chaine, false); break;
        case 5: AjouterArcCercleBezier(c.pt1, c.pt2, c.pt3, false, true, *chaine, false); break;
        case 6: AjouterArcCercleBezier(c.pt1, c.pt2, c.pt3, false, false, *chaine, false); break;
        case 7: AjouterArcCercleBezier(c.pt1, c.pt2, c.pt3, true, false, *chaine, false); break;
      }
      if (c.fonction == F_ARC) chaine->f_BezierLayerIdent = c.layer;
      else chaine->f_BezierLayerIdent = layerPrecedent;
      layerPrecedent = c.layer;

      const t_vect2 d2 = chaine->get_element(0)->get_point_controle(0);
      const t_vect2 f2 = chaine->get_element(chaine->Count() - 1)->get_point_controle(3);
      // Both ends now meet, which normally closes the chain and stops its growth.
      if (PointsProchesDxf(f2, d2, eps)) {
        // The element left just after the one joined continues the same polyline.
        const size_t apres = W.premierDepuis(k + 1);
        const t_element_dxf* s = apres < f_items.size() ? f_items[apres].get() : nullptr;
        // A polyline may pass through its own starting point and go on. Closing waits while the
        // next line left has the same non-negative polyline number and starts at this very point;
        // otherwise the remainder would become a separate chain.
        const bool suiteDePolyligne = c.fonction == F_LINE && s && s->fonction == F_LINE &&
                                      c.idPolylineRef >= 0 && s->idPolylineRef == c.idPolylineRef &&
                                      PointsProchesDxf(s->pt1, f2, eps);
        if (!suiteDePolyligne) {
          chaine->f_ferme = true;
          break;
        }
      }
    }
  }
  if (p_loadingMode == 2) {
    // The outline has received no element in this mode; a zero-length segment at the origin gives
    // it one.
    auto vide = std::make_unique<t_element_bezier>();
    vide->SetSegment(true);
    vide->set_point_controle(0, {0, 0});
    vide->set_point_controle(3, {0, 0});
    p_contour->ajoute(std::move(vide));
  }
}
