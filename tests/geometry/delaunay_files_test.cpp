// The mesher's files as the triangulation driver writes and reads them, and its switches.
#include <gtest/gtest.h>
#include <sstream>

#include "delaunay_fixtures.h"
#include "foundation/vect_expect.h"
#include "geometry/ke_polygones_2d.h"

using namespace delaunaytest;

namespace {

// The outline must repeat its first point last, as Square does: the loop stops one short, so the
// polygon gets each corner once. An empty outline adds no corner.
bool InsidePolygon(const t_liste_vect2& outline, const t_vect2& p) {
  t_polygone_2d poly;
  for (int32_t i = 0; i + 1 < outline.Count(); ++i) poly.ajouter(outline.get_element(i));
  return poly.est_interieur(p);
}

}  // namespace

TEST(DelaunayFiles, OneClosedOutlineWritesThisPolyFile) {
  // The fifth point repeats the first and the false argument leaves it out, so the header counts 4
  // nodes. The outline is closed by a segment instead, "3 3 0 2", which leads from the last node
  // back to node 0.
  const fs::path dir = FreshFolder("poly_outline");
  Driver d;
  d.InitialiseListePoint(Points({{0, 0}, {10, 0}, {10, 0.1f}, {-2.5f, 7}, {0, 0}}), 0, kListeFermee, false);
  d.GenererFichierEntree((dir / "input.poly").string(), false);
  // The comparison covers the whole file, so line ends, blank lines and the eight decimals count
  // too. After its coordinates each node repeats its number as an attribute, which the mesher's
  // result carries back and the reading tests below use to find the input point again.
  EXPECT_EQ(ReadFile(dir / "input.poly"),
            CrLf({"# input.poly", "# les polys", "4 2 1 1", "# Closed Poly",
                  "0 0.00000000 0.00000000 0 2", "1 10.00000000 0.00000000 1 2",
                  "2 10.00000000 0.10000000 2 2", "3 -2.50000000 7.00000000 3 2",
                  "", "# segments", "4 1", "# Closed Poly", "0 0 1 2", "1 1 2 2", "2 2 3 2", "3 3 0 2",
                  "", "# holes", "0", "", "# of regional attributes and/or area constraints", "0"}));
}

TEST(DelaunayFiles, HolesOpenPolylinesAndInnerPointsEachWriteTheirSegments) {
  const fs::path dir = FreshFolder("poly_mixed");
  Driver d;
  // The second argument is the number of a list's first point, so it has to go on where the list
  // before stopped: 4 corners give 4, 4 more give 8, and 3 open points give 11.
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  d.InitialiseListePoint(Square(4, 4, 2), 4, kListeTrou, false);
  d.InitialiseListePoint(Points({{1, 1}, {2, 1}, {3, 1}}), 8, kListeOuverte, true);
  d.InitialiseListePoint(Points({{8, 8}, {8, 9}}), 11, kListePointsInternes, true);
  d.GenererFichierEntree((dir / "input.poly").string(), false);
  std::vector<std::string> lines = Lines(dir / "input.poly");

  EXPECT_EQ(lines[2], "13 2 1 1");
  EXPECT_EQ(lines[8], "# Closed Hole");
  EXPECT_EQ(lines[9], "4 4.00000000 4.00000000 4 3");
  EXPECT_EQ(lines[13], "# Open Poly");
  EXPECT_EQ(lines[17], "# Internal Pts");
  EXPECT_EQ(lines[18], "11 8.00000000 8.00000000 11 0");
  // These 18 lines run from the segment title to the hole title. A closed list has as many
  // segments as points and an open one has one fewer, while inner points have none: 4 + 4 + 2 + 0
  // = 10. The last number on a line is the list's place plus 2, so the open polyline at place 2
  // gets 4.
  const std::vector<std::string> segments(lines.begin() + 21, lines.begin() + 39);
  EXPECT_EQ(segments, (std::vector<std::string>{"# segments", "10 1", "# Closed Poly", "0 0 1 2", "1 1 2 2",
                                                "2 2 3 2", "3 3 0 2", "# Closed Hole", "4 4 5 3", "5 5 6 3",
                                                "6 6 7 3", "7 7 4 3", "# Open Poly", "8 8 9 4", "9 9 10 4",
                                                "# Internal Pts", "", "# holes"}));
  // One hole gives one seed. This must hold before the next line is parsed as that seed.
  ASSERT_EQ(lines[39], "1");
  // The C++ streams' classic locale: "." whatever LANG says.
  std::istringstream point(lines[40]);
  int numero = -1;
  float x = 0, y = 0;
  ASSERT_TRUE(point >> numero >> x >> y) << lines[40];
  ASSERT_EQ(numero, 0) << lines[40];
  // The seed only has to lie in the hole, so its exact place is left free here.
  EXPECT_TRUE(InsidePolygon(Square(4, 4, 2), {x, y})) << lines[40];
  EXPECT_EQ(lines.size(), 44u);
}

TEST(DelaunayFiles, AHoleWithoutInsideIsLeftOutOfTheHoleList) {
  const fs::path dir = FreshFolder("poly_flat_hole");
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  // Without the repeated last point the hole has three corners on the line y = 2, numbered 4 to 6,
  // and so encloses nothing.
  d.InitialiseListePoint(Points({{2, 2}, {4, 2}, {6, 2}, {2, 2}}), 4, kListeTrou, false);
  d.GenererFichierEntree((dir / "input.poly").string(), false);
  std::vector<std::string> lines = Lines(dir / "input.poly");
  // Its segments stay; no seed is written.
  EXPECT_EQ(lines[lines.size() - 7], "6 6 4 3");
  // Counted from the end because the node and segment sections vary in length. The last three
  // lines are a blank, the regional title and its "0", so the hole count is fourth from the end.
  EXPECT_EQ(lines[lines.size() - 4], "0");
  EXPECT_EQ(lines[lines.size() - 5], "# holes");
}

TEST(DelaunayFiles, HoleSeedLiesInsideEvenInThinHoles) {
  t_vect2 seed{};
  // A square: the first candidate inside, just right of the first edge's midpoint.
  ASSERT_TRUE(TrouverPointInterieurTrou({{4, 4}, {4, 6}, {6, 6}, {6, 4}}, seed));
  // The corners run clockwise here, so the inside is to the right of an edge. The first edge goes
  // up from (4, 4) to (4, 6), its midpoint is (4, 5), and a hundredth of the size 2 is the step of
  // 0.02.
  EXPECT_TRUE(VectNear(seed, t_vect2{4.02f, 5}, 1e-6));

  // Each hole lists its corners once, without the repeated first point that the outlines carry.
  struct Case {
    const char* name;
    std::vector<t_vect2> hole;
  };
  // Candidates a hundredth of the size away miss these: closer ones, then the middle of
  // a horizontal crossing, find the inside.
  for (const Case& c : {Case{"thin diamond", {{0, 0}, {50, 0.05f}, {100, 0}, {50, -0.05f}}},
                        Case{"needle", {{0, 0}, {50, 0.0005f}, {100, 0}, {50, -0.0005f}}}}) {
    SCOPED_TRACE(c.name);
    // Both shapes are 100 long, so a hundredth is a step of 1, yet at an edge's midpoint, x = 25,
    // the diamond is only 0.05 high and the needle 0.0005. The assertion comes first because a
    // failed search leaves no seed worth testing.
    ASSERT_TRUE(TrouverPointInterieurTrou(c.hole, seed));
    t_polygone_2d poly;
    for (const t_vect2& p : c.hole) poly.ajouter(p);
    EXPECT_TRUE(poly.est_interieur(seed));
  }
  // Two corners, or three on one line, have no inside, and the search must report that by
  // returning false.
  EXPECT_FALSE(TrouverPointInterieurTrou({{0, 0}, {1, 1}}, seed));
  EXPECT_FALSE(TrouverPointInterieurTrou({{0, 0}, {1, 1}, {2, 2}}, seed));
}

TEST(DelaunayFiles, ASingleListOfInnerPointsWritesANodeFile) {
  const fs::path dir = FreshFolder("node_input");
  Driver d;
  d.InitialiseListePoint(Points({{0, 0}, {1, 0}, {0.5f, 1}}), 0, kListePointsInternes, true);
  // With true as the last argument the driver writes nodes alone: no segment, hole or regional
  // section follows. Inner points carry marker 0.
  d.GenererFichierEntree((dir / "input.node").string(), true);
  EXPECT_EQ(ReadFile(dir / "input.node"),
            CrLf({"# input.node", "# les noeuds", "3 2 0 0", "# Internal Pts", "0 0.00000000 0.00000000 0 0",
                  "1 1.00000000 0.00000000 1 0", "2 0.50000000 1.00000000 2 0"}));
}

TEST(DelaunayFiles, SwitchStrings) {
  // A row holds the arguments in call order, then the switches expected. A negative angle or area
  // means none was given.
  struct Case {
    std::string custom;
    bool conforming;
    int32_t steiner;
    bool filter;
    float angle, area;
    bool refine, areaFile, pointsOnly;
    std::string expected;
  };
  // The angle counts only with the filter on: 25.5 gives "q25.50", 0 or 1e-7 gives "q0", and -1 a
  // bare "q". Steiner 0 adds "Y" and 1 adds "YY", while -1 and 2 add nothing. An area file turns
  // the area value into "aa", but only if the area is above 0. Points only reduces everything to
  // "-". A custom string replaces all of this and gains just an "r" when refining, unless it
  // already has one.
  const Case cases[] = {
      {"", true, -1, true, -1, -1, false, false, false, "-pDq"},
      {"", true, 1, true, 0, -1, false, false, false, "-pDq0YY"},
      {"", false, 0, true, 25.5f, -1, false, false, false, "-pq25.50Y"},
      {"", false, -1, false, 25.5f, -1, false, false, false, "-p"},
      {"", false, 2, true, 1e-7f, 0.5f, false, false, false, "-pq0a0.500000"},
      {"", false, -1, false, -1, 0.5f, true, false, false, "-rpa0.500000"},
      {"", false, -1, true, -1, 0.5f, true, true, false, "-rpqaa"},
      {"", false, -1, true, -1, 0, true, true, false, "-rpq"},
      {"", true, 0, true, 30, 2, false, false, true, "-"},
      {"-pq30", false, -1, false, -1, -1, true, true, false, "-pq30r"},
      {"-pq30", false, -1, false, -1, -1, false, false, false, "-pq30"},
      {"-prq30", false, -1, false, -1, -1, true, false, false, "-prq30"},
  };
  Driver d;
  for (const Case& c : cases) {
    EXPECT_EQ(d.ConstruireOptionsMailleur(c.custom, c.conforming, c.steiner, c.filter, c.angle, c.area, c.refine,
                                          c.areaFile, c.pointsOnly),
              c.expected);
  }
}

// Gives each test a driver holding one square outline, numbered 0 to 3 with marker 2 and export
// number -1. The result files written by the tests are read against these four points.
class DelaunayReading : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder takes the running test's name, so tests of this fixture do not find each other's
    // files.
    dir_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    d_.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  }
  // Returns the full path, so that a file can be written inside the call that reads it.
  std::string Write(const std::string& name, std::initializer_list<std::string> lines) {
    WriteFile(dir_ / name, CrLf(lines));
    return (dir_ / name).string();
  }
  // The nodes stay owned by the driver's list; the pointers show whatever a later reading changes
  // in them.
  std::vector<TNoeudPoint*> Outline() { return Nodes(*d_.ListeListePoints.GetElement(0)); }

  fs::path dir_;
  Driver d_;
};

TEST_F(DelaunayReading, NodeLinesMapInputPointsAndAddTheMeshersOwn) {
  // A line holds number, x, y, attribute and marker. The attribute names the input point, and the
  // position must agree with it. The repeated line still uses up one of the 7 counted, otherwise
  // the line numbered 9 would be read and add a third new point.
  d_.LireNoeudsResultat(Write("r.node", {"7 2 1 1",
                                         "0 0 0 0 2",
                                         "1 10 0 1 2",
                                         "2 10 10 2 5",
                                         "4 5 0 0.5 2",      // on a segment: new
                                         "4 6 6 6 0",        // repeated number: skipped
                                         "5 3 3 1 0",        // number of point 1, far from it: new
                                         "6 0 10 3.0000001 2",
                                         "9 9 9 9 9"}));     // past the count
  std::vector<TNoeudPoint*> outline = Outline();
  EXPECT_EQ(outline[0]->indiceExport, 0);
  EXPECT_EQ(outline[1]->indiceExport, 1);
  EXPECT_EQ(outline[2]->indiceExport, 2);
  // The marker in the file replaces the 2 that the outline point had.
  EXPECT_EQ(outline[2]->markerIdPolySource, 5);
  // An attribute of 3.0000001 still finds point 3.
  EXPECT_EQ(outline[3]->indiceExport, 6);

  ASSERT_EQ(d_.ListeListePoints.Count(), 2);
  const TListePoint& added = *d_.ListeListePoints.GetElement(1);
  EXPECT_EQ(added.typeListePoints, kListePointsInternes);
  std::vector<TNoeudPoint*> nodes = Nodes(added);
  ASSERT_EQ(nodes.size(), 2u);
  // Points made by the mesher have no input number, so indice stays -1 and only indiceExport tells
  // them apart.
  EXPECT_EQ(nodes[0]->indice, -1);
  EXPECT_EQ(nodes[0]->indiceExport, 4);
  EXPECT_EQ(nodes[0]->markerIdPolySource, 2);
  EXPECT_TRUE(VectNear(*nodes[0]->PPoint, t_vect2{5, 0}, 0));
  EXPECT_EQ(nodes[1]->indiceExport, 5);
  EXPECT_TRUE(VectNear(*nodes[1]->PPoint, t_vect2{3, 3}, 0));
}

TEST_F(DelaunayReading, GarbledNodeFilesReadNothingOrSkipTheirLines) {
  d_.LireNoeudsResultat(Write("a.node", {"four 2 1 1", "0 0 0 0 2"}));
  d_.LireNoeudsResultat(Write("b.node", {" 1 2 1 1", "0 0 0 0 2"}));
  // The count is good here, so the lines are looked at one by one: the first is too short and the
  // second has an unreadable x.
  d_.LireNoeudsResultat(Write("c.node", {"3", "0 0 0", "1 x 0 1 2", "z 10 0 1 q"}));
  // A second list would mean that some garbled line had become a new point.
  EXPECT_EQ(d_.ListeListePoints.Count(), 1);
  EXPECT_EQ(Outline()[0]->indiceExport, -1);
  // The last line maps point 1 with an unreadable number and marker: both -1.
  EXPECT_EQ(Outline()[1]->indiceExport, -1);
  // This marker was 2 before, so the -1 shows that the line was taken; the export number was -1
  // from the start.
  EXPECT_EQ(Outline()[1]->markerIdPolySource, -1);
}

TEST_F(DelaunayReading, EleLinesMakeTrianglesOrReportWhy) {
  // The nodes must be read first, since triangle corners are looked up by the export numbers this
  // sets.
  d_.LireNoeudsResultat(Write("r.node", {"4 2 1 1", "0 0 0 0 2", "1 10 0 1 2", "2 10 10 2 2", "3 0 10 3 2"}));
  d_.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(Outline()[0], Outline()[0], Outline()[0]));
  // Tabs, runs of blanks and extra fields are accepted. Corners 4 and 99 match no node and neither
  // does -1, so these lines report their numbers; an unreadable or missing corner gives a plain
  // "Error". Bad lines do not use up the count: the header says 5, yet the sixth line is still
  // reported.
  const std::string report = d_.LireTrianglesResultat(Write("r.ele", {"5 3 0",
                                                                       "0 0 1 2",
                                                                       "7 3 4 99",
                                                                       "1  0\t2   3 0.5 1",
                                                                       "2 a 1 2",
                                                                       "3 1 2",
                                                                       "4 -1 2 3"}));
  EXPECT_EQ(report, "\r\nTriangle error: 3,4,99\r\nError\r\nError\r\nTriangle error: -1,2,3");
  std::vector<const TNoeudTriang*> tris = Triangles(d_);
  ASSERT_EQ(tris.size(), 2u);  // the one there before is gone
  std::vector<TNoeudPoint*> o = Outline();
  // Reverse reading order.
  EXPECT_EQ(tris[0]->TriP1, o[0]);
  EXPECT_EQ(tris[0]->TriP2, o[2]);
  EXPECT_EQ(tris[0]->TriP3, o[3]);
  EXPECT_EQ(tris[1]->TriP3, o[2]);

  // The count bounds the triangles made; a header that is no number makes none.
  EXPECT_EQ(d_.LireTrianglesResultat(Write("s.ele", {"1 3 0", "0 0 1 2", "1 0 2 3"})), "");
  EXPECT_EQ(d_.ListeTriang.RetourneNBTriangles(), 1);
  EXPECT_EQ(d_.LireTrianglesResultat(Write("t.ele", {"x 3 0", "0 0 1 2"})), "");
  // The triangle from the reading before is gone too, so the list is emptied even when the header
  // cannot be read.
  EXPECT_EQ(d_.ListeTriang.RetourneNBTriangles(), 0);
}

TEST_F(DelaunayReading, PointsOnlyResultsNumberTheFirstListByItself) {
  // No result file is read here: each point's own number becomes its export number, and the marker
  // is cleared from 2 to -1.
  d_.AffecterIndicesExportPoints();
  for (TNoeudPoint* n : Outline()) {
    EXPECT_EQ(n->indiceExport, n->indice);
    EXPECT_EQ(n->markerIdPolySource, -1);
  }
}

TEST_F(DelaunayReading, AreaFileFollowsTheEleOrderWithTheLocalLimit) {
  std::vector<TNoeudPoint*> o = Outline();
  // Read first: centroid x < 5 (coefficient 1); then x > 5 (coefficient 2).
  d_.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(o[0], o[1], o[3]));
  d_.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(o[1], o[2], o[3]));
  std::vector<t_vect2> asked;
  // Records the places asked for and checks that the driver passes no sender and method 0.
  t_getCoefAtPoint2DEvent coef = [&](void* sender, const t_vect2& p, int32_t method, float& c) {
    EXPECT_EQ(sender, nullptr);
    EXPECT_EQ(method, 0);
    asked.push_back(p);
    c = p[0] < 5 ? 1.0f : 2.0f;
  };
  d_.GenererFichierArea((dir_ / "r.1.area").string(), 3, coef);
  // The limit is divided by the square of the coefficient: 3 / 1² = 3 and 3 / 2² = 0.75. Inserting
  // puts a triangle at the head, so the file has to run from the tail to number the first one read
  // 0.
  EXPECT_EQ(ReadFile(dir_ / "r.1.area"), CrLf({"2", "0 3.0000", "1 0.7500"}));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(VectNear(asked[0], t_vect2{10.0f / 3, 10.0f / 3}, 1e-5));
}

TEST_F(DelaunayReading, RefinementPointsGoAtCentroidsOfOversizedTriangles) {
  std::vector<TNoeudPoint*> o = Outline();
  // A fifth point just above the bottom edge gives a sliver of area 10 · 0.1 / 2 = 0.5, below the
  // threshold of 2.4, so it gets no centroid.
  TNoeudPoint* inner = d_.ListeListePoints.GetElement(0)->AjouterPt({1, 0.1f}, 4, 2);
  // Areas 50, 50 and 0.5 against a limit of 1.2 · 2 / 1².
  d_.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(o[0], o[1], o[3]));
  d_.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(o[1], o[2], o[3]));
  d_.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(o[0], o[1], inner));
  t_getCoefAtPoint2DEvent one = [](void*, const t_vect2&, int32_t, float& c) { c = 1; };

  d_.AjouterPointsRaffinement(2, one);
  ASSERT_EQ(d_.ListeListePoints.Count(), 2);
  std::vector<TNoeudPoint*> added = Nodes(*d_.ListeListePoints.GetElement(1));
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(d_.ListeListePoints.GetElement(1)->typeListePoints, kListePointsInternes);
  // Head first: the triangle read last comes first.
  EXPECT_EQ(added[0]->indice, -10);
  EXPECT_EQ(added[1]->indice, -11);
  EXPECT_EQ(added[0]->markerIdPolySource, -1);
  EXPECT_TRUE(VectNear(*added[0]->PPoint, t_vect2{20.0f / 3, 20.0f / 3}, 1e-5));
  EXPECT_TRUE(VectNear(*added[1]->PPoint, t_vect2{10.0f / 3, 10.0f / 3}, 1e-5));

  // A last list of negative numbers takes the next points and is renumbered whole.
  d_.AjouterPointsRaffinement(2, one);
  ASSERT_EQ(d_.ListeListePoints.Count(), 2);
  added = Nodes(*d_.ListeListePoints.GetElement(1));
  ASSERT_EQ(added.size(), 4u);
  EXPECT_EQ(added[3]->indice, -13);

  // Without the size callback nothing is added.
  d_.AjouterPointsRaffinement(2, nullptr);
  // Four corners, the inner point and the four centroids make 9.
  EXPECT_EQ(d_.ListeListePoints.RetourneNBPoints(), 9);
}
