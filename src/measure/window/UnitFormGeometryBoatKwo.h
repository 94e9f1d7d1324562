#pragma once
// The boat and rig window an agent fills: administrative, boat, rig and hull pages, then
// the pages of one hosted sail window, so that a boat sheet and a sail sheet are always
// checked and handed to the validation callback together. The page controls map to the
// boat sheet through t_boatFormTexts (boat_form_model.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "measure/window/UnitFormGeometry.h"
#include "measure/forms/boat_form_model.h"
#include "platform/string_list.h"

class QCheckBox;
class QDateEdit;
class QEventLoop;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TFormBaseBateau;

using t_ValidPriseCotesEvent =
    std::function<void(TFormGeometry* p_formPCBateauEtVoile, TFormGeometry* p_formPCVoile, bool p_NewPCBoat,
                       bool p_newPCVoile, t_PriseCotesOD* p_PC, const std::string& p_identVoile)>;
using t_NotifyPriseCotes = std::function<void(QObject* p_sender)>;

inline constexpr const char* kCleFenetreBoatKwo = "confFormBrevixForm";
inline constexpr int32_t kNbPagesBateau = 4;

class TFormGeometryBoatKwo : public TFormGeometry {
public:
  explicit TFormGeometryBoatKwo(QWidget* p_parent = nullptr, double p_dpiLogique = 0);
  ~TFormGeometryBoatKwo() override;

  // ---- Overridden operations
  void ApplyHints() override;
  void FillInterfaceWithGeometry(std::string& p_errors) override;
  void FillGeometryWithInterface() override;
  void GetDefaultValuesFromBoatPC(t_BoatGenOD*) override {}
  void InitValuesFromBoatPC(t_BoatGenOD*) override {}
  bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) override;
  void LaunchActionsModeAuto(int32_t p_param) override;
  void initSize(int32_t p_height) override;

  // ---- Operations of the opener
  void associateFormGeometryVoile(std::unique_ptr<TFormGeometry> p_form);
  void SetEditMode(bool p_value);
  void SelectPageCotesVoile();
  t_BoatGenOD* GetBoatKwoGeometry() const;
  void SaveGeometryInitiale();
  void GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
  QTabWidget* FindPageControlFormGeometry() const;
  void FillGeometryObjWithInterface(t_BoatGenOD* p_geometry);
  void FillInterfaceWithGeometryObj(const t_BoatGenOD* p_geometry, std::string& p_errors, bool p_onlySpreaderData);
  TFormGeometry* FormGeometryVoile() const { return f_formGeometryVoile.get(); }
  const t_BoatGenOD& GeometryIni() const { return *f_geometryIni; }
  // Modal show: runs until OK, Cancel or a close; returns the modal result.
  int32_t ShowModal();
  int32_t ModalResult() const { return f_modalResult; }
  bool EnModal() const { return f_boucleModale != nullptr; }

  // ---- Page helpers
  t_boatFormTexts LireControles() const;
  void EcrireControles(const t_boatFormTexts& p_textes);
  void UpdateUnitCaptions();
  void ComboBoxSpreaderNb2Change();
  void ComboBoxMastBendChange();
  void LabeledEditBASRoofChange();
  void SpeedButtonEstimateMeasurementClick();
  void TBXItemEvalMastRakeClick();
  // A mouse press on I or P with the keyboard modifiers held.
  void LabeledEditIMouseDown(int p_modifiers);

  // ---- Handlers
  void FormShow();
  void TabControlTopChange();
  void OkOuApply(bool p_fermer);
  void TBXItemOkClick() { OkOuApply(true); }
  void TBXItemApplyClick() { OkOuApply(false); }
  void TBXItemCancelClick();
  void TBXItemCloseClick() { Close(); }
  void TBXLinkAddCurrentBoatMeasurementsToLibraryClick();
  void TBXLinkOpenBoatDialogClick();
  void TBXLinkWebSearchClick();
  void Close();

  // A control of the pages by its name (nil for an unknown name).
  QWidget* Controle(const std::string& p_nom) const;
  QLineEdit* Edit(const std::string& p_nom) const;
  QLabel* Legende(const std::string& p_nom) const;

  // ---- Fields
  bool f_firstShow = false;
  bool f_NewPriseCotesMode = false;
  TStringList f_stringListIdentReserves;
  TFormBaseBateau* f_formBaseBateau = nullptr;  // not owned
  bool f_modeAuto = false;
  std::string f_TRJALibraryFolder;
  std::string f_TRJAFileToLoad;
  t_ValidPriseCotesEvent f_ValidPriseCotesProc;
  t_NotifyPriseCotes f_FormPriseCotesOpenProc;
  t_NotifyPriseCotes f_FormPriseCotesCloseProc;
  // The boat library file; empty: the library's usual place.
  std::string f_fichierBibliotheque;
  // The search page of the web search (https, query under "q").
  std::string f_pageRecherche = kPageRechercheBateauDefaut;
  // Shows the library window modally; tests answer in its place.
  std::function<void(TFormBaseBateau&)> f_montrerBibliotheque;

  // ---- Controls
  QTabBar* TabControlTop = nullptr;
  QStackedWidget* PageControlBoatAndSail = nullptr;
  QWidget* TabSheetCustomerInformation = nullptr;
  QWidget* TabSheetBoat = nullptr;
  QWidget* TabSheetBoatMeasurements = nullptr;
  QWidget* TabSheetHullMeasurements = nullptr;
  QWidget* TabSheetSail = nullptr;
  QScrollArea* JvScrollBoxAdmin = nullptr;
  QScrollArea* JvScrollBoxBoatInformation = nullptr;
  QScrollArea* JvScrollBoxBoat = nullptr;
  QScrollArea* JvScrollBoxHull = nullptr;
  QWidget* TBXAlignmentPanelValid = nullptr;
  QLabel* LabelHint = nullptr;
  QWidget* TBXAlignmentPanelBtns = nullptr;
  QPushButton* TBXItemCancel = nullptr;
  QPushButton* TBXItemApply = nullptr;
  QPushButton* TBXItemOk = nullptr;
  QPushButton* TBXItemClose = nullptr;
  QPushButton* TBXLinkAddCurrentBoatMeasurementsToLibrary = nullptr;
  QPushButton* TBXLinkOpenBoatDialog = nullptr;
  QPushButton* TBXLinkWebSearch = nullptr;
  QLabel* ImageBoat = nullptr;
  QLabel* ImageRig = nullptr;
  QLabel* ImageHull = nullptr;
  QLabel* LabelIssetOrderRef = nullptr;
  QLabel* LabelWarningBAS = nullptr;
  QDateEdit* DateTimePickerDeliveryDate = nullptr;
  QComboBox* ComboBoxOrderState = nullptr;
  QComboBox* ComboBoxRigType = nullptr;
  QComboBox* ComboBoxJauge = nullptr;
  QComboBox* ComboBoxMastStiffness = nullptr;
  QComboBox* ComboBoxMastMounting = nullptr;
  QComboBox* ComboBoxMastStep = nullptr;
  QComboBox* ComboBoxMastBend = nullptr;
  QComboBox* ComboBoxSpreaderNb2 = nullptr;
  QComboBox* ComboBoxSpreaderType = nullptr;
  QComboBox* ComboBoxHullType = nullptr;
  QCheckBox* CheckBoxJumperStay = nullptr;
  QCheckBox* CheckBoxRunner = nullptr;
  QPlainTextEdit* MemoComment = nullptr;
  QPlainTextEdit* MemoOrderComment = nullptr;
  QPlainTextEdit* MemoForestayDescription = nullptr;
  QWidget* TBXAlignmentPanelMastBendMeasurement = nullptr;
  QWidget* PanelSpreaderType = nullptr;
  QWidget* PanelSpreaderLevels = nullptr;
  QWidget* PanelSpreaders = nullptr;
  QWidget* PanelLevel[6] = {};
  QPushButton* SpeedButtonEstimateMeasurement = nullptr;
  QToolButton* TBXItemEvalMastRake = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void closeEvent(QCloseEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  void construirePages();
  QWidget* construirePageAdmin();
  QWidget* construirePageBateau();
  QWidget* construirePageGreement();
  QWidget* construirePageCoque();
  void construireBarreBas();
  void lireEmplacement();
  void ecrireEmplacement();
  void pageDevenueVisible(QWidget* p_page);
  void SetModalResult(int32_t p_resultat);

  std::unique_ptr<TFormGeometry> f_formGeometryVoile;
  std::unique_ptr<t_BoatGenOD> f_geometryIni;
  std::map<std::string, QWidget*> f_controles;
  std::map<std::string, QLabel*> f_legendes;
  QWidget* f_pageVisible = nullptr;
  int32_t f_modalResult = 0;
  QEventLoop* f_boucleModale = nullptr;
};

// Opens an address with the desktop's browser; returns the previous opener. Tests install
// a recording one.
using t_ouvreurUrl = bool (*)(const std::string& p_url);
t_ouvreurUrl SetOuvreurUrl(t_ouvreurUrl p_ouvreur);
