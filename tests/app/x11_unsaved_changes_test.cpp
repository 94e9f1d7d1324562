// The real program on a real X server (Xvfb, openbox, xdotool): a material given to a panel
// of the sample's mainsail, then the window closed through the window manager, shows the
// save question window. Skipped with a message where those programs are missing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/project_fixture.h"
#include "support/temp_folder.h"
#include "x11_session.h"

namespace x11_unsaved_changes_test {

namespace fs = std::filesystem;
using namespace x11_session;

// Where the first window (maximised on the 1280 x 800 screen, the sail chart docked on its
// right) shows the sample, from its client area's top left: the "Materials" button, the
// "Head" row of the materials list once shown, and points on the body panels of the
// mainsail in the saved view.
constexpr int kMateriauxX = 400, kMateriauxY = 15;
constexpr int kTeteX = 29, kTeteY = 74;
const std::vector<std::pair<int, int>> kPanneauxGrandVoile = {{400, 421}, {395, 461}, {405, 501}};
constexpr int kFenetreSelection[4] = {330, 330, 460, 560};

class FermetureX11 : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string manquant = programmeManquant({"Xvfb", "openbox", "xdotool", "xwininfo"});
    if (!manquant.empty()) GTEST_SKIP() << manquant << " is missing (install xvfb, openbox, xdotool, x11-utils)";
    ASSERT_EQ(serveur.demarrer(180, 1280, 800), "");
    const std::string exemple = dossier / "sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(exemple));
    const std::string maison = dossier / "home";
    fs::create_directories(maison);
    viewer = lancer({TRIMORA_VIEWER_EXE, exemple},
                    {"DISPLAY=" + serveur.affichage, "HOME=" + maison, "XDG_CONFIG_HOME=" + maison + "/.config",
                     "XDG_DATA_HOME=" + maison + "/.local/share", "QT_QPA_PLATFORM=xcb"});
    principale = attendreFenetre(serveur.affichage, "sample.trj - Trimora-Viewer", 40);
    ASSERT_FALSE(principale.empty()) << "the main window did not show with the file's name";
    // The window manager maximises the window once it shows, then the chart docks and the
    // view frames the boat beside it: the clicks wait for that layout. Generous, as on a busy
    // machine the window manager may take its time.
    bool maximisee = false;
    for (int i = 0; i < 100 && !maximisee; ++i) {
      maximisee = geometrie().first >= 1270;
      if (!maximisee) attendre(200);
    }
    ASSERT_TRUE(maximisee) << "the main window was not maximised";
    attendre(3000);
  }
  void TearDown() override {
    arreter(viewer);
    serveur.arreterTout();
  }
  std::string xdotool(const std::string& p_arguments) { return sortie(serveur.affichage, "xdotool " + p_arguments); }
  // The client area's width and its top left on the screen.
  std::pair<int, std::pair<int, int>> geometrie() {
    int x = 0, y = 0, largeur = 0;
    std::istringstream lignes(sortie(serveur.affichage, "xwininfo -id " + principale));
    for (std::string ligne; std::getline(lignes, ligne);) {
      if (const size_t i = ligne.find("Absolute upper-left X:"); i != std::string::npos) x = std::stoi(ligne.substr(i + 22));
      if (const size_t i = ligne.find("Absolute upper-left Y:"); i != std::string::npos) y = std::stoi(ligne.substr(i + 22));
      if (const size_t i = ligne.find("Width:"); i != std::string::npos) largeur = std::stoi(ligne.substr(i + 6));
    }
    return {largeur, {x, y}};
  }
  // A click at a point of the main window's client area.
  void cliquer(int p_x, int p_y) {
    const auto [x, y] = geometrie().second;
    xdotool("mousemove " + std::to_string(x + p_x) + " " + std::to_string(y + p_y) + " click 1");
    attendre(800);
  }

  testsupport::TempFolder dossier;
  t_serveurX serveur;
  std::string principale;
  pid_t viewer = 0;
};

TEST_F(FermetureX11, ClosingAfterAMaterialClickShowsTheSaveQuestion) {
  cliquer(kMateriauxX, kMateriauxY);
  attendre(2000);  // the materials panel docks and the view may frame the boat again
  cliquer(kTeteX, kTeteY);
  for (const auto& [x, y] : kPanneauxGrandVoile) cliquer(x, y);
  // And a selection window over the mainsail's body, which takes the panels it encloses
  // wherever the view has put them within it.
  const auto [x, y] = geometrie().second;
  xdotool("mousemove " + std::to_string(x + kFenetreSelection[0]) + " " + std::to_string(y + kFenetreSelection[1]) +
          " keydown shift mousedown 1 mousemove " + std::to_string(x + kFenetreSelection[2]) + " " +
          std::to_string(y + kFenetreSelection[3]) + " mouseup 1 keyup shift");
  attendre(800);
  // Closed as the window manager closes it (its close button's shortcut).
  xdotool("windowactivate --sync " + principale + " key alt+F4");
  const std::string question = attendreFenetre(serveur.affichage, "^File not saved", 5);
  EXPECT_FALSE(question.empty()) << "closing did not ask about the changed material";
  EXPECT_FALSE(attendreFenetre(serveur.affichage, "sample.trj - Trimora-Viewer", 1).empty()) << "the window stays";
}

}  // namespace x11_unsaved_changes_test
