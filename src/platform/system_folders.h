#pragma once
// Where things are on this machine: special folders, the program's folder, the
// environment, and simple file and folder tests.

#include <cstdint>
#include <string>
#include <string_view>

// Special-folder identifiers of the original platform that have a meaning here.
inline constexpr int32_t CSIDL_PERSONAL = 5;         // the user's documents
inline constexpr int32_t CSIDL_APPDATA = 26;         // per-user settings
inline constexpr int32_t CSIDL_LOCAL_APPDATA = 28;   // per-user data

// The folder of the identifier, without a trailing "/"; "" for an unknown identifier.
// For the documents folder, the first line of "DocFolder.txt" in the program's folder
// wins when it names an existing folder.
std::string DossierSpecial(int32_t identifiant);

// The folder the first line of "DocFolder.txt" in the program's folder names, when it is an
// existing folder; else "". Without a trailing "/".
std::string DossierDocumentsImpose();

// The documents folder of the desktop: XDG_DOCUMENTS_DIR of user-dirs.dirs, else
// $HOME/Documents when it exists, else $HOME; without a trailing "/".
std::string DossierDocumentsUtilisateur();

// The folder holding the running program, without a trailing "/".
std::string DossierProgramme();
// Replaces the program's folder (tests); "" goes back to the real one.
void SetDossierProgramme(const std::string& dossier);

// Whether the path is a folder, links followed.
bool DossierExiste(const std::string& chemin);

// Size of the first entry that matches the path (its name part may hold "*" and "?");
// 0 when nothing matches.
int64_t TailleFichier(const std::string& chemin);

// True when the file exists as named, or inside one of the folders of PATH.
bool FichierExisteDansPath(const std::string& nomFichier);

// The variable's value; "" when it is not set.
std::string LireVariableEnvironnement(const std::string& nom);

// File-name pattern test of the original platform: "*" and "?" wildcards, letters
// compared ignoring case, "*.*" matching every name.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// Whether the pattern holds a wildcard.
bool HasWildcards(std::string_view mask);

// The program's per-user data folder: $XDG_DATA_HOME/trimora-viewer, else
// $HOME/.local/share/trimora-viewer; without a trailing "/". Not created here.
std::string DossierDonneesUtilisateur();

// The program's per-user state folder (its log): $XDG_STATE_HOME/trimora-viewer, else
// $HOME/.local/state/trimora-viewer; without a trailing "/". Not created here.
std::string DossierEtatUtilisateur();

// The program's per-user settings folder (the settings file, the registry, the start-up
// list): $XDG_CONFIG_HOME/trimora-viewer, else $HOME/.config/trimora-viewer; without a
// trailing "/". Not created here.
std::string DossierReglagesUtilisateur();

// The program's per-user cache folder (its temporary folder setting's default):
// $XDG_CACHE_HOME/trimora-viewer, else $HOME/.cache/trimora-viewer; without a trailing "/".
// Not created here.
std::string DossierCacheUtilisateur();

// Where files that live for one session go (downloads on their way into the viewer):
// $XDG_RUNTIME_DIR/trimora-viewer when that variable names a folder, else "tmp" in the cache
// folder; without a trailing "/". Not created here.
std::string DossierTemporaireUtilisateur();

// Makes the folder and its missing parents, each new one readable by the user alone; true
// when the folder is there afterwards.
bool CreerDossierUtilisateur(const std::string& p_dossier);

// Whether the running program is an installed one: in a "bin" folder beside
// "share/trimora-viewer" (not the build tree).
bool ProgrammeInstalle();

// The data shipped with the program: "share/trimora-viewer" beside the "bin" folder of
// an installed program when it exists, else the program's own folder; without a
// trailing "/".
std::string DossierDonneesProgramme();

// Copies p_source (a file, or a folder and everything below it) to p_cible, leaving every
// file that p_cible already has as it is, and creating the folders on the way. False
// when something could not be copied.
bool CopierManquants(const std::string& p_source, const std::string& p_cible);
