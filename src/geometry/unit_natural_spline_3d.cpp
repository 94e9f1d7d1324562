// The natural cubic spline through space points.

#include "geometry/unit_natural_spline_3d.h"

#include "geometry/natural_spline_coefficients.h"

namespace {

using Coefficients3 = natural_spline::Coefficients<3>;

void VersListe(const std::vector<t_vect3>& p_valeurs, std::unique_ptr<t_liste_vect3>& pv_liste) {
  pv_liste = std::make_unique<t_liste_vect3>();
  pv_liste->AssignValues(p_valeurs);
}

}  // namespace

T_NaturalSpline3d::T_NaturalSpline3d(BoundaryNaturalSplineType eType)
    : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), f_boundaryType(eType) {}

T_NaturalSpline3d::~T_NaturalSpline3d() { LibererListes(); }

void T_NaturalSpline3d::RemplirAvec(const t_liste_vect3& p_listePoints) {
  LibererListes();
  // The sampled polylines of the former points must go.
  invalider_courbe();
  const int32_t n = p_listePoints.Count();
  if (n == 0) return;
  auto times = std::make_unique<t_liste_reels>();
  times->AssignValues(natural_spline::UniformTimes(n));
  InitTemps(n - 1, std::move(times));
  m_akA = t_liste_vect3::copie(p_listePoints);
  if (f_boundaryType == BT_CLAMPED) Calc_Coeff_Clamped();
  else Calc_Coeff_Free();
  f_isOk = true;
}

t_vect3 T_NaturalSpline3d::Point_a(float p_t) {
  const int32_t n = m_akA ? m_akA->Count() : 0;
  if (n == 0) return {0, 0, 0};
  const t_vect3 A0 = m_akA->get_element(0);
  if (n == 1) return A0;
  if (n == 2) {
    const t_vect3 A1 = m_akA->get_element(1);
    return {A0[0] + p_t * (A1[0] - A0[0]), A0[1] + p_t * (A1[1] - A0[1]), A0[2] + p_t * (A1[2] - A0[2])};
  }
  int32_t i = 0;
  float dt = 0;
  TrouverSegment(p_t, i, dt);
  const t_vect3 A = m_akA->get_element(i), B = m_akB->get_element(i), C = m_akC->get_element(i),
                D = m_akD->get_element(i);
  t_vect3 p;
  for (size_t c = 0; c < 3; ++c) p[c] = ((D[c] * dt + C[c]) * dt + B[c]) * dt + A[c];
  return p;
}

void T_NaturalSpline3d::InitTemps(int32_t n, std::unique_ptr<t_liste_reels> p_times) {
  m_afTime = std::move(p_times);
  m_iSegments = n;
  SetBornesTemps(m_afTime->GET_valeur(0), m_afTime->GET_valeur(n));
  m_afLength.reset();
  m_afAccumLength.reset();
}

void T_NaturalSpline3d::SetBornesTemps(float p_min, float p_max) {
  m_fTMin = p_min;
  m_fTMax = p_max;
}

void T_NaturalSpline3d::Calc_Coeff_Free() {
  Coefficients3 k;
  k.A = m_akA->Items();
  k.t = m_afTime->Items();
  k.Solve(false);
  VersListe(k.B, m_akB);
  VersListe(k.C, m_akC);
  VersListe(k.D, m_akD);
}

void T_NaturalSpline3d::Calc_Coeff_Clamped() {
  Coefficients3 k;
  k.A = m_akA->Items();
  k.t = m_afTime->Items();
  k.Solve(true);
  VersListe(k.B, m_akB);
  VersListe(k.C, m_akC);
  VersListe(k.D, m_akD);
}

void T_NaturalSpline3d::TrouverSegment(float p_t, int32_t& pv_segment, float& pv_dt) const {
  int segment = 0;
  natural_spline::FindSegment(m_afTime->Items(), p_t, segment, pv_dt);
  pv_segment = segment;
}

void T_NaturalSpline3d::LibererListes() {
  m_akA.reset();
  m_akB.reset();
  m_akC.reset();
  m_akD.reset();
  m_afTime.reset();
  m_afLength.reset();
  m_afAccumLength.reset();
}
