// Replacing a seam of a zone: in the list at its index, or the zone seam by cutting again;
// a seam turned into a polar-spline seam.

#include <memory>
#include <utility>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_zones.h"

std::unique_ptr<t_couture> zone_coutures::RemplacerCouture(t_arbre_zones& p_zone, t_couture* p_OldCouture,
                                                           std::unique_ptr<t_couture> p_NewCouture) {
  if (!p_NewCouture) return nullptr;
  const int32_t indice = p_OldCouture ? p_zone.f_donneesCoutures.f_coutures->GetIndiceCouture(p_OldCouture) : -1;
  if (indice >= 0) return p_zone.f_donneesCoutures.f_coutures->set_element(indice, std::move(p_NewCouture));
  if (p_OldCouture && p_OldCouture == p_zone.f_couture_fille.get()) {
    const float recouvrement = p_NewCouture->f_recouvrement;
    zone_reconstruction::Couper_Zone(p_zone, std::move(p_NewCouture), recouvrement, true);
    return nullptr;
  }
  return p_NewCouture;
}

void zone_coutures::ConvertSeamTypeToSPolaire(t_arbre_zones& p_zone, t_couture*& pv_couture) {
  if (!pv_couture || !pv_couture->f_courbe) return;
  std::unique_ptr<t_courbe> courbe = t_courbe_spolaire::convertir(*pv_couture->f_courbe);
  courbe->SetCourbeParametree(false);
  if (dynamic_cast<t_couture_Geo*>(pv_couture)) {
    std::unique_ptr<t_couture> simple = pv_couture->t_couture::get_copie();
    simple->f_courbe = std::move(courbe);
    t_couture* nouvelle = simple.get();
    const bool estFille = pv_couture == p_zone.couture_fille();
    std::unique_ptr<t_couture> rendue = zone_coutures::RemplacerCouture(p_zone, pv_couture, std::move(simple));
    // Outside the zone the seam stays as it was.
    if (!estFille && rendue.get() == nouvelle) return;
    rendue.reset();  // the geodesic seam replaced in the list
    pv_couture = estFille ? p_zone.couture_fille() : nouvelle;
    if (!pv_couture) return;
  } else {
    pv_couture->f_courbe = std::move(courbe);
  }
  pv_couture->invaliderCouture();
}
