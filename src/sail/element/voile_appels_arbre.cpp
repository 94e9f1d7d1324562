// Stand-in calls into the zone trees; the real walks replace these bodies.

#include "sail/element/voile_appels_arbre.h"

t_journalAppelsArbre& JournalAppelsArbre() {
  static t_journalAppelsArbre journal;
  return journal;
}

t_groupesUtilisesAttente& GroupesUtilisesAttente() {
  static t_groupesUtilisesAttente groupes;
  return groupes;
}

namespace {

void noterAppelArbre(const char* p_appel, const t_plan_de_coupe* p_plan) {
  if (JournalAppelsArbre()) JournalAppelsArbre()(p_appel, p_plan);
}

}  // namespace

void AppelRemplirGroupesTissuArbre(const t_plan_de_coupe* p_plan, TStringList& pv_noms) {
  noterAppelArbre("groupes", p_plan);
  if (GroupesUtilisesAttente()) GroupesUtilisesAttente()(p_plan, pv_noms);
}

void AppelRemplacerGroupesTissuArbre(t_arbre_zones*, const TStringList&, const TStringList&) {
  noterAppelArbre("remplacerGroupes", nullptr);
}

void AppelRaffraichirIdentificationGlobale(t_VoileSk&) { noterAppelArbre("numeroter", nullptr); }

void AppelReconstruirePlan(t_plan_de_coupe* p_plan) { noterAppelArbre("reconstruire", p_plan); }

void AppelFusionnerDisposition(t_plan_de_coupe* p_existant, t_plan_de_coupe&, TStringList*, TStringList*) {
  noterAppelArbre("fusionner", p_existant);
}
