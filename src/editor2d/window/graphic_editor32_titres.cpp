// Title boxes and the automatic placement of titles away from each other, from fixed
// titles and from drawn point lists, near their anchors and inside the view.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/UnitKRectangle.h"
#include "foundation/vector_lists.h"
#include "editor2d/window/editor_titres.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

// Boxes keep this many pixels from the control's edges.
constexpr double kBordVue = 5;
// Squares about an anchor: a title's own, and another title's (weight only).
constexpr double kCarreAncre = 8, kCarreAncreAutre = 24;
// Collision weights.
constexpr double kPoidsBord = 100, kPoidsAncre = 4, kPoidsTitre = 2, kPoidsAncreAutre = 4, kPoidsFixe = 8,
                 kPoidsPolyligne = 40;
// Ring search: the radius factors of the box width and the angle step in degrees.
constexpr double kFacteursAnneau[] = {0.5, 0.75, 1.0, 1.25, 1.5};
constexpr int32_t kPasAngle = 2;
constexpr double kEcartAnneau = 5;
// Rounds: the push shares, the step clamp and the movement that counts.
constexpr double kPartPoussee = 0.3, kPartPousseeLigne = 1.05, kPasMax = 16, kMouvementMin = 2;
constexpr double kAttractionForte = 0.4, kAttractionFaible = 0.2, kDistanceAttraction = 5;

struct t_boite {
  double l = 0, t = 0, r = 0, b = 0;
  double cx() const { return (l + r) / 2; }
  double cy() const { return (t + b) / 2; }
};

t_boite carre(double x, double y, double cote) { return {x - cote / 2, y - cote / 2, x + cote / 2, y + cote / 2}; }

inline double aireCommune(const t_boite& a, const t_boite& b) {
  const double w = std::min(a.r, b.r) - std::max(a.l, b.l), h = std::min(a.b, b.b) - std::max(a.t, b.t);
  return (w > 0 && h > 0) ? w * h : 0;
}

// Whether two boxes share some area (aireCommune > 0).
inline bool chevauche(const t_boite& a, const t_boite& b) {
  return (std::min(a.r, b.r) > std::max(a.l, b.l)) & (std::min(a.b, b.b) > std::max(a.t, b.t));
}

// nearbyint in the default rounding mode (half to even), without the library call: below
// 2^52, adding and taking back 2^52 leaves the nearest whole number.
inline double auPlusPres(double v) {
  constexpr double k2p52 = 4503599627370496.0;
  return v >= 0 ? (v + k2p52) - k2p52 : -((-v + k2p52) - k2p52);
}

inline long arrondi(double v) { return std::isfinite(v) ? long(auPlusPres(std::clamp(v, -1e15, 1e15))) : 0; }

// arrondi(hypot(x, y)), with the slow hypot only where the plain root is near a half.
inline long distanceArrondie(double x, double y) {
  const double d = std::sqrt(x * x + y * y);
  if (!(d < 1e15)) return arrondi(std::hypot(x, y));
  const double f = d - std::floor(d);
  if (std::fabs(f - 0.5) < 1e-9 * (1 + d)) return arrondi(std::hypot(x, y));
  return long(auPlusPres(d));
}

// The part of segment pq inside the box (Liang-Barsky); false when none.
bool couperSegment(const t_boite& R, double& px, double& py, double& qx, double& qy) {
  double t0 = 0, t1 = 1;
  const double dx = qx - px, dy = qy - py;
  auto bord = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!(bord(-dx, px - R.l) && bord(dx, R.r - px) && bord(-dy, py - R.t) && bord(dy, R.b - py))) return false;
  if (!(t1 > t0)) return false;
  const double ax = px + t0 * dx, ay = py + t0 * dy, bx = px + t1 * dx, by = py + t1 * dy;
  px = ax, py = ay, qx = bx, qy = by;
  return true;
}

// A piece of an obstacle polyline with its extent, and the polyline it belongs to.
// The canvas points are single floats: kept as such, they are exact and half the size.
struct t_segment {
  float px, py, qx, qy;
  float el, et, er, eb;  // extent
  uint32_t polyligne;
  t_segment(float p_px, float p_py, float p_qx, float p_qy, uint32_t p_polyligne)
      : px(p_px), py(p_py), qx(p_qx), qy(p_qy), el(std::min(p_px, p_qx)), et(std::min(p_py, p_qy)),
        er(std::max(p_px, p_qx)), eb(std::max(p_py, p_qy)), polyligne(p_polyligne) {}
  t_boite etendue() const { return {el, et, er, eb}; }
  // Whether the segment's extent misses the box (then no piece of it lies inside).
  bool horsDe(const t_boite& R) const { return (er < R.l) | (el > R.r) | (eb < R.t) | (et > R.b); }
};

struct t_obstacle {
  std::vector<t_vect2> points;
  t_boite enveloppe;
  std::vector<t_segment> segments;
};

struct t_morceau {
  double ax, ay, bx, by;
};

// The length of the segment inside the box (0 when it misses it).
double longueurSegmentDans(const t_segment& s, const t_boite& R) {
  if (s.horsDe(R)) return 0;
  double px = s.px, py = s.py, qx = s.qx, qy = s.qy;
  if (!couperSegment(R, px, py, qx, qy)) return 0;
  return std::hypot(qx - px, qy - py);
}

// The weight of a polyline's pieces [p_debut, p_fin) inside the box: round(kPoids * their
// summed length). The plain root stands in for hypot (a few units in the last place apart
// over the sum) except where the product lies near a half, where the exact sum decides.
long termeLigneDans(const t_segment* p_debut, const t_segment* p_fin, const t_boite& R, double p_poids) {
  double l = 0;
  for (const t_segment* s = p_debut; s != p_fin; ++s) {
    if (s->horsDe(R)) continue;
    double px = s->px, py = s->py, qx = s->qx, qy = s->qy;
    if (!couperSegment(R, px, py, qx, qy)) continue;
    const double ux = qx - px, uy = qy - py;
    l += std::sqrt(ux * ux + uy * uy);
  }
  if (l == 0) return 0;
  const double v = p_poids * l;
  if (v < 1e12) {
    const double entier = auPlusPres(v);
    if (std::fabs(std::fabs(v - entier) - 0.5) > 1e-9 * (1 + v)) return long(entier);
  }
  double exacte = 0;
  for (const t_segment* s = p_debut; s != p_fin; ++s) exacte += longueurSegmentDans(*s, R);
  return arrondi(p_poids * exacte);
}

bool segmentTraverse(const t_segment& s, const t_boite& R) {
  if (s.horsDe(R)) return false;
  double px = s.px, py = s.py, qx = s.qx, qy = s.qy;
  return couperSegment(R, px, py, qx, qy) && (qx != px || qy != py);
}

// The directions of the ring search, every kPasAngle degrees from 0.
using t_directionsAnneau = std::vector<std::pair<double, double>>;
const t_directionsAnneau& DirectionsAnneau() {
  static const t_directionsAnneau directions = [] {
    t_directionsAnneau d;
    for (int32_t angle = 0; angle < 360; angle += kPasAngle) {
      const double rad = angle * M_PI / 180.0;
      d.emplace_back(std::cos(rad), std::sin(rad));
    }
    return d;
  }();
  return directions;
}

struct t_titreAuto {
  t_GraphicElement* e;
  double ax, ay;  // anchor, canvas pixels
  double w, h;
  double decX, decY;
  double dx = 0, dy = 0;  // displacement
  t_boite boite(double p_dx, double p_dy) const {
    const double l = ax + p_dx + decX, t = ay + p_dy + decY;
    return {l, t, l + w, t + h};
  }
  t_boite boite() const { return boite(dx, dy); }
};

// Boxes filed by the cells of a grid over the view, so that a box finds the boxes that may
// touch it without looking at all of them. Boxes beyond the view go to the edge cells
// (clamping keeps overlapping ranges overlapping).
class t_grilleBoites {
public:
  // Cells of at least kCellule pixels, at most kCellulesMax along a side.
  static constexpr double kCellule = 96;
  static constexpr int32_t kCellulesMax = 256;

  t_grilleBoites(int32_t p_W, int32_t p_H) {
    f_taille = std::max(kCellule, double(std::max(p_W, p_H)) / kCellulesMax);
    f_nx = std::clamp(int32_t(std::ceil(p_W / f_taille)), 1, kCellulesMax);
    f_ny = std::clamp(int32_t(std::ceil(p_H / f_taille)), 1, kCellulesMax);
    f_cellules.resize(size_t(f_nx) * size_t(f_ny));
  }

  struct t_plage {
    int32_t i0 = 0, i1 = -1, j0 = 0, j1 = -1;
  };

  t_plage plage(const t_boite& b) const {
    return {cellule(b.l, f_nx), cellule(b.r, f_nx), cellule(b.t, f_ny), cellule(b.b, f_ny)};
  }

  void inserer(uint32_t p_id, const t_plage& p) {
    for (int32_t j = p.j0; j <= p.j1; ++j)
      for (int32_t i = p.i0; i <= p.i1; ++i) f_cellules[index(i, j)].push_back(p_id);
  }

  void retirer(uint32_t p_id, const t_plage& p) {
    for (int32_t j = p.j0; j <= p.j1; ++j)
      for (int32_t i = p.i0; i <= p.i1; ++i) {
        std::vector<uint32_t>& c = f_cellules[index(i, j)];
        c.erase(std::find(c.begin(), c.end(), p_id));
      }
  }

  // Appends the ids filed in the cells of the box, each once (marked with p_tour).
  void chercher(const t_boite& b, std::vector<uint32_t>& pv_marques, uint32_t p_tour,
                std::vector<size_t>& pv_ids) const {
    const t_plage p = plage(b);
    for (int32_t j = p.j0; j <= p.j1; ++j)
      for (int32_t i = p.i0; i <= p.i1; ++i)
        for (uint32_t id : f_cellules[index(i, j)])
          if (pv_marques[id] != p_tour) {
            pv_marques[id] = p_tour;
            pv_ids.push_back(id);
          }
  }

private:
  // floor(v / f_taille) clamped to the cells; from 1 on truncation is the floor.
  int32_t cellule(double v, int32_t n) const {
    const double c = v / f_taille;
    if (!(c >= 1)) return 0;
    return c >= n - 1 ? n - 1 : int32_t(c);
  }
  size_t index(int32_t i, int32_t j) const { return size_t(j) * size_t(f_nx) + size_t(i); }

  double f_taille = kCellule;
  int32_t f_nx = 1, f_ny = 1;
  std::vector<std::vector<uint32_t>> f_cellules;
};

// The work data of one placement.
struct t_placement {
  int32_t W = 0, H = 0;
  std::vector<t_titreAuto> A;
  std::vector<t_boite> B;
  std::vector<t_obstacle> O;

  // Grids of the current title boxes, of the squares about the anchors (the larger ones,
  // which hold the smaller), of the fixed titles and of the obstacles' envelopes.
  std::unique_ptr<t_grilleBoites> gA, gAncres, gB, gO;
  std::vector<t_grilleBoites::t_plage> plagesA;
  mutable std::vector<uint32_t> marquesA, marquesB, marquesO;
  mutable uint32_t tour = 0;

  // Each title's current box and the squares about its anchor, kept at hand for the
  // inner loops (the box follows every move).
  std::vector<t_boite> boitesA, ancresA, ancresAutresA;

  void indexer() {
    boitesA.resize(A.size()), ancresA.resize(A.size()), ancresAutresA.resize(A.size());
    for (size_t i = 0; i < A.size(); ++i) {
      boitesA[i] = A[i].boite();
      ancresA[i] = carre(A[i].ax, A[i].ay, kCarreAncre);
      ancresAutresA[i] = carre(A[i].ax, A[i].ay, kCarreAncreAutre);
    }
    gA = std::make_unique<t_grilleBoites>(W, H);
    gAncres = std::make_unique<t_grilleBoites>(W, H);
    gB = std::make_unique<t_grilleBoites>(W, H);
    gO = std::make_unique<t_grilleBoites>(W, H);
    plagesA.resize(A.size());
    for (size_t i = 0; i < A.size(); ++i) {
      plagesA[i] = gA->plage(A[i].boite());
      gA->inserer(uint32_t(i), plagesA[i]);
      gAncres->inserer(uint32_t(i), gAncres->plage(carre(A[i].ax, A[i].ay, kCarreAncreAutre)));
    }
    for (size_t j = 0; j < B.size(); ++j) gB->inserer(uint32_t(j), gB->plage(B[j]));
    for (size_t j = 0; j < O.size(); ++j) gO->inserer(uint32_t(j), gO->plage(O[j].enveloppe));
    marquesA.assign(A.size(), 0);
    marquesB.assign(B.size(), 0);
    marquesO.assign(O.size(), 0);
    pasRepulsion.assign(A.size(), {0.0, 0.0});
    zoneRepulsion.assign(A.size(), {});
    zoneAttraction.assign(A.size(), {});
    zonesJointes.assign(A.size(), {});
    aJourRepulsion.assign(A.size(), 0);
    aJourAttraction.assign(A.size(), 0);
    listeB.resize(A.size()), listeO.resize(A.size());
    // Room for a crowded neighbourhood from the start, rather than growing step by step.
    for (std::vector<t_segment>& l : listeO) l.reserve(64);
    departFixes.resize(A.size());
    fixesValides.assign(A.size(), 0);
  }

  // Branch-free (& rather than &&): these tests mostly fail, and unpredictably.
  static bool touche(const t_boite& a, const t_boite& b) {
    return (a.l <= b.r) & (b.l <= a.r) & (a.t <= b.b) & (b.t <= a.b);
  }

  // Moves title i; before the rounds its box is refiled in the grid, during them the
  // neighbour lists are checked and the titles that looked at either box are told.
  void deplacer(size_t i, double p_dx, double p_dy) {
    if (A[i].dx == p_dx && A[i].dy == p_dy) return;
    const t_boite avant = A[i].boite();
    A[i].dx = p_dx, A[i].dy = p_dy;
    boitesA[i] = A[i].boite();
    // The rounds read the neighbour lists, not the grid of title boxes.
    const t_grilleBoites::t_plage p = enRondes ? plagesA[i] : gA->plage(A[i].boite());
    const t_grilleBoites::t_plage& q = plagesA[i];
    if (!(p.i0 == q.i0 && p.i1 == q.i1 && p.j0 == q.j0 && p.j1 == q.j1)) {
      gA->retirer(uint32_t(i), q);
      gA->inserer(uint32_t(i), p);
      plagesA[i] = p;
    }
    if (listesValides && std::max(std::fabs(p_dx - departListes[i].first), std::fabs(p_dy - departListes[i].second)) >
                             kMargeListes / 2) {
      redresserListe(i, avant);
      return;
    }
    signalerDeplacement(i, avant);
  }

  // What each title's last push and pull looked at. A title whose box and surroundings
  // have not changed since would find the same push and the same refused pull again, so
  // in the later rounds only the titles near a move are worked out anew.
  std::vector<std::pair<double, double>> pasRepulsion;
  std::vector<t_boite> zoneRepulsion, zoneAttraction;
  // Both zones of a title in one box, for a first test that mostly rules it out.
  std::vector<t_boite> zonesJointes;
  static t_boite joindre(const t_boite& a, const t_boite& b) {
    return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
  }
  std::vector<char> aJourRepulsion, aJourAttraction;
  bool enRondes = false;

  // Title i left the box p_avant: whoever looked at that box or at the new one looks again.
  // A title still up to date has not moved, and its pull looked at most kPasMax beyond its
  // box (boxes are in view then), so while the lists hold it is on i's list.
  void signalerDeplacement(size_t i, const t_boite& p_avant, const std::vector<uint32_t>* p_ancienne = nullptr) {
    // Before the rounds no title has worked anything out.
    if (!enRondes) return;
    const t_boite apres = A[i].boite();
    aJourRepulsion[i] = aJourAttraction[i] = 0;
    const t_boite deplacement = joindre(p_avant, apres);
    auto revoir = [&](size_t k) {
      // Mostly nothing is up to date yet, or the title lies far from both boxes.
      if (!((aJourRepulsion[k] | aJourAttraction[k]) & touche(zonesJointes[k], deplacement))) return;
      aJourRepulsion[k] &= char(!(touche(zoneRepulsion[k], p_avant) | touche(zoneRepulsion[k], apres)));
      aJourAttraction[k] &= char(!(touche(zoneAttraction[k], p_avant) | touche(zoneAttraction[k], apres)));
    };
    if (listesValides) {
      // Both boxes lie within half the margin of where the lists were drawn up.
      for (uint32_t k : listeA[i]) revoir(k);
      // The box left a list redrawn on this move: its old neighbours may have seen it.
      if (p_ancienne)
        for (uint32_t k : *p_ancienne) revoir(k);
    } else {
      // Until the next push or pull draws the lists up again, every title is asked.
      for (size_t k = 0; k < A.size(); ++k) revoir(k);
    }
  }

  // The titles, fixed titles and obstacles filed near the zone, each list in index order
  // (the pushes add up in that order, as when every pair was tried).
  struct t_candidats {
    std::vector<size_t> A, B, O;
  };
  // Filled into pv_c (buffers kept from call to call); sorted when p_trier.
  void candidats(const t_boite& zone, t_candidats& pv_c, bool p_trier = true) const {
    pv_c.A.clear(), pv_c.B.clear(), pv_c.O.clear();
    ++tour;
    gA->chercher(zone, marquesA, tour, pv_c.A);
    gAncres->chercher(zone, marquesA, tour, pv_c.A);
    if (!B.empty()) gB->chercher(zone, marquesB, tour, pv_c.B);
    gO->chercher(zone, marquesO, tour, pv_c.O);
    if (!p_trier) return;
    std::sort(pv_c.A.begin(), pv_c.A.end());
    std::sort(pv_c.B.begin(), pv_c.B.end());
    std::sort(pv_c.O.begin(), pv_c.O.end());
  }
  mutable t_candidats tamponCandidats;


  // Neighbour lists of the rounds. Each title lists the other titles within reach of where
  // both stood when their lists were drawn up. While no title has drifted more than half
  // kMargeListes from there, every box and anchor square that its push, its pull or a move
  // near it can meet is on its list (a pull looks at most kPasMax beyond the box), so the
  // rounds read short lists instead of asking the grids; a title that drifts further has
  // its own list drawn up again.
  static constexpr double kMargeListes = 32, kPortee = kPasMax + 1;
  std::vector<std::vector<uint32_t>> listeA, listeB;
  std::vector<std::vector<t_segment>> listeO;
  std::vector<std::pair<double, double>> departListes;
  std::vector<t_boite> boitesDepart;
  bool listesValides = false;
  std::vector<size_t> tamponListe;

  static t_boite grossir(const t_boite& b, double m) { return {b.l - m, b.t - m, b.r + m, b.b + m}; }

  // Whether titles i and j are on each other's lists, from where each stood when its list
  // was last drawn up: the same answer from either side.
  bool voisins(size_t i, size_t j) const {
    if (j < i) std::swap(i, j);
    const t_boite &bi = boitesDepart[i], &bj = boitesDepart[j];
    return touche(grossir(bi, kPortee + kMargeListes), bj) ||
           touche(grossir(bi, kPortee + kMargeListes / 2), ancresAutresA[j]) ||
           touche(grossir(bj, kPortee + kMargeListes / 2), ancresAutresA[i]);
  }

  // Pairs found by a sweep along x over each title's box and anchor square, grown by half
  // the reach (and a pixel to spare), then kept by the exact rule.
  std::vector<t_boite> enveloppesListes;
  std::vector<uint32_t> ordreListes;
  std::vector<t_boite> enveloppesTriees;

  // The box and anchor square of a title where its list was drawn up, grown by half the
  // reach (and a pixel to spare): two titles are neighbours only if these touch.
  t_boite enveloppeListe(size_t i) const {
    const double g = (kPortee + kMargeListes) / 2 + 1;
    const t_boite &b = boitesDepart[i], &c = ancresAutresA[i];
    return {std::min(b.l, c.l) - g, std::min(b.t, c.t) - g, std::max(b.r, c.r) + g, std::max(b.b, c.b) + g};
  }

  void dresserListes() {
    const size_t n = A.size();
    if (listeA.size() != n) {
      listeA.resize(n);
      for (std::vector<uint32_t>& l : listeA) l.reserve(32);
    }
    departListes.resize(n);
    enveloppesListes.resize(n);
    ordreListes.resize(n);
    boitesDepart = boitesA;
    for (size_t i = 0; i < n; ++i) {
      departListes[i] = {A[i].dx, A[i].dy};
      listeA[i].clear();
      enveloppesListes[i] = enveloppeListe(i);
      ordreListes[i] = uint32_t(i);
    }
    const std::vector<t_boite>& e = enveloppesListes;
    std::sort(ordreListes.begin(), ordreListes.end(), [&](uint32_t p, uint32_t q) { return e[p].l < e[q].l; });
    // The envelopes in sweep order, side by side for the inner loop.
    enveloppesTriees.resize(n);
    for (size_t u = 0; u < n; ++u) enveloppesTriees[u] = e[ordreListes[u]];
    const t_boite* et = enveloppesTriees.data();
    for (size_t u = 0; u < n; ++u) {
      const uint32_t i = ordreListes[u];
      const t_boite ei = et[u];
      for (size_t v = u + 1; v < n && et[v].l <= ei.r; ++v)
        if ((et[v].t <= ei.b) & (ei.t <= et[v].b)) {
          const uint32_t j = ordreListes[v];
          if (voisins(i, j)) listeA[i].push_back(j), listeA[j].push_back(i);
        }
    }
    for (std::vector<uint32_t>& l : listeA) std::sort(l.begin(), l.end());
    listesValides = true;
  }

  // Title i drifted too far: its list alone is drawn up again from where it stands now,
  // against where the others stood when theirs were (so each pair is still judged from
  // places no title has drifted more than half the margin from), and the others' lists
  // follow. Whoever was on the old list or is on the new one is told of the move.
  std::vector<uint32_t> tamponAncienne;
  void redresserListe(size_t i, const t_boite& p_avant) {
    std::vector<uint32_t>& ancienne = tamponAncienne;
    ancienne.swap(listeA[i]);
    std::vector<uint32_t>& nouvelle = listeA[i];
    nouvelle.clear();
    departListes[i] = {A[i].dx, A[i].dy};
    boitesDepart[i] = boitesA[i];
    const t_boite ei = enveloppesListes[i] = enveloppeListe(i);
    const t_boite* e = enveloppesListes.data();
    for (size_t j = 0; j < A.size(); ++j)
      if (touche(ei, e[j]) && j != i && voisins(i, j)) nouvelle.push_back(uint32_t(j));
    const uint32_t moi = uint32_t(i);
    size_t u = 0, v = 0;
    while (u < ancienne.size() || v < nouvelle.size()) {
      if (v == nouvelle.size() || (u < ancienne.size() && ancienne[u] < nouvelle[v])) {
        std::vector<uint32_t>& l = listeA[ancienne[u++]];
        l.erase(std::lower_bound(l.begin(), l.end(), moi));
      } else if (u == ancienne.size() || nouvelle[v] < ancienne[u]) {
        std::vector<uint32_t>& l = listeA[nouvelle[v++]];
        l.insert(std::lower_bound(l.begin(), l.end(), moi), moi);
      } else {
        ++u, ++v;
      }
    }
    signalerDeplacement(i, p_avant, &ancienne);
  }

  // The fixed titles and obstacle segments of title i stay put, so its lists of them hold
  // while the title itself stays within half kMargeFixes of where they were drawn up.
  static constexpr double kMargeFixes = 16;
  std::vector<std::pair<double, double>> departFixes;
  std::vector<char> fixesValides;

  void listesFixes(size_t i) {
    const t_titreAuto& a = A[i];
    if (fixesValides[i] && std::max(std::fabs(a.dx - departFixes[i].first), std::fabs(a.dy - departFixes[i].second)) <=
                               kMargeFixes / 2)
      return;
    fixesValides[i] = 1;
    departFixes[i] = {a.dx, a.dy};
    const t_boite zone = grossir(a.boite(), kPortee + kMargeFixes / 2);
    std::vector<size_t>& c = tamponListe;
    c.clear();
    ++tour;
    if (!B.empty()) gB->chercher(zone, marquesB, tour, c);
    std::sort(c.begin(), c.end());
    listeB[i].clear();
    for (size_t j : c)
      if (touche(zone, B[j])) listeB[i].push_back(uint32_t(j));
    c.clear();
    gO->chercher(zone, marquesO, tour, c);
    std::sort(c.begin(), c.end());
    listeO[i].clear();
    for (size_t j : c) ajouterSegments(j, zone, listeO[i]);
  }

  // The segments of polyline j whose extent touches the zone, in order.
  void ajouterSegments(size_t j, const t_boite& zone, std::vector<t_segment>& pv_segments) const {
    const t_obstacle& o = O[j];
    if (!touche(zone, o.enveloppe)) return;
    for (const t_segment& g : o.segments)
      if (!g.horsDe(zone)) pv_segments.push_back(g);
  }

  // TitreEnCollision of title i with its box at R, straight from its lists. What stopped
  // it is left in pv_arret (own anchor 0, then each listed title's box and anchor square,
  // the fixed titles and the segments, in that order), for heurteEntree.
  bool TitreEnCollision(size_t i, const t_boite& R, size_t& pv_arret) const {
    if (chevauche(R, ancresA[i])) return pv_arret = 0, true;
    const std::vector<uint32_t>& la = listeA[i];
    for (size_t u = 0; u < la.size(); ++u) {
      const uint32_t j = la[u];
      if (chevauche(R, boitesA[j])) return pv_arret = 1 + 2 * u, true;
      if (chevauche(R, ancresAutresA[j])) return pv_arret = 2 + 2 * u, true;
    }
    size_t e = 1 + 2 * la.size();
    for (uint32_t j : listeB[i]) {
      if (chevauche(R, B[j])) return pv_arret = e, true;
      ++e;
    }
    for (const t_segment& g : listeO[i]) {
      if (segmentTraverse(g, R)) return pv_arret = e, true;
      ++e;
    }
    return false;
  }

  // Whether entry p_entree of TitreEnCollision's order meets R.
  bool heurteEntree(size_t i, const t_boite& R, size_t p_entree) const {
    if (p_entree == 0) return chevauche(R, ancresA[i]);
    size_t e = p_entree - 1;
    const size_t nA = 2 * listeA[i].size();
    if (e < nA) {
      const uint32_t j = listeA[i][e / 2];
      return chevauche(R, (e & 1) ? ancresAutresA[j] : boitesA[j]);
    }
    e -= nA;
    if (e < listeB[i].size()) return chevauche(R, B[listeB[i][e]]);
    e -= listeB[i].size();
    return segmentTraverse(listeO[i][e], R);
  }

  // The displacement that keeps the box at least kBordVue inside the view.
  void BornerTitreDansVue(const t_titreAuto& a, double& pv_dx, double& pv_dy) const {
    double l = a.ax + pv_dx + a.decX, t = a.ay + pv_dy + a.decY;
    l = std::max(kBordVue, std::min(l, W - a.w - kBordVue));
    t = std::max(kBordVue, std::min(t, H - a.h - kBordVue));
    pv_dx = l - a.ax - a.decX;
    pv_dy = t - a.ay - a.decY;
  }

  // What the candidates of one title's ring search can meet, laid out flat: the boxes with
  // their weight factors (other titles, the squares about their anchors, fixed titles) and
  // the obstacle segments near the rings, each polyline's segments together and in order.
  struct t_boitePesee {
    t_boite b;
    double facteur;
    uint32_t id = 0;  // its place in the gathered order
  };
  std::vector<t_boitePesee> boitesAnneau;
  std::vector<t_segment> segmentsAnneau;
  std::vector<std::pair<double, uint32_t>> ordreAnneau;
  std::vector<t_boitePesee> tamponPesees;

  // Nearest boxes first, for the weighing: a try that cannot win meets its first contact
  // sooner (the terms are whole numbers, so their order does not change a complete sum).
  void trierAnneau(size_t i) {
    const t_titreAuto& a = A[i];
    std::vector<std::pair<double, uint32_t>>& ordre = ordreAnneau;
    ordre.clear();
    for (size_t k = 0; k < boitesAnneau.size(); ++k) {
      const double ex = boitesAnneau[k].b.cx() - a.ax, ey = boitesAnneau[k].b.cy() - a.ay;
      ordre.emplace_back(ex * ex + ey * ey, uint32_t(k));
    }
    std::sort(ordre.begin(), ordre.end());
    tamponPesees.swap(boitesAnneau);
    boitesAnneau.clear();
    for (const auto& [d, k] : ordre) boitesAnneau.push_back(tamponPesees[k]);
  }

  void rassemblerAnneau(size_t i, const t_boite& zone) {
    boitesAnneau.clear();
    candidats(zone, tamponCandidats, false);
    auto retenir = [&](const t_boite& b, double facteur) {
      if (touche(zone, b)) boitesAnneau.push_back({b, facteur, uint32_t(boitesAnneau.size())});
    };
    for (size_t j : tamponCandidats.A)
      if (j != i) {
        retenir(boitesA[j], kPoidsTitre);
        retenir(ancresAutresA[j], kPoidsAncreAutre);
      }
    for (size_t j : tamponCandidats.B) retenir(B[j], kPoidsFixe);
    segmentsAnneau.clear();
    std::vector<size_t>& lignes = tamponCandidats.O;
    std::sort(lignes.begin(), lignes.end());
    for (size_t j : lignes) {
      const t_obstacle& o = O[j];
      if (!touche(zone, o.enveloppe)) continue;
      for (const t_segment& g : o.segments)
        if (!g.horsDe(zone)) segmentsAnneau.push_back(g);
    }
  }

  // The first candidate of the search order that meets nothing (the plain collision test
  // without weights), or -1. The box or segment that stopped the last try is asked first,
  // since neighbouring tries mostly meet the same one. What stopped each try is kept in
  // bloqueurs (n for the view's edges and the own anchor).
  mutable std::vector<uint32_t> bloqueurs;
  template <class Candidat>
  // Rings before p_premier are not tried (nothing known stopped their places).
  long premierLibre(size_t i, size_t p_premier, size_t p_anneaux, size_t p_directions, Candidat&& candidat) const {
    const t_titreAuto& a = A[i];
    const t_boite propre = carre(a.ax, a.ay, kCarreAncre);
    const size_t nB = boitesAnneau.size(), n = nB + segmentsAnneau.size();
    auto heurte = [&](const t_boite& R, size_t c) {
      return c < nB ? chevauche(R, boitesAnneau[c].b) : segmentTraverse(segmentsAnneau[c - nB], R);
    };
    size_t dernier = n;
    // Every place tried sets its own; those of the rings not tried are left empty.
    bloqueurs.resize(p_anneaux * p_directions);
    std::fill(bloqueurs.begin(), bloqueurs.begin() + std::ptrdiff_t(p_premier * p_directions), uint32_t(n));
    for (size_t f = p_premier; f < p_anneaux; ++f)
      for (size_t d = 0; d < p_directions; ++d) {
        double dx, dy;
        candidat(f, d, dx, dy);
        const t_boite R = a.boite(dx, dy);
        uint32_t& bloqueur = bloqueurs[f * p_directions + d];
        bloqueur = uint32_t(n);
        if ((R.l < kBordVue) | (R.r > W - kBordVue) | (R.t < kBordVue) | (R.b > H - kBordVue) | chevauche(R, propre))
          continue;
        if (dernier < n && heurte(R, dernier)) {
          bloqueur = uint32_t(dernier);
          continue;
        }
        bool libre = true;
        for (size_t c = 0; c < n && libre; ++c)
          if (c != dernier && heurte(R, c)) libre = false, dernier = c;
        if (libre) return long(f * p_directions + d);
        bloqueur = uint32_t(dernier);
      }
    return -1;
  }

  // The heaviest term met by a weighing: a box (debut, its place in the list) or a polyline
  // (its segments debut to fin of the list).
  struct t_dominant {
    long terme = 0;
    bool ligne = false;
    size_t debut = 0, fin = 0;
  };

  // PoidsCollisionsTitre of title i with its box at R, for a box already known to collide,
  // from the ring search's gathered neighbourhood and the rounded distance p_distance. Every
  // term adds a whole non-negative amount, so the sum stops once it reaches p_borne, when the
  // box can no longer be a better choice (the weight returned is then only known to be
  // >= p_borne). Each polyline's length is summed in its own order before rounding. The
  // heaviest term met, if any, is left in pv_dominant.
  long PoidsCollisionsTitre(size_t i, const t_boite& R, long p_distance, long p_borne,
                            const std::vector<t_boitePesee>& p_boites, const std::vector<t_segment>& p_segments,
                            t_dominant& pv_dominant) const {
    const t_titreAuto& a = A[i];
    long poids = p_distance;
    if (R.l < kBordVue) poids += long(kPoidsBord);
    if (R.r > W - kBordVue) poids += long(kPoidsBord);
    if (R.t < kBordVue) poids += long(kPoidsBord);
    if (R.b > H - kBordVue) poids += long(kPoidsBord);
    poids += arrondi(kPoidsAncre * aireCommune(R, carre(a.ax, a.ay, kCarreAncre)));
    t_dominant dominant;
    // Most boxes miss R; a term of 0 is left out rather than rounded.
    for (size_t k = 0; k < p_boites.size(); ++k) {
      if (poids >= p_borne) break;
      const double aire = aireCommune(R, p_boites[k].b);
      if (aire > 0) {
        const long terme = arrondi(p_boites[k].facteur * aire);
        poids += terme;
        if (terme > dominant.terme) dominant = {terme, false, k, k + 1};
      }
    }
    for (size_t k = 0; k < p_segments.size() && poids < p_borne;) {
      const size_t debut = k;
      const uint32_t ligne = p_segments[k].polyligne;
      while (k < p_segments.size() && p_segments[k].polyligne == ligne) ++k;
      const long terme = termeLigneDans(p_segments.data() + debut, p_segments.data() + k, R, kPoidsPolyligne);
      if (terme > 0) {
        poids += terme;
        if (terme > dominant.terme) dominant = {terme, true, debut, k};
      }
    }
    if (dominant.terme > 0) pv_dominant = dominant;
    return poids;
  }

  // The radii at which a place box (w x h) centred that far from (ox, oy) can touch S: the
  // centre must lie in S grown by half the box, whose nearest and farthest points from
  // (ox, oy) bound that distance. Tolerances far above rounding.
  static std::pair<double, double> portee(const t_boite& S, double ox, double oy, double w, double h) {
    const double eps = 1e-3 + 1e-9 * (std::fabs(ox) + std::fabs(oy) + w + h + std::fabs(S.l) + std::fabs(S.r) +
                                      std::fabs(S.t) + std::fabs(S.b));
    const double l = S.l - w / 2 - eps - ox, r = S.r + w / 2 + eps - ox, t = S.t - h / 2 - eps - oy,
                 b = S.b + h / 2 + eps - oy;
    const double px = std::max(l, std::min(0.0, r)), py = std::max(t, std::min(0.0, b));
    const double fx = std::max(std::fabs(l), std::fabs(r)), fy = std::max(std::fabs(t), std::fabs(b));
    return {std::sqrt(px * px + py * py) - eps, std::sqrt(fx * fx + fy * fy) + eps};
  }

  // The boxes and segments each ring of places can touch, in the gathered order.
  std::vector<t_boitePesee> boitesParAnneau[std::size(kFacteursAnneau)];
  std::vector<t_segment> segmentsParAnneau[std::size(kFacteursAnneau)];

  void repartirParAnneau(size_t i) {
    const t_titreAuto& a = A[i];
    const double ox = a.ax + a.decX, oy = a.ay + a.decY;
    double rayons[std::size(kFacteursAnneau)];
    for (size_t f = 0; f < std::size(kFacteursAnneau); ++f) {
      rayons[f] = a.w * kFacteursAnneau[f] + kEcartAnneau;
      boitesParAnneau[f].clear(), segmentsParAnneau[f].clear();
    }
    for (const t_boitePesee& b : boitesAnneau) {
      const auto [proche, loin] = portee(b.b, ox, oy, a.w, a.h);
      for (size_t f = 0; f < std::size(kFacteursAnneau); ++f)
        if (!(rayons[f] < proche) && rayons[f] <= loin) boitesParAnneau[f].push_back(b);
    }
    for (const t_segment& g : segmentsAnneau) {
      const auto [proche, loin] = portee(g.etendue(), ox, oy, a.w, a.h);
      for (size_t f = 0; f < std::size(kFacteursAnneau); ++f)
        if (!(rayons[f] < proche) && rayons[f] <= loin) segmentsParAnneau[f].push_back(g);
    }
  }

  void rechercheAnneau(size_t i) {
    t_titreAuto& a = A[i];
    const double rayonMax = a.w * kFacteursAnneau[std::size(kFacteursAnneau) - 1] + kEcartAnneau;
    const double zx = a.ax + a.decX, zy = a.ay + a.decY;
    const t_directionsAnneau& directions = DirectionsAnneau();
    const size_t anneaux = std::size(kFacteursAnneau), nd = directions.size();
    // Place d of ring f (the search order is f * nd + d).
    auto candidat = [&](size_t f, size_t d, double& pv_dx, double& pv_dy) {
      const auto& [cosinus, sinus] = directions[d];
      const double rayon = a.w * kFacteursAnneau[f] + kEcartAnneau;
      const double cx = a.ax + rayon * cosinus, cy = a.ay + rayon * sinus;
      pv_dx = cx - a.w / 2 - a.ax, pv_dy = cy - a.h / 2 - a.ay;
    };
    // The plain test first: most titles find a free place early, and the weights matter
    // only when no place is free. Most find it on the first ring, which asks only what lies
    // near it; the others gather what every ring can reach and go on. Every place
    // box lies within half a box of its ring (a pixel to spare).
    const double rayon0 = a.w * kFacteursAnneau[0] + kEcartAnneau;
    const double m0x = rayon0 + a.w / 2 + 1, m0y = rayon0 + a.h / 2 + 1;
    rassemblerAnneau(i, {zx - m0x, zy - m0y, zx + m0x, zy + m0y});
    long libre = premierLibre(i, 0, 1, nd, candidat);
    if (libre < 0) {
      const double mx = rayonMax + a.w / 2 + 1, my = rayonMax + a.h / 2 + 1;
      rassemblerAnneau(i, {zx - mx, zy - my, zx + mx, zy + my});
      libre = premierLibre(i, 1, anneaux, nd, candidat);
    }
    if (libre >= 0) {
      double dx, dy;
      candidat(size_t(libre) / nd, size_t(libre) % nd, dx, dy);
      deplacer(i, dx, dy);
      return;
    }
    // Every place collides: the smallest weight, the first such in the search order. The
    // distance, the edge terms and the term of what stopped the place's plain test bound a
    // weight from below (every term is whole and non-negative, and a polyline's length is
    // at least that of one of its pieces), so most places are ruled out unsummed once a
    // near one weighs less. The stopping terms follow the gathered order, which trierAnneau
    // leaves in tamponPesees.
    const size_t nB = boitesAnneau.size(), nBloqueurs = nB + segmentsAnneau.size();
    trierAnneau(i);
    const std::vector<t_boitePesee>& boitesRassemblees = tamponPesees;
    auto termeBloqueur = [&](uint32_t c, const t_boite& R) -> long {
      if (c < nB) return arrondi(boitesRassemblees[c].facteur * aireCommune(R, boitesRassemblees[c].b));
      if (c < nBloqueurs) {
        const t_segment* g = &segmentsAnneau[c - nB];
        return termeLigneDans(g, g + 1, R, kPoidsPolyligne);
      }
      return 0;
    };
    double meilleurX = a.dx, meilleurY = a.dy;
    long meilleurPoids = std::numeric_limits<long>::max();
    // A place's box centre lies the ring's radius from the anchor, moved by the title's
    // offset: its rounded distance is at least that of the radius less the offset (rounding
    // never decreases a larger value; the margin covers far more than the arithmetic's error).
    const double marge = 1e-6 + 1e-12 * (std::fabs(a.ax) + std::fabs(a.ay) + std::fabs(a.decX) + std::fabs(a.decY) +
                                         a.w + a.h);
    const double decalage = std::hypot(a.decX, a.decY);
    repartirParAnneau(i);
    for (size_t f = 0; f < anneaux; ++f) {
      const double rayon = a.w * kFacteursAnneau[f] + kEcartAnneau;
      const long distanceMin = arrondi(std::max(0.0, rayon - decalage - marge));
      // The rings grow: from here on no place can weigh less.
      if (distanceMin >= meilleurPoids) break;
      // The heaviest term of the last place weighed on this ring mostly weighs on the next
      // ones too: with the stopping term, it bounds a place's weight from below, summed
      // when they are different boxes or polylines, else the larger of the two.
      t_dominant dominant;
      const std::vector<t_boitePesee>& boites = boitesParAnneau[f];
      const std::vector<t_segment>& segments = segmentsParAnneau[f];
      auto termeDominant = [&](const t_boite& R, uint32_t p_bloqueur, long p_terme) -> long {
        if (!dominant.ligne) {
          const t_boitePesee& b = boites[dominant.debut];
          const long t = arrondi(b.facteur * aireCommune(R, b.b));
          return b.id == p_bloqueur ? std::max(t, p_terme) : t + p_terme;
        }
        const long t =
            termeLigneDans(segments.data() + dominant.debut, segments.data() + dominant.fin, R, kPoidsPolyligne);
        const bool meme = p_bloqueur >= nB && p_bloqueur < nBloqueurs &&
                          segmentsAnneau[p_bloqueur - nB].polyligne == segments[dominant.debut].polyligne;
        return meme ? std::max(t, p_terme) : t + p_terme;
      };
      for (size_t d = 0; d < nd; ++d) {
        double dx, dy;
        candidat(f, d, dx, dy);
        const t_boite R = a.boite(dx, dy);
        const long bords = ((R.l < kBordVue) + (R.r > W - kBordVue) + (R.t < kBordVue) + (R.b > H - kBordVue)) *
                           long(kPoidsBord);
        if (distanceMin + bords >= meilleurPoids) continue;
        const uint32_t bloqueur = bloqueurs[f * nd + d];
        long terme = termeBloqueur(bloqueur, R);
        if (distanceMin + bords + terme >= meilleurPoids) continue;
        if (dominant.terme > 0) {
          terme = termeDominant(R, bloqueur, terme);
          if (distanceMin + bords + terme >= meilleurPoids) continue;
        }
        const double ex = R.cx() - a.ax, ey = R.cy() - a.ay;
        // Below the exact distance by far less than 1.
        if (std::sqrt(ex * ex + ey * ey) >= double(meilleurPoids) + 1) continue;
        const long distance = distanceArrondie(ex, ey);
        if (distance + bords + terme >= meilleurPoids) continue;
        const long poids =
            PoidsCollisionsTitre(i, R, distance, meilleurPoids, boites, segments, dominant);
        if (poids < meilleurPoids) meilleurPoids = poids, meilleurX = dx, meilleurY = dy;
      }
    }
    deplacer(i, meilleurX, meilleurY);
  }

  // Whether two titles' box centres coincide (sorted, equal centres lie side by side).
  std::vector<std::pair<double, double>> tamponCentres;
  bool centresCommuns() {
    std::vector<std::pair<double, double>>& c = tamponCentres;
    c.clear();
    for (const t_boite& b : boitesA) {
      if (!std::isfinite(b.cx()) || !std::isfinite(b.cy())) return true;
      c.emplace_back(b.cx(), b.cy());
    }
    std::sort(c.begin(), c.end());
    for (size_t k = 1; k < c.size(); ++k)
      if (c[k].first == c[k - 1].first && c[k].second == c[k - 1].second) return true;
    return false;
  }

  static void pousserBoite(const t_boite& R, t_boite S, double& pv_x, double& pv_y) {
    if (R.cx() == S.cx() && R.cy() == S.cy()) S.l += 1, S.r += 1;
    double dx, dy;
    if (R.l <= S.l && R.r >= S.r && R.t <= S.t && R.b >= S.b) {
      const double x1 = R.l - S.r, x2 = R.r - S.l, y1 = R.t - S.b, y2 = R.b - S.t;
      dx = std::fabs(x1) < std::fabs(x2) ? x1 : x2;
      dy = std::fabs(y1) < std::fabs(y2) ? y1 : y2;
    } else {
      const double iw = std::min(R.r, S.r) - std::max(R.l, S.l), ih = std::min(R.b, S.b) - std::max(R.t, S.t);
      if (!(iw > 0 && ih > 0)) return;
      dx = (iw + 5) / 2;
      if (R.cx() < S.cx()) dx = -dx;
      dy = (ih + 5) / 2;
      if (R.cy() < S.cy()) dy = -dy;
    }
    pv_x += kPartPoussee * dx;
    pv_y += kPartPoussee * dy;
  }

  static void pousserLigne(const t_boite& R, const std::vector<t_morceau>& morceaux, double& pv_x, double& pv_y) {
    if (morceaux.empty()) return;
    double mx = 0, my = 0;
    for (const t_morceau& m : morceaux) mx += (m.ax + m.bx) / 2, my += (m.ay + m.by) / 2;
    mx /= double(morceaux.size()), my /= double(morceaux.size());
    // The first end of largest hypot; squares decide unless two are too close to call.
    auto plusLoin = [&](double ox, double oy, double& rx, double& ry) {
      double d = -1, c = -1;
      for (const t_morceau& m : morceaux)
        for (auto [x, y] : {std::pair{m.ax, m.ay}, std::pair{m.bx, m.by}}) {
          const double ux = x - ox, uy = y - oy, cc = ux * ux + uy * uy;
          if (cc < c * (1 - 1e-9)) continue;
          if (cc > c * (1 + 1e-9) || c < 0) {
            d = -2, c = cc, rx = x, ry = y;  // the hypot is worked out only if needed
            continue;
          }
          if (d == -2) d = std::hypot(rx - ox, ry - oy);
          const double dd = std::hypot(ux, uy);
          if (dd > d) d = dd, c = cc, rx = x, ry = y;
        }
    };
    double e1x = 0, e1y = 0, e2x = 0, e2y = 0;
    plusLoin(mx, my, e1x, e1y);
    plusLoin(e1x, e1y, e2x, e2y);
    const double ux = e2x - e1x, uy = e2y - e1y, l = std::hypot(ux, uy);
    if (!(l > 0)) return;
    const double nx = -uy / l, ny = ux / l;
    double plusNeg = 0, plusPos = 0, negX = 0, negY = 0, posX = 0, posY = 0;
    for (auto [x, y] : {std::pair{R.l, R.t}, {R.r, R.t}, {R.r, R.b}, {R.l, R.b}}) {
      const double d = (x - e1x) * nx + (y - e1y) * ny;
      if (d < plusNeg) plusNeg = d, negX = x, negY = y;
      if (d > plusPos) plusPos = d, posX = x, posY = y;
    }
    const bool negatif = std::fabs(plusNeg) < plusPos;
    (void)negX, (void)negY, (void)posX, (void)posY;
    const double d = negatif ? plusNeg : plusPos;
    // The projection of the corner on the line, minus the corner.
    pv_x += kPartPousseeLigne * (-d * nx);
    pv_y += kPartPousseeLigne * (-d * ny);
  }

  double facteurAttraction = 0;

  // hypot(x, y) > p_d, without the slow hypot away from the limit.
  static bool plusLoinQue(double x, double y, double p_d) {
    const double carre = x * x + y * y, limite = p_d * p_d;
    if (carre > limite * (1 + 1e-9)) return true;
    if (carre < limite * (1 - 1e-9)) return false;
    return std::hypot(x, y) > p_d;
  }

  static void borner(double& v) { v = std::clamp(v, -kPasMax, kPasMax); }

  std::vector<t_morceau> tamponMorceaux;
  std::vector<uint32_t> evaluesRepulsion;

  bool repulsion() {
    std::vector<std::pair<double, double>>& pas = pasRepulsion;
    if (!listesValides) dresserListes();
    std::vector<uint32_t>& evalues = evaluesRepulsion;
    evalues.clear();
    for (size_t i = 0; i < A.size(); ++i) {
      if (aJourRepulsion[i]) continue;
      evalues.push_back(uint32_t(i));
      listesFixes(i);
      const t_boite R = A[i].boite();
      zoneRepulsion[i] = R;
      zonesJointes[i] = aJourAttraction[i] ? joindre(R, zoneAttraction[i]) : R;
      aJourRepulsion[i] = 1;
      pas[i] = {0.0, 0.0};
      auto& [px, py] = pas[i];
      const t_boite propre = carre(A[i].ax, A[i].ay, kCarreAncre);
      if (aireCommune(R, propre) > 0) pousserBoite(R, propre, px, py);
      // In index order, as when every pair is tried: the pushes add up in that order.
      for (uint32_t j : listeA[i]) {
        const t_boite& S = boitesA[j];
        if (chevauche(R, S)) pousserBoite(R, S, px, py);
        const t_boite& ancre = ancresA[j];
        if (chevauche(R, ancre)) pousserBoite(R, ancre, px, py);
      }
      for (uint32_t j : listeB[i])
        if (chevauche(R, B[j])) pousserBoite(R, B[j], px, py);
      const std::vector<t_segment>& segments = listeO[i];
      for (size_t k = 0; k < segments.size();) {
        std::vector<t_morceau>& m = tamponMorceaux;
        m.clear();
        const uint32_t ligne = segments[k].polyligne;
        for (; k < segments.size() && segments[k].polyligne == ligne; ++k) {
          const t_segment& g = segments[k];
          if (g.horsDe(R)) continue;
          double px = g.px, py = g.py, qx = g.qx, qy = g.qy;
          if (couperSegment(R, px, py, qx, qy)) m.push_back({px, py, qx, qy});
        }
        pousserLigne(R, m, px, py);
      }
    }
    // A title still up to date from an earlier round has neither moved nor changed its push
    // since then, so the same push leaves it where it stands again.
    bool bouge = false;
    for (const uint32_t i : evalues) {
      auto [px, py] = pas[i];
      borner(px), borner(py);
      double dx = A[i].dx + px, dy = A[i].dy + py;
      BornerTitreDansVue(A[i], dx, dy);
      bouge |= std::fabs(dx - A[i].dx) >= kMouvementMin || std::fabs(dy - A[i].dy) >= kMouvementMin;
      deplacer(i, dx, dy);
    }
    return bouge;
  }

  bool attraction(double c) {
    if (c != facteurAttraction) aJourAttraction.assign(A.size(), 0), facteurAttraction = c;
    bool bouge = false;
    for (size_t i = 0; i < A.size(); ++i) {
      if (aJourAttraction[i]) continue;
      // Only the title's own pull moves it in this pass, so its step is the same worked
      // out now as before the pass.
      double px = 0, py = 0;
      {
        const t_boite R = boitesA[i];
        const double ex = A[i].ax - R.cx(), ey = A[i].ay - R.cy();
        if (plusLoinQue(ex, ey, kDistanceAttraction)) px = 0.5 * c * ex, py = 0.5 * c * ey;
      }
      borner(px), borner(py);
      t_titreAuto& a = A[i];
      double nx = a.dx, ny = a.dy;
      BornerTitreDansVue(a, nx, ny);
      std::pair<double, double> essais[5];
      size_t n = 0;
      t_boite zone{1e300, 1e300, -1e300, -1e300};
      for (auto [sx, sy] : {std::pair{px, py}, {px, 0.0}, {0.0, py}, {px / 2, 0.0}, {0.0, py / 2}}) {
        double dx = a.dx + sx, dy = a.dy + sy;
        BornerTitreDansVue(a, dx, dy);
        essais[n++] = {dx, dy};
        const t_boite R = a.boite(dx, dy);
        zone = {std::min(zone.l, R.l), std::min(zone.t, R.t), std::max(zone.r, R.r), std::max(zone.b, R.b)};
      }
      if (!listesValides) dresserListes();
      listesFixes(i);
      zoneAttraction[i] = zone;
      zonesJointes[i] = aJourRepulsion[i] ? joindre(zone, zoneRepulsion[i]) : zone;
      aJourAttraction[i] = 1;
      // The shorter steps mostly meet what stopped the longer one: that is asked first.
      size_t arret = 0;
      for (size_t k = 0; k < n; ++k) {
        const t_boite R = a.boite(essais[k].first, essais[k].second);
        if (k > 0 && heurteEntree(i, R, arret)) continue;
        if (!TitreEnCollision(i, R, arret)) {
          nx = essais[k].first, ny = essais[k].second;
          break;
        }
      }
      bouge |= std::fabs(nx - a.dx) >= kMouvementMin || std::fabs(ny - a.dy) >= kMouvementMin;
      deplacer(i, nx, ny);
    }
    return bouge;
  }
};

}  // namespace

t_sizeReel TGraphicEditor32::TailleDuTitre(TCanvas* p_canvas, TBitmap32*, t_GraphicElement& e) {
  if (e.f_tailleTitre[0] >= 0 && e.f_tailleTitre[1] >= 0)
    return {float(e.f_tailleTitre[0]), float(e.f_tailleTitre[1])};
  if (e.Titre.empty()) return {0, 0};
  // Measured apart, so the surface's own font stays as it was.
  TBitmap32 police;
  if (p_canvas) {
    police.FontName = p_canvas->Font.Name;
    police.FontSize = p_canvas->Font.Size;
  } else {
    PoliceTitre(police, e, f_cadrage.echX);
  }
  const std::vector<std::string> lignes = LignesTitre(e.Titre);
  int32_t largeur = 0;
  for (const std::string& l : lignes) largeur = std::max(largeur, police.TextWidth(l));
  e.f_tailleTitre = {largeur, police.TextHeight("8p") * int32_t(lignes.size())};
  return {float(e.f_tailleTitre[0]), float(e.f_tailleTitre[1])};
}

t_RectReel TGraphicEditor32::RectangleDuTitre(TCanvas* p_canvas, TBitmap32* p_Bitmap32Dest, t_GraphicElement& e,
                                              float p_margin) {
  const t_sizeReel taille = TailleDuTitre(p_canvas, p_Bitmap32Dest, e);
  t_vect2 ancre = e.PosTitre;
  if (!e.UseCanvasCoordinates) ancre = ReelToCanvas(FPolaire ? PolaireToReel(ancre) : ancre);
  double x = ancre[0], y = ancre[1];
  const double w = taille.Width, h = taille.Height;
  if (e.EstEnPositionnementAutomatiqueDeTitre) {
    x += e.DeplacementTitreEnPositionnementAutoEnPixels[0];
    y += e.DeplacementTitreEnPositionnementAutoEnPixels[1];
  } else {
    if (e.CentrageTitreHoriz == CTH_Center) x -= std::nearbyint(w / 2);
    if (e.CentrageTitreHoriz == CTH_Right) x -= w;
    if (e.CentrageTitreVerti == CTV_Center) y -= std::nearbyint(h / 2);
    if (e.CentrageTitreVerti == CTV_Bottom) y -= h;
  }
  x += e.DecTitreHoriz, y += e.DecTitreVerti;
  return t_RectReel(float(x - p_margin), float(y - p_margin), float(w + 2 * p_margin), float(h + 2 * p_margin));
}

void TGraphicEditor32::PlacerTitresAutomatiquement(TBitmap32* p_bitmap, int32_t p_iterations) {
  t_placement p;
  p.W = width(), p.H = height();
  if (p.W <= 0 || p.H <= 0) return;
  CalculerCadre(p.W, p.H, f_cadrage);
  auto versCanvas = [&](const t_GraphicElement& e, const t_vect2& q) {
    return e.UseCanvasCoordinates ? q : ReelToCanvas(FPolaire ? PolaireToReel(q) : q);
  };
  // Lists A, B and O.
  std::vector<const t_GraphicElement*> obstacles;
  for (int32_t i = 0; i < FListeElements->Count(); ++i) {
    t_GraphicElement* e = FListeElements->element(i);
    if (!e) continue;
    if (!e->Titre.empty() && e->DessinerTitre) {
      if (e->EstEnPositionnementAutomatiqueDeTitre) {
        const t_sizeReel t = TailleDuTitre(nullptr, p_bitmap, *e);
        e->DeplacementTitreEnPositionnementAutoEnPixels = {-t.Width / 2, -t.Height / 2};
        const t_vect2 a = versCanvas(*e, e->PosTitre);
        if (std::isfinite(a[0]) && std::isfinite(a[1]) && std::fabs(a[0]) < 1e9 && std::fabs(a[1]) < 1e9)
          p.A.push_back({e, a[0], a[1], t.Width, t.Height, double(e->DecTitreHoriz), double(e->DecTitreVerti),
                         -t.Width / 2.0, -t.Height / 2.0});
      } else {
        const t_RectReel r = RectangleDuTitre(nullptr, p_bitmap, *e, 0);
        if (std::isfinite(r.Left()) && std::isfinite(r.Top()))
          p.B.push_back({r.Left(), r.Top(), r.Right(), r.Bottom()});
      }
    }
    if (e->ListePoints && e->RelierPoints && e->DessinerCourbe && !e->EstSuperposable && e->ListePoints->Count() > 1)
      obstacles.push_back(e);
  }
  // Nothing to place: the point lists are not converted.
  if (p.A.empty()) return;
  for (const t_GraphicElement* e : obstacles) {
    t_obstacle o;
    o.enveloppe = {1e300, 1e300, -1e300, -1e300};
    o.points.reserve(size_t(e->ListePoints->Count()));
    for (const t_vect2& q : e->ListePoints->Items()) {
      const t_vect2 c = versCanvas(*e, q);
      if (!std::isfinite(c[0]) || !std::isfinite(c[1])) continue;
      o.points.push_back(c);
      o.enveloppe.l = std::min(o.enveloppe.l, double(c[0])), o.enveloppe.r = std::max(o.enveloppe.r, double(c[0]));
      o.enveloppe.t = std::min(o.enveloppe.t, double(c[1])), o.enveloppe.b = std::max(o.enveloppe.b, double(c[1]));
    }
    if (o.points.size() < 2) continue;
    for (size_t k = 1; k < o.points.size(); ++k)
      o.segments.emplace_back(o.points[k - 1][0], o.points[k - 1][1], o.points[k][0], o.points[k][1],
                              uint32_t(p.O.size()));
    p.O.push_back(std::move(o));
  }
  p.indexer();
  // Ring search.
  for (size_t i = 0; i < p.A.size(); ++i) p.rechercheAnneau(i);
  // Untangling, when two box centres coincide at all.
  if (p.centresCommuns())
    for (size_t i = 0; i < p.A.size(); ++i)
      for (size_t j = i + 1; j < p.A.size(); ++j) {
        const t_boite a = p.A[i].boite(), b = p.A[j].boite();
        if (a.cx() == b.cx() && a.cy() == b.cy()) p.deplacer(j, p.A[j].dx + 1, p.A[j].dy + 1);
      }
  // Repulsion and attraction rounds.
  p.enRondes = true;
  bool bouge = true;
  for (int32_t r = 1; r <= p_iterations && bouge; ++r) {
    const bool repousse = p.repulsion();
    const double c = r < 2.0 * p_iterations / 3.0 ? kAttractionForte : kAttractionFaible;
    const bool attire = p.attraction(c);
    bouge = repousse || attire;
  }
  for (const t_titreAuto& a : p.A)
    a.e->DeplacementTitreEnPositionnementAutoEnPixels = {float(a.dx), float(a.dy)};
}
