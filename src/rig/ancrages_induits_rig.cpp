// The induced anchorages of the hull kinds and the rail, and the groups of the rig blocks'
// DES lines.

#include "rig/ancrages_induits_rig.h"

#include "foundation/ke_toolsGen.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_valeurs.h"
#include "scene/element_kinds.h"
#include "scene/param_ancrage_induit.h"

// The trim changes the caller's text, so the next read starts right on the remaining value.
// Nothing left counts as the end of the group, just like a ")".
bool ResteValeurGroupeDES(std::string& p_texte) {
  p_texte = Trim(p_texte);
  return !p_texte.empty() && p_texte.front() != ')';
}

// Each read takes its value off the front of the same text, so the order of these statements is
// the group's format. Nine values are read in any case, the middle point makes twelve, the
// traveller position thirteen.
std::unique_ptr<t_param_ancrage_induit> LireGroupeAncrageInduitDES(std::string& p_ligne) {
  auto param = std::make_unique<t_param_ancrage_induit>();
  param->nom = Trim(UpperCase(LireJetonParentheses(p_ligne)));
  param->modeAncrageInduit = PrendreEntierDES(p_ligne);
  param->nb = PrendreEntierDES(p_ligne);
  for (float& c : param->PtRail1) c = PrendreReelDES(p_ligne);
  for (float& c : param->PtRail2) c = PrendreReelDES(p_ligne);
  param->PtRailInter = {0, 0, 0};
  if (ResteValeurGroupeDES(p_ligne))
    for (float& c : param->PtRailInter) c = PrendreReelDES(p_ligne);
  // A group that stops after the middle point leaves the traveller position as the new object had
  // it.
  if (ResteValeurGroupeDES(p_ligne)) param->SetTravelerPosition(PrendreReelDES(p_ligne));
  return param;
}

// The final "/" is looked for and the groups are counted before the first callback, because p_lire
// eats the text as it goes.
bool ParcourirGroupesRigDES(std::string& p_ligne, const std::function<void(std::string&)>& p_lire) {
  const bool suite = FinitPar('/', p_ligne);
  const int32_t nbGroupes = CompterParentheses(p_ligne);
  for (int32_t i = 0; i < nbGroupes; ++i) {
    // Whatever the previous callback left unread is dropped here, up to the next group.
    CouperAvantParenthese(p_ligne);
    p_lire(p_ligne);
  }
  return suite;
}

bool LireLigneAncragesInduitsDES(std::string& p_ligne, t_liste_param_ancrage_induit& p_liste,
                                 std::unique_ptr<t_param_ancrage_induit> (*p_lire)(std::string&)) {
  // Groups are appended and the list is not cleared, so a value spread over several lines gathers
  // in one list.
  return ParcourirGroupesRigDES(p_ligne, [&](std::string& p_groupe) { p_liste.ajouter(p_lire(p_groupe)); });
}

bool LireParamAncragesInduitsDES(t_parametre p_param, std::string& p_ligne, bool& p_suiteSaisie,
                                 float& p_diago, t_liste_param_ancrage_induit& p_liste,
                                 std::unique_ptr<t_param_ancrage_induit> (*p_lire)(std::string&)) {
  switch (p_param) {
    case pa_tailleancragesinduits:
      // This keyword leaves p_suiteSaisie as the caller set it.
      p_diago = LireReelApresEgalPoint(p_ligne, true, true, 0);
      return true;
    case pa_ancragesinduits:
      p_suiteSaisie = LireLigneAncragesInduitsDES(p_ligne, p_liste, p_lire);
      return true;
    default:
      return false;
  }
}

void EcrireLignesAncragesInduitsDES(TStringList& p_liste, float p_diago,
                                    const t_liste_param_ancrage_induit& p_ancrages) {
  p_liste.Add("tailleancragesinduits=" + ReelToStrPoint(double(p_diago)));
  if (p_ancrages.Count() > 0) p_liste.Add(LigneAncragesInduitsDES(p_ancrages));
}

std::string DebutGroupeAncrageInduitDES(const t_param_ancrage_induit& p_param) {
  std::string groupe = "(" + p_param.nom + "," + std::to_string(p_param.modeAncrageInduit) + "," +
                       std::to_string(p_param.nb);
  // The middle point is written even when it is zero: the reader goes by position, and would
  // otherwise take the traveller position for its first coordinate.
  for (const t_vect3* p : {&p_param.PtRail1, &p_param.PtRail2, &p_param.PtRailInter})
    for (float c : *p) groupe += "," + ReelToStrPoint(double(c));
  return groupe;
}

std::string LigneAncragesInduitsDES(const t_liste_param_ancrage_induit& p_liste) {
  std::string ligne = "ancragesinduits=";
  for (const auto& param : p_liste.Items())
    if (param)
      ligne += DebutGroupeAncrageInduitDES(*param) + "," +
               ReelToStrPoint(double(param->TravelerPosition())) + ")";
  return ligne;
}

void MultiplierAncragesInduits(t_liste_param_ancrage_induit& p_liste, float p_facteur,
                               bool p_tousVoyageurs) {
  for (auto& param : p_liste.Items()) {
    if (!param) continue;
    for (t_vect3* p : {&param->PtRail1, &param->PtRail2, &param->PtRailInter})
      for (float& c : *p) c *= p_facteur;
    t_liste_reels& positions = param->f_listeTravelerPosition;
    // With positions 0.5 and 1.5 and a factor of 2, this branch gives 1 and 1.5, the other one 1
    // and 3.
    if (!p_tousVoyageurs) param->SetTravelerPosition(param->TravelerPosition() * p_facteur);
    else
      for (int32_t j = 0; j < positions.Count(); ++j) positions.SET_valeur(j, positions.GET_valeur(j) * p_facteur);
  }
}

// A traveller position is a single number without an axis, so none of the three factors applies to
// it.
void MultiplierAncragesInduits(t_liste_param_ancrage_induit& p_liste, const t_vect3& p_facteur) {
  for (auto& param : p_liste.Items()) {
    if (!param) continue;
    for (t_vect3* p : {&param->PtRail1, &param->PtRail2, &param->PtRailInter})
      for (size_t i = 0; i < 3; ++i) (*p)[i] *= p_facteur[i];
  }
}
