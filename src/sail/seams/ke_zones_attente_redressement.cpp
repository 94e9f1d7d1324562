// Seam straightening and seam end collection for the split-zone walk and the cutting
// scripts; the straightening measures flat panels, which the zone's plan provides.

#include "sail/seams/ke_zones_attente_redressement.h"

#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"

void ZoneConvertirCoutureEnSPolaire(t_arbre_zones& p_zone, t_couture& p_couture) {
  t_couture* couture = &p_couture;
  zone_coutures::ConvertSeamTypeToSPolaire(p_zone, couture);
}

// Hands the work to the zone's plan, so p_zone.f_parent must be set. p_cote is reduced to a yes or
// no: 1 is one side, any other value the other. The turn count is not passed back.
bool ZoneRedresserCoutureSPolaire(t_arbre_zones& p_zone, t_couture& p_couture, int32_t p_indiceCouture,
                                  int32_t p_cote, float p_seuil, bool p_reconstruireElementsFils,
                                  bool& pv_modifiee) {
  // Both results start as false, so they are defined whatever the plan leaves untouched.
  pv_modifiee = false;
  bool ok = false;
  int32_t nbTours = 0;
  p_zone.f_parent->RedresserSPolaire(p_zone, p_indiceCouture, p_couture.f_courbe.get(), &p_couture,
                                     p_cote == 1, ok, p_seuil, nbTours, p_reconstruireElementsFils,
                                     pv_modifiee);
  return ok;
}

// Asks each branch for its own zone seam only, without recursion. The seam that cuts p_zone itself
// is not included, and a branch that is not cut adds nothing.
void ZoneExtremitesCouturesFilles(t_arbre_zones& p_zone, t_polygone_3d& pv_points) {
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) zone_coutures::FillListeExtremitesCoutures(*branche, pv_points, true, false, false);
}

// Appends to p_liste without clearing it or removing duplicates. The order is the zone's seams,
// its zone seam, then with p_recurse branch a, branch b and the layers, under the same two
// filters.
void zone_coutures::FillListeExtremitesCoutures(t_arbre_zones& p_zone, t_polygone_3d& p_liste,
                                                bool p_testCouturesFilles, bool p_testCoutures,
                                                bool p_recurse) {
  auto ajouterExtremites = [&p_liste](t_couture& c) {
    const t_polygone_3d& poly = c.polygone3d();
    // An empty seam adds nothing. A seam of one point adds it twice, so the points added stay in
    // pairs of start and end.
    if (poly.Count() == 0) return;
    p_liste.ajouter(poly.get_element(0));
    p_liste.ajouter(poly.get_element(poly.Count() - 1));
  };
  if (p_testCoutures)
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) ajouterExtremites(*p_zone.get_couture(i));
  if (p_testCouturesFilles && p_zone.f_couture_fille) ajouterExtremites(*p_zone.f_couture_fille);
  if (!p_recurse) return;
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche)
      zone_coutures::FillListeExtremitesCoutures(*branche, p_liste, p_testCouturesFilles, p_testCoutures,
                                                 true);
  if (p_zone.Layers())
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
      zone_coutures::FillListeExtremitesCoutures(*p_zone.Layers()->get_element(i), p_liste,
                                                 p_testCouturesFilles, p_testCoutures, true);
}
