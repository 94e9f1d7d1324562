// The group templates' update: the check request, the toolbar states and hint, the dated
// backup, the download's replacement of the templates file and its messages, with a
// scripted repository standing for the content service.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "report/group_template_update.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace group_template_update_test {

namespace fs = std::filesystem;

// Keeps the requests and the callbacks; the test answers when it likes.
class DepotScripte : public t_depotTemplatesGroupe {
 public:
  // Answers nothing by itself, which lets a test look at the toolbar between the request and the
  // reply.
  void IsNewerFile(const t_demandeTemplatesGroupe& p_demande, const t_connexionServiceContenu& p_connexion,
                   std::function<void(const t_reponseTemplatesPlusRecents&)> p_surReponse,
                   t_surErreurDepot p_surErreur) override {
    demandes.push_back(p_demande);
    connexions.push_back(p_connexion);
    surVerification = std::move(p_surReponse);
    surErreur = std::move(p_surErreur);
  }
  // Only notes the target path and writes nothing there; a test that wants downloaded content has
  // to write it before calling surFichier.
  void GetFile(const t_demandeTemplatesGroupe& p_demande, const std::string& p_fichierCible,
               const t_connexionServiceContenu&, std::function<void(const t_reponseFichierTemplates&)> p_surReponse,
               t_surErreurDepot p_surErreur) override {
    demandes.push_back(p_demande);
    cibles.push_back(p_fichierCible);
    surFichier = std::move(p_surReponse);
    // Both requests share this member, so after a download has started surErreur is the download's
    // callback and no longer the check's.
    surErreur = std::move(p_surErreur);
  }

  std::vector<t_demandeTemplatesGroupe> demandes;
  std::vector<t_connexionServiceContenu> connexions;
  std::vector<std::string> cibles;
  std::function<void(const t_reponseTemplatesPlusRecents&)> surVerification;
  std::function<void(const t_reponseFichierTemplates&)> surFichier;
  t_surErreurDepot surErreur;
};

class Lignes : public IAppender {
 public:
  // The lowest threshold, so that the logger has no reason to hold lines back from the count.
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string& p_sender, const std::string& p_log) override {
    lignes.push_back(p_sender + ": " + p_log);
  }
  std::vector<std::string> lignes;
};

class GroupTemplateUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProductionDetailsTemplates();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    // Any group other than zero will do; with group zero no request is sent.
    TrimoraSoftware->f_userGroup = 12;
    t_configRecord& c = TrimoraSoftware->Config();
    // Only the main templates file is configured. The group's file is expected beside it, in the
    // same folder, under its own fixed name.
    c.Paths.ProductionDetailsTemplatesFile = dossier.write("T/ProdDetailsTemplates.kvt", "main");
    c.KwoOnlineServices = {"https://content.example", "user", 2000, 3000, "secret"};
    cible = (dossier.path() / "T" / "GroupProdDetailsTemplate.kvt").string();
    dossier.write("T/GroupProdDetailsTemplate.kvt", "old templates");
    // This date serves twice: it goes out with the check request and it stamps the name of the
    // backup.
    TrimoraSoftware->GroupProdDetailsTemplates()->f_lastUpdate = EncodeDateTime(2025, 3, 2, 10, 11, 12, 0);
    // The repository is global, so the previous one is kept and put back in TearDown.
    precedent = SetDepotTemplatesGroupe(depot);
    // The update object asks this function for each temporary file. The counter gives every
    // download its own name and shows whether one was started at all.
    miseAJour = std::make_unique<t_miseAJourTemplatesGroupe>([this] {
      ++temporairesCrees;
      return dossier.write("tmp/download" + std::to_string(temporairesCrees) + ".tmp", "");
    });
  }
  void TearDown() override {
    // Destroyed before the repository and the settings it works with are taken away.
    miseAJour.reset();
    SetDepotTemplatesGroupe(precedent);
    DiscardTrimoraSoftware();
  }
  // A positive check, so that the toolbar can be clicked.
  void nouvelleVersion() {
    miseAJour->CheckOnlineForNewGroupeTemplate();
    // A failed ASSERT leaves only this helper, not the test that called it; it is there to avoid
    // calling an empty function on the next line.
    ASSERT_TRUE(depot->surVerification);
    depot->surVerification({true, EncodeDateTime(2025, 4, 1, 8, 0, 0, 0), false, 200, ""});
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::shared_ptr<DepotScripte> depot = std::make_shared<DepotScripte>();
  std::shared_ptr<t_depotTemplatesGroupe> precedent;
  std::unique_ptr<t_miseAJourTemplatesGroupe> miseAJour;
  std::string cible;
  int temporairesCrees = 0;
};

TEST_F(GroupTemplateUpdate, GroupZeroAsksNothing) {
  TrimoraSoftware->f_userGroup = 0;
  miseAJour->CheckOnlineForNewGroupeTemplate();
  EXPECT_TRUE(depot->demandes.empty());
  EXPECT_FALSE(miseAJour->BarreVisible());
}

TEST_F(GroupTemplateUpdate, CheckSendsTheGroupRequestAndShowsTheToolbar) {
  miseAJour->CheckOnlineForNewGroupeTemplate();
  ASSERT_EQ(depot->demandes.size(), 1u);
  const t_demandeTemplatesGroupe& d = depot->demandes[0];
  EXPECT_EQ(d.f_fileType, 6);
  EXPECT_TRUE(d.f_isGroupeId);
  EXPECT_EQ(d.f_groupeId, 12);
  // The date of the templates in use goes along, which is what the service needs to tell whether
  // its own are newer.
  EXPECT_DOUBLE_EQ(d.f_lastUpdated, EncodeDateTime(2025, 3, 2, 10, 11, 12, 0));
  EXPECT_EQ(depot->connexions[0].host, "https://content.example");
  EXPECT_EQ(depot->connexions[0].password, "secret");
  EXPECT_EQ(depot->connexions[0].responseTimeout, 3000);
  // Sending the request shows nothing; the toolbar waits for the reply.
  EXPECT_FALSE(miseAJour->BarreVisible());

  int changements = 0;
  // Installed after the request, so the count covers the reply alone.
  miseAJour->f_surChangementBarre = [&] { ++changements; };
  // A date of 0 still brings up the toolbar: the first flag decides, not a comparison of dates
  // made here.
  depot->surVerification({true, 0, false, 200, ""});
  EXPECT_TRUE(miseAJour->BarreVisible());
  EXPECT_TRUE(miseAJour->BarreActive());
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(miseAJour->Hint(), "A new version of \"Production details templates\" for " +
                                   TrimoraSoftware->GetGroupName() + " is available");
}

TEST_F(GroupTemplateUpdate, OtherRepliesAndErrorsChangeNothing) {
  miseAJour->CheckOnlineForNewGroupeTemplate();
  // Three ways to end without news: a reply with nothing newer, a reply that says true but carries
  // an error, and a failed connection. All stay silent, since the user did not ask for this check.
  depot->surVerification({false, 45000, false, 200, ""});
  depot->surVerification({true, 45000, true, 500, "boom"});
  depot->surErreur("network down");
  EXPECT_FALSE(miseAJour->BarreVisible());
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(GroupTemplateUpdate, DownloadKeepsADatedBackupAndReplacesTheFile) {
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  // While the download runs the toolbar stays in view but cannot be clicked.
  EXPECT_FALSE(miseAJour->BarreActive());
  EXPECT_TRUE(miseAJour->BarreVisible());
  // The old name, the date set in SetUp and a new extension. The backup is read before any reply
  // is given, so it has to be made when the download starts, not when it ends.
  const std::string sauvegarde =
      (dossier.path() / "T" / "GroupProdDetailsTemplate_2025-03-02_10-11-12.kvtbak").string();
  EXPECT_EQ(testsupport::TempFolder::read(sauvegarde), "old templates");
  ASSERT_EQ(depot->cibles.size(), 1u);
  const std::string temporaire = depot->cibles[0];
  EXPECT_NE(temporaire, cible);  // never the settings' file itself
  // Plays the part of the service, which fills the temporary file before it replies. The helper
  // wants a path relative to the test folder.
  dossier.write(fs::relative(temporaire, dossier.path()).string(), "new templates");

  // The reply names quite another path, yet the content ends up at cible: the destination comes
  // from the settings, not from the reply.
  depot->surFichier({true, "../../etc/evil.kvt", false, 200, ""});
  EXPECT_EQ(testsupport::TempFolder::read(cible), "new templates");
  // The temporary file must not be left behind once its content is in place.
  EXPECT_FALSE(fs::exists(temporaire));
  EXPECT_FALSE(fs::exists(dossier.path() / "etc"));
  EXPECT_FALSE(miseAJour->BarreVisible());
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "The new production details templates (" + TrimoraSoftware->GetGroupName() +
                                      ") have been downloaded successfully! Please restart Trimora.");
}

TEST_F(GroupTemplateUpdate, NoFileInTheReplyLeavesTheOldFileAndHidesTheToolbar) {
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  const std::string temporaire = depot->cibles.at(0);
  // A reply without a file is not treated as an error: no message appears, the temporary file is
  // removed and the toolbar goes away.
  depot->surFichier({false, "", false, 404, "none"});
  EXPECT_EQ(testsupport::TempFolder::read(cible), "old templates");
  EXPECT_FALSE(fs::exists(temporaire));
  EXPECT_FALSE(miseAJour->BarreVisible());
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(GroupTemplateUpdate, AnErrorIsShownAndTheToolbarStaysDisabled) {
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  const std::string temporaire = depot->cibles.at(0);
  // Unlike a failed check, a failed download is reported, because the user clicked for it.
  depot->surErreur("timeout");
  EXPECT_FALSE(fs::exists(temporaire));
  // In view but disabled, where a reply without a file hides it: another attempt needs a new
  // positive check.
  EXPECT_TRUE(miseAJour->BarreVisible());
  EXPECT_FALSE(miseAJour->BarreActive());
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text, "Error during the download of the new production details templates (" +
                                             TrimoraSoftware->GetGroupName() + ")! Please try later.");
  EXPECT_EQ(dialogues.entries()[0].type, mtError);
  EXPECT_EQ(testsupport::TempFolder::read(cible), "old templates");
}

TEST_F(GroupTemplateUpdate, ASecondClickFindsTheToolbarDisabled) {
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  miseAJour->DownloadNewGroupeTemplate();
  EXPECT_EQ(depot->cibles.size(), 1u);
  // The second call stops before it asks for a temporary file, so none is left over.
  EXPECT_EQ(temporairesCrees, 1);
}

TEST_F(GroupTemplateUpdate, AFileThatCannotBeMovedLeavesTheOldOneAndOneLogLine) {
  auto lignes = std::make_shared<Lignes>();
  TSingletonLogger* logger = TSingletonLogger::Create();
  // Added before the check request, so the single line expected below is counted over the whole
  // run, not just the failed move.
  logger->AddAppender(lignes);
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  fs::remove(depot->cibles.at(0));  // the download vanished before the reply
  depot->surFichier({true, "GroupProdDetailsTemplate.kvt", false, 200, ""});
  // The lines can still be read afterwards, since the test shares ownership of the appender.
  logger->Free();
  EXPECT_EQ(testsupport::TempFolder::read(cible), "old templates");
  // The backup dates from the start of the download and stays even though the replacement failed.
  EXPECT_TRUE(fs::exists(dossier.path() / "T" / "GroupProdDetailsTemplate_2025-03-02_10-11-12.kvtbak"));
  EXPECT_EQ(lignes->lignes.size(), 1u);
  EXPECT_TRUE(dialogues.entries().empty());
  EXPECT_FALSE(miseAJour->BarreVisible());
}

TEST_F(GroupTemplateUpdate, NoDateGivesThePlainBackupName) {
  // A negative date stands for no known update, so there is nothing to stamp the backup with.
  TrimoraSoftware->GroupProdDetailsTemplates()->f_lastUpdate = -1;
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  EXPECT_EQ(testsupport::TempFolder::read((dossier.path() / "T" / "GroupProdDetailsTemplate.kvtbak").string()),
            "old templates");
}

TEST_F(GroupTemplateUpdate, AReplyAfterTheWindowIsGoneOnlyRemovesTheTemporaryFile) {
  nouvelleVersion();
  miseAJour->DownloadNewGroupeTemplate();
  const std::string temporaire = depot->cibles.at(0);
  // The repository still holds the callback, so it must be able to run without touching the
  // destroyed object. Removing the temporary file is the one thing left for it to do.
  miseAJour.reset();
  depot->surFichier({true, "", false, 200, ""});
  EXPECT_FALSE(fs::exists(temporaire));
  EXPECT_EQ(testsupport::TempFolder::read(cible), "old templates");
}

}  // namespace group_template_update_test
