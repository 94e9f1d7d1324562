// The flat plans before broadseaming: the sail cut into plain horizontal or vertical
// panels, each developed flat and chained seam to seam; the two free sides give two edges,
// a second development of the sail split down its middle gives the mitre.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/element/plans_a_plat_detail.h"
#include "sail/flat/image_base.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_disposition.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace plans_a_plat_detail {

// The first panel is turned in place until its top seam points along p_direction. A later panel is
// laid by its bottom seam on the top seam kept in p_precedent: point1_bas goes onto p1, the seam
// turns towards p2, then midpoint goes onto midpoint. Seam lengths may differ, so the last move
// shares the difference: a bottom seam of 10.4 on a top seam of 10 overhangs by 0.2 at both ends.
void PlacerPanneau(t_chainePanneau& p_panneau, bool p_premier, const t_vect2& p_direction,
                   const t_haut_precedent& p_precedent) {
  t_ImageBase& P = p_panneau.Panneau();
  const t_indice_points_coutures& c = p_panneau.Coutures();
  if (p_premier) {
    const t_vect2 h1 = p_panneau.Point(c.point1_haut);
    P.Rotation3pts(h1, p_panneau.Point(c.point2_haut), {h1[0] + p_direction[0], h1[1] + p_direction[1]});
    return;
  }
  t_vect2 b1 = p_panneau.Point(c.point1_bas);
  // The argument is the current position minus the target, as it is in MarcherCote; keep that sign
  // when adding a move.
  P.Translation(b1[0] - p_precedent.p1[0], b1[1] - p_precedent.p1[1]);
  // The copy in b1 dates from before the translation, so the pivot has to be read again or the
  // panel would turn about its old corner.
  b1 = p_panneau.Point(c.point1_bas);
  P.Rotation3pts(b1, p_panneau.Point(c.point2_bas), p_precedent.p2);
  const t_vect2 m = Milieu(p_panneau.Point(c.point1_bas), p_panneau.Point(c.point2_bas));
  P.Translation(m[0] - p_precedent.milieu[0], m[1] - p_precedent.milieu[1]);
}

// Copies the top seam by value, so the result outlives the panel and ignores its later moves. Call
// it after PlacerPanneau and before MarcherCote, because the walks shift the panel again.
t_haut_precedent HautPlace(const t_chainePanneau& p_panneau) {
  const t_indice_points_coutures& c = p_panneau.Coutures();
  t_haut_precedent h;
  h.p1 = p_panneau.Point(c.point1_haut);
  h.p2 = p_panneau.Point(c.point2_haut);
  h.milieu = Milieu(h.p1, h.p2);
  return h;
}

// Adds one free side of the panel, from a bottom seam end up to the first top seam end it meets,
// to the running side. With p_recaler the panel is first shifted so that its start falls on the
// end of the previous walk, which keeps the side continuous although the seams may differ in
// length. The panel is left shifted, so two walks on one panel leave it where the second put it.
void MarcherCote(t_chainePanneau& p_panneau, t_coteChaine& pv_cote, bool p_recaler) {
  const t_indice_points_coutures& c = p_panneau.Coutures();
  int32_t id = pv_cote.e ? c.point1_bas : c.point2_bas;
  if (p_recaler) {
    const t_vect2 s = p_panneau.Point(id);
    p_panneau.Panneau().Translation(s[0] - pv_cote.E[0], s[1] - pv_cote.E[1]);
  }
  // The walk must leave the bottom seam behind. Orientation() true means that going forward from
  // point1_bas runs through the seam to point2_bas; a walk starting at point1_bas (e true) then
  // goes backward, and one starting at point2_bas goes forward.
  const bool arriere = p_panneau.Orientation() == pv_cote.e;
  // On a shifted panel this point repeats the end of the previous walk; callers remove such
  // doubles afterwards.
  pv_cote.poly.ajouter(p_panneau.Point(id));
  // A seam end missing from the chain must not walk for ever.
  for (int32_t pas = 0; id != c.point1_haut && id != c.point2_haut && pas < p_panneau.NbPasMax(); ++pas) {
    id = arriere ? p_panneau.Precedent(id) : p_panneau.Suivant(id);
    pv_cote.poly.ajouter(p_panneau.Point(id));
  }
  // The end reached selects the start on the next panel: PlacerPanneau puts point1_bas on the
  // former point1_haut, so a side arriving at point1_haut goes on from point1_bas.
  pv_cote.e = id == c.point1_haut;
  pv_cote.E = pv_cote.poly.dernier();
}

// Compares each point with the last one kept, not with its removed neighbour, so a cluster shrinks
// to its first point. The threshold is a squared distance, and the final point goes too when it
// lies too close to the one kept before it.
void RetirerPointsProches(t_polygone_2d& pv_poly, double p_seuilCarre) {
  int32_t i = 0;
  while (i + 1 < pv_poly.Count()) {
    if (dbl::norm2(dbl::of(pv_poly.get_element(i + 1)) - dbl::of(pv_poly.get_element(i))) < p_seuilCarre)
      pv_poly.supprimer_element(i + 1);
    else
      ++i;
  }
  pv_poly.invalider();
}

// Moves the first point to the origin and turns the last one onto p_direction, so that edges can
// be compared along a common chord. An empty polyline is left alone.
void AlignerSurAxe(t_polygone_2d& pv_poly, const t_vect2& p_direction) {
  if (pv_poly.Count() == 0) return;
  const t_vect2 premier = pv_poly.premier();
  pv_poly.TranslaterDe({-premier[0], -premier[1]});
  const t_vect2 dernier = pv_poly.dernier();
  // When the first and last points coincide the chord has no direction, so the polyline is moved
  // but not turned.
  if (dernier[0] != 0 || dernier[1] != 0) pv_poly.Rotation3pts({0, 0}, dernier, p_direction);
}

// Measures the hollow at each station: a two-point polyline from the station to the first hit of
// the edge along p_direction.
void AjouterCreux(const t_polygone_2d& p_bord, const t_liste_vect2& p_stations, const t_vect2& p_direction,
                  t_liste_polygone_2d& pv_liste) {
  for (const t_vect2& X : p_stations.Items()) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(p_bord, X, p_direction, res);
    auto creux = std::make_unique<t_polygone_2d>();
    creux->ajouter(X);
    // Without a hit the station is repeated, giving a segment of zero length, so the list gains
    // exactly one entry per station and keeps their order.
    creux->ajouter(res.nombre >= 1 ? res.point[0] : X);
    pv_liste.Ajouter(std::move(creux));
  }
}

// Places the interior division points on the chord, not on the edge itself. For a chord from (0,0)
// to (0,8) and p_n = 4 they are (0,2), (0,4) and (0,6); with p_n of 1 or less, or fewer than two
// points, there are none.
void StationsRegulieres(const t_polygone_2d& p_bord, int32_t p_n, t_liste_vect2& pv_stations) {
  if (p_bord.Count() < 2) return;
  const dbl::V2 A = dbl::of(p_bord.premier()), B = dbl::of(p_bord.dernier());
  for (int32_t k = 1; k <= p_n - 1; ++k) pv_stations.ajouter(dbl::single(A + (double(k) / p_n) * (B - A)));
}

}  // namespace plans_a_plat_detail

namespace {

using namespace plans_a_plat_detail;

constexpr const char* kLoggerAvantBroadseaming = "ConstruirePlansPinceAvantBroadseaming";
// Consecutive edge points closer than 1e-4 are one point.
constexpr double kSeuilCarrePointsBordAvant = 1e-8;
// Spikes of the mitre guides: turns within this angle of a half turn.
constexpr float kAnglePointesMiterAvant = 0.017f;
// Relative to the chord of the guide being cleaned: on a chord of 10 the threshold is 0.001.
constexpr float kFractionDoublonsMiterAvant = 1.0f / 10000;

// The outline points of a developed flat panel, cyclic.
class t_chaineImageBaseAvant final : public t_chainePanneau {
public:
  // DerPtContour() is the last outline index, so the walk covers the points 0 to that index. An
  // empty panel gives a count of 0, which Suivant and Precedent test before taking a remainder.
  explicit t_chaineImageBaseAvant(t_ImageBase& p_panneau)
      : t_chainePanneau(p_panneau), f_n(p_panneau.Count() > 0 ? p_panneau.DerPtContour() + 1 : 0) {}
  t_vect2 Point(int32_t p_id) const override { return Panneau().get_pointXY(p_id); }
  int32_t Suivant(int32_t p_id) const override { return f_n > 0 ? (p_id + 1) % f_n : 0; }
  // Adding f_n before the remainder keeps the index positive: with 12 points, the one before 0 is
  // (0 - 1 + 12) % 12 = 11.
  int32_t Precedent(int32_t p_id) const override { return f_n > 0 ? (p_id - 1 + f_n) % f_n : 0; }
  // True when going forward from point1_bas meets pointmid_bas before point2_bas. The second case
  // is a seam that wraps past index 0: with 12 points, a = 10 and b = 2 cover 10, 11, 0, 1, 2, so
  // c = 11 or c = 0 gives true and c = 5 gives false.
  bool Orientation() const override {
    const int32_t a = Coutures().point1_bas, b = Coutures().point2_bas, c = Coutures().pointmid_bas;
    return a < b ? (a <= c && c <= b) : (c < b || c > a);
  }
  // One step more than a full turn, so a walk that can reach its top seam end is not cut short.
  int32_t NbPasMax() const override { return f_n + 1; }
  int32_t NbPoints() const { return f_n; }

private:
  // Number of outline points, 0 for an empty panel; it is fixed at construction, so the panel must
  // not gain or lose outline points meanwhile.
  int32_t f_n;
};

// Copies the outline with an x shift and repeats the first point to close it. The panel itself
// stays where it is, and its later moves do not reach the copy.
std::unique_ptr<t_polygone_2d> ContourFermeAvant(const t_chaineImageBaseAvant& p_panneau, float p_dx) {
  auto contour = std::make_unique<t_polygone_2d>();
  for (int32_t i = 0; i < p_panneau.NbPoints(); ++i) {
    const t_vect2 p = p_panneau.Point(i);
    contour->ajouter({p[0] + p_dx, p[1]});
  }
  if (contour->Count() > 0) contour->ajouter(contour->premier());
  return contour;
}

// A seam reduced to one end, its middle and the other end, copied at the panel's present position.
std::unique_ptr<t_polygone_2d> TroisPointsAvant(const t_chainePanneau& p_panneau, int32_t a, int32_t m, int32_t b) {
  auto poly = std::make_unique<t_polygone_2d>();
  for (int32_t id : {a, m, b}) poly->ajouter(p_panneau.Point(id));
  return poly;
}

// What differs between the chain of the first plan and that of a half development.
struct t_optionsChaineAvant {
  // The outline polylines handed to the development of panel i of nb.
  std::function<void(int32_t i, int32_t nb, const t_polygone_3d*& av, const t_polygone_3d*& ap)> references;
  // The direction of panel 0's top seam, from the panel as developed.
  std::function<t_vect2(const t_chainePanneau&)> directionPremier;
  // Called on every panel once placed, before its side walks.
  std::function<void(const t_chaineImageBaseAvant&)> collecter;
  // Optional output: the vector from point1_haut to point2_haut of panel 0. The half developments
  // leave it null.
  t_vect2* pv_R = nullptr;
};

// Develops and chains every panel of the zone, walking the two sides in order. False when a
// panel cannot be developed or the zone has none.
bool ChainerZoneAvant(t_arbre_zones& p_zone, const t_optionsChaineAvant& p_options, t_coteChaine& pv_cote1,
                      t_coteChaine& pv_cote2) {
  const int32_t nb = zone_delimitation::NbPanneaux(p_zone);
  if (nb <= 0) return false;
  t_haut_precedent precedent;
  for (int32_t i = 0; i < nb; ++i) {
    const t_polygone_3d* av = nullptr;
    const t_polygone_3d* ap = nullptr;
    p_options.references(i, nb, av, ap);
    std::unique_ptr<t_ImageBase> P = zone_panneaux::PanneauDeveloppeSelonCoutures(p_zone, i, true, av, ap);
    // Panels already passed to collecter stay in the caller's list and the sides are half filled,
    // so a caller must discard both on false.
    if (!P || P->Count() == 0) return false;
    // The panel lives for one turn of the loop. What has to last, namely precedent, the side
    // points and the collected polylines, is held as copies.
    t_chaineImageBaseAvant chaine(*P);
    const t_indice_points_coutures& c = chaine.Coutures();
    t_vect2 direction{1, 0};
    if (i == 0) {
      direction = p_options.directionPremier(chaine);
      // For a single panel the vector is read before placement, so its sign still tells how the
      // panel was developed; placement would force it onto directionPremier.
      if (p_options.pv_R && nb == 1)
        *p_options.pv_R = dbl::single(dbl::of(chaine.Point(c.point2_haut)) - dbl::of(chaine.Point(c.point1_haut)));
    }
    PlacerPanneau(chaine, i == 0, direction, precedent);
    if (i == 0 && p_options.pv_R && nb > 1)
      *p_options.pv_R = dbl::single(dbl::of(chaine.Point(c.point2_haut)) - dbl::of(chaine.Point(c.point1_haut)));
    // Taken before the walks below, which shift the panel along each side and would spoil the
    // position the next panel is laid on.
    if (i < nb - 1) precedent = HautPlace(chaine);
    if (p_options.collecter) p_options.collecter(chaine);
    // Panel 0 starts both sides where it lies; later panels are moved to the end of the side being
    // walked, first for one side and then for the other.
    MarcherCote(chaine, pv_cote1, i > 0);
    MarcherCote(chaine, pv_cote2, i > 0);
  }
  return true;
}

// Gives the horizontal direction nearest to the top seam as developed, so placement levels the
// panel by at most a quarter turn and does not turn it end for end. A vertical seam counts as
// pointing to +x.
t_vect2 DirectionSelonHautAvant(const t_chainePanneau& p_panneau) {
  const t_vect2 h1 = p_panneau.Point(p_panneau.Coutures().point1_haut);
  const t_vect2 h2 = p_panneau.Point(p_panneau.Coutures().point2_haut);
  return double(h2[0]) - h1[0] >= 0 ? t_vect2{1, 0} : t_vect2{-1, 0};
}

// Linear search over the first p_n points; dMin = -1 means nothing measured yet. The strict
// comparison keeps the lowest index on a tie. With p_n = 0 it returns 0, so the caller checks the
// count first.
int32_t IndicePlusProche3dAvant(const t_polygone_3d& p_poly, int32_t p_n, const t_vect3& p_point) {
  int32_t meilleur = 0;
  double dMin = -1;
  for (int32_t i = 0; i < p_n; ++i) {
    const double d = dbl::norm2(dbl::of(p_poly.get_element(i)) - dbl::of(p_point));
    if (dMin < 0 || d < dMin) dMin = d, meilleur = i;
  }
  return meilleur;
}

// The shorter way round the outline between the points nearest to a and to b (on a tie the
// way of decreasing index); the two points themselves when it keeps fewer than two.
std::unique_ptr<t_polygone_3d> CheminContourAvant(const t_polygone_3d& p_contour, const t_vect3& a,
                                                  const t_vect3& b) {
  auto chemin = std::make_unique<t_polygone_3d>();
  int32_t n = p_contour.Count();
  // A closing point that repeats the first, within 1e-6, is left out of n; otherwise the modular
  // steps below would count that corner twice.
  if (n >= 2 && dbl::norm2(dbl::of(p_contour.get_element(0)) - dbl::of(p_contour.get_element(n - 1))) < 1e-12) --n;
  if (n >= 1) {
    const int32_t i1 = IndicePlusProche3dAvant(p_contour, n, a), i2 = IndicePlusProche3dAvant(p_contour, n, b);
    // Both counts include the two ends. With n = 10, i1 = 2 and i2 = 5, forward gives 4 points (2,
    // 3, 4, 5) and backward gives 8, so the forward way is taken.
    const int32_t avant = (i2 - i1 + n) % n + 1, arriere = (i1 - i2 + n) % n + 1;
    // A step of n - 1 modulo n goes back by one without a negative index.
    const int32_t pas = avant < arriere ? 1 : n - 1;
    const int32_t nbPoints = std::min(avant, arriere);
    for (int32_t k = 0, i = i1; k < nbPoints; ++k, i = (i + pas) % n) {
      const t_vect3 p = p_contour.get_element(i);
      if (chemin->Count() > 0 && dbl::norm2(dbl::of(p) - dbl::of(chemin->dernier())) < kSeuilCarrePointsBordAvant)
        continue;
      chemin->ajouter(p);
    }
  }
  // This happens when both ends have the same nearest outline point, or when the points kept merge
  // into one; the straight segment still gives a usable boundary.
  if (chemin->Count() < 2) {
    chemin->vider();
    chemin->ajouter(a);
    chemin->ajouter(b);
  }
  return chemin;
}

// What the first plan and the two half developments share. The pointers are borrowed, and
// listePolyResult may be null when no outlines are wanted.
struct t_contexteAvant {
  t_VoileSk* voile = nullptr;
  t_skeleton* sk = nullptr;
  // Number of seams to cut, one less than the number of panels asked for.
  int32_t S = 0;
  // Distance between the ecoute and amure corners, used as the x step that sets the developments
  // apart in the result list.
  float D = 0;
  t_liste_polygone_2d* listePolyResult = nullptr;
};

// The half development H(Zh, k): k = 1 between the middle seam and the leech, 0 between
// the luff and the middle seam. False when a panel cannot be developed.
bool DevelopperDemiZoneAvant(const t_contexteAvant& p_ctx, t_arbre_zones& p_zone, int32_t k,
                             const t_polygone_3d& p_milieu, t_polygone_2d& pv_L, t_polygone_2d& pv_R) {
  t_Contour& bords = p_ctx.sk->contour();
  // G1 is the front edge of the half and G2 its back edge, so the same code serves both halves.
  const t_polygone_3d& G1 = k == 1 ? p_milieu : bords.Polygone_guindant();
  const t_polygone_3d& G2 = k == 1 ? bords.Polygone_chute() : p_milieu;
  if (G1.Count() < 2 || G2.Count() < 2) return false;
  const float l1 = G1.longueur_dev(), l2 = G2.longueur_dev();
  p_zone.f_donneesCoutures.f_idMaillageUtilisePourCalculPince = 1;
  t_contour_zone* contour = p_zone.contour();
  if (!contour || !contour->polygone_projete() || !contour->polygone()) return false;
  for (int32_t j = 1; j <= p_ctx.S; ++j) {
    // Seams join points at equal fractions of the developed lengths of both edges: S = 3 gives
    // 0.25, 0.5 and 0.75. The two points are projected on the reference plane and their line is
    // extended to the projected outline.
    const float f = float(j) / float(p_ctx.S + 1);
    const t_vect2 a = contour->Projeter_Point3d_Sur_PlanRef(G1.PointaRel(f, l1, false));
    const t_vect2 b = contour->Projeter_Point3d_Sur_PlanRef(G2.PointaRel(f, l2, false));
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*contour->polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    // A line that misses the outline adds no seam, so the half may end up with fewer than S + 1
    // panels.
    if (!res.inter_Ok) continue;
    p_zone.ajouter_couture(std::make_unique<t_couture_Geo>(&p_zone, res, 0.0f, DispoContraintesParDefaut(), false,
                                                           p_zone.CouturesHautePrecision(), false, 0));
  }
  // The new seams count only after this rebuild; the outline copy and the panels below are read
  // from the rebuilt zone.
  zone_reconstruction::reconstruireZone(p_zone, INVALIDE_ALL, true, MR_ALL, nullptr, true, false, nullptr);

  std::unique_ptr<t_polygone_3d> contour3d = t_polygone_3d::copie(*p_zone.contour()->polygone());
  // CheminContourAvant still runs from its first point to its second; reversing the indices
  // matters where both ways round tie, as the way of decreasing index wins.
  if (k == 0) contour3d->inverser();
  const std::unique_ptr<t_polygone_3d> B = CheminContourAvant(*contour3d, G1.premier(), G2.premier());
  const std::unique_ptr<t_polygone_3d> T = CheminContourAvant(*contour3d, G1.dernier(), G2.dernier());

  // The first plan stays at x = 0, the leech half moves by D and the luff half by 2D: with D = 4
  // they lie at 0, 4 and 8.
  const float dx = k == 1 ? p_ctx.D : 2 * p_ctx.D;
  // L starts at point1_bas and R at point2_bas, the two ends of panel 0's bottom seam, so the
  // walks climb opposite free sides.
  t_coteChaine L, R;
  L.e = true;
  R.e = false;
  t_optionsChaineAvant options;
  // The bottom path bounds panel 0 where it has no seam below, the top path the last
  // panel where it has none above.
  options.references = [&](int32_t i, int32_t nb, const t_polygone_3d*& av, const t_polygone_3d*& ap) {
    av = i == 0 ? B.get() : nullptr;
    ap = i == nb - 1 ? T.get() : nullptr;
  };
  options.directionPremier = DirectionSelonHautAvant;
  options.collecter = [&](const t_chaineImageBaseAvant& P) {
    if (p_ctx.listePolyResult) p_ctx.listePolyResult->Ajouter(ContourFermeAvant(P, dx));
  };
  if (!ChainerZoneAvant(p_zone, options, L, R)) return false;
  // The collected outlines were shifted by dx when copied; the sides get the same shift here to
  // stay on them.
  L.poly.TranslaterDe({dx, 0});
  R.poly.TranslaterDe({dx, 0});
  // The outputs are written after the chain has succeeded, so a failed half leaves them as they
  // were.
  pv_L.transfererFrom(L.poly);
  pv_R.transfererFrom(R.poly);
  return true;
}

t_vect2 CordeAvant(const t_polygone_2d& p) {
  return p.Count() > 0 ? dbl::single(dbl::of(p.dernier()) - dbl::of(p.premier())) : t_vect2{0, 0};
}

// Q laid on the mitre's chord (same first point, direction and length).
void AjusterSurCordeAvant(t_polygone_2d& pv_Q, const t_polygone_2d& p_Mi) {
  // With fewer than two points there is no chord to fit, and Q stays in its own position.
  if (pv_Q.Count() < 2 || p_Mi.Count() < 2) return;
  // Laying Q's chord on the x axis lets the next scaling stretch it along the chord without
  // changing its offsets. A chord of 8 fitted to one of 10 has x multiplied by 1.25 and y kept.
  AlignerSurAxe(pv_Q, {1, 0});
  const double lQ = dbl::norm(dbl::of(CordeAvant(pv_Q))), lMi = dbl::norm(dbl::of(CordeAvant(p_Mi)));
  if (lQ > 0) pv_Q.Scale({float(lMi / lQ), 1});
  pv_Q.TranslaterDe(p_Mi.premier());
  // Q now starts on the mitre's first point; turning it there from its own chord direction to the
  // mitre's brings the two last points together.
  const t_vect2 q0 = pv_Q.premier(), cQ = CordeAvant(pv_Q), cMi = CordeAvant(p_Mi);
  pv_Q.Rotation3pts(q0, {q0[0] + cQ[0], q0[1] + cQ[1]}, {q0[0] + cMi[0], q0[1] + cMi[1]});
  pv_Q.invalider();
}

void NettoyerGuideMiterAvant(t_polygone_2d& pv_poly) {
  pv_poly.retirer_doublons_consecutif(pv_poly.longueur_corde() * kFractionDoublonsMiterAvant, false, false);
  pv_poly.retirerPointesPolyOuvert(kAnglePointesMiterAvant);
}

// The mitre from the luff-side guide Q and the leech-side guide Mi: each interior point of
// Mi moved off the chord by its offset less Q's there (half of it in mean mode).
void CombinerMiterAvant(t_polygone_2d& pv_Mi, t_polygone_2d& pv_Q, bool p_modeMoyenne) {
  // Q must be fitted while pv_Mi still holds the guide, which is copied and emptied just after.
  AjusterSurCordeAvant(pv_Q, pv_Mi);
  t_polygone_2d P3(pv_Mi);
  pv_Mi.vider();
  NettoyerGuideMiterAvant(P3);
  NettoyerGuideMiterAvant(pv_Q);
  if (P3.Count() == 0) return;
  const dbl::V2 A = dbl::of(P3.premier());
  const dbl::V2 u = dbl::unit(dbl::of(P3.dernier()) - A);
  // Unit normal on the left of the chord; offsets along it are signed, for P3 and Q alike.
  const dbl::V2 n{-u.y, u.x};
  pv_Mi.ajouter(P3.premier());
  for (int32_t i = 1; i + 1 < P3.Count(); ++i) {
    const dbl::V2 P = dbl::of(P3.get_element(i));
    double off = dbl::dot(P - A, n);
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(pv_Q, P3.get_element(i), dbl::single(n), res);
    if (res.nombre >= 1) {
      const double l = dbl::dot(dbl::of(res.point[0]) - A, n);
      // With an offset of 0.30 on Mi and 0.10 on Q, the result is 0.20, or 0.10 in mean mode.
      // Where the normal does not meet Q, the point keeps its own offset.
      off = p_modeMoyenne ? (off - l) / 2 : off - l;
    }
    // The position along the chord is kept and the offset alone replaced; both end points are
    // copied unchanged.
    pv_Mi.ajouter(dbl::single(A + dbl::dot(P - A, u) * u + off * n));
  }
  if (P3.Count() > 1) pv_Mi.ajouter(P3.dernier());
}

// The second plan: the sail split down its middle, each half developed; the mitre goes to
// pv_Mi, and with a half spinnaker the two edges are replaced. False when it cannot be built.
bool CalculerMiterAvant(const t_contexteAvant& p_ctx, bool p_demiSpi, bool p_miterAvecRondBordure,
                        bool p_modeMoyenne, t_polygone_2d& pv_Mi, t_polygone_2d& pv_C, t_polygone_2d& pv_F) {
  // This second plan is local and owns the zones, the middle seam and its polygon used below, so
  // results have to leave through the output polylines.
  auto plan2 = std::make_unique<t_plan_de_coupe>(p_ctx.voile, 1);
  t_arbre_zones* Z2 = plan2->arbre_zones();
  if (!Z2) return false;
  const bool symetrique = p_ctx.sk->Symetrique();
  if (!symetrique && !p_miterAvecRondBordure) Z2 = zone_coutures::CreateZoneSansRondBordure(*Z2);
  t_contour_zone* contour = Z2->contour();
  if (!contour || !contour->polygone_projete()) return false;

  std::unique_ptr<t_couture> M;
  if (symetrique) {
    t_polygone_2d* coins = contour->coins_projete();
    if (!coins || coins->Count() == 0) return false;
    // For a symmetric sail the middle seam is the vertical line through the centre of the corners'
    // bounding box.
    const t_cadre cadre = coins->Cadre(true);
    const t_vect2 centre{float((double(cadre.minX) + cadre.MaxX) / 2), float((double(cadre.minY) + cadre.MaxY) / 2)};
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*contour->polygone_projete(), centre, {0, 1}, res);
    if (res.inter_Ok)
      M = std::make_unique<t_couture>(Z2, res, 0.0f, parabolik, DispoContraintesParDefaut(), false, false, false, 0);
  } else {
    M = zone_coutures::FindVerticalCurveAtMidSail(*Z2, 0.0f, DispoContraintesParDefaut(), p_miterAvecRondBordure);
  }
  if (!M) return false;
  // M is moved into the zone below; the raw pointer is kept because the rebuild still needs to
  // name this seam.
  const t_couture* milieu = M.get();
  try {
    // Read beforehand, because moving M in the same call could empty it before its overlap is
    // read.
    const float recou = M->f_recouvrement;
    zone_reconstruction::Couper_Zone(*Z2, std::move(M), recou, true);
  } catch (const std::logic_error&) {
    return false;
  }
  Z2->invaliderZone(INVALIDE_COUTURES, nullptr, PI_ALL);
  zone_reconstruction::reconstruireZone(*Z2, INVALIDE_COUTURES, true, MR_ALL, milieu, true, false, nullptr);
  if (!Z2->branche_a() || !Z2->branche_b() || !Z2->couture_fille()) return false;
  const t_polygone_3d& polyMilieu = Z2->couture_fille()->polygone3d();

  t_polygone_2d L, R;
  // One half is enough for a symmetric sail: the left side of the developed half is taken directly
  // as the mitre, without a second guide to combine.
  if (symetrique) {
    if (!DevelopperDemiZoneAvant(p_ctx, *Z2->branche_b(), 1, polyMilieu, L, R)) return false;
    pv_Mi.transfererFrom(L);
    if (p_demiSpi) {
      pv_C.transfererFrom(R);
      pv_F.transfererFrom(R);
      // With the chord laid on the y axis, negating x mirrors the edge about its own chord.
      AlignerSurAxe(pv_F, {0, -1});
      pv_F.Scale({-1, 1});
      pv_F.invalider();
    }
    return true;
  }
  // Which branch holds the leech half depends on p_miterAvecRondBordure, so the two are exchanged
  // here before the halves are developed.
  t_arbre_zones* Z2a = p_miterAvecRondBordure ? Z2->branche_b() : Z2->branche_a();
  t_arbre_zones* Z2b = p_miterAvecRondBordure ? Z2->branche_a() : Z2->branche_b();
  if (!DevelopperDemiZoneAvant(p_ctx, *Z2a, 1, polyMilieu, L, R)) return false;
  pv_Mi.transfererFrom(L);
  t_polygone_2d L0, Q;
  if (!DevelopperDemiZoneAvant(p_ctx, *Z2b, 0, polyMilieu, L0, Q)) return false;
  // Mi is the left side of the leech half and Q the right side of the luff half: the same middle
  // seam developed from each side.
  CombinerMiterAvant(pv_Mi, Q, p_modeMoyenne);
  return true;
}

void ViderSiPresenteAvant(t_liste_polygone_2d* p_liste) {
  if (p_liste) p_liste->vider();
}

void MiroirXAvant(t_polygone_2d& pv_poly) {
  pv_poly.Scale({-1, 1});
  pv_poly.invalider();
}

void MiroirYAvant(t_polygone_2d& pv_poly) {
  pv_poly.Scale({1, -1});
  pv_poly.invalider();
}

}  // namespace

void ConstruirePlansPinceAvantBroadseaming(t_VoileSk* p_voile, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                           std::unique_ptr<t_polygone_2d>& p_bordDroit,
                                           std::unique_ptr<t_polygone_2d>& p_miter,
                                           std::unique_ptr<t_polygone_2d>& p_bordGauche,
                                           t_liste_polygone_2d* p_listeCreuxDroit,
                                           t_liste_polygone_2d* p_listeCreuxMiter,
                                           t_liste_polygone_2d* p_listeCreuxGauche,
                                           t_liste_polygone_2d* p_listePolyResult,
                                           t_liste_polygone_2d* p_listeCouturesDev, int32_t p_nbPanneaux,
                                           int32_t p_edgesDivisionCount, bool p_horizontal, bool p_demiSpi,
                                           bool p_miterAvecRondBordure, bool p_modeMoyenne) {
  p_plan.reset();
  ViderSiPresenteAvant(p_listeCreuxDroit);
  ViderSiPresenteAvant(p_listeCreuxMiter);
  ViderSiPresenteAvant(p_listeCreuxGauche);
  if (!p_voile) return;

  t_contexteAvant ctx;
  ctx.voile = p_voile;
  ctx.sk = p_voile->skeleton();
  // S seams cut S + 1 panels, so 6 panels ask for 5 seams.
  ctx.S = p_nbPanneaux - 1;
  ctx.listePolyResult = p_listePolyResult;

  // Nothing is half-built: without a panel chain every edge is "not available".
  auto echec = [&](const std::string& p_raison) {
    p_bordDroit.reset();
    p_miter.reset();
    p_bordGauche.reset();
    ViderSiPresenteAvant(p_listePolyResult);
    ViderSiPresenteAvant(p_listeCouturesDev);
    LogToAttachedAppenders(WARN_LEVEL, kLoggerAvantBroadseaming,
                           std::string(p_horizontal ? "Horizontal" : "Vertical") +
                               " flat plan before broadseaming not available: " + p_raison);
  };

  auto plan = std::make_unique<t_plan_de_coupe>(p_voile, 1);
  t_arbre_zones* Z = plan->arbre_zones();
  if (Z) {
    Z->f_donneesCoutures.f_idMaillageUtilisePourCalculPince = 1;
    zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*Z, p_horizontal, ctx.S);
  }
  ViderSiPresenteAvant(p_listePolyResult);
  ViderSiPresenteAvant(p_listeCouturesDev);
  if (!Z || !ctx.sk) {
    echec("the sail has no outline");
    return;
  }
  const t_triangle coins = ctx.sk->GetTriangle();
  ctx.D = float(dbl::norm(dbl::of(coins.ecoute) - dbl::of(coins.amure)));

  std::unique_ptr<t_polygone_3d> refChute, refGuindant;
  // These reversed copies are passed on as raw pointers, so they must live until the chain below
  // is finished. Horizontal panels get null references.
  if (!p_horizontal) {
    refGuindant = t_polygone_3d::copie(ctx.sk->contour().Polygone_guindant());
    refGuindant->inverser();
    refChute = t_polygone_3d::copie(ctx.sk->contour().Polygone_chute());
    refChute->inverser();
  }

  t_coteChaine F, C;
  // F climbs from point2_bas and C from point1_bas, at opposite ends of panel 0's bottom seam.
  F.e = false;
  C.e = true;
  t_vect2 R{1, 0};
  t_optionsChaineAvant options;
  // Panel 0 lies along the luff: the luff bounds it where it has no seam, the leech the
  // last panel.
  options.references = [&](int32_t, int32_t, const t_polygone_3d*& av, const t_polygone_3d*& ap) {
    av = refGuindant.get();
    ap = refChute.get();
  };
  const t_vect2 directionPremier = p_horizontal ? t_vect2{-1, 0} : t_vect2{1, 0};
  options.directionPremier = [&](const t_chainePanneau&) { return directionPremier; };
  options.collecter = [&](const t_chaineImageBaseAvant& P) {
    const t_indice_points_coutures& c = P.Coutures();
    if (p_listePolyResult) p_listePolyResult->Ajouter(ContourFermeAvant(P, 0));
    if (p_listeCouturesDev) {
      p_listeCouturesDev->Ajouter(TroisPointsAvant(P, c.point1_haut, c.pointmid_haut, c.point2_haut));
      p_listeCouturesDev->Ajouter(TroisPointsAvant(P, c.point1_bas, c.pointmid_bas, c.point2_bas));
    }
  };
  options.pv_R = &R;
  if (!ChainerZoneAvant(*Z, options, F, C)) {
    echec(zone_delimitation::NbPanneaux(*Z) <= 0 ? "the sail gives no panel"
                                                 : "a panel could not be developed");
    return;
  }

  t_polygone_2d Mi;
  // With a half spinnaker this call also overwrites C.poly and F.poly, so cleaning and copying the
  // edges has to come after it.
  if (!CalculerMiterAvant(ctx, p_demiSpi, p_miterAvecRondBordure, p_modeMoyenne, Mi, C.poly, F.poly)) {
    echec("the mitre could not be developed");
    return;
  }

  for (t_polygone_2d* cote : {&F.poly, &Mi, &C.poly}) RetirerPointsProches(*cote, kSeuilCarrePointsBordAvant);
  // The copies are aligned for measuring, while C.poly, Mi and F.poly keep their place beside the
  // panels for the result list.
  auto droit = std::make_unique<t_polygone_2d>(C.poly);
  auto miter = std::make_unique<t_polygone_2d>(Mi);
  auto gauche = std::make_unique<t_polygone_2d>(F.poly);
  const t_vect2 axe = p_horizontal ? t_vect2{0, 1} : t_vect2{-1, 0};
  for (t_polygone_2d* bord : {droit.get(), miter.get(), gauche.get()}) AlignerSurAxe(*bord, axe);
  // The three edges come last in the list, after the panel outlines of the first plan and of the
  // developed halves.
  if (p_listePolyResult)
    for (const t_polygone_2d* cote : {&C.poly, &Mi, &F.poly})
      p_listePolyResult->Ajouter(std::make_unique<t_polygone_2d>(*cote));
  // With several panels R lies along directionPremier: a seam of length 3 gives R[0] = -3 for
  // horizontal panels and 3 for vertical ones, and both mirror the edges. With a single panel the
  // sign comes from the panel as developed.
  const bool miroir = p_horizontal ? R[0] < 0 : -double(R[0]) < 0;
  for (t_polygone_2d* bord : {droit.get(), miter.get(), gauche.get()})
    if (miroir) p_horizontal ? MiroirXAvant(*bord) : MiroirYAvant(*bord);

  // Perpendicular to the aligned chords: edges set along y are measured along x, and edges set
  // along x are measured along y.
  const t_vect2 directionCreux = p_horizontal ? t_vect2{1, 0} : t_vect2{0, 1};
  const std::pair<const t_polygone_2d*, t_liste_polygone_2d*> mesures[] = {
      {droit.get(), p_listeCreuxDroit}, {gauche.get(), p_listeCreuxGauche}, {miter.get(), p_listeCreuxMiter}};
  for (const auto& [bord, liste] : mesures) {
    if (!liste) continue;
    t_liste_vect2 stations;
    // Stations are taken after alignment and mirroring, so they share the frame of the edge they
    // are measured on.
    StationsRegulieres(*bord, p_edgesDivisionCount, stations);
    AjouterCreux(*bord, stations, directionCreux, *liste);
  }
  // Ownership passes to the caller at the very end, when nothing more can fail through echec.
  p_bordDroit = std::move(droit);
  p_miter = std::move(miter);
  p_bordGauche = std::move(gauche);
  p_plan = std::move(plan);
}
