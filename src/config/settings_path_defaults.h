#pragma once
// The paths a first run starts from: files and folders of the installation (per-user
// folders unless the settings name one), the editor installed beside the program, a
// writable temporary folder, folders ending with "/".

#include <string>

class t_configTrimora2004;

// Fills the empty path fields from the installation folder p_install. When it is empty
// they go to the per-user data folder (DossierDonneesUtilisateur), created and seeded
// with the files the program ships (DossierDonneesProgramme) that it lacks; a value that
// an earlier version stored from the program's own folder counts as empty. Replaces a
// temporary folder that is missing or not writable by the flavour's own, and ends every
// non-empty folder field with a delimiter.
void ApplyPathDefaults(t_configTrimora2004& p_config, const std::string& p_install, bool p_isTrimoraViewer);

// The panel editor beside the suite: the program's folder cut before its first "Trimora".
std::string DefaultPanelEditor(const std::string& p_programFolder);

// The folder with a delimiter at its end ("/" unless it already ends with "/" or "\",
// as a stored path of the original platform does); "" stays "".
std::string WithTrailingDelimiter(const std::string& p_folder);

// Everything up to and including the last "/" or "\" (stored names may come from the
// original platform); "" when there is none.
std::string FolderOf(const std::string& p_file);
