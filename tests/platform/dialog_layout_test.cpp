/*
 * Checks dialog geometry as plain arithmetic, with character sizes and control heights passed in
 * as numbers. Horizontal units scale by cx / 4 and vertical ones by cy / 8, so the expected
 * positions depend on how MulDiv rounds. The remaining cases widen a message box for custom
 * buttons and size a temporary message by its line breaks.
 */
#include <gtest/gtest.h>

#include "platform/dialog_layout.h"

TEST(DialogLayout, MulDivRoundsHalfAwayFromZero) {
  // 38 × 7 / 4 = 66.5 goes to 67, and −66.5 to −67. A zero divisor gives −1. 2000000000 × 3
  // overflows 32 bits although the quotient fits, so the product needs a wider type.
  const struct {
    int32_t n, num, den, expected;
  } cases[] = {{38, 7, 4, 67}, {37, 7, 4, 65}, {-38, 7, 4, -67}, {38, -7, 4, -67}, {5, 3, 2, 8},
               {1, 1, 0, -1},  {2000000000, 3, 4, 1500000000}};
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.expected) << c.n << "*" << c.num << "/" << c.den;
}

TEST(DialogLayout, TextQueryWithoutAList) {
  // cx 8, cy 16: a horizontal unit is 2 pixels, a vertical one 2 pixels.
  t_dispositionSaisie d = DispositionSaisieTexte(8, 16, 180, false, 13, 21, 23, 17);
  EXPECT_EQ(d.largeurClient, 360);
  EXPECT_EQ(d.prompt, Bounds(16, 16, 328, 13));
  EXPECT_EQ(d.liste, TRect{});
  // Top is the prompt's 16 + 13, plus a gap of 5; the width is 164 units of 2 pixels.
  EXPECT_EQ(d.edit, Bounds(16, 34, 328, 21));
  EXPECT_EQ(d.ok, Bounds(76, 70, 100, 28));       // 180 − 142 = 38 units
  EXPECT_EQ(d.annuler, Bounds(184, 70, 100, 28));  // 180 − 88 = 92 units
  // Button top 70 plus height 28 plus 13.
  EXPECT_EQ(d.hauteurClient, 111);
}

TEST(DialogLayout, TextQueryWithAListLeavesTheListButtonVisible) {
  // 250 × 164 / 180 = 227.8 units, rounded to 228; cx 7 makes 399 pixels.
  t_dispositionSaisie d = DispositionSaisieTexte(7, 15, 250, true, 30, 22, 24, 17);
  EXPECT_EQ(d.largeurClient, 438);  // 437.5 rounded up
  EXPECT_EQ(d.prompt.Left, 14);
  EXPECT_EQ(d.prompt.Top, 15);
  EXPECT_EQ(d.liste, Bounds(14, 15 + 30 + 5, 399, 24));
  // List and field share the same corner; the 17 passed last is taken off the field's width alone.
  EXPECT_EQ(d.edit, Bounds(14, 50, 399 - 17, 22));
  EXPECT_EQ(d.ok.Left, MulDiv(250 - 142, 7, 4));
  EXPECT_EQ(d.annuler.Left, MulDiv(250 - 88, 7, 4));
  EXPECT_EQ(d.ok.Top, 50 + 22 + 15);
  EXPECT_EQ(d.ok.Width(), 88);   // 50 units: 87.5 rounded up
  EXPECT_EQ(d.ok.Height(), 26);  // 14 units: 26.25
  EXPECT_EQ(d.hauteurClient, d.ok.Bottom + 13);
}

TEST(DialogLayout, CustomButtonsAreLaidOutLeftToRightInCreationOrder) {
  // The first button grows to 120, so the second moves to 100 + 120 + 10 = 230. Its width of 0
  // means "keep 75", which puts its right edge at 305; adding the first button's left offset of
  // 100 gives 405, more than the 300 passed in.
  std::vector<TRect> boutons = {Bounds(100, 50, 75, 25), Bounds(181, 50, 75, 25), Bounds(262, 50, 75, 25)};
  // Two captions: the third button is not visited.
  EXPECT_EQ(PlacerBoutonsMessage(boutons, 2, {120, 0, 200}, 300), 405);
  EXPECT_EQ(boutons[0], Bounds(100, 50, 120, 25));
  EXPECT_EQ(boutons[1], Bounds(230, 50, 75, 25));
  EXPECT_EQ(boutons[2], Bounds(262, 50, 75, 25));

  std::vector<TRect> larges = {Bounds(20, 5, 60, 20), Bounds(90, 5, 60, 20)};
  // A negative width, a missing width and more captions than buttons are all accepted.
  EXPECT_EQ(PlacerBoutonsMessage(larges, 5, {-1}, 500), 500);  // wide enough already
  EXPECT_EQ(larges[1], Bounds(90, 5, 60, 20));

  std::vector<TRect> aucun = {Bounds(20, 5, 60, 20)};
  EXPECT_EQ(PlacerBoutonsMessage(aucun, 0, {300}, 10), 10);
  EXPECT_EQ(aucun[0], Bounds(20, 5, 60, 20));
}

TEST(DialogLayout, TemporaryMessageHeightFollowsTheLineBreaks) {
  // One line takes 23 units and each "\r" adds 10; a lone "\n" adds nothing. Three "\r" give 23 +
  // 30 = 53.
  const struct {
    const char* texte;
    int32_t unites;
  } cases[] = {{"Saving software settings...", 23}, {"a\r\nb", 33}, {"a\r\nb\r\nc\rd", 53}, {"a\nb", 23}};
  for (const auto& c : cases) {
    t_dispositionMessageTemporaire d = DispositionMessageTemporaire(6, 16, c.texte, 120);
    EXPECT_EQ(d.hauteurClient, c.unites * 2) << c.texte;
    EXPECT_EQ(d.label, (TPoint{12, 16}));
    EXPECT_EQ(d.largeur, 120 + 12 + 50);
  }
}
