#pragma once
// Parts of the file paths that elements store: written on a system whose paths use "\"
// and drive letters, they are cut at "\", "/" and ":" alike.

#include <string>
#include <string_view>

inline bool EstDelimiteurChemin(char c) { return c == '\\' || c == '/' || c == ':'; }

// The name after the last delimiter.
inline std::string NomFichierNu(std::string_view p_chemin) {
  size_t i = p_chemin.size();
  while (i > 0 && !EstDelimiteurChemin(p_chemin[i - 1])) --i;
  return std::string(p_chemin.substr(i));
}

// The folder part, up to and including the last delimiter; "" for a bare name.
inline std::string DossierDuFichier(std::string_view p_chemin) {
  size_t i = p_chemin.size();
  while (i > 0 && !EstDelimiteurChemin(p_chemin[i - 1])) --i;
  return std::string(p_chemin.substr(0, i));
}

// The folder ending with a delimiter ("/" added when it has none); "" stays "".
inline std::string AvecDelimiteurFinal(std::string_view p_dossier) {
  if (p_dossier.empty() || p_dossier.back() == '\\' || p_dossier.back() == '/')
    return std::string(p_dossier);
  return std::string(p_dossier) + "/";
}
