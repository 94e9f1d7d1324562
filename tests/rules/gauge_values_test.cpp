// Measurement values by name, the special measurements and the alert check.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/surface_trimora.h"
#include "support/moule_fixtures.h"

namespace gauge_values_test {

// A computed measurement without polyline.
t_markageCourbe Calculee(const std::string& p_nom, float p_valeur, t_TypeMesure p_type) {
  t_markageCourbe c;
  // The formula fields matter because there is no polyline to measure. The name is built into the
  // text so that a test can tell which record answered.
  c.Nom = p_nom;
  c.FormulaValue = p_valeur;
  c.FormulaValueText = "text of " + p_nom;
  c.FormulaTypeMesure = p_type;
  c.FormulaUnit = "u";
  c.Comment = "comment";
  c.Warning = "careful";
  return c;
}

TEST(GaugeValues, SpecialNamesMatchInAnyCaseWithOrWithoutBrackets) {
  auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  t_gaugeParameters g(voile.get());
  // This decoy bears a special name and the value 99. The checks expect the mould's area, so
  // special names must be resolved before the curve table.
  g.f_markagesCourbes.AjouterMarkageCourbe(Calculee("Area", 99, TM_SURFACE));
  const float aire = voile->surfaceMoule()->superficie(false);
  ASSERT_GT(aire, 1.f);
  for (const char* nom : {"area", "[Mould-area]", "AREA", "Sail-area"}) {
    float v = 0;
    t_TypeMesure t = TM_UNDEFINED;
    // It starts non-empty so that the check below proves the call clears it.
    std::string unite = "x";
    EXPECT_TRUE(g.RetourneValeurGauge(nullptr, nom, v, t, unite)) << nom;
    EXPECT_FLOAT_EQ(v, aire) << nom;
    EXPECT_EQ(t, TM_SURFACE);
    EXPECT_TRUE(unite.empty());
  }
  TStringList noms, crochets;
  FillSpecialMeasurementNames(&noms, &crochets, 0);
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"Area", "Mould-area", "Sail-area", "Ratio"}));
  // Either list may be null when only one form of the names is wanted.
  FillSpecialMeasurementNames(nullptr, &crochets, -1);
  EXPECT_EQ(crochets.Count(), 10);
  EXPECT_EQ(crochets[9], "[Luff-plotline-distance]");
}

TEST(GaugeValues, RatioIsTackHeadOverTackClew) {
  auto d = testsupport::FlatSailDesign();
  // Tack to head is 4 along y and tack to clew is 3 along x, hence 4/3. Measuring to the other
  // head corner, at x = -0.5, would give about 1.344 and fail the tolerance.
  d.triangle = {{0, 0, 0}, {0, 4, 0}, {-3, 0, 0}, {-0.5f, 4, 0}};
  auto voile = testsupport::VoileAvecMoule(d);
  t_gaugeParameters g(voile.get());
  float v = 0;
  t_TypeMesure t = TM_UNDEFINED;
  std::string unite;
  EXPECT_TRUE(g.RetourneValeurGauge(nullptr, "[ratio]", v, t, unite));
  EXPECT_NEAR(v, 4.0 / 3.0, 1e-6);
  EXPECT_EQ(t, TM_SANSUNITE);
}

TEST(GaugeValues, HeadIsNegativeWhenItsAftCornerIsForward) {
  for (const float xCorne : {-5.f, -4.f}) {
    auto d = testsupport::FlatSailDesign();
    d.triangle.corne = {xCorne, 12, 0};
    auto voile = testsupport::VoileAvecMoule(d);
    t_gaugeParameters g(voile.get());
    float exact = 0, autre = 0;
    t_TypeMesure t{};
    std::string unite;
    ASSERT_TRUE(g.RetourneValeurGauge(nullptr, "[Head]", exact, t, unite));
    ASSERT_TRUE(g.RetourneValeurGauge(nullptr, "[head]", autre, t, unite));
    // Without a clearly non-zero length the sign check below would prove nothing, as 0 equals -0.
    EXPECT_GT(autre, 0.1f);
    // Only the exact spelling [Head] gives a signed length; [head] stays positive. With the corner
    // at x = -5 both agree, while at -4 it lies forward of the other head corner and the exact
    // name gives the negative.
    EXPECT_FLOAT_EQ(exact, xCorne < -4.5f ? autre : -autre) << xCorne;
  }
}

TEST(GaugeValues, ComputedCurvesGiveTheirFormulaFieldsAndEveryCurveItsWarning) {
  t_gaugeParameters g(nullptr);
  g.f_markagesCourbes.AjouterMarkageCourbe(Calculee("[X]", 3, TM_ANGLE));
  // The formula value 0 and the angle type are there to be ignored: with a polyline from (0,0,0)
  // to (3,4,0), the result must be its length, 5, with the length type.
  t_markageCourbe ligne = Calculee("L", 0, TM_ANGLE);
  ligne.Polygone = std::make_shared<t_polygone_3d>();
  ligne.Polygone->ajouter({0, 0, 0});
  ligne.Polygone->ajouter({3, 4, 0});
  g.f_markagesCourbes.AjouterMarkageCourbe(ligne);

  float v = 0;
  t_TypeMesure t{};
  std::string unite, warning, comment, texte;
  ASSERT_TRUE(g.RetourneValeurGauge(nullptr, "x", v, t, unite, warning, comment, texte));
  EXPECT_FLOAT_EQ(v, 3);
  EXPECT_EQ(t, TM_ANGLE);
  EXPECT_EQ(unite, "u");
  EXPECT_EQ(warning, "careful");
  EXPECT_EQ(comment, "comment");
  EXPECT_EQ(texte, "text of [X]");

  ASSERT_TRUE(g.RetourneValeurGauge(nullptr, "L", v, t, unite, warning, comment, texte));
  EXPECT_FLOAT_EQ(v, 5);
  EXPECT_EQ(t, TM_LONGUEUR);
  // These strings still hold the texts of the previous call, so a measured curve must actively
  // empty them. Only the warning is carried over from the record.
  EXPECT_TRUE(unite.empty() && comment.empty() && texte.empty());
  EXPECT_EQ(warning, "careful");

  // The record given wins over the name.
  ASSERT_TRUE(g.RetourneValeurGauge(&ligne, "[X]", v, t, unite));
  EXPECT_FLOAT_EQ(v, 5);

  EXPECT_FALSE(g.RetourneValeurGauge(nullptr, "missing", v, t, unite, warning, comment, texte));
  // A failed lookup also resets the value and type, so nothing from the previous measurement can
  // be mistaken for a result.
  EXPECT_EQ(v, 0);
  EXPECT_EQ(t, TM_SANSUNITE);

  // The interface form used by the rules panel.
  t_interfaceGaugeParameters& interface = g;
  double d = 0;
  // This form takes text, comment, warning and unit before the type and a double value. The four
  // strings share one type, so swapping them would still compile.
  ASSERT_TRUE(interface.RetourneValeurGauge("[X]", texte, comment, warning, unite, t, d));
  EXPECT_DOUBLE_EQ(d, 3);
}

class GaugeAlerts : public ::testing::Test {
protected:
  GaugeAlerts() : g(nullptr) {
    // Serves as a bound given by name: an alert can refer to [Ten] and receive 10 although no sail
    // is attached.
    g.f_markagesCourbes.AjouterMarkageCourbe(Calculee("[Ten]", 10, TM_LONGUEUR));
  }
  // The three lists are matched by index, so an alert must add to all of them, with an empty
  // string for a bound that is not set.
  void Alerte(const std::string& p_nom, const std::string& p_min, const std::string& p_max) {
    g.f_alertsMeasurements.Add(p_nom);
    g.f_alertsMin.Add(p_min);
    g.f_alertsMax.Add(p_max);
  }
  // The expected messages go through the same unit conversion with three decimals, so the tests do
  // not depend on how it writes a length.
  static std::string Metres(double v) { return ValeurToStrUnite(TU_M, TU_M, TM_LONGUEUR, v, 3, false); }
  t_gaugeParameters g;
};

TEST_F(GaugeAlerts, BoundsAndStatus) {
  Alerte("[Luff]", "10", "");
  Alerte("Both", " 1 ", "2.5");
  Alerte("Missing", "[Nothing]", "");
  Alerte("ByName", "[Ten]", "");
  struct Cas {
    const char* nom;
    t_TypeMesure type;
    double valeur;
    const char* avant;
    int32_t etat;
    std::string apres;
  };
  // The status is 1 within bounds, 0 outside and -1 when nothing can be checked: no alert, a text
  // measurement or a bound naming an unknown curve. Bounds are inclusive, as 10 passes a minimum
  // of 10 and 2.5 a maximum of 2.5.
  const Cas cas[] = {
      {"[Luff]", TM_LONGUEUR, 12, "", 1, ""},
      {"[luff]", TM_LONGUEUR, 10, "", 1, ""},
      {"[Luff]", TM_LONGUEUR, 9, "", 0, "Value out of range [" + Metres(10) + " <  X ]"},
      {"[Luff]", TM_LONGUEUR, 9, "w", 0, "w / Value out of range [" + Metres(10) + " <  X ]"},
      {"Both", TM_LONGUEUR, 3, "", 0, "Value out of range [" + Metres(1) + " <  X  < " + Metres(2.5) + "]"},
      {"Both", TM_LONGUEUR, 2.5, "", 1, ""},
      {"Missing", TM_LONGUEUR, -100, "", -1, ""},
      {"[Luff]", TM_TEXT, 0, "", -1, ""},
      {"Unknown", TM_LONGUEUR, 0, "keep", -1, "keep"},
      {"ByName", TM_LONGUEUR, 9.5, "", 0, "Value out of range [" + Metres(10) + " <  X ]"},
      {"ByName", TM_LONGUEUR, 10.5, "", 1, ""},
  };
  for (const Cas& c : cas) {
    // The warning is both input and output. An existing text is kept in front and joined with " /
    // " when a bound is broken, and is left untouched when there is no alert.
    std::string avertissement = c.avant;
    EXPECT_EQ(g.CheckIfMRuleInBounds(c.nom, c.type, c.valeur, avertissement), c.etat) << c.nom << " " << c.valeur;
    EXPECT_EQ(avertissement, c.apres) << c.nom << " " << c.valeur;
  }
}

}  // namespace gauge_values_test

namespace gauge_values_test {

TEST(GaugeValues, LuffTapeDeductionFollowsTheSailsDefaultAdjustments) {
  auto d = testsupport::CamberedSailDesign();
  d.luffTapeOffset = 0.02f;
  auto voile = testsupport::VoileAvecMoule(d);
  ASSERT_NE(voile->ProprietesVoile(), nullptr);
  t_gaugeParameters g(voile.get());
  // The value starts at -1 so that a result of 0 shows that the call really wrote it.
  auto deduction = [&] {
    float v = -1;
    t_TypeMesure t{};
    std::string unite;
    EXPECT_TRUE(g.RetourneValeurGauge(nullptr, "[luff-tape-deduction]", v, t, unite));
    EXPECT_EQ(t, TM_LONGUEUR);
    return v;
  };
  EXPECT_FLOAT_EQ(deduction(), 0);
  t_MRulesAjustementList defaut;
  auto a = std::make_unique<t_MRulesAjustement>();
  // This target turns on the iLt default mode, which is what makes the deduction equal to the 0.02
  // offset instead of 0.
  a->f_targetParam = "[Luff_iLt]";
  defaut.ajouter(std::move(a));
  // The pointer was emptied by the move above, so a new object is needed before it is used again.
  a = std::make_unique<t_MRulesAjustement>();
  a->f_targetParam = "FootGeo";
  defaut.ajouter(std::move(a));
  // The defaults are kept on the sail as text lines. The next deduction sees them without any
  // update of g, so they are read again at each request.
  defaut.SaveToStringList(voile->ProprietesVoile()->f_defaultMRulesAjustementList);
  EXPECT_FLOAT_EQ(deduction(), 0.02f);
  // Each flag starts opposite to its expected value. FootGeo sets only the foot flag, and
  // [Luff_iLt] does not count as a luff geometry adjustment.
  bool luff = true, foot = false, head = true, leech = true;
  GetDefaultGeoAdjustmentFlags(voile.get(), luff, foot, head, leech);
  EXPECT_FALSE(luff || head || leech);
  EXPECT_TRUE(foot);
}

}  // namespace gauge_values_test
