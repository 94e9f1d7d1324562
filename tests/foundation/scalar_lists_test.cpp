/*
 * Checks the scalar list and matrix types: their editing and search methods, the errors for bad
 * indices, deep copying, the binary stream forms and the text output. Small builders make lists
 * from literals and expected bytes from integers, so that most tests compare whole contents at
 * once. Stream tests write to memory, rewind and read back, because readers start at the current
 * position. Similar methods differ between list types in argument order, in whether a bad index
 * appends or raises, and in whether reading replaces or appends; the tests fix those differences.
 * The text tests change process-wide settings, which have to be restored afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale>
#include <sstream>

#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::vector<double>;

// Converting every element to double lets one table hold cases for lists of different element
// types. Integers beyond 2^53 would lose precision here.
template <typename List>
Values valuesOf(const List& list) {
  return Values(list.Items().begin(), list.Items().end());
}

// List is named by the caller and T is deduced from the braces, so the literals must already have
// the type that AssignValues expects.
template <typename List, typename T>
List listOf(std::initializer_list<T> values) {
  List list;
  list.AssignValues(std::vector<T>(values));
  return list;

}

t_liste_indice indices(std::initializer_list<int32_t> v) { return listOf<t_liste_indice>(v); }
t_liste_reels reels(std::initializer_list<float> v) { return listOf<t_liste_reels>(v); }

// Returned as a unique_ptr because the matrices take ownership of their rows.
std::unique_ptr<t_liste_entiers> row(std::initializer_list<int32_t> v) {
  auto r = std::make_unique<t_liste_entiers>();
  for (int32_t x : v) r->ajouter(x);
  return r;
}

// Builds the little-endian form byte by byte, whatever the host order. The cast to unsigned makes
// the shift well defined for negatives: -3 gives FD FF FF FF.
Bytes int32Bytes(int32_t v) {
  Bytes b;
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  return b;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TMemoryStream streamOf(const Bytes& bytes) {
  TMemoryStream s;
  // An empty vector may return a null data pointer, so nothing is written in that case.
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  // Writing leaves the position at the end; without this step a reader would find no bytes.
  s.SetPosition(0);
  return s;
}

// Gives a C++ locale a decimal comma without depending on the locales installed on the machine.
struct CommaPunctScalarLists : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

}  // namespace

// For t_liste_indice an index past the end makes SET_valeur and inserer append, whereas a negative
// one raises, as the next test shows; t_liste_int64 appends even for -1. Mind the argument order:
// inserer takes the value first on t_liste_indice but the index first on t_liste_Color.
TEST(ScalarLists, VerbsAndAlgorithms) {
  struct Case {
    const char* what;
    // Each run builds its own lists, so cases cannot affect one another and may be reordered.
    std::function<Values()> run;
    Values expected;
  };
  // TrierListeIndiceAPartirDe sorts, then rotates to the first value beyond the pivot: {5, 1, 4,
  // 2} from 3 becomes 1, 2, 4, 5 and then 4, 5, 1, 2. A closed list repeats its first value at the
  // end, so StartListeFermeAtIndice drops that copy, rotates and closes again. Interpolation maps
  // 0..1 onto the index range and extrapolates outside it: with {0, 10, 20}, 1.25 is position 2.5,
  // hence 25. indiceValInferieure expects ascending values, since it stops at the first greater
  // one.
  const Case cases[] = {
      {"SET_valeur past the end appends", [] { auto l = indices({1, 2, 3}); l.SET_valeur(10, 7); return valuesOf(l); }, {1, 2, 3, 7}},
      {"SET_valeur inside overwrites", [] { auto l = indices({1, 2, 3}); l.SET_valeur(1, 7); return valuesOf(l); }, {1, 7, 3}},
      {"inserer past the end appends", [] { auto l = indices({1, 2}); l.inserer(9, 5); return valuesOf(l); }, {1, 2, 9}},
      {"inserer at 0 puts first", [] { auto l = indices({1, 2}); l.inserer(9, 0); return valuesOf(l); }, {9, 1, 2}},
      {"Color inserer at the count appends", [] { t_liste_Color l; l.ajouter(1); l.ajouter(2); l.inserer(2, 3); return valuesOf(l); }, {1, 2, 3}},
      {"Color inserer is index first", [] { t_liste_Color l; l.ajouter(1); l.inserer(0, 5); return valuesOf(l); }, {5, 1}},
      {"trierEtRetirerDoublon", [] { auto l = indices({3, 1, 3, 2, 1}); l.trierEtRetirerDoublon(); return valuesOf(l); }, {1, 2, 3}},
      {"indiceValInferieure(4)", [] { return Values{double(indices({1, 3, 5}).indiceValInferieure(4))}; }, {1}},
      {"indiceValInferieure(0)", [] { return Values{double(indices({1, 3, 5}).indiceValInferieure(0))}; }, {-1}},
      {"indiceValInferieure stops at the first greater", [] { return Values{double(indices({1, 9, 2}).indiceValInferieure(4))}; }, {0}},
      {"StartListeFermeAtIndice(2)", [] { auto l = indices({0, 1, 2, 3, 0}); l.StartListeFermeAtIndice(2); return valuesOf(l); }, {2, 3, 0, 1, 2}},
      {"StartListeFermeAtIndice(4)", [] { auto l = indices({0, 1, 2, 3, 0}); l.StartListeFermeAtIndice(4); return valuesOf(l); }, {0, 1, 2, 3, 0}},
      {"TrierListeIndiceAPartirDe ascending", [] { auto l = indices({5, 1, 4, 2}); TrierListeIndiceAPartirDe(l, 3, true); return valuesOf(l); }, {4, 5, 1, 2}},
      {"TrierListeIndiceAPartirDe descending", [] { auto l = indices({5, 1, 4, 2}); TrierListeIndiceAPartirDe(l, 3, false); return valuesOf(l); }, {2, 1, 5, 4}},
      {"TrierListeIndiceAPartirDe with no value above", [] { auto l = indices({5, 1, 4}); TrierListeIndiceAPartirDe(l, 9, true); return valuesOf(l); }, {1, 4, 5}},
      {"TrierListeIndiceAPartirDe with no value below", [] { auto l = indices({5, 1, 4}); TrierListeIndiceAPartirDe(l, 0, false); return valuesOf(l); }, {5, 4, 1}},
      {"indice", [] { auto l = indices({4, 6, 4}); return Values{double(l.indice(4)), double(l.indice(5))}; }, {0, -1}},
      {"CountValNegUntilIndex", [] { auto l = indices({-1, 2, -3, -4}); return Values{double(l.CountValNegUntilIndex(2)), double(l.CountValNegUntilIndex(99))}; }, {2, 3}},
      {"fermer", [] { auto l = indices({4, 6}); l.fermer(); auto one = indices({4}); one.fermer(); return Values{double(l.Count()), double(l.dernier()), double(one.Count())}; }, {3, 4, 1}},
      {"SupprimerValeur", [] { auto l = indices({4, 6, 4, 1}); l.SupprimerValeur(4); return valuesOf(l); }, {6, 1}},
      {"trier descending", [] { auto l = indices({2, 9, 4}); l.trier(false); return valuesOf(l); }, {9, 4, 2}},
      {"inverser", [] { auto l = indices({1, 2, 3}); l.inverser(); return valuesOf(l); }, {3, 2, 1}},
      {"interpolation at 0.5", [] { return Values{reels({0, 10, 20}).Get_Valeur_interpo_lineaire(0.5f)}; }, {10}},
      {"interpolation at 1.25", [] { return Values{reels({0, 10, 20}).Get_Valeur_interpo_lineaire(1.25f)}; }, {25}},
      {"interpolation at -0.5", [] { return Values{reels({0, 10, 20}).Get_Valeur_interpo_lineaire(-0.5f)}; }, {-10}},
      {"interpolation of one and no value", [] { return Values{reels({7}).Get_Valeur_interpo_lineaire(0.3f), reels({}).Get_Valeur_interpo_lineaire(0.3f)}; }, {7, 0}},
      {"nearest value, both too far", [] { return Values{double(reels({1, 3}).TrouveIndexValeurPlusProche(2, 0.5f))}; }, {-1}},
      {"nearest value, first of ties", [] { return Values{double(reels({1, 3}).TrouveIndexValeurPlusProche(2, 1.5f))}; }, {0}},
      {"nearest value, strictly below the threshold", [] { return Values{double(reels({1, 3}).TrouveIndexValeurPlusProche(2, 1.0f))}; }, {-1}},
      {"first value above", [] { auto l = reels({1, 2, 3}); return Values{double(l.TrouveIndexValeurSuperieurPourListeTriee(2)), double(reels({}).TrouveIndexValeurSuperieurPourListeTriee(0))}; }, {2, -1}},
      {"reels supprime ignores outside indices", [] { auto l = reels({1, 2}); l.supprime(5); l.supprime(-1); l.supprime(0); return valuesOf(l); }, {2}},
      {"int64 SET_valeur below 0 appends", [] { t_liste_int64 l; l.ajouter(1); l.SET_valeur(-1, 5); l.SET_valeur(0, 2); return valuesOf(l); }, {2, 5}},
      {"Mat_entiers Set_valeur beyond the count appends a matrix",
       [] {
         t_liste_Mat_entiers l;
         // The list is still empty, so indices 7 and 3 are both ignored: a new matrix is added
         // with this row as its row 0.
         l.Set_valeur(7, 3, row({1, 2}));
         l.Set_valeur(0, 5, row({3}));  // past the rows of matrix 0: a new row
         l.Set_valeur(0, 0, row({4}));  // replaces row 0
         return Values{double(l.Count()), double(l.Items()[0]->Count()), double(l.Get_valeur(0, 0)->premier()),
                       double(l.Get_valeur(0, 1)->premier())};
       },
       {1, 2, 4, 3}},
      {"Boolean lists: Set_boolean past the end appends",
       [] {
         t_liste_liste_Boolean l;
         l.ajouter(std::make_unique<t_liste_Boolean>());
         // The inner list is empty, so index 4 appends at index 0. The next call then overwrites
         // that same element, which leaves one value, false.
         l.Set_boolean(0, 4, true);
         l.Set_boolean(0, 0, false);
         return Values{double(l.GET_valeur(0)->Count()), double(l.Get_boolean(0, 0))};
       },
       {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(ScalarLists, IndexErrorsNameTheIndex) {
  auto l = indices({1, 2, 3});
  // The message carries the index that was actually asked for: dernier on an empty list asks for
  // Count - 1, hence -1, and premier asks for 0. Inserting at the count is allowed for
  // t_liste_Color, so 4 with three elements is the first index refused. A capacity below the
  // current count has its own text.
  const std::pair<const char*, std::function<void()>> misuses[] = {
      {"List index out of bounds (3)", [&] { l.get_valeur(3); }},
      {"List index out of bounds (-1)", [&] { l.get_valeur(-1); }},
      {"List index out of bounds (-1)", [&] { l.SET_valeur(-1, 0); }},
      {"List index out of bounds (-2)", [&] { l.inserer(0, -2); }},
      {"List index out of bounds (3)", [&] { l.supprimer_element(3); }},
      {"List index out of bounds (0)", [] { t_liste_entiers().premier(); }},
      {"List index out of bounds (-1)", [] { t_liste_entiers().dernier(); }},
      {"List index out of bounds (4)", [] { t_liste_Color c; c.ajouter(1); c.ajouter(2); c.ajouter(3); c.inserer(4, 0); }},
      {"List index out of bounds (1)", [] { t_liste_liste_indice ll; ll.ajouter(std::make_unique<t_liste_indice>()); ll.get_liste(1); }},
      {"List index out of bounds (2)", [] { t_MatArray_entiers m; m.setNbLignes(1); m.setNbCols(0, 2); m.GET_valeur(0, 2); }},
      {"List capacity out of bounds (1)", [&] { l.SetCapacity(1); }},
  };
  // Several entries share l by reference, so a misuse that changed it would disturb those after
  // it.
  for (const auto& [text, misuse] : misuses) {
    try {
      misuse();
      ADD_FAILURE() << "no error for " << text;
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  // Refused calls must leave the list as it was.
  EXPECT_EQ(l.Count(), 3);
}

TEST(ScalarLists, StatisticsOfRealLists) {
  // Both extremes occur twice (4 at indices 2 and 4, 1 at indices 1 and 3), so the results show
  // that the first occurrence wins.
  auto l = reels({3, 1, 4, 1, 4});
  float v = -1;
  EXPECT_EQ(l.Get_IndiceMax(v), 2);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(l.Get_IndiceMin(v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(l.Get_Min(), 1);
  EXPECT_FLOAT_EQ(l.Get_Moyenne(), 13.0f / 5);
  t_liste_reels empty;
  // With no values the index is -1, and the output argument is reset to 0 instead of keeping the 1
  // from the call before.
  EXPECT_EQ(empty.Get_IndiceMax(v), -1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(empty.Get_Min(), 0);
  EXPECT_EQ(empty.Get_Moyenne(), 0);
}

// A plain less-than is not a valid ordering once NaN is present, and std::sort has undefined
// behaviour with such a comparison. The sort therefore needs a defined place for NaN, which is
// above every number.
TEST(ScalarLists, SortingRealsWithNaNKeepsEveryValue) {
  auto l = reels({2, NAN, -1, NAN, 5, 0});
  l.trier(true);
  ASSERT_EQ(l.Count(), 6);
  EXPECT_EQ((Values{l.GET_valeur(0), l.GET_valeur(1), l.GET_valeur(2), l.GET_valeur(3)}), (Values{-1, 0, 2, 5}));
  EXPECT_TRUE(std::isnan(l.GET_valeur(5)));
  l.trier(false);
  // Descending order puts the two NaN values first, so the largest number sits at index 2.
  EXPECT_EQ(l.GET_valeur(2), 5);
}

TEST(ScalarLists, CopiesOfOwningListsAreDeep) {
  t_Mat_entiers m;
  m.Ajouter_liste(row({1, 2}));
  m.Ajouter_liste(row({3}));
  auto copy = t_Mat_entiers::copie(m);
  // The original is changed after the copy, once inside a row and once by removing a row. Shared
  // rows would show up in the checks below.
  m.Get_liste(0)->SET_valeur(0, 99);
  m.supprimerLigne(1);
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->GET_valeur(0, 0), 1);
  EXPECT_EQ(copy->GET_count(1), 1);

  t_liste_liste_reels lr;
  lr.ajouter(std::make_unique<t_liste_reels>(reels({1.5f})));
  t_liste_liste_reels target;
  // The target starts with one list, so a final count of 1 shows that transfererFrom replaces the
  // content. It also copies: lr keeps its own list, and changing that one does not reach the
  // target.
  target.ajouter(std::make_unique<t_liste_reels>());
  target.transfererFrom(lr);
  lr.get_liste_reels(0)->SET_valeur(0, 7);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(target.get_liste_reels(0)->GET_valeur(0), 1.5f);

  auto ind = t_liste_indice::copie(indices({4, 5}));
  EXPECT_EQ(ind->indice(5), 1);
}

// Without rows, any index is answered with null or 0. As soon as one row exists, the same index 3
// is out of bounds and raises, so callers cannot rely on null for a missing row.
TEST(ScalarLists, EmptyMatrixAnswersNullAndZero) {
  t_Mat_entiers m;
  EXPECT_EQ(m.Get_liste(3), nullptr);
  EXPECT_EQ(m.GET_count(3), 0);
  m.Ajouter_liste(row({}));
  EXPECT_THROW(m.Get_liste(3), EListError);
}

// The same template must reverse lists that own their elements as well as lists of plain numbers.
TEST(ScalarLists, InverserTListReversesAnyList) {
  t_liste_stringList lists;
  for (const char* s : {"a", "b", "c"}) {
    auto sl = std::make_unique<TStringList>();
    sl->Add(s);
    lists.Ajouter(std::move(sl));
  }
  InverserTList(lists);
  EXPECT_EQ(lists.get_valeur(0)->Strings(0), "c");
  EXPECT_EQ(lists.get_valeur(2)->Strings(0), "a");
  auto l = indices({1, 2});
  InverserTList(l);
  EXPECT_EQ(valuesOf(l), (Values{2, 1}));
}

TEST(ScalarLists, MatArrayResizes) {
  t_MatArray_entiers m;
  // New rows start without columns, which is why row 0 still has a count of 0 below. Columns added
  // to a row are filled with zero.
  m.setNbLignes(2);
  m.setNbCols(1, 3);
  m.SET_valeur(1, 2, 8);
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(m.GET_count(0), 0);
  EXPECT_EQ(m.f_Matrice[1], (std::vector<int32_t>{0, 0, 8}));
  m.setNbCols(1, 1);
  m.setNbLignes(1);
  EXPECT_EQ(m.Count(), 1);
}

// ---- stream forms

TEST(ScalarListStreams, RealListsRoundTripAtEachWidth) {
  // 3e-40 is below the smallest normal float, so it checks that subnormal values survive every
  // width.
  const auto values = reels({1, -2.5f, 0.1f, 3e-40f});
  // Four bytes of count, then four values of 4, 8 or 10 bytes each.
  const int64_t sizes[] = {4 + 4 * 4, 4 + 4 * 8, 4 + 4 * 10};
  const t_ReelTypeEnum widths[] = {rtSingle, rtDouble, rtExtended};
  for (int i = 0; i < 3; ++i) {
    TMemoryStream s;
    values.Ecrire_sur_stream(s, widths[i]);
    EXPECT_EQ(s.Size(), sizes[i]);
    s.SetPosition(0);
    // Starts with two values to show that Lire_Stream replaces the content.
    auto back = reels({9, 9});
    back.Lire_Stream(s, widths[i]);
    EXPECT_EQ(back.Items(), values.Items()) << i;
    // The reader has to stop exactly at the end, or whatever follows in a longer stream would be
    // misread.
    EXPECT_EQ(s.Position(), s.Size());
  }
}

// The layout is the number of rows, then for each row its length and its values. An empty row is
// just a 0.
TEST(ScalarListStreams, IntegerMatrixLayout) {
  t_Mat_entiers m;
  m.Ajouter_liste(row({1, 2}));
  m.Ajouter_liste(row({}));
  m.Ajouter_liste(row({-3}));
  TMemoryStream s;
  m.WriteToStream(s);
  Bytes expected = join({int32Bytes(3), int32Bytes(2), int32Bytes(1), int32Bytes(2), int32Bytes(0),
                         int32Bytes(1), int32Bytes(-3)});
  EXPECT_EQ(s.Bytes(), expected);

  t_MatArray_entiers array;
  array.f_Matrice = {{1, 2}, {}, {-3}};
  TMemoryStream a;
  // Both matrix types produce the same bytes, and the string argument leaves no trace in them.
  array.WriteToStream(a, "04042025");
  EXPECT_EQ(a.Bytes(), expected);
}

TEST(ScalarListStreams, SomeReadersAppendToWhatIsThere) {
  // Row i holds the single value i, which makes it possible to tell which stream a row came from.
  auto matrixBytes = [](int rows) {
    TMemoryStream s;
    t_Mat_entiers m;
    for (int i = 0; i < rows; ++i) m.Ajouter_liste(row({i}));
    m.WriteToStream(s);
    return s.Bytes();
  };
  TMemoryStream two = streamOf(matrixBytes(2)), three = streamOf(matrixBytes(3));
  t_Mat_entiers m;
  m.ReadFromStream(two);
  m.ReadFromStream(three);
  EXPECT_EQ(m.Count(), 5);
  // Index 4 is the third row of the second stream, so its value is 2.
  EXPECT_EQ(m.GET_valeur(4, 0), 2);

  // Both streams were read to the end above and must be rewound before they are used again.
  two.SetPosition(0);
  three.SetPosition(0);
  t_MatArray_entiers array(two, "04042025");
  array.LoadFromStream(three, "04042025");
  EXPECT_EQ(array.Count(), 5);

  // The values start at 2^40, so they would not survive being cut to 32 bits.
  auto int64Bytes = [](int n) {
    TMemoryStream s;
    WriteIntegerToStream(s, n);
    for (int i = 0; i < n; ++i) WriteInt64ToStream(s, int64_t(1) << (40 + i));
    return s.Bytes();
  };
  TMemoryStream i2 = streamOf(int64Bytes(2)), i3 = streamOf(int64Bytes(3));
  auto longs = t_liste_int64::CreateFromStream(i2, "04042025");
  longs->ReadFromStream(i3, "04042025");
  EXPECT_EQ(longs->Count(), 5);
  // 2^42 exists only in the three-value stream, so finding it proves that the second read was
  // added.
  EXPECT_TRUE(longs->Trouve(int64_t(1) << 42));
  EXPECT_FALSE(longs->Trouve(3));
}

TEST(ScalarListStreams, SmallElementForms) {
  // Elements take one byte each after the four-byte count, and -1 is stored as FF.
  auto shorts = listOf<t_liste_shortInt>({int8_t(-1), int8_t(5)});
  TMemoryStream s;
  shorts.WriteToStream(s);
  EXPECT_EQ(s.Bytes(), join({int32Bytes(2), Bytes{0xFF, 0x05}}));
  s.SetPosition(0);
  t_liste_shortInt back;
  back.ReadFromStream(s);
  EXPECT_EQ(back.Items(), shorts.Items());

  auto bools = listOf<t_liste_Boolean>({true, false});
  TMemoryStream b;
  bools.Ecrire_sur_stream(b);
  EXPECT_EQ(b.Bytes(), join({int32Bytes(2), Bytes{1, 0}}));

  auto ints = indices({7, -1});
  TMemoryStream i;
  ints.Ecrire_sur_stream(i);
  EXPECT_EQ(i.Bytes(), join({int32Bytes(2), int32Bytes(7), int32Bytes(-1)}));
  i.SetPosition(0);
  // Written by t_liste_indice and read by t_liste_entiers: the two types share one stream form.
  t_liste_entiers ib;
  ib.Lire_Stream(i);
  EXPECT_EQ(ib.Items(), ints.Items());

  t_liste_liste_reels lists;
  lists.ajouter(std::make_unique<t_liste_reels>(reels({1})));
  lists.ajouter(std::make_unique<t_liste_reels>());
  TMemoryStream l;
  lists.WriteToStream(l, rtDouble, "04042025");
  // The outer count, then a list of one double with its own count, then an empty list that is only
  // a count: 20 bytes.
  EXPECT_EQ(l.Size(), 4 + (4 + 8) + 4);
  l.SetPosition(0);
  t_liste_liste_reels lb;
  // This list must be gone after reading, which the count of 2 confirms.
  lb.ajouter(std::make_unique<t_liste_reels>());
  lb.ReadFromStream(l, rtDouble, "04042025");
  EXPECT_EQ(lb.Count(), 2);
  EXPECT_EQ(lb.get_liste_reels(0)->GET_valeur(0), 1.0f);
}

// A count read from a damaged stream must be compared with the bytes that remain before memory is
// reserved. With 0x7FFFFFFF elements, reserving first could fail with an allocation error, and
// only EReadError is accepted here.
TEST(ScalarListStreams, DamagedCountsRaiseReadErrorBeforeReserving) {
  struct Reader {
    const char* name;
    size_t elementSize;  // smallest stored element
    bool nested;         // reads its entries one by one: only its own count is checked up front
    std::function<void(TStream&)> read;
    std::function<int32_t()> countAfter;  // elements beyond those an appending reader kept
  };
  // The lambdas below copy these shared pointers, so read, countAfter and the refill inside the
  // loop all work on the same objects.
  auto ints = std::make_shared<t_liste_entiers>();
  auto reals = std::make_shared<t_liste_reels>();
  auto bools = std::make_shared<t_liste_Boolean>();
  auto shorts = std::make_shared<t_liste_shortInt>();
  auto lists = std::make_shared<t_liste_liste_reels>();
  auto longs = std::make_shared<t_liste_int64>();
  auto mat = std::make_shared<t_Mat_entiers>();
  auto array = std::make_shared<t_MatArray_entiers>();
  const std::vector<Reader> readers = {
      {"entiers", 4, false, [=](TStream& s) { ints->Lire_Stream(s); }, [=] { return ints->Count(); }},
      {"reels single", 4, false, [=](TStream& s) { reals->Lire_Stream(s, rtSingle); }, [=] { return reals->Count(); }},
      {"reels double", 8, false, [=](TStream& s) { reals->Lire_Stream(s, rtDouble); }, [=] { return reals->Count(); }},
      {"reels extended", 10, false, [=](TStream& s) { reals->Lire_Stream(s, rtExtended); }, [=] { return reals->Count(); }},
      {"Boolean", 1, false, [=](TStream& s) { bools->Lire_Stream(s); }, [=] { return bools->Count(); }},
      {"shortInt", 1, false, [=](TStream& s) { shorts->ReadFromStream(s); }, [=] { return shorts->Count(); }},
      {"liste_liste_reels", 4, true, [=](TStream& s) { lists->ReadFromStream(s, rtSingle, "04042025"); }, [=] { return lists->Count(); }},
      // The appending readers keep what they held.
      {"int64", 8, false, [=](TStream& s) { longs->ReadFromStream(s, "04042025"); }, [=] { return longs->Count() - 1; }},
      {"Mat_entiers", 4, true, [=](TStream& s) { mat->ReadFromStream(s); }, [=] { return mat->Count() - 1; }},
      {"MatArray", 4, true, [=](TStream& s) { array->LoadFromStream(s, "04042025"); }, [=] { return array->Count() - 1; }},
  };
  for (const Reader& r : readers) {
    struct Damage {
      const char* what;
      Bytes bytes;
      bool refusedUpFront;
    };
    // In the last row a flat reader sees that three elements cannot fit. A nested reader takes the
    // eight zero bytes as two empty entries and fails only at the third, so what it holds
    // afterwards is not checked.
    const Damage damaged[] = {
        {"negative count", int32Bytes(-1), true},
        {"huge count", join({int32Bytes(0x7FFFFFFF), Bytes(16, 0)}), true},
        {"count 3 with 2 values", join({int32Bytes(3), Bytes(2 * r.elementSize, 0)}), !r.nested},
    };
    for (const auto& [what, bytes, refusedUpFront] : damaged) {
      // Every target is refilled before each read, so a count of 0 proves that a replacing reader
      // cleared its list. The appending ones are first reset to exactly one element, because their
      // countAfter subtracts one.
      ints->ajouter(1);
      reals->Ajouter(1);
      bools->ajouter(true);
      shorts->ajouter(1);
      lists->ajouter(std::make_unique<t_liste_reels>());
      longs->vider();
      longs->ajouter(1);
      mat->vider();
      mat->Ajouter_liste(row({1}));
      array->f_Matrice = {{1}};
      TMemoryStream s = streamOf(bytes);
      EXPECT_THROW(r.read(s), EReadError) << r.name << ", " << what;
      if (refusedUpFront) {
        EXPECT_EQ(r.countAfter(), 0) << r.name << ", " << what;
      }
    }
  }
}

TEST(ScalarListStreams, ARowCountBeyondTheStreamRaises) {
  // Two rows announced, the second claims more values than remain.
  Bytes bytes = join({int32Bytes(2), int32Bytes(1), int32Bytes(5), int32Bytes(1000), int32Bytes(1)});
  // Sixteen bytes follow the outer count, enough for the lengths of two rows. The false number is
  // the second row's own length: 1000 values with only four bytes left.
  TMemoryStream s = streamOf(bytes);
  t_Mat_entiers m;
  EXPECT_THROW(m.ReadFromStream(s), EReadError);
  // The failed read has moved the first stream's position, so the second reader gets a fresh one.
  TMemoryStream a = streamOf(bytes);
  t_MatArray_entiers array;
  EXPECT_THROW(array.LoadFromStream(a, "04042025"), EReadError);
}

// ---- text output

class RealListText : public ::testing::Test {
protected:
  // The separator is shared by the whole program. TearDown also runs when a test stops early, so a
  // comma cannot leak into later tests.
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(RealListText, ToTextUsesTheProgramsSeparatorNotTheLocale) {
  auto l = reels({1, 2.5f});
  EXPECT_EQ(l.ToText(false), "1.000000;2.500000");
  EXPECT_EQ(l.ToText(true), "0:1.000000;1:2.500000");
  EXPECT_EQ(t_liste_reels().ToText(true), "");

  // The locale takes ownership of the facet, so it is not deleted here. A locale built this way
  // has no name, so making it global leaves the C locale alone; that one is set separately on the
  // next line.
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunctScalarLists));
  // Returns null and changes nothing where the German locale is not installed. The checks then
  // cover only the C++ locale.
  bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(l.ToText(false), "1.000000;2.500000");
  EXPECT_EQ(l.ToText(true), "0:1.000000;1:2.500000");
  // The checks above are EXPECT rather than ASSERT, so a failure cannot skip the restoring of both
  // locales.
  std::locale::global(saved);
  if (german) std::setlocale(LC_NUMERIC, "C");

  SetDecimalSeparator(',');
  // Entries are separated by semicolons, which keeps the text unambiguous when the decimal
  // separator is a comma.
  EXPECT_EQ(l.ToText(false), "1,000000;2,500000");
}

// Unlike ToText, ToFile ignores the program's separator, so files read the same whatever the
// setting. The flag puts the index and a semicolon before each value.
TEST_F(RealListText, ToFileWritesCrLfLinesWithAPointWhateverTheSeparator) {
  testsupport::TempFolder dossier;
  const std::string fichier = dossier / "reels.txt";
  auto l = reels({1, -0.25f});
  SetDecimalSeparator(',');
  l.ToFile(fichier, true);
  EXPECT_EQ(testsupport::TempFolder::read(fichier), "0;1.000000\r\n1;-0.250000\r\n");
  // Writing to the same path again replaces the earlier lines instead of adding to them.
  l.ToFile(fichier, false);
  EXPECT_EQ(testsupport::TempFolder::read(fichier), "1.000000\r\n-0.250000\r\n");
}
