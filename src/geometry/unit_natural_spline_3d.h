#pragma once
// The natural cubic spline through space points, standing in for a curve wherever one
// is expected (its Point_a and sampled polylines). Point i of n sits at time i/(n − 1).
// Its ends and vectdir as a curve are fixed and play no part in its points; it has no
// depth law, no control points and no stream record.

#include <cstdint>
#include <memory>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/natural_spline_data.h"

// Free ends have no curvature; clamped ends take the end chords as derivatives. There is
// no closed solver in 3D: BT_CLOSED is solved as free.
enum BoundaryNaturalSplineType : uint8_t { BT_FREE = 0, BT_CLAMPED = 1, BT_CLOSED = 2 };

class T_NaturalSpline3d : public t_courbe, public t_donneesSplineNaturelle<t_vect3, t_liste_vect3> {
public:
  BoundaryNaturalSplineType f_boundaryType;

  explicit T_NaturalSpline3d(BoundaryNaturalSplineType eType);
  ~T_NaturalSpline3d() override;

  // Rebuilds the spline through the points; no point leaves it empty. The sampled
  // polylines follow the new points.
  void RemplirAvec(const t_liste_vect3& p_listePoints);
  bool EstOk() const { return f_isOk; }

  // (0, 0, 0) without a point, the point itself for one, the straight line through two
  // (continued beyond them); from three points on the cubic of the segment of p_t, the
  // end points beyond [0, 1].
  t_vect3 Point_a(float p_t) override;

private:
  void LibererListes();
};
