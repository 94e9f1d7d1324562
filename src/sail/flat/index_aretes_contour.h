#pragma once
// A closed outline's edges bucketed by position, for the outline queries an overlap or an
// internal line makes at each of its points: the same answers as
// t_polygone_2d::est_interieur, IntersectionSegmentPoly (from the first segment, no
// margin) and a pass for the nearest point, without a pass over every edge per query;
// and whether a segment keeps clear of the outline, so that a run of such segments asks
// the inside test once.

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"

class t_liste_vect2;
class t_polygone_2d;

// Segments of a polyline whose clearance an index told (flag k for points k to k + 1): a
// later line through the same two points need not ask again.
struct t_segmentsDegages {
  const std::vector<t_vect2>* points = nullptr;
  const std::vector<bool>* degages = nullptr;
};

class t_indexAretesContour {
public:
  // Edge k runs from point k to point k + 1, the last one back to point 0.
  explicit t_indexAretesContour(const t_liste_vect2& p_poly);
  ~t_indexAretesContour();

  // True when p_poly has exactly the points indexed, bit for bit.
  bool indexe(const t_liste_vect2& p_poly) const;

  // t_polygone_2d::est_interieur of the outline.
  bool est_interieur(const t_vect2& p_M) const;
  // IntersectionSegmentPoly(outline, A, B, indice, point, trouve, 0, 0): the crossing on
  // the lowest-numbered segment (the closing edge is not one). pv_indice and pv_point are
  // only meaningful when it returns true.
  bool IntersectionSegment(const t_vect2& p_A, const t_vect2& p_B, int32_t& pv_indice, t_vect2& pv_point) const;
  // The same, also telling whether the segment is clear of the outline: no edge (the
  // closing one included) comes within kEcartDegage of its frame. Every point of a clear
  // segment's frame then gets the same est_interieur answer, so a run of clear segments
  // asks it once. Outlines and segments far from the origin are never clear.
  bool IntersectionSegment(const t_vect2& p_A, const t_vect2& p_B, int32_t& pv_indice, t_vect2& pv_point,
                           bool& pv_degage) const;
  bool SegmentDegage(const t_vect2& p_A, const t_vect2& p_B) const;
  // Whether the frame of p_nb points is clear so: then each segment between them is.
  bool PointsDegages(const t_vect2* p_points, int32_t p_nb) const;

  // The nearest of the first p_nbPoints points to p_P as a pass over them finds it: the
  // least float(dx² + dy²) (differences and squares in double), the lowest index on ties;
  // -1 when there is none. Each of those points must start a segment of the polyline.
  int32_t PointPlusProche(const t_vect2& p_P, int32_t p_nbPoints) const;
  // p_contour.SensRotationIsTrigo(), p_contour being the outline indexed (indexe): found
  // at the first call, then kept for the other lines laid on the same outline.
  bool SensRotationIsTrigo(const t_polygone_2d& p_contour) const;

  // Far above the rounding of the inside test on coordinates below kCoordonneeFiable.
  static constexpr double kEcartDegage = 1e-6;
  static constexpr double kCoordonneeFiable = 1e5;

private:
  // Buckets of edge numbers over a regular division of an interval, stored one after the
  // other (f_debut[c] .. f_debut[c + 1] for bucket c).
  struct t_division {
    double origine = 0, inversePas = 1;
    int32_t nombre = 1;
    double nombreReel = 1;
    // Monotone in p_v, so a value inside an edge's range falls in one of the edge's cells.
    // Below 0 (or NaN) and past the last cell clamp; in between the conversion is the floor.
    int32_t cellule(double p_v) const {
      const double c = (p_v - origine) * inversePas;
      if (!(c > 0)) return 0;
      return c < nombreReel ? int32_t(c) : nombre - 1;
    }
  };
  std::vector<t_vect2> f_points;
  // The outline's frame, read once for both divisions.
  double f_xmin = 0, f_xmax = 0, f_ymin = 0, f_ymax = 0;
  // Whether no coordinate is NaN, and every point lies within kCoordonneeFiable of the origin.
  bool f_sansNaN = false;
  bool f_fiable = false;
  // The walk of the cells the segment's frame (widened for the clearance) meets: their
  // frames first, then, where one is near, their segments.
  struct t_cadreRequete {
    double minX, maxX, minY, maxY, minXe, maxXe, minYe, maxYe;
    int32_t r0, r1, c0, c1;
    bool degage;
  };
  bool parcourir(const t_vect2& p_A, const t_vect2& p_B, bool p_croisement, int32_t& pv_indice, t_vect2& pv_point,
                 bool* pv_degage) const;
  // The same on the frame q (its unwidened bounds set), A and B read only for a crossing.
  bool parcourirCadre(t_cadreRequete& q, const t_vect2& p_A, const t_vect2& p_B, bool p_croisement,
                      int32_t& pv_indice, t_vect2& pv_point, bool* pv_degage) const;
  bool parcourirAretes(t_cadreRequete& q, const t_vect2& p_A, const t_vect2& p_B, bool p_croisement,
                       int32_t& pv_indice, t_vect2& pv_point, bool* pv_degage) const;
  // Built at the first query that needs them; the first few inside queries pass over the
  // edges instead, cheaper than the bands for an outline that is asked little.
  mutable int32_t f_requetesSansBandes = 0;
  // -1 until the turning sense is asked, then 0 or 1.
  mutable int8_t f_sensTrigo = -1;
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
  struct t_boite {
    float x0, y0, x1, y1;
  };
  // The closing edge's frame: no segment of the polyline, still an edge of the outline.
  t_boite f_fermeture{0, 0, 0, 0};
  // A grid of cells: the segments whose frame meets each cell, and the frame of those
  // segments' frames, which a segment clear of it need not read them against.
  mutable bool f_cellulesFaites = false;
  mutable t_division f_colonnes, f_rangees;
  mutable std::vector<int32_t> f_debutCellules, f_aretesCellules;
  mutable std::vector<t_boite> f_boitesCellules;
};
