#pragma once
// The steps that lay an internal line of a flat panel (t_ImageBase::PoseTraceInterne):
// the line travels with its two optional density lists, and every step that removes,
// inserts or merges points keeps them index-aligned through InternalLine.

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"

class t_indexAretesContour;
struct t_segmentsDegages;
class t_liste_reels;

// A copy of the caller's polyline and density lists; a list not given stays absent and
// reads as 0.
class InternalLine {
public:
  InternalLine() = default;
  // An empty line carrying the density lists that are flagged.
  InternalLine(bool p_hasAv, bool p_hasAp) : f_hasAv(p_hasAv), f_hasAp(p_hasAp) {}
  // A given list shorter than the polyline reads 0 past its end; extra values are dropped.
  InternalLine(const t_polygone_2d& p_poly, const t_liste_reels* p_densiteAv, const t_liste_reels* p_densiteAp);

  int32_t Count() const { return f_poly.Count(); }
  const t_polygone_2d& Poly() const { return f_poly; }
  const t_vect2& P(int32_t i) const { return f_poly.Items()[size_t(i)]; }
  bool hasDensiteAv() const { return f_hasAv; }
  bool hasDensiteAp() const { return f_hasAp; }
  float densiteAv(int32_t i) const { return f_hasAv ? f_av[size_t(i)] : 0.0f; }
  float densiteAp(int32_t i) const { return f_hasAp ? f_ap[size_t(i)] : 0.0f; }

  void setPoint(int32_t i, const t_vect2& p_point);
  void remove(int32_t i);
  // Before i (i = Count appends).
  void insert(int32_t i, const t_vect2& p_point, float p_av, float p_ap);
  // Points p_first to p_last with their densities, the same lists flagged.
  InternalLine slice(int32_t p_first, int32_t p_last) const;
  // Before i, with the mean densities of points i − 1 and i (the neighbours-to-be).
  void insertWithMeanDensities(int32_t i, const t_vect2& p_point);
  // Point i becomes the midpoint of i and i + 1 with their mean densities; i + 1 goes.
  void mergeWithNext(int32_t i);
  // Keeps the listed points (with their densities) in the listed order.
  void keepOnly(const std::vector<int32_t>& p_indices, const std::vector<t_vect2>& p_points);
  // Overwrites every point, densities untouched; the count must match.
  void replacePoints(const std::vector<t_vect2>& p_points);

private:
  t_polygone_2d f_poly;
  std::vector<float> f_av;
  std::vector<float> f_ap;
  bool f_hasAv = false;
  bool f_hasAp = false;
};

// What the smoothing did, for the tests: the point counts the spline was sampled with and
// the passes of the high-precision corner refinement.
struct InternalLineSmoothingReport {
  std::vector<int32_t> samplings;
  int32_t cornerPasses = 0;
  bool smoothed = false;
};

namespace internal_line {

// Straightens a yarn tape against the plain outline.
void straightenYarnTape(InternalLine& pv_line, const t_polygone_2d& p_contour);

// Removes the sharp points near one end of a line of more than 10 points; pv_dmin < 0 is
// computed on first need (first-to-last distance / 500) and kept.
void removeSharpStart(InternalLine& pv_line, float& pv_dmin);
void removeSharpEnd(InternalLine& pv_line, float& pv_dmin);
// Prolongs one end to the nearest crossing of the clipping outline beyond it.
void prolongStart(InternalLine& pv_line, const t_polygone_2d& p_contour);
void prolongEnd(InternalLine& pv_line, const t_polygone_2d& p_contour);

// The polar-spline smoothing with its end-hook option; a report is filled when given.
void smooth(InternalLine& pv_line, float p_rho, bool p_hautePrecision, float p_maxSpacing, bool p_endHooks,
            InternalLineSmoothingReport* pv_report);
// Single steps of the smoothing, also used alone by the tests.
void straightenEndHooks(InternalLine& pv_line);
void removeBacktracking(InternalLine& pv_line);
void separateCoincidentPoints(InternalLine& pv_line);
void thinEnds(InternalLine& pv_line, float p_coeffLissage2, float p_maxSpacing);

// Inserts the crossings with the clipping outline, then cuts the pieces whose segments'
// midpoints lie inside.
void insertOutlineCrossings(InternalLine& pv_line, const t_polygone_2d& p_contour);
std::vector<InternalLine> insidePieces(const InternalLine& p_line, const t_polygone_2d& p_contour);
// The same two through an index of the outline's edges the caller built once.
// With pv_degages, one flag per segment of the line afterwards: whether the segment is clear
// of the outline (the index's sense); insidePieces then asks the inside test once per run
// of clear segments.
// p_connus: segments already found clear of that outline, asked again only where the
// line leaves them.
void insertOutlineCrossings(InternalLine& pv_line, const t_indexAretesContour& p_contour,
                            std::vector<bool>* pv_degages = nullptr, const t_segmentsDegages* p_connus = nullptr);
std::vector<InternalLine> insidePieces(const InternalLine& p_line, const t_indexAretesContour& p_contour,
                                       const std::vector<bool>* p_degages = nullptr);

}  // namespace internal_line
