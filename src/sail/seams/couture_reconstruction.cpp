// The plain seam's rebuild on a changed zone outline, where its ends lie against the zone
// corners, and the wave laid on its curve.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/checked_integers.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"

using namespace dbl;

namespace {

// The end tangent runs along the outline below this angle.
constexpr double kAngleTangenteLeLongDuContour = 0.005;
// Compared with squared distances, so an end counts as sitting on a vertex when it is closer than
// 1e-5.
constexpr double kDistanceCarreSommet = 1e-10;
// Applied to x and y separately, and far tighter than the vertex test: the end must practically
// coincide with the corner.
constexpr double kEcartCoin = 1e-9;
// Divides the old chord length. For a chord of 5, a new end closer than 0.0005 to the start is
// treated as the same point.
constexpr double kFractionCordeExtremitesConfondues = 10000;
constexpr float kOffsetVagueNul = 1e-5f;
constexpr int32_t kNbPointsDemiVague = 19;
// Real waves have a few to a few tens of half-waves; a period that asks for more than this
// (a damaged or mistyped one) gets this many, so that a seam stays a few thousand points.
constexpr int32_t kNbDemiVaguesMax = 1000;
// Set on the seam once a wave is laid on a cubic curve. CalculerPolygone3d then takes ten times
// 499 intervals, since the seam has wave parameters.
constexpr int32_t kPrecisionCourbeVague = 500;

t_vect2 PointDansPlan(const t_vect3& p) { return {p[0], p[1]}; }

// Index of R's vertex nearest to e, -1 for an empty outline.
int32_t SommetLePlusProcheDuContour(const t_polygone_2d& R, const t_vect2& e, double& pv_d2) {
  // On equal distances the first vertex wins, so for an outline that repeats its first point at
  // the end, index 0 is returned rather than the last.
  int32_t best = -1;
  pv_d2 = INFINITY;
  for (int32_t i = 0; i < R.Count(); ++i) {
    const double d2 = norm2(of(R.Items()[size_t(i)]) - of(e));
    if (d2 < pv_d2) pv_d2 = d2, best = i;
  }
  return best;
}

struct t_croisementExtremite {
  // The nearest crossing is the normal choice; the farthest is kept for the case where the nearest
  // falls on the seam's other end. Each index refers to the outline.
  t_vect2 c{}, cLoin{};
  int32_t idC = -1, idLoin = -1;
  bool trouve = false;
  bool ancre = false;
};

struct t_extensionsContour {
  // The two lists go together: entry x of the indices gives the outline index to record for a
  // crossing on extension x.
  t_liste_polygone_2d polys;
  t_liste_indice indices;
};

}  // namespace

// The crossing of the line (e, t) with the outline that becomes a seam end.
static t_croisementExtremite ChercherCroisementExtremite(t_couture& p_c, const t_polygone_2d& R,
                                                         t_contour_zone& p_contour, const t_vect2& e,
                                                         const t_vect2& t, int32_t k,
                                                         const t_extensionsContour* p_ext, bool p_extremes) {
  t_croisementExtremite r;
  t_res_idpoly res;
  if (p_extremes) IntersectionDroitePolyOrienteePt(R, e, t, res);
  else IntersectionDroitePolyProchesOrientee(R, e, t, res);
  TrierIntersectionsParDistance(e, res, r.c, r.cLoin, r.idC, r.idLoin, r.trouve);
  const int32_t nR = R.Count();
  if (r.trouve && r.idC >= 0 && r.idC + 1 < nR) {
    V2 T = unit(of(R.Items()[size_t(r.idC + 1)]) - of(R.Items()[size_t(r.idC)]));
    // An outline segment has no preferred sense here, so it is turned to the side of t. The angle
    // then measures how far the two lines are from parallel.
    if (dot(T, of(t)) < 0) T = -T;
    const double a = std::fabs(signed_angle(of(t), T));
    // When the seam leaves almost along the outline, a tiny change of direction moves the crossing
    // far along the segment. If the end already sits on a vertex, that vertex is used instead.
    if (a < kAngleTangenteLeLongDuContour) {
      double d2 = 0;
      const int32_t s = SommetLePlusProcheDuContour(R, e, d2);
      if (s >= 0 && d2 < kDistanceCarreSommet) r.c = R.Items()[size_t(s)], r.idC = s;
    }
  }
  t_polygone_2d* coinsActuels = p_contour.Get_coins_projete();
  const t_polygone_2d* stockes = p_c.f_polyCoinsZonePrevPourReconstructionSelonContraintes.get();
  // Corner indices can be compared only if the zone still has as many corners as when the seam
  // stored them; otherwise the same number could mean another corner.
  if (r.trouve && stockes && coinsActuels && stockes->Count() == coinsActuels->Count() &&
      p_contour.indices_coins()) {
    double d2 = 0;
    const int32_t kc = SommetLePlusProcheDuContour(*coinsActuels, e, d2);
    const auto& idCoins = p_contour.indices_coins()->Items();
    if (kc >= 0 && kc < int32_t(idCoins.size())) {
      const t_vect2 C = coinsActuels->Items()[size_t(kc)];
      if (std::fabs(C[0] - e[0]) <= kEcartCoin && std::fabs(C[1] - e[1]) <= kEcartCoin) {
        const int32_t j = idCoins[size_t(kc)];
        // The segment before corner j, wrapping at the start of the outline. With 5 points, corner
        // 0 gives 3, the last segment, since segments are numbered 0 to 3.
        const int32_t jp = j - 1 < 0 ? nR - 2 : j - 1;
        // An end on a corner touches two segments and the crossing may report either. If the seam
        // was already tied to this corner, the index is settled on the segment that starts there,
        // so it does not flip between rebuilds.
        if ((r.idC == j || r.idC == jp) && k == kc) r.idC = j;
      }
    }
  }
  if (p_ext) {
    for (int32_t x = 0; x < p_ext->polys.Count(); ++x) {
      const t_polygone_2d* ext = p_ext->polys.get_element(x);
      if (!ext) continue;
      t_res_idpoly rx;
      IntersectionDroitePolyProchesOrientee(*ext, e, t, rx);
      if (rx.nombre <= 0) continue;
      t_vect2 proche, loin;
      int32_t ip = -1, il = -1;
      bool ok = false;
      TrierIntersectionsParDistance(e, rx, proche, loin, ip, il, ok);
      // An extension replaces the crossing found so far only when strictly nearer to the old end;
      // on a tie the outline keeps it.
      if (r.trouve && norm2(of(r.c) - of(e)) <= norm2(of(proche) - of(e))) continue;
      r.c = proche;
      // The recorded index must make sense on the outline, so the paired index is preferred to the
      // position found on the extension itself. Only the nearest crossing is replaced; the
      // farthest remains the one found on the outline.
      r.idC = x < int32_t(p_ext->indices.Items().size()) ? p_ext->indices.Items()[size_t(x)] : ip;
      r.trouve = true;
      r.ancre = true;
    }
  }
  return r;
}

// An end that found no crossing snaps to an outline vertex it already sits on.
static bool AccrocherAuSommet(const t_polygone_2d& R, t_vect2& pv_p, int32_t& pv_i) {
  double d2 = 0;
  const int32_t s = SommetLePlusProcheDuContour(R, pv_p, d2);
  if (s < 0 || d2 >= kDistanceCarreSommet) return false;
  pv_p = R.Items()[size_t(s)];
  // The index names a segment, and the last vertex starts none. On an outline of 5 points, a match
  // on vertex 4 is stored as segment 3.
  pv_i = (s == R.Count() - 1 && s > 0) ? s - 1 : s;
  return true;
}

bool couture_ops::reconstruireCouture(t_couture& p_couture, t_contour_zone* p_contour_zone) {
  // Recomputes both ends where the seam's end tangents meet the new outline, then refreshes what
  // depends on them. The start is settled first because the end is checked against it, and for a
  // slide is derived from it.
  if (!p_contour_zone || !p_couture.f_courbe || !p_contour_zone->Get_polygone_projete()) return false;
  const t_polygone_2d& R = *p_contour_zone->Get_polygone_projete();
  if (R.Count() < 2) return false;
  t_vect2 p1 = PointDansPlan(p_couture.f_courbe->Point1()), p2 = PointDansPlan(p_couture.f_courbe->Point2());
  const t_vect2 p2Ancien = p2;
  int32_t i1 = p_couture.f_ip1, i2 = p_couture.f_ip2;
  const double d = norm(of(p2) - of(p1));
  // Square of half the old chord, compared with squared distances. When ends may lie outside the
  // outline, a crossing that moves an end further than this is taken as the wrong one. With a
  // chord of 4 the limit is a move of 2.
  const double h2 = (d / 2) * (d / 2);
  const bool slide = p_couture.f_TypeCouture == H_Slide;
  const bool extremes = p_couture.f_AllowFibreOutsideOutline && !slide;

  std::unique_ptr<t_extensionsContour> ext;
  if (p_couture.f_AncragePossibleSurContourEtendu) {
    ext = std::make_unique<t_extensionsContour>();
    p_contour_zone->get_ExtensionsPolyContour(&ext->polys, &ext->indices);
  }
  const t_polygone_3d& Pc = p_couture.f_courbe->Polygone3d();
  bool echec = false;

  // Start end.
  {
    // The tangent comes from the first two points of the sampled curve, so a curved seam is
    // extended in its real direction at the end. With fewer than two points the chord is used.
    const t_vect2 t1 = Pc.Count() >= 2 ? single(of(PointDansPlan(Pc.get_element(1))) - of(p1)) : single(of(p2) - of(p1));
    t_croisementExtremite r = ChercherCroisementExtremite(p_couture, R, *p_contour_zone, p1, t1,
                                                          p_couture.f_indiceCoinAv1, ext.get(), extremes);
    // The nearest crossing may be missing once the extensions are left out: the start
    // then fails like one that meets nothing.
    if (r.trouve && extremes && norm2(of(r.c) - of(p1)) > h2) {
      r = ChercherCroisementExtremite(p_couture, R, *p_contour_zone, p1, t1, p_couture.f_indiceCoinAv1, nullptr, false);
      r.ancre = false;
    }
    if (r.trouve) {
      p1 = r.c;
      i1 = r.idC;
      p_couture.f_PointDebAncreSurContourEtendu = r.ancre;
    } else if (AccrocherAuSommet(R, p1, i1)) {
      p_couture.f_PointDebAncreSurContourEtendu = false;
    } else {
      echec = true;
    }
  }
  // End end.
  {
    t_croisementExtremite r;
    if (slide) {
      // A slide's end lies square to the outline segment that holds its start. The clamp keeps j +
      // 1 inside the outline whatever index the start received.
      const int32_t j = std::clamp(i1, 0, R.Count() - 2);
      const V2 s = of(R.Items()[size_t(j + 1)]) - of(R.Items()[size_t(j)]);
      t_res_idpoly res;
      IntersectionDroitePolyOrienteePt(R, p1, single(perpendicular(s, false)), res);
      // Crossings are sorted from the old end, not from the start, so the slide keeps to the side
      // of the zone it was already on.
      TrierIntersectionsParDistance(p2Ancien, res, r.c, r.cLoin, r.idC, r.idLoin, r.trouve);
    } else {
      const t_vect2 t2 = Pc.Count() >= 2 ? single(of(PointDansPlan(Pc.get_element(Pc.Count() - 2))) - of(p2))
                                         : single(of(p1) - of(p2));
      r = ChercherCroisementExtremite(p_couture, R, *p_contour_zone, p2, t2, p_couture.f_indiceCoinAv2, ext.get(),
                                      extremes);
      if (r.trouve && extremes && norm2(of(r.c) - of(p2)) > h2) {
        r = ChercherCroisementExtremite(p_couture, R, *p_contour_zone, p2, t2, p_couture.f_indiceCoinAv2, nullptr,
                                        false);
        r.ancre = false;
      }
    }
    if (r.trouve) {
      if (norm(of(r.c) - of(p1)) > d / kFractionCordeExtremitesConfondues) {
        p2 = r.c;
        i2 = r.idC;
      } else {
        // The nearest crossing fell on the start, which would reduce the seam to a point, so the
        // farthest one is taken. That one belongs to the outline, hence the anchor flag is
        // cleared.
        p2 = r.cLoin;
        i2 = r.idLoin;
        r.ancre = false;
      }
      p_couture.f_PointFinAncreSurContourEtendu = r.ancre;
    } else if (AccrocherAuSommet(R, p2, i2)) {
      p_couture.f_PointFinAncreSurContourEtendu = false;
    } else {
      echec = true;
    }
  }
  ext.reset();

  if (echec) {
    // The chord line across the outline; when it meets the outline nowhere the seam
    // keeps its ends.
    const t_vect2 a = PointDansPlan(p_couture.f_courbe->Point1());
    const t_vect2 dir = single(of(PointDansPlan(p_couture.f_courbe->Point2())) - of(a));
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, a, dir, res);
    if (!res.inter_Ok) {
      // Second attempt: the same direction, but through the average of the outline's vertices,
      // which usually falls inside the zone and so gives the line a good chance of crossing it.
      V2 moyenne{0, 0};
      for (const t_vect2& q : R.Items()) moyenne = moyenne + of(q);
      moyenne = (1.0 / R.Count()) * moyenne;
      res = t_res_idpoly{};
      IntersectionDroitePolyOrientee(R, single(moyenne), dir, res);
    }
    if (!res.inter_Ok) return false;
    // The two ends are replaced together, even if one of them had been found. Both now lie on the
    // outline itself, so neither stays anchored to an extension.
    p1 = res.point[0];
    i1 = res.indice[0];
    p2 = res.point[1];
    i2 = res.indice[1];
    p_couture.f_PointDebAncreSurContourEtendu = p_couture.f_PointFinAncreSurContourEtendu = false;
  }
  // From here the order matters: the plane ends come first, then their positions in space, then
  // the corner indices. If the space positions cannot be computed the method returns false with
  // the new plane ends already set.
  p_couture.set_p1_p2(p1, p2, i1, i2);
  if (!p_couture.CalculerPointsExtremites3D(p1, p2)) return false;
  p_couture.AssignerIndicesCoinsAvP1P2();
  couture_ops::AdapterAuBordVoile(p_couture);
  // The wave follows the fit to the sail edge because, on a Bézier seam, it is added to the depth
  // the curve already has.
  couture_ops::AppliquerVague(p_couture);
  couture_ops::MAJDispoContraintesSelonPositionCourante(p_couture);
  if (DansSetTypeCouture(kTypesCutAway, p_couture.f_TypeCouture)) {
    // These lengths are read from the constraint data, which the call just above has brought up to
    // date with the new ends. Reading them earlier would give the distances of the old position.
    p_couture.f_CutAwayAD = p_couture.f_dispoContraintes.longDevToP1;
    p_couture.f_CutAwayAB = p_couture.f_dispoContraintes.longDevToP2;
    couture_ops::GetPositionPtCutAway(p_couture, p_couture.f_CutAwayBC, p_couture.f_CutAwayDC,
                                      p_couture.f_CutAwayParamPositionnementPtIntermediaire);
  }
  couture_ops::CalculerLongueurElem(p_couture);
  return true;
}

void couture_ops::get_PositionExtremitesParRapportAuxCoinsDonnes(t_couture& p_couture, int32_t p_idCoinAvP1,
                                                                 int32_t p_idCoinApP1, int32_t p_idCoinAvP2,
                                                                 int32_t p_idCoinApP2, float& pv_ldevAvP1,
                                                                 float& pv_ldevP1, float& pv_ldevAvP2,
                                                                 float& pv_ldevP2) {
  // A seam with an empty polyline has no usable ends. The origin stands in for both points, and
  // the distances to the preceding corners are forced to zero at the end.
  const bool aPoints = p_couture.polygone3d().Count() > 0;
  const t_vect3 A = aPoints ? p_couture.f_pointDeb : t_vect3{}, B = aPoints ? p_couture.f_pointFin : t_vect3{};
  if (t_contour_zone* contour = p_couture.Get_ContourParent()) {
    // The outline's method returns the point's own length before that of the corner, the reverse
    // of this method's parameter order, so the two output arguments are crossed here on purpose.
    contour->get_PositionPointParRapportAuxCoinsDonnes(A, p_couture.f_ip1, p_idCoinAvP1, p_idCoinApP1,
                                                       p_couture.f_PointDebAncreSurContourEtendu,
                                                       p_couture.f_CoutureDansPlanProjection, pv_ldevP1, pv_ldevAvP1);
    contour->get_PositionPointParRapportAuxCoinsDonnes(B, p_couture.f_ip2, p_idCoinAvP2, p_idCoinApP2,
                                                       p_couture.f_PointFinAncreSurContourEtendu,
                                                       p_couture.f_CoutureDansPlanProjection, pv_ldevP2, pv_ldevAvP2);
  }
  if (!aPoints) pv_ldevAvP1 = pv_ldevAvP2 = 0;
}

void couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
    t_couture& p_couture, float& pv_ldevAvP1, float& pv_ldevP1, float& pv_ldevAvP2, float& pv_ldevP2,
    int32_t& pv_idCoinAvP1, int32_t& pv_idCoinAvP2, int32_t& pv_idCoinApP1, int32_t& pv_idCoinApP2) {
  // Looks up the corners first, then measures against them. The lookup groups the two corners
  // before the ends and then the two after, while the measuring call goes end by end, so take care
  // when changing the arguments.
  p_couture.get_indiceCoinAvantEtApresPourChaqueExtremiteCouture(pv_idCoinAvP1, pv_idCoinAvP2, pv_idCoinApP1,
                                                                 pv_idCoinApP2);
  couture_ops::get_PositionExtremitesParRapportAuxCoinsDonnes(p_couture, pv_idCoinAvP1, pv_idCoinApP1, pv_idCoinAvP2,
                                                              pv_idCoinApP2, pv_ldevAvP1, pv_ldevP1, pv_ldevAvP2,
                                                              pv_ldevP2);
}

void couture_ops::AppliquerVague(t_couture& p_couture) {
  // Builds the wave as points on a chord running from 0 to 1, then hands them to the curve in the
  // form its kind accepts. In a mode other than 0 the list stays empty, which removes the custom
  // shape from a cubic curve.
  if (!p_couture.f_WaveParams || !p_couture.f_courbe) return;
  const t_WaveParams& W = *p_couture.f_WaveParams;
  t_polygone_2d points;
  if (W.f_waveMode == 0) {
    points.ajouter({0, 0});
    if (W.f_waveStartOffset > kOffsetVagueNul) points.ajouter({W.f_waveStartOffset, 0});
    const double A = 1.0 - double(W.f_waveStartOffset) - double(W.f_waveEndOffset);
    // A period holds two half-waves, hence the factor 2. With offsets of 0.125 at both ends and a
    // period of 0.25, A is 0.75 and there are 6 half-waves. A zero period gives none.
    const double q = W.f_wavePeriod != 0 ? 2 * A / double(W.f_wavePeriod) : 0;
    const int32_t N = ClampedRealToInt(q, 0, kNbDemiVaguesMax, /*p_siNaN=*/0);
    for (int32_t m = 0; m < N; ++m) {
      // Starts at 1 because the point at 0 is already there, as the end of the previous half-wave
      // or of the start offset.
      for (int32_t j = 1; j <= kNbPointsDemiVague; ++j) {
        const double f = double(j) / kNbPointsDemiVague;
        // Half-waves are stretched to A / N, so a whole number of them fills the space between the
        // offsets and the last one ends on the axis. The division is reached only when N is at
        // least 1.
        const double x = A / N * (m + f) + W.f_waveStartOffset;
        // Odd half-waves are shifted by half a turn, which changes their sign and makes the wave
        // swing from one side of the chord to the other.
        const double y = W.f_waveAmp * std::sin(std::numbers::pi * f + (m % 2 ? std::numbers::pi : 0.0));
        points.ajouter({float(x), float(y)});
      }
    }
    if (W.f_waveEndOffset > kOffsetVagueNul) points.ajouter({1, 0});
  }
  if (auto* cubique = dynamic_cast<t_courbe_cubik*>(p_couture.f_courbe.get())) {
    if (points.Count() > 0) {
      cubique->DefineCustomData(&points);
      p_couture.f_precision_polygone_specifique = kPrecisionCourbeVague;
    } else {
      cubique->DefineCustomData(nullptr);
    }
  } else if (auto* bez = dynamic_cast<t_courbe_bezier*>(p_couture.f_courbe.get())) {
    // A Bézier seam takes the wave only when its sail edge setting is zero or more; otherwise its
    // curve is left as it is.
    if (p_couture.f_AdaptToSailEdge >= 0 && points.Count() > 0) {
      points.EditValues([&](std::vector<t_vect2>& valeurs) {
        // The curve's own depth at the same position is added to each wave point. This has to
        // happen before InitFromPolyAdim, which rebuilds the curve from these points.
        for (t_vect2& p : valeurs) p[1] += bez->Creux_a(p[0]);
      });
      bez->InitFromPolyAdim(points);
    }
  }
  // The curve may have changed shape, so what was computed from the former one, the polyline on
  // the surface first of all, has to be made again.
  p_couture.invaliderCouture();
}
