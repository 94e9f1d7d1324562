/*
 * Lets the user cut the sail's batten plan with parallel lines, spread verticals over the sails'
 * surfaces and scale the curvature display, and passes these choices to the 3D view.
 * creerControles builds and connects the controls, then FormCreate loads the settings into them
 * with the handlers switched off. A slider change recomputes its part or marks it modified.
 * BitBtnRefreshCoupeClick then sends the modified parts and asks for a rebuild through a callback.
 * SetVoileSk chooses the sail and its reference plane, which MAJ needs before it can draw
 * sections. FormDestroy writes the settings back.
 */
#include "view3d/form_visu_section.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QSlider>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "editor2d/window/graphic_editor32.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/detacher_enfants.h"

namespace {

// The name under which FormDestroy stores the window's place; FormCreate reads the settings field
// of the same name.
constexpr const char* kNomFenetreSection = "confFormVisuSection";
// The size when the settings hold none. The width is also that of the panels and of the drawing
// inside them.
constexpr int32_t kLargeurSectionDefaut = 260, kHauteurSectionDefaut = 520;
constexpr int32_t kGaucheSectionDefaut = 0, kHautSectionDefaut = 400;
// The smallest distance between two section lines, in plane units.
constexpr double kPasSectionsMin = 0.01;
// A bound on the lines of one side, against outlines that never stop crossing.
constexpr int32_t kNbSectionsCoteMax = 100000;
// Red sits in the low byte and blue in the third, as colorerSections packs them: 255 is red,
// 0xFF0000 blue.
constexpr int32_t kCouleurContourSection = 255, kCouleurSectionCentrale = 0xFF0000;
// The "Surface" display takes this fixed number of verticals, so the number slider is disabled
// while it is chosen.
constexpr int32_t kNbVerticalesSurface = 30;

void texteSection(QLabel* p_label, const std::string& p_texte) { p_label->setText(QString::fromStdString(p_texte)); }

// The range goes in before the position, because a QSlider cuts its value to the current range:
// with Qt's default maximum of 99, a position of 100 would become 99.
QSlider* barreSection(QWidget* p_parent, const char* p_nom, int p_min, int p_max, int p_position, int p_frequence) {
  auto* b = new QSlider(Qt::Horizontal, p_parent);
  b->setObjectName(p_nom);
  b->setRange(p_min, p_max);
  b->setValue(p_position);
  b->setTickInterval(p_frequence);
  b->setTickPosition(QSlider::TicksBelow);
  return b;
}

// A slider's range, position and tick interval.
struct t_reglageBarre {
  // barreSection receives these four in this order, and the calls fill them by position: {0, 180,
  // 0, 10} is a range of 0 to 180, at 0, with a tick every 10.
  int min, max, position, frequence;
};
// Where a slider row puts its parts, the usual places unless said.
struct t_placeLigne {
  // In pixels. Calls name just the fields they change, and designated initializers must follow the
  // order of declaration here.
  int largeurTitre = 60, xBarre = 60, largeurBarre = 140, xValeur = 204, largeurValeur = 50;
};

// The position as a share of the maximum, so 25 on a slider of 0 to 100 gives 0.25. The minimum
// plays no part, so this fits sliders that start at 0. A maximum of 0 gives 0 rather than a
// division by zero.
double positionRelative(const QSlider* p_barre) {
  return p_barre->maximum() == 0 ? 0 : double(p_barre->value()) / p_barre->maximum();
}

// The mould surfaces of the listed sails.
template <class F>
void pourChaqueSurfaceSection(t_liste_voiles* p_liste, F p_action) {
  // Without a list nothing happens; sails that are null or have no mould surface are passed over,
  // so p_action gets a valid reference.
  if (!p_liste) return;
  for (int32_t i = 0; i < p_liste->Count(); ++i)
    if (t_VoileSk* v = p_liste->get_voileSk(i))
      if (t_surface_trimora* s = v->surfaceMoule()) p_action(*s);
}

// The zone outline of the sail's batten plan; nullptr without one.
t_contour_zone* contourPlanDeLattes(t_VoileSk* p_voile) {
  // Each link of the chain may be absent: sail, batten plan, zone tree. Callers take nullptr as
  // "no plan": SetVoileSk then falls back to a default plane and calculerSections draws no
  // section.
  if (!p_voile || !p_voile->PlanDeLattes()) return nullptr;
  t_arbre_zones* arbre = p_voile->PlanDeLattes()->arbre_zones();
  return arbre ? zone_requetes::contour(*arbre) : nullptr;
}

// Clicks on a label. Named, for the window's destructor to find and delete it first.
constexpr const char* kNomFiltreClicSection = "FiltreClicSection";
// QLabel has no clicked signal, so an event filter watches the label and runs the action.
class FiltreClicSection : public QObject {
public:
  // The label is passed as parent, so the filter is deleted with it at the latest.
  FiltreClicSection(std::function<void()> p_action, QObject* p_parent)
      : QObject(p_parent), action_(std::move(p_action)) {
    setObjectName(kNomFiltreClicSection);
  }
  bool eventFilter(QObject*, QEvent* p_event) override {
    // Other events go on to the label. A release of any mouse button counts as a click and is
    // consumed by returning true.
    if (p_event->type() != QEvent::MouseButtonRelease) return false;
    action_();
    return true;
  }

private:
  std::function<void()> action_;
};

// A small white square with a border that acts as a button. The label owns its filter, so the
// caller has nothing to free.
QLabel* formeCliquable(QWidget* p_parent, const char* p_nom, std::function<void()> p_action) {
  auto* l = new QLabel(p_parent);
  l->setObjectName(p_nom);
  l->setFixedSize(12, 12);
  l->setStyleSheet("background-color: rgb(255, 255, 255); border: 1px solid black;");
  l->setCursor(Qt::PointingHandCursor);
  l->installEventFilter(new FiltreClicSection(std::move(p_action), l));
  return l;
}

}  // namespace

// The controls must exist before FormCreate, which sets their positions and runs their handlers.
TFormVisuSection::TFormVisuSection(QWidget* p_parent) : QWidget(p_parent, Qt::Tool) {
  setWindowTitle("Sections / Verticals / Curvatures");
  creerControles();
  FormCreate();
}

TFormVisuSection::~TFormVisuSection() {
  FormDestroy();
  // The filters' actions hold this window's address. Qt deletes child widgets in QWidget's
  // destructor, after this class's own members are gone, so the filters are collected here, while
  // the window is still whole.
  const QList<QObject*> filtres = findChildren<QObject*>(kNomFiltreClicSection);
  DetacherEnfantsFenetre(*this, {filtres.begin(), filtres.end()});
}

// ---------------------------------------------------------------------------------------
// Controls

void TFormVisuSection::creerControles() {
  auto label = [](QWidget* p_parent, const char* p_texte, int x, int y, int w = 60) {
    auto* l = new QLabel(p_texte, p_parent);
    l->setGeometry(x, y, w, 16);
    return l;
  };
  // A slider row at height y: its title, the slider, the label that shows its value.
  auto ligne = [&label](QWidget* p_panneau, const char* p_titre, int y, QSlider*& pv_barre, const char* p_nom,
                        t_reglageBarre p_reglage, QLabel*& pv_valeur, t_placeLigne p_place = {}) {
    // The two pointers come in by reference, so the row fills the window's own members. The slider
    // is 22 high against 16 for the labels and starts 2 pixels higher to line up with them.
    label(p_panneau, p_titre, 4, y, p_place.largeurTitre);
    pv_barre = barreSection(p_panneau, p_nom, p_reglage.min, p_reglage.max, p_reglage.position, p_reglage.frequence);
    pv_barre->setGeometry(p_place.xBarre, y - 2, p_place.largeurBarre, 22);
    pv_valeur = label(p_panneau, "", p_place.xValeur, y, p_place.largeurValeur);
  };

  TBXToolbarMode = new QToolBar(this);
  auto* groupe = new QActionGroup(this);
  // Checking one mode unchecks the others, which is why CocherMode just checks one action.
  groupe->setExclusive(true);
  auto mode = [&](const char* p_nom, const char* p_caption, bool p_coche) {
    QAction* a = TBXToolbarMode->addAction(p_caption);
    a->setObjectName(p_nom);
    a->setCheckable(true);
    a->setChecked(p_coche);
    groupe->addAction(a);
    // triggered comes from a user's choice and not from setChecked, so checking a mode from code
    // does not switch the panels until TBXItemModeClick runs.
    QObject::connect(a, &QAction::triggered, this, [this] { TBXItemModeClick(); });
    return a;
  };
  TBXItemSections = mode("TBXItemSections", "Sections", true);
  TBXItemVerticals = mode("TBXItemVerticals", "Verticals", false);
  TBXItemCurvatures = mode("TBXItemCurvatures", "Curvatures [Polars]", false);
  TBXItemCurvaturesGauss = mode("TBXItemCurvaturesGauss", "Curvatures [Colors]", false);
  // Stays out of the toolbar until RendreVisibleModeCourburesCouleurs is called.
  TBXItemCurvaturesGauss->setVisible(false);

  // Sections.
  PanelSections = new QWidget(this);
  PanelSections->resize(kLargeurSectionDefaut, 300);
  ligne(PanelSections, "Angle", 4, TrackBarAngle, "TrackBarAngle", {0, 180, 0, 10}, LabelAngle,
        {.largeurBarre = 120, .xValeur = 184, .largeurValeur = 36});
  SpeedButtonAngle0 = new QPushButton("V", PanelSections);
  SpeedButtonAngle0->setGeometry(222, 2, 16, 18);
  SpeedButtonAngle90 = new QPushButton("V", PanelSections);
  SpeedButtonAngle90->setGeometry(240, 2, 16, 18);
  ligne(PanelSections, "Number/slices", 28, TrackBarPas, "TrackBarPas", {1, 50, 10, 5}, LabelPas,
        {.largeurTitre = 90, .xBarre = 96, .largeurBarre = 110, .xValeur = 210, .largeurValeur = 40});
  ligne(PanelSections, "Scale", 52, TrackBarAmplificationCoupes, "TrackBarAmplificationCoupes", {0, 100, 0, 10},
        LabelAmplCoupes);
  GraphicEditorCoupe = new TGraphicEditor32(PanelSections);
  GraphicEditorCoupe->setGeometry(4, 76, kLargeurSectionDefaut - 8, 220);
  GraphicEditorCoupe->SetRepereRelatif(false);
  GraphicEditorCoupe->SetOrthonorme(true);
  GraphicEditorCoupe->SetMarge(10);
  GraphicEditorCoupe->SetCouleurFond(Color32(0xCCCCCC));
  // Created but hidden, with no handler connected here.
  BitBtnDisposerVisionneuse2Defaut = new QPushButton("Add View", PanelSections);
  BitBtnDisposerVisionneuse2Defaut->hide();

  // Verticals.
  PanelVerticals = new QWidget(this);
  PanelVerticals->resize(kLargeurSectionDefaut, 150);
  ligne(PanelVerticals, "Start", 4, TrackBarOffsetVerticales, "TrackBarOffsetVerticales", {0, 100, 0, 10},
        LabelOffsetVerticales);
  ligne(PanelVerticals, "End", 28, TrackBarVerticalInterval, "TrackBarVerticalInterval", {0, 100, 100, 10},
        LabelInterval, {.largeurValeur = 56});
  ligne(PanelVerticals, "Scale", 52, TrackBarAmplificationVerticales, "TrackBarAmplificationVerticales",
        {0, 100, 0, 10}, LabelAmplVert);
  CheckBoxConstBand = new QCheckBox("Constant band", PanelVerticals);
  CheckBoxConstBand->setGeometry(4, 76, 120, 18);
  // Radio buttons exclude each other within one parent. This pair and the "Surface"/"Curves" pair
  // therefore need separate parents, or choosing "Curves" would uncheck "Fwd".
  auto* panneauFwdAft = new QWidget(PanelVerticals);
  panneauFwdAft->hide();
  RadioButtonFore = new QRadioButton("Fwd", panneauFwdAft);
  RadioButtonAft = new QRadioButton("Aft", panneauFwdAft);
  // The pair's panel is hidden, so "Fwd" holds unless code changes it, and transmettreVerticales
  // counts from that side.
  RadioButtonFore->setChecked(true);
  auto* groupeVolume = new QWidget(PanelVerticals);
  groupeVolume->setGeometry(130, 76, 126, 20);
  RadioButtonVolume = new QRadioButton("Surface", groupeVolume);
  RadioButtonVolume->setGeometry(0, 0, 64, 18);
  RadioButtonCurves = new QRadioButton("Curves", groupeVolume);
  RadioButtonCurves->setGeometry(64, 0, 62, 18);
  RadioButtonCurves->setChecked(true);
  ligne(PanelVerticals, "Nb:", 100, TrackBarNbVert, "TrackBarNbVert", {2, 50, 10, 5}, LabelNbVert,
        {.largeurTitre = 24, .xBarre = 30, .largeurBarre = 170, .largeurValeur = 40});
  LabelNbVert->setText("10");

  // Polar curvatures.
  PanelCurvatures = new QWidget(this);
  PanelCurvatures->resize(kLargeurSectionDefaut, 30);
  // Forty steps make a factor of 1, so the starting position 40 shows 1.0 and the end of the range
  // 10.0.
  ligne(PanelCurvatures, "Scale", 4, TrackBarAmplMaxCurbure, "TrackBarAmplMaxCurbure", {0, 400, 40, 1},
        LabelCurvatureAmpl);

  // Colour curvatures.
  PanelCurvaturesGauss = new QWidget(this);
  PanelCurvaturesGauss->resize(kLargeurSectionDefaut, 100);
  LabelGaussTitleRangeOrMin = label(PanelCurvaturesGauss, "", 4, 4, 40);
  // One step is 0.0001 of curvature, as TrackBarGaussChange computes it: -200 to 2000 covers -0.02
  // to 0.2. reglerCourburesGauss sets both ranges again.
  TrackBarGaussRangeOrMin = barreSection(PanelCurvaturesGauss, "TrackBarGaussRangeOrMin", -200, 2000, 0, 100);
  TrackBarGaussRangeOrMin->setGeometry(44, 2, 140, 22);
  LabelGaussRangeOrMin = label(PanelCurvaturesGauss, "", 188, 4, 60);
  LabelGaussTitleOffsetOrMax = label(PanelCurvaturesGauss, "", 4, 28, 40);
  TrackBarGaussOffsetOrMax = barreSection(PanelCurvaturesGauss, "TrackBarGaussOffsetOrMax", -200, 2000, 100, 100);
  TrackBarGaussOffsetOrMax->setGeometry(44, 26, 140, 22);
  LabelGaussOffsetOrMax = label(PanelCurvaturesGauss, "", 188, 28, 60);
  TBXAlignmentPanelGaussMinMax0 = new QWidget(PanelCurvaturesGauss);
  TBXAlignmentPanelGaussMinMax0->setGeometry(4, 52, 40, 16);
  ShapeGaussSetMin0 = formeCliquable(TBXAlignmentPanelGaussMinMax0, "ShapeGaussSetMin0",
                                     [this] { ShapeGaussSetMin0Click(); });
  ShapeGaussSetMax0 = formeCliquable(TBXAlignmentPanelGaussMinMax0, "ShapeGaussSetMax0",
                                     [this] { ShapeGaussSetMax0Click(); });
  ShapeGaussSetMax0->move(20, 0);
  TBXAlignmentPanelGaussOffsetSet0 = new QWidget(PanelCurvaturesGauss);
  // Its action is empty, and the panel that holds it is hidden.
  ShapeGaussOffsetSet0 = formeCliquable(TBXAlignmentPanelGaussOffsetSet0, "ShapeGaussOffsetSet0", [] {});
  TBXAlignmentPanelGaussOffsetSet0->hide();
  CheckBoxGaussSmallRange = new QCheckBox("Small range", PanelCurvaturesGauss);
  CheckBoxGaussSmallRange->setToolTip("For relatively flat vizad");
  CheckBoxGaussSmallRange->setGeometry(50, 52, 100, 18);
  CheckBoxGaussSmooth = new QCheckBox("Smooth", PanelCurvaturesGauss);
  CheckBoxGaussSmooth->setGeometry(50, 74, 100, 18);
  CheckBoxGaussSmooth->setChecked(true);
  // Shown and hidden again by a click on the "..." label.
  CheckBoxGaussSmooth->hide();
  LabelCurvaturesAdvancedParams = label(PanelCurvaturesGauss, "...", 160, 52, 20);
  LabelCurvaturesAdvancedParams->installEventFilter(
      new FiltreClicSection([this] { LabelCurvaturesAdvancedParamsClick(); }, LabelCurvaturesAdvancedParams));

  // Control panel.
  PanelControl = new QWidget(this);
  PanelControl->resize(kLargeurSectionDefaut, 30);
  CheckBoxAutoRefresh = new QCheckBox("Auto refresh", PanelControl);
  CheckBoxAutoRefresh->setGeometry(4, 6, 110, 18);
  CheckBoxAutoRefresh->setChecked(true);
  BitBtnRefreshCoupe = new QPushButton("Refresh", PanelControl);
  BitBtnRefreshCoupe->setGeometry(150, 4, 80, 22);

  // Handlers.
  QObject::connect(TrackBarAngle, &QSlider::valueChanged, this, [this] { TrackBarAngleChange(); });
  // Angle and number share one handler, since either one changes the whole set of section lines.
  QObject::connect(TrackBarPas, &QSlider::valueChanged, this, [this] { TrackBarAngleChange(); });
  QObject::connect(SpeedButtonAngle0, &QPushButton::clicked, this, [this] { SpeedButtonAngle0Click(); });
  QObject::connect(SpeedButtonAngle90, &QPushButton::clicked, this, [this] { SpeedButtonAngle90Click(); });
  QObject::connect(TrackBarAmplificationCoupes, &QSlider::valueChanged, this,
                   [this] { TrackBarAmplificationCoupesChange(); });
  QObject::connect(TrackBarOffsetVerticales, &QSlider::valueChanged, this,
                   [this] { TrackBarOffsetVerticalesChange(); });
  QObject::connect(TrackBarVerticalInterval, &QSlider::valueChanged, this,
                   [this] { TrackBarVerticalIntervalChange(); });
  QObject::connect(TrackBarNbVert, &QSlider::valueChanged, this, [this] { VerticalesChange(); });
  QObject::connect(TrackBarAmplificationVerticales, &QSlider::valueChanged, this, [this] { VerticalesChange(); });
  // clicked, unlike toggled, is not sent when code checks the button.
  QObject::connect(RadioButtonFore, &QRadioButton::clicked, this, [this] { VerticalesChange(); });
  QObject::connect(RadioButtonAft, &QRadioButton::clicked, this, [this] { VerticalesChange(); });
  QObject::connect(CheckBoxConstBand, &QCheckBox::clicked, this, [this] { CheckBoxConstBandClick(); });
  QObject::connect(RadioButtonVolume, &QRadioButton::clicked, this, [this] { RadioButtonVolumeCurvesClick(); });
  QObject::connect(RadioButtonCurves, &QRadioButton::clicked, this, [this] { RadioButtonVolumeCurvesClick(); });
  QObject::connect(TrackBarAmplMaxCurbure, &QSlider::valueChanged, this, [this] { TrackBarAmplMaxCurbureChange(); });
  QObject::connect(TrackBarGaussRangeOrMin, &QSlider::valueChanged, this,
                   [this] { TrackBarGaussChange(TrackBarGaussRangeOrMin); });
  QObject::connect(TrackBarGaussOffsetOrMax, &QSlider::valueChanged, this,
                   [this] { TrackBarGaussChange(TrackBarGaussOffsetOrMax); });
  QObject::connect(CheckBoxGaussSmallRange, &QCheckBox::clicked, this, [this] { CheckBoxGaussSmallRangeClick(); });
  QObject::connect(CheckBoxGaussSmooth, &QCheckBox::clicked, this, [this] { CheckBoxGaussSmoothClick(); });
  // Clicking this box refreshes in both directions, so what was changed while it was off is sent
  // at once when it is turned on.
  QObject::connect(CheckBoxAutoRefresh, &QCheckBox::clicked, this, [this] { BitBtnRefreshCoupeClick(); });
  QObject::connect(BitBtnRefreshCoupe, &QPushButton::clicked, this, [this] { BitBtnRefreshCoupeClick(); });
}

// ---------------------------------------------------------------------------------------
// Creation and destruction

void TFormVisuSection::FormCreate() {
  // Where the settings last left the window.
  f_invalide = true;
  const t_configWindow& w = ConfigVisu3D().confWindows.confFormVisuSection;
  // A negative width in the settings means that no place was saved.
  if (w.width < 0)
    setGeometry(kGaucheSectionDefaut, kHautSectionDefaut, kLargeurSectionDefaut, kHauteurSectionDefaut);
  else
    setGeometry(w.left, w.top, w.width, w.height);
  // Both lists must exist before the handlers run at the end: transmettreVerticales empties and
  // refills the second without testing it.
  f_polyContourProjete = std::make_unique<t_polygone_2d>();
  f_repartitionVerticales = std::make_unique<t_liste_reels>();
  // While this is false the section and vertical handlers do nothing beyond their labels, so
  // loading seven sliders does not start as many recomputations.
  f_interfaceConnected = false;
  // No earlier positions exist to keep, so the sliders take their defaults: minimum 0, maximum
  // 100, that is 0 and 0.01.
  reglerCourburesGauss(/*p_garderPositions=*/false);
  // The sliders from the settings, before their handlers listen.
  const t_configRecord_View3D& s = ConfigVisu3D().View3D;
  // A value in the settings that is NaN or infinite becomes 0. QSlider then cuts the rest to its
  // range.
  auto arrondi = [](double v) { return std::isfinite(v) ? int(std::lrint(v)) : 0; };
  TrackBarAngle->setValue(arrondi(s.SectionsAngle));
  TrackBarPas->setValue(s.SectionsNumber);
  TrackBarAmplificationCoupes->setValue(arrondi(s.SectionsScale));
  TrackBarNbVert->setValue(s.VerticalsNumber);
  TrackBarOffsetVerticales->setValue(arrondi(s.VerticalsStart));
  TrackBarVerticalInterval->setValue(arrondi(s.VerticalsEnd));
  TrackBarAmplificationVerticales->setValue(arrondi(s.VerticalsScale));
  f_interfaceConnected = true;
  // The handlers were silent during loading, so each group runs once here to bring its labels and
  // drawing up to date. TBXItemModeClick comes last and shows the panel of the checked mode.
  MAJ();
  TrackBarAmplificationCoupesChange();
  TrackBarAmplMaxCurbureChange();
  VerticalesChange();
  TBXItemModeClick();
}

void TFormVisuSection::FormDestroy() {
  // The destructor calls this too, so after an earlier explicit call the settings are not written
  // a second time.
  if (f_detruite) return;
  f_detruite = true;
  const QRect g = geometry();
  // Size comes before position, and top before left, in both calls. Without the application object
  // the record is filled directly.
  if (TrimoraSoftware)
    TrimoraSoftware->f_settings->SetConfigWindow(kNomFenetreSection, g.width(), g.height(), g.y(), g.x(), isVisible());
  else
    FillWindowRecord(ConfigVisu3D().confWindows.confFormVisuSection, g.width(), g.height(), g.y(), g.x(), isVisible());
  // The same units as FormCreate reads: the raw slider positions, not the factors shown in the
  // labels.
  t_configRecord_View3D& s = ConfigVisu3D().View3D;
  s.SectionsAngle = float(TrackBarAngle->value());
  s.SectionsNumber = TrackBarPas->value();
  s.SectionsScale = float(TrackBarAmplificationCoupes->value());
  s.VerticalsNumber = TrackBarNbVert->value();
  s.VerticalsStart = float(TrackBarOffsetVerticales->value());
  s.VerticalsEnd = float(TrackBarVerticalInterval->value());
  s.VerticalsScale = float(TrackBarAmplificationVerticales->value());
  // The list of plain pointers is emptied before the list that owns the lines, so it never holds a
  // freed address.
  f_listeDroitesSections.clear();
  f_droitesSections.clear();
}

void TFormVisuSection::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  FormShow();
}

void TFormVisuSection::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  FormResize();
}

void TFormVisuSection::FormShow() {
  // MAJ lowers the flag, so showing the window again costs nothing unless something has raised it
  // since.
  if (f_invalide) MAJ();
}

void TFormVisuSection::FormResize() {
  // The view's framing is computed again for the new size.
  if (GraphicEditorCoupe) GraphicEditorCoupe->Retracer(/*p_updateCadrage=*/true);
}

// ---------------------------------------------------------------------------------------
// Sail and reference plane

void TFormVisuSection::SetVoileSk(t_VoileSk* p_voile) {
  // Nothing is drawn here. The plane and the flags wait for the next MAJ, which computes the
  // sections and, with auto refresh on, sends the verticals too.
  f_voileSk = p_voile;
  f_skeleton = p_voile ? p_voile->skeleton() : nullptr;
  if (t_contour_zone* contour = contourPlanDeLattes(p_voile)) {
    // The batten plan's own frame: origin at the barycentre of its corners, with two axes and a
    // normal. calculerSections projects the outline in it, so the central section passes through
    // that barycentre.
    f_OriginePlan = contour->Barycentre_coins();
    f_uPlan = contour->PlanRef_U();
    f_vPlan = contour->PlanRef_V();
    f_NormPlan = contour->PlanRef_Normale();
  } else {
    // Without a batten plan, the XY plane through the origin keeps the frame valid.
    f_OriginePlan = {0, 0, 0};
    f_uPlan = {1, 0, 0};
    f_vPlan = {0, 1, 0};
    f_NormPlan = {0, 0, 1};
  }
  // Both parts count as modified, because what was sent before was for the previous sail.
  f_sectionsModifiees = true;
  f_verticalesModifiees = true;
}

// ---------------------------------------------------------------------------------------
// Sections

void TFormVisuSection::MAJ() {
  // Lowered before the work, so a following FormShow does not repeat it.
  f_invalide = false;
  calculerSections();
  autoRefresh();
}

void TFormVisuSection::calculerSections() {
  // Lets transmettreNombreSections pass the number on at the next refresh.
  f_sectionsModifiees = true;
  const double theta = TrackBarAngle->value() * std::numbers::pi / 180.0;
  const int32_t n = TrackBarPas->value();
  t_liste_GraphicElement& elements = GraphicEditorCoupe->ListeElements();
  // The elements point to the outline and lines owned by this window. They go first, since those
  // objects are freed and replaced below.
  elements.vider();
  // The sections cut the batten plane's outline, projected on the plane.
  t_contour_zone* contour = contourPlanDeLattes(f_voileSk);
  if (contour && contour->polygone()) {
    f_polyContourProjete = ProjeterPoly3dSurPlan2d(*contour->polygone(), f_OriginePlan, f_uPlan, f_vPlan, f_NormPlan);
    // A failed projection leaves an empty outline instead of a null pointer, so the code below can
    // use it without a test.
    if (!f_polyContourProjete) f_polyContourProjete = std::make_unique<t_polygone_2d>();
    const t_polygone_2d& poly = *f_polyContourProjete;
    // The spacing: the outline's width across the sections over their number, never below the minimum.
    double wx = std::cos(theta + std::numbers::pi / 2), wy = std::sin(theta + std::numbers::pi / 2);
    const double nw = std::hypot(wx, wy);
    wx /= nw, wy /= nw;
    // Start values beyond any expected outline, so the first point replaces both. With no point
    // the difference is negative and the minimum spacing applies.
    double plusGrand = -1e8, plusPetit = 1e8;
    for (int32_t i = 0; i < poly.Count(); ++i) {
      const t_vect2 p = poly.get_element(i);
      const double d = wx * p[0] + wy * p[1];
      plusGrand = std::max(plusGrand, d);
      plusPetit = std::min(plusPetit, d);
    }
    // An outline 5 units wide across the sections with a number of 10 gives 0.5. The number sets
    // the spacing rather than an exact count: the lines drawn depend on where the centre lies.
    double pas = (plusGrand - plusPetit) / n;
    // Written as a negation so that NaN is caught as well, since a comparison with NaN is false.
    if (!(pas >= kPasSectionsMin)) pas = kPasSectionsMin;
    // The outline, drawn and not editable.
    t_GraphicElement contourElement = GraphicElementParDefaut;
    contourElement.Editer = false;
    contourElement.DessinerPointControle = false;
    contourElement.CouleurCourbe = kCouleurContourSection;
    contourElement.ListePoints = f_polyContourProjete.get();
    // The outline must stay element 0 and the central section element 1, because colorerSections
    // goes by position.
    elements.set_element(0, contourElement);
    // The sections' direction and the offset between two of them.
    f_listeDroitesSections.clear();
    // Cleared after the plain pointers that refer to it.
    f_droitesSections.clear();
    // The direction of the cut in the plane: 0° runs along the first axis, 90° along the second.
    const t_vect2 r{float(std::cos(theta)), float(std::sin(theta))};
    const double nr = std::hypot(double(r[0]), double(r[1]));
    // The direction turned by 90° and given the length of the spacing. At 0° with a spacing of
    // 0.5, r is (1, 0) and o is (0, 0.5).
    const t_vect2 o{float(pas * -r[1] / nr), float(pas * r[0] / nr)};
    // The central section, then the others on each side while they cross the outline.
    auto ajouterDroite = [&](const t_res_idpoly& p_res, bool p_centrale) {
      auto droite = std::make_unique<t_liste_vect2>();
      droite->ajouter(p_res.point[0]);
      droite->ajouter(p_res.point[1]);
      t_GraphicElement e = GraphicElementParDefaut;
      if (p_centrale) {
        // The central line keeps the default editing flags; the side lines lose theirs.
        e.CouleurCourbe = kCouleurSectionCentrale;
      } else {
        e.Editer = false;
        e.DessinerPointControle = false;
      }
      // The element borrows the line. Moving the unique_ptr below does not move the line itself,
      // so this address and the one in f_listeDroitesSections stay valid.
      e.ListePoints = droite.get();
      elements.ajouter(e);
      f_listeDroitesSections.push_back(droite.get());
      f_droitesSections.push_back(std::move(droite));
    };
    t_res_idpoly res;
    // If the line through the plane's origin misses the outline, no side is searched and just the
    // outline is drawn.
    IntersectionDroitePolyOrientee(poly, t_vect2{0, 0}, r, res);
    if (res.inter_Ok) {
      ajouterDroite(res, /*p_centrale=*/true);
      // Steps away from the centre by one offset at a time and returns how many lines were added.
      // The first miss ends the side, so a part of the outline beyond a gap gets no line.
      auto cote = [&](const t_vect2& p_decalage) {
        int32_t nombre = 0;
        t_vect2 q{0, 0};
        for (int32_t k = 0; k < kNbSectionsCoteMax; ++k) {
          q = {q[0] + p_decalage[0], q[1] + p_decalage[1]};
          t_res_idpoly r2;
          IntersectionDroitePolyOrientee(poly, q, r, r2);
          if (!r2.inter_Ok) break;
          ajouterDroite(r2, /*p_centrale=*/false);
          ++nombre;
        }
        return nombre;
      };
      // One side is finished before the other starts. The elements then run outline, centre, first
      // side, second side, the order that colorerSections splits with these two counts.
      f_nbSectionsADroite = cote(o);
      f_nbSectionsAGauche = cote(t_vect2{-o[0], -o[1]});
    }
    colorerSections();
  } else {
    // Without an outline the 3D view must not keep drawing the old lines: it reads this same list.
    f_listeDroitesSections.clear();
    f_droitesSections.clear();
  }
  // Runs in both cases, so a missing outline also clears the earlier drawing.
  GraphicEditorCoupe->Retracer(/*p_updateCadrage=*/true);
  texteSection(LabelAngle, FormatInt(TrackBarAngle->value()) + "\u00B0");
  texteSection(LabelPas, FormatInt(n, /*width=*/3, /*minDigits=*/2));
  // The 3D view draws the same sections, at the chosen amplification.
  if (f_skeleton) {
    // The address of the member is passed, so the window keeps a single list and refills it in
    // place.
    f_skeleton->Set_PointeurListeDroites(&f_listeDroitesSections);
    f_skeleton->Set_ScaleCoupes(float(TrackBarAmplificationCoupes->value() / 100.0));
  }
}

// Colours each line by its rank from the centre, so the two sides can be told apart. With 3 lines
// on the first side and 2 on the second, elements 2 to 4 are the first side and 5 to 6 the second.
void TFormVisuSection::colorerSections() {
  t_liste_GraphicElement& elements = GraphicEditorCoupe->ListeElements();
  t_GraphicElement e;
  for (int32_t i = 0; i < elements.Count(); ++i) {
    elements.get_element(i, e);
    if (i == 0) {
      e.CouleurCourbe = kCouleurContourSection;
    } else if (i == 1) {
      e.CouleurCourbe = kCouleurSectionCentrale;
    } else if (i <= f_nbSectionsADroite + 1) {
      // The rank runs from 1 to the side's count, which is at least 1 here, so the division holds.
      // With 3 lines the first gets red 66 and blue 134, the last red 198 and blue 2.
      const int32_t k = i - 1;
      const int32_t rouge = int32_t(std::lrint(198.0 * k / f_nbSectionsADroite));
      e.CouleurCourbe = rouge | ((200 - rouge) << 16);
    } else {
      // Skips the outline, the centre and the first side: with 3 lines there, element 5 has rank
      // 1. Green rises where the other side has red.
      const int32_t k = i - f_nbSectionsADroite - 1;
      const int32_t vert = int32_t(std::lrint(198.0 * k / f_nbSectionsAGauche));
      e.CouleurCourbe = (vert << 8) | ((200 - vert) << 16);
    }
    elements.set_element(i, e);
  }
}

void TFormVisuSection::TrackBarAngleChange() {
  if (f_interfaceConnected) MAJ();
}

void TFormVisuSection::SpeedButtonAngle0Click() {
  // setValue sends no signal when the value does not change, so at 0 the handler is called
  // directly and the button still refreshes.
  if (TrackBarAngle->value() == 0)
    TrackBarAngleChange();
  else
    TrackBarAngle->setValue(0);
}

void TFormVisuSection::SpeedButtonAngle90Click() {
  // Half of 180 is 90, so the right angle follows from the slider's range.
  const int moitie = int(std::lrint(TrackBarAngle->maximum() / 2.0));
  if (TrackBarAngle->value() == moitie)
    TrackBarAngleChange();
  else
    TrackBarAngle->setValue(moitie);
}

void TFormVisuSection::TrackBarAmplificationCoupesChange() {
  const int32_t position = TrackBarAmplificationCoupes->value();
  // The label is written before the tests, so it is right even without a sail. At position 50 it
  // reads "x 6.0", while the 3D view receives 0.5.
  texteSection(LabelAmplCoupes, "x " + FormatFixed(position / 10.0 + 1, 1));
  if (!f_interfaceConnected || !f_skeleton) return;
  f_skeleton->Set_ScaleCoupes(float(position / 100.0));
  // The section lines do not depend on the amplification, so a rebuild is enough and
  // calculerSections is not run.
  if (CheckBoxAutoRefresh->isChecked()) demanderReconstruction();
}

// ---------------------------------------------------------------------------------------
// Refresh

void TFormVisuSection::autoRefresh() {
  if (CheckBoxAutoRefresh->isChecked()) BitBtnRefreshCoupeClick();
}

void TFormVisuSection::BitBtnRefreshCoupeClick() {
  // Without a sail the modified flags stay up, and the values are sent at the first refresh that
  // has one.
  if (!f_voileSk) return;
  transmettreNombreSections();
  transmettreVerticales();
  // With this flag raised the values are still passed on, but no rebuild is asked for here.
  if (!f_RefreshGlobalDemande) demanderReconstruction();
}

void TFormVisuSection::demanderReconstruction() {
  // The rebuild belongs to whoever set the callback; without one the request is dropped.
  if (f_OnReconstruireScene) f_OnReconstruireScene();
}

void TFormVisuSection::transmettreNombreSections() {
  // The flag saves sending the same number again when another slider caused the refresh.
  if (!f_sectionsModifiees) return;
  f_proprietes_coupes.nombre = TrackBarPas->value();
  if (f_skeleton) f_skeleton->Set_Proprietes_Coupes(f_proprietes_coupes);
  f_sectionsModifiees = false;
}

void TFormVisuSection::transmettreVerticales() {
  if (!f_verticalesModifiees) return;
  // The list object is kept and refilled, so the address given to the surfaces below does not
  // change.
  f_repartitionVerticales->vider();
  const bool surface = RadioButtonVolume->isChecked();
  const int32_t n = surface ? kNbVerticalesSurface : TrackBarNbVert->value();
  // The verticals between two relative positions of the sliders.
  const double a = positionRelative(TrackBarOffsetVerticales);
  const double b = positionRelative(TrackBarVerticalInterval);
  // Position 0 gives a factor of 1 and 100 gives 11, the same rule as the label of the sections'
  // scale.
  const double facteur = TrackBarAmplificationVerticales->value() / 10.0 + 1;
  texteSection(LabelInterval, FormatFixed(a * 100, 0) + "% ->" + FormatFixed(b * 100, 0) + "%");
  texteSection(LabelAmplVert, "x " + FormatFixed(facteur, 1));
  texteSection(LabelOffsetVerticales, FormatFixed(a * 100, 0) + "%");
  texteSection(LabelNbVert, FormatInt(TrackBarNbVert->value()));
  // Spread evenly from the leading or the trailing edge.
  const double diviseur = n > 1 ? n - 1 : 1;
  // With 5 verticals from 20% to 100%, n - 1 = 4 intervals give 0.2, 0.4, 0.6, 0.8 and 1.0. Both
  // ends are included.
  if (RadioButtonFore->isChecked())
    for (int32_t c = 0; c < n; ++c) f_repartitionVerticales->Ajouter(float(a + c * (b - a) / diviseur));
  else
    for (int32_t c = n - 1; c >= 0; --c) f_repartitionVerticales->Ajouter(float(1 - (a + c * (b - a) / diviseur)));
  // The verticals go to the surfaces of the whole list of sails, not just to the selected one.
  pourChaqueSurfaceSection(f_listeVoileSk, [&](t_surface_trimora& s) {
    s.SetProprietesVerticales(f_repartitionVerticales.get(), surface, float(facteur));
  });
  f_verticalesModifiees = false;
}

// ---------------------------------------------------------------------------------------
// Verticals

void TFormVisuSection::TrackBarOffsetVerticalesChange() {
  if (!f_interfaceConnected) return;
  // The start may not pass the end. Dragged beyond it, it is put back on it: with the end at 60, a
  // start of 75 becomes 60.
  if (positionRelative(TrackBarVerticalInterval) < positionRelative(TrackBarOffsetVerticales)) {
    // Switched off around setValue, which would otherwise call this handler again from within
    // itself.
    f_interfaceConnected = false;
    TrackBarOffsetVerticales->setValue(TrackBarVerticalInterval->value());
    f_interfaceConnected = true;
  }
  // Moving the start changes the width of the band; this new width is what the end slider then
  // keeps.
  if (CheckBoxConstBand->isChecked())
    f_sizeBandVerticales = TrackBarVerticalInterval->value() - TrackBarOffsetVerticales->value();
  f_verticalesModifiees = true;
  autoRefresh();
}

void TFormVisuSection::TrackBarVerticalIntervalChange() {
  if (!f_interfaceConnected) return;
  // The code below moves either slider, so both handlers are silenced until the positions agree.
  f_interfaceConnected = false;
  bool arret = false;
  if (CheckBoxConstBand->isChecked()) {
    // The start follows at the band's width: with a band of 30 and the end at 80, it goes to 50.
    const int32_t debut = TrackBarVerticalInterval->value() - f_sizeBandVerticales;
    if (debut < 0) {
      // The band would start below 0, so the end is held at the band's width: with a band of 30,
      // an end dragged to 20 returns to 30.
      TrackBarVerticalInterval->setValue(f_sizeBandVerticales);
      arret = true;
    } else {
      TrackBarOffsetVerticales->setValue(debut);
    }
  } else if (positionRelative(TrackBarVerticalInterval) < positionRelative(TrackBarOffsetVerticales)) {
    // Without a constant band, an end dragged below the start takes the start along, so the
    // interval shrinks to nothing but never turns round.
    TrackBarOffsetVerticales->setValue(TrackBarVerticalInterval->value());
  }
  f_interfaceConnected = true;
  if (arret) return;
  f_verticalesModifiees = true;
  autoRefresh();
}

void TFormVisuSection::CheckBoxConstBandClick() {
  if (!f_interfaceConnected) return;
  // The width is measured when the box is checked, so the band starts from the positions then
  // shown.
  if (CheckBoxConstBand->isChecked())
    f_sizeBandVerticales = TrackBarVerticalInterval->value() - TrackBarOffsetVerticales->value();
}

void TFormVisuSection::RadioButtonVolumeCurvesClick() {
  if (!f_interfaceConnected) return;
  // The number counts for curves alone; a surface uses kNbVerticalesSurface.
  TrackBarNbVert->setEnabled(RadioButtonCurves->isChecked());
  f_verticalesModifiees = true;
  autoRefresh();
}

void TFormVisuSection::VerticalesChange() {
  // Written before the test, so the number also shows while the settings are being loaded.
  texteSection(LabelNbVert, FormatInt(TrackBarNbVert->value()));
  if (!f_interfaceConnected) return;
  TrackBarNbVert->setEnabled(RadioButtonCurves->isChecked());
  f_verticalesModifiees = true;
  autoRefresh();
}

// ---------------------------------------------------------------------------------------
// Curvatures

void TFormVisuSection::TrackBarAmplMaxCurbureChange() {
  // Position 40 gives 1.0 and 400 gives 10.0.
  const double amplitude = TrackBarAmplMaxCurbure->value() / 40.0;
  texteSection(LabelCurvatureAmpl, FormatFixed(amplitude, 1));
  if (!f_interfaceConnected) return;
  pourChaqueSurfaceSection(f_listeVoileSk, [&](t_surface_trimora& s) {
    s.Set_AmplituteAffichageCourburesPrincipales(float(amplitude));
  });
  if (CheckBoxAutoRefresh->isChecked()) demanderReconstruction();
}

void TFormVisuSection::reglerCourburesGauss(bool p_garderPositions) {
  // Changing the range can cut a value and send valueChanged. While this is raised
  // TrackBarGaussChange returns at once, so no half-set pair of bounds reaches the surfaces.
  f_reglageGauss = true;
  // Read before setRange, which may cut them to the new range.
  const int ancienMin = TrackBarGaussRangeOrMin->value(), ancienMax = TrackBarGaussOffsetOrMax->value();
  texteSection(LabelGaussTitleRangeOrMin, "Min");
  texteSection(LabelGaussTitleOffsetOrMax, "Max");
  const bool petit = CheckBoxGaussSmallRange->isChecked();
  // As curvatures, the small range covers -0.001 to 0.01 and the normal one -0.02 to 0.2.
  const int minimum = petit ? -10 : -200, maximum = petit ? 100 : 2000, frequence = petit ? 10 : 100;
  for (QSlider* b : {TrackBarGaussRangeOrMin, TrackBarGaussOffsetOrMax}) {
    b->setRange(minimum, maximum);
    b->setTickInterval(frequence);
  }
  TrackBarGaussRangeOrMin->setValue(0);
  // One tick: 100 in the normal range, 10 in the small one.
  TrackBarGaussOffsetOrMax->setValue(frequence);
  if (p_garderPositions) {
    // Kept as positions and cut to the new range: a maximum of 1500 becomes 100 in the small
    // range.
    TrackBarGaussRangeOrMin->setValue(std::clamp(ancienMin, minimum, maximum));
    TrackBarGaussOffsetOrMax->setValue(std::clamp(ancienMax, minimum, maximum));
  }
  TBXAlignmentPanelGaussOffsetSet0->hide();
  TBXAlignmentPanelGaussMinMax0->show();
  f_reglageGauss = false;
}

void TFormVisuSection::TrackBarGaussChange(QSlider* p_barre) {
  if (f_reglageGauss) return;
  // Position 100 gives 0.01, shown as "0.0100"; the label has four decimals because one step is
  // 0.0001.
  const double minimum = TrackBarGaussRangeOrMin->value() / 100.0 * 0.01;
  const double maximum = TrackBarGaussOffsetOrMax->value() / 100.0 * 0.01;
  // Just the label of the slider that moved is rewritten, while the surfaces receive both bounds.
  if (p_barre == TrackBarGaussRangeOrMin)
    texteSection(LabelGaussRangeOrMin, FormatFixed(minimum, 4));
  else
    texteSection(LabelGaussOffsetOrMax, FormatFixed(maximum, 4));
  pourChaqueSurfaceSection(f_listeVoileSk, [&](t_surface_trimora& s) {
    s.Set_MinAffichageCourburesGauss(float(minimum));
    s.Set_MaxAffichageCourburesGauss(float(maximum));
  });
  if (CheckBoxAutoRefresh->isChecked()) demanderReconstruction();
}

void TFormVisuSection::ShapeGaussSetMin0Click() {
  // At 0 already, setValue would send no signal, so the handler is called directly to send the
  // bounds again.
  if (TrackBarGaussRangeOrMin->value() == 0)
    TrackBarGaussChange(TrackBarGaussRangeOrMin);
  else
    TrackBarGaussRangeOrMin->setValue(0);
}

void TFormVisuSection::ShapeGaussSetMax0Click() {
  if (TrackBarGaussOffsetOrMax->value() == 0)
    TrackBarGaussChange(TrackBarGaussOffsetOrMax);
  else
    TrackBarGaussOffsetOrMax->setValue(0);
}

void TFormVisuSection::CheckBoxGaussSmallRangeClick() {
  // Changes the ranges and keeps the chosen positions where they still fit.
  reglerCourburesGauss(/*p_garderPositions=*/true);
  if (CheckBoxAutoRefresh->isChecked()) demanderReconstruction();
}

void TFormVisuSection::CheckBoxGaussSmoothClick() {
  const bool lisse = CheckBoxGaussSmooth->isChecked();
  pourChaqueSurfaceSection(f_listeVoileSk,
                           [&](t_surface_trimora& s) { s.Set_AffichageCourburesGaussSmoothed(lisse); });
  if (CheckBoxAutoRefresh->isChecked()) demanderReconstruction();
}

void TFormVisuSection::LabelCurvaturesAdvancedParamsClick() {
  // isHidden gives the box's own state. isVisible would also depend on the panel and the window
  // being shown.
  CheckBoxGaussSmooth->setVisible(CheckBoxGaussSmooth->isHidden());
}

// ---------------------------------------------------------------------------------------
// Modes

void TFormVisuSection::CocherMode(t_modeVisuSection p_mode) {
  // The exclusive group unchecks the previous mode. The panels are left to TBXItemModeClick.
  switch (p_mode) {
    case MVS_Sections: TBXItemSections->setChecked(true); break;
    case MVS_Verticales: TBXItemVerticals->setChecked(true); break;
    case MVS_CourburesPolaires: TBXItemCurvatures->setChecked(true); break;
    case MVS_CourburesCouleurs: TBXItemCurvaturesGauss->setChecked(true); break;
  }
}

void TFormVisuSection::RendreVisibleModeCourburesCouleurs() { TBXItemCurvaturesGauss->setVisible(true); }

void TFormVisuSection::TBXItemModeClick() {
  // The panels are hidden before the chosen one is shown, so two never appear at once.
  PanelSections->hide();
  PanelVerticals->hide();
  PanelCurvatures->hide();
  PanelCurvaturesGauss->hide();
  PanelSections->setVisible(TBXItemSections->isChecked());
  PanelVerticals->setVisible(TBXItemVerticals->isChecked());
  PanelCurvatures->setVisible(TBXItemCurvatures->isChecked());
  PanelCurvaturesGauss->setVisible(TBXItemCurvaturesGauss->isChecked());
  // Comes after the visibility changes, since the stacking skips hidden panels.
  empilerPanneaux();
}

void TFormVisuSection::empilerPanneaux() {
  int32_t haut = 0;
  // The toolbar spans the window at its preferred height, and the panels start just below it.
  TBXToolbarMode->setGeometry(0, 0, width(), TBXToolbarMode->sizeHint().height());
  haut = TBXToolbarMode->height();
  for (QWidget* p : {PanelSections, PanelVerticals, PanelCurvatures, PanelCurvaturesGauss, PanelControl}) {
    // FormCreate gets here before the window is shown, when isVisible is false for each panel.
    // isHidden still tells the chosen panel from the others.
    if (p->isHidden()) continue;
    p->move(0, haut);
    // The next shown panel starts where this one ends: with the sections panel, 300 high, the
    // control panel lies 300 pixels below the toolbar's bottom edge.
    haut += p->height();
  }
}
