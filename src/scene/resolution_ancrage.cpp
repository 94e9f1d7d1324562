// Anchorage points of other elements, in scene coordinates.

#include "scene/resolution_ancrage.h"

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/element_rig.h"

int32_t IndiceAncrageInduit(t_element3D* p_element, const std::string& p_nom) {
  auto* rig = dynamic_cast<t_ElementRig*>(p_element);
  if (rig == nullptr) return -1;
  const TStringList& noms = rig->GetNomAncragesInduits();
  // When two names are equal but for case, the first one wins.
  for (int32_t i = 0; i < noms.Count(); ++i)
    if (SameText(noms[i], p_nom)) return i;
  return -1;
}

t_vect3 ResoudrePointAncrage(t_element3D* p_scene, t_element3D* p_element,
                             const std::string& p_nomInterne, bool& pv_resolu) {
  pv_resolu = p_element != nullptr;
  if (p_element == nullptr) return {0, 0, 0};
  // The geometry must be current before the frame and the anchorages are read from it.
  p_element->Recalculer3DSiNecessaire();
  t_mat44 repere = mat44_identite;
  // This return comes before the name check, so even an unknown name stays resolved here.
  if (p_scene == nullptr ||
      !p_scene->trouve_chgt_repere_elem(p_element, p_scene->f_position, repere))
    return {0, 0, 0};

  const int32_t indice = IndiceAncrageInduit(p_element, p_nomInterne);
  if (!Trim(p_nomInterne).empty() && indice < 0) pv_resolu = false;
  t_vect3 local{0, 0, 0};
  if (indice >= 0) {
    // The cast holds because an index of 0 or more comes only from an element that passed the
    // dynamic_cast. A name with no matching point leaves the origin.
    const t_liste_vect3& ancrages = static_cast<t_ElementRig*>(p_element)->GetAncragesInduits();
    if (indice < ancrages.Count()) local = ancrages.get_element(indice);
  }
  t_vect3 point;
  TransformerPoint44(repere, local, point);
  return point;
}
