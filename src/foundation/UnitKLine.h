#pragma once
// A 2D line segment of singles and sums over arrays of them.

#include <cstdint>
#include <vector>

#include "foundation/UnitKPoint.h"
#include "foundation/ke_decla.h"
#include "platform/rect.h"

struct t_LineReel {
  t_PointReel P1;  // start
  t_PointReel P2;  // end

  // With p_invertYAxis both Y are negated (screen to drawing coordinates).
  static t_LineReel Create(const t_vect2& p_p1, const t_vect2& p_p2, bool p_invertYAxis = false);
  static t_LineReel Create(const t_PointReel& p_p1, const t_PointReel& p_p2,
                           bool p_invertYAxis = false);
  static t_LineReel Create(const TPoint& p_p1, const TPoint& p_p2, bool p_invertYAxis = false);

  float DX() const { return P2.X - P1.X; }
  float DY() const { return P2.Y - P1.Y; }
  float Length() const;
  // Non-finite for a zero-length line.
  float UX() const;
  float UY() const;
  t_vect2 UVect2() const { return {UX(), UY()}; }
  t_PointReel Center() const;
  // Direction of P1→P2 in degrees, in [0, 360); a value just below 360 snaps to 0.
  float Angle() const;
  // Keeps P1 and the length.
  void SetAngle(float p_angle);
  // A zero-length line is left as it is.
  void SetLength(float p_length);
  // The segments cross or touch; collinear segments always count.
  bool IntersectsWith(const t_LineReel& p_line) const;
};

int32_t NbLignes(const std::vector<t_LineReel>& p_lignes);
float LongueurTotaleLignes(const std::vector<t_LineReel>& p_lignes);
// The mean of the centres; (0, 0) for no line.
t_PointReel CentreMoyenLignes(const std::vector<t_LineReel>& p_lignes);
