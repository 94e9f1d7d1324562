/*
 * Builds the dialog for 3D view screenshots, moves its choices to and from the configuration
 * record and keeps a list of named view points. The constructor creates the controls, widens them
 * to fit the font, stacks the groups and then calls FormCreate, which makes the view point list.
 * InitFromTrmSettings fills the controls from the record; TBXItemOKClick filters the typed values,
 * stores the record and then runs the save callback. The grid is rewritten from the list after
 * each addition or deletion, with f_interfaceConnected off so that the rewriting is not taken for
 * typing.
 */
#include "view3d/form_3d_screenshot_options.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "platform/dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/detacher_enfants.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"

namespace {

// The size as drawn. The constructor may widen the window for long captions, but the height stays,
// because placerGroupes stacks from the bottom bar.
constexpr int32_t kLargeurOptionsCaptures = 268, kHauteurOptionsCaptures = 574;
constexpr int32_t kEcartGroupesCaptures = 10;  // pixels between the stacked groups
constexpr int32_t kHauteurBarreCaptures = 26;
constexpr int32_t kHauteurLigneGrille = 15;
constexpr int32_t kEcartLibelle = 4;  // pixels between a caption and the control at its right

// The width a caption needs to show whole; 0 for a widget that is no caption.
int largeurLibelle(const QWidget& p_w) {
  // A wrapped label can break its lines, so its hint is not a width it must have.
  if (auto* l = qobject_cast<const QLabel*>(&p_w)) return l->wordWrap() ? 0 : l->sizeHint().width();
  if (qobject_cast<const QCheckBox*>(&p_w) || qobject_cast<const QRadioButton*>(&p_w)) return p_w.sizeHint().width();
  return 0;
}

// The form was drawn for a narrower font: a caption that needs more room pushes the
// controls at its right on its line, and a container widens by what its children need.
// Returns the container's width.
int ecarterLibelles(QWidget& p_conteneur) {
  std::vector<QWidget*> enfants;
  for (QObject* o : p_conteneur.children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) enfants.push_back(w);
  // Inner containers first: their final width must be known before their neighbours on this level
  // are compared. A container with a layout places its own children and is left alone.
  for (QWidget* w : enfants)
    if (!w->layout() && !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
      const int largeur = ecarterLibelles(*w);
      if (largeur > w->width()) w->resize(largeur, w->height());
    }
  // From left to right, so that a shift caused by one caption is already in place when the next
  // one on the line is measured.
  std::sort(enfants.begin(), enfants.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  for (QWidget* w : enfants) {
    const int voulue = largeurLibelle(*w);
    if (voulue <= 0) continue;
    // Its line: the caption's own height, not the size a widget has before it shows.
    const QRect g(w->pos(), QSize(w->width(), w->sizeHint().height()));
    // The nearest widget that starts further right and whose height overlaps this line.
    QWidget* voisin = nullptr;
    for (QWidget* s : enfants)
      if (s != w && s->x() > g.left() && s->y() < g.bottom() && s->geometry().bottom() > g.top() &&
          (!voisin || s->x() < voisin->x()))
        voisin = s;
    // Qt sets WA_Resized once a widget has been given an explicit size. Without it the widget
    // takes its preferred size when shown, so there is nothing to widen.
    if (w->testAttribute(Qt::WA_Resized) && g.width() < voulue) w->resize(voulue, g.height());
    if (!voisin) continue;
    // A caption at x = 8 that needs 200 pixels, with its neighbour at 190, gives 8 + 200 + 4 - 190
    // = 22: everything on the line from 190 on moves right by 22. Zero or less means there is room
    // enough, and nothing is pulled closer.
    const int decalage = g.left() + voulue + kEcartLibelle - voisin->x();
    if (decalage <= 0) continue;
    for (QWidget* s : enfants)
      if (s->x() >= voisin->x() && s->y() < g.bottom() && s->geometry().bottom() > g.top()) s->move(s->x() + decalage, s->y());
  }
  // QRect's right() is the last pixel inside, hence the + 1: a child at 190 that is 60 wide has
  // right() 249 and asks for 254. The result is at least the present width.
  int largeur = p_conteneur.width();
  for (QWidget* w : enfants) largeur = std::max(largeur, w->geometry().right() + 1 + kEcartLibelle);
  return largeur;
}

// The three bytes of a colour with red in the lowest byte.
QColor qcouleurDepuisTColor(TColor p_couleur) {
  return QColor(int(p_couleur & 0xFF), int((p_couleur >> 8) & 0xFF), int((p_couleur >> 16) & 0xFF));
}

// The inverse of qcouleurDepuisTColor: red 255, green 128, blue 0 give 0x0080FF.
TColor tcolorDepuisOctets(uint8_t r, uint8_t g, uint8_t b) {
  return TColor(uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}

// A typed size: kept only when it parses and lies in 1 .. the window's largest size.
bool lireTailleCapture(const QLineEdit* p_edit, int32_t& pv_valeur) {
  // pv_valeur is written only on success, so a caller that fills it beforehand keeps that value
  // when the text is rejected.
  int32_t v = 0;
  if (!TryStrToInt(p_edit->text().trimmed().toStdString(), v)) return false;
  if (v < 1 || v > kTailleMaxFenetreVisu) return false;
  pv_valeur = v;
  return true;
}

// Leaves pv_valeur as it was when the text does not parse. It applies no range, which is why
// TBXItemOKClick reads the frame count into a local first.
void lireEntierCapture(const QLineEdit* p_edit, int32_t& pv_valeur) {
  int32_t v = 0;
  if (TryStrToInt(p_edit->text().trimmed().toStdString(), v)) pv_valeur = v;
}

// The swatch: a framed colour that opens the colour dialog when clicked.
class SwatchCouleurCapture : public QFrame {
public:
  SwatchCouleurCapture(QWidget* p_parent, std::function<void()> p_clic)
      : QFrame(p_parent), f_clic(std::move(p_clic)) {
    setFrameShape(QFrame::Box);
    // Makes Qt paint the palette's Window colour, the role that SetCouleurSwatch changes.
    setAutoFillBackground(true);
  }

protected:
  void mousePressEvent(QMouseEvent* p_event) override {
    if (p_event->button() == Qt::LeftButton && f_clic) f_clic();
  }

private:
  std::function<void()> f_clic;
};

TForm3DScreenshotOptions* g_form3DScreenshotOptions = nullptr;

}  // namespace

TForm3DScreenshotOptions* GetForm3DScreenshotOptions() {
  if (!g_form3DScreenshotOptions) g_form3DScreenshotOptions = new TForm3DScreenshotOptions();
  return g_form3DScreenshotOptions;
}

// Deleting null does nothing, so this may be called twice or before the dialog was ever made.
void LibererForm3DScreenshotOptions() {
  delete g_form3DScreenshotOptions;
  g_form3DScreenshotOptions = nullptr;
}

TForm3DScreenshotOptions::TForm3DScreenshotOptions(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("Form3DScreenshotOptions");
  setWindowTitle("3D View screenshot options");
  setFixedSize(kLargeurOptionsCaptures, kHauteurOptionsCaptures);
  creerControles();
  // Whole captions in this desktop's font: the groups and the window widen together.
  ecarterLibelles(*this);
  // Two passes over the groups: the first finds the width the widest one needs, the second gives
  // them all the same right edge. A group at x = 4 that grew to 280 asks for 4 + 280 + 4 = 288, so
  // the window becomes 288 wide and every group 280.
  int largeur = kLargeurOptionsCaptures;
  for (QWidget* g : {static_cast<QWidget*>(GroupBoxMode), PanelRotatingOptions, PanelCustomViewPointsOptions,
                     static_cast<QWidget*>(GroupBoxAnimation), static_cast<QWidget*>(GroupBoxBackground),
                     static_cast<QWidget*>(GroupBoxSize), static_cast<QWidget*>(GroupBoxFileFormat),
                     static_cast<QWidget*>(GroupBoxJpeg)})
    largeur = std::max(largeur, g->x() + g->width() + 4);
  for (QWidget* g : {static_cast<QWidget*>(GroupBoxMode), PanelRotatingOptions, PanelCustomViewPointsOptions,
                     static_cast<QWidget*>(GroupBoxAnimation), static_cast<QWidget*>(GroupBoxBackground),
                     static_cast<QWidget*>(GroupBoxSize), static_cast<QWidget*>(GroupBoxFileFormat),
                     static_cast<QWidget*>(GroupBoxJpeg)})
    g->resize(largeur - g->x() - 4, g->height());
  TBXToolbarBottom->resize(largeur, TBXToolbarBottom->height());
  setFixedSize(largeur, kHauteurOptionsCaptures);
  // In place from the start, not only once the settings are read: never a pile at the top.
  placerGroupes();
  FormCreate();
}

// Each group goes 10 pixels above the one below it. The bar is at 574 - 26 = 548, so the Jpeg
// group, 60 high, lands at 478, and the others at 424, 342, 268 and 210, just under the view point
// panel that ends at 198. Positions start from the bar each time, so repeated calls give the same
// result.
void TForm3DScreenshotOptions::placerGroupes() {
  // The groups stacked upward from the bottom tool bar.
  int32_t bas = TBXToolbarBottom->y();
  for (QGroupBox* g : {GroupBoxJpeg, GroupBoxFileFormat, GroupBoxSize, GroupBoxBackground, GroupBoxAnimation}) {
    g->move(4, bas - kEcartGroupesCaptures - g->height());
    bas = g->y();
  }
}

TForm3DScreenshotOptions::~TForm3DScreenshotOptions() {
  FormDestroy();
  // Covers a dialog deleted directly: the next GetForm3DScreenshotOptions builds a new one instead
  // of returning a dead pointer.
  if (g_form3DScreenshotOptions == this) g_form3DScreenshotOptions = nullptr;
  // The dialog installs no event filters on its children, so the list is empty and only the
  // disconnection of their signals applies.
  DetacherEnfantsFenetre(*this, {});
}

void TForm3DScreenshotOptions::creerControles() {
  // Without a width the label keeps Qt's own sizing, and ecarterLibelles then has only its
  // neighbours to push.
  auto label = [](QWidget* p_parent, const char* p_texte, int x, int y, int w = 0) {
    QLabel* l = new QLabel(p_texte, p_parent);
    l->move(x, y);
    if (w > 0) l->setFixedWidth(w);
    return l;
  };
  auto edit = [](QWidget* p_parent, const char* p_nom, int x, int y, int w) {
    QLineEdit* e = new QLineEdit(p_parent);
    e->setObjectName(p_nom);
    e->setGeometry(x, y, w, 20);
    return e;
  };

  GroupBoxMode = new QGroupBox("Screenshot mode:", this);
  GroupBoxMode->setGeometry(4, 4, 260, 76);
  TBXRadioButtonSingleScreenshot = new QRadioButton("Single screenshot", GroupBoxMode);
  TBXRadioButtonSingleScreenshot->setGeometry(8, 18, 240, 18);
  TBXRadioButtonSingleScreenshot->setChecked(true);
  TBXRadioButtonMultipleScreenshots = new QRadioButton("Rotating 3D view screenshots", GroupBoxMode);
  TBXRadioButtonMultipleScreenshots->setGeometry(8, 36, 240, 18);
  TBXRadioButtonCustomViewPointsScreenshots = new QRadioButton("Custom view points screenshots", GroupBoxMode);
  TBXRadioButtonCustomViewPointsScreenshots->setGeometry(8, 54, 240, 18);

  PanelRotatingOptions = new QWidget(this);
  PanelRotatingOptions->setGeometry(4, 82, 260, 24);
  label(PanelRotatingOptions, "Rotation step (°):", 8, 3);
  EditRotationStep = edit(PanelRotatingOptions, "EditRotationStep", 190, 2, 60);

  PanelCustomViewPointsOptions = new QWidget(this);
  PanelCustomViewPointsOptions->setGeometry(4, 106, 260, 92);
  label(PanelCustomViewPointsOptions, "Nb. frames per view point transition", 8, 3);
  EditNbFramesPerViewPointSwitch = edit(PanelCustomViewPointsOptions, "EditNbFramesPerViewPointSwitch", 210, 2, 40);
  label(PanelCustomViewPointsOptions, "View points:", 8, 26);
  TBXToolbarViewPoints = new QToolBar(PanelCustomViewPointsOptions);
  TBXToolbarViewPoints->setGeometry(190, 22, 64, 20);
  TBXItemAddViewPoint = TBXToolbarViewPoints->addAction("+");
  TBXItemAddViewPoint->setToolTip("Add a view point");
  TBXItemDeleteViewPoint = TBXToolbarViewPoints->addAction("--");
  TBXItemDeleteViewPoint->setToolTip("Delete selected view point");
  BKStringGridViewPoints = new QTableWidget(2, 2, PanelCustomViewPointsOptions);
  BKStringGridViewPoints->setObjectName("BKStringGridViewPoints");
  BKStringGridViewPoints->setGeometry(8, 44, 196, 46);
  // Qt's own headers are hidden because row 0 serves as the title row and column 0 holds the
  // numbers.
  BKStringGridViewPoints->horizontalHeader()->hide();
  BKStringGridViewPoints->verticalHeader()->hide();
  BKStringGridViewPoints->setColumnWidth(0, 24);
  BKStringGridViewPoints->setColumnWidth(1, 166);
  BKStringGridViewPoints->verticalHeader()->setDefaultSectionSize(kHauteurLigneGrille);

  GroupBoxAnimation = new QGroupBox("Animation parameters:", this);
  // This group and the four below get a size only; placerGroupes gives them their place.
  GroupBoxAnimation->resize(260, 48);
  label(GroupBoxAnimation, "Animation duration (ms):", 8, 22);
  EditAnimationDuration = edit(GroupBoxAnimation, "EditAnimationDuration", 190, 20, 60);

  GroupBoxBackground = new QGroupBox("Background color:", this);
  GroupBoxBackground->resize(260, 64);
  ShapeBackGroundColor = new SwatchCouleurCapture(GroupBoxBackground, [this] { ShapeBackGroundColorClick(); });
  ShapeBackGroundColor->setGeometry(8, 20, 36, 36);
  QLabel* aide = label(GroupBoxBackground,
                       "Select a background color that will be used as the transparent color for the GIF files",
                       52, 18, 200);
  // Wrapping also makes largeurLibelle return 0, so this long text keeps its 200 pixels instead of
  // widening the window to fit on one line.
  aide->setWordWrap(true);

  GroupBoxSize = new QGroupBox("Screenshot size:", this);
  GroupBoxSize->resize(260, 72);
  TBXCheckBoxSetScreenshotSize = new QCheckBox("Set screenshot size", GroupBoxSize);
  TBXCheckBoxSetScreenshotSize->setGeometry(8, 18, 200, 18);
  TBXCheckBoxSetScreenshotSize->setChecked(true);
  PanelScreenshotSize = new QWidget(GroupBoxSize);
  PanelScreenshotSize->setGeometry(4, 38, 252, 30);
  LabelWidth = label(PanelScreenshotSize, "Width (px)", 4, 6);
  EditWidth = edit(PanelScreenshotSize, "EditWidth", 64, 4, 44);
  EditWidth->setText("150");
  LabelHeight = label(PanelScreenshotSize, "Height (px)", 112, 6);
  EditHeight = edit(PanelScreenshotSize, "EditHeight", 172, 4, 44);
  EditHeight->setText("200");
  ButtonSet3DViewFormSize = new QPushButton("Set", PanelScreenshotSize);
  ButtonSet3DViewFormSize->setGeometry(220, 4, 30, 20);

  GroupBoxFileFormat = new QGroupBox("File format:", this);
  GroupBoxFileFormat->resize(260, 44);
  TBXCheckBoxExportJPG = new QCheckBox("JPG(s)", GroupBoxFileFormat);
  TBXCheckBoxExportJPG->setGeometry(8, 20, 70, 18);
  TBXCheckBoxExportGIF = new QCheckBox("GIF(s)", GroupBoxFileFormat);
  TBXCheckBoxExportGIF->setGeometry(84, 20, 70, 18);
  TBXCheckBoxExportAnimatedGIF = new QCheckBox("Animated GIF", GroupBoxFileFormat);
  TBXCheckBoxExportAnimatedGIF->setGeometry(160, 20, 96, 18);

  GroupBoxJpeg = new QGroupBox("Jpeg options:", this);
  GroupBoxJpeg->resize(260, 60);
  label(GroupBoxJpeg, "Low", 8, 22);
  TrackBarJpegQuality = new QSlider(Qt::Horizontal, GroupBoxJpeg);
  TrackBarJpegQuality->setGeometry(40, 20, 150, 22);
  TrackBarJpegQuality->setRange(0, 100);
  TrackBarJpegQuality->setTickInterval(5);
  TrackBarJpegQuality->setTickPosition(QSlider::TicksBelow);
  // Set before the signals are connected, so no handler runs; the quality label is therefore
  // created with the matching text "75".
  TrackBarJpegQuality->setValue(75);
  label(GroupBoxJpeg, "High", 196, 22);
  LabelImageQuality = label(GroupBoxJpeg, "75", 230, 22, 26);

  TBXToolbarBottom = new QToolBar(this);
  TBXToolbarBottom->setGeometry(0, kHauteurOptionsCaptures - kHauteurBarreCaptures, kLargeurOptionsCaptures,
                                kHauteurBarreCaptures);
  TBXItemCancel = TBXToolbarBottom->addAction("Cancel");
  TBXItemOK = TBXToolbarBottom->addAction("Ok");

  // Connected last, when all the controls exist and hold their first values, so building the
  // dialog triggers none of these handlers.
  connect(TBXItemOK, &QAction::triggered, this, [this] { TBXItemOKClick(); });
  connect(TBXItemCancel, &QAction::triggered, this, [this] { TBXItemCancelClick(); });
  connect(ButtonSet3DViewFormSize, &QPushButton::clicked, this, [this] { ButtonSet3DViewFormSizeClick(); });
  connect(TrackBarJpegQuality, &QSlider::valueChanged, this, [this] { TrackBarJpegQualityChange(); });
  connect(TBXCheckBoxSetScreenshotSize, &QCheckBox::toggled, this, [this] { TBXCheckBoxSetScreenshotSizeClick(); });
  connect(TBXItemAddViewPoint, &QAction::triggered, this, [this] { TBXItemAddViewPointClick(); });
  connect(TBXItemDeleteViewPoint, &QAction::triggered, this, [this] { TBXItemDeleteViewPointClick(); });
  // Fires for texts written by RemplirGrilleViewPoints as well as for typed ones; the handler
  // tells them apart by f_interfaceConnected.
  connect(BKStringGridViewPoints, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* p_item) {
    BKStringGridViewPointsSetEditText(p_item->column(), p_item->row(), p_item->text().toStdString());
  });
}

void TForm3DScreenshotOptions::FormCreate() {
  OnSave3DViewScreenshots = nullptr;
  f_listeViewPoints = std::make_unique<t_listeVisuViewPoint>();
  f_interfaceConnected = true;
  // Held in a member so that the way of choosing a colour can be replaced. It returns false when
  // the user cancels, as getColor then gives an invalid colour, and pv_couleur stays unchanged.
  f_choisirCouleur = [this](TColor& pv_couleur) {
    const QColor c = QColorDialog::getColor(qcouleurDepuisTColor(pv_couleur), this);
    if (!c.isValid()) return false;
    pv_couleur = tcolorDepuisOctets(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    return true;
  };
}

// The view point handlers dereference the list, so this belongs to the destruction alone.
void TForm3DScreenshotOptions::FormDestroy() { f_listeViewPoints.reset(); }

// Reset at each showing and set by TBXItemOKClick, so after a Cancel or a plain close it is still
// false.
void TForm3DScreenshotOptions::FormShow() { f_SortieOk = false; }

void TForm3DScreenshotOptions::showEvent(QShowEvent* p_event) {
  QDialog::showEvent(p_event);
  FormShow();
}

// f_couleurSwatch is the value that gets saved; the palette only displays it. Both must change
// together, so colour changes go through here.
void TForm3DScreenshotOptions::SetCouleurSwatch(TColor p_couleur) {
  f_couleurSwatch = p_couleur;
  QPalette p = ShapeBackGroundColor->palette();
  p.setColor(QPalette::Window, qcouleurDepuisTColor(p_couleur));
  ShapeBackGroundColor->setPalette(p);
}

void TForm3DScreenshotOptions::InitFromTrmSettings() {
  const t_configRecord& config = ConfigVisu3D();
  const t_configRecord_Param3DScreenShotOptions& p = config.Param3DScreenShotOptions;
  // The buttons exclude one another: Qt refuses to uncheck the checked one, and checking another
  // releases it. A stored mode outside 0 to 2 therefore leaves the present choice.
  TBXRadioButtonSingleScreenshot->setChecked(p.ScreenShotMode == 0);
  TBXRadioButtonMultipleScreenshots->setChecked(p.ScreenShotMode == 1);
  TBXRadioButtonCustomViewPointsScreenshots->setChecked(p.ScreenShotMode == 2);
  EditAnimationDuration->setText(QString::number(p.AnimationDuration));
  EditRotationStep->setText(QString::fromStdString(ValeurToStrUnite(
      TU_DEGRE, TU_DEGRE, TM_ANGLE, p.RotationStepDegree, config.Units.DigitsAngle, /*p_echelleLongue=*/false)));
  EditNbFramesPerViewPointSwitch->setText(QString::number(p.NbFramesPerViewPointSwitch));
  TBXCheckBoxExportJPG->setChecked(p.ExportJPG);
  TBXCheckBoxExportGIF->setChecked(p.ExportGIF);
  TBXCheckBoxExportAnimatedGIF->setChecked(p.ExportAnimatedGIF);
  SetCouleurSwatch(tcolorDepuisOctets(p.BackgroundColorR, p.BackgroundColorG, p.BackgroundColorB));
  TBXCheckBoxSetScreenshotSize->setChecked(p.SetScreenshotSize);
  // The toggled signal comes only when the state changes, so the handler is called directly to
  // match the size fields to the box in either case.
  TBXCheckBoxSetScreenshotSizeClick();
  EditWidth->setText(QString::number(p.ImageWidth));
  EditHeight->setText(QString::number(p.ImageHeight));
  placerGroupes();
  TrackBarJpegQuality->setValue(p.JpegQuality);
  // Called for the same reason: a stored quality equal to the slider's value emits no signal.
  TrackBarJpegQualityChange();
}

void TForm3DScreenshotOptions::TBXItemOKClick() {
  f_SortieOk = true;
  t_configRecord& config = ConfigVisu3D();
  // Works on a copy that starts from the stored settings, so a rejected entry keeps its former
  // value. There is no message, and the dialog closes all the same.
  t_configRecord_Param3DScreenShotOptions p = config.Param3DScreenShotOptions;
  p.ScreenShotMode = TBXRadioButtonSingleScreenshot->isChecked()              ? 0
                     : TBXRadioButtonMultipleScreenshots->isChecked()         ? 1
                     : TBXRadioButtonCustomViewPointsScreenshots->isChecked() ? 2
                                                                              : 0;
  lireEntierCapture(EditAnimationDuration, p.AnimationDuration);
  // At least one frame per switch: the delay divides by it.
  int32_t nbFrames = p.NbFramesPerViewPointSwitch;
  lireEntierCapture(EditNbFramesPerViewPointSwitch, nbFrames);
  // A typed 0 parses but is dropped here, and the stored count stays.
  if (nbFrames >= 1) p.NbFramesPerViewPointSwitch = nbFrames;
  lireTailleCapture(EditWidth, p.ImageWidth);
  lireTailleCapture(EditHeight, p.ImageHeight);
  // The step is taken only when code is 0 and the value is finite and not below the minimum. NaN
  // would already fail the comparison; isfinite also stops infinity.
  int32_t code = 0;
  const float pas = StrToValeurUniteCode(EditRotationStep->text().toStdString(), TU_DEGRE, TU_DEGRE, TM_ANGLE,
                                         p.RotationStepDegree, code);
  // A step below the smallest would write frames without end.
  if (code == 0 && std::isfinite(pas) && pas >= TFormVisuSkeleton::kPasRotationCaptureMin) p.RotationStepDegree = pas;
  p.ExportJPG = TBXCheckBoxExportJPG->isChecked();
  p.ExportGIF = TBXCheckBoxExportGIF->isChecked();
  p.ExportAnimatedGIF = TBXCheckBoxExportAnimatedGIF->isChecked();
  // Unpacks in the order tcolorDepuisOctets packs: 0x0080FF gives red 255, green 128, blue 0.
  p.BackgroundColorR = uint8_t(f_couleurSwatch & 0xFF);
  p.BackgroundColorG = uint8_t((f_couleurSwatch >> 8) & 0xFF);
  p.BackgroundColorB = uint8_t((f_couleurSwatch >> 16) & 0xFF);
  p.SetScreenshotSize = TBXCheckBoxSetScreenshotSize->isChecked();
  // The slider goes down to 0, but the lowest quality stored is 1.
  p.JpegQuality = std::clamp(TrackBarJpegQuality->value(), 1, 100);
  // Stored before the callback, which can then read the new settings from the configuration; the
  // dialog is still open while it runs.
  config.Param3DScreenShotOptions = p;
  if (OnSave3DViewScreenshots) OnSave3DViewScreenshots(this);
  close();
}

void TForm3DScreenshotOptions::TBXItemCancelClick() { close(); }

void TForm3DScreenshotOptions::ButtonSet3DViewFormSizeClick() {
  if (!FormVisu) return;
  int32_t largeur = 0, hauteur = 0;
  // Starts from the view's present size, so a rejected entry leaves that dimension alone: an 800 x
  // 600 view with "0" and a valid "300" becomes 800 x 300.
  FormVisu->GetTailleVue(largeur, hauteur);
  lireTailleCapture(EditWidth, largeur);
  lireTailleCapture(EditHeight, hauteur);
  FormVisu->SetTailleVue(largeur, hauteur);
}

void TForm3DScreenshotOptions::ShapeBackGroundColorClick() {
  // The chooser gets a copy, so the swatch and the saved colour change only when it returns true.
  TColor c = f_couleurSwatch;
  if (f_choisirCouleur && f_choisirCouleur(c)) SetCouleurSwatch(c);
}

void TForm3DScreenshotOptions::TrackBarJpegQualityChange() {
  LabelImageQuality->setText(QString::number(TrackBarJpegQuality->value()));
}

// The fields are switched one by one besides their panel. A child disabled by itself stays
// disabled when its parent is enabled, so the loop is needed in both directions.
void TForm3DScreenshotOptions::TBXCheckBoxSetScreenshotSizeClick() {
  const bool actif = TBXCheckBoxSetScreenshotSize->isChecked();
  PanelScreenshotSize->setEnabled(actif);
  for (QWidget* w : {static_cast<QWidget*>(LabelWidth), static_cast<QWidget*>(LabelHeight),
                     static_cast<QWidget*>(EditWidth), static_cast<QWidget*>(EditHeight),
                     static_cast<QWidget*>(ButtonSet3DViewFormSize)})
    w->setEnabled(actif);
}

void TForm3DScreenshotOptions::TBXItemAddViewPointClick() {
  // Proposes the current count as number: "View 0" for the first, "View 2" when two exist. Names
  // are mere labels, since the list is addressed by index, so two points may share one.
  std::string nom = "View " + std::to_string(f_listeViewPoints->Count());
  if (!InputQuery("Viewpoint name", "Enter a name for this viewpoint: ", nom)) return;
  if (!FormVisu) return;
  t_visuViewPoint vp;
  // Read after the name is confirmed, so what is stored is the view as it stands then.
  vp.viewPoint = FormVisu->Visionneuse3DSkeleton().GetViewPoint();
  vp.nom = nom;
  f_listeViewPoints->ajouter(vp);
  RemplirGrilleViewPoints();
}

void TForm3DScreenshotOptions::TBXItemDeleteViewPointClick() {
  // Ends any cell editing first.
  if (QWidget* editeur = BKStringGridViewPoints->focusWidget(); editeur && editeur != BKStringGridViewPoints)
    editeur->clearFocus();
  // Row 0 is the title row, so row 1 is element 0. No current cell gives -2 and the title row -1;
  // the blank row of an empty list gives 0, which is not below a count of 0. None of them deletes
  // anything.
  const int32_t indice = BKStringGridViewPoints->currentRow() - 1;
  if (indice >= 0 && indice < f_listeViewPoints->Count()) f_listeViewPoints->supprimer_element(indice);
  RemplirGrilleViewPoints();
}

void TForm3DScreenshotOptions::RemplirGrilleViewPoints() {
  // Every setText below emits itemChanged, so the flag goes off for the duration and then back to
  // its former value.
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  const int32_t n = f_listeViewPoints->Count();
  // One title row plus one row per point, and at least two: no points give 2 rows, three give 4.
  BKStringGridViewPoints->setRowCount(std::max(n + 1, 2));
  auto ecrire = [this](int r, int c, const std::string& t) {
    QTableWidgetItem* item = BKStringGridViewPoints->item(r, c);
    if (!item) {
      item = new QTableWidgetItem();
      BKStringGridViewPoints->setItem(r, c, item);
    }
    item->setText(QString::fromStdString(t));
    // The header row and the numbers are not edited.
    if (r == 0 || c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  };
  ecrire(0, 0, "#");
  ecrire(0, 1, "Name");
  for (int32_t i = 1; i <= n; ++i) {
    ecrire(i, 0, std::to_string(i));
    ecrire(i, 1, f_listeViewPoints->get_element(i - 1).nom);
  }
  // setRowCount keeps the texts of the rows that remain, so row 1 would still show the last
  // deleted point without this.
  if (n == 0) {
    ecrire(1, 0, "");
    ecrire(1, 1, "");
  }
  f_interfaceConnected = connecte;
}

void TForm3DScreenshotOptions::BKStringGridViewPointsSetEditText(int32_t p_col, int32_t p_row,
                                                                 const std::string& p_texte) {
  // Column 1 holds the names; the others carry nothing to store.
  if (!f_interfaceConnected || p_col != 1) return;
  const int32_t indice = p_row - 1;
  // Text typed in the blank row of an empty list stops here: index 0 is not below a count of 0.
  if (indice < 0 || indice >= f_listeViewPoints->Count()) return;
  // Changes the name in a copy of the whole element and puts it back, so its stored view is
  // preserved.
  t_visuViewPoint vp = f_listeViewPoints->get_element(indice);
  vp.nom = p_texte;
  f_listeViewPoints->set_element(indice, vp);
}
