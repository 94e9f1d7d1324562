/*
 * Tries the table-driven loading and saving of settings on a small record, so that the kinds of
 * key and the options of a row are tested apart from the real settings. One table ties keys to the
 * fields of Rec: ChargerCles fills a record from a store through it, and SauverCles writes the
 * record back. Each test builds its own XML store without asking for it to be written to disk,
 * then compares fields after a load or stored texts after a save.
 */
#include <gtest/gtest.h>

#include "config/UnitKwoIniFile.h"
#include "config/settings_keys.h"
#include "platform/secrets.h"

namespace {

enum t_mode : uint8_t { modeA, modeB, modeC };

// The tests fill this record with a braced list, so the order of the fields is part of their
// input: a field inserted in the middle shifts the values after it.
struct Rec {
  bool drapeau = false;
  int32_t nombre = 0;
  float reel = 0;
  std::string texte;
  t_mode mode = modeA;
  uint8_t octet = 0;
  int32_t suiveur = 0;
  int32_t largeur = 0;
  std::string motDePasse;
  int32_t minimum = 0;
};

// Row order matters. Follower copies r.nombre, so Count must be loaded before it, and the old
// Width row hands its value as default to the new Width row below.
const std::vector<t_descripteurCle<Rec>>& table() {
  static const std::vector<t_descripteurCle<Rec>> t = {
      {"", "Flag", t_genreCle::Booleen, CHAMP_CLE(Rec, drapeau), DefautNombre(1)},
      {"Sec", "Count", t_genreCle::Entier, CHAMP_CLE(Rec, nombre), DefautNombre(5)},
      {"Sec", "Width", t_genreCle::Reel, CHAMP_CLE(Rec, reel), DefautNombre(0.75)},
      {"Sec", "Name", t_genreCle::Texte, CHAMP_TEXTE_CLE(Rec, texte), DefautTexte("/")},
      {"Sec", "Mode", t_genreCle::Ordinal, CHAMP_CLE(Rec, mode), DefautNombre(2)},
      {"Sec", "Byte", t_genreCle::Octet, CHAMP_CLE(Rec, octet), DefautNombre(250)},
      // follows Count unless stored
      {"Sec", "Follower", t_genreCle::Entier, CHAMP_CLE(Rec, suiveur), DefautNombre(0),
       [](const Rec& r, t_valeurCle& v) { v.nombre = r.nombre; }},
      {"Old", "Width", t_genreCle::Entier, SANS_CHAMP_CLE, DefautNombre(600), nullptr, cleAncienne},
      {"New", "Width", t_genreCle::Entier, CHAMP_CLE(Rec, largeur), DefautNombre(600)},
      {"Sec", "Valid", t_genreCle::Booleen, SANS_CHAMP_CLE, DefautNombre(1), nullptr, cleConstante | cleEcritureSeule},
      {"Mail", "Password", t_genreCle::Texte, CHAMP_TEXTE_CLE(Rec, motDePasse), DefautTexte(""), nullptr, cleSecret},
      {"Sec", "Min", t_genreCle::Entier, CHAMP_CLE(Rec, minimum), DefautNombre(30), nullptr, 0,
       [](Rec& r) { r.minimum = std::max(r.minimum, 30); }},
  };
  return t;
}

}  // namespace

TEST(SettingsKeys, EmptyStoreGivesDefaultsIncludingComputedOnes) {
  t_KwoXMLIniFile store("unused.xml");
  Rec r;
  // Opposite to the default of 1, so a true flag can come only from the load.
  r.drapeau = false;
  ChargerCles(store, r, table(), "G");
  EXPECT_TRUE(r.drapeau);
  EXPECT_EQ(r.nombre, 5);
  EXPECT_FLOAT_EQ(r.reel, 0.75f);
  EXPECT_EQ(r.texte, "/");
  EXPECT_EQ(r.mode, modeC);
  EXPECT_EQ(r.octet, 250);
  // The row's own default is 0; the computed one copies Count, which has just taken its default 5.
  EXPECT_EQ(r.suiveur, 5);
  EXPECT_EQ(r.largeur, 600);
  EXPECT_EQ(r.minimum, 30);
}

TEST(SettingsKeys, SaveThenLoadRoundTripsEveryField) {
  t_KwoXMLIniFile store("unused.xml");
  // Apart from the empty password, these values differ from the table's defaults, so a key lost in
  // saving would come back as its default and fail.
  Rec out{false, 12, 1.25f, "x", modeB, 7, 9, 800, "", 45};
  SauverCles(store, out, table(), "G");
  Rec in;
  ChargerCles(store, in, table(), "G");
  EXPECT_EQ(in.drapeau, false);
  EXPECT_EQ(in.nombre, 12);
  EXPECT_FLOAT_EQ(in.reel, 1.25f);
  EXPECT_EQ(in.texte, "x");
  EXPECT_EQ(in.mode, modeB);
  EXPECT_EQ(in.octet, 7);
  EXPECT_EQ(in.suiveur, 9);
  EXPECT_EQ(in.largeur, 800);
  EXPECT_EQ(in.minimum, 45);
  // Reals are stored as whole millionths: 1.25 becomes 1250000.
  EXPECT_EQ(store.ReadString("Sec", "Width", ""), "1250000");
  // This row has no field; the constant 1 of its default is what gets written.
  EXPECT_TRUE(store.ReadBool("Sec", "Valid", false));
  EXPECT_EQ(store.ReadString("Old", "Width", "none"), "none");  // old keys are never written
}

TEST(SettingsKeys, SectionPrefixPutsEveryKeyBelowTheNamedRecordsSection) {
  t_KwoXMLIniFile store("unused.xml");
  Rec out{false, 12, 1.25f, "x", modeB, 7, 9, 800, "", 45};
  SauverCles(store, out, table(), "G", "Loft");
  // A value of the open key goes into the prefix itself, a section below it.
  EXPECT_FALSE(store.ReadBool("Loft", "Flag", true));
  EXPECT_EQ(store.ReadInteger("Loft\\Sec", "Count", 0), 12);
  EXPECT_EQ(store.ReadInteger("Loft\\New", "Width", 0), 800);
  // The fallback -1 comes back because the prefixed save left nothing in the plain section.
  EXPECT_EQ(store.ReadInteger("Sec", "Count", -1), -1);
  Rec in;
  ChargerCles(store, in, table(), "G", "Loft");
  EXPECT_EQ(in.nombre, 12);
  EXPECT_EQ(in.largeur, 800);
  // Without the prefix the same store gives the defaults.
  Rec autre;
  ChargerCles(store, autre, table(), "G");
  EXPECT_EQ(autre.nombre, 5);
}

TEST(SettingsKeys, OldKeyFeedsTheNextDefaultAndOneByteFieldsWrap) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteInteger("Old", "Width", 800);
  // One byte keeps the value modulo 256: 300 - 256 = 44.
  store.WriteInteger("Sec", "Byte", 300);
  // Below the row's minimum; its last function raises the loaded 10 to 30.
  store.WriteInteger("Sec", "Min", 10);
  Rec r;
  ChargerCles(store, r, table(), "G");
  EXPECT_EQ(r.largeur, 800);
  EXPECT_EQ(r.octet, 44);
  EXPECT_EQ(r.minimum, 30);
  // Once the new key is stored it wins over the old one, which still holds 800.
  store.WriteInteger("New", "Width", 640);
  ChargerCles(store, r, table(), "G");
  EXPECT_EQ(r.largeur, 640);
}

TEST(SettingsKeys, SecretsStayOutOfTheStoreAndPlainOnesMoveIn) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteString("Mail", "Password", "old-plain");
  Rec r;
  ChargerCles(store, r, table(), "G");
  EXPECT_EQ(r.motDePasse, "old-plain");
  // The load has moved the plain password into the secrets, under group, section and key name
  // joined by slashes.
  EXPECT_EQ(secrets().get("G/Mail/Password"), "old-plain");
  r.motDePasse = "s3cret";
  SauverCles(store, r, table(), "G");
  EXPECT_EQ(store.ReadString("Mail", "Password", "?"), "");
  Rec back;
  ChargerCles(store, back, table(), "G");
  EXPECT_EQ(back.motDePasse, "s3cret");
  // The secrets do not belong to the local store, so the entry is removed here to keep it from
  // reaching other tests.
  secrets().erase("G/Mail/Password");
}
