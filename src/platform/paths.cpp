/*
 * Converts stored paths to "/" form and finds the matching entry on disk. NativePath does the
 * textual conversion that the joining and the lookup both start from. ResolvePathIgnoringCase
 * tries the path as written, then walks it component by component, listing a folder only where the
 * exact name is missing.
 */
#include "platform/paths.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/text_basics.h"

namespace fs = std::filesystem;

namespace {

bool estSeparateur(char c) { return c == '/' || c == '\\'; }

bool estLettreAscii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool existe(const std::string& p_chemin) {
  std::error_code ec;
  return fs::exists(fs::path(p_chemin), ec);
}

std::string ajouterComposant(const std::string& p_base, const std::string& p_composant) {
  if (p_base.empty()) return p_composant;
  if (p_base.back() == '/') return p_base + p_composant;
  return p_base + "/" + p_composant;
}

// The entry of the folder whose name equals p_nom ignoring case; the first in name
// order when several do, so that the answer does not depend on the directory's order.
std::optional<std::string> entreeSansCasse(const std::string& p_dossier, const std::string& p_nom) {
  std::error_code ec;
  // An empty folder means the walk of a relative path has not gone down yet, so the current folder
  // is listed.
  fs::directory_iterator it(p_dossier.empty() ? fs::path(".") : fs::path(p_dossier), ec);
  if (ec) return std::nullopt;
  std::optional<std::string> trouve;
  for (const fs::directory_entry& entree : it) {
    const std::string nom = entree.path().filename().string();
    if (SameText(nom, p_nom) && (!trouve || nom < *trouve)) trouve = nom;
  }
  return trouve;
}

}  // namespace

std::string NativePath(std::string_view p_chemin) {
  if (p_chemin.size() >= 2 && estLettreAscii(p_chemin[0]) && p_chemin[1] == ':')
    p_chemin.remove_prefix(2);
  std::string resultat;
  resultat.reserve(p_chemin.size());
  for (char c : p_chemin) {
    if (estSeparateur(c)) {
      // Comparing with the result's last character collapses runs even when they mix both signs:
      // "C:\A\/B" gives "/A/B".
      if (resultat.empty() || resultat.back() != '/') resultat += '/';
    } else {
      resultat += c;
    }
  }
  return resultat;
}

std::string JoinStoredPath(std::string_view p_dossier, std::string_view p_nom) {
  const std::string dossier = NativePath(p_dossier);
  const std::string nom = NativePath(p_nom);
  if (dossier.empty()) return nom;
  if (nom.empty()) return dossier;
  // Exactly one separator remains: "C:\RIGS\" and "\A" become "/RIGS/" and "/A", then "/RIGS/A".
  if (dossier.back() == '/') return nom.front() == '/' ? dossier + nom.substr(1) : dossier + nom;
  return nom.front() == '/' ? dossier + nom : dossier + "/" + nom;
}

std::string ResolvePathIgnoringCase(std::string_view p_chemin) {
  const std::string chemin = NativePath(p_chemin);
  if (chemin.empty()) return "";
  if (existe(chemin)) return chemin;

  std::string resolu = chemin.front() == '/' ? "/" : "";
  size_t debut = 0;
  while (debut < chemin.size()) {
    size_t fin = chemin.find('/', debut);
    if (fin == std::string::npos) fin = chemin.size();
    const std::string composant = chemin.substr(debut, fin - debut);
    debut = fin + 1;
    if (composant.empty()) continue;
    const std::string exact = ajouterComposant(resolu, composant);
    // "." and ".." are taken as they stand, since a directory listing does not return them and the
    // search by name would fail.
    if (composant == "." || composant == ".." || existe(exact)) {
      resolu = exact;
      continue;
    }
    const std::optional<std::string> trouve = entreeSansCasse(resolu, composant);
    if (!trouve) return "";
    resolu = ajouterComposant(resolu, *trouve);
  }
  return resolu;
}

std::string RemoveExtension(std::string_view p_nom) {
  // Stopping at separators too keeps a dot in a folder name from counting: "a.b\c" stays whole,
  // while "m.tar.gz" gives "m.tar".
  const size_t i = p_nom.find_last_of(".\\/:");
  if (i == std::string_view::npos || p_nom[i] != '.') return std::string(p_nom);
  return std::string(p_nom.substr(0, i));
}
