#pragma once
// The order publisher window: publishes the current project as an order of the online
// project service, lists the user's orders and downloads the project file of one. Its
// flows are plain methods; every message goes through the dialog service.

#include <QDialog>

#include <memory>
#include <string>

#include "online/BrevixWS.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TMemoryStream;
class TStream;

// The name under which the settings keep the user's key in the secret store.
inline constexpr const char* kNomSecretCleBrevix = "BrevixConnection/Cle";
// The user's key as the secret store keeps it ("" when none).
std::string LireCleBrevix();

// A text as the service's queries expect it: backslash, quotes, NUL, line breaks and the
// character 26 escaped with a backslash.
std::string EchapperSQL(const std::string& p_texte);

class TFormPublisher : public QDialog {
public:
  explicit TFormPublisher(QWidget* p_parent = nullptr);
  ~TFormPublisher() override;

  // Transport settings used from the next binding on (initDialog, SaveOnline).
  void SetTransport(const brevixws::t_transportBrevix& p_transport) { f_transport = p_transport; }

  // ---- Called by the main window
  // p_dialog: "open", "edit", "config" (any other text: no page).
  void initDialog(const std::string& p_CleUser, const std::string& p_dialog, const std::string& p_serverURL,
                  const std::string& p_tempFolder);
  // False at once for a refused user; else shows the window modally and tells whether an
  // order's file was downloaded (NomFichierCommande, StreamfichierCommande).
  bool executeOpen();
  void SaveOnline(TStream& p_Stream, const std::string& p_filename, const brevixws::t_commande& p_commande,
                  const std::string& p_cleUser, const std::string& p_serverURL, const std::string& p_tempFolder);

  const std::string& NomFichierCommande() const { return f_NomFichierCommande; }
  TMemoryStream& StreamfichierCommande() { return *f_StreamfichierCommande; }
  const brevixws::t_commande& commandeSelected() const { return *f_commandeSelected; }
  const brevixws::t_user& User() const { return *f_User; }
  const brevixws::t_listeCommande& ListeCommande() const { return f_ListeCommande; }
  const std::string& ServeurUrl() const { return f_ServeurUrl; }
  const std::string& tempFolder() const { return f_tempFolder; }
  bool sortiOK() const { return f_sortiOK; }
  bool loading() const { return f_loading; }

  // ---- Flows and handlers
  void ChargerUtilisateur();
  void ButtonSaveOrderClick();
  // Writes the stream into the temporary folder and uploads it; the server path, "" without a stream.
  std::string EnvoyerFlux(TStream* p_Stream, const std::string& p_filename);
  // Uploads a local file; "upload/" + its name, "" when it does not exist.
  std::string EnvoyerFichier(const std::string& p_fichierLocal);
  void RemplirListeCommandes();
  void ButtonLoadFileClick();
  void ButtonOpenOrderClick();
  void ButtonCancelOpenClick();
  void JvListView1SelectItem(QTreeWidgetItem* p_item);
  void JvListView1ColumnClick(int p_colonne);
  void LabeledEditidFichierChange();
  void AfficherFichierCommande(const std::string& p_idFichier);
  void ButtonMajCommandeClick();
  void CheckBoxPublishFileClick();

  // ---- Controls the tests drive
  QStackedWidget* JvPageControlTemp = nullptr;
  QWidget* TabSheetWeb = nullptr;
  QWidget* TabSheetReloadOrder = nullptr;
  QWidget* TabSheetEditOrder = nullptr;
  QWidget* TabSheetPublish = nullptr;
  QWidget* TabSheetConfig = nullptr;
  QTreeWidget* JvListView1 = nullptr;
  QLineEdit* EditOpenFileName = nullptr;
  QPushButton* ButtonOpenOrder = nullptr;
  QPushButton* ButtonCancelOpen = nullptr;
  QComboBox* ComboBoxOpenFileType = nullptr;
  QGroupBox* GroupBoxEditCommande = nullptr;
  QLineEdit* LabeledEditidCommande = nullptr;
  QLineEdit* LabeledEditidFichier = nullptr;
  QLineEdit* LabeledEditidUser = nullptr;
  QLineEdit* LabeledEditdateCommande = nullptr;
  QLineEdit* LabeledEditdateLivraison = nullptr;
  QLineEdit* LabeledEditdateLivraisonComfirme = nullptr;
  QLineEdit* LabeledEditEtat = nullptr;
  QGroupBox* GroupBoxEditFichier = nullptr;
  QLineEdit* LabeledEditNomFichier = nullptr;
  QLineEdit* LabeledEditCheminFichier = nullptr;
  QLineEdit* LabeledEditDateFichier = nullptr;
  QLineEdit* LabeledEditCommentFichier = nullptr;
  QGroupBox* GroupBoxEditFichierJoint = nullptr;
  QPushButton* ButtonMajCommande = nullptr;
  QPushButton* ButtonLoadFile = nullptr;
  QGroupBox* GroupBoxSaveOrderForm = nullptr;
  QLineEdit* LabeledEditCommandeRef = nullptr;
  QComboBox* ComboBoxEtatCommande = nullptr;
  QDateEdit* DatePickerLivraison = nullptr;
  QCheckBox* CheckBoxPublishFile = nullptr;
  QGroupBox* GroupBoxSaveOrderFileForm = nullptr;
  QPushButton* ButtonSaveOrder = nullptr;
  QGroupBox* GroupBoxConfigCleUser = nullptr;
  QLineEdit* LabeledEditCleUser = nullptr;
  QGroupBox* GroupBoxConfigSecurity = nullptr;
  QLineEdit* LabeledEditDefaultGroup = nullptr;

private:
  struct t_telechargement;

  void creerControles();
  // Steps shared by initDialog and SaveOnline: server URL, binding, temporary folder.
  void preparerServeur(const std::string& p_serverURL, const std::string& p_tempFolder);
  void enregistrerCommande();
  void telecharger();
  void dimensionnerPage(QWidget* p_page);

  brevixws::t_transportBrevix f_transport;
  brevixws::t_listeCommande f_ListeCommande;
  std::unique_ptr<brevixws::BrevixWSPortType> f_BrevixWS;
  std::unique_ptr<brevixws::t_user> f_User;
  std::unique_ptr<brevixws::t_commande> f_commandeSelected;
  std::unique_ptr<TMemoryStream> f_StreamfichierCommande;
  std::string f_NomFichierCommande;
  std::string f_tempFolder;
  std::string f_listDroitParDefaut;
  bool f_sortiOK = false;
  std::string f_ServeurUrl;
  bool f_loading = false;
  // The running download and the loop that waits for it (both null between downloads).
  std::shared_ptr<t_telechargement> f_telechargement;
};
