#pragma once
// Queries over a zone's tree: its walk, its seams by kind, reefs and slides, and the total
// seam length.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_couture;
class t_liste_reels;
class t_polygone_3d;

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

}  // namespace zone_requetes
