#pragma once
// Queries over a zone's tree: its seams by kind, reefs, slides and dart splines, the
// totals of seam length and fibre, and the panels laid flat.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class t_ImageBase;
class t_ScriptStringSail;
class t_Spline;
class t_arbre_zones;
class t_couture;
class t_liste_reels;
class t_polygone_3d;

namespace zone_requetes {

// The walk is the zone, branch A, branch B, then the layers, unless said otherwise; the
// seams listed are not owned.
void RemplirListZoneSeams(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeZoneSeams);
void RemplirListFinalSeams(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeSeams);
// The zone's own reefs; sorted by the height of their middle, lowest first, with the flag.
void RemplirReefList(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeReef, bool p_listeTrieeBottomToTop);
// The zone's own slides on an edge of a sail outline: 0 luff, 1 head, 2 foot, 3 leech.
void RemplirListeSlideOnEdge(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeSlide, int32_t p_edge);
// Seams with their dart splines; a split zone stops the walk; layers are not visited.
void RemplirListCouturesAvecPince(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeCoutures,
                                  std::vector<t_Spline*>& p_listeSpinePinces,
                                  std::vector<t_Spline*>* p_listeSpinePincesAv,
                                  std::vector<t_Spline*>* p_listeSpinePincesAp);
// The zone's own seams whose kind is in the set (a t_setTypeCouture).
int32_t RetourneNbElems(const t_arbre_zones& p_zone, uint16_t p_typeElem);
t_couture* RetourneElem(const t_arbre_zones& p_zone, int32_t p_idElem, uint16_t p_typeElem);
float GetTotalSeamLength(t_arbre_zones& p_zone, bool p_seams, bool p_zoneseams, bool p_recurse);
// Every panel of the final zones laid flat (branches A then B, no layers); owned by the caller.
void FillListePanneauxRecurse(t_arbre_zones& p_zone, std::vector<std::unique_ptr<t_ImageBase>>& p_listePanneaux);
// Zone-seam ends on the luff. The top call passes no luff: it is then taken from the
// battens plan's modified outline, and the positions become distances from the head, sorted.
int32_t RetourneNbZoneSeamsOnLuff(t_arbre_zones& p_zone, t_liste_reels* p_listePosOnLuff,
                                  const t_polygone_3d* p_poly3dLuff);
// The fibre-and-resin weight stays -1 without fibre scripts and falls to 0 as soon as
// one script weighs nothing.
void GetTotalFibreInfo(t_arbre_zones& p_zone, float& p_totalPassLength, float& p_totalFibreLength,
                       float& p_totalFibreWeightGr, float& p_totalFibreAndResinWeightGr);
// The fibre-layout scripts of the tree.
int32_t ReturnStringVizadScriptCount(const t_arbre_zones& p_zone);
int32_t ReturnTapesStringVizadScriptCount(const t_arbre_zones& p_zone, bool p_onlyWithScarf);
int32_t ReturnSanglesScriptCount(const t_arbre_zones& p_zone, bool p_onlySanglesSurCoutures, bool p_recurse);
// The fibre script with that running number in walk order (zone, A, B, layers), or nil.
t_ScriptStringSail* ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript);
t_ScriptStringSail* ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript, int32_t& l_curId);

}  // namespace zone_requetes
