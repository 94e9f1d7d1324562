// A zone's additional-panel list: held, merged after layers were loaded, and displayed.

#include <string>

#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"

// Holds a zone's additional panels under single ownership, gathers the lists of a whole subtree
// into one, and serves them as a mesh. Merging drains each zone it walks and stores the result
// through the setter. For display, the recursive getter copies what the cached getter returns, and
// that one recomputes when the cache flag is down or the mesh is missing.
void zone_panneaux::SetAdditionalPanelList(t_arbre_zones& p_zone, std::unique_ptr<t_additionalPanelList> p_liste) {
  p_zone.f_AdditionalPanelList = {p_liste.release(),
                                  t_liberateurAdditionalPanelList{[](t_additionalPanelList* p) { delete p; }}};
}

namespace {

void CollecterAdditionalPanelsArbre(t_arbre_zones& p_zone, t_additionalPanelList& pv_liste) {
  if (t_additionalPanelList* liste = p_zone.AdditionalPanelList()) {
    // The copies must be made before the reset below, which destroys the source list.
    for (int32_t i = 0; i < liste->Count(); ++i)
      if (const t_additionalPanel* panel = liste->get_element(i)) pv_liste.ajouter(t_additionalPanel::copie(*panel));
    p_zone.f_AdditionalPanelList.reset();
  }
  if (p_zone.couture_fille())
    for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche) CollecterAdditionalPanelsArbre(*branche, pv_liste);
  if (t_Liste_arbre_zones* layers = p_zone.Layers())
    for (int32_t i = 0; i < layers->Count(); ++i)
      if (t_arbre_zones* layer = layers->get_element(i)) CollecterAdditionalPanelsArbre(*layer, pv_liste);
}

}  // namespace

void zone_panneaux::MergeAndCleanAdditionalPanelList(t_arbre_zones& p_zone) {
  // A separate list is needed because the walk resets the zone's own list too: 2 panels here and 3
  // in a layer end as 5 here and none in the layer.
  auto fusion = std::make_unique<t_additionalPanelList>();
  CollecterAdditionalPanelsArbre(p_zone, *fusion);
  if (fusion->Count() > 0)
    zone_panneaux::SetAdditionalPanelList(p_zone, std::move(fusion));
  else
    p_zone.f_AdditionalPanelList.reset();
}

void zone_panneaux::Calculer_elt3d_complexe_AdditionalPanels_finaux(t_arbre_zones& p_zone) {
  p_zone.f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux.reset();
  auto complexe = std::make_unique<t_elt3d_complexe>();
  // Without a list the composite stays empty but is still stored and flagged, so the next request
  // does not compute it again.
  if (p_zone.f_AdditionalPanelList) p_zone.f_AdditionalPanelList->calculer_maillage(*complexe, p_zone);
  complexe->SetIdentificateur("AdditionalPanels_" + p_zone.f_identificateurZone);
  p_zone.f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux = std::move(complexe);
  p_zone.f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux_ok = true;
}

t_elt3d_complexe* zone_panneaux::Get_elt3d_complexe_AdditionalPanels_finaux(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux_ok ||
      !p_zone.f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux)
    zone_panneaux::Calculer_elt3d_complexe_AdditionalPanels_finaux(p_zone);
  return p_zone.f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux.get();
}

// Nests one composite per branch, down the tree; copies are added because the cache keeps the
// originals. Layers are not visited.
std::unique_ptr<t_elt3d_complexe> zone_panneaux::Get_elt3d_complexe_AdditionalPanels(t_arbre_zones& p_zone) {
  auto complexe = std::make_unique<t_elt3d_complexe>();
  complexe->ajouter_element(zone_panneaux::Get_elt3d_complexe_AdditionalPanels_finaux(p_zone)->get_copy());
  if (p_zone.f_couture_fille)
    for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
      if (branche) complexe->ajouter_element(zone_panneaux::Get_elt3d_complexe_AdditionalPanels(*branche));
  return complexe;
}
