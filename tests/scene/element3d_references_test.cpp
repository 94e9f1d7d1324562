/*
 * Checks how an element's references by name are resolved through the scene trees, how renames
 * reach them, and how visibility and structural export depend on the tree. Many cases share a
 * fixture of two trees, the second reached from the root through f_elementsAnnexes. The lists
 * f_refs and f_refsInternes run in parallel: entry i of the second qualifies entry i of the first.
 * The selection cases make one call with various switches, then read the list of names it fills.
 */
#include <gtest/gtest.h>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "scene/element3d.h"
#include "test_elements.h"

using testscene::t_EltNu;
using testscene::t_EltTest;
using testscene::t_GroupeTest;

namespace {

// The scene is passed apart from the group because a nested element points at the root of its
// tree: FORESTAY is added to CABLES but gets RIG as its scene.
template <class T>
T* ajouterNomme(t_GroupeTest& g, const std::string& nom, t_element3D* scene) {
  auto e = std::make_unique<T>();
  e->f_identificateur = nom;
  e->f_scene = scene;
  return g.ajouter(std::move(e));
}

// scene: RIG { MAST, CABLES { FORESTAY } }, annex tree: { HULL }.
struct SceneElement3dReferences {
  // The elements and the annex link hold the addresses of these two groups, so the fixture must
  // stay where it was built.
  t_GroupeTest racine;
  t_GroupeTest annexes;
  t_GroupeTest* cables;
  t_EltNu* mast;
  t_EltTest* forestay;
  t_EltNu* hull;

  SceneElement3dReferences() {
    racine.f_identificateur = "RIG";
    racine.f_elementsAnnexes = &annexes;
    mast = ajouterNomme<t_EltNu>(racine, "MAST", &racine);
    cables = ajouterNomme<t_GroupeTest>(racine, "CABLES", &racine);
    forestay = ajouterNomme<t_EltTest>(*cables, "FORESTAY", &racine);
    // ajouterNomme sets just the identifier, so the block's copy of the name is set by hand to
    // keep the two equal.
    forestay->f_bloc->nom = "FORESTAY";
    hull = ajouterNomme<t_EltNu>(annexes, "HULL", &annexes);
  }
};

TEST(ElementDependants, OneEntryPerReferenceResolvedThroughTheTrees) {
  SceneElement3dReferences s;
  // One case per entry: a match that ignores case, an unknown name, a name found in the annex tree
  // and an empty name. The unresolved ones give null but keep their place, so indexes still line
  // up.
  s.forestay->f_refs = {"mast", "NOWHERE", "HULL", ""};
  s.forestay->f_refsInternes = {"TOP", "", "BOW", ""};
  // Starts non-empty to show that the call replaces the content; appending would give five entries
  // instead of four.
  ElementRefs elements{s.mast};
  TStringList refs, internes;
  s.forestay->GetElementDependants(elements, refs, internes);
  EXPECT_EQ(elements, (ElementRefs{s.mast, nullptr, s.hull, nullptr}));
  EXPECT_EQ(refs.Lines(), s.forestay->f_refs);
  EXPECT_EQ(internes.Lines(), s.forestay->f_refsInternes);
  EXPECT_EQ(s.forestay->GetPremierElementDependant(), s.mast);

  s.forestay->f_refs = {"NOWHERE"};
  EXPECT_EQ(s.forestay->GetPremierElementDependant(), nullptr);
}

TEST(ElementDependants, RenamingFollowsTheResolvedElement) {
  SceneElement3dReferences s;
  s.forestay->f_refs = {"MAST", "HULL", "Mast"};
  // MAST_TOP is in the list of old names and becomes SPAR_TOP. MAST_FOOT is not, so it stays
  // although its element reference is renamed.
  s.forestay->f_refsInternes = {"MAST_TOP", "BOW", "MAST_FOOT"};
  TStringList ini, modif;
  ini.Add("MAST_TOP");
  modif.Add("SPAR_TOP");
  s.forestay->MAJElementDependant("SPAR", s.mast, &ini, &modif);
  EXPECT_EQ(s.forestay->f_refs, (std::vector<std::string>{"SPAR", "HULL", "SPAR"}));
  EXPECT_EQ(s.forestay->f_refsInternes,
            (std::vector<std::string>{"SPAR_TOP", "BOW", "MAST_FOOT"}));
}

TEST(ElementDependants, RenamingByNameAndByPair) {
  t_EltTest e;
  e.f_refs = {"mast", "HULL", "MAST"};
  e.f_refsInternes = {"A", "B", "C"};
  TStringList ini, modif;
  ini.Add("C");
  modif.Add("C2");
  e.RemplacerNomElementDependant("MAST", "SPAR", nullptr, &modif);  // one list: names only
  EXPECT_EQ(e.f_refs, (std::vector<std::string>{"SPAR", "HULL", "SPAR"}));
  EXPECT_EQ(e.f_refsInternes, (std::vector<std::string>{"A", "B", "C"}));
  // The element name matches without regard to case, and C becomes C2 because ini and modif pair
  // up by index. A is not in ini and stays.
  e.RemplacerNomElementDependant("spar", "BOOM", &ini, &modif);
  EXPECT_EQ(e.f_refs, (std::vector<std::string>{"BOOM", "HULL", "BOOM"}));
  EXPECT_EQ(e.f_refsInternes, (std::vector<std::string>{"A", "B", "C2"}));

  // Both halves must match, after trimming and ignoring case: (BOOM, C2) becomes (MAST, TOP),
  // while (BOOM, A) shares just the name and is kept.
  e.RemplacerRefElementDependant(" boom ", "c2 ", "MAST", "TOP");
  EXPECT_EQ(e.f_refs, (std::vector<std::string>{"BOOM", "HULL", "MAST"}));
  EXPECT_EQ(e.f_refsInternes, (std::vector<std::string>{"A", "B", "TOP"}));
}

TEST(CheckNomsEnDouble, AppendsXUntilFreeInBothScenes) {
  t_GroupeTest cible, source;
  ajouterNomme<t_EltNu>(cible, "MAST", &cible);
  ajouterNomme<t_EltNu>(cible, "MASTx", &cible);
  ajouterNomme<t_EltNu>(source, "MASTxx", &source);
  auto* mast = ajouterNomme<t_EltTest>(source, "MAST", &source);
  // MAST and MASTx are taken in the target and MASTxx in the source, so the first free name is
  // MASTxxx. The block's name must follow the identifier.
  mast->CheckNomsEnDouble(&source, &cible);
  EXPECT_EQ(mast->GetIdentificateur(), "MASTxxx");
  EXPECT_EQ(mast->f_bloc->nom, "MASTxxx");

  // No clash: nothing changes.
  auto* boom = ajouterNomme<t_EltTest>(source, "BOOM", &source);
  boom->f_bloc->nom = "BOOM";
  boom->CheckNomsEnDouble(&source, &cible);
  EXPECT_EQ(boom->GetIdentificateur(), "BOOM");
  EXPECT_EQ(boom->f_bloc->nom, "BOOM");
}

TEST(CheckNomsEnDouble, RenamesTheSourceReferencesWithTheInducedNames) {
  // A source scene that is a single referring element receives the rename request.
  t_GroupeTest cible;
  ajouterNomme<t_EltNu>(cible, "MAST", &cible);
  t_EltTest mast;
  mast.f_identificateur = "MAST";
  // An induced name is the identifier, an underscore and this suffix, so renaming MAST to MASTx
  // must also turn MAST_TOP into MASTx_TOP in the references.
  mast.f_ancragesInduits = {"TOP"};
  t_EltTest source;
  source.f_refs = {"MAST"};
  source.f_refsInternes = {"MAST_TOP"};
  mast.CheckNomsEnDouble(&source, &cible);
  EXPECT_EQ(mast.GetIdentificateur(), "MASTx");
  EXPECT_EQ(source.f_refs, std::vector<std::string>{"MASTx"});
  EXPECT_EQ(source.f_refsInternes, std::vector<std::string>{"MASTx_TOP"});
}

TEST(IsVisibleRecurse, EveryGroupOnThePathMustBeDrawable) {
  SceneElement3dReferences s;
  EXPECT_TRUE(s.forestay->IsVisibleRecurse());
  // Hiding the group hides FORESTAY inside it, but not MAST, which sits beside the group.
  s.cables->f_aDessiner = false;
  EXPECT_FALSE(s.forestay->IsVisibleRecurse());
  EXPECT_TRUE(s.mast->IsVisibleRecurse());
  t_EltNu orphelin;
  orphelin.f_scene = &s.racine;  // not in that tree
  EXPECT_FALSE(orphelin.IsVisibleRecurse());
  // With no scene there is no path to check, so the element's own flag decides.
  orphelin.f_scene = nullptr;
  EXPECT_TRUE(orphelin.IsVisibleRecurse());
}

// Turns the exclusion answer into a field, so that each table row can choose it.
struct t_EltStructure : t_EltNu {
  bool exclu = false;
  bool GetExcludedFromTrimmingPreProcess() override { return exclu; }
};

TEST(StructuralSelection, WhichLeavesAreTaken) {
  struct Case {
    const char* quoi;
    bool visible, exclu, pourTrimming, force, pourQel, autreSeul, pris;
  };
  // Without force, a visible leaf is taken when exclu and pourTrimming differ. Force skips that
  // comparison, but neither a hidden leaf nor one that is not the requested single element gets
  // through.
  const Case cases[] = {
      {"not excluded, trimming pass", true, false, true, false, false, false, true},
      {"not excluded, other pass", true, false, false, false, false, false, false},
      {"excluded, trimming pass", true, true, true, false, false, false, false},
      {"excluded, other pass", true, true, false, false, false, false, true},
      {"hidden", false, false, true, false, false, false, false},
      {"hidden, forced", false, false, true, true, false, false, false},
      {"forced", true, false, false, true, false, false, true},
      {"Qel, not for trimming", true, false, false, false, true, false, false},
      {"Qel, for trimming", true, false, true, false, true, false, true},
      {"another single element", true, false, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    t_EltStructure e, autre;
    e.f_identificateur = "SHROUD";
    e.f_aDessiner = c.visible;
    e.exclu = c.exclu;
    TStringList faits;
    const bool pris = e.CompleterListeElementCSTFile(
        mat44_identite, mat44_identite, nullptr, nullptr, c.pourTrimming, nullptr, c.force, true,
        &faits, nullptr, c.autreSeul ? &autre : nullptr, nullptr, c.pourQel);
    EXPECT_EQ(pris, c.pris) << c.quoi;
    // The returned flag and the list must agree: one name when taken, none otherwise.
    EXPECT_EQ(faits.Count(), c.pris ? 1 : 0) << c.quoi;
  }
}

TEST(StructuralSelection, DependantsAndTheirGroupsGoFirst) {
  SceneElement3dReferences s;
  // MAST must come out before the element that refers to it. The reference to itself must neither
  // loop nor add a second entry, and the unknown name is skipped.
  s.forestay->f_refs = {"MAST", "FORESTAY", "NOWHERE"};
  s.forestay->f_refsInternes = {"", "", ""};
  TStringList faits;
  ASSERT_TRUE(s.forestay->CompleterListeElementCSTFile(
      mat44_identite, mat44_identite, nullptr, nullptr, false, nullptr, true, true, &faits,
      &s.racine, nullptr, nullptr, false));
  EXPECT_EQ(faits.Lines(), (std::vector<std::string>{"MAST", "FORESTAY"}));

  // Already exported or excluded: the dependants are left alone.
  faits.Clear();
  faits.Add("FORESTAY");
  s.forestay->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, nullptr, false,
                                           nullptr, true, true, &faits, &s.racine, nullptr,
                                           nullptr, false);
  EXPECT_EQ(faits.IndexOf("MAST"), -1);
  faits.Clear();
  // Being in this list stops the walk into the references, yet FORESTAY itself is still recorded.
  const ElementRefs exclus{s.forestay};
  s.forestay->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, nullptr, false,
                                           &exclus, true, true, &faits, &s.racine, nullptr,
                                           nullptr, false);
  EXPECT_EQ(faits.Lines(), std::vector<std::string>{"FORESTAY"});
}

TEST(StructuralSelection, ASingleElementIsReachedThroughItsGroups) {
  SceneElement3dReferences s;
  TStringList faits;
  // The call starts at the root, so it must go down through CABLES, which is not the requested
  // element, and pass over MAST on the way.
  ASSERT_TRUE(s.racine.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr,
                                                    nullptr, false, nullptr, true, true, &faits,
                                                    &s.racine, s.forestay, nullptr, false));
  EXPECT_EQ(faits.IndexOf("FORESTAY"), 0);
  EXPECT_EQ(faits.IndexOf("MAST"), -1);
}

}  // namespace
