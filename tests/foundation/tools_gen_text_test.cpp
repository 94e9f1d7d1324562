/*
 * Checks the functions that read tokens, "name=value" settings, numbers and lists out of plain
 * text, and the helpers that count and find characters. The readers take the text by reference and
 * cut off what they consume, so most cases compare two things: the value returned and the text
 * left for the next read. Tables are run by a loop that starts each row from a fresh copy of its
 * text. Two tests change state shared by the whole process, the decimal separator and the C
 * locale, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <vector>

#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

namespace {

// Returns the lines as a vector, so that one EXPECT_EQ compares length, order and content
// together.
std::vector<std::string> itemsOf(const TStringList& list) { return list.Lines(); }

}  // namespace

// ---- Token readers -------------------------------------------------------------------

TEST(LireJeton, DropsOneLeadingMarkAndCutsAtTheFirstDelimiter) {
  struct Case {
    const char* text;
    // Each flag adds a character that ends the token: a blank, an opening bracket or a semicolon.
    // Comma, closing bracket, tab and line ends cut with all three off.
    bool blank, bracket, semicolon;
    const char* token;
    const char* rest;
  };
  const Case cases[] = {
      {"(12.5;rest", false, false, false, "12.5", ";rest"},
      {"  ,  abc def)x", true, false, false, "abc", " def)x"},
      {"  ,  abc def)x", false, false, false, "abc def", ")x"},
      {";a,b", false, false, true, "a", ",b"},
      {";a,b", false, false, false, "", ";a,b"},
      {"name(x)", false, true, false, "name", "(x)"},
      {"name(x)", false, false, false, "name(x", ")"},
      {"((x", false, false, false, "(x", ""},
      {"a\tb", false, false, false, "a", "\tb"},
      {"ab\r\ncd", false, false, false, "ab", "\r\ncd"},
      {"\nx y", false, false, false, "x y", ""},
      {"", true, true, true, "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // The read has to come before the check of the rest, because it is this call that shortens the
    // text.
    EXPECT_EQ(LireJeton(text, c.blank, c.bracket, c.semicolon), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// Unlike LireJeton, which gives up one mark, the whole run of leading marks goes: "((#3.25) ok"
// loses "((#" and is then cut at ")". A text of blanks ends up empty, with an empty token.
TEST(LireValeur, DropsEveryLeadingMarkAndCutsAtBlanks) {
  struct Case {
    const char* text;
    const char* token;
    const char* rest;
  };
  const Case cases[] = {
      {"((#3.25) ok", "3.25", ") ok"},
      {"\t#(42;x", "42", ";x"},
      {" [{:7 8", "7", " 8"},
      {"  ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(LireValeur(text), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// A closing bracket ends the token only when no bracket is open: in "f(a)x)y" the first ")" closes
// "f(" and the second one cuts. A comma cuts at any depth, so "f(a,b)" yields the unbalanced
// "f(a". Blanks inside the token are kept, while a tab cuts.
TEST(LireJetonParentheses, KeepsBalancedBracketsButCutsAtCommasFirst) {
  struct Case {
    const char* text;
    const char* token;
    const char* rest;
  };
  const Case cases[] = {
      {"f(a)x)y", "f(a)x", ")y"},
      {"f(a,b)", "f(a", ",b)"},
      {" / g(h(i));z", "g(h(i))", ";z"},
      {"(a b\tc", "a b", "\tc"},
      {"x)", "x", ")"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(LireJetonParentheses(text), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(LireNomAvantParenthese, TakesTheNameWithOrWithoutABracket) {
  std::string text = "  name (a)";
  // Leading blanks go, but the one before the bracket stays in the name, so a caller that compares
  // names has to trim the result.
  EXPECT_EQ(LireNomAvantParenthese(text), "name ");
  EXPECT_EQ(text, "(a)");
  text = "  plain";
  EXPECT_EQ(LireNomAvantParenthese(text), "plain");
  EXPECT_EQ(text, "");
}

// ---- "name=value" readers ------------------------------------------------------------

TEST(LireReelApresEgal, ReadsTheValueAfterTheNameAndLeavesTheRest) {
  // The cut falls at the comma, which stays in the text for the next read.
  std::string text = "Width = 2.5, other";
  EXPECT_FLOAT_EQ(LireReelApresEgal(text, true, -1), 2.5f);
  EXPECT_EQ(text, ", other");

  text = "3.5 rest";  // no "=": the whole text is the value
  EXPECT_FLOAT_EQ(LireReelApresEgal(text, true, -1), 3.5f);
  EXPECT_EQ(text, " rest");

  text = "Width = 2.5";  // the name is not dropped: "Width" is no number
  EXPECT_FLOAT_EQ(LireReelApresEgal(text, false, -1), -1);
  // The word that failed to read has still been consumed, so the text moves on even when the
  // default is returned.
  EXPECT_EQ(text, " = 2.5");
}

TEST(LireReelApresEgal, BadValuesGiveTheDefault) {
  for (const char* bad : {"x=nan", "x=inf", "x=0x10", "x=1e39", "x=", "x=1.2.3", "x=--1"}) {
    std::string text = bad;
    EXPECT_FLOAT_EQ(LireReelApresEgal(text, true, 7), 7) << bad;
    // The first call has already eaten the text, so it is set again before the second reader gets
    // the same bad value.
    text = bad;
    EXPECT_FLOAT_EQ(LireReelApresEgalPoint(text, true, true, 7), 7) << bad;
  }
  std::string text = "x=1e39";  // too large for a single, not for a double
  EXPECT_DOUBLE_EQ(LireDoubleApresEgal(text, true, true, 7), 1e39);
  // 1e400 is beyond the range of a double (about 1.8e308), so here too the default comes back.
  text = "x=1e400";
  EXPECT_DOUBLE_EQ(LireDoubleApresEgal(text, true, false, 7), 7);
}

TEST(LireDoubleApresEgal, ReadsWithThePointWhateverTheDisplaySeparator) {
  // The separator is shared by the whole program. With "," set for display, "k=0.1" must still
  // read as 0.1.
  SetDecimalSeparator(',');
  std::string text = "k=0.1;";
  EXPECT_EQ(LireDoubleApresEgal(text, true, false, -1), 0.1);
  EXPECT_EQ(text, ";");
  text = "k=0.5";
  EXPECT_FLOAT_EQ(LireReelApresEgal(text, true, -1), 0.5f);
  text = "0,5;";
  // The comma is taken out before the number is read, so "0,5" becomes "05", which is 5.
  EXPECT_FLOAT_EQ(ExtraireReelAvantSeparateur(text, ";", -1), 5);  // the comma is a thousands mark
  // Later tests count on the point. EXPECT checks do not end the test, so this line is reached
  // even after one of them fails.
  SetDecimalSeparator('.');
}

TEST(LireBoolApresEgal, OneIsTrueAnythingElseFalseEmptyTheDefault) {
  struct Case {
    const char* text;
    bool defaut, expected;
  };
  // "on=" appears with both defaults, which shows that the result follows the default and is no
  // fixed value. The last row has no "=": the whole text is then the value, although dropping the
  // name was asked for.
  const Case cases[] = {{"on=1", false, true},  {"on=0", true, false}, {"on=yes", true, false},
                        {"on=", true, true},    {"on=", false, false}, {"1", false, true}};
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(LireBoolApresEgal(text, c.defaut, true), c.expected) << c.text;
  }
}

TEST(LireEntierApresEgal, ReturnsTheByteDefaultOnABadValue) {
  std::string text = "n=abc";
  EXPECT_EQ(LireEntierApresEgal(text, 7), 7);
  text = "n = 300;x";
  // 300 does not fit a byte: the byte limit binds the default alone, not the value read.
  EXPECT_EQ(LireEntierApresEgal(text, 7), 300);
  EXPECT_EQ(text, ";x");
  // A caller that wants 1000 by default only gets what a byte holds.
  text = "n=";
  // 1000 is 3 * 256 + 232, so the low byte that remains is 232.
  EXPECT_EQ(LireEntierApresEgal(text, uint8_t(1000 & 0xFF)), 232);
}

TEST(LireEntierApresEgalOption, TrimsTheRestWhenAsked) {
  std::string text = "count= 12 ;";
  EXPECT_EQ(LireEntierApresEgalOption(text, true, -1, true), 12);
  // The blank before 12 is skipped, while the one after it stays in front of the ";".
  EXPECT_EQ(text, " ;");
  text = "count=12";
  // With the name not dropped, the token starts with "count" and is no number, hence the default.
  EXPECT_EQ(LireEntierApresEgalOption(text, false, -1, false), -1);
  text = "count=x";
  // This default is a full integer, so 100000 comes back whole, where LireEntierApresEgal would
  // keep just its low byte.
  EXPECT_EQ(LireEntierApresEgalOption(text, true, 100000, true), 100000);
}

TEST(LireMotApresEgal, CutsAtTheBlankAndUpperCasesWhenAsked) {
  std::string text = "mode = fast lane;";
  EXPECT_EQ(LireMotApresEgal(text, true, true, true), "FAST");
  EXPECT_EQ(text, " lane;");
  text = "mode = fast lane;";
  // Without the cut at blanks the value runs on to the ";", which is left in the text.
  EXPECT_EQ(LireMotApresEgal(text, false, false, true), "fast lane");
  EXPECT_EQ(text, ";");
}

// The comma in "Main sail, v2" does not end the value: nothing cuts here, and the text is left
// empty. Without "=" the whole text, trimmed, is the value.
TEST(LireTexteApresEgal, TakesTheWholeTrimmedRest) {
  std::string text = "title =  Main sail, v2 ";
  EXPECT_EQ(LireTexteApresEgal(text, true), "MAIN SAIL, V2");
  EXPECT_EQ(text, "");
  text = " no name here ";
  EXPECT_EQ(LireTexteApresEgal(text, false), "no name here");
}

// ---- Cutting and splitting -----------------------------------------------------------

TEST(ExtraireJetonAvantSeparateur, CutsTrimmedTokensOffTheFront) {
  struct Case {
    const char* text;
    const char* separator;
    const char* token;
    const char* rest;
  };
  const Case cases[] = {
      {" a b ; c ;d", ";", "a b", "c ;d"},
      {"a<>b", "<>", "a", ">b"},  // only the separator's first character is skipped
      {"  alone  ", ";", "alone", ""},
      {"x;y", "", "x;y", ""},
      {"", ";", "", ""},
  };
  for (const Case& c : cases) {
    // The token starts as "old" so that the empty text also proves that the output is overwritten.
    std::string text = c.text, token = "old";
    ExtraireJetonAvantSeparateur(text, c.separator, token);
    EXPECT_EQ(token, c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// The token is cut off first and read afterwards, so a bad number is consumed too: "abc;1" gives
// the default and leaves "1". A closing "%" divides by 100, as in 12.5% to 0.125. Blanks inside a
// number are dropped, so "1 250" is 1250.
TEST(ExtraireReelAvantSeparateur, ReadsPercentsAndThousandsMarks) {
  struct Case {
    const char* text;
    const char* separator;
    float value;
    const char* rest;
  };
  const Case cases[] = {
      {"1 250,5;x", ",", 1250, "5;x"},
      {"12.5%", ",", 0.125f, ""},
      {"50 %;2", ";", 0.5f, "2"},
      {"1,250.5;x", ";", 1250.5f, "x"},  // with ";" commas are thousands marks
      {"5%0;x", ";", -1, "x"},           // the "%" is not last
      {"abc;1", ";", -1, "1"},
      {"", ";", -1, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_FLOAT_EQ(ExtraireReelAvantSeparateur(text, c.separator, -1), c.value) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// An absent separator gives opposite results: nothing from TexteAvant, the whole text from
// TexteApresSeparateur. The latter skips one character of the separator, not one byte: "=>" leaves
// its ">", while the two-byte "é" goes completely.
TEST(TexteAvantEtApres, EmptyOrWholeWhenTheSeparatorIsAbsent) {
  EXPECT_EQ(TexteAvant("=>", "key=>value"), "key");
  EXPECT_EQ(TexteAvant("=>", "key value"), "");
  EXPECT_EQ(TexteAvant("", "key"), "");
  EXPECT_EQ(TexteApresSeparateur("=>", "key=>value"), ">value");
  EXPECT_EQ(TexteApresSeparateur("é", "aébé"), "bé");
  EXPECT_EQ(TexteApresSeparateur(";", "key value"), "key value");
}

TEST(CouperAvantParenthese, KeepsTheBracket) {
  std::string text = "name (a, b)";
  EXPECT_TRUE(CouperAvantParenthese(text));
  EXPECT_EQ(text, "(a, b)");
  text = "plain";
  EXPECT_FALSE(CouperAvantParenthese(text));
  EXPECT_EQ(text, "plain");
}

// Each call empties the list first, which is why "stale" is gone. An empty part between two
// separators is kept, but a separator at the very end, as in "a::b::", adds no empty item.
TEST(StrToStringList, KeepsEmptyPartsAndLeavesALoneItemUntrimmed) {
  TStringList list;
  list.Add("stale");
  StrToStringList("a ; ;b;  c  ", ";", list);
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"a", "", "b", "c"}));
  StrToStringList("  x  ", ";", list);
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"  x  "}));
  StrToStringList("a::b::", "::", list);
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"a", "b"}));
  StrToStringList("", ";", list);
  EXPECT_EQ(list.Count(), 0);
}

// With a separator each part gives one entry, so positions are kept and "x" becomes 0. Without
// one, runs of digits are collected and the rest is skipped, signs included: "-4" gives 4.
TEST(StrToListeIndices, BadPartsCountZeroOrAreSkippedWithoutSeparator) {
  t_liste_indice list;
  list.ajouter(99);
  StrToListeIndices("3, x, 7", ",", list);
  EXPECT_EQ(list.Items(), (std::vector<int32_t>{3, 0, 7}));
  StrToListeIndices("3, x, 7", "", list);
  EXPECT_EQ(list.Items(), (std::vector<int32_t>{3, 7}));
  StrToListeIndices("12ab-4 é5", "", list);
  EXPECT_EQ(list.Items(), (std::vector<int32_t>{12, 4, 5}));
  StrToListeIndices("", "", list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(StrToListeReels, BadPartsCountZero) {
  t_liste_reels list;
  StrToListeReels("1.5; x ;2e1", ";", list);
  EXPECT_EQ(list.Items(), (std::vector<float>{1.5f, 0, 20}));
}

// ---- Separators ----------------------------------------------------------------------

TEST(SeparateurDeTexte, MoreCommasGiveACommaTiesASemicolon) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {{"a;b,c", ";"}, {"a,b,c;d", ","}, {"a,b;c;d,", ";"}, {"abc", ";"}, {"", "|"}};
  for (const Case& c : cases) EXPECT_EQ(SeparateurDeTexte(c.text, "|"), c.expected) << c.text;
}

// Line j is used when line i is blank (0) or outside the list (7). With both out of range, the
// default is returned.
TEST(SeparateurDeLigneListe, FallsBackToLineJ) {
  TStringList list;
  list.Add("   ");
  list.Add("a,b,c");
  list.Add("a;b");
  EXPECT_EQ(SeparateurDeLigneListe(list, 0, 1, "|"), ",");
  EXPECT_EQ(SeparateurDeLigneListe(list, 2, 1, "|"), ";");
  EXPECT_EQ(SeparateurDeLigneListe(list, 7, 1, "|"), ",");
  EXPECT_EQ(SeparateurDeLigneListe(list, -1, 9, "|"), "|");
}

// One kind is turned into the other, not exchanged: the comma already in "a;b;c,d" stays, so a
// second call cannot restore the text.
TEST(PermuterSeparateur, SwapsOnlyForSemicolonOrComma) {
  EXPECT_EQ(PermuterSeparateur("a;b;c,d", ";"), "a,b,c,d");
  EXPECT_EQ(PermuterSeparateur("a;b;c,d", ","), "a;b;c;d");
  EXPECT_EQ(PermuterSeparateur("a;b;c,d", "\t"), "a;b;c,d");
}

// ---- Characters ----------------------------------------------------------------------

TEST(CaracteresDuTexte, CountInCharactersNotBytes) {
  EXPECT_EQ(PosDernierCaractere("aébé;", U'é'), 4);
  EXPECT_EQ(PosDernierCaractere("abc", ';'), 0);
  EXPECT_EQ(CompterCaractere("é(é(", U'é'), 2);
  // Opening brackets are what counts: there are three of them here against two closing ones.
  EXPECT_EQ(CompterParentheses("f(a(b)) (c"), 3);
  EXPECT_TRUE(CaractereDansTexte(U'€', "10 €"));
  EXPECT_FALSE(CaractereDansTexte(';', ""));
  EXPECT_TRUE(FinitPar(U'é', "café"));
  EXPECT_FALSE(FinitPar('/', "a/b"));
  EXPECT_FALSE(FinitPar(' ', ""));
  EXPECT_EQ(PremierCaractereNonBlanc("  éa "), U'é');
  EXPECT_EQ(DernierCaractereNonBlanc(" aé  "), U'é');
  EXPECT_EQ(DernierCaractereNonBlanc("   "), U' ');
  EXPECT_EQ(PremierCaractereNonBlanc(""), U' ');
  EXPECT_EQ(PosPremierNonBlanc("  éx"), 3);
  EXPECT_EQ(PosPremierNonBlanc("é  x"), 1);
  // A text of blanks gives 1, the same as a text that starts with a non-blank, so the result alone
  // does not tell them apart.
  EXPECT_EQ(PosPremierNonBlanc("   "), 1);
  EXPECT_EQ(PosPremierNonBlanc("\tx"), 1);  // only the space is a blank
}

TEST(EstChiffreEtLettre, UseUnicodeClassesWhateverTheProcessLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  // The pointer from setlocale may be overwritten by the next call, so the name is copied before
  // the locale changes.
  std::string saved = before ? before : "C";
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(EstChiffre('7'));
  EXPECT_FALSE(EstChiffre('x'));
  EXPECT_TRUE(EstLettre(U'é'));
  EXPECT_TRUE(EstLettre(U'Ж'));
  EXPECT_TRUE(EstLettre('Q'));
  EXPECT_FALSE(EstLettre('_'));
  EXPECT_FALSE(EstLettre('5'));
  std::setlocale(LC_ALL, saved.c_str());
}

// The vector holds pointers, and the comparison is of addresses: the order changes while a, b and
// c keep their values.
TEST(InverserListe, ReversesInPlace) {
  int a = 1, b = 2, c = 3;
  std::vector<int*> list{&a, &b, &c};
  InverserListe(list);
  EXPECT_EQ(list, (std::vector<int*>{&c, &b, &a}));
}
