/*
 * Runs the window that compares a sail's flat plans before and after broadseaming. Controls are
 * filled from the stored settings, read back into them by AppliquerParametres, and written from
 * there into the sails, so the settings record sits between the widgets and the model. Writing
 * into a sail frees its plans, hence the cycle kept here: empty the views and the seam cache,
 * write the parameters, rebuild the cache with PreparerCouturesReelles, then draw.
 * f_ElementsPretsPourAffichage tells whether the cache is current, and f_interfaceConnected keeps
 * option handlers idle while code fills the controls. The event filter turns keys, resizes and
 * mouse presses of the child controls into calls to the same plain methods.
 */
#include "view2d/UnitFormVoileAPlat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "editor2d/Bitmap32.h"
#include "editor2d/window/etat_barres_outils.h"
#include "editor2d/window/graphic_editor32.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"

namespace {

// Used when no placement is stored. FormCreate raises the width to kLargeurMin, so the default
// window is 430 wide and 350 high.
constexpr int32_t kHautDefautVoileAPlat = 53, kGaucheDefautVoileAPlat = 390, kTailleDefautVoileAPlat = 350;
// Counts below this fall back to the default count.
constexpr int32_t kNbMinPanneaux = 3;
constexpr int32_t kNbPanneauxDefaut = 8;
// In the unit the edits show; AppliquerParametres divides it by 100, which gives a sail a scale of
// 0.1.
constexpr double kTaillePanneauDefaut = 10.0;
// The wheel's zoom step.
constexpr float kFacteurZoomMolette = 0.001f;

// One static record, so without a settings object the values applied still persist from call to
// call, until the program ends.
t_configRecord_BroadseamsWindow& reglagesSecours() {
  static t_configRecord_BroadseamsWindow r;
  return r;
}

std::string texteEdit(const QLineEdit* p_edit) { return p_edit->text().toStdString(); }

// The count typed, or the default for a text that is not an integer or too small.
int32_t lireNombrePanneaux(QLineEdit* p_edit) {
  int32_t n = 0;
  // Both failures end the same way: "abc" and "2" each give 8, while "3" is kept. The text is then
  // rewritten so the edit shows the count really used.
  if (!TryStrToInt(texteEdit(p_edit), n) || n < kNbMinPanneaux) n = kNbPanneauxDefaut;
  p_edit->setText(QString::number(n));
  return n;
}

// Text that is not a number, NaN and infinity become 10.0; other values pass, negative ones
// included. The edit is rewritten with one decimal while the full value is returned: "12.34"
// returns 12.34 and leaves 12.3 to be read next time.
float lireTaille(QLineEdit* p_edit) {
  double v = 0;
  if (!TryStrToFloat(texteEdit(p_edit), v) || !std::isfinite(v)) v = kTaillePanneauDefaut;
  p_edit->setText(QString::fromStdString(FormatFixed(v, 1)));
  return float(v);
}

// Keeps a stored mode within the two entries of its combo box: 5 selects entry 1 and -1 selects
// entry 0.
int32_t borne01(int32_t p_valeur) { return std::clamp(p_valeur, 0, 1); }

}  // namespace

// Returns a reference, so callers that assign through it change the live settings. Without
// TrimoraSoftware they change the fallback record instead.
t_configRecord_BroadseamsWindow& ReglagesFenetreBroadseams() {
  return TrimoraSoftware ? TrimoraSoftware->Config().BroadseamsWindow : reglagesSecours();
}

// ---- Creation and destruction -------------------------------------------------------------

TFormVoileAPlat::TFormVoileAPlat(QWidget* p_parent) : QMainWindow(p_parent, Qt::Window) {
  setObjectName("FormVoileAPlat");
  setWindowTitle(kCaption);
  setMinimumWidth(kLargeurMin);
  // Has to come before FormCreate, which dereferences the docks, edits and actions without testing
  // them.
  creerControles();
  FormCreate();
}

// Runs while the child widgets still exist, since Qt deletes them only in the base destructors;
// FormDestroy needs the editors and toolbars alive.
TFormVoileAPlat::~TFormVoileAPlat() { FormDestroy(); }

void TFormVoileAPlat::FormCreate() {
  // Fields.
  f_invalide = true;
  // -1 means that no editor takes the wheel; see FormMouseWheel.
  f_idediteurSelect = -1;
  f_idPinceSelected = -1;
  f_liste_polyTempProjection = std::make_unique<t_liste_polygone_2d>();
  f_liste_polyTempContour = std::make_unique<t_liste_polygone_2d>();
  f_liste_polyTempPince = std::make_unique<t_liste_polygone_2d>();
  f_liste_polyTempVerticale = std::make_unique<t_liste_polygone_2d>();
  f_liste_polyTempDetails = std::make_unique<t_liste_polygone_2d>();
  viderCache();
  f_ElementsPretsPourAffichage = false;
  f_voileSk = nullptr;
  f_listeVoileSk = nullptr;
  chargerMarqueurs();
  // Dropped here, so a listener has to be installed after construction.
  OnSelectedProfileChanged = nullptr;

  // Placement.
  const t_configRecord* reglages = SoftwareSettings();
  const t_configWindow* w = reglages ? &reglages->confWindows.confFormVoileAPlat : nullptr;
  // A negative stored width counts as no placement at all, just like missing settings.
  if (w && w->width >= 0)
    setGeometry(w->left, w->top, std::max(w->width, kLargeurMin), w->height);
  else
    setGeometry(kGaucheDefautVoileAPlat, kHautDefautVoileAPlat, std::max(kTailleDefautVoileAPlat, kLargeurMin), kTailleDefautVoileAPlat);

  // The docks, toolbars and options, with the option handlers idle.
  f_interfaceConnected = false;
  // These docks are hidden before the stored bar state is loaded, and the view actions are checked
  // only afterwards, so the check marks match the final state of the docks.
  DockAPlat->hide();
  DockDetails->hide();
  chargerBarresOutils();
  FormAdvancedSettings->hide();
  remplirDepuisReglages();
  BitBtnShowAssem->setVisible(true);
  TBXItemAdv->setVisible(true);
  // isHidden rather than isVisible: the window is not shown yet, so isVisible would be false for
  // every dock.
  TBXItemViewDetails->setChecked(!DockDetails->isHidden());
  TBXItemViewVertical->setChecked(!DockVertical->isHidden());
  TBXItemViewBroadseams->setChecked(!DockBroadseams->isHidden());
  TBXItemViewLeechLuff->setChecked(!DockLeechLuff->isHidden());
  RadioGroupBeforeBroadseamingLayout->setVisible(true);
  f_interfaceConnected = true;
}

// Copies the settings into the controls. It must run before the first SetvoileSk, which reads the
// controls back over the settings: a control left unfilled would replace its stored value. The
// caller keeps f_interfaceConnected false meanwhile, so the option handlers that test it do
// nothing.
void TFormVoileAPlat::remplirDepuisReglages() {
  const t_configRecord_BroadseamsWindow& r = ReglagesFenetreBroadseams();
  EditBeforeBroadseamingPanelsNumber->setText(QString::number(r.BeforeBroadseamingPanelsNumber));
  EditEdgesDivisionCount->setText(QString::number(r.EdgesDivisionCount));
  EditLeechPanelSize->setText(QString::fromStdString(FormatFixed(r.LeechPanelSize, 1)));
  EditLuffPanelSize->setText(QString::fromStdString(FormatFixed(r.LuffPanelSize, 1)));
  EditFootPanelSize->setText(QString::fromStdString(FormatFixed(r.FootPanelSize, 1)));
  EditHeadPanelSize->setText(QString::fromStdString(FormatFixed(r.HeadPanelSize, 1)));
  if (r.UnitIsPercentage)
    TBXRadioButtonPercentage->setChecked(true);
  else
    TBXRadioButtonMillimeter->setChecked(true);
  TBXCheckBoxDisplayAllVizad->setChecked(r.DisplayAllVizad);
  ComboBoxIntermediateValuesPercentCalculationMethod->setCurrentIndex(borne01(r.PercentageMode));
  ComboBoxDetailsIntermediateValuesPercentCalculationMethod->setCurrentIndex(borne01(r.DetailsPercentageMode));
  ComboBoxMiterCalculationFootRoach->setCurrentIndex(borne01(r.MiterCalculationMode));
  ComboBoxMiterCalculationMethod->setCurrentIndex(borne01(r.MiterCalculationWithAverage));
  CheckBoxShowSmoothVirtual->setChecked(r.ShowSmoothEdgeCurveVirtualLayout);
  CheckBoxShowSmoothReal->setChecked(r.ShowSmoothEdgeCurveRealLayout);
  CheckBoxSmoothCalcVirtual->setChecked(r.UseSmoothEdgeCurveForMidMaxCalcVirtualLayout);
  CheckBoxSmoothCalcReal->setChecked(r.UseSmoothEdgeCurveForMidMaxCalcRealLayout);
  CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam->setChecked(r.BeforeBroadseamingReelEdgeDivisionAtEachSeam);
  CheckBoxDisplaySelectedBroadseamLengths->setChecked(r.DisplaySelectedBroadseamLengths);
  // Called by hand because the check box's own handler returns early while the interface is not
  // connected.
  PlacerPanneauLongueursCordes();
  CheckBoxUseSkeletonColor->setChecked(r.UseSkeletonColorIfMultipleVizadDisplayed);
  CheckBoxDisplayValuesInAllUnits->setChecked(r.DisplayValuesInAllUnits);
  CheckBoxDetailsInPercentageOfMid->setChecked(r.DetailsDisplayValuesInPercentageOfMid);
  CheckBoxDetailsInPercentage->setChecked(r.DetailsDisplayValuesInPercentage);
  CheckBoxDetailsInMM->setChecked(r.DetailsDisplayValuesInMM);
  CheckBoxDetailsSums->setChecked(r.DetailsDisplaySums);
  // The slider holds tenths of the scale: 5.0 becomes 50, and a scale that is not finite also
  // gives 50. AppliquerParametres divides by 10 again, so 3.14 is stored back as 3.1.
  const double echelle = std::isfinite(r.ScaleVisuBroadseamsDetails) ? r.ScaleVisuBroadseamsDetails * 10.0 : 50.0;
  // The clamp keeps the rounded value within int before the cast; the slider then limits it to its
  // own range.
  TrackBarScaleHoriz->setValue(int(std::lrint(std::clamp(echelle, -1e6, 1e6))));
  CheckBoxDetailsShowVerticals->setChecked(r.DetailsShowVerticals);
  // Any mode other than 1 or 2 falls to the maximum display, the mode AppliquerParametres stores
  // as 0.
  if (r.OneBroadseamDisplayMode == 1)
    RadioOneBroadseamMidQuarter->setChecked(true);
  else if (r.OneBroadseamDisplayMode == 2)
    RadioOneBroadseamDeciles->setChecked(true);
  else
    RadioOneBroadseamMax->setChecked(true);
}

void TFormVoileAPlat::FormDestroy() {
  // Makes a second call harmless. The flag is set before anything is released, so eventFilter
  // ignores the events the controls still send during destruction.
  if (f_detruite) return;
  f_detruite = true;
  sauverBarresOutils();
  if (TrimoraSoftware && TrimoraSoftware->f_settings)
    TrimoraSoftware->f_settings->SetConfigWindow("confFormVoileAPlat", width(), height(), y(), x(), isVisible());
  // The editors hold raw pointers into the point lists, so they are emptied before those lists are
  // released below. The selected-broadseam and vertical views give up all their points, the others
  // only those selected by tag.
  for (TGraphicEditor32* e : {GraphicEditorProjection, GraphicEditorOneBroadseam, GraphicEditorLuff,
                              GraphicEditorLeech, GraphicEditorMiter, GraphicEditorFoot, GraphicEditorHead,
                              GraphicEditorDetails, GraphicEditorVerticalValues, GraphicEditorAPlat})
    if (e) ViderEditeur(*e, e == GraphicEditorOneBroadseam || e == GraphicEditorVerticalValues);
  f_liste_polyTempProjection.reset();
  f_liste_polyTempContour.reset();
  viderCache();
}

void TFormVoileAPlat::chargerMarqueurs() {
  // A resource that cannot be loaded leaves an empty bitmap rather than a null pointer, so the
  // three markers exist either way.
  auto charger = [](const char* p_nom) {
    auto b = std::make_unique<TBitmap32>();
    QImage image(QString(":/") + p_nom);
    if (!image.isNull()) b->Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return b;
  };
  f_Bitmap32Croix = charger("png_FormVoileAPlatCroix");
  f_Bitmap32FlecheHaut = charger("png_FormVoileAPlatFlecheHaut");
  f_Bitmap32FlecheGauche = charger("png_FormVoileAPlatFlecheGauche");
}

// Loading and saving both go through this key, so the toolbars are read back from where they were
// written. The viewer's path serves when there is no software object or its registry path is
// empty.
std::string TFormVoileAPlat::cleBarresOutils() const {
  return CleBarresOutils(TrimoraSoftware && !TrimoraSoftware->f_registryPath.empty() ? TrimoraSoftware->f_registryPath
                                                                                     : std::string(kViewerRegistryPath),
                         "confFormVoileAPlat");
}

void TFormVoileAPlat::chargerBarresOutils() { ChargerEtatBarresOutils(*this, cleBarresOutils(), "FormVoileAPlat"); }

void TFormVoileAPlat::sauverBarresOutils() { SauverEtatBarresOutils(*this, cleBarresOutils(), "FormVoileAPlat"); }

// ---- Interface ------------------------------------------------------------------------------

void TFormVoileAPlat::InitAfterCreate() {
  // Nothing is drawn here: both setters only write parameters, and f_invalide stays true until
  // MAJ, which showEvent calls on the first display. Without a current boat the list is null.
  t_VoileSk* voile = HoteLogiciel().GetCurrentVoileSk();
  SetvoileSk(voile);
  t_bateau* bateau = HoteLogiciel().GetCurrentListeVoiles();
  SetlisteVoileSk(bateau ? bateau->f_liste_voiles.get() : nullptr);
}

// A null sail is accepted: the controls are still read into the settings, but no sail is written.
void TFormVoileAPlat::SetvoileSk(t_VoileSk* p_voile) {
  f_voileSk = p_voile;
  AppliquerParametres(p_voile, /*p_lireEdits=*/true);
}

void TFormVoileAPlat::SetlisteVoileSk(t_liste_voiles* p_liste) {
  f_listeVoileSk = p_liste;
  // Cleared here because a null or empty list never reaches oublierDonneesVoiles, and the cache of
  // the previous list would otherwise count as ready.
  f_ElementsPretsPourAffichage = false;
  AppliquerParametresListeVoiles(p_liste);
}

void TFormVoileAPlat::MAJ() {
  // Once cleared, showing the window again no longer triggers a full update.
  f_invalide = false;
  std::string titre = kCaption;
  if (f_voileSk) titre += " - " + f_voileSk->f_identificateur;
  setWindowTitle(QString::fromStdString(titre));
  RafraichirVues();
}

// The "Apply" path: write the controls into the settings and all the sails of the list, then
// redraw. With no list the edits are not read, only the views and title are refreshed.
void TFormVoileAPlat::TBXItemModifyParamsClick() {
  AppliquerParametresListeVoiles(f_listeVoileSk);
  MAJ();
}

// Works in two steps: with p_lireEdits the controls replace the settings record, then the record
// is written into the sail. Without it the sail receives the record as it stands.
void TFormVoileAPlat::AppliquerParametres(t_VoileSk* p_voile, bool p_lireEdits) {
  t_configRecord_BroadseamsWindow& r = ReglagesFenetreBroadseams();
  if (p_lireEdits) {
    // Starting from a copy preserves the fields that have no control here, such as
    // AfterBroadseamingLimiteLargeurPanneauRatioCorde. The live record changes in one assignment
    // once all the controls are read.
    t_configRecord_BroadseamsWindow n = r;
    n.BeforeBroadseamingPanelsNumber = lireNombrePanneaux(EditBeforeBroadseamingPanelsNumber);
    n.EdgesDivisionCount = lireNombrePanneaux(EditEdgesDivisionCount);
    n.LuffPanelSize = lireTaille(EditLuffPanelSize);
    n.LeechPanelSize = lireTaille(EditLeechPanelSize);
    n.FootPanelSize = lireTaille(EditFootPanelSize);
    n.HeadPanelSize = lireTaille(EditHeadPanelSize);
    n.UnitIsPercentage = TBXRadioButtonPercentage->isChecked();
    n.DisplayAllVizad = TBXCheckBoxDisplayAllVizad->isChecked();
    n.PercentageMode = ComboBoxIntermediateValuesPercentCalculationMethod->currentIndex() == 1 ? 1 : 0;
    n.DetailsPercentageMode = ComboBoxDetailsIntermediateValuesPercentCalculationMethod->currentIndex() == 1 ? 1 : 0;
    n.ShowSmoothEdgeCurveVirtualLayout = CheckBoxShowSmoothVirtual->isChecked();
    n.ShowSmoothEdgeCurveRealLayout = CheckBoxShowSmoothReal->isChecked();
    n.UseSmoothEdgeCurveForMidMaxCalcVirtualLayout = CheckBoxSmoothCalcVirtual->isChecked();
    n.UseSmoothEdgeCurveForMidMaxCalcRealLayout = CheckBoxSmoothCalcReal->isChecked();
    n.BeforeBroadseamingReelEdgeDivisionAtEachSeam = CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam->isChecked();
    n.MiterCalculationMode = ComboBoxMiterCalculationFootRoach->currentIndex() == 1 ? 1 : 0;
    n.MiterCalculationWithAverage = ComboBoxMiterCalculationMethod->currentIndex() == 1 ? 1 : 0;
    n.DisplaySelectedBroadseamLengths = CheckBoxDisplaySelectedBroadseamLengths->isChecked();
    n.UseSkeletonColorIfMultipleVizadDisplayed = CheckBoxUseSkeletonColor->isChecked();
    n.DisplayValuesInAllUnits = CheckBoxDisplayValuesInAllUnits->isChecked();
    n.DetailsDisplayValuesInPercentageOfMid = CheckBoxDetailsInPercentageOfMid->isChecked();
    n.DetailsDisplayValuesInPercentage = CheckBoxDetailsInPercentage->isChecked();
    n.DetailsDisplayValuesInMM = CheckBoxDetailsInMM->isChecked();
    n.DetailsDisplaySums = CheckBoxDetailsSums->isChecked();
    n.ScaleVisuBroadseamsDetails = float(TrackBarScaleHoriz->value() / 10.0);
    n.DetailsShowVerticals = CheckBoxDetailsShowVerticals->isChecked();
    n.OneBroadseamDisplayMode =
        RadioOneBroadseamMidQuarter->isChecked() ? 1 : (RadioOneBroadseamDeciles->isChecked() ? 2 : 0);
    r = n;
  }
  if (!p_voile) return;
  // Every write below frees the sail's flat plans, which the views and the seam cache point into.
  oublierDonneesVoiles();
  p_voile->SetBeforeBroadseamingPanelsNumber(r.BeforeBroadseamingPanelsNumber);
  p_voile->SetedgesDivisionCount(r.EdgesDivisionCount);
  // With the option set, -1 is passed in place of a fixed count; otherwise this division follows
  // the same count as the other edges.
  p_voile->SetedgesDivisionCountForBeforeBroadseamingReel(r.BeforeBroadseamingReelEdgeDivisionAtEachSeam
                                                               ? -1
                                                               : r.EdgesDivisionCount);
  // The settings hold percentages and the sail holds fractions: 10.0 becomes 0.1. RafraichirVues
  // multiplies by 100 to show them again.
  p_voile->SetscaleGu(r.LuffPanelSize / 100);
  p_voile->SetscaleCh(r.LeechPanelSize / 100);
  p_voile->SetscaleBo(r.FootPanelSize / 100);
  p_voile->SetscaleTe(r.HeadPanelSize / 100);
  p_voile->SetmodePliBandeParallele(true);
  p_voile->SetcalculeMiterAvecRondBordure(r.MiterCalculationMode == 1);
  p_voile->SetcalculeMiterAvecMoyenne(r.MiterCalculationWithAverage == 1);
  p_voile->SetlimiteLargeurPanneauRatioCorde(r.AfterBroadseamingLimiteLargeurPanneauRatioCorde);
}

void TFormVoileAPlat::AppliquerParametresListeVoiles(t_liste_voiles* p_liste) {
  // A missing list (no current boat) is an empty one.
  if (!p_liste) return;
  // Only the first pass reads the controls; the other sails take the record it stored. Reading
  // once per sail would give them different sizes, since lireTaille rewrites the edits rounded:
  // 12.34 for the first sail, 12.3 for the next.
  for (int32_t i = 0; i < p_liste->Count(); ++i) AppliquerParametres(p_liste->get_voileSk(i), /*p_lireEdits=*/i == 0);
}

bool TFormVoileAPlat::EtatAvant() const { return TabControlAfterBefore->currentIndex() == 0; }

void TFormVoileAPlat::ChoisirOnglet(int32_t p_index) {
  // The block lasts until the end of the function, so the tab change does not call its handler.
  const QSignalBlocker bloque(TabControlAfterBefore);
  TabControlAfterBefore->setCurrentIndex(p_index);
}
bool TFormVoileAPlat::LayoutVirtuel() const { return RadioLayoutVirtual->isChecked(); }

int32_t TFormVoileAPlat::IndiceVoileCourante() const {
  if (!f_listeVoileSk || !f_voileSk) return -1;
  return f_listeVoileSk->getIndiceVoile(f_voileSk);
}

void TFormVoileAPlat::RafraichirVues() {
  // Forces the seam cache to be rebuilt, and that has to happen before the drawing calls that rely
  // on it.
  f_ElementsPretsPourAffichage = false;
  PreparerCouturesReelles();
  DessinerVuesPinces();
  DessinerBords();
  const t_configRecord_Units* unites = DisplayUnits();
  // Millimetres are the fallback when no display units are available.
  const t_Unite unite = unites ? unites->Small : TU_MM;
  TBXRadioButtonMillimeter->setText(QString::fromStdString(SymboleUnite(unite, TM_LONGUEUR, true, false)));
  LabelUnit->setText(CheckBoxDisplayValuesInAllUnits->isChecked() ? "Curves unit" : "Unit");
  // The counts and the luff and leech sizes are reread from the sail, not from the settings, so
  // the edits show what the current sail holds.
  if (f_voileSk) {
    EditBeforeBroadseamingPanelsNumber->setText(QString::number(f_voileSk->BeforeBroadseamingPanelsNumber()));
    EditEdgesDivisionCount->setText(QString::number(f_voileSk->edgesDivisionCount()));
    EditLeechPanelSize->setText(QString::fromStdString(FormatFixed(f_voileSk->scaleCh() * 100.0, 1)));
    EditLuffPanelSize->setText(QString::fromStdString(FormatFixed(f_voileSk->scaleGu() * 100.0, 1)));
  }
}

// Redraws the five broadseam views without marking the cache stale, which is why dock resizes call
// this and not RafraichirVues.
void TFormVoileAPlat::DessinerVuesPinces() {
  DessinerVueProjection();
  DessinerPinceSelectionnee();
  DessinerVueVerticale();
  DessinerVueAuSol();
  DessinerVueDetails();
}

// Drops pointers only; the seams and splines are not deleted here. The four lists are parallel and
// have to be cleared together.
void TFormVoileAPlat::viderCache() {
  f_listeCouturesReellesPourToutesVoiles.clear();
  f_listePincesReellesPourToutesVoiles.clear();
  f_listePincesAvantReellesPourToutesVoiles.clear();
  f_listePincesApresReellesPourToutesVoiles.clear();
}

// Has to be called before the sail's setters, not after: once the plans are freed, the pointers in
// the editors and cache dangle. Clearing the flag makes the next PreparerCouturesReelles rebuild
// everything.
void TFormVoileAPlat::oublierDonneesVoiles() {
  for (TGraphicEditor32* e : {GraphicEditorProjection, GraphicEditorOneBroadseam, GraphicEditorLuff, GraphicEditorLeech,
                              GraphicEditorMiter, GraphicEditorFoot, GraphicEditorHead, GraphicEditorDetails,
                              GraphicEditorVerticalValues, GraphicEditorAPlat})
    if (e) ViderEditeur(*e, true);
  viderCache();
  f_ElementsPretsPourAffichage = false;
}

void TFormVoileAPlat::PreparerCouturesReelles() {
  // Returns at once while the cache is current, so a caller that changed the sails or the layout
  // must clear the flag first.
  if (f_ElementsPretsPourAffichage || !f_listeVoileSk) return;
  viderCache();
  const bool tous = TBXCheckBoxDisplayAllVizad->isChecked();
  const bool virtuel = LayoutVirtuel();
  for (int32_t i = 0; i < f_listeVoileSk->Count(); ++i) {
    // Each sail gets an entry in all four lists before any test, even if it is then skipped. Index
    // i therefore means the same sail here and in f_listeVoileSk.
    auto& coutures = f_listeCouturesReellesPourToutesVoiles.emplace_back();
    auto& pinces = f_listePincesReellesPourToutesVoiles.emplace_back();
    auto& avant = f_listePincesAvantReellesPourToutesVoiles.emplace_back();
    auto& apres = f_listePincesApresReellesPourToutesVoiles.emplace_back();
    t_VoileSk* voile = f_listeVoileSk->get_voileSk(i);
    // Unless all sails are displayed, only the current one is filled; the others keep empty
    // entries.
    if (!voile || (voile != f_voileSk && !tous)) continue;
    try {
      t_plan_de_coupe* plan =
          virtuel ? voile->planDePinceHorizBeforeBroadseaming() : voile->planDePinceBeforeBroadseamingReel();
      // The plan with take-ups is read only for its before and after splines, needed when chord
      // lengths are shown in the real layout.
      if (!virtuel && CheckBoxDisplaySelectedBroadseamLengths->isChecked()) {
        t_plan_de_coupe* avecRecou = voile->planDePinceBeforeBroadseamingReelAvecRecou();
        if (avecRecou && avecRecou->arbre_zones())
          zone_panneaux::RemplirListCouturesAvecPince(*avecRecou->arbre_zones(), coutures, pinces, &avant, &apres);
        // The seams and darts of that first pass are discarded, because the call below fills both
        // lists again from the plan being displayed.
        coutures.clear();
        pinces.clear();
      }
      if (plan && plan->arbre_zones())
        zone_panneaux::RemplirListCouturesAvecPince(*plan->arbre_zones(), coutures, pinces, nullptr, nullptr);
    } catch (const std::exception& e) {
      // A sail whose plans do not build shows no broadseam.
      LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
      coutures.clear();
      pinces.clear();
    }
    // Gives each seam a dart slot, null where there is none, so that one index serves both lists.
    pinces.resize(coutures.size(), nullptr);
    // The before and after splines come from another plan and match the seams by position only. If
    // the counts differ, say 5 against 6, no pairing can be trusted: both lists are emptied and
    // then filled with six nulls. The same happens when they were never filled.
    if (avant.size() != coutures.size() || apres.size() != coutures.size()) {
      avant.clear();
      apres.clear();
    }
    avant.resize(coutures.size(), nullptr);
    apres.resize(coutures.size(), nullptr);
    // Lowest seam first, by the height of the middle of its ends.
    std::vector<float> hauteurs(coutures.size());
    // A null seam counts as height 0 instead of being dereferenced.
    for (size_t k = 0; k < coutures.size(); ++k)
      hauteurs[k] =
          coutures[k] ? (couture_ops::PDebut(*coutures[k])[1] + couture_ops::PFin(*coutures[k])[1]) / 2 : 0.0f;
    std::vector<size_t> ordre(coutures.size());
    std::iota(ordre.begin(), ordre.end(), size_t(0));
    // Indices are sorted rather than seams, so one order can be applied to all four lists. Heights
    // 3, 1, 2 give the order 1, 2, 0. Seams of equal height keep their order from the plan.
    std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return hauteurs[a] < hauteurs[b]; });
    auto permuter = [&ordre](auto& v) {
      // Reads from a copy, since writing in place would overwrite entries still to be moved.
      auto copie = v;
      for (size_t k = 0; k < ordre.size(); ++k) v[k] = copie[ordre[k]];
    };
    permuter(coutures);
    permuter(pinces);
    permuter(avant);
    permuter(apres);
  }
  // Set even if a sail failed to build, so the failed plans are not tried again at each redraw,
  // only after the flag is cleared.
  f_ElementsPretsPourAffichage = true;
}

// ---- Handlers -------------------------------------------------------------------------------

void TFormVoileAPlat::TBXCheckBoxDisplayAllVizadClick() {
  // The choice is also a stored setting, so it goes through the apply step; RafraichirVues then
  // rebuilds the cache, whose content depends on this box.
  AppliquerParametresListeVoiles(f_listeVoileSk);
  RafraichirVues();
}

void TFormVoileAPlat::UniteClick() {
  AppliquerParametresListeVoiles(f_listeVoileSk);
  RafraichirVues();
}

// No apply step is needed: the layout is read straight from the radio button when the cache is
// rebuilt.
void TFormVoileAPlat::RadioGroupBeforeBroadseamingLayoutClick() { RafraichirVues(); }

// The seam cache does not depend on the tab, so only the edge curves are redrawn.
void TFormVoileAPlat::TabControlAfterBeforeChange() { DessinerBords(); }

void TFormVoileAPlat::OptionMAJClick() {
  // Ignores the changes made by code while the controls are being filled.
  if (f_interfaceConnected) MAJ();
}

void TFormVoileAPlat::CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeamClick() {
  // This option changes a division count held by the sails, so a plain redraw would not be enough.
  if (f_interfaceConnected) TBXItemModifyParamsClick();
}

void TFormVoileAPlat::ComboBoxAdvancedChange() {
  if (!f_interfaceConnected) return;
  AppliquerParametresListeVoiles(f_listeVoileSk);
  RafraichirVues();
}

void TFormVoileAPlat::CheckBoxDisplaySelectedBroadseamLengthsClick() {
  if (!f_interfaceConnected) return;
  PlacerPanneauLongueursCordes();
  RafraichirVues();
}

void TFormVoileAPlat::PlacerPanneauLongueursCordes() {
  const bool montrer = CheckBoxDisplaySelectedBroadseamLengths->isChecked();
  TBXAlignmentPanelSelectedBroadseamChordLengths->setVisible(montrer);
  if (montrer) {
    const QRect r = TBXAlignmentPanelSelectedBroadseamParams->geometry();
    // QRect::bottom() is top + height - 1, so the + 1 reaches the real edge and 5 pixels of gap
    // follow. A panel at top 10 with height 20 has its bottom at 29 and puts this one at 35.
    TBXAlignmentPanelSelectedBroadseamChordLengths->move(r.left(), r.bottom() + 1 + 5);
  }
}

void TFormVoileAPlat::TBXItemAdvancedSettingsClick() {
  const t_configRecord_BroadseamsWindow& r = ReglagesFenetreBroadseams();
  // The previous state is saved and restored rather than set to true, so a call made while the
  // interface is idle leaves it idle.
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  ComboBoxMiterCalculationFootRoach->setCurrentIndex(borne01(r.MiterCalculationMode));
  ComboBoxMiterCalculationMethod->setCurrentIndex(borne01(r.MiterCalculationWithAverage));
  f_interfaceConnected = connecte;
  const int32_t largeur = GroupBoxGeneral->sizeHint().width();
  const int32_t hauteur = GroupBoxGeneral->sizeHint().height() + GroupBoxBroadseams->sizeHint().height() +
                          GroupBoxDetails->sizeHint().height() + GroupBoxLuffLeech->sizeHint().height();
  // The same command opens and closes the tool window.
  const bool montrer = !FormAdvancedSettings->isVisible();
  FormAdvancedSettings->resize(largeur, hauteur);
  FormAdvancedSettings->setVisible(montrer);
  // Placed once shown: its layout may keep it larger than asked.
  const QSize taille = FormAdvancedSettings->size();
  // Converted to screen coordinates because the tool window is placed on the screen. It ends 2
  // pixels inside the right edge and 32 above the parameters: a 430-wide window and a 300-wide
  // tool give x = 128.
  FormAdvancedSettings->move(
      mapToGlobal(QPoint(width() - taille.width() - 2, PanelParameters->geometry().top() - taille.height() - 32)));
}

void TFormVoileAPlat::BitBtnShowAssemClick() { DockAPlat->show(); }

void TFormVoileAPlat::ImageWarningAfterBroadseamingClick() { ShowMessage(kTexteAvertissementReprises); }

void TFormVoileAPlat::PanelLeechLuff2Resize() {
  // Equal stretches give the leech and the luff a third of the panel each before
  // broadseaming (the miter the last third) and half of it after, without pinning the
  // panel's minimum width.
  TBXAlignmentPanelMiter->setVisible(EtatAvant());
}

void TFormVoileAPlat::FormResize() {
  // The panels fill the height above the parameters.
  const int32_t h = std::max(height() - PanelParameters->height() - 25, 0);
  // Floating and hidden docks are left out, as they take no share of the window's height. The two
  // lists stay parallel, as resizeDocks requires. With a window 800 high and parameters of 150,
  // each dock asks for 625.
  QList<QDockWidget*> docks;
  QList<int> hauteurs;
  for (QDockWidget* d : {DockLeechLuff, DockBroadseams, DockAPlat, DockDetails, DockVertical})
    if (!d->isFloating() && !d->isHidden()) {
      docks << d;
      hauteurs << h;
    }
  if (!docks.isEmpty()) resizeDocks(docks, hauteurs, Qt::Vertical);
}

void TFormVoileAPlat::PlacerMarqueReset() {
  const QSlider* t = TrackBarScaleHoriz;
  // Pixels per slider step, with 11 pixels left out at each end of the track; the max avoids a
  // division by zero on an empty range. For a width of 222 and a range of 0 to 100 this is 2, so
  // position 50 lies at 2 × 50 + 11 = 111, and a mark 10 wide starts at 106 from the slider's
  // left.
  const double pas = double(t->width() - 22) / double(std::max(t->maximum() - t->minimum(), 1));
  const int32_t gauche =
      int32_t(std::lrint(pas * (50 - t->minimum()) + 11 - ShapeResetScaleHoriz->width() / 2.0)) + t->x();
  ShapeResetScaleHoriz->move(gauche, t->geometry().bottom() + 1);
}

// Letters toggle rather than choose: A and B both switch to the other tab, and the unit keys both
// ways between percentage and length. A true result makes eventFilter swallow the key, so it is
// not typed into an edit.
bool TFormVoileAPlat::FormKeyPress(char32_t p_touche) {
  switch (p_touche) {
    case U'%':
    case U'M':
    case U'U':
    case U'm':
    case U'u':
    case U'ù':
      // The other button is checked instead of unchecking this one, since an exclusive radio
      // button cannot be unchecked directly.
      if (TBXRadioButtonPercentage->isChecked())
        TBXRadioButtonMillimeter->setChecked(true);
      else
        TBXRadioButtonPercentage->setChecked(true);
      // setChecked does not emit clicked, so the handler is called explicitly.
      UniteClick();
      return true;
    case U'A':
    case U'B':
    case U'a':
    case U'b':
      ChoisirOnglet(EtatAvant() ? 1 : 0);
      // ChoisirOnglet keeps the tab's signal blocked, so the redraw is up to this caller.
      DessinerBords();
      return true;
    default:
      return false;
  }
}

bool TFormVoileAPlat::FormMouseWheel(bool p_versLeBas, int32_t p_xGlobal, int32_t p_yGlobal) {
  // 0 stands for the flat view and 1 for the broadseams view. With any other value the wheel is
  // not handled here and wheelEvent passes it to the base class.
  TGraphicEditor32* cible =
      f_idediteurSelect == 0 ? GraphicEditorAPlat : (f_idediteurSelect == 1 ? GraphicEditorProjection : nullptr);
  if (!cible) return false;
  // The zoom takes a point in the editor's own pixels, while the wheel event is received by the
  // window.
  const QPoint p = cible->mapFromGlobal(QPoint(p_xGlobal, p_yGlobal));
  const t_configRecord* reglages = SoftwareSettings();
  const bool inverse = reglages && reglages->Misc.InvertMouseWheelZoom;
  return cible->ZoomMolette(p.x(), p.y(), p_versLeBas, inverse, kFacteurZoomMolette);
}

void TFormVoileAPlat::showEvent(QShowEvent* p_event) {
  QMainWindow::showEvent(p_event);
  // The first update waits until the window is shown, unless MAJ has already run.
  if (f_invalide) MAJ();
}

void TFormVoileAPlat::resizeEvent(QResizeEvent* p_event) {
  QMainWindow::resizeEvent(p_event);
  FormResize();
}

void TFormVoileAPlat::wheelEvent(QWheelEvent* p_event) {
  const QPoint g = p_event->globalPosition().toPoint();
  // A negative vertical delta is a wheel turned down, towards the user.
  if (FormMouseWheel(p_event->angleDelta().y() < 0, g.x(), g.y()))
    p_event->accept();
  else
    QMainWindow::wheelEvent(p_event);
}

bool TFormVoileAPlat::eventFilter(QObject* p_objet, QEvent* p_event) {
  // The controls' last events while the window is freed.
  if (f_detruite) return false;
  if (p_event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(p_event);
    // Key_Return is the main key and Key_Enter the one on the numeric keypad; both apply the
    // parameters from these six edits.
    const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool editApply = p_objet == EditBeforeBroadseamingPanelsNumber || p_objet == EditEdgesDivisionCount ||
                           p_objet == EditLeechPanelSize || p_objet == EditLuffPanelSize ||
                           p_objet == EditFootPanelSize || p_objet == EditHeadPanelSize;
    if (entree && editApply) {
      TBXItemModifyParamsClick();
      return true;
    }
    const QString t = k->text();
    // Only keys that produce a single character are tested, so Shift or the arrows never reach
    // FormKeyPress. Digits are not among its cases and go on to the edit.
    if (t.size() == 1 && FormKeyPress(char32_t(t.at(0).unicode()))) return true;
  } else if (p_event->type() == QEvent::Resize) {
    if (p_objet == PanelLeechLuff2) {
      PanelLeechLuff2Resize();
    } else if (p_objet == DockLeechLuff) {
      DessinerBords();
    } else if (p_objet == DockDetails) {
      // Resizing the details dock can change the slider's width, so its reset mark is moved too.
      DessinerVuesPinces();
      PlacerMarqueReset();
    } else if (p_objet == DockBroadseams || p_objet == DockVertical || p_objet == DockAPlat) {
      DessinerVuesPinces();
    }
  } else if (p_event->type() == QEvent::MouseButtonPress) {
    if (p_objet == GraphicEditorAPlat) f_idediteurSelect = 0;
    // Position 50 is a scale of 5.0, the same position PlacerMarqueReset marks.
    if (p_objet == ShapeResetScaleHoriz) TrackBarScaleHoriz->setValue(50);
    if (p_objet == ImageWarningAfterBroadseaming) ImageWarningAfterBroadseamingClick();
  } else if (p_event->type() == QEvent::MouseButtonRelease) {
    if (p_objet == GraphicEditorProjection) {
      const QPointF p = static_cast<QMouseEvent*>(p_event)->position();
      GraphicEditorProjectionMouseUp(int32_t(p.x()), int32_t(p.y()));
    }
  }
  // Mouse and resize events are observed, not consumed: they still go on to their control.
  return QMainWindow::eventFilter(p_objet, p_event);
}
