/*
 * Drives the publishing window through its save, open, edit and set-up paths against a stub order
 * service on the loopback interface. Each window test builds a scenario of server answers, starts
 * a stub with it, gives the window a transport, then calls SaveOnline or initDialog and compares
 * the recorded requests and dialog texts with the expected ones. Project bytes come from the real
 * project writer, so upload and download are compared byte for byte. Tests that wait inside
 * executeOpen queue their clicks on timers first, because that call runs its own event loop. Two
 * tests at the end check SQL escaping and the key lookup without a window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "online/brevix_stub.h"
#include "files/UnitTrimoraViewerProject.h"
#include "online/window/UnitBrevixPublisher.h"
#include "online/online_qt_app.h"
#include "platform/secrets.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace brevix_publisher_test {

using namespace brevixws;
using brevix_stub::t_scenario;
using brevix_stub::t_serviceStub;
using testsupport::LoopbackHttpServer;
using Params = std::vector<std::pair<std::string, std::string>>;

// Allows the plain http the local stub speaks; a default transport refuses such an address. The 3
// s limit matters elsewhere too: the test that closes the main window proves cancellation by
// finishing in under 2.5 s, so lowering DelaiMs below that would make its check meaningless.
t_transportBrevix transportLocal() {
  t_transportBrevix t;
  t.AutoriserHttpTestLocal = true;
  t.DelaiMs = 3000;
  t.DelaiConnexionMs = 2000;
  return t;
}

// A project file as the project writer makes it.
std::string fichierProjet(const std::string& p_auteur) {
  t_TrimoraViewerProject p;
  p.f_auteur = p_auteur;
  p.f_commentaire = "published from a test";
  TMemoryStream flux;
  // The version, date and precision are constants, so two calls with the same author give the same
  // bytes. The tests rely on this when they call the function again to get the expected content,
  // and when they save a loaded project with these same arguments.
  p.SaveToStream(flux, kVersionProjetProgramme, true, "28082025", "", rtSingle);
  return std::string(flux.Bytes().begin(), flux.Bytes().end());
}

// The fields are picked to expose mix-ups. The two dates differ by a day, and addCommande is
// expected to carry the first. The comment holds a backslash, a line feed and two quotes, all of
// which change when escaped, so an escaped text that leaked back into the window's order would be
// noticed.
t_commande commandeAPublier() {
  t_commande c;
  c.CommandeRef = "R1";
  c.dateLivraison = "2026-03-04";
  c.dateLivraisonComfirme = "2026-03-05";
  c.EtatCommande = "New order";
  c.Comment = "line\\\nnext 'q'";
  return c;
}

// Shared set-up for the window tests. Tests declare the stub before the window, so the window is
// destroyed first and its server outlives it.
class Publisher : public ::testing::Test {
protected:
  // Qt needs the application object before any widget is constructed, and the tests build their
  // windows only after this constructor.
  Publisher() { online_qt_app::onlineApplication(); }

  std::unique_ptr<TFormPublisher> fenetre(const t_transportBrevix& p_transport = transportLocal()) {
    auto f = std::make_unique<TFormPublisher>();
    // The transport has to be in place before SaveOnline or initDialog, since both contact the
    // server at once.
    f->SetTransport(p_transport);
    return f;
  }
  // A path only: nothing here creates the folder. The window is expected to do that, missing
  // parents included.
  std::string temp() const { return dossier / "docs/TrimoraViewer/tmp"; }
  // Publishes commandeAPublier() with the bytes of a project file; returns those bytes.
  std::string publier(TFormPublisher& p_f, t_serviceStub& p_stub, const std::string& p_url = "") {
    const std::string octets = fichierProjet("Ann");
    TMemoryStream flux;
    flux.WriteBuffer(octets.data(), int64_t(octets.size()));
    // An empty p_url means the stub's own address. A test that passes another address still has to
    // supply a stub, which is then not contacted through this call.
    p_f.SaveOnline(flux, "R1.trja", commandeAPublier(), "k", p_url.empty() ? p_stub.baseUrl() : p_url, temp());
    return octets;
  }
  static void attendre(const std::function<bool()>& p_fini, int p_ms = 3000) {
    QElapsedTimer t;
    t.start();
    // Sleeps between events instead of spinning; the timer wakes the wait to look at the time
    // and at what other threads changed without an event.
    QTimer reveil;
    reveil.start(5);
    while (!p_fini() && t.elapsed() < p_ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    reveil.stop();
  }

  // Holds the window's temporary files and, for the TLS tests, the folder handed to the stub for
  // its certificate.
  testsupport::TempFolder dossier;
  // Answers the message boxes and records their texts. It lasts for the whole test, so loops over
  // several cases clear it at the start of each pass.
  testsupport::ScriptedDialogs dialogues;
};

// ---- Save

TEST_F(Publisher, NewReferenceUploadsAddsFileAndOrder) {
  t_serviceStub stub{t_scenario{}};
  auto f = fenetre();
  const std::string octets = publier(*f, stub);
  // The upload is a separate form post and is not in this list. It takes place between
  // CommandeExiste and addFichier: when it is rejected, the list stops after CommandeExiste.
  EXPECT_EQ(stub.operations(), (std::vector<std::string>{"getUser", "CommandeExiste", "addFichier", "addCommande"}));
  const auto uploads = stub.chemins("uploadFormTrm.php");
  // ASSERT rather than EXPECT, because the following lines index the first upload and must not run
  // on an empty list.
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(LoopbackHttpServer::field(uploads[0].body, "upload"), octets);
  EXPECT_EQ(LoopbackHttpServer::fileName(uploads[0].body, "upload"), "R1.trja");
  EXPECT_EQ(uploads[0].header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  // The comparison covers names, values and order. Each operation has its own numeric suffix on
  // its parameter names, 13 here, 9 for addFichier and 7 for addCommande, so a name copied from
  // another call fails.
  EXPECT_EQ(brevix_stub::parametres(stub.appels("CommandeExiste")[0].body),
            (Params{{"_paramCommandeRef_13", "R1"}, {"_paramIdUser_13", "42"}}));
  EXPECT_EQ(brevix_stub::parametres(stub.appels("addFichier")[0].body),
            (Params{{"_paramIdUser_9", "42"}, {"_paramNomFichier_9", "R1.trja"},
                    {"_paramCheminFichier_9", "upload/R1.trja"}, {"_paramComment_9", ""}}));
  // The comment is escaped on its way out: the backslash becomes two, the line feed becomes a
  // backslash and the letter n, and each quote gains a backslash. File id 77 is not set by the
  // test; it comes from the stub's default answers, as do the user id and the groups.
  EXPECT_EQ(brevix_stub::parametres(stub.appels("addCommande")[0].body),
            (Params{{"_paramidFichier_7", "77"}, {"_paramCommandeRef_7", "R1"},
                    {"_paramDateLivraison_7", "2026-03-04"}, {"_paramEtatCommande_7", "New order"},
                    {"_paramComment_7", "line\\\\\\nnext \\'q\\'"}, {"_paramidUser_7", "42"},
                    {"_paramlisteGroupe_7", "7;8"}, {"_paramFilter_7", "paramfilter UNUSE"}}));
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Order: R1 has been published."});
  EXPECT_EQ(f->commandeSelected().idCommande, "900");
  // Besides uploading the project, the window leaves a copy with the same bytes in the temporary
  // folder.
  EXPECT_EQ(testsupport::TempFolder::read(temp() + "/R1.trja"), octets);
}

TEST_F(Publisher, ExistingReferenceAnswers) {
  const struct {
    const char* nom;
    // The text CommandeExiste returns. A positive value such as 5 is the id of the existing order
    // and leads to the question; -2 means overwriting is forbidden; another negative code is shown
    // as it is.
    std::string b;
    // mrNone marks the cases in which no question is asked, so no answer is scripted for them.
    TModalResult reponse;
    // The Yes case has no addFichier: getCommande and getFichier find the present file record, and
    // only the order is written again. The file itself is still uploaded once.
    std::vector<std::string> operations;
    bool upload;
    std::vector<std::string> messages;
  } cas[] = {
      {"yes", "5", mrYes,
       {"getUser", "CommandeExiste", "getCommande", "getFichier", "addCommande"}, true,
       {"The order ref: R1 already exist.\rDo you realy want to overwrite it?", "Order: R1 has been overwritten."}},
      {"no", "5", mrNo, {"getUser", "CommandeExiste"}, false,
       {"The order ref: R1 already exist.\rDo you realy want to overwrite it?"}},
      {"refused", "-2", mrNone, {"getUser", "CommandeExiste"}, false,
       {"The order ref: R1 already exist.\rYou are not allowed to overwrite it."}},
      {"other", "-3", mrNone, {"getUser", "CommandeExiste"}, false,
       {"The order could not be checked on the server (code -3)."}},
  };
  for (const auto& c : cas) {
    t_scenario s;
    s.retours["CommandeExiste"] = c.b;
    t_serviceStub stub(s);
    dialogues.clear();
    if (c.reponse != mrNone) dialogues.scriptAnswer(c.reponse);
    auto f = fenetre();
    publier(*f, stub);
    EXPECT_EQ(stub.operations(), c.operations) << c.nom;
    EXPECT_EQ(stub.chemins("uploadFormTrm.php").size(), c.upload ? 1u : 0u) << c.nom;
    EXPECT_EQ(dialogues.texts(), c.messages) << c.nom;
  }
  // After Yes the existing file record is reused: its id goes with the order.
  t_scenario s;
  s.retours["CommandeExiste"] = "5";
  t_serviceStub stub(s);
  dialogues.clear();
  dialogues.scriptAnswer(mrYes);
  auto f = fenetre();
  publier(*f, stub);
  EXPECT_EQ(brevix_stub::parametres(stub.appels("getCommande")[0].body),
            (Params{{"_paramIdCommande_2", "5"}, {"_paramIdUser_2", "42"}}));
  // Index 0 works because parameters are listed in the order sent, and the file id comes first in
  // both getFichier and addCommande. The chain is 5 from CommandeExiste to getCommande, then 55 to
  // getFichier and on to addCommande.
  EXPECT_EQ(brevix_stub::parametres(stub.appels("getFichier")[0].body)[0].second, "55");
  EXPECT_EQ(brevix_stub::parametres(stub.appels("addCommande")[0].body)[0].second, "55");
  EXPECT_EQ(dialogues.entries()[0].type, mtConfirmation);
}

// Status 200 is not enough for success: a body that reports a failure or a PHP error counts as a
// rejection too. The message quotes only the first line of the body, so "Server busy\r\nretry
// later" gives "Server busy", and an empty body falls back to the HTTP status.
TEST_F(Publisher, RejectedUploadStoresNothing) {
  const struct {
    LoopbackHttpServer::Answer reponse;
    std::string message;
  } cas[] = {
      {{500, "Server busy\r\nretry later"}, "The file could not be uploaded: Server busy"},
      {{200, "Upload FAILED: disk full"}, "The file could not be uploaded: Upload FAILED: disk full"},
      {{200, "<b>Warning</b>: move_uploaded_file(): error 3\nmore"},
       "The file could not be uploaded: <b>Warning</b>: move_uploaded_file(): error 3"},
      {{403, ""}, "The file could not be uploaded: HTTP error 403"},
  };
  for (const auto& c : cas) {
    t_scenario s;
    s.upload = c.reponse;
    t_serviceStub stub(s);
    dialogues.clear();
    auto f = fenetre();
    publier(*f, stub);
    // addFichier and addCommande are missing, so a rejected file leaves no record on the server
    // that points to it.
    EXPECT_EQ(stub.operations(), (std::vector<std::string>{"getUser", "CommandeExiste"})) << c.message;
    EXPECT_EQ(dialogues.texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(f->commandeSelected().Comment, commandeAPublier().Comment);  // not escaped, not replaced
  }
}

// Covers three kinds of bad reply: a SOAP fault, whose text is shown even though the status is
// 500; a plain 500, for which only the status is shown; and a 200 whose body is not XML.
TEST_F(Publisher, FaultsEndTheStepWithOneMessageAndTheOrderAsItWas) {
  const struct {
    const char* operation;
    LoopbackHttpServer::Answer reponse;
    std::string message;
  } cas[] = {
      {"addCommande", {500, brevix_stub::fauteSoap("duplicate key"), false, "text/xml"},
       "The server reported an error on addCommande: duplicate key"},
      {"addFichier", {500, "Internal Server Error"}, "The order server answered addFichier with HTTP error 500."},
      {"CommandeExiste", {200, "<not xml"}, "The server's reply to CommandeExiste is not valid XML"},
  };
  for (const auto& c : cas) {
    t_scenario s;
    // An entry in brutes replaces the whole HTTP answer of one operation, while retours, used in
    // other tests, sets only the value returned inside a normal reply.
    s.brutes[c.operation] = c.reponse;
    t_serviceStub stub(s);
    dialogues.clear();
    auto f = fenetre();
    publier(*f, stub);
    ASSERT_EQ(dialogues.texts().size(), 1u) << c.operation;
    // rfind with position 0 tests for a prefix, which leaves room for details after the fixed
    // text, such as those of the XML error.
    EXPECT_EQ(dialogues.texts()[0].rfind(c.message, 0), 0u) << dialogues.texts()[0];
    // The addCommande case is the telling one: the escaped comment has already been sent when the
    // fault arrives, yet the window's order must still hold the raw text, or a second attempt
    // would escape it twice.
    EXPECT_EQ(f->commandeSelected().Comment, commandeAPublier().Comment);
    EXPECT_EQ(f->commandeSelected().idCommande, "");
    EXPECT_EQ(stub.appels("addCommande").size(), std::string(c.operation) == "addCommande" ? 1u : 0u);
  }
}

TEST_F(Publisher, UnknownKeyIsNotAllowed) {
  t_scenario s;
  // A well-formed reply with an empty user id is how an unknown key shows. It must stop the step
  // before the order is looked up or the file is sent.
  s.retours["getUser"] = "<idUser></idUser><UserName/>";
  t_serviceStub stub(s);
  auto f = fenetre();
  publier(*f, stub);
  EXPECT_EQ(stub.operations(), std::vector<std::string>{"getUser"});
  EXPECT_TRUE(stub.chemins("uploadFormTrm.php").empty());
  const std::string refus = "You are not allowed to use the online order module.\r Please contact Kwo.";
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{refus});
  dialogues.clear();
  auto g = fenetre();
  g->initDialog("k", "open", stub.baseUrl(), temp());
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{refus});
  // executeOpen has to return at once after a refused initDialog. Nothing in this test would close
  // the window, so entering its loop would hang here.
  EXPECT_FALSE(g->executeOpen());
  EXPECT_EQ(g->JvListView1->topLevelItemCount(), 0);
}

// ---- Transport

TEST_F(Publisher, SavesOverTlsTrustingOnlyTheTestCertificate) {
  // The folder argument makes the stub serve over TLS with a certificate of its own.
  t_serviceStub stub(t_scenario{}, dossier.path().string());
  t_transportBrevix t;  // plain http off, verification on
  t.DelaiMs = 3000;
  // Naming this file is what makes the stub's certificate acceptable; the "untrusted" case further
  // down connects to the same kind of stub without it and fails.
  t.FichierCertificats = stub.server().certificateFile();
  auto f = fenetre(t);
  const std::string octets = publier(*f, stub);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Order: R1 has been published."});
  ASSERT_EQ(stub.chemins("uploadFormTrm.php").size(), 1u);
  EXPECT_EQ(LoopbackHttpServer::field(stub.chemins("uploadFormTrm.php")[0].body, "upload"), octets);
}

TEST_F(Publisher, TransportFailuresEndTheStepWithOneMessage) {
  int portFerme = 0;
  {
    // Opened only to obtain a port number. Once the block ends the server is gone, so a connection
    // to that port is refused.
    LoopbackHttpServer ferme({{200, ""}}, 0, 0);
    portFerme = ferme.port();
  }
  t_scenario muet;
  // The third field holds the answer back: the connection succeeds and the service description
  // loads, but getUser gets no reply until the time limit passes. That is why the "silent" case
  // has a different message from the two that fail on the description.
  muet.brutes["getUser"] = {200, "", true};
  t_serviceStub stubMuet(muet);
  t_serviceStub stubTls(t_scenario{}, dossier.path().string());
  t_serviceStub stubHttp{t_scenario{}};
  t_transportBrevix strict;
  // Shortened from 3 s so that waiting out a silent server costs the test only a fraction of a
  // second.
  strict.DelaiMs = 400;
  t_transportBrevix court = transportLocal();
  court.DelaiMs = 400;
  const struct {
    const char* nom;
    std::string url;
    t_transportBrevix transport;
    std::string debut;
  } cas[] = {
      {"http refused", stubHttp.baseUrl(), strict, "The server address must start with https://."},
      {"untrusted", stubTls.baseUrl(), strict, "The service description could not be loaded: "},
      {"refused", "http://127.0.0.1:" + std::to_string(portFerme) + "/", court,
       "The service description could not be loaded: "},
      {"silent", stubMuet.baseUrl(), court, "The order server could not be reached: "},
  };
  for (const auto& c : cas) {
    dialogues.clear();
    auto f = fenetre(c.transport);
    publier(*f, stubHttp, c.url);
    ASSERT_EQ(dialogues.texts().size(), 1u) << c.nom;
    EXPECT_EQ(dialogues.texts()[0].rfind(c.debut, 0), 0u) << c.nom << ": " << dialogues.texts()[0];
    // In the request the key "k" stands directly before a closing tag, so finding "k<" would mean
    // the message quotes the request and shows the key.
    EXPECT_EQ(dialogues.texts()[0].find("k<"), std::string::npos);
    // These failures come before the user is known, and the order is not taken over yet. In the
    // fault test above getUser succeeds, and the order is already in the window when
    // CommandeExiste fails.
    EXPECT_TRUE(f->commandeSelected().CommandeRef.empty()) << c.nom;
  }
  EXPECT_TRUE(stubHttp.requetes().empty());  // the refused http address was never asked
  EXPECT_TRUE(stubTls.requetes().empty());   // nor the untrusted server
}

// ---- Open

TEST_F(Publisher, OpenListsOrdersAndDownloadsTheProjectFile) {
  t_scenario s;
  s.sendFile = {200, fichierProjet("Bea"), false, "application/octet-stream"};
  t_serviceStub stub(s);
  auto f = fenetre();
  f->initDialog("k", "open", stub.baseUrl(), temp());
  EXPECT_EQ(f->JvPageControlTemp->currentWidget(), f->TabSheetReloadOrder);
  QTreeWidget* liste = f->JvListView1;
  ASSERT_EQ(liste->topLevelItemCount(), 2);
  const QStringList attendu = {"R1", "Ann", "New order", "2026-01-02", "2026-03-04"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(liste->topLevelItem(0)->text(c), attendu[c]) << c;
  EXPECT_EQ(brevix_stub::parametres(stub.appels("getListCommandeUser")[0].body),
            (Params{{"_paramIdUser_6", "42"}, {"_paramFilter_6", ""}}));
  // Shown first so that the later check that the window is hidden proves that the download closed
  // it.
  f->show();
  // Selecting the row fills the file name box and sets the order that the Open button will fetch.
  liste->setCurrentItem(liste->topLevelItem(0));
  EXPECT_EQ(f->EditOpenFileName->text(), "R1");
  // The click returns only when the download is over, so the results can be checked on the next
  // lines without waiting.
  f->ButtonOpenOrder->click();
  EXPECT_TRUE(f->sortiOK());
  EXPECT_FALSE(f->loading());
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->NomFichierCommande(), "R1.trja");
  ASSERT_EQ(stub.chemins("SendFile.php").size(), 1u);
  EXPECT_EQ(stub.chemins("SendFile.php")[0].path, "/brevix/SendFile.php?idf=55");
  EXPECT_EQ(brevix_stub::parametres(stub.appels("getFichier")[0].body),
            (Params{{"_paramIdFichier_1", "55"}, {"_paramIdUser_1", "42"}}));
  const std::string octets = fichierProjet("Bea");
  EXPECT_EQ(std::string(f->StreamfichierCommande().Bytes().begin(), f->StreamfichierCommande().Bytes().end()),
            octets);
  t_TrimoraViewerProject lu;
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
  // Reads the window's stream directly, without rewinding it, so the window must hand it over
  // ready to be read from the start. A result of 0 means the project was loaded.
  EXPECT_EQ(lu.LoadFromStream(f->StreamfichierCommande(), "01012000", false, false, "R1.trja", version, reel), 0);
  EXPECT_EQ(lu.f_auteur, "Bea");
  EXPECT_EQ(lu.f_commentaire, "published from a test");
  TMemoryStream reecrit;
  // Saving what was loaded must give the downloaded bytes again, which shows that nothing was lost
  // on the way through the reader.
  lu.SaveToStream(reecrit, kVersionProjetProgramme, true, "28082025", "", rtSingle);
  EXPECT_EQ(std::string(reecrit.Bytes().begin(), reecrit.Bytes().end()), octets);
  // Downloads name a different client from uploads, which send the Indy text checked in the first
  // save test.
  EXPECT_NE(stub.chemins("SendFile.php")[0].header("User-Agent").find("JEDI-VCL"), std::string::npos);
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(Publisher, FailedRefreshKeepsTheListShown) {
  t_serviceStub stub{t_scenario{}};
  t_scenario s;
  s.brutes["getListCommandeUser"] = {500, brevix_stub::fauteSoap("database down"), false, "text/xml"};
  t_serviceStub enPanne(s);
  auto f = fenetre();
  f->initDialog("k", "open", stub.baseUrl(), temp());
  ASSERT_EQ(f->JvListView1->topLevelItemCount(), 2);
  // The same window is set up again, now on a server whose list call fails. The old rows and the
  // records behind them must both stay, since a row without its record could not be opened.
  f->initDialog("k", "open", enPanne.baseUrl(), temp());
  EXPECT_EQ(dialogues.texts(),
            std::vector<std::string>{"The server reported an error on getListCommandeUser: database down"});
  EXPECT_EQ(f->JvListView1->topLevelItemCount(), 2);
  EXPECT_EQ(f->ListeCommande().size(), 2u);
}

TEST_F(Publisher, ExecuteOpenReturnsTrueAfterTheDownload) {
  t_serviceStub stub{t_scenario{}};
  auto f = fenetre();
  f->initDialog("k", "open", stub.baseUrl(), temp());
  // Queued before executeOpen because that call blocks; the timer fires inside its loop and acts
  // as the user.
  QTimer::singleShot(0, f.get(), [&] {
    f->JvListView1->setCurrentItem(f->JvListView1->topLevelItem(1));
    f->ButtonOpenOrder->click();
  });
  EXPECT_TRUE(f->executeOpen());
  EXPECT_EQ(stub.chemins("SendFile.php")[0].path, "/brevix/SendFile.php?idf=55");  // getFichier's id
  EXPECT_EQ(f->commandeSelected().CommandeRef, "B7");
  // The selected row carries file id 56, but the stub's file record answers with 55, and the
  // download above uses 55. The id in the getFichier reply therefore decides, not the one in the
  // list.
  EXPECT_EQ(brevix_stub::parametres(stub.appels("getFichier")[0].body)[0].second, "56");
  EXPECT_EQ(f->StreamfichierCommande().Size(), int64_t(std::string("bytes of the file").size()));
}

TEST_F(Publisher, DownloadThatNeverEndsIsCancelledAndOpenIsIgnoredMeanwhile) {
  t_scenario s;
  // The held answer keeps the download pending until it is cancelled.
  s.sendFile = {200, "", true};
  t_serviceStub stub(s);
  auto f = fenetre();
  f->initDialog("k", "open", stub.baseUrl(), temp());
  f->JvListView1->setCurrentItem(f->JvListView1->topLevelItem(0));
  bool pendant = false;
  QTimer::singleShot(0, f.get(), [&] { f->ButtonOpenOrder->click(); });
  QTimer::singleShot(300, f.get(), [&] {
    pendant = f->loading();
    f->ButtonOpenOrder->click();  // a second Open while downloading
    // The extra 200 ms gives a second request time to reach the stub if the repeated Open were not
    // ignored. Cancel then comes after about half a second, well before the 3 s limit, so the
    // download does not end by time-out.
    QTimer::singleShot(200, f.get(), [&] { f->ButtonCancelOpen->click(); });
  });
  EXPECT_FALSE(f->executeOpen());
  EXPECT_TRUE(pendant);
  EXPECT_FALSE(f->loading());
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(stub.chemins("SendFile.php").size(), 1u);
  EXPECT_EQ(stub.appels("getFichier").size(), 1u);
  // Cancelling is the user's own choice, so it must not produce an error message.
  EXPECT_TRUE(dialogues.texts().empty());
}

// The point of a list row, for a click on it.
QPoint pointDeLaLigne(QTreeWidget& p_liste, int p_ligne) {
  // visualItemRect gives viewport coordinates, so the click must be sent to the list's viewport
  // and not to the list itself, where the header would shift it.
  return p_liste.visualItemRect(p_liste.topLevelItem(p_ligne)).center();
}

TEST_F(Publisher, DuringADownloadTheWindowTakesNoCommandButCancel) {
  t_scenario s;
  s.sendFile = {200, "", true};  // held
  t_serviceStub stub(s);
  auto f = fenetre();
  f->initDialog("k", "open", stub.baseUrl(), temp());
  QTreeWidget& liste = *f->JvListView1;
  // Filled in while the download is running: by the time executeOpen returns, the window is hidden
  // and the evidence would be gone.
  struct {
    bool pendant = false, toujoursVisible = false;
    std::string ligne, reference;
  } vu;
  QTimer::singleShot(0, f.get(), [&] {
    // Real mouse and key events are used here instead of click() and setCurrentItem, because only
    // they pass through the window's input handling, which is what is being tested.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, pointDeLaLigne(liste, 0));
    QTest::mouseClick(f->ButtonOpenOrder, Qt::LeftButton);
  });
  QTimer::singleShot(300, f.get(), [&] {
    vu.pendant = f->loading();
    // Another order picked, Open again, Escape: none of them reaches the window.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, pointDeLaLigne(liste, 1));
    QTest::mouseClick(f->ButtonOpenOrder, Qt::LeftButton);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    vu.ligne = liste.currentItem() ? liste.currentItem()->text(0).toStdString() : "";
    vu.reference = f->commandeSelected().CommandeRef;
    vu.toujoursVisible = f->isVisible();
    QTest::mouseClick(f->ButtonCancelOpen, Qt::LeftButton);
  });
  EXPECT_FALSE(f->executeOpen());
  EXPECT_TRUE(vu.pendant);
  EXPECT_EQ(vu.ligne, "R1");
  EXPECT_EQ(vu.reference, "R1");
  EXPECT_TRUE(vu.toujoursVisible);
  EXPECT_FALSE(f->loading());
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(stub.chemins("SendFile.php").size(), 1u);
  EXPECT_EQ(stub.appels("getFichier").size(), 1u);
  EXPECT_TRUE(dialogues.texts().empty());
}

// The viewer's main window ends the program when it closes, whatever window is open.
class FenetrePrincipale : public QMainWindow {
protected:
  void closeEvent(QCloseEvent* p_event) override {
    QMainWindow::closeEvent(p_event);
    // Ends the application's loop as soon as a close event gets this far, even if a publishing
    // window is still waiting in its own loop.
    QCoreApplication::quit();
  }
};

TEST_F(Publisher, ClosingTheMainWindowDuringADownloadEndsItAndThenCloses) {
  t_scenario s;
  s.sendFile = {200, "", true};  // held
  t_serviceStub stub(s);
  FenetrePrincipale principale;
  principale.show();
  // The window has a Qt parent and a unique_ptr. That does not delete it twice, because it is
  // declared after the main window, dies first and then removes itself from its parent.
  auto f = std::make_unique<TFormPublisher>(&principale);
  f->SetTransport(transportLocal());
  f->initDialog("k", "open", stub.baseUrl(), temp());
  bool ouvert = true, pendant = false, ouverteApres = false;
  QElapsedTimer duree;
  // Run as the program runs: from the application's own loop, which the closing ends.
  QTimer::singleShot(0, &principale, [&] {
    // Both timers are set before executeOpen blocks inside this same callback, and they fire in
    // its nested loop.
    QTimer::singleShot(0, f.get(), [&] {
      QTest::mouseClick(f->JvListView1->viewport(), Qt::LeftButton, {}, pointDeLaLigne(*f->JvListView1, 0));
      QTest::mouseClick(f->ButtonOpenOrder, Qt::LeftButton);
    });
    QTimer::singleShot(300, &principale, [&] {
      pendant = f->loading();
      duree.start();
      principale.close();
      // Read straight after close() returns: the main window must still be open, because the close
      // is put off until the download has ended.
      ouverteApres = principale.isVisible();
    });
    // The nested loop must return false before exec() can return, so the result is known when the
    // checks begin.
    ouvert = f->executeOpen();
  });
  QCoreApplication::exec();
  EXPECT_TRUE(pendant);
  // The window stayed open while the download ended, then closed.
  EXPECT_TRUE(ouverteApres);
  EXPECT_FALSE(principale.isVisible());
  EXPECT_FALSE(ouvert);
  EXPECT_FALSE(f->loading());
  // Cancelled: no waiting for the server's time-out (3 s), no message.
  EXPECT_LT(duree.elapsed(), 2500);
  EXPECT_TRUE(dialogues.texts().empty());
  EXPECT_EQ(stub.chemins("SendFile.php").size(), 1u);
}

TEST_F(Publisher, FailedDownloadLeavesTheWindowAsItWas) {
  const struct {
    const char* nom;
    LoopbackHttpServer::Answer reponse;
    std::string debut;
  } cas[] = {
      {"too large", {200, std::string(2000, 'x')}, "The order's file could not be downloaded: The reply is larger"},
      {"404", {404, "missing"}, "The order's file could not be downloaded: HTTP error 404"},
  };
  for (const auto& c : cas) {
    t_scenario s;
    s.sendFile = c.reponse;
    t_serviceStub stub(s);
    t_transportBrevix t = transportLocal();
    // The 2000-byte body exceeds this limit, while the short 404 reply stays under it and fails on
    // its status.
    t.TailleMaxReponse = 1000;
    dialogues.clear();
    auto f = fenetre(t);
    f->initDialog("k", "open", stub.baseUrl(), temp());
    f->show();
    f->JvListView1->setCurrentItem(f->JvListView1->topLevelItem(0));
    f->ButtonOpenOrder->click();
    ASSERT_EQ(dialogues.texts().size(), 1u) << c.nom;
    EXPECT_EQ(dialogues.texts()[0].rfind(c.debut, 0), 0u) << dialogues.texts()[0];
    // The window stays open so that the user can try again, and neither a partial file nor a name
    // may be left behind.
    EXPECT_TRUE(f->isVisible()) << c.nom;
    EXPECT_FALSE(f->loading());
    EXPECT_FALSE(f->sortiOK());
    EXPECT_EQ(f->StreamfichierCommande().Size(), 0);
    EXPECT_EQ(f->NomFichierCommande(), "");
    f->close();
  }
}

TEST_F(Publisher, ColumnClickSortsThatColumnAndLeavesTheLocaleAlone) {
  t_scenario s;
  s.retours["getListCommandeUser"] =
      "<item><CommandeRef>b2</CommandeRef><dateCommande>2026-01-02</dateCommande></item>"
      "<item><CommandeRef>A1</CommandeRef><dateCommande>2025-12-30</dateCommande></item>"
      "<item><CommandeRef>c3</CommandeRef><dateCommande>2025-12-31</dateCommande></item>";
  t_serviceStub stub(s);
  auto f = fenetre();
  f->initDialog("k", "open", stub.baseUrl(), temp());
  // A copy of the default locale, taken before sorting. Sorting by date must not change the
  // formats the rest of the program uses.
  const QLocale avant;
  const QString formatAvant = avant.dateFormat(QLocale::ShortFormat);
  const auto colonne = [&](int c) {
    QStringList r;
    for (int i = 0; i < f->JvListView1->topLevelItemCount(); ++i) r << f->JvListView1->topLevelItem(i)->text(c);
    return r;
  };
  // The signal is emitted directly, which runs the sort without showing the window or finding the
  // header's position.
  emit f->JvListView1->header()->sectionClicked(0);
  EXPECT_EQ(colonne(0), (QStringList{"A1", "b2", "c3"}));
  emit f->JvListView1->header()->sectionClicked(3);
  EXPECT_EQ(colonne(3), (QStringList{"2025-12-30", "2025-12-31", "2026-01-02"}));
  EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), formatAvant);
  EXPECT_EQ(QLocale(), avant);
  // The item keeps its order: selecting the first row selects A1's record.
  f->JvListView1->setCurrentItem(f->JvListView1->topLevelItem(0));
  // The server sent b2 first, and after the date sort the rows are A1, c3, b2. Looking up the
  // record by row number would give b2, so each row must carry the link to its own record.
  EXPECT_EQ(f->commandeSelected().CommandeRef, "A1");
}

// ---- Edit Order page

TEST_F(Publisher, EditPageFileGroupFollowsTheFileId) {
  t_scenario s;
  // The name is encoded twice. Reading the XML gives "R&amp;D  <b>x</b>.trja"; the window then
  // drops the tags and decodes the remaining entity, which leaves "R&Dx.trja".
  s.retours["getFichier"] =
      "<idFichier>55</idFichier><NomFichier>R&amp;amp;D  &lt;b&gt;x&lt;/b&gt;.trja</NomFichier>"
      "<CheminFichier>upload/R.trja</CheminFichier><DateFichier>2026-01-02</DateFichier><Comment>c</Comment>";
  t_serviceStub stub(s);
  auto f = fenetre();
  f->initDialog("k", "edit", stub.baseUrl(), temp());
  EXPECT_EQ(f->JvPageControlTemp->currentWidget(), f->TabSheetEditOrder);
  // isHidden tests the group's own flag. The window is never shown here, so isVisible would be
  // false in either state.
  EXPECT_TRUE(f->GroupBoxEditFichier->isHidden());
  // Changing the text is enough to fetch the file record and fill the group; no button is pressed.
  f->LabeledEditidFichier->setText("55");
  EXPECT_FALSE(f->GroupBoxEditFichier->isHidden());
  EXPECT_EQ(f->LabeledEditNomFichier->text(), "R&Dx.trja");  // the blanks before a tag go with it
  EXPECT_EQ(f->LabeledEditCheminFichier->text(), "upload/R.trja");
  EXPECT_EQ(f->LabeledEditCommentFichier->text(), "c");
  EXPECT_TRUE(f->ButtonLoadFile->isEnabled());
  // Text that is not a number, an empty box and a negative id must all clear the earlier file's
  // details, so they cannot be taken for those of the new id.
  for (const char* autre : {"abc", "", "-1"}) {
    f->LabeledEditidFichier->setText(autre);
    EXPECT_TRUE(f->GroupBoxEditFichier->isHidden()) << autre;
    EXPECT_TRUE(f->LabeledEditNomFichier->text().isEmpty());
    EXPECT_FALSE(f->ButtonLoadFile->isEnabled());
  }
  f->LabeledEditdateLivraison->setText("2026-05-06");
  f->LabeledEditEtat->setText("Draft");
  // Copies the edited boxes into the selected order.
  f->ButtonMajCommandeClick();
  EXPECT_EQ(f->commandeSelected().dateLivraison, "2026-05-06");
  EXPECT_EQ(f->commandeSelected().EtatCommande, "Draft");
}

// ---- Set-up

TEST_F(Publisher, ServerUrlAndTemporaryFolder) {
  t_serviceStub stub{t_scenario{}};
  const std::string base = stub.baseUrl();
  auto f = fenetre();
  // The address is passed without its final slash, and the window adds it so that page names can
  // be appended. The temporary folder gets one too and is created along with its missing parents.
  f->initDialog("k", "config", base.substr(0, base.size() - 1), temp() + "/deep/er");
  EXPECT_EQ(f->ServeurUrl(), base);
  EXPECT_EQ(f->tempFolder(), temp() + "/deep/er/");
  EXPECT_TRUE(std::filesystem::is_directory(temp() + "/deep/er"));
  EXPECT_EQ(f->JvPageControlTemp->currentWidget(), f->TabSheetConfig);
  auto g = fenetre();
  g->initDialog("k", "", "", temp());
  EXPECT_EQ(g->ServeurUrl(), "");
  // The single message belongs to the second window, whose empty address is refused; the first
  // one, on the config page, gave none.
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"The server address must start with https://."});
  EXPECT_FALSE(g->executeOpen());
}

TEST(BrevixPublisherText, EchapperSQL) {
  // Each special character becomes a backslash and one more character, in a single pass: a
  // backslash followed by a quote gives four characters, and the added backslashes are not escaped
  // again. The NUL case passes an explicit length of 3, since a plain literal would end at the
  // NUL.
  const struct {
    std::string entree, attendu;
  } cas[] = {
      {"a\\\nb", "a\\\\\\nb"},
      {"it's \"x\"", "it\\'s \\\"x\\\""},
      {std::string("n\0l", 3), "n\\0l"},
      {"c\rr\x1a", "c\\rr\\Z"},
      {"\\'", "\\\\\\'"},
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(EchapperSQL(c.entree), c.attendu) << c.entree;
}

TEST(BrevixPublisherText, KeyComesFromTheSecretStore) {
  secrets().set(kNomSecretCleBrevix, "s3cret");
  EXPECT_EQ(LireCleBrevix(), "s3cret");
  // A key that is not stored reads as an empty string. Erasing it also keeps the value from
  // reaching tests that run later in the same process.
  secrets().erase(kNomSecretCleBrevix);
  EXPECT_EQ(LireCleBrevix(), "");
}

}  // namespace brevix_publisher_test
