// The real program's first start on a fresh home, as a new user meets it, stopped as a
// logout stops it (SIGTERM): every path it writes lies in the desktop's folders, with the
// XDG variables unset and set; nothing is registered with the desktop; its log reads as
// UTF-8; and no request leaves it unless the user allowed the version check and the
// settings name a real server.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTrimoraSoftware.h"
#include "foundation/ke_TOOLS.h"
#include "platform/text_encoding.h"

namespace first_start_test {

namespace fs = std::filesystem;

std::string lire(const fs::path& p_fichier) {
  std::ifstream f(p_fichier, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A listener on 127.0.0.1 that counts the connections made to it, and closes them.
class CompteurConnexions {
public:
  CompteurConnexions() {
    f_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(f_socket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::listen(f_socket, 16);
    socklen_t longueur = sizeof adresse;
    ::getsockname(f_socket, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    f_port = ntohs(adresse.sin_port);
    f_fil = std::thread([this] {
      while (!f_arret) {
        pollfd p{f_socket, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept(f_socket, nullptr, nullptr);
        if (c < 0) continue;
        ++f_connexions;
        ::close(c);
      }
    });
  }
  ~CompteurConnexions() {
    f_arret = true;
    f_fil.join();
    ::close(f_socket);
  }
  std::string adresse() const { return "127.0.0.1:" + std::to_string(f_port); }
  int connexions() const { return f_connexions; }

private:
  int f_socket = -1;
  int f_port = 0;
  std::atomic<bool> f_arret{false};
  std::atomic<int> f_connexions{0};
  std::thread f_fil;
};

// A fresh home below the test's folder, the program's environment and its run.
class PremierDemarrage : public ::testing::Test {
protected:
  void SetUp() override {
    racine = fs::path(TRIMORA_TEST_WORK_DIR) /
             ("first_start_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(racine);
    maison = racine / "home";
    fs::create_directories(maison);
    // Only what a desktop session gives; every request of the program reaches the counter.
    environnement = {"HOME=" + maison.string(), "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""),
                     "QT_QPA_PLATFORM=offscreen", "LP_NUM_THREADS=0", "LANG=C.UTF-8",
                     "http_proxy=http://" + compteur.adresse(), "https_proxy=http://" + compteur.adresse(),
                     "HTTPS_PROXY=http://" + compteur.adresse(), "ALL_PROXY=http://" + compteur.adresse(),
                     "all_proxy=http://" + compteur.adresse()};
    // The sanitizers' settings (the leak checker's suppressions) belong to the test run.
    for (const char* nom : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* v = std::getenv(nom)) environnement.push_back(std::string(nom) + "=" + v);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(racine);
  }

  // The XDG folders outside the home folder.
  void definirXdg() {
    for (const char* nom : {"config", "data", "state", "cache", "run"}) fs::create_directories(racine / "xdg" / nom);
    fs::permissions(racine / "xdg/run", fs::perms::owner_all, fs::perm_options::replace);
    environnement.push_back("XDG_CONFIG_HOME=" + (racine / "xdg/config").string());
    environnement.push_back("XDG_DATA_HOME=" + (racine / "xdg/data").string());
    environnement.push_back("XDG_STATE_HOME=" + (racine / "xdg/state").string());
    environnement.push_back("XDG_CACHE_HOME=" + (racine / "xdg/cache").string());
    environnement.push_back("XDG_RUNTIME_DIR=" + (racine / "xdg/run").string());
  }

  // Starts the viewer, waits until its log says it is ready, lets it run p_ms, then stops
  // it with SIGTERM. "" when it ran and ended with status 0; else what went wrong.
  std::string demarrerPuisArreter(const fs::path& p_journal, int p_ms) {
    std::vector<char*> env;
    for (std::string& e : environnement) env.push_back(e.data());
    env.push_back(nullptr);
    std::string programme = TRIMORA_VIEWER_EXE;
    char* argv[] = {programme.data(), nullptr};
    // An earlier run's lines stay in the log: only what follows them counts.
    const size_t debut = lire(p_journal).size();
    const pid_t pid = fork();
    if (pid == 0) {
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
      execve(argv[0], argv, env.data());
      _exit(127);
    }
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool pret = false;
    while (!pret && std::chrono::steady_clock::now() < limite && waitpid(pid, nullptr, WNOHANG) == 0) {
      pret = lire(p_journal).find("<Main> Ready", debut) != std::string::npos;
      if (!pret) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!pret) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return "the viewer never said it was ready: " + lire(p_journal);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(p_ms));
    kill(pid, SIGTERM);
    int statut = 0;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &statut, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > fin) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return "the viewer did not end after SIGTERM";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return "the viewer ended with status " + std::to_string(statut);
    return "";
  }

  // Every file and link written below the folder, relative to it, sorted.
  static std::vector<std::string> chemins(const fs::path& p_dossier) {
    std::vector<std::string> r;
    for (auto it = fs::recursive_directory_iterator(p_dossier); it != fs::recursive_directory_iterator(); ++it)
      if (!it->is_directory()) r.push_back(fs::relative(it->path(), p_dossier).string());
    std::sort(r.begin(), r.end());
    return r;
  }

  static void attendreJournalUtf8(const fs::path& p_journal) {
    const std::string journal = lire(p_journal);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(Utf8Valide(journal), journal) << journal;
    EXPECT_EQ(journal.find("\xEF\xBF\xBD"), std::string::npos) << journal;
  }

  fs::path racine, maison;
  std::vector<std::string> environnement;
  CompteurConnexions compteur;
};

TEST_F(PremierDemarrage, WithoutXdgVariablesEverythingGoesToTheirDefaultFoldersInTheHome) {
  const fs::path journal = maison / ".local/state/trimora-viewer/log.txt";
  ASSERT_EQ(demarrerPuisArreter(journal, 1500), "");
  const std::vector<std::string> ecrits = chemins(maison);
  for (const std::string& c : ecrits) {
    const bool xdg = c.rfind(".config/trimora-viewer/", 0) == 0 || c.rfind(".local/share/trimora-viewer/", 0) == 0 ||
                     c.rfind(".local/state/trimora-viewer/", 0) == 0 || c.rfind(".cache/", 0) == 0;
    EXPECT_TRUE(xdg) << c << " is outside the desktop's folders";
  }
  // Saved on SIGTERM as on a normal exit; its temporary folder in the cache.
  EXPECT_TRUE(fs::is_regular_file(maison / ".config/trimora-viewer/cnfViewer.xml"));
  EXPECT_TRUE(fs::is_directory(maison / ".cache/trimora-viewer/Temp"));
  EXPECT_FALSE(fs::exists(maison / ".local/share/applications"));
  EXPECT_FALSE(fs::exists(maison / ".local/share/mime"));
  attendreJournalUtf8(journal);
  EXPECT_EQ(compteur.connexions(), 0);
}

TEST_F(PremierDemarrage, WithXdgVariablesTheHomeFolderStaysEmpty) {
  definirXdg();
  const fs::path journal = racine / "xdg/state/trimora-viewer/log.txt";
  ASSERT_EQ(demarrerPuisArreter(journal, 1500), "");
  EXPECT_EQ(chemins(maison), std::vector<std::string>{});
  for (const std::string& c : chemins(racine / "xdg")) {
    const bool programme = c.rfind("config/trimora-viewer/", 0) == 0 || c.rfind("data/trimora-viewer/", 0) == 0 ||
                           c.rfind("state/trimora-viewer/", 0) == 0 || c.rfind("cache/", 0) == 0 ||
                           c.rfind("run/", 0) == 0;
    EXPECT_TRUE(programme) << c;
  }
  EXPECT_TRUE(fs::is_regular_file(racine / "xdg/config/trimora-viewer/cnfViewer.xml"));
  EXPECT_FALSE(fs::exists(racine / "xdg/data/applications"));
  attendreJournalUtf8(journal);
  EXPECT_EQ(compteur.connexions(), 0);
}

// The settings a user left: the version server on this machine, the check on or off.
void ecrireReglagesVersion(const fs::path& p_fichier, const std::string& p_serveur, bool p_verifier) {
  fs::create_directories(p_fichier.parent_path());
  t_KwoXMLIniFile reglages(p_fichier.string());
  reglages.OpenKey(std::string(kViewerRegistryPath) + "KwoOnlineServices", true);
  reglages.WriteString("Host", "Value", p_serveur);
  reglages.CloseKey();
  reglages.OpenKey(std::string(kViewerRegistryPath) + "Misc", true);
  reglages.WriteBool("CheckNewVersionAtStart", "Active", p_verifier);
  reglages.CloseKey();
  reglages.SaveData();
}

TEST_F(PremierDemarrage, TheVersionServerIsAskedOnlyWhenTheUserAllowedIt) {
  const fs::path reglages = maison / ".config/trimora-viewer/cnfViewer.xml";
  const fs::path journal = maison / ".local/state/trimora-viewer/log.txt";
  ecrireReglagesVersion(reglages, "https://" + compteur.adresse() + "/", /*p_verifier=*/false);
  ASSERT_EQ(demarrerPuisArreter(journal, 3000), "");
  EXPECT_EQ(compteur.connexions(), 0) << "a request left the viewer with the check off";

  // The same start with the check on reaches the server: the counter does see requests.
  uint32_t drapeaux = 0;
  if (!InternetConnecte(drapeaux)) GTEST_SKIP() << "no network interface: the viewer asks nothing then";
  ecrireReglagesVersion(reglages, "https://" + compteur.adresse() + "/", /*p_verifier=*/true);
  ASSERT_EQ(demarrerPuisArreter(journal, 3000), "");
  EXPECT_GE(compteur.connexions(), 1);
}

}  // namespace first_start_test
