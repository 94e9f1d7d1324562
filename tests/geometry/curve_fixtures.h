#pragma once
// Small curve kinds for the tests of the curve model: one with any depth law, one whose
// control points are poles 10·k.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/vect_expect.h"
#include "geometry/ke_courbe.h"

// A curve whose depth is any function of t. With a parameter range, Point_a(u) lies at
// chord position debut + u·(fin − debut), so the curve has a parameter of its own.
class t_courbe_loi : public t_courbe {
public:
  std::function<float(float)> loi;
  bool f_parametreAPart = false;
  float f_debut = 0, f_fin = 1;

  t_courbe_loi(const t_vect3& p1, const t_vect3& p2, const t_vect3& v, std::function<float(float)> p_loi)
      : t_courbe(p1, p2, v), loi(std::move(p_loi)) {
    f_type_courbe = cubik;
  }
  void SetParametre(float debut, float fin) {
    f_parametreAPart = true;
    f_debut = debut;
    f_fin = fin;
    invalider_courbe();
  }

  t_type_courbe GetType_courbe() const override { return f_type_courbe; }
  float Creux_a(float t) override { return loi(t); }
  t_vect3 Point_a(float t) override {
    if (!f_parametreAPart) return t_courbe::Point_a(t);
    const float pos = f_debut + t * (f_fin - f_debut);
    return Creux_to_point(pos, loi(pos));
  }
};

// A curve of poles 10·k in dimensionless coordinates; id 2 reads the last pole. It
// records the ids its control points are read with.
class t_courbe_poles : public t_courbe {
public:
  std::vector<t_vect2> poles;
  std::vector<int32_t> idsLus;

  explicit t_courbe_poles(std::vector<t_vect2> p_poles)
      : t_courbe({0, 0, 0}, {10, 0, 0}, {0, 10, 0}), poles(std::move(p_poles)) {
    f_type_courbe = bezier;
  }

  t_type_courbe GetType_courbe() const override { return f_type_courbe; }
  int32_t GetNbPointsControle() const override { return int32_t(poles.size()); }
  bool IsIdPointControleValide(int32_t id) const override {
    return id == kIdPointFin || (id % 10 == 0 && id / 10 < int32_t(poles.size()));
  }
  t_vect2 get_point_controle_adim(int32_t id) override {
    if (id == kIdPointFin) return poles.back();
    return poles.at(size_t(id / 10));
  }
  void set_point_controle_adim(int32_t id, const t_vect2& p) override {
    poles.at(size_t(id / 10)) = p;
    invalider_courbe();
  }
  void get_point_controle_valide(int32_t id, bool& valide, t_vect2& point) override {
    idsLus.push_back(id);
    valide = IsIdPointControleValide(id);
    if (!valide) return;
    const t_vect2 p = get_point_controle_adim(id);
    point = AdimVersPlan(p[0], p[1]);
  }
};

// The parabolic curve of the examples: chord (0, 0, 0)–(10, 0, 0), vectdir (0, 10, 0).
inline std::unique_ptr<t_courbe_parabolik> Parabole(float va, float po) {
  auto c = std::make_unique<t_courbe_parabolik>(t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{0, 10, 0});
  c->set_vapo(va, po);
  return c;
}
