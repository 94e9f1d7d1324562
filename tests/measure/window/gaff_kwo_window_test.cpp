// The gaff sail input window: its "not given" markers, layout and sample values, and the
// window hosted by the boat window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <memory>
#include <string>

#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/UnitFormGeometryGaffKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "measure_qt_app.h"

namespace gaff_kwo_window_test {

// Qt needs a QApplication before the first QWidget, so this runs before a window is built, in the
// fixture and in the hosted test alike.
void ApplicationGaffKwo() { measure_qt_app::Application(); }

// Metres, millimetres and degrees (the defaults).
t_unitesGeometrie MetresGaff() { return {}; }

// The window works on the sheet through the pointer given to SetGeometry, so a test changes gaff
// directly and then calls Remplir to show it, or reads the controls back with
// FillGeometryWithInterface. Nothing is copied between the two until one of these calls.
class GaffKwoWindow : public ::testing::Test {
protected:
  // The units are set before the window is built. The controls are not filled here, which lets
  // each test prepare the sheet before its first Remplir.
  void SetUp() override {
    ApplicationGaffKwo();
    SetUnitesGeometrie(MetresGaff());
    f = std::make_unique<TFormGeometryGaffKwo>(nullptr, 96);
    f->SetGeometry(&gaff);
  }
  // The window goes first, while the units it was built under are still in place. The units are
  // shared by the whole process, so they are reset for the tests that follow.
  void TearDown() override {
    f.reset();
    OublierUnitesGeometrie();
  }
  // Sheet to controls. The text returned in e is not looked at.
  void Remplir() {
    std::string e;
    f->FillInterfaceWithGeometry(e);
  }
  t_GaffGenOD gaff;
  // Declared after gaff, so the window is destroyed before the sheet it points to.
  std::unique_ptr<TFormGeometryGaffKwo> f;
};

TEST_F(GaffKwoWindow, AnglesNotGivenShowEmptyAndStoreTheirMarker) {
  struct Cas {
    float angle;
    const char* texte;
  };
  // Both limits count as not given: -360 and 360 show empty while -359.9 shows. 85 is last on
  // purpose, since the check after the loop needs a given angle in the sheet.
  const Cas cas[] = {{100000, ""}, {-360, ""}, {360, ""}, {-359.9f, "-359.9"}, {85, "85.0"}};
  for (const Cas& c : cas) {
    gaff.f_B_BoomAngleVsVertDeg = c.angle;
    gaff.f_B_HeadAngleVsVertDeg = c.angle;
    Remplir();
    EXPECT_EQ(f->LabeledEditBoomAngle->text(), c.texte) << c.angle;
    EXPECT_EQ(f->LabeledEditGaffAngle->text(), c.texte) << c.angle;
  }
  // Spaces alone count as empty, so 85 gives way to the marker.
  f->LabeledEditBoomAngle->setText("  ");
  f->LabeledEditGaffAngle->setText("abc");  // not empty: the value stays
  f->FillGeometryWithInterface();
  EXPECT_EQ(gaff.f_B_BoomAngleVsVertDeg, kAngleGaffNonDonne);
  EXPECT_FLOAT_EQ(gaff.f_B_HeadAngleVsVertDeg, 85);
}

TEST_F(GaffKwoWindow, OptionalLengthsNotGivenAreZero) {
  struct Cas {
    float valeur;
    bool vide;
  };
  // Lengths are compared with a small threshold rather than with exact zero: 0.0000005 shows empty
  // and 0.000002 does not.
  for (const Cas& c : {Cas{0.0000005f, true}, Cas{0, true}, Cas{0.000002f, false}, Cas{3.5f, false}}) {
    gaff.f_B_ClewThroatStraightLength = c.valeur;
    gaff.f_B_TackToPeakStraightLength = c.valeur;
    gaff.f_B_LeechStraightLength = c.valeur;
    Remplir();
    for (QLineEdit* e : {f->LabeledEditClewToThroat, f->LabeledEditTackToPeak, f->LabeledEditClewtoPeak})
      EXPECT_EQ(e->text().isEmpty(), c.vide) << c.valeur;
  }
  // The sheet still holds 3.5 from the last row, so the zeros expected below can only come from
  // the emptied fields.
  for (QLineEdit* e : {f->LabeledEditClewToThroat, f->LabeledEditTackToPeak, f->LabeledEditClewtoPeak}) e->clear();
  f->LabeledEditTackToThroat->setText("x");
  // Written to the sheet after the window was filled, so 4.5 is in no control. It survives only if
  // the unreadable "x" leaves the field alone.
  gaff.f_B_LuffStraightLength = 4.5f;
  f->FillGeometryWithInterface();
  EXPECT_EQ(gaff.f_B_ClewThroatStraightLength, 0);
  EXPECT_EQ(gaff.f_B_TackToPeakStraightLength, 0);
  EXPECT_EQ(gaff.f_B_LeechStraightLength, 0);
  EXPECT_FLOAT_EQ(gaff.f_B_LuffStraightLength, 4.5f);  // a text that does not read keeps
}

TEST_F(GaffKwoWindow, HeadTwistIsTypedInDegreesAndStoredInRadians) {
  Remplir();
  // 20 degrees is 20 * pi / 180 = 0.3491 radians. The second Remplir converts it back and writes
  // it with one decimal, "20.0".
  f->LabeledEditSailHeadTwist->setText("20");
  f->FillGeometryWithInterface();
  EXPECT_NEAR(gaff.f_S_HEADTWIST, 0.349, 1e-3);
  Remplir();
  EXPECT_EQ(f->LabeledEditSailHeadTwist->text(), "20.0");
}

TEST_F(GaffKwoWindow, SailMeasurementsDisableTheRigPanelButKeepItsValues) {
  Remplir();
  f->LabeledEditTackToThroat->setText("4.2");
  // The click comes after the typing. The field is then disabled, yet the read still takes its
  // 4.2, so switching modes loses no rig value.
  f->RadioButtonSailMeasurements->click();
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements1->isHidden());
  EXPECT_FALSE(f->LabeledEditTackToThroat->isEnabled());
  EXPECT_TRUE(f->LabeledEditSailLuff->isEnabled());
  f->FillGeometryWithInterface();
  EXPECT_EQ(gaff.f_ISBOATMEASUREMENT, 0);
  EXPECT_FLOAT_EQ(gaff.f_B_LuffStraightLength, 4.2f);
}

TEST_F(GaffKwoWindow, SampleValuesAndCaptions) {
  Remplir();
  // sendEvent delivers the press before it returns, with exactly the modifiers given, so the
  // result can be checked on the next line and the window need not be shown.
  auto presser = [](QWidget* w, Qt::KeyboardModifiers m) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, m);
    QApplication::sendEvent(w, &ev);
  };
  f->LabeledEditClewToThroat->setText("5");
  // Ctrl alone must change nothing. The 5 typed just before is the witness: it stays here and is
  // emptied by Ctrl+Shift, because the sample set leaves that length not given.
  presser(f->LabeledEditTackToThroat, Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditClewToThroat->text(), "5");
  presser(f->LabeledEditTackToThroat, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f->LabeledEditTackToThroat->text(), "4.0");
  EXPECT_EQ(f->LabeledEditClewToThroat->text(), "");
  EXPECT_EQ(f->LabeledEditBoomAngle->text(), "90.0");
  EXPECT_EQ(f->LabeledEditGaffTwist->text(), "10.0");
  EXPECT_EQ(f->LabeledEditGaffAngle->text(), "70.0");
  // A press on a sail field fills the sail set, separate from the rig set above.
  presser(f->LabeledEditSailLuff, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f->LabeledEditSailLeech->text(), "6");
  EXPECT_EQ(f->LabeledEditSailClewThroat->text(), "5.5");
  EXPECT_EQ(f->LabeledEditSailHeadTwist->text(), "20.0");

  f->show();
  EXPECT_EQ(f->windowTitle(), "Gaff vizad measurement");
  EXPECT_EQ(f->Legende(f->LabeledEditTackToThroat), "Tack to throat (m)");
  EXPECT_EQ(f->Legende(f->LabeledEditGaffTwist), "Gaff twist (\xC2\xB0)");
  EXPECT_EQ(f->Legende(f->LabeledEditSailClewThroat), "Clew-throat (m)");
  EXPECT_EQ(f->IdentificateurGeo(), "Gaff");
  EXPECT_EQ(gaff.typeVoile(), "Gaff sail");  // the sheet's sail type is not the window's identifier
}

TEST(GaffKwoHosted, TypedValuesReachTheCallbackAndTheProject) {
  ApplicationGaffKwo();
  SetUnitesGeometrie(MetresGaff());
  testsupport::ScriptedDialogs dialogues;
  RegisterMeasurementSheetClasses();
  TMemoryStream flux;
  {
    // The block ends the source project before the load, so what the window edits can only have
    // come through the stream.
    t_TrimoraViewerProject source;
    source.AjouterPriseCotes(std::make_unique<t_BoatGenOD>(), -1);
    auto gaff = std::make_unique<t_GaffGenOD>();
    gaff->f_identificateur = "GAFF";
    source.AjouterPriseCotes(std::move(gaff), 0);
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  // The stream has just been written, so it is rewound before reading. A return of 0 means the
  // load succeeded.
  auto lire = [](TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
    p_flux.SetPosition(0);
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
  };
  t_TrimoraViewerProject projet;
  ASSERT_EQ(lire(flux, projet), 0);
  auto* bateau = dynamic_cast<t_BoatGenOD*>(projet.GetPriseCotesBateau());
  auto* gaff = dynamic_cast<t_GaffGenOD*>(projet.GetPriseCotesGaff());
  ASSERT_TRUE(bateau && gaff);

  TFormGeometryBoatKwo hote(nullptr, 96);
  auto fenetre = std::make_unique<TFormGeometryGaffKwo>(nullptr, 96);
  // Kept because the unique_ptr is moved into the boat window below. The pointer stays usable
  // while that window keeps its sail window.
  TFormGeometryGaffKwo* voile = fenetre.get();
  voile->SetGeometry(gaff);
  std::string e;
  voile->FillInterfaceWithGeometry(e);
  hote.associateFormGeometryVoile(std::move(fenetre));
  hote.SetGeometry(bateau);
  hote.SetNewPC(false);
  hote.FillInterfaceWithGeometry(e);
  int appels = 0;
  // The typed values reach the sheet inside this callback, through FillGeometryWithInterface. The
  // counter shows that OK calls it exactly once.
  hote.f_ValidPriseCotesProc = [&](TFormGeometry*, TFormGeometry* p_voile, bool, bool, t_PriseCotesOD* p_prise,
                                   const std::string&) {
    ++appels;
    EXPECT_EQ(p_prise, gaff);
    p_voile->FillGeometryWithInterface();
  };
  hote.show();
  hote.TabControlTop->setCurrentIndex(4);
  voile->LabeledEditTackToThroat->setText("4.1");
  voile->LabeledEditTackToClew->setText("3.9");
  voile->LabeledEditClewToThroat->setText("5.6");
  // Left empty among typed values, to show the not-given marker passing through the callback and
  // the saved project.
  voile->LabeledEditBoomAngle->clear();
  voile->LabeledEditThroatToPeak->setText("3.5");
  voile->LabeledEditGaffTwist->setText("12");
  voile->LabeledEditGaffAngle->setText("65");
  hote.TBXItemOk->click();
  // On failure the first recorded dialog text goes into the test message.
  EXPECT_TRUE(dialogues.texts().empty()) << (dialogues.texts().empty() ? "" : dialogues.texts()[0]);
  ASSERT_EQ(appels, 1);

  // Run on the edited sheet and again on the one read back, so a field lost in saving is told
  // apart from one lost in the window.
  auto verifier = [](const t_GaffGenOD& g) {
    EXPECT_EQ(g.f_ISBOATMEASUREMENT, 1);
    EXPECT_FLOAT_EQ(g.f_B_LuffStraightLength, 4.1f);
    EXPECT_FLOAT_EQ(g.f_B_FootStraightLength, 3.9f);
    EXPECT_FLOAT_EQ(g.f_B_ClewThroatStraightLength, 5.6f);
    EXPECT_EQ(g.f_B_BoomAngleVsVertDeg, kAngleGaffNonDonne);
    EXPECT_FLOAT_EQ(g.f_B_HeadStraightLength, 3.5f);
    EXPECT_FLOAT_EQ(g.f_B_HeadTwistDeg, 12);
    EXPECT_FLOAT_EQ(g.f_B_HeadAngleVsVertDeg, 65);
    EXPECT_EQ(g.f_B_LeechStraightLength, 0);
    EXPECT_EQ(g.f_identificateur, "GAFF");
  };
  verifier(*gaff);
  TMemoryStream ecrit;
  projet.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(lire(ecrit, relu), 0);
  auto* gaffRelu = dynamic_cast<t_GaffGenOD*>(relu.GetPriseCotesGaff());
  ASSERT_NE(gaffRelu, nullptr);
  verifier(*gaffRelu);
  OublierUnitesGeometrie();
}

}  // namespace gaff_kwo_window_test
