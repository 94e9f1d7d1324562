#include "sail/flat/index_aretes_contour.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_routines.h"

namespace {

// A division of [p_min, p_max] into about p_nombre equal cells (one when it is empty).
void diviser(double p_min, double p_max, int32_t p_nombre, double& pv_origine, double& pv_inversePas,
             int32_t& pv_nombre) {
  pv_origine = p_min;
  pv_nombre = std::max(1, p_nombre);
  pv_inversePas = p_max > p_min ? pv_nombre / (p_max - p_min) : 1.0;
}

// Fills the buckets from the cell ranges of each edge: a count, the running starts, then
// the entries in ascending edge order within each bucket.
template <typename Entree, typename Cellules, typename Faire>
void remplir(int32_t p_nbCellules, int32_t p_nbAretes, Cellules p_cellules, Faire p_entree,
             std::vector<int32_t>& pv_debut, std::vector<Entree>& pv_entrees) {
  pv_debut.assign(size_t(p_nbCellules) + 1, 0);
  for (int32_t k = 0; k < p_nbAretes; ++k) p_cellules(k, [&](int32_t c) { ++pv_debut[size_t(c) + 1]; });
  for (size_t c = 1; c < pv_debut.size(); ++c) pv_debut[c] += pv_debut[c - 1];
  pv_entrees.resize(size_t(pv_debut.back()));
  std::vector<int32_t> suivant(pv_debut.begin(), pv_debut.end() - 1);
  for (int32_t k = 0; k < p_nbAretes; ++k)
    p_cellules(k, [&](int32_t c) { pv_entrees[size_t(suivant[size_t(c)]++)] = p_entree(k); });
}

}  // namespace

int32_t t_indexAretesContour::t_division::cellule(double p_v) const {
  // Monotone in p_v, so a value inside an edge's range falls in one of the edge's cells.
  // Below 0 and past the last cell clamp; in between the conversion is the floor.
  const double c = (p_v - origine) * inversePas;
  if (!(c >= 0)) return 0;
  return c >= nombre ? nombre - 1 : int32_t(c);
}

t_indexAretesContour::t_indexAretesContour(const t_liste_vect2& p_poly) : f_points(p_poly.Items()) {
  if (f_points.empty()) return;
  f_xmin = f_xmax = f_points[0][0];
  f_ymin = f_ymax = f_points[0][1];
  for (const t_vect2& p : f_points) {
    f_xmin = std::min(f_xmin, double(p[0])), f_xmax = std::max(f_xmax, double(p[0]));
    f_ymin = std::min(f_ymin, double(p[1])), f_ymax = std::max(f_ymax, double(p[1]));
  }
}

t_indexAretesContour::~t_indexAretesContour() = default;

bool t_indexAretesContour::indexe(const t_liste_vect2& p_poly) const { return f_points == p_poly.Items(); }

void t_indexAretesContour::construireBandes() const {
  const int32_t n = int32_t(f_points.size());
  diviser(f_ymin, f_ymax, n, f_bandes.origine, f_bandes.inversePas, f_bandes.nombre);
  // An edge with a NaN end never changes the answer: it is left out.
  auto bandes = [&](int32_t k, auto p_ajouter) {
    const float a = f_points[size_t(k)][1], b = f_points[size_t((k + 1) % n)][1];
    const float xa = f_points[size_t(k)][0], xb = f_points[size_t((k + 1) % n)][0];
    if (std::isnan(a) || std::isnan(b) || std::isnan(xa) || std::isnan(xb)) return;
    const int32_t b1 = f_bandes.cellule(std::max(a, b));
    for (int32_t c = f_bandes.cellule(std::min(a, b)); c <= b1; ++c) p_ajouter(c);
  };
  auto entree = [&](int32_t k) {
    const t_vect2 &j = f_points[size_t(k)], &i = f_points[size_t((k + 1) % n)];
    return t_areteBande{i[0], i[1], j[0], j[1]};
  };
  remplir(f_bandes.nombre, n, bandes, entree, f_debutBandes, f_aretesBandes);
  f_bandesFaites = true;
}

void t_indexAretesContour::construireCellules() const {
  const int32_t n = int32_t(f_points.size());
  // Cells about square, about one per edge.
  const double largeur = std::max(f_xmax - f_xmin, 1e-30), hauteur = std::max(f_ymax - f_ymin, 1e-30);
  const double cote = std::sqrt(largeur * hauteur / n);
  diviser(f_xmin, f_xmax, int32_t(std::clamp(std::ceil(largeur / cote), 1.0, double(n))), f_colonnes.origine,
          f_colonnes.inversePas, f_colonnes.nombre);
  diviser(f_ymin, f_ymax, int32_t(std::clamp(std::ceil(hauteur / cote), 1.0, double(n))), f_rangees.origine,
          f_rangees.inversePas, f_rangees.nombre);
  // The closing edge is no segment of the polyline.
  auto cellules = [&](int32_t k, auto p_ajouter) {
    const t_vect2 &p = f_points[size_t(k)], &q = f_points[size_t(k) + 1];
    const int32_t c0 = f_colonnes.cellule(std::min(p[0], q[0])), c1 = f_colonnes.cellule(std::max(p[0], q[0]));
    const int32_t r0 = f_rangees.cellule(std::min(p[1], q[1])), r1 = f_rangees.cellule(std::max(p[1], q[1]));
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) p_ajouter(r * f_colonnes.nombre + c);
  };
  remplir(f_colonnes.nombre * f_rangees.nombre, n - 1, cellules, [](int32_t k) { return k; }, f_debutCellules,
          f_aretesCellules);
  f_cellulesFaites = true;
}

bool t_indexAretesContour::est_interieur(const t_vect2& p_M) const {
  if (f_points.empty()) return false;
  if (!f_bandesFaites) construireBandes();
  const double x = p_M[0], y = p_M[1];
  bool inside = false;
  const int32_t b = f_bandes.cellule(y);
  const t_areteBande* e = f_aretesBandes.data() + f_debutBandes[size_t(b)];
  const t_areteBande* const fin = f_aretesBandes.data() + f_debutBandes[size_t(b) + 1];
  for (; e != fin; ++e) {
    // The edge taken as t_polygone_2d::est_interieur takes it.
    const double yi = e->yi, yj = e->yj;
    if (!((yi < y && y <= yj) || (yj < y && y <= yi))) continue;
    const double xi = e->xi, xj = e->xj;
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
  // The routine's own first test (the frames apart), then its test of one segment; the
  // lowest-numbered segment crossed is the one its pass in order would stop on.
  auto cadresSepares = [&](int32_t k) {
    const t_vect2 &q0 = f_points[size_t(k)], &q1 = f_points[size_t(k) + 1];
    return (q0[0] > maxX && q1[0] > maxX) || (q0[1] > maxY && q1[1] > maxY) || (q0[0] < minX && q1[0] < minX) ||
           (q0[1] < minY && q1[1] < minY);
  };
  int32_t premier = INT32_MAX;
  const int32_t r1 = f_rangees.cellule(maxY), c0 = f_colonnes.cellule(minX), c1 = f_colonnes.cellule(maxX);
  for (int32_t r = f_rangees.cellule(minY); r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      const size_t cel = size_t(r * f_colonnes.nombre + c);
      for (int32_t e = f_debutCellules[cel]; e < f_debutCellules[cel + 1]; ++e) {
        const int32_t k = f_aretesCellules[size_t(e)];
        if (k >= premier || cadresSepares(k)) continue;
        t_vect2 X;
        if (CroisementSegmentSegment(f_points[size_t(k)], f_points[size_t(k) + 1], p_A, p_B, 0, X) ==
            t_croisementSegment::trouve) {
          premier = k;
          pv_point = X;
        }
      }
    }
  if (premier == INT32_MAX) return false;
  pv_indice = premier;
  return true;
}
