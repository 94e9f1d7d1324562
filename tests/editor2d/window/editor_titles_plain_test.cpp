// The editor's title placement against a plain one that tries every candidate against every
// title, fixed title and polyline, as the rules read: the indexes, bins and shortcuts of the
// editor must give the very same displacements.

#include <gtest/gtest.h>

#include "editor_titles_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/UnitKRectangle.h"
#include "foundation/vector_lists.h"
#include "editor2d/window/graphic_editor32.h"

namespace editor_titles_plain_test {

// Edges in canvas pixels, with y growing downwards. Zero width or height is allowed: such a box
// still has a centre, but aire gives it no overlap with anything.
struct Boite {
  double l = 0, t = 0, r = 0, b = 0;
  double cx() const { return (l + r) / 2; }
  double cy() const { return (t + b) / 2; }
};

Boite carre(double x, double y, double cote) { return {x - cote / 2, y - cote / 2, x + cote / 2, y + cote / 2}; }

// Boxes that only share an edge give 0, as both extents must be strictly positive. Spans 0..10 and
// 8..20 in x with 0..10 and 5..9 in y give 2 * 4 = 8.
double aire(const Boite& a, const Boite& b) {
  const double w = std::min(a.r, b.r) - std::max(a.l, b.l), h = std::min(a.b, b.b) - std::max(a.t, b.t);
  return (w > 0 && h > 0) ? w * h : 0;
}

// Halves go to the even neighbour under the default rounding mode, so 2.5 gives 2. The clamp comes
// first because converting a double that is out of range for the integer type is undefined.
long arrondi(double v) { return std::isfinite(v) ? long(std::nearbyint(std::clamp(v, -1e15, 1e15))) : 0; }

// Liang-Barsky clipping of pq to the box.
bool couper(const Boite& R, double& px, double& py, double& qx, double& qy) {
  // The part still inside runs from t0 to t1, as fractions of pq; each edge can only narrow it.
  double t0 = 0, t1 = 1;
  const double dx = qx - px, dy = qy - py;
  // p is the speed towards the outside of an edge, q the distance left to it. A negative p means
  // entering, so t0 rises; a positive p means leaving, so t1 drops; 0 means parallel, kept when on
  // or inside the edge.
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
  // Strict, so a segment meeting the box at a single corner point is dropped. A zero-length
  // segment inside the box passes, since p is 0 at all four edges and the range stays 0..1.
  if (!(t1 > t0)) return false;
  const double ax = px + t0 * dx, ay = py + t0 * dy, bx = px + t1 * dx, by = py + t1 * dy;
  px = ax, py = ay, qx = bx, qy = by;
  return true;
}

struct Morceau {
  double ax, ay, bx, by;
};

// Clips each pair of consecutive points by itself, so a polyline that leaves the box and returns
// yields several pieces. Fewer than two points yield none.
std::vector<Morceau> morceaux(const std::vector<t_vect2>& o, const Boite& R) {
  std::vector<Morceau> m;
  for (size_t i = 1; i < o.size(); ++i) {
    double px = o[i - 1][0], py = o[i - 1][1], qx = o[i][0], qy = o[i][1];
    if (couper(R, px, py, qx, qy)) m.push_back({px, py, qx, qy});
  }
  return m;
}

// A zero-length piece adds nothing, so a repeated point inside the box is no collision here,
// although pousserLigne still counts it in its mean.
double longueur(const std::vector<t_vect2>& o, const Boite& R) {
  double l = 0;
  for (const Morceau& m : morceaux(o, R)) l += std::hypot(m.bx - m.ax, m.by - m.ay);
  return l;
}

// Adds to x and y the push that S gives R; the caller sums the pushes of all obstacles before
// moving anything. S is a copy so that it can be shifted by 1 when the centres coincide, which
// breaks the tie in x.
void pousserBoite(const Boite& R, Boite S, double& x, double& y) {
  if (R.cx() == S.cx() && R.cy() == S.cy()) S.l += 1, S.r += 1;
  double dx, dy;
  if (R.l <= S.l && R.r >= S.r && R.t <= S.t && R.b >= S.b) {
    const double x1 = R.l - S.r, x2 = R.r - S.l, y1 = R.t - S.b, y2 = R.b - S.t;
    dx = std::fabs(x1) < std::fabs(x2) ? x1 : x2;
    dy = std::fabs(y1) < std::fabs(y2) ? y1 : y2;
  } else {
    const double iw = std::min(R.r, S.r) - std::max(R.l, S.l), ih = std::min(R.b, S.b) - std::max(R.t, S.t);
    if (!(iw > 0 && ih > 0)) return;
    // Half of the overlap plus 5, directed away from the centre of S and scaled by 0.3 below. An
    // overlap 15 wide gives 10, so 3 pixels.
    dx = (iw + 5) / 2;
    if (R.cx() < S.cx()) dx = -dx;
    dy = (ih + 5) / 2;
    if (R.cy() < S.cy()) dy = -dy;
  }
  x += 0.3 * dx;
  y += 0.3 * dy;
}

// Pushes R sideways off the line through its clipped pieces, towards the side that needs the
// shorter move. For a box spanning 10..40 in x and a vertical line at 20, the corners reach 10 to
// the left and 20 to the right, so the box moves right by 1.05 * 10 = 10.5 and clears the line.
void pousserLigne(const Boite& R, const std::vector<Morceau>& m, double& x, double& y) {
  if (m.empty()) return;
  double mx = 0, my = 0;
  for (const Morceau& s : m) mx += (s.ax + s.bx) / 2, my += (s.ay + s.by) / 2;
  mx /= double(m.size()), my /= double(m.size());
  auto plusLoin = [&](double ox, double oy, double& rx, double& ry) {
    // Starting below 0 accepts even a point at distance 0, so rx and ry are set when all ends
    // coincide.
    double d = -1;
    for (const Morceau& s : m)
      for (auto [px, py] : {std::pair{s.ax, s.ay}, std::pair{s.bx, s.by}}) {
        const double dd = std::hypot(px - ox, py - oy);
        if (dd > d) d = dd, rx = px, ry = py;
      }
  };
  // The end farthest from the mean, then the end farthest from that one, stand for the direction
  // of a line that may bend inside the box.
  double e1x = 0, e1y = 0, e2x = 0, e2y = 0;
  plusLoin(mx, my, e1x, e1y);
  plusLoin(e1x, e1y, e2x, e2y);
  const double ux = e2x - e1x, uy = e2y - e1y, l = std::hypot(ux, uy);
  // Pieces that collapse to one point have no direction; leaving here also avoids dividing by 0.
  if (!(l > 0)) return;
  const double nx = -uy / l, ny = ux / l;
  double plusNeg = 0, plusPos = 0;
  for (auto [px, py] : {std::pair{R.l, R.t}, {R.r, R.t}, {R.r, R.b}, {R.l, R.b}}) {
    const double d = (px - e1x) * nx + (py - e1y) * ny;
    plusNeg = std::min(plusNeg, d), plusPos = std::max(plusPos, d);
  }
  // If all corners lie on one side, the other extreme is still 0 and is chosen, so there is no
  // push.
  const double d = std::fabs(plusNeg) < plusPos ? plusNeg : plusPos;
  x += 1.05 * (-d * nx);
  y += 1.05 * (-d * ny);
}

// The placement as the rules read, every candidate against everything.
struct Simple {
  struct Titre {
    t_GraphicElement* e;
    double ax, ay, w, h, decX, decY, dx, dy;
    // The displacement moves the top left corner, not the centre: with no offset, x = -w/2 and y =
    // -h/2 centre the title on its anchor.
    Boite boite(double x, double y) const {
      const double l = ax + x + decX, t = ay + y + decY;
      return {l, t, l + w, t + h};
    }
    Boite boite() const { return boite(dx, dy); }
  };
  int W, H;
  // A holds the automatic titles, B the boxes of the fixed ones, O the obstacle polylines. placer
  // appends to them without clearing, so a Simple serves one call.
  std::vector<Titre> A;
  std::vector<Boite> B;
  std::vector<std::vector<t_vect2>> O;

  // Weight of putting title i at R: distance to the anchor, 100 for each view edge closer than 5,
  // and scaled overlaps. Each term is rounded by itself, so summing before rounding would change
  // the ranking. Other titles count where they stand now.
  long poids(size_t i, const Boite& R, bool& collision) const {
    const Titre& a = A[i];
    long p = arrondi(std::hypot(R.cx() - a.ax, R.cy() - a.ay));
    collision = false;
    for (bool bord : {R.l < 5, R.r > W - 5, R.t < 5, R.b > H - 5})
      if (bord) p += 100, collision = true;
    auto ajouter = [&](double v, double facteur) {
      // Tested on the raw value: an overlap too small to add weight after rounding still makes the
      // place a collision.
      if (v > 0) collision = true;
      p += arrondi(facteur * v);
    };
    ajouter(aire(R, carre(a.ax, a.ay, 8)), 4);
    for (size_t j = 0; j < A.size(); ++j)
      if (j != i) {
        ajouter(aire(R, A[j].boite()), 2);
        ajouter(aire(R, carre(A[j].ax, A[j].ay, 24)), 4);
      }
    for (const Boite& S : B) ajouter(aire(R, S), 8);
    for (const auto& o : O) ajouter(longueur(o, R), 40);
    return p;
  }

  // The obstacles of poids without the view edges, which borner takes care of in attraction.
  bool enCollision(size_t i, const Boite& R) const {
    if (aire(R, carre(A[i].ax, A[i].ay, 8)) > 0) return true;
    for (size_t j = 0; j < A.size(); ++j)
      if (j != i && (aire(R, A[j].boite()) > 0 || aire(R, carre(A[j].ax, A[j].ay, 24)) > 0)) return true;
    for (const Boite& S : B)
      if (aire(R, S) > 0) return true;
    for (const auto& o : O)
      if (longueur(o, R) > 0) return true;
    return false;
  }

  void borner(const Titre& a, double& dx, double& dy) const {
    double l = a.ax + dx + a.decX, t = a.ay + dy + a.decY;
    // The lower bound is applied last and wins. In a 400 wide view a title 30 wide keeps its left
    // edge in 5..365; one 500 wide gets 5 and sticks out on the right.
    l = std::max(5.0, std::min(l, W - a.w - 5));
    t = std::max(5.0, std::min(t, H - a.h - 5));
    dx = l - a.ax - a.decX;
    dy = t - a.ay - a.decY;
  }

  // Takes the first free place on five growing rings, or else the lightest one. Angle 0 of the
  // smallest ring comes first: a title 40 wide has its centre 25 right of the anchor, so its left
  // edge 5 from it.
  void anneau(size_t i) {
    Titre& a = A[i];
    bool premier = true;
    long meilleur = 0;
    double mx = a.dx, my = a.dy;
    for (double f : {0.5, 0.75, 1.0, 1.25, 1.5})
      for (int32_t angle = 0; angle < 360; angle += 2) {
        const double rad = angle * M_PI / 180.0, rayon = a.w * f + 5;
        const double cx = a.ax + rayon * std::cos(rad), cy = a.ay + rayon * std::sin(rad);
        const double dx = cx - a.w / 2 - a.ax, dy = cy - a.h / 2 - a.ay;
        bool collision = false;
        const long p = poids(i, a.boite(dx, dy), collision);
        if (!collision) {
          a.dx = dx, a.dy = dy;
          return;
        }
        // Strict, so the earliest of equally light places wins.
        if (premier || p < meilleur) meilleur = p, mx = dx, my = dy, premier = false;
      }
    a.dx = mx, a.dy = my;
  }

  // All pushes are computed from the same positions and applied afterwards, so the list order
  // gives no title an advantage. Moving titles inside the first loop would change the result.
  bool repulsion() {
    std::vector<std::pair<double, double>> pas(A.size(), {0.0, 0.0});
    for (size_t i = 0; i < A.size(); ++i) {
      const Boite R = A[i].boite();
      auto& [px, py] = pas[i];
      const Boite propre = carre(A[i].ax, A[i].ay, 8);
      if (aire(R, propre) > 0) pousserBoite(R, propre, px, py);
      for (size_t j = 0; j < A.size(); ++j) {
        if (j == i) continue;
        if (aire(R, A[j].boite()) > 0) pousserBoite(R, A[j].boite(), px, py);
        // The anchors of other titles repel with a side of 8, while poids and enCollision use 24.
        const Boite ancre = carre(A[j].ax, A[j].ay, 8);
        if (aire(R, ancre) > 0) pousserBoite(R, ancre, px, py);
      }
      for (const Boite& S : B)
        if (aire(R, S) > 0) pousserBoite(R, S, px, py);
      for (const auto& o : O) pousserLigne(R, morceaux(o, R), px, py);
    }
    bool bouge = false;
    for (size_t i = 0; i < A.size(); ++i) {
      const double px = std::clamp(pas[i].first, -16.0, 16.0), py = std::clamp(pas[i].second, -16.0, 16.0);
      double dx = A[i].dx + px, dy = A[i].dy + py;
      borner(A[i], dx, dy);
      // Measured after borner, so a title pressed against the view margin does not count as
      // moving.
      bouge |= std::fabs(dx - A[i].dx) >= 2 || std::fabs(dy - A[i].dy) >= 2;
      A[i].dx = dx, A[i].dy = dy;
    }
    return bouge;
  }

  // Pulls titles back towards their anchors. With c = 0.4 a gap of 50 gives a step of 10. Unlike
  // in repulsion, the moves are applied one by one, so a title is checked against the new places
  // of those before it.
  bool attraction(double c) {
    std::vector<std::pair<double, double>> pas(A.size(), {0.0, 0.0});
    for (size_t i = 0; i < A.size(); ++i) {
      const Boite R = A[i].boite();
      const double ex = A[i].ax - R.cx(), ey = A[i].ay - R.cy();
      if (std::hypot(ex, ey) > 5) pas[i] = {0.5 * c * ex, 0.5 * c * ey};
    }
    bool bouge = false;
    for (size_t i = 0; i < A.size(); ++i) {
      Titre& a = A[i];
      const double px = std::clamp(pas[i].first, -16.0, 16.0), py = std::clamp(pas[i].second, -16.0, 16.0);
      double nx = a.dx, ny = a.dy;
      borner(a, nx, ny);
      // Full step, each axis alone, then half of each axis. If all five collide, the title keeps
      // its clamped current place.
      for (auto [sx, sy] : {std::pair{px, py}, {px, 0.0}, {0.0, py}, {px / 2, 0.0}, {0.0, py / 2}}) {
        double dx = a.dx + sx, dy = a.dy + sy;
        borner(a, dx, dy);
        if (!enCollision(i, a.boite(dx, dy))) {
          nx = dx, ny = dy;
          break;
        }
      }
      bouge |= std::fabs(nx - a.dx) >= 2 || std::fabs(ny - a.dy) >= 2;
      a.dx = nx, a.dy = ny;
    }
    return bouge;
  }

  // The displacements of the automatic titles, in list order; anchors in canvas pixels.
  std::vector<t_vect2> placer(TGraphicEditor32& e, int32_t p_rounds) {
    W = e.width(), H = e.height();
    for (int32_t k = 0; k < e.ListeElements().Count(); ++k) {
      t_GraphicElement* el = e.ListeElements().element(k);
      if (!el->Titre.empty() && el->DessinerTitre) {
        if (el->EstEnPositionnementAutomatiqueDeTitre) {
          // Sizes and fixed boxes come from the editor itself, so the comparison covers placement,
          // not text measuring.
          const t_sizeReel t = e.TailleDuTitre(nullptr, nullptr, *el);
          A.push_back({el, el->PosTitre[0], el->PosTitre[1], t.Width, t.Height, double(el->DecTitreHoriz),
                       double(el->DecTitreVerti), -t.Width / 2.0, -t.Height / 2.0});
        } else {
          const t_RectReel r = e.RectangleDuTitre(nullptr, nullptr, *el, 0);
          B.push_back({r.Left(), r.Top(), r.Right(), r.Bottom()});
        }
      }
      if (el->ListePoints && el->RelierPoints && el->DessinerCourbe && !el->EstSuperposable &&
          el->ListePoints->Count() > 1)
        O.emplace_back(el->ListePoints->Items().begin(), el->ListePoints->Items().end());
    }
    // Each title sees the earlier ones on their chosen rings and the later ones still centred on
    // their anchors.
    for (size_t i = 0; i < A.size(); ++i) anneau(i);
    for (size_t i = 0; i < A.size(); ++i)
      for (size_t j = i + 1; j < A.size(); ++j) {
        const Boite a = A[i].boite(), b = A[j].boite();
        // Compares current places, so the shifts cascade: three titles at one centre end at +0, +1
        // and +2. Empty boxes need this, since without area they never repel each other.
        if (a.cx() == b.cx() && a.cy() == b.cy()) A[j].dx += 1, A[j].dy += 1;
      }
    bool bouge = true;
    for (int32_t r = 1; r <= p_rounds && bouge; ++r) {
      const bool repousse = repulsion();
      // With 100 rounds the factor is 0.4 up to round 66 and 0.2 from 67 on; with 3 rounds only
      // the first uses 0.4.
      const bool attire = attraction(r < 2.0 * p_rounds / 3.0 ? 0.4 : 0.2);
      // Both results are stored first, as calling the two inside the || would skip attraction
      // whenever repulsion moved something.
      bouge = repousse || attire;
    }
    std::vector<t_vect2> d;
    for (const Titre& a : A) d.push_back({float(a.dx), float(a.dy)});
    return d;
  }
};

// A view of the given size with titles and polylines in canvas pixels.
struct Vue : VueTitresPixels {
  using VueTitresPixels::VueTitresPixels;
  t_GraphicElement& titre(float x, float y, bool p_auto, const std::string& p_texte) {
    return el_(ajouterTitre(x, y, p_auto, p_texte));
  }
  // Random titles (one in p_fixes fixed) and wandering polylines of p_points points.
  void remplir(uint32_t p_graine, int p_titres, int p_fixes, int p_lignes, int p_points) {
    // A fixed seed repeats the same content with a given standard library. The polylines may
    // wander out of the view.
    std::mt19937 alea(p_graine);
    std::uniform_real_distribution<float> x(0, float(e->width())), y(0, float(e->height())), pas(-12, 12);
    for (int i = 0; i < p_lignes; ++i) {
      std::vector<t_vect2> pts{{x(alea), y(alea)}};
      for (int k = 1; k < p_points; ++k) pts.push_back({pts.back()[0] + pas(alea), pts.back()[1] + pas(alea)});
      polyligne(pts);
    }
    for (int i = 0; i < p_titres; ++i)
      titre(x(alea), y(alea), p_fixes == 0 || i % p_fixes != 0, (i % 7 == 3 ? "Two\nlines " : "T") + std::to_string(i));
  }
};

// remplir is a plain function pointer, so the lambdas below cannot capture.
struct Cas {
  const char* nom;
  int w, h, rondes;
  void (*remplir)(Vue&);
};

const Cas kCas[] = {
    {"lone title", 400, 300, 100, [](Vue& v) { v.titre(200, 150, true, "Label"); }},
    {"shared anchor and a fixed title", 400, 300, 100,
     [](Vue& v) {
       for (int k = 0; k < 6; ++k) v.titre(200, 150, true, "Label");
       v.titre(205, 150, false, "Fixed").CentrageTitreVerti = CTV_Center;
     }},
    {"edges, offsets, empty boxes and a line", 400, 300, 100,
     [](Vue& v) {
       v.titre(2, 2, true, "Corner").f_tailleTitre = {0, 0};
       v.titre(398, 298, true, "Far corner");
       v.titre(200, 0, true, "A rather longer title");
       t_GraphicElement& d = v.titre(-30, 150, true, "Outside");
       d.DecTitreHoriz = 7, d.DecTitreVerti = -4;
       v.polyligne({{215, 100}, {215, 200}, {260, 240}});
       v.polyligne({{100, 100}, {300, 100}}).EstSuperposable = true;
     }},
    {"no free place among fixed titles", 400, 300, 100,
     [](Vue& v) {
       for (int y = 60; y <= 240; y += 12)
         for (int x = 80; x <= 320; x += 40) v.titre(float(x), float(y), false, "Fixed");
       v.titre(200, 150, true, "Label");
       v.titre(210, 160, true, "Other");
     }},
    {"points sharing an anchor are untangled in turn", 400, 300, 100,
     [](Vue& v) {
       // Empty boxes at one anchor all take the same first ring place, (155, 100), and depend on
       // the later shift to come apart.
       for (int k = 0; k < 4; ++k) v.titre(150, 100, true, "Point").f_tailleTitre = {0, 0};
       v.titre(150, 100, true, "Label");
       v.titre(300, 200, true, "Other").f_tailleTitre = {0, 0};
       v.titre(300, 200, true, "Other").f_tailleTitre = {0, 0};
     }},
    {"titles and polylines", 400, 300, 100, [](Vue& v) { v.remplir(7, 30, 5, 5, 3); }},
    {"crowded, weighed places", 400, 300, 100, [](Vue& v) { v.remplir(3, 120, 10, 20, 15); }},
    {"three rounds", 400, 300, 3, [](Vue& v) { v.remplir(5, 60, 0, 10, 10); }},
    {"small view", 100, 100, 100, [](Vue& v) { v.remplir(9, 80, 0, 3, 10); }},
    {"a labelled chart", 800, 600, 100, [](Vue& v) { v.remplir(11, 150, 0, 50, 20); }},
    {"a crowded labelled chart", 800, 600, 100, [](Vue& v) { v.remplir(13, 200, 0, 50, 20); }},
    {"long lines stop and weigh the places", 300, 200, 100,
     [](Vue& v) {
       v.remplir(17, 50, 6, 0, 0);
       // The last point is given twice, which ends the polyline with a zero-length segment.
       for (int k = 0; k < 12; ++k)
         v.polyligne({{0, float(8 + 16 * k)}, {300, float(200 - 16 * k)}, {150, float(16 * k)}, {150, float(16 * k)}});
     }},
};

}  // namespace editor_titles_plain_test

using namespace editor_titles_plain_test;

// Runs the editor, then Simple on the same view, and compares floats exactly. Even the order of
// additions in Simple therefore matters: an equivalent rewrite can change the last bits.
TEST(EditorTitlesPlain, PlacesAsTryingEveryCandidateAgainstEverything) {
  for (const Cas& c : kCas) {
    Vue v(c.w, c.h);
    c.remplir(v);
    v.e->PlacerTitresAutomatiquement(nullptr, c.rondes);
    Simple simple;
    const std::vector<t_vect2> attendu = simple.placer(*v.e, c.rondes);
    ASSERT_EQ(attendu.size(), simple.A.size());
    for (size_t i = 0; i < attendu.size(); ++i) {
      // A keeps pointers to the live records, so this reads what the editor stored.
      const t_vect2 d = simple.A[i].e->DeplacementTitreEnPositionnementAutoEnPixels;
      EXPECT_EQ(d[0], attendu[i][0]) << c.nom << ", title " << i;
      EXPECT_EQ(d[1], attendu[i][1]) << c.nom << ", title " << i;
    }
  }
}
