// The dialogs of the main window show their labels whole: no label, check box or radio
// button needs more width than it has before the control at its right or its parent's edge.

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "app/FormCloseDialog.h"
#include "app/FormPasswordDlg.h"
#include "app/MessagePersonnalise.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "online/window/UnitBrevixPublisher.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/form_web_presentation.h"
#include "support/libelles_coupes.h"
#include "viewer_app.h"

namespace dialog_labels_test {

class LibellesDialogues : public viewer_app::ViewerFixture {};

TEST_F(LibellesDialogues, EveryDialogOfTheMainWindowShowsItsLabelsWhole) {
  demarrer();
  FormTrimoraProjectViewer()->TimerFileLoading->stop();
  std::vector<QWidget*> fenetres = {GetForm3DScreenshotOptions(), GetFormWebPresentation(), FormSetupTrimora(),
                                    FormTrmViewerAPropos(), FormPresentationProperties(), GetFormSailChart(),
                                    FormTrmViewerAssociatedInformationPanel(), GetFormImportPicture(),
                                    GetFormImportHTML(), GetFormMaterialLibrary(),
                                    GetFormClothStiffnessMatrixCalculator(), GetFormFabricSheet()};
  for (QWidget* f : fenetres) {
    ASSERT_NE(f, nullptr);
    f->show();
    dialogs_qt_app::attendreQue([] { return false; }, 50);
    for (const std::string& c : testsupport::LibellesCoupes(*f)) ADD_FAILURE() << c;
    f->hide();
  }
}

// The dialogs the main window makes when it needs them: the sun position window of
// "Shadows", the close question, the password and markup message windows, the online
// order window and the saved-file note.
TEST_F(LibellesDialogues, TheMainWindowsOwnSmallDialogsShowTheirLabelsWhole) {
  demarrer();
  FormTrimoraProjectViewer()->TimerFileLoading->stop();
  TFormSunPosParams soleil;
  TFormCloseDialog fermeture;
  fermeture.Preparer("File not saved", "The project is not saved. Do you want to close it without saving?",
                     /*p_afficherFermerTout=*/false, /*p_typeImage=*/-1);
  TFormPasswordDlg motDePasse;
  TFormCustomMessage message;
  TFormPublisher publisher;
  std::vector<QWidget*> fenetres = {&soleil, &fermeture, &motDePasse, &message, &publisher, FormTRJFileSaved(),
                                    FormTrianguCorrectionFromMRU()};
  for (QWidget* f : fenetres) {
    ASSERT_NE(f, nullptr);
    SCOPED_TRACE(f->metaObject()->className());
    f->show();
    dialogs_qt_app::attendreQue([] { return false; }, 50);
    for (const std::string& c : testsupport::LibellesCoupes(*f)) ADD_FAILURE() << c;
    f->hide();
  }
}

}  // namespace dialog_labels_test
