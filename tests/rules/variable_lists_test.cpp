/*
 * Checks how parameter texts and the variable table feed each other. A parameter holds either a
 * reference such as "Luff|1" or a formula starting with "=", followed by one entry per bracketed
 * name. AddParamToVariableList goes from parameters to the table, adding rows and recording who
 * uses them; UpdateParamFromVariableList goes the other way, giving a parameter its value from the
 * table and refreshing the entries. Both work on parallel lists where one index is one variable,
 * which Collecte and Resolution own and pass by address. The splitting, parsing and renaming
 * functions for these texts are checked on their own.
 */
#include "rules/variable_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

namespace variable_lists_test {

// The collecting form of the table, every list present.
struct Collecte {
  // Rows run in parallel across these lists. In usedBy, valeursUsers and dansFormule a row holds
  // one item per user, in the order the users were added.
  TStringList noms, textes, usedBy;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandes, depuisFormule, visibles;
  t_liste_liste_reels valeursUsers;
  t_liste_liste_Boolean dansFormule;

  // The defaults describe a visible length in metres; the reference names the parameter that uses
  // p_texte and is what ends up in usedBy.
  void ajouter(const std::string& p_texte, float p_valeur, const std::string& p_reference,
               t_TypeMesure p_type = TM_LONGUEUR, const std::string& p_texteValeur = "",
               t_Unite p_unite = TU_M, bool p_grande = true, bool p_visible = true) {
    AddParamToVariableList(p_texte, p_texteValeur, p_type, p_valeur, p_unite, p_grande, p_visible, &noms, &valeurs,
                           &textes, &types, &unites, &grandes, &depuisFormule, &visibles, p_reference, &usedBy,
                           &valeursUsers, &dansFormule);
  }
  // Gives -1 for an unknown name, so callers check the result before using it as an index.
  int32_t ligne(const std::string& p_nom) const { return noms.IndexOf(p_nom); }
};

// The resolving form.
struct Resolution {
  // nonCoches isn't parallel to the other lists: it holds just the names to be treated as absent.
  TStringList noms, textes, nonCoches;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_liste_Boolean recalcul;

  void ajouter(const std::string& p_nom, float p_valeur, const std::string& p_texte = "",
               t_TypeMesure p_type = TM_LONGUEUR, bool p_recalcul = false) {
    noms.Add(p_nom);
    valeurs.Ajouter(p_valeur);
    textes.Add(p_texte);
    types.ajouter(p_type);
    recalcul.ajouter(p_recalcul);
  }
  // pv_texte is read and may be rewritten, so each check starts from its own copy of the text.
  bool resoudre(std::string& pv_texte, float& pv_valeur, std::string& pv_texteValeur, bool& pv_recalcul) const {
    return UpdateParamFromVariableList(pv_texte, &noms, &valeurs, &textes, &recalcul, &types, pv_valeur,
                                       pv_texteValeur, pv_recalcul, &nonCoches);
  }
};

TEST(VariableLists, SplitsReferencesAndFlags) {
  struct Cas {
    const char* texte;
    const char* nom;
    bool coche;
  };
  // A separator makes the name trimmed; without one it keeps its spaces and counts as unchecked.
  // The flag is true only when the second field, once trimmed, is exactly "1": " 1 " passes, "11"
  // doesn't. Further fields are ignored.
  const Cas cas[] = {{" Luff2 |1|x", "Luff2", true}, {"Luff2|0", "Luff2", false}, {"Luff2", "Luff2", false},
                     {" Luff2 ", " Luff2 ", false},   {"A| 1 ", "A", true},         {"A|11", "A", false}};
  for (const Cas& c : cas) {
    std::string nom;
    // Starts at the opposite of what is expected, so a call that forgets to write the flag fails
    // the check.
    bool coche = !c.coche;
    SplitParamVariableAndFlag(c.texte, nom, coche);
    EXPECT_EQ(nom, c.nom) << c.texte;
    EXPECT_EQ(coche, c.coche) << c.texte;
  }
  std::string texte;
  // An unchecked name is written without a flag, and SplitParamVariableAndFlag reads that form
  // back as unchecked.
  JoinParamVariableAndFlag("Luff", true, texte);
  EXPECT_EQ(texte, "Luff|1");
  JoinParamVariableAndFlag("Luff", false, texte);
  EXPECT_EQ(texte, "Luff");
  EXPECT_TRUE(IsFormulaParam("  =[A]"));
  EXPECT_FALSE(IsFormulaParam(""));
  EXPECT_FALSE(IsFormulaParam("A=1"));
}

TEST(VariableLists, SplitsFormulasEntriesNamesAndQualifiers) {
  std::string tete;
  TStringList entrees;
  // Already in the list before the call, to check that entries are replaced and not appended.
  entrees.Add("stale");
  // The empty entry between the two bars is kept: entries go with names by position, so dropping
  // one would shift those after it.
  SplitFormulaAndEntries(" =[A]*2 |LENGTH;1;1;Large||x", tete, &entrees);
  EXPECT_EQ(tete, "=[A]*2");
  EXPECT_EQ(entrees.Lines(), (std::vector<std::string>{"LENGTH;1;1;Large", "", "x"}));
  SplitFormulaAndEntries(" =[A] ", tete, &entrees);
  EXPECT_EQ(tete, "=[A]");
  EXPECT_EQ(entrees.Count(), 0);

  TStringList noms;
  // Names come in order of first appearance. [A] repeats [a] when case is ignored and is dropped;
  // brackets that are empty, hold a comma or never close give no name.
  ExtractFormulaVariableNames("[B]+[a]*[A]+[1,2]+[]+[Luff:2]+[b", noms);
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"B", "a", "Luff:2"}));

  std::string qualificatif, base;
  // The cut is at the first colon, so a later colon stays in the qualifier.
  SplitVariableQualifier("Luff:2:x", qualificatif, base);
  EXPECT_EQ(base, "Luff");
  EXPECT_EQ(qualificatif, "2:x");
  SplitVariableQualifier("Luff", qualificatif, base);
  EXPECT_EQ(base, "Luff");
  EXPECT_EQ(qualificatif, "");

  struct Cas {
    const char* entree;
    t_TypeMesure type;
    float valeur;
    bool taille;
    const char* texte;
  };
  // Fields are kind, value, text and size. An unknown kind becomes TM_UNDEFINED without losing the
  // value after it, an unreadable number becomes 0, and both "Large" and "%" count as large.
  const Cas cas[] = {{"LENGTH;1.50000;1.500;Large;extra", TM_LONGUEUR, 1.5f, true, "1.500"},
                     {"NOUNIT;0.25000;25;%", TM_SANSUNITE, 0.25f, true, "25"},
                     {"ANGLE;x;;Small", TM_ANGLE, 0, false, ""},
                     {"FOO;2", TM_UNDEFINED, 2, false, ""},
                     {"", TM_UNDEFINED, 0, false, ""}};
  for (const Cas& c : cas) {
    // Declared without values: the parser has to write every output, even for an empty entry.
    t_TypeMesure type;
    float valeur;
    bool taille;
    std::string texte;
    ParseFormulaVariableEntry(c.entree, type, valeur, taille, texte);
    EXPECT_EQ(type, c.type) << c.entree;
    EXPECT_FLOAT_EQ(valeur, c.valeur) << c.entree;
    EXPECT_EQ(taille, c.taille) << c.entree;
    EXPECT_EQ(texte, c.texte) << c.entree;
  }
}

TEST(VariableLists, NamesTheBuiltInAndContextVariables) {
  TStringList noms;
  // Names are appended after those already present, so the 26 built-in ones start at index 1 and
  // the count is 27.
  noms.Add("first");
  FillBuiltInSailVariableNames(noms);
  ASSERT_EQ(noms.Count(), 27);
  EXPECT_EQ(noms[1], "Luff");
  EXPECT_EQ(noms[7], "LP");
  EXPECT_EQ(noms[19], "CurveLength");
  EXPECT_EQ(noms[26], "CurveAngleVsOutlineAtRedPt");
  // Context variables need the brackets and the exact case, unlike the names looked up in the
  // table.
  EXPECT_TRUE(FormulaUsesContextVariables("=[ElementLength]/2"));
  EXPECT_FALSE(FormulaUsesContextVariables("=[elementlength]/2"));
  EXPECT_FALSE(FormulaUsesContextVariables("=ElementLength"));
  EXPECT_FALSE(FormulaUsesContextVariables("=[Luff]"));
}

TEST(VariableLists, ResolvesAFormulaAndRefreshesItsEntries) {
  Resolution r;
  r.ajouter("A", 3.5f, "3.500");
  std::string texte = "=[A]*2|LENGTH;1.00000;1;Large";
  float valeur = -1;
  std::string texteValeur;
  bool recalcul = false;
  // 3.5*2 gives 7. The entry takes A's value and text from the table but keeps its own kind and
  // size words.
  ASSERT_TRUE(r.resoudre(texte, valeur, texteValeur, recalcul));
  EXPECT_FLOAT_EQ(valeur, 7);
  EXPECT_EQ(texteValeur, "7.000");
  EXPECT_EQ(texte, "=[A]*2|LENGTH;3.50000;3.500;Large");
  EXPECT_FALSE(recalcul);

  r.ajouter("B", 200, "200", TM_LONGUEUR, /*p_recalcul=*/true);
  // The outer spaces are gone in the rewritten text, and [b] finds row B while keeping its
  // spelling. Names without an entry get one, with UNDEFINED and Small, even though the rows have
  // a kind.
  texte = " =[A]+[b] ";
  ASSERT_TRUE(r.resoudre(texte, valeur, texteValeur, recalcul));
  EXPECT_FLOAT_EQ(valeur, 203.5f);
  EXPECT_EQ(texteValeur, "203.50");
  EXPECT_EQ(texte, "=[A]+[b]|UNDEFINED;3.50000;3.500;Small|UNDEFINED;200.00000;200;Small");
  // One row with the recalculation flag is enough to set it for the whole formula; A doesn't have
  // it, B does.
  EXPECT_TRUE(recalcul);

  // Entries past the formula's names stay; a % entry keeps its size word.
  r.ajouter("P", 0.25f, "25", TM_SANSUNITE);
  texte = "=[P]*4|NOUNIT;0;0;%|extra";
  ASSERT_TRUE(r.resoudre(texte, valeur, texteValeur, recalcul));
  EXPECT_EQ(texte, "=[P]*4|NOUNIT;0.25000;25;%|extra");

  // Brackets holding "," are no names: the formula is computed.
  texte = "=ValueForText('b',['a','b'],[1,4],0)";
  ASSERT_TRUE(r.resoudre(texte, valeur, texteValeur, recalcul));
  // 'b' is the second text of the list, so the second value is returned.
  EXPECT_FLOAT_EQ(valeur, 4);
}

// A failed resolution leaves the value and the parameter's text as they were and only empties the
// value text, so the caller keeps its last good number and formula.
TEST(VariableLists, LeavesUnresolvedAndFailingFormulasAsTheyAre) {
  Resolution r;
  r.ajouter("A", 3.5f, "3.500");
  r.ajouter("Hidden", 1);
  r.nonCoches.Add("hidden");
  // Each one fails for its own reason: a name without a row, a name in nonCoches, a division by
  // zero, a trailing semicolon, words after the expression, and a bracketed list used as a number.
  const char* formules[] = {"=[A]+[Missing]|LENGTH;1;1;Large", "=[Hidden]*2", "=[A]/0|LENGTH;1;1;Large",
                            "=[A]*2;", "=[A] uses SysUtils", "=[1,2]*0+4"};
  for (const char* f : formules) {
    std::string texte = f;
    // Starting at -1 and "x" makes it visible which outputs a failed call writes.
    float valeur = -1;
    std::string texteValeur = "x";
    bool recalcul = false;
    EXPECT_FALSE(r.resoudre(texte, valeur, texteValeur, recalcul)) << f;
    EXPECT_EQ(valeur, -1) << f;
    EXPECT_EQ(texteValeur, "") << f;
    EXPECT_EQ(texte, f);
  }
  std::string vide = "  ";
  float valeur = -1;
  std::string texteValeur = "x";
  bool recalcul = false;
  EXPECT_FALSE(r.resoudre(vide, valeur, texteValeur, recalcul));
  EXPECT_EQ(texteValeur, "x");  // nothing written for an empty text
}

TEST(VariableLists, ResolvesReferencesToTheLastMatchingRow) {
  Resolution r;
  r.ajouter("Luff", 10, "10.000");
  r.ajouter("Other", 1);
  // Both Luff rows match "luff" when case is ignored. The later one gives the value, the text and
  // the recalculation flag, so 12 wins over 10.
  r.ajouter("LUFF", 12, "12.000", TM_LONGUEUR, /*p_recalcul=*/true);
  std::string texte = "luff|1";
  float valeur = 0;
  std::string texteValeur;
  bool recalcul = false;
  ASSERT_TRUE(r.resoudre(texte, valeur, texteValeur, recalcul));
  EXPECT_FLOAT_EQ(valeur, 12);
  EXPECT_EQ(texteValeur, "12.000");
  EXPECT_TRUE(recalcul);
  // A reference isn't rewritten on success; only formulas carry entries to refresh.
  EXPECT_EQ(texte, "luff|1");
  // One name here hides both rows, since the comparison ignores case.
  r.nonCoches.Add("Luff");
  texteValeur = "x";
  EXPECT_FALSE(r.resoudre(texte, valeur, texteValeur, recalcul));
  EXPECT_EQ(texteValeur, "");
  texte = "Nowhere";
  EXPECT_FALSE(r.resoudre(texte, valeur, texteValeur, recalcul));
}

TEST(VariableLists, RenamesReferencesAndBracketedNames) {
  struct Cas {
    const char* texte;
    const char* attendu;
  };
  // A plain reference is renamed only when the case matches too, so "luff" stays, and what follows
  // its flag is lost. In a formula every bracketed occurrence is renamed whatever its case and the
  // entries stay, but a qualified name such as [Luff:2] is left alone.
  const Cas cas[] = {{"Luff|1", "Luff2|1"},          {"Luff", "Luff2"},   {"Luff|1|x", "Luff2|1"},
                     {"luff", "luff"},                {"=[LUFF]*2", "=[Luff2]*2"},
                     {"=[Luff]+[luff]|LENGTH;1;1;Large", "=[Luff2]+[Luff2]|LENGTH;1;1;Large"},
                     {"=[Luff:2]*2", "=[Luff:2]*2"},  {"Leech", "Leech"}};
  for (const Cas& c : cas) {
    std::string resultat;
    RenameVariableInParam(c.texte, "Luff", "Luff2", resultat);
    EXPECT_EQ(resultat, c.attendu) << c.texte;
  }
}

TEST(VariableLists, CollectsReferencesAndTheirUsers) {
  Collecte c;
  c.ajouter("Width|1", 0.5f, "");  // an empty reference adds nothing
  EXPECT_EQ(c.noms.Count(), 0);

  // An unchecked reference still creates the row when the variable is new, with its own value,
  // text and unit.
  c.ajouter("Width", 0.25f, "Seam1_Width", TM_LONGUEUR, "250");
  // Finds the same row ignoring case, and the row keeps the spelling it was created with. Being
  // checked, it replaces the value, text, unit, size and visibility.
  c.ajouter("width|1", 0.5f, "Seam2_Width", TM_LONGUEUR, "500", TU_MM, false, false);
  c.ajouter("=[Width]*2", 1.0f, "Seam3_Width");
  ASSERT_EQ(c.noms.Lines(), (std::vector<std::string>{"Width", "=[Width]*2"}));
  // The checked reference defined the row.
  EXPECT_FLOAT_EQ(c.valeurs.GET_valeur(0), 0.5f);
  EXPECT_EQ(c.textes[0], "500");
  EXPECT_EQ(c.unites.get_element(0), TU_MM);
  EXPECT_FALSE(c.grandes.GET_valeur(0));
  EXPECT_FALSE(c.visibles.GET_valeur(0));
  // Users are joined by "|;|" in the order they came, and the formula counts as a user of the
  // variable it names.
  EXPECT_EQ(c.usedBy[0], "Seam1_Width|;|Seam2_Width|;|Seam3_Width");
  // Holds the value of each user and not of the variable: the third is 1.0, the formula's result,
  // while Width stays 0.5.
  const t_liste_reels& valeurs = *c.valeursUsers.get_liste_reels(0);
  ASSERT_EQ(valeurs.Count(), 3);
  EXPECT_FLOAT_EQ(valeurs.GET_valeur(2), 1.0f);
  const t_liste_Boolean& dansFormule = *c.dansFormule.GET_valeur(0);
  ASSERT_EQ(dansFormule.Count(), 3);
  EXPECT_FALSE(dansFormule.GET_valeur(1));
  EXPECT_TRUE(dansFormule.GET_valeur(2));
  // The formula's own row.
  EXPECT_EQ(c.usedBy[1], "Seam3_Width");
  // The mark means that a row is known only from a formula that names it; a formula's own row
  // doesn't have it.
  EXPECT_FALSE(c.depuisFormule.GET_valeur(1));

  // An unchecked reference to a defined variable changes nothing but the users.
  c.ajouter("Width", 9, "Seam4_Width");
  EXPECT_FLOAT_EQ(c.valeurs.GET_valeur(0), 0.5f);
  // The 9 goes into the list of user values even though the row's own value doesn't move.
  EXPECT_EQ(c.valeursUsers.get_liste_reels(0)->Count(), 4);
  EXPECT_EQ(c.dansFormule.GET_valeur(0)->Count(), 4);
  // A call that added to one list and not to another would shift all later rows, so the lengths
  // are compared at the end.
  EXPECT_EQ(c.noms.Count(), c.valeurs.Count());
  EXPECT_EQ(c.noms.Count(), c.valeursUsers.Count());
}

TEST(VariableLists, CollectsTheVariablesOfFormulas) {
  Collecte c;
  // Luff, its qualified form and sHw get no row of their own: only the two formulas are listed.
  c.ajouter("=[Luff]*2", 1, "S1");
  c.ajouter("=[Luff:2]*2+[sHw]", 1, "S2");
  EXPECT_EQ(c.noms.Lines(), (std::vector<std::string>{"=[Luff]*2", "=[Luff:2]*2+[sHw]"}));

  c.ajouter("=[X]*2|NOUNIT;0.25000;25;%", 0.5f, "S3");
  // Looked up once and used to the end of the test, which holds because later calls append rows
  // and don't move the existing ones.
  const int32_t x = c.ligne("X");
  ASSERT_GE(x, 0);
  // The row is filled from the entry: value 0.25, text "25", and the "%" word gives both the
  // percent unit and the large size.
  EXPECT_FLOAT_EQ(c.valeurs.GET_valeur(x), 0.25f);
  EXPECT_EQ(c.textes[x], "25");
  EXPECT_EQ(c.types.get_element(x), TM_SANSUNITE);
  EXPECT_EQ(c.unites.get_element(x), TU_PERCENT);
  EXPECT_TRUE(c.grandes.GET_valeur(x));
  EXPECT_TRUE(c.depuisFormule.GET_valeur(x));
  EXPECT_TRUE(c.visibles.GET_valeur(x));
  EXPECT_EQ(c.usedBy[x], "S3");
  // The user's value is the formula's result, 0.25*2 = 0.5, not the variable's 0.25.
  EXPECT_FLOAT_EQ(c.valeursUsers.get_liste_reels(x)->GET_valeur(0), 0.5f);
  EXPECT_TRUE(c.dansFormule.GET_valeur(x)->GET_valeur(0));

  // A second formula using X joins its users.
  c.ajouter("=[x]+1", 2, "S4");
  EXPECT_EQ(c.usedBy[x], "S3|;|S4");
  EXPECT_EQ(c.valeursUsers.get_liste_reels(x)->Count(), 2);

  // An unchecked reference does not replace a row whose entry gave a kind...
  c.ajouter("X", 7, "S5", TM_LONGUEUR, "7.000");
  EXPECT_FLOAT_EQ(c.valeurs.GET_valeur(x), 0.25f);
  EXPECT_TRUE(c.depuisFormule.GET_valeur(x));
  // ... a checked one does.
  c.ajouter("X|1", 8, "S6", TM_LONGUEUR, "8.000", TU_M, true, false);
  EXPECT_FLOAT_EQ(c.valeurs.GET_valeur(x), 8);
  EXPECT_EQ(c.types.get_element(x), TM_LONGUEUR);
  EXPECT_EQ(c.unites.get_element(x), TU_M);
  // A checked reference ends the row's dependence on the formula's entry, so the mark goes away.
  EXPECT_FALSE(c.depuisFormule.GET_valeur(x));
  EXPECT_FALSE(c.visibles.GET_valeur(x));

  // Without an entry the row is undefined, and the first plain reference defines it.
  c.ajouter("=[Y]*2", 1, "S7");
  const int32_t y = c.ligne("Y");
  ASSERT_GE(y, 0);
  // This kind is what leaves the row open: while it is undefined even an unchecked reference may
  // fill it, which X above didn't allow.
  EXPECT_EQ(c.types.get_element(y), TM_UNDEFINED);
  EXPECT_EQ(c.unites.get_element(y), TU_NOUNIT);
  c.ajouter("Y", 3, "S8", TM_ANGLE, "3");
  EXPECT_EQ(c.types.get_element(y), TM_ANGLE);
  EXPECT_FLOAT_EQ(c.valeurs.GET_valeur(y), 3);
  EXPECT_FALSE(c.depuisFormule.GET_valeur(y));
}

// Lists that a caller doesn't need may be null, both when a formula adds rows and when a checked
// reference redefines one. Z takes a single row over the two calls and ends with the checked
// value, 2.
TEST(VariableLists, SkipsAbsentOptionalLists) {
  TStringList noms, textes;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandes;
  AddParamToVariableList("=[Z]*2", "", TM_LONGUEUR, 1, TU_M, true, true, &noms, &valeurs, &textes, &types, &unites,
                         &grandes, nullptr, nullptr, "S1", nullptr, nullptr, nullptr);
  AddParamToVariableList("Z|1", "", TM_LONGUEUR, 2, TU_M, true, true, &noms, &valeurs, &textes, &types, &unites,
                         &grandes, nullptr, nullptr, "S2", nullptr, nullptr, nullptr);
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"=[Z]*2", "Z"}));
  EXPECT_FLOAT_EQ(valeurs.GET_valeur(1), 2);
}

}  // namespace variable_lists_test
