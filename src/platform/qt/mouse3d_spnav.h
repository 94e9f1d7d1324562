#pragma once
// The 3D mouse through the free space-mouse daemon (spacenavd), over libspnav's socket
// connection watched by the Qt event loop: motion events become the sensor's input, the
// first two buttons the 3D view's "-" and "+" keys. A daemon that goes away leaves the
// device disconnected until it answers again (a restarted daemon): the same sensor then
// carries the events again.

#include <memory>

#include "platform/mouse3d.h"

class QSocketNotifier;
class QTimer;

class t_souris3DSpnav : public t_peripheriqueSouris3D {
public:
  t_souris3DSpnav();
  ~t_souris3DSpnav() override;
  t_souris3DSpnav(const t_souris3DSpnav&) = delete;
  t_souris3DSpnav& operator=(const t_souris3DSpnav&) = delete;

  // Opens the daemon's socket (libspnav keeps one connection per process: a second device
  // cannot connect while one is); nothing happens when the daemon does not answer.
  void Connecter() override;
  bool Connecte() const override { return f_connecte; }
  t_capteurSouris3D* Capteur() override { return f_connecte ? &f_capteur : nullptr; }
  void Deconnecter() override;

  // Hands every pending event on; disconnects when the daemon has closed the socket.
  void LireEvenements();

  // How often a device whose daemon went away asks for it again.
  static constexpr int kDelaiReconnexionMs = 2000;

private:
  bool ouvrir();
  void fermer();
  std::unique_ptr<QSocketNotifier> f_notifier;
  std::unique_ptr<QTimer> f_reconnexion;
  t_capteurSouris3D f_capteur;
  bool f_connecte = false;
};

// The factory of the program's 3D mouse: a device when the daemon answers, none otherwise.
t_fabriqueSouris3D FabriqueSouris3DSpnav();
