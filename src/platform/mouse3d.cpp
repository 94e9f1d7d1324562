/*
 * Holds the replaceable factory that creates the 3D mouse device, and converts the driver's motion
 * values to the program's axes.
 */
#include "platform/mouse3d.h"

#include <cmath>
#include <utility>

namespace {

t_fabriqueSouris3D& fabriqueSouris3D() {
  // Built on first use, so a factory can be installed even during static initialisation.
  static t_fabriqueSouris3D fabrique;
  return fabrique;
}

}  // namespace

t_fabriqueSouris3D SetFabriqueSouris3D(t_fabriqueSouris3D p_fabrique) {
  return std::exchange(fabriqueSouris3D(), std::move(p_fabrique));
}

std::unique_ptr<t_peripheriqueSouris3D> CreerPeripheriqueSouris3D() {
  const t_fabriqueSouris3D& fabrique = fabriqueSouris3D();
  if (!fabrique) return nullptr;
  return fabrique();
}

t_entreeSouris3D ConvertirMouvementSpnav(const t_mouvementSpnav& p_mouvement) {
  t_entreeSouris3D e;
  e.tx = p_mouvement.x;
  e.ty = p_mouvement.y;
  e.tz = -double(p_mouvement.z);
  const double rx = p_mouvement.rx, ry = p_mouvement.ry, rz = -double(p_mouvement.rz);
  const double angle = std::sqrt(rx * rx + ry * ry + rz * rz);
  // The rotation (3, 4, 0) gives the angle 5 and the axis (0.6, 0.8, 0); a zero rotation skips the
  // division and keeps the zero defaults.
  if (angle > 0) {
    e.rx = rx / angle;
    e.ry = ry / angle;
    e.rz = rz / angle;
    e.angle = angle;
  }
  return e;
}
