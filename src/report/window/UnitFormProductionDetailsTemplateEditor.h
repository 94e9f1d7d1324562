#pragma once
// "Production details template editor": edits the templates of the main template set,
// their items, choice lists and default styles, over t_ProductionDetailsTemplateEditing.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "report/default_variables.h"
#include "report/production_details_template_editing.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class TFormEditReportStyle;
class TFormEditStyle;
class t_VoileSk;

// The application's getters of the two style editors; without them the editor keeps its own.
void SetAccesFormsEditStyle(std::function<TFormEditStyle*()> p_editStyle,
                            std::function<TFormEditReportStyle*()> p_editReportStyle);

class TFormProductionDetailsTemplateEditor : public QDialog {
public:
  explicit TFormProductionDetailsTemplateEditor(QWidget* p_parent = nullptr);
  ~TFormProductionDetailsTemplateEditor() override;

  bool Execute(const std::string& p_configToSelect);
  int32_t AdminGetGroupIDForPDTFile() const;
  // The sail whose own variables join the sail-variable menu.
  void SetSail(t_VoileSk* p_voile) { f_voile = p_voile; }

  t_ProductionDetailsTemplateEditing& Edition() { return *f_edition; }
  t_ListeElemSailProductionDetails& WorkingCopy() { return f_edition->f_ListeElemSailProductionDetails; }
  bool f_AdvancedMode = true;
  int32_t f_copyPaste_titleStyleItemIndex = -1;
  int32_t f_copyPaste_valueStyleItemIndex = -1;
  std::string f_imageFilePath;

  // Template bar.
  QComboBox* ComboBoxTemplate = nullptr;
  QAction *TBXItemSave = nullptr, *TBXItemAdd = nullptr, *TBXItemDelete = nullptr;
  QLabel* LabelDate = nullptr;
  QAction* TBXItemForceGroupID = nullptr;
  QLineEdit* EditGroupID = nullptr;
  QTabWidget* PageControl = nullptr;
  // Items page.
  QAction *TBXItemNewItem = nullptr, *TBXItemMoveUp = nullptr, *TBXItemMoveDown = nullptr,
          *TBXItemDeleteSelected = nullptr, *TBXItemEditDefaultStyles = nullptr, *TBXItemTips = nullptr;
  QMenu *MenuInsertXLSVar = nullptr, *MenuInsertSailVar = nullptr, *MenuInsertTemplateVar = nullptr,
        *MenuInsertFunction = nullptr;
  QWidget* GroupBoxItemProperties = nullptr;
  QLineEdit *EditTitle = nullptr, *EditID = nullptr, *EditValueFormula = nullptr, *EditConditionFormula = nullptr,
            *EditPicture = nullptr, *EditWidth = nullptr, *EditHeight = nullptr;
  QComboBox *ComboBoxType = nullptr, *ComboBoxList = nullptr, *ComboBoxDefaultValue = nullptr;
  QCheckBox *CheckBoxNewColumn = nullptr, *CheckBoxHidden = nullptr, *CheckBoxNotPrinted = nullptr;
  QToolButton *ButtonEditTitleStyle = nullptr, *ButtonDeleteTitleStyle = nullptr, *ButtonCopyTitleStyle = nullptr,
              *ButtonEditValueStyle = nullptr, *ButtonDeleteValueStyle = nullptr, *ButtonCopyValueStyle = nullptr;
  QTreeWidget* ListViewItems = nullptr;
  QWidget* PanelTips = nullptr;
  // Lists page.
  QListWidget *ListBoxLists = nullptr, *ListBoxListContent = nullptr;
  QPushButton *ButtonAddList = nullptr, *ButtonDeleteList = nullptr, *ButtonAddListItem = nullptr,
              *ButtonDeleteListItem = nullptr;
  QCheckBox* CheckBoxSharedList = nullptr;
  QLineEdit *EditListName = nullptr, *EditListItemText = nullptr, *EditListItemPicture = nullptr;

  // Commands, also reached by tests.
  void NewItem();
  void DeleteSelected();
  void MoveUpSelected();
  void MoveDownSelected();
  void EditTitleStyle();
  void EditValueStyle();
  void DeleteTitleStyle();
  void DeleteValueStyle();
  void CopyPasteStyle(bool p_title);
  void EditDefaultStyles();
  void RefreshItems();
  void RebuildTemplateVarMenu();
  // Puts the text at the caret of the focused single-line edit.
  void InsertText(const std::string& p_text);
  void AddList();
  void DeleteList();
  void AddListItem();
  void DeleteListItem();
  void RefreshLists();

protected:
  void closeEvent(QCloseEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  void reject() override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  t_ListeListeElemSailProductionDetails f_ensembleVide;
  std::unique_ptr<t_ProductionDetailsTemplateEditing> f_edition;
  t_listeDefaultVariables f_defaultVariables;
  t_VoileSk* f_voile = nullptr;
  bool f_interfaceConnected = true;
  QLineEdit* f_derniereSaisie = nullptr;
  QLabel* f_preview = nullptr;  // the picture under the pointer, floating over the window
  TFormEditStyle* f_formEditStyle = nullptr;
  TFormEditReportStyle* f_formEditReportStyle = nullptr;

  void buildInsertMenus();
  void fillTemplateBox();
  void templateChanged();
  void showProperties();
  void markSelection();
  t_ElemSailProductionDetails* focusedItem() const;
  void deplacerSelection(void (*p_deplacer)(t_ListeElemSailProductionDetails&));
  // The focused item's style picked in the style window, given to every selected item.
  void editerStyle(t_ProductionDetailDataType p_sansStyle,
                   t_fontStyle (*p_defaut)(const t_ListeElemSailProductionDetails&, t_ProductionDetailDataType),
                   t_fontStyle t_ElemSailProductionDetails::*p_style);
  int32_t focusedRow() const;
  void selectRow(int32_t p_row);
  void commitField(const std::function<void(t_ElemSailProductionDetails&)>& p_ecrire, bool p_refreshProperties = false);
  void checkSameLine();
  void cancelStyleCopies();
  void showStyleCopies();
  TFormEditStyle* formEditStyle();
  TFormEditReportStyle* formEditReportStyle();
  void wireProperties();
  void wireLists();
};

// The application's getter of the editor; without it the report keeps its own instance.
void SetAccesFormProductionDetailsTemplateEditor(std::function<TFormProductionDetailsTemplateEditor*()> p_acces);
// "Open template editor" of the report window: edits the main set from the sail's
// template, then writes the set to the templates file.
void OpenProductionDetailsTemplateEditor(QWidget* p_reportWindow, t_VoileSk* p_voile);
