// What the rig elements shown in a solved rig share.

#include "rig/element_rig_deforme.h"

#include <typeinfo>

#include "foundation/ke_rotations.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "scene/resolution_ancrage.h"
#include "structural_model/cst_ancrages.h"

// The base part is copied for any source, while the four fields of this class are touched only
// after the type test below.
void t_ElementRigDeforme::copie(const t_element3D& p_elt) {
  t_ElementRigReferences::copie(p_elt);
  // The comparison is on exact dynamic types, so a source of a parent, sibling or derived class
  // leaves the fields below as they were. It also makes the static_cast valid, and copying an
  // element onto itself does not clear its solved rig.
  if (&p_elt == this || typeid(p_elt) != typeid(*this)) return;
  const auto& source = static_cast<const t_ElementRigDeforme&>(p_elt);
  // Neither pointer is owned, so the copy does not take on the lifetime of the source's solved
  // rig; both stay null until setListeObjRigDeforme is called on the copy.
  f_ListeObjRigDeforme = nullptr;
  f_ListePointsAndQuatsRigDeforme = nullptr;
  f_MatMiseEnPlaceCSTRigDeforme = source.f_MatMiseEnPlaceCSTRigDeforme;
  f_modelTypeRigDeforme = source.f_modelTypeRigDeforme;
}

void t_ElementRigDeforme::OublierRigDeforme() {
  f_ListeObjRigDeforme = nullptr;
  f_ListePointsAndQuatsRigDeforme = nullptr;
  f_MatMiseEnPlaceCSTRigDeforme = mat44_identite;
  f_modelTypeRigDeforme = MT_SINVEL;
}

void t_ElementRigDeforme::DemarrerRigDeforme(t_genreElt p_genreElt, const char* p_genre) {
  DemarrerElementRig(*this, p_genreElt, p_genre);
  // Done last, so the four fields end in the empty state whatever the reading of the settings just
  // before did to them.
  OublierRigDeforme();
}

void t_ElementRigDeforme::setListeObjRigDeforme(
    t_elt3d_complexe* p_ListeObjRigDeforme,
    t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult, const t_mat44& p_MatMiseEnPlaceCST,
    int32_t p_modelTypeRigDeforme) {
  t_ElementRig::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                      p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
  // Only the addresses are kept: the caller's two objects must outlive their use here, or be
  // replaced by another call or cleared by OublierRigDeforme.
  f_ListeObjRigDeforme = p_ListeObjRigDeforme;
  f_ListePointsAndQuatsRigDeforme = p_FSIPointsAndQuats_DockTuneResult;
  f_MatMiseEnPlaceCSTRigDeforme = p_MatMiseEnPlaceCST;
  f_modelTypeRigDeforme = IntToModelType(p_modelTypeRigDeforme);
}

t_vect3 t_ElementRigDeforme::AjouterAncrageInduitRigDeforme(const std::string& p_nom,
                                                            const t_vect3& p_ancrage,
                                                            const t_mat44& p_rotAncrage,
                                                            const std::string& p_nomClasse) {
  t_vect3 position;
  t_mat44 rotation;
  // position and rotation are used only when this call returns true. Otherwise the anchorage is
  // still added, with the values the caller gave, so one is registered on either path.
  if (AjouterAncrageInduitDepuisPtCST(GetIdentificateur(), p_nom, f_modelTypeRigDeforme,
                                      f_ListeObjRigDeforme, f_ListePointsAndQuatsRigDeforme,
                                      p_rotAncrage, f_MatMiseEnPlaceCSTRigDeforme,
                                      f_positionnementGlobal, f_scene, this, p_nomClasse, position,
                                      rotation))
    return t_ElementRig::AjouterAncrageInduit(p_nom, position, rotation);
  return t_ElementRig::AjouterAncrageInduit(p_nom, p_ancrage, p_rotAncrage);
}

void t_ElementRigDeforme::PoserSurAncrage(t_element3D* p_reference, const std::string& p_refInterne,
                                          const t_mat44& p_repereReference, t_vect3& pv_position,
                                          t_mat44& pv_rotation) {
  t_vect3 ancrage{0, 0, 0};
  t_mat44 rotation = mat44_identite;
  // A negative index means no such anchorage; the zero offset and identity set above then put the
  // element at the reference's own origin and orientation.
  const int32_t k = IndiceAncrageInduit(p_reference, p_refInterne);
  if (k >= 0) {
    // The cast is unchecked and relies on a non-negative index being given only for a rig element.
    auto* rig = static_cast<t_ElementRig*>(p_reference);
    // The two lists are bounded separately because their lengths may differ: with k = 2, three
    // positions and two rotations, the position is taken and the rotation stays the identity.
    if (k < rig->f_ancragesInduits.Count()) ancrage = rig->f_ancragesInduits.get_element(k);
    if (k < rig->f_rotAncragesInduits.Count()) rotation = rig->f_rotAncragesInduits.get_element(k);
  }
  TransformerPoint44(p_repereReference, ancrage, pv_position);
  ProduitMatrices44(p_repereReference, rotation, pv_rotation);
  // Up to here the result is in scene coordinates, which is already the final frame for a globally
  // placed element or one without a scene. The same values stand when there is no parent or its
  // frame is not found.
  if (f_positionnementGlobal || f_scene == nullptr) return;
  t_element3D* parent = f_scene->parent_element(this);
  t_mat44 repereParent;
  if (parent == nullptr || !f_scene->trouve_chgt_repere_elem(parent, f_scene->f_position, repereParent))
    return;
  t_mat44 inverse;
  InverserMatrice44(repereParent, inverse);
  // Multiplying by the inverse on the left removes the parent's placement: with an unturned parent
  // at (10, 0, 0), a scene position of (12, 0, 0) becomes (2, 0, 0). Input and output are the same
  // object in both calls, so the helpers must allow that.
  TransformerPoint44(inverse, pv_position, pv_position);
  ProduitMatrices44(inverse, pv_rotation, pv_rotation);
}

void t_ElementRigDeforme::PoserBlocSurAncrage(t_pElt& p_bloc, t_element3D* p_reference,
                                              const std::string& p_refInterne,
                                              const t_mat44& p_repereReference, t_vect3& pv_point,
                                              bool p_suivreOrientation) {
  t_mat44 rotation;
  PoserSurAncrage(p_reference, p_refInterne, p_repereReference, pv_point, rotation);
  p_bloc.posi = pv_point;
  // Without p_suivreOrientation the block keeps the angles it had; only its position follows the
  // anchorage.
  if (p_suivreOrientation) AnglesDepuisMatrice44(rotation, true, p_bloc.angles);
}
