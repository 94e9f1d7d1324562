#pragma once
// Paths stored by project and description files were written on a system whose paths
// use "\", start with a drive letter and ignore case ("C:\RIGS\MODELS"). These routines
// turn such a path into one of this system and find the file it meant on a file system
// that tells case apart.

#include <string>
#include <string_view>

// "\" and "/" both become "/", a leading drive letter ("C:") is dropped and runs of
// separators collapse into one. Nothing else changes (case, "." and ".." stay).
std::string NativePath(std::string_view p_chemin);

// The stored folder and the name (itself possibly holding separators) joined by one "/",
// both made native; an empty folder gives the name alone.
std::string JoinStoredPath(std::string_view p_dossier, std::string_view p_nom);

// The path as it exists on disk: the native path itself when it exists, else the path
// whose components each match an existing entry ignoring the case of ASCII letters (an
// exact match first, then the first match in name order). "" when some component has no
// match. A relative path is looked up from the current folder and stays relative.
std::string ResolvePathIgnoringCase(std::string_view p_chemin);

// The name without its extension: from the last "." of its final component on ("\", "/"
// and ":" end components), as the run-time library cuts it; no "." leaves it whole.
std::string RemoveExtension(std::string_view p_nom);
