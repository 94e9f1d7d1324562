#pragma once
// The parameter block of a mast: what a design file stores about one mast or tube of the
// rig (tube sections and custom outlines, bend, named points, end connections, reference
// anchorage, structural and fluid-model options), its DES lines and its element record.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "scene/liste_coul4byte.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/param_block.h"
#include "structural_model/section_properties.h"

class t_pMat
    : public scene_detail::t_blocCopiable<t_pMat, scene_detail::t_pEltExclusible> {
public:
  // Coordinates of the mast's own points are straight-mast coordinates (x across in the
  // bend direction, y lateral, z up the mast). The six section lists are parallel.
  t_liste_vect3 f_sectionsTube;  // per section: half-sizes x, y and the height z
  t_liste_polygone_2d f_listePolySections;  // custom outlines; empty or nil: elliptic
  TStringList f_listeRefSections;
  t_liste_liste_polygone_2d f_listePolySectionsInternes;
  t_liste_Boolean f_listeRediscretiseSections;
  t_liste_vect2 f_OffsetSectionsTube;
  float f_vaCintre = 0;  // fractions; percent in DES text
  float f_poCintre = 0.5f;
  int32_t f_typeCourbeCintre = 0;  // 1: the polyline, otherwise the parabola
  t_polygone_3d f_polylineCintre3d;
  float diago = 0.01f;
  // Named points, parallel; the colour lists may be shorter (default colour).
  t_liste_vect3 listePoints;
  TStringList listeNoms;
  t_liste_coul4Byte listeCouleurs;
  t_liste_Boolean listeCouleursDefault;
  bool f_SpecificLowerConnection = false;
  bool f_SpecificUpperConnection = false;
  t_vect3 f_LowerConnection{0, 0, 0};
  t_vect3 f_UpperConnection{0, 0, 0};
  std::string f_SpecificLowerConnectionRef;
  std::string f_SpecificUpperConnectionRef;
  int32_t f_StructureTranslationMode = 0;
  int32_t f_StructureRotationMode = 0;
  float f_StructureAttachmentTranslationStiffnessCoeff = 0;
  float f_StructureAttachmentRotationStiffnessCoeff = 0;
  int32_t f_StructureDeformationMode = 0;
  int32_t f_StructureTrackMode = 0;
  int32_t f_StructureTrackCustomGenID = -1;
  int32_t f_StructureBendMeasurementCurve = 0;
  int32_t f_StructureBendMeasurementCurveCustomGenID = -1;
  int32_t f_StructureIntegratedMastJackSystem = 0;
  float f_StructureMastJackSystemLoadingN = 0;
  float f_StructureYoungCoeff = 1.0f;
  t_vect3 f_pt1{0, 0, 0};
  std::string f_RefPt1;
  std::string f_RefInternePt1;
  bool f_UseRefOrientation = false;
  t_listeSectionProperties f_sectionsProperties;
  int32_t f_typeInfoSectionProperties = 0;
  float f_StructureYoungModulusGPa = 70;
  float f_StructureShearModulusGPa = 25.5f;
  float f_StructurePoissonRatio = 0.34f;
  float f_StructureMassDensity = 2700;
  bool f_StructureShowInitialMesh = false;
  int32_t f_StructureSubElemsNumber = 50;
  int32_t f_StructureEFBeamModel = -1;
  bool f_StructureIntegrateMastInFlowCalculation = false;
  float f_StructureFluidMeshWidthFactor = 1.0f;
  bool f_StructureMergeVOI = false;
  float f_StructureFluidMeshYoungModulus = 2.0f;
  float f_StructureCalculateDragCd0 = 0;
  int32_t f_StructureCalculateDragNGauss = 5;
  float f_StructureSailLinkMeshStretchCoef = 1.5f;
  int32_t f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 2;
  int32_t f_StructureNbPtsToDescribeHalfSection = 19;
  int32_t f_SectionDiscretizationMethod = 0;
  bool f_StructureUseConstantSectionBeamElements = false;
  bool f_StructureForceBeamDivisionAtUserDefinedSections = false;
  float f_StructureFluidMeshChordRatio = 1.0f;
  int32_t f_StructureFluidMeshAftFaceWakeMode = 0;
  std::string f_Structure_MaterialRef;
  std::string f_Structure_Material_Description;
  float f_Structure_Material_E = 0;
  float f_Structure_Material_G = 0;
  float f_Structure_Material_nu = 0;
  float f_Structure_Material_Density = 0;
  bool f_ShowNeutralAxis = false;
  bool f_ShowSkin = true;
  std::string f_Qel_System;
  std::string f_Qel_BeamReleaseStart;
  std::string f_Qel_BeamReleaseEnd;
  bool f_UsedForDTConvergence_ForQel = false;

  // create: the defaults above, in grey (50, 50, 50).
  t_pMat();
  // copie: every list deep-copied.
  t_pMat(const t_pMat& p_source) = default;
  // LoadfromStream: the base block, then every field (no stamp gates). A stream cut
  // short raises EReadError.
  t_pMat(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Destroy: the lists are members and go with the block.
  ~t_pMat() override = default;

  // The 28 groups of the description line; missing or unreadable values take their
  // reading defaults, never reported.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The common keywords of the base block, then the mast's own.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // The block's DES lines from the colour line to "listepts=" (the element adds the
  // opening line, the name and visibility lines and "]").
  void EcrireLignesDES(TStringList& p_liste) const;
  // "description=(...)".
  std::string GetLigneDescription() const;

  // Every tube section becomes a rectangular custom outline of its half-sizes, kept as
  // drawn (no resampling), without inner outlines.
  void setSquareSections();
  // One property record per tube section, at the section's height.
  void SynchroniserProprietesSections();
};
