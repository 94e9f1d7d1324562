// The owning list of outside records: index verbs that forgive, copies through the item's own
// copy routine, and emptying that frees the items after the list is already empty.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/lenient_list.h"

namespace lenient_list_test {

struct Item;

class Liste : public t_lenientList<Item> {
public:
  using t_lenientList::ajouter;
  using t_lenientList::copierItems;
  using t_lenientList::get;
  using t_lenientList::supprimer;
  void ajouterNul() { f_items.push_back(nullptr); }
};

struct Item {
  std::string nom = "default";
  int copies = 0;
  // When freed, the item notes its name and the count of the list it was in.
  const Liste* liste = nullptr;
  std::vector<std::string>* vus = nullptr;

  ~Item() {
    if (liste && vus) vus->push_back(nom + std::to_string(liste->Count()));
  }
  void Copier(const Item& p_source) {
    nom = p_source.nom;
    copies = p_source.copies + 1;
  }
};

std::unique_ptr<Item> item(const std::string& p_nom) {
  auto i = std::make_unique<Item>();
  i->nom = p_nom;
  return i;
}

TEST(LenientList, IndicesOutsideTheListGiveNullAndRemoveNothing) {
  Liste l;
  EXPECT_EQ(l.ajouter(item("a")), 0);
  EXPECT_EQ(l.ajouter(item("b")), 1);
  for (int32_t i : {-1, 2, 1000}) {
    EXPECT_EQ(l.get(i), nullptr) << i;
    l.supprimer(i);
    EXPECT_EQ(l.Count(), 2) << i;
  }
  l.supprimer(0);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.get(0)->nom, "b");
}

TEST(LenientList, CopyReplacesTheItemsWithCopiesAndNilItemsWithDefaultOnes) {
  Liste source;
  source.ajouter(item("a"));
  source.ajouterNul();
  Liste cible;
  cible.ajouter(item("former"));
  cible.copierItems(source, &Item::Copier);

  ASSERT_EQ(cible.Count(), 2);
  EXPECT_NE(cible.get(0), source.get(0));
  EXPECT_EQ(cible.get(0)->nom, "a");
  EXPECT_EQ(cible.get(0)->copies, 1) << "made by the item's copy routine";
  ASSERT_NE(cible.get(1), nullptr);
  EXPECT_EQ(cible.get(1)->nom, "default");
  EXPECT_EQ(cible.get(1)->copies, 0);

  cible.copierItems(cible, &Item::Copier);
  ASSERT_EQ(cible.Count(), 2) << "a copy onto itself changes nothing";
  EXPECT_EQ(cible.get(0)->copies, 1);
}

TEST(LenientList, EmptyingFreesTheItemsFirstToLastOnceTheListIsEmpty) {
  std::vector<std::string> vus;
  Liste l;
  for (const char* nom : {"a", "b", "c"}) {
    auto i = item(nom);
    i->liste = &l;
    i->vus = &vus;
    l.ajouter(std::move(i));
  }
  l.vider();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(vus, (std::vector<std::string>{"a0", "b0", "c0"}));
}

}  // namespace lenient_list_test
