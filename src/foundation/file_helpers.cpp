/*
 * Copies, deletes and searches files through std::filesystem and the platform's file layer. The
 * three copy functions share copier, which writes a temporary file beside the target and renames
 * it at the end, so a failure part way leaves the old target in place. The search gathers its
 * settings in one Recherche and walks the folders recursively, listing a folder before going down
 * into it. Deleting reports no error, copying throws, and CopyFileOverwriting turns the platform
 * exceptions into false.
 */
#include "foundation/file_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"
#include "platform/os_files.h"
#include "platform/process_messages.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kBlocCopie = 8192;

// ---------------------------------------------------------------- copies

// Whether the two names reach the same file, however they are spelled.
bool memeFichier(const std::string& source, const std::string& destination) {
  std::error_code ec;
  if (fs::exists(source, ec) && fs::exists(destination, ec)) {
    // Compares what the file system holds, so a link or a second hard link to the source counts as
    // the same file.
    bool same = fs::equivalent(source, destination, ec);
    return !ec && same;
  }
  // When one of them is missing, there is nothing to compare on disk, and the cleaned absolute
  // names decide.
  fs::path a = fs::absolute(source, ec).lexically_normal();
  fs::path b = fs::absolute(destination, ec).lexically_normal();
  return a == b;
}

// A new file beside the target that becomes the target once complete.
class FichierTemporaire {
public:
  FichierTemporaire(const fs::path& cible, uint32_t mode) : cible_(cible) {
    static std::mt19937 generator{std::random_device{}()};
    bool existait = true;
    // The loop goes on only while existait stays true, so a failure for another reason than a
    // taken name ends it before the 100 attempts.
    for (int attempt = 0; attempt < 100 && !fichier_.ok() && existait; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x", unsigned(generator()));
      chemin_ = cible.parent_path() / ("." + cible.filename().string() + suffix);
      fichier_ = CreerFichierExclusif(chemin_.string(), mode, &existait);
    }
    // Kept apart from fichier_, which is closed by the time the destructor decides whether there
    // is a file to remove.
    cree_ = fichier_.ok();
  }
  ~FichierTemporaire() {
    fichier_.Fermer();
    if (cree_ && !termine_) std::remove(chemin_.c_str());
  }
  bool ok() const { return fichier_.ok(); }
  t_fichierOs& fichier() { return fichier_; }
  bool remplacerCible() {
    // Closed before the rename, because a delayed write error may show up only at closing and must
    // not replace a good target.
    if (!fichier_.Fermer()) return false;
    if (std::rename(chemin_.c_str(), cible_.c_str()) != 0) return false;
    termine_ = true;
    return true;
  }

private:
  fs::path cible_;
  fs::path chemin_;
  t_fichierOs fichier_;
  bool cree_ = false;
  bool termine_ = false;
};

int64_t copier(const std::string& source, const std::string& destination, bool pompe, bool creerDossier) {
  if (pompe) ProcessMessages();
  std::error_code ec;
  const std::string complete = fs::absolute(destination, ec).lexically_normal().string();
  if (memeFichier(source, destination)) return 0;
  const EFCreateError erreurCreation("Cannot create file " + complete);

  // Writing through a link to a file replaces the linked file, not the link.
  fs::path cible = complete;
  // A link whose target is missing is not resolved, so the copy takes the place of the link
  // itself.
  if (fs::is_symlink(cible, ec) && fs::exists(cible, ec)) cible = fs::canonical(cible, ec);
  if (creerDossier && !fs::is_directory(cible.parent_path(), ec)) fs::create_directories(cible.parent_path(), ec);

  // The source is only ever read, whatever mode the caller names.
  t_fichierOs entree = OuvrirFichierLecture(source);
  t_etatFichierOs infos;
  if (!entree.ok() || !entree.Etat(infos) || infos.dossier)
    throw EFOpenError("Cannot open file " + source);

  // A rename asks for rights on the folder, not on the file it replaces, so a target that may not
  // be modified has to be refused here.
  if (fs::is_directory(cible, ec) || (fs::exists(cible, ec) && !EstModifiable(cible.string())))
    throw erreurCreation;
  // The copy keeps the source's permissions (an executable stays executable), less the umask.
  FichierTemporaire sortie(cible, infos.permissions);
  if (!sortie.ok()) throw erreurCreation;

  std::vector<char> bloc(kBlocCopie);
  int64_t total = 0;
  for (;;) {
    if (pompe) ProcessMessages();
    int64_t n = entree.LireBloc(bloc.data(), kBlocCopie);
    if (n < 0) throw EReadError(SReadError);
    if (!sortie.fichier().EcrireTout(bloc.data(), size_t(n))) throw EWriteError(SWriteError);
    total += n;
    // A short block marks the end: 10000 bytes come as 8192 and 1808. An exact multiple of 8192
    // takes one more read, of 0 bytes.
    if (n < kBlocCopie) break;
  }
  if (!sortie.remplacerCible()) throw erreurCreation;
  return total;
}

// ---------------------------------------------------------------- search

struct Entree {
  std::string nom;
  bool dossier = false;
  int32_t attributs = 0;
  fs::path chemin;
};

// Orders by name without regard to ASCII case and falls back to the bytes for names that differ in
// case alone, so A.txt comes before a.txt. Without that last step such names would be equal and
// their order would depend on the folder's.
bool avantParNom(const Entree& a, const Entree& b) {
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
  const bool less = std::lexicographical_compare(a.nom.begin(), a.nom.end(), b.nom.begin(), b.nom.end(),
                                                 [&](char x, char y) { return lower(x) < lower(y); });
  const bool greater = std::lexicographical_compare(b.nom.begin(), b.nom.end(), a.nom.begin(), a.nom.end(),
                                                    [&](char x, char y) { return lower(x) < lower(y); });
  return less || (!greater && a.nom < b.nom);
}

// The folder's entries that match the pattern, in name order (the order the
// original platform's file system gives).
std::vector<Entree> lister(const std::string& dossier, const std::string& masque) {
  std::vector<Entree> entrees;
  std::error_code ec;
  for (fs::directory_iterator it(dossier, ec), end; !ec && it != end; it.increment(ec)) {
    Entree e;
    e.nom = it->path().filename().string();
    if (!MatchesFileMask(e.nom, masque)) continue;
    // A separate error code: a type that cannot be read must not end the loop, which stops when ec
    // is set.
    std::error_code typeError;
    e.dossier = it->is_directory(typeError);  // links followed
    e.attributs = e.dossier ? faDirectory : faArchive | faNormal;
    e.chemin = it->path();
    entrees.push_back(std::move(e));
  }
  std::sort(entrees.begin(), entrees.end(), avantParNom);
  return entrees;
}

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The platform's default date-time text, "dd/mm/yyyy hh:nn:ss".
std::string texteDateHeure(TDateTime valeur) {
  const t_dateTimeParts p = DecodeDateTime(valeur);
  return FormatInt(p.day, 0, 2) + "/" + FormatInt(p.month, 0, 2) + "/" + FormatInt(p.year, 0, 4) + " " +
         FormatInt(p.hour, 0, 2) + ":" + FormatInt(p.minute, 0, 2) + ":" + FormatInt(p.second, 0, 2);
}

// The entry's last modification, local time.
std::string texteDateModification(const fs::path& chemin) {
  t_etatFichierOs infos;
  if (!EtatFichier(chemin.string(), infos) && !EtatLien(chemin.string(), infos)) return {};
  std::tm t {};
  const time_t seconds = time_t(infos.modification);
  ::localtime_r(&seconds, &t);
  TDateTime valeur = 0;
  TryEncodeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, std::min(t.tm_sec, 59), 0,
                    valeur);
  return texteDateHeure(valeur);
}

// Holds the settings and state of one search. The list, extensions and dates belong to the caller
// and must outlive it. ChercherFichiers fills it by position, so the order of the fields matters.
struct Recherche {
  TStringList& liste;
  std::string masque;
  int32_t attributs;
  bool inclureDossiers;
  int32_t profondeurMax;
  const TStringList* extensions;
  TStringList* dates;
  bool recursif;
  std::set<std::pair<uint64_t, uint64_t>> visites;  // folders entered, against link loops

  bool extensionAcceptee(const std::string& nom) const {
    if (!extensions) return true;
    const std::string extension = lowerAscii(fs::path(nom).extension().string());
    for (const std::string& e : extensions->Lines())
      if (lowerAscii(e) == extension) return true;
    return false;
  }

  void listerDossier(const std::string& dossier, int32_t masqueAttributs) {
    for (const Entree& e : lister(dossier, masque)) {
      if ((e.attributs & masqueAttributs) == 0 || e.nom.front() == '.') continue;
      if (!extensionAcceptee(e.nom)) continue;
      if (e.dossier && !inclureDossiers) continue;
      liste.Add(dossier + e.nom);
      // One date per name added, in the same order; an entry whose state cannot be read adds an
      // empty text.
      if (dates) dates->Add(texteDateModification(e.chemin));
    }
  }

  // `dossier` ends with "/".
  void chercher(const std::string& dossier, int32_t profondeur) {
    if (profondeurMax >= 0 && profondeur > profondeurMax) return;
    if (!recursif) {
      listerDossier(dossier, attributs);
      return;
    }
    t_etatFichierOs infos;
    // Device and inode identify the folder whatever path led to it; insert gives false on a second
    // visit, which ends a loop made by links.
    if (!EtatFichier(dossier, infos) || !visites.insert({infos.peripherique, infos.noeud}).second) return;
    // In a recursive search the attribute mask selects the sub-folders to enter, in the loop
    // below, and the listing itself takes the full mask.
    listerDossier(dossier, kMasqueTousAttributs);
    for (const Entree& e : lister(dossier, "*.*"))
      if ((e.attributs & attributs) != 0 && e.nom.front() != '.' && e.dossier) chercher(dossier + e.nom + "/", profondeur + 1);
  }
};

}  // namespace

void SupprimerDossierRecursif(const std::string& chemin) {
  std::error_code ec;
  if (chemin.empty()) return;
  // The owner's rights are added first so that a read-only folder can be emptied. symlink_status
  // looks at the link itself, so the folder behind a link keeps its permissions.
  if (fs::is_directory(fs::symlink_status(chemin, ec)))
    fs::permissions(chemin, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(chemin, ec);
}

void ViderDossier(const std::string& chemin, bool avecSousDossiers) {
  std::error_code ec;
  if (chemin.empty()) return;
  // Gathered before anything is deleted, since a directory iterator need not notice changes made
  // while it runs.
  std::vector<fs::path> fichiers, dossiers;
  for (fs::directory_iterator it(chemin, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // A link is deleted itself, never what it points to.
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) dossiers.push_back(it->path());
    else fichiers.push_back(it->path());
  }
  for (const fs::path& f : fichiers) fs::remove(f, ec);
  if (avecSousDossiers)
    for (const fs::path& d : dossiers) SupprimerDossierRecursif(d.string());
}

int64_t CopierFichierAvecDossier(const std::string& source, const std::string& destination,
                                 uint16_t modeOuverture, bool traiterMessages) {
  (void)modeOuverture;
  return copier(source, destination, traiterMessages, true);
}

int64_t CopierFichierVers(const std::string& source, const std::string& destination) {
  return copier(source, destination, true, true);
}

bool CopyFileOverwriting(const std::string& source, const std::string& destination) {
  try {
    copier(source, destination, false, false);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void ChercherFichiers(TStringList& liste, const std::string& dossier, const std::string& masque, int32_t attributs,
                      bool inclureDossiers, int32_t profondeurMax, const TStringList* extensions, TStringList* dates,
                      bool recursif) {
  if (dossier.empty()) return;
  Recherche recherche{liste,      masque,     attributs < 0 ? kMasqueTousAttributs : attributs,
                      inclureDossiers, profondeurMax, extensions, dates, recursif, {}};
  // The search joins names by plain concatenation and so relies on the closing slash.
  recherche.chercher(dossier.back() == '/' ? dossier : dossier + "/", 0);
}
