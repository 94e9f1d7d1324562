/*
 * Drives the fabric sheet window from a choice of pages to the laid-out report. The fixture
 * creates fresh global settings, a sail without drawings and the window; Choisir then selects and
 * orders pages, PrepareReport builds the document, and LayoutReport turns it into pages whose
 * texts are checked. Scripted dialogs and a recording progress service take the place of the user,
 * so the questions asked and the progress opened can be checked too. The window reads the global
 * settings, which therefore have to exist before it is made and outlast it.
 */
#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/progress.h"
#include "report/UnitFormFabricSheet.h"
#include "report/engine/report_engine.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace form_report_document_test {

// The window is made of widgets, which need a full QApplication. It is created once for the whole
// process and left alive for the tests that follow.
void Application() {
  static int argc = 1;
  static char nom[] = "test_report";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

bool surPage(const t_reportLayout& p_layout, size_t p_page, const std::string& p_texte) {
  // A page past the end counts as not holding the text, so a short layout fails the expectation
  // instead of reading out of bounds.
  if (p_page >= p_layout.pages.size()) return false;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops)
    if (op.kind == t_reportDrawOp::t_kind::Text && op.text == p_texte) return true;
  return false;
}

class DocumentFenetreRapport : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // The settings object is global, so anything an earlier test left is dropped before a new one
    // is made.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    c.Misc.PrintoutFontScale = 1.5f;
    voile.f_identificateur = "MAIN-01";
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    // The production details exist but are new, which is why their page is later reported as
    // empty.
    voile.f_ProprietesVoile->f_SailProductionDetails = NewProductionDetails();
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
  }
  void TearDown() override {
    // The window goes first because it works on the settings object discarded next.
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  // Selects the pages of these captions, in this order, first in the set.
  void Choisir(const std::vector<std::string>& p_titres) {
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    for (size_t k = 0; k < p_titres.size(); ++k) {
      pages.SetSelectionDeTitre(p_titres[k], true);
      // Moves the page up one place at a time until it stands at position k. A page found at 5 and
      // wanted at 1 is raised from 5, 4, 3 and 2; the index follows it because each call expects
      // the page's present place.
      for (int32_t i = pages.IndexDeTitre(p_titres[k]); i > int32_t(k); --i) pages.MonterPage(i);
    }
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  // Declared before the window, hence destroyed after it: AfficherVoile is given this sail's
  // address.
  t_VoileSk voile;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(DocumentFenetreRapport, WithoutASailNoQuestionAndPagesChainInTheUsersOrder) {
  Choisir({kPageCustom, kPagePanelLayout, kPageStringSail});
  RecordingProgress progression;
  ScopedProgressService service(progression);
  fenetre->PrepareReport();
  EXPECT_TRUE(dialogues.texts().empty());
  // One progress covers the whole preparation, not one for each page.
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Open), 1);
  const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
  // Three pages are chosen but four come out, since the yarn layout takes two.
  ASSERT_EQ(layout.pages.size(), 4u);
  EXPECT_TRUE(surPage(layout, 0, "Custom"));
  EXPECT_TRUE(surPage(layout, 1, "Panel layout"));
  EXPECT_TRUE(surPage(layout, 2, "Yarn layout"));
  EXPECT_TRUE(surPage(layout, 3, "Yarn layout"));
  EXPECT_EQ(fenetre->GetPageBreak(3)->shiftRelativeTo, fenetre->GetPageSubReports(5).first);
}

TEST_F(DocumentFenetreRapport, EmptyPagesAskAndNoSkipsThemKeepingTheYarnMode) {
  fenetre->AfficherVoile(&voile);
  // Forgets whatever was recorded while the sail was being shown, so that only PrepareReport's
  // questions are counted.
  dialogues.clear();
  // The sail and the check box now disagree, so a preparation that left the box's state in the
  // sail would fail the check further down.
  voile.visu_maillage_yarnsMode = t_VoileSk::DisplayAllYarns;
  fenetre->CheckBoxCVDisplayAllYarns->setChecked(false);
  Choisir({kPageStringSail, kPagePatchLayout, kPageProdDetails});
  // Answers are used in the order of the questions: No goes to the string sail page and Yes to the
  // production details. The patch layout asks nothing.
  dialogues.scriptAnswer(mrNo);
  dialogues.scriptAnswer(mrYes);
  fenetre->PrepareReport();
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{"The string sail section is empty.\r\nDo you want to print this empty page?",
                                      "The production details section is empty.\r\nDo you want to print this empty page?"}));
  EXPECT_EQ(voile.visu_maillage_yarnsMode, t_VoileSk::DisplayAllYarns);
  EXPECT_EQ(fenetre->GetPageSubReports(1).first->shiftRelativeTo, nullptr);
  const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
  ASSERT_EQ(layout.pages.size(), 2u);
  EXPECT_TRUE(surPage(layout, 0, "Patch layout"));
  EXPECT_TRUE(surPage(layout, 1, "Production and additional details"));
}

TEST_F(DocumentFenetreRapport, NoPageSelectedGivesAnEmptyDocument) {
  fenetre->AfficherVoile(&voile);
  dialogues.clear();
  fenetre->Pages().SelectionnerTout(false);
  RecordingProgress progression;
  ScopedProgressService service(progression);
  fenetre->PrepareReport();
  // With nothing to prepare, no progress is opened at all.
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Open), 0);
  EXPECT_TRUE(dialogues.texts().empty());
  EXPECT_TRUE(LayoutReport(fenetre->DocumentRapport().Document()).pages.empty());
}

TEST_F(DocumentFenetreRapport, PageMetricsWithAndWithoutThePrinterSetting) {
  EXPECT_EQ(fenetre->GetPrintPageWidth(), 4760);
  EXPECT_EQ(fenetre->GetPrintPageHeight(), 6814);
  EXPECT_EQ(fenetre->GetPrintResolution(), 600);
  EXPECT_EQ(fenetre->GetDrawingFontSize(), 9);
  TrimoraSoftware->Config().Misc.PrintoutFontScale = 1.25f;
  // The font size is a whole number that follows the font scale: 1.5 gives 9 and 1.25 gives 8. The
  // new scale is read at the next call, without preparing the report again.
  EXPECT_EQ(fenetre->GetDrawingFontSize(), 8);
  // Height comes first, in the arguments and in the result. 6814 / 1123 * 890 is about 5400.2, so
  // the height is 5400; the width comes from that rounded height, 5400 * 688 / 890, about 4174.4,
  // so 4174.
  const auto [h, w] = fenetre->GetPictureSizePixels(890, 688);
  EXPECT_EQ(h, int32_t(std::lrint(6814.0 / 1123.0 * 890)));
  EXPECT_EQ(w, int32_t(std::lrint(double(h) * 688 / 890)));
  // Here no printer answers: the setting falls back to the fixed page silently.
  TrimoraSoftware->Config().Misc.PrintoutUseDefaultPrinterDefinition = true;
  // The height is compared only if the resolution is still the fixed 600, so a machine whose
  // printer gives another resolution skips this check.
  if (fenetre->GetPrintResolution() == 600) EXPECT_EQ(fenetre->GetPrintPageHeight(), 6814);
  EXPECT_TRUE(dialogues.texts().empty());
}

}  // namespace form_report_document_test
