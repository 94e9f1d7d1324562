/*
 * Checks the export of polygons to 3DM files from three sides. The first tests swap the entry
 * points for a recording double, so they see which arrays, names and codes cross that boundary and
 * which message a failure shows. Later tests run the default writer and take its bytes apart chunk
 * by chunk, with a CRC computed here. The read-back tests hand the written file to an external
 * Node.js reader and compare its JSON with an expected text, skipping when that reader is not
 * installed. The double's record and the loaded entry points are global state, so tests reset or
 * release them before relying on them.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/UnitTessaloop.h"
#include "files/fichier3dm.h"
#include "foundation/boolean_signs.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/processes.h"
#include "platform/string_list.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace tessaloop_test {

// What the recording double received on its last export.
struct Enregistrement {
  std::string fichier;
  int32_t option = -1;
  std::vector<std::string> calques;
  std::vector<std::string> noms;
  std::vector<int32_t> nbPoints;
  std::vector<int32_t> indices;
  std::vector<double> coords;
  // Length the caller gave for the version buffer; -1 means that doubleVersion was not called.
  int32_t longueurVersion = -1;
  // Code that doubleExport hands back; a test sets it to play a success (0) or a failure.
  int32_t resultat = 0;
  int nbInstallations = 0;
};
// Global because the entry points are plain function pointers, which can carry no context of their
// own.
Enregistrement g_enr;

// Answers 5 for the four characters of "v1.0": the reported length is one more than the text, and
// a test checks that doubleVersion is then given 4.
void doubleVersionLength(int32_t* p) { *p = 5; }
int32_t doubleVersion(char* p_buffer, int32_t p_length, int32_t) {
  g_enr.longueurVersion = p_length;
  // Writes exactly four characters and no terminating zero, so the end of the text has to come
  // from the caller's side.
  std::memcpy(p_buffer, "v1.0", 4);
  return 0;
}
// Copies each array and name into containers of its own, so that a test can compare them after the
// call without depending on how long the caller keeps its buffers.
int32_t doubleExport(const char* p_fileName, int32_t p_option, int32_t p_layerCount, const char* const* p_layerNames,
                     int32_t p_polylineCount, const int32_t* p_pointCounts, const int32_t* p_layerIndices,
                     const char* const* p_polylineNames, const double* p_coordinates) {
  g_enr.fichier = p_fileName;
  g_enr.option = p_option;
  g_enr.calques.assign(p_layerNames, p_layerNames + p_layerCount);
  g_enr.noms.assign(p_polylineNames, p_polylineNames + p_polylineCount);
  g_enr.nbPoints.assign(p_pointCounts, p_pointCounts + p_polylineCount);
  g_enr.indices.assign(p_layerIndices, p_layerIndices + p_polylineCount);
  // The coordinates come without a length: it is three doubles per point over the sum of the point
  // counts. For Donnees that is 3 + 2 + 50 = 55 points, so 165 doubles.
  int64_t n = 0;
  for (int32_t c : g_enr.nbPoints) n += c;
  g_enr.coords.assign(p_coordinates, p_coordinates + 3 * n);
  return g_enr.resultat;
}
void installerDouble(t_pointsEntreeTessaloop& p) {
  // Counting the calls lets a test tell a real load from one that found the entry points already
  // in place.
  ++g_enr.nbInstallations;
  p.versionLength = &doubleVersionLength;
  p.version = &doubleVersion;
  p.exportListePolygonesTo3dmFile = &doubleExport;
}
// Sets no entry point, which plays the case of a library that could not be loaded.
void installerRien(t_pointsEntreeTessaloop&) { ++g_enr.nbInstallations; }

// Installs an entry-point provider for one test and puts the writer back afterwards.
class Fournisseur {
public:
  explicit Fournisseur(t_installeurTessaloop p_installeur) {
    // Releasing first makes the next load go through the new installer instead of keeping entry
    // points from an earlier test. The record is reset too, so a test must set g_enr.resultat
    // after building this object.
    LibererTessaloop();
    g_enr = Enregistrement{};
    precedent_ = SetInstalleurTessaloop(p_installeur);
    SetContactSupportTessaloop("help@example.org");
  }
  // Runs even when an ASSERT leaves the test early. The double's entry points are released before
  // the former installer returns, so that the next load uses that installer.
  ~Fournisseur() {
    LibererTessaloop();
    SetInstalleurTessaloop(precedent_);
  }

private:
  t_installeurTessaloop precedent_;
};

// Point i is (i * 0.1, i + 0.5, z), computed in float. CoordsPoly repeats the same arithmetic, so
// the two must change together.
std::unique_ptr<t_polygone_3d> Poly(int p_n, float p_z) {
  auto p = std::make_unique<t_polygone_3d>();
  for (int i = 0; i < p_n; ++i) p->ajouter(t_vect3{float(i) * 0.1f, float(i) + 0.5f, p_z});
  return p;
}

// Parallel lists: entry i of indices and of noms belongs to polygon i, and indices holds positions
// in calques. The differing point counts (3, 2, 50) make a shifted offset in the flattened
// coordinates show up.
struct Donnees {
  t_liste_polygone_3d polys;
  t_liste_entiers indices;
  TStringList calques, noms;
  Donnees() {
    polys.ajouter(Poly(3, 1.25f));
    polys.ajouter(Poly(2, -2.0f));
    polys.ajouter(Poly(50, 0.3f));
    // The first polygon goes on "Seams", the other two on "Outline".
    for (int i : {0, 1, 1}) indices.ajouter(i);
    calques.Add("Seams");
    calques.Add("Outline");
    noms.Add("a");
    noms.Add("b");
    // The one non-ASCII name: it is expected as the single byte 0xEA at the entry point and as a
    // UTF-16 unit in the file.
    noms.Add("Tête");
  }
};

TEST(Tessaloop, NoEntryPointsGivesLoadingMessage) {
  Fournisseur f(&installerRien);
  testsupport::ScriptedDialogs dialogs;
  Donnees d;
  EXPECT_FALSE(ExporterListePolygones3dm("/tmp/x.3dm", 0, d.polys, d.indices, d.calques, d.noms));
  ASSERT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(dialogs.texts()[0], "Problem loading library: Tessaloop.dll\nPlease contact help@example.org");
  // Starts non-empty, so that the check below proves the text is cleared on failure.
  std::string v = "x";
  EXPECT_EQ(GetVersionTessaloop(v), kTessaloopIndisponible);
  EXPECT_EQ(v, "");
}

TEST(Tessaloop, DoubleReceivesArraysAndErrorCodeGivesMessage) {
  Fournisseur f(&installerDouble);
  testsupport::ScriptedDialogs dialogs;
  Donnees d;
  // Must follow the construction of f, which resets the record.
  g_enr.resultat = 7;
  EXPECT_FALSE(ExporterListePolygones3dm("out.3dm", 3, d.polys, d.indices, d.calques, d.noms));
  ASSERT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(dialogs.texts()[0],
            "Problem when exporting with Tessaloop.dll version: \"v1.0\" with error code \"7\"\n"
            "Please contact help@example.org");
  // One less than the 5 that doubleVersionLength answers.
  EXPECT_EQ(g_enr.longueurVersion, 4);
  EXPECT_EQ(g_enr.fichier, "out.3dm");
  EXPECT_EQ(g_enr.option, 3);
  EXPECT_EQ(g_enr.calques, (std::vector<std::string>{"Seams", "Outline"}));
  // The escape ends at 't', which is no hexadecimal digit, so this is the byte 0xEA followed by
  // "te".
  EXPECT_EQ(g_enr.noms, (std::vector<std::string>{"a", "b", "T\xEAte"}));
  EXPECT_EQ(g_enr.nbPoints, (std::vector<int32_t>{3, 2, 50}));
  EXPECT_EQ(g_enr.indices, (std::vector<int32_t>{0, 1, 1}));
  ASSERT_EQ(g_enr.coords.size(), 55u * 3);
  EXPECT_EQ(g_enr.coords[0], 0.0);
  EXPECT_EQ(g_enr.coords[2], double(1.25f));
  // The first polygon fills 3 * 3 = 9 doubles, so index 11 is the z of the second polygon's first
  // point.
  EXPECT_EQ(g_enr.coords[3 * 3 + 2], -2.0);
  // The third polygon starts after 5 points, so its last point begins at 15 + 147 = 162. The
  // product is made in float and then widened, as in Poly; the double 4.9 would not compare equal.
  EXPECT_EQ(g_enr.coords[3 * 5 + 3 * 49 + 0], double(49 * 0.1f));
  EXPECT_EQ(g_enr.coords[3 * 5 + 3 * 49 + 2], double(0.3f));

  // The same call now succeeds and must add no dialog to the one already counted.
  g_enr.resultat = 0;
  EXPECT_TRUE(ExporterListePolygones3dm("out.3dm", 0, d.polys, d.indices, d.calques, d.noms));
  EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST(Tessaloop, LoadsOnceFreeClearsAndOnePolygonFormUsesFileName) {
  Fournisseur f(&installerDouble);
  ChargerTessaloop();
  // The second call must find the entry points loaded and leave the installer alone.
  ChargerTessaloop();
  EXPECT_EQ(g_enr.nbInstallations, 1);
  EXPECT_NE(PointsEntreeTessaloop().exportListePolygonesTo3dmFile, nullptr);
  // Just the last extension is dropped, so "My Sail.v2.3dm" names both the layer and the polyline
  // "My Sail.v2". The temporary polygon lives until the end of this full expression, which covers
  // the call.
  EXPECT_TRUE(ExporterPolygone3dVers3dm("/some/folder/My Sail.v2.3dm", *Poly(4, 0)));
  EXPECT_EQ(g_enr.calques, (std::vector<std::string>{"My Sail.v2"}));
  EXPECT_EQ(g_enr.noms, (std::vector<std::string>{"My Sail.v2"}));
  EXPECT_EQ(g_enr.indices, (std::vector<int32_t>{0}));
  EXPECT_EQ(g_enr.option, 0);
  LibererTessaloop();
  EXPECT_FALSE(TessaloopCharge());
  // Comparing the whole structure with a value-initialised one also covers the entry points that
  // this test does not name.
  const t_pointsEntreeTessaloop p = PointsEntreeTessaloop();
  const t_pointsEntreeTessaloop vide{};
  EXPECT_EQ(std::memcmp(&p, &vide, sizeof p), 0);
}

TEST(Tessaloop, OwnWriterIsInstalledWithOnlyThreeEntryPoints) {
  // No Fournisseur here: the installer in place by default is the one under test, and the release
  // makes sure it is really run.
  LibererTessaloop();
  ChargerTessaloop();
  const t_pointsEntreeTessaloop p = PointsEntreeTessaloop();
  EXPECT_EQ(p.versionLength, &fichier3dm::versionLength);
  EXPECT_EQ(p.version, &fichier3dm::version);
  EXPECT_EQ(p.exportListePolygonesTo3dmFile, &fichier3dm::exportListePolygonesTo3dmFile);
  // The writer fills three entry points; these seven must stay null so that a caller can tell they
  // are not offered.
  for (t_tessaloopUnused u : {p.exportKwoListsTo3dmFile, p.open3dmFile, p.close3dmFile, p.get_KwoLengthUnitSystem,
                              p.get_KwoListsSize, p.get_KwoLists, p.free_KwoLists})
    EXPECT_EQ(u, nullptr);
  std::string v;
  EXPECT_EQ(GetVersionTessaloop(v), 0);
  EXPECT_EQ(v, "Trimora 3DM writer 1.0");
  LibererTessaloop();
}

TEST(BooleanSigns, SignAndNonNegative) {
  EXPECT_EQ(SigneDeBooleen(true), 1);
  EXPECT_EQ(SigneDeBooleen(false), -1);
  EXPECT_TRUE(EstPositifOuNul(0));
  EXPECT_FALSE(EstPositifOuNul(-1));
}

// ---- The writer's bytes ----

uint64_t LireU64(const std::string& p_octets, size_t p_position) {
  // Little-endian: the loop starts at the highest byte, p_position + 7, and shifts each lower one
  // in. The eight bytes must lie inside the string, since nothing is checked here. The cast to
  // uint8_t keeps bytes above 0x7F from being sign-extended.
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(p_octets[p_position + size_t(i)]);
  return v;
}

std::string Lire(const std::filesystem::path& p_chemin) {
  // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
  // cannot be opened gives an empty string, not an error.
  std::ifstream f(p_chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(Writer3dm, HeaderAndEndMarkLength) {
  testsupport::TempFolder dossier;
  Donnees d;
  const std::string fichier = (dossier.path() / "sails.3dm").string();
  ASSERT_TRUE(ExporterListePolygones3dm(fichier, 0, d.polys, d.indices, d.calques, d.noms));
  const std::string octets = Lire(fichier);
  // Stops here on a truncated file; otherwise size() - 20 below could wrap around.
  ASSERT_GT(octets.size(), 44u);
  EXPECT_EQ(octets.substr(0, 32), "3D Geometry File Format       50");
  // The end mark: its code, its 8-byte chunk length 8, then the 8-byte length of the whole file.
  const std::string fin = octets.substr(octets.size() - 20);
  // The explicit length 12 is needed because the literal holds zero bytes, at which a plain C
  // string would end.
  EXPECT_EQ(fin.substr(0, 12), std::string("\xFF\x7F\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00", 12));
  // The length sits after the 4-byte code and the 8-byte chunk length, and it counts the end mark
  // itself.
  EXPECT_EQ(LireU64(fin, 12), octets.size());
  // Names are stored as UTF-16.
  EXPECT_NE(octets.find(std::string("T\0\xEA\0t\0e\0\0\0", 10)), std::string::npos);
  // Low byte first, two bytes per character: five letters give the ten bytes searched for.
  EXPECT_NE(octets.find(std::string("S\0e\0a\0m\0s\0", 10)), std::string::npos);
}

TEST(Writer3dm, OutOfRangeGivesTwoAndNoFile) {
  testsupport::TempFolder dossier;
  const std::string fichier = (dossier.path() / "bad.3dm").string();
  const char* calques[] = {"L"};
  const char* noms[] = {"p"};
  const int32_t nb[] = {2};
  const double xyz[] = {0, 0, 0, 1, 1, 1};
  // With a single layer, 0 is the sole valid index, so 1 is just past the end.
  const int32_t hors[] = {1};
  const int32_t negatif[] = {-1};
  EXPECT_EQ(fichier3dm::exportListePolygonesTo3dmFile(fichier.c_str(), 0, 1, calques, 1, nb, hors, noms, xyz), 2);
  EXPECT_EQ(fichier3dm::exportListePolygonesTo3dmFile(fichier.c_str(), 0, 1, calques, 1, nb, negatif, noms, xyz), 2);
  EXPECT_EQ(fichier3dm::exportListePolygonesTo3dmFile(fichier.c_str(), 0, 1, calques, 1, nb, negatif, noms, nullptr),
            2);
  // A negative layer count is refused even when there is no polyline to place on a layer.
  EXPECT_EQ(fichier3dm::exportListePolygonesTo3dmFile(fichier.c_str(), 0, -1, calques, 0, nb, hors, noms, xyz), 2);
  EXPECT_EQ(fichier3dm::exportListePolygonesTo3dmFile(nullptr, 0, 1, calques, 1, nb, hors, noms, xyz), 2);
  // The refusals above must happen before the file is created, or an empty or partial file would
  // be left behind.
  EXPECT_FALSE(std::filesystem::exists(fichier));
  // The same path with a valid index succeeds, which shows that the refusals came from the
  // arguments and not from the folder.
  const int32_t bon[] = {0};
  EXPECT_EQ(fichier3dm::exportListePolygonesTo3dmFile(fichier.c_str(), 0, 1, calques, 1, nb, bon, noms, xyz), 0);
  EXPECT_TRUE(std::filesystem::exists(fichier));
}

TEST(Writer3dm, UnwritableFolderGivesOneAndTheMessage) {
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogs;
  // Without a Fournisseur the default writer is loaded again by the export, and the support
  // address has to be set by hand.
  LibererTessaloop();
  SetContactSupportTessaloop("help@example.org");
  Donnees d;
  // The folder "missing" is not created, so opening the file fails; that gives code 1, distinct
  // from the 2 of bad arguments.
  const std::string fichier = (dossier.path() / "missing" / "x.3dm").string();
  EXPECT_FALSE(ExporterListePolygones3dm(fichier, 0, d.polys, d.indices, d.calques, d.noms));
  ASSERT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(dialogs.texts()[0],
            "Problem when exporting with Tessaloop.dll version: \"Trimora 3DM writer 1.0\" with error code \"1\"\n"
            "Please contact help@example.org");
  EXPECT_FALSE(std::filesystem::exists(fichier));
  LibererTessaloop();
}

// One chunk of the archive: its code, and its value (short chunks) or its data.
struct Morceau {
  uint32_t code = 0;
  // For a chunk with data this is the data's length; for a short chunk it is the value itself and
  // donnees stays empty.
  uint64_t valeur = 0;
  std::string donnees;
};

// The chunks one after another in p_octets[p_debut, p_fin); false when a length runs past the end.
bool Morceaux(const std::string& p_octets, size_t p_debut, size_t p_fin, std::vector<Morceau>& p_sortie) {
  size_t p = p_debut;
  while (p < p_fin) {
    // A chunk header is 4 bytes of code and 8 of value. The loop condition keeps this subtraction
    // from wrapping.
    if (p_fin - p < 12) return false;
    Morceau m;
    for (int i = 3; i >= 0; --i) m.code = (m.code << 8) | uint8_t(p_octets[p + size_t(i)]);
    m.valeur = LireU64(p_octets, p + 4);
    p += 12;
    // The top bit of the code marks a short chunk, with no data behind its header: 0x82000071 is
    // short, 0x20008050 is followed by its data.
    if ((m.code & 0x80000000u) == 0) {
      // Compared with the bytes left rather than by adding to p, since a huge length would
      // overflow the sum.
      if (m.valeur > p_fin - p) return false;
      m.donnees = p_octets.substr(p, size_t(m.valeur));
      p += size_t(m.valeur);
    }
    // Chunks are appended as they are read, so after a false return p_sortie still holds those
    // before the bad one.
    p_sortie.push_back(m);
  }
  return true;
}

// CRC-32 (the zlib one), written out here so that the test does not share the writer's code.
uint32_t Crc32(const std::string& p_octets) {
  // With no input the result is ~0xFFFFFFFF = 0, the value that AttendreCrcConteneur expects.
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : p_octets) {
    crc ^= uint8_t(c);
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t CrcFinal(const Morceau& p_m) {
  // The CRC is the last four bytes, lowest first. The data must hold at least four; both callers
  // check that beforehand.
  uint32_t crc = 0;
  for (int i = 3; i >= 0; --i) crc = (crc << 8) | uint8_t(p_m.donnees[p_m.donnees.size() - 4 + size_t(i)]);
  return crc;
}

// A chunk whose code asks for a CRC ends with the CRC of its own bytes.
void AttendreCrc(const Morceau& p_m) {
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_GE(p_m.donnees.size(), 4u);
  EXPECT_EQ(CrcFinal(p_m), Crc32(p_m.donnees.substr(0, p_m.donnees.size() - 4))) << std::hex << p_m.code;
}

// A record made only of nested chunks: they do not count in its CRC, which is the CRC of
// nothing; returns the nested chunks.
std::vector<Morceau> AttendreCrcConteneur(const Morceau& p_m) {
  std::vector<Morceau> contenu;
  // ASSERT needs a void function, so the check is an EXPECT followed by an explicit return;
  // without that return, size() - 4 would wrap.
  EXPECT_GE(p_m.donnees.size(), 4u);
  if (p_m.donnees.size() < 4) return contenu;
  EXPECT_TRUE(Morceaux(p_m.donnees, 0, p_m.donnees.size() - 4, contenu)) << std::hex << p_m.code;
  EXPECT_EQ(CrcFinal(p_m), 0u) << std::hex << p_m.code;
  return contenu;
}

TEST(Writer3dm, TablesInOrderAndRecordsWithTheirCrcs) {
  Donnees d;
  testsupport::TempFolder dossier;
  const std::string fichier = (dossier.path() / "tables.3dm").string();
  ASSERT_TRUE(ExporterListePolygones3dm(fichier, 0, d.polys, d.indices, d.calques, d.noms));
  const std::string octets = Lire(fichier);
  std::vector<Morceau> haut;
  // The chunks start after the 32 bytes of header text and run to the very end of the file.
  ASSERT_TRUE(Morceaux(octets, 32, octets.size(), haut));
  std::vector<uint32_t> codes;
  for (const Morceau& m : haut) codes.push_back(m.code);
  // Start section, properties, settings, then every table in the archive's order, the end mark.
  EXPECT_EQ(codes, (std::vector<uint32_t>{0x00000001, 0x10000014, 0x10000015, 0x10000016, 0x10000025, 0x10000010,
                                          0x10000023, 0x10000011, 0x10000018, 0x10000019, 0x10000020, 0x10000012,
                                          0x10000022, 0x10000021, 0x10000013, 0x10000026, 0x00007FFF}));
  // The comparison above does not stop the test, and the fixed positions below would run past a
  // shorter list.
  ASSERT_EQ(haut.size(), codes.size());

  // Properties: the toolkit version as a short chunk, the application record, the table's end.
  std::vector<Morceau> proprietes;
  ASSERT_TRUE(Morceaux(haut[1].donnees, 0, haut[1].donnees.size(), proprietes));
  ASSERT_EQ(proprietes.size(), 3u);
  EXPECT_EQ(proprietes[0].code, 0xA0000026u);
  EXPECT_EQ(proprietes[1].code, 0x20008024u);
  // The chunks whose CRC is checked in this test have bit 0x8000 set in their code.
  AttendreCrc(proprietes[1]);
  // The little-endian count 0x0F is 15: the 14 characters of "Trimora-Viewer", the application
  // that the read-back tests expect, and a terminator. The name follows in UTF-16.
  EXPECT_EQ(proprietes[1].donnees.substr(0, 9), std::string("\x10\x0F\0\0\0T\0r\0", 9));
  // This end chunk has the top bit set, so it is a short one and Morceaux looks for no data after
  // it.
  EXPECT_EQ(proprietes[2].code, 0xFFFFFFFFu);

  // Settings: units and tolerances, metres.
  std::vector<Morceau> reglages;
  ASSERT_TRUE(Morceaux(haut[2].donnees, 0, haut[2].donnees.size(), reglages));
  ASSERT_EQ(reglages.size(), 2u);
  EXPECT_EQ(reglages[0].code, 0x20008031u);
  AttendreCrc(reglages[0]);
  // Two little-endian 32-bit integers, 100 and 4.
  EXPECT_EQ(reglages[0].donnees.substr(0, 8), std::string("\x64\0\0\0\x04\0\0\0", 8));

  // One layer record per layer: the layer object alone.
  std::vector<Morceau> calques;
  ASSERT_TRUE(Morceaux(haut[7].donnees, 0, haut[7].donnees.size(), calques));
  // Two layers and the end of the table, which is why the loop stops before the last entry.
  ASSERT_EQ(calques.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(calques[i].code, 0x20008050u);
    const std::vector<Morceau> contenu = AttendreCrcConteneur(calques[i]);
    ASSERT_EQ(contenu.size(), 1u);
    EXPECT_EQ(contenu[0].code, 0x00027FFAu);
  }
  EXPECT_EQ(calques.back().code, 0xFFFFFFFFu);
  // One object record per polyline: its kind (curve), the object, its attributes, its end.
  std::vector<Morceau> objets;
  ASSERT_TRUE(Morceaux(haut[14].donnees, 0, haut[14].donnees.size(), objets));
  // Three polylines and the end of the table.
  ASSERT_EQ(objets.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(objets[i].code, 0x20008070u);
    const std::vector<Morceau> contenu = AttendreCrcConteneur(objets[i]);
    ASSERT_EQ(contenu.size(), 4u);
    EXPECT_EQ(contenu[0].code, 0x82000071u);
    EXPECT_EQ(contenu[0].valeur, 4u);
    EXPECT_EQ(contenu[1].code, 0x00027FFAu);
    EXPECT_EQ(contenu[2].code, 0x02008072u);
    AttendreCrc(contenu[2]);
    EXPECT_EQ(contenu[3].code, 0x8200007Fu);
  }
  EXPECT_EQ(objets.back().code, 0xFFFFFFFFu);
  // Every other table is empty: only its end.
  for (size_t i : {3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15}) {
    // The positions left out are 0 and 16, the start section and the end mark, and the four tables
    // examined above: 1, 2, 7 and 14.
    std::vector<Morceau> vide;
    ASSERT_TRUE(Morceaux(haut[i].donnees, 0, haut[i].donnees.size(), vide));
    ASSERT_EQ(vide.size(), 1u);
    EXPECT_EQ(vide[0].code, 0xFFFFFFFFu);
  }
}

TEST(Writer3dm, ShortPolylineIsLeftOut) {
  const char* calques[] = {"L"};
  const char* noms[] = {"one", "two"};
  // The first polyline has a single point, too few for a curve; the second has two, which is
  // enough.
  const int32_t nb[] = {1, 2};
  const int32_t idx[] = {0, 0};
  const double xyz[] = {9, 9, 9, 0, 0, 0, 1, 1, 1};
  const std::string avec = fichier3dm::Construire3dm(1, calques, 2, nb, idx, noms, xyz);
  // Searched as UTF-16, the form in which a kept name would appear in the bytes.
  EXPECT_EQ(avec.find(std::string("o\0n\0e\0", 6)), std::string::npos);
  EXPECT_NE(avec.find(std::string("t\0w\0o\0", 6)), std::string::npos);
}

// ---- Read back by the reference reader ----

constexpr const char* kSkipReadBack =
    "3DM read-back skipped: Node.js or the rhino3dm package is missing (run scripts/install-deps.sh)";

std::filesystem::path DossierCheck3dm() {
  // From tests/files/ the three parent steps lead to the root of the source tree. Moving this file
  // to another depth would make the reader look missing and the read-back tests skip.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "check3dm";
}

bool Executer(const std::string& p_commande) {
  // Going through the shell is what makes the redirections and quotes in the commands work.
  // LireAvecReference relies on a false result when the command fails.
  return LancerProcessusEtAttendre("/bin/sh", std::vector<std::string>{"-c", p_commande}, 0, "", false, true, 60000);
}

// The reader's JSON summary of the file (what it printed, empty when it printed nothing),
// or nothing when the reader is not installed.
std::optional<std::string> LireAvecReference(const std::filesystem::path& p_fichier,
                                             const std::filesystem::path& p_sortie) {
  const std::filesystem::path outil = DossierCheck3dm();
  if (!Executer("command -v node >/dev/null 2>&1") ||
      !std::filesystem::exists(outil / "node_modules" / "rhino3dm"))
    return std::nullopt;
  // Error output goes to the same file, so a failing reader shows its message in the comparison
  // instead of passing unseen. The quotes allow spaces in paths, as in "My Sail.v2.3dm"; a path
  // must not hold a single quote.
  Executer("node '" + (outil / "read3dm.js").string() + "' '" + p_fichier.string() + "' > '" + p_sortie.string() +
           "' 2>&1");
  return Lire(p_sortie);
}

// The reader prints numbers the shortest way that reads back to the same double.
std::string JsonNombre(double p_valeur) {
  char tampon[64];
  // to_chars writes no terminator, hence the string built from the two ends. The widened float
  // 0.1f, for example, gives 0.10000000149011612.
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, p_valeur);
  return std::string(tampon, fin.ptr);
}

struct PolyligneAttendue {
  std::string nom;  // UTF-8
  // Position in the list of layers given to ResumeAttendu.
  int calque = 0;
  std::vector<double> coords;
};

// The reader's summary of a file holding these layers and polylines, as read3dm.js prints it.
std::string ResumeAttendu(const std::vector<std::string>& p_calques, const std::vector<PolyligneAttendue>& p_polys) {
  // The texts are compared whole, so the order of keys and the lack of spaces count. Names are
  // inserted unescaped and must hold no quote or backslash.
  std::string json = "{\"archiveVersion\":50,\"application\":\"Trimora-Viewer\",\"unit\":\"Meters\",\"layers\":[";
  for (size_t i = 0; i < p_calques.size(); ++i) json += (i ? ",\"" : "\"") + p_calques[i] + "\"";
  json += "],\"objects\":[";
  for (size_t i = 0; i < p_polys.size(); ++i) {
    const PolyligneAttendue& p = p_polys[i];
    json += std::string(i ? "," : "") + "{\"type\":\"PolylineCurve\",\"name\":\"" + p.nom +
            "\",\"layerIndex\":" + std::to_string(p.calque) + ",\"points\":[";
    // Written as k + 2 < size() so that an empty list gives no point, where size() - 2 would wrap.
    for (size_t k = 0; k + 2 < p.coords.size(); k += 3)
      json += std::string(k ? "," : "") + "[" + JsonNombre(p.coords[k]) + "," + JsonNombre(p.coords[k + 1]) + "," +
              JsonNombre(p.coords[k + 2]) + "]";
    json += "]}";
  }
  return json + "]}\n";
}

// The points Poly() makes, widened to doubles.
std::vector<double> CoordsPoly(int p_n, float p_z) {
  std::vector<double> c;
  for (int i = 0; i < p_n; ++i) {
    // The product is made in float before widening: for i = 1 the file holds double(0.1f), which
    // differs from the double 0.1.
    c.push_back(double(float(i) * 0.1f));
    c.push_back(double(float(i) + 0.5f));
    c.push_back(double(p_z));
  }
  return c;
}

TEST(Writer3dmReadBack, LayersAndPolylinesAsWritten) {
  testsupport::TempFolder dossier;
  LibererTessaloop();
  Donnees d;
  const std::filesystem::path fichier = dossier.path() / "sails.3dm";
  ASSERT_TRUE(ExporterListePolygones3dm(fichier.string(), 0, d.polys, d.indices, d.calques, d.noms));
  const std::optional<std::string> json = LireAvecReference(fichier, dossier.path() / "summary.json");
  if (!json) GTEST_SKIP() << kSkipReadBack;
  // The accented letter has now been through each form: byte 0xEA, UTF-16 unit 0x00EA, and here
  // the UTF-8 pair C3 AA.
  EXPECT_EQ(*json, ResumeAttendu({"Seams", "Outline"}, {{"a", 0, CoordsPoly(3, 1.25f)},
                                                        {"b", 1, CoordsPoly(2, -2.0f)},
                                                        {"T\xC3\xAAte", 1, CoordsPoly(50, 0.3f)}}));
}

// Edge cases the reader must still read in full: a layer no polyline uses, a polyline of one
// point (left out), no polyline at all, non-ASCII names and empty names.
TEST(Writer3dmReadBack, EdgeCasesReadInFull) {
  struct Cas {
    const char* titre;
    std::vector<std::string> calques;  // Windows-1252
    std::vector<std::string> noms;     // Windows-1252
    std::vector<int32_t> nbPoints;
    std::vector<int32_t> indices;
    std::vector<std::string> calquesUtf8;
    std::vector<PolyligneAttendue> attendues;
  };
  std::vector<double> xyz;
  // Four points with coordinates from -1.0 to 1.75 in steps of 0.25, which are exact in binary.
  for (int i = 0; i < 12; ++i) xyz.push_back(0.25 * i - 1.0);
  const std::vector<double> premiers6(xyz.begin(), xyz.begin() + 6);
  // Points 1 and 2: a polyline that is left out still uses up its coordinates, so the one after it
  // starts 3 doubles further on.
  const std::vector<double> apres1(xyz.begin() + 3, xyz.begin() + 9);
  const std::vector<double> suivants6(xyz.begin() + 6, xyz.end());
  // In the first case "one" takes point 0 and is dropped, and "two" must read (-0.25, 0, 0.25) and
  // (0.5, 0.75, 1). The last case crosses the layer indices, so a writer that ignored them would
  // be noticed.
  const std::vector<Cas> cas = {
      {"unused layer and single point", {"Empty", "Used"}, {"one", "two"}, {1, 2}, {1, 1},
       {"Empty", "Used"}, {{"two", 1, apres1}}},
      {"no polyline", {"Only"}, {}, {}, {}, {"Only"}, {}},
      {"accents and empty name", {"Voil\xE9", "\x80"}, {"", "\xE9t\xE9"}, {2, 2}, {1, 0},
       {"Voil\xC3\xA9", "\xE2\x82\xAC"}, {{"", 1, premiers6}, {"\xC3\xA9t\xC3\xA9", 0, suivants6}}},
  };
  testsupport::TempFolder dossier;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.titre);
    // These pointers refer to the strings of c, which outlive the call below.
    std::vector<const char*> calques, noms;
    for (const std::string& s : c.calques) calques.push_back(s.c_str());
    for (const std::string& s : c.noms) noms.push_back(s.c_str());
    // The same name serves each case, so an export must replace what the previous one left.
    const std::filesystem::path fichier = dossier.path() / "edge.3dm";
    // Calls the writer directly because the names are already Windows-1252 bytes. With no polyline
    // the vectors are empty and data() may be null, which must still give 0.
    ASSERT_EQ(fichier3dm::exportListePolygonesTo3dmFile(fichier.c_str(), 0, int32_t(calques.size()), calques.data(),
                                                        int32_t(noms.size()), c.nbPoints.data(), c.indices.data(),
                                                        noms.data(), xyz.data()),
              0);
    const std::optional<std::string> json = LireAvecReference(fichier, dossier.path() / "edge.json");
    if (!json) GTEST_SKIP() << kSkipReadBack;
    EXPECT_EQ(*json, ResumeAttendu(c.calquesUtf8, c.attendues));
  }
}

TEST(Writer3dmReadBack, OnePolygonFormNamedAfterTheFile) {
  testsupport::TempFolder dossier;
  LibererTessaloop();
  const std::filesystem::path fichier = dossier.path() / "My Sail.v2.3dm";
  // The space in the name also passes through the quoted shell command of LireAvecReference.
  ASSERT_TRUE(ExporterPolygone3dVers3dm(fichier.string(), *Poly(4, -0.75f)));
  const std::optional<std::string> json = LireAvecReference(fichier, dossier.path() / "summary.json");
  if (!json) GTEST_SKIP() << kSkipReadBack;
  EXPECT_EQ(*json, ResumeAttendu({"My Sail.v2"}, {{"My Sail.v2", 0, CoordsPoly(4, -0.75f)}}));
}

}  // namespace tessaloop_test
