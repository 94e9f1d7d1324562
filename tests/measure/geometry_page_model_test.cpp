// The parameter pages of the geometry input windows, without widgets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/forms/geometry_page_model.h"
#include "platform/string_list.h"

namespace geometry_page_model_test {

// The raw address is taken before the move, because p is null afterwards. The list in s then owns
// the parameter, so the returned pointer is only for setting further fields while s is alive. The
// name doubles as the caption.
t_SailSpecParam* AjouterParam(t_SailSpec& s, const std::string& nom, int32_t kind, t_sailSpecCategory* cat) {
  auto p = std::make_unique<t_SailSpecParam>();
  p->f_Name = nom;
  p->f_Caption = nom;
  p->f_Kind = kind;
  p->f_Category = cat;
  t_SailSpecParam* brut = p.get();
  s.f_ListeParams.Add(std::move(p));
  return brut;
}

// A category left with a null page belongs to no page, and its rows then land on the "Misc." page.
t_sailSpecCategory* AjouterCategorie(t_SailSpec& s, const std::string& nom, t_sailSpecPage* page = nullptr) {
  auto c = std::make_unique<t_sailSpecCategory>();
  c->f_Name = nom;
  c->f_Page = page;
  t_sailSpecCategory* brut = c.get();
  s.f_ListeCategories.Add(std::move(c));
  return brut;
}

// No pages: Cap (choice a/b, C1), Dep (text shown when Cap is b, C1), Len (text, C2),
// Free (text, no category).
std::unique_ptr<t_SailSpec> SpecSansPages() {
  // The order of the AjouterParam calls fixes the indices used throughout the tests: Cap 0, Dep 1,
  // Len 2, Free 3. Stored value lists, Saisies() and SetItemIndex all count this way.
  auto s = std::make_unique<t_SailSpec>();
  t_sailSpecCategory* c1 = AjouterCategorie(*s, "C1");
  t_sailSpecCategory* c2 = AjouterCategorie(*s, "C2");
  t_SailSpecParam* cap = AjouterParam(*s, "Cap", kSailSpecKindChoix, c1);
  cap->AddOption("a", "", "", "");
  cap->AddOption("b", "", "", "");
  AjouterParam(*s, "Dep", kSailSpecKindTexte, c1)->f_Condition = "[Cap]='b'";
  AjouterParam(*s, "Len", kSailSpecKindTexte, c2);
  AjouterParam(*s, "Free", kSailSpecKindTexte, nullptr);
  return s;
}

TStringList Valeurs(std::initializer_list<const char*> v) {
  TStringList l;
  for (const char* s : v) l.Add(s);
  return l;
}

// One expected row. Headers and parameter rows share one list, so param is -1 for a header and the
// parameter index otherwise.
struct Vue {
  bool entete;
  std::string legende;
  int32_t param;
  bool visible;
  int32_t top;
};

// The size is asserted first so that the loop cannot index past either list. ASSERT_EQ returns
// from this helper only, and the calling test goes on with its next statement.
void VerifierPanneaux(const t_geometryPageModel& m, const std::vector<Vue>& attendu) {
  ASSERT_EQ(m.Panneaux().size(), attendu.size());
  for (size_t i = 0; i < attendu.size(); ++i) {
    SCOPED_TRACE(i);
    const t_geoPanneau& p = m.Panneaux()[i];
    EXPECT_EQ(p.entete, attendu[i].entete);
    EXPECT_EQ(p.legende, attendu[i].legende);
    EXPECT_EQ(p.param, attendu[i].param);
    EXPECT_EQ(p.visible, attendu[i].visible);
    // A hidden row has no meaningful position, so the 0 written as its top in the tables is not
    // compared.
    if (attendu[i].visible) { EXPECT_EQ(p.top, attendu[i].top); }
  }
}

TEST(GeometryPageModel, SpecWithoutPagesPutsEveryParameterOnMiscCategoryByCategory) {
  auto s = SpecSansPages();
  t_geometryPageModel m;
  std::string erreurs;
  // One stored value per parameter index. With Cap at "a" the condition [Cap]='b' fails, which
  // hides Dep.
  const TStringList stockees = Valeurs({"a", "", "", ""});
  m.CreateAndFill(s.get(), nullptr, stockees, 0, 8, false, nullptr, erreurs);
  ASSERT_EQ(m.Pages().size(), 1u);
  EXPECT_EQ(m.Pages()[0].nom, "Misc.");
  // The first header stands at 8 and takes 20, so Cap is at 28. A row takes 24, and 4 more
  // separate the categories: 28 + 24 + 4 = 56 for C2. Hidden Dep adds nothing. Len follows at 76,
  // and the header without a caption for Free at 104.
  VerifierPanneaux(m, {{true, "C1", -1, true, 8},
                       {false, "", 0, true, 28},
                       {false, "", 1, false, 0},
                       {true, "C2", -1, true, 56},
                       {false, "", 2, true, 76},
                       {true, "", -1, true, 104},
                       {false, "", 3, true, 124}});
  EXPECT_EQ(m.Panneaux()[1].left, 8);
  EXPECT_EQ(erreurs, "");
}

TEST(GeometryPageModel, ChoosingAnOptionShowsTheDependentRowAndMovesTheRowsBelow) {
  auto s = SpecSansPages();
  // The same shift is checked scaled: S(24) is 24 at 1.0 and 36 at 1.5.
  for (const float echelle : {1.0f, 1.5f}) {
    SCOPED_TRACE(echelle);
    t_geometryPageModel m(echelle);
    std::string erreurs;
    m.CreateAndFill(s.get(), nullptr, Valeurs({"a", "", "", ""}), 0, 8, false, nullptr, erreurs);
    // Row 4 is Len: header C1, Cap, Dep and header C2 come before it.
    const int32_t avant = m.Panneaux()[4].top;
    EXPECT_FALSE(m.Saisies()[1].visible);
    m.SetItemIndex(0, 1);
    TStringList affiches;
    // The values on display are read back after the choice, so that the refresh works from "b"
    // although the stored list passed again below still says "a".
    m.FillSailSpecValues(affiches, nullptr);
    m.CreateAndFill(s.get(), nullptr, Valeurs({"a", "", "", ""}), 0, 8, true, &affiches, erreurs);
    // Dep is input 1 but row 2, since Saisies() counts parameters only while Panneaux() counts the
    // headers too.
    EXPECT_TRUE(m.Saisies()[1].visible);
    EXPECT_TRUE(m.Panneaux()[2].visible);
    EXPECT_EQ(m.Panneaux()[4].top - avant, m.S(24));
    EXPECT_EQ(m.Panneaux().size(), 7u);  // reused, not added
  }
}

TEST(GeometryPageModel, PagesTakeTheirCategoriesAndHeadersShowOnlyOverVisibleRows) {
  auto s = std::make_unique<t_SailSpec>();
  auto page = std::make_unique<t_sailSpecPage>();
  page->f_Name = "Shape";
  t_sailSpecPage* pg = page.get();
  s->f_ListePages.Add(std::move(page));
  t_sailSpecCategory* cache = AjouterCategorie(*s, "Hidden", pg);
  t_sailSpecCategory* vue = AjouterCategorie(*s, "Shown", pg);
  t_SailSpecParam* h = AjouterParam(*s, "H", kSailSpecKindTexte, cache);
  // The row never shows, and its f_HiddenValue replaces the stored value when the values are read
  // back.
  h->f_AlwaysHidden = true;
  h->f_HiddenValue = "hv";
  AjouterParam(*s, "V", kSailSpecKindTexte, vue);
  t_geometryPageModel m;
  std::string erreurs;
  m.CreateAndFill(s.get(), nullptr, Valeurs({"", ""}), 0, 8, false, nullptr, erreurs);
  ASSERT_EQ(m.Pages().size(), 1u);  // no "Misc." page when every parameter is placed
  EXPECT_EQ(m.Pages()[0].nom, "Shape");
  // The only row under "Hidden" is hidden, so its header goes too and neither takes up height:
  // "Shown" starts at 8 as if it were the first category.
  VerifierPanneaux(m, {{true, "Hidden", -1, false, 0},
                       {false, "", 0, false, 0},
                       {true, "Shown", -1, true, 8},
                       {false, "", 1, true, 28}});
  TStringList valeurs;
  t_liste_Boolean visibles;
  m.FillSailSpecValues(valeurs, &visibles);
  // The stored value for H was empty, yet "hv" comes back. The visibility list runs parallel to
  // the values, one flag per parameter.
  EXPECT_EQ(valeurs[0], "hv");
  EXPECT_FALSE(visibles.GET_valeur(0));
  EXPECT_TRUE(visibles.GET_valeur(1));
}

TEST(GeometryPageModel, ChoiceListsFollowStoredValuesHiddenValuesAndSharedLists) {
  t_ListeSailSpec bibliotheque;
  auto couleurs = std::make_unique<t_SailSpecListeOptions>();
  couleurs->f_Name = "Colours";
  couleurs->f_Values.Add("Red");
  couleurs->f_Values.Add("Blue");
  bibliotheque.f_ListeOptions.Add(std::move(couleurs));

  auto s = std::make_unique<t_SailSpec>();
  t_SailSpecParam* cap = AjouterParam(*s, "Cap", kSailSpecKindChoix, nullptr);
  cap->f_Mandatory = true;
  cap->AddOption("x", "", "", "");
  cap->AddOption("y", "", "", "");
  t_SailSpecParam* seul = AjouterParam(*s, "Single", kSailSpecKindChoix, nullptr);
  seul->f_Mandatory = true;
  seul->AddOption("only", "", "", "");
  // The condition fails for the stored Cap "v", so this option is left out of the choices offered.
  seul->AddOption("never", "[Cap]='zzz'", "", "");
  // An option written as a name in angle brackets stands for a shared list of the library. The
  // spaces around it do not prevent the match.
  AjouterParam(*s, "Colour", kSailSpecKindChoix, nullptr)->AddOption(" <Colours> ", "", "", "");
  t_SailSpecParam* cache = AjouterParam(*s, "Hid", kSailSpecKindChoix, nullptr);
  cache->AddOption("p", "", "", "");
  cache->AddOption("hv", "", "", "");
  cache->f_AlwaysHidden = true;
  cache->f_HiddenValue = "hv";

  t_geometryPageModel m;
  std::string erreurs;
  m.CreateAndFill(s.get(), &bibliotheque, Valeurs({"v", "", "Blue", "p"}), 0, 8, false, nullptr, erreurs);
  // "v" is not an option of Cap, so nothing is selected and the miss is reported in erreurs.
  EXPECT_EQ(m.Saisies()[0].itemIndex, -1);
  EXPECT_EQ(m.Saisies()[1].items, (std::vector<std::string>{"only"}));
  // Single has an empty stored value but one remaining option, which is selected. The message for
  // the unmatched stored value is still written.
  EXPECT_EQ(m.Saisies()[1].itemIndex, 0);
  EXPECT_EQ(m.Saisies()[2].items, (std::vector<std::string>{"Red", "Blue"}));
  EXPECT_EQ(m.Saisies()[2].itemIndex, 1);
  TStringList valeurs;
  t_liste_Boolean visibles;
  m.FillSailSpecValues(valeurs, &visibles);
  // One line per parameter in index order: Cap empty, Single "only", Colour "Blue", and for Hid
  // its hidden value rather than the stored "p".
  EXPECT_EQ(valeurs.Text(), "\r\nonly\r\nBlue\r\nhv\r\n");
  EXPECT_FALSE(visibles.GET_valeur(3));
  // Messages are separated by a line break, with none after the last. The second ends in a blank
  // because the stored value it quotes is empty.
  EXPECT_EQ(erreurs, "Value not found for param [Cap]: v\r\nValue not found for param [Single]: ");

  // Without the library the option is a plain text.
  t_geometryPageModel sansBibliotheque;
  std::string e2;
  sansBibliotheque.CreateAndFill(s.get(), nullptr, Valeurs({"x", "only", "", "p"}), 0, 8, false, nullptr, e2);
  EXPECT_EQ(sansBibliotheque.Saisies()[2].items, (std::vector<std::string>{" <Colours> "}));
}

TEST(GeometryPageModel, ShortValueListsAndMissingSpecificationBuildEmptyInputs) {
  auto s = SpecSansPages();
  t_geometryPageModel m;
  std::string erreurs;
  // Only Cap has a stored value here. The inputs beyond the end of the list are built empty, and
  // reading back still gives four values, one per parameter.
  m.CreateAndFill(s.get(), nullptr, Valeurs({"b"}), 0, 8, false, nullptr, erreurs);
  EXPECT_EQ(m.Saisies()[2].texte, "");
  EXPECT_EQ(m.Saisies()[0].itemIndex, 1);
  TStringList valeurs;
  m.FillSailSpecValues(valeurs, nullptr);
  EXPECT_EQ(valeurs.Count(), 4);

  t_geometryPageModel vide;
  vide.CreateAndFill(nullptr, nullptr, Valeurs({"b"}), 0, 8, false, nullptr, erreurs);
  EXPECT_TRUE(vide.Pages().empty());
  // valeurs still holds four entries from the first model, so a count of 0 shows that the list is
  // emptied before it is filled.
  vide.FillSailSpecValues(valeurs, nullptr);
  EXPECT_EQ(valeurs.Count(), 0);
  // A refresh only updates rows that were built before. This model was built from a null
  // specification and has none, so the four parameters of s add nothing.
  vide.CreateAndFill(s.get(), nullptr, Valeurs({}), 0, 8, true, nullptr, erreurs);  // refresh of another spec
  EXPECT_TRUE(vide.Panneaux().empty());
}

TEST(GeometryPageModel, ScaleFollowsTheLogicalDpi) {
  // 144 over the usual 96 dots per inch gives 1.5, so a row of 24 becomes 36. A DPI of 0 falls
  // back to scale 1.
  const t_geometryPageModel m(EchelleDepuisDpi(144));
  EXPECT_EQ(m.S(kHauteurLigneGeometry), 36);
  EXPECT_EQ(m.S(kGaucheSaisieGeometry), 297);
  EXPECT_EQ(EchelleDepuisDpi(0), 1.0f);
}

TEST(GeometryPageModel, InfosTrmParamValueConvertsLengthsAndReportsMisses) {
  // The four lists are parallel: entry i of each gives the name, text, measure type and unit of
  // one value.
  TStringList noms = Valeurs({"Luff", "Foot", "Count", "Blank"});
  TStringList valeurs = Valeurs({" 1200 ", "abc", "3.5", "  "});
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  for (t_TypeMesure t : {TM_LONGUEUR, TM_LONGUEUR, TM_SANSUNITE, TM_LONGUEUR}) types.ajouter(t);
  for (t_Unite u : {TU_MM, TU_MM, TU_NOUNIT, TU_MM}) unites.ajouter(u);
  float v = -7;
  // Up to four names are tried in order. The empty name and "Nope" are passed over, and Luff is
  // the first hit: " 1200 " in mm becomes 1.2. Foot, whose text is not a number, does not affect
  // the result.
  EXPECT_EQ(GetInfosTrmParamValue(v, "", "Nope", "Luff", "Foot", noms, valeurs, types, unites), 0);
  EXPECT_NEAR(v, 1.2f, 1e-6f);
  EXPECT_EQ(GetInfosTrmParamValue(v, "Count", "", "", "", noms, valeurs, types, unites), 0);
  EXPECT_FLOAT_EQ(v, 3.5f);
  // v is set back to -7 so that the last check can prove that none of the three failing calls
  // wrote to it. An unknown name and a blank text both give 1.
  v = -7;
  EXPECT_EQ(GetInfosTrmParamValue(v, "Nope", "", "", "", noms, valeurs, types, unites), 1);
  EXPECT_EQ(GetInfosTrmParamValue(v, "Blank", "", "", "", noms, valeurs, types, unites), 1);
  EXPECT_NE(GetInfosTrmParamValue(v, "Foot", "", "", "", noms, valeurs, types, unites), 0);
  EXPECT_FLOAT_EQ(v, -7);
}

TEST(GeometryPageModel, HintKeysAndScrollTarget) {
  const TStringList champs = Valeurs({"#Main_SM_Luff", "#Main_Empty"});
  const TStringList textes = Valeurs({"The luff", ""});
  std::string t;
  EXPECT_TRUE(TexteHintDeCle(champs, textes, "#Main_SM_Luff", t));
  EXPECT_EQ(t, "The luff");
  // A key whose text is empty counts as having no hint, just like an unknown key.
  EXPECT_FALSE(TexteHintDeCle(champs, textes, "#Main_Empty", t));
  EXPECT_FALSE(TexteHintDeCle(champs, textes, "#Other", t));
  // The results fit the first argument plus the second less half the third: 300 + 40 - 100 = 240.
  // For the second call 10 + 0 - 100 = -90, which is held at 0.
  EXPECT_EQ(CibleDefilementLigne(300, 40, 200), 240);
  EXPECT_EQ(CibleDefilementLigne(10, 0, 200), 0);
}

}  // namespace geometry_page_model_test
