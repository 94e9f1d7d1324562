// Triangulations run through a mesher: the stand-in lying beside the test programs, or
// small scripts standing in for a broken one.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

#include "delaunay_fixtures.h"
#include "foundation/number_format.h"
#include "foundation/vect_expect.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/canvas.h"
#include "support/scripted_dialogs.h"

using namespace delaunaytest;

namespace {

// Runs Delaunay triangulations end to end through an external mesher process and checks the
// resulting lists, the exchanged files and the command lines. The fixture gives each test its own
// folder with a temp path inside. A typical test fills a driver with point lists, calls
// Trianguler, then reads back the driver's triangles or the mesher's files. Tests that must
// control the mesher first put a script in an isolated program folder, which is searched before
// PATH. Program folder and PATH are shared by the whole process, so both are reset after each
// test.
class DelaunayRun : public ::testing::Test {
protected:
  void SetUp() override {
    SetDossierProgramme("");
    testsDir_ = DossierProgramme();
    dir_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    temp_ = dir_ / "temp";
    fs::create_directories(temp_);
    // A std::string cannot be assigned from a null pointer, so an unset PATH leaves savedPath_
    // empty.
    if (const char* p = ::getenv("PATH")) savedPath_ = p;
    options_.tempPath = temp_.string();
  }
  // Without this reset, later tests in the same process would run this test's scripts.
  void TearDown() override {
    SetDossierProgramme("");
    ::setenv("PATH", savedPath_.c_str(), 1);
  }

  // The program's folder and PATH hold only what the test puts there.
  fs::path Isolate() {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    // /usr/bin and /bin stay on PATH behind the test's own folder so that script bodies can still
    // call cp and sleep.
    SetDossierProgramme(bin.string());
    ::setenv("PATH", (dir_ / "path").string().append(":/usr/bin:/bin").c_str(), 1);
    return bin;
  }
  void FakeMesher(const std::string& body) { WriteScript(Isolate() / "Meshvane", body); }
  // The stand-in behind a script that logs each command line.
  void LoggedMeshvane() {
    FakeMesher("echo \"$0 $*\" >> '" + (dir_ / "log").string() + "'\nexec '" + (fs::path(testsDir_) / "Meshvane").string() +
               "' \"$@\"\n");
  }
  std::vector<std::string> Log() { return Lines(dir_ / "log"); }
  // Path of a file from a run with the default ident: B(".poly") is the input, B(".1") the base
  // name of the first mesh, B("_cmapp.poly") the input of the remesh.
  std::string B(const std::string& suffix) const { return (temp_ / ("inputt" + suffix)).string(); }

  std::string testsDir_;
  fs::path dir_, temp_;
  std::string savedPath_;
  Options options_;
  testsupport::ScriptedDialogs dialogs_;
};

// Areas are summed with their sign, so a triangle of the wrong orientation lowers the total
// instead of hiding in it.
double TotalArea(const t_delaunay_ext& d) {
  double sum = 0;
  for (const TNoeudTriang* t : Triangles(d)) sum += SignedArea(*t);
  return sum;
}

// Measures the distance to the four side lines, not to the sides themselves, so it suits points
// already known to lie in the square. x0 serves both axes: the lower corner is (x0, x0).
bool OnSquareBoundary(const t_vect2& p, float x0, float size) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-5f; };
  return near(p[0], x0) || near(p[0], x0 + size) || near(p[1], x0) || near(p[1], x0 + size);
}

// A mesh file of the mesher: its vertices and triangles, by number.
struct MeshFiles {
  // Keyed by the number in the file, so corner numbers from the .ele lines can be looked up
  // directly, whatever number the file starts at.
  std::map<int, t_vect2> vertices;
  std::vector<std::array<int, 3>> triangles;
  explicit MeshFiles(const std::string& base) {
    std::vector<std::string> node = Lines(base + ".node");
    for (size_t i = 1; i < node.size(); ++i) {
      int n = 0;
      double x = 0, y = 0;
      // Through double, as the driver reads them; the C++ streams' classic locale.
      std::istringstream ligne(node[i]);
      if (ligne >> n >> x >> y) vertices[n] = {float(x), float(y)};
    }
    std::vector<std::string> ele = Lines(base + ".ele");
    for (size_t i = 1; i < ele.size(); ++i) {
      int k = 0;
      std::array<int, 3> c{};
      // The triangle's own number is read into k and dropped, so triangles[k] follows line order.
      if (std::sscanf(ele[i].c_str(), "%d %d %d %d", &k, &c[0], &c[1], &c[2]) == 4) triangles.push_back(c);
    }
  }
  // A point is inside when it lies on the negative side of none of the three edges, which holds
  // only for positively oriented triangles. The slightly negative bound lets a point on a shared
  // edge count for both neighbours.
  bool Contains(size_t k, const t_vect2& p) const {
    const std::array<int, 3>& c = triangles[k];
    const t_vect2 &a = vertices.at(c[0]), &b = vertices.at(c[1]), &d = vertices.at(c[2]);
    const double eps = -1e-9;
    return Cross(a, b, p) >= eps && Cross(b, d, p) >= eps && Cross(d, a, p) >= eps;
  }
};

}  // namespace

TEST_F(DelaunayRun, MesherIsFoundBesideTheProgramThenOnPathNeverInTheCurrentFolder) {
  const fs::path bin = Isolate();
  const fs::path path = dir_ / "path", cwd = dir_ / "cwd";
  fs::create_directories(path);
  WriteScript(cwd / "Meshvane", "exit 0\n");
  // The working folder belongs to the process. EXPECT checks do not leave the function, so it is
  // restored at the end even after one fails.
  const fs::path oldCwd = fs::current_path();
  fs::current_path(cwd);
  ::setenv("PATH", (std::string(":.:") + path.string() + ":/usr/bin:/bin").c_str(), 1);
  // PATH now starts with an empty entry and ".", which both mean the current folder to a shell.
  // The script in cwd must still not be found.
  EXPECT_EQ(Driver::TrouverMailleur(), "");

  // A file without execute permission and a folder of the right name are both passed over.
  WriteFile(bin / "Meshvane", "not executable");
  fs::create_directories(path / "Meshvane");
  EXPECT_EQ(Driver::TrouverMailleur(), "");
  WriteScript(path / "Triangle", "exit 0\n");
  EXPECT_EQ(Driver::TrouverMailleur(), (path / "Triangle").string());
  // With the same name in both places, the program's folder wins over PATH.
  WriteScript(bin / "Triangle", "exit 0\n");
  EXPECT_EQ(Driver::TrouverMailleur(), (bin / "Triangle").string());
  // The name ranks above the place: Meshvane on PATH is preferred to Triangle beside the program.
  fs::remove(path / "Meshvane");
  WriteScript(path / "Meshvane", "exit 0\n");
  EXPECT_EQ(Driver::TrouverMailleur(), (path / "Meshvane").string());
  fs::remove(bin / "Meshvane");
  WriteScript(bin / "Meshvane", "exit 0\n");
  EXPECT_EQ(Driver::TrouverMailleur(), (bin / "Meshvane").string());
  fs::current_path(oldCwd);
}

TEST_F(DelaunayRun, WithoutMesherTheResultIsFalseAndSaysModuleNotFound) {
  Isolate();
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  TNoeudPoint* n = d.ListeListePoints.GetElement(0)->TeteListe;
  // A triangle on one node three times serves as a marker: a run that fails this early must not
  // clear the list.
  d.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(n, n, n));
  std::string error = "before";
  EXPECT_FALSE(Trianguler(d, options_, error));
  EXPECT_EQ(error, "Triangulation error (V2) - Module not found!");
  EXPECT_TRUE(dialogs_.texts().empty());              // the caller shows it
  EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), 1);  // left as it was
}

TEST_F(DelaunayRun, AMesherThatWritesNothingIsAProcessProblem) {
  // Exit status 0 alone is not success; the missing mesh files make the run fail.
  FakeMesher("exit 0\n");
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  EXPECT_FALSE(Trianguler(d, options_, error));
  EXPECT_EQ(error, "Triangulation error (V2) - Process problem!");
  EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(DelaunayRun, AMesherPastTheTimeLimitIsStoppedAndAProcessProblem) {
  const fs::path pidFile = dir_ / "pid";
  // The shell writes its own pid, then exec turns that same process into sleep, so the file names
  // the process that has to be stopped.
  FakeMesher("echo $$ > '" + pidFile.string() + "'\nexec sleep 30\n");
  Driver d;
  d.DelaiMailleurMs = 300;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Trianguler(d, options_, error));
  // Ten seconds lies well between the 300 ms limit and the 30 s sleep, so waiting for the script
  // to finish fails here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(error, "Triangulation error (V2) - Process problem!");
  const pid_t pid = pid_t(std::stol(Lines(pidFile).at(0)));
  // Signal 0 only asks whether the process exists. ESRCH means it has also been reaped, since a
  // zombie would still be found.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(DelaunayRun, TheMesherGetsAnArgumentVectorWithTheInputByAbsolutePath) {
  const fs::path log = dir_ / "args";
  // One bracketed line per argument makes wrong splitting, stray blanks or empty arguments
  // visible.
  FakeMesher("for a in \"$0\" \"$@\"; do echo \"[$a]\"; done > '" + log.string() + "'\n");
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  // The double blank must not produce an empty argument between the two switches.
  options_.custom = "-p  -q30";
  // Relative to the working folder, whichever folder the program was started from.
  const fs::path avant = fs::current_path();
  fs::current_path(TRIMORA_TEST_WORK_DIR);
  options_.tempPath = fs::relative(temp_, TRIMORA_TEST_WORK_DIR).string();
  // The result is ignored: this script writes no mesh, and only its arguments matter.
  Trianguler(d, options_, error);
  fs::current_path(avant);
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"[" + (dir_ / "bin" / "Meshvane").string() + "]", "[-p]", "[-q30]",
                                                  "[" + B(".poly") + "]"}));
}

TEST_F(DelaunayRun, IdentifiersNameOneFileOrFolderInsideTheTempPath) {
  Isolate();
  const fs::path outside = dir_ / "x";
  WriteFile(outside / "keep.txt", "keep");
  struct Case {
    std::string ident;
    std::string file;
  };
  // Blank identifiers become "temp"; dots, slashes and inner blanks each become an underscore.
  // "../x" has three such characters, hence "input___x.poly", which cannot climb out of the temp
  // path.
  for (const Case& c : {Case{"", "inputtemp.poly"}, Case{"  ", "inputtemp.poly"}, Case{"../x", "input___x.poly"},
                        Case{"/tmp", "input_tmp.poly"}, Case{"Panel 1", "inputPanel_1.poly"}}) {
    SCOPED_TRACE(c.ident);
    Driver d;
    d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
    std::string error;
    options_.ident = c.ident;
    options_.useTempFolder = false;
    // No mesher is available, so the run fails, but the input file is already written and its name
    // can be checked.
    EXPECT_FALSE(Trianguler(d, options_, error));
    EXPECT_TRUE(fs::is_regular_file(temp_ / c.file));
    // Removed so that the emptiness check below sees only what the second run leaves behind.
    fs::remove(temp_ / c.file);
    // With the option: a private folder, gone afterwards with all it held.
    options_.useTempFolder = true;
    EXPECT_FALSE(Trianguler(d, options_, error));
    EXPECT_TRUE(fs::is_empty(temp_));
  }
  EXPECT_EQ(ReadFile(outside / "keep.txt"), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);  // temp, bin and x only
}

TEST_F(DelaunayRun, ASquareIsCoveredByPositiveTrianglesOnItsInputCorners) {
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  TRecordingCanvas canvas;
  options_.canvas = &canvas;
  options_.scale = 10;
  options_.useTempFolder = true;
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_TRUE(fs::is_empty(temp_));

  std::vector<const TNoeudTriang*> tris = Triangles(d);
  ASSERT_FALSE(tris.empty());
  for (const TNoeudTriang* t : tris) EXPECT_GT(SignedArea(*t), 0);
  EXPECT_NEAR(TotalArea(d), 100, 1e-4);
  std::set<const TNoeudPoint*> corners;
  // The set holds node addresses, so the later check proves that triangles refer to the input
  // nodes themselves and not to copies at the same place.
  for (const TNoeudTriang* t : tris) corners.insert({t->TriP1, t->TriP2, t->TriP3});
  for (TNoeudPoint* n : Nodes(*d.ListeListePoints.GetElement(0))) {
    EXPECT_GE(n->indiceExport, 0);
    // The marker follows the list's position: 2 for the first list and, in the tests with two
    // input lists, 3 for the second.
    EXPECT_EQ(n->markerIdPolySource, 2);
    EXPECT_TRUE(corners.count(n));
  }

  // Each triangle draws its three edges, so an edge shared by two triangles is drawn twice.
  ASSERT_EQ(canvas.Lines().size(), 3 * tris.size());
  const TNoeudTriang& head = *tris[0];
  const t_vect2& p1 = *head.TriP1->PPoint;
  // Coordinates are multiplied by the scale of 10 and cut to integers: a corner at (10, 0) is
  // drawn at (100, 0).
  EXPECT_EQ(canvas.Lines()[0].from, (TPoint{int32_t(p1[0] * 10), int32_t(p1[1] * 10)}));
  EXPECT_EQ(canvas.Lines()[0].color, clWhite);
}

TEST_F(DelaunayRun, AHoleStaysEmptyAndTheMarkersComeBack) {
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  d.InitialiseListePoint(Square(4, 4, 2), 4, kListeTrou, false);
  std::string error;
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;
  // 100 for the square less 2 × 2 for the hole.
  EXPECT_NEAR(TotalArea(d), 96, 1e-4);
  for (const TNoeudTriang* t : Triangles(d)) {
    const t_vect2 g = Centroid(*t);
    EXPECT_FALSE(g[0] > 4 && g[0] < 6 && g[1] > 4 && g[1] < 6) << g[0] << " " << g[1];
  }
  for (TNoeudPoint* n : Nodes(*d.ListeListePoints.GetElement(0))) EXPECT_EQ(n->markerIdPolySource, 2);
  for (TNoeudPoint* n : Nodes(*d.ListeListePoints.GetElement(1))) EXPECT_EQ(n->markerIdPolySource, 3);
}

TEST_F(DelaunayRun, AreaAndAngleSwitchesBoundEveryTriangle) {
  Driver d;
  d.InitialiseListePoint(Points({{0, 0}, {10, 0}, {10, 3}, {2, 10}, {0, 0}}), 0, kListeFermee, false);
  std::string error;
  options_.areaMax = 2;
  options_.angleFilter = true;
  options_.angle = -1;  // the mesher's default, 20 degrees
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;
  std::vector<const TNoeudTriang*> tris = Triangles(d);
  // An area of 62 with at most 2 per triangle needs at least 31 triangles, so 20 is a loose bound.
  EXPECT_GT(tris.size(), 20u);
  for (const TNoeudTriang* t : tris) {
    EXPECT_LE(SignedArea(*t), 2 * (1 + 1e-6));
    EXPECT_GE(MinAngleDeg(*t), 20 - 0.01);
  }
  // Shoelace sum of the outline: (0 + 30 + 94 + 0) / 2 = 62.
  EXPECT_NEAR(TotalArea(d), 62, 1e-4);
}

TEST_F(DelaunayRun, YPutsNoNewVertexOnTheOutline) {
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  // Two triangles of 50 would cover the square but break this limit, so the mesher has to add
  // points; steiner = 0 keeps them off the outline.
  options_.areaMax = 4;
  options_.steiner = 0;
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;
  // Points added by the mesher arrive in a list of their own behind the input lists. ASSERT is
  // needed because the next line fetches that list.
  ASSERT_EQ(d.ListeListePoints.Count(), 2);  // the mesher added inner points
  for (TNoeudPoint* n : Nodes(*d.ListeListePoints.GetElement(1))) EXPECT_FALSE(OnSquareBoundary(*n->PPoint, 0, 10));
  EXPECT_NEAR(TotalArea(d), 100, 1e-4);
}

TEST_F(DelaunayRun, AnOpenPolylineBecomesTriangleEdges) {
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  d.InitialiseListePoint(Points({{1, 2}, {5, 8}, {9, 3}}), 4, kListeOuverte, true);
  std::string error;
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;
  // Nodes come in the order they were entered, so neighbours in this vector are the polyline's
  // segments.
  std::vector<TNoeudPoint*> line = Nodes(*d.ListeListePoints.GetElement(1));
  EXPECT_TRUE(HasEdge(d, line[0], line[1]));
  EXPECT_TRUE(HasEdge(d, line[1], line[2]));
  for (TNoeudPoint* n : line) EXPECT_EQ(n->markerIdPolySource, 3);
  EXPECT_NEAR(TotalArea(d), 100, 1e-4);
}

TEST_F(DelaunayRun, InnerPointsAloneAreTriangulatedFromANodeFile) {
  LoggedMeshvane();
  Driver d;
  d.InitialiseListePoint(Points({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 2}}), 0, kListePointsInternes, true);
  std::string error;
  // None of these options may reach the command line for points without an outline: the log below
  // shows a single run with a bare "-".
  options_.conforming = true;
  options_.areaMax = 1;
  options_.refineSteps = 2;  // needs a ".poly" result: skipped
  options_.reuse = true;
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;
  // Header of the file: 5 points, 2 dimensions, no attributes, no markers.
  EXPECT_EQ(Lines(B(".node"))[2], "5 2 0 0");
  EXPECT_EQ(Log(), std::vector<std::string>{(dir_ / "bin" / "Meshvane").string() + " - " + B(".node")});
  EXPECT_NEAR(TotalArea(d), 16, 1e-4);
  // The points are numbered from 0 in entry order, so the exported number equals the node's own.
  for (TNoeudPoint* n : Nodes(*d.ListeListePoints.GetElement(0))) EXPECT_EQ(n->indiceExport, n->indice);
}

TEST_F(DelaunayRun, EleReportIsReturnedWithTheMeshAndNotShown) {
  WriteFile(dir_ / "fixture.node", CrLf({"4 2 1 1", "0 0 0 0 2", "1 10 0 1 2", "2 10 10 2 2", "3 0 10 3 2"}));
  // The second triangle names nodes 4 and 99, but the node file stops at 3. It is dropped and
  // reported while the first one is kept, and the run still counts as successful.
  WriteFile(dir_ / "fixture.ele", CrLf({"2 3 0", "0 0 1 2", "7 3 4 99"}));
  // The input path is the second argument, after the switches. Stripping ".poly" gives the base
  // name under which the driver expects generation 1.
  FakeMesher("b=\"${2%.poly}\"\ncp '" + (dir_ / "fixture.node").string() + "' \"$b.1.node\"\ncp '" +
             (dir_ / "fixture.ele").string() + "' \"$b.1.ele\"\n");
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  EXPECT_TRUE(Trianguler(d, options_, error));
  EXPECT_EQ(error, "Error(s): \r\nTriangle error: 3,4,99");
  EXPECT_TRUE(dialogs_.texts().empty());
  EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), 1);
}

TEST_F(DelaunayRun, RefinementWritesTheLocalLimitsAndMeetsThem) {
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  std::string error;
  options_.areaMax = 4;
  options_.refineSteps = 1;
  // The coefficient grows from 1 at x = 0 to 2 at x = 10, so triangles must get smaller towards
  // the right.
  options_.coef = [](void*, const t_vect2& p, int32_t, float& c) { c = 1 + p[0] / 10; };
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;

  const MeshFiles first(B(".1"));
  std::vector<std::string> area = Lines(B(".1.area"));
  ASSERT_EQ(area.size(), first.triangles.size() + 1);
  EXPECT_EQ(area[0], std::to_string(first.triangles.size()));
  std::vector<double> limits;
  for (size_t k = 0; k < first.triangles.size(); ++k) {
    const auto& c = first.triangles[k];
    const t_vect2 &a = first.vertices.at(c[0]), &b = first.vertices.at(c[1]), &e = first.vertices.at(c[2]);
    // Kept in float because the limit is compared as text. A centroid at x = 5 gives coefficient
    // 1.5 and the limit 4 / 2.25, written as 1.7778.
    const float x = (a[0] + b[0] + e[0]) * (1.0f / 3);
    const float coef = 1 + x / 10;
    EXPECT_EQ(area[k + 1], std::to_string(k) + " " + FormatFixed(4 / (coef * coef), 4));
    limits.push_back(4 / (coef * coef));
  }

  // Every triangle meets the limit of the triangle of generation 1 its centroid lies in
  // (the larger limit on a shared edge).
  ASSERT_TRUE(fs::exists(B(".2.ele")));
  // The driver holds the last generation, not the first.
  EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), int32_t(MeshFiles(B(".2")).triangles.size()));
  EXPECT_GT(MeshFiles(B(".2")).triangles.size(), first.triangles.size());
  for (const TNoeudTriang* t : Triangles(d)) {
    const t_vect2 g = Centroid(*t);
    // Stays at -1 if no triangle of generation 1 contains the centroid, which the ASSERT below
    // catches.
    double limit = -1;
    for (size_t k = 0; k < first.triangles.size(); ++k)
      if (first.Contains(k, g)) limit = std::max(limit, limits[k]);
    ASSERT_GT(limit, 0) << g[0] << " " << g[1];
    // The file holds limits rounded to four decimals. They are at least 1 here, so rounding stays
    // within this relative margin.
    EXPECT_LE(SignedArea(*t), limit * (1 + 1e-4)) << g[0] << " " << g[1];
  }
  EXPECT_NEAR(TotalArea(d), 100, 1e-4);
}

TEST_F(DelaunayRun, RefineStepsCountGenerations) {
  LoggedMeshvane();
  auto coef = [](void*, const t_vect2&, int32_t, float& c) { c = 2; };
  struct Case {
    int32_t steps;
    bool reuse, withCallback;
    int32_t lastGeneration;
  };
  // Two steps with a callback give 1 + 2 = 3 generations. Without callback or reuse there is
  // nothing to refine by, so the first mesh stands. Reuse needs no callback: one step gives
  // generation 2.
  for (const Case& c : {Case{2, false, true, 3}, Case{2, false, false, 1}, Case{1, true, false, 2}}) {
    SCOPED_TRACE(c.steps * 100 + c.reuse * 10 + c.withCallback);
    // Files of the previous case would upset the checks for missing generations, and the log is
    // appended to. The temp folder itself goes too, so the run has to create it again.
    fs::remove_all(temp_);
    fs::remove(dir_ / "log");
    Driver d;
    d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
    std::string error;
    options_.areaMax = 8;
    options_.refineSteps = c.steps;
    options_.reuse = c.reuse;
    // The cast gives both branches a common type; a lambda and nullptr have none.
    options_.coef = c.withCallback ? t_getCoefAtPoint2DEvent(coef) : nullptr;
    ASSERT_TRUE(Trianguler(d, options_, error)) << error;
    const std::string last = "." + std::to_string(c.lastGeneration);
    EXPECT_TRUE(fs::exists(B(last + ".poly")));
    EXPECT_FALSE(fs::exists(B("." + std::to_string(c.lastGeneration + 1) + ".node")));
    EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), int32_t(MeshFiles(B(last)).triangles.size()));
    std::vector<std::string> log = Log();
    // One mesher run per generation.
    ASSERT_EQ(log.size(), size_t(c.lastGeneration));
    const std::string mesher = (dir_ / "bin" / "Meshvane").string();
    EXPECT_EQ(log[0], mesher + " -pa8.000000 " + B(".poly"));
    if (c.reuse) {
      // Reuse repeats the same global limit on the previous result, so no .area file is written.
      EXPECT_EQ(log[1], mesher + " -rpa8.000000 " + B(".1.poly"));
      EXPECT_FALSE(fs::exists(B(".1.area")));
    } else if (c.steps == 2 && c.withCallback) {
      // Here the switches carry no number: the limits come from the .area file beside the input.
      EXPECT_EQ(log[2], mesher + " -rpaa " + B(".2.poly"));
      EXPECT_TRUE(fs::exists(B(".2.area")));
    }
  }
}

TEST_F(DelaunayRun, PostProcessAddsPointsRemeshesAndSmooths) {
  LoggedMeshvane();
  Driver d;
  d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false);
  d.InitialiseListePoint(Points({{3, 3}}), 4, kListePointsInternes, true);
  std::string error;
  options_.areaMax = 10;
  options_.postProcess = true;
  options_.coef = [](void*, const t_vect2&, int32_t, float& c) { c = 2; };
  ASSERT_TRUE(Trianguler(d, options_, error)) << error;

  const std::string mesher = (dir_ / "bin" / "Meshvane").string();
  // Exactly two runs: the outline first, then the same outline with the refinement points added.
  EXPECT_EQ(Log(), (std::vector<std::string>{mesher + " -pa10.000000 " + B(".poly"),
                                             mesher + " -pa10.000000 " + B("_cmapp.poly")}));
  EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), int32_t(MeshFiles(B("_cmapp.1")).triangles.size()));
  // The refinement points, numbered from -10, are vertices of the remesh.
  std::vector<std::string> cmapp = Lines(B("_cmapp.poly"));
  EXPECT_NE(std::find_if(cmapp.begin(), cmapp.end(), [](const std::string& l) { return l.rfind("-10 ", 0) == 0; }),
            cmapp.end());
  int refinementPoints = 0;
  for (int32_t i = 0; i < d.ListeListePoints.Count(); ++i) {
    for (TNoeudPoint* n : Nodes(*d.ListeListePoints.GetElement(i))) {
      // Refinement points count down from -10; higher numbers belong to other points.
      if (n->indice > -10) continue;
      ++refinementPoints;
      EXPECT_GE(n->indiceExport, 0);
    }
  }
  // Guards against the loop above passing because it met no refinement point.
  EXPECT_GT(refinementPoints, 0);
  // The inner points list is smoothed and written, not run.
  const t_vect2 inner = *d.ListeListePoints.GetElement(1)->TeteListe->PPoint;
  // Smoothing must have moved the point from where it was entered.
  EXPECT_FALSE(VectNear(inner, t_vect2{3, 3}, 1e-3));
  std::vector<std::string> smoothed = Lines(B("_cmapp_smoothed.poly"));
  EXPECT_NE(std::find(smoothed.begin(), smoothed.end(),
                      "4 " + FormatFixed(inner[0], 8) + " " + FormatFixed(inner[1], 8) + " 4 0"),
            smoothed.end());
  EXPECT_FALSE(fs::exists(B("_cmapp_smoothed.1.node")));
}
