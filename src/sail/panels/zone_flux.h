#pragma once
// The zone record of the design stream: a zone's settings, its content (seams, panels,
// fibre scripts, tools) or, for a split zone, its content, zone seam and both branches,
// then its layers. Reading rebuilds the tree as it goes. The same pair copies zones in
// memory.

#include <cstdint>

#include "foundation/ke_decla.h"

class TStream;
class TStringList;
class t_arbre_zones;
class t_liste_vect3;
class t_listeInfoPanneau;

namespace zone_flux {

// Reads one zone record into p_zone, cutting it and reading its branches and layers as
// they come. p_arbreParentPourAjoutLayers, when given, receives the layers read; without
// p_LireLayers the layer records are read and dropped. Errors of the embedded readers pass
// through, leaving the zone as far as it was read.
void LireZoneFromStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                        t_arbre_zones* p_arbreParentPourAjoutLayers, bool p_LireLayers,
                        bool p_optimisation_NoYarnScriptCalculation, bool p_useSeamCornerIdsFromFile,
                        bool p_AddElementsToExistingZone);
// A logic error for a stamp not later than "21062006", before anything is written. With
// p_allManual this zone (not its branches or layers) is written as manual.
void EcrireZoneToStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                        bool p_allManual, const t_liste_vect3* p_listePtsReferenceSource,
                        const TStringList* p_listePtsReferenceIDSource);

// The content block of a zone record (ke_zones_flux_contenu.cpp).
void LireContenuZoneFromStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType, bool p_optimisation_NoYarnScriptCalculation,
                               bool p_useSeamCornerIdsFromFile);
void EcrireContenuZoneToStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType, bool p_allManual,
                               const t_liste_vect3* p_listePtsReferenceSource,
                               const TStringList* p_listePtsReferenceIDSource);
void FusionnerInfosPanneauxLues(t_arbre_zones& p_zone, const t_listeInfoPanneau& p_panneaux,
                                const t_listeInfoPanneau& p_patchs);

}  // namespace zone_flux
