/*
 * Follows ownership through a list of scene elements, using elements that raise a shared counter
 * when destroyed. Removal hands an element back alive, while replacing or emptying destroys it,
 * and the counter is compared after each stage. The stages build on one another, so the expected
 * totals depend on their order.
 */
#include "scene/liste_elements_3d.h"

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "test_elements.h"

using testscene::t_EltNu;

namespace {

// An element that reports its destruction.
struct t_EltCompte : t_EltNu {
  int* f_detruits;
  explicit t_EltCompte(int* p_detruits) : f_detruits(p_detruits) {}
  ~t_EltCompte() override { ++*f_detruits; }
};

TEST(ListeElements3d, RemovingHandsTheElementBackAndEmptyingFreesIt) {
  // Declared before the list, so it outlives the elements that write to it on destruction.
  int detruits = 0;
  t_liste_elements_3d liste;
  auto a = std::make_unique<t_EltCompte>(&detruits);
  t_element3D* pa = a.get();
  EXPECT_EQ(liste.ajouter(std::move(a)), 0);
  EXPECT_EQ(liste.ajouter(std::make_unique<t_EltCompte>(&detruits)), 1);
  EXPECT_EQ(liste.ajouter(std::make_unique<t_EltCompte>(&detruits)), 2);

  std::unique_ptr<t_element3D> rendu = liste.retirer(pa);
  EXPECT_EQ(rendu.get(), pa);
  EXPECT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.retirer(pa), nullptr);  // no longer there
  EXPECT_EQ(liste.retirer_at_indice(2), nullptr);
  EXPECT_EQ(liste.retirer_at_indice(-1), nullptr);
  EXPECT_EQ(detruits, 0);

  // Position 0 now holds the second element added, which is the one destroyed.
  liste.set_element(0, std::move(rendu));  // replaces (and frees) the first
  EXPECT_EQ(detruits, 1);
  EXPECT_EQ(liste.get_element(0), pa);
  liste.set_element(5, std::make_unique<t_EltCompte>(&detruits));  // appends
  EXPECT_EQ(liste.Count(), 3);

  std::vector<std::unique_ptr<t_element3D>> tous = liste.vider_sans_detruire();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(tous.size(), 3u);
  EXPECT_EQ(detruits, 1);
  for (auto& e : tous) liste.ajouter(std::move(e));
  liste.vider();
  // One replaced earlier plus the three put back.
  EXPECT_EQ(detruits, 4);
  EXPECT_THROW(liste.get_element(0), EListError);
}

}  // namespace
