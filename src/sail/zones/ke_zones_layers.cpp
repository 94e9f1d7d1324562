// Layers of a zone: creating and deleting them, placing a zone among the top-level
// layers of its plan, and the empty-layer test.

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/zones/couture.h"
#include "sail/zones/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "sail/zones/zone_reglages.h"

namespace {

// Builds a layer of a zone from copies of the zone's outline and settings, deletes layers, and
// tells which top-level tree of the plan holds a zone. A new layer goes into the zone's list or is
// handed to the caller as owner. Deleting one can first move its sub-layers up, which means
// renewing their links to the layer about to be freed. Listing and deleting both end by updating
// the identifiers, since the list has changed.
std::unique_ptr<t_polygone_3d> CopiePolygoneLayer(const t_polygone_3d* p_source) {
  return p_source ? t_polygone_3d::copie(*p_source) : std::make_unique<t_polygone_3d>();
}

std::unique_ptr<t_liste_indice> CopieIndicesLayer(const t_liste_indice* p_source) {
  return p_source ? t_liste_indice::copie(*p_source) : std::make_unique<t_liste_indice>();
}

// A layer moved up from a deleted layer may still name it as its split-zone parent: every
// zone of its subtree takes the split-zone parent its new holder gives.
void ReparenterZoneRefendue(t_arbre_zones& p_zone, const t_arbre_zones* p_supprime, t_arbre_zones& p_holder) {
  // The descent goes on below even when this zone names another parent, as a deeper zone may still
  // name the deleted layer.
  if (p_zone.RefParentZoneRefendue() == p_supprime) {
    const bool dansRefendue = p_holder.f_ParentZoneRefendue || p_holder.f_ZoneRefendue;
    p_zone.SetParentZoneRefendue(dansRefendue);
    // A holder lying inside a split zone passes on its own reference, even if it is split itself;
    // CreateNewLayer gives the same priority.
    p_zone.SetRefParentZoneRefendue(p_holder.f_ParentZoneRefendue ? p_holder.f_RefParentZoneRefendue
                                    : p_holder.f_ZoneRefendue     ? &p_holder
                                                                  : nullptr);
  }
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) ReparenterZoneRefendue(*branche, p_supprime, p_holder);
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
    ReparenterZoneRefendue(*p_zone.Layers()->get_element(i), p_supprime, p_holder);
}

// This zone or the first top-level tree of the plan (the root, then its layers) holding it.
t_arbre_zones* TopLayerContenant(t_arbre_zones& p_racine, const t_arbre_zones* p_zone) {
  // The root's own layers are left out here, otherwise the root would claim the zones of its
  // layers and the loop below would find nothing.
  if (p_racine.ArbreIsChild(p_zone, /*p_TestFirstLayers=*/false)) return &p_racine;
  for (int32_t i = 0; i < p_racine.Layers()->Count(); ++i) {
    t_arbre_zones* layer = p_racine.Layers()->get_element(i);
    if (layer->ArbreIsChild(p_zone, /*p_TestFirstLayers=*/true)) return layer;
  }
  return nullptr;
}

}  // namespace

t_arbre_zones::t_nouveauLayer t_arbre_zones::CreateNewLayer(bool p_AddToLayerList) {
  const t_contour_zone* source = p_AddToLayerList ? contour() : f_donneesContour.f_contour_zone.get();
  auto layer = std::make_unique<t_arbre_zones>(
      CopiePolygoneLayer(source->coins()), CopieIndicesLayer(source->indices_coins()),
      CopiePolygoneLayer(source->polygone()), f_parent, CopiePolygoneLayer(source->coinsAvecRecou()),
      CopieIndicesLayer(source->indices_coinsAvecRecou()));
  layer->f_reglages.f_SurfaceReferenceType = f_reglages.f_SurfaceReferenceType;
  // This is a plain back pointer, so DeleteLayer has to redirect it when it moves a layer to
  // another holder.
  layer->f_LayerReference = this;
  layer->SetParentZoneRefendue(f_ParentZoneRefendue || f_ZoneRefendue);
  if (f_ParentZoneRefendue) layer->SetRefParentZoneRefendue(f_RefParentZoneRefendue);
  else if (f_ZoneRefendue) layer->SetRefParentZoneRefendue(this);
  // The two outline options come from the plan just for a layer of the plan's root zone.
  if (f_parent && f_parent->arbre_zones() == this) {
    layer->f_reglages.f_useOutlineWithNegatives = f_parent->useOutlineWithNegatives();
    layer->f_reglages.f_useOutlineWithMastSleeve = f_parent->useOutlineWithMastSleeve();
  }
  std::unique_ptr<t_couture> mailleur;
  if (f_couture_mailleur) {
    mailleur = f_couture_mailleur->get_copie();
    // The copied seam must name the new layer as its parent before it is handed over. With no
    // source seam, a null one is set.
    mailleur->f_parent = layer.get();
  }
  zone_delimitation::Set_couture_mailleur(*layer, std::move(mailleur));
  layer->f_reglages.f_angle_decalage_generatrice = f_reglages.f_angle_decalage_generatrice;
  zone_reglages::SetMethodeMailleur(*layer, f_reglages.f_methodeMailleur);
  zone_reglages::Setfacteur_precision_maillage(*layer, f_reglages.f_facteur_precision_maillage);
  zone_reglages::SetSeamToSeamCornerAngleThresholdRad(*layer, f_reglages.f_SeamToSeamCornerAngleThresholdRad);

  t_nouveauLayer nouveau;
  // The address is taken before ownership moves; it stays valid because the object itself does not
  // move.
  nouveau.layer = layer.get();
  if (p_AddToLayerList) {
    f_layers->ajouter(std::move(layer));
    zone_identification::MAJIdentificateurs(*this);
  } else {
    nouveau.proprietaire = std::move(layer);
  }
  return nouveau;
}

void t_arbre_zones::DeleteLayer(int32_t p_idLayer, bool p_keepSubLayers) {
  if (p_idLayer < 0 || p_idLayer >= f_layers->Count()) return;
  t_arbre_zones* supprime = f_layers->get_element(p_idLayer);
  if (p_keepSubLayers) {
    t_Liste_arbre_zones& sousLayers = *supprime->Layers();
    // Taking from the end and inserting at one fixed place keeps the order. With layer 1 holding
    // a, b, c, the inserts at 2 put c, then b, then a there; once layer 1 is removed they stand at
    // 1, 2, 3.
    while (sousLayers.Count() > 0) {
      std::unique_ptr<t_arbre_zones> sousLayer = sousLayers.supprimerSansDetruire(sousLayers.Count() - 1);
      sousLayer->f_LayerReference = this;
      ReparenterZoneRefendue(*sousLayer, supprime, *this);
      f_layers->inserer(std::move(sousLayer), p_idLayer + 1);
    }
  }
  // The index still fits, since the sub-layers went in behind it.
  f_layers->supprimer(p_idLayer);
  // The gathered fibre paths pointed into the freed layers.
  InvaliderRecurseRealStringVizadPaths();
  zone_identification::MAJIdentificateurs(*this);
}

t_arbre_zones* t_arbre_zones::GetTopLayerReference() const {
  t_arbre_zones* racine = f_parent ? f_parent->arbre_zones() : nullptr;
  if (!racine) return nullptr;
  if (t_arbre_zones* top = TopLayerContenant(*racine, this)) return top;
  // A temporary copy may not hang in the plan's tree, so the zone it was copied from is looked up
  // instead.
  if (f_copieTemporaireDe) return TopLayerContenant(*racine, f_copieTemporaireDe);
  return nullptr;
}

// Compares addresses, and a zone counts as its own child. With p_TestFirstLayers false just this
// zone's own layers are skipped; those of its branches are still searched.
bool t_arbre_zones::ArbreIsChild(const t_arbre_zones* p_arbre, bool p_TestFirstLayers) const {
  if (p_arbre == this) return true;
  for (const t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
    if (branche && branche->ArbreIsChild(p_arbre, /*p_TestFirstLayers=*/true)) return true;
  if (!p_TestFirstLayers) return false;
  for (int32_t i = 0; i < f_layers->Count(); ++i)
    if (f_layers->get_element(i)->ArbreIsChild(p_arbre, /*p_TestFirstLayers=*/true)) return true;
  return false;
}

// Looks at the contents alone: an outline, a mesher seam or branches do not stop a zone from being
// empty.
bool t_arbre_zones::IsEmpty() const {
  return f_layers->Count() == 0 && f_donneesCoutures.f_scriptDecoupe->Count() == 0 && !f_couture_fille &&
         f_donneesFibres.f_ListeScriptStringSail->Count() == 0 && f_donneesCoutures.f_coutures->Count() == 0 &&
         f_donneesFibres.f_courbesStringSail->Count() == 0 && f_donneesCoutures.f_patchesInternes->Count() == 0;
}
