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

// Free ends have no curvature; clamped ends take the end chords as derivatives. There is
// no closed solver in 3D: BT_CLOSED is solved as free.
enum BoundaryNaturalSplineType : uint8_t { BT_FREE = 0, BT_CLAMPED = 1, BT_CLOSED = 2 };

class T_NaturalSpline3d : public t_courbe {
public:
  BoundaryNaturalSplineType f_boundaryType;
  bool f_isOk = false;
  std::unique_ptr<t_liste_vect3> m_akA;
  std::unique_ptr<t_liste_vect3> m_akB;
  std::unique_ptr<t_liste_vect3> m_akC;
  std::unique_ptr<t_liste_vect3> m_akD;
  int32_t m_iSegments = 0;
  std::unique_ptr<t_liste_reels> m_afTime;
  std::unique_ptr<t_liste_reels> m_afLength;
  std::unique_ptr<t_liste_reels> m_afAccumLength;
  float m_fTMin = 0;
  float m_fTMax = 0;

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
  void InitTemps(int32_t n, std::unique_ptr<t_liste_reels> p_times);
  void SetBornesTemps(float p_min, float p_max);
  void Calc_Coeff_Free();
  void Calc_Coeff_Clamped();
  void TrouverSegment(float p_t, int32_t& pv_segment, float& pv_dt) const;
  void LibererListes();
};
