// The "Report" button of the main window: a project with production details shows it,
// and it opens the one report window on the current sail.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "report/window/UnitFormFabricSheet.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/boat_fixtures.h"
#include "viewer_app.h"

namespace report_window_test {

using viewer_app::ViewerFixture;

// A project of one sail "MAIN" with production details, written by the program's writer.
std::string EcrireProjetRapport(const std::string& p_chemin, bool p_afficherRapport) {
  // Builds the project in memory, serialises it into a memory stream and dumps those bytes to
  // p_chemin, so the tests open a real file through the same path as a user's project.
  t_TrimoraViewerProject source;
  auto bateau = std::make_unique<t_bateau>();
  auto entree = testboat::EntreeTest("MAIN", -1, /*p_mode=*/0);
  // The properties are filled in through this reference before the entry is handed to the boat,
  // because entree is null once it has been moved.
  t_proprietesVoile& p = *entree->VoileSk->ProprietesVoile();
  p.f_FabSheet_OrderRef = "ORD-42";
  p.f_FabSheet_Customer = "ACME";
  p.f_FabSheet_MeasurementNotes = "Check the luff";
  p.f_SailProductionDetails = NewProductionDetails();
  bateau->AjouterVoile(std::move(entree));
  source.f_bateaux->ajouter(std::move(bateau));
  // The flag is independent of the details attached above: with false, the file still holds a sail
  // with production details.
  source.f_afficherRapport = p_afficherRapport;
  TMemoryStream flux;
  source.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025", "", rtSingle);
  // An ofstream does not create missing folders, and the tests write into a "projets" subfolder.
  std::filesystem::create_directories(std::filesystem::path(p_chemin).parent_path());
  const std::vector<uint8_t> octets = flux.Bytes();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller opens the returned path.
  std::ofstream(p_chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  return p_chemin;
}

class BoutonRapport : public ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    // Needed before any test builds a boat or reads one back from a file.
    testboat::EnregistrerGenresBateau();
    // Other window tests of this program may have replaced the entry.
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    demarrer();
    // With the timer stopped, projects are loaded only by the explicit calls to ouvrir.
    FormTrimoraProjectViewer()->TimerFileLoading->stop();
  }
  // Returns the result of OuvrirProjet; the tests take 0 as success.
  int32_t ouvrir(const std::string& p_chemin) {
    return FormTrimoraProjectViewer()->OuvrirProjet(p_chemin, nullptr, false, /*p_memoriserFichier=*/true);
  }
};

TEST_F(BoutonRapport, OpensTheOneReportWindowOnTheCurrentSail) {
  ASSERT_EQ(ouvrir(EcrireProjetRapport(folder / "projets/rapport.trj", true)), 0);
  TFormTrimoraProjectViewer& f = *FormTrimoraProjectViewer();
  // The button is a submenu, so its visibility, its tooltip and its click all go through the
  // menu's own action.
  QAction* rapport = f.TBXSubmenuItemFabricSheet->menuAction();
  EXPECT_TRUE(rapport->isVisible());
  EXPECT_EQ(rapport->toolTip().toStdString(), "Show design and production report window");
  // Opening the project has not created the report window, so the one found after the trigger
  // comes from the trigger.
  EXPECT_EQ(FenetreExistante("TFormFabricSheet"), nullptr);

  rapport->trigger();
  auto* fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  ASSERT_NE(fiche, nullptr);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(fiche->windowTitle().toStdString(), "Design and production report - MAIN");
  EXPECT_EQ(fiche->EditOrderRef->text().toStdString(), "ORD-42");
  EXPECT_EQ(fiche->EditCustomerName->text().toStdString(), "ACME");
  EXPECT_EQ(fiche->MemoMeasurementCheckListNotes->toPlainText().toStdString(), "Check the luff");
  EXPECT_FALSE(fiche->FormeComplete());

  // A second trigger must reuse the window: both lookups still give the pointer obtained after the
  // first one.
  rapport->trigger();
  EXPECT_EQ(FenetreExistante("TFormFabricSheet"), fiche);
  EXPECT_EQ(GetFormFabricSheet(), fiche);
}

TEST_F(BoutonRapport, GivesTheProjectsLogoOnlyWhenItIsDisplayed) {
  ASSERT_EQ(ouvrir(EcrireProjetRapport(folder / "projets/logo.trj", true)), 0);
  TFormTrimoraProjectViewer& f = *FormTrimoraProjectViewer();
  t_Bitmap32 logo;
  logo.Width = 2;
  logo.Height = 1;
  // Two pixels of four bytes each: 2 x 1 x 4 = 8 values.
  logo.Pixels = {1, 2, 3, 255, 4, 5, 6, 255};
  // Set on the opened project, since the written file carries no logo, and before the trigger,
  // which hands it to the report.
  f.f_document.Projet()->f_logo = logo;
  f.f_document.Projet()->f_afficherLogo = true;
  f.TBXSubmenuItemFabricSheet->menuAction()->trigger();
  auto* fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->Logo(), logo);
  // Only the flag changes and f_logo keeps its picture, so the empty logo below, of width 0, comes
  // from the flag. The window already exists, which also shows that each trigger passes the logo
  // again.
  f.f_document.Projet()->f_afficherLogo = false;
  f.TBXSubmenuItemFabricSheet->menuAction()->trigger();
  EXPECT_EQ(fiche->Logo().Width, 0);
}

TEST_F(BoutonRapport, HiddenWithoutTheProjectsProductionDetails) {
  // Passing false leaves the sail's details in the file, so the display flag alone hides the
  // button.
  ASSERT_EQ(ouvrir(EcrireProjetRapport(folder / "projets/sans.trj", false)), 0);
  EXPECT_FALSE(FormTrimoraProjectViewer()->TBXSubmenuItemFabricSheet->menuAction()->isVisible());
}

}  // namespace report_window_test

namespace report_window_test {

// The report's custom view: "Add View ->" draws the chosen view of the sail, and "Copy to
// clipboard" puts it there as a PNG picture and as an SVG drawing.
TEST_F(BoutonRapport, TheCustomViewIsAddedAndCopiedAsPngAndSvg) {
  ASSERT_EQ(ouvrir(EcrireProjetRapport(folder / "projets/vue.trj", true)), 0);
  FormTrimoraProjectViewer()->TBXSubmenuItemFabricSheet->menuAction()->trigger();
  auto* fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  ASSERT_NE(fiche, nullptr);
  // A view is chosen from the start.
  EXPECT_GE(fiche->ComboBoxViewPoint->currentIndex(), 0);
  fiche->BitBtnAddView->click();
  // Emptied first, so that whatever is read below was put there by the copy button.
  QGuiApplication::clipboard()->clear();
  fiche->BitBtnCopyToClipboard->click();
  const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(donnees, nullptr);
  const QByteArray png = donnees->data("image/png");
  // A PNG signature is 8 bytes long, so a longer array holds more than the signature.
  ASSERT_GT(png.size(), 8);
  EXPECT_TRUE(png.startsWith("\x89PNG"));
  // Decoding the bytes checks the whole picture, where the prefix only checks how it begins.
  const QImage image = QImage::fromData(png, "PNG");
  EXPECT_FALSE(image.isNull());
  const QByteArray svg = donnees->data("image/svg+xml");
  // The tag is searched for anywhere, as an XML declaration may come before it; indexOf gives -1
  // when it is absent.
  EXPECT_NE(svg.indexOf("<svg"), -1);
  fiche->hide();
}

}  // namespace report_window_test
