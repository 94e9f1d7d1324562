// A zone's additional-panel list: held, merged after layers were loaded, and displayed.

#include <string>

#include "scene/elt3d_complexe.h"
#include "sail/zones/UnitAdditionalPanels.h"
#include "sail/zones/ke_zones.h"

// Gathers the additional panels scattered over a zone tree into one list on the zone asked, and
// builds their display elements on demand. The merge goes down through branches and layers,
// emptying each zone it visits. The display caches one element per zone and assembles copies of
// them through the branches alone, without the layers.
void t_liberateurAdditionalPanelList::operator()(t_additionalPanelList* p_liste) const { delete p_liste; }

void t_arbre_zones::SetAdditionalPanelList(std::unique_ptr<t_additionalPanelList> p_liste) {
  f_AdditionalPanelList.reset(p_liste.release());
}

namespace {

// Own panels come first, then branch A, branch B and the layers, each subtree in full before the
// next.
void CollecterAdditionalPanelsArbre(t_arbre_zones& p_zone, t_additionalPanelList& pv_liste) {
  if (t_additionalPanelList* liste = p_zone.AdditionalPanelList()) {
    // Panels are copied because the reset below frees this list with its contents; null entries
    // are dropped.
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

// With 2 panels here, 1 in branch A and 3 in a layer, this zone ends with 6 and the others with no
// list. When nothing is found the pointer stays nil rather than holding an empty list.
void t_arbre_zones::MergeAndCleanAdditionalPanelList() {
  auto fusion = std::make_unique<t_additionalPanelList>();
  CollecterAdditionalPanelsArbre(*this, *fusion);
  if (fusion->Count() > 0) SetAdditionalPanelList(std::move(fusion));
  else f_AdditionalPanelList.reset();
}

void t_arbre_zones::Calculer_elt3d_complexe_AdditionalPanels_finaux() {
  f_elt3d_complexe_AdditionalPanels_finaux.reset();
  auto complexe = std::make_unique<t_elt3d_complexe>();
  // Without a list the element stays empty but is still marked valid, so the getter does not
  // rebuild it at each call.
  if (f_AdditionalPanelList) f_AdditionalPanelList->calculer_maillage(*complexe, *this);
  complexe->SetIdentificateur("AdditionalPanels_" + f_identificateurZone);
  f_elt3d_complexe_AdditionalPanels_finaux = std::move(complexe);
  f_elt3d_complexe_AdditionalPanels_finaux_ok = true;
}

t_elt3d_complexe* t_arbre_zones::Get_elt3d_complexe_AdditionalPanels_finaux() {
  if (!f_elt3d_complexe_AdditionalPanels_finaux_ok || !f_elt3d_complexe_AdditionalPanels_finaux)
    Calculer_elt3d_complexe_AdditionalPanels_finaux();
  return f_elt3d_complexe_AdditionalPanels_finaux.get();
}

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::Get_elt3d_complexe_AdditionalPanels() {
  auto complexe = std::make_unique<t_elt3d_complexe>();
  // A copy goes in, since the zone keeps owning its cached element.
  complexe->ajouter_element(Get_elt3d_complexe_AdditionalPanels_finaux()->get_copy());
  if (f_couture_fille)
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
      if (branche) complexe->ajouter_element(branche->Get_elt3d_complexe_AdditionalPanels());
  return complexe;
}
