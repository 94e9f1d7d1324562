#pragma once
// The outline modifications of a zone of a batten plan: their nodes between battens, slides
// and corners, the modified outline and its area.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

struct t_NoeudModifContour;
class t_arbre_zones;
class t_liste_NoeudModifContour;
class t_liste_polygone_2d;
class t_modifContour;
class t_polygone_2d;
class t_polygone_3d;

namespace zone_modifs_contour {

t_modifContour* get_modifContour(const t_arbre_zones& p_zone, int32_t i_modif);
// 0 outside the batten plan; else 4 plus one per node-making seam (two per full batten).
int32_t Get_NbModifsContour(const t_arbre_zones& p_zone);
bool IsAtLeastOneModifContourActive(const t_arbre_zones& p_zone);
// Built once, with battens, slides and corners.
t_liste_NoeudModifContour* ListeNoeudPourModifContour(t_arbre_zones& p_zone);
void RemplirNoeudsModifContour(t_arbre_zones& p_zone, t_liste_NoeudModifContour& p_liste, bool p_battens, bool p_slides,
                               bool p_corners);
void GetElementsCalculContourProjeteModifie(t_arbre_zones& p_zone, const t_vect2& p_pointSource,
                                            const t_NoeudModifContour& p_NoeudA, const t_NoeudModifContour& p_NoeudB,
                                            t_modifContour& p_ModifContour,
                                            std::unique_ptr<t_polygone_2d>& pv_geoProjetee, t_vect2& pv_PointRefCalcule,
                                            t_vect2& pv_PointModifieCalcule);
void Get_Polygone_Contour_projete_modifie(t_arbre_zones& p_zone, t_polygone_2d& p_Polygone_Contour_projete_modifie,
                                          t_liste_polygone_2d* p_listePolysModifes);
void calc_Polygone_Contour_modifie_et_surface_modifs_contour(t_arbre_zones& p_zone, t_polygone_3d& p_polyContourModifie,
                                                             float& pv_surfaceModContour);
// Cached until the zone's invalidation.
t_polygone_3d* Get_Polygone_Contour_modifie(t_arbre_zones& p_zone);
float Get_surface_modifs_contour(t_arbre_zones& p_zone);
inline float SurfaceNegatifLattes(t_arbre_zones& p_zone) { return Get_surface_modifs_contour(p_zone); }
float GetValueModifContour(t_arbre_zones& p_zone, int32_t p_idModifContour);
// The batten plan's modifications kept one per node interval as seams come and go: a
// copy of the node list before a seam is added, then the new intervals' modifications
// (copies of their neighbours); after a removal, the removed seam's intervals.
std::unique_ptr<t_liste_NoeudModifContour> ReferenceNoeudsModifContourAvantAjout(t_arbre_zones& p_zone);
void InsererModifsContourApresAjout(t_arbre_zones& p_zone, const t_liste_NoeudModifContour& p_reference);
void RetirerModifsContourApresRetrait(t_arbre_zones& p_zone, int32_t p_indexCouture);

}  // namespace zone_modifs_contour
