#pragma once
// The user settings of one panel (or internal patch) that survive every rebuild of the
// zone's geometry: grain-line reference, fabric group, quantity, flip and turn on the
// cutting table, and the film values of a laminated cross-cut layout. A zone holds
// owning lists of them and stores them with its stream.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "sail/zones/position_droit_fil.h"

class TStream;
class T_BlocScriptDecoupe;
class t_arbre_zones;

class t_infoPanneau {
public:
  // create: the defaults below.
  t_infoPanneau() = default;
  static std::unique_ptr<t_infoPanneau> copie(const t_infoPanneau& p_source);
  // One record; fields absent for the stamp take their defaults.
  static std::unique_ptr<t_infoPanneau> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                       t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // The bytes of one record at a stamp and real width.
  static int64_t TailleSurStream(const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Outside a laminated cross-cut layout: the film values are not set (-1).
  void Set_NotInTovrelScript();
  // Every field but the two references; for the mirror image of the panel
  // (p_withSymmetry) the offset angle and the rotation change sign.
  void CopyFromPartiel(const t_infoPanneau& p_Source, bool p_withSymmetry);
  // CopyFromPartiel without symmetry, then the two references too.
  void CopyFrom(const t_infoPanneau& p_Source);

  // ---- Fields, in declaration order
  t_positionDroitFil f_positionDroitFil = PDF_DEBUT_OU_EXTREMITE;
  int32_t f_directionDroitFil = 0;  // used with PDF_DIRECTION
  float f_offsetAngleDroitFil = 0;
  std::string f_GroupeTissu;
  bool f_GroupeTissuFromScript = false;  // never stored
  bool f_InTovrelXCutScript = false;
  float f_FilmWidth = -1;
  float f_FilmOverlapWidth = -1;
  int32_t f_NumberOfFilmPanelsPerSection = -1;
  float f_SectionOutlineMargin = -1;
  bool f_FlipPanel = false;
  float f_RotatePanel = 0;  // radians
  bool f_ThreadPatch = false;
  int32_t f_QtyPanel = 1;
  T_BlocScriptDecoupe* f_scriptSource = nullptr;  // not owned, never stored
  t_arbre_zones* f_zoneSource = nullptr;          // not owned, never stored
};

class t_listeInfoPanneau : public t_ownedList<t_infoPanneau> {
public:
  t_listeInfoPanneau() = default;
  static std::unique_ptr<t_listeInfoPanneau> copie(const t_listeInfoPanneau& p_source);
  // Int32 count and the records; stamps up to "17032003" hold nothing (no byte read).
  // A count of zero or less gives an empty list.
  static std::unique_ptr<t_listeInfoPanneau> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                            t_ReelTypeEnum p_reelType);
  // Always writes the count.
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  t_infoPanneau* get_InfoPanneau(int32_t p_indice) const { return get(p_indice); }
  t_infoPanneau* InfoPanneau(int32_t p_indice) const { return get(p_indice); }
  // Past the last record appends; otherwise the record there is freed and replaced.
  void set_InfoPanneau(int32_t p_indice, std::unique_ptr<t_infoPanneau> p_valeur);
  int32_t ajouter(std::unique_ptr<t_infoPanneau> p_info) { return add(std::move(p_info)); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};
