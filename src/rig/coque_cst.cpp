// The hulls in the structural model: their induced anchorages as points on the mast
// frame that carries them, or fixed points with a fixed rotation point.

#include "rig/coque_cst.h"

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/coque.h"
#include "rig/outils_cst_rig.h"
#include "scene/element_rig.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_repere_mat.h"
#include "structural_model/suivi_model.h"

// The carrying point is looked up once for the hull, then the anchorage points and names are
// walked side by side. On a carrier that can move, an anchorage becomes a point tied to it by an
// offset; otherwise it becomes a fixed position with its own rotation point. The hull's mesh must
// be built beforehand, since that build fills both lists.
void AjouterAncragesInduitsCoqueCST(t_ElementRig& p_coque, const t_mat44& p_repere,
                                    t_SuiviModelFile& p_SuiviModel, t_CST_listeObject& p_liste) {
  const std::string ident = p_coque.GetIdentificateur();
  const t_modelType type = p_SuiviModel.f_modelType;
  const t_mat44 placement = PlacementElementCST(p_coque, p_SuiviModel, p_repere);
  t_CST_PTS* R = nullptr;
  t_element3D* F = nullptr;
  t_CST_PT* P = nullptr;
  RechercherPointsCSTRepereMat(&p_coque, &p_SuiviModel, &p_liste, R, F, P);
  const bool mobile = !EstPointCSTBloque(P, F, R);

  const t_liste_vect3& ancrages = p_coque.GetAncragesInduits();
  const TStringList& noms = p_coque.GetNomAncragesInduits();
  // The shorter list sets the count, so a point without a name, or a name without a point, is left
  // out.
  const int32_t n = std::min(ancrages.Count(), noms.Count());
  for (int32_t k = 0; k < n; ++k) {
    t_vect3 Q;
    TransformerPoint44(placement, ancrages.get_element(k), Q);
    const std::string nom = noms[k];
    if (mobile) {
      auto ptd = NouveauPTDRig(ident, ConstruireNomCST(ident, nom, type), -1, F, R);
      // The tied point stores its offset from F, not its absolute place: Q = (5, 2, 0) with F at
      // (4, 0, 0) gives (1, 2, 0).
      const t_vect3 origine = GetPositionAbsoluePtCST(F);
      ptd->SetPos({Q[0] - origine[0], Q[1] - origine[1], Q[2] - origine[2]}, true);
      // This must come before the move below, which leaves ptd empty.
      ptd->CheckLiensPTDRecurse(type);
      p_liste.AjouterCST(std::move(ptd));
      continue;
    }
    auto* position = static_cast<t_CST_PTS*>(
        p_liste.AjouterCST(NouveauPTSRig(ident, ConstruireNomCST(ident, nom, type), -1, NPTS_Pos, 0, Q)));
    // The partner carries a zero rotation and the anchorage's name with "_quat" added; lienPAssoc
    // ties it to the position.
    position->lienPAssoc = static_cast<t_CST_PTS*>(p_liste.AjouterCST(
        NouveauPTSRig(ident, ConstruireNomCST(ident, nom + "_quat", type), -1, NPTS_Rot, 0, {0, 0, 0})));
  }
}

bool t_Coque::ExporterCST(const t_ArgsExportCST& p_args) {
  if (!DemarrerExportCSTRig(*this, p_args)) return false;
  AjouterAncragesInduitsCoqueCST(*this, p_args.p_repere, *p_args.p_SuiviModel, *p_args.p_CurrentListeObj);
  return true;
}
