#pragma once
// The cloth stiffness calculator dialog. Its inputs live in t_clothStiffnessLogic, which
// the controls write into as they change; the commands are the logic's methods.

#include <QDialog>

#include <array>
#include <functional>

#include "structure/cloth_stiffness_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFormClothStiffnessMatrixCalculator : public QDialog {
public:
  explicit TFormClothStiffnessMatrixCalculator(QWidget* p_parent = nullptr);

  // Resets the calculated matrix and the result, shows the window modally; true when the
  // user left with "Ok" after a calculation.
  bool Execute();

  t_clothStiffnessLogic& Logique() { return f_logique; }

  QTabWidget *PageControlCalculationType, *PageControlCalculationSubMethod;
  QRadioButton *TBXRadioButtonUnitM, *TBXRadioButtonUnitInch;
  QLineEdit *EditSampleWidth, *EditSampleLength;
  std::array<QLineEdit*, 3> EditM1AppliedForce, EditM1Elongation;  // 0°, 45°, 90°
  QRadioButton *RadioButtonWarpFill, *RadioButtonWarpFillBias;
  QComboBox* ComboBoxM2TensileTestsNumber;
  std::array<QLineEdit*, 5> EditM2AppliedForce, EditM2Elongation, EditM2TestDirection;
  QLineEdit* EditM2PoissonRatio;
  QComboBox* ComboBoxM2YarnDirectionsNumber;
  std::array<QLineEdit*, 8> EditM2YarnDir, EditM2YarnDensity;
  QLineEdit* EditMode2Thickness;
  QRadioButton *RadioButtonThicknessUnitmm, *RadioButtonThicknessUnitmil;
  QLabel* LabelThicknessConversion;
  QLineEdit *EditMode2YoungModulus, *EditMode2PoissonRatio;
  QLineEdit* EditNumberOfPlies;
  QRadioButton *RadioButtonFinalIsCalculated, *RadioButtonFinalIsSum;
  QCheckBox* CheckBoxUseQuelvoSolver;
  QPlainTextEdit *MemoStiffnessMatrixIni, *MemoStiffnessMatrixCalc, *MemoStiffnessMatrixFinal;
  QPushButton *ButtonCalculate, *TBXItemCancel, *TBXItemOk;
  // Unit and equivalence labels: width, length, the auxiliary elongations and forces.
  QLabel *LabelUnitWidth, *LabelUnitLength, *LabelEqWidth, *LabelEqLength;
  std::array<QLabel*, 3> LabelUnitM1Force, LabelUnitM1Elong, LabelEqM1Force, LabelEqM1Elong;
  // The main method's force and elongation headings, with their units.
  QLabel *LabelM2ForceHeading, *LabelM2ElongHeading;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void construire();
  void brancher();
  // Every control from the logic's inputs, labels, visible rows and memos.
  void afficher();
  void afficherLibelles();
  void afficherMemos();
  void appliquerLignesVisibles();

  t_clothStiffnessLogic f_logique;
  bool f_miseAJour = false;
};

// The main window's lazy getter of the calculator, handed over at start-up; the material
// library window runs the calculator it gives (its own one when none is registered).
void BrancherGetterFormClothStiffnessMatrixCalculator(std::function<QWidget*()> p_getter);
TFormClothStiffnessMatrixCalculator* CalculateurRaideurEnregistre();
