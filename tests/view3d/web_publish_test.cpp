/*
 * Publishes a web presentation to a loopback HTTP server with scripted answers, then compares what
 * the server received with what the form shows and stores. The PublishHttp tests call the listing,
 * upload and folder functions directly, while the Publication tests click the form's publish
 * button and check requests, dialogs, progress bar and address. The form tests share the global
 * ConfigVisu3D() options, which the fixture resets before each test. A test has to point those
 * options at its own server before it clicks.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/UnitTypeTrimora2004.h"
#include "foundation/scalar_lists.h"
#include "platform/http_client.h"
#include "platform/string_list.h"
#include "support/loopback_http_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitPublishHttp.h"
#include "view3d/form_web_presentation.h"
#include "visu_qt_app.h"

namespace web_publish_test {

namespace fs = std::filesystem;
using testsupport::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

// Compared in full only for refusals sent with status 200. The name Demo comes from the
// WebServiceName set in SetUp.
const std::string kErreurConnexion = "Error: Impossible to connect to Demo server!";

// The two lists are parallel: entry i of the second is the folder of file i, relative to the root
// given first. From P/Boat with root P/, the picture gives Boat/images, while Site.htm stays out
// because it lies above the start folder.
TEST(PublishHttp, ListsFilesWithTheirFolderRelativeToTheRoot) {
  testsupport::TempFolder d;
  d.write("P/Site.htm", "i");
  d.write("P/Boat/config.htm", "c");
  d.write("P/Boat/images/config_001.jpg", "1");
  d.write("Pics/x.jpg", "x");
  TStringList fichiers, sousDossiers;
  ListerFichiersRecursif(d / "P/", d / "P/Boat", fichiers, sousDossiers);
  // Comparing as a set leaves the order of the entries free; the order that matters is checked
  // separately below.
  std::set<std::pair<std::string, std::string>> trouves;
  for (int32_t i = 0; i < fichiers.Count(); ++i) trouves.insert({fichiers[i], sousDossiers[i]});
  EXPECT_EQ(trouves, (std::set<std::pair<std::string, std::string>>{{d / "P/Boat/config.htm", "Boat"},
                                                                     {d / "P/Boat/images/config_001.jpg", "Boat/images"}}));
  // The files of a folder come before those of its sub-folders.
  EXPECT_EQ(sousDossiers[0], "Boat");
  fichiers.Clear();
  sousDossiers.Clear();
  // Starting at the root itself, here without its trailing slash, gives Site.htm an empty relative
  // folder.
  ListerFichiersRecursif(d / "P", d / "P", fichiers, sousDossiers);
  EXPECT_EQ(fichiers.Count(), 3);
  EXPECT_EQ(sousDossiers[0], "");
}

TEST(PublishHttp, UploadFieldsAndMissingFiles) {
  testsupport::TempFolder d;
  // The explicit length 3 is needed because a plain literal would end at the zero byte. The
  // content checks that the upload is binary, the blank that the file name goes out unchanged.
  const std::string f = d.write("P/Boat/images/a b.jpg", std::string("\x01\x00\xFF", 3));
  // One scripted answer is enough for the four requests below, as the last answer is repeated.
  LoopbackHttpServer server({{200, "done"}}, 5);
  // Filled beforehand, so that the call on the missing file is seen to clear both.
  std::string chemin = "x", reponse = "y";
  EnvoyerFichier(d / "none.jpg", server.url("/uploadFormTrm.php"), "Boat", "Site", false, chemin, reponse, {});
  EXPECT_EQ(chemin, "");
  EXPECT_EQ(reponse, "");
  EXPECT_TRUE(server.requests().empty());

  // Back slashes become slashes, trailing separators go, and an empty part adds no separator of
  // its own.
  const struct {
    std::string sous, racine, attendu;
  } cas[] = {{"Boat\\images\\", "Site/", "Site/Boat/images"}, {"", "Site", "Site"}, {"Boat", "", "Boat"}};
  for (const auto& c : cas) {
    EnvoyerFichier(f, server.url("/uploadFormTrm.php"), c.sous, c.racine, false, chemin, reponse, {});
    // The returned path is the bare file name under upload/, whichever sub-folder was sent.
    EXPECT_EQ(chemin, "upload/a b.jpg");
    EXPECT_EQ(reponse, "done");
    const auto r = server.requests().back();
    EXPECT_EQ(r.path, "/uploadFormTrm.php");
    EXPECT_EQ(LoopbackHttpServer::field(r.body, "uploadsubfolder"), c.attendu);
    EXPECT_EQ(LoopbackHttpServer::field(r.body, "upload"), std::string("\x01\x00\xFF", 3));
    EXPECT_EQ(LoopbackHttpServer::fileName(r.body, "upload"), "a b.jpg");
    EXPECT_NE(r.body.find("Content-Type: multipart/form-data\r\n"), std::string::npos);
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  }
  EXPECT_EQ(CreerDossierDistant("Site\\Sub\\", server.url("/CreateRF.php"), false, {}), "done");
  EXPECT_EQ(LoopbackHttpServer::field(server.requests().back().body, "uploadsubfolder"), "Site/Sub");
  EXPECT_EQ(server.requests().back().header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
}

// Each test starts from a form holding one configuration, My boat, with a logo and one picture on
// disk. Tests that need another state change the form's fields before the click.
class Publication : public ::testing::Test {
protected:
  void SetUp() override {
    // Qt needs its application object before the first widget, so this comes before the form is
    // made.
    visu_qt_app::visuApplication();
    auto& o = ConfigVisu3D().Param3DScreenShotOptions;
    // The options outlive a test; without this reset, a host or SSL choice would carry over into
    // the next one.
    o = t_configRecord_Param3DScreenShotOptions{};
    o.WebServiceName = "Demo";
    o.WebUseSSL = false;  // the loopback server speaks plain HTTP
    o.WebInstallationId = "inst";
    fenetre = std::make_unique<TFormWebPresentation>();
    fenetre->f_optionsHttp.timeoutMs = 1500;
    fenetre->f_optionsHttp.connectTimeoutMs = 1000;
    site = dossier / "Site.htm";
    fenetre->LireConfigurationWeb(site);
    fenetre->f_projectName = "Regatta";
    fenetre->f_projectLogoFilename = dossier.write("logo/logo.png", "png");
    ajouter("My boat");
    dossier.write("My_boat/images/config_001.jpg", "1");
  }
  // The form spreads one configuration over parallel lists, so every list filled here gets exactly
  // one entry to keep the indices aligned. My boat becomes My_boat\config.htm as the local name
  // and My_boat/config.htm as the web name.
  void ajouter(const std::string& p_nom) {
    fenetre->f_listeConfigNames->Add(p_nom);
    fenetre->f_listeConfigFileNames->Add(CleanWebName(p_nom) + "\\config.htm");
    fenetre->f_listeConfigFileNamesWeb->Add(CleanWebName(p_nom) + "/config.htm");
    fenetre->f_listePictureFileNames->Add("");
    fenetre->f_listeNotes->Add("");
    for (t_liste_indice* l : {fenetre->f_listeWidth.get(), fenetre->f_listeHeight.get(), fenetre->f_listeNbFrames.get(),
                              fenetre->f_listeTypeExport.get(), fenetre->f_listeDuration.get()})
      l->ajouter(0);
    fenetre->f_listeSingleScreenShot->ajouter(true);
  }
  // Has to be called again for each new server a test makes, since the options hold one host only.
  void serveur(const LoopbackHttpServer& p_serveur) {
    ConfigVisu3D().Param3DScreenShotOptions.WebServerHost = p_serveur.host();
  }
  std::vector<std::string> chemins(const LoopbackHttpServer& p_serveur) {
    std::vector<std::string> c;
    for (const auto& r : p_serveur.requests()) c.push_back(r.path);
    return c;
  }

  // Declared before the form so that the folder and the dialogs outlive it: members are destroyed
  // in reverse order.
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::unique_ptr<TFormWebPresentation> fenetre;
  std::string site;
};

TEST_F(Publication, CreatesAFolderAfterRefusalsAndUploadsEveryFile) {
  // The first name is refused with "error" and the second accepted, although its answer has
  // capitals, blanks and a line end. "saved" then answers the five uploads.
  LoopbackHttpServer server({{200, "error"}, {200, " OK \r\n"}, {200, "saved"}}, 20);
  serveur(server);
  fenetre->ButtonPublishClick();
  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u + 5u);  // two folder names, then index, description, logo, page, picture
  EXPECT_EQ(reqs[0].path, "/CreateRF.php");
  EXPECT_EQ(reqs[1].path, "/CreateRF.php");
  const std::string refuse = LoopbackHttpServer::field(reqs[0].body, "uploadsubfolder");
  const std::string dossierDistant = LoopbackHttpServer::field(reqs[1].body, "uploadsubfolder");
  // A refusal has to lead to a new name, or the second request would ask for the same folder
  // again.
  EXPECT_NE(refuse, dossierDistant);
  EXPECT_EQ(dossierDistant.rfind("inst_", 0), 0u);
  std::vector<std::pair<std::string, std::string>> envois;
  for (size_t i = 2; i < reqs.size(); ++i) {
    EXPECT_EQ(reqs[i].path, "/uploadFormTrm.php");
    envois.push_back({LoopbackHttpServer::fileName(reqs[i].body, "upload"),
                      LoopbackHttpServer::field(reqs[i].body, "uploadsubfolder")});
  }
  const std::vector<std::pair<std::string, std::string>> debut = {
      {"Site.htm", dossierDistant}, {"Site.wcfg", dossierDistant}, {"logo.png", dossierDistant}};
  EXPECT_EQ(std::vector(envois.begin(), envois.begin() + 3), debut);
  // Page and picture are compared as a set, so only the first three uploads have a fixed order.
  const std::set<std::pair<std::string, std::string>> pages(envois.begin() + 3, envois.end());
  EXPECT_EQ(pages, (std::set<std::pair<std::string, std::string>>{{"config.htm", dossierDistant + "/My_boat"},
                                                                   {"config_001.jpg", dossierDistant + "/My_boat/images"}}));
  // Seven requests were sent, but only the five uploads count as progress.
  EXPECT_EQ(fenetre->ProgressBarPublish->maximum(), 5);
  EXPECT_EQ(fenetre->ProgressBarPublish->value(), 5);
  // isVisibleTo tells whether the bar would show if the form did, so the form need not be open.
  EXPECT_FALSE(fenetre->ProgressBarPublish->isVisibleTo(fenetre.get()));
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Warning: the publish process can take more than one minute!",
                                                          "Presentation published!"}));
  const std::string url = "http://" + server.host() + "/upload/" + dossierDistant + "/Site.htm";
  EXPECT_EQ(fenetre->f_urlPublish, url);
  EXPECT_EQ(fenetre->f_remoteRootFolder, dossierDistant);
  EXPECT_EQ(fenetre->EditWebLink->text().toStdString(), url);
  // The local description receives the new address; the uploaded one was saved before.
  EXPECT_NE(testsupport::TempFolder::read(dossier / "Site.wcfg").find(url), std::string::npos);
  // Index 3 is the description: two folder requests and the index page precede it.
  EXPECT_EQ(LoopbackHttpServer::field(reqs[3].body, "upload").find(url), std::string::npos);
}

TEST_F(Publication, FolderRefusedOrUnansweredStopsBeforeUploading) {
  // Only the answer "error" leads to another try with a new name. Another text, an HTTP error or
  // silence ends the attempt after one request, even when the body of the 500 says ok.
  const struct {
    std::vector<Answer> answers;
    size_t requetes;
  } cas[] = {
      {{{200, "no space"}}, 1},
      {{{200, "error"}}, 10},  // refused ten times in a row
      {{{500, "ok"}}, 1},
      {{{200, "", true}}, 1},  // never answers: times out
  };
  for (const auto& c : cas) {
    // The cases share one form and one dialog recorder, so the texts of the previous case have to
    // go first.
    dialogues.clear();
    LoopbackHttpServer server(c.answers, 20, 5000);
    serveur(server);
    // The silent server is given up on sooner than the fixture's uploads allow.
    fenetre->f_optionsHttp.timeoutMs = c.answers[0].silent ? 300 : 1500;
    fenetre->ButtonPublishClick();
    EXPECT_EQ(server.requests().size(), c.requetes);
    const auto paths = chemins(server);
    EXPECT_TRUE(std::all_of(paths.begin(), paths.end(), [](const std::string& p) { return p == "/CreateRF.php"; }));
    // The error is the only dialog: the warning about the duration appears once a folder has been
    // obtained.
    ASSERT_EQ(dialogues.texts().size(), 1u);
    EXPECT_EQ(dialogues.texts()[0].rfind("Error: Impossible to connect to", 0), 0u);
    if (c.answers[0].status == 200 && !c.answers[0].silent) {
      EXPECT_EQ(dialogues.texts()[0], kErreurConnexion);
    }
    EXPECT_EQ(fenetre->f_urlPublish, "");
    EXPECT_EQ(fenetre->f_remoteRootFolder, "");
  }
}

TEST_F(Publication, AnUploadErrorKeepsTheFormerAddress) {
  fenetre->f_urlPublish = "http://old/upload/f/Site.htm";
  fenetre->f_remoteRootFolder = "f";
  fenetre->f_projectNameIni = "Other";  // renamed: a new folder without asking
  // The folder is granted and the first file saved; the 403 on the second file then ends the
  // publication, which makes three requests.
  LoopbackHttpServer server({{200, "ok"}, {200, "saved"}, {403, "forbidden"}}, 20);
  serveur(server);
  fenetre->ButtonPublishClick();
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(dialogues.entries().size(), 2u);  // the warning, then the error; no question
  EXPECT_EQ(dialogues.texts().back(), "The presentation could not be published:\r\nHTTP error 403");
  // Address and folder change only after a complete publication, so a partial one leaves the
  // former link in place.
  EXPECT_EQ(fenetre->f_urlPublish, "http://old/upload/f/Site.htm");
  EXPECT_EQ(fenetre->f_remoteRootFolder, "f");
  EXPECT_TRUE(fenetre->EditWebLink->isVisibleTo(fenetre.get()));
  EXPECT_FALSE(fenetre->ProgressBarPublish->isVisibleTo(fenetre.get()));
}

TEST_F(Publication, OverwriteReusesTheFolderAndClosingTheQuestionStops) {
  // The same name as the fixture's f_projectName, so the form asks before it replaces anything.
  // With another name, as in the test above, it takes a new folder unasked.
  fenetre->f_projectNameIni = "Regatta";
  fenetre->f_remoteRootFolder = "kept";
  const std::string url = "http://127.0.0.1:1/upload/kept/Site.htm";
  {
    // Scripted before the click, because the question is answered while ButtonPublishClick runs.
    dialogues.scriptAnswer(mrCancel);  // closed otherwise
    LoopbackHttpServer server({{200, "ok"}}, 5, 1000);
    serveur(server);
    fenetre->ButtonPublishClick();
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(dialogues.entries().size(), 1u);
    EXPECT_EQ(dialogues.entries()[0].text,
              "Do you want to overwrite the last published presentation or publish to a new one?");
    EXPECT_EQ(dialogues.entries()[0].items, (std::vector<std::string>{"Overwrite", "Publish to new presentation"}));
  }
  dialogues.clear();
  dialogues.scriptAnswer(mrYes);  // "Overwrite"
  LoopbackHttpServer server({{200, "saved"}}, 20);
  serveur(server);
  fenetre->ButtonPublishClick();
  const auto paths = chemins(server);
  // A kept folder needs no creation, so the five requests are uploads only.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/CreateRF.php"), 0);
  EXPECT_EQ(paths.size(), 5u);
  // rfind from position 0 tests for a prefix, which lets sub-folders such as kept/My_boat pass as
  // well.
  for (const auto& r : server.requests())
    EXPECT_EQ(LoopbackHttpServer::field(r.body, "uploadsubfolder").rfind("kept", 0), 0u);
  EXPECT_EQ(fenetre->f_remoteRootFolder, "kept");
  EXPECT_EQ(fenetre->f_urlPublish, "http://" + server.host() + "/upload/kept/Site.htm");
  EXPECT_EQ(dialogues.texts().back(), "Presentation published!");
  (void)url;
}

TEST_F(Publication, WithoutAPresentationFileNothingIsSent) {
  LoopbackHttpServer server({{200, "ok"}}, 5, 1000);
  serveur(server);
  // A form of its own that never went through LireConfigurationWeb, unlike the fixture's.
  TFormWebPresentation vide;
  vide.ButtonPublishClick();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Please select a presentation file first."});
}

TEST_F(Publication, AddressesUseHttpsByDefault) {
  ConfigVisu3D().Param3DScreenShotOptions.WebUseSSL = true;
  // With no host configured, the form falls back on its default one.
  ConfigVisu3D().Param3DScreenShotOptions.WebServerHost = "";
  TFormWebPresentation f;
  EXPECT_EQ(f.AdresseServeur(), "https://presentations.example.com");
  EXPECT_TRUE(f.f_optionsHttp.verifyTls);
}

}  // namespace web_publish_test
