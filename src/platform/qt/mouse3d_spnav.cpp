#include "platform/qt/mouse3d_spnav.h"

// Only the socket connection is used: leaving out libspnav's configuration header keeps
// its X11 interface, and Xlib's macros that clash with Qt's names, out of this unit.
#define SPNAV_CONFIG_H_
#include <spnav.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdlib>

namespace {

// libspnav's connection is one per process.
bool g_connexionPrise = false;

// The service's socket, where libspnav looks for it. The library keeps a small block from
// every failed open after the first: with no socket there is nothing to open, and it is
// not asked.
bool socketServicePresent() {
  const char* chemin = std::getenv("SPNAV_SOCKET");
  struct stat s {};
  return ::stat(chemin != nullptr && *chemin != '\0' ? chemin : "/var/run/spnav.sock", &s) == 0 && S_ISSOCK(s.st_mode);
}

// Device buttons act as the keys that slow down and speed up the view's movements.
constexpr int kBoutonMoins = 0;
constexpr int kBoutonPlus = 1;

void envoyerTouche(Qt::Key p_touche, const QString& p_texte) {
  QWidget* cible = QApplication::focusWidget();
  if (!cible) cible = QApplication::activeWindow();
  if (!cible) return;
  QKeyEvent appui(QEvent::KeyPress, p_touche, Qt::NoModifier, p_texte);
  QApplication::sendEvent(cible, &appui);
  QKeyEvent relache(QEvent::KeyRelease, p_touche, Qt::NoModifier, p_texte);
  QApplication::sendEvent(cible, &relache);
}

}  // namespace

t_souris3DSpnav::t_souris3DSpnav() = default;

t_souris3DSpnav::~t_souris3DSpnav() { Deconnecter(); }

bool t_souris3DSpnav::ouvrir() {
  if (f_connecte || g_connexionPrise || !socketServicePresent()) return false;
  if (spnav_open() == -1) return false;
  const int fd = spnav_fd();
  if (fd < 0) {
    spnav_close();
    return false;
  }
  g_connexionPrise = true;
  f_connecte = true;
  f_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(f_notifier.get(), &QSocketNotifier::activated, f_notifier.get(), [this] { LireEvenements(); });
  return true;
}

void t_souris3DSpnav::fermer() {
  if (!f_connecte) return;
  f_connecte = false;
  if (f_notifier) {
    f_notifier->setEnabled(false);
    // The notifier may be the one whose signal is running.
    f_notifier.release()->deleteLater();
  }
  spnav_close();
  g_connexionPrise = false;
}

void t_souris3DSpnav::Connecter() { ouvrir(); }

void t_souris3DSpnav::Deconnecter() {
  f_reconnexion.reset();
  fermer();
}

void t_souris3DSpnav::LireEvenements() {
  if (!f_connecte) return;
  // A readable socket with nothing to read: the daemon has closed it.
  char octet = 0;
  const ssize_t n = recv(spnav_fd(), &octet, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    fermer();
    // A restarted daemon is reached again, through the same sensor.
    f_reconnexion = std::make_unique<QTimer>();
    QObject::connect(f_reconnexion.get(), &QTimer::timeout, f_reconnexion.get(), [this] {
      if (!ouvrir()) return;
      f_reconnexion->stop();
      // The timer is the one whose signal is running.
      f_reconnexion.release()->deleteLater();
    });
    f_reconnexion->start(kDelaiReconnexionMs);
    return;
  }
  spnav_event e;
  while (f_connecte && spnav_poll_event(&e) != 0) {
    if (e.type == SPNAV_EVENT_MOTION) {
      f_capteur.emettre(ConvertirMouvementSpnav(
          {e.motion.x, e.motion.y, e.motion.z, e.motion.rx, e.motion.ry, e.motion.rz}));
    } else if (e.type == SPNAV_EVENT_BUTTON && e.button.press) {
      if (e.button.bnum == kBoutonMoins) envoyerTouche(Qt::Key_Minus, QStringLiteral("-"));
      else if (e.button.bnum == kBoutonPlus) envoyerTouche(Qt::Key_Plus, QStringLiteral("+"));
    }
  }
}

t_fabriqueSouris3D FabriqueSouris3DSpnav() {
  return []() -> std::unique_ptr<t_peripheriqueSouris3D> {
    auto peripherique = std::make_unique<t_souris3DSpnav>();
    peripherique->Connecter();
    if (!peripherique->Connecte()) return nullptr;
    return peripherique;
  };
}
