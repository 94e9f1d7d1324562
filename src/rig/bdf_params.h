#pragma once
// The parameter block of a spreader: the pair of symmetric arms standing out from a
// reference anchorage (lengths, tapered elliptic sections, angular offsets, bend, root
// connection and connection axes, structural values), its DES description line and its
// element record.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/param_block.h"
#include "structural_model/section_properties.h"

// An axis value stored as this (or any value of magnitude kBdfNonDonneSeuil or more) is
// not given; its default is applied where it is used.
inline constexpr float kBdfNonDonne = -10001.0f;
inline constexpr float kBdfNonDonneSeuil = 10000.0f;
// Outline points of a spreader section: each is a node on 21 sections of both arms, so a
// count from a received file is held to what a drawn section can use.
inline constexpr int32_t kNpointsMaxBdf = 1000;

inline bool BdfValeurDonnee(float p_valeur) { return std::abs(p_valeur) < kBdfNonDonneSeuil; }

class t_pBdf
    : public scene_detail::t_blocCopiable<t_pBdf, scene_detail::t_pEltExclusible> {
public:
  // Local arm frame: z along the span, x the chord, y the thickness.
  float CoeffDilaHoriz = 0;  // stored and streamed only
  float CoeffDilaVerti = 0;
  float Longueur = 1.0f;
  t_vect2 SectionBase{0, 0};    // semi-axes of the root ellipse (chord, thickness)
  t_vect2 SectionSommet{0, 0};  // the same at the tip
  int32_t Npoints = 8;
  float Ecartement = 0;  // half mast width
  t_vect3 DecalageAngulaire{0, 0, 0};  // radians
  int32_t ModeCalculDecalageAngulaire = 1;  // 0, 1, 2: "Method 1", "Method 2", "Method 3"
  int32_t f_BDFStructureRotationMode = 1;   // 0 blocked … 3 free with two connection axes
  float f_BDFStructureAttachmentRotationStiffnessCoeff = 0;
  int32_t f_BDFStructureDeformationMode = 0;
  int32_t f_BDFStructureSubElemNumber = -1;
  float f_FrontAxisPos = kBdfNonDonne;
  float f_FrontAxisAngle = kBdfNonDonne;
  float f_FrontAxisIntLength = kBdfNonDonne;
  float f_FrontAxisExtLength = kBdfNonDonne;
  float f_FrontAxisEA = 0;
  int32_t f_FrontAxisTrimmingDT_mode = -1;  // 0: the value is a length
  float f_FrontAxisTrimmingDT_value = 0;
  float f_AftAxisPos = kBdfNonDonne;
  float f_AftAxisAngle = kBdfNonDonne;
  float f_AftAxisIntLength = kBdfNonDonne;
  float f_AftAxisExtLength = kBdfNonDonne;
  float f_AftAxisEA = 0;
  int32_t f_AftAxisTrimmingDT_mode = -1;
  float f_AftAxisTrimmingDT_value = 0;
  bool f_UseCompressionCablesForConAxis = true;
  int32_t f_ReleaseDOFOnAxis = 2;
  int32_t f_AxisCalculationMode = 1;  // 1: the axes turn about their inner ends
  double f_ES = 5e9;
  double f_EIy = 1e9;
  double f_EIz = 1e9;
  double f_GJ = 1e9;
  float f_kCisy = 0.5f;
  float f_kCisz = 0.5f;
  t_listeSectionProperties f_sectionsProperties;
  float f_StructureCalculateDragCd0 = 0;
  int32_t f_StructureCalculateDragNGauss = 5;
  t_vect3 f_pt1{0, 0, 0};  // the reference anchorage in the parent's frame
  std::string f_RefPt1;
  std::string f_RefInternePt1;
  bool f_UseRefOrientation = false;
  float f_cintreMax = 0;       // relative bend depth
  float f_posCintreMax = 0.5f;  // relative position of the deepest point
  t_polygone_2d f_polySection2D;  // cached unit section outline
  bool f_polySection2D_ok = false;
  std::string f_Qel_System;

  // create: the defaults above, grey (50, 50, 50), one default section record.
  t_pBdf();
  // copie: every field, the section records and the outline deep-copied. The two
  // dilatation coefficients are copied too: they are streamed, and a copy that dropped
  // them would save zeros in their place.
  t_pBdf(const t_pBdf& p_source) = default;
  // LoadfromStream: the base block, then every field from the stream; the gated fields
  // absent from older stamps take -1 and 0. A stream cut short raises EReadError.
  t_pBdf(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pBdf() override = default;

  // The 50 values of the description line; missing or unreadable values take their
  // reading defaults, never reported.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // Mean linear mass of the arm over the section records, weighted by height.
  float get_MasseLineaireMoyenne() const;
  // "description=(...)".
  std::string GetLigneDescription() const;
};
