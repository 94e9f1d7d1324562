/*
 * Turns the two ends of a seam into a 3D polyline that follows the surface geodesic, with a
 * parallel list holding the surface triangle of each point. CalculerPolygone3d drives the work: it
 * asks the zone for the raw line, repairs both ends, thins the points, moves stray ones back onto
 * the outline, sets the ends on the surface and projects the result onto the panel mesh. The steps
 * edit the same two members in turn, so a point added or dropped in the polyline needs the same
 * change at the same index in the triangle list. The result is kept until f_polygone3d_Ok is
 * cleared.
 */
#include "sail/seams/couture_geo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"

using namespace dbl;

namespace {

// Twenty times tighter than the normal tolerance below.
constexpr float kToleranceGeodesiqueHautePrecision = 0.00001f;
constexpr float kToleranceGeodesique = 0.0002f;
constexpr int32_t kNbIterationsGeodesique = 100;
// An end repair drops the last computed point when the step to the end turns more than this.
constexpr double kAngleReparationExtremite = 0.78539;
// Squared distance: an end within 1e-5 of the stored one counts as reached.
constexpr double kEcartCarreExtremite = 1e-10;
constexpr float kDistanceMinPlanFibres = 0.00001f;
// Radians, 5 degrees: a selected point where the line turns this much asks for more points around
// it.
constexpr float kSeuilAngleSimplification = 0.08726646f;
constexpr float kToleranceSimplification = 0.0008f;
// The thinning starts from nine points, the eighths of the line, so a polyline of 8 points or
// fewer is left as it is.
constexpr int32_t kNbPointsSimplificationMin = 8;
// A point moved back onto the outline is dropped when the line turns back more than this.
constexpr double kAngleMaxLimitation = 2.51;
// About 0.8 degree, against 4.5 degrees for the other seams below.
constexpr double kAngleExtremiteFilDeFibre = 0.0139;
constexpr double kAngleExtremite = 0.07854;
constexpr int32_t kTypePlanFibres = 3;

// Unsigned angle in radians, from 0 to pi. A zero-length vector gives 0, so a doubled point is not
// taken for a kink.
double AngleEntreVecteurs(const V3& a, const V3& b) {
  const double na = norm(a), nb = norm(b);
  if (na <= 0 || nb <= 0) return 0;
  // Rounding can push the quotient just past 1, where acos would return NaN; hence the clamp.
  return std::acos(std::clamp(dot(a, b) / (na * nb), -1.0, 1.0));
}

// Distance from P to the line (A, B); |AP| when A = B.
double DeviationSurDroite(const V3& P, const V3& A, const V3& B) {
  const V3 d = B - A;
  const double l = norm(d);
  if (l <= 0) return norm(P - A);
  // The cross product is the area of the parallelogram on AB and AP; divided by the base it leaves
  // the height.
  return norm(cross(d, P - A)) / l;
}

// Halves go to the even index in the default rounding mode: (2, 5) gives 4 and (1, 4) gives 2. The
// result lies strictly between a and b only when they are more than 1 apart, which callers test
// first.
int32_t IndiceMilieu(int32_t a, int32_t b) { return int32_t(std::nearbyint((double(a) + double(b)) / 2)); }

}  // namespace

t_couture_Geo::t_couture_Geo(t_arbre_zones* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou,
                             const t_dispoContraintes& p_dispoContraintes, bool p_creeFromScript,
                             bool p_hautePrecision, bool p_ancragePossibleSurContourEtendu,
                             int32_t p_precision_polygone_specifique)
    : t_couture(p_parent, p_res_idpoly, p_recou, parabolik, p_dispoContraintes, p_creeFromScript,
                /*p_ContourNonFlatZone=*/false, p_ancragePossibleSurContourEtendu, p_precision_polygone_specifique),
      f_hautePrecision(p_hautePrecision) {}

// A source that is not a geodesic seam fills the base part only; the precision flag and the
// calculation info then keep their present values.
void t_couture_Geo::copie(const t_couture& p_couture) {
  t_couture::copie(p_couture);
  if (const auto* geo = dynamic_cast<const t_couture_Geo*>(&p_couture)) {
    f_hautePrecision = geo->f_hautePrecision;
    f_methodUsedForGeodCalculation = geo->f_methodUsedForGeodCalculation;
    f_infoGeodCalc = geo->f_infoGeodCalc;
  }
}

std::unique_ptr<t_couture> t_couture_Geo::get_copie() const {
  std::unique_ptr<t_couture_Geo> c(new t_couture_Geo());
  c->copie(*this);
  return c;
}

// The flag sets both the tolerance of the geodesic and whether the line is thinned, so a polyline
// computed earlier no longer fits.
void t_couture_Geo::SetCoutureHautePrecision(bool p_valeur) {
  f_hautePrecision = p_valeur;
  invaliderCouture();
}

// The order of the steps matters: the ends are repaired before thinning so that the thinned line
// already spans the whole seam, and the outline check comes after it so that only the kept points
// are projected.
void t_couture_Geo::CalculerPolygone3d() {
  if (f_polygone3d_Ok && f_polygone3d) return;
  f_refTrianglesSurface = std::make_unique<t_listeRefTrianglesSurface>();
  f_polygone3d.reset();
  if (f_parent && Get_ContourParent()) {
    f_polygone3d = zone_coutures::geodesic(*f_parent, *this, *f_refTrianglesSurface,
                                           f_hautePrecision ? kToleranceGeodesiqueHautePrecision : kToleranceGeodesique,
                                           kNbIterationsGeodesique, f_methodUsedForGeodCalculation, f_infoGeodCalc,
                                           /*p_useLocalNormalVect=*/true,
                                           /*p_debugParam=*/-1, f_hautePrecision, /*p_ForceMoyenne=*/false);
  }
  // When no geodesic is found the seam gets an empty polyline rather than a null one, and the
  // triangles are cleared with it so that the steps below see two lists of equal length.
  if (!f_polygone3d) {
    f_polygone3d = std::make_unique<t_polygone_3d>();
    f_refTrianglesSurface->clear();
  }
  // Pads with null or cuts the list to one triangle per point; the erasures by index further down
  // rely on it.
  f_refTrianglesSurface->resize(size_t(f_polygone3d->Count()), nullptr);
  reparerExtremite(/*p_fin=*/true);
  reparerExtremite(/*p_fin=*/false);
  // A high-precision seam keeps all points of the geodesic.
  if (!f_hautePrecision) {
    if (GetTypePlanParent() == kTypePlanFibres) {
      SupprimerPointsTropProches(kDistanceMinPlanFibres);
    } else {
      const float corde = f_polygone3d->longueur_corde();
      // -1 asks for no spacing limit. Otherwise the limit is the chord over the wanted number of
      // intervals: a chord of 10 with a specific precision of 20 allows gaps of 0.5.
      float espacement = -1;
      if (f_precision_polygone_specifique > 0) espacement = corde / float(f_precision_polygone_specifique);
      else if (f_TypeCouture == H_BandeVisu || f_TypeCouture == H_KosmetikSeam) espacement = corde / 50;
      SimplifierPolygone3d(kSeuilAngleSimplification, espacement, kToleranceSimplification);
    }
  }
  limiterAuContour();
  verifierExtremites();
  ProjeterPolygone3dSurMaillagePanneau(*this);
  f_polygone3d_Ok = true;
}

// Appends (or puts first) the stored end when the geodesic stops short of it in the
// same direction.
void t_couture_Geo::reparerExtremite(bool p_fin) {
  t_polygone_3d& P = *f_polygone3d;
  auto& tris = *f_refTrianglesSurface;
  const int32_t n = P.Count();
  if (n <= 1 || !f_parent) return;
  const t_vect3 E = p_fin ? couture_ops::PFin(*this) : couture_ops::PDebut(*this);
  const int32_t iExt = p_fin ? n - 1 : 0, iVoisin = p_fin ? n - 2 : 1;
  const V3 X = of(P.get_element(iExt));
  // The line already reaches the stored end.
  if (norm2(of(E) - X) <= kEcartCarreExtremite) return;
  const V3 u = X - of(P.get_element(iVoisin)), v = of(E) - X;
  // The stored end lies behind the last step, so joining it would make the line double back.
  if (dot(u, v) <= 0) return;
  // Up to 45 degrees the end is simply added; between 45 and 90 degrees it takes the place of the
  // last computed point. At least two points exist here, so one is left to join to.
  if (AngleEntreVecteurs(u, v) > kAngleReparationExtremite) {
    P.supprimer_element(iExt);
    tris.erase(tris.begin() + iExt);
  }
  bool out = true;
  t_triangleSurface* T = nullptr;
  f_parent->Point3d_To_Surface(E, out, T);
  // When the end cannot be placed on the surface it borrows the triangle of the point next to it.
  if (out || !T) T = tris.empty() ? nullptr : (p_fin ? tris.back() : tris.front());
  if (p_fin) {
    P.ajouter(E);
    tris.push_back(T);
  } else {
    P.inserer(E, 0);
    tris.insert(tris.begin(), T);
  }
}

// After a removal the index stays put, so the next point is measured from the same kept point. The
// last point can go as well; verifierExtremites later writes the stored end into the last slot
// when the surface gives one.
void t_couture_Geo::SupprimerPointsTropProches(float p_distanceMin) {
  if (!f_polygone3d) return;
  t_polygone_3d& P = *f_polygone3d;
  auto* tris = f_refTrianglesSurface.get();
  const double d2 = double(p_distanceMin) * p_distanceMin;
  for (int32_t i = 1; i < P.Count();) {
    if (norm2(of(P.get_element(i)) - of(P.get_element(i - 1))) < d2) {
      P.supprimer_element(i);
      if (tris && i < int32_t(tris->size())) tris->erase(tris->begin() + i);
    } else {
      ++i;
    }
  }
}

// Works on sel, a rising list of indices into the dense polyline: points are chosen, never moved.
// The selection starts coarse, loses crowded points, is refined where the line bends away, then is
// limited in spacing. Index 0 and index n - 1 stay selected throughout.
void t_couture_Geo::SimplifierPolygone3d(float p_seuilAngle, float p_espacementMax, float p_tolerance) {
  if (!f_polygone3d) return;
  const std::vector<t_vect3>& P = f_polygone3d->Items();
  const int32_t n = int32_t(P.size());
  if (n <= kNbPointsSimplificationMin) return;
  const bool avecAngles = p_seuilAngle > 0;
  auto pt = [&](int32_t i) { return of(P[size_t(i)]); };
  std::vector<int32_t> sel;
  std::vector<double> dev(size_t(n), 0), ang(size_t(n), 0);
  // Measures each inner selected point against its two selected neighbours. The results are stored
  // by dense index, so inserting into sel does not shift them, but they go stale when a neighbour
  // changes and must be evaluated again after each edit.
  auto evaluer = [&]() {
    for (size_t j = 1; j + 1 < sel.size(); ++j) {
      const V3 A = pt(sel[j - 1]), M = pt(sel[j]), B = pt(sel[j + 1]);
      dev[size_t(sel[j])] = DeviationSurDroite(M, A, B);
      ang[size_t(sel[j])] = avecAngles ? AngleEntreVecteurs(M - A, B - M) : 0;
    }
    if (!sel.empty()) dev[size_t(sel.front())] = dev[size_t(sel.back())] = ang[size_t(sel.front())] =
        ang[size_t(sel.back())] = 0;
  };
  auto d = [&](size_t j) { return norm(pt(sel[j + 1]) - pt(sel[j])); };

  // Eighths of the dense polyline.
  sel.push_back(0);
  for (int32_t k = 1; k <= 7; ++k) {
    // With n = 10 this picks 1, 2, 3, 4, 6, 7 and 8: 4.5 rounds to the even 4 and 5.625 to 6.
    const int32_t i = int32_t(std::nearbyint(double(k) * (n - 1) / 8));
    if (i != sel.back()) sel.push_back(i);
  }
  if (sel.back() != n - 1) sel.push_back(n - 1);
  evaluer();

  // Selected points too close together.
  const double D = f_polygone3d->longueur_dev() / 8 / 10;
  for (bool retire = true; retire && sel.size() > 2;) {
    retire = false;
    for (size_t j = 0; j + 1 < sel.size(); ++j) {
      if (d(j) >= D) continue;
      // The first and last points are never the ones erased. Elsewhere the point of the close pair
      // with the shorter gap on its outer side goes: with gaps 0.5, 0.05 and 0.8 it is the first
      // of the pair. One removal changes the distances, so the scan restarts.
      if (j == 0) sel.erase(sel.begin() + 1);
      else if (j + 2 == sel.size()) sel.erase(sel.begin() + long(j));
      else sel.erase(sel.begin() + long(d(j - 1) < d(j + 1) ? j : j + 1));
      retire = true;
      break;
    }
  }
  evaluer();

  // Refinement where the line leaves the selection.
  for (;;) {
    double seuil = p_tolerance;
    long candidat = -1;
    for (size_t j = 1; j + 1 < sel.size(); ++j) {
      const int32_t i = sel[j];
      const bool ecart = dev[size_t(i)] > seuil || (avecAngles && ang[size_t(i)] >= p_seuilAngle);
      // A point whose neighbours are adjacent in the dense line cannot be refined any further.
      // Skipping it is what ends the loop, since each round otherwise adds at least one new index.
      const bool trou = i - sel[j - 1] > 1 || sel[j + 1] - i > 1;
      // Raising seuil to this deviation means a later point takes over only by a larger deviation
      // or by its angle.
      if (ecart && trou) candidat = long(j), seuil = dev[size_t(i)];
    }
    if (candidat < 0) break;
    const int32_t av = sel[size_t(candidat) - 1], c = sel[size_t(candidat)], ap = sel[size_t(candidat) + 1];
    // The insertion after the point comes first so that position candidat is still right for the
    // one before it. From 2, 5, 9 the selection becomes 2, 4, 5, 7, 9.
    if (ap - c > 1) sel.insert(sel.begin() + candidat + 1, IndiceMilieu(c, ap));
    if (c - av > 1) sel.insert(sel.begin() + candidat, IndiceMilieu(av, c));
    evaluer();
  }

  // Selected points closer than the tolerance.
  if (sel.size() > 5) {
    for (size_t j = 0; j + 1 < sel.size() && sel.size() > 2;) {
      // The second point of a close pair goes, except in the last pair, where the first goes so
      // that the end of the line is kept.
      if (d(j) < p_tolerance) sel.erase(sel.begin() + long(j + 2 == sel.size() ? j : j + 1));
      else ++j;
    }
  }

  // Spacing.
  if (p_espacementMax > 0) {
    for (size_t j = 0; j + 1 < sel.size();) {
      // Halves the gap by index and stays on the same j, so the first half is tested again.
      // Adjacent dense points stop the halving even when they are farther apart than the limit.
      if (sel[j + 1] - sel[j] > 1 && d(j) > p_espacementMax) sel.insert(sel.begin() + long(j + 1), IndiceMilieu(sel[j], sel[j + 1]));
      else ++j;
    }
  }

  auto nouveau = std::make_unique<t_polygone_3d>();
  auto tris = std::make_unique<t_listeRefTrianglesSurface>();
  nouveau->SetCapacity(int32_t(sel.size()));
  for (int32_t i : sel) {
    nouveau->ajouter(P[size_t(i)]);
    const bool aTri = f_refTrianglesSurface && i < int32_t(f_refTrianglesSurface->size());
    tris->push_back(aTri ? (*f_refTrianglesSurface)[size_t(i)] : nullptr);
  }
  // P refers to the items of the old polyline, so it may be replaced only after the copy loop.
  f_polygone3d = std::move(nouveau);
  f_refTrianglesSurface = std::move(tris);
}

// Points of a sub-zone seam outside the zone's outline are moved back onto it.
void t_couture_Geo::limiterAuContour() {
  if (!f_parent) return;
  const t_plan_zones* plan = f_parent->parent();
  // The root zone of the plan is exempt.
  if (!plan || plan->arbre_zones() == f_parent) return;
  t_contour_zone* contour = Get_ContourParent();
  if (!contour || !contour->Get_polygone_projete()) return;
  const t_polygone_2d& R = *contour->Get_polygone_projete();
  if (R.Count() < 2) return;
  t_polygone_3d& P = *f_polygone3d;
  auto& tris = *f_refTrianglesSurface;
  t_vect2 precedent = P.Count() > 0 ? contour->Projeter_Point3d_Sur_PlanRef(P.get_element(0)) : t_vect2{};
  // The two ends are left out, as verifierExtremites deals with them. After a removal i does not
  // advance, because the next point has moved into its slot.
  for (int32_t i = 1; i <= P.Count() - 2;) {
    const t_vect2 p = contour->Projeter_Point3d_Sur_PlanRef(P.get_element(i));
    if (R.est_interieur(p)) {
      precedent = p;
      ++i;
      continue;
    }
    auto supprimer = [&]() {
      P.supprimer_element(i);
      tris.erase(tris.begin() + i);
    };
    // The chord from the previous point to the next one stands for the local direction of the
    // line; the outline is searched first across it, then along it.
    const V2 c = of(contour->Projeter_Point3d_Sur_PlanRef(P.get_element(i + 1))) - of(precedent);
    const V2 nc = perpendicular(c, true);
    t_res_idpoly res;
    IntersectionDroitePolyDeuxExtremes(R, p, single(nc), res);
    // The line across the seam does not cut the outline on two points, so there is no place to
    // move the point to and it is dropped.
    if (res.nombre < 2) {
      supprimer();
      continue;
    }
    t_vect2 proche, loin;
    int32_t idProche = -1, idLoin = -1;
    bool ok = false;
    TrierIntersectionsParDistance(p, res, proche, loin, idProche, idLoin, ok);
    t_vect2 candidat = proche;
    t_res_idpoly resC;
    IntersectionDroitePolyDeuxExtremes(R, p, single(c), resC);
    if (resC.nombre > 0) {
      TrierIntersectionsParDistance(p, resC, proche, loin, idProche, idLoin, ok);
      // The nearer of the two hits wins, which keeps the move as short as possible.
      if (norm2(of(proche) - of(p)) < norm2(of(candidat) - of(p))) candidat = proche;
    }
    bool out = true, surMoule = false;
    t_triangleSurface *T = nullptr, *dernier = nullptr;
    const t_vect3 X = f_parent->Point_PlanRef_To_Surface(candidat, out, T, surMoule, true, false,
                                                         f_ContourNonFlatZone, false, dernier);
    if (out) {
      supprimer();
      continue;
    }
    if (i >= 2) {
      const V3 a = of(P.get_element(i - 1)) - of(P.get_element(i - 2)), b = of(X) - of(P.get_element(i - 1));
      // 2.51 radians is about 144 degrees, nearly a full reversal against the last kept segment.
      if (AngleEntreVecteurs(a, b) > kAngleMaxLimitation) {
        supprimer();
        continue;
      }
    }
    P.set_element(i, X);
    tris[size_t(i)] = T;
    // The next chord starts from where this point was before the move, not from its new place on
    // the outline.
    precedent = p;
    ++i;
  }
}

// The ends put back on the surface, and a point just before an end that makes a kink dropped.
void t_couture_Geo::verifierExtremites() {
  t_polygone_3d& P = *f_polygone3d;
  auto& tris = *f_refTrianglesSurface;
  if (P.Count() <= 1 || !f_parent) return;
  // Squared, to compare with norm2: with a chord of 5, only a neighbour closer than 0.005 to the
  // end can be dropped.
  const double b = std::pow(double(P.longueur_corde()) / 1000, 2);
  const double alpha = f_NeedCheckAngleExtremiteYarnPassGeo ? kAngleExtremiteFilDeFibre : kAngleExtremite;
  auto pt = [&](int32_t i) { return of(P.get_element(i)); };
  bool out = true;
  t_triangleSurface* T = nullptr;
  // When the surface gives no point, the end keeps the position it had.
  const t_vect3 F = f_parent->Point3d_To_Surface_WithLocalNormalVect(couture_ops::PFin(*this), out, T);
  if (!out) {
    const int32_t n = P.Count();
    P.set_element(n - 1, F);
    tris[size_t(n - 1)] = T;
    // The angle needs three points, hence n > 2. Both conditions must hold: a far neighbour is
    // kept whatever its angle, and a close one is kept when the line runs straight through it.
    if (n > 2 && norm2(pt(n - 1) - pt(n - 2)) < b &&
        AngleEntreVecteurs(pt(n - 2) - pt(n - 3), pt(n - 1) - pt(n - 2)) > alpha) {
      P.supprimer_element(n - 2);
      tris.erase(tris.begin() + (n - 2));
    }
  }
  out = true;
  const t_vect3 A = f_parent->Point3d_To_Surface_WithLocalNormalVect(couture_ops::PDebut(*this), out, T);
  if (!out && P.Count() > 0) {
    P.set_element(0, A);
    tris[0] = T;
    // Mirror of the test above, with the vectors running from the inside towards the start. The
    // count is read again because the end may just have lost a point.
    if (P.Count() > 2 && norm2(pt(0) - pt(1)) < b && AngleEntreVecteurs(pt(1) - pt(2), pt(0) - pt(1)) > alpha) {
      P.supprimer_element(1);
      tris.erase(tris.begin() + 1);
    }
  }
}
