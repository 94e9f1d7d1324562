#pragma once
// Zip packages held in memory (libzip underneath): reading the directory and the bytes of
// one entry up to a size limit, and writing a new package entry by entry. Encrypted
// entries, unknown compression methods, entries larger than kTailleEntreeMax and names
// that would lead outside the package are refused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZipPackage {
public:
  // The archive file itself may be at most this large.
  static constexpr uint64_t kTailleArchiveMax = 512ull * 1024 * 1024;
  // No entry is ever inflated past this size, whatever the caller's own limit.
  static constexpr uint64_t kTailleEntreeMax = 256ull * 1024 * 1024;

  TZipPackage();
  ~TZipPackage();
  TZipPackage(const TZipPackage&) = delete;
  TZipPackage& operator=(const TZipPackage&) = delete;

  // False with the reason in pv_erreur: missing or unreadable file, not a zip archive,
  // damaged or unsupported directory, an entry name outside the package.
  bool Open(const std::string& p_fileName, std::string& pv_erreur);
  // The same on bytes already read.
  bool OpenBytes(std::string p_octets, std::string& pv_erreur);
  bool Contains(const std::string& p_nom) const;
  // Entry names in the order of the archive's directory.
  const std::vector<std::string>& Names() const { return f_noms; }
  // The uncompressed bytes of an entry; false when it is missing, damaged, encrypted, of
  // an unknown method, or larger than p_tailleMax.
  bool Read(const std::string& p_nom, uint64_t p_tailleMax, std::string& pv_octets, std::string& pv_erreur) const;

private:
  void fermer();
  struct Archive;
  std::unique_ptr<Archive> f_archive;
  std::vector<std::string> f_noms;
};

// A new zip package built in memory, entries kept in the order they are added (an
// OpenDocument package needs its uncompressed "mimetype" first).
class TZipWriter {
public:
  // False when the name would lead outside the package or is given twice.
  bool Add(const std::string& p_nom, std::string p_octets, bool p_compresser = true);
  // The archive's bytes; false with the reason when libzip cannot build it.
  bool Finish(std::string& pv_octets, std::string& pv_erreur) const;

private:
  struct Entree {
    std::string nom;
    std::string octets;
    bool compresser;
  };
  std::vector<Entree> f_entrees;
};

// True for a relative entry name that stays inside the package: no leading "/", no "\",
// no drive letter, no ".." step, no empty name.
bool ZipEntryNameIsSafe(const std::string& p_nom);
