/*
 * Checks the binary stream form of t_SailChart, then its list operations and the zone reset.
 * EcrireChartSurStream writes a chart under a version stamp and a real width; after the position
 * is set back to 0, LoadChartFromStream fills another chart and reports the stamp and width it
 * found. The stamp decides which fields are present, so writer and reader must agree on it field
 * by field, and a read that stops exactly at the end of the stream shows that they do. Damaged
 * streams must raise EReadError.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "chart/UnitSailChart.h"

namespace sail_chart_stream_test {

// A closed zone of four control points (last = first) with a corner, every field set.
std::unique_ptr<t_ZoneSailChart> ZoneFermee() {
  auto zone = std::make_unique<t_ZoneSailChart>();
  const t_vect2 pts[] = {{30.25f, 4.5f}, {90.125f, 6.0f}, {60.0f, 18.75f}, {30.25f, 4.5f}};
  const int32_t types[] = {1, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    zone->PtsControleContour().ajouter(pts[i]);
    zone->TypePtsControleContour().ajouter(types[i]);
  }
  zone->f_nomZone = "Code zéro";
  zone->f_groupZone = "Kite";
  zone->f_couleurZone = {10, 20, 30};
  zone->f_couleurTexteZone = {40, 50, 60};
  zone->f_createdBy = "designer";
  zone->f_dateCreated = "2024-03-05";
  // Zones are visible by default, so only false shows whether this field was carried.
  zone->f_visible = false;
  zone->f_typeZone = 0;
  zone->f_OffsetText = {12.0f, -7.0f};
  zone->f_styleCourbe = 1;
  return zone;
}

// An open reef line of two points.
std::unique_ptr<t_ZoneSailChart> Courbe() {
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->PtsControleContour().ajouter({0.1f, 22.0f});
  zone->PtsControleContour().ajouter({180.0f, 22.0f});
  zone->TypePtsControleContour().ajouter(0);
  zone->TypePtsControleContour().ajouter(1);
  zone->f_nomZone = "Reef 1";
  zone->f_groupZone = "Main";
  zone->f_typeZone = 1;
  zone->f_styleCourbe = 0;
  zone->f_OffsetText = {3.0f, 4.0f};
  return zone;
}

// Selection 1 and mode 1 differ from the -1 and 0 that a new chart ends up with when the stream
// lacks them, so a lost field shows.
std::unique_ptr<t_SailChart> ChartDeuxZones() {
  auto chart = std::make_unique<t_SailChart>();
  chart->ajouter(ZoneFermee());
  chart->ajouter(Courbe());
  chart->f_selectedZone = 1;
  chart->f_defaultCoordinatesMode = 1;
  return chart;
}

// Returns a copy of the list, so that one comparison covers both the length and the values.
std::vector<t_vect2> Points(const t_ZoneSailChart& z) { return z.PtsControleContour().Items(); }
std::vector<int32_t> Types(const t_ZoneSailChart& z) { return z.TypePtsControleContour().Items(); }

// Leaves out the cached outline, which is derived from the points and is not part of the stream.
void ExpectZonesEgales(const t_ZoneSailChart& a, const t_ZoneSailChart& b) {
  EXPECT_EQ(Points(a), Points(b));  // every value is a single: exact at each width
  EXPECT_EQ(Types(a), Types(b));
  EXPECT_EQ(a.f_nomZone, b.f_nomZone);
  EXPECT_EQ(a.f_groupZone, b.f_groupZone);
  EXPECT_EQ(a.f_couleurZone, b.f_couleurZone);
  EXPECT_EQ(a.f_couleurTexteZone, b.f_couleurTexteZone);
  EXPECT_EQ(a.f_createdBy, b.f_createdBy);
  EXPECT_EQ(a.f_dateCreated, b.f_dateCreated);
  EXPECT_EQ(a.f_visible, b.f_visible);
  EXPECT_EQ(a.f_typeZone, b.f_typeZone);
  EXPECT_EQ(a.f_OffsetText, b.f_OffsetText);
  EXPECT_EQ(a.f_styleCourbe, b.f_styleCourbe);
}

struct CasRoundTrip {
  const char* version;
  t_ReelTypeEnum reelType;
  // Bytes that one real takes in the stream, used in the size formula.
  int64_t octetsReel;
};

class ChartRoundTrip : public ::testing::TestWithParam<CasRoundTrip> {};

TEST_P(ChartRoundTrip, ReadsBackEveryField) {
  const CasRoundTrip cas = GetParam();
  const auto source = ChartDeuxZones();
  TMemoryStream flux;
  source->EcrireChartSurStream(flux, cas.version, cas.reelType);

  // Stamp, real byte, count; closed zone: name, 2 colours, count, 4 points, 4 types,
  // group, author, date, visible, type, offset, style; curve likewise with 2 points;
  // selected zone, coordinate mode.
  const int64_t r = cas.octetsReel;
  // With singles this is 1051, so the zones take 1099 and 1075 bytes and the stream 14 + 1099 +
  // 1075 + 8 = 2196. Texts have a fixed size whatever their length: 256 bytes for a name, 9 for
  // the stamp.
  const int64_t zoneFixe = 256 + 6 + 4 + 256 + 2 * 256 + 1 + 4 + 2 * r + 4;
  EXPECT_EQ(flux.Size(), 9 + 1 + 4 + (zoneFixe + 4 * (2 * r + 4)) + (zoneFixe + 2 * (2 * r + 4)) + 8);
  // The stamp fills bytes 0 to 8, so the real type is byte 9.
  EXPECT_EQ(flux.Memory()[9], uint8_t(cas.reelType));

  flux.SetPosition(0);
  t_SailChart lu;
  lu.ajouter(Courbe());  // emptied first
  t_chaine8 version;
  // For singles and doubles this start value is wrong, so a reader that left the parameter
  // untouched would fail there.
  t_ReelTypeEnum reelType = rtExtended;
  lu.LoadChartFromStream(flux, version, reelType);
  EXPECT_EQ(flux.Position(), flux.Size());
  EXPECT_EQ(version, t_chaine8(cas.version));
  EXPECT_EQ(reelType, cas.reelType);
  ASSERT_EQ(lu.Count(), 2);
  ExpectZonesEgales(*lu.get_element(0), *source->get_element(0));
  ExpectZonesEgales(*lu.get_element(1), *source->get_element(1));
  // A zone just read has no valid outline yet; it is computed when first asked for.
  EXPECT_FALSE(lu.get_element(0)->f_PolyContourOk);
  EXPECT_EQ(lu.f_selectedZone, 1);
  EXPECT_EQ(lu.f_defaultCoordinatesMode, 1);
}

// Only the width varies. Stamps do not order as plain text: "25112025" carries the zone style,
// which came after "26102023", yet it sorts before it.
INSTANTIATE_TEST_SUITE_P(StampsAndWidths, ChartRoundTrip,
                         ::testing::Values(CasRoundTrip{"25112025", rtSingle, 4},
                                           CasRoundTrip{"25112025", rtDouble, 8},
                                           CasRoundTrip{"25112025", rtExtended, 10}));

TEST(ChartStream, StampWithoutRealByteWritesAndReadsSingles) {
  // "02062022" is before the real byte: a double-width request is written in singles.
  const auto source = ChartDeuxZones();
  TMemoryStream flux;
  source->EcrireChartSurStream(flux, "02062022", rtDouble);
  flux.SetPosition(0);
  t_SailChart lu;
  t_chaine8 version;
  // Neither the width requested nor the one expected, so the reader has to set it.
  t_ReelTypeEnum reelType = rtExtended;
  lu.LoadChartFromStream(flux, version, reelType);
  EXPECT_EQ(reelType, rtSingle);
  EXPECT_EQ(flux.Position(), flux.Size());
  ASSERT_EQ(lu.Count(), 2);
  // Author, date and visibility came after "02062022", the zone style after "26102023".
  const t_ZoneSailChart& z0 = *lu.get_element(0);
  EXPECT_EQ(Points(z0), Points(*source->get_element(0)));
  EXPECT_EQ(Types(z0), Types(*source->get_element(0)));
  EXPECT_EQ(z0.f_groupZone, "Kite");
  EXPECT_EQ(z0.f_createdBy, "");
  EXPECT_EQ(z0.f_dateCreated, "2000-01-01");
  EXPECT_TRUE(z0.f_visible);
  // The curve was written with type 1 and offset (3, 4); this stamp carries neither, so both read
  // back as zeros.
  EXPECT_EQ(lu.get_element(1)->f_typeZone, 0);
  EXPECT_EQ(lu.get_element(1)->f_OffsetText, (t_vect2{0, 0}));
  EXPECT_EQ(z0.f_styleCourbe, 0);
  EXPECT_EQ(lu.f_selectedZone, 1);
  EXPECT_EQ(lu.f_defaultCoordinatesMode, 1);
}

TEST(ChartStream, OldStampLeavesLaterFieldsAtTheirDefaults) {
  const auto source = ChartDeuxZones();
  TMemoryStream flux;
  source->EcrireChartSurStream(flux, "02092017", rtSingle);
  // Stamp, count, per zone: name, colour, count and points; nothing more.
  EXPECT_EQ(flux.Size(), 9 + 4 + (256 + 3 + 4 + 4 * 8) + (256 + 3 + 4 + 2 * 8));
  flux.SetPosition(0);
  t_SailChart lu;
  lu.f_defaultCoordinatesMode = 1;
  t_chaine8 version;
  t_ReelTypeEnum reelType = rtDouble;
  lu.LoadChartFromStream(flux, version, reelType);
  EXPECT_EQ(flux.Position(), flux.Size());
  EXPECT_EQ(reelType, rtSingle);
  ASSERT_EQ(lu.Count(), 2);
  const t_ZoneSailChart& z0 = *lu.get_element(0);
  EXPECT_EQ(z0.f_nomZone, "Code zéro");
  EXPECT_EQ(z0.f_couleurZone, (t_coulRGB{10, 20, 30}));
  EXPECT_EQ(Points(z0), Points(*source->get_element(0)));
  EXPECT_EQ(z0.f_couleurTexteZone, (t_coulRGB{255, 255, 255}));
  // Without types in the stream, the reader still supplies one 0 per point, which keeps the two
  // lists the same length.
  EXPECT_EQ(Types(z0), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(z0.f_groupZone, "");
  EXPECT_EQ(z0.f_createdBy, "");
  EXPECT_EQ(z0.f_dateCreated, "2000-01-01");
  EXPECT_TRUE(z0.f_visible);
  EXPECT_EQ(z0.f_styleCourbe, 0);
  EXPECT_EQ(lu.f_selectedZone, -1);
  // Not in the stream: the reader leaves it as it was.
  EXPECT_EQ(lu.f_defaultCoordinatesMode, 1);
}

// The selected zone is carried from "16102017" on and the coordinate mode from "17102017" on, so
// the three stamps cover neither, one and both.
TEST(ChartStream, SelectedZoneAndCoordinateModeHaveTheirOwnStamps) {
  const auto source = ChartDeuxZones();
  for (const char* version : {"15102017", "16102017", "17102017"}) {
    TMemoryStream flux;
    source->EcrireChartSurStream(flux, version, rtSingle);
    flux.SetPosition(0);
    t_SailChart lu;
    t_chaine8 v;
    t_ReelTypeEnum r = rtSingle;
    lu.LoadChartFromStream(flux, v, r);
    EXPECT_EQ(flux.Position(), flux.Size()) << version;
    EXPECT_EQ(lu.f_selectedZone, std::string(version) == "15102017" ? -1 : 1) << version;
    EXPECT_EQ(lu.f_defaultCoordinatesMode, std::string(version) == "17102017" ? 1 : 0) << version;
  }
}

TEST(ChartStream, MissingTypeEntriesAreWrittenSmooth) {
  t_SailChart chart;
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->PtsControleContour().ajouter({1, 2});
  zone->PtsControleContour().ajouter({3, 4});
  zone->TypePtsControleContour().ajouter(1);  // the second point has no entry
  chart.ajouter(std::move(zone));
  TMemoryStream flux;
  chart.EcrireChartSurStream(flux, "25112025", rtSingle);
  flux.SetPosition(0);
  t_SailChart lu;
  t_chaine8 v;
  t_ReelTypeEnum r = rtSingle;
  lu.LoadChartFromStream(flux, v, r);
  // The stream has one count for points and types, so a missing type has to be filled with 0;
  // otherwise the group name that follows would be read from the wrong place.
  EXPECT_EQ(Types(*lu.get_element(0)), (std::vector<int32_t>{1, 0}));
}

TEST(ChartStream, TruncatedStreamKeepsTheWholeZonesRead) {
  const auto source = ChartDeuxZones();
  TMemoryStream flux;
  source->EcrireChartSurStream(flux, "25112025", rtSingle);
  // The 20 bytes are the two chart fields (8) and the second zone's style (4) and offset (8), so
  // reading fails just after that zone's type.
  flux.SetSize(flux.Size() - 20);  // inside the second zone
  flux.SetPosition(0);
  t_SailChart lu;
  t_chaine8 v;
  t_ReelTypeEnum r = rtSingle;
  EXPECT_THROW(lu.LoadChartFromStream(flux, v, r), EReadError);
  // A zone joins the chart only once it is read in full, so the broken second one is absent.
  ASSERT_EQ(lu.Count(), 1);
  EXPECT_EQ(lu.get_element(0)->f_nomZone, "Code zéro");
}

TEST(ChartStream, CountsBeyondTheBytesLeftAreRefused) {
  struct Cas {
    const char* quoi;
    int64_t position;  // of the Int32 count to damage
    int32_t valeur;
  };
  // Position 10 follows the stamp (9) and the real byte (1). The first zone's point count comes
  // after the zone count (4), the name (256) and two colours (6), at 276.
  const Cas cas[] = {{"zone count", 10, 1000000}, {"zone count", 10, -1},
                     {"point count", 10 + 4 + 256 + 6, 50000000}, {"point count", 10 + 4 + 256 + 6, -3}};
  for (const Cas& c : cas) {
    // Written anew for each case, so that damage does not add up.
    const auto source = ChartDeuxZones();
    TMemoryStream flux;
    source->EcrireChartSurStream(flux, "25112025", rtSingle);
    // Copied as bytes because position 10 is not aligned for an Int32.
    std::memcpy(flux.Memory() + c.position, &c.valeur, 4);
    flux.SetPosition(0);
    t_SailChart lu;
    t_chaine8 v;
    t_ReelTypeEnum r = rtSingle;
    // 50,000,000 points of 12 bytes would need 600,000,000 bytes from a stream of 2196; negative
    // counts are refused as well.
    EXPECT_THROW(lu.LoadChartFromStream(flux, v, r), EReadError) << c.quoi << " " << c.valeur;
  }
}

TEST(ChartStream, RealByteOutsideTheWidthsIsAReadError) {
  TMemoryStream flux;
  ChartDeuxZones()->EcrireChartSurStream(flux, "25112025", rtSingle);
  flux.Memory()[9] = 3;
  flux.SetPosition(0);
  t_SailChart lu;
  t_chaine8 v;
  t_ReelTypeEnum r = rtSingle;
  EXPECT_THROW(lu.LoadChartFromStream(flux, v, r), EReadError);
}

TEST(SailChartList, IndicesOutOfRangeAndCopies) {
  auto chart = ChartDeuxZones();
  EXPECT_EQ(chart->get_element(-1), nullptr);
  EXPECT_EQ(chart->get_element(2), nullptr);
  // Deleting at an index outside the list does nothing, as the unchanged count shows.
  chart->supprimer(2);
  chart->supprimer(-1);
  EXPECT_EQ(chart->Count(), 2);

  auto copie = t_SailChart::copie(*chart);
  ASSERT_EQ(copie->Count(), 2);
  // The copy owns separate zone objects with equal fields, so editing one chart leaves the other
  // alone.
  EXPECT_NE(copie->get_element(0), chart->get_element(0));
  ExpectZonesEgales(*copie->get_element(0), *chart->get_element(0));
  EXPECT_EQ(copie->f_selectedZone, 1);

  // Copying from null is allowed and leaves an empty chart with no selection.
  copie->CopierValeursFrom(nullptr);
  EXPECT_EQ(copie->Count(), 0);
  EXPECT_EQ(copie->f_selectedZone, -1);

  chart->supprimer(0);
  ASSERT_EQ(chart->Count(), 1);
  // Later zones move down: the curve goes from index 1 to 0.
  EXPECT_EQ(chart->get_element(0)->f_nomZone, "Reef 1");
  chart->vider();
  EXPECT_EQ(chart->Count(), 0);
  EXPECT_EQ(chart->f_selectedZone, -1);
}

// Starts from a filled zone, because on a new one these checks could pass even if RAZ did nothing.
TEST(SailChartZone, ResetValues) {
  auto zone = ZoneFermee();
  zone->RAZ();
  EXPECT_EQ(zone->PtsControleContour().Count(), 0);
  EXPECT_EQ(zone->TypePtsControleContour().Count(), 0);
  EXPECT_EQ(zone->f_couleurZone, (t_coulRGB{0, 0, 0}));
  EXPECT_EQ(zone->f_couleurTexteZone, (t_coulRGB{255, 255, 255}));
  EXPECT_EQ(zone->f_dateCreated, "2000-01-01");
  EXPECT_TRUE(zone->f_visible);
  EXPECT_EQ(zone->f_nomZone, "");
}

}  // namespace sail_chart_stream_test
