// The slide script's parametric values through a recording service: its eight texts
// published with their suffixes and units, read back (counts rounded, spacings scaled) and
// renamed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sail/zones/script_slides.h"
#include "variables_service_fake.h"

namespace script_slides_variables_test {

using seam_variables_fake::Ajout;
using seam_variables_fake::ServiceVariablesTest;

// Gives the eight texts distinct short names, so the order of publication, lookup and renaming can
// be read from them. The texts are set without any mode, which leaves the four numbers as plain
// counts until a test changes that.
T_ScriptSlides ScriptAvecTextes() {
  T_ScriptSlides s;
  s.f_distance_Start_TopSlide = 0.25f;
  s.f_distance_Start_TopSlide_Variable = "DS";
  s.f_distance_End_LowerSlide = 0.125f;
  s.f_distance_End_LowerSlide_Variable = "DE";
  s.f_NbSlidesOverTopFullBatten = 3;
  s.f_NbSlidesOverTopFullBattenVariable = "NO";
  s.f_NbSlidesBetweenFullBattens = 4;
  s.f_NbSlidesBetweenFullBattensVariable = "NB";
  // As a spacing this is 250 mm, published as 0.25 m, a value that a float holds exactly.
  s.f_NbSlidesBelowLowerFullBatten = 250;
  s.f_NbSlidesBelowLowerFullBattenVariable = "NL";
  s.f_TotalNbSlides = 6;
  s.f_TotalNbSlidesVariable = "NT";
  s.f_OffSet = 0.0625f;
  s.f_OffSetVariable = "OF";
  s.f_CarHeight = 0.03125f;
  s.f_CarHeightVariable = "CH";
  return s;
}

TEST(ScriptSlidesVariables, PublishesTheEightTextsInOrderWithTheirUnits) {
  struct Cas {
    int32_t parametre;  // distance parameters, count modes and offset mode alike
    std::vector<Ajout> attendus;
  };
  // With 0 the distances and the offset are lengths and the four numbers plain counts. With 1 the
  // distances and the offset become percentages whose value is passed on unscaled (0.25 stays
  // 0.25), while the numbers become lengths, converted from millimetres to metres: 3 gives 0.003
  // with the display unit millimetre. The car height has no mode, so its entry is the same in both
  // cases.
  const std::vector<Cas> cas = {
      {0,
       {{"DS", "", TM_LONGUEUR, 0.25f, TU_M, true, true, "HeadSlidersScript_DistanceStartToTopSlide"},
        {"DE", "", TM_LONGUEUR, 0.125f, TU_M, true, true, "HeadSlidersScript_DistanceEndToLowerSlide"},
        {"NO", "", TM_SANSUNITE, 3, TU_NOUNIT, false, true, "HeadSlidersScript_SlidesOverTopFullBatten"},
        {"NB", "", TM_SANSUNITE, 4, TU_NOUNIT, false, true, "HeadSlidersScript_SlidesBetweenFullBattens"},
        {"NL", "", TM_SANSUNITE, 250, TU_NOUNIT, false, true, "HeadSlidersScript_SlidesBelowLowerFullBatten"},
        {"NT", "", TM_SANSUNITE, 6, TU_NOUNIT, false, true, "HeadSlidersScript_TotalNbSlides"},
        {"OF", "", TM_LONGUEUR, 0.0625f, TU_MM, false, true, "HeadSlidersScript_Offset"},
        {"CH", "", TM_LONGUEUR, 0.03125f, TU_M, false, true, "HeadSlidersScript_CarHeight"}}},
      {1,
       {{"DS", "", TM_SANSUNITE, 0.25f, TU_PERCENT, false, true, "HeadSlidersScript_DistanceStartToTopSlide"},
        {"DE", "", TM_SANSUNITE, 0.125f, TU_PERCENT, false, true, "HeadSlidersScript_DistanceEndToLowerSlide"},
        {"NO", "", TM_LONGUEUR, 0.003f, TU_MM, false, true, "HeadSlidersScript_SlidesOverTopFullBatten"},
        {"NB", "", TM_LONGUEUR, 0.004f, TU_MM, false, true, "HeadSlidersScript_SlidesBetweenFullBattens"},
        {"NL", "", TM_LONGUEUR, 0.25f, TU_MM, false, true, "HeadSlidersScript_SlidesBelowLowerFullBatten"},
        {"NT", "", TM_LONGUEUR, 0.006f, TU_MM, false, true, "HeadSlidersScript_TotalNbSlides"},
        {"OF", "", TM_SANSUNITE, 0.0625f, TU_PERCENT, false, true, "HeadSlidersScript_Offset"},
        {"CH", "", TM_LONGUEUR, 0.03125f, TU_M, false, true, "HeadSlidersScript_CarHeight"}}},
  };
  for (const Cas& k : cas) {
    ServiceVariablesTest service;
    T_ScriptSlides s = ScriptAvecTextes();
    s.f_paramDistance_Start_TopSlide = s.f_paramDistance_End_LowerSlide = k.parametre;
    s.f_NbSlidesOverTopFullBattenMode = s.f_NbSlidesBetweenFullBattensMode = k.parametre;
    s.f_NbSlidesBelowLowerFullBattenMode = s.f_TotalNbSlidesMode = k.parametre;
    s.f_OffSetMode = k.parametre;
    auto table = service.Collecte();
    s.FillVariableList(table, "HeadSlidersScript");
    // Stops the test when the number of entries is wrong, since the loop below indexes both lists
    // with the same i.
    ASSERT_EQ(service.ajouts.size(), k.attendus.size()) << k.parametre;
    for (size_t i = 0; i < k.attendus.size(); ++i) {
      const Ajout &a = service.ajouts[i], &e = k.attendus[i];
      EXPECT_EQ(a.label, e.label) << k.parametre;
      EXPECT_EQ(a.texte, e.texte) << e.label;
      EXPECT_EQ(a.texteDefaut, "") << e.label;
      EXPECT_EQ(a.type, e.type) << e.label << " " << k.parametre;
      EXPECT_EQ(a.unite, e.unite) << e.label << " " << k.parametre;
      // A tolerance of a few units in the last place is needed because 3 / 1000 and its like have
      // no exact float.
      EXPECT_FLOAT_EQ(a.valeur, e.valeur) << e.label << " " << k.parametre;
      EXPECT_EQ(a.largeUnite, e.largeUnite) << e.label << " " << k.parametre;
      EXPECT_TRUE(a.visible) << e.label;
    }
  }
}

TEST(ScriptSlidesVariables, EmptyTextsAreNotPublished) {
  ServiceVariablesTest service;
  T_ScriptSlides s;
  // A value other than zero is not enough to publish an entry: the text decides.
  s.f_TotalNbSlides = 5;
  auto table = service.Collecte();
  s.FillVariableList(table, "LuffSlidersScript");
  EXPECT_TRUE(service.ajouts.empty());
  s.f_OffSetVariable = "Off";
  // The same table is filled a second time; it gains the offset alone, named after the prefix
  // passed in.
  s.FillVariableList(table, "LuffSlidersScript");
  ASSERT_EQ(service.ajouts.size(), 1u);
  EXPECT_EQ(service.ajouts[0].label, "LuffSlidersScript_Offset");
  EXPECT_EQ(service.noms.Count(), 1);
}

TEST(ScriptSlidesVariables, CountsRoundHalfToEvenAndSpacingsComeBackInMillimetres) {
  struct Cas {
    int32_t mode;
    float valeur;
    int32_t attendu;
  };
  // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. In mode 1 the value is in metres
  // and is multiplied by 1000 before rounding, so 0.0025 becomes 2.5 and then 2, and 0.3, which a
  // float holds slightly off, still comes back as 300. Mode 2 counts like mode 0.
  for (const Cas& k : {Cas{0, 2.5f, 2}, Cas{0, 3.5f, 4}, Cas{0, 6.0f, 6}, Cas{1, 0.25f, 250}, Cas{1, 0.3f, 300},
                       Cas{1, 0.0025f, 2}, Cas{1, 0.0035f, 4}, Cas{2, 2.5f, 2}}) {
    ServiceVariablesTest service;
    T_ScriptSlides s = ScriptAvecTextes();
    s.f_NbSlidesOverTopFullBattenMode = s.f_NbSlidesBetweenFullBattensMode = k.mode;
    s.f_NbSlidesBelowLowerFullBattenMode = s.f_TotalNbSlidesMode = k.mode;
    // The distances, the offset and the car height get no value here, so their lookup fails
    // without disturbing the four numbers.
    for (const char* nom : {"NO", "NB", "NL", "NT"}) service.Definir(nom, k.valeur);
    bool recalc = false;
    s.UpdateVariables(service.Resolution(), recalc);
    const std::string trace = std::to_string(k.mode) + " " + std::to_string(k.valeur);
    EXPECT_EQ(s.f_NbSlidesOverTopFullBatten, k.attendu) << trace;
    EXPECT_EQ(s.f_NbSlidesBetweenFullBattens, k.attendu) << trace;
    EXPECT_EQ(s.f_NbSlidesBelowLowerFullBatten, k.attendu) << trace;
    EXPECT_EQ(s.f_TotalNbSlides, k.attendu) << trace;
  }
}

// Publishing divides by 1000 and reading back multiplies by 1000; the two must stay inverse, or a
// spacing would drift each time the variables are refreshed.
TEST(ScriptSlidesVariables, ASpacingPublishedThenReadBackIsUnchanged) {
  ServiceVariablesTest service;
  T_ScriptSlides s = ScriptAvecTextes();
  s.f_NbSlidesBelowLowerFullBattenMode = 1;
  auto table = service.Collecte();
  s.FillVariableList(table, "FootSlidersScript");
  const Ajout* a = service.Entree("FootSlidersScript_SlidesBelowLowerFullBatten");
  ASSERT_NE(a, nullptr);
  service.Definir("NL", a->valeur);
  // Clears the spacing, so the final 250 can come from the service alone: 0.25 * 1000.
  s.f_NbSlidesBelowLowerFullBatten = 0;
  bool recalc = false;
  s.UpdateVariables(service.Resolution(), recalc);
  EXPECT_EQ(s.f_NbSlidesBelowLowerFullBatten, 250);
}

TEST(ScriptSlidesVariables, LengthsTakeTheValueAsItIs) {
  ServiceVariablesTest service;
  T_ScriptSlides s = ScriptAvecTextes();
  // Percentage modes for the first distance and the offset: their values are taken unscaled, just
  // like the lengths beside them.
  s.f_paramDistance_Start_TopSlide = 1;
  s.f_OffSetMode = 1;
  service.Definir("DS", 0.4f);
  service.Definir("DE", 1.5f);
  service.Definir("OF", 0.2f);
  service.Definir("CH", 0.05f);
  bool recalc = false;
  s.UpdateVariables(service.Resolution(), recalc);
  EXPECT_FLOAT_EQ(s.f_distance_Start_TopSlide, 0.4f);
  EXPECT_FLOAT_EQ(s.f_distance_End_LowerSlide, 1.5f);
  EXPECT_FLOAT_EQ(s.f_OffSet, 0.2f);
  EXPECT_FLOAT_EQ(s.f_CarHeight, 0.05f);
  // The eight texts are looked up in the order of publication, including the four counts, for
  // which the service has no value.
  EXPECT_EQ(service.resolutions, (std::vector<std::string>{"DS", "DE", "NO", "NB", "NL", "NT", "OF", "CH"}));
}

TEST(ScriptSlidesVariables, UnresolvedTextsAndImpossibleCountsLeaveTheScript) {
  const T_ScriptSlides avant = ScriptAvecTextes();
  // None of these fits a 32-bit integer: 3e9 exceeds 2147483647, and NaN and infinity have no
  // integer value. Converting such a float is undefined behaviour in C++, so the value has to be
  // rejected before the conversion and the old count kept.
  for (const float v : {std::nanf(""), INFINITY, 3e9f}) {
    ServiceVariablesTest service;
    T_ScriptSlides s = avant;
    // A variable that no text of the script names: its presence must change nothing.
    service.Definir("Unknown", 1);
    for (const char* nom : {"NO", "NB", "NL", "NT"}) service.Definir(nom, v);
    bool recalc = false;
    EXPECT_NO_THROW(s.UpdateVariables(service.Resolution(), recalc));
    EXPECT_EQ(s, avant) << v;
    // A default-constructed resolver must be accepted as well, and it resolves nothing.
    EXPECT_NO_THROW(s.UpdateVariables(t_VariableTableResolve{}, recalc));
    EXPECT_EQ(s, avant) << v;
  }
}

TEST(ScriptSlidesVariables, RenamesItsEightTextsInOrder) {
  ServiceVariablesTest service;
  // In this mode the service puts angle brackets round each text it is given, even one that does
  // not contain the old name. The brackets found in the script therefore prove that the returned
  // text was stored.
  service.renommageMarque = true;
  T_ScriptSlides s = ScriptAvecTextes();
  s.RenameVariable("Luff", "Luff2");
  std::vector<std::string> textes;
  for (const auto& r : service.renommages) textes.push_back(r.texte);
  EXPECT_EQ(textes, (std::vector<std::string>{"DS", "DE", "NO", "NB", "NL", "NT", "OF", "CH"}));
  EXPECT_EQ(s.f_distance_Start_TopSlide_Variable, "<DS>");
  EXPECT_EQ(s.f_TotalNbSlidesVariable, "<NT>");
  EXPECT_EQ(s.f_CarHeightVariable, "<CH>");

  // RenameVariable receives no service, so it must reach the current one by itself. This second
  // one, without marking, has to take over from the first, or the texts would come back in
  // brackets.
  ServiceVariablesTest simple;
  T_ScriptSlides t;
  // The name before the bar is replaced and the rest kept, giving Luff2|1, while a text with
  // another name stays as it is.
  t.f_OffSetVariable = "Luff|1";
  t.f_CarHeightVariable = "Leech";
  t.RenameVariable("Luff", "Luff2");
  EXPECT_EQ(t.f_OffSetVariable, "Luff2|1");
  EXPECT_EQ(t.f_CarHeightVariable, "Leech");
}

}  // namespace script_slides_variables_test
