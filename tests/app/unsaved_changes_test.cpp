// Nothing a user changes is lost, clicked on the sample project in the real main window: a
// material given by a click or a Shift+drag in the 3D view makes closing ask the save
// question, and each answer does what it says; "Open..." > "Replace" asks before the edited
// project goes; a project saved in materials mode reopens with every sail shown; commands
// that only look leave the project unmodified; a report with its sail closed says so; and
// the save dialogs start in the project's folder under its name.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/opening_services.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "report/window/UnitFormFabricSheet.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/description_panneau.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace unsaved_changes_test {

namespace fs = std::filesystem;

constexpr int kL = 320, kH = 240;
// The close question and its answers as the recording dialogs give them.
constexpr const char* kQuestion = "The project is not saved. Do you want to close it without saving?";
constexpr TModalResult kAnnuler = 2, kEnregistrer = 5, kSansEnregistrer = 6;

std::vector<uint8_t> octetsFichier(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// A left-button press and release (with moves between when p_de and p_a differ), as the 3D
// view's screen widget receives them, the modifier held throughout.
void souris(QWidget& p_hote, QPoint p_de, QPoint p_a, Qt::KeyboardModifiers p_touches) {
  QMouseEvent appui(QEvent::MouseButtonPress, p_de, p_hote.mapToGlobal(p_de), Qt::LeftButton, Qt::LeftButton,
                    p_touches);
  QApplication::sendEvent(&p_hote, &appui);
  for (int k = 1; p_de != p_a && k <= 4; ++k) {
    const QPoint p = p_de + (p_a - p_de) * k / 4;
    QMouseEvent deplacement(QEvent::MouseMove, p, p_hote.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, p_touches);
    QApplication::sendEvent(&p_hote, &deplacement);
  }
  QMouseEvent relache(QEvent::MouseButtonRelease, p_a, p_hote.mapToGlobal(p_a), Qt::LeftButton, Qt::NoButton,
                      p_touches);
  QApplication::sendEvent(&p_hote, &relache);
}

// Each panel of the sail with its cloth.
std::map<std::string, std::string> tissus(const t_VoileSk& p_voile) {
  std::map<std::string, std::string> r;
  if (const t_ListeDescriptionsPanneaux* l = const_cast<t_VoileSk&>(p_voile).ListeDescriptionsPanneaux())
    for (int32_t k = 0; k < l->Count(); ++k) r[l->get_descriptionPanneau(k)->nomPanneau] = l->get_descriptionPanneau(k)->groupTissu;
  return r;
}

class ChangementsNonEnregistres : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    demarrer();
    fenetre().TimerFileLoading->stop();
    chemin = folder / "projets/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
    fenetre().show();
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
    // "Save..." writes where the dialog points.
    fenetre().f_services.f_choisirFichierEnregistrement = [this](const std::string& p_titre, const std::string& p_depart,
                                                                 const std::string&, const std::string&) {
      departs.push_back(p_titre + ": " + p_depart);
      return choix;
    };
    dialogs.clear();
  }
  void TearDown() override {
    hote_.reset();
    // Nobody answers a question once the test is over.
    fenetre().f_document.MarquerEnregistre();
    ViewerFixture::TearDown();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  t_VoileSk& voile(int32_t i) { return *fenetre().f_document.GetBateauCourant()->liste_voiles().get_voileSk(i); }

  // "Materials" clicked on its toolbar button, then the row of the head cloth in its list.
  void materiauxTete() {
    TFormTrimoraProjectViewer& f = fenetre();
    auto* bouton = qobject_cast<QToolButton*>(f.TBXToolbarMisc->widgetForAction(f.TBXItemMaterials));
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(f.TBXItemMaterials->isEnabled()) << "the sample lets the user choose materials";
    QTest::mouseClick(bouton, Qt::LeftButton);
    ASSERT_TRUE(f.TBXItemMaterials->isChecked());
    QApplication::processEvents();
    const QList<QListWidgetItem*> tete = f.ListBoxMaterial->findItems(testsupport::kSampleHeadGroup, Qt::MatchExactly);
    ASSERT_EQ(tete.size(), 1);
    QTest::mouseClick(f.ListBoxMaterial->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.ListBoxMaterial->visualItemRect(tete.front()).center());
    ASSERT_EQ(f.ListBoxMaterial->currentItem(), tete.front());
  }
  // The 3D view at a small size behind a screen widget of its own, drawn in memory.
  QWidget& vue() {
    TFormVisuSkeleton& visu = *fenetre().FormVisu();
    visu.SetTailleVue(kL, kH);
    visu.ReconstruireScene();
    TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
    if (!hote_) {
      hote_ = std::make_unique<TOpenGLWidgetHost>(v);
      hote_->resize(kL, kH);
      v.SetContextFactory(CreateHeadlessGlBackend);
    }
    v.Paint();
    return *hote_;
  }
  // Clicks across the view until one gives a panel of the current sail the head cloth.
  void cliquerUnPanneau() {
    QWidget& hote = vue();
    const auto avant = tissus(*fenetre().f_document.GetVoileCourante());
    for (int y = 10; y < kH && tissus(*fenetre().f_document.GetVoileCourante()) == avant; y += 16)
      for (int x = 10; x < kL && tissus(*fenetre().f_document.GetVoileCourante()) == avant; x += 16) {
        souris(hote, {x, y}, {x, y}, Qt::NoModifier);
        fenetre().FormVisu()->TBXPopupMenuAmbiguite->hide();
      }
    ASSERT_NE(tissus(*fenetre().f_document.GetVoileCourante()), avant) << "no click landed on a panel";
  }
  // What the dialogs asked, the close question once per entry.
  int questionsFermeture() const {
    int n = 0;
    for (const auto& e : dialogs.entries()) n += e.text == kQuestion;
    return n;
  }

  std::string chemin, choix;
  std::vector<std::string> departs;

private:
  std::unique_ptr<TOpenGLWidgetHost> hote_;
  // The project's picture is read as the program reads it.
  viewer_app::t_imagesProgramme images_;
};

TEST_F(ChangementsNonEnregistres, AMaterialClickAsksBeforeClosingAndCancelOrNotSavingDoWhatTheySay) {
  const std::vector<uint8_t> surDisque = octetsFichier(chemin);
  materiauxTete();
  EXPECT_FALSE(fenetre().f_document.ProjetModifie()) << "Materials on changes nothing";
  cliquerUnPanneau();
  const auto choisis = tissus(voile(0));
  EXPECT_TRUE(fenetre().f_document.ProjetModifie());

  // Cancel: the window and the change stay.
  dialogs.scriptAnswer(kAnnuler);
  EXPECT_FALSE(fenetre().close());
  EXPECT_TRUE(fenetre().isVisible());
  ASSERT_EQ(questionsFermeture(), 1);
  EXPECT_EQ(dialogs.entries().back().caption, "File not saved");
  EXPECT_EQ(tissus(voile(0)), choisis);
  // Close without saving: the file on disk is as it was.
  dialogs.scriptAnswer(kSansEnregistrer);
  EXPECT_TRUE(fenetre().close());
  EXPECT_EQ(questionsFermeture(), 2);
  EXPECT_EQ(octetsFichier(chemin), surDisque);
  EXPECT_TRUE(departs.empty()) << "nothing saved";
}

TEST_F(ChangementsNonEnregistres, AShiftDragThenSaveAndCloseWritesTheMaterialsThatAReopenShows) {
  materiauxTete();
  const auto avant = tissus(voile(0));
  souris(vue(), {2, 2}, {kL - 2, kH - 2}, Qt::ShiftModifier);
  const auto choisis = tissus(voile(0));
  ASSERT_NE(choisis, avant) << "the selection window changed no panel";
  EXPECT_TRUE(fenetre().f_document.ProjetModifie());

  choix = chemin;
  dialogs.scriptAnswer(kEnregistrer);
  EXPECT_TRUE(fenetre().close());
  EXPECT_EQ(questionsFermeture(), 1);
  ASSERT_EQ(departs.size(), 1u);
  EXPECT_FALSE(fenetre().f_document.ProjetModifie());
  // Reopened, as the next session opens it.
  fenetre().f_document.RemplacerProjet(nullptr);
  ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, false, true), 0);
  EXPECT_EQ(tissus(voile(0)), choisis);
  EXPECT_FALSE(fenetre().f_document.ProjetModifie());
}

TEST_F(ChangementsNonEnregistres, OpenReplaceAsksAboutTheEditedProjectBeforeItGoes) {
  const std::string autre = folder / "projets/other.trj";
  testsupport::SampleProjectOptions trois;
  trois.sailCount = 3;
  ASSERT_TRUE(testsupport::WriteSampleProject(autre, trois));
  fenetre().f_services.f_choisirFichier = [&](auto&&...) { return autre; };
  const std::vector<uint8_t> surDisque = octetsFichier(chemin);
  // A production detail edited in the report, as its entry marks the sail.
  voile(0).SetVoileModified(true);
  const t_TrimoraViewerProject* projet = fenetre().f_document.Projet();

  dialogs.scriptAnswer(mrNo);  // "Replace"
  dialogs.scriptAnswer(kAnnuler);
  fenetre().TBXItemOpenProject->trigger();
  ASSERT_EQ(dialogs.entries().size(), 2u);
  EXPECT_EQ(dialogs.entries()[0].text, "Add project to current one or replace the current one?");
  EXPECT_EQ(dialogs.entries()[1].text, kQuestion);
  EXPECT_EQ(fenetre().f_document.Projet(), projet) << "Cancel keeps the open project";
  EXPECT_EQ(fenetre().f_document.NomFichierProjet(), chemin);
  EXPECT_TRUE(fenetre().f_document.ProjetModifie());
  EXPECT_NE(fenetre().windowTitle().toStdString().find("sample.trj"), std::string::npos);

  dialogs.clear();
  dialogs.scriptAnswer(mrNo);
  dialogs.scriptAnswer(kSansEnregistrer);
  fenetre().TBXItemOpenProject->trigger();
  EXPECT_EQ(fenetre().f_document.NomFichierProjet(), autre);
  EXPECT_EQ(fenetre().f_document.GetBateauCourant()->liste_voiles().Count(), 3);
  EXPECT_FALSE(fenetre().f_document.ProjetModifie());
  EXPECT_EQ(octetsFichier(chemin), surDisque);

  // "Add project": nothing is lost, the two together are a change.
  dialogs.clear();
  dialogs.scriptAnswer(mrYes);
  fenetre().f_services.f_choisirFichier = [&](auto&&...) { return chemin; };
  fenetre().TBXItemOpenProject->trigger();
  EXPECT_EQ(questionsFermeture(), 0);
  EXPECT_EQ(fenetre().f_document.GetBateauCourant()->liste_voiles().Count(), 5);
  EXPECT_TRUE(fenetre().f_document.ProjetModifie());
}

TEST_F(ChangementsNonEnregistres, AProjectSavedInMaterialsModeReopensWithEverySailShown) {
  materiauxTete();
  ASSERT_FALSE(voile(1).f_aDessiner) << "materials mode draws the current sail only";
  choix = folder / "projets/saved.trj";
  fenetre().TBXItemSave->trigger();
  ASSERT_TRUE(fs::exists(choix));
  EXPECT_FALSE(voile(1).f_aDessiner) << "the mode goes on after the save";

  fenetre().f_document.RemplacerProjet(nullptr);
  ASSERT_EQ(fenetre().OuvrirProjet(choix, nullptr, false, true), 0);
  EXPECT_TRUE(voile(0).f_aDessiner);
  EXPECT_TRUE(voile(1).f_aDessiner);
  // Materials on and off again: still every sail.
  fenetre().TBXItemMaterials->trigger();
  fenetre().TBXItemMaterials->trigger();
  EXPECT_TRUE(voile(1).f_aDessiner);
}

TEST_F(ChangementsNonEnregistres, CommandsThatOnlyLookLeaveTheProjectUnmodified) {
  TFormTrimoraProjectViewer& f = fenetre();
  struct Cas {
    const char* nom;
    std::function<void()> faire;
  };
  const std::vector<Cas> cas = {
      {"make the genoa current", [&] { f.SetVoileCourante(&voile(1), false); }},
      {"rotate the view", [&] { souris(vue(), {40, 40}, {200, 120}, Qt::NoModifier); }},
      {"Mesure 3D on and off", [&] {
         f.TBXItemMesure3D->trigger();
         f.TBXItemMesure3D->trigger();
       }},
      {"Mesure 2D on and off", [&] {
         f.TBXItemMesure2D->trigger();
         f.TBXItemMesure2D->trigger();
       }},
      {"Materials on and off", [&] {
         f.TBXItemMaterials->trigger();
         f.TBXItemMaterials->trigger();
       }},
      {"a click with Materials off", [&] { souris(vue(), {kL / 2, kH / 2}, {kL / 2, kH / 2}, Qt::NoModifier); }},
      {"the report shown and closed", [&] {
         f.TBXSubmenuItemFabricSheet->menuAction()->trigger();
         if (QWidget* r = FenetreExistante("TFormFabricSheet")) r->close();
       }},
      {"the project details", [&] { f.TBXItemShowProjectDetails->trigger(); }},
      {"the sail chart", [&] { f.TBXItemSailChart->trigger(); }},
  };
  for (const Cas& c : cas) {
    c.faire();
    EXPECT_FALSE(f.f_document.ProjetModifie()) << c.nom;
  }
  dialogs.clear();
  EXPECT_TRUE(f.close());
  EXPECT_EQ(questionsFermeture(), 0);
}

TEST_F(ChangementsNonEnregistres, HidingOrClosingASailIsAChange) {
  struct Cas {
    const char* entree;
    int32_t voiles;
  };
  for (const Cas& c : {Cas{"Visible", 2}, Cas{"Close", 1}}) {
    SCOPED_TRACE(c.entree);
    dialogs.clear();
    dialogs.scriptAnswer(mrNo);  // "Replace"
    if (fenetre().f_document.ProjetModifie()) dialogs.scriptAnswer(kSansEnregistrer);
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, false, true), 0);
    ASSERT_FALSE(fenetre().f_document.ProjetModifie());
    QMenu& menu = *fenetre().TBXSubmenuItemSailSelected;
    emit menu.aboutToShow();
    QAction* genoa = nullptr;
    for (QAction* a : menu.actions())
      if (a->text() == "GENOA") genoa = a;
    ASSERT_NE(genoa, nullptr);
    for (QAction* a : genoa->menu()->actions())
      if (a->text() == c.entree) a->trigger();
    EXPECT_TRUE(fenetre().f_document.ProjetModifie());
    EXPECT_EQ(fenetre().f_document.GetBateauCourant()->liste_voiles().Count(), c.voiles);
  }
}

TEST_F(ChangementsNonEnregistres, AReportWhoseSailWasClosedSaysSoAndDoesNothing) {
  fenetre().TBXSubmenuItemFabricSheet->menuAction()->trigger();
  auto* fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  ASSERT_NE(fiche, nullptr);
  int exports = 0, impressions = 0;
  fiche->f_dialogueEnregistrer = [&](const TFormFabricSheet::t_demandeEnregistrement&) {
    ++exports;
    return folder / "x.pdf";
  };
  fiche->f_dialogueImpression = [&](QPrinter&, bool) {
    ++impressions;
    return false;
  };
  fenetre().f_document.FermerVoile(&voile(0));
  ASSERT_EQ(fiche->GetVoile(), nullptr);
  dialogs.clear();
  fiche->TBXItemPreview->trigger();
  fiche->TBXItemPrint->trigger();
  for (QAction* a : fiche->TBXItemsExport)
    if (a->text() == "PDF") a->trigger();
  const std::string message = "No sail is shown in the report: choose a sail in the \"Vizad\" menu first.";
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{message, message, message}));
  EXPECT_EQ(fiche->Preview(), nullptr);
  EXPECT_EQ(exports, 0);
  EXPECT_EQ(impressions, 0);
}

TEST_F(ChangementsNonEnregistres, SaveAndExportDialogsStartInTheProjectsFolderUnderItsName) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.TBXItemSave->trigger();
  f.TBXItemSaveTqvClick();
  f.TBXLinkSaveMaterialSelectionClick();
  const std::string dossier = folder / "projets";
  EXPECT_EQ(departs, (std::vector<std::string>{"Save project: " + dossier + "/sample.trj",
                                               "Save production details file: " + dossier + "/sample.tqv",
                                               "Save material map: " + dossier + "/sample.trx"}));
  // The report's exports too.
  f.TBXSubmenuItemFabricSheet->menuAction()->trigger();
  auto* fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  ASSERT_NE(fiche, nullptr);
  std::vector<std::string> demandes;
  fiche->f_dialogueEnregistrer = [&](const TFormFabricSheet::t_demandeEnregistrement& d) {
    demandes.push_back(d.dossier + "|" + d.nom);
    return std::string();
  };
  for (QAction* a : fiche->TBXItemsExport)
    if (a->text() == "PDF" || a->text() == "RTF") a->trigger();
  EXPECT_EQ(demandes, (std::vector<std::string>{dossier + "|sample.pdf", dossier + "|sample.rtf"}));

  // A project received from the server has no folder: the settings' projects folder.
  departs.clear();
  const std::string projets = folder / "mes projets";
  fs::create_directories(projets);
  config().Paths.ProjectsPath = projets;
  TMemoryStream flux;
  flux.LoadFromFile(chemin);
  dialogs.scriptAnswer(mrNo);
  ASSERT_EQ(f.OuvrirProjet("R-17.trja", &flux, false, false), 0);
  f.TBXItemSave->trigger();
  EXPECT_EQ(departs, (std::vector<std::string>{"Save project: " + projets + "/R-17.trj"}));

  // The program's dialog shows that folder with the name typed in.
  std::unique_ptr<QFileDialog> d =
      PreparerDialogueEnregistrement(&f, "Save project", dossier + "/sample.trj", "Trimora project (*.TRJ)|*.trj", "trj");
  EXPECT_EQ(d->directory().absolutePath().toStdString(), dossier);
  ASSERT_FALSE(d->selectedFiles().isEmpty());
  EXPECT_EQ(d->selectedFiles().front().toStdString(), dossier + "/sample.trj");
}

}  // namespace unsaved_changes_test
