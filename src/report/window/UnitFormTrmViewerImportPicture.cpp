/*
 * Takes one picture from a file, a drop or the clipboard, converts it into f_Bitmap and shows it
 * in an embedded editor. Loading and display are separate steps: LoadPicture changes f_Bitmap
 * alone, and RefreshPictureView brings the view up to date. The drop and clipboard paths refresh
 * by themselves, and so does each showing of the window.
 */
#include "report/window/UnitFormTrmViewerImportPicture.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "report/window/import_dialog_placement.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr const char* kCleImportPicture = "confFormImportPicture";
constexpr const char* kTexteImportPicture =
    "Drag and drop a picture file here or copy and paste a picture from the clipboard using <ctrl>+<V>";
constexpr const char* kErreurClipboardImport = "Error loading picture from clipboard!";
// The smallest framing of the view, in pixels of the picture.
constexpr float kCadrageMinImport = 300.f;
// Qt's own cap on one decoded image, in megabytes: 64 megapixels of 4 bytes.
constexpr int kLimiteAllocationImportMo = 256;

Exception erreurFichierImport(const std::string& p_fichier) {
  return Exception("Cannot load the picture file \"" + p_fichier + "\".");
}

}  // namespace

TFormImportPicture::TFormImportPicture(QWidget* p_parent) : QDialog(p_parent) {
  QVBoxLayout* disposition =
      ColonneDialogueImport(*this, "FormImportPicture", "Import picture", 520, 420, kTexteImportPicture, Label);
  Label->setWordWrap(true);

  GraphicEditor32Picture = new TGraphicEditor32;
  GraphicEditor32Picture->setObjectName("GraphicEditor32Picture");
  // The view never takes the keyboard focus, so Ctrl+V reaches this window's keyPressEvent.
  GraphicEditor32Picture->setFocusPolicy(Qt::NoFocus);
  GraphicEditor32Picture->PreparerPourImage();
  disposition->addWidget(GraphicEditor32Picture, 1);

  AjouterBarreOKImport(*this, *disposition, f_ok, TBXToolbar, TBXItemOK);

  setAcceptDrops(true);
  PlacerDialogueImport(*this, kCleImportPicture);
}

TFormImportPicture::~TFormImportPicture() { EnregistrerPlacementDialogueImport(*this, kCleImportPicture); }

// Throws when the file is too large or unreadable. f_Bitmap is assigned last, so until then the
// former picture stays.
void TFormImportPicture::LoadPicture(const std::string& p_filename) {
  QImageReader lecteur(QString::fromStdString(p_filename));
  // This limit is static in Qt: it holds for all image readers of the process, not just this one.
  lecteur.setAllocationLimit(kLimiteAllocationImportMo);
  const QSize taille = lecteur.size();
  // The size is asked for before decoding, so an oversized picture is refused without loading its
  // pixels. The product is 64-bit because 100000 x 100000 overflows 32 bits. A format that does
  // not announce its size skips this test and meets only the allocation limit.
  if (taille.isValid() && int64_t(taille.width()) * int64_t(taille.height()) > kPixelsMaxImport)
    throw erreurFichierImport(p_filename);
  const QImage image = lecteur.read();
  if (image.isNull()) throw erreurFichierImport(p_filename);
  f_Bitmap = Bitmap32DepuisImage(image);
}

// A clipboard without a picture gives a message, whereas a failed conversion is silent. The view
// is redrawn in each case.
void TFormImportPicture::LoadPictureFromClipboard() {
  const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
  const QImage image =
      donnees && donnees->hasImage() ? qvariant_cast<QImage>(donnees->imageData()) : QImage();
  if (!image.isNull()) {
    try {
      const t_Bitmap32 intermediaire = Bitmap32DepuisImage(image);
      f_Bitmap = intermediaire;
    } catch (const std::exception&) {
      // A copy that fails keeps the present picture.
    }
  } else {
    ShowMessage(kErreurClipboardImport);
  }
  RefreshPictureView();
}

// Frames at least 300 x 300 picture pixels, so a small picture is not blown up to fill the view:
// 120 x 80 is framed in 300 x 300, and 1000 x 200 in 1000 x 300.
void TFormImportPicture::RefreshPictureView() {
  TGraphicEditor32& editeur = *GraphicEditor32Picture;
  editeur.MontrerImageSeule(f_Bitmap);
  editeur.SetminXminY(t_vect2{0, 0});
  editeur.SetmaxXmaxY(t_vect2{std::max(float(f_Bitmap.Width), kCadrageMinImport),
                              std::max(float(f_Bitmap.Height), kCadrageMinImport)});
  editeur.Retracer(true);
}

// With one unreadable file followed by two good ones, the first good one is shown, the last is not
// opened and no message appears. An empty list only redraws the view.
void TFormImportPicture::FichiersDeposes(const QStringList& p_fichiers) {
  raise();
  activateWindow();
  // The first readable picture wins; only when none is, the first file's error shows.
  std::string erreur;
  for (const QString& fichier : p_fichiers) {
    try {
      LoadPicture(fichier.toStdString());
      erreur.clear();
      break;
    } catch (const std::exception& e) {
      if (erreur.empty()) erreur = e.what();
    }
  }
  if (!erreur.empty()) ShowMessage(erreur);
  RefreshPictureView();
}

void TFormImportPicture::showEvent(QShowEvent* p_event) {
  QDialog::showEvent(p_event);
  f_ok = false;
  GarderDialogueDansEcran(*this);
  // Displays a picture given through LoadPicture before the window was shown.
  RefreshPictureView();
}

void TFormImportPicture::keyPressEvent(QKeyEvent* p_event) {
  // Tests the Ctrl bit alone, so Ctrl+Shift+V pastes as well.
  if (p_event->key() == Qt::Key_V && (p_event->modifiers() & Qt::ControlModifier)) {
    try {
      LoadPictureFromClipboard();
    } catch (const std::exception& e) {
      ShowMessage(e.what());
    }
    return;
  }
  QDialog::keyPressEvent(p_event);
}

void TFormImportPicture::dragEnterEvent(QDragEnterEvent* p_event) {
  // Qt sends no drop unless the entry is accepted. Web links pass here too and are sorted out in
  // dropEvent.
  if (p_event->mimeData()->hasUrls()) p_event->acceptProposedAction();
}

void TFormImportPicture::dropEvent(QDropEvent* p_event) {
  QStringList fichiers;
  for (const QUrl& url : p_event->mimeData()->urls())
    if (url.isLocalFile()) fichiers << url.toLocalFile();
  // Answered before loading, which may stop on a message box.
  p_event->acceptProposedAction();
  FichiersDeposes(fichiers);
}
