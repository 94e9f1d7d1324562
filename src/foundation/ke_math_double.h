#pragma once
// Double-precision working vectors for the maths routines: inputs and outputs stay
// singles, but every intermediate expression is evaluated in double and rounded once
// when the result is stored.

#include <cmath>
#include <numbers>

#include "foundation/ke_decla.h"

namespace dbl {

inline constexpr double pi = std::numbers::pi;

struct V2 {
  double x = 0, y = 0;
};
struct V3 {
  double x = 0, y = 0, z = 0;
};

inline V2 of(const t_vect2& v) { return {v[0], v[1]}; }
inline V3 of(const t_vect3& v) { return {v[0], v[1], v[2]}; }
inline t_vect2 single(const V2& v) { return {float(v.x), float(v.y)}; }
inline t_vect3 single(const V3& v) { return {float(v.x), float(v.y), float(v.z)}; }

inline V2 operator+(const V2& a, const V2& b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(const V2& a, const V2& b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator-(const V2& a) { return {-a.x, -a.y}; }
inline V2 operator*(double k, const V2& a) { return {k * a.x, k * a.y}; }
inline V3 operator+(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(const V3& a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(double k, const V3& a) { return {k * a.x, k * a.y, k * a.z}; }

inline double dot(const V2& a, const V2& b) { return a.x * b.x + a.y * b.y; }
inline double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// a.x·b.y − a.y·b.x: positive when b turns counterclockwise from a.
inline double cross(const V2& a, const V2& b) { return a.x * b.y - a.y * b.x; }
inline V3 cross(const V3& a, const V3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm2(const V2& a) { return dot(a, a); }
inline double norm2(const V3& a) { return dot(a, a); }
inline double norm(const V2& a) { return std::sqrt(norm2(a)); }
inline double norm(const V3& a) { return std::sqrt(norm2(a)); }

// The unit vector; a zero vector stays zero.
inline V2 unit(const V2& a) {
  double l = norm(a);
  return l > 0 ? (1.0 / l) * a : a;
}
inline V3 unit(const V3& a) {
  double l = norm(a);
  return l > 0 ? (1.0 / l) * a : a;
}

// A quarter turn: counterclockwise (left) when `left` is set, clockwise otherwise.
inline V2 perpendicular(const V2& v, bool left) { return left ? V2{-v.y, v.x} : V2{v.y, -v.x}; }

inline V2 rotate(const V2& v, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Foot of P on the line through A with direction d (d need not be unit).
inline V2 project_on_line(const V2& P, const V2& A, const V2& d) {
  return A + (dot(P - A, d) / norm2(d)) * d;
}
inline V3 project_on_line(const V3& P, const V3& A, const V3& d) {
  return A + (dot(P - A, d) / norm2(d)) * d;
}

// Signed angle from a to b in (−π, π]; 0 when either is below 1e-12 on both coordinates.
double signed_angle(const V2& a, const V2& b);

}  // namespace dbl
