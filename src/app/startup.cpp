#include "app/startup.h"
#include "app/viewer_version.h"

#include <QApplication>
#include <QLocale>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "document/requete_batch.h"
#include "app/command_line.h"
#include "app/file_association.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "config/placeholder_addresses.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_TOOLS.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/registry.h"
#include "platform/text_basics.h"
#include "platform/system_folders.h"
#include "platform/qt/form_work_progress_status.h"
#include "platform/qt/mouse3d_spnav.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_curseur_attente.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_date_text.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/qt/qt_screens.h"
#include "platform/qt/qt_text_metrics.h"
#include "platform/qt/stop_signals.h"
#include "platform/screens.h"
#include "platform/secrets.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "production_details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "sail_placement/placement_registration.h"
#include "rig/rig_registration.h"
#include "rules/parametric_install.h"
#include "sail/fibres/tape_catalogue_registration.h"
#include "scene/avis_utilisateur.h"
#include "scene/element_factory.h"
#include "structure/window/UnitFormClothStiffnessMatrixCalculator.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "structure/mesh_result_tecplot.h"
#include "structural_model/cst_cables_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"

namespace {
constexpr int kExitNoDisplay = 2;

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Platforms that draw into memory only: a GL widget cannot show there.
bool plateformeSansEcran() {
  const QString nom = QGuiApplication::platformName();
  return nom == QLatin1String("offscreen") || nom == QLatin1String("minimal");
}

// With TRIMORA_FIRST_FRAME_MARK set, the first frame of the 3D view that shows an opened
// project writes a line on the standard error once it is on the screen (its window composed
// and swapped), or once drawn when the view has no window: the start-up benchmark times it.
void signalerPremiereImage(TFormTrimoraProjectViewer& p_principale) {
  TFormVisuSkeleton* visu = p_principale.FormVisu();
  if (!envSet("TRIMORA_FIRST_FRAME_MARK") || !visu) return;
  static const auto signaler = [] {
    std::fputs("trimora-viewer: first framed frame\n", stderr);
    std::fflush(stderr);
  };
  TVisionneuse3D& vue = visu->Visionneuse3DSkeleton();
  vue.onOpenGLPaint = [&p_principale, visu, &vue, dessinee = false](TOpenGLControl*, void*, void*) mutable {
    if (dessinee || !p_principale.f_document.Projet() || vue.Scene().NbEnfants() == 0) return;
    dessinee = true;
    if (QOpenGLWidget* hote = visu->HoteVisionneuse) {
      auto connexion = std::make_shared<QMetaObject::Connection>();
      *connexion = QObject::connect(hote, &QOpenGLWidget::frameSwapped, hote, [connexion] {
        QObject::disconnect(*connexion);
        signaler();
      });
    } else {
      signaler();
    }
  };
}

}  // namespace

void ChoisirPlateformeBatch() {
  // Nothing is shown and every picture is drawn in memory: the display plays no part.
  if (envSet("QT_QPA_PLATFORM")) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

bool DisplayAvailable() {
  return envSet("QT_QPA_PLATFORM") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

void SetProgramNumberFormat() {
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(c);
}

bool OpenGLDisponible() {
  // The offscreen platform may hand out GL contexts through a display it found, yet it
  // cannot show a GL widget.
  if (plateformeSansEcran()) return false;
  QOpenGLContext contexte;
  return contexte.create();
}

bool VerificationVersionPermise(const t_configRecord& p_config) {
  return p_config.Misc.CheckNewVersionAtStart && AdresseServeurReelle(p_config.KwoOnlineServices.Host);
}

void DemarrerFenetres(const t_optionsDemarrage& p_options) {
  // The 3D mouse is reached through the space-mouse daemon; the 3D view window asks for it
  // when it is created, only when the user has turned it on.
  SetFabriqueSouris3D(FabriqueSouris3DSpnav());
  CreerFenetresDemarrage(p_options);
  if (TFormTrimoraProjectViewer* principale = FormTrimoraProjectViewer()) principale->InitialiserFenetrePrincipale();
}

int RunViewer(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  if (arguments.size() == 1 && arguments[0] == kOptionAssociation) return EnregistrerAssociationLigneCommande();
  // Help and version answer on the terminal, with no window and no display needed.
  switch (LireOptionInformation(arguments)) {
    case t_optionInformation::aide:
      std::fputs(TexteAideLigneCommande().c_str(), stdout);
      return 0;
    case t_optionInformation::version:
      std::printf("trimora-viewer %d\n", int(kVersionViewer));
      return 0;
    case t_optionInformation::aucune: break;
  }
  // A polling batch process needs no screen and shows no question.
  const bool batch = LireModeLigneCommande(arguments).scruterBatch;
  if (batch) ChoisirPlateformeBatch();
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "trimora-viewer: a display is needed to show the viewer "
                 "(no DISPLAY or WAYLAND_DISPLAY is set).\n");
    return kExitNoDisplay;
  }
  // The log in the user's state folder; DEBUG lines when the environment or the setting asks.
  TSingletonLogger* logger = TSingletonLogger::Create();
  std::shared_ptr<TFileAppender> journal = CreerJournalProgramme(DossierEtatUtilisateur(), JournalDebugDemande());
  logger->AddAppender(journal);
  ConnectPlatformWarningsToLogger();
  LogToAttachedAppenders(INFO_LEVEL, "Main", "Started");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trimora-Viewer"));
  SetProgramNumberFormat();

  QtDialogs qtDialogs;
  t_dialoguesBatch dialoguesBatch;
  setDialogService(batch ? static_cast<DialogService*>(&dialoguesBatch) : &qtDialogs);
  QtScreens qtScreens;
  setScreenService(&qtScreens);
  QtImageDecoder qtImages;
  setImageDecoder(&qtImages);
  QtBusyCursor qtBusyCursor;
  setBusyCursorService(&qtBusyCursor);
  QtBitmapService qtBitmaps;
  setBitmapService(&qtBitmaps);
  QtDateText qtDateText;
  setDateTextService(&qtDateText);
  QtTextMetrics qtTextMetrics;
  setTextMetrics(&qtTextMetrics);
  QtProgress qtProgress;
  setProgressService(&qtProgress);

  // What the models below the program host tell the user goes to the host as the rest.
  BrancherAvisUtilisateur([](const std::string& p_message) { HoteLogiciel().Informer(p_message); });
  // The element classes of each subsystem, for the project and design readers.
  RegisterSceneElementClasses(TheElementFactory());
  RegisterStructureModel();
  RegisterStructureResultClasses(TheElementFactory());
  RegisterCSTCablesAncrages();
  RegisterPlacementElementClasses(TheElementFactory());
  RegisterRigElementClasses(TheElementFactory());
  RegisterMeasurementSheetClasses();
  // Parametric settings of the sails resolve their variables and formulas here.
  InstallerServiceParametrique();
  // The tape catalogue and the production-details templates and values, for the software object.
  RegisterTapeCatalogue();
  RegisterProductionDetailsTemplates();
  RegisterProductionDetailsEvaluation();
  // The report and the material window reach their sibling windows through the window table.
  BrancherGetterFormMaterialLibrary(GetFormMaterialLibrary);
  BrancherGetterFormClothStiffnessMatrixCalculator(GetFormClothStiffnessMatrixCalculator);

  std::unique_ptr<SecretStore> secretService = ConnectSecretService();
  if (secretService) setSecretStore(secretService.get());

  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  // The report's footer and document properties name the program and its version.
  TrimoraSoftware->f_softwareTitle = "Trimora-Viewer";
  TrimoraSoftware->f_compileDate = std::to_string(kVersionViewer);
  // Requests that name no agent of their own name the program and its version.
  SetHttpDefaultUserAgent("Trimora-Viewer/" + std::to_string(kVersionViewer));
  TrimoraSoftware->LoadConfiguration(kViewerRegistryPath);
  std::string erreurRegistre;
  const std::string niveauJournal =
      LireChaineRegistre(HKEY_CURRENT_USER, std::string(kViewerRegistryPath) + "Log", "Level", &erreurRegistre);
  if (!erreurRegistre.empty()) ShowMessage(erreurRegistre);
  if (LowerCase(niveauJournal) == "debug") journal->setMinLogLevel(DEBUG_LEVEL);
  QApplication::setApplicationDisplayName(QStringLiteral("Trimora-Viewer"));

  int status = 0;
  t_optionsDemarrage options;
  // A platform without OpenGL (the offscreen one) keeps the 3D view headless; so does a
  // batch process, whose pictures never depend on what a screen shows.
  options.hoteOpenGL = !batch && OpenGLDisponible();
  DemarrerFenetres(options);
  if (TFormTrimoraProjectViewer* principale = FormTrimoraProjectViewer()) {
    signalerPremiereImage(*principale);
    // A batch process lays its window out as shown, without showing it on any screen.
    if (batch) principale->setAttribute(Qt::WA_DontShowOnScreen);
    principale->show();
    // A logout or Ctrl-C ends the viewer through its event loop: the windows close and the
    // settings are saved as on a normal exit.
    t_arretSurSignal arret;
    LogToAttachedAppenders(INFO_LEVEL, "Main", "Ready");
    status = app.exec();
  }
  LibererFenetres();
  FermerFenetresAvantSortie();
  FinishTrimoraSoftware();

  setSecretStore(nullptr);
  setProgressService(nullptr);
  setTextMetrics(nullptr);
  setDateTextService(nullptr);
  setBitmapService(nullptr);
  setBusyCursorService(nullptr);
  setImageDecoder(nullptr);
  setScreenService(nullptr);
  setDialogService(nullptr);
  logger->Free();
  return status;
}
