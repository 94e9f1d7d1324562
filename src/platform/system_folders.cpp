/*
 * Works out where the program's data, settings, documents and temporary files live, and adds small
 * file tests and a copy routine. Base folders come from XDG variables when these hold absolute
 * paths, else from defaults under the home folder. The program's own folder is a forced value or
 * is read from /proc/self/exe, and it in turn locates DocFolder.txt and the installed data. The
 * folder lookups create nothing; only CreerDossierUtilisateur and CopierManquants write to disk.
 */
#include "platform/text_basics.h"
#include "platform/system_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Guards dossierProgrammeForce, where an empty string means that no folder is forced.
std::mutex dossierProgrammeMutex;
std::string dossierProgrammeForce;


// Strips all trailing slashes but keeps a lone one: "/a//" becomes "/a", while "/" stays.
std::string withoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// A non-empty HOME wins, then the password database entry of the real user, then "/".
std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return withoutTrailingSlash(h);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return withoutTrailingSlash(pw->pw_dir);
  return "/";
}

// $XDG_<name>, else $HOME/<fallback>.
std::string xdgBase(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v == '/') return withoutTrailingSlash(v);
  return homeFolder() + "/" + fallback;
}

// The error code overload makes an unreadable or missing path answer false instead of throwing.
bool isDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs ("$HOME/..." or an absolute path).
std::string xdgDocumentsEntry() {
  std::ifstream in(xdgBase("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // Other lines are skipped; the first one with this key decides, even if its value turns out
    // unusable.
    if (t.compare(0, key.size(), key) != 0) continue;
    std::string value = t.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With home folder "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
    if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
    if (value.empty() || value.front() != '/') return {};
    return withoutTrailingSlash(value);
  }
  return {};
}

// The folder named by the first line of "DocFolder.txt", or "" when it names none.
std::string docFolderOverride() {
  std::ifstream in(DossierProgramme() + "/DocFolder.txt", std::ios::binary);
  if (!in) return {};
  std::string line;
  std::getline(in, line);
  // A UTF-8 byte-order mark would otherwise become part of the path.
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  std::string folder = Trim(line);
  // A control character (a NUL above all) would cut the path short at the system call.
  if (std::any_of(folder.begin(), folder.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
    return {};
  folder = withoutTrailingSlash(folder);
  return isDirectory(folder) ? folder : std::string();
}

}  // namespace

// The forced folder wins. Otherwise the link /proc/self/exe names the running executable, whose
// parent is the answer; if the link cannot be read, the current directory stands in.
std::string DossierProgramme() {
  {
    std::lock_guard lock(dossierProgrammeMutex);
    if (!dossierProgrammeForce.empty()) return dossierProgrammeForce;
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return withoutTrailingSlash(fs::current_path(ec).string());
  return withoutTrailingSlash(exe.parent_path().string());
}

void SetDossierProgramme(const std::string& dossier) {
  std::lock_guard lock(dossierProgrammeMutex);
  dossierProgrammeForce = dossier.empty() ? std::string() : withoutTrailingSlash(dossier);
}

std::string DossierDocumentsImpose() { return docFolderOverride(); }

std::string DossierDocumentsUtilisateur() {
  if (std::string xdg = xdgDocumentsEntry(); !xdg.empty()) return xdg;
  std::string documents = homeFolder() + "/Documents";
  if (isDirectory(documents)) return documents;
  return homeFolder();
}

std::string DossierSpecial(int32_t identifiant) {
  switch (identifiant) {
    case CSIDL_PERSONAL:
      // The override file goes ahead of the desktop's documents folder.
      if (std::string folder = docFolderOverride(); !folder.empty()) return folder;
      return DossierDocumentsUtilisateur();
    case CSIDL_APPDATA: return xdgBase("XDG_CONFIG_HOME", ".config");
    case CSIDL_LOCAL_APPDATA: return xdgBase("XDG_DATA_HOME", ".local/share");
    default: return {};
  }
}

bool DossierExiste(const std::string& chemin) { return isDirectory(chemin); }

namespace {
const char* const kNomDossierProgramme = "trimora-viewer";
}  // namespace

std::string DossierDonneesUtilisateur() {
  return xdgBase("XDG_DATA_HOME", ".local/share") + "/" + kNomDossierProgramme;
}

std::string DossierEtatUtilisateur() {
  return xdgBase("XDG_STATE_HOME", ".local/state") + "/" + kNomDossierProgramme;
}

std::string DossierReglagesUtilisateur() {
  return xdgBase("XDG_CONFIG_HOME", ".config") + "/" + kNomDossierProgramme;
}

std::string DossierCacheUtilisateur() {
  return xdgBase("XDG_CACHE_HOME", ".cache") + "/" + kNomDossierProgramme;
}

std::string DossierTemporaireUtilisateur() {
  // The runtime folder is the user's alone and emptied at logout.
  if (const char* v = std::getenv("XDG_RUNTIME_DIR"); v && *v == '/' && isDirectory(v))
    return withoutTrailingSlash(v) + "/" + kNomDossierProgramme;
  return DossierCacheUtilisateur() + "/tmp";
}

bool CreerDossierUtilisateur(const std::string& p_dossier) {
  if (p_dossier.empty()) return false;
  if (isDirectory(p_dossier)) return true;
  // The slash is stripped first because the parent path of "/a/b/" is "/a/b", the same folder
  // again.
  const std::string parent = fs::path(withoutTrailingSlash(p_dossier)).parent_path().string();
  // Parents are made from the top down, and the recursion stops at the first one that exists. The
  // comparison with p_dossier ends it at the root, which is its own parent.
  if (!parent.empty() && parent != p_dossier && !CreerDossierUtilisateur(parent)) return false;
  if (::mkdir(p_dossier.c_str(), 0700) == 0) return true;
  // mkdir also fails when another process has just made the folder; that still counts as success.
  return isDirectory(p_dossier);
}

namespace {
// The data an installed program finds beside its "bin" folder; "" from the build tree.
std::string donneesInstallees() {
  const std::string programme = DossierProgramme();
  // For a program in "/opt/app/bin" this looks under "/opt/app/share".
  const std::string installe = fs::path(programme).parent_path().string() + "/share/" + kNomDossierProgramme;
  if (fs::path(programme).filename() == "bin" && isDirectory(installe)) return installe;
  return {};
}
}  // namespace

bool ProgrammeInstalle() { return !donneesInstallees().empty(); }

std::string DossierDonneesProgramme() {
  std::string installe = donneesInstallees();
  return installe.empty() ? DossierProgramme() : installe;
}

bool CopierManquants(const std::string& p_source, const std::string& p_cible) {
  std::error_code ec;
  if (fs::is_regular_file(p_source, ec)) {
    // An existing target is a success and is never overwritten.
    if (fs::exists(p_cible, ec)) return true;
    fs::create_directories(fs::path(p_cible).parent_path(), ec);
    return fs::copy_file(p_source, p_cible, fs::copy_options::skip_existing, ec) || fs::exists(p_cible);
  }
  // A source that is neither a regular file nor a folder, such as a missing one, counts as nothing
  // to copy.
  if (!isDirectory(p_source)) return true;
  // create_directories also returns false when the folder already exists, so a second test tells
  // that from a failure.
  bool ok = !fs::create_directories(p_cible, ec) ? isDirectory(p_cible) : true;
  // The recursive call stands before "&& ok", so the remaining entries are still copied after one
  // fails.
  for (fs::directory_iterator it(p_source, ec), end; !ec && it != end; it.increment(ec))
    ok = CopierManquants(it->path().string(), (fs::path(p_cible) / it->path().filename()).string()) && ok;
  return ok && !ec;
}

bool HasWildcards(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  // As a plain glob "*.*" would need a dot; here it also matches "README".
  if (mask == "*.*" || mask == "*") return true;
  // Iterative glob with one back-tracking point per "*".
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter is passed in one step.
  auto nextChar = [&](size_t i) {  // "?" stands for one character, not one byte
    ++i;
    while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
    return i;
  };
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      // Remembers the star and lets it match nothing at first; each later mismatch makes it take
      // one more character.
      starM = m++;
      starN = n;
    } else if (m < mask.size() && (mask[m] == '?')) {
      n = nextChar(n);
      ++m;
    } else if (m < mask.size() && LowerChar(mask[m]) == LowerChar(name[n])) {
      ++n;
      ++m;
    } else if (starM != std::string_view::npos) {
      // For name "aab" and mask "*ab", "b" fails against the second "a"; the star then takes the
      // first "a", and "ab" matches the rest. Only the latest star needs retrying.
      m = starM + 1;
      n = starN = nextChar(starN);
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Mask left over after the trailing stars means no match: "ab" fails against "ab?".
  return m == mask.size();
}

int64_t TailleFichier(const std::string& chemin) {
  std::error_code ec;
  fs::path path(chemin);
  std::string mask = path.filename().string();
  if (!HasWildcards(mask)) {
    auto size = fs::file_size(path, ec);
    return ec ? 0 : int64_t(size);
  }
  // A bare pattern such as "a*.txt" has no parent path, so the current directory is searched.
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (MatchesFileMask(it->path().filename().string(), mask)) matches.push_back(it->path());
  if (matches.empty()) return 0;
  // The file system's order differs from machine to machine; take the first by name.
  std::sort(matches.begin(), matches.end());
  auto size = fs::file_size(matches.front(), ec);
  return ec ? 0 : int64_t(size);
}

// Tries the name as given, then each PATH folder in order. It tests for a regular file, not for
// permission to run it.
bool FichierExisteDansPath(const std::string& nomFichier) {
  std::error_code ec;
  auto isFile = [&](const std::string& p) { return !p.empty() && fs::is_regular_file(p, ec); };
  if (isFile(nomFichier)) return true;
  std::string path = LireVariableEnvironnement("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    size_t colon = path.find(':', start);
    // The last folder has no colon after it, so the end of the string closes it. In
    // "/usr/bin:/bin" the pieces end at 8 and 13, and start then becomes 14, which ends the loop.
    if (colon == std::string::npos) colon = path.size();
    std::string folder = Trim(std::string_view(path).substr(start, colon - start));
    if (!folder.empty()) {
      if (folder.back() != '/') folder += '/';
      if (isFile(folder + nomFichier)) return true;
    }
    start = colon + 1;
  }
  return false;
}

std::string LireVariableEnvironnement(const std::string& nom) {
  // getenv returns null for an unset variable, and a std::string must not be built from null. An
  // unset variable and an empty one therefore look the same to callers.
  const char* value = nom.empty() ? nullptr : std::getenv(nom.c_str());
  return value ? std::string(value) : std::string();
}
