// Which zone and which panel hold a point, and the outline points that place the panels.

#include <cmath>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/zone_delimitation.h"

using namespace contours_panneaux;

// Finds which panel of a zone contains a plane point, and picks the outline points used to
// position panels. The panel search tests the contours one by one and answers -1 when none
// matches. The two reference lookups share one helper, which stores its nearest-point answer in
// the zone's own panel data, so a later call returns that index without a new search.
int32_t zone_contours_panneaux::Get_Id_Panneau(t_arbre_zones& p_zone, const t_vect2& p_u,
                                               t_arbre_zones* p_arbreProjection) {
  if (p_zone.f_couture_fille) return -1;
  // Panels are tried from the highest number down, so where two contours both contain the point,
  // the higher number wins.
  for (int32_t p = zone_delimitation::NbPanneaux(p_zone) - 1; p >= 0; --p) {
    if (p_arbreProjection) {
      const auto projete = p_arbreProjection->contour()->Projeter_Poly3d_Sur_PlanRef(
          zone_contours_panneaux::get_contour_interne3D(p_zone, p));
      if (projete && projete->est_interieur(p_u)) return p;
    } else if (zone_contours_panneaux::get_contour_interne(p_zone, p).est_interieur(p_u)) {
      return p;
    }
  }
  return -1;
}

namespace {

int32_t IndicePointReference(t_arbre_zones& Z, int32_t& pv_indice, const t_vect2& p_point, bool p_regleBloc) {
  // Zero or more counts as already found and returns before the block rule is looked at; the field
  // must be negative again for a new search.
  if (pv_indice >= 0) return pv_indice;
  t_contour_zone& C = *Z.contour();
  const t_polygone_2d& Cp = *C.Get_polygone_projete();
  if (p_regleBloc && zone_delimitation::Get_TypeDelimitationPanneau(Z) == 2 && Z.NbCoutures() > 0 &&
      Z.parent() && Z.parent()->arbre_zones()) {
    t_arbre_zones *parent = nullptr, *layer = nullptr;
    Z.parent()->arbre_zones()->rechercher_parent_arbre(&Z, parent, layer);
    t_arbre_zones* porteur = layer ? layer : parent;
    t_couture* reference = porteur ? porteur->f_couture_fille.get() : nullptr;
    if (reference && reference->polygone3d().Count() >= 2) {
      const t_polygone_3d& r3 = reference->polygone3d();
      const t_vect2 P = C.Projeter_Point3d_Sur_PlanRef(r3.PointaRel(0.5f, r3.longueur_dev(), false));
      const t_polygone_2d& s2 = Z.get_couture(0)->polygone2d_projection();
      t_vect2 choisi = p_point;
      if (s2.Count() >= 2) {
        const t_vect2 Q = s2.PointaRel(0.5f, s2.longueur_dev(), false);
        t_vect2 d = Moins(Q, P);
        const float l = std::sqrt(Scalaire(d, d));
        if (l > 0) {
          d = Fois(d, 1 / l);
          t_res_idpoly res;
          IntersectionDroitePolyDeuxExtremes(Cp, P, d, res);
          // d runs from the middle of the reference seam to the middle of the zone's first seam,
          // and the crossing farther along d is kept. With d = (0, 1), point[0] = (0, 5) and
          // point[1] = (0, -1), the product is -6, so (0, 5) is chosen.
          if (res.nombre >= 2) choisi = Scalaire(Moins(res.point[1], res.point[0]), d) >= 0 ? res.point[1] : res.point[0];
          else if (res.nombre == 1) choisi = res.point[0];
        }
      }
      // This result depends on another zone's seam and is not written to pv_indice, so it is
      // worked out again on each call.
      return Cp.Rechercher_indice_point_le_plus_proche(choisi, true);
    }
  }
  pv_indice = Cp.Rechercher_indice_point_le_plus_proche(p_point, true);
  return pv_indice;
}

}  // namespace

int32_t zone_contours_panneaux::Get_IndicePointReferencePanneauPourPose2(t_arbre_zones& p_zone) {
  return IndicePointReference(
      p_zone, p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2,
      p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2, /*p_regleBloc=*/true);
}

int32_t zone_contours_panneaux::Get_IndicePointReferenceDroitFilPanneauPourPose(t_arbre_zones& p_zone) {
  return IndicePointReference(
      p_zone, p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose,
      p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose,
      /*p_regleBloc=*/true);
}
