// The structural model: creation, reset, destruction, the placement matrices of the
// model types and the small routines the model's writers share.

#include "structural_model/suivi_model.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_rotations.h"
#include "foundation/text_case.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

namespace {

// Given to the root list by the constructor.
const char* const kNomListeRoot = "***ROOT***";
const char* const kVersionSuiviModel = "V7.1";
// Below this total mass the centre is left undivided.
constexpr float kMasseNegligeable = 1e-6f;

// Fills the matrix row by row and closes it with 0, 0, 0, 1. Index 10 is thus the third value of
// the third row, which MasseEtBarycentrePoutresPhysiques tests.
t_mat44 lignes(const t_vect4& l0, const t_vect4& l1, const t_vect4& l2) {
  return {l0[0], l0[1], l0[2], l0[3], l1[0], l1[1], l1[2], l1[3],
          l2[0], l2[1], l2[2], l2[3], 0,     0,     0,     1};
}

// For lists that point at objects owned elsewhere: the entries are dropped without being
// destroyed, since their owner frees them. An absent list is accepted.
void viderReferences(std::unique_ptr<t_CST_listeObject>& p_liste) {
  if (p_liste) p_liste->viderSansDetruire();
}

}  // namespace

// Gives the axis change that places elements in a model of the given type. The tack flag counts
// only for MT_QEL, where it flips the sign of the third axis; a type not listed gets the identity.
t_mat44 MatMiseEnPlaceFromModelType(t_modelType p_modelType, bool p_invertTack) {
  switch (p_modelType) {
    case MT_SINVEL:
    case MT_EF:
      return lignes({1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0});
    case MT_NASTRAN:
      return lignes({-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    case MT_QEL:
      return lignes({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, p_invertTack ? -1.0f : 1.0f, 0});
  }
  return mat44_identite;
}

// Returns the inverse of the placement matrix. Only MT_SINVEL and MT_EF need their own matrix, a
// quarter turn whose inverse is its transpose; the other placements only flip or swap axes and are
// their own inverses. A change to one function must be matched in the other.
t_mat44 RepereFromModelType(t_modelType p_modelType, bool p_invertTack) {
  if (p_modelType == MT_SINVEL || p_modelType == MT_EF)
    return lignes({1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0});
  return MatMiseEnPlaceFromModelType(p_modelType, p_invertTack);
}

// ---- Sail and wing records

t_SuiviModelSail::t_SuiviModelSail()
    : f_ListePTSPTDGuindant(std::make_unique<t_CST_listeObject>()),
      f_ListePTSPTDChute(std::make_unique<t_CST_listeObject>()),
      f_ListePTSPTDBordure(std::make_unique<t_CST_listeObject>()),
      f_ListePTSPTDTetiere(std::make_unique<t_CST_listeObject>()) {}

// The four edge lists hold references only, so they are emptied before their own destruction,
// which then finds nothing left in them.
t_SuiviModelSail::~t_SuiviModelSail() {
  viderReferences(f_ListePTSPTDGuindant);
  viderReferences(f_ListePTSPTDChute);
  viderReferences(f_ListePTSPTDBordure);
  viderReferences(f_ListePTSPTDTetiere);
}

// Gives the first sail whose identifier matches regardless of case, or -1. Entries that are null
// or have no sail object are skipped.
int32_t t_SuiviModelSailList::GetIndiceVoileFromStringIdent(const std::string& p_ident) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_SuiviModelSail* info = get(i);
    if (info != nullptr && info->f_SailObject != nullptr &&
        AnsiSameText(info->f_SailObject->GetIdentificateur(), p_ident))
      return i;
  }
  return -1;
}

// ---- Model

t_SuiviModelFile::t_SuiviModelFile(t_modelType p_modelType, int32_t p_FSIVersion,
                                   bool p_invertTack)
    : f_modelType(p_modelType),
      f_FSIVersion(p_FSIVersion),
      f_MatMiseEnPlaceCST(MatMiseEnPlaceFromModelType(p_modelType, p_invertTack)),
      f_listeObjRoot(std::make_unique<t_CST_listeObject>()),
      f_SuiviModelVersion(kVersionSuiviModel),
      f_ListeObjAEcrireALaFin(std::make_unique<t_CST_listeObject>()),
      f_Qel_listePTSPTD_LuffSpline1Points(std::make_unique<t_CST_listeObject>()),
      f_Qel_listePTSPTD_LuffSpline2Points(std::make_unique<t_CST_listeObject>()),
      f_Qel_listePTSPTD_InTheMastPoints(std::make_unique<t_CST_listeObject>()) {
  f_listeObjRoot->nomCST = kNomListeRoot;
  // The root list is its own top list, as nothing stands above it.
  f_listeObjRoot->topliste = f_listeObjRoot.get();
  // Cleared only here: RAZSuiviCST leaves the temporary folder alone, so it survives a reset.
  f_TempFolder.clear();
  f_FilenameRootSuiviModel.clear();
  f_debug_Qel = false;
  f_Qel_saveBeamSectionsInCalculate = false;
  // Must come last: the reset dereferences the root list and picks some index starts from the
  // model type, so both have to be set by then.
  RAZSuiviCST();
}

// References go before the objects they point to, and the root list is released last.
t_SuiviModelFile::~t_SuiviModelFile() {
  viderListesReferences();
  f_listePTSPTD_Battens_ParVoile.clear();
  f_VizadInfos.vider();
  f_listeObjRoot.reset();
}

// Shared by the destructor and the reset. It must run while the root list still holds its objects,
// so that no list is left pointing at freed ones.
void t_SuiviModelFile::viderListesReferences() {
  CleanListeVOI();
  viderReferences(f_ListeObjAEcrireALaFin);
  viderReferences(f_Qel_listePTSPTD_LuffSpline1Points);
  viderReferences(f_Qel_listePTSPTD_LuffSpline2Points);
  viderReferences(f_Qel_listePTSPTD_InTheMastPoints);
  f_listePTSPTD_BattenStartPos.clear();
  f_listePTSPTD_FullBattenStartOffset_Luff.clear();
  f_listePTSPTD_FullBattenStartOffset_Head.clear();
  f_listePTSPTD_FullBattenStartOffset_Leech.clear();
  f_listePTSPTD_FullBattenStartOffset_Foot.clear();
}

void t_SuiviModelFile::CleanListeVOI() { f_listeVOI.clear(); }

// Restarts the numbering of each kind of element. Starting values differ, some at -1 and some at
// 0, and are part of the numbering written out, so they cannot be made uniform without shifting
// indices.
void t_SuiviModelFile::RAZSuiviCST_IndicesElems() {
  f_PTSIndex = f_SCMIndex = f_PRLIndex = f_PRLBattenQelIndex = f_WindageIndex = f_SensorIndex =
      f_ContactZoneIndex = f_SFTIndex = f_TFLIndex = f_T3LIndex = f_T3LPatchIndex = f_TISIndex =
          -1;
  // Depends on the model type, as does f_VOIIndex below, with the opposite choice: MT_QEL starts
  // this one at 0 and that one at -1.
  f_RLSIndex = f_modelType == MT_QEL ? 0 : -1;
  f_GLDIndex = -1;
  f_VOIIndex = f_modelType == MT_QEL ? -1 : 0;
  f_FFBIndex = f_FFFIndex = f_FRFIndex = f_LSNIndex = f_LSQIndex = f_BXZIndex = -1;
  f_FollowerNodeIndex = 0;
  f_EIDIndex = f_MIDIndex = f_PIDIndex = f_BLSEGIndex = f_BCONPIndex = 0;
  f_sectionPropIndex = f_elementIndex = f_physicalIndex = -1;
  f_QelRigidLinkIndex = f_QelRigidCraneIndex = f_QelRigidBodyIndex = f_QelContactSegmentIndex =
      f_QelContactLineToPolylineIndex = -1;
}

// Returns the model to its defaults so that it can be filled again. The model type, f_FSIVersion
// and the placement matrix are kept, so a model cannot change type through a reset.
void t_SuiviModelFile::RAZSuiviCST() {
  // The lists that only refer to objects go first, the root list then frees them.
  viderListesReferences();
  f_listePTSPTD_Battens_ParVoile.clear();
  f_VizadInfos.vider();
  f_WingsInfos.vider();
  f_listeObjRoot->vider();
  RAZSuiviCST_IndicesElems();

  f_IsStringSailUsed = false;
  f_FSIRelease.clear();
  f_debug_Qel = false;
  f_listeIndicePTS.vider();
  f_listeNomPTS.Clear();
  f_SuiviModelTitle.clear();
  f_SuiviModelComments.Clear();
  f_SailMeshSizeCoef = 1.0f;
  f_SailEdgeCnxStiffness = -1.0f;
  f_SailEdgeLimitsCnxStiffness = -1.0f;
  // With the default boat length, GetMaxLSNStiffnessSuiviModel returns a lower ceiling than this
  // value.
  f_MaxLSNStiffness = 1e11;
  f_FlowCalculationAccuracyMode = 1;
  f_AeroUseMirrorEffect = true;
  f_AeroSwapLuffLeechWakeCond = false;
  f_FLowModelAccuracyMode = 1;
  f_UtilisePTDPourSectionsMatTresRaides = f_ExportTFLWithRealRadiusForQFSI =
      f_ConnectLeechNodesToBattenTracksForQel = f_SimulateSeamWidthWithCablesForQel =
          f_IncludeLeechNodeForBattenBeamsForQel = f_DoubleSkinMainForQel =
              f_ExportFibersInsteadOfFiberPassesForQel = f_TrmDesignInStbdTack = false;
  f_UseRMFile = false;
  f_SailMeshMethod = 0;
  f_SailMeshAdjustDensity = f_SailMeshSmoothing = false;
  f_SailMeshIncreasedDensityNearSailCorners = f_SailMeshIncreasedDensityNearLuffEdge = true;
  f_SailMeshIncreasedDensityNearBattensExt = f_SailMeshIncreasedDensityNearTelltales =
      f_SailMeshIncreasedDensityMiddlePanel = false;
  f_MinNbPtPerBatten = 3;
  f_UseAlternativeBattenModel = f_UseQuadElems = false;
  f_NonLinearFabric = true;
  f_SplitMeshOnPatchOutline = f_SameDensityForInternalNodesAndEdgeNodes = false;
  f_BoatLengthFeet = 28.0f;
  f_CLRHeight = f_BoatHeelRotationCenterHeight = f_BoatHeelRotationCenterLateralPos = 0;
  f_FilenameRootSuiviModel.clear();
  f_indexDebutObjetsVoileDansListe = f_indexDebutObjetsExclusTrimmingPreProcess = 0;
  f_listeIdentTubesDeformables.Clear();
  f_stringlistMechPropertiesTrimmingProcess.Clear();
  f_listeElemsAlreadyExported.Clear();
  f_listeFichiersAssociesCST.Clear();
  f_stringListFluidWindagePart.Clear();
  f_listePTSPTD_BattenStartPosIdent.Clear();
  f_Qel_HalfWidthMast = 0;
  f_Qel_saveBeamSectionsInCalculate = false;
  f_EF_Autowake = true;
  f_EF_RobustWake = f_EF_LEAnalysis = f_EF_StallSimulation = false;
}

// ---- Routines of the model's writers

float GetMaxLSNStiffnessSuiviModel(const t_SuiviModelFile& p_SuiviModel) {
  // The ceiling grows with boat length: 28 feet gives 28e9 / 30, about 9.33e8, and 60 feet gives
  // 2e9. The model's own limit of 1e11, if left at its default, takes over only beyond 3000 feet.
  const double plafondLongueur = double(p_SuiviModel.f_BoatLengthFeet) * 1e9 / 30;
  return float(std::min(p_SuiviModel.f_MaxLSNStiffness, plafondLongueur));
}

t_mat44 PlacementElementCST(const t_element3D& p_element, const t_SuiviModelFile& p_model,
                            const t_mat44& p_repere) {
  // A globally positioned element gets the model's placement alone; its own position and p_repere
  // are then ignored.
  t_mat44 resultat = p_model.f_MatMiseEnPlaceCST;
  if (!p_element.f_positionnementGlobal) {
    t_mat44 local;
    // The frame and the element's position are combined first, then the model's placement is
    // applied to the result. Matrix products do not commute, so the argument order must stay.
    ProduitMatrices44(p_repere, p_element.f_position, local);
    ProduitMatrices44(p_model.f_MatMiseEnPlaceCST, local, resultat);
  }
  return resultat;
}

// Appends without clearing the list. Starting from an empty one, "Sail_2_" lands at index 1, or at
// 2 when the bis prefix is included, so its position depends on the flag.
void FillPrefixesVoilesCST(TStringList& p_liste, bool p_avecBis) {
  p_liste.Add("Sail_1_");
  if (p_avecBis) p_liste.Add("Sail_1bis_");
  p_liste.Add("Sail_2_");
}

// The density codes are not in order of fineness: from coarse to fine they run 2 (10 x 16),
// default (11 x 17), 0 (12 x 18), 3 (15 x 25), 4 (17 x 35). Code 1 and unknown codes take the
// default.
void DivisionsMaillageVOI(int32_t p_densite, int32_t& pv_Nx, int32_t& pv_Ny) {
  switch (p_densite) {
    case 0: pv_Nx = 12; pv_Ny = 18; break;
    case 2: pv_Nx = 10; pv_Ny = 16; break;
    case 3: pv_Nx = 15; pv_Ny = 25; break;
    case 4: pv_Nx = 17; pv_Ny = 35; break;
    default: pv_Nx = 11; pv_Ny = 17; break;
  }
}

void InitDivisionsMaillageVOI(int32_t p_densite, t_CST_VOI* p_voile) {
  if (p_voile != nullptr) DivisionsMaillageVOI(p_densite, p_voile->Nx, p_voile->Ny);
}

// Sums mass and mass-weighted midpoints over the segments of the matching beams, divides, then
// moves the centre from the model's axes into the element's frame. Segments of 8 kg centred at x =
// 2 and 2 kg centred at x = 5 give (16 + 10) / 10 = 2.6 before the change of frame.
void MasseEtBarycentrePoutresPhysiques(const t_SuiviModelFile& p_SuiviModel,
                                       const std::string& p_source,
                                       const t_mat44& p_repereElement, float& pv_MasseKG,
                                       t_vect3& pv_BaryCentre) {
  pv_MasseKG = 0;
  pv_BaryCentre = {0, 0, 0};
  for (const auto& objet : p_SuiviModel.f_listeObjRoot->elements().Items()) {
    const auto* poutre = dynamic_cast<const t_CST_PhysicalBeam*>(objet.get());
    // Several beams may share a source, compared regardless of case, and all of them are added up.
    if (poutre == nullptr || !AnsiSameText(poutre->source, p_source)) continue;
    // n nodes bound n - 1 segments. The empty case is separate because the unsigned size would
    // wrap round to a huge count.
    const size_t nbSegments = poutre->listeNodes.empty() ? 0 : poutre->listeNodes.size() - 1;
    // Also stops at the end of the section list, so segments without a section entry add no mass.
    for (size_t i = 0; i < nbSegments && i < poutre->listeSections.size(); ++i) {
      const t_CST_SCM* section = poutre->listeSections[i];
      if (section == nullptr) continue;
      const t_vect3 a = GetPositionAbsoluePtCST(poutre->listeNodes[i]);
      const t_vect3 b = GetPositionAbsoluePtCST(poutre->listeNodes[i + 1]);
      // Widened to double before subtracting, which limits rounding when a short segment lies far
      // from the origin.
      const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
      const float masse = float(std::sqrt(dx * dx + dy * dy + dz * dz)) * section->Ml;
      pv_MasseKG += masse;
      for (size_t k = 0; k < 3; ++k) pv_BaryCentre[k] += masse * (a[k] + b[k]) / 2;
    }
  }
  // Avoids dividing by zero when no beam matched. The centre then still goes through both
  // transforms below, so it ends as the image of the origin and not necessarily as zero.
  if (pv_MasseKG > kMasseNegligeable)
    for (float& c : pv_BaryCentre) c /= pv_MasseKG;
  // The tack is read back from the placement matrix, whose value at index 10 is -1 only for MT_QEL
  // built with the flag set.
  const bool invertTack =
      p_SuiviModel.f_modelType == MT_QEL && p_SuiviModel.f_MatMiseEnPlaceCST[10] < 0;
  const t_mat44 repereModele = RepereFromModelType(p_SuiviModel.f_modelType, invertTack);
  t_vect3 dansScene;
  // The model's placement is undone first, then the element's frame is applied; the intermediate
  // point keeps input and output apart in both calls.
  TransformerPoint44(repereModele, pv_BaryCentre, dansScene);
  TransformerPoint44(p_repereElement, dansScene, pv_BaryCentre);
}
