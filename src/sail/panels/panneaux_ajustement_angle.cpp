// Seam ends of a zone's subtree, seam replacement and the checked-split-zone query used
// by the seam layout and the zone seam's dart.

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_zones.h"

void t_arbre_zones::FillListeExtremitesCoutures(t_polygone_3d& p_liste, bool p_testCouturesFilles,
                                                bool p_testCoutures, bool p_recurse) {
  auto ajouterExtremites = [&p_liste](t_couture& c) {
    const t_polygone_3d& poly = c.polygone3d();
    if (poly.Count() == 0) return;
    p_liste.ajouter(poly.get_element(0));
    p_liste.ajouter(poly.get_element(poly.Count() - 1));
  };
  if (p_testCoutures)
    for (int32_t i = 0; i < NbCoutures(); ++i) ajouterExtremites(*get_couture(i));
  if (p_testCouturesFilles && f_couture_fille) ajouterExtremites(*f_couture_fille);
  if (!p_recurse) return;
  for (t_arbre_zones* branche : {branche_a(), branche_b()})
    if (branche) branche->FillListeExtremitesCoutures(p_liste, p_testCouturesFilles, p_testCoutures, true);
  if (Layers())
    for (int32_t i = 0; i < Layers()->Count(); ++i)
      Layers()->get_element(i)->FillListeExtremitesCoutures(p_liste, p_testCouturesFilles, p_testCoutures, true);
}

bool t_arbre_zones::CoutureFilleAvecExtremitesInternes(t_arbre_zones& p_branche) {
  if (!f_couture_fille) return false;
  const t_polygone_3d& poly = f_couture_fille->polygone3d();
  if (poly.Count() < 2) return false;
  const t_vect3 a = poly.get_element(0), b = poly.get_element(poly.Count() - 1);
  const float corde = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                (b[2] - a[2]) * (b[2] - a[2]));
  const float bande = std::max(f_couture_fille->f_recouvrement, 0.005f * corde);
  t_polygone_3d extremites;
  p_branche.FillListeExtremitesCoutures(extremites, true, true, true);
  for (int32_t i = 0; i < extremites.Count(); ++i) {
    const t_vect3 P = extremites.get_element(i);
    float distance = 1e10f;
    if (poly.trouveIndiceDepSegmentPlusProche(P, distance) < 0 || distance > bande) continue;
    const int32_t proche = poly.trouveIndicePointPlusProche(P, 0);
    if (proche > 0 && proche < poly.Count() - 1) return true;
  }
  return false;
}

std::unique_ptr<t_couture> t_arbre_zones::RemplacerCouture(t_couture* p_OldCouture,
                                                           std::unique_ptr<t_couture> p_NewCouture) {
  if (!p_NewCouture) return nullptr;
  const int32_t indice = p_OldCouture ? f_coutures->GetIndiceCouture(p_OldCouture) : -1;
  if (indice >= 0) return f_coutures->set_element(indice, std::move(p_NewCouture));
  if (p_OldCouture && p_OldCouture == f_couture_fille.get()) {
    const float recouvrement = p_NewCouture->f_recouvrement;
    Couper_Zone(std::move(p_NewCouture), recouvrement, true);
    return nullptr;
  }
  return p_NewCouture;
}

bool t_arbre_zones::ContainsZoneRefendueChecked() const {
  if (f_ZoneRefendueChecked) return true;
  if (f_couture_fille) {
    for (const t_arbre_zones* branche : {branche_a(), branche_b()})
      if (branche && branche->ContainsZoneRefendueChecked()) return true;
  }
  if (Layers())
    for (int32_t i = 0; i < Layers()->Count(); ++i)
      if (Layers()->get_element(i)->ContainsZoneRefendueChecked()) return true;
  return false;
}
