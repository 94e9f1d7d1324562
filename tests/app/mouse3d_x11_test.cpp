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
#include "x11_session.h"

namespace mouse3d_x11_test {

namespace fs = std::filesystem;
using testsupport::FakeSpnavDaemon;

using namespace x11_session;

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
    const std::string manquant = programmeManquant({"Xvfb", "openbox", "xdotool", "import"});
    if (!manquant.empty()) GTEST_SKIP() << manquant << " is missing (install xvfb, openbox, xdotool, imagemagick)";
    const std::string erreur = serveur.demarrer(200, 1280, 800);
    ASSERT_EQ(erreur, "");
    affichage = serveur.affichage;
  }
  void TearDown() override {
    arreter(viewer);
    serveur.arreterTout();
  }
  void demarrerViewer(const std::string& p_socket) {
    const std::string maison = dossier / "home";
    dossier.write("home/.config/trimora-viewer/registry.xml", kRegistre);
    viewer = lancer({TRIMORA_VIEWER_EXE},
                    {"DISPLAY=" + affichage, "HOME=" + maison, "XDG_CONFIG_HOME=" + maison + "/.config",
                     "XDG_DATA_HOME=" + maison + "/.local/share", "QT_QPA_PLATFORM=xcb", "SPNAV_SOCKET=" + p_socket});
  }
  std::string fenetrePrincipale() { return attendreFenetre(affichage, "^Trimora-Viewer$", 40); }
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
  t_serveurX serveur;
  pid_t viewer = 0;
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
  // A loaded machine may take a while to get to the motion: the picture is watched until
  // it changes.
  std::string apres = avant;
  for (int i = 0; i < 40 && apres == avant; ++i) {
    attendre(500);
    apres = pixels(fenetre);
  }
  EXPECT_NE(apres, avant) << "the 3D view did not move";
  // The daemon goes away: the program goes on, and its window still answers.
  demon.close();
  attendre(500);
  EXPECT_EQ(waitpid(viewer, nullptr, WNOHANG), 0) << "the program ended";
  EXPECT_EQ(fenetrePrincipale(), fenetre);
}

}  // namespace mouse3d_x11_test
