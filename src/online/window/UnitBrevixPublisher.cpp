/*
 * Publishes a project as an order on the online service, and lists and downloads existing orders,
 * from one dialog with a page per task. preparerServeur must run first: it checks the address and
 * sets the service binding, server URL and temporary folder that the other flows use.
 * ChargerUtilisateur then turns the key into a user, and an empty idUser means refused. Saving
 * goes from a memory stream through a temporary file and an upload to the order record; opening
 * goes from the selected list row through a download on a worker thread back to the memory stream.
 * f_commandeSelected, f_StreamfichierCommande and f_NomFichierCommande carry the data between
 * these steps.
 */
#include "online/window/UnitBrevixPublisher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "online/window/attente_reseau.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/secrets.h"
#include "platform/streams.h"

using namespace brevixws;

std::string LireCleBrevix() { return secrets().get(kNomSecretCleBrevix); }

std::string EchapperSQL(const std::string& p_texte) {
  // Backslash first, so that the backslashes added afterwards are not doubled.
  static const std::pair<char, const char*> kEchappements[] = {
      {'\\', "\\\\"}, {'\'', "\\'"}, {'"', "\\\""}, {'\0', "\\0"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\x1a', "\\Z"}};
  // Each pass reads r and builds suivant, so a replacement is never rescanned for the character
  // that produced it.
  std::string r = p_texte;
  for (const auto& [c, par] : kEchappements) {
    std::string suivant;
    suivant.reserve(r.size());
    for (char x : r) {
      if (x == c) suivant += par;
      else suivant += x;
    }
    r = std::move(suivant);
  }
  return r;
}

namespace {

constexpr int kMargeFenetre = 40;
// Blocks of the copy into the temporary file.
constexpr size_t kTailleBlocCopie = 1048576;

// The hourglass for the life of a step.
class t_curseurAttente {
public:
  // Qt keeps override cursors on a stack, so steps may nest: RemplirListeCommandes inside
  // initDialog pushes a second one and pops only its own. Without an application object there is
  // no cursor to set.
  t_curseurAttente() {
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~t_curseurAttente() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
  // A copy would pop a cursor that it never pushed.
  t_curseurAttente(const t_curseurAttente&) = delete;
  t_curseurAttente& operator=(const t_curseurAttente&) = delete;
};

// Lets callers append a script name directly. "a/b" becomes "a/b/", "a/b/" stays as it is, and an
// empty text stays empty rather than becoming the root "/".
std::string avecBarreFinale(std::string p_texte) {
  if (!p_texte.empty() && p_texte.back() != '/') p_texte += '/';
  return p_texte;
}

// Cuts at either kind of slash, since a project name may carry a Windows path: "C:\x\a.trj" gives
// "a.trj". A path that ends in a separator gives "".
std::string nomSeul(const std::string& p_chemin) {
  const size_t p = p_chemin.find_last_of("/\\");
  return p == std::string::npos ? p_chemin : p_chemin.substr(p + 1);
}

// Percent-encodes byte by byte, so a multi-byte character becomes several groups. A space, 0x20,
// splits into the digits 2 and 0 and gives "%20".
std::string encoderParametreUrl(const std::string& p_texte) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string r;
  // The bytes must be unsigned: a negative char is undefined for isalnum and would index kHex
  // below zero after the shift.
  for (unsigned char c : p_texte) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += char(c);
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

// Only the text is lowered, so p_mot must already be in lower case or it can never match.
bool contientSansCasse(const std::string& p_texte, const std::string& p_mot) {
  std::string bas = p_texte;
  for (char& c : bas) c = char(std::tolower(static_cast<unsigned char>(c)));
  return bas.find(p_mot) != std::string::npos;
}

// A text that starts with a line break gives "", which EnvoyerFichier replaces with the HTTP
// status.
std::string premiereLigne(const std::string& p_texte) {
  const size_t fin = p_texte.find_first_of("\r\n");
  return fin == std::string::npos ? p_texte : p_texte.substr(0, fin);
}

// addRow hands the field to the form's widget, which then owns and deletes it; the returned
// pointer is only for access.
QLineEdit* editEtiquete(QFormLayout* p_forme, const char* p_etiquette, bool p_actif = true) {
  auto* e = new QLineEdit;
  e->setEnabled(p_actif);
  p_forme->addRow(QString::fromUtf8(p_etiquette), e);
  return e;
}

}  // namespace

struct TFormPublisher::t_telechargement {
  // Set on the window's side and read through the transfer's cancel callback, hence atomic. The
  // plain members below are read only after the wait for the worker has returned.
  std::atomic<bool> annule{false};
  bool reussi = false;
  std::string octets;
  std::string erreur;
};

TFormPublisher::TFormPublisher(QWidget* p_parent)
    : QDialog(p_parent), f_User(std::make_unique<t_user>()), f_commandeSelected(std::make_unique<t_commande>()),
      f_StreamfichierCommande(std::make_unique<TMemoryStream>()) {
  setWindowTitle("Brevix Publisher");
  creerControles();
  // Must follow creerControles, which creates the field and fills it. enregistrerCommande sends
  // this copy as the order's default group list.
  f_listDroitParDefaut = LabeledEditDefaultGroup->text().toStdString();
}

TFormPublisher::~TFormPublisher() {
  // The download's callbacks hold their own reference to this state, so the flag stays valid for
  // them after the window has dropped its pointer.
  if (f_telechargement) f_telechargement->annule = true;
  f_BrevixWS.reset();
  f_ListeCommande.clear();
  // The children's destructors may still signal, after this destructor: cut them off first.
  for (QObject* enfant : findChildren<QObject*>()) disconnect(enfant, nullptr, this, nullptr);
}

// Builds the pages and wires their signals. Layouts and the stack take ownership of the widgets,
// so the member pointers are plain references that stay valid as long as the window.
void TFormPublisher::creerControles() {
  auto* principal = new QVBoxLayout(this);
  JvPageControlTemp = new QStackedWidget;
  principal->addWidget(JvPageControlTemp);

  // Web: kept without a browser; no mode shows it.
  TabSheetWeb = new QWidget;
  {
    auto* l = new QHBoxLayout(TabSheetWeb);
    l->addWidget(new QLabel("Url :"));
    l->addWidget(new QPushButton("canReadFichier"));
    l->addWidget(new QPushButton("Upload V2"));
  }
  JvPageControlTemp->addWidget(TabSheetWeb);

  // Open order
  TabSheetReloadOrder = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetReloadOrder);
    JvListView1 = new QTreeWidget;
    JvListView1->setRootIsDecorated(false);
    JvListView1->setHeaderLabels({"Order ref", "Agent", "Order state", "Date", "Shipping date"});
    const int largeurs[] = {120, 60, 90, 130, 100};
    for (int i = 0; i < 5; ++i) JvListView1->setColumnWidth(i, largeurs[i]);
    // A header emits sectionClicked only when its sections are clickable; without this line the
    // column sort would never start.
    JvListView1->header()->setSectionsClickable(true);
    l->addWidget(JvListView1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(new QLabel("Order ref:"));
    EditOpenFileName = new QLineEdit;
    EditOpenFileName->setReadOnly(true);
    bas->addWidget(EditOpenFileName);
    auto* labelType = new QLabel("File type:");
    labelType->hide();
    ComboBoxOpenFileType = new QComboBox;
    ComboBoxOpenFileType->addItems({"Brevix order (*.trja + order)", "Brevix file (*.trja)",
                                    "Trimora Viewer file (*.trj)", "All file (*.*)"});
    ComboBoxOpenFileType->hide();
    bas->addWidget(labelType);
    bas->addWidget(ComboBoxOpenFileType);
    ButtonOpenOrder = new QPushButton("Open");
    ButtonCancelOpen = new QPushButton("Cancel");
    bas->addWidget(ButtonOpenOrder);
    bas->addWidget(ButtonCancelOpen);
    l->addLayout(bas);
    connect(JvListView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* p_item, QTreeWidgetItem*) { JvListView1SelectItem(p_item); });
    // The first press of a double click already makes the row current, so f_commandeSelected holds
    // that order before the open begins.
    connect(JvListView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { ButtonOpenOrderClick(); });
    connect(JvListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int p_colonne) { JvListView1ColumnClick(p_colonne); });
    connect(ButtonOpenOrder, &QPushButton::clicked, this, [this] { ButtonOpenOrderClick(); });
    connect(ButtonCancelOpen, &QPushButton::clicked, this, [this] { ButtonCancelOpenClick(); });
  }
  JvPageControlTemp->addWidget(TabSheetReloadOrder);

  // Edit Order
  TabSheetEditOrder = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetEditOrder);
    auto* groupes = new QHBoxLayout;
    GroupBoxEditCommande = new QGroupBox("Order");
    auto* fc = new QFormLayout(GroupBoxEditCommande);
    LabeledEditidCommande = editEtiquete(fc, "idCommande", false);
    LabeledEditidFichier = editEtiquete(fc, "idFichier", false);
    LabeledEditidUser = editEtiquete(fc, "idUser", false);
    LabeledEditdateCommande = editEtiquete(fc, "dateCommande", false);
    LabeledEditdateLivraison = editEtiquete(fc, "dateLivraison");
    LabeledEditdateLivraisonComfirme = editEtiquete(fc, "dateLivraisonComfirme");
    LabeledEditEtat = editEtiquete(fc, "Etat");
    GroupBoxEditFichier = new QGroupBox("File");
    auto* ff = new QFormLayout(GroupBoxEditFichier);
    LabeledEditNomFichier = editEtiquete(ff, "NomFichier", false);
    LabeledEditCheminFichier = editEtiquete(ff, "CheminFichier", false);
    LabeledEditDateFichier = editEtiquete(ff, "DateFichier", false);
    LabeledEditCommentFichier = editEtiquete(ff, "Comment");
    GroupBoxEditFichierJoint = new QGroupBox("Associated files");
    (new QVBoxLayout(GroupBoxEditFichierJoint))->addWidget(new QTreeWidget);
    GroupBoxEditFichierJoint->hide();
    groupes->addWidget(GroupBoxEditCommande);
    groupes->addWidget(GroupBoxEditFichier);
    groupes->addWidget(GroupBoxEditFichierJoint);
    l->addLayout(groupes);
    auto* boutons = new QHBoxLayout;
    ButtonMajCommande = new QPushButton("Maj Commande");
    ButtonMajCommande->setEnabled(false);
    auto* accessibilite = new QPushButton("Edit Accesibility");
    accessibilite->setEnabled(false);
    ButtonLoadFile = new QPushButton("Load File");
    auto* associe = new QPushButton("Load associated file");
    associe->hide();
    boutons->addWidget(ButtonMajCommande);
    boutons->addWidget(accessibilite);
    boutons->addWidget(ButtonLoadFile);
    boutons->addWidget(associe);
    l->addLayout(boutons);
    // textChanged also fires when code sets the text, so filling this disabled field is enough to
    // load the file's details.
    connect(LabeledEditidFichier, &QLineEdit::textChanged, this, [this] { LabeledEditidFichierChange(); });
    connect(ButtonMajCommande, &QPushButton::clicked, this, [this] { ButtonMajCommandeClick(); });
    connect(ButtonLoadFile, &QPushButton::clicked, this, [this] { ButtonLoadFileClick(); });
  }
  JvPageControlTemp->addWidget(TabSheetEditOrder);

  // Save order: its controls are never read, the save action takes the selected order.
  TabSheetPublish = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetPublish);
    GroupBoxSaveOrderForm = new QGroupBox("Order");
    auto* fo = new QFormLayout(GroupBoxSaveOrderForm);
    LabeledEditCommandeRef = editEtiquete(fo, "Commande Ref");
    ComboBoxEtatCommande = new QComboBox;
    ComboBoxEtatCommande->addItems({"New order", "Draft"});
    ComboBoxEtatCommande->setCurrentIndex(0);
    fo->addRow("Etat Commande", ComboBoxEtatCommande);
    DatePickerLivraison = new QDateEdit;
    fo->addRow("Date de livraison", DatePickerLivraison);
    CheckBoxPublishFile = new QCheckBox("Publish file");
    fo->addRow(CheckBoxPublishFile);
    GroupBoxSaveOrderFileForm = new QGroupBox("File");
    auto* ff = new QFormLayout(GroupBoxSaveOrderFileForm);
    editEtiquete(ff, "NomFichier");
    editEtiquete(ff, "CheminFichier");
    editEtiquete(ff, "DateFichier");
    editEtiquete(ff, "Comment");
    GroupBoxSaveOrderFileForm->hide();
    auto* groupes = new QHBoxLayout;
    groupes->addWidget(GroupBoxSaveOrderForm);
    groupes->addWidget(GroupBoxSaveOrderFileForm);
    l->addLayout(groupes);
    ButtonSaveOrder = new QPushButton("  ");
    l->addWidget(ButtonSaveOrder);
    // clicked reports user actions only; a setChecked from code does not run the handler and
    // leaves the file group as it was.
    connect(CheckBoxPublishFile, &QCheckBox::clicked, this, [this] { CheckBoxPublishFileClick(); });
    connect(ButtonSaveOrder, &QPushButton::clicked, this, [this] { ButtonSaveOrderClick(); });
  }
  JvPageControlTemp->addWidget(TabSheetPublish);

  // Config
  TabSheetConfig = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetConfig);
    GroupBoxConfigCleUser = new QGroupBox("Config");
    LabeledEditCleUser = editEtiquete(new QFormLayout(GroupBoxConfigCleUser), "Clé user");
    GroupBoxConfigSecurity = new QGroupBox("Security");
    LabeledEditDefaultGroup = editEtiquete(new QFormLayout(GroupBoxConfigSecurity), "Liste groupe par defaut");
    // This text has to be in place before the constructor copies it into f_listDroitParDefaut.
    LabeledEditDefaultGroup->setText("7;8");
    l->addWidget(GroupBoxConfigCleUser);
    l->addWidget(GroupBoxConfigSecurity);
  }
  JvPageControlTemp->addWidget(TabSheetConfig);
  JvPageControlTemp->setCurrentWidget(TabSheetWeb);
}

// Sizes the window from the current sizes of the page's groups plus a margin. On the edit page, a
// 300 by 200 order group with the other groups hidden and a 25 high button gives 340 by 265. Pages
// without a rule keep the window's size.
void TFormPublisher::dimensionnerPage(QWidget* p_page) {
  int largeur = 0, hauteur = 0;
  if (p_page == TabSheetConfig) {
    largeur = GroupBoxConfigCleUser->width() + GroupBoxConfigSecurity->width();
    hauteur = GroupBoxConfigCleUser->height() + GroupBoxConfigSecurity->height();
  } else if (p_page == TabSheetEditOrder) {
    largeur = GroupBoxEditCommande->width();
    // isHidden tells whether the group itself was hidden. isVisible would also be false while the
    // window is not yet shown, and the group would be left out of the sum.
    if (!GroupBoxEditFichier->isHidden()) largeur += GroupBoxEditFichier->width();
    if (!GroupBoxEditFichierJoint->isHidden()) largeur += GroupBoxEditFichierJoint->width();
    hauteur = GroupBoxEditCommande->height() + ButtonLoadFile->height();
  } else if (p_page == TabSheetPublish) {
    largeur = GroupBoxSaveOrderForm->width();
    if (!GroupBoxSaveOrderFileForm->isHidden()) largeur += GroupBoxSaveOrderFileForm->width();
    hauteur = GroupBoxSaveOrderForm->height() + ButtonSaveOrder->height();
  } else {
    return;
  }
  resize(largeur + kMargeFenetre, hauteur + kMargeFenetre);
}

// ---- Called by the main window

void TFormPublisher::preparerServeur(const std::string& p_serverURL, const std::string& p_tempFolder) {
  // The final slash is what lets the upload and download flows append their script names to
  // f_ServeurUrl.
  const std::string url = avecBarreFinale(p_serverURL);
  // Refused before anything is sent: the key travels in every request.
  VerifierAdresseBrevix(url, f_transport);
  auto client = std::make_shared<t_clientSoap>(f_transport);
  auto service = GetBrevixWSPortType(/*p_useWSDL=*/true, "", client, url);
  // The folder ends up with a final slash, which EnvoyerFlux relies on when it appends a file
  // name. An empty folder stays empty, and the file name is then relative to the working
  // directory.
  std::string dossier = p_tempFolder;
  if (!dossier.empty()) {
    std::error_code erreur;
    std::filesystem::create_directories(dossier, erreur);
    if (erreur) throw EInOutError("Cannot create the folder " + dossier + ": " + erreur.message());
    if (dossier.back() != '/') dossier += '/';
  }
  // The members change only after every step that can fail, so a refused address or an impossible
  // folder leaves the previous binding, URL and folder together.
  f_ServeurUrl = url;
  f_BrevixWS = std::move(service);
  f_tempFolder = dossier;
}

void TFormPublisher::initDialog(const std::string& p_CleUser, const std::string& p_dialog,
                                const std::string& p_serverURL, const std::string& p_tempFolder) {
  t_curseurAttente attente;
  try {
    preparerServeur(p_serverURL, p_tempFolder);
    if (p_dialog == "config") {
      JvPageControlTemp->setCurrentWidget(TabSheetConfig);
      dimensionnerPage(TabSheetConfig);
    } else if (p_dialog == "open") {
      JvPageControlTemp->setCurrentWidget(TabSheetReloadOrder);
    } else if (p_dialog == "edit") {
      JvPageControlTemp->setCurrentWidget(TabSheetEditOrder);
      // The field's text may not have changed, so no signal would come. The direct call puts the
      // page in a defined state: with an empty id the file group is hidden and Load File disabled.
      LabeledEditidFichierChange();
    }
    // ChargerUtilisateur takes the key from f_User, so it has to be stored first.
    f_User->Cle = p_CleUser;
    ChargerUtilisateur();
    // The page shows its list once the user is known.
    if (p_dialog == "open" && !f_User->idUser.empty()) RemplirListeCommandes();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
  // Runs after a failure too, so a name left by an earlier open or save cannot pass for the result
  // of this session.
  f_NomFichierCommande.clear();
}

// Both a finished download and Cancel leave through close(), which Qt reports as a rejected
// dialog. The answer is therefore taken from f_sortiOK, reset here so that an earlier success does
// not count.
bool TFormPublisher::executeOpen() {
  if (f_User->idUser.empty()) return false;
  f_sortiOK = false;
  exec();
  return f_sortiOK;
}

void TFormPublisher::SaveOnline(TStream& p_Stream, const std::string& p_filename, const t_commande& p_commande,
                                const std::string& p_cleUser, const std::string& p_serverURL,
                                const std::string& p_tempFolder) {
  try {
    t_curseurAttente attente;
    preparerServeur(p_serverURL, p_tempFolder);
    f_User->Cle = p_cleUser;
    ChargerUtilisateur();
    // ChargerUtilisateur has already told the user about the refusal, so this return is silent.
    if (f_User->idUser.empty()) return;
    // The copy is completed before it replaces the member, so a failing read keeps the previous
    // stream. The seek makes the copy whole wherever the caller left the position.
    auto copie = std::make_unique<TMemoryStream>();
    p_Stream.Seek(0, soBeginning);
    copie->CopyFrom(p_Stream, p_Stream.Size());
    f_StreamfichierCommande = std::move(copie);
    f_NomFichierCommande = p_filename;
    f_commandeSelected->CopieFrom(p_commande);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return;
  }
  // Stands outside the try because the handler catches and shows its own errors; it also closes
  // the window after a save.
  ButtonSaveOrderClick();
}

void TFormPublisher::ChargerUtilisateur() {
  // The key is copied because f_User is about to be replaced. If getUser throws, the old user
  // stays in place.
  const std::string cle = f_User->Cle;
  std::unique_ptr<t_user> utilisateur = f_BrevixWS->getUser(cle);
  f_User = std::move(utilisateur);
  if (f_User->idUser.empty()) {
    // Puts the tried key back into the refused user object, so User() still shows which key was
    // used.
    f_User->Cle = cle;
    ShowMessage("You are not allowed to use the online order module.\r Please contact Kwo.");
    close();
  }
}

// ---- Save

void TFormPublisher::ButtonSaveOrderClick() {
  try {
    // Declared inside the try, so unwinding restores the normal cursor before the error message
    // appears.
    t_curseurAttente attente;
    enregistrerCommande();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return;
  }
  close();
}

// Checks the reference, uploads the file, finds or creates its file record and stores the order
// last. A failure at any step throws before addCommande, so no order is stored that points to a
// failed upload.
void TFormPublisher::enregistrerCommande() {
  if (!f_BrevixWS) throw EBrevixError("The order server is not set.");
  // Copied, because CopieFrom replaces the selected order before the final message uses the
  // reference.
  const std::string ref = f_commandeSelected->CommandeRef;
  const std::string& idUser = f_User->idUser;
  std::string idFichier = "-1";
  // The answer is the existing order's id when it is 0 or more, -1 when the reference is free, and
  // -2 when it exists but this user may not replace it.
  const int32_t b = f_BrevixWS->CommandeExiste(ref, idUser);
  bool ecraser = false;
  if (b >= 0) {
    ecraser = MessageDlg("The order ref: " + ref + " already exist.\rDo you realy want to overwrite it?",
                         mtConfirmation, mbYesNo) == mrYes;
    // Declining is not an error: the method returns normally and ButtonSaveOrderClick still closes
    // the window.
    if (!ecraser) return;
  } else if (b == -2) {
    ShowMessage("The order ref: " + ref + " already exist.\rYou are not allowed to overwrite it.");
    return;
  } else if (b != -1) {
    // Any other answer is a failure of the check, never a silent success.
    ShowMessage("The order could not be checked on the server (code " + std::to_string(b) + ").");
    return;
  }
  const std::string chemin = EnvoyerFlux(f_StreamfichierCommande.get(), f_NomFichierCommande);
  t_fichier nouveau;
  nouveau.CheminFichier = chemin;
  nouveau.NomFichier = f_NomFichierCommande;
  std::unique_ptr<t_fichier> fichier;
  if (ecraser) {
    // Overwriting reuses the file record of the stored order instead of adding one. With b = 42,
    // order 42 is fetched and its idFichierCommande names the record.
    const std::unique_ptr<t_commande> existante = f_BrevixWS->getCommande(std::to_string(b), idUser);
    fichier = f_BrevixWS->getFichier(existante->idFichierCommande, idUser);
  } else {
    fichier = f_BrevixWS->addFichier(idUser, nomSeul(nouveau.NomFichier), chemin, "");
  }
  // Without a record the id stays "-1".
  if (fichier) idFichier = fichier->idFichier;
  // The selected order changes only once the server has stored it.
  t_commande envoyee = *f_commandeSelected;
  // Escapes the copy, not the selected order. If addCommande fails, a retry then starts from the
  // plain text; otherwise it's would go from it\'s to it\\\'s.
  envoyee.Comment = EchapperSQL(envoyee.Comment);
  const std::unique_ptr<t_commande> stockee =
      f_BrevixWS->addCommande(idFichier, envoyee.CommandeRef, envoyee.dateLivraison, envoyee.EtatCommande,
                              envoyee.Comment, idUser, f_listDroitParDefaut, "paramfilter UNUSE");
  // Takes over the order as the server returned it, including whatever values it changed or filled
  // in.
  f_commandeSelected->CopieFrom(*stockee);
  ShowMessage("Order: " + ref + (ecraser ? " has been overwritten." : " has been published."));
}

std::string TFormPublisher::EnvoyerFlux(TStream* p_Stream, const std::string& p_filename) {
  if (!p_Stream) return "";
  // Only the bare name is used, so the file lands directly in the temporary folder whatever path
  // the project name carries.
  const std::filesystem::path local = f_tempFolder + nomSeul(p_filename);
  std::error_code erreur;
  // An already existing folder is not an error here. The test skips the call when the folder is
  // empty and the name stands alone.
  if (local.has_parent_path()) std::filesystem::create_directories(local.parent_path(), erreur);
  if (erreur) throw EInOutError("Cannot create the folder " + local.parent_path().string() + ": " + erreur.message());
  {
    // The enclosing block closes the file before EnvoyerFichier reopens it; otherwise the last
    // buffered bytes could be missing from the upload. An older file of the same name is
    // truncated.
    std::ofstream sortie(local, std::ios::binary | std::ios::trunc);
    if (!sortie) throw EFCreateError("Cannot create file \"" + local.string() + "\"");
    // The stream may stand anywhere after an earlier read or write, and the whole of it has to be
    // sent.
    p_Stream->Seek(0, soBeginning);
    // Bounds the memory of the copy. With full reads, 2500000 bytes go as two blocks of 1048576
    // and one of 402848; the next read gives 0 and ends the loop.
    std::vector<char> bloc(kTailleBlocCopie);
    int64_t lu = 0;
    while ((lu = p_Stream->Read(bloc.data(), int64_t(bloc.size()))) > 0) sortie.write(bloc.data(), lu);
    if (!sortie) throw EWriteError("Cannot write file \"" + local.string() + "\"");
  }
  return EnvoyerFichier(local.string());
}

std::string TFormPublisher::EnvoyerFichier(const std::string& p_fichierLocal) {
  std::ifstream entree(p_fichierLocal, std::ios::binary);
  // A file that cannot be opened yields an empty path, not an exception, so a caller that needs
  // the file must test for "".
  if (!entree) return "";
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string octets((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
  const std::string nom = nomSeul(p_fichierLocal);
  const std::string url = f_ServeurUrl + "uploadFormTrm.php";
  VerifierAdresseBrevix(url, f_transport);
  HttpOptions options = OptionsTransfertBrevix(f_transport);
  // An HTTP error status then comes back as a normal response, so the first line of its body can
  // go into the message. The catch below handles the failures that still throw.
  options.raiseHttpStatus = false;
  // The upload script knows this client's agent text.
  options.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
  HttpResponse reponse;
  try {
    reponse = HttpPostMultipart(url, {{"upload", octets, nom, "multipart/form-data"}}, options);
  } catch (const EHttpError& e) {
    throw EBrevixError("The file could not be uploaded: " + std::string(e.what()));
  }
  // A rejected upload must stop the order from being stored.
  const bool succes = reponse.status >= 200 && reponse.status <= 299;
  // The script can report a failure under a success status, so the body counts too: status 200
  // with "Upload FAILED" is rejected.
  if (!succes || contientSansCasse(reponse.body, "error") || contientSansCasse(reponse.body, "failed")) {
    std::string ligne = premiereLigne(reponse.body);
    if (ligne.empty()) ligne = "HTTP error " + std::to_string(reponse.status);
    throw EBrevixError("The file could not be uploaded: " + ligne);
  }
  // The path is formed from the local name, not read from the reply, and becomes the file's
  // CheminFichier on the server.
  return "upload/" + nom;
}

// ---- Open

void TFormPublisher::RemplirListeCommandes() {
  t_curseurAttente attente;
  // Fetched before the tree is touched, so a failing request leaves the old rows and the old list
  // matching each other.
  t_listeCommande liste = f_BrevixWS->getListCommandeUser(f_User->idUser, "");
  JvListView1->setUpdatesEnabled(false);
  // The rows go before the list is replaced, because each one holds an index into the old list.
  JvListView1->clear();
  f_ListeCommande = std::move(liste);
  for (size_t i = 0; i < f_ListeCommande.size(); ++i) {
    const t_commande& c = *f_ListeCommande[i];
    auto* element = new QTreeWidgetItem(JvListView1);
    element->setText(0, QString::fromStdString(c.CommandeRef));
    element->setText(1, QString::fromStdString(c.nomUser));
    element->setText(2, QString::fromStdString(c.EtatCommande));
    element->setText(3, QString::fromStdString(c.dateCommande));
    element->setText(4, QString::fromStdString(c.dateLivraison).left(10));
    // Keeps the order's index in f_ListeCommande with the row. Sorting moves the rows but not the
    // list, so the row number could not be used to find the order.
    element->setData(0, Qt::UserRole, qulonglong(i));
  }
  JvListView1->setUpdatesEnabled(true);
}

void TFormPublisher::JvListView1SelectItem(QTreeWidgetItem* p_item) {
  // Qt reports a null item when no row is current any more; the last selected order is then kept.
  if (!p_item) return;
  const size_t i = size_t(p_item->data(0, Qt::UserRole).toULongLong());
  if (i >= f_ListeCommande.size()) return;
  // A copy, so the selection outlives a refill of f_ListeCommande.
  f_commandeSelected->CopieFrom(*f_ListeCommande[i]);
  EditOpenFileName->setText(QString::fromStdString(f_commandeSelected->CommandeRef));
}

// Sorts on the clicked column's text with a comparator of its own: no program-wide date
// or locale setting is touched.
void TFormPublisher::JvListView1ColumnClick(int p_colonne) {
  if (p_colonne < 0 || p_colonne >= JvListView1->columnCount()) return;
  // takeTopLevelItem hands each row over to this vector, and addTopLevelItem gives it back to the
  // tree. Nothing between the two may return early, or the rows would leak.
  std::vector<QTreeWidgetItem*> elements;
  while (JvListView1->topLevelItemCount() > 0) elements.push_back(JvListView1->takeTopLevelItem(0));
  // The stable sort keeps the previous order among equal texts: clicking Date and then Agent lists
  // each agent's orders by date text. The comparison is textual, so "10" comes before "9".
  std::stable_sort(elements.begin(), elements.end(), [p_colonne](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return a->text(p_colonne).compare(b->text(p_colonne), Qt::CaseInsensitive) < 0;
  });
  for (QTreeWidgetItem* e : elements) JvListView1->addTopLevelItem(e);
}

void TFormPublisher::ButtonOpenOrderClick() {
  if (f_loading) return;
  ButtonLoadFileClick();
}

void TFormPublisher::ButtonCancelOpenClick() {
  f_sortiOK = false;
  // The download gives up at its next progress call; the window closes once it has.
  if (f_telechargement) f_telechargement->annule = true;
  close();
}

void TFormPublisher::ButtonLoadFileClick() {
  // The window keeps handling events during the wait, so a second call could arrive while the
  // first is still running.
  if (f_loading) return;
  f_loading = true;
  try {
    t_curseurAttente attente;
    telecharger();
  } catch (const std::exception& e) {
    // Cleared before the message box, so that loading() no longer reports a transfer while the
    // user reads the error.
    f_loading = false;
    ShowMessage(e.what());
    return;
  }
  // Needed for the cancelled case, where telecharger returns without clearing the flag itself.
  f_loading = false;
}

// The download runs on a worker thread; meanwhile the window takes no command but Cancel,
// and a window closing (this one or the main one) cancels the download first.
void TFormPublisher::telecharger() {
  if (!f_BrevixWS) throw EBrevixError("The order server is not set.");
  const std::unique_ptr<t_fichier> fichier =
      f_BrevixWS->getFichier(f_commandeSelected->idFichierCommande, f_User->idUser);
  // The id is encoded as a query value: 57 gives "SendFile.php?idf=57", and a character such as &
  // could not start a second parameter.
  const std::string url = f_ServeurUrl + "SendFile.php" + "?idf=" + encoderParametreUrl(fichier->idFichier);
  VerifierAdresseBrevix(url, f_transport);
  auto etat = std::make_shared<t_telechargement>();
  HttpOptions options = OptionsTransfertBrevix(f_transport);
  options.userAgent = "JEDI-VCL";
  options.cancelled = [etat] { return etat->annule.load(); };
  // Makes the state reachable for Cancel and the destructor, which set its flag through this
  // member.
  f_telechargement = etat;
  t_attenteReseau attente;
  attente.permis = {ButtonCancelOpen};
  attente.annuler = [etat] { etat->annule = true; };
  try {
    // The worker's function holds copies of the state, URL and options and uses no member of the
    // window. reussi is set last, so it is true only when the whole body has been received.
    AttendreTravailReseau(
        [etat, url, options] {
          etat->octets = HttpGet(url, options).body;
          etat->reussi = true;
        },
        attente);
  } catch (const std::exception& e) {
    etat->erreur = e.what();
  }
  // Dropped on each outcome before anything else is decided, so a later Cancel cannot flag a
  // finished transfer.
  f_telechargement.reset();
  // Tested before the success flag: an aborted transfer also leaves an error, which would
  // otherwise be shown to a user who asked for the stop. A download that completed just as Cancel
  // was pressed is dropped too.
  if (etat->annule) return;  // cancelled: the window closes
  if (!etat->reussi) throw EBrevixError("The order's file could not be downloaded: " + etat->erreur);
  // The stream is filled and rewound before it replaces the member, so the previous content
  // survives a failure and a reader starts at the first byte.
  auto flux = std::make_unique<TMemoryStream>();
  flux->WriteBuffer(etat->octets.data(), int64_t(etat->octets.size()));
  flux->Seek(0, soBeginning);
  f_StreamfichierCommande = std::move(flux);
  f_NomFichierCommande = fichier->NomFichier;
  f_loading = false;
  // Must be set before close(), which ends the exec() in executeOpen; the flag is read right after
  // that.
  f_sortiOK = true;
  close();
}

// ---- Edit Order page

void TFormPublisher::LabeledEditidFichierChange() {
  const QString texte = LabeledEditidFichier->text();
  bool entier = false;
  const qlonglong id = texte.toLongLong(&entier);
  bool affiche = false;
  if (entier && id >= 0) {
    try {
      AfficherFichierCommande(texte.toStdString());
      affiche = true;
    } catch (const std::exception& e) {
      ShowMessage(e.what());
    }
  }
  // Also reached when the lookup threw, so details of the previous file never stay beside a new id
  // and Load File cannot be pressed for them.
  if (!affiche) {
    GroupBoxEditFichier->hide();
    GroupBoxEditFichierJoint->hide();
    LabeledEditNomFichier->clear();
    LabeledEditCheminFichier->clear();
    LabeledEditDateFichier->clear();
    LabeledEditCommentFichier->clear();
    ButtonLoadFile->setEnabled(false);
  }
  // Comes last because the size depends on which groups are now hidden.
  dimensionnerPage(TabSheetEditOrder);
}

// The record is fetched before any field changes. Errors go up to LabeledEditidFichierChange,
// which shows them and clears the group.
void TFormPublisher::AfficherFichierCommande(const std::string& p_idFichier) {
  if (!f_BrevixWS) throw EBrevixError("The order server is not set.");
  const std::unique_ptr<t_fichier> f = f_BrevixWS->getFichier(p_idFichier, f_User->idUser);
  // The name is decoded from HTML text before display; the other fields are shown as received.
  LabeledEditNomFichier->setText(QString::fromStdString(DecoderTexteHTML(f->NomFichier)));
  LabeledEditCheminFichier->setText(QString::fromStdString(f->CheminFichier));
  LabeledEditDateFichier->setText(QString::fromStdString(f->DateFichier));
  LabeledEditCommentFichier->setText(QString::fromStdString(f->Comment));
  GroupBoxEditFichier->show();
  ButtonLoadFile->setEnabled(true);
}

// Changes only the selected order in memory and sends nothing. enregistrerCommande passes the
// delivery date and state on at the next save.
void TFormPublisher::ButtonMajCommandeClick() {
  f_commandeSelected->dateLivraison = LabeledEditdateLivraison->text().toStdString();
  f_commandeSelected->dateLivraisonComfirme = LabeledEditdateLivraisonComfirme->text().toStdString();
  f_commandeSelected->EtatCommande = LabeledEditEtat->text().toStdString();
}

void TFormPublisher::CheckBoxPublishFileClick() {
  // The group's visibility must change first, since dimensionnerPage adds its width only when it
  // is not hidden.
  GroupBoxSaveOrderFileForm->setVisible(CheckBoxPublishFile->isChecked());
  dimensionnerPage(TabSheetPublish);
}
