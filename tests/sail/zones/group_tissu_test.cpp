// Fabric groups: look-ups by name, free names, equality and the stream.

#include <gtest/gtest.h>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace group_tissu_test {

namespace {

// Checks lists of fabric groups: editing by index, finding an unused name, comparing, and saving
// at several version stamps. A filled record is put in a list, the list is written to bytes, and
// the bytes are read into a new list, with the number of bytes left over showing whether the
// reader kept in step with the writer. The stamp decides which fields are stored and is not part
// of the bytes, so the reader must be given the one used for writing. The stamp declared here is
// later than the gates under test, so the full record is stored.
constexpr const char* kStamp = "01015000";

// The alpha of 100 and specular of 50 differ from the fallback values 204 and 242 that older
// stamps give, so a lost field shows. The bytes of the default colour differ from one another,
// which reveals a wrong byte order.
t_groupTissu Groupe(const std::string& nom, int32_t couleur = 0x00FF8040) {
  t_groupTissu g;
  g.nom = nom;
  g.tissu = "Dacron 8oz";
  g.nomCouleur = "Orange";
  g.couleur = couleur;
  g.couleurAlpha = 100;
  g.couleurSpec = 50;
  return g;
}

std::vector<uint8_t> Ecrire(const t_listeGroupTissu& l, const t_chaine8& stamp) {
  TMemoryStream s;
  l.ecrire_sur_stream(s, stamp, rtDouble);
  return s.Bytes();
}

std::unique_ptr<t_listeGroupTissu> Lire(std::vector<uint8_t> octets, const t_chaine8& stamp,
                                        int64_t* pv_reste = nullptr) {
  TMemoryStream s;
  s.SetBytes(std::move(octets));
  auto l = t_listeGroupTissu::LoadFromStream(s, stamp, rtDouble);
  // Left unset when the read throws, as the exception leaves before this line.
  if (pv_reste) *pv_reste = s.Size() - s.Position();
  return l;
}

}  // namespace

TEST(GroupTissu, ListVerbs) {
  t_listeGroupTissu l;
  EXPECT_EQ(l.Ajouter(Groupe("A")), 0);
  l.set_GroupTissu(1, Groupe("B"));  // at the count: appends
  l.set_GroupTissu(0, Groupe("C"));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_GroupTissu(0).nom, "C");
  EXPECT_EQ(l.get_GroupTissu(1).nom, "B");
  l.supprimer(0);
  // Removal closes the gap, so the former index 1 is now index 0.
  EXPECT_EQ(l.get_GroupTissu(0).nom, "B");
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(GroupTissu, FreeNamesEndWithUnderscores) {
  t_listeGroupTissu l;
  // An underscore is added even though "r" itself is free.
  EXPECT_EQ(l.TrouveNomGroupUnique("r"), "r_");
  l.Ajouter(Groupe("r_"));
  l.Ajouter(Groupe("R__"));
  // The comparison ignores case: "R__" also blocks "r__", so the search goes on to three
  // underscores.
  EXPECT_EQ(l.TrouveNomGroupUnique("r"), "r___");
  EXPECT_EQ(l.TrouveNomGroupUnique("\xC3\xA9"), "\xC3\xA9_");
  l.Ajouter(Groupe("\xC3\x89_"));  // É_ clashes with é_
  EXPECT_EQ(l.TrouveNomGroupUnique("\xC3\xA9"), "\xC3\xA9__");
}

TEST(GroupTissu, FreeNamesStayShortStrings) {
  // A long root is shortened at its end so that the name can be saved and is unused.
  t_listeGroupTissu l;
  const std::string racine(255, 'x');
  // A name holds at most 255 characters, so one x gives way to the underscore: 254 + 1.
  EXPECT_EQ(l.TrouveNomGroupUnique(racine), std::string(254, 'x') + "_");
  l.Ajouter(Groupe(std::string(254, 'x') + "_"));
  // A second underscore costs a second x: 253 + 2.
  EXPECT_EQ(l.TrouveNomGroupUnique(racine), std::string(253, 'x') + "__");
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  const std::string nom = l.TrouveNomGroupUnique(accents);
  // The limit counts characters, not bytes: this root has 300 characters in 600 bytes, and cutting
  // by bytes could split an accented letter.
  EXPECT_EQ(Utf8Length(nom), 255u);
  EXPECT_EQ(nom.back(), '_');
  // A root made of underscores exhausts every run of them: a numbered name instead.
  t_listeGroupTissu tirets;
  for (size_t n = 1; n <= 255; ++n) tirets.Ajouter(Groupe(std::string(n, '_')));
  const std::string numerote = tirets.TrouveNomGroupUnique(std::string(300, '_'));
  // The digit needs room as well: 253 underscores plus "_1" make 255 characters.
  EXPECT_EQ(numerote, std::string(253, '_') + "_1");
  EXPECT_EQ(tirets.indexGroupe(numerote), -1);
}

TEST(GroupTissu, IsEqualTrimsWhereIndexGroupeDoesNot) {
  t_listeGroupTissu l;
  l.Ajouter(Groupe("Main"));
  t_groupTissu autre = Groupe(" mAIN \t");
  autre.tissu = "DACRON 8OZ\r\n";
  autre.nomCouleur = " orange";
  // Case and outer blanks, tabs and line ends are ignored in the three texts. The name look-up
  // below ignores case alone, so "Main " is not found.
  EXPECT_TRUE(l.IsEqual(0, autre));
  EXPECT_EQ(l.indexGroupe("MAIN"), 0);
  EXPECT_EQ(l.indexGroupe("Main "), -1);
  // One step in a numeric field is enough to make two groups differ.
  autre.couleurSpec = 51;
  EXPECT_FALSE(l.IsEqual(0, autre));
  EXPECT_FALSE(l.IsEqual(0, Groupe("Main", 0x00FF8041)));
  EXPECT_FALSE(l.IsEqual(0, Groupe("Mains")));
}

TEST(GroupTissu, StreamRoundTripAndBytes) {
  t_listeGroupTissu l;
  l.Ajouter(Groupe("Main"));
  l.Ajouter(Groupe("Jib", 0x112233));
  const std::vector<uint8_t> octets = Ecrire(l, kStamp);
  // A 4-byte count, then 774 bytes per group: three strings of 256 (a length byte and 255
  // characters), a 4-byte colour and two single bytes.
  ASSERT_EQ(octets.size(), 4u + 2 * (3 * 256 + 4 + 2));
  EXPECT_EQ(octets[4], 4);                   // "Main"
  EXPECT_EQ(octets[4 + 512], 6);             // "Orange"
  EXPECT_EQ(octets[4 + 768], 0x40);          // colour, little-endian
  EXPECT_EQ(octets[4 + 772], 100);           // alpha
  EXPECT_EQ(octets[4 + 773], 50);            // specular
  int64_t reste = -1;
  const auto lue = Lire(octets, kStamp, &reste);
  EXPECT_EQ(reste, 0);
  ASSERT_EQ(lue->Count(), 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(lue->IsEqual(i, l.get_GroupTissu(i))) << i;
  EXPECT_EQ(lue->get_GroupTissu(1).nom, "Jib");
}

TEST(GroupTissu, VersionGates) {
  struct Cas {
    const char* stamp;
    size_t octetsParGroupe;  // as written
    int32_t groupesLus;
    const char* nomCouleur;
    uint8_t alpha, speculaire;
  };
  // Rows mostly come in pairs around a gate, the last stamp before it and the first one at it. The
  // colour name takes up its 256 bytes throughout but is kept from the fourth row on. A missing
  // alpha reads as 204 and a missing specular as 242.
  const Cas cas[] = {
      {"13032003", 772, 0, "", 0, 0},
      {"14032003", 772, 1, "", 204, 242},
      {"10102011", 772, 1, "", 204, 242},
      {"11102011", 772, 1, "Orange", 204, 242},
      {"19092013", 772, 1, "Orange", 204, 242},
      {"20092013", 773, 1, "Orange", 100, 242},
      {"18012018", 773, 1, "Orange", 100, 242},
      {"19012018", 774, 1, "Orange", 100, 50},
  };
  t_listeGroupTissu l;
  l.Ajouter(Groupe("Main"));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    const std::vector<uint8_t> octets = Ecrire(l, c.stamp);
    EXPECT_EQ(octets.size(), 4 + c.octetsParGroupe);  // the count is written at every stamp
    int64_t reste = -1;
    const auto lue = Lire(octets, c.stamp, &reste);
    ASSERT_EQ(lue->Count(), c.groupesLus);
    if (c.groupesLus == 0) {
      // Before the first gate even the count stays in the stream, though the writer put it there.
      EXPECT_EQ(reste, int64_t(octets.size()));  // nothing read
      continue;
    }
    EXPECT_EQ(reste, 0);
    const t_groupTissu g = lue->get_GroupTissu(0);
    EXPECT_EQ(g.nom, "Main");
    EXPECT_EQ(g.tissu, "Dacron 8oz");
    EXPECT_EQ(g.nomCouleur, c.nomCouleur);
    EXPECT_EQ(g.couleur, 0x00FF8040);
    EXPECT_EQ(g.couleurAlpha, c.alpha);
    EXPECT_EQ(g.couleurSpec, c.speculaire);
  }
}

TEST(GroupTissu, BadInput) {
  EXPECT_EQ(Lire({0xFB, 0xFF, 0xFF, 0xFF}, kStamp)->Count(), 0);  // n = -5
  // The bytes announce 0x00100000 groups, over a million, with no data behind them.
  EXPECT_THROW(Lire({0x00, 0x00, 0x10, 0x00}, kStamp), EReadError);
  t_listeGroupTissu l;
  l.Ajouter(Groupe("Main"));
  const std::vector<uint8_t> octets = Ecrire(l, kStamp);
  // The cuts fall inside the count, inside the first name, and just before the last specular byte.
  for (size_t n : {size_t(2), size_t(100), octets.size() - 1})
    EXPECT_THROW(Lire(std::vector<uint8_t>(octets.begin(), octets.begin() + int64_t(n)), kStamp), EReadError) << n;
}

}  // namespace group_tissu_test
