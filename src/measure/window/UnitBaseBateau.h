#pragma once
// The agent's local boat catalogue ("Boat database (local)"): searches "boat.csv" by
// words of the boat type, shows and corrects the chosen boat and hands it to the caller,
// which reads f_sortieOK and f_boatSelected once the modal window closes.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/scalar_lists.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/forms/boat_library_file.h"
#include "platform/string_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;

class TFormBaseBateau : public QDialog {
public:
  // p_boatFilePath empty: GetBoatLibraryFileName().
  explicit TFormBaseBateau(QWidget* p_parent = nullptr, const std::string& p_boatFilePath = std::string());
  ~TFormBaseBateau() override;

  void LoadBoatFile(const std::string& p_filename, std::string& p_sep);
  void ParseBoatFile(const TStringList& p_lines, const std::string& p_sep);
  void FillBoatListView();
  void ShowSelectedBoat();
  void SetEditMode(bool p_edit);
  void SaveSelectedBoat();

  // Handlers.
  void FormShow();
  void ButtonLoadClick() { FillBoatListView(); }
  void JvListViewBateauSelectItem();
  void ButtonSelectBoatClick();
  void ButtonCancelClick();
  void ButtonEditBoatClick();
  void ButtonCancelEditBoatClick();
  void ButtonSelectBrevixFileClick();
  void TBXSubmenuItemAdvancedPopup();
  void TBXItemDefineBrevixFileClick();
  void TBXItemEditBoatListClick();
  void TBXItemExploreLibraryFolderClick();
  void TBXItemReloadBoatListClick();

  const std::string& TRJALibraryFolder() const { return f_TRJALibraryFolder; }
  void SetTRJALibraryFolder(const std::string& p_folder) { f_TRJALibraryFolder = p_folder; }
  // The chosen boat's project file in the library folder; "" when none or refused.
  std::string FichierBrevixChoisi() const;

  int32_t f_elemCount = 0;
  std::string f_boatFilePath;
  TStringList f_stringListBaseBateau;
  t_ListePriseCoteBoatGenOD f_listBateau;
  t_liste_indice f_listPosBateauDansFichier;
  TStringList f_listNomBateau;
  std::string f_separateurColonnesFichierSource = ";";
  bool f_editMode = false;
  std::string f_TRJALibraryFolder;
  t_BoatGenOD* f_boatSelected = nullptr;
  bool f_sortieOK = false;
  // The open dialog (title, filter, initial folder, chosen file); tests script it.
  std::function<bool(const std::string&, const std::string&, const std::string&, std::string&)>
      f_choisirFichierBrevix;
  t_encodageFichierBateaux f_encodage = t_encodageFichierBateaux::cp1252;

  QTreeWidget* JvListViewBateau = nullptr;
  QComboBox* JvComboBoxNomBateau = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QLabel* labelNbBoat = nullptr;
  QPushButton* TBXSubmenuItemAdvanced = nullptr;
  QMenu* MenuAdvanced = nullptr;
  QAction* TBXItemEditBoatList = nullptr;
  QAction* TBXItemReloadBoatList = nullptr;
  QAction* TBXItemDefineBrevixFile = nullptr;
  QAction* TBXItemExploreLibraryFolder = nullptr;
  QLineEdit* EditBoatSelected = nullptr;
  QLineEdit* EditVersion = nullptr;
  QLineEdit* EditRig = nullptr;
  QLineEdit* EditRules = nullptr;
  QLineEdit* EditComment = nullptr;
  QLineEdit* EditI = nullptr;
  QLineEdit* EditJ = nullptr;
  QLineEdit* EditP = nullptr;
  QLineEdit* EditE = nullptr;
  QLineEdit* EditLP = nullptr;
  QLineEdit* EditI1 = nullptr;
  QLineEdit* EditJ1 = nullptr;
  QLineEdit* EditI2 = nullptr;
  QLineEdit* EditJ2 = nullptr;
  QLineEdit* EditBrevixFile = nullptr;
  QPushButton* ButtonSelectBrevixFile = nullptr;
  QPushButton* ButtonSelectBoat = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QPushButton* ButtonEditBoat = nullptr;
  QPushButton* ButtonCancelEditBoat = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;

private:
  bool boatInList(const t_BoatGenOD* p_boat) const;
  int32_t indexOfBoat(const t_BoatGenOD* p_boat) const;
  void rewriteBoatLine(const t_BoatGenOD& p_boat);
  void construireControles();
};

// Opens a file or folder with the desktop's default program (the path as one argument).
// Returns the previous opener; tests install a recording one.
using t_ouvreurBureau = bool (*)(const std::string& p_path);
t_ouvreurBureau SetOuvreurBureau(t_ouvreurBureau p_ouvreur);
