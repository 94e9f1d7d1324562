#pragma once
// The measurement app's browser window: logs in to the app's REST service, lists the app
// users (for an administrator) and their projects, hands the chosen project, read in
// full, back to its caller, and downloads the photos and videos of a project's answers.
// The main window keeps one instance for the program's run, so that the window's HTTP
// session and its cookies last as long as the program. Every flow is a plain method that
// runs without showing the window; errors of a flow are shown through the dialog service.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HttpSession;
class ProgressWindow;
class QCheckBox;
class QComboBox;
class QDateTime;
class QEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class t_AppProject;
class t_AppProjectList;
class t_AppUser;
class t_AppUserList;

// Process-wide; the defaults are the production ones.
struct t_transportAppProjects {
  // The service's base address, without a trailing "/"; https only.
  std::string AdresseService = "https://api.brevix-mobile.example";
  bool AutoriserHttpTestLocal = false;  // plain http, for a local test server only
  std::string FichierCertificats;       // PEM file of the only trusted certificates; empty: the system's
  int32_t DelaiMs = 30000;              // the whole request
  int32_t DelaiConnexionMs = 15000;
  int64_t TailleMaxReponse = int64_t(64) * 1024 * 1024;   // a JSON reply
  int64_t TailleMaxMedia = int64_t(512) * 1024 * 1024;    // one media file
  // The names offered by the hidden preset drop-down of the user name box; none shipped.
  std::vector<std::string> LoginsPredefinis;
};
void DefinirTransportAppProjects(const t_transportAppProjects& p_transport);
t_transportAppProjects TransportAppProjects();

// The secret holding the value of the "kwoAdminAccess" login header; empty: no header.
inline constexpr const char* kNomSecretAccesAdminApp = "BrevixApp/kwoAdminAccess";
inline constexpr const char* kTexteMasque = "<redacted>";

class TFormBrevixAppProjects : public QDialog {
public:
  explicit TFormBrevixAppProjects(QWidget* p_parent = nullptr);
  ~TFormBrevixAppProjects() override;

  bool Execute(int32_t& p_UserId, std::string& p_firstName, std::string& p_lastName, std::string& p_role,
               int32_t& p_selectedUserId, t_AppProject& p_AppProject, std::string& p_AppLastLoginUsed,
               bool p_DisplayCheckBoxOnlyLoadPicturesAndComments, bool& p_OnlyLoadPicturesAndComments,
               bool p_admin);

  // The login's password digest (online/app_password.h).
  static std::string GetPasswordHash(const std::string& p_password);

  // Every media of every answer into "<p_DestFolder>/<project id>/" ("noid" for id -1),
  // emptied first. Raises on the first failed download; the files before it stay.
  void DownloadAllReponseMedia(const std::string& p_url_KWOAPI, const std::string& p_DestFolder,
                               t_AppProject& p_AppProject);
  // One URL into one file; with p_singleDownload the progress window follows the bytes.
  // Raises on failure, the partial file removed.
  void DownloadMedia(const std::string& p_url, const std::string& p_destFilename, bool p_singleDownload);
  static int32_t GetMediaCount(const t_AppProject& p_AppProject);
  // "TempMedia_aaa_mmm" with an extension of the allowed media kinds, else ".bin".
  static std::string NomFichierMedia(int32_t p_reponse, int32_t p_media, const std::string& p_url);

  // ---- The flows the controls run (errors raised; the control handlers show them).
  void ButtonLoginClick();
  void ButtonLogoutClick();
  void ButtonLogClick();
  void ButtonClearLogClick();
  void ButtonDebugLoginClick();
  void ButtonGetClick();
  void ChoisirUtilisateur();  // a choice in the user drop-down, or "Refresh"
  void LoadUsers();
  void FillUserComboBox();
  void LoadUserProjects(int32_t p_userId);
  void FillProjectListView();
  void LoadSelectedProject(int32_t p_index, t_AppProject& p_AppProject);
  void UpdateLoginDisplay();
  void ShowUserSelection(bool p_visible);
  void UpdateSSLHandler();
  // Runs p_action and shows what it raises through the dialog service; false then.
  bool Proteger(const std::function<void()>& p_action);

  const t_AppUser& User() const { return *f_User; }
  const t_AppProjectList& AppProjectList() const { return *f_AppProjectList; }
  const t_AppUserList& AppUserList() const { return *f_AppUserList; }
  int32_t SelectedUserId() const { return f_selectedUserId; }
  std::string LogText() const;
  HttpSession& Session();

  // How dates are written (the user's short date and time by default); given in UTC.
  std::function<std::string(const QDateTime& p_utc)> f_formatDate;
  int32_t f_pauseFinMs = 500;  // the batch's progress window stays this long at the end

  bool f_sortieOk = false;
  std::string f_URL;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override;

private:
  void construireFenetre();
  void journal(const std::string& p_ligne);
  bool journalVisible() const;
  std::string texteDate(const std::string& p_millisecondes) const;
  void envoyerLogin(bool p_lireUtilisateur);
  std::string lireReponse(const std::string& p_chemin);
  // Puts the admin access header, once the login has sent it, among the client's headers.
  void ajouterEnteteAccesAdmin();
  void telecharger(const std::string& p_url, const std::string& p_fichier, bool p_suivre);

  std::unique_ptr<t_AppUser> f_User;
  std::unique_ptr<t_AppProjectList> f_AppProjectList;
  std::unique_ptr<t_AppUserList> f_AppUserList;
  int32_t f_selectedUserId = -1;
  std::unique_ptr<ProgressWindow> f_FormWorkProgressStatus;
  std::unique_ptr<HttpSession> f_session;
  std::string f_enteteAccesAdmin;  // "kwoAdminAccess: ..." once the login has sent it

  QWidget* f_panelLogin = nullptr;
  QWidget* f_panelUser = nullptr;
  QWidget* f_panelLog = nullptr;
  QLineEdit* EditUsername = nullptr;
  QLineEdit* EditPassword = nullptr;
  QPushButton* ButtonLogin = nullptr;
  QCheckBox* CheckBoxSSL = nullptr;
  QComboBox* ComboBoxLogin = nullptr;
  QPushButton* ButtonLog = nullptr;
  QLabel* LabelWelcome = nullptr;
  QPushButton* ButtonLogout = nullptr;
  QLabel* f_titreProjetsDe = nullptr;
  QLabel* f_titreVosProjets = nullptr;
  QComboBox* ComboBoxUsers = nullptr;
  QLabel* TBXLinkRefreshProjectList = nullptr;
  QTreeWidget* ListViewUserProjects = nullptr;
  QCheckBox* CheckBoxOnlyLoadPicturesAndComments = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPlainTextEdit* MemoLog = nullptr;
  QPushButton* ButtonDebugLogin = nullptr;
  QPushButton* ButtonGet = nullptr;
  QComboBox* ComboBoxQuery = nullptr;
  QLineEdit* EditParam = nullptr;
  QPushButton* ButtonClearLog = nullptr;
};
