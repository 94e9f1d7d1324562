/*
 * Checks the conversion of measures between a storage and a display unit, and the texts, symbols,
 * standard units and lists that go with them. The kind of measure decides which factors apply, so
 * the same pair of units can convert, square its factor or leave the value alone. The main table
 * runs each row out with ConvertirUnite and back with ConvertirVersUnite. The later tests pin down
 * the rules that such a two-way table would hide or blur, such as mass factors that are not exact
 * inverses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "platform/exceptions.h"

// An area uses the length factor twice: 1 m² is 1 / 0.3048², about 10.7639 square feet. When the
// units do not suit the kind, as with kilograms for a length, the value passes through unchanged
// instead of raising an error.
TEST(UnitConversion, ConvertsBetweenStorageAndDisplayUnits) {
  // ConvertirUnite takes a value of the first unit into the second; ConvertirVersUnite
  // takes the same arguments and goes the other way.
  struct Case {
    t_Unite stockage, affichage;
    t_TypeMesure type;
    double valeur, affichee;
    // EXPECT_NEAR with a tolerance of 0 accepts equal values only, so those rows must convert
    // exactly. The way back is allowed 1e-15 more.
    double tolerance;
  } cases[] = {
      {TU_M, TU_FOOT, TM_LONGUEUR, 0.3048, 1, 0},
      {TU_M, TU_INCH, TM_LONGUEUR, 0.0254, 1, 1e-15},
      {TU_M, TU_YARD, TM_LONGUEUR, 0.9144, 1, 1e-15},
      {TU_M, TU_FOOT_IMPERIAL, TM_LONGUEUR, 0.3048, 1, 0},
      {TU_M, TU_MM, TM_LONGUEUR, 1.5, 1500, 0},
      {TU_M, TU_CM, TM_LONGUEUR, 1.5, 150, 0},
      {TU_RADIAN, TU_DEGRE, TM_ANGLE, std::numbers::pi, 180, 0},
      {TU_MS, TU_KNOT, TM_SPEED, 1, 1.9438444924406, 1e-12},
      {TU_MS, TU_KMH, TM_SPEED, 10, 36, 1e-13},
      {TU_NOUNIT, TU_PERCENT, TM_SANSUNITE, 0.25, 25, 0},
      {TU_NOUNIT, TU_PERCENT, TM_TEXT, 0.25, 25, 0},
      {TU_NOUNIT, TU_PERCENT, TM_LONGUEUR, 0.25, 0.25, 0},  // percent rule only without a unit
      {TU_M, TU_FOOT, TM_SURFACE, 1, 10.7639104167097, 1e-12},
      {TU_M, TU_FOOT, TM_SURFACE, -4, -43.0556416668389, 1e-12},  // the sign is kept
      {TU_M, TU_MM, TM_SURFACE, 4, 4, 0},  // shown in square metres
      {TU_M, TU_CM, TM_SURFACE, 2.5, 2.5, 0},
      {TU_MASS_KG, TU_MASS_GR, TM_MASS, 1.5, 1500, 0},
      {TU_FORCE_LBF, TU_FORCE_NEWTON, TM_FORCE, 10, 44.482216, 1e-13},
      {TU_MASS_KG, TU_MASS_GR, TM_LONGUEUR, 3, 3, 0},  // a mass unit has no length factor
      {TU_M, TU_MASS_KG, TM_LONGUEUR, 3, 3, 0},
      {TU_M, TU_FOOT, TM_MASS, 3, 3, 0},
      {TU_M, TU_FORCE_LBF, TM_LONGUEUR, 3, 3, 0},
  };
  for (const Case& c : cases) {
    // All rows fail on the same two lines, so the trace names the units and the kind of the row at
    // fault.
    SCOPED_TRACE(UniteToStr(c.stockage) + " -> " + UniteToStr(c.affichage) + " " +
                 TypeMesureToStr(c.type));
    EXPECT_NEAR(ConvertirUnite(c.stockage, c.affichage, c.type, c.valeur), c.affichee,
                c.tolerance);
    EXPECT_NEAR(ConvertirVersUnite(c.stockage, c.affichage, c.type, c.affichee), c.valeur,
                c.tolerance + 1e-15);
  }
}

// Each direction has its own rounded factor. Out and back through ounces gives 35.273962 *
// 0.02835, about 1.0000168, so a value that is converted again and again moves away from its
// start.
TEST(UnitConversion, MassFactorsAreStoredConstantsSoARoundTripDrifts) {
  EXPECT_DOUBLE_EQ(ConvertirUnite(TU_MASS_KG, TU_MASS_OZ, TM_MASS, 1), 35.273962);
  EXPECT_DOUBLE_EQ(ConvertirVersUnite(TU_MASS_KG, TU_MASS_OZ, TM_MASS, 1), 0.02835);
  EXPECT_DOUBLE_EQ(ConvertirUnite(TU_MASS_KG, TU_MASS_LBS, TM_MASS, 1), 2.204623);
  EXPECT_DOUBLE_EQ(ConvertirVersUnite(TU_MASS_KG, TU_MASS_LBS, TM_MASS, 1), 0.453592);
  // Pounds to ounces goes through kilograms, which gives about 15.99999 and not 16.
  EXPECT_DOUBLE_EQ(ConvertirUnite(TU_MASS_LBS, TU_MASS_OZ, TM_MASS, 1), 0.453592 * 35.273962);
  double retour = ConvertirVersUnite(TU_MASS_KG, TU_MASS_OZ, TM_MASS,
                                     ConvertirUnite(TU_MASS_KG, TU_MASS_OZ, TM_MASS, 1));
  EXPECT_NE(retour, 1.0);
  EXPECT_NEAR(retour, 1.0, 1e-4);
}

TEST(UnitConversion, AreaShowsOnlyTheDisplayUnitInSquareMetres) {
  // The second unit is the display unit in both routines: a storage unit of mm stays mm.
  EXPECT_DOUBLE_EQ(ConvertirUnite(TU_MM, TU_M, TM_SURFACE, 1e6), 1);
  EXPECT_DOUBLE_EQ(ConvertirVersUnite(TU_MM, TU_M, TM_SURFACE, 1), 1e6);
  // With mm on both sides the value still changes: 1e6 mm² are shown as 1, because a display unit
  // of mm stands for square metres. Equal units are therefore no reason to skip the conversion of
  // an area.
  EXPECT_DOUBLE_EQ(ConvertirUnite(TU_MM, TU_MM, TM_SURFACE, 1e6), 1);
}

TEST(UnitConversion, UnitAndKindTexts) {
  EXPECT_EQ(UniteToStr(TU_MM), "TU_MM");
  EXPECT_EQ(UniteToStr(TU_FORCE_LBF), "TU_FORCE_LBF");
  EXPECT_EQ(UniteToStr(TU_NOUNIT), "");
  for (int u = 0; u < kUniteCount; ++u) {
    // TU_NOUNIT is written as an empty text, which StrToUnite refuses, so it cannot make the round
    // trip.
    if (u == TU_NOUNIT) continue;
    t_Unite lue = TU_NOUNIT;
    EXPECT_TRUE(StrToUnite(UniteToStr(t_Unite(u)), lue)) << u;
    EXPECT_EQ(lue, u);
  }
  t_Unite unite = TU_CM;
  for (const char* refuse : {"tu_m", "", " TU_M", "TU_M "}) {
    EXPECT_FALSE(StrToUnite(refuse, unite)) << refuse;
  }
  // A refused text leaves the output as it was. The match is exact: lower case or a blank on
  // either side is enough to fail.
  EXPECT_EQ(unite, TU_CM);

  // The loop uses the enum value as index, so the names must stand in the order of t_TypeMesure,
  // with one entry for each kind.
  const char* types[] = {"NOUNIT", "LENGTH", "AREA",  "ANGLE", "SPEED",
                         "TEXT",   "UNDEFINED", "MASS", "FORCE"};
  for (int t = 0; t < kTypeMesureCount; ++t) {
    EXPECT_EQ(TypeMesureToStr(t_TypeMesure(t)), types[t]);
    EXPECT_EQ(StrToTypeMesure(types[t]), t);
  }
  // Kinds are read more loosely than units: case and outer blanks are ignored, and an unknown word
  // gives TM_UNDEFINED where StrToUnite returns false.
  EXPECT_EQ(StrToTypeMesure(" area "), TM_SURFACE);
  EXPECT_EQ(StrToTypeMesure("Weight"), TM_UNDEFINED);
  EXPECT_EQ(StrToTypeMesure(""), TM_UNDEFINED);
}

// "(imp)" appears when the unit is an imperial one, the short form is asked for and the imperial
// flag is set: TU_FOOT stays "ft" with the same flags. Areas in mm or cm carry m², in step with
// the conversion, which shows them in square metres. Without a unit kind, only percent has a
// symbol.
TEST(UnitConversion, Symbols) {
  struct Case {
    t_Unite unite;
    t_TypeMesure type;
    bool court, imperial;
    const char* symbole;
  } cases[] = {
      {TU_INCH, TM_LONGUEUR, true, false, "in"},
      {TU_INCH, TM_LONGUEUR, false, true, "inch"},
      {TU_INCH_IMPERIAL, TM_LONGUEUR, true, true, "in(imp)"},
      {TU_INCH_IMPERIAL, TM_LONGUEUR, false, false, "inch"},
      {TU_FOOT_IMPERIAL, TM_LONGUEUR, true, true, "ft(imp)"},
      {TU_FOOT, TM_LONGUEUR, true, true, "ft"},
      {TU_DEGRE, TM_ANGLE, true, false, "\u00B0"},
      {TU_KNOT, TM_SPEED, true, false, "knt"},
      {TU_MASS_LBS, TM_MASS, true, false, "lbs"},
      {TU_FORCE_NEWTON, TM_FORCE, true, false, "N"},
      {TU_MM, TM_SURFACE, true, false, "m\u00B2"},
      {TU_CM, TM_SURFACE, true, false, "m\u00B2"},
      {TU_FOOT, TM_SURFACE, true, false, "ft\u00B2"},
      {TU_MM, TM_SANSUNITE, true, false, ""},
      {TU_NOUNIT, TM_SANSUNITE, true, false, ""},
      {TU_PERCENT, TM_SANSUNITE, true, false, "%"},
      {TU_NOUNIT, TM_LONGUEUR, true, false, ""},
      {TU_MM, TM_TEXT, true, false, "mm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SymboleUnite(c.unite, c.type, c.court, c.imperial), c.symbole)
        << UniteToStr(c.unite) << " " << TypeMesureToStr(c.type);

  // For an area in mm or cm, the 1 or 0 decimals passed in give way to 3. Metres, and lengths in
  // mm, keep the number passed.
  EXPECT_EQ(NbDecimalesUnite(TU_MM, 1, TM_SURFACE), 3);
  EXPECT_EQ(NbDecimalesUnite(TU_CM, 0, TM_SURFACE), 3);
  EXPECT_EQ(NbDecimalesUnite(TU_M, 1, TM_SURFACE), 1);
  EXPECT_EQ(NbDecimalesUnite(TU_MM, 1, TM_LONGUEUR), 1);
}

// With the second argument false the result is the SI unit and the third has no effect. With it
// true, the third chooses the large or the small unit, so a length gives metres or millimetres.
TEST(UnitConversion, StandardUnitsOfEachKind) {
  struct Case {
    t_TypeMesure type;
    t_Unite si, grande, petite;
  } cases[] = {
      {TM_SANSUNITE, TU_NOUNIT, TU_NOUNIT, TU_NOUNIT},
      {TM_LONGUEUR, TU_M, TU_M, TU_MM},
      {TM_SURFACE, TU_M, TU_M, TU_MM},
      {TM_ANGLE, TU_RADIAN, TU_DEGRE, TU_RADIAN},
      {TM_SPEED, TU_MS, TU_KMH, TU_MS},
      {TM_TEXT, TU_NOUNIT, TU_NOUNIT, TU_NOUNIT},
      {TM_UNDEFINED, TU_M, TU_M, TU_M},
      {TM_MASS, TU_MASS_KG, TU_MASS_KG, TU_MASS_GR},
      {TM_FORCE, TU_FORCE_NEWTON, TU_FORCE_NEWTON, TU_FORCE_NEWTON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TypeMesureToStr(c.type));
    EXPECT_EQ(UniteStandardTypeMesure(c.type, false, false), c.si);
    EXPECT_EQ(UniteStandardTypeMesure(c.type, false, true), c.si);
    EXPECT_EQ(UniteStandardTypeMesure(c.type, true, true), c.grande);
    EXPECT_EQ(UniteStandardTypeMesure(c.type, true, false), c.petite);
  }
}

// The first argument selects size words, the third shortens them to one letter. With the first one
// false, the second decides between "%" and an empty text.
TEST(UnitConversion, SizeWords) {
  EXPECT_EQ(TailleToStr(true, true, true), "L");
  EXPECT_EQ(TailleToStr(true, false, true), "S");
  EXPECT_EQ(TailleToStr(true, true, false), "Large");
  EXPECT_EQ(TailleToStr(true, false, false), "Small");
  EXPECT_EQ(TailleToStr(false, true, false), "%");
  EXPECT_EQ(TailleToStr(false, false, true), "");
  // "%" reads back as large. The whole word has to match, so "Larger" counts as small, as do empty
  // and unknown texts.
  for (const char* grand : {"LARGE", " large ", "%", "l"}) EXPECT_TRUE(StrToTailleLarge(grand));
  for (const char* petit : {"Small", "S", "", "Larger"}) EXPECT_FALSE(StrToTailleLarge(petit));
}

TEST(UnitConversion, KindAndUnitLists) {
  t_listeTypeMesure types;
  EXPECT_EQ(types.ajouter(TM_ANGLE), 0);
  EXPECT_EQ(types.ajouter(TM_MASS), 1);
  types.set_element(0, TM_FORCE);
  types.set_element(7, TM_TEXT);  // past the end: appended
  // Index 7 on a list of two adds one entry at index 2 and fills no gap. The ASSERT stops the test
  // here if the count is wrong, since the reads below throw past the end.
  ASSERT_EQ(types.Count(), 3);
  EXPECT_EQ(types.get_element(0), TM_FORCE);
  EXPECT_EQ(types.get_element(2), TM_TEXT);
  EXPECT_THROW(types.get_element(3), EListError);

  t_listeTypeMesure copie;
  copie.ajouter(TM_SURFACE);
  // The copy replaces what the target held, so TM_SURFACE is gone and the count is 3, not 4.
  copie.copyFrom(types);
  ASSERT_EQ(copie.Count(), 3);
  EXPECT_EQ(copie.get_element(1), TM_MASS);
  copie.supprimer(1);
  // Removal closes the gap: TM_TEXT moves from index 2 to 1.
  EXPECT_EQ(copie.get_element(1), TM_TEXT);
  copie.vider();
  EXPECT_EQ(copie.Count(), 0);
  EXPECT_EQ(types.Count(), 3);

  t_listeUniteMesure unites;
  unites.ajouter(TU_MM);
  // An index equal to the count also appends, so this is the second entry.
  unites.set_element(1, TU_KNOT);
  unites.set_element(0, TU_CM);
  ASSERT_EQ(unites.Count(), 2);
  EXPECT_EQ(unites.get_element(0), TU_CM);
  EXPECT_EQ(unites.get_element(1), TU_KNOT);
  unites.supprimer(0);
  EXPECT_EQ(unites.get_element(0), TU_KNOT);
}
