/*
 * Carries out the editing, geometry, sorting, searching and streaming of the point, vector and
 * matrix lists. Templates in the unnamed namespace do the work shared by several list classes, and
 * the member functions hand them their own f_items. A point list changes its storage first and
 * then calls invalider, so an override sees the new points. The 2D transformations go point by
 * point through set_element, while the 3D ones edit the storage directly and call the hook once at
 * the end. Reading takes the count, empties the list, checks the count and then appends; a failure
 * while appending empties the list again before the exception goes on.
 */
#include "foundation/vector_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// A total order for sorting reals: NaN after every number, so a damaged point cannot
// break the sort.
bool lessNaNLastVector(float a, float b) {
  // Two NaN values compare false both ways and so count as equal, as std::sort requires of its
  // comparison. Sorting {NaN, 2, 1} gives {1, 2, NaN}; a plain a < b would make NaN equal to both
  // 1 and 2, which is not a consistent order.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// Relies on V being nothing but packed floats: a t_vect3 of 12 bytes gives 3. Padding or another
// member in V would make the stream counts wrong.
template <typename V>
constexpr size_t componentsOf() {
  return sizeof(V) / sizeof(float);
}

// Reads the Int64 count of a vector list. The list is emptied first (by the caller's
// `empty`), then a count that is negative, beyond Int32 or beyond what the stream still
// holds is refused.
template <typename V, typename Empty>
int32_t readVectorCount(TStream& stream, t_ReelTypeEnum width, Empty empty) {
  // The count is read before the list is emptied, so an exception from this read leaves the old
  // content in place. A count refused further down finds the list already empty.
  int64_t count = ReadInt64FromStream(stream);
  empty();
  CheckStreamCount(stream, count, int64_t(componentsOf<V>() * ReelSize(width)));
  // Lists are counted and indexed in int32_t, so this test is what makes the narrowing cast below
  // lossless.
  if (count > std::numeric_limits<int32_t>::max()) throw EReadError(SReadError);
  return int32_t(count);
}

// Appends `count` vectors read in the stream's width. Singles in a memory stream on a
// little-endian host are already the vectors' bytes: they are appended in one copy, so the
// list's storage is written once instead of being zeroed first.
template <typename V>
void appendVectors(TStream& stream, t_ReelTypeEnum width, int32_t count, std::vector<V>& out) {
  // A width outside the three stores no values, so there are none to read.
  if (ReelSize(width) == 0 || count == 0) return;
  if constexpr (std::endian::native == std::endian::little) {
    // The direct copy needs the bytes to be in memory already, in single precision and in the
    // host's byte order. Any other stream or width takes the converting read at the end.
    auto* memory = dynamic_cast<TMemoryStream*>(&stream);
    if (memory && width == rtSingle) {
      const int64_t position = memory->Position();
      const int64_t bytes = int64_t(sizeof(V)) * count;
      const uint8_t* in = memory->Memory() + position;
      // Both conditions protect the cast to V*: the bytes must all be there, and the address must
      // suit V's alignment. When either fails nothing has been consumed yet, so the ordinary read
      // below starts from the same position.
      if (bytes <= memory->Size() - position && reinterpret_cast<uintptr_t>(in) % alignof(V) == 0) {
        const V* first = reinterpret_cast<const V*>(in);
        out.insert(out.end(), first, first + count);
        // The copy bypassed the stream, so its position is moved by hand; without this the next
        // read would see the same points again.
        memory->Seek(bytes, soCurrent);
        return;
      }
    }
  }
  // New elements go after those already present. If the read throws, the resized tail stays in
  // `out`, which is why the callers empty the list in their catch blocks.
  const size_t start = out.size();
  out.resize(start + size_t(count));
  ReadReelsFromStream(stream, width, out[start].data(), size_t(count) * componentsOf<V>());
}

// The count is always written in 64 bits, whatever the width of the reals. An empty list writes
// the count alone, because items.data() must not be dereferenced when there is no element.
template <typename V>
void writeVectors(TStream& stream, t_ReelTypeEnum width, const std::vector<V>& items) {
  WriteInt64ToStream(stream, int64_t(items.size()));
  if (!items.empty()) WriteReelsToStream(stream, width, items.data()->data(), items.size() * componentsOf<V>());
}

// For the plain lists: empty, then append what the stream holds.
template <typename V>
void readPlainVectors(TStream& stream, t_ReelTypeEnum width, std::vector<V>& items) {
  int32_t count = readVectorCount<V>(stream, width, [&] { items.clear(); });
  try {
    appendVectors(stream, width, count, items);
  } catch (...) {
    items.clear();
    throw;
  }
}

// Scans from `last` down to 0 and keeps the index of the smallest value, the lower index
// on ties.
template <typename Distance>
int32_t nearestDownFrom(int32_t last, Distance distance) {
  // Needs last >= 0, since distance(last) is evaluated unconditionally; callers deal with the
  // empty list first.
  int32_t best = last;
  float bestDistance = distance(last);
  for (int32_t i = last - 1; i >= 0; --i) {
    float d = distance(i);
    // The <= is what gives ties to the lower index, as the scan goes downwards. With distances 3,
    // 1, 1, 2 it starts at index 3, moves to 2, then to 1 on the equal value, and returns 1.
    if (d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The change hook once per point appended. The plain lists' own hook does nothing, so
// an object that is exactly a plain list skips the calls.
template <typename List>
void invaliderPerPoint(List& list, int32_t points) {
  // typeid looks at the object's real type, so an instance of a subclass does not match and gets
  // its calls even when it arrives as a reference to the base.
  if (typeid(list) == typeid(List)) return;
  for (int32_t i = 0; i < points; ++i) list.invalider();
}

float absDifference(float a, float b) { return float(std::fabs(double(a) - double(b))); }

// ---- Bodies shared by the 2D and 3D point lists

// items is the list's own storage: the copy runs no hook beyond vider's.
template <typename List, typename Point>
void transferPointsFrom(List& list, std::vector<Point>& items, const List& source) {
  // Without this test, copying a list onto itself would empty the source before it is read.
  if (&source == &list) return;
  list.vider();
  items.reserve(source.Items().size());
  items.insert(items.end(), source.Items().begin(), source.Items().end());
}

// Swaps through set_element, so the hook runs per point, then once more.
template <typename List>
void reversePoints(List& list) {
  const int32_t n = list.Count();
  if (n < 2) return;
  for (int32_t i = 0; i < n / 2; ++i) {
    // Both points are copied before either is written, because the first set_element overwrites
    // the place that `a` came from. With an odd count the middle point is not touched.
    const auto a = list.Items()[size_t(i)];
    const auto b = list.Items()[size_t(n - 1 - i)];
    list.set_element(i, b);
    list.set_element(n - 1 - i, a);
  }
  list.invalider();
}

// Five points give the one at index 2; four points give the midpoint of those at 1 and 2. An empty
// list gives the origin passed in.
template <typename List, typename Point, typename Midpoint>
Point middlePoint(const List& list, const Point& origin, Midpoint midpoint) {
  const auto& items = list.Items();
  const int32_t n = int32_t(items.size());
  if (n == 0) return origin;
  if (n % 2 == 1) return items[size_t((n - 1) / 2)];
  Point middle;
  midpoint(items[size_t(n / 2 - 1)], items[size_t(n / 2)], middle);
  return middle;
}

// One point is answered before the scan because n - 2 would then be -1, an invalid start. Squared
// distances are enough, as they rank the points in the same order as the distances.
template <typename List, typename Point, typename SquaredDistance>
int32_t nearestPointIndex(const List& list, const Point& point, bool compareLast, SquaredDistance squaredDistance) {
  const auto& items = list.Items();
  const int32_t n = int32_t(items.size());
  if (n == 0) return -1;
  if (n == 1) return 0;
  return nearestDownFrom(compareLast ? n - 1 : n - 2,
                         [&](int32_t i) { return squaredDistance(items[size_t(i)], point); });
}

// Empties through vider, reads, and calls the hook once per point appended as the
// list's append verb does.
template <typename List, typename Point>
void readPointList(List& list, std::vector<Point>& items, TStream& stream, t_ReelTypeEnum width) {
  int32_t count = readVectorCount<Point>(stream, width, [&] { list.vider(); });
  // The hook count is taken from the growth of the list and not from the count read: a width that
  // stores no values appends nothing, so the hook is then not called for points that do not exist.
  const int32_t before = list.Count();
  try {
    appendVectors(stream, width, count, items);
  } catch (...) {
    list.vider();
    throw;
  }
  invaliderPerPoint(list, list.Count() - before);
}

}  // namespace

// ---- t_liste_vect2

void t_liste_vect2::transfererFrom(const t_liste_vect2& p_source) { transferPointsFrom(*this, f_items, p_source); }

// Going from the last index down keeps each remaining index valid while the list shrinks. Each
// deletion calls the hook and one more call follows, so three points make four calls and an empty
// list makes one.
void t_liste_vect2::vider() {
  for (int32_t i = Count() - 1; i >= 0; --i) supprimer_element(i);
  invalider();
}

// The hook comes after the addition, so an override that looks at the list finds the new point in
// it. The other editing verbs keep the same order.
int32_t t_liste_vect2::Ajouter(const t_vect2& p_point) {
  int32_t index = add(p_point);
  invalider();
  return index;
}

void t_liste_vect2::inserer(const t_vect2& p_valeur, int32_t p_indice) {
  insertOrAppend(p_valeur, p_indice);
  invalider();
}

void t_liste_vect2::set_element(int32_t p_indice, const t_vect2& p_valeur) {
  setOrAppend(p_indice, p_valeur);
  invalider();
}

void t_liste_vect2::supprimer_element(int32_t p_indice) {
  remove(p_indice);
  invalider();
}

void t_liste_vect2::inverser() { reversePoints(*this); }

// Each product is built into a new point before set_element runs, so both coordinates are computed
// from the old values. The hook runs once per point, and not at all for an empty list.
void t_liste_vect2::Scale(const t_vect2& p_scaleFactor) {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_vect2& p = f_items[size_t(i)];
    set_element(i, {p[0] * p_scaleFactor[0], p[1] * p_scaleFactor[1]});
  }
}

void t_liste_vect2::Translate(const t_vect2& p_vector) {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_vect2& p = f_items[size_t(i)];
    set_element(i, {p[0] + p_vector[0], p[1] + p_vector[1]});
  }
}

void t_liste_vect2::Rotate(const t_vect2& p_center, float p_angleRad) {
  for (int32_t i = 0; i < Count(); ++i) {
    t_vect2 turned;
    rotation_autour_point_2d(p_center, f_items[size_t(i)], turned, p_angleRad);
    set_element(i, turned);
  }
}

// (1, 0) becomes (0, 1) when p_sensTrigo is true and (0, -1) otherwise. Both results come from the
// old pair, which set_element replaces only afterwards.
void t_liste_vect2::Rotate90(bool p_sensTrigo) {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_vect2& p = f_items[size_t(i)];
    set_element(i, p_sensTrigo ? t_vect2{-p[1], p[0]} : t_vect2{p[1], -p[0]});
  }
}

// The mirror is computed in double and rounded to single once: with p_hauteurY 5, y = 2 becomes 8.
void t_liste_vect2::SymetrieAxeX(float p_hauteurY) {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_vect2& p = f_items[size_t(i)];
    set_element(i, {p[0], float(2.0 * double(p_hauteurY) - double(p[1]))});
  }
}

void t_liste_vect2::SymetrieAxeY(float p_hauteurX) {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_vect2& p = f_items[size_t(i)];
    set_element(i, {float(2.0 * double(p_hauteurX) - double(p[0])), p[1]});
  }
}

// The descending order swaps the arguments of the same comparison, so NaN values, last when
// ascending, come first here.
void t_liste_vect2::trier(int32_t, bool p_ordreCroissant) {
  if (p_ordreCroissant) sort([](const t_vect2& a, const t_vect2& b) { return lessNaNLastVector(a[0], b[0]); });
  else sort([](const t_vect2& a, const t_vect2& b) { return lessNaNLastVector(b[0], a[0]); });
}

void t_liste_vect2::trierY(int32_t, bool p_ordreCroissant) {
  if (p_ordreCroissant) sort([](const t_vect2& a, const t_vect2& b) { return lessNaNLastVector(a[1], b[1]); });
  else sort([](const t_vect2& a, const t_vect2& b) { return lessNaNLastVector(b[1], a[1]); });
}

// A selection sort on the projection of each point onto the line from the first point to the
// second. For x values 0, 5, -2, 3 on a horizontal line the keys are 0, 25, -10, 15, and the list
// ends as -2, 0, 3, 5: a point behind the first one goes before it.
void t_liste_vect2::trierPointsAlignes(t_liste_indice& p_indices) {
  const int32_t n = Count();
  if (n < 2) return;
  // A copy, not a reference: the exchanges may move another point to position 0, and the keys must
  // keep being measured from the original start.
  const t_vect2 origin = f_items[0];
  t_vect2 direction;
  vecteur_2pts_2d(origin, f_items[1], direction);
  auto key = [&](int32_t i) {
    t_vect2 v;
    vecteur_2pts_2d(origin, f_items[size_t(i)], v);
    return produit_scalaire_2d(direction, v);
  };
  for (int32_t k = 0; k < n - 1; ++k) {
    int32_t m = k;
    float smallest = key(k);
    for (int32_t j = k + 1; j < n; ++j) {
      float kj = key(j);
      // The strict comparison keeps the earliest of equal keys, so a point already in place is not
      // exchanged with its equal.
      if (kj < smallest) {
        smallest = kj;
        m = j;
      }
    }
    if (m == k) continue;
    // p_indices is exchanged at the same two positions as the points, so entry i keeps describing
    // point i. All four values are read before the first write.
    int32_t indexK = p_indices.get_valeur(k);
    int32_t indexM = p_indices.get_valeur(m);
    t_vect2 pointK = f_items[size_t(k)];
    t_vect2 pointM = f_items[size_t(m)];
    set_element(k, pointM);
    set_element(m, pointK);
    p_indices.SET_valeur(k, indexM);
    p_indices.SET_valeur(m, indexK);
  }
}

// Fewer than three points are accepted without a test. With a chord of (4, 0), a segment of (-1,
// 2) has scalar product -4 and fails the list.
bool t_liste_vect2::IsBijectifVsCorde() const {
  const int32_t n = Count();
  if (n < 3) return true;
  t_vect2 chord;
  vecteur_2pts_2d(f_items.front(), f_items.back(), chord);
  for (int32_t k = 0; k + 1 < n; ++k) {
    t_vect2 segment;
    vecteur_2pts_2d(f_items[size_t(k)], f_items[size_t(k + 1)], segment);
    // Written as a negated > so that a zero product, from a repeated point or a segment square to
    // the chord, and a NaN are refused too. A list whose ends coincide has a null chord and is
    // refused as well.
    if (!(produit_scalaire_2d(chord, segment) > 0)) return false;
  }
  return true;
}

bool t_liste_vect2::IsSimilar(const t_liste_vect2& p_listeCompare, float p_seuil) const {
  // Equal counts are what allow the same index to be used in both lists below.
  if (Count() != p_listeCompare.Count()) return false;
  for (size_t i = 0; i < f_items.size(); ++i)
    if (!points_confondus_2d(f_items[i], p_listeCompare.f_items[i], p_seuil)) return false;
  return true;
}

t_vect2 t_liste_vect2::PointIndiceMilieu() const {
  return middlePoint(*this, origine_2d, [](const t_vect2& a, const t_vect2& b, t_vect2& m) { milieu_2d(a, b, m); });
}

// For an even count this is the upper of the two middle indices: 4 gives 2, and 5 gives 2 as well.
// An empty list also gives 0, so the caller must check the count before using it as an index.
int32_t t_liste_vect2::IndiceMilieu() const {
  const int32_t n = Count();
  if (n < 2) return 0;
  return n % 2 == 1 ? (n - 1) / 2 : n / 2;
}

int32_t t_liste_vect2::Rechercher_indice_coordX_la_plus_proche(float p_cible) const {
  if (f_items.empty()) return -1;
  return nearestDownFrom(Count() - 1, [&](int32_t i) { return absDifference(f_items[size_t(i)][0], p_cible); });
}

int32_t t_liste_vect2::Rechercher_indice_point_le_plus_proche(const t_vect2& p_point,
                                                              bool p_compareDernierPoint) const {
  return nearestPointIndex(*this, p_point, p_compareDernierPoint,
                           [](const t_vect2& a, const t_vect2& b) { return distance_carre_2d(a, b); });
}

namespace {

// Segments shorter than this (squared) offer no foot.
constexpr float kSegmentCarreMin = 1e-15f;

// Replaces `best` by the foot of P on segment AB when it lies strictly inside the segment
// and is nearer than `bestDistance`.
void tryFoot(const t_vect2& P, const t_vect2& A, const t_vect2& B, t_vect2& best, float& bestDistance) {
  t_vect2 d;
  vecteur_2pts_2d(A, B, d);
  // The projection needs a segment with a direction. The negated test also turns away a NaN
  // length.
  if (!(norme_carre_2d(d) > kSegmentCarreMin)) return;
  t_vect2 foot;
  projection_point_droite_2d(P, A, d, foot);
  t_vect2 toA, toB;
  vecteur_2pts_2d(foot, A, toA);
  vecteur_2pts_2d(foot, B, toB);
  // From a foot strictly between A and B the two ends lie in opposite directions, which makes the
  // product negative. It is zero on an end and positive beyond one; in those cases the vertex
  // already held in `best` stands.
  if (!(produit_scalaire_2d(toA, toB) < 0)) return;
  float distance = distance_carre_2d(P, foot);
  if (distance < bestDistance) {
    best = foot;
    bestDistance = distance;
  }
}

}  // namespace

// For the points (0, 0) and (10, 0) and a target of (4, 3), the nearest vertex is the first at
// squared distance 25. The foot (4, 0) gives 9 and replaces it.
t_vect2 t_liste_vect2::CoordPointLePlusProcheProjete(const t_vect2& p_point) const {
  const int32_t n = Count();
  if (n == 0) return origine_2d;
  int32_t nearest = 0;
  float bestDistance = distance_carre_2d(p_point, f_items[0]);
  for (int32_t i = 1; i < n; ++i) {
    float d = distance_carre_2d(p_point, f_items[size_t(i)]);
    // The strict comparison keeps the lower index when two vertices are equally near.
    if (d < bestDistance) {
      nearest = i;
      bestDistance = d;
    }
  }
  t_vect2 best = f_items[size_t(nearest)];
  // bestDistance passes through both calls, so the foot on the preceding segment must beat the
  // vertex and the foot on the following one. The index tests skip the segment that does not exist
  // at either end of the list.
  if (nearest < n - 1)
    tryFoot(p_point, f_items[size_t(nearest)], f_items[size_t(nearest + 1)], best, bestDistance);
  if (nearest > 0)
    tryFoot(p_point, f_items[size_t(nearest - 1)], f_items[size_t(nearest)], best, bestDistance);
  return best;
}

// The layout does not depend on the version argument, which is ignored here and in the other
// readers and writers of these lists.
void t_liste_vect2::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) {
  readPointList(*this, f_items, p_stream, p_reelType);
}

void t_liste_vect2::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) const {
  writeVectors(p_stream, p_reelType, f_items);
}

// ---- t_liste_vect3

void t_liste_vect3::transfererFrom(const t_liste_vect3& p_source) { transferPointsFrom(*this, f_items, p_source); }

// Clears the storage in one go, so the hook runs once whatever the count, unlike the 2D list.
void t_liste_vect3::vider() {
  clear();
  invalider();
}

int32_t t_liste_vect3::ajouter(const t_vect3& p_valeur) {
  int32_t index = add(p_valeur);
  invalider();
  return index;
}

void t_liste_vect3::inserer(const t_vect3& p_valeur, int32_t p_indice) {
  insertOrAppend(p_valeur, p_indice);
  invalider();
}

void t_liste_vect3::set_element(int32_t p_indice, const t_vect3& p_valeur) {
  setOrAppend(p_indice, p_valeur);
  invalider();
}

void t_liste_vect3::supprimer_element(int32_t p_indice) {
  remove(p_indice);
  invalider();
}

void t_liste_vect3::inverser() { reversePoints(*this); }

// With 10 points and 4 wanted the step is 2: indices 0, 2, 4, 6, 8 are kept, the last becomes 9,
// and one surplus point, index 4, is dropped to leave 0, 2, 6, 9.
void t_liste_vect3::sousEchantilloner(int32_t p_nbPointsSouhaites) {
  const int32_t n = Count();
  // The limit of n - 2 keeps the step at 1 or more, so the walk below always advances and ends.
  if (p_nbPointsSouhaites < 1 || p_nbPointsSouhaites > n - 2) return;
  // The indices kept: the running sum of the step, in single precision, rounded half to
  // even, while it stays within the list; the last one becomes the last point.
  const float step = float(double(n - 2) / double(p_nbPointsSouhaites));
  std::vector<t_vect3> kept;
  float sum = 0;
  for (;;) {
    double rounded = std::nearbyint(double(sum));
    // This bound is what makes the index valid. The first sum is 0, so at least one point is kept
    // and kept.back() below is defined.
    if (!(rounded <= double(n - 1))) break;
    kept.push_back(f_items[size_t(rounded)]);
    sum += step;
  }
  kept.back() = f_items.back();
  // Deleting the element at round(m / 2) of the list walked backwards: the same points
  // go as if the list had been refilled from its end.
  while (int32_t(kept.size()) > p_nbPointsSouhaites) {
    // Both halves of this depend on rounding half to even: 5 points give 2 from the end, so index
    // 2 goes; 7 points give 4 from the end, so index 2 goes again.
    const int32_t m = int32_t(kept.size());
    const int32_t fromEnd = int32_t(std::nearbyint(double(m) / 2.0));
    kept.erase(kept.begin() + (m - 1 - fromEnd));
  }
  // The result is built apart and moved in at the end, as the walk reads f_items throughout; the
  // hook then runs once for the whole change.
  f_items = std::move(kept);
  invalider();
}

t_vect3 t_liste_vect3::PointIndiceMilieu() const {
  return middlePoint(*this, origine_3d, [](const t_vect3& a, const t_vect3& b, t_vect3& m) { milieu_3d(a, b, m); });
}

int32_t t_liste_vect3::Rechercher_indice_point_le_plus_proche(const t_vect3& p_point,
                                                              bool p_compareDernierPoint) const {
  return nearestPointIndex(*this, p_point, p_compareDernierPoint,
                           [](const t_vect3& a, const t_vect3& b) { return distance_carre_3d(a, b); });
}

// The coordinate index is checked here because it is used directly as a subscript for each point.
int32_t t_liste_vect3::Rechercher_indice_point_le_plus_proche_Coord(int32_t p_indexCood, float p_valCoord) const {
  if (f_items.empty() || p_indexCood < 0 || p_indexCood > 2) return -1;
  return nearestDownFrom(Count() - 1, [&](int32_t i) {
    return absDifference(f_items[size_t(i)][size_t(p_indexCood)], p_valCoord);
  });
}

// The outputs are set before the empty test, so they hold defined values even when the result is
// false. The first point then seeds both bounds, so a list lying wholly away from zero does not
// get the origin in its range.
bool t_liste_vect3::GetRange(t_vect3& p_min, t_vect3& p_max) const {
  p_min = origine_3d;
  p_max = origine_3d;
  if (f_items.empty()) return false;
  p_min = p_max = f_items[0];
  for (const t_vect3& p : f_items) {
    for (size_t c = 0; c < 3; ++c) {
      if (p[c] < p_min[c]) p_min[c] = p[c];
      if (p[c] > p_max[c]) p_max[c] = p[c];
    }
  }
  return true;
}

// With centre 10 and scale 2, a coordinate of 13 becomes 16. The work is done in double and
// rounded to single once per coordinate.
void t_liste_vect3::ScaleFromCenter(float p_scale, const t_vect3& p_center) {
  for (t_vect3& p : f_items)
    for (size_t c = 0; c < 3; ++c)
      p[c] = float(double(p_center[c]) + double(p_scale) * (double(p[c]) - double(p_center[c])));
  invalider();
}

void t_liste_vect3::Scale(float p_scale) {
  for (t_vect3& p : f_items)
    for (float& v : p) v *= p_scale;
  invalider();
}

void t_liste_vect3::Scale(const t_vect3& p_scale) {
  for (t_vect3& p : f_items)
    for (size_t c = 0; c < 3; ++c) p[c] *= p_scale[c];
  invalider();
}

// Exchanging y and z alone would mirror the shape; negating x as well makes it a rotation, which
// keeps left and right as they were. The new point is complete before p is overwritten.
void t_liste_vect3::TransformZtoY() {
  for (t_vect3& p : f_items) p = {-p[0], p[2], p[1]};
  invalider();
}

void t_liste_vect3::Rotate180AroundY() {
  for (t_vect3& p : f_items) p = {-p[0], p[1], -p[2]};
  invalider();
}

// Unlike the 2D sorts this one calls the hook, since the order of the points has changed for a
// subclass too. Descending order puts NaN values first.
void t_liste_vect3::trier(bool p_ordreCroissant) {
  if (p_ordreCroissant) sort([](const t_vect3& a, const t_vect3& b) { return lessNaNLastVector(a[0], b[0]); });
  else sort([](const t_vect3& a, const t_vect3& b) { return lessNaNLastVector(b[0], a[0]); });
  invalider();
}

// The new list has its points in the same order, so an index in one is valid in the other. The
// caller owns it, and later changes to either do not reach the other.
std::unique_ptr<t_liste_vect2> t_liste_vect3::CreerListe2d(int32_t p_mode) const {
  // Which two coordinates make the plane point; an unknown mode keeps x and y.
  size_t first = 0, second = 1;
  if (p_mode == 1) second = 2;
  else if (p_mode == 2) first = 1, second = 2;
  auto list = std::make_unique<t_liste_vect2>();
  list->SetCapacity(Count());
  for (const t_vect3& p : f_items) list->Ajouter({p[first], p[second]});
  return list;
}

void t_liste_vect3::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) {
  readPointList(*this, f_items, p_stream, p_reelType);
}

void t_liste_vect3::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) const {
  writeVectors(p_stream, p_reelType, f_items);
}

// ---- the other vector and matrix lists

void t_liste_vect4::trier_Indice0() {
  sort([](const t_vect4& a, const t_vect4& b) { return lessNaNLastVector(a[0], b[0]); });
}

void t_liste_vect4::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) {
  readPlainVectors(p_stream, p_reelType, f_items);
}

void t_liste_vect4::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) const {
  writeVectors(p_stream, p_reelType, f_items);
}

void t_liste_vect5::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) {
  readPlainVectors(p_stream, p_reelType, f_items);
}

void t_liste_vect5::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) const {
  writeVectors(p_stream, p_reelType, f_items);
}

// A matrix is treated as one run of floats like the vectors, so the shared reader serves it
// unchanged.
void t_liste_mat33::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) {
  readPlainVectors(p_stream, p_reelType, f_items);
}

void t_liste_mat33::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8&) const {
  writeVectors(p_stream, p_reelType, f_items);
}

// ---- t_liste_PointsAndQuats

bool t_liste_PointsAndQuats::FindPointFast(int32_t p_id, t_vect3& pv_point) const {
  // The identifier is itself the index into the map, and the value found there is the position in
  // f_listePoints. With a map of {-1, 0, 1}, identifier 2 leads to position 1 and identifier 0 has
  // no point. On false pv_point is left as it was.
  if (p_id < 0 || p_id >= f_listeIndicePointsIds.Count()) return false;
  int32_t position = f_listeIndicePointsIds.get_valeur(p_id);
  if (position < 0) return false;
  // The map must be kept in step with f_listePoints: after points are removed or reordered, an old
  // position would lead to another point.
  pv_point = f_listePoints.get_element(position);
  return true;
}

// Works as FindPointFast does, but with its own map, so an identifier may have a point and no
// quaternion, or the reverse.
bool t_liste_PointsAndQuats::FindQuatFast(int32_t p_id, t_vect4& pv_quat) const {
  if (p_id < 0 || p_id >= f_listeIndiceQuatsIds.Count()) return false;
  int32_t position = f_listeIndiceQuatsIds.get_valeur(p_id);
  if (position < 0) return false;
  pv_quat = f_listeQuats.get_element(position);
  return true;
}
