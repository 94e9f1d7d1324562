/*
 * Sends a presentation to a web server as multipart form posts and lists the local files to send.
 * Both posts use a copy of the caller's HTTP options with the agent text replaced, and name the
 * target folder in the same field, with forward slashes. The listing fills two parallel lists,
 * whose folder entries have the form the upload takes as its sub-folder. No state is kept between
 * calls.
 */
#include "view3d/UnitPublishHttp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/http_client.h"
#include "platform/string_list.h"

namespace {

namespace fs = std::filesystem;

// The presentation server's scripts were written against this client's agent text: both
// requests keep sending it.
const char* const kAgentPublication = "Mozilla/3.0 (compatible; Indy Library)";

HttpOptions optionsPublication(const HttpOptions& p_options) {
  HttpOptions o = p_options;
  o.userAgent = kAgentPublication;
  return o;
}

bool estDelimiteurDossier(char c) { return c == '/' || c == '\\'; }

// Removes one delimiter at most: "a//" becomes "a/", and "/" becomes empty.
std::string sansDelimiteurFinal(std::string p_chemin) {
  if (!p_chemin.empty() && estDelimiteurDossier(p_chemin.back())) p_chemin.pop_back();
  return p_chemin;
}

std::string avecBarresUrl(std::string p_chemin) {
  std::replace(p_chemin.begin(), p_chemin.end(), '\\', '/');
  return p_chemin;
}

}  // namespace

std::string PrefixeSchemaHttp(bool p_useTLS) { return p_useTLS ? "https://" : "http://"; }

std::string CreerDossierDistant(const std::string& p_dossier, const std::string& p_url, bool /*p_useTLS*/,
                                const HttpOptions& p_options) {
  const std::string dossier = avecBarresUrl(sansDelimiteurFinal(p_dossier));
  return HttpPostMultipart(p_url, {{"uploadsubfolder", dossier, "", ""}}, optionsPublication(p_options)).body;
}

void EnvoyerFichier(const std::string& p_fichier, const std::string& p_url, const std::string& p_sousDossier,
                    const std::string& p_racine, bool /*p_useTLS*/, std::string& pv_cheminServeur,
                    std::string& pv_reponse, const HttpOptions& p_options) {
  // Cleared before any exit, so an early return or an exception from the post cannot leave the
  // previous call's results.
  pv_cheminServeur.clear();
  pv_reponse.clear();
  std::error_code ec;
  if (!fs::is_regular_file(p_fichier, ec)) return;
  std::ifstream in(p_fichier, std::ios::binary);
  if (!in) return;
  std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string sousDossier = sansDelimiteurFinal(p_sousDossier);
  const std::string racine = sansDelimiteurFinal(p_racine);
  // The slash goes in only between two non-empty parts: "pres" and "img\a" give "pres/img/a", an
  // empty root gives "img/a".
  std::string cible = racine;
  if (!racine.empty() && !sousDossier.empty()) cible += "/";
  cible = avecBarresUrl(cible + sousDossier);
  const std::string nom = fs::path(p_fichier).filename().string();
  pv_reponse = HttpPostMultipart(
                   p_url, {{"uploadsubfolder", cible, "", ""}, {"upload", std::move(octets), nom, "multipart/form-data"}},
                   optionsPublication(p_options))
                   .body;
  pv_cheminServeur = "upload/" + nom;
}

void ListerFichiersRecursif(const std::string& p_racine, const std::string& p_dossier, TStringList& pv_fichiers,
                            TStringList& pv_sousDossiers) {
  const std::string racine = sansDelimiteurFinal(p_racine);
  std::string relatif = sansDelimiteurFinal(p_dossier);
  // Cut only a whole leading folder: root "P" does not cut "Pics".
  if (relatif.compare(0, racine.size(), racine) == 0 &&
      (relatif.size() == racine.size() || estDelimiteurDossier(relatif[racine.size()]))) {
    // Root "C:\P" and folder "C:\P\a\b" leave "\a\b"; the second erase drops the delimiter and
    // gives "a\b".
    relatif.erase(0, racine.size());
    if (!relatif.empty()) relatif.erase(0, 1);
  }
  std::vector<std::string> sousDossiers;
  std::error_code ec;
  // With error codes nothing is thrown for an unreadable folder: the loop ends and the entries
  // already added stay.
  for (fs::directory_iterator it(p_dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ecType;
    if (it->is_directory(ecType)) {
      // Kept for after the loop, so this folder's files come first and its iterator is closed
      // before the recursion.
      sousDossiers.push_back(it->path().string());
    } else {
      pv_fichiers.Add(it->path().string());
      pv_sousDossiers.Add(relatif);
    }
  }
  for (const std::string& s : sousDossiers) ListerFichiersRecursif(p_racine, s, pv_fichiers, pv_sousDossiers);
}
