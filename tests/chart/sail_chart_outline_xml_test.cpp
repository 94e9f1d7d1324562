/*
 * Exercises the outline computed by t_ZoneSailChart and the XML files of t_SailChart. The outline
 * tests build a zone from control points and their types, call GetPolyContourOrtho and check the
 * sampled points; the result stays cached in the zone until invalider is called. The XML tests
 * work in a temporary folder: either a chart is saved and read into a second one, or handwritten
 * text is loaded through Lire. Loading tolerates odd letter case, missing attributes and cut
 * files, so the tests look at the resulting chart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "chart/UnitSailChart.h"

namespace sail_chart_outline_xml_test {

// One control point for the zone builder: p[0] is saved in XML as twa and p[1] as tws, and a type
// of 1 marks a corner that breaks the smooth curve.
struct PointType {
  t_vect2 p;
  int32_t type;
};

// Type 0 is a closed zone and type 1 an open curve. Nothing is closed here: callers that want a
// closed zone repeat its first point at the end.
std::unique_ptr<t_ZoneSailChart> Zone(int32_t p_type, const std::vector<PointType>& p_points) {
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->f_typeZone = p_type;
  for (const PointType& pt : p_points) {
    zone->PtsControleContour().ajouter(pt.p);
    // Types are matched to points by index, so both lists must grow together.
    zone->TypePtsControleContour().ajouter(pt.type);
  }
  return zone;
}

// The tolerance is absolute and applies to each axis separately.
bool Egal(const t_vect2& a, const t_vect2& b, float tol = 1e-4f) {
  return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol;
}

// ---- Outline

struct CasContour {
  const char* nom;
  int32_t type;
  std::vector<PointType> points;
  // Expected number of outline points, both ends included.
  int32_t longueur;
  // Control points that the outline passes through exactly, at these outline indices.
  std::vector<std::pair<int32_t, int32_t>> passages;
};

// Corners cut the outline into runs. A run of two control points adds one straight step; a longer
// one adds 199 sampled steps, and neighbouring runs share their corner. The curve of 7 has the
// runs 0-2, 2-4 and 4-6, hence 1 + 3 * 199 = 598 points with the corners at 199 and 398.
TEST(SailChartOutline, RunsBetweenCornersAsATable) {
  const std::vector<CasContour> cas = {
      {"two control points", 1, {{{10, 5}, 0}, {{20, 8}, 0}}, 2, {{0, 0}, {1, 1}}},
      {"curve of 7 with corners at 2 and 4",
       1,
       {{{0, 5}, 0}, {{10, 7}, 0}, {{20, 6}, 1}, {{30, 9}, 0}, {{40, 8}, 1}, {{50, 12}, 0}, {{60, 10}, 0}},
       1 + 3 * 199,
       {{0, 0}, {2, 199}, {4, 398}, {6, 597}}},
      {"curve of 3 with a corner at 1", 1, {{{0, 5}, 0}, {{10, 7}, 1}, {{20, 6}, 0}}, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {"closed zone whose only corner is point 0",
       0,
       {{{30, 10}, 1}, {{45, 15}, 0}, {{60, 10}, 0}, {{45, 5}, 0}, {{30, 10}, 1}},
       1 + 199,
       {{0, 0}, {0, 199}}},
      {"closed zone without corners", 0, {{{30, 10}, 0}, {{45, 15}, 0}, {{60, 10}, 0}, {{30, 10}, 0}}, 200, {{0, 0}}},
  };
  for (const CasContour& c : cas) {
    SCOPED_TRACE(c.nom);
    auto zone = Zone(c.type, c.points);
    const t_polygone_2d& contour = zone->GetPolyContourOrtho();
    // A wrong count ends the test here, before the indices below are used on an outline too short
    // for them.
    ASSERT_EQ(contour.Count(), c.longueur);
    for (auto [controle, indice] : c.passages)
      EXPECT_TRUE(Egal(contour.get_element(indice), zone->PtsControleContour().get_element(controle)))
          << "control point " << controle << " at outline index " << indice;
    EXPECT_TRUE(zone->f_PolyContourOk);
  }
}

TEST(SailChartOutline, ClosedZoneWithoutCornersIsAClosedSpline) {
  auto zone = Zone(0, {{{30, 10}, 0}, {{45, 15}, 0}, {{60, 10}, 0}, {{30, 10}, 0}});
  const t_polygone_2d& contour = zone->GetPolyContourOrtho();
  ASSERT_EQ(contour.Count(), 200);
  EXPECT_TRUE(Egal(contour.get_element(0), contour.get_element(199)));
  // A closed spline bulges outside the control triangle somewhere.
  float minY = 1e9f;
  for (int32_t i = 0; i < contour.Count(); ++i) minY = std::min(minY, contour.get_element(i)[1]);
  // The lowest control points lie at 10, so an outline that merely joined them with straight lines
  // would fail here.
  EXPECT_LT(minY, 10.0f);
}

// The middle point at -5 pulls the curve below zero, and such samples become exactly 0, which is
// why comparing floats for equality works here.
TEST(SailChartOutline, DipBelowZeroTwsIsFlattenedAndCacheFollowsEdits) {
  auto zone = Zone(1, {{{0, 2}, 0}, {{10, -5}, 0}, {{20, 2}, 0}});
  const t_polygone_2d& contour = zone->GetPolyContourOrtho();
  // Without this flag, a curve that never dipped would pass the lower bound and prove nothing
  // about flattening.
  bool aZero = false;
  for (int32_t i = 0; i < contour.Count(); ++i) {
    EXPECT_GE(contour.get_element(i)[1], 0.0f);
    aZero = aZero || contour.get_element(i)[1] == 0.0f;
  }
  EXPECT_TRUE(aZero);
  // The cache stays until the zone is invalidated.
  zone->PtsControleContour().set_element(1, {10, 8});
  // Index 100 of 0 to 199 lies near the middle control point. It still reads 0 although that point
  // has moved to 8, because editing the list does not touch the cached outline.
  EXPECT_EQ(zone->GetPolyContourOrtho().get_element(100)[1], 0.0f);
  // Code that edits control points needs this call, or the old outline keeps being returned.
  zone->invalider();
  EXPECT_GT(zone->GetPolyContourOrtho().get_element(100)[1], 5.0f);
}

TEST(SailChartOutline, CopyKeepsTheCachedOutline) {
  auto zone = Zone(0, {{{30, 10}, 0}, {{45, 15}, 0}, {{60, 10}, 0}, {{30, 10}, 0}});
  // Called only to fill the cache, so that there is an outline to copy.
  zone->GetPolyContourOrtho();
  auto copie = t_ZoneSailChart::copie(*zone);
  EXPECT_TRUE(copie->f_PolyContourOk);
  // Reads the stored polygon directly, since GetPolyContourOrtho could hide a lost cache by
  // computing it again.
  EXPECT_EQ(copie->f_PolyContourOrtho->Count(), 200);
}

// ---- XML

class SailChartXml : public ::testing::Test {
protected:
  testsupport::TempFolder dossier;

  // Returns a chart even when the text cannot be parsed, so callers judge the load by its
  // contents.
  std::unique_ptr<t_SailChart> Lire(const std::string& p_texte) {
    const std::string f = dossier.write("l.xml", p_texte);
    auto lu = std::make_unique<t_SailChart>();
    lu->LoadFromXMLFile(f);
    return lu;
  }
};

// Saving drops the last point of a closed zone and loading adds the first one again: 5 points
// become 4 in the file and 5 in memory. The open curve keeps its 3.
TEST_F(SailChartXml, ClosedZoneWritesWithoutItsClosingCopyAndReadsBackClosed) {
  t_SailChart chart;
  chart.ajouter(Zone(0, {{{30, 10}, 1}, {{45, 15}, 0}, {{60, 10}, 1}, {{50, 5}, 0}, {{30, 10}, 1}}));
  chart.ajouter(Zone(1, {{{25, 8}, 0}, {{40, 10}, 1}, {{55, 8}, 0}}));
  const std::string f = dossier / "c.xml";
  ASSERT_TRUE(chart.SaveToXMLFile(f));
  const std::string texte = testsupport::TempFolder::read(f);
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  size_t nbPoints = 0;
  for (size_t p = texte.find("<point "); p != std::string::npos; p = texte.find("<point ", p + 1)) ++nbPoints;
  EXPECT_EQ(nbPoints, 4u + 3u);
  for (const char* constante : {"<shapepattern val=\"Solid\"", "<shapeopacity val=\"40\"", "<linepattern val=\"Solid\"",
                                "<linewidth val=\"1\""})
    EXPECT_NE(texte.find(constante), std::string::npos) << constante;

  t_SailChart lu;
  lu.LoadFromXMLFile(f);
  ASSERT_EQ(lu.Count(), 2);
  const t_ZoneSailChart& zone = *lu.get_element(0);
  ASSERT_EQ(zone.PtsControleContour().Count(), 5);
  EXPECT_TRUE(Egal(zone.PtsControleContour().get_element(4), {30, 10}));
  // Points 0, 2 and 4 were corners: their types are lost in XML, unlike in the binary stream.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(zone.TypePtsControleContour().get_valeur(i), 0);
  const t_ZoneSailChart& courbe = *lu.get_element(1);
  ASSERT_EQ(courbe.PtsControleContour().Count(), 3);
  EXPECT_TRUE(Egal(courbe.PtsControleContour().get_element(2), {55, 8}));
  EXPECT_EQ(lu.f_selectedZone, -1);
}

TEST_F(SailChartXml, WriteThenReadKeepsEveryField) {
  t_SailChart chart;
  auto zone = Zone(0, {{{30.5f, 10.25f}, 0}, {{45, 15}, 0}, {{60, 10}, 0}, {{30.5f, 10.25f}, 0}});
  zone->f_nomZone = "Code zéro & <A>";
  zone->f_groupZone = "Kite";
  zone->f_createdBy = "Loft - Designer";
  zone->f_dateCreated = "2024-03-05";
  zone->f_visible = false;
  zone->f_OffsetText = {12, -7};
  zone->f_couleurZone = {10, 20, 30};
  zone->f_couleurTexteZone = {40, 50, 60};
  zone->f_styleCourbe = 1;
  chart.ajouter(std::move(zone));
  chart.f_defaultCoordinatesMode = 1;
  t_SailChart lu;
  // Differs from the saved chart's 1, so a mode taken from the file would show up below.
  lu.f_defaultCoordinatesMode = 0;
  const std::string f = dossier / "k.xml";
  ASSERT_TRUE(chart.SaveToXMLFile(f));
  lu.LoadFromXMLFile(f);
  EXPECT_EQ(lu.f_defaultCoordinatesMode, 0);
  ASSERT_EQ(lu.Count(), 1);
  const t_ZoneSailChart& z = *lu.get_element(0);
  EXPECT_EQ(z.f_nomZone, "Code zéro & <A>");
  EXPECT_EQ(z.f_groupZone, "Kite");
  EXPECT_EQ(z.f_createdBy, "Loft - Designer");
  EXPECT_EQ(z.f_dateCreated, "2024-03-05");
  EXPECT_FALSE(z.f_visible);
  EXPECT_TRUE(Egal(z.f_OffsetText, {12, -7}));
  EXPECT_EQ(z.f_couleurZone, (t_coulRGB{10, 20, 30}));
  EXPECT_EQ(z.f_couleurTexteZone, (t_coulRGB{40, 50, 60}));
  EXPECT_EQ(z.f_styleCourbe, 1);
  EXPECT_EQ(z.f_typeZone, 0);
  EXPECT_TRUE(Egal(z.PtsControleContour().get_element(0), {30.5f, 10.25f}));
}

// Values keep at most three decimals and about five significant digits: 123.456 gives 123.46 and 5
// gives 5.000. The sign does not count, so -1234.56 keeps one decimal.
TEST_F(SailChartXml, RealsTakeFewerDecimalsAsTheyGrow) {
  const std::vector<std::pair<float, std::string>> cas = {
      {12.3456f, "12.346"}, {123.456f, "123.46"}, {12345.6f, "12346"}, {-1234.56f, "-1234.6"}, {5, "5.000"}};
  for (const auto& [valeur, texte] : cas) {
    t_SailChart chart;
    chart.ajouter(Zone(1, {{{valeur, 1}, 0}}));
    const std::string f = dossier / "r.xml";
    ASSERT_TRUE(chart.SaveToXMLFile(f));
    EXPECT_NE(testsupport::TempFolder::read(f).find("twa=\"" + texte + "\""), std::string::npos) << texte;
  }
}

TEST_F(SailChartXml, ReadsAttributesInAnyCaseAndDefaultsWhatIsMissing) {
  // Coordinates that are missing or not finite become 0, giving A the points (0, 0) and (0, 7.5).
  // The tags "other" and "notelement" are skipped, which leaves two points and four zones.
  const auto luP = Lire(
      "<?xml version=\"1.0\"?><crossoverchart><elements>"
      "<element NAME=\"A\" Group=\"Jib\" TYPEZONE=\"1\"><visible VAL=\"Yes\"/>"
      "<bezierpoints><point Tws=\"nan\" TWA=\"inf\"/><point tws=\"7.5\"/><other tws=\"1\" twa=\"1\"/></bezierpoints>"
      "</element>"
      "<element name=\"B\"><visible val=\"1\"/><colour R=\"12\"/></element>"
      "<element name=\"C\"><visible val=\"no\"/><labelfont r=\"1\" g=\"2\" b=\"3\"/></element>"
      "<element name=\"D\"><visible val=\"\"/></element>"
      "<notelement name=\"E\"/>"
      "</elements></crossoverchart>");
  const t_SailChart& lu = *luP;
  ASSERT_EQ(lu.Count(), 4);
  const t_ZoneSailChart& a = *lu.get_element(0);
  EXPECT_EQ(a.f_nomZone, "A");
  EXPECT_EQ(a.f_groupZone, "Jib");
  EXPECT_EQ(a.f_typeZone, 1);
  EXPECT_TRUE(a.f_visible);
  ASSERT_EQ(a.PtsControleContour().Count(), 2);
  EXPECT_TRUE(Egal(a.PtsControleContour().get_element(0), {0, 0}));
  EXPECT_TRUE(Egal(a.PtsControleContour().get_element(1), {0, 7.5f}));
  // Missing colour: black; missing label font: white.
  EXPECT_EQ(a.f_couleurZone, (t_coulRGB{0, 0, 0}));
  EXPECT_EQ(a.f_couleurTexteZone, (t_coulRGB{255, 255, 255}));
  EXPECT_TRUE(lu.get_element(1)->f_visible);
  EXPECT_EQ(lu.get_element(1)->f_couleurZone, (t_coulRGB{12, 0, 0}));
  EXPECT_FALSE(lu.get_element(2)->f_visible);
  EXPECT_EQ(lu.get_element(2)->f_couleurTexteZone, (t_coulRGB{1, 2, 3}));
  EXPECT_FALSE(lu.get_element(3)->f_visible);
  EXPECT_EQ(lu.get_element(3)->f_dateCreated, "2000-01-01");
}

TEST_F(SailChartXml, FilesWithoutElementsOrDamagedGiveWhatTheParserGives) {
  EXPECT_EQ(Lire("<?xml version=\"1.0\"?><crossoverchart></crossoverchart>")->Count(), 0);
  // A cut file gives what was parsed before the cut.
  EXPECT_LE(Lire("<crossoverchart><elements><element name=\"A\"")->Count(), 1);
  EXPECT_EQ(Lire("not xml at all")->Count(), 0);
  t_SailChart absent;
  // Present beforehand to show that loading a missing file still empties the chart.
  absent.ajouter(Zone(1, {}));
  absent.LoadFromXMLFile(dossier / "missing.xml");
  EXPECT_EQ(absent.Count(), 0);
}

TEST_F(SailChartXml, ReadsDeclaredWindows1252AndUtf16AndCutsLongTexts) {
  // Byte 0x80 separates the two encodings: it is the euro sign in windows-1252 but a control
  // character in ISO-8859-1.
  const auto ansi = Lire(
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><crossoverchart><elements>"
      "<element name=\"Z\xe9ro \x80\"/></elements></crossoverchart>");
  ASSERT_EQ(ansi->Count(), 1);
  EXPECT_EQ(ansi->get_element(0)->f_nomZone, "Zéro €");
  const auto latin = Lire(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><crossoverchart><elements>"
      "<element name=\"\xe9t\xe9\"/></elements></crossoverchart>");
  ASSERT_EQ(latin->Count(), 1);
  EXPECT_EQ(latin->get_element(0)->f_nomZone, "été");

  // FF FE is the little-endian UTF-16 byte order mark, the only sign of the encoding as the text
  // has no XML declaration.
  std::string utf16 = "\xff\xfe";
  for (char c : std::string("<crossoverchart><elements><element name=\"W\"/></elements></crossoverchart>")) {
    utf16 += c;
    utf16 += '\0';
  }
  const auto large = Lire(utf16);
  ASSERT_EQ(large->Count(), 1);
  EXPECT_EQ(large->get_element(0)->f_nomZone, "W");

  const auto longs = Lire("<crossoverchart><elements><element name=\"" + std::string(300, 'n') +
                                 "\" group=\"" + std::string(256, 'g') + "\"/></elements></crossoverchart>");
  ASSERT_EQ(longs->Count(), 1);
  EXPECT_EQ(longs->get_element(0)->f_nomZone, std::string(255, 'n'));
  EXPECT_EQ(longs->get_element(0)->f_groupZone, std::string(255, 'g'));
}

TEST_F(SailChartXml, AMillionPointsLoadWithoutACrash) {
  std::string texte = "<crossoverchart><elements><element name=\"big\"><bezierpoints>";
  texte.reserve(30'000'000);
  for (int i = 0; i < 1'000'000; ++i) texte += "<point tws=\"1\" twa=\"2\"/>";
  texte += "</bezierpoints></element></elements></crossoverchart>";
  const auto luP = Lire(texte);
  const t_SailChart& lu = *luP;
  ASSERT_EQ(lu.Count(), 1);
  // No typezone is given, so the zone is closed and gains a closing copy, even though its last
  // point already equals its first.
  EXPECT_EQ(lu.get_element(0)->PtsControleContour().Count(), 1'000'001);
  // Smooth closed zones that large are outlined by their control points.
  EXPECT_EQ(luP->get_element(0)->GetPolyContourOrtho().Count(), 1'000'001);
}

TEST_F(SailChartXml, FiftyMegabytesLoadWithoutACrash) {
  std::string texte = "<crossoverchart><elements>";
  const std::string element = "<element name=\"z\"><bezierpoints><point tws=\"1\" twa=\"2\"/></bezierpoints></element>";
  while (texte.size() < 50u * 1024 * 1024) texte += element;
  texte += "</elements></crossoverchart>";
  const auto lu = Lire(texte);
  // An element takes 81 bytes, so 50 MB hold about 647,000 zones, well above this bound.
  EXPECT_GT(lu->Count(), 500'000);
}

}  // namespace sail_chart_outline_xml_test
