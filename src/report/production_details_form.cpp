/*
 * Turns a sail's list and the main and group template sets into the texts, entry columns and
 * colours of the production-details tab. The prefix from PrefixeModeleGroupe ties three functions
 * together: ListeModeles and TexteModeleVoile put it before group identifiers, and ModeleDuCombo
 * strips it to find the template again, so all three need the same prefix. Nothing is kept between
 * calls, and only ReporterValeursModele changes the lists it is given.
 */
#include "report/production_details_form.h"

#include <algorithm>

#include "foundation/UnitConversionUnite.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "production_details/production_details.h"

namespace {

bool memeTexte(const std::string& a, const std::string& b) { return AnsiSameText(a, b); }

}  // namespace

// A negative f_groupID, like a null set, gives the generic prefix and ignores the name.
std::string PrefixeModeleGroupe(const t_ListeListeElemSailProductionDetails* p_groupe, const std::string& p_nomGroupe) {
  if (p_groupe && p_groupe->f_groupID >= 0) return "<" + p_nomGroupe + " template> ";
  return "<Group template> ";
}

std::vector<std::string> ListeModeles(const t_ListeListeElemSailProductionDetails* p_principal,
                                      const t_ListeListeElemSailProductionDetails* p_groupe,
                                      const std::string& p_prefixe) {
  std::vector<const t_ListeElemSailProductionDetails*> principaux;
  if (p_principal)
    for (int32_t i = 0; i < p_principal->Count(); ++i)
      if (const t_ListeElemSailProductionDetails* l = p_principal->get_ListeElemSailProductionDetails(i))
        principaux.push_back(l);
  // Only the pointers are sorted, so the set keeps its own order; templates that compare equal
  // stay in set order.
  std::stable_sort(principaux.begin(), principaux.end(), [](const auto* a, const auto* b) {
    return t_ListeListeElemSailProductionDetails::CompareIdents(*a, *b) < 0;
  });
  std::vector<std::string> noms;
  for (const auto* l : principaux) noms.push_back(l->f_ident);
  if (p_groupe)
    for (int32_t i = 0; i < p_groupe->Count(); ++i)
      if (const t_ListeElemSailProductionDetails* l = p_groupe->get_ListeElemSailProductionDetails(i))
        noms.push_back(p_prefixe + l->f_ident);
  return noms;
}

t_texteModeleVoile TexteModeleVoile(const t_ListeElemSailProductionDetails* p_liste,
                                    const t_ListeListeElemSailProductionDetails* p_principal,
                                    const t_ListeListeElemSailProductionDetails* p_groupe,
                                    const std::string& p_prefixe) {
  t_texteModeleVoile t;
  if (!p_liste) return t;
  const t_ListeElemSailProductionDetails* modele = nullptr;
  std::string prefixe;
  // The group set is searched first, so an identifier present in both sets shows the group's
  // template, prefix and date.
  const int32_t g = p_groupe ? p_groupe->GetIdListeFromIdent(p_liste->f_ident) : -1;
  if (g >= 0) {
    modele = p_groupe->get_ListeElemSailProductionDetails(g);
    prefixe = p_prefixe;
    t.date = p_groupe->f_lastUpdate;
  } else if (const int32_t m = p_principal ? p_principal->GetIdListeFromIdent(p_liste->f_ident) : -1; m >= 0) {
    modele = p_principal->get_ListeElemSailProductionDetails(m);
    t.date = p_principal->f_lastUpdate;
  }
  if (!modele) {
    t.combo = "<Template \"" + p_liste->f_ident + "\" not found>";
    // The date may already come from a set whose entry turned out to be null, so it goes back to
    // none.
    t.date = -1;
    return t;
  }
  t.dateVisible = t.date > -1;
  // Differing values, checked states and Hidden options do not make a list modified; formulas,
  // fonts, the same-line option and the two from-template options do.
  const bool semblable = p_liste->IsListeElemSailProductionDetailsSimilar(
      *modele, /*p_testValues=*/false, /*p_testChecked=*/false, /*p_testOption_Hidden=*/false,
      /*p_testOption_MemeLigne=*/true, /*p_testOption_HiddenFromTemplate=*/true,
      /*p_testOption_NotPrintedFromTemplate=*/true, /*p_testValueFormula=*/true, /*p_testConditionFormula=*/true,
      /*p_testElemVisibleFromFormula=*/false, /*p_testFont=*/true);
  t.combo = prefixe + modele->f_ident + (semblable ? "" : " <modified!>");
  return t;
}

std::string TexteDateModeles(TDateTime p_date) {
  // The negated comparison also sends a NaN date to the empty text; 0 still counts as a date.
  if (!(p_date > -1)) return {};
  return "Templates file date: " + DateToStrJMA(p_date) + " " + HeureToStr(false, p_date).substr(0, 5);
}

std::string BulleDateModeles(TDateTime p_date) {
  if (!(p_date > -1)) return {};
  return DateToStrJMA(p_date) + " " + HeureToStr(false, p_date);
}

const t_ListeElemSailProductionDetails* ModeleDuCombo(const std::string& p_texte,
                                                      const t_ListeListeElemSailProductionDetails* p_principal,
                                                      const t_ListeListeElemSailProductionDetails* p_groupe,
                                                      const std::string& p_prefixe) {
  // A prefixed text whose remainder is not in the group set falls through and is looked up whole
  // in the main set.
  if (p_groupe && p_texte.rfind(p_prefixe, 0) == 0) {
    const int32_t g = p_groupe->GetIdListeFromIdent(p_texte.substr(p_prefixe.size()));
    if (g >= 0) return p_groupe->get_ListeElemSailProductionDetails(g);
  }
  const int32_t m = p_principal ? p_principal->GetIdListeFromIdent(p_texte) : -1;
  return m >= 0 ? p_principal->get_ListeElemSailProductionDetails(m) : nullptr;
}

// The strictest pass runs over all new items before a looser one starts, so a loose match cannot
// take a former item that fits another new item exactly. With new items A/1 and B/2
// (title/identifier) and former items B/1 and A/1, pass 1 pairs A/1 with A/1; B/2 then gets B/1 in
// pass 3, by title.
void ReporterValeursModele(t_ListeElemSailProductionDetails& pv_nouvelle, t_ListeElemSailProductionDetails& pv_ancienne) {
  std::vector<bool> apparie(size_t(pv_nouvelle.Count()), false);
  for (int passe = 1; passe <= 3; ++passe)
    for (int32_t i = 0; i < pv_nouvelle.Count(); ++i) {
      t_ElemSailProductionDetails* n = pv_nouvelle.get_ElemSailProductionDetails(i);
      if (!n || apparie[size_t(i)]) continue;
      for (int32_t j = 0; j < pv_ancienne.Count(); ++j) {
        const t_ElemSailProductionDetails* a = pv_ancienne.get_ElemSailProductionDetails(j);
        if (!a || a->f_datatype != n->f_datatype) continue;
        const bool titre = memeTexte(a->f_title, n->f_title);
        const bool id = memeTexte(a->f_ID, n->f_ID);
        if (!(passe == 1 ? titre && id : passe == 2 ? id : titre)) continue;
        n->f_value = a->f_value;
        n->SetOption_Hidden(a->Option_Hidden());
        apparie[size_t(i)] = true;
        // Removing the former item keeps it from serving two new items. Its value and option are
        // copied before this, and the loop must stop because the later positions have moved.
        pv_ancienne.supprimer(j);
        break;
      }
    }
}

std::string MessageErreursFormules(const TStringList& p_erreurs) {
  if (p_erreurs.Count() == 0) return {};
  std::string message = "Errors in formulas:";
  for (int32_t i = 0; i < p_erreurs.Count(); ++i) message += "\r\n - " + p_erreurs[i];
  return message;
}

std::vector<int32_t> ColonnesSaisie(const t_ListeElemSailProductionDetails& p_liste) {
  std::vector<int32_t> colonnes;
  int32_t colonne = 0;
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    const t_ElemSailProductionDetails* e = p_liste.get_ElemSailProductionDetails(i);
    // A null item also returns to column 0 and still gets an entry, so the result stays parallel
    // to the list. Six items, the last five on the same line, give 0, 1, 2, 3, 4, 0.
    if (!e || e->f_datatype == t_ProductionDetailDataType::CategoryTitle || !e->Option_MemeLigne()) colonne = 0;
    else if (!e->Option_HiddenFromTemplate()) colonne = (colonne + 1) % 5;
    colonnes.push_back(colonne);
  }
  return colonnes;
}

uint32_t CouleurPanneauDetails(const t_ElemSailProductionDetails& p_element, bool& pv_actif) {
  const bool nonImprime = p_element.Option_NotPrintedFromTemplate();
  pv_actif = p_element.f_elemVisibleFromFormula;
  // An item switched off by its formula is tested first, so its colour wins over the Hidden
  // option; Hidden alone changes the colour but leaves the panel enabled.
  if (!p_element.f_elemVisibleFromFormula) return nonImprime ? 0x00ACBCAB : 0x00C0C0C0;
  if (!p_element.Option_Hidden()) return nonImprime ? 0x00EDF8E8 : 0x00F0F2F3;
  return nonImprime ? 0x00C2D7C3 : 0x00D0D2D3;
}
