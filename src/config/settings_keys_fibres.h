#pragma once
// Keys of the panel cutting and pre-nesting window, the evolution-rules creator, the
// fibre display, the 2D fibre layout and the photo-measurement import. Each Load/Save
// routine works below the group's key, opened by the caller.

#include <cstddef>
#include <vector>

class t_KwoIniFile;
struct t_configRecord;
template <class R>
struct t_descripteurCle;

using t_tableClesConfig = std::vector<t_descripteurCle<t_configRecord>>;

// Group "FormCoupe".
const t_tableClesConfig& ClesFormCoupe();
void LoadFormCoupe(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFormCoupe(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "EvolutionRulesCreator": "SignificantValues"/"Value<i>" holds significant value i.
const t_tableClesConfig& ClesEvolutionRulesCreator();
// What a significant value is when its key is missing.
double DefautValeurSignificative(size_t p_index);
void LoadEvolutionRulesCreator(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveEvolutionRulesCreator(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "StringVizad".
const t_tableClesConfig& ClesStringVizad();
void LoadStringVizad(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveStringVizad(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "StringVizad2D", which fills the record's StringSail2D: its own keys only; the
// loop machines and the preset lists kept below the same key have readers of their own.
const t_tableClesConfig& ClesStringVizad2D();
void LoadStringVizad2D(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveStringVizad2D(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "Veloscan".
const t_tableClesConfig& ClesVeloscan();
void LoadVeloscan(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveVeloscan(t_KwoIniFile& p_store, const t_configRecord& p_record);
