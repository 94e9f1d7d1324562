#pragma once
// The generated element: a surface built from ".3DP" point files in one folder. The
// spine file is named after the element; each listed section file is scaled, placed in
// the spine's local frame at one spine point and faceted to the previous section; the
// whole mesh is then stretched per axis by the block's distortion.

#include <memory>
#include <string>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/filaire3d.h"
#include "scene/param_block.h"

class t_pGenerat : public scene_detail::t_blocCopiable<t_pGenerat> {
public:
  TStringList f_listeRefSections;  // section file names, upper-cased when read from DES
  t_liste_reels f_listeEchelles;   // one scale per section
  std::string chemin;              // folder of the point files, as stored

  t_pGenerat() = default;
  t_pGenerat(const t_pGenerat& p_source) = default;
  // LoadfromStream: the base block, the section names (Int32 count), the scales (Int32
  // count, reals in the stream's width) and the folder. A stream cut short raises
  // EReadError.
  t_pGenerat(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The base lines, then "sections=(NAME, scale)(NAME, scale)..."; a "sections=" line
  // is always taken, also without any group.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // "sections=(S1, 1)(S2, 0.5)"; "" without sections.
  std::string LigneSectionsDES() const;
};

// The file of base name p_base under the folder p_chemin, as a stored path; "" when the
// name could leave the folder (absolute, a drive letter, a ".." component) or either is
// empty: such a file counts as missing and no other folder is searched.
std::string CheminFichierGenerat3DP(const std::string& p_chemin, const std::string& p_base);

class t_Generat : public scene_detail::t_elementABloc<t_Generat, t_3dFilaire, t_pGenerat> {
public:
  // A default block (the stream reader's starting point).
  t_Generat();
  // create: takes the block.
  explicit t_Generat(std::unique_ptr<t_pGenerat> p_pGenerat);
  ~t_Generat() override;

  const t_pGenerat& pGenerat() const { return *f_pGenerat; }
  t_pGenerat& pGenerat() { return *f_pGenerat; }

  void LignesDES(TStringList& p_liste) const;
  // Spine, sections and facets from the point files; a missing spine gives an empty,
  // valid mesh. Looking the files up never changes the block.
  void ConstruireMaillage() override;

private:
  void InitialiserGenerat();

  std::unique_ptr<t_pGenerat> f_pGenerat;

public:
  static constexpr auto kBloc = &t_Generat::f_pGenerat;
  static constexpr auto kInitialiser = &t_Generat::InitialiserGenerat;
  static constexpr auto kLignesDES = &t_Generat::LignesDES;
  static constexpr const char* kMotCleDES = "GENERAT";
};
