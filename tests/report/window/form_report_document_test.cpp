/*
 * Checks the report that the fabric sheet window builds, from the choice of pages to the rendered
 * page and the exported PDF. A test selects and orders pages, calls PrepareReport, then lays the
 * resulting document out with LayoutReport and looks for captions on the numbered pages. One
 * fixture works on a bare sail made by hand, the other on a sail of a sample project that is read
 * once and shared between tests. Both rebuild the global software object around each test, and
 * scripted dialogs answer the questions about empty pages.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "platform/progress.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_engine.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace form_report_document_test {

void Application() {
  report_test_app::Ensure();
}

// Compares whole texts, so a caption that is only part of a longer text does not count. Pages are
// numbered from 0, and a page past the end gives false. An expected absence therefore proves
// something only once the page count has been asserted.
bool surPage(const t_reportLayout& p_layout, size_t p_page, const std::string& p_texte) {
  if (p_page >= p_layout.pages.size()) return false;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops)
    if (op.kind == t_reportDrawOp::t_kind::Text && op.text == p_texte) return true;
  return false;
}

// Selects the pages of these captions, in this order, first in the set.
void ChoisirPages(TFormFabricSheet& p_fenetre, const std::vector<std::string>& p_titres) {
  t_GestionPagesReport& pages = p_fenetre.Pages();
  // The selection is emptied first, so that only the captions passed in end up selected.
  pages.SelectionnerTout(false);
  for (size_t k = 0; k < p_titres.size(); ++k) {
    pages.SetSelectionDeTitre(p_titres[k], true);
    // Lifts the page one place at a time until it stands at place k. With k = 0 and a page at
    // index 3, the calls are MonterPage(3), (2) and (1). Stopping at k leaves the pages already
    // placed at 0 to k - 1 where they are.
    for (int32_t i = pages.IndexDeTitre(p_titres[k]); i > int32_t(k); --i) pages.MonterPage(i);
  }
}

// The sail here has an identifier and an empty list of production details. It is not given to the
// window in SetUp: a test that wants it calls AfficherVoile, and the first test relies on running
// without a sail.
class DocumentFenetreRapport : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // Discarding before creating gives the test fresh settings even if an earlier test in the same
    // program left a software object behind.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    // The font scale matters to PageMetricsWithAndWithoutThePrinterSetting, which expects a
    // drawing font size of 9 at this 1.5 and of 8 once it changes the scale to 1.25.
    c.Misc.PrintoutFontScale = 1.5f;
    voile.f_identificateur = "MAIN-01";
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    voile.f_ProprietesVoile->f_SailProductionDetails = NewProductionDetails();
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
  }
  void TearDown() override {
    // The window goes before the software object whose settings it was built on.
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  void Choisir(const std::vector<std::string>& p_titres) { ChoisirPages(*fenetre, p_titres); }

  testsupport::TempFolder dossier;
  // Answers the window's questions from the queue filled by scriptAnswer, in order, and records
  // their texts for comparison.
  testsupport::ScriptedDialogs dialogues;
  // The window receives this sail by address. Members are destroyed in reverse order, so the sail
  // must stay declared before fenetre to outlive it.
  t_VoileSk voile;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(DocumentFenetreRapport, WithoutASailNoQuestionAndPagesChainInTheUsersOrder) {
  Choisir({kPageCustom, kPagePanelLayout, kPageStringSail});
  RecordingProgress progression;
  ScopedProgressService service(progression);
  fenetre->PrepareReport();
  EXPECT_TRUE(dialogues.texts().empty());
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Open), 1);
  const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
  // Three pages are chosen but four come out, because the yarn layout fills two pages.
  ASSERT_EQ(layout.pages.size(), 4u);
  EXPECT_TRUE(surPage(layout, 0, "Custom"));
  EXPECT_TRUE(surPage(layout, 1, "Panel layout"));
  EXPECT_TRUE(surPage(layout, 2, "Yarn layout"));
  EXPECT_TRUE(surPage(layout, 3, "Yarn layout"));
  // Sub-reports are numbered by kind of page, not by place in the report: 5 is the yarn layout,
  // although it is printed third. The third break hangs from its first part and so opens the
  // fourth page.
  EXPECT_EQ(fenetre->GetPageBreak(3)->shiftRelativeTo, fenetre->GetPageSubReports(5).first);
}

TEST_F(DocumentFenetreRapport, EmptyPagesAskAndNoSkipsThemKeepingTheYarnMode) {
  fenetre->AfficherVoile(&voile);
  // Drops whatever showing the sail may have recorded, so that the texts compared below come from
  // PrepareReport alone.
  dialogues.clear();
  voile.visu_maillage_yarnsMode = t_VoileSk::DisplayAllYarns;
  // The check box is made to disagree with the sail's mode. Preparing the report must leave the
  // sail in DisplayAllYarns, whatever the box says.
  fenetre->CheckBoxCVDisplayAllYarns->setChecked(false);
  Choisir({kPageStringSail, kPagePatchLayout, kPageProdDetails});
  // Answers are used up in page order: No goes to the yarn layout, Yes to the production details.
  // The patch layout between them asks nothing.
  dialogues.scriptAnswer(mrNo);
  dialogues.scriptAnswer(mrYes);
  fenetre->PrepareReport();
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{"The string sail section is empty.\r\nDo you want to print this empty page?",
                                      "The production details section is empty.\r\nDo you want to print this empty page?"}));
  EXPECT_EQ(voile.visu_maillage_yarnsMode, t_VoileSk::DisplayAllYarns);
  // With the yarn layout skipped, the patch layout opens the report, so its first sub-report must
  // not hang from anything before it.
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
  // With nothing to print, the progress display is not even opened.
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
  EXPECT_EQ(fenetre->GetDrawingFontSize(), 8);
  const auto [h, w] = fenetre->GetPictureSizePixels(890, 688);
  // The height comes first and the width is derived from the rounded height. Here 6814 / 1123 *
  // 890 = 5400.2 gives h = 5400, then 5400 * 688 / 890 = 4174.4 gives w = 4174. Deriving the width
  // from the unrounded height could differ by a pixel.
  EXPECT_EQ(h, int32_t(std::lrint(6814.0 / 1123.0 * 890)));
  EXPECT_EQ(w, int32_t(std::lrint(double(h) * 688 / 890)));
  // Here no printer answers: the setting falls back to the fixed page silently.
  TrimoraSoftware->Config().Misc.PrintoutUseDefaultPrinterDefinition = true;
  // The height is compared only while the resolution is still that of the fixed page, since a
  // machine with a default printer may answer with its own figures.
  if (fenetre->GetPrintResolution() == 600) { EXPECT_EQ(fenetre->GetPrintPageHeight(), 6814); }
  EXPECT_TRUE(dialogues.texts().empty());
}

// The sample project written by the project writer and read back, once per program.
t_TrimoraViewerProject& ProjetRelu() {
  // Read on the first call and then shared by the tests that follow, so a change made to one of
  // its sails lasts beyond the test that made it.
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

// The share of the box (mm, page at p_dpi) whose pixels are neither white nor near it.
double Encre(const QImage& p_page, double p_dpi, double p_x, double p_y, double p_w, double p_h) {
  // Pixels per millimetre: at 60 dpi this is 60 / 25.4 = 2.362.
  const double f = p_dpi / 25.4;
  int encre = 0, total = 0;
  // The box is cut to whole pixels, with its right and bottom edges left out. A pixel counts as
  // ink when it is dark enough (value under 220) or coloured enough (saturation over 60), so a
  // pale grey of 230 does not count.
  for (int y = int(p_y * f); y < int((p_y + p_h) * f); ++y)
    for (int x = int(p_x * f); x < int((p_x + p_w) * f); ++x, ++total)
      if (p_page.pixelColor(x, y).value() < 220 || p_page.pixelColor(x, y).saturation() > 60) ++encre;
  // A box too small to hold a pixel gives 0 instead of a division by zero.
  return total ? double(encre) / total : 0;
}

// The report window on the mainsail of the sample project read back from its file.
class DocumentVoileExemple : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    c.Misc.PrintoutFontScale = 1.5f;
    t_TrimoraViewerProject& projet = ProjetRelu();
    // A fatal failure in SetUp skips the test body but TearDown still runs, which is why TearDown
    // tests voile before using it.
    ASSERT_GE(projet.f_bateaux->Count(), 1);
    // The project keeps ownership of the sail; this is a borrowed pointer, valid as long as the
    // shared project.
    voile = projet.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    fenetre = std::make_unique<TFormFabricSheet>(false);
    // Set between construction and FormCreate, so that the view function is already in place while
    // the form is being created.
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    fenetre->ComboBoxViewPoint->setCurrentIndex(0);
    for (int i = 0; i < fenetre->CheckListBoxElements->count(); ++i)
      fenetre->CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
    dialogues.clear();
  }
  void TearDown() override {
    fenetre.reset();
    // The sail belongs to the shared project, so the yarn mode changed by a test is put back here
    // for the next one.
    if (voile) voile->Setvisu_maillage_yarnsMode(t_VoileSk::DisplayPasses);
    DiscardTrimoraSoftware();
  }
  void Choisir(const std::vector<std::string>& p_titres) { ChoisirPages(*fenetre, p_titres); }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(DocumentVoileExemple, SkippedYarnLayoutLetsCustomOpenThePagesWithTheirPicturesAndLogos) {
  // A 60 x 30 green logo given by the main window.
  t_Bitmap32 logo;
  logo.Width = 60;
  logo.Height = 30;
  // Four bytes per pixel, the last being alpha, so 1800 pixels make 7200 bytes. The first and
  // third bytes are equal, so the expected green does not depend on the order of red and blue.
  for (int i = 0; i < 60 * 30; ++i) logo.Pixels.insert(logo.Pixels.end(), {0, 160, 0, 255});
  fenetre->AfficherLogo(&logo);
  voile->Setvisu_maillage_yarnsMode(t_VoileSk::DisplayAllYarns);
  fenetre->CheckBoxCVDisplayAllYarns->setChecked(false);
  Choisir({kPageStringSail, kPageCustom, kPagePanelLayout});
  // The sample's sails carry no fibre script: the yarn-layout page asks, and No skips it.
  dialogues.scriptAnswer(mrNo);
  ASSERT_TRUE(fenetre->PrepareReport());
  EXPECT_EQ(dialogues.texts(),
            std::vector<std::string>{"The string sail section is empty.\r\nDo you want to print this empty page?"});
  EXPECT_EQ(voile->visu_maillage_yarnsMode, t_VoileSk::DisplayAllYarns);
  // Sub-report 6 is the custom page. The yarn layout chosen before it was skipped, so it has no
  // anchor and starts at 0. The chain then runs from it to break 1 and on to the panel layout,
  // sub-report 0. Two pages need one break, so break 2 is hidden.
  EXPECT_EQ(fenetre->GetPageSubReports(6).first->shiftRelativeTo, nullptr);
  EXPECT_EQ(fenetre->GetPageSubReports(6).first->top, 0.0);
  EXPECT_EQ(fenetre->GetPageBreak(1)->shiftRelativeTo, fenetre->GetPageSubReports(6).first);
  EXPECT_EQ(fenetre->GetPageSubReports(0).first->shiftRelativeTo, fenetre->GetPageBreak(1));
  EXPECT_FALSE(fenetre->GetPageBreak(2)->visible);

  const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
  ASSERT_EQ(layout.pages.size(), 2u);
  EXPECT_TRUE(surPage(layout, 0, "Custom"));
  EXPECT_TRUE(surPage(layout, 1, "Panel layout"));
  EXPECT_FALSE(surPage(layout, 0, "Yarn layout"));
  // Each page rendered headless: the header's logo, the page's sail picture below the
  // title, and the program's logo in the footer.
  const double dpi = 60, detail = 6.35 + 21.167 + 10.583;
  for (size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const QImage page = RenderReportPage(layout, p, dpi);
    const double f = dpi / 25.4;
    // One point inside the logo, at 22.25 by 15.85 mm, that is pixel (52, 37). The logo is a
    // single plain colour, so scaling it does not change the colour expected there.
    EXPECT_EQ(page.pixelColor(int((6.35 + 15.9) * f), int((6.35 + 9.5) * f)), QColor(0, 160, 0));
    // Thin lines cover little of a large box, hence a threshold of 0.3 percent. The box ends at
    // 273.58 mm, above the footer logo searched for from 274.775 mm, so that logo cannot make this
    // check pass.
    EXPECT_GT(Encre(page, dpi, 6.35 + 7.6, detail, 182.034, 235.48), 0.003);
    EXPECT_GT(Encre(page, dpi, 6.35, 297 - 6.35 - 15.875, 10.848, 12.965), 0.2);
  }
}

TEST_F(DocumentVoileExemple, PdfCarriesTheWindowsTitleAuthorSubjectAndCreator) {
  // The checks read the PDF with two outside programs; without either of them the test is skipped,
  // not failed.
  for (const char* outil : {"qpdf", "pdfinfo"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) GTEST_SKIP() << outil << " is not installed";
  Choisir({kPagePanelLayout});
  // The company of the settings and the program's own name and version.
  TrimoraSoftware->Config().PersonalInformation.Company = "Blue Lofts";
  TrimoraSoftware->f_softwareTitle = "Trimora-Viewer";
  TrimoraSoftware->f_compileDate = "20260107";
  const std::string pdf = (std::filesystem::path(dossier.path()) / "report.pdf").string();
  fenetre->ExporterPDF(pdf, false);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  QProcess qpdf;
  qpdf.start("qpdf", {"--check", QString::fromStdString(pdf)});
  qpdf.waitForFinished(60000);
  EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
  QProcess pdfinfo;
  pdfinfo.start("pdfinfo", {QString::fromStdString(pdf)});
  pdfinfo.waitForFinished(60000);
  const std::string info = pdfinfo.readAllStandardOutput().toStdString();
  // The pattern allows any padding after the field name, while the closing line break pins the end
  // of the value, so extra text after it fails.
  for (const char* champ : {"Title:\\s+Trimora print out - Blue Lofts\n", "Subject:\\s+Trimora print out - Blue Lofts\n",
                            "Author:\\s+Blue Lofts\n", "Creator:\\s+Trimora-Viewer 20260107\n", "Pages:\\s+1\n"})
    EXPECT_TRUE(std::regex_search(info, std::regex(champ))) << champ << "\n" << info;
}

}  // namespace form_report_document_test
