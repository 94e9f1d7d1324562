// The 3D mouse in the viewer as start-up builds it: the main window and its 3D view started
// with the setting on, a stand-in space-mouse daemon on the socket that SPNAV_SOCKET names,
// and motion events from it moving the 3D view's camera.

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/viewer_windows.h"
#include "platform/qt/mouse3d_spnav.h"
#include "support/fake_spnav_daemon.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace mouse3d_viewer_test {

using testsupport::FakeSpnavDaemon;
using dialogs_qt_app::attendreQue;

double distance(const t_vect3& a, const t_vect3& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class Souris3DViewer : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    socket = folder / "spnav.sock";
    folder.setEnv("SPNAV_SOCKET", socket);
    config().View3D.Use3DConnexionDevice = true;
  }
  TVisionneuse3D& vue() { return FormVisuSkeleton()->Visionneuse3DSkeleton(); }
  // Waits until the camera differs from p_avant.
  bool cameraBouge(const t_viewPoint& p_avant) {
    return attendreQue([&] { return !(vue().GetViewPoint() == p_avant); }, 2000);
  }

  std::string socket;
};

TEST_F(Souris3DViewer, MotionEventsMoveTheCameraInBothModes) {
  FakeSpnavDaemon demon(socket);
  config().View3D.Device3DConnexionMode = 1;  // the camera moves
  demarrer();
  ASSERT_NE(FormVisuSkeleton(), nullptr);
  ASSERT_TRUE(demon.client()) << "the 3D view connected to the daemon at start-up";
  EXPECT_TRUE(config().View3D.TdxInputDLLRegistered);

  // Pushing the cap forward (libspnav's z points into the screen) moves eye and target
  // together along the line of sight, by 0.00005 of their distance per unit.
  const t_viewPoint avant = vue().GetViewPoint();
  const double d = distance(avant.posOeil, avant.posVisee);
  ASSERT_GT(d, 0);
  demon.send({FakeSpnavDaemon::kMotion, 0, 0, 200, 0, 0, 0, 16});
  ASSERT_TRUE(cameraBouge(avant));
  const t_viewPoint apres = vue().GetViewPoint();
  for (int j = 0; j < 3; ++j) {
    const double vers = (avant.posVisee[j] - avant.posOeil[j]) / d;
    EXPECT_NEAR(apres.posOeil[j] - avant.posOeil[j], vers * 200 * 0.00005 * d, 1e-4 * d) << j;
    EXPECT_NEAR(apres.posVisee[j] - avant.posVisee[j], vers * 200 * 0.00005 * d, 1e-4 * d) << j;
  }

  // A turn of the cap turns the line of sight about the eye by 0.002 degree per unit.
  demon.send({FakeSpnavDaemon::kMotion, 0, 0, 0, 3000, 0, 0, 16});
  ASSERT_TRUE(cameraBouge(apres));
  const t_viewPoint tourne = vue().GetViewPoint();
  EXPECT_LT(distance(tourne.posOeil, apres.posOeil), 1e-4 * d) << "the eye stays";
  const double cosinus = ((apres.posVisee[0] - apres.posOeil[0]) * (tourne.posVisee[0] - tourne.posOeil[0]) +
                          (apres.posVisee[1] - apres.posOeil[1]) * (tourne.posVisee[1] - tourne.posOeil[1]) +
                          (apres.posVisee[2] - apres.posOeil[2]) * (tourne.posVisee[2] - tourne.posOeil[2])) /
                         (d * distance(tourne.posOeil, tourne.posVisee));
  EXPECT_NEAR(std::acos(std::min(1.0, cosinus)), 3000 * 0.000034906585, 1e-3);

  // The scene mode, chosen in the settings, zooms on the same push: the target stays.
  config().View3D.Device3DConnexionMode = 0;
  demon.send({FakeSpnavDaemon::kMotion, 0, 0, 200, 0, 0, 0, 16});
  ASSERT_TRUE(cameraBouge(tourne));
  EXPECT_LT(distance(vue().GetViewPoint().posVisee, tourne.posVisee), 1e-4 * d);
}

TEST_F(Souris3DViewer, ADaemonThatGoesAwayLeavesTheViewerRunningAndIsFoundAgain) {
  auto demon = std::make_unique<FakeSpnavDaemon>(socket);
  config().View3D.Device3DConnexionMode = 1;
  demarrer();
  ASSERT_TRUE(demon->client());
  const t_viewPoint avant = vue().GetViewPoint();
  demon->send({FakeSpnavDaemon::kMotion, 0, 0, 100, 0, 0, 0, 16});
  demon->close();
  ASSERT_TRUE(cameraBouge(avant)) << "the event sent before the daemon went away still arrives";
  const t_viewPoint apres = vue().GetViewPoint();
  demon.reset();
  std::filesystem::remove(socket);
  attendreQue([] { return false; }, 200);
  EXPECT_EQ(vue().GetViewPoint(), apres);
  // The daemon started again: the same view follows its events.
  FakeSpnavDaemon relance(socket);
  ASSERT_TRUE(attendreQue([&] { return relance.answered(); }, 3 * t_souris3DSpnav::kDelaiReconnexionMs));
  ASSERT_TRUE(relance.client());
  relance.send({FakeSpnavDaemon::kMotion, 0, 0, 100, 0, 0, 0, 16});
  EXPECT_TRUE(cameraBouge(apres));
  // The viewer closes cleanly.
  LibererFenetres();
}

TEST_F(Souris3DViewer, NoDaemonLeavesTheViewWithoutDevice) {
  if (std::filesystem::exists("/var/run/spnav.sock") || std::filesystem::exists("/etc/spnavrc"))
    GTEST_SKIP() << "a space-mouse daemon is set up on this machine";
  demarrer();
  ASSERT_NE(FormVisuSkeleton(), nullptr);
  EXPECT_FALSE(config().View3D.TdxInputDLLRegistered);
}

}  // namespace mouse3d_viewer_test
