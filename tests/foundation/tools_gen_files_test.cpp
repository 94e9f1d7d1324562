/*
 * Tests general helpers for colours and colour scales, paths, text lines, counted UTF-16 strings,
 * random texts and spreadsheet column letters. Stream cases start from literal bytes through
 * streamOfGenFiles, which returns a stream positioned at 0. Two cases write their own input under
 * TRIMORA_TEST_WORK_DIR; that folder must exist and be writable, since std::ofstream creates no
 * folders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "foundation/ke_toolsGen.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A view carries its length, so texts with zero bytes keep their full size. The position returns
// to 0 because writing leaves it at the end.
TMemoryStream streamOfGenFiles(std::string_view bytes) {
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  return s;
}

TMemoryStream streamOfGenFiles(const Bytes& bytes) {
  return streamOfGenFiles(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Turns a colour into text so that a failed comparison prints its three components.
std::string rgb(const t_coulRGB& c) {
  return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

}  // namespace

// ---- Colours -------------------------------------------------------------------------

TEST(StrHexToCouleur, ReadsRedGreenBlueAfterTheFirstCharacter) {
  EXPECT_EQ(EntierToCoulRGB(StrHexToCouleur("#FF8000")), CoulRGB(255, 128, 0));
  EXPECT_EQ(EntierToCoulRGB(StrHexToCouleur("$0a10ff")), CoulRGB(10, 16, 255));
  // The first character is skipped whatever it is. Here it takes two bytes, so both the length
  // check and the skip must count characters.
  EXPECT_EQ(EntierToCoulRGB(StrHexToCouleur("é0a10ff")), CoulRGB(10, 16, 255));
  // A wrong length quietly gives white, whereas seven characters with a bad digit raise below.
  // "#-10000" belongs to the second group: a general number parser would accept "-1" as the red
  // part.
  for (const char* wrongLength : {"", "FF8000", "#FF80001", "#FFF"})
    EXPECT_EQ(StrHexToCouleur(wrongLength), clWhite) << wrongLength;
  for (const char* bad : {"#GG0000", "#00 000", "#0000é0", "#-10000"})
    EXPECT_THROW(StrHexToCouleur(bad), EConvertError) << bad;
}

TEST(CouleurToStrHex, WritesUpperCaseAndReadsBack) {
  // Red sits in the lowest byte, so CD is written first and the blue AB last. The next check shows
  // that the top byte doesn't reach the text.
  EXPECT_EQ(CouleurToStrHex(TColor(0x00AB12CD)), "#CD12AB");
  EXPECT_EQ(CouleurToStrHex(TColor(0xFFFFFFFFu)), "#FFFFFF");
  EXPECT_EQ(StrHexToCouleur(CouleurToStrHex(0x0A0B0C)), 0x0A0B0C);
}

TEST(CouleurEntiers, PackAndMaskBytesRedLowest) {
  EXPECT_EQ(uint32_t(CouleurRGBA(1, 2, 3, 4)), 0x04030201u);
  EXPECT_EQ(uint32_t(CouleurRGBA(0, 0, 0, 255)), 0xFF000000u);
  EXPECT_EQ(MasqueCouleur24(TColor(0xFF102030u)), 0x102030);
  EXPECT_EQ(EntierToCoulRGB(TColor(0xFF102030u)), CoulRGB(0x30, 0x20, 0x10));
}

TEST(CouleurContrastee, MovesEachByteFiftyTowardsTheMiddle) {
  struct Case {
    TColor in;
    t_coulRGB out;
  };
  // The direction changes between 127 and 128: in the last case red 128 falls to 78, green 127
  // rises to 177 and blue 0 rises to 50. White's 255 falls to 205.
  const Case cases[] = {{clBlack, {50, 50, 50}},
                        {clWhite, {205, 205, 205}},
                        {TColor(0x00007F80), {78, 177, 50}}};
  for (const Case& c : cases) {
    TColor contrasted = CouleurContrastee(c.in);
    EXPECT_EQ(EntierToCoulRGB(contrasted), c.out) << c.in;
    // The result has its top byte set to 255 although the inputs don't, so it can't be compared
    // directly with a plain 24-bit colour.
    EXPECT_EQ(uint32_t(contrasted) >> 24, 255u) << c.in;
  }
}

// ---- Colour scales -------------------------------------------------------------------

TEST(CouleurEchelleValeur, KindZeroWithFourStepsGivesFiveExactColours) {
  struct Case {
    float v;
    t_coulRGB colour;
  };
  // The value is rounded to a multiple of a quarter before the colour is taken: 0.3 * 4 = 1.2
  // gives step 1, cyan. Ties go to the even step, so 0.125 (0.5) falls to step 0 but 0.375 (1.5)
  // rises to step 2, green.
  const Case cases[] = {
      {0.0f, {0, 0, 255}},    {0.1f, {0, 0, 255}},    {0.125f, {0, 0, 255}},  // halves to even
      {0.25f, {0, 255, 255}}, {0.3f, {0, 255, 255}},  {0.375f, {0, 255, 0}},
      {0.5f, {0, 255, 0}},    {0.75f, {255, 255, 0}}, {0.9f, {255, 0, 0}},
      {1.0f, {255, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(rgb(CouleurEchelleValeur(0, false, 4, c.v)), rgb(c.colour)) << c.v;
}

TEST(CouleurEchelleValeur, EachKindCoversItsSegments) {
  struct Case {
    int32_t kind;
    float v;
    t_coulRGB colour;
  };
  // A step count of 0 means a continuous scale. The values sit mostly on the joins between
  // segments, where the colours are exact. At 0.25, kind 1 has green 127 and blue 128, which add
  // up to 255; rounding both halves to even would give 128 twice. A kind outside 0 to 4 gives
  // black.
  const Case cases[] = {
      {0, 0.25f, {0, 255, 255}},  {0, 0.125f, {0, 128, 255}},  // 127.5 rounds to even
      {1, 0.0f, {0, 255, 0}},     {1, 0.25f, {0, 127, 128}},  {1, 0.5f, {0, 0, 255}},
      {1, 1.0f, {255, 0, 0}},
      {2, 0.0f, {255, 0, 0}},     {2, 1.0f / 12, {255, 128, 0}}, {2, 1.0f / 6, {255, 255, 0}},
      {2, 2.0f / 6, {0, 255, 0}}, {2, 0.5f, {0, 255, 255}},   {2, 4.0f / 6, {0, 0, 255}},
      {2, 5.0f / 6, {255, 0, 255}}, {2, 1.0f, {255, 0, 0}},
      {3, 0.0f, {255, 0, 0}},     {3, 0.2f, {255, 255, 0}},   {3, 0.4f, {0, 255, 0}},
      {3, 0.6f, {0, 255, 255}},   {3, 0.8f, {0, 0, 255}},     {3, 1.0f, {255, 0, 255}},
      {4, 0.0f, {0, 0, 0}},       {4, 1.0f / 6, {0, 0, 255}}, {4, 2.0f / 6, {0, 255, 0}},
      {4, 0.5f, {255, 255, 0}},   {4, 4.0f / 6, {255, 0, 0}}, {4, 5.0f / 6, {255, 0, 255}},
      {4, 1.0f, {255, 255, 255}},
      {5, 0.5f, {0, 0, 0}},       {-1, 0.5f, {0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rgb(CouleurEchelleValeur(c.kind, false, 0, c.v)), rgb(c.colour))
        << "kind " << c.kind << " at " << c.v;
}

TEST(CouleurEchelleValeur, ReversedMirrorsAndValuesAreClamped) {
  for (float v : {0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f})
    for (int32_t kind = 0; kind <= 4; ++kind)
      EXPECT_EQ(CouleurEchelleValeur(kind, true, 0, v), CouleurEchelleValeur(kind, false, 0, 1 - v))
          << "kind " << kind << " at " << v;
  EXPECT_EQ(CouleurEchelleValeur(0, false, 0, -3), CoulRGB(0, 0, 255));
  EXPECT_EQ(CouleurEchelleValeur(0, false, 0, 5), CoulRGB(255, 0, 0));
  // NaN fails every ordered comparison, so a clamp that tests just for below 0 and above 1 would
  // let it through. It must land on the low end of the scale.
  EXPECT_EQ(CouleurEchelleValeur(0, false, 0, std::numeric_limits<float>::quiet_NaN()),
            CoulRGB(0, 0, 255));
}

// ---- Paths ---------------------------------------------------------------------------

TEST(CheminAvecSousDossier, PutsTheSubFolderBeforeTheFileName) {
  struct Case {
    const char* path;
    const char* sub;
    bool url;
    const char* expected;
  };
  // Both slash directions mark the end of the folder, but the separator added after the sub-folder
  // is a forward slash, even in a Windows path. One already present at the end of the sub-folder
  // isn't doubled, and an empty sub-folder leaves the path as it was.
  const Case cases[] = {
      {"/home/u/model.sail", "backup", false, "/home/u/backup/model.sail"},
      {"/home/u/model.sail", "backup/", false, "/home/u/backup/model.sail"},
      {"C:\\Data\\model.sail", "backup", false, "C:\\Data\\backup/model.sail"},
      {"model.sail", "backup", false, "backup/model.sail"},
      {"model.sail", "", false, "model.sail"},
      {"/home/u/model.sail", "", false, "/home/u/model.sail"},
      {"http://srv/docs/a.pdf", "fr", true, "http://srv/docs/fr/a.pdf"},
      {"http://srv/docs/a.pdf", "fr/", true, "http://srv/docs/fr/a.pdf"},
      {"a.pdf", "fr", true, "fr/a.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheminAvecSousDossier(c.path, c.sub, c.url), c.expected) << c.path;
}

TEST(CheminAbsoluDepuis, PutsTheBaseBeforeRelativeNamesOnly) {
  struct Case {
    const char* path;
    const char* base;
    const char* expected;
  };
  // A drive letter or a leading forward slash makes a path absolute. A single leading backslash
  // does not: it is dropped, and the base is put in front with exactly one separator. Backslashes
  // further inside are kept.
  const Case cases[] = {
      {"sub/a.txt", "/base", "/base/sub/a.txt"},
      {"\\sub\\a.txt", "/base/", "/base/sub\\a.txt"},
      {"a.txt", "C:\\base\\", "C:\\base\\a.txt"},
      {"C:\\x\\a.txt", "/base", "C:\\x\\a.txt"},
      {"/abs/a.txt", "/base", "/abs/a.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheminAbsoluDepuis(c.path, c.base), c.expected) << c.path;
}

TEST(CouperCheminLong, BreaksAtTheLastSeparatorsIntoLinesOfSixty) {
  const std::string head(51, 'a'), tail = "/bbbbbbbbb";  // 61 characters
  // The text is one character over the limit, so it breaks before its last separator, which then
  // starts the new line after three spaces.
  EXPECT_EQ(CouperCheminLong(head + tail), head + "\r\n   " + tail);
  const std::string sixty = std::string(50, 'a') + "/bbbbbbbbb";
  EXPECT_EQ(CouperCheminLong(sixty), sixty);
  const std::string longName = "/" + std::string(70, 'x');
  // The one separator stands at the very start, so there is nowhere to break and 71 characters
  // stay on one line.
  EXPECT_EQ(CouperCheminLong(longName), longName);
  // Short pieces gather on one line as long as it stays within 60 characters.
  const std::string a = "/" + std::string(29, 'a'), b = "/" + std::string(19, 'b'),
                    c = "/" + std::string(19, 'c'), d = "/" + std::string(19, 'd');
  // The first two pieces make 30 + 20 = 50 characters; a third would make 70, so it opens the next
  // line and the fourth joins it.
  EXPECT_EQ(CouperCheminLong(a + b + c + d), a + b + "\r\n   " + c + d);
  // Stored Windows names break at their backslashes; lengths count characters.
  const std::string accented = "C:\\" + std::string(40, 'a') + "\\" + std::string(8, 'b') + "éééé\\x";
  // 58 characters but 62 bytes: counting bytes would break this path.
  EXPECT_EQ(CouperCheminLong(accented), accented);
}

// ---- Files and records ---------------------------------------------------------------

TEST(LireLigneFichierTexte, ReadsLinesEndedByCrLfOrCrLf) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // In the CR LF row the first read stops after the CR, the second drops the waiting LF before
  // "def", and the final LF, with nothing after it, comes back as a line of its own. That drop
  // must not apply to files with LF alone, where five LFs give five lines. The first line "0"
  // keeps its CR and LF together, but the later "8" does not. The line ends stay in the result, so
  // callers have to strip them.
  const Case cases[] = {
      {"CR", "abc\rdef\r", {"abc\r", "def\r"}},
      {"LF", "abc\ndef\n", {"abc\n", "def\n"}},
      // The LF closing a CR LF line is taken with the next read.
      {"CR LF", "abc\r\ndef\r\n", {"abc\r", "def\r", "\n"}},
      {"no final end", "abc\r\ndef", {"abc\r", "def"}},
      {"blank line", "abc\r\n\r\ndef", {"abc\r", "\r\n", "def"}},
      {"Windows-1252", "caf\xe9\r\n", {"caf\xc3\xa9\r", "\n"}},
      {"CR LF one-character lines", "0\r\nLINE\r\n8\r\n", {"0\r\n", "LINE\r", "8\r", "\n"}},
      // LF-only and lone-CR files keep their one-character and empty lines.
      {"LF one-character lines", "0\nLINE\n8\n", {"0\n", "LINE\n", "8\n"}},
      {"CR one-character lines", "0\rLINE\r8\r", {"0\r", "LINE\r", "8\r"}},
      {"LF empty lines", "\nabc\n\n1\n\n", {"\n", "abc\n", "\n", "1\n", "\n"}},
      {"CR empty lines", "\rabc\r\r1\r\r", {"\r", "abc\r", "\r", "1\r", "\r"}},
      {"one character at the end", "ab\nc", {"ab\n", "c"}},
  };
  for (const Case& c : cases) {
    TMemoryStream stream = streamOfGenFiles(c.text);
    std::vector<std::string> lines;
    // Ends on the bytes remaining, not on an empty line, so each read must consume something or
    // the loop wouldn't finish.
    while (stream.Remaining() > 0) {
      std::string line;
      LireLigneFichierTexte(stream, line);
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST(LireLigneFichierTexte, LeavesAFileJustAfterTheLine) {
  const std::string path = std::string(TRIMORA_TEST_WORK_DIR) + "/lines.txt";
  std::string content = std::string(5000, 'x') + "\rend\r";
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // file is opened below. Binary mode keeps the line ends as written.
  std::ofstream(path, std::ios::binary) << content;
  TFileStream file(path, fmOpenRead);
  std::string line;
  LireLigneFichierTexte(file, line);
  EXPECT_EQ(line.size(), 5001u);
  // However the reader fetches its bytes, it must leave the position right after the CR, or the
  // next call would miss the start of "end".
  EXPECT_EQ(file.Position(), 5001);
  LireLigneFichierTexte(file, line);
  EXPECT_EQ(line, "end\r");
  EXPECT_EQ(file.Remaining(), 0);
}

TEST(LireStringListDeFichier, LoadsAFileAndRefusesAMissingOne) {
  const std::string path = std::string(TRIMORA_TEST_WORK_DIR) + "/list.txt";
  std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\n";
  TStringList list;
  LireStringListDeFichier(list, path);
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_THROW(LireStringListDeFichier(list, path + ".missing"), EFOpenError);
}

TEST(ChaineDansStream, CountsUtf16CodeUnits) {
  TMemoryStream stream;
  EcrireChaineDansStream(stream, "aé");
  // The count is four bytes, lowest first, and gives code units, not bytes: 2 is followed by four
  // bytes of text.
  EXPECT_EQ(stream.Bytes(), (Bytes{0x02, 0, 0, 0, 0x61, 0, 0xE9, 0}));
  stream.Clear();
  EcrireChaineDansStream(stream, "");
  EXPECT_EQ(stream.Bytes(), (Bytes{0, 0, 0, 0}));

  stream.Clear();
  // The clef lies outside the 16-bit range and takes two code units, so "𝄞 clef" has six
  // characters but a count of 7. Writing the texts back to back shows that the count alone
  // separates them.
  for (const char* text : {"", "aé", "𝄞 clef", "sail ✓"}) EcrireChaineDansStream(stream, text);
  stream.SetPosition(0);
  for (const char* text : {"", "aé", "𝄞 clef", "sail ✓"}) EXPECT_EQ(LireChaineDeStream(stream), text);
  EXPECT_EQ(stream.Remaining(), 0);
}

TEST(ChaineDansStream, RefusesCountsTheStreamCannotHold) {
  // The third count is 7FFFFFFF; doubled to bytes it no longer fits a signed 32-bit integer, so
  // the comparison with what remains needs a wider type.
  const Bytes corrupt[] = {
      {0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0},                 // negative
      {0x03, 0, 0, 0, 0x61, 0, 0x62, 0},                 // one code unit short
      {0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0},                 // two gigabytes announced
      {0x01, 0},                                         // the count itself cut
  };
  for (const Bytes& bytes : corrupt) {
    TMemoryStream stream = streamOfGenFiles(bytes);
    EXPECT_THROW(LireChaineDeStream(stream), EReadError);
  }
}

TEST(ChaineAleatoire, DrawsLettersAndDigits) {
  const std::string a = ChaineAleatoire(300), b = ChaineAleatoire(300);
  EXPECT_EQ(a.size(), 300u);
  // Two equal draws of 300 characters, or a draw without one of the three groups, are too unlikely
  // to matter if the characters are evenly drawn.
  EXPECT_NE(a, b);
  bool upper = false, lower = false, digit = false;
  for (char c : a) {
    upper |= c >= 'A' && c <= 'Z';
    lower |= c >= 'a' && c <= 'z';
    digit |= c >= '0' && c <= '9';
    EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
  }
  EXPECT_TRUE(upper && lower && digit);
  EXPECT_EQ(ChaineAleatoire(0), "");
  EXPECT_EQ(ChaineAleatoire(-4), "");
}

// ---- Spreadsheet columns -------------------------------------------------------------

TEST(LettresColonne, NumbersAndLettersAreInverse) {
  struct Case {
    int32_t n;
    const char* letters;
  };
  // Letters count from 1 with no zero digit: AA is 1 * 26 + 1 = 27 and ZZ is 26 * 26 + 26 = 702.
  // The cases sit where one more letter is needed.
  const Case cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},     {52, "AZ"},
                        {702, "ZZ"}, {703, "AAA"}, {18278, "ZZZ"}, {18279, "AAAA"}};
  for (const Case& c : cases) {
    EXPECT_EQ(NumeroToLettresColonne(c.n), c.letters);
    EXPECT_EQ(LettresColonneToNumero(c.letters), c.n);
  }
  // ASSERT stops at the first mismatch instead of reporting thousands.
  for (int32_t n = 1; n <= 18278; ++n) ASSERT_EQ(LettresColonneToNumero(NumeroToLettresColonne(n)), n);
  EXPECT_EQ(NumeroToLettresColonne(0), "");
  EXPECT_EQ(NumeroToLettresColonne(-3), "");
}

TEST(LettresColonne, ReadsAnyCaseAndCountsOtherCharactersAs255) {
  EXPECT_EQ(LettresColonneToNumero("aa"), 27);
  EXPECT_EQ(LettresColonneToNumero("Ab"), 28);
  // A is worth 1 * 26, and the digit adds 255, giving 281. Bad characters don't raise, so callers
  // must check the letters themselves.
  EXPECT_EQ(LettresColonneToNumero("A1"), 26 + 255);
  EXPECT_EQ(LettresColonneToNumero("é"), 255);
  EXPECT_EQ(LettresColonneToNumero(""), 0);
  // This index starts at 0, unlike the column numbers above, which start at 1; outside 0 to 25 the
  // result is empty.
  EXPECT_EQ(LettreAlphabet(0), "A");
  EXPECT_EQ(LettreAlphabet(25), "Z");
  EXPECT_EQ(LettreAlphabet(26), "");
  EXPECT_EQ(LettreAlphabet(-1), "");
}
