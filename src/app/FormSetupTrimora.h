#pragma once
// The setup window: edits a private copy of the settings record page by page. Apply
// writes every control back into the copy (the pages the viewer never shows included, so
// their settings pass through), marks it valid and announces the change; the main window
// then takes the copy over.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_decla.h"
#include "platform/system_colors.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class TStringList;
class t_listeConfigPanelExport;

// The pages in Apply's order; every control's store step belongs to one of them.
enum t_etapeSetup : uint8_t {
  ES_PATHS, ES_MISC, ES_UNITS, ES_VIEW3D, ES_THUMBNAIL, ES_WINDOWS, ES_STRINGVIZAD, ES_VELOSCAN, ES_MOULD,
  ES_DATABASE, ES_EMAIL, ES_EXCEL, ES_PERSONAL, ES_CONNECTION, ES_DEFAULTVALUES, ES_THIRDPARTY, ES_KWO,
  ES_COUNT
};

// One control bound to its setting: how loading shows it and how Apply stores it.
struct t_liaisonSetup {
  t_etapeSetup etape;
  std::function<void(const t_configRecord&)> charger;
  std::function<void(t_configRecord&)> stocker;
};

class TFormSetupTrimora : public QDialog {
public:
  explicit TFormSetupTrimora(QWidget* p_parent = nullptr);
  ~TFormSetupTrimora() override;

  // ---- Lifecycle
  void FormCreate();
  void Initialise(const t_configRecord& p_config, t_listeConfigPanelExport* p_listeConfigPanelExport);
  void FillInterfaceFromConfig(const t_configRecord& p_config);
  void FormShow();
  void FormClose();
  // Shows the window and waits until it closes.
  void ShowModal();

  // ---- The bar
  void TBXItemApplyClick();
  void TBXItemOKClick();
  void TBXItemCancelClick();

  // ---- Tools of the shown pages
  void RadioButtonUseMAPIClick();
  // Registers the project file type for this viewer, when installed, and says so.
  void ButtonRegisterFileTypesClick();

  // The page shown; a page without a tab is shown too (the main window opens two so).
  void SetActivePage(QWidget* p_page);
  QWidget* ActivePage() const;
  // The visible tabs' captions, left to right.
  std::vector<std::string> CaptionsOnglets() const;

  // Writes every control into f_config in page order (Apply's first steps).
  void EcrireControles();
  // Binds a control: run by every load, and by Apply at its page's step.
  void ajouterLiaison(t_etapeSetup p_etape, std::function<void(const t_configRecord&)> p_charger,
                      std::function<void(t_configRecord&)> p_stocker);

  // The colour dialog of the swatches; false when cancelled (default: Qt's).
  std::function<bool(TColor& pv_couleur)> f_choisirCouleur;
  // The desktop's cache refreshers after a file-type change (default: the programs, when
  // installed).
  std::function<void(const std::string&, const std::vector<std::string>&)> f_rafraichirBureau;

  // ---- Fields
  t_configRecord f_config;
  bool f_valide = false;
  std::string f_PathAppli;
  bool f_interfaceConnected = true;
  t_listeConfigPanelExport* f_listeConfigPanelExport = nullptr;
  std::unique_ptr<TStringList> f_TempExcelVars;
  std::unique_ptr<TStringList> f_TempExcelValues;
  // The units the length texts were shown in by the last load; Apply reads them back in
  // the same units.
  t_configRecord_Units f_unitesChargees;

  // ---- Pages, in the form's order
  QWidget *TabSheetPath = nullptr, *TabSheetMisc = nullptr, *TabSheetView3D = nullptr, *TabSheetUnits = nullptr,
          *TabSheetWindows = nullptr, *TabSheetPanelMouldAndLayout = nullptr, *TabSheetExcelSettings = nullptr,
          *TabSheetPersonalinformation = nullptr, *TabSheetEmail = nullptr, *TabSheetKwoOnlineServices = nullptr,
          *TabSheetThirdPartyTools = nullptr, *TabSheetFSI = nullptr, *TabSheetVeloscan = nullptr,
          *TabSheetBrevixDefaultValues = nullptr, *TabSheetConnection = nullptr, *TabSheetTrmDB = nullptr;
  QTabBar* TabBarPages = nullptr;
  QStackedWidget* PilePages = nullptr;
  QPushButton *TBXItemCancel = nullptr, *TBXItemApply = nullptr, *TBXItemOK = nullptr;

  // "Misc."
  QGroupBox *PanelAdvancedSettings = nullptr, *PanelMouseWheelZoom = nullptr, *PanelMiscAutres = nullptr;
  QCheckBox* CheckBoxReportMemoryLeaks = nullptr;
  QGroupBox* PanelDesktop = nullptr;
  QCheckBox* CheckBoxCheckNewVersionAtStart = nullptr;
  QPushButton* ButtonRegisterFileTypes = nullptr;
  QLabel* LabelFileTypes = nullptr;
  QCheckBox* CheckBoxDisableLightOnDestroy = nullptr;
  // "3D View"
  QLabel *LabelReferencePlanHeight = nullptr, *LabelReferencePlanGridSize = nullptr;
  QLineEdit *EditReferencePlanHeight = nullptr, *EditReferencePlanGridSize = nullptr;
  QFrame *ShapeRefPlanColor = nullptr, *ShapeBgColor = nullptr, *ShapeBgColorShadingOff = nullptr;
  QLineEdit *EditLineWidth = nullptr, *EditNearClipPlanDist = nullptr, *EditFarClipPlanDist = nullptr;
  QSlider *TrackBarPointSize = nullptr, *TrackBarAnimatedViewpointChangeSpeed = nullptr,
          *TrackBarSleepingModeSpeed = nullptr, *TrackBar3DViewRotationSpeed = nullptr;
  QSpinBox *SpinEditMRulesPanelFontSize = nullptr, *SpinEditRatioDisplayedFibersNumber = nullptr;
  QCheckBox *CheckBoxPredefinedViewMode = nullptr, *CheckBoxDepthTestMode = nullptr;
  QRadioButton *RadioButtonMaxPasses40 = nullptr, *RadioButtonMaxPassesUnlimited = nullptr;
  QGroupBox *PanelClipPlan = nullptr, *PanelReferenceScale = nullptr;
  QLabel *Label3DConLibraryRegistered = nullptr, *TBXLinkRegister3DConnexionLibrary = nullptr;
  QLabel *LabelRefScalePos = nullptr;
  std::array<QLineEdit*, 3> EditRefScalePos{}, EditRefScaleRot{}, EditRefScaleMult{};
  // "Units"
  QComboBox *ComboBoxSmallUnit = nullptr, *ComboBoxLargeUnit = nullptr, *ComboBoxAngleUnit = nullptr,
            *ComboBoxMassUnitSmall = nullptr, *ComboBoxMassUnitLarge = nullptr;
  QSpinBox *SpinEditSmallNumbersDigits = nullptr, *SpinEditLargeNumbersDigits = nullptr,
           *SpinEditAngleDigits = nullptr, *SpinEditMassUnitSmallDigits = nullptr,
           *SpinEditMassUnitLargeDigits = nullptr;
  // "Email"
  QLabel* LabelInfoUseMAPI = nullptr;
  QRadioButton *RadioButtonUseMAPI = nullptr, *RadioButtonUseSMTP = nullptr;
  QGroupBox* PanelSMTPSettings = nullptr;
  QLineEdit *EditSMTPHost = nullptr, *EditSMTPPort = nullptr, *EditSMTPUsername = nullptr,
            *EditSMTPPassword = nullptr, *EditSenderEmail = nullptr, *EditSenderName = nullptr;
  // "Personal information", "Connection"
  QLineEdit *EditUserName = nullptr, *EditUserEmail = nullptr, *EditSailLoftEmail = nullptr, *EditCompany = nullptr;
  QLineEdit* EditServerURL = nullptr;
  QCheckBox* CheckBoxDefaultModeIsOnline = nullptr;
  // "Windows && Menus"
  QRadioButton *RadioButtonResetWindowsPositions = nullptr, *RadioButtonSaveWindowsPositions = nullptr,
               *RadioButtonLoadWindowsPositions = nullptr, *RadioButtonKeepWindowsPositions = nullptr;
  QComboBox* ComboBoxWindowsConfigurations = nullptr;
  // "Mould && Layouts "
  QComboBox *ComboBoxDefaultMeshingMethodSeamLayout = nullptr, *ComboBoxDefaultMeshingMethodPatchLayout = nullptr;
  QLineEdit* EditStraightEdgeAccuracy = nullptr;
  QLabel *LabelStraightEdgeAccuracyUnit = nullptr, *LabelStraightEdgeAccuracyDefault = nullptr;
  // "Excel settings"
  QComboBox* ComboBoxExcelSettings = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void closeEvent(QCloseEvent* p_event) override;

private:
  std::vector<QWidget*> f_pages;
  // The index of the tab added for a page opened by the main window; -1 without one.
  int f_ongletTemporaire = -1;
  // The scroll area that holds a page in the page stack.
  QWidget* defilementDe(QWidget* p_page) const;
  void retirerOngletTemporaire();
  std::vector<QWidget*> f_pagesAvecOnglet;
  std::vector<t_liaisonSetup> f_liaisons;
  // The window-position radio buttons as loading left them.
  std::array<bool, 3> f_positionsChargees{};

  void construirePages();
  void construirePagesMontrees();
  void construirePagesCachees();
  QFrame* creerPastille(QWidget* p_parent, const char* p_nom);
  void ecrirePositionsFenetres(t_configRecord& p_config);
  void ecrireReglagesExcel();
  void chargerLibelles(const t_configRecord& p_config);
  void montrerEtatAssociation();
};

// The record as the window gives it back: loaded into the controls, then written by Apply
// with no edit between (nothing fired, nothing shown). Needs the application object.
t_configRecord AllerRetourReglagesSetup(const t_configRecord& p_config);
