// The natural cubic spline through space points.

#include "geometry/unit_natural_spline_3d.h"

T_NaturalSpline3d::T_NaturalSpline3d(BoundaryNaturalSplineType eType)
    : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), f_boundaryType(eType) {}

T_NaturalSpline3d::~T_NaturalSpline3d() { LibererListes(); }

void T_NaturalSpline3d::RemplirAvec(const t_liste_vect3& p_listePoints) {
  // Done before the count is tested, so an empty list also discards the old spline. f_isOk is not
  // reset here in that case.
  LibererListes();
  // The sampled polylines of the former points must go.
  invalider_courbe();
  const int32_t n = p_listePoints.Count();
  if (n == 0) return;
  PoserPoints(p_listePoints);
  if (f_boundaryType == BT_CLAMPED) Calc_Coeff_Clamped();
  else Calc_Coeff_Free();
  f_isOk = true;
}

t_vect3 T_NaturalSpline3d::Point_a(float p_t) {
  const int32_t n = m_akA ? m_akA->Count() : 0;
  if (n == 0) return {0, 0, 0};
  const t_vect3 A0 = m_akA->get_element(0);
  if (n == 1) return A0;
  // Two points are interpolated directly, without the cubic terms. From (0, 0, 0) to (2, 0, 0),
  // p_t = 1.5 gives (3, 0, 0).
  if (n == 2) {
    const t_vect3 A1 = m_akA->get_element(1);
    return {A0[0] + p_t * (A1[0] - A0[0]), A0[1] + p_t * (A1[1] - A0[1]), A0[2] + p_t * (A1[2] - A0[2])};
  }
  return PointCubique(p_t);
}

// The pointers become null, which Point_a reads as having no point until PoserPoints fills the
// lists again.
void T_NaturalSpline3d::LibererListes() {
  m_akA.reset();
  m_akB.reset();
  m_akC.reset();
  m_akD.reset();
  m_afTime.reset();
  m_afLength.reset();
  m_afAccumLength.reset();
}
