/*
 * Turns a signal into a Qt event: the handler writes one byte to a socket pair, and the notifier
 * on the other end calls quit() from the event loop, where ordinary code may run.
 */
#include "platform/qt/stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

// End 0 is written by the handler, end 1 is read by the notifier.
int g_socketsArret[2] = {-1, -1};

void signalArret(int) {
  const char octet = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_socketsArret[0], &octet, 1);
}

}  // namespace

struct t_arretSurSignal::t_etat {
  std::unique_ptr<QSocketNotifier> notificateur;
  struct sigaction avantTerm {}, avantInt {};
  bool installe = false;
};

t_arretSurSignal::t_arretSurSignal() : f_etat(std::make_unique<t_etat>()) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_socketsArret) != 0) return;
  f_etat->notificateur = std::make_unique<QSocketNotifier>(g_socketsArret[1], QSocketNotifier::Read);
  QObject::connect(f_etat->notificateur.get(), &QSocketNotifier::activated, [] {
    // Unread, the byte would make the notifier fire again.
    char octet = 0;
    [[maybe_unused]] const ssize_t n = ::read(g_socketsArret[1], &octet, 1);
    QCoreApplication::quit();
  });
  // Handlers come last, once the socket they write to exists.
  struct sigaction a {};
  a.sa_handler = signalArret;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &a, &f_etat->avantTerm);
  ::sigaction(SIGINT, &a, &f_etat->avantInt);
  f_etat->installe = true;
}

t_arretSurSignal::~t_arretSurSignal() {
  if (f_etat->installe) {
    ::sigaction(SIGTERM, &f_etat->avantTerm, nullptr);
    ::sigaction(SIGINT, &f_etat->avantInt, nullptr);
  }
  // The notifier goes before its descriptor closes.
  f_etat->notificateur.reset();
  for (int& fd : g_socketsArret) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}
