/*
 * Computes the conditions and value formulas of a production-details list and writes the results
 * into its items. Each bracketed reference in a formula is turned into text from a variable
 * catalogue, the sail's variables or another item, then the evaluator computes the whole. A
 * reference to another item computes that item first, so list order does not matter; done flags
 * prevent a second computation and in-progress flags stop cycles. Problems are added to the
 * caller's error list and the evaluation goes on.
 */
#include "report/production_details_evaluation.h"

#include <algorithm>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "production_details/production_details.h"
#include "rules/variable_formula_evaluator.h"
#include "rules/variable_lists.h"

namespace {

// The reference code skips these prefixes by fixed lengths of 4, 5 and 4 characters, so changing
// one means changing its substr call too.
const char* const kPrefixeXLS = "XLS:";
const char* const kPrefixeSail = "Sail:";
const char* const kPrefixePDT = "PDT:";

// Case does not count: "pdt:12" begins with "PDT:". The size test comes first, so a text shorter
// than the prefix is refused.
bool commencePar(const std::string& p_texte, const char* p_prefixe) {
  const std::string prefixe(p_prefixe);
  return p_texte.size() >= prefixe.size() && SameText(std::string_view(p_texte).substr(0, prefixe.size()), prefixe);
}

// Numeric values keep three decimals, fewer as they grow past 100, 1000 and 10000.
std::string texteNumerique(double p_valeur) {
  return ReelToStrChiffres(3, /*p_garderDecimales=*/false, 4, p_valeur, -1, -1, /*p_echelleLongue=*/false,
                           /*p_supprimerZeros=*/false);
}

// One evaluation of a list: the done flags, and the items whose value is being computed
// (a reference cycle ends there).
class t_evaluationDetails {
public:
  // Most arguments are kept as references and must outlive the object. The flags are sized from
  // the list now, so no item may be added during the evaluation.
  t_evaluationDetails(t_TrimoraSoftware& p_software, t_ListeElemSailProductionDetails& p_items,
                      const TStringList& p_noms, const t_liste_reels& p_valeurs, const TStringList& p_textes,
                      const t_listeTypeMesure& p_types, const std::string& p_fichierMateriaux, TStringList& pv_erreurs)
      : f_software(p_software), f_items(p_items), f_noms(p_noms), f_valeurs(p_valeurs), f_textes(p_textes),
        f_types(p_types), f_fichierMateriaux(p_fichierMateriaux), f_erreurs(pv_erreurs),
        f_voileCourante(HoteLogiciel().GetCurrentVoileSk() != nullptr), f_conditionFaite(size_t(p_items.Count())),
        f_valeurFaite(size_t(p_items.Count())), f_valeurEnCours(size_t(p_items.Count())) {}

  void Evaluer() {
    // Must precede the loop, since XLS references are looked up in this catalogue.
    f_software.BuildProdDetailVariableCatalogue();
    for (int32_t i = 0; i < f_items.Count(); ++i) {
      EvaluateProdDetailCondition(i);
      EvaluateProdDetailValue(i);
    }
  }

private:
  enum class t_mode { Valeur, Condition };

  void EvaluateProdDetailValue(int32_t p_i) {
    // The item may already have been computed through another item's reference; its result is then
    // final for this run.
    if (f_valeurFaite[size_t(p_i)]) return;
    t_ElemSailProductionDetails* item = f_items.get_ElemSailProductionDetails(p_i);
    // Without a formula, or under manual override, the stored value stands and is what other items
    // receive.
    if (item && !item->f_valueFormula.empty() && !item->f_ManualOverride) {
      // Raised before the references are resolved, because resolving them may lead back to this
      // item.
      f_valeurEnCours[size_t(p_i)] = true;
      t_VariableFormulaEvaluator evaluateur;
      if (resoudre(item->f_valueFormula, p_i, t_mode::Valeur, evaluateur)) {
        if (item->f_datatype == t_ProductionDetailDataType::Numeric) {
          // A formula that cannot be computed (a word where a number belongs) is reported
          // and leaves the value as it was, rather than giving 0.
          bool echec = false;
          const float resultat = evaluateur.ReturnResult(echec);
          if (echec)
            f_erreurs.Add(item->f_valueFormula + " (Formula cannot be computed)");
          else
            item->f_value = texteNumerique(resultat);
        } else {
          item->f_value = evaluateur.ReturnResultAsString();
        }
      }
      f_valeurEnCours[size_t(p_i)] = false;
    }
    f_valeurFaite[size_t(p_i)] = true;
  }

  // An item is hidden only by a condition that was computed and came out false. An empty
  // condition, one with unresolved references or one that fails leaves it visible.
  void EvaluateProdDetailCondition(int32_t p_i) {
    if (f_conditionFaite[size_t(p_i)]) return;
    t_ElemSailProductionDetails* item = f_items.get_ElemSailProductionDetails(p_i);
    if (item) {
      item->f_elemVisibleFromFormula = true;
      if (!item->f_conditionFormula.empty()) {
        t_VariableFormulaEvaluator evaluateur;
        evaluateur.FTypeInput = 1;
        if (resoudre(item->f_conditionFormula, p_i, t_mode::Condition, evaluateur)) {
          bool echec = false;
          const float resultat = evaluateur.ReturnResult(echec);
          // The result is a float, so truth is tested halfway: 1 shows the item, 0 and 0.5 hide
          // it.
          item->f_elemVisibleFromFormula = echec || resultat > 0.5f;
        }
      }
    }
    f_conditionFaite[size_t(p_i)] = true;
  }

  // Replaces the references of the formula by their value texts in the evaluator; true
  // when no "[" is left, so the formula can be computed.
  bool resoudre(const std::string& p_formule, int32_t p_i, t_mode p_mode, t_VariableFormulaEvaluator& pv_evaluateur) {
    // A double quote opens or closes a text: one apostrophe in the formula grammar (two
    // would read as an empty text followed by a bare word).
    std::string formule = p_formule;
    std::replace(formule.begin(), formule.end(), '"', '\'');
    pv_evaluateur.FFormula = formule;
    TStringList noms;
    ExtractFormulaVariableNames(formule, noms);
    TStringList valeurs;
    // Names and values are paired by position, so a failed reference must still add an entry;
    // leaving it out would shift the values after it.
    for (const std::string& nom : noms.Lines()) valeurs.Add(valeurReference(nom, p_i, p_mode));
    pv_evaluateur.ReplaceVariables(noms, valeurs, nullptr);
    return pv_evaluateur.FFormula.find('[') == std::string::npos;
  }

  // Gives the text that replaces one reference. An unknown name, a missing sail or a bad prefix
  // adds a message and gives an empty text instead of stopping.
  std::string valeurReference(const std::string& p_nom, int32_t p_i, t_mode p_mode) {
    if (commencePar(p_nom, kPrefixeXLS)) {
      const std::string reste = p_nom.substr(4);
      const int32_t position = f_software.FindProdDetailVariable(reste);
      if (position < 0) {
        f_erreurs.Add(reste + " (XLS variable not found)");
        return "";
      }
      return f_software.GetProdDetailVariableValue(position, f_fichierMateriaux).AsText();
    }
    if (commencePar(p_nom, kPrefixeSail)) {
      std::string reste = p_nom.substr(5);
      if (!f_voileCourante) {
        f_erreurs.Add(reste + " (no sail selected)");
        return "";
      }
      float valeur = 0;
      std::string texte;
      bool recalcul = false;
      if (!UpdateParamFromVariableList(reste, &f_noms, &f_valeurs, &f_textes, nullptr, &f_types, valeur, texte,
                                       recalcul, nullptr)) {
        // The name is taken from p_nom again because reste was handed to the lookup as a
        // modifiable string.
        f_erreurs.Add(p_nom.substr(5) + " (sail variable not found)");
        return "";
      }
      return FormatGeneral(double(valeur));
    }
    if (commencePar(p_nom, kPrefixePDT)) {
      const std::string reste = p_nom.substr(4);
      t_ElemSailProductionDetails* item = f_items.get_ElemSailProductionDetails(p_i);
      // In a value formula "*" means the item's own stored value, as it was before this
      // computation. In a condition it has no special meaning and is searched as an ID.
      if (p_mode == t_mode::Valeur && reste == "*") return item ? item->f_value : "";
      const int32_t j = f_items.FindIndexElemByID(reste);
      // An item naming itself by its ID is reported like an unknown one; "*" is the way to reach
      // its own value.
      if (j < 0 || j == p_i) {
        f_erreurs.Add(reste + " (Production details variable not found)");
        return "";
      }
      // If A uses B and B uses A, computing A starts B, which finds A in progress, reports the
      // cycle and takes A's old text. B is then done, and A finishes with B's new value.
      if (f_valeurEnCours[size_t(j)]) {
        // A reference cycle: the item keeps its stored value.
        f_erreurs.Add(reste + " (Circular production details reference)");
      } else {
        EvaluateProdDetailValue(j);
      }
      // Read after the computation above, so the reference gets the fresh value.
      t_ElemSailProductionDetails* cible = f_items.get_ElemSailProductionDetails(j);
      return cible ? cible->f_value : "";
    }
    f_erreurs.Add(p_nom + " (Invalid variable name)");
    return "";
  }

  t_TrimoraSoftware& f_software;
  t_ListeElemSailProductionDetails& f_items;
  const TStringList& f_noms;
  const t_liste_reels& f_valeurs;
  const TStringList& f_textes;
  const t_listeTypeMesure& f_types;
  const std::string& f_fichierMateriaux;
  TStringList& f_erreurs;
  const bool f_voileCourante;
  std::vector<bool> f_conditionFaite;
  std::vector<bool> f_valeurFaite;
  std::vector<bool> f_valeurEnCours;
};

}  // namespace

// Changes the items in place and appends to pv_erreurs without clearing it, so messages from
// earlier runs remain unless the caller removes them.
void EvaluateProductionDetailsList(t_TrimoraSoftware& p_software, t_ListeElemSailProductionDetails& p_items,
                                   const TStringList& p_noms, const t_liste_reels& p_valeurs,
                                   const TStringList& p_textes, const t_listeTypeMesure& p_types,
                                   const std::string& p_fichierMateriauxProjet, TStringList& pv_erreurs) {
  t_evaluationDetails(p_software, p_items, p_noms, p_valeurs, p_textes, p_types, p_fichierMateriauxProjet, pv_erreurs)
      .Evaluer();
}

void RegisterProductionDetailsEvaluation() {
  // Starts from the current services and replaces two entries; registering a fresh structure would
  // drop the others already set.
  t_ProdDetailsServices services = ProdDetailsServices();
  services.valeurVariable = ComputeProdDetailVariableValue;
  services.evaluer = EvaluateProductionDetailsList;
  SetProdDetailsServices(services);
}
