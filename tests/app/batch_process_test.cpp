// The real program in batch mode, started as a user does (a separate process with a home
// and a batch folder of its own) under the display variables a user may have: it serves
// a good project, a damaged one and the sample again, keeps running, and stops cleanly on
// SIGTERM. The processes run side by side: each waits 2 s per request.

#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/gif_blocs_test.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

extern char** environ;

namespace batch_process_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: the machine may be busy; a served request normally takes 2 to 3 s.
constexpr auto kAttenteMax = 60s;
constexpr auto kArretMax = 20s;

// The variables the test decides on; the rest of the environment is inherited.
const char* const kVariablesDecidees[] = {"DISPLAY",        "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "HOME",
                                          "XDG_CONFIG_HOME", "XDG_STATE_HOME",  "XDG_DATA_HOME",   "XDG_RUNTIME_DIR"};

bool attendre(const std::function<bool()>& p_condition, std::chrono::seconds p_max = kAttenteMax) {
  const auto fin = std::chrono::steady_clock::now() + p_max;
  while (!p_condition()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::string lireTexte(const fs::path& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// "trimora-viewer batch" with its home, settings and state folders under p_racine, its
// output in p_racine/output.txt; killed when the test ends without stopping it.
class t_viewerBatch {
public:
  t_viewerBatch(const fs::path& p_racine, const std::vector<std::string>& p_variables) : f_racine(p_racine) {
    fs::create_directories(p_racine / "home/config");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      bool decidee = false;
      for (const char* nom : kVariablesDecidees) decidee |= v.rfind(std::string(nom) + "=", 0) == 0;
      if (!decidee) env.push_back(v);
    }
    env.push_back("HOME=" + (p_racine / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (p_racine / "home/config").string());
    env.push_back("XDG_STATE_HOME=" + (p_racine / "state").string());
    env.insert(env.end(), p_variables.begin(), p_variables.end());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string programme = TRIMORA_VIEWER_EXE, batch = "batch";
    char* argv[] = {programme.data(), batch.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string sortie = (p_racine / "output.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&f_pid, programme.c_str(), &actions, nullptr, argv, envp.data()) != 0) f_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~t_viewerBatch() {
    if (f_pid <= 0) return;
    ::kill(f_pid, SIGKILL);
    ::waitpid(f_pid, nullptr, 0);
  }
  t_viewerBatch(const t_viewerBatch&) = delete;
  t_viewerBatch& operator=(const t_viewerBatch&) = delete;

  bool demarre() const { return f_pid > 0; }
  fs::path dossier() const { return f_racine / "state/trimora-viewer/batch"; }
  std::string sortie() const { return lireTexte(f_racine / "output.txt"); }
  bool enMarche() {
    if (f_pid <= 0) return false;
    int statut = 0;
    if (::waitpid(f_pid, &statut, WNOHANG) == 0) return true;
    f_pid = -1;
    return false;
  }
  // Written under another name, then renamed: the program never sees half a request.
  void demander(const std::string& p_nom, const std::string& p_projet) {
    fs::create_directories(dossier());
    const fs::path temp = dossier() / (p_nom + ".part");
    std::ofstream(temp, std::ios::binary) << p_projet << "\r\n";
    fs::rename(temp, dossier() / (p_nom + ".trvbatch"));
  }
  // SIGTERM, then the exit status; nullopt when it did not end in time or ended by a signal.
  std::optional<int> arreter() {
    if (f_pid <= 0) return std::nullopt;
    ::kill(f_pid, SIGTERM);
    int statut = 0;
    const bool fini = attendre([&] { return ::waitpid(f_pid, &statut, WNOHANG) == f_pid; }, kArretMax);
    if (!fini) return std::nullopt;
    f_pid = -1;
    if (!WIFEXITED(statut)) return std::nullopt;
    return WEXITSTATUS(statut);
  }

private:
  fs::path f_racine;
  pid_t f_pid = -1;
};

// A private X server (Xvfb) on a free display number, when the machine has one.
class t_serveurX {
public:
  t_serveurX() {
    int tube[2];
    if (::pipe(tube) != 0) return;
    std::string fd = std::to_string(tube[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&f_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) f_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    // The server writes its display number once it accepts connections.
    std::string numero;
    char c = 0;
    while (f_pid > 0 && ::read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
    ::close(tube[0]);
    if (!numero.empty()) f_display = ":" + numero;
  }
  ~t_serveurX() {
    if (f_pid <= 0) return;
    ::kill(f_pid, SIGTERM);
    ::waitpid(f_pid, nullptr, 0);
  }
  t_serveurX(const t_serveurX&) = delete;
  t_serveurX& operator=(const t_serveurX&) = delete;
  // Empty when no server could be started.
  const std::string& display() const { return f_display; }

private:
  pid_t f_pid = -1;
  std::string f_display;
};

// What one process did with the three requests.
struct t_bilan {
  bool demarre = false, premiereImage = false, requeteEndommageeServie = false, derniereImage = false;
  bool enMarcheAvantArret = false;
  // The windows mapped on the display while the process served (xdotool's ids).
  std::string fenetresVisibles;
  std::optional<int> statutArret;
  std::vector<std::string> contenu;
  std::string sortie;
};

t_bilan servirTroisRequetes(const fs::path& p_racine, const std::vector<std::string>& p_variables,
                            const std::string& p_bon, const std::string& p_endommage) {
  t_bilan b;
  t_viewerBatch viewer(p_racine, p_variables);
  b.demarre = viewer.demarre();
  if (!b.demarre) return b;
  const fs::path d = viewer.dossier();
  // One at a time, so that the damaged project replaces an open one and the last request
  // comes after a failure.
  viewer.demander("good", p_bon);
  b.premiereImage = attendre([&] { return fs::exists(d / "good.gif") || !viewer.enMarche(); }) &&
                    fs::exists(d / "good.gif");
  for (const std::string& v : p_variables)
    if (v.rfind("DISPLAY=", 0) == 0 && v != "DISPLAY=:397") {
      FILE* f = popen((v + " xdotool search --onlyvisible --name . 2>/dev/null").c_str(), "r");
      char tampon[256];
      while (f && fgets(tampon, sizeof tampon, f)) b.fenetresVisibles += tampon;
      if (f) pclose(f);
    }
  viewer.demander("damaged", p_endommage);
  b.requeteEndommageeServie = attendre([&] { return !fs::exists(d / "damaged.trvbatch") || !viewer.enMarche(); }) &&
                              !fs::exists(d / "damaged.trvbatch");
  viewer.demander("again", p_bon);
  b.derniereImage = attendre([&] { return fs::exists(d / "again.gif") || !viewer.enMarche(); }) &&
                    fs::exists(d / "again.gif");
  b.enMarcheAvantArret = viewer.enMarche();
  b.statutArret = viewer.arreter();
  std::error_code e;
  for (const auto& f : fs::directory_iterator(d, e)) b.contenu.push_back(f.path().filename().string());
  std::sort(b.contenu.begin(), b.contenu.end());
  b.sortie = viewer.sortie();
  return b;
}

// A valid one-frame GIF whose key is transparent and that shows the sample's sails (their
// light cloths) with their seams (red).
void verifierImage(const fs::path& p_gif) {
  SCOPED_TRACE(p_gif.string());
  const std::vector<uint8_t> octets = gif_blocs_test::LireOctets(p_gif.string());
  const gif_blocs_test::FichierGif gif = gif_blocs_test::AnalyserGif(octets);
  ASSERT_TRUE(gif.valide);
  EXPECT_EQ(gif.signature, "GIF89a");
  ASSERT_EQ(gif.trames.size(), 1u);
  EXPECT_TRUE(gif.trames[0].controle.transparent);
  const std::vector<QImage> images = gif_blocs_test::DecoderParQt(octets);
  ASSERT_EQ(images.size(), 1u);
  const QImage& image = images[0];
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  int64_t opaques = 0, voile = 0, coutures = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) == 0) continue;
      ++opaques;
      // The sails' cloths: light, or the genoa's blue head.
      if (qGray(p) > 170 || qBlue(p) > qRed(p) + 30) ++voile;
      if (qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 40) ++coutures;
    }
  EXPECT_GT(opaques, 1000);
  EXPECT_GT(voile, opaques / 2) << "opaque " << opaques;
  EXPECT_GT(coutures, 20) << "opaque " << opaques;
}

TEST(BatchProcess, ServesGoodAndDamagedProjectsWhateverTheDisplayAndStopsCleanly) {
  viewer_app::viewerApplication();
  const fs::path racine = fs::path(TRIMORA_TEST_WORK_DIR) / "batch_process";
  fs::remove_all(racine);
  fs::create_directories(racine);
  const std::string bon = (racine / "projects/sample.trj").string();
  ASSERT_TRUE(testsupport::WriteSampleProject(bon));
  const std::vector<uint8_t> octets = testsupport::SampleProjectBytes();
  const std::string endommage = (racine / "projects/damaged.trj").string();
  std::ofstream(endommage, std::ios::binary).write(reinterpret_cast<const char*>(octets.data()),
                                                   std::streamsize(octets.size() / 2));
  struct Cas {
    const char* nom;
    std::vector<std::string> variables;
  };
  // A display that does not exist: the offscreen platform must not reach for it, and
  // without a platform variable the viewer falls back to drawing in memory.
  std::vector<Cas> cas = {
      {"offscreen_missing_display", {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:397"}},
      {"offscreen_no_display", {"QT_QPA_PLATFORM=offscreen"}},
      {"no_platform_variable", {}},
      {"missing_display_only", {"DISPLAY=:397"}},
  };
  // A display that is there: the offscreen platform could reach GL through it, yet cannot
  // show a GL widget (the crash this guards against); without a platform variable nothing
  // shows on it either, and the pictures are drawn headless all the same.
  t_serveurX serveur;
  if (!serveur.display().empty()) {
    cas.push_back({"offscreen_real_display", {"QT_QPA_PLATFORM=offscreen", "DISPLAY=" + serveur.display()}});
    cas.push_back({"real_display_only", {"DISPLAY=" + serveur.display()}});
  } else {
    std::printf("No Xvfb on this machine: the cases with a real display are left out.\n");
  }
  std::vector<t_bilan> bilans(cas.size());
  std::vector<std::thread> fils;
  for (size_t i = 0; i < cas.size(); ++i)
    fils.emplace_back([&, i] { bilans[i] = servirTroisRequetes(racine / cas[i].nom, cas[i].variables, bon, endommage); });
  for (std::thread& f : fils) f.join();
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].nom);
    const t_bilan& b = bilans[i];
    ASSERT_TRUE(b.demarre);
    EXPECT_TRUE(b.premiereImage) << b.sortie;
    EXPECT_TRUE(b.requeteEndommageeServie) << b.sortie;
    EXPECT_TRUE(b.derniereImage) << b.sortie;
    EXPECT_TRUE(b.enMarcheAvantArret) << b.sortie;
    EXPECT_EQ(b.statutArret, std::optional<int>(0)) << b.sortie;
    EXPECT_EQ(b.contenu, std::vector<std::string>({"again.gif", "good.gif"}));
    // The damaged project's message went to the output, not to a window; nothing was asked.
    EXPECT_NE(b.sortie.find("Invalid file \"damaged.trj\". Please contact your designer"), std::string::npos) << b.sortie;
    EXPECT_EQ(b.sortie.find("Add project to current one"), std::string::npos) << b.sortie;
    EXPECT_EQ(b.sortie.find("QOpenGLWidget"), std::string::npos) << b.sortie;
    for (const char* gif : {"good.gif", "again.gif"})
      if (std::find(b.contenu.begin(), b.contenu.end(), gif) != b.contenu.end())
        verifierImage(racine / cas[i].nom / "state/trimora-viewer/batch" / gif);
    EXPECT_EQ(b.fenetresVisibles, "") << "batch mode showed a window";
  }
  // One request gives one picture, whatever the display: the same size and framing, pixels
  // equal within a small tolerance (the GIF's palette may round a shade differently).
  const std::vector<QImage> reference =
      gif_blocs_test::DecoderParQt(gif_blocs_test::LireOctets((racine / cas[0].nom / "state/trimora-viewer/batch/good.gif").string()));
  ASSERT_EQ(reference.size(), 1u);
  for (size_t i = 1; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].nom);
    const std::vector<QImage> images = gif_blocs_test::DecoderParQt(
        gif_blocs_test::LireOctets((racine / cas[i].nom / "state/trimora-viewer/batch/good.gif").string()));
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(images[0].size(), reference[0].size());
    int64_t differents = 0;
    for (int y = 0; y < images[0].height(); ++y)
      for (int x = 0; x < images[0].width(); ++x) {
        const QRgb a = images[0].pixel(x, y), r = reference[0].pixel(x, y);
        if (qAlpha(a) != qAlpha(r) || std::abs(qRed(a) - qRed(r)) + std::abs(qGreen(a) - qGreen(r)) +
                                              std::abs(qBlue(a) - qBlue(r)) > 24)
          ++differents;
      }
    EXPECT_LE(differents, int64_t(images[0].width()) * images[0].height() / 200);
  }
}

}  // namespace batch_process_test
