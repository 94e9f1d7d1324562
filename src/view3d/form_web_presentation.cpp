/*
 * Builds a small web site around sail pictures: an index page, one page per configuration in its
 * own folder, and a .wcfg description beside the index from which the whole presentation is read
 * back. The model is a set of parallel lists sharing one index. Controls write into it through
 * handlers that stay quiet while f_interfaceConnected is false, so code that fills controls lowers
 * that flag first. A presentation file must be chosen before saving, as output paths derive from
 * it. Publishing saves, obtains a remote folder, uploads the files from disk, then saves the
 * description again with the new address.
 */
#include "view3d/form_web_presentation.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_helpers.h"
#include "platform/atomic_write.h"
#include "platform/desktop_integration.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/detacher_enfants.h"
#include "view3d/UnitPublishHttp.h"
#include "view3d/form_3d_screenshot_options.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMsgSelectPresentation = "Please select a presentation file first.";
// Written under "version" in the description; LireConfigurationWeb does not read it back.
constexpr const char* kVersionWcfg = "05022014";
// Also the only page name pageConfigurationSure accepts. With another value here, pages named in
// existing descriptions would be refused at load and rebuilt from the configuration name.
constexpr const char* kNomPageConfiguration = "config.htm";
constexpr int32_t kTailleApercuWeb = 90;  // pixels, the preview's largest side
constexpr int32_t kQualiteJpegSailChart = 90;
// Label and pattern pairs separated by "|", handed to f_choisirImage. The Qt dialog in choisirLogo
// has its own filter, so a new image type must be added in both places.
constexpr const char* kFiltreImagesWeb =
    "All (*.png;*.gif;*.jpg;*.jpeg;*.bmp)|*.png;*.gif;*.jpg;*.jpeg;*.bmp|GIF Image (*.gif)|*.gif|Portable Network "
    "Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

// The single shared window, created by GetFormWebPresentation and deleted by
// LibererFormWebPresentation. The destructor clears it too, so it does not dangle if the window is
// deleted by another route.
TFormWebPresentation* g_formWebPresentation = nullptr;

// Returns a reference into the settings, so what is assigned through it stays there for later
// calls.
t_configRecord_Param3DScreenShotOptions& optionsCapturesWeb() { return ConfigVisu3D().Param3DScreenShotOptions; }

// The error_code overload makes an unreachable path count as missing instead of throwing. A folder
// also gives false.
bool fichierWebExiste(const std::string& p_fichier) {
  std::error_code ec;
  return !p_fichier.empty() && fs::is_regular_file(p_fichier, ec);
}

// Both separators count, because configuration pages are stored with "\" while paths on disk use
// "/". "Jib\config.htm" gives "config.htm"; a path that ends with a separator gives an empty name.
std::string nomFichierWeb(const std::string& p_chemin) {
  const size_t pos = p_chemin.find_last_of("/\\");
  return pos == std::string::npos ? p_chemin : p_chemin.substr(pos + 1);
}

// The last separator is kept, so callers append a name directly: "/web/index.htm" gives "/web/".
// Without a separator the result is empty and the appended name becomes relative to the current
// directory.
std::string dossierFichierWeb(const std::string& p_chemin) {
  const size_t pos = p_chemin.find_last_of("/\\");
  return pos == std::string::npos ? std::string() : p_chemin.substr(0, pos + 1);
}

// Looks for the dot in the file name only, so a dot in a folder name is left alone: "/a.b/index"
// with ".wcfg" gives "/a.b/index.wcfg". p_ext can carry more than an extension: "config.htm" with
// "_001.jpg" gives "config_001.jpg", and an empty p_ext just removes the extension.
std::string avecExtensionWeb(const std::string& p_chemin, const std::string& p_ext) {
  const std::string nom = nomFichierWeb(p_chemin);
  const size_t point = nom.find_last_of('.');
  const std::string base = point == std::string::npos ? nom : nom.substr(0, point);
  return dossierFichierWeb(p_chemin) + base + p_ext;
}

// The search resumes after the inserted text. Otherwise replacing "\n" by "\r\n" would find its
// own "\n" again and never end. p_de must not be empty, as an empty text matches at every
// position.
std::string remplacerTout(std::string p_texte, const std::string& p_de, const std::string& p_par) {
  for (size_t pos = 0; (pos = p_texte.find(p_de, pos)) != std::string::npos; pos += p_par.size())
    p_texte.replace(pos, p_de.size(), p_par);
  return p_texte;
}

// Lines joined with CR LF, each ended; UTF-8 with its byte-order mark.
std::string texteHtmlWeb(const std::vector<std::string>& p_lignes) {
  std::string s = "\xEF\xBB\xBF";
  for (const std::string& l : p_lignes) s += l + "\r\n";
  return s;
}

// A page's first lines, up to its title and character set; the head is left open.
std::vector<std::string> debutPageWeb(const std::string& p_titre) {
  // p_titre goes in as it is, so callers escape it first. They must also add the closing head tag
  // after their own styles or scripts.
  return {"<!DOCTYPE html>", "<html>", "  <head>", "    <title>" + p_titre + "</title>",
          "    <meta charset='utf-8' content='text/html' http-equiv='Content-type' />"};
}

// A stored page is kept only when it is a cleaned folder name, "\" and "config.htm": a
// description from elsewhere must not make the window write, rename or upload outside
// the presentation folder.
bool pageConfigurationSure(const std::string& p_page) {
  // The split is at the first "\", so a deeper path fails: "a\b\config.htm" leaves "b\config.htm",
  // which is not the expected page name. "..\config.htm" fails as well, because CleanWebName turns
  // the dots into "_" and the folder no longer equals its cleaned form. Position 0 would mean an
  // empty folder name.
  const size_t pos = p_page.find('\\');
  if (pos == std::string::npos || pos == 0) return false;
  const std::string dossier = p_page.substr(0, pos);
  return p_page.substr(pos + 1) == kNomPageConfiguration && CleanWebName(dossier) == dossier;
}

// Values are stored as Key elements with Name and Val attributes. The first matching name wins. A
// missing key and an empty value both give "", so callers supply their own default.
std::string valeurCleWcfg(const pugi::xml_node& p_parent, const char* p_nom) {
  for (pugi::xml_node k = p_parent.child("Key"); k; k = k.next_sibling("Key"))
    if (std::string(k.attribute("Name").value()) == p_nom) return k.attribute("Val").value();
  return "";
}

// Counterpart of valeurCleWcfg. pugixml copies the text and escapes it when saving, so p_valeur
// may be a temporary and may contain quotes or angle brackets.
void ajouterCleWcfg(pugi::xml_node& p_parent, const char* p_nom, const std::string& p_valeur) {
  pugi::xml_node k = p_parent.append_child("Key");
  k.append_attribute("Name") = p_nom;
  k.append_attribute("Val") = p_valeur.c_str();
}

// Two 32-bit draws, each padded to eight hexadecimal digits, give 16 characters; the 17th place
// holds the terminator. The padding keeps the length fixed: 0x1f is written "0000001f".
std::string identifiantAleatoireWeb() {
  std::random_device rd;
  char s[17];
  std::snprintf(s, sizeof s, "%08x%08x", rd(), rd());
  return s;
}

// Notes from a text box: lines separated by CR LF.
std::string notesAvecCrLf(const std::string& p_texte) {
  // Existing CR LF pairs are first reduced to LF, otherwise they would come out as CR CR LF.
  // "a\r\nb\nc" becomes "a\r\nb\r\nc", and running it again changes nothing.
  return remplacerTout(remplacerTout(p_texte, "\r\n", "\n"), "\n", "\r\n");
}

// Keeps a published address within http and https.
bool adresseWebOuvrable(const std::string& p_url) {
  const QUrl url(QString::fromStdString(p_url), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  // A host is required, so the empty link of a presentation that was not yet published is refused
  // as well.
  return url.isValid() && (schema == "http" || schema == "https") && !url.host().isEmpty();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Texts

std::string CleanWebName(const std::string& p_texte) {
  // The result serves as a folder name and as part of an address. The listed characters are all
  // ASCII, so replacing them byte by byte cannot cut a UTF-8 sequence: "Main 1.5" becomes
  // "Main_1_5". pageConfigurationSure compares folders with their cleaned form, so a character
  // added here makes stored folders containing it be refused at load.
  static const std::string interdits = "/\\+=$&@:*?<>|.;, \"";
  std::string s = p_texte;
  for (char& c : s)
    if (interdits.find(c) != std::string::npos) c = '_';
  return SansAccents(s);
}

// Percent-encodes the Windows-1252 bytes of the text, not its UTF-8 bytes: "é" becomes "%E9" and
// "Sail 1" becomes "Sail%201". A "%" is encoded too, so encoding a text twice changes it;
// f_urlPublish is therefore kept unencoded and encoded where it is shown.
std::string EncoderURL(const std::string& p_texte) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (const char c : Utf8ToCp1252(p_texte)) {
    // The unsigned value is needed because char may be signed: a byte above 127 would then be
    // negative and index outside the digit table below.
    const auto o = static_cast<unsigned char>(c);
    if ((o >= '0' && o <= ':') || (o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') || o == '-' || o == '.' ||
        o == '/' || o == '_' || o == '~') {
      s += c;
    } else {
      s += '%';
      // High half first, then low half: 0xE9 gives "E" and "9".
      s += hex[o >> 4];
      s += hex[o & 15];
    }
  }
  return s;
}

// Works on one input character at a time, so the "&" of an entity just written is not escaped
// again. Both kinds of quote are covered, so the result also fits inside an attribute.
std::string EscapeHtml(const std::string& p_texte) {
  std::string s;
  for (const char c : p_texte) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\'': s += "&#39;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string TurntableSpeedText(int32_t p_dureeMs) {
  const double v = p_dureeMs <= 0 ? 0.3 : 1000.0 / p_dureeMs;
  return FormatFixed(v, 2);
}

// ---------------------------------------------------------------------------------------
// Accessor and life cycle

TFormWebPresentation* GetFormWebPresentation() {
  // Created at the first call and reused afterwards. A call after LibererFormWebPresentation
  // builds a new window with an empty model.
  if (!g_formWebPresentation) g_formWebPresentation = new TFormWebPresentation();
  return g_formWebPresentation;
}

// Deleting null does nothing, so a second call has no effect. As with other widgets, this must run
// while the QApplication still exists.
void LibererFormWebPresentation() {
  delete g_formWebPresentation;
  g_formWebPresentation = nullptr;
}

TFormWebPresentation::TFormWebPresentation(QWidget* p_parent) : QWidget(p_parent, Qt::Window) {
  setObjectName("FormWebPresentation");
  setWindowTitle("Web presentation");
  resize(640, 480);
  // The controls must exist before FormCreate, which clears one of them. FormCreate then creates
  // the model lists that the handlers connected here work on.
  creerControles();
  FormCreate();
}

TFormWebPresentation::~TFormWebPresentation() {
  // Runs first, while the window still has the size and position to be stored.
  FormDestroy();
  // Another instance may be built directly, and destroying it must not forget the shared one.
  if (g_formWebPresentation == this) g_formWebPresentation = nullptr;
  DetacherEnfantsFenetre(*this, {});
}

// Lays the controls out at fixed positions and connects them to the handler methods. Each control
// gets a parent, so Qt deletes it with the window.
void TFormWebPresentation::creerControles() {
  // Without p_parent the button belongs to the window itself. Positions are relative to the
  // parent, which is why coordinates start again near zero inside PanelConfiguration.
  auto bouton = [this](const char* p_texte, int x, int y, int w, QWidget* p_parent = nullptr) {
    auto* b = new QPushButton(p_texte, p_parent ? p_parent : this);
    b->setGeometry(x, y, w, 24);
    return b;
  };
  auto edit = [this](int x, int y, int w, QWidget* p_parent = nullptr) {
    auto* e = new QLineEdit(p_parent ? p_parent : this);
    e->setGeometry(x, y, w, 22);
    return e;
  };
  (new QLabel("Presentation file:", this))->move(8, 10);
  EditPresentationFilename = edit(130, 8, 460);
  EditPresentationFilename->setReadOnly(true);
  BitBtnSelectPresentationFilename = bouton("...", 596, 7, 36);
  (new QLabel("Project name:", this))->move(8, 38);
  EditProjectName = edit(130, 36, 500);
  (new QLabel("Project logo:", this))->move(8, 66);
  EditProjectLogoFilename = edit(130, 64, 460);
  ButtonSelectProjectLogoFilename = bouton("...", 596, 63, 36);
  (new QLabel("Web link:", this))->move(8, 94);
  EditWebLink = edit(130, 92, 400);
  EditWebLink->setReadOnly(true);
  BitBtnCopyLink = bouton("Copy", 536, 91, 46);
  BitBtnGoToUrl = bouton("Go", 586, 91, 46);
  ProgressBarPublish = new QProgressBar(this);
  // Lies in the same row as the link and its two buttons; envoyerFichiers shows one and hides the
  // others.
  ProgressBarPublish->setGeometry(130, 92, 500, 22);
  ProgressBarPublish->hide();

  TBXToolbarConfigurations = new QToolBar(this);
  TBXToolbarConfigurations->setGeometry(8, 122, 200, 24);
  TBXItemAddConfiguration = TBXToolbarConfigurations->addAction("New configuration");
  TBXItemDeleteConfiguration = TBXToolbarConfigurations->addAction("--");
  ListBoxConfigurations = new QListWidget(this);
  ListBoxConfigurations->setGeometry(8, 150, 200, 280);

  // Holds the fields that belong to one configuration, so AfficherConfigurationWeb can disable
  // them together when no row is selected.
  PanelConfiguration = new QWidget(this);
  PanelConfiguration->setGeometry(216, 122, 420, 310);
  (new QLabel("Configuration name:", PanelConfiguration))->move(0, 4);
  EditConfigurationName = edit(130, 2, 280, PanelConfiguration);
  (new QLabel("Picture:", PanelConfiguration))->move(0, 32);
  EditHTMLLogoFilename = edit(130, 30, 240, PanelConfiguration);
  ButtonSelectLogoFilename = bouton("...", 374, 29, 36, PanelConfiguration);
  ButtonUseSailChart = bouton("Use sail chart picture", 130, 56, 180, PanelConfiguration);
  (new QLabel("Notes:", PanelConfiguration))->move(0, 88);
  MemoWebNotes = new QPlainTextEdit(PanelConfiguration);
  MemoWebNotes->setGeometry(0, 106, 410, 200);

  ButtonSave = bouton("Save", 330, 446, 90);
  ButtonPublish = bouton("Save && Publish", 426, 446, 120);
  ButtonClose = bouton("Close", 552, 446, 80);

  // A child of the window and not of PanelConfiguration, so it can appear under either picture
  // field and is not cut off at the panel's edge.
  PanelPreview = new QFrame(this);
  PanelPreview->setFrameShape(QFrame::Box);
  PanelPreview->hide();
  ImagePreview = new QLabel(PanelPreview);
  ImagePreview->setScaledContents(true);

  connect(BitBtnSelectPresentationFilename, &QPushButton::clicked, this,
          [this] { BitBtnSelectPresentationFilenameClick(); });
  connect(EditProjectName, &QLineEdit::textChanged, this, [this] { EditProjectNameChange(); });
  connect(EditProjectLogoFilename, &QLineEdit::textChanged, this, [this] { EditProjectLogoFilenameChange(); });
  connect(ButtonSelectProjectLogoFilename, &QPushButton::clicked, this,
          [this] { ButtonSelectProjectLogoFilenameClick(); });
  connect(BitBtnCopyLink, &QPushButton::clicked, this, [this] { BitBtnCopyLinkClick(); });
  connect(BitBtnGoToUrl, &QPushButton::clicked, this, [this] { BitBtnGoToUrlClick(); });
  connect(TBXItemAddConfiguration, &QAction::triggered, this, [this] { TBXItemAddConfigurationClick(); });
  connect(TBXItemDeleteConfiguration, &QAction::triggered, this, [this] { TBXItemDeleteConfigurationClick(); });
  // This signal also fires when code clears the list or sets the current row. The flag lets just
  // the user's own selections through.
  connect(ListBoxConfigurations, &QListWidget::currentRowChanged, this, [this] {
    if (f_interfaceConnected) ListBoxConfigurationsClick();
  });
  connect(EditConfigurationName, &QLineEdit::textChanged, this, [this] { EditConfigurationNameChange(); });
  connect(EditHTMLLogoFilename, &QLineEdit::textChanged, this, [this] { EditHTMLLogoFilenameChange(); });
  connect(ButtonSelectLogoFilename, &QPushButton::clicked, this, [this] { ButtonSelectLogoFilenameClick(); });
  connect(ButtonUseSailChart, &QPushButton::clicked, this, [this] { ButtonUseSailChartClick(); });
  connect(MemoWebNotes, &QPlainTextEdit::textChanged, this, [this] { MemoWebNotesChange(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonPublish, &QPushButton::clicked, this, [this] { ButtonPublishClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  // QLineEdit has no signals for a double click or for the mouse entering and leaving, so these
  // three fields are watched through eventFilter.
  EditPresentationFilename->installEventFilter(this);
  EditProjectLogoFilename->installEventFilter(this);
  EditHTMLLogoFilename->installEventFilter(this);
}

// The double click is consumed by returning true, so the line edit does not also select a word.
// Enter and leave events are acted on and then passed on, since the field needs them itself.
bool TFormWebPresentation::eventFilter(QObject* p_objet, QEvent* p_event) {
  const QEvent::Type t = p_event->type();
  if (p_objet == EditPresentationFilename && t == QEvent::MouseButtonDblClick) {
    EditPresentationFilenameDblClick();
    return true;
  }
  if (p_objet == EditProjectLogoFilename) {
    if (t == QEvent::Enter) EditProjectLogoFilenameMouseEnter();
    if (t == QEvent::Leave) EditProjectLogoFilenameMouseLeave();
  } else if (p_objet == EditHTMLLogoFilename) {
    if (t == QEvent::Enter) EditHTMLLogoFilenameMouseEnter();
    if (t == QEvent::Leave) EditHTMLLogoFilenameMouseLeave();
  }
  return QWidget::eventFilter(p_objet, p_event);
}

void TFormWebPresentation::FormCreate() {
  const t_configWindow& w = ConfigVisu3D().confWindows.confFormWebPresentation;
  // A negative width means no placement was stored, so a default position is used. A zero width or
  // height moves nothing and keeps the size set by the constructor.
  if (w.width < 0) {
    move(400, 100);
  } else if (w.width > 0 && w.height > 0) {
    setGeometry(w.left, w.top, w.width, w.height);
  }
  // Entry i in each of these eleven lists describes configuration i. A new list must also be
  // handled in viderModele, ajouterConfiguration and supprimerConfiguration, or the indices drift
  // apart.
  f_listeConfigNames = std::make_unique<TStringList>();
  f_listeConfigFileNames = std::make_unique<TStringList>();
  f_listeConfigFileNamesWeb = std::make_unique<TStringList>();
  f_listePictureFileNames = std::make_unique<TStringList>();
  f_listeNotes = std::make_unique<TStringList>();
  f_listeWidth = std::make_unique<t_liste_indice>();
  f_listeHeight = std::make_unique<t_liste_indice>();
  f_listeNbFrames = std::make_unique<t_liste_indice>();
  f_listeSingleScreenShot = std::make_unique<t_liste_Boolean>();
  f_listeTypeExport = std::make_unique<t_liste_indice>();
  f_listeDuration = std::make_unique<t_liste_indice>();
  viderModele();
  EditPresentationFilename->clear();
  // From here on, edits in the controls reach the model.
  f_interfaceConnected = true;
  // Addresses use "https://" unless the settings turn it off.
  f_UseSSL = optionsCapturesWeb().WebUseSSL;
  // f_optionsHttp accompanies both the request for a remote folder and each upload, so this
  // setting holds for both.
  f_optionsHttp.verifyTls = true;
}

void TFormWebPresentation::FormDestroy() {
  // The first list doubles as the mark that this has already run: it is released at the end, so a
  // second call, for instance from the destructor, leaves the stored placement untouched.
  // NbConfigurations must not be called afterwards.
  if (!f_listeConfigNames) return;
  t_configWindow& w = ConfigVisu3D().confWindows.confFormWebPresentation;
  w.width = width();
  w.height = height();
  w.left = x();
  w.top = y();
  w.visible = isVisible();
  f_listeConfigNames.reset();
}

void TFormWebPresentation::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  FormShow();
}

// The sail chart button appears when a callback is set and returns a chart. The list is refilled
// before the panel is updated, because refilling clears the selection that the panel depends on.
void TFormWebPresentation::FormShow() {
  ButtonUseSailChart->setVisible(f_formSailChart && f_formSailChart());
  RemplirInterfaceWeb();
  AfficherConfigurationWeb();
}

void TFormWebPresentation::ButtonCloseClick() { close(); }

// ---------------------------------------------------------------------------------------
// Model

int32_t TFormWebPresentation::NbConfigurations() const { return f_listeConfigNames->Count(); }

// Empties the project fields and the lists together but leaves the controls alone, so callers
// refresh those afterwards. The lists must already exist.
void TFormWebPresentation::viderModele() {
  f_projectName.clear();
  f_projectNameIni.clear();
  f_projectLogoFilename.clear();
  f_urlPublish.clear();
  f_remoteRootFolder.clear();
  f_listeConfigNames->Clear();
  f_listeConfigFileNames->Clear();
  f_listeConfigFileNamesWeb->Clear();
  f_listePictureFileNames->Clear();
  f_listeNotes->Clear();
  f_listeWidth->vider();
  f_listeHeight->vider();
  f_listeNbFrames->vider();
  f_listeSingleScreenShot->vider();
  f_listeTypeExport->vider();
  f_listeDuration->vider();
}

// The only place where entries are added, which keeps the lists the same length. p_page uses "\"
// after the folder and p_pageWeb uses "/": "Jib\config.htm" and "Jib/config.htm".
void TFormWebPresentation::ajouterConfiguration(const std::string& p_nom, const std::string& p_page,
                                                const std::string& p_pageWeb, const std::string& p_image,
                                                const std::string& p_notes, int32_t p_largeur, int32_t p_hauteur,
                                                int32_t p_nbFrames, bool p_single, int32_t p_type, int32_t p_duree) {
  f_listeConfigNames->Add(p_nom);
  f_listeConfigFileNames->Add(p_page);
  f_listeConfigFileNamesWeb->Add(p_pageWeb);
  f_listePictureFileNames->Add(p_image);
  f_listeNotes->Add(p_notes);
  f_listeWidth->ajouter(p_largeur);
  f_listeHeight->ajouter(p_hauteur);
  f_listeNbFrames->ajouter(p_nbFrames);
  f_listeSingleScreenShot->ajouter(p_single);
  f_listeTypeExport->ajouter(p_type);
  f_listeDuration->ajouter(p_duree);
}

// p_indice must be valid; the caller checks it. Just the model changes, and the configuration's
// folder stays on disk.
void TFormWebPresentation::supprimerConfiguration(int32_t p_indice) {
  f_listeConfigNames->Delete(p_indice);
  f_listeConfigFileNames->Delete(p_indice);
  f_listeConfigFileNamesWeb->Delete(p_indice);
  f_listePictureFileNames->Delete(p_indice);
  f_listeNotes->Delete(p_indice);
  f_listeWidth->supprimer_element(p_indice);
  f_listeHeight->supprimer_element(p_indice);
  f_listeNbFrames->supprimer_element(p_indice);
  f_listeSingleScreenShot->supprime(p_indice);
  f_listeTypeExport->supprimer_element(p_indice);
  f_listeDuration->supprimer_element(p_indice);
}

// An empty result means that no presentation has been chosen; the save and add commands test for
// it.
std::string TFormWebPresentation::FichierPresentation() const {
  return Trim(EditPresentationFilename->text().toStdString());
}

// Same folder and base name as the index page: "/web/Jib.htm" is described by "/web/Jib.wcfg".
std::string TFormWebPresentation::FichierConfigurationWeb() const {
  return avecExtensionWeb(FichierPresentation(), ".wcfg");
}

// Turns the stored form into a path on disk: with "/web/index.htm" chosen, "Jib\config.htm"
// becomes "/web/Jib/config.htm". The value in the list keeps its "\", which other methods search
// for.
std::string TFormWebPresentation::CheminPageConfiguration(int32_t p_indice) const {
  std::string page = f_listeConfigFileNames->Strings(p_indice);
  std::replace(page.begin(), page.end(), '\\', '/');
  return dossierFichierWeb(FichierPresentation()) + page;
}

// Read from the settings at each call, with a default when no host is set. Callers append paths
// that start with "/", so the host should be given without a final one.
std::string TFormWebPresentation::AdresseServeur() const {
  const std::string& hote = optionsCapturesWeb().WebServerHost;
  return PrefixeSchemaHttp(f_UseSSL) + (hote.empty() ? std::string(kDefaultWebPresentationHost) : hote);
}

std::string TFormWebPresentation::MessageErreurConnexion() const {
  const std::string& service = optionsCapturesWeb().WebServiceName;
  return "Error: Impossible to connect to " + (service.empty() ? std::string(kDefaultWebPresentationService) : service) +
         " server!";
}

int32_t TFormWebPresentation::Selection() const { return ListBoxConfigurations->currentRow(); }

// The list's handler is silenced and the panel refreshed explicitly, because Qt sends no signal
// when the row is already current. The flag gets its previous value back, not simply true, so a
// caller that had lowered it keeps it lowered. An index of -1 selects nothing.
void TFormWebPresentation::Selectionner(int32_t p_indice) {
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  ListBoxConfigurations->setCurrentRow(p_indice);
  f_interfaceConnected = connecte;
  AfficherConfigurationWeb();
}

// ---------------------------------------------------------------------------------------
// Files

std::string TFormWebPresentation::logoAffiche() const {
  // Gives "" when the logo file does not exist. The index page, the copy made when saving and the
  // upload list all ask this method, so they agree on whether there is a logo.
  return fichierWebExiste(f_projectLogoFilename) ? f_projectLogoFilename : std::string();
}

// Builds a page with a fixed column of links on the left and a frame on the right where the chosen
// configuration opens. Names are escaped for HTML and addresses are percent-encoded; mixing the
// two up would break links or markup.
std::string TFormWebPresentation::TexteIndex() const {
  const std::string nom = EscapeHtml(f_projectName);
  std::vector<std::string> l = debutPageWeb(nom);
  l.insert(l.end(), {
      "    <style type=\"text/css\">",
      "      body{",
      "        background-color:#C0C0C0;",
      "        background: url('" + AdresseServeur() + "/images/back.gif');",
      "      }",
      "      A:link {text-decoration: none; color: black;}",
      "      A:visited {text-decoration: none; color: black;}",
      "      A:active {text-decoration: none; color: black;}",
      "      A:hover {text-decoration: underline; color: #999;}",
      "    </style>",
      "  </head>",
      "  <body style=\"text-align:center; font-family:verdana, sans-serif; font-size:0.9em; margin:10px;\">",
      "    <div style=\"background-color:#FFFFFF; border:0px solid #000; width:200px; text-align:left; padding:10px; "
      "position:fixed; left:10px; top:10px; bottom:10px; \">"});
  if (!logoAffiche().empty()) {
    // The file name alone is enough, because saving copies the logo beside the index page.
    l.push_back("      <img src=\"" + EncoderURL(nomFichierWeb(f_projectLogoFilename)) +
                "\" border=\"0\" style=\"max-width:100%; max-height:100%;\"><br />");
    l.push_back("      <br />");
  }
  l.push_back("      <b>" + nom + "</b><br />");
  l.push_back("      <br />");
  l.push_back("      <br />");
  l.push_back("      Configurations:<br />");
  l.push_back("      <ul style=\"list-style-type:square\">");
  // The link target must equal the name of the frame written below, or the pages would open
  // outside it.
  for (int32_t i = 0; i < NbConfigurations(); ++i)
    l.push_back("        <li><a href=\"" + EncoderURL(f_listeConfigFileNamesWeb->Strings(i)) +
                "\" target=\"ifviewer\">" + EscapeHtml(f_listeConfigNames->Strings(i)) + "</a><br /><br /></li>");
  l.push_back("      </ul>");
  l.push_back("    </div>");
  l.push_back("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; padding:10px; "
              "position:fixed; left:240px; top:10px; bottom:10px; right:10px; \">");
  // The first configuration is shown when the page opens. Without configurations the frame simply
  // has no source.
  const std::string source = NbConfigurations() > 0 ? EncoderURL(f_listeConfigFileNamesWeb->Strings(0)) : "";
  l.push_back("      <iframe name=\"ifviewer\" id=\"ifviewer\" src=\"" + source +
              "\" width=\"100%\" height=\"100%\" frameborder=\"0\"></iframe>");
  l.push_back("    </div>");
  l.push_back("  </body>");
  l.push_back("</html>");
  return texteHtmlWeb(l);
}

// Builds the page of one configuration: the view or turntable on the left, picture and notes in a
// column on the right. Relative addresses start from the configuration's own folder, where the
// page is written.
std::string TFormWebPresentation::TextePageConfiguration(int32_t p_indice) const {
  const std::string nom = EscapeHtml(f_listeConfigNames->Strings(p_indice));
  // Just the file name, "config.htm", from which the names of the captured pictures are derived.
  const std::string page = nomFichierWeb(f_listeConfigFileNames->Strings(p_indice));
  std::vector<std::string> l = debutPageWeb(nom);
  l.insert(l.end(), {
      "    <script src='" + AdresseServeur() + "/js/jquery-1.9.1.min.js' type='text/javascript'></script>",
      "    <script src='" + AdresseServeur() + "/js/jquery.reel-bundle.js' type='text/javascript'></script>",
      "  </head>",
      "  <body style=\"text-align:center; background-color:#FFFFFF; margin:0px; padding:0px; font-family:verdana, "
      "sans-serif; font-size:0.9em;\">",
      "    <div style=\"background-color:#FFFFFF; border:0px solid #000; padding:10px; position:fixed; left:0px; "
      "top:0px; bottom:0px; right:190px; text-align:center; \">"});
  // The picture block is written for export type 0, the type ApresCapturesConfiguration gives to
  // new configurations. Another type leaves the left side empty.
  if (f_listeTypeExport->get_valeur(p_indice) == 0) {
    // Starts with the quote that closes the src attribute and ends with the one that closes
    // height, so it is appended straight after the address: config.jpg" width="800" height="600".
    const std::string taille = "\" width=\"" + std::to_string(f_listeWidth->get_valeur(p_indice)) +
                               "\" height=\"" + std::to_string(f_listeHeight->get_valeur(p_indice)) + "\"";
    const std::string style =
        "     style=\"max-height:100%;height:auto;width:auto;max-width:100%;margin:auto;display:block;\"";
    l.push_back("");
    // A single picture lies beside the page as "config.jpg". A series lies in the images folder,
    // starting with "config_001.jpg".
    if (f_listeSingleScreenShot->GET_valeur(p_indice)) {
      l.push_back("    <img id=\"imageJPG\" src=\"" + EncoderURL(avecExtensionWeb(page, ".jpg")) + taille);
      l.push_back(style);
    } else {
      l.push_back("    <img id=\"imageJPG\" src=\"images/" + EncoderURL(avecExtensionWeb(page, "_001.jpg")) + taille);
      l.push_back(style);
      l.push_back("     class=\"reel\"");
      l.push_back("     data-speed=\"" + TurntableSpeedText(f_listeDuration->get_valeur(p_indice)) + "\"");
      // The three # marks stand where "001" stands in the first picture's name. This value is not
      // passed through EncoderURL, which would turn each # into "%23" and spoil the pattern.
      l.push_back("     data-images=\"images/" + avecExtensionWeb(page, "_###.jpg") + "\"");
      l.push_back("     data-frames=\"" + std::to_string(f_listeNbFrames->get_valeur(p_indice)) + "\"");
      l.push_back("     data-loops=\"true\"");
      l.push_back("     data-cw=\"true\"");
      l.push_back("     data-delay=\"1\"");
      l.push_back("     data-throwable=\"1.2\"");
      l.push_back("     data-responsive=\"true\"");
    }
    l.push_back("     />");
  }
  l.push_back("    </div>");
  l.push_back("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; padding:10px; "
              "position:fixed; width:170px; top:0px; bottom:0px; right:0px; \">");
  const std::string& image = f_listePictureFileNames->Strings(p_indice);
  if (fichierWebExiste(image)) {
    // Points to the copy that GenererPageConfiguration puts in the images folder, not to the
    // user's original file.
    const std::string src = "images/" + EncoderURL(nomFichierWeb(image));
    l.push_back("      <a href=\"" + src + "\" target=\"_top\"><img src=\"" + src +
                "\" border=\"0\" style=\"max-width:100%; max-height:100%;\"></a><br />");
    l.push_back("      <br />");
  }
  l.push_back("      <b>" + nom + "</b><br />");
  l.push_back("      <br />");
  // The notes are the user's own HTML ("Using HTML code"): the page shows them formatted.
  l.push_back(remplacerTout(notesAvecCrLf(f_listeNotes->Strings(p_indice)), "\r\n", "<br />"));
  l.push_back("    </div>");
  l.push_back("  </body>");
  l.push_back("");
  l.push_back("</html>");
  return texteHtmlWeb(l);
}

// Writes the model as a "general" node and a "configurations" node. Each configuration is itself a
// Key element whose Val is its index, with its values as child Keys. LireConfigurationWeb goes by
// the order of these elements and ignores the index.
std::string TFormWebPresentation::TexteConfigurationWeb() const {
  pugi::xml_document doc;
  // An explicit declaration node lets the saved text state its encoding; the one pugixml adds by
  // default gives just the version.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node racine = doc.append_child("wcfg");
  pugi::xml_node general = racine.append_child("general");
  ajouterCleWcfg(general, "version", kVersionWcfg);
  ajouterCleWcfg(general, "projectName", f_projectName);
  ajouterCleWcfg(general, "projectLogoFilename", f_projectLogoFilename);
  ajouterCleWcfg(general, "urlPublish", f_urlPublish);
  ajouterCleWcfg(general, "remoteRootFolder", f_remoteRootFolder);
  pugi::xml_node configurations = racine.append_child("configurations");
  for (int32_t i = 0; i < NbConfigurations(); ++i) {
    pugi::xml_node c = configurations.append_child("Key");
    c.append_attribute("Name") = "id";
    c.append_attribute("Val") = std::to_string(i).c_str();
    ajouterCleWcfg(c, "configName", f_listeConfigNames->Strings(i));
    ajouterCleWcfg(c, "configFilename", f_listeConfigFileNames->Strings(i));
    ajouterCleWcfg(c, "configFilenameWeb", f_listeConfigFileNamesWeb->Strings(i));
    ajouterCleWcfg(c, "pictureFilename", f_listePictureFileNames->Strings(i));
    // Line breaks in an attribute are saved by pugixml as character references, so the notes keep
    // their lines when read back.
    ajouterCleWcfg(c, "notes", f_listeNotes->Strings(i));
    ajouterCleWcfg(c, "width", std::to_string(f_listeWidth->get_valeur(i)));
    ajouterCleWcfg(c, "height", std::to_string(f_listeHeight->get_valeur(i)));
    ajouterCleWcfg(c, "nbFrames", std::to_string(f_listeNbFrames->get_valeur(i)));
    ajouterCleWcfg(c, "SingleScreenShot", f_listeSingleScreenShot->GET_valeur(i) ? "1" : "0");
    ajouterCleWcfg(c, "typeExport", std::to_string(f_listeTypeExport->get_valeur(i)));
    ajouterCleWcfg(c, "duration", std::to_string(f_listeDuration->get_valeur(i)));
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// Makes p_fichier the current presentation and loads the description beside it. Without a
// description the model is simply empty and the result is true, which is how a new presentation
// starts. False means the description could not be read: the message has been shown, the model is
// empty, and the file name stays selected.
bool TFormWebPresentation::LireConfigurationWeb(const std::string& p_fichier) {
  // Remembered in the settings, where BitBtnSelectPresentationFilenameClick takes the folder and
  // name it proposes next time.
  optionsCapturesWeb().ScreenshotsPath = p_fichier;
  EditPresentationFilename->setText(QString::fromStdString(p_fichier));
  viderModele();
  const std::string wcfg = avecExtensionWeb(p_fichier, ".wcfg");
  bool ok = true;
  if (fichierWebExiste(wcfg)) {
    try {
      pugi::xml_document doc;
      const pugi::xml_parse_result r = doc.load_file(wcfg.c_str());
      // Thrown so that a parse error ends in the handler below, which empties the model and shows
      // the message.
      if (!r) throw EConvertError("Invalid web presentation file " + wcfg + ": " + r.description());
      const pugi::xml_node racine = doc.child("wcfg");
      const pugi::xml_node general = racine.child("general");
      f_projectName = valeurCleWcfg(general, "projectName");
      f_projectLogoFilename = valeurCleWcfg(general, "projectLogoFilename");
      f_urlPublish = valeurCleWcfg(general, "urlPublish");
      f_remoteRootFolder = valeurCleWcfg(general, "remoteRootFolder");
      const std::string dossierWcfg = dossierFichierWeb(wcfg);
      // A picture that moved with the description is found beside it.
      auto retrouver = [&](const std::string& p_image) {
        // The stored path is kept when it still works, and also when no file of that name lies
        // beside the description, so the user can see which picture is missing.
        if (p_image.empty() || fichierWebExiste(p_image)) return p_image;
        const std::string voisin = dossierWcfg + nomFichierWeb(p_image);
        return fichierWebExiste(voisin) ? voisin : p_image;
      };
      f_projectLogoFilename = retrouver(f_projectLogoFilename);
      for (pugi::xml_node c = racine.child("configurations").child("Key"); c; c = c.next_sibling("Key")) {
        // A missing or empty value counts as 0, so a description lacking one of these keys can
        // still be read.
        auto entier = [&](const char* p_nom) {
          const std::string v = valeurCleWcfg(c, p_nom);
          return StrToInt(v.empty() ? "0" : v);
        };
        const std::string nom = valeurCleWcfg(c, "configName");
        std::string page = valeurCleWcfg(c, "configFilename");
        std::string pageWeb = valeurCleWcfg(c, "configFilenameWeb");
        if (!pageConfigurationSure(page)) {
          // Folder for a page that was not accepted: the cleaned configuration name, or "_" when
          // that is empty, since an empty folder would put the page directly in the presentation
          // folder.
          const std::string dossier = CleanWebName(nom).empty() ? std::string("_") : CleanWebName(nom);
          page = dossier + "\\" + kNomPageConfiguration;
        }
        // Derived from the page, whatever the description holds, so the links in the index lead to
        // the folder used on disk: "Jib\config.htm" gives "Jib/config.htm".
        pageWeb = page.substr(0, page.find('\\')) + "/" + kNomPageConfiguration;
        // A missing key reads as false; any text other than "0" reads as true.
        const std::string single = valeurCleWcfg(c, "SingleScreenShot");
        ajouterConfiguration(nom, page, pageWeb, retrouver(valeurCleWcfg(c, "pictureFilename")),
                             valeurCleWcfg(c, "notes"), entier("width"), entier("height"), entier("nbFrames"),
                             (single.empty() ? "0" : single) != "0", entier("typeExport"), entier("duration"));
      }
    } catch (const Exception& e) {
      // Drops the configurations read before the error, so a partly loaded presentation cannot be
      // saved over the full description.
      viderModele();
      ShowMessage(e.what());
      ok = false;
    }
  }
  // The name to compare with at publication: while it is unchanged, dossierDistantPublication
  // offers to overwrite the earlier upload.
  f_projectNameIni = f_projectName;
  RemplirInterfaceWeb();
  Selectionner(NbConfigurations() > 0 ? 0 : -1);
  return ok;
}

// Errors end up in the local error code, so a picture that cannot be copied does not stop the
// save. An existing file of the same name in the target folder is replaced.
void TFormWebPresentation::CopierImageWeb(const std::string& p_source, const std::string& p_dossierCible) {
  std::error_code ec;
  fs::create_directories(p_dossierCible, ec);
  const fs::path cible = fs::path(p_dossierCible) / nomFichierWeb(p_source);
  // copy_file reports an error when source and target are the same file, which happens when the
  // picture already lies in the target folder.
  if (fs::exists(cible, ec) && fs::equivalent(p_source, cible, ec)) return;
  fs::copy_file(p_source, cible, fs::copy_options::overwrite_existing, ec);
}

// Writes one configuration's page and copies its picture beside it. Callers wrap this in a
// handler, since writing the page can throw.
void TFormWebPresentation::GenererPageConfiguration(int32_t p_indice) {
  const std::string page = CheminPageConfiguration(p_indice);
  const std::string& image = f_listePictureFileNames->Strings(p_indice);
  t_configRecord_Param3DScreenShotOptions& options = optionsCapturesWeb();
  // Keeps the latest picture and notes in the settings, where ApresCapturesConfiguration finds
  // them for the first configuration of a presentation.
  options.WebLogoFilename = image;
  options.WebNotes = f_listeNotes->Strings(p_indice);
  if (fichierWebExiste(image)) CopierImageWeb(image, dossierFichierWeb(page) + "images");
  std::error_code ec;
  // The folder has to exist before the write, and the copy above creates it just when there is a
  // picture.
  fs::create_directories(dossierFichierWeb(page), ec);
  SaveBytesAtomically(page, TextePageConfiguration(p_indice));
}

// Writes the pages, then the description, the logo and finally the index that links to them. With
// p_descriptionSeule just the .wcfg is written, which is enough after publishing, when nothing but
// the address and remote folder changed. On an error the message is shown and files already
// written stay.
bool TFormWebPresentation::EnregistrerPresentationWeb(bool p_descriptionSeule) {
  const std::string fichier = FichierPresentation();
  if (fichier.empty()) {
    ShowMessage(kMsgSelectPresentation);
    return false;
  }
  try {
    if (!p_descriptionSeule)
      for (int32_t i = 0; i < NbConfigurations(); ++i) GenererPageConfiguration(i);
    SaveBytesAtomically(FichierConfigurationWeb(), TexteConfigurationWeb());
    if (!p_descriptionSeule) {
      if (!logoAffiche().empty()) CopierImageWeb(f_projectLogoFilename, dossierFichierWeb(fichier));
      SaveBytesAtomically(fichier, TexteIndex());
    }
  } catch (const Exception& e) {
    ShowMessage(e.what());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Controls

void TFormWebPresentation::RemplirInterfaceWeb() {
  // Filling the fields fires the same signals as typing, and clearing the list changes its current
  // row. The flag stops the handlers from treating this as user input; its former value is
  // restored at the end for callers that had already lowered it.
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  EditProjectName->setText(QString::fromStdString(f_projectName));
  EditProjectLogoFilename->setText(QString::fromStdString(f_projectLogoFilename));
  // Shows the encoded form while the model keeps the plain one, so the copy and open buttons give
  // a usable address.
  EditWebLink->setText(QString::fromStdString(EncoderURL(f_urlPublish)));
  ListBoxConfigurations->clear();
  for (int32_t i = 0; i < NbConfigurations(); ++i)
    ListBoxConfigurations->addItem(QString::fromStdString(f_listeConfigNames->Strings(i)));
  f_interfaceConnected = connecte;
}

void TFormWebPresentation::AfficherConfigurationWeb() {
  // Without this, showing a name would run EditConfigurationNameChange, which renames a folder on
  // disk.
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  // Refreshed here because EditConfigurationNameChange uses it to find the folder to rename.
  f_folderProject = dossierFichierWeb(FichierPresentation());
  const int32_t i = Selection();
  // Covers both no selection, -1, and a row beyond the model. The fields are emptied so that they
  // do not show values of a configuration that is gone.
  if (i < 0 || i >= NbConfigurations()) {
    EditConfigurationName->clear();
    EditHTMLLogoFilename->clear();
    MemoWebNotes->clear();
    PanelConfiguration->setEnabled(false);
  } else {
    EditConfigurationName->setText(QString::fromStdString(f_listeConfigNames->Strings(i)));
    EditHTMLLogoFilename->setText(QString::fromStdString(f_listePictureFileNames->Strings(i)));
    MemoWebNotes->setPlainText(QString::fromStdString(f_listeNotes->Strings(i)));
    PanelConfiguration->setEnabled(true);
  }
  f_interfaceConnected = connecte;
}

void TFormWebPresentation::ListBoxConfigurationsClick() { AfficherConfigurationWeb(); }

// A name that differs from f_projectNameIni also makes the next publication go to a new remote
// folder without asking.
void TFormWebPresentation::EditProjectNameChange() {
  if (f_interfaceConnected) f_projectName = EditProjectName->text().toStdString();
}

void TFormWebPresentation::EditProjectLogoFilenameChange() {
  if (f_interfaceConnected) f_projectLogoFilename = EditProjectLogoFilename->text().toStdString();
}

// Runs at each change of the text, so the folder on disk follows the typing. Empty text is
// skipped, as it would leave no folder name. The folder is renamed first and the model follows
// just on success, so that the two agree.
void TFormWebPresentation::EditConfigurationNameChange() {
  const int32_t i = Selection();
  const std::string texte = EditConfigurationName->text().toStdString();
  if (!f_interfaceConnected || i < 0 || i >= NbConfigurations() || texte.empty()) return;
  const std::string nettoye = CleanWebName(texte);
  const std::string& ancienne = f_listeConfigFileNames->Strings(i);
  // The part before "\" is the folder: "Jib\config.htm" with project folder "/web/" gives
  // "/web/Jib".
  const std::string ancienDossier = f_folderProject + ancienne.substr(0, ancienne.find('\\'));
  std::error_code ec;
  // When both names clean to the same folder, as "Jib 1" and "Jib_1" do, renaming it to itself
  // succeeds and the displayed name still changes.
  fs::rename(ancienDossier, f_folderProject + nettoye, ec);
  if (ec) return;  // the configuration keeps its former name
  f_listeConfigNames->SetStrings(i, texte);
  f_listeConfigFileNames->SetStrings(i, nettoye + "\\" + kNomPageConfiguration);
  f_listeConfigFileNamesWeb->SetStrings(i, nettoye + "/" + kNomPageConfiguration);
  // The flag was true on entry, or the method would have returned, so it can be set straight back
  // to true below.
  f_interfaceConnected = false;
  ListBoxConfigurations->item(i)->setText(QString::fromStdString(texte));
  f_interfaceConnected = true;
}

// Stores the path alone; the picture is copied when the page is written.
void TFormWebPresentation::EditHTMLLogoFilenameChange() {
  const int32_t i = Selection();
  if (f_interfaceConnected && i >= 0 && i < NbConfigurations())
    f_listePictureFileNames->SetStrings(i, EditHTMLLogoFilename->text().toStdString());
}

void TFormWebPresentation::MemoWebNotesChange() {
  const int32_t i = Selection();
  // Normalised to CR LF here, the form that TextePageConfiguration turns into line breaks on the
  // page.
  if (f_interfaceConnected && i >= 0 && i < NbConfigurations())
    f_listeNotes->SetStrings(i, notesAvecCrLf(MemoWebNotes->toPlainText().toStdString()));
}

void TFormWebPresentation::BitBtnSelectPresentationFilenameClick() {
  const std::string actuel = optionsCapturesWeb().ScreenshotsPath;
  // Proposes the previous presentation's name with the .htm extension, or a default name the first
  // time.
  std::string fichier = actuel.empty() ? std::string("WebPresentation.htm") : nomFichierWeb(avecExtensionWeb(actuel, ".htm"));
  const std::string dossier = actuel.empty() ? ConfigVisu3D().Paths.ExportPath : dossierFichierWeb(actuel);
  // A callback, when set, takes the place of the Qt dialog. It receives the proposed name in its
  // last argument, overwrites it with the chosen file and returns false on cancel.
  auto choisir = f_choisirFichierEnregistrement;
  if (!choisir) {
    choisir = [this](const std::string& p_titre, const std::string&, const std::string&, const std::string& p_dossier,
                     std::string& pv_fichier) {
      const QString f = QFileDialog::getSaveFileName(this, QString::fromStdString(p_titre),
                                                     QString::fromStdString(p_dossier + pv_fichier),
                                                     "htm File (*.htm)");
      if (f.isEmpty()) return false;
      pv_fichier = f.toStdString();
      return true;
    };
  }
  if (!choisir("Select presentation file", "htm File (*.htm)|*.htm", "htm", dossier, fichier)) return;
  // A new file gets a cleaned name and the .htm extension, as the name becomes part of the
  // published address: "My Sail.html" becomes "My_Sail.htm". An existing file keeps its name so
  // that its description is found.
  if (!fichierWebExiste(fichier)) {
    const std::string nom = nomFichierWeb(avecExtensionWeb(fichier, ""));
    fichier = dossierFichierWeb(fichier) + CleanWebName(nom) + ".htm";
  }
  LireConfigurationWeb(fichier);
}

// Setting the field's text fires its change handler, which stores the path in the model, so both
// logo buttons need nothing more. Cancelling leaves the field as it was.
void TFormWebPresentation::choisirLogo(QLineEdit* p_champ) {
  std::string f = p_champ->text().toStdString();
  auto choisir = f_choisirImage;
  if (!choisir) {
    choisir = [this](const std::string& p_titre, const std::string&, std::string& pv_fichier) {
      const QString r = QFileDialog::getOpenFileName(this, QString::fromStdString(p_titre), QString(),
                                                     "All (*.png *.gif *.jpg *.jpeg *.bmp)");
      if (r.isEmpty()) return false;
      pv_fichier = r.toStdString();
      return true;
    };
  }
  if (choisir("Select logo file", kFiltreImagesWeb, f)) p_champ->setText(QString::fromStdString(f));
}

void TFormWebPresentation::ButtonSelectProjectLogoFilenameClick() { choisirLogo(EditProjectLogoFilename); }

void TFormWebPresentation::ButtonSelectLogoFilenameClick() { choisirLogo(EditHTMLLogoFilename); }

// Shows nothing when the file is missing or Qt cannot read it as an image.
void TFormWebPresentation::afficherApercu(const std::string& p_fichier, QWidget* p_boite) {
  if (!fichierWebExiste(p_fichier)) return;
  const QImage image(QString::fromStdString(p_fichier));
  if (image.isNull()) return;
  const int32_t l = std::min(kTailleApercuWeb, image.width());
  const int32_t h = std::min(kTailleApercuWeb, image.height());
  ImagePreview->setPixmap(QPixmap::fromImage(image.scaled(l, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  ImagePreview->setGeometry(0, 0, l, h);
  // Places the preview just under the field with right edges aligned. mapTo is needed because one
  // of the fields lies inside PanelConfiguration and its own coordinates are relative to that
  // panel.
  const QPoint coin = p_boite->mapTo(this, QPoint(p_boite->width() - l, p_boite->height()));
  PanelPreview->setGeometry(coin.x(), coin.y(), l, h);
  PanelPreview->raise();
  PanelPreview->show();
}

void TFormWebPresentation::EditProjectLogoFilenameMouseEnter() {
  afficherApercu(EditProjectLogoFilename->text().toStdString(), EditProjectLogoFilename);
}
void TFormWebPresentation::EditHTMLLogoFilenameMouseEnter() {
  afficherApercu(EditHTMLLogoFilename->text().toStdString(), EditHTMLLogoFilename);
}
void TFormWebPresentation::EditProjectLogoFilenameMouseLeave() { PanelPreview->hide(); }
void TFormWebPresentation::EditHTMLLogoFilenameMouseLeave() { PanelPreview->hide(); }

void TFormWebPresentation::BitBtnCopyLinkClick() {
  QGuiApplication::clipboard()->setText(EditWebLink->text());
}

// Returns whether the address was accepted, not whether a browser opened. f_ouvrirUrl, when set,
// replaces the desktop call.
bool TFormWebPresentation::BitBtnGoToUrlClick() {
  const std::string url = EditWebLink->text().toStdString();
  if (!adresseWebOuvrable(url)) return false;
  if (f_ouvrirUrl)
    f_ouvrirUrl(url);
  else
    // The user learns when the desktop has no browser to show the page.
    OuvrirAvecBureauOuSignaler(url);
  return true;
}

// ---------------------------------------------------------------------------------------
// Configurations

void TFormWebPresentation::TBXItemAddConfigurationClick() {
  // Without a presentation file there is no folder in which to put the pictures.
  if (FichierPresentation().empty()) {
    ShowMessage(kMsgSelectPresentation);
    return;
  }
  const std::string titre = "Enter a configuration name", demande = "Please enter a new configuration name";
  std::string nom = "NewConfiguration";
  // Cancelling this first question goes on with the default name.
  if (!SaisirTexte(titre, demande, nom)) nom = "NewConfiguration";
  // Compared without regard to case, because the names become folders and "Jib" and "jib" are the
  // same folder on Windows.
  auto dejaPris = [this](const std::string& p_nom) {
    for (int32_t i = 0; i < NbConfigurations(); ++i)
      if (QString::fromStdString(f_listeConfigNames->Strings(i))
              .compare(QString::fromStdString(p_nom), Qt::CaseInsensitive) == 0)
        return true;
    return false;
  };
  // Cancelling the second question ends here: its default may be the name already taken.
  while (CleanWebName(nom).empty() || dejaPris(nom)) {
    nom = "NewConfiguration";
    if (!SaisirTexte(titre, "The configuration name you entered is invalid or already exists.\n" + demande, nom))
      return;
  }
  const std::string nettoye = CleanWebName(nom);
  // Kept in fields until ApresCapturesConfiguration runs, as show() returns before the user has
  // finished with the options window. The model does not change until the pictures exist.
  f_configName = nom;
  f_configFilename = nettoye + "\\" + kNomPageConfiguration;
  f_configFilenameWeb = nettoye + "/" + kNomPageConfiguration;
  TForm3DScreenshotOptions* options = f_optionsCaptures ? f_optionsCaptures : GetForm3DScreenshotOptions();
  // The format choice is hidden because the pages refer to JPEG pictures, the format
  // ApresCapturesConfiguration asks for.
  options->GroupBoxFileFormat->setVisible(false);
  options->TBXRadioButtonMultipleScreenshots->setEnabled(true);
  options->TBXCheckBoxExportAnimatedGIF->setEnabled(true);
  options->GroupBoxAnimation->setEnabled(true);
  // Replaces the save action of the options window, so confirming there leads back to this window.
  // The callback holds this, which must still exist when it is called.
  options->OnSave3DViewScreenshots = [this](void* p_sender) { ApresCapturesConfiguration(p_sender); };
  options->InitFromTrmSettings();
  options->show();
}

// Takes the pictures, then adds the configuration and writes its page. p_sender must be null or
// the options window itself, since the cast from void* cannot check it.
void TFormWebPresentation::ApresCapturesConfiguration(void* p_sender) {
  auto* options = static_cast<TForm3DScreenshotOptions*>(p_sender);
  // The options window was left without confirming, so no folder is created and no configuration
  // added.
  if (options && !options->SortieOk()) return;
  std::string page = f_configFilename;
  std::replace(page.begin(), page.end(), '\\', '/');
  // Same result as CheminPageConfiguration, which cannot be used yet because the configuration is
  // not in the lists.
  page = dossierFichierWeb(FichierPresentation()) + page;
  std::error_code ec;
  fs::create_directories(dossierFichierWeb(page), ec);
  const t_configRecord_Param3DScreenShotOptions& p = optionsCapturesWeb();
  int32_t nbFrames = 0, largeur = 0, hauteur = 0;
  bool single = false;
  int32_t n = 0;
  // A callback, when set, replaces the 3D view. Either way the last four arguments come back with
  // the frame count, the size and whether one picture was taken, and the result is zero or less
  // when there are none.
  if (f_saveScreenShots) {
    n = f_saveScreenShots(page, p, nbFrames, largeur, hauteur, single);
  } else if (TFormVisuSkeleton* visu = GetForm3DScreenshotOptions()->FormVisu) {
    n = visu->SaveScreenShots(page, "jpg", p.SetScreenshotSize, p.ImageWidth, p.ImageHeight, p.BackgroundColorR,
                              p.BackgroundColorG, p.BackgroundColorB, p.RotationStepDegree, p.AnimationDuration,
                              p.NbFramesPerViewPointSwitch, p.ScreenShotMode, /*p_jpg=*/true, /*p_gif=*/false,
                              /*p_animatedGif=*/false, p.JpegQuality, nbFrames, largeur, hauteur, single);
  }
  // A refused series (another one running, no 3D view) leaves no pictures to show.
  if (n <= 0) return;
  // A new configuration starts with the picture and notes of the last one in the list. The first
  // takes those left in the settings by GenererPageConfiguration.
  const int32_t dernier = NbConfigurations() - 1;
  const std::string image = dernier >= 0 ? f_listePictureFileNames->Strings(dernier) : p.WebLogoFilename;
  const std::string notes = dernier >= 0 ? f_listeNotes->Strings(dernier) : p.WebNotes;
  ajouterConfiguration(f_configName, f_configFilename, f_configFilenameWeb, image, notes, largeur, hauteur, nbFrames,
                       single, /*p_type=*/0, p.AnimationDuration);
  RemplirInterfaceWeb();
  // The flag is up again here, but Selectionner lowers it itself and then fills the panel for the
  // new entry.
  Selectionner(NbConfigurations() - 1);
  try {
    // Just this page is written now; the index and the description wait for the next save. If the
    // write fails the configuration stays in the list, so saving tries again.
    GenererPageConfiguration(NbConfigurations() - 1);
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
}

// Files on disk are left in place, but the folder is no longer listed for upload, as ListeEnvoi
// walks the folders of listed configurations. The first remaining row is then selected.
void TFormWebPresentation::TBXItemDeleteConfigurationClick() {
  const int32_t i = Selection();
  if (i < 0 || i >= NbConfigurations()) return;
  supprimerConfiguration(i);
  RemplirInterfaceWeb();
  Selectionner(NbConfigurations() > 0 ? 0 : -1);
}

void TFormWebPresentation::ButtonUseSailChartClick() {
  const int32_t i = Selection();
  t_sailChartWebAccess* chart = f_formSailChart ? f_formSailChart() : nullptr;
  if (!chart || i < 0 || i >= NbConfigurations()) return;
  const bool visible = chart->Visible();
  // The chart is hidden before being shown modally and shown again at the end if it was visible,
  // so the user finds it as it was.
  if (visible) chart->Hide();
  chart->ShowCloseMessage(true);
  chart->ShowModal();
  chart->ShowCloseMessage(false);
  // The picture goes to a "src" folder, apart from the "images" folder into which writing the page
  // copies it.
  const std::string dossier = dossierFichierWeb(CheminPageConfiguration(i)) + "src";
  std::error_code ec;
  fs::create_directories(dossier, ec);
  const std::string fichier = dossier + "/_SailChart.jpg";
  chart->SaveSailChartPicture(fichier, kQualiteJpegSailChart);
  // Goes through the field so that its change handler stores the path. If the field already holds
  // this path no signal is sent, and none is needed.
  EditHTMLLogoFilename->setText(QString::fromStdString(fichier));
  if (visible) chart->Show();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------------------
// Publishing

void TFormWebPresentation::ListeEnvoi(TStringList& pv_fichiers, TStringList& pv_sousDossiers) const {
  // The two lists run in parallel: file i is sent to subfolder i, and "" means the root of the
  // remote folder. Each addition must therefore go to both.
  const std::string fichier = FichierPresentation();
  const std::string dossier = dossierFichierWeb(fichier);
  pv_fichiers.Add(fichier);
  pv_sousDossiers.Add("");
  pv_fichiers.Add(FichierConfigurationWeb());
  pv_sousDossiers.Add("");
  if (!logoAffiche().empty()) {
    // Takes the copy beside the index page, so the presentation must have been saved first.
    pv_fichiers.Add(dossier + nomFichierWeb(f_projectLogoFilename));
    pv_sousDossiers.Add("");
  }
  for (int32_t i = 0; i < NbConfigurations(); ++i) {
    const std::string dossierPage = dossierFichierWeb(CheminPageConfiguration(i));
    // The presentation folder is passed as the base along with the page's folder, so the files
    // found can be placed in matching remote subfolders.
    ListerFichiersRecursif(dossier, dossierPage, pv_fichiers, pv_sousDossiers);
  }
}

// Returns the remote folder to publish into, or "" when the user cancelled or the server could not
// provide one; the message has then already been shown.
std::string TFormWebPresentation::dossierDistantPublication() {
  // The question is asked when the name is unchanged since loading or the last publication and a
  // remote folder is known. Otherwise a new folder is created directly.
  if (f_projectName == f_projectNameIni && !f_remoteRootFolder.empty()) {
    const TModalResult r = MessageDlgBoutons(
        "Do you want to overwrite the last published presentation or publish to a new one?", mtConfirmation,
        mbYesNo, "", mrNone, {}, {"Overwrite", "Publish to new presentation"});
    // Yes stands for "Overwrite" and No for "Publish to new presentation". Another answer, such as
    // closing the box, cancels the publication.
    if (r == mrYes) return f_remoteRootFolder;
    if (r != mrNo) return "";
  }
  t_configRecord_Param3DScreenShotOptions& options = optionsCapturesWeb();
  // Drawn once and then kept in the settings, so folders created later start with the same
  // identifier.
  if (options.WebInstallationId.empty()) options.WebInstallationId = identifiantAleatoireWeb();
  std::string reponse;
  std::string dossier;
  try {
    for (int32_t essai = 0; essai < kEssaisDossierDistantMax; ++essai) {
      dossier = options.WebInstallationId + "_" + identifiantAleatoireWeb();
      // Trimmed and put in lower case, so "OK\r\n" counts as "ok". Just "error" leads to another
      // attempt with a freshly drawn name; any other reply ends the loop and is judged below.
      reponse = LowerCase(Trim(CreerDossierDistant(dossier, AdresseServeur() + "/CreateRF.php", f_UseSSL, f_optionsHttp)));
      if (reponse != "error") break;
    }
  } catch (const Exception& e) {
    ShowMessage(MessageErreurConnexion() + "\r\n" + e.what());
    return "";
  }
  if (reponse != "ok") {
    ShowMessage(MessageErreurConnexion());
    return "";
  }
  return dossier;
}

// Sends the files one after another. The first exception ends the loop, and files sent before it
// stay on the server. The caller must have set the wait cursor, which is removed here in both
// outcomes.
bool TFormWebPresentation::envoyerFichiers(const std::string& p_dossierDistant) {
  TStringList fichiers, sousDossiers;
  ListeEnvoi(fichiers, sousDossiers);
  EditWebLink->hide();
  BitBtnCopyLink->hide();
  BitBtnGoToUrl->hide();
  ProgressBarPublish->setRange(0, fichiers.Count());
  ProgressBarPublish->setValue(0);
  ProgressBarPublish->show();
  std::string erreur;
  try {
    for (int32_t i = 0; i < fichiers.Count(); ++i) {
      std::string cheminServeur, reponse;
      EnvoyerFichier(fichiers[i], AdresseServeur() + "/uploadFormTrm.php", sousDossiers[i], p_dossierDistant,
                     f_UseSSL, cheminServeur, reponse, f_optionsHttp);
      ProgressBarPublish->setValue(i + 1);
      // Painted at once, because the loop does not return to the event loop until the last file is
      // sent.
      ProgressBarPublish->repaint();
    }
  } catch (const Exception& e) {
    erreur = e.what();
  }
  ProgressBarPublish->hide();
  EditWebLink->show();
  BitBtnCopyLink->show();
  BitBtnGoToUrl->show();
  // Undoes the single setOverrideCursor in ButtonPublishClick. Qt stacks these calls, so there
  // must be one for each. It comes before the message box, which then has a normal cursor.
  QApplication::restoreOverrideCursor();
  if (!erreur.empty()) {
    ShowMessage("The presentation could not be published:\r\n" + erreur);
    return false;
  }
  return true;
}

void TFormWebPresentation::ButtonPublishClick() {
  // Saving comes first because the upload reads the files from disk, not from the model.
  if (!EnregistrerPresentationWeb(false)) return;
  const std::string dossierDistant = dossierDistantPublication();
  if (dossierDistant.empty()) return;
  ShowMessage("Warning: the publish process can take more than one minute!");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!envoyerFichiers(dossierDistant)) return;
  // Kept unencoded, since EncoderURL is applied where the address is shown.
  f_urlPublish = AdresseServeur() + "/upload/" + dossierDistant + "/" + nomFichierWeb(FichierPresentation());
  f_remoteRootFolder = dossierDistant;
  // Together with the remote folder this makes the next publication under the same name offer to
  // overwrite.
  f_projectNameIni = f_projectName;
  EditWebLink->setText(QString::fromStdString(EncoderURL(f_urlPublish)));
  // Stores the address and remote folder just obtained; without it they would be lost when the
  // presentation is next loaded.
  EnregistrerPresentationWeb(true);
  ShowMessage("Presentation published!");
}
