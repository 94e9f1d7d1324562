// What a group hands to the meshes among its children: texture projection, depth
// offset, node lists and polygons. The mesh element's unit joins this tree separately;
// until it is here no child is a mesh and the mesh-only operations are not built.

#include "scene/elt3d_complexe.h"

#if __has_include("scene/filaire3d.h")
#include "scene/filaire3d.h"
#define TRIMORA_SCENE_HAS_MESH 1
#endif

namespace {

bool estMaillage(const t_element3D* p_element) {
#ifdef TRIMORA_SCENE_HAS_MESH
  return dynamic_cast<const t_3dFilaire*>(p_element) != nullptr;
#else
  (void)p_element;
  return false;
#endif
}

}  // namespace

void t_elt3d_complexe::FillListePoly(t_liste_polygone_3d& p_listePoly,
                                     t_liste_Color* p_liste_couleurs, const t_mat44& p_repere,
                                     bool p_onlyVisibleElements) {
  if (!f_aDessiner && p_onlyVisibleElements) return;
  const t_mat44 repere = RepereEnfants(p_repere);
  for (const auto& enfant : f_elements.Items())
    if (enfant && (enfant->IsComposite() || estMaillage(enfant.get())))
      enfant->FillListePoly(p_listePoly, p_liste_couleurs, repere, p_onlyVisibleElements);
}

#ifdef TRIMORA_SCENE_HAS_MESH

void t_elt3d_complexe::SetProjectionTexture(const t_projectionTexture& p_projTex) {
  for (const auto& enfant : f_elements.Items()) {
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      groupe->SetProjectionTexture(p_projTex);
    else if (auto* maillage = dynamic_cast<t_3dFilaire*>(enfant.get()))
      maillage->f_projectionTexture = p_projTex;
  }
}

void t_elt3d_complexe::SetZOffset(float p_val) {
  for (const auto& enfant : f_elements.Items())
    if (auto* maillage = dynamic_cast<t_3dFilaire*>(enfant.get())) maillage->f_ZOffset = p_val;
}

void t_elt3d_complexe::FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                       bool p_onlyVisibleElements) {
  if (p_onlyVisibleElements && !f_aDessiner) return;
  const t_mat44 repere = RepereEnfants(p_repere);
  for (const auto& enfant : f_elements.Items()) {
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      groupe->FillListePoints(p_listePoints, repere, p_onlyVisibleElements);
    else if (auto* maillage = dynamic_cast<t_3dFilaire*>(enfant.get()))
      maillage->FillListePoints(p_listePoints, repere, p_onlyVisibleElements);
  }
}

#endif
