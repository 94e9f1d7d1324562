/*
 * Pins down the conversions between kind codes, DES text keywords and angles, and the set type
 * that holds kinds. Most tests walk a table of input and expected result, and print the input on
 * failure so that the row can be found. Round trips over the whole kind and parameter tables
 * complement the hand-picked rows. The last test reads a kind byte from a stream without moving
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_kinds.h"

namespace {

constexpr t_DesKeywordLanguages kFr = kDesKeywordsFrench;
constexpr t_DesKeywordLanguages kEn = kDesKeywordsEnglish;
// The languages are bits of a mask: both may be searched in one call, and a mask of 0 finds
// nothing.
constexpr t_DesKeywordLanguages kBoth = kDesKeywordsFrench | kDesKeywordsEnglish;

TEST(GenreEltFromMotCleDES, ReadsElementBlockLines) {
  struct Case {
    const char* ligne;
    t_DesKeywordLanguages langues;
    int genre;
  };
  // Case, leading blanks and blanks after the bracket are ignored, and a blank ends the keyword
  // before a comment. The same word can mean two kinds: "[TUBE" is TUBE in French and MAT in
  // English, so the mask decides. Unknown words and group keywords give ELTVIDE instead of an
  // error.
  const Case cases[] = {
      {"[cone", kFr, CONE},
      {"[CONE", kFr, CONE},
      {"[ CONE ; comment", kFr, CONE},
      {"  [CABLE", kFr, CABLE},
      {"[CONE]", kFr, ELTVIDE},  // "]" stays on the keyword
      {"[CABLE]", kBoth, ELTVIDE},
      {"[GEOMAIN", kFr, TRIGV3},
      {"[TRIGV3", kFr, TRIGV3},
      {"[geogenoa6", kFr, TRIGE6},
      {"[HALF_CONE", kFr, ELTVIDE},
      {"[HALF_CONE", kEn, DEMICONE},
      {"[DEMICONE", kEn, ELTVIDE},
      {"[TUBE", kEn, MAT},
      {"[TUBE", kBoth, TUBE},  // French wins
      {"[TUBE", kFr, TUBE},
      {"[MAT", kBoth, MAT},
      {"[REFERENTIAL", kEn, REPEREMAT},
      {"[REPEREMAT", kBoth, ELTVIDE},  // a group keyword, not a block keyword
      {"[DHOWRIG", kBoth, ELTVIDE},
      {"[Elt3DFilaire", kFr, ELT3DFILAIRE},
      {"[ELT3DFILAIRE", kFr, ELT3DFILAIRE},
      {"[ELTVIDE", kBoth, ELTVIDE},
      {"[EMPTY_ELEMENT", kBoth, ELTVIDE},
      {"[", kBoth, ELTVIDE},
      {"[FOO", kBoth, ELTVIDE},
      {"[CONE", 0, ELTVIDE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(int(GenreEltFromMotCleDES(c.ligne, c.langues)), c.genre)
        << c.ligne << " languages " << int(c.langues);
}

TEST(GenreEltToMotCleDES, WritesDesAndEnglishKeywords) {
  struct Case {
    int genre;
    int mode;
    const char* mot;
  };
  // Mode 0 writes the DES keyword and mode 1 the English one. Group and complex kinds have no
  // block keyword in mode 0, so they fall back to ELTVIDE; in mode 1 REPEREMAT does have a word of
  // its own. Code 200 is past the table and gets the empty keyword of the mode.
  const Case cases[] = {
      {ELTVIDE, 0, "ELTVIDE"},       {REPEREMAT, 0, "ELTVIDE"},
      {DHOWRIG, 0, "ELTVIDE"},       {ELT_CPLX, 0, "ELTVIDE"},
      {ELT_REP_CPLX, 0, "ELTVIDE"},  {ELT3DFILAIRE, 0, "Elt3DFilaire"},
      {TRIGV3, 0, "GEOMAIN"},        {SUPPORTTRIANGU, 0, "GEOCOMBINATION"},
      {CABLE, 0, "CABLE"},           {ELLIPSOIDE, 0, "ELLIPSOIDE"},
      {TRIGV3, 1, "GEOMETRY_MAINSAIL_3"},
      {ELTVIDE, 1, "EMPTY_ELEMENT"}, {DHOWRIG, 1, "EMPTY_ELEMENT"},
      {ELT_CPLX, 1, "EMPTY_ELEMENT"}, {ELT_REP_CPLX, 1, "EMPTY_ELEMENT"},
      {ELT3DFILAIRE, 1, "EMPTY_ELEMENT"}, {REPEREMAT, 1, "REFERENTIAL"},
      {ELLIPSOIDE, 1, "ELLIPSOID"},  {MAT, 1, "TUBE"},
      {200, 0, "ELTVIDE"},           {200, 1, "EMPTY_ELEMENT"},
      {CONE, 2, "CONE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GenreEltToMotCleDES(uint8_t(c.genre), c.mode), c.mot) << c.genre << " mode " << c.mode;
}

TEST(GenreEltToMotCleDES, EveryWrittenKeywordReadsBackAsItsKind) {
  for (int g = 0; g < kNbGenreElt; ++g) {
    const std::string fr = GenreEltToMotCleDES(uint8_t(g), 0);
    // Several kinds share the word ELTVIDE, so their own code cannot come back: DHOWRIG writes
    // "ELTVIDE" and reads as ELTVIDE. Any other word must lead back to g, which also proves that
    // no two kinds share it.
    const int attendu = fr == "ELTVIDE" ? ELTVIDE : g;
    EXPECT_EQ(int(GenreEltFromMotCleDES("[" + fr, kFr)), attendu) << fr;
    const std::string en = GenreEltToMotCleDES(uint8_t(g), 1);
    // The English fallback word is skipped because it stands for several kinds and names none of
    // them.
    if (en != "EMPTY_ELEMENT") {
      EXPECT_EQ(int(GenreEltFromMotCleDES("[" + en, kEn)), g) << en;
    }
  }
}

TEST(InfosGenreElt, ClassColumnsListTheFactoryAndDesReaderKinds) {
  int nbElement = 0;
  // Each true adds 1, so the sum is the number of kinds with an element class. Giving another kind
  // a class, or taking one away, changes the 52 expected below.
  for (int g = 0; g < kNbGenreElt; ++g) nbElement += GenreAClasseElement(uint8_t(g));
  EXPECT_EQ(nbElement, 52);
  EXPECT_EQ(InfosGenreElt(CONE).classeParametre, "t_pCone");
  EXPECT_EQ(InfosGenreElt(DEMICONE).classeParametre, "t_pCone");
  EXPECT_EQ(InfosGenreElt(DEMITUBE).classeParametre, "t_pTube");
  EXPECT_FALSE(GenreAClasseElement(DEMITUBE));  // read from DES text only
  EXPECT_TRUE(GenreAClasseParametre(DEMITUBE));
  EXPECT_EQ(InfosGenreElt(ELT_REP_CPLX).classeElement, "t_repere_cplx");
  EXPECT_FALSE(GenreAClasseParametre(MESHVTK));
  EXPECT_FALSE(GenreAClasseElement(ELLIPSOIDE));
  EXPECT_FALSE(GenreAClasseElement(200));
  EXPECT_EQ(InfosGenreElt(CABLE).nom, "CABLE");
  // A code past the table yields the ELTVIDE entry, so callers can look up any byte.
  EXPECT_EQ(InfosGenreElt(255).nom, "ELTVIDE");
}

TEST(SetOfGenreElt, HoldsNinetySixKindsAndNothingAbove) {
  t_SetOfGenreElt s{CONE, ELT3DFILAIRE, MESH};
  EXPECT_TRUE(s.Contains(CONE));
  EXPECT_TRUE(s.Contains(ELT3DFILAIRE));
  EXPECT_TRUE(s.Contains(MESH));
  EXPECT_FALSE(s.Contains(ELTVIDE));
  EXPECT_FALSE(s.Contains(DEMICONE));
  // Kinds from 96 up are dropped silently. The equality check after them shows that they do not
  // wrap round onto a lower member either.
  s.Include(96);
  s.Include(200);
  EXPECT_FALSE(s.Contains(96));
  EXPECT_FALSE(s.Contains(200));
  EXPECT_EQ(s, (t_SetOfGenreElt{CONE, ELT3DFILAIRE, MESH}));
  s.Exclude(MESH);
  EXPECT_FALSE(s.Contains(MESH));
  // The operators follow set algebra: + is union, - is difference and * is intersection. MESH has
  // just been excluded, so s holds CONE and ELT3DFILAIRE here, and removing CONE leaves
  // ELT3DFILAIRE alone.
  EXPECT_TRUE((s + t_SetOfGenreElt{CABLE}).Contains(CABLE));
  EXPECT_TRUE((s - t_SetOfGenreElt{CONE}) == t_SetOfGenreElt{ELT3DFILAIRE});
  EXPECT_TRUE((s * t_SetOfGenreElt{CONE, CABLE}) == t_SetOfGenreElt{CONE});
  EXPECT_TRUE(t_SetOfGenreElt().Empty());
  EXPECT_FALSE(s.Empty());
  t_SetOfGenreElt tous;
  for (int g = 0; g < kNbGenreElt; ++g) tous.Include(uint8_t(g));
  // All 256 byte values are asked, so the limit is checked from both sides: 95 is in and 96 is
  // out.
  for (int g = 0; g < 256; ++g) EXPECT_EQ(tous.Contains(uint8_t(g)), g < 96) << g;
}

TEST(GenreGroupeFromLigneFichierDES, ReadsGroupLines) {
  struct Case {
    const char* ligne;
    int genre;
  };
  // Blanks around the brace are skipped, and the keyword ends at characters such as a comma, an
  // equal sign, a bracket or a closing brace. A blank inside the word or a "#" before it spoils
  // the match.
  const Case cases[] = {
      {"{REPEREMAT", REPEREMAT}, {"{ repeReMat ,", REPEREMAT}, {"{REPEREMAT=x", REPEREMAT},
      {"{DHOWRIG(", DHOWRIG},    {"  {dhowrig}", DHOWRIG},     {"{FSIBatch ", FSIBATCH},     {"{", ELTVIDE},
      {"{FOO", ELTVIDE},         {"{REPERE MAT", ELTVIDE},     {"{#REPEREMAT", ELTVIDE},
  };
  for (const Case& c : cases) EXPECT_EQ(int(GenreGroupeFromLigneFichierDES(c.ligne)), c.genre) << c.ligne;
}

TEST(ParametreFromMotCleDES, ReadsTheKeywordBeforeTheEqualSign) {
  struct Case {
    const char* ligne;
    t_parametre param;
  };
  // The keyword is the text before the first equal sign, so "nom=a=b" is still pa_nom. Case and
  // leading blanks do not matter, but a line without an equal sign, or a blank within the word,
  // gives pa_rien.
  const Case cases[] = {
      {"Position = (1,2,3)", pa_position},
      {"tailleAncragesInduits=2", pa_tailleancragesinduits},
      {"ancragesinduits=2", pa_ancragesinduits},
      {"  deplapoints=(1,2,3,4)", pa_deplaPoints},
      {"sectionsCustomInternalPoly=1", pa_sectionsCustomInternalPoly},
      {"SectionsRef=a", pa_sectionsRef},
      {"nom=a=b", pa_nom},
      {"foo=1", pa_rien},
      {"position (1,2,3)", pa_rien},
      {"=1", pa_rien},
      {"no m=1", pa_rien},
  };
  for (const Case& c : cases) EXPECT_EQ(ParametreFromMotCleDES(c.ligne), c.param) << c.ligne;
}

TEST(ParametreFromMotCleDES, EveryKeywordOfTheTableReadsBack) {
  // The loop starts at 1 because pa_rien has an empty keyword, which is checked separately below.
  for (int p = 1; p < kNbParametres; ++p) {
    const std::string mot(MotCleParametre(t_parametre(p)));
    EXPECT_EQ(int(ParametreFromMotCleDES(mot + "=1")), p) << mot;
  }
  EXPECT_EQ(MotCleParametre(pa_rien), "");
}

TEST(AnglesToTexteDES, WritesDegreesWithTheSecondAngleNegated) {
  // The float nearest to pi is slightly larger than pi, which is why the expected texts read
  // 90.0000025 and not 90.
  const float pi = std::numbers::pi_v<float>;
  const t_vect3 angles{pi / 2, -pi / 6, 0};
  // The degrees of the single-precision radians, computed in double.
  EXPECT_EQ(AnglesToTexteDES(angles), "angles=(90.0000025044782,30.0000008348261,0)");
  EXPECT_EQ(RotationToTexteDES(angles), "rotation=(90.0000025044782,30.0000008348261,0)");
  // Negating the second angle must not turn a zero into "-0".
  EXPECT_EQ(AnglesToTexteDES({0, 0, 0}), "angles=(0,0,0)");
  EXPECT_EQ(AnglesToTexteDES({-pi, pi / 4, 0.25f * pi / 180}),
            "angles=(-180.000005008956,-45.0000012522391,0.249999998063408)");
}

TEST(LireGenreSansAvancer, PeeksTheKindByte) {
  TMemoryStream s;
  const uint8_t octets[] = {7, 49, 200};
  s.WriteBuffer(octets, 3);
  s.SetPosition(1);
  // Position 1 holds 49, the code of CABLE. The position is checked afterwards because callers
  // hand the same stream on to a reader that expects the kind byte.
  EXPECT_EQ(LireGenreSansAvancer(s), CABLE);
  EXPECT_EQ(s.Position(), 1);
  s.SetPosition(2);
  // A byte past the kind table comes back unchanged; the peek does no range check.
  EXPECT_EQ(int(LireGenreSansAvancer(s)), 200);
  s.SetPosition(3);
  // Peeking at the end throws, and the position must stay put in that case too.
  EXPECT_THROW(LireGenreSansAvancer(s), EReadError);
  EXPECT_EQ(s.Position(), 3);
}

}  // namespace
