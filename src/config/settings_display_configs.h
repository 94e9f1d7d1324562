#pragma once
// The saved 3D display configurations: each a text of "1" and "0", flag 0 first, below
// "VisuConfig", with a copy below "VisuConfigBackup1". Texts of older programs hold fewer
// flags; the flags added since are completed on loading.

#include <string>

class t_configTrimora2004;
struct t_configRecord;
class t_groupesReglages;

// Reads the list and the current index; an empty list gives the flavour's default
// configurations.
void LoadDisplayConfigs(t_groupesReglages& p_groupes, t_configTrimora2004& p_config, bool p_isTrimoraViewer);
// Rewrites "VisuConfig" from scratch and overwrites the entries of "VisuConfigBackup1".
void SaveDisplayConfigs(t_groupesReglages& p_groupes, const t_configRecord& p_record);

// The flavour's default configurations, replacing the list.
void SetDefaultDisplayConfigs(t_configTrimora2004& p_config, bool p_isTrimoraViewer);
