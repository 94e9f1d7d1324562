#pragma once
// The sail geometry and outline adjustment window: the working list of adjustments, the
// named configurations kept in "MRulesAdjustments.mra", and the "Adjust" run of the
// engine it owns (which automatic callers also use without showing it).

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "rules/adjustment_configs.h"
#include "rules/geometry_adjustment.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class t_VoileSk;
class t_bateau;
class t_gaugeParameters;

class TFormTrianguCorrectionFromMRU : public QWidget {
public:
  explicit TFormTrianguCorrectionFromMRU(QWidget* p_parent = nullptr);
  ~TFormTrianguCorrectionFromMRU() override;

  // ---- Runs
  // Takes the pending edit of the controls in, then runs the engine on f_voileSk.
  void GoUpdateSail(bool p_refreshInterface, bool p_customMRulesAdjustements);
  t_geometryAdjustment& Moteur() { return f_moteur; }

  // ---- Handlers as plain methods
  void TBXComboBoxItemConfigChange();
  void TBXItemSaveClick();
  void TBXItemAddClick();
  void TBXItemDeleteClick();
  void BitBtnSaveAsNewAdjustementClick();
  void BitBtnSaveMRulesAjustementClick();
  void BitBtnGoClick();
  void BitBtnCancelClick();
  void BitBtnRestoreClick();
  void RadioButtonClick();
  void ComboBoxOutlineCurveNameChange();
  // The adjustment the controls describe; false with the error lines (CR LF) when one is
  // missing or unreadable.
  bool AjustementDepuisControles(t_MRulesAjustement& pv_ajustement, std::string& pv_erreurs) const;
  void RemplirListeAjustements();
  void RemplirComboConfigs(int32_t p_selection);
  void ShowStatus(const std::string& p_texte);

  // ---- Controls
  QComboBox* TBXComboBoxItemConfig = nullptr;
  QPushButton *TBXItemSave = nullptr, *TBXItemAdd = nullptr, *TBXItemDelete = nullptr;
  QListWidget* ListBoxMRulesAjustement = nullptr;
  QSpinBox* JvSpinEditLoops = nullptr;
  QComboBox* ComboBoxMRUCurve = nullptr;
  QLineEdit* EditNewMRUValue = nullptr;
  QLabel* LabelUnite = nullptr;
  QRadioButton *RadioButtonAdjustCurveCoef = nullptr, *RadioButtonResizeOutlineCurve = nullptr,
               *RadioButtonChangeSupportParam = nullptr;
  QComboBox *ComboBoxSkeletonCurveName = nullptr, *ComboBoxSkeletonCurveCoef = nullptr;
  QComboBox *ComboBoxOutlineCurveName = nullptr, *ComboBoxMovingPoint = nullptr, *ComboBoxSupportParam = nullptr;
  QCheckBox* CheckBoxSymetricalModification = nullptr;
  QPushButton *BitBtnSaveAsNewAdjustement = nullptr, *BitBtnSaveMRulesAjustement = nullptr;
  QPushButton *BitBtnGo = nullptr, *BitBtnCancel = nullptr, *BitBtnRestore = nullptr;
  QLabel* JvBehaviorLabelWarning = nullptr;
  QLabel* StatusBar = nullptr;

  // ---- Fields
  t_gaugeParameters* f_GaugeParameters = nullptr;
  t_bateau* f_Bateau = nullptr;
  t_VoileSk* f_voileSk = nullptr;
  bool f_invalide = true;
  t_configAjustementList f_configAjustementList;
  std::string f_configFilename;
  bool f_saveConfigOnExit = true;
  // The configurations file could not be read whole: it is not written over at exit.
  bool f_configFileIllisible = false;
  bool f_useCustomMRulesAdjustements = false;

protected:
  void keyPressEvent(QKeyEvent* p_event) override;
  void closeEvent(QCloseEvent* p_event) override;

private:
  t_geometryAdjustment f_moteur;
};
