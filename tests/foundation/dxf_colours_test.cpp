/*
 * Checks the colour table in both directions: from a number to its RGB value, and from an RGB or
 * packed colour to the nearest number. Several numbers share one colour, so the reverse search is
 * tested on its tie rules as well as on distance. When its first argument is true, the search
 * answers 256 whatever the colour.
 */
#include <gtest/gtest.h>

#include "foundation/dxf_colours.h"

namespace {

struct AciCase {
  int32_t numero;
  t_coulRGB couleur;
};

TEST(DxfColours, TableHoldsNamedColoursHueShadesAndGreys) {
  const AciCase cases[] = {
      {1, {255, 0, 0}},     {2, {255, 255, 0}},   {7, {255, 255, 255}}, {8, {128, 128, 128}},
      {9, {192, 192, 192}}, {10, {255, 0, 0}},    {11, {255, 128, 128}}, {12, {166, 0, 0}},
      {13, {166, 83, 83}},  {30, {255, 128, 0}},  {90, {0, 255, 0}},     {249, {38, 19, 24}},
      {250, {0, 0, 0}},     {251, {51, 51, 51}},  {254, {204, 204, 204}}, {255, {255, 255, 255}},
      {0, {0, 0, 0}},       {256, {0, 0, 0}},     {-1, {0, 0, 0}}};
  for (const AciCase& c : cases) EXPECT_EQ(CouleurACI(c.numero), c.couleur) << c.numero;
}

TEST(DxfColours, NearestNumberSkipsSevenAndKeepsTheFirstOfEquals) {
  // White is stored under both 7 and 255; passing over 7 leaves 255.
  EXPECT_EQ(IndiceCouleurDXFProche(false, CoulRGB(255, 255, 255)), 255);
  EXPECT_EQ(IndiceCouleurDXFProche(false, CoulRGB(0, 0, 0)), 250);
  EXPECT_EQ(IndiceCouleurDXFProche(false, CoulRGB(255, 0, 0)), 1);  // 10 is the same red
  EXPECT_EQ(IndiceCouleurDXFProche(false, CoulRGB(255, 128, 128)), 11);
  EXPECT_EQ(IndiceCouleurDXFProche(false, CoulRGB(120, 120, 120)), 8);
  EXPECT_EQ(IndiceCouleurDXFProche(false, CoulRGB(100, 100, 100)), 252);
  EXPECT_EQ(IndiceCouleurDXFProche(true, CoulRGB(255, 0, 0)), 256);
}

TEST(DxfColours, PackedColourHasRedInTheLowestByte) {
  EXPECT_EQ(IndiceCouleurDXFProche(false, int32_t(0x0000FF)), 1);
  EXPECT_EQ(IndiceCouleurDXFProche(false, int32_t(0xFF0000)), 5);
  // The low three bytes are all 0xFF, so this is white once the 0x7F above them is dropped.
  EXPECT_EQ(IndiceCouleurDXFProche(false, int32_t(0x7FFFFFFF)), 255);  // high byte ignored
  EXPECT_EQ(IndiceCouleurDXFProche(true, int32_t(0)), 256);
}

}  // namespace
