// The mainsail input window through its controls, and hosted by the boat window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "measure_qt_app.h"

namespace gv_kwo_window_test {

// Qt widgets cannot be built before the application object exists, so the fixture and the hosted
// test both call this before they create their first window.
void ApplicationGvKwo() { measure_qt_app::Application(); }

// Metres, millimetres and degrees (the defaults).
t_unitesGeometrie MetresGv() { return {}; }

// Reads under MetresGv() whatever units are in force, so it suits only edits filled in metric
// units. The last argument is a length no test expects, so getting it back would fail the
// comparison.
double Lire(QLineEdit* e) { return LireLongueur(e->text().toStdString(), MetresGv(), -12345); }

// Each test gets a fresh window bound to the address of gv. A test changes gv and calls Remplir()
// to see the controls follow, or changes controls and calls FillGeometryWithInterface() to see gv
// follow. Neither direction happens by itself.
class GvKwoWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ApplicationGvKwo();
    // The units are set before the window is built and filled, because the texts the tests compare
    // depend on them.
    SetUnitesGeometrie(MetresGv());
    f = std::make_unique<TFormGeometryGvKwo>(nullptr, 96);
    f->SetGeometry(&gv);
  }
  void TearDown() override {
    // The window goes first, while the units, the scripted dialogs and the sheet it points to
    // still exist.
    f.reset();
    OublierUnitesGeometrie();
  }
  // Copies gv into the controls. The string the call takes by reference is dropped here, since
  // these tests look only at the controls.
  void Remplir() {
    std::string e;
    f->FillInterfaceWithGeometry(e);
  }
  // Declared before the window so that it is in place for the window's whole life. Its texts()
  // list lets a test prove that a message was shown, or that none was.
  testsupport::ScriptedDialogs dialogues;
  t_GvKwoOD gv;
  t_BoatGenOD bateau;
  std::unique_ptr<TFormGeometryGvKwo> f;
};

// After raz() the leech is -1 and the boom angle 90, so the angle is the known side and the leech
// shown is worked out from it. With luff 10.3 and foot 3.2 that is sqrt(106.09 + 10.24), about
// 10.786. The all-zero sheet must give 0 without raising a dialog.
TEST_F(GvKwoWindow, ResetSheetOpensOnTheBoomAngle) {
  struct Cas {
    float luff, foot;
    double leech;
  };
  for (const Cas& c : {Cas{10.3f, 3.2f, std::hypot(10.3, 3.2)}, Cas{0, 0, 0}}) {
    gv.raz();
    gv.f_B_MAXLUFF = c.luff;
    gv.f_B_MAXFOOT = c.foot;
    ASSERT_EQ(gv.f_B_MAXLEECH, -1);
    ASSERT_EQ(gv.f_B_BOOMANGLE, 90);
    Remplir();
    EXPECT_TRUE(f->RadioButtonBoomAngle->isChecked());
    EXPECT_EQ(LireAngle(f->LabeledEditBoomAngle->text().toStdString(), MetresGv(), -1), 90);
    EXPECT_NEAR(Lire(f->LabeledEditMaxLeech), c.leech, 1e-3);
  }
  EXPECT_TRUE(dialogues.texts().empty());
}

// Luff, foot and leech form a triangle whose angle between luff and foot is the boom angle. The
// selected radio button says which of leech and angle is the input; the other one is recomputed.
TEST_F(GvKwoWindow, MaxLeechAndBoomAngleFollowEachOther) {
  Remplir();
  struct Cas {
    const char *luff, *foot, *leech;
    double angle;
  };
  // The angle follows the law of cosines: 3, 4, 5 gives (9 + 16 - 25) / 24 = 0, so 90°, and 10,
  // 10, 10 gives 100 / 200 = 0.5, so 60°. Where no triangle exists, or a zero side would make the
  // divisor zero, the answer falls back to 90.
  const Cas cas[] = {
      {"10.3", "3.2", "20", 90},  // longer than luff plus foot
      {"0", "3.2", "5", 90},
      {"10.3", "0", "5", 90},
      {"3", "4", "5", 90},
      {"10", "10", "10", 60},
  };
  f->RadioButtonMaxLeech->setChecked(true);
  for (const Cas& c : cas) {
    f->LabeledEditMaxLuff->setText(c.luff);
    f->LabeledEditMaxFoot->setText(c.foot);
    f->LabeledEditMaxLeech->setText(c.leech);
    // setText() produces no key event, so a key release is sent by hand to play the end of a
    // keystroke before the angle is read.
    QKeyEvent haut(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(f->LabeledEditMaxLeech, &haut);
    EXPECT_NEAR(LireAngle(f->LabeledEditBoomAngle->text().toStdString(), MetresGv(), -1), c.angle, 0.05) << c.leech;
  }
  // Typing in the boom angle edit takes the boom angle side.
  f->LabeledEditMaxLuff->setText("10.3");
  f->LabeledEditMaxFoot->setText("3.2");
  // Only the key press is sent here, to show that it moves the radio button. The text is then
  // replaced and the update called directly, in place of a key release.
  QKeyEvent bas(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, "8");
  QApplication::sendEvent(f->LabeledEditBoomAngle, &bas);
  EXPECT_TRUE(f->RadioButtonBoomAngle->isChecked());
  f->LabeledEditBoomAngle->setText("88");
  f->UpdateMaxLeechBoomAngle();
  // At 88° the leech is sqrt(116.33 - 65.92 * cos 88°), about 10.68, a little shorter than the
  // 10.786 of a right angle.
  EXPECT_NEAR(Lire(f->LabeledEditMaxLeech), cote_triangle_2_cotes_angle_deg(10.3f, 3.2f, 88), 1e-3);
  f->FillGeometryWithInterface();
  // Only the input side is stored: with the angle selected the leech goes back to -1, so the sheet
  // never holds a leech and an angle that could disagree.
  EXPECT_EQ(gv.f_B_MAXLEECH, -1);
  EXPECT_FLOAT_EQ(gv.f_B_BOOMANGLE, 88);
}

// With method 1 the window shows the maximum less the margin: 10.3 - 0.05 = 10.250 for the luff
// and 3.2 - 0.1 = 3.100 for the foot. The sheet still stores margins, so writing back does the
// reverse subtraction.
TEST_F(GvKwoWindow, FinalLuffMethodShowsFinalsInsteadOfMargins) {
  gv.f_B_MeasurementMethod = 1;
  gv.f_B_MAXLUFF = 10.3f;
  gv.f_B_MAXFOOT = 3.2f;
  gv.f_B_HEADMARGIN = 0.05f;
  gv.f_B_CLEWMARGIN = 0.1f;
  Remplir();
  EXPECT_EQ(f->ComboBoxMeasurementMethod->currentIndex(), 1);
  EXPECT_EQ(f->LabeledEditFinalLuff->text(), "10.250");
  EXPECT_EQ(f->LabeledEditFinalFoot->text(), "3.100");
  EXPECT_EQ(f->LabeledEditHeadMargin->text(), "");
  EXPECT_EQ(f->LabeledEditClewMargin->text(), "");
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements3->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelBoatMeasurements2->isHidden());
  // Spoils the stored margin so that the 0.05 found below can only come from 10.3 - 10.25, not
  // from a value left untouched.
  gv.f_B_HEADMARGIN = 7;
  f->FillGeometryWithInterface();
  EXPECT_NEAR(gv.f_B_HEADMARGIN, 0.05, 1e-6);
  EXPECT_NEAR(gv.f_B_CLEWMARGIN, 0.1, 1e-6);
  f->LabeledEditFinalLuff->clear();  // an empty final luff keeps the margin
  f->FillGeometryWithInterface();
  EXPECT_NEAR(gv.f_B_HEADMARGIN, 0.05, 1e-6);

  // Method 2 shares combo index 1 with method 1, yet shows margins instead of finals, so the index
  // alone does not tell the two apart. The unset method -1 falls on index 0.
  for (const auto& [methode, index] : {std::pair{2, 1}, {-1, 0}}) {
    gv.f_B_MeasurementMethod = methode;
    Remplir();
    EXPECT_EQ(f->ComboBoxMeasurementMethod->currentIndex(), index);
    EXPECT_EQ(f->LabeledEditFinalLuff->text(), "");  // only method 1 shows finals
    EXPECT_EQ(f->LabeledEditHeadMargin->text(), "0.050");
  }
}

// The choice between boat and sail measurements hides or disables controls but does not filter
// what is saved: a max luff typed into a disabled edit still reaches the sheet.
TEST_F(GvKwoWindow, ControlsReachTheSheetWhateverTheirVisibility) {
  gv.f_B_MAXLUFF = 9;
  gv.f_S_FOOT = 3.3f;
  gv.f_identificateur = "OLD";
  Remplir();
  f->RadioButtonSailMeasurements->setChecked(true);
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements1->isHidden());
  EXPECT_FALSE(f->LabeledEditMaxLuff->isEnabled());
  f->LabeledEditMaxLuff->setText("12.5");
  f->LabeledEditLuff->setText("11.9");
  f->LabeledEditFoot->clear();
  // The outer blanks and the tab must go while the space inside the identifier stays.
  f->LabeledEditMeasurementID->setText("  MAIN 2 \t");
  f->MemoComment->setPlainText("two reefs\nfull battens");

  std::string erreurs, ident;
  // A snapshot taken before the check. CheckInputValues() must work on a sheet of its own, so gv
  // still holds 9 and OLD although the controls already say 12.5 and MAIN 2.
  t_GvKwoOD avant;
  avant.TransfererFrom(gv);
  EXPECT_FALSE(f->CheckInputValues(erreurs, ident));  // the reset scratch sheet has no leech
  EXPECT_EQ(ident, "MAIN 2");
  EXPECT_NE(erreurs.find("Leech"), std::string::npos);
  EXPECT_EQ(gv.f_B_MAXLUFF, avant.f_B_MAXLUFF);
  EXPECT_EQ(gv.f_identificateur, "OLD");

  f->FillGeometryWithInterface();
  EXPECT_EQ(gv.f_ISBOATMEASUREMENT, 0);
  EXPECT_FLOAT_EQ(gv.f_B_MAXLUFF, 12.5f);
  EXPECT_FLOAT_EQ(gv.f_S_LUFF, 11.9f);
  EXPECT_FLOAT_EQ(gv.f_S_FOOT, 3.3f);  // empty keeps
  EXPECT_EQ(gv.f_identificateur, "MAIN 2");
  // The edit control separates lines with a bare line feed; the sheet stores carriage return plus
  // line feed.
  EXPECT_EQ(gv.f_COMMENT, "two reefs\r\nfull battens");
}

// The plain estimate takes luff from P, foot from E, leech as the hypotenuse sqrt(100 + 16), and
// head as 1% of the luff, here 0.1. The second button differs in the head, which becomes a third
// of E: 4 / 3.
TEST_F(GvKwoWindow, EstimatesComeFromTheBoatsPAndE) {
  Remplir();
  f->RadioButtonSailMeasurements->setChecked(true);
  f->LabeledEditLuff->setText("1.0");
  f->SpeedButtonEstimateMeasurement->click();  // no boat: nothing
  EXPECT_EQ(f->LabeledEditLuff->text(), "1.0");
  EXPECT_TRUE(f->RadioButtonMeasurementMode->isChecked());

  bateau.f_P = 10;
  bateau.f_E = 4;
  f->InitValuesFromBoatPC(&bateau);
  // Ticked beforehand so that the test can see the estimate clear it.
  f->CheckBoxCustomLeechRoach->setChecked(true);
  f->SpeedButtonEstimateMeasurement->click();
  EXPECT_NEAR(Lire(f->LabeledEditLuff), 10, 1e-6);
  EXPECT_NEAR(Lire(f->LabeledEditFoot), 4, 1e-6);
  EXPECT_NEAR(Lire(f->LabeledEditLeech), std::sqrt(116.0), 1e-3);
  EXPECT_NEAR(Lire(f->LabeledEditHead), 0.1, 1e-6);
  EXPECT_FALSE(f->CheckBoxCustomLeechRoach->isChecked());
  EXPECT_TRUE(f->RadioButtonModeIJPE->isChecked());
  EXPECT_FALSE(f->RadioButtonMeasurementMode->isChecked());
  f->SpeedButtonEstimateMeasurementGVCorne->click();
  EXPECT_NEAR(Lire(f->LabeledEditHead), 4.0 / 3, 1e-3);
  EXPECT_TRUE(dialogues.texts().empty());

  // click() is used rather than setChecked() to act as the user would. The reminder appears on
  // this switch back to measurement mode; the estimates before it raised no dialog.
  f->RadioButtonMeasurementMode->click();  // leaving quotation mode
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "Please check that you don't leave some estimated measurements.");

  f->LabeledEditFinalLuff->clear();
  f->ButtonUsePClick();
  f->ButtonUseEClick();
  EXPECT_NEAR(Lire(f->LabeledEditFinalLuff), 10, 1e-6);
  EXPECT_NEAR(Lire(f->LabeledEditFinalFoot), 4, 1e-6);
}

// The parameter picks the kind of head: 6 gives a third of E, 4.5 / 3 = 1.5, and 2 gives 1% of P,
// 0.12.
TEST_F(GvKwoWindow, AutomaticModeSwitchesToSailMeasurementsAndEstimates) {
  bateau.f_P = 12;
  bateau.f_E = 4.5f;
  for (const auto& [param, tete] : {std::pair{6, 1.5}, {2, 0.12}}) {
    // The sheet is never written in this loop, so refilling from it brings the window back to boat
    // measurements for the second pass.
    Remplir();
    f->InitValuesFromBoatPC(&bateau);
    ASSERT_TRUE(f->RadioButtonBoatMeasurements->isChecked());
    f->LaunchActionsModeAuto(param);
    EXPECT_TRUE(f->RadioButtonSailMeasurements->isChecked());
    EXPECT_FALSE(f->TBXAlignmentPanelSailMeasurements->isHidden());
    EXPECT_NEAR(Lire(f->LabeledEditHead), tete, 1e-3) << param;
    EXPECT_TRUE(f->RadioButtonModeIJPE->isChecked());
  }
}

// Ticking or clearing the box by hand resets both camber texts, but filling from the sheet must
// not, or the stored 7.1 and 0.3 would be lost on opening. A cleared box leaves position -1, and a
// sheet saved that way reopens with the box clear.
TEST_F(GvKwoWindow, CustomLeechRoachBoxResetsTheCamberTexts) {
  gv.f_BS_LEECHROACHCAMBERPOS = 7.1f;
  gv.f_BS_LEECHROACHCAMBER = 0.3f;
  Remplir();
  EXPECT_TRUE(f->CheckBoxCustomLeechRoach->isChecked());
  EXPECT_EQ(f->LabeledEditLeechRoachMaxCamberValue->text(), "0.300");  // not reset while filling
  f->CheckBoxCustomLeechRoach->click();
  EXPECT_EQ(f->LabeledEditLeechRoachMaxCamberValue->text(), "0.000");
  EXPECT_EQ(f->LabeledEditLeechRoachMaxCamberPosition->text(), "-1.0");
  EXPECT_TRUE(f->TBXAlignmentPanelCustomLeechRoach->isHidden());
  f->FillGeometryWithInterface();
  EXPECT_EQ(gv.f_BS_LEECHROACHCAMBERPOS, -1);
  Remplir();
  EXPECT_FALSE(f->CheckBoxCustomLeechRoach->isChecked());
  f->CheckBoxCustomLeechRoach->click();
  EXPECT_EQ(f->LabeledEditLeechRoachMaxCamberPosition->text(), "0.000");
  EXPECT_FALSE(f->TBXAlignmentPanelCustomLeechRoach->isHidden());
}

// ---- Leech roach estimate

// A rig sheet of luff 10, foot 4 (boom at 90°), head 0.2, and its boat.
void RigReference(t_GvKwoOD& s, t_BoatGenOD& b, float p_tackToBackstay, float p_crane) {
  s.f_ISBOATMEASUREMENT = 1;
  s.f_B_MAXLUFF = 10;
  s.f_B_MAXFOOT = 4;
  s.f_B_BOOMANGLE = 90;
  s.f_B_HEAD = 0.2f;
  b.f_P = 10;
  // Places the top of the mast 0.3 above the max luff, so the upper end of the backstay is at
  // height 10.3.
  b.f_MainMaxLuffToTopMast = 0.3f;
  // The crane carries the upper end of the backstay aft of the mast, while the next field gives
  // the distance aft of the tack at deck level.
  b.f_CraneLength = p_crane;
  b.f_TackToBackStay = p_tackToBackstay;
}

// A backstay 100 away never limits the curve, so the depth stays at its ceiling of 0.3 of the
// chord. The chord is hypot(3.8, 10), about 10.698, giving a depth near 3.209 and, with no
// position set in the sheet, a position near 5.349.
TEST(GvKwoLeechRoach, FarBackstayLeavesTheFullDepthAtMidChord) {
  t_GvKwoOD s;
  t_BoatGenOD b;
  RigReference(s, b, 100, 0);
  const t_estimationCreuxChute e = EstimerCreuxChute(s, b);
  EXPECT_NEAR(e.longueurCorde, std::hypot(4.0 - 0.2, 10.0), 1e-4);
  EXPECT_FLOAT_EQ(e.va, 0.3f);
  EXPECT_NEAR(e.creux, 0.3 * e.longueurCorde, 1e-5);
  EXPECT_NEAR(e.position, 0.5 * e.longueurCorde, 1e-5);
}

TEST(GvKwoLeechRoach, BackstayAcrossTheChordEndsJustBelowZero) {
  t_GvKwoOD s;
  t_BoatGenOD b;
  // The backstay rises from the foot ahead of the clew to a crane far aft: it separates
  // clew and head, so every curve between them crosses it.
  RigReference(s, b, 2, 8);
  const t_estimationCreuxChute e = EstimerCreuxChute(s, b);
  // No depth clears, so the search comes down from 0.3 past zero and stops at its first negative
  // value, less than 0.001 below.
  EXPECT_LT(e.va, 0);
  EXPECT_GT(e.va, -0.001);
}

TEST(GvKwoLeechRoach, DepthIsTheLargestThatClearsTheBackstay) {
  t_GvKwoOD s;
  t_BoatGenOD b;
  RigReference(s, b, 4.8f, 0.15f);
  // A position set in the sheet replaces the mid-chord default. It is a length along the chord: 6
  // / 10.698 gives the fraction r, about 0.561.
  s.f_BS_LEECHROACHCAMBERPOS = 6;
  const t_estimationCreuxChute e = EstimerCreuxChute(s, b);

  // The same plane worked out here: no rake, u up, aft is -x.
  const double luff = 10, foot = 4;
  const t_vect2 clew{float(-foot), 0};  // the boom at 90°
  const t_vect2 head{-0.2f, float(luff)};
  const double L = std::hypot(clew[0] - head[0], clew[1] - head[1]);
  ASSERT_NEAR(e.longueurCorde, L, 1e-4);
  const double r = 6 / L;
  const t_vect2 k{-0.15f, float(luff + 0.3)};
  double bsX = -4.8;
  // The deck point moves forward by 0.033 of the clearance at the depth over its height fraction.
  const double y = r * luff;
  // Height fraction at which the backstay is level with the deepest point of the curve: 5.609 /
  // 10.3, about 0.545.
  const double t = y / k[1];
  const double xBackstay = bsX + (k[0] - bsX) * t;
  const double clearance = std::fabs(xBackstay);
  const double longueur = std::hypot(k[0] - bsX, k[1]);
  const double fraction = std::hypot(xBackstay - bsX, y) / longueur;
  // Aft is negative, so adding moves the deck point forward. Here the clearance is about 2.268 and
  // the shift 0.033 * 2.268 / 0.545, about 0.137, which takes the deck point from -4.8 to about
  // -4.663.
  bsX += 0.033 * clearance / fraction;
  const t_vect2 bs{float(bsX), 0};
  // The bisection below needs a bracket: a flat leech must clear the backstay and the full 0.3
  // must cross it. Without both, its result would mean nothing.
  ASSERT_FALSE(PatarasCoupeChute(clew, head, 0, float(r), bs, k));
  ASSERT_TRUE(PatarasCoupeChute(clew, head, 0.3f, float(r), bs, k));
  double bas = 0, haut = 0.3;  // clears, crosses
  // Each pass keeps bas on the clearing side and haut on the crossing side. Forty halvings of 0.3
  // leave a gap far below float precision.
  for (int i = 0; i < 40; ++i) {
    const double m = (bas + haut) / 2;
    (PatarasCoupeChute(clew, head, float(m), float(r), bs, k) ? haut : bas) = m;
  }
  EXPECT_NEAR(e.position, 6, 1e-4);
  // The estimate steps down by 0.0005 of the chord.
  EXPECT_LE(e.va, haut + 1e-6);
  // A search that goes down in steps may stop up to one step under the true limit, so the
  // tolerance is that step times the chord, about 0.0053, plus a little for rounding.
  EXPECT_NEAR(e.creux, bas * L, 0.0005 * L + 1e-4);
  EXPECT_FALSE(PatarasCoupeChute(clew, head, e.va, float(r), bs, k));
}

TEST(GvKwoLeechRoach, DegenerateTrianglesGiveNoNaN) {
  // With luff 10 and foot 4 a leech must lie between 6 and 14. Lengths of 0 and 30 put the cosine
  // at 1.45 and -9.8, where an unguarded arc cosine returns NaN. The angle of -1 makes the leech
  // the input.
  for (float leech : {0.0f, 30.0f}) {
    t_GvKwoOD s;
    t_BoatGenOD b;
    RigReference(s, b, 3, 0.2f);
    s.f_B_BOOMANGLE = -1;
    s.f_B_MAXLEECH = leech;
    const t_estimationCreuxChute e = EstimerCreuxChute(s, b);
    EXPECT_FALSE(std::isnan(e.creux));
    EXPECT_FALSE(std::isnan(e.position));
    EXPECT_LE(e.creux, 0.3 * e.longueurCorde + 1e-6);
  }
  // A blank sheet on the sail measurements side, with a default boat: nothing has a length, and
  // the depth must come out as exactly 0.
  t_GvKwoOD vide;
  vide.f_ISBOATMEASUREMENT = 0;
  const t_estimationCreuxChute e = EstimerCreuxChute(vide, t_BoatGenOD());
  EXPECT_FALSE(std::isnan(e.creux));
  EXPECT_EQ(e.creux, 0);
}

TEST_F(GvKwoWindow, LeechRoachButtonWritesTheEstimate) {
  RigReference(gv, bateau, 100, 0);
  Remplir();
  f->LabeledEditLeechRoachMaxCamberPosition->clear();
  f->SpeedButtonEstimateLeechRoachClick();  // no boat: nothing
  EXPECT_EQ(f->LabeledEditLeechRoachMaxCamberPosition->text(), "");
  f->InitValuesFromBoatPC(&bateau);
  f->SpeedButtonEstimateLeechRoachClick();
  const double L = std::hypot(3.8, 10.0);
  EXPECT_NEAR(Lire(f->LabeledEditLeechRoachMaxCamberPosition), 0.5 * L, 1e-3);
  EXPECT_NEAR(Lire(f->LabeledEditLeechRoachMaxCamberValue), 0.3 * L, 1e-3);
}

// ---- Defaults, captions, hints, design inputs

TEST_F(GvKwoWindow, BoatDefaultsFillOnlyWhatIsMissing) {
  t_unitesGeometrie u = MetresGv();
  u.large = TU_FOOT_IMPERIAL;
  SetUnitesGeometrie(u);
  Remplir();
  bateau.f_P = 12;
  bateau.f_E = 4;
  bateau.f_jauge = "IRC";
  // A typed value must survive letter for letter, not be parsed and written out again in another
  // form.
  f->LabeledEditMaxLuff->setText("32'9.08\"");
  // Not empty, but so small that it counts as missing and gives way to the boat's E.
  f->LabeledEditMaxFoot->setText("0.005");
  f->ComboBoxJauge->setCurrentText("");
  f->GetDefaultValuesFromBoatPC(&bateau);
  f->GetDefaultValuesFromBoatPC(&bateau);  // the tab shown again
  EXPECT_EQ(f->LabeledEditMaxLuff->text(), "32'9.08\"");
  EXPECT_EQ(f->LabeledEditMaxFoot->text().toStdString(), LongueurVersTexte(4, u));
  EXPECT_EQ(f->ComboBoxJauge->currentText(), "IRC");
  // Filling in the rule from the boat must also refresh the girth captions, as choosing it by hand
  // does.
  EXPECT_EQ(f->Legende(f->LabeledEditM_78), "MUW (7/8)");
  f->LabeledEditMaxLuff->clear();
  f->GetDefaultValuesFromBoatPC(&bateau);
  EXPECT_EQ(f->LabeledEditMaxLuff->text().toStdString(), LongueurVersTexte(12, u));
  // A null boat must be accepted; reaching the end of the test is the check.
  f->GetDefaultValuesFromBoatPC(nullptr);
}

// The rule name is compared with its case: "irc" gets the same general captions as an empty rule.
// Both come after IMS in the table, so captions left over from the previous rule would be noticed.
TEST_F(GvKwoWindow, GirthCaptionsFollowTheRuleExactly) {
  const std::pair<const char*, std::array<const char*, 4>> cas[] = {
      {"IRC", {"MUW (7/8)", "MTW (3/4)", "MHW (1/2)", "MLW (1/4)"}},
      {"IMS", {"MGT (7/8)", "MGU (3/4)", "MGM (1/2)", "MGL (1/4)"}},
      {"irc", {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)", "Bottom girth (1/4)"}},
      {"", {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)", "Bottom girth (1/4)"}},
  };
  for (const auto& [regle, legendes] : cas) {
    f->ComboBoxJauge->setCurrentText(regle);
    EXPECT_EQ(f->Legende(f->LabeledEditM_78), legendes[0]) << regle;
    EXPECT_EQ(f->Legende(f->LabeledEditM_34), legendes[1]);
    EXPECT_EQ(f->Legende(f->LabeledEditM_12), legendes[2]);
    EXPECT_EQ(f->Legende(f->LabeledEditM_14), legendes[3]);
  }
}

TEST_F(GvKwoWindow, CaptionsHintsAndDesignInputs) {
  t_unitesGeometrie u = MetresGv();
  u.large = TU_FOOT;
  SetUnitesGeometrie(u);
  // The units changed after the window was built, so the captions are read once it has been shown.
  // The two bytes in the angle captions are the degree sign in UTF-8.
  f->show();
  EXPECT_EQ(f->Legende(f->LabeledEditMaxLuff), "Max-luff (ft)");
  EXPECT_EQ(f->Legende(f->LabeledEditMaxLeech), "Max leech (ft)");
  EXPECT_EQ(f->Legende(f->LabeledEditBoomAngle), "Boom angle (\xC2\xB0)");
  EXPECT_EQ(f->Legende(f->LabeledEditMaxLuffTopMast), "Max luff to Top mast (ft)");
  EXPECT_EQ(f->Legende(f->LabeledEditSheetingAngle), "Sheeting angle (\xC2\xB0)");
  f->hide();
  SetUnitesGeometrie(MetresGv());

  // Keys and texts are parallel lists, matched by index. An empty text leaves the edit without a
  // tooltip.
  TStringList cles, textes;
  for (const auto& [cle, texte] : {std::pair{"#Main_BM_MaxLuff", "Top of the black band"},
                                   {"#Main_SM_Luff", "Along the bolt rope"},
                                   {"#Main_MeasurementRules_Girth_875", ""}}) {
    cles.Add(cle);
    textes.Add(texte);
  }
  f->set_Hints(&cles, &textes);
  EXPECT_EQ(f->LabeledEditMaxLuff->toolTip(), "Top of the black band");
  EXPECT_EQ(f->LabeledEditLuff->toolTip(), "Along the bolt rope");
  EXPECT_EQ(f->LabeledEditM_78->toolTip(), "");

  Remplir();
  // Starting values that make it visible which parameters replace an edit and which are ignored.
  f->LabeledEditFoot->setText("3.0");
  f->LabeledEditLuff->setText("9.0");
  f->LabeledEditLeech->setText("9.5");
  TStringList noms, valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  const struct {
    const char* nom;
    const char* valeur;
    t_TypeMesure type;
    t_Unite unite;
  } params[] = {{"foot", " 4200 ", TM_LONGUEUR, TU_MM}, {"Luff", "0.0005", TM_LONGUEUR, TU_M},
                {"Chute", "11.5", TM_LONGUEUR, TU_M}};
  // The four lists must grow together, since entry i of each describes the same parameter. The
  // table covers a lower-case name, blanks around a number, a unit to convert (4200 mm becomes 4.2
  // m) and "Chute", which goes to the leech edit.
  for (const auto& p : params) {
    noms.Add(p.nom);
    valeurs.Add(p.valeur);
    types.ajouter(p.type);
    unites.ajouter(p.unite);
  }
  f->InitFromInfosTrmParamValues(noms, valeurs, types, unites);
  EXPECT_NEAR(Lire(f->LabeledEditFoot), 4.2, 1e-6);
  EXPECT_EQ(f->LabeledEditLuff->text(), "9.0");  // not above 0.001
  EXPECT_NEAR(Lire(f->LabeledEditLeech), 11.5, 1e-6);
}

TEST_F(GvKwoWindow, SampleValuesNeedCtrlAndShift) {
  Remplir();
  // Sends the press straight to the widget with chosen modifiers, so the window need not be shown.
  auto presser = [](QWidget* w, Qt::KeyboardModifiers m) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, m);
    QApplication::sendEvent(w, &ev);
  };
  presser(f->LabeledEditFinalLuff, Qt::ShiftModifier);
  EXPECT_EQ(f->LabeledEditMaxLuff->text(), "0.000");
  presser(f->LabeledEditFinalLuff, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditMaxLuff->text(), "10.3");
  EXPECT_EQ(f->LabeledEditBoomAngle->text(), "88.0");
  EXPECT_TRUE(f->RadioButtonBoomAngle->isChecked());
  EXPECT_EQ(f->LabeledEditLeechRoachMaxCamberPosition->text(), "7.1");
  // The samples come in two groups: a press on a boat edit leaves the sail edits at zero, and
  // these are filled by a press on one of their own.
  EXPECT_EQ(f->LabeledEditLuff->text(), "0.000");
  presser(f->LabeledEditLuff, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditLeech->text(), "10.7");
  EXPECT_EQ(f->LabeledEditHead->text(), "0.2");
}

TEST_F(GvKwoWindow, ClickedEditsKeepTheFocusForTyping) {
  Remplir();
  f->show();
  // Edits the window watches for sample values, and one it does not: the click that gave
  // them the focus leaves it there.
  for (QLineEdit* e : {f->LabeledEditMaxLuff, f->LabeledEditBoomAngle, f->LabeledEditHead_b}) {
    e->setFocus(Qt::MouseFocusReason);
    // focusWidget() of the window gives the child that last took the focus inside it, so the check
    // does not depend on the window being active on the desktop.
    ASSERT_EQ(f->focusWidget(), e);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // In Qt the buttons still held, as reported by a release event, no longer include the one
      // just released.
      const Qt::MouseButtons boutons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent ev(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, boutons, Qt::NoModifier);
      QApplication::sendEvent(e, &ev);
    }
    EXPECT_EQ(f->focusWidget(), e) << e->objectName().toStdString();
  }
}

// ---- Hosted by the boat window

TEST(GvKwoHosted, TypedAndEstimatedValuesReachTheCallbackAndTheProject) {
  ApplicationGvKwo();
  SetUnitesGeometrie(MetresGv());
  testsupport::ScriptedDialogs dialogues;
  RegisterMeasurementSheetClasses();
  TMemoryStream flux;
  {
    // The source project dies with this block, so what the test reads later can only come from the
    // stream.
    t_TrimoraViewerProject source;
    auto bateau = std::make_unique<t_BoatGenOD>();
    bateau->f_P = 11;
    bateau->f_E = 4;
    source.AjouterPriseCotes(std::move(bateau), -1);
    auto gv = std::make_unique<t_GvKwoOD>();
    gv->f_identificateur = "MAIN";
    source.AjouterPriseCotes(std::move(gv), 0);
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  auto lire = [](TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
    // Saving leaves the stream at its end, so it is rewound before reading.
    p_flux.SetPosition(0);
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
  };
  t_TrimoraViewerProject projet;
  ASSERT_EQ(lire(flux, projet), 0);
  // Both pointers refer to sheets owned by projet, which is declared before the windows and so
  // outlives them.
  auto* bateau = dynamic_cast<t_BoatGenOD*>(projet.GetPriseCotesBateau());
  auto* gv = dynamic_cast<t_GvKwoOD*>(projet.GetPriseCotesGv());
  ASSERT_TRUE(bateau && gv);

  TFormGeometryBoatKwo hote(nullptr, 96);
  auto fenetre = std::make_unique<TFormGeometryGvKwo>(nullptr, 96);
  // Kept because the unique_ptr is moved into the host below; the pointer stays usable as long as
  // the host keeps the window.
  TFormGeometryGvKwo* voile = fenetre.get();
  voile->SetGeometry(gv);
  voile->SetNewPC(false);
  std::string e;
  voile->FillInterfaceWithGeometry(e);
  hote.associateFormGeometryVoile(std::move(fenetre));
  hote.SetGeometry(bateau);
  hote.SetNewPC(false);
  hote.FillInterfaceWithGeometry(e);
  int appels = 0;
  // The callback is what writes the controls of both windows into their sheets. It must receive
  // the sail's own sheet, and the counter shows that one click on OK calls it once.
  hote.f_ValidPriseCotesProc = [&](TFormGeometry* p_bateau, TFormGeometry* p_voile, bool, bool, t_PriseCotesOD* p_prise,
                                   const std::string&) {
    ++appels;
    EXPECT_EQ(p_prise, gv);
    p_bateau->FillGeometryWithInterface();
    p_voile->FillGeometryWithInterface();
  };
  hote.show();
  // Showing the sail tab fills the missing values from the boat, so this must come before the
  // edits below are typed over.
  hote.TabControlTop->setCurrentIndex(4);
  EXPECT_EQ(voile->LabeledEditMaxLuff->text(), "11.000");  // the boat's P by default

  voile->LabeledEditMaxLuff->setText("10.8");
  voile->RadioButtonBoomAngle->setChecked(true);
  voile->LabeledEditBoomAngle->setText("87.5");
  QKeyEvent haut(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
  QApplication::sendEvent(voile->LabeledEditBoomAngle, &haut);
  // The estimate fills the sail edits only: the typed max luff of 10.8 and angle of 87.5 must
  // still be there afterwards, beside an estimated luff of 11.
  voile->RadioButtonSailMeasurements->click();
  voile->SpeedButtonEstimateMeasurement->click();
  hote.TBXItemOk->click();
  ASSERT_EQ(appels, 1);
  EXPECT_TRUE(dialogues.texts().empty());

  // Run on the live sheet and again on the reloaded one, so that a value lost in saving is told
  // apart from one lost in the window. The leech is sqrt(121 + 16) and the head 1% of 11.
  auto verifier = [](const t_GvKwoOD& g) {
    EXPECT_EQ(g.f_ISBOATMEASUREMENT, 0);
    EXPECT_EQ(g.f_ModeIJPE, 1);
    EXPECT_FLOAT_EQ(g.f_B_MAXLUFF, 10.8f);
    EXPECT_FLOAT_EQ(g.f_B_MAXFOOT, 4);
    EXPECT_FLOAT_EQ(g.f_B_BOOMANGLE, 87.5f);
    EXPECT_EQ(g.f_B_MAXLEECH, -1);
    EXPECT_FLOAT_EQ(g.f_S_LUFF, 11);
    EXPECT_FLOAT_EQ(g.f_S_FOOT, 4);
    EXPECT_NEAR(g.f_S_LEECH, std::sqrt(137.0), 1e-3);
    EXPECT_NEAR(g.f_S_HEAD, 0.11, 1e-6);
    EXPECT_EQ(g.f_identificateur, "MAIN");
  };
  verifier(*gv);
  TMemoryStream ecrit;
  projet.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(lire(ecrit, relu), 0);
  auto* gvRelu = dynamic_cast<t_GvKwoOD*>(relu.GetPriseCotesGv());
  ASSERT_NE(gvRelu, nullptr);
  verifier(*gvRelu);
  // Undoes the units set at the start, which the fixture does for the other window tests in
  // TearDown().
  OublierUnitesGeometrie();
}

}  // namespace gv_kwo_window_test
