// The setup window reached from the main window with the sample project open: a new
// large unit given in "Setup" and confirmed with "Ok" shows at once in the measurement
// rules panel and in the measure panel.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "app/FormSetupTrimora.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "app/opening_services.h"
#include "foundation/UnitConversionUnite.h"
#include "rig/bateau.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"

namespace setup_main_window_test {

// Drives the setup window from the main window and checks that "Ok" changes the settings and the
// panels already on display, while "Cancel" leaves the settings alone. The fixture sets metres
// with three digits before the application starts and stops the loading timer, so a project is
// open only where a test opens one. As the setup is modal and holds up its caller, each test first
// hands quandModal the steps to carry out inside the window and only then triggers the action that
// opens it.
class SetupFenetrePrincipale : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    config().Units.Large = TU_M;
    config().Units.DigitsLarge = 3;
    demarrer();
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }

  // The texts of the rules panel's lines.
  std::vector<std::string> lignesRegles() {
    std::vector<std::string> v;
    QListWidget* liste = fenetre().FormVisu()->ListBoxGaugeVS;
    for (int i = 0; i < liste->count(); ++i) v.push_back(liste->item(i)->text().toStdString());
    return v;
  }
  // Finds the text anywhere in a line, so " m" is also found in " mm"; a test that wants metres
  // has to rule out " mm" as well.
  static bool contient(const std::vector<std::string>& p_lignes, const std::string& p_texte) {
    for (const std::string& l : p_lignes)
      if (l.find(p_texte) != std::string::npos) return true;
    return false;
  }
};

// The length is tested first because the subtraction would wrap round for a text shorter than the
// ending. For "12.5 mm" and " mm" the comparison starts at 7 - 3 = 4; the same text does not end
// in " m".
bool finitPar(const std::string& p_texte, const std::string& p_fin) {
  return p_texte.size() >= p_fin.size() && p_texte.compare(p_texte.size() - p_fin.size(), p_fin.size(), p_fin) == 0;
}

}  // namespace setup_main_window_test

using namespace setup_main_window_test;

TEST_F(SetupFenetrePrincipale, ANewLargeUnitShowsAtOnceInTheRulesAndMeasurePanels) {
  const std::string chemin = folder / "exemples/sample.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
  ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
  TFormVisuSkeleton& visu = *fenetre().FormVisu();
  if (visu.f_MRulesMasquees) visu.TBXItemMRules->trigger();
  ASSERT_FALSE(visu.f_MRulesMasquees);
  ASSERT_TRUE(contient(lignesRegles(), " m")) << testing::PrintToString(lignesRegles());
  ASSERT_FALSE(contient(lignesRegles(), " mm"));

  fenetre().TBXItemMesure3D->trigger();
  ASSERT_GE(fenetre().CbPoint[0]->count(), 2);
  fenetre().CbPoint[0]->setCurrentIndex(0);
  fenetre().CbPoint[1]->setCurrentIndex(1);
  // The only explicit calculation in this test: the distance in millimetres expected at the end
  // must come from the setup's own refresh.
  fenetre().CalculerMesure3D();
  ASSERT_TRUE(finitPar(fenetre().DistP1P2->text().toStdString(), " m")) << fenetre().DistP1P2->text().toStdString();

  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  ASSERT_NE(setup, nullptr);
  // Set inside the modal step; if the window never opened, the expectations there would not run
  // and only this flag would tell.
  bool vu = false;
  dialogs_qt_app::quandModal([&] {
    vu = setup->isVisible();
    EXPECT_EQ(setup->ComboBoxLargeUnit->currentText(), "m");
    setup->ComboBoxLargeUnit->setCurrentText("mm");
    setup->TBXItemOK->click();
  });
  fenetre().TBXItemSetup->trigger();
  EXPECT_TRUE(vu);
  EXPECT_FALSE(setup->isVisible());
  EXPECT_EQ(config().Units.Large, TU_MM);
  EXPECT_TRUE(contient(lignesRegles(), " mm")) << testing::PrintToString(lignesRegles());
  EXPECT_TRUE(finitPar(fenetre().DistP1P2->text().toStdString(), " mm")) << fenetre().DistP1P2->text().toStdString();
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(SetupFenetrePrincipale, CancellingTheSetupKeepsTheSettings) {
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  ASSERT_NE(setup, nullptr);
  dialogs_qt_app::quandModal([&] {
    setup->ComboBoxLargeUnit->setCurrentText("cm");
    setup->TBXItemCancel->click();
  });
  fenetre().TBXItemSetup->trigger();
  EXPECT_EQ(config().Units.Large, TU_M);
  EXPECT_FALSE(setup->f_valide);
}

TEST_F(SetupFenetrePrincipale, AMissingServerAddressOpensTheSetupOnItsConnectionPage) {
  config().BrevixConnection.ServerURL = "";
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  ASSERT_NE(setup, nullptr);
  bool publie = false;
  // Stands in for the real publisher: it records that it was asked for and returns null, so the
  // test makes no connection.
  fenetre().f_services.f_creerPublisher = [&]() -> std::unique_ptr<t_interfacePublisher> {
    publie = true;
    return nullptr;
  };
  QWidget* page = nullptr;
  std::vector<std::string> onglets;
  // Answers the question that comes before the setup opens.
  dialogs.scriptAnswer(mrYes);
  dialogs_qt_app::quandModal([&] {
    page = setup->ActivePage();
    onglets = setup->CaptionsOnglets();
    setup->EditServerURL->setText("https://files.example.org");
    setup->TBXItemOK->click();
  });
  fenetre().TBXItemOpenProjectOnlineClick();
  EXPECT_EQ(page, setup->TabSheetConnection);
  // The page shows under a tab of its own.
  EXPECT_EQ(onglets, (std::vector<std::string>{"Misc.", "3D View", "Units", "Email", "Connection"}));
  EXPECT_EQ(config().BrevixConnection.ServerURL, "https://files.example.org");
  // The online opening carries on by itself once the address is confirmed, with no second click.
  EXPECT_TRUE(publie);
}
