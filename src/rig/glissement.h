#pragma once
// The car: no geometry of its own; it names a track and the points (element, induced
// anchorage) that slide on it, which the structural model turns into a slide.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/string_list.h"
#include "scene/detail/element_a_bloc.h"
#include "rig/element_rig_references.h"
#include "scene/param_block.h"

class t_pGlissement
    : public scene_detail::t_blocCopiable<t_pGlissement, scene_detail::t_pEltExclusible> {
public:
  float f_LinkingCoeff = 1000000.0f;  // stiffness of the slide
  std::string f_RefTrack;             // identifier of the element that made the track
  TStringList f_listeRefPt;           // per sliding point: the element carrying it
  TStringList f_listeRefInternePt;    // parallel: the anchorage on that element

  // create: the defaults above, one empty point.
  t_pGlissement();
  t_pGlissement(const t_pGlissement& p_source);
  // LoadfromStream: the base block, then the car's fields. A stream cut short, or a
  // count larger than the bytes left, raises EReadError.
  t_pGlissement(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "(track, n, element, anchorage, ..., excluded, coefficient)", names upper-cased;
  // missing values take their defaults.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  std::string GetLigneDescription() const;
};

class t_Glissement
    : public scene_detail::t_elementABloc<t_Glissement, t_ElementRigReferences, t_pGlissement> {
public:
  // A default block (the stream reader's starting point).
  t_Glissement();
  // create: takes the block.
  explicit t_Glissement(std::unique_ptr<t_pGlissement> p_pGlissement);
  ~t_Glissement() override;

  std::unique_ptr<t_pGlissement> f_pGlissement;

  const t_pGlissement& pGlissement() const { return *f_pGlissement; }
  t_pGlissement& pGlissement() { return *f_pGlissement; }

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  void LignesDES(TStringList& p_liste) const;
  // The track first, then every point's element; parallel: no anchorage on the track,
  // then every point's anchorage.
  t_referencesRig ReferencesRig() override;
  // No mesh: only marked valid.
  void ConstruireMaillage() override;
  // A slide holding the named points on the track named f_RefTrack (rail_cst.cpp).
  bool ExporterCST(const t_ArgsExportCST& p_args);

private:
  void InitialiserGlissement();

public:
  static constexpr auto kBloc = &t_Glissement::f_pGlissement;
  static constexpr auto kInitialiser = &t_Glissement::InitialiserGlissement;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Glissement::ExporterCST;
  static constexpr auto kLignesDES = &t_Glissement::LignesDES;
  static constexpr const char* kMotCleDES = "GLISSEMENT";
};
