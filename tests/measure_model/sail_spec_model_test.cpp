/*
 * Checks the in-memory model of sail specifications: the keys that loading rules build from their
 * dependent parameters, the option lists of a parameter, the lookups, and the clearing and copying
 * of the library. Specifications own their parameters, categories, pages and rules, while
 * references between these are plain pointers that are stored as indices and resolved against the
 * lists. A rule's values lie in step with its keys, so the key tests change parameters or values,
 * have the keys built again and look at where each value went.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "support/sail_spec_fixture.h"

namespace sail_spec_model_test {

using Lines = std::vector<std::string>;

std::unique_ptr<t_SailSpecParam> Choix(const std::string& p_name, const Lines& p_options) {
  auto p = std::make_unique<t_SailSpecParam>();
  p->f_Name = p_name;
  for (const std::string& o : p_options) p->AddOption(o, "", "", "");
  return p;
}

// A specification with parameters A (x, y) and B (1, 2) and one rule on the given ones.
struct t_SpecRegle {
  t_SailSpec spec;
  t_SailElemLoadingRule* regle = nullptr;
  t_SailSpecParam* a = nullptr;
  t_SailSpecParam* b = nullptr;

  t_SpecRegle() {
    a = spec.f_ListeParams.GetParam(spec.f_ListeParams.Add(Choix("A", {"x", "y"})));
    b = spec.f_ListeParams.GetParam(spec.f_ListeParams.Add(Choix("B", {"1", "2"})));
    regle = spec.f_ListeLoadingRules.Get(spec.f_ListeLoadingRules.Add(std::make_unique<t_SailElemLoadingRule>()));
  }
};

// ---- Keys of the loading rules

TEST(SailSpecKeys, TwoDependentsGiveEveryCombinationFirstVaryingSlowest) {
  t_SpecRegle s;
  s.regle->f_DependentParams.AddRef(s.a);
  s.regle->f_DependentParams.AddRef(s.b);
  // Two options each give 2 x 2 keys, and the last dependent runs fastest: "[y][1]" stands at 1 *
  // 2 + 0 = 2. Values follow the same order.
  s.regle->GenerateKeys();
  EXPECT_EQ(s.regle->f_Keys.Lines(), (Lines{"[x][1]", "[x][2]", "[y][1]", "[y][2]"}));
  EXPECT_EQ(s.regle->f_Values.Lines(), (Lines{"", "", "", ""}));
}

TEST(SailSpecKeys, NoCombinationGivesTheDefaultKeyKeepingTheSingleValue) {
  t_SpecRegle s;
  auto vide = Choix("Empty", {});
  struct Cas {
    const char* quoi;
    std::vector<t_SailSpecParam*> dependants;
  };
  // In the second case the product of the option counts is 2 x 0, so no key can be formed and the
  // default one takes its place.
  const Cas cas[] = {{"no dependent", {}}, {"dependent without options", {s.a, vide.get()}}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.quoi);
    s.regle->f_DependentParams.Clear();
    for (t_SailSpecParam* p : k.dependants) s.regle->f_DependentParams.AddRef(p);
    // Without the old keys the value cannot be found again by key; it is kept because one value
    // meets one key.
    s.regle->f_Keys.Clear();
    s.regle->f_Values.Lines() = {"mould.trd"};
    s.regle->GenerateKeys();
    EXPECT_EQ(s.regle->f_Keys.Lines(), (Lines{"[Default]"}));
    EXPECT_EQ(s.regle->f_Values.Lines(), (Lines{"mould.trd"}));
  }
}

TEST(SailSpecKeys, AnOptionAddedInMemoryKeepsEveryValueWhoseKeyRemains) {
  t_SpecRegle s;
  s.regle->f_DependentParams.AddRef(s.a);
  s.regle->f_DependentParams.AddRef(s.b);
  s.regle->GenerateKeys();
  s.regle->f_Values.Lines() = {"x1", "x2", "y1", "y2"};
  // Inserting "3" moves "[y][1]" from position 2 to 3. Values are matched by key text, so "y1"
  // moves with it; kept by position it would have ended under "[x][3]".
  s.b->AddOption("3", "", "", "");
  s.regle->GenerateKeys();
  EXPECT_EQ(s.regle->f_Keys.Lines(), (Lines{"[x][1]", "[x][2]", "[x][3]", "[y][1]", "[y][2]", "[y][3]"}));
  EXPECT_EQ(s.regle->f_Values.Lines(), (Lines{"x1", "x2", "", "y1", "y2", ""}));
  // Removing one keeps the others too.
  s.a->DeleteOption(0);
  s.regle->GenerateKeys();
  EXPECT_EQ(s.regle->f_Values.Lines(), (Lines{"y1", "y2", ""}));
}

TEST(SailSpecKeys, StoredValuesAreTakenByPositionOnlyWhenTheirCountMatches) {
  for (int nbValeurs : {4, 3, 5}) {
    SCOPED_TRACE(nbValeurs);
    t_SpecRegle s;
    s.regle->f_DependentParams.AddRef(s.a);
    s.regle->f_DependentParams.AddRef(s.b);
    s.regle->f_Values.Lines().clear();
    for (int i = 0; i < nbValeurs; ++i) s.regle->f_Values.Add("v" + std::to_string(i));
    TMemoryStream flux;
    // GenerateKeys is not called here: going through the stream builds the four keys. With three
    // or five values there is no telling which belongs to which key, so all of them come back
    // empty.
    s.spec.SaveToStream(flux, "06112024", "", true, rtSingle);
    flux.SetPosition(0);
    t_SailSpec lu;
    lu.LoadFromStream(flux, "06112024", rtSingle);
    const t_SailElemLoadingRule* r = lu.f_ListeLoadingRules.Get(0);
    EXPECT_EQ(r->f_Keys.Count(), 4);
    EXPECT_EQ(r->f_Values.Lines(), nbValeurs == 4 ? (Lines{"v0", "v1", "v2", "v3"}) : (Lines{"", "", "", ""}));
  }
}

TEST(SailSpecKeys, AParameterNamedAgainHoldsOneValuePerKeyAndCountsOnce) {
  t_SpecRegle s;
  auto vide = Choix("Empty", {});
  struct Cas {
    const char* quoi;
    std::vector<t_SailSpecParam*> dependants;
    Lines cles;
  };
  // A repeated parameter adds to the text of a key but not to the number of keys: A, B, A gives 2
  // x 2 = 4 keys, not 8, since its second place repeats the option chosen at its first.
  const Cas cas[] = {
      {"none", {}, {"[Default]"}},
      {"one without options", {s.a, vide.get()}, {"[Default]"}},
      {"A twice", {s.a, s.a}, {"[x][x]", "[y][y]"}},
      {"A, B, A", {s.a, s.b, s.a}, {"[x][1][x]", "[x][2][x]", "[y][1][y]", "[y][2][y]"}},
      {"B, A, B, B", {s.b, s.a, s.b, s.b}, {"[1][x][1][1]", "[1][y][1][1]", "[2][x][2][2]", "[2][y][2][2]"}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.quoi);
    s.regle->f_DependentParams.Clear();
    for (t_SailSpecParam* p : k.dependants) s.regle->f_DependentParams.AddRef(p);
    // Taken before GenerateKeys, so both figures come from the parameters and not from the keys
    // about to be built. For A, B, A that is 4 keys of 9 characters, 36 in all.
    const uint64_t nombre = s.regle->NombreCles();
    const uint64_t taille = s.regle->TailleCles();
    s.regle->GenerateKeys();
    EXPECT_EQ(s.regle->f_Keys.Lines(), k.cles);
    // The counts made before building agree with what was built.
    EXPECT_EQ(nombre, k.cles.size());
    uint64_t texte = 0;
    for (const std::string& c : k.cles) texte += c.size();
    EXPECT_EQ(taille, texte);
  }
}

// ---- Options keep one count

TEST(SailSpecParam, TheFiveOptionListsMoveTogether) {
  t_SailSpecParam p;
  EXPECT_EQ(p.AddOption("a", "[X]=\"1\"", "c", "a.png"), 0);
  EXPECT_EQ(p.AddOption("b", "", "", ""), 1);
  auto comptes = [&] {
    return std::vector<int32_t>{p.OptionValues().Count(), p.OptionConditions().Count(), p.OptionComments().Count(),
                                p.OptionPictureNames().Count(), int32_t(p.OptionPictures().size())};
  };
  EXPECT_EQ(comptes(), std::vector<int32_t>(5, 2));
  p.DeleteOption(0);
  EXPECT_EQ(comptes(), std::vector<int32_t>(5, 1));
  EXPECT_EQ(p.OptionValues()[0], "b");
  EXPECT_THROW(p.OptionPicture(1), EListError);
  p.ClearOptions();
  EXPECT_EQ(comptes(), std::vector<int32_t>(5, 0));
}

TEST(SailSpecParam, ResetGivesTheDocumentedDefaults) {
  // Starts from a filled parameter, since a new one could pass without Reset doing anything.
  auto spec = testsupport::FullSailSpec("Main", 1);
  t_SailSpecParam* p = spec->f_ListeParams.GetParam(0);
  p->Reset();
  EXPECT_EQ(p->f_Name, "");
  EXPECT_EQ(p->f_Caption, "");
  EXPECT_EQ(p->f_Kind, kSailSpecKindChoix);
  EXPECT_FALSE(p->f_Mandatory);
  EXPECT_EQ(p->OptionCount(), 0);
  EXPECT_EQ(p->f_TypeMesure, TM_SANSUNITE);
  EXPECT_EQ(p->f_Unite, TU_NOUNIT);
  EXPECT_EQ(p->f_Category, nullptr);
  EXPECT_EQ(p->f_Picture, t_Bitmap32{});
  EXPECT_FALSE(p->f_AlwaysHidden);
  EXPECT_EQ(p->f_CategoryIndex, -1);
}

// ---- Lookups

TEST(SailSpecLookups, SpecificationsAndParametersMatchCaseButExportsDoNot) {
  t_ListeSailSpec lib;
  testsupport::FillSailSpecLibrary(lib);
  lib.GetSailSpec(1)->f_Name = "Gaff sail";
  EXPECT_EQ(lib.FindSailSpec("Gaff sail"), lib.GetSailSpec(1));
  EXPECT_EQ(lib.FindSailSpec("gaff sail"), nullptr);
  EXPECT_EQ(lib.FindSailSpec("Main"), lib.GetSailSpec(0));

  const t_SailSpec& s = *lib.GetSailSpec(0);
  EXPECT_EQ(s.f_ListeParams.IndexOfParamName("Remark"), 2);
  EXPECT_EQ(s.f_ListeParams.IndexOfParamName("remark"), -1);
  EXPECT_EQ(s.f_ListeParams.FindParamByName("B"), s.f_ListeParams.GetParam(1));
  EXPECT_EQ(s.f_ListeParams.FindParamByName("b"), nullptr);

  // Upper and lower case are the same for exports, but the whole name has to match: "Orders" finds
  // nothing.
  EXPECT_EQ(s.f_ListeExcelExports.FindByName("default"), s.f_ListeExcelExports.GetExport(0));
  EXPECT_EQ(s.f_ListeExcelExports.FindByName("ORDER"), s.f_ListeExcelExports.GetExport(1));
  EXPECT_EQ(s.f_ListeExcelExports.FindByName("Orders"), nullptr);

  EXPECT_EQ(lib.f_ListeOptions.FindByName("Colours"), lib.f_ListeOptions.Get(1));
  EXPECT_EQ(lib.f_ListeOptions.FindByName("colours"), nullptr);
}

TEST(SailSpecLookups, FindSailSpecItemByKeyGivesTheFirstRuleOfTheKind) {
  t_ListeSailElemLoadingRule regles;
  // Kind 3 comes twice, so getting index 0 shows that the first match wins over the later one.
  for (int32_t kind : {3, kSailElemKindMould, 3}) {
    auto r = std::make_unique<t_SailElemLoadingRule>();
    r->f_ElemKind = kind;
    regles.Add(std::move(r));
  }
  EXPECT_EQ(FindSailSpecItemByKey(regles, 3), regles.Get(0));
  EXPECT_EQ(FindSailSpecItemByKey(regles, kSailElemKindMould), regles.Get(1));
  EXPECT_EQ(FindSailSpecItemByKey(regles, 7), nullptr);
}

TEST(SailSpecLookups, DecodeTackRefModeSetting) {
  struct Cas {
    int32_t valeur;
    t_TackRefModeSetting attendu;
  };
  // From 99 up, 100 is taken off and the flag becomes false: 99 gives -1 and 102 gives 2. Below
  // that the value passes unchanged with the flag true, -1 included.
  const Cas cas[] = {{0, {0, true}}, {98, {98, true}}, {99, {-1, false}}, {102, {2, false}}, {-1, {-1, true}}};
  for (const Cas& k : cas) EXPECT_EQ(DecodeTackRefModeSetting(k.valeur), k.attendu) << k.valeur;
}

TEST(SailSpecLookups, StoredIndicesOutsideTheirListResolveToNil) {
  t_SailSpec spec;
  for (int i = 0; i < 2; ++i) {
    spec.f_ListePages.Add(std::make_unique<t_sailSpecPage>());
    spec.f_ListeCategories.Add(std::make_unique<t_sailSpecCategory>());
  }
  t_sailSpecCategory c;
  t_SailSpecParam p;
  // Only 0 and 1 exist. The others must give a null reference and no exception, so that a wrong
  // index read from a file does not stop the reading.
  for (int32_t indice : {-1, 0, 1, 2, 1000}) {
    SCOPED_TRACE(indice);
    const bool dedans = indice >= 0 && indice < 2;
    c.f_PageIndex = indice;
    c.ResolvePage(spec.f_ListePages);
    EXPECT_EQ(c.f_Page, dedans ? spec.f_ListePages.GetPage(indice) : nullptr);
    p.f_CategoryIndex = indice;
    p.ResolveCategory(spec.f_ListeCategories);
    EXPECT_EQ(p.f_Category, dedans ? spec.f_ListeCategories.GetCategory(indice) : nullptr);
  }
  // A reference outside the list is written as -1 and reads back as nil.
  t_sailSpecPage ailleurs;
  c.f_Page = &ailleurs;
  c.UpdatePageIndex(spec.f_ListePages);
  EXPECT_EQ(c.f_PageIndex, -1);
}

// ---- Life of the library

TEST(SailSpecLibraryLife, ANewLibraryLetsTheUserChooseAClearedOneDoesNot) {
  t_ListeSailSpec lib;
  EXPECT_TRUE(lib.f_ownsItems);
  EXPECT_TRUE(lib.f_LogoUserChangeable);
  EXPECT_TRUE(lib.f_BackgroundUserChangeable);
  EXPECT_EQ(lib.f_DefaultAttachmentsMode, -1);
  EXPECT_EQ(lib.f_DefaultTackRefMode, -1);
  EXPECT_EQ(lib.f_DefaultMeasurementMethod, -1);
  EXPECT_EQ(lib.f_DefaultBarberBlockMode, 0);
  EXPECT_EQ(lib.f_DefaultBarberRingMeasurementMethod, 0);
  testsupport::FillSailSpecLibrary(lib);
  // Both flags are true in a new library; setting this one makes sure that Clear has something to
  // turn off, whatever the fixture put there.
  lib.f_BackgroundUserChangeable = true;
  lib.Clear();
  EXPECT_FALSE(lib.f_LogoUserChangeable);
  EXPECT_FALSE(lib.f_BackgroundUserChangeable);
  EXPECT_EQ(lib.Count(), 0);
  EXPECT_EQ(lib.f_LibraryName, "");
  EXPECT_EQ(lib.f_ListeOptions.Count(), 0);
  EXPECT_EQ(lib.f_Logo, t_Bitmap32{});
  // Clear empties the file but keeps the stream object, so the pointer can still be used
  // afterwards.
  EXPECT_EQ(lib.f_AutoExcelFile->Size(), 0);
  EXPECT_EQ(lib.f_DefaultTackRefMode, -1);
  EXPECT_EQ(lib.f_DefaultBarberBlockMode, 0);
  EXPECT_EQ(lib.f_DefaultMeasurementMethod, -1);
}

TEST(SailSpecLibraryLife, ANonOwningListOnlyForgetsItsItems) {
  // Lives on the stack and outlives the view; a view that deleted its items would free memory it
  // never owned.
  t_SailSpecParam p;
  {
    t_ListeSailSpecParam vue(/*p_ownsItems=*/false);
    vue.AddRef(&p);
    // Add hands over ownership, which a view cannot take, and AddRef on an owning list would let
    // it delete a foreign object; each is refused with EListError.
    EXPECT_THROW(vue.Add(std::make_unique<t_SailSpecParam>()), EListError);
    vue.Clear();
    EXPECT_EQ(vue.Count(), 0);
  }
  p.f_Name = "still here";
  t_ListeSailSpecParam proprietaire;
  EXPECT_THROW(proprietaire.AddRef(&p), EListError);
}

TEST(SailSpecLibraryLife, CopieFromIsDeepAndRenewsTheReferencesInsideTheCopy) {
  t_ListeSailSpec source;
  testsupport::FillSailSpecLibrary(source);
  t_ListeSailSpec copie;
  copie.CopieFrom(source);
  ASSERT_EQ(copie.Count(), 2);
  t_SailSpec* s = copie.GetSailSpec(0);
  EXPECT_NE(s, source.GetSailSpec(0));
  // A pointer copied as it is would lead into the source, so each reference is renewed to the
  // object at the same place in the copy.
  EXPECT_EQ(s->f_ListeCategories.GetCategory(0)->f_Page, s->f_ListePages.GetPage(1));
  EXPECT_EQ(s->f_ListeParams.GetParam(0)->f_Category, s->f_ListeCategories.GetCategory(0));
  EXPECT_EQ(s->f_ListeLoadingRules.Get(0)->f_DependentParams.Get(1), s->f_ListeParams.GetParam(1));
  EXPECT_EQ(copie.f_LibraryName, source.f_LibraryName);

  // Changing the copy leaves the source alone.
  const t_Bitmap32 image = source.GetSailSpec(0)->f_ListeParams.GetParam(0)->OptionPictures()[0];
  // Flipping bits with XOR changes the pixel whatever it held. The picture was put aside before
  // that, so the comparison would also notice a bitmap shared with the source.
  s->f_ListeParams.GetParam(0)->OptionPicture(0).Pixels[0] ^= 0xFF;
  s->f_ListeExcelExports.GetExport(0)->f_TemplateFile->Clear();
  copie.f_AutoExcelFile->Clear();
  copie.f_Logo.Pixels[0] ^= 0xFF;
  s->f_ListeParams.GetParam(0)->AddOption("z", "", "", "");
  EXPECT_EQ(source.GetSailSpec(0)->f_ListeParams.GetParam(0)->OptionPictures()[0], image);
  EXPECT_GT(source.GetSailSpec(0)->f_ListeExcelExports.GetExport(0)->f_TemplateFile->Size(), 0);
  EXPECT_GT(source.f_AutoExcelFile->Size(), 0);
  EXPECT_EQ(source.f_Logo, testsupport::SpecPicture(5, 4, 90));
  EXPECT_EQ(source.GetSailSpec(0)->f_ListeParams.GetParam(0)->OptionCount(), 2);

  // A specification copied alone.
  t_SailSpec seule;
  // Copying one specification has to renew its inner references too, without the library's copy
  // doing it.
  seule.CopieFrom(*source.GetSailSpec(1));
  EXPECT_EQ(seule.f_Name, "Genoa");
  EXPECT_EQ(seule.f_ListeParams.GetParam(0)->f_Category, seule.f_ListeCategories.GetCategory(0));
  EXPECT_EQ(seule.f_ListeLoadingRules.Get(0)->f_Values.Lines(),
            source.GetSailSpec(1)->f_ListeLoadingRules.Get(0)->f_Values.Lines());
}

}  // namespace sail_spec_model_test
