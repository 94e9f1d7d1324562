// The two field-table routines every placement block goes through: the stream record's
// walk (the same bytes as field-by-field writes, reals in runs) and the description
// line's quirks (defaults, dropped names, whole numbers, percent, texts).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"

namespace champs_tables_test {

namespace {

struct BlocEssai {
  float a = 0, b = 0, c = 0, d = 0;
  int32_t n = 0;
  bool drapeau = false;
  std::string nom;
};

// The order of the entries is the order of the bytes. Here a and b stand side by side and make a
// run of two reals, while c and d are each cut off by a field of another type, so both run lengths
// are met.
const champs_flux::Membre<BlocEssai> kFluxEssai[] = {
    &BlocEssai::a, &BlocEssai::b, &BlocEssai::n, &BlocEssai::nom,
    &BlocEssai::c, &BlocEssai::drapeau, &BlocEssai::d,
};

// Copies the whole stream from its first byte, wherever its position stands.
std::vector<uint8_t> Octets(TMemoryStream& s) {
  return {s.Memory(), s.Memory() + s.Size()};
}

// Each value differs from the zero, false or empty one a new block starts with, so a field the
// reader skips shows up. A float widened to double and narrowed again is unchanged, which lets
// even 0.1f be compared exactly.
BlocEssai BlocRempli() {
  BlocEssai b;
  b.a = 1.5f;
  b.b = -2.25f;
  b.c = 3e7f;
  b.d = 0.1f;
  b.n = -7;
  b.drapeau = true;
  b.nom = "MAT 2";
  return b;
}

}  // namespace

TEST(ChampsFlux, WritesTheBytesOfFieldByFieldWritesAndReadsThemBack) {
  for (t_ReelTypeEnum type : {rtSingle, rtDouble}) {
    const BlocEssai b = BlocRempli();
    // The expected record is written by hand, field by field in the table's order, so the
    // comparison does not rest on the table walk itself.
    TMemoryStream attendu;
    WriteReelToStream(attendu, type, b.a);
    WriteReelToStream(attendu, type, b.b);
    WriteIntegerToStream(attendu, b.n);
    WriteStringToStream(attendu, b.nom);
    WriteReelToStream(attendu, type, b.c);
    WriteBooleanToStream(attendu, b.drapeau);
    WriteReelToStream(attendu, type, b.d);

    TMemoryStream s;
    champs_flux::Ecrire<BlocEssai>(kFluxEssai, s, type, b);
    EXPECT_EQ(Octets(s), Octets(attendu));

    s.Seek(0, soBeginning);
    BlocEssai lu;
    champs_flux::Lire<BlocEssai>(kFluxEssai, s, type, lu);
    EXPECT_EQ(lu.a, b.a);
    EXPECT_EQ(lu.b, b.b);
    EXPECT_EQ(lu.c, b.c);
    EXPECT_EQ(lu.d, b.d);
    EXPECT_EQ(lu.n, b.n);
    EXPECT_EQ(lu.drapeau, b.drapeau);
    EXPECT_EQ(lu.nom, b.nom);
    // The reader must stop exactly at the end: the values alone would not show bytes left unread.
    EXPECT_EQ(s.Position(), s.Size());
  }
}

// The last entry, d, is a run of its own, so the fields before it are still whole and the error
// comes from reading that run.
TEST(ChampsFlux, ARecordCutShortRaisesReadError) {
  TMemoryStream s;
  champs_flux::Ecrire<BlocEssai>(kFluxEssai, s, rtSingle, BlocRempli());
  s.SetSize(s.Size() - 2);  // into the last real
  s.Seek(0, soBeginning);
  BlocEssai lu;
  EXPECT_THROW(champs_flux::Lire<BlocEssai>(kFluxEssai, s, rtSingle, lu), EReadError);
}

namespace {

// The numbers start at -1, a value no expected row contains, so a number the reader leaves
// untouched fails the comparison.
struct BlocDES {
  float reel = -1, nomme = -1, entier = -1, pourCent = -1, angle = -1;
  int32_t mode = -1, modeNomme = -1;
  std::string texte;
};

// The entries follow the order of the values in the line. The second argument holds the flags and
// the third the default; an entry without a default falls back to 0, as the line "(7)" shows for
// entier and pourCent.
const champs_des::Champ<BlocDES> kDesEssai[] = {
    champs_des::Reel(&BlocDES::reel, 0, 40),
    champs_des::Reel(&BlocDES::nomme, champs_des::kNomme, 0.5f),
    champs_des::Reel(&BlocDES::entier, champs_des::kNomme | champs_des::kArrondi),
    champs_des::Reel(&BlocDES::pourCent, champs_des::kPourCent),
    champs_des::Angle(&BlocDES::angle),
    champs_des::Entier(&BlocDES::mode, 0, 1),
    champs_des::Entier(&BlocDES::modeNomme, champs_des::kNomme, 1),
    champs_des::Texte(&BlocDES::texte, champs_des::kSansVirgule),
};

}  // namespace

TEST(ChampsDES, EachQuirkReadsAsItsFieldSays) {
  struct Cas {
    const char* ligne;
    BlocDES attendu;
  };
  // In the first row 2.5 becomes 2, 25 percent 0.25, 90 degrees 1.5707964 and "Mat" upper case. In
  // the second, "x=1" and "m=3" stand in fields without kNomme and give the defaults 40 and 1,
  // while "P=2" and "m=4" lose their names and are read; 3.5 becomes 4.
  const Cas cas[] = {
      // Plain values; the whole number halves to even.
      {"description=(1.5,2,2.5,25,90,3,4,Mat)", {1.5f, 2, 2, 0.25f, 1.5707964f, 3, 4, "MAT"}},
      // Names: dropped where the field says so, otherwise the value is unreadable.
      {"description=(x=1,P=2,B=3.5,25,0,m=3,m=4,a)", {40, 2, 4, 0.25f, 0, 1, 4, "A"}},
      // A line that stops early: each missing value takes its default.
      {"description=(7)", {7, 0.5f, 0, 0, 0, 1, 1, ""}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    std::string ligne = c.ligne;
    BlocDES b;
    champs_des::LireLigne<BlocDES>(kDesEssai, ligne, b);
    EXPECT_EQ(b.reel, c.attendu.reel);
    EXPECT_EQ(b.nomme, c.attendu.nomme);
    EXPECT_EQ(b.entier, c.attendu.entier);
    // Percent and angle go through a conversion, so they are compared to within float rounding;
    // the other numbers must match exactly.
    EXPECT_FLOAT_EQ(b.pourCent, c.attendu.pourCent);
    EXPECT_FLOAT_EQ(b.angle, c.attendu.angle);
    EXPECT_EQ(b.mode, c.attendu.mode);
    EXPECT_EQ(b.modeNomme, c.attendu.modeNomme);
    EXPECT_EQ(b.texte, c.attendu.texte);
  }
}

TEST(ChampsDES, TheLineWrittenReadsBackToTheSameBlock) {
  // The values avoid the table's defaults, so a value lost on the way cannot pass for one read.
  // The 6 is already whole, since kArrondi would alter a fraction.
  BlocDES b{1.25f, -3, 6, 0.125f, 0.5f, 2, 0, "JIB,2"};
  const std::string ecrite = champs_des::Ligne<BlocDES>(kDesEssai, b);
  // "JIB_2" has five characters, so starting six from the end leaves just the closing bracket
  // after it.
  EXPECT_EQ(ecrite.find("JIB_2"), ecrite.size() - 6);  // the separator never in a text
  std::string ligne = ecrite;
  BlocDES lu;
  champs_des::LireLigne<BlocDES>(kDesEssai, ligne, lu);
  EXPECT_EQ(lu.reel, b.reel);
  EXPECT_EQ(lu.nomme, b.nomme);
  EXPECT_EQ(lu.entier, b.entier);
  EXPECT_FLOAT_EQ(lu.pourCent, b.pourCent);
  EXPECT_FLOAT_EQ(lu.angle, b.angle);
  EXPECT_EQ(lu.mode, b.mode);
  EXPECT_EQ(lu.modeNomme, b.modeNomme);
  EXPECT_EQ(lu.texte, "JIB_2");
  // Writing the block that was read gives the same line, because the text no longer holds a comma
  // to replace.
  EXPECT_EQ(champs_des::Ligne<BlocDES>(kDesEssai, lu), ecrite);
}

}  // namespace champs_tables_test
