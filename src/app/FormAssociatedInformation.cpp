#include "app/FormAssociatedInformation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/dialogs.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr const char* kCleInformation = "confFormTrmViewerAssociatedInformationPanel";
constexpr int32_t kHautInformationDefaut = 100, kGaucheInformationDefaut = 300;
constexpr int32_t kLargeurGrip = 6, kLargeurMinInformation = 60;

}  // namespace

// ---------------------------------------------------------------------------------------
// Text view

t_navigateurTexteLocal::t_navigateurTexteLocal(QWidget* p_parent) : QTextBrowser(p_parent) {
  setOpenExternalLinks(false);
  setOpenLinks(false);
}

QVariant t_navigateurTexteLocal::loadResource(int p_type, const QUrl& p_url) {
  const QString schema = p_url.scheme().toLower();
  if (!schema.isEmpty() && schema != "file" && schema != "qrc") {
    ++f_nbRefusees;
    return {};
  }
  return QTextBrowser::loadResource(p_type, p_url);
}

// ---------------------------------------------------------------------------------------
// Window

TFormTrmViewerAssociatedInformationPanel::TFormTrmViewerAssociatedInformationPanel(QWidget* p_parent)
    : QWidget(p_parent, Qt::Window) {
  setObjectName("FormTrmViewerAssociatedInformationPanel");
  setWindowTitle("Associated information");
  resize(320, 360);
  // Docked over the 3D view, the panel paints its own background: its strip is no hole.
  setAutoFillBackground(true);
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  PanelGrip = new QWidget;
  PanelGrip->setObjectName("PanelGrip");
  PanelGrip->setFixedWidth(kLargeurGrip);
  PanelGrip->setCursor(Qt::SizeHorCursor);
  PanelGrip->installEventFilter(this);
  disposition->addWidget(PanelGrip);

  auto* droite = new QVBoxLayout;
  droite->setContentsMargins(0, 0, 0, 0);
  auto* haut = new QHBoxLayout;
  TabBarPages = new QTabBar;
  TabBarPages->setObjectName("TabBarPages");
  TabBarPages->addTab("Picture");
  TabBarPages->addTab("Text");
  ButtonClose = new QToolButton;
  ButtonClose->setObjectName("ButtonClose");
  ButtonClose->setText("X");
  ButtonClose->setAutoRaise(true);
  ButtonClose->setToolTip("Close");
  ButtonClose->hide();
  // Read-only, the strip is the panel's title bar: the page's name, the close button at
  // its right end.
  LabelTitre = new QLabel;
  LabelTitre->setObjectName("LabelTitre");
  LabelTitre->setContentsMargins(4, 0, 0, 0);
  LabelTitre->hide();
  haut->addWidget(TabBarPages, 1);
  haut->addWidget(LabelTitre, 1);
  haut->addWidget(ButtonClose, 0, Qt::AlignRight | Qt::AlignTop);
  droite->addLayout(haut);

  PageControl = new QStackedWidget;
  PageControl->setObjectName("PageControl");
  // A page holding one control, edge to edge.
  auto page = [](const char* p_nom, QWidget* p_contenu, const char* p_nomContenu) {
    auto* p = new QWidget;
    p->setObjectName(p_nom);
    auto* d = new QVBoxLayout(p);
    d->setContentsMargins(0, 0, 0, 0);
    p_contenu->setObjectName(p_nomContenu);
    d->addWidget(p_contenu);
    return p;
  };
  GraphicEditor32Picture = new TGraphicEditor32;
  // Picture pixels are the plot's units: the editor's default relative frame (0 to 1)
  // would blow the picture up from the plot's middle.
  GraphicEditor32Picture->SetRepereRelatif(false);
  GraphicEditor32Picture->PreparerPourImage();
  TabSheetPicture = page("TabSheetPicture", GraphicEditor32Picture, "GraphicEditor32Picture");
  WebBrowserHTML = new t_navigateurTexteLocal;
  TabSheetText = page("TabSheetText", WebBrowserHTML, "WebBrowserHTML");
  PageControl->addWidget(TabSheetPicture);
  PageControl->addWidget(TabSheetText);
  droite->addWidget(PageControl, 1);
  disposition->addLayout(droite, 1);

  connect(TabBarPages, &QTabBar::currentChanged, PageControl, &QStackedWidget::setCurrentIndex);
  connect(ButtonClose, &QToolButton::clicked, this, [this] { close(); });
}

TFormTrmViewerAssociatedInformationPanel::~TFormTrmViewerAssociatedInformationPanel() { FormDestroy(); }

void TFormTrmViewerAssociatedInformationPanel::FormCreate() {
  const t_configRecord* c = TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr;
  const t_configWindow w =
      c ? c->confWindows.confFormTrmViewerAssociatedInformationPanel : t_configWindow{false, -1, -1, -1, -1, 0};
  if (w.top < 0) {
    move(kGaucheInformationDefaut, kHautInformationDefaut);
  } else {
    move(w.left, w.top);
    if (w.width > 0 && w.height > 0) resize(w.width, w.height);
  }
  f_Bitmap = {};
  f_HTMLStringList.Clear();
}

void TFormTrmViewerAssociatedInformationPanel::FormDestroy() {
  if (f_detruite) return;
  f_detruite = true;
  if (TrimoraSoftware && TrimoraSoftware->f_settings)
    TrimoraSoftware->f_settings->SetConfigWindow(kCleInformation, width(), height(), y(), x(), isVisible());
}

void TFormTrmViewerAssociatedInformationPanel::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  f_ok = false;
  MettreAJourInformation(/*p_recadrer=*/true);
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) MettreAJourInformation(/*p_recadrer=*/true);
  });
}

void TFormTrmViewerAssociatedInformationPanel::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  // The picture is framed for the plot's size: a new size frames it again, once the
  // layout has given the plot its own.
  if (isVisible())
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) MettreAJourInformation(/*p_recadrer=*/true);
    });
}

void TFormTrmViewerAssociatedInformationPanel::MettreAJourInformation(bool p_recadrer) {
  TGraphicEditor32& editeur = *GraphicEditor32Picture;
  editeur.MontrerImageSeule(f_Bitmap);
  if (p_recadrer) {
    // The frame is centred on the picture, so a small one shows in the middle rather than
    // in a corner; equal scales then fit the frame, and the whole picture, to the plot.
    const float largeur = std::max(float(f_Bitmap.Width), kCadrageMin);
    const float hauteur = std::max(float(f_Bitmap.Height), kCadrageMin);
    const float cx = f_Bitmap.Width / 2.f, cy = f_Bitmap.Height / 2.f;
    editeur.SetminXminY(t_vect2{cx - largeur / 2, cy - hauteur / 2});
    editeur.SetmaxXmaxY(t_vect2{cx + largeur / 2, cy + hauteur / 2});
  }
  editeur.Retracer(p_recadrer);
  // The lines as one text; rich text only, no script engine, no remote resource.
  std::string texte;
  for (int32_t i = 0; i < f_HTMLStringList.Count(); ++i) {
    if (int64_t(texte.size()) >= kTailleMaxTexte) break;
    if (i > 0) texte += '\n';
    texte += f_HTMLStringList[i];
  }
  if (int64_t(texte.size()) > kTailleMaxTexte) texte.resize(size_t(kTailleMaxTexte));
  WebBrowserHTML->setHtml(QString::fromUtf8(texte.data(), qsizetype(texte.size())));
}

void TFormTrmViewerAssociatedInformationPanel::LoadPictureFromClipboard() {
  const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
  const QImage image = donnees && donnees->hasImage() ? qvariant_cast<QImage>(donnees->imageData()) : QImage();
  if (!image.isNull()) {
    try {
      f_Bitmap = Bitmap32DepuisImage(image);
    } catch (const std::exception&) {
      // A copy that fails keeps the present picture.
    }
  } else {
    ShowMessage("Error loading picture from clipboard!");
  }
  MettreAJourInformation(/*p_recadrer=*/true);
}

void TFormTrmViewerAssociatedInformationPanel::SetModeLectureSeule() {
  // Docked, a child has no border anyway; a window of its own loses its frame.
  if (isWindow()) setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ButtonClose->show();
  TabBarPages->hide();
  LabelTitre->show();
}

void TFormTrmViewerAssociatedInformationPanel::SetPageActive(int32_t p_page) {
  TabBarPages->setCurrentIndex(p_page);
  PageControl->setCurrentIndex(p_page);
  LabelTitre->setText(TabBarPages->tabText(TabBarPages->currentIndex()));
}

int32_t TFormTrmViewerAssociatedInformationPanel::PageActive() const { return PageControl->currentIndex(); }

void TFormTrmViewerAssociatedInformationPanel::keyPressEvent(QKeyEvent* p_event) {
  if (p_event->key() == Qt::Key_V && (p_event->modifiers() & Qt::ControlModifier)) {
    LoadPictureFromClipboard();
    return;
  }
  QWidget::keyPressEvent(p_event);
}

bool TFormTrmViewerAssociatedInformationPanel::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_objet != PanelGrip) return QWidget::eventFilter(p_objet, p_event);
  if (f_tirageBord.Traiter(*this, *p_event, kLargeurMinInformation)) return true;
  return QWidget::eventFilter(p_objet, p_event);
}
