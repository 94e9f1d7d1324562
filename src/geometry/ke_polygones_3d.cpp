// The 3D polygon: construction, copies, conversions to and from 2D, barycentres,
// navigation by index and lengths.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/polygon_navigation_detail.h"

using namespace dbl;

namespace {

// Squared distance below which two points count as the same point when walking.
constexpr float kConfondusCarrePolygones3d = 1e-12f;

// Two points a walk counts as apart.
bool PointsDistincts3d(const t_vect3& a, const t_vect3& b) {
  // Comparing squares spares a root: 1e-12 stands for a distance of 1e-6, and a pair exactly that
  // far apart already counts as distinct.
  return distance_carre_3d(a, b) >= kConfondusCarrePolygones3d;
}

// A wire shorter than this is not divided by its length.
constexpr double kLongueurFilNulle = 1e-8;

}  // namespace

// With a = 2 and b = 5 only 3 and 4 are inside, so c = 2 returns true. With a = 5 and b = 2 the
// range wraps: c = 6 is inside and c = 3 is outside. When a equals b every c satisfies one of the
// two wrapped tests, so nothing is outside.
bool IndiceHorsPlageCyclique(int32_t a, int32_t b, int32_t c) {
  const bool inside = a < b ? (a < c && c < b) : (c >= a || c <= b);
  return !inside;
}

// ---- Construction, copies, conversions

t_polygone_3d::t_polygone_3d(const t_polygone_3d& p_source) : t_liste_vect3(p_source) {}

std::unique_ptr<t_polygone_3d> t_polygone_3d::copie(const t_liste_vect3& p_source) {
  return t_liste_vect3::copie<t_polygone_3d>(p_source);
}

// Code that writes f_items directly has to call this afterwards; otherwise GetBaryCentre keeps
// returning the barycentre of the earlier shape.
void t_polygone_3d::invalider() {
  t_liste_vect3::invalider();
  f_Barycentre_ok = false;
}

void t_polygone_3d::CopyFromPoly2D(const t_liste_vect2& p_poly2D) {
  vider();
  f_items.reserve(size_t(p_poly2D.Count()));
  for (const t_vect2& p : p_poly2D.Items()) {
    t_vect3 q;
    vect2_vers_vect3(p, q, 0.0f);
    f_items.push_back(q);
  }
  invalider();
}

// Drops z without projecting along any other direction, so points that differ only in height
// become coincident in 2D.
void t_polygone_2d::CopyFromPoly3D(const t_liste_vect3& p_poly3D) {
  vider();
  f_items.reserve(size_t(p_poly3D.Count()));
  for (const t_vect3& p : p_poly3D.Items()) f_items.push_back({p[0], p[1]});
  invalider();
}

// Makes no test for a contour that is already closed: A, B, C becomes A, B, C, A, and a second
// call gives A, B, C, A, A.
void t_polygone_3d::fermer() {
  if (Count() >= 2) ajouter(premier());
}

// The comparison is strict, so with p_seuil 0 two or more points never count as closed, even when
// the ends are identical.
bool t_polygone_3d::IsFerme(float p_seuil) const {
  if (Count() < 2) return true;
  return distance_carre_3d(premier(), dernier()) < p_seuil * p_seuil;
}

// ---- Barycentres

t_vect3 t_polygone_3d::GetBaryCentre() {
  // The triangles (P0, Pi, Pi+1) each add their centre weighted by their area. For a unit square
  // the two halves have area 0.5 and centres (2/3, 1/3) and (1/3, 2/3), which gives (0.5, 0.5). A
  // closing duplicate changes nothing, since its triangle has two corners at P0 and no area.
  if (f_Barycentre_ok) return f_Barycentre;
  V3 sum{};
  double total = 0;
  const int32_t n = Count();
  if (n >= 3) {
    const t_vect3& P0 = f_items[0];
    for (int32_t i = 1; i <= n - 2; ++i) {
      const t_vect3& A = f_items[size_t(i)];
      const t_vect3& B = f_items[size_t(i + 1)];
      const V3 centre = (1.0 / 3.0) * (of(P0) + of(A) + of(B));
      const double area = aire_heron(distance_3d(A, P0), distance_3d(B, P0), distance_3d(B, A));
      sum = sum + area * centre;
      total += area;
    }
  }
  // Without area the mean of the points stands in: a flat or degenerate polygon has no
  // area barycentre, and a value left from an earlier shape would mean nothing.
  f_Barycentre = total != 0 ? single((1.0 / total) * sum) : GetBaryPoints();
  f_Barycentre_ok = true;
  return f_Barycentre;
}

// Every stored point counts once, so the closing duplicate of a closed contour pulls this mean
// towards the first point; BaryPointsSaufDernier leaves it out.
t_vect3 t_polygone_3d::GetBaryPoints() const {
  if (f_items.empty()) return origine_3d;
  V3 sum{};
  for (const t_vect3& p : f_items) sum = sum + of(p);
  return single((1.0 / double(f_items.size())) * sum);
}

t_vect3 t_polygone_3d::BaryPointsSaufDernier() const {
  const int32_t n = Count();
  if (n <= 2) return GetBaryPoints();
  V3 sum{};
  for (int32_t i = 0; i <= n - 2; ++i) sum = sum + of(f_items[size_t(i)]);
  return single((1.0 / double(n - 1)) * sum);
}

t_vect3 t_polygone_3d::BaryCentrePolyOuvert() const {
  const int32_t n = Count();
  if (n == 0) return origine_3d;
  if (n == 1) return f_items[0];
  V3 sum{};
  double length = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double l = segmentLength(i);
    // Each segment acts as its midpoint with its length as weight. For (0,0), (2,0), (2,4) the
    // lengths are 2 and 4, the sum is 2·(1,0) + 4·(2,2) = (10,8), and dividing by 6 gives about
    // (1.67, 1.33).
    sum = sum + (0.5 * l) * (of(f_items[size_t(i)]) + of(f_items[size_t(i + 1)]));
    length += l;
  }
  return length > kLongueurFilNulle ? single((1.0 / length) * sum) : single(sum);
}

// ---- Navigation by index

int32_t t_polygone_3d::IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  const int32_t n = Count();
  // With 5 points, the last being the closing duplicate, index 3 goes to 0 under p_sauteFin and to
  // 4 without it. At the end of an open polyline the index comes back unchanged, which tells a
  // caller that there is no further point.
  if (p_id < (p_sauteFin ? n - 2 : n - 1)) return p_id + 1;
  return p_polyFerme ? 0 : p_id;
}

int32_t t_polygone_3d::IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  // p_sauteFin matters only when wrapping from 0: with 5 points it gives 3 instead of 4, because 4
  // lies on top of 0.
  if (p_id > 0) return p_id - 1;
  if (!p_polyFerme) return p_id;
  // A single point is its own predecessor.
  return std::max(0, p_sauteFin ? Count() - 2 : Count() - 1);
}

int32_t t_polygone_3d::IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  // The lambda fixes the direction and both flags, while PointsDistincts3d decides when a
  // neighbour is far enough away; the backward search differs only in its step.
  return polygon_navigation_detail::indiceNonConfondu(
      *this, p_id, [&](int32_t i) { return IndiceSuivant(i, p_sauteFin, p_polyFerme); }, PointsDistincts3d);
}

int32_t t_polygone_3d::IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  return polygon_navigation_detail::indiceNonConfondu(
      *this, p_id, [&](int32_t i) { return IndicePrecedent(i, p_sauteFin, p_polyFerme); }, PointsDistincts3d);
}

t_vect3 t_polygone_3d::PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  return get_element(IndicePointSuivantNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

t_vect3 t_polygone_3d::PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  return get_element(IndicePointPrecedentNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

t_vect3 t_polygone_3d::Point_suivant(int32_t& pv_indice) const {
  // The caller's index is overwritten, so successive calls walk round. The closing duplicate is
  // not skipped: on a closed contour the step from the last index to 0 stays at the same place.
  ++pv_indice;
  if (pv_indice > Count() - 1) pv_indice = 0;
  return get_element(pv_indice);
}

t_vect3 t_polygone_3d::Point_precedent(int32_t& pv_indice) const {
  --pv_indice;
  if (pv_indice < 0) pv_indice = Count() - 1;
  return get_element(pv_indice);
}

float t_polygone_3d::AngleAuPoint(int32_t p_indice, bool p_sautePointsConfondus, bool p_polyFerme) const {
  const t_vect3 P = get_element(p_indice);
  t_vect3 previous, next;
  // p_polyFerme is passed for both flags, so a closed contour wraps and also skips its closing
  // duplicate. Otherwise a point next to that duplicate would get a neighbour on top of itself.
  if (p_sautePointsConfondus) {
    previous = PointPrecedentNonConfondu(p_indice, p_polyFerme, p_polyFerme);
    next = PointSuivantNonConfondu(p_indice, p_polyFerme, p_polyFerme);
  } else {
    // Two copies are needed because each call moves the index it receives.
    int32_t before = p_indice, after = p_indice;
    previous = Point_precedent(before);
    next = Point_suivant(after);
  }
  t_vect3 in, out;
  vecteur_2pts_3d(previous, P, in);
  vecteur_2pts_3d(P, next, out);
  return angle_vecteurs_3d(in, out);
}

// ---- Lengths

float t_polygone_3d::segmentLength(int32_t i) const {
  // The index is not checked here: i must lie between 0 and Count − 2, which the calling loops
  // guarantee by stopping before the last point.
  return distance_3d(f_items[size_t(i)], f_items[size_t(i + 1)]);
}

double t_polygone_3d::longueurJusquAuPoint(int32_t p_indice) const {
  // Summing in double keeps rounding from building up over many float lengths; only the public
  // methods narrow the result.
  double length = 0;
  for (int32_t i = 0; i < p_indice; ++i) length += segmentLength(i);
  return length;
}

float t_polygone_3d::longueur_dev() const {
  return Count() < 2 ? 0.0f : float(longueurJusquAuPoint(Count() - 1));
}

float t_polygone_3d::longueur_dev_entre(int32_t p_id1, int32_t p_id2) const {
  // Tested before the indices are checked, so an equal or reversed pair gives 0 even when it lies
  // outside the list. Beyond this test both ends are checked, as segmentLength reads without
  // checking. From 1 to 3 the sum covers segments 1 and 2.
  if (p_id2 <= p_id1) return 0.0f;
  checkIndex(p_id1);
  checkIndex(p_id2);
  double length = 0;
  for (int32_t i = p_id1; i < p_id2; ++i) length += segmentLength(i);
  return float(length);
}

// For a closed contour this is 0 or nearly so, whatever its developed length.
float t_polygone_3d::longueur_corde() const {
  return Count() < 2 ? 0.0f : distance_3d(premier(), dernier());
}

t_vect3 t_polygone_3d::vectCorde() const {
  if (Count() < 2) return origine_3d;
  t_vect3 v;
  vecteur_2pts_3d(premier(), dernier(), v);
  return v;
}
