#pragma once
// Applying a rig configurator to a boat, and telling whether it is the one in force:
// the visibility of the named rig elements and sails, and which sail goes on which
// sail geometry with which attachment.

#include <cstdint>

class t_bateau;
class t_RigConfigurator;
class t_VoileSk;

// The attachment modes a sail offers: follow the geometry, fitted rigidly, then one per
// reef.
int32_t NbModesAttachementVoile(const t_VoileSk& p_voile);

// Shows or hides the named elements and sails (the first element found for each entry),
// then puts each assigned sail on its geometry (index -1 when the boat has none of that
// name) and re-adjusts the sails whose placement changed.
void AppliquerConfigurationBateau(t_bateau& p_bateau, const t_RigConfigurator& p_config);
// Whether applying the configurator would change nothing.
bool ConfigurationEnVigueur(t_bateau& p_bateau, const t_RigConfigurator& p_config);
