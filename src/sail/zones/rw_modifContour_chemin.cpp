// Shortest path from a start through a set of points to an end: exact for small sets,
// a planar insertion heuristic (checked against a sort along the start-end line) beyond.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/zones/rw_modifContour.h"

namespace {

// Largest set searched exactly.
constexpr int32_t kNbMaxPointsRechercheExacte = 10;
// A crossing closer to the point than its foot by more than this hides the foot.
constexpr double kToleranceVisibilite = 1e-9;

// Casting the first operand makes each subtraction run in double.
double Distance3(const t_vect3& a, const t_vect3& b) {
  const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- Exact search

struct RechercheCheminExacte {
  RechercheCheminExacte(const t_vect3& p_debut, const t_vect3& p_fin, const std::vector<t_vect3>& p_points)
      : debut(p_debut), fin(p_fin), points(p_points) {}
  // Start, end and points are held by reference, so they must outlive the search object.
  const t_vect3& debut;
  const t_vect3& fin;
  const std::vector<t_vect3>& points;
  double minFinAuPoint = 0;  // lower bound of what any unfinished path still needs
  double meilleure = 0;
  std::vector<int32_t> meilleurOrdre, ordre;
  std::vector<bool> utilise;

  // Goes to the nearest unused point at each step. The result is a complete path whose length
  // gives etendre a finite bound to prune against, and it is the answer when nothing shorter turns
  // up.
  void cheminGlouton() {
    const size_t n = points.size();
    std::vector<bool> pris(n, false);
    t_vect3 courant = debut;
    meilleure = 0;
    meilleurOrdre.clear();
    for (size_t etape = 0; etape < n; ++etape) {
      size_t choisi = n;
      double dMin = std::numeric_limits<double>::infinity();
      for (size_t k = 0; k < n; ++k) {
        if (pris[k]) continue;
        const double d = Distance3(courant, points[k]);
        if (d < dMin) {
          dMin = d;
          choisi = k;
        }
      }
      pris[choisi] = true;
      meilleurOrdre.push_back(int32_t(choisi));
      meilleure += dMin;
      courant = points[choisi];
    }
    // Without points, courant is still the start and the length is the direct distance to the end.
    meilleure += Distance3(courant, fin);
  }

  // Depth-first search over the orders; longueur is the length from the start to dernier. ordre
  // and utilise describe the same partial path and are restored before each return.
  void etendre(const t_vect3& dernier, double longueur) {
    if (ordre.size() == points.size()) {
      const double total = longueur + Distance3(dernier, fin);
      if (total < meilleure) {
        meilleure = total;
        meilleurOrdre = ordre;
      }
      return;
    }
    for (size_t k = 0; k < points.size(); ++k) {
      if (utilise[k]) continue;
      const double l = longueur + Distance3(dernier, points[k]);
      // The last leg runs from some point to the end, so it costs at least minFinAuPoint. Example
      // on a line: start 0, points 1 and -2, end 3. The greedy path 0, 1, -2, 3 measures 9 and the
      // bound is 2; going to -2 then 1 gives 5 + 2 = 7, below 9, so it is explored and becomes the
      // best. Equal lengths are cut, so the earlier path stays.
      if (l + minFinAuPoint >= meilleure) continue;
      utilise[k] = true;
      ordre.push_back(int32_t(k));
      etendre(points[k], l);
      ordre.pop_back();
      utilise[k] = false;
    }
  }

  std::vector<int32_t> resoudre() {
    // Must come before etendre: meilleure starts at 0, and with that value the pruning test would
    // reject all branches.
    cheminGlouton();
    minFinAuPoint = std::numeric_limits<double>::infinity();
    for (const t_vect3& p : points) minFinAuPoint = std::min(minFinAuPoint, Distance3(fin, p));
    utilise.assign(points.size(), false);
    ordre.clear();
    etendre(debut, 0);
    return meilleurOrdre;
  }
};

// ---- Planar heuristic

struct Pt2 {
  double x = 0, y = 0;
};

double Distance2(const Pt2& a, const Pt2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Parameter along PQ of its crossing with segment AB; false when they do not cross.
bool CroisementSegments(const Pt2& P, const Pt2& Q, const Pt2& A, const Pt2& B, double& pv_t) {
  const double rx = Q.x - P.x, ry = Q.y - P.y, sx = B.x - A.x, sy = B.y - A.y;
  const double den = rx * sy - ry * sx;
  // Zero means parallel segments or one of zero length. Overlapping collinear segments therefore
  // count as not crossing, and the divisions below are protected.
  if (den == 0) return false;
  const double t = ((A.x - P.x) * sy - (A.y - P.y) * sx) / den;
  const double u = ((A.x - P.x) * ry - (A.y - P.y) * rx) / den;
  // Both ends are included, so touching at an endpoint is a crossing. Example: P (0,0), Q (2,0), A
  // (1,-1), B (1,1) give den 4, t 0.5 and u 0.5.
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  pv_t = t;
  return true;
}

double LongueurChemin2(const std::vector<int32_t>& p_chemin, const std::vector<Pt2>& p_pts) {
  double l = 0;
  for (size_t k = 0; k + 1 < p_chemin.size(); ++k) l += Distance2(p_pts[size_t(p_chemin[k])], p_pts[size_t(p_chemin[k + 1])]);
  return l;
}

// The path segment (by its start position) where P fits best: its perpendicular foot
// inside the segment and seen from P across no other part of the path; -1 when none.
int32_t SegmentInsertionVisible(const std::vector<int32_t>& p_chemin, const std::vector<Pt2>& p_pts, const Pt2& P) {
  int32_t meilleur = -1;
  double dMin = std::numeric_limits<double>::infinity();
  for (size_t s = 0; s + 1 < p_chemin.size(); ++s) {
    const Pt2 &A = p_pts[size_t(p_chemin[s])], &B = p_pts[size_t(p_chemin[s + 1])];
    const double lx = B.x - A.x, ly = B.y - A.y, l2 = lx * lx + ly * ly;
    // Coincident neighbours have no direction to project on, and l2 is the divisor below.
    if (l2 == 0) continue;
    // Example: A (0,0), B (4,0), P (1,3) give t = 4/16 = 0.25, a foot at (1,0) and a distance of
    // 3.
    const double t = ((P.x - A.x) * lx + (P.y - A.y) * ly) / l2;
    if (t < 0 || t > 1) continue;
    const Pt2 pied{A.x + t * lx, A.y + t * ly};
    const double d = Distance2(P, pied);
    if (d >= dMin) continue;
    bool visible = true;
    for (size_t o = 0; o + 1 < p_chemin.size() && visible; ++o) {
      if (o == s) continue;
      double tc;
      // tc is a fraction of the way from P to the foot, so tc * d is a distance. A neighbouring
      // segment that merely touches the foot at a shared vertex has tc near 1, and the tolerance
      // keeps it from hiding the foot.
      if (CroisementSegments(P, pied, p_pts[size_t(p_chemin[o])], p_pts[size_t(p_chemin[o + 1])], tc) &&
          tc * d < d - kToleranceVisibilite)
        visible = false;
    }
    if (!visible) continue;
    // Updated only for a visible foot, so a nearer but hidden segment does not shut out a farther
    // visible one.
    dMin = d;
    meilleur = int32_t(s);
  }
  return meilleur;
}

// Angle at P between the directions to A and to B.
double AngleEnP(const Pt2& P, const Pt2& A, const Pt2& B) {
  const double ax = A.x - P.x, ay = A.y - P.y, bx = B.x - P.x, by = B.y - P.y;
  // Gives 0 to pi whatever the lengths or the turning direction, with no normalisation. It is 0
  // when P coincides with A or B.
  return std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
}

// Places the point next to its nearest path vertex, on the side that opens more.
void InsererPresDuSommetLePlusProche(std::vector<int32_t>& p_chemin, const std::vector<Pt2>& p_pts, int32_t p_point) {
  const Pt2& P = p_pts[size_t(p_point)];
  size_t v = 0;
  double dMin = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < p_chemin.size(); ++k) {
    const double d = Distance2(P, p_pts[size_t(p_chemin[k])]);
    if (d < dMin) {
      dMin = d;
      v = k;
    }
  }
  bool apres;
  // These two cases keep the start first and the end last, and they also spare the general case
  // from reading a neighbour outside the path.
  if (v + 1 == p_chemin.size()) apres = false;  // never after the end
  else if (v == 0) apres = true;
  else {
    const Pt2& V = p_pts[size_t(p_chemin[v])];
    // A wider angle means P lies more nearly between the two vertices. Example: V (0,0), previous
    // (1,4), next (4,0), P (-1,-1) give about 23 degrees on the previous side and 34 on the next,
    // so P goes after V. A tie goes before.
    apres = AngleEnP(P, V, p_pts[size_t(p_chemin[v + 1])]) > AngleEnP(P, V, p_pts[size_t(p_chemin[v - 1])]);
  }
  p_chemin.insert(p_chemin.begin() + std::ptrdiff_t(apres ? v + 1 : v), p_point);
}

// Indices 0 .. n-1 are the points, n the start, n + 1 the end.
std::vector<int32_t> CheminInsertion(const std::vector<Pt2>& p_pts, int32_t n) {
  // Starts from the bare start-end segment; later insertions fall between those two, so they stay
  // at the ends.
  std::vector<int32_t> chemin{n, n + 1};
  std::vector<int32_t> restants(static_cast<size_t>(n));
  std::iota(restants.begin(), restants.end(), 0);
  while (!restants.empty()) {
    bool insere = true;
    // Each insertion changes the segments, so a point refused in one pass may fit in the next.
    // Passes repeat until one places nothing; then a single point is forced in beside its nearest
    // vertex and the passes resume. Each outer turn removes at least one point, so the loop ends.
    while (insere && !restants.empty()) {
      insere = false;
      for (size_t r = 0; r < restants.size();) {
        const int32_t s = SegmentInsertionVisible(chemin, p_pts, p_pts[size_t(restants[r])]);
        if (s < 0) {
          ++r;
          continue;
        }
        // Position s + 1 lies between the two ends of segment s. r is not advanced after the erase
        // because the next remaining point slides into its place.
        chemin.insert(chemin.begin() + s + 1, restants[r]);
        restants.erase(restants.begin() + std::ptrdiff_t(r));
        insere = true;
      }
    }
    if (restants.empty()) break;
    InsererPresDuSommetLePlusProche(chemin, p_pts, restants.front());
    restants.erase(restants.begin());
  }
  return chemin;
}

std::vector<int32_t> CheminProjection(const std::vector<Pt2>& p_pts, int32_t n) {
  const Pt2 &S = p_pts[size_t(n)], &E = p_pts[size_t(n + 1)];
  const double dx = E.x - S.x, dy = E.y - S.y;
  std::vector<int32_t> ordre(static_cast<size_t>(n));
  std::iota(ordre.begin(), ordre.end(), 0);
  // The dot product is not divided by the length, since only the order matters. With S (0,0) and E
  // (2,0), points at x 3 and 1 score 6 and 2 and are swapped. If S and E coincide all scores are 0
  // and the stable sort keeps the input order.
  auto abscisse = [&](int32_t k) { return (p_pts[size_t(k)].x - S.x) * dx + (p_pts[size_t(k)].y - S.y) * dy; };
  std::stable_sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) { return abscisse(a) < abscisse(b); });
  ordre.insert(ordre.begin(), n);
  ordre.push_back(n + 1);
  return ordre;
}

std::vector<int32_t> OrdreHeuristique(const t_vect3& p_start, const t_vect3& p_end, const std::vector<t_vect3>& p_points) {
  const int32_t n = int32_t(p_points.size());
  t_polygone_3d tous;
  // The order of these additions sets the numbering used by both path builders: points first, then
  // the start as n and the end as n + 1.
  for (const t_vect3& p : p_points) tous.ajouter(p);
  tous.ajouter(p_start);
  tous.ajouter(p_end);
  t_vect3 O, U, V, N;
  tous.GetPlanMoyen(O, U, V, N, /*p_polyFerme=*/false, /*p_modeCalculRefU=*/0, /*p_refUDefautPourMode1=*/0);
  std::vector<Pt2> pts;
  for (const t_vect3& p : tous.Items()) {
    const t_vect3 w{p[0] - O[0], p[1] - O[1], p[2] - O[2]};
    // The offset along N is dropped, so the two candidates are compared by their projected
    // lengths, not their lengths in space.
    pts.push_back({produit_scalaire_3d(w, U), produit_scalaire_3d(w, V)});
  }
  std::vector<int32_t> insertion = CheminInsertion(pts, n);
  std::vector<int32_t> projection = CheminProjection(pts, n);
  const std::vector<int32_t>& choisi =
      LongueurChemin2(insertion, pts) < LongueurChemin2(projection, pts) ? insertion : projection;
  // Both candidates begin with the start and finish with the end, which are stripped so that only
  // indices into p_points remain.
  return std::vector<int32_t>(choisi.begin() + 1, choisi.end() - 1);
}

}  // namespace

bool OrdonnerPointsCheminMinimal(const t_vect3& p_start, const t_vect3& p_end, t_liste_vect3& p_points,
                                 bool p_forward) {
  // A copy is needed because p_points is emptied before being refilled from these values.
  const std::vector<t_vect3> points = p_points.Items();
  std::vector<int32_t> ordre;
  // The number of orders grows as a factorial, already 3,628,800 for 10 points, hence the switch
  // of method beyond that size.
  if (points.size() <= size_t(kNbMaxPointsRechercheExacte)) {
    ordre = RechercheCheminExacte(p_start, p_end, points).resoudre();
  } else {
    ordre = OrdreHeuristique(p_start, p_end, points);
  }
  // The path is still computed from start to end; only the listing is turned round, so the points
  // then run from p_end's side to p_start's.
  if (!p_forward) std::reverse(ordre.begin(), ordre.end());
  p_points.vider();
  for (int32_t k : ordre) p_points.ajouter(points[size_t(k)]);
  return true;
}
