#pragma once
// Nesting previews of a sail: for each cloth roll (one material width and margin set),
// where every flat panel lies on the material. Stored in the sail's properties section;
// the material width of every nesting is published as a sail variable.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "geometry/ke_polygones_2d.h"

class TStream;
class t_ImageBase;
class T_BlocScriptDecoupe;
class t_liste_reels;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

enum t_modeTassement : int32_t { MT_UNDEF = 0, MT_Haut = 1, MT_Horiz = 2, MT_Bas = 3 };

// One panel placed on the material.
class t_PanelInfoForNP {
public:
  int32_t f_TypePlan = -1;
  std::string f_ZoneId;
  int32_t f_PanelIdInZone = -1;
  int32_t f_PanelIdInVoile = -1;
  bool f_IsPatchInterne = false;
  float f_angle = 0;  // radians
  t_vect2 f_position{-1, -1};
  t_vect2 f_positionPlacementSordi{-1, -1};
  bool f_flipPanelInfo = false;
  float f_angleIniPanelInfo = 0;  // radians, added to f_angle
  // The flat panel; nothing creates one until the canvas panels exist.
  std::unique_ptr<t_ImageBase> f_laize;
  std::string f_title;
  t_modeTassement f_modeTassement = MT_UNDEF;
  bool f_modeTassementOpti = true;
  float f_preNestingMinY = -1;
  float f_preNestingMaxY = -1;
  int32_t f_preNestingLimitsMode = 0;
  t_polygone_2d f_polygoneAvantPlacementSansMarge;
  t_polygone_2d f_polygoneAvantPlacementAvecMarge;
  t_polygone_2d f_polygoneApresPlacementSansMarge;
  t_polygone_2d f_polygoneApresPlacementAvecMarge;
  t_vect2 f_centreAvantPlacement{0, 0};
  t_vect2 f_centreSordiAvantPlacement{0, 0};
  bool f_centreSordiAvantPlacementOk = false;
  std::string f_groupTissu;
  T_BlocScriptDecoupe* f_ScriptSource = nullptr;  // not owned

  t_PanelInfoForNP();
  ~t_PanelInfoForNP();
  t_PanelInfoForNP(const t_PanelInfoForNP&) = delete;
  t_PanelInfoForNP& operator=(const t_PanelInfoForNP&) = delete;

  static std::unique_ptr<t_PanelInfoForNP> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                          t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  void RAZ();
  void InvaliderPolysEtCentres();
  void CopierValeursFrom(const t_PanelInfoForNP& p_source, bool p_onlyEssentialValues);

  // Placement transform: about the centre, by the total angle, mirrored, then moved.
  t_vect2 image(const t_vect2& p_p, bool p_withTranslation) const;

  float angle() const { return f_angle; }
  void Setangle(float p_valeur);
  const t_vect2& position() const { return f_position; }
  void Setposition(const t_vect2& p_valeur);
  const t_vect2& CentreAvantPlacement() const { return f_centreAvantPlacement; }

private:
  t_vect2 centreSordiAvantPlacement();
  void recalculerPositionPlacementSordi();
};

// One nesting: a material width and margins, and the panels placed on it.
class t_PanelInfoListForNP : public t_ownedList<t_PanelInfoForNP> {
public:
  std::string f_NestingId = "Nesting";
  float f_materialWidth = 1.0f;
  float f_panelsMargin = 0.01f;
  float f_materialMargin = 0.01f;
  std::string f_VariableMaterialWidth;  // parametric text of the width
  std::unique_ptr<t_liste_reels> f_ListeYarnDirectionsDeg;  // not stored
  bool f_UseCustomPanelOrder = false;
  t_polygone_2d f_aligmentTargets;
  int32_t f_aligmentTargetsType = 0;
  float f_aligmentTargetsSize = 0.01f;

  t_PanelInfoListForNP();
  ~t_PanelInfoListForNP();
  t_PanelInfoListForNP(const t_PanelInfoListForNP&) = delete;
  t_PanelInfoListForNP& operator=(const t_PanelInfoListForNP&) = delete;

  static std::unique_ptr<t_PanelInfoListForNP> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  void vider();
  int32_t ajouter(std::unique_ptr<t_PanelInfoForNP> p_PanelInfo) { return add(std::move(p_PanelInfo)); }
  void supprimer(int32_t p_id) { remove(p_id); }
  // nil for an index out of range.
  t_PanelInfoForNP* get_PanelInfo(int32_t p_indice) const;
  t_PanelInfoForNP* PanelInfo(int32_t p_indice) const { return get_PanelInfo(p_indice); }
  void CopierValeursFrom(const t_PanelInfoListForNP& p_source, bool p_onlyEssentialValues);

  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);
};

// Every nesting of a sail.
class t_NestingPreviewList : public t_ownedList<t_PanelInfoListForNP> {
public:
  t_NestingPreviewList() = default;
  t_NestingPreviewList(const t_NestingPreviewList&) = delete;
  t_NestingPreviewList& operator=(const t_NestingPreviewList&) = delete;

  static std::unique_ptr<t_NestingPreviewList> copie(const t_NestingPreviewList* p_source);
  static std::unique_ptr<t_NestingPreviewList> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // Empties; with no source it stays empty.
  void CopierValeursFrom(const t_NestingPreviewList* p_source, bool p_onlyEssentialValues);
  int32_t ajouter(std::unique_ptr<t_PanelInfoListForNP> p_nesting) { return add(std::move(p_nesting)); }
  void supprimer(int32_t p_id) { remove(p_id); }
  t_PanelInfoListForNP* get_Nesting(int32_t p_indice) const;
  t_PanelInfoListForNP* Nesting(int32_t p_indice) const { return get_Nesting(p_indice); }
  void vider() { clear(); }

  // Each nesting N publishes under p_reference + "_" + N.
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);
};

// A short string cut to its first 255 characters (the nesting records cut, they never refuse).
void WriteShortStringCutToStream(TStream& p_stream, const std::string& p_texte);
// An Int32 count of the sail's data sections: 0 or less gives 0; a count of items of at
// least p_minBytes each that the stream cannot hold raises the read error.
int32_t ReadSectionCountFromStream(TStream& p_stream, int64_t p_minBytes);
