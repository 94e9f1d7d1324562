// Quadratic roots, rectangle region codes and segment clipping, and scalar helpers.

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/ke_math.h"

namespace {

// A value this close to an integer is taken as that integer.
constexpr double kPresqueEntier = 1e-10;
// No clipping needs more end moves; only a negative margin, or one wider than the
// rectangle, which sets a moved end outside again, would go on for ever.
constexpr int kDeplacementsMax = 16;

enum : int32_t { kGauche = 1, kDroite = 2, kBas = 4, kHaut = 8 };

}  // namespace

int32_t racines_trinome(float& r1, float& r2, float A, float B, float C) {
  double a = A, b = B;
  double disc = b * b - 4 * a * C;
  if (disc < 0) return 0;
  double racine = std::sqrt(disc);
  r1 = float((-b - racine) / (2 * a));
  r2 = float((racine - b) / (2 * a));
  return 1;
}

int32_t code_region_rectangle(const t_vect2& min, const t_vect2& max, float x, float y) {
  int32_t code = 0;
  if (x < min[0])
    code = kGauche;
  else if (x > max[0])
    code = kDroite;
  if (y < min[1])
    code |= kBas;
  else if (y > max[1])
    code |= kHaut;
  return code;
}

bool point_dans_rectangle(const t_vect2& P, const t_vect2& min, const t_vect2& max) {
  return code_region_rectangle(min, max, P[0], P[1]) == 0;
}

int32_t clipper_segment_rectangle(t_vect2& P1, t_vect2& P2, const t_vect2& min, const t_vect2& max,
                                  float margin, bool& inside1, bool& inside2) {
  int32_t c1 = code_region_rectangle(min, max, P1[0], P1[1]);
  int32_t c2 = code_region_rectangle(min, max, P2[0], P2[1]);
  inside1 = c1 == 0;
  inside2 = c2 == 0;
  for (int deplacements = 0; c1 != 0 || c2 != 0; ++deplacements) {
    if ((c1 & c2) != 0 || deplacements == kDeplacementsMax) return 0;
    const bool premier = c1 != 0;
    const int32_t c = premier ? c1 : c2;
    const double x1 = P1[0], y1 = P1[1], x2 = P2[0], y2 = P2[1];
    double x, y;
    // The crossing is computed on the edge itself, then the end is set the margin inside.
    if (c & kHaut) {
      x = x1 + (x2 - x1) * (max[1] - y1) / (y2 - y1);
      y = double(max[1]) - margin;
    } else if (c & kBas) {
      x = x1 + (x2 - x1) * (min[1] - y1) / (y2 - y1);
      y = double(min[1]) + margin;
    } else if (c & kDroite) {
      y = y1 + (y2 - y1) * (max[0] - x1) / (x2 - x1);
      x = double(max[0]) - margin;
    } else {
      y = y1 + (y2 - y1) * (min[0] - x1) / (x2 - x1);
      x = double(min[0]) + margin;
    }
    t_vect2& P = premier ? P1 : P2;
    P = {float(x), float(y)};
    (premier ? c1 : c2) = code_region_rectangle(min, max, P[0], P[1]);
  }
  return 1;
}

int64_t partie_entiere_tolerante(double x) {
  if (std::isnan(x)) return 0;
  double r = std::nearbyint(x);
  if (!(std::fabs(r - x) <= kPresqueEntier)) {
    if (x > 0 && r > x)
      r -= 1;
    else if (x <= 0 && r < x)
      r += 1;
  }
  // 2^63 is the first double beyond the 64-bit range; -2^63 itself is in it.
  constexpr double limite = 9223372036854775808.0;
  if (r >= limite) return std::numeric_limits<int64_t>::max();
  if (r < -limite) return std::numeric_limits<int64_t>::min();
  return int64_t(r);
}

float cosh_reel(float x) {
  double v = x;
  return float((std::exp(v) + std::exp(-v)) / 2);
}

float acosh_reel(float x) {
  if (!(x > 1)) return 0;
  double v = x;
  return float(std::log(v + std::sqrt(v * v - 1)));
}

float puissance_reel(float base, float exponent) {
  if (!(base > 0)) return 0;
  return float(std::exp(double(exponent) * std::log(double(base))));
}
