// The rules text reader, the escaped lists and the adjustment list's text form.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/mrules_adjustment.h"

namespace gauge_text_test {

TStringList Lignes(const std::vector<std::string>& p_lignes) {
  TStringList l;
  for (const auto& s : p_lignes) l.Add(s);
  return l;
}

std::vector<std::string> Decoupe(const std::string& p_texte) {
  TStringList l;
  DecouperListeEchappee(p_texte, l);
  return l.Lines();
}

TEST(GaugeText, EscapedListsSplitOnUnescapedSeparators) {
  struct Cas {
    const char* texte;
    std::vector<std::string> items;
  };
  // A backslash protects the separator that follows and is removed from the item. Empty items
  // count at the start and in the middle, but a trailing separator adds none, so "a<" gives one
  // item and an empty text gives none.
  const Cas cas[] = {
      {"a\\<b<c", {"a<b", "c"}}, {"a<<b", {"a", "", "b"}}, {"<a", {"", "a"}}, {"a<", {"a"}},
      {"x\\<\\<y", {"x<<y"}},    {"", {}},                 {"one", {"one"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(Decoupe(c.texte), c.items);
  }
  // In a\<b<c the separator at position 2 is escaped, so the first one that counts is at position
  // 4. Without any, the result is -1.
  EXPECT_EQ(PositionSeparateurNonEchappe("a\\<b<c"), 4);
  EXPECT_EQ(PositionSeparateurNonEchappe("abc"), -1);
}

// A rules text: header, actions, published names, adjustments, alerts.
std::vector<std::string> TexteRegles() {
  return {"Rules", "v1", "2", "#1", "1{[Luff]<50<1<TU_M<TU_M}{P<A<B}", "#2", "10{P<Clew}{L}", "#Measurements",
          "[Luff]<L<A", "#Points", "P<Clew", "#ConfigName", "cfg", "#NbLoops", "3", "#AdjustementsCount", "1",
          "#Adjustements", "#Adjustment", "0", "[Luff]", "1500000", "[Luff]", "Front", "1", "#Alerts", " 2 ",
          " [Luff] ", "10", "", "", "1", "2"};
}

TEST(GaugeText, ReadsEverySection) {
  t_gaugeParameters g(nullptr);
  // Reading needs no sail. The text opens with two header lines and the action count, then gives
  // each action a marker line followed by its kind and two braced lists.
  g.LoadGaugeFromStringList(Lignes(TexteRegles()));
  ASSERT_EQ(g.f_actions->Count(), 2);
  EXPECT_EQ(g.f_actions->getType(0), POSITION_POINT_ON_CURVE);
  // Reading keeps the five inputs as written; nothing is added until the actions are evaluated.
  EXPECT_EQ(g.f_actions->getInputTab(0), (t_array_strings{"[Luff]", "50", "1", "TU_M", "TU_M"}));
  EXPECT_EQ(g.f_actions->getOutputTab(1), (t_array_strings{"L"}));
  EXPECT_EQ(g.f_nomsPolygoneUsedForGauge.Lines(), (std::vector<std::string>{"[Luff]", "L", "A"}));
  EXPECT_EQ(g.f_nomsPointsUsedForGauge.Lines(), (std::vector<std::string>{"P", "Clew"}));
  EXPECT_EQ(g.f_MRulesAjustementList->f_nom, "cfg");
  EXPECT_EQ(g.f_MRulesAjustementList->f_NbLoops, 3);
  ASSERT_EQ(g.f_MRulesAjustementList->Count(), 1);
  const t_MRulesAjustement* a = g.f_MRulesAjustementList->get_element(0);
  // The text holds the target as an integer number of millionths: 1500000 / 1000000 = 1.5.
  EXPECT_FLOAT_EQ(a->f_targetValue, 1.5f);
  // The text says Front. Loading also applies the renaming of old coefficient names, which turns
  // it into this for a [Luff] parameter.
  EXPECT_EQ(a->f_param2, "Bottom camber");
  EXPECT_TRUE(a->f_symetricalModification);
  // The triple with an empty name is skipped.
  EXPECT_EQ(g.f_alertsMeasurements.Lines(), (std::vector<std::string>{"[Luff]"}));
  // Each alert spreads over three lists matched by index. The empty maximum must therefore be
  // stored as an empty entry, or later alerts would pair with the wrong bounds.
  EXPECT_EQ(g.f_alertsMin.Lines(), (std::vector<std::string>{"10"}));
  EXPECT_EQ(g.f_alertsMax.Lines(), (std::vector<std::string>{""}));
}

TEST(GaugeText, EvaluatingTextActionsFillsTheirDefaults) {
  t_gaugeParameters g(nullptr);
  g.LoadGaugeFromStringList(Lignes({"h", "h", "1", "#", "1{[Luff]<50<1<TU_M<TU_M}{P<A<B}"}));
  // Evaluation extends the five inputs to seven by appending defaults. This happens even though
  // there is no sail and so no [Luff] curve to work on.
  g.loadActionList();
  ASSERT_EQ(g.f_actions->Count(), 1);
  EXPECT_EQ(g.f_actions->getType(0), POSITION_POINT_ON_CURVE);
  EXPECT_EQ(g.f_actions->getInputTab(0), (t_array_strings{"[Luff]", "50", "1", "TU_M", "TU_M", "0", "0.00000"}));
  EXPECT_EQ(g.f_actions->getOutputTab(0), (t_array_strings{"P", "A", "B"}));
}

TEST(GaugeText, TextEndingAfterTheCountKeepsTheAdjustmentNameAndLoops) {
  t_gaugeParameters g(nullptr);
  g.LoadGaugeFromStringList(Lignes(TexteRegles()));
  g.viderGauge();
  // This text stops right after the count. Neither viderGauge nor the reader resets the
  // configuration name and loop count in that case, so the values of the previous rules carry
  // over.
  g.LoadGaugeFromStringList(Lignes({"h", "h", "0"}));
  EXPECT_EQ(g.f_actions->Count(), 0);
  EXPECT_EQ(g.f_nomsPolygoneUsedForGauge.Count(), 0);
  EXPECT_EQ(g.f_nomsPointsUsedForGauge.Count(), 0);
  EXPECT_EQ(g.f_alertsMeasurements.Count(), 0);
  EXPECT_EQ(g.f_MRulesAjustementList->Count(), 0);
  EXPECT_EQ(g.f_MRulesAjustementList->f_nom, "cfg");
  EXPECT_EQ(g.f_MRulesAjustementList->f_NbLoops, 3);
}

TEST(GaugeText, AnUnknownKindEndsTheActionSection) {
  t_gaugeParameters g(nullptr);
  // Three actions are announced but kind 12 is not accepted, so the section stops there. Its line
  // must still be consumed: left in place it would be taken for the next header, and "#M" would be
  // read as the published names.
  g.LoadGaugeFromStringList(Lignes({"h", "h", "3", "#", "10{Tack<Clew}{L}", "#", "12{a}{b}", "#M", "[Luff]<L",
                                    "#P", "Tack"}));
  EXPECT_EQ(g.f_actions->Count(), 1);
  EXPECT_EQ(g.f_nomsPolygoneUsedForGauge.Lines(), (std::vector<std::string>{"[Luff]", "L"}));
  EXPECT_EQ(g.f_nomsPointsUsedForGauge.Lines(), (std::vector<std::string>{"Tack"}));
}

TEST(GaugeText, BadTextsEndWithoutStall) {
  // The limit covers every load in this test. A steady clock is used because changes to the system
  // time do not affect it.
  const auto debut = std::chrono::steady_clock::now();
  // Each text strains a different part of the reader: lines without structure, a count far beyond
  // the lines present, an action without braces, and very long lists of separators.
  std::vector<std::vector<std::string>> textes{
      {"§", "{{}}", "<<<", "x", "}{", "", "12", "abc"},
      {"h", "h", "2000000000", "#", "10{a<b}{c}", "#"},
      {"h", "h", "1", "#", "10 a b c", "#", "n"},
      {"h", "h", "1", "#", "10{" + std::string(100000, '<') + "}{" + std::string(100000, '<') + "}"},
  };
  for (const auto& t : textes) {
    t_gaugeParameters g(nullptr);
    try {
      g.LoadGaugeFromStringList(Lignes(t));
    } catch (const EConvertError&) {
      // A target line that is not an integer is the only error the reader raises.
    }
  }
  t_gaugeParameters g(nullptr);
  // Two billion actions are announced and one is present. The reader has to stop at the end of the
  // text, not at the announced count.
  g.LoadGaugeFromStringList(Lignes(textes[1]));
  EXPECT_EQ(g.f_actions->Count(), 1);
  // The same object is loaded again without being cleared. The count stays at 1, so reading
  // replaces the earlier actions.
  g.LoadGaugeFromStringList(Lignes(textes[3]));
  ASSERT_EQ(g.f_actions->Count(), 1);
  // The 100000 separators give 100000 empty items and not one more, since nothing follows the
  // last.
  EXPECT_EQ(g.f_actions->getInputTab(0).size(), 100000u);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
}

TEST(GaugeText, TargetValuesAreMillionths) {
  struct Cas {
    const char* ligne;
    float valeur;
  };
  for (const Cas& c : {Cas{"1500000", 1.5f}, Cas{"-250000", -0.25f}, Cas{"0", 0.f}}) {
    SCOPED_TRACE(c.ligne);
    t_MRulesAjustement a;
    int32_t pos = 0;
    a.LoadFromStringList(Lignes({"#Adjustment", "1", "[Leech]", c.ligne, "[Leech]", "Back", "0"}), pos);
    // One adjustment takes seven lines: marker, mode, target, value, two parameters and the
    // symmetry flag. The position must end just past them so that the next block can be read.
    EXPECT_EQ(pos, 7);
    EXPECT_FLOAT_EQ(a.f_targetValue, c.valeur);
  }
  t_MRulesAjustement a;
  a.f_targetValue = 1.5f;
  TStringList l;
  a.SaveToStringList(l);
  EXPECT_EQ(l[3], "1500000");
  a.f_targetValue = -0.25f;
  l.Clear();
  a.SaveToStringList(l);
  EXPECT_EQ(l[3], "-250000");
}

TEST(GaugeText, ATargetThatIsNotAnIntegerRaisesAndKeepsWhatWasRead) {
  t_MRulesAjustement a;
  int32_t pos = 0;
  try {
    // Fields are assigned as their lines are read. Mode and target come before the bad value and
    // stay set, while the parameters after it remain empty, so an object that raised is only
    // partly filled.
    a.LoadFromStringList(Lignes({"#Adjustment", "2", "LP", "1.5", "x", "", "0"}), pos);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid integer value");
  }
  EXPECT_EQ(a.f_mode, 2);
  EXPECT_EQ(a.f_targetParam, "LP");
  EXPECT_TRUE(a.f_param1.empty());
}

TEST(GaugeText, OldCoefficientNamesAreRenamedOnLuffAndLeechOnly) {
  struct Cas {
    const char* p1;
    const char* p2;
    const char* attendu;
  };
  // The first parameter need not equal the edge name, as [Leech]Top is accepted, but the second
  // must match exactly: "Front " with a trailing space is left alone. Front and Fwd become Bottom,
  // Back and Aft become Upper.
  const Cas cas[] = {{"[Luff]", "Front", "Bottom camber"},   {"[Leech]Top", "Back", "Upper camber"},
                     {"[Luff]", "Fwd tgt", "Bottom tgt"},     {"[Leech]", "Aft tgt", "Upper tgt"},
                     {"[Foot]", "Front", "Front"},            {"[Luff]", "Front ", "Front "}};
  for (const Cas& c : cas) {
    t_MRulesAjustement a;
    a.f_param1 = c.p1;
    a.f_param2 = c.p2;
    a.CheckParams();
    EXPECT_EQ(a.f_param2, c.attendu) << c.p1 << "/" << c.p2;
  }
}

TEST(GaugeText, AdjustmentListRoundTripsFromAnyPosition) {
  t_MRulesAjustementList liste;
  liste.f_nom = "Main <1>";
  liste.f_NbLoops = 4;
  for (int32_t k = 0; k < 3; ++k) {
    auto a = std::make_unique<t_MRulesAjustement>();
    a->f_mode = k;
    a->f_targetParam = "M" + std::to_string(k);
    // The targets are -1.25, -0.25 and 0.75, which covers both signs and converts to whole
    // millionths without loss.
    a->f_targetValue = -1.25f + float(k);
    a->f_param1 = k == 1 ? "[Foot]" : "P";
    // The last entry has an empty parameter, which must still take up its own line or the reader
    // would slip by one.
    a->f_param2 = k == 2 ? "" : "Q";
    a->f_symetricalModification = k == 0;
    liste.ajouter(std::move(a));
  }
  TStringList l;
  // The leading lines show that saving appends and that reading starts at the given position, not
  // at zero.
  l.Add("before");
  l.Add("before");
  liste.SaveToStringList(l);
  ASSERT_EQ(l.Count(), 2 + 7 + 3 * 7);
  EXPECT_EQ(std::vector<std::string>(l.Lines().begin() + 2, l.Lines().begin() + 9),
            (std::vector<std::string>{"#ConfigName", "Main <1>", "#NbLoops", "4", "#AdjustementsCount", "3",
                                      "#Adjustements"}));
  l.Add("after");
  t_MRulesAjustementList lue;
  int32_t pos = 2;
  lue.LoadFromStringList(l, pos);
  // The 2 leading, 7 header and 21 adjustment lines put "after" at index 30, and reading must stop
  // exactly there.
  EXPECT_EQ(pos, l.Count() - 1);
  EXPECT_EQ(lue.f_nom, liste.f_nom);
  EXPECT_EQ(lue.f_NbLoops, 4);
  ASSERT_EQ(lue.Count(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    const t_MRulesAjustement &a = *liste.get_element(k), &b = *lue.get_element(k);
    EXPECT_EQ(a.f_mode, b.f_mode);
    EXPECT_EQ(a.f_targetParam, b.f_targetParam);
    EXPECT_FLOAT_EQ(a.f_targetValue, b.f_targetValue);
    EXPECT_EQ(a.f_param1, b.f_param1);
    EXPECT_EQ(a.f_param2, b.f_param2);
    EXPECT_EQ(a.f_symetricalModification, b.f_symetricalModification);
  }
  EXPECT_EQ(lue.GetIndexMeasurement("M1"), 1);
  EXPECT_EQ(lue.GetIndexMeasurement("m1"), -1);
  EXPECT_TRUE(lue.ContainsGeometryModification());
  // Moving entry 1 up swaps M0 and M1. Moving the last entry down, as done next, leaves it in
  // place.
  lue.MoveUp(1);
  EXPECT_EQ(lue.get_element(0)->f_targetParam, "M1");
  lue.MoveDown(2);
  EXPECT_EQ(lue.get_element(2)->f_targetParam, "M2");
  t_MRulesAjustementList copie;
  copie.copyfrom(lue);
  EXPECT_EQ(copie.Count(), 3);
  // Different addresses show that the elements themselves are duplicated, so the two lists can be
  // changed separately.
  EXPECT_NE(copie.get_element(0), lue.get_element(0));
  EXPECT_EQ(copie.f_NbLoops, 4);
}

TEST(GaugeText, ToStringNamesTheTargetAndTheAdjustedParameter) {
  t_MRulesAjustement a;
  a.f_targetParam = "[Luff]";
  a.f_targetValue = 10.5f;
  a.f_param1 = "[Luff]";
  a.f_param2 = "Bottom camber";
  a.f_symetricalModification = true;
  EXPECT_EQ(a.toString(nullptr), "[Luff] = 10.500m Adjusting: [Luff]/Bottom camber [Symetrical mod.]");
  // The symmetry flag is still set, yet its suffix goes away with mode 1 and an empty second
  // parameter. The slash goes too.
  a.f_mode = 1;
  a.f_param2.clear();
  EXPECT_EQ(a.toString(nullptr), "[Luff] = 10.500m Adjusting: [Luff]");
}

TEST(GaugeText, DefaultAdjustmentModesFollowTheirPrecedence) {
  struct Cas {
    std::vector<std::string> cibles;
    bool symetrique;
    t_modesAjustementDefaut attendu;
  };
  // Results depend on combinations, not on single names. LeechGeoHeadAft alone gives leech mode 1,
  // but 0 together with [Leech]. LeechGeoHeadFwd_iLt alone sets iLt, and adding the plain
  // LeechGeoHeadFwd clears it. FootGeo overrides LP for the foot mode.
  const Cas cas[] = {
      {{}, false, {false, false, 1, 2, false}},
      {{"LuffGeo", "[Luff]", "HeadGeo"}, false, {true, true, 1, 2, false}},
      {{"[Luff_iLt]"}, false, {false, false, 1, 2, true}},
      {{"LuffGeo_iLt", "[Head]", "[Head_iLt]"}, false, {true, false, 1, 2, true}},
      {{"[Head_iLt]"}, false, {false, false, 1, 2, true}},
      {{"[Leech]", "LeechGeoHeadAft"}, false, {false, false, 1, 0, false}},
      {{"LeechGeoHeadAft"}, false, {false, false, 1, 1, false}},
      {{"LeechGeoHeadFwd_iLt"}, false, {false, false, 1, 2, true}},
      {{"LeechGeoHeadFwd_iLt", "LeechGeoHeadFwd"}, false, {false, false, 1, 2, false}},
      {{"LeechGeoHeadAft", "LuffGeo"}, true, {true, false, 1, 1, false}},
      {{"LeechGeoHeadAft"}, true, {false, false, 1, 0, false}},
      {{"[Foot_iLt]", "LP"}, false, {false, false, 0, 2, true}},
      {{"FootGeo_iLt"}, false, {false, false, 1, 2, true}},
      {{"LP", "FootGeo"}, false, {false, false, 1, 2, false}},
      {{"LP_iLt"}, false, {false, false, 2, 2, true}},
  };
  for (const Cas& c : cas) {
    t_MRulesAjustementList l;
    for (const auto& n : c.cibles) {
      auto a = std::make_unique<t_MRulesAjustement>();
      a->f_targetParam = n;
      l.ajouter(std::move(a));
    }
    const t_modesAjustementDefaut m = ModesAjustementDefaut(l, c.symetrique);
    // The first target labels a failure. The empty case needs its own label because front() must
    // not be called on an empty vector.
    const std::string trace = c.cibles.empty() ? std::string("none") : c.cibles.front();
    EXPECT_EQ(m.luffGeo, c.attendu.luffGeo) << trace;
    EXPECT_EQ(m.headGeo, c.attendu.headGeo) << trace;
    EXPECT_EQ(m.footMode, c.attendu.footMode) << trace;
    EXPECT_EQ(m.leechMode, c.attendu.leechMode) << trace;
    EXPECT_EQ(m.iLt, c.attendu.iLt) << trace;
  }
  // The starting values are the opposite of the expected defaults, or differ from them, so an
  // output left unwritten would make the checks fail. A null sail gives the same modes as an empty
  // adjustment list.
  bool luff = true, head = true, iLt = true;
  int32_t foot = 0, leech = 0;
  GetDefaultAdjustmentModes(nullptr, luff, head, foot, leech, iLt);
  EXPECT_FALSE(luff || head || iLt);
  EXPECT_EQ(foot, 1);
  EXPECT_EQ(leech, 2);
}

}  // namespace gauge_text_test
