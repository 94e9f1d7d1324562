/*
 * Reworks a polyline with up to two per-point density lists: it straightens a yarn tape, trims and
 * prolongs ends, smooths the line and cuts it at an outline. The steps edit one InternalLine in
 * place, and its insert, remove and merge methods change points and densities together so that an
 * index means the same point in all of them. The smoothing fits a padded spline, samples it into a
 * dense polyline, pulls the line's points onto that polyline and then cleans up and refines
 * corners. Cutting takes two calls in order: insertOutlineCrossings puts a vertex at the
 * crossings, then insidePieces judges whole segments by their midpoints.
 */
#include "sail/flat/trace_interne.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/flat/index_aretes_contour.h"

namespace {

// π/6 as a single: a yarn-tape point turning more than this is a kink of the tape.
constexpr float kAngleCoudeRubanFil = 0.5235988f;
// Sharp ends of a prolonged line: above the first angle a short end segment goes, above
// the second any.
constexpr float kAnglePointeExtremite = 0.393f;
constexpr float kAnglePointeExtremiteForte = 0.785f;
// A line of exactly 10 points is still left alone, as the callers test with <=.
constexpr int32_t kPointsMinPointesExtremites = 10;
// Padding of the spline's point list: copies of each end and the end pull factor.
constexpr int32_t kCopiesExtremiteLissageTrace = 20;
// Floor for the length at which the end pull stops shrinking, which would be zero if the second
// and third points coincide.
constexpr float kLongueurMinExtremiteLissageTrace = 0.001f;
// Largest turn of the sampled spline: 0.7° in high precision, 1° otherwise.
constexpr float kAngleMaxSplineHautePrecision = 0.012217305f;
// In standard mode this is the corner threshold given to raffinerCoinsStandard; the sampling loop
// there looks at the spacing alone.
constexpr float kAngleMaxSplineStandard = 0.017453292f;
// Point counts are tried in ascending order, and the last one is accepted even if the sampling is
// still too coarse.
constexpr int32_t kPointsSplineHautePrecision[] = {51, 101, 251, 501, 1001};
constexpr int32_t kPointsSplineStandard[] = {101, 251, 501, 1001};
constexpr int32_t kPassesMaxCoinsHautePrecision = 10;
// Below these squared gaps two points are taken as one.
constexpr float kEcartNulCarreTrace = 1e-12f;
// Squared, so it stands for a gap of 1e-5.
constexpr float kEcartConfonduCarreTrace = 1e-10f;
// A crossing this close (squared) to a segment end is that end.
constexpr float kEcartCroisementCarreTrace = 1e-8f;
// Below this segment length the crossing takes the start's densities.
constexpr float kSegmentCourtDensitesTrace = 1e-4f;

t_vect2 tiDiff(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 tiSomme(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }
t_vect2 tiEchelle(const t_vect2& a, float k) { return {a[0] * k, a[1] * k}; }
t_vect2 tiMilieu(const t_vect2& a, const t_vect2& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}; }
float tiScal(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }
float tiDist2(const t_vect2& a, const t_vect2& b) { return distance_carre_2d(a, b); }
// A zero vector comes back as zero instead of dividing by zero.
t_vect2 tiUnitaire(const t_vect2& v) {
  const float n = norme_2d(v);
  return n > 0 ? tiEchelle(v, 1 / n) : t_vect2{0, 0};
}

// |turn| at an interior point of the line, the line taken as closed: the reading the
// smoothing and the tape's middle search use.
float tiAngleAbsFerme(const t_polygone_2d& p, int32_t i) { return std::fabs(p.AngleAuPoint(i, false, true)); }

// Turning angles of the line, 0 at both ends.
float tiAngleRuban(const t_polygone_2d& p, int32_t i) {
  if (i <= 0 || i >= p.Count() - 1) return 0;
  return p.AngleAuPoint(i, false, false);
}

// Drops the tape points outside the outline, but only if at least two lie inside; otherwise the
// tape stays whole, since no line could be made of what is left.
void retirerPointsExterieursRuban(InternalLine& L, const t_polygone_2d& C) {
  int32_t interieurs = 0;
  std::vector<bool> dedans(size_t(L.Count()));
  for (int32_t i = 0; i < L.Count(); ++i) {
    dedans[size_t(i)] = C.est_interieur(L.P(i));
    if (dedans[size_t(i)]) ++interieurs;
  }
  if (interieurs < 2) return;
  // Runs backwards so that a removal does not shift the indices still to be looked up in dedans.
  for (int32_t i = L.Count() - 1; i >= 0; --i)
    if (!dedans[size_t(i)]) L.remove(i);
}

// Removes kinks one at a time. `angles` mirrors the line's points, so each removal erases the same
// index there and re-measures the two points that have become neighbours.
void retirerCoudesRuban(InternalLine& L, std::vector<float>& angles) {
  int32_t i = 1;
  while (i < int32_t(angles.size()) - 1) {
    if (std::fabs(angles[size_t(i)]) > kAngleCoudeRubanFil) {
      L.remove(i);
      angles.erase(angles.begin() + i);
      if (i >= 2) angles[size_t(i - 1)] = tiAngleRuban(L.Poly(), i - 1);
      if (i < L.Count() - 1) angles[size_t(i)] = tiAngleRuban(L.Poly(), i);
      // The previous point has a new turn and may now be a kink itself, so it is tested again
      // before going on.
      if (i >= 2) --i;
    } else {
      ++i;
    }
  }
}

// Removes a point whose turn has the opposite sign to both neighbours' turns. With turns 0, 0.1,
// -0.1, 0.1, 0 the middle point goes. The scan starts at 2 and stops before the last two points
// because the ends have no turn to compare with.
void retirerZigZagsRuban(InternalLine& L, std::vector<float>& angles) {
  int32_t i = 2;
  while (i < int32_t(angles.size()) - 2) {
    const float a = angles[size_t(i)];
    if (a * angles[size_t(i - 1)] < 0 && a * angles[size_t(i + 1)] < 0) {
      L.remove(i);
      angles.erase(angles.begin() + i);
      angles[size_t(i - 1)] = tiAngleRuban(L.Poly(), i - 1);
      if (i < L.Count() - 1) angles[size_t(i)] = tiAngleRuban(L.Poly(), i);
      if (i >= 3) --i;
    } else {
      ++i;
    }
  }
}

// Takes a squared threshold. The index does not advance after a removal or merge, so the new gap
// is measured against the threshold as well.
void fusionnerPointsProchesRuban(InternalLine& L, float seuilCarre) {
  int32_t i = 0;
  while (i < L.Count() - 1) {
    if (tiDist2(L.P(i + 1), L.P(i)) < seuilCarre && L.Count() > 2) {
      // The first and last points never move: next to an end the interior point is removed, and
      // only two interior points are merged into their midpoint.
      if (i == 0) L.remove(1);
      else if (i == L.Count() - 2) L.remove(i);
      else L.mergeWithNext(i);
    } else {
      ++i;
    }
  }
}

// The tape becomes the straight line through its straightest point near mid-chord.
void remplacerRubanParDroite(InternalLine& L) {
  const int32_t n = L.Count();
  if (n < 3) return;
  const t_polygone_2d& p = L.Poly();
  int32_t k = p.trouveIndicePointPlusProche(p.PointaPos(0.5f, true));
  if (k >= 1 && k <= n - 2) {
    const float ak = tiAngleAbsFerme(p, k);
    // An end point has no turn, so a huge value keeps it from being picked as the straightest.
    const float avant = k < 2 ? 1e10f : tiAngleAbsFerme(p, k - 1);
    const float apres = k >= n - 2 ? 1e10f : tiAngleAbsFerme(p, k + 1);
    // A neighbour is taken only if it is strictly straighter than both others; on a tie between
    // the two neighbours k stays.
    if (avant < ak && avant < apres) --k;
    else if (apres < ak && apres < avant) ++k;
  }
  // If the point nearest to mid-length is an end, there is no interior tangent to follow and the
  // tape is left as it is.
  if (k < 1 || k > n - 2) return;
  const t_vect2 C = L.P(k);
  const t_vect2 T = tiUnitaire(p.GetTangenteLocale(k, false, false));
  const float d1 = distance_2d(L.P(0), C), d2 = distance_2d(L.P(n - 1), C);
  // Each end is put on the tangent at its old distance from C. Ends at distances 3 and 4 from C
  // give a straight tape of length 7 in three points, which keep the densities of points 0, k and
  // n - 1.
  L.keepOnly({0, k, n - 1}, {tiDiff(C, tiEchelle(T, d1)), C, tiSomme(C, tiEchelle(T, d2))});
}

float distanceMinPointes(const InternalLine& L, float& pv_dmin) {
  if (pv_dmin < 0) pv_dmin = distance_2d(L.P(0), L.P(L.Count() - 1)) / 500;
  return pv_dmin;
}

// Removes point `retire` when the turn at `teste` is sharp.
void retirerSiPointe(InternalLine& L, int32_t teste, int32_t retire, float& pv_dmin) {
  if (teste < 0 || teste >= L.Count() || retire < 0 || retire >= L.Count()) return;
  const float a = tiAngleAbsFerme(L.Poly(), teste);
  // Three cases: up to 0.393 nothing happens; above 0.785 the point goes whatever its distance; in
  // between it goes only if the segment is shorter than pv_dmin, which is computed only in that
  // case.
  if (a <= kAnglePointeExtremite) return;
  if (a > kAnglePointeExtremiteForte || distance_2d(L.P(teste), L.P(retire)) < distanceMinPointes(L, pv_dmin))
    L.remove(retire);
}

// The crossing of the outline with the line through `origine` along u that lies behind
// the origin (u·(X − origine) < 0) nearest to it.
bool croisementDerriere(const t_polygone_2d& K, const t_vect2& origine, const t_vect2& u, t_vect2& pv_point) {
  // The intersection covers the whole infinite line, so crossings ahead are filtered out by the
  // sign of the dot product. The test is strict: a crossing exactly at the origin, with product 0,
  // does not count.
  t_liste_vect2 croisements, gardes;
  t_liste_indice indices;
  IntersectionDroitePolyTous(K, origine, u, croisements, indices);
  for (const t_vect2& X : croisements.Items())
    if (tiScal(u, tiDiff(X, origine)) < 0) gardes.Ajouter(X);
  if (gardes.Count() == 0) return false;
  pv_point = gardes.get_element(gardes.Rechercher_indice_point_le_plus_proche(origine, true));
  return true;
}

// ---- Smoothing steps

// The line with its ends padded by repeated end points, so that the spline keeps them.
void remplirPolyPadding(const t_polygone_2d& p, t_polygone_2d& Q) {
  // Reads three points from each end, so the line must have at least three; smooth lets none
  // through with fewer than five.
  const auto& pts = p.Items();
  const size_t n = pts.size();
  const t_vect2 A = pts[0], B = pts[1], C = pts[2];
  // The pull point lies 8e beyond A. It is normally one length AB away, but eight lengths when BC
  // is shorter than AB/8. With AB = 8, BC = 4 puts it 8 beyond A and BC = 0.5 puts it 64 beyond.
  const t_vect2 e = tiDist2(B, C) < tiDist2(B, A) / 64 ? tiDiff(A, B) : tiEchelle(tiDiff(A, B), 1.0f / 8);
  const float l1 = std::max(distance_2d(B, C), kLongueurMinExtremiteLissageTrace);
  const t_vect2 Z = pts[n - 1], Y = pts[n - 2], X = pts[n - 3];
  const t_vect2 e2 = tiDist2(Y, X) < tiDist2(Y, Z) / 64 ? tiDiff(Z, Y) : tiEchelle(tiDiff(Z, Y), 1.0f / 8);
  const float l2 = std::max(distance_2d(Y, X), kLongueurMinExtremiteLissageTrace);

  std::vector<t_vect2> padded;
  padded.reserve(n + 2 * (kCopiesExtremiteLissageTrace + 1));
  padded.push_back(tiSomme(A, tiEchelle(e, 8)));
  padded.insert(padded.end(), size_t(kCopiesExtremiteLissageTrace), A);
  padded.insert(padded.end(), pts.begin(), pts.end());
  padded.insert(padded.end(), size_t(kCopiesExtremiteLissageTrace), Z);
  padded.push_back(tiSomme(Z, tiEchelle(e2, 8)));
  Q.AssignValues(std::move(padded));
  const auto& q = Q.Items();

  // The pull points may make the padded line fail the bijectivity test. Both are drawn in along
  // fixed directions, by a quarter each round, until the test passes or both are within their
  // limits. From 8 with a limit of 4 the distance runs 6, 4.5, 3.375 and stops.
  float t1 = distance_2d(q[0], q[1]), t2 = distance_2d(q[q.size() - 1], q[q.size() - 2]);
  const t_vect2 u1 = tiUnitaire(tiDiff(q[0], A)), u2 = tiUnitaire(tiDiff(q[q.size() - 1], Z));
  while (!Q.QuickTestPolyBijectif() && (t1 > l1 || t2 > l2)) {
    if (t1 > l1) {
      t1 *= 0.75f;
      Q.set_element(0, tiSomme(A, tiEchelle(u1, t1)));
    }
    if (t2 > l2) {
      t2 *= 0.75f;
      Q.set_element(Q.Count() - 1, tiSomme(Z, tiEchelle(u2, t2)));
    }
  }
}

// Samples the spline into S until it is fine enough; returns the last largest turn.
float echantillonnerSpline(T_Spolaire& spline, bool hautePrecision, float maxSpacing, t_polygone_2d& S,
                           InternalLineSmoothingReport* rapport) {
  auto ok = [&] { return maxSpacing <= 0 || S.DistPointsMax() < maxSpacing; };
  auto remplir = [&](int32_t nb) {
    spline.FillPolyCourbe(nb, S);
    if (rapport) rapport->samplings.push_back(nb);
  };
  // High precision climbs the ladder until both the largest turn and the spacing are acceptable,
  // or the ladder ends.
  if (hautePrecision) {
    size_t k = 0;
    remplir(kPointsSplineHautePrecision[k]);
    float g = std::fabs(S.AngleAuPointMax(false));
    while ((g > kAngleMaxSplineHautePrecision || !ok()) && k + 1 < std::size(kPointsSplineHautePrecision)) {
      remplir(kPointsSplineHautePrecision[++k]);
      g = std::fabs(S.AngleAuPointMax(false));
    }
    // The turn reached may still exceed the limit; smooth uses it as the corner threshold, so the
    // line is not refined beyond what the sampled spline can offer.
    return g;
  }
  size_t k = 0;
  remplir(kPointsSplineStandard[k]);
  while (!ok() && k + 1 < std::size(kPointsSplineStandard)) remplir(kPointsSplineStandard[++k]);
  return 0;
}

// Halves each long segment until its parts fit, staying on i after an insertion: a gap of 10 with
// a limit of 3 becomes four of 2.5. i0 and j0 are moved along so that they keep naming the same
// points.
void limiterEspacement(InternalLine& L, float maxSpacing, int32_t& i0, int32_t& j0) {
  const float max2 = maxSpacing * maxSpacing;
  int32_t i = 0;
  while (i < L.Count() - 1) {
    if (tiDist2(L.P(i + 1), L.P(i)) > max2) {
      const t_vect2 m = tiMilieu(L.P(i), L.P(i + 1));
      // Floats cannot halve a gap forever: stop when the midpoint is one of the ends.
      if (m == L.P(i) || m == L.P(i + 1)) {
        ++i;
        continue;
      }
      L.insertWithMeanDensities(i + 1, m);
      if (i0 >= i + 1) ++i0;
      if (i < j0) ++j0;
    } else {
      ++i;
    }
  }
}

// Points k strictly between `ext` and `lim` move towards the spline, the more the nearer
// to `lim`.
void fondreVersSpline(InternalLine& L, const t_polygone_2d& S, int32_t ext, int32_t lim, int32_t kDeb, int32_t kFin) {
  const t_vect2 v = tiDiff(L.P(lim), L.P(ext));
  const float l = norme_2d(v);
  // Also ends the call when ext and lim are the same point, which is the case without end hooks.
  if (l <= 1e-8f) return;
  const t_vect2 vu = tiEchelle(v, 1 / l);
  for (int32_t k = kDeb; k <= kFin; ++k) {
    const t_vect2 Pk = L.P(k);
    // t is the position along the chord from ext to lim, 0 to 1. The weight sin(tπ/2) is 0 at ext,
    // about 0.71 halfway and 1 at lim, so the moved points join the fully projected ones without a
    // step.
    const float t = tiScal(tiDiff(Pk, L.P(ext)), vu) / l;
    const t_vect2 R = S.CoordPointLePlusProcheProjete(Pk);
    L.setPoint(k, tiSomme(Pk, tiEchelle(tiDiff(R, Pk), std::sin(t * std::numbers::pi_v<float> / 2))));
  }
}

void retirerPointsAlignes(InternalLine& L) {
  // Only points whose two segments are both shorter than 1/50 of the line may go: on a line of
  // length 100, shorter than 2. The length is taken once, before any removal.
  const float q = std::pow(L.Poly().longueur_dev() / 50, 2.0f);
  int32_t i = 1;
  while (i < L.Count() - 1) {
    const float d1 = tiDist2(L.P(i), L.P(i - 1)), d2 = tiDist2(L.P(i + 1), L.P(i));
    bool retirer = false;
    if (q > d1 && q > d2) {
      const float a = tiAngleAbsFerme(L.Poly(), i);
      // Squared gaps below 1e-4 mean segments shorter than 0.01; there a turn ten times larger is
      // still accepted as straight.
      retirer = (d1 < 1e-4f && d2 < 1e-4f && a < 0.009f) || a < 0.0009f;
    }
    if (retirer) L.remove(i);
    else ++i;
  }
}

// Makes a single pass: a corner above theta stays in place and gets a spline point on each side,
// and the new points are not examined again.
void raffinerCoinsStandard(InternalLine& L, const t_polygone_2d& S, float theta) {
  int32_t i = 1;
  while (i < L.Count() - 1) {
    if (tiAngleAbsFerme(L.Poly(), i) > theta) {
      const t_vect2 m1 = S.CoordPointLePlusProcheProjete(tiMilieu(L.P(i - 1), L.P(i)));
      const t_vect2 m2 = S.CoordPointLePlusProcheProjete(tiMilieu(L.P(i), L.P(i + 1)));
      // The later index is inserted first, so that i still names the corner for the second
      // insertion.
      L.insertWithMeanDensities(i + 1, m2);
      L.insertWithMeanDensities(i, m1);
      // The corner is now at i + 1 and its second new point at i + 2, so this lands on the old
      // next point.
      i += 3;
    } else {
      ++i;
    }
  }
}

float tiAngleEntre(const t_vect2& u, const t_vect2& v) { return std::fabs(angle_signe_vecteurs_2d(u, v)); }

// Splits the sharp corners of the line with points of the spline, pass after pass.
int32_t raffinerCoinsHautePrecision(InternalLine& L, const t_polygone_2d& S, float theta) {
  const float lambda = std::max(L.Poly().longueur_dev() / 5000, 1e-10f);
  const int32_t n0 = L.Count();
  // a (turns) and aigu (still to split) run parallel to the line's points; every insertion into L
  // below is repeated in both at the same index.
  std::vector<float> a(size_t(n0), 0.0f);
  std::vector<char> aigu(size_t(n0), 0);
  for (int32_t i = 1; i < n0 - 1; ++i) {
    a[size_t(i)] = tiAngleAbsFerme(L.Poly(), i);
    aigu[size_t(i)] = a[size_t(i)] > theta;
  }
  auto angleA = [&](int32_t i) { return (i <= 0 || i >= L.Count() - 1) ? 0.0f : tiAngleAbsFerme(L.Poly(), i); };
  int32_t passes = 0;
  bool change = true;
  // Ends when a pass inserts nothing, when no corner is flagged, or at the pass limit.
  while (change && passes < kPassesMaxCoinsHautePrecision &&
         std::find(aigu.begin(), aigu.end(), char(1)) != aigu.end()) {
    ++passes;
    change = false;
    int32_t H = 1;
    while (H < L.Count() - 1) {
      if (!aigu[size_t(H)]) {
        ++H;
        continue;
      }
      const float aH = a[size_t(H)];
      // Copied, because the insertions below change the point list. A stays the old previous point
      // even after M1 has been put between it and the corner.
      const t_vect2 A = L.P(H - 1);
      // Before the corner.
      {
        const t_vect2 PH = L.P(H), B = L.P(H + 1);
        const t_vect2 M1 = S.CoordPointLePlusProcheProjete(tiMilieu(A, PH));
        // M1 is accepted only if it lessens the turn at the corner and also the one at the
        // previous point. When the previous point is the line's start there is no turn to worsen.
        const bool avantOk = H < 2 || a[size_t(H - 1)] > tiAngleEntre(tiDiff(A, L.P(H - 2)), tiDiff(M1, A));
        if (aH > tiAngleEntre(tiDiff(PH, M1), tiDiff(B, PH)) && avantOk) {
          L.insertWithMeanDensities(H, M1);
          const float aM1 = angleA(H);
          a.insert(a.begin() + H, aM1);
          aigu.insert(aigu.begin() + H, char(aM1 > theta && tiDist2(L.P(H - 1), L.P(H + 1)) > lambda));
          if (H - 1 >= 2) {
            a[size_t(H - 1)] = angleA(H - 1);
            aigu[size_t(H - 1)] =
                char(aigu[size_t(H - 1)] && a[size_t(H - 1)] > theta && tiDist2(M1, A) > lambda);
          }
          // M1 has taken the corner's index, so H moves on by one to name the corner again.
          ++H;
          change = true;
        }
      }
      // After the corner; H is the corner again.
      bool apresInsere = false;
      {
        const t_vect2 PH = L.P(H), B = L.P(H + 1);
        const t_vect2 M2 = S.CoordPointLePlusProcheProjete(tiMilieu(PH, B));
        // The same double condition on the far side; it falls away when the next point is the
        // line's last.
        const bool apresOk =
            H + 2 > L.Count() - 1 || a[size_t(H + 1)] > tiAngleEntre(tiDiff(B, M2), tiDiff(L.P(H + 2), B));
        if (aH > tiAngleEntre(tiDiff(PH, A), tiDiff(M2, PH)) && apresOk) {
          L.insertWithMeanDensities(H + 1, M2);
          const float aM2 = angleA(H + 1);
          a.insert(a.begin() + H + 1, aM2);
          aigu.insert(aigu.begin() + H + 1, char(aM2 > theta && tiDist2(L.P(H), L.P(H + 2)) > lambda));
          if (H + 2 < L.Count() - 1) {
            a[size_t(H + 2)] = angleA(H + 2);
            aigu[size_t(H + 2)] =
                char(aigu[size_t(H + 2)] && a[size_t(H + 2)] > theta && tiDist2(B, M2) > lambda);
          }
          apresInsere = true;
          change = true;
        }
      }
      const float aNouveau = angleA(H);
      a[size_t(H)] = aNouveau;
      // The corner stays flagged for another pass only if its turn fell and is still above theta
      // with its neighbours far enough apart. Without the test against aH, a corner that cannot be
      // improved would stay flagged.
      aigu[size_t(H)] = char(aNouveau > theta && aNouveau < aH && tiDist2(L.P(H + 1), L.P(H - 1)) > lambda);
      // Steps over M2 when it was inserted; if flagged, it is handled in the next pass.
      H += apresInsere ? 2 : 1;
    }
  }
  return passes;
}

}  // namespace

// ---- InternalLine

InternalLine::InternalLine(const t_polygone_2d& p_poly, const t_liste_reels* p_densiteAv,
                           const t_liste_reels* p_densiteAp)
    : f_hasAv(p_densiteAv != nullptr), f_hasAp(p_densiteAp != nullptr) {
  f_poly.AssignValues(p_poly.Items());
  const size_t n = size_t(p_poly.Count());
  auto copier = [n](const t_liste_reels* src, std::vector<float>& dst) {
    if (!src) return;
    dst.assign(n, 0.0f);
    std::copy_n(src->Items().begin(), std::min(n, src->Items().size()), dst.begin());
  };
  copier(p_densiteAv, f_av);
  copier(p_densiteAp, f_ap);
}

void InternalLine::setPoint(int32_t i, const t_vect2& p_point) { f_poly.set_element(i, p_point); }

void InternalLine::remove(int32_t i) {
  f_poly.supprimer_element(i);
  if (f_hasAv) f_av.erase(f_av.begin() + i);
  if (f_hasAp) f_ap.erase(f_ap.begin() + i);
}

void InternalLine::insert(int32_t i, const t_vect2& p_point, float p_av, float p_ap) {
  f_poly.inserer(p_point, i);
  if (f_hasAv) f_av.insert(f_av.begin() + i, p_av);
  if (f_hasAp) f_ap.insert(f_ap.begin() + i, p_ap);
}

InternalLine InternalLine::slice(int32_t p_first, int32_t p_last) const {
  InternalLine r(f_hasAv, f_hasAp);
  const auto& p = f_poly.Items();
  r.f_poly.AssignValues(std::vector<t_vect2>(p.begin() + p_first, p.begin() + p_last + 1));
  if (f_hasAv) r.f_av.assign(f_av.begin() + p_first, f_av.begin() + p_last + 1);
  if (f_hasAp) r.f_ap.assign(f_ap.begin() + p_first, f_ap.begin() + p_last + 1);
  return r;
}

// Needs 1 <= i <= Count - 1, since both neighbours are read before the insertion. A list that is
// absent reads 0 and insert ignores the value.
void InternalLine::insertWithMeanDensities(int32_t i, const t_vect2& p_point) {
  insert(i, p_point, (densiteAv(i - 1) + densiteAv(i)) / 2, (densiteAp(i - 1) + densiteAp(i)) / 2);
}

void InternalLine::mergeWithNext(int32_t i) {
  f_poly.set_element(i, tiMilieu(P(i), P(i + 1)));
  if (f_hasAv) f_av[size_t(i)] = (f_av[size_t(i)] + f_av[size_t(i + 1)]) / 2;
  if (f_hasAp) f_ap[size_t(i)] = (f_ap[size_t(i)] + f_ap[size_t(i + 1)]) / 2;
  remove(i + 1);
}

// The densities are picked by index while the positions come from p_points, so both lists must
// have the same length and order; the positions may differ from the old ones.
void InternalLine::keepOnly(const std::vector<int32_t>& p_indices, const std::vector<t_vect2>& p_points) {
  auto garder = [&](std::vector<float>& v) {
    std::vector<float> r;
    r.reserve(p_indices.size());
    for (int32_t i : p_indices) r.push_back(v[size_t(i)]);
    v = std::move(r);
  };
  if (f_hasAv) garder(f_av);
  if (f_hasAp) garder(f_ap);
  f_poly.AssignValues(p_points);
}

void InternalLine::replacePoints(const std::vector<t_vect2>& p_points) { f_poly.AssignValues(p_points); }


namespace internal_line {

void straightenYarnTape(InternalLine& L, const t_polygone_2d& C) {
  if (L.Count() < 3) return;
  // A tenth of the mean step between the ends, taken before points are removed: 11 points over a
  // distance of 100 give 1.
  const float s = distance_2d(L.P(L.Count() - 1), L.P(0)) / float(L.Count() - 1) / 10;
  retirerPointsExterieursRuban(L, C);
  // Measured only after the outside points are gone, because the next two steps rely on one angle
  // per remaining point.
  std::vector<float> angles(size_t(L.Count()));
  for (int32_t i = 0; i < L.Count(); ++i) angles[size_t(i)] = tiAngleRuban(L.Poly(), i);
  retirerCoudesRuban(L, angles);
  retirerZigZagsRuban(L, angles);
  fusionnerPointsProchesRuban(L, s * s);
  remplacerRubanParDroite(L);
}

void removeSharpStart(InternalLine& L, float& pv_dmin) {
  if (L.Count() <= kPointsMinPointesExtremites) return;
  // Tests the turn at j and removes the point on its end side, working towards the end. If point 2
  // goes at j = 3, the tested point slides to index 2 and is tested again at j = 2 with its new
  // neighbour. At j = 1 the end point itself can go.
  for (int32_t j = 3; j >= 1; --j) retirerSiPointe(L, j, j - 1, pv_dmin);
}

void removeSharpEnd(InternalLine& L, float& pv_dmin) {
  if (L.Count() <= kPointsMinPointesExtremites) return;
  for (int32_t k = 4; k >= 2; --k) retirerSiPointe(L, L.Count() - k, L.Count() - k + 1, pv_dmin);
}

void prolongStart(InternalLine& L, const t_polygone_2d& K) {
  if (L.Count() < 2) return;
  t_vect2 X;
  // The direction points into the line, so "behind" is beyond its end. The new end copies the old
  // end's densities; with no crossing the line is unchanged.
  if (croisementDerriere(K, L.P(0), tiDiff(L.P(1), L.P(0)), X)) L.insert(0, X, L.densiteAv(0), L.densiteAp(0));
}

void prolongEnd(InternalLine& L, const t_polygone_2d& K) {
  const int32_t n = L.Count();
  if (n < 2) return;
  t_vect2 X;
  if (croisementDerriere(K, L.P(n - 1), tiDiff(L.P(n - 2), L.P(n - 1)), X))
    L.insert(n, X, L.densiteAv(n - 1), L.densiteAp(n - 1));
}

void smooth(InternalLine& L, float p_rho, bool p_hautePrecision, float p_maxSpacing, bool p_endHooks,
            InternalLineSmoothingReport* pv_report) {
  if (L.Count() < 5 || !L.Poly().estBijectif()) return;
  if (pv_report) pv_report->smoothed = true;
  // Points i0 to j0 go fully onto the spline. With hooks the end segments are left out, and points
  // added inside them are only blended towards it.
  int32_t i0 = p_endHooks ? 1 : 0;
  int32_t j0 = p_endHooks ? L.Count() - 2 : L.Count() - 1;

  T_Spolaire spline;
  {
    t_polygone_2d Q;
    remplirPolyPadding(L.Poly(), Q);
    spline.RemplirAvec(Q);
  }
  spline.SetRhoSpline(p_rho);
  t_polygone_2d S;
  const float g = echantillonnerSpline(spline, p_hautePrecision, p_maxSpacing, S, pv_report);

  // Done before the projection so that the added points are pulled onto the spline too; the last
  // index must therefore be read after it.
  if (p_maxSpacing > 0) limiterEspacement(L, p_maxSpacing, i0, j0);
  const int32_t dernier = L.Count() - 1;
  fondreVersSpline(L, S, 0, i0, 1, i0 - 1);
  for (int32_t k = i0; k <= j0; ++k) L.setPoint(k, S.CoordPointLePlusProcheProjete(L.P(k)));
  fondreVersSpline(L, S, dernier, j0, j0 + 1, dernier - 1);
  // From here the order matters: projection can make points double back or coincide, so these are
  // put right before the corner refinement measures turns.
  retirerPointsAlignes(L);
  if (p_endHooks) straightenEndHooks(L);
  removeBacktracking(L);
  separateCoincidentPoints(L);
  if (p_hautePrecision) {
    const int32_t passes = raffinerCoinsHautePrecision(L, S, std::max(kAngleMaxSplineHautePrecision, g));
    if (pv_report) pv_report->cornerPasses = passes;
  } else {
    raffinerCoinsStandard(L, S, kAngleMaxSplineStandard);
  }
}

void straightenEndHooks(InternalLine& L) {
  if (L.Count() < 4) return;
  auto redresser = [&L](int32_t ext, int32_t mil, int32_t suiv) {
    const t_vect2 A = L.P(ext), B = L.P(mil), C = L.P(suiv);
    // A negative product means a turn of more than 90° at the middle point, which then moves to
    // the nearest point of the segment from A to C. For (0,0), (1,2), (2,0) the product is -3 and
    // the middle becomes (1,0).
    if (tiScal(tiDiff(B, A), tiDiff(C, B)) >= 0) return;
    t_vect2 R;
    if (tiDist2(B, A) > kEcartNulCarreTrace && tiDist2(C, B) > kEcartNulCarreTrace) point_proche_segment_2d(B, A, C, R);
    else R = tiMilieu(A, C);
    L.setPoint(mil, R);
  };
  redresser(0, 1, 2);
  const int32_t n = L.Count();
  redresser(n - 1, n - 2, n - 3);
}

// Rebuilds the line point by point. A point that turns back by more than 90° is not appended but
// inserted at its foot on the nearest segment built so far: positions 0, 4, 3, 6 along an axis
// become 0, 3, 4, 6.
void removeBacktracking(InternalLine& L) {
  const int32_t n = L.Count();
  if (n < 3) return;
  std::vector<t_vect2> nouvelle;
  nouvelle.reserve(size_t(n));
  nouvelle.push_back(L.P(0));
  nouvelle.push_back(L.P(1));
  bool deplace = false;
  for (int32_t i = 1; i <= n - 2; ++i) {
    const t_vect2 a = nouvelle[nouvelle.size() - 2], b = nouvelle.back(), c = L.P(i + 1);
    if (tiScal(tiDiff(b, a), tiDiff(c, b)) < 0 && tiDist2(b, a) > kEcartNulCarreTrace && tiDist2(c, b) > kEcartNulCarreTrace) {
      float meilleur = 1e8f;
      size_t seg = 0;
      t_vect2 pied = c;
      for (size_t s = 0; s + 1 < nouvelle.size(); ++s) {
        t_vect2 F;
        point_proche_segment_2d(c, nouvelle[s], nouvelle[s + 1], F);
        const float d = tiDist2(c, F);
        if (d < meilleur) {
          meilleur = d;
          seg = s;
          pied = F;
        }
      }
      // The foot goes in before the last point, so the next point is still compared with the
      // farthest one reached. Each round adds exactly one point, which keeps the count that
      // replacePoints needs; densities stay with their index.
      nouvelle.insert(nouvelle.begin() + std::ptrdiff_t(seg + 1), pied);
      deplace = true;
    } else {
      nouvelle.push_back(c);
    }
  }
  if (deplace) L.replacePoints(nouvelle);
}

void separateCoincidentPoints(InternalLine& L) {
  // Only interior points move, and a moved point serves as neighbour for the next: positions 0, 0,
  // 4 become 0, 2, 4.
  for (int32_t i = 1; i <= L.Count() - 2; ++i)
    if (tiDist2(L.P(i), L.P(i - 1)) < kEcartConfonduCarreTrace || tiDist2(L.P(i + 1), L.P(i)) < kEcartConfonduCarreTrace)
      L.setPoint(i, tiMilieu(L.P(i - 1), L.P(i + 1)));
}

void thinEnds(InternalLine& L, float p_coeffLissage2, float p_maxSpacing) {
  if (L.Count() < 5) return;
  // The distance is a share of the line's length, capped by p_maxSpacing when that is positive:
  // length 200 with 0.01 gives 2, or 1.5 under a cap of 1.5. Points next to the ends are removed,
  // never the ends, and three points always remain.
  float delta = p_coeffLissage2 * L.Poly().longueur_dev();
  if (p_maxSpacing > 0 && p_maxSpacing < delta) delta = p_maxSpacing;
  const float delta2 = delta * delta;
  while (L.Count() > 3 && tiDist2(L.P(1), L.P(0)) < delta2) L.remove(1);
  while (L.Count() > 3 && tiDist2(L.P(L.Count() - 1), L.P(L.Count() - 2)) < delta2) L.remove(L.Count() - 2);
}

void insertOutlineCrossings(InternalLine& L, const t_polygone_2d& K) {
  insertOutlineCrossings(L, t_indexAretesContour(K));
}

void insertOutlineCrossings(InternalLine& L, const t_indexAretesContour& index, std::vector<bool>* pv_degages,
                            const t_segmentsDegages* p_connus) {
  if (pv_degages) pv_degages->clear();
  // The known segments are followed along the line; a segment found clear there crosses
  // nothing and is clear again.
  // The first segment may lie anywhere along them: the whole list is searched once.
  size_t curseur = 0;
  bool recale = false;
  auto connuDegage = [&](const t_vect2& A, const t_vect2& B) {
    if (!p_connus || !p_connus->points || !p_connus->degages) return false;
    const std::vector<t_vect2>& P = *p_connus->points;
    // Flag k belongs to the segment from point k to k + 1, so n points need n - 1 flags; the
    // shorter list sets the limit.
    const size_t n = std::min(P.size(), p_connus->degages->size() + 1);
    constexpr size_t kPortee = 4;
    // After the first search only the four segments from the cursor on are compared, which keeps
    // the cost per segment constant. Points must match exactly; a miss only means that the index
    // is asked.
    const size_t fin = recale ? std::min(n, curseur + kPortee + 1) : n;
    recale = true;
    for (size_t k = curseur; k + 1 < fin; ++k)
      if (P[k] == A && P[k + 1] == B) {
        curseur = k + 1;
        return bool((*p_connus->degages)[k]);
      }
    return false;
  };
  for (int32_t i = 0; i <= L.Count() - 2; ++i) {
    const t_vect2 A = L.P(i), B = L.P(i + 1);
    int32_t indice = 0;
    t_vect2 X{};
    bool degage = false;
    bool trouve = false;
    if (pv_degages && connuDegage(A, B)) degage = true;
    else
      trouve =
          pv_degages ? index.IntersectionSegment(A, B, indice, X, degage) : index.IntersectionSegment(A, B, indice, X);
    // A segment split at its crossing is not clear: its flag is false either way.
    if (pv_degages) pv_degages->push_back(degage);
    // A crossing within 1e-4 of either end adds no vertex. Otherwise X is inserted and the next
    // round examines X to B, so further crossings of the same segment are found in turn.
    if (!trouve || tiDist2(X, A) <= kEcartCroisementCarreTrace || tiDist2(X, B) <= kEcartCroisementCarreTrace) continue;
    const float ab = distance_2d(A, B);
    // r is the crossing's share of the way from A to B: densities 2 and 6 with r = 0.25 give 3. On
    // a very short segment the division is avoided and r is 0.
    const float r = ab < kSegmentCourtDensitesTrace ? 0.0f : distance_2d(A, X) / ab;
    auto interpoler = [r](float vA, float vB) { return vA + (vB - vA) * r; };
    L.insert(i + 1, X, interpoler(L.densiteAv(i), L.densiteAv(i + 1)), interpoler(L.densiteAp(i), L.densiteAp(i + 1)));
  }
}

std::vector<InternalLine> insidePieces(const InternalLine& L, const t_polygone_2d& K) {
  return insidePieces(L, t_indexAretesContour(K));
}

// One midpoint answers for a whole segment, so the crossings must already be vertices. The flags
// are read by segment index and must come from this same line, unchanged since.
std::vector<InternalLine> insidePieces(const InternalLine& L, const t_indexAretesContour& index,
                                       const std::vector<bool>* p_degages) {
  std::vector<InternalLine> pieces;
  // Two clear segments in a row lie in one region of the outline: the second answers as
  // the first.
  auto degage = [&](int32_t i) { return p_degages && size_t(i) < p_degages->size() && (*p_degages)[size_t(i)]; };
  bool dedans = false;
  // Each piece runs from the start of its first inside segment to the end of its last.
  int32_t debut = -1;
  for (int32_t i = 0; i + 1 < L.Count(); ++i) {
    if (!(i > 0 && degage(i) && degage(i - 1))) dedans = index.est_interieur(tiMilieu(L.P(i), L.P(i + 1)));
    if (dedans) {
      if (debut < 0) debut = i;
    } else if (debut >= 0) {
      // Segment i is outside and starts at point i, which is therefore the piece's last point. For
      // four segments in, in, out, in the pieces are points 0 to 2 and 3 to 4.
      pieces.push_back(L.slice(debut, i));
      debut = -1;
    }
  }
  // Closes a piece that is still open when the line ends inside.
  if (debut >= 0) pieces.push_back(L.slice(debut, L.Count() - 1));
  return pieces;
}

}  // namespace internal_line
