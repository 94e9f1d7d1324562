// The panel-check scale of the 3D view window: the distance threshold of the
// panels-against-mould colouring and its colour map.

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSlider>

#include <cmath>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {

// Thresholds are whole millimetres, the same unit as the slider's positions. They are divided by
// 1000 wherever a length in metres is needed.
constexpr int32_t kSeuilControleMinMm = 1, kSeuilControleMaxMm = 100, kSeuilControleDepartMm = 15;
constexpr int32_t kLargeurCarteControle = 12, kHauteurCarteControle = 40;

// Red at the top, blue at the bottom.
QImage carteCouleursControlePanneaux(int32_t p_largeur, int32_t p_hauteur) {
  QImage image(p_largeur, p_hauteur, QImage::Format_RGB32);
  for (int32_t r = 0; r < p_hauteur; ++r) {
    // The blue share grows with the row while red shrinks by the same amount. With 40 rows, row 0
    // gives 0 (pure red), row 20 gives 128, and row 39 gives 249. Dividing by the height rather
    // than by the last row index means the bottom row stops just short of pure blue.
    const int32_t b = int32_t(std::lrint(r * 255.0 / p_hauteur));
    const QRgb c = qRgb(255 - b, 0, b);
    for (int32_t x = 0; x < p_largeur; ++x) image.setPixel(x, r, c);
  }
  return image;
}

// A length in metres in the small display unit, with its decimals.
std::string longueurPetiteUniteControle(double p_metres) {
  const t_configRecord_Units* unites = DisplayUnits();
  // Without a unit configuration, lengths fall back to millimetres with no decimals.
  const t_Unite petite = unites ? unites->Small : TU_MM;
  const int32_t decimales = unites ? unites->DigitsSmall : 0;
  return ValeurToStrUnite(TU_M, petite, TM_LONGUEUR, p_metres, decimales, /*p_echelleLongue=*/false);
}

// Key and mouse releases on the track bar apply the threshold.
class FiltreSeuilControle : public QObject {
public:
  FiltreSeuilControle(TFormVisuSkeleton& p_fenetre, QObject* p_parent) : QObject(p_parent), fenetre_(p_fenetre) {}
  bool eventFilter(QObject*, QEvent* p_event) override {
    // Reacting to releases only means that dragging the slider does not rebuild the scene at every
    // intermediate position.
    if (p_event->type() == QEvent::MouseButtonRelease || p_event->type() == QEvent::KeyRelease)
      fenetre_.MajSeuilControlePanneaux();
    // Returning false passes the event on to the slider, which still needs the release to end its
    // drag.
    return false;
  }

private:
  TFormVisuSkeleton& fenetre_;
};

}  // namespace

// Builds the widgets that the other panel methods dereference without a check, so it has to run
// before them. The unit label stays empty until MajUniteControlePanneaux fills it.
void TFormVisuSkeleton::creerPanneauControlePanneaux() {
  PanelCheckPanels->resize(220, 60);
  JvTrackBarMaxDistThreshold = new QSlider(Qt::Horizontal, PanelCheckPanels);
  JvTrackBarMaxDistThreshold->setObjectName("JvTrackBarMaxDistThreshold");
  JvTrackBarMaxDistThreshold->setRange(kSeuilControleMinMm, kSeuilControleMaxMm);
  JvTrackBarMaxDistThreshold->setValue(kSeuilControleDepartMm);
  JvTrackBarMaxDistThreshold->setPageStep(1);
  JvTrackBarMaxDistThreshold->setTickInterval(10);
  JvTrackBarMaxDistThreshold->setTickPosition(QSlider::TicksBelow);
  JvTrackBarMaxDistThreshold->setGeometry(4, 18, 110, 24);
  // The slider is the filter's parent and deletes it; installEventFilter alone takes no ownership.
  f_filtreSeuilControle = new FiltreSeuilControle(*this, JvTrackBarMaxDistThreshold);
  JvTrackBarMaxDistThreshold->installEventFilter(f_filtreSeuilControle);
  LabelValueDistThreshold = new QLabel(PanelCheckPanels);
  LabelValueDistThreshold->setGeometry(118, 20, 40, 16);
  LabelUnitDistThreshold = new QLabel(PanelCheckPanels);
  LabelUnitDistThreshold->setGeometry(118, 38, 40, 16);
  ImageColorMap = new QLabel(PanelCheckPanels);
  ImageColorMap->setGeometry(162, 8, kLargeurCarteControle, kHauteurCarteControle);
  ImageColorMap->setPixmap(
      QPixmap::fromImage(carteCouleursControlePanneaux(kLargeurCarteControle, kHauteurCarteControle)));
  LabelMax = new QLabel(PanelCheckPanels);
  LabelMax->setGeometry(178, 4, 42, 14);
  LabelMiddle = new QLabel(PanelCheckPanels);
  LabelMiddle->setGeometry(178, 22, 42, 14);
  LabelMin = new QLabel("0", PanelCheckPanels);
  LabelMin->setGeometry(178, 40, 42, 14);
  // The starting texts are set directly because MajSeuilControlePanneaux would also rebuild the
  // scene when a sail is set.
  f_seuilDistanceMm = kSeuilControleDepartMm;
  const double metres = kSeuilControleDepartMm / 1000.0;
  LabelValueDistThreshold->setText(QString::fromStdString(longueurPetiteUniteControle(metres)));
  LabelMax->setText(QString::fromStdString(">=" + longueurPetiteUniteControle(metres)));
  LabelMiddle->setText(QString::fromStdString(longueurPetiteUniteControle(metres / 2)));
}

void TFormVisuSkeleton::MajSeuilControlePanneaux() {
  const int32_t position = JvTrackBarMaxDistThreshold->value();
  f_seuilDistanceMm = position;
  const std::string v = longueurPetiteUniteControle(position / 1000.0);
  LabelValueDistThreshold->setText(QString::fromStdString(v));
  LabelMax->setText(QString::fromStdString(">=" + v));
  // The middle of the scale is half the threshold, converted to metres in one division: position
  // 40 gives 0.02 m.
  LabelMiddle->setText(QString::fromStdString(longueurPetiteUniteControle(position / 2000.0)));
  LabelMin->setText("0");
  // Without a sail, the threshold and labels are still updated, but there is nothing to recolour.
  if (!f_voileSk) return;
  // The cutting plan's check colours depend on the threshold, so they are invalidated before the
  // scene is rebuilt.
  if (t_plan_de_coupe* coupe = f_voileSk->PlanDeCoupe()) coupe->invaliderCouleurMaillageCheckPanel();
  ReconstruireScene();
}

void TFormVisuSkeleton::MajUniteControlePanneaux() {
  const t_configRecord_Units* unites = DisplayUnits();
  // Uses the same fallback as longueurPetiteUniteControle, so the symbol matches the numbers when
  // no units are configured.
  const t_Unite petite = unites ? unites->Small : TU_MM;
  LabelUnitDistThreshold->setText(
      QString::fromStdString(SymboleUnite(petite, TM_LONGUEUR, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false)));
}

void TFormVisuSkeleton::PlacerPanneauCheck() {
  int32_t largeur = 0, hauteur = 0;
  GetTailleVue(largeur, hauteur);
  // Stacks the panel up from the bottom edge. In a view 600 high, a panel of 60 lands at 539, or
  // at 489 if a PanelQFSI of 50 is shown beneath it.
  int32_t haut = hauteur - PanelCheckPanels->height() - 1;
  if (!PanelQFSI->isHidden()) haut -= PanelQFSI->height();
  PanelCheckPanels->move(4, haut);
  MajUniteControlePanneaux();
}

void TFormVisuSkeleton::SetBateau(t_bateau* p_bateau) {
  f_bateau = p_bateau;
  // The section view receives the address of the boat's own list, not a copy, so it must be given
  // another boat or null before this one is destroyed.
  if (f_visuSection) f_visuSection->SetlisteVoileSk(f_bateau ? &f_bateau->liste_voiles() : nullptr);
}
