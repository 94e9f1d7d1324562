/*
 * Holds four independent edge distances, zero unless set; MarginsAdded moves each side of a
 * rectangle outward by its value, so negative ones shrink it.
 */
#pragma once
// Four margins around a 2D layout rectangle.

struct t_MarginsReel {
  float f_left = 0;
  float f_top = 0;
  float f_right = 0;
  float f_bottom = 0;

  t_MarginsReel() = default;
  t_MarginsReel(float p_all) : f_left(p_all), f_top(p_all), f_right(p_all), f_bottom(p_all) {}

  float GetLeft() const { return f_left; }
  float GetTop() const { return f_top; }
  float GetRight() const { return f_right; }
  float GetBottom() const { return f_bottom; }
};
