// The group logo look-up: the exact name match, the sub-image rule, the group-hiding
// flag, and the program's empty table.

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "report/window/UnitFormGroupLogo.h"

namespace group_logo_test {

void Application() {
  report_test_app::Ensure();
}

// Three groups: one with its logo, one whose logo is sub-image 0 only, one without.
const std::vector<t_logoGroupe> kTableEssai = {
    {"Loft group 1", 0, false},
    {"Loft group 2", 1, true},
    {"Loft group 3", -1, false},
    {"Loft group 1", 1, false},
};

// The software object of a user group for the life of a test.
class GroupeUtilisateur {
public:
  // Saves the current global pointer, then points it at the object held here; the destructor puts
  // the old one back before that object is destroyed. Nested uses must end in reverse order.
  explicit GroupeUtilisateur(int32_t p_groupe) : avant_(TrimoraSoftware) {
    logiciel_.f_userGroup = p_groupe;
    TrimoraSoftware = &logiciel_;
  }
  ~GroupeUtilisateur() { TrimoraSoftware = avant_; }

private:
  t_TrimoraSoftware logiciel_;
  t_TrimoraSoftware* avant_;
};

}  // namespace group_logo_test

namespace glt = group_logo_test;

TEST(GroupLogo, LookUpTable) {
  struct Cas {
    std::string nom;
    bool masque;
    int32_t sousImage;
    int32_t attendu;
  };
  // Expected values are image indexes, with -1 for no logo. The name "Loft group 1" is listed
  // twice, with 0 and then 1, and the expected 0 shows that the first match wins.
  const std::vector<Cas> cas = {
      {"Loft group 1", false, 0, 0},  {"Loft group 1", false, 3, 0},
      {"loft group 1", false, 0, -1},  // case counts
      {"LOFT GROUP 1", false, 0, -1},  {"Loft group 2", false, 0, 1},
      {"Loft group 2", false, 1, -1},  // the logo of sub-image 0 only
      {"Loft group 3", false, 0, -1},  // listed without a logo
      {"Loft group 9", false, 0, -1},  {"", false, 0, -1},
      {"Loft group 1", true, 0, -1},  // the group's identity hidden
      {"Loft group 2", true, 0, -1},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ChercherLogoGroupe(glt::kTableEssai, c.nom, c.masque, c.sousImage), c.attendu)
        << "\"" << c.nom << "\" " << c.masque << " " << c.sousImage;
}

TEST(GroupLogo, HolderAnswersTheSoftwareGroupsLogo) {
  glt::Application();
  t_Bitmap32 logo0, logo1;
  logo0.Width = logo0.Height = 1;
  logo0.Pixels = {1, 2, 3, 255};
  logo1 = logo0;
  logo1.Pixels = {9, 9, 9, 255};
  TFormGroupLogo f(glt::kTableEssai, {logo0, logo1});
  {
    // User group 1 leads to the entry "Loft group 1", whose index 0 picks logo0 from the list
    // given to the holder.
    glt::GroupeUtilisateur groupe(1);
    ASSERT_NE(f.GetImageGroup(0), nullptr);
    EXPECT_EQ(*f.GetImageGroup(0), logo0);
    // The flag is read at each request, so changing it acts at once on an existing holder.
    f.f_identiteGroupeMasquee = true;
    EXPECT_EQ(f.GetImageGroup(0), nullptr);
    f.f_identiteGroupeMasquee = false;
  }
  {
    glt::GroupeUtilisateur groupe(2);
    ASSERT_NE(f.GetImageGroup(0), nullptr);
    EXPECT_EQ(*f.GetImageGroup(0), logo1);
    // This group's entry is limited to sub-image 0, so asking for sub-image 1 gives null although
    // the logo exists.
    EXPECT_EQ(f.GetImageGroup(1), nullptr);
  }
  {
    glt::GroupeUtilisateur sansGroupe(0);
    EXPECT_EQ(f.GetImageGroup(0), nullptr);
  }
}

TEST(GroupLogo, ThisProgramShipsNoLogo) {
  glt::Application();
  TFormGroupLogo f;
  EXPECT_TRUE(f.Table().empty());
  EXPECT_FALSE(f.isVisible());
  for (const int32_t groupe : {0, 1, 2, 46, 100, 555}) {
    glt::GroupeUtilisateur g(groupe);
    for (const int32_t sousImage : {0, 1}) EXPECT_EQ(f.GetImageGroup(sousImage), nullptr) << groupe;
  }
}

TEST(GroupLogo, ReportReachesTheHolderThroughTheRegisteredGetter) {
  glt::Application();
  glt::GroupeUtilisateur groupe(1);
  t_Bitmap32 logo;
  logo.Width = logo.Height = 1;
  logo.Pixels = {5, 6, 7, 255};
  TFormGroupLogo porteur(glt::kTableEssai, {logo, logo});
  // The getter is registered for the whole program, so the test first clears it and checks that
  // the report then gets no logo.
  SetAccesFormGroupLogo(nullptr);
  EXPECT_EQ(LogoGroupeRapport(0), nullptr);
  int appels = 0;
  SetAccesFormGroupLogo([&] {
    ++appels;
    return &porteur;
  });
  ASSERT_NE(LogoGroupeRapport(0), nullptr);
  EXPECT_EQ(*LogoGroupeRapport(0), logo);
  // One call for each of the two requests above: the report asks the getter again instead of
  // keeping the holder.
  EXPECT_EQ(appels, 2);
  // The lambda refers to local variables of this test, so it must be unregistered before they go
  // out of scope.
  SetAccesFormGroupLogo(nullptr);
}
