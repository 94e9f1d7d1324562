// What the report window does for the user around the pages: the file name of a sail that
// came inside a project, empty pages named, the production-details page chosen by default
// and the user's choice kept, a desktop without a PDF viewer, one title for the printed and
// the saved report, and a window that fits its screen above the main window.

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/desktop_integration.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report/report_test_app.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_engine.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace report_window_choices_test {

namespace fs = std::filesystem;

// The sample project is read from its file at the first call only and then shared by the tests of
// this process. A change made to its sail therefore outlives the test that made it, unless SetUp
// or the test itself puts the sail back.
t_TrimoraViewerProject& Projet() {
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

// The program's document answering with the open project's file.
class t_hoteProjet : public t_hoteLogiciel {
 public:
  std::string fichier;
  std::string GetCurrentProjectFileName() override { return fichier; }
};

// Waits up to 60 seconds and returns the standard output alone. A program that fails to start
// gives an empty text, which the caller finds out when its search for a title does not match.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments) {
  QProcess processus;
  processus.start(p_programme, p_arguments);
  processus.waitForFinished(60000);
  return processus.readAllStandardOutput().toStdString();
}

// Each test gets new settings, a new folder and its own window, while the sail belongs to the
// shared project. A test calls Ouvrir itself, so that it can first change the sail or the settings
// that the window reads on opening.
class ChoixFenetreRapport : public ::testing::Test {
 protected:
  void SetUp() override {
    report_test_app::Ensure();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    // No usable width is stored, so a test starts without a placement of its own; the last test
    // writes a full one over it before opening.
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    voile = Projet().f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    // With its own file name cleared, the sail has only the project to be named after.
    voile->f_filename.clear();
    // Only the path is made up here and no project file is written; the tests need its name and
    // its folder.
    hote.fichier = (fs::path(dossier.path()) / "Regatta boat.trj").string();
    // The host is handed over by address and belongs to the fixture, so TearDown must take it out
    // before the fixture goes.
    InstallerHoteLogiciel(&hote);
  }
  // The window goes first, because closing it writes the page selection into the settings, which
  // must still exist at that moment.
  void TearDown() override {
    fenetre.reset();
    DesinstallerHoteLogiciel(&hote);
    DiscardTrimoraSoftware();
  }
  void Ouvrir() {
    fenetre = std::make_unique<TFormFabricSheet>(false);
    // Set before FormCreate and AfficherVoile, so that neither step can run with another view
    // function.
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    // Messages shown while opening are dropped; the tests count only those that come from their
    // own actions.
    dialogues.clear();
  }
  // Clears the selection of all pages before selecting the given titles, so the pages chosen by
  // default cannot add to the layout that a test counts.
  void Choisir(const std::vector<std::string>& p_titres) {
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    for (const std::string& t : p_titres) pages.SetSelectionDeTitre(t, true);
  }
  std::string Chemin(const std::string& p_nom) const { return (fs::path(dossier.path()) / p_nom).string(); }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_hoteProjet hote;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(ChoixFenetreRapport, ASailWithoutAFileOfItsOwnIsNamedByItsProject) {
  Ouvrir();
  Choisir({kPageMeasurementCheckList});
  ASSERT_TRUE(fenetre->PrepareReport());
  // The layout gives the pages as lists of drawing operations, so a text can be looked for by its
  // field without printing anything.
  const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
  ASSERT_FALSE(layout.pages.empty());
  bool nomme = false;
  for (const t_reportDrawOp& op : layout.pages[0].ops)
    nomme = nomme || (op.field == "ppLabelFilenameValue" && op.text == "Regatta boat.trj");
  EXPECT_TRUE(nomme);
  // The exports propose the project's folder and name.
  std::vector<TFormFabricSheet::t_demandeEnregistrement> demandes;
  // Records what the save dialog would propose and answers with no path, since only the request is
  // looked at here.
  fenetre->f_dialogueEnregistrer = [&demandes](const TFormFabricSheet::t_demandeEnregistrement& d) {
    demandes.push_back(d);
    return std::string();
  };
  fenetre->ExporterRapport("PDF");
  ASSERT_EQ(demandes.size(), 1u);
  // The project's extension gives way to that of the format: "Regatta boat.trj" becomes "Regatta
  // boat.pdf".
  EXPECT_EQ(demandes[0].nom, "Regatta boat.pdf");
  EXPECT_EQ(demandes[0].dossier, dossier.path().string());
}

TEST_F(ChoixFenetreRapport, AnEmptyPageSaysWhyInsteadOfPrintingBlank) {
  Ouvrir();
  // The sample has no patches; no element is ticked for the custom view.
  Choisir({kPagePatchLayout, kPageCustom});
  ASSERT_TRUE(fenetre->PrepareReport());
  const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
  ASSERT_EQ(layout.pages.size(), 2u);
  // The expected lines stand in page order, patch layout first and custom page second, because the
  // loop pairs them with the pages by index.
  const std::string attendus[2] = {kPatchLayoutVide, kCustomVide};
  for (size_t p = 0; p < 2; ++p) {
    bool vu = false;
    for (const t_reportDrawOp& op : layout.pages[p].ops) vu = vu || op.text == attendus[p];
    EXPECT_TRUE(vu) << attendus[p];
  }
  // A view point and elements chosen: the custom page shows its picture and no such line.
  fenetre->ComboBoxViewPoint->setCurrentIndex(0);
  for (int i = 0; i < fenetre->CheckListBoxElements->count(); ++i)
    fenetre->CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
  // The first layout was made from the earlier state of the window; the report has to be prepared
  // again for the new choices to count.
  ASSERT_TRUE(fenetre->PrepareReport());
  const t_reportLayout vue = LayoutReport(fenetre->DocumentRapport().Document());
  ASSERT_EQ(vue.pages.size(), 2u);
  bool image = false;
  for (const t_reportDrawOp& op : vue.pages[1].ops) {
    EXPECT_NE(op.text, kCustomVide);
    // An image operation counts only if it carries a picture, so an empty frame would not pass.
    image = image || (op.kind == t_reportDrawOp::t_kind::Image && op.picture);
  }
  EXPECT_TRUE(image);
}

TEST_F(ChoixFenetreRapport, TheProductionDetailsPagePrintsByDefaultAndTheUsersChoiceIsKept) {
  // The default depends on the sail having production details; without them the test below would
  // prove nothing.
  ASSERT_TRUE(voile->ProprietesVoile()->f_SailProductionDetails);
  Ouvrir();
  // The row is the same in the page list and in the check list, which is why one index serves
  // both.
  const int32_t ligne = fenetre->Pages().IndexDeTitre(kPageProdDetails);
  ASSERT_GE(ligne, 0);
  EXPECT_TRUE(fenetre->Pages().SelectionDeTitre(kPageProdDetails));
  EXPECT_EQ(fenetre->CheckListBoxPages->item(ligne)->checkState(), Qt::Checked);
  // Unticked by the user, and the window closed with the program.
  fenetre->CheckListBoxPages->item(ligne)->setCheckState(Qt::Unchecked);
  fenetre->CheckListBoxPages->item(fenetre->Pages().IndexDeTitre(kPagePatchLayout))->setCheckState(Qt::Unchecked);
  // Closing stores the selection, so it must come before the second window is opened.
  fenetre.reset();
  TrimoraSoftware->Config().FabrikSheet.RegistrySaveValid = true;  // the settings were saved
  Ouvrir();
  EXPECT_FALSE(fenetre->Pages().SelectionDeTitre(kPageProdDetails));
  EXPECT_FALSE(fenetre->Pages().SelectionDeTitre(kPagePatchLayout));
  // A page left ticked stays selected: the stored choice is restored page by page, not as an empty
  // selection.
  EXPECT_TRUE(fenetre->Pages().SelectionDeTitre(kPagePanelLayout));
  EXPECT_EQ(fenetre->CheckListBoxPages->item(ligne)->checkState(), Qt::Unchecked);
}

TEST_F(ChoixFenetreRapport, AnUnchosenProductionDetailsPageFollowsTheSail) {
  // The details are set aside and come back further down, since the sail is shared with other
  // tests. The check in between is an EXPECT, which lets the test run on to that point.
  t_ProductionDetailsPtr details = std::move(voile->ProprietesVoile()->f_SailProductionDetails);
  voile->ProprietesVoile()->f_SailProductionDetails = NewProductionDetails();
  Ouvrir();
  EXPECT_FALSE(fenetre->Pages().SelectionDeTitre(kPageProdDetails));
  voile->ProprietesVoile()->f_SailProductionDetails = std::move(details);
  // Showing the same sail again works out the default anew, as the user has not touched the page
  // in this window.
  fenetre->AfficherVoile(voile);
  EXPECT_TRUE(fenetre->Pages().SelectionDeTitre(kPageProdDetails));
  // Not chosen, it is not stored either.
  fenetre.reset();
  EXPECT_EQ(TrimoraSoftware->Config().FabrikSheet.PagesSelection.find("PageProdDetails"), std::string::npos);
}

TEST_F(ChoixFenetreRapport, ADesktopWithoutAPdfViewerGetsAMessageNamingTheFile) {
  Ouvrir();
  Choisir({kPageMeasurementCheckList});
  fenetre->f_ouvrirFichier = [](const std::string&) { return false; };
  const std::string pdf = Chemin("report.pdf");
  fenetre->ExporterPDF(pdf, true);
  ASSERT_TRUE(fs::exists(pdf));
  // The whole list is compared, so the message must come once and no other may come with it.
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{TexteEchecOuvertureBureau(pdf)});
}

TEST_F(ChoixFenetreRapport, ThePrintedAndTheSavedReportCarryOneTitle) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  Ouvrir();
  Choisir({kPageMeasurementCheckList});
  // Answers that the file was opened without starting a viewer.
  fenetre->f_ouvrirFichier = [](const std::string&) { return true; };
  fenetre->ExporterPDF(Chemin("saved.pdf"), true);
  fenetre->f_dialogueImpression = [this](QPrinter& p_imprimante, bool) {
    // A file name ending in .pdf makes QPrinter write a PDF, so the printed report can be examined
    // like the saved one.
    p_imprimante.setOutputFileName(QString::fromStdString(Chemin("printed.pdf")));
    return true;
  };
  fenetre->Imprimer();
  const std::regex titre("Title:\\s+([^\n]*)\n");
  std::smatch sauve, imprime;
  const std::string infoSauve = Lancer("pdfinfo", {QString::fromStdString(Chemin("saved.pdf"))});
  const std::string infoImprime = Lancer("pdfinfo", {QString::fromStdString(Chemin("printed.pdf"))});
  ASSERT_TRUE(std::regex_search(infoSauve, sauve, titre)) << infoSauve;
  ASSERT_TRUE(std::regex_search(infoImprime, imprime, titre)) << infoImprime;
  EXPECT_EQ(sauve[1].str(), imprime[1].str());
  // A search that may only match at position 0 is a test for the beginning of the text.
  EXPECT_EQ(sauve[1].str().rfind("Trimora print out", 0), 0u) << sauve[1].str();
}

TEST_F(ChoixFenetreRapport, TheWindowFitsItsScreenAsAToolWindowOfTheMainWindow) {
  QMainWindow principale;
  principale.setObjectName("FormTrimoraProjectViewer");
  principale.show();
  // A placement stored on a larger screen.
  t_configWindow& w = TrimoraSoftware->Config().confWindows.confFormFabricSheet;
  // This placement would reach 1900 pixels across and 1400 down.
  w.left = 300;
  w.top = 200;
  w.width = 1600;
  w.height = 1200;
  Ouvrir();
  fenetre->show();
  // The native window and its frame must exist before the parent and the geometry are read.
  QApplication::processEvents();
  EXPECT_EQ(fenetre->windowType(), Qt::Tool);
  ASSERT_NE(fenetre->windowHandle(), nullptr);
  EXPECT_EQ(fenetre->windowHandle()->transientParent(), principale.windowHandle());
  const QRect zone = fenetre->screen()->availableGeometry();
  EXPECT_TRUE(zone.contains(fenetre->frameGeometry())) << zone.width() << "x" << zone.height();
  // The controls scroll inside: the window may be made as small as a laptop wants.
  const QSize minimum = fenetre->minimumSizeHint().expandedTo(fenetre->minimumSize());
  EXPECT_LE(minimum.width(), 640);
  EXPECT_LE(minimum.height(), 480);
  fenetre->hide();
  // The report window has to go before the main window above it, a local that is destroyed when
  // the test ends.
  fenetre.reset();
}

}  // namespace report_window_choices_test
