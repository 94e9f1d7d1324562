// The mast with a solved (deformed) rig attached, and its mass and centre of gravity.

#include <string>

#include "foundation/ke_rotations.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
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
  pv_MasseKG = 0;
  pv_BaryCentre = {0, 0, 0};
  if (!f_aDessiner || (p_IncludeMode && GetExcludedFromTrimmingPreProcess())) return;
  // The mast alone in a temporary EF model: only its kept polylines change.
  t_SuiviModelFile modele(MT_EF, kVersionFSIMasseMat, false);
  CompleterListeElementCSTFile(mat44_identite, mat44_identite, &modele, modele.f_listeObjRoot.get(),
                               /*p_forTrimmingPreProcess=*/false, nullptr, /*p_forceExport=*/true,
                               /*p_recurse=*/false, nullptr, nullptr, nullptr, nullptr, /*p_ForQel=*/false);
  const t_mat44 repere = f_positionnementGlobal ? mat44_identite : p_repere;
  MasseEtBarycentrePoutresPhysiques(modele, GetIdentificateur(), repere, pv_MasseKG, pv_BaryCentre);
}
