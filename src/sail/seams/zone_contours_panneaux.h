#pragma once
// The internal outlines and corners of a final zone's panels, as its seams cut them,
// with and without the seam overlaps; the panel holding a point and the outline points
// that place the panels. Each routine takes the zone it works on.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_couture;
class t_liste_entiers;
class t_polygone_2d;
class t_polygone_3d;

namespace zone_contours_panneaux {

// -1 on a split zone or outside every panel; the higher index where outlines overlap.
int32_t Get_Id_Panneau(t_arbre_zones& p_zone, const t_vect2& p_u, t_arbre_zones* p_arbreProjection);
int32_t Get_IndicePointReferenceDroitFilPanneauPourPose(t_arbre_zones& p_zone);
int32_t Get_IndicePointReferencePanneauPourPose2(t_arbre_zones& p_zone);
// Per-panel outline caches, built on first use. The objects stay the zone's: never
// freed by callers nor kept across a change of the zone.
t_polygone_2d& get_contour_interne(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_2d& get_contour_interneSansRecou(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_2d& get_coins_interne(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_2d& get_coins_interne_avec_recou(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_3d& get_contour_interne3D(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_3d& get_contour_interne3DSansRecou(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_3d& get_coins_interne3D(t_arbre_zones& p_zone, int32_t p_panneau);
t_polygone_3d& get_coins_interne3D_avec_recou(t_arbre_zones& p_zone, int32_t p_panneau);
t_liste_entiers& Get_indicesPositionsCoutureSurContourInterne(t_arbre_zones& p_zone, int32_t p_panneau);
t_liste_entiers& Get_indicesPositionsCoutureSurContourInterneSansRecou(t_arbre_zones& p_zone,
                                                                       int32_t p_panneau);
t_liste_entiers& Get_indicesPositionCoutureVirtuelleSurContourInterne(t_arbre_zones& p_zone,
                                                                      int32_t p_panneau);
inline t_polygone_2d& contourInterne(t_arbre_zones& p_zone, int32_t p) {
  return get_contour_interne(p_zone, p);
}
inline t_polygone_2d& contourInterneSansRecou(t_arbre_zones& p_zone, int32_t p) {
  return get_contour_interneSansRecou(p_zone, p);
}
inline t_polygone_2d& coinsInterne(t_arbre_zones& p_zone, int32_t p) { return get_coins_interne(p_zone, p); }
inline t_polygone_2d& coinsInterneAvecRecou(t_arbre_zones& p_zone, int32_t p) {
  return get_coins_interne_avec_recou(p_zone, p);
}
inline t_polygone_3d& contourInterne3D(t_arbre_zones& p_zone, int32_t p) {
  return get_contour_interne3D(p_zone, p);
}
inline t_polygone_3d& contourInterne3DSansRecou(t_arbre_zones& p_zone, int32_t p) {
  return get_contour_interne3DSansRecou(p_zone, p);
}
inline t_polygone_3d& coinsInterne3D(t_arbre_zones& p_zone, int32_t p) {
  return get_coins_interne3D(p_zone, p);
}
inline t_polygone_3d& coinsInterne3DAvecRecou(t_arbre_zones& p_zone, int32_t p) {
  return get_coins_interne3D_avec_recou(p_zone, p);
}
inline t_liste_entiers& indicesPositionsCoutureSurContourInterne(t_arbre_zones& p_zone, int32_t p) {
  return Get_indicesPositionsCoutureSurContourInterne(p_zone, p);
}
inline t_liste_entiers& indicesPositionsCoutureSurContourInterneSansRecou(t_arbre_zones& p_zone, int32_t p) {
  return Get_indicesPositionsCoutureSurContourInterneSansRecou(p_zone, p);
}
inline t_liste_entiers& indicesPositionCoutureVirtuelleSurContourInterne(t_arbre_zones& p_zone, int32_t p) {
  return Get_indicesPositionCoutureVirtuelleSurContourInterne(p_zone, p);
}
// Builds every cache entry of one panel; never fails (bad geometry gives short outlines).
void CalculerContoursEtCoinsInternes(t_arbre_zones& p_zone, int32_t p_panneau, int32_t p_typeDelimitation,
                                     int32_t p_option, int32_t p_indiceReference);
void CalculerContoursEtCoinsInternesPatchBloc(t_arbre_zones& p_zone, int32_t p_panneau,
                                              int32_t p_indiceReference);
// Panel p is the strip of the p-th webbing seam of the zone.
void CalculerContoursEtCoinsInternesSangle(t_arbre_zones& p_zone, int32_t p_panneau);
// The outline index on the reference side of the seam.
int32_t PositionSurCouture2d(const t_polygone_2d& p_contour, t_couture& p_couture, int32_t p_indiceReference);
t_vect2 PointADistanceSurSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_poly, int32_t p_indiceDepart,
                                 bool p_avant, const t_vect3& p_point, float p_distance, bool p_testAngle);

}  // namespace zone_contours_panneaux
