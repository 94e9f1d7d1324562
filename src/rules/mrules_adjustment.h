#pragma once
// The adjustments that drive measurements towards targets, and their text form (embedded
// in rules texts and stored as a sail's default adjustments).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStringList;
class t_VoileSk;
class t_gaugeParameters;

class t_MRulesAjustement {
public:
  int32_t f_mode = 0;  // 0 skeleton coefficient, 1 outline, 2 support parameter
  std::string f_targetParam;
  float f_targetValue = 0;  // base unit of the target measurement
  std::string f_param1;
  std::string f_param2;
  bool f_symetricalModification = false;

  void copyfrom(const t_MRulesAjustement& p_source) { *this = p_source; }
  void SaveToStringList(TStringList& p_lignes) const;
  // A target line that is not an integer raises EConvertError; what was read stays.
  void LoadFromStringList(const TStringList& p_lignes, int32_t& pv_position);
  // Renames the old coefficient names of the luff and leech curves.
  void CheckParams();
  std::string toString(t_gaugeParameters* p_regles) const;
};

class t_MRulesAjustementList {
public:
  std::string f_nom;
  int32_t f_NbLoops = 1;

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t ajouter(std::unique_ptr<t_MRulesAjustement> p_ajustement);
  void supprimer(int32_t p_indice);
  void vider();
  t_MRulesAjustement* get_element(int32_t p_indice) const;
  // Past the end appends; otherwise replaces in place.
  void set_element(int32_t p_indice, std::unique_ptr<t_MRulesAjustement> p_ajustement);
  void copyfrom(const t_MRulesAjustementList& p_source);
  int32_t GetIndexMeasurement(const std::string& p_nom) const;
  void MoveUp(int32_t p_indice);
  void MoveDown(int32_t p_indice);
  bool ContainsGeometryModification() const;
  void SaveToStringList(TStringList& p_lignes) const;
  void LoadFromStringList(const TStringList& p_lignes, int32_t& pv_position);

private:
  std::vector<std::unique_ptr<t_MRulesAjustement>> f_items;
};

// Flags read from the sail's default adjustments.
struct t_modesAjustementDefaut {
  bool luffGeo = false;
  bool headGeo = false;
  int32_t footMode = 1;
  int32_t leechMode = 2;
  bool iLt = false;
};
void GetDefaultAdjustmentModes(t_VoileSk* p_voile, bool& pv_luffGeo, bool& pv_headGeo, int32_t& pv_footMode,
                               int32_t& pv_leechMode, bool& pv_iLt);
void GetDefaultGeoAdjustmentFlags(t_VoileSk* p_voile, bool& pv_luffGeo, bool& pv_footGeo, bool& pv_headGeo,
                                  bool& pv_leechGeo);
// The same precedence on an adjustment list; p_symetrique is the sail's symmetric flag.
t_modesAjustementDefaut ModesAjustementDefaut(const t_MRulesAjustementList& p_liste, bool p_symetrique);
