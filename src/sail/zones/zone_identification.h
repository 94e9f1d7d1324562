#pragma once
// A zone's identification: the local identifiers of its subtree, the sail-wide numbering of
// its panels and internal patches, the panel names, and the zone holding a point.

#include <cstdint>
#include <string>
#include <vector>

class t_arbre_zones;
class t_infoPanneau;

namespace zone_identification {

// Local identifiers of the subtree: "_A", "_B" and "-i" appended, depth first; the
// zone's own identifier is left as it is.
void MAJIdentificateurs(t_arbre_zones& p_zone);
// Sail-wide numbering; both counters are in/out.
void Raffraichir_identification_globale_Coutures(t_arbre_zones& p_zone, int32_t& pv_indicePanneau,
                                                 int32_t& pv_indiceZone);
void Raffraichir_identification_globale_PatchesInternes(t_arbre_zones& p_zone, int32_t& pv_indicePanneau,
                                                        int32_t& pv_indiceZone);
// "Z", "P" or "S" and the zone number; "-" for an unnumbered zone or a plan without letter.
std::string identificateurZoneGlobal(const t_arbre_zones& p_zone);
int32_t GetNumeroPanneauDansVoile(const t_arbre_zones& p_zone, int32_t p_indiceLocal);
int32_t GetNumeroPatchInterneDansVoile(const t_arbre_zones& p_zone, int32_t p_indiceLocal);
// No index is looked up: any numbers give a text.
std::string GetNomPanneau(const t_arbre_zones& p_zone, int32_t p_idPanneauInterne, int32_t p_idSousPatch,
                          bool p_patchInterne, bool p_UseAlias);
// Letter case ignored, aliases not used; sets the info's f_zoneSource. nil (and -1) when
// no panel or internal patch of the subtree has that name.
t_infoPanneau* RechercheInfoPanneauOuPatchInterne(t_arbre_zones& p_zone, const std::string& p_nom,
                                                  int32_t& p_idPanneau);

// The identifier of the last zone visited whose outline holds p_u, "" when none.
// p_listeIdent and p_listeZones (both or neither) collect every carrying zone met.
std::string Get_Ident_Zone(t_arbre_zones& p_zone, const t_vect2& p_u, bool p_selectFinalChildZone,
                           bool p_startFromTopIfNotFound, std::vector<std::string>* p_listeIdent,
                           std::vector<t_arbre_zones*>* p_listeZones);

}  // namespace zone_identification
