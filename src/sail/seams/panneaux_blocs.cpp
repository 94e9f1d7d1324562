// Panels of patch-block layouts (panel 0 the whole zone, one patch per seam) and of
// webbing layouts (one straight strip per webbing seam).

#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace contours_panneaux;

namespace {

// A seam bulging less than this part of its chord takes the local perpendicular.
constexpr float kRapportFlecheCoutureDroite = 0.1f;

// Copies one outline into both the with-overlap and the without-overlap slot of panel p, since the
// patch and webbing builders run no separate overlap step; the seam positions are doubled in the
// same way. The slots for p must exist beforehand: the general builder calls AssurerPanneau before
// it hands over to these layouts.
void StockerPanneauBloc(t_arbre_zones& Z, int32_t p, const t_polygone_2d& W2, const t_polygone_3d& W3,
                        const t_polygone_2d& coins2, const t_polygone_3d& coins3, const t_polygone_2d& coinsRecou2,
                        const t_polygone_3d& coinsRecou3, const t_liste_entiers& positions,
                        const t_liste_entiers& virtuelles) {
  Z.f_donneesPanneaux.f_contoursInternes->set_element(p, std::make_unique<t_polygone_2d>(W2));
  Z.f_donneesPanneaux.f_contoursInternesSansRecou->set_element(p, std::make_unique<t_polygone_2d>(W2));
  Z.f_donneesPanneaux.f_coinsInternes->set_element(p, std::make_unique<t_polygone_2d>(coins2));
  Z.f_donneesPanneaux.f_coinsInternesAvecRecou->set_element(p, std::make_unique<t_polygone_2d>(coinsRecou2));
  Z.f_donneesPanneaux.f_contoursInternes3D->Items()[size_t(p)] = std::make_unique<t_polygone_3d>(W3);
  Z.f_donneesPanneaux.f_contoursInternes3DSansRecou->Items()[size_t(p)] = std::make_unique<t_polygone_3d>(W3);
  Z.f_donneesPanneaux.f_coinsInternes3D->Items()[size_t(p)] = std::make_unique<t_polygone_3d>(coins3);
  Z.f_donneesPanneaux.f_coinsInternes3DAvecRecou->Items()[size_t(p)] = std::make_unique<t_polygone_3d>(coinsRecou3);
  Z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne->Items()[size_t(p)] =
      t_liste_entiers::copie(positions);
  Z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou->Items()[size_t(p)] =
      t_liste_entiers::copie(positions);
  Z.f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne->Items()[size_t(p)] =
      t_liste_entiers::copie(virtuelles);
  // Set last, once the slots are filled: the getters serve the cached entries without a rebuild as
  // soon as this flag is true.
  Z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(p, true);
}

// Fills panel p with empty polygons and lists and, through StockerPanneauBloc, marks it valid. The
// two builders below call it first, so an early return leaves a valid empty panel and not the
// result of an earlier build.
void ViderPanneau(t_arbre_zones& Z, int32_t p) {
  const t_polygone_2d vide2;
  const t_polygone_3d vide3;
  const t_liste_entiers vide;
  StockerPanneauBloc(Z, p, vide2, vide3, vide2, vide3, vide2, vide3, vide, vide);
}

}  // namespace

// Finds the outline vertex that tells on which side of the seam the patch lies. A line through the
// seam's middle point R, turned towards vertex r, is cut with outline Cp, and the vertex nearest
// the far cut is returned. With fewer than two seam points, or a number of cuts other than two, r
// comes back unchanged.
int32_t zone_contours_panneaux::PositionSurCouture2d(const t_polygone_2d& Cp, t_couture& p_couture,
                                                     int32_t r) {
  const t_polygone_2d& s2 = p_couture.polygone2d_projection();
  if (s2.Count() < 2) return r;
  const t_vect2 M = Fois(Plus(s2.premier(), s2.dernier()), 0.5f);
  int32_t iAvant = 0;
  const t_vect2 R = s2.PointaRel(0.5f, s2.longueur_dev(), iAvant, false);
  t_vect2 v = Moins(R, M);
  // v is so far the offset from the chord's middle to R. When small it gives a poor direction:
  // with a chord of 10, an offset of 0.8 is under the limit of 1 and the perpendicular is taken,
  // while 1.5 keeps the offset.
  if (std::sqrt(Scalaire(v, v)) < kRapportFlecheCoutureDroite * s2.longueur_corde()) {
    const int32_t i = s2.Rechercher_indice_point_le_plus_proche(R, true);
    v = s2.GetPerpLocale(std::max(0, i), /*p_polyFerme=*/false, /*p_CalcPerpUsingAftPt=*/false);
    normer_2d(v);
  }
  // The sign of v follows the reference vertex, not the way the seam bulges. An r outside the
  // outline falls back on the plane's origin.
  const t_vect2 reference = (r >= 0 && r < Cp.Count()) ? Cp.get_element(r) : t_vect2{0, 0};
  if (Scalaire(v, Moins(reference, R)) < 0) v = Fois(v, -1);
  t_res_idpoly res;
  IntersectionDroitePolyDeuxExtremes(Cp, R, v, res);
  if (res.nombre != 2) return r;
  // No order of the two cuts is assumed: the one further along v is kept.
  const t_vect2 X = Scalaire(Moins(res.point[1], res.point[0]), v) > 0 ? res.point[1] : res.point[0];
  return Cp.Rechercher_indice_point_le_plus_proche(X, true);
}

// Panel 0 is the zone's own outline. Panel p is closed by seam p - 1 and the part of the outline
// that runs from the seam's end (f_ip2) back to its start (f_ip1). A p beyond the seam count keeps
// the empty panel.
void zone_contours_panneaux::CalculerContoursEtCoinsInternesPatchBloc(t_arbre_zones& p_zone, int32_t p,
                                                                      int32_t r) {
  t_contour_zone& C = *p_zone.contour();
  const t_polygone_2d& Cp = *C.Get_polygone_projete();
  const t_polygone_3d& C3 = *C.f_polygone;
  ViderPanneau(p_zone, p);
  if (p == 0) {
    t_liste_entiers V;
    CouturesVirtuellesSansCouture(C, V);
    const t_polygone_2d& coins2 = *C.Get_coins_projete();
    StockerPanneauBloc(p_zone, 0, Cp, C3, coins2, *C.f_coins, coins2, *C.f_coins, t_liste_entiers(), V);
    return;
  }
  if (p - 1 >= p_zone.NbCoutures()) return;
  t_couture& S = *p_zone.get_couture(p - 1);
  const t_polygone_3d& s3 = S.polygone3d();
  t_travailContour T;
  // The last corner index closes the list and is left out, so that the first corner is not marked
  // twice.
  for (int32_t i = 0; i + 1 < C.f_indices_coins->Count(); ++i) T.Kc.ajouter(C.f_indices_coins->get_valeur(i));
  for (int32_t i = 0; C.f_indices_coinsAvecRecou && i + 1 < C.f_indices_coinsAvecRecou->Count(); ++i)
    T.Kpc.ajouter(C.f_indices_coinsAvecRecou->get_valeur(i));
  T.Q.ajouter(0);
  T.Qp.ajouter(0);
  T.B.ajouter(0);
  for (const t_vect3& q : s3.Items()) T.ajouterPoint(C.Projeter_Point3d_Sur_PlanRef(q), q);
  const int32_t dernier = std::max(0, T.dernier());
  T.Q.ajouter(dernier);
  T.Qp.ajouter(dernier);
  T.E.ajouter(dernier);
  const int32_t u = zone_contours_panneaux::PositionSurCouture2d(Cp, S, r);
  const int32_t ip1 = S.f_ip1, ip2 = S.f_ip2;
  // True when a walk with rising indices from ip2 meets u before ip1, wrapping included. With ip2
  // = 10 and ip1 = 40, u = 25 gives forward and u = 50 backward; with ip2 = 40 and ip1 = 10, u =
  // 45 gives forward across the closing point.
  const bool avant = (u >= ip2 && ip1 >= u) || (ip1 >= u && ip2 >= ip1) || (ip2 >= ip1 && u >= ip2);
  AjouterPortionContourZone(T, Cp, C3, ip2, ip1, avant, &T.V);
  if (T.W2.Count() > 0) T.ajouterPoint(T.W2.premier(), T.W3.premier());
  // The position lists go along so that they keep pointing at the same vertices; the corners are
  // read from them just after.
  SupprimerPointsDoublesContourInterne(T.W2, &T.W3, {&T.Q, &T.Qp, &T.B, &T.E, &T.V});
  t_polygone_2d coins2, coinsRecou2;
  t_polygone_3d coins3, coinsRecou3;
  PolygonesCoins(T, T.Q, coins2, coins3);
  PolygonesCoins(T, T.Qp, coinsRecou2, coinsRecou3);
  SupprimerPointsDoublesContourInterne(T.W2, &T.W3, {&T.B, &T.E, &T.V});
  // Q holds the two seam ends first and the outline corners after them, so a corner lying on a
  // seam end can repeat it without being its neighbour.
  SupprimerPointsRepetesCoins(coins2, coins3);
  SupprimerPointsRepetesCoins(coinsRecou2, coinsRecou3);
  t_liste_entiers positions, virtuelles;
  positions.ajouter(T.B.get_valeur(0));
  positions.ajouter(T.E.get_valeur(0));
  virtuelles.transfererFrom(T.V);
  StockerPanneauBloc(p_zone, p, T.W2, T.W3, coins2, coins3, coinsRecou2, coinsRecou3, positions, virtuelles);
}

// Panel p is the strip of the p-th seam of type H_Sangle, counted from 0. The outline has 9
// points: the seam's start, one long side, the seam's end, the other long side and the start
// again. If there is no such seam, or it has no points, the panel stays empty.
void zone_contours_panneaux::CalculerContoursEtCoinsInternesSangle(t_arbre_zones& p_zone, int32_t p) {
  ViderPanneau(p_zone, p);
  t_couture* S = nullptr;
  for (int32_t i = 0, rang = 0; i < p_zone.NbCoutures(); ++i) {
    if (p_zone.get_couture(i)->TypeCouture() != H_Sangle) continue;
    // The rank counts webbing seams alone: in a list of one other seam followed by two webbings, p
    // = 1 selects the seam at index 2.
    if (rang++ == p) {
      S = p_zone.get_couture(i);
      break;
    }
  }
  if (!S) return;
  const t_polygone_3d& s3 = S->polygone3d();
  if (s3.Count() < 1) return;
  t_contour_zone& C = *p_zone.contour();
  const t_vect3 P0 = s3.premier(), P1 = s3.dernier();
  // The overlap value is the strip's full width, half on either side: 0.05 gives h = 0.025.
  const float L = s3.longueur_dev(), h = S->f_recouvrement / 2;
  const t_vect3 n = couture_ops::GetNormalePt(*S, 0);
  t_vect3 t = Moins3(P1, P0), w;
  normer_3d(t);
  produit_vectoriel_3d(n, t, w);
  normer_3d(w);
  auto point = [&](float l, float e) { return Plus3(Plus3(P0, Fois3(t, l)), Fois3(w, e)); };
  t_polygone_3d W3;
  for (const t_vect3& q : {P0, point(0, h), point(0.5f * L, h), point(L, h), P1, point(L, -h), point(0.5f * L, -h),
                           point(0, -h), P0})
    W3.ajouter(q);
  t_polygone_2d W2;
  for (const t_vect3& q : W3.Items()) W2.Ajouter(C.Projeter_Point3d_Sur_PlanRef(q));
  t_polygone_2d coins2;
  t_polygone_3d coins3;
  // Positions 2 and 6, halfway along the long sides, are no corners; the final 0 closes the
  // polygon.
  for (int32_t k : {0, 1, 3, 4, 5, 7, 0}) {
    coins2.Ajouter(W2.get_element(k));
    coins3.ajouter(W3.get_element(k));
  }
  // 0 and 4 are the places of P0 and P1 in W3.
  t_liste_entiers positions;
  positions.ajouter(0);
  positions.ajouter(4);
  StockerPanneauBloc(p_zone, p, W2, W3, coins2, coins3, coins2, coins3, positions, t_liste_entiers());
}
