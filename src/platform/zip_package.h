#pragma once
// A read-only zip archive held in memory: its central directory, and the bytes of one
// entry (stored or deflated) up to a size limit. Encrypted entries, multi-disk and zip64
// archives are refused.

#include <cstdint>
#include <map>
#include <string>

class TZipPackage {
public:
  // The archive file itself may be at most this large.
  static constexpr uint64_t kTailleArchiveMax = 512ull * 1024 * 1024;

  // False with the reason in pv_erreur: missing or unreadable file, not a zip archive,
  // damaged or unsupported directory.
  bool Open(const std::string& p_fileName, std::string& pv_erreur);
  // The same on bytes already read.
  bool OpenBytes(std::string p_octets, std::string& pv_erreur);
  bool Contains(const std::string& p_nom) const { return f_entrees.count(p_nom) != 0; }
  // The uncompressed bytes of an entry; false when it is missing, damaged, encrypted, of
  // an unknown method, or larger than p_tailleMax.
  bool Read(const std::string& p_nom, uint64_t p_tailleMax, std::string& pv_octets, std::string& pv_erreur) const;

private:
  struct Entree {
    uint16_t drapeaux = 0;
    uint16_t methode = 0;
    uint32_t crc = 0;
    uint64_t tailleCompressee = 0;
    uint64_t taille = 0;
    uint64_t enTeteLocal = 0;
  };
  std::string f_octets;
  std::map<std::string, Entree> f_entrees;
};
