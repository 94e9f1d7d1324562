// What the cutting-script driver does once a block, or the whole script, is laid: a
// narrow last panel spread over its block, finger patches made symmetrical, and panels
// turned to their straightest edge.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/rw_bezier.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_pilote.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/options_panneau_developpe.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"

namespace sr = script_recherche;

namespace {

// Steps of the narrowing of a block whose panels are delimited by seam pairs.
constexpr int32_t kPasMaxRaffinement = 200;
// A steps cap for laying a block again, as in the driver.
constexpr int32_t kEtapesMaxRaffinement = 1000;
// Corner angle of the flat outline whose sides the rotation compares (20 degrees).
constexpr float kAngleCoinRotation = 0.34906584f;
// Flattening angle threshold of the rotation's panels.
constexpr float kSeuilAngleRotation = 0.0349f;
constexpr float kPiRaffinement = 3.14159265358979f;

// Changing seams does not change the zone's own outline, so everything but the outline is dropped,
// for all panels.
void InvaliderZoneRaffinement(t_arbre_zones& z) { z.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL); }

// The last p_nb seams of the zone, freed one by one.
void RetirerCouturesBlocRaffinement(t_arbre_zones& z, int32_t p_nb) {
  // Freeing from the end keeps the indices of the earlier blocks' seams valid. The zone is
  // invalidated after each removal, and a count larger than the seams present just empties the
  // zone.
  for (int32_t k = 0; k < p_nb && z.NbCoutures() > 0; ++k) {
    z.retirer_couture(z.NbCoutures() - 1, /*p_DestroyCouture=*/true);
    InvaliderZoneRaffinement(z);
  }
}

// Lays the block again from the reference it started from; the seam count laid. A step
// that fails to straighten clears pv_redresse.
int32_t ReposerBlocRaffinement(t_arbre_zones& z, const t_reference_decoupe& p_debut, T_BlocScriptDecoupe& b,
                               bool& pv_redresse) {
  // The step counters start afresh, and the starting reference is copied because laying seams
  // changes it; the caller can therefore pass the same p_debut for many passes. pv_redresse is
  // only ever cleared here, so one failed step in any pass stays visible to the caller.
  int32_t n = 0, sortie = 0, iterations = 0;
  t_correction_decoupe precedente, premier;
  auto reference = t_reference_decoupe::copie(p_debut);
  reference->f_nouveauBloc = true;
  z.Script_PreparerPoseCoutureScript();
  for (int32_t etape = 0; etape < kEtapesMaxRaffinement; ++etape) {
    zone_coutures::Script_RechercherReference(z, *reference, b);
    t_correction_decoupe correction;
    zone_coutures::Script_InitialiserCorrection(b, correction, premier, precedente, n);
    bool ok = true;
    zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(z, *reference, b, n, sortie, iterations, ok, correction);
    if (!ok) pv_redresse = false;
    // The correction that this step ended with becomes the previous one for the next step, so this
    // transfer must come before the next initialisation.
    precedente.TransfererFrom(correction);
    if (zone_coutures::Script_ConditionArretBlocScriptRemplie(z, b, n, sortie, iterations)) break;
  }
  return n;
}

t_vect3 Milieu3Raffinement(const t_vect3& a, const t_vect3& b) {
  return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}
t_vect3 Sub3Raffinement(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float Dot3Raffinement(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 Unit3Raffinement(const t_vect3& a) {
  // A null vector stays null instead of giving NaN, and later dot products with it are then 0.
  const float n = std::sqrt(Dot3Raffinement(a, a));
  return n > 0 ? t_vect3{a[0] / n, a[1] / n, a[2] / n} : t_vect3{0, 0, 0};
}

// The mirror image of p about the line (a, d), d a unit vector.
t_vect2 MiroirRaffinement(const t_vect2& p, const t_vect2& a, const t_vect2& d) {
  // The image is twice the foot of the perpendicular minus the point: about the X axis, (3, 2) has
  // foot (3, 0) and image (3, -2). With d not of unit length the foot would be wrong.
  const t_vect2 ap = sr::Sub(p, a);
  const t_vect2 projete = sr::Add(a, sr::Mul(d, sr::Dot(ap, d)));
  return sr::Sub(sr::Mul(projete, 2), p);
}

// Moves the seam's ends to the given plane points and rebuilds it.
void PlacerExtremitesRaffinement(t_arbre_zones& z, t_couture& c, const t_vect2& p1, const t_vect2& p2) {
  if (!c.f_courbe) return;
  const t_vect2 corde = sr::Sub(p2, p1);
  // The direction vector handed over is the chord turned a quarter turn to the left. The seam must
  // be invalidated before it is rebuilt, or its old polyline could be taken as current.
  c.f_courbe->set_p1p2vectDir({p1[0], p1[1], 0}, {p2[0], p2[1], 0}, {-corde[1], corde[0], 0});
  c.invaliderCouture();
  c.reconstruireCouture(z.contour());
}

// The smallest turn, in absolute value, that brings a side of the closed polygon's
// corners onto the X axis; false with fewer than two corners.
bool PlusPetitAngleCoteRaffinement(const t_polygone_2d& p_poly, float& pv_angle) {
  t_polygone_2d poly(p_poly);
  // Works on a copy, closed if its ends are more than 1e-8 apart, so that the last side takes part
  // in the corner search too.
  if (poly.Count() >= 2 && sr::Dist2(poly.premier(), poly.dernier()) > 1e-16f) poly.Ajouter(poly.premier());
  t_liste_vect2 coins;
  poly.RechercherCoinsPoly(&coins, nullptr, kAngleCoinRotation, /*p_contourFerme=*/true,
                           /*p_doublonsPossibles=*/false, nullptr);
  if (coins.Count() < 2) return false;
  bool trouve = false;
  for (int32_t i = 0; i < coins.Count(); ++i) {
    const t_vect2 a = coins.get_element(i), b = coins.get_element((i + 1) % coins.Count());
    t_vect2 d = sr::Sub(b, a);
    if (sr::Dot(d, d) < 1e-16f) continue;
    // A side has no direction here, so it is turned to point towards +X and the angle stays within
    // a quarter turn. A side (-10, 1) becomes (10, -1), whose angle is about -0.1, so a turn of
    // +0.1 lays it flat.
    if (d[0] < 0) d = sr::Mul(d, -1);
    const float m = -std::atan2(d[1], d[0]);
    // The first side is taken whatever pv_angle held on entry; later ones must be strictly
    // smaller. If all sides are degenerate, pv_angle is left untouched and false is returned.
    if (!trouve || std::fabs(m) < std::fabs(pv_angle)) pv_angle = m, trouve = true;
  }
  return trouve;
}

// Finger patches thinner than this are not offset.
constexpr float kEpaisseurMinRaffinement = 1e-4f;
// Corner angle of the edge the finger seams follow (10 degrees).
constexpr float kAngleBordRaffinement = 0.17453292f;
constexpr float kDoublonRaffinement = 1e-5f;

// The edge of the closed outline that starts at the point nearest to the corner nearest
// to p_point and runs, corner to corner, the way that is nearer to +U.
t_polygone_2d BordDepartRaffinement(const t_polygone_2d& C, const t_vect2& p_point) {
  // An empty result stands for failure, which the caller detects by testing for fewer than two
  // points.
  t_polygone_2d E;
  const int32_t n = C.Count() - 1;
  if (n < 3) return E;
  t_liste_vect2 coins;
  C.RechercherCoinsPoly(&coins, nullptr, kAngleBordRaffinement, /*p_contourFerme=*/true, false, nullptr);
  if (coins.Count() == 0) return E;
  const int32_t kc = std::max(coins.Rechercher_indice_point_le_plus_proche(p_point, false), 0);
  const int32_t s = std::clamp(C.Rechercher_indice_point_le_plus_proche(coins.get_element(kc), false), 0, n - 1);
  auto versU = [](t_vect2 d) { return d[0] < 0 ? sr::Mul(d, -1) : d; };
  const t_vect2 suivant = versU(sr::Sub(C.get_element((s + 1) % n), C.get_element(s)));
  const t_vect2 precedent = versU(sr::Sub(C.get_element((s + n - 1) % n), C.get_element(s)));
  // Both directions are folded to x >= 0 and their slopes compared, so a neighbour lying towards
  // -U counts as much as one towards +U. On a tie the outline is followed in its index order.
  const int32_t pas = std::atan2(std::fabs(suivant[1]), suivant[0]) <= std::atan2(std::fabs(precedent[1]), precedent[0])
                          ? 1
                          : -1;
  E.Ajouter(C.get_element(s));
  // The walk ends on the next corner, which belongs to the edge; the limit of n steps stops it
  // after one full turn on an outline whose other points are all smooth.
  for (int32_t k = 1, j = s; k <= n; ++k) {
    j = (j + pas + n) % n;
    E.Ajouter(C.get_element(j));
    if (std::fabs(C.AngleAuPoint(j, true, true)) > kAngleBordRaffinement) break;
  }
  return E;
}

// The seam turned onto the offset line at their single crossing: from the end nearer the
// edge E along the offset line, then along the seam. False unless they cross once.
bool PolyligneSuivantDecalageRaffinement(const t_polygone_2d& S, const t_polygone_2d& D, const t_polygone_2d& E,
                                         t_polygone_2d& Q) {
  std::unique_ptr<t_liste_indice> iS, iD;
  std::unique_ptr<t_liste_vect2> points;
  ListerIntersectionsPolyPoly(S, D, iS, iD, points);
  // With no crossing there is nothing to join, and with several the part to replace would be
  // ambiguous, so both are refused.
  if (!points || points->Count() != 1 || S.Count() < 2) return false;
  const int32_t a = iS->get_valeur(0), d = iD->get_valeur(0);
  const t_vect2 X = points->get_element(0);
  auto distanceBord = [&](const t_vect2& p) {
    t_vect2 proj = p;
    ProjeterPointSurPoly(p, E, proj);
    return sr::Dist2(p, proj);
  };
  // The end of the seam nearer the edge is replaced by the start of the offset line, and the
  // seam's own direction is kept. With a = 2, d = 1 and five seam points, the result is D0 D1 X S3
  // S4 when the first end is the nearer, otherwise S0 S1 S2 X D1 D0.
  if (distanceBord(S.dernier()) > distanceBord(S.premier())) {
    for (int32_t i = 0; i <= d; ++i) Q.Ajouter(D.get_element(i));
    Q.Ajouter(X);
    for (int32_t i = a + 1; i < S.Count(); ++i) Q.Ajouter(S.get_element(i));
  } else {
    for (int32_t i = 0; i <= a; ++i) Q.Ajouter(S.get_element(i));
    Q.Ajouter(X);
    for (int32_t i = d; i >= 0; --i) Q.Ajouter(D.get_element(i));
  }
  // X can fall on a vertex of either line, which would leave a zero-length segment and no end
  // tangent for the seam built from Q.
  Q.retirer_doublons_consecutif(kDoublonRaffinement, false, true);
  return Q.Count() >= 2;
}

// The nearest crossing of the outline ahead of p along p_dir.
bool CroisementDevantRaffinement(const t_polygone_2d& R, const t_vect2& p, const t_vect2& p_dir, t_vect2& pv_point,
                                 int32_t& pv_indice) {
  t_liste_vect2 points;
  t_liste_indice indices;
  IntersectionDroitePolyTous(R, p, p_dir, points, indices);
  bool trouve = false;
  float meilleure = 0;
  for (int32_t i = 0; i < points.Count(); ++i) {
    // p_dir need not be a unit vector: t scales with its length, which does not alter the order of
    // the crossings. The small negative tolerance keeps a point already on the outline as its own
    // crossing.
    const float t = sr::Dot(sr::Sub(points.get_element(i), p), p_dir);
    if (t < -1e-6f) continue;
    if (!trouve || t < meilleure) {
      trouve = true;
      meilleure = t;
      pv_point = points.get_element(i);
      pv_indice = indices.get_valeur(i);
    }
  }
  return trouve;
}

// A plain polyline Bezier seam through Q, both ends carried along their end tangents to
// the outline; nil when either misses it.
std::unique_ptr<t_couture> CouturePolyligneRaffinement(t_arbre_zones& z, const t_polygone_2d& Q,
                                                       const t_polygone_2d& R, float p_recouvrement) {
  const int32_t k = Q.Count() - 1;
  if (k < 1) return nullptr;
  t_res_idpoly res;
  // Each end is extended outwards, from its neighbour through the end point, so the new seam
  // reaches the outline without a kink. The hits go straight into res, which is then completed by
  // hand as if one line had cut the outline.
  if (!CroisementDevantRaffinement(R, Q.premier(), sr::Sub(Q.premier(), Q.get_element(1)), res.point[0],
                                   res.indice[0]) ||
      !CroisementDevantRaffinement(R, Q.dernier(), sr::Sub(Q.dernier(), Q.get_element(k - 1)), res.point[1],
                                   res.indice[1]))
    return nullptr;
  res.nombre = 2;
  res.inter_Ok = true;
  auto c = std::make_unique<t_couture>(&z, res, p_recouvrement, int32_t(bezier), DispoContraintesParDefaut(),
                                       /*p_creeFromScript=*/true, /*p_ContourNonFlatZone=*/false,
                                       /*p_ancragePossibleSurContourEtendu=*/false, 0);
  c->f_TypeCouture = H_Null;
  auto* bz = dynamic_cast<t_courbe_bezier*>(c->f_courbe.get());
  if (!bz) return nullptr;
  bz->SetIsPolyline(true);
  bz->SetCourbeParametree(true);
  for (int32_t j = 0; j <= k; ++j) {
    // Each point goes in just before the last pole, so the poles keep the order of Q. From two
    // poles, the first insertion makes three and the new one has index 1, hence control point 10;
    // the next gets 20.
    const t_vect2 q = Q.get_element(j);
    // Points on the new ends add nothing.
    if (sr::Dist2(q, res.point[0]) < 1e-10f || sr::Dist2(q, res.point[1]) < 1e-10f) continue;
    bz->Insert_pole(bz->ListePoles().Count() - 1);
    bz->Insert_courbe(std::max(0, bz->ListeCourbes().Count() - 1));
    bz->set_point_controle(10 * (bz->ListePoles().Count() - 2), q);
  }
  c->invaliderCouture();
  return c;
}

}  // namespace

// Returns true when the block was laid again because its last panel came out too narrow, with the
// new seam count written back through the reference. Symmetry for finger patches is handled after
// that, on the final seams.
bool zone_coutures::Script_ReaffinerLargeurDernierBloc(t_arbre_zones& p_zone,
                                                       int32_t& p_NbCouturesPoseesDansDernierBloc,
                                                       const t_reference_decoupe& p_ReferenceDebutBloc,
                                                       const t_reference_decoupe& p_LastReferenceUsed,
                                                       T_BlocScriptDecoupe& p_DernierBloc, bool p_EnCours,
                                                       bool& pv_coutureRedresseOk) {
  T_BlocScriptDecoupe& b = p_DernierBloc;
  // The block's width and stop criteria are changed below to steer the new laying, so its values
  // are kept here and put back at the end. They are put back only if each step straightened;
  // otherwise the block keeps the altered values and the caller is told through
  // pv_coutureRedresseOk.
  const T_BlocScriptDecoupe copie(b);
  const int32_t N = p_NbCouturesPoseesDansDernierBloc;
  bool redresse = true, resultat = false;
  // A block with its own stop criterion on the next width or the panel count is left as laid:
  // spreading would override what that criterion asked for.
  const bool critere = b.f_critereArretLargeurPanneauSuivantUtilise || b.f_critereMaxNombrePanneauDansBlocUtilise;
  const bool symetrie = EstPatchDoigts(b.f_typeDecoupe) && b.f_SymmetricalPatch && !critere;
  const int32_t delimitation = zone_delimitation::Get_TypeDelimitationPanneau(p_zone);
  const bool raffiner = b.f_RepartitionLargeurActive && b.f_typeSeparationZone == 1 && !critere &&
                        (!p_EnCours || N >= 1) && (delimitation == 0 || delimitation == 1);
  if (raffiner) {
    // The threshold is a share of the width planned for the next panel: 0.9 with a share of 0.5
    // gives 0.45, so a last panel of 0.3 is spread and one of 0.5 is not.
    const float seuil = b.GetLargeurEvolutivePanneau(N) * b.f_SeuilRepartition_PourcentageLargeurPanneau;
    auto derniere = t_reference_decoupe::copie(p_LastReferenceUsed);
    // Starting at the threshold itself makes the strict comparison below fail, so an exception or
    // a non-positive measure leads to no change.
    float Wl = seuil;
    try {
      const float w =
          Script_LargeurPanneau(p_zone, zone_delimitation::Get_NbPanneaux(p_zone) - 1, derniere.get());
      // A panel that cannot be measured is left as it is.
      if (w > 0) Wl = w;
    } catch (const std::exception&) {
    }
    if (Wl < seuil) {
      if (delimitation == 1) {
        const float W0 = b.f_largeurPanneau;
        const int32_t N0 = zone_delimitation::Get_NbPanneaux(p_zone);
        // One step, taken over all N0 panels, frees a tenth of one panel width for the last panel.
        // The block is laid again at each step until an extra panel appears. With W0 = 1 and N0 =
        // 5 the step is 0.02.
        const float pas = N0 > 0 ? W0 / 10 / float(N0) : 0;
        int32_t i = 0;
        // A width that would reach zero ends the narrowing too.
        while (zone_delimitation::Get_NbPanneaux(p_zone) <= N0 && i < kPasMaxRaffinement &&
               W0 - float(i + 1) * pas > 0) {
          ++i;
          b.f_largeurPanneau = W0 - float(i) * pas;
          RetirerCouturesBlocRaffinement(p_zone, p_NbCouturesPoseesDansDernierBloc);
          p_NbCouturesPoseesDansDernierBloc = ReposerBlocRaffinement(p_zone, p_ReferenceDebutBloc, b, redresse);
        }
        // The last width tried is the one that added a panel, so the block goes back one step: if
        // four steps of 0.02 from 1 were needed, 0.92 is dropped and 0.94 is laid. That costs one
        // more complete laying.
        b.f_largeurPanneau = W0 - float(std::max(i - 1, 0)) * pas;
        RetirerCouturesBlocRaffinement(p_zone, p_NbCouturesPoseesDansDernierBloc);
        p_NbCouturesPoseesDansDernierBloc = ReposerBlocRaffinement(p_zone, p_ReferenceDebutBloc, b, redresse);
      } else {
        RetirerCouturesBlocRaffinement(p_zone, p_NbCouturesPoseesDansDernierBloc);
        // N full panels and the narrow one share their total width equally: four of 1 and one of
        // 0.5 give 4.5 / 5 = 0.9. The limit of N + 1 panels set next keeps rounding from starting
        // another sliver.
        b.f_largeurPanneau = (float(N) * b.f_largeurPanneau + Wl) / float(N + 1);
        b.f_critereMaxNombrePanneauDansBlocUtilise = true;
        b.f_critereMaxNombrePanneauDansBloc = N + 1;
        p_NbCouturesPoseesDansDernierBloc = ReposerBlocRaffinement(p_zone, p_ReferenceDebutBloc, b, redresse);
      }
      resultat = true;
    }
  }
  if (symetrie) zone_coutures::Script_MoveSeamsToGetSymmetricalPatchDoigts(p_zone, b);
  // This must come after the last laying and the symmetry step, since both read the block.
  if (redresse) b.CopierValeurFrom(copie);
  pv_coutureRedresseOk = redresse;
  return resultat;
}

// Finds the patch's axis in 3D, carries it into the reference plane, then moves existing seams to
// match it; the number of seams does not change. When the sail has no skeleton or the zone no
// outline, or the axis vanishes in projection, the seams are left alone.
void zone_coutures::Script_MoveSeamsToGetSymmetricalPatchDoigts(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_Bloc) {
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  t_contour_zone* cz = p_zone.contour();
  if (!sk || !cz || !cz->coins() || !cz->Get_polygone_projete()) return;
  const t_triangle T = sk->GetTriangle();
  const t_vect3 a = Unit3Raffinement(Sub3Raffinement(T.amure, T.ecoute));
  const t_vect3 milieuBas = Milieu3Raffinement(T.ecoute, T.amure);
  const t_vect3 milieuHaut = Milieu3Raffinement(T.corne, T.drisse);
  const t_vect3 v = Unit3Raffinement(Sub3Raffinement(milieuHaut, milieuBas));
  // Rounding can bring the dot product of two unit vectors slightly beyond 1, where acos would
  // give NaN, hence the clamp.
  const float angle = std::acos(std::clamp(Dot3Raffinement(a, v), -1.0f, 1.0f));
  if (!(angle - kPiRaffinement / 2 < kPiRaffinement / 180)) return;

  const t_polygone_3d& coins = *cz->coins();
  const int32_t nc = coins.Count() - 1;
  if (nc < 1) return;
  // G is the mean of the corners, the closing one left out so that the first is not counted twice.
  // It decides whether the axis starts from the middle of the foot or from the middle of the head
  // side.
  t_vect3 G{0, 0, 0};
  for (int32_t i = 0; i < nc; ++i)
    for (int k = 0; k < 3; ++k) G[k] += coins.get_element(i)[k] / float(nc);
  auto dist = [&](const t_vect3& p, const t_vect3& q) { return sr::Dist3(p, q); };
  const bool hautPlusProche = dist(G, milieuHaut) < dist(G, milieuBas);
  const t_vect3 P = hautPlusProche ? milieuHaut : milieuBas;
  const t_vect3 axe = Unit3Raffinement(Sub3Raffinement(hautPlusProche ? milieuBas : milieuHaut, P));
  // c is the distance from G to its furthest corner. It serves as the patch's size, so the
  // tolerance below and the step along the axis scale with the patch.
  float c = 0;
  for (int32_t i = 0; i < nc; ++i) c = std::max(c, dist(G, coins.get_element(i)));
  if (!(Dot3Raffinement(Sub3Raffinement(G, P), a) < c / 1000)) return;
  const t_vect2 a2 = cz->Projeter_Point3d_Sur_PlanRef(P);
  const t_vect3 loin{P[0] + axe[0] * c / 10, P[1] + axe[1] * c / 10, P[2] + axe[2] * c / 10};
  // A direction cannot be projected by itself, so the axis is found from the images of P and of a
  // point c / 10 further along. If both fall on the same place the direction is null and no
  // mirroring is possible.
  const t_vect2 d2 = sr::Unit(sr::Sub(cz->Projeter_Point3d_Sur_PlanRef(loin), a2));
  if (sr::Dot(d2, d2) <= 0) return;

  const int32_t S = p_zone.NbCoutures();
  if (zone_delimitation::Get_NbPanneaux(p_zone) % 2 == 0 && S >= 1) {
    t_couture* milieu = p_zone.get_couture(S / 2 - 1);
    t_liste_vect2 points;
    t_liste_indice indices;
    IntersectionDroitePolyTous(*cz->Get_polygone_projete(), a2, d2, points, indices);
    if (milieu && milieu->f_courbe && points.Count() == 2) {
      const t_vect2 fin = Script_ExtremiteCouture(*milieu, 1);
      const t_vect2 debut = Script_ExtremiteCouture(*milieu, 0);
      const t_vect2 x0 = points.get_element(0), x1 = points.get_element(1);
      // Of the axis's two crossings with the outline, the one nearer the seam's end is used. The
      // end is then set back from it by half the overlap, towards its old position: an overlap of
      // 0.02 gives 0.01.
      const t_vect2 X = sr::Dist2(x0, fin) <= sr::Dist2(x1, fin) ? x0 : x1;
      const t_vect2 vers = sr::Unit(sr::Sub(fin, X));
      PlacerExtremitesRaffinement(p_zone, *milieu, debut, sr::Add(X, sr::Mul(vers, p_Bloc.f_recouvrement / 2)));
    }
  }
  if (S % 2 == 0) {
    // The first half of the seams is the model and is not moved; each takes its partner from the
    // other end. With four seams, 0 is mirrored onto 3 and 1 onto 2. Starts map to starts and ends
    // to ends.
    for (int32_t i = 0; i < S / 2; ++i) {
      t_couture* source = p_zone.get_couture(i);
      t_couture* cible = p_zone.get_couture(S - 1 - i);
      if (!source || !cible) continue;
      const t_vect2 p1 = MiroirRaffinement(Script_ExtremiteCouture(*source, 0), a2, d2);
      const t_vect2 p2 = MiroirRaffinement(Script_ExtremiteCouture(*source, 1), a2, d2);
      PlacerExtremitesRaffinement(p_zone, *cible, p1, p2);
    }
  }
  InvaliderZoneRaffinement(p_zone);
}

// Only the script's last block is looked at, and only if it is a finger patch with a real
// thickness offset. Each seam handled is replaced by one that first follows the last panel's edge
// at a growing offset, then rejoins its old path.
void zone_coutures::Script_ReAjusterCouturesApresPoseScripts(t_arbre_zones& p_zone,
                                                             const t_reference_decoupe& p_LastReferenceUsed) {
  if (!p_zone.f_donneesCoutures.f_scriptDecoupe || p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0) return;
  const T_BlocScriptDecoupe& b =
      *p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(p_zone.f_donneesCoutures.f_scriptDecoupe->Count() - 1);
  if (!EstPatchDoigts(b.f_typeDecoupe) || !(b.f_PatchDoigtsOuBlockThicknessOffset > kEpaisseurMinRaffinement)) return;
  const int32_t P = zone_delimitation::Get_NbPanneaux(p_zone);
  if (P < 1 || !p_zone.contour() || !p_zone.contour()->Get_polygone_projete()) return;
  const t_polygone_2d E = BordDepartRaffinement(zone_contours_panneaux::get_contour_interne(p_zone, P - 1),
                                                p_LastReferenceUsed.f_point);
  if (E.Count() < 2) return;
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  // An offset to the left of an edge run backwards falls on the other side, so the side is chosen
  // from the edge's direction along x. The offset lines then lie on the same side whichever way
  // the edge was walked.
  const bool aGauche = E.dernier()[0] - E.premier()[0] >= 0;
  int32_t k = 0;
  for (int32_t i = 1; p_zone.NbCoutures() - 2 * i >= 0; ++i) {
    // Every second seam is treated, counted from the end: with six seams these are 4, 2 and 0.
    // Replacement is one for one, so the count and these indices hold throughout the loop.
    const int32_t s = p_zone.NbCoutures() - 2 * i;
    // k is the offset's multiple and stops growing past the panel count given; below 1 there is no
    // limit. With a count of 2 and an offset of 0.01, the seams get 0.01, 0.02, 0.02. It grows
    // even when a seam is then skipped, so the next ones keep their spacing.
    if (b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount < 1 || i <= b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount) ++k;
    t_polygone_2d decale;
    E.RecupererPolyRecouvrement(float(k) * b.f_PatchDoigtsOuBlockThicknessOffset, aGauche, &decale);
    decale.retirer_doublons_consecutif(kDoublonRaffinement, false, true);
    if (decale.Count() < 2) continue;
    int32_t ip1 = 0, ip2 = 0;
    decale.LimiterAuContour(R, ip1, ip2, true, false, false, true);
    t_couture* ancienne = p_zone.get_couture(s);
    if (!ancienne || decale.Count() < 2) continue;
    t_polygone_2d Q;
    // Any failure from here to the building of the new seam leaves the old one in place and goes
    // on to the next.
    if (!PolyligneSuivantDecalageRaffinement(ancienne->polygone2d_projection(), decale, E, Q)) continue;
    std::unique_ptr<t_couture> nouvelle = CouturePolyligneRaffinement(p_zone, Q, R, ancienne->f_recouvrement);
    if (!nouvelle) continue;
    // Ownership passes to the zone in the replacement, so a plain pointer is kept to recognise the
    // new seam and rebuild it. Getting that same pointer back means it was not inserted, and it is
    // freed when rendue goes out of scope.
    t_couture* posee = nouvelle.get();
    std::unique_ptr<t_couture> rendue =
        zone_coutures::RemplacerCouture(p_zone, ancienne, std::move(nouvelle));
    if (rendue.get() == posee) continue;  // not in the list: nothing replaced
    rendue.reset();                        // the old seam is freed
    // The rebuild needs the seam to be in the zone, and the zone is invalidated before the next
    // pass asks for polylines again.
    posee->reconstruireCouture(p_zone.contour());
    InvaliderZoneRaffinement(p_zone);
  }
}

// Each panel is flattened and turned as it is set now, and the smallest turn that lays a side flat
// is added to its rotation if it is under the panel's adjustment limit. A second run finds that
// side already flat, so it adds next to nothing.
void zone_coutures::Script_ReAjusterRotationPanneauxApresPoseScripts(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_scriptDecoupe || p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0 ||
      !p_zone.f_donneesPanneaux.f_liste_infosPanneaux)
    return;
  // The panel count and the stored list may differ in length, so only indices present in both are
  // visited.
  const int32_t P = std::min(zone_delimitation::Get_NbPanneaux(p_zone),
                             p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count());
  for (int32_t p = 0; p < P; ++p) {
    t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p);
    if (!info || !info->f_scriptSource) continue;
    const float ajustement = info->f_scriptSource->f_RotatePanelsAdjustement;
    if (!(std::fabs(ajustement) > 1e-6f)) continue;
    t_optionsPanneauDeveloppe o;
    o.p_indicePanneau = p;
    o.p_seuilAngleRechercheExtCoutures = kSeuilAngleRotation;
    std::unique_ptr<t_ImageBase> plat;
    try {
      plat = p_zone.f_parent->PanneauDeveloppe(p_zone, o, nullptr, nullptr);
    } catch (const std::exception&) {
      plat.reset();
    }
    if (!plat) continue;
    std::unique_ptr<t_ImageBase_canvas> canvas = t_ImageBase_canvas::copie(*plat, false);
    canvas->LireFromTypePoint(false, false);
    float maxTakeUp = 0;
    // Take-up and doubles are applied before the outline is read, so the side that is laid flat is
    // one of the finished panel and not of the bare flattening.
    canvas->AppliquerTakeUp(false, maxTakeUp, false);
    canvas->AppliquerDoublesRecous();
    if (!canvas->contour()) continue;
    t_polygone_2d poly(canvas->contour()->Polygone());
    // The present rotation comes first and the flip second. The sign change below relies on this
    // order.
    if (std::fabs(info->f_RotatePanel) >= 1e-6f)
      for (int32_t i = 0; i < poly.Count(); ++i) poly.set_element(i, sr::Rot(poly.get_element(i), info->f_RotatePanel));
    if (info->f_FlipPanel)
      for (int32_t i = 0; i < poly.Count(); ++i) {
        const t_vect2 q = poly.get_element(i);
        poly.set_element(i, {q[0], -q[1]});
      }
    float m = 0;
    if (!PlusPetitAngleCoteRaffinement(poly, m)) continue;
    // The limit is strict and works on the absolute angle: with 0.05 allowed, a turn of -0.03 is
    // applied and one of 0.08 leaves the panel as it was.
    if (std::fabs(m) < std::fabs(ajustement)) {
      // The turn was measured after the flip but is stored as a rotation made before it, and
      // mirroring reverses the sense of rotation. For a flipped panel, a measured +0.03 must
      // therefore be stored as -0.03.
      if (info->f_FlipPanel) m = -m;
      info->f_RotatePanel += m;
    }
  }
}
