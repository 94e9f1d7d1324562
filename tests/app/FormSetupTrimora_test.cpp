// The setup window: its pages, what each control shows and stores, Apply, Ok and Cancel,
// the e-mail mode, and the settings of the pages the viewer never shows passing through.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/FormSetupTrimora.h"
#include "app/dialogs_qt_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "foundation/UnitConversionUnite.h"
#include "support/scripted_dialogs.h"

namespace FormSetupTrimora_test {

using dialogs_qt_app::dialogsApplication;
using dialogs_qt_app::quandModal;

// Compared in full with the recorded dialog text, so a change of wording in the window has to be
// made here as well.
const std::string kMessagePositions = "Windows positions modification will take effect after restarting the software...";

// Settings as a user has them: metres and millimetres, degrees, kilograms.
t_configRecord reglagesDeBase() {
  // Many tests start from this record and change only what they examine.
  // EveryCheckBoxAndEditCarriesASetting types "7" in each edit box and expects the record to
  // differ, so a setting shown in an edit box must not be 7 here. Lengths are held in metres
  // whatever unit displays them: StraightEdgeAccuracy 0.0002 is shown as 0.20 mm.
  t_configRecord c;
  c.Units.Small = TU_MM;
  c.Units.Large = TU_M;
  c.Units.Angle = TU_DEGRE;
  c.Units.MassSmall = TU_MASS_GR;
  c.Units.MassLarge = TU_MASS_KG;
  c.Units.DigitsSmall = 1;
  c.Units.DigitsLarge = 3;
  c.Units.DigitsAngle = 2;
  c.Units.DigitsMassSmall = 0;
  c.Units.DigitsMassLarge = 2;
  c.View3D.PointSize = 6;
  c.View3D.FactRotation = 1;
  c.View3D.LineWidth = 1;
  c.View3D.NearClipPlanDist = 0.02f;
  c.View3D.FarClipPlanDist = 500;
  c.View3D.MRulesPanelFontSize = 10;
  c.Misc.AutoSaveTimeInterval = 60;
  c.Misc.SailIdentSeparator = "/";
  c.PanelLayout.StraightEdgeAccuracy = 0.0002f;
  c.StringVizad.MaxDisplayedPasses = 40;
  return c;
}

// A window made and created as start-up makes it.
struct Fenetre {
  // The body runs once both members exist, so FormCreate works on a complete window. Settings are
  // not loaded here; a test calls Initialise itself with the record it needs.
  Fenetre() { f.FormCreate(); }
  template <class T>
  T* controle(const char* p_nom) {
    // The search goes by Qt object name and descends through the nested pages and panels, so
    // renaming a widget in the window breaks the lookup at run time and not at compile time. The
    // failure message carries the name asked for.
    T* c = f.findChild<T*>(p_nom);
    EXPECT_NE(c, nullptr) << p_nom;
    return c;
  }
  // Members are initialised in the order of their declaration, so this one has to stay above f.
  // The comma expression calls dialogsApplication() for its effect and stores true; the value
  // itself is not read.
  bool application = (dialogsApplication(), true);  // before any widget
  TFormSetupTrimora f;
};

std::string texteDe(QLineEdit* e) { return e->text().toStdString(); }

}  // namespace FormSetupTrimora_test

using namespace FormSetupTrimora_test;

TEST(FormSetupTrimora, ShowsFourTabsAnd3DViewFirstAndOpensConnectionUnderATabOfItsOwn) {
  Fenetre w;
  EXPECT_EQ(w.f.windowTitle(), "Setup");
  EXPECT_EQ(w.f.CaptionsOnglets(), (std::vector<std::string>{"Misc.", "3D View", "Units", "Email"}));
  EXPECT_EQ(w.f.ActivePage(), w.f.TabSheetView3D);
  EXPECT_TRUE(w.f.TBXItemOK->isDefault());
  EXPECT_EQ(w.f.TBXItemCancel->text(), "Cancel");
  EXPECT_EQ(w.f.TBXItemApply->text(), "Apply");

  w.f.Initialise(reglagesDeBase(), nullptr);
  w.f.SetActivePage(w.f.TabSheetConnection);
  EXPECT_EQ(w.f.ActivePage(), w.f.TabSheetConnection);
  // The page shows under its own caption, not under the last tab's, until another tab is chosen.
  EXPECT_EQ(w.f.CaptionsOnglets(), (std::vector<std::string>{"Misc.", "3D View", "Units", "Email", "Connection"}));
  // Tabs count from 0: the four permanent ones hold 0 to 3, and the temporary "Connection" tab is
  // appended as 4. Choosing index 2, Units, removes it again and brings the count back to four.
  EXPECT_EQ(w.f.TabBarPages->currentIndex(), 4);
  w.f.TabBarPages->setCurrentIndex(2);
  EXPECT_EQ(w.f.ActivePage(), w.f.TabSheetUnits);
  EXPECT_EQ(w.f.CaptionsOnglets().size(), 4u);

  // Only the two shown panels of "Misc." and the clip-plane panel of "3D View" are visible.
  EXPECT_FALSE(w.f.PanelMiscAutres->isVisibleTo(w.f.TabSheetMisc));
  // The window is not shown in this test, so isVisible() would be false for all of its widgets.
  // isVisibleTo asks instead whether the widget would appear if the given page were shown, which
  // singles out those hidden explicitly below that page.
  EXPECT_FALSE(w.f.PanelReferenceScale->isVisibleTo(w.f.TabSheetView3D));
  EXPECT_TRUE(w.f.PanelClipPlan->isVisibleTo(w.f.TabSheetView3D));
  EXPECT_FALSE(w.f.CheckBoxReportMemoryLeaks->isVisibleTo(w.f.TabSheetMisc));
  EXPECT_FALSE(w.f.TBXLinkRegister3DConnexionLibrary->isVisibleTo(w.f.TabSheetView3D));
}

TEST(FormSetupTrimora, TrackBarsAndSpinsShowAndStoreTheirScaledValues) {
  // One row describes a whole round trip: regler changes the record before loading,
  // verifierControle looks at the widget, editer acts as the user, and verifierStocke looks at
  // what was written back. An empty regler is also allowed, as in "rotation position 8".
  struct Cas {
    const char* nom;
    std::function<void(t_configRecord&)> regler;
    std::function<void(TFormSetupTrimora&)> verifierControle;  // may be empty
    std::function<void(TFormSetupTrimora&)> editer;            // may be empty
    std::function<void(const t_configRecord&)> verifierStocke;
  };
  // The rotation bar holds eight times the factor, limited to 1..19: 0.05 gives 0.4 and is raised
  // to 1, 3 gives 24 and is cut to 19, and position 8 stores 8 / 8 = 1. Point sizes round to the
  // nearest whole number with ties going to the even one, so 5.6 and 6.5 both show 6, while NaN
  // shows 4. The predefined view box is inverted, checked meaning 0 and unchecked 1. A pass limit
  // of 0 selects "unlimited" and is stored as -1.
  const std::vector<Cas> cas = {
      {"rotation 0.05", [](t_configRecord& c) { c.View3D.FactRotation = 0.05f; },
       [](TFormSetupTrimora& f) { EXPECT_EQ(f.TrackBar3DViewRotationSpeed->value(), 1); }, {}, {}},
      {"rotation 3", [](t_configRecord& c) { c.View3D.FactRotation = 3; },
       [](TFormSetupTrimora& f) { EXPECT_EQ(f.TrackBar3DViewRotationSpeed->value(), 19); }, {}, {}},
      {"rotation position 8", {}, {}, [](TFormSetupTrimora& f) { f.TrackBar3DViewRotationSpeed->setValue(8); },
       [](const t_configRecord& c) { EXPECT_EQ(c.View3D.FactRotation, 1.0f); }},
      {"point size 5.6", [](t_configRecord& c) { c.View3D.PointSize = 5.6f; },
       [](TFormSetupTrimora& f) { EXPECT_EQ(f.TrackBarPointSize->value(), 6); }, {},
       [](const t_configRecord& c) { EXPECT_EQ(c.View3D.PointSize, 6.0f); }},
      {"point size 6.5 half to even", [](t_configRecord& c) { c.View3D.PointSize = 6.5f; },
       [](TFormSetupTrimora& f) { EXPECT_EQ(f.TrackBarPointSize->value(), 6); }, {}, {}},
      {"point size NaN", [](t_configRecord& c) { c.View3D.PointSize = std::numeric_limits<float>::quiet_NaN(); },
       [](TFormSetupTrimora& f) { EXPECT_EQ(f.TrackBarPointSize->value(), 4); }, {}, {}},
      {"autosave 10", [](t_configRecord& c) { c.Misc.AutoSaveTimeInterval = 10; }, {}, {},
       [](const t_configRecord& c) { EXPECT_EQ(c.Misc.AutoSaveTimeInterval, 30); }},
      {"font size 30", [](t_configRecord& c) { c.View3D.MRulesPanelFontSize = 30; },
       [](TFormSetupTrimora& f) { EXPECT_EQ(f.SpinEditMRulesPanelFontSize->value(), 20); }, {},
       [](const t_configRecord& c) { EXPECT_EQ(c.View3D.MRulesPanelFontSize, 20); }},
      {"negative digits", [](t_configRecord& c) { c.Units.DigitsLarge = -3; }, {}, {},
       [](const t_configRecord& c) { EXPECT_EQ(c.Units.DigitsLarge, 0); }},
      {"boat reference", [](t_configRecord& c) { c.View3D.PredefinedViewMode = 0; },
       [](TFormSetupTrimora& f) { EXPECT_TRUE(f.CheckBoxPredefinedViewMode->isChecked()); },
       [](TFormSetupTrimora& f) { f.CheckBoxPredefinedViewMode->setChecked(false); },
       [](const t_configRecord& c) { EXPECT_EQ(c.View3D.PredefinedViewMode, 1); }},
      {"unlimited passes", [](t_configRecord& c) { c.StringVizad.MaxDisplayedPasses = 0; },
       [](TFormSetupTrimora& f) { EXPECT_TRUE(f.RadioButtonMaxPassesUnlimited->isChecked()); }, {},
       [](const t_configRecord& c) { EXPECT_EQ(c.StringVizad.MaxDisplayedPasses, -1); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new window for each row keeps a slider position or radio state left by one case from
    // reaching the next.
    Fenetre w;
    t_configRecord r = reglagesDeBase();
    if (c.regler) c.regler(r);
    w.f.Initialise(r, nullptr);
    if (c.verifierControle) c.verifierControle(w.f);
    if (c.editer) c.editer(w.f);
    // Writing back happens even in rows that edit nothing. That is how limits show up in the
    // record: an auto-save interval of 10 comes back as 30 and a font size of 30 as 20, just by
    // loading and storing.
    w.f.EcrireControles();
    if (c.verifierStocke) c.verifierStocke(w.f.f_config);
  }
}

TEST(FormSetupTrimora, UnreadableTextsStoreTheirDefaults) {
  struct Cas {
    const char* controle;
    const char* texte;
    std::function<double(const t_configRecord&)> champ;
    double attendu;
  };
  // Each row types a text that is not a number and names the value that must be stored in its
  // place. The fall-back belongs to the field and is often not zero: scales and multipliers go to
  // 1, line widths to 0.75, and the mesh densities to -0.01.
  const std::vector<Cas> cas = {
      {"EditReferencePlanHeight", "abc", [](const t_configRecord& c) { return c.View3D.ReferencePlanHeight; }, 0},
      {"EditReferencePlanGridSize", "x", [](const t_configRecord& c) { return c.View3D.ReferencePlanGridSize; }, 0},
      {"EditLineWidth", "?", [](const t_configRecord& c) { return c.View3D.LineWidth; }, 0.75},
      {"EditNearClipPlanDist", "", [](const t_configRecord& c) { return c.View3D.NearClipPlanDist; }, 0.02},
      {"EditFarClipPlanDist", "z", [](const t_configRecord& c) { return c.View3D.FarClipPlanDist; }, 500},
      {"EditPrintoutDrawingScale", "x", [](const t_configRecord& c) { return c.Misc.PrintoutDrawingScale; }, 1},
      {"EditPrintoutFontScale", "", [](const t_configRecord& c) { return c.Misc.PrintoutFontScale; }, 1},
      {"EditThumbNailLineWidth", "-", [](const t_configRecord& c) { return c.ThumbNail.View3DLineWidth; }, 0.75},
      {"EditFibreFileMinimumDenierValue", "d",
       [](const t_configRecord& c) { return c.StringVizad.FibreFileMinimumDenierValue; }, 100},
      {"EditMinimumMeshDensity", "", [](const t_configRecord& c) { return c.PanelLayout.MinimumMeshDensity; }, -0.01},
      {"EditMaximumMeshDensity", "n", [](const t_configRecord& c) { return c.PanelLayout.MaximumMeshDensity; }, -0.01},
      {"EditLimiteLargeurPanneauRatioCorde", "",
       [](const t_configRecord& c) { return c.BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde; }, -1},
      {"EditStraightEdgeAccuracy", "q", [](const t_configRecord& c) { return c.PanelLayout.StraightEdgeAccuracy; },
       0.0002},
      {"EditRefScalePosX", "q", [](const t_configRecord& c) { return c.View3D.RefScalePosX; }, 0},
      {"EditRefScaleRotY", "q", [](const t_configRecord& c) { return c.View3D.RefScaleRotY; }, 0},
      {"EditRefScaleMultZ", "q", [](const t_configRecord& c) { return c.View3D.RefScaleMultZ; }, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.controle);
    Fenetre w;
    t_configRecord r = reglagesDeBase();
    // These two differ from their fall-backs of 0 and 1, so their rows can pass only if the
    // unreadable text really replaces the loaded value. Keeping the old setting would give 3 and
    // 2.
    r.View3D.ReferencePlanHeight = 3;
    r.View3D.RefScaleMultZ = 2;
    w.f.Initialise(r, nullptr);
    w.controle<QLineEdit>(c.controle)->setText(c.texte);
    w.f.EcrireControles();
    // Both sides are narrowed to float before the comparison. A float setting of 0.02 widened to
    // double is not equal to the double literal 0.02, whereas the two agree once both are floats.
    EXPECT_FLOAT_EQ(float(c.champ(w.f.f_config)), float(c.attendu));
  }

  // Lists and texts with their own fall-backs.
  Fenetre w;
  t_configRecord r = reglagesDeBase();
  // Each of these three has its own rule. A separator made only of blanks becomes "/". Colour mode
  // 9 has no entry, so the list shows nothing and 4 is stored, not the 9 that was loaded.
  // GenoaTackRef 1 does have an entry, and choosing entry 0 afterwards stores -1, so the position
  // in the list is not the stored number.
  r.Misc.SailIdentSeparator = "  ";
  r.View3D.ModeCouleurAffichageCourburesGauss = 9;
  r.BrevixDefaultValues.GenoaTackRef = 1;
  w.f.Initialise(r, nullptr);
  EXPECT_EQ(w.controle<QComboBox>("ComboBoxModeCouleurCourbures")->currentIndex(), -1);
  EXPECT_EQ(w.controle<QComboBox>("ComboBoxGenoaTackRef")->currentText(), "Forestay deck attachment");
  w.controle<QComboBox>("ComboBoxGenoaTackRef")->setCurrentIndex(0);
  w.f.EcrireControles();
  EXPECT_EQ(w.f.f_config.Misc.SailIdentSeparator, "/");
  EXPECT_EQ(w.f.f_config.View3D.ModeCouleurAffichageCourburesGauss, 4);
  EXPECT_EQ(w.f.f_config.BrevixDefaultValues.GenoaTackRef, -1);
}

TEST(FormSetupTrimora, UnitListsMapEachEntryToItsUnitBothWays) {
  struct Cas {
    const char* liste;
    std::vector<std::pair<const char*, t_Unite>> entrees;
    // A pointer to member lets the single loop below read and write whichever unit field the row
    // names, through r.Units.*c.champ. The Small and Large rows share one table, as do the two
    // mass rows, so both lists of a pair must offer the same entries.
    t_Unite t_configRecord_Units::*champ;
  };
  const std::vector<std::pair<const char*, t_Unite>> longueurs = {
      {"mm", TU_MM},       {"cm", TU_CM},         {"m", TU_M},
      {"inch (decimal)", TU_INCH}, {"foot (decimal)", TU_FOOT}, {"yard (decimal)", TU_YARD},
      {"inch (imperial)", TU_INCH_IMPERIAL}, {"foot (imperial)", TU_FOOT_IMPERIAL}};
  const std::vector<std::pair<const char*, t_Unite>> masses = {
      {"gr", TU_MASS_GR}, {"kg", TU_MASS_KG}, {"oz", TU_MASS_OZ}, {"lbs", TU_MASS_LBS}};
  const std::vector<Cas> cas = {
      {"ComboBoxSmallUnit", longueurs, &t_configRecord_Units::Small},
      {"ComboBoxLargeUnit", longueurs, &t_configRecord_Units::Large},
      {"ComboBoxAngleUnit", {{"rd", TU_RADIAN}, {"°", TU_DEGRE}}, &t_configRecord_Units::Angle},
      {"ComboBoxMassUnitSmall", masses, &t_configRecord_Units::MassSmall},
      {"ComboBoxMassUnitLarge", masses, &t_configRecord_Units::MassLarge},
  };
  // One window serves all the cases, so Initialise must replace the whole state of the lists each
  // time. A selection surviving from the previous entry would fail the currentText check or the -1
  // check.
  Fenetre w;
  for (const Cas& c : cas) {
    for (const auto& [entree, unite] : c.entrees) {
      SCOPED_TRACE(std::string(c.liste) + " " + entree);
      t_configRecord r = reglagesDeBase();
      r.Units.*c.champ = unite;
      w.f.Initialise(r, nullptr);
      QComboBox* liste = w.controle<QComboBox>(c.liste);
      // toStdString gives UTF-8, which matches the bytes of the "°" entry in the table. The way
      // back uses fromUtf8 for the same reason.
      EXPECT_EQ(liste->currentText().toStdString(), entree);
      // And back: the entry chosen on other settings stores its unit.
      r.Units.*c.champ = TU_NOUNIT;
      w.f.Initialise(r, nullptr);
      // Loading TU_NOUNIT empties the selection first. The unit found after writing back can then
      // come only from the entry chosen next, not from the value loaded in the first half of the
      // case.
      EXPECT_EQ(liste->currentIndex(), -1);
      liste->setCurrentText(QString::fromUtf8(entree));
      w.f.EcrireControles();
      EXPECT_EQ(w.f.f_config.Units.*c.champ, unite);
    }
  }
}

TEST(FormSetupTrimora, LengthsShowInTheLargeUnitWithItsLabels) {
  Fenetre w;
  t_configRecord r = reglagesDeBase();
  r.View3D.ReferencePlanHeight = 1.5f;
  w.f.Initialise(r, nullptr);
  EXPECT_EQ(w.f.LabelReferencePlanHeight->text(), "Height (m):");
  EXPECT_EQ(w.f.LabelReferencePlanGridSize->text(), "Grid size (m):");
  // The three decimals come from DigitsLarge = 3 in the base settings. The accuracy below does not
  // follow the large unit: it is labelled in the small one, where 0.0002 m reads 0.20 mm.
  EXPECT_EQ(texteDe(w.f.EditReferencePlanHeight), "1.500");
  EXPECT_EQ(w.f.LabelStraightEdgeAccuracyUnit->text(), "(mm)");
  EXPECT_EQ(w.f.LabelStraightEdgeAccuracyDefault->text(), "(Default: 0.20 mm)");

  // Imperial feet: 11.5824 m is 38 feet exactly; typed 37'11.06" it reads back in metres.
  r.Units.Large = TU_FOOT_IMPERIAL;
  r.Units.DigitsLarge = 2;
  r.View3D.ReferencePlanHeight = 11.5824f;
  w.f.Initialise(r, nullptr);
  const std::string montre = texteDe(w.f.EditReferencePlanHeight);
  // Only the feet are compared, since the text goes on with inches whose exact layout does not
  // matter here. What matters is that the float nearest to 11.5824 is not shown as 37 feet and
  // almost 12 inches.
  EXPECT_EQ(montre.substr(0, 3), "38'");
  w.f.EcrireControles();
  EXPECT_NEAR(w.f.f_config.View3D.ReferencePlanHeight, 11.5824, 1e-4);
  w.f.EditReferencePlanHeight->setText("37'11.06\"");
  w.f.EcrireControles();
  // The digits after the point are sixteenths of an inch, not decimals: .06 means 6/16 = 0.375. So
  // 37'11.06" is 444 + 11 + 0.375 = 455.375 inches, or 11.5665 m. Read as a decimal fraction,
  // 455.06 inches would give about 11.5585 m, far outside the tolerance of 1e-4.
  EXPECT_NEAR(w.f.f_config.View3D.ReferencePlanHeight, (37 * 12 + 11 + 6.0 / 16) * 0.0254, 1e-4);
}

TEST(FormSetupTrimora, ApplyThenCancelKeepsTheAppliedSettingsAndTheCloseBoxKeepsValid) {
  dialogsApplication();
  testsupport::ScriptedDialogs dialogs;
  // Discarding before creating gives this test a new software object even when an earlier test in
  // the same process left one behind.
  DiscardTrimoraSoftware();
  CreateTrimoraSoftware();
  int appliques = 0;
  t_configRecord recu;
  TFormSetupTrimora f;
  f.FormCreate();
  // The callback counts the applications and copies the settings only while f_valide is true. The
  // later checks on recu therefore also require Apply to set f_valide before it announces the
  // settings, not after.
  HoteLogiciel().f_OnSettingsApplied = [&] {
    ++appliques;
    if (f.f_valide) recu = f.f_config;
  };
  f.Initialise(reglagesDeBase(), nullptr);
  // The actions are queued before ShowModal because that call does not return until the window
  // closes. The expectations inside the lambda run while the window is open, those after ShowModal
  // once it is closed.
  quandModal([&] {
    EXPECT_FALSE(f.f_valide);
    f.EditUserName->setText("Ann");
    f.TBXItemApplyClick();
    EXPECT_TRUE(f.f_valide);
    f.TBXItemCancelClick();
  });
  f.ShowModal();
  // Apply accounts for the single call; Cancel adds none. Cancel clears f_valide, but "Ann" has
  // already been handed over and is not taken back, so f_valide tells how the window was closed
  // and not whether something was applied.
  EXPECT_EQ(appliques, 1);
  EXPECT_FALSE(f.f_valide);
  EXPECT_EQ(recu.PersonalInformation.AgentName, "Ann");

  quandModal([&] {
    // This opening starts with f_valide false, left by the Cancel above. Apply turns it true, and
    // closing by the close box, unlike Cancel, leaves it so.
    f.TBXItemApplyClick();
    f.close();
  });
  f.ShowModal();
  EXPECT_TRUE(f.f_valide);

  // Ok applies then closes.
  f.Initialise(reglagesDeBase(), nullptr);
  quandModal([&] {
    f.EditCompany->setText("Loft");
    f.TBXItemOKClick();
  });
  f.ShowModal();
  EXPECT_TRUE(f.f_valide);
  EXPECT_FALSE(f.isVisible());
  // recu is filled only by the callback, so finding "Loft" in it shows that Ok goes through the
  // same application step as Apply before it closes the window.
  EXPECT_EQ(recu.PersonalInformation.Company, "Loft");
  EXPECT_TRUE(dialogs.entries().empty());
  DiscardTrimoraSoftware();
}

TEST(FormSetupTrimora, TheMapiModeDisablesTheSmtpFieldsAndApplyStillStoresThem) {
  Fenetre w;
  t_configRecord r = reglagesDeBase();
  // Mode 1 is sending by SMTP, for which the fields are enabled; choosing the MAPI radio stores 0.
  // The host, port and password are given values so that losing them while they are disabled would
  // be noticed.
  r.EmailSettings.EmailSendingMode = 1;
  r.EmailSettings.SMTPHost = "smtp.example.org";
  r.EmailSettings.SMTPPort = "587";
  r.EmailSettings.SMTPPassword = "pw";
  w.f.Initialise(r, nullptr);
  // This system hands the message to the desktop's mail composer: no client-width warning.
  EXPECT_EQ(w.f.LabelInfoUseMAPI->text(),
            "(The message opens in your desktop's mail composer with the file attached; you send it from there.)");
  EXPECT_TRUE(w.f.EditSMTPHost->isEnabled());
  EXPECT_EQ(w.f.EditSMTPPassword->echoMode(), QLineEdit::Password);
  // setChecked emits toggled but not clicked, so the fields have to follow the state of the radio
  // button and cannot depend on a mouse click.
  w.f.RadioButtonUseMAPI->setChecked(true);
  for (QLineEdit* e : {w.f.EditSMTPHost, w.f.EditSMTPPort, w.f.EditSMTPUsername, w.f.EditSMTPPassword,
                       w.f.EditSenderEmail, w.f.EditSenderName})
    EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
  EXPECT_FALSE(w.f.PanelSMTPSettings->isEnabled());
  // Writing back reads the texts of disabled fields as well. A user who switches to MAPI and later
  // returns to SMTP finds the former server settings again.
  w.f.EcrireControles();
  EXPECT_EQ(w.f.f_config.EmailSettings.EmailSendingMode, 0);
  EXPECT_EQ(w.f.f_config.EmailSettings.SMTPHost, "smtp.example.org");
  EXPECT_EQ(w.f.f_config.EmailSettings.SMTPPort, "587");
  EXPECT_EQ(w.f.f_config.EmailSettings.SMTPPassword, "pw");

  // Neither radio checked (a mode the window does not know): the mode stays.
  r.EmailSettings.EmailSendingMode = 7;
  w.f.Initialise(r, nullptr);
  // With mode 7 the SMTP fields are disabled just as for MAPI: they are enabled only when the SMTP
  // radio itself is checked.
  EXPECT_FALSE(w.f.EditSMTPHost->isEnabled());
  w.f.EcrireControles();
  EXPECT_EQ(w.f.f_config.EmailSettings.EmailSendingMode, 7);
}

namespace FormSetupTrimora_test {

// Every setting of the never-shown pages (and of the hidden panels) with a value no default
// has, as the settings file could hold it.
t_configRecord reglagesComplets() {
  t_configRecord c = reglagesDeBase();
  int n = 0;
  // The counter runs on across both path loops, so no two strings are alike: the first file is
  // "/data/file 1.x", the twentieth "/data/file 20.x" and the first folder "/data/folder 21/". If
  // the window stored one path in the field of another, the comparison would see it.
  auto nom = [&n](const char* p) { return std::string(p) + std::to_string(++n); };
  for (std::string* s : {&c.Paths.PanelEditor, &c.Paths.PlexaroFile, &c.Paths.MaterialsFile,
                         &c.Paths.BattenLengthsFile, &c.Paths.ProductionDetailsTemplatesFile, &c.Paths.FibresFile,
                         &c.Paths.StringerHeadFibresMixFile, &c.Paths.QzXMLFile, &c.Paths.QzPictureFile,
                         &c.Paths.FSILibraryFile, &c.Paths.DefaultPanelExportSettingsFile,
                         &c.Paths.DefaultVariablesListFile, &c.Paths.DefaultRigNamesListFile, &c.Paths.TapesFile,
                         &c.View3D.RefScaleModelFilename, &c.TrimoraRemoteDataBase.DefaultAlias,
                         &c.TrimoraRemoteDataBase.Driver, &c.KwoOnlineServices.Host, &c.KwoOnlineServices.Username,
                         &c.KwoOnlineServices.Password})
    *s = nom("/data/file ") + ".x";
  // The closing "/" is needed because the window adds one to a folder that lacks it. Without it
  // the round trip would change these settings, and the test for unchanged values would fail.
  for (std::string* s : {&c.Paths.MRulesPath, &c.Paths.ERulesPath, &c.Paths.ModelsPath, &c.Paths.ProjectsPath,
                         &c.Paths.GlobalLayoutPath, &c.Paths.BattensLayoutPath, &c.Paths.SeamsLayoutPath,
                         &c.Paths.PatchesLayoutPath, &c.Paths.ThreadsLayoutPath, &c.Paths.DetailsLayoutPath,
                         &c.Paths.ProductionDetailsLayoutPath, &c.Paths.RigGroupsPath, &c.Paths.ExportedFilesPath,
                         &c.Paths.TempFolder, &c.Paths.FSIToolsFolder, &c.Paths.DXFLogosFolder,
                         &c.Paths.FSITempFolder})
    *s = nom("/data/folder ") + "/";
  // A new boolean setting belongs in this list if true is not its default; otherwise a page that
  // dropped it could still give back an equal record.
  for (bool* b : {&c.Paths.DefaultExportPathIsProjectFolder, &c.StringVizad.FibreFileWithResinRatio,
                  &c.Misc.AutoSaveVizad, &c.Misc.AutoSaveRig, &c.Misc.AutoSaveRigIncludeMeshes, &c.Misc.ShowTrmO,
                  &c.Misc.Undo, &c.Misc.ExportDatFibDescriptionFile, &c.Misc.CheckVariablesBeforePanelExport,
                  &c.Misc.CheckBroadseamsBeforePanelExport, &c.Misc.CheckSlidesPosBeforePanelExport,
                  &c.Misc.CheckSymmetryBeforePanelExport, &c.Misc.CheckSeamsOrientationBeforePanelExport,
                  &c.Misc.CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport,
                  &c.Misc.VPNFileSaving, &c.Misc.FileSavingCompatibilityMode,
                  &c.Misc.ProposeSavePrintoutWhenSaveSail, &c.Misc.LockFilesWhenOpened,
                  &c.Misc.AutoLoadVizadIfTwzFileFound, &c.Misc.AlwaysSaveRelativeFilePathsInTwzFiles,
                  &c.Misc.AutoSaveTwzFile, &c.Misc.PrintoutDateIsPresentDay,
                  &c.Misc.PrintoutUseDefaultPrinterDefinition, &c.Misc.PrintOutAskCleanIfNewFilename,
                  &c.Misc.ShowMemoryUsageInformation, &c.Misc.RigTreeViewExpandNodesThatContainVizad,
                  &c.Misc.BackUpSettingsInRegistry, &c.Misc.ShowLoadAndSaveToolbar,
                  &c.Misc.ShowLabelsForNewOpenSaveButtons, &c.Misc.ShowPanelLayoutButton,
                  &c.Misc.ShowExportPanelsButton, &c.Misc.OpenedActionToolbar, &c.Misc.ActionToolbarAlwaysOnTop,
                  &c.Misc.FibreScriptsToolbarAlwaysOnTop, &c.Misc.ShortcutsToolbarAlwaysOnTop,
                  &c.Misc.GroupOutlineProfilesBroadseamsWindows, &c.TrmActions.RestoreActiveSteps,
                  &c.Veloscan.ShowDialogForEachImportedVeloscanSituation,
                  &c.PanelLayout.DisplayBroadseamsOnZoneSeams, &c.Misc.DisplayWarningIfSailGeoHeadParamsDiffer,
                  &c.Misc.ShowSailMeasurementsChangedWarningIn3DView, &c.TrimoraRemoteDataBase.Active,
                  &c.Admin.ReportMemoryLeaks, &c.ThirdPartiesModules.FanlowActive})
    *b = true;
  // The numbers must lie where the window does not correct them. The interval of 45 is above the
  // minimum of 30, and the undo level of 77 below the maximum of 1000.
  c.Misc.AutoSaveTimeInterval = 45;
  c.Misc.RecentFilesNumber = 12;
  c.Misc.UndoLevel = 77;
  c.Misc.MainWindowBottomMargin = -3;
  c.Misc.CSVFileExportSeparator = 1;
  c.Misc.TrdOrDesPublicFilesSavingMode = 2;
  c.Misc.ReelTypeFile = rtExtended;
  // Printout scales are rounded to two decimals on the way through, so the value here has no more
  // than two. The test of the normalisations uses 1.256 to show the rounding itself.
  c.Misc.PrintoutDrawingScale = 1.25f;
  c.Misc.PrintoutFontScale = 0.5f;
  c.ThumbNail.View3DLineWidth = 2.5f;
  c.ThumbNail.View3DBackGroundColor = 0x123456;
  c.StringVizad.FibreFileMinimumDenierValue = 150;
  c.Misc.SailIdentSeparator = "_";
  c.Misc.DefaultSailGeometryAssociationMode = 1;
  c.PanelLayout.DefaultMeshingMethodSeamLayout = 1;
  c.PanelLayout.DefaultMeshingMethodPatchLayout = 4;
  c.PanelLayout.MinimumMeshDensity = 0.37f;
  c.PanelLayout.MaximumMeshDensity = 1.5f;
  c.PanelLayout.StraightEdgeAccuracy = 0.00037f;
  c.BroadseamsWindow.LeechBeforeBroadseamingSymSailCalcMode = 1;
  c.BroadseamsWindow.DisplayWindowMode = 2;
  c.BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde = 0.4f;
  c.Admin.MouldSurfaceMode = 3;
  c.View3D.ModeCouleurAffichageCourburesGauss = 2;
  c.BrevixDefaultValues.GenoaTackRef = 0;
  // The records are compared with ==, without tolerance. Values with many digits, such as
  // 12.345678, would reveal a setting rebuilt from rounded text instead of being kept when its
  // field was not edited.
  c.View3D.RefScalePosX = 1.23456f;
  c.View3D.RefScalePosY = -0.5f;
  c.View3D.RefScalePosZ = 7;
  c.View3D.RefScaleRotX = 12.345678f;
  c.View3D.RefScaleRotY = -90;
  c.View3D.RefScaleRotZ = 0.001f;
  c.View3D.RefScaleMultX = 1.0001f;
  c.View3D.RefScaleMultY = 2;
  c.View3D.RefScaleMultZ = 0.333333f;
  c.View3D.DepthTestMode = 1;
  // Asking for a reset goes with empty save and load names, because the three are alternatives:
  // choosing to save later clears the reset.
  // WindowPositionsAreAnnouncedOnlyWhenChangedInThisOpening relies on reset being true already.
  c.confWindows.reset = true;
  c.confWindows.saveConfigInto = "";
  c.confWindows.loadConfigFrom = "";
  // This entry gives the list of window configurations something to show; the window-positions
  // test expects its name as item 0.
  t_confWindows saved;
  saved.nom = "Two screens";
  c.listConfWindows.push_back(saved);
  return c;
}

}  // namespace FormSetupTrimora_test

TEST(FormSetupTrimora, HiddenPagesPassTheirSettingsThroughUnchanged) {
  dialogsApplication();
  testsupport::ScriptedDialogs dialogs;
  const t_configRecord entree = reglagesComplets();
  const t_configRecord sortie = AllerRetourReglagesSetup(entree);
  // The same settings loaded and applied with no edit: nothing announced either.
  EXPECT_TRUE(dialogs.entries().empty());
  struct Cas {
    const char* partie;
    std::function<bool(const t_configRecord&, const t_configRecord&)> egal;
  };
  // Comparing part by part names the section that changed when something fails. The last row
  // compares whole records and so also covers members without a row of their own, such as
  // EmailSettings or listConfWindows.
  const std::vector<Cas> cas = {
      {"Paths", [](auto& a, auto& b) { return a.Paths == b.Paths; }},
      {"Misc", [](auto& a, auto& b) { return a.Misc == b.Misc; }},
      {"Units", [](auto& a, auto& b) { return a.Units == b.Units; }},
      {"View3D", [](auto& a, auto& b) { return a.View3D == b.View3D; }},
      {"ThumbNail", [](auto& a, auto& b) { return a.ThumbNail == b.ThumbNail; }},
      {"StringVizad", [](auto& a, auto& b) { return a.StringVizad == b.StringVizad; }},
      {"PanelLayout", [](auto& a, auto& b) { return a.PanelLayout == b.PanelLayout; }},
      {"BroadseamsWindow", [](auto& a, auto& b) { return a.BroadseamsWindow == b.BroadseamsWindow; }},
      {"Admin", [](auto& a, auto& b) { return a.Admin == b.Admin; }},
      {"TrimoraRemoteDataBase", [](auto& a, auto& b) { return a.TrimoraRemoteDataBase == b.TrimoraRemoteDataBase; }},
      {"Veloscan", [](auto& a, auto& b) { return a.Veloscan == b.Veloscan; }},
      {"TrmActions", [](auto& a, auto& b) { return a.TrmActions == b.TrmActions; }},
      {"BrevixDefaultValues", [](auto& a, auto& b) { return a.BrevixDefaultValues == b.BrevixDefaultValues; }},
      {"ThirdPartiesModules", [](auto& a, auto& b) { return a.ThirdPartiesModules == b.ThirdPartiesModules; }},
      {"KwoOnlineServices", [](auto& a, auto& b) { return a.KwoOnlineServices == b.KwoOnlineServices; }},
      {"confWindows", [](auto& a, auto& b) { return a.confWindows == b.confWindows; }},
      {"whole record", [](auto& a, auto& b) { return a == b; }},
  };
  for (const Cas& c : cas) EXPECT_TRUE(c.egal(entree, sortie)) << c.partie;

  // The normalisations the window makes.
  struct Normalisation {
    const char* nom;
    std::function<void(t_configRecord&)> regler;
    std::function<void(const t_configRecord&)> verifier;
  };
  // These are the loads that do not come back as they went in, next to a few that must. A folder
  // gains its "/", but a blank one stays empty instead of turning into the root folder. 1.256
  // becomes 1.26 and an undo level of 5000 becomes 1000. Display mode 3 becomes 1. The two meshing
  // methods have different defaults, 3 for seams and 2 for patches. The accuracy 0.0002f must
  // return exactly, so it is compared without tolerance.
  const std::vector<Normalisation> normalisations = {
      {"folder without delimiter", [](t_configRecord& c) { c.Paths.ModelsPath = "/rigs/models"; },
       [](const t_configRecord& c) { EXPECT_EQ(c.Paths.ModelsPath, "/rigs/models/"); }},
      {"empty temporary folder stays empty", [](t_configRecord& c) { c.Paths.TempFolder = ""; },
       [](const t_configRecord& c) { EXPECT_EQ(c.Paths.TempFolder, ""); }},
      {"FSI temporary folder trimmed", [](t_configRecord& c) { c.Paths.FSITempFolder = "  /tmp/fsi "; },
       [](const t_configRecord& c) { EXPECT_EQ(c.Paths.FSITempFolder, "/tmp/fsi/"); }},
      {"empty FSI temporary folder", [](t_configRecord& c) { c.Paths.FSITempFolder = "  "; },
       [](const t_configRecord& c) { EXPECT_EQ(c.Paths.FSITempFolder, ""); }},
      {"printout scale to two decimals", [](t_configRecord& c) { c.Misc.PrintoutDrawingScale = 1.256f; },
       [](const t_configRecord& c) { EXPECT_FLOAT_EQ(c.Misc.PrintoutDrawingScale, 1.26f); }},
      {"undo level limited", [](t_configRecord& c) { c.Misc.UndoLevel = 5000; },
       [](const t_configRecord& c) { EXPECT_EQ(c.Misc.UndoLevel, 1000); }},
      {"zero panel width limit is none", [](t_configRecord& c) {
         c.BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde = 0;
       },
       [](const t_configRecord& c) {
         EXPECT_EQ(c.BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde, -1.f);
       }},
      {"display window mode 3 reads as both", [](t_configRecord& c) { c.BroadseamsWindow.DisplayWindowMode = 3; },
       [](const t_configRecord& c) { EXPECT_EQ(c.BroadseamsWindow.DisplayWindowMode, 1); }},
      {"unknown meshing method takes the default", [](t_configRecord& c) {
         c.PanelLayout.DefaultMeshingMethodSeamLayout = 8;
         c.PanelLayout.DefaultMeshingMethodPatchLayout = -2;
       },
       [](const t_configRecord& c) {
         EXPECT_EQ(c.PanelLayout.DefaultMeshingMethodSeamLayout, 3);
         EXPECT_EQ(c.PanelLayout.DefaultMeshingMethodPatchLayout, 2);
       }},
      {"tiny straight-edge accuracy kept", [](t_configRecord& c) { c.PanelLayout.StraightEdgeAccuracy = 0.0002f; },
       [](const t_configRecord& c) { EXPECT_EQ(c.PanelLayout.StraightEdgeAccuracy, 0.0002f); }},
      {"third-party setting left alone", [](t_configRecord& c) { c.ThirdPartiesModules.ZeltActive = true; },
       [](const t_configRecord& c) { EXPECT_TRUE(c.ThirdPartiesModules.ZeltActive); }},
  };
  for (const Normalisation& n : normalisations) {
    SCOPED_TRACE(n.nom);
    // Starting from the full record, which passes unchanged, leaves the one setting altered by
    // regler as the only possible cause of a difference.
    t_configRecord r = reglagesComplets();
    n.regler(r);
    n.verifier(AllerRetourReglagesSetup(r));
  }
}

TEST(FormSetupTrimora, AnEditedAccuracyIsReadInTheSmallUnit) {
  Fenetre w;
  t_configRecord r = reglagesDeBase();
  w.f.Initialise(r, nullptr);
  EXPECT_EQ(texteDe(w.f.EditStraightEdgeAccuracy), "0.20");
  // The typed number is in the small unit, millimetres here, so 0.5 is divided by 1000 and stored
  // as 0.0005 m. Taking it in the large unit would store 0.5.
  w.f.EditStraightEdgeAccuracy->setText("0.5");
  // The rotation edits are held in an array in the order of the axes, so index 0 is the field that
  // ends up in RefScaleRotX.
  w.f.EditRefScaleRot[0]->setText("45.5");
  w.f.EcrireControles();
  EXPECT_FLOAT_EQ(w.f.f_config.PanelLayout.StraightEdgeAccuracy, 0.0005f);
  EXPECT_FLOAT_EQ(w.f.f_config.View3D.RefScaleRotX, 45.5f);
}

TEST(FormSetupTrimora, WindowPositionsAreAnnouncedOnlyWhenChangedInThisOpening) {
  dialogsApplication();
  testsupport::ScriptedDialogs dialogs;
  Fenetre w;
  t_configRecord r = reglagesComplets();  // reset already asked
  w.f.Initialise(r, nullptr);
  EXPECT_TRUE(w.f.RadioButtonResetWindowsPositions->isChecked());
  // The reset was already in the loaded settings, so storing it again announces nothing. The
  // message depends on a difference from what was loaded, not on the radio button being checked.
  w.f.EcrireControles();
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_TRUE(w.f.f_config.confWindows.reset);

  w.f.RadioButtonSaveWindowsPositions->setChecked(true);
  // setEditText puts in a name without selecting an item, as when a user types a new
  // configuration. "Laptop" is therefore stored although the list offers only "Two screens".
  w.f.ComboBoxWindowsConfigurations->setEditText("Laptop");
  w.f.EcrireControles();
  // ASSERT and not EXPECT, because the next line indexes the first entry and the test must stop if
  // there is none.
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].text, kMessagePositions);
  EXPECT_FALSE(w.f.f_config.confWindows.reset);
  EXPECT_EQ(w.f.f_config.confWindows.saveConfigInto, "Laptop");
  EXPECT_EQ(w.f.f_config.confWindows.loadConfigFrom, "");
  EXPECT_EQ(w.f.ComboBoxWindowsConfigurations->itemText(0), "Two screens");
}

TEST(FormSetupTrimora, BadSettingsLoadWithoutCrashAndKeepWhatTheListsCannotShow) {
  Fenetre w;
  t_configRecord r = reglagesDeBase();
  // Three kinds of unusable unit are covered: numbers outside the tables (200 and 99), a unit that
  // is no length (TU_KNOT), and a length given as the angle unit (TU_MM). Each must leave its list
  // without a selection.
  r.Units.Large = t_Unite(200);
  r.Units.Small = TU_KNOT;
  r.Units.Angle = TU_MM;
  r.Units.MassSmall = t_Unite(99);
  r.Units.DigitsLarge = -7;
  r.Units.DigitsSmall = 1000;
  r.Misc.CSVFileExportSeparator = 9;
  r.Misc.ReelTypeFile = t_ReelTypeEnum(17);
  r.Admin.MouldSurfaceMode = -4;
  r.View3D.Device3DConnexionMode = 5;
  r.View3D.ReferencePlanHeight = std::numeric_limits<float>::quiet_NaN();
  r.View3D.FactRotation = std::numeric_limits<float>::infinity();
  r.View3D.RefScalePosX = std::numeric_limits<float>::quiet_NaN();
  r.PanelLayout.StraightEdgeAccuracy = std::numeric_limits<float>::quiet_NaN();
  r.Paths.MRulesPath = std::string(10000, 'p');
  r.Paths.PanelEditor = std::string(10000, 'e');
  r.BrevixDefaultValues.GenoaTackRef = 1 << 30;
  w.f.Initialise(r, nullptr);
  EXPECT_EQ(w.f.ComboBoxLargeUnit->currentIndex(), -1);
  EXPECT_EQ(w.f.ComboBoxSmallUnit->currentIndex(), -1);
  EXPECT_EQ(w.f.ComboBoxAngleUnit->currentIndex(), -1);
  EXPECT_EQ(w.f.ComboBoxMassUnitSmall->currentIndex(), -1);
  w.f.EcrireControles();
  // Where a list has no selection, writing back leaves the loaded number alone, so a setting the
  // window cannot show is not lost. Numeric controls behave differently and bring the value into
  // their range: the digits -7 and 1000 become 0 and 4.
  const t_configRecord& s = w.f.f_config;
  EXPECT_EQ(s.Units.Large, t_Unite(200));
  EXPECT_EQ(s.Units.Small, TU_KNOT);
  EXPECT_EQ(s.Units.Angle, TU_MM);
  EXPECT_EQ(s.Units.MassSmall, t_Unite(99));
  EXPECT_EQ(s.Units.DigitsLarge, 0);
  EXPECT_EQ(s.Units.DigitsSmall, 4);
  EXPECT_EQ(s.Misc.CSVFileExportSeparator, 9);
  EXPECT_EQ(s.Misc.ReelTypeFile, t_ReelTypeEnum(17));
  EXPECT_EQ(s.Admin.MouldSurfaceMode, -4);
  EXPECT_EQ(s.View3D.Device3DConnexionMode, 5);
  // Infinity ends at the top position of the bar, 19, and is stored as 19 / 8 = 2.375. That value
  // is exact in binary, so plain equality holds.
  EXPECT_EQ(s.View3D.FactRotation, 19.f / 8);
  // NaN is not equal even to itself, so it has to be tested with isnan. It survives because the
  // accuracy field was not edited.
  EXPECT_TRUE(std::isnan(s.PanelLayout.StraightEdgeAccuracy));
  // Both long strings must return without being cut: the folder gains its closing "/", the file
  // name gains nothing. QLineEdit accepts 32767 characters by default, which leaves room for the
  // 10000 used here.
  EXPECT_EQ(s.Paths.MRulesPath, std::string(10000, 'p') + "/");
  EXPECT_EQ(s.Paths.PanelEditor, std::string(10000, 'e'));
  // An out-of-range GenoaTackRef is not kept as the list settings above are: it falls back to -1.
  EXPECT_EQ(s.BrevixDefaultValues.GenoaTackRef, -1);
}

TEST(FormSetupTrimora, SwatchesTakeTheChosenColourOnlyOnApply) {
  Fenetre w;
  t_configRecord r = reglagesDeBase();
  r.View3D.BackGroundColor = 0x00FF00;
  w.f.Initialise(r, nullptr);
  // The start value is no colour used in this test, so finding 0x00FF00 afterwards shows both that
  // the chooser was called and that it was offered the current setting.
  TColor propose = -1;
  // This function stands in for the colour dialog: it receives the present colour by reference,
  // replaces it, and returns true to accept the choice.
  w.f.f_choisirCouleur = [&](TColor& c) {
    propose = c;
    c = 0x0000FF;
    return true;
  };
  // The release alone triggers the choice; no press is sent first. The button that caused the
  // event is the left one, while the set of buttons still held is empty, as it is once the button
  // is up.
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w.f.ShapeBgColor, &relache);
  EXPECT_EQ(propose, 0x00FF00);
  // The accepted colour is held by the window until then. The record still has the old one here
  // and changes only with EcrireControles.
  EXPECT_EQ(w.f.f_config.View3D.BackGroundColor, 0x00FF00);
  w.f.EcrireControles();
  EXPECT_EQ(w.f.f_config.View3D.BackGroundColor, 0x0000FF);
}

TEST(FormSetupTrimora, EveryCheckBoxAndEditCarriesASetting) {
  Fenetre w;
  const t_configRecord base = reglagesDeBase();
  // The outside interfaces are not enabled in the viewer: their boxes carry nothing.
  const std::vector<std::string> sansReglage = {"CheckBoxFanlowActive", "CheckBoxZeltActive"};
  // The counters are compared with fixed totals at the end, so a search that found nothing, or a
  // control added or removed, fails the test. Adding a check box or an edit box with a setting
  // means raising the matching total.
  int cases = 0, edits = 0;
  for (QCheckBox* c : w.f.findChildren<QCheckBox*>()) {
    const std::string nom = c->objectName().toStdString();
    if (std::find(sansReglage.begin(), sansReglage.end(), nom) != sansReglage.end()) continue;
    SCOPED_TRACE(nom);
    // Loading the base record again undoes the previous turn, so a difference from base can come
    // only from the control changed in this turn. The check asks that some setting changed, not
    // which one.
    w.f.Initialise(base, nullptr);
    c->setChecked(!c->isChecked());
    w.f.EcrireControles();
    EXPECT_FALSE(w.f.f_config == base);
    ++cases;
  }
  for (QLineEdit* e : w.f.findChildren<QLineEdit*>()) {
    const std::string nom = e->objectName().toStdString();
    // rfind with position 0 can match only at the start, so this keeps the names that begin with
    // "Edit". Combo boxes and spin boxes contain line edits of their own, which findChildren also
    // returns.
    if (nom.rfind("Edit", 0) != 0) continue;  // the edit boxes inside lists and spins
    SCOPED_TRACE(nom);
    w.f.Initialise(base, nullptr);
    // "7" can be read as a number and also serves as plain text, so the same input suits scales,
    // lengths, paths and names alike.
    e->setText("7");
    w.f.EcrireControles();
    EXPECT_FALSE(w.f.f_config == base);
    ++edits;
  }
  EXPECT_EQ(cases, 78);
  EXPECT_EQ(edits, 70);
}
