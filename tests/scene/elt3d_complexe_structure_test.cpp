/*
 * Exports a small tree of groups into nested structural lists and checks which elements arrive, in
 * what order and under which list. Modele builds the tree, installs the global conversion from
 * list to group, and holds the target list and the names already done. Its exporter method fills
 * both, and liste turns the target into indented lines to compare. Both results stay in the model,
 * so a test that needs a fresh export makes a new Modele.
 */
#include <gtest/gtest.h>

#include "composite_fixtures.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"

using testscene::ajouterA;
using testscene::t_EltNu;
using testscene::t_EltTest;

// A structural object list as the structural model has it: a group that makes sub-lists.
class t_CST_listeObject : public t_elt3d_complexe {
public:
  // Nothing here keeps the new list, so the caller has to take ownership of the bare pointer.
  t_CST_listeObject* Create_CST_listeObject(const std::string& p_nom) override {
    auto* liste = new t_CST_listeObject;
    liste->f_identificateur = p_nom;
    return liste;
  }
};

namespace {

// A leaf that adds one structural object named after itself when it is taken.
class t_EltStructurel : public t_EltTest {
public:
  bool CompleterListeElementCSTFile(const t_mat44& r, const t_mat44& rr, t_SuiviModelFile* s,
                                    t_CST_listeObject* liste, bool t, const ElementRefs* x, bool f,
                                    bool rec, TStringList* faits, t_element3D* racine,
                                    t_element3D* seul, t_CST_listeObject* d, bool q) override {
    // The base runs first, and its false means the leaf was not taken, so no object may be added
    // for it.
    if (!t_EltTest::CompleterListeElementCSTFile(r, rr, s, liste, t, x, f, rec, faits, racine, seul,
                                                 d, q))
      return false;
    if (liste != nullptr) {
      auto objet = std::make_unique<t_EltNu>();
      objet->f_identificateur = "obj " + f_identificateur;
      liste->ajouter_element(std::move(objet));
    }
    return true;
  }
};

// Walks depth first with one leading space per level: "obj MAST", inside RIG inside TOP, gets two.
void decrire(const t_element3D& e, std::vector<std::string>& lignes, int niveau = 0) {
  lignes.push_back(std::string(size_t(niveau), ' ') + e.GetIdentificateur());
  if (const auto* g = dynamic_cast<const t_elt3d_complexe*>(&e))
    for (int32_t i = 0; i < g->NbEnfants(); ++i) decrire(*g->Enfant(i), lignes, niveau + 1);
}

// RIG { MAST, CABLES { FORESTAY, SHROUD }, EMPTY { }, HIDDEN { X } }
struct Modele {
  t_elt3d_complexe racine;
  t_EltStructurel* mast;
  t_elt3d_complexe* cables;
  t_EltStructurel* forestay;
  t_EltStructurel* shroud;
  t_CST_listeObject haut;
  TStringList faits;

  Modele() {
    SetCSTListAsGroup([](t_CST_listeObject* l) -> t_elt3d_complexe* { return l; });
    racine.f_identificateur = "RIG";
    mast = ajouterA<t_EltStructurel>(racine, "MAST");
    cables = ajouterA<t_elt3d_complexe>(racine, "CABLES");
    forestay = ajouterA<t_EltStructurel>(*cables, "FORESTAY");
    shroud = ajouterA<t_EltStructurel>(*cables, "SHROUD");
    ajouterA<t_elt3d_complexe>(racine, "EMPTY");
    auto* cache = ajouterA<t_elt3d_complexe>(racine, "HIDDEN");
    cache->f_aDessiner = false;
    ajouterA<t_EltStructurel>(*cache, "X");
    racine.reassigne_scene(&racine);
    haut.f_identificateur = "TOP";
  }
  // The conversion is global, so without this it would stay set for later tests.
  ~Modele() { SetCSTListAsGroup(nullptr); }

  bool exporter(const ElementRefs* exclus = nullptr, t_element3D* seul = nullptr) {
    return racine.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, &haut,
                                               false, exclus, true, true, &faits, &racine, seul,
                                               nullptr, false);
  }
  std::vector<std::string> liste() {
    std::vector<std::string> lignes;
    decrire(haut, lignes);
    return lignes;
  }
};

TEST(CompositeStructure, EachGroupGetsItsOwnListAndEmptyListsGo) {
  Modele m;
  ASSERT_TRUE(m.exporter());
  // EMPTY and HIDDEN leave no list behind, and X, under the hidden group, is not recorded as done
  // either.
  EXPECT_EQ(m.liste(), (std::vector<std::string>{"TOP", " RIG", "  obj MAST", "  CABLES",
                                                 "   obj FORESTAY", "   obj SHROUD"}));
  EXPECT_EQ(m.faits.Lines(), (std::vector<std::string>{"MAST", "FORESTAY", "SHROUD"}));
}

TEST(CompositeStructure, ExclusionsAndGroupsNotDrawingMeshLines) {
  Modele m;
  const ElementRefs exclus{m.shroud, m.mast};
  // Taking away the mesh-line bit alone makes the group return false and add nothing, so the same
  // model can still be exported below.
  m.cables->f_ensemble_a_dessiner = t_ensemble_a_dessiner(kAllDrawKinds & ~DrawSet(DMAILLAGE));
  EXPECT_FALSE(m.cables->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr,
                                                      &m.haut, false, nullptr, true, true, &m.faits,
                                                      &m.racine, nullptr, nullptr, false));
  m.cables->f_ensemble_a_dessiner = kAllDrawKinds;
  ASSERT_TRUE(m.exporter(&exclus));
  EXPECT_EQ(m.liste(), (std::vector<std::string>{"TOP", " RIG", "  CABLES", "   obj FORESTAY"}));
}

TEST(CompositeStructure, ASingleElementAndItsGroups) {
  Modele m;
  ASSERT_TRUE(m.exporter(nullptr, m.shroud));
  // The groups around the wanted element still get their lists, but only the leaf is recorded as
  // done.
  EXPECT_EQ(m.liste(), (std::vector<std::string>{"TOP", " RIG", "  CABLES", "   obj SHROUD"}));
  EXPECT_EQ(m.faits.Lines(), std::vector<std::string>{"SHROUD"});
}

TEST(CompositeStructure, WithoutTheListConversionChildrenGoToTheCurrentList) {
  Modele m;
  // This has to follow the constructor, which installs the conversion.
  SetCSTListAsGroup(nullptr);
  ASSERT_TRUE(m.exporter());
  EXPECT_EQ(m.liste(),
            (std::vector<std::string>{"TOP", " obj MAST", " obj FORESTAY", " obj SHROUD"}));
}

TEST(CompositeStructure, DependantsGoFirstAndACycleEnds) {
  Modele m;
  // f_refs and f_refsInternes run in parallel, one entry per reference. SHROUD comes later in the
  // tree than MAST but is done first because MAST refers to it.
  m.mast->f_refs = {"SHROUD"};
  m.mast->f_refsInternes = {""};
  ASSERT_TRUE(m.exporter());
  EXPECT_EQ(m.faits[0], "SHROUD");
  EXPECT_EQ(m.faits[1], "MAST");

  // References read from a file may go round: FORESTAY → SHROUD → MAST → FORESTAY.
  Modele c;
  c.forestay->f_refs = {"SHROUD"};
  c.shroud->f_refs = {"MAST"};
  c.mast->f_refs = {"FORESTAY"};
  for (t_EltTest* e : {static_cast<t_EltTest*>(c.forestay), static_cast<t_EltTest*>(c.shroud),
                       static_cast<t_EltTest*>(c.mast)})
    e->f_refsInternes = {""};
  // The export starts at MAST, goes on to FORESTAY and then SHROUD, whose reference leads back to
  // MAST and is not followed again. Names are recorded on the way back: SHROUD, FORESTAY, MAST.
  ASSERT_TRUE(c.exporter());
  for (const char* nom : {"MAST", "FORESTAY", "SHROUD"}) EXPECT_GE(c.faits.IndexOf(nom), 0) << nom;
  // Each element of the cycle was asked for its dependants once on the way.
  EXPECT_EQ(c.faits[0], "SHROUD");
  EXPECT_EQ(c.faits[1], "FORESTAY");
  EXPECT_EQ(c.faits[2], "MAST");
}

}  // namespace
