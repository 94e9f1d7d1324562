#pragma once
// The web presentation window: turns the open project into a small web site (an index
// page, one page per configuration, a ".wcfg" description beside the index) and
// publishes it to the presentation server. Every handler is a plain method, so tests
// drive the window without showing it.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/http_client.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QAction;
class TForm3DScreenshotOptions;
class TStringList;
class t_liste_indice;
class t_liste_Boolean;
struct t_configRecord_Param3DScreenShotOptions;

// What this window asks of the sail chart window; the main window hands it an adapter over
// the real one (it is created only when asked for).
class t_sailChartWebAccess {
public:
  virtual ~t_sailChartWebAccess() = default;
  virtual bool Visible() const = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void ShowCloseMessage(bool p_visible) = 0;
  virtual void ShowModal() = 0;
  virtual void SaveSailChartPicture(const std::string& p_fichier, int32_t p_qualiteJpeg) = 0;
};

// A file name built from user text: the characters a file name or address cannot hold
// become "_", accented letters lose their accents.
std::string CleanWebName(const std::string& p_texte);
// Percent-encodes every character but "-./0-9:A-Za-z_~", byte by byte in Windows-1252.
std::string EncoderURL(const std::string& p_texte);
// &, <, >, " and ' as HTML entities.
std::string EscapeHtml(const std::string& p_texte);
// Turns per second of a turntable, two decimals; 0.30 for a duration of 0 or less.
std::string TurntableSpeedText(int32_t p_dureeMs);

class TFormWebPresentation : public QWidget {
public:
  explicit TFormWebPresentation(QWidget* p_parent = nullptr);
  ~TFormWebPresentation() override;

  // ---- Model
  bool f_interfaceConnected = false;
  std::string f_projectName, f_projectNameIni, f_projectLogoFilename, f_urlPublish, f_remoteRootFolder;
  std::unique_ptr<TStringList> f_listeConfigNames, f_listeConfigFileNames, f_listeConfigFileNamesWeb,
      f_listePictureFileNames, f_listeNotes;
  std::unique_ptr<t_liste_indice> f_listeWidth, f_listeHeight, f_listeNbFrames;
  std::unique_ptr<t_liste_Boolean> f_listeSingleScreenShot;
  std::unique_ptr<t_liste_indice> f_listeTypeExport, f_listeDuration;
  std::string f_configName, f_configFilename, f_configFilenameWeb, f_folderProject;
  bool f_UseSSL = true;
  int32_t NbConfigurations() const;

  // ---- Hooks (tests replace them)
  // The save dialog: title, filter, default extension, starting folder, proposed name;
  // false when cancelled.
  std::function<bool(const std::string& p_titre, const std::string& p_filtre, const std::string& p_ext,
                     const std::string& p_dossier, std::string& pv_fichier)>
      f_choisirFichierEnregistrement;
  // The picture dialog; false when cancelled.
  std::function<bool(const std::string& p_titre, const std::string& p_filtre, std::string& pv_fichier)>
      f_choisirImage;
  // The screenshot series into the page path p_fichier; returns the number of pictures.
  std::function<int32_t(const std::string& p_fichier, const t_configRecord_Param3DScreenShotOptions& p_options,
                        int32_t& pv_nbFrames, int32_t& pv_largeur, int32_t& pv_hauteur, bool& pv_single)>
      f_saveScreenShots;
  // The screenshot options window (default: the program's); not owned.
  TForm3DScreenshotOptions* f_optionsCaptures = nullptr;
  // The sail chart window; none hides "Use sail chart picture".
  std::function<t_sailChartWebAccess*()> f_formSailChart;
  // Opens an address checked to be http or https.
  std::function<void(const std::string& p_url)> f_ouvrirUrl;
  // Time-out, TLS checks and cancel hook of the requests.
  HttpOptions f_optionsHttp;
  // At most this many remote folder names are tried.
  static constexpr int32_t kEssaisDossierDistantMax = 10;

  // ---- Handlers
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void BitBtnSelectPresentationFilenameClick();
  void EditPresentationFilenameDblClick() { BitBtnSelectPresentationFilenameClick(); }
  void EditProjectNameChange();
  void EditProjectLogoFilenameChange();
  void ButtonSelectProjectLogoFilenameClick();
  void ButtonSelectLogoFilenameClick();
  void EditProjectLogoFilenameMouseEnter();
  void EditHTMLLogoFilenameMouseEnter();
  void EditProjectLogoFilenameMouseLeave();
  void EditHTMLLogoFilenameMouseLeave();
  void ListBoxConfigurationsClick();
  void EditConfigurationNameChange();
  void EditHTMLLogoFilenameChange();
  void MemoWebNotesChange();
  void TBXItemAddConfigurationClick();
  void TBXItemDeleteConfigurationClick();
  void ButtonUseSailChartClick();
  void ButtonSaveClick() { EnregistrerPresentationWeb(false); }
  void ButtonPublishClick();
  void ButtonCloseClick();
  void BitBtnCopyLinkClick();
  // False when the link is not an http or https address (nothing opened).
  bool BitBtnGoToUrlClick();

  // ---- Routines
  // Loads the description beside p_fichier (the presentation file); false with the
  // message shown when the ".wcfg" cannot be read (the model then stays empty).
  bool LireConfigurationWeb(const std::string& p_fichier);
  void RemplirInterfaceWeb();
  void AfficherConfigurationWeb();
  // False (nothing written) without a presentation file or when a file cannot be written.
  bool EnregistrerPresentationWeb(bool p_descriptionSeule);
  void GenererPageConfiguration(int32_t p_indice);
  void ApresCapturesConfiguration(void* p_sender);
  static void CopierImageWeb(const std::string& p_source, const std::string& p_dossierCible);

  // The files' texts, as written.
  std::string TexteIndex() const;
  std::string TextePageConfiguration(int32_t p_indice) const;
  std::string TexteConfigurationWeb() const;
  // The presentation file (the file box, trimmed); its ".wcfg"; the page of a configuration on disk.
  std::string FichierPresentation() const;
  std::string FichierConfigurationWeb() const;
  std::string CheminPageConfiguration(int32_t p_indice) const;
  // The publication's upload list: each local file and its remote sub-folder.
  void ListeEnvoi(TStringList& pv_fichiers, TStringList& pv_sousDossiers) const;
  // The server's address: scheme and host.
  std::string AdresseServeur() const;
  std::string MessageErreurConnexion() const;
  int32_t Selection() const;
  void Selectionner(int32_t p_indice);

  // ---- Controls
  QLineEdit* EditPresentationFilename = nullptr;
  QPushButton* BitBtnSelectPresentationFilename = nullptr;
  QLineEdit* EditProjectName = nullptr;
  QLineEdit* EditProjectLogoFilename = nullptr;
  QPushButton* ButtonSelectProjectLogoFilename = nullptr;
  QLineEdit* EditWebLink = nullptr;
  QPushButton* BitBtnCopyLink = nullptr;
  QPushButton* BitBtnGoToUrl = nullptr;
  QProgressBar* ProgressBarPublish = nullptr;
  QToolBar* TBXToolbarConfigurations = nullptr;
  QAction* TBXItemAddConfiguration = nullptr;
  QAction* TBXItemDeleteConfiguration = nullptr;
  QListWidget* ListBoxConfigurations = nullptr;
  QWidget* PanelConfiguration = nullptr;
  QLineEdit* EditConfigurationName = nullptr;
  QLineEdit* EditHTMLLogoFilename = nullptr;
  QPushButton* ButtonSelectLogoFilename = nullptr;
  QPlainTextEdit* MemoWebNotes = nullptr;
  QPushButton* ButtonUseSailChart = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonPublish = nullptr;
  QPushButton* ButtonClose = nullptr;
  QFrame* PanelPreview = nullptr;
  QLabel* ImagePreview = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  void creerControles();
  void viderModele();
  void ajouterConfiguration(const std::string& p_nom, const std::string& p_page, const std::string& p_pageWeb,
                            const std::string& p_image, const std::string& p_notes, int32_t p_largeur,
                            int32_t p_hauteur, int32_t p_nbFrames, bool p_single, int32_t p_type, int32_t p_duree);
  void supprimerConfiguration(int32_t p_indice);
  void afficherApercu(const std::string& p_fichier, QWidget* p_boite);
  // The picture dialog (or its test hook) for one of the two logo fields.
  void choisirLogo(QLineEdit* p_champ);
  // The remote folder of this publication; empty when publishing stops.
  std::string dossierDistantPublication();
  bool envoyerFichiers(const std::string& p_dossierDistant);
  std::string logoAffiche() const;
};

// The window, created on first use and kept until the program ends.
TFormWebPresentation* GetFormWebPresentation();
// Frees it (the end of the program, tests).
void LibererFormWebPresentation();
