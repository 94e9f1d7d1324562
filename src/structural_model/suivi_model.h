#pragma once
// The structural model of a rig for an outside fluid-structure solver: the root list of
// its CST objects, the counters that number them, the model type with its placement,
// the options the object writers read, and the sail and wing records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "scene/element3d.h"

class t_CST_listeObject;
class t_CST_VOI;

// Scene frame to model frame, as stored in a model; codes 4 to 255 give the identity.
t_mat44 MatMiseEnPlaceFromModelType(t_modelType p_modelType, bool p_invertTack);
// Its inverse: model frame to scene frame.
t_mat44 RepereFromModelType(t_modelType p_modelType, bool p_invertTack);

// What the model knows of one sail.
class t_SuiviModelSail {
public:
  t_SuiviModelSail();
  ~t_SuiviModelSail();
  t_SuiviModelSail(const t_SuiviModelSail&) = delete;
  t_SuiviModelSail& operator=(const t_SuiviModelSail&) = delete;

  std::string f_LuffTrack, f_ClewTrack, f_LeechTrack, f_HeadTrack, f_FootTrack;
  t_element3D* f_SailObject = nullptr;  // the sail element; not owned
  int32_t f_SailMode = 0;
  int32_t f_SailFluidMeshDensityMode = 0;
  float f_SailMeshSizeCoef = 0;
  float f_SailEdgeCnxStiffness = 0;
  float f_SailEdgeLimitsCnxStiffness = 0;
  t_vect8 f_SailEdgeCnxMargins{};
  // Slide positions on the luff, head, foot and leech.
  t_liste_vect3 f_ListeSlidesGuindant, f_ListeSlidesTetiere, f_ListeSlidesBordure,
      f_ListeSlidesChute;
  // The edge points; the lists are owned, the points in them are not.
  std::unique_ptr<t_CST_listeObject> f_ListePTSPTDGuindant, f_ListePTSPTDChute,
      f_ListePTSPTDBordure, f_ListePTSPTDTetiere;
  int32_t f_RigAndVizadQelIndex = 0;
  int32_t f_idRis = 0;
};

// What the model knows of one wing.
class t_SuiviModelWing {
public:
  std::string f_nomSuivi;
  int32_t f_WingElementIsolated = -1;
  int32_t f_WingFluidMeshDensityMode = -1;
  int32_t f_WingModeNew = 4;
};

class t_SuiviModelSailList : public t_ownedList<t_SuiviModelSail> {
public:
  int32_t ajouter(std::unique_ptr<t_SuiviModelSail> p_info) { return add(std::move(p_info)); }
  const t_SuiviModelSail* get_element(int32_t p_indice) const { return get(p_indice); }
  t_SuiviModelSail* get_element(int32_t p_indice) { return get(p_indice); }
  void supprimerElement(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  // The first record with a sail whose identifier equals p_ident (case ignored); -1.
  int32_t GetIndiceVoileFromStringIdent(const std::string& p_ident) const;
};

class t_SuiviModelWingList : public t_ownedList<t_SuiviModelWing> {
public:
  int32_t ajouter(std::unique_ptr<t_SuiviModelWing> p_info) { return add(std::move(p_info)); }
  const t_SuiviModelWing* get_element(int32_t p_indice) const { return get(p_indice); }
  t_SuiviModelWing* get_element(int32_t p_indice) { return get(p_indice); }
  void supprimerElement(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_SuiviModelFile {
public:
  t_SuiviModelFile(t_modelType p_modelType, int32_t p_FSIVersion, bool p_invertTack);
  ~t_SuiviModelFile();
  t_SuiviModelFile(const t_SuiviModelFile&) = delete;
  t_SuiviModelFile& operator=(const t_SuiviModelFile&) = delete;

  // Back to the state after creation, except the model type, FSI version, placement,
  // version text, working folder, highest rig point and node-id counter.
  void RAZSuiviCST();
  void RAZSuiviCST_IndicesElems();
  // Forgets the sails without freeing them.
  void CleanListeVOI();

  int32_t f_PTSIndex, f_SCMIndex, f_PRLIndex, f_PRLBattenQelIndex, f_WindageIndex,
      f_SensorIndex, f_ContactZoneIndex, f_SFTIndex, f_TFLIndex, f_T3LIndex, f_T3LPatchIndex,
      f_TISIndex;
  int32_t f_RLSIndex;
  int32_t f_GLDIndex;
  int32_t f_VOIIndex;
  int32_t f_FFBIndex, f_FFFIndex, f_FRFIndex, f_LSNIndex, f_LSQIndex, f_BXZIndex;
  int32_t f_FollowerNodeIndex;
  int32_t f_GIDIndex = 0;
  int32_t f_EIDIndex, f_MIDIndex, f_PIDIndex, f_BLSEGIndex, f_BCONPIndex;
  int32_t f_sectionPropIndex, f_elementIndex, f_physicalIndex;
  int32_t f_QelRigidLinkIndex, f_QelRigidCraneIndex, f_QelRigidBodyIndex,
      f_QelContactSegmentIndex, f_QelContactLineToPolylineIndex;
  bool f_IsStringSailUsed;
  t_modelType f_modelType;
  int32_t f_FSIVersion;
  std::string f_FSIRelease;
  bool f_debug_Qel;
  t_mat44 f_MatMiseEnPlaceCST;
  std::unique_ptr<t_CST_listeObject> f_listeObjRoot;  // owns every CST object
  std::vector<t_CST_VOI*> f_listeVOI;                // not owned
  t_liste_indice f_listeIndicePTS;
  TStringList f_listeNomPTS;
  std::string f_SuiviModelTitle;
  std::string f_SuiviModelVersion;
  TStringList f_SuiviModelComments;
  std::string f_TempFolder;
  float f_SailMeshSizeCoef;
  float f_SailEdgeCnxStiffness;
  float f_SailEdgeLimitsCnxStiffness;
  double f_MaxLSNStiffness;
  int32_t f_FlowCalculationAccuracyMode;
  bool f_AeroUseMirrorEffect;
  bool f_AeroSwapLuffLeechWakeCond;
  int32_t f_FLowModelAccuracyMode;
  bool f_UtilisePTDPourSectionsMatTresRaides, f_ExportTFLWithRealRadiusForQFSI,
      f_ConnectLeechNodesToBattenTracksForQel, f_SimulateSeamWidthWithCablesForQel,
      f_IncludeLeechNodeForBattenBeamsForQel, f_DoubleSkinMainForQel,
      f_ExportFibersInsteadOfFiberPassesForQel, f_TrmDesignInStbdTack;
  bool f_UseRMFile;
  float f_HauteurPtLePlusHautDuRig = 0;
  int32_t f_SailMeshMethod;
  bool f_SailMeshAdjustDensity, f_SailMeshSmoothing;
  bool f_SailMeshIncreasedDensityNearSailCorners, f_SailMeshIncreasedDensityNearLuffEdge;
  bool f_SailMeshIncreasedDensityNearBattensExt, f_SailMeshIncreasedDensityNearTelltales,
      f_SailMeshIncreasedDensityMiddlePanel;
  int32_t f_MinNbPtPerBatten;
  bool f_UseAlternativeBattenModel, f_UseQuadElems;
  bool f_NonLinearFabric;
  bool f_SplitMeshOnPatchOutline, f_SameDensityForInternalNodesAndEdgeNodes;
  t_SuiviModelSailList f_VizadInfos;
  t_SuiviModelWingList f_WingsInfos;
  float f_BoatLengthFeet;
  float f_CLRHeight, f_BoatHeelRotationCenterHeight, f_BoatHeelRotationCenterLateralPos;
  std::string f_FilenameRootSuiviModel;
  int32_t f_indexDebutObjetsVoileDansListe, f_indexDebutObjetsExclusTrimmingPreProcess;
  std::unique_ptr<t_CST_listeObject> f_ListeObjAEcrireALaFin;  // refers only
  TStringList f_listeIdentTubesDeformables, f_stringlistMechPropertiesTrimmingProcess,
      f_listeElemsAlreadyExported, f_listeFichiersAssociesCST, f_stringListFluidWindagePart;
  ElementRefs f_listePTSPTD_BattenStartPos;  // not owned
  TStringList f_listePTSPTD_BattenStartPosIdent;
  // Per sail, a list that owns its items.
  std::vector<std::vector<std::unique_ptr<t_element3D>>> f_listePTSPTD_Battens_ParVoile;
  ElementRefs f_listePTSPTD_FullBattenStartOffset_Luff, f_listePTSPTD_FullBattenStartOffset_Head,
      f_listePTSPTD_FullBattenStartOffset_Leech, f_listePTSPTD_FullBattenStartOffset_Foot;
  // Refer only.
  std::unique_ptr<t_CST_listeObject> f_Qel_listePTSPTD_LuffSpline1Points,
      f_Qel_listePTSPTD_LuffSpline2Points, f_Qel_listePTSPTD_InTheMastPoints;
  float f_Qel_HalfWidthMast;
  bool f_Qel_saveBeamSectionsInCalculate;
  bool f_EF_Autowake;
  bool f_EF_RobustWake, f_EF_LEAnalysis, f_EF_StallSimulation;

private:
  void viderListesReferences();
};

// The node-link stiffness cap: the smaller of f_MaxLSNStiffness and the boat length in
// feet × 1e9 / 30.
float GetMaxLSNStiffnessSuiviModel(const t_SuiviModelFile& p_SuiviModel);
// Scene to model for an element's points: the model's placement alone for an element
// placed globally, else also the parent frame p_repere and the element's own position.
t_mat44 PlacementElementCST(const t_element3D& p_element, const t_SuiviModelFile& p_model,
                            const t_mat44& p_repere);
// "Sail_1_", "Sail_1bis_" when asked, "Sail_2_".
void FillPrefixesVoilesCST(TStringList& p_liste, bool p_avecBis);
// Mesh divisions of a sail for a density code: 0 → 12 × 18, 2 → 10 × 16, 3 → 15 × 25,
// 4 → 17 × 35, any other → 11 × 17.
void DivisionsMaillageVOI(int32_t p_densite, int32_t& pv_Nx, int32_t& pv_Ny);
void InitDivisionsMaillageVOI(int32_t p_densite, t_CST_VOI* p_voile);

// Mass and centre of gravity of the physical beams lying directly in the model's root
// list whose source is p_source (case ignored): each segment weighs its length times
// its section's mass per length. The centre is brought back to the scene frame of the
// model type, then placed by p_repereElement.
void MasseEtBarycentrePoutresPhysiques(const t_SuiviModelFile& p_SuiviModel,
                                       const std::string& p_source,
                                       const t_mat44& p_repereElement, float& pv_MasseKG,
                                       t_vect3& pv_BaryCentre);
