// The general seam constructor of a zone: a seam on a straight line across the zone, of a
// given curve kind or copied from a reference seam.

#include <cmath>
#include <memory>

#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// Builds one seam on a line across the zone's projected outline and hands it to the caller,
// without adding it to the zone. The line comes from the arguments or from the last seam and
// panel; its two crossings with the outline become the seam's ends. These feed one of three paths:
// a copy of a reference seam, a geodesic seam, or a plain seam whose requested kind is split into
// a stored kind and flags, written on the curve once it exists.
void MarquerCourbeCreee(t_courbe& p_courbe, bool p_polyline, bool p_parametree, uint8_t p_option) {
  if (auto* b = dynamic_cast<t_courbe_bezier*>(&p_courbe)) {
    b->f_IsPolyLine = p_polyline;
    b->f_optionCourbe = p_option;
  } else if (auto* s = dynamic_cast<t_courbe_spolaire*>(&p_courbe)) {
    s->f_optionCourbe = p_option;
  }
  if (p_parametree) p_courbe.SetCourbeParametree(true);
}

}  // namespace

std::unique_ptr<t_couture> zone_coutures::CreerCouture(
    t_arbre_zones& p_zone, float p_recou, t_type_courbe p_type_courbe, const t_vect2& p_point, const t_vect2& p_dir,
    const t_couture* p_coutureReference, bool p_adapteOrientationPourEviterIntersection, bool p_coutureReferenceSymAxis,
    int32_t p_precision_polygone_specifique, bool p_UseGeodesikAsReference) {
  t_vect2 point = p_point, dir = p_dir;
  // Point and direction are replaced separately, and each keeps the caller's value when its source
  // is unusable: the direction needs a last seam whose projected ends differ, the point a last
  // panel with more than two outline points.
  if (p_adapteOrientationPourEviterIntersection && p_zone.NbCoutures() > 0) {
    // Parallel to the last seam, through the middle of the last panel.
    t_couture* derniere = p_zone.get_couture(p_zone.NbCoutures() - 1);
    if (derniere) {
      const t_polygone_2d& P = derniere->polygone2d_projection();
      if (P.Count() > 1) {
        const dbl::V2 d = dbl::of(P.get_element(P.Count() - 1)) - dbl::of(P.get_element(0));
        if (dbl::norm(d) > 0) dir = dbl::single(dbl::unit(d));
      }
    }
    t_polygone_2d& dernierPanneau =
        zone_contours_panneaux::get_contour_interne(p_zone, zone_delimitation::NbPanneaux(p_zone) - 1);
    if (dernierPanneau.Count() > 2) point = dernierPanneau.GetBaryCentre();
  }

  t_contour_zone* contourZone = p_zone.contour();
  if (!contourZone || !contourZone->polygone_projete()) return nullptr;
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*contourZone->polygone_projete(), point, dir, res);
  // The seam needs two distinct ends, so a line that misses the outline or yields the same point
  // twice creates nothing.
  if (!res.inter_Ok || res.point[0] == res.point[1]) return nullptr;

  if (p_coutureReference) {
    // On this path p_type_courbe, p_recou and the precision are not read: what is not reset below
    // stays as get_copie gave it.
    std::unique_ptr<t_couture> copie = p_coutureReference->get_copie();
    if (p_coutureReferenceSymAxis && copie->f_courbe) {
      // Mirroring the curve swaps its two sides, so the overlap side has to be switched with it.
      copie->f_courbe->SymAxis();
      copie->f_recouADroite = !copie->f_recouADroite;
    }
    copie->f_parent = &p_zone;
    copie->SetDispoContraintesSansMAJPosition(DispoContraintesParDefaut());
    copie->set_p1_p2(res.point[0], res.point[1], res.indice[0], res.indice[1]);
    return copie;
  }

  const t_dispoContraintes dispo = DispoContraintesParDefaut();
  std::unique_ptr<t_couture> couture;
  if (p_type_courbe == geodesique) {
    couture = std::make_unique<t_couture_Geo>(&p_zone, res, p_recou, dispo, /*p_creeFromScript=*/false,
                                              p_zone.CouturesHautePrecision(), /*p_ancrage=*/false,
                                              p_precision_polygone_specifique);
  } else {
    t_type_courbe typeCree = p_type_courbe;
    bool estPolyline = false, parametree = false;
    uint8_t option = 0;
    // Variants are stored as a base kind plus flags: polyline2 is built as bezier, then marked
    // polyline and parametric; clampedSpline as spolaire, parametric, with option 1. Kinds without
    // a case pass through with their flags off.
    switch (p_type_courbe) {
      case polyline:
        typeCree = bezier;
        estPolyline = true;
        break;
      case bezier2:
        typeCree = bezier;
        parametree = true;
        break;
      case spolaire2:
        typeCree = spolaire;
        parametree = true;
        break;
      case polyline2:
        typeCree = bezier;
        estPolyline = true;
        parametree = true;
        break;
      case bezierMultiDir:
        typeCree = bezier;
        option = 1;
        break;
      case clampedSpline:
        typeCree = spolaire;
        parametree = true;
        option = 1;
        break;
      default:
        break;
    }
    couture = std::make_unique<t_couture>(&p_zone, res, p_recou, typeCree, dispo, /*p_creeFromScript=*/false,
                                          /*p_ContourNonFlatZone=*/false, /*p_ancrage=*/false,
                                          p_precision_polygone_specifique);
    if (couture->f_courbe) {
      MarquerCourbeCreee(*couture->f_courbe, estPolyline, parametree, option);
    }
  }
  couture->SetUseGeodesikAsReference(p_UseGeodesikAsReference);
  return couture;
}
