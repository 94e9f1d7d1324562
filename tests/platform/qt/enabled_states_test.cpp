/*
 * Checks how enabled states are saved, restored and switched over a tree of widgets, toolbar
 * actions and submenu actions. Saving fills two parallel lists, names and flags, and restoring
 * finds objects by name in them, so objects without a name are left out. Each test builds its own
 * Window, changes it and compares the flags set on each object itself.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <memory>

#include "platform/qt/enabled_states.h"
#include "platform/string_list.h"
#include "qt_app.h"

namespace {

// Main
//   Panel: BtnA, (unnamed panel: ChkB)
//   Toolbar1: ActOpen, ActSave, (unnamed action), ActExport > {ActExportDxf, ActExportMore > {ActDeep}}
//   (unnamed line edit)
struct Window {
  // Members are built in the order declared, and Qt needs the application object before the first
  // widget.
  QApplication& app = testApplication();
  QWidget main;
  // The raw pointers are owned through Qt's parent links and go with main, so nothing here deletes
  // them.
  QWidget* panel = new QWidget(&main);
  QPushButton* btnA = new QPushButton(panel);
  QWidget* nested = new QWidget(panel);
  QCheckBox* chkB = new QCheckBox(nested);
  QToolBar* toolbar = new QToolBar(&main);
  QLineEdit* unnamedEdit = new QLineEdit(&main);
  QAction* actOpen = toolbar->addAction("Open");
  QAction* actSave = toolbar->addAction("Save");
  QAction* unnamedAction = toolbar->addAction("Unnamed");
  // An action does not own the menu set on it, so the menus are held here.
  std::unique_ptr<QMenu> exportMenu = std::make_unique<QMenu>();
  std::unique_ptr<QMenu> moreMenu = std::make_unique<QMenu>();
  QAction* actExport = toolbar->addAction("Export");
  QAction* actExportDxf = exportMenu->addAction("DXF");
  QAction* actExportMore = exportMenu->addAction("More");
  QAction* actDeep = moreMenu->addAction("Deep");

  Window() {
    // The nested panel, the line edit and one action get no name on purpose; the tests use them to
    // see what happens to unnamed objects.
    main.setObjectName("Main");
    panel->setObjectName("Panel");
    btnA->setObjectName("BtnA");
    chkB->setObjectName("ChkB");
    toolbar->setObjectName("Toolbar1");
    actOpen->setObjectName("ActOpen");
    actSave->setObjectName("ActSave");
    actExport->setObjectName("ActExport");
    actExportDxf->setObjectName("ActExportDxf");
    actExportMore->setObjectName("ActExportMore");
    actDeep->setObjectName("ActDeep");
    actExport->setMenu(exportMenu.get());
    actExportMore->setMenu(moreMenu.get());
  }
};

// isEnabled is also false when only a parent is disabled. This attribute is set by disabling the
// widget itself, so it tells its own state from an inherited one.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

}  // namespace

TEST(EtatsEnabled, SaveChangeRestoreGivesBackEveryNamedState) {
  Window w;
  w.btnA->setEnabled(false);
  w.actSave->setEnabled(false);
  w.actDeep->setEnabled(false);
  // Disabling this unnamed panel greys ChkB, but ChkB's own flag stays on.
  w.nested->setEnabled(false);

  TStringList names;
  std::vector<bool> states;
  SauverEtatsEnabled(&w.main, names, states);
  EXPECT_EQ(names.Lines(), (std::vector<std::string>{"Panel", "BtnA", "ChkB", "Toolbar1", "ActOpen", "ActSave",
                                                     "ActExport", "ActExportDxf", "ActExportMore", "ActDeep"}));
  // Flags follow the order of the names: BtnA, ActSave and ActDeep are false. ChkB is true
  // although its parent is disabled, so the saved value is the widget's own state.
  EXPECT_EQ(states, (std::vector<bool>{true, false, true, true, true, false, true, true, true, false}));

  // Turns everything on, unnamed objects included, before some are changed again, so restoring has
  // to work in both directions: BtnA goes from on to off and ChkB from off to on.
  ActiverControleEtEnfants(&w.main, true, true, false);
  w.actSave->setEnabled(true);
  w.actDeep->setEnabled(true);
  w.chkB->setEnabled(false);
  w.toolbar->setEnabled(false);
  w.unnamedEdit->setEnabled(false);

  RestaurerEtatsEnabled(&w.main, names, states);
  EXPECT_TRUE(ownEnabled(w.panel));
  EXPECT_FALSE(ownEnabled(w.btnA));
  EXPECT_TRUE(ownEnabled(w.chkB));
  EXPECT_TRUE(ownEnabled(w.toolbar));
  EXPECT_TRUE(w.actOpen->isEnabled());
  EXPECT_FALSE(w.actSave->isEnabled());
  EXPECT_TRUE(w.actExportDxf->isEnabled());
  EXPECT_FALSE(w.actDeep->isEnabled());
  EXPECT_TRUE(ownEnabled(w.nested));       // unnamed: set by the change above, left alone
  EXPECT_FALSE(ownEnabled(w.unnamedEdit));  // unnamed: left as the change made it
}

TEST(EtatsEnabled, ItemsAloneAndFirstMatchingName) {
  Window w;
  TStringList names;
  // ActDeep is listed twice, first with false and then with true. The first entry counts, so the
  // action ends up disabled.
  names.Add("ActDeep");
  names.Add("ActOpen");
  names.Add("ActDeep");
  const std::vector<bool> states{false, false, true};
  // ActDeep sits two menus below the toolbar, so restoring has to follow submenus. ActSave is not
  // in the list and keeps its state.
  RestaurerEtatsEnabledItems(w.toolbar->actions(), names, states);
  EXPECT_FALSE(w.actDeep->isEnabled());
  EXPECT_FALSE(w.actOpen->isEnabled());
  EXPECT_TRUE(w.actSave->isEnabled());

  TStringList saved;
  std::vector<bool> savedStates;
  SauverEtatsEnabledItems(w.exportMenu->actions(), saved, savedStates);
  // A submenu's items come right after the action that opens it.
  EXPECT_EQ(saved.Lines(), (std::vector<std::string>{"ActExportDxf", "ActExportMore", "ActDeep"}));
  EXPECT_EQ(savedStates, (std::vector<bool>{true, true, false}));
}

TEST(ActiverControleEtEnfants, FlagsChooseWhatChanges) {
  struct Expected {
    bool panel, btnA, nested, chkB;
  };
  struct Case {
    const char* label;
    bool recursive, namedOnly;
    Expected after;  // own flags after disabling Panel
  };
  // Panel itself changes in each case. Without recursion ChkB, a grandchild, keeps its own flag.
  // With recursion and names only, the unnamed panel is skipped, but the walk still goes through
  // it and reaches ChkB.
  const Case cases[] = {
      {"children only", false, false, {false, false, false, true}},
      {"named children only", false, true, {false, false, true, true}},
      {"recursive", true, false, {false, false, false, false}},
      {"recursive, named only", true, true, {false, false, true, false}},
  };
  for (const Case& c : cases) {
    Window w;
    ActiverControleEtEnfants(w.panel, false, c.recursive, c.namedOnly);
    EXPECT_EQ(ownEnabled(w.panel), c.after.panel) << c.label;
    EXPECT_EQ(ownEnabled(w.btnA), c.after.btnA) << c.label;
    EXPECT_EQ(ownEnabled(w.nested), c.after.nested) << c.label;
    EXPECT_EQ(ownEnabled(w.chkB), c.after.chkB) << c.label;
    // The toolbar is a sibling of Panel and must not be touched.
    EXPECT_TRUE(ownEnabled(w.toolbar)) << c.label;
  }
}

TEST(ActiverControleEtEnfants, ToolbarItemsAndSubItems) {
  struct Case {
    const char* label;
    bool recursive, namedOnly;
    bool open, unnamed, exportDxf, deep;  // enabled after disabling the toolbar
  };
  // The toolbar's direct actions change even without recursion, while submenu items such as
  // ActExportDxf and ActDeep need it. The names-only flag spares just the unnamed action.
  const Case cases[] = {
      {"items only", false, false, false, false, true, true},
      {"named items only", false, true, false, true, true, true},
      {"recursive", true, false, false, false, false, false},
      {"recursive, named only", true, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    // A new window for each case, since the call leaves objects disabled.
    Window w;
    ActiverControleEtEnfants(w.toolbar, false, c.recursive, c.namedOnly);
    EXPECT_FALSE(ownEnabled(w.toolbar)) << c.label;
    EXPECT_EQ(w.actOpen->isEnabled(), c.open) << c.label;
    EXPECT_EQ(w.unnamedAction->isEnabled(), c.unnamed) << c.label;
    EXPECT_EQ(w.actExportDxf->isEnabled(), c.exportDxf) << c.label;
    EXPECT_EQ(w.actDeep->isEnabled(), c.deep) << c.label;
    EXPECT_TRUE(ownEnabled(w.btnA)) << c.label;
  }
}
