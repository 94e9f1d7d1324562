/*
 * Checks how a report document turns an ordered list of page numbers into printed pages, and how
 * the preparation runs its steps around that. ChainerPages links the chosen sub-reports and page
 * breaks through shiftRelativeTo and visible. LayoutReport then yields pages of draw operations,
 * in which the tests search for titles and header texts, and RenderReportPage yields pixels where
 * colour is what counts. The preparation tests record the order of the hooks, the progress steps
 * and the yarn mode, including when a filler throws. The last test covers the page and font size
 * calculations.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/progress.h"
#include "report_engine/report_engine.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report_test_app.h"

namespace report_document_test {

// Matches the whole text and returns the first operation found, or null when the page or the text
// is absent. The pointer leads into the layout, so the layout must outlive it.
const t_reportDrawOp* texteSur(const t_reportLayout& p_layout, size_t p_page, const std::string& p_texte) {
  if (p_page >= p_layout.pages.size()) return nullptr;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops)
    if (op.kind == t_reportDrawOp::t_kind::Text && op.text == p_texte) return &op;
  return nullptr;
}

constexpr double kHautDetailMm = 6.35 + 21.167;

// The colour of the page image at a place given in millimetres.
QColor CouleurA(const QImage& p_page, double p_dpi, double p_xMm, double p_yMm) {
  // Pixels per millimetre: about 3.94 at 100 dpi, so a place at 10 mm falls on pixel 39.
  const double f = p_dpi / 25.4;
  return p_page.pixelColor(int(std::lrint(p_xMm * f)), int(std::lrint(p_yMm * f)));
}

// Pages are numbered from 0 to 7 but breaks from 1 to 8, and a number outside its range gives
// null. Page 5 is checked for a second sub-report, which takes a sheet of its own.
TEST(ReportDocument, PageTableAndBreaks) {
  t_documentRapport doc;
  EXPECT_EQ(doc.GetPageSubReports(0).first->name, "ppSRGlobalView");
  EXPECT_EQ(doc.GetPageSubReports(5).first->name, "ppSRStringSail");
  EXPECT_EQ(doc.GetPageSubReports(5).second->name, "ppSRStringSailView");
  EXPECT_EQ(doc.GetPageSubReports(7).first->name, "ppSRProdDetails");
  EXPECT_EQ(doc.GetPageSubReports(8).first, nullptr);
  EXPECT_EQ(doc.GetPageSubReports(-1).first, nullptr);
  EXPECT_EQ(doc.GetPageBreak(1)->name, "ppPageBreak1");
  EXPECT_EQ(doc.GetPageBreak(8)->name, "ppPageBreak8");
  EXPECT_EQ(doc.GetPageBreak(0), nullptr);
  EXPECT_EQ(doc.GetPageBreak(9), nullptr);
}

TEST(ReportDocument, CustomThenPanelLayoutPrintCustomFirstThenBreak1) {
  t_documentRapport doc;
  // The list gives the printing order, so page 6 comes before page 0. Each link hangs on the one
  // before: break 1 on the first sub-report, the next sub-report on break 1. Two pages need one
  // break, so break 2 stays hidden.
  doc.ChainerPages({6, 0}, nullptr);
  EXPECT_EQ(doc.GetPageBreak(1)->shiftRelativeTo, doc.GetPageSubReports(6).first);
  EXPECT_EQ(doc.GetPageSubReports(0).first->shiftRelativeTo, doc.GetPageBreak(1));
  EXPECT_FALSE(doc.GetPageBreak(2)->visible);
  const t_reportLayout layout = LayoutReport(doc.Document());
  ASSERT_EQ(layout.pages.size(), 2u);
  ASSERT_TRUE(texteSur(layout, 0, "Custom"));
  EXPECT_NEAR(texteSur(layout, 0, "Custom")->y, kHautDetailMm, 1e-9);
  EXPECT_TRUE(texteSur(layout, 1, "Panel layout"));
  EXPECT_TRUE(texteSur(layout, 1, "2"));
}

// The two yarn sub-reports are chained like two separate pages, so break 1 is used even though a
// single page was chosen.
TEST(ReportDocument, YarnLayoutAlonePrintsOnTwoPagesWithBreak1Between) {
  t_documentRapport doc;
  doc.ChainerPages({5}, nullptr);
  EXPECT_TRUE(doc.GetPageBreak(1)->visible);
  EXPECT_EQ(doc.GetPageBreak(1)->shiftRelativeTo, doc.GetPageSubReports(5).first);
  EXPECT_EQ(doc.GetPageSubReports(5).second->shiftRelativeTo, doc.GetPageBreak(1));
  const t_reportLayout layout = LayoutReport(doc.Document());
  ASSERT_EQ(layout.pages.size(), 2u);
  EXPECT_TRUE(texteSur(layout, 0, "Yarn layout"));
  EXPECT_TRUE(texteSur(layout, 1, "Yarn layout"));
}

TEST(ReportDocument, SkippedFirstPageLetsTheNextOneOpenTheDocument) {
  t_documentRapport doc;
  std::vector<int32_t> demandes;
  // The callback is asked for each requested page in order, and false leaves that page out.
  doc.ChainerPages({5, 1, 7}, [&demandes](int32_t id) {
    demandes.push_back(id);
    return id != 5;
  });
  EXPECT_EQ(demandes, (std::vector<int32_t>{5, 1, 7}));
  EXPECT_FALSE(doc.GetPageSubReports(5).first->visible);
  // A null link means the top of the document. The skipped page uses up no break, so break 1 goes
  // between pages 1 and 7; otherwise the report would open with an empty sheet.
  EXPECT_EQ(doc.GetPageSubReports(1).first->shiftRelativeTo, nullptr);
  EXPECT_EQ(doc.GetPageSubReports(7).first->shiftRelativeTo, doc.GetPageBreak(1));
  const t_reportLayout layout = LayoutReport(doc.Document());
  ASSERT_EQ(layout.pages.size(), 2u);
  ASSERT_TRUE(texteSur(layout, 0, "Patch layout"));
  EXPECT_NEAR(texteSur(layout, 0, "Patch layout")->y, kHautDetailMm, 1e-9);
  EXPECT_TRUE(texteSur(layout, 1, "Production and additional details"));
}

TEST(ReportDocument, PicturePagesFitOnePage) {
  t_documentRapport doc;
  doc.ChainerPages({0, 5, 6}, nullptr);
  // Page 5 counts twice, so the total is 1 + 2 + 1 = 4. A picture taller than the room left on its
  // sheet would add another.
  EXPECT_EQ(LayoutReport(doc.Document()).pages.size(), 4u);
}

TEST(ReportDocument, HeaderValuesStandAtTheirPlaces) {
  t_documentRapport doc;
  t_enteteRapport e;
  e.date = "15/12/2026";
  e.designer = "D. Signer";
  e.company = "Sails & Co";
  e.fileName = "main.trm";
  e.sail = "Main 1";
  e.boat = "Boat 40";
  e.customer = "Client / End";
  e.orderRef = "OR-7";
  e.titrePied = "Viewer";
  e.versionPied = "Banner (1.2)";
  doc.RemplirEntete(e);
  doc.ChainerPages({0}, nullptr);
  const t_reportLayout layout = LayoutReport(doc.Document());
  ASSERT_EQ(layout.pages.size(), 1u);
  struct t_cas {
    std::string texte;
    double x, y;
  };
  // Places are relative to the 6.35 mm margin, in two columns: "Main 1" is expected at x = 6.35 +
  // 124.619 = 130.969.
  const t_cas cas[] = {{"15/12/2026", 50.8, 0},     {"D. Signer", 50.8, 4.233},   {"Sails & Co", 50.8, 8.467},
                       {"main.trm", 50.8, 12.7},     {"Main 1", 124.619, 0},       {"Boat 40", 124.619, 4.498},
                       {"Client / End", 124.619, 9.26}, {"OR-7", 124.619, 14.552}};
  for (const t_cas& c : cas) {
    const t_reportDrawOp* op = texteSur(layout, 0, c.texte);
    ASSERT_TRUE(op) << c.texte;
    EXPECT_NEAR(op->x, 6.35 + c.x, 0.1) << c.texte;
    EXPECT_NEAR(op->y, 6.35 + c.y, 0.1) << c.texte;
  }
  const t_reportDrawOp* legende = texteSur(layout, 0, "Date:");
  ASSERT_TRUE(legende);
  // The caption is aligned to the right and must end before the value column at 50.8 mm, or it
  // would run into the date.
  EXPECT_LE(legende->x + legende->w, 6.35 + 50.8);
  EXPECT_EQ(legende->alignment, t_reportAlignment::Right);
  EXPECT_TRUE(legende->font.italic);
  EXPECT_TRUE(texteSur(layout, 0, "Viewer"));
  EXPECT_TRUE(texteSur(layout, 0, "Banner (1.2)"));
}

TEST(ReportDocument, HeaderPrintsTheWindowsLogoAndFooterTheProgramsOwn) {
  report_test_app::Ensure();
  t_documentRapport doc;
  t_enteteRapport e;
  // 40 x 20 red pixels (blue, green, red, alpha in memory).
  e.logo.Width = 40;
  e.logo.Height = 20;
  for (int i = 0; i < 40 * 20; ++i) e.logo.Pixels.insert(e.logo.Pixels.end(), {0, 0, 255, 255});
  doc.RemplirEntete(e);
  doc.ChainerPages({6}, nullptr);
  const double dpi = 100;
  const QImage page = RenderReportPage(LayoutReport(doc.Document()), 0, dpi);
  // Logo box 31.75 x 19.05 mm at the header's top left: the 2:1 picture fills its width,
  // centred in height, so the box's top and bottom strips stay white.
  const double x0 = 6.35, y0 = 6.35;
  // At 31.75 mm wide the 2:1 picture is 15.875 mm high, which leaves (19.05 - 15.875) / 2 = 1.59
  // mm above and below. The white probes at 0.6 and 18.5 mm fall in those strips.
  EXPECT_EQ(CouleurA(page, dpi, x0 + 15.9, y0 + 9.5), QColor(Qt::red));
  EXPECT_EQ(CouleurA(page, dpi, x0 + 1, y0 + 9.5), QColor(Qt::red));
  EXPECT_EQ(CouleurA(page, dpi, x0 + 15.9, y0 + 0.6), QColor(Qt::white));
  EXPECT_EQ(CouleurA(page, dpi, x0 + 15.9, y0 + 18.5), QColor(Qt::white));
  // The program's logo inks its 10.848 x 12.965 mm box at the footer's left edge, and only it.
  const double pied = 297 - 6.35 - 15.875, f = dpi / 25.4;
  // The footer starts at 297 - 6.35 - 15.875 = 274.775 mm. The scan goes about 2 mm beyond the box
  // above, below and to the right, so stray ink is counted too.
  int encre = 0, dehors = 0;
  for (int y = int((pied - 2) * f); y < int((pied + 15) * f); ++y)
    for (int x = int(6.35 * f); x < int((6.35 + 13) * f); ++x) {
      // Light pixels count as paper, which leaves out the faint edges of smoothed shapes.
      if (page.pixelColor(x, y).value() > 200) continue;
      // One pixel of slack on each side absorbs the rounding from millimetres to pixels.
      const bool dedans = x < (6.35 + 10.848) * f + 1 && y >= pied * f - 1 && y < (pied + 12.965) * f + 1;
      ++(dedans ? encre : dehors);
    }
  // The logo is not a solid block, so a fifth of the box, 436 pixels at 100 dpi, is enough to show
  // that it was drawn.
  EXPECT_GT(encre, int(10.848 * f * 12.965 * f / 5));
  EXPECT_EQ(dehors, 0);

  // A window without a logo prints none.
  doc.RemplirEntete(t_enteteRapport{});
  // Filling the header again on the same document must clear the earlier logo, without chaining
  // the pages anew.
  const QImage sans = RenderReportPage(LayoutReport(doc.Document()), 0, dpi);
  EXPECT_EQ(CouleurA(sans, dpi, x0 + 15.9, y0 + 9.5), QColor(Qt::white));
}

// The hooks of a preparation, recording what runs; the yarn mode is one flag.
struct t_preparation {
  std::vector<std::string> journal;
  // Differs from the 1 and 2 set for the report, so finding 7 afterwards proves that the mode was
  // restored.
  int modeFils = 7;  // the sail's own mode
  // Restoring without having saved first would leave -1 in modeFils and fail the tests.
  int sauve = -1;
  t_etapesPreparation etapes;
  // The lambdas capture this, so the object must stay where it was built and not be copied or
  // moved.
  t_preparation() {
    etapes.sauverModeFils = [this] { sauve = modeFils; };
    etapes.restaurerModeFils = [this] { modeFils = sauve; };
    etapes.modeFilsRapport = [this](bool custom) { modeFils = custom ? 2 : 1; };
    etapes.preliminaires = [this] { journal.push_back("pre"); };
    // Notes the page with the mode in force when it is filled: "6:2" is page 6 in mode 2.
    etapes.remplirPage = [this](int32_t p) { journal.push_back(std::to_string(p) + ":" + std::to_string(modeFils)); };
  }
};

TEST(ReportDocument, PreparationRunsEveryFillerWithTheProgressWindow) {
  RecordingProgress progression;
  ScopedProgressService service(progression);
  t_documentRapport doc;
  t_preparation prep;
  PreparerRapport(doc, {1}, prep.etapes);
  // All eight pages are filled although only page 1 is selected. The preliminaries come first, and
  // the mode changes to 2 for the custom page 6 and back to 1 for page 7.
  EXPECT_EQ(prep.journal, (std::vector<std::string>{"pre", "0:1", "1:1", "2:1", "3:1", "4:1", "5:1", "6:2", "7:1"}));
  EXPECT_EQ(prep.modeFils, 7);
  EXPECT_EQ(progression.titles(), (std::vector<std::string>{"Generate report. Please wait..."}));
  // Ten steps of 10 % each, so the text at index 7 belongs to position 8 and reads 80 %.
  EXPECT_EQ(progression.positions(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const std::vector<std::string> textes = progression.texts();
  ASSERT_EQ(textes.size(), 10u);
  EXPECT_EQ(textes.front(), "10 % / Page Panel layout");
  EXPECT_EQ(textes[7], "80 % / Production details");
  EXPECT_EQ(textes.back(), "100 %");
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Close), 1);
  EXPECT_TRUE(doc.GetPageSubReports(1).first->visible);
}

// With no page chosen not even the preliminaries run and no window opens, so there is nothing to
// restore or close.
TEST(ReportDocument, NoPageSelectedRunsNothingAndGivesAnEmptyDocument) {
  RecordingProgress progression;
  ScopedProgressService service(progression);
  t_documentRapport doc;
  t_preparation prep;
  PreparerRapport(doc, {}, prep.etapes);
  EXPECT_TRUE(prep.journal.empty());
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Open), 0);
  EXPECT_EQ(prep.modeFils, 7);
  EXPECT_TRUE(LayoutReport(doc.Document()).pages.empty());
}

TEST(ReportDocument, AFillerThatRaisesClosesTheWindowAndRestoresTheYarnMode) {
  RecordingProgress progression;
  ScopedProgressService service(progression);
  t_documentRapport doc;
  t_preparation prep;
  // Fails at page 6, when the mode has already been changed for the report. The exception must
  // still reach the caller, after the saved mode is back and the window is closed once.
  prep.etapes.remplirPage = [](int32_t p) {
    if (p == 6) throw std::runtime_error("boom");
  };
  EXPECT_THROW(PreparerRapport(doc, {0}, prep.etapes), std::runtime_error);
  EXPECT_EQ(prep.modeFils, 7);
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Close), 1);
}

TEST(ReportDocument, PageMetrics) {
  // With false the printer's figures are ignored in favour of a fixed page of 4760 x 6814 at 600
  // dpi. The same page stands in when the printer is wanted but its query throws.
  const t_metriquesPage fixe = MetriquesPage(false, [] { return t_metriquesPage{100, 200, 300}; });
  EXPECT_EQ(fixe.largeur, 4760);
  EXPECT_EQ(fixe.hauteur, 6814);
  EXPECT_EQ(fixe.resolution, 600);
  EXPECT_EQ(MetriquesPage(true, [] { return t_metriquesPage{100, 200, 300}; }).hauteur, 200);
  const t_metriquesPage panne = MetriquesPage(true, []() -> t_metriquesPage { throw std::runtime_error("no printer"); });
  EXPECT_EQ(panne.hauteur, 6814);
  EXPECT_EQ(panne.resolution, 600);

  const struct {
    float echelle;
    int32_t points;
  } polices[] = {{1.5f, 9}, {1.25f, 8}, {1.0f, 6}, {0.75f, 4}, {2.0f, 12}};
  // The size is 6 times the scale, rounded to the nearest integer with halves going to the even
  // one: 1.25 gives 7.5 and then 8, while 0.75 gives 4.5 and then 4.
  for (const auto& c : polices) EXPECT_EQ(GetDrawingFontSize(c.echelle), c.points) << c.echelle;

  const auto [h, w] = GetPictureSizePixels(fixe, 890, 688);
  // The height comes first: 6814 / 1123 * 890 rounds to 5400. The width is taken from that rounded
  // height to keep the proportions, 5400 * 688 / 890, which rounds to 4174.
  EXPECT_EQ(h, int32_t(std::lrint(6814.0 / 1123.0 * 890)));
  EXPECT_EQ(w, int32_t(std::lrint(double(h) * 688 / 890)));
  EXPECT_NEAR(GetDrawingScale(fixe), 6814.0 / 1123.0, 1e-12);
}

}  // namespace report_document_test
