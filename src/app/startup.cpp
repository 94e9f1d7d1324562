#include "app/startup.h"

#include <QApplication>
#include <QLocale>
#include <QOpenGLContext>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "foundation/Unit_Logger.h"
#include "platform/system_folders.h"
#include "platform/qt/form_work_progress_status.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_curseur_attente.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_date_text.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/qt/qt_screens.h"
#include "platform/qt/qt_text_metrics.h"
#include "platform/screens.h"
#include "platform/secrets.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "report/details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "rig/placement/placement_registration.h"
#include "rig/rig_registration.h"
#include "rules/parametric_install.h"
#include "sail/fibres/tape_catalogue_registration.h"
#include "scene/element_factory.h"
#include "structure/UnitFormClothStiffnessMatrixCalculator.h"
#include "structure/UnitMaterialLibrary.h"
#include "structure/mesh_result_tecplot.h"
#include "structure/model/cst_cables_ancrages.h"
#include "structure/model/cst_liste_objet.h"

namespace {
constexpr int kExitNoDisplay = 2;

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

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
  QOpenGLContext contexte;
  return contexte.create();
}

void DemarrerFenetres(const t_optionsDemarrage& p_options) {
  CreerFenetresDemarrage(p_options);
  if (TFormTrimoraProjectViewer* principale = FormTrimoraProjectViewer()) principale->InitialiserFenetrePrincipale();
}

int RunViewer(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "trimora-viewer: a display is needed to show the viewer "
                 "(no DISPLAY or WAYLAND_DISPLAY is set).\n");
    return kExitNoDisplay;
  }
  // The log file beside the program, without a day in its name.
  TSingletonLogger* logger = TSingletonLogger::Create();
  logger->AddAppender(std::make_shared<TFileAppender>(DossierProgramme() + "/log.txt", false));
  ConnectPlatformWarningsToLogger();

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trimora-Viewer"));
  SetProgramNumberFormat();

  QtDialogs qtDialogs;
  setDialogService(&qtDialogs);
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
  TrimoraSoftware->LoadConfiguration(kViewerRegistryPath);
  QApplication::setApplicationDisplayName(QStringLiteral("Trimora-Viewer"));

  int status = 0;
  t_optionsDemarrage options;
  // A platform without OpenGL (the offscreen one) keeps the 3D view headless.
  options.hoteOpenGL = OpenGLDisponible();
  DemarrerFenetres(options);
  if (TFormTrimoraProjectViewer* principale = FormTrimoraProjectViewer()) {
    principale->show();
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
