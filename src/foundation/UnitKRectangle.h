#pragma once
// A 2D rectangle of singles in screen convention: f_yp is the top and y grows downward,
// so the bottom is f_yp + f_h. Width and height may be negative; only Intersected
// normalises them.

#include <span>
#include <string>
#include <vector>

#include "foundation/UnitKLine.h"
#include "foundation/UnitKMargins.h"
#include "foundation/UnitKPoint.h"
#include "foundation/ke_decla.h"
#include "platform/rect.h"

class t_liste_vect2;

struct t_RectReel {
  float f_xp = 0;  // left
  float f_yp = 0;  // top
  float f_w = 0;
  float f_h = 0;

  t_RectReel() = default;
  t_RectReel(float p_left, float p_top, float p_width, float p_height)
      : f_xp(p_left), f_yp(p_top), f_w(p_width), f_h(p_height) {}
  t_RectReel(const TRect& p_rect)  // implicit on purpose
      : f_xp(float(p_rect.Left)), f_yp(float(p_rect.Top)), f_w(float(p_rect.Width())),
        f_h(float(p_rect.Height())) {}

  static t_RectReel Create(float p_left, float p_top, float p_width, float p_height) {
    return {p_left, p_top, p_width, p_height};
  }
  static t_RectReel Empty() { return {}; }

  // Left, top, right and bottom each within eps_points, bounds included.
  friend bool operator==(const t_RectReel& a, const t_RectReel& b);
  bool IsEmpty() const { return *this == Empty(); }

  float Left() const { return f_xp; }
  float GetX() const { return f_xp; }
  float Top() const { return f_yp; }
  float Right() const { return f_xp + f_w; }
  float Bottom() const { return f_yp + f_h; }
  float GetWidth() const { return f_w; }
  float GetHeight() const { return f_h; }
  float Area() const { return f_w * f_h; }
  t_vect2 TopLeft() const { return {f_xp, f_yp}; }
  t_vect2 TopRight() const { return {f_xp + f_w, f_yp}; }
  t_vect2 BottomLeft() const { return {f_xp, f_yp + f_h}; }
  t_vect2 BottomRight() const { return {f_xp + f_w, f_yp + f_h}; }
  t_vect2 Center() const { return {f_xp + f_w / 2, f_yp + f_h / 2}; }
  t_PointReel CenterPoint() const { return Center(); }

  void SetX(float p_x) { f_xp = p_x; }
  void SetY(float p_y) { f_yp = p_y; }
  void SetLocation(const t_PointReel& p_position) {
    SetX(p_position.X);
    SetY(p_position.Y);
  }
  void SetSize(const t_sizeReel& p_size) {
    f_w = p_size.Width;
    f_h = p_size.Height;
  }
  void MoveLeft(float p_x) { f_xp = p_x; }
  void MoveCenter(const t_PointReel& p_position) {
    f_xp = p_position.X - f_w / 2;
    f_yp = p_position.Y - f_h / 2;
  }
  t_RectReel MarginsAdded(const t_MarginsReel& p_margin) const;

  // p_rectangle lies inside this one, strictly inside with p_proper; never for an
  // empty rectangle.
  bool Contains(const t_RectReel& p_rectangle, bool p_proper) const;
  // Touching counts.
  bool IntersectsWith(const t_RectReel& p_rect) const;
  // A segment of the polyline crosses or touches an edge; a polyline wholly inside
  // does not intersect.
  bool IntersectsWith(std::span<const t_vect2> p_polyline) const;
  bool IntersectsWith(const t_liste_vect2& p_polyline) const;
  // The overlap; touching or degenerate rectangles give Empty.
  t_RectReel Intersected(const t_RectReel& p_rect) const;
  // The parts of the polyline's segments inside the rectangle, in order.
  std::vector<t_LineReel> Intersected(std::span<const t_vect2> p_polyline) const;
  std::vector<t_LineReel> Intersected(const t_liste_vect2& p_polyline) const;

  // Liang–Barsky: true with the clipped segment when P1→P2 meets R.
  static bool ClipSegmentToRect(const t_RectReel& R, const t_vect2& P1, const t_vect2& P2,
                                t_vect2& C1, t_vect2& C2);

  // "Pos: x, y Width: w Height: h", three decimals.
  std::string ToString() const;
};
