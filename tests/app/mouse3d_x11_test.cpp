// The real program with a 3D mouse: started on a real X server with a window manager
// (Xvfb, openbox) and the 3D mouse turned on in the user's settings, it connects to a
// stand-in space-mouse daemon named by SPNAV_SOCKET, and the daemon's motion events turn the
// 3D view. Skipped with a message where those programs are missing.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_spnav_daemon.h"
#include "support/temp_folder.h"

namespace mouse3d_x11_test {

namespace fs = std::filesystem;
using testsupport::FakeSpnavDaemon;

bool programme(const std::string& p_nom) {
  return std::system(("command -v " + p_nom + " >/dev/null 2>&1").c_str()) == 0;
}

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

void attendre(int p_ms) { std::this_thread::sleep_for(std::chrono::milliseconds(p_ms)); }

std::string sortie(const std::string& p_affichage, const std::string& p_commande) {
  std::string texte;
  FILE* f = popen(("DISPLAY=" + p_affichage + " " + p_commande + " 2>/dev/null").c_str(), "r");
  if (!f) return texte;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, f)) texte += tampon;
  pclose(f);
  return texte;
}

// The user's settings with the 3D mouse turned on, in camera mode.
const char* const kRegistre = R"(<?xml version="1.0" encoding="UTF-8"?>
<Registry>
  <Key Name="HKEY_CURRENT_USER"><Key Name="Software"><Key Name="qlm"><Key Name="Trimora2KViewer">
    <Key Name="View3D"><Key Name="3DConnexionDevice">
      <Value Name="Active" Type="REG_SZ" Data="1" />
      <Value Name="NavigationMode" Type="REG_SZ" Data="1" />
    </Key></Key>
  </Key></Key></Key></Key>
</Registry>
)";

class Souris3DX11 : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* p : {"Xvfb", "openbox", "xdotool", "import"})
      if (!programme(p)) GTEST_SKIP() << p << " is missing (install xvfb, openbox, xdotool, imagemagick)";
    for (int n = 200 + int(getpid() % 50); n < 400; ++n)
      if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        affichage = ":" + std::to_string(n);
        break;
      }
    ASSERT_FALSE(affichage.empty());
    xvfb = lancer({"Xvfb", affichage, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
    const std::string socketX = "/tmp/.X11-unix/X" + affichage.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socketX); ++i) attendre(50);
    ASSERT_TRUE(fs::exists(socketX)) << "Xvfb did not start";
    wm = lancer({"openbox"}, {"DISPLAY=" + affichage});
    attendre(500);
  }
  void TearDown() override {
    arreter(viewer);
    arreter(wm);
    arreter(xvfb);
  }
  void demarrerViewer(const std::string& p_socket) {
    const std::string maison = dossier / "home";
    dossier.write("home/.config/trimora-viewer/registry.xml", kRegistre);
    viewer = lancer({TRIMORA_VIEWER_EXE},
                    {"DISPLAY=" + affichage, "HOME=" + maison, "XDG_CONFIG_HOME=" + maison + "/.config",
                     "XDG_DATA_HOME=" + maison + "/.local/share", "QT_QPA_PLATFORM=xcb", "SPNAV_SOCKET=" + p_socket});
  }
  std::string fenetrePrincipale() {
    for (int i = 0; i < 400; ++i) {
      std::istringstream ids(sortie(affichage, "xdotool search --onlyvisible --name '^Trimora-Viewer$'"));
      std::string id;
      if (ids >> id) return id;
      attendre(100);
    }
    return "";
  }
  // The window's pixels, as raw bytes (no time stamps).
  std::string pixels(const std::string& p_fenetre) {
    const std::string fichier = dossier / "vue.ppm";
    fs::remove(fichier);
    sortie(affichage, "import -window " + p_fenetre + " ppm:" + fichier);
    std::ifstream f(fichier, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // The pixels once two looks half a second apart agree.
  std::string pixelsStables(const std::string& p_fenetre) {
    std::string avant = pixels(p_fenetre);
    for (int i = 0; i < 20; ++i) {
      attendre(500);
      std::string apres = pixels(p_fenetre);
      if (apres == avant) return apres;
      avant = std::move(apres);
    }
    return avant;
  }

  testsupport::TempFolder dossier;
  std::string affichage;
  pid_t xvfb = 0, wm = 0, viewer = 0;
};

TEST_F(Souris3DX11, TheProgramConnectsAtStartAndTheDaemonsMotionTurnsTheView) {
  const std::string socket = dossier / "spnav.sock";
  FakeSpnavDaemon demon(socket);
  demarrerViewer(socket);
  ASSERT_TRUE(demon.client(40000)) << "the program did not connect to the daemon";
  const std::string fenetre = fenetrePrincipale();
  ASSERT_FALSE(fenetre.empty());
  const std::string avant = pixelsStables(fenetre);
  ASSERT_FALSE(avant.empty()) << "no picture of the window";
  // A turn of the cap about the vertical axis.
  for (int i = 0; i < 10; ++i) demon.send({FakeSpnavDaemon::kMotion, 0, 0, 0, 0, 3000, 0, 16});
  const std::string apres = pixelsStables(fenetre);
  EXPECT_NE(apres, avant) << "the 3D view did not move";
  // The daemon goes away: the program goes on, and its window still answers.
  demon.close();
  attendre(500);
  EXPECT_EQ(waitpid(viewer, nullptr, WNOHANG), 0) << "the program ended";
  EXPECT_EQ(fenetrePrincipale(), fenetre);
}

}  // namespace mouse3d_x11_test
