#pragma once
// The data and the steps the 2D and 3D natural splines share, on their point type V and
// its list L: the points and their cubic terms per segment, the times of the points, and
// the solve, the segment search and the evaluation over them. Point i of n sits at time
// i/(n − 1); on segment i, with dt = t − t_i, the spline is A_i + B_i·dt + C_i·dt² + D_i·dt³.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"

template <class V, class L>
class t_donneesSplineNaturelle {
public:
  bool f_isOk = false;
  // The points (constant terms), then the linear, quadratic and cubic terms. C has one
  // entry more than there are segments.
  std::unique_ptr<L> m_akA;
  std::unique_ptr<L> m_akB;
  std::unique_ptr<L> m_akC;
  std::unique_ptr<L> m_akD;
  int32_t m_iSegments = 0;
  std::unique_ptr<t_liste_reels> m_afTime;
  // Never filled; copied along with the spline.
  std::unique_ptr<t_liste_reels> m_afLength;
  std::unique_ptr<t_liste_reels> m_afAccumLength;
  float m_fTMin = 0;
  float m_fTMax = 0;

protected:
  // The points at uniform times (at least one point).
  void PoserPoints(const L& p_listePoints);
  void InitTemps(int32_t n, std::unique_ptr<t_liste_reels> p_times);
  void Calc_Coeff_Free();
  void Calc_Coeff_Clamped();
  // B, C and D from solved terms.
  void PoserTermes(const std::vector<V>& p_B, const std::vector<V>& p_C, const std::vector<V>& p_D);
  void TrouverSegment(float p_t, int32_t& pv_segment, float& pv_dt) const;
  // The cubic of the segment of p_t (from two points on); the end points beyond [0, 1].
  V PointCubique(float p_t) const;

private:
  // B, C and D through the points, with clamped or free ends.
  void ResoudreTermes(bool p_clamped);
};

extern template class t_donneesSplineNaturelle<t_vect2, t_liste_vect2>;
extern template class t_donneesSplineNaturelle<t_vect3, t_liste_vect3>;
