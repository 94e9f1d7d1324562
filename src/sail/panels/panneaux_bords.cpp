// The four sail edges of a zone and the seams that bound a panel or cut the zone tree, as
// the overlap and hem records of a panel read them.

#include <array>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// The zone's modified outline, else its outline.
const t_polygone_3d* contourModifieBords(t_arbre_zones* p_zone) {
  // An empty modified outline counts as none. The result is null for a null zone or one without a
  // contour, and it is a borrowed pointer that the caller must not delete.
  if (!p_zone) return nullptr;
  const t_polygone_3d* modifie = zone_modifs_contour::Get_Polygone_Contour_modifie(*p_zone);
  if (modifie && modifie->Count() > 0) return modifie;
  t_contour_zone* contour = p_zone->contour();
  return contour ? contour->polygone() : nullptr;
}

// The sail outline and its four corners (clew, peak, head, tack) the edges are cut from;
// false without skeleton or outline.
bool contourEtCoinsBords(t_arbre_zones& p_zone, t_polygone_3d& pv_contour, std::array<t_vect3, 4>& pv_coins) {
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  t_plan_zones* plan = p_zone.parent();
  t_voile_zones* voile = plan ? plan->parent() : nullptr;
  if (!sk || !voile) return false;
  const t_triangle T = sk->GetTriangle();
  // The mast sleeve setting comes from the plan when the reference layer is the plan's root zone,
  // and from that layer's own settings otherwise. Without a reference layer the sleeve is left
  // out.
  t_arbre_zones* reference = p_zone.GetTopLayerReference();
  bool avecFourreau = false;
  if (reference)
    avecFourreau = reference == plan->arbre_zones() ? plan->useOutlineWithMastSleeve()
                                                    : reference->f_reglages.f_useOutlineWithMastSleeve;
  t_plan_zones* lattes = voile->PlanDeLattes();
  // The order of the corners fixes the order of the edges: edge e runs from corner e to corner e +
  // 1, and the last one returns to corner 0.
  pv_coins = {T.ecoute, T.corne, T.drisse, T.amure};
  const t_polygone_3d* contour = nullptr;
  if (avecFourreau) {
    t_polygone_3d* marge = voile->Polygone3dMargeFourreauSurMoule();
    contour = lattes ? lattes->PolygoneContourAvecFourreauSansNegatifLatte() : nullptr;
    if (!marge || marge->Count() == 0) return false;
    // With a sleeve, the head and tack corners move to the last and first points of the sleeve
    // margin, so that the cuts fall on the outline that includes the sleeve.
    pv_coins[2] = marge->dernier();
    pv_coins[3] = marge->premier();
  } else {
    // The outline is taken from the root zone of the batten plan, not from p_zone, so it describes
    // the whole sail.
    contour = contourModifieBords(lattes ? lattes->arbre_zones() : nullptr);
  }
  if (!contour || contour->Count() < 2) return false;
  pv_contour.transfererFrom(*contour);
  return true;
}

// Each edge from its first corner's nearest outline index forward to its second's, the
// closing point never taken.
template <class Poly, class Point>
void DecouperBordsContour(const Poly& p_contour, const std::array<Point, 4>& p_coins,
                          std::array<std::unique_ptr<Poly>, 4>& pv_bords) {
  // The count includes the closing point, which repeats the first, so the usable indices run from
  // 0 to n - 2.
  const int32_t n = p_contour.Count();
  std::array<int32_t, 4> indices{};
  for (int32_t c = 0; c < 4; ++c) indices[c] = p_contour.Rechercher_indice_point_le_plus_proche(p_coins[c], false);
  for (int32_t e = 0; e < 4; ++e) {
    pv_bords[e] = std::make_unique<Poly>();
    const int32_t fin = indices[(e + 1) % 4];
    int32_t k = indices[e];
    // Both corner points are added, so neighbouring edges share one. The step limit ends the walk
    // even if the end index is never met, and two corners with the same nearest index give an edge
    // of a single point.
    for (int32_t pas = 0; pas < n; ++pas) {
      pv_bords[e]->ajouter(p_contour.get_element(k));
      if (k == fin) break;
      // Wraps past the closing point: with n = 5, an edge from index 3 to index 1 takes points 3,
      // 0 and 1.
      k = k + 1 >= n - 1 ? 0 : k + 1;
    }
  }
}

}  // namespace

// Appends the four sail edges, projected on the zone's reference plane, in the order leech, head
// side, luff, foot. A split zone, or a zone with a split parent, takes the virtual edges stored on
// its reference zone; other zones have the sail outline cut at its corners. Nothing is appended
// when the contour, the reference zone or the outline is missing.
void zone_panneaux::ContourProjeteSurPlanRef(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_bords) {
  t_contour_zone* plan = p_zone.contour();
  if (!plan) return;
  if (p_zone.f_ZoneRefendue || p_zone.f_ParentZoneRefendue) {
    t_arbre_zones* ref = p_zone.GetRefZoneRefendue();
    if (!ref) return;
    // A missing virtual edge still adds an empty polygon, so that the position in the list keeps
    // telling which edge it is.
    for (const t_polygone_3d* virtuel : {ref->f_donneesContour.f_polyChuteVirtuelleZoneRefendue.get(),
                                         ref->f_donneesContour.f_polyCorneVirtuelleZoneRefendue.get(),
                                         ref->f_donneesContour.f_polyGuindantVirtuelleZoneRefendue.get(),
                                         ref->f_donneesContour.f_polyBordureVirtuelleZoneRefendue.get()})
      pv_bords.Ajouter(virtuel ? plan->Projeter_Poly3d_Sur_PlanRef(*virtuel) : std::make_unique<t_polygone_2d>());
    return;
  }
  t_polygone_3d contour3d;
  std::array<t_vect3, 4> coins3d;
  if (!contourEtCoinsBords(p_zone, contour3d, coins3d)) return;
  // The outline and corners are projected onto the same plane before cutting, so the nearest
  // points are searched in 2D.
  std::unique_ptr<t_polygone_2d> contour2d = plan->Projeter_Poly3d_Sur_PlanRef(contour3d);
  std::array<t_vect2, 4> coins2d;
  for (int32_t c = 0; c < 4; ++c) coins2d[c] = plan->Projeter_Point3d_Sur_PlanRef(coins3d[c]);
  std::array<std::unique_ptr<t_polygone_2d>, 4> bords;
  DecouperBordsContour(*contour2d, coins2d, bords);
  for (auto& bord : bords) pv_bords.Ajouter(std::move(bord));
}

// Cuts the same outline and corners directly in 3D, without projection and without the virtual
// edges of split zones. It appends four edges, or none when the outline or skeleton is missing.
void zone_panneaux::ContourZoneRefendue3d(t_arbre_zones& p_zone, t_liste_polygone_3d& pv_bords) {
  t_polygone_3d contour3d;
  std::array<t_vect3, 4> coins3d;
  if (!contourEtCoinsBords(p_zone, contour3d, coins3d)) return;
  std::array<std::unique_ptr<t_polygone_3d>, 4> bords;
  DecouperBordsContour(contour3d, coins3d, bords);
  for (auto& bord : bords) pv_bords.ajouter(std::move(bord));
}

namespace {

// Appends one seam to the parallel lists. Each list passed gains exactly one entry, so index i
// means the same seam in all of them as long as they had equal lengths on entry. The three flag
// lists may be null.
void AjouterCoutureProjetee(t_contour_zone& p_plan, t_couture& p_couture, t_liste_polygone_2d& pv_polys,
                            t_liste_reels& pv_recous, t_liste_Boolean* pv_recouADroite,
                            t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_traceRecous) {
  std::unique_ptr<t_polygone_2d> poly = p_plan.Projeter_Poly3d_Sur_PlanRef(p_couture.polygone3d());
  // The lengthening applies to the projected polygon, after projection, and not to the seam's own
  // 3D polyline.
  poly->prolongerLegerement();
  pv_polys.Ajouter(std::move(poly));
  pv_recous.Ajouter(p_couture.f_recouvrement);
  if (pv_recouADroite) pv_recouADroite->ajouter(p_couture.f_recouADroite);
  if (pv_recou2Cotes) pv_recou2Cotes->ajouter(p_couture.f_recou2Cotes);
  if (pv_traceRecous) pv_traceRecous->ajouter(p_couture.f_traceRecous);
}

}  // namespace

// Appends the seams bounding one panel, the lower before the upper. Panel p lies between seams p -
// 1 and p, so n seams bound n + 1 panels: with n = 3, panel 0 gets seam 0, panel 2 gets seams 1
// and 2, and panel 3 gets seam 2 alone. p_sansCoutureDessous drops the lower one.
void zone_panneaux::RemplirCouturesBordsPanneau(t_arbre_zones& p_zone, int32_t p_panneau, t_liste_polygone_2d& pv_polys,
                                                t_liste_reels& pv_recous, t_liste_Boolean* pv_recouADroite,
                                                t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_traceRecous,
                                                bool p_sansCoutureDessous) {
  if (zone_delimitation::Get_Type_Plan(p_zone) == 2 &&
      zone_delimitation::Get_TypeDelimitationPanneau(p_zone) != 0)
    return;
  t_contour_zone* plan = p_zone.contour();
  if (!plan || !p_zone.f_donneesCoutures.f_coutures) return;
  const int32_t n = p_zone.f_donneesCoutures.f_coutures->Count();
  auto prendre = [&](int32_t k) {
    // An index out of range or an empty slot adds nothing to any list, so the lists stay aligned.
    t_couture* c = k >= 0 && k < n ? p_zone.f_donneesCoutures.f_coutures->get_element(k) : nullptr;
    if (c) AjouterCoutureProjetee(*plan, *c, pv_polys, pv_recous, pv_recouADroite, pv_recou2Cotes, pv_traceRecous);
  };
  if (p_panneau > 0 && !p_sansCoutureDessous) prendre(p_panneau - 1);
  if (p_panneau < n) prendre(p_panneau);
}

namespace {

// Walks the zone tree from the top, adding a zone's seam before those of its branch a and then its
// branch b. A zone without a seam ends the descent. Every seam is projected on the one plane
// p_plan, so the polygons can be compared with each other.
void CollecterCouturesZonesDepuis(t_arbre_zones* p_zone, const t_arbre_zones* p_exclue, t_contour_zone& p_plan,
                                  t_liste_polygone_2d& pv_polys, t_liste_reels& pv_recous,
                                  t_liste_Boolean* pv_recouADroite, t_liste_Boolean* pv_recou2Cotes,
                                  t_liste_Boolean* pv_traceRecous) {
  if (!p_zone) return;
  // The excluded zone is recognised by its identifier, not its address, and its whole subtree is
  // left out with it.
  if (p_exclue && p_zone->f_identificateurZone == p_exclue->f_identificateurZone) return;
  if (!p_zone->f_couture_fille) return;
  AjouterCoutureProjetee(p_plan, *p_zone->f_couture_fille, pv_polys, pv_recous, pv_recouADroite, pv_recou2Cotes,
                         pv_traceRecous);
  for (t_arbre_zones* branche : {p_zone->branche_a(), p_zone->branche_b()})
    CollecterCouturesZonesDepuis(branche, p_exclue, p_plan, pv_polys, pv_recous, pv_recouADroite, pv_recou2Cotes,
                                 pv_traceRecous);
}

}  // namespace

void zone_panneaux::CollecterCouturesZonesArbre(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_polys,
                                                t_liste_reels& pv_recous, t_liste_Boolean* pv_recouADroite,
                                                t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_traceRecous,
                                                t_contour_zone& p_contour, t_arbre_zones* p_depart,
                                                t_arbre_zones* p_exclue) {
  // Without a given start the walk begins at the root zone of the plan, or at p_zone itself when
  // it belongs to no plan. p_zone serves only to find that start; the projection plane comes from
  // p_contour.
  t_arbre_zones* depart = p_depart ? p_depart : (p_zone.f_parent ? p_zone.f_parent->arbre_zones() : &p_zone);
  CollecterCouturesZonesDepuis(depart, p_exclue, p_contour, pv_polys, pv_recous, pv_recouADroite, pv_recou2Cotes,
                               pv_traceRecous);
}
