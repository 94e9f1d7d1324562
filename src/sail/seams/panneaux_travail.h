#pragma once
// The outline of a panel while it is being built, and the small vector and index helpers
// the panel builders share.

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

class t_arbre_zones;
class t_couture;
class t_contour_zone;

namespace contours_panneaux {

// Two points of an outline under construction coincide below this on each coordinate.
inline constexpr float kToleranceConfondus = 0.00001f;
// Squared distances below this count as zero.
inline constexpr float kDistanceCarreeNulle = 1e-10f;

inline t_vect2 Plus(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }
inline t_vect2 Moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
inline t_vect2 Fois(const t_vect2& a, float k) { return {a[0] * k, a[1] * k}; }
inline float Scalaire(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }
inline float DistCarree(const t_vect2& a, const t_vect2& b) { return Scalaire(Moins(a, b), Moins(a, b)); }
inline t_vect3 Plus3(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline t_vect3 Moins3(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline t_vect3 Fois3(const t_vect3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline float DistCarree3(const t_vect3& a, const t_vect3& b) {
  const t_vect3 d = Moins3(a, b);
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}
inline bool Confondus(const t_vect2& a, const t_vect2& b) {
  return std::fabs(a[0] - b[0]) < kToleranceConfondus && std::fabs(a[1] - b[1]) < kToleranceConfondus;
}

// The panel outline being built: W2 (zone plane) and W3 (surface) with the positions
// that index them.
struct t_travailContour {
  t_polygone_2d W2;
  t_polygone_3d W3;
  t_liste_indice Q, Qp;  // corner and corner-with-overlap positions
  t_liste_indice B, E;   // start and end position of each bounding seam
  t_liste_indice V;      // virtual-seam ends
  // The bounding seams in walking order, their direction and outline end indices.
  std::vector<t_couture*> coutures;
  std::vector<bool> sens;
  t_liste_indice ipDebut, ipFin;
  // The zone's corner indices without their closing entry.
  t_liste_indice Kc, Kpc;

  void ajouterPoint(const t_vect2& p2, const t_vect3& p3) {
    W2.Ajouter(p2);
    W3.ajouter(p3);
  }
  int32_t dernier() const { return W2.Count() - 1; }
};

// Appends a seam (its curve ends, its inner 3D points); true when its start joined the
// previous point.
bool AjouterCoutureAuContourInterne(t_travailContour& T, t_contour_zone& p_contour, t_couture& p_couture,
                                    bool p_avant);
// Appends the zone outline from index a0 to a1, recording the corners met in Q and Q'
// (and their positions in pv_ajouts when given).
void AjouterPortionContourZone(t_travailContour& T, const t_polygone_2d& Cp, const t_polygone_3d& C3, int32_t a0,
                               int32_t a1, bool p_avant, t_liste_indice* pv_ajouts);
// The same on bare lists, for callers that keep no working outline.
void AjouterPortionContourListes(t_polygone_2d& W2, t_polygone_3d& W3, t_liste_indice& Q, t_liste_indice& Qp,
                                 const t_liste_indice& Kc, const t_liste_indice& Kpc, const t_polygone_2d& Cp,
                                 const t_polygone_3d& C3, int32_t a0, int32_t a1, bool p_avant,
                                 t_liste_indice* pv_ajouts);
// Removes consecutive coincident points at positions 1 .. count-2 of W2 (and W3), shifting
// every position list given.
void SupprimerPointsDoublesContourInterne(t_polygone_2d& W2, t_polygone_3d* W3,
                                          std::initializer_list<t_liste_indice*> p_positions);
// Removes every point of a closed corner polygon that coincides with the one before it, at
// every position (the closing copy included, so the polygon stays closed), from the 3D
// polygon at the same positions.
void SupprimerPointsDoublesCoins(t_polygone_2d& p_coins2d, t_polygone_3d* p_coins3d);
// Removes from both corner polygons every later point that coincides with an earlier one.
void SupprimerPointsRepetesCoins(t_polygone_2d& p_coins2d, t_polygone_3d& p_coins3d);
// The walk from b forward back to a encloses the region left of the seam.
bool SensPanneauSelonCouture(const t_polygone_2d& Cp, t_contour_zone& p_contour, t_couture& p_couture);
// The same side test on the stretch A0..A1 joining outline indices a and b of Cp.
bool SensPanneauSelonTroncon(const t_polygone_2d& Cp, int32_t a, int32_t b, const t_vect2& A0, const t_vect2& A1);
// The seam's 2D ends: its curve ends, else the projected ends of its polyline.
void ExtremitesCouture2d(t_contour_zone& p_contour, t_couture& p_couture, t_vect2& pv_debut, t_vect2& pv_fin);
// The virtual-seam corners of a zone without seams: the four inner corners of a five-entry
// corner list, else the last two corners and the ends of the longest side before them.
void CouturesVirtuellesSansCouture(t_contour_zone& C, t_liste_entiers& V);
// A closed polygon of the points at the given positions.
void PolygonesCoins(const t_travailContour& T, const t_liste_indice& p_positions, t_polygone_2d& pv_coins2d,
                    t_polygone_3d& pv_coins3d);

}  // namespace contours_panneaux
