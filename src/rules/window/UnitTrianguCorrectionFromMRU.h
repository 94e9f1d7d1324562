#pragma once
// The sail geometry and outline adjustment window: the working list of adjustments, the
// named configurations kept in "MRulesAdjustments.mra", and the "Adjust" run of the
// engine it owns (which automatic callers also use without showing it).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rules/adjustment_configs.h"
#include "rules/geometry_adjustment.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QToolButton;
class QTimer;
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
  // Asks a run going on to stop; true when one was going: the caller (the main window's
  // close) tries again once the run has ended, never destroys the window under it.
  bool DemanderArret();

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
  void ComboBoxSkeletonCurveNameChange();
  // The current value of the chosen measurement into the edit, its unit symbol beside it.
  void ComboBoxMRUCurveChange();
  void ListBoxMRulesAjustementClick();
  void TBXItemDeleteMRulesAjustementClick();
  void TBXItemClearMRulesAjustementListClick();
  void TBXItemDeleteAllMRulesAjustementClick();
  void TBXItemMoveUpClick();
  void TBXItemMoveDownClick();
  void TBXItemSetTargetValuesWithCurrentValuesClick();
  // Refreshes the window from the sail and its rules while f_invalide is set.
  void MAJFormMRulesAjustement();
  // The measurement names of the rules, the curve names and their coefficients.
  void RemplirCombosParametres();
  // The controls show an adjustment.
  void MontrerAjustement(const t_MRulesAjustement& p_ajustement);
  // The warning label appears and disappears in turn while blinking.
  void SetClignotementAvertissement(bool p_actif);
  bool ClignotementAvertissement() const { return f_clignotement; }
  void ReduireGroupBoxParams(bool p_reduire);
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
  QPushButton* BitBtnAssignCurrentMRUValue = nullptr;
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
  // The parameter group box, reduced to a strip or expanded.
  QGroupBox* GroupBoxParams = nullptr;
  QToolButton *SpeedButtonMaximize = nullptr, *SpeedButtonReduce = nullptr;
  // The list's pop-up menu.
  QMenu* PopupMenuAjustements = nullptr;
  QAction *TBXItemAddMRulesAjustement = nullptr, *TBXItemModifyMRulesAjustement = nullptr,
          *TBXSubmenuItemDeleteMRulesAjustement = nullptr, *TBXItemClearMRulesAjustementList = nullptr,
          *TBXItemDeleteAllMRulesAjustement2 = nullptr, *TBXItemMoveUp = nullptr, *TBXItemMoveDown = nullptr,
          *TBXItemSetTargetValuesWithCurrentValues = nullptr;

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
  int32_t f_defaultGroupBoxParamsHeight = 0;
  int32_t f_reducedGroupBoxParamsHeight = 18;
  bool f_reduced = false;
  // After the sail was detached from a boat geometry; after a run that asked for a refresh.
  std::function<void()> f_OnAdapteInterfaceSailSelected;
  std::function<void()> f_OnRefreshInterface;

protected:
  void keyPressEvent(QKeyEvent* p_event) override;
  void closeEvent(QCloseEvent* p_event) override;
  void showEvent(QShowEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  // The window's sail, boat and rules handed to the engine, or taken from it after an
  // automatic entry point set them.
  void VersMoteur();
  void DepuisMoteur();

  t_geometryAdjustment f_moteur;
  QTimer* f_timerClignotement = nullptr;
  bool f_clignotement = false;
};
