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
#include "x11_session.h"

namespace x11_program_test {

namespace fs = std::filesystem;

using namespace x11_session;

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

constexpr int kLargeurEcran = 1280, kHauteurEcran = 800;

class ProgrammeX11 : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string manquant = programmeManquant({"Xvfb", "openbox", "xdotool", "xwininfo"});
    if (!manquant.empty()) GTEST_SKIP() << manquant << " is missing (install xvfb, openbox, xdotool, x11-utils)";
    const std::string erreur = serveur.demarrer(140, kLargeurEcran, kHauteurEcran);
    ASSERT_EQ(erreur, "");
    affichage = serveur.affichage;
    const std::string env = "DISPLAY=" + affichage;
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
    serveur.arreterTout();
  }
  std::string xdotool(const std::string& p_arguments) { return sortie(affichage, "xdotool " + p_arguments); }

  testsupport::TempFolder dossier;
  std::string affichage, exemple, principale;
  t_serveurX serveur;
  pid_t viewer = 0;
};

TEST_F(ProgrammeX11, TheMainWindowIsTheOnlyWindowAtStartAndFitsTheScreen) {
  // The sample has sun shadows on: opening it shows the sun position window as well. On a
  // loaded machine the splash may still be going: the windows are looked at until it is.
  const std::string soleil = attendreFenetre(affichage, "^Sun position parameters", 3);
  std::vector<std::string> autres;
  for (int essai = 0; essai < 20; ++essai) {
    std::istringstream ids(xdotool("search --onlyvisible --pid " + std::to_string(viewer)));
    autres.clear();
    for (std::string id; ids >> id;)
      if (id != soleil) autres.push_back(id);
    if (autres.size() == 1) break;
    attendre(500);
  }
  std::string noms;
  for (const std::string& f : autres) noms += " \"" + xdotool("getwindowname " + f) + "\"";
  ASSERT_EQ(autres.size(), 1u) << "visible windows:" << noms;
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
