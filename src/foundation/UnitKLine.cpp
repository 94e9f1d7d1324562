/*
 * Builds line segments from two end points and derives length, direction, centre and angle from
 * them at each call. The setters keep P1 and move P2, so values read earlier no longer hold after
 * them. The free functions at the end sum and average over a list of lines.
 */
#include "foundation/UnitKLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The platform's default resolution when comparing singles.
constexpr double kResolutionSingle = 1e-4;

bool memeValeurSingle(double a, double b) {
  // The tolerance follows the smaller value but never drops below 1e-4, so values near 0 can still
  // match.
  double eps = std::max(std::min(std::fabs(a), std::fabs(b)) * kResolutionSingle, kResolutionSingle);
  return std::fabs(a - b) <= eps;
}

// Which side of L's line Q lies on, seen along L.P1→P.
double side(const t_LineReel& L, const t_PointReel& P, const t_PointReel& Q) {
  // A cross product: its sign gives the side, and 0 means that Q is on the line. Computed in
  // double to limit rounding.
  return (double(P.X) - L.P1.X) * (double(Q.Y) - L.P1.Y) -
         (double(P.Y) - L.P1.Y) * (double(Q.X) - L.P1.X);
}

}  // namespace

t_LineReel t_LineReel::Create(const t_vect2& p_p1, const t_vect2& p_p2, bool p_invertYAxis) {
  return Create(t_PointReel(p_p1), t_PointReel(p_p2), p_invertYAxis);
}

t_LineReel t_LineReel::Create(const t_PointReel& p_p1, const t_PointReel& p_p2,
                              bool p_invertYAxis) {
  t_LineReel line{p_p1, p_p2};
  if (p_invertYAxis) {
    line.P1.Y = -line.P1.Y;
    line.P2.Y = -line.P2.Y;
  }
  return line;
}

t_LineReel t_LineReel::Create(const TPoint& p_p1, const TPoint& p_p2, bool p_invertYAxis) {
  return Create(t_PointReel(float(p_p1.X), float(p_p1.Y)),
                t_PointReel(float(p_p2.X), float(p_p2.Y)), p_invertYAxis);
}

float t_LineReel::Length() const {
  double dx = DX(), dy = DY();
  return float(std::sqrt(dx * dx + dy * dy));
}

float t_LineReel::UX() const { return DX() / Length(); }
float t_LineReel::UY() const { return DY() / Length(); }

t_PointReel t_LineReel::Center() const {
  return {float(P1.X * 0.5 + P2.X * 0.5), float(P1.Y * 0.5 + P2.Y * 0.5)};
}

float t_LineReel::Angle() const {
  float a = float(std::atan2(double(DY()), double(DX())) * 360.0 / (2 * std::numbers::pi));
  // atan2 gives -180 to 180; negative angles move up a turn. Near 360 the tolerance is about
  // 0.036, so 359.97 returns 0.
  if (a < 0) a += 360;
  if (memeValeurSingle(a, 360)) return 0;
  return a;
}

void t_LineReel::SetAngle(float p_angle) {
  // The length must be read before P2 moves, since it depends on P2.
  double L = Length();
  double a = p_angle * 2 * std::numbers::pi / 360;
  P2.X = float(P1.X + L * std::cos(a));
  P2.Y = float(P1.Y + L * std::sin(a));
}

void t_LineReel::SetLength(float p_length) {
  // A line without length has no direction: UX and UY would divide 0 by 0.
  if (Length() == 0) return;
  // Both components are read before P2.X changes, which would alter UY.
  float ux = UX(), uy = UY();
  P2.X = float(P1.X + double(p_length) * ux);
  P2.Y = float(P1.Y + double(p_length) * uy);
}

bool t_LineReel::IntersectsWith(const t_LineReel& p_line) const {
  // Each line's ends must lie on opposite sides of the other line, or on it, so touching counts.
  return side(*this, P2, p_line.P1) * side(*this, P2, p_line.P2) <= 0 &&
         side(p_line, p_line.P2, P1) * side(p_line, p_line.P2, P2) <= 0;
}

int32_t NbLignes(const std::vector<t_LineReel>& p_lignes) { return int32_t(p_lignes.size()); }

float LongueurTotaleLignes(const std::vector<t_LineReel>& p_lignes) {
  float total = 0;
  for (const t_LineReel& l : p_lignes) total += l.Length();
  return total;
}

t_PointReel CentreMoyenLignes(const std::vector<t_LineReel>& p_lignes) {
  t_PointReel sum;
  for (const t_LineReel& l : p_lignes) sum = sum + l.Center();
  // Each centre weighs the same whatever its line's length. The list must not be empty, as its
  // size is the divisor.
  return sum / float(NbLignes(p_lignes));
}
