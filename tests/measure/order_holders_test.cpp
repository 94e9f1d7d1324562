// The per-sail design inputs and the two orders, as plain data.

#include <gtest/gtest.h>

#include <memory>

#include "measure/commandes/UnitTypesNorvik.h"
#include "measure/commandes/UnitCommandeHalvo.h"
#include "measure/commandes/UnitCommandeNorvik.h"

namespace order_holders_test {

// Each entry carries its own creation index in f_idTypeVoileTrm, so the checks can tell which
// entry is gone and which ones moved.
TEST(DesignInputList, IndexesOutsideTheListGiveNilAndChangeNothing) {
  t_liste_infosTrm liste;
  for (int32_t i = 0; i < 3; ++i) {
    auto infos = std::make_unique<t_infosTrm>();
    infos->f_idTypeVoileTrm = i;
    liste.ajouter(std::move(infos));
  }
  EXPECT_EQ(liste.get_element(-1), nullptr);
  EXPECT_EQ(liste.get_element(3), nullptr);
  liste.supprimer(-1);
  liste.supprimer(3);
  ASSERT_EQ(liste.Count(), 3);
  // Removing index 1 from the entries 0, 1, 2 closes the gap: the entry that carried 2 now answers
  // at index 1.
  liste.supprimer(1);
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(1)->f_idTypeVoileTrm, 2);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

TEST(DesignInputList, PlanFileArraysReadByIndex) {
  t_infosTrm infos;
  infos.f_FichierPlanDePatches[4] = "p5.pat";
  infos.f_FichierPlanDeFibres[0] = "f1.fib";
  EXPECT_EQ(infos.get_FichierPlanDePatches(4), "p5.pat");
  EXPECT_EQ(infos.get_FichierPlanDeFibres(0), "f1.fib");
  EXPECT_EQ(infos.get_FichierPlanDeDetails(5), "");
  EXPECT_EQ(infos.get_FichierPlanDePatches(-1), "");
  EXPECT_EQ(infos.NbEvolutionRules(), 0);
  EXPECT_FALSE(infos.f_TrmDesignActions.AutomaticDesign);
}

// Adds one to the test's own counter on construction and takes one off on destruction. The counter
// is held by reference, so it has to outlive the items.
struct Compte : t_elementCommande {
  explicit Compte(int& n) : n_(n) { ++n_; }
  ~Compte() override { --n_; }
  int& n_;
};

TEST(Orders, DestroyingAnOrderFreesItsItems) {
  int vivants = 0;
  {
    // The inner block destroys both orders before the last check: one item in web and two in halvo
    // make 3, then 0.
    t_CommandeNorvik web;
    t_CommandeHalvo halvo;
    web.Add(std::make_unique<Compte>(vivants));
    halvo.Add(std::make_unique<Compte>(vivants));
    halvo.Add(std::make_unique<Compte>(vivants));
    EXPECT_EQ(vivants, 3);
    EXPECT_EQ(halvo.Get(2), nullptr);
    EXPECT_EQ(web.f_nbSpi, 0);
    EXPECT_EQ(halvo.f_LOABateau, "");
  }
  EXPECT_EQ(vivants, 0);
}

}  // namespace order_holders_test
