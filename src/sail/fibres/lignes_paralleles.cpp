// Parallel tape lines: a curve offset on the sail surface by a signed distance, one
// parallel line within the zone, and the family of lines spaced by the tape width over
// the density on either side of a base line.

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_natural_spline_3d.h"
#include "sail/fibres/densite_station_tape.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

using namespace dbl;

namespace {

constexpr int32_t kNbEchantillonsDecalage = 20;
// Each sample's companion, for the forward direction.
constexpr double kEcartCompagnon = 0.001;
// Offsets this small take the sample's own surface point.
constexpr double kDecalageNegligeable = 0.001;
// A quarter turn, 90 degrees in radians: the last segment of a geodesic is dropped when it bends
// more than this from the one before.
constexpr double kAngleDemiDroit = dbl::pi / 2;
constexpr float kAnglePointeDecalage = 0.017453292f;
// The geodesic that replaces a parallel line.
constexpr float kPrecisionGeodesiqueParallele = 0.0002f;
constexpr int32_t kIterationsGeodesiqueParallele = 100;
constexpr float kDoublonsCourbeBase = 1e-5f;
constexpr float kBoutsTropProchesParallele = 0.01f;
// The margin polygon round the zone outline.
constexpr float kOptimDistanceMargeParallele = 0.001f;
constexpr float kOptimAngleMargeParallele = 0.0872665f;
constexpr float kArcDistanceMargeParallele = 0.01f;
constexpr float kArcAngleMargeParallele = 0.034906585f;
// A family without a limit still stops here.
constexpr int32_t kNbLignesParallelesMax = 10000;

// A zero-length segment counts as no bend. The clamp keeps rounding, such as a cosine just above
// 1, from making acos return NaN.
double AngleSegmentsDecalage(const V3& a, const V3& b) {
  const double na = norm(a), nb = norm(b);
  if (na <= 0 || nb <= 0) return 0;
  return std::acos(std::clamp(dot(a, b) / (na * nb), -1.0, 1.0));
}

// The end of a geodesic shot sideways from a sample, cleaned and brought to length
// p_longueur; false when it is too short or ends on the wrong side.
bool BoutGeodesiqueDecalage(t_polygone_3d& G, const V3& p_depart, const V3& p_cote, double p_longueur, V3& pv_bout) {
  // Repeated points go first, as they would leave a last segment without direction. A last segment
  // that turns back by more than 90 degrees is dropped next, so that the end is not measured along
  // it.
  G.retirer_doublons(/*p_consecutifs=*/true);
  const int32_t n = G.Count();
  if (n >= 3) {
    const V3 a = of(G.get_element(n - 2)) - of(G.get_element(n - 3));
    const V3 b = of(G.get_element(n - 1)) - of(G.get_element(n - 2));
    if (AngleSegmentsDecalage(a, b) > kAngleDemiDroit) G.supprimer_element(n - 1);
  }
  G.retirer_pointes(kAnglePointeDecalage);
  if (G.Count() < 2 || G.longueur_dev() <= kDecalageNegligeable) return false;
  const int32_t m = G.Count();
  const V3 A = of(G.get_element(m - 2)), B = of(G.get_element(m - 1));
  // The end is set along the last segment so that the whole line measures p_longueur. For 10 asked
  // and a line of 9.7 whose last segment is 0.5, avant is 9.2 and the end lies 0.8 from A, 0.3
  // beyond B.
  const double avant = G.longueur_dev() - norm(B - A);
  pv_bout = A + (p_longueur - avant) * unit(B - A);
  return dot(pv_bout - p_depart, p_cote) > 0;
}

// Tests the vertices and not the segments between them: five points are tried in the order 2, 3,
// 1, 4, 0, and a line that crosses the outline between two outside vertices counts as outside. An
// empty line gives false.
bool UnPointDedansParallele(const t_polygone_2d& p_ligne, const t_polygone_2d& p_contour) {
  const int32_t n = p_ligne.Count(), milieu = n / 2;
  // From the middle outward: a line that reaches in usually does so there.
  for (int32_t d = 0; d <= milieu; ++d)
    for (const int32_t i : {milieu + d, milieu - d})
      if (i >= 0 && i < n && p_contour.est_interieur(p_ligne.get_element(i))) return true;
  return false;
}

// Cuts the line at its outermost crossings with the outline, the ends being carried straight on
// rather than along their curvature. The two indices are required outputs and are dropped.
void LimiterLigneParallele(t_polygone_2d& p_ligne, const t_polygone_2d& p_contour) {
  int32_t ip1 = 0, ip2 = 0;
  p_ligne.LimiterAuContour(p_contour, ip1, ip2, /*p_intersectionsExtremes=*/true,
                           /*p_prolongerDebutPolyEnConservantCourbure=*/false,
                           /*p_prolongerFinPolyEnConservantCourbure=*/false, /*p_supprimeAnciennesExtremites=*/true);
}

// A crossing this near the point a walk starts from is the point itself.
constexpr float kCroisementAuDepartCarre = 1e-12f;

// The crossing of segment A→B with the outline nearest A, A itself excepted.
bool CroisementLePlusProche(const t_polygone_2d& p_contour, const t_vect2& A, const t_vect2& B, t_vect2& pv_X) {
  // One crossing comes back per call, so the search restarts at id + 1 until none is found. pv_X
  // is set only when the result is true.
  bool trouveUn = false;
  for (int32_t depart = 0; depart + 1 < p_contour.Count();) {
    int32_t id = 0;
    t_vect2 Y;
    bool trouve = false;
    IntersectionSegmentPoly(p_contour, A, B, id, Y, trouve, depart, 0);
    if (!trouve) break;
    if (distance_carre_2d(Y, A) >= kCroisementAuDepartCarre &&
        (!trouveUn || distance_carre_2d(Y, A) < distance_carre_2d(pv_X, A))) {
      pv_X = Y;
      trouveUn = true;
    }
    depart = id + 1;
  }
  return trouveUn;
}

// A line laid beside the zone stays beside it: limiting it to the widened outline carries
// its ends straight on, and an end that runs into the zone on the way would lay the tape
// across the zone. Walking out from the line's own middle, each end stops where it first
// meets the zone's outline.
void ArreterAuContourZone(t_polygone_2d& p_ligne, const t_polygone_2d& p_contour, const t_vect2& p_milieu) {
  const int32_t n = p_ligne.Count();
  if (n < 2 || p_contour.Count() < 3) return;
  // Limiting has changed the points, so the middle is looked up again by its position.
  const int32_t m = p_ligne.trouveIndicePointPlusProche(p_milieu);
  if (m < 0) return;
  const std::vector<t_vect2> p = p_ligne.Items();
  // These values survive when no crossing is met, and the later tests rely on that. With 7 points,
  // m = 3 and a crossing on the segment from 1 to 0, debut is 1 and the result is the crossing
  // followed by points 1 to 6.
  int32_t debut = 0, fin = n - 1;
  t_vect2 Xdebut{}, Xfin{};
  for (int32_t k = m; k > 0; --k)
    if (CroisementLePlusProche(p_contour, p[size_t(k)], p[size_t(k - 1)], Xdebut)) {
      debut = k;
      break;
    }
  for (int32_t k = m; k + 1 < n; ++k)
    if (CroisementLePlusProche(p_contour, p[size_t(k)], p[size_t(k + 1)], Xfin)) {
      fin = k;
      break;
    }
  if (debut == 0 && fin == n - 1) return;
  std::vector<t_vect2> garde;
  if (debut > 0) garde.push_back(Xdebut);
  garde.insert(garde.end(), p.begin() + debut, p.begin() + fin + 1);
  if (fin < n - 1) garde.push_back(Xfin);
  p_ligne.vider();
  for (const t_vect2& q : garde) p_ligne.ajouter(q);
}

}  // namespace

// Builds the curve at signed distance p_distance: 20 samples are lifted onto the sail, moved
// sideways, splined and projected back onto the reference plane. A flat sail shifts in that plane,
// p_decalageDroit shifts in a straight line, and otherwise a geodesic is shot over the surface.
// The result is null for a curve of fewer than two points, when no sample yields a point, or when
// the line runs backwards or folds.
std::unique_ptr<t_polygone_2d> zone_fibres::DecalerCourbeSurSurface(t_arbre_zones& p_zone,
                                                                    const t_polygone_2d& p_courbe, bool p_decalageDroit,
                                                                    bool p_voilePlate, t_polygone_3d* pv_ligne3d,
                                                                    float p_distance) {
  if (p_courbe.Count() < 2) return nullptr;
  const double x = p_distance, ax = std::fabs(x), signe = x < 0 ? -1 : 1;
  const float L = p_courbe.longueur_dev();
  t_contour_zone* O = p_zone.contour();
  const V3 Nplan = unit(of(O->PlanRef_Normale()));
  t_surface_trimora* S = p_zone.SurfaceDeLaZone();
  const t_vect3 Nz = O->Normale_Moyenne();

  auto surSurface = [&](const t_vect2& p, bool& out, t_triangleSurface*& T) {
    bool surMoule = false;
    t_vect3 normale{};
    t_triangleSurface* dernier = nullptr;
    return p_zone.Point_PlanRef_To_Surface(p, out, T, surMoule, normale, /*p_UseNearestTriangleIfNoInterFound=*/false,
                                           /*p_flatVoileSk=*/p_voilePlate, /*p_forceCalculNonFlatZone=*/false, {},
                                           /*p_UseRefPlanOriginReplacementPoint=*/false,
                                           /*p_ExcludeSurfaceMargin=*/false,
                                           /*p_modeMultiThread=*/false, dernier);
  };

  t_polygone_3d points;
  bool premierTrouve = false;
  V3 premierEchantillon{}, dernierEchantillon{};
  for (int32_t i = 0; i < kNbEchantillonsDecalage; ++i) {
    const double f = double(i) / (kNbEchantillonsDecalage - 1);
    // With 20 samples f runs over i / 19, from 0 to 1. The companion lies just behind the sample,
    // except at the start, where f - 0.001 would precede the curve; it is then put ahead and the
    // difference that gives the direction is reversed to match.
    const double fc = i == 0 ? f + kEcartCompagnon : f - kEcartCompagnon;
    bool out = true, outC = true;
    t_triangleSurface *T = nullptr, *Tc = nullptr;
    const V3 E = of(surSurface(p_courbe.PointaRel(float(f), L, true), out, T));
    if (out) continue;
    const V3 Ec = of(surSurface(p_courbe.PointaRel(float(fc), L, true), outC, Tc));
    // The companion has to be on the surface only for a curved sail with an offset above 0.001.
    if (!p_voilePlate && ax > kDecalageNegligeable && outC) continue;
    if (!premierTrouve) premierEchantillon = E, premierTrouve = true;
    dernierEchantillon = E;
    if (ax <= kDecalageNegligeable) {
      points.ajouter(single(E));
      continue;
    }
    const V3 avant = i == 0 ? unit(Ec - E) : unit(E - Ec);
    if (p_voilePlate) {
      // The side is normal cross forward: for Nplan = (0, 0, 1) and forward (1, 0, 0) it is (0, 1,
      // 0), so from the origin a distance of 2 leads to y = 2 and -2 to y = -2.
      points.ajouter(single(E + ax * (signe * unit(cross(Nplan, avant)))));
      continue;
    }
    const V3 N = T ? of(T->normal) : Nplan;
    const V3 cote = signe * unit(cross(N, avant));
    if (p_decalageDroit || !S) {
      points.ajouter(single(E + ax * cote));
      continue;
    }
    std::vector<t_triangleSurface*> tris;
    auto G = S->TirGeodesic(single(E), single(cote), T, 0, 0, 0, 0, Nz, tris, float(ax));
    V3 bout{};
    if (G && BoutGeodesiqueDecalage(*G, E, cote, ax, bout)) points.ajouter(single(bout));
  }
  if (!premierTrouve || points.Count() == 0) return nullptr;
  // Rejected when it runs against its samples or folds back on itself.
  if (points.Count() >= 2 &&
      dot(of(points.get_element(points.Count() - 1)) - of(points.get_element(0)),
          dernierEchantillon - premierEchantillon) < 0)
    return nullptr;
  for (int32_t i = 1; i + 1 < points.Count(); ++i)
    if (dot(of(points.get_element(i)) - of(points.get_element(i - 1)),
            of(points.get_element(i + 1)) - of(points.get_element(i))) < 0)
      return nullptr;

  t_polygone_3d ligne3d;
  // The spline is fitted from two points up; a single one goes through unsmoothed and gives a
  // one-point line, which callers have to expect.
  if (points.Count() >= 2) {
    T_NaturalSpline3d spline(BT_FREE);
    spline.RemplirAvec(points);
    for (const t_vect3& p : spline.Polygone3d().Items()) ligne3d.ajouter(p);
  } else {
    for (const t_vect3& p : points.Items()) ligne3d.ajouter(p);
  }
  // Filled after the rejections, so a line refused here leaves the caller's polygon as it was.
  if (pv_ligne3d) {
    pv_ligne3d->vider();
    for (const t_vect3& p : ligne3d.Items()) pv_ligne3d->ajouter(p);
  }
  return O->Projeter_Poly3d_Sur_PlanRef(ligne3d);
}

// Offsets the curve, then decides by the zone outline whether to keep, trim or refuse the result;
// null means no line there. With p_decalageDroit the raw offset is returned before any of this.
// pv_ligne3d may have been filled even when null is returned, and trimming does not touch it.
std::unique_ptr<t_polygone_2d> zone_fibres::CalculerLigneParallele(t_arbre_zones& p_zone, const t_polygone_2d& p_courbe,
                                                                   const t_polygone_2d& p_contour, bool p_sansReessai,
                                                                   bool p_ajuster, bool p_voilePlate, bool p_geodesique,
                                                                   t_polygone_3d* pv_ligne3d, bool p_decalageDroit,
                                                                   float p_marge, float p_decalage,
                                                                   const t_polygone_2d* p_polyMarge) {
  auto ligne =
      zone_fibres::DecalerCourbeSurSurface(p_zone, p_courbe, p_decalageDroit, p_voilePlate, pv_ligne3d, p_decalage);
  if (p_decalageDroit || !ligne) return ligne;
  if (!UnPointDedansParallele(*ligne, p_contour)) {
    // Outside the zone: kept only when its tape, half a width nearer, still reaches in.
    if (p_sansReessai) return nullptr;
    // The probe line is measured from p_courbe, on the side of p_decalage: with p_marge 0.2 and
    // p_decalage -0.3 it lies at -0.1. It serves the test alone; the line kept is the one at the
    // full offset.
    const float demi = p_decalage < 0 ? -p_marge / 2 : p_marge / 2;
    auto voisine = zone_fibres::DecalerCourbeSurSurface(p_zone, p_courbe, false, p_voilePlate, nullptr, demi);
    if (!voisine || !UnPointDedansParallele(*voisine, p_contour)) return nullptr;
    if (p_polyMarge && p_polyMarge->Count() >= 3) {
      // Wholly outside the margin too, limiting would leave no sound line.
      if (!UnPointDedansParallele(*ligne, *p_polyMarge)) return nullptr;
      // Taken before limiting, which moves the ends, since the walk that follows has to start from
      // the original middle. The margin cut comes first: it may carry the ends on into the zone,
      // and the second call removes that part.
      const t_vect2 milieu = ligne->get_element(ligne->Count() / 2);
      LimiterLigneParallele(*ligne, *p_polyMarge);
      ArreterAuContourZone(*ligne, p_contour, milieu);
    }
  } else if (p_ajuster) {
    LimiterLigneParallele(*ligne, p_contour);
  }
  // The ends of the line after trimming fix the geodesic. A flat sail gets the straight segment;
  // elsewhere, if an end misses the surface or no path of two points is found, the parallel line
  // stays as it was.
  if (p_geodesique && ligne->Count() >= 2) {
    const t_vect2 A = ligne->get_element(0), B = ligne->get_element(ligne->Count() - 1);
    if (p_voilePlate) {
      ligne->vider();
      ligne->ajouter(A);
      ligne->ajouter(B);
    } else if (t_surface_trimora* S = p_zone.SurfaceDeLaZone()) {
      bool outA = true, outB = true, surMoule = false;
      const t_vect3 A3 = p_zone.Point_PlanRef_To_Surface(A, outA, surMoule, false, false, false, false);
      const t_vect3 B3 = p_zone.Point_PlanRef_To_Surface(B, outB, surMoule, false, false, false, false);
      if (!outA && !outB) {
        std::vector<t_triangleSurface*> tris;
        int32_t methode = 0;
        std::string debug;
        auto G = S->geodesic_M1(A3, B3, p_zone, tris, kPrecisionGeodesiqueParallele, kIterationsGeodesiqueParallele,
                                methode, debug, false, 0, false, false, false);
        if (G && G->Count() >= 2) {
          ligne = p_zone.contour()->Projeter_Poly3d_Sur_PlanRef(*G);
          if (pv_ligne3d) {
            pv_ligne3d->vider();
            for (const t_vect3& p : G->Items()) pv_ligne3d->ajouter(p);
          }
        }
      }
    }
  }
  return ligne;
}

void zone_fibres::CalculerLignesParalleles(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_lignes,
                                           t_liste_indice* pv_codes, const t_polygone_2d* p_courbeSupport,
                                           const t_vect3& p_point1, const t_vect3& p_point2, bool p_pointsTrouves,
                                           bool p_voilePlate, const t_ScriptStringSail& p_script,
                                           const t_polygone_2d* p_polyMarge) {
  // retirerPointsProchesBouts is not set from the script and keeps its default.
  t_parametresLignesParalleles q;
  q.largeur = p_script.f_tapeWidth;
  // A width of 0.2 with a density of 2 gives a spacing of 0.1, so neighbouring tapes overlap by
  // half; a density of 0.5 gives 0.4 and leaves gaps.
  q.espacement = float(p_script.f_tapeWidth / DensiteMoyennePremiereStationTape(p_script));
  q.nbLignesMax = p_script.f_tapeNbPathMax;
  q.ajusterAuContour = p_script.f_tapeAdjustToZoneOutline;
  q.garderPasses = p_script.f_tapeKeepPasses;
  q.geodesique = p_script.f_GeodesikFibrePasses;
  zone_fibres::CalculerLignesParalleles(p_zone, pv_lignes, pv_codes, p_courbeSupport, p_point1, p_point2,
                                        p_pointsTrouves, p_voilePlate, q, p_polyMarge);
}

// Grows the family outward from the base line, a line at a time on each side, and appends it
// ordered from the furthest negative offset to the furthest positive. If no line is refused, a
// limit of 3 and a spacing of 0.2 give -0.2, 0, 0.2, and a limit of 4 gives -0.3, -0.1, 0.1, 0.3.
// Nothing is appended when the base has fewer than two points.
void zone_fibres::CalculerLignesParalleles(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_lignes,
                                           t_liste_indice* pv_codes, const t_polygone_2d* p_courbeSupport,
                                           const t_vect3& p_point1, const t_vect3& p_point2, bool p_pointsTrouves,
                                           bool p_voilePlate, const t_parametresLignesParalleles& p_parametres,
                                           const t_polygone_2d* p_polyMarge) {
  t_contour_zone* O = p_zone.contour();
  t_polygone_2d base;
  if (p_pointsTrouves) {
    base.ajouter(O->Projeter_Point3d_Sur_PlanRef(p_point1));
    base.ajouter(O->Projeter_Point3d_Sur_PlanRef(p_point2));
  } else if (p_courbeSupport) {
    for (const t_vect2& p : p_courbeSupport->Items()) base.ajouter(p);
    base.retirer_doublons_consecutif(kDoublonsCourbeBase, /*p_gardeCoin=*/false, /*p_conserveExtremiteEnPriorite=*/true);
  }
  if (base.Count() < 2) return;
  const t_polygone_2d& contourZone = *O->Get_polygone_projete();
  const float w = p_parametres.largeur;
  const float l = p_parametres.espacement;
  std::unique_ptr<t_polygone_2d> marge;
  // marge owns the polygon that p_polyMarge then points to, so it has to outlive the calls made
  // through the lambda.
  if (!p_polyMarge) {
    marge = contourZone.get_polygone_marge2(w, /*p_interieur=*/false, /*p_polyFerme=*/true,
                                            /*p_optimiserPolySource=*/true, /*p_optimiserPolyMarge=*/true,
                                            kOptimDistanceMargeParallele, kOptimAngleMargeParallele,
                                            kArcDistanceMargeParallele, kArcAngleMargeParallele);
    p_polyMarge = marge.get();
  }
  auto parallele = [&](const t_polygone_2d& p_courbe, float p_x) {
    return zone_fibres::CalculerLigneParallele(p_zone, p_courbe, contourZone, /*p_sansReessai=*/false,
                                               p_parametres.ajusterAuContour, p_voilePlate, p_parametres.geodesique,
                                               nullptr, /*p_decalageDroit=*/false, w, p_x, p_polyMarge);
  };

  const int32_t g = p_parametres.nbLignesMax;
  const int32_t maxi = g < 1 ? kNbLignesParallelesMax : g;
  // Each side nearest first; the base line (odd counts) heads the positive side.
  std::vector<std::unique_ptr<t_polygone_2d>> positifs, negatifs;
  int32_t nombre = 0;
  bool finPositif = false, finNegatif = false;
  // An even limit has no line on the base: the first pair sits half a spacing to each side. If
  // either is refused, both are dropped and the family starts from the base line like an odd one.
  if (g % 2 == 0 && g >= 2) {
    auto p = parallele(base, l / 2), n = parallele(base, -l / 2);
    if (p && n) {
      positifs.push_back(std::move(p));
      negatifs.push_back(std::move(n));
      nombre = 2;
    }
  }
  if (nombre == 0) {
    auto b = parallele(base, 0);
    if (b) {
      positifs.push_back(std::move(b));
      nombre = 1;
    }
  }
  // The negative side of an odd family starts from the base line too.
  const t_polygone_2d* departNegatif = negatifs.empty() ? (positifs.empty() ? &base : positifs.front().get()) : nullptr;
  // After the start, a line is offset by l from its neighbour and not from the base, and a side
  // that once gives null is closed for good. departNegatif stays valid while positifs grows, since
  // the vector moves its pointers and not the polygons.
  while (nombre < maxi && !(finPositif && finNegatif)) {
    if (!finPositif) {
      const t_polygone_2d& de = positifs.empty() ? base : *positifs.back();
      auto p = parallele(de, l);
      if (p) {
        positifs.push_back(std::move(p));
        ++nombre;
      } else {
        finPositif = true;
      }
    }
    // Checked again between the sides, or the negative line could exceed the limit by one.
    if (nombre >= maxi) break;
    if (!finNegatif) {
      const t_polygone_2d& de = negatifs.empty() ? *departNegatif : *negatifs.back();
      auto n = parallele(de, -l);
      if (n) {
        negatifs.push_back(std::move(n));
        ++nombre;
      } else {
        finNegatif = true;
      }
    }
  }

  std::vector<std::unique_ptr<t_polygone_2d>> famille;
  for (auto it = negatifs.rbegin(); it != negatifs.rend(); ++it) famille.push_back(std::move(*it));
  for (auto& p : positifs) famille.push_back(std::move(p));
  // Every second line removed: from the first, or from the second with 2.
  if (p_parametres.garderPasses > 0) {
    const size_t premier = p_parametres.garderPasses == 2 ? 1 : 0;
    std::vector<std::unique_ptr<t_polygone_2d>> gardees;
    for (size_t i = 0; i < famille.size(); ++i)
      if (i < premier || (i - premier) % 2 != 0) gardees.push_back(std::move(famille[i]));
    famille = std::move(gardees);
  }
  for (auto& ligne : famille) {
    if (p_parametres.retirerPointsProchesBouts) ligne->RetirerPointsTropProchesLimites(kBoutsTropProchesParallele);
    pv_lignes.Ajouter(std::move(ligne));
    // One code per line keeps pv_codes in step with pv_lignes, provided the two arrive with equal
    // lengths.
    if (pv_codes) pv_codes->ajouter(2);
  }
}
