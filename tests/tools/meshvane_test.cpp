/*
 * Runs the mesher as a separate process and judges it by the files it writes. Point lists become a
 * .poly input through PolyLines, MeshPoly runs the program on it and reads generation 1 back, and
 * the free helpers compare the mesh with the same lists. Input vertices are expected back first
 * and in order, so a vertex is found by its position over the concatenated lists. No exact mesh is
 * expected: the cases check areas, angles, markers, attributes and segment lengths, which hold for
 * more than one valid triangulation. The later cases write raw .node, .poly or .area lines, to
 * reach refinement, bare point sets and refused inputs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <set>

#include "mesh_run.h"

using namespace meshrun;

namespace {

// The type decides whether the points are joined, closed or seeded as a hole. The marker comes
// from the list's place in the vector instead, so reordering lists changes the markers a case must
// expect.
struct PointList {
  int type;  // 0 closed outline, 1 open polyline, 2 inner points, 3 closed hole
  // A closed list doesn't repeat its first point; PolyLines adds the closing segment.
  std::vector<P> points;
};

using AttributeOf = std::function<double(int index, P p)>;

// Coordinates in the test lists need at most eight decimals, or the 1e-12 comparison in
// ExpectInputFirst would fail on the rounding done here.
std::string Fixed8(double v) { return meshrun::Fixed(v, 8); }

// The input the viewer writes: every point numbered in list order, the list's index + 2
// as marker (0 for inner points), one hole seed per hole at the middle of its frame.
std::vector<std::string> PolyLines(const std::vector<PointList>& lists, const AttributeOf& attribute) {
  // Collected apart because the header of each section gives a count that is known only once the
  // lists have been walked.
  std::vector<std::string> vertices, segments, holes;
  int index = 0, segment = 0;
  for (size_t l = 0; l < lists.size(); ++l) {
    const PointList& list = lists[l];
    // With square, hole and polyline in that order the markers are 2, 3 and 4. An inner-point list
    // gets 0 but still uses up its place, so the list after it is not renumbered.
    int marker = list.type == 2 ? 0 : int(l) + 2;
    int first = index;
    for (const P& p : list.points) {
      vertices.push_back(std::to_string(index) + " " + Fixed8(p.x) + " " + Fixed8(p.y) + " " +
                         Fixed8(attribute(index, p)) + " " + std::to_string(marker));
      ++index;
    }
    int n = int(list.points.size());
    // A closed list of 4 points gives 4 segments, an open one of 3 gives 2, inner points none. An
    // empty open list gives -1, and the loop doesn't run.
    int count = list.type == 0 || list.type == 3 ? n : list.type == 1 ? n - 1 : 0;
    for (int k = 0; k < count; ++k) {
      // The modulo closes the ring: for a hole listed after the square, first is 4 and n is 4, so
      // k = 3 joins 7 back to 4. An open list stops before it could wrap.
      segments.push_back(std::to_string(segment++) + " " + std::to_string(first + k) + " " +
                         std::to_string(first + (k + 1) % n) + " " + std::to_string(marker));
    }
    if (list.type == 3) {
      // The frame starts inverted so that the first point sets both bounds. Its middle must fall
      // inside the hole to serve as a seed, which is sure for a convex hole but not for a concave
      // one.
      double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
      for (const P& p : list.points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      holes.push_back(std::to_string(holes.size()) + " " + Fixed8((x0 + x1) / 2) + " " + Fixed8((y0 + y1) / 2));
    }
  }
  // The header reads: vertex count, 2 coordinates, 1 attribute, 1 marker, which must match the
  // fields written per vertex above.
  std::vector<std::string> out{"# input.poly", "# les polys", std::to_string(index) + " 2 1 1"};
  out.insert(out.end(), vertices.begin(), vertices.end());
  out.insert(out.end(), {"", "# segments", std::to_string(segments.size()) + " 1"});
  out.insert(out.end(), segments.begin(), segments.end());
  out.insert(out.end(), {"", "# holes", std::to_string(holes.size())});
  out.insert(out.end(), holes.begin(), holes.end());
  out.insert(out.end(), {"", "# of regional attributes and/or area constraints", "0"});
  return out;
}

// Gives each input vertex a different attribute, so a swapped or renumbered vertex shows up even
// where the coordinates are not looked at.
double ByIndex(int index, P) { return index; }
// Linear in position: any interpolation of it, along a segment or inside a triangle, is exact.
double Linear(int, P p) { return p.x + 2 * p.y; }

// Area 100 and perimeter 40, the figures the cases below rely on.
const PointList kSquare{0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
// Area 4 and perimeter 8, so the square with this hole leaves 96 to cover.
const PointList kHole{3, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
// Two segments of length hypot(3, 0.5), about 3.041, clear of both the hole and the outline, so a
// vertex on it can't belong to another list.
const PointList kPolyline{1, {{2, 8}, {5, 8.5}, {8, 8}}};

// Strict on all sides: a point on the rim is not in the hole.
bool InHole(P p) { return p.x > 4 && p.x < 6 && p.y > 4 && p.y < 6; }

// Gives each case a folder named after it and runs the mesher there. The method Mesh hides the
// type of that name inside the class, which is why the cases write meshrun::Mesh in full.
class Meshvane : public ::testing::Test {
protected:
  // The folder is emptied first, since a file left by an earlier run could otherwise be read as
  // the output of this one. It is kept afterwards for inspection.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(TRIMORA_TEST_WORK_DIR) / "meshvane" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  // The stderr file lies beside the case's folder, not in it, so it can't mix with the meshes.
  // Each run truncates it, so the outcome holds the text of that run alone.
  Outcome Mesh(std::vector<std::string> args) {
    return meshrun::Run(args, dir_.parent_path() / (dir_.filename().string() + ".stderr"));
  }

  // Runs the switches on a fresh input named base.poly and reads base.1.
  meshrun::Mesh MeshPoly(const std::string& base, const std::vector<PointList>& lists, const std::string& switches,
                         const AttributeOf& attribute = ByIndex) {
    WriteLines(At(base + ".poly"), PolyLines(lists, attribute));
    // The failure below is thrown because gtest's ASSERT macros need a function returning void,
    // and this one returns the mesh.
    Outcome o = Mesh({switches, At(base + ".poly")});
    // A refused input leaves no mesh to look at: the case stops here, saying why.
    if (o.status != 0) throw std::runtime_error(switches + ": the mesher refused the input: " + o.err);
    // A successful run must also be silent.
    EXPECT_EQ(o.err, "");
    return ReadMesh(At(base + ".1"));
  }

  fs::path dir_;
};

// The areas are signed, so a clockwise triangle lowers the sum. Together with
// ExpectPositiveTriangles, a sum equal to the domain's area speaks against gaps and overlaps.
double TotalArea(const meshrun::Mesh& m) {
  double sum = 0;
  for (const auto& t : m.triangles) sum += Area(m.Corners(t));
  return sum;
}

// ASSERT leaves this helper at the first bad triangle but does not stop the calling case.
void ExpectPositiveTriangles(const meshrun::Mesh& m) {
  for (const auto& t : m.triangles) {
    ASSERT_GT(Area(m.Corners(t)), 0) << t[0] << " " << t[1] << " " << t[2];
  }
}

// The input points come first, with their numbers, places, attributes and markers.
void ExpectInputFirst(const meshrun::Mesh& m, const std::vector<PointList>& lists, const AttributeOf& attribute) {
  // Counts across the lists exactly as PolyLines does, so it is both the vertex number and the
  // position in the mesh.
  int index = 0;
  for (size_t l = 0; l < lists.size(); ++l) {
    for (const P& p : lists[l].points) {
      // Fatal, as the next line indexes the nodes with it; the attribute count below is fatal for
      // the same reason.
      ASSERT_LT(size_t(index), m.nodes.size());
      const Node& n = m.nodes[size_t(index)];
      EXPECT_EQ(n.number, index);
      EXPECT_NEAR(n.p.x, p.x, 1e-12);
      EXPECT_NEAR(n.p.y, p.y, 1e-12);
      ASSERT_EQ(n.attributes.size(), 1u);
      EXPECT_NEAR(n.attributes[0], attribute(index, p), 1e-9);
      EXPECT_EQ(n.marker, lists[l].type == 2 ? 0 : int(l) + 2) << "vertex " << index;
      ++index;
    }
  }
}

// Both directions are compared, because two counterclockwise neighbours run along their shared
// edge in opposite senses.
bool HasEdge(const meshrun::Mesh& m, int a, int b) {
  for (const auto& t : m.triangles) {
    for (int k = 0; k < 3; ++k) {
      int u = t[size_t(k)], v = t[size_t((k + 1) % 3)];
      if ((u == a && v == b) || (u == b && v == a)) return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(Meshvane, SquareIsCoveredUnderEverySwitchString) {
  struct Case {
    const char* switches;
    double maxArea;   // 0: no limit to check
    double minAngle;  // 0: no angle to check
  };
  // A q without a number is held to 20 degrees, while "-pDq25.50a0.2" must reach 25.5 degrees and
  // area 0.2. The rows with q0 or with Y set no angle to check.
  const Case cases[] = {
      {"-p", 0, 0},           {"-pq", 0, 20},          {"-pDq", 0, 20},      {"-pa0.500000", 0.5, 0},
      {"-pq0YY", 0, 0},       {"-pDq25.50a0.2", 0.2, 25.5}, {"-pqa0.05", 0.05, 20}, {"-pDqY", 0, 0},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    // A new base name per switch string keeps one run's output from overwriting another's.
    std::string base = "square" + std::to_string(k++);
    meshrun::Mesh m = MeshPoly(base, {kSquare}, c.switches);
    ASSERT_FALSE(m.triangles.empty());
    ExpectPositiveTriangles(m);
    EXPECT_NEAR(TotalArea(m), 100, 1e-4);
    ExpectInputFirst(m, {kSquare}, ByIndex);
    for (const auto& t : m.triangles) {
      auto corners = m.Corners(t);
      if (c.maxArea > 0) {
        EXPECT_LE(Area(corners), c.maxArea * (1 + 1e-6));
      }
      if (c.minAngle > 0) {
        EXPECT_GE(SmallestAngleDeg(corners), c.minAngle - 0.01);
      }
    }
    // Read raw, because Records splits at blanks and would swallow the CR that this comparison is
    // about. Without any line end, find gives npos, npos + 1 wraps to 0 and the empty string fails
    // the comparison.
    std::string node = ReadAll(At(base + ".1.node"));
    EXPECT_EQ(node.substr(0, node.find('\n') + 1), std::to_string(m.nodes.size()) + " 2 1 1\r\n");
    std::string ele = ReadAll(At(base + ".1.ele"));
    EXPECT_EQ(ele.substr(0, ele.find('\n') + 1), std::to_string(m.triangles.size()) + " 3 0\r\n");
    auto poly = Records(At(base + ".1.poly"));
    ASSERT_GE(poly.size(), 2u);
    // The output .poly announces 0 vertices: they are in the .node file, and the segments refer to
    // them by number.
    EXPECT_EQ(poly[0], (std::vector<std::string>{"0", "2", "1", "1"}));
    EXPECT_EQ(poly[1], (std::vector<std::string>{std::to_string(m.segments.size()), "1"}));
  }
}

TEST_F(Meshvane, HoleStaysEmptyAndKeepsItsMarkers) {
  for (const char* switches : {"-p", "-pq", "-pDqa0.3", "-pYa0.3"}) {
    SCOPED_TRACE(switches);
    meshrun::Mesh m = MeshPoly(std::string("hole") + switches, {kSquare, kHole}, switches);
    ExpectPositiveTriangles(m);
    EXPECT_NEAR(TotalArea(m), 96, 1e-4);
    ExpectInputFirst(m, {kSquare, kHole}, ByIndex);
    for (const auto& t : m.triangles) EXPECT_FALSE(InHole(Centroid(m.Corners(t))));
    // The output segments: the outline's pieces with 2, the hole's with 3.
    double outline = 0, hole = 0;
    for (const auto& s : m.segments) {
      P a = m.N(s[0]).p, b = m.N(s[1]).p;
      // Distance from the centre (5, 5) measured along the larger axis: 1 on the rim, 5 on the
      // outline. So (4, 4.5) gives 1 and (0, 3) gives 5. One endpoint is enough, since no segment
      // joins the two borders.
      bool onHole = std::max(std::abs(a.x - 5), std::abs(a.y - 5)) < 1.0 + 1e-9;
      EXPECT_EQ(s[2], onHole ? 3 : 2);
      (onHole ? hole : outline) += std::hypot(b.x - a.x, b.y - a.y);
    }
    // The full lengths show that the pieces of each border leave nothing out and repeat nothing.
    EXPECT_NEAR(outline, 40, 1e-9);
    EXPECT_NEAR(hole, 8, 1e-9);
    auto poly = Records(At(std::string("hole") + switches + ".1.poly"));
    // Records drops comments and blank lines, so row 0 is the vertex header, row 1 the segment
    // header, then the segments: with 8 of them the hole count is row 10.
    size_t holeCount = 2 + m.segments.size();
    ASSERT_EQ(poly.at(holeCount), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(InHole({meshrun::Real(poly.at(holeCount + 1).at(1)), meshrun::Real(poly.at(holeCount + 1).at(2))}));
  }
}

TEST_F(Meshvane, NewVerticesTakeTheirSegmentsMarkerAndAnInterpolatedAttribute) {
  const std::vector<PointList> lists{kSquare, kHole, kPolyline};
  meshrun::Mesh m = MeshPoly("markers", lists, "-pqa0.2", Linear);
  ExpectInputFirst(m, lists, Linear);
  // Far below what the limit forces: 96 / 0.2 needs at least 480 triangles, hence more than 240
  // vertices. It guards against a loop below that would check almost nothing.
  ASSERT_GT(m.nodes.size(), 60u);
  auto on = [](P p, const PointList& list, bool closed) {
    size_t n = list.points.size(), count = closed ? n : n - 1;
    for (size_t k = 0; k < count; ++k) {
      if (DistanceToSegment(p, list.points[k], list.points[(k + 1) % n]) < 1e-9) return true;
    }
    return false;
  };
  int onOutline = 0, onHole = 0, onPolyline = 0, inside = 0;
  // The input takes 4 + 4 + 3 = 11 numbers, so new vertices start at 11.
  for (size_t i = 11; i < m.nodes.size(); ++i) {
    const Node& n = m.nodes[i];
    EXPECT_NEAR(n.attributes.at(0), Linear(0, n.p), 1e-9) << "vertex " << n.number;
    // Each comma expression counts the vertex in its group and yields the marker that group must
    // carry.
    int expected = on(n.p, kSquare, true) ? (++onOutline, 2)
                   : on(n.p, kHole, true) ? (++onHole, 3)
                   : on(n.p, kPolyline, false) ? (++onPolyline, 4)
                                               : (++inside, 0);
    EXPECT_EQ(n.marker, expected) << "vertex " << n.number;
  }
  // Without these a group that received no new vertex would pass unchecked.
  EXPECT_GT(onOutline, 0);
  EXPECT_GT(onHole, 0);
  EXPECT_GT(onPolyline, 0);
  EXPECT_GT(inside, 0);
  // The polyline is made of triangle edges: walk its output segments from one end to the other.
  double covered = 0;
  for (const auto& s : m.segments) {
    if (s[2] != 4) continue;
    EXPECT_TRUE(HasEdge(m, s[0], s[1]));
    covered += std::hypot(m.N(s[1]).p.x - m.N(s[0]).p.x, m.N(s[1]).p.y - m.N(s[0]).p.y);
  }
  EXPECT_NEAR(covered, 2 * std::hypot(3.0, 0.5), 1e-9);
}

TEST_F(Meshvane, YPutsNoVertexOnAnySegment) {
  const std::vector<PointList> lists{kSquare, kHole, kPolyline};
  for (const char* switches : {"-pYa0.3", "-pYYqa0.3", "-pYq"}) {
    SCOPED_TRACE(switches);
    meshrun::Mesh m = MeshPoly(std::string("y") + switches, lists, switches);
    EXPECT_NEAR(TotalArea(m), 96, 1e-4);
    for (size_t i = 11; i < m.nodes.size(); ++i) {
      for (const PointList& list : lists) {
        size_t n = list.points.size(), count = list.type == 1 ? n - 1 : n;
        for (size_t k = 0; k < count; ++k) {
          EXPECT_GT(DistanceToSegment(m.nodes[i].p, list.points[k], list.points[(k + 1) % n]), 1e-9);
        }
      }
      EXPECT_EQ(m.nodes[i].marker, 0);
    }
    // Segments stay whole, and the area limit is still met.
    EXPECT_EQ(m.segments.size(), 4u + 4u + 2u);
    if (std::string(switches).find('a') != std::string::npos) {
      // The 11 input vertices alone would make 14 triangles for an area of 96, so meeting 0.3
      // takes new vertices inside.
      ASSERT_GT(m.nodes.size(), 11u);
      for (const auto& t : m.triangles) EXPECT_LE(Area(m.Corners(t)), 0.3 * (1 + 1e-6));
    }
  }
}

TEST_F(Meshvane, PointNearASegmentSplitsIt) {
  // The viewer writes back a vertex the mesher put on a segment with eight decimals: a
  // hair off the segment. It must split the segment there, not leave a sliver beside it.
  const std::vector<PointList> lists{kSquare, {2, {{3.33333333, 0.00000001}, {10, 6.66666667}}}};
  meshrun::Mesh m = MeshPoly("near", lists, "-pqa2");
  // A border bent through the first point, 1e-8 above the bottom side, loses 10 * 1e-8 / 2 = 5e-8
  // of area, well within the tolerance.
  EXPECT_NEAR(TotalArea(m), 100, 1e-6);
  for (const auto& t : m.triangles) EXPECT_GT(SmallestAngleDeg(m.Corners(t)), 19.99);
  // Both points went in as inner points with marker 0 and must take over the marker of the outline
  // they split. ExpectInputFirst would reject that, so it is not called here.
  EXPECT_EQ(m.nodes.at(4).marker, 2);
  EXPECT_EQ(m.nodes.at(5).marker, 2);
  int touching = 0;
  // Counts segment ends at the two vertices: each must end two pieces of the outline, 4 in all. A
  // vertex left beside its segment would add none.
  for (const auto& s : m.segments) touching += (s[0] == 4 || s[1] == 4) + (s[0] == 5 || s[1] == 5);
  EXPECT_EQ(touching, 4);
}

TEST_F(Meshvane, RefinementWritesTheNextGenerationWithinThePerTriangleLimits) {
  const std::vector<PointList> lists{kSquare, kHole};
  meshrun::Mesh first = MeshPoly("B", lists, "-pq");
  ASSERT_FALSE(first.triangles.empty());
  // Small triangles wanted on the left, large on the right, as the viewer writes them.
  auto limitAt = [](P c) { return c.x < 5 ? 0.1 : 2.0; };
  // The .area file holds the triangle count, then a number and a limit per triangle, in the order
  // of the .ele file that ReadMesh kept.
  std::vector<std::string> area{std::to_string(first.triangles.size())};
  std::vector<std::array<P, 3>> previous;
  for (size_t k = 0; k < first.triangles.size(); ++k) {
    previous.push_back(first.Corners(first.triangles[k]));
    area.push_back(std::to_string(k) + " " + meshrun::Fixed(limitAt(Centroid(previous.back())), 4));
  }
  WriteLines(At("B.1.area"), area);

  // With r the mesher starts from the files of generation 1 and writes B.2; the doubled a takes
  // the limits from B.1.area.
  Outcome o = Mesh({"-rpqaa", At("B.1.poly")});
  ASSERT_EQ(o.status, 0) << o.err;
  meshrun::Mesh second = ReadMesh(At("B.2"));
  ASSERT_GT(second.triangles.size(), first.triangles.size());
  EXPECT_NEAR(TotalArea(second), 96, 1e-4);
  for (size_t i = 0; i < first.nodes.size(); ++i) {
    const Node &a = first.nodes[i], &b = second.nodes[i];
    EXPECT_EQ(b.number, a.number);
    // Compared exactly, not within a tolerance: a vertex carried into the next generation must not
    // drift through being written and read again.
    EXPECT_EQ(b.p.x, a.p.x);
    EXPECT_EQ(b.p.y, a.p.y);
    EXPECT_EQ(b.attributes, a.attributes);
    EXPECT_EQ(b.marker, a.marker);
  }
  for (const auto& t : second.triangles) {
    auto c = second.Corners(t);
    P g = Centroid(c);
    // The limit of the previous triangle that holds this one.
    double limit = 0;
    for (const auto& p : previous) {
      // The centroid replaces each corner in turn; three areas that are not negative put it inside
      // the previous triangle. The small slack admits a centroid on an edge, where the later match
      // wins.
      double w0 = Area({g, p[1], p[2]}), w1 = Area({p[0], g, p[2]}), w2 = Area({p[0], p[1], g});
      if (w0 >= -1e-12 && w1 >= -1e-12 && w2 >= -1e-12) limit = limitAt(Centroid(p));
    }
    // Still 0 when no previous triangle holds the centroid.
    ASSERT_GT(limit, 0);
    EXPECT_LE(Area(c), limit * (1 + 1e-6));
    EXPECT_GE(SmallestAngleDeg(c), 20 - 0.01);
  }

  // A fixed area on generation 2 makes generation 3.
  o = Mesh({"-rpa0.05", At("B.2.poly")});
  ASSERT_EQ(o.status, 0) << o.err;
  meshrun::Mesh third = ReadMesh(At("B.3"));
  EXPECT_NEAR(TotalArea(third), 96, 1e-4);
  for (const auto& t : third.triangles) {
    EXPECT_LE(Area(third.Corners(t)), 0.05 * (1 + 1e-6));
    // The hole has to survive two refinements, in which it is known just from the .poly file of
    // the generation before.
    EXPECT_FALSE(InHole(Centroid(third.Corners(t))));
  }
}

TEST_F(Meshvane, DashAloneTriangulatesThePoints) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0, 10);
  std::vector<P> points;
  std::vector<std::string> lines{"# input.node", "# les noeuds", "40 2 0 0", "# Internal Pts"};
  for (int i = 0; i < 40; ++i) {
    // Rounded to the eight decimals that are written, then read back, so the output can be
    // compared exactly below.
    P p{meshrun::Real(Fixed8(coordinate(random))), meshrun::Real(Fixed8(coordinate(random)))};
    points.push_back(p);
    // Each row carries two fields more than the header announces; the output header checked below
    // still says 0 attributes.
    lines.push_back(std::to_string(i) + " " + Fixed8(p.x) + " " + Fixed8(p.y) + " " + std::to_string(i) + " 0");
  }
  WriteLines(At("B.node"), lines);
  Outcome o = Mesh({"-", At("B.node")});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_FALSE(fs::exists(At("B.1.poly")));
  meshrun::Mesh m = ReadMesh(At("B.1"));
  ASSERT_EQ(m.nodes.size(), points.size());
  EXPECT_EQ(Records(At("B.1.node")).at(0), (std::vector<std::string>{"40", "2", "0", "1"}));
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(m.nodes[i].number, int(i));
    EXPECT_EQ(m.nodes[i].p.x, points[i].x);
    EXPECT_EQ(m.nodes[i].p.y, points[i].y);
  }
  ExpectPositiveTriangles(m);
  // The convex hull (monotone chain) gives the area and, with Euler, the triangle count.
  std::vector<P> sorted = points, hull;
  std::sort(sorted.begin(), sorted.end(), [](P a, P b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass builds the lower chain from left to right, the second the upper chain from
    // the reversed points. Popping stops at start so that the second pass can't eat into the
    // first.
    size_t start = hull.size();
    for (const P& p : sorted) {
      while (hull.size() >= start + 2 && Area({hull[hull.size() - 2], hull.back(), p}) <= 0) hull.pop_back();
      hull.push_back(p);
    }
    // The end of one chain is the start of the other and would be counted twice.
    hull.pop_back();
    std::reverse(sorted.begin(), sorted.end());
  }
  double hullArea = 0;
  for (size_t i = 0; i < hull.size(); ++i) hullArea += Area({P{0, 0}, hull[i], hull[(i + 1) % hull.size()]});
  EXPECT_NEAR(TotalArea(m), hullArea, 1e-9);
  // Euler's relation for n points with h on the hull gives 2n - 2 - h triangles: 40 points with 10
  // on the hull make 68. It holds when each point on the hull is a corner of it.
  EXPECT_EQ(m.triangles.size(), 2 * points.size() - 2 - hull.size());
  // Delaunay: no point inside a triangle's circumcircle.
  for (const auto& t : m.triangles) {
    auto c = m.Corners(t);
    double ax = c[0].x, ay = c[0].y, bx = c[1].x, by = c[1].y, cx = c[2].x, cy = c[2].y;
    // Four times the signed area of the triangle, the divisor for the circumcentre (ux, uy); a
    // flat triangle would make it zero.
    double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
    double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
    double r = std::hypot(ax - ux, ay - uy);
    // The triangle's own corners lie at distance r, so the relative slack is needed for them to
    // pass.
    for (const P& p : points) EXPECT_GE(std::hypot(p.x - ux, p.y - uy), r * (1 - 1e-9));
  }
}

TEST_F(Meshvane, NumbersFromOneWhenTheFirstVertexIsOne) {
  WriteLines(At("one.poly"), {"4 2 1 1", "1 0 0 1 2", "2 10 0 2 2", "3 10 10 3 2", "4 0 10 4 2", "4 1",
                              "1 1 2 2", "2 2 3 2", "3 3 4 2", "4 4 1 2", "0"});
  Outcome o = Mesh({"-pqa5", At("one.poly")});
  ASSERT_EQ(o.status, 0) << o.err;
  meshrun::Mesh m = ReadMesh(At("one.1"));
  ASSERT_FALSE(m.nodes.empty());
  EXPECT_EQ(m.nodes.front().number, 1);
  // Numbers run without gaps, so counting from 1 makes the last one equal to the count.
  EXPECT_EQ(m.nodes.back().number, int(m.nodes.size()));
  EXPECT_NEAR(TotalArea(m), 100, 1e-4);
  EXPECT_EQ(Records(At("one.1.ele")).at(1).at(0), "1");
  EXPECT_EQ(Records(At("one.1.poly")).at(2).at(0), "1");
}

TEST_F(Meshvane, MalformedInputFailsWritesNothingAndSaysWhy) {
  const std::vector<std::string> square{"4 2 1 1", "0 0 0 0 2", "1 10 0 1 2", "2 10 10 2 2", "3 0 10 3 2"};
  const std::vector<std::string> segments{"4 1", "0 0 1 2", "1 1 2 2", "2 2 3 2", "3 3 0 2", "0"};
  // Takes both parts by value, so the shared square and segments stay intact for the other cases.
  auto poly = [&](std::vector<std::string> vertices, std::vector<std::string> rest) {
    vertices.insert(vertices.end(), rest.begin(), rest.end());
    return vertices;
  };
  struct Case {
    const char* name;
    std::map<std::string, std::vector<std::string>> files;
    std::vector<std::string> args;  // "@" stands for the case's folder
    // A piece of the message that stderr must contain, so that a case can't pass by failing for
    // another reason.
    const char* reason;
  };
  const std::vector<std::string> ele{"2 3 0", "0 0 1 2", "1 0 2 3"};
  const std::vector<Case> cases{
      {"missing file", {}, {"-p", "@/none.poly"}, "cannot open"},
      {"header not a number", {{"B.poly", poly({"four 2 1 1"}, {})}}, {"-p", "@/B.poly"}, "vertex count"},
      {"too few vertex lines", {{"B.poly", {"4 2 1 1", "0 0 0 0 2", "1 10 0 1 2"}}}, {"-p", "@/B.poly"}, "announces 4 vertices"},
      {"coordinate not a number", {{"B.poly", poly({"4 2 1 1", "0 0 0 0 2", "1 10 y 1 2", "2 10 10 2 2", "3 0 10 3 2"}, segments)}}, {"-p", "@/B.poly"}, "not a finite number"},
      {"coordinate not finite", {{"B.poly", poly({"4 2 1 1", "0 0 0 0 2", "1 nan 0 1 2", "2 10 10 2 2", "3 0 10 3 2"}, segments)}}, {"-p", "@/B.poly"}, "not a finite number"},
      {"three dimensions", {{"B.poly", poly({"4 3 1 1"}, {})}}, {"-p", "@/B.poly"}, "two dimensions"},
      {"segment to no vertex", {{"B.poly", poly(square, {"1 1", "0 0 9 2", "0"})}}, {"-p", "@/B.poly"}, "9 is no vertex"},
      {"no hole count", {{"B.poly", poly(square, {"0 1"})}}, {"-p", "@/B.poly"}, "hole count"},
      {"two vertices", {{"B.node", {"2 2 0 0", "0 0 0", "1 1 1"}}}, {"-", "@/B.node"}, "three input vertices"},
      {"unknown switch", {{"B.poly", poly(square, segments)}}, {"-pk", "@/B.poly"}, "unsupported switch 'k'"},
      {"angle out of reach", {{"B.poly", poly(square, segments)}}, {"-pq61", "@/B.poly"}, "below 60"},
      {"zero area", {{"B.poly", poly(square, segments)}}, {"-pa0", "@/B.poly"}, "greater than zero"},
      {"area limit out of reach", {{"B.poly", poly(square, segments)}}, {"-pa1e-300", "@/B.poly"}, "the area limit 1e-300 needs more than"},
      {"regional area out of reach", {{"B.poly", poly(square, {"4 1", "0 0 1 2", "1 1 2 2", "2 2 3 2", "3 3 0 2", "0", "1", "0 5 5 0 1e-300"})}}, {"-pa", "@/B.poly"}, "the area limit 1e-300 needs more than"},
      {"two input files", {{"B.poly", poly(square, segments)}}, {"-p", "@/B.poly", "@/C.poly"}, "more than one input file"},
      {"refinement without .ele", {{"B.1.node", square}, {"B.1.poly", poly({"0 2 1 1"}, segments)}}, {"-rp", "@/B.1.poly"}, "cannot open"},
      {"refinement without .area", {{"B.1.node", square}, {"B.1.ele", ele}, {"B.1.poly", poly({"0 2 1 1"}, segments)}}, {"-rpaa", "@/B.1.poly"}, ".area"},
      {"area count differs", {{"B.1.node", square}, {"B.1.ele", ele}, {"B.1.poly", poly({"0 2 1 1"}, segments)}, {"B.1.area", {"3", "0 1", "1 1", "2 1"}}}, {"-rpaa", "@/B.1.poly"}, "lists 3 triangles"},
      {"corner that is no vertex", {{"B.1.node", square}, {"B.1.ele", {"1 3 0", "0 0 1 7"}}}, {"-r", "@/B.1.node"}, "7 is no vertex"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case, so the count of files at the end concerns this case alone.
    fs::path folder = dir_ / std::to_string(k++);
    fs::create_directories(folder);
    for (const auto& [name, lines] : c.files) WriteLines(folder / name, lines);
    std::vector<std::string> args;
    for (std::string a : c.args) {
      // "@/B.poly" becomes the case's folder followed by "/B.poly"; switches are passed as they
      // stand.
      if (a[0] == '@') a = folder.string() + a.substr(1);
      args.push_back(a);
    }
    Outcome o = Mesh(args);
    // A crash also counts here, as Run reports it as -1; the text sought on the next line is what
    // shows a deliberate refusal.
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    size_t files = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++files;
    // The folder must hold just the inputs, so even a partly written output fails the case.
    EXPECT_EQ(files, c.files.size()) << "output written";
  }
}

TEST(MeshvaneBuild, LiesBesideTheTestPrograms) {
  // On Linux this link names the running test program, so the check doesn't depend on the working
  // directory.
  fs::path self = fs::read_symlink("/proc/self/exe");
  fs::path copy = self.parent_path() / "Meshvane";
  EXPECT_TRUE(fs::is_regular_file(copy));
  EXPECT_EQ(access(copy.c_str(), X_OK), 0);
}
