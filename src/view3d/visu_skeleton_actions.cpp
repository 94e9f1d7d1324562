// The 3D view window's menu actions: display switches, saved view points and display
// configurations, view settings, background and window size.

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "platform/dialogs.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "view3d/listes_visu.h"
#include "view3d/textures_vue.h"
#include "view3d/visionneuse3d.h"

namespace {

// A typed ratio must exceed this to be applied.
constexpr double kRatioMinimal = 1e-6;
// "4/3" as the menu applies it.
constexpr double kRatioQuatreTiers = 1.3333334;

// Red is in the low byte: 0x0080FF gives red 1, green 128 / 255 and blue 0. Bits above the 24th
// are ignored.
TCouleurVisu couleurDepuisOctets(TColor p_couleur) {
  return TCouleurVisu(float(p_couleur & 0xFF) / 255.0f, float((p_couleur >> 8) & 0xFF) / 255.0f,
                      float((p_couleur >> 16) & 0xFF) / 255.0f);
}

// The ratio written with 5 decimals, fewer as it grows.
std::string texteRatio(double p_ratio) {
  return FormatFixed(p_ratio, DecimalsForMagnitude(std::fabs(p_ratio), 5, /*longLadder=*/false));
}

// The finite test is there for infinity, which would pass the comparison alone.
bool estRatioValide(double p_ratio) { return std::isfinite(p_ratio) && p_ratio > kRatioMinimal; }

// Takes 64 bits so that typed numbers can be tested before they are narrowed to int32_t.
bool dansTailleFenetre(int64_t p_valeur) { return p_valeur >= 1 && p_valeur <= kTailleMaxFenetreVisu; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Display switches

void TFormVisuSkeleton::brancherSwitches() {
  // Connects to triggered, which Qt emits for a user's click but not for setChecked. The code can
  // therefore set check marks, as SetConfigVisu does, without running SwitchClick.
  std::vector<QAction*> switches = {
      TBXItemPerspective, TBXItemOrthographic, TBXItemTransparency, TBXItem3DOutline, TBXItemTrihedron,
      TBXItemMailles, TBXItemNet, TBXItemVolume, TBXItemDrawTwice, TBXItemNodesIDs, TBXItemFacesIDs,
      TBXItemDepthTest, TBXItemAdaptativeDT, TBXItemRigOrder, TBXItemColorMaterial, TBXItemPhong,
      TBXItemBlinnPhong, TBXItemRefPlan, TBXItemRefScale, TBXItemAxis, TBXItemProjectOnMould, TBXItemPanelCheck,
      TBXItemAllVizad, TBXItemBoatMast, TBXItemNormales, TBXItemSailAsImage, TBXItemDebugOpenGL,
      TBXItemDisplayHideScripts, TBXSubmenuVerticals->menuAction(), TBXSubmenuSections->menuAction(),
      TBXSubmenuCurvaturesPolars->menuAction(), TBXSubmenuCurvaturesColours->menuAction()};
  // The vizad submenu's checkable items are picked up from the menu itself; the zoom panel's item
  // is left out because it has its own handler, which only shows or hides a panel.
  for (QAction* a : TBXSubmenuVizad->actions())
    if (a->isCheckable() && a != TBXItemZoomPanel) switches.push_back(a);
  for (QAction* a : {TBXItemWithOutlines, TBXItemDisplayYarnPasses, TBXItemDisplayYarns, TBXItemDrawAllBlack})
    switches.push_back(a);
  for (QAction* a : switches) {
    // Tape spreading keeps its state in f_eclatementTapes and has its own click method, so it must
    // not also go through SwitchClick.
    if (a == TBXSubmenuTapeSpreading->menuAction()) continue;
    QObject::connect(a, &QAction::triggered, this, [this, a] { SwitchClick(a); });
  }
}

// Qt has already changed the check mark when this runs, so coche is the new state. Some switches
// only set a viewer property, others also rebuild the scene, and an item with no branch of its own
// falls to the last one, which refreshes and rebuilds everything. A new switch lands there unless
// it gets a branch.
void TFormVisuSkeleton::SwitchClick(QAction* p_item) {
  TVisionneuse3D& v = *f_visionneuse;
  const bool coche = p_item->isChecked();
  if (p_item == TBXItemPerspective || p_item == TBXItemOrthographic) {
    // Set while TBXSubmenuProjectionPopup copies the viewer's mode into the check marks, which
    // must not change the projection in return.
    if (f_synchroProjection) return;
    // The mode follows the item clicked and not its check mark, so clicking the item already
    // checked keeps its projection.
    v.SetModeProjectionCadree(p_item == TBXItemOrthographic ? MPOrtho : MPPerspective);
    v.Repaint();
  } else if (p_item == TBXItemTransparency) {
    v.Scene().SetUseTransparency(coche);
    v.Repaint();
  } else if (p_item == TBXItem3DOutline) {
    v.Scene().SetDraw3dOutline(coche);
    v.Repaint();
  } else if (p_item == TBXItemTrihedron) {
    v.SetTriedreVisible(coche);
  } else if (p_item == TBXItemMailles) {
    v.SetDessinMailles(coche);
  } else if (p_item == TBXItemNet) {
    v.SetDessinFilaire(coche);
  } else if (p_item == TBXItemVolume) {
    v.SetDessinVolume(coche);
  } else if (p_item == TBXItemDrawTwice) {
    v.SetDoubleDessin(coche);
  } else if (p_item == TBXItemNodesIDs) {
    v.SetDessinIndiceNoeuds(coche);
  } else if (p_item == TBXItemFacesIDs) {
    v.SetDessinIndiceFacettes(coche);
  } else if (p_item == TBXItemDepthTest) {
    v.SetDepthTest(coche);
    ReconstruireScene();
  } else if (p_item == TBXItemAdaptativeDT) {
    v.SetDepthTestMode(coche ? 1 : 0);
    ReconstruireScene();
  } else if (p_item == TBXItemRigOrder) {
    ReconstruireScene();
  } else if (p_item == TBXItemColorMaterial) {
    v.SetColorMaterial(coche);
    ReconstruireScene();
  } else if (p_item == TBXItemPhong || p_item == TBXItemBlinnPhong) {
    // Both marks are written from the item clicked, so a click that has just unchecked the active
    // one checks it again and exactly one stays checked.
    TBXItemPhong->setChecked(p_item == TBXItemPhong);
    TBXItemBlinnPhong->setChecked(p_item == TBXItemBlinnPhong);
  } else if (p_item == TBXItemNormales || p_item == TBXItemSailAsImage || p_item == TBXItemDebugOpenGL) {
    // Kept for the display configurations; they draw nothing.
  } else if (p_item == TBXItemDisplayHideScripts) {
    OuvrirFenetreScriptsFibres();
  } else {
    // "Yarns" first opens the string-scripts window when checked; then, as every other
    // switch of the vizad, the mould control and the rig, a full rebuild.
    if (p_item == TBXItemYarns && coche) OuvrirFenetreScriptsFibres();
    rafraichirEtReconstruire();
  }
}

// The sail is set before the window is refreshed or shown, so that it works on the current one. A
// window already open is refreshed in place; raise then brings it to the front in both cases.
void TFormVisuSkeleton::OuvrirFenetreScriptsFibres() {
  TFormShowHideStringScripts* fenetre = GetFormShowHideStringScripts();
  FormShowHideStringScripts = fenetre;
  fenetre->SetVoileSk(f_voileSk);
  if (fenetre->isVisible()) fenetre->MAJ();
  else fenetre->show();
  fenetre->raise();
}

// The member holds the state and the check mark is written from it, so the two agree whatever Qt
// did to the mark on the click.
void TFormVisuSkeleton::TBXItemTapeSpreadingClick() {
  f_eclatementTapes = !f_eclatementTapes;
  TBXSubmenuTapeSpreading->menuAction()->setChecked(f_eclatementTapes);
  invaliderVoileEtReconstruire();
}

// The value is kept in metres and edited in the user's small unit, or in millimetres with one
// decimal when no units are set: 0.002 m is edited as 2 mm. Accepting a value also switches the
// spreading on.
void TFormVisuSkeleton::TBXItemTapeSpreadingParamClick() {
  const t_configRecord_Units* unites = DisplayUnits();
  const t_Unite petite = unites ? unites->Small : TU_MM;
  const int32_t decimales = unites ? unites->DigitsSmall : 1;
  std::string valeur = ValeurToStrUnite(TU_M, petite, TM_LONGUEUR, f_facteurEclatementTapes, decimales,
                                        /*p_echelleLongue=*/false);
  const std::string invite =
      "Enter the tape layers spreading value (" + SymboleUnite(petite, TM_LONGUEUR, true, false) + ")";
  if (!InputQuery("Tape layers spreading", invite, valeur)) return;
  int32_t code = 0;
  const float facteur = StrToValeurUniteCode(valeur, TU_M, petite, TM_LONGUEUR, f_facteurEclatementTapes, code);
  // Text that can't be read, or a value that isn't finite, leaves both the old value and the
  // switch unchanged.
  if (code != 0 || !std::isfinite(facteur)) return;
  f_facteurEclatementTapes = facteur;
  f_eclatementTapes = true;
  TBXSubmenuTapeSpreading->menuAction()->setChecked(true);
  invaliderVoileEtReconstruire();
}

void TFormVisuSkeleton::TBXItemShowCoordinatesPanelClick() {
  PanelViewPointCoordinates->setVisible(TBXItemShowCoordinatesPanel->isChecked());
  MajPanneauCoordonnees();
}

void TFormVisuSkeleton::TBXItemZoomPanelClick() {
  // The item must be visible as well as checked: hiding the item hides the panel even if its check
  // mark remains.
  TBXAlignmentPanelZoom->setVisible(TBXItemZoomPanel->isVisible() && TBXItemZoomPanel->isChecked());
}

void TFormVisuSkeleton::TBXItemShowQuickBarClick(void*) { afficherBarreRapide(TBXItemQuickConfigMenu->isChecked()); }

// The viewer owns the projection mode, which can change by other ways than this menu, so the marks
// are read back from it each time the submenu opens.
void TFormVisuSkeleton::TBXSubmenuProjectionPopup() {
  f_synchroProjection = true;
  const bool ortho = f_visionneuse->ModeProjection() == MPOrtho;
  TBXItemOrthographic->setChecked(ortho);
  TBXItemPerspective->setChecked(!ortho);
  f_synchroProjection = false;
}

void TFormVisuSkeleton::TBXSubmenuViewModePopup() {
  const bool bougeVise = f_visionneuse->ModeRotation() == MRBougePointVise;
  // Every mode other than MRBougePointVise is shown as "move eye".
  TBXItemRotateView->setChecked(bougeVise);
  TBXItemMoveEye->setChecked(!bougeVise);
}

void TFormVisuSkeleton::TBXItemViewModeClick(QAction* p_item) {
  f_visionneuse->SetModeRotation(p_item == TBXItemRotateView ? MRBougePointVise : MRPhotoModeler);
}

// ---------------------------------------------------------------------------------------
// View points and display configurations

t_configVisu TFormVisuSkeleton::GetConfigVisu() const {
  // Flags are stored by position in SwitchesConfig, which SetConfigVisu reads in the same order.
  // Reordering that array would make a stored configuration set the wrong switches.
  t_configVisu config;
  const std::array<QAction*, 40> switches = SwitchesConfig();
  for (size_t i = 0; i < switches.size(); ++i) config.configFlags[i] = switches[i]->isChecked();
  return config;
}

// Only writes check marks and, if needed, refreshes the sections; since setChecked doesn't emit
// triggered, SwitchClick isn't run. The caller rebuilds the scene afterwards, as the
// configurations menu does.
void TFormVisuSkeleton::SetConfigVisu(const t_configVisu& p_config) {
  const std::array<QAction*, 40> switches = SwitchesConfig();
  for (size_t i = 0; i < switches.size(); ++i) switches[i]->setChecked(p_config.configFlags[i]);
  // The two radio pairs: the unchecked item of each pair follows its partner.
  TBXItemDisplayYarnPasses->setChecked(!TBXItemDisplayYarns->isChecked());
  TBXItemPerspective->setChecked(!TBXItemOrthographic->isChecked());
  // Verticals and sections are computed by the sections window, so it's brought up to date only
  // when one of them is shown.
  if (TBXSubmenuVerticals->menuAction()->isChecked() || TBXSubmenuSections->menuAction()->isChecked())
    RafraichirVisuSection(/*p_toutRafraichir=*/false, /*p_ouvrirParametres=*/true);
}

// Rebuilds the submenu from the list of view points, keeping its first entry. The lambdas below
// capture positions in that list, so this must be called again after an entry is added, removed or
// moved.
void TFormVisuSkeleton::RemplirMenuViewPoints() {
  // Works on a copy of the action list, because removeAction changes the menu's own list during
  // the loop.
  const QList<QAction*> anciens = TBXSubmenuViewPoints->actions();
  for (qsizetype i = 1; i < anciens.size(); ++i) {
    TBXSubmenuViewPoints->removeAction(anciens[i]);
    // The options submenu is shared by the entries and must outlive them. The others are deleted
    // through the event loop, since this may run while one of them is still handling a click.
    if (QMenu* m = anciens[i]->menu(); m && m != TBXSubmenuOptionsViewPoint) m->deleteLater();
    anciens[i]->deleteLater();
  }
  // The group holds only the entries of one filling; a new one makes the new entries exclusive
  // among themselves. Deleting a null pointer on the first call is allowed.
  delete f_groupeViewPoints;
  f_groupeViewPoints = new QActionGroup(this);
  for (int32_t i = 0; i < f_listeViewPoints->Count(); ++i) {
    const t_visuViewPoint vp = f_listeViewPoints->get_element(i);
    const std::string caption =
        vp.nom + " " + (vp.viewPoint.modeProjection == MPOrtho ? "[Ortho]" : "[persp]");
    QMenu* m = TBXSubmenuViewPoints->addMenu(QString::fromStdString(caption));
    QAction* a = m->menuAction();
    a->setData(i);
    a->setCheckable(true);
    a->setChecked(i == f_indiceViewPointCourant);
    f_groupeViewPoints->addAction(a);
    // The same option actions are put in each entry's menu. addAction doesn't take ownership, so
    // deleting these menus later leaves the options alive.
    for (QAction* option : TBXSubmenuOptionsViewPoint->actions()) m->addAction(option);
    // Since the options are shared, they can't tell which entry they were opened from; the index
    // is noted when the entry's menu opens.
    QObject::connect(m, &QMenu::aboutToShow, this, [this, i] { f_indiceViewPointMenu = i; });
    QObject::connect(a, &QAction::triggered, this, [this, i] { ViewPointClick(i); });
  }
  // With nothing saved the submenu would open empty: it is greyed instead.
  TBXSubmenuViewPoints->menuAction()->setEnabled(f_listeViewPoints->Count() > 0);
}

// Same method as RemplirMenuViewPoints, for the display configurations: the first entry stays, the
// others are made again from the list, and the indices captured are valid until the list changes.
void TFormVisuSkeleton::RemplirMenuConfigurations() {
  const QList<QAction*> anciens = TBXSubmenuConfigurations->actions();
  for (qsizetype i = 1; i < anciens.size(); ++i) {
    TBXSubmenuConfigurations->removeAction(anciens[i]);
    // Deferred deletion matters here: the click handler below calls this method again, which
    // discards the very menu whose signal is being handled.
    if (QMenu* m = anciens[i]->menu(); m && m != TBXSubmenuOptionsConfig) m->deleteLater();
    anciens[i]->deleteLater();
  }
  delete f_groupeConfigs;
  f_groupeConfigs = new QActionGroup(this);
  for (int32_t i = 0; i < f_listeConfigsVisu->Count(); ++i) {
    QMenu* m = TBXSubmenuConfigurations->addMenu(QString::fromStdString(f_listeConfigsVisu->get_element(i).nom));
    QAction* a = m->menuAction();
    a->setData(i);
    a->setCheckable(true);
    a->setChecked(i == f_indiceConfigCourante);
    f_groupeConfigs->addAction(a);
    for (QAction* option : TBXSubmenuOptionsConfig->actions()) m->addAction(option);
    QObject::connect(m, &QMenu::aboutToShow, this, [this, i] { f_indiceConfigMenu = i; });
    QObject::connect(a, &QAction::triggered, this, [this, i] {
      // The list may have become shorter since the menu was filled, so the captured index is
      // checked before use.
      if (i >= f_listeConfigsVisu->Count()) return;
      SetConfigVisu(f_listeConfigsVisu->get_element(i));
      // The index is stored before the menu is filled again, because the filling places the check
      // mark from it. The scene comes last, when all the switches have their new state.
      f_indiceConfigCourante = i;
      RemplirMenuConfigurations();
      ReconstruireScene();
    });
  }
  TBXSubmenuConfigurations->menuAction()->setEnabled(f_listeConfigsVisu->Count() > 0);
  PlacerQuickBar();
}

// ---------------------------------------------------------------------------------------
// View settings and background

void TFormVisuSkeleton::AppliquerConfigView3D() {
  const t_configRecord_View3D& s = ConfigVisu3D().View3D;
  TVisionneuse3D& v = *f_visionneuse;
  ChargerModeleEchelle();
  // The rules panel's font, and its line height from it.
  if (s.MRulesPanelFontSize > 0) {
    QFont police = TBXLabelMRules->font();
    police.setPointSize(s.MRulesPanelFontSize);
    TBXLabelMRules->setFont(police);
    ListBoxGaugeVS->setFont(police);
  }
  // The line height is 1.625 times the font size, rounded: size 8 gives 13 and size 10 gives 16.
  // It's outside the test above, so a size of 0 gives a height of 0 while the font stays as it
  // was.
  f_hauteurItemGauge = int32_t(std::lrint(s.MRulesPanelFontSize * 1.625));
  // Both colours must be set before RechargerFondDegrade is called, since the gradient copies them
  // into its pixels when it's built.
  v.SetCouleurFond(couleurDepuisOctets(s.BackGroundColor));
  v.SetCouleurFondDegrade(couleurDepuisOctets(s.BackGroundColorShadingOff));
  v.SetLineWidth(s.LineWidth);
  v.SetSelection3DActive(s.Selection3DActive);
  v.SetSelection3DOpenGL(s.Selection3DOpenGL);
  v.SetSelectionContinue(s.Hint3DActive);
  v.SetNearClipPlanDist(s.NearClipPlanDist);
  v.SetFarClipPlanDist(s.FarClipPlanDist);
  v.SetHideMouseOn3DViewRotation(s.HideMouseOn3DViewRotation);
  v.SetFactMouvement(s.FactMouvement);
  v.SetFactRotation(s.FactRotation);
  v.SetAMD_mode(s.AMD_Mode);
}

// The configured picture takes precedence; the gradient is tried only when the path is empty or
// isn't a regular file.
void TFormVisuSkeleton::ChargerImageFond() {
  const t_configRecord_View3D& s = ConfigVisu3D().View3D;
  std::error_code erreur;
  // The overload with an error code reports an unreadable path as false instead of throwing.
  if (!s.BackgroundPicture.empty() && std::filesystem::is_regular_file(s.BackgroundPicture, erreur)) {
    f_visionneuse->LoadTextureFromBitmap(s.BackgroundPicture, nullptr, /*p_fond=*/true, /*p_crop=*/true,
                                         s.BackgroundPictureFlipVertAxis);
    f_visionneuse->Repaint();
    return;
  }
  RechargerFondDegrade();
}

void TFormVisuSkeleton::RechargerFondDegrade() {
  // With shading off, the current background is left alone; a caller that wants it gone must
  // remove it first, as AnnulerImageFond does.
  if (!ConfigVisu3D().View3D.BackGroundShadingOff) return;
  f_visionneuse->LoadTextureDegrade();
  f_visionneuse->Repaint();
}

void TFormVisuSkeleton::AnnulerImageFond() {
  PanelConfirmationLoadBackground->hide();
  f_visionneuse->RemoveTextureFond();
  f_visionneuse->Repaint();
  // The path is forgotten too, otherwise the next ChargerImageFond would load the picture again.
  // The gradient then takes its place if shading is on; if not, the plain background painted above
  // stays.
  ConfigVisu3D().View3D.BackgroundPicture.clear();
  RechargerFondDegrade();
}

void TFormVisuSkeleton::TimerMRulesFileNotFoundTimer() {
  // A QTimer repeats by default; stopping it here makes the panel's display last for one interval
  // only. The two methods below work the same way.
  TimerMRulesFileNotFound->stop();
  TBXAlignmentPanelMRulesFileNotFound->hide();
}

void TFormVisuSkeleton::TimerDebugMessageTimer() {
  TimerDebugMessage->stop();
  PanelDebugMessage->hide();
}

void TFormVisuSkeleton::TimerConfirmationLoadBackgroundTimer() {
  TimerConfirmationLoadBackground->stop();
  PanelConfirmationLoadBackground->hide();
}

// ---------------------------------------------------------------------------------------
// Window size and ratio

void TFormVisuSkeleton::GetTailleVue(int32_t& pv_largeur, int32_t& pv_hauteur) const {
  // The view's height is the window's without the status bar. SetTailleVue adds the bar back, so a
  // size read here can be given to it unchanged: with a bar of 20, a view of 800 x 600 is a window
  // of 800 x 620.
  pv_largeur = width();
  pv_hauteur = height() - HauteurBarreEtat();
}

void TFormVisuSkeleton::SetTailleVue(int32_t p_largeur, int32_t p_hauteur) {
  // A size out of range is ignored as a whole, not brought back to the limit.
  if (!dansTailleFenetre(p_largeur) || !dansTailleFenetre(p_hauteur)) return;
  resize(p_largeur, p_hauteur + HauteurBarreEtat());
  PlacerControles();
}

// Keeps the width and derives the height: 1200 wide at 1.3333334 gives 899.99996, rounded to 900.
// f_OnRatioChange is told before the height is tested, so it may receive a ratio that leads to no
// resize.
void TFormVisuSkeleton::SetRatioFenetre(void* p_sender, double p_ratio) {
  if (!estRatioValide(p_ratio)) return;
  if (f_OnRatioChange) f_OnRatioChange(p_sender, p_ratio);
  const double hauteur = std::nearbyint(width() / p_ratio);
  // A tiny ratio gives a huge height; it's capped while still a double, so that the conversion to
  // an integer stays in range before the test.
  if (!dansTailleFenetre(int64_t(std::min(hauteur, 1e9)))) return;
  resize(width(), int32_t(hauteur) + HauteurBarreEtat());
  PlacerControles();
}

// Sets both dimensions and announces their ratio. The height is computed back from the ratio, and
// rounding returns it to p_hauteur: 800 / (800 / 600) gives 600.
void TFormVisuSkeleton::SetTailleClientRatio(void* p_sender, int32_t p_largeur, int32_t p_hauteur) {
  if (!dansTailleFenetre(p_largeur) || !dansTailleFenetre(p_hauteur)) return;
  const double ratio = double(p_largeur) / p_hauteur;
  if (f_OnRatioChange) f_OnRatioChange(p_sender, ratio);
  resize(p_largeur, int32_t(std::lrint(p_largeur / ratio)) + HauteurBarreEtat());
  PlacerControles();
}

void TFormVisuSkeleton::TBXItemRatio43Click() { SetRatioFenetre(TBXItemRatio43, kRatioQuatreTiers); }

// A plain number is applied at once. Other text, such as 16/9, is evaluated as an expression and
// its result is shown for confirmation, since the user hasn't seen that value yet.
void TFormVisuSkeleton::TBXItemRatioCustomClick() {
  int32_t largeur = 0, hauteur = 0;
  GetTailleVue(largeur, hauteur);
  // A view without height has no ratio, so the field opens empty instead of dividing by zero.
  std::string texte = hauteur > 0 ? texteRatio(double(largeur) / hauteur) : std::string();
  if (!InputQuery("Window ratio", "Window ratio (value or expression)", texte)) return;
  double ratio = 0;
  if (ValReal(texte, ratio) == 0) {
    if (estRatioValide(ratio)) SetRatioFenetre(TBXItemRatioCustom, ratio);
    // Text read as a number ends here even if its value is refused; it isn't tried again as an
    // expression.
    return;
  }
  ratio = EvaluerExpression(texte);
  if (!estRatioValide(ratio)) return;
  if (MessageDlg("Coefficient = " + texteRatio(ratio) + ".  Apply?", mtConfirmation, mbYesNo) == mrYes)
    SetRatioFenetre(TBXItemRatioCustom, ratio);
}

void TFormVisuSkeleton::TBXSubmenuWindowRatioPopup() {
  TBXItemRatioBitmap->setVisible(f_visionneuse->HasBackGroundBitmap());
}

void TFormVisuSkeleton::TBXItemRatioBitmapClick() {
  TVisionneuse3D& v = *f_visionneuse;
  // The index is compared with the list again before the entry is read.
  if (!v.HasBackGroundBitmap() || v.indiceTextureFond() >= v.ListTextures().Count()) return;
  const t_textureInfo info = v.ListTextures().get_Element(v.indiceTextureFond());
  if (info.OriginalTexHeight <= 0) return;
  // Uses the picture's original size, since the texture's own dimensions are enlarged to powers of
  // two and would give another ratio.
  SetRatioFenetre(TBXItemRatioBitmap, double(info.OriginalTexWidth) / info.OriginalTexHeight);
}

// The text is split by hand, so whatever separates the two numbers doesn't matter: "1024 x 768"
// and "1024*768" both give 1024 and 768. With a single number the height text stays empty and
// nothing is changed.
void TFormVisuSkeleton::TBXItemSetWidthHeightClick() {
  int32_t largeur = 0, hauteur = 0;
  GetTailleVue(largeur, hauteur);
  std::string texte = std::to_string(largeur) + " x " + std::to_string(hauteur);
  if (!InputQuery("Window size", "Window width && height", texte)) return;
  // The leading digits give the width, every digit after them the height.
  size_t i = 0;
  std::string texteLargeur, texteHauteur;
  while (i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i]))) texteLargeur += texte[i++];
  for (; i < texte.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(texte[i]))) texteHauteur += texte[i];
  int64_t l = 0, h = 0;
  if (!TryStrToInt64(texteLargeur, l) || !TryStrToInt64(texteHauteur, h)) return;
  // Tested in 64 bits, before the casts below, so that a long number can't be cut down to an
  // acceptable one.
  if (!dansTailleFenetre(l) || !dansTailleFenetre(h)) return;
  SetTailleClientRatio(TBXItemSetWidthHeight, int32_t(l), int32_t(h));
}
