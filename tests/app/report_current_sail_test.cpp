// The report window follows the main window's current sail: a click on a sail's name in
// the sail menu shows that sail under its title; closing the shown sail or replacing the
// project leaves it without a sail before the sail is freed, so that the later preview,
// print and exports run on what is open; the empty-page question is asked once per sail.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/report_settings.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace report_current_sail_test {

namespace fs = std::filesystem;

class RapportVoileCourante : public viewer_app::ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    demarrer();
    principale().TimerFileLoading->stop();
    testsupport::SampleProjectOptions options;
    options.showReport = true;
    // The empty-page question needs sails without production details.
    options.productionDetails = false;
    chemin = folder / "exemples/rapport.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin, options));
    ASSERT_EQ(principale().OuvrirProjet(chemin, nullptr, false, /*p_memoriserFichier=*/true), 0);
    principale().TBXSubmenuItemFabricSheet->menuAction()->trigger();
    fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
    ASSERT_NE(fiche, nullptr);
    ASSERT_TRUE(fiche->isVisible());
    fiche->f_dialogueEnregistrer = [this](const TFormFabricSheet::t_demandeEnregistrement&) {
      ++enregistrements;
      return folder / ("export" + std::to_string(enregistrements) + ".pdf");
    };
    fiche->f_ouvrirFichier = [](const std::string&) { return true; };
    fiche->f_dialogueImpression = [this](QPrinter& p_imprimante, bool) {
      ++impressions;
      p_imprimante.setOutputFileName(QString::fromStdString(folder / "printed.pdf"));
      return true;
    };
  }
  TFormTrimoraProjectViewer& principale() { return *FormTrimoraProjectViewer(); }

  // Opens the sail menu as a click on its toolbar button does.
  QMenu& menuVoiles() {
    QMenu& menu = *principale().TBXSubmenuItemSailSelected;
    menu.popup(QPoint(200, 200));
    QApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    return menu;
  }
  QAction* entree(QMenu& p_menu, const std::string& p_texte) {
    for (QAction* a : p_menu.actions())
      if (a->text().toStdString() == p_texte) return a;
    return nullptr;
  }
  // A left click on the entry's name in the open menu.
  void cliquer(QMenu& p_menu, QAction* p_entree) {
    ASSERT_NE(p_entree, nullptr);
    const QPointF local = p_menu.actionGeometry(p_entree).center();
    const QPointF global = p_menu.mapToGlobal(local);
    QMouseEvent appui(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&p_menu, &appui);
    QMouseEvent lache(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&p_menu, &lache);
    QApplication::processEvents();
  }
  // The preview, opened and closed, then a print and a PDF export: each runs on the shown
  // sail, or does nothing without one.
  void previsualiserImprimerExporter() {
    QTimer::singleShot(0, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    fiche->TBXItemPreview->trigger();
    QApplication::processEvents();
    fiche->TBXItemPrint->trigger();
    for (QAction* a : fiche->TBXItemsExport)
      if (a->text() == "PDF") a->trigger();
  }
  std::string titre() const { return fiche->windowTitle().toStdString(); }

  TFormFabricSheet* fiche = nullptr;
  std::string chemin;
  int enregistrements = 0;
  int impressions = 0;
};

TEST_F(RapportVoileCourante, AClickOnASailsNameMakesItCurrentAndTheReportShowsIt) {
  EXPECT_EQ(titre(), "Design and production report - MAIN");
  QMenu& menu = menuVoiles();
  cliquer(menu, entree(menu, "GENOA"));
  ASSERT_NE(principale().f_document.GetVoileCourante(), nullptr);
  EXPECT_EQ(principale().f_document.GetVoileCourante()->f_identificateur, "GENOA");
  EXPECT_FALSE(menu.isVisible()) << "the menu closes as after a plain entry";
  EXPECT_EQ(fiche->GetVoile(), principale().f_document.GetVoileCourante());
  EXPECT_EQ(titre(), "Design and production report - GENOA");
}

TEST_F(RapportVoileCourante, ClosingTheShownSailLeavesTheReportWithoutASail) {
  t_VoileSk* montree = fiche->GetVoile();
  ASSERT_NE(montree, nullptr);
  QMenu& menu = menuVoiles();
  QAction* main = entree(menu, "MAIN");
  ASSERT_NE(main, nullptr);
  QAction* fermer = entree(*main->menu(), "Close");
  ASSERT_NE(fermer, nullptr);
  fermer->trigger();
  menu.hide();
  EXPECT_EQ(fiche->GetVoile(), nullptr);
  EXPECT_EQ(titre(), "Design and production report");
  previsualiserImprimerExporter();
  EXPECT_EQ(enregistrements, 0);
  EXPECT_EQ(impressions, 0);

  // Making the genoa current shows it; its report prints and exports.
  QMenu& menu2 = menuVoiles();
  cliquer(menu2, entree(menu2, "GENOA"));
  EXPECT_EQ(titre(), "Design and production report - GENOA");
  previsualiserImprimerExporter();
  EXPECT_EQ(impressions, 1);
  EXPECT_EQ(enregistrements, 1);
  EXPECT_TRUE(fs::exists(folder / "export1.pdf"));
}

TEST_F(RapportVoileCourante, ReplacingTheProjectShowsTheNewProjectsSail) {
  const t_VoileSk* avant = fiche->GetVoile();
  dialogs.scriptAnswer(mrNo);  // "Replace"
  ASSERT_EQ(principale().OuvrirProjet(chemin, nullptr, false, /*p_memoriserFichier=*/true), 0);
  ASSERT_NE(principale().f_document.GetVoileCourante(), nullptr);
  EXPECT_NE(principale().f_document.GetVoileCourante(), avant);
  EXPECT_EQ(fiche->GetVoile(), principale().f_document.GetVoileCourante());
  EXPECT_EQ(titre(), "Design and production report - MAIN");
  previsualiserImprimerExporter();
  EXPECT_EQ(impressions, 1);
  EXPECT_EQ(enregistrements, 1);
}

TEST_F(RapportVoileCourante, AHiddenReportLetsGoOfItsSail) {
  fiche->hide();
  dialogs.scriptAnswer(mrNo);  // "Replace"
  ASSERT_EQ(principale().OuvrirProjet(chemin, nullptr, false, /*p_memoriserFichier=*/true), 0);
  EXPECT_EQ(fiche->GetVoile(), nullptr);
  // Shown again from the main window: the current sail.
  principale().TBXSubmenuItemFabricSheet->menuAction()->trigger();
  EXPECT_EQ(fiche->GetVoile(), principale().f_document.GetVoileCourante());
  EXPECT_EQ(titre(), "Design and production report - MAIN");
}

TEST_F(RapportVoileCourante, TheEmptyPageQuestionIsAskedOncePerSail) {
  // The production-details page of a sail without details asks whether to print it.
  t_GestionPagesReport& pages = fiche->Pages();
  pages.SelectionnerTout(false);
  pages.SetSelectionDeTitre(kPageProdDetails, true);
  auto questions = [this] {
    int n = 0;
    for (const auto& e : dialogs.entries())
      if (e.text.find("print this empty page") != std::string::npos) ++n;
    return n;
  };
  dialogs.clear();
  previsualiserImprimerExporter();
  EXPECT_EQ(questions(), 1);
  previsualiserImprimerExporter();
  EXPECT_EQ(questions(), 1) << "the answer holds for the same sail";
  QMenu& menu = menuVoiles();
  cliquer(menu, entree(menu, "GENOA"));
  previsualiserImprimerExporter();
  EXPECT_EQ(questions(), 2) << "another sail asks again";
}

TEST_F(RapportVoileCourante, TheWindowFitsALaptopScreenAndItsTabsScroll) {
  // Room for the title bar and a panel on a 1280 x 768 screen.
  const QSize minimum = fiche->minimumSizeHint().expandedTo(fiche->minimumSize());
  EXPECT_LE(minimum.width(), 1280);
  EXPECT_LE(minimum.height(), 700);
  fiche->resize(1000, 600);
  for (QWidget* onglet : {fiche->TabSheetReport, fiche->TabSheetCustomView}) {
    fiche->PageControl->setCurrentWidget(onglet);
    QApplication::processEvents();
    EXPECT_LE(onglet->height(), 600);
  }
}

}  // namespace report_current_sail_test
