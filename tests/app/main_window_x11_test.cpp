// The main window on a real X server with a window manager, at the screen sizes users
// have: the first window fills the work area, its title bar on the screen, and every
// toolbar command that fits shows on the row. The window is built in a child run of this
// test program connected to the server (the X11 platform), where its widgets can be asked;
// the parent starts the server and reads the child's verdict. The every-command tables run
// there too.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "app/UnitTrimoraProjectViewer.h"
#include "support/project_fixture.h"
#include "viewer_app.h"
#include "x11_session.h"

namespace main_window_x11_test {

constexpr const char* kVariableEnfant = "TRIMORA_TEST_MAIN_WINDOW_X11";

// The child's output and exit status when run on the display with the filter.
struct t_resultat {
  int statut = -1;
  std::string sortie;
};
t_resultat lancerEnfant(const std::string& p_affichage, const std::string& p_filtre) {
  // The shard and filter variables of the parent run would leave the child nothing to run.
  const std::string commande = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_FILTER -u GTEST_OUTPUT "
                               "DISPLAY=" + p_affichage + " QT_QPA_PLATFORM=xcb " + kVariableEnfant +
                               "=1 /proc/" + std::to_string(getpid()) + "/exe --gtest_filter='" + p_filtre +
                               "' 2>&1";
  t_resultat r;
  FILE* f = popen(commande.c_str(), "r");
  if (!f) return r;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, f)) r.sortie += tampon;
  const int etat = pclose(f);
  r.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  return r;
}

TEST(FenetrePrincipaleX11, TheFirstWindowFillsTheScreenAndShowsItsToolbarCommands) {
  using namespace x11_session;
  if (std::getenv(kVariableEnfant)) GTEST_SKIP() << "the child run";
  const std::string manquant = programmeManquant({"Xvfb", "openbox"});
  if (!manquant.empty()) GTEST_SKIP() << manquant << " is missing (install xvfb, openbox)";
  struct Ecran {
    int largeur, hauteur;
  };
  for (const Ecran e : {Ecran{1600, 1000}, Ecran{1280, 800}}) {
    SCOPED_TRACE(std::to_string(e.largeur) + "x" + std::to_string(e.hauteur));
    t_serveurX serveur;
    ASSERT_EQ(serveur.demarrer(230, e.largeur, e.hauteur), "");
    const t_resultat r = lancerEnfant(serveur.affichage, "FenetrePrincipaleX11Enfant.*");
    serveur.arreterTout();
    EXPECT_EQ(r.statut, 0) << r.sortie;
    EXPECT_NE(r.sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.sortie;
  }
}

// The every-command tables of the main window, run again on the X server: its menus pop up
// as real windows of the window manager, the clicks reach them there.
TEST(FenetrePrincipaleX11, EveryCommandDoesWhatItsRowSaysOnTheXServer) {
  using namespace x11_session;
  if (std::getenv(kVariableEnfant)) GTEST_SKIP() << "the child run";
  const std::string manquant = programmeManquant({"Xvfb", "openbox"});
  if (!manquant.empty()) GTEST_SKIP() << manquant << " is missing (install xvfb, openbox)";
  t_serveurX serveur;
  ASSERT_EQ(serveur.demarrer(240, 1600, 1000), "");
  const t_resultat r = lancerEnfant(serveur.affichage, "TousLesOrdres.*");
  serveur.arreterTout();
  EXPECT_EQ(r.statut, 0) << r.sortie;
  EXPECT_NE(r.sortie.find("[  PASSED  ] 3 tests"), std::string::npos) << r.sortie;
}

class FenetrePrincipaleX11Enfant : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    if (!std::getenv(kVariableEnfant)) GTEST_SKIP() << "runs as a child of FenetrePrincipaleX11 only";
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
  }
  // The project's picture is read as the program reads it.
  viewer_app::t_imagesProgramme images_;
};

TEST_F(FenetrePrincipaleX11Enfant, FirstStart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  demarrer();
  TFormTrimoraProjectViewer& f = *FormTrimoraProjectViewer();
  f.TimerFileLoading->stop();
  const std::string exemple = folder / "sample.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(exemple));
  f.show();
  ASSERT_EQ(f.OuvrirProjet(exemple, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true),
            t_documentProjet::kOuvertureOk);
  // The window manager maps and maximises the window.
  const QRect zone = f.screen()->availableGeometry();
  // A maximised frame may keep its one-pixel border just outside the work area.
  const QRect zoneEtBord = zone.adjusted(-2, -2, 2, 2);
  // Generous: on a busy machine the window manager may take its time.
  dialogs_qt_app::attendreQue(
      [&] {
        const QRect c = f.frameGeometry();
        return f.isMaximized() && c.width() >= zone.width() - 2 && zoneEtBord.contains(c.topLeft()) &&
               f.geometry().top() > zone.top();
      },
      20000);
  dialogs_qt_app::attendreQue([] { return false; }, 300);
  const QRect cadre = f.frameGeometry(), client = f.geometry();
  EXPECT_TRUE(f.isMaximized());
  EXPECT_TRUE(zoneEtBord.contains(cadre.topLeft())) << cadre.x() << "," << cadre.y();
  EXPECT_GE(client.top(), zone.top() + 1) << "the title bar lies above the client area, on the screen";
  EXPECT_GE(cadre.width(), zone.width() - 2);
  EXPECT_GE(cadre.height(), zone.height() - 2);
  // The commands a user reaches for, on the row and not folded behind its "»".
  // The sample's long comment gives way to them, the sample's picture and text showing theirs.
  for (QAction* a : {f.TBXItemMesure3D, f.TBXItemMesure2D, f.TBXItemSailChart, f.TBXItemShowAssociatedPicture,
                     f.TBXItemShowAssociatedText, f.TBXSubmenuItemFabricSheet->menuAction(),
                     f.TBXSubmenuItemOpenProject->menuAction(), f.TBXSubmenuItemTools->menuAction(),
                     f.TBXSubmenuItemHelp->menuAction()}) {
    SCOPED_TRACE(a->text().toStdString());
    ASSERT_TRUE(a->isVisible());
    QWidget* bouton = nullptr;
    for (QToolBar* b : f.findChildren<QToolBar*>())
      if (QWidget* w = b->widgetForAction(a)) bouton = w;
    ASSERT_NE(bouton, nullptr);
    EXPECT_TRUE(bouton->isVisible());
    const QRect r(bouton->mapTo(&f, QPoint(0, 0)), bouton->size());
    EXPECT_TRUE(f.rect().contains(r)) << "at " << r.x() << " width " << r.width();
  }
}

}  // namespace main_window_x11_test
