#pragma once
// Small 2D vector arithmetic shared by the outline corrections of the canvas panel.

#include <cmath>

#include "foundation/ke_decla.h"

namespace cvec {

inline t_vect2 plus(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }
inline t_vect2 moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
inline t_vect2 fois(const t_vect2& a, float k) { return {a[0] * k, a[1] * k}; }
inline float scalaire(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }
inline float vectoriel(const t_vect2& a, const t_vect2& b) { return a[0] * b[1] - a[1] * b[0]; }
inline float norme(const t_vect2& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1]); }
// (0, 0) for a vector of no length.
inline t_vect2 unitaire(const t_vect2& a) {
  const float n = norme(a);
  return n > 0 ? t_vect2{a[0] / n, a[1] / n} : t_vect2{0, 0};
}
inline t_vect2 normaleGauche(const t_vect2& a) { return {-a[1], a[0]}; }

}  // namespace cvec
