// Panel groups: the list verbs and the UTF-16 stream.

#include <gtest/gtest.h>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_groupeLaize.h"

namespace groupe_laize_test {

namespace {

constexpr const char* kStamp = "01015000";

// Serializes with the single-precision width and returns the raw bytes, so the tests can compare
// the format byte by byte.
std::vector<uint8_t> Ecrire(const t_liste_GroupeLaize& l) {
  TMemoryStream s;
  l.ecrire_sur_stream(s, kStamp, rtSingle);
  return s.Bytes();
}

// Reads a list back and also checks that the reader stopped exactly at the end, so each test that
// goes through here proves that no byte is left over. The bytes are taken by value because the
// stream takes them over by move.
std::unique_ptr<t_liste_GroupeLaize> Lire(std::vector<uint8_t> octets, const t_chaine8& stamp = kStamp) {
  TMemoryStream s;
  s.SetBytes(std::move(octets));
  auto l = t_liste_GroupeLaize::LoadFromStream(s, stamp, rtSingle);
  EXPECT_EQ(s.Position(), s.Size());
  return l;
}

}  // namespace

TEST(GroupeLaize, SetElementAppendsPastTheEndAndRenamesInside) {
  t_liste_GroupeLaize l;
  // Index 5 on an empty list does not leave a gap: "A" lands at 0. Index 1 then equals the count,
  // so "B" is appended too, and index 0 exists by now, so "C" replaces "A".
  l.set_element(5, "A");
  l.set_element(1, "B");
  l.set_element(0, "C");
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_element(0).nom, "C");
  EXPECT_EQ(l.get_element(1).nom, "B");
  l.supprimer_element(0);
  EXPECT_EQ(l.get_element(0).nom, "B");
  EXPECT_THROW(l.get_element(1), EListError);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(GroupeLaize, StreamBytes) {
  t_liste_GroupeLaize vide;
  EXPECT_EQ(Ecrire(vide), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(Lire({0, 0, 0, 0})->Count(), 0);

  t_liste_GroupeLaize l;
  l.set_element(0, "");
  l.set_element(1, "A\xF0\x9F\x98\x80");  // A and a character outside the basic plane
  // Little-endian throughout: the count 2, then a length 0 with no characters, then a length 3.
  // Lengths count UTF-16 units, not characters: 'A' is one unit and the emoji is the surrogate
  // pair D83D DE00.
  const std::vector<uint8_t> attendu = {2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 'A', 0, 0x3D, 0xD8, 0x00, 0xDE};
  EXPECT_EQ(Ecrire(l), attendu);
  const auto lue = Lire(attendu);
  ASSERT_EQ(lue->Count(), 2);
  EXPECT_EQ(lue->get_element(0).nom, "");
  EXPECT_EQ(lue->get_element(1).nom, "A\xF0\x9F\x98\x80");
}

TEST(GroupeLaize, OldStampsReadNothingAndKeepTheList) {
  const std::vector<uint8_t> octets = {1, 0, 0, 0, 1, 0, 0, 0, 'N', 0};
  t_liste_GroupeLaize l;
  l.set_element(0, "Kept");
  TMemoryStream s;
  s.SetBytes(std::vector<uint8_t>(octets));
  // Nothing is consumed for this stamp, so the position stays at 0 and the second read below can
  // use the same stream without rewinding it.
  l.Lire_stream(s, "31022002", rtSingle);
  EXPECT_EQ(s.Position(), 0);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.get_element(0).nom, "Kept");

  // From this stamp on the list is read, and the groups read replace "Kept" instead of being added
  // after it.
  l.Lire_stream(s, "01032002", rtSingle);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.get_element(0).nom, "N");
}

TEST(GroupeLaize, BadInput) {
  EXPECT_EQ(Lire({0xFF, 0xFF, 0xFF, 0xFF})->Count(), 0);  // n = -1
  // k = -2 gives an empty name.
  const auto l = Lire({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
  ASSERT_EQ(l->Count(), 1);
  EXPECT_EQ(l->get_element(0).nom, "");
  // Each input must raise the read error, not return a partial list. The first claims 16 groups,
  // whose length fields alone would take 64 bytes; the last ends inside the count itself.
  for (const std::vector<uint8_t>& octets : std::vector<std::vector<uint8_t>>{
           {0x10, 0, 0, 0, 0, 0, 0, 0},     // 16 groups in 4 bytes
           {1, 0, 0, 0, 0, 0, 0, 0x10, 'A'},  // a name longer than the stream
           {1, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 'B'},  // truncated
           {1, 0}}) {
    TMemoryStream s;
    s.SetBytes(std::vector<uint8_t>(octets));
    EXPECT_THROW(t_liste_GroupeLaize::LoadFromStream(s, kStamp, rtSingle), EReadError);
  }
}

}  // namespace groupe_laize_test
