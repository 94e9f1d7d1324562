// The main window's commands that have no file of their own.

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/FormSetupTrimora.h"
#include "config/UnitTrimoraSoftware.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/dialogs.h"
#include "report/window/UnitFormFabricSheet.h"
#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/form_web_presentation.h"

void TFormTrimoraProjectViewer::TBXItemSunPosParamsClick() {
  if (!f_formSunPosParams) {
    f_formSunPosParams = std::make_unique<TFormSunPosParams>(this);
    f_formSunPosParams->FormVisu = f_visu;
    if (f_document.Projet())
      f_formSunPosParams->SetParams(f_document.Projet()->f_ObsLatitude, f_document.Projet()->f_ObsLongitude, f_document.Projet()->f_ObsDateTime,
                                    f_document.Projet()->f_ObsUTCOffset);
  }
  f_formSunPosParams->show();
  f_formSunPosParams->raise();
}

void TFormTrimoraProjectViewer::TBXItemSaveWebPresentationClick() {
  // The series of the web presentation is taken in the docked 3D view.
  GetForm3DScreenshotOptions()->FormVisu = f_visu;
  TFormWebPresentation* web = GetFormWebPresentation();
  web->f_formSailChart = [] { return AccesSailChartWeb(); };
  web->show();
  web->raise();
}

void TFormTrimoraProjectViewer::TBXSubmenuItemToolsPopup() {
  TBXItemSleepMode->setChecked(f_threadSleepMode && !f_threadSleepMode->Suspended());
  TBXItemTabletMode->setChecked(f_visu && f_visu->GetTabletMode());
}

// ---- Opening projects: command line, start-up list, dialogs, drops and the current sail
void TFormTrimoraProjectViewer::TBXLabelItemCommentClick() {}

// ---- Batch mode: request folder polling, GIF screenshots and the clipboard copy
// (main_window_batch.cpp)

// ---- Projects, Vizad and rig configuration menus, and the 3D and 2D measure tools
void TFormTrimoraProjectViewer::TBXItemSetupClick() {
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  if (!setup || !TrimoraSoftware) return;
  setup->Initialise(TrimoraSoftware->Config(), nullptr);
  setup->ShowModal();
}

void TFormTrimoraProjectViewer::OuvrirReglagesConnexion() {
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  if (!setup || !TrimoraSoftware) return;
  setup->Initialise(TrimoraSoftware->Config(), nullptr);
  setup->SetActivePage(setup->TabSheetConnection);
  setup->ShowModal();
}

// ---- Materials panel and rig structure panel (main_window_materiaux.cpp,
// main_window_structure.cpp)

// ---- Publishing, production-details files, presentation properties and the side windows
// (main_window_publication.cpp, main_window_side_windows.cpp)

// ---- Window services, sleep mode, about and update hand-off, and drawing import

// ---- Agent-mode commands (new sail, sheet validation, spreadsheet export, mobile app
// projects) and the "Report" button
void TFormTrimoraProjectViewer::TBXSubmenuItemFabricSheetPopup() {}

void TFormTrimoraProjectViewer::TBXSubmenuItemFabricSheetClick() {
  try {
    auto* rapport = dynamic_cast<TFormFabricSheet*>(GetFormFabricSheet());
    if (!rapport) return;
    rapport->AfficherLogo(f_document.Projet() && f_document.Projet()->f_afficherLogo ? &f_document.Projet()->f_logo : nullptr);
    t_VoileSk* courante = f_document.GetVoileCourante();
    if (rapport->GetVoile() != courante) rapport->AfficherVoile(courante);
    rapport->show();
    rapport->raise();
    rapport->activateWindow();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}
