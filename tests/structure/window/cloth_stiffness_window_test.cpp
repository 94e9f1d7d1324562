// The cloth stiffness calculator dialog offscreen, alone and reached from the material
// library window's "Matrix calculator..." link.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/material_library.h"
#include "structure/window/UnitFormClothStiffnessMatrixCalculator.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace cloth_stiffness_window_test {

// Qt allows one application object per process, so an existing one is reused and the one created
// here is not deleted between tests. QApplication keeps a reference to argc and uses argv for its
// whole life, hence the static storage.
void ApplicationCalculateur() {
  static int argc = 1;
  static char nom[] = "test_structure";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The application must exist before a test body builds its widgets, so SetUp creates it first.
// TrimoraSoftware is made and discarded around each test, so configuration changed by one test
// does not reach the next.
class DialogueRaideur : public ::testing::Test {
protected:
  void SetUp() override {
    ApplicationCalculateur();
    CreateTrimoraSoftware();
  }
  void TearDown() override { DiscardTrimoraSoftware(); }
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
};

TEST_F(DialogueRaideur, StartsWithTheDesignedChoicesAndLabels) {
  TFormClothStiffnessMatrixCalculator d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Cloth stiffness matrix calculator");
  EXPECT_TRUE(d.TBXRadioButtonUnitInch->isChecked());
  EXPECT_TRUE(d.RadioButtonWarpFill->isChecked());
  EXPECT_TRUE(d.RadioButtonFinalIsCalculated->isChecked());
  EXPECT_TRUE(d.RadioButtonThicknessUnitmm->isChecked());
  EXPECT_FALSE(d.CheckBoxUseQuelvoSolver->isChecked());
  EXPECT_EQ(d.PageControlCalculationType->currentIndex(), 0);
  EXPECT_EQ(d.PageControlCalculationSubMethod->currentWidget()->objectName().toStdString(), "TabSheetCalculationMethod1");
  EXPECT_EQ(d.ComboBoxM2TensileTestsNumber->currentText().toStdString(), "5");
  EXPECT_EQ(d.ComboBoxM2YarnDirectionsNumber->currentText().toStdString(), "5");
  // The width starts at 2 inches: 2 x 0.0254 = 0.0508 m, shown with three decimals.
  EXPECT_EQ(d.LabelEqWidth->text().toStdString(), "(= 0.051 m)");
  EXPECT_EQ(d.LabelUnitWidth->text().toStdString(), "(inch)");
  d.EditMode2Thickness->setText("abc");
  EXPECT_EQ(d.LabelThicknessConversion->text().toStdString(), "(= error )");
  // Changing the unit reinterprets the typed number rather than converting it: the edit still
  // reads 2.0, now in metres, and 2 / 0.0254 gives 78.740 inches.
  d.TBXRadioButtonUnitM->setChecked(true);
  EXPECT_EQ(d.LabelUnitM1Force[0]->text().toStdString(), "(N)");
  EXPECT_EQ(d.LabelEqWidth->text().toStdString(), "(= 78.740 inch)");

  d.ComboBoxM2TensileTestsNumber->setCurrentText("3");
  // The rows count from 0, so three tests leave indices 0 to 2. The dialog is not shown in this
  // test, which is why isHidden is used: isVisible would be false for these fields in any case.
  EXPECT_TRUE(d.EditM2AppliedForce[3]->isHidden());
  EXPECT_FALSE(d.EditM2AppliedForce[2]->isHidden());
  d.ComboBoxM2YarnDirectionsNumber->setCurrentText("8");
  EXPECT_FALSE(d.EditM2YarnDir[7]->isHidden());
}

TEST_F(DialogueRaideur, CtrlShiftPressFillsTheExampleValues) {
  TFormClothStiffnessMatrixCalculator d;
  // sendEvent delivers the press synchronously, so the filled texts can be checked on the next
  // line without running an event loop.
  auto presser = [](QWidget* w, Qt::KeyboardModifiers mods) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
  };
  // Metres are chosen first, so the example values are expected in metric form: 0.0508 m is 2
  // inches and 0.4064 m is 16 inches.
  d.TBXRadioButtonUnitM->setChecked(true);
  // Ctrl alone must change nothing; the example values need both modifiers.
  presser(d.EditSampleWidth, Qt::ControlModifier);
  EXPECT_EQ(d.EditSampleWidth->text().toStdString(), "2.0");
  presser(d.EditSampleWidth, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(d.EditSampleWidth->text().toStdString(), "0.0508");
  EXPECT_EQ(d.EditSampleLength->text().toStdString(), "0.4064");
  presser(d.EditM1AppliedForce[0], Qt::ControlModifier | Qt::ShiftModifier);
  // Pressing in one force field also fills the other fields of the group, elongations included.
  // The converted labels follow: 0.005334 / 0.0254 = 0.210 inch.
  EXPECT_EQ(d.EditM1AppliedForce[2]->text().toStdString(), "88.99482299");
  EXPECT_EQ(d.EditM1Elongation[1]->text().toStdString(), "0.005334");
  EXPECT_EQ(d.LabelEqM1Elong[1]->text().toStdString(), "(= 0.210 inch)");
}

TEST_F(DialogueRaideur, WatchedInputsClearTheResultAndOkWaitsForACalculation) {
  TFormClothStiffnessMatrixCalculator d;
  d.show();
  // OK without a calculated result shows the message and leaves the dialog open.
  d.TBXItemOk->click();
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{"Please press the button \"Calculate\" to calculate the stiffness matrix"}));
  EXPECT_TRUE(d.isVisible());

  d.PageControlCalculationType->setCurrentIndex(1);
  d.EditMode2Thickness->setText("1");
  d.EditMode2YoungModulus->setText("1000");
  d.EditNumberOfPlies->setText("2");
  d.ButtonCalculate->click();
  EXPECT_TRUE(d.Logique().f_resultsOk);
  // With modulus 1000 and thickness 1 mm, one ply gives 1000000 / (1 - 0.3 x 0.3) = 1098901, and
  // two plies double it to 2197802. The eight characters compared are a leading space and seven
  // digits.
  EXPECT_EQ(d.MemoStiffnessMatrixFinal->toPlainText().toStdString().substr(0, 8), " 2197802");
  // Main sub-method inputs do not clear the result; the sample width does.
  d.EditM2AppliedForce[0]->setText("100");
  EXPECT_TRUE(d.Logique().f_resultsOk);
  d.EditSampleWidth->setText("3.0");
  EXPECT_FALSE(d.Logique().f_resultsOk);
}

TEST_F(DialogueRaideur, MatrixCalculatorLinkOfTheMaterialLibraryFillsTheEditsAndModifySavesThem) {
  t_materialList l(false);
  t_material m;
  m.f_FullName = "Film";
  m.f_SM11 = "5";
  m.f_SM12 = "7";
  // Text that is not a number is expected to reach the calculator as 0, as the last element of the
  // initial matrix shows below.
  m.f_SM33 = "abc";
  l.ajouter(m);
  const std::string fichier = dossier / "materials.csv";
  l.SaveMaterialListToFile(fichier, ";");
  TrimoraSoftware->Config().Paths.MaterialsFile = fichier;
  TrimoraSoftware->Config().confWindows.confFormMaterialLibrary.width = -1;

  TFormClothStiffnessMatrixCalculator calculateur;
  // Makes the library window's link open this local dialog, so the test can drive it and read its
  // state.
  BrancherGetterFormClothStiffnessMatrixCalculator([&] { return &calculateur; });
  TFormMaterialLibrary fenetre;
  fenetre.FormCreate();
  fenetre.show();
  fenetre.ListViewMaterials->topLevelItem(0)->setSelected(true);

  std::array<float, 9> initiale{};
  // The link's click does not return until the calculator closes, so the steps are queued
  // beforehand and run in the dialog's own event loop. The final OK ends that loop, which it can
  // do only because the calculation came first.
  QTimer::singleShot(0, &calculateur, [&] {
    initiale = calculateur.Logique().f_IniMatrix;
    calculateur.PageControlCalculationType->setCurrentIndex(1);
    calculateur.EditMode2Thickness->setText("1");
    calculateur.EditMode2YoungModulus->setText("1000");
    calculateur.ButtonCalculate->click();
    calculateur.TBXItemOk->click();
  });
  fenetre.LinkMatrixCalculator->click();
  // The getter refers to a local dialog, so it is unhooked before that dialog goes out of scope.
  BrancherGetterFormClothStiffnessMatrixCalculator(nullptr);

  // SM12, given as 7, sits at index 1 of this array, whereas the window's edits run down the
  // columns, with SM21 at index 1 and SM13 at index 6.
  EXPECT_EQ(initiale, (std::array<float, 9>{5, 7, 0, 0, 0, 0, 0, 0, 0}));
  // For modulus 1000, thickness 1 mm and Poisson 0.3, the diagonal term is 1000000 / 0.91 =
  // 1098901, the coupling term 0.3 times that, 329670, and the shear term 1000000 / 2.6 = 384615.
  EXPECT_EQ(fenetre.JvEditSM[0]->text().toStdString(), "1098901");
  EXPECT_EQ(fenetre.JvEditSM[8]->text().toStdString(), "384615");
  EXPECT_EQ(fenetre.JvEditSM[1]->text().toStdString(), "329670");  // SM21
  EXPECT_EQ(fenetre.JvEditSM[6]->text().toStdString(), "0.00");    // SM13
  EXPECT_EQ(fenetre.JvEditYoungGpa->text().toStdString(), "1.00000");
  EXPECT_EQ(fenetre.JvEditPoisson->text().toStdString(), "0.30");
  fenetre.ButtonModify->click();
  dialogues.clear();
  // The answer has to be queued before close() runs. Loading the list again from disk then shows
  // that the modified values reached the file and not just the window.
  dialogues.scriptAnswer(mrYes);
  fenetre.close();
  t_materialList relue(false);
  std::string sep;
  relue.LoadMaterialListFromFile(fichier, sep);
  ASSERT_EQ(relue.Count(), 1);
  EXPECT_EQ(relue.get_element(0)->f_SM11, "1098901");
  EXPECT_EQ(relue.get_element(0)->f_SM12, "329670");
  EXPECT_EQ(relue.get_element(0)->f_YoungGpa, "1.00000");
}

// Each heading stands over the column it names: its middle within the column's fields,
// above the first of them.
TEST_F(DialogueRaideur, EveryColumnHasItsHeadingAboveIt) {
  TFormClothStiffnessMatrixCalculator d;
  d.resize(1000, 700);
  d.show();
  // Positions are meaningful only once the layouts have run, so pending events are processed after
  // show().
  QApplication::processEvents();
  EXPECT_EQ(d.PageControlCalculationType->currentWidget()->objectName().toStdString(),
            "TabSheetCalculationModeFromTest");
  EXPECT_EQ(d.PageControlCalculationSubMethod->currentWidget()->objectName().toStdString(),
            "TabSheetCalculationMethod1");
  // The lambda returns a value, so it can only use EXPECT: ASSERT needs a void function. A missing
  // label therefore comes back as null, and verifier stops on it.
  auto titre = [&d](const char* p_nom) {
    auto* l = d.findChild<QLabel*>(p_nom);
    EXPECT_NE(l, nullptr) << p_nom;
    return l;
  };
  auto verifier = [&d](QLabel* p_titre, QWidget* p_premier, const std::string& p_texte) {
    ASSERT_NE(p_titre, nullptr);
    SCOPED_TRACE(p_texte);
    EXPECT_EQ(p_titre->text().toStdString(), p_texte);
    EXPECT_TRUE(p_titre->isVisible());
    // Uses the size the text needs rather than the label's actual size, because a layout may
    // stretch a label far beyond its text and move its middle.
    const QRect t(p_titre->mapTo(&d, QPoint(0, 0)), p_titre->sizeHint());
    const QRect c(p_premier->mapTo(&d, QPoint(0, 0)), p_premier->size());
    EXPECT_GE(t.center().x(), c.left());
    EXPECT_LE(t.center().x(), c.right());
    EXPECT_LE(t.bottom(), c.top());
  };
  verifier(titre("LabelWarp"), d.EditM1AppliedForce[0], "Warp / Chaîne");
  // The fill column begins at index 2 of the force edits, after the two warp fields.
  verifier(titre("LabelFill"), d.EditM1AppliedForce[2], "Fill / Trame");

  // Widgets on a tab that is not current are not visible, so the other sub-method is brought
  // forward and laid out before its headings are checked.
  d.PageControlCalculationSubMethod->setCurrentIndex(0);
  QApplication::processEvents();
  verifier(d.LabelM2ForceHeading, d.EditM2AppliedForce[0], "Applied force (Lbs)");
  verifier(d.LabelM2ElongHeading, d.EditM2Elongation[0], "Elongation (inch)");
  verifier(titre("LabelM2DirectionHeading"), d.EditM2TestDirection[0], "Test direction (°)");
  verifier(titre("LabelM2YarnDirHeading"), d.EditM2YarnDir[0], "Yarn direction (°)");
  verifier(titre("LabelM2YarnDensityHeading"), d.EditM2YarnDensity[0], "Stiffness (relative)");
  // The force and elongation headings carry the unit, so they must be rewritten when it changes
  // while the dialog is open.
  d.TBXRadioButtonUnitM->setChecked(true);
  EXPECT_EQ(d.LabelM2ForceHeading->text().toStdString(), "Applied force (N)");
  EXPECT_EQ(d.LabelM2ElongHeading->text().toStdString(), "Elongation (m)");
}

}  // namespace cloth_stiffness_window_test
