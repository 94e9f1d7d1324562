// The identifier lister: which children of a rig are named, and how the exclusions,
// the locks and the visibility list act.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "des_fixtures.h"
#include "foundation/scalar_lists.h"
#include "scene/ancrage.h"
#include "scene/solides.h"
#include "scene/tube.h"

namespace lister_test {

using namespace destest;

namespace {

using Noms = std::vector<std::string>;

// Builds a small rig in memory and checks which names ListerIdentificateursElements collects from
// it. The two helpers hand each new element to its parent group, which owns it, and return a
// borrowed pointer for later changes. The fixture's constructor sets up the common tree; tests
// then alter its flags or pass filters through lister, and compare names in tree order.
template <class T, class P>
T* ajouter(t_elt3d_complexe& p_groupe, const std::string& p_nom, bool p_visible = true) {
  auto bloc = std::make_unique<P>();
  bloc->nom = p_nom;
  bloc->visible = p_visible;
  auto e = std::make_unique<T>(std::move(bloc));
  T* p = e.get();
  p_groupe.ajouter_element(std::move(e));
  return p;
}

// Unlike ajouter, this makes the group without a parameter block, so the name is set on the
// element itself.
t_repere_cplx* ajouterGroupe(t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  auto g = std::make_unique<t_repere_cplx>();
  g->f_identificateur = p_nom;
  t_repere_cplx* p = g.get();
  p_groupe.ajouter_element(std::move(g));
  return p;
}

// A rig: support MAT, anchors A1 and A2, a cone, and a subgroup SOUS holding anchor B1
// and a cone relabelled as a results set.
class ListerDES : public ::testing::Test {
protected:
  // The order of these calls is the order of names the tests expect. A2 is the only element
  // created hidden, which the visibility test relies on.
  ListerDES() {
    EnregistrerGenres();
    ajouter<t_SupportTriangu, t_pSupportTriangu>(rig_, "MAT");
    ajouter<t_Ancrage, t_pAncrage>(rig_, "A1");
    ajouter<t_Ancrage, t_pAncrage>(rig_, "A2", false);
    ajouter<t_Cone, t_pCone>(rig_, "C");
    sous_ = ajouterGroupe(rig_, "SOUS");
    ajouter<t_Ancrage, t_pAncrage>(*sous_, "B1");
    // Only the kind text changes, yet R is listed while C, of the same class, is not: the lister
    // goes by that text here.
    ajouter<t_Cone, t_pCone>(*sous_, "R")->f_genre = "QELRESULTSSET";
    rig_.reassigne_scene(&rig_);
  }

  // Each call fills a new list, so several calls in one test do not add up. The defaults exclude
  // nothing and ignore locks.
  Noms lister(const std::string& p_exclu = "", bool p_verrou = false,
              const t_element3D* p_sauter = nullptr, const TStringList* p_genres = nullptr,
              t_liste_Boolean* p_visibles = nullptr) {
    TStringList ids;
    ListerIdentificateursElements(&rig_, ids, p_exclu, p_verrou, p_visibles, p_sauter, p_genres);
    return ids.Lines();
  }

  t_elt3d_complexe rig_;
  // Borrowed: rig_ owns the subgroup.
  t_repere_cplx* sous_ = nullptr;
};

TEST_F(ListerDES, ListsRigElementsAndAnchoragesNotOtherElements) {
  EXPECT_EQ(lister(), (Noms{"MAT", "A1", "A2", "B1", "R"}));
}

TEST_F(ListerDES, CompiledRigListsTheMastAndTwoAnchoragesNotTheCone) {
  t_elt3d_complexe racine;
  const TStringList lignes =
      Lignes({"{", "nom=RIG", "[GEOCOMBINATION", "nom=MAT", "]", "[ATTACHMENT_POINT", "nom=A1",
              "]", "[ATTACHMENT_POINT", "nom=A2", "]", "[CONE", "description=(2,0.1,0.1,0.1,0.1,8)",
              "]", "}"});
  compiler_fichier_DES("", &lignes, &racine, "", nullptr, nullptr, nullptr);
  TStringList ids;
  ListerIdentificateursElements(&racine, ids, "", false, nullptr, nullptr, nullptr);
  // The group's own name, RIG, is not listed, although the walk goes through it to reach its
  // children.
  EXPECT_EQ(ids.Lines(), (Noms{"MAT", "A1", "A2"}));
}

TEST_F(ListerDES, ExcludedIdentifierMatchesWithoutRegardToCase) {
  EXPECT_EQ(lister("a1"), (Noms{"MAT", "A2", "B1", "R"}));
  EXPECT_EQ(lister("mat"), (Noms{"A1", "A2", "B1", "R"}));
}

TEST_F(ListerDES, ExcludedKindsAreLeftOut) {
  TStringList genres;
  genres.Add("ANCRAGE");
  genres.Add("QELRESULTSSET");
  // ANCRAGE removes A1, A2 and B1, QELRESULTSSET removes R, and MAT is left.
  EXPECT_EQ(lister("", false, nullptr, &genres), (Noms{"MAT"}));
}

TEST_F(ListerDES, SkippedGroupKeepsItsChildrenOut) {
  EXPECT_EQ(lister("", false, sous_), (Noms{"MAT", "A1", "A2"}));
  // Skipping the starting element itself ends the walk at once.
  EXPECT_EQ(lister("", false, &rig_), (Noms{}));
}

TEST_F(ListerDES, LockedGroupIsEnteredUnlessLocksAreRespectedAndItRefusesSelection) {
  sous_->f_locked = true;
  EXPECT_EQ(lister("", false), (Noms{"MAT", "A1", "A2", "B1", "R"}));
  EXPECT_EQ(lister("", true), (Noms{"MAT", "A1", "A2"}));
  sous_->f_enableSelectIfLocked = true;
  EXPECT_EQ(lister("", true), (Noms{"MAT", "A1", "A2", "B1", "R"}));
  rig_.f_locked = true;
  rig_.f_enableSelectIfLocked = false;
  // The subgroup still allows selection, but the locked root above it stops the walk before it
  // gets there.
  EXPECT_EQ(lister("", true), (Noms{}));
}

TEST_F(ListerDES, VisibilityListFollowsTheListedElementsUpToTheRoot) {
  sous_->f_aDessiner = false;
  t_liste_Boolean visibles;
  EXPECT_EQ(lister("", false, nullptr, nullptr, &visibles), (Noms{"MAT", "A1", "A2", "B1", "R"}));
  ASSERT_EQ(visibles.Count(), 5);
  // One flag per listed name: A2 is hidden itself, while B1 and R are visible but stand under the
  // hidden SOUS.
  const bool attendus[] = {true, true, false, false, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(visibles.GET_valeur(i), attendus[i]) << i;
}

TEST_F(ListerDES, ComplexChildrenAreEnteredWhetherListedOrNot) {
  // A tube is neither a rig element nor an anchorage, but its children are looked at.
  auto* tube = ajouter<t_Tube, t_pTube>(rig_, "TUBE");
  ajouter<t_Ancrage, t_pAncrage>(*tube, "DANS_TUBE");
  // TUBE itself is missing from the list, and its anchor comes last because the tube was added
  // last.
  EXPECT_EQ(lister(), (Noms{"MAT", "A1", "A2", "B1", "R", "DANS_TUBE"}));
}

}  // namespace

}  // namespace lister_test
