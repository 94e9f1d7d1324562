// The agent's new project from the boat library, driven on the document without any
// window: the library's project takes the open one's place as a new, modified project
// carrying the chosen boat; a boat without a project file, a file outside the library, a
// refusal or a file that does not open leave the open project as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/agent/sheet_validation.h"
#include "measure/rig_scene_boats.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace document_agent_test {

using t_issue = t_documentProjet::t_issueProjetBibliotheque;
using t_reponse = t_documentProjet::t_reponseEnregistrement;

// Drives the replacement of an open project by one from the boat library. The fixture opens a
// sample project and writes a library holding one good file and one damaged file, while callbacks
// stand in for the user's answers and count the questions. Each test asks the document for the new
// project, then looks at the outcome, the file name, the number of sails and the boat sheet to
// tell which project is open. The last test copies one sheet onto another directly.
constexpr const char* kSansFichier =
    "The library does not contain any Brevix file for this boat.\r\n\r\nSelect another boat from the library or "
    "create a new project from scratch.";

class ProjetBibliotheque : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    RegisterMeasurementSheetClasses();
    // The decoder setting is shared by the whole program. The previous one is kept so that
    // TearDown can put it back before decodeur_ is destroyed.
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    bibliotheque_ = dossier_ / "library";
    testsupport::SampleProjectOptions trois;
    // The library's project has three sails and the open sample has two, so voiles() tells which
    // of them is open.
    trois.sailCount = 3;
    ASSERT_TRUE(testsupport::WriteSampleProject(bibliotheque_ + "/boat.trja", trois));
    std::ofstream(bibliotheque_ + "/damaged.trja") << "not a project";
    projet_ = dossier_ / "projects/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(projet_));
    ASSERT_EQ(d_.OuvrirProjet(projet_, nullptr), t_documentProjet::kOuvertureOk);
    // Both callbacks read the answer from a member when called, so a test changes the reply
    // without installing a new function.
    d_.f_demanderEnregistrement = [this] {
      ++questionsEnregistrement_;
      return reponse_;
    };
    bateau_ = rig_scene_boats::BateauReference();
    // The blanks around the name are deliberate: the file must still be found, and is reported
    // without them.
    bateau_->f_BrevixModelFilename = " boat.trja ";
    services_.f_confirmer = [this] {
      ++confirmations_;
      return confirme_;
    };
  }
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  int32_t voiles() { return d_.GetBateauCourant()->liste_voiles().Count(); }
  // Gives the first boat sheet of the open project, or null. The sample has none, so a result
  // means that a boat was applied.
  t_BoatGenOD* feuilleBateau() {
    const t_ListePriseCotesOD& l = *d_.Projet()->f_listePriseCotes;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (auto* b = dynamic_cast<t_BoatGenOD*>(l.get_PriseCotesOD(i))) return b;
    return nullptr;
  }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder dossier_;
  std::string bibliotheque_, projet_;
  t_documentProjet d_;
  std::unique_ptr<t_BoatGenOD> bateau_;
  t_documentProjet::t_servicesProjetBibliotheque services_;
  t_hoteValidationPriseCotes hote_;
  t_reponse reponse_ = t_reponse::SansEnregistrer;
  bool confirme_ = true;
  int confirmations_ = 0, questionsEnregistrement_ = 0;
};

TEST_F(ProjetBibliotheque, TheLibrarysProjectBecomesANewModifiedProjectWithTheChosenBoat) {
  // The whole sequence runs in this call: find the file, confirm, open, then apply the boat.
  // bateau_ stays owned by the fixture.
  const auto r = d_.NouveauProjetDepuisBibliotheque(bibliotheque_, bateau_.get(), services_, hote_);
  EXPECT_EQ(r.f_issue, t_issue::Cree);
  EXPECT_EQ(r.f_erreur, "");
  EXPECT_EQ(r.f_fichier, bibliotheque_ + "/boat.trja");
  EXPECT_EQ(confirmations_, 1);
  EXPECT_EQ(questionsEnregistrement_, 0) << "the open project held nothing unsaved";
  EXPECT_EQ(voiles(), 3);
  EXPECT_EQ(d_.GetCurrentProjectFileName(), "") << "a new project is named when saved";
  EXPECT_TRUE(d_.ProjetModifie());
  const t_BoatGenOD* feuille = feuilleBateau();
  ASSERT_NE(feuille, nullptr);
  EXPECT_FLOAT_EQ(feuille->f_I, 13);
  EXPECT_FLOAT_EQ(feuille->f_J, 4.2f);
  EXPECT_FLOAT_EQ(feuille->f_P, 12);
  EXPECT_FLOAT_EQ(feuille->f_E, 4);
  EXPECT_GT(d_.GetBateauCourant()->Rig()->NbEnfants(), 0) << "the rig of the boat sheet";
}

TEST_F(ProjetBibliotheque, WhatCannotBeOpenedLeavesTheOpenProjectAsItWas) {
  // One refused or failed attempt: the inputs, then the expected outcome, message and number of
  // confirmations.
  struct t_cas {
    const char* nom;
    const char* fichier;  // nullptr: no boat
    bool confirme;
    t_reponse reponse;
    t_issue issue;
    std::string erreur;
    int confirmations;
  };
  // The rows follow the order of the checks. Without a file name nothing is asked; a file that is
  // not found has already cost one confirmation. The message shows the name as given when it
  // leaves the library, and the full path when the file is merely missing.
  const t_cas cas[] = {
      {"no boat", nullptr, true, t_reponse::SansEnregistrer, t_issue::SansFichierBrevix, kSansFichier, 0},
      {"no file name", "  ", true, t_reponse::SansEnregistrer, t_issue::SansFichierBrevix, kSansFichier, 0},
      {"outside the library", "../../x.trja", true, t_reponse::SansEnregistrer, t_issue::FichierIntrouvable,
       "Error! file not found: ../../x.trja", 1},
      {"missing", "missing.trja", true, t_reponse::SansEnregistrer, t_issue::FichierIntrouvable,
       "Error! file not found: " + bibliotheque_ + "/missing.trja", 1},
      {"not confirmed", "boat.trja", false, t_reponse::SansEnregistrer, t_issue::Refuse, "", 1},
      {"save cancelled", "boat.trja", true, t_reponse::Annuler, t_issue::Refuse, "", 1},
      {"damaged", "damaged.trja", true, t_reponse::SansEnregistrer, t_issue::EchecOuverture, "", 1},
  };
  // An edit not saved: the save question comes before the library's project replaces it.
  d_.MarquerModifie();
  for (const t_cas& c : cas) {
    // Reset for each row, whereas questionsEnregistrement_ is left to add up over the whole table.
    confirmations_ = 0;
    confirme_ = c.confirme;
    reponse_ = c.reponse;
    // For the row without a boat the name is left alone and a null boat is passed instead.
    if (c.fichier) bateau_->f_BrevixModelFilename = c.fichier;
    const auto r = d_.NouveauProjetDepuisBibliotheque(bibliotheque_, c.fichier ? bateau_.get() : nullptr, services_,
                                                      hote_);
    EXPECT_EQ(r.f_issue, c.issue) << c.nom;
    EXPECT_EQ(r.f_erreur, c.erreur) << c.nom;
    EXPECT_EQ(confirmations_, c.confirmations) << c.nom;
    EXPECT_EQ(d_.GetCurrentProjectFileName(), projet_) << c.nom;
    // Still the two sails of the sample, even for the damaged file, which fails only at the
    // opening step.
    EXPECT_EQ(voiles(), 2) << c.nom;
    EXPECT_EQ(feuilleBateau(), nullptr) << c.nom;
  }
  // The two are "save cancelled" and "damaged"; the five other rows stop earlier.
  EXPECT_EQ(questionsEnregistrement_, 2) << "asked only once a file was found";
}

TEST_F(ProjetBibliotheque, TheProgramsOpeningIsUsedWhenGiven) {
  std::vector<std::string> ouverts;
  // The callback records the path and then really opens it, so the checks below see the library's
  // three sails.
  services_.f_ouvrir = [&](const std::string& p_fichier) {
    ouverts.push_back(p_fichier);
    return d_.OuvrirProjet(p_fichier, nullptr);
  };
  EXPECT_EQ(d_.OuvrirProjetBibliotheque(bibliotheque_ + "/boat.trja", nullptr, services_, hote_), t_issue::Cree);
  EXPECT_EQ(ouverts, std::vector<std::string>({bibliotheque_ + "/boat.trja"}));
  // The opener loaded the library file under its own name, and that name is cleared afterwards.
  EXPECT_EQ(d_.GetCurrentProjectFileName(), "");
  EXPECT_EQ(voiles(), 3);
  EXPECT_EQ(feuilleBateau(), nullptr) << "no boat given, none applied";
}

TEST_F(ProjetBibliotheque, ACopiedSheetKeepsItsIdentifierAndModifiesTheProject) {
  // An index out of range gives null and does not mark the project as modified.
  EXPECT_EQ(d_.PriseCotesDeVoile(-1), nullptr);
  EXPECT_FALSE(d_.ProjetModifie());
  t_BoatGenOD copie;
  // The two sheets get different identifiers, so a copy that also took over the identifier would
  // be noticed.
  copie.f_identificateur = "Boat 2";
  bateau_->f_identificateur = "Boat 1";
  d_.CopierPriseCotes(copie, *bateau_);
  EXPECT_EQ(copie.f_identificateur, "Boat 2");
  EXPECT_FLOAT_EQ(copie.f_I, 13);
  EXPECT_FLOAT_EQ(copie.f_P, 12);
  EXPECT_TRUE(d_.ProjetModifie());
}

}  // namespace document_agent_test
