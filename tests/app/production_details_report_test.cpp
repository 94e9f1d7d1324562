// The production details of a sail from the real main window: "Report" shows them as an
// entry form, a value typed there is kept by the project file, and the report's page
// prints them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/FormCloseDialog.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "report/window/UnitFormFabricSheet.h"
#include "production_details/production_details.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/boat_fixtures.h"
#include "viewer_app.h"

namespace production_details_report_test {

using T = t_ProductionDetailDataType;

// Appends one item and hands it over to the list, so call order fixes the position the tests read
// back: in EcrireProjet "Fabric" is the second call and ends up at index 1. p_memeLigne puts the
// item on the line of the one before it, and p_liste names the choice list a T::List item draws
// from.
void Ajouter(t_ListeElemSailProductionDetails& pv_liste, T p_type, const std::string& p_titre,
             const std::string& p_id, const std::string& p_valeur, bool p_memeLigne = false,
             const std::string& p_liste = {}) {
  auto e = std::make_unique<t_ElemSailProductionDetails>();
  e->f_datatype = p_type;
  e->f_title = p_titre;
  e->f_ID = p_id;
  e->f_value = p_valeur;
  e->f_comboRef = p_liste;
  e->SetOption_MemeLigne(p_memeLigne);
  pv_liste.ajouter(std::move(e));
}

// One sail "MAIN" whose list holds a category, text, choice, numeric and note items,
// written by the program's writer.
std::string EcrireProjet(const std::string& p_chemin) {
  t_TrimoraViewerProject source;
  auto bateau = std::make_unique<t_bateau>();
  // This boat is given no rig geometry, so the sail gets -1 as its second argument.
  auto entree = testboat::EntreeTest("MAIN", -1, /*p_mode=*/0);
  t_proprietesVoile& p = *entree->VoileSk->ProprietesVoile();
  p.f_SailProductionDetails = NewProductionDetails();
  t_ListeElemSailProductionDetails& l = *p.f_SailProductionDetails;
  // The list's name must equal the p_liste of the "Hardware" item below. Its two elements are the
  // two entries the test counts in the combo box.
  auto anneaux = std::make_unique<t_comboElems>();
  anneaux->f_ComboElemsName = "Rings";
  anneaux->AjouterElem("Ring", "", nullptr);
  anneaux->AjouterElem("Slide", "", nullptr);
  l.f_listeComboElems.ajouter(std::move(anneaux));
  Ajouter(l, T::CategoryTitle, "Cloth", "cat", "");
  Ajouter(l, T::Text, "Fabric", "fab", "Dacron");
  Ajouter(l, T::List, "Hardware", "hw", "Ring", false, "Rings");
  // The true puts "Battens" beside "Hardware", so the five items make four entry lines.
  Ajouter(l, T::Numeric, "Battens", "bat", "4", true);
  Ajouter(l, T::Note, "Remark", "n", "double stitch the leech");
  bateau->AjouterVoile(std::move(entree));
  source.f_bateaux->ajouter(std::move(bateau));
  source.f_afficherRapport = true;
  TMemoryStream flux;
  source.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025", "", rtSingle);
  // An ofstream creates a missing file but not a missing folder, so the folder has to exist before
  // the write.
  std::filesystem::create_directories(std::filesystem::path(p_chemin).parent_path());
  const std::vector<uint8_t> octets = flux.Bytes();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before its path is returned to a caller that opens it.
  std::ofstream(p_chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  return p_chemin;
}

// Runs a program to its end and returns its standard output. pv_code may be null; otherwise it
// receives the exit code, or -1 when the program crashed, which no check for 0 can mistake for
// success.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess process;
  process.start(p_programme, p_arguments);
  // QProcess serves its pipes during this call, so no event loop has to run. The limit is 60
  // seconds.
  process.waitForFinished(60000);
  if (pv_code) *pv_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput().toStdString();
}

// Both tests start here from a running main window and reach the report through its menu. The
// fixture also owns the project that listeRelue() loads.
class DetailsDepuisFenetrePrincipale : public viewer_app::ViewerFixture {
protected:
  // The report window's factory is registered before the program starts, and the loading timer is
  // stopped right after, so that the only project opened is the one rapport() asks for.
  void SetUp() override {
    ViewerFixture::SetUp();
    testboat::EnregistrerGenresBateau();
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    demarrer();
    FormTrimoraProjectViewer()->TimerFileLoading->stop();
  }
  // The report window after "Report" on the opened project.
  TFormFabricSheet* rapport() {
    // Gives null when the project does not open or when no window of the expected type exists
    // afterwards, so callers assert on the result before using it.
    const std::string chemin = EcrireProjet(folder / "projets/details.trj");
    if (FormTrimoraProjectViewer()->OuvrirProjet(chemin, nullptr, false, true) != 0) return nullptr;
    FormTrimoraProjectViewer()->TBXSubmenuItemFabricSheet->menuAction()->trigger();
    return dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  }
  // Saves the open project to memory and loads the bytes into a second project, so the checks see
  // what a file would hold and not the live objects. The pointer returned belongs to relu_ and is
  // valid until the next call or the end of the test.
  const t_ListeElemSailProductionDetails* listeRelue() {
    TMemoryStream flux;
    FormTrimoraProjectViewer()->f_document.Projet()->SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true,
                                                       "28082025", "", rtSingle);
    // Writing left the position at the end of the stream; loading has to start at the beginning.
    flux.Seek(0, soBeginning);
    relu_ = std::make_unique<t_TrimoraViewerProject>();
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    if (relu_->LoadFromStream(flux, "", false, false, "relu.trj", version, reel) != 0) return nullptr;
    // EcrireProjet puts one sail in one boat, so index 0 is right for both.
    return relu_->f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0)->ProprietesVoile()->f_SailProductionDetails.get();
  }

private:
  // Keeps the reread project alive while a test looks at the list inside it.
  std::unique_ptr<t_TrimoraViewerProject> relu_;
};

TEST_F(DetailsDepuisFenetrePrincipale, ATypedValueIsKeptByTheProjectFileAndPrinted) {
  TFormFabricSheet* fiche = rapport();
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->PageControl->currentWidget(), fiche->TabSheetProductionDetails);
  // Cloth; Fabric; Hardware and Battens; Remark.
  const std::vector<QWidget*> lignes = fiche->LignesSaisie();
  ASSERT_EQ(lignes.size(), 4u);
  // The line at index 2 holds two fields, "Hardware" and "Battens", so the choice is looked up by
  // widget type as well as by name.
  QComboBox* choix = lignes[2]->findChild<QComboBox*>("ComboBoxSaisie");
  ASSERT_NE(choix, nullptr);
  EXPECT_EQ(choix->count(), 2);
  EXPECT_EQ(choix->currentText().toStdString(), "Ring");

  QLineEdit* tissu = lignes[1]->findChild<QLineEdit*>("EditSaisie");
  ASSERT_NE(tissu, nullptr);
  // With the old text selected the first key replaces it. Without this, typing would add to
  // "Dacron" instead of leaving "Mylar".
  tissu->selectAll();
  for (char c : std::string("Mylar")) {
    // QLineEdit inserts the text carried by the event, so lowercase letters go in although their
    // character codes are not Qt letter keys. Key presses also count as user editing, which
    // setText() does not.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key(c), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(tissu, &appui);
  }
  // Return makes the line edit report that editing is finished, which ends the typing as a user
  // would.
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tissu, &entree);
  QCoreApplication::processEvents();

  const t_ListeElemSailProductionDetails* relue = listeRelue();
  ASSERT_NE(relue, nullptr);
  ASSERT_EQ(relue->Count(), 5);
  // Index 0 is the category title, so "Fabric" is at 1. The next check shows that its neighbour
  // kept its value.
  EXPECT_EQ(relue->get_ElemSailProductionDetails(1)->f_value, "Mylar");
  EXPECT_EQ(relue->get_ElemSailProductionDetails(2)->f_value, "Ring");

  // The report's page prints the titles and values in line order.
  for (const char* outil : {"qpdf", "pdftotext"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) GTEST_SKIP() << outil << " is not installed";
  // The user ticks the page in the page list.
  bool pageOfferte = false;
  // The loop ends at the first match. Comparing the end of the text allows for something in front
  // of the page title.
  for (int i = 0; i < fiche->CheckListBoxPages->count() && !pageOfferte; ++i) {
    QListWidgetItem* item = fiche->CheckListBoxPages->item(i);
    if (!item->text().endsWith("Production details")) continue;
    pageOfferte = true;
    item->setCheckState(Qt::Checked);
  }
  ASSERT_TRUE(pageOfferte);
  const std::string pdf = folder / "rapport.pdf";
  fiche->ExporterPDF(pdf, /*p_ouvrirApres=*/false);
  ASSERT_TRUE(std::filesystem::exists(pdf)) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
  // Starting from -1 means a code that was not filled in cannot pass for qpdf's 0, its result for
  // a file without errors or warnings.
  int code = -1;
  Lancer("qpdf", {"--check", QString::fromStdString(pdf)}, &code);
  EXPECT_EQ(code, 0);
  // The "-" makes pdftotext write to standard output, which Lancer returns.
  const std::string texte = Lancer("pdftotext", {QString::fromStdString(pdf), "-"});
  size_t pos = texte.find("Cloth");
  ASSERT_NE(pos, std::string::npos) << texte;
  // Each word is searched from where the one before it was found, which checks the order as well
  // as the presence: "Mylar" counts only from "Fabric" onwards. After a miss pos stays where it
  // is, so the remaining words are still checked.
  for (const char* a : {"Fabric", "Mylar", "Hardware", "Ring", "Battens", "4", "Remark", "double stitch"}) {
    const size_t trouve = texte.find(a, pos);
    EXPECT_NE(trouve, std::string::npos) << a << "\n" << texte;
    if (trouve != std::string::npos) pos = trouve;
  }
}

TEST_F(DetailsDepuisFenetrePrincipale, ClosingAfterAnEditAsksToSaveAndCancelKeepsTheProgramOpen) {
  TFormFabricSheet* fiche = rapport();
  ASSERT_NE(fiche, nullptr);
  TFormTrimoraProjectViewer& principale = *FormTrimoraProjectViewer();
  // The window has to be shown first, or isVisible() after the refused close would be false for
  // the wrong reason.
  principale.show();
  EXPECT_FALSE(principale.f_document.ProjetModifie()) << "an opened project holds nothing unsaved";
  // Dialogs recorded while the project was opening are dropped, so the empty list below speaks for
  // the close query alone.
  dialogs.clear();
  EXPECT_TRUE(principale.FormCloseQuery());
  EXPECT_TRUE(dialogs.entries().empty());

  QLineEdit* tissu = fiche->LignesSaisie()[1]->findChild<QLineEdit*>("EditSaisie");
  ASSERT_NE(tissu, nullptr);
  tissu->selectAll();
  for (char c : std::string("Mylar")) {
    QKeyEvent appui(QEvent::KeyPress, Qt::Key(c), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(tissu, &appui);
  }
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tissu, &entree);
  EXPECT_TRUE(principale.f_document.ProjetModifie());

  // "Cancel": the main window stays open.
  dialogs.scriptAnswer(kFermetureAnnuler);
  // close() goes through the window's close event and returns false when that event is refused, so
  // this covers the real closing path and not just FormCloseQuery().
  EXPECT_FALSE(principale.close());
  EXPECT_TRUE(principale.isVisible());
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].caption, "File not saved");
  EXPECT_EQ(dialogs.entries()[0].text, "The project is not saved. Do you want to close it without saving?");

  // "Save and close" with the file dialog cancelled keeps it open too.
  principale.f_services.f_choisirFichierEnregistrement = [](const std::string&, const std::string&, const std::string&,
                                                 const std::string&) { return std::string(); };
  dialogs.scriptAnswer(kFermetureEnregistrer);
  // An empty path from the chooser stands for a cancelled file dialog: nothing is saved, so the
  // query has to refuse.
  EXPECT_FALSE(principale.FormCloseQuery());
  // Saved: nothing is asked any more.
  const std::string sauve = folder / "projets/sauve.trj";
  principale.f_services.f_choisirFichierEnregistrement = [sauve](const std::string&, const std::string&, const std::string&,
                                                      const std::string&) { return sauve; };
  dialogs.scriptAnswer(kFermetureEnregistrer);
  EXPECT_TRUE(principale.FormCloseQuery());
  EXPECT_TRUE(std::filesystem::exists(sauve));
  // Saving clears the modified mark, and that is why the next query returns true without a dialog.
  EXPECT_FALSE(principale.f_document.ProjetModifie());
  dialogs.clear();
  EXPECT_TRUE(principale.FormCloseQuery());
  EXPECT_TRUE(dialogs.entries().empty());
}

}  // namespace production_details_report_test
