/*
 * Checks the text files that polygon lists write, in DXF for 2D and 3D lists and in Tecplot form
 * for 2D ones. A test builds a list from literal points, exports it into a temporary folder, reads
 * the file back as lines and compares them with the expected ones, down to the padding. The
 * expected text is put together from shared pieces, so a change to a header or vertex form has to
 * be made there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "polygon_fixtures.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;
using Lines = std::vector<std::string>;

using testsupport::FileLines;

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

t_liste_polygone_2d List2(std::initializer_list<t_polygone_2d> polys) {
  // Each polygon is copied to the heap, because an initializer list has const elements and the
  // list takes over a pointer.
  t_liste_polygone_2d list;
  for (const t_polygone_2d& p : polys) list.Ajouter(std::make_unique<t_polygone_2d>(p));
  return list;
}

t_liste_polygone_3d List3(std::initializer_list<t_polygone_3d> polys) {
  t_liste_polygone_3d list;
  for (const t_polygone_3d& p : polys) list.ajouter(std::make_unique<t_polygone_3d>(p));
  return list;
}

TStringList Strings(std::initializer_list<const char*> items) {
  TStringList list;
  for (const char* s : items) list.Add(s);
  return list;
}

// DXF goes in pairs of lines, a group code and then its value. This is an empty HEADER section and
// the opening of ENTITIES, which kEnd closes: 10 + 4 = 14 lines.
const Lines kHeader2d = {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"};
const Lines kEnd = {"  0", "ENDSEC", "  0", "EOF"};
// The z of a 2D vertex, in this fixed form whatever number of decimals x and y are given.
const std::string kZero = " 0.00000000000000E+0000";

// ---- 2D DXF

TEST(ListePolygone2dDxf, EmptyListGivesTheTwoSectionFramesAndEOF) {
  TempFolder folder;
  List2({}).EcrireDansFichierDXF(folder / "e.dxf", 3, nullptr);
  const Lines lines = FileLines(folder / "e.dxf");
  EXPECT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines, Concat({kHeader2d, kEnd}));
}

TEST(ListePolygone2dDxf, WritesEachVertexRightAlignedWithTheGivenDecimals) {
  TempFolder folder;
  List2({Poly({{1.5f, -12.25f}, {0, 100}, {-0.004f, 12345.678f}})}).EcrireDansFichierDXF(folder / "p.dxf", 2,
                                                                                          nullptr);
  // Vertices carry the bare layer name, without the polygon number that the POLYLINE entry has.
  auto vertex = [](const char* x, const char* y) {
    return Lines{"  0", "VERTEX", "  8", "test", " 10", x, " 20", y, " 30", kZero};
  };
  const Lines lines = FileLines(folder / "p.dxf");
  // Numbers are padded to ten columns. −0.004 rounds to 0.00 without a minus sign, and 12345.678
  // to 12345.68.
  EXPECT_EQ(lines, Concat({kHeader2d,
                           {"  0", "POLYLINE", "  8", "test0", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0",
                            " 70", "     0"},
                           vertex("      1.50", "    -12.25"), vertex("      0.00", "    100.00"),
                           vertex("      0.00", "  12345.68"), {"  0", "SEQEND"}, kEnd}));
  // 14 lines for POLYLINE, 3 × 10 for the vertices and 2 for SEQEND make 46.
  EXPECT_EQ(lines.size() - 14u, 46u);  // the ENTITIES content

  List2({Poly({{1.5f, -12.25f}})}).EcrireDansFichierDXF(folder / "p3.dxf", 3, nullptr);
  // 10 header lines and 14 of POLYLINE come first, so the vertex starts at index 24, with its x
  // value at 29 and y at 31.
  EXPECT_EQ(FileLines(folder / "p3.dxf")[29], "     1.500");
  EXPECT_EQ(FileLines(folder / "p3.dxf")[31], "   -12.250");
}

TEST(ListePolygone2dDxf, LayersTakeTheirSuffixLineWhenTheListHasOne) {
  TempFolder folder;
  const TStringList suffixes = Strings({"-main", "-jib"});
  List2({Poly({}), Poly({{1, 1}}), Poly({})}).EcrireDansFichierDXF(folder / "s.dxf", 1, &suffixes);
  Lines layers;
  const Lines lines = FileLines(folder / "s.dxf");
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "  8") layers.push_back(lines[i + 1]);
  // The third polygon has no suffix line and keeps its number alone; the bare name comes from the
  // one vertex.
  EXPECT_EQ(layers, (Lines{"test0-main", "test1-jib", "test", "test2"}));
}

TEST(ListePolygone2dDxf, UnwritablePathRaisesAnInputOutputError) {
  TempFolder folder;
  const std::string notAFolder = folder.write("file", "x");
  EXPECT_THROW(List2({UnitSquare()}).EcrireDansFichierDXF(notAFolder + "/p.dxf", 3, nullptr), EInOutError);
}

// ---- Tecplot

TEST(ListePolygone2dTecplot, OneTriangleWithoutParametersGivesSevenLines) {
  TempFolder folder;
  List2({Poly({{1, 2}, {3.25f, -4}, {0, 0.5f}})})
      .EcrireListeTrianglesDansFichierTecplot(folder / "t.dat", 2, nullptr, nullptr);
  // The points keep the polygon's order, with z added as 0, while the connectivity line names them
  // in reverse.
  EXPECT_EQ(FileLines(folder / "t.dat"),
            (Lines{"TITLE = \"Multi-poly export\"", "VARIABLES = \"X\", \"Y\", \"Z\"",
                   "ZONE T=\"poly0\", F=FEPOINT, N=3, E=1, ET=TRIANGLE", "1.00 2.00 0.00", "3.25 -4.00 0.00",
                   "0.00 0.50 0.00", "   3   2   1"}));
}

TEST(ListePolygone2dTecplot, ZonesPastTheParameterListRepeatThePreviousParameters) {
  TempFolder folder;
  t_liste_vect7 params;
  // One parameter row serves three polygons, so zones 1 and 2 reuse it. The polygons run short
  // too: the one with two points repeats its last, and the empty one gives three points at the
  // origin.
  params.ajouter({1, 2, 3, 4, 5, 6, 7.5f});
  const TStringList names = Strings({"Cp", "V"});
  List2({Poly({{0, 0}, {1, 0}, {0, 1}}), Poly({{1, 1}, {2, 2}}), Poly({})})
      .EcrireListeTrianglesDansFichierTecplot(folder / "t.dat", 1, &params, &names);
  const std::string p = " 1.0 2.0 3.0 4.0 5.0 6.0 7.5";
  EXPECT_EQ(FileLines(folder / "t.dat"),
            (Lines{"TITLE = \"Multi-poly export\"",
                   "VARIABLES = \"X\", \"Y\", \"Z\", \"Cp\", \"V\", \"Param3\", \"Param4\", \"Param5\", \"Param6\", "
                   "\"Param7\"",
                   "ZONE T=\"poly0\", F=FEPOINT, N=3, E=1, ET=TRIANGLE", "0.0 0.0 0.0" + p, "1.0 0.0 0.0" + p,
                   "0.0 1.0 0.0" + p, "   3   2   1", "ZONE T=\"poly1\", F=FEPOINT, N=3, E=1, ET=TRIANGLE",
                   "1.0 1.0 0.0" + p, "2.0 2.0 0.0" + p, "2.0 2.0 0.0" + p, "   3   2   1",
                   "ZONE T=\"poly2\", F=FEPOINT, N=3, E=1, ET=TRIANGLE", "0.0 0.0 0.0" + p, "0.0 0.0 0.0" + p,
                   "0.0 0.0 0.0" + p, "   3   2   1"}));
}

TEST(ListePolygone2dTecplot, ParameterNamesDefaultToParam1To7) {
  TempFolder folder;
  t_liste_vect7 params;
  // A non-null parameter list is enough to add the seven columns, even when it is empty.
  List2({}).EcrireListeTrianglesDansFichierTecplot(folder / "t.dat", 0, &params, nullptr);
  EXPECT_EQ(FileLines(folder / "t.dat")[1],
            "VARIABLES = \"X\", \"Y\", \"Z\", \"Param1\", \"Param2\", \"Param3\", \"Param4\", \"Param5\", "
            "\"Param6\", \"Param7\"");
}

// ---- 3D DXF

Lines Polyline3dStart(const std::string& layer) {
  // Group 70 holds 8 here and 32 on the vertices, the DXF flags of a 3D polyline; the 2D export
  // writes 0.
  return {"  0", "POLYLINE", "  8", layer, "100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0",
          " 30", "0.0", " 70", "     8"};
}

Lines Vertex3d(const std::string& layer, const char* x, const char* y, const char* z) {
  return {"  0", "VERTEX", "  8", layer, "100", "AcDb3dPolylineVertex", " 10", x, " 20", y, " 30", z, " 70", "    32"};
}

TEST(ListePolygone3dDxf, OnePointIsAPointAndEmptyIsAPolylineWithoutVertex) {
  TempFolder folder;
  // The first flag selects block mode; the second appends the polygon's index to the layer, giving
  // L0, L1, L2. A single point becomes a POINT entity, which takes no SEQEND.
  List3({Poly3({{1, 2, 3}}), Poly3({}), Poly3({{0, 0, -1.5f}, {10, 20, 30}})})
      .EcrireDansFichierDXF(folder / "p.dxf", false, "L", true, nullptr, 1, nullptr);
  EXPECT_EQ(FileLines(folder / "p.dxf"),
            Concat({{"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"},
                    {"  0", "POINT", "  8", "L0", " 10", "       1.0", " 20", "       2.0", " 30", "       3.0"},
                    Polyline3dStart("L1"), {"  0", "SEQEND"}, Polyline3dStart("L2"),
                    Vertex3d("L2", "       0.0", "       0.0", "      -1.5"),
                    Vertex3d("L2", "      10.0", "      20.0", "      30.0"), {"  0", "SEQEND"}, kEnd}));
}

TEST(ListePolygone3dDxf, ColoursFollowEveryLayerPairWithTheNearestNumber) {
  TempFolder folder;
  t_liste_CoulRGB colours;
  colours.ajouter(CoulRGB(255, 255, 255));
  colours.ajouter(CoulRGB(0, 0, 0));
  const TStringList layers = Strings({"hull"});
  // One layer name and two colours serve three polygons: the second and third fall back to layer
  // L, and the third gets no group 62.
  List3({Poly3({{0, 0, 0}, {1, 0, 0}}), Poly3({{5, 5, 5}}), Poly3({{1, 1, 1}, {2, 2, 2}})})
      .EcrireDansFichierDXF(folder / "c.dxf", false, "L", false, &layers, 0, &colours);
  const Lines lines = FileLines(folder / "c.dxf");
  Lines afterLayers;
  // The three lines after each layer code are kept, hence the bound i + 3; they show whether group
  // 62 comes straight after the layer name.
  for (size_t i = 0; i + 3 < lines.size(); ++i)
    if (lines[i] == "  8") afterLayers.push_back(lines[i + 1] + "|" + lines[i + 2] + "|" + lines[i + 3]);
  EXPECT_EQ(afterLayers, (Lines{"hull| 62|255", "hull| 62|255", "hull| 62|255",  // polyline and its vertices
                                "L| 62|250",                                       // the point
                                "L|100|AcDb3dPolyline", "L|100|AcDb3dPolylineVertex",
                                "L|100|AcDb3dPolylineVertex"}));
}

TEST(ListePolygone3dDxf, BlockModeWritesThePolygonsOnceInsideTheBlock) {
  TempFolder folder;
  List3({Poly3({{1, 2, 3}}), Poly3({})}).EcrireDansFichierDXF(folder / "b.dxf", true, "sail", false, nullptr, 0,
                                                               nullptr);
  // The polygons stand in BLOCKS, and ENTITIES holds just an INSERT that refers to the block by
  // its name, polys_ plus the layer.
  EXPECT_EQ(FileLines(folder / "b.dxf"),
            Concat({{"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0",
                     "BLOCK", "  2", "polys_sail", " 10", "0", " 20", "0", " 30", "0", " 70", "0"},
                    {"  0", "POINT", "  8", "sail", " 10", "         1", " 20", "         2", " 30", "         3"},
                    Polyline3dStart("sail"), {"  0", "SEQEND"},
                    {"  0", "ENDBLK", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "INSERT", "  2",
                     "polys_sail", " 10", "0", " 20", "0", " 30", "0"},
                    kEnd}));
}

TEST(ListePolygone3dDxf, UnwritablePathRaisesAnInputOutputErrorAndKeepsTheFormerFile) {
  TempFolder folder;
  const std::string notAFolder = folder.write("file", "x");
  EXPECT_THROW(List3({Steps3()}).EcrireDansFichierDXF(notAFolder + "/p.dxf", false, "0", false, nullptr, 3, nullptr),
               EInOutError);
  EXPECT_EQ(TempFolder::read(notAFolder), "x");
}

}  // namespace
