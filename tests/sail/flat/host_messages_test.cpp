// The flat panels' faults reach the program host's information hook; no dialog shows them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "image_base_fixtures.h"
#include "sail/flat/ecriture.h"
#include "sail/flat/image_base.h"
#include "sail/flat/liste_dxf.h"
#include "sail/flat/numeros.h"
#include "support/scripted_dialogs.h"

namespace {

// Routes the host's information hook into told_ while dialogs_ records what would have been shown,
// so a test can tell a fault reported through the hook from one put in a dialog.
class HostMessages : public ::testing::Test {
protected:
  void SetUp() override {
    HoteLogiciel().f_OnInformation = [this](const std::string& m) { told_.push_back(m); };
  }
  // The hook captures this, so it has to be replaced before the fixture dies; otherwise a later
  // message would be pushed into a destroyed told_.
  void TearDown() override { ResetPlainHostHooks(); }

  testsupport::ScriptedDialogs dialogs_;
  std::vector<std::string> told_;
};

}  // namespace

TEST_F(HostMessages, FlatPanelFaultsGoToTheHostAndShowNothing) {
  const struct {
    const char* what;
    std::function<void()> run;
    const char* message;
  } cases[] = {
      {"glyph arrays of different lengths",
       [] {
         t_Numeros n;
         // Three flags against the four entries passed below provoke the length fault.
         const std::vector<bool> flottants = {false, true, false};
         n.definirSymbole(11, U'L', {1, 43, 43, 49}, &flottants);
       },
       "erreur avec: L"},
      {"read past the DXF list",
       [] {
         t_liste_dxf l;
         t_element_dxf e;
         // The list is empty, so index 0 is already out of range.
         l.get_element(0, e);
       },
       "plantage lecture, indice hors limite!"},
      {"delete past the DXF list", [] { t_liste_dxf().supprime(2); }, "plantage suppression, indice hors limite!"},
      {"an empty DXF drawing",
       [] {
         t_liste_dxf l;
         std::unique_ptr<t_bezier> contour;
         std::unique_ptr<t_liste_bezier> decoupes, traces;
         t_liste_ecriture textes;
         l.extraire(contour, decoupes, traces, 1, &textes, 0);
       },
       "Erreur de lecture du fichier..."},
      {"an ISO file",
       [] {
         t_ImageBase p;
         flat_test::rectangle2x1(p);
         p.EcrireISO("");
       },
       "Fonction non disponible"},
  };
  for (const auto& c : cases) {
    told_.clear();
    c.run();
    // Comparing whole vectors also fails when a case reports twice, not just when the text
    // differs.
    EXPECT_EQ(told_, std::vector<std::string>{c.message}) << c.what;
  }
  // One check after the loop covers the five cases, since dialogs_ is not emptied between them.
  EXPECT_TRUE(dialogs_.entries().empty());
}
