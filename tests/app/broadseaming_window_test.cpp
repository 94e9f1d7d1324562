// The broadseaming window as the production report reaches it: the viewer started
// offscreen, the sample project opened by the main window, the window made by its getter,
// the counts written into its edits and "Apply" triggered through its toolbar item.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/startup.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/qt/qt_screens.h"
#include "platform/registry.h"
#include "platform/screens.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "view2d/UnitFormVoileAPlat.h"
#include "view2d/voile_a_plat_fixture.h"

namespace broadseaming_window_test {

// SetUp builds the process-wide state in layers (application, registry file, screens, software
// object, windows) because each window is made on top of what precedes it, and TearDown takes the
// layers down from the windows backwards.
class VoileAPlatParGetter : public ::testing::Test {
protected:
  void SetUp() override {
    voile_a_plat_fixture::Application();
    SetRegistryFileName(dossier / "registry.xml");
    // The service in place before is kept so that TearDown can put it back; ecrans is a member and
    // dies with the fixture, so it must not stay installed.
    ecransPrecedents = setScreenService(&ecrans);
    CreateTrimoraSoftware();
    TrimoraSoftware->f_isViewer = true;
    TrimoraSoftware->LoadConfiguration(kViewerRegistryPath);
    TrimoraSoftware->Config().Units.Small = TU_MM;
    testsupport::RegisterSampleElementKinds();
    t_optionsDemarrage options;
    options.hoteOpenGL = false;
    DemarrerFenetres(options);
    // Stopped before the project is opened, so that no timeout of this timer can fall in the
    // middle of a test.
    FormTrimoraProjectViewer()->TimerFileLoading->stop();
    const std::string chemin = dossier / "exemples/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
    // A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_EQ(FormTrimoraProjectViewer()->OuvrirProjet(chemin, nullptr, false, true), 0);
  }
  void TearDown() override {
    LibererFenetres();
    DiscardTrimoraSoftware();
    setScreenService(ecransPrecedents);
    SetRegistryFileName("");
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  QtScreens ecrans;
  ScreenService* ecransPrecedents = nullptr;
};

TEST_F(VoileAPlatParGetter, TheReportsApplyWritesTheCountsIntoEverySail) {
  TFormTrimoraProjectViewer& principale = *FormTrimoraProjectViewer();
  t_bateau* bateau = principale.f_document.GetBateauCourant();
  ASSERT_NE(bateau, nullptr);
  ASSERT_NE(principale.f_document.GetVoileCourante(), nullptr);
  auto* f = dynamic_cast<TFormVoileAPlat*>(GetFormVoileAPlat());
  ASSERT_NE(f, nullptr);
  // A second call must hand back the same window, not make another one.
  EXPECT_EQ(GetFormVoileAPlat(), f);
  EXPECT_EQ(f->voileSk(), principale.f_document.GetVoileCourante());
  EXPECT_EQ(f->listeVoileSk(), bateau->f_liste_voiles.get());

  f->EditBeforeBroadseamingPanelsNumber->setText("10");
  f->EditEdgesDivisionCount->setText("6");
  // Setting the edits' text is not enough for this test; the counts are looked for in the sails
  // only after the action has run.
  f->TBXItemModifyParams->trigger();
  // The loop covers the whole list of the boat, so a count written to the current sail alone would
  // fail, and the index in the message tells which sail.
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i) {
    EXPECT_EQ(bateau->liste_voiles().get_voileSk(i)->BeforeBroadseamingPanelsNumber(), 10) << i;
    EXPECT_EQ(bateau->liste_voiles().get_voileSk(i)->edgesDivisionCount(), 6) << i;
  }
  EXPECT_EQ(TrimoraSoftware->Config().BroadseamsWindow.EdgesDivisionCount, 6);
  EXPECT_FALSE(f->f_listeCouturesReellesPourToutesVoiles.empty());

  // The tabs and the track bars through their widgets.
  f->TabControlAfterBefore->setCurrentIndex(1);
  // isHidden rather than isVisible: the window is never shown, so isVisible would be false for its
  // children on both tabs.
  EXPECT_TRUE(f->TBXAlignmentPanelMiter->isHidden());
  f->TabControlAfterBefore->setCurrentIndex(0);
  EXPECT_FALSE(f->TBXAlignmentPanelMiter->isHidden());
  f->TrackBarScalePince->setValue(5);
  EXPECT_EQ(f->TrackBarScalePince->toolTip().toStdString(), "x5");
  f->TrackBarScaleHoriz->setValue(80);
  f->TBXItemModifyParams->trigger();
  // The bar's position is ten times the stored scale: 80 gives 8.0.
  EXPECT_FLOAT_EQ(TrimoraSoftware->Config().BroadseamsWindow.ScaleVisuBroadseamsDetails, 8.0f);

  // No command of the main window shows it.
  EXPECT_FALSE(f->isVisible());
}

}  // namespace broadseaming_window_test
