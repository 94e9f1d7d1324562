// Opening, saving and the user's files: a damaged file opened by any road leaves the open
// project as it was, the settings' folders live in the user's data folder, the material
// library saved there survives a restart, the log lies in the user's state folder, a
// desktop that cannot open a page says so, and saving under a name shows that name.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/opening_services.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/Unit_Logger.h"
#include "online/window/UnitTrimoraViewerOnline.h"
#include "platform/desktop_integration.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"

namespace user_files_test {

std::string lireTexte(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Creates the parent folders as needed and replaces the content of a file that already exists.
void ecrire(const std::string& p_chemin, const std::string& p_contenu) {
  std::filesystem::create_directories(std::filesystem::path(p_chemin).parent_path());
  std::ofstream(p_chemin, std::ios::binary) << p_contenu;
}

// The nine permission bits of a file or folder. When stat fails the result is 0xFFFFFFFF, which no
// masked mode can equal, so a missing file fails a comparison with 0600 or 0700.
uint32_t droits(const std::string& p_chemin) {
  struct stat st {};
  return ::stat(p_chemin.c_str(), &st) == 0 ? uint32_t(st.st_mode & 0777) : 0xFFFFFFFFu;
}

// Each test starts with the viewer running and its file-loading timer stopped, so that a load
// happens only when the test asks for one. Tests that need other settings reload them and start
// the windows again.
class FichiersUtilisateur : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }

  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  // Runs a nested event loop for p_ms milliseconds, so that timers of the program can fire while
  // the test waits.
  static void tourner(int p_ms) {
    QEventLoop boucle;
    QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
  }
  // Writes a fresh sample project on each call, so a test can read its bytes or open it without
  // depending on an earlier one.
  std::string exemple(const std::string& p_nom) {
    const std::string chemin = folder / ("projets/" + p_nom);
    EXPECT_TRUE(testsupport::WriteSampleProject(chemin, {}));
    return chemin;
  }
  // The open project as the writer saves it.
  std::vector<uint8_t> octetsProjetOuvert() {
    // The version, date text and options passed to the writer are fixed, so two calls on an
    // unchanged project can be compared byte for byte. With no project open the result is empty.
    TMemoryStream flux;
    if (fenetre().f_document.Projet())
      fenetre().f_document.Projet()->SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025", "",
                                       rtSingle);
    return flux.Bytes();
  }
  // Every action of the window with its visibility, state and check mark.
  std::vector<std::tuple<std::string, bool, bool, bool>> etatBarres() {
    std::vector<std::tuple<std::string, bool, bool, bool>> r;
    // findChildren also goes down into nested children. Entries keep its order, so two snapshots
    // are equal only if the same actions come in the same order with the same states.
    for (QAction* a : fenetre().findChildren<QAction*>())
      r.emplace_back(a->objectName().toStdString() + "|" + a->text().toStdString(), a->isVisible(), a->isEnabled(),
                     a->isChecked());
    return r;
  }
  // Sends the drag-enter and then the drop, as a real drag does. sendEvent returns only after the
  // handlers have run, so the mime data on the stack outlives its use and the caller can check the
  // result at once.
  void deposer(const std::string& p_fichier) {
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(QString::fromStdString(p_fichier))});
    QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fenetre(), &entree);
    QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fenetre(), &depot);
  }
};

// ---- Damaged files

enum class Route { Ouvrir, LigneCommande, DepotAjout, DepotRemplacement };

// Three damaged projects go by four roads and the damaged drawing by the two drops, 14 rounds in
// all. Each round opens a good project, takes a snapshot of it, tries the bad file and compares
// everything with the snapshot.
TEST_F(FichiersUtilisateur, ADamagedFileByAnyRoadLeavesTheOpenProjectItsSailToolbarsAndViewAsTheyWere) {
  const std::string bon = exemple("bon.trj");
  const std::string octetsBons = lireTexte(bon);
  struct Fichier {
    std::string nom, contenu, message;
  };
  // An empty message means the general "Invalid file" text, built further down from the file's
  // name; the drawing has a text of its own. The first entry is a real project cut at half its
  // length, so its beginning is still that of a valid file.
  const std::vector<Fichier> fichiers = {
      {"moitie.trj", octetsBons.substr(0, octetsBons.size() / 2), ""},
      {"notes.trj", "Just some notes, renamed.\r\nNothing of a project.\r\n", ""},
      {"vide.trj", "", ""},
      {"dessin.dxf", "this is no drawing\r\n", "Cannot read the drawing file \"dessin.dxf\"."},
  };
  for (const Fichier& f : fichiers) {
    const std::string chemin = folder / ("abimes/" + f.nom);
    ecrire(chemin, f.contenu);
    const bool dessin = f.nom.ends_with(".dxf");
    for (Route route : {Route::Ouvrir, Route::LigneCommande, Route::DepotAjout, Route::DepotRemplacement}) {
      // The drawing is tried by the drops only.
      if (dessin && (route == Route::Ouvrir || route == Route::LigneCommande)) continue;
      SCOPED_TRACE(f.nom + " by road " + std::to_string(int(route)));
      dialogs.clear();
      dialogs.scriptAnswer(mrNo);  // the fresh copy replaces the one left by the last road
      ASSERT_EQ(fenetre().OuvrirProjet(bon, nullptr, false, true), 0);
      TFormTrimoraProjectViewer& w = fenetre();
      // The user moved to the second sail.
      t_VoileSk* seconde = w.f_document.GetBateauCourant()->liste_voiles().get_voileSk(1);
      // With the second sail current, a failed load that fell back to the first sail would show in
      // the checks below.
      w.SetVoileCourante(seconde, false);
      // The snapshot comes after the change of sail, because that change may itself alter the bars
      // and the view.
      const std::vector<uint8_t> avant = octetsProjetOuvert();
      const auto barres = etatBarres();
      const t_TrimoraViewerProject* projet = w.f_document.Projet();
      const QString commentaire = w.TBXLabelItemComment->text();
      ASSERT_FALSE(commentaire.isEmpty());
      // Cleared so that the messages read below come from the damaged file and not from opening
      // the good one.
      dialogs.clear();
      // The answer a user would give if the question came: it must not come.
      dialogs.scriptAnswer(route == Route::DepotAjout ? mrYes : mrNo);
      switch (route) {
        case Route::Ouvrir:
          // Stands in for the file dialog. It refers to the loop's local path, so it is reset to
          // null right after the trigger.
          w.f_services.f_choisirFichier = [&](const std::string&, const std::string&, const std::string&, const std::string&) {
            return chemin;
          };
          w.TBXItemOpenProject->trigger();
          w.f_services.f_choisirFichier = nullptr;
          break;
        case Route::LigneCommande:
          // The path is given as a program argument and the loading timer started by hand, since
          // SetUp stopped it; the 500 ms wait lets it fire and the load finish.
          w.f_arguments = {chemin};
          w.TimerFileLoading->start();
          tourner(500);
          break;
        case Route::DepotAjout:
        case Route::DepotRemplacement:
          deposer(chemin);
          break;
      }
      // Entries that carry items are the questions with choices. None may appear: the file has to
      // be found bad before the user is asked to add or replace.
      for (const auto& e : dialogs.entries()) EXPECT_TRUE(e.items.empty()) << "a question was asked: " << e.text;
      ASSERT_FALSE(dialogs.texts().empty());
      const std::string attendu = dessin ? f.message
                                         : std::string("Invalid file \"") + f.nom +
                                               "\". Please contact your designer and send this file to ";
      // Only the beginning is compared, so the contact that follows "send this file to" is left
      // open.
      EXPECT_EQ(dialogs.texts().back().substr(0, attendu.size()), attendu);
      // The same object, not an equal copy loaded again; the next line checks that its content did
      // not change either.
      EXPECT_EQ(w.f_document.Projet(), projet);
      EXPECT_EQ(octetsProjetOuvert(), avant);
      EXPECT_EQ(w.f_document.GetVoileCourante(), seconde);
      EXPECT_EQ(w.FormVisu()->GetBateau(), w.f_document.GetBateauCourant());
      EXPECT_EQ(w.FormVisu()->GetVoileSk(), seconde);
      EXPECT_EQ(w.f_document.NomFichierProjet(), bon);
      EXPECT_EQ(etatBarres(), barres);
      EXPECT_EQ(w.TBXLabelItemComment->text(), commentaire);
    }
  }
}

TEST_F(FichiersUtilisateur, ADrawingDroppedWithReplaceTakesThePlaceOfTheProjectOnlyOnceItWasRead) {
  ASSERT_EQ(fenetre().OuvrirProjet(exemple("bon.trj"), nullptr, false, true), 0);
  const std::string dessin = folder / "dessins/ligne.dxf";
  // A minimal DXF drawing made of pairs of group code and value: one LINE from (0, 0, 0), codes
  // 10, 20 and 30, to (1, 2, 0), codes 11, 21 and 31.
  ecrire(dessin,
         "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0.0\r\n20\r\n0.0\r\n30\r\n0.0\r\n"
         "11\r\n1.0\r\n21\r\n2.0\r\n31\r\n0.0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
  dialogs.scriptAnswer(mrNo);  // "Replace"
  deposer(dessin);
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].text, "Add elements to current project or replace the current project?");
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  ASSERT_NE(bateau, nullptr);
  // No sail is left from the sample and the rig has one child, so the drawing replaced the project
  // and was not added to it.
  EXPECT_EQ(bateau->liste_voiles().Count(), 0);
  EXPECT_EQ(bateau->Rig()->NbEnfants(), 1);
  EXPECT_EQ(fenetre().FormVisu()->GetBateau(), bateau);
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 1);
}

// ---- The settings' folders and the material library

TEST_F(FichiersUtilisateur, FoldersDefaultToTheUserDataFolderSeededFromTheProgramData) {
  // What the program ships beside itself, and a user who already changed a shipped file.
  ecrire(folder / "bin/Elements/Materials.csv", "Shipped;Co;;;;;;;100;;;;;;;;;;;;;;;;;;;;\r\n");
  ecrire(folder / "bin/Elements/ProdDetailsTemplate.kvt", "shipped templates");
  ecrire(folder / "bin/Layouts/Panels/cross.lay", "shipped layout");
  const std::string donnees = DossierDonneesUtilisateur();
  EXPECT_EQ(donnees, folder / "xdg-data/trimora-viewer");
  // Written before the settings are loaded, so that the copying of shipped files meets a file
  // already in place; the user's text must survive it.
  ecrire(donnees + "/Layouts/Panels/cross.lay", "the user's own layout");
  // Loading the settings fills in the default paths and copies the shipped files, so both folders
  // have to be prepared before this call.
  chargerReglages();
  const t_configRecord_Paths& p = config().Paths;
  EXPECT_EQ(p.MaterialsFile, donnees + "/Elements/Materials.csv");
  EXPECT_EQ(p.ProductionDetailsTemplatesFile, donnees + "/Elements/ProdDetailsTemplate.kvt");
  EXPECT_EQ(p.SeamsLayoutPath, donnees + "/Layouts/Panels/");
  EXPECT_EQ(p.ExportedFilesPath, donnees + "/Output/");
  EXPECT_EQ(lireTexte(p.MaterialsFile), "Shipped;Co;;;;;;;100;;;;;;;;;;;;;;;;;;;;\r\n");
  EXPECT_EQ(lireTexte(p.ProductionDetailsTemplatesFile), "shipped templates");
  EXPECT_EQ(lireTexte(p.SeamsLayoutPath + "cross.lay"), "the user's own layout");
  // These folders have no shipped content here, yet they must exist after the load.
  for (const std::string& dossier : {p.ProjectsPath, p.ExportedFilesPath, p.GlobalLayoutPath, p.RigGroupsPath})
    EXPECT_TRUE(DossierExiste(dossier)) << dossier;
  // Nothing was written in the program's folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "bin/Output"));
}

TEST_F(FichiersUtilisateur, AFolderNamedInTheSettingsWinsAndAStoredProgramFolderDefaultMovesToTheUser) {
  const std::string ailleurs = folder / "ailleurs/Mat.csv";
  config().Paths.MaterialsFile = ailleurs;
  // A path inside the program's own folder, as stored settings may hold it. On loading it is
  // replaced by the user's folder, while the materials file named elsewhere is kept.
  config().Paths.ProjectsPath = DossierProgramme() + "/Projects/";
  // Saved and loaded again, so the values checked are those that went through the stored settings
  // and not the ones still in memory.
  TrimoraSoftware->SaveConfiguration(kViewerRegistryPath);
  chargerReglages();
  EXPECT_EQ(config().Paths.MaterialsFile, ailleurs);
  EXPECT_EQ(config().Paths.ProjectsPath, DossierDonneesUtilisateur() + "/Projects/");
}

TEST_F(FichiersUtilisateur, AMaterialAddedAndSavedInTheLibraryIsStillThereAfterARestart) {
  ecrire(folder / "bin/Elements/Materials.csv",
         "Dacron 6.0;Generic;Polyester;Woven;137;White;Cruising;#FFFFFF;270;0.30;;;;;;;;;;;;;;;;;;;\r\n");
  chargerReglages();
  // SetUp started the viewer before the shipped library existed. The windows are freed and created
  // again so that they work with the settings just loaded.
  LibererFenetres();
  demarrer();
  fenetre().TBXItemMaterialLibrary->trigger();
  auto* bibliotheque = dynamic_cast<TFormMaterialLibrary*>(GetFormMaterialLibrary());
  ASSERT_NE(bibliotheque, nullptr);
  ASSERT_TRUE(bibliotheque->isVisible());
  // The single row is the shipped Dacron, which shows that the copy in the user's folder was read.
  ASSERT_EQ(bibliotheque->ListViewMaterials->topLevelItemCount(), 1);
  bibliotheque->JvEditName->setText("Mylar 4");
  bibliotheque->JvEditCompany->setText("Test Co");
  bibliotheque->JvEditSurfaceWeight->setText("120");
  bibliotheque->ButtonAdd->click();
  ASSERT_EQ(bibliotheque->ListViewMaterials->topLevelItemCount(), 2);
  dialogs.clear();
  dialogs.scriptAnswer(mrYes);  // "Do you want to save it?"
  // Closing the changed library asks the question; the scripted Yes makes it write the file.
  bibliotheque->close();
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Your main material library has changed. Do you want to save it?",
                                                       "Trimora main material library saved."}));
  const std::string fichier = DossierDonneesUtilisateur() + "/Elements/Materials.csv";
  EXPECT_NE(lireTexte(fichier).find("Mylar 4;Test Co;"), std::string::npos);
  // The program again: new settings, a new main window, a new library window.
  LibererFenetres();
  // The windows are freed before the settings are replaced, and created again afterwards, in the
  // order of a real restart.
  chargerReglages();
  demarrer();
  fenetre().TBXItemMaterialLibrary->trigger();
  bibliotheque = dynamic_cast<TFormMaterialLibrary*>(GetFormMaterialLibrary());
  ASSERT_NE(bibliotheque, nullptr);
  // Two rows: the shipped material and the added one. Had the shipped file been copied over the
  // user's, there would be one.
  EXPECT_EQ(bibliotheque->ListViewMaterials->topLevelItemCount(), 2);
  bool trouve = false;
  EXPECT_EQ(bibliotheque->Logique().GetMaterial("Mylar 4", "", trouve, true).f_surfaceWeightGrM2, "120");
  EXPECT_TRUE(trouve);
  bibliotheque->hide();
}

TEST_F(FichiersUtilisateur, ALibraryThatCannotBeWrittenSaysWhyAndStaysModified) {
  chargerReglages();
  const std::string fichier = config().Paths.MaterialsFile;
  std::filesystem::remove_all(std::filesystem::path(fichier).parent_path());
  // A plain file now has the folder's name, so nothing can be created below it. Unlike removing
  // write permission, this also stops a test run as root.
  ecrire(std::filesystem::path(fichier).parent_path().string(), "a file where the folder should be");
  fenetre().TBXItemMaterialLibrary->trigger();
  auto* bibliotheque = dynamic_cast<TFormMaterialLibrary*>(GetFormMaterialLibrary());
  ASSERT_NE(bibliotheque, nullptr);
  bibliotheque->JvEditName->setText("Mylar 4");
  bibliotheque->ButtonAdd->click();
  dialogs.clear();
  dialogs.scriptAnswer(mrYes);
  bibliotheque->close();
  // The question and then the failure message, which must not contain the word "saved".
  ASSERT_EQ(dialogs.texts().size(), 2u);
  EXPECT_EQ(dialogs.texts()[1].find("saved"), std::string::npos) << dialogs.texts()[1];
  // The change is still marked as unsaved, so a failed write is not taken for a successful one.
  EXPECT_TRUE(bibliotheque->Logique().f_libraryModifiedSourceMainLibrary);
}

// ---- The log

TEST(JournalProgramme, TheLogLiesInTheUserStateFolderForTheUserOnlyAndIsRotated) {
  testsupport::TempFolder folder;
  folder.setEnv("XDG_STATE_HOME", folder / "state");
  EXPECT_EQ(DossierEtatUtilisateur(), folder / "state/trimora-viewer");
  // An empty variable counts as unset, so the folder falls back to .local/state under the home
  // folder.
  folder.setEnv("XDG_STATE_HOME", "");
  EXPECT_EQ(DossierEtatUtilisateur(), folder / ".local/state/trimora-viewer");
  folder.setEnv("XDG_STATE_HOME", folder / "state");

  TSingletonLogger* logger = TSingletonLogger::Create();
  // With p_debug false, the DEBUG line sent below must not reach the file while the INFO line
  // does.
  std::shared_ptr<TFileAppender> journal = CreerJournalProgramme(DossierEtatUtilisateur(), /*p_debug=*/false);
  logger->AddAppender(journal);
  const std::string fichier = folder / "state/trimora-viewer/log.txt";
  LogToAttachedAppenders(DEBUG_LEVEL, "View", "redraw");
  LogToAttachedAppenders(INFO_LEVEL, "Main", "Started");
  // 0600 and 0700: the owner alone can read the log or enter its folder.
  EXPECT_EQ(droits(fichier), 0600u);
  EXPECT_EQ(droits(folder / "state/trimora-viewer"), 0700u);
  std::string texte = lireTexte(fichier);
  EXPECT_NE(texte.find("<Main> Started"), std::string::npos);
  EXPECT_EQ(texte.find("redraw"), std::string::npos);
  // Full: moved aside once, one old file kept.
  journal->f_tailleMax = 200;
  for (int i = 0; i < 20; ++i) LogToAttachedAppenders(WARN_LEVEL, "Main", "line " + std::to_string(i));
  EXPECT_TRUE(std::filesystem::exists(fichier + ".1"));
  EXPECT_FALSE(std::filesystem::exists(fichier + ".2"));
  // The bound is above the limit of 200 to leave room for a line that goes past it.
  EXPECT_LT(std::filesystem::file_size(fichier), 400u);
  EXPECT_EQ(droits(fichier + ".1"), 0600u);
  // The newest line is in the current file, not in the one moved aside.
  EXPECT_NE(lireTexte(fichier).find("line 19"), std::string::npos);
  logger->Free();

  // The capital letter is deliberate: the value is matched without regard to case here, and
  // another level does not turn DEBUG on.
  folder.setEnv("TRIMORA_LOG", "Debug");
  EXPECT_TRUE(JournalDebugDemande());
  folder.setEnv("TRIMORA_LOG", "info");
  EXPECT_FALSE(JournalDebugDemande());
}

// The real program, started on a project: its log in the state folder, without DEBUG lines.
TEST(JournalProgramme, TheProgramWritesItsLogToTheStateFolder) {
  testsupport::TempFolder folder;
  const std::string projet = folder / "Boat.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(projet, {}));
  const std::string journal = folder / "state/trimora-viewer/log.txt";
  // $0 is the viewer, $1 the project and $2 the log. The loop waits for the log to appear, at most
  // 300 times 0.1 s, about 30 seconds, and stops early if the viewer dies. A further 0.3 s lets
  // the first lines be written before TERM; wait then collects the process, so nothing is left
  // running.
  const std::string script =
      "\"$0\" \"$1\" > /dev/null 2>&1 & p=$!; i=0; "
      "while [ ! -e \"$2\" ] && [ $i -lt 300 ] && kill -0 $p 2>/dev/null; do sleep 0.1; i=$((i+1)); done; "
      "sleep 0.3; kill -TERM $p 2>/dev/null; wait $p; exit 0";
  // The script stands between single quotes, so the outer shell leaves its $ signs alone and the
  // script itself must contain no single quote. HOME and the XDG folders point into the temporary
  // folder, which keeps the run away from the real user's files.
  const std::string commande = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME='" +
                               folder.path().string() + "' XDG_STATE_HOME='" + folder / "state" +
                               "' XDG_CONFIG_HOME='" + folder / "config" + "' XDG_DATA_HOME='" + folder / "data" +
                               "' sh -c '" + script + "' '" + TRIMORA_VIEWER_EXE + "' '" + projet + "' '" + journal +
                               "'";
  // The script ends with 0 whatever the viewer did, so the log is what decides the test.
  std::system(commande.c_str());
  ASSERT_TRUE(std::filesystem::exists(journal));
  EXPECT_EQ(droits(journal), 0600u);
  const std::string texte = lireTexte(journal);
  EXPECT_NE(texte.find("--INFO -- <Main> Started"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("--DEBUG--"), std::string::npos) << texte;
}

// ---- The desktop's opener

TEST_F(FichiersUtilisateur, WhenNoBrowserOpensTheNewsPageTheMessageNamesIt) {
  // A stand-in opener that fails as xdg-open does when nothing can open the address.
  ecrire(folder / "outils/xdg-open", "#!/bin/sh\nexit 3\n");
  // A file made by a plain stream is not executable; without this the shell would pass over the
  // script when searching PATH.
  std::filesystem::permissions(folder / "outils/xdg-open", std::filesystem::perms::owner_all);
  // Put in front of the existing PATH, so this opener is found before the machine's own while sh
  // and the other tools remain reachable.
  folder.setEnv("PATH", folder / "outils" + ":" + LireVariableEnvironnement("PATH"));
  t_transportViewerOnline local;
  local.AdresseSite = "http://127.0.0.1:9/";
  local.AutoriserHttpTestLocal = true;
  DefinirTransportViewerOnline(local);
  // Answers yes without looking at the network, so the test reaches the opener on a machine that
  // is offline.
  fenetre().f_services.f_internetConnecte = [] { return true; };
  fenetre().TBXItemNews->trigger();
  ASSERT_EQ(dialogs.texts().size(), 1u);
  const std::string message = dialogs.texts()[0];
  // rfind with position 0 tests for a prefix: the message has to begin with this text, and the
  // rest of the address is left open.
  EXPECT_EQ(message.rfind("The desktop could not open \"http://127.0.0.1:9/", 0), 0u) << message;
  EXPECT_NE(message.find("xdg-open"), std::string::npos);
  // An opener that takes the page shows nothing.
  ecrire(folder / "outils/xdg-open", "#!/bin/sh\nexit 0\n");
  // Rewriting the script kept its permissions, so it is still executable. The old message is
  // cleared to show that a successful opening adds none.
  dialogs.clear();
  EXPECT_TRUE(OuvrirAvecBureau("http://127.0.0.1:9/news"));
  EXPECT_TRUE(dialogs.entries().empty());
}

// ---- Saving under a name

TEST_F(FichiersUtilisateur, SavingUnderANewNameShowsThatNameInTheTitle) {
  ASSERT_EQ(fenetre().OuvrirProjet(exemple("bon.trj"), nullptr, false, true), 0);
  EXPECT_NE(fenetre().windowTitle().toStdString().find("bon.trj"), std::string::npos);
  const std::string nouveau = folder / "enregistres/Nouveau nom.trj";
  std::filesystem::create_directories(folder / "enregistres");
  // Takes the place of the save dialog and gives the new path, whose name contains a space.
  fenetre().f_services.f_choisirFichierEnregistrement = [&](const std::string&, const std::string&, const std::string&,
                                                  const std::string&) { return nouveau; };
  // Marked as modified first, so that the cleared mark checked below is the work of the save.
  fenetre().f_document.MarquerModifie();
  fenetre().TBXItemSave->trigger();
  EXPECT_TRUE(std::filesystem::exists(nouveau));
  EXPECT_EQ(fenetre().f_document.NomFichierProjet(), nouveau);
  EXPECT_FALSE(fenetre().f_document.ProjetMarqueModifie());
  EXPECT_NE(fenetre().windowTitle().toStdString().find("Nouveau nom.trj"), std::string::npos);
  // The old name must be gone from the title, not merely joined by the new one.
  EXPECT_EQ(fenetre().windowTitle().toStdString().find("bon.trj"), std::string::npos);
}

}  // namespace user_files_test
