/*
 * Lays out a small report and checks where each piece of text lands. t_page builds the document: a
 * page sub-report whose body holds three captioned regions, the middle one carrying a table fed by
 * a pipeline of n rows. LayoutReport turns it into pages of drawing operations, and Place finds a
 * text among them. The tests change t_page's public fields between two layouts of the same
 * document, so a later layout has to follow the new settings.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>
#include <vector>

#include "report/engine/report_engine.h"

namespace report_engine_regions_test {

void Application() {
  // Static because Qt keeps a reference to argc and uses argv for as long as the application
  // object lives.
  static int argc = 1;
  static char nom[] = "test_report_engine";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    // Qt chooses its platform plugin while the application object is constructed, so the variable
    // has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
  }
}

struct t_place {
  size_t page;
  double y;
};

// Where a text prints; page -1 when it does not.
t_place Place(const t_reportLayout& p_layout, const std::string& p_texte) {
  // The first match in page order wins, so a text printed twice is reported at its earliest place.
  for (size_t p = 0; p < p_layout.pages.size(); ++p)
    for (const t_reportDrawOp& op : p_layout.pages[p].ops)
      if (op.kind == t_reportDrawOp::t_kind::Text && op.text == p_texte) return {p, op.y};
  return {size_t(-1), 0};
}

// A page sub-report holding captioned regions, the second with a table of n rows.
struct t_page {
  // The document points into this object: the table refers to lignes and the row count lambda
  // captures this. Copying or moving a t_page would leave both aimed at the old one.
  t_reportDocument doc;
  t_reportPipeline lignes;
  t_reportSubReport* regions[3] = {};
  t_reportSubReport* table = nullptr;
  int32_t n = 3;

  t_page() {
    auto& page = doc.detail.add<t_reportSubReport>("page");
    page.titleBand.height = 10;
    page.titleBand.add<t_reportLabel>().text = "Page title";
    page.body.height = 0;
    t_reportPrintable* avant = nullptr;
    for (int i = 0; i < 3; ++i) {
      auto& r = page.body.add<t_reportSubReport>("r" + std::to_string(i));
      r.keepTogether = true;
      // Chains the regions: the first has no predecessor, the others are placed relative to the
      // one before, so a region that grows pushes down those that follow.
      r.shiftRelativeTo = avant;
      avant = &r;
      r.titleBand.height = 7;
      r.titleBand.add<t_reportLabel>().text = "Caption " + std::to_string(i);
      r.body.height = 20;
      r.body.add<t_reportLabel>().text = "Body " + std::to_string(i);
      regions[i] = &r;
    }
    // With no height of its own, this body takes up only what the table needs.
    regions[1]->body.height = 0;
    table = &regions[1]->body.add<t_reportSubReport>("table");
    table->left = 5;
    table->titleBand.height = 5;
    table->titleBand.add<t_reportLabel>().text = "Head";
    table->body.height = 5;
    auto& champ = table->body.add<t_reportLabel>();
    champ.dataField = [](int32_t r) { return "Row " + std::to_string(r); };
    lignes.recordCount = [this] { return n; };
    table->pipeline = &lignes;
  }
};

TEST(ReportEngineRegions, RegionsFlowBelowTheBodyWithTheirTablesInOrder) {
  Application();
  t_page p;
  const t_reportLayout layout = LayoutReport(p.doc);
  ASSERT_EQ(layout.pages.size(), 1u);
  const double haut = Place(layout, "Page title").y;
  // Offsets add up from the page title: band 10, caption 7 (17), body 20 (37), caption 7 (44),
  // table head 5 (49), then rows of 5, which puts Row 2 at 59 and the end of the table at 64.
  EXPECT_NEAR(Place(layout, "Caption 0").y - haut, 10, 1e-9);
  EXPECT_NEAR(Place(layout, "Body 0").y - haut, 17, 1e-9);
  EXPECT_NEAR(Place(layout, "Caption 1").y - haut, 37, 1e-9);
  EXPECT_NEAR(Place(layout, "Head").y - haut, 44, 1e-9);
  EXPECT_NEAR(Place(layout, "Row 0").y - haut, 49, 1e-9);
  EXPECT_NEAR(Place(layout, "Row 2").y - haut, 59, 1e-9);
  EXPECT_NEAR(Place(layout, "Caption 2").y - haut, 64, 1e-9);
  // A hidden table takes no room; its region's caption stays.
  p.table->visible = false;
  const t_reportLayout sans = LayoutReport(p.doc);
  EXPECT_EQ(Place(sans, "Head").page, size_t(-1));
  EXPECT_NEAR(Place(sans, "Caption 2").y - Place(sans, "Caption 1").y, 7, 1e-9);
}

TEST(ReportEngineRegions, AKeptTogetherRegionMovesWholeToTheNextPage) {
  Application();
  t_page p;
  // Enough rows to pass the page's end: the region starts on page 2 with its caption.
  p.n = 50;
  const t_reportLayout layout = LayoutReport(p.doc);
  ASSERT_GE(layout.pages.size(), 2u);
  EXPECT_EQ(Place(layout, "Caption 0").page, 0u);
  EXPECT_EQ(Place(layout, "Caption 1").page, 1u);
  EXPECT_EQ(Place(layout, "Row 0").page, 1u);
  // Caption, head and rows need 7 + 5 + 50 * 5 = 262, which fits on one page but not in what
  // Caption 0's region leaves of the first.
  EXPECT_EQ(Place(layout, "Row 49").page, 1u);
  // Without keep-together the rows follow on the first page.
  p.regions[1]->keepTogether = false;
  const t_reportLayout coupe = LayoutReport(p.doc);
  EXPECT_EQ(Place(coupe, "Caption 1").page, 0u);
  EXPECT_EQ(Place(coupe, "Row 0").page, 0u);
  EXPECT_EQ(Place(coupe, "Row 49").page, 1u);
}

}  // namespace report_engine_regions_test
