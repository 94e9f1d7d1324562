#pragma once
// Plain routines beside the zone tree's panel edge, overlap, hem and seam-end records:
// candidate nodes of a mesh to develop, seam info records of single strips, the longest
// outline side between two points and the nearest zone seam.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_3dAdevelopper;
class t_PanelTakeUpParams;
class t_arbre_zones;
class t_couture;
class t_liste_indice;
class t_polygone_2d;
class t_polygone_3d;

// The seam-angle threshold of a hem unless the zone sets another, and the bend allowed
// between a panel side and a sail edge or between a wanted and a found middle node.
inline constexpr float kSeuilAngleOurlet = 0.3926991f;

// The nearest candidate, seam nodes first (kind 0), an extremity node (kind 1) winning
// only when strictly nearer. Index, kind and position stay as given without a candidate.
void RechercherNoeudCandidatPlusProche(const t_vect3& p_point, const t_3dAdevelopper& p_maillage,
                                       const t_liste_indice& p_candidatsCoutures,
                                       const t_liste_indice& p_candidatsExtremites, int32_t& pv_indice,
                                       int32_t& pv_type, t_vect3& pv_position);
// Seam nodes from p_premierNoeudCouture on and extremity nodes from p_premierNoeudExtremite
// on lying near the polyline: within twice the width, or a fiftieth of the polyline's
// length when the width is 1e-5 or less. Each node is listed once.
void RechercherNoeudsPresPolyligne(const t_3dAdevelopper& p_maillage, t_liste_indice& pv_candidatsCoutures,
                                   t_liste_indice& pv_candidatsExtremites, float p_largeur,
                                   const t_polygone_3d& p_poly, int32_t p_premierNoeudCouture,
                                   int32_t p_premierNoeudExtremite);
// The seam info record of a mesh made of one seam strip: side 2 repeats side 1.
void InfosCoutureSeule(t_3dAdevelopper& p_maillage, int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                       float p_recouvrement, const t_polygone_3d& p_poly, const t_PanelTakeUpParams* p_takeUp);
// The seam info record of two interleaved three-node seam lines starting at node n.
void RenseignerInfosCoutures(t_3dAdevelopper& p_maillage, int32_t p_n);
// The longest straight side of the closed outline on the long way from A to B; false
// when A and B do not give two distinct outline points.
bool RechercherPlusLongCoteEntrePoints(const t_polygone_2d& p_contour, const t_vect2& p_A, const t_vect2& p_B,
                                       t_vect2& pv_debut, t_vect2& pv_fin);
// The zone seam of the subtree passing nearest the point, within its overlap width plus
// 0.01 and nearer than pv_distance (updated); nil when none.
t_couture* RechercherCoutureZonePlusProche(t_arbre_zones* p_zone, const t_vect3& p_point, float& pv_distance);
