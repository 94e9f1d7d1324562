/*
 * Checks the structural model object from creation to destruction, together with the helper
 * functions that work on it. One helper spells out the initial state and is applied both to new
 * models and to a reset one, so the two must agree. Further tests cover the axis changes, the mass
 * of beams held in the root list, and the export of scene groups. That export depends on a
 * process-wide hook, which tests set or clear before exporting. The last test builds a web of
 * linked objects and counts destructions through global counters, which it resets first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/ke_rotations.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace suivi_model_test {

namespace {

const t_modelType kTypes[] = {MT_SINVEL, MT_NASTRAN, MT_EF, MT_QEL};

// Every counter, text, list and option at the value of a new or reset model.
void expectEtatInitial(const t_SuiviModelFile& m) {
  const bool qel = m.f_modelType == MT_QEL;
  // f_GIDIndex is missing here because RAZSuiviCST keeps it; the same holds for f_TempFolder and
  // f_HauteurPtLePlusHautDuRig. The tests of new and reset models check these three on their own.
  for (int32_t v : {m.f_PTSIndex, m.f_SCMIndex, m.f_PRLIndex, m.f_PRLBattenQelIndex,
                    m.f_WindageIndex, m.f_SensorIndex, m.f_ContactZoneIndex, m.f_SFTIndex,
                    m.f_TFLIndex, m.f_T3LIndex, m.f_T3LPatchIndex, m.f_TISIndex, m.f_GLDIndex,
                    m.f_FFBIndex, m.f_FFFIndex, m.f_FRFIndex, m.f_LSNIndex, m.f_LSQIndex,
                    m.f_BXZIndex, m.f_sectionPropIndex, m.f_elementIndex, m.f_physicalIndex,
                    m.f_QelRigidLinkIndex, m.f_QelRigidCraneIndex, m.f_QelRigidBodyIndex,
                    m.f_QelContactSegmentIndex, m.f_QelContactLineToPolylineIndex})
    EXPECT_EQ(v, -1);
  // MT_QEL swaps the starting values of these two counters: RLS begins at 0 and VOI at -1, while
  // the other types have -1 and 0.
  EXPECT_EQ(m.f_RLSIndex, qel ? 0 : -1);
  EXPECT_EQ(m.f_VOIIndex, qel ? -1 : 0);
  for (int32_t v : {m.f_FollowerNodeIndex, m.f_EIDIndex, m.f_MIDIndex, m.f_PIDIndex,
                    m.f_BLSEGIndex, m.f_BCONPIndex, m.f_indexDebutObjetsVoileDansListe,
                    m.f_indexDebutObjetsExclusTrimmingPreProcess, m.f_SailMeshMethod})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(m.f_FlowCalculationAccuracyMode, 1);
  EXPECT_EQ(m.f_FLowModelAccuracyMode, 1);
  EXPECT_EQ(m.f_MinNbPtPerBatten, 3);
  for (bool b : {m.f_IsStringSailUsed, m.f_debug_Qel, m.f_AeroSwapLuffLeechWakeCond,
                 m.f_UtilisePTDPourSectionsMatTresRaides, m.f_ExportTFLWithRealRadiusForQFSI,
                 m.f_ConnectLeechNodesToBattenTracksForQel, m.f_SimulateSeamWidthWithCablesForQel,
                 m.f_IncludeLeechNodeForBattenBeamsForQel, m.f_DoubleSkinMainForQel,
                 m.f_ExportFibersInsteadOfFiberPassesForQel, m.f_TrmDesignInStbdTack,
                 m.f_UseRMFile, m.f_SailMeshAdjustDensity, m.f_SailMeshSmoothing,
                 m.f_SailMeshIncreasedDensityNearBattensExt,
                 m.f_SailMeshIncreasedDensityNearTelltales, m.f_SailMeshIncreasedDensityMiddlePanel,
                 m.f_UseAlternativeBattenModel, m.f_UseQuadElems, m.f_SplitMeshOnPatchOutline,
                 m.f_SameDensityForInternalNodesAndEdgeNodes, m.f_Qel_saveBeamSectionsInCalculate,
                 m.f_EF_RobustWake, m.f_EF_LEAnalysis, m.f_EF_StallSimulation})
    EXPECT_FALSE(b);
  for (bool b : {m.f_AeroUseMirrorEffect, m.f_SailMeshIncreasedDensityNearSailCorners,
                 m.f_SailMeshIncreasedDensityNearLuffEdge, m.f_NonLinearFabric, m.f_EF_Autowake})
    EXPECT_TRUE(b);
  EXPECT_FLOAT_EQ(m.f_SailMeshSizeCoef, 1.0f);
  EXPECT_FLOAT_EQ(m.f_SailEdgeCnxStiffness, -1.0f);
  EXPECT_FLOAT_EQ(m.f_SailEdgeLimitsCnxStiffness, -1.0f);
  EXPECT_DOUBLE_EQ(m.f_MaxLSNStiffness, 1e11);
  EXPECT_FLOAT_EQ(m.f_BoatLengthFeet, 28.0f);
  for (float v : {m.f_CLRHeight, m.f_BoatHeelRotationCenterHeight,
                  m.f_BoatHeelRotationCenterLateralPos, m.f_Qel_HalfWidthMast})
    EXPECT_EQ(v, 0);
  for (const std::string* t : {&m.f_FSIRelease, &m.f_SuiviModelTitle, &m.f_FilenameRootSuiviModel})
    EXPECT_TRUE(t->empty());
  for (const TStringList* l :
       {&m.f_listeNomPTS, &m.f_SuiviModelComments, &m.f_listeIdentTubesDeformables,
        &m.f_stringlistMechPropertiesTrimmingProcess, &m.f_listeElemsAlreadyExported,
        &m.f_listeFichiersAssociesCST, &m.f_stringListFluidWindagePart,
        &m.f_listePTSPTD_BattenStartPosIdent})
    EXPECT_EQ(l->Count(), 0);
  for (const ElementRefs* l :
       {&m.f_listePTSPTD_BattenStartPos, &m.f_listePTSPTD_FullBattenStartOffset_Luff,
        &m.f_listePTSPTD_FullBattenStartOffset_Head, &m.f_listePTSPTD_FullBattenStartOffset_Leech,
        &m.f_listePTSPTD_FullBattenStartOffset_Foot})
    EXPECT_TRUE(l->empty());
  EXPECT_TRUE(m.f_listeVOI.empty());
  EXPECT_EQ(m.f_listeIndicePTS.Count(), 0);
  EXPECT_TRUE(m.f_listePTSPTD_Battens_ParVoile.empty());
  EXPECT_EQ(m.f_VizadInfos.Count(), 0);
  EXPECT_EQ(m.f_WingsInfos.Count(), 0);
  // These lists must exist as well as be empty: a reset that freed them would break code that adds
  // to them without a null check.
  for (const auto* l : {m.f_listeObjRoot.get(), m.f_ListeObjAEcrireALaFin.get(),
                        m.f_Qel_listePTSPTD_LuffSpline1Points.get(),
                        m.f_Qel_listePTSPTD_LuffSpline2Points.get(),
                        m.f_Qel_listePTSPTD_InTheMastPoints.get()}) {
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->NbEnfants(), 0);
  }
  EXPECT_EQ(m.f_listeObjRoot->nomCST, "***ROOT***");
  // The root list is its own top; a list added below it points to the root instead.
  EXPECT_EQ(m.f_listeObjRoot->topliste, m.f_listeObjRoot.get());
  EXPECT_EQ(m.f_SuiviModelVersion, "V7.1");
}

t_vect3 transformer(const t_mat44& m, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(m, p, r);
  return r;
}

}  // namespace

TEST(SuiviModel, NewModelsOfEveryType) {
  for (t_modelType type : kTypes) {
    SCOPED_TRACE(int(type));
    t_SuiviModelFile m(type, 3, false);
    EXPECT_EQ(m.f_modelType, type);
    EXPECT_EQ(m.f_FSIVersion, 3);
    EXPECT_EQ(m.f_GIDIndex, 0);
    EXPECT_TRUE(m.f_TempFolder.empty());
    EXPECT_EQ(m.f_HauteurPtLePlusHautDuRig, 0);
    EXPECT_EQ(m.f_MatMiseEnPlaceCST, MatMiseEnPlaceFromModelType(type, false));
    expectEtatInitial(m);
  }
}

// Matrices are written row by row and applied to column vectors. For MT_SINVEL the first one sends
// (x, y, z) to (x, -z, y) and the second sends it to (x, z, -y).
TEST(SuiviModel, PlacementMatricesOfTheModelTypes) {
  struct Cas {
    t_modelType type;
    // For MT_QEL the flag negates z: (x, y, z) goes to (-x, y, -z) with it and to (-x, y, z)
    // without.
    bool invert;
    t_mat44 miseEnPlace;
    // The way back from miseEnPlace. The MT_NASTRAN and MT_QEL matrices are their own inverse, so
    // both columns are equal there; the two values outside the named types give the identity.
    t_mat44 repere;
  };
  const Cas cas[] = {
      {MT_SINVEL, false, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
       {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
      {MT_EF, true, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
       {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
      {MT_NASTRAN, false, {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
       {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
      {MT_QEL, true, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1},
       {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
      {MT_QEL, false, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {t_modelType(4), false, mat44_identite, mat44_identite},
      {t_modelType(255), true, mat44_identite, mat44_identite},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.type));
    EXPECT_EQ(MatMiseEnPlaceFromModelType(c.type, c.invert), c.miseEnPlace);
    EXPECT_EQ(RepereFromModelType(c.type, c.invert), c.repere);
  }
  EXPECT_EQ(transformer(RepereFromModelType(MT_EF, false), {1, 2, 3}), (t_vect3{1, 3, -2}));
}

// The two functions must stay inverse for each type and flag: a change of axes in one needs the
// matching change in the other. For MT_EF the point goes from (1.5, -2, 3.25) to (1.5, -3.25, -2)
// and back.
TEST(SuiviModel, PlacementThenRepereGivesThePointBack) {
  const t_vect3 p{1.5f, -2, 3.25f};
  for (t_modelType type : kTypes)
    for (bool invert : {false, true}) {
      SCOPED_TRACE(std::to_string(int(type)) + (invert ? " inverted" : ""));
      const t_vect3 r = transformer(RepereFromModelType(type, invert),
                                    transformer(MatMiseEnPlaceFromModelType(type, invert), p));
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(r[k], p[k], 1e-6f);
    }
}

// Moves the fields away from their initial values, resets, and checks them with the helper used
// for new models. A field added to the model belongs both in the assignments here and in
// expectEtatInitial, or a reset that forgets it goes unnoticed.
TEST(SuiviModel, ResetKeepsOnlyTheModelsIdentity) {
  t_SuiviModelFile m(MT_QEL, 2, true);
  // Copied before the reset. It was built with the invert flag set, so a reset that recomputed it
  // with false would show.
  const t_mat44 matrice = m.f_MatMiseEnPlaceCST;
  for (int32_t* v :
       {&m.f_PTSIndex, &m.f_SCMIndex, &m.f_PRLIndex, &m.f_PRLBattenQelIndex, &m.f_WindageIndex,
        &m.f_SensorIndex, &m.f_ContactZoneIndex, &m.f_SFTIndex, &m.f_TFLIndex, &m.f_T3LIndex,
        &m.f_T3LPatchIndex, &m.f_TISIndex, &m.f_RLSIndex, &m.f_GLDIndex, &m.f_VOIIndex,
        &m.f_FFBIndex, &m.f_FFFIndex, &m.f_FRFIndex, &m.f_LSNIndex, &m.f_LSQIndex, &m.f_BXZIndex,
        &m.f_FollowerNodeIndex, &m.f_GIDIndex, &m.f_EIDIndex, &m.f_MIDIndex, &m.f_PIDIndex,
        &m.f_BLSEGIndex, &m.f_BCONPIndex, &m.f_sectionPropIndex, &m.f_elementIndex,
        &m.f_physicalIndex, &m.f_QelRigidLinkIndex, &m.f_QelRigidCraneIndex,
        &m.f_QelRigidBodyIndex, &m.f_QelContactSegmentIndex, &m.f_QelContactLineToPolylineIndex,
        &m.f_FlowCalculationAccuracyMode, &m.f_FLowModelAccuracyMode, &m.f_SailMeshMethod,
        &m.f_MinNbPtPerBatten, &m.f_indexDebutObjetsVoileDansListe,
        &m.f_indexDebutObjetsExclusTrimmingPreProcess})
    *v = 42;
  // Flipping gives a value other than the initial one whether the field starts true or false.
  for (bool* b :
       {&m.f_IsStringSailUsed, &m.f_debug_Qel, &m.f_AeroUseMirrorEffect,
        &m.f_AeroSwapLuffLeechWakeCond, &m.f_UtilisePTDPourSectionsMatTresRaides,
        &m.f_ExportTFLWithRealRadiusForQFSI, &m.f_ConnectLeechNodesToBattenTracksForQel,
        &m.f_SimulateSeamWidthWithCablesForQel, &m.f_IncludeLeechNodeForBattenBeamsForQel,
        &m.f_DoubleSkinMainForQel, &m.f_ExportFibersInsteadOfFiberPassesForQel,
        &m.f_TrmDesignInStbdTack, &m.f_UseRMFile, &m.f_SailMeshAdjustDensity,
        &m.f_SailMeshSmoothing, &m.f_SailMeshIncreasedDensityNearSailCorners,
        &m.f_SailMeshIncreasedDensityNearLuffEdge, &m.f_SailMeshIncreasedDensityNearBattensExt,
        &m.f_SailMeshIncreasedDensityNearTelltales, &m.f_SailMeshIncreasedDensityMiddlePanel,
        &m.f_UseAlternativeBattenModel, &m.f_UseQuadElems, &m.f_NonLinearFabric,
        &m.f_SplitMeshOnPatchOutline, &m.f_SameDensityForInternalNodesAndEdgeNodes,
        &m.f_Qel_saveBeamSectionsInCalculate, &m.f_EF_Autowake, &m.f_EF_RobustWake,
        &m.f_EF_LEAnalysis, &m.f_EF_StallSimulation})
    *b = !*b;
  for (float* f : {&m.f_SailMeshSizeCoef, &m.f_SailEdgeCnxStiffness,
                   &m.f_SailEdgeLimitsCnxStiffness, &m.f_BoatLengthFeet, &m.f_CLRHeight,
                   &m.f_BoatHeelRotationCenterHeight, &m.f_BoatHeelRotationCenterLateralPos,
                   &m.f_Qel_HalfWidthMast, &m.f_HauteurPtLePlusHautDuRig})
    *f = 7.5f;
  m.f_MaxLSNStiffness = 3;
  for (std::string* t : {&m.f_FSIRelease, &m.f_SuiviModelTitle, &m.f_FilenameRootSuiviModel,
                         &m.f_TempFolder})
    *t = "text";
  for (TStringList* l :
       {&m.f_listeNomPTS, &m.f_SuiviModelComments, &m.f_listeIdentTubesDeformables,
        &m.f_stringlistMechPropertiesTrimmingProcess, &m.f_listeElemsAlreadyExported,
        &m.f_listeFichiersAssociesCST, &m.f_stringListFluidWindagePart,
        &m.f_listePTSPTD_BattenStartPosIdent})
    l->Add("line");
  m.f_listeIndicePTS.ajouter(4);
  // The root list owns the two objects and hands back plain pointers; several lists filled below
  // just refer to them. The reset therefore has to drop those references together with the
  // objects.
  auto* pts = static_cast<t_CST_PTS*>(m.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_PTS>()));
  auto* voi = static_cast<t_CST_VOI*>(m.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_VOI>()));
  m.f_listeVOI.push_back(voi);
  m.f_ListeObjAEcrireALaFin->AjouterReference(pts);
  m.f_Qel_listePTSPTD_InTheMastPoints->AjouterReference(pts);
  for (ElementRefs* l :
       {&m.f_listePTSPTD_BattenStartPos, &m.f_listePTSPTD_FullBattenStartOffset_Luff,
        &m.f_listePTSPTD_FullBattenStartOffset_Head, &m.f_listePTSPTD_FullBattenStartOffset_Leech,
        &m.f_listePTSPTD_FullBattenStartOffset_Foot})
    l->push_back(pts);
  m.f_listePTSPTD_Battens_ParVoile.emplace_back();
  // Unlike the reference lists above, this one owns its points.
  m.f_listePTSPTD_Battens_ParVoile.back().push_back(std::make_unique<t_CST_PTD>());
  m.f_VizadInfos.ajouter(std::make_unique<t_SuiviModelSail>());
  m.f_WingsInfos.ajouter(std::make_unique<t_SuiviModelWing>());

  // From here pts and voi must not be used, as the list that owned them is emptied.
  m.RAZSuiviCST();
  expectEtatInitial(m);
  EXPECT_EQ(m.f_modelType, MT_QEL);
  EXPECT_EQ(m.f_FSIVersion, 2);
  EXPECT_EQ(m.f_MatMiseEnPlaceCST, matrice);
  EXPECT_EQ(m.f_TempFolder, "text");
  EXPECT_FLOAT_EQ(m.f_HauteurPtLePlusHautDuRig, 7.5f);
  EXPECT_EQ(m.f_GIDIndex, 42);
}

TEST(SuiviModel, CounterResetReadsTheModelType) {
  t_SuiviModelFile m(MT_EF, 1, false);
  m.f_RLSIndex = m.f_VOIIndex = m.f_PTSIndex = 9;
  // Changed after construction, so the reset must look at the current type and not at what the
  // constructor saw: RLS goes to 0 and VOI to -1, the MT_QEL values.
  m.f_modelType = MT_QEL;
  m.RAZSuiviCST_IndicesElems();
  EXPECT_EQ(m.f_RLSIndex, 0);
  EXPECT_EQ(m.f_VOIIndex, -1);
  EXPECT_EQ(m.f_PTSIndex, -1);
}

// f_MaxLSNStiffness acts as an upper limit. With the initial 1e11 the computed value 28e9 / 30,
// about 9.3333e8, is lower and stands; with 1e8 the field is the lower one and is returned.
TEST(SuiviModel, NodeLinkStiffnessCap) {
  t_SuiviModelFile m(MT_EF, 1, false);
  EXPECT_NEAR(GetMaxLSNStiffnessSuiviModel(m), 9.3333e8, 9.3333e8 * 1e-4);
  EXPECT_NEAR(GetMaxLSNStiffnessSuiviModel(m), 28e9 / 30, 28e9 / 30 * 1e-6);
  m.f_MaxLSNStiffness = 1e8;
  EXPECT_FLOAT_EQ(GetMaxLSNStiffnessSuiviModel(m), 1e8f);
}

// Codes 0, 2, 3 and 4 have their own divisions; unknown codes such as 9 and -1 get those of code
// 1, 11 by 17.
TEST(SuiviModel, SailMeshDivisionsAndPrefixes) {
  struct Cas {
    int32_t code, nx, ny;
  };
  for (const Cas& c : {Cas{0, 12, 18}, Cas{1, 11, 17}, Cas{2, 10, 16}, Cas{3, 15, 25},
                       Cas{4, 17, 35}, Cas{9, 11, 17}, Cas{-1, 11, 17}}) {
    t_CST_VOI voi;
    InitDivisionsMaillageVOI(c.code, &voi);
    EXPECT_EQ(voi.Nx, c.nx) << c.code;
    EXPECT_EQ(voi.Ny, c.ny) << c.code;
  }
  // A null object must be accepted without being written to.
  InitDivisionsMaillageVOI(0, nullptr);

  TStringList prefixes;
  prefixes.Add("first");
  // The prefixes go after what the list already holds, so a caller who wants nothing else in it
  // has to pass an empty list.
  FillPrefixesVoilesCST(prefixes, false);
  EXPECT_EQ(prefixes.Lines(), (std::vector<std::string>{"first", "Sail_1_", "Sail_2_"}));
  TStringList avecBis;
  FillPrefixesVoilesCST(avecBis, true);
  EXPECT_EQ(avecBis.Lines(), (std::vector<std::string>{"Sail_1_", "Sail_1bis_", "Sail_2_"}));
}

// Matching ignores case, returns the index in the list and has to pass over records whose sail
// object is null. An empty name finds nothing, even with such a record present. Removing an
// element shifts the later ones, so a kept index goes stale: Main moves from 2 to 1.
TEST(SuiviModel, SailRecordLookupByIdentifier) {
  t_element3D grand, foc;
  grand.SetIdentificateur("Main");
  foc.SetIdentificateur("Jib");
  t_SuiviModelSailList liste;
  liste.ajouter(std::make_unique<t_SuiviModelSail>());  // no sail object
  liste.ajouter(std::make_unique<t_SuiviModelSail>());
  liste.get_element(1)->f_SailObject = &foc;
  liste.ajouter(std::make_unique<t_SuiviModelSail>());
  liste.get_element(2)->f_SailObject = &grand;
  EXPECT_EQ(liste.GetIndiceVoileFromStringIdent("MAIN"), 2);
  EXPECT_EQ(liste.GetIndiceVoileFromStringIdent("jib"), 1);
  EXPECT_EQ(liste.GetIndiceVoileFromStringIdent(""), -1);
  EXPECT_EQ(liste.GetIndiceVoileFromStringIdent("Genoa"), -1);
  liste.supprimerElement(1);
  EXPECT_EQ(liste.GetIndiceVoileFromStringIdent("main"), 1);

  const t_SuiviModelSail record;
  EXPECT_EQ(record.f_SailObject, nullptr);
  EXPECT_EQ(record.f_SailEdgeCnxMargins, t_vect8{});
  const t_SuiviModelWing aile;
  EXPECT_EQ(aile.f_WingElementIsolated, -1);
  EXPECT_EQ(aile.f_WingFluidMeshDensityMode, -1);
  EXPECT_EQ(aile.f_WingModeNew, 4);
}

// ---- Mass of the physical beams

namespace {

// A model with one section of 2 mass units per unit of length, shared by the beams. The root list
// owns the section and the member is a plain pointer to it.
struct ModeleMasse {
  t_SuiviModelFile m{MT_EF, 1, false};
  t_CST_SCM* section;

  ModeleMasse() {
    section = static_cast<t_CST_SCM*>(m.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_SCM>()));
    section->Ml = 2;
  }
  // Adds a beam between points a and b to p_liste. The end points go into the same list, which
  // owns them; the beam refers to them and to the section by plain pointer, so they must last as
  // long as the beam is used.
  t_CST_PhysicalBeam* poutre(t_CST_listeObject& p_liste, const std::string& p_source,
                             const t_vect3& a, const t_vect3& b) {
    auto pa = std::make_unique<t_CST_PTS>();
    pa->Pos = a;
    auto pb = std::make_unique<t_CST_PTS>();
    pb->Pos = b;
    auto beam = std::make_unique<t_CST_PhysicalBeam>();
    beam->source = p_source;
    beam->listeNodes = {p_liste.AjouterCST(std::move(pa)), p_liste.AjouterCST(std::move(pb))};
    beam->listeSections = {section};
    return static_cast<t_CST_PhysicalBeam*>(p_liste.AjouterCST(std::move(beam)));
  }
};

}  // namespace

// Mass is length times Ml, 10 * 2 = 20. The middle of the beam, (0, 0, 5) in the model, becomes
// (0, 5, 0) in the scene because the MT_EF axes are turned back. The source name is matched
// without regard to case.
TEST(MassePoutres, SumsTheBeamsOfTheElementInTheSceneFrame) {
  ModeleMasse mm;
  mm.poutre(*mm.m.f_listeObjRoot, "Mast", {0, 0, 0}, {0, 0, 10});
  float masse = -1;
  t_vect3 centre;
  MasseEtBarycentrePoutresPhysiques(mm.m, "MAST", mat44_identite, masse, centre);
  EXPECT_NEAR(masse, 20, 1e-5f);
  EXPECT_NEAR(centre[0], 0, 1e-5f);
  EXPECT_NEAR(centre[1], 5, 1e-5f);
  EXPECT_NEAR(centre[2], 0, 1e-5f);

  // Beams of another source, and beams inside a sub-list, are not counted.
  mm.poutre(*mm.m.f_listeObjRoot, "Boom", {0, 0, 0}, {100, 0, 0});
  auto* sousListe = static_cast<t_CST_listeObject*>(
      mm.m.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_listeObject>()));
  // At 100 long this beam would add 200 to the mass if sub-lists were searched.
  mm.poutre(*sousListe, "Mast", {0, 0, 0}, {0, 0, 100});
  t_mat44 decale;
  MatriceTranslation44({1, 0, 0}, decale);
  // The translation moves the centre from (0, 5, 0) to (1, 5, 0) and leaves the mass alone.
  MasseEtBarycentrePoutresPhysiques(mm.m, "mast", decale, masse, centre);
  EXPECT_NEAR(masse, 20, 1e-5f);
  EXPECT_NEAR(centre[0], 1, 1e-5f);
  EXPECT_NEAR(centre[1], 5, 1e-5f);
}

// The outputs start at non-zero values, showing that they are written even when no beam matches,
// and that the centre does not come from a division by the zero mass.
TEST(MassePoutres, NoBeamGivesNothing) {
  ModeleMasse mm;
  float masse = -1;
  t_vect3 centre{9, 9, 9};
  MasseEtBarycentrePoutresPhysiques(mm.m, "Mast", mat44_identite, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{0, 0, 0}));
}

// ---- Export of a scene through the hooks

namespace {

// A scene element that adds one empty object to the current list when it is exported.
class t_EltAvecObjet : public t_element3D {
public:
  // The base class runs first and its false ends the export of this element. The t_CST_NUL goes to
  // whichever list the caller passes, which is how the tests see whether the group opened a list
  // of its own; that list may be null.
  bool CompleterListeElementCSTFile(const t_mat44& r, const t_mat44& rr, t_SuiviModelFile* s,
                                    t_CST_listeObject* liste, bool t, const ElementRefs* x, bool f,
                                    bool rec, TStringList* faits, t_element3D* racine,
                                    t_element3D* seul, t_CST_listeObject* d, bool q) override {
    if (!t_element3D::CompleterListeElementCSTFile(r, rr, s, liste, t, x, f, rec, faits, racine,
                                                   seul, d, q))
      return false;
    if (liste != nullptr) liste->AjouterCST(std::make_unique<t_CST_NUL>());
    return true;
  }
};

// A model and a group holding one child, ready to export. The constructor does not touch the group
// hook, so each test sets or clears it before calling exporter.
struct Export {
  t_SuiviModelFile m{MT_EF, 1, false};
  t_elt3d_complexe groupe;

  explicit Export(std::unique_ptr<t_element3D> p_enfant) {
    groupe.SetIdentificateur("MAST GROUP");
    groupe.ajouter_element(std::move(p_enfant));
  }
  // Clears the shared hook so that a registration does not reach the next test.
  ~Export() { SetCSTListAsGroup(nullptr); }
  void exporter() {
    groupe.CompleterListeElementCSTFile(mat44_identite, mat44_identite, &m,
                                        m.f_listeObjRoot.get(), false, nullptr,
                                        /*p_forceExport=*/true, true, nullptr, nullptr, nullptr,
                                        nullptr, false);
  }
};

}  // namespace

// With the hook in place the group opens a list named after its identifier, and the child's object
// goes into that list instead of the root.
TEST(ExportScene, GroupsBecomeObjectListsOnceRegistered) {
  RegisterStructureModel();
  Export e(std::make_unique<t_EltAvecObjet>());
  e.exporter();
  t_CST_listeObject& racine = *e.m.f_listeObjRoot;
  ASSERT_EQ(racine.NbEnfants(), 1);
  auto* liste = dynamic_cast<t_CST_listeObject*>(racine.Enfant(0));
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->nomCST, "MAST GROUP");
  EXPECT_EQ(liste->topliste, &racine);
  ASSERT_EQ(liste->NbEnfants(), 1);
  EXPECT_NE(dynamic_cast<t_CST_NUL*>(liste->Enfant(0)), nullptr);
}

// The root must stay empty when the children add nothing: no empty list is kept for the group.
TEST(ExportScene, GroupsWithoutObjectsLeaveNoList) {
  RegisterStructureModel();
  Export e(std::make_unique<t_element3D>());
  e.exporter();
  EXPECT_EQ(e.m.f_listeObjRoot->NbEnfants(), 0);
}

TEST(ExportScene, WithoutRegistrationObjectsGoToTheCurrentList) {
  // Cleared explicitly, so the result does not depend on which tests ran before.
  SetCSTListAsGroup(nullptr);
  Export e(std::make_unique<t_EltAvecObjet>());
  e.exporter();
  ASSERT_EQ(e.m.f_listeObjRoot->NbEnfants(), 1);
  EXPECT_NE(dynamic_cast<t_CST_NUL*>(e.m.f_listeObjRoot->Enfant(0)), nullptr);
}

// ---- Ownership

namespace {

// Kept outside the Sonde template because a static member there would be separate for each T, and
// the totals have to span the types.
int gCrees = 0;
int gDetruits = 0;
// Addresses of destroyed probes, used to find one destroyed twice. They are compared and never
// dereferenced.
std::vector<const void*> gDetruitsAdresses;

// Counts the objects of class T created and freed.
template <class T>
class Sonde : public T {
public:
  Sonde() { ++gCrees; }
  // override requires T to have a virtual destructor, which is what makes deletion through a base
  // pointer arrive here and be counted.
  ~Sonde() override {
    ++gDetruits;
    gDetruitsAdresses.push_back(this);
  }
};

template <class T>
T* ajouter(t_CST_listeObject& p_liste) {
  return static_cast<T*>(p_liste.AjouterCST(std::make_unique<Sonde<T>>()));
}

}  // namespace

// Builds a graph in which the same objects are reached through owning lists, owned members and
// plain links. Matching counts after the block show that links are not treated as owners and that
// no owner forgets an object.
TEST(Possession, DestroyingAModelFreesEveryObjectOnce) {
  gCrees = gDetruits = 0;
  gDetruitsAdresses.clear();
  {
    t_SuiviModelFile m(MT_QEL, 1, false);
    t_CST_listeObject& racine = *m.f_listeObjRoot;
    auto* pts = ajouter<t_CST_PTS>(racine);
    // Owned by the point itself and held in no list, so freeing it is up to the point.
    pts->blocageRotPoint_Qel = std::make_unique<Sonde<t_CST_BlocageRotPoint_Qel>>();
    auto* rotation = ajouter<t_CST_PTS>(racine);
    auto* sousListe = ajouter<t_CST_listeObject>(racine);
    auto* ptd = ajouter<t_CST_PTD>(*sousListe);
    ptd->lienP = pts;
    ptd->lienPr = rotation;
    ptd->blocageRotPoint_Qel = std::make_unique<Sonde<t_CST_BlocageRotPoint_Qel>>();
    ajouter<t_CST_listeObject>(*sousListe);
    ajouter<t_CST_NUL>(racine);
    ajouter<t_CST_BlocageRotPoint_Qel>(racine);
    ajouter<t_CST_LSN>(racine)->lienP1 = pts;
    auto* scm = ajouter<t_CST_SCM>(racine);
    auto* prl = ajouter<t_CST_PRL>(racine);
    prl->lienP1 = pts;
    prl->lienSec1 = scm;
    ajouter<t_CST_LSQ>(racine)->PRL = prl;
    auto* beam = ajouter<t_CST_PhysicalBeam>(racine);
    beam->listeNodes = {pts, ptd};
    beam->listeSections = {scm};
    // Lives in the sub-list while sft in the root list links to it, so either may be destroyed
    // first. Destructors must not follow such links.
    auto* tfl = ajouter<t_CST_TFL>(*sousListe);
    auto* sft = ajouter<t_CST_SFT>(racine);
    sft->lienTFL = tfl;
    sft->PtsIntermediaires = {ptd};
    ajouter<t_CST_Windage>(racine)->listeLiensCables = {sft};
    auto* tis = ajouter<t_CST_TIS>(racine);
    auto* voi = ajouter<t_CST_VOI>(racine);
    voi->listePTSPTD = {pts, ptd};
    m.f_listeVOI.push_back(voi);
    auto* t3l = ajouter<t_CST_T3L>(racine);
    t3l->Tissu = tis;
    t3l->Qel_VOI = voi;
    t3l->listeFibreDansTriangle = std::make_unique<t_listeFibreDansTriangle>();
    t3l->listeFibreDansTriangle->ajouter(std::make_unique<t_FibreDansTriangle>());
    auto* rls = ajouter<t_CST_RLS>(racine);
    rls->listePRL = {prl};
    // AjouterReference adds an object without handing over ownership: pts still belongs to the
    // root list and ptd to the sub-list.
    rls->listePTDPTSRLS->AjouterReference(pts);
    rls->listePTDPTSRLS->AjouterReference(ptd);
    ajouter<t_CST_BLSEG>(racine)->liste = {prl};
    ajouter<t_CST_GLD>(racine)->listePtsGlissants = {ptd};
    auto* fff = ajouter<t_CST_FFF>(racine);
    auto* ffb = ajouter<t_CST_FFB>(racine);
    ffb->FichierFibre = fff;
    ffb->ListePassages.ajouter(std::make_unique<t_polygone_3d>());
    auto* segment = ajouter<t_CST_QelContactSegment>(racine);
    auto* contact = ajouter<t_CST_QelContactLineToPolyline>(racine);
    contact->ContactSegment = segment;
    contact->RLSPolyline = rls;
    ajouter<t_CST_QelBeamRelease>(racine)->PRLRef = prl;
    auto* corps = ajouter<t_CST_QelRigidBody>(racine);
    corps->listePTS = {pts};
    corps->Parts.ajouter(std::make_unique<t_liste_indice>());
    ajouter<t_CST_Sensor>(racine)->lienP = ptd;

    m.f_ListeObjAEcrireALaFin->AjouterReference(sft);
    m.f_Qel_listePTSPTD_LuffSpline1Points->AjouterReference(pts);
    m.f_Qel_listePTSPTD_LuffSpline2Points->AjouterReference(ptd);
    m.f_Qel_listePTSPTD_InTheMastPoints->AjouterReference(pts);
    m.f_listePTSPTD_BattenStartPos.push_back(pts);
    m.f_listePTSPTD_Battens_ParVoile.emplace_back();
    // The model owns this point through the batten lists, so it must be freed although the root
    // list does not hold it.
    m.f_listePTSPTD_Battens_ParVoile.back().push_back(std::make_unique<Sonde<t_CST_PTD>>());
    auto voile = std::make_unique<t_SuiviModelSail>();
    voile->f_ListePTSPTDGuindant->AjouterReference(pts);
    voile->f_ListePTSPTDChute->AjouterReference(ptd);
    m.f_VizadInfos.ajouter(std::move(voile));
    m.f_WingsInfos.ajouter(std::make_unique<t_SuiviModelWing>());
    // Nothing may be freed while the graph is built. No address can then have been reused for a
    // second probe, so a repeat among the recorded ones means a double destruction.
    EXPECT_EQ(gDetruits, 0);
  }
  // 28 objects added through ajouter, two owned by points and one in the batten lists. Adding a
  // probe above changes this number.
  EXPECT_EQ(gCrees, 31);
  EXPECT_EQ(gDetruits, gCrees);
  // Sorting brings equal addresses together, so adjacent_find reaches the end only if no object
  // was destroyed twice. Equal totals alone could hide one double destruction and one leak.
  std::sort(gDetruitsAdresses.begin(), gDetruitsAdresses.end());
  EXPECT_EQ(std::adjacent_find(gDetruitsAdresses.begin(), gDetruitsAdresses.end()),
            gDetruitsAdresses.end());
}

}  // namespace suivi_model_test
