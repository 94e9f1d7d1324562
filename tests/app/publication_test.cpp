// Publishing the open project as an order file, saving it as a local file, and writing the
// production-details values of the shown boat, on the real main window with the sample
// project opened.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/FormPresentationProperties.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/publication_services.h"
#include "app/viewer_windows.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "online/BrevixWS.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace publication_test {

// What the order window was handed.
struct Envoi {
  std::string nom, cle, adresse, dossier;
  brevixws::t_commande commande;
  // The whole stream, copied during the call, so that a test can parse what was sent once the
  // publication has finished with its stream.
  std::vector<uint8_t> octets;
};

// Takes the place of the online service. The fixture's factory makes a new one at each request, so
// the records go into a vector held by the fixture, through a reference, and outlast the double.
class PublicationDouble : public t_interfacePublication {
public:
  // The result is copied here, while the vector stays shared: a test that changes its wished
  // result affects the next double made, not one that already exists.
  PublicationDouble(std::vector<Envoi>& p_envois, bool p_reussite) : envois_(p_envois), reussite_(p_reussite) {}
  bool SaveOnline(TStream& p_flux, const std::string& p_nom, const brevixws::t_commande& p_commande,
                  const std::string& p_cle, const std::string& p_adresse, const std::string& p_dossier) override {
    Envoi e{p_nom, p_cle, p_adresse, p_dossier, p_commande, {}};
    e.octets.resize(size_t(p_flux.Size()));
    // The size covers the whole stream, so the reading has to start at its beginning too; from
    // wherever the writer left the position, the copy could be short or empty.
    p_flux.Seek(0, soBeginning);
    p_flux.Read(e.octets.data(), int64_t(e.octets.size()));
    envois_.push_back(std::move(e));
    // The record is stored before the result is given, so an order that the service refuses still
    // counts as one sent.
    return reussite_;
  }

private:
  std::vector<Envoi>& envois_;
  bool reussite_;
};

// Reads published or saved bytes back into a separate project and returns the loader's own code;
// the callers take 0 as success. The bytes are copied first because SetBytes is handed a vector to
// move from, while the caller's is const.
int32_t lireProjet(const std::vector<uint8_t>& p_octets, t_TrimoraViewerProject& pv_projet) {
  TMemoryStream flux;
  std::vector<uint8_t> copie = p_octets;
  flux.SetBytes(std::move(copie));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  return pv_projet.LoadFromStream(flux, "", false, false, "", version, reel);
}

// Returns the file's raw bytes. A file that cannot be opened gives an empty vector rather than an
// error, so the callers' later checks have to catch it.
std::vector<uint8_t> lireFichier(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Starts the real application, but replaces the service, the modal windows and the settings
// windows by recorders. A test sets the wished answers in the members below, triggers the action,
// then reads the counters and the records.
class Publication : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    // The decoder is one setting for the whole program: the earlier one is kept so that TearDown
    // can put it back.
    precedent_ = setImageDecoder(&images_);
    demarrer();
    // Leaves the opening of projects to the tests alone, with no file loading started by the timer
    // in between.
    fenetre().TimerFileLoading->stop();
    config().BrevixConnection.ServerURL = "https://orders.example.org/";
    config().PersonalInformation.AgentName = "Agent Smith";
    config().PersonalInformation.AgentEmail = "agent@example.org";
    // The members are read when the factory runs, not here, so a test may change the wished result
    // between two publications.
    fenetre().f_services.f_creerPublication = [this] { return std::make_unique<PublicationDouble>(envois, reussite); };
    // Plays the user in front of the presentation window. The cast to a reference throws if any
    // other dialog comes through here. The author is noted before OK is pressed, so it is the text
    // the window was showing; without acceptance OK is not pressed, which stands for a cancel.
    fenetre().f_services.f_afficherModal = [this](QDialog& p_dialogue) {
      auto& presentation = dynamic_cast<TFormPresentationProperties&>(p_dialogue);
      auteurMontre = presentation.EditAuthor->text().toStdString();
      ++presentations;
      if (accepter) presentation.TBXItemOkClick();
    };
    fenetre().f_services.f_ouvrirSaisieCotes = [this](t_VoileSk*) { ++saisies; };
    fenetre().f_services.f_ouvrirReglagesPersonnels = [this] { ++reglagesPersonnels; };
  }

  void TearDown() override {
    // The base closes down first, with the test's decoder still installed. The earlier one then
    // returns before images_ is destroyed with the fixture, so no pointer to a dead decoder
    // remains.
    ViewerFixture::TearDown();
    setImageDecoder(precedent_);
  }
  // Usable only after demarrer(), since the window pointer is dereferenced without a check.
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  // Writes a sample project into the test's folder, opens it and returns its path. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value; a failure here is
  // therefore reported but does not stop the test.
  std::string ouvrirExemple(int32_t p_voiles = 2) {
    testsupport::SampleProjectOptions o;
    o.sailCount = p_voiles;
    const std::string chemin = folder / "projets/sample.trj";
    EXPECT_TRUE(testsupport::WriteSampleProject(chemin, o));
    EXPECT_EQ(fenetre().OuvrirProjet(chemin, nullptr, false, true), 0);
    return chemin;
  }
  // Gives the open project a boat sheet with an order reference. Without this call the sample
  // project has none, and publishing stops at the request for one.
  void ajouterFeuilleBateau(const std::string& p_ref) {
    auto feuille = std::make_unique<t_BoatGenOD>();
    feuille->f_OrderRef = p_ref;
    feuille->f_OrderState = "Quote";
    feuille->f_OrderComment = "Two sails";
    fenetre().f_document.Projet()->AjouterPriseCotes(std::move(feuille), -1);
  }

  std::vector<Envoi> envois;
  bool reussite = true;
  bool accepter = true;
  int presentations = 0, saisies = 0, reglagesPersonnels = 0;
  std::string auteurMontre;

private:
  QtImageDecoder images_;
  ImageDecoderService* precedent_ = nullptr;
};

// ---- Publishing

TEST_F(Publication, AnEmptyOrderRefOpensTheMeasurementInputAndSendsNothing) {
  ouvrirExemple();
  // Marked beforehand so that the last check means something: a flag that was never set could not
  // show that a refused publication leaves it alone.
  fenetre().f_document.MarquerModifie();
  fenetre().TBXItemSaveOnline->trigger();
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"An order ref is required."});
  EXPECT_EQ(saisies, 1);
  EXPECT_EQ(presentations, 0);
  EXPECT_TRUE(envois.empty());
  EXPECT_TRUE(fenetre().f_document.ProjetMarqueModifie());
}

TEST_F(Publication, ReferenceRSendsRTrjaHoldingThePublishedOptions) {
  ouvrirExemple();
  ajouterFeuilleBateau("R");
  // Both options are switched on in the open project, so reading them back as false below shows
  // that publishing turned them off in the order.
  fenetre().f_document.Projet()->f_afficherRapport = true;
  fenetre().f_document.Projet()->f_autoriserEditionGreement = true;
  fenetre().f_document.MarquerModifie();
  fenetre().TBXItemSaveOnline->trigger();
  ASSERT_EQ(envois.size(), 1u);
  const Envoi& e = envois.front();
  EXPECT_EQ(e.nom, "R.trja");
  EXPECT_EQ(e.commande.CommandeRef, "R");
  EXPECT_EQ(e.commande.EtatCommande, "Quote");
  EXPECT_EQ(e.commande.Comment, "Two sails");
  EXPECT_EQ(e.adresse, "https://orders.example.org/");
  EXPECT_EQ(e.dossier, DossierTemporaireUtilisateur() + "/");
  EXPECT_FALSE(fenetre().f_document.ProjetMarqueModifie());

  t_TrimoraViewerProject lu;
  ASSERT_EQ(lireProjet(e.octets, lu), 0);
  const t_configVisu config = fenetre().FormVisu()->GetConfigVisu();
  // Each flag of the 3D view is stored as a number: true must read back as 1 and false as 0. The
  // index is printed on failure to tell which of the 40 differs.
  for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(lu.GetOption(i), config.configFlags[size_t(i)] ? 1 : 0) << i;
  EXPECT_EQ(lu.GetOption(100), 1);
  EXPECT_TRUE(lu.f_afficherReglesMesure);
  EXPECT_TRUE(lu.f_afficherOutilsMesure);
  EXPECT_FALSE(lu.f_afficherRapport);
  EXPECT_FALSE(lu.f_autoriserEditionGreement);
  EXPECT_TRUE(lu.f_pointDeVueEnregistre);
  EXPECT_EQ(lu.f_pointDeVue, fenetre().FormVisu()->Visionneuse3DSkeleton().GetViewPoint());
  // The presentation window's choices went in too.
  EXPECT_EQ(lu.f_auteur, "Sample designer");
  // Stops the test here on a missing chart, as the next line dereferences it.
  ASSERT_NE(lu.f_sailChart, nullptr);
  EXPECT_EQ(lu.f_sailChart->Count(), 2);
}

TEST_F(Publication, TheModifiedFlagIsClearedOnlyWhenTheServiceStoredTheOrder) {
  // One row holds the service's answer, the user's answer, the orders expected to be sent and the
  // flag expected afterwards. In {false, true, 1, true} the window is accepted and one order goes
  // out, but the service refuses it, so the project stays modified. In {true, false, 0, true} the
  // service would agree, but the cancelled window sends nothing.
  struct Cas {
    bool reussite, accepter;
    size_t envois;
    bool modifie;
  };
  ouvrirExemple();
  ajouterFeuilleBateau("R");
  for (const Cas& c : {Cas{true, true, 1, false}, Cas{false, true, 1, true}, Cas{true, false, 0, true}}) {
    // All rows share one window and one list: the list is emptied and the project marked again
    // each time, as the first row leaves one record and a cleared flag.
    envois.clear();
    reussite = c.reussite;
    accepter = c.accepter;
    fenetre().f_document.MarquerModifie();
    fenetre().TBXItemSaveOnline->trigger();
    EXPECT_EQ(envois.size(), c.envois) << c.reussite << c.accepter;
    EXPECT_EQ(fenetre().f_document.ProjetMarqueModifie(), c.modifie) << c.reussite << c.accepter;
  }
}

TEST_F(Publication, ABlankAuthorBecomesViewerAndTheAgentName) {
  ouvrirExemple();
  ajouterFeuilleBateau("R");
  // Spaces alone must count as no author, just as the empty e-mail counts as none.
  fenetre().f_document.Projet()->f_auteur = "   ";
  fenetre().f_document.Projet()->f_emailConcepteur = "";
  fenetre().TBXItemSaveOnline->trigger();
  // The replacement is already in the window when it opens, before OK; the checks below then find
  // the same value in the order sent.
  EXPECT_EQ(auteurMontre, "Viewer: Agent Smith");
  ASSERT_EQ(envois.size(), 1u);
  t_TrimoraViewerProject lu;
  ASSERT_EQ(lireProjet(envois.front().octets, lu), 0);
  EXPECT_EQ(lu.f_auteur, "Viewer: Agent Smith");
  EXPECT_EQ(lu.f_emailConcepteur, "agent@example.org");
}

TEST_F(Publication, MissingPersonalInformationOffersTheSetupFirst) {
  ouvrirExemple();
  ajouterFeuilleBateau("R");
  config().PersonalInformation.AgentName.clear();
  config().PersonalInformation.AgentEmail.clear();
  for (TModalResult reponse : {mrNo, mrYes}) {
    dialogs.clear();
    // Counter and dialogs start afresh for each answer, so the second round does not see the first
    // one's call.
    reglagesPersonnels = 0;
    dialogs.scriptAnswer(reponse);
    fenetre().TBXItemSaveOnline->trigger();
    ASSERT_FALSE(dialogs.entries().empty());
    // Only the first question is checked. The replaced settings window merely counts its call and
    // fills in nothing, so the information is still missing after a Yes and other dialogs may
    // follow.
    EXPECT_EQ(dialogs.entries().front().text,
              "Your personal information is not defined in the setup.\rDo you want to define it now?");
    EXPECT_EQ(reglagesPersonnels, reponse == mrYes ? 1 : 0);
  }
}

TEST_F(Publication, ALibraryThatFixesTheLogoLocksItsChoice) {
  ouvrirExemple();
  auto& presentation = dynamic_cast<TFormPresentationProperties&>(*FormPresentationProperties());
  fenetre().f_document.ListeSailSpec()->f_LogoFileName = "library logo.bmp";
  // 4 x 3 pixels of 4 bytes make the 48 bytes. The project's own logo below is 2 x 2, thus 16
  // bytes, so the width alone tells which of the two the window received.
  fenetre().f_document.ListeSailSpec()->f_Logo = t_Bitmap32{4, 3, std::vector<uint8_t>(48, 0x40)};
  struct Cas {
    bool libre;
    bool caseActive, caseCochee, boutonActif;
    int32_t largeurLogo;
  };
  fenetre().f_document.Projet()->f_afficherLogo = true;
  fenetre().f_document.Projet()->f_logo = t_Bitmap32{2, 2, std::vector<uint8_t>(16, 0x10)};
  // With a free choice the controls are active and the project's logo is shown, width 2. With the
  // library's logo imposed the box stays checked but locked, the button is off and the width is 4.
  for (const Cas& c : {Cas{true, true, true, true, 2}, Cas{false, false, true, false, 4}}) {
    // The second argument passes the present background setting back unchanged, so that only the
    // logo's rule varies between the rows.
    fenetre().f_document.DefinirUtilisationLogoFond(c.libre, fenetre().f_document.SailSpecUtiliseFondProjet());
    fenetre().PreparerProprietesPresentation(fenetre().f_document.GetBateauCourant(), *fenetre().f_document.Projet());
    EXPECT_EQ(presentation.CheckBoxDisplayLogo->isEnabled(), c.caseActive) << c.libre;
    EXPECT_EQ(presentation.CheckBoxDisplayLogo->isChecked(), c.caseCochee) << c.libre;
    EXPECT_EQ(presentation.ButtonSelectLogo->isEnabled(), c.boutonActif) << c.libre;
    EXPECT_EQ(presentation.f_BitmapLogo.Width, c.largeurLogo) << c.libre;
  }
}

TEST_F(Publication, AnInvalidServerAddressPublishesNothing) {
  ouvrirExemple();
  ajouterFeuilleBateau("R");
  config().BrevixConnection.ServerURL = "ftp://orders.example.org/";
  // Replaces the connection settings window by one that does nothing, so the address is still the
  // ftp one after the scripted Yes.
  fenetre().f_services.f_ouvrirReglagesConnexion = [] {};
  dialogs.scriptAnswer(mrYes);
  fenetre().TBXItemSaveOnline->trigger();
  EXPECT_EQ(presentations, 0);
  EXPECT_TRUE(envois.empty());
}

// ---- Save...

class Enregistrement : public Publication {
protected:
  void SetUp() override {
    // The base must come first: it starts the application, and fenetre() has no window before
    // that.
    Publication::SetUp();
    // Stands for the file chooser: it records what it was asked and returns choix. An empty choix,
    // its initial value, acts as a cancel.
    fenetre().f_services.f_choisirFichierEnregistrement = [this](const std::string& p_titre, const std::string& p_dossier,
                                                      const std::string& p_filtre, const std::string& p_ext) {
      titres.push_back(p_titre);
      departs.push_back(p_dossier);
      // Filter and extension are joined so that one comparison covers both: "*.trj" and "trj" end
      // up as "*.trj/trj".
      filtres.push_back(p_filtre + "/" + p_ext);
      return choix;
    };
  }
  std::vector<std::string> titres, departs, filtres;
  std::string choix;
};

TEST_F(Enregistrement, SaveWritesAProjectThatReadsBackAsTheOpenOne) {
  const std::string source = ouvrirExemple();
  std::filesystem::create_directories(folder / "sortie");
  choix = folder / "sortie/p.trj";
  fenetre().f_document.MarquerModifie();
  fenetre().TBXItemSave->trigger();
  EXPECT_FALSE(fenetre().f_document.ProjetMarqueModifie());
  ASSERT_EQ(titres.size(), 1u);
  EXPECT_EQ(filtres.front(), "Trimora project (*.TRJ)|*.trj/trj");
  // The chooser is offered the open project's own path, file name included, and not just its
  // folder.
  EXPECT_EQ(departs.front(), (std::filesystem::path(source).parent_path() / "sample.trj").string());
  EXPECT_TRUE(dialogs.texts().empty());

  const t_TrimoraViewerProject& ouvert = *fenetre().f_document.Projet();
  t_TrimoraViewerProject lu;
  ASSERT_EQ(lireProjet(lireFichier(choix), lu), 0);
  // The counts are asserted before the elements are compared, as a shorter list would be read past
  // its end.
  ASSERT_EQ(lu.f_bateaux->Count(), ouvert.f_bateaux->Count());
  const t_bateau& a = *ouvert.f_bateaux->get_bateau(0);
  const t_bateau& b = *lu.f_bateaux->get_bateau(0);
  ASSERT_EQ(b.liste_voiles().Count(), a.liste_voiles().Count());
  for (int32_t i = 0; i < a.liste_voiles().Count(); ++i)
    EXPECT_EQ(b.liste_voiles().get_voileSk(i)->f_identificateur, a.liste_voiles().get_voileSk(i)->f_identificateur);
  EXPECT_EQ(lu.f_nomsReglesMesure.Text(), ouvert.f_nomsReglesMesure.Text());
  ASSERT_EQ(lu.f_textesReglesMesure.size(), ouvert.f_textesReglesMesure.size());
  EXPECT_EQ(lu.f_textesReglesMesure.front()->Text(), ouvert.f_textesReglesMesure.front()->Text());
  ASSERT_NE(lu.f_sailChart, nullptr);
  EXPECT_EQ(lu.f_sailChart->Count(), ouvert.f_sailChart->Count());
  // Pictures go through JPEG: their size is kept.
  EXPECT_GT(ouvert.f_image.Width, 0);
  EXPECT_EQ(lu.f_image.Width, ouvert.f_image.Width);
  EXPECT_EQ(lu.f_image.Height, ouvert.f_image.Height);
  EXPECT_EQ(lu.f_texteHTML.Text(), ouvert.f_texteHTML.Text());
  EXPECT_EQ(lu.f_options, ouvert.f_options);
  EXPECT_EQ(lu.f_auteur, ouvert.f_auteur);
  EXPECT_EQ(lu.f_ombresActives, ouvert.f_ombresActives);
}

TEST_F(Enregistrement, ACancelledOrFailedSaveKeepsTheProjectModifiedAndTheWindowOpen) {
  ouvrirExemple();
  // Cancelled.
  choix.clear();
  fenetre().f_document.MarquerModifie();
  // Called directly rather than through the menu action, to get the result as well as the flag. A
  // cancel returns false without any message, whereas the failure below shows exactly one.
  EXPECT_FALSE(fenetre().EnregistrerProjetLocal());
  EXPECT_TRUE(fenetre().f_document.ProjetMarqueModifie());
  EXPECT_TRUE(dialogs.texts().empty());
  // A folder that cannot be made: a file stands in its place.
  std::ofstream(folder / "bouchon") << "x";
  choix = folder / "bouchon/p.trj";
  EXPECT_FALSE(fenetre().EnregistrerProjetLocal());
  EXPECT_TRUE(fenetre().f_document.ProjetMarqueModifie());
  ASSERT_EQ(dialogs.texts().size(), 1u);
  // "Save and close" of the close question: the window stays.
  dialogs.clear();
  // choix still points below the blocking file, so the save asked for here fails again and the
  // closing has to be refused.
  dialogs.scriptAnswer(5);
  EXPECT_FALSE(fenetre().FormCloseQuery());
  EXPECT_TRUE(fenetre().f_document.ProjetMarqueModifie());
}

TEST_F(Enregistrement, AFailedWriteLeavesTheOlderFileAsItWas) {
  // A disk that fills up during the save: no file may grow past 64 bytes meanwhile, a
  // limit that stops root as it stops any user (a read-only folder does not stop root).
  struct DisquePlein {
    // The limit and the signal handler belong to the whole process, so both earlier values are
    // kept for the destructor to restore.
    rlimit avant{};
    void (*signalAvant)(int) = nullptr;
    DisquePlein() {
      ::getrlimit(RLIMIT_FSIZE, &avant);
      // Only the soft limit is lowered. The hard one is copied as it was, which lets the
      // destructor raise the soft limit again without special rights.
      rlimit limite = avant;
      limite.rlim_cur = 64;
      ::setrlimit(RLIMIT_FSIZE, &limite);
      // Past the limit a write fails with EFBIG instead of ending the process.
      signalAvant = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit is lifted before the handler returns; in the other order, a write in between could
    // end the process.
    ~DisquePlein() {
      ::setrlimit(RLIMIT_FSIZE, &avant);
      std::signal(SIGXFSZ, signalAvant);
    }
  };
  ouvrirExemple();
  const std::filesystem::path dossier = folder / "disque_plein";
  std::filesystem::create_directories(dossier);
  // Written before the limit applies, with a content that a new project file could not be mistaken
  // for.
  std::ofstream(dossier / "p.trj") << "older";
  choix = (dossier / "p.trj").string();
  fenetre().f_document.MarquerModifie();
  {
    // The block holds the save alone: the limit is gone before the checks, which may have to write
    // output of their own.
    DisquePlein plein;
    EXPECT_FALSE(fenetre().EnregistrerProjetLocal());
  }
  EXPECT_TRUE(fenetre().f_document.ProjetMarqueModifie());
  EXPECT_EQ(dialogs.texts().size(), 1u);
  const std::vector<uint8_t> octets = lireFichier(choix);
  // The whole content is compared, so an older file that was emptied, cut short or partly
  // overwritten would fail here.
  EXPECT_EQ(std::string(octets.begin(), octets.end()), "older");
}

// ---- Production-details values

TEST_F(Enregistrement, ThreeVizadWriteThreeSetsInBoatOrderThatLoadBack) {
  ouvrirExemple(3);
  choix = folder / "projets/sample.tqv";
  fenetre().TBXItemSaveTqvClick();
  ASSERT_EQ(titres.size(), 1u);
  EXPECT_EQ(titres.front(), "Save production details file");
  EXPECT_EQ(filtres.front(), std::string(kFiltreTqv) + "/tqv");
  // The suggested path is the project's with its extension changed: sample.trj becomes sample.tqv
  // in the same folder.
  EXPECT_EQ(departs.front(), folder / "projets/sample.tqv");

  TMemoryStream flux;
  flux.LoadFromFile(choix);
  // The reader starts from the stream's current position, so this makes sure it begins at the
  // header.
  flux.SetPosition(0);
  t_TQVStreamReader lecteur(&flux);
  lecteur.ReadFromStream();
  ASSERT_EQ(lecteur.Count(), 3);
  const std::vector<std::string> attendus = {"MAIN", "GENOA", "MAIN2"};
  // The sets carry the sails' identifiers in the boat's order; sorted by name, GENOA would come
  // first.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(lecteur.Get(i)->f_identificateur, attendus[size_t(i)]);
  EXPECT_EQ(lecteur.FileDescriptor()->f_version, t_chaine8(kVersionTqv));
  EXPECT_TRUE(lecteur.FileDescriptor()->f_compressedAndCrypted);

  fenetre().f_document.Projet()->f_afficherRapport = true;
  // Drops what the save may have shown, so that the comparison below sees the loading's message
  // alone.
  dialogs.clear();
  fenetre().ChargerFichierTQV(choix);
  EXPECT_EQ(dialogs.texts(),
            std::vector<std::string>{"Production details values loaded successfully!\r\n(from file: \"sample.tqv\")"});
}

TEST_F(Enregistrement, AfterALoadedFileItsHeaderIsWrittenAgainWithTheNewVersion) {
  ouvrirExemple();
  // Reads just the header from the start of a stream and returns a copy of it, since the reader
  // that supplied it is destroyed on return.
  auto premierEntete = [](TMemoryStream& p_flux) {
    p_flux.SetPosition(0);
    t_TQVStreamReader lecteur(&p_flux);
    EXPECT_TRUE(lecteur.ReadHeader());
    return t_TQVFileDescriptor::CopyOf(*lecteur.FileDescriptor());
  };
  // Without a loaded file: a header of now.
  TMemoryStream neuf;
  fenetre().f_document.EcrireFluxTQV(neuf, kVersionTqv);
  EXPECT_GT(premierEntete(neuf)->f_createdOn, 45000.0);
  // A loaded file's header, its date kept, its version replaced (an older header's date
  // and compression: the document's own tests).
  choix = folder / "projets/sample.tqv";
  // The file is first saved from the sample itself, then loaded, which gives the document a header
  // to keep.
  fenetre().TBXItemSaveTqvClick();
  fenetre().f_document.Projet()->f_afficherRapport = true;
  fenetre().ChargerFichierTQV(choix);
  // Stops the test if the loading kept no header, as the comparisons below dereference it.
  ASSERT_NE(fenetre().f_document.EnteteTQV(), nullptr);
  TMemoryStream repris;
  fenetre().f_document.EcrireFluxTQV(repris, kVersionTqv);
  const std::unique_ptr<t_TQVFileDescriptor> entete = premierEntete(repris);
  // Compared with the header the document kept: a date taken anew at the writing would differ from
  // it.
  EXPECT_DOUBLE_EQ(entete->f_createdOn, fenetre().f_document.EnteteTQV()->f_createdOn);
  EXPECT_EQ(entete->f_compressedAndCrypted, fenetre().f_document.EnteteTQV()->f_compressedAndCrypted);
  EXPECT_EQ(entete->f_version, t_chaine8(kVersionTqv));
}

}  // namespace publication_test
