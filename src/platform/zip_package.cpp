#include "platform/zip_package.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <filesystem>

namespace {

constexpr uint32_t kSignatureFinRepertoire = 0x06054b50;
constexpr uint32_t kSignatureRepertoire = 0x02014b50;
constexpr uint32_t kSignatureEnTeteLocal = 0x04034b50;
constexpr size_t kTailleFinRepertoire = 22;
constexpr size_t kTailleEntreeRepertoire = 46;
constexpr size_t kTailleEnTeteLocal = 30;
constexpr uint16_t kMethodeStockee = 0, kMethodeDeflate = 8;
constexpr uint16_t kDrapeauChiffre = 1;

uint16_t lire16Zip(const std::string& s, size_t p) {
  return uint16_t(uint8_t(s[p]) | (uint16_t(uint8_t(s[p + 1])) << 8));
}
uint32_t lire32Zip(const std::string& s, size_t p) {
  return uint32_t(lire16Zip(s, p)) | (uint32_t(lire16Zip(s, p + 2)) << 16);
}

}  // namespace

bool TZipPackage::Open(const std::string& p_fileName, std::string& pv_erreur) {
  f_octets.clear();
  f_entrees.clear();
  std::error_code ec;
  const auto taille = std::filesystem::file_size(p_fileName, ec);
  if (ec) {
    pv_erreur = "cannot read the file";
    return false;
  }
  if (taille > kTailleArchiveMax) {
    pv_erreur = "the file is too large";
    return false;
  }
  std::ifstream f(p_fileName, std::ios::binary);
  std::string octets(size_t(taille), '\0');
  if (!f || !f.read(octets.data(), std::streamsize(taille))) {
    pv_erreur = "cannot read the file";
    return false;
  }
  return OpenBytes(std::move(octets), pv_erreur);
}

bool TZipPackage::OpenBytes(std::string p_octets, std::string& pv_erreur) {
  f_octets = std::move(p_octets);
  f_entrees.clear();
  const std::string& s = f_octets;
  // The end record lies in the last 22 bytes plus at most a 65535-byte comment.
  if (s.size() < kTailleFinRepertoire) {
    pv_erreur = "not a zip archive";
    return false;
  }
  size_t fin = std::string::npos;
  const size_t plusBas = s.size() > kTailleFinRepertoire + 0xFFFF ? s.size() - kTailleFinRepertoire - 0xFFFF : 0;
  for (size_t p = s.size() - kTailleFinRepertoire + 1; p-- > plusBas;)
    if (lire32Zip(s, p) == kSignatureFinRepertoire) {
      fin = p;
      break;
    }
  if (fin == std::string::npos) {
    pv_erreur = "not a zip archive";
    return false;
  }
  const uint16_t disque = lire16Zip(s, fin + 4), disqueRepertoire = lire16Zip(s, fin + 6);
  const uint16_t nbEntrees = lire16Zip(s, fin + 10);
  const uint32_t tailleRepertoire = lire32Zip(s, fin + 12), debutRepertoire = lire32Zip(s, fin + 16);
  if (disque != 0 || disqueRepertoire != 0 || debutRepertoire == 0xFFFFFFFF || nbEntrees == 0xFFFF) {
    pv_erreur = "unsupported zip archive";
    return false;
  }
  if (uint64_t(debutRepertoire) + tailleRepertoire > fin) {
    pv_erreur = "damaged zip directory";
    return false;
  }
  size_t p = debutRepertoire;
  for (uint32_t i = 0; i < nbEntrees; ++i) {
    if (p + kTailleEntreeRepertoire > fin || lire32Zip(s, p) != kSignatureRepertoire) {
      pv_erreur = "damaged zip directory";
      return false;
    }
    Entree e;
    e.drapeaux = lire16Zip(s, p + 8);
    e.methode = lire16Zip(s, p + 10);
    e.crc = lire32Zip(s, p + 16);
    e.tailleCompressee = lire32Zip(s, p + 20);
    e.taille = lire32Zip(s, p + 24);
    const size_t lNom = lire16Zip(s, p + 28), lExtra = lire16Zip(s, p + 30), lComment = lire16Zip(s, p + 32);
    e.enTeteLocal = lire32Zip(s, p + 42);
    const size_t suivant = p + kTailleEntreeRepertoire + lNom + lExtra + lComment;
    if (suivant > fin) {
      pv_erreur = "damaged zip directory";
      return false;
    }
    if (e.tailleCompressee == 0xFFFFFFFF || e.taille == 0xFFFFFFFF || e.enTeteLocal == 0xFFFFFFFF) {
      pv_erreur = "unsupported zip archive";
      return false;
    }
    f_entrees[s.substr(p + kTailleEntreeRepertoire, lNom)] = e;
    p = suivant;
  }
  return true;
}

bool TZipPackage::Read(const std::string& p_nom, uint64_t p_tailleMax, std::string& pv_octets,
                       std::string& pv_erreur) const {
  pv_octets.clear();
  const auto it = f_entrees.find(p_nom);
  if (it == f_entrees.end()) {
    pv_erreur = "missing part " + p_nom;
    return false;
  }
  const Entree& e = it->second;
  if (e.drapeaux & kDrapeauChiffre) {
    pv_erreur = "encrypted part " + p_nom;
    return false;
  }
  if (e.taille > p_tailleMax) {
    pv_erreur = "part too large: " + p_nom;
    return false;
  }
  const std::string& s = f_octets;
  if (e.enTeteLocal + kTailleEnTeteLocal > s.size() || lire32Zip(s, size_t(e.enTeteLocal)) != kSignatureEnTeteLocal) {
    pv_erreur = "damaged part " + p_nom;
    return false;
  }
  const size_t debut =
      size_t(e.enTeteLocal) + kTailleEnTeteLocal + lire16Zip(s, size_t(e.enTeteLocal) + 26) + lire16Zip(s, size_t(e.enTeteLocal) + 28);
  if (debut > s.size() || e.tailleCompressee > s.size() - debut) {
    pv_erreur = "damaged part " + p_nom;
    return false;
  }
  const char* donnees = s.data() + debut;
  if (e.methode == kMethodeStockee) {
    if (e.tailleCompressee != e.taille) {
      pv_erreur = "damaged part " + p_nom;
      return false;
    }
    pv_octets.assign(donnees, size_t(e.taille));
  } else if (e.methode == kMethodeDeflate) {
    // Inflated into exactly the announced size: a part that inflates to more is damaged,
    // which also bounds what a forged size could make us hold.
    pv_octets.resize(size_t(e.taille));
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
      pv_erreur = "cannot inflate " + p_nom;
      return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(donnees));
    z.avail_in = uInt(e.tailleCompressee);
    z.next_out = reinterpret_cast<Bytef*>(pv_octets.data());
    z.avail_out = uInt(e.taille);
    const int r = inflate(&z, Z_FINISH);
    const uLong sortie = z.total_out;
    inflateEnd(&z);
    if (r != Z_STREAM_END || sortie != e.taille) {
      pv_octets.clear();
      pv_erreur = "damaged part " + p_nom;
      return false;
    }
  } else {
    pv_erreur = "unsupported compression of " + p_nom;
    return false;
  }
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(pv_octets.data()), uInt(pv_octets.size()));
  if (crc != e.crc) {
    pv_octets.clear();
    pv_erreur = "damaged part " + p_nom;
    return false;
  }
  return true;
}
