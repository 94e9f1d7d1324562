// Searches and frames through a group: the group answers for itself first, then its
// children in list order, unless the search's descent rule stops at the group.

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/elt3d_complexe.h"

// Reports matches in depth-first order, each group ahead of its children.
void t_elt3d_complexe::trouve_elements_genre(const std::string& p_genre, ElementRefs& p_liste,
                                             bool p_onlyVisible, bool p_onlyUnlocked) {
  // A group compares its own kind text case-sensitively, unlike a leaf.
  if (f_genre == p_genre && (!p_onlyVisible || f_aDessiner)) p_liste.push_back(this);
  // A hidden group closes its subtree to a visible-only search. A locked group does the same for
  // an unlocked-only search, yet may itself already be in the list, because the test above ignores
  // the lock.
  if ((p_onlyVisible && !f_aDessiner) || (p_onlyUnlocked && f_locked)) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->trouve_elements_genre(p_genre, p_liste, p_onlyVisible, p_onlyUnlocked);
}

void t_elt3d_complexe::trouve_elements_listeGenre(const TStringList& p_listeGenre,
                                                  ElementRefs& p_liste, bool p_onlyVisible) {
  // The qualified base call tests the group itself as a single element; the loop below then adds
  // the descent.
  t_element3D::trouve_elements_listeGenre(p_listeGenre, p_liste, p_onlyVisible);
  if (p_onlyVisible && !f_aDessiner) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->trouve_elements_listeGenre(p_listeGenre, p_liste, p_onlyVisible);
}

void t_elt3d_complexe::trouve_elements_classe(const std::string& p_classe, ElementRefs& p_liste,
                                              bool p_onlyVisible) {
  t_element3D::trouve_elements_classe(p_classe, p_liste, p_onlyVisible);
  // Children of a hidden group are skipped even when their own flag says they are drawn.
  if (p_onlyVisible && !f_aDessiner) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->trouve_elements_classe(p_classe, p_liste, p_onlyVisible);
}

// p_parent is the parent of this group and serves only for the group's own test; the children are
// searched with this group as their parent.
void t_elt3d_complexe::trouve_elements_classe_avec_parent(const std::string& p_classe,
                                                          ElementRefs& p_liste, bool p_onlyVisible,
                                                          t_element3D* p_parent,
                                                          ElementRefs& p_listeParents) {
  t_element3D::trouve_elements_classe_avec_parent(p_classe, p_liste, p_onlyVisible, p_parent,
                                                  p_listeParents);
  if (p_onlyVisible && !f_aDessiner) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant)
      enfant->trouve_elements_classe_avec_parent(p_classe, p_liste, p_onlyVisible, this,
                                                 p_listeParents);
}

// There is no stop at a hidden group here, so its descendants are still examined, whichever state
// is sought.
void t_elt3d_complexe::trouve_elements_visible(bool p_Visible, ElementRefs& p_liste) {
  t_element3D::trouve_elements_visible(p_Visible, p_liste);
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->trouve_elements_visible(p_Visible, p_liste);
}

void t_elt3d_complexe::trouve_elements_repere_cplx(ElementRefs& p_liste, bool p_onlyVisible) {
  // The runtime type decides: a plain group is not listed, but it is still entered to reach frames
  // deeper down.
  if (dynamic_cast<t_repere_cplx*>(this) != nullptr && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
  if (p_onlyVisible && !f_aDessiner) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->trouve_elements_repere_cplx(p_liste, p_onlyVisible);
}

void t_elt3d_complexe::trouve_elements_identContientString(
    const std::string& p_String, ElementRefs& p_liste, bool p_onlyVisible,
    bool p_recherchePlusieursElements, bool p_rechercheRecursivePourElementsLocked) {
  t_element3D::trouve_elements_identContientString(p_String, p_liste, p_onlyVisible,
                                                   p_recherchePlusieursElements,
                                                   p_rechercheRecursivePourElementsLocked);
  if (p_onlyVisible && !f_aDessiner) return;
  if (!p_rechercheRecursivePourElementsLocked && f_locked) return;
  for (const auto& enfant : f_elements.Items()) {
    // In single-result mode the search ends as soon as the list holds something, including the
    // group's own match. The list must therefore arrive empty, or no child is looked at.
    if (!p_recherchePlusieursElements && !p_liste.empty()) return;
    if (enfant)
      enfant->trouve_elements_identContientString(p_String, p_liste, p_onlyVisible,
                                                  p_recherchePlusieursElements,
                                                  p_rechercheRecursivePourElementsLocked);
  }
}

void t_elt3d_complexe::trouve_elements_QelSystem(const std::string& p_Qel_System,
                                                 ElementRefs& p_liste, bool p_onlyVisible,
                                                 bool p_onlyUnlocked) {
  // Visibility is tested before the group's own match, but the lock only after it: a locked group
  // still goes through the base search, while its children are skipped.
  if (p_onlyVisible && !f_aDessiner) return;
  t_element3D::trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
  if (p_onlyUnlocked && f_locked) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant)
      enfant->trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
}

// Depth-first search that returns the first match, or null. p_onlyInChildElems matters only for
// the starting group; children receive false so that they can match themselves. Starting at level
// 0, a grandchild is searched with level 2.
t_element3D* t_elt3d_complexe::trouve_element_and_level(const std::string& p_ident,
                                                        bool p_onlyInChildElems,
                                                        int32_t p_currentLevel,
                                                        int32_t& pv_LevelResult) {
  if (t_element3D* trouve = t_element3D::trouve_element_and_level(p_ident, p_onlyInChildElems,
                                                                  p_currentLevel, pv_LevelResult))
    return trouve;
  for (const auto& enfant : f_elements.Items()) {
    if (!enfant) continue;
    if (t_element3D* trouve =
            enfant->trouve_element_and_level(p_ident, false, p_currentLevel + 1, pv_LevelResult))
      return trouve;
  }
  return nullptr;
}

// An element below this group is visible only if each group on the way down to it is drawn. False
// can also mean that the element is not in this tree.
bool t_elt3d_complexe::IsElementVisible(const t_element3D* p_elem) {
  if (p_elem == this) return f_aDessiner;
  if (!f_aDessiner) return false;
  for (const auto& enfant : f_elements.Items())
    if (enfant && enfant->IsElementVisible(p_elem)) return true;
  return false;
}

TStringList& t_elt3d_complexe::Liste(TStringList& p_source, int32_t p_niveau,
                                     const std::string& p_carac) {
  t_element3D::Liste(p_source, p_niveau, p_carac);
  // Each depth adds one to the level, so children of a group listed at 2 are listed at 3. The same
  // p_source is filled throughout and returned.
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->Liste(p_source, p_niveau + 1, p_carac);
  return p_source;
}

// ---- Frames

bool t_elt3d_complexe::trouve_chgt_repere(const std::string& p_ident, const t_mat44& p_repere,
                                          t_mat44& p_resultat) {
  // The group itself is tested against the frame it was given; only its children get the frame
  // composed by RepereEnfants.
  if (t_element3D::trouve_chgt_repere(p_ident, p_repere, p_resultat)) return true;
  const t_mat44 repere = RepereEnfants(p_repere);
  for (const auto& enfant : f_elements.Items())
    if (enfant && enfant->trouve_chgt_repere(p_ident, repere, p_resultat)) return true;
  // A branch without a match leaves the identity, which a later sibling's match overwrites.
  // Callers must rely on the returned bool, since the identity can also be a genuine result.
  p_resultat = mat44_identite;
  return false;
}

// Same walk as trouve_chgt_repere, but the target is one given element instead of an identifier,
// so elements sharing a name are told apart.
bool t_elt3d_complexe::trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                               t_mat44& pv_resultat) {
  if (t_element3D::trouve_chgt_repere_elem(p_elem, p_repere, pv_resultat)) return true;
  const t_mat44 repere = RepereEnfants(p_repere);
  for (const auto& enfant : f_elements.Items())
    if (enfant && enfant->trouve_chgt_repere_elem(p_elem, repere, pv_resultat)) return true;
  pv_resultat = mat44_identite;
  return false;
}
