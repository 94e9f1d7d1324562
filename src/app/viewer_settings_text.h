#pragma once
// The settings text file beside the program: five optional lines that override the
// installer address, the online script name, the default genoa tack reference, the
// library folder suffix and the newest published version. No file, no change.

#include <string>
#include <vector>

struct t_configRecord;

inline constexpr const char* kFichierSettingsViewer = "TrimoraViewerSettings.txt";
// Read only when the viewer's own file is absent.
inline constexpr const char* kFichierSettingsCourt = "settings.txt";
inline constexpr const char* kCheminInstallateur = "/SetupTrimoraViewer.exe";
inline constexpr const char* kScriptOnlineDefaut = "TrimoraViewerOnline.php";

// The main window's values the file may change.
struct t_reglagesFichierSettings {
  std::string adresseInstallateur;  // f_adresseInstallateur (line 1)
  std::string scriptOnline;         // f_scriptOnline (line 2)
  std::string suffixeBibliotheque;  // f_suffixeBibliotheque (line 4)
  std::string nouvelleVersion;      // f_nouvelleVersion (line 5)
};

// The values before any file is read: the placeholder installer address, the default
// script, no suffix, the program's version as decimal text.
t_reglagesFichierSettings ReglagesFichierSettingsDefaut();

// Applies the file's lines in order, each trimmed; missing lines and lines that are not readable text
// (control characters) leave their value. Line 3 sets BrevixDefaultValues.GenoaTackRef
// only while that setting is negative.
void AppliquerLignesSettings(const std::vector<std::string>& p_lignes, t_reglagesFichierSettings& pv_reglages,
                             t_configRecord& pv_config);

// The settings file of the folder: the viewer's own name, else the short one; "" when
// neither is there.
std::string FichierSettingsDuDossier(const std::string& p_dossier);

// Reads the settings file of the folder (the program's folder) when there is one. A file
// that cannot be read changes nothing.
void ChargerFichierSettings(const std::string& p_dossier, t_reglagesFichierSettings& pv_reglages,
                            t_configRecord& pv_config);

// ---- Shared by the viewer's text-file readers

// The file's lines as they stand; false (and no lines) when it cannot be read.
bool LireLignesFichierViewer(const std::string& p_fichier, std::vector<std::string>& pv_lignes);
// False for a line holding control characters other than tabs: a binary file's bytes,
// not text. Checked before trimming, which would drop such bytes at the ends.
bool LigneTexteLisible(const std::string& p_ligne);
