/*
 * Compares, grows, tests and clips rectangles without changing the one they are called on. The
 * right and bottom sides are computed from position plus size, so the tests go through the side
 * accessors. The t_liste_vect2 overloads pass their items to the span overloads, which walk pairs
 * of consecutive points. One tests each pair against the four edges, the other cuts it with
 * ClipSegmentToRect.
 */
#include "foundation/UnitKRectangle.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"

namespace {

// A difference of exactly eps_points still counts as equal here, unlike the strict comparison of
// t_PointReel.
bool procheInclus(float a, float b) { return std::fabs(a - b) <= eps_points; }

}  // namespace

bool operator==(const t_RectReel& a, const t_RectReel& b) {
  return procheInclus(a.Left(), b.Left()) && procheInclus(a.Top(), b.Top()) &&
         procheInclus(a.Right(), b.Right()) && procheInclus(a.Bottom(), b.Bottom());
}

// The size takes both margins of an axis because the origin has already moved by the first: {10,
// 10, 100, 50} with 5 all round gives {5, 5, 110, 60}.
t_RectReel t_RectReel::MarginsAdded(const t_MarginsReel& p_margin) const {
  return {f_xp - p_margin.f_left, f_yp - p_margin.f_top,
          f_w + p_margin.f_left + p_margin.f_right, f_h + p_margin.f_top + p_margin.f_bottom};
}

bool t_RectReel::Contains(const t_RectReel& p_rectangle, bool p_proper) const {
  // Empty means all four sides lie near 0, not merely a zero size: a zero-size rectangle away from
  // the origin goes on to the side tests.
  if (IsEmpty() || p_rectangle.IsEmpty()) return false;
  const t_RectReel& o = p_rectangle;
  if (p_proper)
    return o.Left() > Left() && Right() > o.Right() && o.Top() > Top() && o.Bottom() < Bottom();
  return o.Left() >= Left() && Right() >= o.Right() && o.Top() >= Top() && o.Bottom() <= Bottom();
}

bool t_RectReel::IntersectsWith(const t_RectReel& p_rect) const {
  return p_rect.Left() <= Right() && p_rect.Right() >= Left() && p_rect.Top() <= Bottom() &&
         p_rect.Bottom() >= Top();
}

bool t_RectReel::IntersectsWith(std::span<const t_vect2> p_polyline) const {
  const t_LineReel edges[4] = {
      t_LineReel::Create(TopLeft(), TopRight()),
      t_LineReel::Create(TopRight(), BottomRight()),
      t_LineReel::Create(BottomRight(), BottomLeft()),
      t_LineReel::Create(BottomLeft(), TopLeft()),
  };
  // Written as i + 1 < size() because size() - 1 would wrap round for an empty polyline; fewer
  // than two points give no segment.
  for (size_t i = 0; i + 1 < p_polyline.size(); ++i) {
    t_LineReel segment = t_LineReel::Create(p_polyline[i], p_polyline[i + 1]);
    for (const t_LineReel& edge : edges)
      if (segment.IntersectsWith(edge)) return true;
  }
  return false;
}

bool t_RectReel::IntersectsWith(const t_liste_vect2& p_polyline) const {
  return IntersectsWith(std::span<const t_vect2>(p_polyline.Items()));
}

t_RectReel t_RectReel::Intersected(const t_RectReel& p_rect) const {
  // Sorting the two sides of each axis lets negative sizes through: f_xp 10 with width -4 spans 6
  // to 10. The result therefore has a positive width and height, or is Empty.
  float minX1 = std::min(f_xp, Right()), maxX1 = std::max(f_xp, Right());
  float minX2 = std::min(p_rect.f_xp, p_rect.Right()), maxX2 = std::max(p_rect.f_xp, p_rect.Right());
  if (minX1 == maxX1 || minX2 == maxX2 || minX1 >= maxX2 || maxX1 <= minX2) return Empty();
  float minY1 = std::min(f_yp, Bottom()), maxY1 = std::max(f_yp, Bottom());
  float minY2 = std::min(p_rect.f_yp, p_rect.Bottom()), maxY2 = std::max(p_rect.f_yp, p_rect.Bottom());
  if (minY1 == maxY1 || minY2 == maxY2 || minY1 >= maxY2 || maxY1 <= minY2) return Empty();
  float x = std::max(minX1, minX2), y = std::max(minY1, minY2);
  return {x, y, std::min(maxX1, maxX2) - x, std::min(maxY1, maxY2) - y};
}

std::vector<t_LineReel> t_RectReel::Intersected(std::span<const t_vect2> p_polyline) const {
  std::vector<t_LineReel> parts;
  t_vect2 C1, C2;
  for (size_t i = 0; i + 1 < p_polyline.size(); ++i)
    if (ClipSegmentToRect(*this, p_polyline[i], p_polyline[i + 1], C1, C2))
      parts.push_back(t_LineReel::Create(C1, C2, false));
  return parts;
}

std::vector<t_LineReel> t_RectReel::Intersected(const t_liste_vect2& p_polyline) const {
  return Intersected(std::span<const t_vect2>(p_polyline.Items()));
}

// A point of the segment is P1 + t * (P2 - P1), and each row of pq demands p * t <= q for one
// side. Negative p raises the entry t0, positive p lowers the exit t1. With x sides 0 and 10, a
// level segment from x = -5 to 15 has dx = 20: the left side gives t0 = 0.25, the right t1 = 0.75,
// so the cut runs from x = 0 to 10.
bool t_RectReel::ClipSegmentToRect(const t_RectReel& R, const t_vect2& P1, const t_vect2& P2,
                                   t_vect2& C1, t_vect2& C2) {
  double dx = double(P2[0]) - P1[0], dy = double(P2[1]) - P1[1];
  double t0 = 0, t1 = 1;
  const double pq[4][2] = {
      {-dx, double(P1[0]) - R.Left()},
      {dx, double(R.Right()) - P1[0]},
      {-dy, double(P1[1]) - R.Top()},
      {dy, double(R.Bottom()) - P1[1]},
  };
  for (const auto& [p, q] : pq) {
    // The segment is parallel to this side, so dividing by p is impossible; it is either wholly
    // outside (q < 0) or unrestricted by it. Lying on the side gives q = 0 and is kept.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  if (t0 > t1) return false;
  // C1 and C2 are written only on success. A segment that just touches a corner has t0 equal to t1
  // and yields two equal points.
  C1 = {float(P1[0] + t0 * dx), float(P1[1] + t0 * dy)};
  C2 = {float(P1[0] + t1 * dx), float(P1[1] + t1 * dy)};
  return true;
}

std::string t_RectReel::ToString() const {
  return "Pos: " + FormatFixed(f_xp, 3) + ", " + FormatFixed(f_yp, 3) +
         " Width: " + FormatFixed(f_w, 3) + " Height: " + FormatFixed(f_h, 3);
}
