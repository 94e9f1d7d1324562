#pragma once
// One patch of a sail surface over the unit square (s, t): a regular grid of points,
// optionally widened by one margin row or column per side, and its linked triangles,
// on which every search of the surface runs. Kinds supply the evaluation.
//
// Triangles point straight into f_vertex and to one another: the grid is sized before
// the triangles are built and never resized while they exist. Every triangle pointer
// dies with the next updateTrianglesList, which also boxes the triangles for the
// exhaustive search: grid points moved after it are followed by another call.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/zu_triangle3d.h"

// The point the surface searches answer when they find nothing.
inline const t_vect3 kNonTrouve{-1, -1, -1};

class t_polygone_3d;
class t_3dFilaire;
class t_elt3d_complexe;

// The centre and half sizes of a box, for the nearest searches.
struct t_demiBoite {
  double centre[3] = {0, 0, 0};
  double demi[3] = {0, 0, 0};
  double rayon = 0;  // the half diagonal
};

// A box holding triangles [debut, fin) of a patch, widened so that every point where a
// line meets one of them lies inside.
struct t_boiteTriangles {
  double lo[3] = {0, 0, 0};
  double hi[3] = {0, 0, 0};
  t_demiBoite demiBoite;
  int32_t debut = 0, fin = 0;
};

// A box holding points [debut, fin] of a polyline: the segments between them.
struct t_boiteSegments {
  t_demiBoite demiBoite;
  int32_t debut = 0, fin = 0;
};

struct t_info_recouvrement_patch {
  bool appliquer_recouvrement = false;
  float valeur_recouvrement = 0;
};

class t_patch {
public:
  int32_t f_id = 0;
  int32_t f_n = 0, f_ns = 0, f_nt = 0;
  t_info_recouvrement_patch f_infoRecouvrementGauche;  // before t = 0
  t_info_recouvrement_patch f_infoRecouvrementDroite;  // after t = 1
  t_info_recouvrement_patch f_infoRecouvrementBas;     // before s = 0
  t_info_recouvrement_patch f_infoRecouvrementHaut;    // after s = 1
  std::unique_ptr<t_polygone_3d> f_CoinsContour;
  bool f_CoinsContour_is_ok = false;
  std::unique_ptr<t_polygone_3d> f_Contour;
  bool f_Contour_is_ok = false;
  int32_t f_tailleMaillageForS = 0;  // rows, margins included
  int32_t f_tailleMaillageForT = 0;  // columns, margins included
  std::vector<t_vect3> f_vertex;     // row-major
  std::vector<t_triangleSurface> f_triangles;
  ptr_triangleSurface f_currentTrianglePatch = nullptr;  // search hint, not owned
  int32_t f_indexMiddle_s = 0, f_indexMiddle_t = 0;
  int32_t f_modePonderation = 0;

  t_patch(int32_t p_id, int32_t p_modePonderation);
  virtual ~t_patch();
  t_patch& operator=(const t_patch&) = delete;

  // ---- Virtual operations, in slot order
  // A new patch copied from this one, with its own triangles on its own points (links
  // across patches are left for the owner to stitch again); the hint starts nil.
  virtual std::unique_ptr<t_patch> copie() const;
  // The corner polygon: corners at 0, 2, 4, 6 (and 8 closing). Abstract.
  virtual void CalculerCoinsContour();
  // The closed outline of the whole grid, margins included. Abstract.
  virtual void CalculerContour();
  // Abstract.
  virtual t_vect3 Surface(double s, double t);
  // Unit normal. Abstract.
  virtual t_vect3 calculNormale(float p_s, float p_t);

  t_polygone_3d* CoinsContour();
  t_polygone_3d* Contour();

  t_vect3& point(int32_t p_ligne, int32_t p_colonne) {
    return f_vertex[size_t(p_ligne) * size_t(f_tailleMaillageForT) + size_t(p_colonne)];
  }

  // The grid; both counts at least 2 (std::invalid_argument otherwise). The triangles
  // are not built: the owner calls updateTrianglesList next.
  void genererMaillagePatchSurface(int32_t p_nbPointsForS, int32_t p_nbPointsForT,
                                   const t_info_recouvrement_patch& p_infoRecouvrementBas,
                                   const t_info_recouvrement_patch& p_infoRecouvrementHaut,
                                   const t_info_recouvrement_patch& p_infoRecouvrementGauche,
                                   const t_info_recouvrement_patch& p_infoRecouvrementDroite,
                                   bool p_useSameTgteVectorForHeadMargin, const t_vect3& p_TgteVectorForHeadMargin,
                                   bool p_useSameDirVectorForHeadMargin, const t_vect3& p_DirVectorForHeadMargin);
  // Two triangles per cell, linked inside the patch, and their boxes; the hint is forgotten.
  void updateTrianglesList();

  // ---- Searches; p_uNorme is a unit direction
  t_vect3 intersectWithLine2_all(const t_vect3& p_A, const t_vect3& p_uNorme, bool& pv_error,
                                 int32_t& pv_nbIteration, ptr_triangleSurface& pv_triangleIntersection,
                                 bool p_ExcludeSurfaceMargin);
  // The triangle with an edge or vertex nearer the line than pv_distMinFound; the
  // triangle is left unchanged when none is. With p_seuilDistanceCarrePointToBary > 0
  // only triangles whose centre lies nearer than it (squared) to p_A count.
  void findNearestTriangle(const t_vect3& p_A, const t_vect3& p_uNorme, float& pv_distMinFound,
                           ptr_triangleSurface& pv_triangleIntersection, float p_seuilDistanceCarrePointToBary);
  // 1e5 for an outline of fewer than two points. A distance at or above p_plafond may
  // come back as p_plafond itself.
  float findDistanceDroiteContourPatch(const t_vect3& p_A, const t_vect3& p_uNorme, float p_plafond = HUGE_VALF);
  bool ImAmTheNearestOfLine(const t_vect3& p_A, const t_vect3& p_uNorme, float& p_distCarre,
                            ptr_triangleSurface& pv_triangleOut);
  bool ImAmTheNearestOfLineAndPoint(const t_vect3& p_A, const t_vect3& p_uNorme, float& p_distCarreLine,
                                    float p_seuilDistPointCarre, ptr_triangleSurface& pv_triangleOut);
  float DistanceCarreCentreCoins(const t_vect3& p_point);

  // ---- Areas
  float superficie(bool p_avecRecouvrement) const;
  // Margins left out; a triangle counts when it lies above the foot and below the head.
  float superficieAuDessusEtAuDessousDe(const t_polygone_3d* p_polyBordure, const t_polygone_3d* p_bordureTangentes,
                                        const t_polygone_3d* p_bordureNormales,
                                        const t_polygone_3d* p_bordureTangentes2, const t_polygone_3d* p_polyCorne,
                                        const t_polygone_3d* p_corneTangentes, const t_polygone_3d* p_corneNormales,
                                        const t_polygone_3d* p_corneTangentes2) const;

  // ---- Display and projection
  void drawSurface2(t_3dFilaire& p_element3D, bool p_afficherRecouvrement) const;
  void drawSurface3(t_3dFilaire& p_element3D, bool p_afficherRecouvrement, const t_polygone_3d* p_polyBordure,
                    const t_polygone_3d* p_bordureTangentes, const t_polygone_3d* p_bordureNormales,
                    const t_polygone_3d* p_bordureTangentes2, const t_polygone_3d* p_polyCorne,
                    const t_polygone_3d* p_corneTangentes, const t_polygone_3d* p_corneNormales,
                    const t_polygone_3d* p_corneTangentes2) const;
  // Moves each grid point along Z onto the mesh where it meets it; triangles are not
  // updated.
  void projeterMesh(t_elt3d_complexe& p_maillagePourProjection);

  // Whether a triangle lies in a margin cell (for the cell-row/column bounds of the areas).
  bool celluleDansMarge(int32_t p_ligneCellule, int32_t p_colonneCellule) const;

protected:
  // Copy of the source's data; the triangles are rebuilt on the copy's own points.
  t_patch(const t_patch& p_source);
  [[noreturn]] static void AbstractSlot();

private:
  // The exhaustive search skips the triangles of a box the line misses: one box per row
  // of cells, then one per few cells of that row, in the triangles' order. Built on the
  // first search after updateTrianglesList; none after points were moved.
  void construireBoites();
  std::vector<t_boiteTriangles> f_boitesRangees;
  std::vector<t_boiteTriangles> f_boitesCellules;
  int32_t f_boitesParRangee = 0;
  bool f_boitesAConstruire = false;
  // The boxes, built when due, cover the triangles.
  bool boitesPretes();
  // Boxes over runs of the outline's segments, and one over it all, for the points they
  // were built on: the outline is public, so each search checks it is still the same.
  // Like the triangle boxes, they change during a search: one search at a time.
  void verifierBoitesContour(const std::vector<t_vect3>& p_points);
  std::vector<t_vect3> f_contourDesBoites;
  std::vector<t_boiteSegments> f_boitesContour;
  t_boiteSegments f_boiteContour;
  std::vector<double> f_bornesContour;  // one search's bounds, kept to spare allocations
};

// The closest point of the segment P..P + d to the line (A, u) lies within the segment;
// false for parallel lines.
bool PerpendiculaireCommuneDansSegment(const t_vect3& P, const t_vect3& d, const t_vect3& A, const t_vect3& u);
// Side tests of a triangle against the foot and the head, by the nearest point of the
// polygon and the vector at the same index; both pass without a polygon.
bool TriangleAuDessusDeBordure(const t_triangleSurface& p_triangle, const t_polygone_3d* p_poly,
                               const t_polygone_3d* p_vecteurs);
bool TriangleAuDessousDeCorne(const t_triangleSurface& p_triangle, const t_polygone_3d* p_poly,
                              const t_polygone_3d* p_vecteurs);
// Half the base times the height; 0 for a zero first edge.
float AireTriangleSurface(const t_triangleSurface& p_triangle);
