/*
 * Checks how a flat panel is written to and read from FLI and FOR files, both made of 16-bit words
 * with the high byte first. Writing tests fill a panel, export it and compare slices of the file's
 * words with expected lists. Reading tests build a word list by hand, damage it where needed, put
 * it on disk and load it with LireLectra. Length words in the files count bytes while the tests
 * index words, hence the factors of two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/rw_liste_bezier.h"
#include "image_base_fixtures.h"
#include "platform/exceptions.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/lectra_mots.h"
#include "support/temp_folder.h"

namespace image_base_lectra_test {

namespace {

using flat_test::remplir;
using Mots = std::vector<int32_t>;

std::vector<uint8_t> octetsDe(const std::string& p_nom) {
  std::ifstream f(p_nom, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The file's words read high byte first, signed.
Mots motsDe(const std::string& p_nom) {
  // Whole pairs only: an odd last byte is dropped and an empty file gives an empty list. The
  // int16_t cast brings the sign back, so bytes FF F8 become -8.
  const std::vector<uint8_t> o = octetsDe(p_nom);
  Mots m;
  for (size_t i = 0; i + 1 < o.size(); i += 2) m.push_back(int16_t(uint16_t(o[i] << 8 | o[i + 1])));
  return m;
}

// Keeps the low 16 bits of each value: 0x8000 and -32768 write the same bytes, 80 00, and motsDe
// reads both as -32768.
void ecrireMots(const std::string& p_nom, const Mots& p_mots) {
  std::ofstream f(p_nom, std::ios::binary);
  for (int32_t w : p_mots) {
    const uint16_t v = uint16_t(w);
    f.put(char(v >> 8));
    f.put(char(v & 0xFF));
  }
}

Mots tranche(const Mots& m, size_t debut, size_t n) { return Mots(m.begin() + long(debut), m.begin() + long(debut + n)); }

// The 10 × 4 panel: outline with a second-kind vertex, a tracing, a cut, a mark and an
// isolated point.
void panneauComplet(t_ImageBase& p) {
  remplir(p, {{1, 1, 0, 0}, {2, 1, 10, 0}, {1, 1, 10, 4}, {1, 1, 0, 4},
              {3, 1, 2, 1}, {3, 5, 8, 1}, {8, 1, 2, 3}, {8, 5, 8, 3}, {4, 1, 5, 2}, {7, 1, 1, 2}});
  p.Verifi();
}

// A FOR file of the header, the given records and the end record; header word 0 set.
Mots fichierFOR(std::initializer_list<Mots> p_records) {
  // The header takes 71 words, 142 bytes. Word 0 is set before the end record is added, so 2 *
  // size + 2 is the byte offset of that record's second word: 144 with no records, in a file of
  // 146 bytes.
  Mots m(71, 0);
  m[1] = 140;
  for (const Mots& r : p_records) m.insert(m.end(), r.begin(), r.end());
  m[0] = int32_t(2 * m.size() + 2);
  m.push_back(0);
  m.push_back(-28);
  return m;
}

// The first word is the group's length in bytes: four leading words, five per point and five
// closing zeros make 9 + 5n words, hence 18 + 10n.
Mots groupeFOR(int32_t p_code, std::initializer_list<std::pair<int32_t, Mots>> p_points) {
  const int32_t n = int32_t(p_points.size());
  Mots m{18 + 10 * n, 0, p_code, 0};
  for (const auto& [code, xy] : p_points) m.insert(m.end(), {xy[0], xy[1], code, 0x8000, 0x8000});
  m.insert(m.end(), {0, 0, 0, 0, 0});
  return m;
}

// Fourteen words, so the length is 28. Word 3 is the record kind, word 7 the X offset, words 10
// and 12 the scales. Word 5 stays at 142, the offset of a group placed right after the header,
// wherever the record ends up.
Mots transformFOR(int32_t p_echelleX, int32_t p_echelleY, int32_t p_offsetX = 0) {
  return {28, -28, 1, 3, 0, 142, 0, p_offsetX, 0, 0, p_echelleX, 1, p_echelleY, 1};
}

}  // namespace

// Letters of either case count 1 to 26, digits 30 to 39, and a space, an underscore or a missing
// character 0, in base 40: "AB9" is 1 * 1600 + 2 * 40 + 39 = 1719. "ZZZ" gives 42666, which wraps
// to a negative signed word.
TEST(LectraNameCode, PacksThreeCharacters) {
  struct Cas { const char* nom; size_t debut; int32_t code; };
  for (const Cas& c : {Cas{"AB9", 0, 1719}, Cas{"   ", 0, 0}, Cas{"ZZZ", 0, 42666 - 65536},
                       Cas{"ab9", 0, 1719}, Cas{"AB", 0, 1680}, Cas{"xxAB9", 2, 1719}, Cas{"_", 0, 0}})
    EXPECT_EQ(lectra::codeNom3(c.nom, c.debut), c.code) << c.nom;
}

// ---- FLI ----

TEST(LectraFLI, ThreeOutlinePointsCloseTheirRing) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}});
  const std::string nom = dossier / "a.fli";
  p.EcrireLectraFLI(nom);
  const Mots m = motsDe(nom);
  // Table entries start at word 37 and take 8 bytes. Their first two words are byte distances to
  // the previous and next entry: the first point goes +16 back round to the third, and the third
  // goes -16 on to the first.
  EXPECT_EQ(tranche(m, 37, 2), (Mots{16, 8}));
  EXPECT_EQ(tranche(m, 41, 2), (Mots{-8, 8}));
  EXPECT_EQ(tranche(m, 45, 2), (Mots{-8, -16}));
}

TEST(LectraFLI, WritesHeaderTableAndBlocks) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  // Outline with an arc of two points, then a cut point written as type 3.
  remplir(p, {{1, 1, 0, 0}, {1, 4, 10, 0}, {5, 1, 11, 2}, {5, 1, 10, 4}, {1, 1, 0, 4},
              {8, 1, 2, 1}, {8, 5, 3, 2}});
  p.Verifi();
  const std::string nom = dossier / "b.fli";
  p.EcrireLectraFLI(nom);
  const Mots m = motsDe(nom);
  const std::vector<uint8_t> o = octetsDe(nom);
  // Seven points make five entries: the two arc points have none of their own and travel in the
  // block of the vertex that opens the arc.
  const int32_t nc = 3, ni = 2;
  ASSERT_EQ(m[1], 72 + 8 * (nc + ni));
  // A coordinate is stored as value * 10000 / unit and must fit a signed word. The largest, 11,
  // gives 27500 in unit 4 but would give 36667 in unit 3, beyond 32767.
  EXPECT_EQ(m[28], p.f_unite);
  EXPECT_EQ(m[28], 4);  // integer part of 11 / 3.276, plus 1
  EXPECT_EQ(m[35], nc);
  EXPECT_EQ(m[36], ni);
  // The header repeats the name code of the path's first nine characters.
  EXPECT_EQ(tranche(m, 3, 3), tranche(m, 6, 3));
  EXPECT_EQ(m[3], lectra::codeNom3(nom, 0));
  // Type and mode low byte first: the second outline point is 01 00, 04 00; a cut is 03 00.
  const size_t t1 = 2 * (37 + 4 + 2);
  EXPECT_EQ((std::vector<uint8_t>(o.begin() + long(t1), o.begin() + long(t1) + 4)), (std::vector<uint8_t>{1, 0, 4, 0}));
  const size_t t3 = 2 * (37 + 12 + 2);
  EXPECT_EQ((std::vector<uint8_t>(o.begin() + long(t3), o.begin() + long(t3) + 2)), (std::vector<uint8_t>{3, 0}));
  // Data area: two zero words, then blocks of 6 bytes, 14 for the arc start (two arc points).
  const size_t d = 37 + 4 * (nc + ni);
  // A block's length includes its own word: 2 bytes plus 4 per point.
  const Mots attendu{0, 0, 6, 0, 0, 14, 25000, 0, 27500, 5000, 25000, 10000, 6, 0, 10000,
                     6, 5000, 2500, 6, 7500, 5000};
  EXPECT_EQ(tranche(m, d, attendu.size()), attendu);
  // Word 0 counts bytes up to the last block, 2 * (57 + 21) = 156, without the five closing zeros.
  EXPECT_EQ(m[0], int32_t(2 * (d + attendu.size())));
  EXPECT_EQ(m.size(), d + attendu.size() + 5);
  EXPECT_EQ(tranche(m, m.size() - 5, 5), (Mots{0, 0, 0, 0, 0}));
}

TEST(LectraFLI, RoundTripsOutlineArcAndTracing) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {1, 4, 10.12345f, 0}, {5, 1, 11.5f, 2.25f}, {1, 1, 10, 4}, {1, 1, 0, 4.5f},
              {3, 1, 2, 1}, {3, 4, 3, 1.5f}, {6, 1, 4, 2}, {3, 5, 5, 1}, {4, 1, 6, 3}, {7, 1, 1, 3}});
  p.Verifi();
  const std::string nom = dossier / "c.fli";
  p.EcrireLectraFLI(nom);

  t_ImageBase lu;
  lu.LireLectra(nom, ".fli");
  ASSERT_EQ(lu.Count(), p.Count());
  // One stored step, 0.0004 here since 11.5 gives unit 4. 10.12345 scales to about 25308.6, so it
  // cannot come back exactly from an integer.
  const float tolerance = float(p.f_unite) / 10000;
  for (int32_t i = 0; i < p.Count(); ++i) {
    const t_pointSordi a = p.get_element(i), b = lu.get_element(i);
    EXPECT_EQ(b.Tipe, a.Tipe) << i;
    EXPECT_EQ(b.Mode, a.Mode) << i;
    EXPECT_NEAR(b.X, a.X, tolerance) << i;
    EXPECT_NEAR(b.Y, a.Y, tolerance) << i;
  }
  EXPECT_EQ(lu.f_unite, p.f_unite);
  // Arc points are in neither count: eleven points less one arc point in the outline and one in
  // the tracing leave 4 and 5.
  EXPECT_EQ(lu.f_NpointsContour, 4);
  EXPECT_EQ(lu.f_NpointsInterne, 5);
}

TEST(LectraFLI, ReadsTypeWordsLowByteFirst) {
  testsupport::TempFolder dossier;
  Mots m(37, 0);
  m[1] = 72 + 8;
  m[28] = 10;
  // Entry: links, type 0x0101 (257, read as 1), mode 01 00.
  m.insert(m.end(), {0, 0, 0x0101, 0x0100, 0, 0, 6, 1000, -2000});
  m[0] = int32_t(2 * m.size());
  m.insert(m.end(), {0, 0, 0, 0, 0});
  const std::string nom = dossier / "d.FLI";
  ecrireMots(nom, m);
  t_ImageBase p;
  p.LireLectra(nom, ".FLI");
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.get_element(0).Tipe, 1);
  EXPECT_EQ(p.get_element(0).Mode, 1);
  EXPECT_FLOAT_EQ(p.get_element(0).X, 1);
  EXPECT_FLOAT_EQ(p.get_element(0).Y, -2);
}

TEST(LectraFLI, TooLargePanelWritesNoFile) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  // 5000 entries of 8 bytes and as many blocks of 6 come to about 70000 bytes, more than the
  // 16-bit length in word 0 can hold.
  for (int32_t i = 0; i < 5000; ++i) p.Ajoute(1, 1, float(i % 100), float(i / 100));
  const std::string nom = dossier / "grand.fli";
  try {
    p.EcrireLectraFLI(nom);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Panel too large for the FLI format");
  }
  EXPECT_FALSE(std::filesystem::exists(nom));
}

// Bad files raise the input/output error; what was read before stays.
TEST(LectraFLI, BadFilesRaiseInOutError) {
  testsupport::TempFolder dossier;
  // Leaves off the five closing zeros, so that each case can add them or not, and sets word 0 from
  // the words really present.
  auto fichier = [](std::initializer_list<int32_t> donnees, int32_t entrees) {
    Mots m(37, 0);
    m[1] = 72 + 8 * entrees;
    m[28] = 1;
    for (int32_t e = 0; e < entrees; ++e) m.insert(m.end(), {0, 0, 0x0100, 0x0100});
    m.insert(m.end(), {0, 0});
    m.insert(m.end(), donnees);
    m[0] = int32_t(2 * m.size());
    return m;
  };
  struct Cas { const char* quoi; Mots mots; int32_t pointsGardes; };
  Mots coupe = fichier({6, 1, 1}, 1);  // no end words
  Mots tropDeBlocs = fichier({6, 1, 1, 6, 2, 2}, 1);
  tropDeBlocs.insert(tropDeBlocs.end(), {0, 0, 0, 0, 0});
  Mots blocLong = fichier({40, 1, 1}, 1);
  blocLong.insert(blocLong.end(), {0, 0, 0, 0, 0});
  // Word 1 puts the end of the table near byte 600 in a file of 74 bytes, so no point is kept.
  Mots enteteLong(37, 0);
  enteteLong[0] = 400;
  enteteLong[1] = 600;
  const std::vector<Cas> cas{{"ends early", coupe, 1}, {"blocks beyond the table", tropDeBlocs, 1},
                             {"block past the file", blocLong, 1}, {"header past the file", enteteLong, 0}};
  for (const Cas& c : cas) {
    const std::string nom = dossier / "e.fli";
    ecrireMots(nom, c.mots);
    t_ImageBase p;
    EXPECT_THROW(p.LireLectra(nom, ".fli"), EInOutError) << c.quoi;
    EXPECT_EQ(p.Count(), c.pointsGardes) << c.quoi;
  }
  t_ImageBase p;
  EXPECT_THROW(p.LireLectra(dossier / "absent.fli", ".fli"), EInOutError);
}

// ---- FOR ----

TEST(LectraFOR, WritesCentredCoordinatesWithTheirUnits) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  panneauComplet(p);
  const std::vector<t_pointSordi> avant = p.Points();
  const std::string nom = dossier / "PANEL1.FOR";
  p.EcrireLectraFOR(nom);
  EXPECT_EQ(p.Points(), avant);  // the panel stays in place

  const Mots m = motsDe(nom);
  EXPECT_EQ(m[1], 140);
  // P, A, N are 16, 1, 14 and E, L, 1 are 5, 12, 31. The third code is 0: neither the folder nor
  // the extension enters the name.
  EXPECT_EQ(tranche(m, 2, 3), (Mots{16 * 1600 + 1 * 40 + 14, 5 * 1600 + 12 * 40 + 31, 0}));
  EXPECT_EQ(tranche(m, 5, 3), tranche(m, 2, 3));
  // Complements of 49999 and 19999 (−50000 and −20000), then 50000 and 20000, as two
  // words each: the integer part of v / 65536, then the rest.
  EXPECT_EQ(tranche(m, 28, 8), (Mots{0, int16_t(-50000), 0, -20000, 0, int16_t(50000), 0, 20000}));
  // Outline group: four points centred, in units 3 (x) and 2 (y).
  const Mots groupe{58, 0, 1, 0,
                    -16667, -10000, 0x2121, -32768, -32768,
                    16667, -10000, 0x2121, -32768, -32768,
                    16667, 10000, 0x2121, -32768, -32768,
                    -16667, 10000, 0x2121, -32768, -32768,
                    0, 0, 0x1111, 0, 0,
                    28, -58, 1, 3, 0, 142, 0, 0, 0, 0, 3, 1, 2, 1};
  // A record opens with its length, then minus the length of the record before: 58 and 0 for the
  // group, 28 and -58 for its transform. The type 2 vertex gets the same code, 0x2121, as the
  // others. x = 5 is stored as 50000 / 3 = 16667, and the transform's scales 3 and 2 undo the
  // division.
  EXPECT_EQ(tranche(m, 71, groupe.size()), groupe);
  // Then marking, tracing, cut and isolated groups, each linked back to the transform before.
  size_t r = 71 + groupe.size();
  for (auto [code, n] : {std::pair{0x1008, 1}, {0x2001, 2}, {0x1001, 2}, {0x3001, 1}}) {
    EXPECT_EQ(tranche(m, r, 4), (Mots{18 + 10 * n, -28, code, 0})) << code;
    EXPECT_EQ(m[r + 4 + 5 * size_t(n) + 5 + 5], int32_t(2 * r)) << code;  // transform: its group's offset
    r += 4 + 5 * size_t(n) + 5 + 14;
  }
  EXPECT_EQ(tranche(m, r, 2), (Mots{0, -28}));
  EXPECT_EQ(m.size(), r + 2);
  EXPECT_EQ(m[0], int32_t(2 * r + 2));
}

TEST(LectraFOR, ReadsBackCentred) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  panneauComplet(p);
  const std::string nom = dossier / "rond.for";
  p.EcrireLectraFOR(nom);
  t_ImageBase lu;
  lu.LireLectra(nom, ".for");
  struct Attendu { int32_t tipe, mode; float x, y; };
  // Points come back in file order, the mark before the tracing, and shifted by (-5, -2), the
  // panel's centre. The type 2 vertex returns as type 1.
  const std::vector<Attendu> attendu{{1, 1, -5, -2}, {1, 1, 5, -2}, {1, 1, 5, 2}, {1, 1, -5, 2},
                                     {4, 1, 0, 0},   {3, 1, -3, -1}, {3, 5, 3, -1}, {8, 1, -3, 1},
                                     {8, 5, 3, 1},   {7, 1, -4, 0}};
  ASSERT_EQ(lu.Count(), int32_t(attendu.size()));
  for (size_t i = 0; i < attendu.size(); ++i) {
    const t_pointSordi q = lu.get_element(int32_t(i));
    EXPECT_EQ(q.Tipe, attendu[i].tipe) << i;
    EXPECT_EQ(q.Mode, attendu[i].mode) << i;
    EXPECT_NEAR(q.X, attendu[i].x, 3e-4) << i;  // one stored step of unit 3
    EXPECT_NEAR(q.Y, attendu[i].y, 2e-4) << i;
  }
}

TEST(LectraFOR, PanelWithoutInternalPointsWritesOneGroup) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  flat_test::rectangle2x1(p);
  p.Verifi();
  const std::string nom = dossier / "r.for";
  p.EcrireLectraFOR(nom);
  // Header 142, group 18 + 10 * 5, transform 28, end record 4. An empty group with its transform
  // would add another 46 bytes.
  EXPECT_EQ(octetsDe(nom).size(), 142u + 46 + 10 * 5 + 4);
}

TEST(LectraFOR, ArcCodeInMarkingGroupAddsNothingAndTransformsScaleOwnPoints) {
  testsupport::TempFolder dossier;
  // 0x2121 is a plain vertex, 0x2123 one that opens an arc (mode 4) and 0x2222 an arc point (type
  // 5). The lone 0x2222 in the marking group is dropped, which leaves four points.
  const Mots m = fichierFOR({groupeFOR(1, {{0x2121, {100, 200}}, {0x2123, {300, 200}}, {0x2222, {400, 300}},
                                           {0x2121, {100, 400}}}),
                             transformFOR(2, 3, 10000),
                             groupeFOR(0x1008, {{0x2222, {50, 50}}}),
                             transformFOR(5, 5)});
  const std::string nom = dossier / "g.for";
  ecrireMots(nom, m);
  t_ImageBase p;
  p.LireLectra(nom, "for");
  ASSERT_EQ(p.Count(), 4);
  // X = (2·x + 10000) / 10000, Y = 3·y / 10000, scaled once only.
  const std::vector<t_pointSordi> q = p.Points();
  EXPECT_FLOAT_EQ(q[0].X, 1.02f);
  EXPECT_FLOAT_EQ(q[0].Y, 0.06f);
  EXPECT_EQ(q[1].Mode, 4);
  EXPECT_EQ(q[2].Tipe, 5);
  EXPECT_FLOAT_EQ(q[2].X, 1.08f);
  EXPECT_FLOAT_EQ(q[3].Y, 0.12f);
}

TEST(LectraFOR, SkipsKindsFourAndFiveAndStopsAtOtherKinds) {
  testsupport::TempFolder dossier;
  const Mots groupe = groupeFOR(0x2001, {{0x2121, {10000, 0}}, {0x2121, {20000, 0}}});
  // The fourth word is the record kind. Skipping must follow the length word: saut4 has 12 bytes,
  // and its last two words, 7 and 7, would pass for the start of a record if just four words were
  // skipped.
  const Mots saut4{12, -28, 0, 4, 7, 7}, saut5{8, -12, 0, 5};
  const Mots inconnu{8, -8, 0, 9};
  {
    const Mots m = fichierFOR({saut4, groupe, transformFOR(1, 1), saut5, groupeFOR(1, {{0x2121, {0, 0}}}),
                               transformFOR(1, 1)});
    ecrireMots(dossier / "s.for", m);
    t_ImageBase p;
    p.LireLectra(dossier / "s.for", ".FOR");
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.get_element(1).Mode, 5);  // end of the tracing
    EXPECT_EQ(p.get_element(2).Tipe, 1);
  }
  {
    // After an unknown kind the rest is ignored, end word or not; what was read is cleaned.
    Mots m = fichierFOR({groupeFOR(0x2001, {{0x2121, {10000, 0}}, {0x2121, {10000, 0}}, {0x2121, {20000, 0}}}),
                         transformFOR(1, 1), inconnu, groupeFOR(1, {{0x2121, {0, 0}}})});
    // Cuts the end record and the last word of the final group. The file is too short, yet no
    // error comes, because reading has already stopped at kind 9.
    m.resize(m.size() - 3);
    ecrireMots(dossier / "i.for", m);
    t_ImageBase p;
    p.LireLectra(dossier / "i.for", ".FOR");
    ASSERT_EQ(p.Count(), 2);  // the double removed
    EXPECT_EQ(p.get_element(1).Mode, 5);
    EXPECT_EQ(p.f_NpointsInterne, 2);
  }
}

TEST(LectraFOR, BadFilesRaiseInOutError) {
  testsupport::TempFolder dossier;
  Mots coupe = fichierFOR({groupeFOR(1, {{0x2121, {100, 0}}, {0x2121, {200, 0}}}), transformFOR(1, 1)});
  // Cuts the end record and the last two words of the transform; the group before it is whole, so
  // its two points stay.
  coupe.resize(coupe.size() - 4);
  Mots groupeLong = fichierFOR({groupeFOR(1, {{0x2121, {100, 0}}})});
  // Word 71 is the group's length. It now announces 40 points where one is present, and not even
  // that one is kept.
  groupeLong[71] = 18 + 10 * 40;
  struct Cas { const char* quoi; Mots mots; int32_t pointsGardes; };
  for (const Cas& c : {Cas{"ends early", coupe, 2}, Cas{"group past the file", groupeLong, 0}}) {
    ecrireMots(dossier / "b.for", c.mots);
    t_ImageBase p;
    EXPECT_THROW(p.LireLectra(dossier / "b.for", ".for"), EInOutError) << c.quoi;
    EXPECT_EQ(p.Count(), c.pointsGardes) << c.quoi;
  }
}

TEST(LectraFOR, CanvasPanelRebuildsItsChains) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  panneauComplet(p);
  p.EcrireLectraFOR(dossier / "c.for");
  t_ImageBase_canvas c;
  c.LireLectra(dossier / "c.for", ".for");
  // The points became the outline and line chains.
  EXPECT_EQ(c.Count(), 0);
  ASSERT_NE(c.contour(), nullptr);
  ASSERT_NE(c.decoupes_internes(), nullptr);
  EXPECT_EQ(c.decoupes_internes()->Count(), 1);
}

}  // namespace image_base_lectra_test
