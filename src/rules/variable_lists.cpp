// Collecting, resolving and renaming the parametric texts of the sail model.

#include "rules/variable_lists.h"

#include <memory>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rules/texte_sans_casse.h"
#include "rules/variable_formula_evaluator.h"
#include "sail/zones/parametric_service.h"

namespace {

// AddParamToVariableList gives no row to these names when a formula uses them.
// FillBuiltInSailVariableNames lists them in this order.
constexpr const char* kNomsVariablesVoile[] = {
    "Luff", "Leech", "Foot", "FootGeo", "Head", "SHW", "LP", "MouldArea", "TackAngle", "ClewAngle",
    "HeadFwdAngle", "HeadAftAngle", "HeadAngle", "GeometryTackAngle", "GeometryClewAngle",
    "GeometryHeadFwdAngle", "GeometryHeadAftAngle", "GeometryHeadAngle", "CurveLength", "CurveChordLength",
    "ElementLength", "SailOrientation", "BluePtEdgeDevLength", "RedPtEdgeDevLength",
    "CurveAngleVsOutlineAtBluePt", "CurveAngleVsOutlineAtRedPt"};

// The variables whose value depends on the element being computed.
constexpr const char* kNomsVariablesContexte[] = {
    "CurveLength", "CurveChordLength", "ElementLength", "BluePtEdgeDevLength", "RedPtEdgeDevLength",
    "CurveAngleVsOutlineAtBluePt", "CurveAngleVsOutlineAtRedPt"};

// Joins the references of one row into a single string of p_usedBy: "A" followed by "B" is stored
// as "A|;|B".
const char* const kSeparateurUsedBy = "|;|";
// Decimals of a computed value's text below 100 in magnitude; fewer above (short ladder).
constexpr int32_t kDecimalesValeurCalculee = 3;
// Used for the numbers written back into a formula's entries, not for the text of a computed
// result.
constexpr int32_t kDecimalesEntree = 5;

// Gives the first match when names are repeated, and -1 when there is none.
int32_t indexSansCasse(const TStringList& p_liste, const std::string& p_nom) {
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    if (AnsiSameText(p_liste[i], p_nom)) return i;
  return -1;
}

bool estVariableVoile(const std::string& p_nom) {
  for (const char* n : kNomsVariablesVoile)
    if (AnsiSameText(n, p_nom)) return true;
  return false;
}

// The name between brackets unless it already begins with "[".
std::string entreCrochets(const std::string& p_nom) {
  return !p_nom.empty() && p_nom[0] == '[' ? p_nom : "[" + p_nom + "]";
}

// ---- Steps of the collecting pass

// The reference joins the row's users, with its value and whether it uses the row in a formula.
void ajouterUtilisateur(int32_t p_ligne, const std::string& p_reference, float p_valeur, bool p_dansFormule,
                        TStringList* p_usedBy, t_liste_liste_reels* p_usedByValuesList,
                        t_liste_liste_Boolean* p_usedByInFormulaList) {
  // Each list is optional and may be shorter than the variable list, so each has its own test and
  // one that lacks the row is passed over. The three lists describe the same users in the same
  // order, so whatever is added to one belongs in the others.
  if (p_usedBy && p_ligne < p_usedBy->Count()) {
    const std::string& avant = (*p_usedBy)[p_ligne];
    // An empty cell takes the reference alone, without a leading separator.
    p_usedBy->SetStrings(p_ligne, avant.empty() ? p_reference : avant + kSeparateurUsedBy + p_reference);
  }
  if (p_usedByValuesList && p_ligne < p_usedByValuesList->Count())
    if (t_liste_reels* l = p_usedByValuesList->get_liste_reels(p_ligne)) l->Ajouter(p_valeur);
  if (p_usedByInFormulaList && p_ligne < p_usedByInFormulaList->Count())
    if (t_liste_Boolean* l = p_usedByInFormulaList->GET_valeur(p_ligne)) l->ajouter(p_dansFormule);
}

// The callers fill this by position, so changing the order of the fields means changing every
// braced list that builds one. depuisFormule marks a row created by a variable inside a formula,
// while dansFormule says whether the row's first user refers to it from a formula.
struct LigneCollecte {
  std::string nom;
  float valeur;
  std::string texte;
  t_TypeMesure type;
  t_Unite unite;
  bool grandeUnite;
  bool depuisFormule;
  bool visible;
  bool dansFormule;
};

// The lists are parallel: one index describes the same variable in all those supplied. A new row
// must therefore be added to each non-null list, or every later row would be shifted in the list
// that missed it.
void ajouterLigne(const LigneCollecte& p_ligne, const std::string& p_reference, TStringList* p_variableList,
                  t_liste_reels* p_defaultValues, TStringList* p_defaultValuesText,
                  t_listeTypeMesure* p_typeMesureList, t_listeUniteMesure* p_uniteMesureList,
                  t_liste_Boolean* p_UseLargeUnitList, t_liste_Boolean* p_VarFromFormula,
                  t_liste_Boolean* p_VarVisible, TStringList* p_usedBy, t_liste_liste_reels* p_usedByValuesList,
                  t_liste_liste_Boolean* p_usedByInFormulaList) {
  p_variableList->Add(p_ligne.nom);
  if (p_defaultValues) p_defaultValues->Ajouter(p_ligne.valeur);
  if (p_defaultValuesText) p_defaultValuesText->Add(p_ligne.texte);
  if (p_typeMesureList) p_typeMesureList->ajouter(p_ligne.type);
  if (p_uniteMesureList) p_uniteMesureList->ajouter(p_ligne.unite);
  if (p_UseLargeUnitList) p_UseLargeUnitList->ajouter(p_ligne.grandeUnite);
  if (p_VarFromFormula) p_VarFromFormula->ajouter(p_ligne.depuisFormule);
  if (p_VarVisible) p_VarVisible->ajouter(p_ligne.visible);
  if (p_usedBy) p_usedBy->Add(p_reference);
  if (p_usedByValuesList) {
    // A row owns its list of users' values, which starts with one item for the first reference;
    // ajouterUtilisateur extends it later.
    auto l = std::make_unique<t_liste_reels>();
    l->Ajouter(p_ligne.valeur);
    p_usedByValuesList->ajouter(std::move(l));
  }
  if (p_usedByInFormulaList) {
    auto l = std::make_unique<t_liste_Boolean>();
    l->ajouter(p_ligne.dansFormule);
    p_usedByInFormulaList->ajouter(std::move(l));
  }
}

// ---- Steps of the resolving pass

bool ligneMarquee(const t_liste_Boolean* p_marques, int32_t p_ligne) {
  // A null list or a row outside it counts as not marked.
  return p_marques && p_ligne >= 0 && p_ligne < p_marques->Count() && p_marques->GET_valeur(p_ligne);
}

// Each name's entry takes the row's current value and text, keeping its kind and size.
std::string rafraichirEntrees(const std::string& p_texte, const TStringList& p_variableList,
                              const t_liste_reels* p_valeurs, const TStringList* p_textes,
                              const t_liste_Boolean* p_variableNeedRecalc, bool& pv_needRecalc) {
  std::string formule;
  TStringList entrees;
  // Entries belong to names by position: entry i describes the i-th distinct name of the formula.
  // For "=[a]*[b]" without entries, the loop below adds one per name, giving "=[a]*[b]|entry of
  // a|entry of b".
  SplitFormulaAndEntries(p_texte, formule, &entrees);
  TStringList noms;
  ExtractFormulaVariableNames(formule, noms);
  for (int32_t i = 0; i < noms.Count(); ++i) {
    while (entrees.Count() <= i) entrees.Add("");
    const int32_t ligne = indexSansCasse(p_variableList, noms[i]);
    // A name without a row keeps the entry it had, or the empty one just added to hold its
    // position.
    if (ligne < 0) continue;
    t_TypeMesure type;
    float ancienneValeur;
    bool taille;
    std::string ancienTexte;
    // Only the kind and the size survive from the old entry; its number and text are replaced by
    // those of the row.
    ParseFormulaVariableEntry(entrees[i], type, ancienneValeur, taille, ancienTexte);
    // A row without a value is written as 0, not with the number of the old entry.
    const float valeur = p_valeurs && ligne < p_valeurs->Count() ? p_valeurs->GET_valeur(ligne) : 0.0f;
    const std::string texte = p_textes && ligne < p_textes->Count() ? (*p_textes)[ligne] : std::string();
    // The order of fields, kind;value;text;size, is the one ParseFormulaVariableEntry reads, so
    // the two must change together.
    entrees.SetStrings(i, TypeMesureToStr(type) + ";" + FormatFixed(valeur, kDecimalesEntree) + ";" + texte + ";" +
                              TailleToStr(type != TM_SANSUNITE, taille, /*p_court=*/false));
    // The flag is raised but not cleared here, so one marked variable is enough and the caller
    // must set its starting value.
    if (ligneMarquee(p_variableNeedRecalc, ligne)) pv_needRecalc = true;
  }
  std::string resultat = formule;
  // Entries beyond the number of names are written back unchanged.
  for (const std::string& e : entrees.Lines()) resultat += "|" + e;
  return resultat;
}

bool resoudreFormule(std::string& pv_texte, const std::string& p_texteTrime, const TStringList& p_variableList,
                     const t_liste_reels* p_variableValues, const TStringList* p_variableValuesText,
                     const t_liste_Boolean* p_variableNeedRecalc, const t_listeTypeMesure* p_listeTypeMesure,
                     float& pv_valeur, std::string& pv_valueText, bool& pv_needRecalc,
                     const TStringList* p_listeVarsUnChecked) {
  std::string formule;
  SplitFormulaAndEntries(p_texteTrime, formule, nullptr);
  t_VariableFormulaEvaluator evaluateur;
  // FFormula is held without its "=", so the first character is dropped. The head must not be
  // empty here, since substr(1) throws on an empty string.
  evaluateur.FFormula = formule.substr(1);
  // Stands in for a missing value list: numeric variables then find no value and stay in the
  // formula, which makes the test below return false.
  const t_liste_reels vide;
  evaluateur.ReplaceVariables(p_variableList, p_listeTypeMesure, p_variableValues ? *p_variableValues : vide,
                              p_variableValuesText, p_listeVarsUnChecked);
  // A remaining bracket is not enough to refuse the formula, since array arguments use brackets
  // too. ExtractFormulaVariableNames skips contents with a comma, so "[1,2]" passes while an
  // unresolved "[a]" stops the evaluation. A built-in sail name that has no row in the list is
  // stopped in the same way.
  if (evaluateur.FFormula.find('[') != std::string::npos) {
    TStringList restants;
    ExtractFormulaVariableNames(evaluateur.FFormula, restants);
    if (restants.Count() > 0) return false;
  }
  bool echec = false;
  const float valeur = evaluateur.ReturnResult(echec);
  // A damaged formula leaves the setting's stored number as it is.
  if (echec) return false;
  pv_valeur = valeur;
  // The text is made from the computed number, so the result of a formula is handled as numeric
  // here.
  pv_valueText = ReelToStrChiffres(kDecimalesValeurCalculee, false, 4, double(valeur), -1, -1,
                                   /*p_echelleLongue=*/false, /*p_supprimerZeros=*/false);
  // The refreshed text starts from the original formula, not from the evaluator's copy, whose
  // names have been replaced by values. It is written after the evaluation succeeds, so a failure
  // leaves pv_texte as it was.
  pv_texte = rafraichirEntrees(p_texteTrime, p_variableList, p_variableValues, p_variableValuesText,
                               p_variableNeedRecalc, pv_needRecalc);
  return true;
}

}  // namespace

bool IsFormulaParam(const std::string& p_texte) { return EstTexteFormule(p_texte); }

void SplitParamVariableAndFlag(const std::string& p_texte, std::string& pv_nom, bool& pv_checked) {
  SeparerVariableEtDrapeau(p_texte, pv_nom, pv_checked);
}

void JoinParamVariableAndFlag(const std::string& p_nom, bool p_checked, std::string& pv_texte) {
  // An unchecked name is written without any flag: "a" stays "a", while a checked one becomes
  // "a|1".
  pv_texte = p_checked ? p_nom + "|1" : p_nom;
}

// The text is cut at each bar: "=[a]*2|x;1|y" gives the head "=[a]*2" and the entries "x;1" and
// "y". The head is trimmed and the entries are not. p_entrees may be null when the head alone is
// wanted. pv_tete must not be the same string as p_texte, which is still read after the head is
// written.
void SplitFormulaAndEntries(const std::string& p_texte, std::string& pv_tete, TStringList* p_entrees) {
  if (p_entrees) p_entrees->Clear();
  const size_t barre = p_texte.find('|');
  if (barre == std::string::npos) {
    pv_tete = Trim(p_texte);
    return;
  }
  pv_tete = Trim(p_texte.substr(0, barre));
  if (!p_entrees) return;
  size_t debut = barre + 1;
  for (;;) {
    const size_t fin = p_texte.find('|', debut);
    // An empty piece still becomes an entry, which keeps the later ones at the position of their
    // names. A text ending in a bar therefore gives a last, empty entry.
    p_entrees->Add(p_texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
}

// Names are added to the list without clearing it and without repeating one that differs in case:
// "=[a]+[B]*[A]" gives "a" and "B". The order of first appearance links names to entries, so a
// caller that pairs them must pass an empty list.
void ExtractFormulaVariableNames(const std::string& p_formule, TStringList& p_liste) {
  size_t pos = 0;
  for (;;) {
    const size_t ouvrant = p_formule.find('[', pos);
    if (ouvrant == std::string::npos) return;
    const size_t fermant = p_formule.find(']', ouvrant + 1);
    // An opening bracket that is not closed ends the search, and the names found before it are
    // kept.
    if (fermant == std::string::npos) return;
    const std::string nom = p_formule.substr(ouvrant + 1, fermant - ouvrant - 1);
    pos = fermant + 1;
    // Contents with a comma are taken as an array argument such as "[1,2]", not as a variable.
    if (!nom.empty() && nom.find(',') == std::string::npos && indexSansCasse(p_liste, nom) < 0) p_liste.Add(nom);
  }
}

void ParseFormulaVariableEntry(const std::string& p_entree, t_TypeMesure& pv_typeMesure, float& pv_valeur,
                               bool& pv_taille, std::string& pv_valueText) {
  // The outputs are reset first, so an entry with fewer fields leaves defaults rather than the
  // caller's earlier values.
  pv_typeMesure = TM_UNDEFINED;
  pv_valeur = 0;
  pv_taille = false;
  pv_valueText.clear();
  // At most four fields; a fifth and later are ignored.
  std::vector<std::string> champs;
  size_t debut = 0;
  // The loop stores at least one field, even for an empty entry, so champs[0] below exists.
  // "K;2.5;abc" gives three fields: the text is "abc" and the size stays false.
  while (champs.size() < 4) {
    const size_t fin = p_entree.find(';', debut);
    champs.push_back(p_entree.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  pv_typeMesure = StrToTypeMesure(champs[0]);
  if (champs.size() > 1) pv_valeur = StrToReel(champs[1], /*p_point=*/true, 0);
  if (champs.size() > 2) pv_valueText = champs[2];
  if (champs.size() > 3) pv_taille = StrToTailleLarge(champs[3]);
}

// The base name comes before the first colon and the qualifier is the rest, further colons
// included: "Luff:x:y" gives "Luff" and "x:y". p_contenu must not be the string passed as
// pv_nomBase, because it is read again after that output is written.
void SplitVariableQualifier(const std::string& p_contenu, std::string& pv_qualificatif, std::string& pv_nomBase) {
  const size_t deuxPoints = p_contenu.find(':');
  if (deuxPoints == std::string::npos) {
    pv_nomBase = p_contenu;
    pv_qualificatif.clear();
    return;
  }
  pv_nomBase = p_contenu.substr(0, deuxPoints);
  pv_qualificatif = p_contenu.substr(deuxPoints + 1);
}

// The names are appended, so whatever the list already holds stays in front of them.
void FillBuiltInSailVariableNames(TStringList& p_liste) {
  for (const char* n : kNomsVariablesVoile) p_liste.Add(n);
}

// The whole bracketed name must appear, so "[CurveLengthX]" does not count as a use of
// CurveLength.
bool FormulaUsesContextVariables(const std::string& p_formule) {
  for (const char* n : kNomsVariablesContexte)
    if (p_formule.find(std::string("[") + n + "]") != std::string::npos) return true;
  return false;
}

void AddParamToVariableList(const std::string& p_texte, const std::string& p_valueText, t_TypeMesure p_typeMesure,
                            float p_valeur, t_Unite p_unite, bool p_useLargeUnit, bool p_visible,
                            TStringList* p_variableList, t_liste_reels* p_defaultValues,
                            TStringList* p_defaultValuesText, t_listeTypeMesure* p_typeMesureList,
                            t_listeUniteMesure* p_uniteMesureList, t_liste_Boolean* p_UseLargeUnitList,
                            t_liste_Boolean* p_VarFromFormula, t_liste_Boolean* p_VarVisible,
                            const std::string& p_reference, TStringList* p_usedBy,
                            t_liste_liste_reels* p_usedByValuesList, t_liste_liste_Boolean* p_usedByInFormulaList) {
  // The reference identifies the user of a row, so a setting without one is not collected, and
  // nothing can be collected without the variable list.
  if (p_reference.empty() || !p_variableList) return;
  const bool formule = IsFormulaParam(p_texte);
  // A formula is recorded as a row of its own, named by its full text with the entries. A plain
  // setting is named by its variable, without the flag.
  std::string nom = p_texte;
  bool coche = false;
  if (!formule) SplitParamVariableAndFlag(p_texte, nom, coche);

  // Looked up before any row is added, because the end of the method uses it to tell a row that
  // was already there from one created by this call.
  const int32_t existante = indexSansCasse(*p_variableList, nom);
  if (existante < 0) {
    ajouterLigne({nom, p_valeur, p_valueText, p_typeMesure, p_unite, p_useLargeUnit, false, p_visible, false},
                 p_reference, p_variableList, p_defaultValues, p_defaultValuesText, p_typeMesureList,
                 p_uniteMesureList, p_UseLargeUnitList, p_VarFromFormula, p_VarVisible, p_usedBy, p_usedByValuesList,
                 p_usedByInFormulaList);
  } else {
    ajouterUtilisateur(existante, p_reference, p_valeur, false, p_usedBy, p_usedByValuesList, p_usedByInFormulaList);
  }

  if (formule) {
    std::string tete;
    TStringList entrees;
    SplitFormulaAndEntries(p_texte, tete, &entrees);
    TStringList noms;
    ExtractFormulaVariableNames(tete, noms);
    for (int32_t i = 0; i < noms.Count(); ++i) {
      std::string qualificatif, base;
      // The qualifier is removed just for the test against the built-in names. The row lookup
      // below uses the full name, so "[a]" and "[a:x]" have separate rows.
      SplitVariableQualifier(noms[i], qualificatif, base);
      if (estVariableVoile(base)) continue;
      const int32_t ligne = indexSansCasse(*p_variableList, noms[i]);
      if (ligne >= 0) {
        ajouterUtilisateur(ligne, p_reference, p_valeur, true, p_usedBy, p_usedByValuesList, p_usedByInFormulaList);
        continue;
      }
      t_TypeMesure type = TM_UNDEFINED;
      float valeur = 0;
      bool taille = false;
      std::string texte;
      // The index counts the built-in names skipped above, because they take up a position among
      // the entries too. Without an entry the kind stays TM_UNDEFINED, which lets a later plain
      // reference define the row.
      if (i < entrees.Count()) ParseFormulaVariableEntry(entrees[i], type, valeur, taille, texte);
      // The entry stores a kind and a size but no unit. The large size of a unitless value is read
      // as percent; other cases get no unit.
      const t_Unite unite = type == TM_SANSUNITE && taille ? TU_PERCENT : TU_NOUNIT;
      // The two lists of users are passed as null because ajouterLigne would record the entry's
      // value as that of the first user. They are filled just below with the value of the formula
      // setting instead.
      ajouterLigne({noms[i], valeur, texte, type, unite, taille, true, true, true}, p_reference, p_variableList,
                   p_defaultValues, p_defaultValuesText, p_typeMesureList, p_uniteMesureList, p_UseLargeUnitList,
                   p_VarFromFormula, p_VarVisible, p_usedBy, nullptr, nullptr);
      // The row's first user is the formula setting, with its own value.
      if (p_usedByValuesList) {
        auto l = std::make_unique<t_liste_reels>();
        l->Ajouter(p_valeur);
        p_usedByValuesList->ajouter(std::move(l));
      }
      if (p_usedByInFormulaList) {
        auto l = std::make_unique<t_liste_Boolean>();
        l->ajouter(true);
        p_usedByInFormulaList->ajouter(std::move(l));
      }
    }
    return;
  }

  // A checked reference defines the variable; so does the first reference to a row that
  // only a formula's entry created.
  if (existante < 0) return;
  // Read before the kind is overwritten further down. Without a kind list nothing counts as
  // undefined, and a checked reference is then needed to change the row.
  const bool indefinie = p_typeMesureList && existante < p_typeMesureList->Count() &&
                         p_typeMesureList->get_element(existante) == TM_UNDEFINED;
  // Suppose "=[a]*2" created row "a" without an entry. A plain "a" then supplies its value, text,
  // kind and unit. Once the kind is defined, further unchecked references leave the row alone,
  // while a checked "a|1" replaces its data again; with several checked ones, the last collected
  // wins.
  if (!indefinie && !coche) return;
  if (p_defaultValues && existante < p_defaultValues->Count()) p_defaultValues->SET_valeur(existante, p_valeur);
  if (p_defaultValuesText && existante < p_defaultValuesText->Count())
    p_defaultValuesText->SetStrings(existante, p_valueText);
  if (p_typeMesureList && existante < p_typeMesureList->Count())
    p_typeMesureList->set_element(existante, p_typeMesure);
  if (p_uniteMesureList && existante < p_uniteMesureList->Count())
    p_uniteMesureList->set_element(existante, p_unite);
  if (p_UseLargeUnitList && existante < p_UseLargeUnitList->Count())
    p_UseLargeUnitList->SET_valeur(existante, p_useLargeUnit);
  // The row now takes its data from a real setting and no longer from a formula's entry.
  if (p_VarFromFormula && existante < p_VarFromFormula->Count()) p_VarFromFormula->SET_valeur(existante, false);
  if (p_VarVisible && existante < p_VarVisible->Count()) p_VarVisible->SET_valeur(existante, p_visible);
}

// Returns true when a value was found or computed. pv_valeur keeps its number otherwise, and
// pv_needRecalc is raised but not reset, so the caller sets it beforehand.
bool UpdateParamFromVariableList(std::string& pv_texte, const TStringList* p_variableList,
                                 const t_liste_reels* p_variableValues, const TStringList* p_variableValuesText,
                                 const t_liste_Boolean* p_variableNeedRecalc,
                                 const t_listeTypeMesure* p_listeTypeMesure, float& pv_valeur,
                                 std::string& pv_valueText, bool& pv_needRecalc,
                                 const TStringList* p_listeVarsUnChecked) {
  const std::string texte = Trim(pv_texte);
  if (texte.empty()) return false;
  // Cleared before the outcome is known: after a failure the value text is empty although the
  // number is unchanged. An empty setting returned earlier and keeps both.
  pv_valueText.clear();
  // A missing variable list is treated as an empty one, so a formula without variables can still
  // be computed.
  const TStringList vide;
  const TStringList& noms = p_variableList ? *p_variableList : vide;
  if (IsFormulaParam(texte))
    return resoudreFormule(pv_texte, texte, noms, p_variableValues, p_variableValuesText, p_variableNeedRecalc,
                           p_listeTypeMesure, pv_valeur, pv_valueText, pv_needRecalc, p_listeVarsUnChecked);

  std::string nom;
  bool coche = false;
  SplitParamVariableAndFlag(texte, nom, coche);
  const bool filtrer = p_listeVarsUnChecked && p_listeVarsUnChecked->Count() > 0;
  bool trouve = false;
  // The search does not stop at the first match: if a name is listed twice with values, the later
  // row gives the result. Unchecked rows and rows without a value are passed over and do not count
  // as found.
  for (int32_t i = 0; i < noms.Count(); ++i) {
    if (!AnsiSameText(noms[i], nom)) continue;
    if (filtrer && indexSansCasse(*p_listeVarsUnChecked, noms[i]) >= 0) continue;
    if (!p_variableValues || i >= p_variableValues->Count()) continue;
    pv_valeur = p_variableValues->GET_valeur(i);
    // The number decides whether the row is usable; a missing text simply gives an empty one.
    pv_valueText = p_variableValuesText && i < p_variableValuesText->Count() ? (*p_variableValuesText)[i] : "";
    if (ligneMarquee(p_variableNeedRecalc, i)) pv_needRecalc = true;
    trouve = true;
  }
  return trouve;
}

void RenameVariableInParam(const std::string& p_texte, const std::string& p_oldName, const std::string& p_newName,
                           std::string& pv_resultat) {
  // For a formula, nom stays the full text, so the comparison below normally concerns plain
  // settings.
  std::string nom = p_texte;
  bool coche = false;
  if (!IsFormulaParam(p_texte)) SplitParamVariableAndFlag(p_texte, nom, coche);
  if (nom == p_oldName) {
    // The checked flag is carried over: renaming "a" to "b" turns "a|1" into "b|1".
    JoinParamVariableAndFlag(p_newName, coche, pv_resultat);
    return;
  }
  // Brackets around both names limit the change to whole variables: renaming "a" to "b" turns
  // "=[a]*[A]+[ab]" into "=[b]*[b]+[ab]". A text without the bracketed name comes out unchanged,
  // so pv_resultat is set in every case.
  pv_resultat = RemplacerSansCasse(p_texte, entreCrochets(p_oldName), entreCrochets(p_newName));
}
