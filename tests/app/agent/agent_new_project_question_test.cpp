// The agent's new project from the boat library takes the place of the open project: an
// edited one asks the save question first, once, and Cancel keeps it as it was.

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/window/UnitBaseBateau.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace agent_new_project_question_test {

constexpr const char* kQuestion = "The project is not saved. Do you want to close it without saving?";

class NouveauProjetAgent : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    const std::string programme = folder / "program";
    std::filesystem::create_directories(programme);
    std::filesystem::create_directories(folder / "documents");
    std::ofstream(programme + "/DocFolder.txt") << folder / "documents" << "\n";
    SetDossierProgramme(programme);
    demarrer();
    p().TimerFileLoading->stop();
    p().f_modeAgent = true;
    // The boat library holds a project of three sails; the open one has two.
    const std::string bibliotheque = p().GetDossierBibliotheque();
    testsupport::SampleProjectOptions trois;
    trois.sailCount = 3;
    ASSERT_TRUE(testsupport::WriteSampleProject(bibliotheque + "/boat.trja", trois));
    choisi_.f_BrevixModelFilename = "boat.trja";
    p().f_services.f_afficherModal = [this](QDialog& d) {
      auto& base = dynamic_cast<TFormBaseBateau&>(d);
      base.f_sortieOK = true;
      base.f_boatSelected = &choisi_;
    };
    chemin_ = folder / "projets/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin_));
    ASSERT_EQ(p().OuvrirProjet(chemin_, nullptr, false, true), 0);
  }
  void TearDown() override {
    if (p().f_fenetreBaseBateau) p().f_fenetreBaseBateau->f_boatSelected = nullptr;
    p().f_document.MarquerEnregistre();
    ViewerFixture::TearDown();
    SetDossierProgramme("");
  }
  TFormTrimoraProjectViewer& p() { return *FormTrimoraProjectViewer(); }
  int32_t voiles() { return p().f_document.GetBateauCourant()->liste_voiles().Count(); }
  int questions() const {
    int n = 0;
    for (const auto& e : dialogs.entries()) n += e.text == kQuestion;
    return n;
  }

  t_BoatGenOD choisi_;
  std::string chemin_;
};

TEST_F(NouveauProjetAgent, AnEditedProjectIsAskedAboutOnceAndCancelKeepsIt) {
  p().f_document.GetBateauCourant()->liste_voiles().get_voileSk(0)->SetVoileModified(true);
  dialogs.clear();
  dialogs.scriptAnswer(mrYes);  // "Load the associated data from the library?"
  dialogs.scriptAnswer(mrCancel);
  p().NouveauProjetDepuisBibliotheque();
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(voiles(), 2);
  EXPECT_EQ(p().f_document.NomFichierProjet(), chemin_);
  EXPECT_TRUE(p().f_document.ProjetModifie());

  dialogs.clear();
  dialogs.scriptAnswer(mrYes);
  dialogs.scriptAnswer(mrYes);  // "Close without saving"
  dialogs.scriptAnswer(mrNo);   // "Replace"
  p().NouveauProjetDepuisBibliotheque();
  EXPECT_EQ(questions(), 1) << "the opening does not ask again";
  EXPECT_EQ(voiles(), 3);
  // The library's boat went into the new project's sheet: a new project to save.
  EXPECT_TRUE(p().f_document.ProjetModifie());
}

}  // namespace agent_new_project_question_test
