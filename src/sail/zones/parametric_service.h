#pragma once
// How the sail model reaches the parametric-text routines of the formula library, which
// lies above it in the link order: a table of functions the formula library installs at
// start-up. Until it does, the table registers no variable and finds no value.

#include <string>

#include "foundation/UnitConversionUnite.h"

class TStringList;
class t_liste_reels;
class t_liste_Boolean;
class t_liste_liste_reels;
class t_liste_liste_Boolean;

// The collecting form of the variable table: parallel lists owned by the caller. The
// lists after p_UseLargeUnitList may be null (skipped).
struct t_VariableTableCollect {
  TStringList* p_variableList = nullptr;
  t_liste_reels* p_defaultValues = nullptr;
  TStringList* p_defaultValuesText = nullptr;
  t_listeTypeMesure* p_typeMesureList = nullptr;
  t_listeUniteMesure* p_uniteMesureList = nullptr;
  t_liste_Boolean* p_UseLargeUnitList = nullptr;
  t_liste_Boolean* p_VarFromFormula = nullptr;
  t_liste_Boolean* p_VarVisible = nullptr;
  TStringList* p_usedBy = nullptr;
  t_liste_liste_reels* p_usedByValuesList = nullptr;
  t_liste_liste_Boolean* p_usedByInFormulaList = nullptr;

  // Points the eight lists every collection fills at the caller's.
  void lier(TStringList& p_noms, t_liste_reels& p_valeurs, TStringList& p_textes, t_listeTypeMesure& p_types,
            t_listeUniteMesure& p_unites, t_liste_Boolean& p_largeUnites, t_liste_Boolean& p_depuisFormule,
            t_liste_Boolean& p_visibles) {
    p_variableList = &p_noms;
    p_defaultValues = &p_valeurs;
    p_defaultValuesText = &p_textes;
    p_typeMesureList = &p_types;
    p_uniteMesureList = &p_unites;
    p_UseLargeUnitList = &p_largeUnites;
    p_VarFromFormula = &p_depuisFormule;
    p_VarVisible = &p_visibles;
  }
};

// The resolving form; p_variableNeedRecalc and p_listeVarsUnChecked may be null.
struct t_VariableTableResolve {
  TStringList* p_variableList = nullptr;
  t_liste_reels* p_variableValues = nullptr;
  TStringList* p_variableValuesText = nullptr;
  t_liste_Boolean* p_variableNeedRecalc = nullptr;
  TStringList* p_listeVarsUnChecked = nullptr;
  t_listeTypeMesure* p_listeTypeMesure = nullptr;
};

struct t_ParametricService {
  // Registers one parametric text under the used-by label p_reference.
  void (*AddParamToVariableList)(const std::string& p_texte, const std::string& p_valueText,
                                 t_TypeMesure p_typeMesure, float p_valeur, t_Unite p_unite,
                                 bool p_useLargeUnit, bool p_visible, const t_VariableTableCollect& p_table,
                                 const std::string& p_reference);
  // True when the text gave a value; formulas rewrite their text.
  bool (*UpdateParamFromVariableList)(std::string& pv_texte, const t_VariableTableResolve& p_table,
                                      float& pv_valeur, std::string& pv_valueText, bool& pv_needRecalc);
  void (*RenameVariableInParam)(const std::string& p_texte, const std::string& p_oldName,
                                const std::string& p_newName, std::string& pv_resultat);
  bool (*IsFormulaParam)(const std::string& p_texte);
  void (*SplitParamVariableAndFlag)(const std::string& p_texte, std::string& pv_nom, bool& pv_checked);
};

// A formula: the trimmed text starts with "=".
bool EstTexteFormule(const std::string& p_texte);
// "name|flag": the trimmed name, and checked when the trimmed flag (cut at a further "|") is "1".
void SeparerVariableEtDrapeau(const std::string& p_texte, std::string& pv_nom, bool& pv_checked);

// Joins an owner's reference label and a setting's published name.
inline constexpr const char* kUsedByLabelSeparator = " \u00A4 ";

// The installed table; the built-in one until InstallParametricService is called.
const t_ParametricService& ParametricService();
// Installs a table (a null entry keeps the built-in routine).
void InstallParametricService(const t_ParametricService& p_service);
// Back to the built-in table (registers nothing, finds nothing, renames nothing).
void ResetParametricService();

// A non-empty text resolved through the installed table: true with the value (and its text
// when pv_texteValeur is given); false, both left as they were, when the text is empty or
// gives no value.
bool ResoudreTexteParametrique(std::string& pv_texte, const t_VariableTableResolve& p_table, bool& pv_needRecalc,
                               float& pv_valeur, std::string* pv_texteValeur = nullptr);
