// The structural export of the mast frame: a frame that may rotate gets a moving point
// tied to its reference anchorage, on which the structural points of its content hang.

#include <memory>
#include <string>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/outils_cst_rig.h"
#include "rig/repere_mat.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

using namespace vecteurs_cst_rig;

// The rotation link's penalty: boat length in feet × this / 30.
constexpr double kPenalisationRotationRepereMat = 1000000.0;

// Builds one structural point and gives it to the list. The static cast relies on AjouterCST
// handing back the very object it was passed.
t_CST_PTS* nouveauPointRepereMat(t_CST_listeObject& p_liste, const std::string& p_source,
                                 const std::string& p_nom, t_NaturePTS p_nature, int32_t p_liberte,
                                 const t_vect3& p_pos) {
  return static_cast<t_CST_PTS*>(
      p_liste.AjouterCST(NouveauPTSRig(p_source, p_nom, -1, p_nature, p_liberte, p_pos)));
}

}  // namespace

void t_repere_mat::CompleterListeElementCSTFileLocal(
    const t_mat44& p_repere, const t_mat44& /*p_repereRoot*/, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool /*p_forTrimmingPreProcess*/,
    const ElementRefs* /*p_listeElemsToExclude*/, bool /*p_forceExport*/, bool /*p_recurse*/,
    TStringList* p_listeElemsAlreadyExported, t_element3D* /*p_root*/,
    t_element3D* /*p_singleElemToExport*/) {
  // Exported once, and only when drawn.
  const std::string ident = GetIdentificateur();
  // This test comes before the name is recorded, so a hidden frame leaves no trace in the exported
  // list.
  if (!f_aDessiner) return;
  if (p_listeElemsAlreadyExported != nullptr) {
    if (p_listeElemsAlreadyExported->IndexOf(ident) >= 0) return;
    // An empty identifier is not recorded, otherwise a second unnamed frame would be taken for the
    // first. The name goes in before the rotation mode is tested, so a frame without rotation is
    // recorded too.
    if (!ident.empty()) p_listeElemsAlreadyExported->Add(ident);
  }
  const t_pRepere_Mat& bloc = *f_pRepere_Mat;
  if (bloc.f_StructureRotationMode <= 0) return;
  if (p_SuiviModel == nullptr || p_CurrentListeObj == nullptr || !p_SuiviModel->f_listeObjRoot) return;
  // The frame's placement into the model.
  t_mat44 RE, M;
  ProduitMatrices44(p_repere, f_position, RE);
  ProduitMatrices44(p_SuiviModel->f_MatMiseEnPlaceCST, RE, M);
  auto placer = [&M](const t_vect3& p) {
    t_vect3 r;
    TransformerPoint44(M, p, r);
    return r;
  };
  const t_modelType t = p_SuiviModel->f_modelType;
  auto nom = [&](const std::string& p_suffixe) { return ConstruireNomCST(ident, p_suffixe, t); };
  t_CST_listeObject& K = *p_CurrentListeObj;
  t_element3D* E = p_SuiviModel->f_listeObjRoot->RecherchePTDPTSByIdent(
      ConstruireNomCST(bloc.f_RefPt1, bloc.f_RefInternePt1, t), /*p_recurse=*/true, /*p_depuisTop=*/true,
      /*p_RechercheAussiAvecPrefixeQel=*/true);
  t_CST_PTS* Er = nullptr;
  if (E != nullptr) {
    // The rotation point paired with the anchorage sits in a different member for each point type.
    // If neither cast succeeds, or the link is null, Er stays null and a RefRot of freedom 0 is
    // created below.
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(E))
      Er = ptd->lienPr;
    else if (auto* pts = dynamic_cast<t_CST_PTS*>(E))
      Er = pts->lienPAssoc;
    if (Er == nullptr) Er = nouveauPointRepereMat(K, ident, nom("RefRot"), NPTS_Rot, 0, {0, 0, 0});
  } else {
    // With no anchorage found, the frame's own origin, placed in the model, serves as reference,
    // with its own rotation point.
    auto* refPt = nouveauPointRepereMat(K, ident, nom("RefPt"), NPTS_Pos, 0, placer({0, 0, 0}));
    Er = nouveauPointRepereMat(K, ident, nom("RefRot"), NPTS_Rot, 0, {0, 0, 0});
    refPt->lienPAssoc = Er;
    E = refPt;
  }
  // The moving point starts at the reference's absolute position, so both ends of LinkPos coincide
  // at export.
  auto* movePt = nouveauPointRepereMat(K, ident, nom("MovePt"), NPTS_Pos, 1, GetPositionAbsoluePtCST(E));
  auto* moveRot = nouveauPointRepereMat(K, ident, nom("MoveRot"), NPTS_Rot, 1, {0, 0, 0});
  movePt->lienPAssoc = moveRot;

  K.AjouterCST(NouveauLSNRig(ident, nom("LinkPos"), E, movePt, GetMaxLSNStiffnessSuiviModel(*p_SuiviModel)));

  // The penalty grows with the boat: 30 ft gives 30 × 1000000 / 30 = 1000000, and 60 ft gives
  // 2000000. The axis is a direction, so the placed origin is subtracted from the placed axis tip
  // to cancel the translation: shifted by (5,0,0), axis (0,0,1) gives (5,0,1) − (5,0,0) = (0,0,1).
  // The outer unit call restores length 1 if the placement scales.
  K.AjouterCST(NouveauLSQRig(
      ident, nom("LinkRot"), Er, moveRot, bloc.f_StructureRotationMode,
      float(double(p_SuiviModel->f_BoatLengthFeet) * kPenalisationRotationRepereMat / 30),
      unitaireRigCST(moinsRigCST(placer(unitaireRigCST(bloc.f_StructureAxis)), placer({0, 0, 0})))));
  // The content follows through the group's own export.
}
