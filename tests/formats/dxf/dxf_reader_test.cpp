/*
 * Feeds drawings, mostly built as code and value pairs, to the DXF reader and checks what it
 * keeps. Read turns the pairs into text lines and runs the reader on them; plain entities then
 * stand in the default block, while top-level inserts go to a list of their own and find their
 * block by name. Flattening expands the visible entities and the inserted blocks into polylines,
 * with layers, colours and facets on request. The bad input tests spoil single lines to show how
 * far one wrong value reaches, and the last tests read real files.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dxf_fixtures.h"
#include "formats/dxf/rw_dxf2005.h"
#include "formats/dxf/rw_dxf2005_internes.h"
#include "foundation/vect_expect.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"

namespace {

using namespace dxftest;
using testsupport::TempFolder;

// For coordinates that went through an arc or a change of frame, where float rounding can show;
// values merely read are compared exactly.
constexpr double kTol = 1e-5;

// The only entity of the default block.
const t_elementDxf2005& Only(const t_fichierDxf2005& drawing) {
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
  // that returns a reference. A wrong count is therefore reported, but the next line still runs.
  EXPECT_EQ(DefaultBlock(drawing).Count(), 1);
  return *DefaultBlock(drawing).get_elementDxf2005(0);
}

// An element that holds no point list gives an empty vector, so the comparison fails cleanly where
// a dereference would crash.
std::vector<t_vect3> Points(const t_elementDxf2005& e) {
  return e.f_listePoint ? e.f_listePoint->Items() : std::vector<t_vect3>{};
}

// ---- Simple entities

TEST(DxfReader, LinePointAndTextWithTheTextTakingThePreviousLayer) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "LINE"}, {8, "Rig"}, {62, "1"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"},
                    {0, "POINT"}, {8, "Pts"}, {10, "-1.5"}, {20, "0.25"}, {30, "1e2"},
                    {0, "TEXT"}, {10, "7"}, {1, "Clew"}, {50, "30"}}));
  t_blocDxf2005& b = DefaultBlock(d);
  ASSERT_EQ(b.Count(), 3);
  const t_elementDxf2005& line = *b.get_elementDxf2005(0);
  EXPECT_EQ(line.f_fonction, F_LINE2005);
  EXPECT_EQ(line.f_layer, "Rig");
  EXPECT_EQ(line.f_color, CoulRGB(255, 0, 0));
  EXPECT_EQ(line.f_pt1, (t_vect3{1, 2, 3}));
  EXPECT_EQ(line.f_pt2, (t_vect3{4, 5, 6}));
  const t_elementDxf2005& point = *b.get_elementDxf2005(1);
  EXPECT_EQ(point.f_fonction, F_POINT2005);
  EXPECT_EQ(point.f_pt1, (t_vect3{-1.5f, 0.25f, 100}));
  const t_elementDxf2005& text = *b.get_elementDxf2005(2);
  EXPECT_EQ(text.f_fonction, F_TEXT2005);
  // The text has no code 8 and takes the layer of the point before it; with no height given it
  // gets 0.01.
  EXPECT_EQ(text.f_layer, "Pts");
  EXPECT_EQ(text.f_text, "Clew");
  EXPECT_FLOAT_EQ(text.f_textHeight, 0.01f);
  EXPECT_FLOAT_EQ(text.f_textRot, 30);
  EXPECT_EQ(text.f_pt1, (t_vect3{7, 0, 0}));
}

TEST(DxfReader, CircleAndArcGoThroughTheArbitraryAxisFrameOfTheirExtrusion) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {30, "3"}, {40, "2"}, {210, "0"}, {220, "0"}, {230, "-1"},
                    {0, "ARC"}, {10, "1"}, {20, "2"}, {30, "3"}, {40, "2"}, {50, "0"}, {51, "90"}, {210, "0"},
                    {220, "0"}, {230, "-1"},
                    {0, "CIRCLE"}, {10, "1"}, {20, "1"}, {40, "1"}}));
  t_blocDxf2005& b = DefaultBlock(d);
  ASSERT_EQ(b.Count(), 3);
  // About −Z the entity's x axis is −X and its y axis +Y.
  const t_elementDxf2005& circle = *b.get_elementDxf2005(0);
  EXPECT_EQ(circle.f_fonction, F_CIRCLE2005);
  // The centre (1, 2, 3) has its x and z negated. The second point lies one radius along the
  // entity's x axis: (3, 2, 3) before the change of frame, (-3, 2, -3) after it.
  EXPECT_TRUE(VectNear(circle.f_pt1, {-1, 2, -3}, kTol));
  EXPECT_TRUE(VectNear(circle.f_pt2, {-3, 2, -3}, kTol));
  EXPECT_EQ(circle.f_pt4, (t_vect3{0, 0, -1}));
  const t_elementDxf2005& arc = *b.get_elementDxf2005(1);
  EXPECT_EQ(arc.f_fonction, F_ARC2005);
  EXPECT_TRUE(VectNear(arc.f_pt2, {-3, 2, -3}, kTol));
  // The arc's end at 90 degrees is (1, 4, 3) in the entity's frame, which becomes (-1, 4, -3).
  EXPECT_TRUE(VectNear(arc.f_pt3, {-1, 4, -3}, kTol));
  // The extrusion of the entities before does not carry over: this circle has the default +Z, and
  // its missing z reads as 0.
  const t_elementDxf2005& plain = *b.get_elementDxf2005(2);
  EXPECT_EQ(plain.f_pt1, (t_vect3{1, 1, 0}));
  EXPECT_EQ(plain.f_pt2, (t_vect3{2, 1, 0}));
  EXPECT_EQ(plain.f_pt4, (t_vect3{0, 0, 1}));
}

TEST(DxfReader, EllipseIsKeptAsReadWithItsDefaults) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "ELLIPSE"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "0"}, {31, "0"}, {230, "-1"}}));
  const t_elementDxf2005& e = Only(d);
  EXPECT_EQ(e.f_fonction, F_ELLIPSE2005);
  EXPECT_EQ(e.f_pt1, (t_vect3{1, 2, 3}));
  // The second point is given relative to the centre: (1, 2, 3) + (4, 0, 0). Unlike a circle, the
  // ellipse is not moved by its -Z extrusion, which is only stored.
  EXPECT_EQ(e.f_pt2, (t_vect3{5, 2, 3}));
  EXPECT_EQ(e.f_pt4, (t_vect3{0, 0, -1}));
  // None of the three parameters is in the drawing, so these are the defaults: 1, then 0 and a
  // full turn in radians.
  EXPECT_FLOAT_EQ(e.f_param1, 1);
  EXPECT_FLOAT_EQ(e.f_param2, 0);
  EXPECT_FLOAT_EQ(e.f_param3, 6.2831855f);
}

TEST(DxfReader, Face3dGivesFourCornersAndOneFacet) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "3DFACE"}, {10, "1"}, {21, "2"}, {32, "3"}, {13, "4"}, {23, "5"}, {33, "6"}, {73, "9"}}));
  const t_elementDxf2005& e = Only(d);
  EXPECT_EQ(e.f_fonction, F_POLYLINE2005);
  // Each of the first three corners gives a single coordinate, and the two it lacks read as 0.
  EXPECT_EQ(Points(e), (std::vector<t_vect3>{{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {4, 5, 6}}));
  ASSERT_EQ(e.NbFacettes(), 1);
  EXPECT_EQ(e.f_listeFacette->Items()[0], (t_facette{0, 1, 2, 3}));
}

// ---- Polylines

TEST(DxfReader, LwPolylineBulgeBecomesAnArcAndClosedOnesAlwaysClose) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "LWPOLYLINE"}, {8, "P"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"},
                    {0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "0"}, {20, "0"},
                    {0, "LWPOLYLINE"}, {70, "x"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"},
                    {0, "LWPOLYLINE"}}));
  t_blocDxf2005& b = DefaultBlock(d);
  ASSERT_EQ(b.Count(), 4);
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. From (0, 0) to
  // (2, 0) that is a half circle of radius 1 about (1, 0), running counterclockwise, and its
  // middle point, number 90, is (1, -1).
  const std::vector<t_vect3> arc = Points(*b.get_elementDxf2005(0));
  ASSERT_EQ(arc.size(), 181u);  // a half circle, one piece per degree
  EXPECT_EQ(arc.front(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(arc.back(), (t_vect3{2, 0, 0}));
  EXPECT_TRUE(VectNear(arc[90], {1, -1, 0}, kTol));
  EXPECT_EQ(b.get_elementDxf2005(0)->NbFacettes(), 0);
  // Closed though its last vertex is its first: the closing segment is still added.
  EXPECT_EQ(Points(*b.get_elementDxf2005(1)), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
  // A flag that does not read means open.
  EXPECT_EQ(Points(*b.get_elementDxf2005(2)).size(), 2u);
  // No vertex at all still gives the pending one.
  EXPECT_EQ(Points(*b.get_elementDxf2005(3)), (std::vector<t_vect3>{{0, 0, 0}}));
}

TEST(DxfReader, LwPolylineVerticesAfterTheExtrusionAreTransformed) {
  t_fichierDxf2005 d;
  // About -Z only x and z change sign, so (1, 2) becomes (-1, 2) and (3, 4) becomes (-3, 4).
  Read(d, Entities({{0, "LWPOLYLINE"}, {10, "1"}, {20, "2"}, {210, "0"}, {220, "0"}, {230, "-1"}, {10, "3"}, {20, "4"}}));
  // The first vertex is completed when the second starts, after the extrusion.
  EXPECT_EQ(Points(Only(d)), (std::vector<t_vect3>{{-1, 2, 0}, {-3, 4, 0}}));
}

// Coordinates are passed as text, as a file holds them, so that a test can choose the exact
// spelling, such as 0.00000005.
Pairs Vertex(const char* x, const char* y, const char* z) {
  return {{0, "VERTEX"}, {10, x}, {20, y}, {30, z}};
}

// Keeps the parts in order, since the reader goes through the pairs in sequence and vertices must
// stand between their POLYLINE and its SEQEND.
Pairs ConcatPairs(std::initializer_list<Pairs> parts) {
  Pairs all;
  for (const Pairs& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(DxfReader, ClosedPolylineClosesOnlyWhenItsEndsAreApart) {
  t_fichierDxf2005 d;
  Read(d, Entities(ConcatPairs({{{0, "POLYLINE"}, {70, "1"}}, Vertex("0", "0", "0"), Vertex("1", "0", "0"),
                           Vertex("0", "0", "0.00000005"), {{0, "SEQEND"}},
                           {{0, "POLYLINE"}, {70, "9"}}, Vertex("0", "0", "0"), Vertex("1", "0", "0"),
                           Vertex("1", "1", "0"), {{0, "SEQEND"}},
                           {{0, "POLYLINE"}, {70, "0"}}, Vertex("0", "0", "0"), Vertex("1", "0", "5"), {{0, "SEQEND"}}})));
  t_blocDxf2005& b = DefaultBlock(d);
  ASSERT_EQ(b.Count(), 3);
  // The last vertex is 0.00000005 away from the first, which counts as the same place, so no
  // closing point is added. An LWPOLYLINE would get one even then.
  EXPECT_EQ(Points(*b.get_elementDxf2005(0)).size(), 3u);
  // Flag 9 is 8 + 1, and the 1 alone asks for closing: the flag is tested by bits, not by
  // equality. The ends are apart, so the first point is repeated.
  EXPECT_EQ(Points(*b.get_elementDxf2005(1)),
            (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
  EXPECT_EQ(Points(*b.get_elementDxf2005(2)), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 5}}));
}

TEST(DxfReader, PolyfaceMeshReadsItsFaceRecords) {
  t_fichierDxf2005 d;
  Read(d, Entities(ConcatPairs({{{0, "POLYLINE"}, {8, "Mesh"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, "3"}},
                           {{0, "VERTEX"}, {70, "192"}, {10, "0"}, {20, "0"}, {30, "0"}},
                           {{0, "VERTEX"}, {70, "192"}, {10, "1"}, {20, "0"}, {30, "0"}},
                           {{0, "VERTEX"}, {70, "192"}, {10, "0"}, {20, "1"}, {30, "0"}},
                           // Negative corners (hidden edges) count by their magnitude.
                           {{0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "-2"}, {73, "3"}},
                           // Corners given before the face flag are not corners.
                           {{0, "VERTEX"}, {71, "1"}, {72, "2"}, {73, "3"}, {74, "1"}, {70, "128"}},
                           // A corner that names no point of the polyline reads as unused.
                           {{0, "VERTEX"}, {70, "128"}, {71, "3"}, {72, "9"}, {73, "2147483647"}, {74, "-2147483648"}},
                           {{0, "SEQEND"}}})));
  const t_elementDxf2005& e = Only(d);
  EXPECT_EQ(e.f_layer, "Mesh");
  // The records flagged 128 without 64 are faces and add no point; those flagged 192 (128 + 64)
  // are the vertices.
  EXPECT_EQ(Points(e), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  ASSERT_EQ(e.NbFacettes(), 3);
  // Corners count from 1 in the drawing and from 0 here, with -1 for an unused one: 1, -2, 3 gives
  // {0, 1, 2, -1}. The second face lost its corners but is still kept. In the third only corner 3
  // names one of the three points, and -2147483648 has a magnitude that a 32-bit integer cannot
  // hold.
  EXPECT_EQ(e.f_listeFacette->Items(),
            (std::vector<t_facette>{{0, 1, 2, -1}, {-1, -1, -1, -1}, {2, -1, -1, -1}}));
}

// ---- Colours and layers

TEST(DxfReader, LayerTableGivesByLayerColoursAndNegativeNumbersHide) {
  t_fichierDxf2005 d;
  Read(d, {{0, "SECTION"}, {2, "TABLES"},
           {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "LAYER"}, {62, "5"}, {0, "ENDTAB"},
           {0, "TABLE"}, {2, "LAYER"}, {70, "3"},
           {0, "LAYER"}, {2, " Hull "}, {62, "3"},
           {0, "layer"}, {2, "Deck"},  // no colour: the previous one carries over
           {0, "LAYER"}, {2, "Off"}, {62, "-5"},
           {0, "ENDTAB"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "ENTITIES"},
           {0, "POINT"}, {8, "hull"},
           {0, "POINT"}, {8, "Deck"},
           {0, "POINT"}, {8, "Off"},
           {0, "POINT"}, {8, "Hull"}, {62, "-1"},
           {0, "POINT"}, {8, "Nowhere"},
           {0, "ENDSEC"}, {0, "EOF"}});
  // Names are trimmed, and the keyword "layer" is accepted in lower case. The entry called LAYER
  // in the LTYPE table is not taken for a layer.
  EXPECT_EQ(d.f_liste_Layers.Lines(), (Lines{"Hull", "Deck", "Off"}));
  EXPECT_EQ(d.f_listeColor.Items(), (std::vector<int32_t>{3, 3, -5}));
  t_blocDxf2005& b = DefaultBlock(d);
  ASSERT_EQ(b.Count(), 5);
  // The entity says "hull" and the table "Hull": layers are looked up without regard to case.
  EXPECT_EQ(b.get_elementDxf2005(0)->f_color, CoulRGB(0, 255, 0));
  EXPECT_TRUE(b.get_elementDxf2005(0)->f_visible);
  EXPECT_EQ(b.get_elementDxf2005(1)->f_color, CoulRGB(0, 255, 0));
  // The sign hides the element and the magnitude still gives the colour: -5 is a hidden blue.
  EXPECT_FALSE(b.get_elementDxf2005(2)->f_visible);
  EXPECT_EQ(b.get_elementDxf2005(2)->f_color, CoulRGB(0, 0, 255));
  // Here the entity's own -1 wins over its layer's 3, so this element is hidden and red although
  // its layer is visible.
  EXPECT_FALSE(b.get_elementDxf2005(3)->f_visible);
  EXPECT_EQ(b.get_elementDxf2005(3)->f_color, CoulRGB(255, 0, 0));
  // An unknown layer leaves the element black and visible.
  EXPECT_EQ(b.get_elementDxf2005(4)->f_color, CoulRGB(0, 0, 0));
  EXPECT_TRUE(b.get_elementDxf2005(4)->f_visible);

  // Hidden entities are left out of the flattening.
  t_liste_polygone_3d polys;
  d.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Five points less the two hidden ones. Every output but the polylines may be null when it is
  // not wanted.
  EXPECT_EQ(polys.Count(), 3);
}

// ---- Blocks and inserts

Pairs Block(const char* name, const Pairs& body, const char* baseX = "0") {
  // The base point given by baseX is subtracted from the block's points when an insert places
  // them.
  Pairs all{{0, "BLOCK"}, {8, "0"}, {2, name}, {10, baseX}, {20, "0"}, {30, "0"}, {3, name}};
  all.insert(all.end(), body.begin(), body.end());
  all.push_back({0, "ENDBLK"});
  return all;
}

Pairs Blocks(std::initializer_list<Pairs> blocks) {
  Pairs all{{0, "SECTION"}, {2, "BLOCKS"}};
  for (const Pairs& b : blocks) all.insert(all.end(), b.begin(), b.end());
  all.push_back({0, "ENDSEC"});
  return all;
}

// Returns copies of the points, because the polylines belong to the local list and go away with
// it.
std::vector<std::vector<t_vect3>> Flatten(t_fichierDxf2005& d) {
  t_liste_polygone_3d polys;
  d.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<std::vector<t_vect3>> all;
  for (int32_t i = 0; i < polys.Count(); ++i) all.push_back(polys.get_element(i)->Items());
  return all;
}

TEST(DxfReader, InsertPlacesScaledRotatedTranslatedThenExtruded) {
  t_fichierDxf2005 d;
  Read(d, ConcatPairs({Blocks({Block("B", {{0, "POINT"}, {10, "2"}, {20, "0"}, {30, "0.5"}}, "1")}),
                  Entities({{0, "INSERT"}, {2, " b "}, {10, "10"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "2"}, {43, "2"},
                            {50, "90"},
                            {0, "INSERT"}, {2, "B"}, {10, "10"}, {41, "2"}, {42, "2"}, {43, "2"}, {50, "90"},
                            {210, "0"}, {220, "0"}, {230, "-1"},
                            {0, "INSERT"}, {2, "Missing"}})}));
  // An insert whose block is not found stays in the list with a null block, and flattening passes
  // over it: three inserts give two polylines. The name " b " still finds block B, as spaces and
  // case do not count.
  ASSERT_EQ(d.f_listeInstanceBloc.Count(), 3);
  EXPECT_EQ(d.f_listeInstanceBloc.get_instanceBloc(2)->f_bloc, nullptr);
  const auto polys = Flatten(d);
  ASSERT_EQ(polys.size(), 2u);
  // S ⊙ (P − B) = (2, 0, 1), turned a quarter: (0, 2, 1), then + T.
  EXPECT_TRUE(VectNear(polys[0][0], {10, 2, 1}, kTol));
  // About −Z: x and z change sign.
  EXPECT_TRUE(VectNear(polys[1][0], {-10, 2, -1}, kTol));
}

TEST(DxfReader, NestedInsertOfABlockDefinedLaterIsResolvedAtTheEnd) {
  t_fichierDxf2005 d;
  Read(d, ConcatPairs({Blocks({Block("Outer", {{0, "INSERT"}, {2, "Inner"}, {10, "5"}, {0, "LINE"}, {11, "1"}}),
                          Block("Inner", {{0, "POINT"}, {10, "1"}, {20, "1"}})}),
                  Entities({{0, "INSERT"}, {2, "Outer"}, {20, "100"}})}));
  const t_blocDxf2005& outer = *d.f_listeBloc.FindBloc("outer");
  ASSERT_EQ(outer.Count(), 2);
  const t_elementDxf2005& nested = *outer.get_elementDxf2005(0);
  EXPECT_EQ(nested.f_fonction, F_INSTANCEBLOC2005);
  EXPECT_EQ(nested.f_instanceBlocName, "Inner");
  // Outer is read before Inner exists, so the name is kept first and the pointer can be set only
  // once all blocks are known.
  EXPECT_EQ(nested.f_instanceBloc->f_bloc, d.f_listeBloc.FindBloc("Inner"));
  const auto polys = Flatten(d);
  ASSERT_EQ(polys.size(), 2u);
  // Placements add up from the inside out: (1, 1) + (5, 0) from the nested insert, then + (0, 100)
  // from the top-level one. Without scale codes the size is unchanged.
  EXPECT_EQ(polys[0], (std::vector<t_vect3>{{6, 101, 0}}));
  EXPECT_EQ(polys[1], (std::vector<t_vect3>{{0, 100, 0}, {1, 100, 0}}));
}

TEST(DxfReader, ABlockIsExpandedOncePerTopLevelInsertAndSelfInsertsStop) {
  t_fichierDxf2005 d;
  Read(d, ConcatPairs({Blocks({Block("Leaf", {{0, "POINT"}}),
                          Block("Twice", {{0, "INSERT"}, {2, "Leaf"}, {0, "INSERT"}, {2, "Leaf"}, {10, "1"}}),
                          Block("Loop", {{0, "POINT"}, {10, "7"}, {0, "INSERT"}, {2, "Loop"}})}),
                  Entities({{0, "INSERT"}, {2, "Twice"}, {0, "INSERT"}, {2, "Twice"}, {0, "INSERT"}, {2, "Loop"}})}));
  // Following each nested insert would give four leaf points, two for each insert of Twice, and
  // Loop would never end.
  const auto polys = Flatten(d);
  // Leaf once for each of the two inserts of Twice, then Loop's point once.
  ASSERT_EQ(polys.size(), 3u);
  EXPECT_EQ(polys[2], (std::vector<t_vect3>{{7, 0, 0}}));
}

// ---- Flattening

TEST(DxfReader, FacetsNumberThePointsOfAllPolylinesOrEachOwn) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "LINE"}, {8, "A"}, {62, "2"}, {11, "1"},
                    {0, "3DFACE"}, {8, "B"}, {62, "3"}, {10, "1"}, {11, "2"}, {12, "3"}, {13, "4"},
                    {0, "CIRCLE"}, {40, "1"}}));
  t_liste_polygone_3d polys;
  TStringList layers;
  t_liste_CoulRGB colours, facetColours;
  t_liste_facette facets;
  t_liste_Boolean mesh;
  d.ExtraireListePolyLines3DEtListeFacettes(polys, &layers, &colours, &facets, &facetColours, &mesh);
  ASSERT_EQ(polys.Count(), 3);
  EXPECT_EQ(polys.get_element(2)->Count(), 361);
  // The circle has no layer and does not take "B" from the face before it, unlike a text.
  EXPECT_EQ(layers.Lines(), (Lines{"A", "B", ""}));
  EXPECT_EQ(colours.Items(), (std::vector<t_coulRGB>{{255, 255, 0}, {0, 255, 0}, {0, 0, 0}}));
  EXPECT_EQ(mesh.Items(), (std::vector<bool>{false, true, false}));
  // The line owns points 0 and 1, so the face's four corners are numbered from 2 in the common
  // numbering.
  EXPECT_EQ(facets.Items(), (std::vector<t_facette>{{2, 3, 4, 5}}));
  EXPECT_EQ(facetColours.Items(), (std::vector<t_coulRGB>{{0, 255, 0}}));

  t_liste_polygone_3d polys2;
  t_liste_liste_facette perPolyline;
  d.ExtraireListePolyLines3DEtListeFacettesSepare(polys2, nullptr, nullptr, &perPolyline);
  ASSERT_EQ(perPolyline.Count(), 3);
  // A polyline without facets still gets an empty list, which keeps the two lists in step by
  // index; past the end the result is null.
  EXPECT_EQ(perPolyline.get_element(0)->Count(), 0);
  EXPECT_EQ(perPolyline.get_element(1)->Items(), (std::vector<t_facette>{{0, 1, 2, 3}}));
  EXPECT_EQ(perPolyline.get_element(2)->Count(), 0);
  EXPECT_EQ(perPolyline.get_element(3), nullptr);
}

TEST(DxfReader, SecondReadAppendsAndRangeIgnoresTexts) {
  t_fichierDxf2005 d;
  Read(d, ConcatPairs({Blocks({Block("B", {{0, "POINT"}, {10, "-3"}})}),
                  Entities({{0, "INSERT"}, {2, "B"}, {10, "100"}, {0, "LINE"}, {10, "1"}, {20, "2"}, {11, "4"}})}));
  Read(d, ConcatPairs({Blocks({Block("C", {{0, "TEXT"}, {10, "1000"}})}),
                  Entities({{0, "INSERT"}, {2, "B"}, {0, "POINT"}, {30, "9"}})}));
  // The default block, B and C. The second reading adds to the first, so its insert can use block
  // B from the earlier drawing.
  EXPECT_EQ(d.f_listeBloc.Count(), 3);
  EXPECT_EQ(d.f_listeInstanceBloc.Count(), 2);
  EXPECT_EQ(DefaultBlock(d).Count(), 2);
  t_vect3 mn, mx;
  ASSERT_TRUE(d.GetRange(mn, mx));
  // Block coordinates: the inserts' placements are not applied.
  EXPECT_EQ(mn, (t_vect3{-3, 0, 0}));
  // The line gives x = 4 and y = 2, and the point of the second drawing z = 9. The text at x =
  // 1000 does not count.
  EXPECT_EQ(mx, (t_vect3{4, 2, 9}));

  t_fichierDxf2005 textOnly;
  Read(textOnly, Entities({{0, "TEXT"}, {10, "5"}}));
  // With nothing to measure the call returns false and still overwrites both corners with zeros,
  // so the earlier range does not linger.
  EXPECT_FALSE(textOnly.GetRange(mn, mx));
  EXPECT_EQ(mn, (t_vect3{0, 0, 0}));
  EXPECT_EQ(mx, (t_vect3{0, 0, 0}));
}

TEST(DxfReader, RepeatedPointsAreRemovedAndFacetsRenumbered) {
  t_elementDxf2005 e;
  e.f_fonction = F_POLYLINE2005;
  e.f_listePoint = std::make_unique<t_polygone_3d>();
  e.f_listePoint->AssignValues({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  e.f_listeFacette = std::make_unique<t_liste_facette>();
  e.f_listeFacette->AssignValues({{0, 1, 3, -1}, {0, 2, 1, -1}, {2, 3, 4, -1}, {0, 1, 2, 3}});
  // Points 2 and 4 repeat 0 and 1, so the old numbers 0 to 4 become 0, 1, 0, 2, 1. The second
  // triangle (0, 2, 1) turns into (0, 0, 1) and is dropped, while the third becomes (0, 2, 1).
  e.supprimerDoublons();
  EXPECT_EQ(Points(e), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // The triangle that lost a corner is gone; the quadrilateral stays.
  EXPECT_EQ(e.f_listeFacette->Items(),
            (std::vector<t_facette>{{0, 1, 2, -1}, {0, 2, 1, -1}, {0, 1, 0, 2}}));
}

// ---- Bad input

TEST(DxfReader, UnreadableCodeLineSkipsItsPairAndEndsTheEntity) {
  TStringList lines = DxfLines(Entities({{0, "POINT"}, {10, "1"}, {20, "2"}, {0, "POINT"}, {10, "3"}}));
  lines.SetStrings(8, "2O");  // the " 20" of the first point
  t_fichierDxf2005 d;
  ASSERT_TRUE(d.LireDXFFromStringList(&lines));
  ASSERT_EQ(DefaultBlock(d).Count(), 2);
  EXPECT_EQ(DefaultBlock(d).get_elementDxf2005(0)->f_pt1, (t_vect3{1, 0, 0}));
  EXPECT_EQ(DefaultBlock(d).get_elementDxf2005(1)->f_pt1, (t_vect3{3, 0, 0}));
}

// Codes out of the DXF range are unreadable pairs, whatever their size; the extreme real codes
// are ordinary ones. Under the sanitizers a wrapped subtraction here stops the program.
TEST(DxfReader, ExtremeGroupCodesAreCheckedBeforeAnyArithmetic) {
  struct Cas {
    const char* code;
    t_vect3 point;
  };
  // An unreadable code ends the point before its z; a code in range but unknown to the point
  // is passed over.
  const Cas cas[] = {
      {"-2147483648", {1, 0, 0}}, {"2147483647", {1, 0, 0}}, {"99999999999", {1, 0, 0}},
      {"-99999999999999999999", {1, 0, 0}}, {"-1", {1, 0, 0}}, {"-5", {1, 0, 3}},
      {"1071", {1, 0, 3}}, {"20", {1, 7, 3}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.code);
    TStringList lines = DxfLines(Entities({{0, "POINT"}, {10, "1"}, {20, "7"}, {30, "3"}}));
    lines.SetStrings(8, c.code);  // the " 20" of the point
    t_fichierDxf2005 d;
    ASSERT_TRUE(d.LireDXFFromStringList(&lines));
    ASSERT_EQ(DefaultBlock(d).Count(), 1);
    // The z value tells the cases apart: 0 when the point was cut short, 3 when reading went on.
    // The last case puts the right code back and so gets its y of 7 too.
    EXPECT_EQ(DefaultBlock(d).get_elementDxf2005(0)->f_pt1, c.point);
  }
}

TEST(DxfReader, BadRealReadsAsOneBillionAndBadIntegerRaisesKeepingWhatWasRead) {
  t_fichierDxf2005 d;
  Read(d, Entities({{0, "POINT"}, {10, "1,5"}, {20, " 2.5e1"}, {30, "1e60"}}));
  // A decimal comma does not read and 1e60 does not fit a float, so both give one billion; a
  // leading space is accepted.
  EXPECT_EQ(Only(d).f_pt1, (t_vect3{1e9f, 25, 1e9f}));

  t_fichierDxf2005 d2;
  const TStringList lines = DxfLines(Entities({{0, "POINT"}, {10, "1"}, {0, "POINT"}, {62, "red"}, {0, "POINT"}}));
  EXPECT_THROW(d2.LireDXFFromStringList(&lines), EConvertError);
  // Only the first point was complete when "red" raised the error. The point being read is lost,
  // and the third is never reached.
  EXPECT_EQ(DefaultBlock(d2).Count(), 1);
}

TEST(DxfReader, UnknownSectionsTablesAndEntitiesAreSkipped) {
  t_fichierDxf2005 d;
  Read(d, {{0, "SECTION"}, {2, "WHATEVER"}, {0, "THING"}, {10, "5"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"}, {0, "LAYER"}, {2, "NotALayer"}, {62, "1"},
           {0, "ENDTAB"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "ENTITIES"}, {0, "HATCH"}, {10, "5"}, {0, "MTEXT"}, {1, "x"}, {0, "POINT"}, {10, "4"},
           {0, "ENDSEC"}, {0, "EOF"}});
  // LAYER inside a STYLE table is not a layer: the kind of table decides, not the entry's keyword.
  EXPECT_EQ(d.f_liste_Layers.Count(), 0);
  // The codes of a skipped entity go with it, so the HATCH's 10 does not leak into the point.
  EXPECT_EQ(Only(d).f_pt1, (t_vect3{4, 0, 0}));
}

TEST(DxfReader, FilesMissingGiveFalseAndPresentOnesAreRead) {
  TempFolder folder;
  t_fichierDxf2005 d;
  // A missing file is reported by the result, not by an exception.
  EXPECT_FALSE(d.LireDXFFromFile(folder / "none.dxf"));
  const TStringList lines = DxfLines(Entities({{0, "LINE"}, {8, "R\xC3\xA9"}, {11, "1"}}));
  lines.SaveToFile(folder / "l.dxf");
  EXPECT_TRUE(d.LireDXFFromFile(folder / "l.dxf"));
  EXPECT_EQ(Only(d).f_layer, "R\xC3\xA9");
}

TEST(DxfReader, StreamedLinesAreUtf8OrElseWindows1252) {
  TempFolder folder;
  const std::string utf8 = folder.write("u.dxf", "\xEF\xBB\xBF  0\r\nLINE\r\n  8\nR\xC3\xA9\rx");
  TStringList lines;
  LireLignesGrosFichierDxf(utf8, 20, lines);
  // CR LF, a lone LF and a lone CR each end a line, the leading byte order mark is dropped, and
  // the last line counts without an ending.
  EXPECT_EQ(lines.Lines(), (Lines{"  0", "LINE", "  8", "R\xC3\xA9", "x"}));
  const std::string ansi = folder.write("a.dxf", "  8\r\nR\xE9\r\n");
  LireLignesGrosFichierDxf(ansi, 9, lines);
  // The byte E9 followed by CR is not valid UTF-8, so the text is taken as Windows-1252 and handed
  // over as UTF-8. The five lines of the first file are replaced, not added to.
  EXPECT_EQ(lines.Lines(), (Lines{"  8", "R\xC3\xA9"}));
}

}  // namespace
