/*
 * Checks two ways of writing polygons as DXF. The first saves a list of 3D polygons in one call,
 * with a box, the tables and a polyline for each polygon, and must hand the list back with the
 * same objects in it, even after a failure. The second is a flat 2D writer that is given its box
 * when created, takes polygons and points one at a time, and completes the file when it is
 * destroyed. Both are checked by reading the finished file back as lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dxf_fixtures.h"
#include "formats/dxf/ke_Dxfout.h"
#include "formats/dxf/ke_polygones_dxf.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"

namespace {

using namespace dxftest;
using testsupport::TempFolder;

// One polygon with two points and one with none, so the same list covers the ordinary and the
// empty case.
t_liste_polygone_3d TwoPolygons() {
  t_liste_polygone_3d list;
  auto a = std::make_unique<t_polygone_3d>();
  a->AssignValues({{1, 2, 3}, {4, 5, -6}});
  list.ajouter(std::move(a));
  list.ajouter(std::make_unique<t_polygone_3d>());
  return list;
}

// The lines after the TABLES section.
Lines EntitiesOf(const Lines& lines) {
  auto start = std::find(lines.begin(), lines.end(), "ENTITIES");
  EXPECT_NE(start, lines.end());
  // Five lines back from the section name reach the ENDSEC pair that closes the tables. If the
  // name is missing, the failed expectation does not stop the function, so an empty list is
  // returned instead of stepping back from the end.
  return Lines(start == lines.end() ? lines.end() : start - 5, lines.end());
}

Lines Vertex(const char* layer, const char* x, const char* y, const char* z) {
  return {"  0", "VERTEX", "  8", layer, "100", "AcDb3dPolylineVertex", " 10", x, " 20", y, " 30", z};
}

// The placeholder point stays at one decimal whatever precision is asked for. Colour 250 is what
// polygons get here.
Lines PolylineStart(const char* layer) {
  return {"  0", "POLYLINE", "  8", layer, "100", "AcDb3dPolyline", " 62", "250", " 66", "     1", " 10", "0.0",
          " 20", "0.0", " 30", "0.0", " 70", "  8"};
}

TEST(PolygonListDxf, WritesExtentsTablesAndOnePolylinePerPolygon) {
  TempFolder folder;
  t_liste_polygone_3d list = TwoPolygons();
  // Kept to compare addresses after the save, since equal content alone would not reveal a copy.
  const t_polygone_3d* first = list.get_element(0);
  const t_polygone_3d* second = list.get_element(1);
  TStringList layers;
  // One name for two polygons: the first goes on "hull", and the second, which has no name, falls
  // back to its index, "1".
  layers.Add("hull");
  SaveToDXFFile(list, folder / "p.dxf", true, 2, &layers);

  const Lines lines = FileLines(folder / "p.dxf");
  // The box is taken axis by axis, so z runs from -6 to 3 using one value from each point. The
  // empty polygon must not count as a point at the origin, which would pull the lowest x and y
  // down to 0.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 22),
            (Lines{"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", "1.00", " 20", "2.00", " 30", "-6.00",
                   "  9", "$EXTMAX", " 10", "4.00", " 20", "5.00", " 30", "3.00", "  0", "ENDSEC"}));
  EXPECT_EQ(lines[22], "  0");
  EXPECT_EQ(lines[25], "TABLES");
  EXPECT_EQ(EntitiesOf(lines),
            Concat({{"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}, PolylineStart("hull"),
                    Vertex("hull", "1.00", "2.00", "3.00"), Vertex("hull", "4.00", "5.00", "-6.00"), {"  0", "SEQEND"},
                    PolylineStart("1"), {"  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"}}));

  // The same polygon objects are back, unchanged.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.get_element(0), first);
  EXPECT_EQ(list.get_element(1), second);
  EXPECT_EQ(first->Items(), (std::vector<t_vect3>{{1, 2, 3}, {4, 5, -6}}));
}

TEST(PolygonListDxf, WithoutIndexLayersEveryPolygonIsOnLayerZero) {
  TempFolder folder;
  t_liste_polygone_3d list = TwoPolygons();
  SaveToDXFFile(list, folder / "p.dxf", false, 0, nullptr);
  const Lines lines = FileLines(folder / "p.dxf");
  Lines layers;
  const size_t entities = size_t(std::find(lines.begin(), lines.end(), "ENTITIES") - lines.begin());
  // Stepping by pairs looks at codes only. A polyline's flag also reads "  8" but is a value, and
  // a plain search would take it for a layer code.
  for (size_t i = entities + 1; i + 1 < lines.size(); i += 2)  // code lines
    if (lines[i] == "  8") layers.push_back(lines[i + 1]);
  // Four layers: the first polyline with its two vertices, then the empty second polyline. SEQEND
  // carries none.
  EXPECT_EQ(layers, (Lines{"0", "0", "0", "0"}));
}

// The polygons must be back in their places when the exception leaves the call, in the same order
// and with their points.
TEST(PolygonListDxf, PolygonsComeBackWhenTheWriteFails) {
  TempFolder folder;
  t_liste_polygone_3d list = TwoPolygons();
  const t_polygone_3d* first = list.get_element(0);
  const std::string notAFolder = folder.write("file", "x");
  EXPECT_THROW(SaveToDXFFile(list, notAFolder + "/p.dxf", true, 2, nullptr), EStreamError);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.get_element(0), first);
  EXPECT_EQ(first->Count(), 2);
  EXPECT_NE(list.get_element(1), nullptr);
}

// ---- The streamed flat writer

const Lines kFooter = {"  0", "ENDSEC", "  0", "EOF"};

// The inner block destroys the writer at once, and that alone must add the footer. Numbers have 6
// decimals and are right-aligned in 10 columns, but 12345.678900 needs 12 and is written in full.
// The limits repeat the extents.
TEST(DxfStreamWriter, CreatedAndDestroyedAtOnceWritesTheHeaderAndAnEmptySection) {
  TempFolder folder;
  { TDXFwriter writer(folder / "w.dxf", -1.5, 0, 12345.6789, 1.5); }
  EXPECT_EQ(FileLines(folder / "w.dxf"),
            Concat({{"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", " -1.500000", " 20", "  0.000000",
                     "  9", "$EXTMAX", " 10", "12345.678900", " 20", "  1.500000", "  9", "$LIMMIN", " 10", " -1.500000",
                     " 20", "  0.000000", "  9", "$LIMMAX", " 10", "12345.678900", " 20", "  1.500000", "  0", "ENDSEC",
                     "  0", "SECTION", "  2", "ENTITIES"},
                    kFooter}));
}

TEST(DxfStreamWriter, PolygonsAreAlwaysClosedAndPointsOnLayerZero) {
  TempFolder folder;
  TDXFwriter writer(folder / "w.dxf", 0, 0, 1, 1);
  // A polygon without points still gives its POLYLINE and SEQEND pair.
  writer.Polygon(t_liste_vect2());
  t_liste_vect2 two;
  two.ajouter({1.5f, -2});
  two.ajouter({0, 10});
  writer.Polygon(two);
  writer.Point(3, 4);
  // Completes and closes the file while the variable is still in scope, so that it can be read
  // back and a later call tested.
  writer.Destroy();
  const Lines lines = FileLines(folder / "w.dxf");
  const Lines polylineStart = {"  0", "POLYLINE", "  8", "0", " 66", "   1", " 10", "0.0", " 20", "0.0", " 70", "   1"};
  // The header takes 4 + 4 × 6 + 2 + 4 = 34 lines, up to the start of the entities.
  const Lines body(lines.begin() + 34, lines.end());
  EXPECT_EQ(body, Concat({polylineStart, {"  0", "SEQEND", "  8", "0"}, polylineStart,
                          {"  0", "VERTEX", "  8", "0", " 10", "  1.500000", " 20", " -2.000000"},
                          {"  0", "VERTEX", "  8", "0", " 10", "  0.000000", " 20", " 10.000000"},
                          {"  0", "SEQEND", "  8", "0"},
                          {"  0", "POINT", "  8", "0", " 10", "  3.000000", " 20", "  4.000000"}, kFooter}));
  // After Destroy there is no open file, so drawing must raise an error and not be lost silently.
  EXPECT_THROW(writer.Point(0, 0), EInOutError);
}

// The file is opened in the constructor, so the error comes before anything is drawn. It is
// EInOutError here, while saving a list raises EStreamError for the same kind of path.
TEST(DxfStreamWriter, UnwritablePathRaisesAnInputOutputError) {
  TempFolder folder;
  const std::string notAFolder = folder.write("file", "x");
  EXPECT_THROW(TDXFwriter(notAFolder + "/w.dxf", 0, 0, 1, 1), EInOutError);
}

}  // namespace
