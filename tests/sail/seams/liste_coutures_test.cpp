// The owning seam list: its verbs, invalidation and the search by identifier.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"
#include "sail/seams/liste_coutures.h"

namespace liste_coutures_test {

namespace {

// Counts the seams destroyed, in order, through their identifiers.
std::vector<std::string>* gDetruites = nullptr;

// A seam with no parent, built from two fixed crossings, that writes its identifier to the log
// when destroyed. That makes the moment and order of each release by the list visible to the
// tests. With gDetruites null, destruction goes unrecorded.
class CoutureTemoin : public t_couture {
public:
  CoutureTemoin(const std::string& p_id, t_TypeCouture p_type)
      : t_couture(nullptr, Croisements(), 0.01f, 1, DispoContraintesParDefaut(), false, false, false, 0) {
    f_CurveID = p_id;
    f_TypeCouture = p_type;
  }
  // The derived destructor body runs before the base members are destroyed, so f_CurveID can still
  // be read here.
  ~CoutureTemoin() override {
    if (gDetruites) gDetruites->push_back(f_CurveID);
  }

private:
  // Static because it is called while the base class is being initialised, before this object's
  // own part exists. Both arrays hold two entries, one index per point.
  static t_res_idpoly Croisements() {
    t_res_idpoly r;
    r.point = {t_vect2{0, 0}, t_vect2{1, 0}};
    r.indice = {0, 1};
    return r;
  }
};

std::unique_ptr<t_couture> Couture(const std::string& p_id, t_TypeCouture p_type = H_Null) {
  return std::make_unique<CoutureTemoin>(p_id, p_type);
}

// gtest builds a new fixture per test, so each log starts empty. Seams local to a test body die
// before TearDown and are still recorded; resetting the pointer then keeps it from outliving the
// vector it points to.
class ListeCoutures : public ::testing::Test {
protected:
  void SetUp() override { gDetruites = &detruites; }
  void TearDown() override { gDetruites = nullptr; }
  std::vector<std::string> detruites;
};

}  // namespace

TEST_F(ListeCoutures, AppendGetReplaceAndRemove) {
  t_liste_coutures liste;
  EXPECT_EQ(liste.ajouter(Couture("a")), 0);
  EXPECT_EQ(liste.ajouter(Couture("b")), 1);
  t_couture* b = liste.get_element(1);
  EXPECT_EQ(b->f_CurveID, "b");
  EXPECT_EQ(liste.GetIndiceCouture(b), 1);
  auto ailleurs = Couture("x");
  EXPECT_EQ(liste.GetIndiceCouture(ailleurs.get()), -1);
  EXPECT_EQ(liste.GetIndiceCouture(nullptr), -1);

  // The replaced seam comes back to the caller, alive.
  std::unique_ptr<t_couture> ancienne = liste.set_element(0, Couture("c"));
  ASSERT_NE(ancienne, nullptr);
  EXPECT_EQ(ancienne->f_CurveID, "a");
  EXPECT_TRUE(detruites.empty());
  EXPECT_EQ(liste.get_element(0)->f_CurveID, "c");

  // At the list's length it appends.
  EXPECT_EQ(liste.set_element(2, Couture("d")), nullptr);
  EXPECT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.get_element(2)->f_CurveID, "d");
  // An index past the end leaves no gap: with three seams, index 10 appends at index 3.
  EXPECT_EQ(liste.set_element(10, Couture("e")), nullptr);
  EXPECT_EQ(liste.get_element(3)->f_CurveID, "e");
  // A negative index throws instead of appending, and the four seams already held stay in place.
  EXPECT_THROW((void)liste.set_element(-1, Couture("f")), EListError);

  try {
    liste.get_element(4);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (4)");
  }

  // Seam "f", passed to the call that threw, was freed along the way. Clearing the log leaves only
  // what supprimerCouture destroys.
  detruites.clear();
  liste.supprimerCouture(1);
  EXPECT_EQ(detruites, std::vector<std::string>{"b"});
  // The list was c, b, d, e; removing index 1 closes the gap, so "d" moves from index 2 to 1.
  EXPECT_EQ(liste.get_element(1)->f_CurveID, "d");
}

TEST_F(ListeCoutures, EmptyingFreesLastFirstOrHandsBack) {
  {
    t_liste_coutures liste;
    for (const char* id : {"a", "b", "c"}) liste.ajouter(Couture(id));
    liste.vider();
    EXPECT_EQ(liste.Count(), 0);
    EXPECT_EQ(detruites, (std::vector<std::string>{"c", "b", "a"}));
  }
  detruites.clear();
  {
    t_liste_coutures liste;
    for (const char* id : {"a", "b"}) liste.ajouter(Couture(id));
    // Ownership moves to the returned vector in list order, so the log stays empty until that
    // vector goes out of scope.
    std::vector<std::unique_ptr<t_couture>> rendues = liste.viderSansDetruire();
    EXPECT_EQ(liste.Count(), 0);
    EXPECT_TRUE(detruites.empty());
    ASSERT_EQ(rendues.size(), 2u);
    EXPECT_EQ(rendues[0]->f_CurveID, "a");
  }
  // The handed-back seams were freed by their new owner; the list's end frees the rest.
  EXPECT_EQ(detruites.size(), 2u);
  detruites.clear();
  {
    t_liste_coutures liste;
    for (const char* id : {"a", "b"}) liste.ajouter(Couture(id));
  }
  EXPECT_EQ(detruites, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListeCoutures, InvalidationOfOneSeamOrOfAll) {
  t_liste_coutures liste;
  for (const char* id : {"a", "b", "c"}) liste.ajouter(Couture(id));
  auto valider = [&] {
    for (int32_t i = 0; i < liste.Count(); ++i) liste.get_element(i)->f_valide = true;
  };
  auto valides = [&] {
    std::vector<bool> v;
    for (int32_t i = 0; i < liste.Count(); ++i) v.push_back(liste.get_element(i)->f_valide);
    return v;
  };
  valider();
  auto etrangere = Couture("x");
  etrangere->f_valide = true;
  // A seam the list does not hold changes nothing, neither the list's flags nor its own.
  liste.invalider(etrangere.get());
  EXPECT_EQ(valides(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(etrangere->f_valide);

  liste.invalider(liste.get_element(1));
  EXPECT_EQ(valides(), (std::vector<bool>{true, false, true}));

  // Every flag is set again so that the three false values below can come only from the null call,
  // which means all seams.
  valider();
  liste.invalider(nullptr);
  EXPECT_EQ(valides(), (std::vector<bool>{false, false, false}));
}

// Numbers count from 1 over all seams, not over battens alone: "Batten5" is index 4, "Full",
// though it is only the second batten. "Batten3" must give the batten at index 2, not the seam
// whose identifier is "3" at index 3. The prefix is matched with its case, the identifier without.
TEST_F(ListeCoutures, SearchByIdentifier) {
  t_liste_coutures liste;
  liste.ajouter(Couture("Reef1", H_Ris));
  liste.ajouter(Couture("Stripe", H_BandeVisu));
  liste.ajouter(Couture("Top batten", H_Batten));
  liste.ajouter(Couture("3", H_Null));
  liste.ajouter(Couture("Full", H_FullBatten));
  liste.ajouter(Couture("batten3", H_Null));

  struct Cas {
    const char* id;
    const char* prefixe;
    bool numero;
    const char* attendu;  // identifier of the seam found, null for none
  };
  for (const Cas& k : std::vector<Cas>{
           {"Batten3", "Batten", true, "Top batten"},  // the batten at position 3
           {"Batten5", "Batten", true, "Full"},
           {"Batten4", "Batten", true, nullptr},       // position 4 is no batten and its id is "3"
           {"batten3", "Batten", true, "batten3"},     // not cut, compared whole
           {"BATTEN3", "Batten", true, "batten3"},     // case ignored in the comparison
           {"stripe", "", false, "Stripe"},
           {"TOP BATTEN", "", false, "Top batten"},
           {"Top batten", "", true, nullptr},          // a batten is known by its number
           {"Top batten", "", false, "Top batten"},
           {"Batten2", "Batten", true, nullptr},       // position 2 is not a batten
           {"Batten", "Batten", true, nullptr},
       }) {
    SCOPED_TRACE(std::string(k.id) + " / " + k.prefixe);
    t_couture* c = liste.RechercherCoutureParID(k.id, k.prefixe, k.numero);
    // Null is handled apart because a string cannot be compared with a null character pointer.
    if (!k.attendu) {
      EXPECT_EQ(c, nullptr);
    } else {
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->f_CurveID, k.attendu);
    }
  }
}

TEST_F(ListeCoutures, NonBattenAtTheNumberDoesNotMatchByNumber) {
  t_liste_coutures liste;
  liste.ajouter(Couture("a", H_Null));
  liste.ajouter(Couture("b", H_Ris));
  liste.ajouter(Couture("c", H_Null));
  EXPECT_EQ(liste.RechercherCoutureParID("Batten3", "Batten", true), nullptr);
  // Only the type changes, so the same search now succeeds because position 3 has become a batten.
  liste.get_element(2)->f_TypeCouture = H_FullBatten;
  EXPECT_EQ(liste.RechercherCoutureParID("Batten3", "Batten", true), liste.get_element(2));
  // Without the flag a batten is found by its identifier only.
  EXPECT_EQ(liste.RechercherCoutureParID("Batten3", "Batten", false), nullptr);
  // The prefix is still cut without the flag: "Battenc" leaves "c", the third seam's identifier,
  // while "Batten3" leaves "3", which no seam here bears.
  EXPECT_EQ(liste.RechercherCoutureParID("Battenc", "Batten", false), liste.get_element(2));
}

}  // namespace liste_coutures_test
