#pragma once
// The custom rail: a track along one generatrix (an outline point, or the reference
// line) of one or more masts joined end to end, drawn as a polyline in scene
// coordinates.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "scene/detail/element_a_bloc.h"
#include "rig/element_rig_references.h"
#include "scene/param_block.h"

class t_polygone_3d;

class t_pRailCustom
    : public scene_detail::t_blocCopiable<t_pRailCustom, scene_detail::t_pEltExclusible> {
public:
  float f_LinkingCoeff = 1000000.0f;  // stored and written only
  TStringList listeNomsTubes;                 // the masts, in order along the rail
  t_liste_Boolean listeOrientationsTubes;     // per mast: true along its own direction
  // Outline point of the masts followed, from 1; -1 the reference line; 0 none.
  int32_t idSection = -1;
  float f_CustomStartOffset = -1.0f;  // length along the rail before its first point
  float f_CustomLength = -1.0f;       // ≤ 0: to the end
  float f_SectionOffsetY = 0;         // along the masts' chord
  float f_SectionOffsetZ = 0;         // along the masts' normal

  // create: the defaults above, in grey (50, 50, 50).
  t_pRailCustom();
  t_pRailCustom(const t_pRailCustom& p_source);
  // LoadfromStream: the base block, then the rail's fields. A stream cut short, or a
  // count larger than the bytes left, raises EReadError.
  t_pRailCustom(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Values missing take their defaults.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // "description=(0,idSection,n,name,orientation,...,excluded,coeff,start,length,y,z)".
  std::string GetLigneDescription() const;
};

class t_RailCustom
    : public scene_detail::t_elementABloc<t_RailCustom, t_ElementRigReferences, t_pRailCustom> {
public:
  // A default block (the stream reader's starting point).
  t_RailCustom();
  // create: takes the block.
  explicit t_RailCustom(std::unique_ptr<t_pRailCustom> p_pRailCustom);
  ~t_RailCustom() override;

  std::unique_ptr<t_pRailCustom> f_pRailCustom;
  std::unique_ptr<t_polygone_3d> f_pListePointsRail;  // scene coordinates, every sample

  const t_pRailCustom& pRailCustom() const { return *f_pRailCustom; }
  t_pRailCustom& pRailCustom() { return *f_pRailCustom; }

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  void LignesDES(TStringList& p_liste) const;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void invalider3D() override;
  void Recalculer3D() override;
  // Every mast, none with an anchorage.
  t_referencesRig ReferencesRig() override;
  // The rail polyline.
  void ConstruireMaillage() override;
  // A track over the beams and generatrix points the masts kept from their own export
  // (rail_custom_cst.cpp).
  bool ExporterCST(const t_ArgsExportCST& p_args);

private:
  void InitialiserRailCustom();

public:
  static constexpr auto kBloc = &t_RailCustom::f_pRailCustom;
  static constexpr auto kInitialiser = &t_RailCustom::InitialiserRailCustom;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_RailCustom::ExporterCST;
  static constexpr auto kLignesDES = &t_RailCustom::LignesDES;
  static constexpr const char* kMotCleDES = "RAILCUSTOM";
};
