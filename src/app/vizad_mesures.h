#pragma once
// What the vizad menus compute, apart from their windows: the "Project details" text, the
// rig configurators' test and application and a sail's attachment modes.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class t_bateau;
class t_RigConfigurator;
class t_VoileSk;
class TStringList;

// The "Project details" text, lines ended by CR LF; "" without a boat.
std::string TexteDetailsProjet(const t_bateau* p_bateau);

// The attachment modes of a sail: the two fixed texts, then one per reef.
void RemplirModesAttache(t_VoileSk* p_voile, TStringList& pv_liste);

// Every rig element and sail the configurator names is as it asks, and every sail it
// assigns sits on its geometry with its attachment.
bool EstConfigurationRigActive(t_bateau& p_bateau, const t_RigConfigurator& p_config);
// Applies the configurator; true when something changed. pv_texteHint receives the hint
// text (the configurator's hint, CR LF, its description lines).
bool AppliquerConfigurationRig(t_bateau& p_bateau, const t_RigConfigurator& p_config, std::string& pv_texteHint);
// The configurator's description lines as one text, a trailing empty line removed.
std::string DescriptionConfigurationRig(const t_RigConfigurator& p_config);
