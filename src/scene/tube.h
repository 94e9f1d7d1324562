#pragma once
// A straight tube of varying elliptic section: a group of one cone (or half cone) per
// pair of consecutive sections along its local Z axis, rebuilt from its parameter block.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vector_lists.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pTube : public scene_detail::t_blocCopiable<t_pTube> {
public:
  float longueur = 0;  // stored and written, not used by the geometry
  float vaCintre = 0;  // stored and written, not used by the geometry
  float poCintre = 0;  // stored and written, not used by the geometry
  int32_t nPoints = 12;  // points per ring of every child cone
  // x: position along local Z; y, z: the semi-axes along local Y and X.
  t_liste_vect3 sections;
  bool DemiTube = false;  // children are half cones

  t_pTube() = default;
  t_pTube(const t_pTube&) = default;
  // The base block, three reals, the Int32 point count, the section list, one byte.
  t_pTube(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "longueur=", "cintre=(va,po)" and "sections=(x,2y,2z)(…)…" (full sizes, appended,
  // continued over the next line after a final "/"); any other parameter the base does
  // not take is refused.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

class t_Tube : public scene_detail::t_elementABloc<t_Tube, t_elt3d_complexe, t_pTube> {
public:
  t_Tube();
  explicit t_Tube(std::unique_ptr<t_pTube> p_bloc);
  ~t_Tube() override;

  const t_pTube& pTube() const { return *f_pTube; }
  t_pTube& pTube() { return *f_pTube; }

  // The stored children are read, to stay in step with the stream, and discarded: the
  // tube keeps the ones it rebuilt from its sections.
  void ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                              t_ReelTypeEnum p_reelType,
                              const t_CreateNewElement& p_createElement) override;

private:
  // Kind, placement, and one child per pair of consecutive sections.
  void InitCommune();
  // "DEMITUBE" or "TUBE".
  std::string MotCleDES() const;
  // The tube's lines after the group text; both DES forms write them.
  void LignesDES(TStringList& p_liste) const;

  std::unique_ptr<t_pTube> f_pTube;

public:
  static constexpr auto kBloc = &t_Tube::f_pTube;
  static constexpr auto kInitialiser = &t_Tube::InitCommune;
  static constexpr auto kLignesDES = &t_Tube::LignesDES;
  static constexpr auto kLignesFichierDES = &t_Tube::LignesDES;
  static constexpr auto kMotCleDES = &t_Tube::MotCleDES;
};
