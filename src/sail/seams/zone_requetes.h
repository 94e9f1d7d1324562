#pragma once
// Queries over a zone's tree: its walk, its seams by kind, reefs and slides, the total
// seam length, and the node's accessors for callers outside the node's header.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class T_ScriptDecoupe;
class t_arbre_zones;
class t_contour_zone;
class t_couture;
class t_liste_ScriptStringSail;
class t_liste_reels;
class t_polygone_3d;
class t_zone_geodesique;
struct t_donneesCouturesZone;
struct t_donneesPanneauxZone;
struct t_reglagesZone;

namespace zone_requetes {

// Zone, branch A, branch B, then the layers in order.
void Parcourir(const t_arbre_zones& p_zone, const std::function<void(const t_arbre_zones&)>& p_faire);
// The walk is the zone, branch A, branch B, then the layers, unless said otherwise; the
// seams listed are not owned.
void RemplirListZoneSeams(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeZoneSeams);
void RemplirListFinalSeams(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeSeams);
// The zone's own reefs; sorted by the height of their middle, lowest first, with the flag.
void RemplirReefList(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeReef, bool p_listeTrieeBottomToTop);
// The zone's own slides on an edge of a sail outline: 0 luff, 1 head, 2 foot, 3 leech.
void RemplirListeSlideOnEdge(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeSlide, int32_t p_edge);
// The zone's own seams whose kind is in the set (a t_setTypeCouture).
int32_t RetourneNbElems(const t_arbre_zones& p_zone, uint16_t p_typeElem);
t_couture* RetourneElem(const t_arbre_zones& p_zone, int32_t p_idElem, uint16_t p_typeElem);
float GetTotalSeamLength(t_arbre_zones& p_zone, bool p_seams, bool p_zoneseams, bool p_recurse);
// Zone-seam ends on the luff. The top call passes no luff: it is then taken from the
// battens plan's modified outline, and the positions become distances from the head, sorted.
int32_t RetourneNbZoneSeamsOnLuff(t_arbre_zones& p_zone, t_liste_reels* p_listePosOnLuff,
                                  const t_polygone_3d* p_poly3dLuff);

// The node's own accessors, for callers that read a zone without including its header
// (editing the node then rebuilds only what builds or walks it).
t_contour_zone* contour(t_arbre_zones& p_zone);
int32_t NbCoutures(const t_arbre_zones& p_zone);
t_couture* get_couture(const t_arbre_zones& p_zone, int32_t i_couture);
T_ScriptDecoupe* scriptDecoupe(const t_arbre_zones& p_zone);
t_liste_ScriptStringSail* ListeScriptStringSail(const t_arbre_zones& p_zone);
// The zone's data records (sail/zones/ke_zones_donnees.h).
const t_donneesCouturesZone& DonneesCoutures(const t_arbre_zones& p_zone);
const t_donneesPanneauxZone& DonneesPanneaux(const t_arbre_zones& p_zone);
const t_reglagesZone& Reglages(const t_arbre_zones& p_zone);
// The zone as the shape's geodesics see it.
t_zone_geodesique& GeodesicZone(t_arbre_zones& p_zone);

}  // namespace zone_requetes
