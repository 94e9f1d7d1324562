/*
 * Checks the reading of a binary container that holds named byte entries and named text lists. A
 * writer local to the tests builds the container in memory and notes where each part landed, so
 * that a test can overwrite one field and see which look-up it breaks. The header gives the
 * positions of the entry index and of the text lists, and each look-up starts from it. Damage
 * gives nil or false in the look-ups, while reading a short header directly raises a read error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "measure/commandes/sail_spec_container.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace sail_spec_container_test {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

struct t_Entree {
  std::string nom;
  // Raw content kept in a string; its size, not a terminator, gives the length written.
  std::string octets;
};
struct t_ListeNommee {
  std::string nom;
  Lines lignes;
};

// Where the writer put each part, for the damage cases.
struct t_Plan {
  size_t positionIndex = 0;   // of the Int64 that gives the index position
  size_t positionTextes = 0;  // of the Int64 that gives the text-list position
  size_t index = 0;           // the entry count
  size_t decalages = 0;       // the first offset
  size_t premiereEntree = 0;  // the first entry's byte count
  size_t textes = 0;          // the list count
};

// A container as the library holds it: the entry index, the entries after it, then the
// text lists.
Bytes EcrireConteneur(const char* p_version, const std::vector<t_Entree>& p_entrees,
                      const std::vector<t_ListeNommee>& p_listes, t_Plan* pv_plan = nullptr) {
  TMemoryStream s;
  t_Plan plan;
  const t_chaine8 version(p_version);
  // The stamp takes nine bytes, so the two positions start at 9, or at 10 when the width byte
  // follows.
  s.WriteBuffer(version.chars.data(), 9);
  // Only stamps later than 22092024 carry this byte; that stamp itself does not. It shifts the
  // rest of the header by one.
  if (VersionPosterieureA("22092024", version)) WriteByteToStream(s, 2);
  plan.positionIndex = size_t(s.Position());
  // Zero holds the place: the index and text-list positions are known only once those parts are
  // written, and they are filled in at the end.
  WriteInt64ToStream(s, 0);
  plan.positionTextes = size_t(s.Position());
  WriteInt64ToStream(s, 0);

  plan.index = size_t(s.Position());
  WriteIntegerToStream(s, int32_t(p_entrees.size()));
  // The names come together before the offsets, so entry i is found by taking the i-th of each.
  for (const t_Entree& e : p_entrees) WriteStringAsShortStringToStream(s, e.nom);
  plan.decalages = size_t(s.Position());
  // Offsets count from the first entry's byte count, not from the start of the stream. Each entry
  // takes 8 bytes for its size plus its content: "design bytes" has 12, so kEntrees gives 0, 20
  // and 28.
  int64_t decalage = 0;
  for (const t_Entree& e : p_entrees) {
    WriteInt64ToStream(s, decalage);
    decalage += 8 + int64_t(e.octets.size());
  }
  plan.premiereEntree = size_t(s.Position());
  for (const t_Entree& e : p_entrees) {
    WriteInt64ToStream(s, int64_t(e.octets.size()));
    s.WriteBuffer(e.octets.data(), int64_t(e.octets.size()));
  }

  plan.textes = size_t(s.Position());
  WriteIntegerToStream(s, int32_t(p_listes.size()));
  for (const t_ListeNommee& l : p_listes) {
    WriteStringAsShortStringToStream(s, l.nom);
    TStringList lignes;
    for (const std::string& ligne : l.lignes) lignes.Add(ligne);
    // The lines are written as one object that begins with its size, which is the field the
    // list-size damage overwrites.
    EcrireObjetDansStream(lignes, s);
  }
  // Goes back to the two reserved fields. They are adjacent, so the second write lands on the
  // text-list position without another seek.
  s.SetPosition(int64_t(plan.positionIndex));
  WriteInt64ToStream(s, int64_t(plan.index));
  WriteInt64ToStream(s, int64_t(plan.textes));
  if (pv_plan) *pv_plan = plan;
  return s.Bytes();
}

// Includes an entry without content and an accented name, for the look-ups that must tell empty
// from absent and ignore the case of é.
const std::vector<t_Entree> kEntrees{{"Mould", "design bytes"}, {"Empty", ""}, {"Plan é", "plan"}};
const std::vector<t_ListeNommee> kListes{{"IRC", {"rule 1", "rule 2"}}, {"Rules", {"a", "", "c"}}};

std::unique_ptr<TMemoryStream> Flux(const Bytes& p_octets) {
  auto s = std::make_unique<TMemoryStream>();
  s->WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  // Writing leaves the position at the end, so it is put back to the start for readers that begin
  // at the current position.
  s->SetPosition(0);
  return s;
}

std::string Texte(const TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

// Overwrites eight bytes in place without a bounds check: p_position + 8 must not pass the end.
// memcpy is used because the field may lie at an unaligned position.
void PoserI64(Bytes& pv_octets, size_t p_position, int64_t p_valeur) {
  std::memcpy(pv_octets.data() + p_position, &p_valeur, 8);
}
void PoserI32(Bytes& pv_octets, size_t p_position, int32_t p_valeur) {
  std::memcpy(pv_octets.data() + p_position, &p_valeur, 4);
}

TEST(SailSpecContainer, TheHeaderHasTheWidthByteOnlyAfterItsStamp) {
  for (const char* version : {"22092024", "23092024", "01012010"}) {
    SCOPED_TRACE(version);
    t_Plan plan;
    const auto s = Flux(EcrireConteneur(version, kEntrees, kListes, &plan));
    const t_SailSpecContainerHeader h = ReadSailSpecContainerHeader(*s);
    // Of the three stamps only 23092024 is past the limit. The limit itself is tested to pin the
    // comparison as strict.
    const bool octet = std::string(version) == "23092024";
    EXPECT_EQ(h.version.Text(), version);
    // Without the byte in the stream the field reads 0.
    EXPECT_EQ(h.reelType, octet ? 2 : 0);
    EXPECT_EQ(plan.positionIndex, octet ? 10u : 9u);
    EXPECT_EQ(h.indexPosition, int64_t(plan.index));
    EXPECT_EQ(h.textListsPosition, int64_t(plan.textes));
    // Both look-ups read the header from the start whatever the position.
    s->SetPosition(5);
    const auto e = ExtractSailSpecEntryStream("Mould", *s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Texte(*e), "design bytes");
    // The end of the stream is the hardest starting point, as nothing could be read from there
    // without seeking first.
    s->SetPosition(s->Size());
    TStringList l;
    EXPECT_TRUE(ReadSailSpecNamedListFromStream("Rules", *s, l));
  }
}

TEST(SailSpecContainer, EntriesAreFoundIgnoringCase) {
  const auto s = Flux(EcrireConteneur("06112024", kEntrees, kListes));
  for (const char* nom : {"Mould", "MOULD", "mould"}) {
    const auto e = ExtractSailSpecEntryStream(nom, *s);
    ASSERT_NE(e, nullptr) << nom;
    EXPECT_EQ(Texte(*e), "design bytes");
    // The entry comes back as a stream of its own, ready to be read from its start.
    EXPECT_EQ(e->Position(), 0);
  }
  const auto accent = ExtractSailSpecEntryStream("PLAN É", *s);
  ASSERT_NE(accent, nullptr);
  EXPECT_EQ(Texte(*accent), "plan");
  // An entry without content is found and gives a stream of size 0; nullptr is kept for names that
  // are absent.
  const auto vide = ExtractSailSpecEntryStream("empty", *s);
  ASSERT_NE(vide, nullptr);
  EXPECT_EQ(vide->Size(), 0);
  EXPECT_EQ(ExtractSailSpecEntryStream("Mould2", *s), nullptr);
  EXPECT_EQ(ExtractSailSpecEntryStream("", *s), nullptr);
}

TEST(SailSpecContainer, TextListsAreFoundByTheirExactName) {
  const auto s = Flux(EcrireConteneur("06112024", kEntrees, kListes));
  TStringList l;
  ASSERT_TRUE(ReadSailSpecNamedListFromStream("Rules", *s, l));
  EXPECT_EQ(l.Lines(), (Lines{"a", "", "c"}));
  // The same list object is used again: its earlier lines are replaced, not added to.
  ASSERT_TRUE(ReadSailSpecNamedListFromStream("IRC", *s, l));
  EXPECT_EQ(l.Lines(), (Lines{"rule 1", "rule 2"}));
  // Unlike entry names, list names must match in case and length, down to a trailing space. A miss
  // leaves the caller's list as it was.
  for (const char* nom : {"rules", "RULES", "Rule", "Rules "}) {
    SCOPED_TRACE(nom);
    TStringList garde;
    garde.Add("kept");
    EXPECT_FALSE(ReadSailSpecNamedListFromStream(nom, *s, garde));
    EXPECT_EQ(garde.Lines(), Lines{"kept"});
  }
}

TEST(SailSpecContainer, ATextListWithoutLinesReadsEmpty) {
  const auto s = Flux(EcrireConteneur("06112024", {}, {{"Blank", {}}, {"Next", {"n"}}}));
  TStringList l;
  l.Add("old");
  ASSERT_TRUE(ReadSailSpecNamedListFromStream("Blank", *s, l));
  EXPECT_EQ(l.Count(), 0);
  // Next lies after the list without lines, so finding it shows that the empty list is stepped
  // over correctly.
  ASSERT_TRUE(ReadSailSpecNamedListFromStream("Next", *s, l));
  EXPECT_EQ(l.Lines(), Lines{"n"});
  // Entries and text lists are separate sets of names; a list name does not find an entry.
  EXPECT_EQ(ExtractSailSpecEntryStream("Blank", *s), nullptr);
}

// Each damage, applied to a good container, breaks the entry look-up (nil), the text-list
// look-up (false, the list unchanged) or both; the other one still reads. No damage
// allocates the size it claims.
struct t_Degat {
  const char* nom;
  // True when the entry look-up must fail under this damage; listes says the same for the
  // text-list look-up.
  bool entrees;
  bool listes;
  std::function<void(Bytes&, const t_Plan&)> appliquer;
};

TEST(SailSpecContainer, DamagedContainersGiveNilOrFalse) {
  // Each row changes one field or cuts the bytes. In the list-size row, 4 skips the list count and
  // 256 the first list's fixed-size name, which leads to its size. INT64_MAX as an offset also
  // covers a sum that would overflow when added to a base.
  const t_Degat degats[] = {
      {"index position past the end", true, false,
       [](Bytes& b, const t_Plan& p) { PoserI64(b, p.positionIndex, int64_t(b.size()) + 1); }},
      {"index position negative", true, false, [](Bytes& b, const t_Plan& p) { PoserI64(b, p.positionIndex, -8); }},
      {"text-list position past the end", false, true,
       [](Bytes& b, const t_Plan& p) { PoserI64(b, p.positionTextes, int64_t(b.size()) + 100); }},
      {"text-list position negative", false, true,
       [](Bytes& b, const t_Plan& p) { PoserI64(b, p.positionTextes, INT64_MIN); }},
      {"entry count negative", true, false, [](Bytes& b, const t_Plan& p) { PoserI32(b, p.index, -1); }},
      {"entry count beyond the stream", true, false,
       [](Bytes& b, const t_Plan& p) { PoserI32(b, p.index, INT32_MAX); }},
      {"list count negative", false, true, [](Bytes& b, const t_Plan& p) { PoserI32(b, p.textes, -3); }},
      {"list count beyond the stream", false, true,
       [](Bytes& b, const t_Plan& p) { PoserI32(b, p.textes, 1000000); }},
      {"offset past the end", true, false, [](Bytes& b, const t_Plan& p) { PoserI64(b, p.decalages, INT64_MAX); }},
      {"offset negative", true, false, [](Bytes& b, const t_Plan& p) { PoserI64(b, p.decalages, -1); }},
      {"entry size past the end", true, false,
       [](Bytes& b, const t_Plan& p) { PoserI64(b, p.premiereEntree, int64_t(1) << 40); }},
      {"entry size negative", true, false, [](Bytes& b, const t_Plan& p) { PoserI64(b, p.premiereEntree, -5); }},
      {"list size past the end", false, true,
       [](Bytes& b, const t_Plan& p) { PoserI64(b, p.textes + 4 + 256, int64_t(1) << 40); }},
      {"index cut short", true, true, [](Bytes& b, const t_Plan& p) { b.resize(p.decalages + 4); }},
      {"header cut short", true, true, [](Bytes& b, const t_Plan&) { b.resize(12); }},
      {"stamp not a date", true, true, [](Bytes& b, const t_Plan&) { b[0] = 'x'; }},
      {"empty stream", true, true, [](Bytes& b, const t_Plan&) { b.clear(); }},
  };
  for (const t_Degat& d : degats) {
    SCOPED_TRACE(d.nom);
    t_Plan plan;
    // Only one list is written, so the size that the list damage overwrites belongs to IRC, the
    // list looked up below.
    Bytes octets = EcrireConteneur("06112024", kEntrees, {{"IRC", {"rule 1"}}}, &plan);
    d.appliquer(octets, plan);
    const auto s = Flux(octets);
    const auto e = ExtractSailSpecEntryStream("Mould", *s);
    EXPECT_EQ(e == nullptr, d.entrees);
    // A look-up that survives must still return the right bytes, not merely something other than
    // null.
    if (e) { EXPECT_EQ(Texte(*e), "design bytes"); }
    TStringList l;
    l.Add("kept");
    EXPECT_EQ(ReadSailSpecNamedListFromStream("IRC", *s, l), !d.listes);
    EXPECT_EQ(l.Lines(), d.listes ? Lines{"kept"} : Lines{"rule 1"});
  }
}

TEST(SailSpecContainer, AShortHeaderRaisesTheReadError) {
  const Bytes octets = EcrireConteneur("23092024", kEntrees, kListes);
  // The header is 26 bytes here: 9 for the stamp, 1 for the width, 8 for each position. The cuts
  // fall before anything, inside the stamp, before the width byte, inside the index position and
  // one byte before the end.
  for (size_t n : {size_t(0), size_t(8), size_t(9), size_t(17), size_t(25)}) {
    SCOPED_TRACE(n);
    const auto s = Flux(Bytes(octets.begin(), octets.begin() + long(n)));
    EXPECT_THROW(ReadSailSpecContainerHeader(*s), EReadError);
  }
  // Exactly the header and nothing after it. Reading succeeds although the text-list position
  // points past the end, so checking the positions is left to the look-ups.
  const auto s = Flux(Bytes(octets.begin(), octets.begin() + 26));
  EXPECT_NO_THROW(ReadSailSpecContainerHeader(*s));
}

}  // namespace sail_spec_container_test
