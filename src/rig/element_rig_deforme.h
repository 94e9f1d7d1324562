#pragma once
// A rig element that can be shown in a solved (deformed) rig: it keeps what the last
// solve handed in, and its induced anchorages may take their solved places.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "rig/element_rig_references.h"
#include "scene/structure_hooks.h"

class t_elt3d_complexe;
class t_pElt;
class t_liste_PointsAndQuats;

class t_ElementRigDeforme : public t_ElementRigReferences {
public:
  using t_ElementRigReferences::t_ElementRigReferences;

  // The solved rig last handed in; only kept here.
  t_elt3d_complexe* f_ListeObjRigDeforme = nullptr;                  // not owned
  t_liste_PointsAndQuats* f_ListePointsAndQuatsRigDeforme = nullptr;  // not owned
  t_mat44 f_MatMiseEnPlaceCSTRigDeforme{};
  t_modelType f_modelTypeRigDeforme = MT_SINVEL;

  // A source of the same kind hands on its placement and model type; its solved rig
  // stays its own.
  void copie(const t_element3D& p_elt) override;
  void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                             t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                             const t_mat44& p_MatMiseEnPlaceCST,
                             int32_t p_modelTypeRigDeforme) override;

protected:
  // No solved rig: the pointers cleared, the identity placement and the Sinvel model, as
  // an element starts and once it has read its record.
  void OublierRigDeforme();
  // How the element starts, and starts again once it has read its record: its kind, its
  // placement from the block, the local origin as centre with no radius yet, and no
  // solved rig.
  void DemarrerRigDeforme(t_genreElt p_genreElt, const char* p_genre);
  // The anchorage at its solved position and rotation when the solved rig holds it
  // (p_nomClasse names the kind in its messages), else where given.
  t_vect3 AjouterAncrageInduitRigDeforme(const std::string& p_nom, const t_vect3& p_ancrage,
                                         const t_mat44& p_rotAncrage,
                                         const std::string& p_nomClasse);
  // Where the element stands and how it is turned on the anchorage p_refInterne of
  // p_reference (its origin and the identity when it has none): carried by
  // p_repereReference, the reference's frame in the scene, then into the frame of the
  // element's parent unless the element is placed globally.
  void PoserSurAncrage(t_element3D* p_reference, const std::string& p_refInterne,
                       const t_mat44& p_repereReference, t_vect3& pv_position,
                       t_mat44& pv_rotation);
  // The block placed on that anchorage (PoserSurAncrage): pv_point and its posi take the
  // position, its angles the rotation when p_suivreOrientation.
  void PoserBlocSurAncrage(t_pElt& p_bloc, t_element3D* p_reference, const std::string& p_refInterne,
                           const t_mat44& p_repereReference, t_vect3& pv_point,
                           bool p_suivreOrientation);
};
