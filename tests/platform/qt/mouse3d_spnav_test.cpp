// The 3D mouse over libspnav, against a stand-in for the space-mouse daemon on a socket of
// a temporary folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/mouse3d.h"
#include "platform/qt/mouse3d_spnav.h"
#include "qt_app.h"
#include "support/fake_spnav_daemon.h"
#include "support/temp_folder.h"

namespace mouse3d_spnav_test {

using FauxDemon = testsupport::FakeSpnavDaemon;
// The first value of each message sent to the device tells its kind.
constexpr int32_t kMouvement = FauxDemon::kMotion, kAppui = FauxDemon::kPress, kRelache = FauxDemon::kRelease;

// Runs the event loop until the condition holds or the time (ms) has passed.
bool Attendre(const std::function<bool()>& p_condition, int p_delai = 2000) {
  QElapsedTimer t;
  t.start();
  while (!p_condition() && t.elapsed() < p_delai) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asks once more after the loop, so a condition met during the last round of events still
  // counts.
  return p_condition();
}

// Records the keys typed into it.
class Temoin : public QWidget {
public:
  std::vector<QString> touches;

protected:
  // Keeps the text of each key press in order; releases do not come through here.
  void keyPressEvent(QKeyEvent* e) override { touches.push_back(e->text()); }
};

class Souris3DSpnav : public ::testing::Test {
protected:
  void SetUp() override {
    testApplication();
    // libspnav takes the socket path from this variable, so it must be set before a device is
    // made.
    dossier.setEnv("SPNAV_SOCKET", dossier / "spnav.sock");
  }
  testsupport::TempFolder dossier;
};

TEST_F(Souris3DSpnav, MotionEventsReachTheSensorInOurAxes) {
  // The daemon has to listen before the factory is called, since the factory gives no device when
  // nothing answers.
  FauxDemon demon(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p) << "the daemon answered";
  ASSERT_TRUE(demon.client());
  ASSERT_TRUE(p->Connecte());
  ASSERT_NE(p->Capteur(), nullptr);
  std::vector<t_entreeSouris3D> recues;
  // Input is delivered while the event loop runs, so the events sent below are collected inside
  // Attendre.
  p->Capteur()->onInput = [&](const t_entreeSouris3D& e) { recues.push_back(e); };
  // After the kind come three translation values and three rotation values.
  demon.send({kMouvement, 10, -20, 30, 0, 0, 0, 16});
  demon.send({kMouvement, 0, 0, 0, 3, 0, -4, 16});
  ASSERT_TRUE(Attendre([&] { return recues.size() == 2; }));
  // z toward the user; the rotation a unit axis and its length.
  EXPECT_EQ(recues[0].tx, 10);
  EXPECT_EQ(recues[0].ty, -20);
  // The z axis is turned round, so 30 arrives as -30, while x and y keep their sign.
  EXPECT_EQ(recues[0].tz, -30);
  EXPECT_EQ(recues[0].angle, 0);
  // The rotation (3, 0, -4) becomes (3, 0, 4) once z is turned. Its length 5 is the angle, and
  // dividing by it gives the axis (0.6, 0, 0.8).
  EXPECT_DOUBLE_EQ(recues[1].rx, 0.6);
  EXPECT_DOUBLE_EQ(recues[1].ry, 0);
  EXPECT_DOUBLE_EQ(recues[1].rz, 0.8);
  EXPECT_DOUBLE_EQ(recues[1].angle, 5);
  EXPECT_EQ(recues[1].tx, 0);
}

TEST_F(Souris3DSpnav, TheFirstTwoButtonsTypeMinusAndPlus) {
  FauxDemon demon(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p);
  ASSERT_TRUE(demon.client());
  Temoin temoin;
  temoin.show();
  temoin.activateWindow();
  temoin.setFocus();
  // Typed keys go to the widget that has the focus, so the buttons are sent only once it has it.
  ASSERT_TRUE(Attendre([&] { return QApplication::focusWidget() == &temoin; }));
  // Button 0 types minus, button 1 plus and button 2 nothing, so 1, 0, 2, 1 gives "+", "-", "+".
  for (int32_t bouton : {1, 0, 2, 1}) {
    demon.send({kAppui, bouton, 0, 0, 0, 0, 0, 0});
    demon.send({kRelache, bouton, 0, 0, 0, 0, 0, 0});
  }
  // This motion is sent last as a marker: events arrive in order, so once it is counted the
  // buttons have been handled too.
  demon.send({kMouvement, 1, 0, 0, 0, 0, 0, 16});
  int mouvements = 0;
  p->Capteur()->onInput = [&](const t_entreeSouris3D&) { ++mouvements; };
  ASSERT_TRUE(Attendre([&] { return mouvements == 1; }));
  // Releases and the third button type nothing.
  EXPECT_EQ(temoin.touches, (std::vector<QString>{"+", "-", "+"}));
}

TEST_F(Souris3DSpnav, ADaemonThatGoesAwayLeavesTheDeviceDisconnected) {
  auto demon = std::make_unique<FauxDemon>(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p);
  ASSERT_TRUE(demon->client());
  int mouvements = 0;
  p->Capteur()->onInput = [&](const t_entreeSouris3D&) { ++mouvements; };
  // The motion is still waiting in the socket when the daemon closes. The device must read it
  // before it takes the connection as ended.
  demon->send({kMouvement, 1, 0, 0, 0, 0, 0, 16});
  demon->close();
  ASSERT_TRUE(Attendre([&] { return !p->Connecte(); }));
  EXPECT_EQ(mouvements, 1) << "the event sent before closing still arrives";
  EXPECT_EQ(p->Capteur(), nullptr);
  p->Deconnecter();  // a second time: nothing
  QApplication::processEvents();
  // A daemon started again is reached by a new device.
  demon.reset();
  // A socket file stays on disk after its owner has gone, and a new daemon cannot bind to a path
  // that exists.
  std::filesystem::remove(dossier / "spnav.sock");
  FauxDemon nouveau(dossier / "spnav.sock");
  // The first device still exists here, so it must have given up its connection for this one to
  // get through.
  std::unique_ptr<t_peripheriqueSouris3D> q = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(q);
  EXPECT_TRUE(nouveau.client());
}

TEST_F(Souris3DSpnav, ARestartedDaemonIsReachedAgainThroughTheSameSensor) {
  auto demon = std::make_unique<FauxDemon>(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p);
  ASSERT_TRUE(demon->client());
  // The pointer is kept across the restart. The handler set on it is never set again, so the
  // device has to come back with the same sensor object.
  t_capteurSouris3D* capteur = p->Capteur();
  std::vector<double> recus;
  capteur->onInput = [&](const t_entreeSouris3D& e) { recus.push_back(e.tx); };
  demon->close();
  ASSERT_TRUE(Attendre([&] { return !p->Connecte(); }));
  demon.reset();
  std::filesystem::remove(dossier / "spnav.sock");
  // While the daemon is away the device keeps asking; the new one is found.
  FauxDemon nouveau(dossier / "spnav.sock");
  // Reconnecting happens on a timer, so the wait covers three of its periods.
  ASSERT_TRUE(Attendre([&] { return p->Connecte(); }, 3 * t_souris3DSpnav::kDelaiReconnexionMs));
  ASSERT_TRUE(nouveau.client());
  EXPECT_EQ(p->Capteur(), capteur);
  nouveau.send({kMouvement, 7, 0, 0, 0, 0, 0, 16});
  ASSERT_TRUE(Attendre([&] { return recus.size() == 1; }));
  EXPECT_EQ(recus[0], 7);
  // Unlike a lost daemon, which the device keeps trying to reach, this is a disconnection asked
  // for by the caller, and the sensor goes with it.
  p->Deconnecter();
  EXPECT_FALSE(p->Connecte());
  EXPECT_EQ(p->Capteur(), nullptr);
}

TEST_F(Souris3DSpnav, NoDaemonGivesNoDeviceAndOneConnectionAtATime) {
  // With a daemon set up on the machine, the library could reach that one instead, and the null
  // result expected below would not hold.
  if (std::filesystem::exists("/var/run/spnav.sock") || std::filesystem::exists("/etc/spnavrc"))
    GTEST_SKIP() << "a space-mouse daemon is set up on this machine";
  EXPECT_EQ(FabriqueSouris3DSpnav()(), nullptr) << "nothing listens on the socket";
  FauxDemon demon(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p);
  ASSERT_TRUE(demon.client());
  // libspnav holds one connection per process.
  t_souris3DSpnav second;
  // The first device holds the connection, so this attempt must leave the second one unconnected.
  second.Connecter();
  EXPECT_FALSE(second.Connecte());
  p.reset();
}

}  // namespace mouse3d_spnav_test
