// The skeleton's surface-point services and the luff moved inside the luff tape.

#include <cmath>
#include <memory>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/voile_forme.h"

using namespace dbl;

namespace {

// Below this offset the luff tape leaves the luff where it is.
constexpr float kLuffTapeOffsetMin = 1e-6f;
constexpr float kSeuilTangenteLuffTape = 0.001f;
// A projected point this close (squared) to a margin vertex or edge is moved onto it.
constexpr float kSeuilMargeCarre = 1e-10f;

t_surface_trimora* surfaceDuSquelette(const t_skeleton& p_skeleton, int32_t p_type) {
  return p_skeleton.f_parent ? p_skeleton.f_parent->GetSurfaceSuivantType(p_type) : nullptr;
}

// Signed distance of P to the plane through O with normal n.
double coteDuPlan(const t_vect3& P, const V3& O, const V3& n) { return dot(of(P) - O, n); }

// The segments of the polyline that cross the plane; the index of the last one.
int32_t compterTraversees(const t_polygone_3d& p_poly, const V3& O, const V3& n, int32_t& pv_segment) {
  // A point exactly on the plane counts as being on the positive side, so it is not counted twice:
  // distances -1, 0, 2 cross once, in segment 0. pv_segment stays untouched when nothing crosses.
  int32_t nb = 0;
  const auto& pts = p_poly.Items();
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const bool a = coteDuPlan(pts[i], O, n) < 0, b = coteDuPlan(pts[i + 1], O, n) < 0;
    if (a != b) {
      ++nb;
      pv_segment = int32_t(i);
    }
  }
  return nb;
}

// Where the line through A and B meets the plane; false when parallel.
bool droitePlan(const t_vect3& A, const t_vect3& B, const V3& O, const V3& n, t_vect3& X) {
  // X may lie outside A-B, which is how an end line is prolonged: with A at distance 2 and B at 1,
  // the factor is -2 / -1 = 2, one segment length beyond B. X is left unset on a false return.
  const V3 d = of(B) - of(A);
  const double den = dot(d, n);
  if (den == 0) return false;
  X = single(of(A) + (dot(O - of(A), n) / den) * d);
  return true;
}

// Cuts the luff at one end: a single crossing trims the points beyond it, otherwise the
// end line is prolonged onto the plane.
void couperExtremiteLuffTape(t_polygone_3d& p_poly, const t_vect3& p_origine, const t_vect3& p_normale, bool p_debut) {
  if (p_poly.Count() < 2) return;
  const V3 O = of(p_origine), n = of(p_normale);
  int32_t seg = -1;
  const bool uneTraversee = compterTraversees(p_poly, O, n, seg) == 1;
  p_poly.EditValues([&](std::vector<t_vect3>& pts) {
    if (uneTraversee) {
      t_vect3 X;
      droitePlan(pts[size_t(seg)], pts[size_t(seg) + 1], O, n, X);
      if (p_debut) {
        // Points 0 to seg lie beyond the cut: with seg = 2, points 0, 1 and 2 go and X stands
        // before the old point 3. At the other end points 0 to 2 stay and X follows them.
        pts.erase(pts.begin(), pts.begin() + seg + 1);
        pts.insert(pts.begin(), X);
      } else {
        pts.erase(pts.begin() + seg + 1, pts.end());
        pts.push_back(X);
      }
    } else {
      // Reached with no crossing or with several. No point is removed; X is added at the end
      // concerned unless the end segment runs parallel to the plane.
      t_vect3 X;
      const size_t n0 = pts.size();
      if (p_debut) {
        if (droitePlan(pts[0], pts[1], O, n, X)) pts.insert(pts.begin(), X);
      } else if (droitePlan(pts[n0 - 2], pts[n0 - 1], O, n, X)) {
        pts.push_back(X);
      }
    }
  });
}


// unit(unit(tl x tf) x tf): the normal of the plane that ends the luff at a corner.
t_vect3 normaleCoupeCoin(const t_vect3& tl, const t_vect3& tf) {
  // The result lies in the plane of the two tangents, perpendicular to tf. A luff along (0, 1, 0)
  // and a foot along (1, 0, 0) give (0, 0, -1), then (0, -1, 0), so the cut plane contains the
  // foot's direction.
  return single(unit(cross(unit(cross(of(tl), of(tf))), of(tf))));
}

}  // namespace

// Square of half the clew-tack distance: a foot of 4 gives 16 / 4 = 4, that is 2 squared. It is
// kept after the first call, so code that moves these corners has to make the field negative
// again.
float t_skeleton::GetSeuilPointSurfaceCarre() {
  if (f_seuilPointSurfaceCarre < 0)
    f_seuilPointSurfaceCarre = float(norm2(of(f_triangle.ecoute) - of(f_triangle.amure)) / 4);
  return f_seuilPointSurfaceCarre;
}

t_vect3 t_skeleton::Point_Surface(int32_t p_SurfaceReferenceType, const t_vect3& p_point3D,
                                  const t_vect3& p_vecteurNorme, bool& pv_out, bool& pv_interOnMould,
                                  bool p_UseNearestTriangleIfNoInterFound, bool) {
  // The outputs are set to a miss before the lookup, so a skeleton without a surface answers
  // kNonTrouve with pv_out true.
  pv_out = true;
  pv_interOnMould = false;
  t_surface_trimora* S = surfaceDuSquelette(*this, p_SurfaceReferenceType);
  if (!S) return kNonTrouve;
  return S->Point_SurfaceLePlusProche(p_point3D, p_vecteurNorme, pv_out, pv_interOnMould, GetSeuilPointSurfaceCarre(),
                                      p_UseNearestTriangleIfNoInterFound);
}

t_vect3 t_skeleton::Point_Surface(int32_t p_SurfaceReferenceType, const t_vect3& p_point3D,
                                  const t_vect3& p_vecteurNorme, bool& pv_out,
                                  t_triangleSurface*& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                  bool p_UseNearestTriangleIfNoInterFound, bool p_ExcludeSurfaceMargin,
                                  bool p_modeMultiThread, t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread) {
  pv_out = true;
  pv_interOnMould = false;
  pv_ptr_triangleSurface = nullptr;
  t_surface_trimora* S = surfaceDuSquelette(*this, p_SurfaceReferenceType);
  if (!S) return kNonTrouve;
  return S->Point_SurfaceLePlusProche(p_point3D, p_vecteurNorme, pv_out, pv_ptr_triangleSurface, pv_interOnMould,
                                      GetSeuilPointSurfaceCarre(), p_UseNearestTriangleIfNoInterFound,
                                      p_ExcludeSurfaceMargin, p_modeMultiThread,
                                      pv_lastTriangleSurfaceUsedForMultiThread);
}

// Projects the original point twice: along the given normal to find a triangle, then along that
// triangle's own normal. A result on the border of the margin is then handed to a neighbouring
// triangle. Either projection can miss and return early, so callers must test pv_out before using
// the point.
t_vect3 t_skeleton::Point3d_To_Surface_WithLocalNormalVect(int32_t p_SurfaceReferenceType, const t_vect3& p_Point,
                                                           const t_vect3& p_NormaleIni, bool& pv_out,
                                                           t_triangleSurface*& pv_ptr_triangleSurface) {
  bool surMoule = false;
  ptr_triangleSurface dernier = nullptr;
  t_vect3 X = Point_Surface(p_SurfaceReferenceType, p_Point, p_NormaleIni, pv_out, pv_ptr_triangleSurface, surMoule,
                            /*p_UseNearestTriangleIfNoInterFound=*/true, /*p_ExcludeSurfaceMargin=*/false,
                            /*p_modeMultiThread=*/false, dernier);
  if (pv_out || !pv_ptr_triangleSurface) return X;
  // Copied first, since the second call clears and refills pv_ptr_triangleSurface.
  const t_vect3 normale = pv_ptr_triangleSurface->normal;
  X = Point_Surface(p_SurfaceReferenceType, p_Point, normale, pv_out, pv_ptr_triangleSurface, surMoule, true, false,
                    false, dernier);
  ptr_triangleSurface T = pv_ptr_triangleSurface;
  if (pv_out || !T || !T->isTriangleMarge) return X;
  // The limit of 1e-10 is squared, so it means a distance of 0.00001. Vertices are tried before
  // edges because a point at a vertex is also close to the edges that meet there.
  const int32_t sommet = SommetLePlusProche(*T, X, kSeuilMargeCarre);
  if (sommet >= 0) {
    X = *T->vertex[size_t(sommet)];
    pv_ptr_triangleSurface = TriangleVoisinSuivantActif(*T, sommet);
    return X;
  }
  const int32_t arete = AreteLaPlusProche(*T, X, /*p_avecVoisin=*/true, kSeuilMargeCarre);
  if (arete >= 0) {
    ptr_triangleSurface voisin = T->neighbours[size_t(arete)];
    if (voisin && !voisin->isTriangleMarge) {
      t_vect3 Y;
      ProjeterSurArete(*T, X, arete, Y);
      X = Y;
      pv_ptr_triangleSurface = voisin;
    }
  }
  return X;
}

// Shifts the luff by f_luffTapeOffset along the surface, then cuts or prolongs its ends to planes
// set by the foot and the head. The result is kept until f_polygone_guindant_iLt_ok is cleared,
// and the returned reference belongs to the skeleton.
t_polygone_3d& t_skeleton::Polygone_guindant_iLt() {
  if (f_polygone_guindant_iLt_ok && f_polygone_guindant_iLt) return *f_polygone_guindant_iLt;
  t_polygone_3d& guindant = f_Contour->Polygone_guindant();
  auto res = std::make_unique<t_polygone_3d>();
  if (f_luffTapeOffset < kLuffTapeOffsetMin) {
    res->transfererFrom(guindant);
  } else {
    const V3 r{1, 0, -1};
    const double o = f_luffTapeOffset;
    for (int32_t i = 0; i < guindant.Count(); ++i) {
      const t_vect3 P = guindant.get_element(i);
      const V3 t = of(guindant.TrouveTgteAtIndice(i, kSeuilTangenteLuffTape));
      bool out = true, surMoule = false;
      ptr_triangleSurface T = nullptr, dernier = nullptr;
      const t_vect3 H1 = Point_Surface(0, P, single(unit(cross(t, r))), out, T, surMoule, true, false, false, dernier);
      // A luff point that misses the surface is dropped, so res can be shorter than the luff and
      // its indices need not correspond.
      if (out || !T) continue;
      const V3 N = of(T->normal);
      // r settles which side is inwards. With t = (0, 1, 0) and N = (0, 0, -1) the cross product
      // is (-1, 0, 0); its product with r is negative, so d is turned to (1, 0, 0).
      V3 d = unit(cross(t, N));
      if (dot(d, r) < 0) d = -d;
      const t_vect3 H2 = Point_Surface(0, single(of(H1) + o * d), T->normal, out, T, surMoule, true, false, false,
                                       dernier);
      if (out) continue;
      // On a curved surface H2 is not exactly o away from P, so the point is placed again at
      // distance o on the line from P to H2.
      res->ajouter(single(of(P) + o * unit(of(H2) - of(P))));
    }
    if (guindant.Count() > 0) {
      const int32_t n = guindant.Count();
      t_polygone_3d& bordure = f_Contour->Polygone_bordure();
      t_polygone_3d& corne = f_Contour->Polygone_corne();
      if (bordure.Count() > 0) {
        // The foot and the head curve both start at the luff, so their tangent is taken at index
        // 0; the luff gives index 0 at the tack and n - 1 at the head.
        const t_vect3 nb = normaleCoupeCoin(guindant.TrouveTgteAtIndice(0, kSeuilTangenteLuffTape),
                                            bordure.TrouveTgteAtIndice(0, kSeuilTangenteLuffTape));
        couperExtremiteLuffTape(*res, guindant.get_element(0), nb, /*p_debut=*/true);
      }
      if (corne.Count() > 0) {
        const t_vect3 nh = normaleCoupeCoin(guindant.TrouveTgteAtIndice(n - 1, kSeuilTangenteLuffTape),
                                            corne.TrouveTgteAtIndice(0, kSeuilTangenteLuffTape));
        couperExtremiteLuffTape(*res, guindant.get_element(n - 1), nh, /*p_debut=*/false);
      }
    }
  }
  f_polygone_guindant_iLt = std::move(res);
  f_polygone_guindant_iLt_ok = true;
  return *f_polygone_guindant_iLt;
}
