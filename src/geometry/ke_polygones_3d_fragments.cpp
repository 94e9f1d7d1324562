// The 3D polygon: fragments by index, corner, point and fraction, limiting and
// extension, rigid moves, the bounding box and the projection into 2D.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

using namespace dbl;

namespace {

// The box of an empty polygon: inside out, so that any point extends it.
constexpr float kCadreVide = 1e10f;

// The index of a point nearest to p, with the closing point taken as the first.
int32_t nearestOnContour(const t_polygone_3d& poly, const t_vect3& p) {
  // Nearest means strictly nearer, so among equally near vertices the lowest index wins. Folding
  // the closing index to 0 keeps results within 0..Count() - 2, the range the walk in
  // FillPolyFragmentPoint uses.
  const int32_t i = poly.trouveIndicePointPlusProche(p, -1);
  return i == poly.Count() - 1 ? 0 : i;
}

}  // namespace

// ---- Fragments

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragment3d(int32_t p_indiceDeb, int32_t p_indiceFin) const {
  // Both indices are checked before they are used in iterator arithmetic and in the wrapping walk
  // below.
  checkIndex(p_indiceDeb);
  checkIndex(p_indiceFin);
  auto fragment = std::make_unique<t_polygone_3d>();
  auto& points = fragment->f_items;
  points.reserve(f_items.size());
  if (p_indiceFin >= p_indiceDeb) {
    points.assign(f_items.begin() + p_indiceDeb, f_items.begin() + p_indiceFin + 1);
  } else {
    // Through the closing point of a closed contour, which is the first point again.
    const int32_t last = Count() - 1;
    // With 5 points, the last repeating the first, a request from 3 to 1 gives 3, 0, 1: index 4 is
    // skipped because point 0 stands for it. The walk ends because p_indiceFin is below
    // p_indiceDeb here, so it lies in 0..last - 1, the range that i runs through.
    int32_t i = p_indiceDeb >= last ? 0 : p_indiceDeb;
    while (i != p_indiceFin) {
      points.push_back(f_items[size_t(i)]);
      if (++i == last) i = 0;
    }
    points.push_back(f_items[size_t(p_indiceFin)]);
  }
  // The points were written straight into f_items, so invalider() has to follow once they are in
  // place.
  fragment->invalider();
  return fragment;
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentAvecSeuilAngle(int32_t p_indiceDeb, int32_t p_indiceFin,
                                                                     float p_seuilAngleRad) const {
  // Walks outwards from an end to the first corner; the end itself when there is none.
  auto corner = [&](int32_t end, bool backwards) {
    // An end that is itself a corner is returned at once, with the closing index folded to 0. The
    // step count bounds the walk, so a contour with no angle above the threshold still terminates.
    int32_t i = end == Count() - 1 ? 0 : end;
    for (int32_t step = 0; step < Count() - 1; ++step) {
      if (std::fabs(AngleAuPoint(i, true, true)) > p_seuilAngleRad) return i;
      i = backwards ? IndicePointPrecedentNonConfondu(i, true, true) : IndicePointSuivantNonConfondu(i, true, true);
    }
    return end;
  };
  checkIndex(p_indiceDeb);
  checkIndex(p_indiceFin);
  // The start moves backwards and the end forwards, so the fragment can grow but not shrink
  // towards its middle. If the start passes index 0 it becomes the larger index, and fragment3d
  // takes its wrapping branch.
  return fragment3d(corner(p_indiceDeb, true), corner(p_indiceFin, false));
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentPoint(const t_vect3& p_Deb, const t_vect3& p_Fin) const {
  int32_t a = trouveIndicePointPlusProche(p_Deb, -1);
  int32_t b = trouveIndicePointPlusProche(p_Fin, -1);
  // On a closed contour the first and the closing point are the same place: the
  // fragment starts at the first and ends at the closing one.
  if (b == 0) b = Count() - 1;
  if (a == Count() - 1) a = 0;
  // When both points are nearest to vertex 0 of a 5-point contour, a is 0 and b becomes 4, which
  // yields the full contour and not a single point. If a ends up greater than b, fragment3d goes
  // round through the closing point.
  return fragment3d(a, b);
}

void t_polygone_3d::FillPolyFragmentPoint(const t_vect3& p_Deb, const t_vect3& p_Fin, const t_vect3& p_PtAEviter,
                                          t_liste_vect3& p_polyToFill) const {
  // The list is extended, not cleared, so what the caller already put there stays in front.
  p_polyToFill.SetCapacity(p_polyToFill.Capacity() + Count());
  p_polyToFill.ajouter(p_Deb);
  const int32_t i = nearestOnContour(*this, p_Deb);
  const int32_t j = nearestOnContour(*this, p_Fin);
  const int32_t k = nearestOnContour(*this, p_PtAEviter);
  if (i != j) {
    const bool forwards = IndiceHorsPlageCyclique(i, j, k);
    // The last index repeats point 0 on a closed contour and is left out of the walk. With 5
    // points, forwards goes from 3 to 0 and backwards from 0 to 3. Vertices i and j are not added
    // themselves: the exact end points p_Deb and p_Fin take their places.
    const int32_t lastUsable = Count() - 2;
    int32_t index = i;
    // The walk goes round the usable points, so it meets j within Count steps.
    for (int32_t step = 0; step < Count(); ++step) {
      if (forwards)
        index = index == lastUsable ? 0 : index + 1;
      else
        index = index - 1 < 0 ? lastUsable : index - 1;
      if (index == j) break;
      p_polyToFill.ajouter(get_element(index));
    }
  }
  p_polyToFill.ajouter(p_Fin);
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentPourcentage(float p_pourcentDeb, float p_pourcentFin,
                                                                  float p_LDevPoly) const {
  auto fragment = std::make_unique<t_polygone_3d>();
  // PointaRel throws below two points, so a shorter polygon gives an empty fragment before it is
  // called.
  if (Count() < 2) return fragment;
  int32_t ia, ib;
  const t_vect3 A = PointaRel(p_pourcentDeb, p_LDevPoly, ia, false);
  const t_vect3 B = PointaRel(p_pourcentFin, p_LDevPoly, ib, false);
  auto& points = fragment->f_items;
  points.reserve(f_items.size());
  points.push_back(A);
  for (int32_t i = ia + 1; i <= ib; ++i) {
    // PointaRel assigns a position lying exactly on a vertex to the segment that ends there. With
    // two segments of 10 and a start at 0.5 of 20, ia is 0 and A equals vertex 1, which would
    // otherwise be stored twice.
    if (i == ia + 1 && points_confondus_3d_eps(f_items[size_t(i)], A)) continue;
    points.push_back(f_items[size_t(i)]);
  }
  // When B falls on vertex ib, for example at the end of the polyline, that vertex has already
  // closed the fragment.
  if (!points_confondus_3d_eps(get_element(ib), B)) points.push_back(B);
  fragment->invalider();
  return fragment;
}

// ---- Limits

void t_polygone_3d::LimiterALongueurDev(float p_longueur) {
  const int32_t n = Count();
  if (n < 2) return;
  // A zero or negative length leaves the first point alone, not an empty polygon.
  if (p_longueur <= 0) {
    f_items.resize(1);
    invalider();
    return;
  }
  double covered = 0;
  for (int32_t i = 1; i < n; ++i) {
    const float l = segmentLength(i - 1);
    const float reached = float(covered + l);
    if (reached > p_longueur) {
      const t_vect3 A = f_items[size_t(i - 1)];
      // The direction has to be read before the resize, which drops point i. For segments of 3 and
      // 4 limited to 5, the walk stops at i = 2 with 3 covered, and the new end lies 2 beyond
      // point 1.
      const V3 direction = unit(of(f_items[size_t(i)]) - of(A));
      f_items.resize(size_t(i));
      f_items.push_back(single(of(A) + (double(p_longueur) - covered) * direction));
      break;
    }
    // The limit falls exactly on a vertex, so the cut is made there without computing a new point.
    // A limit longer than the polyline changes no point.
    if (reached == p_longueur) {
      f_items.resize(size_t(i + 1));
      break;
    }
    covered += l;
  }
  invalider();
}

// A negative distance pulls the ends inwards. Without p_addExtremities the end points are moved
// and the count stays the same; with it, new points are added beyond them.
void t_polygone_3d::prolongerDe(float p_distance, bool p_start, bool p_end, bool p_addExtremities) {
  if (Count() < 2) return;
  if (p_start) {
    const t_vect3 P0 = f_items[0];
    const t_vect3 Q = single(of(P0) + double(p_distance) * unit(of(P0) - of(f_items[1])));
    if (p_addExtremities)
      f_items.insert(f_items.begin(), Q);
    else
      f_items[0] = Q;
  }
  if (p_end) {
    // The last index is taken after the start has been handled, because an inserted start point
    // shifts it by one.
    const size_t n = f_items.size() - 1;
    const t_vect3 Pn = f_items[n];
    const t_vect3 Q = single(of(Pn) + double(p_distance) * unit(of(Pn) - of(f_items[n - 1])));
    if (p_addExtremities)
      f_items.push_back(Q);
    else
      f_items[n] = Q;
  }
  invalider();
}

// ---- Moves, box and projection

void t_polygone_3d::rotate(float p_angle, const t_vect3& p_axe) {
  // The axis is normed on a copy, since the parameter is const and may have any non-zero length.
  t_vect3 axe = p_axe;
  normer_3d(axe);
  t_mat44 m;
  MatriceRotationAxe44(axe, m, p_angle);
  for (t_vect3& p : f_items) TransformerPoint44(m, p, p);
  invalider();
}

void t_polygone_3d::translate(const t_vect3& p_vect) {
  for (t_vect3& p : f_items) somme_3d(p, p_vect, p);
  invalider();
}

void t_polygone_3d::GetCadre(t_vect3& pv_min, t_vect3& pv_max, bool p_resetValues) const {
  // Without the reset, the box passed in is enlarged, so calls on several polygons can build one
  // common box. An empty polygon then leaves it unchanged.
  if (p_resetValues) {
    if (f_items.empty()) {
      pv_min = {kCadreVide, kCadreVide, kCadreVide};
      pv_max = {-kCadreVide, -kCadreVide, -kCadreVide};
      return;
    }
    pv_min = pv_max = f_items[0];
  }
  for (const t_vect3& p : f_items) {
    for (size_t axis = 0; axis < 3; ++axis) {
      pv_min[axis] = std::min(pv_min[axis], p[axis]);
      pv_max[axis] = std::max(pv_max[axis], p[axis]);
    }
  }
}

std::unique_ptr<t_polygone_2d> t_polygone_3d::ProjetePoly_Ortho_Sur_Plan_Retourne2D(const t_vect3& p_P0,
                                                                                   const t_vect3& p_norm,
                                                                                   const t_vect3& p_u) const {
  const V3 u = unit(of(p_u));
  // The second axis is the normal crossed with p_u, so reversing the normal mirrors the 2D result.
  // With normal (0,0,1), p_u (1,0,0) and P0 (1,1,0), the point (3,4,7) has its foot at (3,4,0) and
  // becomes (2,3).
  const V3 w = unit(cross(of(p_norm), of(p_u)));
  auto projected = std::make_unique<t_polygone_2d>();
  projected->SetCapacity(Count());
  for (const t_vect3& p : f_items) {
    t_vect3 foot;
    projeter_point_sur_plan(p_P0, p_norm, p, foot);
    const V3 relative = of(foot) - of(p_P0);
    projected->Ajouter({float(dot(relative, u)), float(dot(relative, w))});
  }
  return projected;
}
