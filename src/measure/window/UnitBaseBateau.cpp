/*
 * Reads a text file of boats into memory, lists those whose type matches the typed words, and lets
 * the user correct one or choose it. Loading runs from LoadBoatFile to ParseBoatFile to
 * FillBoatListView, and a saved correction goes back through rewriteBoatLine, which replaces one
 * line and writes the whole file. f_boatSelected points into f_listBateau, so methods that use the
 * boat first look it up there. The position list runs index for index with the boats and leads to
 * their file lines, so f_listBateau must not be reordered alone.
 */
#include "measure/window/UnitBaseBateau.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_TOOLS.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"

namespace {

// fromLocalFile takes the text as a path, so characters such as "#" or "%" in a file name are not
// read as parts of a URL.
bool ouvrirAvecBureau(const std::string& p_path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p_path)));
}

// Holds the current opener in a function-local static, set up on first use. It is returned by
// reference so that SetOuvreurBureau can replace it in place.
t_ouvreurBureau& ouvreurBureau() {
  static t_ouvreurBureau ouvreur = &ouvrirAvecBureau;
  return ouvreur;
}

// Item data role, on column 0, under which each row keeps the address of its boat.
constexpr int kRoleBateau = Qt::UserRole + 1;

// SaveSelectedBoat reads this text back from the edit fields, so the form written here must stay
// one that StrToReelCode can parse.
std::string texteDimension3(float p_valeur) {
  return ReelToStrChiffres(3, /*p_garderDecimales=*/false, 4, p_valeur, -1, -1, false, false);
}

// Cuts the lower-cased text at each space and drops the empty pieces, so repeated spaces do no
// harm: "Abc  30" gives "abc" and "30". An empty or blank text gives no words, which
// FillBoatListView takes as nothing to look for.
std::vector<std::string> motsRecherche(const std::string& p_texte) {
  std::vector<std::string> mots;
  const std::string texte = Trim(LowerCase(p_texte));
  size_t i = 0;
  while (i < texte.size()) {
    const size_t fin = texte.find(' ', i);
    const std::string mot = Trim(texte.substr(i, fin == std::string::npos ? std::string::npos : fin - i));
    if (!mot.empty()) mots.push_back(mot);
    if (fin == std::string::npos) break;
    i = fin + 1;
  }
  return mots;
}

}  // namespace

// A null opener puts the desktop one back, so the stored pointer is never null and the handlers
// call it unchecked.
t_ouvreurBureau SetOuvreurBureau(t_ouvreurBureau p_ouvreur) {
  return std::exchange(ouvreurBureau(), p_ouvreur ? p_ouvreur : &ouvrirAvecBureau);
}

// The controls are built first because SetEditMode and LoadBoatFile both write to them. The file
// chooser is a replaceable function; this default one ignores the filter text it is given and uses
// its own.
TFormBaseBateau::TFormBaseBateau(QWidget* p_parent, const std::string& p_boatFilePath) : QDialog(p_parent) {
  setWindowTitle(QStringLiteral("Boat database (local)"));
  construireControles();
  f_choisirFichierBrevix = [this](const std::string& p_titre, const std::string&, const std::string& p_dossier,
                                  std::string& pv_fichier) {
    QFileDialog dialogue(this, QString::fromStdString(p_titre), QString::fromStdString(p_dossier),
                         QStringLiteral("Brevix project (*.TRJA *.trja)"));
    dialogue.setDefaultSuffix(QStringLiteral("trja"));
    dialogue.setFileMode(QFileDialog::ExistingFile);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return false;
    pv_fichier = dialogue.selectedFiles().front().toStdString();
    return true;
  };
  // Kept as a member because later reloads, rewrites and the external editor all work on this same
  // path.
  f_boatFilePath = p_boatFilePath.empty() ? GetBoatLibraryFileName() : p_boatFilePath;
  SetEditMode(false);
  LoadBoatFile(f_boatFilePath, f_separateurColonnesFichierSource);
}

TFormBaseBateau::~TFormBaseBateau() = default;

// Builds the search row, the list, the detail fields and the buttons, then connects them. The
// signals are connected last, so no handler can run while some controls are still null.
void TFormBaseBateau::construireControles() {
  auto* principal = new QVBoxLayout(this);
  auto* recherche = new QHBoxLayout();
  recherche->addWidget(new QLabel(QStringLiteral("Search with boat name:"), this));
  JvComboBoxNomBateau = new QComboBox(this);
  JvComboBoxNomBateau->setEditable(true);
  // Without a completer the typed words stay as they are, instead of being extended to a whole
  // name from the list; NoInsert keeps Return from adding the search text to that list.
  JvComboBoxNomBateau->setCompleter(nullptr);
  JvComboBoxNomBateau->setInsertPolicy(QComboBox::NoInsert);
  recherche->addWidget(JvComboBoxNomBateau, 1);
  ButtonLoad = new QPushButton(QStringLiteral("Search boat"), this);
  recherche->addWidget(ButtonLoad);
  recherche->addWidget(new QLabel(QStringLiteral("Boat found:"), this));
  labelNbBoat = new QLabel(QStringLiteral("0"), this);
  recherche->addWidget(labelNbBoat);
  TBXSubmenuItemAdvanced = new QPushButton(QStringLiteral("Advanced"), this);
  MenuAdvanced = new QMenu(TBXSubmenuItemAdvanced);
  TBXItemEditBoatList = MenuAdvanced->addAction(QStringLiteral("Edit boat list (with Excel)"));
  TBXItemReloadBoatList = MenuAdvanced->addAction(QStringLiteral("Reload boat list"));
  TBXItemDefineBrevixFile = MenuAdvanced->addAction(QStringLiteral("Define Brevix file for"));
  TBXItemExploreLibraryFolder = MenuAdvanced->addAction(QStringLiteral("Explore Brevix files library"));
  TBXSubmenuItemAdvanced->setMenu(MenuAdvanced);
  recherche->addWidget(TBXSubmenuItemAdvanced);
  principal->addLayout(recherche);

  JvListViewBateau = new QTreeWidget(this);
  JvListViewBateau->setRootIsDecorated(false);
  JvListViewBateau->setSortingEnabled(false);
  JvListViewBateau->setSelectionBehavior(QAbstractItemView::SelectRows);
  JvListViewBateau->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order of these 15 columns must match the order in which FillBoatListView adds the texts of
  // a row.
  const std::pair<const char*, int> colonnes[] = {
      {"Boat type", 190}, {"Version", 80}, {"Rig", 70}, {"Rules", 60}, {"Comment", 85}, {"I", 40}, {"J", 40},
      {"P", 40},          {"E", 40},       {"LP", 40},  {"I1", 40},   {"J1", 40},      {"I2", 40}, {"J2", 40},
      {"Brevix file", 185}};
  QStringList titres;
  for (const auto& c : colonnes) titres << QString::fromLatin1(c.first);
  JvListViewBateau->setHeaderLabels(titres);
  for (int i = 0; i < 15; ++i) JvListViewBateau->setColumnWidth(i, colonnes[i].second);
  principal->addWidget(JvListViewBateau, 1);

  auto* details = new QGridLayout();
  const char* libelles[] = {"Boat type", "Version", "Rig", "Rules", "Comment", "I", "J", "P",
                            "E", "LP", "I1", "J1", "I2", "J2", "Brevix file"};
  // Runs in step with libelles: entry i receives the field created for label i. A new field needs
  // its place in both arrays and in the loop bound.
  QLineEdit** edits[] = {&EditBoatSelected, &EditVersion, &EditRig, &EditRules, &EditComment,
                         &EditI, &EditJ, &EditP, &EditE, &EditLP, &EditI1, &EditJ1, &EditI2, &EditJ2,
                         &EditBrevixFile};
  for (int i = 0; i < 15; ++i) {
    // Fills five rows downwards, then moves on by one label and field pair. Entry 7, "P", goes to
    // row 7 % 5 = 2 with its label in column 2 and its field in column 3.
    details->addWidget(new QLabel(QString::fromLatin1(libelles[i]), this), i % 5, (i / 5) * 2);
    *edits[i] = new QLineEdit(this);
    details->addWidget(*edits[i], i % 5, (i / 5) * 2 + 1);
  }
  ButtonSelectBrevixFile = new QPushButton(QStringLiteral("..."), this);
  // Entry 14, the Brevix file, has its field in row 4, column 5, so column 6 puts the button right
  // beside it.
  details->addWidget(ButtonSelectBrevixFile, 4, 6);
  principal->addLayout(details);

  auto* boutons = new QHBoxLayout();
  ButtonEditBoat = new QPushButton(QStringLiteral("Edit"), this);
  ButtonCancelEditBoat = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonSelectBoat = new QPushButton(QStringLiteral("Select this boat"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* b : {ButtonEditBoat, ButtonCancelEditBoat, ButtonSelectBoat, ButtonCancel}) {
    // In a dialog, Return may click an auto-default button. Turning this off keeps a Return typed
    // in a field from saving, cancelling or choosing a boat.
    b->setAutoDefault(false);
    boutons->addWidget(b);
  }
  principal->addLayout(boutons);

  connect(ButtonLoad, &QPushButton::clicked, this, [this] { ButtonLoadClick(); });
  // lineEdit() exists only because the combo box was made editable above.
  connect(JvComboBoxNomBateau->lineEdit(), &QLineEdit::returnPressed, this, [this] { FillBoatListView(); });
  connect(JvListViewBateau, &QTreeWidget::itemSelectionChanged, this, [this] { JvListViewBateauSelectItem(); });
  connect(JvListViewBateau, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonSelectBoatClick(); });
  connect(ButtonSelectBoat, &QPushButton::clicked, this, [this] { ButtonSelectBoatClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  connect(ButtonEditBoat, &QPushButton::clicked, this, [this] { ButtonEditBoatClick(); });
  connect(ButtonCancelEditBoat, &QPushButton::clicked, this, [this] { ButtonCancelEditBoatClick(); });
  connect(ButtonSelectBrevixFile, &QPushButton::clicked, this, [this] { ButtonSelectBrevixFileClick(); });
  // Runs just before the menu appears, so its entries follow the boat selected at that moment.
  connect(MenuAdvanced, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemAdvancedPopup(); });
  connect(TBXItemDefineBrevixFile, &QAction::triggered, this, [this] { TBXItemDefineBrevixFileClick(); });
  connect(TBXItemEditBoatList, &QAction::triggered, this, [this] { TBXItemEditBoatListClick(); });
  connect(TBXItemExploreLibraryFolder, &QAction::triggered, this, [this] { TBXItemExploreLibraryFolderClick(); });
  connect(TBXItemReloadBoatList, &QAction::triggered, this, [this] { TBXItemReloadBoatListClick(); });
}

// Compares addresses, not names, so two boats with equal texts stay distinct. The pointer is never
// dereferenced, so one that is no longer in the list simply gives -1.
int32_t TFormBaseBateau::indexOfBoat(const t_BoatGenOD* p_boat) const {
  if (!p_boat) return -1;
  for (int32_t i = 0; i < f_listBateau.Count(); ++i)
    if (f_listBateau.get_PriseCoteBoatGenOD(i) == p_boat) return i;
  return -1;
}

bool TFormBaseBateau::boatInList(const t_BoatGenOD* p_boat) const { return indexOfBoat(p_boat) >= 0; }

// Reads the lines, then works out the separator from them and parses. p_sep is an output: the
// calls here pass f_separateurColonnesFichierSource, which rewriteBoatLine later uses to write a
// line in the file's own form.
void TFormBaseBateau::LoadBoatFile(const std::string& p_filename, std::string& p_sep) {
  f_stringListBaseBateau.Clear();
  TStringList lignes;
  t_encodageFichierBateaux encodage = t_encodageFichierBateaux::cp1252;
  std::error_code ec;
  // The error_code overload makes a missing or unreachable path answer false instead of throwing,
  // so it ends in the message below.
  if (!std::filesystem::is_regular_file(p_filename, ec) || !LireLignesFichierBateaux(p_filename, lignes, encodage)) {
    ShowMessage("No boat file found. ");
    return;
  }
  f_stringListBaseBateau = lignes;
  // Kept so that a corrected file is written back in the encoding it was read in.
  f_encodage = encodage;
  p_sep = SeparateurFichierBateaux(f_stringListBaseBateau);
  ParseBoatFile(f_stringListBaseBateau, p_sep);
}

// Refills the boats, their line positions and their names from p_lines, then the name box and the
// list. For later saves to reach the right line, p_lines must hold the same lines as
// f_stringListBaseBateau.
void TFormBaseBateau::ParseBoatFile(const TStringList& p_lines, const std::string& p_sep) {
  // The selection and the rows hold raw boat addresses, so both are dropped before the boats are
  // read anew.
  f_boatSelected = nullptr;
  JvListViewBateau->clear();
  JvComboBoxNomBateau->clear();
  try {
    // The progress callback is a lambda without captures, so the window reaches it through the
    // untyped last argument.
    LireBateaux(
        p_lines, p_sep, f_listBateau, f_listPosBateauDansFichier, f_listNomBateau,
        [](int32_t i, void* f) {
          auto* fenetre = static_cast<TFormBaseBateau*>(f);
          fenetre->f_elemCount = i;
          fenetre->labelNbBoat->setText(QString::number(i));
        },
        this);
  } catch (const EConvertError& e) {
    // A dimension that is not a number ends the reading; the boats above it stay.
    ShowMessage(e.what());
  }
  // Sorts a copy, without regard to case, so f_listNomBateau keeps the order it was filled in.
  std::vector<std::string> noms = f_listNomBateau.Lines();
  std::sort(noms.begin(), noms.end(),
            [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
  for (const std::string& nom : noms) JvComboBoxNomBateau->addItem(QString::fromStdString(nom));
  // Adding the first item to an empty combo box makes it current, and its name would then serve as
  // search text. Index -1 empties the text, so the list starts with no rows and a count such as
  // "0/250".
  JvComboBoxNomBateau->setCurrentIndex(-1);
  // The count of the boats read replaces the line count shown while reading.
  FillBoatListView();
}

// Shows the boats whose type contains every search word, in any order and also inside longer
// words: "30 ab" finds "Abc 30". Only f_type is searched. It is called again after each save so
// that the rows show the new values.
void TFormBaseBateau::FillBoatListView() {
  const std::vector<std::string> mots = motsRecherche(JvComboBoxNomBateau->currentText().toStdString());
  // Blocks the list's signals until the method returns. Otherwise setCurrentItem below would run
  // JvListViewBateauSelectItem as if the user had picked the row.
  const QSignalBlocker bloque(JvListViewBateau);
  JvListViewBateau->setUpdatesEnabled(false);
  JvListViewBateau->clear();
  std::vector<t_BoatGenOD*> trouves;
  // all_of is true for an empty set of words, so without this test an empty search would list the
  // whole catalogue.
  if (!mots.empty()) {
    t_ListePriseCoteBoatGenOD tri;  // borrows the boats for the sort only
    for (int32_t i = 0; i < f_listBateau.Count(); ++i) {
      t_BoatGenOD* b = f_listBateau.get_PriseCoteBoatGenOD(i);
      const std::string type = LowerCase(b->f_type);
      if (std::all_of(mots.begin(), mots.end(), [&](const std::string& m) { return type.find(m) != std::string::npos; }))
        tri.Ajouter(std::unique_ptr<t_BoatGenOD>(b));
    }
    // Only tri is sorted; f_listBateau keeps its order and so stays in step with the line
    // positions. The boats must then leave tri through release(), because f_listBateau still holds
    // them and tri must not delete them.
    tri.Trier();
    for (auto& b : tri.viderSansDetruire()) trouves.push_back(b.release());
  }
  QTreeWidgetItem* choisi = nullptr;
  for (t_BoatGenOD* b : trouves) {
    QStringList colonnes;
    colonnes << QString::fromStdString(b->f_type) << QString::fromStdString(b->f_nomBateau)
             << QString::fromStdString(b->f_greement) << QString::fromStdString(b->f_jauge)
             << QString::fromStdString(b->f_COMMENT);
    for (float v : {b->f_I, b->f_J, b->f_P, b->f_E, b->f_LP, b->f_I1, b->f_J1, b->f_I2, b->f_J2})
      colonnes << QString::fromStdString(ValeurToStrUnite(TU_M, TU_M, TM_LONGUEUR, v, 2, false));
    colonnes << QString::fromStdString(b->f_BrevixModelFilename);
    auto* item = new QTreeWidgetItem(JvListViewBateau, colonnes);
    // The address is valid only while the boat stays in f_listBateau, which is why ParseBoatFile
    // empties the rows before reading again.
    item->setData(0, kRoleBateau, QVariant::fromValue<quintptr>(quintptr(b)));
    if (b == f_boatSelected) choisi = item;
  }
  JvListViewBateau->setUpdatesEnabled(true);
  labelNbBoat->setText(QString::number(trouves.size()) + "/" + QString::number(f_listBateau.Count()));
  // Puts the highlight back on the chosen boat after the rows were rebuilt. If the search no
  // longer finds it, no row is selected but f_boatSelected keeps it.
  if (choisi) {
    JvListViewBateau->setCurrentItem(choisi);
    JvListViewBateau->scrollToItem(choisi, QAbstractItemView::PositionAtTop);
  }
}

// Copies the chosen boat into the detail fields, or empties them when there is none in the list.
// It overwrites whatever was typed, which is how a cancelled edit is undone.
void TFormBaseBateau::ShowSelectedBoat() {
  QLineEdit* textes[] = {EditBoatSelected, EditVersion, EditRig, EditRules, EditComment};
  QLineEdit* dims[] = {EditI, EditJ, EditP, EditE, EditLP, EditI1, EditJ1, EditI2, EditJ2};
  if (!boatInList(f_boatSelected)) {
    for (QLineEdit* e : textes) e->clear();
    for (QLineEdit* e : dims) e->clear();
    EditBrevixFile->clear();
    return;
  }
  const t_BoatGenOD& b = *f_boatSelected;
  // Same order as textes above, and nombres below follows dims: the loops pair the arrays by index
  // alone.
  const std::string* valeurs[] = {&b.f_type, &b.f_nomBateau, &b.f_greement, &b.f_jauge, &b.f_COMMENT};
  for (int i = 0; i < 5; ++i) textes[i]->setText(QString::fromStdString(*valeurs[i]));
  const float nombres[] = {b.f_I, b.f_J, b.f_P, b.f_E, b.f_LP, b.f_I1, b.f_J1, b.f_I2, b.f_J2};
  for (int i = 0; i < 9; ++i) dims[i]->setText(QString::fromStdString(texteDimension3(nombres[i])));
  EditBrevixFile->setText(QString::fromStdString(b.f_BrevixModelFilename));
}

// Switches the fields and buttons between viewing and editing. While editing, the buttons that
// choose the boat or close the window are disabled. The boat type is made read-only rather than
// disabled, so it can still be selected and copied when viewing. Choosing needs a boat, so
// f_boatSelected must be set before this call.
void TFormBaseBateau::SetEditMode(bool p_edit) {
  f_editMode = p_edit;
  EditBoatSelected->setReadOnly(!p_edit);
  for (QLineEdit* e : {EditVersion, EditRig, EditRules, EditComment, EditI, EditJ, EditP, EditE, EditLP, EditI1,
                       EditJ1, EditI2, EditJ2, EditBrevixFile})
    e->setEnabled(p_edit);
  ButtonSelectBrevixFile->setVisible(p_edit);
  ButtonCancelEditBoat->setVisible(p_edit);
  ButtonEditBoat->setText(p_edit ? QStringLiteral("Save") : QStringLiteral("Edit"));
  ButtonSelectBoat->setEnabled(!p_edit && f_boatSelected);
  ButtonCancel->setEnabled(!p_edit);
}

// Goes from the boat to its index, from there to its line, and replaces that line in memory before
// writing all the lines to the file. If the boat at index 2 has position 5, the line at index 5 is
// replaced. The number of lines does not change, so the other boats' positions stay right. When
// writing fails, the message is shown and the correction remains in memory.
void TFormBaseBateau::rewriteBoatLine(const t_BoatGenOD& p_boat) {
  const int32_t i = indexOfBoat(&p_boat);
  if (i < 0 || i >= f_listPosBateauDansFichier.Count()) return;
  const int32_t ligne = f_listPosBateauDansFichier.get_valeur(i);
  if (ligne < 0 || ligne >= f_stringListBaseBateau.Count()) return;  // in memory only
  f_stringListBaseBateau.SetStrings(ligne, EcrireLigneBateau(p_boat, f_separateurColonnesFichierSource));
  try {
    EcrireLignesFichierBateaux(f_boatFilePath, f_stringListBaseBateau, f_encodage);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

// Copies the fields into the boat in memory first, since rewriteBoatLine builds the file line from
// the boat, then refreshes the rows.
void TFormBaseBateau::SaveSelectedBoat() {
  if (!boatInList(f_boatSelected)) return;
  t_BoatGenOD& b = *f_boatSelected;
  b.f_type = EditBoatSelected->text().toStdString();
  b.f_nomBateau = EditVersion->text().toStdString();
  b.f_greement = EditRig->text().toStdString();
  b.f_jauge = EditRules->text().toStdString();
  b.f_COMMENT = EditComment->text().toStdString();
  b.f_BrevixModelFilename = EditBrevixFile->text().toStdString();
  const std::pair<QLineEdit*, float*> dims[] = {{EditI, &b.f_I},   {EditJ, &b.f_J},   {EditP, &b.f_P},
                                                {EditE, &b.f_E},   {EditLP, &b.f_LP}, {EditI1, &b.f_I1},
                                                {EditJ1, &b.f_J1}, {EditI2, &b.f_I2}, {EditJ2, &b.f_J2}};
  for (const auto& [edit, valeur] : dims) {
    // A text that does not parse leaves its dimension unchanged while the others are still saved:
    // with P at 12.5, typing "abc" keeps 12.5.
    int32_t code = 0;
    const float v = StrToReelCode(edit->text().toStdString(), code, /*p_point=*/true, *valeur);
    if (code == 0) *valeur = v;
  }
  rewriteBoatLine(b);
  FillBoatListView();
}

void TFormBaseBateau::showEvent(QShowEvent* p_event) {
  QDialog::showEvent(p_event);
  FormShow();
}

// Clears the result each time the window is shown, so closing it with Escape or the title bar,
// which does not pass through ButtonCancelClick, still reads as not chosen.
void TFormBaseBateau::FormShow() {
  f_sortieOK = false;
  JvComboBoxNomBateau->setFocus();
}

// Makes the boat of the selected row the current one. Picking another row during an edit ends the
// edit, and the typed values are replaced without being saved.
void TFormBaseBateau::JvListViewBateauSelectItem() {
  QTreeWidgetItem* item = JvListViewBateau->currentItem();
  // The signal also comes when the selection is emptied, and the current item may then be null or
  // not selected; the former boat is kept in that case.
  if (!item || !item->isSelected()) return;
  // Set before SetEditMode, which enables the choose button according to this pointer.
  f_boatSelected = reinterpret_cast<t_BoatGenOD*>(item->data(0, kRoleBateau).value<quintptr>());
  SetEditMode(false);
  ShowSelectedBoat();
}

void TFormBaseBateau::ButtonSelectBoatClick() {
  // Set before accept(), so that whatever reacts to the dialog closing already finds the result.
  f_sortieOK = true;
  accept();
}

void TFormBaseBateau::ButtonCancelClick() {
  f_sortieOK = false;
  reject();
}

// The same button starts the edit and, on the next click, saves it. ShowSelectedBoat comes after
// the save so that a dimension text that was refused gives way to the value kept.
void TFormBaseBateau::ButtonEditBoatClick() {
  if (!f_editMode) {
    SetEditMode(true);
    return;
  }
  SetEditMode(false);
  SaveSelectedBoat();
  ShowSelectedBoat();
}

void TFormBaseBateau::ButtonCancelEditBoatClick() {
  SetEditMode(false);
  ShowSelectedBoat();
}

// Only fills the field; the boat changes when the edit is saved. The folder is cut off, so
// "lib/abc.trja" becomes "abc.trja", because FichierBrevixChoisi builds the path from the library
// folder.
void TFormBaseBateau::ButtonSelectBrevixFileClick() {
  std::string nom;
  if (f_choisirFichierBrevix && f_choisirFichierBrevix("Select trja project file from library folder...",
                                                       "Brevix project (*.TRJA)|*.trja", f_TRJALibraryFolder, nom))
    EditBrevixFile->setText(QString::fromStdString(std::filesystem::path(nom).filename().string()));
}

// Offers the Brevix entry only when a row is selected and its boat is in the list; the && order
// means f_type is read only through a pointer found there.
void TFormBaseBateau::TBXSubmenuItemAdvancedPopup() {
  const bool visible = JvListViewBateau->currentItem() && JvListViewBateau->currentItem()->isSelected() &&
                       boatInList(f_boatSelected);
  TBXItemDefineBrevixFile->setVisible(visible);
  if (visible)
    TBXItemDefineBrevixFile->setText(QString::fromStdString("Define Brevix file for \"" + f_boatSelected->f_type + "\""));
}

// Changes the file name straight on the boat, without edit mode, and writes it to the file at
// once. A boat without a name gets a default one as the proposal; cancelling the input changes
// nothing.
void TFormBaseBateau::TBXItemDefineBrevixFileClick() {
  if (!boatInList(f_boatSelected)) return;
  std::string nom = Trim(f_boatSelected->f_BrevixModelFilename);
  if (nom.empty()) nom = "BrevixFilename.trja";
  if (!SaisirTexte("Brevix file input",
                   "Enter the Brevix model filename for \"" + f_boatSelected->f_type + "\" (file located in library folder)",
                   nom, 180))
    return;
  f_boatSelected->f_BrevixModelFilename = Trim(nom);
  rewriteBoatLine(*f_boatSelected);
  FillBoatListView();
}

// Opening the file does not touch the boats in memory; changes made in the other program show only
// after a reload.
void TFormBaseBateau::TBXItemEditBoatListClick() { ouvreurBureau()(f_boatFilePath); }

void TFormBaseBateau::TBXItemExploreLibraryFolderClick() {
  if (DossierExiste(f_TRJALibraryFolder)) ouvreurBureau()(f_TRJALibraryFolder);
}

// Shows the wait cursor during the reading. The override cursors form a stack, so each set needs
// its own restore. Once the file is read, the former choice and search text are gone.
void TFormBaseBateau::TBXItemReloadBoatListClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LoadBoatFile(f_boatFilePath, f_separateurColonnesFichierSource);
  QApplication::restoreOverrideCursor();
}

// Looks the boat up first, so this can be called with no boat chosen and then gives an empty path.
std::string TFormBaseBateau::FichierBrevixChoisi() const {
  if (!boatInList(f_boatSelected)) return {};
  return CheminFichierBrevix(f_TRJALibraryFolder, f_boatSelected->f_BrevixModelFilename);
}
