/*
 * Lets a user log in to a web service, pick a project and get it back loaded, and downloads the
 * media files of a project's answers. Execute fills the window from the caller's values, runs it
 * and writes the choice back on OK; a negative user id means logged out. Replies fill the user and
 * project lists, and the widgets are refilled from them, so row and combo box positions serve as
 * list indexes. Login and list requests share one HttpSession whose options are rebuilt before
 * use; media files go through a separate HttpGet on a worker thread.
 */
#include "online/window/UnitFormAppProjects.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/file_helpers.h"
#include "foundation/number_format.h"
#include "online/BrevixWS.h"
#include "online/app_password.h"
#include "online/window/attente_reseau.h"
#include "app_records/UnitAppProjects.h"
#include "app_records/UnitAppProjectsJSON.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/progress.h"
#include "platform/secrets.h"
#include "platform/text_encoding.h"

namespace {

// Guards g_transportApp. Both accessors copy the whole structure under the lock, so a caller works
// on its own snapshot and holds no lock during a request.
std::mutex g_mutexTransportApp;
t_transportAppProjects g_transportApp;

// Starting size of the window in pixels; it can still be resized.
constexpr int32_t kLargeurClientApp = 795, kHauteurClientApp = 390;
// Width of the "More infos" column while the log panel is open; it is 0 otherwise.
constexpr int32_t kLargeurPlusInfos = 120;
// The single download's bar never goes below this maximum, announced size or not.
constexpr int32_t kMaximumBarreMin = 10000;
// Entry 0 of ComboBoxUsers, which is why the user at list index i sits at combo box index i + 1.
const char* const kSelectionnerUtilisateur = "Select a user...";
// Media kinds a downloaded file may be named after; anything else is written ".bin".
const char* const kExtensionsMedia[] = {"jpg", "jpeg", "png", "gif", "bmp", "heic", "mp4", "mov", "m4v", "3gp"};

// Strips blanks, tabs and line ends from both ends; a text made only of these gives "". For "  ab
// " the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters are taken.
std::string rogneApp(const std::string& p_texte) {
  const size_t debut = p_texte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return "";
  return p_texte.substr(debut, p_texte.find_last_not_of(" \t\r\n") - debut + 1);
}

// A listed media path the batch download may request: relative, without "." or ".."
// segments (plain or percent-encoded) nor backslashes, so that the request stays inside
// the project's media folder on the server.
bool cheminMediaSur(const std::string& p_chemin) {
  // An empty path, a leading "/" or a backslash anywhere is refused before the segments are looked
  // at.
  if (p_chemin.empty() || p_chemin.front() == '/' || p_chemin.find('\\') != std::string::npos) return false;
  size_t debut = 0;
  // The bound is inclusive so that a path ending in "/" still has its empty last segment examined.
  // For "a/b" the start goes 0, 2, then 4, which is past the size of 3 and ends the loop.
  while (debut <= p_chemin.size()) {
    size_t fin = p_chemin.find('/', debut);
    if (fin == std::string::npos) fin = p_chemin.size();
    std::string segment = p_chemin.substr(debut, fin - debut);
    // Turns each "%2e" or "%2E" into "." before the comparison, so "%2e%2E" becomes ".." and is
    // refused. Other percent sequences are stepped over unchanged. Only this copy of the segment
    // is altered; the request uses the path as listed.
    for (size_t i = 0; (i = segment.find('%', i)) != std::string::npos;)
      if (segment.compare(i, 3, "%2e") == 0 || segment.compare(i, 3, "%2E") == 0)
        segment.replace(i, 3, ".");
      else
        ++i;
    if (segment == "." || segment == "..") return false;
    debut = fin + 1;
  }
  return true;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// plain char can hold for non-ASCII bytes.
std::string minusculesApp(std::string p_texte) {
  for (char& c : p_texte) c = char(std::tolower(static_cast<unsigned char>(c)));
  return p_texte;
}

// Compares without regard to case on the text's side only, so p_debut must be given in lower case.
// A text shorter than p_debut yields a shorter substring and simply does not match.
bool commenceParApp(const std::string& p_texte, const char* p_debut) {
  return minusculesApp(p_texte.substr(0, std::string(p_debut).size())) == p_debut;
}

std::string texteApp(const QString& p_texte) { return p_texte.toStdString(); }
QString qtexteApp(const std::string& p_texte) { return QString::fromStdString(p_texte); }

// https, or plain http with the local-test setting; anything else is refused before a request.
void verifierAdresseApp(const std::string& p_url, const t_transportAppProjects& p_transport) {
  // Returns on the first accepted scheme. Callers rely on the exception to stop them, so this must
  // run before the request is sent.
  if (commenceParApp(p_url, "https://")) return;
  if (p_transport.AutoriserHttpTestLocal && commenceParApp(p_url, "http://")) return;
  throw Exception(brevixws::kMessageAdresseHttps);
}

// Settings common to the session requests and the media downloads. Certificate checking is
// switched on here whatever the transport settings say; they only supply the certificate file and
// the delays. Callers add their own size limit.
HttpOptions optionsDeBaseApp(const t_transportAppProjects& p_transport) {
  HttpOptions options;
  options.timeoutMs = p_transport.DelaiMs;
  options.connectTimeoutMs = p_transport.DelaiConnexionMs;
  options.verifyTls = true;
  options.caFile = p_transport.FichierCertificats;
  return options;
}

// Every byte outside the unreserved characters and "/" as %XX: a typed query stays a path.
std::string encoderCheminApp(const std::string& p_texte) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string sortie;
  // The loop variable is unsigned so that the shift and the mask both give an index from 0 to 15.
  // "?" is 0x3F, giving indexes 3 and 15, hence "%3F".
  for (unsigned char c : p_texte) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      sortie += char(c);
    } else {
      sortie += '%';
      sortie += kHex[c >> 4];
      sortie += kHex[c & 15];
    }
  }
  return sortie;
}

// Default for f_formatDate: the short date and short time of the default locale, joined by a
// space. It prints the date-time as received and does no zone conversion.
std::string formatDateAppParDefaut(const QDateTime& p_local) {
  const QLocale locale;
  return texteApp(locale.toString(p_local.date(), QLocale::ShortFormat) + " " +
               locale.toString(p_local.time(), QLocale::ShortFormat));
}

// Runs p_travail on a worker thread while the windows stay painted and take no command;
// what the work raises is raised here. Without an application object the work runs in place.
void executerEnFondApp(const std::function<void()>& p_travail) {
  // The global HTTP setup is done here on the calling thread, before the work is handed over to
  // run elsewhere.
  if (QCoreApplication::instance()) HttpGlobalInit();
  AttendreTravailReseau(p_travail);
}

}  // namespace

// Replaces the settings as a whole. Code that already took a copy keeps the old values until it
// asks again.
void DefinirTransportAppProjects(const t_transportAppProjects& p_transport) {
  std::lock_guard<std::mutex> verrou(g_mutexTransportApp);
  g_transportApp = p_transport;
}

t_transportAppProjects TransportAppProjects() {
  std::lock_guard<std::mutex> verrou(g_mutexTransportApp);
  return g_transportApp;
}

// ---------------------------------------------------------------------------------------
// Construction

TFormBrevixAppProjects::TFormBrevixAppProjects(QWidget* p_parent)
    : QDialog(p_parent), f_formatDate(formatDateAppParDefaut), f_User(std::make_unique<t_AppUser>()),
      f_AppProjectList(std::make_unique<t_AppProjectList>()), f_AppUserList(std::make_unique<t_AppUserList>()) {
  const t_transportAppProjects transport = TransportAppProjects();
  // Trailing slashes are dropped because the request paths begin with "/"; "base//" becomes
  // "base", and "/users" then joins with a single slash.
  f_URL = transport.AdresseService;
  while (!f_URL.empty() && f_URL.back() == '/') f_URL.pop_back();
  construireFenetre();
  // Must come after construireFenetre, which creates ComboBoxLogin. With no preset names the box
  // stays empty and eventFilter never drops it down.
  for (const std::string& nom : transport.LoginsPredefinis) ComboBoxLogin->addItem(qtexteApp(nom));
  CheckBoxSSL->setChecked(commenceParApp(f_URL, "https://"));
}

TFormBrevixAppProjects::~TFormBrevixAppProjects() = default;

// Creates the session at first use, after the global HTTP setup, and hands back the same one
// afterwards, so its options persist between calls.
HttpSession& TFormBrevixAppProjects::Session() {
  if (!f_session) {
    HttpGlobalInit();
    f_session = std::make_unique<HttpSession>();
  }
  return *f_session;
}

// Builds the widgets and connects them; to be run once, before anything touches a widget member.
// The widgets get this window or one of its panels as parent, so Qt deletes them with it. Login,
// user and log panels start hidden: UpdateLoginDisplay shows one of the first two, and
// ButtonLogClick toggles the third.
void TFormBrevixAppProjects::construireFenetre() {
  setWindowTitle("Brevix-Mobile projects");
  resize(kLargeurClientApp, kHauteurClientApp);
  auto* racine = new QVBoxLayout(this);
  racine->setContentsMargins(0, 0, 0, 0);
  racine->setSpacing(0);

  // Login panel
  f_panelLogin = new QWidget(this);
  f_panelLogin->setObjectName("PanelLogin");
  auto* ligneLogin = new QHBoxLayout(f_panelLogin);
  ligneLogin->addWidget(new QLabel("Username", f_panelLogin));
  EditUsername = new QLineEdit(f_panelLogin);
  EditUsername->setObjectName("EditUsername");
  ligneLogin->addWidget(EditUsername);
  ligneLogin->addWidget(new QLabel("Password", f_panelLogin));
  EditPassword = new QLineEdit(f_panelLogin);
  EditPassword->setObjectName("EditPassword");
  EditPassword->setEchoMode(QLineEdit::Password);
  ligneLogin->addWidget(EditPassword);
  ButtonLogin = new QPushButton("Login", f_panelLogin);
  ButtonLogin->setObjectName("ButtonLogin");
  ligneLogin->addWidget(ButtonLogin);
  // Shows the state only: certificates and host names are always verified.
  CheckBoxSSL = new QCheckBox("SSL", f_panelLogin);
  CheckBoxSSL->setObjectName("CheckBoxSSL");
  CheckBoxSSL->setEnabled(false);
  ligneLogin->addWidget(CheckBoxSSL);
  ButtonLog = new QPushButton("Log", f_panelLogin);
  ButtonLog->setObjectName("ButtonLog");
  ligneLogin->addWidget(ButtonLog);
  ligneLogin->addStretch(1);
  ComboBoxLogin = new QComboBox(this);  // placed at the mouse, outside the layouts
  ComboBoxLogin->setObjectName("ComboBoxLogin");
  ComboBoxLogin->hide();
  f_panelLogin->hide();
  racine->addWidget(f_panelLogin);

  // User panel
  f_panelUser = new QWidget(this);
  f_panelUser->setObjectName("PanelUser");
  auto* colonneUser = new QVBoxLayout(f_panelUser);
  auto* ligneBienvenue = new QHBoxLayout;
  LabelWelcome = new QLabel(f_panelUser);
  LabelWelcome->setObjectName("LabelWelcome");
  ligneBienvenue->addWidget(LabelWelcome);
  ligneBienvenue->addStretch(1);
  ButtonLogout = new QPushButton("Logout", f_panelUser);
  ButtonLogout->setObjectName("ButtonLogout");
  ligneBienvenue->addWidget(ButtonLogout);
  colonneUser->addLayout(ligneBienvenue);
  // The four titles side by side, 10 pixels apart; hidden ones take no room.
  auto* ligneTitres = new QHBoxLayout;
  ligneTitres->setSpacing(10);
  f_titreProjetsDe = new QLabel("Projects of:", f_panelUser);
  f_titreVosProjets = new QLabel("Your projects:", f_panelUser);
  ComboBoxUsers = new QComboBox(f_panelUser);
  ComboBoxUsers->setObjectName("ComboBoxUsers");
  ComboBoxUsers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  TBXLinkRefreshProjectList = new QLabel("<a href=\"#\">Refresh</a>", f_panelUser);
  TBXLinkRefreshProjectList->setObjectName("TBXLinkRefreshProjectList");
  // The casts give the braced list a single element type, without which the loop over labels and a
  // combo box would not compile.
  for (QWidget* w : {static_cast<QWidget*>(f_titreProjetsDe), static_cast<QWidget*>(f_titreVosProjets),
                     static_cast<QWidget*>(ComboBoxUsers), static_cast<QWidget*>(TBXLinkRefreshProjectList)})
    ligneTitres->addWidget(w);
  ligneTitres->addStretch(1);
  colonneUser->addLayout(ligneTitres);
  f_panelUser->hide();
  racine->addWidget(f_panelUser);

  // Project list
  ListViewUserProjects = new QTreeWidget(this);
  ListViewUserProjects->setObjectName("ListViewUserProjects");
  ListViewUserProjects->setRootIsDecorated(false);
  ListViewUserProjects->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewUserProjects->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewUserProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewUserProjects->setStyleSheet("QTreeView::item { border-right: 1px solid #d8d8d8; "
                                      "border-bottom: 1px solid #d8d8d8; }");
  // The column order is shared with FillProjectListView, and columns 3 and 4 are addressed by
  // number elsewhere.
  ListViewUserProjects->setHeaderLabels({"Project name", "Boat name", "Boat type", "Date", "More infos"});
  ListViewUserProjects->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  // Without this the header would stretch the last column over the free width, and the "More
  // infos" column could not be kept at 0.
  ListViewUserProjects->header()->setStretchLastSection(false);
  // The four visible columns take 200 + 160 + 160 + 130 = 650 pixels; with the log open the fifth
  // adds 120, giving 770, still below the starting width of 795.
  const int largeurs[] = {200, 160, 160, 130, 0};
  for (int c = 0; c < 5; ++c) ListViewUserProjects->setColumnWidth(c, largeurs[c]);
  racine->addWidget(ListViewUserProjects, 1);

  // Log panel
  f_panelLog = new QWidget(this);
  f_panelLog->setObjectName("PanelLog");
  auto* ligneLog = new QHBoxLayout(f_panelLog);
  MemoLog = new QPlainTextEdit(f_panelLog);
  MemoLog->setObjectName("MemoLog");
  MemoLog->setReadOnly(true);
  MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ligneLog->addWidget(MemoLog, 1);
  auto* colonneDiag = new QVBoxLayout;
  ButtonDebugLogin = new QPushButton("Login", f_panelLog);
  ButtonDebugLogin->setObjectName("ButtonDebugLogin");
  ButtonGet = new QPushButton("Get", f_panelLog);
  ButtonGet->setObjectName("ButtonGet");
  ComboBoxQuery = new QComboBox(f_panelLog);
  ComboBoxQuery->setObjectName("ComboBoxQuery");
  // Editable, so the entries are only suggestions: ButtonGetClick requests whatever text stands in
  // the box.
  ComboBoxQuery->setEditable(true);
  ComboBoxQuery->addItems({"users/2/projects", "users", "sailmakers"});
  ComboBoxQuery->setCurrentIndex(0);
  EditParam = new QLineEdit(f_panelLog);
  EditParam->setObjectName("EditParam");
  ButtonClearLog = new QPushButton("Clear", f_panelLog);
  ButtonClearLog->setObjectName("ButtonClearLog");
  for (QWidget* w : {static_cast<QWidget*>(ButtonDebugLogin), static_cast<QWidget*>(ButtonGet),
                     static_cast<QWidget*>(ComboBoxQuery), static_cast<QWidget*>(EditParam),
                     static_cast<QWidget*>(ButtonClearLog)})
    colonneDiag->addWidget(w);
  colonneDiag->addStretch(1);
  ligneLog->addLayout(colonneDiag);
  f_panelLog->hide();
  racine->addWidget(f_panelLog);

  // Footer
  auto* pied = new QHBoxLayout;
  CheckBoxOnlyLoadPicturesAndComments = new QCheckBox("Only load pictures and comments", this);
  CheckBoxOnlyLoadPicturesAndComments->setObjectName("CheckBoxOnlyLoadPicturesAndComments");
  CheckBoxOnlyLoadPicturesAndComments->hide();
  pied->addWidget(CheckBoxOnlyLoadPicturesAndComments);
  pied->addStretch(1);
  ButtonCancel = new QPushButton("   &Cancel   ", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonOK = new QPushButton("   &OK   ", this);
  ButtonOK->setObjectName("ButtonOK");
  pied->addWidget(ButtonCancel);
  pied->addWidget(ButtonOK);
  racine->addLayout(pied);
  // Enter belongs to the password box: no button of the window takes it.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  // Handlers that can reach the service are wrapped in Proteger, because an exception must not
  // travel out of a slot into Qt's event loop.
  connect(ButtonLogin, &QPushButton::clicked, this, [this] { Proteger([this] { ButtonLoginClick(); }); });
  // Enter does nothing while the name or the password is blank. The trimming serves this test
  // only; envoyerLogin takes both texts as typed.
  connect(EditPassword, &QLineEdit::returnPressed, this, [this] {
    if (rogneApp(texteApp(EditUsername->text())).empty() || rogneApp(texteApp(EditPassword->text())).empty()) return;
    Proteger([this] { ButtonLoginClick(); });
  });
  connect(ButtonLogout, &QPushButton::clicked, this, [this] { Proteger([this] { ButtonLogoutClick(); }); });
  connect(ButtonLog, &QPushButton::clicked, this, [this] { ButtonLogClick(); });
  connect(ButtonClearLog, &QPushButton::clicked, this, [this] { ButtonClearLogClick(); });
  connect(ButtonDebugLogin, &QPushButton::clicked, this, [this] { Proteger([this] { ButtonDebugLoginClick(); }); });
  connect(ButtonGet, &QPushButton::clicked, this, [this] { Proteger([this] { ButtonGetClick(); }); });
  // The activated signal is emitted for a choice made by the user, not for setCurrentIndex.
  // FillUserComboBox can therefore set the index without starting a request, and calls
  // ChoisirUtilisateur itself when it wants one.
  connect(ComboBoxUsers, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { Proteger([this] { ChoisirUtilisateur(); }); });
  // Rereads the projects of the current choice; the user list is not requested again.
  connect(TBXLinkRefreshProjectList, &QLabel::linkActivated, this,
          [this](const QString&) { Proteger([this] { ChoisirUtilisateur(); }); });
  connect(ComboBoxLogin, QOverload<int>::of(&QComboBox::activated), this, [this](int p_index) {
    ComboBoxLogin->hide();
    EditUsername->setText(ComboBoxLogin->itemText(p_index));
  });
  // Execute tests f_sortieOk after the window closes, not the result of exec, so each accepting
  // path has to set it before accept. The double click on a row does the same.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    f_sortieOk = true;
    accept();
  });
  connect(ListViewUserProjects, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
    f_sortieOk = true;
    accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
  // Routes the events of the name box through eventFilter first.
  EditUsername->installEventFilter(this);
}

bool TFormBrevixAppProjects::eventFilter(QObject* p_objet, QEvent* p_evenement) {
  // Ctrl or Shift with a click on the user name box drops the preset names down at the mouse.
  if (p_objet == EditUsername && p_evenement->type() == QEvent::MouseButtonRelease) {
    // The cast is valid because the event type has just been tested: a MouseButtonRelease is
    // delivered as a QMouseEvent.
    const auto* souris = static_cast<QMouseEvent*>(p_evenement);
    if (souris->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
      if (ComboBoxLogin->count() > 0) {
        // The combo box is a direct child of the dialog, so the global mouse position is converted
        // to the dialog's coordinates. It is raised afterwards because it overlaps widgets placed
        // by the layouts.
        ComboBoxLogin->move(mapFromGlobal(souris->globalPosition().toPoint()));
        ComboBoxLogin->show();
        ComboBoxLogin->raise();
        ComboBoxLogin->showPopup();
      }
    } else {
      ComboBoxLogin->hide();
    }
  }
  // The event is passed on in both cases, so the click keeps its usual effect in the name box.
  return QDialog::eventFilter(p_objet, p_evenement);
}

// ---------------------------------------------------------------------------------------
// Execute

bool TFormBrevixAppProjects::Execute(int32_t& p_UserId, std::string& p_firstName, std::string& p_lastName,
                                     std::string& p_role, int32_t& p_selectedUserId, t_AppProject& p_AppProject,
                                     std::string& p_AppLastLoginUsed,
                                     bool p_DisplayCheckBoxOnlyLoadPicturesAndComments,
                                     bool& p_OnlyLoadPicturesAndComments, bool p_admin) {
  // The log button and the SSL state are shown to callers that pass p_admin; the role of the
  // logged-in user plays no part here.
  ButtonLog->setVisible(p_admin);
  CheckBoxSSL->setVisible(p_admin);
  CheckBoxOnlyLoadPicturesAndComments->setChecked(p_OnlyLoadPicturesAndComments);
  CheckBoxOnlyLoadPicturesAndComments->setVisible(p_DisplayCheckBoxOnlyLoadPicturesAndComments);
  EditUsername->setText(qtexteApp(p_AppLastLoginUsed));

  // The caller's user is taken over as already logged in when its id is 0 or more. Lists left from
  // an earlier run are emptied first, since the same window object may be executed again.
  f_User->Reset();
  f_User->f_UserId = p_UserId;
  f_User->f_firstName = p_firstName;
  f_User->f_LastName = p_lastName;
  f_User->f_role = p_role;
  f_AppUserList->vider();
  f_AppProjectList->vider();
  f_selectedUserId = p_selectedUserId;
  // Done before any request, so that the right panel is set even if the loading below fails.
  UpdateLoginDisplay();
  // A loading error is shown as a message and the window still opens, leaving the user free to log
  // in again or refresh.
  Proteger([this] {
    if (f_User->f_UserId >= 0 && minusculesApp(f_User->f_role) == "admin") {
      // LoadUsers preselects the user whose id equals f_selectedUserId, and ChoisirUtilisateur
      // then reads that selection back from the combo box. Reversing the two would lose the
      // caller's selection.
      LoadUsers();
      ChoisirUtilisateur();
    } else {
      f_AppUserList->vider();
      LoadUserProjects(f_User->f_UserId);
    }
  });
  ShowUserSelection(f_AppUserList->Count() > 0);
  // Cleared before each run, so that an OK from an earlier run cannot count for this one.
  f_sortieOk = false;
  exec();

  bool resultat = f_sortieOk;
  // The user, the selection, the project and the check box state are written back only after OK; a
  // cancelled window leaves these arguments as the caller passed them.
  if (f_sortieOk) {
    p_UserId = f_User->f_UserId;
    p_firstName = f_User->f_firstName;
    p_lastName = f_User->f_LastName;
    p_role = f_User->f_role;
    p_selectedUserId = f_selectedUserId;
    const QList<QTreeWidgetItem*> choix = ListViewUserProjects->selectedItems();
    // The row number is the project's index in f_AppProjectList, because FillProjectListView adds
    // rows in list order. -1 stands for no selected row.
    const int32_t index = choix.isEmpty() ? -1 : ListViewUserProjects->indexOfTopLevelItem(choix.front());
    // A project that cannot be read is no project: the caller gets none, and false.
    if (!Proteger([&] { LoadSelectedProject(index, p_AppProject); })) {
      p_AppProject.Reset();
      resultat = false;
    }
    p_OnlyLoadPicturesAndComments = CheckBoxOnlyLoadPicturesAndComments->isChecked();
  }
  // Written back after Cancel too, so the name typed last is kept for the next opening.
  p_AppLastLoginUsed = texteApp(EditUsername->text());
  return resultat;
}

// Runs an action and tells whether it finished. Exceptions derived from std::exception end here as
// a message box; any other type passes through. Execute uses the result to discard a half-loaded
// project.
bool TFormBrevixAppProjects::Proteger(const std::function<void()>& p_action) {
  try {
    p_action();
    return true;
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, boutons(mbOK));
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Requests

void TFormBrevixAppProjects::UpdateSSLHandler() {
  // Reads the settings afresh, so a change made through DefinirTransportAppProjects reaches the
  // next request of an already open window.
  const t_transportAppProjects transport = TransportAppProjects();
  HttpOptions& options = Session().Options();
  // Replaces every option, headers included. The lines after it therefore have to restore the size
  // limit, the redirects and the headers at each call.
  options = optionsDeBaseApp(transport);
  options.maxReplyBytes = transport.TailleMaxReponse;
  options.followRedirects = true;
  options.headers = {"Content-Type: application/json; charset=utf-8", "Connection: keep-alive"};
  // Must follow the assignment of the headers, which would otherwise wipe the access header out.
  ajouterEnteteAccesAdmin();
  CheckBoxSSL->setChecked(commenceParApp(f_URL, "https://"));
}

void TFormBrevixAppProjects::ajouterEnteteAccesAdmin() {
  // The header is withheld from any address that is not https, even where the local-test setting
  // allows plain http requests.
  if (f_enteteAccesAdmin.empty() || !commenceParApp(f_URL, "https://")) return;
  std::vector<std::string>& entetes = Session().Options().headers;
  // Avoids sending the header twice: at a second login UpdateSSLHandler has already added it when
  // envoyerLogin asks for it again.
  if (std::find(entetes.begin(), entetes.end(), f_enteteAccesAdmin) == entetes.end())
    entetes.push_back(f_enteteAccesAdmin);
}

// p_chemin must begin with "/", as f_URL has lost its trailing slashes. With an empty f_URL the
// result has no scheme, so verifierAdresseApp throws before anything is sent.
std::string TFormBrevixAppProjects::lireReponse(const std::string& p_chemin) {
  UpdateSSLHandler();
  const std::string url = f_URL + p_chemin;
  verifierAdresseApp(url, TransportAppProjects());
  return Session().Get(url).body;
}

// Shared by the real login and the diagnostic one. With p_lireUtilisateur false the reply is only
// logged, and the current user and lists stay untouched.
void TFormBrevixAppProjects::envoyerLogin(bool p_lireUtilisateur) {
  UpdateSSLHandler();
  // Neither the password nor its digest ever reaches the log.
  journal(kTexteMasque);
  journal(kTexteMasque);
  // The body is an object with the login as typed and the digest from GetPasswordHash; the typed
  // password itself is not put into it.
  nlohmann::ordered_json corps;
  corps["login"] = texteApp(EditUsername->text());
  corps["password"] = GetPasswordHash(texteApp(EditPassword->text()));
  const std::string url = f_URL + "/kwo-login";
  verifierAdresseApp(url, TransportAppProjects());
  // The admin access value joins the client's own headers at the login, so that every
  // later request of the window carries it too; only ever over verified TLS.
  const std::string acces = secrets().get(kNomSecretAccesAdminApp);
  // A value containing a line end is not used, since it would break the header into two lines.
  // f_enteteAccesAdmin then keeps what it held before.
  if (!acces.empty() && acces.find_first_of("\r\n") == std::string::npos) {
    f_enteteAccesAdmin = "kwoAdminAccess: " + acces;
    ajouterEnteteAccesAdmin();
  }
  const std::string reponse = Session().PostRaw(url, corps.dump(), {}).body;
  t_appJSON json;
  // A reply that is not a JSON object ends the call without an error. *f_User is then unchanged,
  // and ButtonLoginClick, which reset it beforehand, goes on with that reset user.
  if (!ParseAppJSON(reponse, json) || !json.is_object()) return;
  journal("JSON Object: \n" + json.dump());
  if (p_lireUtilisateur) LoadAppUserFromJSON(&json, *f_User);
}

void TFormBrevixAppProjects::ButtonLoginClick() {
  // Forgets the previous user first, so that a failed login cannot leave the old one in place.
  f_User->Reset();
  try {
    envoyerLogin(/*p_lireUtilisateur=*/true);
  } catch (...) {
    // On failure the panels are brought in line with the reset user before the exception goes on
    // to Proteger, which shows it.
    UpdateLoginDisplay();
    throw;
  }
  UpdateLoginDisplay();
  // The role is compared in lower case, so "Admin" counts as well. An administrator first gets the
  // user list, anyone else goes straight to their own projects.
  if (f_User->f_UserId >= 0 && minusculesApp(f_User->f_role) == "admin") {
    f_AppProjectList->vider();
    // Must precede LoadUsers: when the list holds a single user, LoadUsers ends up loading and
    // showing that user's projects, which clearing afterwards would erase.
    FillProjectListView();
    LoadUsers();
  } else {
    f_AppUserList->vider();
    LoadUserProjects(f_User->f_UserId);
  }
  ShowUserSelection(f_AppUserList->Count() > 0);
}

void TFormBrevixAppProjects::ButtonDebugLoginClick() { envoyerLogin(/*p_lireUtilisateur=*/false); }

// Clears the local user, lists and rows without sending a request, then returns to the login panel
// through UpdateLoginDisplay.
void TFormBrevixAppProjects::ButtonLogoutClick() {
  f_User->Reset();
  f_AppUserList->vider();
  f_AppProjectList->vider();
  FillProjectListView();
  UpdateLoginDisplay();
}

// Only a JSON array fills the list. An object is written to the log and otherwise ignored, leaving
// the list empty, and a negative user id skips the request.
void TFormBrevixAppProjects::LoadUsers() {
  f_AppUserList->vider();
  if (f_User->f_UserId >= 0) {
    t_appJSON json;
    if (ParseAppJSON(lireReponse("/users"), json)) {
      if (json.is_object()) {
        journal("JSON Object: \n" + json.dump());
      } else if (json.is_array()) {
        journal("JSON Array");
        LoadAppUserListFromJSON(&json, *f_AppUserList);
      }
    }
  }
  FillUserComboBox();
}

// Converts a date given as text in milliseconds since the epoch. Text that is not a whole number
// is returned trimmed, so it is displayed rather than lost.
std::string TFormBrevixAppProjects::texteDate(const std::string& p_millisecondes) const {
  const std::string cle = rogneApp(p_millisecondes);
  int64_t millisecondes = 0;
  if (!TryStrToInt64(cle, millisecondes)) return cle;
  // Rounds to the nearest second; under the default rounding mode a tie goes to the even one.
  // "1500" gives 1.5 and becomes 2, "2500" gives 2.5 and also becomes 2.
  const auto secondes = int64_t(std::nearbyint(double(millisecondes) / 1000.0));
  // The service's dates are shown as the UTC date-time, whatever the local zone.
  return f_formatDate(QDateTime::fromSecsSinceEpoch(secondes, Qt::UTC));
}

// Rebuilds the box from f_AppUserList with labels ending in "[1 project]" or "[3 projects, latest:
// ...]"; the date part is left out when the service gave none.
void TFormBrevixAppProjects::FillUserComboBox() {
  ComboBoxUsers->clear();
  ComboBoxUsers->addItem(kSelectionnerUtilisateur);
  int32_t choisi = 0;
  for (int32_t i = 0; i < f_AppUserList->Count(); ++i) {
    const t_AppUser* u = f_AppUserList->GetUser(i);
    std::string item = u->f_firstName + " " + u->f_LastName + "  [" + std::to_string(u->f_nbProjects) + " project";
    if (u->f_nbProjects > 1) item += "s";
    if (!rogneApp(u->f_lastProjectDate).empty()) item += ", latest: " + texteDate(u->f_lastProjectDate);
    item += "]";
    ComboBoxUsers->addItem(qtexteApp(item));
    // Entry 0 is the prompt, hence i + 1: the user at index 2 is entry 3. The test on choisi keeps
    // the first match if an id occurs twice, and 0 leaves the prompt selected.
    if (u->f_UserId == f_selectedUserId && choisi == 0) choisi = i + 1;
  }
  ComboBoxUsers->setCurrentIndex(choisi);
  // With a single user there is nothing to choose, so that user is selected and the projects are
  // loaded at once. This makes filling the box send a request of its own.
  if (f_AppUserList->Count() == 1) {
    ComboBoxUsers->setCurrentIndex(1);
    ChoisirUtilisateur();
  }
}

// Without a user list the projects are those of the logged-in user. With one, the combo box
// decides, and its prompt gives -1, for which LoadUserProjects empties the list without a request.
void TFormBrevixAppProjects::ChoisirUtilisateur() {
  f_selectedUserId = f_User->f_UserId;
  if (f_AppUserList->Count() > 0) {
    const int index = ComboBoxUsers->currentIndex();
    const t_AppUser* u = index >= 1 ? f_AppUserList->GetUser(index - 1) : nullptr;
    f_selectedUserId = u ? u->f_UserId : -1;
  }
  LoadUserProjects(f_selectedUserId);
}

// The list is emptied before the request, so projects of the previous user cannot mix with the new
// ones. As in LoadUsers, only an array fills it.
void TFormBrevixAppProjects::LoadUserProjects(int32_t p_userId) {
  f_AppProjectList->vider();
  if (p_userId >= 0) {
    t_appJSON json;
    if (ParseAppJSON(lireReponse("/users/" + std::to_string(p_userId) + "/projects"), json)) {
      if (json.is_object()) {
        journal("JSON Object: \n" + json.dump());
      } else if (json.is_array()) {
        journal("JSON Array");
        LoadAppProjectListFromJSON(&json, *f_AppProjectList);
      }
    }
  }
  // Sorting has to come before the rows are built, since Execute later uses the row number as an
  // index into this list.
  f_AppProjectList->SortByDate();
  FillProjectListView();
}

// Adds one row per project in list order; sorting or filtering the rows alone would break the link
// between row and project that Execute relies on.
void TFormBrevixAppProjects::FillProjectListView() {
  ListViewUserProjects->clear();
  for (int32_t i = 0; i < f_AppProjectList->Count(); ++i) {
    const t_AppProject* p = f_AppProjectList->GetProject(i);
    const std::string date = rogneApp(p->f_updatedDate).empty() ? "" : texteDate(p->f_updatedDate);
    // Gives a text such as "id:12, Forms:2, Ans.5", seen only while the log panel is open because
    // its column has no width otherwise.
    const std::string infos = "id:" + std::to_string(p->f_projectId) + ", Forms:" +
                              std::to_string(p->f_AppFormList.Count()) + ", Ans." +
                              std::to_string(p->f_AppReponseList.Count());
    auto* ligne = new QTreeWidgetItem(QStringList{qtexteApp(p->f_projectName), qtexteApp(p->f_boatName),
                                                  qtexteApp(p->f_boatType), qtexteApp(date), qtexteApp(infos)});
    ligne->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    ListViewUserProjects->addTopLevelItem(ligne);
  }
}

// Empties p_AppProject first, so an index without a project gives an empty result and not the
// caller's previous one.
void TFormBrevixAppProjects::LoadSelectedProject(int32_t p_index, t_AppProject& p_AppProject) {
  p_AppProject.Reset();
  const t_AppProject* choisi = f_AppProjectList->GetProject(p_index);
  if (!choisi) return;
  // Takes over the listed data before the request. If the reply is not a JSON object, the caller
  // still gets these listed values; if the request throws, Execute resets the project.
  p_AppProject.TransfererFrom(*choisi);
  t_appJSON json;
  if (!ParseAppJSON(lireReponse("/projects/" + std::to_string(choisi->f_projectId)), json)) return;
  if (json.is_object()) {
    journal("JSON Object: \n" + json.dump());
    LoadAppProjectFromJSON(&json, p_AppProject);
  } else if (json.is_array()) {
    journal("JSON Array");
  }
}

// ---------------------------------------------------------------------------------------
// Display

void TFormBrevixAppProjects::UpdateLoginDisplay() {
  // A negative id is the logged-out state. This method only switches panels; loading the lists is
  // left to its callers.
  if (f_User->f_UserId < 0) {
    f_panelLogin->show();
    f_panelUser->hide();
    // When a name is already there, only the password is missing: the old one is cleared and the
    // box gets the focus.
    if (!EditUsername->text().isEmpty()) {
      EditPassword->clear();
      EditPassword->setFocus();
    }
    ShowUserSelection(false);
  } else {
    f_panelLogin->hide();
    LabelWelcome->setText(qtexteApp("Welcome " + f_User->f_firstName + " " + f_User->f_LastName));
    f_panelUser->show();
  }
}

// The titles exclude each other: "Projects of:" goes with the user box, "Your projects:" stands
// alone.
void TFormBrevixAppProjects::ShowUserSelection(bool p_visible) {
  f_titreProjetsDe->setVisible(p_visible);
  ComboBoxUsers->setVisible(p_visible);
  f_titreVosProjets->setVisible(!p_visible);
}

// ---------------------------------------------------------------------------------------
// Log and diagnostics

bool TFormBrevixAppProjects::journalVisible() const { return !f_panelLog->isHidden(); }

// Lines are dropped, not kept for later, while the panel is hidden. journalVisible asks isHidden
// and not isVisible, because isVisible is also false while the dialog itself is not shown, as
// during the loading that Execute does before exec.
void TFormBrevixAppProjects::journal(const std::string& p_ligne) {
  if (journalVisible()) MemoLog->appendPlainText(qtexteApp(p_ligne));
}

std::string TFormBrevixAppProjects::LogText() const { return texteApp(MemoLog->toPlainText()); }

void TFormBrevixAppProjects::ButtonLogClick() {
  f_panelLog->setVisible(f_panelLog->isHidden());
  // Opens or closes the "More infos" column together with the panel; journalVisible already
  // reflects the new state here.
  ListViewUserProjects->setColumnWidth(4, journalVisible() ? kLargeurPlusInfos : 0);
}

void TFormBrevixAppProjects::ButtonClearLogClick() { MemoLog->clear(); }

void TFormBrevixAppProjects::ButtonGetClick() {
  // "users" with the parameter "2" gives "/users/2". A typed "users?x=1" becomes "/users%3Fx%3D1",
  // so it stays part of the path and starts no query.
  std::string chemin = "/" + encoderCheminApp(texteApp(ComboBoxQuery->currentText()));
  const std::string parametre = rogneApp(texteApp(EditParam->text()));
  if (!parametre.empty()) chemin += "/" + encoderCheminApp(parametre);
  t_appJSON json;
  if (!ParseAppJSON(lireReponse(chemin), json)) return;
  if (json.is_object()) {
    journal("JSON Object: \n" + json.dump());
  } else if (json.is_array()) {
    journal("JSON Array");
    // An array is logged one element per line, which keeps long lists readable; an object is
    // logged in one piece.
    for (const auto& element : json) journal(element.dump());
  }
}

// ---------------------------------------------------------------------------------------
// Password digest

std::string TFormBrevixAppProjects::GetPasswordHash(const std::string& p_password) {
  // The leading :: selects the free function from app_password.h; without it the method would call
  // itself without end.
  return ::GetPasswordHash(p_password);
}

// ---------------------------------------------------------------------------------------
// Media

int32_t TFormBrevixAppProjects::GetMediaCount(const t_AppProject& p_AppProject) {
  // Counts every listed medium, including those whose path the batch download skips, so it can
  // exceed the number of files fetched.
  int32_t n = 0;
  for (int32_t i = 0; i < p_AppProject.f_AppReponseList.Count(); ++i)
    if (const t_AppReponse* r = p_AppProject.f_AppReponseList.GetReponse(i)) n += r->f_listeMedias.Count();
  return n;
}

// Builds the name from the two numbers, padded to three digits: 3 and 12 with an address ending in
// ".MP4" give "TempMedia_003_012.MP4". Numbers above 999 simply take more digits, and two full int
// values still fit the buffer.
std::string TFormBrevixAppProjects::NomFichierMedia(int32_t p_reponse, int32_t p_media, const std::string& p_url) {
  char nom[64];
  std::snprintf(nom, sizeof nom, "TempMedia_%03d_%03d", int(p_reponse), int(p_media));
  // The extension as given (".MP4" stays ".MP4"), none when the address has no dot; one
  // that is no media kind or that would lead into folders becomes ".bin".
  const size_t point = p_url.rfind('.');
  // The search covers the whole address, so the last dot may lie in the host name. The text after
  // it then contains "/", and the name ends in ".bin" through the test below.
  if (point == std::string::npos) return nom;
  std::string extension = ".bin";
  // Any separator after the last dot rules the extension out: "a.jpg?x=1" gives ".bin". Otherwise
  // the lower-case form is looked up in the list, while the original spelling is what goes into
  // the name.
  if (p_url.find_first_of("\\:/?#", point) == std::string::npos) {
    const std::string candidat = minusculesApp(p_url.substr(point + 1));
    for (const char* permise : kExtensionsMedia)
      if (candidat == permise) extension = p_url.substr(point);
  }
  return nom + extension;
}

// Works in two passes over the answers: the first counts the files for the progress bar, the
// second downloads them one after another and records each local name in p_AppProject. The first
// failure stops the batch; media already fetched keep their names.
void TFormBrevixAppProjects::DownloadAllReponseMedia(const std::string& p_url_KWOAPI,
                                                     const std::string& p_DestFolder, t_AppProject& p_AppProject) {
  // A project without an id gets a folder of its own: never the parent of the others.
  // No folder would mean the root folder, which the emptying below must never reach.
  if (rogneApp(p_DestFolder).empty()) throw Exception("No folder is set for the media files.");
  std::string dossier = p_DestFolder;
  if (dossier.back() != '/') dossier += '/';
  // Folder "media" and id 42 give "media/42/", and a negative id gives "media/noid/". The slash at
  // the end lets file names be appended directly.
  dossier += (p_AppProject.f_projectId >= 0 ? std::to_string(p_AppProject.f_projectId) : std::string("noid")) + "/";
  std::filesystem::create_directories(dossier);
  // Empties only this project's folder, subfolders included, so files from an earlier download
  // cannot be taken for current ones.
  ViderDossier(dossier, /*avecSousDossiers=*/true);

  // A listed path that would leave the media folder is not requested.
  int32_t n = 0;
  // Uses the same conditions as the download loop below. The two must stay in step, or the count
  // shown as "k/n" would not end at n.
  for (int32_t a = 0; a < p_AppProject.f_AppReponseList.Count(); ++a)
    if (const t_AppReponse* r = p_AppProject.f_AppReponseList.GetReponse(a))
      for (int32_t m = 0; m < r->f_listeMedias.Count(); ++m)
        if (const t_AppMedia* media = r->f_listeMedias.GetMedia(m); media && cheminMediaSur(media->f_path)) ++n;
  f_FormWorkProgressStatus = OpenProgressWindow();
  // Closes and releases the progress window on every way out, including an exception from a
  // download.
  struct Fermer {
    std::unique_ptr<ProgressWindow>& fenetre;
    ~Fermer() {
      if (fenetre) fenetre->close();
      fenetre.reset();
    }
  } fermer{f_FormWorkProgressStatus};
  ProgressWindow& progression = *f_FormWorkProgressStatus;
  progression.initialize(0, n, 1, std::string("File") + (n > 1 ? "s" : "") + " download...");
  progression.setPosition(0);
  progression.setTextInfo("Starting file download.");

  int32_t k = 0;
  for (int32_t a = 0; a < p_AppProject.f_AppReponseList.Count(); ++a) {
    t_AppReponse* reponse = p_AppProject.f_AppReponseList.GetReponse(a);
    if (!reponse) continue;
    for (int32_t m = 0; m < reponse->f_listeMedias.Count(); ++m) {
      t_AppMedia* media = reponse->f_listeMedias.GetMedia(m);
      if (!media || !cheminMediaSur(media->f_path)) continue;
      const std::string url = p_url_KWOAPI + "/" + media->f_path;
      // The numbers are the positions in the two lists, starting at 1. Skipped media use up their
      // number, so a name can be traced back to its answer and medium.
      const std::string fichier = dossier + NomFichierMedia(a + 1, m + 1, url);
      // With false, telecharger leaves f_FormWorkProgressStatus alone; replacing it there would
      // leave the reference progression dangling.
      DownloadMedia(url, fichier, /*p_singleDownload=*/false);
      // Set only after the download has returned, so a name recorded by this run belongs to a file
      // that was completely fetched.
      media->f_LocalFilename = fichier;
      ++k;
      progression.setPosition(k);
      progression.setTextInfo("Download file " + std::to_string(k) + "/" + std::to_string(n));
    }
  }
  progression.setTextInfo("Download complete! (" + std::to_string(k) + " file" + (n > 1 ? "s" : "") + ")");
  // Keeps the final text on screen for f_pauseFinMs milliseconds. The local event loop keeps
  // painting but holds user input back; without an application object, or with a pause of 0, it is
  // skipped.
  if (QCoreApplication::instance() && f_pauseFinMs > 0) {
    QEventLoop attente;
    QTimer::singleShot(f_pauseFinMs, &attente, &QEventLoop::quit);
    attente.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

void TFormBrevixAppProjects::DownloadMedia(const std::string& p_url, const std::string& p_destFilename,
                                           bool p_singleDownload) {
  std::error_code ignore;
  // The old file goes first, so that neither a refused address nor a failed download leaves stale
  // content under this name. The error_code form does not throw when there is nothing to remove.
  std::filesystem::remove(p_destFilename, ignore);
  const t_transportAppProjects transport = TransportAppProjects();
  verifierAdresseApp(p_url, transport);
  // Blocks the window's widgets during the transfer; the guard below enables them again on success
  // and on exceptions alike.
  setEnabled(false);
  struct Reactiver {
    QWidget* w;
    ~Reactiver() { w->setEnabled(true); }
  } reactiver{this};
  try {
    telecharger(p_url, p_destFilename, p_singleDownload);
  } catch (...) {
    // Removes a partly written file. The stream in telecharger has been closed by stack unwinding
    // by this point, which matters on Windows, where an open file usually cannot be deleted.
    std::filesystem::remove(p_destFilename, ignore);
    throw;
  }
}

// Fetches one address into a file on a worker thread. The main thread owns the progress window;
// p_suivre tells whether this call opens and closes one itself or leaves the batch's window in
// place.
void TFormBrevixAppProjects::telecharger(const std::string& p_url, const std::string& p_fichier, bool p_suivre) {
  const t_transportAppProjects transport = TransportAppProjects();
  HttpOptions options = optionsDeBaseApp(transport);
  options.maxReplyBytes = transport.TailleMaxMedia;
  std::ofstream sortie;
  int64_t ecrits = 0;
  bool tropGrand = false;
  // Straight to the file: a large video never sits whole in memory.
  options.bodySink = [&](int32_t p_status, const char* p_data, size_t p_size) {
    if (p_status >= 400) return true;  // the status is raised once the body is read
    // Tested before writing, so the file never exceeds the limit: with a limit of 100 and 90 bytes
    // written, a piece of 20 is refused and the file stays at 90.
    if (ecrits + int64_t(p_size) > transport.TailleMaxMedia) {
      tropGrand = true;
      return false;
    }
    // Opened at the first piece of an accepted reply, so an error status creates no file.
    if (!sortie.is_open()) sortie.open(p_fichier, std::ios::binary | std::ios::trunc);
    sortie.write(p_data, std::streamsize(p_size));
    ecrits += int64_t(p_size);
    return bool(sortie);
  };

  // The single download's bar, moved on the main thread from the worker's reports.
  QObject contexte;
  int32_t maximum = 0;
  bool commence = false;
  // Opens the progress window once. It is called by the first report to arrive, and again at the
  // end in case no report was handled, when later calls have no effect.
  auto demarrer = [&](int64_t p_annonce) {
    if (commence) return;
    commence = true;
    // An announced size of 0 gives a maximum of 10000 and one of 50000000 is kept; larger sizes
    // stop at INT32_MAX, which is all the bar's int32_t can hold.
    maximum = int32_t(std::clamp<int64_t>(p_annonce, kMaximumBarreMin, INT32_MAX));
    f_FormWorkProgressStatus = OpenProgressWindow();
    f_FormWorkProgressStatus->initialize(0, maximum, 10, "File download...");
    f_FormWorkProgressStatus->setPosition(0);
    f_FormWorkProgressStatus->setTextInfo("");
  };
  // Starts at -1, a count no report can carry, so that the first report always differs from it.
  std::atomic<int64_t> dernierRecu{-1};
  if (p_suivre) {
    options.onProgress = [&](int64_t p_recu, int64_t p_annonce) {
      if (p_recu <= 0 && p_annonce <= 0) return;
      // Drops a report whose byte count equals the previous one, which keeps repeated reports from
      // piling up in the event queue.
      if (dernierRecu.exchange(p_recu) == p_recu) return;
      // The report arrives on the worker, while widgets may be touched only on the main thread,
      // where contexte lives. The two sizes are captured by value because the call runs later, and
      // calls still queued are discarded when contexte is destroyed.
      QMetaObject::invokeMethod(
          &contexte,
          [&, p_recu, p_annonce] {
            demarrer(p_annonce);
            f_FormWorkProgressStatus->setPosition(int32_t(std::min<int64_t>(p_recu, INT32_MAX)));
            f_FormWorkProgressStatus->setTextInfo(std::to_string(p_recu) + " bytes received.");
          },
          Qt::QueuedConnection);
    };
  }
  // Acts only when this call follows the download itself; in a batch the window belongs to
  // DownloadAllReponseMedia and must survive.
  struct Fermer {
    std::unique_ptr<ProgressWindow>& fenetre;
    bool actif;
    ~Fermer() {
      if (actif && fenetre) fenetre->close();
      if (actif) fenetre.reset();
    }
  } fermer{f_FormWorkProgressStatus, p_suivre};

  try {
    executerEnFondApp([&] { HttpGet(p_url, options); });
  } catch (const EHttpError&) {
    // The limit is given both to the sink and as maxReplyBytes, so a failure with ecrits at the
    // limit is also reported as too large, even if the sink refused nothing. Other HTTP errors
    // pass unchanged.
    if (tropGrand || ecrits >= transport.TailleMaxMedia)
      throw Exception("The media file is larger than " + std::to_string(transport.TailleMaxMedia) + " bytes: " +
                      p_url);
    throw;
  }
  sortie.close();
  if (!sortie) throw EInOutError("Cannot write the file " + p_fichier);
  if (!std::filesystem::exists(p_fichier)) std::ofstream(p_fichier, std::ios::binary);  // an empty file
  if (p_suivre) {
    // Makes sure the window exists, then fills the bar. A file of 3000 bytes would otherwise end
    // at 3000 of 10000.
    demarrer(0);
    f_FormWorkProgressStatus->setPosition(maximum);
    f_FormWorkProgressStatus->setTextInfo("Download complete!");
  }
}
