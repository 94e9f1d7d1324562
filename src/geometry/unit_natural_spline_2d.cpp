// The natural cubic spline through plane points.

#include "geometry/unit_natural_spline_2d.h"

#include "foundation/ke_math.h"
#include "foundation/ke_matrice.h"
#include "geometry/natural_spline_coefficients.h"

namespace {

// A list copied into this spline's own (created when absent), or freed when the source has none.
template <class L>
void CopierListe(const std::unique_ptr<L>& p_source, std::unique_ptr<L>& pv_dest) {
  if (!p_source) {
    pv_dest.reset();
    return;
  }
  if (!pv_dest) pv_dest = std::make_unique<L>();
  pv_dest->transfererFrom(*p_source);
}

}  // namespace

T_NaturalSpline2d::T_NaturalSpline2d(BoundaryNaturalSplineType2 eType) : f_boundaryType(eType) {}

void T_NaturalSpline2d::RemplirAvec(const t_liste_vect2& p_listePoints) {
  vider();
  const int32_t n = p_listePoints.Count();
  if (n == 0) return;
  // Comes before the solvers, which read the points, the times and the segment count from the
  // members.
  PoserPoints(p_listePoints);
  // Any value other than clamped or closed is solved with free ends.
  switch (f_boundaryType) {
    case BT2_CLAMPED: Calc_Coeff_Clamped(); break;
    case BT2_CLOSED: Calc_Coeff_Closed(); break;
    default: Calc_Coeff_Free(); break;
  }
  f_isOk = true;
}

t_vect2 T_NaturalSpline2d::SplinePoint_a(float p_t) {
  const int32_t n = m_akA ? m_akA->Count() : 0;
  if (n == 0) return {0, 0};
  // One point spans no segment, so there is no cubic to evaluate.
  if (n == 1) return m_akA->get_element(0);
  return PointCubique(p_t);
}

void T_NaturalSpline2d::vider() {
  for (t_liste_vect2* liste : {m_akA.get(), m_akB.get(), m_akC.get(), m_akD.get()})
    if (liste) liste->vider();
  for (t_liste_reels* liste : {m_afTime.get(), m_afLength.get(), m_afAccumLength.get()})
    if (liste) liste->vider();
}

t_vect2 T_NaturalSpline2d::ListePoints(int32_t idPoint) const {
  if (!m_akA) return {0, 0};
  return m_akA->get_element(idPoint);
}

// Tells a spline that never had a point list (−1) from one that was emptied (0).
int32_t T_NaturalSpline2d::nbPoles() const { return m_akA ? m_akA->Count() : -1; }

std::unique_ptr<t_Spline> T_NaturalSpline2d::GetCopie() const {
  auto spline = std::make_unique<T_NaturalSpline2d>(f_boundaryType);
  spline->TransfererFrom(*this);
  return spline;
}

// u is made a unit vector and L keeps the chord's former length, so the cross product is a
// distance and the result a ratio. For a chord from (0, 0) to (4, 0) and a spline point (2, 1)
// this is 1 / 4 = 0.25.
float T_NaturalSpline2d::SplineCreux_a_t(float p_t) {
  if (!m_akA || m_akA->Count() < 2) return 0;
  const t_vect2 F = m_akA->premier();
  t_vect2 u;
  vecteur_2pts_2d(F, m_akA->dernier(), u);
  const float L = normer_2d(u);
  // A closed spline has no chord to measure against.
  if (L == 0) return 0;
  t_vect2 d;
  vecteur_2pts_2d(F, SplinePoint_a(p_t), d);
  return produit_vectoriel_2d(u, d) / L;
}

// A source of another spline type is ignored without an error, and so is a copy onto itself. The
// lists are copied in depth, so the two splines share nothing afterwards.
void T_NaturalSpline2d::TransfererFrom(const t_Spline& p_source) {
  const auto* source = dynamic_cast<const T_NaturalSpline2d*>(&p_source);
  if (!source || source == this) return;
  f_boundaryType = source->f_boundaryType;
  f_isOk = source->f_isOk;
  CopierListe(source->m_akA, m_akA);
  CopierListe(source->m_akB, m_akB);
  CopierListe(source->m_akC, m_akC);
  CopierListe(source->m_akD, m_akD);
  CopierListe(source->m_afTime, m_afTime);
  CopierListe(source->m_afLength, m_afLength);
  CopierListe(source->m_afAccumLength, m_afAccumLength);
  m_iSegments = source->m_iSegments;
  m_fTMin = source->m_fTMin;
  m_fTMax = source->m_fTMax;
}

// Solves for the quadratic terms C_0 to C_n, one linear system per coordinate, then derives the
// other terms from them. The point list must end on its first point, because the wrap-around row
// uses A_0 where A_n would stand.
void T_NaturalSpline2d::Calc_Coeff_Closed() {
  natural_spline::Coefficients<2> k;
  k.A = m_akA->Items();
  k.t = m_afTime->Items();
  const int32_t n = m_iSegments;
  // Sized and zeroed up front, so that a single point (n = 0) or a failed inversion still leaves
  // valid terms for the steps below.
  k.C.assign(size_t(n + 1), t_vect2{});
  if (n >= 1) {
    auto dt = [&](int32_t i) { return k.dt(i); };
    const auto& A = k.A;
    t_matrice M;
    M.remplir(n + 1, n + 1, 0);
    // Row 0 states C_0 − C_n = 0: the second derivative is the same at both ends.
    M.SET_valeur(0, 0, 1);
    M.SET_valeur(0, n, -1);
    // Inner rows make the first derivative continuous at point i. With five evenly timed points dt
    // is 0.25 and a row holds 0.25, 1, 0.25.
    for (int32_t i = 1; i < n; ++i) {
      M.SET_valeur(i, i - 1, dt(i - 1));
      M.SET_valeur(i, i, 2 * (dt(i - 1) + dt(i)));
      M.SET_valeur(i, i + 1, dt(i));
    }
    // The last row joins the last segment to the first through A_0.
    M.SET_valeur(n, n - 1, dt(n - 1));
    M.SET_valeur(n, 0, 2 * (dt(n - 1) + dt(0)));
    M.SET_valeur(n, 1, dt(0));
    t_liste_reels second[2];
    for (size_t c = 0; c < 2; ++c) {
      second[c].Ajouter(0);
      for (int32_t i = 1; i < n; ++i) {
        const size_t s = size_t(i);
        // Three times the change of slope at the point. Values 0, 1, 0 at steps of 0.25 give 3 ×
        // (−4 − 4) = −24.
        second[c].Ajouter(3 * ((A[s + 1][c] - A[s][c]) / dt(i) - (A[s][c] - A[s - 1][c]) / dt(i - 1)));
      }
      const size_t sn = size_t(n);
      second[c].Ajouter(3 * ((A[1][c] - A[0][c]) / dt(0) - (A[0][c] - A[sn - 1][c]) / dt(n - 1)));
    }
    uint8_t erreur = 0;
    // The matrix depends on the times alone, so one inverse serves both coordinates.
    const std::unique_ptr<t_matrice> inverse = M.InverserMatrice(erreur);
    // Without an inverse C stays 0: the spline becomes the closed polyline through its points.
    if (erreur == 0) {
      for (size_t c = 0; c < 2; ++c) {
        const std::unique_ptr<t_liste_reels> C = inverse->Mul_Vecteur(second[c]);
        for (int32_t i = 0; i <= n; ++i) k.C[size_t(i)][c] = C->GET_valeur(i);
      }
    }
  }
  // Needs A, C and the times in place, and runs even when C stayed 0, since B and D have to exist
  // before PoserTermes stores them.
  k.LinearAndCubicTerms();
  PoserTermes(k.B, k.C, k.D);
}
