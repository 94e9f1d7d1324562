#pragma once
// A parametric service for the seam and slide-script tests, installed for the life of the
// object. It records every call (text, default text, kind, unit, value, label; texts
// asked for; renames), keeps a variable table (an entry with a label adds its variable
// when the table lacks it, an empty label adds nothing) and resolves plain variable
// references (name or name|flag) from the resolving table, the last row of a name winning.

#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "sail/zones/parametric_service.h"

namespace seam_variables_fake {

struct Ajout {
  std::string texte;
  std::string texteDefaut;
  t_TypeMesure type;
  float valeur;
  t_Unite unite;
  bool largeUnite;
  bool visible;
  std::string label;
};

struct Renommage {
  std::string texte;
  std::string ancien;
  std::string nouveau;
};

class ServiceVariablesTest {
public:
  ServiceVariablesTest() {
    instance() = this;
    t_ParametricService s{};
    s.AddParamToVariableList = &ajouter;
    s.UpdateParamFromVariableList = &resoudre;
    s.RenameVariableInParam = &renommer;
    InstallParametricService(s);
  }
  ~ServiceVariablesTest() {
    ResetParametricService();
    instance() = nullptr;
  }
  ServiceVariablesTest(const ServiceVariablesTest&) = delete;
  ServiceVariablesTest& operator=(const ServiceVariablesTest&) = delete;

  // Calls seen.
  std::vector<Ajout> ajouts;
  std::vector<std::string> resolutions;
  std::vector<Renommage> renommages;
  // Renaming answers "<text>" when set, so that a test sees each text replaced by the
  // service's result; otherwise a plain reference to the old name (flag kept) becomes the new one.
  bool renommageMarque = false;

  // The collecting table.
  TStringList noms;
  t_liste_reels valeursDefaut;
  TStringList textesDefaut;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean largeUnites;
  TStringList usedBy;
  t_VariableTableCollect Collecte() {
    t_VariableTableCollect t;
    t.p_variableList = &noms;
    t.p_defaultValues = &valeursDefaut;
    t.p_defaultValuesText = &textesDefaut;
    t.p_typeMesureList = &types;
    t.p_uniteMesureList = &unites;
    t.p_UseLargeUnitList = &largeUnites;
    t.p_usedBy = &usedBy;
    return t;
  }

  // The resolving table.
  TStringList variables;
  t_liste_reels valeurs;
  TStringList textesValeurs;
  t_listeTypeMesure typesVariables;
  void Definir(const std::string& p_nom, float p_valeur, const std::string& p_texte = "x") {
    variables.Add(p_nom);
    valeurs.Ajouter(p_valeur);
    textesValeurs.Add(p_texte);
    typesVariables.ajouter(TM_UNDEFINED);
  }
  t_VariableTableResolve Resolution() {
    t_VariableTableResolve t;
    t.p_variableList = &variables;
    t.p_variableValues = &valeurs;
    t.p_variableValuesText = &textesValeurs;
    t.p_listeTypeMesure = &typesVariables;
    return t;
  }

  // The entries published, by label.
  const Ajout* Entree(const std::string& p_label) const {
    for (const Ajout& a : ajouts)
      if (a.label == p_label) return &a;
    return nullptr;
  }

private:
  static ServiceVariablesTest*& instance() {
    static ServiceVariablesTest* p = nullptr;
    return p;
  }

  static void ajouter(const std::string& p_texte, const std::string& p_texteDefaut, t_TypeMesure p_type,
                      float p_valeur, t_Unite p_unite, bool p_large, bool p_visible,
                      const t_VariableTableCollect& p_table, const std::string& p_label) {
    instance()->ajouts.push_back({p_texte, p_texteDefaut, p_type, p_valeur, p_unite, p_large, p_visible, p_label});
    if (p_label.empty() || !p_table.p_variableList) return;
    std::string nom;
    bool checked = false;
    ParametricService().SplitParamVariableAndFlag(p_texte, nom, checked);
    for (int32_t i = 0; i < p_table.p_variableList->Count(); ++i)
      if (AnsiSameText((*p_table.p_variableList)[i], nom)) {
        if (p_table.p_usedBy) p_table.p_usedBy->SetStrings(i, (*p_table.p_usedBy)[i] + "|;|" + p_label);
        return;
      }
    p_table.p_variableList->Add(nom);
    if (p_table.p_defaultValues) p_table.p_defaultValues->Ajouter(p_valeur);
    if (p_table.p_defaultValuesText) p_table.p_defaultValuesText->Add(p_texteDefaut);
    if (p_table.p_typeMesureList) p_table.p_typeMesureList->ajouter(p_type);
    if (p_table.p_uniteMesureList) p_table.p_uniteMesureList->ajouter(p_unite);
    if (p_table.p_UseLargeUnitList) p_table.p_UseLargeUnitList->ajouter(p_large);
    if (p_table.p_usedBy) p_table.p_usedBy->Add(p_label);
  }

  static bool resoudre(std::string& pv_texte, const t_VariableTableResolve& p_table, float& pv_valeur,
                       std::string& pv_texteValeur, bool&) {
    instance()->resolutions.push_back(pv_texte);
    std::string nom;
    bool checked = false;
    ParametricService().SplitParamVariableAndFlag(pv_texte, nom, checked);
    bool trouve = false;
    for (int32_t i = 0; p_table.p_variableList && i < p_table.p_variableList->Count(); ++i)
      if (AnsiSameText((*p_table.p_variableList)[i], nom)) {
        pv_valeur = p_table.p_variableValues->GET_valeur(i);
        pv_texteValeur = p_table.p_variableValuesText ? (*p_table.p_variableValuesText)[i] : std::string();
        trouve = true;
      }
    return trouve;
  }

  static void renommer(const std::string& p_texte, const std::string& p_ancien, const std::string& p_nouveau,
                       std::string& pv_resultat) {
    instance()->renommages.push_back({p_texte, p_ancien, p_nouveau});
    if (instance()->renommageMarque) {
      pv_resultat = "<" + p_texte + ">";
      return;
    }
    std::string nom;
    bool checked = false;
    ParametricService().SplitParamVariableAndFlag(p_texte, nom, checked);
    pv_resultat = nom == p_ancien ? (checked ? p_nouveau + "|1" : p_nouveau) : p_texte;
  }
};

}  // namespace seam_variables_fake
