// A branch's outline once its parent zone is cut: the parent's zone seam closes it, with
// half its overlap taken off.

#include <memory>
#include <utility>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/panneaux_recouvrement.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace contours_panneaux;

// Works in place on the branch's outline, which is stored closed, its last point repeating the
// first. The closing point is removed, the seam's inner points are appended in the outline's
// direction, and the outline is closed again; the overlap cut then runs on that result.
void zone_panneaux::DecouperContourParCouture(t_arbre_zones& p_zone, t_couture& p_coutureFille,
                                              float p_demiRecouvrement, t_arbre_zones& p_zoneParent) {
  t_contour_zone& C = *p_zone.f_donneesContour.f_contour_zone;
  if (!C.f_polygone || !C.f_indices_coins) return;
  t_polygone_3d& poly = *C.f_polygone;
  const t_polygone_3d& s3 = p_coutureFille.polygone3d();
  if (poly.Count() > 1) poly.supprimer_element(poly.Count() - 1);
  if (poly.Count() == 0) return;
  // Index of the point where the seam starts. An outline A B C D A gives 3 once its closing point
  // is gone.
  const int32_t debutCouture = poly.Count() - 1;
  // The seam must run from the outline's last point back to its first, so it is taken in its own
  // order when its first point lies nearer the last one.
  const bool dansLOrdre =
      s3.Count() > 0 && DistCarree3(s3.premier(), poly.dernier()) < DistCarree3(s3.premier(), poly.premier());
  // The seam's two end points are skipped because the outline's own ends stand for them: a seam of
  // five points adds 1, 2, 3, or 3, 2, 1 when reversed.
  for (int32_t k = 1; k + 1 < s3.Count(); ++k)
    poly.ajouter(s3.get_element(dansLOrdre ? k : s3.Count() - 1 - k));
  poly.ajouter(poly.premier());
  const int32_t fermeture = poly.Count() - 1;
  t_liste_indice Q;
  // The last corner is the old closing index, which no longer closes anything; the new one
  // replaces it.
  for (int32_t i = 0; i + 1 < C.f_indices_coins->Count(); ++i) Q.ajouter(C.f_indices_coins->get_valeur(i));
  Q.ajouter(fermeture);

  if (p_demiRecouvrement > 0 && s3.Count() >= 2) {
    t_contour_zone& Cparent = *p_zoneParent.contour();
    const t_polygone_2d& Cpp = *Cparent.Get_polygone_projete();
    // Finds the parent outline segment that a seam end runs into, by prolonging the seam past that
    // end. If nothing is crossed ahead, the segment nearest to the end is used.
    auto indiceExtremite = [&](bool p_debut) {
      const int32_t n = s3.Count();
      const t_vect2 ext = Cparent.Projeter_Point3d_Sur_PlanRef(s3.get_element(p_debut ? 0 : n - 1));
      for (int32_t k = 1; k < n; ++k) {
        const t_vect2 q = Cparent.Projeter_Point3d_Sur_PlanRef(s3.get_element(p_debut ? k : n - 1 - k));
        // A point merged with the end gives no direction, so the next one inward is tried.
        if (Confondus(q, ext)) continue;
        t_croisement x;
        if (CroisementDroitDevant(Cpp, ext, Moins(ext, q), x)) return x.segContour;
        break;
      }
      return Cpp.trouveIndiceDepSegmentPlusProche(ext);
    };
    int32_t ip1 = indiceExtremite(true), ip2 = indiceExtremite(false);
    // The seam was read in its own order; the swap puts both indices in the branch outline's
    // order.
    if (!dansLOrdre) std::swap(ip1, ip2);
    t_travailContour T;
    for (const t_vect3& p : poly.Items()) T.ajouterPoint(Cparent.Projeter_Point3d_Sur_PlanRef(p), p);
    T.Q.transfererFrom(Q);
    if (C.f_indices_coinsAvecRecou)
      for (int32_t i = 0; i + 1 < C.f_indices_coinsAvecRecou->Count(); ++i)
        T.Qp.ajouter(C.f_indices_coinsAvecRecou->get_valeur(i));
    if (Cparent.f_indices_coins)
      for (int32_t i = 0; i + 1 < Cparent.f_indices_coins->Count(); ++i)
        T.Kc.ajouter(Cparent.f_indices_coins->get_valeur(i));
    if (Cparent.f_indices_coinsAvecRecou)
      for (int32_t i = 0; i + 1 < Cparent.f_indices_coinsAvecRecou->Count(); ++i)
        T.Kpc.ajouter(Cparent.f_indices_coinsAvecRecou->get_valeur(i));
    // One entry goes into each of these six lists for the single seam, so they stay in step.
    T.B.ajouter(debutCouture);
    T.E.ajouter(fermeture);
    T.coutures.push_back(&p_coutureFille);
    T.sens.push_back(dansLOrdre);
    T.ipDebut.ajouter(ip1);
    T.ipFin.ajouter(ip2);
    AppliquerRecouvrementsCoutures(T, /*p_side=*/false, p_zoneParent);
    T.Q.trierEtRetirerDoublon();
    T.Qp.trierEtRetirerDoublon();
    // Read before the points are handed over to the outline.
    const int32_t nouvelleFermeture = T.W3.Count() - 1;
    T.Qp.ajouter(nouvelleFermeture);
    poly.transfererFrom(T.W3);
    // Corner indices follow the corner points, so both lists keep one length.
    auto coins = std::make_unique<t_polygone_3d>();
    for (int32_t q : T.Q.Items())
      if (q >= 0 && q < poly.Count()) coins->ajouter(poly.get_element(q));
    auto coinsRecou = std::make_unique<t_polygone_3d>();
    for (int32_t q : T.Qp.Items())
      if (q >= 0 && q < poly.Count()) coinsRecou->ajouter(poly.get_element(q));
    Q.transfererFrom(T.Q);
    if (Q.Count() == 0 || Q.dernier() != nouvelleFermeture) Q.ajouter(nouvelleFermeture);
    // A closing index just added to the corner indices has no corner point yet; this supplies it.
    if (coins->Count() < Q.Count()) coins->ajouter(poly.dernier());
    C.f_coins = std::move(coins);
    C.f_coinsAvecRecou = std::move(coinsRecou);
    C.f_indices_coinsAvecRecou = t_liste_indice::copie(T.Qp);
  }
  C.f_indices_coins = t_liste_indice::copie(Q);
  const int32_t fin = poly.Count() - 1;
  if (C.f_indices_coins->Count() > 0) C.f_indices_coins->SET_valeur(C.f_indices_coins->Count() - 1, fin);
  // Without an overlap cut this list still ends on the old closing index.
  if (C.f_indices_coinsAvecRecou && C.f_indices_coinsAvecRecou->Count() > 0)
    C.f_indices_coinsAvecRecou->SET_valeur(C.f_indices_coinsAvecRecou->Count() - 1, fin);
  C.invaliderContourZone();
}
