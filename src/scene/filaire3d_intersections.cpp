// Picking tests of the mesh element: a ray against the facets and mesh lines, a
// selection frustum against the sampled edges, and the two picking operations the view
// reaches through the element tree. Ray and frustum are brought into the element's
// local frame; hit points are given in it.

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "scene/filaire3d.h"
#include "scene/filaire3d_intersections.h"

namespace {

using D3 = std::array<double, 3>;

// Coordinates are stored as floats; the tests widen them to double so that differences and
// products lose less precision, and single() narrows only the final points.
D3 of(const t_vect3& v) { return {v[0], v[1], v[2]}; }
t_vect3 single(const D3& v) { return {float(v[0]), float(v[1]), float(v[2])}; }
D3 operator-(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 operator+(const D3& a, const D3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
D3 operator*(double k, const D3& a) { return {k * a[0], k * a[1], k * a[2]}; }
double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 cross(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Squared distance, enough for comparisons and cheaper without the root: (0, 0, 0) to (3, 4, 0)
// gives 25. Limits compared with it must be squared too.
double dist2(const t_vect3& a, const t_vect3& b) {
  const D3 d = of(a) - of(b);
  return dot(d, d);
}

// A ray parallel to the facet plane gives no hit point below this |N . D|.
constexpr double kParalleleFacette = 1e-12;
// A mesh-line foot this close (squared) to the ray origin is never taken in perspective:
// its angle seen from the origin is undefined.
constexpr double kOrigineConfondue = 1e-12;
// Samples per frustum width along an edge, and their bounds.
constexpr double kEchantillonsParLargeur = 150;
constexpr int32_t kMinIntervalles = 2;
constexpr int32_t kMaxIntervalles = 50;

// Brings points and directions of the global frame into the element's local frame.
struct VersLocal {
  t_mat44 inverse{};
  t_vect3 origine{};
  // The image of the global origin is kept because direction() needs it; it has to be computed
  // after the inverse.
  explicit VersLocal(const t_mat44& p_repere) {
    InverserMatrice44(p_repere, inverse);
    TransformerPoint44(inverse, origine_3d, origine);
  }
  t_vect3 point(const t_vect3& p) const {
    t_vect3 r;
    TransformerPoint44(inverse, p, r);
    return r;
  }
  // A direction must not be moved by the frame's translation, so the image of the origin is
  // subtracted. For a frame shifted by 10 along x, the origin maps to -10 and (1, 0, 0) to -9, and
  // the difference is (1, 0, 0) again.
  t_vect3 direction(const t_vect3& d) const {
    const t_vect3 r = point(d);
    return {r[0] - origine[0], r[1] - origine[1], r[2] - origine[2]};
  }
};

}  // namespace

// Number of steps for sampling an edge, finer as the edge grows against the frustum width, and
// held between 2 and 50. Length 1 on width 10 gives 15; length 1 on width 1 gives 150 and is cut
// to 50. The bounds are applied before the conversion to an integer, so the infinite quotient of a
// null width also ends at 50.
int32_t NombreIntervallesArete(double p_longueur, double p_largeur) {
  const double q = p_longueur / p_largeur * kEchantillonsParLargeur;
  // NaN fails both comparisons below and would reach the integer conversion, whose result is then
  // undefined.
  if (std::isnan(q)) return kMinIntervalles;  // a point edge on a null width
  if (q > kMaxIntervalles) return kMaxIntervalles;
  if (q < kMinIntervalles) return kMinIntervalles;
  return int32_t(std::nearbyint(q));
}

// Reads the facet's first three nodes from places 1, 3 and 5 of its row; later entries are
// ignored. A row 7, 0, 7, 1, 7, 2 gives nodes 0, 1, 2. On false the output may be partly filled,
// so callers must use it only after true.
bool NoeudsFacetteValides(const t_liste_entiers* p_facette, int32_t p_nbNoeuds,
                          int32_t (&pv_noeuds)[3]) {
  if (p_facette == nullptr || p_facette->Count() < 6) return false;
  const std::vector<int32_t>& r = p_facette->Items();
  for (int k = 0; k < 3; ++k) {
    pv_noeuds[k] = r[size_t(2 * k + 1)];
    if (pv_noeuds[k] < 0 || pv_noeuds[k] >= p_nbNoeuds) return false;
  }
  return true;
}

// Frame passed to the picking tests as the element's placement. For a global element it is the
// identity, so p_repere has no effect on it.
t_mat44 RepereElement(const t_mat44& p_repere, const t_mat44& p_position,
                      bool p_positionnementGlobal) {
  if (p_positionnementGlobal) return mat44_identite;
  t_mat44 T;
  ProduitMatrices44(p_repere, p_position, T);
  return T;
}

// Tests facets first, then mesh lines, against one shared best hit. When the nearest hit is
// wanted, both kinds are searched in full and compete by distance; otherwise the first accepted
// candidate ends the search, and a facet hit means the mesh lines are not looked at. The result
// and its distance are in the frame the test ran in, and both stay unwritten on a miss.
bool t_3dFilaire::intersection3dFilaire(const t_vect3& p_A, const t_vect3& p_dir,
                                        t_vect3& pv_resIntersection, float& pv_distInterPtRef,
                                        bool p_findInterSectionPlusProcheA,
                                        bool p_takePositionAndRotationIntoAccount,
                                        const t_mat44& p_rep, float p_epsilon,
                                        bool p_TestFacettes, bool p_TestMailles,
                                        bool p_modeOrtho, float p_marge, bool p_useClipPlans,
                                        float p_NearClipPlan, float p_FarClipPlan) {
  t_vect3 P = p_A;
  t_vect3 D = p_dir;
  normer_3d(D);
  if (p_takePositionAndRotationIntoAccount) {
    const VersLocal local(p_rep);
    P = local.point(P);
    D = local.direction(D);
  }
  const D3 p = of(P), d = of(D);
  const double m2 = double(p_marge) * double(p_marge);
  const int32_t nbNoeuds = f_Noeuds.Count();
  const std::vector<t_vect3>& noeuds = f_Noeuds.Items();

  bool trouve = false;
  t_vect3 impact{};
  // Tells the loops whether to go on: to the end in nearest mode, else until something is found.
  auto chercher = [&] { return p_findInterSectionPlusProcheA || !trouve; };
  auto dansClip = [&](const t_vect3& X) {
    if (!p_useClipPlans) return true;
    // Signed depth along the ray, not distance: a point off the axis has a smaller depth than
    // distance, and one behind the origin a negative depth. Both clip limits are included.
    const double z = dot(of(X) - p, d);
    return p_NearClipPlan <= z && z <= p_FarClipPlan;
  };
  // A later candidate replaces the hit unless it is farther from the origin.
  auto pasPlusLoin = [&](const t_vect3& X) { return !trouve || dist2(X, P) <= dist2(impact, P); };

  if (p_TestFacettes) {
    const int32_t nbNormales = f_Normales.Count();
    for (int32_t f = 0; f < f_facettes.Count() && chercher(); ++f) {
      const t_liste_entiers* rangee = f_facettes.Get_liste(f);
      int32_t n[3];
      if (!NoeudsFacetteValides(rangee, nbNoeuds, n)) continue;
      const int32_t iNormale = rangee->Items()[0];
      // The facet's plane is taken from the normal named in entry 0, so a facet whose normal
      // doesn't exist is skipped even if its nodes are fine.
      if (iNormale < 0 || iNormale >= nbNormales) continue;
      const D3 P0 = of(noeuds[size_t(n[0])]), P1 = of(noeuds[size_t(n[1])]),
               P2 = of(noeuds[size_t(n[2])]);
      // Moller-Trumbore; no tolerance on the barycentric coordinates.
      const D3 e1 = P1 - P0, e2 = P2 - P0;
      const D3 q = cross(d, e2);
      const double det = dot(e1, q);
      // A determinant near zero means the ray runs along the facet's plane or the triangle is
      // flat, and it divides u and v below. It is built from full edge lengths, so p_epsilon
      // weighs more on small facets.
      if (-p_epsilon < det && det < p_epsilon) continue;
      const D3 t0 = p - P0;
      const double u = dot(t0, q) / det;
      if (u < 0 || u > 1) continue;
      const double v = dot(d, cross(t0, e1)) / det;
      // With corners (0, 0, 0), (1, 0, 0), (0, 1, 0) and a ray from (0.25, 0.25, 5) along -z, det
      // is 1 and u and v are both 0.25, so the facet is hit. Points exactly on an edge, where u or
      // v is 0 or u + v is 1, count as inside.
      if (v < 0 || u + v > 1) continue;
      // The point itself comes from the facet's plane; points behind the origin count.
      const D3 N = of(f_Normales.Items()[size_t(iNormale)]);
      const double s = dot(N, d);
      if (std::fabs(s) <= kParalleleFacette) continue;
      // Distance along the ray to the plane through P0. The normal's length and sign cancel out in
      // the quotient. In the example above with N = (0, 0, 1), s is -1 and t = -(5 - 0) / -1 = 5,
      // which gives (0.25, 0.25, 0).
      const double t = -(dot(N, p) - dot(N, P0)) / s;
      const t_vect3 I = single(p + t * d);
      if (!pasPlusLoin(I) || !dansClip(I)) continue;
      impact = I;
      trouve = true;
    }
  }

  if (p_TestMailles && chercher()) {
    // Second point that fixes the ray's line for the common perpendicular with each mesh segment.
    const t_vect3 P2 = single(p + d);
    for (int32_t l = 0; l < f_Mailles.Count() && chercher(); ++l) {
      const t_liste_entiers* ligne = f_Mailles.Get_liste(l);
      if (ligne == nullptr) continue;
      const std::vector<int32_t>& r = ligne->Items();
      for (size_t k = 1; k < r.size() && chercher(); ++k) {
        // Here a missing node drops both segments that touch it; its neighbours are not joined.
        if (r[k - 1] < 0 || r[k - 1] >= nbNoeuds || r[k] < 0 || r[k] >= nbNoeuds) continue;
        t_vect3 surDroite, surSegment;
        float sDroite, tSegment;
        if (!perpendiculaire_commune_segments_3dV2(P, P2, noeuds[size_t(r[k - 1])],
                                                   noeuds[size_t(r[k])], surDroite, surSegment,
                                                   sDroite, tSegment))
          continue;
        // Squared gap between the two feet of the common perpendicular, to be compared with the
        // squared margin.
        const double d2 = dist2(surDroite, surSegment);
        bool proche;
        // In orthographic mode the margin is a length, in perspective a ratio of gap to distance.
        // With margin 0.1, a gap of 0.5 at distance 10 is refused in the first case (0.25 against
        // 0.01) and accepted in the second (0.25 / 100 = 0.0025). The comparison is strict, so a
        // zero margin picks no line.
        if (p_modeOrtho) {
          proche = d2 < m2;
        } else {
          // The margin is an angle seen from the origin.
          const double a2 = dist2(surSegment, P);
          proche = a2 > kOrigineConfondue && d2 / a2 < m2;
        }
        if (!proche || !dansClip(surSegment) || !pasPlusLoin(surSegment)) continue;
        // The hit is the foot on the mesh line, not the point on the ray, so it lies on the drawn
        // geometry.
        impact = surSegment;
        trouve = true;
      }
    }
  }

  if (trouve) {
    pv_resIntersection = impact;
    pv_distInterPtRef = float(std::sqrt(dist2(impact, P)));
  }
  return trouve;
}

// The frustum is the space on the inner side of four planes, each given by a point and a normal
// pointing inwards. An element is picked as soon as one sample of one edge is inside all four.
// Facets are tested through their edges, before the mesh lines.
bool t_3dFilaire::intersection3dFilaireAvecConeBaseRect(
    const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA, const t_vect3& p_MousePos3dB,
    const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC, const t_vect3& p_NormPlanC,
    const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
    bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep, bool p_TestFacettes,
    bool p_TestMailles, bool p_modeOrtho, bool, float, float, float, int32_t&) {
  std::array<t_vect3, 4> points{p_MousePos3dA, p_MousePos3dB, p_MousePos3dC, p_MousePos3dD};
  std::array<t_vect3, 4> normales{p_NormPlanA, p_NormPlanB, p_NormPlanC, p_NormPlanD};
  if (p_takePositionAndRotationIntoAccount) {
    const VersLocal local(p_rep);
    for (size_t k = 0; k < 4; ++k) {
      // Points take the whole inverse frame, normals only its part without translation.
      points[k] = local.point(points[k]);
      normales[k] = local.direction(normales[k]);
    }
  }
  // A and C face each other, as do B and D.
  t_vect3 M;
  milieu_3d(points[0], points[2], M);
  auto oppose = [](const t_vect3& v) { return t_vect3{-v[0], -v[1], -v[2]}; };
  // Opposite planes that are parallel have opposite normals, so turning one round makes the angle
  // zero; it grows as the frustum opens. The smaller of the two openings and the side length
  // chosen with it set the sampling width, and equal angles take the side from A to B.
  const float alpha1 = angle_vecteurs_3d(normales[0], oppose(normales[2]));
  const float alpha2 = angle_vecteurs_3d(normales[1], oppose(normales[3]));
  const double alpha = std::min(alpha1, alpha2);
  const double w = alpha2 <= alpha1 ? distance_3d(points[0], points[1])
                                    : distance_3d(points[0], points[3]);
  // Refuses the whole pick when the width is too large or not finite, before it is used to space
  // the samples.
  if (!(std::isfinite(w) && w <= kLargeurMaxConeSelection)) return false;

  auto dehors = [&](const D3& R, size_t k) {
    // A point exactly on a plane gives zero and counts as inside.
    return dot(R - of(points[k]), of(normales[k])) < 0;
  };
  auto dedans = [&](const D3& R) {
    for (size_t k = 0; k < 4; ++k)
      if (dehors(R, k)) return false;
    return true;
  };
  auto areteTouchee = [&](const t_vect3& A, const t_vect3& B) {
    const D3 E0 = of(A), E1 = of(B);
    // When both ends are outside the same plane, so is everything between them, and the sampling
    // is spared. Ends outside different planes prove nothing, as the edge may still cross the
    // frustum.
    for (size_t k = 0; k < 4; ++k)
      if (dehors(E0, k) && dehors(E1, k)) return false;
    const D3 e = E1 - E0;
    const double longueur = std::sqrt(dot(e, e));
    double W = w;
    if (!p_modeOrtho) {
      // The frustum's width at the edge's midpoint.
      const D3 m = 0.5 * (E0 + E1) - of(M);
      // The width grows with the distance from M: with an opening of 90 degrees, a distance of 5
      // and w = 1, it is 1 * 2 * 5 + 1 = 11. In orthographic mode it stays w.
      W = std::tan(alpha / 2) * 2 * std::sqrt(dot(m, m)) + w;
    }
    const int32_t n = NombreIntervallesArete(longueur, W);
    // Goes through n + 1 samples, both ends included. The division is made in double, since an
    // integer i / n would give 0 for all but the last one.
    for (int32_t i = 0; i <= n; ++i)
      if (dedans(E0 + (double(i) / n) * e)) return true;
    return false;
  };

  const int32_t nbNoeuds = f_Noeuds.Count();
  const std::vector<t_vect3>& noeuds = f_Noeuds.Items();
  if (p_TestFacettes) {
    for (int32_t f = 0; f < f_facettes.Count(); ++f) {
      int32_t n[3];
      if (!NoeudsFacetteValides(f_facettes.Get_liste(f), nbNoeuds, n)) continue;
      // The modulo closes the triangle: edges 0-1, 1-2 and 2-0.
      for (int k = 0; k < 3; ++k)
        if (areteTouchee(noeuds[size_t(n[k])], noeuds[size_t(n[(k + 1) % 3])])) return true;
    }
  }
  if (p_TestMailles) {
    for (int32_t l = 0; l < f_Mailles.Count(); ++l) {
      const t_liste_entiers* ligne = f_Mailles.Get_liste(l);
      if (ligne == nullptr) continue;
      const std::vector<int32_t>& r = ligne->Items();
      for (size_t k = 1; k < r.size(); ++k) {
        if (r[k - 1] < 0 || r[k - 1] >= nbNoeuds || r[k] < 0 || r[k] >= nbNoeuds) continue;
        if (areteTouchee(noeuds[size_t(r[k - 1])], noeuds[size_t(r[k])])) return true;
      }
    }
  }
  return false;
}

namespace {

// Which parts of a mesh a pick tests, from its kind set and the view's drawing switches.
struct PartiesTestees {
  bool facettes;
  bool mailles;
};

// A part is tested only if the element has it among its kinds and the view shows it. Facets need
// the wireframe or volume drawing; mesh lines need the mesh drawing, or the volume drawing
// together with the outline.
PartiesTestees partiesTestees(t_ensemble_a_dessiner p_ensemble, bool p_draw3DOutline,
                              bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinMailles) {
  const bool avecFacettes =
      (p_ensemble & (DrawSet(DFACETTE) | DrawSet(DFACETTESFILAIRES))) != 0;
  const bool avecMailles = (p_ensemble & DrawSet(DMAILLAGE)) != 0;
  return {avecFacettes && (p_DessinFilaire || p_DessinVolume),
          avecMailles && (p_DessinMailles || (p_DessinVolume && p_draw3DOutline))};
}

}  // namespace

void t_3dFilaire::FillIntersectionAvecDroite(
    const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
    bool p_selectionLockedElements, bool p_parentUnlocked,
    ElementRefs& p_listeElemsAvecIntersection, t_liste_vect3& p_listeIntersections,
    t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon, bool p_modeOrtho,
    float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
    bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
    bool p_DessinNormales) {
  t_element3D::FillIntersectionAvecDroite(
      p_repere, p_PtDroite, p_VecDroite, p_selectionLockedElements, p_parentUnlocked,
      p_listeElemsAvecIntersection, p_listeIntersections, p_listeDistIntersectionsPtDroite,
      p_epsilon, p_modeOrtho, p_marge, p_useClipPlans, p_NearClipPlan, p_FarClipPlan,
      p_DessinFilaire, p_DessinVolume, p_DessinPoints, p_DessinMailles, p_DessinNormales);
  if (!f_aDessiner) return;
  const t_mat44 T = RepereElement(p_repere, f_position, f_positionnementGlobal);
  // An unlocked parent lets the element through at once. Otherwise p_selectionLockedElements and
  // the element's own f_estSelectionnable must both be true.
  if (!p_parentUnlocked && (!p_selectionLockedElements || !f_estSelectionnable)) return;
  const PartiesTestees parties = partiesTestees(f_ensemble_a_dessiner, f_draw3DOutline,
                                                p_DessinFilaire, p_DessinVolume, p_DessinMailles);
  t_vect3 impact;
  float distance;
  // Asks for the first hit rather than the nearest one, so a facet hit is kept without trying the
  // mesh lines. The frame T is applied inside the call, which is why the ray is passed on
  // unchanged.
  if (!intersection3dFilaire(p_PtDroite, p_VecDroite, impact, distance, false, true, T, p_epsilon,
                             parties.facettes, parties.mailles, p_modeOrtho, p_marge,
                             p_useClipPlans, p_NearClipPlan, p_FarClipPlan))
    return;
  // The three lists are filled together, one entry each, so that the same index gives an element,
  // its hit point and its distance. A hit must add to all of them or to none.
  p_listeElemsAvecIntersection.push_back(this);
  p_listeIntersections.ajouter(impact);
  p_listeDistIntersectionsPtDroite.Ajouter(distance);
}

void t_3dFilaire::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const t_vect3& p_P1, const t_vect3& p_P2, const t_vect3& p_P3,
    const t_vect3& p_P4, const t_vect3& p_N1, const t_vect3& p_N2, const t_vect3& p_N3,
    const t_vect3& p_N4, bool p_selectionLockedElements, bool p_parentUnlocked,
    ElementRefs& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
    float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
    bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
    float p_averageDiscretisationDistance, int32_t& pv_DebugCount) {
  t_element3D::FillIntersectionAvecConeBaseRect(
      p_repere, p_P1, p_P2, p_P3, p_P4, p_N1, p_N2, p_N3, p_N4, p_selectionLockedElements,
      p_parentUnlocked, p_listeElemsAvecIntersection, p_modeOrtho, p_useClipPlans,
      p_NearClipPlan, p_FarClipPlan, p_DessinFilaire, p_DessinVolume, p_DessinPoints,
      p_DessinMailles, p_DessinNormales, p_averageDiscretisationDistance, pv_DebugCount);
  if (!f_aDessiner) return;
  const t_mat44 T = RepereElement(p_repere, f_position, f_positionnementGlobal);
  // Same condition as for the ray, so both ways of picking accept the same elements.
  if (!p_parentUnlocked && (!p_selectionLockedElements || !f_estSelectionnable)) return;
  const PartiesTestees parties = partiesTestees(f_ensemble_a_dessiner, f_draw3DOutline,
                                                p_DessinFilaire, p_DessinVolume, p_DessinMailles);
  // Each point is passed next to its normal. The order P1 to P4 must go round the frustum, because
  // the test takes the first and third planes as opposite, and the second and fourth. No hit point
  // is kept, only the element.
  if (intersection3dFilaireAvecConeBaseRect(p_P1, p_N1, p_P2, p_N2, p_P3, p_N3, p_P4, p_N4, true, T,
                                            parties.facettes, parties.mailles, p_modeOrtho,
                                            p_useClipPlans, p_NearClipPlan, p_FarClipPlan,
                                            p_averageDiscretisationDistance, pv_DebugCount))
    p_listeElemsAvecIntersection.push_back(this);
}
