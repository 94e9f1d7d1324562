/*
 * Checks the readers that turn panel, plotter, 3D point and DXF files into points, texts or
 * drawing elements. Small helpers build the file text, ecrire stores it in a temporary folder, and
 * the reader under test gets a stream or a path; the line-end test reads stored drawings instead.
 * t_ImageBase keeps what it reads as a flat list of points, whose Tipe and Mode pairs tell
 * outline, tracing, curve and end points apart. t_ImageBase_canvas turns the same points into
 * chains, so its tests look at contour() and the inner lists. LireFichierDXF gives separate
 * elements rather than points. Damaged files are covered too, with what remains after the error.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "foundation/file_numbers.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/liste_dxf.h"
#include "formats/dxf/rw_dxf2005.h"
#include "support/temp_folder.h"

namespace lecture_fichiers_test {

// The two factors are not interchangeable: 1000 units give 25.399 with kDelvar and 25.4 with
// kPouce, far more than EXPECT_FLOAT_EQ tolerates.
constexpr float kDelvar = 0.025399f;
constexpr float kPouce = 0.0254f;

// The files are written with the CR LF line ends of their platform.
std::string ecrire(const testsupport::TempFolder& dossier, const std::string& nom, const std::string& texte,
                   bool crlf = true) {
  std::string octets;
  for (size_t i = 0; i < texte.size(); ++i) {
    // A line feed that already follows a carriage return is left alone, so texts written with
    // \r\n, such as those of delvar, do not get a second one.
    if (crlf && texte[i] == '\n' && (i == 0 || texte[i - 1] != '\r')) octets += '\r';
    octets += texte[i];
  }
  const std::string chemin = dossier / nom;
  // Binary mode keeps the platform from translating line ends again. The stream is a temporary,
  // closed at the end of this statement, so the file is complete before the caller opens it.
  std::ofstream(chemin, std::ios::binary) << octets;
  return chemin;
}

struct TypeMode {
  int32_t tipe;
  int32_t mode;
  bool operator==(const TypeMode&) const = default;
};
// Lets a failed comparison print pairs such as 3/5 instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const TypeMode& t) { return os << t.tipe << "/" << t.mode; }

std::vector<TypeMode> typesModes(const t_ImageBase& p) {
  std::vector<TypeMode> r;
  for (const t_pointSordi& q : p.Points()) r.push_back({q.Tipe, q.Mode});
  return r;
}

// ---- Delvar panel file ----

// A file of one outline record, one tracing record and one mark, each section's count
// at its own token.
std::string delvar(const std::string& contour, const std::string& trace, const std::string& angle = "0") {
  // The count is the fourth token on the outline and tracing lines but the fifth on the marks
  // line. An empty argument gives count 0 and no record line. Marks have count 0 here, so tests
  // that need some write their own text.
  return "ENTETE\r\nPANNEAU (100, 200) " + angle + "\r\na b c " + std::string(contour.empty() ? "0" : "1") +
         "\r\n" + contour + (contour.empty() ? "" : "\r\n") + "a b c " + (trace.empty() ? "0" : "1") + "\r\n" +
         trace + (trace.empty() ? "" : "\r\n") + "a b c d 0\r\n";
}

struct CasDelvar {
  std::string record;
  std::vector<TypeMode> attendu;
};

TEST(LireLaizeDelvar, OutlineAndTracingRecordsTakeTheirTypesAndModes) {
  testsupport::TempFolder dossier;
  // The third field is the number of points. A first field of 1 gives the 1/4 then 5/1 start from
  // three points up; with two points, or with a first field of 2, the points are plain 1/1.
  const CasDelvar contours[] = {
      {"1 0 4 (0,0) (10,0) (20,5) (30,0)", {{1, 4}, {5, 1}, {1, 1}, {1, 1}}},
      {"1 0 3 (0,0) (10,0) (20,5)", {{1, 4}, {5, 1}, {1, 1}}},
      {"1 0 2 (0,0) (10,0)", {{1, 1}, {1, 1}}},
      {"2 0 3 (0,0) (10,0) (20,5)", {{1, 1}, {1, 1}, {1, 1}}},
  };
  for (const CasDelvar& c : contours) {
    t_ImageBase p;
    TFileStream f(ecrire(dossier, "c.dlv", delvar(c.record, "")), fmOpenRead);
    float a, x, y;
    p.LireLaizeDelvar(f, 0, a, x, y);
    EXPECT_EQ(typesModes(p), c.attendu) << c.record;
  }
  // Tracing records carry one more field, so the number of points comes fourth. The last point has
  // mode 5, which ends the line. The five-point record with first field 1 opens with 3/4 and has
  // type 6 inside; the one starting with 7 stays plain.
  const CasDelvar traces[] = {
      {"1 0 0 2 (0,0) (10,0)", {{3, 1}, {3, 5}}},
      {"1 0 0 5 (0,0) (10,0) (20,5) (30,0) (40,2)", {{3, 4}, {6, 1}, {6, 1}, {6, 1}, {3, 5}}},
      {"7 0 0 3 (0,0) (10,0) (20,5)", {{3, 1}, {3, 1}, {3, 5}}},
  };
  for (const CasDelvar& c : traces) {
    t_ImageBase p;
    TFileStream f(ecrire(dossier, "t.dlv", delvar("", c.record)), fmOpenRead);
    float a, x, y;
    p.LireLaizeDelvar(f, 0, a, x, y);
    EXPECT_EQ(typesModes(p), c.attendu) << c.record;
  }
}

TEST(LireLaizeDelvar, ScalesByTheFormatsInchReturnsTheOriginAndTurnsThePanel) {
  testsupport::TempFolder dossier;
  const std::string texte = delvar("1 0 2 (1000,0) (0,2000)", "") ;
  t_ImageBase p;
  TFileStream f(ecrire(dossier, "a.dlv", texte), fmOpenRead);
  float a = 0, x = 0, y = 0;
  p.LireLaizeDelvar(f, 0, a, x, y);
  // The origin comes back through the parameters, scaled like the points, and is not added to
  // them: the first point is at 1000 units, not 1100.
  EXPECT_FLOAT_EQ(x, 100 * kDelvar);
  EXPECT_FLOAT_EQ(y, 200 * kDelvar);
  EXPECT_FLOAT_EQ(a, 0);
  ASSERT_EQ(p.Count(), 2);
  EXPECT_FLOAT_EQ(p.Points()[0].X, 1000 * kDelvar);
  EXPECT_FLOAT_EQ(p.Points()[1].Y, 2000 * kDelvar);

  // The same file with an angle of 90: the points turn by the angle read, in degrees.
  t_ImageBase tourne;
  TFileStream g(ecrire(dossier, "b.dlv", delvar("1 0 2 (1000,0) (0,2000)", "", "90")), fmOpenRead);
  tourne.LireLaizeDelvar(g, 0, a, x, y);
  EXPECT_FLOAT_EQ(a, 90);
  // Turns the unrotated panel in memory to get the expected points. RotationAngle takes radians,
  // while the reader returns the angle in degrees, hence pi / 2 against 90.
  p.RotationAngle(std::numbers::pi_v<float> / 2);
  ASSERT_EQ(tourne.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(tourne.Points()[i].X, p.Points()[i].X, 1e-5);
    EXPECT_NEAR(tourne.Points()[i].Y, p.Points()[i].Y, 1e-5);
  }
  // Guards against both panels being left unturned: the point (1000, 0) must have moved onto the Y
  // axis. The absolute value leaves the direction of the turn to the comparison above.
  EXPECT_NEAR(std::fabs(tourne.Points()[0].Y), 1000 * kDelvar, 1e-5);
}

TEST(LireLaizeDelvar, AppendsMarksAndKeepsThePointsAlreadyThere) {
  testsupport::TempFolder dossier;
  const std::string texte =
      "E\nP (0,0) 0\na b c 1\n1 0 2 (0,0) (10,0)\na b c 0\na b c d 2\nm (5,5)\nm (6,6)\n";
  t_ImageBase p;
  p.Ajoute(1, 1, -7, -7);
  TFileStream f(ecrire(dossier, "m.dlv", texte), fmOpenRead);
  float a, x, y;
  p.LireLaizeDelvar(f, 0, a, x, y);
  // One point from before, two of the outline and two marks. The marks come last, as points of
  // type 4, at indices 3 and 4.
  ASSERT_EQ(p.Count(), 5);
  EXPECT_FLOAT_EQ(p.Points()[0].X, -7);
  EXPECT_EQ(p.Points()[3].Tipe, 4);
  EXPECT_FLOAT_EQ(p.Points()[4].X, 6 * kDelvar);
}

TEST(LireLaizeDelvar, TheCanvasTurnsThePointsReadIntoItsChains) {
  testsupport::TempFolder dossier;
  t_ImageBase_canvas c;
  TFileStream f(ecrire(dossier, "c.dlv", delvar("1 0 5 (0,0) (1000,0) (1000,1000) (0,1000) (0,0)", "")),
                fmOpenRead);
  float a, x, y;
  c.LireLaizeDelvar(f, 0, a, x, y);
  ASSERT_NE(c.contour(), nullptr);
  EXPECT_GT(c.contour()->Count(), 0);
  // The flat point list is empty after the read because the canvas has moved the points into its
  // chains.
  EXPECT_EQ(c.Count(), 0);
}

TEST(LireLaizeDelvar, ANegativeModeReadsTheSectionsButAddsOnlyTheLastLinesOutline) {
  testsupport::TempFolder dossier;
  // The usual sections hold five points in all, which must be read past to reach the closing line.
  // That line carries its count as fifth token and its three points behind it.
  const std::string texte =
      "E\nP (0,0) 90\na b c 1\n1 0 2 (0,0) (10,0)\na b c 1\n1 0 0 2 (0,5) (10,5)\na b c d 1\nm (5,5)\n"
      "a b c d 3 (1,0) (2,0) (3,4)\n";
  t_ImageBase p;
  TFileStream f(ecrire(dossier, "n.dlv", texte), fmOpenRead);
  float a, x, y;
  p.LireLaizeDelvar(f, -1, a, x, y);
  ASSERT_EQ(p.Count(), 3);
  EXPECT_EQ(typesModes(p), (std::vector<TypeMode>{{1, 1}, {1, 1}, {1, 1}}));
  // Not turned although the angle is 90.
  EXPECT_FLOAT_EQ(p.Points()[2].X, 3 * kDelvar);
  // A quarter turn would have put (3, 4) at (-4, 3) or (4, -3).
  EXPECT_FLOAT_EQ(p.Points()[2].Y, 4 * kDelvar);
}

TEST(LireLaizeDelvar, AFileEndingInsideARecordRaisesAfterThePointsPresent) {
  testsupport::TempFolder dossier;
  // A count far beyond the points the line holds reserves nothing and stops at the last point.
  const std::string texte = "E\nP (0,0) 0\na b c 1\n1 0 2000000000 (1,0) (2,0) (x,3)\n";
  t_ImageBase p;
  TFileStream f(ecrire(dossier, "e.dlv", texte), fmOpenRead);
  float a, x, y;
  // The points read before the error stay in p, so a caller that catches it still holds a partly
  // filled panel.
  EXPECT_THROW(p.LireLaizeDelvar(f, 0, a, x, y), EInOutError);
  ASSERT_EQ(p.Count(), 3);
  EXPECT_FLOAT_EQ(p.Points()[2].X, 0);  // not a number: 0
  EXPECT_FLOAT_EQ(p.Points()[2].Y, 3 * kDelvar);

  t_ImageBase q;
  // Three outline records are announced and one is there. Its two points are kept, and looking for
  // the next record hits the end of the file.
  TFileStream g(ecrire(dossier, "f.dlv", "E\nP (0,0) 0\na b c 3\n1 0 2 (1,0) (2,0)\n"), fmOpenRead);
  // A try block rather than EXPECT_THROW, because the message is checked as well; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    q.LireLaizeDelvar(g, 0, a, x, y);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Read beyond end of file");
  }
  EXPECT_EQ(q.Count(), 2);
}

// ---- Numbered-record plotter file ----

const char* const kEntete = "1 X PANNEAU1 (10, 20, 90)\n";

// Writes the text, reads it from a stream that closes on return, and hands p back. The empty flag
// is copied out only if a pointer is given, and not at all when the reader throws.
t_ImageBase& lireNtv(t_ImageBase& p, const testsupport::TempFolder& dossier, const std::string& corps,
                     bool croix = false, bool* vide = nullptr) {
  TFileStream f(ecrire(dossier, "p.ntv", corps), fmOpenRead);
  bool v = false;
  p.lire_Laizes_ntv(f, 0, croix, v, false, false);
  if (vide) *vide = v;
  return p;
}

TEST(lire_Laizes_ntv, TheHeaderSetsTheIdentifierOriginAndAngleOrTheEmptyFlag) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  p.f_alias = "ancien";
  bool vide = true;
  // The body is a lone 0, which ends the records, so just the header is tested. Unlike the Delvar
  // reader, this one stores origin and angle in the panel itself, the angle in radians, and clears
  // the alias.
  lireNtv(p, dossier, std::string(kEntete) + "0\n", false, &vide);
  EXPECT_FALSE(vide);
  EXPECT_EQ(p.f_identificateur, "PANNEAU1");
  EXPECT_EQ(p.f_alias, "");
  EXPECT_FLOAT_EQ(p.f_origine_RepVoile[0], 10 * kPouce);
  EXPECT_FLOAT_EQ(p.f_origine_RepVoile[1], 20 * kPouce);
  EXPECT_FLOAT_EQ(p.f_angle_RepVoile, std::numbers::pi_v<float> / 2);

  t_ImageBase q;
  // Nothing after an empty header is read, not even a record.
  lireNtv(q, dossier, "0 X VIDE (0, 0, 0)\nN1 L 1 C\n(0,0,1,0)\n", false, &vide);
  EXPECT_TRUE(vide);
  EXPECT_EQ(q.Count(), 0);

  t_ImageBase_canvas c;
  TFileStream f(ecrire(dossier, "v.ntv", "0 X VIDE (0, 0, 0)\n"), fmOpenRead);
  c.lire_Laizes_ntv(f, 0, false, vide, false, false);
  EXPECT_TRUE(vide);
  ASSERT_NE(c.contour(), nullptr);
  // Even an empty panel leaves the canvas with a contour, here with a Count of 2, rather than a
  // null one.
  EXPECT_EQ(c.contour()->Count(), 2);
}

TEST(lire_Laizes_ntv, CirclesHaveBetweenTwentyAndTwoHundredFiftyDivisions) {
  testsupport::TempFolder dossier;
  t_ImageBase petit, grand, coupe;
  lireNtv(petit, dossier, std::string(kEntete) + "N1 C 1 C\n(0, 0, 0.001)\n");
  // 20 divisions need 21 points, since the last point comes back to the first; the large circle
  // likewise has 250 + 1.
  EXPECT_EQ(petit.Count(), 21);
  lireNtv(grand, dossier, std::string(kEntete) + "N1 C 1 C\n(1, 2, 10)\n");
  ASSERT_EQ(grand.Count(), 251);
  // The circle starts to the right of its centre: 1 + 10 = 11 for X, with Y still 2. Point 250 is
  // back at that place.
  EXPECT_NEAR(grand.Points()[0].X, 11 * kPouce, 1e-6);
  EXPECT_NEAR(grand.Points()[0].Y, 2 * kPouce, 1e-6);
  EXPECT_NEAR(grand.Points()[250].X, 11 * kPouce, 1e-6);
  EXPECT_EQ(grand.Points()[250].Mode, 1);
  // The number after the record letter selects the kind: 2 gives type 8 and ends on mode 5, while
  // the outline circle above, with 1, ends on mode 1. Records with 0 give tracing, type 3.
  lireNtv(coupe, dossier, std::string(kEntete) + "N1 C 2 C\n(0, 0, 1)\n");
  EXPECT_EQ(coupe.Points().front().Tipe, 8);
  EXPECT_EQ(coupe.Points().back().Mode, 5);
}

TEST(lire_Laizes_ntv, SegmentsAndPolylinesRunOnFromThePreviousEnd) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  lireNtv(p, dossier,
          std::string(kEntete) + "N1 L 0 T\n(0,5,0,0)\nN2 L 0 T\n(10,0,1,0)\nN3 P 0 T\nX 3 (1,9) (1,8)\n(9,9)\n");
  ASSERT_EQ(p.Count(), 7);
  // The second segment is stored from (10, 0) to (1, 0), but the previous one ended at (0, 0). Its
  // nearer end (1, 0) comes first, so the segment is reversed.
  EXPECT_FLOAT_EQ(p.Points()[2].X, 1 * kPouce);
  EXPECT_FLOAT_EQ(p.Points()[3].X, 10 * kPouce);
  EXPECT_EQ((TypeMode{p.Points()[3].Tipe, p.Points()[3].Mode}), (TypeMode{3, 5}));
  // The polyline's last point (9, 9) is nearer the end (10, 0) than its first: reversed.
  EXPECT_FLOAT_EQ(p.Points()[4].X, 9 * kPouce);
  // Reversed, the polyline runs (9, 9), (1, 8), (1, 9). From (10, 0) the distances are about 9.1
  // to (9, 9) and 12.7 to (1, 9). Its third point stands on a line of its own in the file, which
  // the reader must follow.
  EXPECT_FLOAT_EQ(p.Points()[6].Y, 9 * kPouce);
  EXPECT_EQ(p.Points()[6].Mode, 5);
}

TEST(lire_Laizes_ntv, AnOutlinePolylineSkipsAFirstPointRepeatingTheLastOutlinePoint) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  lireNtv(p, dossier,
          std::string(kEntete) + "5 (0,0) (1,0) (1,1) (0,1) (0,2)\nN1 P 1 C\nX 3 (0,2) (5,5) (6,6)\n");
  // Five points come from the counted outline line. The polyline starts on (0, 2), where that
  // outline ended, so it adds two points instead of three and no point is doubled.
  ASSERT_EQ(p.Count(), 7);
  EXPECT_EQ(typesModes(p), std::vector<TypeMode>(7, {1, 1}));
  EXPECT_FLOAT_EQ(p.Points()[5].X, 5 * kPouce);
}

TEST(lire_Laizes_ntv, CurvesBreakAtTheirCuspsIntoPiecesSharingTheCusp) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  lireNtv(p, dossier, std::string(kEntete) + "N1 S 0 T\nX 5 (0,0) (1,0) (2,0) (1,0.01) (0,0.02)\n");
  // The path runs out to (2, 0) and then turns back, which makes that point a cusp. The pieces are
  // points 1 to 3 and 3 to 5, three points each, so five points in the file become six.
  ASSERT_EQ(p.Count(), 6);
  EXPECT_EQ(typesModes(p), (std::vector<TypeMode>{{3, 1}, {6, 1}, {3, 5}, {3, 1}, {6, 1}, {3, 5}}));
  EXPECT_FLOAT_EQ(p.Points()[2].X, p.Points()[3].X);

  t_ImageBase deux;
  lireNtv(deux, dossier, std::string(kEntete) + "N1 S 1 C\nX 3 (0,0) (1,0) (0,0.01)\n");
  // The cusp at (1, 0) splits the three points into two pieces of two. Being outline points, they
  // all stay 1/1, with no curve type and no end mode.
  EXPECT_EQ(typesModes(deux), std::vector<TypeMode>(4, {1, 1}));
}

TEST(lire_Laizes_ntv, MarkingCrossesAndTextsAddPanelTexts) {
  testsupport::TempFolder dossier;
  const std::string croix = std::string(kEntete) + "N1 + 0 T\nX REPERE (1, 2, 0.5)\n";
  t_ImageBase point;
  lireNtv(point, dossier, croix, false);
  // Without the cross option the mark is a single point of type 4. The text is added in both
  // cases.
  EXPECT_EQ(typesModes(point), (std::vector<TypeMode>{{4, 1}}));
  ASSERT_EQ(point.f_liste_ecriture.Count(), 1);
  const t_ecriture e = point.f_liste_ecriture.get_ecriture(0);
  EXPECT_EQ(e.E_texte, "REPERE");
  // The label is set 0.05 inch to the right of and above the mark at (1, 2), so that it does not
  // lie on it.
  EXPECT_FLOAT_EQ(e.E_position[0], 1.05f * kPouce);
  EXPECT_FLOAT_EQ(e.E_position[1], 2.05f * kPouce);
  EXPECT_FLOAT_EQ(e.E_hauteur, 0.5f * kPouce);
  EXPECT_FLOAT_EQ(e.E_facteur_largeur, 1);
  EXPECT_TRUE(e.E_centreSurPosition);

  t_ImageBase traits;
  lireNtv(traits, dossier, croix, true);
  EXPECT_EQ(typesModes(traits), (std::vector<TypeMode>{{3, 1}, {3, 5}, {3, 1}, {3, 5}}));
  // The cross is two separate strokes reaching 0.25 from the centre, half its size of 0.5: 1 -
  // 0.25 = 0.75 and 2 + 0.25 = 2.25.
  EXPECT_FLOAT_EQ(traits.Points()[0].X, 0.75f * kPouce);
  EXPECT_FLOAT_EQ(traits.Points()[3].Y, 2.25f * kPouce);
  EXPECT_EQ(traits.f_liste_ecriture.Count(), 1);

  t_ImageBase texte;
  lireNtv(texte, dossier, std::string(kEntete) + "N1 T 0 T\nA B MON TEXTE (1, 2, 3, 99, 0, 45)\n");
  // Two tokens come before the text, and the text itself keeps its inner space up to the
  // parenthesis.
  EXPECT_EQ(texte.f_marquage.texte, "MON TEXTE");
  // The width is half the height of 3, and the 99 in the file has no effect on it. car_rota stays
  // in degrees, whereas E_angleRad below holds the same angle in radians.
  EXPECT_FLOAT_EQ(texte.f_marquage.widthTexte, 1.5f * kPouce);
  EXPECT_FLOAT_EQ(texte.f_marquage.car_rota, 45);
  ASSERT_EQ(texte.f_liste_ecriture.Count(), 1);
  const t_ecriture t = texte.f_liste_ecriture.get_ecriture(0);
  EXPECT_FLOAT_EQ(t.E_angleRad, std::numbers::pi_v<float> / 4);
  EXPECT_FLOAT_EQ(t.E_hauteur, 3 * kPouce);
  EXPECT_FLOAT_EQ(t.E_position[0], 1 * kPouce);

  t_ImageBase tourne;
  lireNtv(tourne, dossier, std::string(kEntete) + "N1 T 0 T\nA B T (1, 2, 3, 99, 30, 45)\n");
  // With 30 in fifth place and 45 in sixth, the fifth wins. The sixth gave the angle in the text
  // above, where the fifth was 0.
  EXPECT_FLOAT_EQ(tourne.f_liste_ecriture.get_ecriture(0).E_angleRad, std::numbers::pi_v<float> / 6);

  // Names longer than a panel can store are cut where they enter.
  t_ImageBase long_;
  lireNtv(long_, dossier, std::string(kEntete) + "N1 + 0 T\nX " + std::string(300, 'n') + " (1, 2, 0.5)\n");
  EXPECT_EQ(long_.f_liste_ecriture.get_ecriture(0).E_texte, std::string(255, 'n'));
}

TEST(lire_Laizes_ntv, UnknownRecordsArePassedOverAndZeroOrControlZEndsTheReading) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  // The unknown letter Q, the short line and the blank line are skipped without an error. The lone
  // 0 stops the reading before N4, so the two points come from N2.
  lireNtv(p, dossier, std::string(kEntete) + "N1 Q 0 T\nN2 L 0 T\n(0,0,1,0)\nN3 9\n\n0\nN4 L 0 T\n(5,5,6,6)\n");
  EXPECT_EQ(p.Count(), 2);
  t_ImageBase q;
  lireNtv(q, dossier, std::string(kEntete) + "N2 L 0 T\n(0,0,1,0)\n\x1A\nN4 L 0 T\n(5,5,6,6)\n");
  EXPECT_EQ(q.Count(), 2);
  // A label of three letters or digits leaves one in front of the record letter.
  t_ImageBase r;
  // The line N12 has no coordinates after it on purpose. It is passed over as an unknown record;
  // taken as a segment, it would consume the N2 line as its data.
  lireNtv(r, dossier, std::string(kEntete) + "N12 L 0 T\nN2 L 0 T\n(0,0,1,0)\n");
  EXPECT_EQ(r.Count(), 2);
}

TEST(lire_Laizes_ntv, AFileEndingInsideARecordRaisesAfterThePointsBefore) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  EXPECT_THROW(lireNtv(p, dossier, std::string(kEntete) + "N1 L 0 T\n(0,0,1,0)\nN2 P 0 T\nX 2000000000 (1,1) (2,2)\n"),
               EInOutError);
  // The two points are those of N1. Nothing of the unfinished polyline is kept, although two of
  // its points were present; the Delvar reader, in contrast, keeps the points of a broken record.
  EXPECT_EQ(p.Count(), 2);
  t_ImageBase q;
  EXPECT_THROW(lireNtv(q, dossier, std::string(kEntete) + "N1 L 0 T\n"), EInOutError);
}

TEST(lire_Laizes_ntv, TheCanvasBuildsItsChainsAndVectorisesItsTextsWhenAsked) {
  testsupport::TempFolder dossier;
  const std::string texte = std::string(kEntete) +
                            "5 (0,0) (100,0) (100,100) (0,100) (0,0)\nN1 T 0 T\nA B AB (50, 50, 10, 0, 0, 0)\n";
  t_ImageBase_canvas simple;
  TFileStream f(ecrire(dossier, "c.ntv", texte), fmOpenRead);
  bool vide = true;
  simple.lire_Laizes_ntv(f, 0, false, vide, false, false);
  ASSERT_NE(simple.contour(), nullptr);
  EXPECT_GT(simple.contour()->Count(), 0);
  EXPECT_EQ(simple.Count(), 0);
  // Without vectorising, the text stays in the list of texts and adds no tracing. With the fifth
  // argument set, as below, it leaves that list and becomes inner tracings.
  EXPECT_EQ(simple.f_liste_ecriture.Count(), 1);
  EXPECT_EQ(simple.traces_internes()->Count(), 0);

  t_ImageBase_canvas vectorise;
  TFileStream g(ecrire(dossier, "d.ntv", texte), fmOpenRead);
  vectorise.lire_Laizes_ntv(g, 0, false, vide, true, false);
  EXPECT_EQ(vectorise.f_liste_ecriture.Count(), 0);
  EXPECT_GT(vectorise.traces_internes()->Count(), 0);
}

// ---- 3D point list ----

TEST(LireFic3DP, EachLineAddsAnOutlineVertexAndBlankLinesAddNone) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  p.Ajoute(1, 1, -1, -1);
  // Written without conversion because the text mixes both line ends and leaves the last line
  // open. Four lines hold data, but 1 2 4 repeats the X and Y of 1 2 3 and adds no vertex; the
  // third number plays no part. The x reads as 0.
  p.LireFic3DP(ecrire(dossier, "a.3dp", "1 2 3\r\n\r\n1 2 4\n4.5 x 6\n0 7 8", false));
  ASSERT_EQ(p.Count(), 4);
  EXPECT_FLOAT_EQ(p.Points()[1].X, 1);
  EXPECT_FLOAT_EQ(p.Points()[1].Y, 2);
  EXPECT_FLOAT_EQ(p.Points()[2].X, 4.5f);
  EXPECT_FLOAT_EQ(p.Points()[2].Y, 0);
  EXPECT_FLOAT_EQ(p.Points()[3].Y, 7);
  EXPECT_EQ(p.Points()[3].Tipe, 1);

  t_ImageBase vide;
  vide.LireFic3DP(ecrire(dossier, "b.3dp", ""));
  EXPECT_EQ(vide.Count(), 0);

  t_ImageBase_canvas c;
  c.LireFic3DP(ecrire(dossier, "c.3dp", "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 0\n"));
  ASSERT_NE(c.contour(), nullptr);
  EXPECT_GT(c.contour()->Count(), 0);
}

TEST(LecteursDeFichiers, AFileThatCannotBeOpenedIsAnInputOutputError) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  try {
    // A missing file is reported by the same exception type as a truncated one, so the message is
    // what tells them apart.
    p.LireFic3DP(dossier / "absent.3dp");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
  EXPECT_THROW(p.LireFicDXF(dossier / "absent.dxf", false, 0, false, false), EInOutError);
  EXPECT_THROW(LireFichierDXF(dossier / "absent.dxf"), EInOutError);
  t_ImageBase_canvas c;
  EXPECT_THROW(c.LireFicDXF(dossier / "absent.dxf", false, 0, false, false), EInOutError);
}

// ---- Flat-panel DXF ----

std::string ligneDxf(float x1, float y1, float x2, float y2, const std::string& couleur = "") {
  // DXF is a sequence of code and value lines. The colour, code 62, is written just when one is
  // given, so that a test can also leave it to the reader's default.
  return "0\nLINE\n8\n0\n" + (couleur.empty() ? "" : "62\n" + couleur + "\n") + "10\n" + std::to_string(x1) +
         "\n20\n" + std::to_string(y1) + "\n11\n" + std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

TEST(LireFicDXF, LinesTakeTheirKindFromTheirColourAndEndOnALastPoint) {
  testsupport::TempFolder dossier;
  t_ImageBase p;
  p.LireFicDXF(ecrire(dossier, "a.dxf", "0\nSECTION\n2\nENTITIES\n" + ligneDxf(0, 0, 5, 0, "11") +
                                            ligneDxf(0, 1, 5, 1, "7") + "0\nENDSEC\n0\nEOF\n"),
               false, 0, false, false);
  // Each LINE gives its two ends. Colour 11 makes them outline, type 1, and colour 7 tracing, type
  // 3, whose second point closes the line with mode 5.
  ASSERT_EQ(p.Count(), 4);
  EXPECT_EQ(p.Points()[0].Tipe, 1);
  EXPECT_EQ(p.Points()[2].Tipe, 3);
  EXPECT_EQ(p.Points()[3].Tipe, 3);
  EXPECT_EQ(p.Points()[3].Mode, 5);
  EXPECT_FLOAT_EQ(p.Points()[1].X, 5);
}

TEST(LireFicDXF, CirclesGiveTwoHalfTurnsAndArcsFivePoints) {
  testsupport::TempFolder dossier;
  t_ImageBase cercle;
  cercle.LireFicDXF(ecrire(dossier, "c.dxf", "0\nCIRCLE\n10\n1\n20\n2\n40\n3\n0\nEOF\n"), false, 0, false, false);
  // Two half-turns of five points each. The first ends at the bottom, 2 - 3 = -1.
  ASSERT_EQ(cercle.Count(), 10);
  std::vector<int32_t> types;
  for (const t_pointSordi& q : cercle.Points()) types.push_back(q.Tipe);
  EXPECT_EQ(types, (std::vector<int32_t>{3, 6, 6, 6, 6, 6, 6, 6, 6, 3}));
  // The two half-turns end at the bottom, then just beside the top.
  EXPECT_NEAR(cercle.Points()[4].X, 1, 1e-5);
  EXPECT_NEAR(cercle.Points()[4].Y, -1, 1e-5);
  // The last point stays 2e-5 to the side of the top, so the circle does not close exactly; a test
  // for closure needs a tolerance.
  EXPECT_NEAR(cercle.Points()[9].X, 1 + 2e-5, 1e-6);
  EXPECT_NEAR(cercle.Points()[9].Y, 5, 1e-5);
  for (const t_pointSordi& q : cercle.Points())
    EXPECT_NEAR(std::hypot(q.X - 1, q.Y - 2), 3, 1e-4);

  t_ImageBase arc;
  arc.LireFicDXF(ecrire(dossier, "a.dxf", "0\nARC\n10\n0\n20\n0\n40\n2\n50\n0\n51\n90\n0\nEOF\n"), false, 0, false,
                 false);
  // The quarter turn runs from 0 to 90 degrees and ends at (0, 2). Its two ends have type 1 and
  // the points between them type 5.
  ASSERT_EQ(arc.Count(), 5);
  std::vector<int32_t> typesArc;
  for (const t_pointSordi& q : arc.Points()) typesArc.push_back(q.Tipe);
  EXPECT_EQ(typesArc, (std::vector<int32_t>{1, 5, 5, 5, 1}));
  EXPECT_NEAR(arc.Points()[4].X, 0, 1e-5);
  EXPECT_NEAR(arc.Points()[4].Y, 2, 1e-5);
}

// One drawing (LINE, ARC, LINE, LWPOLYLINE with a bulge) saved with CR LF, LF and lone CR
// line ends reads to the same entities through every DXF reader.
TEST(LireFicDXF, TheThreeLineEndFormsOfOneDrawingReadAlike) {
  const std::string dossier = std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/";
  // Holds what the three readers make of one file: the elements, the flat points, and the entities
  // of the drawing model reduced to points.
  struct Lu {
    std::vector<t_element_dxf> elements;
    std::vector<std::array<float, 2>> points;
    std::vector<std::vector<t_vect3>> entites;
  };
  auto lire = [&](const std::string& p_forme) {
    const std::string chemin = dossier + "dessin_" + p_forme + ".dxf";
    Lu lu;
    const std::unique_ptr<t_liste_dxf> liste = LireFichierDXF(chemin);
    for (const auto& e : liste->Items()) lu.elements.push_back(*e);
    t_ImageBase p;
    p.LireFicDXF(chemin, false, 0, false, false);
    for (const t_pointSordi& q : p.Points()) lu.points.push_back({q.X, q.Y});
    t_fichierDxf2005 modele;
    EXPECT_TRUE(modele.LireDXFFromFile(chemin)) << p_forme;
    const t_blocDxf2005& bloc = *modele.f_listeBloc.get_instanceBloc(0)->f_bloc;
    for (int32_t i = 0; i < bloc.Count(); ++i) {
      const t_elementDxf2005& e = *bloc.get_elementDxf2005(i);
      // An entity with a point list gives those points; the others give just their two stored
      // points, which is enough to compare one form with another.
      lu.entites.push_back(e.f_listePoint ? e.f_listePoint->Items() : std::vector<t_vect3>{e.f_pt1, e.f_pt2});
    }
    return lu;
  };
  const Lu crlf = lire("crlf");
  // Line, arc, line, then the polyline's bulge arc and its straight segment.
  ASSERT_EQ(crlf.elements.size(), 5u);
  EXPECT_EQ(crlf.elements[1].fonction, F_ARC);
  EXPECT_EQ(crlf.elements[3].fonction, F_ARC);
  EXPECT_EQ(crlf.elements[3].layer, "1");
  EXPECT_EQ(crlf.points.size(), 8u);
  // The drawing model keeps the polyline as a single entity, so it counts four where the element
  // list has five.
  EXPECT_EQ(crlf.entites.size(), 4u);
  for (const char* forme : {"lf", "cr"}) {
    const Lu autre = lire(forme);
    EXPECT_EQ(autre.elements, crlf.elements) << forme;
    EXPECT_EQ(autre.points, crlf.points) << forme;
    EXPECT_EQ(autre.entites, crlf.entites) << forme;
  }
}

TEST(LireFicDXF, AnEntityThatNeverEndsStopsAtItsGuard) {
  testsupport::TempFolder dossier;
  std::string texte = "0\nLINE\n62\n7\n10\n1\n20\n1\n";
  // An odd stream of lines with no 0 code to end the entity. The reader must give up on its own
  // after fewer lines than these 10050.
  for (int i = 0; i < 10050; ++i) texte += "999\n";
  // Read inside the first LINE, these would be two more tracing points.
  texte += "0\nLINE\n10\n5\n20\n5\n11\n6\n21\n6\n0\nEOF\n";
  t_ImageBase p;
  p.LireFicDXF(ecrire(dossier, "g.dxf", texte), false, 0, false, false);
  // One point is left from the broken LINE, which had a start but no end, and two come from the
  // second LINE. That one has no colour and is read as outline.
  ASSERT_EQ(p.Count(), 3);
  EXPECT_EQ(p.Points()[1].Tipe, 1);
  EXPECT_FLOAT_EQ(p.Points()[2].X, 6);
}

// ---- DXF drawing to elements ----

std::unique_ptr<t_liste_dxf> elements(const testsupport::TempFolder& dossier, const std::string& entites) {
  // Wraps the entities in a complete section, so a test writes just the entities. The same file
  // name is reused, and the caller owns the list returned.
  return LireFichierDXF(ecrire(dossier, "e.dxf", "0\nSECTION\n2\nENTITIES\n" + entites + "0\nENDSEC\n0\nEOF\n"));
}

// Each vertex is x, y and bulge. The bulge belongs to the segment leaving its vertex and is
// written only when not zero. Six decimals are enough to keep the smallest value used, 0.00005.
std::string lwpolyligne(bool ferme, const std::vector<std::array<float, 3>>& sommets) {
  std::string s = "0\nLWPOLYLINE\n8\nCOUPE\n90\n" + std::to_string(sommets.size()) + "\n70\n" + (ferme ? "1" : "0") + "\n";
  for (const auto& v : sommets) {
    s += "10\n" + FormatFixedFile(v[0], 6) + "\n20\n" + FormatFixedFile(v[1], 6) + "\n";
    if (v[2] != 0) s += "42\n" + FormatFixedFile(v[2], 6) + "\n";
  }
  return s;
}

TEST(LireFichierDXF, BulgesGiveArcsOnTheirSide) {
  testsupport::TempFolder dossier;
  struct Cas {
    float bulge;
    t_fonction fonction;
    t_vect2 pt2, pt3;
  };
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle centred on (1,
  // 0). With -1 the ends are swapped: the arc is stored counterclockwise from pt2 to pt3. A bulge
  // of 0.00005 is flat enough to become a line.
  const Cas cas[] = {{1, F_ARC, {0, 0}, {2, 0}}, {-1, F_ARC, {2, 0}, {0, 0}}, {0.00005f, F_LINE, {2, 0}, {0, 0}}};
  for (const Cas& c : cas) {
    auto liste = elements(dossier, lwpolyligne(false, {{0, 0, c.bulge}, {2, 0, 0}}));
    ASSERT_EQ(liste->Count(), 1) << c.bulge;
    const t_element_dxf& e = *liste->Items()[0];
    EXPECT_EQ(e.fonction, c.fonction) << c.bulge;
    EXPECT_EQ(e.layer, "COUPE");
    if (c.fonction == F_ARC) {
      EXPECT_NEAR(e.pt1[0], 1, 1e-5);
      EXPECT_NEAR(e.pt1[1], 0, 1e-5);
      EXPECT_EQ(e.pt2, c.pt2);
      EXPECT_EQ(e.pt3, c.pt3);
    } else {
      // For a line pt1 is the start and pt2 the end, whereas for an arc pt1 is the centre.
      EXPECT_EQ(e.pt1, (t_vect2{0, 0}));
      EXPECT_EQ(e.pt2, c.pt2);
      EXPECT_EQ(e.idPolylineRef, 1);
    }
  }
  // A quarter turn counterclockwise from (0, 0) to (2, 0) runs below its centre (1, 1).
  auto quart = elements(dossier, lwpolyligne(false, {{0, 0, std::tan(std::numbers::pi_v<float> / 8)}, {2, 0, 0}}));
  EXPECT_NEAR(quart->Items()[0]->pt1[0], 1, 1e-5);
  EXPECT_NEAR(quart->Items()[0]->pt1[1], 1, 1e-5);
}

TEST(LireFichierDXF, ClosedPolylinesCloseOnTheirFirstVertex) {
  testsupport::TempFolder dossier;
  auto boucle = elements(dossier, lwpolyligne(true, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}}) +
                                      lwpolyligne(true, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
  // The first polyline already ends on its first vertex, so closing it adds no zero-length
  // segment: three elements. The second has three vertices and gets a closing line from (4, 3) to
  // (0, 0), which makes three more.
  ASSERT_EQ(boucle->Count(), 6);
  EXPECT_EQ(boucle->Items()[2]->pt2, (t_vect2{0, 0}));
  EXPECT_EQ(boucle->Items()[5]->fonction, F_LINE);
  EXPECT_EQ(boucle->Items()[5]->pt1, (t_vect2{4, 3}));
  EXPECT_EQ(boucle->Items()[5]->pt2, (t_vect2{0, 0}));
  EXPECT_EQ(boucle->Items()[5]->idPolylineRef, 2);

  // The old polyline form: vertices between VERTEX and SEQEND, the header point no vertex.
  auto ancienne = elements(dossier,
                           "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n70\n1\n0\nVERTEX\n10\n1\n20\n1\n0\nVERTEX\n10\n5\n"
                           "20\n1\n0\nVERTEX\n10\n5\n20\n4\n0\nSEQEND\n");
  // Three vertices, closed by the 70 flag, give three segments, the last one returning to (1, 1).
  // The header's point (0, 0) appears nowhere.
  ASSERT_EQ(ancienne->Count(), 3);
  EXPECT_EQ(ancienne->Items()[0]->pt1, (t_vect2{1, 1}));
  EXPECT_EQ(ancienne->Items()[2]->pt2, (t_vect2{1, 1}));
  EXPECT_EQ(ancienne->Items()[2]->idPolylineRef, 1);
}

TEST(LireFichierDXF, OtherEntitiesGiveTheirElements) {
  testsupport::TempFolder dossier;
  auto liste = elements(dossier,
                        "0\nCIRCLE\n8\nL1\n62\n3\n10\n1\n20\n2\n40\n3\n"
                        "0\nARC\n10\n0\n20\n0\n40\n2\n50\n90\n51\n180\n"
                        "0\nPOINT\n10\n7\n20\n8\n"
                        "0\nTEXT\n10\n1\n20\n1\n40\n2.5\n1\n  Voile  de course\n50\n30\n"
                        "0\nELLIPSE\n10\n0\n20\n0\n11\n3\n21\n0\n40\n0.5\n41\n0.25\n42\n1.5\n"
                        "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n");
  ASSERT_EQ(liste->Count(), 6);
  const t_element_dxf& c = *liste->Items()[0];
  EXPECT_EQ(c.fonction, F_CIRCLE);
  // A circle is stored by the two ends of its horizontal diameter: 1 - 3 = -2 and 1 + 3 = 4.
  EXPECT_EQ(c.pt2, (t_vect2{-2, 2}));
  EXPECT_EQ(c.pt3, (t_vect2{4, 2}));
  EXPECT_EQ(c.layer, "L1");
  EXPECT_EQ(c.couleur, "3");
  const t_element_dxf& a = *liste->Items()[1];
  EXPECT_EQ(a.fonction, F_ARC);
  // The ends are worked out from radius and angles: 2 at 90 degrees is (0, 2), and 2 at 180
  // degrees is (-2, 0).
  EXPECT_NEAR(a.pt2[0], 0, 1e-6);
  EXPECT_NEAR(a.pt2[1], 2, 1e-6);
  EXPECT_NEAR(a.pt3[0], -2, 1e-6);
  // This ARC names neither layer nor colour, so these are the defaults, layer 0 and colour 1.
  EXPECT_EQ(a.layer, "0");
  EXPECT_EQ(a.couleur, "1");
  EXPECT_EQ(liste->Items()[2]->fonction, F_POINT);
  EXPECT_EQ(liste->Items()[2]->pt2, (t_vect2{7, 8}));
  const t_element_dxf& t = *liste->Items()[3];
  EXPECT_EQ(t.fonction, F_TEXT);
  // The text is kept exactly, leading and double spaces included, so value lines must not be
  // trimmed here.
  EXPECT_EQ(t.texte, "  Voile  de course");
  EXPECT_FLOAT_EQ(t.taille, 2.5f);
  EXPECT_FLOAT_EQ(t.angle, 30);
  const t_element_dxf& el = *liste->Items()[4];
  EXPECT_EQ(el.fonction, F_ELLIPSE);
  EXPECT_EQ(el.pt2, (t_vect2{3, 0}));
  EXPECT_FLOAT_EQ(el.param1, 0.5f);
  EXPECT_FLOAT_EQ(el.param2, 0.25f);
  EXPECT_FLOAT_EQ(el.param3, 1.5f);
  // No extrusion direction is given, so the normal defaults to the Z axis.
  EXPECT_EQ(el.elev, (t_vect3{0, 0, 1}));
  EXPECT_EQ(liste->Items()[5]->fonction, F_LINE);

  // A start parameter with no element before it changes nothing.
  auto seule = elements(dossier, "0\nELLIPSE\n10\n0\n20\n0\n41\n0.25\n40\n0.5\n");
  ASSERT_EQ(seule->Count(), 1);
  EXPECT_FLOAT_EQ(seule->Items()[0]->param2, 0);
  EXPECT_FLOAT_EQ(seule->Items()[0]->param3, 2 * std::numbers::pi_v<float>);
}

TEST(LireFichierDXF, BadInputReadsAsZeroStopsAtTheGuardOrRaises) {
  testsupport::TempFolder dossier;
  // A value that is not a number throughout reads as 0: 1e400x does not give the digits before its
  // x.
  auto zero = elements(dossier, "0\nLINE\n10\nabc\n20\n1\n11\n2\n21\n1e400x\n");
  ASSERT_EQ(zero->Count(), 1);
  EXPECT_EQ(zero->Items()[0]->pt1, (t_vect2{0, 1}));
  EXPECT_EQ(zero->Items()[0]->pt2, (t_vect2{2, 0}));

  // The file stops after a code with no value line, which raises instead of reading as 0.
  EXPECT_THROW(LireFichierDXF(ecrire(dossier, "f.dxf", "0\nLINE\n10\n1\n20\n")), EInOutError);

  std::string texte = "0\nLINE\n10\n1\n20\n1\n";
  // Each turn of the loop adds eight characters, 4 * 1000010 in all, so the string is allocated
  // once.
  texte.reserve(texte.size() + 4 * 1000010 + 64);
  for (int i = 0; i < 500005; ++i) texte += "999\n999\n";
  texte += "0\nLINE\n10\n5\n20\n5\n11\n6\n21\n6\n0\nEOF\n";
  auto garde = LireFichierDXF(ecrire(dossier, "g.dxf", texte));
  // The unfinished first LINE adds no element, unlike in the flat-panel reader, where its start
  // point remained. The reading goes on with the next entity.
  ASSERT_EQ(garde->Count(), 1);
  EXPECT_EQ(garde->Items()[0]->pt1, (t_vect2{5, 5}));
}

// ---- Canvas DXF ----

TEST(t_ImageBase_canvas_LireFicDXF, BuildsTheChainsLeavingOutLayerSevenWhenAsked) {
  testsupport::TempFolder dossier;
  // The layer name is written with spaces around the 7, so it must be trimmed before the
  // comparison for the line to be left out.
  const std::string texte = "0\nSECTION\n2\nENTITIES\n" + lwpolyligne(true, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}) +
                            "0\nLINE\n8\n 7 \n10\n10\n20\n10\n11\n20\n21\n10\n" +
                            "0\nTEXT\n8\nTXT\n10\n30\n20\n30\n40\n5\n1\nAB\n0\nENDSEC\n0\nEOF\n";
  const std::string chemin = ecrire(dossier, "c.dxf", texte);
  // Adds inner cuts and inner tracings together, so the counts below do not depend on which of the
  // two lists an entity lands in.
  auto internes = [](const t_ImageBase_canvas& c) {
    return c.decoupes_internes()->Count() + c.traces_internes()->Count();
  };
  t_ImageBase_canvas tout, sans7, vectorise;
  tout.LireFicDXF(chemin, false, 0, false, false);
  sans7.LireFicDXF(chemin, false, 0, true, false);
  vectorise.LireFicDXF(chemin, true, 0, true, true);
  ASSERT_NE(tout.contour(), nullptr);
  EXPECT_GT(tout.contour()->Count(), 0);
  // The single line on layer 7 is the whole difference between the two readings; the text on its
  // own layer stays.
  EXPECT_EQ(internes(sans7) + 1, internes(tout));
  EXPECT_EQ(sans7.f_liste_ecriture.Count(), 1);
  // The second and fifth arguments are both set in this reading, so the test does not show which
  // one turns the text into strokes.
  EXPECT_EQ(vectorise.f_liste_ecriture.Count(), 0);
  EXPECT_GT(internes(vectorise), internes(sans7));
}

}  // namespace lecture_fichiers_test
