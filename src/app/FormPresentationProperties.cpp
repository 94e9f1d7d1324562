/*
 * Edits how a viewer project is presented: author, password, materials, pictures, HTML and the
 * tools on offer. FillInterfaceFromTrmProjet copies a project into the controls and
 * FillTrmProjetFromInterface copies them back; bitmaps and HTML are held in members, the labels
 * being mere previews. Some options also live in the program's configuration, read by FormCreate
 * and written on Ok or when an image file is chosen. InitMaterials must build the sail tree before
 * CheckSailMaterials or GetCheckedSailMaterials, which pair sails, lists and tree nodes by
 * position.
 */
#include "app/FormPresentationProperties.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "editor2d/Bitmap32.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/window_helpers.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "report/window/UnitFormTrmViewerImportHTML.h"
#include "report/window/UnitFormTrmViewerImportPicture.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"

namespace {

constexpr const char* kClePresentation = "confFormPresentation";
constexpr int32_t kGauchePresentationDefaut = 390, kHautPresentationDefaut = 53;
constexpr int32_t kQualiteJpegMin = 1, kQualiteJpegMax = 100;
// The spin box normally starts at 10, while a stored quality is accepted from 1;
// FillInterfaceFromTrmProjet lowers the box's minimum when it meets one.
constexpr int32_t kSpinQualiteMin = 10, kSpinQualiteDefaut = 80;
constexpr const char* kTitreImage = "Select image file";
// Passed only to a replaced f_choisirImage; choisirImageQt has its own filter in Qt's syntax.
constexpr const char* kFiltreImage = "*.bmp; *.jpg; *.jpeg|*.bmp; *.jpeg; *.jpg";

// Null while the program object does not exist, so each caller tests the result and does without
// the settings.
t_configRecord* configPresentation() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

// At most 255 characters (not bytes) of the text.
std::string couperTextePresentation(const QString& p_texte) {
  // Counted in UCS-4, where one element is one code point. A character outside the basic plane
  // takes two units in a QString; here it counts once and cannot be cut in half.
  const QList<uint> points = p_texte.toUcs4();
  if (points.size() <= TFormPresentationProperties::kLongueurTexteMax) return p_texte.toStdString();
  const QList<uint> debut = points.mid(0, TFormPresentationProperties::kLongueurTexteMax);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(debut.constData()), debut.size()).toStdString();
}

// The error_code form makes a path that cannot be examined count as absent instead of throwing. A
// folder is refused too.
bool fichierPresentationExiste(const std::string& p_fichier) {
  std::error_code e;
  return !p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e);
}

// Text made only of blanks gives an empty string. For "  a.bmp " the first kept index is 2 and the
// last is 6, so 6 - 2 + 1 = 5 characters remain.
std::string sansBlancsPresentation(const std::string& p_texte) {
  const size_t debut = p_texte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return "";
  return p_texte.substr(debut, p_texte.find_last_not_of(" \t\r\n") - debut + 1);
}

// The preview painted white, the picture stretched over it.
void peindrePreviewEtire(QLabel* p_preview, const t_Bitmap32* p_bitmap) {
  // A null or incomplete bitmap leaves the plain white ground. The label keeps its present size
  // and the picture is deformed to fill it.
  QPixmap fond(p_preview->size());
  fond.fill(Qt::white);
  if (p_bitmap && Bitmap32Complet(*p_bitmap)) {
    const QImage image = ImageDepuisBitmap32(*p_bitmap).scaled(p_preview->size(), Qt::IgnoreAspectRatio);
    fond = QPixmap::fromImage(image);
  }
  p_preview->setPixmap(fond);
}

std::string choisirImageQt(QWidget* p_parent, const std::string& p_titre, const std::string& p_dossier) {
  // Under another dialog service no window opens; the empty result is the same as a cancelled
  // choice, which choisirImage takes as nothing to do.
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) return "";
  std::unique_ptr<QFileDialog> d = CreateFileDialog(p_parent, QString::fromStdString(p_titre),
                                                    QString::fromStdString(p_dossier),
                                                    "Pictures (*.bmp *.jpeg *.jpg)");
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setFileMode(QFileDialog::ExistingFile);
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return "";
  return d->selectedFiles().front().toStdString();
}

// The largest picture file read: far above any logo or background.
constexpr qint64 kTailleMaxFichierImage = qint64(256) * 1024 * 1024;

// Reads a little-endian number by going from the last byte down to the first: 36 04 00 00 in
// hexadecimal gives 0x0436, or 1078. There is no bounds test here, so the caller checks the length
// first; p_taille is at most 4, the width of the result.
uint32_t lireEntierImage(const QByteArray& p_octets, int p_position, int p_taille) {
  uint32_t v = 0;
  for (int i = p_taille - 1; i >= 0; --i) v = (v << 8) | uint8_t(p_octets[p_position + i]);
  return v;
}

// Whole pictures only: Qt's readers hand back a picture cut short with its missing part
// filled in, where an unreadable file must leave no picture at all.
bool imagePresentationComplete(const QByteArray& p_octets, bool p_jpeg) {
  const qsizetype n = p_octets.size();
  if (p_jpeg) {
    // Four bytes are the least that can hold a start marker and an end marker.
    if (n < 4 || uint8_t(p_octets[0]) != 0xFF || uint8_t(p_octets[1]) != 0xD8) return false;
    // The end marker, before any padding a writer may have left.
    constexpr qsizetype kRembourrageMax = 1024;
    // The search runs backwards from the last pair of bytes. It stops at index 2 so the start
    // marker is never part of a match, and after 1024 bytes of padding so a marker deep inside a
    // truncated file does not count as its end.
    for (qsizetype i = n - 2; i >= 2 && i >= n - 2 - kRembourrageMax; --i)
      if (uint8_t(p_octets[i]) == 0xFF && uint8_t(p_octets[i + 1]) == 0xD9) return true;
    return false;
  }
  // 26 bytes are the 14 of the file header and the 12 of the shortest picture header, so the reads
  // at 10, 14 and up to 25 stay inside.
  if (n < 26 || p_octets[0] != 'B' || p_octets[1] != 'M') return false;
  const int64_t debutPixels = lireEntierImage(p_octets, 10, 4);
  const uint32_t tailleEntete = lireEntierImage(p_octets, 14, 4);
  int64_t largeur = 0, hauteur = 0;
  uint32_t bits = 0, compression = 0;
  // The 12-byte header holds its sizes as unsigned 16-bit numbers; the longer ones use signed
  // 32-bit numbers at other offsets.
  if (tailleEntete == 12) {
    largeur = lireEntierImage(p_octets, 18, 2);
    hauteur = lireEntierImage(p_octets, 20, 2);
    bits = lireEntierImage(p_octets, 24, 2);
  } else {
    // The compression field fills bytes 30 to 33, past the 26 already checked.
    if (n < 34) return false;
    // The passage through int32_t restores the sign. A negative height is legal and means that the
    // rows are stored from top to bottom.
    largeur = int32_t(lireEntierImage(p_octets, 18, 4));
    hauteur = int32_t(lireEntierImage(p_octets, 22, 4));
    bits = lireEntierImage(p_octets, 28, 2);
    compression = lireEntierImage(p_octets, 30, 4);
  }
  if (largeur <= 0 || hauteur == 0) return false;
  // Run-length pictures have no fixed size: their reader checks them.
  constexpr uint32_t kSansCompression = 0, kChampsDeBits = 3;
  if (compression != kSansCompression && compression != kChampsDeBits) return true;
  // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits make 120 bits: (120 + 31) /
  // 32 gives 4 words, or 16 bytes for 15 of data.
  const int64_t ligne = (largeur * int64_t(bits) + 31) / 32 * 4;
  // Extra bytes after the pixels are accepted, missing ones are not. With pixels starting at 54,
  // two such rows of 16 need at least 86 bytes.
  return int64_t(n) >= debutPixels + ligne * (hauteur < 0 ? -hauteur : hauteur);
}

// A tree node carries its sail as an address, for identity only.
constexpr int kRoleVoile = Qt::UserRole + 1;

}  // namespace

// Besides the controls, the constructor installs the default picture and HTML editors. They are
// replaceable functions, and the button handlers call whatever is set.
TFormPresentationProperties::TFormPresentationProperties(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormPresentationProperties");
  setWindowTitle("Presentation properties");
  creerControles();
  // The contract of an editor: it gets a working value, changes it only when the user accepts, and
  // returns true only then. Here f_ok of the import window tells acceptance, so a cancelled edit
  // leaves pv_image alone.
  f_editerImage = [this](t_Bitmap32& pv_image) {
    auto* import = dynamic_cast<TFormImportPicture*>(GetFormImportPicture());
    if (!import) return false;
    import->GetBitmap() = pv_image;
    import->exec();
    if (!import->f_ok) return false;
    pv_image = import->GetBitmap();
    return true;
  };
  // Same contract as the picture editor. The lines travel as one text and are split again by
  // SetText on the way back.
  f_editerHTML = [](TStringList& pv_lignes) {
    auto* import = dynamic_cast<TFormImportHTML*>(GetFormImportHTML());
    if (!import) return false;
    import->SetTexte(pv_lignes.Text());
    import->exec();
    if (!import->f_ok) return false;
    pv_lignes.SetText(import->Texte());
    return true;
  };
}

TFormPresentationProperties::~TFormPresentationProperties() { FormDestroy(); }

void TFormPresentationProperties::creerControles() {
  auto* disposition = new QVBoxLayout(this);
  TBXToolbar = new QToolBar;
  TBXToolbar->setObjectName("TBXToolbar");
  TBXItemOk = TBXToolbar->addAction("Ok");
  TBXItemOk->setObjectName("TBXItemOk");
  TBXItemCancel = TBXToolbar->addAction("Cancel");
  TBXItemCancel->setObjectName("TBXItemCancel");
  connect(TBXItemOk, &QAction::triggered, this, [this] { TBXItemOkClick(); });
  connect(TBXItemCancel, &QAction::triggered, this, [this] { TBXItemCancelClick(); });

  auto* grille = new QGridLayout;
  // The current grid row, shared by the code below and by the edit helper. The increment belongs
  // to the last widget placed in a row; moved earlier, it would spread the row over two.
  int ligne = 0;
  // Places its own label and field, the field over columns 1 and 2, and moves on to the next row.
  // The three helpers after it only create a widget, which the caller must place.
  auto edit = [&](const char* p_nom, const char* p_label) {
    auto* e = new QLineEdit;
    e->setObjectName(p_nom);
    grille->addWidget(new QLabel(p_label), ligne, 0);
    grille->addWidget(e, ligne++, 1, 1, 2);
    return e;
  };
  auto caseACocher = [this](const char* p_nom, const char* p_caption) {
    auto* c = new QCheckBox(p_caption, this);
    c->setObjectName(p_nom);
    return c;
  };
  auto bouton = [this](const char* p_nom, const char* p_caption) {
    auto* b = new QPushButton(p_caption, this);
    b->setObjectName(p_nom);
    return b;
  };
  // Starts as a fixed square; LoadImageInto makes it smaller for a small picture.
  auto preview = [this](const char* p_nom) {
    auto* l = new QLabel(this);
    l->setObjectName(p_nom);
    l->setFixedSize(kTaillePreview, kTaillePreview);
    return l;
  };
  EditAuthor = edit("EditAuthor", "Author:");
  EditDesignerEmail = edit("EditDesignerEmail", "Designer's email:");
  EditComment = edit("EditComment", "Comment:");
  CheckBoxPasswordProtected = caseACocher("CheckBoxPasswordProtected", "Password protected");
  EditPassword = new QLineEdit;
  EditPassword->setObjectName("EditPassword");
  EditPassword->setEchoMode(QLineEdit::Password);
  // Matches the protection box, which starts unticked; from then on the box's toggled signal
  // drives it.
  EditPassword->setEnabled(false);
  grille->addWidget(CheckBoxPasswordProtected, ligne, 0);
  grille->addWidget(new QLabel("Password"), ligne, 1);
  grille->addWidget(EditPassword, ligne++, 2);

  CheckBoxEnableMaterialSelection = caseACocher("CheckBoxEnableMaterialSelection", "Enable material selection");
  CheckBoxSameMaterial = caseACocher("CheckBoxSameMaterial", "Same material for panels and internal patches");
  grille->addWidget(CheckBoxEnableMaterialSelection, ligne++, 0, 1, 3);
  grille->addWidget(CheckBoxSameMaterial, ligne++, 0, 1, 3);
  TreeViewMaterials = new QTreeWidget;
  TreeViewMaterials->setObjectName("TreeViewMaterials");
  TreeViewMaterials->setHeaderHidden(true);
  grille->addWidget(TreeViewMaterials, ligne++, 0, 1, 3);

  CheckBoxDisplayLogo = caseACocher("CheckBoxDisplayLogo", "Display logo");
  ButtonSelectLogo = bouton("ButtonSelectLogo", "Select...");
  ImageLogo = preview("ImageLogo");
  grille->addWidget(CheckBoxDisplayLogo, ligne, 0);
  grille->addWidget(ButtonSelectLogo, ligne, 1);
  grille->addWidget(ImageLogo, ligne++, 2);
  CheckBoxDisplayBackground = caseACocher("CheckBoxDisplayBackground", "Display background picture");
  ButtonSelectBackground = bouton("ButtonSelectBackground", "Select...");
  ImageBackground = preview("ImageBackground");
  grille->addWidget(CheckBoxDisplayBackground, ligne, 0);
  grille->addWidget(ButtonSelectBackground, ligne, 1);
  grille->addWidget(ImageBackground, ligne++, 2);

  CheckBoxShowMeasurementRules = caseACocher("CheckBoxShowMeasurementRules", "Show measurement rules");
  CheckBoxShowMeasurementTools = caseACocher("CheckBoxShowMeasurementTools", "Show measurement tools");
  CheckBoxShowReport = caseACocher("CheckBoxShowReport", "Show report");
  CheckBoxAllowRigEdition = caseACocher("CheckBoxAllowRigEdition", "Allow rig edition");
  for (QCheckBox* c : {CheckBoxShowMeasurementRules, CheckBoxShowMeasurementTools, CheckBoxShowReport,
                       CheckBoxAllowRigEdition})
    grille->addWidget(c, ligne++, 0, 1, 3);

  LabelCompression = new QLabel("Background picture compression:");
  LabelCompression->setObjectName("LabelCompression");
  SpinEditJPEGQuality = new QSpinBox;
  SpinEditJPEGQuality->setObjectName("SpinEditJPEGQuality");
  SpinEditJPEGQuality->setRange(kSpinQualiteMin, kQualiteJpegMax);
  SpinEditJPEGQuality->setValue(kSpinQualiteDefaut);
  LabelCompressionHint = new QLabel(
      "Min:       0:  Small file size, poor image quality\nMax:  100:  Large file size, very good image quality");
  LabelCompressionHint->setObjectName("LabelCompressionHint");
  grille->addWidget(LabelCompression, ligne, 0);
  grille->addWidget(SpinEditJPEGQuality, ligne, 1);
  grille->addWidget(LabelCompressionHint, ligne++, 2);

  CheckBoxShowSailChart = caseACocher("CheckBoxShowSailChart", "Show sail chart");
  ButtonEditSailChart = bouton("ButtonEditSailChart", "...");
  ButtonEditSailChart->setToolTip("Edit sail chart");
  grille->addWidget(CheckBoxShowSailChart, ligne, 0);
  grille->addWidget(ButtonEditSailChart, ligne++, 1);
  CheckBoxIncludeShadows = caseACocher("CheckBoxIncludeShadows", "Include shadows parameters");
  grille->addWidget(CheckBoxIncludeShadows, ligne++, 0, 1, 3);

  PanelPicture = new QWidget(this);
  PanelPicture->setObjectName("PanelPicture");
  auto* image = new QHBoxLayout(PanelPicture);
  CheckBoxShowPicture = caseACocher("CheckBoxShowPicture", "Show picture");
  ButtonEditPicture = bouton("ButtonEditPicture", "Edit picture");
  ImagePicture = preview("ImagePicture");
  image->addWidget(CheckBoxShowPicture);
  image->addWidget(ButtonEditPicture);
  image->addWidget(ImagePicture);
  grille->addWidget(PanelPicture, ligne++, 0, 1, 3);
  PanelHTML = new QWidget(this);
  PanelHTML->setObjectName("PanelHTML");
  auto* html = new QHBoxLayout(PanelHTML);
  CheckBoxShowHTML = caseACocher("CheckBoxShowHTML", "Show HTML");
  ButtonEditHTML = bouton("ButtonEditHTML", "Edit HTML");
  html->addWidget(CheckBoxShowHTML);
  html->addWidget(ButtonEditHTML);
  grille->addWidget(PanelHTML, ligne++, 0, 1, 3);

  disposition->addLayout(grille);
  disposition->addWidget(TBXToolbar);

  // The viewer never publishes a chart of its own: the box and its button stay hidden.
  CheckBoxShowSailChart->hide();
  ButtonEditSailChart->hide();

  connect(CheckBoxPasswordProtected, &QCheckBox::toggled, EditPassword, &QWidget::setEnabled);
  connect(CheckBoxDisplayLogo, &QCheckBox::toggled, this, [this] { MajBoutonsImages(); });
  connect(CheckBoxDisplayBackground, &QCheckBox::toggled, this, [this] { MajBoutonsImages(); });
  connect(CheckBoxEnableMaterialSelection, &QCheckBox::toggled, this, [this] { MajSelectionMateriaux(); });
  connect(ButtonSelectLogo, &QPushButton::clicked, this, [this] { ButtonSelectLogoClick(); });
  connect(ButtonSelectBackground, &QPushButton::clicked, this, [this] { ButtonSelectBackgroundClick(); });
  connect(ButtonEditPicture, &QPushButton::clicked, this, [this] { ButtonEditPictureClick(); });
  connect(ButtonEditHTML, &QPushButton::clicked, this, [this] { ButtonEditHTMLClick(); });
  connect(ButtonEditSailChart, &QPushButton::clicked, this, [this] { ButtonEditSailChartClick(); });
  // toggled is emitted only on a change, and the box starts unticked, so the tree and the second
  // box must be greyed once by hand.
  MajSelectionMateriaux();
}

// ---------------------------------------------------------------------------------------
// Life

void TFormPresentationProperties::FormCreate() {
  // Where the settings last left the window.
  const t_configRecord* c = configPresentation();
  // Without settings the width of -1 selects the default position, just as a negative stored width
  // does. Only the position is restored, not the size.
  const t_configWindow w = c ? c->confWindows.confFormPresentation : t_configWindow{false, -1, 0, 0, 0, 0};
  if (w.width < 0)
    move(kGauchePresentationDefaut, kHautPresentationDefaut);
  else
    move(w.left, w.top);
  // Input mode, no pictures or HTML yet.
  f_inputMode = true;
  // The bitmaps are emptied before the settings are read, because LoadLogoImage and
  // LoadBackgroundImage below may fill two of them again.
  f_BitmapLogo = {};
  f_BitmapBackground = {};
  f_BitmapPicture = {};
  f_StringListHTML.Clear();
  // The options the user chose last time.
  if (c) {
    const t_configRecord_PresentationProperties& p = c->PresentationProperties;
    CheckBoxShowMeasurementRules->setChecked(p.ShowMeasurementRules);
    CheckBoxShowMeasurementTools->setChecked(p.ShowMeasurementTools);
    // The report box is kept in the setting named ShowFabricSheet; TBXItemOkClick writes it back
    // under that name.
    CheckBoxShowReport->setChecked(p.ShowFabricSheet);
    CheckBoxAllowRigEdition->setChecked(p.AllowRigEdition);
    CheckBoxDisplayLogo->setChecked(p.DisplayLogo);
    CheckBoxDisplayBackground->setChecked(p.DisplayBackground);
    // The remembered path is trimmed, then loaded only if it still names a regular file. A logo
    // moved or deleted since is passed over without a message.
    if (const std::string f = sansBlancsPresentation(p.LogoFilename); fichierPresentationExiste(f)) LoadLogoImage(f);
    if (const std::string f = sansBlancsPresentation(p.BackgroundFilename); fichierPresentationExiste(f))
      LoadBackgroundImage(f);
  }
  // Needed even after the setChecked calls: a box whose state did not change emits no signal, and
  // f_inputMode was set without one.
  MajBoutonsImages();
  PanelPicture->show();
  PanelHTML->show();
}

void TFormPresentationProperties::FormDestroy() {
  // The destructor calls this as well, so the guard keeps an earlier explicit call from being
  // followed by a second write of the settings.
  if (f_detruite) return;
  f_detruite = true;
  if (TrimoraSoftware && TrimoraSoftware->f_settings) {
    const QRect g = geometry();
    // The order is width, height, then y before x; swapping the last two would exchange top and
    // left at the next start.
    TrimoraSoftware->f_settings->SetConfigWindow(kClePresentation, g.width(), g.height(), g.y(), g.x(), isVisible());
  }
}

void TFormPresentationProperties::showEvent(QShowEvent* p_event) {
  QDialog::showEvent(p_event);
  // Repeated at each showing, and the box unticked, so a tick left by a project or by the chart
  // editor does not remain.
  CheckBoxShowSailChart->hide();
  ButtonEditSailChart->hide();
  CheckBoxShowSailChart->setChecked(false);
  MaintenirFormeDansEcran(*this);
  // Each showing starts as not accepted; only TBXItemOkClick raises the flag.
  f_sortieOk = false;
}

void TFormPresentationProperties::keyPressEvent(QKeyEvent* p_event) {
  // Taken before QDialog sees the key: its own handling clicks the default push button, whereas Ok
  // here is a toolbar action.
  if (p_event->key() == Qt::Key_Return || p_event->key() == Qt::Key_Enter) {
    TBXItemOkClick();
    return;
  }
  // Esc follows the Cancel action, so anything added to that handler applies to both.
  if (p_event->key() == Qt::Key_Escape) {
    TBXItemCancelClick();
    return;
  }
  QDialog::keyPressEvent(p_event);
}

void TFormPresentationProperties::SetInputMode(bool p_inputMode) {
  // The flag does more than the captions set below: MajBoutonsImages greys both "Select..."
  // buttons without it, and choisirImage returns at once.
  f_inputMode = p_inputMode;
  if (p_inputMode) {
    ButtonSelectLogo->setEnabled(true);
    ButtonSelectBackground->setEnabled(true);
  }
  TBXItemCancel->setText(p_inputMode ? "Cancel" : "Close");
  TBXItemOk->setVisible(p_inputMode);
}

void TFormPresentationProperties::TBXItemOkClick() {
  // Six options are kept as the defaults for the next FormCreate; without settings the dialog is
  // accepted all the same. The project is not written here: FillTrmProjetFromInterface does that
  // when called.
  if (t_configRecord* c = configPresentation()) {
    t_configRecord_PresentationProperties& p = c->PresentationProperties;
    p.ShowMeasurementRules = CheckBoxShowMeasurementRules->isChecked();
    p.ShowMeasurementTools = CheckBoxShowMeasurementTools->isChecked();
    p.ShowFabricSheet = CheckBoxShowReport->isChecked();
    p.AllowRigEdition = CheckBoxAllowRigEdition->isChecked();
    p.DisplayLogo = CheckBoxDisplayLogo->isChecked();
    p.DisplayBackground = CheckBoxDisplayBackground->isChecked();
  }
  // Raised before accept(), which ends a modal loop and returns control to whoever opened the
  // dialog.
  f_sortieOk = true;
  accept();
}

void TFormPresentationProperties::TBXItemCancelClick() { reject(); }

void TFormPresentationProperties::MajBoutonsImages() {
  // Each button needs both input mode and its own box. The boxes' toggled signals lead here, so a
  // tick is enough to refresh them.
  ButtonSelectLogo->setEnabled(f_inputMode && CheckBoxDisplayLogo->isChecked());
  ButtonSelectBackground->setEnabled(f_inputMode && CheckBoxDisplayBackground->isChecked());
}

void TFormPresentationProperties::MajSelectionMateriaux() {
  // Greying does not change the ticks: GetCheckedSailMaterials still reads them when the selection
  // is off.
  const bool actif = CheckBoxEnableMaterialSelection->isChecked();
  TreeViewMaterials->setEnabled(actif);
  CheckBoxSameMaterial->setEnabled(actif);
}

// ---------------------------------------------------------------------------------------
// Pictures

void TFormPresentationProperties::LoadImageInto(t_Bitmap32& pv_bitmap, QLabel* p_preview, const std::string* p_fichier,
                                                TStream* p_flux) {
  // A picture that cannot be read leaves none.
  pv_bitmap = {};
  // From a stream (BMP) or a file (BMP or JPEG), bounded in size and checked whole before decoding.
  t_Bitmap32 lue;
  // Decoding fills a local bitmap, so a failure part way, by return or by exception, leaves
  // pv_bitmap empty and never half filled.
  try {
    // The stream wins if both sources are given; the overloads below pass exactly one.
    if (p_flux) {
      if (!ReadBmpAsBitmap32(*p_flux, lue)) return;
    } else if (p_fichier) {
      std::string extension = std::filesystem::path(*p_fichier).extension().string();
      // The extension is compared in lower case, so ".JPG" counts as ".jpg". The unsigned char
      // parameter matters: tolower is undefined for the negative values a plain char can take.
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      // Whatever is not .jpg or .jpeg is read as BMP, and refused by the check below when it does
      // not begin with "BM".
      const bool jpeg = extension == ".jpg" || extension == ".jpeg";
      QFile fichier(QString::fromStdString(*p_fichier));
      // The size is tested before readAll(), so a file above 256 MiB is never brought into memory.
      if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > kTailleMaxFichierImage) return;
      const QByteArray octets = fichier.readAll();
      if (!imagePresentationComplete(octets, jpeg)) return;
      // The reader decodes the very bytes that were checked, from memory, rather than opening the
      // file a second time.
      QBuffer tampon;
      tampon.setData(octets);
      tampon.open(QIODevice::ReadOnly);
      QImageReader lecteur(&tampon, jpeg ? "jpeg" : "bmp");
      // Only the format taken from the extension is tried, the same one the completeness check
      // assumed; with detection on, Qt could choose another reader from the contents.
      lecteur.setAutoDetectImageFormat(false);
      // Limits the memory of the decoded image, in megabytes, since a small file can declare a
      // huge size. The function is static in Qt: the limit then holds for every QImageReader in
      // the process.
      lecteur.setAllocationLimit(kLimiteAllocationMo);
      const QImage image = lecteur.read();
      if (image.isNull()) return;
      lue = Bitmap32DepuisImage(image);
    }
  } catch (const std::exception&) {
    return;
  }
  if (!Bitmap32Complet(lue)) return;
  pv_bitmap = std::move(lue);
  // The preview, shrunk to fit when larger than its frame.
  QImage image = ImageDepuisBitmap32(pv_bitmap);
  // Both sides must be under the frame for the picture to keep its size, and the label then
  // shrinks to it. Otherwise the label is set back to the full square, which an earlier small
  // picture may have reduced, and the picture is stretched to it without keeping its proportions.
  if (pv_bitmap.Width < kTaillePreview && pv_bitmap.Height < kTaillePreview) {
    p_preview->setFixedSize(pv_bitmap.Width, pv_bitmap.Height);
  } else {
    p_preview->setFixedSize(kTaillePreview, kTaillePreview);
    image = image.scaled(kTaillePreview, kTaillePreview, Qt::IgnoreAspectRatio);
  }
  p_preview->setPixmap(QPixmap::fromImage(image));
}

void TFormPresentationProperties::LoadLogoImage(const std::string& p_fichier) {
  LoadImageInto(f_BitmapLogo, ImageLogo, &p_fichier, nullptr);
}
void TFormPresentationProperties::LoadLogoImage(TStream& p_flux) {
  LoadImageInto(f_BitmapLogo, ImageLogo, nullptr, &p_flux);
}
void TFormPresentationProperties::LoadBackgroundImage(const std::string& p_fichier) {
  LoadImageInto(f_BitmapBackground, ImageBackground, &p_fichier, nullptr);
}
void TFormPresentationProperties::LoadBackgroundImage(TStream& p_flux) {
  LoadImageInto(f_BitmapBackground, ImageBackground, nullptr, &p_flux);
}

void TFormPresentationProperties::SetBitmapLogo(const t_Bitmap32* p_bitmap) {
  // A null bitmap only whitens the preview; the logo held stays as it was. SetBitmapBackground
  // works the same way.
  if (p_bitmap) f_BitmapLogo = *p_bitmap;
  peindrePreviewEtire(ImageLogo, p_bitmap);
}

void TFormPresentationProperties::SetBitmapBackground(const t_Bitmap32* p_bitmap) {
  if (p_bitmap) f_BitmapBackground = *p_bitmap;
  peindrePreviewEtire(ImageBackground, p_bitmap);
}

void TFormPresentationProperties::SetBitmapPicture(const t_Bitmap32* p_bitmap) {
  // Here null does empty the stored picture, unlike the logo and the background.
  f_BitmapPicture = p_bitmap ? *p_bitmap : t_Bitmap32{};
  peindrePreviewEtire(ImagePicture, &f_BitmapPicture);
}

void TFormPresentationProperties::SetStringListHTML(const TStringList* p_lignes) {
  // Null keeps the present lines; to clear them a caller passes an empty list.
  if (p_lignes) f_StringListHTML = *p_lignes;
}

void TFormPresentationProperties::choisirImage(bool p_logo) {
  // Tested here as well as on the buttons, so a direct call of a click handler changes nothing
  // outside input mode.
  if (!f_inputMode) return;
  t_configRecord* c = configPresentation();
  // The logo search opens in the folder of the report's logo; the background, or a run without
  // settings, gives no starting folder.
  const std::string dossier =
      p_logo && c ? std::filesystem::path(c->FabrikSheet.LogoPath).parent_path().string() : std::string();
  const std::string fichier =
      f_choisirImage ? f_choisirImage(kTitreImage, dossier, kFiltreImage) : choisirImageQt(this, kTitreImage, dossier);
  // An empty name means the choice was cancelled: picture, box and settings stay as they are.
  if (fichier.empty()) return;
  QCheckBox* caseImage = p_logo ? CheckBoxDisplayLogo : CheckBoxDisplayBackground;
  if (p_logo)
    LoadLogoImage(fichier);
  else
    LoadBackgroundImage(fichier);
  // The tick also runs MajBoutonsImages through toggled when the box was clear.
  caseImage->setChecked(true);
  // The path goes into the settings at once, without waiting for Ok, so cancelling the dialog
  // afterwards does not forget it. FormCreate loads it again next time.
  if (c && fichierPresentationExiste(fichier)) {
    if (p_logo) {
      c->PresentationProperties.LogoFilename = fichier;
      c->PresentationProperties.DisplayLogo = caseImage->isChecked();
    } else {
      c->PresentationProperties.BackgroundFilename = fichier;
      c->PresentationProperties.DisplayBackground = caseImage->isChecked();
    }
  }
}

void TFormPresentationProperties::ButtonSelectLogoClick() { choisirImage(/*p_logo=*/true); }
void TFormPresentationProperties::ButtonSelectBackgroundClick() { choisirImage(/*p_logo=*/false); }

void TFormPresentationProperties::ButtonEditPictureClick() {
  // The editor works on a copy, and an accepted one goes through SetBitmapPicture so the preview
  // follows. An unset f_editerImage makes the button do nothing.
  t_Bitmap32 image = f_BitmapPicture;
  if (f_editerImage && f_editerImage(image)) SetBitmapPicture(&image);
}

void TFormPresentationProperties::ButtonEditHTMLClick() {
  // Same copy and accept scheme as the picture, but there is no preview to refresh, so the lines
  // are assigned directly.
  TStringList lignes = f_StringListHTML;
  if (f_editerHTML && f_editerHTML(lignes)) f_StringListHTML = lignes;
}

void TFormPresentationProperties::ButtonEditSailChartClick() {
  auto* chart = dynamic_cast<TFormSailChart*>(GetFormSailChart());
  if (!chart) return;
  // The chart window may already be open on its own. It is hidden for the modal run and shown
  // again afterwards, so it ends as it was found.
  const bool visible = chart->isVisible();
  if (visible) chart->hide();
  chart->ShowCloseMessage(true);
  chart->ShowModal();
  // Undoes the setting made for this run, so it does not carry over to later uses of the shared
  // window.
  chart->ShowCloseMessage(false);
  if (visible) chart->show();
  // Showing the chart again can put it in front, so the dialog takes back the top and the focus
  // last.
  raise();
  activateWindow();
  CheckBoxShowSailChart->setChecked(true);
}

// ---------------------------------------------------------------------------------------
// Materials

void TFormPresentationProperties::InitMaterials(const std::vector<t_VoileSk*>& p_voiles) {
  // The tree is rebuilt from nothing: one node per non-null sail, with its fabric groups as
  // children. Ticks made before are lost, so CheckSailMaterials has to run after this, not before.
  TreeViewMaterials->clear();
  for (t_VoileSk* voile : p_voiles) {
    if (!voile) continue;
    auto* noeud = new QTreeWidgetItem(TreeViewMaterials);
    noeud->setText(0, QString::fromStdString(voile->GetIdentificateur()));
    noeud->setData(0, kRoleVoile, QVariant::fromValue(quintptr(voile)));
    // A sail node is not user-checkable, which is also what makes ToggleTreeNodeState pass over
    // it; only fabrics can be ticked.
    noeud->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (const t_listeGroupTissu* groupes = voile->ListeGroupeTissu())
      for (int32_t i = 0; i < groupes->Count(); ++i) {
        auto* enfant = new QTreeWidgetItem(noeud);
        enfant->setText(0, QString::fromStdString(groupes->get_GroupTissu(i).nom));
        enfant->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every fabric starts offered. The explicit state is needed too, because Qt draws no check
        // box on an item that has none.
        enfant->setCheckState(0, Qt::Checked);
      }
    noeud->setExpanded(true);
  }
}

void TFormPresentationProperties::ToggleTreeNodeState(QTreeWidgetItem* p_noeud) {
  // Accepts null and sail nodes without effect, so the caller can pass whatever item is current.
  if (!p_noeud || !(p_noeud->flags() & Qt::ItemIsUserCheckable)) return;
  p_noeud->setCheckState(0, p_noeud->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TFormPresentationProperties::CheckSailMaterials(const t_TrimoraViewerProject& p_projet,
                                                     const t_bateau* p_bateau) {
  // Only positions present in the boat, the project and the tree are treated. With 3 sails, 2
  // lists and 3 nodes, the first 2 nodes are set and the third keeps its ticks.
  const int32_t nbVoiles = p_bateau ? p_bateau->liste_voiles().Count() : 0;
  const int32_t n =
      std::min({nbVoiles, int32_t(p_projet.f_listesMateriaux.size()), TreeViewMaterials->topLevelItemCount()});
  for (int32_t i = 0; i < n; ++i) {
    const TStringList* liste = p_projet.f_listesMateriaux[size_t(i)].get();
    QTreeWidgetItem* noeud = TreeViewMaterials->topLevelItem(i);
    for (int j = 0; j < noeud->childCount(); ++j) {
      QTreeWidgetItem* enfant = noeud->child(j);
      // Fabrics are matched by name. A null list offers nothing, so all the fabrics of that sail
      // are unticked.
      const bool offert = liste && liste->IndexOf(enfant->text(0).toStdString()) >= 0;
      enfant->setCheckState(0, offert ? Qt::Checked : Qt::Unchecked);
    }
  }
}

void TFormPresentationProperties::GetCheckedSailMaterials(t_TrimoraViewerProject& pv_projet,
                                                          const t_bateau* p_bateau) {
  // The lists are appended below, so the old ones must go first or the new ones would land behind
  // them and lose their sail's position.
  pv_projet.ViderListesMateriaux();
  const int32_t nbVoiles = p_bateau ? p_bateau->liste_voiles().Count() : 0;
  for (int32_t i = 0; i < nbVoiles; ++i) {
    // Each sail gets a list, empty when no fabric is ticked or the tree has no node for it.
    // Skipping one would shift the lists after it, and CheckSailMaterials would then tick the
    // wrong sails.
    auto liste = std::make_unique<TStringList>();
    if (QTreeWidgetItem* noeud = i < TreeViewMaterials->topLevelItemCount() ? TreeViewMaterials->topLevelItem(i)
                                                                              : nullptr)
      for (int j = 0; j < noeud->childCount(); ++j)
        if (noeud->child(j)->checkState(0) == Qt::Checked) liste->Add(noeud->child(j)->text(0).toStdString());
    pv_projet.f_listesMateriaux.push_back(std::move(liste));
  }
}

// ---------------------------------------------------------------------------------------
// Project

void TFormPresentationProperties::FillInterfaceFromTrmProjet(const t_TrimoraViewerProject& p_projet,
                                                             const t_bateau* p_bateau) {
  EditAuthor->setText(QString::fromStdString(p_projet.f_auteur));
  EditDesignerEmail->setText(QString::fromStdString(p_projet.f_emailConcepteur));
  EditComment->setText(QString::fromStdString(p_projet.f_commentaire));
  CheckBoxPasswordProtected->setChecked(p_projet.f_protegeParMotDePasse);
  // Set directly as well as by the toggled signal, which stays silent when the box already had
  // this state. MajSelectionMateriaux and MajBoutonsImages are called below for the same reason.
  EditPassword->setEnabled(p_projet.f_protegeParMotDePasse);
  EditPassword->setText(QString::fromStdString(p_projet.f_motDePasse));
  CheckBoxEnableMaterialSelection->setChecked(p_projet.f_selectionMateriauxActive);
  CheckBoxSameMaterial->setChecked(p_projet.f_memeMateriauPanneauxPatchs);
  MajSelectionMateriaux();
  CheckSailMaterials(p_projet, p_bateau);
  CheckBoxDisplayLogo->setChecked(p_projet.f_afficherLogo);
  // A logo the project does not show is passed as null, which whitens its preview; the background,
  // picture and HTML follow the same pattern.
  SetBitmapLogo(p_projet.f_afficherLogo ? &p_projet.f_logo : nullptr);
  CheckBoxDisplayBackground->setChecked(p_projet.f_afficherImageFond);
  SetBitmapBackground(p_projet.f_afficherImageFond ? &p_projet.f_imageFond : nullptr);
  CheckBoxShowMeasurementRules->setChecked(p_projet.f_afficherReglesMesure);
  CheckBoxShowMeasurementTools->setChecked(p_projet.f_afficherOutilsMesure);
  CheckBoxShowReport->setChecked(p_projet.f_afficherRapport);
  CheckBoxAllowRigEdition->setChecked(p_projet.f_autoriserEditionGreement);
  // A stored quality under the arrows' range is shown as stored, not raised to it.
  const int32_t qualite = std::clamp(int32_t(int8_t(p_projet.f_qualiteJPEG)), kQualiteJpegMin, kQualiteJpegMax);
  // The minimum is lowered before the value is set, or the spin box would raise the value itself.
  // A stored 5 gives a range from 5; a stored 80 leaves it at 10.
  SpinEditJPEGQuality->setMinimum(std::min(kSpinQualiteMin, qualite));
  SpinEditJPEGQuality->setValue(qualite);
  CheckBoxShowSailChart->setChecked(p_projet.f_sailChart != nullptr);
  CheckBoxIncludeShadows->setChecked(p_projet.f_ombresActives);
  CheckBoxShowPicture->setChecked(p_projet.f_afficherImage);
  SetBitmapPicture(p_projet.f_afficherImage ? &p_projet.f_image : nullptr);
  CheckBoxShowHTML->setChecked(p_projet.f_afficherHTML);
  SetStringListHTML(p_projet.f_afficherHTML ? &p_projet.f_texteHTML : nullptr);
  MajBoutonsImages();
  setWindowTitle("Presentation properties");
}

void TFormPresentationProperties::FillTrmProjetFromInterface(t_TrimoraViewerProject& pv_projet,
                                                             const t_bateau* p_bateau) {
  // The header's flag before the author tells that a presentation was defined.
  pv_projet.f_flagReserve1 = 1;
  // The three texts and the password are each cut to 255 characters on the way into the project,
  // not while typing.
  pv_projet.f_auteur = couperTextePresentation(EditAuthor->text());
  pv_projet.f_emailConcepteur = couperTextePresentation(EditDesignerEmail->text());
  pv_projet.f_commentaire = couperTextePresentation(EditComment->text());
  // No password without the protection.
  pv_projet.f_protegeParMotDePasse = CheckBoxPasswordProtected->isChecked();
  pv_projet.f_motDePasse = pv_projet.f_protegeParMotDePasse ? couperTextePresentation(EditPassword->text()) : "";
  pv_projet.f_selectionMateriauxActive = CheckBoxEnableMaterialSelection->isChecked();
  pv_projet.f_memeMateriauPanneauxPatchs = CheckBoxSameMaterial->isChecked();
  // Replaces all the material lists, ticked or greyed; p_bateau must be the boat the tree was
  // built from, as the pairing is by position.
  GetCheckedSailMaterials(pv_projet, p_bateau);
  // A picture is stored only when shown.
  pv_projet.f_afficherLogo = CheckBoxDisplayLogo->isChecked();
  if (pv_projet.f_afficherLogo) pv_projet.f_logo = f_BitmapLogo;
  pv_projet.f_afficherImageFond = CheckBoxDisplayBackground->isChecked();
  if (pv_projet.f_afficherImageFond) pv_projet.f_imageFond = f_BitmapBackground;
  pv_projet.f_afficherReglesMesure = CheckBoxShowMeasurementRules->isChecked();
  pv_projet.f_afficherOutilsMesure = CheckBoxShowMeasurementTools->isChecked();
  pv_projet.f_afficherRapport = CheckBoxShowReport->isChecked();
  pv_projet.f_autoriserEditionGreement = CheckBoxAllowRigEdition->isChecked();
  // Only a shown box decides: while it is hidden the project's chart is left as it is.
  if (!CheckBoxShowSailChart->isHidden()) {
    // Dropped first, so an unticked box or a missing chart window leaves the project with no
    // chart.
    pv_projet.f_sailChart.reset();
    auto* fenetre = dynamic_cast<TFormSailChart*>(FormSailChart());
    if (CheckBoxShowSailChart->isChecked() && fenetre && fenetre->f_SailChart) {
      pv_projet.f_sailChart = std::make_unique<t_SailChart>();
      // The project gets its own chart with copied values, so the visibility changes below do not
      // reach the one in the window.
      pv_projet.f_sailChart->CopierValeursFrom(fenetre->f_SailChart.get());
      const std::vector<std::string>& filtre = fenetre->listeZoneGroupFilter();
      // An empty filter means that nothing is filtered. Otherwise a zone whose group is not listed
      // stays in the copy but is made invisible: with only "A" listed, a zone of group "B" is
      // hidden, not removed.
      if (!filtre.empty())
        for (int32_t i = 0; i < pv_projet.f_sailChart->Count(); ++i) {
          t_ZoneSailChart* zone = pv_projet.f_sailChart->get_element(i);
          if (zone && std::find(filtre.begin(), filtre.end(), zone->f_groupZone) == filtre.end())
            zone->f_visible = false;
        }
    }
  }
  // The bounds 1 to 100 make the conversion to one byte exact.
  pv_projet.f_qualiteJPEG = uint8_t(std::clamp(SpinEditJPEGQuality->value(), kQualiteJpegMin, kQualiteJpegMax));
  pv_projet.f_ombresActives = CheckBoxIncludeShadows->isChecked();
  pv_projet.f_afficherImage = CheckBoxShowPicture->isChecked();
  // When the box is clear the project's own picture is not overwritten; the flag alone says it is
  // not shown. The HTML below is treated alike.
  if (pv_projet.f_afficherImage) pv_projet.f_image = f_BitmapPicture;
  pv_projet.f_afficherHTML = CheckBoxShowHTML->isChecked();
  if (pv_projet.f_afficherHTML) pv_projet.f_texteHTML = f_StringListHTML;
}
