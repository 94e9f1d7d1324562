/*
 * Stands in for the program's parametric service by installing two static functions, which reach
 * the living object through one shared pointer. Registrations are appended to a list, and each
 * resolution logs the text asked for before looking it up. Since pointer and service are global,
 * only one object may live at a time.
 */
#pragma once
// A parametric service for tests: records what is registered and resolves plain variable
// references (name, or name|flag) from the resolving table. Installed for the life of
// the object.

#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "sail/zones/parametric_service.h"

class FakeParametricService {
public:
  struct Ajout {
    std::string texte;
    std::string valueText;
    t_TypeMesure typeMesure;
    float valeur;
    t_Unite unite;
    bool useLargeUnit;
    bool visible;
    std::string reference;
  };

  FakeParametricService() {
    // Set before the service is installed, because both static functions follow this pointer
    // without testing it.
    instance() = this;
    t_ParametricService s{};
    s.AddParamToVariableList = &ajouter;
    s.UpdateParamFromVariableList = &resoudre;
    InstallParametricService(s);
  }
  ~FakeParametricService() {
    ResetParametricService();
    instance() = nullptr;
  }
  // Destroying a copy would reset the service while the original still lived.
  FakeParametricService(const FakeParametricService&) = delete;
  FakeParametricService& operator=(const FakeParametricService&) = delete;

  std::vector<Ajout> ajouts;
  std::vector<std::string> resolutions;  // texts asked for

private:
  static FakeParametricService*& instance() {
    static FakeParametricService* p = nullptr;
    return p;
  }

  static void ajouter(const std::string& p_texte, const std::string& p_valueText, t_TypeMesure p_type,
                      float p_valeur, t_Unite p_unite, bool p_large, bool p_visible, const t_VariableTableCollect&,
                      const std::string& p_reference) {
    instance()->ajouts.push_back({p_texte, p_valueText, p_type, p_valeur, p_unite, p_large, p_visible, p_reference});
  }

  static bool resoudre(std::string& pv_texte, const t_VariableTableResolve& p_table, float& pv_valeur,
                       std::string& pv_valueText, bool&) {
    instance()->resolutions.push_back(pv_texte);
    std::string nom;
    bool checked = false;
    ParametricService().SplitParamVariableAndFlag(pv_texte, nom, checked);
    bool trouve = false;
    // Names are compared without regard to case. A null list resolves nothing, and with duplicate
    // names the last one wins because the loop runs on.
    for (int32_t i = 0; p_table.p_variableList && i < p_table.p_variableList->Count(); ++i)
      if (AnsiSameText((*p_table.p_variableList)[i], nom)) {
        // Values and names share an index; the texts are optional.
        pv_valeur = p_table.p_variableValues->GET_valeur(i);
        pv_valueText = p_table.p_variableValuesText ? (*p_table.p_variableValuesText)[i] : std::string();
        trouve = true;
      }
    return trouve;
  }
};
