// The viewer's sources built with the agent switch on: the branches that differ.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/UnitTrimoraProjectViewer.h"
#include "viewer_app.h"

namespace agent_mode_test {

// Checks the main window with the agent switch compiled in: an empty library leaves the agent
// commands hidden, while a library with a sail spec turns the Open and Save submenus into split
// buttons. The fixture's helpers look actions up by object name and find a submenu's button
// through the toolbar, so the tests using them call demarrer() first.
class AgentMode : public viewer_app::ViewerFixture {
protected:
  TFormTrimoraProjectViewer& principale() { return *FormTrimoraProjectViewer(); }
  // findChild gives null for an unknown name, so renaming an action in the window breaks the tests
  // here at run time, not at compile time.
  QAction* action(const char* p_nom) { return principale().findChild<QAction*>(p_nom); }
  QToolButton* bouton(QMenu* p_menu) {
    return qobject_cast<QToolButton*>(principale().TBXToolbarFiles->widgetForAction(p_menu->menuAction()));
  }
};

TEST_F(AgentMode, IsBuiltIn) { EXPECT_TRUE(kModeAgentCompile); }

TEST_F(AgentMode, AnEmptyLibraryOffersNoAgentMode) {
  demarrer();
  EXPECT_FALSE(principale().ModeAgentDisponible());
  EXPECT_FALSE(action("TBXItemOpenProjectOnline")->isVisible());
  EXPECT_FALSE(action("TBXItemOpenBrevixAppProject")->isVisible());
  EXPECT_EQ(bouton(principale().TBXSubmenuItemOpenProject)->popupMode(), QToolButton::DelayedPopup);
}

struct t_casSousMenus {
  bool enLigne;
  const char* ouvrir;
  const char* enregistrer;
  const char* ouvrirLance;
};

TEST_F(AgentMode, TheOpenAndSaveSubmenusBecomeCombosRunningTheDefaultMode) {
  for (const t_casSousMenus& c : {t_casSousMenus{false, "Open...", "Save...", "TBXItemOpenProject"},
                                  t_casSousMenus{true, "Open online...", "Publish...", "TBXItemOpenProjectOnline"}}) {
    // Set before the window is started and configured, so that the captions and the default
    // command follow this case.
    config().BrevixConnection.DefaultModeIsOnline = c.enLigne;
    demarrer();
    TFormTrimoraProjectViewer& p = principale();
    p.f_services.f_ouvrirReglagesConnexion = [] {};  // no server address: the setup window is not opened here
    p.ConfigurerModeAgent(/*p_bibliothequeAvecSailSpec=*/true);
    p.InitialiserFenetrePrincipale();
    EXPECT_TRUE(p.f_modeAgent);
    for (const char* nom : {"TBXItemOpenProjectOnline", "TBXItemSaveOnline", "TBXItemOpenProject", "TBXItemSave",
                            "TBXItemSaveWebPresentation", "TBXItemOpenBrevixAppProject"})
      EXPECT_TRUE(action(nom)->isVisible()) << nom;
    EXPECT_TRUE(action("TBXItemOpenBrevixAppProject")->isEnabled());
    EXPECT_EQ(bouton(p.TBXSubmenuItemOpenProject)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(bouton(p.TBXSubmenuItemSave)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(p.TBXSubmenuItemOpenProject->title().toStdString(), c.ouvrir);
    EXPECT_EQ(p.TBXSubmenuItemSave->title().toStdString(), c.enregistrer);
    // Triggering the submenu's own action must run the default command exactly once: 0 means it is
    // not connected, 2 that it is connected twice.
    int lances = 0;
    QObject::connect(action(c.ouvrirLance), &QAction::triggered, [&] { ++lances; });
    p.TBXSubmenuItemOpenProject->menuAction()->trigger();
    EXPECT_EQ(lances, 1) << c.ouvrir;
    // The next pass calls demarrer() again with the other default.
    LibererFenetres();
  }
}

}  // namespace agent_mode_test
