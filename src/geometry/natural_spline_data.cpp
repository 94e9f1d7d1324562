// The steps the 2D and 3D natural splines share.

#include "geometry/natural_spline_data.h"

#include "geometry/natural_spline_coefficients.h"

namespace {

template <class V, class L>
void VersListe(const std::vector<V>& p_valeurs, std::unique_ptr<L>& pv_liste) {
  pv_liste = std::make_unique<L>();
  pv_liste->AssignValues(p_valeurs);
}

}  // namespace

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::PoserPoints(const L& p_listePoints) {
  const int32_t n = p_listePoints.Count();
  auto times = std::make_unique<t_liste_reels>();
  times->AssignValues(natural_spline::UniformTimes(n));
  InitTemps(n - 1, std::move(times));
  m_akA = L::copie(p_listePoints);
}

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::InitTemps(int32_t n, std::unique_ptr<t_liste_reels> p_times) {
  m_afTime = std::move(p_times);
  m_iSegments = n;
  m_fTMin = m_afTime->GET_valeur(0);
  m_fTMax = m_afTime->GET_valeur(n);
  m_afLength.reset();
  m_afAccumLength.reset();
}

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::Calc_Coeff_Free() {
  ResoudreTermes(/*p_clamped=*/false);
}

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::Calc_Coeff_Clamped() {
  ResoudreTermes(/*p_clamped=*/true);
}

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::ResoudreTermes(bool p_clamped) {
  natural_spline::Coefficients<std::tuple_size_v<V>> k;
  k.A = m_akA->Items();
  k.t = m_afTime->Items();
  k.Solve(p_clamped);
  PoserTermes(k.B, k.C, k.D);
}

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::PoserTermes(const std::vector<V>& p_B, const std::vector<V>& p_C,
                                                 const std::vector<V>& p_D) {
  VersListe(p_B, m_akB);
  VersListe(p_C, m_akC);
  VersListe(p_D, m_akD);
}

template <class V, class L>
void t_donneesSplineNaturelle<V, L>::TrouverSegment(float p_t, int32_t& pv_segment, float& pv_dt) const {
  // FindSegment writes through an int reference, hence the local variable before the int32_t
  // result.
  int segment = 0;
  natural_spline::FindSegment(m_afTime->Items(), p_t, segment, pv_dt);
  pv_segment = segment;
}

template <class V, class L>
V t_donneesSplineNaturelle<V, L>::PointCubique(float p_t) const {
  int32_t i = 0;
  float dt = 0;
  TrouverSegment(p_t, i, dt);
  const V A = m_akA->get_element(i), B = m_akB->get_element(i), C = m_akC->get_element(i),
          D = m_akD->get_element(i);
  V p;
  // Horner's form of the cubic: with A, B, C, D = 1, 2, 3, 4 and dt = 0.5 it gives 3.25. At or
  // before the first time dt is 0 and the result is the first point.
  for (size_t c = 0; c < p.size(); ++c) p[c] = ((D[c] * dt + C[c]) * dt + B[c]) * dt + A[c];
  return p;
}

// The member definitions are in this source, so a further vector type needs its own instantiation
// here to link.
template class t_donneesSplineNaturelle<t_vect2, t_liste_vect2>;
template class t_donneesSplineNaturelle<t_vect3, t_liste_vect3>;
