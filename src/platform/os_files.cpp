/*
 * Wraps POSIX calls on files, folders and named semaphores. A t_fichierOs owns one descriptor, -1
 * standing for none: the opening functions hand it over, moves transfer it, and Fermer or the
 * destructor closes it. Those functions return an object even when the open fails, so it has to be
 * tested before use. Failed system calls are reported through return values, not exceptions.
 */
#include "platform/os_files.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

namespace {

t_etatFichierOs etatDe(const struct stat& p_s) {
  t_etatFichierOs e;
  // Keeps the nine read, write and execute bits; the set-user-ID, set-group-ID and sticky bits are
  // dropped.
  e.permissions = uint32_t(p_s.st_mode & 0777);
  e.dossier = S_ISDIR(p_s.st_mode);
  e.regulier = S_ISREG(p_s.st_mode);
  e.aUtilisateurEffectif = p_s.st_uid == ::geteuid();
  e.taille = int64_t(p_s.st_size);
  e.modification = int64_t(p_s.st_mtim.tv_sec);
  // Device and inode number together identify a file, whatever path led to it.
  e.peripherique = uint64_t(p_s.st_dev);
  e.noeud = uint64_t(p_s.st_ino);
  return e;
}

}  // namespace

t_fichierOs::~t_fichierOs() { Fermer(); }

t_fichierOs::t_fichierOs(t_fichierOs&& p_autre) noexcept
    : f_descripteur(std::exchange(p_autre.f_descripteur, -1)) {}

t_fichierOs& t_fichierOs::operator=(t_fichierOs&& p_autre) noexcept {
  if (this != &p_autre) {
    // Closes the descriptor held so far, which would otherwise leak; the test above keeps a
    // self-move from closing its own.
    Fermer();
    f_descripteur = std::exchange(p_autre.f_descripteur, -1);
  }
  return *this;
}

bool t_fichierOs::Fermer() {
  // Nothing open counts as success, so the destructor may follow an explicit call.
  if (f_descripteur < 0) return true;
  const bool ok = ::close(f_descripteur) == 0;
  // Forgotten even when close fails: Linux has released the number by then, and a second close
  // could hit a file that has since received it.
  f_descripteur = -1;
  return ok;
}

bool t_fichierOs::EcrireTout(const void* p_octets, size_t p_taille) {
  const char* data = static_cast<const char*>(p_octets);
  while (p_taille > 0) {
    const ssize_t n = ::write(f_descripteur, data, p_taille);
    // A signal came before any byte was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the data: if 60 of 100 bytes are taken, the next round sends
    // the other 40.
    data += n;
    p_taille -= size_t(n);
  }
  return true;
}

// Returns what a single read gives, possibly less than asked; 0 is the end of the file and -1 an
// error.
int64_t t_fichierOs::LireUneFois(void* p_octets, int64_t p_taille) {
  for (;;) {
    const ssize_t n = ::read(f_descripteur, p_octets, size_t(p_taille));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : int64_t(n);
  }
}

// Repeats short reads until the block is full, so a total below p_taille means the end was
// reached. An error gives -1 even when some bytes had already arrived.
int64_t t_fichierOs::LireBloc(void* p_octets, int64_t p_taille) {
  char* data = static_cast<char*>(p_octets);
  int64_t total = 0;
  while (total < p_taille) {
    const int64_t n = LireUneFois(data + total, p_taille - total);
    if (n < 0) return -1;
    if (n == 0) break;
    total += n;
  }
  return total;
}

bool t_fichierOs::Synchroniser() { return ::fsync(f_descripteur) == 0; }

bool t_fichierOs::Etat(t_etatFichierOs& pv_etat) const {
  struct stat s {};
  if (::fstat(f_descripteur, &s) != 0) return false;
  pv_etat = etatDe(s);
  return true;
}

// On success the C stream owns the descriptor and fclose closes it; on failure it is closed here.
// The object is empty either way.
std::FILE* t_fichierOs::VersFluxC(const char* p_mode) {
  std::FILE* flux = ::fdopen(f_descripteur, p_mode);
  if (!flux) {
    Fermer();
    return nullptr;
  }
  f_descripteur = -1;
  return flux;
}

t_fichierOs OuvrirFichierLecture(const std::string& p_chemin) {
  return t_fichierOs(::open(p_chemin.c_str(), O_RDONLY | O_CLOEXEC));
}

t_ouvertureSure OuvrirFichierLectureSur(const std::string& p_chemin, t_fichierOs& pv_fichier) {
  // O_NOFOLLOW refuses a symbolic link as the last path component, O_NONBLOCK keeps a FIFO from
  // stalling the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
  t_fichierOs f(::open(p_chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!f.ok()) return errno == ENOENT ? t_ouvertureSure::Absent : t_ouvertureSure::Refuse;
  t_etatFichierOs e;
  // Asks the open descriptor rather than the path, so the file examined is the one that will be
  // read even if the path is replaced meanwhile.
  if (!f.Etat(e) || !e.regulier || !e.aUtilisateurEffectif) return t_ouvertureSure::Refuse;
  pv_fichier = std::move(f);
  return t_ouvertureSure::Ouvert;
}

t_fichierOs CreerFichierExclusif(const std::string& p_chemin, uint32_t p_permissions, bool* pv_existait) {
  t_fichierOs f(::open(p_chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(p_permissions)));
  // Tells a name already taken from any other failure; errno is read right after the open, before
  // another call can change it.
  if (pv_existait) *pv_existait = !f.ok() && errno == EEXIST;
  return f;
}

t_fichierOs CreerFichierVide(const std::string& p_chemin, uint32_t p_permissions) {
  // The permissions, less the umask, apply to a new file only; an existing one is emptied and
  // keeps its own.
  return t_fichierOs(::open(p_chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(p_permissions)));
}

t_fichierOs OuvrirAjoutPrive(const std::string& p_chemin, bool p_suivreLien) {
  const int drapeaux = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (p_suivreLien ? 0 : O_NOFOLLOW);
  const int fd = ::open(p_chemin.c_str(), drapeaux, 0600);
  if (fd >= 0) ::fchmod(fd, 0600);  // an older file left readable by others becomes private too
  return t_fichierOs(fd);
}

t_fichierOs CreerFichierTemporaire(std::string& pv_modele, int32_t p_longueurSuffixe) {
  // mkstemps overwrites the X's before the suffix in place, so pv_modele then holds the real name.
  return t_fichierOs(::mkstemps(pv_modele.data(), p_longueurSuffixe));
}

bool CreerDossierPrive(const std::string& p_chemin) { return ::mkdir(p_chemin.c_str(), 0700) == 0 || errno == EEXIST; }

bool EtatFichier(const std::string& p_chemin, t_etatFichierOs& pv_etat) {
  struct stat s {};
  if (::stat(p_chemin.c_str(), &s) != 0) return false;
  pv_etat = etatDe(s);
  return true;
}

bool EtatLien(const std::string& p_chemin, t_etatFichierOs& pv_etat) {
  struct stat s {};
  // Describes a symbolic link itself, where EtatFichier follows it to its target.
  if (::lstat(p_chemin.c_str(), &s) != 0) return false;
  pv_etat = etatDe(s);
  return true;
}

bool EstExecutable(const std::string& p_chemin) { return ::access(p_chemin.c_str(), X_OK) == 0; }
bool EstModifiable(const std::string& p_chemin) { return ::access(p_chemin.c_str(), W_OK) == 0; }

struct t_semaphoreNomme {
  sem_t* semaphore;
};

t_semaphoreNomme* OuvrirSemaphoreNomme(const std::string& p_nom) {
  // Without O_CREAT this opens an existing semaphore only; an unknown name gives nullptr.
  sem_t* s = ::sem_open(p_nom.c_str(), 0);
  return s == SEM_FAILED ? nullptr : new t_semaphoreNomme{s};
}

void FermerSemaphoreNomme(t_semaphoreNomme* p_semaphore) {
  if (!p_semaphore) return;
  ::sem_close(p_semaphore->semaphore);
  delete p_semaphore;
}

t_attenteSemaphore AttendreSemaphoreNomme(t_semaphoreNomme* p_semaphore, int64_t p_nanosecondes) {
  // sem_timedwait takes a point in time on the real-time clock, not a duration, so the delay is
  // added to the present time.
  timespec jusqua{};
  ::clock_gettime(CLOCK_REALTIME, &jusqua);
  jusqua.tv_nsec += long(p_nanosecondes);
  // tv_nsec must stay below one second: 0.9 s plus a delay of 0.2 s becomes 0.1 s of the next
  // second. Only one second is carried, so the delay must lie between 0 and 1,000,000,000.
  if (jusqua.tv_nsec >= 1'000'000'000) {
    jusqua.tv_nsec -= 1'000'000'000;
    ++jusqua.tv_sec;
  }
  if (::sem_timedwait(p_semaphore->semaphore, &jusqua) == 0) return t_attenteSemaphore::Obtenu;
  // A wait cut short by a signal is reported as a time-out, so Delai can come before the full
  // delay has passed.
  return errno == ETIMEDOUT || errno == EINTR ? t_attenteSemaphore::Delai : t_attenteSemaphore::Erreur;
}

void LibererSemaphoreNomme(t_semaphoreNomme* p_semaphore) { ::sem_post(p_semaphore->semaphore); }
