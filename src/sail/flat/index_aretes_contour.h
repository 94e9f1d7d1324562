#pragma once
// A closed outline's edges bucketed by position, for the outline queries an overlap or an
// internal line makes at each of its points: the same answers as
// t_polygone_2d::est_interieur and IntersectionSegmentPoly (from the first segment, no
// margin), without a pass over every edge per query.

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"

class t_liste_vect2;

class t_indexAretesContour {
public:
  // Edge k runs from point k to point k + 1, the last one back to point 0.
  explicit t_indexAretesContour(const t_liste_vect2& p_poly);
  ~t_indexAretesContour();

  // True when p_poly has exactly the points indexed.
  bool indexe(const t_liste_vect2& p_poly) const;

  // t_polygone_2d::est_interieur of the outline.
  bool est_interieur(const t_vect2& p_M) const;
  // IntersectionSegmentPoly(outline, A, B, indice, point, trouve, 0, 0): the crossing on
  // the lowest-numbered segment (the closing edge is not one). pv_indice and pv_point are
  // only meaningful when it returns true.
  bool IntersectionSegment(const t_vect2& p_A, const t_vect2& p_B, int32_t& pv_indice, t_vect2& pv_point) const;

private:
  // Buckets of edge numbers over a regular division of an interval, stored one after the
  // other (f_debut[c] .. f_debut[c + 1] for bucket c).
  struct t_division {
    double origine = 0, inversePas = 1;
    int32_t nombre = 1;
    int32_t cellule(double p_v) const;
  };
  std::vector<t_vect2> f_points;
  // The outline's frame, read once for both divisions.
  double f_xmin = 0, f_xmax = 0, f_ymin = 0, f_ymax = 0;
  // Built at the first query that needs them.
  void construireBandes() const;
  void construireCellules() const;
  // Height bands: the edges whose height range meets each band, each stored in the band
  // with its ends (i the edge's end, j its start), so that a query reads one run.
  struct t_areteBande {
    float xi, yi, xj, yj;
  };
  mutable bool f_bandesFaites = false;
  mutable t_division f_bandes;
  mutable std::vector<int32_t> f_debutBandes;
  mutable std::vector<t_areteBande> f_aretesBandes;
  // A grid of cells: the segments whose frame meets each cell.
  mutable bool f_cellulesFaites = false;
  mutable t_division f_colonnes, f_rangees;
  mutable std::vector<int32_t> f_debutCellules, f_aretesCellules;
};
