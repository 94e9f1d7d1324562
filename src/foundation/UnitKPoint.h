#pragma once
// A 2D point of singles for the 2D views and print layouts.

#include "foundation/ke_decla.h"

struct t_PointReel {
  float X = 0;
  float Y = 0;

  t_PointReel() = default;
  t_PointReel(float p_x, float p_y) : X(p_x), Y(p_y) {}
  t_PointReel(const t_vect2& p_v) : X(p_v[0]), Y(p_v[1]) {}  // implicit on purpose

  static t_PointReel Create(float p_x, float p_y) { return {p_x, p_y}; }
  static t_PointReel Empty() { return {}; }
  t_vect2 ToVect2() const { return {X, Y}; }

  // Equal when both coordinates differ by strictly less than eps_points.
  friend bool operator==(const t_PointReel& a, const t_PointReel& b);
  friend t_PointReel operator+(const t_PointReel& a, const t_PointReel& b) {
    return {a.X + b.X, a.Y + b.Y};
  }
  // A zero divisor gives Empty rather than infinities.
  friend t_PointReel operator/(const t_PointReel& a, float facteur) {
    if (facteur == 0) return Empty();
    return {a.X / facteur, a.Y / facteur};
  }
};

// t > |A.X − B.X| and t > |A.Y − B.Y|.
bool points_reels_confondus(const t_PointReel& A, const t_PointReel& B, float t);
