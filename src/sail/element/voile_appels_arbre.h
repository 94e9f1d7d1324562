#pragma once
// Calls from the sail into its zone trees and its sail-wide numbering, in one place; each
// reports to the call journal, which tests may watch. The plan rebuild and the in-place
// layout merge are stand-ins until the zone rebuild lands.

#include <functional>
#include <string>

class TStringList;
class t_VoileSk;
class t_arbre_zones;
class t_plan_de_coupe;

// Names the calls ("reconstruire", "numeroter", ...) with the plan concerned (or none).
using t_journalAppelsArbre = std::function<void(const std::string& p_appel, const t_plan_de_coupe* p_plan)>;
t_journalAppelsArbre& JournalAppelsArbre();
// Appends the material groups the plan's zone tree uses.
void AppelRemplirGroupesTissuArbre(const t_plan_de_coupe* p_plan, TStringList& pv_noms);
// Renames groups p_anciens[i] to p_nouveaux[i] in a zone tree (panels and internal patches).
void AppelRemplacerGroupesTissuArbre(t_arbre_zones* p_arbre, const TStringList& p_anciens, const TStringList& p_nouveaux);
// Renumbers zones and panels across the sail.
void AppelRaffraichirIdentificationGlobale(t_VoileSk& p_voile);
// Stand-in: lets an existing layout read an incoming one in place (variables renamed
// "##NewVar##" + name and recorded, layers added, empty ones dropped).
void AppelFusionnerDisposition(t_plan_de_coupe* p_existant, t_plan_de_coupe& p_entrant, TStringList* p_listeVariablesBefore,
                               TStringList* p_listeVariablesAjoutees);
// Rebuilds a plan after its invalidation.
void AppelReconstruirePlan(t_plan_de_coupe* p_plan);
