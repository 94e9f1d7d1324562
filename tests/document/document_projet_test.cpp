// The project document driven without any window: the sample project opened, its other
// sail made current, a panel's material applied and saved, a measurement sheet pair
// validated into a rig, and the files that do not open leaving the document as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/agent/sheet_validation.h"
#include "measure/des_scene_measure.h"
#include "measure/rig_scene_boats.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "support/library_container_writer.h"
#include "support/project_fixture.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace document_projet_test {

namespace fs = std::filesystem;

// A document whose hooks record what the flows asked and told.
class DocumentProjet : public ::testing::Test {
protected:
  // Each hook appends one short string to appels_, so a test can compare which calls a flow made
  // and in which order. The hooks stand in for the windows: two of them also answer, from
  // motDePasse_ and ajouter_.
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    // The project's pictures are JPEG, decoded as the program does.
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    // An empty motDePasse_ plays the user cancelling: the hook returns false and leaves its
    // argument untouched.
    d_.f_demanderMotDePasse = [this](std::string& pv_motDePasse) {
      appels_.push_back("password?");
      if (!motDePasse_) return false;
      pv_motDePasse = *motDePasse_;
      return true;
    };
    d_.f_demanderAjout = [this](const std::string&, const std::string&) {
      appels_.push_back("add?");
      return ajouter_;
    };
    // Records the interval and starts no timer, so a lock armed under this hook stays until the
    // test calls LeverVerrouMotDePasse or replaces the hook.
    d_.f_verrouArme = [this](int64_t p_ms) { appels_.push_back("lock " + std::to_string(p_ms)); };
    d_.f_signalerEchecOuverture = [this](int32_t p_resultat, const std::string&, const std::string&) {
      appels_.push_back("failed " + std::to_string(p_resultat));
    };
    d_.f_avantMiseEnPlace = [this] { appels_.push_back("let go"); };
    d_.f_projetMisEnPlace = [this](bool p_ajoute) { appels_.push_back(p_ajoute ? "added" : "replaced"); };
    // The current sail may be null, logged as "current none"; the sample's opening reports that
    // before its first sail.
    d_.f_surVoileCourante = [this](t_VoileSk* p_voile, bool) {
      appels_.push_back("current " + (p_voile ? p_voile->f_identificateur : std::string("none")));
    };
  }

  // Puts the earlier decoder back while decodeur_ still exists; otherwise the installed pointer
  // would outlive the fixture it points into.
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void; a
  // failed write is reported here and the path is still returned.
  std::string exemple(const std::string& p_nom, const testsupport::SampleProjectOptions& p_options = {}) {
    const std::string chemin = (dossier_.path() / p_nom).string();
    EXPECT_TRUE(testsupport::WriteSampleProject(chemin, p_options));
    return chemin;
  }

  // Searches the boat that is current at the time of the call and returns null without a boat or a
  // match, so a test must ask again after the project changes.
  t_VoileSk* voile(const std::string& p_nom) {
    t_bateau* b = d_.GetBateauCourant();
    for (int32_t i = 0; b && i < b->liste_voiles().Count(); ++i)
      if (t_VoileSk* v = b->liste_voiles().get_voileSk(i); v && v->f_identificateur == p_nom) return v;
    return nullptr;
  }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  // Declared before d_, hence destroyed after it: the folder outlasts the document that opened
  // files in it.
  testsupport::TempFolder dossier_;
  testsupport::ScriptedDialogs dialogues_;
  t_documentProjet d_;
  std::vector<std::string> appels_;
  std::optional<std::string> motDePasse_;
  bool ajouter_ = false;
};

// The group of the sail's panel of that name; "?" without one.
std::string groupe(t_VoileSk& p_voile, const std::string& p_panneau) {
  const t_infoPanneau* info = ChercherPanneauVoile(p_voile, p_panneau);
  return info ? info->f_GroupeTissu : "?";
}

// The first panel of the sail in the body cloth.
std::string panneauDuCorps(t_VoileSk& p_voile) {
  // Walks the descriptions for the names but reads the cloth through groupe(). The result is empty
  // when the sail has no list or no panel in the body group, which the caller must check.
  const t_ListeDescriptionsPanneaux* d = p_voile.ListeDescriptionsPanneaux();
  for (int32_t k = 0; d && k < d->Count(); ++k) {
    const std::string nom = d->get_descriptionPanneau(k)->nomPanneau;
    if (groupe(p_voile, nom) == testsupport::kSampleBodyGroup) return nom;
  }
  return "";
}

TEST_F(DocumentProjet, TheSampleOpensWithItsFirstSailCurrentAndAnswersTheHost) {
  const std::string chemin = exemple("sample.trj");
  ASSERT_EQ(d_.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureOk);

  ASSERT_TRUE(d_.Projet());
  EXPECT_EQ(d_.NomFichierProjet(), chemin);
  ASSERT_NE(voile("MAIN"), nullptr);
  EXPECT_EQ(d_.GetVoileCourante(), voile("MAIN"));
  EXPECT_FALSE(d_.ProjetModifie()) << "an opened project holds nothing unsaved";
  // One loaded project, with its chart, picture and text.
  EXPECT_EQ(d_.NomsProjetsCharges().Count(), 1);
  EXPECT_EQ(d_.IndiceProjetCharge(), 0);
  EXPECT_FALSE(d_.AucunDiagramme());
  EXPECT_FALSE(d_.AucuneImage());
  EXPECT_FALSE(d_.AucunTexte());
  // The sail's rules come from the project's copy.
  EXPECT_EQ(d_.GetGaugeParameters()->f_filePathGauge, testsupport::kSampleRulesFile);
  // No open project had a rig: nothing asked; the views let go, then follow.
  EXPECT_EQ(appels_, (std::vector<std::string>{"current none", "let go", "replaced", "current MAIN"}));

  // HoteLogiciel() is reached globally, so from here until it is uninstalled the answers come from
  // this document.
  InstallerHoteLogiciel(&d_);
  EXPECT_EQ(HoteLogiciel().GetCurrentVoileSk(), voile("MAIN"));
  EXPECT_EQ(HoteLogiciel().GetCurrentListeVoiles(), d_.GetBateauCourant());
  EXPECT_EQ(HoteLogiciel().GetCurrentGaugeParameters(), d_.GetCurrentGaugeParameters());
  const t_liste_voiles& voiles = d_.GetBateauCourant()->liste_voiles();
  EXPECT_EQ(HoteLogiciel().GetCurrentSailIndex(), voiles.getIndiceVoile(voile("MAIN")));
  d_.SetVoileCourante(voile("GENOA"), false);
  EXPECT_EQ(HoteLogiciel().GetCurrentSailIndex(), voiles.getIndiceVoile(voile("GENOA")));
  // Without this check the two index comparisons would also pass if getIndiceVoile gave the same
  // number for both sails.
  EXPECT_NE(voiles.getIndiceVoile(voile("GENOA")), voiles.getIndiceVoile(voile("MAIN")));
  d_.SetVoileCourante(nullptr, false);
  EXPECT_EQ(HoteLogiciel().GetCurrentSailIndex(), -1);
  // Must come before the fixture destroys d_, or the global host would keep the address of a dead
  // document.
  DesinstallerHoteLogiciel(&d_);
  EXPECT_NE(&HoteLogiciel(), &d_);
}

// Follows one change from memory to disk and back. The mainsail has to keep its own cloth at both
// ends, since the panel is looked up by name and both sails are checked with the same name.
TEST_F(DocumentProjet, AMaterialAppliedToAPanelOfTheOtherSailIsSavedWithTheProject) {
  ASSERT_EQ(d_.OuvrirProjet(exemple("sample.trj"), nullptr), t_documentProjet::kOuvertureOk);
  t_VoileSk* genoa = voile("GENOA");
  ASSERT_NE(genoa, nullptr);
  d_.SetVoileCourante(genoa, false);
  EXPECT_EQ(d_.GetCurrentVoileSk(), genoa);
  EXPECT_EQ(appels_.back(), "current GENOA");

  const std::string panneau = panneauDuCorps(*genoa);
  ASSERT_FALSE(panneau.empty());
  // An unknown panel name is answered with false; the valid call after it shows the refusal comes
  // from the name and not from the group.
  EXPECT_FALSE(d_.AppliquerMateriauPanneau("NO_SUCH_PANEL", testsupport::kSampleHeadGroup));
  ASSERT_TRUE(d_.AppliquerMateriauPanneau(panneau, testsupport::kSampleHeadGroup));
  EXPECT_EQ(groupe(*genoa, panneau), testsupport::kSampleHeadGroup);
  // The mainsail's panel of the same name keeps its cloth.
  EXPECT_NE(groupe(*voile("MAIN"), panneau), testsupport::kSampleHeadGroup);

  // Marked as changed first, so that the unmodified state checked after saving is the work of
  // EnregistrerProjet.
  d_.MarquerModifie();
  const std::string copie = (dossier_.path() / "saved" / "copy.trj").string();
  // The copy goes into a subfolder that does not exist yet, so it is created before the save.
  fs::create_directories(fs::path(copie).parent_path());
  ASSERT_TRUE(d_.EnregistrerProjet(copie));
  EXPECT_EQ(d_.NomFichierProjet(), copie);
  EXPECT_FALSE(d_.ProjetModifie());

  // Read back by a second document, as a user reopens it.
  t_documentProjet relu;
  ASSERT_EQ(relu.OuvrirProjet(copie, nullptr), t_documentProjet::kOuvertureOk);
  t_bateau* b = relu.GetBateauCourant();
  ASSERT_NE(b, nullptr);
  // Sails are read back by position from here on: 0 is the mainsail and 1 the genoa, whose name is
  // checked before its panel.
  ASSERT_EQ(b->liste_voiles().Count(), 2);
  t_VoileSk* genoaRelu = b->liste_voiles().get_voileSk(1);
  ASSERT_EQ(genoaRelu->f_identificateur, "GENOA");
  EXPECT_EQ(groupe(*genoaRelu, panneau), testsupport::kSampleHeadGroup);
  EXPECT_NE(groupe(*b->liste_voiles().get_voileSk(0), panneau), testsupport::kSampleHeadGroup);
}

TEST_F(DocumentProjet, AFileThatDoesNotOpenLeavesTheDocumentAsItWas) {
  const std::string chemin = exemple("sample.trj");
  ASSERT_EQ(d_.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureOk);
  // The genoa is not the sail an opening selects, so a failed opening that fell back to the first
  // sail would show up below.
  d_.SetVoileCourante(voile("GENOA"), false);
  d_.MarquerModifie();
  // Kept as plain addresses: the loop compares identity, so a project reloaded with equal content
  // would still fail.
  const t_TrimoraViewerProject* projet = d_.Projet();
  const t_VoileSk* courante = d_.GetVoileCourante();
  const std::vector<uint8_t> octets = testsupport::SampleProjectBytes();

  // One damaged or refused file: the bytes to write, the password to answer (none means
  // cancelled), the expected result and the exact hook calls.
  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
    std::optional<std::string> motDePasse;
    int32_t resultat;
    std::vector<std::string> appels;
  };
  testsupport::SampleProjectOptions protege;
  protege.password = "secret";
  const std::vector<uint8_t> octetsProteges = testsupport::SampleProjectBytes(protege);
  // The sample written by a newer program.
  std::vector<uint8_t> octetsTropRecents;
  {
    std::unique_ptr<t_TrimoraViewerProject> p = testsupport::ReadSampleProject();
    ASSERT_TRUE(p);
    TMemoryStream flux;
    p->SaveToStream(flux, "26112025", /*p_includeHiddenMeshes=*/true, testsupport::kSampleTrdStamp, "", rtSingle);
    octetsTropRecents = flux.Bytes();
  }
  // Only the wrong password arms the lock, and it does so before the failure is reported.
  // Cancelling the question ends with the same result but without a "lock" entry, and an
  // unreadable file never gets as far as the question.
  const std::vector<Cas> cas = {
      {"cut in half", {octets.begin(), octets.begin() + std::ptrdiff_t(octets.size() / 2)}, std::nullopt,
       t_documentProjet::kOuvertureInvalide, {"failed 1"}},
      {"not a project", std::vector<uint8_t>(200, 0x5A), std::nullopt, t_documentProjet::kOuvertureInvalide,
       {"failed 1"}},
      {"empty", {}, std::nullopt, t_documentProjet::kOuvertureInvalide, {"failed 1"}},
      {"password cancelled", octetsProteges, std::nullopt, t_documentProjet::kOuvertureMotDePasse,
       {"password?", "failed 2"}},
      {"wrong password", octetsProteges, "guess", t_documentProjet::kOuvertureMotDePasse,
       {"password?", "lock 2000", "failed 2"}},
      {"too new", octetsTropRecents, std::nullopt, t_documentProjet::kOuvertureTropRecent, {"failed -1"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string fichier = (dossier_.path() / (std::string(c.nom) + ".trj")).string();
    {
      TMemoryStream flux;
      flux.SetBytes(std::vector<uint8_t>(c.octets));
      flux.SaveToFile(fichier);
    }
    appels_.clear();
    motDePasse_ = c.motDePasse;
    // Cases must not inherit a lock. The wrong password leaves one armed, and without lifting it
    // the "too new" file would be refused unread with the password result. Resetting the interval
    // keeps the expected 2000 independent of the order of the cases.
    d_.LeverVerrouMotDePasse();
    d_.ReinitialiserIntervalleVerrou();
    EXPECT_EQ(d_.OuvrirProjet(fichier, nullptr), c.resultat);
    EXPECT_EQ(appels_, c.appels);
    // Checked after every case, so the first file that disturbs the open document is named by the
    // trace.
    EXPECT_EQ(d_.Projet(), projet);
    EXPECT_EQ(d_.NomFichierProjet(), chemin);
    EXPECT_EQ(d_.GetVoileCourante(), courante);
    EXPECT_TRUE(d_.ProjetMarqueModifie());
    EXPECT_EQ(d_.NomsProjetsCharges().Count(), 1);
  }
}

// Runs the lock against a simulated clock, so the waits take no real time. Each wrong password
// doubles the interval, and the right one brings it back to its start.
TEST_F(DocumentProjet, AWrongPasswordLocksOpeningForADoublingIntervalUntilTheRightOne) {
  testsupport::SampleProjectOptions protege;
  protege.password = "secret";
  const std::string chemin = exemple("protected.trj", protege);
  // A fake clock: each step advances it; the lock lifts once its armed interval is up.
  int64_t horloge = 0, leveeA = -1;
  // Replaces the recording hook of SetUp and also notes when the lock is due to lift: armed at 0
  // for 2000 gives 2000, then armed at 2000 for 4000 gives 6000.
  d_.f_verrouArme = [&](int64_t p_ms) {
    appels_.push_back("lock " + std::to_string(p_ms));
    leveeA = horloge + p_ms;
  };
  // Called by AttendreFinVerrou for each step of its wait. Lifting the lock here is what ends that
  // wait; a version that only advanced the clock would leave it locked.
  d_.f_attendre = [&](int32_t p_ms) {
    horloge += p_ms;
    if (leveeA >= 0 && horloge >= leveeA) d_.LeverVerrouMotDePasse();
  };
  struct Essai {
    std::optional<std::string> motDePasse;
    int32_t resultat;
    int64_t attente;
  };
  // The rows depend on their order: 2000, then 4000, then a cancelled question that arms nothing,
  // then the right password. The last row expects 2000 again, where continued doubling would give
  // 8000.
  for (const Essai& e : {Essai{"guess", t_documentProjet::kOuvertureMotDePasse, 2000},
                         Essai{"guess again", t_documentProjet::kOuvertureMotDePasse, 4000},
                         Essai{std::nullopt, t_documentProjet::kOuvertureMotDePasse, 0},
                         Essai{"secret", t_documentProjet::kOuvertureOk, 0},
                         Essai{"wrong", t_documentProjet::kOuvertureMotDePasse, 2000}}) {
    SCOPED_TRACE(e.motDePasse.value_or("cancelled"));
    motDePasse_ = e.motDePasse;
    EXPECT_EQ(d_.OuvrirProjet(chemin, nullptr), e.resultat);
    EXPECT_EQ(d_.VerrouMotDePasse(), e.attente > 0);
    if (e.attente > 0) {
      // Locked: the next file is refused unread, without a question.
      appels_.clear();
      // The right password may well be next, but a locked document refuses without calling a
      // single hook, hence the empty list.
      EXPECT_EQ(d_.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureMotDePasse);
      EXPECT_TRUE(appels_.empty());
    }
    const int64_t debut = horloge;
    d_.AttendreFinVerrou();
    // Exact equality: the steps passed to f_attendre have to add up to the armed interval without
    // overshooting, and to nothing when no lock was armed.
    EXPECT_EQ(horloge - debut, e.attente);
    EXPECT_FALSE(d_.VerrouMotDePasse());
  }
  // Closing ends a wait at once.
  d_.VerrouillerOuverture();
  // The lock is still on at this point; the closing state alone makes the wait return with the
  // clock unmoved.
  d_.DefinirFermeture();
  const int64_t debut = horloge;
  d_.AttendreFinVerrou();
  EXPECT_EQ(horloge, debut);
}

TEST_F(DocumentProjet, ASecondProjectJoinsTheOpenOneWhenTheUserAddsIt) {
  ASSERT_EQ(d_.OuvrirProjet(exemple("sample.trj"), nullptr), t_documentProjet::kOuvertureOk);
  const t_TrimoraViewerProject* projet = d_.Projet();
  testsupport::SampleProjectOptions loin;
  loin.boatOffset = t_vect3{0, 0, 20};
  // Drops the calls of the first opening, so that index 0 below is the first call of the second
  // one.
  appels_.clear();
  ajouter_ = true;
  ASSERT_EQ(d_.OuvrirProjet(exemple("far.trj", loin), nullptr), t_documentProjet::kOuvertureOk);
  EXPECT_EQ(d_.Projet(), projet) << "read into the open project";
  EXPECT_EQ(d_.NomsProjetsCharges().Count(), 2);
  EXPECT_EQ(d_.IndiceProjetCharge(), 1);
  // Two sails from each sample, in one boat.
  EXPECT_EQ(d_.GetBateauCourant()->liste_voiles().Count(), 4);
  // Fatal, because the entries are indexed next. The question precedes the sequence of a plain
  // opening, which moves the final report from index 2 to 3; the two entries between are left
  // unchecked.
  ASSERT_GE(appels_.size(), 4u);
  EXPECT_EQ(appels_[0], "add?");
  EXPECT_EQ(appels_[3], "added");
}

// ---- A measurement sheet pair validated into a new project

constexpr const char* kMoule = "mainsail.trd";

// A cambered mainsail mould near P 10, E 3.7, as the library's entry container holds it.
std::vector<uint8_t> fluxMoule() {
  // The corners replace those of the stock design: 9.9 between the first two, 3.7 between the
  // first and the third, and a head 0.15 wide.
  testsupport::SailDesign d = testsupport::CamberedSailDesign();
  d.triangle = t_triangle{{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(
      testsupport::LoadSkeleton(testsupport::RawSkeletonStream(d), testsupport::kFarFutureStamp, rtSingle, v.get()));
  // The skeleton has to be set before the surfaces are rebuilt from it, and the sail is written
  // only once surfaces and plans are in place.
  v->ReconstruireSurfaces();
  v->InitPlans();
  TMemoryStream m;
  v->Ecrire_StreamVoile(m, false, "", rtSingle);
  return m.Bytes();
}

TEST_F(DocumentProjet, AValidatedMainsailSheetPutsASailInTheRigAndMakesItCurrent) {
  // Both registrations come before any sheet is created or validated.
  des_scene_measure::EnregistrerGenresMesure();
  RegisterMeasurementSheetClasses();
  // The document's library: a mainsail definition with its mould rule, a boat one, and
  // the mould in the entry container.
  auto gv = std::make_unique<t_SailSpec>();
  gv->f_Name = "Mainsail";
  auto moule = std::make_unique<t_SailElemLoadingRule>();
  moule->f_ElemKind = kSailElemKindMould;
  moule->f_Name = "Mould";
  // This value is the link between the rule and the mould: the same string keys the container
  // entry below and ends up as the f_filename of the finished sail.
  moule->f_Values.Add(kMoule);
  gv->f_ListeLoadingRules.Add(std::move(moule));
  d_.ListeSailSpec()->Add(std::move(gv));
  auto specBateau = std::make_unique<t_SailSpec>();
  specBateau->f_Name = "Boat";
  d_.ListeSailSpec()->Add(std::move(specBateau));
  d_.StreamBibliotheque()->SetBytes(testsupport::LibraryContainer({{kMoule, fluxMoule()}}));

  std::unique_ptr<t_BoatGenOD> bateau = rig_scene_boats::BateauReference();
  std::unique_ptr<t_GvKwoOD> feuille = rig_scene_boats::GvReference();
  feuille->f_identificateur = "Main";
  // The sheets are initialised from the document's own list, so both definitions have to be in it
  // by now.
  feuille->InitWithListeSailSpec(d_.ListeSailSpec(), true);
  bateau->InitWithListeSailSpec(d_.ListeSailSpec(), true);
  // Taken before the hooks can move the owners away: ValiderPriseCotes receives these plain
  // pointers and obtains ownership separately through the hooks.
  t_BoatGenOD* feuilleBateau = bateau.get();
  t_GvKwoOD* feuilleVoile = feuille.get();
  // The measurement windows hand their new sheets over.
  t_hoteValidationPriseCotes hote;
  // Captures the owner by reference and empties it, so a sheet can be handed over once; a second
  // call would return null.
  hote.prendreFeuilleVoile = [&feuille] { return std::unique_ptr<t_PriseCotesOD>(std::move(feuille)); };
  hote.prendreFeuilleBateau = [&bateau] { return std::unique_ptr<t_PriseCotesOD>(std::move(bateau)); };

  appels_.clear();
  ASSERT_TRUE(d_.ValiderPriseCotes(feuilleBateau, feuilleVoile, /*p_newPCBateau=*/true, /*p_newPCVoile=*/true, hote));
  ASSERT_TRUE(d_.Projet());
  t_bateau* b = d_.GetBateauCourant();
  ASSERT_NE(b, nullptr);
  EXPECT_GT(b->Rig()->NbEnfants(), 0) << "the rig of the boat sheet";
  ASSERT_EQ(b->liste_voiles().Count(), 1);
  t_VoileSk* voileFaite = b->liste_voiles().get_voileSk(0);
  EXPECT_EQ(voileFaite->f_identificateur, "Main");
  EXPECT_EQ(voileFaite->f_filename, kMoule);
  EXPECT_EQ(d_.GetCurrentVoileSk(), voileFaite);
  EXPECT_TRUE(d_.ProjetModifie());
  // The boat sheet and the sail sheet, both now held by the project.
  EXPECT_EQ(d_.Projet()->f_listePriseCotes->Count(), 2);
  EXPECT_EQ(appels_, (std::vector<std::string>{"current none", "current Main"}));
  EXPECT_TRUE(dialogues_.texts().empty());
}

// Covers three ways of parting with a project: a swap that returns it, a reset after which the
// document can open again, and the final release at closing.
TEST_F(DocumentProjet, ReplacingResettingAndLettingGoLeaveNoProjectBehind) {
  const std::string chemin = exemple("sample.trj");
  ASSERT_EQ(d_.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureOk);
  // Stays valid through the swap because ownership passes to rendu and then back; after the reset
  // it must not be followed.
  t_TrimoraViewerProject* ouvert = d_.Projet();

  // Replacing hands the open project back, its name kept for the caller to change.
  std::unique_ptr<t_TrimoraViewerProject> rendu = d_.RemplacerProjet(std::make_unique<t_TrimoraViewerProject>());
  EXPECT_EQ(rendu.get(), ouvert);
  EXPECT_NE(d_.Projet(), ouvert);
  EXPECT_EQ(d_.NomFichierProjet(), chemin);
  // The returned owner is discarded, which destroys the empty project that was in place meanwhile.
  d_.RemplacerProjet(std::move(rendu));
  ASSERT_EQ(d_.Projet(), ouvert);

  // A reset drops the project, its name, the current sail and its changes.
  d_.MarquerModifie();
  d_.ReinitialiserProjet();
  EXPECT_EQ(d_.Projet(), nullptr);
  EXPECT_EQ(d_.GetVoileCourante(), nullptr);
  EXPECT_FALSE(d_.ProjetModifie());
  EXPECT_EQ(d_.GetCurrentProjectFileName(), "");
  EXPECT_EQ(d_.NomFichierProjet(), "");
  // A reset keeps the gauge parameters and the application's project available, whereas Liberer
  // below drops the latter too.
  EXPECT_NE(d_.GetGaugeParameters(), nullptr);
  EXPECT_NE(d_.AppProjet(), nullptr);

  // Letting go at closing: nothing left, and a lock wait ends at once.
  ASSERT_EQ(d_.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureOk);
  int32_t attentes = 0;
  // Counts the waiting steps instead of performing them; zero proves that the release ended the
  // wait although the lock had just been armed.
  d_.f_attendre = [&](int32_t) { ++attentes; };
  d_.VerrouillerOuverture();
  d_.Liberer();
  d_.AttendreFinVerrou();
  EXPECT_EQ(attentes, 0);
  EXPECT_EQ(d_.Projet(), nullptr);
  EXPECT_EQ(d_.GetVoileCourante(), nullptr);
  EXPECT_EQ(d_.NomsProjetsCharges().Count(), 0);
  EXPECT_EQ(d_.IndiceProjetCharge(), -1);
  EXPECT_EQ(d_.ListeSailSpec(), nullptr);
  EXPECT_EQ(d_.StreamBibliotheque(), nullptr);
  EXPECT_EQ(d_.AppProjet(), nullptr);
}

}  // namespace document_projet_test
