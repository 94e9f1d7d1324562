/*
 * Tests the viewer's main window against the real application objects: start-up order, window
 * factories, toolbars, timers, command line, text files, closing and placement. Most tests prepare
 * config(), folder or a window factory first, call demarrer(), then reach the result through
 * principale() and action(). The timer and command-line tests instead build a
 * TFormTrimoraProjectViewer of their own and call FormCreate() before
 * InitialiserFenetrePrincipale(), with a service that supplies no 3D view. Questions to the user
 * go to the recording object dialogs, which also plays scripted answers. Input that is read at
 * start-up has to be in place before demarrer().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/registry.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "rules/window/UnitTooltipGauge.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/form_visu_section.h"
#include "view3d/form_web_presentation.h"
#include "viewer_app.h"
#include "rules/UnitGaugeParameters.h"

namespace main_window_test {

using viewer_app::ViewerFixture;

// Both helpers look the window up again at each call, so they follow a restart inside one test, as
// the placement test needs.
class MainWindow : public ViewerFixture {
protected:
  // Dereferences without a null check, so it may only be called once demarrer() has created the
  // main window.
  TFormTrimoraProjectViewer& principale() { return *FormTrimoraProjectViewer(); }
  // Searches all descendants by object name and gives nullptr when none matches, so renaming an
  // action breaks the tests that trigger it directly.
  QAction* action(const char* p_nom) { return principale().findChild<QAction*>(p_nom); }
};

// ---- Start-up order and the window table

TEST_F(MainWindow, StartUpCreatesTheThirteenWindowsInOrderThenRunsTheStartUpRoutine) {
  // Receives one entry per start-up step, in the order the steps are announced.
  std::vector<std::string> etapes;
  // The observer captures etapes by reference, so the previous one, returned here, must be put
  // back before this test ends.
  t_observateurDemarrage avant = SetObservateurDemarrage([&](const std::string& e) { etapes.push_back(e); });
  demarrer();
  SetObservateurDemarrage(avant);
  // Thirteen window classes, then the start-up routine as the fourteenth entry. The vectors are
  // compared whole, so a missing, additional or moved step fails.
  const std::vector<std::string> attendu = {
      "TFormTrimoraProjectViewer", "TFormConsole", "TFormTrmViewerAssociatedInformationPanel", "TFormVisuSection",
      "TFormSetupTrimora", "TFormTrmViewerAPropos", "TFormTrimoraViewerOnline", "TFormToolTipGauge",
      "TFormTrianguCorrectionFromMRU", "TFormPresentationProperties", "TFormTRJFileSaved", "TFormSailChart",
      "TFormVisuSkeleton", "InitialiserFenetrePrincipale"};
  EXPECT_EQ(etapes, attendu);
  // Start-up must leave a live window for each class in the table; the streamed name tells which
  // one is absent.
  for (const std::string& classe : ClassesFenetresDemarrage()) EXPECT_NE(FenetreExistante(classe), nullptr) << classe;
  EXPECT_EQ(FormSailChart()->windowTitle().toStdString(), "Sail chart - True wind");
  EXPECT_EQ(FormTRJFileSaved()->windowTitle().toStdString(), "Viewer files exported");
  EXPECT_FALSE(FormTRJFileSaved()->isVisible());
  EXPECT_FALSE(FormConsole()->isVisible());
  EXPECT_EQ(FormConsole()->windowTitle().toStdString(), "FormConsole");
  EXPECT_EQ(FormTrmViewerAPropos()->windowTitle().toStdString(), "About...");
  // The splash is up while the program starts (it frees itself only from an event loop).
  EXPECT_NE(principale().f_splash, nullptr);
  EXPECT_EQ(principale().windowTitle().toStdString(), "Trimora-Viewer");
}

TEST_F(MainWindow, LazyGettersGiveTheTableCaptions) {
  // The lambda is there because GetFormShowHideStringScripts is not itself a function returning
  // QWidget*, and function pointer types do not convert between return types. Having no capture,
  // the lambda converts to the pointer type of the pair.
  const std::vector<std::pair<QWidget* (*)(), const char*>> getters = {
      {GetFormSailChart, "Sail chart - True wind"},
      {[]() -> QWidget* { return GetFormShowHideStringScripts(); }, "Display / Hide scripts"},
      {GetFormImportPicture, "Import picture"},
      {GetFormImportHTML, "Import HTML"},
      {GetFormEditStyle, "Edit Style"},
      {GetFormEditReportStyle, "Edit styles"},
      {GetFormProductionDetailsTemplateEditor, "Production details template editor"},
      {GetFormMaterialLibrary, "Material library"},
      {GetFormClothStiffnessMatrixCalculator, "Cloth stiffness matrix calculator"},
      {GetFormGroupLogo, "FormGroupLogo"},
  };
  for (const auto& [getter, caption] : getters) {
    QWidget* w = getter();
    ASSERT_NE(w, nullptr) << caption;
    EXPECT_EQ(w->windowTitle().toStdString(), caption);
    // A second call must give the same object, not another window with the same caption.
    EXPECT_EQ(getter(), w) << caption;
  }
}

TEST_F(MainWindow, AGetterCalledTwiceCreatesOnceAndRunsItsExtraStepOnce) {
  int creations = 0, etapes = 0;
  bool referenceAvantCreation = false;
  // A factory has three parts: construire makes the bare widget, creation initialises it, and
  // etapeSupplementaire is the extra step. Counting the last two separately shows that neither
  // runs again on the second call.
  t_fabriqueFenetre f;
  f.construire = [] { return new QWidget(nullptr, Qt::Window); };
  f.creation = [&](QWidget* w) {
    ++creations;
    // During creation the lookup by class name must already give this widget, so that
    // initialisation code reaching for its own window finds it.
    referenceAvantCreation = FenetreExistante("TFormFabricSheet") == w;
  };
  f.etapeSupplementaire = [&](QWidget*) { ++etapes; };
  // Registration replaces the factory of a class already in the table and returns true; it has to
  // come before the first getter call.
  ASSERT_TRUE(EnregistrerFabriqueFenetre("TFormFabricSheet", f));
  QWidget* premiere = GetFormFabricSheet();
  EXPECT_EQ(GetFormFabricSheet(), premiere);
  EXPECT_EQ(creations, 1);
  EXPECT_EQ(etapes, 1);
  EXPECT_TRUE(referenceAvantCreation);
  // An unknown class name is refused with false instead of being added to the table.
  EXPECT_FALSE(EnregistrerFabriqueFenetre("TFormNotInTheTable", f));
}

TEST_F(MainWindow, AWindowWhoseCreationThrowsIsShownOnceAndStartUpGoesOn) {
  // Copied before the replacement is registered, since afterwards the table would only give back
  // the throwing factory.
  const t_fabriqueFenetre reelle = FabriqueFenetre("TFormSetupTrimora");
  t_fabriqueFenetre f;
  f.construire = [] { return new QWidget(nullptr, Qt::Window); };
  // Only the initialisation throws. construire has already returned a widget by then, which is why
  // FormSetupTrimora() is still expected to be non-null below.
  f.creation = [](QWidget*) { throw std::runtime_error("Setup could not be read."); };
  ASSERT_TRUE(EnregistrerFabriqueFenetre("TFormSetupTrimora", f));
  demarrer();
  // The next start-ups of this program get the real window again.
  EnregistrerFabriqueFenetre("TFormSetupTrimora", reelle);
  // The whole list is compared: the exception's text must appear in exactly one dialog.
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Setup could not be read."});
  EXPECT_NE(FormSetupTrimora(), nullptr);
  // The 3D view comes last in the creation order, well after the setup window, so its presence
  // shows that the later steps still ran.
  EXPECT_NE(FormVisuSkeleton(), nullptr);
  EXPECT_NE(principale().FormVisu(), nullptr);
}

TEST_F(MainWindow, ASavedConfigurationWithSectionsStartsWithTheSectionsMarkedInvalid) {
  // One saved configuration, selected as current through index 0. Both must be set before
  // demarrer(), which applies them.
  t_configVisu sections;
  sections.nom = "Sections";
  sections.configFlags[19] = true;  // the sections switch
  config().confVisu.configArray = {sections};
  config().confVisu.visuConfigEnCours = 0;
  demarrer();
  // Asserted first because it proves that flag 19 was applied; without that, the state of the
  // sections window would say nothing about this case.
  ASSERT_TRUE(FormVisuSkeleton()->TBXSubmenuSections->menuAction()->isChecked());
  // The section is only marked as needing work: the window stays hidden and no message is shown.
  EXPECT_TRUE(FormVisuSection()->invalide());
  EXPECT_FALSE(FormVisuSection()->isVisible());
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(MainWindow, AMissingDocumentsFolderDoesNotStopStartUp) {
  // HOME names a folder this test never creates. XDG_CONFIG_HOME is removed as well, since it
  // would otherwise take precedence over HOME for the configuration folder.
  folder.setEnv("HOME", folder / "absent");
  folder.unsetEnv("XDG_CONFIG_HOME");
  // Has to follow the environment changes, so that the settings are loaded under the new HOME.
  chargerReglages();
  demarrer();
  ASSERT_NE(FormTrimoraProjectViewer(), nullptr);
  EXPECT_NE(principale().FormVisu(), nullptr);
  // The start-up routine switches this timer on, so an active timer shows that start-up got that
  // far.
  EXPECT_TRUE(principale().TimerFileLoading->isActive());
}

// ---- Reachability of the landed windows

TEST_F(MainWindow, ShadowsShowsOneSunPositionWindowOwnedByTheMainWindow) {
  demarrer();
  action("TBXItemSunPosParams")->trigger();
  // The main window holds the sun position window in an owning member. The second trigger must
  // find it filled and reuse it, which the pointer comparison at the end checks.
  TFormSunPosParams* soleil = principale().f_formSunPosParams.get();
  ASSERT_NE(soleil, nullptr);
  EXPECT_TRUE(soleil->isVisible());
  // window() climbs to the top-level widget around the form, and it is that widget whose parent
  // must be the main window.
  EXPECT_EQ(soleil->window()->parentWidget(), &principale());
  EXPECT_EQ(soleil->FormVisu, FormVisuSkeleton());
  action("TBXItemSunPosParams")->trigger();
  EXPECT_EQ(principale().f_formSunPosParams.get(), soleil);
}

TEST_F(MainWindow, ExportWebPresentationShowsTheWebPresentationWindow) {
  demarrer();
  action("TBXItemSaveWebPresentation")->trigger();
  EXPECT_TRUE(GetFormWebPresentation()->isVisible());
}

TEST_F(MainWindow, TheThreeDViewIsDockedAndReachesItsWindows) {
  demarrer();
  TFormVisuSkeleton* visu = FormVisuSkeleton();
  ASSERT_NE(visu, nullptr);
  EXPECT_EQ(principale().FormVisu(), visu);
  EXPECT_EQ(visu->parentWidget(), principale().PanelContent);
  // isVisibleTo() ignores whether the main window itself is on screen. isVisible() would be false
  // for any child of a window not yet shown and so prove nothing.
  EXPECT_FALSE(visu->StatusBarVisuSkeleton->isVisibleTo(visu));
  {
    // "3D view settings" lists the view's configurations themselves.
    QMenu* reglages = action("TBXSubmenuItem3DViewSettings")->menu();
    ASSERT_NE(reglages, nullptr);
    // Qt emits this signal just before a menu opens; emitting it by hand fills the menu without a
    // popup.
    emit reglages->aboutToShow();
    // Collects the view's visible configuration actions in menu order. The comparison is by
    // pointer, so the menu must hold the same QAction objects and not copies of them.
    QList<QAction*> attendues;
    for (QAction* a : visu->TBXSubmenuConfigurations->actions())
      if (a->isVisible()) attendues << a;
    EXPECT_EQ(reglages->actions(), attendues);
    // Rules out a match between two empty lists.
    EXPECT_FALSE(attendues.isEmpty());
  }
  EXPECT_EQ(visu->f_toolTipGauge, dynamic_cast<TFormToolTipGauge*>(FormToolTipGauge()));
  // Needed beside the comparison above, which would also hold if the cast failed and both sides
  // were null.
  EXPECT_NE(visu->f_toolTipGauge, nullptr);

  // The sections window, from the mould control's "Parameters".
  ASSERT_EQ(visu->f_visuSection, static_cast<t_interfaceVisuSection*>(FormVisuSection()));
  // The callback must be connected, otherwise the sections window could not ask for the scene to
  // be rebuilt.
  EXPECT_TRUE(FormVisuSection()->f_OnReconstruireScene);
  QAction* parametres = visu->TBXSubmenuSections->findChild<QAction*>("TBXSubmenuSectionsParameters");
  ASSERT_NE(parametres, nullptr);
  parametres->trigger();
  EXPECT_TRUE(FormVisuSection()->isVisible());

  // "M.Rules" shows the measurement-rules panel.
  const bool masquees = visu->f_MRulesMasquees;
  // The panel's initial state is not assumed: the trigger must simply flip the flag read just
  // before.
  visu->TBXItemMRules->trigger();
  EXPECT_NE(visu->f_MRulesMasquees, masquees);
}

// ---- The toolbars

struct t_itemBarre {
  // Object name used for the lookup, so the order of the rows has no effect.
  const char* nom;
  const char* caption;
  // The action's own visible flag, which can be true while its menu or toolbar is not on screen.
  bool visible;
};

TEST_F(MainWindow, EveryToolbarItemExistsWithItsCaptionAndVisibility) {
  demarrer();
  // Hidden items are listed too: they must exist from the start, because other code shows them
  // later by name or member.
  const std::vector<t_itemBarre> items = {
      {"TBXItemNewVersionAvailable", "New version available...", false},
      {"TBXSubmenuItem3DViewSettings", "3D view settings", true},
      {"TBXSubmenuItemTools", "Tools", true},
      {"TBXItemSetup", "Setup", true},
      {"TBXItemShowProjectDetails", "Project details", true},
      {"TBXItemPrintOut", "Print out", false},
      {"TBXItemSleepMode", "Sleep mode/screen saver", true},
      {"TBXItemTabletMode", "Tablet mode", true},
      {"TBXItemdebug", "debug", false},
      {"TBXItemResetSettings", "Reset software settings", true},
      {"TBXItemAbout", "About...", true},
      {"TBXItemNews", "News...", true},
      {"TBXItemUpdate", "Update...", true},
      {"TBXSubmenuItemAdvanced", "Advanced", false},
      {"TBXItemShowAdjustmentProgress", "Show adjustment progress", false},
      {"TBXSubmenuItemNewSail", "New sail", false},
      {"TBXSubmenuItemOpenProject", "Open...", true},
      {"TBXItemOpenProject", "Open...", true},
      {"TBXItemOpenProjectOnline", "Open online...", false},
      {"TBXItemOpenBrevixAppProject", "Open mobile project", false},
      {"TBXSubmenuItemSave", "Save...", true},
      {"TBXItemSave", "Save...", true},
      {"TBXItemSaveOnline", "Publish...", true},
      {"TBXItemSaveWebPresentation", "Export web presentation", true},
      {"TBXItemHalvoExport", "Save for Halvo", false},
      {"TBXSubmenuItemProjectSelected", "Projects", false},
      {"TBXSubmenuItemSailSelected", "No sail", true},
      {"TBXSubmenuItemRigConfig", "", false},
      {"TBXItemEditCurrentSail", "Edit...", false},
      {"TBXItemMaterials", "Materials", true},
      {"TBXItemExcelExport", "", false},
      {"TBXItemSunPosParams", "Shadows", true},
      {"TBXItemCopyToClipboard", "", true},
      {"TBXItemMesure3D", "Mesure 3D", true},
      {"TBXItemMesure2D", "Mesure 2D", true},
      {"TBXItemRigStructure", "Project/rig structure", true},
      {"TBXItemSailChart", "Sail chart", true},
      {"TBXItemShowAssociatedPicture", "Associated picture", true},
      {"TBXItemShowAssociatedText", "Associated text", true},
      {"TBXSubmenuItemFabricSheet", "Report", false},
      {"TBXItemOpenTqv", "Load production details values (tqv file)", false},
      {"TBXItemSaveTqv", "Save production details values (tqv file)", false},
  };
  for (const t_itemBarre& i : items) {
    QAction* a = action(i.nom);
    // A missing action ends the test here, before it is dereferenced; a wrong caption or
    // visibility is reported and the loop goes on.
    ASSERT_NE(a, nullptr) << i.nom;
    EXPECT_EQ(a->text().toStdString(), i.caption) << i.nom;
    EXPECT_EQ(a->isVisible(), i.visible) << i.nom;
  }
  // This item has an empty text in the table, so its wording can only be checked in the tooltip.
  EXPECT_EQ(action("TBXSubmenuItemRigConfig")->toolTip().toStdString(), "Rig configuration");
  ASSERT_NE(principale().findChild<QLabel*>("TBXLabelItemComment"), nullptr);
  // Visible but disabled: visibility and enabled state are independent, and the table covers only
  // the first.
  EXPECT_FALSE(action("TBXItemMaterials")->isEnabled());
  EXPECT_FALSE(action("TBXItemEditCurrentSail")->isEnabled());
  for (const char* barre : {"TBXToolbarFiles", "TBXToolbarVizad", "TBXToolbarMisc", "TBXToolbarRight"}) {
    auto* b = principale().findChild<QToolBar*>(barre);
    ASSERT_NE(b, nullptr) << barre;
    EXPECT_FALSE(b->isFloatable()) << barre;
  }
}

TEST_F(MainWindow, TimersHaveTheirIntervalsAndStates) {
  // Checked at once, before any event loop lets a timer fire.
  TFormTrimoraProjectViewer p;
  // The constructor alone starts this timer, before FormCreate() has been called.
  EXPECT_TRUE(p.TimerTablet->isActive());
  // Must be set before the two calls below, so that this separate window works without a 3D view.
  p.f_services.f_formVisu = [] { return nullptr; };
  p.FormCreate();
  p.InitialiserFenetrePrincipale();
  struct t_minuterie {
    QTimer* timer;
    int intervalle;
    bool actif;
  };
  // After the start-up routine: file loading on, no batch. (The tablet check may have run
  // already: creating the windows can let pending events through.)
  EXPECT_EQ(p.TimerTablet->interval(), 200);
  // Intervals are in milliseconds. A zero interval fires at the next pass of the event loop; the
  // timer still counts as active here because no loop runs between its start and this check.
  for (const t_minuterie& m : {t_minuterie{p.TimerFileLoading, 0, true}, t_minuterie{p.TimerBatch, 2000, false},
                               t_minuterie{p.TimerDisplayMesure, 5000, false},
                               t_minuterie{p.TimerWrongPass, 1000, false}}) {
    EXPECT_EQ(m.timer->interval(), m.intervalle) << m.timer->objectName().toStdString();
    EXPECT_EQ(m.timer->isActive(), m.actif) << m.timer->objectName().toStdString();
  }
  // With a zero interval, a repeating timer would fire again at each pass of the event loop.
  EXPECT_TRUE(p.TimerFileLoading->isSingleShot());
}

TEST_F(MainWindow, TheTabletTimerStopsItselfAndLeavesTheViewAloneOnADesktop) {
  demarrer();
  // Called directly, so the result does not depend on waiting for the 200 ms interval.
  principale().TimerTabletTimer();
  EXPECT_FALSE(principale().TimerTablet->isActive());
  EXPECT_FALSE(FormVisuSkeleton()->GetTabletMode());
}

TEST_F(MainWindow, TheTabletTimerSwitchesTheTabletModeOnWhereTheMachineIsATablet) {
  demarrer();
  // Replaces the machine check, so the tablet branch can be reached on a desktop.
  principale().f_services.f_estTablette = [] { return true; };
  principale().TimerTabletTimer();
  EXPECT_TRUE(FormVisuSkeleton()->GetTabletMode());
}

TEST_F(MainWindow, ShowingDocksTheThreeLeftToolbarsBeforeTheRightOne) {
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  // Puts the Misc toolbar in front of Files on purpose. Showing the window must restore Files,
  // Vizad, Misc, Right; without this line the order could be right by chance.
  p.insertToolBar(p.TBXToolbarFiles, p.TBXToolbarMisc);
  p.show();
  // The toolbars get their positions from the layout pass, so events must run before x() and y()
  // are read.
  QApplication::processEvents();
  EXPECT_LT(p.TBXToolbarFiles->x(), p.TBXToolbarVizad->x());
  EXPECT_LT(p.TBXToolbarVizad->x(), p.TBXToolbarMisc->x());
  EXPECT_LT(p.TBXToolbarMisc->x(), p.TBXToolbarRight->x());
  // An equal top edge means that the right-hand toolbar shares the row and has not wrapped to a
  // second one.
  EXPECT_EQ(p.TBXToolbarRight->y(), p.TBXToolbarFiles->y());
  // A row too narrow for every item folds the left toolbars, never the right-hand one.
  p.resize(700, 400);
  QApplication::processEvents();
  for (const char* nom : {"TBXSubmenuItem3DViewSettings", "TBXSubmenuItemTools", "TBXSubmenuItemHelp"}) {
    QWidget* bouton = p.TBXToolbarRight->widgetForAction(action(nom));
    ASSERT_NE(bouton, nullptr) << nom;
    EXPECT_TRUE(bouton->isVisible()) << nom;
  }
  // QRect::right() is left + width - 1, so a toolbar ending exactly at the edge of a 700 pixel
  // window gives 699.
  EXPECT_LE(p.TBXToolbarRight->geometry().right(), p.width());
  p.hide();
}

TEST_F(MainWindow, TheToolsMenuChecksTheSleepAndTabletModesAsTheyAre) {
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  for (bool tablette : {true, false}) {
    // The mode is changed on the view, not through the menu item, so the check mark can only be
    // right if it is refreshed when the menu opens. Testing true and then false catches a mark
    // that is set but never cleared.
    FormVisuSkeleton()->SetTabletMode(tablette);
    p.TBXSubmenuItemTools->aboutToShow();
    EXPECT_EQ(action("TBXItemTabletMode")->isChecked(), tablette);
    // The sleep-mode thread is created suspended.
    EXPECT_FALSE(action("TBXItemSleepMode")->isChecked());
  }
}

// ---- Command line

struct t_casLigneDeCommande {
  std::vector<std::string> arguments;
  // Expected f_modeBatch, where -1 means that no batch argument was recognised.
  int32_t modeBatch;
  bool timerBatch;
};

TEST_F(MainWindow, TheCommandLineChoosesTheBatchMode) {
  // The expected mode matches the position of the last "batch" argument: 0 when it stands alone, 1
  // after a project file, and 1 again when given twice. Only position 0 starts the timer. "BATCH"
  // gives -1 because the comparison is case-sensitive.
  const std::vector<t_casLigneDeCommande> cas = {
      {{}, -1, false},
      {{"batch"}, 0, true},
      {{"x.trj", "batch"}, 1, false},
      {{"batch", "batch"}, 1, false},
      {{"BATCH"}, -1, false},
  };
  for (const t_casLigneDeCommande& c : cas) {
    // A new window for each case, so no timer or mode carries over from the one before.
    TFormTrimoraProjectViewer fenetre;
    // Set before FormCreate() and the start-up routine, so that both see the arguments of this
    // case.
    fenetre.f_arguments = c.arguments;
    fenetre.f_services.f_formVisu = [] { return nullptr; };
    fenetre.FormCreate();
    fenetre.InitialiserFenetrePrincipale();
    // front() on an empty vector is undefined, hence the separate label for the case without
    // arguments.
    const std::string nom = c.arguments.empty() ? "[]" : c.arguments.front() + "...";
    EXPECT_EQ(fenetre.f_modeBatch, c.modeBatch) << nom;
    EXPECT_EQ(fenetre.TimerBatch->isActive(), c.timerBatch) << nom;
  }
}

// ---- The text files read at creation

TEST_F(MainWindow, CreationReadsTheSettingsTextFileAndTheHintsFileBesideTheProgram) {
  // The lines are read by position: installer address, online script, GenoaTackRef, library
  // suffix, new version. The CRLF endings must not end up in the values.
  folder.write("bin/TrimoraViewerSettings.txt",
               "https://setup.example.org/SetupTrimoraViewer.exe\r\nNews.php\r\n12\r\n_test\r\n20270101\r\n");
  folder.write("bin/BrevixHints.txt", "#a\r\ntext\r\n");
  // A starting value that differs from the file's, so the 12 expected below can only have come
  // from the third line.
  config().BrevixDefaultValues.GenoaTackRef = -1;
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  EXPECT_EQ(p.f_adresseInstallateur, "https://setup.example.org/SetupTrimoraViewer.exe");
  EXPECT_EQ(p.f_scriptOnline, "News.php");
  EXPECT_EQ(config().BrevixDefaultValues.GenoaTackRef, 12);
  EXPECT_EQ(p.f_suffixeBibliotheque, "_test");
  EXPECT_EQ(p.GetNewVersion(), "20270101");
  // The one "#" line becomes the key and the line after it the text; the count is asserted before
  // either list is indexed.
  ASSERT_EQ(p.f_hintsCles.Count(), 1);
  EXPECT_EQ(p.f_hintsCles[0], "#a");
  EXPECT_EQ(p.f_hintsTextes[0], "text");
  // The version on display is the program's own and does not follow the 20270101 read from the
  // file, which only changes GetNewVersion().
  EXPECT_EQ(p.f_versionTexte, "07 / 01 / 2026");
  const std::string hint = p.ImageLogo->toolTip().toStdString();
  EXPECT_NE(hint.find("\r\nTrimora viewer\r\nVersion: 07 / 01 / 2026\r\nFile version: 25112025"), std::string::npos)
      << hint;
}

TEST_F(MainWindow, WithoutTextFilesTheDefaultsStay) {
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  EXPECT_EQ(p.f_scriptOnline, "TrimoraViewerOnline.php");
  // Without the file, the new version is the date of the program's own version, 07 / 01 / 2026,
  // written as year, month and day.
  EXPECT_EQ(p.GetNewVersion(), "20260107");
  EXPECT_TRUE(p.f_suffixeBibliotheque.empty());
  const std::string suffixe = "/SetupTrimoraViewer.exe";
  // Keeps the unsigned subtraction in the next check from wrapping round on a short address.
  ASSERT_GE(p.f_adresseInstallateur.size(), suffixe.size());
  EXPECT_EQ(p.f_adresseInstallateur.substr(p.f_adresseInstallateur.size() - suffixe.size()), suffixe);
  // rfind with position 0 can only match at the very start, which makes it a prefix test.
  EXPECT_EQ(p.f_adresseInstallateur.rfind("https://", 0), 0u);
  EXPECT_EQ(p.f_hintsCles.Count(), 0);
}

// ---- Software-object events

TEST_F(MainWindow, TheSoftwareObjectAsksTheMainWindowForItsState) {
  demarrer();
  // No project is open after a plain start-up, so there is no current sail and no sail list, yet
  // the gauge parameters below must exist.
  EXPECT_EQ(TrimoraSoftware->GetCurrentVoileSk(), nullptr);
  EXPECT_EQ(TrimoraSoftware->GetCurrentListeVoiles(), nullptr);
  ASSERT_NE(TrimoraSoftware->GetCurrentGaugeParameters(), nullptr);
  EXPECT_EQ(TrimoraSoftware->GetCurrentGaugeParameters(),
            static_cast<t_interfaceGaugeParameters*>(principale().f_document.GetGaugeParameters()));
  // These callbacks must all be connected by the time start-up ends; an empty one converts to
  // false.
  EXPECT_TRUE(HoteLogiciel().f_OnElementPopup);
  EXPECT_TRUE(HoteLogiciel().f_OnAmbiguityPopup);
  EXPECT_TRUE(HoteLogiciel().f_OnMainMessage);
  EXPECT_TRUE(HoteLogiciel().f_OnSettingsApplied);
  EXPECT_TRUE(HoteLogiciel().f_OnSailModified);
  EXPECT_TRUE(TrimoraSoftware->DoConfirmation("P1"));
}

// ---- Closing

struct t_casFermeture {
  bool modifie;
  // Scripted dialog result: 6 closes without saving, 5 saves and closes, 2 cancels.
  int32_t reponse;
  // Expected return value of FormCloseQuery(): true lets the window close.
  bool fermee;
  int32_t questions;
};

TEST_F(MainWindow, TheCloseQueryAsksOnlyAboutAModifiedProject) {
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  // An empty project to change; the user cancels the save's file dialog.
  p.f_document.RemplacerProjet(std::make_unique<t_TrimoraViewerProject>());
  // An empty file name stands for a cancelled file dialog, so answer 5 cannot complete its save
  // and the close is refused.
  p.f_services.f_choisirFichierEnregistrement = [](const std::string&, const std::string&, const std::string&,
                                                   const std::string&) { return std::string(); };
  // In the last case the scripted answer is cancel, so a result of true also shows that an
  // unmodified project raises no question.
  const std::vector<t_casFermeture> cas = {
      {true, 6, true, 1},
      {true, 2, false, 1},
      // The save leaves the project modified: the window stays.
      {true, 5, false, 1},
      {false, 2, true, 0},
  };
  for (const t_casFermeture& c : cas) {
    dialogs.clear();
    dialogs.scriptAnswer(c.reponse);
    if (c.modifie)
      p.f_document.MarquerModifie();
    else
      p.f_document.MarquerEnregistre();
    EXPECT_EQ(p.FormCloseQuery(), c.fermee) << c.reponse;
    // Asserted because front() below needs at least one recorded entry.
    ASSERT_EQ(int32_t(dialogs.entries().size()), c.questions) << c.reponse;
    if (c.questions) {
      const RecordingDialogs::Entry& e = dialogs.entries().front();
      EXPECT_EQ(e.caption, "File not saved");
      EXPECT_EQ(e.text, "The project is not saved. Do you want to close it without saving?");
      EXPECT_EQ(e.items, (std::vector<std::string>{"&Save and close", "Close &without saving", "&Cancel"}));
    }
  }
  // The window's own close goes through the same question.
  dialogs.clear();
  // Shown first, so that staying visible after the refused close and disappearing after the
  // accepted one are real changes.
  p.show();
  p.f_document.MarquerModifie();
  dialogs.scriptAnswer(2);
  // QWidget::close() returns false when the close event is refused, which carries the cancel
  // answer back to the caller.
  EXPECT_FALSE(p.close());
  EXPECT_TRUE(p.isVisible());
  dialogs.scriptAnswer(6);
  EXPECT_TRUE(p.close());
  EXPECT_FALSE(p.isVisible());
  p.f_document.MarquerEnregistre();
}

TEST_F(MainWindow, ClosingClosesTheSunPositionWindow) {
  demarrer();
  principale().TBXItemSunPosParamsClick();
  ASSERT_TRUE(principale().f_formSunPosParams->isVisible());
  // Only the query is called, not close(): closing the sun position window is part of the query
  // itself.
  EXPECT_TRUE(principale().FormCloseQuery());
  EXPECT_FALSE(principale().f_formSunPosParams->isVisible());
}

// ---- Placement

TEST_F(MainWindow, PlacementAndToolbarLayoutAreStoredAndRestored) {
  demarrer();
  // Never saved: the work area less a frame, maximised once shown.
  EXPECT_EQ(config().confWindows.confFormMainTrimora2004.width, -1);
  // Usable area of the screen. The slack of 10 and 40 pixels below leaves room for the window
  // frame: a 1920 x 1040 area requires at least 1910 x 1000.
  const QRect zone = principale().screen()->availableGeometry();
  EXPECT_TRUE(zone.contains(principale().geometry()));
  EXPECT_GE(principale().width(), zone.width() - 10);
  EXPECT_GE(principale().height(), zone.height() - 40);
  principale().show();
  // Maximising completes through the event loop, so the state is waited for instead of being read
  // straight after show().
  EXPECT_TRUE(dialogs_qt_app::attendreQue([this] { return principale().isMaximized(); }, 2000));
  // Leaves the maximised state before the geometry is set, so that a normal placement is what gets
  // stored.
  principale().showNormal();
  principale().hide();

  principale().setGeometry(40, 30, 800, 600);
  // Gives the stored toolbar layout a visible difference that the second start-up has to bring
  // back.
  principale().TBXToolbarMisc->hide();
  // Freeing the windows writes their placement to the configuration, so the checks below must come
  // after it.
  LibererFenetres();
  const t_configWindow& w = config().confWindows.confFormMainTrimora2004;
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_EQ(w.left, 40);
  EXPECT_EQ(w.top, 30);
  EXPECT_FALSE(w.visible);
  // Toolbar layout is kept apart from the placement, in the State value under the window's
  // ToolbarsX key.
  TRegistry reg(KEY_READ);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\qlm\\Trimora2KViewer\\Windows\\confFormMainTrimora2004\\ToolbarsX"));
  TRegistryValue etat;
  EXPECT_TRUE(reg.ReadValue("State", etat));

  // Creates a second main window, and from here on principale() refers to that one.
  demarrer();
  // The stored placement, kept inside the work area.
  EXPECT_EQ(principale().size(), QSize(800, 600).boundedTo(zone.size()));
  // Only the top is compared exactly; horizontally the window may be shifted to fit, so the next
  // check bounds its right edge instead.
  EXPECT_EQ(principale().y(), 30);
  EXPECT_LE(principale().frameGeometry().right(), zone.right() + 4);
  // isHidden() reports an explicit hide, whereas isVisible() would also be false for a toolbar
  // whose window is not shown.
  EXPECT_TRUE(principale().TBXToolbarMisc->isHidden());
}

// ---- Resize

TEST(MainWindowLayout, TheDisplayedMessageIsCentredWithHalfToEvenRounding) {
  struct t_cas {
    int32_t contenu, panneau, gauche;
  };
  // Half the difference, with ties going to the even number: 931 - 300 = 631 gives 315.5 and
  // becomes 316, while 933 - 300 = 633 gives 316.5 and also becomes 316. Likewise 50.5 becomes 50
  // and 51.5 becomes 52. A panel wider than its container gives a negative left edge, -50, and is
  // not clamped to 0.
  for (const t_cas& c : {t_cas{932, 300, 316}, t_cas{931, 300, 316}, t_cas{933, 300, 316}, t_cas{101, 0, 50},
                         t_cas{103, 0, 52}, t_cas{100, 200, -50}})
    EXPECT_EQ(GaucheMessageAffiche(c.contenu, c.panneau), c.gauche) << c.contenu << " " << c.panneau;
}

TEST_F(MainWindow, ResizingPlacesTheDisplayedMessageAtTheBottomCentre) {
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  // Horizontally (900 - 301) / 2 = 299.5 rounds to the even 300. Vertically 400 - 20 = 380, and
  // the expected 378 leaves a 2 pixel gap at the bottom.
  p.TBXAlignmentPanelDisplayedMessage->resize(301, 20);
  p.PanelContent->resize(900, 400);
  p.FormResize();
  EXPECT_EQ(p.TBXAlignmentPanelDisplayedMessage->pos(), QPoint(300, 378));
}

// ---- Open and Save submenus without agent mode

TEST_F(MainWindow, WithoutAgentModeOpenIsAPlainOpenButton) {
  demarrer();
  TFormTrimoraProjectViewer& p = principale();
  // Even when told that the library has SailSpec, agent mode must stay off here. The start-up
  // routine is then run again, so the Open submenu is set up after this call.
  p.ConfigurerModeAgent(/*p_bibliothequeAvecSailSpec=*/true);
  p.InitialiserFenetrePrincipale();
  EXPECT_FALSE(p.f_modeAgent);
  EXPECT_FALSE(action("TBXItemOpenProjectOnline")->isVisible());
  EXPECT_TRUE(action("TBXItemOpenProject")->isVisible());
  EXPECT_FALSE(action("TBXItemOpenBrevixAppProject")->isVisible());
  EXPECT_EQ(p.TBXSubmenuItemOpenProject->title().toStdString(), "Open...");
}

}  // namespace main_window_test
