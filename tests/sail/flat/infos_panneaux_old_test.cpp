// The old panel infos of the design stream.

#include <gtest/gtest.h>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/flat/infos_panneaux_old.h"

namespace infos_panneaux_old_test {

namespace {

// Takes ints so that a list can mix characters, small numbers and values such as 0xFF without
// narrowing errors; each is cut to its low eight bits.
std::vector<uint8_t> octets(std::initializer_list<int> p_valeurs) {
  std::vector<uint8_t> out;
  for (int v : p_valeurs) out.push_back(uint8_t(v));
  return out;
}

// Copies the records out in index order, so that a whole list can be compared with == and a
// failure shows every record.
std::vector<t_infoPanneauOld> contenu(const t_liste_InfopanneauxOld& p_liste) {
  std::vector<t_infoPanneauOld> out;
  for (int32_t i = 0; i < p_liste.Count(); ++i) out.push_back(p_liste.get_element(i));
  return out;
}

}  // namespace

TEST(OldPanelInfos, OutsideTheListGivesAnEmptyRecord) {
  t_liste_InfopanneauxOld liste;
  liste.Ajouter_element(3, 7, "Foot");
  EXPECT_EQ(liste.get_element(0), (t_infoPanneauOld{"Foot", 3, 7}));
  // Index 1 equals Count here, so it is already outside. Reading outside yields a blank record
  // with -1 in both numbers, whereas deleting outside raises EListError.
  EXPECT_EQ(liste.get_element(1), (t_infoPanneauOld{"", -1, -1}));
  EXPECT_EQ(liste.get_element(-1), (t_infoPanneauOld{"", -1, -1}));
  liste.supprimer_element(0);
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_THROW(liste.supprimer_element(0), EListError);
}

TEST(OldPanelInfos, WritesExactBytesWhateverTheRealWidth) {
  t_liste_InfopanneauxOld liste;
  liste.Ajouter_element(5, -2, "Abc");
  // Little-endian layout: record count, name length in 16-bit units, the units, then the two
  // integers. -2 becomes FE FF FF FF. That is 4 + 4 + 6 + 4 + 4 = 22 bytes.
  const std::vector<uint8_t> attendu =
      octets({1, 0, 0, 0, 3, 0, 0, 0, 'A', 0, 'b', 0, 'c', 0, 5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    liste.ecrire_sur_stream(s, "01032002", largeur);
    EXPECT_EQ(s.Bytes(), attendu) << int(largeur);
  }
}

TEST(OldPanelInfos, TheBlockIsGatedByItsStamp) {
  TMemoryStream vide;
  t_liste_InfopanneauxOld liste;
  liste.Ajouter_element(1, 1, "Kept");
  // As plain text 31022002 sorts after 01032002, yet it is the one refused. Taken as day, month,
  // year it comes earlier, so the stamp must not be compared as plain text.
  liste.ecrire_sur_stream(vide, "31022002", rtSingle);
  EXPECT_EQ(vide.Size(), 0);

  TMemoryStream s;
  s.SetBytes(octets({1, 0, 0, 0, 1, 0, 0, 0, 'N', 0, 9, 0, 0, 0, 4, 0, 0, 0}));
  liste.Lire_stream(s, "31022002", rtSingle);
  // A refused stamp consumes no bytes and leaves the list as it was; the same stream can then be
  // read from its start.
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(contenu(liste), (std::vector<t_infoPanneauOld>{{"Kept", 1, 1}}));

  liste.Lire_stream(s, "01032002", rtSingle);
  // 4 + (4 + 2 + 8) = 18 bytes. Reading replaces the content, so "Kept" is gone.
  EXPECT_EQ(s.Position(), 18);
  EXPECT_EQ(contenu(liste), (std::vector<t_infoPanneauOld>{{"N", 9, 4}}));
}

TEST(OldPanelInfos, NamesRoundTripAsUtf16CodeUnits) {
  t_liste_InfopanneauxOld liste;
  liste.Ajouter_element(1, 10, "Têté");
  liste.Ajouter_element(2, 20, "");
  liste.Ajouter_element(3, 30, "a\xF0\x9F\x98\x80");  // U+1F600, a surrogate pair
  TMemoryStream s;
  liste.ecrire_sur_stream(s, "15062024", rtDouble);
  // 4 + (4 + 8 + 8) + (4 + 0 + 8) + (4 + 6 + 8)
  EXPECT_EQ(s.Size(), 4 + 20 + 12 + 18);
  const std::vector<uint8_t>& b = s.Bytes();
  EXPECT_EQ(b[4], 4);       // "Têté": four code units
  EXPECT_EQ(b[10], 0xEA);   // ê as U+00EA
  // The first record fills bytes 4 to 23 and the second 24 to 35, so the third one's length is at
  // 36, its "a" at 40 and its high surrogate at 42.
  EXPECT_EQ(b[36], 3);      // "a" and a surrogate pair
  EXPECT_EQ(b[42], 0x3D);   // high surrogate D83D
  EXPECT_EQ(b[43], 0xD8);

  t_liste_InfopanneauxOld relue;
  relue.Ajouter_element(99, 99, "old");
  s.SetPosition(0);
  relue.Lire_stream(s, "15062024", rtExtended);
  EXPECT_EQ(contenu(relue), contenu(liste));
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(OldPanelInfos, NegativeNameLengthReadsAnEmptyName) {
  TMemoryStream s;
  // The length is -1. No name bytes are consumed, so 7 and 8 are taken from directly behind it.
  s.SetBytes(octets({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 8, 0, 0, 0}));
  t_liste_InfopanneauxOld liste;
  liste.Lire_stream(s, "01032002", rtSingle);
  EXPECT_EQ(contenu(liste), (std::vector<t_infoPanneauOld>{{"", 7, 8}}));
}

TEST(OldPanelInfos, CountsLargerThanTheStreamAreTheReadError) {
  struct Cas {
    const char* nom;
    std::vector<uint8_t> donnees;
  };
  // In the second case the 12 bytes hold exactly one record with an empty name, so the second
  // record is missing. In the fifth, 5 units need 10 bytes and only 8 remain.
  const Cas cas[] = {
      {"record count", octets({0xFF, 0xFF, 0xFF, 0x7F})},
      {"two records in 12 bytes", octets({2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0})},
      {"negative count", octets({0xFE, 0xFF, 0xFF, 0xFF})},
      {"name length", octets({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0})},
      {"name one unit short", octets({1, 0, 0, 0, 5, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 2, 0})},
      {"truncated integers", octets({1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0})},
  };
  for (const Cas& c : cas) {
    TMemoryStream s;
    s.SetBytes(std::vector<uint8_t>(c.donnees));
    t_liste_InfopanneauxOld liste;
    EXPECT_THROW(liste.Lire_stream(s, "01032002", rtSingle), EReadError) << c.nom;
  }
}

}  // namespace infos_panneaux_old_test
