// Groups: construction and copy, the child list, and the operations a group passes
// down to its children (colours and material, invalidation, scaling, references,
// mass, the structural model export).

#include "scene/elt3d_complexe.h"

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"

namespace {

// A function-local static is built on first use, so a registration made while other static objects
// are being initialised still finds it ready. It stays empty until SetCSTListAsGroup fills it, and
// the export tests for that.
CSTListAsGroup& conversionListeCST() {
  static CSTListAsGroup conversion;
  return conversion;
}

// Compares addresses, not names or content. An absent list contains nothing, so callers can pass
// their optional list straight through.
bool estDans(const ElementRefs* p_liste, const t_element3D* p_element) {
  if (p_liste == nullptr) return false;
  for (const t_element3D* e : *p_liste)
    if (e == p_element) return true;
  return false;
}

// Below this total a mass is taken as none and the weighted sum is not divided.
constexpr float kMasseNegligeable = 1e-6f;

// Calls p_faire on each child in list order and skips empty slots. The walk iterates the live
// list, so p_faire must not add children to it or remove them from it.
template <class F>
void pourChaqueEnfant(const t_liste_elements_3d& p_enfants, F p_faire) {
  for (const auto& enfant : p_enfants.Items())
    if (enfant) p_faire(*enfant);
}

}  // namespace

// Replaces the previous conversion. Passing an empty function turns the groups' own export lists
// off again, and children then go to the current list.
void SetCSTListAsGroup(CSTListAsGroup p_conversion) {
  conversionListeCST() = std::move(p_conversion);
}

// ---- Construction and copy

t_elt3d_complexe::t_elt3d_complexe() { t_elt3d_complexe::InitDefaults(); }

// The children are owned by f_elements and go with it; pointers collected by the Fill methods do
// not survive the group.
t_elt3d_complexe::~t_elt3d_complexe() = default;

// The base defaults come first so that the group's own kind is the value that remains. Emptying
// f_elements frees the children, so calling this on a filled group discards its subtree.
void t_elt3d_complexe::InitDefaults() {
  t_element3D::InitDefaults();
  f_genreElt = ELT_CPLX;
  f_elements.vider();
  f_locked = false;
  f_enableSelectIfLocked = false;
  f_DisplayAllChildElems = true;
  f_SaveAlsoHiddenChildElems = true;
}

// Turns this group into a deep copy of p_elt, dropping the children it had. Self-copy is a no-op,
// since freeing the children first would destroy the very data to be copied.
void t_elt3d_complexe::copierGroupe(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  // The copy starts by freeing the children: a source among them is copied first.
  if (parent_element(&p_elt) != nullptr) {
    // The temporary copy lies outside this tree, so the nested call finds no parent for it and
    // takes the direct path below. It must live until that call returns.
    const std::unique_ptr<t_element3D> source = p_elt.get_copy();
    copierGroupe(*source);
    return;
  }
  t_element3D::copie(p_elt);
  const auto* source = dynamic_cast<const t_elt3d_complexe*>(&p_elt);
  // A source that is not a group has only the element part to give; this group then ends up
  // without children and its flags are not taken from the source.
  if (source == nullptr) return;
  // Each child is cloned through its virtual get_copy, so its real kind is kept. Order is
  // preserved, but empty slots are dropped, which can shift later indices.
  for (const auto& enfant : source->f_elements.Items())
    if (enfant) ajouter_element(enfant->get_copy());
  f_locked = source->f_locked;
  f_enableSelectIfLocked = source->f_enableSelectIfLocked;
  f_DisplayAllChildElems = source->f_DisplayAllChildElems;
  f_SaveAlsoHiddenChildElems = source->f_SaveAlsoHiddenChildElems;
}

void t_elt3d_complexe::copie(const t_element3D& p_elt) { copierGroupe(p_elt); }

std::unique_ptr<t_element3D> t_elt3d_complexe::get_copy() const { return CopieElement(*this); }

bool t_elt3d_complexe::IsComposite() const { return true; }

// A globally placed group ignores both the parent frame and its own f_position. Otherwise the two
// are multiplied: with a parent shifted by 10 along X and a group shifted by 5, the children's
// origin lands at 15.
t_mat44 t_elt3d_complexe::RepereEnfants(const t_mat44& p_repere) const {
  if (f_positionnementGlobal) return mat44_identite;
  t_mat44 repere;
  ProduitMatrices44(p_repere, f_position, repere);
  return repere;
}

// ---- The child list

int32_t t_elt3d_complexe::ajouter_element(std::unique_ptr<t_element3D> p_element) {
  return f_elements.ajouter(std::move(p_element));
}

// Ownership moves to the caller; ignoring the result destroys the child, as the export below does
// on purpose.
std::unique_ptr<t_element3D> t_elt3d_complexe::retirer_element(const t_element3D* p_element) {
  return f_elements.retirer(p_element);
}

std::unique_ptr<t_element3D> t_elt3d_complexe::retirer_element_at_indice(int32_t p_indice) {
  return f_elements.retirer_at_indice(p_indice);
}

// Finds the holder with parent_element, then lets that group release the child. The result is null
// for this group itself, which has no parent here, and for an element outside the subtree.
std::unique_ptr<t_element3D> t_elt3d_complexe::retirer_element_global(
    const t_element3D* p_element) {
  auto* parent = dynamic_cast<t_elt3d_complexe*>(parent_element(p_element));
  return parent != nullptr ? parent->retirer_element(p_element) : nullptr;
}

// Searches by address without reading p_element. Direct children are compared in a first pass,
// before any subtree is entered, so a direct child is found without descending. The second pass
// asks composites through the virtual call, which lets other composite kinds answer in their own
// way.
t_element3D* t_elt3d_complexe::parent_element(const t_element3D* p_element) {
  if (p_element == this) return nullptr;
  for (const auto& enfant : f_elements.Items())
    if (enfant.get() == p_element) return this;
  for (const auto& enfant : f_elements.Items())
    if (enfant && enfant->IsComposite())
      if (t_element3D* parent = enfant->parent_element(p_element)) return parent;
  return nullptr;
}

void t_elt3d_complexe::ResetIdentificateurRecurse() {
  f_identificateur.clear();
  // The cast gives null for an empty slot as well as for a leaf, so one test covers both.
  for (const auto& enfant : f_elements.Items())
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      groupe->ResetIdentificateurRecurse();
}

// Visibility filters what is listed, not where the walk goes. With p_visibleStatus 1, a drawable
// child inside a hidden group is listed although its group is not.
void t_elt3d_complexe::FillListeElementsEclates(ElementRefs& p_listeElems,
                                                int32_t p_visibleStatus) {
  auto convient = [p_visibleStatus](const t_element3D& e) {
    if (p_visibleStatus == 0) return !e.f_aDessiner;
    if (p_visibleStatus == 1) return e.f_aDessiner;
    return true;
  };
  if (convient(*this)) p_listeElems.push_back(this);
  for (const auto& enfant : f_elements.Items()) {
    // A child group adds itself at the start of its own call; adding it here too would list it
    // twice.
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      groupe->FillListeElementsEclates(p_listeElems, p_visibleStatus);
    else if (enfant && convient(*enfant))
      p_listeElems.push_back(enfant.get());
  }
}

// Same walk as FillListeElementsEclates: the group before its children, and a child group tested
// in its own call. Visibility plays no part, so hidden textured elements are listed as well.
void t_elt3d_complexe::FillListeElemsWithTexture(ElementRefs& p_listeElemsWithTexture) {
  if (HasTexture()) p_listeElemsWithTexture.push_back(this);
  for (const auto& enfant : f_elements.Items()) {
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      groupe->FillListeElemsWithTexture(p_listeElemsWithTexture);
    else if (enfant && enfant->HasTexture())
      p_listeElemsWithTexture.push_back(enfant.get());
  }
}

// Same walk again, with IsHiddenMesh as the test. The pointers are borrowed from the tree and
// appended to whatever the list already holds.
void t_elt3d_complexe::FillListeWithHiddenMeshes(ElementRefs& p_listeHiddenMeshes) {
  if (IsHiddenMesh()) p_listeHiddenMeshes.push_back(this);
  for (const auto& enfant : f_elements.Items()) {
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(enfant.get()))
      groupe->FillListeWithHiddenMeshes(p_listeHiddenMeshes);
    else if (enfant && enfant->IsHiddenMesh())
      p_listeHiddenMeshes.push_back(enfant.get());
  }
}

// ---- Itself, then every child with the same value

void t_elt3d_complexe::SetCouleur(const t_coulRGB& p_value) {
  // The qualified call sets the group's own value; an unqualified one would come back to this
  // override and recurse without end. Children are reached through the virtual call, so nested
  // groups pass the value further down. The setters below follow the same pattern.
  t_element3D::SetCouleur(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetCouleur(p_value); });
}

void t_elt3d_complexe::SetCouleurAlpha(uint8_t p_value) {
  t_element3D::SetCouleurAlpha(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetCouleurAlpha(p_value); });
}

void t_elt3d_complexe::SetCouleurSpec(const t_coul4& p_value) {
  t_element3D::SetCouleurSpec(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetCouleurSpec(p_value); });
}

void t_elt3d_complexe::SetDessinerCouleurs(bool p_value) {
  t_element3D::SetDessinerCouleurs(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetDessinerCouleurs(p_value); });
}

void t_elt3d_complexe::set_vecteur_eclatement(const t_vect3& p_value) {
  t_element3D::set_vecteur_eclatement(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.set_vecteur_eclatement(p_value); });
}

void t_elt3d_complexe::SetUseTransparency(bool p_value) {
  t_element3D::SetUseTransparency(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetUseTransparency(p_value); });
}

void t_elt3d_complexe::SetDraw3dOutline(bool p_value) {
  t_element3D::SetDraw3dOutline(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetDraw3dOutline(p_value); });
}

void t_elt3d_complexe::SetLayerEclatement(uint8_t p_value) {
  t_element3D::SetLayerEclatement(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.SetLayerEclatement(p_value); });
}

void t_elt3d_complexe::add_meshType(uint32_t p_value) {
  t_element3D::add_meshType(p_value);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.add_meshType(p_value); });
}

// Spreads the children of an exploded layout apart.
void t_elt3d_complexe::set_layoutOffset(float p_value) {
  t_element3D::set_layoutOffset(p_value);
  // The index counts empty slots too. For p_value 2, children 0, 1 and 2 get 2, 3.5 and 5. A
  // nested group starts from the value it received, so the spread compounds: if child 1 is a
  // group, its own child 1 gets 3.5 × 1.75 = 6.125.
  for (int32_t i = 0; i < f_elements.Count(); ++i)
    if (t_element3D* enfant = f_elements.get_element(i))
      enfant->set_layoutOffset(p_value * (1.0f + 0.75f * float(i)));
}

void t_elt3d_complexe::SetMatiere(const t_coul4& p_ambiante, const t_coul4& p_diffuse,
                                  const t_coul4& p_speculaire, const t_coul4& p_emission) {
  t_element3D::SetMatiere(p_ambiante, p_diffuse, p_speculaire, p_emission);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.SetMatiere(p_ambiante, p_diffuse, p_speculaire, p_emission);
  });
}

void t_elt3d_complexe::UpdateCouleur(const t_coulRGB& p_couleur, uint8_t p_alpha,
                                     const t_coul4& p_couleurSpec, bool p_recurse) {
  t_element3D::UpdateCouleur(p_couleur, p_alpha, p_couleurSpec, p_recurse);
  // Without p_recurse the change stops at the group itself. The flag is handed on unchanged, so
  // nested groups continue the descent.
  if (p_recurse)
    pourChaqueEnfant(f_elements, [&](t_element3D& e) {
      e.UpdateCouleur(p_couleur, p_alpha, p_couleurSpec, p_recurse);
    });
}

void t_elt3d_complexe::reassigne_scene(t_element3D* p_scene) {
  t_element3D::reassigne_scene(p_scene);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.reassigne_scene(p_scene); });
}

void t_elt3d_complexe::reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) {
  t_element3D::reassigne_elementsAnnexes(p_elementsAnnexes);
  pourChaqueEnfant(f_elements,
                   [&](t_element3D& e) { e.reassigne_elementsAnnexes(p_elementsAnnexes); });
}

void t_elt3d_complexe::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_element3D::ScaleElem(p_facteur, p_elemPosFixe);
  // Children receive the same factor, not one multiplied per level: an element three groups deep
  // is still asked to scale by p_facteur once.
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.ScaleElem(p_facteur, p_elemPosFixe); });
}

void t_elt3d_complexe::LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) {
  t_element3D::LisserNormalesFacettes(p_seuilAngulaireDetectionCoinRad);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.LisserNormalesFacettes(p_seuilAngulaireDetectionCoinRad);
  });
}

void t_elt3d_complexe::setListeObjRigDeforme(
    t_elt3d_complexe* p_ListeObjRigDeforme,
    t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult, const t_mat44& p_MatMiseEnPlaceCST,
    int32_t p_modelTypeRigDeforme) {
  t_element3D::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                     p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                            p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
  });
}

void t_elt3d_complexe::RemplacerNomElementDependant(const std::string& p_ancienNom,
                                                    const std::string& p_NouveauNom,
                                                    const TStringList* p_listeNomAncInduitIni,
                                                    const TStringList* p_listeNomAncInduitModif) {
  // There is no lock test here, unlike MAJElementDependant: a rename also reaches the children of
  // a locked group, as does the reference replacement below.
  t_element3D::RemplacerNomElementDependant(p_ancienNom, p_NouveauNom, p_listeNomAncInduitIni,
                                            p_listeNomAncInduitModif);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.RemplacerNomElementDependant(p_ancienNom, p_NouveauNom, p_listeNomAncInduitIni,
                                   p_listeNomAncInduitModif);
  });
}

void t_elt3d_complexe::RemplacerRefElementDependant(const std::string& p_OldRef,
                                                    const std::string& p_OldRefInterne,
                                                    const std::string& p_NewRef,
                                                    const std::string& p_NewRRefInterne) {
  t_element3D::RemplacerRefElementDependant(p_OldRef, p_OldRefInterne, p_NewRef, p_NewRRefInterne);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.RemplacerRefElementDependant(p_OldRef, p_OldRefInterne, p_NewRef, p_NewRRefInterne);
  });
}

void t_elt3d_complexe::CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) {
  t_element3D::CheckNomsEnDouble(p_sceneSource, p_sceneCible);
  pourChaqueEnfant(f_elements,
                   [&](t_element3D& e) { e.CheckNomsEnDouble(p_sceneSource, p_sceneCible); });
}

// A locked group keeps the references of its children as they are.
void t_elt3d_complexe::MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                                           const TStringList* p_listeNomAncInduitIni,
                                           const TStringList* p_listeNomAncInduitModif) {
  t_element3D::MAJElementDependant(p_NouveauNom, p_elem, p_listeNomAncInduitIni,
                                   p_listeNomAncInduitModif);
  // The group's own update has already run above. The return shields the whole subtree, including
  // unlocked groups nested below this one.
  if (f_locked) return;
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.MAJElementDependant(p_NouveauNom, p_elem, p_listeNomAncInduitIni, p_listeNomAncInduitModif);
  });
}

void t_elt3d_complexe::GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse,
                                               bool p_onlyIfVisible,
                                               TStringList* p_liste_nomElemsCorresp) {
  // The base version is not called, so the group adds no reference of its own, and without
  // p_recurse the list stays as it came. When only visible elements count, a hidden group cuts off
  // its whole subtree, even children that are themselves drawable.
  if (!p_recurse || (p_onlyIfVisible && !f_aDessiner)) return;
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.GetRefElementDependants(p_liste_refs, p_recurse, p_onlyIfVisible, p_liste_nomElemsCorresp);
  });
}

void t_elt3d_complexe::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                      bool p_recurse, bool p_onlyIfVisible) {
  // Must keep the same conditions as GetRefElementDependants, so that both lists cover the same
  // part of the tree.
  if (!p_recurse || (p_onlyIfVisible && !f_aDessiner)) return;
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.GetRefInterneElementDependants(p_liste_refsInternes, p_recurse, p_onlyIfVisible);
  });
}

// ---- Every child first, then itself

void t_elt3d_complexe::invalider3D() {
  // Children go first, so the group's own step runs once its subtree has been handled. The two
  // recalculations below keep this order.
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.invalider3D(); });
  t_element3D::invalider3D();
}

void t_elt3d_complexe::Recalculer3D() {
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.Recalculer3D(); });
  t_element3D::Recalculer3D();
}

void t_elt3d_complexe::Recalculer3DSiNecessaire() {
  // The group does not decide for its children: each one is asked and judges its own need, even if
  // the group itself needs nothing.
  pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.Recalculer3DSiNecessaire(); });
  t_element3D::Recalculer3DSiNecessaire();
}

// An empty group leaves the answer as it came.
void t_elt3d_complexe::ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts,
                                      bool p_scalePosition, bool& pv_res) {
  for (const auto& enfant : f_elements.Items()) {
    if (!enfant) continue;
    // Each child starts from true, so one that leaves its answer untouched, such as an empty
    // nested group, does not spoil the result.
    bool res = true;
    enfant->ScaleElemVect3(p_facteur, p_scaleIntPts, p_scalePosition, res);
    // A failure is remembered but does not stop the loop: answers true, false, true give false,
    // yet the third child was still scaled. The caller must set pv_res beforehand, as it is
    // combined and not overwritten.
    pv_res = pv_res && res;
  }
}

// ---- Counters: the caller starts the count at 0

void t_elt3d_complexe::NbNoeuds(int32_t& p_nb) {
  // The children add to the same running total, so p_nb must not be reset here or a nested group
  // would erase what its earlier siblings counted. A hidden group contributes nothing, whatever
  // its children's own flags say.
  if (f_aDessiner) pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.NbNoeuds(p_nb); });
}

void t_elt3d_complexe::NbFacettes(int32_t& p_nb) {
  if (f_aDessiner) pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.NbFacettes(p_nb); });
}

void t_elt3d_complexe::NbFacettesFilaires(int32_t& p_nb) {
  if (f_aDessiner)
    pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.NbFacettesFilaires(p_nb); });
}

void t_elt3d_complexe::NbMailles(int32_t& p_nb) {
  if (f_aDessiner) pourChaqueEnfant(f_elements, [&](t_element3D& e) { e.NbMailles(p_nb); });
}

// ---- Traversals in the group's frame

void t_elt3d_complexe::Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                               const TFunctionVect3Parameter& p_FuncFindNormale,
                               float p_PasEclatement) {
  // Unlike the two traversals below, this one tests neither visibility nor the draw set: the
  // children of a hidden group are exploded too.
  const t_mat44 repere = RepereEnfants(p_repere);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.Eclater(repere, p_otherElements, p_FuncFindNormale, p_PasEclatement);
  });
}

void t_elt3d_complexe::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire* p_3DFilaireDest,
                                              bool p_onlyVisibleElems) {
  // The two tests differ in reach: a hidden group is skipped only when p_onlyVisibleElems asks for
  // it, while a group without DMAILLAGE in its draw set is skipped in either case, with its whole
  // subtree.
  if ((!f_aDessiner && p_onlyVisibleElems) || (f_ensemble_a_dessiner & DrawSet(DMAILLAGE)) == 0)
    return;
  const t_mat44 repere = RepereEnfants(p_repere);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.FusionnerDans3DFilaire(repere, p_3DFilaireDest, p_onlyVisibleElems);
  });
}

void t_elt3d_complexe::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                                    bool p_onlyVisibleElems,
                                                    bool p_doubleFacettes) {
  // Same conditions as FusionnerDans3DFilaire, so both exports leave out the same groups.
  if ((!f_aDessiner && p_onlyVisibleElems) || (f_ensemble_a_dessiner & DrawSet(DMAILLAGE)) == 0)
    return;
  const t_mat44 repere = RepereEnfants(p_repere);
  pourChaqueEnfant(f_elements, [&](t_element3D& e) {
    e.CompleterListeElementDXF2005(repere, p_liste, p_onlyVisibleElems, p_doubleFacettes);
  });
}

void t_elt3d_complexe::CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode,
                                                t_element3D* p_root, float& pv_MasseKG,
                                                t_vect3& pv_BaryCentre) {
  // The outputs are cleared before the visibility test, so a hidden group answers mass 0 at the
  // origin instead of leaving the caller's old values.
  pv_MasseKG = 0;
  pv_BaryCentre = {0, 0, 0};
  if (!f_aDessiner) return;
  const t_mat44 repere = RepereEnfants(p_repere);
  for (const auto& enfant : f_elements.Items()) {
    if (!enfant) continue;
    float masse = 0;
    t_vect3 barycentre{0, 0, 0};
    // Each child gets the same frame, because barycentres can be added up only if they are
    // expressed in common axes. The locals restart at zero so that nothing carries over from the
    // previous child.
    enfant->CalculeMasseEtBarycentre(repere, p_IncludeMode, p_root, masse, barycentre);
    pv_MasseKG += masse;
    for (int k = 0; k < 3; ++k) pv_BaryCentre[size_t(k)] += masse * barycentre[size_t(k)];
  }
  // Turns the weighted sum into a mean: masses 1 at x = 0 and 3 at x = 4 sum to 12, and 12 / 4
  // gives 3. At or below the threshold the undivided sum remains, so callers should check the mass
  // before using the point.
  if (pv_MasseKG > kMasseNegligeable)
    for (float& c : pv_BaryCentre) c /= pv_MasseKG;
}

// ---- Structural model export

void t_elt3d_complexe::CompleterListeElementCSTFileLocal(const t_mat44&, const t_mat44&,
                                                         t_SuiviModelFile*, t_CST_listeObject*,
                                                         bool, const ElementRefs*, bool, bool,
                                                         TStringList*, t_element3D*, t_element3D*) {
}

// Exports the group's own objects, then its children into a list of their own nested in the
// current one. False means the group was skipped; true means it was walked, even if nothing came
// out of it.
bool t_elt3d_complexe::CompleterListeElementCSTFile(
    const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
    t_element3D* p_singleElemToExport, t_CST_listeObject* p_ListeObjResultDockTune, bool p_ForQel) {
  if (!f_aDessiner || (f_ensemble_a_dessiner & DrawSet(DMAILLAGE)) == 0) return false;
  if (!t_element3D::CompleterListeElementCSTFile(
          p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
          p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
          p_singleElemToExport, p_ListeObjResultDockTune, p_ForQel))
    return false;

  // The group's own objects use the incoming frame and the current list, not the children's frame
  // and list prepared below. They therefore do not count when the new list is checked for being
  // empty.
  CompleterListeElementCSTFileLocal(p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                    p_forTrimmingPreProcess, p_listeElemsToExclude, p_forceExport,
                                    p_recurse, p_listeElemsAlreadyExported, p_root,
                                    p_singleElemToExport);
  const t_mat44 repere = RepereEnfants(p_repere);

  // The group's own object list, inside the current one.
  t_elt3d_complexe* courante = nullptr;
  // The conversion is tested before use because calling an empty std::function throws.
  if (p_CurrentListeObj != nullptr && conversionListeCST())
    courante = conversionListeCST()(p_CurrentListeObj);
  t_CST_listeObject* liste = nullptr;
  t_elt3d_complexe* groupeListe = nullptr;
  if (courante != nullptr) {
    liste = courante->Create_CST_listeObject(GetIdentificateur());
    // liste and groupeListe are two views of one object: the first is what the children's export
    // expects, the second gives access to the group operations.
    groupeListe = liste != nullptr ? conversionListeCST()(liste) : nullptr;
    if (groupeListe != nullptr)
      courante->ajouter_element(std::unique_ptr<t_element3D>(groupeListe));
    else
      liste = nullptr;
  }
  // Without a list of its own the group is flattened: its children write straight into the current
  // list, which may itself be null.
  t_CST_listeObject* listeEnfants = liste != nullptr ? liste : p_CurrentListeObj;

  for (const auto& enfant : f_elements.Items()) {
    // Excluding a group drops its whole subtree, since its children are never reached.
    if (!enfant || estDans(p_listeElemsToExclude, enfant.get())) continue;
    if (p_singleElemToExport != nullptr) {
      // When a single element is wanted, a composite child is kept if the target lies somewhere
      // below it, so the path down to the target stays open; a leaf is kept only if it is the
      // target.
      const bool garde = enfant->IsComposite()
                             ? enfant->parent_element(p_singleElemToExport) != nullptr
                             : enfant.get() == p_singleElemToExport;
      if (!garde) continue;
    }
    // The child's answer is not used: one that declines to export does not stop its siblings or
    // change this group's result.
    enfant->CompleterListeElementCSTFile(
        repere, p_repereRoot, p_SuiviModel, listeEnfants, p_forTrimmingPreProcess,
        p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
        p_singleElemToExport, p_ListeObjResultDockTune, p_ForQel);
  }

  // A list that received nothing is taken out again so the model holds no empty entries. The
  // returned owner is discarded at once, which destroys the object: liste, listeEnfants and
  // groupeListe must not be used past this point.
  if (groupeListe != nullptr && groupeListe->NbEnfants() == 0)
    courante->retirer_element(groupeListe);
  return true;
}
