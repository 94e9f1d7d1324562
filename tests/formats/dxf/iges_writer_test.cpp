/*
 * Checks the IGES file made from a list of polylines, each written as an entity of type 126, a
 * B-spline curve of degree 1. The text is produced in a memory stream, split at its line ends and
 * compared with lines rebuilt by the helpers. What the tests mostly guard are the cross
 * references: directory lines give the start and length of their parameter data, parameter lines
 * point back to their directory entry, and the last line holds the length of the other sections.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dxf/fichierIGES.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"

namespace {

using Lines = std::vector<std::string>;

t_liste_vect3 polyligne(std::initializer_list<t_vect3> p_points) {
  t_liste_vect3 liste;
  for (const t_vect3& p : p_points) liste.ajouter(p);
  return liste;
}

// Points run along x at 0, 1, 2 and so on, for tests where only the number of points matters.
t_liste_vect3 polyligneDe(int p_nbPoints) {
  t_liste_vect3 liste;
  for (int i = 0; i < p_nbPoints; ++i) liste.ajouter({float(i), 0, 0});
  return liste;
}

// The file's lines without their CR LF; every line must have one.
Lines lignesIGES(const std::vector<t_liste_vect3>& p_polylignes, const std::string& p_nom = "RIG") {
  TMemoryStream s;
  EcrireFichierIGES(s, p_polylignes, p_nom);
  // The stream's bytes have no terminating zero, so the length must be passed.
  const std::string texte(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size()));
  Lines lignes;
  size_t debut = 0;
  while (debut < texte.size()) {
    const size_t fin = texte.find("\r\n", debut);
    if (fin == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      // Going on would set debut to npos + 2, which wraps round to 1, and the loop would never
      // end.
      break;
    }
    lignes.push_back(texte.substr(debut, fin - debut));
    debut = fin + 2;
  }
  return lignes;
}

// A line as the file must hold it: data padded to column 72, the section letter, the
// sequence number right-aligned in columns 74 to 80.
std::string ligne(const std::string& p_donnees, char p_section, int p_sequence) {
  // The data must be at most 72 characters. Anything longer makes the unsigned subtraction wrap,
  // and building the string of blanks throws.
  std::string l = p_donnees + std::string(72 - p_donnees.size(), ' ') + p_section;
  const std::string seq = std::to_string(p_sequence);
  return l + std::string(7 - seq.size(), ' ') + seq;
}

// A Parameter Data line: the data, then the Directory Entry pointer ending at column 72.
std::string ligneP(const std::string& p_donnees, int p_renvoi, int p_sequence) {
  const std::string r = std::to_string(p_renvoi);
  return ligne(p_donnees + std::string(72 - p_donnees.size() - r.size(), ' ') + r, 'P', p_sequence);
}

// Index 72 is column 73, where the section letter stands. The length is tested first so that a
// short line is skipped and not read past its end.
Lines section(const Lines& p_lignes, char p_lettre) {
  Lines s;
  for (const std::string& l : p_lignes)
    if (l.size() > 72 && l[72] == p_lettre) s.push_back(l);
  return s;
}

// The strings of the global section carry their own length before the H, as in 9HDESIGNCAD, so a
// changed text needs a changed number too.
TEST(FichierIGES, OnePolylineOfTwoPointsIsAWholeFile) {
  const Lines lignes = lignesIGES({polyligne({{0, 0, 0}, {1.5f, -2, 0.25f}})});
  const Lines globales = {",", ",", "9HDESIGNCAD,", "4H\\RIG,", "4HTRMV,", "1H3,", "16,", "8,",
                          "24,", "8,", "56,", "9HDESIGNCAD,", "1.0,", "6,", "5HMETER,", "1,",
                          "1,", "13H020120.000000,", "0.00001,", "1.0E5,", "1H ,", "1H ;"};
  Lines attendu = {ligne("Trimora viewer IGES export", 'S', 1)};
  for (size_t i = 0; i < globales.size(); ++i) attendu.push_back(ligne(globales[i], 'G', int(i + 1)));
  attendu.push_back(ligne("     126       1       0       0       0       0       0       000000000", 'D', 1));
  attendu.push_back(ligne("     126       0       0      11       0                               0", 'D', 2));
  // Eleven lines: the heading, 4 knots, 2 weights, 2 points and 2 closing lines. That 11 returns
  // in the second directory line and in the last line of the file. The 1 after 126 is the number
  // of points less one, and the semicolon ends the record.
  const Lines parametres = {"126,1,1,0,0,0,0,",
                            "0.0000000,", "0.0000000,", "1.0000000,", "1.0000000,",  // knots
                            "1.0000000,", "1.0000000,",                              // weights
                            "0.0000000,0.0000000,0.0000000,",
                            "1.5000000,-2.0000000,0.2500000,",
                            "0.0,1.0,",
                            "0.0,0.0,1.0;"};
  for (size_t i = 0; i < parametres.size(); ++i) attendu.push_back(ligneP(parametres[i], 1, int(i + 1)));
  attendu.push_back(ligne("S      1G     22D      2P     11", 'T', 1));
  EXPECT_EQ(lignes, attendu);
  // The list comparison would not show that the helpers themselves build lines of the wrong width.
  for (const std::string& l : lignes) EXPECT_EQ(l.size(), 80u) << l;
}

TEST(FichierIGES, SecondEntityPointsPastTheFirstAndBack) {
  const Lines lignes = lignesIGES({polyligneDe(3), polyligneDe(4)});
  const Lines d = section(lignes, 'D');
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[2].substr(0, 16), "     126      15");
  EXPECT_EQ(d[1].substr(24, 8), "      14");  // 3 × 3 + 5 lines
  EXPECT_EQ(d[3].substr(24, 8), "      17");

  const Lines p = section(lignes, 'P');
  ASSERT_EQ(p.size(), 31u);
  EXPECT_EQ(p[13].substr(64, 8), "       1");
  EXPECT_EQ(p[14], ligneP("126,3,1,0,0,0,0,", 3, 15));
  EXPECT_EQ(p[30].substr(64, 8), "       3");
  // Knots of three points: 0, 0, 0.5, 1, 1.
  EXPECT_EQ(p[3], ligneP("0.5000000,", 1, 4));
  // The two end knots and the first weight have the same text, so only their sequence numbers tell
  // them apart.
  EXPECT_EQ(p[4], ligneP("1.0000000,", 1, 5));
  EXPECT_EQ(p[5], ligneP("1.0000000,", 1, 6));
  EXPECT_EQ(p[6], ligneP("1.0000000,", 1, 7));  // first weight

  EXPECT_EQ(lignes.back(), ligne("S      1G     22D      4P     31", 'T', 1));
}

// 1 start line, 22 global lines and the terminate line make 24. The counts for D and P must still
// be written, as 0.
TEST(FichierIGES, NoPolylineGivesStartGlobalAndTerminateOnly) {
  const Lines lignes = lignesIGES({});
  ASSERT_EQ(lignes.size(), 24u);
  EXPECT_EQ(section(lignes, 'S').size(), 1u);
  EXPECT_EQ(section(lignes, 'G').size(), 22u);
  EXPECT_EQ(lignes.back(), ligne("S      1G     22D      0P      0", 'T', 1));
}

// The whole files are compared, so an empty polyline may not use up a directory entry or shift a
// sequence number.
TEST(FichierIGES, PolylineWithoutPointsIsLeftOut) {
  EXPECT_EQ(lignesIGES({t_liste_vect3(), polyligneDe(2), t_liste_vect3()}),
            lignesIGES({polyligneDe(2)}));
}

// The formula 3 × points + 5 gives 8 lines. Index 3 is the third knot, index 4 the weight and
// index 5 the point. Three points get inner knots by dividing by points less one, and a single
// point must not reach such a division by zero.
TEST(FichierIGES, OnePointPolylineHasKnotsZeroZeroOne) {
  const Lines p = section(lignesIGES({polyligne({{1, 2, 3}})}), 'P');
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[0], ligneP("126,0,1,0,0,0,0,", 1, 1));
  EXPECT_EQ(p[3], ligneP("1.0000000,", 1, 4));
  EXPECT_EQ(p[5], ligneP("1.0000000,2.0000000,3.0000000,", 1, 6));
}

// 123.456789 is first cut to 123.4568 and then filled with zeros to 7 decimals. For the small
// value the 7 decimals are the tighter limit, leaving -0.0000123. A decimal comma would be taken
// for the separator between fields.
TEST(FichierIGES, CoordinatesKeepSevenSignificantDigitsAndAPoint) {
  SetDecimalSeparator(',');
  const Lines p = section(lignesIGES({polyligne({{123.456789f, 0.1f, -0.000012345f}})}), 'P');
  // The separator is shared by the whole program, so it is put back before the first check that
  // can leave the test.
  SetDecimalSeparator('.');
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[5], ligneP("123.4568000,0.1000000,-0.0000123,", 1, 6));
}

// The length 8 is the backslash plus the 7 characters of the name. The accented letter takes two
// bytes in UTF-8 but one, E2, in the file, so counting before the conversion would give 9.
TEST(FichierIGES, NameIsCountedWithItsBackslashInTheCodePage) {
  const Lines g = section(lignesIGES({}, "mât.igs"), 'G');
  ASSERT_EQ(g.size(), 22u);
  EXPECT_EQ(g[3], ligne("8H\\m\xE2t.igs,", 'G', 4));
}

TEST(FichierIGES, IsWrittenAtTheStreamPosition) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  EcrireFichierIGES(s, {}, "RIG");
  const std::string texte(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size()));
  EXPECT_EQ(texte.substr(0, 29), "abcTrimora viewer IGES export");
  // The 3 bytes already there, then 24 lines of 80 characters plus CR LF.
  EXPECT_EQ(s.Size(), 3 + 24 * 82);
}

}  // namespace
