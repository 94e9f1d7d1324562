#pragma once
// The agent's sail-specification library file: the library record (written at
// kVersionSailSpecCopie) followed by the library's entry container, whose positions count
// from the container's own first byte. The agent build reads it at start-up.

#include <string>

class TMemoryStream;
class TStream;
class t_ListeSailSpec;

// Its name in the program's folder, where the agent build ships one.
inline constexpr const char* kNomFichierBibliothequeSailSpec = "SailSpecLibrary.tsl";
// The setting that names another file: value "SailSpecLibrary" under the viewer's key + "Agent".
inline constexpr const char* kCleReglageAgent = "Agent";
inline constexpr const char* kValeurFichierBibliothequeSailSpec = "SailSpecLibrary";

// Reads the file into pv_liste and pv_conteneur. On failure (missing, damaged, an empty
// or unreadable container) both are left empty and pv_erreur says why.
bool LireFichierBibliothequeSailSpec(const std::string& p_fichier, t_ListeSailSpec& pv_liste,
                                     TMemoryStream& pv_conteneur, std::string& pv_erreur);

// Writes the library and the whole of p_conteneur, replacing the file at once.
// EFCreateError / EWriteError on failure.
void EcrireFichierBibliothequeSailSpec(const std::string& p_fichier, const t_ListeSailSpec& p_liste,
                                       TStream& p_conteneur);
