// The mast with a solved (deformed) rig attached, and its mass and centre of gravity.

#include <string>

#include "foundation/ke_rotations.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/outils_cst_rig.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/suivi_model.h"

namespace {

constexpr int32_t kVersionFSIMasseMat = 1;

}  // namespace

bool t_Mat::MontreRigDeforme() {
  return f_ListeObjRigDeforme != nullptr && !GetExcludedFromTrimmingPreProcess();
}

t_vect3 t_Mat::AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                    const t_mat44& p_rotAncrage) {
  // An excluded mast was not solved: its points in the solved rig, if any, are stale.
  if (MontreRigDeforme()) return AjouterAncrageInduitRigDeforme(p_nom, p_ancrage, p_rotAncrage, "t_Mat");
  return t_ElementRig::AjouterAncrageInduit(p_nom, p_ancrage, p_rotAncrage);
}

void t_Mat::CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode, t_element3D* p_root,
                                     float& pv_MasseKG, t_vect3& pv_BaryCentre) {
  t_ElementRig::CalculeMasseEtBarycentre(p_repere, p_IncludeMode, p_root, pv_MasseKG, pv_BaryCentre);
  // The mast alone in a temporary EF model: only its kept polylines change.
  MasseEtBarycentreModeleEFRig(*this, p_repere, p_IncludeMode, kVersionFSIMasseMat,
                               /*p_pourTrimming=*/false, /*p_listerExportes=*/false,
                               /*p_root=*/nullptr, pv_MasseKG, pv_BaryCentre);
}
