// Calls from the sail into its zone trees.

#include "sail/element/voile_appels_arbre.h"

#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"

// Forwards the sail's requests to a zone tree, to the sail-wide numbering or to a plan rebuild,
// and reports each one to a shared journal first. The journal is one static function object, which
// a caller sets through the returned reference. The report comes before the null checks, so a
// request that then does nothing is still journaled.
t_journalAppelsArbre& JournalAppelsArbre() {
  static t_journalAppelsArbre journal;
  return journal;
}

namespace {

void noterAppelArbre(const char* p_appel, const t_plan_de_coupe* p_plan) {
  // Calling an empty std::function throws, so an unset journal is skipped.
  if (JournalAppelsArbre()) JournalAppelsArbre()(p_appel, p_plan);
}

}  // namespace

void AppelRemplirGroupesTissuArbre(const t_plan_de_coupe* p_plan, TStringList& pv_noms) {
  noterAppelArbre("groupes", p_plan);
  if (p_plan && p_plan->arbre_zones()) zone_panneaux::RemplirListeMaterialGroups(*p_plan->arbre_zones(), &pv_noms);
}

void AppelRemplacerGroupesTissuArbre(t_arbre_zones* p_arbre, const TStringList& p_anciens,
                                     const TStringList& p_nouveaux) {
  noterAppelArbre("remplacerGroupes", nullptr);
  if (!p_arbre) return;
  // Stops at the shorter list. Old names are trimmed and upper-cased; new ones go in as they
  // stand.
  for (int32_t i = 0; i < p_anciens.Count() && i < p_nouveaux.Count(); ++i)
    zone_panneaux::RemplacerMaterialGroups(*p_arbre, AnsiUpperCase(Trim(p_anciens[i])), p_nouveaux[i], false, true,
                                           true);
}

void AppelRaffraichirIdentificationGlobale(t_VoileSk& p_voile) {
  noterAppelArbre("numeroter", nullptr);
  p_voile.Raffraichir_identification_globale();
}

void AppelReconstruirePlan(t_plan_de_coupe* p_plan) {
  noterAppelArbre("reconstruire", p_plan);
  if (p_plan) p_plan->reconstruire();
}
