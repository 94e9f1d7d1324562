#include "files/fichier3dm.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <random>
#include <vector>

#include <zlib.h>

#include "platform/atomic_write.h"
#include "platform/text_encoding.h"

namespace fichier3dm {
namespace {

// Archive version 50: chunk lengths and short-chunk values take 8 bytes.
constexpr const char* kEntete3dm = "3D Geometry File Format       50";
// The toolkit version written in the properties (dated form yyyymmddn): it tells readers which
// record layouts to expect (the attributes' item list needs a late-2007 one or later); the
// reference reader refuses a version-50 archive dated from March 2012 on.
constexpr int64_t kVersionBibliotheque3dm = 201101010;

constexpr uint32_t TCODE_SHORT = 0x80000000u;
constexpr uint32_t TCODE_CRC = 0x00008000u;
constexpr uint32_t TCODE_TABLE = 0x10000000u;
constexpr uint32_t TCODE_TABLEREC = 0x20000000u;
constexpr uint32_t TCODE_INTERFACE = 0x02000000u;
constexpr uint32_t TCODE_OPENNURBS_OBJECT = 0x00020000u;
constexpr uint32_t TCODE_COMMENTBLOCK = 0x00000001u;
constexpr uint32_t TCODE_ENDOFFILE = 0x00007FFFu;
constexpr uint32_t TCODE_ENDOFTABLE = 0xFFFFFFFFu;
constexpr uint32_t TCODE_MATERIAL_TABLE = TCODE_TABLE | 0x0010u;
constexpr uint32_t TCODE_LAYER_TABLE = TCODE_TABLE | 0x0011u;
constexpr uint32_t TCODE_LIGHT_TABLE = TCODE_TABLE | 0x0012u;
constexpr uint32_t TCODE_OBJECT_TABLE = TCODE_TABLE | 0x0013u;
constexpr uint32_t TCODE_PROPERTIES_TABLE = TCODE_TABLE | 0x0014u;
constexpr uint32_t TCODE_SETTINGS_TABLE = TCODE_TABLE | 0x0015u;
constexpr uint32_t TCODE_BITMAP_TABLE = TCODE_TABLE | 0x0016u;
constexpr uint32_t TCODE_GROUP_TABLE = TCODE_TABLE | 0x0018u;
constexpr uint32_t TCODE_FONT_TABLE = TCODE_TABLE | 0x0019u;
constexpr uint32_t TCODE_DIMSTYLE_TABLE = TCODE_TABLE | 0x0020u;
constexpr uint32_t TCODE_INSTANCE_DEFINITION_TABLE = TCODE_TABLE | 0x0021u;
constexpr uint32_t TCODE_HATCHPATTERN_TABLE = TCODE_TABLE | 0x0022u;
constexpr uint32_t TCODE_LINETYPE_TABLE = TCODE_TABLE | 0x0023u;
constexpr uint32_t TCODE_TEXTURE_MAPPING_TABLE = TCODE_TABLE | 0x0025u;
constexpr uint32_t TCODE_HISTORYRECORD_TABLE = TCODE_TABLE | 0x0026u;
constexpr uint32_t TCODE_PROPERTIES_APPLICATION = TCODE_TABLEREC | TCODE_CRC | 0x0024u;
constexpr uint32_t TCODE_PROPERTIES_OPENNURBS_VERSION = TCODE_TABLEREC | TCODE_SHORT | 0x0026u;
constexpr uint32_t TCODE_SETTINGS_UNITSANDTOLS = TCODE_TABLEREC | TCODE_CRC | 0x0031u;
constexpr uint32_t TCODE_LAYER_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0050u;
constexpr uint32_t TCODE_OBJECT_RECORD = TCODE_TABLEREC | TCODE_CRC | 0x0070u;
constexpr uint32_t TCODE_OBJECT_RECORD_TYPE = TCODE_INTERFACE | TCODE_SHORT | 0x0071u;
constexpr uint32_t TCODE_OBJECT_RECORD_ATTRIBUTES = TCODE_INTERFACE | TCODE_CRC | 0x0072u;
constexpr uint32_t TCODE_OBJECT_RECORD_END = TCODE_INTERFACE | TCODE_SHORT | 0x007Fu;
constexpr uint32_t TCODE_OPENNURBS_CLASS = TCODE_OPENNURBS_OBJECT | 0x7FFAu;
constexpr uint32_t TCODE_OPENNURBS_CLASS_UUID = TCODE_OPENNURBS_OBJECT | TCODE_CRC | 0x7FFBu;
constexpr uint32_t TCODE_OPENNURBS_CLASS_DATA = TCODE_OPENNURBS_OBJECT | TCODE_CRC | 0x7FFCu;
constexpr uint32_t TCODE_OPENNURBS_CLASS_END = TCODE_OPENNURBS_OBJECT | TCODE_SHORT | 0x7FFFu;
constexpr int64_t kTypeObjetCourbe = 4;
constexpr int32_t kUniteMetres = 4;

// Class identifiers of a layer and of a polyline curve.
constexpr uint8_t kUuidCalque3dm[16] = {0x13, 0x98, 0x80, 0x95, 0x85, 0xE9, 0xD3, 0x11,
                                        0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};
constexpr uint8_t kUuidPolyligne3dm[16] = {0xE6, 0xD4, 0xD7, 0x4E, 0x47, 0xE9, 0xD3, 0x11,
                                           0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0};

using t_uuid3dm = std::array<uint8_t, 16>;

// Random (version 4) identifiers for the layers and objects, in the stored byte order.
class t_generateurUuid3dm {
public:
  t_generateurUuid3dm() : gen_((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()) {}
  t_uuid3dm suivant() {
    t_uuid3dm u{};
    const uint64_t a = gen_(), b = gen_();
    for (int i = 0; i < 8; ++i) {
      u[size_t(i)] = uint8_t(a >> (8 * i));
      u[size_t(8 + i)] = uint8_t(b >> (8 * i));
    }
    u[7] = uint8_t((u[7] & 0x0F) | 0x40);  // version 4, in the third field's high nibble
    u[8] = uint8_t((u[8] & 0x3F) | 0x80);  // variant
    return u;
  }

private:
  std::mt19937_64 gen_;
};

// Little-endian archive in memory, with nested chunks whose lengths are patched on close.
// A chunk whose code asks for a CRC ends with the CRC-32 of its own bytes: the chunks nested
// in it (their codes and lengths included) count only in their own CRC.
class t_archive3dm {
public:
  const std::string& octets() const { return octets_; }

  void u8(uint8_t v) { ajouter(&v, 1); }
  void u32(uint32_t v) {
    uint8_t o[4];
    for (int i = 0; i < 4; ++i) o[i] = uint8_t(v >> (8 * i));
    ajouter(o, 4);
  }
  void i16(int16_t v) {
    const uint8_t o[2] = {uint8_t(uint16_t(v) & 0xFF), uint8_t(uint16_t(v) >> 8)};
    ajouter(o, 2);
  }
  void i32(int32_t v) { u32(uint32_t(v)); }
  void i64(int64_t v) {
    uint8_t o[8];
    for (int i = 0; i < 8; ++i) o[i] = uint8_t(uint64_t(v) >> (8 * i));
    ajouter(o, 8);
  }
  void f64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    i64(int64_t(bits));
  }
  void brut(const void* p, size_t n) { ajouter(p, n); }
  void uuid(const uint8_t* p) { ajouter(p, 16); }
  // A record's layout version in one byte: major in the high nibble, minor in the low one.
  void versionEnregistrement(int p_majeure, int p_mineure) { u8(uint8_t(p_majeure * 16 + p_mineure)); }
  // UTF-16 units with their terminating zero, counted; the empty text is the count 0.
  void texte(const std::string& p_cp1252) {
    const std::u16string u = Utf8ToUtf16(Cp1252ToUtf8(p_cp1252));
    if (u.empty()) {
      i32(0);
      return;
    }
    i32(int32_t(u.size() + 1));
    for (char16_t c : u) i16(int16_t(c));
    i16(0);
  }

  // A chunk holding only a value.
  void court(uint32_t p_code, int64_t p_valeur) { entete(p_code, p_valeur); }
  void ouvrir(uint32_t p_code) {
    entete(p_code, 0);
    ouverts_.push_back({p_code, octets_.size() - 8, crc32(0L, Z_NULL, 0)});
  }
  // The length counts the chunk's data and its CRC, when its code asks for one.
  void fermer() {
    const t_morceau m = ouverts_.back();
    ouverts_.pop_back();
    if ((m.code & TCODE_CRC) != 0) {
      for (int i = 0; i < 4; ++i) octets_.push_back(char((m.crc >> (8 * i)) & 0xFF));
    }
    const uint64_t longueur = uint64_t(octets_.size() - (m.debutLongueur + 8));
    for (int i = 0; i < 8; ++i) octets_[m.debutLongueur + size_t(i)] = char((longueur >> (8 * i)) & 0xFF);
  }
  void ouvrirTable(uint32_t p_code) { ouvrir(p_code); }
  void fermerTable() {
    court(TCODE_ENDOFTABLE, 0);
    fermer();
  }
  void tableVide(uint32_t p_code) {
    ouvrirTable(p_code);
    fermerTable();
  }
  // An object: its class identifier, then its data (written between the two calls).
  void objetClasse(const uint8_t (&p_uuid)[16]) {
    ouvrir(TCODE_OPENNURBS_CLASS);
    ouvrir(TCODE_OPENNURBS_CLASS_UUID);
    uuid(p_uuid);
    fermer();
    ouvrir(TCODE_OPENNURBS_CLASS_DATA);
  }
  void finObjetClasse() {
    fermer();
    court(TCODE_OPENNURBS_CLASS_END, 0);
    fermer();
  }
  // The end mark: its 8-byte value is the length of the whole file, the mark included.
  void marqueFin() {
    ouvrir(TCODE_ENDOFFILE);
    i64(int64_t(octets_.size()) + 8);
    fermer();
  }

private:
  struct t_morceau {
    uint32_t code;
    size_t debutLongueur;
    uLong crc;
  };

  // Data bytes: they count in the CRC of the innermost open chunk.
  void ajouter(const void* p, size_t n) {
    octets_.append(static_cast<const char*>(p), n);
    if (!ouverts_.empty() && (ouverts_.back().code & TCODE_CRC) != 0)
      ouverts_.back().crc = crc32(ouverts_.back().crc, static_cast<const Bytef*>(p), uInt(n));
  }
  // A chunk's code and its length or value: outside every CRC.
  void entete(uint32_t p_code, int64_t p_valeur) {
    for (int i = 0; i < 4; ++i) octets_.push_back(char((p_code >> (8 * i)) & 0xFF));
    for (int i = 0; i < 8; ++i) octets_.push_back(char((uint64_t(p_valeur) >> (8 * i)) & 0xFF));
  }

  std::string octets_;
  std::vector<t_morceau> ouverts_;
};

void ecrireCalque3dm(t_archive3dm& a, int32_t p_indice, const char* p_nom, const t_uuid3dm& p_id) {
  a.ouvrir(TCODE_LAYER_RECORD);
  a.objetClasse(kUuidCalque3dm);
  a.versionEnregistrement(1, 5);
  a.i32(0);  // mode: visible, unlocked
  a.i32(p_indice);
  a.i32(0);  // level in exchange formats
  a.i32(-1);  // material: the default
  a.i32(0);  // unused
  a.u32(0);  // colour: black
  a.i16(0);  // line pattern fields, unused
  a.i16(0);
  a.f64(0.0);
  a.f64(1.0);
  a.texte(p_nom);
  a.u8(1);  // visible
  a.i32(-1);  // line type: the default
  a.u32(0);  // plot colour: black
  a.f64(0.0);  // plot weight: the default
  a.u8(0);  // unlocked
  a.uuid(p_id.data());
  a.finObjetClasse();
  a.fermer();
}

void ecrirePolyligne3dm(t_archive3dm& a, int32_t p_nbPoints, const double* p_xyz, const char* p_nom,
                        int32_t p_calque, const t_uuid3dm& p_id) {
  a.ouvrir(TCODE_OBJECT_RECORD);
  a.court(TCODE_OBJECT_RECORD_TYPE, kTypeObjetCourbe);
  a.objetClasse(kUuidPolyligne3dm);
  a.versionEnregistrement(1, 0);
  a.i32(p_nbPoints);
  for (int64_t k = 0; k < 3 * int64_t(p_nbPoints); ++k) a.f64(p_xyz[k]);
  a.i32(p_nbPoints);  // parameters 0, 1, 2, ... at the points
  for (int32_t k = 0; k < p_nbPoints; ++k) a.f64(double(k));
  a.i32(3);  // dimension
  a.finObjetClasse();
  // Attributes: identifier and layer, then the items that differ from the defaults, each
  // behind its number, and 0.
  a.ouvrir(TCODE_OBJECT_RECORD_ATTRIBUTES);
  a.versionEnregistrement(2, 0);
  a.uuid(p_id.data());
  a.i32(p_calque);
  if (p_nom[0] != '\0') {
    a.u8(1);  // the name
    a.texte(p_nom);
  }
  a.u8(0);
  a.fermer();
  a.court(TCODE_OBJECT_RECORD_END, 0);
  a.fermer();
}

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

  t_generateurUuid3dm ids;
  t_archive3dm a;
  a.brut(kEntete3dm, 32);
  a.ouvrir(TCODE_COMMENTBLOCK);
  const std::string commentaire = std::string(kVersionEcrivain3dm) + "\r\n";
  a.brut(commentaire.data(), commentaire.size());
  a.fermer();

  a.ouvrirTable(TCODE_PROPERTIES_TABLE);
  a.court(TCODE_PROPERTIES_OPENNURBS_VERSION, kVersionBibliotheque3dm);
  a.ouvrir(TCODE_PROPERTIES_APPLICATION);
  a.versionEnregistrement(1, 0);
  a.texte("Trimora-Viewer");
  a.texte("");
  a.texte(kVersionEcrivain3dm);
  a.fermer();
  a.fermerTable();

  a.ouvrirTable(TCODE_SETTINGS_TABLE);
  a.ouvrir(TCODE_SETTINGS_UNITSANDTOLS);
  a.i32(100);  // layout version
  a.i32(kUniteMetres);
  a.f64(0.001);  // absolute tolerance
  a.f64(0.0174532925199433);  // angle tolerance
  a.f64(0.01);  // relative tolerance
  a.fermer();
  a.fermerTable();

  // Every table in the archive's order, the unused ones empty.
  for (uint32_t code : {TCODE_BITMAP_TABLE, TCODE_TEXTURE_MAPPING_TABLE, TCODE_MATERIAL_TABLE, TCODE_LINETYPE_TABLE})
    a.tableVide(code);

  a.ouvrirTable(TCODE_LAYER_TABLE);
  for (int32_t i = 0; i < p_layerCount; ++i) ecrireCalque3dm(a, i, p_layerNames[i], ids.suivant());
  a.fermerTable();

  for (uint32_t code : {TCODE_GROUP_TABLE, TCODE_FONT_TABLE, TCODE_DIMSTYLE_TABLE, TCODE_LIGHT_TABLE,
                        TCODE_HATCHPATTERN_TABLE, TCODE_INSTANCE_DEFINITION_TABLE})
    a.tableVide(code);

  a.ouvrirTable(TCODE_OBJECT_TABLE);
  int64_t premier = 0;
  for (int32_t i = 0; i < p_polylineCount; ++i) {
    const int32_t n = p_pointCounts[i];
    const double* pts = p_coordinates + 3 * premier;
    premier += n;
    if (n < 2) continue;  // a polyline curve needs two points
    ecrirePolyligne3dm(a, n, pts, p_polylineNames[i], p_layerIndices[i], ids.suivant());
  }
  a.fermerTable();

  a.tableVide(TCODE_HISTORYRECORD_TABLE);

  a.marqueFin();
  return a.octets();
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
