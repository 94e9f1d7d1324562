// The zone's cached meshes to develop: its own panels, its internal patches, and the
// lists gathered over its subtree.

#include <cstdint>
#include <memory>

#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/ke_zones.h"

// Serves the zone's own panel mesh from its cache and rebuilds it when the flag is down or the
// pointer is empty. The cache keeps ownership, so the returned pointer holds only until the next
// rebuild replaces the mesh.
t_3dAdevelopper* zone_panneaux::Get_3dAdevelopperCoutures(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_3dAdevelopperCoutures_ok || !p_zone.f_cacheAffichage.f_3dAdevelopperCoutures)
    zone_panneaux::Calculer3dAdevelopperCoutures(p_zone);
  return p_zone.f_cacheAffichage.f_3dAdevelopperCoutures.get();
}

// Rebuilds unconditionally: the mesh held so far is destroyed, and with it every pointer handed
// out for it.
void zone_panneaux::Calculer3dAdevelopperCoutures(t_arbre_zones& p_zone) {
  p_zone.f_cacheAffichage.f_3dAdevelopperCoutures = std::make_unique<t_3dAdevelopper>();
  // The flag goes up before the filling, so a call to the getter made during it would receive the
  // mesh under construction instead of starting another one.
  p_zone.f_cacheAffichage.f_3dAdevelopperCoutures_ok = true;
  int32_t iNoeud = 0, iExt = 0, numPano = 0;
  zone_panneaux::calculer_panneaux(p_zone, *p_zone.f_cacheAffichage.f_3dAdevelopperCoutures, iNoeud, iExt, numPano,
                                   false, false);
}

std::unique_ptr<t_liste_3dAdevelopper> zone_panneaux::Get_liste_3dAdevelopperCoutures(t_arbre_zones& p_zone) {
  return zone_panneaux::CalculerListe3dAdevelopperCoutures(p_zone);
}

// Gathers the zone's mesh, then those of its branches and layers, depth first. The list is built
// anew at each call and belongs to the caller, while the meshes it gathers come from each zone's
// cache.
std::unique_ptr<t_liste_3dAdevelopper> zone_panneaux::CalculerListe3dAdevelopperCoutures(t_arbre_zones& p_zone) {
  auto liste = std::make_unique<t_liste_3dAdevelopper>();
  liste->ajouter(zone_panneaux::Get_3dAdevelopperCoutures(p_zone));
  // Branches are visited only in a zone cut by a daughter seam, and either one may be null.
  if (p_zone.f_couture_fille) {
    for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche) liste->AjouterElementsListe(*zone_panneaux::Get_liste_3dAdevelopperCoutures(*branche));
  }
  if (p_zone.Layers()) {
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
      liste->AjouterElementsListe(*zone_panneaux::Get_liste_3dAdevelopperCoutures(*p_zone.Layers()->get_element(i)));
  }
  return liste;
}

// Same test as for the panel mesh, but here the flag goes up only once the patches are in the
// mesh.
t_3dAdevelopper* zone_panneaux::Get_M3dAdevelopperPatchesInternes(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_3dAdevelopperPatchesInternes_ok ||
      !p_zone.f_cacheAffichage.f_3dAdevelopperPatchesInternes) {
    p_zone.f_cacheAffichage.f_3dAdevelopperPatchesInternes = std::make_unique<t_3dAdevelopper>();
    int32_t iNoeud = 0, iExt = 0, numPano = 0;
    zone_panneaux::calculer_patchInterne(p_zone, *p_zone.f_cacheAffichage.f_3dAdevelopperPatchesInternes, iNoeud, iExt,
                                         numPano, false);
    p_zone.f_cacheAffichage.f_3dAdevelopperPatchesInternes_ok = true;
  }
  return p_zone.f_cacheAffichage.f_3dAdevelopperPatchesInternes.get();
}

// Unlike the panel list, this one is cached and stays owned by the zone. The recursion also fills
// the cached list of each branch it visits; layers are not visited. Only this zone's flag and
// pointer are tested, so a change in a branch shows here once this zone's flag is lowered too.
t_liste_3dAdevelopper* zone_panneaux::Get_liste_3dAdevelopperPatchesInternes(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes_ok ||
      !p_zone.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes) {
    auto liste = std::make_unique<t_liste_3dAdevelopper>();
    liste->ajouter(zone_panneaux::Get_M3dAdevelopperPatchesInternes(p_zone));
    if (p_zone.f_couture_fille) {
      for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
        if (branche) liste->AjouterElementsListe(*zone_panneaux::Get_liste_3dAdevelopperPatchesInternes(*branche));
    }
    // The list enters the cache only when complete, branches included.
    p_zone.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes = std::move(liste);
    p_zone.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes_ok = true;
  }
  return p_zone.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes.get();
}
