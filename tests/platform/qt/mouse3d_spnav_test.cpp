// The 3D mouse over libspnav, against a stand-in for the space-mouse daemon that listens on
// a socket of a temporary folder (libspnav takes its path from SPNAV_SOCKET) and speaks the
// daemon's side: it answers the protocol request sent on connecting, then sends events as
// 8 integers (kind, values...).

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/mouse3d.h"
#include "platform/qt/mouse3d_spnav.h"
#include "qt_app.h"
#include "support/temp_folder.h"

namespace mouse3d_spnav_test {

constexpr int32_t kMouvement = 0, kAppui = 1, kRelache = 2;

class FauxDemon {
public:
  explicit FauxDemon(const std::string& p_chemin) {
    f_ecoute = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, p_chemin.c_str(), sizeof adresse.sun_path - 1);
    if (::bind(f_ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(f_ecoute, 4) != 0)
      ADD_FAILURE() << "cannot listen on " << p_chemin;
    f_fil = std::thread([this] { accepter(); });
  }
  ~FauxDemon() {
    ::shutdown(f_ecoute, SHUT_RDWR);  // frees a thread still waiting for a client
    if (f_fil.joinable()) f_fil.join();
    fermer();
    ::close(f_ecoute);
  }
  // Waits until the client has connected and been answered.
  bool client() {
    if (f_fil.joinable()) f_fil.join();
    return f_client >= 0;
  }
  void envoyer(std::array<int32_t, 8> p_paquet) {
    ASSERT_EQ(::write(f_client, p_paquet.data(), sizeof p_paquet), ssize_t(sizeof p_paquet));
  }
  void fermer() {
    if (f_client >= 0) ::close(f_client);
    f_client = -1;
  }

private:
  void accepter() {
    const int c = ::accept(f_ecoute, nullptr, nullptr);
    if (c < 0) return;
    int32_t demande = 0;
    if (::read(c, &demande, sizeof demande) != ssize_t(sizeof demande)) {
      ::close(c);
      return;
    }
    // The protocol change request answered with version 1 in the low byte.
    const int32_t reponse = (demande & ~0xff) | 1;
    if (::write(c, &reponse, sizeof reponse) != ssize_t(sizeof reponse)) {
      ::close(c);
      return;
    }
    f_client = c;
  }
  int f_ecoute = -1;
  int f_client = -1;
  std::thread f_fil;
};

// Runs the event loop until the condition holds or two seconds have passed.
bool Attendre(const std::function<bool()>& p_condition) {
  QElapsedTimer t;
  t.start();
  while (!p_condition() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return p_condition();
}

// Records the keys typed into it.
class Temoin : public QWidget {
public:
  std::vector<QString> touches;

protected:
  void keyPressEvent(QKeyEvent* e) override { touches.push_back(e->text()); }
};

class Souris3DSpnav : public ::testing::Test {
protected:
  void SetUp() override {
    testApplication();
    dossier.setEnv("SPNAV_SOCKET", dossier / "spnav.sock");
  }
  testsupport::TempFolder dossier;
};

TEST_F(Souris3DSpnav, MotionEventsReachTheSensorInOurAxes) {
  FauxDemon demon(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p) << "the daemon answered";
  ASSERT_TRUE(demon.client());
  ASSERT_TRUE(p->Connecte());
  ASSERT_NE(p->Capteur(), nullptr);
  std::vector<t_entreeSouris3D> recues;
  p->Capteur()->onInput = [&](const t_entreeSouris3D& e) { recues.push_back(e); };
  demon.envoyer({kMouvement, 10, -20, 30, 0, 0, 0, 16});
  demon.envoyer({kMouvement, 0, 0, 0, 3, 0, -4, 16});
  ASSERT_TRUE(Attendre([&] { return recues.size() == 2; }));
  // z toward the user; the rotation a unit axis and its length.
  EXPECT_EQ(recues[0].tx, 10);
  EXPECT_EQ(recues[0].ty, -20);
  EXPECT_EQ(recues[0].tz, -30);
  EXPECT_EQ(recues[0].angle, 0);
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
  ASSERT_TRUE(Attendre([&] { return QApplication::focusWidget() == &temoin; }));
  for (int32_t bouton : {1, 0, 2, 1}) {
    demon.envoyer({kAppui, bouton, 0, 0, 0, 0, 0, 0});
    demon.envoyer({kRelache, bouton, 0, 0, 0, 0, 0, 0});
  }
  demon.envoyer({kMouvement, 1, 0, 0, 0, 0, 0, 16});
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
  demon->envoyer({kMouvement, 1, 0, 0, 0, 0, 0, 16});
  demon->fermer();
  ASSERT_TRUE(Attendre([&] { return !p->Connecte(); }));
  EXPECT_EQ(mouvements, 1) << "the event sent before closing still arrives";
  EXPECT_EQ(p->Capteur(), nullptr);
  p->Deconnecter();  // a second time: nothing
  QApplication::processEvents();
  // A daemon started again is reached by a new device.
  demon.reset();
  std::filesystem::remove(dossier / "spnav.sock");
  FauxDemon nouveau(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> q = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(q);
  EXPECT_TRUE(nouveau.client());
}

TEST_F(Souris3DSpnav, NoDaemonGivesNoDeviceAndOneConnectionAtATime) {
  if (std::filesystem::exists("/var/run/spnav.sock") || std::filesystem::exists("/etc/spnavrc"))
    GTEST_SKIP() << "a space-mouse daemon is set up on this machine";
  EXPECT_EQ(FabriqueSouris3DSpnav()(), nullptr) << "nothing listens on the socket";
  FauxDemon demon(dossier / "spnav.sock");
  std::unique_ptr<t_peripheriqueSouris3D> p = FabriqueSouris3DSpnav()();
  ASSERT_TRUE(p);
  ASSERT_TRUE(demon.client());
  // libspnav holds one connection per process.
  t_souris3DSpnav second;
  second.Connecter();
  EXPECT_FALSE(second.Connecte());
  p.reset();
}

}  // namespace mouse3d_spnav_test
