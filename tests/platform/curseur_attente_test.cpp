// The busy-cursor guard: shown and restored once per guard, nothing without a service.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/curseur_attente.h"

namespace curseur_attente_test {

// Logs both calls in one vector, so a comparison checks their order as well as their number.
struct Journal : BusyCursorService {
  std::vector<char> appels;
  void show() override { appels.push_back('+'); }
  void restore() override { appels.push_back('-'); }
};

TEST(BusyCursor, NestedGuardsShowAndRestoreInOrder) {
  Journal journal;
  BusyCursorService* precedent = setBusyCursorService(&journal);
  {
    const BusyCursor a;
    const BusyCursor b;
  }
  EXPECT_EQ(journal.appels, (std::vector<char>{'+', '+', '-', '-'}));
  // The setter returns the service it replaces, so this line puts the former one back and also
  // proves the journal was still installed.
  EXPECT_EQ(setBusyCursorService(precedent), &journal);
}

TEST(BusyCursor, WithoutAServiceNothingHappens) {
  BusyCursorService* precedent = setBusyCursorService(nullptr);
  { const BusyCursor a; }
  EXPECT_EQ(busyCursorService(), nullptr);
  setBusyCursorService(precedent);
}

TEST(BusyCursor, TheServiceInPlaceAtTheStartIsTheOneRestored) {
  Journal premier, second;
  BusyCursorService* precedent = setBusyCursorService(&premier);
  {
    const BusyCursor a;
    // Swapped while the guard is alive: its destructor must still reach premier, otherwise premier
    // would stay shown and second would be restored without a show.
    setBusyCursorService(&second);
  }
  EXPECT_EQ(premier.appels, (std::vector<char>{'+', '-'}));
  EXPECT_TRUE(second.appels.empty());
  setBusyCursorService(precedent);
}

}  // namespace curseur_attente_test
