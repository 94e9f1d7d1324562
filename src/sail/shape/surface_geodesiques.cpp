// Geodesics of the triangulated surface: the shot straight ahead from a point, and the
// geodesic between two points of a zone, aimed by shots and corrected, with the shortest
// plane section as the fallback.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_marche.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/voile_forme.h"

using namespace dbl;
using namespace marche_surface;

namespace {

// ---- The shot
constexpr int32_t kPasMaxTir = 2000;
constexpr double kParalleleTir = 1e-10;
// Squared distance: two crossings of one triangle closer than 1e-6 count as the same point.
constexpr double kCroisementsConfondusTirCarre = 1e-12;
constexpr double kCroisementsConfondusTir = 1e-5;
constexpr double kPointsConfondusTir = 1e-5;
constexpr double kTNulTir = 1e11;
const V3 kVerticaleTir{0, 0, 1};

// Compares coordinate by coordinate, so the tolerance is a box of 1e-5 around the point and not a
// sphere.
bool confondusTir(const V3& a, const V3& b) {
  return std::fabs(a.x - b.x) <= kPointsConfondusTir && std::fabs(a.y - b.y) <= kPointsConfondusTir &&
         std::fabs(a.z - b.z) <= kPointsConfondusTir;
}

// Crossings of the plane m . X + k = 0 with T's edges, in edge order; a second crossing
// on the first is dropped but still counts when no other follows.
Croisements croisementsTir(const t_triangleSurface& T, const V3& m, double k) {
  Croisements r;
  Croisement ecarte;
  bool aEcarte = false;
  double meilleur = kTNulTir;
  Croisement proche;
  for (int32_t i = 0; i < 3 && r.nombre < 2; ++i) {
    const V3 e = areteTriangle(T, i);
    const double den = dot(m, e);
    // An edge almost parallel to the plane has no usable crossing, and dividing by its tiny den
    // would throw the point far away.
    if (std::fabs(den) <= kParalleleTir) continue;
    // Solves m . (S + t e) + k = 0 for the edge that leaves vertex S. With m = (1, 0, 0), k = -2,
    // S at x = 0 and an edge 4 long in x, t = -(0 - 2) / 4 = 0.5, the middle of the edge.
    const double t = -(dot(m, sommetTriangle(T, i)) + k) / den;
    // The range is open at 0 and closed at 1, so a crossing on a vertex is credited to the edge
    // that ends there and not to the one that starts there.
    if (t > 0 && t <= 1) {
      const Croisement c{sommetTriangle(T, i) + t * e, i, t};
      // Near a vertex two edges give almost the same point. The second is set aside so that the
      // third edge can still supply the real far crossing.
      if (r.nombre == 1 && norm2(c.point - r.c[0].point) < kCroisementsConfondusTirCarre) {
        ecarte = c;
        aEcarte = true;
        continue;
      }
      r.c[size_t(r.nombre++)] = c;
    } else {
      // Off the edge, the gap is how far t lies from its nearer end: 0.02 for t = 1.02, 0.01 for t
      // = -0.01. The smallest gap serves as the crossing when rounding makes the plane miss the
      // three edges.
      const double ecart = std::min(std::fabs(t), std::fabs(1 - t));
      if (ecart < meilleur) {
        meilleur = ecart;
        proche = {sommetTriangle(T, i) + t * e, i, t};
      }
    }
  }
  // The restored point lies within 1e-6 of the first, so the comparison below merges the two
  // again: one crossing is left, and it is the later one.
  if (r.nombre == 1 && aEcarte) r.c[size_t(r.nombre++)] = ecarte;
  if (r.nombre == 0 && proche.arete >= 0) r.c[size_t(r.nombre++)] = proche;
  if (r.nombre == 2) {
    const V3 a = r.c[0].point, b = r.c[1].point;
    if (std::fabs(a.x - b.x) <= kCroisementsConfondusTir && std::fabs(a.y - b.y) <= kCroisementsConfondusTir &&
        std::fabs(a.z - b.z) <= kCroisementsConfondusTir) {
      r.c[0] = r.c[1];
      // A single crossing tells TirGeodesic that the plane only touches the triangle at a point,
      // which it treats as a vertex to turn about.
      r.nombre = 1;
    }
  }
  return r;
}

// The crossings of W's closed outline with the plane through P with normal m, the one
// furthest along e last.
bool croisementContourTriangle(const t_triangleSurface& W, const V3& P, const V3& m, const V3& e, V3& pv_X) {
  // Both ends of an edge are accepted here, so a vertex can be found twice; that does no harm,
  // since only the furthest point is kept. With three edges the array cannot overflow. pv_X is
  // left untouched when the function returns false.
  int32_t nb = 0;
  V3 pts[3];
  for (int32_t i = 0; i < 3; ++i) {
    const V3 a = sommetTriangle(W, i), d = areteTriangle(W, i);
    const double den = dot(m, d);
    if (den == 0) continue;
    const double t = dot(m, P - a) / den;
    if (t < 0 || t > 1) continue;
    pts[nb++] = a + t * d;
  }
  if (nb == 0) return false;
  pv_X = pts[0];
  for (int32_t i = 1; i < nb; ++i)
    if (dot(pts[i] - pv_X, e) > 0) pv_X = pts[i];
  return true;
}

double longueurDev(const t_polygone_3d* p) { return p ? double(p->longueur_dev()) : 0; }

}  // namespace

// Walks from triangle to triangle: the direction is carried into the plane of the current
// triangle, a plane holding that direction and the zone normal cuts its edges, and the shot goes
// on through the crossing ahead. A p_longueur of zero or more stops it at that developed length; a
// negative one stops it on the negative side of the reference plane. Each point added to the
// polyline adds one triangle to p_refTriangle, the one the shot enters there.
std::unique_ptr<t_polygone_3d> t_surface_trimora::TirGeodesic(const t_vect3& p_dep, const t_vect3& p_u,
                                                              ptr_triangleSurface p_triangleStart, float p_aPlanRef,
                                                              float p_bPlanRef, float p_cPlanRef, float p_dPlanRef,
                                                              const t_vect3& p_normalContourZone,
                                                              std::vector<ptr_triangleSurface>& p_refTriangle,
                                                              float p_longueur) {
  auto res = std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> pts;
  // The shot appends to the caller's list without clearing it, so the final trimming must count
  // from this size.
  const size_t debutListe = p_refTriangle.size();
  pts.push_back(p_dep);
  p_refTriangle.push_back(p_triangleStart);
  V3 d = unit(of(p_u));
  // Without a triangle, a direction or patches, the result is the start point alone, with
  // p_triangleStart as its triangle.
  if (!p_triangleStart || norm2(d) == 0 || f_patch_liste.empty()) {
    res->AssignValues(std::move(pts));
    return res;
  }

  const bool modeLongueur = p_longueur >= 0;
  const V3 planN{p_aPlanRef, p_bPlanRef, p_cPlanRef};
  const double planD = p_dPlanRef;
  // Only the sign of this value and ratios of it are used, so the plane's normal need not be a
  // unit vector.
  auto cotePlan = [&](const V3& X) { return dot(planN, X) + planD; };
  const V3 Nz = of(p_normalContourZone);

  ptr_triangleSurface T = p_triangleStart;
  // Starting from T's own normal makes the first carry a plain projection of p_u into T's plane.
  V3 P = of(p_dep), nPrev = of(T->normal);
  int32_t entree = -1;
  double longueur = 0;
  bool sortiMaillage = false;
  for (int32_t pas = 0; pas < kPasMaxTir; ++pas) {
    // Carry the direction into T's plane.
    const V3 n = of(T->normal);
    // The mean normal crossed with d gives the sideways direction, and that crossed with n gives
    // the way forward in T's plane. Between two triangles sharing an edge this keeps the angle of
    // the shot with the edge, so the path is straight once the two are laid flat.
    const V3 a = unit(nPrev + n);
    d = unit(cross(cross(a, d), n));
    nPrev = n;
    const V3 m = cross(d, Nz);
    // A plane through vertices of T (a shot along an edge or a grid line, or from a
    // vertex) crosses there: the edge parameters alone would step back to a vertex behind.
    Croisements cr;
    const bool parSommets = croisementsAuxSommets(*T, m, -dot(m, P), cr);
    if (!parSommets) cr = croisementsTir(*T, m, -dot(m, P));
    if (cr.nombre == 0) break;
    if (!parSommets && cr.nombre == 1 && dot(cr.c[0].point - P, d) < -kPointsConfondusTir) {
      // Started on a vertex of T whose other edges lie behind the shot: turn about that
      // vertex instead of stepping back to the crossing behind.
      for (int32_t i = 0; i < 3; ++i)
        if (confondusTir(P, sommetTriangle(*T, i))) cr.c[0] = {P, i, 0};
    }
    if (parSommets) {
      // The crossing furthest ahead is the exit: at a vertex the shot turns about it (the
      // vertex may be P itself, T lying behind), on an edge it crosses into the neighbour.
      if (cr.nombre == 2 && dot(cr.c[1].point - cr.c[0].point, d) > 0) std::swap(cr.c[0], cr.c[1]);
      const Croisement sortie = cr.c[0];
      // Leaving by a vertex reduces the list to one crossing, which sends the shot to the search
      // around that vertex below.
      if (sortie.sommet) {
        cr.nombre = 1;
      } else {
        // P stands in as the entry with edge -1, and entree becomes -1 too. Whichever way the two
        // are then sorted, the choice below falls on the real exit: if P ends up last, its edge
        // equals entree and the other crossing is taken.
        cr.c[0] = {P, -1, 0};
        cr.c[1] = sortie;
        cr.nombre = 2;
        entree = -1;
      }
    }

    V3 X;
    ptr_triangleSurface suivant = nullptr;
    int32_t entreeSuivante = -1;
    if (cr.nombre == 2) {
      if (dot(cr.c[1].point - cr.c[0].point, d) < 0) std::swap(cr.c[0], cr.c[1]);
      const Croisement& s = cr.c[1].arete == entree ? cr.c[0] : cr.c[1];
      X = s.point;
      // On the border of the mesh there is no neighbour; the null pointer ends the shot further
      // down, once the border point has been stored.
      suivant = T->neighbours[size_t(s.arete)];
      entreeSuivante = s.arete;
      if (pts.size() >= 2) {
        const V3 prec = of(pts[pts.size() - 2]), dern = of(pts.back());
        // A step at more than 90 degrees to the last segment would run back over the path, so the
        // shot ends before that point is added.
        if (dot(X - dern, dern - prec) < 0) break;
      }
    } else {
      X = cr.c[0].point;
      const VoisinsSommet autour = TrianglesAutourDuSommet(*T, SommetDuCroisement(cr.c[0]));
      // A triangle that takes the shot no further on (a border vertex) does not lead on:
      // turning back there bounced between two vertices until the step limit.
      double meilleur = kPointsConfondusTir;
      V3 dSuivant = d;
      for (int32_t i = 0; i < autour.nombre; ++i) {
        const Voisin& W = autour.v[size_t(i)];
        const V3 nW = of(W.triangle->normal);
        // The direction is carried into each candidate triangle as at the top of the loop; the
        // candidate is then cut by the plane holding that direction and the z axis, and its score
        // is how far it takes the shot beyond X.
        const V3 e = unit(cross(cross(unit(nPrev + nW), d), nW));
        V3 Y;
        if (!croisementContourTriangle(*W.triangle, X, cross(e, kVerticaleTir), e, Y)) continue;
        const double score = dot(e, Y - X);
        if (score > meilleur) {
          meilleur = score;
          suivant = W.triangle;
          entreeSuivante = W.arete;
          dSuivant = e;
        }
      }
      if (!suivant) {
        // No triangle leads on: the shot ends at this crossing.
        if (!confondusTir(X, of(pts.back()))) {
          longueur += norm(X - of(pts.back()));
          pts.push_back(single(X));
          p_refTriangle.push_back(T);
        }
        break;
      }
      // This direction already lies in the plane of the chosen triangle, so the carry at the start
      // of the next pass leaves it as it is.
      d = dSuivant;
    }
    const double segment = norm(X - of(pts.back()));
    // A step that does not move adds neither point nor triangle, which keeps the two lists paired;
    // the walk still goes on into the next triangle.
    if (!confondusTir(X, of(pts.back()))) {
      pts.push_back(single(X));
      p_refTriangle.push_back(suivant);
      longueur += segment;
    }
    P = X;
    if (!suivant) {
      sortiMaillage = true;
      break;
    }
    // The step that passes the limit is stored whole; the overshoot is removed after the loop.
    if (modeLongueur ? longueur >= p_longueur : cotePlan(X) < 0) break;
    T = suivant;
    entree = entreeSuivante;
  }

  const size_t n = pts.size();
  if (!modeLongueur) {
    // The last point slides along the line of its segment onto the plane: cut back if it went
    // past, prolonged if the shot stopped short inside the mesh. With plane values 3 at A and -1
    // at B, the factor is -3 / -4 = 0.75. A shot that left the mesh keeps its border point.
    if (!sortiMaillage && n >= 2) {
      const V3 A = of(pts[n - 2]), B = of(pts[n - 1]);
      const double den = dot(planN, B - A);
      if (den != 0) pts[n - 1] = single(A + (-cotePlan(A) / den) * (B - A));
    }
  } else if (n >= 2 && longueur > p_longueur) {
    // Cut at exactly p_longueur of developed length.
    double cumul = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
      const double seg = norm(of(pts[i]) - of(pts[i - 1]));
      // For segments of 3 and 4 and a length of 5, the second segment is cut at (5 - 3) / 4 = 0.5.
      // The guard on seg avoids dividing by zero when two points coincide.
      if (cumul + seg >= p_longueur) {
        const double f = seg > 0 ? (p_longueur - cumul) / seg : 0;
        pts[i] = single(of(pts[i - 1]) + f * (of(pts[i]) - of(pts[i - 1])));
        pts.resize(i + 1);
        break;
      }
      cumul += seg;
    }
  }
  // Drops the triangles of the points removed by the cut, leaving what the caller had before the
  // shot in place.
  p_refTriangle.resize(debutListe + pts.size());
  // The border point was stored with a null neighbour; it takes the triangle before it, so that
  // the last entry can be used.
  if (sortiMaillage && pts.size() >= 2 && !p_refTriangle.back())
    p_refTriangle.back() = p_refTriangle[p_refTriangle.size() - 2];
  res->AssignValues(std::move(pts));
  return res;
}


// ---- Two-point geodesics

namespace {

constexpr double kDistanceMinPointsSurface = 1e-15;
constexpr double kMeilleureErreurInitiale = 1e10;
constexpr double kGainCorrection = 0.75;
// Three increases by 4/3 lead from the starting gain to this cap: 0.75, 1, 1.333, 1.778.
constexpr double kGainMax = 16.0 / 9.0;
constexpr double kDirectionDejaTiree = 1e-12;
constexpr int32_t kEcartStagnation = 13;
constexpr int32_t kChangementsSigneAvantReduction = 6;
// Fractions of pi on alternating sides of the straight line, the closest first: 0.05 is 9 degrees
// and 1.0 is straight backwards.
constexpr double kAnglesEssai[15] = {-0.05, 0.05, -0.1, 0.1, -0.2, 0.2, -0.3, 0.3, -0.45, 0.45, -0.6, 0.6, -0.8, 0.8, 1.0};
constexpr int32_t kPassesBalayageMax = 21;
constexpr double kSeuilCoinCarre = 1e-10;
constexpr double kSymetrieCarre = 1e-6;
constexpr double kExtremitesConfondues = 1e-6;
constexpr float kSeuilAngleCoupes = 0.001f;
// In radians, this is 89 degrees, the end of the steep ranges tried by GeodesiqueParCoupes.
constexpr double kAngleRepliCoupes = 1.553343;
constexpr double kDegre = std::numbers::pi / 180;

// One shot with what it is judged by.
struct Tir {
  std::unique_ptr<t_polygone_3d> poly;
  std::vector<ptr_triangleSurface> triangles;
  // Tells which stage made the path: -1 the first straight shot, 0 the correction, 2 the trial
  // angles, 5 the sweep, 6 the shortest section, 7 the section of the symmetric case. -2 means
  // that no stage has set it.
  int32_t methode = -2;
  double erreur = kMeilleureErreurInitiale;
};

// The axis is normalised here, so its length does not matter. A quarter turn of (1, 0, 0) about z
// gives (0, 1, 0).
V3 tournerAutour(const V3& v, const V3& axe, double angle) {
  const V3 k = unit(axe);
  const double c = std::cos(angle), s = std::sin(angle);
  return c * v + s * cross(k, v) + (1 - c) * dot(k, v) * k;
}

// Every state of one two-point geodesic.
class CalculGeodesique {
public:
  CalculGeodesique(t_surface_trimora& S, t_zone_geodesique& Z, bool p_useLocalNormalVect, float p_precision,
                   int32_t p_nbIterationMax)
      : f_S(S), f_Z(Z), f_local(p_useLocalNormalVect), f_precision(p_precision), f_nbIterMax(p_nbIterationMax) {}

  // The aimed shots from D to A; false when no shot could be made.
  bool GeodesiqueParTirs(const t_vect3& D, const t_vect3& A, const t_vect2& pD, const t_vect2& pA, Tir& pv_tir,
                         std::string& pv_debug);
  // The shortest plane section through D and A; false when none.
  bool GeodesiqueParCoupes(const t_vect3& D, const t_vect3& A, const t_vect2& pD, const t_vect2& pA, bool p_symetrique,
                           bool p_allowOut, Tir& pv_tir);

private:
  bool placer(const t_vect3& P3, const t_vect2& P2, bool p_repli, t_vect3& X, ptr_triangleSurface& T);
  V3 directionTir(const V2& v);
  // Shoots along the plane direction v; returns the error.
  double tirer(const V2& v, int32_t p_methode);
  void balayer(double p_de, double p_a, double p_pas, const V2& p_centre, double& pv_meilleurAngle,
               double& pv_meilleurPasse);

  t_surface_trimora& f_S;
  t_zone_geodesique& f_Z;
  bool f_local;
  double f_precision;
  int32_t f_nbIterMax;
  // State of the aimed shots.
  V3 f_Ds{}, f_As{}, f_planN{}, f_Nzone{}, f_U{}, f_V{};
  double f_planD = 0;
  ptr_triangleSurface f_triD = nullptr;
  V2 f_pD{}, f_pA{}, f_u{}, f_w{};
  double f_L = 0;
  // Where the last shot ended, seen from the start in the reference plane: along the line to the
  // target, across it, and its distance to the target. Each call of tirer overwrites the three, so
  // the loops read them straight after a shot.
  double f_along = 0, f_across = 0, f_derniereErreur = 0;
  // The best shot over all the stages, whatever the later ones give.
  Tir f_meilleur;
  V2 f_meilleureDirection{};
  int32_t f_compteur = 0;
  std::vector<V2> f_dirsTirees;
};

// Puts an end point on the surface, along the local normal when f_local is set, otherwise from its
// position in the reference plane. With p_repli the second way also serves when the first one
// misses. Returns true when the point lies on the surface.
bool CalculGeodesique::placer(const t_vect3& P3, const t_vect2& P2, bool p_repli, t_vect3& X,
                              ptr_triangleSurface& T) {
  bool out = true;
  T = nullptr;
  if (f_local) {
    X = f_Z.Point3d_To_Surface_WithLocalNormalVect(P3, out, T);
    if (!out || !p_repli) return !out;
  }
  bool surMoule = false;
  ptr_triangleSurface indice = nullptr;
  X = f_Z.Point_PlanRef_To_Surface(P2, out, T, surMoule, true, false, false, false, indice);
  return !out;
}

V3 CalculGeodesique::directionTir(const V2& v) {
  // Aims at a point one sixth of the way to the target, lifted onto the surface, so that the
  // direction in space follows the shape near the start. If that point falls outside, the
  // direction is built from the axes of the reference plane.
  const V2 cible = f_pD + (f_L / 6) * unit(v);
  bool out = true, surMoule = false;
  ptr_triangleSurface T = nullptr, indice = nullptr;
  const t_vect3 X = f_Z.Point_PlanRef_To_Surface(single(cible), out, T, surMoule, true, false, false, false, indice);
  if (!out) return of(X) - f_Ds;
  return v.x * f_U + v.y * f_V;
}

// The negative length passed to TirGeodesic makes the shot stop at the plane through the arrival
// point. The error is then measured in the reference plane, between the projected end of the shot
// and the projected target.
double CalculGeodesique::tirer(const V2& v, int32_t p_methode) {
  f_dirsTirees.push_back(unit(v));
  Tir t;
  t.poly = f_S.TirGeodesic(single(f_Ds), single(directionTir(v)), f_triD, float(f_planN.x), float(f_planN.y),
                           float(f_planN.z), float(f_planD), single(f_Nzone), t.triangles, -1);
  t.methode = p_methode;
  const t_vect2 E = f_Z.PlanDeReference()->Projeter_Point3d_Sur_PlanRef(t.poly->dernier());
  const V2 e = of(E) - f_pD;
  t.erreur = norm(f_pA - of(E));
  f_along = dot(e, f_u);
  f_across = dot(e, f_w);
  // Saved before the shot may be moved into f_meilleur, after which t can no longer be relied on.
  f_derniereErreur = t.erreur;
  if (t.erreur < f_meilleur.erreur) {
    f_meilleur = std::move(t);
    f_meilleureDirection = v;
  }
  return f_derniereErreur;
}

void CalculGeodesique::balayer(double p_de, double p_a, double p_pas, const V2& p_centre, double& pv_meilleurAngle,
                               double& pv_meilleurPasse) {
  // Both ends of the range are left out: from -40 to 40 by 2, the shots run from -38 to 38. The
  // 1e-9 keeps accumulated rounding from adding a shot at the upper end.
  for (double ang = p_de + p_pas; ang < p_a - 1e-9 && pv_meilleurPasse > f_precision; ang += p_pas) {
    ++f_compteur;
    const double err = tirer(rotate(p_centre, ang * kDegre), 5);
    if (err < pv_meilleurPasse) {
      pv_meilleurPasse = err;
      pv_meilleurAngle = ang;
    }
  }
}

// Runs up to four stages: a straight shot, a correction of the miss, trial angles and an angular
// sweep, each later one only while the best error exceeds the precision. True means that a shot
// exists, not that it is accurate; CalculerGeodesique judges its error. False means that an end
// could not be placed or that the two coincide.
bool CalculGeodesique::GeodesiqueParTirs(const t_vect3& D, const t_vect3& A, const t_vect2& pD, const t_vect2& pA,
                                         Tir& pv_tir, std::string& pv_debug) {
  t_vect3 Ds, As, Ms;
  ptr_triangleSurface TD = nullptr, TA = nullptr, TM = nullptr;
  const bool okD = placer(D, pD, true, Ds, TD), okA = placer(A, pA, true, As, TA);
  if (!okD || !okA || norm(of(As) - of(Ds)) < kDistanceMinPointsSurface) return false;
  const t_vect3 M3 = single(0.5 * (of(D) + of(A)));
  const t_vect2 M2 = single(0.5 * (of(pD) + of(pA)));
  const bool okM = placer(M3, M2, true, Ms, TM);

  t_plan_zone* C = f_Z.PlanDeReference();
  f_Ds = of(Ds);
  f_As = of(As);
  f_triD = TD;
  f_pD = of(C->Projeter_Point3d_Sur_PlanRef(Ds));
  f_pA = of(C->Projeter_Point3d_Sur_PlanRef(As));
  f_L = norm(f_pA - f_pD);
  f_u = unit(f_pA - f_pD);
  // The line direction turned by -90 degrees: for f_u = (1, 0) it is (0, -1), so a shot ending at
  // (10, -2) from the start has f_across = 2.
  f_w = {f_u.y, -f_u.x};
  f_U = of(C->PlanRef_U());
  f_V = of(C->PlanRef_V());
  f_S.resetCurrentTriangle();
  // The stop plane passes through the arrival point, its normal pointing back toward the surface
  // point of the middle, or toward the start if the middle cannot be placed. The shot therefore
  // comes from the positive side and ends on turning negative.
  f_planN = okM ? of(Ms) - f_As : f_Ds - f_As;
  f_planD = -dot(f_planN, f_As);
  f_Nzone = of(C->Normale_Moyenne());
  // The same object shoots in both directions, so the best shot of the first run must not compete
  // in the second.
  f_meilleur = Tir{};
  f_compteur = 0;
  const double p = f_precision;

  tirer(f_u, -1);

  // Adaptive correction.
  if (f_meilleur.erreur > p) {
    double k = kGainCorrection, across = f_across, along = f_along;
    double meilleurPhase = f_meilleur.erreur, signePrec = 0;
    int32_t changements = 0, tirMeilleur = f_compteur;
    bool stagnation = false;
    do {
      ++f_compteur;
      // Aims to the side opposite the accumulated miss. If the first shot ends at 10 along and 1
      // across, the next direction is 10 f_u - 1 f_w; if that one improves and still ends 0.2
      // across, the correction becomes 1 + 0.75 * 0.2 = 1.15.
      const double err = tirer(along * f_u - across * f_w, 0);
      along = f_along;
      const double r = f_across;
      if (err < meilleurPhase) {
        meilleurPhase = err;
        across += k * r;
        if (err <= f_meilleur.erreur) {
          tirMeilleur = f_compteur;
          k = std::min(k, kGainCorrection);
        }
      } else {
        const double signe = r < 0 ? -1 : 1;
        // A miss that changes sides means that the correction overshoots, so from the sixth change
        // on the gain shrinks. A miss that stays on one side means that it is too timid, so the
        // gain grows up to its cap.
        if (signePrec != 0 && signe != signePrec) {
          if (++changements >= kChangementsSigneAvantReduction) k *= kGainCorrection;
        } else {
          k = std::min(k * 4 / 3, kGainMax);
        }
        double candidat = across + k * r;
        const V2 dir = unit(along * f_u - candidat * f_w);
        for (const V2& t : f_dirsTirees)
          if (norm2(t - dir) < kDirectionDejaTiree) {
            // A direction already shot would give the same result again, so the step is shortened
            // once to get a new one.
            k *= kGainCorrection;
            candidat = across + k * r;
            break;
          }
        across = candidat;
        // Thirteen shots without a new best end the stage before the iteration limit does.
        if (f_compteur - tirMeilleur >= kEcartStagnation) stagnation = true;
      }
      signePrec = r < 0 ? -1 : 1;
    } while (f_derniereErreur >= p && f_compteur <= f_nbIterMax && !stagnation);
    pv_debug += "_" + std::to_string(f_compteur);
  }

  // Trial angles.
  if (f_meilleur.erreur > p) {
    // The wide angles are worth trying only when the best shot misses by more than half the
    // distance between the points; a smaller miss goes straight to the sweep.
    if (f_meilleur.erreur > std::max(f_L / 2, kDistanceMinPointsSurface)) {
      // The count restarts, which gives the second correction its own iteration allowance.
      f_compteur = 1;
      double meilleurPhase = kMeilleureErreurInitiale, alongB = 0, acrossB = 0;
      for (int32_t k = 0; k < 15 && f_derniereErreur > p; ++k) {
        const double err = tirer(rotate(f_u, kAnglesEssai[k] * pi), 2);
        if (err < meilleurPhase) {
          meilleurPhase = err;
          alongB = f_along;
          acrossB = f_across;
        }
      }
      if (f_derniereErreur > p) {
        // Corrects again from the trial angle that came closest, this time with a constant gain
        // and without looking for repeated directions.
        double along = alongB, across = acrossB;
        int32_t tirMeilleur = f_compteur;
        bool stagnation = false;
        do {
          ++f_compteur;
          const double err = tirer(along * f_u - across * f_w, 2);
          along = f_along;
          across += kGainCorrection * f_across;
          if (err < meilleurPhase) {
            meilleurPhase = err;
            tirMeilleur = f_compteur;
          } else if (f_compteur - tirMeilleur >= kEcartStagnation) {
            stagnation = true;
          }
        } while (f_derniereErreur >= p && f_compteur <= f_nbIterMax && !stagnation);
        pv_debug += "_" + std::to_string(f_compteur);
      }
    } else {
      pv_debug += "_x";
    }
  }

  // Angular sweep.
  if (f_meilleur.erreur > p && f_L > 0) {
    // A miss under 1% of the distance is refined within 1 degree of the best direction; a larger
    // one is searched within 40 degrees of the straight line.
    const bool fin = f_meilleur.erreur / f_L < 0.01;
    const V2 centre = fin ? f_meilleureDirection : f_u;
    double pas = fin ? 0.2 : 2, bas = fin ? -1 : -40, haut = fin ? 1 : 40;
    // The wide sweep starts from a huge error so that it finds its own best angle, even if an
    // earlier stage did better; f_meilleur still holds that better shot.
    double meilleurAngle = 0, meilleurPasse = fin ? f_meilleur.erreur : 1e11;
    balayer(bas, haut, pas, centre, meilleurAngle, meilleurPasse);
    for (int32_t passe = 1; passe < kPassesBalayageMax && f_derniereErreur > p; ++passe) {
      // Copied because the first side may move meilleurAngle, while both sides must be taken
      // around the same centre. Around 6 degrees with a step of 2, the first pass shoots at 5 and
      // 7.
      const double c = meilleurAngle;
      pas /= 2;
      // The two angles either side of the centre, which was shot already.
      for (double ang : {c - pas, c + pas}) {
        if (meilleurPasse <= p) break;
        ++f_compteur;
        const double err = tirer(rotate(centre, ang * kDegre), 5);
        if (err < meilleurPasse) {
          meilleurPasse = err;
          meilleurAngle = ang;
        }
      }
    }
    pv_debug += "_" + std::to_string(f_compteur);
  }

  pv_tir = std::move(f_meilleur);
  return pv_tir.poly != nullptr;
}

// Cuts the surface by planes holding both end points and compares the developed lengths as the
// plane turns about the chord. The angle is measured from the normal of the reference plane.
bool CalculGeodesique::GeodesiqueParCoupes(const t_vect3& D, const t_vect3& A, const t_vect2& pD, const t_vect2& pA,
                                           bool p_symetrique, bool p_allowOut, Tir& pv_tir) {
  f_S.resetCurrentTriangle();
  t_vect3 Ds, As;
  ptr_triangleSurface TD = nullptr, TA = nullptr;
  if (!placer(D, pD, false, Ds, TD) || !placer(A, pA, false, As, TA)) return false;
  t_plan_zone* C = f_Z.PlanDeReference();
  const V3 c = unit(of(As) - of(Ds));
  const V3 N = of(C->PlanRef_Normale());
  const V3 G = of(C->Barycentre_coins());
  if (p_symetrique) {
    // In the symmetric case the plane is imposed by the reference normal, and no shorter section
    // is looked for.
    pv_tir.poly = f_S.getSlice(Ds, As, single(N), TD, TA, pv_tir.triangles, false, kSeuilAngleCoupes);
    pv_tir.methode = 7;
    return true;
  }
  // Without a chord there is no axis to turn about, so the path is just the two points. Its method
  // stays at -2, and the caller then keeps the value it had.
  if (norm(of(As) - of(Ds)) < kExtremitesConfondues) {
    pv_tir.poly = std::make_unique<t_polygone_3d>();
    pv_tir.poly->ajouter(Ds);
    pv_tir.poly->ajouter(As);
    pv_tir.triangles = {TD, TA};
    return true;
  }
  double meilleurTheta = 0, meilleureLongueur = 1e11;
  bool trouve = false;
  auto balayage = [&](const V3& Nref, double de, double a, double pas) {
    trouve = false;
    // Both ends are included: from -60 to 60 by 4 there are 31 sections. The 1e-6 keeps a quotient
    // such as 29.9999999 from losing the last one.
    const int32_t nb = int32_t(std::floor((a - de) / pas + 1e-6));
    for (int32_t i = 0; i <= nb; ++i) {
      const double theta = de + i * pas;
      std::vector<ptr_triangleSurface> tris;
      auto s = f_S.getSlice(Ds, As, single(tournerAutour(Nref, c, theta * kDegre)), TD, TA, tris, p_allowOut,
                            kSeuilAngleCoupes);
      // A section with no triangle at its end is not a complete path and is passed over, however
      // short.
      if (tris.empty() || !tris.back()) continue;
      const double l = longueurDev(s.get());
      if (l < meilleureLongueur) {
        meilleureLongueur = l;
        meilleurTheta = theta;
        trouve = true;
      }
    }
  };
  V3 Nref = N;
  balayage(Nref, -60, 60, 4);
  if (trouve) {
    // Each finer pass is centred on the best angle so far, with its bounds fixed at the call, and
    // goes down to steps of 0.025 degree.
    balayage(Nref, meilleurTheta - 6, meilleurTheta + 6, 0.4);
    balayage(Nref, meilleurTheta - 0.8, meilleurTheta + 0.8, 0.1);
    balayage(Nref, meilleurTheta - 0.2, meilleurTheta + 0.2, 0.025);
  } else {
    Nref = tournerAutour(N, c, kAngleRepliCoupes);
    // The side on which the barycentre of the corners lies decides which of the two steep ranges
    // is searched.
    if (dot(Nref, G - of(Ds)) < 0)
      balayage(N, 60, 89, 0.5);
    else
      balayage(N, -89, -60, 0.5);
  }
  if (!trouve) return false;
  // The trial sections were discarded, so the best one is cut again, this time storing its
  // triangles for the caller.
  pv_tir.poly = f_S.getSlice(Ds, As, single(tournerAutour(N, c, meilleurTheta * kDegre)), TD, TA, pv_tir.triangles,
                             p_allowOut, kSeuilAngleCoupes);
  pv_tir.methode = 6;
  return true;
}

double distanceCoinCarre(const t_triangle& t, const t_vect3& P) {
  double d = 1e300;
  for (const t_vect3& c : {t.amure, t.drisse, t.ecoute, t.corne}) d = std::min(d, norm2(of(P) - of(c)));
  return d;
}

bool tirUtilisable(const Tir& t, double p) {
  if (!t.poly) return false;
  const double l = longueurDev(t.poly.get());
  // Two ways to qualify: at least two points and an error under ten times the precision, or an
  // error under 10% of the length, as with 0.4 for a path of 5.
  return (t.poly->Count() >= 2 && t.erreur < 10 * p) || (l > 0.001 && t.erreur / l < 0.1);
}

// A shot from A toward D, turned round to run from D to A.
void retourner(Tir& t) {
  if (t.poly) t.poly->inverser();
  std::reverse(t.triangles.begin(), t.triangles.end());
}

// Shots come first, except between the foot and head middles of a symmetric sail. An inaccurate
// shot is followed by one from the other end, and the two are blended or the better one kept. An
// accepted single shot is returned at once; in the other cases a plane section is computed and
// compared or substituted. p_methodUsed is not reset, so it keeps the caller's value when no stage
// sets it.
std::unique_ptr<t_polygone_3d> CalculerGeodesique(t_surface_trimora& S, const t_vect3& D, const t_vect3& A,
                                                  const t_vect2& pD, const t_vect2& pA, t_zone_geodesique& Z,
                                                  std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
                                                  int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                                  std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                                                  bool p_AllowSliceLimitsOutOfMould,
                                                  bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
  p_refTriangle.clear();
  p_DebugInfoCalc.clear();
  const double p = p_precision;
  CalculGeodesique calcul(S, Z, p_useLocalNormalVect, p_precision, p_nbIterationMax);
  t_skeleton* sk = Z.SkeletonDeLaZone();

  bool symetrique = false;
  if (sk && sk->Symetrique()) {
    const t_vect3 piedMilieu = sk->contour().f_bordure->Point_a(0.5f);
    const t_vect3 teteMilieu = sk->contour().f_corne->Point_a(0.5f);
    // The threshold is squared, so the ends must lie within 0.001 of the two middles, in either
    // order.
    auto pres = [](const t_vect3& a, const t_vect3& b) { return norm2(of(a) - of(b)) < kSymetrieCarre; };
    symetrique = (pres(D, piedMilieu) && pres(A, teteMilieu)) || (pres(D, teteMilieu) && pres(A, piedMilieu));
  }

  Tir courant;
  bool tire = false, accepte = false, moyenne = false;
  if (!symetrique) {
    const t_triangle coins = sk ? sk->GetTriangle() : t_triangle{};
    const double dD = distanceCoinCarre(coins, D), dA = distanceCoinCarre(coins, A);
    const double c = norm2(of(D) - of(A));
    // Starts from A when D sits close to a corner and A does not. The distances are squared: for
    // points 10 apart, c / 100 is 1, so D must be within 1 of a corner, a tenth of the distance.
    const bool depuisA = sk && dA > dD && dA > kSeuilCoinCarre && dD < c / 100;
    auto tirerDans = [&](bool p_depuisA, Tir& t, std::string& debug) {
      const bool ok = p_depuisA ? calcul.GeodesiqueParTirs(A, D, pA, pD, t, debug)
                                : calcul.GeodesiqueParTirs(D, A, pD, pA, t, debug);
      // Whichever end was shot from, the callers below receive a path running from D to A.
      if (ok && p_depuisA) retourner(t);
      return ok;
    };
    std::string debug;
    tire = tirerDans(depuisA, courant, debug);
    if (tire) {
      p_methodUsed = courant.methode;
      p_DebugInfoCalc = debug;
      auto conditionMoyenne = [&](double e) {
        return e >= 4 * p || (p_ForceHautePrecisionAuxExtremites && e >= p) || p_ForceMoyenne;
      };
      if (conditionMoyenne(courant.erreur)) {
        const bool premierUtilisable = tirUtilisable(courant, p);
        Tir second;
        std::string debug2 = p_DebugInfoCalc;
        if (tirerDans(!depuisA, second, debug2)) {
          // Blending needs two usable shots that are both imprecise enough; if the second is
          // accurate by itself, it can simply replace the first below.
          if (premierUtilisable && tirUtilisable(second, p) && conditionMoyenne(second.erreur) &&
              second.poly->Count() >= 2) {
            auto blend = TransitionProgressivePoly3d(*courant.poly, *second.poly, /*sens=*/!depuisA);
            std::vector<ptr_triangleSurface> tris;
            // The blend of two paths can leave the surface, so it counts only once it has been
            // projected back; otherwise the better shot is kept.
            if (S.ProjeterPoly3DSurSurface(*blend, tris)) {
              courant.poly = std::move(blend);
              courant.triangles = std::move(tris);
              // Zero lets the blend pass the acceptance test below, but moyenne still sends it on
              // to be compared with the plane section.
              courant.erreur = 0;
              moyenne = true;
              p_DebugInfoCalc = debug2 + "Moy";
            }
          }
          if (!moyenne && !(second.erreur > courant.erreur)) {
            courant = std::move(second);
            p_methodUsed = courant.methode;
            p_DebugInfoCalc = debug2;
          }
        }
      }
      // Up to four times the precision is accepted, and an asterisk in the debug text marks a
      // result between one and four times.
      if (courant.erreur < 4 * p) {
        accepte = true;
        if (courant.erreur > p) p_DebugInfoCalc += "*";
      }
      if (accepte && !moyenne) {
        p_refTriangle = std::move(courant.triangles);
        return std::move(courant.poly);
      }
    }
  }

  Tir coupe;
  if (calcul.GeodesiqueParCoupes(D, A, pD, pA, symetrique, p_AllowSliceLimitsOutOfMould, coupe)) {
    // A blend survives only if it is no longer than the section, while a refused shot gives way to
    // any section found. When no section exists, the shot or blend in hand is returned as a last
    // resort, and the result is null if there is none.
    const bool garderMoyenne = moyenne && longueurDev(courant.poly.get()) <= longueurDev(coupe.poly.get());
    if (!garderMoyenne) {
      if (coupe.methode != -2) p_methodUsed = coupe.methode;
      courant = std::move(coupe);
    }
  }
  if (courant.poly) p_refTriangle = std::move(courant.triangles);
  return std::move(courant.poly);
}

}  // namespace

std::unique_ptr<t_polygone_3d> t_surface_trimora::geodesic_M1(
    const t_vect3& p_pointDep, const t_vect3& p_pointArr, t_zone_geodesique& p_arbreZone,
    std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision, int32_t p_nbIterationMax,
    int32_t& p_methodUsed, std::string& p_DebugInfoCalc, bool p_useLocalNormalVect, int32_t,
    bool p_AllowSliceLimitsOutOfMould, bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
  t_plan_zone* C = p_arbreZone.PlanDeReference();
  // Derives the plane positions from the points themselves, whereas geodesic_M2 takes them from
  // its caller; beyond that both share CalculerGeodesique.
  const t_vect2 pD = C->Projeter_Point3d_Sur_PlanRef(p_pointDep), pA = C->Projeter_Point3d_Sur_PlanRef(p_pointArr);
  return CalculerGeodesique(*this, p_pointDep, p_pointArr, pD, pA, p_arbreZone, p_refTriangle, p_precision,
                            p_nbIterationMax, p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect,
                            p_AllowSliceLimitsOutOfMould, p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
}

std::unique_ptr<t_polygone_3d> t_surface_trimora::geodesic_M2(
    const t_vect3& p_pointDep, const t_vect3& p_pointArr, const t_vect2& p_planDep, const t_vect2& p_planArr,
    t_zone_geodesique& p_arbreZone, std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
    int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc, bool p_useLocalNormalVect, int32_t,
    bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
  return CalculerGeodesique(*this, p_pointDep, p_pointArr, p_planDep, p_planArr, p_arbreZone, p_refTriangle,
                            p_precision, p_nbIterationMax, p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect,
                            /*p_AllowSliceLimitsOutOfMould=*/false, p_ForceHautePrecisionAuxExtremites,
                            p_ForceMoyenne);
}
