#pragma once
// The material library window: the table of a library's cloths, their edit controls and
// the commands around them. Every command is a method of t_materialLibraryLogic; the
// window forwards its events there and redraws from the logic's state.

#include <QWidget>

#include <array>
#include <functional>

#include "structure/material_library_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFormClothStiffnessMatrixCalculator;

class TFormMaterialLibrary : public QWidget {
public:
  explicit TFormMaterialLibrary(QWidget* p_parent = nullptr);
  // Stores the placement and the column widths.
  ~TFormMaterialLibrary() override;

  // Placement, column widths and the main library (the creation code).
  void FormCreate();

  t_materialLibraryLogic& Logique() { return f_logique; }

  // Sets up the calculator hand-over (the "Matrix calculator..." link shows once set).
  void SetMatrixCalculator(decltype(t_materialLibraryLogic::f_OnMatrixCalculator) p_calculateur);

  // The designed placement when none is stored.
  static constexpr int kHautDefaut = 53;
  static constexpr int kGaucheDefaut = 390;
  static constexpr int kLargeurDefaut = 1010;
  static constexpr int kHauteurDefaut = 760;
  static constexpr std::array<int, kMaterialLibraryColumnCount> kLargeursColonnes = {
      200, 107, 87, 87, 47, 67, 181, 122, 87, 60, 38};

  QComboBox* ComboBoxLibrarySource;
  QLabel* LabelFilenameProjectMaterialLibrary;
  QLineEdit *JvEditName, *JvEditCompany, *JvEditMaterial, *JvEditCategory, *JvEditWidth, *JvEditColor,
      *JvEditDescription, *JvEditSurfaceWeight, *JvEditThickness;
  std::array<QLineEdit*, 9> JvEditSM;  // SM11, SM21, SM31, SM12, SM22, SM32, SM13, SM23, SM33
  QLineEdit *JvEditYoungGpa, *JvEditPoisson, *JvEditShearStiffness;
  QLineEdit *JvEditStiffnessYarn1, *JvEditDirYarn1, *JvEditDensityYarn1;
  QLineEdit *JvEditStiffnessYarn2, *JvEditDirYarn2, *JvEditDensityYarn2;
  QPushButton* ShapeColor;
  QLabel* ShapeNoColor;
  QPushButton *ButtonModify, *ButtonAdd;
  QCheckBox* CheckBoxArchive;
  QPushButton* LinkMatrixCalculator;
  QWidget* TBXAlignmentPanelMatProp3ForQel;
  QPushButton* LinkResetFilters;
  QTreeWidget* ListViewMaterials;
  QPushButton *LinkReloadLibrary, *LinkImportLibrary, *LinkFindLastSelected, *ButtonOk;
  QMenu* TBXPopupMenuMaterialActions;
  QMenu* PopupMenuColor;
  QMenu* TBXPopupMenuFilter;

  // The filter menu of a column as the right click on its title builds it (tests choose
  // an item with ApplyFilterMenuItem).
  void OuvrirMenuFiltre(int p_colonne, const QPoint& p_global);

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void construireControles();
  void brancher();
  // The table, captions, labels and edits from the logic's state.
  void afficher();
  void afficherEdits();
  void ajusterColonne0();
  // Runs a command, showing an error as the platform would.
  void executer(const std::function<void()>& p_commande);

  t_materialLibraryLogic f_logique;
  bool f_miseAJour = false;
  bool f_cree = false;
  // The calculator used when the application registered none (a child of this window).
  TFormClothStiffnessMatrixCalculator* f_calculateurPropre = nullptr;
};

// The main window's lazy getter, handed over at start-up so that lower folders (the
// report) reach the one window through MaterialLibrary().
void BrancherGetterFormMaterialLibrary(std::function<QWidget*()> p_getter);
