/*
 * Implements the sorting, searching, loop handling, interpolation and stream forms of the typed
 * lists. Scalar lists mostly share two templates, writeValues and readValues, while matrices and
 * lists of lists write their own count and then hand each row to its own stream method or loop. On
 * reading, each count passes through CheckStreamCount before memory is reserved for it. Some
 * readers empty their list first and others append to it, so a caller reusing an object must know
 * which kind it holds. Writers turn a null row into an empty one.
 */
#include "foundation/scalar_lists.h"

#include <cmath>

#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

std::string ListCapacityErrorText(long long capacity) {
  return "List capacity out of bounds (" + std::to_string(capacity) + ")";
}

namespace {

// A total order for sorting reals: NaN after every number, so a damaged value
// cannot break the sort.
bool lessNaNLast(float a, float b) {
  // The order of the two tests matters: with both values NaN the first returns false, so two NaNs
  // count as equal. Returning true there would place each before the other, which std::sort does
  // not allow.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

template <typename List>
std::unique_ptr<List> copyOf(const List& source) {
  // Duplication goes through List's own copy constructor, and the caller owns the result.
  auto copy = std::make_unique<List>(source);
  return copy;
}

// Reads an Int32 count and refuses it unless `minBytes` per element can still follow.
int32_t readCount(TStream& stream, int64_t minBytes) {
  int32_t count = ReadIntegerFromStream(stream);
  CheckStreamCount(stream, count, minBytes);
  return count;
}

// A list of one fixed-width primitive: its Int32 count, then each value.
template <typename T, typename Write>
void writeValues(TStream& stream, const std::vector<T>& items, Write write) {
  WriteIntegerToStream(stream, int32_t(items.size()));
  for (T v : items) write(stream, v);
}

// The mirror of writeValues into an emptied list, the count checked against `minBytes`
// per value once the list is empty.
template <typename List, typename T, typename Read>
void readValues(TStream& stream, List& list, std::vector<T>& items, int64_t minBytes, Read read) {
  int32_t count = ReadIntegerFromStream(stream);
  // `items` is the list's own storage, so this empties the vector filled below. The count has
  // already been read: if that read throws, the old values survive, whereas a refused count leaves
  // the list empty.
  list.vider();
  CheckStreamCount(stream, count, minBytes);
  items.reserve(size_t(count));
  // A read that throws part way leaves the values read so far in the list.
  for (int32_t i = 0; i < count; ++i) items.push_back(read(stream));
}

}  // namespace

// ---- t_liste_entiers, t_liste_indice

std::unique_ptr<t_liste_entiers> t_liste_entiers::copie(const t_liste_entiers& p_source) {
  return copyOf(p_source);
}

void t_liste_entiers::trier(bool p_ordreCroissant) {
  if (p_ordreCroissant) sort([](int32_t a, int32_t b) { return a < b; });
  else sort([](int32_t a, int32_t b) { return a > b; });
}

void t_liste_entiers::Ecrire_sur_stream(TStream& p_stream) const {
  writeValues(p_stream, f_items, WriteIntegerToStream);
}

void t_liste_entiers::Lire_Stream(TStream& p_stream) {
  readValues(p_stream, *this, f_items, 4, ReadIntegerFromStream);
}

std::unique_ptr<t_liste_indice> t_liste_indice::copie(const t_liste_entiers& p_source) {
  // The source is the base type, so copyOf would return a t_liste_entiers; an empty t_liste_indice
  // is created and given the values instead.
  auto copy = std::make_unique<t_liste_indice>();
  copy->transfererFrom(p_source);
  return copy;
}

int32_t t_liste_indice::indice(int32_t p_val) const {
  auto it = std::find(f_items.begin(), f_items.end(), p_val);
  return it == f_items.end() ? -1 : int32_t(it - f_items.begin());
}

int32_t t_liste_indice::indiceValInferieure(int32_t p_val) const {
  int32_t found = -1;
  // The scan stops at the first larger value, hence the need for ascending order. In 2 5 5 9,
  // p_val 5 gives position 2; in the unsorted 7 3 it gives -1, because 7 ends the scan at once.
  for (int32_t i = 0; i < Count() && f_items[size_t(i)] <= p_val; ++i) found = i;
  return found;
}

int32_t t_liste_indice::CountValNegUntilIndex(int32_t p_index) const {
  // For an empty list this is -1 and for a negative p_index it is negative too, so the loop does
  // not run and the result is 0.
  int32_t last = std::min(p_index, Count() - 1);
  int32_t n = 0;
  for (int32_t i = 0; i <= last; ++i)
    if (f_items[size_t(i)] < 0) ++n;
  return n;
}

void t_liste_indice::fermer() {
  // Nothing checks whether the loop is already closed: a second call turns 1 2 3 1 into 1 2 3 1 1.
  if (Count() > 1) f_items.push_back(f_items.front());
}

void t_liste_indice::StartListeFermeAtIndice(int32_t p_indice) {
  // The last position holds the same value as the first, so a restart there would give back the
  // same loop.
  if (f_items.empty() || p_indice >= Count() - 1) return;
  // The closing copy must go before the rotation, or it would end up inside the loop. For a b c d
  // a at 2: a b c d, then c d a b after the rotation, then fermer() appends c.
  f_items.pop_back();
  if (p_indice > 0) std::rotate(f_items.begin(), f_items.begin() + p_indice, f_items.end());
  fermer();
}

void t_liste_indice::SupprimerValeur(int32_t p_val) {
  // Every occurrence goes and the others keep their order; a value that is not there changes
  // nothing.
  f_items.erase(std::remove(f_items.begin(), f_items.end(), p_val), f_items.end());
}

void t_liste_indice::trierEtRetirerDoublon() {
  // std::unique drops only neighbouring duplicates, so the sort has to come first: 3 1 3 becomes 1
  // 3 3, then 1 3.
  trier(true);
  f_items.erase(std::unique(f_items.begin(), f_items.end()), f_items.end());
}

void TrierListeIndiceAPartirDe(t_liste_indice& p_liste, int32_t p_val, bool p_ordreCroissant) {
  if (p_liste.Count() == 0) return;
  p_liste.trier(p_ordreCroissant);
  // After the sort the qualifying values form the tail; rotating the others behind them
  // is the same as moving the first value to the end while it does not qualify.
  p_liste.EditValues([&](std::vector<int32_t>& v) {
    // With 5 1 8 3 and p_val 4, ascending: sorted 1 3 5 8, start at 5, result 5 8 1 3. Descending:
    // sorted 8 5 3 1, start at 3, result 3 1 8 5.
    auto start = p_ordreCroissant
                     ? std::find_if(v.begin(), v.end(), [&](int32_t x) { return x >= p_val; })
                     : std::find_if(v.begin(), v.end(), [&](int32_t x) { return x <= p_val; });
    if (start != v.end()) std::rotate(v.begin(), start, v.end());
  });
}

// ---- lists of index lists and integer matrices

std::unique_ptr<t_Mat_entiers> t_Mat_entiers::copie(const t_Mat_entiers& p_source) {
  return copyOf(p_source);
}

t_liste_entiers* t_Mat_entiers::Get_liste(int32_t i_lig) const {
  // Only the matrix without rows is answered here; otherwise the index goes to get() as it is.
  if (Count() == 0) return nullptr;
  return get(i_lig);
}

int32_t t_Mat_entiers::GET_count(int32_t i_lig) const {
  if (Count() == 0) return 0;
  const t_liste_entiers* row = get(i_lig);
  return row ? row->Count() : 0;
}

int32_t t_Mat_entiers::GET_valeur(int32_t i_lig, int32_t i_col) const {
  const t_liste_entiers* row = get(i_lig);
  // A null row has no values, so whatever column is asked for is reported as out of bounds.
  if (!row) throw EListError(ListIndexErrorText(i_col));
  return row->get_valeur(i_col);
}

void t_Mat_entiers::WriteToStream(TStream& p_stream) const {
  WriteIntegerToStream(p_stream, Count());
  for (const auto& row : f_items) {
    // A null row is stored as a zero count, which keeps the row numbering; it reads back as an
    // empty list, not as null.
    if (row) row->Ecrire_sur_stream(p_stream);
    else WriteIntegerToStream(p_stream, 0);
  }
}

void t_Mat_entiers::ReadFromStream(TStream& p_stream) {
  int32_t rows = readCount(p_stream, 4);  // each row holds at least its count
  f_items.reserve(f_items.size() + size_t(rows));
  for (int32_t i = 0; i < rows; ++i) {
    auto row = std::make_unique<t_liste_entiers>();
    row->Lire_Stream(p_stream);
    // A row joins the matrix only once it is fully read. If a later row throws, the earlier ones
    // stay.
    f_items.push_back(std::move(row));
  }
}

std::unique_ptr<t_liste_Mat_entiers> t_liste_Mat_entiers::copie(const t_liste_Mat_entiers& p_source) {
  return copyOf(p_source);
}

t_liste_entiers* t_liste_Mat_entiers::Get_valeur(int32_t p_i, int32_t p_j) const {
  const t_Mat_entiers* mat = get(p_i);
  if (!mat) throw EListError(ListIndexErrorText(p_j));
  return mat->Get_liste(p_j);
}

void t_liste_Mat_entiers::Set_valeur(int32_t p_i, int32_t p_j, std::unique_ptr<t_liste_entiers> p_valeur) {
  // From the matrix count on, p_i only means "append": with 2 matrices, p_i 9 creates the matrix
  // at index 2.
  if (p_i < Count()) {
    t_Mat_entiers* mat = get(p_i);
    if (!mat) throw EListError(ListIndexErrorText(p_i));
    if (p_j < mat->Count()) {
      // A negative p_j passes the comparison above, and the size_t conversion below would turn it
      // into a huge index.
      if (p_j < 0) throw EListError(ListIndexErrorText(p_j));
      // The assignment destroys the row held before, so pointers obtained earlier from Get_valeur
      // for this position become invalid.
      mat->Items()[size_t(p_j)] = std::move(p_valeur);
    } else {
      mat->Ajouter_liste(std::move(p_valeur));
    }
    return;
  }
  auto mat = std::make_unique<t_Mat_entiers>();
  mat->Ajouter_liste(std::move(p_valeur));
  add(std::move(mat));
}

// ---- t_MatArray_entiers

t_MatArray_entiers::t_MatArray_entiers(TStream& p_stream, const t_chaine8& p_version) {
  LoadFromStream(p_stream, p_version);
}

std::unique_ptr<t_MatArray_entiers> t_MatArray_entiers::copie(const t_MatArray_entiers& p_source) {
  return std::make_unique<t_MatArray_entiers>(p_source);
}

// The stamp is ignored: the layout is the same for all versions.
void t_MatArray_entiers::LoadFromStream(TStream& p_stream, const t_chaine8&) {
  int32_t rows = readCount(p_stream, 4);
  f_Matrice.reserve(f_Matrice.size() + size_t(rows));
  for (int32_t i = 0; i < rows; ++i) {
    // Each row's count is checked against the bytes left at that point, so a damaged row length is
    // refused before its reserve.
    int32_t n = readCount(p_stream, 4);
    std::vector<int32_t> row;
    row.reserve(size_t(n));
    for (int32_t j = 0; j < n; ++j) row.push_back(ReadIntegerFromStream(p_stream));
    f_Matrice.push_back(std::move(row));
  }
}

void t_MatArray_entiers::WriteToStream(TStream& p_stream, const t_chaine8&) const {
  WriteIntegerToStream(p_stream, Count());
  for (const auto& row : f_Matrice) {
    WriteIntegerToStream(p_stream, int32_t(row.size()));
    for (int32_t v : row) WriteIntegerToStream(p_stream, v);
  }
}

int32_t t_MatArray_entiers::GET_count(int32_t i_lig) const {
  if (i_lig < 0 || i_lig >= Count()) throw EListError(ListIndexErrorText(i_lig));
  return int32_t(f_Matrice[size_t(i_lig)].size());
}

int32_t t_MatArray_entiers::GET_valeur(int32_t i_lig, int32_t i_col) const {
  // GET_count throws for a bad row, so both indices are known to be valid on the next line.
  // SET_valeur relies on the same test.
  if (i_col < 0 || i_col >= GET_count(i_lig)) throw EListError(ListIndexErrorText(i_col));
  return f_Matrice[size_t(i_lig)][size_t(i_col)];
}

void t_MatArray_entiers::SET_valeur(int32_t i_lig, int32_t i_col, int32_t p_valeur) {
  if (i_col < 0 || i_col >= GET_count(i_lig)) throw EListError(ListIndexErrorText(i_col));
  f_Matrice[size_t(i_lig)][size_t(i_col)] = p_valeur;
}

void t_MatArray_entiers::setNbLignes(int32_t p_nbLignes) {
  // Without the floor at 0, a negative count would convert to an enormous size_t.
  f_Matrice.resize(size_t(std::max(p_nbLignes, 0)));
}

void t_MatArray_entiers::setNbCols(int32_t i_lig, int32_t p_nbCols) {
  GET_count(i_lig);  // index check
  // Values that remain within the new width are kept; a negative width empties the row.
  f_Matrice[size_t(i_lig)].resize(size_t(std::max(p_nbCols, 0)), 0);
}

// ---- t_liste_reels

std::unique_ptr<t_liste_reels> t_liste_reels::copie(const t_liste_reels& p_source) {
  return copyOf(p_source);
}

void t_liste_reels::supprime(int32_t p_indice) {
  if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
}

void t_liste_reels::trier(bool p_ordreCroissant) {
  if (p_ordreCroissant) sort(lessNaNLast);
  else sort([](float a, float b) { return lessNaNLast(b, a); });
}

float t_liste_reels::Get_Valeur_interpo_lineaire(float p_ratio) const {
  if (f_items.empty()) return 0;
  if (f_items.size() == 1) return f_items[0];
  // `a` is a fractional position among the values. For 10 20 40 and ratio 0.75, a is 1.5 and i is
  // 1, giving 20 + 20 × 0.5 = 30.
  double a = double(Count() - 1) * double(p_ratio);
  double lastInterval = double(Count() - 2);
  // The clamp keeps k + 1 inside the list and makes the end intervals extend: in 10 20 40, ratio
  // 1.5 gives a = 3 but i = 1, so 20 + 20 × 2 = 60. A NaN ratio must not reach the size_t
  // conversion; it uses interval 0 and the result is still NaN.
  double i = std::isnan(a) ? 0.0 : std::clamp(std::floor(a), 0.0, lastInterval);
  size_t k = size_t(i);
  double v0 = f_items[k], v1 = f_items[k + 1];
  return float(v0 + (v1 - v0) * (a - i));
}

int32_t t_liste_reels::Get_IndiceMax(float& pv_max) const {
  // This 0 is only the answer for an empty list. The `best < 0` test makes the first value replace
  // it, so -3 -1 gives index 1 and -1, not 0.
  pv_max = 0;
  int32_t best = -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (best < 0 || f_items[size_t(i)] > pv_max) {
      best = i;
      pv_max = f_items[size_t(i)];
    }
  return best;
}

int32_t t_liste_reels::Get_IndiceMin(float& pv_min) const {
  // Same scheme as Get_IndiceMax: 4 7 gives index 0 and 4, because the initial 0 is never
  // compared.
  pv_min = 0;
  int32_t best = -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (best < 0 || f_items[size_t(i)] < pv_min) {
      best = i;
      pv_min = f_items[size_t(i)];
    }
  return best;
}

float t_liste_reels::Get_Min() const {
  float v = 0;
  Get_IndiceMin(v);
  return v;
}

float t_liste_reels::Get_Moyenne() const {
  if (f_items.empty()) return 0;
  float sum = 0;
  for (float v : f_items) sum += v;
  return sum / float(Count());
}

int32_t t_liste_reels::TrouveIndexValeurPlusProche(float p_val, float p_seuil) const {
  int32_t best = -1;
  double bestDistance = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    double d = std::fabs(double(f_items[size_t(i)]) - double(p_val));
    // Strict comparisons keep the first of equally near values and leave out NaN. In 1 4 6 with
    // p_val 5, a threshold of 2 gives index 1; a threshold of 1 gives -1, as both distances equal
    // it.
    if (d < double(p_seuil) && (best < 0 || d < bestDistance)) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int32_t t_liste_reels::TrouveIndexValeurSuperieurPourListeTriee(float p_valSeuil) const {
  // Values equal to the threshold are passed over: 1 3 3 7 with threshold 3 gives index 3.
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] > p_valSeuil) return i;
  return -1;
}

std::string t_liste_reels::ToText(bool p_withId) const {
  std::string text;
  for (int32_t i = 0; i < Count(); ++i) {
    if (i > 0) text += ';';
    // With indices, 1.5 and 2 give "0:1.500000;1:2.000000".
    if (p_withId) text += FormatInt(i) + ':';
    text += FormatFixed(f_items[size_t(i)], 6);
  }
  return text;
}

void t_liste_reels::ToFile(const std::string& p_filename, bool p_withId) const {
  // All lines are gathered in memory first, and the file is written by the single SaveToFile call.
  TStringList lines;
  for (int32_t i = 0; i < Count(); ++i) {
    std::string value = FormatFixedFile(f_items[size_t(i)], 6);
    lines.Add(p_withId ? FormatInt(i) + ";" + value : value);
  }
  lines.SaveToFile(p_filename);
}

void t_liste_reels::Ecrire_sur_stream(TStream& p_stream, t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, Count());
  WriteReelsToStream(p_stream, p_reelType, f_items.data(), f_items.size());
}

void t_liste_reels::Lire_Stream(TStream& p_stream, t_ReelTypeEnum p_reelType) {
  int32_t count = ReadIntegerFromStream(p_stream);
  vider();
  CheckStreamCount(p_stream, count, int64_t(ReelSize(p_reelType)));
  // A width outside the three stores no values, so there are none to read.
  if (ReelSize(p_reelType) == 0) return;
  // The list takes its full size first because the values are read in one block straight into its
  // storage. A failed read would leave entries that never came from the stream, hence the emptying
  // in the catch before the exception goes on.
  f_items.resize(size_t(count));
  try {
    ReadReelsFromStream(p_stream, p_reelType, f_items.data(), f_items.size());
  } catch (...) {
    vider();
    throw;
  }
}

void t_liste_liste_reels::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) const {
  WriteIntegerToStream(p_stream, Count());
  // Stands in for null entries, so that the number of lists written matches the count.
  t_liste_reels empty;
  for (const auto& list : f_items) (list ? *list : empty).Ecrire_sur_stream(p_stream, p_reelType);
}

void t_liste_liste_reels::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) {
  // Emptied before the count is read, unlike readValues, so a failure on the count itself also
  // loses the old lists.
  vider();
  // Four bytes is the least a list can take, namely its own count.
  int32_t count = readCount(p_stream, 4);
  f_items.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    auto list = std::make_unique<t_liste_reels>();
    list->Lire_Stream(p_stream, p_reelType);
    f_items.push_back(std::move(list));
  }
}

// ---- Booleans

std::unique_ptr<t_liste_Boolean> t_liste_Boolean::copie(const t_liste_Boolean& p_source) {
  return copyOf(p_source);
}

void t_liste_Boolean::Ecrire_sur_stream(TStream& p_stream) const {
  writeValues(p_stream, f_items, WriteBooleanToStream);
}

void t_liste_Boolean::Lire_Stream(TStream& p_stream) {
  readValues(p_stream, *this, f_items, 1, ReadBooleanFromStream);
}

bool t_liste_liste_Boolean::Get_boolean(int32_t p_i, int32_t p_j) const {
  const t_liste_Boolean* list = get(p_i);
  // A null list is reported as an index error rather than read as false.
  if (!list) throw EListError(ListIndexErrorText(p_j));
  return list->GET_valeur(p_j);
}

void t_liste_liste_Boolean::Set_boolean(int32_t p_i, int32_t p_j, bool p_valeur) {
  t_liste_Boolean* list = get(p_i);
  if (!list) throw EListError(ListIndexErrorText(p_i));
  // SET_valeur may lengthen the list, so writing past its end is not an error here, while
  // Get_boolean leaves the index to the list's get().
  list->SET_valeur(p_j, p_valeur);
}

// ---- colours, Int64, tuples, signed bytes

std::unique_ptr<t_liste_CoulRGB> t_liste_CoulRGB::copie(const t_liste_CoulRGB& p_source) {
  return copyOf(p_source);
}

std::unique_ptr<t_liste_int64> t_liste_int64::CreateFromStream(TStream& p_stream, const t_chaine8& p_version) {
  auto list = std::make_unique<t_liste_int64>();
  list->ReadFromStream(p_stream, p_version);
  return list;
}

void t_liste_int64::ReadFromStream(TStream& p_stream, const t_chaine8&) {
  // The check comes before the list is touched, so a refused count leaves the existing values as
  // they were.
  int32_t count = readCount(p_stream, 8);
  f_items.reserve(f_items.size() + size_t(count));
  for (int32_t i = 0; i < count; ++i) f_items.push_back(ReadInt64FromStream(p_stream));
}

void t_liste_int64::SET_valeur(int32_t i, int64_t p_valeur) {
  // No gap is filled: in a list of 3 values, index 7 or -1 puts the value at position 3.
  if (i < 0 || i >= Count()) f_items.push_back(p_valeur);
  else f_items[size_t(i)] = p_valeur;
}

bool t_liste_int64::Trouve(int64_t p_intToSearch) const {
  return std::find(f_items.begin(), f_items.end(), p_intToSearch) != f_items.end();
}

std::unique_ptr<t_liste_couple_entiers> t_liste_couple_entiers::copie(const t_liste_couple_entiers& p_source) {
  return copyOf(p_source);
}

std::unique_ptr<t_liste_quadruplet_entiers> t_liste_quadruplet_entiers::copie(
    const t_liste_quadruplet_entiers& p_source) {
  return copyOf(p_source);
}

std::unique_ptr<t_liste_shortInt> t_liste_shortInt::copie(const t_liste_shortInt& p_source) {
  return copyOf(p_source);
}

void t_liste_shortInt::WriteToStream(TStream& p_stream) const {
  writeValues(p_stream, f_items, WriteShortIntToStream);
}

void t_liste_shortInt::ReadFromStream(TStream& p_stream) {
  // The minimum of 1 matches the single byte stored per value; a larger one would refuse valid
  // streams.
  readValues(p_stream, *this, f_items, 1, ReadShortIntFromStream);
}
