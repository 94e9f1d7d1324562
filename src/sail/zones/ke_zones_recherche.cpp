// Searches over a zone tree: a zone by its identifier, the parent of a zone.

#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_identification.h"

// Walks a zone tree depth first to find a zone by its identifier, or the zone that holds a given
// one. Each search settles what the current zone can answer itself, then goes through its layers,
// then down its two branches, and stops at the first match, so this order decides between
// duplicate identifiers. Results come back through the reference parameters, which are null
// whenever the function returns false. In the parent searches, an answer from a layer is adjusted
// on the way up by RemonterParentLayer, while one from a branch is passed on unchanged.
bool t_arbre_zones::rechercher_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                            t_arbre_zones*& pv_arbre) {
  pv_arbre = nullptr;
  if (f_identificateurZone == p_identificateur ||
      zone_identification::identificateurZoneGlobal(*this) == p_identificateur) {
    pv_arbre = this;
    return true;
  }
  for (int32_t i = 0; i < f_layers->Count(); ++i)
    if (f_layers->get_element(i)->rechercher_arbre_par_identificateurZone(p_identificateur, pv_arbre)) return true;
  for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
    if (branche && branche->rechercher_arbre_par_identificateurZone(p_identificateur, pv_arbre)) return true;
  pv_arbre = nullptr;
  return false;
}

namespace {

// A parent found inside layer i that is layer i itself: the holder is the parent, through that layer.
void RemonterParentLayer(t_arbre_zones* p_holder, t_arbre_zones* p_layer, t_arbre_zones*& pv_arbreParent,
                         t_arbre_zones*& pv_Layer) {
  if (pv_arbreParent != p_layer) return;
  pv_arbreParent = p_holder;
  pv_Layer = p_layer;
}

}  // namespace

// Only branch pointers are compared, so a null p_arbre, or a layer given as p_arbre, ends in
// false.
bool t_arbre_zones::rechercher_parent_arbre(const t_arbre_zones* p_arbre, t_arbre_zones*& pv_arbreParent,
                                            t_arbre_zones*& pv_Layer) {
  pv_arbreParent = nullptr;
  pv_Layer = nullptr;
  if (p_arbre && (p_arbre == f_branche_a.get() || p_arbre == f_branche_b.get())) {
    pv_arbreParent = this;
    return true;
  }
  for (int32_t i = 0; i < f_layers->Count(); ++i) {
    t_arbre_zones* layer = f_layers->get_element(i);
    if (layer->rechercher_parent_arbre(p_arbre, pv_arbreParent, pv_Layer)) {
      // If p_arbre is a branch of layer L held by this zone Z, L answers with itself as parent and
      // no layer, and this step turns that into parent Z, layer L. A parent deeper inside L is
      // left as found.
      RemonterParentLayer(this, layer, pv_arbreParent, pv_Layer);
      return true;
    }
  }
  for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
    if (branche && branche->rechercher_parent_arbre(p_arbre, pv_arbreParent, pv_Layer)) return true;
  pv_arbreParent = nullptr;
  pv_Layer = nullptr;
  return false;
}

// The starting zone's own identifier is not compared, because its parent cannot be reached from
// here.
bool t_arbre_zones::rechercher_parent_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                                   t_arbre_zones*& pv_arbreParent,
                                                                   t_arbre_zones*& pv_Layer, bool p_SelfIsLayer) {
  pv_arbreParent = nullptr;
  pv_Layer = nullptr;
  for (const t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()}) {
    if (branche && branche->f_identificateurZone == p_identificateur) {
      pv_arbreParent = this;
      return true;
    }
  }
  for (int32_t i = 0; i < f_layers->Count(); ++i) {
    t_arbre_zones* layer = f_layers->get_element(i);
    if (layer->rechercher_parent_arbre_par_identificateurZone(p_identificateur, pv_arbreParent, pv_Layer,
                                                              p_SelfIsLayer)) {
      RemonterParentLayer(this, layer, pv_arbreParent, pv_Layer);
      return true;
    }
    // The layer's contents were searched first, so an inner zone with the same identifier wins
    // over the layer itself.
    if (layer->f_identificateurZone == p_identificateur) {
      pv_arbreParent = this;
      pv_Layer = layer;
      return true;
    }
  }
  for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
    if (branche &&
        branche->rechercher_parent_arbre_par_identificateurZone(p_identificateur, pv_arbreParent, pv_Layer,
                                                                 p_SelfIsLayer))
      return true;
  pv_arbreParent = nullptr;
  pv_Layer = nullptr;
  return false;
}
