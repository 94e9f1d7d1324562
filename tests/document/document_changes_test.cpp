// What marks the document's project as changed, what asks before an edited project is let
// go, and what a display mode's hiding leaves in the saved file: the sample project driven
// without any window.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace document_changes_test {

namespace fs = std::filesystem;
using t_reponse = t_documentProjet::t_reponseEnregistrement;

// The sample project is opened in a document whose save dialogue is scripted. The question
// callback records the project's file name in questions_ and answers reponse_; the save callback
// writes to enregistrerSous_, or reports that no save took place when that path is empty. A test
// sets these members, runs an operation, then checks the modified flag, the questions asked and
// the files left on disk.
class ChangementsDocument : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    chemin_ = (dossier_.path() / "sample.trj").string();
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin_));
    d_.f_demanderEnregistrement = [this] {
      questions_.push_back(d_.NomFichierProjet());
      return reponse_;
    };
    d_.f_enregistrer = [this] {
      // An empty path plays the user who gives up in the save dialogue: nothing is written and
      // false is returned.
      if (!enregistrerSous_.empty()) d_.EnregistrerProjet(enregistrerSous_);
      return !enregistrerSous_.empty();
    };
    ASSERT_EQ(d_.OuvrirProjet(chemin_, nullptr), t_documentProjet::kOuvertureOk);
  }
  // decodeur_ dies with the fixture, so the previous decoder has to be back in place before that.
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  t_VoileSk* voile(const std::string& p_nom) {
    t_bateau* b = d_.GetBateauCourant();
    // Finds a sail of the current boat by identifier and gives null when there is none. Tests use
    // the result unchecked, counting on the sample's MAIN and GENOA.
    for (int32_t i = 0; b && i < b->liste_voiles().Count(); ++i)
      if (t_VoileSk* v = b->liste_voiles().get_voileSk(i); v && v->f_identificateur == p_nom) return v;
    return nullptr;
  }
  // The current sail's first panel in the body cloth.
  std::string panneauDuCorps() {
    const t_ListeDescriptionsPanneaux* l = d_.GetVoileCourante()->ListeDescriptionsPanneaux();
    // The match is made on the cloth recorded in the panel description, and the first hit wins.
    // With no match the name returned is empty.
    for (int32_t k = 0; l && k < l->Count(); ++k)
      if (l->get_descriptionPanneau(k)->groupTissu == testsupport::kSampleBodyGroup)
        return l->get_descriptionPanneau(k)->nomPanneau;
    return "";
  }
  std::vector<uint8_t> octets(const std::string& p_chemin) {
    TMemoryStream m;
    m.LoadFromFile(p_chemin);
    return m.Bytes();
  }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder dossier_;
  std::string chemin_;
  t_documentProjet d_;
  t_reponse reponse_ = t_reponse::Annuler;
  std::string enregistrerSous_;
  // The project's file name at each save question: the question comes before the open
  // project is touched.
  std::vector<std::string> questions_;
};

TEST_F(ChangementsDocument, EveryChangeMarksTheProjectAndLookingDoesNot) {
  struct Cas {
    const char* nom;
    std::function<void()> faire;
    // The value expected from ProjetModifie once faire has run on a project just opened.
    bool modifie;
  };
  // The lambdas look up sails and panels when they run, not when the table is built, because the
  // project is opened again before each case.
  const std::vector<Cas> cas = {
      {"make the genoa current", [&] { d_.SetVoileCourante(voile("GENOA"), false); }, false},
      {"a mode hides the genoa and ends", [&] {
         // The flag is written directly between the two calls, the way a display mode hides a
         // sail, so it must not count as a user's change.
         d_.DebutMasquageMode();
         voile("GENOA")->f_aDessiner = false;
         d_.FinMasquageMode();
       }, false},
      {"the panel's own cloth again", [&] { d_.AppliquerMateriauPanneau(panneauDuCorps(), testsupport::kSampleBodyGroup); },
       false},
      {"a panel that is not there", [&] { d_.AppliquerMateriauPanneau("NO_SUCH_PANEL", testsupport::kSampleHeadGroup); },
       false},
      {"a panel's material", [&] { d_.AppliquerMateriauPanneau(panneauDuCorps(), testsupport::kSampleHeadGroup); }, true},
      {"panels' material by a window", [&] {
         TStringList noms;
         noms.Add(panneauDuCorps());
         d_.AppliquerMateriauPanneaux(noms, testsupport::kSampleHeadGroup);
       }, true},
      {"show the genoa a mode hides", [&] {
         d_.DebutMasquageMode();
         voile("GENOA")->f_aDessiner = false;
         // The genoa's own visibility was already on and only the mode hid it, so asking to show
         // it changes nothing that would be saved.
         d_.SetVoileVisible(*voile("GENOA"), true);
         d_.FinMasquageMode();
       }, false},
      {"hide the genoa", [&] { d_.SetVoileVisible(*voile("GENOA"), false); }, true},
      {"close the genoa", [&] { d_.FermerVoile(voile("GENOA")); }, true},
      {"add a project", [&] {
         // Answering true makes the open add to the current project instead of replacing it. The
         // callback is removed afterwards so that the next case's open replaces the project again.
         d_.f_demanderAjout = [](const std::string&, const std::string&) { return true; };
         ASSERT_EQ(d_.OuvrirProjet(chemin_, nullptr), t_documentProjet::kOuvertureOk);
         d_.f_demanderAjout = nullptr;
       }, true},
      {"a production detail of a sail", [&] { voile("MAIN")->SetVoileModified(true); }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The first pass opens over the untouched project from SetUp, so the initial Annuler answer
    // does no harm. Later passes may drop an edited project, which the SansEnregistrer answer set
    // at the end of the loop allows.
    ASSERT_EQ(d_.OuvrirProjet(chemin_, nullptr), t_documentProjet::kOuvertureOk);
    ASSERT_FALSE(d_.ProjetModifie()) << "a project just opened holds nothing unsaved";
    c.faire();
    EXPECT_EQ(d_.ProjetModifie(), c.modifie);
    // Dropped without a question, as asked: the next case starts afresh.
    reponse_ = t_reponse::SansEnregistrer;
  }
}

TEST_F(ChangementsDocument, AReplaceAsksAboutTheEditedProjectAndCancelKeepsEverything) {
  const std::string autre = (dossier_.path() / "other.trj").string();
  testsupport::SampleProjectOptions trois;
  // Three sails against the sample's two, so the sail count tells which project is open.
  trois.sailCount = 3;
  ASSERT_TRUE(testsupport::WriteSampleProject(autre, trois));
  const std::vector<uint8_t> surDisque = octets(chemin_);
  const std::string panneau = panneauDuCorps();
  ASSERT_TRUE(d_.AppliquerMateriauPanneau(panneau, testsupport::kSampleHeadGroup));
  // Kept to check by address that a refused open leaves the very same project object in place.
  const t_TrimoraViewerProject* projet = d_.Projet();

  // Cancel, or a save that does not happen: nothing opened, nothing changed.
  for (const auto& [reponse, fichier] : {std::pair{t_reponse::Annuler, std::string("x.trj")},
                                         std::pair{t_reponse::Enregistrer, std::string()}}) {
    // The first pass has a path but answers Annuler; the second answers Enregistrer, but its empty
    // path makes the save callback return false. Both must stop the open.
    questions_.clear();
    reponse_ = reponse;
    enregistrerSous_ = fichier;
    EXPECT_EQ(d_.OuvrirProjet(autre, nullptr), t_documentProjet::kOuvertureAbandonnee);
    // A single entry bearing the old name shows that the question was put once, before the
    // document took the new file's name.
    EXPECT_EQ(questions_, std::vector<std::string>{chemin_});
    EXPECT_EQ(d_.Projet(), projet);
    EXPECT_EQ(d_.NomFichierProjet(), chemin_);
    EXPECT_TRUE(d_.ProjetModifie());
    EXPECT_EQ(d_.GetBateauCourant()->liste_voiles().Count(), 2);
  }
  EXPECT_FALSE(fs::exists(dossier_.path() / "x.trj"));

  // Without saving: replaced, the file on disk as it was.
  reponse_ = t_reponse::SansEnregistrer;
  ASSERT_EQ(d_.OuvrirProjet(autre, nullptr), t_documentProjet::kOuvertureOk);
  EXPECT_EQ(d_.GetBateauCourant()->liste_voiles().Count(), 3);
  EXPECT_FALSE(d_.ProjetModifie());
  // The edit was dropped, not written: the file still has the bytes read before it.
  EXPECT_EQ(octets(chemin_), surDisque);

  // Saved first: the file holds the edit, then the other project opens.
  ASSERT_EQ(d_.OuvrirProjet(chemin_, nullptr), t_documentProjet::kOuvertureOk);
  // The project was just read again from the unedited file, so the same panel has to be changed
  // once more to leave something to save.
  ASSERT_TRUE(d_.AppliquerMateriauPanneau(panneau, testsupport::kSampleHeadGroup));
  reponse_ = t_reponse::Enregistrer;
  enregistrerSous_ = (dossier_.path() / "saved.trj").string();
  ASSERT_EQ(d_.OuvrirProjet(autre, nullptr), t_documentProjet::kOuvertureOk);
  // The save to another path must not leave its name behind on the project opened next.
  EXPECT_EQ(d_.NomFichierProjet(), autre);
  // A second document reads the saved file, so the check rests on what was written and not on d_'s
  // memory.
  t_documentProjet relu;
  ASSERT_EQ(relu.OuvrirProjet(enregistrerSous_, nullptr), t_documentProjet::kOuvertureOk);
  EXPECT_EQ(ChercherPanneauVoile(*relu.GetVoileCourante(), panneau)->f_GroupeTissu, testsupport::kSampleHeadGroup);

  // A flow that asked already, and an unedited project, open without a question.
  ASSERT_TRUE(d_.AppliquerMateriauPanneau(panneauDuCorps(), testsupport::kSampleHeadGroup));
  questions_.clear();
  // With Annuler as the answer, a question put by mistake would also make the open fail.
  reponse_ = t_reponse::Annuler;
  {
    // While this object lives, the edited project may be replaced without asking. The open after
    // the scope needs no such leave, since the project then loaded is unedited.
    const t_documentProjet::t_abandonAccepte accepte(d_);
    EXPECT_EQ(d_.OuvrirProjet(chemin_, nullptr), t_documentProjet::kOuvertureOk);
  }
  EXPECT_EQ(d_.OuvrirProjet(autre, nullptr), t_documentProjet::kOuvertureOk);
  EXPECT_TRUE(questions_.empty());
}

TEST_F(ChangementsDocument, AModesHidingIsNeverSavedAsTheSailsOwnVisibility) {
  d_.DebutMasquageMode();
  // What the materials mode draws: the current sail only.
  voile("GENOA")->f_aDessiner = false;
  const std::string copie = (dossier_.path() / "mode.trj").string();
  // A save in the middle of the mode must write the genoa as visible, although f_aDessiner is
  // false at that moment, and must not disturb what the mode draws.
  ASSERT_TRUE(d_.EnregistrerProjet(copie));
  EXPECT_FALSE(voile("GENOA")->f_aDessiner) << "the mode still draws what it drew";
  // Hidden by the user while the mode is on: that is the sail's own visibility.
  d_.SetVoileVisible(*voile("MAIN"), false);
  const std::string cachee = (dossier_.path() / "hidden.trj").string();
  ASSERT_TRUE(d_.EnregistrerProjet(cachee));
  d_.FinMasquageMode();
  EXPECT_FALSE(voile("MAIN")->f_aDessiner);
  EXPECT_TRUE(voile("GENOA")->f_aDessiner);

  struct Cas {
    std::string fichier;
    bool main, genoa;
  };
  // The first file was saved before the main was hidden and expects both sails shown; the second
  // expects main hidden and genoa shown.
  for (const Cas& c : {Cas{copie, true, true}, Cas{cachee, false, true}}) {
    t_documentProjet relu;
    ASSERT_EQ(relu.OuvrirProjet(c.fichier, nullptr), t_documentProjet::kOuvertureOk);
    const t_liste_voiles& l = relu.GetBateauCourant()->liste_voiles();
    // Rank 0 is taken as the main and rank 1 as the genoa, the order of the sails in the sample.
    EXPECT_EQ(l.get_voileSk(0)->f_aDessiner, c.main) << c.fichier;
    EXPECT_EQ(l.get_voileSk(1)->f_aDessiner, c.genoa) << c.fichier;
  }
}

TEST_F(ChangementsDocument, SavesStartInTheProjectsFolderUnderItsName) {
  EXPECT_EQ(d_.CheminEnregistrementPropose(".tqv"), (dossier_.path() / "sample.tqv").string());
  // A project whose folder is gone, and one that has no name yet.
  d_.ProjetEnregistreSous((dossier_.path() / "gone" / "boat.trj").string());
  EXPECT_EQ(d_.CheminEnregistrementPropose(".trj"), "boat.trj");
  d_.OublierNomFichierProjet();
  d_.ViderProjetsCharges();
  EXPECT_EQ(d_.CheminEnregistrementPropose(".trj"), "");
}

}  // namespace document_changes_test
