#pragma once
// The operating system's file calls that the layers above need, so that only the platform
// layer includes the system's headers: a file descriptor closed with its owner, whole
// writes and reads that retry interrupted calls, files made exclusively or for the user
// only, the checks on a file's kind and rights, and the named semaphore of the log.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// What the system says of a file.
struct t_etatFichierOs {
  uint32_t permissions = 0;  // the nine rwx bits, read, write and run for user, group, others
  bool dossier = false;
  bool regulier = false;
  bool aUtilisateurEffectif = false;  // owned by the user the process runs as
  int64_t taille = 0;
  int64_t modification = 0;  // last change, seconds since 1970
  uint64_t peripherique = 0, noeud = 0;  // the file's identity, whatever name reaches it
};

// An open file of the operating system, closed with the object.
class t_fichierOs {
public:
  t_fichierOs() = default;
  explicit t_fichierOs(int p_descripteur) : f_descripteur(p_descripteur) {}
  ~t_fichierOs();
  t_fichierOs(t_fichierOs&& p_autre) noexcept;
  t_fichierOs& operator=(t_fichierOs&& p_autre) noexcept;
  t_fichierOs(const t_fichierOs&) = delete;
  t_fichierOs& operator=(const t_fichierOs&) = delete;

  bool ok() const { return f_descripteur >= 0; }
  // Closes it; false when the close reports a failed write.
  bool Fermer();
  // Writes every byte, retrying interrupted writes; false on a failed write.
  bool EcrireTout(const void* p_octets, size_t p_taille);
  // Reads until p_taille bytes or the end of the file: the count read, -1 on a failed read.
  int64_t LireBloc(void* p_octets, int64_t p_taille);
  // One read, retried when interrupted: the count read, 0 at the end, -1 on a failed read.
  int64_t LireUneFois(void* p_octets, int64_t p_taille);
  // Flushes its bytes to the disk.
  bool Synchroniser();
  bool Etat(t_etatFichierOs& pv_etat) const;
  // Hands the file to a C stream opened with p_mode ("ab"); nullptr, the file closed, when
  // the stream cannot be made.
  std::FILE* VersFluxC(const char* p_mode);

private:
  int f_descripteur = -1;
};

// For reading only.
t_fichierOs OuvrirFichierLecture(const std::string& p_chemin);

// For reading a file another process may have planted: no link followed, a FIFO does not
// block the opening; refused unless it is a regular file of the user the process runs as.
enum class t_ouvertureSure { Ouvert, Absent, Refuse };
t_ouvertureSure OuvrirFichierLectureSur(const std::string& p_chemin, t_fichierOs& pv_fichier);

// A new file that did not exist, with the permission bits (less the umask); pv_existait
// tells whether the name was taken.
t_fichierOs CreerFichierExclusif(const std::string& p_chemin, uint32_t p_permissions, bool* pv_existait = nullptr);
// The file emptied, or created with the permission bits.
t_fichierOs CreerFichierVide(const std::string& p_chemin, uint32_t p_permissions);
// For appending, created when missing; readable by the user only, an older file too.
// Without p_suivreLien a name that is a link does not open.
t_fichierOs OuvrirAjoutPrive(const std::string& p_chemin, bool p_suivreLien);
// A new file named after the model, whose six X before the last p_longueurSuffixe
// characters are replaced (pv_modele takes the name made).
t_fichierOs CreerFichierTemporaire(std::string& pv_modele, int32_t p_longueurSuffixe = 0);

// A folder readable by the user only; true when it exists already.
bool CreerDossierPrive(const std::string& p_chemin);
bool EtatFichier(const std::string& p_chemin, t_etatFichierOs& pv_etat);
// Of the name itself when it is a link.
bool EtatLien(const std::string& p_chemin, t_etatFichierOs& pv_etat);
// Whether the user may run (modify) the file.
bool EstExecutable(const std::string& p_chemin);
bool EstModifiable(const std::string& p_chemin);

// A named semaphore that another process made: nullptr when there is none.
struct t_semaphoreNomme;
t_semaphoreNomme* OuvrirSemaphoreNomme(const std::string& p_nom);
void FermerSemaphoreNomme(t_semaphoreNomme* p_semaphore);
enum class t_attenteSemaphore { Obtenu, Delai, Erreur };
// Waits at most p_nanosecondes (less than a second) to take it.
t_attenteSemaphore AttendreSemaphoreNomme(t_semaphoreNomme* p_semaphore, int64_t p_nanosecondes);
void LibererSemaphoreNomme(t_semaphoreNomme* p_semaphore);
