// The asymmetric spinnaker input window through its controls, and hosted by the boat window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "measure/des_scene_measure.h"
#include "files/UnitTrimoraViewerProject.h"
#include "des_compiler/ke_compiDes.h"
#include "foundation/UnitConversionUnite.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryAsyKwo.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "measure_qt_app.h"

namespace asy_kwo_window_test {

constexpr double kTolAsy = 1e-3;

void ApplicationAsy() { measure_qt_app::Application(); }

// Metres, millimetres and degrees (the defaults).
t_unitesGeometrie MetresAsy() { return {}; }

// Reads an edit in the fixture's units, so that the tests can compare lengths instead of displayed
// text.
double LireAsy(QLineEdit* e) { return LireLongueur(e->text().toStdString(), MetresAsy(), -12345); }

// Records the heights its layout hands to initSize.
class FenetreAsyEspion : public TFormGeometryAsyKwo {
public:
  using TFormGeometryAsyKwo::TFormGeometryAsyKwo;
  void initSize(int32_t p_height) override {
    // The height is noted and then passed on, so the window still lays itself out as the base
    // class does.
    hauteurs.push_back(p_height);
    TFormGeometryAsyKwo::initSize(p_height);
  }
  std::vector<int32_t> hauteurs;
};

// Works on a window that holds the fixture's own sheet by pointer, so a test can change asy and
// call Remplir, or edit controls and call Lire. The boat is not handed over in SetUp; tests that
// need estimates do so through InitValuesFromBoatPC.
class AsyKwoWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ApplicationAsy();
    SetUnitesGeometrie(MetresAsy());
    f = std::make_unique<FenetreAsyEspion>(nullptr, 96);
    f->SetGeometry(&asy);
    bateau.f_I = 12;
    bateau.f_J = 4;
    bateau.f_I1 = 10;
    bateau.f_J1 = 3;
  }
  void TearDown() override {
    // The window is destroyed before the units are forgotten.
    f.reset();
    OublierUnitesGeometrie();
  }
  // Copies the sheet into the controls. The messages collected on the way are dropped.
  void Remplir() {
    std::string e;
    f->FillInterfaceWithGeometry(e);
  }
  // The opposite direction: the controls are written back to the sheet.
  void Lire() { f->FillGeometryWithInterface(); }
  testsupport::ScriptedDialogs dialogues;
  t_AsyKwoOD asy;
  t_BoatGenOD bateau;
  std::unique_ptr<FenetreAsyEspion> f;
};

TEST_F(AsyKwoWindow, SheetToControls) {
  // The two values lie on either side of the limit for a blank edit: 0.001 shows nothing, while
  // 0.0011 shows, rounded to 0.001.
  asy.f_headRefToMastBase = 0.001f;
  asy.f_tackRefToMastBase = 0.0011f;
  // Stored as a fraction and shown as a percentage, so 0.3 appears as 30.0. The angles are stored
  // in radians and shown in degrees.
  asy.f_directionEcoute = 0.3f;
  asy.f_angleEcouteRad = float(25 * std::numbers::pi / 180);
  asy.f_S_SheetingAngleRad = float(20 * std::numbers::pi / 180);
  asy.f_ClewDefinitionSurface = 60;
  Remplir();
  EXPECT_EQ(f->LabeledEditHeadRefToMastBase->text(), "");
  EXPECT_EQ(f->LabeledEditTackRefToMastBase->text(), "0.001");
  EXPECT_EQ(f->LabeledEditDirectionEcoute->text(), "30.0");
  EXPECT_EQ(f->LabeledEditAngleEcoute->text(), "25.0");
  EXPECT_EQ(f->LabeledEditSheetingAngle->text(), "20.0");
  EXPECT_EQ(LireAsy(f->EditClewDefSurface), 60);

  struct Cas {
    int32_t mode;
    bool surface, pied;
  };
  // Mode 0 is by the area and mode 1 by the foot. An unknown mode such as 5 checks neither button,
  // and the loop ends in that state on purpose for the read-back below.
  for (const Cas& c : {Cas{0, true, false}, Cas{1, false, true}, Cas{5, false, false}}) {
    asy.f_ClewDefinitionMode = c.mode;
    Remplir();
    EXPECT_EQ(f->RadioButtonClewDefSurface->isChecked(), c.surface) << c.mode;
    EXPECT_EQ(f->RadioButtonClewDefFootLength->isChecked(), c.pied) << c.mode;
  }

  // Typed back: the percentage and the angles.
  f->LabeledEditDirectionEcoute->setText("30");
  f->LabeledEditAngleEcoute->setText("35");
  // An empty reference and an unreadable one both become 0, even over a stored 5. The clew block
  // distance behaves differently: there, unreadable text keeps the old value.
  f->LabeledEditHeadRefToMastBase->clear();
  f->LabeledEditTackRefToMastBase->setText("??");
  asy.f_headRefToMastBase = 5;
  Lire();
  EXPECT_NEAR(asy.f_directionEcoute, 0.3, 1e-6);
  EXPECT_NEAR(asy.f_angleEcouteRad, 35 * std::numbers::pi / 180, 1e-6);
  EXPECT_EQ(asy.f_headRefToMastBase, 0);
  EXPECT_EQ(asy.f_tackRefToMastBase, 0);
  EXPECT_EQ(asy.f_ClewDefinitionMode, 1);  // neither checked counts as by the foot
  Remplir();
  // The fraction survives the round trip: 30 typed, 0.3 stored, 30.0 shown.
  EXPECT_EQ(f->LabeledEditDirectionEcoute->text(), "30.0");
  EXPECT_EQ(f->LabeledEditHeadRefToMastBase->text(), "");
}

TEST_F(AsyKwoWindow, AttachmentsMapBothWaysAndShowTheirPanels) {
  // Each case gives the stored codes, the buttons they must check, the codes read back from those
  // buttons, and whether the defaults view is shown.
  struct Cas {
    int32_t amure, tete;
    QRadioButton *radioAmure, *radioTete;
    int32_t relueAmure, relueTete;
    bool defauts;
  };
  // The codes are 0 for the genoa, 1 for the second stay and 2 for the asymmetric. In the last row
  // 7 and -1 check the asymmetric buttons and are read back as 2, yet the panels open, because the
  // view depends on the stored codes and not on the buttons.
  const Cas cas[] = {
      {2, 2, f->RadioButtonUseJAsy, f->RadioButtonUseIAsy, 2, 2, true},
      {0, 2, f->RadioButtonUseJGenoa, f->RadioButtonUseIAsy, 0, 2, false},
      {1, 0, f->RadioButtonUseJ2ndStay, f->RadioButtonUseIGenoa, 1, 0, false},
      {2, 1, f->RadioButtonUseJAsy, f->RadioButtonUseI2ndStay, 2, 1, false},
      {7, -1, f->RadioButtonUseJAsy, f->RadioButtonUseIAsy, 2, 2, false},
  };
  for (const Cas& c : cas) {
    asy.f_AsyAttachments = c.amure;
    asy.f_AsyAttachmentsHead = c.tete;
    Remplir();
    EXPECT_TRUE(c.radioAmure->isChecked()) << c.amure << " " << c.tete;
    EXPECT_TRUE(c.radioTete->isChecked()) << c.amure << " " << c.tete;
    // The tack and head panels are hidden only when both codes are 2; the link and the defaults
    // label then take their place.
    EXPECT_EQ(f->TBXAlignmentPanelTackAttachments->isHidden(), c.defauts) << c.amure << " " << c.tete;
    EXPECT_EQ(f->TBXAlignmentPanelHeadAttachments->isHidden(), c.defauts);
    EXPECT_EQ(f->TBXLinkEditSailAttachments->isHidden(), !c.defauts);
    EXPECT_EQ(f->LabelSailAttachmentsDefaults->isHidden(), !c.defauts);
    Lire();
    EXPECT_EQ(asy.f_AsyAttachments, c.relueAmure);
    EXPECT_EQ(asy.f_AsyAttachmentsHead, c.relueTete);
  }
  // Back to the defaults, the state in which the link is shown.
  asy.f_AsyAttachments = asy.f_AsyAttachmentsHead = 2;
  Remplir();
  // The link opens both panels although the sheet still holds the default codes.
  f->TBXLinkEditSailAttachments->click();
  EXPECT_FALSE(f->TBXAlignmentPanelTackAttachments->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelHeadAttachments->isHidden());
  EXPECT_TRUE(f->TBXLinkEditSailAttachments->isHidden());
  EXPECT_TRUE(f->LabelSailAttachmentsDefaults->isHidden());
}

TEST_F(AsyKwoWindow, ControlsToSheetWriteTheClewMarginFromTheBlock) {
  Remplir();
  f->LabeledEditPulleyTack->setText("8.0");
  f->LabeledEditTackMargin->setText("0.3");
  f->LabeledEditHeadMargin->setText("0.2");
  f->EditClewDefSurface->setText("55");
  f->LabeledEditMeasurementID->setText("\t ASY 2  ");
  f->MemoComment->setPlainText("snuffer\nlong sprit");
  // A value to be overwritten: the margin is not typed anywhere but derived when the sheet is
  // written.
  asy.f_MargeEcoute = 9;
  Lire();
  // The derived margin is a fifth of the 8.0 typed as the distance from the clew block to the
  // tack.
  EXPECT_NEAR(asy.f_MargeEcoute, 1.6, 1e-6);
  EXPECT_FLOAT_EQ(asy.f_MargeAmure, 0.3f);
  EXPECT_FLOAT_EQ(asy.f_MargeDrisse, 0.2f);
  EXPECT_FLOAT_EQ(asy.f_ClewDefinitionSurface, 55);
  EXPECT_EQ(asy.f_ClewDefinitionMode, 0);
  // The tab and the outer spaces are trimmed, the inner space is kept.
  EXPECT_EQ(asy.f_identificateur, "ASY 2");
  // The sheet stores line ends as CR LF, whatever the memo uses.
  EXPECT_EQ(asy.f_COMMENT, "snuffer\r\nlong sprit");
  EXPECT_EQ(asy.f_ISBOATMEASUREMENT, 1);
  // An unreadable length keeps the field.
  f->LabeledEditPulleyTack->setText("eight");
  Lire();
  // The 8 comes from the earlier call of Lire; "eight" did not replace it.
  EXPECT_FLOAT_EQ(asy.f_distpoulieamure, 8);

  // The scratch sheet of the check leaves the window's own alone.
  f->LabeledEditMeasurementID->setText(" NEW ");
  std::string erreurs, ident;
  EXPECT_TRUE(f->CheckInputValues(erreurs, ident));
  // The identifier handed back is the typed text, trimmed, and not the one stored in the sheet.
  EXPECT_EQ(ident, "NEW");
  EXPECT_EQ(asy.f_identificateur, "ASY 2");
}

TEST_F(AsyKwoWindow, EstimatesFromTheBoatsStays) {
  Remplir();
  f->RadioButtonSailMeasurements->setChecked(true);
  // A recognisable value, to show that the click without a boat changes no edit.
  f->LabeledEditLuff->setText("1.0");
  f->ButtonEstimateAsyMeasurement->click();  // no boat: nothing
  EXPECT_EQ(f->LabeledEditLuff->text(), "1.0");
  EXPECT_TRUE(f->RadioButtonMeasurementMode->isChecked());

  // The window keeps a pointer to the boat sheet and reads it at each estimate. That is why the
  // changes to bateau further down take effect without another call.
  f->InitValuesFromBoatPC(&bateau);
  struct Cas {
    QPushButton* bouton;
    QRadioButton *amure, *tete;
    double luff, leech, foot;
  };
  // With d = sqrt(I² + J²), the asymmetric takes 1.05 d for the luff and 0.85 d for the leech, the
  // gennaker 1.00 d and 0.85 d, and the code 0 1.00 d and 0.95 d. The foot is 1.8 J throughout.
  // The third row uses I1 and J1: d = 10.44, leech 9.92, foot 1.8 * 3 = 5.4.
  const Cas cas[] = {
      // The defaults (bowsprit, asy head) with I2 and J2 of 0 fall back to I and J.
      {f->ButtonEstimateAsyMeasurement, f->RadioButtonUseJAsy, f->RadioButtonUseIAsy, 13.28, 10.75, 7.2},
      {f->ButtonEstimateGennakMeasurement, f->RadioButtonUseJAsy, f->RadioButtonUseIAsy, 12.65, 10.75, 7.2},
      {f->ButtonEstimateCode0Measurement, f->RadioButtonUseJ2ndStay, f->RadioButtonUseI2ndStay, 10.44, 9.92, 5.4},
      {f->ButtonEstimateAsyMeasurement, f->RadioButtonUseJGenoa, f->RadioButtonUseIGenoa, 13.28, 10.75, 7.2},
  };
  for (const Cas& c : cas) {
    c.amure->setChecked(true);
    c.tete->setChecked(true);
    // Back to measurement mode before each click, so that the check of quotation mode below proves
    // something about this click.
    f->RadioButtonMeasurementMode->setChecked(true);
    c.bouton->click();
    // The table has two decimals, which calls for a wider tolerance than kTolAsy.
    EXPECT_NEAR(LireAsy(f->LabeledEditLuff), c.luff, 5e-3) << c.bouton->text().toStdString();
    EXPECT_NEAR(LireAsy(f->LabeledEditLeech), c.leech, 5e-3);
    EXPECT_NEAR(LireAsy(f->LabeledEditFoot), c.foot, kTolAsy);
    EXPECT_TRUE(f->RadioButtonModeIJPE->isChecked());
  }
  // Exactly the factors on sqrt(I² + J²).
  f->RadioButtonUseJAsy->setChecked(true);
  f->RadioButtonUseIAsy->setChecked(true);
  f->ButtonEstimateAsyMeasurementClick();
  EXPECT_NEAR(LireAsy(f->LabeledEditLuff), 1.05 * std::sqrt(160.0), kTolAsy);
  EXPECT_NEAR(LireAsy(f->LabeledEditLeech), 0.85 * std::sqrt(160.0), kTolAsy);

  // A bowsprit above 0.1 is used; at 0.1 it falls back to J.
  bateau.f_J2 = 0.1f;
  f->ButtonEstimateAsyMeasurementClick();
  // Still 1.8 * 4, from J.
  EXPECT_NEAR(LireAsy(f->LabeledEditFoot), 7.2, kTolAsy);
  // Both values are used now: the foot is 1.8 * 5 = 9, and the luff is based on sqrt(169 + 25) =
  // sqrt(194).
  bateau.f_J2 = 5;
  bateau.f_I2 = 13;
  f->ButtonEstimateAsyMeasurementClick();
  EXPECT_NEAR(LireAsy(f->LabeledEditFoot), 9, kTolAsy);
  EXPECT_NEAR(LireAsy(f->LabeledEditLuff), 1.05 * std::sqrt(194.0), kTolAsy);

  // I and J of 0 give lengths of 0, not NaN.
  bateau = t_BoatGenOD();
  // The assignment above replaced the content of the same object the window points at, so the
  // estimate sees the empty boat.
  f->ButtonEstimateCode0MeasurementClick();
  EXPECT_EQ(f->LabeledEditLuff->text(), "0.000");
  EXPECT_EQ(f->LabeledEditLeech->text(), "0.000");
  EXPECT_EQ(f->LabeledEditFoot->text(), "0.000");
}

TEST_F(AsyKwoWindow, AutomaticModeRunsTheEstimateOfItsParameter) {
  // With no I2 the head height comes from I, so all the estimates here are based on sqrt(160).
  bateau.f_I2 = 0;
  struct Cas {
    int32_t param;
    const char* luff;
  };
  // Parameter 3 runs the asymmetric estimate, 4 the gennaker and 5 the code 0. The last two agree
  // because both have a luff factor of 1 and the attachments stay at their defaults. Parameter 7
  // runs no estimate, so the luff stays blank.
  for (const Cas& c : {Cas{3, "13.282"}, Cas{4, "12.649"}, Cas{5, "12.649"}, Cas{7, ""}}) {
    // Every pass starts again from boat measurements and a blank luff, so that a result of the
    // previous case can't pass for this one's.
    asy.f_ISBOATMEASUREMENT = 1;
    Remplir();
    f->LabeledEditLuff->clear();
    // The boat has to be given before the launch, since an estimate without one does nothing.
    f->InitValuesFromBoatPC(&bateau);
    f->LaunchActionsModeAuto(c.param);
    // The switch to sail measurements happens for each parameter, even for 7, which estimates
    // nothing.
    EXPECT_TRUE(f->RadioButtonSailMeasurements->isChecked()) << c.param;
    EXPECT_FALSE(f->TBXAlignmentPanelSailMeasurements->isHidden());
    EXPECT_EQ(f->LabeledEditLuff->text(), c.luff) << c.param;
    EXPECT_EQ(f->RadioButtonModeIJPE->isChecked(), c.param != 7) << c.param;
  }
  // The last pass made no estimate, and Remplir had rewritten the leech from the sheet. The
  // earlier estimates did not reach the sheet, because Lire was not called.
  EXPECT_NEAR(LireAsy(f->LabeledEditLeech), 0, 1e-9);
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(AsyKwoWindow, LayoutByMethod) {
  f->resize(400, 650);
  Remplir();
  // Drops the heights recorded while filling, so that the last one checked below comes from the
  // click.
  f->hauteurs.clear();
  // The window has not been shown, so isVisible would be false for every control; isHidden tells
  // whether a control itself was hidden. Hidden measurement panels must also be disabled.
  EXPECT_FALSE(f->TBXAlignmentPanelBoatMeasurements->isHidden());
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements->isEnabled());
  EXPECT_TRUE(f->TBXAlignmentPanelSailMeasurements->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelSailMeasurements->isEnabled());
  EXPECT_TRUE(f->TBXAlignmentPanelEstimateMeasurement->isHidden());
  // Quotation mode is only offered together with sail measurements.
  EXPECT_TRUE(f->RadioButtonModeIJPE->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelSailAttachments->isHidden());
  EXPECT_FALSE(f->ImageAsyMeasurementBoat->isHidden());

  f->RadioButtonSailMeasurements->click();
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelBoatMeasurements->isEnabled());
  EXPECT_FALSE(f->TBXAlignmentPanelSailMeasurements->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelEstimateMeasurement->isHidden());
  EXPECT_FALSE(f->RadioButtonModeIJPE->isHidden());
  EXPECT_FALSE(f->RadioButtonMeasurementMode->isHidden());
  EXPECT_TRUE(f->ImageAsyMeasurementBoat->isHidden());
  ASSERT_FALSE(f->hauteurs.empty());
  // The layout is given the full height of the window, as set by resize.
  EXPECT_EQ(f->hauteurs.back(), 650);

  // The order of the column is part of the contract. Hidden panels keep their place in the layout,
  // so the indexes hold in either method.
  auto* colonne = f->TBXAlignmentPanelMainContainer->layout();
  const QWidget* ordre[] = {f->TBXAlignmentPanelModeIJPE, f->TBXAlignmentPanelMeasurementType,
                            f->TBXAlignmentPanelSailAttachments, f->TBXAlignmentPanelEstimateMeasurement,
                            f->TBXAlignmentPanelBoatMeasurements, f->TBXAlignmentPanelSailMeasurements,
                            f->TBXAlignmentPanelComments, f->TBXAlignmentPanelSpacer};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(colonne->indexOf(const_cast<QWidget*>(ordre[i])), i);

  // Leaving quotation mode reminds of the estimates, not while filling.
  f->RadioButtonModeIJPE->click();
  EXPECT_TRUE(dialogues.texts().empty());
  // Entering quotation mode was silent; it is going back to measurement mode that brings up the
  // reminder.
  f->RadioButtonMeasurementMode->click();
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "Please check that you don't leave some estimated measurements.");
  // Filling from a sheet in quotation mode and then from one in measurement mode flips the same
  // buttons, yet the count has to stay at one.
  asy.f_ModeIJPE = 1;
  Remplir();
  asy.f_ModeIJPE = 0;
  Remplir();
  EXPECT_EQ(dialogues.texts().size(), 1u);
}

TEST_F(AsyKwoWindow, SampleValuesAndDesignInputs) {
  Remplir();
  // Sends the mouse press straight to the control with the given modifiers, which works without
  // showing the window.
  auto presser = [](QWidget* w, Qt::KeyboardModifiers m) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, m);
    QApplication::sendEvent(w, &ev);
  };
  f->LabeledEditHeadRefToMastBase->setText("1");
  f->LabeledEditTackRefToMastBase->setText("1");
  f->RadioButtonClewDefFootLength->setChecked(true);
  // Ctrl alone must change nothing; the sample values need Shift and Ctrl together.
  presser(f->LabeledEditTackRefToMastBase, Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditHeadRefToMastBase->text(), "1");
  // A press on one edit of a group fills the whole group: here the boat measurements, and through
  // the luff edit below the sail measurements.
  presser(f->LabeledEditTackRefToMastBase, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditMaxLuffChord->text(), "11.7");
  EXPECT_EQ(f->LabeledEditPulleyHead->text(), "11.65");
  EXPECT_EQ(f->LabeledEditPulleyTack->text(), "8.0");
  EXPECT_EQ(f->LabeledEditPulleyCenterLine->text(), "1.0");
  EXPECT_EQ(f->EditClewDefSurface->text(), "60.0");
  EXPECT_TRUE(f->RadioButtonClewDefSurface->isChecked());
  // The sample has no value for the two references, so the 1 typed before is cleared along with
  // the rest.
  EXPECT_EQ(f->LabeledEditHeadRefToMastBase->text(), "");
  EXPECT_EQ(f->LabeledEditTackRefToMastBase->text(), "");
  EXPECT_EQ(f->LabeledEditDirectionEcoute->text(), "30.0");
  EXPECT_EQ(f->LabeledEditSheetingAngle->text(), "20.0");
  EXPECT_EQ(f->LabeledEditTackRefOffset->text(), "0.05");
  presser(f->LabeledEditLuff, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditLuff->text(), "10.6");
  EXPECT_EQ(f->LabeledEditLeech->text(), "10.1");
  EXPECT_EQ(f->LabeledEditFoot->text(), "4.8");

  // Four parallel lists describe the inputs, so each loop pass has to add to all of them, even a
  // unit for the unitless angle.
  TStringList noms, valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  const struct {
    const char* nom;
    const char* valeur;
    t_TypeMesure type;
    t_Unite unite;
  } params[] = {{"Guindant", "13.5", TM_LONGUEUR, TU_M},
                {"foot", "0.0005", TM_LONGUEUR, TU_M},
                {"angle", "18", TM_SANSUNITE, TU_M}};
  for (const auto& p : params) {
    noms.Add(p.nom);
    valeurs.Add(p.valeur);
    types.ajouter(p.type);
    unites.ajouter(p.unite);
  }
  f->InitFromInfosTrmParamValues(noms, valeurs, types, unites);
  // Replaces the sample 10.6. The input named "Guindant" is the one that fills the luff.
  EXPECT_EQ(f->LabeledEditLuff->text(), "13.500");
  // The input 0.0005 is rounded up to the three decimals of the edit.
  EXPECT_EQ(f->LabeledEditFoot->text(), "0.001");  // written whatever its size
  EXPECT_EQ(f->LabeledEditLeech->text(), "10.1");  // not given
  EXPECT_EQ(f->LabeledEditSheetingAngle->text(), "18.0");
}

TEST_F(AsyKwoWindow, HintsAndUnitCaptions) {
  TStringList cles, textes;
  const std::pair<const char*, const char*> entrees[] = {
      {"#Asy_BM_HeadRefToMastBase", "head"}, {"#Asy_BM_ClewBlockToBoaAxis", "axis"},
      {"#Asy_BM_ClewDefSurface", "area"},    {"#Asy_BM_SheetDirVert", "vertical"},
      {"#Asy_SM_EstimateCode0Measurement", "code 0"}, {"#Asy_SM_SheetingAngle", "sheeting"},
      {"#Asy_Comment", ""}};
  for (const auto& [cle, texte] : entrees) {
    cles.Add(cle);
    textes.Add(texte);
  }
  // Keys and texts are matched by their position in the two lists.
  f->set_Hints(&cles, &textes);
  EXPECT_EQ(f->LabeledEditHeadRefToMastBase->toolTip(), "head");
  EXPECT_EQ(f->LabeledEditPulleyCenterLine->toolTip(), "axis");
  EXPECT_EQ(f->EditClewDefSurface->toolTip(), "area");
  EXPECT_EQ(f->LabeledEditDirectionEcoute->toolTip(), "vertical");
  EXPECT_EQ(f->ButtonEstimateCode0Measurement->toolTip(), "code 0");
  EXPECT_EQ(f->LabeledEditSheetingAngle->toolTip(), "sheeting");
  // An empty text leaves the control without a tooltip.
  EXPECT_EQ(f->MemoComment->toolTip(), "");

  for (const auto& [unite, longueur, surface] :
       {std::tuple{TU_M, "m", "m\xC2\xB2"}, std::tuple{TU_FOOT, "ft", "ft\xC2\xB2"}}) {
    t_unitesGeometrie u = MetresAsy();
    u.large = unite;
    // The unit changes before the window is shown and the captions are read afterwards. Hiding it
    // at the end lets the next pass show it again with the other unit.
    SetUnitesGeometrie(u);
    f->show();
    EXPECT_EQ(f->Legende(f->LabeledEditPulleyCenterLine).toStdString(),
              "Clew block to boat axis (" + std::string(longueur) + ")");
    EXPECT_EQ(f->Legende(f->EditClewDefFootLength).toStdString(), "by the foot length (" + std::string(longueur) + ")");
    EXPECT_EQ(f->Legende(f->EditClewDefSurface).toStdString(), "by the sail area (" + std::string(surface) + ")");
    // The percentage and the degrees carry the same caption whatever the length unit.
    EXPECT_EQ(f->Legende(f->LabeledEditDirectionEcoute), "Sheet direction (%luff)");
    EXPECT_EQ(f->Legende(f->LabeledEditSheetingAngle), "Sheeting angle (\xC2\xB0)");
    f->hide();
  }
  // With feet the area is typed in ft² and stored in m².
  f->EditClewDefSurface->setText("100");
  Lire();
  // The loop ended in feet, so 100 ft² become 100 * 0.3048² = 9.2903 m².
  EXPECT_NEAR(asy.f_ClewDefinitionSurface, 100 * 0.3048 * 0.3048, 1e-4);
}

TEST_F(AsyKwoWindow, EveryHintKeyReachesItsControl) {
  // Pairs each control with its key. Every text is built from its own key, so two hints swapped in
  // the window would show up as a mismatch.
  const std::pair<QWidget*, const char*> cles[] = {
      {f->LabeledEditHeadRefToMastBase, "#Asy_BM_HeadRefToMastBase"},
      {f->LabeledEditTackRefToMastBase, "#Asy_BM_TackRefToMastBase"},
      {f->LabeledEditMaxLuffChord, "#Asy_BM_MaxLuffChord"},
      {f->LabeledEditPulleyHead, "#Asy_BM_ClewBlockToHeadPoint"},
      {f->LabeledEditPulleyTack, "#Asy_BM_ClewBlockToTackPoint"},
      {f->LabeledEditPulleyCenterLine, "#Asy_BM_ClewBlockToBoaAxis"},
      {f->LabeledEditTackRefOffset, "#Asy_BM_TackRefOffset"},
      {f->LabeledEditHeadRefOffset, "#Asy_BM_HeadRefOffset"},
      {f->EditClewDefSurface, "#Asy_BM_ClewDefSurface"},
      {f->EditClewDefFootLength, "#Asy_BM_ClewDefFootLength"},
      {f->LabeledEditHeadMargin, "#Asy_BM_HeadMargin"},
      {f->LabeledEditTackMargin, "#Asy_BM_TackMargin"},
      {f->LabeledEditDirectionEcoute, "#Asy_BM_SheetDirVert"},
      {f->LabeledEditAngleEcoute, "#Asy_BM_SheetAngleLat"},
      {f->ButtonEstimateAsyMeasurement, "#Asy_SM_EstimateAsyMeasurement"},
      {f->ButtonEstimateGennakMeasurement, "#Asy_SM_EstimateGennakMeasurement"},
      {f->ButtonEstimateCode0Measurement, "#Asy_SM_EstimateCode0Measurement"},
      {f->LabeledEditLuff, "#Asy_SM_Luff"},
      {f->LabeledEditLeech, "#Asy_SM_Leech"},
      {f->LabeledEditFoot, "#Asy_SM_Foot"},
      {f->LabeledEditSheetingAngle, "#Asy_SM_SheetingAngle"},
      {f->MemoComment, "#Asy_Comment"},
  };
  TStringList champs, textes;
  for (const auto& [controle, cle] : cles) {
    champs.Add(cle);
    textes.Add(std::string("hint of ") + cle);
  }
  // All hints are set in a single call before any is checked, so a key that overwrote another
  // control's hint would be noticed.
  f->set_Hints(&champs, &textes);
  for (const auto& [controle, cle] : cles) EXPECT_EQ(controle->toolTip().toStdString(), std::string("hint of ") + cle);
}

// ---- Hosted by the boat window

int LireProjetAsy(TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
  // The stream stands at its end after saving and has to be rewound before it is read.
  p_flux.SetPosition(0);
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
}

// Returns the first asymmetric sheet in the project's order, or null if there is none. The project
// keeps ownership.
t_AsyKwoOD* FeuilleAsy(const t_TrimoraViewerProject& p) {
  for (int32_t i = 0; i < p.f_listePriseCotes->Count(); ++i)
    if (auto* a = dynamic_cast<t_AsyKwoOD*>(p.f_listePriseCotes->get_PriseCotesOD(i))) return a;
  return nullptr;
}

// Follows a sheet through its whole path: read from a project file, edited in a sail window hosted
// by the boat window, validated, saved and read again, then placed on a rig and compiled from its
// DES text. There is no fixture, so the units are set and forgotten by the test itself.
TEST(AsyKwoHosted, EstimatedEdgesReachTheProjectAndTheRig) {
  ApplicationAsy();
  SetUnitesGeometrie(MetresAsy());
  testsupport::ScriptedDialogs dialogues;
  RegisterMeasurementSheetClasses();
  TMemoryStream flux;
  {
    // This project only serves to write the stream. The sheets edited below are those created by
    // reading it back.
    t_TrimoraViewerProject source;
    auto bateau = std::make_unique<t_BoatGenOD>();
    bateau->f_I = 12;
    bateau->f_J = 4;
    source.AjouterPriseCotes(std::move(bateau), -1);
    auto asy = std::make_unique<t_AsyKwoOD>();
    asy->f_identificateur = "ASY";
    source.AjouterPriseCotes(std::move(asy), 0);
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  t_TrimoraViewerProject projet;
  ASSERT_EQ(LireProjetAsy(flux, projet), 0);
  auto* bateau = dynamic_cast<t_BoatGenOD*>(projet.GetPriseCotesBateau());
  t_AsyKwoOD* asy = FeuilleAsy(projet);
  ASSERT_TRUE(bateau && asy);

  TFormGeometryBoatKwo hote(nullptr, 96);
  auto fenetre = std::make_unique<TFormGeometryAsyKwo>(nullptr, 96);
  // Kept because the host takes over the window further down; the object stays the same, so the
  // pointer remains usable.
  TFormGeometryAsyKwo* voile = fenetre.get();
  voile->SetGeometry(asy);
  voile->SetNewPC(false);
  std::string e;
  voile->FillInterfaceWithGeometry(e);
  hote.associateFormGeometryVoile(std::move(fenetre));
  hote.SetGeometry(bateau);
  // Neither sheet is new, so the single click on OK below is enough and does not walk through the
  // pages.
  hote.SetNewPC(false);
  hote.FillInterfaceWithGeometry(e);
  int appels = 0;
  // Takes the part of the caller: the edits reach the sheets only because the callback asks both
  // windows to write them.
  hote.f_ValidPriseCotesProc = [&](TFormGeometry* p_bateau, TFormGeometry* p_voile, bool, bool, t_PriseCotesOD* p_prise,
                                   const std::string&) {
    ++appels;
    EXPECT_EQ(p_prise, asy);
    p_bateau->FillGeometryWithInterface();
    p_voile->FillGeometryWithInterface();
  };
  hote.show();
  hote.TabControlTop->setCurrentIndex(4);
  voile->LabeledEditPulleyTack->setText("8");
  voile->LabeledEditPulleyHead->setText("7");
  voile->LabeledEditMaxLuffChord->setText("10");
  // Selecting sail measurements is what turns f_ISBOATMEASUREMENT to 0 in the sheet.
  voile->RadioButtonSailMeasurements->click();
  // The test does not hand the boat to the sail window itself; the estimate works because the host
  // has passed it on. I = 12 and J = 4 give a luff of 12.649, a leech of 10.752 and a foot of 7.2.
  voile->ButtonEstimateGennakMeasurement->click();
  hote.TBXItemOk->click();
  ASSERT_EQ(appels, 1);
  EXPECT_TRUE(dialogues.texts().empty());

  // Applied to the edited sheet and again to the one read from the saved file, so a field lost in
  // saving fails the second time.
  auto verifier = [](const t_AsyKwoOD& a) {
    EXPECT_EQ(a.f_ISBOATMEASUREMENT, 0);
    EXPECT_EQ(a.f_ModeIJPE, 1);
    EXPECT_NEAR(a.f_S_LUFF, std::sqrt(160.0), kTolAsy);
    EXPECT_NEAR(a.f_S_LEECH, 0.85 * std::sqrt(160.0), kTolAsy);
    EXPECT_NEAR(a.f_S_FOOT, 7.2, kTolAsy);
    EXPECT_FLOAT_EQ(a.f_distpoulieamure, 8);
    // Derived from the 8 typed for the tack distance, as a fifth of it.
    EXPECT_NEAR(a.f_MargeEcoute, 1.6, 1e-6);
    EXPECT_EQ(a.f_identificateur, "ASY");
  };
  verifier(*asy);
  TMemoryStream ecrit;
  projet.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(LireProjetAsy(ecrit, relu), 0);
  t_AsyKwoOD* asyRelu = FeuilleAsy(relu);
  ASSERT_NE(asyRelu, nullptr);
  verifier(*asyRelu);

  RigPlacementInfo rig;
  rig.I = bateau->f_I;
  rig.J = bateau->f_J;
  rig.WaterlineToDeckAtMastPos = 1;
  rig.WaterlineToDeckAtForestayPos = 0.9f;
  rig.WaterlineToDeckAtBowspritPos = 0.9f;
  // The sheet learns the rig it stands on before it is written out as DES text.
  asy->MAJInfoPositionnementGeometry(rig);
  TStringList des;
  asy->SaveToDES("Asy", &des);
  ASSERT_GT(des.Count(), 0);
  // The measurement kinds are registered before the text is compiled.
  des_scene_measure::EnregistrerGenresMesure();
  t_elt3d_complexe racine;
  // The root is its own scene, so the compiled elements have one to belong to.
  racine.reassigne_scene(&racine);
  compiler_fichier_DES("", &des, &racine, "", nullptr, nullptr, nullptr);
  // Looks the sail up under the name that was given to SaveToDES.
  EXPECT_NE(des_scene_measure::Placement(racine, "Asy"), nullptr);
  EXPECT_TRUE(des_scene_measure::SansNaN(des));
  OublierUnitesGeometrie();
}

}  // namespace asy_kwo_window_test
