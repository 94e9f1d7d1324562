#include "files/fichier3dm.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include <zlib.h>

#include "platform/atomic_write.h"
#include "platform/text_encoding.h"

namespace fichier3dm {
namespace {

// Archive version 50: chunk lengths are 8 bytes.
constexpr const char* kEntete3dm = "3D Geometry File Format       50";

constexpr uint32_t TCODE_SHORT = 0x80000000u;
constexpr uint32_t TCODE_CRC = 0x00008000u;
constexpr uint32_t TCODE_TABLE = 0x10000000u;
constexpr uint32_t TCODE_TABLEREC = 0x20000000u;
constexpr uint32_t TCODE_INTERFACE = 0x02000000u;
constexpr uint32_t TCODE_OPENNURBS_OBJECT = 0x00020000u;
constexpr uint32_t TCODE_COMMENTBLOCK = 0x00000001u;
constexpr uint32_t TCODE_ENDOFFILE = 0x00007FFFu;
constexpr uint32_t TCODE_ENDOFTABLE = 0xFFFFFFFFu;
constexpr uint32_t TCODE_PROPERTIES_TABLE = TCODE_TABLE | 0x0014u;
constexpr uint32_t TCODE_SETTINGS_TABLE = TCODE_TABLE | 0x0015u;
constexpr uint32_t TCODE_LAYER_TABLE = TCODE_TABLE | 0x0011u;
constexpr uint32_t TCODE_OBJECT_TABLE = TCODE_TABLE | 0x0013u;
constexpr uint32_t TCODE_PROPERTIES_APPLICATION = TCODE_TABLEREC | 0x0024u;
constexpr uint32_t TCODE_SETTINGS_UNITSANDTOLS = TCODE_TABLEREC | 0x0031u;
constexpr uint32_t TCODE_LAYER_RECORD = TCODE_TABLEREC | 0x0050u;
constexpr uint32_t TCODE_OBJECT_RECORD = TCODE_TABLEREC | 0x0070u;
constexpr uint32_t TCODE_OBJECT_RECORD_TYPE = TCODE_INTERFACE | TCODE_SHORT | 0x0071u;
constexpr uint32_t TCODE_OBJECT_RECORD_ATTRIBUTES = TCODE_INTERFACE | 0x0072u;
constexpr uint32_t TCODE_OBJECT_RECORD_END = TCODE_INTERFACE | TCODE_SHORT | 0x007Fu;
constexpr uint32_t TCODE_OPENNURBS_CLASS = TCODE_OPENNURBS_OBJECT | 0x7FFAu;
constexpr uint32_t TCODE_OPENNURBS_CLASS_UUID = TCODE_OPENNURBS_OBJECT | TCODE_CRC | 0x7FFBu;
constexpr uint32_t TCODE_OPENNURBS_CLASS_DATA = TCODE_OPENNURBS_OBJECT | TCODE_CRC | 0x7FFCu;
constexpr uint32_t TCODE_OPENNURBS_CLASS_END = TCODE_OPENNURBS_OBJECT | TCODE_SHORT | 0x7FFFu;
constexpr int32_t kTypeObjetCourbe = 4;
constexpr int32_t kUniteMetres = 4;

// Class identifiers of a layer and of a polyline curve.
constexpr uint8_t kUuidCalque3dm[16] = {0x13, 0x98, 0x80, 0x95, 0x85, 0xE9, 0xD3, 0x11,
                                        0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};
constexpr uint8_t kUuidPolyligne3dm[16] = {0xE6, 0xD4, 0xD7, 0x4E, 0x47, 0xE9, 0xD3, 0x11,
                                           0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};

// Little-endian archive in memory, with nested chunks whose lengths are patched on close.
class t_archive3dm {
public:
  std::string octets;

  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) octets.push_back(char((v >> (8 * i)) & 0xFF));
  }
  void i32(int32_t v) { u32(uint32_t(v)); }
  void i64(int64_t v) {
    for (int i = 0; i < 8; ++i) octets.push_back(char((uint64_t(v) >> (8 * i)) & 0xFF));
  }
  void f64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    i64(int64_t(bits));
  }
  void brut(const void* p, size_t n) { octets.append(static_cast<const char*>(p), n); }
  // UTF-16 units with their terminating zero, counted; the empty text is the count 0.
  void texte(const std::string& p_cp1252) {
    const std::u16string u = Utf8ToUtf16(Cp1252ToUtf8(p_cp1252));
    if (u.empty()) {
      i32(0);
      return;
    }
    i32(int32_t(u.size() + 1));
    for (char16_t c : u) {
      octets.push_back(char(c & 0xFF));
      octets.push_back(char(c >> 8));
    }
    octets.append(2, '\0');
  }

  void court(uint32_t p_code, int64_t p_valeur) {
    u32(p_code);
    i64(p_valeur);
  }
  void ouvrir(uint32_t p_code) {
    u32(p_code);
    ouverts_.push_back({p_code, octets.size()});
    i64(0);
  }
  void fermer() {
    const auto [code, at] = ouverts_.back();
    ouverts_.pop_back();
    const size_t debut = at + 8;
    if ((code & TCODE_CRC) != 0) {
      const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(octets.data() + debut), uInt(octets.size() - debut));
      u32(uint32_t(crc));
    }
    const int64_t longueur = int64_t(octets.size() - debut);
    for (int i = 0; i < 8; ++i) octets[at + size_t(i)] = char((uint64_t(longueur) >> (8 * i)) & 0xFF);
  }
  void objetClasse(const uint8_t (&p_uuid)[16]) {
    ouvrir(TCODE_OPENNURBS_CLASS);
    ouvrir(TCODE_OPENNURBS_CLASS_UUID);
    brut(p_uuid, 16);
    fermer();
    ouvrir(TCODE_OPENNURBS_CLASS_DATA);
  }
  void finObjetClasse() {
    fermer();
    court(TCODE_OPENNURBS_CLASS_END, 0);
    fermer();
  }

private:
  std::vector<std::pair<uint32_t, size_t>> ouverts_;
};

}  // namespace

std::string Construire3dm(int32_t p_layerCount, const char* const* p_layerNames, int32_t p_polylineCount,
                          const int32_t* p_pointCounts, const int32_t* p_layerIndices,
                          const char* const* p_polylineNames, const double* p_coordinates) {
  if (p_layerCount < 0 || p_polylineCount < 0) return {};
  if (p_layerCount > 0 && p_layerNames == nullptr) return {};
  if (p_polylineCount > 0 && (p_pointCounts == nullptr || p_layerIndices == nullptr || p_polylineNames == nullptr))
    return {};
  int64_t nbPoints = 0;
  for (int32_t i = 0; i < p_layerCount; ++i)
    if (p_layerNames[i] == nullptr) return {};
  for (int32_t i = 0; i < p_polylineCount; ++i) {
    if (p_pointCounts[i] < 0 || p_layerIndices[i] < 0 || p_layerIndices[i] >= p_layerCount) return {};
    if (p_polylineNames[i] == nullptr) return {};
    nbPoints += p_pointCounts[i];
  }
  if (nbPoints > 0 && p_coordinates == nullptr) return {};

  t_archive3dm a;
  a.brut(kEntete3dm, 32);
  a.ouvrir(TCODE_COMMENTBLOCK);
  const std::string commentaire = std::string(kVersionEcrivain3dm) + "\r\n";
  a.brut(commentaire.data(), commentaire.size());
  a.fermer();

  a.ouvrir(TCODE_PROPERTIES_TABLE);
  a.ouvrir(TCODE_PROPERTIES_APPLICATION);
  a.i32(1);
  a.i32(0);
  a.texte("Trimora-Viewer");
  a.texte("");
  a.texte(kVersionEcrivain3dm);
  a.fermer();
  a.court(TCODE_ENDOFTABLE, 0);
  a.fermer();

  a.ouvrir(TCODE_SETTINGS_TABLE);
  a.ouvrir(TCODE_SETTINGS_UNITSANDTOLS);
  a.i32(100);
  a.i32(kUniteMetres);
  a.f64(0.001);  // absolute tolerance
  a.f64(0.0174532925199433);  // angle tolerance
  a.f64(0.01);  // relative tolerance
  a.fermer();
  a.court(TCODE_ENDOFTABLE, 0);
  a.fermer();

  a.ouvrir(TCODE_LAYER_TABLE);
  for (int32_t i = 0; i < p_layerCount; ++i) {
    a.ouvrir(TCODE_LAYER_RECORD);
    a.objetClasse(kUuidCalque3dm);
    a.i32(1);
    a.i32(0);
    a.i32(i);
    a.texte(p_layerNames[i]);
    a.finObjetClasse();
    a.fermer();
  }
  a.court(TCODE_ENDOFTABLE, 0);
  a.fermer();

  a.ouvrir(TCODE_OBJECT_TABLE);
  int64_t premier = 0;
  for (int32_t i = 0; i < p_polylineCount; ++i) {
    const int32_t n = p_pointCounts[i];
    const double* pts = p_coordinates + 3 * premier;
    premier += n;
    if (n < 2) continue;  // a polyline curve needs two points
    a.ouvrir(TCODE_OBJECT_RECORD);
    a.court(TCODE_OBJECT_RECORD_TYPE, kTypeObjetCourbe);
    a.objetClasse(kUuidPolyligne3dm);
    a.i32(1);
    a.i32(0);
    a.i32(n);
    for (int32_t k = 0; k < 3 * n; ++k) a.f64(pts[k]);
    a.i32(n);
    for (int32_t k = 0; k < n; ++k) a.f64(double(k));
    a.i32(3);
    a.finObjetClasse();
    a.ouvrir(TCODE_OBJECT_RECORD_ATTRIBUTES);
    a.i32(1);
    a.i32(0);
    a.texte(p_polylineNames[i]);
    a.i32(p_layerIndices[i]);
    a.fermer();
    a.court(TCODE_OBJECT_RECORD_END, 0);
    a.fermer();
  }
  a.court(TCODE_ENDOFTABLE, 0);
  a.fermer();

  // The end mark holds the length of the whole file, itself included.
  a.court(TCODE_ENDOFFILE, int64_t(a.octets.size()) + 12);
  return a.octets;
}

int32_t exportListePolygonesTo3dmFile(const char* p_fileName, int32_t, int32_t p_layerCount,
                                      const char* const* p_layerNames, int32_t p_polylineCount,
                                      const int32_t* p_pointCounts, const int32_t* p_layerIndices,
                                      const char* const* p_polylineNames, const double* p_coordinates) {
  if (p_fileName == nullptr || p_fileName[0] == '\0') return 2;
  const std::string octets = Construire3dm(p_layerCount, p_layerNames, p_polylineCount, p_pointCounts,
                                           p_layerIndices, p_polylineNames, p_coordinates);
  if (octets.empty()) return 2;
  try {
    SaveBytesAtomically(Cp1252ToUtf8(p_fileName), octets);
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

void versionLength(int32_t* p_length) {
  if (p_length != nullptr) *p_length = int32_t(std::strlen(kVersionEcrivain3dm) + 1);
}

int32_t version(char* p_buffer, int32_t p_length, int32_t) {
  if (p_buffer == nullptr || p_length < 0) return 2;
  const size_t n = std::min(size_t(p_length), std::strlen(kVersionEcrivain3dm));
  std::memcpy(p_buffer, kVersionEcrivain3dm, n);
  p_buffer[n] = '\0';
  return 0;
}

}  // namespace fichier3dm
