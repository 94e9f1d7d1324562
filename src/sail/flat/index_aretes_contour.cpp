#include "sail/flat/index_aretes_contour.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

namespace {

// A division of [p_min, p_max] into about p_nombre equal cells (one when it is empty).
void diviser(double p_min, double p_max, int32_t p_nombre, double& pv_origine, double& pv_inversePas,
             int32_t& pv_nombre) {
  pv_origine = p_min;
  pv_nombre = std::max(1, p_nombre);
  pv_inversePas = p_max > p_min ? pv_nombre / (p_max - p_min) : 1.0;
}

void diviser(double p_min, double p_max, int32_t p_nombre, double& pv_origine, double& pv_inversePas,
             int32_t& pv_nombre, double& pv_nombreReel) {
  diviser(p_min, p_max, p_nombre, pv_origine, pv_inversePas, pv_nombre);
  pv_nombreReel = pv_nombre;
}

}  // namespace

t_indexAretesContour::t_indexAretesContour(const t_liste_vect2& p_poly) : f_points(p_poly.Items()) {
  if (f_points.empty()) return;
  f_xmin = f_xmax = f_points[0][0];
  f_ymin = f_ymax = f_points[0][1];
  bool nombres = true;
  for (const t_vect2& p : f_points) {
    f_xmin = std::min(f_xmin, double(p[0])), f_xmax = std::max(f_xmax, double(p[0]));
    f_ymin = std::min(f_ymin, double(p[1])), f_ymax = std::max(f_ymax, double(p[1]));
    nombres = nombres && !std::isnan(p[0]) && !std::isnan(p[1]);
  }
  const t_vect2 &dernier = f_points.back(), &premier = f_points.front();
  f_fermeture = {std::min(dernier[0], premier[0]), std::min(dernier[1], premier[1]), std::max(dernier[0], premier[0]),
                 std::max(dernier[1], premier[1])};
  f_sansNaN = nombres;
  f_fiable = nombres && f_xmin > -kCoordonneeFiable && f_xmax < kCoordonneeFiable && f_ymin > -kCoordonneeFiable &&
             f_ymax < kCoordonneeFiable;
}

t_indexAretesContour::~t_indexAretesContour() = default;

// Compared bit for bit: the same bits give the same answers, and a point that only
// compares equal (a zero of the other sign) just rebuilds the index.
bool t_indexAretesContour::indexe(const t_liste_vect2& p_poly) const {
  const std::vector<t_vect2>& points = p_poly.Items();
  return points.size() == f_points.size() &&
         (points.empty() || std::memcmp(points.data(), f_points.data(), points.size() * sizeof(t_vect2)) == 0);
}

void t_indexAretesContour::construireBandes() const {
  const int32_t n = int32_t(f_points.size());
  diviser(f_ymin, f_ymax, n, f_bandes.origine, f_bandes.inversePas, f_bandes.nombre, f_bandes.nombreReel);
  // Each edge's bands; an edge with a NaN end never changes the answer and is left out.
  std::vector<std::pair<int32_t, int32_t>> plages(static_cast<size_t>(n), {0, -1});
  f_debutBandes.assign(size_t(f_bandes.nombre) + 1, 0);
  for (int32_t k = 0; k < n; ++k) {
    const t_vect2 &j = f_points[size_t(k)], &i = f_points[k + 1 < n ? size_t(k) + 1 : 0];
    if (std::isnan(i[0]) || std::isnan(i[1]) || std::isnan(j[0]) || std::isnan(j[1])) continue;
    auto& g = plages[size_t(k)];
    g = {f_bandes.cellule(std::min(i[1], j[1])), f_bandes.cellule(std::max(i[1], j[1]))};
    for (int32_t b = g.first; b <= g.second; ++b) ++f_debutBandes[size_t(b) + 1];
  }
  for (size_t b = 1; b < f_debutBandes.size(); ++b) f_debutBandes[b] += f_debutBandes[b - 1];
  f_aretesBandes.resize(size_t(f_debutBandes.back()));
  std::vector<int32_t> suivant(f_debutBandes.begin(), f_debutBandes.end() - 1);
  for (int32_t k = 0; k < n; ++k) {
    const t_vect2 &j = f_points[size_t(k)], &i = f_points[k + 1 < n ? size_t(k) + 1 : 0];
    const t_areteBande arete{i[0], i[1], j[0], j[1]};
    for (int32_t b = plages[size_t(k)].first; b <= plages[size_t(k)].second; ++b)
      f_aretesBandes[size_t(suivant[size_t(b)]++)] = arete;
  }
  f_bandesFaites = true;
}

void t_indexAretesContour::construireCellules() const {
  const int32_t n = int32_t(f_points.size());
  // Cells about square, about one per edge.
  const double largeur = std::max(f_xmax - f_xmin, 1e-30), hauteur = std::max(f_ymax - f_ymin, 1e-30);
  const double cote = std::sqrt(largeur * hauteur / n);
  diviser(f_xmin, f_xmax, int32_t(std::clamp(std::ceil(largeur / cote), 1.0, double(n))), f_colonnes.origine,
          f_colonnes.inversePas, f_colonnes.nombre, f_colonnes.nombreReel);
  diviser(f_ymin, f_ymax, int32_t(std::clamp(std::ceil(hauteur / cote), 1.0, double(n))), f_rangees.origine,
          f_rangees.inversePas, f_rangees.nombre, f_rangees.nombreReel);
  // The closing edge is no segment of the polyline.
  const int32_t nbSegments = std::max(0, n - 1);
  const int32_t nbCellules = f_colonnes.nombre * f_rangees.nombre;
  // Each segment's cells, read once: a count per cell, the running ends, then the
  // segments written last first, each cell's end moving back to its start.
  struct t_plageCellules {
    int32_t c0, c1, r0, r1;
  };
  std::vector<t_plageCellules> plages(static_cast<size_t>(nbSegments));
  f_debutCellules.assign(size_t(nbCellules) + 1, 0);
  constexpr float kInfini = std::numeric_limits<float>::infinity();
  f_boitesCellules.assign(size_t(nbCellules), t_boite{kInfini, kInfini, -kInfini, -kInfini});
  for (int32_t k = 0; k < nbSegments; ++k) {
    const t_vect2 &p = f_points[size_t(k)], &q = f_points[size_t(k) + 1];
    const float x0 = std::min(p[0], q[0]), x1 = std::max(p[0], q[0]);
    const float y0 = std::min(p[1], q[1]), y1 = std::max(p[1], q[1]);
    const t_plageCellules g{f_colonnes.cellule(x0), f_colonnes.cellule(x1), f_rangees.cellule(y0),
                            f_rangees.cellule(y1)};
    plages[size_t(k)] = g;
    for (int32_t r = g.r0; r <= g.r1; ++r)
      for (int32_t c = g.c0; c <= g.c1; ++c) {
        const size_t cel = size_t(r * f_colonnes.nombre + c);
        ++f_debutCellules[cel];
        t_boite& b = f_boitesCellules[cel];
        b = {std::min(b.x0, x0), std::min(b.y0, y0), std::max(b.x1, x1), std::max(b.y1, y1)};
      }
  }
  for (size_t c = 1; c < size_t(nbCellules); ++c) f_debutCellules[c] += f_debutCellules[c - 1];
  const int32_t total = nbCellules > 0 ? f_debutCellules[size_t(nbCellules) - 1] : 0;
  f_debutCellules[size_t(nbCellules)] = total;
  f_aretesCellules.resize(size_t(total));
  for (int32_t k = nbSegments - 1; k >= 0; --k) {
    const t_plageCellules& g = plages[size_t(k)];
    for (int32_t r = g.r0; r <= g.r1; ++r)
      for (int32_t c = g.c0; c <= g.c1; ++c)
        f_aretesCellules[size_t(--f_debutCellules[size_t(r * f_colonnes.nombre + c)])] = k;
  }
  f_cellulesFaites = true;
}

namespace {
// Inside queries answered by a pass over the edges before the bands are built.
constexpr int32_t kRequetesAvantBandes = 16;
}  // namespace

namespace {
// The edge from j to i as t_polygone_2d::est_interieur takes it.
inline void basculerSiCroise(double x, double y, double xi, double yi, double xj, double yj, bool& pv_inside) {
  if (!((yi < y && y <= yj) || (yj < y && y <= yi))) return;
  if (x >= xi || x >= xj) {
    if (x > xi + (y - yi) / (yj - yi) * (xj - xi)) pv_inside = !pv_inside;
  }
}
}  // namespace

bool t_indexAretesContour::est_interieur(const t_vect2& p_M) const {
  if (f_points.empty()) return false;
  const double x = p_M[0], y = p_M[1];
  bool inside = false;
  if (!f_bandesFaites && f_requetesSansBandes < kRequetesAvantBandes) {
    ++f_requetesSansBandes;
    // Every edge. Without a NaN about, an edge spans the height when exactly one of its
    // ends lies below it, which reads without a branch.
    const float yf = p_M[1];
    const size_t n = f_points.size();
    if (f_sansNaN && !std::isnan(yf)) {
      bool jDessous = f_points[n - 1][1] < yf;
      for (size_t i = 0; i < n; ++i) {
        const bool iDessous = f_points[i][1] < yf;
        if (iDessous != jDessous) {
          const size_t j = i == 0 ? n - 1 : i - 1;
          basculerSiCroise(x, y, f_points[i][0], f_points[i][1], f_points[j][0], f_points[j][1], inside);
        }
        jDessous = iDessous;
      }
      return inside;
    }
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float yi = f_points[i][1], yj = f_points[j][1];
      if (!((yi < yf && yf <= yj) || (yj < yf && yf <= yi))) continue;
      basculerSiCroise(x, y, f_points[i][0], yi, f_points[j][0], yj, inside);
    }
    return inside;
  }
  if (!f_bandesFaites) construireBandes();
  const int32_t b = f_bandes.cellule(y);
  const t_areteBande* e = f_aretesBandes.data() + f_debutBandes[size_t(b)];
  const t_areteBande* const fin = f_aretesBandes.data() + f_debutBandes[size_t(b) + 1];
  for (; e != fin; ++e) basculerSiCroise(x, y, e->xi, e->yi, e->xj, e->yj, inside);
  return inside;
}

bool t_indexAretesContour::parcourir(const t_vect2& p_A, const t_vect2& p_B, bool p_croisement, int32_t& pv_indice,
                                     t_vect2& pv_point, bool* pv_degage) const {
  t_cadreRequete q;
  q.minX = std::min(p_A[0], p_B[0]), q.maxX = std::max(p_A[0], p_B[0]);
  q.minY = std::min(p_A[1], p_B[1]), q.maxY = std::max(p_A[1], p_B[1]);
  return parcourirCadre(q, p_A, p_B, p_croisement, pv_indice, pv_point, pv_degage);
}

bool t_indexAretesContour::parcourirCadre(t_cadreRequete& q, const t_vect2& p_A, const t_vect2& p_B,
                                          bool p_croisement, int32_t& pv_indice, t_vect2& pv_point,
                                          bool* pv_degage) const {
  if (pv_degage) *pv_degage = false;
  if (f_points.size() < 2) return false;
  if (!f_cellulesFaites) construireCellules();
  // The clearance is read on the frame widened by the gap, where the coordinates allow it.
  q.degage = pv_degage && f_fiable && q.minX > -kCoordonneeFiable && q.maxX < kCoordonneeFiable &&
             q.minY > -kCoordonneeFiable && q.maxY < kCoordonneeFiable;
  const double ecart = q.degage ? kEcartDegage : 0.0;
  q.minXe = q.minX - ecart, q.maxXe = q.maxX + ecart, q.minYe = q.minY - ecart, q.maxYe = q.maxY + ecart;
  if (q.degage && !(f_fermeture.x0 > q.maxXe || f_fermeture.y0 > q.maxYe || f_fermeture.x1 < q.minXe ||
                    f_fermeture.y1 < q.minYe))
    q.degage = false;
  q.r0 = f_rangees.cellule(q.minYe), q.r1 = f_rangees.cellule(q.maxYe);
  q.c0 = f_colonnes.cellule(q.minXe), q.c1 = f_colonnes.cellule(q.maxXe);
  // Cells whose segments' frames all lie past the widened frame: no segment there is
  // crossed or near. When every cell is so, neither question reads a segment.
  for (int32_t r = q.r0; r <= q.r1; ++r)
    for (int32_t c = q.c0; c <= q.c1; ++c) {
      const t_boite& b = f_boitesCellules[size_t(r * f_colonnes.nombre + c)];
      if (!(b.x0 > q.maxXe || b.y0 > q.maxYe || b.x1 < q.minXe || b.y1 < q.minYe))
        return parcourirAretes(q, p_A, p_B, p_croisement, pv_indice, pv_point, pv_degage);
    }
  if (pv_degage) *pv_degage = q.degage;
  return false;
}

bool t_indexAretesContour::parcourirAretes(t_cadreRequete& q, const t_vect2& p_A, const t_vect2& p_B,
                                           bool p_croisement, int32_t& pv_indice, t_vect2& pv_point,
                                           bool* pv_degage) const {
  auto separes = [](const t_vect2& q0, const t_vect2& q1, double x0, double x1, double y0, double y1) {
    return (q0[0] > x1 && q1[0] > x1) || (q0[1] > y1 && q1[1] > y1) || (q0[0] < x0 && q1[0] < x0) ||
           (q0[1] < y0 && q1[1] < y0);
  };
  // The routine's own first test (the frames apart), then its test of one segment; the
  // lowest-numbered segment crossed is the one its pass in order would stop on.
  int32_t premier = INT32_MAX;
  for (int32_t r = q.r0; r <= q.r1; ++r)
    for (int32_t c = q.c0; c <= q.c1; ++c) {
      const size_t cel = size_t(r * f_colonnes.nombre + c);
      for (int32_t e = f_debutCellules[cel]; e < f_debutCellules[cel + 1]; ++e) {
        const int32_t k = f_aretesCellules[size_t(e)];
        const t_vect2 &q0 = f_points[size_t(k)], &q1 = f_points[size_t(k) + 1];
        if (q.degage && !separes(q0, q1, q.minXe, q.maxXe, q.minYe, q.maxYe)) q.degage = false;
        if (!p_croisement || k >= premier || separes(q0, q1, q.minX, q.maxX, q.minY, q.maxY)) continue;
        t_vect2 X;
        if (CroisementSegmentSegment(q0, q1, p_A, p_B, 0, X) == t_croisementSegment::trouve) {
          premier = k;
          pv_point = X;
        }
      }
    }
  if (pv_degage) *pv_degage = q.degage;
  if (premier == INT32_MAX) return false;
  pv_indice = premier;
  return true;
}

bool t_indexAretesContour::IntersectionSegment(const t_vect2& p_A, const t_vect2& p_B, int32_t& pv_indice,
                                               t_vect2& pv_point) const {
  return parcourir(p_A, p_B, /*p_croisement=*/true, pv_indice, pv_point, nullptr);
}

bool t_indexAretesContour::IntersectionSegment(const t_vect2& p_A, const t_vect2& p_B, int32_t& pv_indice,
                                               t_vect2& pv_point, bool& pv_degage) const {
  return parcourir(p_A, p_B, /*p_croisement=*/true, pv_indice, pv_point, &pv_degage);
}

bool t_indexAretesContour::SegmentDegage(const t_vect2& p_A, const t_vect2& p_B) const {
  int32_t indice = 0;
  t_vect2 point{};
  bool degage = false;
  parcourir(p_A, p_B, /*p_croisement=*/false, indice, point, &degage);
  return degage;
}

bool t_indexAretesContour::PointsDegages(const t_vect2* p_points, int32_t p_nb) const {
  if (p_nb <= 0) return false;
  t_cadreRequete q;
  q.minX = q.maxX = p_points[0][0];
  q.minY = q.maxY = p_points[0][1];
  for (int32_t k = 1; k < p_nb; ++k) {
    q.minX = std::min(q.minX, double(p_points[k][0])), q.maxX = std::max(q.maxX, double(p_points[k][0]));
    q.minY = std::min(q.minY, double(p_points[k][1])), q.maxY = std::max(q.maxY, double(p_points[k][1]));
  }
  // A NaN leaves the frame unsure: not clear.
  for (int32_t k = 0; k < p_nb; ++k)
    if (std::isnan(p_points[k][0]) || std::isnan(p_points[k][1])) return false;
  int32_t indice = 0;
  t_vect2 point{};
  bool degage = false;
  parcourirCadre(q, p_points[0], p_points[0], /*p_croisement=*/false, indice, point, &degage);
  return degage;
}

int32_t t_indexAretesContour::PointPlusProche(const t_vect2& p_P, int32_t p_nbPoints) const {
  const int32_t n = std::min(p_nbPoints, int32_t(f_points.size()));
  if (n <= 0) return -1;
  float meilleur = 1e20f;
  int32_t trouve = -1;
  const double px = p_P[0], py = p_P[1];
  auto essayer = [&](int32_t i) {
    const double dx = double(f_points[size_t(i)][0]) - px, dy = double(f_points[size_t(i)][1]) - py;
    const float d = float(dx * dx + dy * dy);
    if (d < meilleur || (d == meilleur && i < trouve)) {
      meilleur = d;
      trouve = i;
    }
  };
  // Far from the origin, or with a NaN about, the pass itself.
  if (!f_fiable || std::isnan(px) || std::isnan(py) || std::fabs(px) >= kCoordonneeFiable ||
      std::fabs(py) >= kCoordonneeFiable || n > int32_t(f_points.size()) - 1) {
    for (int32_t i = 0; i < n; ++i) essayer(i);
    return trouve;
  }
  if (!f_cellulesFaites) construireCellules();
  // Squares of growing half-side R about the point: every point in one starts a segment
  // listed in a cell the square meets. Once the best squared distance is clearly below
  // R², no point outside the square can equal it, even rounded.
  constexpr double kMargeArrondi = 1e-6;
  double R = std::max(1 / f_colonnes.inversePas, 1 / f_rangees.inversePas);
  for (;;) {
    const int32_t r0 = f_rangees.cellule(py - R), r1 = f_rangees.cellule(py + R);
    const int32_t c0 = f_colonnes.cellule(px - R), c1 = f_colonnes.cellule(px + R);
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) {
        const size_t cel = size_t(r * f_colonnes.nombre + c);
        for (int32_t e = f_debutCellules[cel]; e < f_debutCellules[cel + 1]; ++e)
          if (f_aretesCellules[size_t(e)] < n) essayer(f_aretesCellules[size_t(e)]);
      }
    const bool toutLu = r0 == 0 && c0 == 0 && r1 == f_rangees.nombre - 1 && c1 == f_colonnes.nombre - 1;
    if (toutLu || (trouve >= 0 && double(meilleur) < R * R * (1 - kMargeArrondi))) return trouve;
    R *= 2;
  }
}

bool t_indexAretesContour::SensRotationIsTrigo(const t_polygone_2d& p_contour) const {
  if (f_sensTrigo < 0) f_sensTrigo = p_contour.SensRotationIsTrigo() ? 1 : 0;
  return f_sensTrigo == 1;
}
