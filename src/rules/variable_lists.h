#pragma once
// The parametric texts of the sail model's settings: a variable reference ("name" or
// "name|1" for the setting that defines the variable) or a formula ("=" …, then one
// "|kind;value;text;size" entry per bracketed variable). These procedures collect them into
// the variable table, resolve them from it and rename variables inside them.

#include <string>

#include "foundation/UnitConversionUnite.h"

class TStringList;
class t_liste_reels;
class t_liste_Boolean;
class t_liste_liste_reels;
class t_liste_liste_Boolean;

// Registers one parametric text used by p_reference. The lists from p_VarFromFormula on may
// be null; nothing happens without a name list or with an empty reference.
void AddParamToVariableList(const std::string& p_texte, const std::string& p_valueText, t_TypeMesure p_typeMesure,
                            float p_valeur, t_Unite p_unite, bool p_useLargeUnit, bool p_visible,
                            TStringList* p_variableList, t_liste_reels* p_defaultValues,
                            TStringList* p_defaultValuesText, t_listeTypeMesure* p_typeMesureList,
                            t_listeUniteMesure* p_uniteMesureList, t_liste_Boolean* p_UseLargeUnitList,
                            t_liste_Boolean* p_VarFromFormula, t_liste_Boolean* p_VarVisible,
                            const std::string& p_reference, TStringList* p_usedBy,
                            t_liste_liste_reels* p_usedByValuesList, t_liste_liste_Boolean* p_usedByInFormulaList);

// True when the text gave a value. A computed formula rewrites its entries; a formula the
// evaluator cannot compute (parse, type or run error) gives false and writes no value.
// p_variableNeedRecalc and p_listeVarsUnChecked may be null.
bool UpdateParamFromVariableList(std::string& pv_texte, const TStringList* p_variableList,
                                 const t_liste_reels* p_variableValues, const TStringList* p_variableValuesText,
                                 const t_liste_Boolean* p_variableNeedRecalc,
                                 const t_listeTypeMesure* p_listeTypeMesure, float& pv_valeur,
                                 std::string& pv_valueText, bool& pv_needRecalc,
                                 const TStringList* p_listeVarsUnChecked);

void RenameVariableInParam(const std::string& p_texte, const std::string& p_oldName, const std::string& p_newName,
                           std::string& pv_resultat);

bool IsFormulaParam(const std::string& p_texte);
void SplitParamVariableAndFlag(const std::string& p_texte, std::string& pv_nom, bool& pv_checked);
void JoinParamVariableAndFlag(const std::string& p_nom, bool p_checked, std::string& pv_texte);
// The trimmed part before the first "|", and the "|"-separated parts after it (entries may be null).
void SplitFormulaAndEntries(const std::string& p_texte, std::string& pv_tete, TStringList* p_entrees);
// Appends the distinct bracketed names of the formula (ignoring case, without ",").
void ExtractFormulaVariableNames(const std::string& p_formule, TStringList& p_liste);
void ParseFormulaVariableEntry(const std::string& p_entree, t_TypeMesure& pv_typeMesure, float& pv_valeur,
                               bool& pv_taille, std::string& pv_valueText);
void SplitVariableQualifier(const std::string& p_contenu, std::string& pv_qualificatif, std::string& pv_nomBase);
// Appends the 26 names of the variables the sail computes itself.
void FillBuiltInSailVariableNames(TStringList& p_liste);
// True when the formula names a variable of the element being computed ("[CurveLength]" …).
bool FormulaUsesContextVariables(const std::string& p_formule);
