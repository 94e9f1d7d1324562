/*
 * Exercises the online window against a loopback server: a silent check fetches a version page,
 * its title is compared with the running version, and a newer date is announced to the host. The
 * fixture puts recorders at each exit: announcements go to a fake host, opened addresses to a
 * vector, and warnings to a process-wide list. A test first installs a server and its transport,
 * then calls Afficher, then pumps the Qt event loop until one of those recorders changes. Further
 * tests cover title extraction, percent encoding, stored window placement and the remote-support
 * stub without any server.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "online/UnitRemoteControl.h"
#include "online/window/UnitTrimoraViewerOnline.h"
#include "online/online_qt_app.h"
#include "platform/log_hook.h"
#include "support/loopback_http_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace viewer_online_test {

using testsupport::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

// Reference point for the dates in the titles, read as yyyymmdd: 20240305 is newer and gets
// announced, while 20240101 and 20231231 are not.
constexpr int32_t kVersion = 20240101;

// The main window as the online window sees it: what it was told to announce.
class FauxHote : public t_hoteViewerOnline {
public:
  std::string GetNewVersion() override { return std::to_string(kVersion); }
  int32_t VersionViewer() override { return kVersion; }
  void AnnoncerNouvelleVersion(const std::string& p_texte) override { annonces.push_back(p_texte); }
  std::vector<std::string> annonces;
};

// Warnings may arrive from a thread other than the main one, hence the lock. The list is global
// because the sink is a free function and has no fixture to write to.
std::mutex g_mutexAvertissements;
std::vector<std::string> g_avertissements;
// Keeps the message and drops the first argument. The tests judge failures by how many messages
// arrive, not by their wording.
void noterAvertissement(const std::string&, const std::string& p_message) {
  std::lock_guard<std::mutex> verrou(g_mutexAvertissements);
  g_avertissements.push_back(p_message);
}
size_t nombreAvertissements() {
  std::lock_guard<std::mutex> verrou(g_mutexAvertissements);
  return g_avertissements.size();
}

// The title goes into the markup unescaped. The status is separate from the body so that an error
// answer can still carry a valid, newer title.
Answer page(const std::string& p_titre, int p_status = 200) {
  Answer a;
  a.status = p_status;
  a.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + p_titre + "</title></head><body></body></html>";
  return a;
}

// Runs the main thread's queue until p_fini or the time is up, then a little longer.
void attendre(const std::function<bool()>& p_fini, int p_ms = 6000) {
  // Running out of time is not reported here, so callers must assert the outcome themselves. A
  // predicate that stays false turns the call into a fixed delay, used to give unwanted requests
  // or announcements time to show up.
  QElapsedTimer t;
  t.start();
  // Sleeps between events instead of spinning; the timer wakes the wait to look at the time
  // and at what other threads changed without an event.
  QTimer reveil;
  // WaitForMoreEvents blocks until some event arrives. Without this 5 ms tick, a quiet queue would
  // never return to the loop condition and the time limit would not be seen.
  reveil.start(5);
  while (!p_fini() && t.elapsed() < p_ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  reveil.stop();
  // Delivers what was queued just as the predicate turned true. Each round returns early when the
  // queue is empty, so this adds about 50 ms at most.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Gives each test a fresh window, host and warning list, and undoes the process-wide settings
// (warning sink and transport) afterwards so that they do not leak into the next test.
class ViewerOnline : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come first: Qt widgets cannot be constructed before the application object exists.
    online_qt_app::onlineApplication();
    precedent_ = SetPlatformWarningSink(noterAvertissement);
    g_avertissements.clear();
    fenetre_ = std::make_unique<TFormTrimoraViewerOnline>(&hote_);
    // Records the address and reports success, so no real browser is started.
    fenetre_->f_ouvrirAdresse = [this](const std::string& p_url) {
      ouvertes_.push_back(p_url);
      return true;
    };
    // Held by shared pointer so that copies of the std::function advance one generator instead of
    // each restarting the sequence. The fixed seed makes the digits in the request address
    // repeatable.
    auto generateur = std::make_shared<std::mt19937>(7);
    fenetre_->f_chiffresAleatoires = [generateur](int32_t p_n) {
      std::string s;
      for (int32_t i = 0; i < p_n; ++i) s += char('0' + (*generateur)() % 10);
      return s;
    };
  }
  void TearDown() override {
    // The window goes first, while the transport and the sink it may still use are in place.
    fenetre_.reset();
    DefinirTransportViewerOnline({});
    SetPlatformWarningSink(precedent_);
  }
  // The transport to a TLS loopback server, trusting only its certificate.
  void servir(LoopbackHttpServer::Handler p_handler) {
    // Replaces any earlier server. The transport must be set again each time because the new
    // server has its own address.
    serveur_ = std::make_unique<LoopbackHttpServer>(std::move(p_handler), dossier_.path().string());
    t_transportViewerOnline t;
    t.AdresseSite = serveur_->url("/");
    t.FichierCertificats = serveur_->certificateFile();
    t.DelaiMs = 4000;
    DefinirTransportViewerOnline(t);
  }
  void servirTitre(const std::string& p_titre) {
    servir([p_titre](const LoopbackHttpServer::Request&) { return page(p_titre); });
  }
  // A silent check, waited for until a request was answered and its callback had a chance to run.
  void verifier() {
    // Counts are taken before the call and compared as increases, so the check can be repeated
    // within one test.
    const size_t avant = serveur_ ? serveur_->requests().size() : 0;
    const size_t annonces = hote_.annonces.size(), avertissements = nombreAvertissements();
    fenetre_->Afficher(false, "Trimora-Viewer 2024", "version.html", false);
    // Suits checks that end in an announcement or a warning. A title that is not newer produces
    // neither by itself and would use up the full 4 seconds.
    attendre([&] { return hote_.annonces.size() > annonces || nombreAvertissements() > avertissements; }, 4000);
    if (serveur_) {
      EXPECT_EQ(serveur_->requests().size(), avant + 1);
    }
  }

  // Members are destroyed in reverse order, so the folder outlives the server that was given its
  // path, and the host and address list outlive the window that points to them.
  testsupport::TempFolder dossier_;
  FauxHote hote_;
  std::vector<std::string> ouvertes_;
  std::unique_ptr<LoopbackHttpServer> serveur_;
  std::unique_ptr<TFormTrimoraViewerOnline> fenetre_;
  PlatformWarningSink precedent_ = nullptr;
};

TEST_F(ViewerOnline, TitleDecidesTheAnnouncement) {
  struct Cas {
    std::string titre;
    std::vector<std::string> annonces;
  };
  // Covers the comparison and the formatting. A month outside 1 to 12 stays as digits, so 20241305
  // gives "05 / 13 / 2024". The prefix is case-sensitive, one separator of either kind is accepted
  // and trailing text is ignored. With the prefix but no readable number, the host's own version
  // is announced.
  const std::vector<Cas> cas{
      {"Trimora-Viewer Online 20240305", {"05 / March / 2024"}},
      {"Trimora-Viewer Online 20240101", {}},
      {"Trimora-Viewer Online 20231231", {}},
      {"Trimora-Viewer Online 20241305", {"05 / 13 / 2024"}},
      {"Trimora-Viewer Online 20250005", {"05 / 00 / 2025"}},
      {"Other title", {}},
      {"trimora-viewer online 20240305", {}},
      {"Trimora-Viewer Online-20240305", {"05 / March / 2024"}},
      {"Trimora-Viewer Online 20240305 and more", {"05 / March / 2024"}},
      {"Trimora-Viewer Online abcdefgh", {FormatDateInteger(kVersion)}},
      {"Trimora-Viewer Online", {FormatDateInteger(kVersion)}},
      {"Trimora-Viewer Online 2025", {}},
  };
  for (const Cas& c : cas) {
    hote_.annonces.clear();
    // Feeds the title in directly, so no server or event loop is needed.
    fenetre_->WebBrowserVersionTitleChange(c.titre);
    EXPECT_EQ(hote_.annonces, c.annonces) << c.titre;
  }
  EXPECT_EQ(FormatDateInteger(kVersion), "01 / 01 / 2024");
  EXPECT_FALSE(fenetre_->isVisible());
}

TEST_F(ViewerOnline, MonthNames) {
  const std::vector<std::string> mois{"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  for (size_t m = 1; m <= 12; ++m) {
    hote_.annonces.clear();
    const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
    // The year 2030 keeps every date newer than kVersion. For m = 3 the title ends in 20300317 and
    // the result is "17 / March / 2030".
    fenetre_->WebBrowserVersionTitleChange("Trimora-Viewer Online 2030" + mm + "17");
    EXPECT_EQ(hote_.annonces, std::vector<std::string>{"17 / " + mois[m - 1] + " / 2030"}) << mm;
  }
}

TEST(HtmlTitle, ExtractedDecodedAndCollapsed) {
  // Known entities are decoded, but an unknown one or one lacking its semicolon stays as written.
  // Runs of white space collapse to one blank and the ends are trimmed, including non-breaking
  // spaces. A longer tag name such as titles does not match, and an unclosed title counts as none.
  const std::vector<std::pair<std::string, std::string>> cas{
      {"<html><head><title>Trimora-Viewer Online 20240305</title>", "Trimora-Viewer Online 20240305"},
      {"<TITLE lang=\"en\">\n  Trimora-Viewer\n   Online 20240305 \r\n</TITLE>", "Trimora-Viewer Online 20240305"},
      {"<title>A &amp; B &lt;C&gt; &#65;&#x42; &quot;q&quot; &unknown; &amp</title>", "A & B <C> AB \"q\" &unknown; &amp"},
      {"<title>&nbsp;Trimora-Viewer Online&#32;20240305&nbsp;</title>", "Trimora-Viewer Online 20240305"},
      {"<titles>x</titles><title>y</title>", "y"},
      {"<title>no end", ""},
      {"<title", ""},
      {"<body>no title</body>", ""},
      {"", ""},
  };
  for (const auto& [html, titre] : cas) EXPECT_EQ(ExtraireTitreHtml(html), titre) << html;
}

TEST(PercentEncoding, EveryByteOutsideTheUnreservedOnes) {
  EXPECT_EQ(EncoderPourcent("Trimora-Viewer 20240101"), "Trimora-Viewer%2020240101");
  // Encoding works on bytes, not characters: é is two bytes in UTF-8 and becomes %C3%A9.
  EXPECT_EQ(EncoderPourcent("a/b?c=d&e~_.é"), "a%2Fb%3Fc%3Dd%26e~_.%C3%A9");
}

TEST_F(ViewerOnline, SilentCheckFetchesTheVersionPageAndOpensNothing) {
  servirTitre("Trimora-Viewer Online 20240305");
  verifier();
  EXPECT_EQ(hote_.annonces, std::vector<std::string>{"05 / March / 2024"});
  EXPECT_TRUE(ouvertes_.empty());
  EXPECT_FALSE(fenetre_->f_afficher);
  EXPECT_EQ(fenetre_->windowTitle().toStdString(), "Trimora-Viewer 2024");
  const auto requetes = serveur_->requests();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_TRUE(std::regex_match(requetes[0].path, std::regex(R"(/version\.html\?alea=[0-9]{9}&Infos=Trimora-Viewer%2020240101)")))
      << requetes[0].path;
  // The seeded source gives the digits.
  std::mt19937 g(7);
  std::string attendu;
  for (int i = 0; i < 9; ++i) attendu += char('0' + g() % 10);
  // The digits start at offset 19: "/version.html" is 13 characters and "?alea=" is 6. They match
  // a fresh generator because this check is the first to draw from the fixture's one.
  EXPECT_EQ(requetes[0].path.substr(19, 9), attendu);
}

TEST_F(ViewerOnline, NewsOpensInTheBrowserWithoutFetching) {
  servirTitre("Trimora-Viewer Online 20240305");
  fenetre_->Afficher(true, "Caption", "news.html", true);
  // Nothing to wait for here; the delay gives a mistaken fetch time to reach the server before the
  // request list is checked.
  attendre([] { return false; }, 300);
  ASSERT_EQ(ouvertes_.size(), 1u);
  EXPECT_TRUE(std::regex_match(ouvertes_[0], std::regex(R"(https://127\.0\.0\.1:[0-9]+/news\.html\?alea=[0-9]{9})")))
      << ouvertes_[0];
  EXPECT_TRUE(fenetre_->f_afficher);
  EXPECT_TRUE(serveur_->requests().empty());
  EXPECT_TRUE(hote_.annonces.empty());
}

TEST_F(ViewerOnline, FailedPagesChangeNothing) {
  {  // 404
    // The title would be announced with status 200, so the empty list at the end is due to the
    // 404. Warnings add up across the three blocks, which is why the later waits expect 2 and then
    // 3.
    servir([](const LoopbackHttpServer::Request&) { return page("Trimora-Viewer Online 20240305", 404); });
    verifier();
  }
  {  // a certificate the client does not trust
    servirTitre("Trimora-Viewer Online 20240305");
    t_transportViewerOnline t = TransportViewerOnline();
    t.FichierCertificats.clear();
    DefinirTransportViewerOnline(t);
    fenetre_->Afficher(false, "c", "version.html", false);
    attendre([] { return nombreAvertissements() >= 2; });
  }
  {  // refused
    t_transportViewerOnline t = TransportViewerOnline();
    // The address was copied into t beforehand; with the server gone, nothing listens on that port
    // and the connection is refused.
    serveur_.reset();
    DefinirTransportViewerOnline(t);
    fenetre_->Afficher(false, "c", "version.html", false);
    attendre([] { return nombreAvertissements() >= 3; });
  }
  EXPECT_TRUE(hote_.annonces.empty());
  EXPECT_TRUE(ouvertes_.empty());
  EXPECT_EQ(nombreAvertissements(), 3u);
}

TEST_F(ViewerOnline, BaseAddressMustBeHttps) {
  servirTitre("Trimora-Viewer Online 20240305");
  t_transportViewerOnline t = TransportViewerOnline();
  // Dropping the 5 characters of "https" leaves "://" and the rest, so host and port stay the
  // same.
  t.AdresseSite = "http" + t.AdresseSite.substr(5);  // the same server, plain http
  DefinirTransportViewerOnline(t);
  fenetre_->Afficher(false, "c", "version.html", false);
  fenetre_->Afficher(true, "c", "news.html", false);
  attendre([] { return false; }, 300);
  EXPECT_TRUE(serveur_->requests().empty());
  EXPECT_TRUE(ouvertes_.empty());
  // One warning for the check and one for the news page: both paths refuse the address.
  EXPECT_EQ(nombreAvertissements(), 2u);

  // Plain http only with the local-test setting (here against a plain server).
  serveur_ = std::make_unique<LoopbackHttpServer>(std::vector<Answer>{page("Trimora-Viewer Online 20240305")});
  t.AdresseSite = serveur_->url("/");
  t.AutoriserHttpTestLocal = true;
  DefinirTransportViewerOnline(t);
  verifier();
  EXPECT_EQ(hote_.annonces, std::vector<std::string>{"05 / March / 2024"});
}

TEST_F(ViewerOnline, TwoChecksEachFetchOnceAndTheLatestTitleHolds) {
  // Shared pointers let the handler own the title and the mutex. The server is a fixture member
  // and outlives this test body, so references to locals would dangle.
  auto titre = std::make_shared<std::string>("Trimora-Viewer Online 20240305");
  auto mutex = std::make_shared<std::mutex>();
  servir([titre, mutex](const LoopbackHttpServer::Request&) {
    std::lock_guard<std::mutex> verrou(*mutex);
    return page(*titre);
  });
  verifier();  // start-up
  {
    std::lock_guard<std::mutex> verrou(*mutex);
    *titre = "Trimora-Viewer Online 20240410";
  }
  verifier();  // a later call
  EXPECT_EQ(serveur_->requests().size(), 2u);
  // The host's version stays at kVersion after the first announcement, so the second title is
  // again compared with 20240101.
  EXPECT_EQ(hote_.annonces, (std::vector<std::string>{"05 / March / 2024", "10 / April / 2024"}));
}

TEST_F(ViewerOnline, OnlyTheLatestOfOverlappingChecksApplies) {
  servirTitre("Trimora-Viewer Online 20240305");
  fenetre_->Afficher(false, "c", "version.html", false);
  fenetre_->Afficher(false, "c", "version.html", false);
  attendre([&] { return serveur_->requests().size() == 2 && !hote_.annonces.empty(); });
  // Leaves time for a second announcement to appear. Two requests with one announcement show that
  // the other result was dropped.
  attendre([] { return false; }, 500);
  EXPECT_EQ(serveur_->requests().size(), 2u);
  EXPECT_EQ(hote_.annonces, std::vector<std::string>{"05 / March / 2024"});
}

TEST_F(ViewerOnline, LargeOrMalformedPagesAndTimeOut) {
  const std::string titre = "<title>Trimora-Viewer Online 20240305</title>";
  const std::string remplissage(5 * 1024 * 1024, 'x');
  struct Cas {
    std::string corps;
    bool annonce;
  };
  // The filler is 5 MiB, more than the window reads, so the same title counts before it and not
  // after it. The last body needs its explicit length of 12 because it begins with a null byte, at
  // which a plain C string would end.
  const std::vector<Cas> cas{
      {"<html><head>" + titre + "</head><body>" + remplissage + "</body></html>", true},  // read up to the limit
      {"<html><body>" + remplissage + titre + "</body></html>", false},  // the title lies past the limit
      {"<html><head><title>Trimora-Viewer Online 2024", false},
      {std::string("\0\xff<title<<>>", 12), false},
  };
  for (const Cas& c : cas) {
    hote_.annonces.clear();
    g_avertissements.clear();
    Answer a;
    a.body = c.corps;
    servir([a](const LoopbackHttpServer::Request&) { return a; });
    fenetre_->Afficher(false, "c", "version.html", false);
    // A rejected page that logs no warning waits the full 2.5 seconds, which also gives a wrong
    // announcement time to arrive.
    attendre([&] { return serveur_->requests().size() == 1 && (!hote_.annonces.empty() || nombreAvertissements() > 0); },
             2500);
    EXPECT_EQ(hote_.annonces.size(), c.annonce ? 1u : 0u) << c.corps.substr(0, 60);
  }

  // A server that never answers: the check ends silently with one log line.
  hote_.annonces.clear();
  g_avertissements.clear();
  Answer muet;
  muet.silent = true;
  servir([muet](const LoopbackHttpServer::Request&) { return muet; });
  t_transportViewerOnline t = TransportViewerOnline();
  // Must follow servir, which sets 4000. At 500 ms the time-out warning arrives well within the
  // 4-second wait below.
  t.DelaiMs = 500;
  DefinirTransportViewerOnline(t);
  fenetre_->Afficher(false, "c", "version.html", false);
  attendre([] { return nombreAvertissements() > 0; }, 4000);
  EXPECT_EQ(nombreAvertissements(), 1u);
  EXPECT_TRUE(hote_.annonces.empty());
}

TEST_F(ViewerOnline, WindowGoneBeforeTheAnswerIsHarmless) {
  servirTitre("Trimora-Viewer Online 20240305");
  fenetre_->Afficher(false, "c", "version.html", false);
  // Destroys the window right after the check starts, so a late answer finds no window. The host
  // is still alive and would record any announcement.
  fenetre_.reset();
  attendre([&] { return serveur_->requests().size() == 1; }, 3000);
  attendre([] { return false; }, 300);
  EXPECT_TRUE(hote_.annonces.empty());
}

TEST_F(ViewerOnline, PlacementRecordRoundTrip) {
  CreateTrimoraSoftware();
  // A height of -1 makes FormCreate use the default placement, 300, 200, 420 x 185, instead of the
  // record.
  TrimoraSoftware->Config().confWindows.ConfFormTrmO.height = -1;
  {
    TFormTrimoraViewerOnline f(&hote_);
    f.FormCreate();
    EXPECT_EQ(f.geometry(), QRect(300, 200, 420, 185));
    EXPECT_FALSE(f.f_afficher);
    // Nothing is saved explicitly: the new geometry reaches the configuration when f is destroyed
    // at the end of this block, so the record must be read after it.
    f.setGeometry(40, 60, 500, 210);
  }
  // A reference into the configuration, valid only until DiscardTrimoraSoftware.
  const t_configWindow& w = TrimoraSoftware->Config().confWindows.ConfFormTrmO;
  EXPECT_EQ(w.left, 40);
  EXPECT_EQ(w.top, 60);
  EXPECT_EQ(w.width, 500);
  EXPECT_EQ(w.height, 210);
  EXPECT_FALSE(w.visible);
  {
    TFormTrimoraViewerOnline f(&hote_);
    f.FormCreate();
    EXPECT_EQ(f.geometry(), QRect(40, 60, 500, 210));
  }
  DiscardTrimoraSoftware();
}

TEST(RemoteSupport, ReportsUnavailableAndStartsNothing) {
  testsupport::ScriptedDialogs dialogues;
  // Starts as true so that the false seen afterwards proves the call wrote to it.
  bool demarre = true;
  DownloadAndInstallVNC("support.example.com", "5501", "TrimoraViewer/", demarre);
  EXPECT_FALSE(demarre);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Remote support is not available on this system."});
  StopVNCServer();
  // Still the one earlier message: stopping when nothing was started shows no dialog.
  EXPECT_EQ(dialogues.texts().size(), 1u);
}

}  // namespace viewer_online_test
