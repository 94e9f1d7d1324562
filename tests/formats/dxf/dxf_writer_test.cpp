/*
 * Checks the text that a drawing, or a single element of it, turns into when written as DXF. DXF
 * goes in pairs of lines, a group code and then its value, so results are compared as flat lists
 * of strings in which the order counts. Single elements are built by the small helpers, written to
 * a string list and compared without touching the disk. Whole drawings are saved to a temporary
 * folder and read back, which brings in the header, tables, blocks and entities, and what a failed
 * save leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dxf_fixtures.h"
#include "formats/dxf/rw_dxf2005.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"

namespace {

using namespace dxftest;
using testsupport::TempFolder;

// The tables expected in a drawing that holds nothing. Codes and values alternate, so one string
// added or dropped alone shifts all the pairs after it. The LAYER table announces 5 and five layer
// records follow, so a change to the layers has to touch the count as well.
const Lines kTables = {
    "  0", "SECTION", "  2", "TABLES",    "  0", "TABLE",      "  2", "VPORT",  " 70", "     2",     "  0",
    "ENDTAB", "  0", "TABLE",  "  2", "LTYPE",      " 70", "     1", "  0", "LTYPE",  "  2", "CONTINUOUS", " 70",
    "     0", "  3", "Solid line", " 72", "    65", " 73", "     0", " 40", "0.0",   "  0", "ENDTAB",     "  0",
    "TABLE",  "  2", "LAYER",  " 70", "     5",
    "  0", "LAYER", "  2", "0",  " 70", "     0", " 62", "    12", "  6", "CONTINUOUS",
    "  0", "LAYER", "  2", "1",  " 70", "     0", " 62", "    10", "  6", "CONTINUOUS",
    "  0", "LAYER", "  2", "19", " 70", "     0", " 62", "    70", "  6", "CONTINUOUS",
    "  0", "LAYER", "  2", "8",  " 70", "     0", " 62", "    50", "  6", "CONTINUOUS",
    "  0", "LAYER", "  2", "11", " 70", "     0", " 62", "    20", "  6", "CONTINUOUS",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "STYLE",    " 70", "     1", "  0", "ENDTAB",
    "  0", "TABLE", "  2", "VIEW",     " 70", "     0", "  0", "ENDTAB",
    "  0", "TABLE", "  2", "UCS",      " 70", "     0", "  0", "ENDTAB",
    "  0", "TABLE", "  2", "APPID",    " 70", "     1", "  0", "ENDTAB",
    "  0", "TABLE", "  2", "DIMSTYLE", " 70", "     1", "  0", "ENDTAB",
    "  0", "ENDSEC"};

// Gives one line per entry, with group codes at even indexes and their values at odd ones. A point
// therefore has its name at 1, layer at 3, colour at 5 and x at 7.
Lines Written(const t_elementDxf2005& e, int32_t precision, bool forced) {
  TStringList list;
  e.SaveToDXFStringList(list, precision, forced);
  return list.Lines();
}

// The colour is left at the element's default, which the writer turns into 250 in the tests below.
// A test that needs another colour sets f_color itself.
std::unique_ptr<t_elementDxf2005> Element(t_fonction2005 kind, const std::string& layer = "L") {
  auto e = std::make_unique<t_elementDxf2005>();
  e->f_fonction = kind;
  e->f_layer = layer;
  return e;
}

// Builds a mesh where only the counts matter: the points are identical and the facets all use
// corners 0, 1 and 2, with -1 for the unused fourth. Asking for facets needs at least 3 points, or
// the corners would lie past the list. Tests that care about the geometry ask for 0 facets and add
// their own.
std::unique_ptr<t_elementDxf2005> Mesh(int32_t points, int32_t facets) {
  auto e = Element(F_POLYLINE2005);
  e->f_listePoint = std::make_unique<t_polygone_3d>();
  e->f_listePoint->AssignValues(std::vector<t_vect3>(size_t(points), t_vect3{1, 2, 3}));
  e->f_listeFacette = std::make_unique<t_liste_facette>();
  e->f_listeFacette->AssignValues(std::vector<t_facette>(size_t(facets), t_facette{0, 1, 2, -1}));
  return e;
}

// Compares whole lines, so counting "POLYLINE" does not pick up subclass names such as
// "AcDb3dPolyline".
int64_t CountOf(const Lines& lines, const std::string& s) { return std::count(lines.begin(), lines.end(), s); }

// With no element to measure, the box must come out as zeros at the 3 decimals asked for, not as
// the starting values of a minimum and maximum search.
TEST(DxfWriter, EmptyDrawingGivesZeroBoxFixedTablesAndEmptyEntities) {
  TempFolder folder;
  t_fichierDxf2005 drawing;
  drawing.SaveToDXFFile(folder / "e.dxf", false, 3, true);
  EXPECT_EQ(FileLines(folder / "e.dxf"),
            Concat({{"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", "0.000", " 20", "0.000", " 30", "0.000",
                     "  9", "$EXTMAX", " 10", "0.000", " 20", "0.000", " 30", "0.000", "  0", "ENDSEC"},
                    kTables,
                    {"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}}));
}

TEST(DxfWriter, NumbersLoseDecimalsWithMagnitudeUnlessForced) {
  struct Case {
    float value;
    bool forced;
    const char* text;
  };
  // 2000.25 is exact in binary, so cutting it to one decimal is a true tie. The expected 2000.3
  // rounds it away from zero, where rounding to the even digit would give 2000.2.
  const Case cases[] = {{12345.25f, true, "12345.250000"}, {12345.25f, false, "12345"}, {5.5f, true, "5.500000"},
                        {5.5f, false, "5.500000"},         {-50.125f, false, "-50.125"}, {250.5f, false, "250.50"},
                        {2000.25f, false, "2000.3"},        {0, false, "0.000000"}};
  for (const Case& c : cases) {
    auto p = Element(F_POINT2005);
    p->f_pt1 = {c.value, 0, 0};
    // Index 7 is the value of group 10, after the pairs for entity name, layer and colour.
    EXPECT_EQ(Written(*p, 6, c.forced)[7], c.text) << c.value;
  }
}

TEST(DxfWriter, LinesPointsAndTextsCarryTheNearestColourNumber) {
  auto line = Element(F_LINE2005);
  line->f_pt1 = {1, 2, 3};
  line->f_pt2 = {4, 5, 6};
  line->f_color = CoulRGB(255, 255, 255);
  EXPECT_EQ(Written(*line, 1, true), (Lines{"  0", "LINE", "  8", "L", " 62", "255", " 10", "1.0", " 20", "2.0", " 30",
                                           "3.0", " 11", "4.0", " 21", "5.0", " 31", "6.0"}));
  // Zero decimals must also drop the decimal point, giving "0" and not "0.".
  auto point = Element(F_POINT2005);
  EXPECT_EQ(Written(*point, 0, true), (Lines{"  0", "POINT", "  8", "L", " 62", "250", " 10", "0", " 20", "0", " 30", "0"}));
  // No height is set on this text, yet group 40 comes out as 0.01, so the height written is not
  // zero.
  auto text = Element(F_TEXT2005, "T");
  text->f_text = "Mainsail";
  text->f_textRot = 90;
  EXPECT_EQ(Written(*text, 2, true), (Lines{"  0", "TEXT", "  8", "T", " 62", "250", " 10", "0.00", " 20", "0.00", " 30",
                                           "0.00", " 40", "0.01", " 50", "90.00", "  1", "Mainsail"}));
}

// These four kinds yield no line at all, not even a code without its value, so a file containing
// them stays well formed.
TEST(DxfWriter, CurvesAndNestedInsertsAreNotWritten) {
  for (t_fonction2005 kind : {F_CIRCLE2005, F_ARC2005, F_ELLIPSE2005, F_INSTANCEBLOC2005})
    EXPECT_TRUE(Written(*Element(kind), 3, true).empty()) << int(kind);
}

// The element has points but no facet list, and that alone selects this form, with flag 8 in group
// 70. The 10, 20, 30 triple before the flag is a placeholder, not the first vertex.
TEST(DxfWriter, PolylineWithoutFacetsIsA3dPolyline) {
  auto e = Element(F_POLYLINE2005);
  e->f_listePoint = std::make_unique<t_polygone_3d>();
  e->f_listePoint->ajouter({1, 2, 3});
  EXPECT_EQ(Written(*e, 1, true),
            (Lines{"  0", "POLYLINE", "  8", "L", "100", "AcDb3dPolyline", " 62", "250", " 66", "     1", " 10", "0.0",
                   " 20", "0.0", " 30", "0.0", " 70", "  8", "  0", "VERTEX", "  8", "L", "100", "AcDb3dPolylineVertex",
                   " 10", "1.0", " 20", "2.0", " 30", "3.0", "  0", "SEQEND"}));
}

// Facet corners count from 0 in memory and from 1 in the file, so {0, 1, 1, -1} becomes 1, 2, 2.
// The -1 gives no group 74. Groups 71 and 72 of the header hold the numbers of points and facets,
// here 2 and 1. The header's placeholder point stays "0.0" although the vertices are written with
// no decimals.
TEST(DxfWriter, MeshIsAPolyfaceWithOneBasedCornersAndNoUnusedOnes) {
  auto e = Mesh(2, 0);
  e->f_listeFacette->ajouter({0, 1, 1, -1});
  EXPECT_EQ(Written(*e, 0, true),
            (Lines{"  0", "POLYLINE", "  8", "L", "100", "AcDbPolyFaceMesh", " 62", "250", " 66", "     1", " 10", "0.0",
                   " 20", "0.0", " 30", "0.0", " 70", " 64", " 71", "2", " 72", "1",
                   "  0", "VERTEX", "  8", "L", "100", "AcDbPolyFaceMeshVertex", " 70", "192", " 10", "1", " 20", "2", " 30", "3",
                   "  0", "VERTEX", "  8", "L", "100", "AcDbPolyFaceMeshVertex", " 70", "192", " 10", "1", " 20", "2", " 30", "3",
                   "  0", "VERTEX", "  8", "L", "100", "AcDbFaceRecord", " 70", "128", " 62", "250", " 71", "1", " 72", "2",
                   " 73", "2", " 10", "0", " 20", "0", " 30", "0", "  0", "SEQEND"}));
}

// The limit holds for points and facets separately: 32765 of both still make one polyface, and one
// more of either switches the whole mesh to 3DFACE entities.
TEST(DxfWriter, MeshesBeyond32765FacetsOrPointsBecomeSeparateFaces) {
  const Lines atLimit = Written(*Mesh(32765, 32765), 0, true);
  EXPECT_EQ(atLimit[1], "POLYLINE");
  EXPECT_EQ(CountOf(atLimit, "3DFACE"), 0);

  // Three points are enough for all these facets, so only the facet count is over the limit.
  const Lines manyFacets = Written(*Mesh(3, 32766), 0, true);
  EXPECT_EQ(CountOf(manyFacets, "3DFACE"), 32766);
  EXPECT_EQ(CountOf(manyFacets, "POLYLINE"), 0);

  // Only the point count is over the limit here, and the number of faces still follows the facets,
  // not the points.
  const Lines manyPoints = Written(*Mesh(32766, 1), 0, true);
  EXPECT_EQ(CountOf(manyPoints, "3DFACE"), 1);
  EXPECT_EQ(CountOf(manyPoints, "POLYLINE"), 0);
}

// A 3DFACE has four corners, so the -1 is filled with the first corner, and groups 13, 23 and 33
// repeat 1, 0, 0. The 32766 points are there only to force the 3DFACE form for a single facet.
TEST(DxfWriter, TriangleFaceRepeatsItsFirstCornerAsTheFourth) {
  auto e = Mesh(32766, 0);
  e->f_listePoint->set_element(0, {1, 0, 0});
  e->f_listePoint->set_element(1, {0, 1, 0});
  e->f_listePoint->set_element(2, {0, 0, 1});
  e->f_listeFacette->ajouter({0, 1, 2, -1});
  EXPECT_EQ(Written(*e, 0, true),
            (Lines{"  0", "3DFACE", "  8", "L", "100", "AcDbFace", " 62", "250", " 10", "1", " 20", "0", " 30", "0", " 11",
                   "0", " 21", "1", " 31", "0", " 12", "0", " 22", "0", " 32", "1", " 13", "1", " 23", "0", " 33", "0"}));
}

TEST(DxfWriter, BlockModeWritesCleanedNamesAndTheInserts) {
  TempFolder folder;
  t_fichierDxf2005 drawing;
  auto owner = std::make_unique<t_instanceBloc>(true);
  // A plain pointer, still used after the owner has moved into the drawing's list. The insert
  // below refers to this same block.
  t_blocDxf2005* block = owner->f_bloc;
  block->f_identificateur = " my:block ";
  block->f_layer = "a b";
  block->f_BasePoint = {5, 5, 5};
  auto point = Element(F_POINT2005);
  point->f_pt1 = {1.5f, 0, 0};
  block->ajouter(std::move(point));
  drawing.f_listeBloc.Ajouter(std::move(owner));
  auto insert = std::make_unique<t_instanceBloc>(false);
  insert->f_bloc = block;
  insert->f_translation = {1, 2, 3};
  insert->f_rotation = 45;
  drawing.f_listeInstanceBloc.Ajouter(std::move(insert));
  // The expected text holds a single INSERT, so this instance must add nothing.
  drawing.f_listeInstanceBloc.Ajouter(std::make_unique<t_instanceBloc>(false));  // names no block

  drawing.SaveToDXFFile(folder / "b.dxf", true, 2, true);
  const Lines lines = FileLines(folder / "b.dxf");
  // Inside the block the point has 6 decimals and the insert has 10, whatever the 2 passed to the
  // save. The block's base point is written as zeros, not as 5, 5, 5. The insert takes the cleaned
  // layer a_b of its block, and DEFAULT_BLOC appears although nothing was put in it.
  const Lines expectedBlocks = Concat(
      {{"  0", "SECTION", "  2", "BLOCKS"},
       {"  0", "BLOCK", "  8", "0", "  2", "$MODEL_SPACE", " 70", "     0", " 10", "0.0", " 20", "0.0", " 30", "0.0", "  3",
        "$MODEL_SPACE", "  1", "", "  0", "ENDBLK", "  5", "20", "  8", "0", "  0", "BLOCK", " 67", "     1", "  8", "0",
        "  2", "$PAPER_SPACE", " 70", "     0", " 10", "0.0", " 20", "0.0", " 30", "0.0", "  3", "$PAPER_SPACE", "  1", "",
        "  0", "ENDBLK", "  5", "1C", " 67", "     1", "  8", "0"},
       {"  0", "BLOCK", "  8", "0", "  2", "DEFAULT_BLOC", " 70", "0", " 10", "0.0000000000", " 20", "0.0000000000",
        " 30", "0.0000000000", "  3", "DEFAULT_BLOC", "  0", "ENDBLK", "  8", "0"},
       {"  0", "BLOCK", "  8", "a_b", "  2", "my_block", " 70", "0", " 10", "0.0000000000", " 20", "0.0000000000", " 30",
        "0.0000000000", "  3", "my_block", "  0", "POINT", "  8", "L", " 62", "250", " 10", "1.500000", " 20", "0.000000",
        " 30", "0.000000", "  0", "ENDBLK", "  8", "a_b"},
       {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "INSERT", "  2", "my_block", "  8", "a_b", " 10",
        "1.0000000000", " 20", "2.0000000000", " 30", "3.0000000000", " 50", "45.0000000000"},
       {"  0", "ENDSEC", "  0", "EOF"}});
  // Only the end of the file is compared, so the header and tables may vary. The size check must
  // stop the test first, since stepping back past the beginning of the lines is undefined.
  ASSERT_GE(lines.size(), expectedBlocks.size());
  EXPECT_EQ(Lines(lines.end() - std::ptrdiff_t(expectedBlocks.size()), lines.end()), expectedBlocks);
}

// Each of the twelve forbidden characters becomes one blank, so the length is kept. With true,
// blanks become underscores, both those already in the name and those put in by the cleaning.
TEST(DxfWriter, NameCleaningBlanksForbiddenCharacters) {
  EXPECT_EQ(NomValideDXF2005("a<b>c/d\\e:f;g?h*i|j=k'l\"m", false), "a b c d e f g h i j k l m");
  EXPECT_EQ(NomValideDXF2005("a<b c", true), "a_b_c");
}

TEST(DxfWriter, AFailureWhileBuildingTheLinesLeavesTheFormerFile) {
  TempFolder folder;
  const std::string file = folder.write("m.dxf", "former");
  t_fichierDxf2005 drawing;
  // The 32766 points send the mesh down the 3DFACE path, where corner 40000 has to be looked up in
  // the point list.
  auto mesh = Mesh(32766, 0);
  mesh->f_listeFacette->ajouter({0, 1, 40000, -1});  // a corner past the points
  DefaultBlock(drawing).ajouter(std::move(mesh));
  EXPECT_THROW(drawing.SaveToDXFFile(file, false, 3, true), EListError);
  // The old content can only survive if the file is not opened for writing until all lines have
  // been built.
  EXPECT_EQ(TempFolder::read(file), "former");

  // A regular file used as a folder makes the path impossible to create, so this error comes from
  // the stream and not from the lists.
  const std::string notAFolder = folder.write("file", "x");
  EXPECT_THROW(t_fichierDxf2005().SaveToDXFFile(notAFolder + "/e.dxf", false, 3, true), EStreamError);
}

}  // namespace
