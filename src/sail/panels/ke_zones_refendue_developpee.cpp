// A split zone developed flat as one piece: its flat outline (with the sail edges that fall
// inside it), the development behind it, and the split zone meshed as one panel.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_flux.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_stamps.h"
#include "sail/zones/liste_coquille.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/script_slides.h"
#include "sail/zones/zone_reglages.h"

namespace {

constexpr float kPiZR = 3.14159265358979f;
// Outline points closer than this to an earlier one are dropped.
constexpr float kDoublonContourZR = 0.00001f;
// The edge snapping accepts a bend of 5 degrees.
constexpr float kAngleAccrochageZR = 0.08726646f;
// Cost of a point too far away to be a corner.
constexpr float kCoutHorsPorteeZR = 1000000.0f;
// Seam-end search threshold of the split-zone development.
constexpr float kSeuilAngleExtCouturesZR = 0.0349f;
// The first density of an edge tracing: 10 leech, 11 head, 12 luff, 13 foot.
constexpr float kCodeBordsZR = 10.0f;

using PolyZR = std::vector<t_vect2>;

t_vect2 MoinsZR(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
float NormeZR(const t_vect2& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1]); }
float Dist2ZR(const t_vect2& a, const t_vect2& b) {
  const t_vect2 d = MoinsZR(a, b);
  return d[0] * d[0] + d[1] * d[1];
}

// The angle brought within pi of p_reference.
float RamenerAngleZR(float p_angle, float p_reference) {
  while (p_angle - p_reference > kPiZR) p_angle -= 2 * kPiZR;
  while (p_reference - p_angle > kPiZR) p_angle += 2 * kPiZR;
  // Example: 3.5 against a reference of -1 differs by 4.5, more than pi, so one turn is taken off
  // and the result is about -2.783.
  return p_angle;
}

// The nearest point of segment AB to X.
t_vect2 ProjectionSegmentZR(const t_vect2& X, const t_vect2& A, const t_vect2& B) {
  const t_vect2 AB = MoinsZR(B, A);
  const float l2 = AB[0] * AB[0] + AB[1] * AB[1];
  // A segment of zero length gives t = 0 and so its own point A. The clamp that follows keeps the
  // projection between the ends instead of on the extended line.
  float t = l2 > 0 ? ((X[0] - A[0]) * AB[0] + (X[1] - A[1]) * AB[1]) / l2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return {A[0] + t * AB[0], A[1] + t * AB[1]};
}

// The nearest segment of R to X (its start index, -1 without one), its nearest point
// and the distance.
int32_t SegmentPlusProcheZR(const PolyZR& R, const t_vect2& X, t_vect2& pv_proj, float& pv_dist) {
  // With fewer than two points in R the index stays -1, the distance stays at 1e30 and pv_proj is
  // left as the caller set it, so the index must be checked before the projection is used.
  int32_t meilleur = -1;
  pv_dist = 1e30f;
  for (size_t j = 0; j + 1 < R.size(); ++j) {
    const t_vect2 p = ProjectionSegmentZR(X, R[j], R[j + 1]);
    const float d = std::sqrt(Dist2ZR(p, X));
    // The strict comparison keeps the first of several segments at equal distance, as happens when
    // the nearest point is a shared vertex.
    if (d < pv_dist) pv_dist = d, pv_proj = p, meilleur = int32_t(j);
  }
  return meilleur;
}

// Angle between two directions taken as lines (either way), in [0, pi/2].
float EcartDirectionsZR(const t_vect2& u, const t_vect2& v) {
  const float a = std::fabs(RamenerAngleZR(std::atan2(v[1], v[0]), std::atan2(u[1], u[0])) - std::atan2(u[1], u[0]));
  // Opposite ways count as the same line: directions at 0 and 170 degrees differ by 10.
  return std::min(a, kPiZR - a);
}

// Angle between two vectors taken as directions, in [0, pi].
float EcartVecteursZR(const t_vect2& u, const t_vect2& v) {
  return std::fabs(RamenerAngleZR(std::atan2(v[1], v[0]), std::atan2(u[1], u[0])) - std::atan2(u[1], u[0]));
}

// Snaps S onto R: segments lying along R within the local tolerance (T at both ends of S,
// 2T in its middle) and 5 degrees, then the points between snapped segments.
void AccrocherPolyligneZR(PolyZR& pv_S, const PolyZR& R, float T) {
  {
    t_polygone_2d S;
    for (const t_vect2& p : pv_S) S.Ajouter(p);
    // Near-duplicates go first, because a segment of almost no length has no dependable direction
    // for the angle tests. The cleaned points are kept even when the function returns before
    // snapping.
    S.retirer_doublons_consecutif(T / 100, false, true);
    pv_S.assign(S.Items().begin(), S.Items().end());
  }
  if (pv_S.size() < 2 || R.size() < 2) return;
  const t_vect2 S0 = pv_S.front();
  const t_vect2 corde = MoinsZR(pv_S.back(), S0);
  const float Lc = NormeZR(corde);
  // The tolerance is measured along the chord, so a polyline whose ends meet cannot be scaled and
  // is left unsnapped.
  if (Lc < 0.000001f) return;
  const t_vect2 uc{corde[0] / Lc, corde[1] / Lc};
  auto tolerance = [&](const t_vect2& X) {
    // u is the position along the chord, 0 at the first point and 1 at the last. A quarter of the
    // way, at u = 0.25, the tolerance is 1.5 T. Past the ends it drops below T.
    const float u = ((X[0] - S0[0]) * uc[0] + (X[1] - S0[1]) * uc[1]) / Lc;
    return T * (1 + 2 * (0.5f - std::fabs(u - 0.5f)));
  };
  const size_t nSeg = pv_S.size() - 1;
  std::vector<bool> accroche(nSeg, false);
  std::vector<t_vect2> decalages(nSeg, t_vect2{0, 0});
  for (size_t k = 0; k < nSeg; ++k) {
    const t_vect2 A = pv_S[k], B = pv_S[k + 1];
    // Each segment is judged by its midpoint: distance to R first, then direction, then the side
    // on which R lies.
    const t_vect2 M{(A[0] + B[0]) / 2, (A[1] + B[1]) / 2};
    t_vect2 proj{};
    float d = 0;
    const int32_t j = SegmentPlusProcheZR(R, M, proj, d);
    if (j < 0 || !(d < tolerance(M))) continue;
    const t_vect2 dirS = MoinsZR(B, A), dirR = MoinsZR(R[size_t(j) + 1], R[size_t(j)]);
    if (!(EcartDirectionsZR(dirS, dirR) < kAngleAccrochageZR)) continue;
    // The offset is kept beside the accepted flag because the second loop compares the loose
    // points with it.
    const t_vect2 decalage = MoinsZR(proj, M);
    decalages[k] = decalage;
    if (NormeZR(decalage) > 0) {
      // The perpendicular of the S segment on the offset's side.
      t_vect2 perp{-dirS[1], dirS[0]};
      if (perp[0] * decalage[0] + perp[1] * decalage[1] < 0) perp = {-perp[0], -perp[1]};
      // Where the nearest point is an inner point of a segment of R, the offset stands nearly
      // square to S. Beyond the end of R the clamped projection gives a slanted offset, and this
      // test then refuses the segment. A zero offset means the midpoint is already on R and needs
      // no test.
      if (!(EcartVecteursZR(perp, decalage) < kAngleAccrochageZR)) continue;
    }
    accroche[k] = true;
  }
  PolyZR resultat = pv_S;
  for (size_t i = 0; i < pv_S.size(); ++i) {
    const bool avant = i > 0 && accroche[i - 1];
    const bool apres = i < nSeg && accroche[i];
    // Points touching no snapped segment stay where they are.
    if (!avant && !apres) continue;
    t_vect2 proj{};
    float d = 0;
    if (SegmentPlusProcheZR(R, pv_S[i], proj, d) < 0 || !(d < tolerance(pv_S[i]))) continue;
    // An inner point between two snapped segments needs the distance test alone. A point held from
    // one side, an end of the polyline included, must also move in the direction of its snapped
    // neighbour within 5 degrees, so that it is not pulled sideways along R.
    const bool deux = (i == 0 || avant) && (i == nSeg || apres) && i > 0 && i < nSeg;
    if (!deux) {
      const t_vect2 propre = MoinsZR(proj, pv_S[i]);
      const t_vect2& voisin = avant ? decalages[i - 1] : decalages[i];
      if (NormeZR(propre) > 0 && NormeZR(voisin) > 0 && !(EcartVecteursZR(propre, voisin) < kAngleAccrochageZR))
        continue;
    }
    resultat[i] = proj;
  }
  pv_S = std::move(resultat);
}

// Turning angle and bisector direction at point i of a closed outline (closing copy last),
// from its previous and next distinct points.
void TournantEtBissectriceZR(const PolyZR& P, int32_t i, float& pv_tournant, float& pv_bissectrice) {
  // The last point repeats the first, so n counts the points without the copy and the index
  // arithmetic wraps on n. An outline with fewer than two such points returns zero for both
  // angles.
  const int32_t n = int32_t(P.size()) - 1;
  pv_tournant = 0;
  pv_bissectrice = 0;
  if (n < 2) return;
  const t_vect2 X = P[size_t(i)];
  int32_t a = i, b = i;
  // Points that coincide with X are stepped over, since a zero vector has no angle. The loop bound
  // ends the search when the points all coincide.
  for (int32_t k = 0; k < n; ++k) {
    a = (a - 1 + n) % n;
    if (Dist2ZR(P[size_t(a)], X) > 0) break;
  }
  for (int32_t k = 0; k < n; ++k) {
    b = (b + 1) % n;
    if (Dist2ZR(P[size_t(b)], X) > 0) break;
  }
  const t_vect2 entree = MoinsZR(X, P[size_t(a)]), sortie = MoinsZR(P[size_t(b)], X);
  const float ae = std::atan2(entree[1], entree[0]);
  // The sign tells the way of turning. On the square (0, 0), (1, 0), (1, 1), (0, 1), point 1 goes
  // from direction 0 to pi / 2, a turn of +pi / 2, and its bisector is 3 pi / 4, towards the
  // inside.
  pv_tournant = RamenerAngleZR(std::atan2(sortie[1], sortie[0]), ae) - ae;
  const t_vect2 vA = MoinsZR(P[size_t(a)], X), vB = MoinsZR(P[size_t(b)], X);
  const float nA = NormeZR(vA), nB = NormeZR(vB);
  // Both sides are reduced to unit length, or the longer one would pull the bisector towards
  // itself.
  const t_vect2 somme{(nA > 0 ? vA[0] / nA : 0) + (nB > 0 ? vB[0] / nB : 0),
                      (nA > 0 ? vA[1] / nA : 0) + (nB > 0 ? vB[1] / nB : 0)};
  pv_bissectrice = std::atan2(somme[1], somme[0]);
}

// Takes the wrap into account: 3.1 and -3.1 are about 0.083 apart, not 6.2.
float EcartAnglesZR(float p_a, float p_reference) { return std::fabs(RamenerAngleZR(p_a, p_reference) - p_reference); }

PolyZR VersPolyZR(const t_polygone_2d& p) { return PolyZR(p.Items().begin(), p.Items().end()); }

t_polygone_2d VersPolygoneZR(const PolyZR& p) {
  t_polygone_2d r;
  for (const t_vect2& v : p) r.Ajouter(v);
  return r;
}

void TournerAutourZR(PolyZR& pv_P, const t_vect2& C, float p_angle) {
  const float c = std::cos(p_angle), s = std::sin(p_angle);
  for (t_vect2& p : pv_P) {
    // Both offsets are taken before p is overwritten, as each new coordinate needs the two old
    // ones.
    const float x = p[0] - C[0], y = p[1] - C[1];
    p = {C[0] + c * x - s * y, C[1] + s * x + c * y};
  }
}

// Corner indices on P (closing copy last) of the zone's corners C on its projected outline
// Q, P being aligned on Q first.
std::vector<int32_t> CoinsSurDeveloppeZR(PolyZR P, const PolyZR& Q, const PolyZR& C, float p_orientation) {
  // P comes by value: it is moved and turned here while the caller's outline stays in place.
  // Neither the number nor the order of points changes, so the indices returned apply to the
  // caller's P. The match goes in two steps, from a corner of C to a point of Q, then from that
  // point to one of P.
  t_polygone_2d Pp = VersPolygoneZR(P), Qp = VersPolygoneZR(Q);
  const t_vect2 gP = Pp.GetBaryCentre(), gQ = Qp.GetBaryCentre();
  for (t_vect2& p : P) p = {p[0] + gQ[0] - gP[0], p[1] + gQ[1] - gP[1]};
  TournerAutourZR(P, gQ, p_orientation);
  const t_cadre cadre = Pp.Cadre(true);
  const float diag2 = cadre.largeur * cadre.largeur + cadre.hauteur * cadre.hauteur;
  // Reaches as squared distances: a 3 by 4 frame has a squared diagonal of 25, so L = 3.125 (about
  // 1.77 away) and Lp = 6.25 (2.5 away). The second step is the more generous, as P is developed
  // and only roughly laid over Q.
  const float L = diag2 / 8, Lp = diag2 / 4;
  const int32_t nQ = int32_t(Q.size()) - 1, nC = int32_t(C.size()) - 1, nP = int32_t(P.size()) - 1;
  std::vector<int32_t> indices;
  // One index is produced per corner, in the order of C, the closing copy excluded. The caller
  // relies on that order to build its corner list.
  for (int32_t i = 0; i < nC; ++i) {
    float tC = 0, bC = 0;
    TournantEtBissectriceZR(C, i, tC, bC);
    int32_t jMin = 0;
    float coutMin = 1e30f;
    for (int32_t j = 0; j < nQ; ++j) {
      const float d2 = Dist2ZR(C[size_t(i)], Q[size_t(j)]);
      // Out of reach, a point keeps the large cost. It is still under the starting minimum, so
      // when no point is in reach the first one, index 0, is retained.
      float cout = kCoutHorsPorteeZR;
      if (d2 < L) {
        cout = d2 / L;
        // A corner turning by less than pi / 8, or 22.5 degrees, is matched by distance alone. For
        // a sharper one the differences in turn and bisector are added to a distance term below 1.
        if (!(std::fabs(tC) < kPiZR / 8)) {
          float tQ = 0, bQ = 0;
          TournantEtBissectriceZR(Q, j, tQ, bQ);
          cout += EcartAnglesZR(tQ, tC) + EcartAnglesZR(bQ, bC);
        }
      }
      if (cout < coutMin) coutMin = cout, jMin = j;
    }
    float tQ = 0, bQ = 0;
    TournantEtBissectriceZR(Q, jMin, tQ, bQ);
    int32_t kMin = 0;
    coutMin = 1e30f;
    for (int32_t k = 0; k < nP; ++k) {
      const float d2 = Dist2ZR(P[size_t(k)], Q[size_t(jMin)]);
      float cout = kCoutHorsPorteeZR;
      if (d2 < Lp) {
        float tP = 0, bP = 0;
        TournantEtBissectriceZR(P, k, tP, bP);
        // Here the angles count whatever the size of the turn. At equal distance, the point of P
        // that bends like the point of Q wins.
        cout = d2 / Lp + EcartAnglesZR(tP, tQ) + EcartAnglesZR(bP, bQ);
      }
      if (cout < coutMin) coutMin = cout, kMin = k;
    }
    indices.push_back(kMin);
  }
  return indices;
}

// The runs of internal tracing points of the flat panel, each with its first density.
struct t_traceBordZR {
  float densite = 0;
  PolyZR points;
};

// Splits the points after the leading outline points into runs. A run opens at the first point of
// type 3 or 6 and ends at another type or after a point of mode 5.
std::vector<t_traceBordZR> TracesInternesZR(const t_ImageBase& p_image) {
  std::vector<t_traceBordZR> traces;
  const std::vector<t_pointSordi>& points = p_image.Points();
  bool enCours = false;
  size_t debut = 0;
  while (debut < points.size() && estType1Mode1(points[debut])) ++debut;
  for (size_t i = debut; i < points.size(); ++i) {
    const t_pointSordi& p = points[i];
    if (p.Tipe != 3 && p.Tipe != 6) {
      enCours = false;
      continue;
    }
    if (!enCours) {
      // The density of the opening point is kept for the whole run. It is what tells the sail
      // edges apart later.
      traces.push_back({p.DensiteAv, {}});
      enCours = true;
    }
    // A type 6 point can open or continue a run but adds no coordinates, so a run may end up
    // empty. Coordinates are converted from the cloth frame to the sail's.
    if (p.Tipe == 3) traces.back().points.push_back(p_image.RepereLaizeToRepereVoile({p.X, p.Y}));
    // Tested after the point is stored: the closing point belongs to its run, and the next one
    // opens another.
    if (p.Mode == 5) enCours = false;
  }
  return traces;
}

std::unique_ptr<t_polygone_3d> Poly3dPlatZR(const PolyZR& p) {
  auto r = std::make_unique<t_polygone_3d>();
  for (const t_vect2& v : p) r->ajouter({v[0], v[1], 0});
  return r;
}

// Inserts into the polyline every corner lying within the tolerance of it, at its nearest
// point on the nearest segment.
void InsererCoinsDansBordZR(t_polygone_3d& pv_bord, const t_polygone_3d& p_coins) {
  if (pv_bord.Count() < 2) return;
  const t_vect3 a = pv_bord.get_element(0), b = pv_bord.get_element(pv_bord.Count() - 1);
  const float corde =
      std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  // A thousandth of the chord, but at least 0.001: a chord of 5 gives 0.005, a chord of 0.4 gives
  // 0.001.
  const float tolerance = std::max(corde / 1000, 0.001f);
  for (int32_t c = 0; c < p_coins.Count(); ++c) {
    const t_vect3 X = p_coins.get_element(c);
    int32_t meilleur = -1;
    float dMin = 1e30f;
    t_vect3 proj{};
    // The count is read again for each corner, so a corner just inserted takes part in the search
    // for the following ones.
    for (int32_t k = 0; k + 1 < pv_bord.Count(); ++k) {
      const t_vect3 A = pv_bord.get_element(k), B = pv_bord.get_element(k + 1);
      const t_vect3 AB{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
      const float l2 = AB[0] * AB[0] + AB[1] * AB[1] + AB[2] * AB[2];
      float t = l2 > 0 ? ((X[0] - A[0]) * AB[0] + (X[1] - A[1]) * AB[1] + (X[2] - A[2]) * AB[2]) / l2 : 0;
      t = std::clamp(t, 0.0f, 1.0f);
      const t_vect3 P{A[0] + t * AB[0], A[1] + t * AB[1], A[2] + t * AB[2]};
      const float d =
          std::sqrt((P[0] - X[0]) * (P[0] - X[0]) + (P[1] - X[1]) * (P[1] - X[1]) + (P[2] - X[2]) * (P[2] - X[2]));
      if (d < dMin) dMin = d, meilleur = k, proj = P;
    }
    if (meilleur < 0 || dMin > tolerance) continue;
    // A projection that falls exactly on an end of the segment is already a point of the edge;
    // inserting it would create a zero-length segment.
    if (proj == pv_bord.get_element(meilleur) || proj == pv_bord.get_element(meilleur + 1)) continue;
    pv_bord.inserer(proj, meilleur + 1);
  }
}

// The split zone's virtual leech, head, luff and foot, in edge-code order.
std::array<std::unique_ptr<t_polygone_3d>*, 4> BordsVirtuelsZR(t_arbre_zones& Z) {
  // Hands out the addresses of the owning pointers, so callers can replace the polylines as well
  // as fill them. The position is the edge code minus 10: a tracing of density 12 goes to index 2,
  // the luff.
  t_donneesContourZone& c = Z.f_donneesContour;
  return {&c.f_polyChuteVirtuelleZoneRefendue, &c.f_polyCorneVirtuelleZoneRefendue,
          &c.f_polyGuindantVirtuelleZoneRefendue, &c.f_polyBordureVirtuelleZoneRefendue};
}

}  // namespace

// Develops the split zone through a temporary layer marked as not split, so the split flag and the
// straight-edge settings of p_zone are not altered. With the new method the edges of the split
// zone are passed along as coded polylines, and they come back in the image as internal tracings
// from which the virtual edges are read. Without it, hems are requested from the development
// instead. Null is returned when no copy could be made.
std::unique_ptr<t_ImageBase> zone_panneaux::CalculerPanneauZoneRefendue(t_arbre_zones& p_zone,
                                                                        bool p_AddElementsInternes, bool p_suiviCouture,
                                                                        t_couture* p_coutureRef,
                                                                        bool p_nouvelleMethodePourOurletsZoneRefendue) {
  t_arbre_zones::t_nouveauLayer nouveau = p_zone.CreateNewLayer(false);
  std::unique_ptr<t_arbre_zones> copie = std::move(nouveau.proprietaire);
  if (!copie) return nullptr;
  // The link to the source and the identifier are set before development, as the copy is a new
  // zone that has to stand for p_zone.
  copie->f_copieTemporaireDe = &p_zone;
  copie->SetZoneRefendue(false);
  zone_reglages::SetStraightEdgeOnLeftPanelOfZoneSeams(*copie, false);
  zone_reglages::SetStraightEdgeOnRightPanelOfZoneSeams(*copie, false);
  zone_reglages::SetStraightEdgeOnTopSeam(*copie, false);
  zone_reglages::SetStraightEdgeOnBottomSeam(*copie, false);
  copie->f_identificateurZone = p_zone.f_identificateurZone;

  t_liste_polygone_3d bords, normales;
  t_liste_reels types, premiers;
  if (p_nouvelleMethodePourOurletsZoneRefendue) {
    zone_panneaux::ContourZoneRefendue3d(p_zone, bords);
    const t_polygone_3d* coins =
        p_zone.f_donneesContour.f_contour_zone ? p_zone.f_donneesContour.f_contour_zone->coinsAvecRecou() : nullptr;
    // Running index of each edge's first point when the edges are laid end to end: edges of 5 and
    // 3 points start at 0 and 5.
    int32_t premier = 0;
    for (int32_t e = 0; e < bords.Count(); ++e) {
      t_polygone_3d& bord = *bords.get_element(e);
      // Corners go in before the normals and the start index are computed. Later insertion would
      // leave points without a normal and shift the starts of the following edges.
      if (coins) InsererCoinsDansBordZR(bord, *coins);
      auto n = std::make_unique<t_polygone_3d>();
      for (int32_t k = 0; k < bord.Count(); ++k) n->ajouter(p_zone.CalculNormaleLocaleApprox(bord.get_element(k)));
      normales.ajouter(std::move(n));
      // The code depends on the position in bords, so the edges must arrive as leech, head, luff,
      // foot for the later reading to sort them correctly.
      types.Ajouter(kCodeBordsZR + float(e));
      premiers.Ajouter(float(premier));
      premier += bord.Count();
    }
  }

  t_optionsPanneauDeveloppe o;
  o.p_indicePanneau = 0;
  o.p_suiviExtremitesCoutures = p_suiviCouture;
  o.p_avecRecouvrementCouture = true;
  o.p_avecOurlets = !p_nouvelleMethodePourOurletsZoneRefendue;
  if (p_nouvelleMethodePourOurletsZoneRefendue) {
    // The options point at local lists, which stay alive until the development at the end of this
    // function has returned.
    o.p_listePoly = &bords;
    o.p_listePolyNormales = &normales;
    o.p_listeTypePoly = &types;
    o.p_listeIndicePremierPtPoly = &premiers;
  }
  o.p_AddElementsInternes = p_AddElementsInternes;
  o.p_AvecTracesRecouvrements = p_AddElementsInternes;
  o.p_coutureRef = p_coutureRef;
  o.p_seuilAngleRechercheExtCoutures = kSeuilAngleExtCouturesZR;
  // Ten overrides are set to 0 together, so these kinds of internal elements do not depend on the
  // defaults of the options type.
  for (int32_t* forcage :
       {&o.p_ForceAjoutElemInternesLattes, &o.p_ForceAjoutElemInternesFibres, &o.p_ForceAjoutElemInternesDetails,
        &o.p_ForceAjoutElemInternesContourPatchs, &o.p_ForceAjoutElemInternesContourPatchsExtremites,
        &o.p_ForceAjoutElemInternesContourAdditionalPanels, &o.p_ForceAjoutElemInternesFibresPtsReference,
        &o.p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
        &o.p_ForceAjoutElemInternesMarquagePatchDetails, &o.p_ForceAjoutElemInternesFlatLuffMarks})
    *forcage = 0;
  o.p_ForceInterSectionElemInterneContour = true;
  o.p_avecLissagePince = false;
  o.p_pourCalculerPanneauZoneRefendue = true;
  return zone_panneaux::PanneauDeveloppe(*copie, o, nullptr, nullptr);
}

// Builds in two stages: a provisional outline and empty virtual edges first, then the development
// and the laying of its result. The zone must already have its sail outline, which is copied
// without a test.
void zone_panneaux::ConstruireContourZoneRefendue(t_arbre_zones& p_zone) {
  // Counted at the start, so builds that fail are included.
  ++t_arbre_zones::s_compteurContoursZoneRefendue;
  // Until the flat outline is built, a read of the outline (the development reads the
  // sail edges) gets the sail outline flagged flat, which is also the outcome of a failure.
  p_zone.f_donneesContour.f_contour_zone_refendue = t_contour_zone::copie(*p_zone.f_donneesContour.f_contour_zone);
  p_zone.f_donneesContour.f_contour_zone_refendue->f_is_contour_FlatZone = true;
  for (auto* bord : BordsVirtuelsZR(p_zone)) *bord = std::make_unique<t_polygone_3d>();

  std::unique_ptr<t_ImageBase> image;
  try {
    // Internal elements are off, but the new method is requested: without its coded edges no
    // tracing from 10 to 13 would be there to fill the virtual edges.
    image = zone_panneaux::CalculerPanneauZoneRefendue(p_zone, false, false, nullptr, true);
  } catch (const std::exception&) {
    image.reset();
  }
  if (image) zone_panneaux::PoserContourZoneRefendue(p_zone, *image);
}

// Turns a developed image into the flat outline of the zone. The points are cleaned and closed,
// the sail edges are read and snapped, the corners are found by comparison with the projected
// outline, and the result starts at the first corner. The new outline is installed in the last
// statement, so an early return leaves the previous or provisional one in place.
void zone_panneaux::PoserContourZoneRefendue(t_arbre_zones& p_zone, const t_ImageBase& p_image) {
  const t_ImageBase* image = &p_image;
  if (!p_zone.f_donneesContour.f_contour_zone_refendue) {
    p_zone.f_donneesContour.f_contour_zone_refendue = t_contour_zone::copie(*p_zone.f_donneesContour.f_contour_zone);
    p_zone.f_donneesContour.f_contour_zone_refendue->f_is_contour_FlatZone = true;
  }
  // Emptied at each call because the tracings below are appended; otherwise a second call would
  // double the edges.
  for (auto* bord : BordsVirtuelsZR(p_zone)) *bord = std::make_unique<t_polygone_3d>();
  if (image->Count() == 0) return;

  PolyZR P;
  {
    std::unique_ptr<t_polygone_2d> brut = image->GetPolyContourType1Mode1(nullptr);
    for (const t_vect2& p : brut->Items()) {
      const t_vect2 v = image->RepereLaizeToRepereVoile(p);
      bool double_ = false;
      // Compared with the points kept so far and not just the last one, which also removes a
      // closing copy. The outline is closed again below with one exact copy.
      for (const t_vect2& q : P) double_ = double_ || Dist2ZR(q, v) < kDoublonContourZR * kDoublonContourZR;
      if (!double_) P.push_back(v);
    }
  }
  if (P.size() < 3) return;
  P.push_back(P.front());

  // The sail edges inside the outline.
  {
    t_polygone_2d Pp = VersPolygoneZR(P);
    const t_cadre cadre = Pp.Cadre(true);
    // The snapping tolerance follows the size of the panel: a largest side of 10 gives 0.05.
    const float T = std::max(cadre.hauteur, cadre.largeur) / 200;
    const auto bords = BordsVirtuelsZR(p_zone);
    for (t_traceBordZR& trace : TracesInternesZR(*image)) {
      if (!(trace.densite >= kCodeBordsZR)) continue;
      // Rounded, as the code travels as a real number: 12 gives 2, and a density of 14 gives 4 and
      // is refused.
      const long code = std::lrint(trace.densite - kCodeBordsZR);
      if (code < 0 || code > 3) continue;
      AccrocherPolyligneZR(trace.points, P, T);
      // Several runs with the same code are joined in the order of the image, and the edges lie in
      // the plane z = 0.
      for (const t_vect2& p : trace.points) (*bords[code])->ajouter({p[0], p[1], 0});
    }
  }

  t_contour_zone& zone = *p_zone.f_donneesContour.f_contour_zone;
  const PolyZR Q = VersPolyZR(*zone.Get_polygone_projete());
  const t_polygone_2d* coinsProjetes = zone.coins_projete();
  // Without a usable projected outline no corner can be matched. The virtual edges filled above
  // remain.
  if (Q.size() < 3 || !coinsProjetes || coinsProjetes->Count() < 2) return;
  // Both outlines must turn the same way, or the turning angles compared in the corner search
  // would have opposite signs.
  if (VersPolygoneZR(P).SensRotationIsTrigo() != VersPolygoneZR(Q).SensRotationIsTrigo())
    std::reverse(P.begin(), P.end());
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  const float orientation = sk ? sk->defaultSailOrientation() : 0.0f;
  std::vector<int32_t> indices = CoinsSurDeveloppeZR(P, Q, VersPolyZR(*coinsProjetes), orientation);
  if (indices.empty()) return;

  // Restart at the first corner.
  const int32_t nFerme = int32_t(P.size()) - 1;
  // The first corner becomes index 0 of the new outline, and the other points follow in the same
  // order.
  int32_t depart = indices.front() == nFerme ? 0 : indices.front();
  PolyZR R;
  for (int32_t k = 0; k < nFerme; ++k) R.push_back(P[size_t((depart + k) % nFerme)]);
  R.push_back(R.front());
  for (int32_t& i : indices) {
    // Indices follow the shift. With 8 points and a start at 5, old index 2 becomes -3 and then 5,
    // and R[5] is P[(5 + 5) % 8], the same point P[2].
    i -= depart;
    if (i < 0) i += nFerme;
  }

  auto coins = std::make_unique<t_polygone_3d>();
  auto listeIndices = std::make_unique<t_liste_indice>();
  for (const int32_t i : indices) {
    coins->ajouter({R[size_t(i)][0], R[size_t(i)][1], 0});
    listeIndices->ajouter(i);
  }
  // Corners and indices are closed like the outline: the last corner repeats the first, and its
  // index is nFerme, where R holds its closing copy.
  coins->ajouter(coins->get_element(0));
  listeIndices->ajouter(nFerme);
  auto coinsAvecRecou = std::make_unique<t_polygone_3d>();
  coinsAvecRecou->transfererFrom(*coins);
  auto indicesAvecRecou = std::make_unique<t_liste_indice>();
  for (int32_t k = 0; k < listeIndices->Count(); ++k) indicesAvecRecou->ajouter(listeIndices->get_valeur(k));
  auto plat =
      std::make_unique<t_contour_zone>(std::move(coins), Poly3dPlatZR(R), std::move(listeIndices),
                                       std::move(coinsAvecRecou), std::move(indicesAvecRecou), zone.skeletonParent());
  // Set before the outline is installed, so the zone does not hold an unflagged flat outline.
  plat->f_is_contour_FlatZone = true;
  p_zone.f_donneesContour.f_contour_zone_refendue = std::move(plat);
}

// Meshes the split zone as a single panel. A full copy is made through a memory stream, stripped
// of what would divide it or add to it, rebuilt, and passed to the ordinary panel computation. The
// removals touch the copy and leave p_zone's seams and scripts in place. The node, extremity and
// panel counters are the caller's and are handed straight to that computation.
void zone_panneaux::CalculerPanneauxZoneRefendueUnePiece(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage,
                                                         int32_t& pv_iNoeud, int32_t& pv_iExt, int32_t& pv_NumPano,
                                                         bool p_calculs2d) {
  const t_chaine8 stamp(zones_stamps::kStampCopieMemoire);
  TMemoryStream flux;
  zone_flux::EcrireZoneToStream(p_zone, flux, stamp, rtSingle, false, nullptr, nullptr);
  // The stream stands at its end after writing and has to be rewound before the copy can be read
  // from it.
  flux.SetPosition(0);
  t_arbre_zones::t_nouveauLayer nouveau = p_zone.CreateNewLayer(false);
  // Freed on every way out, an exception included.
  std::unique_ptr<t_arbre_zones> copie = std::move(nouveau.proprietaire);
  copie->f_identificateurZone = p_zone.f_identificateurZone;
  zone_flux::LireZoneFromStream(*copie, flux, stamp, rtSingle, nullptr, false, true, true, false);
  copie->f_copieTemporaireDe = &p_zone;

  while (copie->NbCoutures() > 0) copie->retirer_couture(copie->NbCoutures() - 1, true);
  // The script is emptied as well as the seams, because the rebuild below works on the whole copy
  // and should find no cutting blocks in it.
  if (copie->f_donneesCoutures.f_scriptDecoupe) copie->f_donneesCoutures.f_scriptDecoupe->Vider();
  copie->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 0;
  copie->f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 0;
  while (zone_coutures::NbCouturesOrvane(*copie) > 0)
    zone_coutures::retirer_coutureOrvane(*copie, zone_coutures::NbCouturesOrvane(*copie) - 1);
  if (copie->f_donneesFibres.f_ListeScriptStringSail) copie->f_donneesFibres.f_ListeScriptStringSail->vider();
  if (copie->f_donneesFibres.f_liste_tape) copie->f_donneesFibres.f_liste_tape->vider();
  // Slide scripts are switched off and also emptied, on the four edges; an absent script is passed
  // over.
  copie->f_donneesCoutures.f_scriptSlidesActifs = false;
  for (T_ScriptSlides* script :
       {copie->f_donneesCoutures.f_scriptSlidesHead.get(), copie->f_donneesCoutures.f_scriptSlidesLuff.get(),
        copie->f_donneesCoutures.f_scriptSlidesFoot.get(), copie->f_donneesCoutures.f_scriptSlidesLeech.get()})
    if (script) script->Vider();
  // The zones are joined once the seams and scripts are gone and before the rebuild, which then
  // works on the joined zone.
  zone_reconstruction::Coller_Zones(*copie);
  copie->SetZoneRefendueChecked(false);
  copie->SetZoneRefendue(false);
  zone_reglages::SetStraightEdgeOnLeftPanelOfZoneSeams(*copie, false);
  zone_reglages::SetStraightEdgeOnRightPanelOfZoneSeams(*copie, false);
  zone_reglages::SetStraightEdgeOnTopSeam(*copie, false);
  zone_reglages::SetStraightEdgeOnBottomSeam(*copie, false);
  // Everything is invalidated before rebuilding, since the copy was read with data that belonged
  // to the zone before it was stripped.
  copie->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
  zone_reconstruction::reconstruireZone(*copie, INVALIDE_ALL, true, MR_CURRENTLAYER, nullptr, true, false, nullptr);
  // The copy is rebuilt by now and marked as not split. It is freed when the function returns,
  // while the results remain in the caller's mesh.
  zone_panneaux::calculer_panneaux(*copie, pv_maillage, pv_iNoeud, pv_iExt, pv_NumPano, p_calculs2d, true);
}
