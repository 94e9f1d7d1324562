#pragma once
// The parameter block of the parametric hull: the dimensions of a single hull or a
// catamaran, its cabin roof and crossbeam, the hull sections kept with it, and the
// induced anchorages it offers; its DES lines and its element record.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/list_base.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/param_ancrage_induit.h"
#include "scene/param_block.h"

class TStringList;

// One hull section; stored and written, read by no geometry.
struct t_param_section {
  float pos = 0;
  float hmax = 0;
  float hLmax = 0;
  float Lmax = 0;

  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const;
};

class t_liste_param_section : public t_ownedList<t_param_section> {
public:
  t_liste_param_section() = default;
  t_liste_param_section(const t_liste_param_section& p_source) = default;
  t_liste_param_section& operator=(const t_liste_param_section& p_source) = default;

  // Outside the list: the list's index error.
  t_param_section get_param_section(int32_t p_indice) const { return *get(p_indice); }
  // An index past the last item appends.
  void set_param_section(int32_t p_indice, const t_param_section& p_param);
  void supprimer_param(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // Int64 count, then four reals per record. A count the stream cannot hold fails
  // before anything is reserved.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const;
};

struct t_cotesGen {
  float InternalPointRefX = 0;
  float InternalPointRefY = 0;
  float InternalPointRefZ = 0;
  int32_t NewRefMode = 1;  // 1: anchorage points in the element frame; 0: older files
  bool DrawCentralLine = true;
};

// Design frame: x from the stem top aft, y up, z across; angles in degrees.
struct t_cotesCoque {
  float Long_tot = 9.12f;
  float Larg_bas_Tab_arr = 0.4f;
  float Larg_haut_Tab_arr = 0.92f;
  float Pos_Larg_max = 5.4f;
  float Larg_max = 2.0f;
  float Pos_Pont_max = 4.0f;
  float Pont_max = 0.82f;
  float H_bas_Tab_arr = 0.1f;
  float H_haut_Tab_arr = 0.68f;
  float alpha_Tab = 21.5f;
  float H_bas_Etrave = -0.3f;
  float H_haut_Etrave = 0.91f;
  float alpha_Etrave = 12.0f;
};

// Heights measured up from the sheer.
struct t_cotesRoof {
  float Roof_pos_front = 1.5f;
  float Roof_pos_inter = 4.5f;
  float Roof_pos_back = 5.9f;
  float Roof_height_front = 0;
  float Roof_height_inter = 0.35f;
  float Roof_height_back = 0.35f;
  float Roof_width_max = 1.6f;  // 0.001 or less: no footprint
  float Roof_width_back = 1.6f;
  float Roof_width_front = 0.4f;
  float Roof_width_max_pos = 5.6f;
};

struct t_cotesCata {
  float HullMaxBeam = 1.0f;
  float FrontCrossBeamPos = 0.5f;
  float FrontCrossBeamHeight = 1.05f;
  float SeagullStrikerHeight = 0.8f;
};

class t_pCoque : public scene_detail::t_blocCopiable<t_pCoque> {
public:
  std::unique_ptr<t_liste_param_section> f_listeParams;
  float f_Longueur = 1.0f;
  float diago = 0.01f;  // anchorage marker size
  std::unique_ptr<t_liste_param_ancrage_induit> listeParamsAncragesInduits;
  int32_t typeBateau = 0;  // 1: catamaran, anything else a single hull
  t_cotesGen cotesGen;
  t_cotesCoque cotesCoque;
  t_cotesRoof cotesRoof;
  t_cotesCata cotesCata;

  // create: the defaults above, in grey (50, 50, 50).
  t_pCoque();
  // copie: both lists deep-copied.
  t_pCoque(const t_pCoque& p_source);
  // LoadfromStream: the base block, then every field; no stamp gates.
  t_pCoque(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pCoque() override;

  // The 33 values; missing or unreadable ones take their reading defaults. Older lines
  // (NewRefMode 0) have the anchorages read so far turned into the element frame.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // The block's DES lines from the colour line to the description line.
  void EcrireLignesDES(TStringList& p_liste) const;
  std::string GetLigneDescription() const;
};
