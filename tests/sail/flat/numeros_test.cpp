/*
 * Exercises stroke glyphs at two levels: the segments that t_Numeros produces for one character,
 * and the polylines that ConvertirTexteEnPolygones2D produces for a string. A t_Numeros holds
 * settings and a table of 44 glyph slots; changing a setting marks the table invalid, and the next
 * request for segments rebuilds it. Tests that read the slots directly must call
 * init_dessin_Numeros first. Segment lists hold two points per stroke, so a corner appears twice,
 * whereas the polylines keep it once.
 */
#include "sail/flat/numeros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "support/scripted_dialogs.h"

namespace numeros_test {

namespace {

constexpr float kTol = 1e-5f;

// Returns a copy, so the points stay usable after the list held by l goes away.
std::vector<t_vect2> traits(t_Numeros& n, char32_t c) {
  auto l = n.recupereListePointsSegments(c);
  return l->Items();
}

void attendreSegments(const std::vector<t_vect2>& obtenus, const std::vector<t_vect2>& attendus) {
  // A fatal assertion leaves only this helper, not the calling test; it keeps the loop from
  // indexing past the end of the shorter vector.
  ASSERT_EQ(obtenus.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_NEAR(obtenus[i][0], attendus[i][0], kTol) << "point " << i;
    EXPECT_NEAR(obtenus[i][1], attendus[i][1], kTol) << "point " << i;
  }
}

}  // namespace

TEST(NumerosTest, DefaultsAndSettersInvalidate) {
  t_Numeros n;
  EXPECT_TRUE(n.f_invalide);
  EXPECT_FALSE(n.NumAuto());
  EXPECT_FLOAT_EQ(n.Densite(), 0.5f);
  EXPECT_FLOAT_EQ(n.Taille(), 1);
  EXPECT_FLOAT_EQ(n.DecX(), 20);
  EXPECT_FLOAT_EQ(n.DecY(), 20);
  EXPECT_EQ(n.Outil(), 1);
  EXPECT_EQ(n.Forme(), 0);
  EXPECT_FALSE(n.UnderlineChars());
  EXPECT_FALSE(n.SimplifiedNumbers());
  // The slots exist from construction but stay null until the first build.
  ASSERT_EQ(n.f_representationsSymbol.size(), 44u);
  EXPECT_EQ(n.f_representationsSymbol[0], nullptr);
  n.init_dessin_Numeros();
  EXPECT_FALSE(n.f_invalide);
  // Captureless lambdas convert to plain function pointers. Each value differs from the default
  // checked above, so the test does not require a setter to react to an unchanged value.
  const std::vector<void (*)(t_Numeros&)> setters = {
      [](t_Numeros& x) { x.SetNumAuto(true); },  [](t_Numeros& x) { x.SetDensite(1); },
      [](t_Numeros& x) { x.SetTaille(2); },      [](t_Numeros& x) { x.SetDecX(1); },
      [](t_Numeros& x) { x.SetDecY(1); },        [](t_Numeros& x) { x.SetOutil(3); },
      [](t_Numeros& x) { x.SetForme(2); },       [](t_Numeros& x) { x.SetUnderlineChars(true); },
      [](t_Numeros& x) { x.SetSimplifiedNumbers(true); }};
  for (size_t i = 0; i < setters.size(); ++i) {
    // Lowers the flag before each setter; otherwise the flag raised by one setter would hide a
    // later one that fails to raise it.
    n.init_dessin_Numeros();
    setters[i](n);
    EXPECT_TRUE(n.f_invalide) << "setter " << i;
  }
}

TEST(NumerosTest, PlainLAndSizeChangeRebuilds) {
  t_Numeros n;
  n.SetDensite(1);
  attendreSegments(traits(n, U'L'), {{0, 2}, {0, 0}, {0, 0}, {1, 0}});
  n.SetTaille(2);
  // No explicit rebuild here: the size change alone must make the next request recompute, doubling
  // each coordinate.
  attendreSegments(traits(n, U'L'), {{0, 4}, {0, 0}, {0, 0}, {2, 0}});
}

TEST(NumerosTest, StencilHShortensOnlyFloatingEnds) {
  t_Numeros n;
  // Uses the default density 0.5. The two uprights keep their full height, while the crossbar, 0
  // to 1 in full, loses 0.25 at both ends and runs from 0.25 to 0.75.
  attendreSegments(traits(n, U'H'), {{0, 2}, {0, 0}, {1, 2}, {1, 0}, {0.25f, 1}, {0.75f, 1}});
}

TEST(NumerosTest, CaseAndCharactersWithoutStrokes) {
  t_Numeros n;
  n.SetDensite(1);
  attendreSegments(traits(n, U'a'), traits(n, U'A'));
  EXPECT_EQ(traits(n, U'A').size(), 14u);
  EXPECT_TRUE(traits(n, U'é').empty());
  // The period has a slot with one segment in the count table below, yet its segment list comes
  // back empty.
  EXPECT_TRUE(traits(n, U'.').empty());
  EXPECT_EQ(n.IndiceSymbole(U'z'), 25);
  // Slots run A to Z (0–25), 0 to 9 (26–35), then eight signs ending with + at 43. Lower case
  // shares the capital's slot, and an unsupported character gives -1.
  EXPECT_EQ(n.IndiceSymbole(U'+'), 43);
  EXPECT_EQ(n.IndiceSymbole(U'é'), -1);
}

TEST(NumerosTest, SimplifiedNumbersBelongToThePlainSet) {
  t_Numeros n;
  n.SetSimplifiedNumbers(true);
  // Still at density 0.5, so the stencil 1 with its 3 strokes wins over the simplified one; at
  // density 1 the simplified 1 has 2 strokes, hence 4 points.
  EXPECT_EQ(traits(n, U'1').size(), 6u);
  n.SetDensite(1);
  EXPECT_EQ(traits(n, U'1').size(), 4u);
}

// Glyph points are numbered 1 to 49, seven per row from the top left. Point 16 has 15 = 2 × 7 + 1,
// so it lies in the third row, second column, at (0.125, 1.125). A star marks an end that is
// pulled in.
TEST(NumerosTest, TellingGlyphs) {
  t_Numeros n;
  n.SetDensite(1);
  // Plain A: 43–23, 23–3, 3–5, 5–27, 27–49, 49–27, 27–23.
  attendreSegments(traits(n, U'A'), {{0, 0}, {0.125f, 1}, {0.125f, 1}, {0.375f, 2}, {0.375f, 2}, {0.625f, 2},
                                     {0.625f, 2}, {0.875f, 1}, {0.875f, 1}, {1, 0}, {1, 0}, {0.875f, 1},
                                     {0.875f, 1}, {0.125f, 1}});
  // Full underlined 9: 43–49, 49–7, 7–1, 1–22, 22–28, 28–42, 42–36.
  n.SetUnderlineChars(true);
  attendreSegments(traits(n, U'9'), {{0, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 1},
                                     {1, 1}, {1, 1}, {1, 0.125f}, {1, 0.125f}, {0, 0.125f}});
  // Stencil 1 at density 0.5: 16–4, 4*–46*, 44–48.
  n.SetDensite(0.5f);
  // Underlining is still on from the 9, but the stencil 1 has 3 strokes with or without it.
  attendreSegments(traits(n, U'1'), {{0.125f, 1.125f}, {0.5f, 2}, {0.5f, 1.75f}, {0.5f, 0.25f}, {0.125f, 0},
                                     {0.875f, 0}});
}

// Segment counts per glyph: stencil, stencil underlined, plain, plain underlined, simplified.
TEST(NumerosTest, SegmentCountOfEveryGlyphInEverySet) {
  struct Compte {
    char32_t c;
    int stencil, stencilU, plein, pleinU, simplifie;
  };
  // Row order must follow the slot order, because the loop below compares row i with slot i.
  const std::vector<Compte> table = {
      {U'A', 4, 4, 7, 7, 7},   {U'B', 7, 7, 11, 11, 11}, {U'C', 3, 3, 7, 7, 7},   {U'D', 6, 6, 6, 6, 6},
      {U'E', 4, 4, 6, 6, 6},   {U'F', 3, 3, 5, 5, 5},    {U'G', 5, 5, 9, 9, 9},   {U'H', 3, 3, 5, 5, 5},
      {U'I', 3, 3, 5, 5, 5},   {U'J', 4, 4, 5, 5, 5},    {U'K', 3, 3, 5, 5, 5},   {U'L', 2, 2, 2, 2, 2},
      {U'M', 4, 4, 4, 4, 4},   {U'N', 3, 3, 3, 3, 3},    {U'O', 4, 4, 8, 8, 8},   {U'P', 4, 4, 6, 6, 6},
      {U'Q', 5, 5, 10, 10, 10}, {U'R', 5, 5, 7, 7, 7},   {U'S', 5, 5, 11, 11, 11}, {U'T', 2, 2, 3, 3, 3},
      {U'U', 3, 3, 5, 5, 5},   {U'V', 2, 2, 2, 2, 2},    {U'W', 4, 4, 4, 4, 4},   {U'X', 3, 3, 4, 4, 4},
      {U'Y', 3, 3, 4, 4, 4},   {U'Z', 3, 3, 3, 3, 3},    {U'0', 5, 6, 5, 7, 4},   {U'1', 3, 3, 4, 4, 2},
      {U'2', 6, 6, 6, 6, 3},   {U'3', 4, 4, 6, 6, 4},    {U'4', 4, 4, 5, 5, 3},   {U'5', 5, 6, 5, 7, 4},
      {U'6', 5, 6, 5, 7, 3},   {U'7', 4, 4, 6, 6, 2},    {U'8', 15, 16, 16, 18, 4}, {U'9', 5, 6, 5, 7, 3},
      {U'.', 1, 1, 1, 1, 1},   {U',', 1, 1, 1, 1, 1},    {U'-', 1, 1, 1, 1, 1},   {U'_', 1, 1, 1, 1, 1},
      {U'\\', 1, 1, 1, 1, 1},  {U'/', 1, 1, 1, 1, 1},    {U'^', 4, 4, 4, 4, 4},   {U'+', 4, 4, 4, 4, 4},
  };
  ASSERT_EQ(table.size(), 44u);
  struct Reglage {
    float densite;
    bool souligne, simplifie;
    // Pointer to member that picks which count column applies to a setting.
    int Compte::*compte;
  };
  const std::vector<Reglage> reglages = {{0.5f, false, false, &Compte::stencil},
                                         {0.5f, true, false, &Compte::stencilU},
                                         {1, false, false, &Compte::plein},
                                         {1, true, false, &Compte::pleinU},
                                         {1, false, true, &Compte::simplifie}};
  for (const Reglage& r : reglages) {
    // A new object per setting keeps one combination from leaking into the next.
    t_Numeros n;
    n.SetDensite(r.densite);
    n.SetUnderlineChars(r.souligne);
    n.SetSimplifiedNumbers(r.simplifie);
    n.init_dessin_Numeros();
    for (size_t i = 0; i < table.size(); ++i) {
      const auto& g = n.f_representationsSymbol[i];
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->f_symbol, table[i].c);
      // For example, 8 is row 34; with density 1 and underlining, the selected column is pleinU
      // and 18 segments are expected.
      EXPECT_EQ(g->nbSeg(), table[i].*r.compte)
          << "glyph " << char(table[i].c) << " density " << r.densite << " underline " << r.souligne
          << " simplified " << r.simplifie;
    }
  }
}

TEST(NumerosTest, GlyphFromArraysOfDifferentLengthsStaysUndefined) {
  // Must exist before the faulty call so that it captures the message.
  testsupport::ScriptedDialogs dialogues;
  t_Numeros n;
  const std::vector<bool> flottants = {false, true, false};
  // Four points but only three end flags: the mismatch is reported and slot 11, the one for L,
  // stays null.
  n.definirSymbole(11, U'L', {1, 43, 43, 49}, &flottants);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text, "erreur avec: L");
  EXPECT_EQ(n.f_representationsSymbol[11], nullptr);
}

TEST(ConvertirTexteTest, AdvanceAndDecimalPoint) {
  t_liste_polygone_2d polys;
  ConvertirTexteEnPolygones2D(polys, "1.5", 0, 2, 0);
  // Plain "1" (4 strokes, one polyline from 16 to 48 then 44–48 apart), "5" starts at x 2.6.
  float minX5 = 1e9f;
  float maxX1 = -1e9f;
  for (int32_t i = 0; i < polys.Count(); ++i)
    for (const t_vect2& p : polys.get_element(i)->Items()) {
      // x = 2 separates the characters: the 1 ends at 0.875 and the 5 starts at 2.6.
      if (p[0] > 2) minX5 = std::min(minX5, p[0]);
      else maxX1 = std::max(maxX1, p[0]);
    }
  EXPECT_NEAR(minX5, 2.6f, kTol);
  EXPECT_NEAR(maxX1, 0.875f, kTol);
  // A comma sits where the point would: its stroke 39–45 starts at x 0.6 + 0.5.
  t_liste_polygone_2d virgule;
  ConvertirTexteEnPolygones2D(virgule, "1,5", 0, 2, 0);
  ASSERT_EQ(virgule.Count(), 3);
  // The second point, 45, has x 0.375 in its cell, giving 0.6 + 0.375 = 0.975.
  attendreSegments(virgule.get_element(1)->Items(), {{1.1f, 0.125f}, {0.975f, 0}});
  // Alone, "." draws nothing: only the placement of the next character shows it.
  t_liste_polygone_2d point;
  ConvertirTexteEnPolygones2D(point, ".", 0, 2, 0);
  EXPECT_EQ(point.Count(), 0);
}

TEST(ConvertirTexteTest, StrokesChainIntoPolylines) {
  t_liste_polygone_2d polys;
  ConvertirTexteEnPolygones2D(polys, "L", 0, 2, 0);
  ASSERT_EQ(polys.Count(), 1);
  // The two strokes share the corner (0, 0), so four endpoints become three vertices.
  attendreSegments(polys.get_element(0)->Items(), {{0, 2}, {0, 0}, {1, 0}});
}

// Alignment 1 puts the right edge at x 0, 2 centres the text and 3 leaves it starting there.
// Symmetry 1 turns y into 2 - y and 2 turns x into 1 - x, both within the text's own box. In the
// last case x 0 mirrors to 1, then shifts by -1 back to 0.
TEST(ConvertirTexteTest, AlignmentSymmetryAndAppend) {
  struct Cas {
    int32_t alignement, symetrie;
    std::vector<t_vect2> attendu;
  };
  // "L" at height 2: box x 0..1, y 0..2.
  const std::vector<Cas> cas = {
      {1, 0, {{-1, 2}, {-1, 0}, {0, 0}}},
      {2, 0, {{-0.5f, 2}, {-0.5f, 0}, {0.5f, 0}}},
      {3, 0, {{0, 2}, {0, 0}, {1, 0}}},
      {0, 1, {{0, 0}, {0, 2}, {1, 2}}},
      {0, 2, {{1, 2}, {1, 0}, {0, 0}}},
      {1, 2, {{0, 2}, {0, 0}, {-1, 0}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.alignement << " symmetry " << c.symetrie);
    t_liste_polygone_2d polys;
    // An empty polygon placed first shows that conversion appends: it must remain at index 0,
    // untouched, with the L at index 1.
    polys.Ajouter(std::make_unique<t_polygone_2d>());
    ConvertirTexteEnPolygones2D(polys, "L", c.alignement, 2, c.symetrie);
    ASSERT_EQ(polys.Count(), 2);
    EXPECT_EQ(polys.get_element(0)->Count(), 0);
    attendreSegments(polys.get_element(1)->Items(), c.attendu);
  }
}

}  // namespace numeros_test
