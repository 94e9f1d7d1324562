// The adjustment window: its configurations (combo, "Save", "Add", "Delete"), reading a
// damaged configurations file, filling an adjustment from the controls, and "Adjust"
// driven through its button on a corner triangle measured by the engine's hook.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "support/moule_fixtures.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "window_qt_app.h"

namespace trianguCorrection_window_test {

// Drives the adjustment window through its own widgets: a test sets the controls, clicks, then
// checks the widgets, the engine's list reached through Moteur(), or the configurations file on
// disk. SetUp gives the test an empty folder and a fresh configuration object, and both must be in
// place before a window is built, because the constructor reads the file from there. The window
// writes that file back when it is destroyed, so tests that look at the disk close the window in
// an inner scope first. Questions the window asks are answered by the scripted dialogs. The first
// tests run without a sail, with the engine's hook measuring a plain triangle where needed; the
// later ones use a real sail with its rules.
class FenetreAjustement : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    window_qt_app::windowApplication();
    CreateTrimoraSoftware();
    // The folder carries the name of the running test, so two tests don't read each other's
    // configurations file.
    dossier = std::filesystem::path(TRIMORA_TEST_WORK_DIR) / "mrules" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Emptied before use: a configurations file left by an earlier run would be read by the
    // constructor and add entries to the combo. Removing a folder that does not exist is not an
    // error.
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    TrimoraSoftware->Config().Paths.MRulesPath = dossier.string();
    // With left at -1 the window opens at the position the creation test expects, (170, 53).
    TrimoraSoftware->Config().confWindows.confFormTrianguCorrectionFromMRU.left = -1;
    // Metres for both units, so that typed values, displayed texts such as "5.200" and the "m"
    // label match the raw lengths without conversion.
    TrimoraSoftware->Config().Units.Large = TU_M;
    TrimoraSoftware->Config().Units.Small = TU_M;
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the configuration object goes before the registry it
    // was created under.
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  std::string fichier() const { return (dossier / "MRulesAdjustments.mra").string(); }
  void ecrire(const std::string& p_texte) {
    // Binary mode keeps the "\r\n" of the test texts as they stand; text mode on Windows would
    // write "\r\r\n". An existing file is replaced.
    std::ofstream f(fichier(), std::ios::binary);
    f << p_texte;
  }
  // Returns the bytes unchanged, so that they compare with what ecrire() wrote. A file that can't
  // be opened gives an empty string.
  std::string lire() const {
    std::ifstream f(fichier(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> combo(const QComboBox& c) {
    std::vector<std::string> l;
    for (int i = 0; i < c.count(); ++i) l.push_back(c.itemText(i).toStdString());
    return l;
  }

  std::filesystem::path dossier;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(FenetreAjustement, CreationReadsSortsAndOffersTheConfigurationsAfterDefault) {
  // The file holds beta (4 loops) before Alpha (2 loops), the reverse of the order expected in the
  // combo. Reading 4 loops at index 2 therefore shows that the combo and the sorted list still
  // agree.
  ecrire("#Version\r\n1\r\n#ConfigNb\r\n2\r\n#Configs\r\n#ConfigName\r\nbeta\r\n#NbLoops\r\n4\r\n"
         "#AdjustementsCount\r\n0\r\n#Adjustements\r\n#ConfigName\r\nAlpha\r\n#NbLoops\r\n2\r\n"
         "#AdjustementsCount\r\n0\r\n#Adjustements\r\n");
  TFormTrianguCorrectionFromMRU f;
  EXPECT_EQ(f.windowTitle().toStdString(), "Sail geometry and outline adjustment");
  EXPECT_EQ(f.pos(), QPoint(170, 53));
  EXPECT_EQ(combo(*f.TBXComboBoxItemConfig), (std::vector<std::string>{"Default", "Alpha", "beta"}));
  EXPECT_EQ(f.TBXComboBoxItemConfig->currentIndex(), 0);
  f.TBXComboBoxItemConfig->setCurrentIndex(2);
  f.TBXComboBoxItemConfigChange();
  EXPECT_EQ(f.JvSpinEditLoops->value(), 4);
}

TEST_F(FenetreAjustement, SaveOnDefaultAddsAndDeleteGoesBackToDefault) {
  {
    // The inner scope destroys the window, and so saves the file, before lire() looks at it below.
    TFormTrianguCorrectionFromMRU f;
    // The answer must be queued before the click, because click() runs the button's handler, and
    // the dialog it opens, before returning.
    dialogs.scriptInput("NewConfig");
    f.TBXItemSave->click();
    // "Default" is an entry of the combo but not of the stored list, so saving on it has nothing
    // to overwrite and creates a configuration. It also shifts the indexes by one: combo index 2
    // is element 1 of f_configAjustementList.
    EXPECT_EQ(combo(*f.TBXComboBoxItemConfig), (std::vector<std::string>{"Default", "NewConfig"}));
    EXPECT_EQ(f.TBXComboBoxItemConfig->currentText().toStdString(), "NewConfig");
    dialogs.scriptInput("Second");
    f.TBXItemAdd->click();
    EXPECT_EQ(combo(*f.TBXComboBoxItemConfig), (std::vector<std::string>{"Default", "NewConfig", "Second"}));
    EXPECT_EQ(f.TBXComboBoxItemConfig->currentIndex(), 2);
    // "Save" under the same name overwrites the selected configuration.
    f.JvSpinEditLoops->setValue(7);
    // The blanks around the name are ignored when looking for the configuration, hence the count
    // stays at 2, but the name is kept as typed: " Second " is what the combo and the file show
    // afterwards.
    dialogs.scriptInput(" Second ");
    f.TBXItemSave->click();
    EXPECT_EQ(f.f_configAjustementList.Count(), 2);
    EXPECT_EQ(f.f_configAjustementList.get_element(1)->f_NbLoops, 7);
    f.TBXComboBoxItemConfig->setCurrentIndex(1);
    f.TBXItemDelete->click();
    EXPECT_EQ(combo(*f.TBXComboBoxItemConfig), (std::vector<std::string>{"Default", " Second "}));
    EXPECT_EQ(f.TBXComboBoxItemConfig->currentIndex(), 0);
    // "Delete" on "Default" does nothing.
    f.TBXItemDelete->click();
    EXPECT_EQ(f.f_configAjustementList.Count(), 1);
  }
  // Saved at exit.
  EXPECT_NE(lire().find("#ConfigNb\r\n1\r\n#Configs\r\n#ConfigName\r\n Second \r\n#NbLoops\r\n7\r\n"),
            std::string::npos);
}

TEST_F(FenetreAjustement, ADamagedFileKeepsWhatWasReadAndIsNotWrittenOver) {
  // Configuration A is complete. B announces one adjustment whose line after "[Luff]" is text
  // where a number is needed, so reading fails after A has already been taken in.
  const std::string texte = "#Version\r\n1\r\n#ConfigNb\r\n2\r\n#Configs\r\n#ConfigName\r\nA\r\n#NbLoops\r\n1\r\n"
                            "#AdjustementsCount\r\n0\r\n#Adjustements\r\n#ConfigName\r\nB\r\n#NbLoops\r\n1\r\n"
                            "#AdjustementsCount\r\n1\r\n#Adjustements\r\n#Adjustment\r\n1\r\n[Luff]\r\nnot a number\r\n";
  ecrire(texte);
  {
    // Declared outside the assertion so the window outlives it and can be examined; the end of the
    // scope then destroys it before the file is compared.
    std::unique_ptr<TFormTrianguCorrectionFromMRU> f;
    ASSERT_NO_THROW(f = std::make_unique<TFormTrianguCorrectionFromMRU>());
    EXPECT_TRUE(f->f_configFileIllisible);
    // At least "Default" and A. Whether the half-read B is listed too is left open.
    ASSERT_GE(f->TBXComboBoxItemConfig->count(), 2);
    EXPECT_EQ(f->TBXComboBoxItemConfig->itemText(1).toStdString(), "A");
  }
  // Compared byte for byte: closing a window whose file was unreadable must not save, or the user
  // would lose the part that could not be read.
  EXPECT_EQ(lire(), texte);
  // A count that is not an integer: nothing read, no crash.
  ecrire("#Version\r\n1\r\n#ConfigNb\r\nmany\r\n#Configs\r\n");
  TFormTrianguCorrectionFromMRU g;
  EXPECT_EQ(g.TBXComboBoxItemConfig->count(), 1);
}

TEST_F(FenetreAjustement, ControlsWithoutATargetValueAddNothing) {
  TFormTrianguCorrectionFromMRU f;
  // No rules are attached to this window, so the curve combo is filled by hand.
  f.ComboBoxMRUCurve->addItem("[Luff]");
  f.ComboBoxMRUCurve->setCurrentIndex(0);
  f.RadioButtonResizeOutlineCurve->setChecked(true);
  t_MRulesAjustement a;
  std::string erreurs;
  // Called directly to get the reason for the refusal; the click below goes through the button and
  // must leave the list empty.
  EXPECT_FALSE(f.AjustementDepuisControles(a, erreurs));
  EXPECT_EQ(erreurs, "Invalid target value");
  f.BitBtnSaveAsNewAdjustement->click();
  EXPECT_EQ(f.ListBoxMRulesAjustement->count(), 0);
  // With a value the adjustment is added and selected.
  f.EditNewMRUValue->setText("9.5");
  f.BitBtnSaveAsNewAdjustement->click();
  ASSERT_EQ(f.ListBoxMRulesAjustement->count(), 1);
  EXPECT_EQ(f.ListBoxMRulesAjustement->currentRow(), 0);
  const t_MRulesAjustement* lu = f.Moteur().f_MRulesAjustementList.get_element(0);
  EXPECT_EQ(lu->f_mode, 1);
  EXPECT_EQ(lu->f_param1, "[Luff]");
  // The test chose no moving point: "Tack" is what the controls offer from the start.
  EXPECT_EQ(lu->f_param2, "Tack");
  EXPECT_NEAR(lu->f_targetValue, 9.5f, 1e-6f);
  // Nothing chosen at all: every line.
  TFormTrianguCorrectionFromMRU g;
  g.RadioButtonChangeSupportParam->setChecked(true);
  EXPECT_FALSE(g.AjustementDepuisControles(a, erreurs));
  // One line per problem, joined by "\r\n" with none at the end. The string still held the message
  // of the first call, so the equality also shows that it is replaced and not appended to.
  EXPECT_EQ(erreurs, "Invalid measurement rule parameter\r\nInvalid target value\r\nInvalid curve");
}

TEST_F(FenetreAjustement, AdjustRunsTheEngineThroughItsButton) {
  TFormTrianguCorrectionFromMRU f;
  t_gaugeParameters regles(nullptr);
  regles.f_nomsPolygoneUsedForGauge.Add("[Luff]");
  f.f_GaugeParameters = &regles;
  t_geometryAdjustment& m = f.Moteur();
  // The luff runs from the first point to the second, 9.9 long. The fourth point lies at about
  // 9.901 from the first, which the 1e-5 tolerance used after the restore would tell apart.
  m.f_triangleSansVoile = {{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  // Measures the engine's current triangle at each call, so the value follows the point the search
  // moves. A fixed value would never reach the target.
  m.f_OnMesurer = [&m](const std::string& nom, float& valeur, t_TypeMesure& type) {
    type = TM_LONGUEUR;
    valeur = t_geometryAdjustment::EdgeLengthOfTriangle(m.TriangleCourant(), nom);
    return true;
  };
  f.ComboBoxMRUCurve->addItem("[Luff]");
  f.ComboBoxMRUCurve->setCurrentIndex(0);
  f.ComboBoxMovingPoint->setCurrentText("HeadFwd");
  f.EditNewMRUValue->setText("9.8");
  f.BitBtnGo->click();
  // The list was empty when "Adjust" was clicked, so the run made its adjustment from the controls
  // and added it: luff from 9.9 to 9.8 by moving HeadFwd.
  EXPECT_EQ(f.ListBoxMRulesAjustement->count(), 1);
  EXPECT_EQ(m.f_resAjustement, 1);
  EXPECT_NEAR(t_geometryAdjustment::EdgeLengthOfTriangle(m.TriangleCourant(), "[Luff]"), 9.8f, 0.001f);
  EXPECT_EQ(f.StatusBar->text().toStdString(), "Solution found [1 loop(s)]");
  EXPECT_TRUE(f.BitBtnGo->isEnabled());
  EXPECT_FALSE(f.BitBtnCancel->isEnabled());
  EXPECT_TRUE(f.BitBtnRestore->isEnabled());
  // "Restore previous parameters" puts back the triangle of before the run.
  f.BitBtnRestore->click();
  EXPECT_NEAR(t_geometryAdjustment::EdgeLengthOfTriangle(m.TriangleCourant(), "[Luff]"), 9.9f, 1e-5f);
  EXPECT_FALSE(f.BitBtnRestore->isEnabled());
  EXPECT_TRUE(f.StatusBar->text().isEmpty());
}

TEST_F(FenetreAjustement, DuringARunAdjustIsDisabledASecondRunReturnsAndCancelEndsIt) {
  TFormTrianguCorrectionFromMRU f;
  t_gaugeParameters regles(nullptr);
  regles.f_nomsPolygoneUsedForGauge.Add("[Luff]");
  f.f_GaugeParameters = &regles;
  t_geometryAdjustment& m = f.Moteur();
  m.f_triangleSansVoile = {{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  // The starting values are the opposite of what is expected, or impossible as with -1, so the
  // checks fail if the hook never gets as far as its third call.
  int32_t mesures = 0, secondes = -1;
  bool goActif = true, arretAvant = true, arretPendant = false;
  m.f_OnMesurer = [&](const std::string&, float& valeur, t_TypeMesure& type) {
    type = TM_LONGUEUR;
    valeur = 9.9f;  // never moves: the search would run its whole course
    // True once, on the third measurement, when the search is well under way. The hook runs inside
    // the click on "Adjust", so what follows is re-entrant.
    if (++mesures == 3) {
      goActif = f.BitBtnGo->isEnabled();
      // A run started within a run must return 0 at once, without measuring; otherwise it would
      // call this hook again.
      secondes = m.GoUpdateSail();
      f.BitBtnCancel->click();
      // What the main window's close asks: a run is going, come back later.
      arretPendant = f.DemanderArret();
    }
    return true;
  };
  arretAvant = f.DemanderArret();
  f.ComboBoxMRUCurve->addItem("[Luff]");
  f.ComboBoxMRUCurve->setCurrentIndex(0);
  f.ComboBoxMovingPoint->setCurrentText("HeadFwd");
  f.EditNewMRUValue->setText("9.8");
  f.BitBtnGo->click();
  EXPECT_FALSE(goActif);
  EXPECT_EQ(secondes, 0);
  EXPECT_FALSE(arretAvant);
  EXPECT_TRUE(arretPendant);
  // Asked three times: no before the run, yes during it, no once it is over, so a refused close
  // can succeed later.
  EXPECT_FALSE(f.DemanderArret());
  // The root finder looks at the flag between its steps: a few measurements at most.
  EXPECT_LE(mesures, 6);
  // A cancelled run ends like a failed one, with result 0 and the same status text.
  EXPECT_EQ(m.f_resAjustement, 0);
  EXPECT_EQ(f.StatusBar->text().toStdString(), "No solution found!");
  EXPECT_TRUE(f.BitBtnGo->isEnabled());
}


// ---- On a sail with its rules

struct VoileFenetre {
  // Must stay declared before regles, which is built from this pointer: members are built in order
  // and destroyed in reverse, so the sail outlives its rules.
  std::unique_ptr<t_VoileSk> voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  t_gaugeParameters regles{voile.get()};
  explicit VoileFenetre(const std::filesystem::path& p_dossier) {
    for (const char* n : {"[Luff]", "[Leech]", "[Foot]", "[Head]"}) regles.f_nomsPolygoneUsedForGauge.Add(n);
    regles.f_filePathGauge = (p_dossier / "sail.mru").string();
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the rules are updated. Its content is a mere placeholder.
    std::ofstream(regles.f_filePathGauge) << "rules";
    regles.updateWithVoileSk(voile.get());
  }
  // Fills p_texte with one adjustment per (measurement, target) pair, going through the list's own
  // SaveToStringList so that the text has the format the window reads. What p_texte held before is
  // dropped.
  void ajustements(TStringList& p_texte, const std::vector<std::pair<std::string, float>>& p_cibles) {
    t_MRulesAjustementList l;
    for (const auto& [nom, valeur] : p_cibles) {
      auto a = std::make_unique<t_MRulesAjustement>();
      // Mode 1 is the one the "resize outline curve" radio button stands for, with the curve in
      // f_param1 and the moving point in f_param2.
      a->f_mode = 1;
      a->f_targetParam = nom;
      a->f_targetValue = valeur;
      a->f_param1 = nom;
      a->f_param2 = "Tack";
      l.ajouter(std::move(a));
    }
    p_texte.Clear();
    l.SaveToStringList(p_texte);
  }
};

TEST_F(FenetreAjustement, ShowingRefreshesFromTheSailsCustomListAndTheRulesNames) {
  VoileFenetre v(dossier);
  v.ajustements(v.voile->ProprietesVoile()->f_customMRulesAjustementList, {{"[Luff]", 13}, {"[Foot]", 5.2f}});
  // One entry here against two in the custom list: the count of 2 checked below shows which list
  // was taken.
  v.ajustements(v.voile->ProprietesVoile()->f_defaultMRulesAjustementList, {{"[Head]", 0.4f}});
  TFormTrianguCorrectionFromMRU f;
  f.f_GaugeParameters = &v.regles;
  f.f_voileSk = v.voile.get();
  // The rules and the sail must be set before show(), which refreshes the window from them.
  f.show();
  EXPECT_FALSE(f.f_invalide);
  EXPECT_EQ(combo(*f.ComboBoxMRUCurve), (std::vector<std::string>{"[Luff]", "[Leech]", "[Foot]", "[Head]"}));
  ASSERT_EQ(f.ListBoxMRulesAjustement->count(), 2);
  // No boat: the current sail is no valid entry of a sail list, the warning blinks.
  EXPECT_TRUE(f.ClignotementAvertissement());
  // Choosing a measurement puts its current value and unit beside it.
  f.ComboBoxMRUCurve->setCurrentIndex(0);
  f.ComboBoxMRUCurveChange();
  float luff = 0;
  t_TypeMesure type = TM_LONGUEUR;
  std::string unite;
  ASSERT_TRUE(v.regles.RetourneValeurGauge(nullptr, "[Luff]", luff, type, unite));
  // The field shows three decimals, so rounding alone may account for a difference of 0.0005.
  EXPECT_NEAR(f.EditNewMRUValue->text().toDouble(), luff, 0.0006);
  EXPECT_EQ(f.LabelUnite->text().toStdString(), "m");
  // Clicking an entry shows it in the controls.
  f.ListBoxMRulesAjustement->setCurrentRow(1);
  f.ListBoxMRulesAjustementClick();
  EXPECT_EQ(f.ComboBoxMRUCurve->currentText().toStdString(), "[Foot]");
  EXPECT_EQ(f.EditNewMRUValue->text().toStdString(), "5.200");
  EXPECT_TRUE(f.RadioButtonResizeOutlineCurve->isChecked());
  EXPECT_EQ(f.ComboBoxMovingPoint->currentText().toStdString(), "Tack");
  // Rules without a file and without measurements leave the window invalid.
  TFormTrianguCorrectionFromMRU g;
  t_gaugeParameters sansFichier(v.voile.get());
  g.f_GaugeParameters = &sansFichier;
  g.f_voileSk = v.voile.get();
  // Refreshed by a direct call, without showing the window.
  g.MAJFormMRulesAjustement();
  EXPECT_TRUE(g.f_invalide);
}

TEST_F(FenetreAjustement, ThePopUpItemsEditTheWorkingListAndTakeTheCurrentValues) {
  VoileFenetre v(dossier);
  v.ajustements(v.voile->ProprietesVoile()->f_customMRulesAjustementList,
                {{"[Luff]", 13}, {"[Foot]", 5.2f}, {"[Head]", 0.3f}});
  TFormTrianguCorrectionFromMRU f;
  f.f_GaugeParameters = &v.regles;
  f.f_voileSk = v.voile.get();
  f.show();
  // A reference to the engine's own list, so cibles() reads its state after each menu action and
  // not a copy.
  const t_MRulesAjustementList& l = f.Moteur().f_MRulesAjustementList;
  auto cibles = [&l] {
    std::vector<std::string> r;
    for (int32_t i = 0; i < l.Count(); ++i) r.push_back(l.get_element(i)->f_targetParam);
    return r;
  };
  // [Head] goes from row 2 to row 1 and the selection goes with it, which is why "Move down" then
  // acts on the same entry and restores the order.
  f.ListBoxMRulesAjustement->setCurrentRow(2);
  f.TBXItemMoveUp->trigger();
  EXPECT_EQ(cibles(), (std::vector<std::string>{"[Luff]", "[Head]", "[Foot]"}));
  EXPECT_EQ(f.ListBoxMRulesAjustement->currentRow(), 1);
  f.TBXItemMoveDown->trigger();
  EXPECT_EQ(cibles(), (std::vector<std::string>{"[Luff]", "[Foot]", "[Head]"}));
  f.TBXItemSetTargetValuesWithCurrentValues->trigger();
  float luff = 0;
  t_TypeMesure type = TM_LONGUEUR;
  std::string unite;
  ASSERT_TRUE(v.regles.RetourneValeurGauge(nullptr, "[Luff]", luff, type, unite));
  // The target of 13 given at the start has been replaced by the luff measured on the sail.
  EXPECT_NEAR(l.get_element(0)->f_targetValue, luff, 1e-4f);
  f.ListBoxMRulesAjustement->setCurrentRow(0);
  f.TBXSubmenuItemDeleteMRulesAjustement->trigger();
  EXPECT_EQ(cibles(), (std::vector<std::string>{"[Foot]", "[Head]"}));
  f.TBXItemDeleteAllMRulesAjustement2->trigger();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(f.ListBoxMRulesAjustement->count(), 0);
  f.ComboBoxMRUCurve->setCurrentIndex(0);
  f.EditNewMRUValue->setText("12");
  f.TBXItemAddMRulesAjustement->trigger();
  f.TBXItemClearMRulesAjustementList->trigger();
  EXPECT_EQ(f.ListBoxMRulesAjustement->count(), 0);
  // The coefficient names follow the curve.
  f.ComboBoxSkeletonCurveName->setCurrentText("[Leech] Twist");
  EXPECT_EQ(combo(*f.ComboBoxSkeletonCurveCoef),
            (std::vector<std::string>{"Camber", "Position", "Bottom camber", "Upper camber", "Bottom tgt", "Upper tgt"}));
  f.ComboBoxSkeletonCurveName->setCurrentText("Profiles");
  EXPECT_EQ(combo(*f.ComboBoxSkeletonCurveCoef),
            (std::vector<std::string>{"Camber", "Position", "Front", "Back", "Fwd tgt", "Aft tgt"}));
}

TEST_F(FenetreAjustement, TheAutomaticEntryPointShowsItsLoopCountAndGivesTheOldOneBack) {
  VoileFenetre v(dossier);
  TFormTrianguCorrectionFromMRU f;
  // Differs from the 7 loops shown during the run, so finding 3 afterwards proves the user's value
  // was put back.
  f.JvSpinEditLoops->setValue(3);
  int32_t pendant = 0;
  t_geometryAdjustment& m = f.Moteur();
  bool rafraichi = false;
  f.f_OnRefreshInterface = [&rafraichi] { rafraichi = true; };
  // Samples the loop count while the engine lets messages through during the run; the last sample
  // is kept.
  m.f_OnProcessMessages = [&f, &pendant] { pendant = f.JvSpinEditLoops->value(); };
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(v.voile.get(), &v.regles, false, false, 0, 0, 0, false);
  const t_mesuresAretesVoile e =
      t_geometryAdjustment::GetSailEdgeMeasurements(v.voile.get(), &v.regles, false, false, 0, 0, 0, false);
  // Luff and leech are asked 2% longer than measured, for example 10.2 for 10, and the other edges
  // keep their measured values, so there is real work to do from a nearby start.
  const int32_t r = m.SimpleGeometryAdjustement(v.voile.get(), &v.regles, false, false, 0, 0, e.guindant * 1.02f,
                                                e.chute * 1.02f, e.bordure, e.tetiere, e.angleTetiere,
                                                e.twistTetiere, 0, 0, false, /*p_refreshInterface=*/true);
  EXPECT_TRUE(r == 1 || r == 2) << r;
  EXPECT_EQ(pendant, 7);
  EXPECT_EQ(f.JvSpinEditLoops->value(), 3);
  // The test never set f_voileSk: the window took the sail from the call.
  EXPECT_EQ(f.f_voileSk, v.voile.get());
  // The adjustments used by the automatic run don't stay in the user's list.
  EXPECT_EQ(f.ListBoxMRulesAjustement->count(), 0);
  EXPECT_FALSE(m.f_modeAuto);
  EXPECT_TRUE(rafraichi);
}


TEST_F(FenetreAjustement, TheParameterBoxStartsReducedAndTogglesWithItsButtons) {
  TFormTrianguCorrectionFromMRU f;
  EXPECT_TRUE(f.f_reduced);
  EXPECT_EQ(f.GroupBoxParams->height(), 18);
  // Shown before the buttons are checked, because Qt reports a child as not visible as long as its
  // window is hidden.
  f.show();
  EXPECT_TRUE(f.SpeedButtonMaximize->isVisible());
  EXPECT_FALSE(f.SpeedButtonReduce->isVisible());
  const int hauteur = f.height();
  f.SpeedButtonMaximize->click();
  EXPECT_FALSE(f.f_reduced);
  EXPECT_EQ(f.GroupBoxParams->height(), f.f_defaultGroupBoxParamsHeight);
  // The window grows with the box (at least by the difference; the layout may ask more).
  const int grande = f.height();
  EXPECT_GE(grande, hauteur + f.f_defaultGroupBoxParamsHeight - 18);
  EXPECT_TRUE(f.SpeedButtonReduce->isVisible());
  f.SpeedButtonReduce->click();
  EXPECT_TRUE(f.f_reduced);
  EXPECT_EQ(f.GroupBoxParams->height(), 18);
  // Reducing takes off exactly the difference between the two box heights, counted from the
  // enlarged height. If the layout had asked for more when growing, the window does not come back
  // to its first height.
  EXPECT_EQ(f.height(), grande - (f.f_defaultGroupBoxParamsHeight - 18));
  f.hide();
}

}  // namespace trianguCorrection_window_test
