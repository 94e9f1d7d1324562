#pragma once
// Calls from the sail into its zone trees and its sail-wide numbering, in one place; each
// reports to the call journal, which tests may watch.

#include <cstdint>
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
// Where the incoming elements of a merged layout went: the first layer added to the root
// (-1: the whole tree is incoming; past the end: nothing came in) and the first incoming
// panel of the root's additional panels.
struct t_fusionDisposition {
  int32_t premierLayer = -1;
  int32_t premierPanneauAdditionnel = 0;
};
// Lets an existing layout read an incoming one in place. With both lists given, the
// incoming variables that are not formulas are renamed "##NewVar##" + name,
// p_listeVariablesBefore gets the existing tree's variables and p_listeVariablesAjoutees
// (emptied first) the renamed ones. Patch and fibre layouts come in as new layers of the
// root, the empty ones dropped; batten and finishing layouts join the existing zones.
t_fusionDisposition AppelFusionnerDisposition(t_plan_de_coupe* p_existant, t_plan_de_coupe& p_entrant,
                                              TStringList* p_listeVariablesBefore,
                                              TStringList* p_listeVariablesAjoutees);
// Renames groups p_anciens[i] to p_nouveaux[i] in the incoming part of a merged tree: its
// layers from p_fusion.premierLayer on (the whole tree when -1) and the root's additional
// panels from p_fusion.premierPanneauAdditionnel on.
void AppelRemplacerGroupesTissuFusion(t_arbre_zones* p_arbre, const t_fusionDisposition& p_fusion,
                                      const TStringList& p_anciens, const TStringList& p_nouveaux);
// Rebuilds a plan after its invalidation.
void AppelReconstruirePlan(t_plan_de_coupe* p_plan);
