// The document's file flows driven without any window on the sample project: the
// production-details values loaded and written, the project saved and published, and an
// order imported; each with the errors that leave the project as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/document_projet.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "online/BrevixWS.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "production_details/production_details.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace document_files_flows_test {

namespace fs = std::filesystem;
using t_etatTQV = t_documentProjet::t_etatChargementTQV;
using t_etatCommande = t_documentProjet::t_etatImportCommande;

// The version the tests ask for when writing. It is compared with the header read back, to tell it
// from the version of a file loaded earlier.
const t_chaine8 kVersionTqv = t_TQVStreamPrivate::GetTQVVersionFromFilter(1, false);

// Every test gets the sample project open and unmodified, with a save question that counts its
// calls in questions_ and answers reponse_. The helpers reach sails by rank and build
// production-details files on demand; the tests then drive one flow of the document and check its
// result, its message and whether the project was touched.
class FluxDocument : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    chemin_ = (dossier_.path() / "sample.trj").string();
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin_));
    // The answer is Annuler unless a test changes it, so an unexpected question would both raise
    // the count and stop the flow.
    d_.f_demanderEnregistrement = [this] {
      ++questions_;
      return reponse_;
    };
    ASSERT_EQ(d_.OuvrirProjet(chemin_, nullptr), t_documentProjet::kOuvertureOk);
    ASSERT_FALSE(d_.ProjetModifie());
  }
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  // The rank is not checked here: callers need a current boat with that many sails.
  t_VoileSk* voile(int32_t p_indice) { return d_.GetBateauCourant()->liste_voiles().get_voileSk(p_indice); }
  std::string client(int32_t p_indice) { return voile(p_indice)->ProprietesVoile()->f_FabSheet_Customer; }
  std::string chemin(const std::string& p_nom) { return (dossier_.path() / p_nom).string(); }
  std::vector<uint8_t> octets(const std::string& p_chemin) {
    TMemoryStream m;
    m.LoadFromFile(p_chemin);
    return m.Bytes();
  }

  // A ".tqv" of the sets named p_idents, each a copy of the sail of its rank with the
  // customer "Customer <name>"; p_sansDetails drops the production details of every set.
  std::string ecrireTqv(const std::string& p_nom, const std::vector<std::string>& p_idents,
                        const t_TQVFileDescriptor& p_entete = t_TQVFileDescriptor(), bool p_sansDetails = false) {
    TMemoryStream flux;
    t_TQVStreamWriter ecrivain(&flux, p_entete);
    for (size_t i = 0; i < p_idents.size(); ++i) {
      // Sets beyond the last sail reuse it: with two sails, the third set (i = 2) copies rank 1.
      // At least one sail is needed, or the rank would be -1.
      const int32_t rang = std::min<int32_t>(int32_t(i), d_.GetBateauCourant()->liste_voiles().Count() - 1);
      auto jeu = std::make_unique<t_proprietesPartielVoile>(p_idents[i], *voile(rang)->ProprietesVoile());
      // Each set gets a customer of its own, so a test can tell from a sail's customer whether the
      // file's values reached it.
      jeu->f_FabSheet_Customer = "Customer " + p_idents[i];
      // A set without details no longer has the same format as the sail it was copied from, which
      // is what the format case needs.
      if (p_sansDetails) jeu->f_SailProductionDetails.reset();
      ecrivain.Add(std::move(jeu));
    }
    // The sets are only collected by Add; the stream must be written before it is saved to disk.
    ecrivain.WriteToStream();
    flux.SaveToFile(chemin(p_nom));
    return chemin(p_nom);
  }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder dossier_;
  std::string chemin_;
  t_documentProjet d_;
  t_documentProjet::t_reponseEnregistrement reponse_ = t_documentProjet::t_reponseEnregistrement::Annuler;
  int32_t questions_ = 0;
};

// ---- Production-details values

TEST_F(FluxDocument, ProductionDetailsWrittenLoadBackIntoTheSailsAndModifyTheProject) {
  ASSERT_EQ(d_.GetBateauCourant()->liste_voiles().Count(), 2);
  voile(0)->ProprietesVoile()->f_FabSheet_Customer = "Harbour sails";
  std::string erreur;
  ASSERT_TRUE(d_.EnregistrerFichierTQV(chemin("sample"), kVersionTqv, erreur));
  EXPECT_TRUE(erreur.empty());

  // The value and the flag are both put off their expected state, so that only the load can bring
  // back "Harbour sails" and mark the project modified.
  voile(0)->ProprietesVoile()->f_FabSheet_Customer = "changed";
  d_.MarquerEnregistre();
  const t_documentProjet::t_resultatChargementTQV r = d_.ChargerFichierTQV(chemin("sample"));
  EXPECT_EQ(r.f_etat, t_etatTQV::Charge);
  // The message quotes the file name alone, although the full path was given.
  EXPECT_EQ(r.f_message, "Production details values loaded successfully!\r\n(from file: \"sample\")");
  EXPECT_EQ(client(0), "Harbour sails");
  EXPECT_TRUE(d_.ProjetModifie());
  // The document keeps the header of the file it loaded; after the refused loads in the next test
  // there is none.
  ASSERT_NE(d_.EnteteTQV(), nullptr);
  EXPECT_EQ(d_.EnteteTQV()->f_version, kVersionTqv);
  EXPECT_TRUE(d_.EnteteTQV()->f_compressedAndCrypted);
}

TEST_F(FluxDocument, AProductionDetailsFileThatDoesNotFitChangesNothing) {
  const std::string absent = chemin("absent.tqv");
  const std::string abime = chemin("abime.tqv");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // file is read.
  std::ofstream(abime, std::ios::binary) << "not a production details file";
  struct Cas {
    std::string quoi, fichier;
    t_etatTQV etat;
    std::string message;
  };
  // The files go from unreachable to nearly fitting. "names" holds the right two names in swapped
  // order, so sets and sails are matched by rank, and "format" differs only by its missing
  // details. The damaged file has a state but no message of its own.
  const std::vector<Cas> cas = {
      {"absent", absent, t_etatTQV::FichierAbsent, "Cannot open file:\"" + absent + "\"."},
      {"a folder", dossier_.path().string(), t_etatTQV::FichierAbsent,
       "Cannot open file:\"" + dossier_.path().string() + "\"."},
      {"damaged", abime, t_etatTQV::Illisible, ""},
      {"count", ecrireTqv("un.tqv", {"MAIN"}), t_etatTQV::NombreDifferent,
       "Vizad count from tqv and loaded project are not the same.\r\nNumber of vizad in project: 2.\r\nNumber of "
       "vizad in tqv file: 1.\r\nLoading is canceled."},
      {"names", ecrireTqv("noms.tqv", {"GENOA", "MAIN"}), t_etatTQV::NomsDifferents,
       "Vizad from tqv and loaded project have different names.\r\nLoading is cancelled."},
      {"format", ecrireTqv("format.tqv", {"MAIN", "GENOA"}, t_TQVFileDescriptor(), /*p_sansDetails=*/true),
       t_etatTQV::FormatDifferent,
       "Vizad from tqv and loaded project have different production details format.\r\nLoading is cancelled."},
  };
  // Only the first sail's customer is watched. The fitting sets built here would have turned it
  // into "Customer MAIN", so a partial load would show.
  const std::string avant = client(0);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const t_documentProjet::t_resultatChargementTQV r = d_.ChargerFichierTQV(c.fichier);
    EXPECT_EQ(r.f_etat, c.etat);
    EXPECT_EQ(r.f_message, c.message);
    EXPECT_EQ(client(0), avant);
    EXPECT_FALSE(d_.ProjetModifie());
    EXPECT_EQ(d_.EnteteTQV(), nullptr);
  }
  // A project that does not show the report takes no values, even from a fitting file.
  const std::string bon = ecrireTqv("bon.tqv", {"MAIN", "GENOA"});
  d_.Projet()->f_afficherRapport = false;
  EXPECT_EQ(d_.ChargerFichierTQV(bon).f_etat, t_etatTQV::SansRapport);
  EXPECT_EQ(client(0), avant);
  // The same file loads once the report is shown again, which proves that the refusal above came
  // from this flag alone.
  d_.Projet()->f_afficherRapport = true;
  EXPECT_EQ(d_.ChargerFichierTQV(bon).f_etat, t_etatTQV::Charge);
  EXPECT_EQ(client(1), "Customer GENOA");
}

TEST_F(FluxDocument, TheLoadedFilesHeaderIsWrittenAgainWithTheNewVersion) {
  // Rewinding lets one stream be examined several times. The header is copied because the reader
  // that holds it ends with the lambda, and EXPECT is used because ASSERT cannot leave a function
  // that returns a value.
  auto premierEntete = [](TMemoryStream& p_flux) {
    p_flux.SetPosition(0);
    t_TQVStreamReader lecteur(&p_flux);
    EXPECT_TRUE(lecteur.ReadHeader());
    return t_TQVFileDescriptor::CopyOf(*lecteur.FileDescriptor());
  };
  // Before any file: a compressed header of now.
  TMemoryStream neuf;
  d_.EcrireFluxTQV(neuf, kVersionTqv);
  // The bound separates a header dated at writing time from the 40000.5 given to the older file
  // below.
  EXPECT_GT(premierEntete(neuf)->f_createdOn, 45000.0);
  EXPECT_TRUE(premierEntete(neuf)->f_compressedAndCrypted);
  // After one: its date and compression kept, its version replaced.
  const t_TQVFileDescriptor ancien(t_chaine8("11112025"), /*p_compressedAndCrypted=*/false, 40000.5, "old", rtSingle);
  ASSERT_EQ(d_.ChargerFichierTQV(ecrireTqv("ancien.tqv", {"MAIN", "GENOA"}, ancien)).f_etat, t_etatTQV::Charge);
  TMemoryStream repris;
  d_.EcrireFluxTQV(repris, kVersionTqv);
  const std::unique_ptr<t_TQVFileDescriptor> entete = premierEntete(repris);
  EXPECT_DOUBLE_EQ(entete->f_createdOn, 40000.5);
  EXPECT_FALSE(entete->f_compressedAndCrypted);
  EXPECT_EQ(entete->f_version, kVersionTqv);
}

TEST_F(FluxDocument, AProductionDetailsFileThatCannotBeWrittenSaysWhy) {
  // An ordinary file stands where the path needs a folder, so the write fails whatever the access
  // rights are.
  std::ofstream(chemin("bouchon")) << "x";
  std::string erreur;
  EXPECT_FALSE(d_.EnregistrerFichierTQV(chemin("bouchon/x.tqv"), kVersionTqv, erreur));
  EXPECT_FALSE(erreur.empty());
}

// ---- Saving and publishing

TEST_F(FluxDocument, SavedFilesTakeTheirExtension) {
  // The extension is added, never exchanged: "a.tqv" becomes "a.tqv.trj". One already there is
  // recognised in any case and kept as typed, and the dot in the folder "x.d" does not count as an
  // extension.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"a", "a.trj"}, {"a.trj", "a.trj"}, {"a.TRJ", "a.TRJ"}, {"a.tqv", "a.tqv.trj"}, {"x.d/a", "x.d/a.trj"}};
  for (const auto& [choisi, attendu] : cas) EXPECT_EQ(t_documentProjet::FichierAvecExtension(choisi, ".trj"), attendu);
  EXPECT_EQ(t_documentProjet::FichierAvecExtension("a.Tqv", ".tqv"), "a.Tqv");
}

TEST_F(FluxDocument, ASaveWritesTheProjectThereAndClearsTheFlag) {
  // Set first, so that the flag found off after the save was cleared by it.
  d_.MarquerModifie();
  const std::string fichier = chemin("copie/p.trj");
  fs::create_directories(dossier_.path() / "copie");
  std::string erreur;
  ASSERT_TRUE(d_.EnregistrerProjetLocal(fichier, erreur));
  EXPECT_TRUE(erreur.empty());
  EXPECT_FALSE(d_.ProjetModifie());
  EXPECT_EQ(d_.GetCurrentProjectFileName(), fichier);
  TMemoryStream attendu;
  // The second argument is the folder the file was saved in. Writing the project again for that
  // same folder must give identical bytes.
  d_.EcrireProjet(attendu, (dossier_.path() / "copie").string());
  EXPECT_EQ(octets(fichier), attendu.Bytes());

  // A folder that cannot be made (a file stands in its place): nothing moves.
  std::ofstream(chemin("bouchon")) << "x";
  d_.MarquerModifie();
  EXPECT_FALSE(d_.EnregistrerProjetLocal(chemin("bouchon/p.trj"), erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_TRUE(d_.ProjetModifie());
  // The document still points to the last file that was really written, not to the failed one.
  EXPECT_EQ(d_.GetCurrentProjectFileName(), fichier);
}

TEST_F(FluxDocument, APublicationSendsTheProjectAsItsOrderAndOnlyAStoredOneIsSaved) {
  // The order's fields are filled in before the sheet is moved, since the project owns it
  // afterwards.
  auto feuille = std::make_unique<t_BoatGenOD>();
  feuille->f_OrderRef = "R-12";
  feuille->f_OrderState = "Draft";
  feuille->f_OrderComment = "Two sails";
  feuille->f_RequiredDeliveryDate = 46000;
  d_.Projet()->AjouterPriseCotes(std::move(feuille), -1);
  const brevixws::t_commande commande = d_.CommandePublication();
  EXPECT_EQ(commande.CommandeRef, "R-12");
  EXPECT_EQ(commande.EtatCommande, "Draft");
  EXPECT_EQ(commande.Comment, "Two sails");
  EXPECT_FALSE(commande.dateLivraison.empty());
  // The sheet holds one required date, and it serves as both the delivery date and the confirmed
  // one.
  EXPECT_EQ(commande.dateLivraisonComfirme, commande.dateLivraison);

  std::vector<std::string> envois;
  std::vector<uint8_t> envoye;
  // Captured by reference, so changing it later switches the sender's answer without building the
  // publication again.
  bool stocke = false;
  t_documentProjet::t_publication publication;
  // This turns the report on, while the checks after the publication expect it off: what is set
  // here does not have the last word over the view options.
  publication.f_remplirPresentation = [](t_TrimoraViewerProject& pv_projet) { pv_projet.f_afficherRapport = true; };
  publication.f_optionsVue = {true, false, true};
  publication.f_pointDeVue = testsupport::SampleViewPoint({1, 2, 3});
  publication.f_avecVue = true;
  publication.f_envoyer = [&](TStream& p_flux, const std::string& p_nom) {
    envois.push_back(p_nom);
    // The cast holds only while the document hands its sender a memory stream. The bytes are
    // copied out, as the stream belongs to the caller.
    envoye = static_cast<TMemoryStream&>(p_flux).Bytes();
    return stocke;
  };
  std::string erreur;
  // Not stored: the presentation is the project's, which stays modified.
  EXPECT_FALSE(d_.PublierProjet(commande, publication, erreur));
  EXPECT_EQ(envois, std::vector<std::string>{"R-12.trja"});
  // The presentation is applied before sending and stays when the order is not stored, so the
  // project has something unsaved even after a failed publication.
  EXPECT_TRUE(d_.ProjetModifie());
  const t_TrimoraViewerProject& p = *d_.Projet();
  EXPECT_FALSE(p.f_afficherRapport);
  EXPECT_TRUE(p.f_afficherReglesMesure);
  EXPECT_TRUE(p.f_afficherOutilsMesure);
  EXPECT_FALSE(p.f_autoriserEditionGreement);
  EXPECT_TRUE(p.f_pointDeVueEnregistre);
  EXPECT_EQ(p.f_pointDeVue, publication.f_pointDeVue);
  TMemoryStream attendu;
  d_.EcrireProjet(attendu, dossier_.path().string());
  // What was sent is the project with its new presentation, written for the folder it was opened
  // from.
  EXPECT_EQ(envoye, attendu.Bytes());
  // Stored: nothing left to save.
  stocke = true;
  EXPECT_TRUE(d_.PublierProjet(commande, publication, erreur));
  EXPECT_FALSE(d_.ProjetModifie());
  EXPECT_TRUE(erreur.empty());
  // Nothing to publish without a project.
  d_.RemplacerProjet(nullptr);
  EXPECT_FALSE(d_.PublierProjet(commande, publication, erreur));
  // One refused and one stored sending; the call without a project never reached the sender.
  EXPECT_EQ(envois.size(), 2u);
}

// ---- Order data

class CommandeDocument : public FluxDocument {
protected:
  void SetUp() override {
    // The base opens the sample project and installs the save question before the order's own
    // files are prepared.
    FluxDocument::SetUp();
    d_.ListeSailSpec()->f_AutoExcelFileName = "auto.xlsx";
    d_.ListeSailSpec()->f_AutoExcelFile = std::make_unique<TMemoryStream>();
    // The import copies these bytes to the temporary folder without needing a real workbook, so
    // two are enough.
    d_.ListeSailSpec()->f_AutoExcelFile->SetBytes({'P', 'K'});
    commande_ = chemin("commandes/o.xsc");
    fs::create_directories(dossier_.path() / "commandes");
    std::ofstream(commande_) << "<order/>";
    // Only the path is set. The folder does not exist yet, and the import has to create it.
    temp_ = chemin("temp");
  }
  // Counts zero without a boat, so it can also be asked after an import has reset the project.
  int32_t nbVoiles() { return d_.GetBateauCourant() ? d_.GetBateauCourant()->liste_voiles().Count() : 0; }

  std::string commande_, temp_;
};

TEST_F(CommandeDocument, AnOrderResetsTheProjectToANewBoatSheet) {
  ASSERT_NE(d_.GetVoileCourante(), nullptr);
  int32_t lachers = 0;
  const t_documentProjet::t_resultatImportCommande r =
      d_.ImporterDonneesCommande(commande_, temp_, "Agent Smith", [&] { ++lachers; });
  EXPECT_EQ(r.f_etat, t_etatCommande::Importe);
  EXPECT_TRUE(r.f_message.empty());
  EXPECT_EQ(lachers, 1);
  EXPECT_EQ(d_.GetVoileCourante(), nullptr);
  EXPECT_EQ(nbVoiles(), 0);
  // The cast gives null for a sheet of another type, so the next check covers both its presence
  // and its kind.
  const auto* feuille = dynamic_cast<const t_BoatGenOD*>(d_.Projet()->GetPriseCotesBateau());
  ASSERT_NE(feuille, nullptr);
  EXPECT_EQ(feuille->f_AgentName, "Agent Smith");
  EXPECT_TRUE(d_.ProjetModifie());
  // The spreadsheet only passed through the temporary folder.
  EXPECT_FALSE(fs::exists(temp_ + "/auto.xlsx"));
  // Opened in binary so that the carriage return in the expected text is compared as written.
  std::ifstream info(temp_ + "/BrevixInfoFromEOL.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(info), {}), "Brevix infos:\r\n");
}

TEST_F(CommandeDocument, AnOrderThatCannotBeImportedChangesNothing) {
  std::ofstream(chemin("bouchon")) << "x";
  struct Cas {
    std::string quoi, fichier, temp, nomTableur;
    t_etatCommande etat;
    std::string message;
  };
  const std::string nonDefini = "Error! Excel file for automatic process not defined.";
  // Each row spoils one input of the import that succeeds above. A spreadsheet name that climbs
  // out of the temporary folder is treated like an undefined one, as is an empty folder; only the
  // last row gets as far as trying to create the file.
  const std::vector<Cas> cas = {
      {"no order file", chemin("absent.xsc"), temp_, "auto.xlsx", t_etatCommande::FichierAbsent, ""},
      {"no spreadsheet name", commande_, temp_, "", t_etatCommande::ErreurTableur, nonDefini},
      {"a name leaving the folder", commande_, temp_, "../x.xlsx", t_etatCommande::ErreurTableur, nonDefini},
      {"no temporary folder", commande_, "", "auto.xlsx", t_etatCommande::ErreurTableur, nonDefini},
      {"a folder that cannot be made", commande_, chemin("bouchon"), "auto.xlsx", t_etatCommande::ErreurTableur,
       "Error! impossible to create file: " + chemin("bouchon") + "/auto.xlsx"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    // Set again for every row, because the row before may have left an empty or refused name.
    d_.ListeSailSpec()->f_AutoExcelFileName = c.nomTableur;
    int32_t lachers = 0;
    const t_documentProjet::t_resultatImportCommande r =
        d_.ImporterDonneesCommande(c.fichier, c.temp, "Agent", [&] { ++lachers; });
    EXPECT_EQ(r.f_etat, c.etat);
    EXPECT_EQ(r.f_message, c.message);
    // The refusal must come before the old project is released: a callback already run could not
    // be taken back.
    EXPECT_EQ(lachers, 0);
    EXPECT_EQ(nbVoiles(), 2);
    EXPECT_NE(d_.GetVoileCourante(), nullptr);
    EXPECT_FALSE(d_.ProjetModifie());
  }
  // The project was unedited throughout, so the user had nothing to be asked about.
  EXPECT_EQ(questions_, 0);
}

TEST_F(CommandeDocument, AnEditedProjectIsLetGoOnlyAsTheUserSays) {
  d_.MarquerModifie();
  // The initial answer, Annuler, gives up the import and keeps both sails. The release callback is
  // left out here, which the import accepts.
  EXPECT_EQ(d_.ImporterDonneesCommande(commande_, temp_, "Agent").f_etat, t_etatCommande::Abandonne);
  EXPECT_EQ(questions_, 1);
  EXPECT_EQ(nbVoiles(), 2);
  EXPECT_NE(d_.GetVoileCourante(), nullptr);
  reponse_ = t_documentProjet::t_reponseEnregistrement::SansEnregistrer;
  // The project is still marked as modified, so the question comes a second time; dropping the
  // edits lets the import go through.
  EXPECT_EQ(d_.ImporterDonneesCommande(commande_, temp_, "Agent").f_etat, t_etatCommande::Importe);
  EXPECT_EQ(questions_, 2);
  EXPECT_EQ(nbVoiles(), 0);
}

}  // namespace document_files_flows_test
