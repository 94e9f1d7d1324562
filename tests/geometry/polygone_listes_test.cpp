// The polygon lists: ownership with nil entries, deep copies, frames, means and the
// exact bytes of their stream forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/extended80.h"
#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "polygon_fixtures.h"

namespace {

// The two stamps lie on either side of a change in the flat 2D list's form: with this one each
// entry is preceded by a nil flag, with the next one it is not. The 3D lists and the lists of
// lists write flags under both.
const t_chaine8 kAvecDrapeaux("02112015");
const t_chaine8 kSansDrapeaux("01112015");
constexpr double kTolPolygoneListes = 1e-6;

// Polygons that count how many of them are alive, to see which ones a list frees.
struct Counted2d : t_polygone_2d {
  // Shared by the whole test program, so a test sets it to 0 before use. The implicit copy
  // constructor does not raise it while the destructor lowers it: build these objects in place and
  // do not copy them.
  static inline int alive = 0;
  explicit Counted2d(std::initializer_list<t_vect2> points = {}) {
    AssignValues(points);
    ++alive;
  }
  // A list holds these through base pointers; the count goes down because the base destructor is
  // virtual, as override requires.
  ~Counted2d() override { --alive; }
};

struct Counted3d : t_polygone_3d {
  static inline int alive = 0;
  Counted3d() { ++alive; }
  ~Counted3d() override { --alive; }
};

std::unique_ptr<t_polygone_2d> New2d(std::initializer_list<t_vect2> points, float critere = 0) {
  // The sort key is set apart from the points, since Poly takes points alone; it defaults to 0.
  auto poly = std::make_unique<t_polygone_2d>(Poly(points));
  poly->f_critereTri = critere;
  return poly;
}

std::unique_ptr<t_polygone_3d> New3d(std::initializer_list<t_vect3> points) {
  return std::make_unique<t_polygone_3d>(Poly3(points));
}

// ---- Bytes

void AppendBytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  // Bytes are taken in the machine's own memory order, so the expected streams are in that order
  // too.
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}
void AppendInt32(std::vector<uint8_t>& out, int32_t v) { AppendBytes(out, &v, 4); }
void AppendInt64(std::vector<uint8_t>& out, int64_t v) { AppendBytes(out, &v, 8); }
void AppendReal(std::vector<uint8_t>& out, t_ReelTypeEnum width, float v) {
  if (width == rtSingle) {
    AppendBytes(out, &v, 4);
  } else if (width == rtDouble) {
    const double d = v;
    AppendBytes(out, &d, 8);
  } else {
    // Ten bytes, made from the value widened to double. Widening a float is exact, so nothing is
    // lost before the conversion.
    const t_extendedBytes e = ExtendedBytes(double(v));
    AppendBytes(out, e.data(), e.size());
  }
}

// The 2D polygon's own form: Int32 count, x and y as 10-byte reals, then the sort key.
std::vector<uint8_t> PolygonBytes(const t_polygone_2d& poly) {
  std::vector<uint8_t> out;
  // An empty polygon is thus 4 + 10 = 14 bytes, the count and the sort key. A polygon of n points
  // takes 14 + 20·n.
  AppendInt32(out, poly.Count());
  for (const t_vect2& p : poly.Items()) {
    AppendReal(out, rtExtended, p[0]);
    AppendReal(out, rtExtended, p[1]);
  }
  AppendReal(out, rtExtended, poly.f_critereTri);
  return out;
}

template <class List>
std::vector<uint8_t> Written2d(const List& list, const t_chaine8& version) {
  TMemoryStream stream;
  // The flat 2D list and the list of lists share this method name, so one template serves both.
  // There is no width parameter, as the reals have a single width in this form.
  list.Ecrire_sur_stream_Extended(stream, version);
  return stream.Bytes();
}

template <class List>
std::vector<uint8_t> Written3d(const List& list, t_ReelTypeEnum width, const t_chaine8& version) {
  TMemoryStream stream;
  // The 3D writers take the width of the reals from the caller, and a reader must be given the
  // same one.
  list.WriteToStream(stream, width, version);
  return stream.Bytes();
}

TMemoryStream StreamOf(std::vector<uint8_t> bytes) {
  TMemoryStream stream;
  stream.SetBytes(std::move(bytes));
  return stream;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// (P, nil, Q).
t_liste_polygone_2d ListWithNil2d() {
  t_liste_polygone_2d list;
  // The sort keys 7 and −2 differ from the default 0, so a key that is skipped or lost shows up in
  // the comparisons.
  list.Ajouter(New2d({{1, 2}, {3, 4.5f}}, 7));
  list.Ajouter(nullptr);
  list.Ajouter(New2d({{-1, 0}}, -2));
  return list;
}

t_liste_polygone_3d ListWithNil3d() {
  t_liste_polygone_3d list;
  // 0.1 and 0.001 have no exact binary form, but a float survives widening and narrowing
  // unchanged, so the round trips can be compared exactly. The four entries are two points, nil,
  // empty and one point: nil and empty must stay distinct.
  list.ajouter(New3d({{1, 2, 3}, {0.1f, -5, 1e-3f}}));
  list.ajouter(nullptr);
  list.ajouter(New3d({}));
  list.ajouter(New3d({{7, 8, 9}}));
  return list;
}

void ExpectSame2d(const t_liste_polygone_2d& actual, const t_liste_polygone_2d& expected) {
  // A failed ASSERT leaves this helper and not the calling test, which goes on with its next
  // statement.
  ASSERT_EQ(actual.Count(), expected.Count());
  for (int32_t i = 0; i < expected.Count(); ++i) {
    const t_polygone_2d* e = expected.get_element(i);
    const t_polygone_2d* a = actual.get_element(i);
    // Both must be nil or neither; checking this first keeps the lines below from reading through
    // a null pointer.
    ASSERT_EQ(a == nullptr, e == nullptr) << i;
    if (!e) continue;
    EXPECT_EQ(PointsOf(*a), PointsOf(*e)) << i;
    EXPECT_EQ(a->f_critereTri, e->f_critereTri) << i;
  }
}

void ExpectSame3d(const t_liste_polygone_3d& actual, const t_liste_polygone_3d& expected) {
  ASSERT_EQ(actual.Count(), expected.Count());
  for (int32_t i = 0; i < expected.Count(); ++i) {
    const t_polygone_3d* e = expected.get_element(i);
    const t_polygone_3d* a = actual.get_element(i);
    ASSERT_EQ(a == nullptr, e == nullptr) << i;
    if (e) {
      EXPECT_EQ(PointsOf(*a), PointsOf(*e)) << i;
    }
  }
}

// ---- Stream forms

TEST(ListePolygone2dStream, NilFlagsAfterTheStamp) {
  const t_liste_polygone_2d list = ListWithNil2d();
  std::vector<uint8_t> expected;
  AppendInt32(expected, 3);
  expected.push_back(0);
  // The braces {1, 0} are two bytes: flag 1 for the nil entry, which has no body, then flag 0 for
  // the polygon that follows. In all 4 + (1 + 54) + 1 + (1 + 34) = 95 bytes.
  expected = Concat({expected, PolygonBytes(*list.get_element(0)), {1, 0}, PolygonBytes(*list.get_element(2))});
  const std::vector<uint8_t> bytes = Written2d(list, kAvecDrapeaux);
  EXPECT_EQ(bytes, expected);

  t_liste_polygone_2d back;
  // An entry already in the list, which reading must replace and not add to.
  back.Ajouter(New2d({{9, 9}}));
  TMemoryStream stream = StreamOf(bytes);
  back.Lire_Stream_Extended(stream, kAvecDrapeaux);
  ExpectSame2d(back, list);
  // The reader must stop exactly at the end, since further data may follow a list in a larger
  // stream.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(ListePolygone2dStream, NoFlagsUpToTheStamp) {
  t_liste_polygone_2d list;
  list.Ajouter(New2d({{1, 2}}, 3));
  list.Ajouter(New2d({{4, 5}, {6, 7}}));
  std::vector<uint8_t> expected;
  AppendInt32(expected, 2);
  expected = Concat({expected, PolygonBytes(*list.get_element(0)), PolygonBytes(*list.get_element(1))});
  EXPECT_EQ(Written2d(list, kSansDrapeaux), expected);
  // A different stamp that also selects the form without flags.
  EXPECT_EQ(Written2d(list, t_chaine8("01012010")), expected);
  t_liste_polygone_2d back;
  TMemoryStream stream = StreamOf(expected);
  back.Lire_Stream_Extended(stream, kSansDrapeaux);
  ExpectSame2d(back, list);

  // That form cannot mark nil: the entry goes as an empty polygon.
  const std::vector<uint8_t> withNil = Written2d(ListWithNil2d(), kSansDrapeaux);
  TMemoryStream nilStream = StreamOf(withNil);
  back.Lire_Stream_Extended(nilStream, kSansDrapeaux);
  ASSERT_EQ(back.Count(), 3);
  ASSERT_NE(back.get_element(1), nullptr);
  EXPECT_EQ(back.get_element(1)->Count(), 0);
  // The nil entry comes back as an object with no points and key 0, so a round trip in this form
  // loses the difference between nil and empty.
  EXPECT_EQ(back.get_element(1)->f_critereTri, 0);
}

TEST(ListeListePolygone2dStream, AlwaysWritesFlags) {
  t_liste_liste_polygone_2d lists;
  lists.ajouter(std::make_unique<t_liste_polygone_2d>(ListWithNil2d()));
  lists.ajouter(nullptr);
  lists.ajouter(std::make_unique<t_liste_polygone_2d>());
  for (const t_chaine8& version : {kSansDrapeaux, kAvecDrapeaux}) {
    std::vector<uint8_t> expected;
    AppendInt32(expected, 3);
    expected.push_back(0);
    // The stamp is passed down: the outer flags stay, while the inner list has flags or not
    // according to the version. After the nil entry's 1 comes flag 0 and the empty list's own
    // count of 0.
    expected = Concat({expected, Written2d(*lists.get_element(0), version), {1, 0}});
    AppendInt32(expected, 0);
    EXPECT_EQ(Written2d(lists, version), expected);

    t_liste_liste_polygone_2d back;
    TMemoryStream stream = StreamOf(expected);
    back.Lire_Stream_Extended(stream, version);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.get_element(1), nullptr);
    EXPECT_EQ(back.get_element(2)->Count(), 0);
    EXPECT_EQ(back.get_element(0)->Count(), 3);
    EXPECT_EQ(PointsOf(*back.get_poly(0, 2)), PointsOf(*lists.get_poly(0, 2)));
  }
}

TEST(ListePolygone3dStream, Int64PointCountsAndRealsInTheStreamWidth) {
  t_liste_polygone_3d list;
  list.ajouter(New3d({{1, 2, 3}, {4, 5, 6}}));
  list.ajouter(nullptr);
  std::vector<uint8_t> expected;
  AppendInt32(expected, 2);
  expected.push_back(0);
  // The point count takes eight bytes here against four in the 2D form, and no sort key follows
  // the points. The whole is 4 + 1 + 8 + 6 × 8 + 1 = 62 bytes.
  AppendInt64(expected, 2);
  for (float v : {1, 2, 3, 4, 5, 6}) AppendReal(expected, rtDouble, v);
  expected.push_back(1);
  EXPECT_EQ(Written3d(list, rtDouble, kSansDrapeaux), expected);
  EXPECT_EQ(Written3d(list, rtDouble, kAvecDrapeaux), expected);
}

TEST(ListePolygone3dStream, RoundTripsAtEveryWidthAndStamp) {
  const t_liste_polygone_3d list = ListWithNil3d();
  for (t_ReelTypeEnum width : {rtSingle, rtDouble, rtExtended}) {
    for (const t_chaine8& version : {kSansDrapeaux, kAvecDrapeaux}) {
      const std::vector<uint8_t> bytes = Written3d(list, width, version);
      // List count 4, one flag for each of four entries, an 8-byte count for each of the three
      // that are not nil, then three points of three reals. In single precision that is 32 + 36 =
      // 68 bytes.
      EXPECT_EQ(bytes.size(), 4 + 4 + 3 * 8 + (2 + 1) * 3 * ReelSize(width)) << int(width);
      t_liste_polygone_3d back;
      back.ajouter(New3d({{9, 9, 9}}));
      TMemoryStream stream = StreamOf(bytes);
      back.ReadFromStream(stream, width, version);
      ExpectSame3d(back, list);

      t_liste_liste_polygone_3d lists;
      lists.ajouter(std::make_unique<t_liste_polygone_3d>(list));
      lists.ajouter(nullptr);
      const std::vector<uint8_t> outer = Written3d(lists, width, version);
      std::vector<uint8_t> expected;
      AppendInt32(expected, 2);
      expected.push_back(0);
      // An inner list is embedded whole, with its own count, after its flag; the final 1 is the
      // nil list.
      expected = Concat({expected, bytes, {1}});
      EXPECT_EQ(outer, expected);
      t_liste_liste_polygone_3d listsBack;
      TMemoryStream outerStream = StreamOf(outer);
      listsBack.ReadFromStream(outerStream, width, version);
      ASSERT_EQ(listsBack.Count(), 2);
      EXPECT_EQ(listsBack.get_element(1), nullptr);
      ExpectSame3d(*listsBack.get_element(0), list);
    }
  }
}

TEST(PolygonListStreams, TruncatedStreamsKeepTheEntriesReadSoFar) {
  {
    const t_liste_polygone_2d list = ListWithNil2d();
    std::vector<uint8_t> bytes = Written2d(list, kAvecDrapeaux);
    // Cuts into the 10-byte sort key of the last polygon. Its points are complete, yet the polygon
    // is not kept: an entry joins the list once it has been read to its end.
    bytes.resize(bytes.size() - 3);
    t_liste_polygone_2d back;
    TMemoryStream stream = StreamOf(bytes);
    EXPECT_THROW(back.Lire_Stream_Extended(stream, kAvecDrapeaux), EReadError);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(PointsOf(*back.get_element(0)), PointsOf(*list.get_element(0)));
    EXPECT_EQ(back.get_element(1), nullptr);
  }
  {
    const t_liste_polygone_3d list = ListWithNil3d();
    std::vector<uint8_t> bytes = Written3d(list, rtSingle, kAvecDrapeaux);
    // One byte short in the last coordinate of the fourth entry, so the two-point polygon, the nil
    // and the empty one remain.
    bytes.resize(bytes.size() - 1);
    t_liste_polygone_3d back;
    TMemoryStream stream = StreamOf(bytes);
    EXPECT_THROW(back.ReadFromStream(stream, rtSingle, kAvecDrapeaux), EReadError);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(PointsOf(*back.get_element(0)), PointsOf(*list.get_element(0)));
  }
  {
    t_liste_liste_polygone_2d lists;
    lists.ajouter(std::make_unique<t_liste_polygone_2d>(ListWithNil2d()));
    lists.ajouter(std::make_unique<t_liste_polygone_2d>(ListWithNil2d()));
    std::vector<uint8_t> bytes = Written2d(lists, kAvecDrapeaux);
    // Takes the last polygon's sort key and two bytes of its y. The second inner list is dropped
    // whole although its first entries were readable: the outer list keeps complete inner lists.
    bytes.resize(bytes.size() - 12);
    t_liste_liste_polygone_2d back;
    TMemoryStream stream = StreamOf(bytes);
    EXPECT_THROW(back.Lire_Stream_Extended(stream, kAvecDrapeaux), EReadError);
    ASSERT_EQ(back.Count(), 1);
    ExpectSame2d(*back.get_element(0), ListWithNil2d());
  }
}

TEST(PolygonListStreams, ImpossibleCountsFailBeforeAnyReserve) {
  auto countThen = [](int32_t count, size_t filler) {
    std::vector<uint8_t> bytes;
    AppendInt32(bytes, count);
    bytes.resize(bytes.size() + filler, 1);  // nil flags
    return bytes;
  };
  // A negative count, a huge one, and one just too large: 4 entries need at least 4 flag bytes and
  // 3 are left.
  for (int32_t count : {-1, std::numeric_limits<int32_t>::max(), 4}) {
    {
      t_liste_polygone_2d list;
      TMemoryStream stream = StreamOf(countThen(count, 3));
      EXPECT_THROW(list.Lire_Stream_Extended(stream, kAvecDrapeaux), EReadError) << count;
    }
    {
      t_liste_polygone_3d list;
      TMemoryStream stream = StreamOf(countThen(count, 3));
      EXPECT_THROW(list.ReadFromStream(stream, rtDouble, kAvecDrapeaux), EReadError) << count;
    }
    {
      t_liste_liste_polygone_2d lists;
      TMemoryStream stream = StreamOf(countThen(count, 3));
      EXPECT_THROW(lists.Lire_Stream_Extended(stream, kAvecDrapeaux), EReadError) << count;
    }
    {
      t_liste_liste_polygone_3d lists;
      TMemoryStream stream = StreamOf(countThen(count, 3));
      EXPECT_THROW(lists.ReadFromStream(stream, rtDouble, kAvecDrapeaux), EReadError) << count;
    }
  }
  // Without flags an entry takes at least an empty polygon's 14 bytes.
  t_liste_polygone_2d list;
  // Two entries need 2 × 14 = 28 bytes, one more than the 27 given.
  TMemoryStream old = StreamOf(countThen(2, 27));
  EXPECT_THROW(list.Lire_Stream_Extended(old, kSansDrapeaux), EReadError);
  // Three nil entries need no more than their three flags.
  t_liste_polygone_3d nils;
  TMemoryStream exact = StreamOf(countThen(3, 3));
  nils.ReadFromStream(exact, rtDouble, kAvecDrapeaux);
  EXPECT_EQ(nils.Count(), 3);
  // A point count beyond the bytes left.
  std::vector<uint8_t> bytes;
  AppendInt32(bytes, 1);
  bytes.push_back(0);
  AppendInt64(bytes, 2);
  // Two points need 6 reals, 24 bytes in single precision; 5 reals give 20.
  for (int i = 0; i < 5; ++i) AppendReal(bytes, rtSingle, 1);
  TMemoryStream shortPoints = StreamOf(bytes);
  EXPECT_THROW(nils.ReadFromStream(shortPoints, rtSingle, kAvecDrapeaux), EReadError);
  // The three nil entries of the previous read are gone and the unfinished polygon was not added.
  EXPECT_EQ(nils.Count(), 0);
}

// ---- Ownership

TEST(ListePolygone2dOwnership, SetElementAppendsOrFreesTheOldEntry) {
  Counted2d::alive = 0;
  {
    t_liste_polygone_2d list;
    list.set_element(0, std::make_unique<Counted2d>());
    // An index past the end appends at the next free place and leaves no gap: 5 becomes 1.
    list.set_element(5, std::make_unique<Counted2d>());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Counted2d::alive, 2);
    auto replacement = std::make_unique<Counted2d>();
    const t_polygone_2d* kept = replacement.get();
    list.set_element(0, std::move(replacement));
    // Three were alive for a moment; the list freed the one it replaced.
    EXPECT_EQ(Counted2d::alive, 2);
    EXPECT_EQ(list.get_element(0), kept);
    list.set_element(1, nullptr);
    EXPECT_EQ(Counted2d::alive, 1);
    EXPECT_EQ(list.get_element(1), nullptr);
    // The rejected polygon is not leaked: the temporary pointer frees it, and the count is back to
    // 1.
    EXPECT_THROW(list.set_element(-1, std::make_unique<Counted2d>()), EListError);
    EXPECT_EQ(Counted2d::alive, 1);
  }
  EXPECT_EQ(Counted2d::alive, 0);
}

TEST(ListePolygone2dOwnership, CopyFromKeepsTheObjectsItKeeps) {
  Counted2d::alive = 0;
  t_liste_polygone_2d target;
  for (int i = 0; i < 3; ++i) target.Ajouter(std::make_unique<Counted2d>(std::initializer_list<t_vect2>{{9, 9}}));
  const t_polygone_2d* first = target.get_element(0);
  const t_polygone_2d* second = target.get_element(1);
  t_liste_polygone_2d source;
  source.Ajouter(New2d({{1, 1}, {2, 2}}, 4));
  source.Ajouter(New2d({{3, 3}}));
  target.CopyFrom(source);
  // The third polygon was freed as the list shrank to two. The others stay as objects and take
  // over the source's points and keys, so pointers held from outside remain valid.
  EXPECT_EQ(Counted2d::alive, 2);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.get_element(0), first);
  EXPECT_EQ(target.get_element(1), second);
  ExpectSame2d(target, source);

  // Growing appends new polygons; nil entries copy as nil.
  const t_liste_polygone_2d withNil = ListWithNil2d();
  target.CopyFrom(withNil);
  EXPECT_EQ(target.get_element(0), first);
  // Entry 0 is kept, entry 1 is freed to become nil, and entry 2 is a new plain polygon that does
  // not count.
  EXPECT_EQ(Counted2d::alive, 1);
  ExpectSame2d(target, withNil);
}

TEST(ListePolygone2dOwnership, RemovingWithoutFreeingHandsEntriesBack) {
  Counted2d::alive = 0;
  t_liste_polygone_2d list;
  for (int i = 0; i < 4; ++i) list.Ajouter(std::make_unique<Counted2d>());
  t_polygone_2d* second = list.get_element(1);
  t_polygone_2d* third = list.get_element(2);
  // The caller now owns the polygon, and the later entries move down by one.
  std::unique_ptr<t_polygone_2d> byIndex = list.RetirerElementSansDetruire(1);
  EXPECT_EQ(byIndex.get(), second);
  std::unique_ptr<t_polygone_2d> byObject = list.RetirerElementSansDetruire(third);
  EXPECT_EQ(byObject.get(), third);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Counted2d::alive, 4);
  // A polygon that is no longer in the list gives null, whereas an index out of range throws. Two
  // entries are left, so 2 is already out of range.
  EXPECT_EQ(list.RetirerElementSansDetruire(third), nullptr);
  EXPECT_THROW((void)list.RetirerElementSansDetruire(2), EListError);

  auto all = list.viderSansDetruire();
  EXPECT_EQ(list.Count(), 0);
  // The last two polygons are handed over in a container and stay alive until it is cleared.
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(Counted2d::alive, 4);
  all.clear();
  byIndex.reset();
  byObject.reset();
  EXPECT_EQ(Counted2d::alive, 0);
}

TEST(ListePolygone2dOwnership, InsertDeleteAndIndexErrors) {
  Counted2d::alive = 0;
  t_liste_polygone_2d list;
  list.Inserer(0, New2d({{1, 0}}));
  list.Inserer(0, New2d({{0, 0}}));
  // The second insertion at 0 goes ahead of the first, and 9 is past the end and so appends. The x
  // values then equal the indices, which the loop below relies on.
  list.Inserer(9, New2d({{2, 0}}));
  ASSERT_EQ(list.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(list.get_element(i)->get_element(0)[0], float(i));
  EXPECT_THROW(list.Inserer(-1, nullptr), EListError);
  EXPECT_THROW(list.get_element(3), EListError);
  EXPECT_THROW(list.supprimer(3), EListError);
  list.Ajouter(std::make_unique<Counted2d>());
  list.supprimer(3);
  // Deleting by index frees the polygon, unlike the removal that hands it back.
  EXPECT_EQ(Counted2d::alive, 0);
  list.vider();
  EXPECT_EQ(list.Count(), 0);
}

TEST(PolygonListCopies, DeepCopiesKeepNilEntries) {
  const t_liste_polygone_2d list = ListWithNil2d();
  auto copy = t_liste_polygone_2d::copie(list);
  ExpectSame2d(*copy, list);
  // Equal contents at different addresses: the copy shares no polygon with its source.
  EXPECT_NE(copy->get_element(0), list.get_element(0));
  t_liste_polygone_2d target;
  target.Ajouter(New2d({{5, 5}}));
  target.transfererFrom(list);
  ExpectSame2d(target, list);
  // Copying a list onto itself must leave it whole, so it may not be emptied before its entries
  // are read.
  target.transfererFrom(target);
  ExpectSame2d(target, list);

  const t_liste_polygone_3d list3 = ListWithNil3d();
  auto copy3 = t_liste_polygone_3d::copie(list3);
  ExpectSame3d(*copy3, list3);
  EXPECT_NE(copy3->get_element(0), list3.get_element(0));

  t_liste_liste_polygone_3d lists;
  lists.ajouter(std::make_unique<t_liste_polygone_3d>(list3));
  lists.ajouter(nullptr);
  t_liste_liste_polygone_3d listsCopy;
  listsCopy.transfererFrom(lists);
  ASSERT_EQ(listsCopy.Count(), 2);
  EXPECT_EQ(listsCopy.get_element(1), nullptr);
  // The copy goes two levels deep: the polygons inside the inner lists are new objects as well.
  EXPECT_NE(listsCopy.get_poly(0, 0), lists.get_poly(0, 0));
  ExpectSame3d(*listsCopy.get_element(0), list3);

  t_liste_liste_polygone_2d lists2;
  lists2.ajouter(std::make_unique<t_liste_polygone_2d>(list));
  auto lists2Copy = t_liste_liste_polygone_2d::copie(lists2);
  ExpectSame2d(*lists2Copy->get_element(0), list);
  EXPECT_NE(lists2Copy->get_poly(0, 0), lists2.get_poly(0, 0));
}

TEST(PolygonListOfLists, GetAndSetPoly) {
  Counted3d::alive = 0;
  t_liste_liste_polygone_3d lists;
  lists.ajouter(std::make_unique<t_liste_polygone_3d>());
  lists.ajouter(nullptr);
  lists.set_poly(0, 0, std::make_unique<Counted3d>());
  // The first call appends to the empty inner list; the second replaces that polygon and frees it,
  // so one stays alive.
  lists.set_poly(0, 0, std::make_unique<Counted3d>());
  EXPECT_EQ(Counted3d::alive, 1);
  EXPECT_NE(lists.get_poly(0, 0), nullptr);
  EXPECT_THROW(lists.get_poly(0, 1), EListError);
  // Entry 1 of the outer list is nil. Going through it throws the same error as a bad index, for
  // reading and for writing.
  EXPECT_THROW(lists.get_poly(1, 0), EListError);
  EXPECT_THROW(lists.set_poly(1, 0, std::make_unique<Counted3d>()), EListError);
  EXPECT_THROW(lists.get_poly(2, 0), EListError);
  // Removing an inner list frees the polygons it owns.
  lists.supprimer(0);
  EXPECT_EQ(Counted3d::alive, 0);

  t_liste_liste_polygone_2d lists2;
  lists2.ajouter(std::make_unique<t_liste_polygone_2d>());
  // The inner list is empty, so index 3 appends and the polygon is found at 0.
  lists2.set_poly(0, 3, New2d({{1, 1}}));
  EXPECT_EQ(lists2.get_poly(0, 0)->get_element(0), (t_vect2{1, 1}));
}

// ---- Queries

TEST(ListePolygone2dQueries, LeftmostPolygon) {
  t_liste_polygone_2d list;
  list.Ajouter(New2d({{3, 0}, {1, 5}}));
  list.Ajouter(nullptr);
  list.Ajouter(New2d({{4, 4}, {-2, 1}}));
  list.Ajouter(New2d({{-2, 7}}));  // a tie keeps the earlier polygon
  list.Ajouter(New2d({}));
  // x is a limit on entry and the result on return: a polygon has to reach left of it to be
  // chosen. With 0, the first polygon, whose smallest x is 1, does not qualify.
  float x = 0;
  EXPECT_EQ(list.RetournePolyPlusAGauche(x), 2);
  EXPECT_EQ(x, -2);
  x = -1e30f;
  // Nothing lies left of this limit, so the index is −1 and x is left unchanged.
  EXPECT_EQ(list.RetournePolyPlusAGauche(x), -1);
  EXPECT_EQ(x, -1e30f);
}

TEST(ListePolygone2dQueries, FrameAndScale) {
  t_liste_polygone_2d list;
  EXPECT_EQ(list.cadre().largeur, 0);
  list.Ajouter(New2d({{1, 1}, {2, 3}}));
  list.Ajouter(nullptr);
  list.Ajouter(New2d({{-1, 2}, {0, 2.5f}}));
  t_cadre frame = list.cadre();
  EXPECT_EQ(frame.minX, -1);
  EXPECT_EQ(frame.minY, 1);
  EXPECT_EQ(frame.MaxX, 2);
  EXPECT_EQ(frame.MaxY, 3);
  EXPECT_EQ(frame.largeur, 3);
  EXPECT_EQ(frame.hauteur, 2);
  // The negative factor swaps the limits in y: 1 to 3 becomes −3 to −1, and the frame must still
  // have its minimum below its maximum.
  list.Scale({2, -1});
  frame = list.cadre();
  EXPECT_EQ(frame.minX, -2);
  EXPECT_EQ(frame.minY, -3);
  EXPECT_EQ(frame.MaxX, 4);
  EXPECT_EQ(frame.MaxY, -1);
}

TEST(ListePolygone3dQueries, BoxAndMeanOfThePoints) {
  t_liste_polygone_3d list;
  t_vect3 lo{}, hi{};
  list.GetCadre(lo, hi);
  // With no points the box comes back inverted, minimum above maximum, and a caller has to
  // recognise that as empty.
  EXPECT_EQ(lo, (t_vect3{1e10f, 1e10f, 1e10f}));
  EXPECT_EQ(hi, (t_vect3{-1e10f, -1e10f, -1e10f}));
  EXPECT_EQ(list.BaryPoints(), origine_3d);

  list.ajouter(New3d({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
  list.ajouter(nullptr);
  list.ajouter(New3d({}));
  list.ajouter(New3d({{4, 0, 0}}));
  // The mean is taken over points and not over polygons: three points at 0 and one at 4 give 4 / 4
  // = 1, where averaging the two polygon means would give 2.
  EXPECT_TRUE(VectNear(list.BaryPoints(), {1, 0, 0}, kTolPolygoneListes));
  list.ajouter(New3d({{-1, 2, -3}}));
  list.GetCadre(lo, hi);
  EXPECT_EQ(lo, (t_vect3{-1, 0, -3}));
  EXPECT_EQ(hi, (t_vect3{4, 2, 0}));
}

}  // namespace
