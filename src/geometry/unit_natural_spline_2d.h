#pragma once
// The natural cubic spline through plane points, a kind of t_Spline. Point i of n sits
// at time i/(n − 1); between two points the spline is one cubic in the time elapsed
// since the first of them, and beyond [0, 1] it holds its end points.

#include <cstdint>
#include <memory>

#include "geometry/natural_spline_data.h"
#include "geometry/unit_spline.h"

// The end conditions: free ends have no curvature, clamped ends take the end chords as
// derivatives, and a closed spline (through a closed point list) joins its ends with
// continuous first and second derivatives.
enum BoundaryNaturalSplineType2 : uint8_t { BT2_FREE = 0, BT2_CLAMPED = 1, BT2_CLOSED = 2 };

class T_NaturalSpline2d : public t_Spline, public t_donneesSplineNaturelle<t_vect2, t_liste_vect2> {
public:
  BoundaryNaturalSplineType2 f_boundaryType;

  explicit T_NaturalSpline2d(BoundaryNaturalSplineType2 eType);
  ~T_NaturalSpline2d() override = default;

  bool EstOk() const override { return f_isOk; }
  // No point leaves the spline empty (and EstOk as it was).
  void RemplirAvec(const t_liste_vect2& p_listePoints) override;
  // (0, 0) without a point; the point itself for one.
  t_vect2 SplinePoint_a(float p_t) override;
  // Empties the lists, which stay allocated; EstOk is kept.
  void vider() override;
  t_vect2 ListePoints(int32_t idPoint) const override;
  int32_t nbPoles() const override;
  std::unique_ptr<t_Spline> GetCopie() const override;
  // The signed distance from the first-to-last chord, positive to its left, over the
  // chord length; 0 below two points or with a zero chord.
  float SplineCreux_a_t(float p_t) override;
  void TransfererFrom(const t_Spline& p_source) override;

private:
  void Calc_Coeff_Closed();
};
