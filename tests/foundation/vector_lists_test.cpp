/*
 * Covers the lists of points, quaternions and matrices: how often an edit fires the change hook,
 * what the edits and searches yield, and the bytes that exports and streams produce. Counting
 * subclasses replace the hook, so a test fills a list, resets the count and runs one edit. The
 * helpers assemble lists and the expected DXF text, where a file is a header, its vertices and a
 * footer. Export tests write into one work folder and reuse a file within a test, which relies on
 * each export replacing the earlier content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>

#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "vect_expect.h"

namespace {

const t_chaine8 kVersion("01012024");

// Point lists that count the calls of their change hook.
struct Counting2 : t_liste_vect2 {
  int calls = 0;
  // Replaces the base hook without calling it, so a counted list does none of the base's own work
  // on a change.
  void invalider() override { ++calls; }
};

struct Counting3 : t_liste_vect3 {
  int calls = 0;
  void invalider() override { ++calls; }
};

// Points go in through ajouter, which can fire the hook, so counting tests reset calls after
// filling. V is deduced from the braces, which is why callers spell out the type of each point.
template <typename List, typename V>
void fill(List& list, std::initializer_list<V> points) {
  for (const V& p : points) list.ajouter(p);
}

t_liste_vect2 points2(std::initializer_list<t_vect2> points) {
  t_liste_vect2 list;
  fill(list, points);
  return list;
}

// Takes the base type, so counting and plain lists both come out as ordinary vectors that can be
// compared.
std::vector<t_vect2> pointsOf(const t_liste_vect2& list) { return list.Items(); }
std::vector<t_vect3> pointsOf(const t_liste_vect3& list) { return list.Items(); }

// Ten points whose x is their index.
void fillTen(t_liste_vect3& list) {
  for (int i = 0; i < 10; ++i) list.ajouter({float(i), float(-i), 0.5f});
}

TMemoryStream streamOfPoints(int count) {
  t_liste_vect3 source;
  for (int i = 0; i < count; ++i) source.ajouter({float(i), 0, 0});
  TMemoryStream stream;
  source.WriteToStream(stream, rtSingle, kVersion);
  // Writing leaves the position at the end; a reader would find nothing without this.
  stream.SetPosition(0);
  return stream;
}

std::string fileText(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as stored. A file that cannot be opened reads as empty text and so
  // fails the comparison.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last line gets its CR LF too, so blocks can be joined with a plain +.
std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::filesystem::path workFile(const char* name) { return std::filesystem::path(TRIMORA_TEST_WORK_DIR) / name; }

// DXF alternates a group code line with a value line, so entries must be added or removed in
// pairs. The ENTITIES section opened here is closed by the ENDSEC in kFooter, and the two belong
// together.
const std::string kHeader2d = crlf({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2",
                                    "ENTITIES", "  0", "POLYLINE", "  8", "test", " 66", "     1", " 10", "0.0",
                                    " 20", "0.0", " 30", "0.0", " 70", "     0"});
const std::string kFooter = crlf({"  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"});

// Coordinates come as finished text because their padding and number of decimals are part of what
// is checked. The height is a fixed zero in a format of its own.
std::string vertex2d(std::string_view x, std::string_view y) {
  return crlf({"  0", "VERTEX", "  8", "test", " 10", x, " 20", y, " 30", " 0.00000000000000E+0000"});
}

}  // namespace

// Counts are for a list of three points. Geometric edits fire once per point, while AssignValues
// and EditValues fire once for the whole change. vider fires for each deletion and once more at
// the end, 3 + 1, and that cost reappears in transfererFrom and ReadFromStream. Sorting fires
// nothing, so code that relies on the hook is not told of a new order.
TEST(PointLists, ChangeHookCallsOfThe2dList) {
  struct Case {
    const char* what;
    std::function<void(Counting2&)> run;
    int expected;
  };
  const Case cases[] = {
      {"Ajouter", [](Counting2& l) { l.Ajouter({9, 9}); }, 1},
      {"set_element", [](Counting2& l) { l.set_element(1, {9, 9}); }, 1},
      {"inserer", [](Counting2& l) { l.inserer({9, 9}, 0); }, 1},
      {"supprimer_element", [](Counting2& l) { l.supprimer_element(0); }, 1},
      {"vider deletes point by point", [](Counting2& l) { l.vider(); }, 4},
      {"Scale", [](Counting2& l) { l.Scale({2, 3}); }, 3},
      {"Translate", [](Counting2& l) { l.Translate({2, 3}); }, 3},
      {"Rotate", [](Counting2& l) { l.Rotate({0, 0}, 1); }, 3},
      {"Rotate90", [](Counting2& l) { l.Rotate90(true); }, 3},
      {"SymetrieAxeX", [](Counting2& l) { l.SymetrieAxeX(1); }, 3},
      {"SymetrieAxeY", [](Counting2& l) { l.SymetrieAxeY(1); }, 3},
      {"inverser writes two points, then once", [](Counting2& l) { l.inverser(); }, 3},
      {"trier", [](Counting2& l) { l.trier(0, false); }, 0},
      {"trierY", [](Counting2& l) { l.trierY(0, false); }, 0},
      {"viderSansDetruire", [](Counting2& l) { l.viderSansDetruire(); }, 0},
      {"AssignValues, once", [](Counting2& l) { l.AssignValues({{1, 1}, {2, 2}}); }, 1},
      {"EditValues, once", [](Counting2& l) { l.EditValues([](std::vector<t_vect2>& p) { p.pop_back(); }); }, 1},
      {"transfererFrom empties through vider", [](Counting2& l) { l.transfererFrom(points2({{1, 1}, {2, 2}})); }, 4},
      {"ReadFromStream: vider, then one per point",
       [](Counting2& l) {
         TMemoryStream s;
         points2({{1, 1}, {2, 2}}).WriteToStream(s, rtDouble, kVersion);
         s.SetPosition(0);
         l.ReadFromStream(s, rtDouble, kVersion);
       },
       4 + 2},
  };
  for (const Case& c : cases) {
    Counting2 list;
    // inverser swaps the outer two of these points with two writes and leaves the middle one
    // alone; its closing call makes three.
    fill(list, {t_vect2{1, 2}, t_vect2{3, 4}, t_vect2{5, 6}});
    list.calls = 0;  // only the case's own calls count
    c.run(list);
    EXPECT_EQ(list.calls, c.expected) << c.what;
  }

  // The template argument sets the type of the copy, which lets the hook call made during copying
  // be counted. The 3D list makes none.
  auto copy = t_liste_vect2::copie<Counting2>(points2({{1, 2}, {3, 4}}));
  EXPECT_EQ(copy->calls, 1) << "copie";
  EXPECT_EQ(pointsOf(*copy), (std::vector<t_vect2>{{1, 2}, {3, 4}}));
}

// With ten points, the 3D list fires once for a whole geometric edit where the 2D list fires per
// point, and its sort fires as well. The exception is inverser: five swaps of two writes each,
// plus a closing call, make 11. Thinning that removes nothing does not fire.
TEST(PointLists, ChangeHookCallsOfThe3dList) {
  struct Case {
    const char* what;
    std::function<void(Counting3&)> run;
    int expected;
  };
  const Case cases[] = {
      {"ajouter", [](Counting3& l) { l.ajouter({9, 9, 9}); }, 1},
      {"set_element", [](Counting3& l) { l.set_element(1, {9, 9, 9}); }, 1},
      {"inserer", [](Counting3& l) { l.inserer({9, 9, 9}, 0); }, 1},
      {"supprimer_element", [](Counting3& l) { l.supprimer_element(0); }, 1},
      {"vider", [](Counting3& l) { l.vider(); }, 1},
      {"ScaleFromCenter", [](Counting3& l) { l.ScaleFromCenter(2, {1, 1, 1}); }, 1},
      {"Scale by a factor", [](Counting3& l) { l.Scale(2.0f); }, 1},
      {"Scale by a vector", [](Counting3& l) { l.Scale(t_vect3{1, 2, 3}); }, 1},
      {"TransformZtoY", [](Counting3& l) { l.TransformZtoY(); }, 1},
      {"Rotate180AroundY", [](Counting3& l) { l.Rotate180AroundY(); }, 1},
      {"trier", [](Counting3& l) { l.trier(false); }, 1},
      {"sousEchantilloner thinning", [](Counting3& l) { l.sousEchantilloner(4); }, 1},
      {"sousEchantilloner with nothing to do", [](Counting3& l) { l.sousEchantilloner(9); }, 0},
      {"viderSansDetruire", [](Counting3& l) { l.viderSansDetruire(); }, 0},
      {"AssignValues, once", [](Counting3& l) { l.AssignValues({{1, 1, 1}}); }, 1},
      {"EditValues, once", [](Counting3& l) { l.EditValues([](std::vector<t_vect3>& p) { p[0][2] = 7; }); }, 1},

      {"inverser writes ten points, then once", [](Counting3& l) { l.inverser(); }, 11},
      {"transfererFrom", [](Counting3& l) { l.transfererFrom(t_liste_vect3()); }, 1},
      {"ReadFromStream: vider, then one per point",
       [](Counting3& l) {
         // Built inside the case, since reading uses up the stream.
         TMemoryStream s = streamOfPoints(3);
         l.ReadFromStream(s, rtSingle, kVersion);
       },
       1 + 3},
  };
  for (const Case& c : cases) {
    Counting3 list;
    fillTen(list);
    list.calls = 0;  // only the case's own calls count
    c.run(list);
    EXPECT_EQ(list.calls, c.expected) << c.what;
  }

  t_liste_vect3 source;
  fillTen(source);
  auto copy = t_liste_vect3::copie<Counting3>(source);
  EXPECT_EQ(copy->calls, 0) << "copie";
  EXPECT_EQ(pointsOf(*copy), pointsOf(source));
}

TEST(PointLists, Transformations) {
  struct Case2 {
    const char* what;
    std::function<void(t_liste_vect2&)> run;
    std::vector<t_vect2> expected;
  };
  // Both symmetries mirror about a line at the given coordinate: SymetrieAxeX(1) maps y to 2 - y,
  // so (1, 2) becomes (1, 0), and SymetrieAxeY(1) does the same to x. The quarter turn about (1,
  // 0) takes (1, 2) by way of the offset (0, 2), turned to (-2, 0), to (-1, 0).
  const Case2 cases2[] = {
      {"Scale", [](t_liste_vect2& l) { l.Scale({2, -1}); }, {{2, -2}, {-6, -0.5f}}},
      {"Translate", [](t_liste_vect2& l) { l.Translate({1, 1}); }, {{2, 3}, {-2, 1.5f}}},
      {"Rotate90 counterclockwise", [](t_liste_vect2& l) { l.Rotate90(true); }, {{-2, 1}, {-0.5f, -3}}},
      {"Rotate90 clockwise", [](t_liste_vect2& l) { l.Rotate90(false); }, {{2, -1}, {0.5f, 3}}},
      {"SymetrieAxeX", [](t_liste_vect2& l) { l.SymetrieAxeX(1); }, {{1, 0}, {-3, 1.5f}}},
      {"SymetrieAxeY", [](t_liste_vect2& l) { l.SymetrieAxeY(1); }, {{1, 2}, {5, 0.5f}}},
      {"Rotate a quarter turn about (1, 0)", [](t_liste_vect2& l) { l.Rotate({1, 0}, std::numbers::pi_v<float> / 2); },
       {{-1, 0}, {0.5f, -4}}},
      {"inverser", [](t_liste_vect2& l) { l.inverser(); }, {{-3, 0.5f}, {1, 2}}},
      {"trier descending by x", [](t_liste_vect2& l) { l.trier(0, false); }, {{1, 2}, {-3, 0.5f}}},
      {"trierY ascending", [](t_liste_vect2& l) { l.trierY(0, true); }, {{-3, 0.5f}, {1, 2}}},
  };
  for (const Case2& c : cases2) {
    t_liste_vect2 list = points2({{1, 2}, {-3, 0.5f}});
    c.run(list);
    // Stops the test before the loop below could index past a list that came out too short.
    ASSERT_EQ(list.Count(), int32_t(c.expected.size())) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_TRUE(VectNear(list.Items()[i], c.expected[i], 1e-6)) << c.what << " point " << i;
  }

  struct Case3 {
    const char* what;
    std::function<void(t_liste_vect3&)> run;
    std::vector<t_vect3> expected;
  };
  // ScaleFromCenter stretches the offset from the centre: z = 3 about 1 with factor 2 gives 1 + 2
  // * 2 = 5. TransformZtoY swaps y and z and negates x, so (1, 2, 3) becomes (-1, 3, 2).
  const Case3 cases3[] = {
      {"ScaleFromCenter", [](t_liste_vect3& l) { l.ScaleFromCenter(2, {1, 1, 1}); }, {{1, 3, 5}, {-1, -1, 1}}},
      {"Scale by a factor", [](t_liste_vect3& l) { l.Scale(-2.0f); }, {{-2, -4, -6}, {0, 0, -2}}},
      {"Scale by a vector", [](t_liste_vect3& l) { l.Scale(t_vect3{1, 10, 100}); }, {{1, 20, 300}, {0, 0, 100}}},
      {"TransformZtoY", [](t_liste_vect3& l) { l.TransformZtoY(); }, {{-1, 3, 2}, {0, 1, 0}}},
      {"Rotate180AroundY", [](t_liste_vect3& l) { l.Rotate180AroundY(); }, {{-1, 2, -3}, {0, 0, -1}}},
      {"trier ascending by x", [](t_liste_vect3& l) { l.trier(true); }, {{0, 0, 1}, {1, 2, 3}}},
  };
  for (const Case3& c : cases3) {
    t_liste_vect3 list;
    fill(list, {t_vect3{1, 2, 3}, t_vect3{0, 0, 1}});
    c.run(list);
    // Small whole numbers come out exact, so no tolerance is needed. A zero scaled by -2 is
    // negative zero, which still compares equal to 0.
    EXPECT_EQ(pointsOf(list), c.expected) << c.what;
  }
}

TEST(PointLists, VerbsAppendPastTheEndAndRaiseIndexErrors) {
  t_liste_vect3 list;
  list.ajouter({1, 1, 1});
  // Writing or inserting past the end appends at the next free place and leaves no gap: index 7
  // lands at 1 here.
  list.set_element(7, {2, 2, 2});
  list.inserer({3, 3, 3}, 9);
  list.inserer({0, 0, 0}, 0);
  EXPECT_EQ(pointsOf(list), (std::vector<t_vect3>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
  EXPECT_EQ(list.premier(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(list.dernier(), (t_vect3{3, 3, 3}));

  t_liste_vect2 empty2;
  t_liste_vect4 list4;
  t_liste_mat33 list33;
  t_liste_mat44 list44;
  // Reading and deleting are strict where writing is lenient: 4 is one past the last of four
  // points.
  EXPECT_THROW(list.get_element(4), EListError);
  EXPECT_THROW(list.supprimer_element(-1), EListError);
  EXPECT_THROW(empty2.get_element(0), EListError);
  EXPECT_THROW(empty2.dernier(), EListError);
  EXPECT_THROW(list4.get_element(0), EListError);
  EXPECT_THROW(list33.supprimer_element(0), EListError);
  EXPECT_THROW(list44.get_element(0), EListError);

  t_mat44 m{};
  m[15] = 1;
  list44.set_element(5, m);
  // Index 5 of an empty list became index 0, so a caller cannot count on finding the element where
  // it asked for it.
  ASSERT_EQ(list44.Count(), 1);
  EXPECT_EQ(list44.get_element(0), m);
  EXPECT_EQ(t_liste_mat44::copie(list44)->Count(), 1);
}

TEST(PointLists, NearestPointSearches) {
  struct Case {
    const char* what;
    t_liste_vect2 list;
    t_vect2 point;
    t_vect2 expected;
  };
  // The search picks the nearest vertex, then looks for a closer perpendicular foot on the
  // segments that meet there. For (-0.5, 1) the vertex is (0, 0); the feet (-0.5, 0) and (0, 1)
  // lie 1 and 0.5 away, so the second wins.
  const Case projected[] = {
      {"three vertices tie: the first, then the foot after it", points2({{0, 0}, {2, 0}, {2, 2}}), {1, 1}, {1, 0}},
      {"the nearer of the feet on both sides", points2({{-4, 0}, {0, 0}, {0, 4}}), {-0.5f, 1}, {0, 1}},
      {"a foot beyond the segment leaves the vertex", points2({{0, 0}, {1, 0}}), {3, 1}, {1, 0}},
      {"an empty list gives the origin", points2({}), {3, 1}, {0, 0}},
  };
  for (const Case& c : projected)
    EXPECT_TRUE(VectNear(c.list.CoordPointLePlusProcheProjete(c.point), c.expected, 1e-6)) << c.what;

  EXPECT_EQ(points2({}).Rechercher_indice_point_le_plus_proche({0, 0}, true), -1);
  // With false the last point is no candidate, yet a list of one point still returns it.
  EXPECT_EQ(points2({{5, 5}}).Rechercher_indice_point_le_plus_proche({0, 0}, false), 0);
  // Both points are equally far away; the first one wins.
  EXPECT_EQ(points2({{-1, 0}, {1, 0}}).Rechercher_indice_point_le_plus_proche({0, 0}, true), 0);
  EXPECT_EQ(points2({{9, 0}, {5, 0}, {1, 0}}).Rechercher_indice_point_le_plus_proche({0, 0}, false), 1);
  EXPECT_EQ(points2({{9, 0}, {5, 0}, {1, 0}}).Rechercher_indice_point_le_plus_proche({0, 0}, true), 2);
  EXPECT_EQ(points2({}).Rechercher_indice_coordX_la_plus_proche(1), -1);
  // Only x counts: indices 1 and 3 both hold 1, and the lower index is returned despite the
  // different y.
  EXPECT_EQ(points2({{3, 0}, {1, 9}, {-1, 0}, {1, 5}}).Rechercher_indice_coordX_la_plus_proche(0.9f), 1);

  t_liste_vect3 list3;
  fill(list3, {t_vect3{0, 0, 4}, t_vect3{1, 1, 1}, t_vect3{2, 0, 1}, t_vect3{3, 3, 3}});
  EXPECT_EQ(list3.Rechercher_indice_point_le_plus_proche({3, 3, 3}, false), 1);
  EXPECT_EQ(list3.Rechercher_indice_point_le_plus_proche({3, 3, 3}, true), 3);
  // The first argument picks the coordinate, 0 to 2 for x to z. Here z = 1 at indices 1 and 2
  // ties, and the first is returned.
  EXPECT_EQ(list3.Rechercher_indice_point_le_plus_proche_Coord(2, 1.2f), 1);
  EXPECT_EQ(list3.Rechercher_indice_point_le_plus_proche_Coord(0, 2.4f), 2);
  // There is no fourth coordinate, so the answer is the same -1 as for an empty list.
  EXPECT_EQ(list3.Rechercher_indice_point_le_plus_proche_Coord(3, 0), -1);
  EXPECT_EQ(t_liste_vect3().Rechercher_indice_point_le_plus_proche_Coord(0, 0), -1);
}

TEST(PointLists, ShapeQueries) {
  // Points must keep advancing along the line from first to last; x going 2, 1, 3 turns back.
  // Swinging to either side is allowed, and so is a chord that runs towards negative x.
  EXPECT_FALSE(points2({{0, 0}, {2, 0}, {1, 0.1f}, {3, 0}}).IsBijectifVsCorde());
  EXPECT_TRUE(points2({{0, 0}, {1, 1}, {2, -1}, {3, 0}}).IsBijectifVsCorde());
  EXPECT_TRUE(points2({{0, 0}, {-2, 0}}).IsBijectifVsCorde());

  t_liste_vect2 four = points2({{0, 0}, {2, 0}, {4, 2}, {6, 0}});
  // An even count has no middle point, so the two central ones are averaged: (2, 0) and (4, 2)
  // give (3, 1). IndiceMilieu returns the upper of the two, count / 2.
  EXPECT_EQ(four.PointIndiceMilieu(), (t_vect2{3, 1}));
  EXPECT_EQ(four.IndiceMilieu(), 2);
  EXPECT_EQ(points2({{0, 0}, {2, 0}, {4, 2}}).PointIndiceMilieu(), (t_vect2{2, 0}));
  EXPECT_EQ(points2({{0, 0}, {2, 0}, {4, 2}}).IndiceMilieu(), 1);
  EXPECT_EQ(points2({{7, 7}}).IndiceMilieu(), 0);
  EXPECT_EQ(points2({}).PointIndiceMilieu(), (t_vect2{0, 0}));

  t_liste_vect3 list3;
  fill(list3, {t_vect3{0, 0, 0}, t_vect3{2, 4, 6}});
  EXPECT_EQ(list3.PointIndiceMilieu(), (t_vect3{1, 2, 3}));

  EXPECT_TRUE(four.IsSimilar(points2({{0, 0}, {2, 0}, {4, 2}, {6, 0.000005f}}), 1e-5f));
  EXPECT_FALSE(four.IsSimilar(points2({{0, 0}, {2, 0}, {4, 2}, {6, 0.1f}}), 1e-5f));
  // Lists of different length are not similar, even when the shorter one matches the start of the
  // longer.
  EXPECT_FALSE(four.IsSimilar(points2({{0, 0}, {2, 0}}), 1e-5f));

  t_vect3 low, high;
  t_liste_vect3 spread;
  fill(spread, {t_vect3{1, -2, 3}, t_vect3{-1, 5, 0}});
  EXPECT_TRUE(spread.GetRange(low, high));
  EXPECT_EQ(low, (t_vect3{-1, -2, 0}));
  EXPECT_EQ(high, (t_vect3{1, 5, 3}));
  EXPECT_FALSE(t_liste_vect3().GetRange(low, high));
  // The bounds still hold the values of the call before, so this shows that an empty list
  // overwrites them with zeros.
  EXPECT_EQ(low, (t_vect3{0, 0, 0}));
  EXPECT_EQ(high, (t_vect3{0, 0, 0}));
}

TEST(PointLists, TrierPointsAlignesSwapsTheIndicesAlike) {
  t_liste_vect2 list = points2({{1, 1}, {2, 2}, {-1, -1}, {0, 0}});
  t_liste_indice ids;
  for (int32_t v : {10, 20, 30, 40}) ids.ajouter(v);
  list.trierPointsAlignes(ids);
  EXPECT_EQ(pointsOf(list), (std::vector<t_vect2>{{-1, -1}, {0, 0}, {1, 1}, {2, 2}}));
  // Each identifier follows its point: 30 belonged to (-1, -1), which moved from third place to
  // first.
  EXPECT_EQ(ids.Items(), (std::vector<int32_t>{30, 40, 10, 20}));

  // An index list shorter than the points is refused before anything moves.
  t_liste_vect2 again = points2({{0, 0}, {1, 1}, {-1, -1}});
  t_liste_indice tooShort;
  for (int32_t v : {1, 2}) tooShort.ajouter(v);
  EXPECT_THROW(again.trierPointsAlignes(tooShort), EListError);
  EXPECT_EQ(pointsOf(again), (std::vector<t_vect2>{{0, 0}, {1, 1}, {-1, -1}}));
}

// Since x equals the original index, the expected values name the points that survive. Asking for
// 9 of the ten removes nothing. Asking for 1 keeps the last point, not the first, and 0 leaves the
// list whole.
TEST(PointLists, SousEchantillonerKeepsEndsAndDirection) {
  auto xs = [](const t_liste_vect3& l) {
    std::vector<float> out;
    for (const t_vect3& p : l.Items()) out.push_back(p[0]);
    return out;
  };
  struct Case {
    int32_t wanted;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {4, {0, 2, 6, 9}},
      {8, {0, 1, 2, 3, 6, 7, 8, 9}},
      {1, {9}},
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    t_liste_vect3 list;
    fillTen(list);
    list.sousEchantilloner(c.wanted);
    EXPECT_EQ(xs(list), c.expected) << "thinned to " << c.wanted;
  }
}

TEST(PointLists, CreerListe2dTakesTheModesPlane) {
  t_liste_vect3 list;
  fill(list, {t_vect3{1, 2, 3}});
  // Modes 0, 1 and 2 take xy, xz and yz. Any other value, negative ones included, falls back to
  // xy.
  const std::pair<int32_t, t_vect2> cases[] = {{0, {1, 2}}, {1, {1, 3}}, {2, {2, 3}}, {3, {1, 2}}, {-4, {1, 2}}};
  for (const auto& [mode, expected] : cases) EXPECT_EQ(list.CreerListe2d(mode)->get_element(0), expected) << mode;
}

TEST(PointLists, DxfExportsAreExactBytes) {
  const auto path = workFile("points.dxf");

  // An empty list still gives a complete file, with a polyline that has no vertices.
  points2({}).EcrireDansFichierDXF(path.string(), false);
  EXPECT_EQ(fileText(path), kHeader2d + kFooter);

  points2({{12.5f, -1}}).EcrireDansFichierDXF(path.string(), false);
  EXPECT_EQ(fileText(path), kHeader2d + vertex2d(" 12.500000", " -1.000000") + kFooter);

  // The flag switches from six decimals padded to ten characters to twelve decimals, as a
  // comparison with the export above shows.
  points2({{12.5f, -1}}).EcrireDansFichierDXF(path.string(), true);
  EXPECT_EQ(fileText(path), kHeader2d + vertex2d("12.500000000000", "-1.000000000000") + kFooter);

  t_liste_vect3 list;
  fill(list, {t_vect3{1, 2, 3}, t_vect3{-0.25f, 0, 100}});
  // A negative mode writes a 3D polyline, which differs from the 2D file by its subclass marker
  // lines, the flag 8 under code 70 and a real height for each vertex. The value 100.000000 fills
  // its ten characters, so no blank precedes it.
  list.EcrireDansFichierDXF(path.string(), -1, false);
  EXPECT_EQ(fileText(path),
            crlf({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0",
                  "POLYLINE", "  8", "test", "100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0",
                  " 30", "0.0", " 70", "     8", "  0", "VERTEX", "  8", "test", "100", "AcDb3dPolylineVertex",
                  " 10", "  1.000000", " 20", "  2.000000", " 30", "  3.000000", "  0", "VERTEX", "  8", "test",
                  "100", "AcDb3dPolylineVertex", " 10", " -0.250000", " 20", "  0.000000", " 30", "100.000000"}) +
                kFooter);

  // A mode from 0 on writes the 2D file of that plane.
  list.EcrireDansFichierDXF(path.string(), 2, false);
  EXPECT_EQ(fileText(path),
            kHeader2d + vertex2d("  2.000000", "  3.000000") + vertex2d("  0.000000", "100.000000") + kFooter);
  // Mode 7 names no plane and gives the xy file, the same fallback as in CreerListe2d.
  list.EcrireDansFichierDXF(path.string(), 7, false);
  EXPECT_EQ(fileText(path),
            kHeader2d + vertex2d("  1.000000", "  2.000000") + vertex2d(" -0.250000", "  0.000000") + kFooter);
}

TEST(PointLists, DxfKeepsThePointWhateverTheSeparator) {
  const auto path = workFile("comma.dxf");
  SetDecimalSeparator(',');
  points2({{12.5f, -1}}).EcrireDansFichierDXF(path.string(), false);
  // Put back by hand straight after the export, as these tests have no TearDown that does it.
  SetDecimalSeparator('.');
  EXPECT_EQ(fileText(path), kHeader2d + vertex2d(" 12.500000", " -1.000000") + kFooter);
}

TEST(PointLists, XyzExport) {
  t_liste_vect3 list;
  fill(list, {t_vect3{1.5f, -2, 0}, t_vect3{0.125f, 3, -0.0000001f}});
  TStringList lines;
  lines.Add("kept");
  list.AddToXYZStringList(lines);
  // Points are added after what the list already holds, with tabs between eight-decimal values,
  // and an empty line closes the block. In the saved file that empty line shows as a second CR LF
  // at the end.
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"kept", "1.50000000\t-2.00000000\t0.00000000",
                                                     "0.12500000\t3.00000000\t-0.00000010", ""}));

  const auto path = workFile("points.xyz");
  list.SaveToXYZFile(path.string());
  EXPECT_EQ(fileText(path), "1.50000000\t-2.00000000\t0.00000000\r\n0.12500000\t3.00000000\t-0.00000010\r\n\r\n");
}

// Failure must surface as an exception and not as a silently missing file, both when the parent
// folder does not exist and when the path is itself a folder.
TEST(PointLists, ExportsToUnwritablePathsRaiseInOutErrors) {
  const std::string missing = workFile("no-such-folder/out.dxf").string();
  const std::string folder = std::string(TRIMORA_TEST_WORK_DIR);
  t_liste_vect3 list;
  fill(list, {t_vect3{1, 2, 3}});
  EXPECT_THROW(points2({{1, 1}}).EcrireDansFichierDXF(missing, false), EInOutError);
  EXPECT_THROW(list.EcrireDansFichierDXF(missing, -1, false), EInOutError);
  EXPECT_THROW(list.EcrireDansFichierDXF(folder, 0, false), EInOutError);
  EXPECT_THROW(list.SaveToXYZFile(missing), EInOutError);
  // This Linux device opens normally and then refuses every write for lack of space, so it tests
  // errors that appear only after a successful open. It is skipped where the device does not
  // exist.
  if (std::filesystem::exists("/dev/full")) {
    try {
      list.SaveToXYZFile("/dev/full");
      ADD_FAILURE() << "a full disk must fail";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "Disk full");
    }
  }
}

TEST(PointLists, StreamsRoundTripAtEveryWidth) {
  const t_ReelTypeEnum widths[] = {rtSingle, rtDouble, rtExtended};
  // Bytes of one real at each width, in the same order as widths; both arrays are indexed by w.
  const int64_t reelSize[] = {4, 8, 10};
  t_liste_vect3 list3;
  fill(list3, {t_vect3{1.5f, -2, 1e-7f}, t_vect3{3e30f, 0, -0.1f}, t_vect3{7, 8, 9}});
  t_liste_vect2 list2 = points2({{1.5f, -2}, {0.1f, 3e-30f}});
  t_liste_vect4 list4;
  list4.ajouter({1, 2, 3, 4});
  list4.ajouter({-0.1f, 0, 1e20f, 5});
  t_liste_vect5 list5;
  list5.ajouter({1, 2, 3, 4, 0.3f});
  t_liste_mat33 list33;
  list33.ajouter({1, 2, 3, 4, 5, 6, 7, 8, 0.1f});

  for (size_t w = 0; w < 3; ++w) {
    const t_ReelTypeEnum width = widths[w];
    TMemoryStream s;
    list3.WriteToStream(s, width, kVersion);
    // An 8-byte count comes first, then three points of three reals: 8 + 36 = 44 bytes in single
    // and 8 + 90 = 98 in extended.
    EXPECT_EQ(s.Size(), 8 + 3 * 3 * reelSize[w]);
    // The lists follow one another in one stream without padding. A reader that takes a byte too
    // many or too few would spoil the next list, and the check that nothing remains covers the
    // last one.
    list2.WriteToStream(s, width, kVersion);
    list4.WriteToStream(s, width, kVersion);
    list5.WriteToStream(s, width, kVersion);
    int64_t before33 = s.Size();
    list33.WriteToStream(s, width, kVersion);
    EXPECT_EQ(s.Size() - before33, 8 + 9 * reelSize[w]);

    s.SetPosition(0);
    Counting3 back3;
    // Filled beforehand to show that reading replaces the content and does not add to it.
    back3.ajouter({5, 5, 5});
    back3.ReadFromStream(s, width, kVersion);
    Counting2 back2;
    back2.ReadFromStream(s, width, kVersion);
    t_liste_vect4 back4;
    back4.ajouter({9, 9, 9, 9});
    back4.ReadFromStream(s, width, kVersion);
    t_liste_vect5 back5;
    back5.ReadFromStream(s, width, kVersion);
    t_liste_mat33 back33;
    back33.ReadFromStream(s, width, kVersion);
    EXPECT_EQ(s.Remaining(), 0);
    // Exact comparison is right here: a float widened to double or extended narrows back to the
    // same value.
    EXPECT_EQ(back3.Items(), list3.Items()) << "width " << w;
    EXPECT_EQ(back2.Items(), list2.Items()) << "width " << w;
    EXPECT_EQ(back4.Items(), list4.Items()) << "width " << w;
    EXPECT_EQ(back5.Items(), list5.Items()) << "width " << w;
    EXPECT_EQ(back33.Items(), list33.Items()) << "width " << w;
  }
}

TEST(PointLists, StreamLayoutIsCountThenReals) {
  t_liste_vect2 list = points2({{1, -2}});
  TMemoryStream s;
  list.WriteToStream(s, rtSingle, kVersion);
  // The count 1 as a 64-bit integer, low byte first, then 1.0 and -2.0 as singles. Neither width
  // nor version is stored, so the reader has to be given the width that was used for writing.
  const std::vector<uint8_t> expected{1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0};
  EXPECT_EQ(s.Bytes(), expected);

  // Points that do not start on a word boundary read the same.
  TMemoryStream shifted;
  WriteByteToStream(shifted, 7);
  list.WriteToStream(shifted, rtSingle, kVersion);
  // Skips the extra byte, so that the count and the reals start at odd offsets.
  shifted.SetPosition(1);
  t_liste_vect2 back;
  back.ReadFromStream(shifted, rtSingle, kVersion);
  EXPECT_EQ(back.Items(), list.Items());
}

TEST(PointLists, BadStreamCountsRaiseReadErrors) {
  struct Case {
    const char* what;
    // Three points of 12 bytes need 36, but the second case supplies 24. The last case has its low
    // 32 bits all zero, so a count cut to Int32 before the check would pass as an empty list.
    int64_t count;
    int extraBytes;
  };
  const Case cases[] = {
      {"negative", -1, 64},
      {"more points than bytes", 3, 2 * 12},
      {"beyond Int32", int64_t(1) << 33, 64},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    WriteInt64ToStream(s, c.count);
    for (int i = 0; i < c.extraBytes; ++i) WriteByteToStream(s, 0);
    s.SetPosition(0);
    Counting3 list;
    fillTen(list);
    list.calls = 0;  // only the case's own calls count
    EXPECT_THROW(list.ReadFromStream(s, rtSingle, kVersion), EReadError) << c.what;
    EXPECT_EQ(list.Count(), 0) << c.what << ": emptied before the count is refused";
    // The same bytes are read again as other types and widths. Their elements are larger than 12
    // bytes, so a count of 3 remains too many.
    s.SetPosition(0);
    t_liste_mat33 mats;
    EXPECT_THROW(mats.ReadFromStream(s, rtDouble, kVersion), EReadError) << c.what;
    s.SetPosition(0);
    t_liste_vect2 list2;
    EXPECT_THROW(list2.ReadFromStream(s, rtExtended, kVersion), EReadError) << c.what;
  }
}

// An identifier is an index into a map list, whose entry gives the position in the data list; -1
// marks an identifier without data. Identifier 0 maps to position 1 here, so it finds the second
// point.
TEST(PointsAndQuats, FindFastThroughTheIdentifierMaps) {
  t_liste_PointsAndQuats data;
  data.f_listePoints.ajouter({1, 2, 3});
  data.f_listePoints.ajouter({4, 5, 6});
  data.f_listeQuats.ajouter({1, 0, 0, 0});
  for (int32_t position : {1, -1, 0}) data.f_listeIndicePointsIds.ajouter(position);
  for (int32_t position : {-1, 0}) data.f_listeIndiceQuatsIds.ajouter(position);

  t_vect3 point{9, 9, 9};
  EXPECT_TRUE(data.FindPointFast(0, point));
  EXPECT_EQ(point, (t_vect3{4, 5, 6}));
  EXPECT_TRUE(data.FindPointFast(2, point));
  EXPECT_EQ(point, (t_vect3{1, 2, 3}));
  // Reset so that a failed search that wrote to its output would be noticed.
  point = {9, 9, 9};
  EXPECT_FALSE(data.FindPointFast(1, point));
  // An identifier outside the map, too high or negative, returns false where a direct get_element
  // would raise EListError.
  EXPECT_FALSE(data.FindPointFast(3, point));
  EXPECT_FALSE(data.FindPointFast(-1, point));
  EXPECT_EQ(point, (t_vect3{9, 9, 9}));

  t_vect4 quat{};
  EXPECT_FALSE(data.FindQuatFast(0, quat));
  // The quaternion map has its own length, two entries, so identifier 2 is valid for points but
  // not here.
  EXPECT_FALSE(data.FindQuatFast(2, quat));
  EXPECT_TRUE(data.FindQuatFast(1, quat));
  EXPECT_EQ(quat, (t_vect4{1, 0, 0, 0}));
}
