// The intermediate variables of a zone: their record, their place in the sail's
// variable table and the write-back of the values they resolve to.

#include "sail/zones/formula_intermediate_var.h"

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "sail/zones/parametric_service.h"

// The measure type is stored as text and turned back by StrToTypeMesure, so a record depends on
// the type names and not on the enum's order. The read order must match EcrireSurStream step for
// step, as nothing in the record labels a field.
void t_FormulaIntermediateVar::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType) {
  f_InterVarName = ReadStringFromStream(p_stream);
  f_InterVarValue = ReadReelFromStream(p_stream, p_reelType);
  f_InterVarType = StrToTypeMesure(ReadShortStringAsStringFromStream(p_stream));
  f_InterVarUseLargeUnit = ReadBooleanFromStream(p_stream);
  f_InterVarFormula = ReadStringFromStream(p_stream);
  // The last three fields are assigned whether or not the stamp has them, so loading into a used
  // variable leaves no old value behind. A stamp of 01092025 reads the comment and the value text
  // but sets visible to true.
  f_InterVarComment = VersionPosterieureA(kDateInterVarComment, p_version) ? ReadStringFromStream(p_stream) : "";
  f_InterVarValueText =
      VersionPosterieureA(kDateInterVarValueText, p_version) ? ReadStringFromStream(p_stream) : "";
  f_InterVarVisible = VersionPosterieureA(kDateInterVarVisible, p_version) ? ReadBooleanFromStream(p_stream) : true;
}

// The gates are the ones LoadFromStream tests, so a field skipped here is not looked for when
// reading at the same stamp; writing at an older stamp drops it.
void t_FormulaIntermediateVar::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                               t_ReelTypeEnum p_reelType) const {
  WriteStringToStream(p_stream, f_InterVarName);
  WriteReelToStream(p_stream, p_reelType, f_InterVarValue);
  WriteStringAsShortStringToStream(p_stream, TypeMesureToStr(f_InterVarType));
  WriteBooleanToStream(p_stream, f_InterVarUseLargeUnit);
  WriteStringToStream(p_stream, f_InterVarFormula);
  if (VersionPosterieureA(kDateInterVarComment, p_version)) WriteStringToStream(p_stream, f_InterVarComment);
  if (VersionPosterieureA(kDateInterVarValueText, p_version)) WriteStringToStream(p_stream, f_InterVarValueText);
  if (VersionPosterieureA(kDateInterVarVisible, p_version)) WriteBooleanToStream(p_stream, f_InterVarVisible);
}

void t_FormulaIntermediateVar::FillVariableList(const t_VariableTableCollect& p_table,
                                                const std::string& p_reference) const {
  const t_Unite unite = UniteStandardTypeMesure(f_InterVarType, true, f_InterVarUseLargeUnit);
  // Name and formula go in as two separate entries with the same value, text and unit; an empty
  // one adds nothing.
  if (!f_InterVarName.empty())
    ParametricService().AddParamToVariableList(f_InterVarName, f_InterVarValueText, f_InterVarType, f_InterVarValue,
                                               unite, f_InterVarUseLargeUnit, f_InterVarVisible, p_table,
                                               p_reference);
  if (!f_InterVarFormula.empty())
    ParametricService().AddParamToVariableList(f_InterVarFormula, f_InterVarValueText, f_InterVarType,
                                               f_InterVarValue, unite, f_InterVarUseLargeUnit, true, p_table,
                                               p_reference);
}

namespace {

bool NomInterVarNonCoche(const t_VariableTableResolve& p_table, const std::string& p_nom) {
  if (!p_table.p_listeVarsUnChecked) return false;
  for (const std::string& nom : p_table.p_listeVarsUnChecked->Lines())
    if (AnsiSameText(nom, p_nom)) return true;
  return false;
}

// The table's entry of the variable (its name without any "|" part) takes the value and
// its text.
void EcrireValeurInterVarDansTable(const t_VariableTableResolve& p_table, const t_FormulaIntermediateVar& p_var,
                                   t_Unite p_unite) {
  if (!p_table.p_variableList) return;
  // The scan goes on after a match, so duplicate entries of the name take the value too.
  for (int32_t i = 0; i < p_table.p_variableList->Count(); ++i) {
    const std::string& entree = (*p_table.p_variableList)[i];
    // For "Width|x" find gives 5 and the name is "Width"; without a bar find gives npos and substr
    // returns the whole entry.
    const std::string nom = entree.substr(0, entree.find('|'));
    if (!AnsiSameText(nom, p_var.f_InterVarName)) continue;
    if (p_table.p_variableValues && i < p_table.p_variableValues->Count())
      p_table.p_variableValues->SET_valeur(i, p_var.f_InterVarValue);
    if (p_table.p_variableValuesText && i < p_table.p_variableValuesText->Count()) {
      // A text variable keeps its own text; for other types the value is converted from the
      // standard unit to p_unite.
      const std::string texte =
          p_var.f_InterVarType == TM_TEXT
              ? p_var.f_InterVarValueText
              : ValeurToStrUnite(UniteStandardTypeMesure(p_var.f_InterVarType, false, false), p_unite,
                                 p_var.f_InterVarType, p_var.f_InterVarValue, p_var.f_InterVarUseLargeUnit ? 3 : 2,
                                 false);
      p_table.p_variableValuesText->SetStrings(i, texte);
    }
  }
}

}  // namespace

// Resolves the name first and the formula second, both through prendre. When both give a value,
// the formula's is the one left in the fields and in the table.
bool t_FormulaIntermediateVar::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  const t_Unite unite = UniteStandardTypeMesure(f_InterVarType, true, f_InterVarUseLargeUnit);
  bool resultat = false;
  auto prendre = [&](std::string& pv_texte) {
    float valeur = 0;
    std::string texteValeur;
    if (!ParametricService().UpdateParamFromVariableList(pv_texte, p_table, valeur, texteValeur, pv_needRecalc))
      return;
    // The fields are set before the table write, which reads them through *this; a reference that
    // does not resolve returns above and leaves the old value.
    f_InterVarValue = valeur;
    f_InterVarValueText = texteValeur;
    EcrireValeurInterVarDansTable(p_table, *this, unite);
    resultat = true;
  };
  // An unchecked name holds back the name alone; the formula below is still evaluated.
  if (!f_InterVarName.empty() && !NomInterVarNonCoche(p_table, f_InterVarName)) {
    // The name is a plain reference: the service must not rewrite it.
    std::string nom = f_InterVarName;
    prendre(nom);
  }
  // The formula is passed itself, not a copy, so the service may rewrite it in place.
  if (!f_InterVarFormula.empty()) prendre(f_InterVarFormula);
  return resultat;
}

void t_FormulaIntermediateVar::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  for (std::string* texte : {&f_InterVarName, &f_InterVarFormula}) {
    // Starting from the current text keeps it unchanged when the service writes no result.
    std::string resultat = *texte;
    ParametricService().RenameVariableInParam(*texte, p_oldName, p_newName, resultat);
    *texte = resultat;
  }
}

void t_FormulaIntermediateVarList::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                  t_ReelTypeEnum p_reelType) {
  vider();
  // With a 4-byte real the least record is 8 + 8 + 4 + 256 + 1 = 277 bytes; the three dated fields
  // are left out of the sum because old stamps lack them.
  const int32_t n = ReadIntegerFromStream(p_stream);
  // Two counted texts, a real, the type block and the flag at least.
  CheckStreamCount(p_stream, n, 8 + 8 + int64_t(ReelSize(p_reelType)) + 256 + 1);
  for (int32_t i = 0; i < n; ++i) {
    auto var = std::make_unique<t_FormulaIntermediateVar>();
    var->LoadFromStream(p_stream, p_version, p_reelType);
    ajouter(std::move(var));
  }
}

void t_FormulaIntermediateVarList::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                                   t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, Count());
  for (const auto& var : Items()) var->EcrireSurStream(p_stream, p_version, p_reelType);
}

bool t_FormulaIntermediateVarList::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  bool resultat = false;
  // List order matters: a value written into the shared table by one variable is there when the
  // following ones are resolved. The call itself is the condition, so a first success does not
  // stop the pass.
  for (const auto& var : Items())
    if (var->UpdateVariables(p_table, pv_needRecalc)) resultat = true;
  return resultat;
}

void t_FormulaIntermediateVarList::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  for (const auto& var : Items()) var->RenameVariable(p_oldName, p_newName);
}
