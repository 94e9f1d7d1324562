// What the rig elements shown in a solved rig share.

#include "rig/element_rig_deforme.h"

#include <typeinfo>

#include "foundation/ke_rotations.h"
#include "structural_model/cst_ancrages.h"

void t_ElementRigDeforme::copie(const t_element3D& p_elt) {
  t_ElementRigReferences::copie(p_elt);
  if (&p_elt == this || typeid(p_elt) != typeid(*this)) return;
  const auto& source = static_cast<const t_ElementRigDeforme&>(p_elt);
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

void t_ElementRigDeforme::setListeObjRigDeforme(
    t_elt3d_complexe* p_ListeObjRigDeforme,
    t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult, const t_mat44& p_MatMiseEnPlaceCST,
    int32_t p_modelTypeRigDeforme) {
  t_ElementRig::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                      p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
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
  if (AjouterAncrageInduitDepuisPtCST(GetIdentificateur(), p_nom, f_modelTypeRigDeforme,
                                      f_ListeObjRigDeforme, f_ListePointsAndQuatsRigDeforme,
                                      p_rotAncrage, f_MatMiseEnPlaceCSTRigDeforme,
                                      f_positionnementGlobal, f_scene, this, p_nomClasse, position,
                                      rotation))
    return t_ElementRig::AjouterAncrageInduit(p_nom, position, rotation);
  return t_ElementRig::AjouterAncrageInduit(p_nom, p_ancrage, p_rotAncrage);
}
