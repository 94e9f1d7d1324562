/*
 * Links an element's frame to points of the structural model, and tells whether a structural point
 * is held in position and rotation. The lookup builds a point name from the frame's data, searches
 * the root list for it, and may add a rotation point to the current list when the structural point
 * found has none. The held test only reads the freedom fields of a point and its associated point.
 */
#include "structural_model/cst_repere_mat.h"

#include <memory>
#include <optional>
#include <string>

#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

void RechercherPointsCSTRepereMat(t_element3D* p_element, t_SuiviModelFile* p_SuiviModel,
                                  t_CST_listeObject* p_listeCourante, t_CST_PTS*& pv_ptRotation,
                                  t_element3D*& pv_ptReference, t_CST_PT*& pv_ptTrouve) {
  // Cleared first, so that each early return leaves three null results.
  pv_ptRotation = nullptr;
  pv_ptReference = nullptr;
  pv_ptTrouve = nullptr;
  if (p_SuiviModel == nullptr || !p_SuiviModel->f_listeObjRoot) return;
  const t_modelType type = p_SuiviModel->f_modelType;
  const std::optional<t_RepereMatCST> repere = TrouverRepereMatCST(p_element);
  if (!repere) return;
  const std::string nom = repere->f_StructureRotationMode > 0
                              ? ConstruireNomCST(repere->identificateur, "MovePt", type)
                              : ConstruireNomCST(repere->f_RefPt1, repere->f_RefInternePt1, type);
  if (nom.empty()) return;
  pv_ptTrouve = p_SuiviModel->f_listeObjRoot->RecherchePTDPTSByIdent(nom, true, true, true);
  // The reference may be an anchor further up the chain, while the rotation is this point's own
  // link and may be null.
  if (auto* ptd = dynamic_cast<t_CST_PTD*>(pv_ptTrouve)) {
    pv_ptReference = GetPtCSTRotationRef(ptd);
    pv_ptRotation = ptd->lienPr;
  } else if (auto* pts = dynamic_cast<t_CST_PTS*>(pv_ptTrouve)) {
    pv_ptReference = pts;
    pv_ptRotation = pts->lienPAssoc;
    // The EF model carries rotations in its nodes; the others need a rotation point.
    if (pv_ptRotation == nullptr && type != MT_EF && p_listeCourante != nullptr) {
      auto rotation = std::make_unique<t_CST_PTS>();
      const std::string ident = p_element != nullptr ? p_element->GetIdentificateur() : std::string();
      rotation->source = ident;
      rotation->SetNomCST(ConstruireNomCST(ident, "quat", type));
      // A new point starts as a position with Liberte 1, so both fields have to be set; the zero
      // vector part below means no rotation.
      rotation->Nature = NPTS_Rot;
      rotation->Liberte = 0;
      rotation->Pos = {0, 0, 0};
      rotation->iSailSystem = pts->iSailSystem;
      // The list receives the new point by move, so only a raw pointer is kept here.
      pv_ptRotation = static_cast<t_CST_PTS*>(p_listeCourante->AjouterCST(std::move(rotation)));
    }
  }
}

bool EstPointCSTBloque(const t_element3D* p_P, const t_element3D* /*p_second*/,
                       const t_element3D* p_R) {
  if (p_P == nullptr) return true;
  const auto* pts = dynamic_cast<const t_CST_PTS*>(p_P);
  // Held means Liberte 0 with no custom text, and below the same is asked of the associated point,
  // which must be p_R; a dependent point gives false.
  if (pts == nullptr || pts->Liberte != 0 || !pts->LiberteCustom.empty()) return false;
  if (pts->lienPAssoc == nullptr || pts->lienPAssoc != p_R) return false;
  return pts->lienPAssoc->Liberte == 0 && pts->lienPAssoc->LiberteCustom.empty();
}
