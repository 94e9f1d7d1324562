/*
 * Reads an .xls workbook in a forked child and brings its sheets back through a pipe. The child
 * limits its own time and memory, walks the workbook with FreeXL and writes one byte string: an
 * outcome byte, then an error code or the sheets. The parent gathers the bytes until the pipe
 * closes or the time runs out, reaps the child, and decodes the answer if the child exited with 0.
 * The writing in lireDansLEnfant and the reading in decoderReponseXls must agree field by field,
 * so a change to one needs the same change to the other.
 */
#include "platform/spreadsheet_reader_xls.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// A BIFF sheet addresses at most 65536 rows and 256 columns.
constexpr uint32_t kLignesXlsMax = 65536;
constexpr uint16_t kColonnesXlsMax = 256;
// What the reader may take: a full-size sheet reads in well under a second.
constexpr std::chrono::seconds kDureeMax{20};
constexpr rlim_t kMemoireEnPlus = 512ull * 1024 * 1024;

// What the child reports first.
enum t_issue : uint8_t { I_LU = 0, I_NON_OUVERT = 1, I_MOT_DE_PASSE = 2, I_SANS_FEUILLE = 3 };

// ---- Cells as FreeXL gives them

// Days since 1899-12-30 of a proleptic Gregorian date.
int64_t joursDepuis1899(int64_t a, int64_t m, int64_t j) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // year.
  a -= m <= 2;
  // Eras are blocks of 400 years, or 146097 days; the adjustment makes the division round down for
  // negative years.
  const int64_t ere = (a >= 0 ? a : a - 399) / 400;
  const int64_t aDansEre = a - ere * 400;
  // Months are counted from March as 0, and (153 * month + 2) / 5 gives the days before each: 0
  // for March, 31 for April, 61 for May.
  const int64_t jDansAn = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
  const int64_t jDansEre = aDansEre * 365 + aDansEre / 4 - aDansEre / 100 + jDansAn;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. As a check, 1900-01-01 gives
  // 584388 + 109513 - 719468 + 25569 = 2.
  return ere * 146097 + jDansEre - 719468 + 25569;  // 25569: 1899-12-30 to 1970-01-01
}

// FreeXL gives dates and times as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
bool dateXlsEnJours(const char* p_texte, double& pv_jours) {
  int a = 0, m = 0, j = 0, h = 0, mi = 0, se = 0, lus = 0;
  const size_t n = std::strlen(p_texte);
  // The %n count must be 10, so an unpadded date such as "1900-1-1" is not taken.
  if (std::sscanf(p_texte, "%4d-%2d-%2d%n", &a, &m, &j, &lus) == 3 && size_t(lus) == 10) {
    pv_jours = double(joursDepuis1899(a, m, j));
    if (n == 10) return true;
    // The count restarts after the date, so 10 is added before it is compared with the whole
    // length; trailing characters make the text fail.
    if (std::sscanf(p_texte + 10, " %2d:%2d:%2d%n", &h, &mi, &se, &lus) != 3 || size_t(10 + lus) != n) return false;
  } else if (std::sscanf(p_texte, "%2d:%2d:%2d%n", &h, &mi, &se, &lus) == 3 && size_t(lus) == n) {
    pv_jours = 0;
  } else {
    return false;
  }
  // "1900-01-01 12:00:00" gives 2 + 43200 / 86400 = 2.5, and "06:00:00" alone gives 0.25.
  pv_jours += (h * 3600 + mi * 60 + se) / 86400.0;
  return true;
}

TSpreadsheetCell celluleXls(const FreeXL_CellValue& v) {
  TSpreadsheetCell cel;
  switch (v.type) {
    case FREEXL_CELL_INT:
      cel.kind = TSpreadsheetCell::Number;
      cel.number = v.value.int_value;
      break;
    case FREEXL_CELL_DOUBLE:
      cel.kind = TSpreadsheetCell::Number;
      cel.number = v.value.double_value;
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      // A null or empty text leaves the cell Empty, so it is not sent to the parent.
      if (v.value.text_value && *v.value.text_value) {
        cel.kind = TSpreadsheetCell::Text;
        cel.text = v.value.text_value;
      }
      break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      if (v.value.text_value && dateXlsEnJours(v.value.text_value, cel.number)) {
        cel.kind = TSpreadsheetCell::Number;
      } else if (v.value.text_value) {
        // A date that does not parse is kept as the text FreeXL gave.
        cel.kind = TSpreadsheetCell::Text;
        cel.text = v.value.text_value;
      }
      break;
    default: break;
  }
  return cel;
}

// ---- What crosses the pipe: little-endian integers, doubles as their bytes

void ecrireEntier(std::string& pv, uint32_t p) {
  // Lowest byte first: 258 is written as 02 01 00 00.
  for (int i = 0; i < 4; ++i) pv += char((p >> (8 * i)) & 0xFF);
}
void ecrireTexte(std::string& pv, const std::string& p) {
  // The length goes first, so the text may hold any byte and needs no terminator.
  ecrireEntier(pv, uint32_t(p.size()));
  pv += p;
}
void ecrireReel(std::string& pv, double p) {
  char octets[sizeof p];
  // The raw bytes can be copied back as they are, because both ends are the same program on the
  // same machine.
  std::memcpy(octets, &p, sizeof p);
  pv.append(octets, sizeof p);
}

// Reads the answer from front to back. A failed read clears ok for good, and later reads then give
// zero or an empty text, so a caller can read several fields and test ok once. It holds a
// reference, so the bytes must outlive it.
struct t_lecture {
  const std::string& octets;
  size_t pos = 0;
  bool ok = true;
  bool lire(void* pv, size_t n) {
    // pos does not exceed the size, so the subtraction cannot wrap around.
    if (!ok || octets.size() - pos < n) return ok = false;
    std::memcpy(pv, octets.data() + pos, n);
    pos += n;
    return true;
  }
  uint32_t entier() {
    unsigned char b[4] = {};
    lire(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  std::string texte() {
    const uint32_t n = entier();
    // The announced length is compared with the bytes left before anything is copied.
    if (!ok || octets.size() - pos < n) {
      ok = false;
      return {};
    }
    std::string s = octets.substr(pos, n);
    pos += n;
    return s;
  }
  double reel() {
    double d = 0;
    lire(&d, sizeof d);
    return d;
  }
};

// ---- The child's side

std::string lireDansLEnfant(const std::string& p_fichier) {
  std::string sortie;
  const void* h = nullptr;
  const int r = freexl_open(p_fichier.c_str(), &h);
  if (r != FREEXL_OK) {
    sortie += char(I_NON_OUVERT);
    ecrireEntier(sortie, uint32_t(r));
    return sortie;
  }
  unsigned int info = 0;
  if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    return std::string(1, char(I_MOT_DE_PASSE));
  unsigned int nbFeuilles = 0;
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &nbFeuilles) != FREEXL_OK) nbFeuilles = 0;
  std::vector<std::string> noms;
  // FreeXL takes the sheet index as an unsigned short, hence the cap at 0xFFFF. The list ends at
  // the first name that fails.
  for (unsigned int i = 0; i < nbFeuilles && i <= 0xFFFF; ++i) {
    const char* nom = nullptr;
    if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &nom) != FREEXL_OK) break;
    noms.push_back(nom ? nom : "");
  }
  if (noms.empty()) return std::string(1, char(I_SANS_FEUILLE));
  sortie += char(I_LU);
  ecrireEntier(sortie, uint32_t(noms.size()));
  for (size_t f = 0; f < noms.size(); ++f) {
    ecrireTexte(sortie, noms[f]);
    unsigned int nbLignes = 0;
    unsigned short nbColonnes = 0;
    // An unreadable sheet is still sent, with its name, a zero flag and a zero count, so the sheet
    // list stays whole.
    const bool lisible = freexl_select_active_worksheet(h, static_cast<unsigned short>(f)) == FREEXL_OK &&
                         freexl_worksheet_dimensions(h, &nbLignes, &nbColonnes) == FREEXL_OK;
    sortie += char(lisible ? 1 : 0);
    // The cells go into their own buffer because their count comes before them in the answer and
    // is known only after the loop.
    std::string cellules;
    uint32_t nbCellules = 0;
    if (lisible)
      for (unsigned int l = 0; l < std::min(nbLignes, kLignesXlsMax); ++l)
        for (unsigned short c = 0; c < std::min(nbColonnes, kColonnesXlsMax); ++c) {
          FreeXL_CellValue v{};
          if (freexl_get_cell_value(h, l, c, &v) != FREEXL_OK) continue;
          const TSpreadsheetCell cel = celluleXls(v);
          if (cel.kind == TSpreadsheetCell::Empty) continue;
          ++nbCellules;
          // FreeXL counts from 0 and the answer from 1. A cell takes 4 + 4 + 1 + 8 + 4 bytes plus
          // its text, so "ab" makes 23.
          ecrireEntier(cellules, l + 1);
          ecrireEntier(cellules, uint32_t(c) + 1);
          cellules += char(cel.kind);
          ecrireReel(cellules, cel.number);
          ecrireTexte(cellules, cel.text);
        }
    ecrireEntier(sortie, nbCellules);
    sortie += cellules;
  }
  freexl_close(h);
  return sortie;
}

// Runs after the fork, so the limits bind the child and not the program. The CPU limit ends a busy
// loop; a child that merely waits uses no CPU time and is caught by the parent's deadline.
void limiterLEnfant() {
  const rlimit duree{rlim_t(kDureeMax.count()), rlim_t(kDureeMax.count())};
  setrlimit(RLIMIT_CPU, &duree);
#if !defined(__SANITIZE_ADDRESS__)
  // The address space already mapped (libraries, the program's own heap) plus a margin;
  // the sanitizers reserve terabytes of it and are left unlimited.
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  // If the size could not be read, pages is 0 and no memory limit is set. With 25600 pages of 4096
  // bytes, 100 MiB are mapped and the limit is 612 MiB.
  if (pages > 0) {
    const rlim_t taille = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + kMemoireEnPlus;
    const rlimit memoire{taille, taille};
    setrlimit(RLIMIT_AS, &memoire);
  }
#endif
}

[[noreturn]] void executerEnfant(int p_sortie, const std::string& p_fichier) {
  limiterLEnfant();
  const std::string octets = lireDansLEnfant(p_fichier);
  size_t ecrits = 0;
  // A pipe may accept just part of the data in one write, so the loop goes on from what was taken.
  while (ecrits < octets.size()) {
    const ssize_t n = ::write(p_sortie, octets.data() + ecrits, octets.size() - ecrits);
    if (n < 0 && errno == EINTR) continue;
    // The non-zero status makes the parent discard the partial answer.
    if (n <= 0) _exit(3);
    ecrits += size_t(n);
  }
  // No exit handlers: the parent's atexit work (and a leak check) is not the child's.
  _exit(0);
}

// ---- The parent's side

// Everything the child writes until it closes the pipe, or until the time is up.
bool recevoir(int p_entree, std::string& pv_octets) {
  // One deadline covers the whole answer, so a child that sends a few bytes at a time does not
  // gain more time.
  const auto fin = std::chrono::steady_clock::now() + kDureeMax;
  char tampon[65536];
  for (;;) {
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return false;
    pollfd p{p_entree, POLLIN, 0};
    const int r = ::poll(&p, 1, int(reste.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t n = ::read(p_entree, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of data means that the writing end is closed, which a crash also brings about; the
    // caller must still check the exit status.
    if (n == 0) return true;
    pv_octets.append(tampon, size_t(n));
  }
}

bool decoderReponseXls(const std::string& p_octets, std::vector<t_feuilleXls>& pv_feuilles, std::string& pv_erreur) {
  t_lecture l{p_octets};
  // 0xFF is not an outcome value, so an empty answer reaches the default case and is reported as
  // incomplete.
  uint8_t issue = 0xFF;
  l.lire(&issue, 1);
  switch (issue) {
    case I_LU: break;
    case I_NON_OUVERT:
      // The code crossed as unsigned; the cast back lets negative codes print with their sign.
      pv_erreur = "not a readable .xls workbook (FreeXL error " + std::to_string(int32_t(l.entier())) + ")";
      return false;
    case I_MOT_DE_PASSE: pv_erreur = "the .xls workbook is password-protected"; return false;
    case I_SANS_FEUILLE: pv_erreur = "the workbook has no sheet"; return false;
    default: l.ok = false; break;
  }
  const uint32_t nbFeuilles = l.entier();
  // Testing ok on each turn ends the loop when the bytes run out, however large the announced
  // count is.
  for (uint32_t f = 0; l.ok && f < nbFeuilles; ++f) {
    t_feuilleXls feuille;
    feuille.nom = l.texte();
    uint8_t lisible = 0;
    l.lire(&lisible, 1);
    feuille.lisible = lisible != 0;
    const uint32_t nbCellules = l.entier();
    for (uint32_t k = 0; l.ok && k < nbCellules; ++k) {
      const int32_t ligne = int32_t(l.entier());
      const int32_t colonne = int32_t(l.entier());
      uint8_t genre = 0;
      l.lire(&genre, 1);
      TSpreadsheetCell cel;
      // A kind beyond the last enumerator is brought down to Error, so the enum keeps a valid
      // value.
      cel.kind = TSpreadsheetCell::Kind(std::min<uint8_t>(genre, TSpreadsheetCell::Error));
      cel.number = l.reel();
      cel.text = l.texte();
      feuille.cellules[{ligne, colonne}] = std::move(cel);
    }
    pv_feuilles.push_back(std::move(feuille));
  }
  // Bytes left over are refused just like missing ones, and the list is cleared so that the caller
  // gets no half-read workbook.
  if (!l.ok || l.pos != p_octets.size()) {
    pv_feuilles.clear();
    pv_erreur = "the .xls reader's answer is incomplete";
    return false;
  }
  return true;
}

}  // namespace

bool LireClasseurXlsIsole(const std::string& p_fichier, std::vector<t_feuilleXls>& pv_feuilles,
                          std::string& pv_erreur) {
  pv_feuilles.clear();
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) {
    pv_erreur = std::string("could not start the .xls reader: ") + std::strerror(errno);
    return false;
  }
  // Empties the stdio buffers before the child gets its copy of them, so pending output cannot be
  // written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(tube[0]);
    ::close(tube[1]);
    pv_erreur = std::string("could not start the .xls reader: ") + std::strerror(errno);
    return false;
  }
  // The child keeps the writing end and does not return from this branch. The parent must close
  // its own copy of that end before recevoir, or the read would not report the end of data.
  if (pid == 0) {
    ::close(tube[0]);
    executerEnfant(tube[1], p_fichier);
  }
  ::close(tube[1]);
  std::string octets;
  const bool recu = recevoir(tube[0], octets);
  ::close(tube[0]);
  // Must come before waitpid, which would otherwise block on a child that hangs.
  if (!recu) ::kill(pid, SIGKILL);
  int statut = 0;
  // The child is reaped after a failure too, so no zombie process stays behind.
  while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  // The answer counts only if it ended in time and the child neither died from a signal nor exited
  // with an error.
  if (!recu || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
    pv_erreur = "could not read " + p_fichier + ": the .xls reader stopped on it";
    return false;
  }
  return decoderReponseXls(octets, pv_feuilles, pv_erreur);
}
