// The report settings' plain rules: "reportInfo.dat", the option texts, the head-length
// filter, the header's customer, the screen DPI of the report pictures, the "Save"
// decision and the group templates' backup name and hint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "platform/registry.h"
#include "platform/text_encoding.h"
#include "report/group_template_update.h"
#include "report/report_settings.h"
#include "support/registry_fixture.h"

namespace report_settings_test {

// Checks small report functions on literal inputs, each against a result worked out by hand. The
// cases share no state and may run in any order. Only the screen DPI case stands on a fixture,
// because its function also reads the registry; there the order of steps matters, since the empty
// registry is checked before a value is written.
TEST(ReportInfo, TwoLinesSetTheDesignerOnly) {
  const t_reportInfo info = LireReportInfo("Designer:\r\nJane Doe\r\n");
  EXPECT_EQ(info.designer, "Jane Doe");
  EXPECT_EQ(info.company, "");
  EXPECT_EQ(info.logoPath, "");
  EXPECT_FALSE(info.oneLineForOnePatchGroup);
  EXPECT_FALSE(info.displayPatchesNumbers);
  EXPECT_FALSE(info.displayPatchesAliasPanelLayout);
  EXPECT_FALSE(info.displayPatchesAliasPatchLayout);
}

TEST(ReportInfo, ReadsOddLinesOnlyAndOnlyAnExactOneChecks) {
  std::string texte;
  // Labels sit at even indexes and values at odd ones, counted from 0: 1, 3 and 5 hold the texts,
  // and 9, 11, 13 and 15 the four flags. The value at index 7 reaches no field checked here.
  const std::vector<std::string> lignes = {"d",     "Designer", "c",   "Loft", "l", "/logos/a.png", "x", "unused",
                                           "f",     "1",        "f",   "1 ",   "f", "yes",          "f", "1",
                                           "extra", "1",        "more"};
  for (const std::string& l : lignes) texte += l + "\n";
  const t_reportInfo info = LireReportInfo(texte);
  EXPECT_EQ(info.designer, "Designer");
  EXPECT_EQ(info.company, "Loft");
  EXPECT_EQ(info.logoPath, "/logos/a.png");
  EXPECT_TRUE(info.oneLineForOnePatchGroup);
  EXPECT_FALSE(info.displayPatchesNumbers);  // "1 "
  EXPECT_FALSE(info.displayPatchesAliasPanelLayout);
  EXPECT_TRUE(info.displayPatchesAliasPatchLayout);
}

// Whatever the file's encoding, the fields come back as UTF-8: the single byte E9 becomes C3 A9.
TEST(ReportInfo, ReadsEightBitAndUtf16Files) {
  // Windows-1252 without a mark, and UTF-16LE with its mark.
  EXPECT_EQ(LireReportInfo("x\r\nJos\xE9\r\n").designer, "Jos\xC3\xA9");
  const std::string utf16 = "\xFF\xFE" + Utf8ToUtf16Le("x\r\nRen\xC3\xA9\r\ny\r\nVoiles\r\n");
  const t_reportInfo info = LireReportInfo(utf16);
  EXPECT_EQ(info.designer, "Ren\xC3\xA9");
  EXPECT_EQ(info.company, "Voiles");
}

TEST(OptionTexts, CollectAndApplyRules) {
  // The text holds one character per position from 0 to 50, so 51 and -1 are dropped instead of
  // making it longer.
  const std::string options = OptionsDepuisPositions({0, 3, 50, 51, -1});
  ASSERT_EQ(options.size(), 51u);
  EXPECT_EQ(options.substr(0, 5), "10010");
  EXPECT_EQ(options[50], '1');
  EXPECT_EQ(CompleterOptions("101", 50), "101" + std::string(47, '0'));
  // The length asked for is a minimum: a text already longer than 50 is not cut.
  EXPECT_EQ(CompleterOptions(std::string(51, '1'), 50).size(), 51u);
  EXPECT_TRUE(OptionCochee("0x", 1));  // anything but "0" checks
  // A position past the end of the text counts as unchecked.
  EXPECT_FALSE(OptionCochee("01", 5));
  EXPECT_EQ(OptionsDepuisCoches({true, false, true}), "101");
}

TEST(HeadMinimalLength, KeepsDigitsCommaAndPoint) {
  // The filter works on characters and does not parse a number: "-1e3" loses its sign and its e
  // and becomes "13", while "1.2.3" passes whole.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"0,25 m", "0,25"}, {"0.1", "0.1"}, {"-1e3", "13"}, {"abc", ""}, {"1.2.3", "1.2.3"}};
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(FiltrerLongueurTetiere(entree), attendu) << entree;
}

TEST(HeaderCustomer, EndUserJoinsOnlyWhenNotBlank) {
  EXPECT_EQ(ValeurClientEntete("Cust", "   "), "Cust");
  EXPECT_EQ(ValeurClientEntete("Cust", " User "), "Cust / User");
  // The end user alone decides on the separator, so an empty customer still leaves a leading " /
  // ".
  EXPECT_EQ(ValeurClientEntete("", "User"), " / User");
}

class ScreenDpi : public testsupport::RegistryFixture {};

TEST_F(ScreenDpi, ScaleFactorThenRegistryThenScreen) {
  EXPECT_EQ(DpiEcranRapport(1.5f, 96), 144);
  EXPECT_EQ(DpiEcranRapport(0, 96), 96);  // nothing stored
  {
    TRegistry r;
    r.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(r.OpenKey("Control Panel\\Desktop\\WindowMetrics", true));
    r.WriteInteger("AppliedDPI", 120);
  }
  EXPECT_EQ(DpiEcranRapport(0, 96), 120);
  // A negative factor counts as none, just as 0 does, so the stored value answers.
  EXPECT_EQ(DpiEcranRapport(-1, 96), 120);
  // 1.25 x 96 gives 120, while 1.25 x 72 would give 90: the factor does not scale the DPI passed
  // in.
  EXPECT_EQ(DpiEcranRapport(1.25f, 72), 120);
}

TEST(PictureSizes, ScaledByDpiAndDrawingScaleHalfToEven) {
  EXPECT_EQ(TailleImageRapport(144, 100, 96, 1.0f), 150);
  EXPECT_EQ(TailleImageRapport(96, 5, 96, 0.5f), 2);  // 2.5 rounds to even
  // 688 x 120 / 96 = 860, doubled by the drawing scale.
  EXPECT_EQ(TailleImageRapport(120, 688, 96, 2.0f), 1720);
}

TEST(PageSet, ViewerFormLacksTheTwoFullFormPages) {
  const t_GestionPagesReport viewer(false);
  const t_GestionPagesReport complet(true);
  // Page numbers are not positions: with 3 and 4 left out, page 5 sits at index 3.
  EXPECT_EQ(viewer.f_numerosPages, (std::vector<int32_t>{0, 1, 2, 5, 6, 7}));
  EXPECT_EQ(complet.Count(), 8);
  EXPECT_EQ(viewer.IndexDeTitre("Designer Check list"), -1);
  EXPECT_TRUE(viewer.SelectionDeTitre("Measurement Check List"));
  EXPECT_FALSE(viewer.SelectionDeTitre("Custom"));
}

TEST(SaveCommand, TrimmedSameNameOverwritesOtherCaseAsks) {
  // Only the surrounding blanks are forgiven. A difference in case leads to a question, and a
  // false first argument cancels even when the names match.
  EXPECT_EQ(ActionSauvegarde(true, " A ", "A"), t_actionSauvegarde::Ecraser);
  EXPECT_EQ(ActionSauvegarde(true, "a", "A"), t_actionSauvegarde::DemanderEcrasement);
  EXPECT_EQ(ActionSauvegarde(false, "A", "A"), t_actionSauvegarde::Annuler);
  EXPECT_TRUE(SauvegardeAgitCommeAjout(-1, 3));
  EXPECT_TRUE(SauvegardeAgitCommeAjout(3, 3));
  EXPECT_FALSE(SauvegardeAgitCommeAjout(2, 3));
}

TEST(GroupTemplates, BackupNameCarriesTheLastUpdate) {
  const TDateTime date = EncodeDateTime(2025, 3, 2, 10, 11, 12, 0);
  EXPECT_EQ(NomSauvegardeTemplatesGroupe("/T/GroupProdDetailsTemplate.kvt", date),
            "/T/GroupProdDetailsTemplate_2025-03-02_10-11-12.kvtbak");
  // A date of -1 leaves the stamp out and only the extension changes.
  EXPECT_EQ(NomSauvegardeTemplatesGroupe("/T/GroupProdDetailsTemplate.kvt", -1), "/T/GroupProdDetailsTemplate.kvtbak");
  // The dot in the folder "a.b" is not taken for an extension, so the suffix goes after the whole
  // file name.
  EXPECT_EQ(NomSauvegardeTemplatesGroupe("/T/a.b/noext", -1), "/T/a.b/noext.kvtbak");
}

TEST(GroupTemplates, HintWithAndWithoutDate) {
  EXPECT_EQ(HintNouveauxTemplatesGroupe(EncodeDateTime(2025, 3, 2, 10, 11, 12, 0), "TE12"),
            "A new version \"2025-03-02 10:11:12\" of \"Production details templates\" for TE12 is available");
  // A date of 0 also counts as no date, and the quoted version disappears from the sentence with
  // it.
  EXPECT_EQ(HintNouveauxTemplatesGroupe(0, "TE12"),
            "A new version of \"Production details templates\" for TE12 is available");
}

}  // namespace report_settings_test
