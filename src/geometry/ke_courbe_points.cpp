// The curve model's control points: reading them, the list of them, and the symmetry
// operations of the kinds whose control points are poles 10·k.

#include "geometry/ke_courbe.h"

namespace {

constexpr int32_t kPasIdPolesCourbePoints = 10;

int32_t IdPole(int32_t k) { return kPasIdPolesCourbePoints * k; }

}  // namespace

t_vect3 t_courbe::Position3DPointControle(int32_t p_idPointControle) {
  const t_vect2 adim = get_point_controle_adim(p_idPointControle);
  return Creux_to_point(adim[0], adim[1]);
}

t_vect2 t_courbe::get_point_controle(int32_t p_indice) {
  bool valide = false;
  t_vect2 point{};
  get_point_controle_valide(p_indice, valide, point);
  return point;
}

void t_courbe::FillPolyPtsControles(t_polygone_2d& p_poly) {
  p_poly.vider();
  const int32_t n = NbPointsControle();
  for (int32_t i = 0; i < n; ++i) p_poly.ajouter(get_point_controle(i == n - 1 ? kIdPointFin : IdPole(i)));
}

void t_courbe::SymAxis() {
  const int32_t n = NbPointsControle();
  if (n < 3) return;
  for (int32_t k = 1; k <= n - 2; ++k) {
    const t_vect2 p = get_point_controle_adim(IdPole(k));
    set_point_controle_adim(IdPole(k), {p[0], -p[1]});
  }
}

void t_courbe::SetSymmetrical() {
  const int32_t n = NbPointsControle();
  const int32_t h = n / 2;
  for (int32_t k = 1; k <= h - 1; ++k) {
    const t_vect2 p = get_point_controle_adim(IdPole(k));
    set_point_controle_adim(IdPole(n - 1 - k), {1 - p[0], p[1]});
  }
  if (n >= 3 && n % 2 == 1) {
    const t_vect2 m = get_point_controle_adim(IdPole(h));
    set_point_controle_adim(IdPole(h), {0.5f, m[1]});
  }
}

void t_courbe::SymPerpAxis() {
  const int32_t n = NbPointsControle();
  const int32_t h = n / 2;
  for (int32_t k = 1; k <= h - 1; ++k) {
    const t_vect2 p = get_point_controle_adim(IdPole(k));
    const t_vect2 q = get_point_controle_adim(IdPole(n - 1 - k));
    set_point_controle_adim(IdPole(k), {1 - q[0], q[1]});
    set_point_controle_adim(IdPole(n - 1 - k), {1 - p[0], p[1]});
  }
  if (n >= 3 && n % 2 == 1) {
    const t_vect2 m = get_point_controle_adim(IdPole(h));
    set_point_controle_adim(IdPole(h), {1 - m[0], m[1]});
  }
}
