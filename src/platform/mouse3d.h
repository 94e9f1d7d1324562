#pragma once
// The 3D mouse: a device that, once connected, hands out a sensor whose input events carry
// a translation and a rotation. Axes: x right, y up, z toward the user.

#include <functional>
#include <memory>

struct t_entreeSouris3D {
  double tx = 0, ty = 0, tz = 0;  // translation
  double rx = 0, ry = 0, rz = 0;  // rotation axis, not normalised
  double angle = 0;               // rotation about it, device units
};

class t_capteurSouris3D {
public:
  virtual ~t_capteurSouris3D() = default;
  // Set by the user of the sensor; called on the main thread.
  std::function<void(const t_entreeSouris3D&)> onInput;
  void emettre(const t_entreeSouris3D& p_entree) {
    if (onInput) onInput(p_entree);
  }
};

class t_peripheriqueSouris3D {
public:
  virtual ~t_peripheriqueSouris3D() = default;
  virtual void Connecter() = 0;
  virtual bool Connecte() const = 0;
  // The device's sensor while connected; none otherwise.
  virtual t_capteurSouris3D* Capteur() = 0;
  virtual void Deconnecter() = 0;
};

// Creates the device; none when there is no driver or device. May raise.
using t_fabriqueSouris3D = std::function<std::unique_ptr<t_peripheriqueSouris3D>()>;

// Returns the previous factory. The default one knows no device.
t_fabriqueSouris3D SetFabriqueSouris3D(t_fabriqueSouris3D p_fabrique);
std::unique_ptr<t_peripheriqueSouris3D> CreerPeripheriqueSouris3D();

// The values of one motion event of the libspnav driver.
struct t_mouvementSpnav {
  int x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
};
// To our axes: libspnav's frame is left-handed (z into the screen), ours has z toward the
// user. The rotation's axis is (rx, ry, rz) made unit, its angle |r|; none for a zero r.
t_entreeSouris3D ConvertirMouvementSpnav(const t_mouvementSpnav& p_mouvement);
