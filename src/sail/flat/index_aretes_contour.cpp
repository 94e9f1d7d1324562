#include "sail/flat/index_aretes_contour.h"

#include <algorithm>
#include <cmath>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_routines.h"

namespace {

// A division of [p_min, p_max] into about p_nombre equal cells (one when it is empty).
void diviser(double p_min, double p_max, int32_t p_nombre, double& pv_origine, double& pv_pas, int32_t& pv_nombre) {
  pv_origine = p_min;
  pv_nombre = std::max(1, p_nombre);
  pv_pas = p_max > p_min ? (p_max - p_min) / pv_nombre : 1.0;
}

// Fills the buckets from the cell ranges of each edge: a count, the running starts, then
// the edge numbers in ascending order within each bucket.
template <typename Cellules>
void remplir(int32_t p_nbCellules, int32_t p_nbAretes, Cellules p_cellules, std::vector<int32_t>& pv_debut,
             std::vector<int32_t>& pv_aretes) {
  pv_debut.assign(size_t(p_nbCellules) + 1, 0);
  for (int32_t k = 0; k < p_nbAretes; ++k) p_cellules(k, [&](int32_t c) { ++pv_debut[size_t(c) + 1]; });
  for (size_t c = 1; c < pv_debut.size(); ++c) pv_debut[c] += pv_debut[c - 1];
  pv_aretes.assign(size_t(pv_debut.back()), 0);
  std::vector<int32_t> suivant(pv_debut.begin(), pv_debut.end() - 1);
  for (int32_t k = 0; k < p_nbAretes; ++k)
    p_cellules(k, [&](int32_t c) { pv_aretes[size_t(suivant[size_t(c)]++)] = k; });
}

}  // namespace

int32_t t_indexAretesContour::t_division::cellule(double p_v) const {
  // Monotone in p_v, so a value inside an edge's range falls in one of the edge's cells.
  const double c = std::floor((p_v - origine) / pas);
  if (!(c >= 0)) return 0;
  return c >= nombre ? nombre - 1 : int32_t(c);
}

t_indexAretesContour::t_indexAretesContour(const t_liste_vect2& p_poly) : f_points(p_poly.Items()) {}

t_indexAretesContour::~t_indexAretesContour() = default;

bool t_indexAretesContour::indexe(const t_liste_vect2& p_poly) const { return f_points == p_poly.Items(); }

void t_indexAretesContour::cadre(double& pv_xmin, double& pv_xmax, double& pv_ymin, double& pv_ymax) const {
  pv_xmin = f_points[0][0], pv_xmax = pv_xmin, pv_ymin = f_points[0][1], pv_ymax = pv_ymin;
  for (const t_vect2& p : f_points) {
    pv_xmin = std::min(pv_xmin, double(p[0])), pv_xmax = std::max(pv_xmax, double(p[0]));
    pv_ymin = std::min(pv_ymin, double(p[1])), pv_ymax = std::max(pv_ymax, double(p[1]));
  }
}

void t_indexAretesContour::construireBandes() const {
  const int32_t n = int32_t(f_points.size());
  double xmin, xmax, ymin, ymax;
  cadre(xmin, xmax, ymin, ymax);
  diviser(ymin, ymax, n, f_bandes.origine, f_bandes.pas, f_bandes.nombre);
  std::vector<std::pair<int32_t, int32_t>> plages(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const double a = f_points[size_t(k)][1], b = f_points[size_t((k + 1) % n)][1];
    plages[size_t(k)] = {f_bandes.cellule(std::min(a, b)), f_bandes.cellule(std::max(a, b))};
  }
  remplir(f_bandes.nombre, n,
          [&](int32_t k, auto p_ajouter) {
            for (int32_t b = plages[size_t(k)].first; b <= plages[size_t(k)].second; ++b) p_ajouter(b);
          },
          f_debutBandes, f_aretesBandes);
  f_bandesFaites = true;
}

void t_indexAretesContour::construireCellules() const {
  const int32_t n = int32_t(f_points.size());
  double xmin, xmax, ymin, ymax;
  cadre(xmin, xmax, ymin, ymax);
  // Cells about square, about one per edge.
  const double largeur = std::max(xmax - xmin, 1e-30), hauteur = std::max(ymax - ymin, 1e-30);
  const double cote = std::sqrt(largeur * hauteur / n);
  diviser(xmin, xmax, int32_t(std::clamp(std::ceil(largeur / cote), 1.0, double(n))), f_colonnes.origine,
          f_colonnes.pas, f_colonnes.nombre);
  diviser(ymin, ymax, int32_t(std::clamp(std::ceil(hauteur / cote), 1.0, double(n))), f_rangees.origine,
          f_rangees.pas, f_rangees.nombre);
  struct t_plage {
    int32_t c0, c1, r0, r1;
  };
  // The closing edge is no segment of the polyline.
  std::vector<t_plage> plages(static_cast<size_t>(std::max(0, n - 1)));
  for (int32_t k = 0; k + 1 < n; ++k) {
    const t_vect2 &p = f_points[size_t(k)], &q = f_points[size_t(k) + 1];
    plages[size_t(k)] = {f_colonnes.cellule(std::min(p[0], q[0])), f_colonnes.cellule(std::max(p[0], q[0])),
                         f_rangees.cellule(std::min(p[1], q[1])), f_rangees.cellule(std::max(p[1], q[1]))};
  }
  remplir(f_colonnes.nombre * f_rangees.nombre, n - 1,
          [&](int32_t k, auto p_ajouter) {
            const t_plage& p = plages[size_t(k)];
            for (int32_t r = p.r0; r <= p.r1; ++r)
              for (int32_t c = p.c0; c <= p.c1; ++c) p_ajouter(r * f_colonnes.nombre + c);
          },
          f_debutCellules, f_aretesCellules);
  f_cellulesFaites = true;
}

bool t_indexAretesContour::est_interieur(const t_vect2& p_M) const {
  const size_t n = f_points.size();
  if (n == 0) return false;
  if (!f_bandesFaites) construireBandes();
  const double x = p_M[0], y = p_M[1];
  bool inside = false;
  const int32_t b = f_bandes.cellule(y);
  for (int32_t e = f_debutBandes[size_t(b)]; e < f_debutBandes[size_t(b) + 1]; ++e) {
    // The edge from j to i, taken in the order t_polygone_2d::est_interieur takes it.
    const size_t j = size_t(f_aretesBandes[size_t(e)]), i = (j + 1) % n;
    const double xi = f_points[i][0], yi = f_points[i][1], xj = f_points[j][0], yj = f_points[j][1];
    if (!((yi < y && y <= yj) || (yj < y && y <= yi))) continue;
    if (x >= xi || x >= xj) {
      if (x > xi + (y - yi) / (yj - yi) * (xj - xi)) inside = !inside;
    }
  }
  return inside;
}

bool t_indexAretesContour::IntersectionSegment(const t_vect2& p_A, const t_vect2& p_B, int32_t& pv_indice,
                                               t_vect2& pv_point) const {
  if (f_points.size() < 2) return false;
  if (!f_cellulesFaites) construireCellules();
  const double minX = std::min(p_A[0], p_B[0]), maxX = std::max(p_A[0], p_B[0]);
  const double minY = std::min(p_A[1], p_B[1]), maxY = std::max(p_A[1], p_B[1]);
  // The routine's own first test (the frames apart) is made while the cells are read, so
  // that only the few edges near the segment are sorted; most queries keep none.
  auto cadresSepares = [&](int32_t k) {
    const t_vect2 &q0 = f_points[size_t(k)], &q1 = f_points[size_t(k) + 1];
    return (q0[0] > maxX && q1[0] > maxX) || (q0[1] > maxY && q1[1] > maxY) || (q0[0] < minX && q1[0] < minX) ||
           (q0[1] < minY && q1[1] < minY);
  };
  std::vector<int32_t>& candidates = f_candidates;
  candidates.clear();
  const int32_t r1 = f_rangees.cellule(maxY), c0 = f_colonnes.cellule(minX), c1 = f_colonnes.cellule(maxX);
  for (int32_t r = f_rangees.cellule(minY); r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      const size_t cel = size_t(r * f_colonnes.nombre + c);
      for (int32_t e = f_debutCellules[cel]; e < f_debutCellules[cel + 1]; ++e)
        if (!cadresSepares(f_aretesCellules[size_t(e)])) candidates.push_back(f_aretesCellules[size_t(e)]);
    }
  if (candidates.empty()) return false;
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // Each candidate through the routine itself, one segment at a time, lowest first.
  if (!f_segment) {
    f_segment = std::make_unique<t_liste_vect2>();
    f_segment->Ajouter({0, 0});
    f_segment->Ajouter({0, 0});
  }
  t_liste_vect2& segment = *f_segment;
  for (const int32_t k : candidates) {
    const t_vect2 &q0 = f_points[size_t(k)], &q1 = f_points[size_t(k) + 1];
    segment.set_element(0, q0);
    segment.set_element(1, q1);
    int32_t indice = 0;
    bool trouve = false;
    IntersectionSegmentPoly(segment, p_A, p_B, indice, pv_point, trouve, 0, 0);
    if (trouve) {
      pv_indice = k;
      return true;
    }
  }
  return false;
}
