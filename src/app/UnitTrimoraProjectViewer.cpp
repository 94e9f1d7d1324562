#include "app/UnitTrimoraProjectViewer.h"
#include "view3d/submenu_entry_click.h"

#include "platform/desktop_integration.h"

#include "platform/streams.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPixmap>
#include <QScreen>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>

#include "app/agent/mobile_projects.h"
#include "app/FormSplash.h"
#include "app/startup.h"
#include "app/command_line.h"
#include "app/viewer_hints.h"
#include "app/viewer_settings_text.h"
#include "app/viewer_windows.h"
#include "app/widgets/combo_item_hint.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/gauge_parameters.h"
#include "config/hote_logiciel.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/Unit_Logger.h"
#include "foundation/scalar_lists.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/window/combo_hint_hook.h"
#include "app_records/UnitAppProjects.h"
#include "platform/machine.h"
#include "platform/qt/window_helpers.h"
#include "platform/registry.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/detacher_enfants.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/form_visu_section.h"

namespace {

// The window frame before the window manager tells it: side and bottom borders, title bar.
constexpr int kCadreEstime = 4, kTitreEstime = 28;

t_configRecord* configurationLogiciel() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

}  // namespace

int32_t GaucheMessageAffiche(int32_t p_largeurContenu, int32_t p_largeurPanneau) {
  return int32_t(std::nearbyint(p_largeurContenu / 2.0 - p_largeurPanneau / 2.0));
}

void BrancherVisuSection(TFormVisuSkeleton& p_visu, TFormVisuSection* p_sections) {
  p_visu.f_visuSection = p_sections;
  if (!p_sections) return;
  p_sections->f_OnReconstruireScene = [&p_visu] { p_visu.ReconstruireScene(); };
  // The saved configuration was applied before the sections window was known.
  if (p_visu.TBXSubmenuVerticals->menuAction()->isChecked() || p_visu.TBXSubmenuSections->menuAction()->isChecked())
    p_visu.RafraichirVisuSection(/*p_toutRafraichir=*/false, /*p_ouvrirParametres=*/false);
}

// ---------------------------------------------------------------------------------------
// Construction

TFormTrimoraProjectViewer::TFormTrimoraProjectViewer(QWidget* p_parent) : QMainWindow(p_parent) {
  creerControles();
  brancherDocument();
  f_services.f_lancerMiseAJour = [this] { TBXItemNewVersionAvailableClick(); };
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) f_arguments.push_back(arguments[i].toStdString());
}

TFormTrimoraProjectViewer::~TFormTrimoraProjectViewer() {
  if (f_creee && !f_detruite) FormDestroy();
  DesinstallerHoteLogiciel(&f_document);
  if (f_visu && f_visu->parent() == PanelContent) {
    // The docked 3D view window is the table's to free, not this window's.
    f_visu->setParent(nullptr);
  }
  // The actions' and controls' signals reach this window's slots, and the splitter's filter
  // sees every event of the application; its children outlive this destructor while QWidget
  // frees them.
  DetacherEnfantsFenetre(*this, {f_filtreSeparateur.data()});
  // A splash whose timer never ran (no event loop) goes with the window.
  delete f_splash.data();
}

void TFormTrimoraProjectViewer::FormCreate() {
  f_creee = true;
  // Defaults before anything is read: not batch, unchanged, the settings file's defaults.
  f_modeBatch = -1;
  f_document.MarquerEnregistre();
  const t_reglagesFichierSettings defaut = ReglagesFichierSettingsDefaut();
  f_adresseInstallateur = defaut.adresseInstallateur;
  f_scriptOnline = defaut.scriptOnline;
  f_suffixeBibliotheque = defaut.suffixeBibliotheque;
  f_nouvelleVersion = defaut.nouvelleVersion;
  LireLigneDeCommande(f_arguments);
  AppliquerPlacement();
  // The settings file and the hints, fresh.
  f_hintsCles.Clear();
  f_hintsTextes.Clear();
  ChargerFichierSettings();
  ChargerFichierHints();
  f_versionTexte = FormatDateInteger(kVersionViewer);
  // The document answers what the libraries ask of the program.
  InstallerHoteLogiciel(&f_document);
  brancherEvenementsLogiciel();
  // No project loaded, an empty library.
  f_document.ViderProjetsCharges();
  f_document.ViderBibliotheque();
  if (kModeAgentCompile) ChargerBibliothequeSailSpec();
  ConfigurerModeAgent(/*p_bibliothequeAvecSailSpec=*/f_document.ListeSailSpec()->Count() > 0);
  TBXSubmenuItemProjectSelected->menuAction()->setVisible(false);
  // The splash shows while the rest is prepared.
  auto* splash = new TFormSplashTrmViewer(this);
  splash->SetModeAgent(kModeAgentCompile);
  splash->OnFermeture = [this] {
    if (f_visu) f_visu->update();
  };
  splash->Centrer();
  splash->show();
  splash->repaint();
  f_splash = splash;
  // The online window: its site address from the settings, when one is set.
  if (const t_configRecord* c = configurationLogiciel(); c && !c->KwoOnlineServices.Host.empty()) {
    t_transportViewerOnline transport = TransportViewerOnline();
    transport.AdresseSite = c->KwoOnlineServices.Host;
    if (transport.AdresseSite.back() != '/') transport.AdresseSite += '/';
    DefinirTransportViewerOnline(transport);
  }
  f_formOnline = std::make_unique<TFormTrimoraViewerOnline>(this);
  f_formOnline->FormCreate();
  // The news page goes to the desktop's browser; the user learns when none answers.
  f_formOnline->f_ouvrirAdresse = OuvrirAvecBureauOuSignaler;
  // Started in the background: stays hidden.
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) setVisible(false);
  // No project, no current sail.
  f_formSunPosParams.reset();
  f_document.ReinitialiserProjet();
  f_selectionApp = std::make_unique<t_selectionAppProjets>();
  if (const t_configRecord* c = configurationLogiciel()) f_selectionApp->LastLogin = c->BrevixMobile.LastLoginUsed;
  std::srand(unsigned(std::time(nullptr)));
  f_threadSleepMode = std::make_unique<t_SMThread>();
  f_threadSleepMode->f_OnGoNextStep = [this] {
    if (f_visu) f_visu->PasModeVeille();
  };
  ImageLogo->setToolTip(QString::fromStdString(TexteHintLogo()));
  // Files dropped on the window open; the window sees its controls' keys first.
  setAcceptDrops(true);
  qApp->installEventFilter(this);
  // No window ratio yet: the first show measures it.
  f_ratioFenetre = -1.0;
  // Commands this viewer does not offer.
  TBXSubmenuItemFabricSheet->menuAction()->setVisible(false);
  TBXItemOpenTqv->setVisible(false);
  TBXItemSaveTqv->setVisible(false);
  // The sail types of "New sail": short names (the default identifiers), captions, enabled.
  f_nomsTypesVoiles.Clear();
  f_nomsCourtsTypesVoiles.Clear();
  f_typesVoilesAgent.clear();
  t_liste_Boolean actifs;
  FillSailTypeNames(f_nomsCourtsTypesVoiles, f_nomsTypesVoiles, &actifs);
  for (int32_t i = 0; i < actifs.Count(); ++i) f_typesVoilesAgent.push_back(actifs.GET_valeur(i));
  TBXSubmenuItemSailSelected->setTitle(f_document.GetVoileCourante() ? "Select sail" : "No sail");
  TBXItemEditCurrentSail->setEnabled(f_document.GetVoileCourante() != nullptr);
}

void TFormTrimoraProjectViewer::ConfigurerModeAgent(bool p_bibliothequeAvecSailSpec) {
  f_modeAgentDisponible = p_bibliothequeAvecSailSpec && kModeAgentCompile;
  f_modeAgent = f_modeAgentDisponible;
}

void TFormTrimoraProjectViewer::LireLigneDeCommande(const std::vector<std::string>& p_arguments) {
  f_modeBatch = LireModeLigneCommande(p_arguments).modeBatch;
}

// The events of the installed host (the document, which answers the current sail, boat
// and rules from its own state).
void TFormTrimoraProjectViewer::brancherEvenementsLogiciel() {
  if (!TrimoraSoftware) return;
  t_hoteLogiciel& s = HoteLogiciel();
  s.f_OnElementPopup = [this](const std::string& p_id, const std::string& p_genre, t_element3D* p_element,
                              int32_t x, int32_t y, bool p_rafraichir, const std::string& p_caption) {
    AppliquerMateriauPanneau(p_id, p_genre, p_element, x, y, p_rafraichir, p_caption);
  };
  s.f_OnAmbiguityPopup = [this](TStringList* p_ids, TStringList* p_genres, t_liste_elements_3d* p_elements,
                                int32_t x, int32_t y, bool p_rafraichir) {
    AppliquerMateriauPanneaux(p_ids, p_genres, p_elements, x, y, p_rafraichir);
  };
  s.f_OnMainMessage = [this](TMessage& p_message) { WMDropFiles(p_message); };
  s.f_OnSettingsApplied = [this] { AppliquerReglages(); };
  s.f_OnConfirmation = [this](const std::string& p_id) { return ConfirmerNomPanneau(p_id); };
  s.f_OnSailModified = [this](int32_t) { RafraichirAffichage(); };
}

TFormVisuSkeleton* TFormTrimoraProjectViewer::FormVisu() const { return f_visu.data(); }


// ---------------------------------------------------------------------------------------
// Placement and toolbar layout

void TFormTrimoraProjectViewer::AppliquerPlacement() {
  const t_configRecord* c = configurationLogiciel();
  const t_configWindow w = c ? c->confWindows.confFormMainTrimora2004 : t_configWindow{false, -1, 0, 0, 0, 0};
  const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  if (f_modeBatch == 0) {
    // A batch process shows nothing: its view, and so its pictures, keep the designed
    // size whatever screen there is.
    resize(kLargeurClientConception, kHauteurClientConception);
  } else if (w.width < 0 || !ecran) {
    // A first start: the work area, maximised; back to normal, the window keeps the area
    // less a frame, its title bar inside.
    resize(kLargeurClientConception, kHauteurClientConception);
    if (ecran) {
      const QRect zone = ecran->availableGeometry();
      setGeometry(zone.adjusted(kCadreEstime, kTitreEstime, -kCadreEstime, -kCadreEstime));
      f_maximiserAuPremierAffichage = true;
    }
  } else {
    setGeometry(w.left, w.top, w.width, w.height);
    // Closed maximised, it opens maximised again.
    const QRect zone = ecran->availableGeometry();
    f_maximiserAuPremierAffichage =
        w.width >= zone.width() - 2 * kCadreEstime && w.height >= zone.height() - kTitreEstime - kCadreEstime;
    LimiterFormeAEcran(*this);
  }
  if (c && !c->confWindows.isreset) chargerBarresOutils();
}

void TFormTrimoraProjectViewer::SauverPlacement() {
  // A batch process never showed a window: the user's placement stays as it was.
  if (f_modeBatch == 0) return;
  sauverBarresOutils();
  if (!TrimoraSoftware) return;
  const QRect g = geometry();
  TrimoraSoftware->f_settings->SetConfigWindow(kNomFenetrePrincipale, g.width(), g.height(), g.y(), g.x(),
                                               isVisible());
}

std::string TFormTrimoraProjectViewer::cleBarresOutils() const {
  std::string base = TrimoraSoftware && !TrimoraSoftware->f_registryPath.empty() ? TrimoraSoftware->f_registryPath
                                                                                   : std::string(kViewerRegistryPath);
  if (base.empty() || base.front() != '\\') base.insert(base.begin(), '\\');
  if (base.back() != '\\') base += '\\';
  return base + "Windows\\" + kNomFenetrePrincipale + "\\ToolbarsX";
}

void TFormTrimoraProjectViewer::chargerBarresOutils() {
  try {
    TRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(cleBarresOutils())) return;
    TRegistryValue valeur;
    if (!reg.ReadValue("State", valeur) || valeur.Type != REG_BINARY) return;
    restoreState(QByteArray(valeur.Data.data(), qsizetype(valeur.Data.size())));
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, "FormTrimoraProjectViewer",
                           std::string("The toolbar layout could not be read: ") + e.what());
  }
}

void TFormTrimoraProjectViewer::sauverBarresOutils() {
  try {
    TRegistry reg;
    if (!reg.OpenKey(cleBarresOutils(), true)) return;
    const QByteArray etat = saveState();
    reg.WriteBinaryData("State", std::string_view(etat.constData(), size_t(etat.size())));
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, "FormTrimoraProjectViewer",
                           std::string("The toolbar layout could not be saved: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------------
// Start-up routine

void TFormTrimoraProjectViewer::InitialiserFenetrePrincipale() {
  SignalerEtapeDemarrage("InitialiserFenetrePrincipale");
  f_fenetrePrincipalePrete = true;
  MettreAJourMenusFichiers();
  if (auto* ajustement = dynamic_cast<TFormTrianguCorrectionFromMRU*>(FormTrianguCorrectionFromMRU()))
    ajustement->f_GaugeParameters = f_document.GetGaugeParameters();
  installerHintCombos();
  dockerFormVisu();
  // The version server is asked only when the user allowed it and named a real one.
  if (const t_configRecord* c = configurationLogiciel(); c && VerificationVersionPermise(*c))
    AfficherPageOnline(/*p_afficher=*/false);
  amenerPanneauxDevant();
  TBXItemShowAdjustmentProgress->setVisible(false);
  TBXItemOpenBrevixAppProject->setVisible(f_modeAgent);
  TBXItemOpenBrevixAppProject->setEnabled(f_modeAgentDisponible);
  TBXSubmenuItemAppPictures->menuAction()->setVisible(f_modeAgent);
  // The agent commands are hidden and never run without agent mode.
  TBXSubmenuItemNewSail->menuAction()->setVisible(f_modeAgent);
  TBXItemEditCurrentSail->setVisible(f_modeAgent);
  TBXItemExcelExport->setVisible(f_modeAgent);
  // The rig configuration menu shows once the open project has configurators.
  TBXSubmenuItemRigConfigPopup();
  majVisibiliteAvance();
  garderBarreDroite();
  // The timers of the file to load and of batch mode start once the window is ready.
  TimerFileLoading->start();
  if (f_modeBatch == 0)
    TimerBatch->start();
  else
    TimerBatch->stop();
}

// The input windows' drop-down lists show each entry's comment and picture beside it.
void TFormTrimoraProjectViewer::installerHintCombos() {
  auto* hint = new TComboItemHint(this);
  SetComboItemHintHook([hint](QComboBox& p_combo, int32_t p_item, const QPixmap& p_image, const std::string& p_commentaire) {
    if (p_item < 0) {
      hint->hide();
      return;
    }
    hint->f_image = p_image;
    const QString texte = p_commentaire.empty() ? p_combo.itemText(p_item) : QString::fromStdString(p_commentaire);
    ShowHintAtCursor(*hint, (p_combo.objectName() + p_combo.itemText(p_item)).toStdString(), texte, QCursor::pos());
  });
}

void TFormTrimoraProjectViewer::configurerMenusOuvrirEnregistrer() {
  auto bouton = [](QToolBar* p_barre, QMenu* p_menu) {
    return qobject_cast<QToolButton*>(p_barre->widgetForAction(p_menu->menuAction()));
  };
  QToolButton* ouvrir = bouton(TBXToolbarFiles, TBXSubmenuItemOpenProject);
  QToolButton* enregistrer = bouton(TBXToolbarFiles, TBXSubmenuItemSave);
  QObject::disconnect(TBXSubmenuItemOpenProject->menuAction(), &QAction::triggered, this, nullptr);
  QObject::disconnect(TBXSubmenuItemSave->menuAction(), &QAction::triggered, this, nullptr);
  if (!f_modeAgent) {
    // A plain "Open..." button: its click opens the file dialog, not a menu of one entry
    // (holding it still shows that menu).
    if (ouvrir) ouvrir->setPopupMode(QToolButton::DelayedPopup);
    connect(TBXSubmenuItemOpenProject->menuAction(), &QAction::triggered, this,
            [this] { TBXItemOpenProject->trigger(); });
    TBXItemOpenProjectOnline->setVisible(false);
    TBXItemOpenProject->setVisible(true);
    TBXSeparatorOpen->setVisible(TBXItemOpenProject->isVisible());
    return;
  }
  for (QToolButton* b : {ouvrir, enregistrer})
    if (b) b->setPopupMode(QToolButton::MenuButtonPopup);
  for (QAction* a : {TBXItemOpenProjectOnline, TBXItemSaveOnline, TBXItemOpenProject, TBXItemSave,
                     TBXItemSaveWebPresentation})
    a->setVisible(true);
  TBXSeparatorOpen->setVisible(true);
  const t_configRecord* c = configurationLogiciel();
  const bool enLigne = c && c->BrevixConnection.DefaultModeIsOnline;
  QAction* ouvrirDefaut = enLigne ? TBXItemOpenProjectOnline : TBXItemOpenProject;
  QAction* enregistrerDefaut = enLigne ? TBXItemSaveOnline : TBXItemSave;
  TBXSubmenuItemOpenProject->setTitle(ouvrirDefaut->text());
  TBXSubmenuItemSave->setTitle(enregistrerDefaut->text());
  connect(TBXSubmenuItemOpenProject->menuAction(), &QAction::triggered, this,
          [ouvrirDefaut] { ouvrirDefaut->trigger(); });
  connect(TBXSubmenuItemSave->menuAction(), &QAction::triggered, this,
          [enregistrerDefaut] { enregistrerDefaut->trigger(); });
}

void TFormTrimoraProjectViewer::dockerFormVisu() {
  TFormVisuSkeleton* visu = f_services.f_formVisu ? f_services.f_formVisu() : FormVisuSkeleton();
  if (!visu) return;
  f_visu = visu;
  visu->StatusBarVisuSkeleton->hide();
  visu->Align = alClient;
  visu->setParent(PanelContent, Qt::Widget);
  PanelContent->layout()->addWidget(visu);
  visu->f_OnRatioChange = [this](void* p_sender, double p_ratio) { SetRatioFenetre(p_sender, p_ratio); };
  // "3D view settings" lists the view's configurations themselves, each with its options,
  // as the view has them each time it opens (the view refills its own menu).
  QMenu* configurations = visu->TBXSubmenuConfigurations;
  QObject::disconnect(f_menuReglages3D, &QMenu::aboutToShow, this, nullptr);
  // A configuration's name applies it; its submenu holds its options.
  DeclencherEntreesAuClic(*f_menuReglages3D);
  connect(f_menuReglages3D, &QMenu::aboutToShow, this, [this, configurations] {
    // Removing leaves the view's own actions alone.
    for (QAction* a : f_menuReglages3D->actions()) f_menuReglages3D->removeAction(a);
    for (QAction* a : configurations->actions())
      if (a->isVisible()) f_menuReglages3D->addAction(a);
  });
  visu->f_OnMouseUpVue = [this](TOpenGLControl* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
    OnMouseUpMesure2D(s, b, sh, x, y);
  };
  visu->f_OnMouseMoveVue = [this](TOpenGLControl* s, TShiftState sh, int32_t x, int32_t y) {
    OnMouseMoveMesure2D(s, sh, x, y);
  };
  visu->TBXItemShowQuickBarClick(visu->TBXItemQuickConfigMenu);
  visu->show();
}

void TFormTrimoraProjectViewer::amenerPanneauxDevant() {
  for (QWidget* p : {TBXAlignmentPanelStructure, PanelStructureResize, TBXAlignmentPanelMaterials,
                     TBXAlignmentPanelBoatNumber, TBXAlignmentPanelViews, TBXAlignmentPanelMesure,
                     TBXAlignmentPanelDisplayedMessage})
    p->raise();
}

// ---------------------------------------------------------------------------------------
// Showing, closing, destruction

void TFormTrimoraProjectViewer::FormShow() {
  // The first show measures what the view leaves around it, for the window ratio.
  if (f_premierAffichage && f_visu) {
    f_premierAffichage = false;
    int32_t largeur = 0, hauteur = 0;
    f_visu->GetTailleVue(largeur, hauteur);
    f_differenceLargeurVue = PanelContent->width() - largeur;
    f_differenceHauteurVue = height() - hauteur;
  }
  // The library's logo, with the rules panel just below it.
  afficherLogoBibliotheque();
  // Without a project: the settings' background picture, else the gradient.
  if (f_visu && !f_document.Projet()) f_visu->ChargerImageFond();
  // The left toolbars, once the window has its size.
  dockerBarresGauche();
}

void TFormTrimoraProjectViewer::afficherLogoBibliotheque() {
  if (f_visu && f_document.ListeSailSpec()) f_visu->AfficherLogo(f_document.ListeSailSpec()->f_Logo);
}

bool TFormTrimoraProjectViewer::FormCloseQuery() {
  // A polling batch process edits nothing and has nobody to answer: it closes as asked.
  if (f_modeBatch == 0) return true;
  const bool fermer = f_document.PeutAbandonnerProjet();
  if (fermer && f_formSunPosParams) f_formSunPosParams->close();
  return fermer;
}

void TFormTrimoraProjectViewer::FormDestroy() {
  if (f_detruite) return;
  f_detruite = true;
  f_document.DefinirFermeture();
  // No more drops or events while the window goes.
  setAcceptDrops(false);
  qApp->removeEventFilter(this);
  SauverPlacement();
  if (t_configRecord* c = configurationLogiciel(); c && f_selectionApp)
    c->BrevixMobile.LastLoginUsed = f_selectionApp->LastLogin;
  // The sleep mode's thread stops before what it drives goes.
  if (f_threadSleepMode) {
    f_threadSleepMode->Arrete();
    f_threadSleepMode->Terminate();
  }
  // The libraries no longer reach the project through the program host.
  DesinstallerHoteLogiciel(&f_document);
  f_document.Liberer();
  f_nomsTypesVoiles.Clear();
  f_nomsCourtsTypesVoiles.Clear();
  f_typesVoilesAgent.clear();
  if (f_formSunPosParams) f_formSunPosParams->FormVisu = f_visu;
  f_formSunPosParams.reset();
  f_selectionApp.reset();
  f_hintsCles.Clear();
  f_hintsTextes.Clear();
  f_threadSleepMode.reset();
  if (f_formOnline) f_formOnline->FormDestroy();
  f_formOnline.reset();
}

void TFormTrimoraProjectViewer::FormResize() {
  QWidget* p = TBXAlignmentPanelDisplayedMessage;
  p->move(GaucheMessageAffiche(PanelContent->width(), p->width()), PanelContent->height() - p->height() - 2);
  PlacerFenetresLaterales();
  PlacerPanneauxMesure();
}

// ---------------------------------------------------------------------------------------
// Keys and tablet

void TFormTrimoraProjectViewer::FormKeyDown(int p_key, bool p_depuisFenetre) {
  if ((p_key == Qt::Key_Return || p_key == Qt::Key_Enter) && p_depuisFenetre &&
      TBXAlignmentPanelStructure->isVisible())
    MajElementStructure();
  else if (p_key == Qt::Key_Escape)
    ArreterSleepMode();
}

void TFormTrimoraProjectViewer::FormKeyPress(char32_t p_key) {
  if (p_key == U's' || p_key == U'S') BasculerSleepMode();
}

void TFormTrimoraProjectViewer::TimerTabletTimer() {
  TimerTablet->stop();
  const bool tablette = f_services.f_estTablette ? f_services.f_estTablette() : IsTablet();
  if (tablette && f_visu) f_visu->SetTabletMode(true);
}

// ---------------------------------------------------------------------------------------
// Qt events

void TFormTrimoraProjectViewer::showEvent(QShowEvent* p_event) {
  QMainWindow::showEvent(p_event);
  FormShow();
  // The frame is known once the window manager has framed the window.
  if (!p_event->spontaneous())
    QTimer::singleShot(0, this, [this] {
      // Maximised once mapped: the window manager ignores the state asked before.
      if (f_maximiserAuPremierAffichage) {
        f_maximiserAuPremierAffichage = false;
        showMaximized();
      } else if (!isMaximized() && !isFullScreen()) {
        LimiterFormeAEcran(*this);
      }
    });
}

void TFormTrimoraProjectViewer::closeEvent(QCloseEvent* p_event) {
  // A running adjustment is asked to stop first; the window closes once it has.
  auto* ajustement = dynamic_cast<TFormTrianguCorrectionFromMRU*>(FormTrianguCorrectionFromMRU());
  if (ajustement && ajustement->DemanderArret()) {
    p_event->ignore();
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  if (!FormCloseQuery()) {
    p_event->ignore();
    return;
  }
  p_event->accept();
  // A lock wait in progress ends before the window goes.
  f_document.DefinirFermeture();
  // The main window's closing ends the program, whatever other window is open.
  QCoreApplication::quit();
}

void TFormTrimoraProjectViewer::resizeEvent(QResizeEvent* p_event) {
  QMainWindow::resizeEvent(p_event);
  FormResize();
  redimensionnerAuRapport(p_event->oldSize(), p_event->size());
}

bool TFormTrimoraProjectViewer::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_event->type() == QEvent::MouseButtonRelease && clicLienMesure(p_objet)) return true;
  // A side window that comes, goes or changes its size over the view changes where the
  // view frames the boat.
  switch (p_event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
      if (estFenetreLaterale(p_objet)) {
        MajMargesVueCouvertes();
        if (p_event->type() == QEvent::Show || p_event->type() == QEvent::Hide) PlacerPanneauxMesure();
      } else if (f_visu && p_objet == f_visu->PanelGesture) {
        MajMargesVueCouvertes();
      }
      break;
    default: break;
  }
  // Key preview: the window sees the keys of its controls first, each key once even when
  // it travels up through the parents (only its first receiver counts).
  if (p_event->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(p_objet);
    QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (w && w == cible && (w == this || isAncestorOf(w))) {
      auto* touche = static_cast<QKeyEvent*>(p_event);
      FormKeyDown(touche->key(), w == this);
      const QString texte = touche->text();
      if (texte.size() == 1) FormKeyPress(char32_t(texte.at(0).unicode()));
    }
  }
  return QMainWindow::eventFilter(p_objet, p_event);
}
