// The real program on a real X server with a window manager (Xvfb, openbox, xdotool):
// popup menus and window geometry behave there as a user sees them, not as offscreen.
// Skipped with a message where those programs are missing.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace x11_program_test {

namespace fs = std::filesystem;

bool programme(const std::string& p_nom) {
  return std::system(("command -v " + p_nom + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with the environment given on top of ours; its process id.
pid_t lancer(const std::vector<std::string>& p_arguments, const std::vector<std::string>& p_environnement) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : p_environnement) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : p_arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  freopen("/dev/null", "w", stdout);
  freopen("/dev/null", "w", stderr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void arreter(pid_t p_pid) {
  if (p_pid <= 0) return;
  kill(p_pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(p_pid, nullptr, WNOHANG) == p_pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(p_pid, SIGKILL);
  waitpid(p_pid, nullptr, 0);
}

// The output of a shell command run on the test's display.
std::string sortie(const std::string& p_affichage, const std::string& p_commande) {
  std::string texte;
  FILE* f = popen(("DISPLAY=" + p_affichage + " " + p_commande + " 2>/dev/null").c_str(), "r");
  if (!f) return texte;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, f)) texte += tampon;
  pclose(f);
  return texte;
}

// The mapped top-level windows of the screen, as xwininfo lists them: "id w x h +x +y".
std::vector<std::string> fenetresVisibles(const std::string& p_affichage) {
  std::vector<std::string> r;
  std::istringstream lignes(sortie(p_affichage, "xwininfo -root -children"));
  std::string ligne;
  while (std::getline(lignes, ligne))
    if (ligne.find("0x") != std::string::npos && ligne.find("has no name") == std::string::npos) r.push_back(ligne);
  return r;
}

struct t_geometrie {
  int x = 0, y = 0, largeur = 0, hauteur = 0;
};
// A window's geometry on the screen, frame excluded, as xwininfo gives it.
t_geometrie geometrie(const std::string& p_affichage, const std::string& p_fenetre) {
  t_geometrie g;
  std::istringstream lignes(sortie(p_affichage, "xwininfo -id " + p_fenetre));
  std::string ligne;
  auto valeur = [&ligne](const char* p_cle, int& pv_valeur) {
    const size_t i = ligne.find(p_cle);
    if (i != std::string::npos) pv_valeur = std::atoi(ligne.c_str() + i + std::string(p_cle).size());
  };
  while (std::getline(lignes, ligne)) {
    valeur("Absolute upper-left X:", g.x);
    valeur("Absolute upper-left Y:", g.y);
    valeur("Width:", g.largeur);
    valeur("Height:", g.hauteur);
  }
  return g;
}

// The first visible window of a process whose name matches, waiting for it.
std::string attendreFenetre(const std::string& p_affichage, const std::string& p_nom, int p_secondes) {
  for (int i = 0; i < p_secondes * 10; ++i) {
    std::istringstream ids(sortie(p_affichage, "xdotool search --onlyvisible --name '" + p_nom + "'"));
    std::string id;
    if (ids >> id) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

void attendre(int p_ms) { std::this_thread::sleep_for(std::chrono::milliseconds(p_ms)); }

constexpr int kLargeurEcran = 1280, kHauteurEcran = 800;

class ProgrammeX11 : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* p : {"Xvfb", "openbox", "xdotool", "xwininfo"})
      if (!programme(p)) GTEST_SKIP() << p << " is missing (install xvfb, openbox, xdotool, x11-utils)";
    // A display number of our own.
    for (int n = 140 + int(getpid() % 50); n < 400; ++n)
      if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        affichage = ":" + std::to_string(n);
        break;
      }
    ASSERT_FALSE(affichage.empty());
    xvfb = lancer({"Xvfb", affichage, "-screen", "0", std::to_string(kLargeurEcran) + "x" + std::to_string(kHauteurEcran) + "x24",
                   "-nolisten", "tcp"},
                  {});
    const std::string socket = "/tmp/.X11-unix/X" + affichage.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) attendre(50);
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";
    const std::string env = "DISPLAY=" + affichage;
    wm = lancer({"openbox"}, {env});
    attendre(500);
    exemple = dossier / "sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(exemple));
    const std::string maison = dossier / "home";
    fs::create_directories(maison);
    viewer = lancer({TRIMORA_VIEWER_EXE, exemple},
                    {env, "HOME=" + maison, "XDG_CONFIG_HOME=" + maison + "/.config",
                     "XDG_DATA_HOME=" + maison + "/.local/share", "QT_QPA_PLATFORM=xcb"});
    principale = attendreFenetre(affichage, "sample.trj - Trimora-Viewer", 40);
    ASSERT_FALSE(principale.empty()) << "the main window did not show with the file's name";
    // The windows that come with the project (its sun position window) show by then.
    attendre(3000);
  }
  void TearDown() override {
    arreter(viewer);
    arreter(wm);
    arreter(xvfb);
  }
  std::string xdotool(const std::string& p_arguments) { return sortie(affichage, "xdotool " + p_arguments); }

  testsupport::TempFolder dossier;
  std::string affichage, exemple, principale;
  pid_t xvfb = 0, wm = 0, viewer = 0;
};

TEST_F(ProgrammeX11, TheMainWindowIsTheOnlyWindowAtStartAndFitsTheScreen) {
  std::istringstream ids(xdotool("search --onlyvisible --pid " + std::to_string(viewer)));
  std::vector<std::string> fenetres;
  for (std::string id; ids >> id;) fenetres.push_back(id);
  // The sample has sun shadows on: opening it shows the sun position window as well.
  const std::string soleil = attendreFenetre(affichage, "^Sun position parameters", 3);
  std::vector<std::string> autres;
  for (const std::string& f : fenetres)
    if (f != soleil) autres.push_back(f);
  ASSERT_EQ(autres.size(), 1u);
  EXPECT_EQ(autres[0], principale);
  const t_geometrie g = geometrie(affichage, principale);
  EXPECT_GE(g.y, 10) << "the title bar must stay on the screen";
  EXPECT_GE(g.largeur, 400);
  EXPECT_GE(g.x, 0);
  EXPECT_LE(g.x + g.largeur, kLargeurEcran);
  EXPECT_LE(g.y + g.hauteur, kHauteurEcran);
}

// The "Options" button at the top right of the view: a click there opens a menu window.
TEST_F(ProgrammeX11, AClickOnTheOptionsButtonOfTheMaximisedWindowOpensItsMenu) {
  // Maximised by the window manager: a double click on the title bar.
  const t_geometrie avant = geometrie(affichage, principale);
  xdotool("mousemove " + std::to_string(avant.x + avant.largeur / 2) + " " + std::to_string(std::max(2, avant.y - 10)) +
          " click --repeat 2 --delay 80 1");
  attendre(800);
  const t_geometrie g = geometrie(affichage, principale);
  const size_t fenetresAvant = fenetresVisibles(affichage).size();
  // The button lies right of the quick bar, under the toolbars: try the rows below them.
  bool ouvert = false;
  for (int y = 36; y < 140 && !ouvert; y += 6) {
    xdotool("mousemove " + std::to_string(g.x + g.largeur - 20) + " " + std::to_string(g.y + y) + " click 1");
    attendre(300);
    ouvert = fenetresVisibles(affichage).size() > fenetresAvant;
    if (!ouvert) continue;
    // A menu window at the right edge, listing the options.
    xdotool("key Escape");
  }
  EXPECT_TRUE(ouvert) << "no menu window appeared";
}

TEST_F(ProgrammeX11, TheSetupWindowFitsTheScreen) {
  // Maximised by the window manager (a double click on the title bar), the "Tools" button
  // stands near the right end of the toolbar row; its first entry is "Setup".
  const t_geometrie avant = geometrie(affichage, principale);
  xdotool("mousemove " + std::to_string(avant.x + avant.largeur / 2) + " " + std::to_string(std::max(2, avant.y - 10)) +
          " click --repeat 2 --delay 80 1");
  attendre(800);
  const t_geometrie g = geometrie(affichage, principale);
  // The screen before the setup window opens.
  const std::string ecranAvant = dossier / "avant.png", ecranApres = dossier / "apres.png";
  const bool captures = programme("import");
  if (captures) sortie(affichage, "import -window root " + ecranAvant);
  std::string setup;
  for (int x = g.x + g.largeur - 80; x > g.x + g.largeur - 160 && setup.empty(); x -= 8) {
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(g.y + 14) + " click 1");
    attendre(300);
    xdotool("key Down Return");
    setup = attendreFenetre(affichage, "^Setup$", 1);
    if (setup.empty()) {
      // Another menu's first entry, or no menu: whatever opened is closed again.
      xdotool("key Escape");
      attendre(200);
    }
  }
  ASSERT_FALSE(setup.empty()) << "the setup window could not be opened from the Tools button";
  const t_geometrie s = geometrie(affichage, setup);
  EXPECT_LE(s.hauteur, kHauteurEcran - 20);
  EXPECT_GE(s.y, 10);
  EXPECT_LE(s.y + s.hauteur, kHauteurEcran);
  EXPECT_LE(s.x + s.largeur, kLargeurEcran);
  // Behind the modal window the 3D view keeps its picture, also once the window has moved
  // over it: around the window, the screen is as it was before.
  if (captures) {
    xdotool("windowmove " + setup + " 0 " + std::to_string(g.y + 60));
    attendre(600);
    xdotool("windowmove " + setup + " " + std::to_string(kLargeurEcran - s.largeur) + " " + std::to_string(g.y + 60));
    attendre(1200);
    const t_geometrie ici = geometrie(affichage, setup);
    sortie(affichage, "import -window root " + ecranApres);
    const QImage image0(QString::fromStdString(ecranAvant)), image1(QString::fromStdString(ecranApres));
    ASSERT_FALSE(image0.isNull());
    ASSERT_EQ(image0.size(), image1.size());
    const QRect fenetreSetup(ici.x - 10, ici.y - 30, ici.largeur + 20, ici.hauteur + 40);
    int compares = 0, changes = 0;
    for (int y = g.y + 40; y < std::min(image0.height(), g.y + g.hauteur); ++y)
      for (int x = g.x; x < std::min(image0.width(), g.x + g.largeur); ++x) {
        if (fenetreSetup.contains(x, y)) continue;
        ++compares;
        const QRgb a = image0.pixel(x, y), b = image1.pixel(x, y);
        if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 30) ++changes;
      }
    ASSERT_GT(compares, 10000);
    EXPECT_LT(changes, compares / 100) << "the 3D view lost its picture behind the setup window";
  }
  xdotool("key Escape");
}

}  // namespace x11_program_test
