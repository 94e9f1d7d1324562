#pragma once
// Mechanical properties of a batten: its material, the section of the untapered batten,
// the tapering, the manufacturing and test lengths and the measured bending stiffnesses.
// A batten seam owns one t_BattenMechProp and stores it inside its own record.
//
// Every record is present only when the stream's stamp is later than 21052014; the
// fields after it have their own gates. Readers raise EReadError for a record cut short
// or a count the stream cannot hold, before allocating and leaving nothing behind.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class TStream;
class t_liste_vect3;

class t_MaterialMechProp {
public:
  std::string f_identificateur;
  float f_YoungModulusLongitudinal = 0;
  float f_CoefPoissonPrincipal = 0;
  float f_Density = 0;
  float f_FiberVolumeRatio = 0;
  float f_ShearModulus = 0;

  t_MaterialMechProp() = default;
  void RAZ();
  void TransfererFrom(const t_MaterialMechProp& p_source);
  // The name as a short text (EShortStringConvertError above 255 characters), then five reals.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  static std::unique_ptr<t_MaterialMechProp> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                            t_ReelTypeEnum p_reelType);
};

class t_SectionMechProp {
public:
  int32_t f_shape = 0;
  float f_width = 0;
  float f_thickness = 0;
  float f_EA = 0;
  float f_EIy = 0;
  float f_EIz = 0;
  float f_GJ = 0;
  float f_ML = 0;

  t_SectionMechProp() = default;
  void RAZ();
  void TransfererFrom(const t_SectionMechProp& p_source);
  // The shape as Int32, then seven reals.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  static std::unique_ptr<t_SectionMechProp> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                           t_ReelTypeEnum p_reelType);
};

class t_BattenMechProp {
public:
  std::string f_identificateur;
  std::string f_description;
  std::unique_ptr<t_MaterialMechProp> f_MaterialProp;
  std::unique_ptr<t_SectionMechProp> f_NonTaperedSectionProp;
  uint8_t f_methodeCalculSectionProp = 0;
  std::unique_ptr<t_liste_vect3> f_TaperingParameters;
  float f_ManufacturingLength = 0;
  float f_TestLengthMarginStart = 0;
  float f_TestLengthMarginEnd = 0;
  float f_TrimOffStart = 0;
  float f_TrimOffEnd = 0;
  t_vect5 f_EIyValuesInput{};
  bool f_EIyValuesDefinedOnTestLength = false;

  // create: a material, a section and an empty tapering list, all reset.
  t_BattenMechProp();
  ~t_BattenMechProp();
  t_BattenMechProp(const t_BattenMechProp&) = delete;
  t_BattenMechProp& operator=(const t_BattenMechProp&) = delete;

  // A new batten through create, then TransfererFrom.
  static std::unique_ptr<t_BattenMechProp> copie(const t_BattenMechProp& p_source);
  // Resets the values; absent objects stay absent, present ones are reset or emptied.
  void RAZ();
  // The source's values; its material, section and tapering into this batten's own
  // objects (made when absent, reset when the source has none).
  void TransfererFrom(const t_BattenMechProp& p_source);

  // The batten record; an absent material, section or tapering list is its flag false.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // A new batten from the record; what the stream flags absent stays absent, fields
  // behind a gate the stamp does not pass keep their reset values.
  static std::unique_ptr<t_BattenMechProp> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                          t_ReelTypeEnum p_reelType);

private:
  struct SansObjets {};
  explicit t_BattenMechProp(SansObjets);
};
