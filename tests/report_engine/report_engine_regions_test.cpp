/*
 * Checks where nested sub-reports land by laying out small documents and comparing the places, in
 * millimetres, of the texts in the result. LayoutReport turns a document of bands and sub-reports
 * into pages of drawing operations, and nothing is painted here. Place looks a text up in those
 * pages. The first two tests share the document built by t_page, the last two build their own.
 * Expected offsets are sums of band heights, so a height changed in a document must be carried
 * into the numbers.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>
#include <vector>

#include "report_engine/report_engine.h"

namespace report_engine_regions_test {

// Creates the Qt application once per process and never deletes it. Qt allows a single instance,
// so a later call finds it and does nothing.
void Application() {
  // QGuiApplication keeps using argc and argv for its whole life, hence static storage.
  static int argc = 1;
  static char nom[] = "test_report_engine";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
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
  // The first match wins, in page order and then drawing order, so a text looked up here should be
  // unique in its document.
  for (size_t p = 0; p < p_layout.pages.size(); ++p)
    for (const t_reportDrawOp& op : p_layout.pages[p].ops)
      if (op.kind == t_reportDrawOp::t_kind::Text && op.text == p_texte) return {p, op.y};
  return {size_t(-1), 0};
}

// A page sub-report holding captioned regions, the second with a table of n rows.
struct t_page {
  t_reportDocument doc;
  t_reportPipeline lignes;
  t_reportSubReport* regions[3] = {};
  t_reportSubReport* table = nullptr;
  // Read through recordCount at layout time, so a test may change it after construction and lay
  // out again.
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
      // Each region hangs below the one before it; the first has a null anchor.
      r.shiftRelativeTo = avant;
      avant = &r;
      r.titleBand.height = 7;
      r.titleBand.add<t_reportLabel>().text = "Caption " + std::to_string(i);
      r.body.height = 20;
      r.body.add<t_reportLabel>().text = "Body " + std::to_string(i);
      regions[i] = &r;
    }
    // Region 1 trades its 20 mm body for a table: 7 for the caption, 5 for the head and 5 a row
    // make 27 with three rows.
    regions[1]->body.height = 0;
    table = &regions[1]->body.add<t_reportSubReport>("table");
    table->left = 5;
    table->titleBand.height = 5;
    table->titleBand.add<t_reportLabel>().text = "Head";
    table->body.height = 5;
    auto& champ = table->body.add<t_reportLabel>();
    champ.dataField = [](int32_t r) { return "Row " + std::to_string(r); };
    // The lambda holds this and the table points at lignes, so a t_page must stay where it was
    // built: a copy would still read the first object's n.
    lignes.recordCount = [this] { return n; };
    table->pipeline = &lignes;
  }
};

// Region 0 covers 10 to 37 below the page title. Region 1 follows with its head at 44 and rows at
// 49, 54 and 59, so Caption 2 lands at 64.
TEST(ReportEngineRegions, RegionsFlowBelowTheBodyWithTheirTablesInOrder) {
  Application();
  t_page p;
  const t_reportLayout layout = LayoutReport(p.doc);
  ASSERT_EQ(layout.pages.size(), 1u);
  const double haut = Place(layout, "Page title").y;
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

// With 50 rows region 1 is 7 + 5 + 250 = 262 mm high. A page offers 297 - 12.7 = 284.3 mm, so the
// region does not fit from 37 on, yet fits whole on a fresh page. Keep the row count within both
// limits.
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
  EXPECT_EQ(Place(layout, "Row 49").page, 1u);
  // Without keep-together the rows follow on the first page.
  p.regions[1]->keepTogether = false;
  // The rows now start at 49, leaving 235.3 mm: 47 rows of 5 mm fit, and Row 47 opens page 2.
  const t_reportLayout coupe = LayoutReport(p.doc);
  EXPECT_EQ(Place(coupe, "Caption 1").page, 0u);
  EXPECT_EQ(Place(coupe, "Row 0").page, 0u);
  EXPECT_EQ(Place(coupe, "Row 49").page, 1u);
}

// Masters of a pipeline, each followed by its details: the nested sub-report's event gets
// the master's record and sets the detail count (master r has r + 1 details, master 1
// shows none).
TEST(ReportEngineRegions, ANestedSubReportFollowsEachRecordOfItsMaster) {
  Application();
  t_reportDocument doc;
  t_reportPipeline maitres, details;
  // Shared by the lambdas below: the event writes it, the detail count and the detail texts read
  // it.
  int32_t maitre = -1;
  maitres.recordCount = [] { return 3; };
  details.recordCount = [&maitre] { return maitre + 1; };
  auto& liste = doc.detail.add<t_reportSubReport>("masters");
  liste.titleBand.height = 8;
  liste.titleBand.add<t_reportLabel>().text = "Masters";
  liste.pipeline = &maitres;
  liste.body.height = 6;
  liste.body.add<t_reportLabel>().dataField = [](int32_t r) { return "Master " + std::to_string(r); };
  auto& sous = liste.body.add<t_reportSubReport>("details");
  sous.left = 10;
  sous.top = 100;  // ignored: it flows under its master's row
  sous.pipeline = &details;
  sous.body.height = 4;
  sous.body.add<t_reportLabel>().dataField = [&maitre](int32_t k) {
    return "Detail " + std::to_string(maitre) + "." + std::to_string(k);
  };
  // Has to run before the engine asks for the detail count, which would otherwise belong to the
  // previous master. visible is assigned on each call, so master 2 shows its details again after
  // master 1 hid them.
  sous.beforePrint = [&maitre](t_reportPrintable& p, int32_t r) {
    maitre = r;
    p.visible = r != 1;
  };
  const t_reportLayout layout = LayoutReport(doc);
  ASSERT_EQ(layout.pages.size(), 1u);
  std::vector<std::string> ordre;
  for (const t_reportDrawOp& op : layout.pages[0].ops)
    if (op.kind == t_reportDrawOp::t_kind::Text) ordre.push_back(op.text);
  EXPECT_EQ(ordre, (std::vector<std::string>{"Masters", "Master 0", "Detail 0.0", "Master 1", "Master 2", "Detail 2.0",
                                             "Detail 2.1", "Detail 2.2"}));
  const double haut = Place(layout, "Masters").y;
  // The title takes 8, a master row 6 and a detail 4. Master 1 at 18 has no details, so Master 2
  // comes at 24 and its details at 30, 34 and 38.
  const struct {
    const char* texte;
    double y;
  } cas[] = {{"Master 0", 8}, {"Detail 0.0", 14}, {"Master 1", 18}, {"Master 2", 24}, {"Detail 2.2", 38}};
  for (const auto& c : cas) EXPECT_NEAR(Place(layout, c.texte).y - haut, c.y, 1e-9) << c.texte;
  for (const t_reportDrawOp& op : layout.pages[0].ops)
    if (op.text.rfind("Detail", 0) == 0) { EXPECT_NEAR(op.x, 6.35 + 10, 1e-9) << op.text; }
}

// A sub-report in the page header prints at its place on every page, its pipeline's rows
// stacked under its title, page numbers known; nothing of it enters the detail flow.
TEST(ReportEngineRegions, ASubReportInThePageHeaderPrintsAtItsPlaceOnEveryPage) {
  Application();
  t_reportDocument doc;
  t_reportPipeline lignes;
  lignes.recordCount = [] { return 2; };
  // The sub-report fills 5 to 19 of these 30 mm (title 6, two rows of 4), and the detail still
  // starts at 30.
  doc.header.height = 30;
  auto& entete = doc.header.add<t_reportSubReport>("header table");
  entete.left = 20;
  entete.top = 5;
  entete.titleBand.height = 6;
  auto& numero = entete.titleBand.add<t_reportSystemVariable>();
  numero.kind = t_reportSystemVariable::t_kind::PageNumber;
  entete.pipeline = &lignes;
  entete.body.height = 4;
  entete.body.add<t_reportLabel>().dataField = [](int32_t r) { return "H" + std::to_string(r); };
  for (int i = 0; i < 2; ++i) {
    // Since C++17 the right side of an assignment is evaluated first, so back() is still the
    // previous text and not the break being added.
    if (i > 0) doc.detail.add<t_reportPageBreak>().shiftRelativeTo = doc.detail.items.back().get();
    auto& texte = doc.detail.add<t_reportLabel>();
    texte.text = "Body " + std::to_string(i);
    texte.height = 5;
    // Index size - 2 is the break added just before this text, so Body 1 hangs below it and prints
    // on page 2.
    texte.shiftRelativeTo = i > 0 ? doc.detail.items[doc.detail.items.size() - 2].get() : nullptr;
  }
  const t_reportLayout layout = LayoutReport(doc);
  ASSERT_EQ(layout.pages.size(), 2u);
  for (size_t p = 0; p < 2; ++p) {
    std::vector<std::pair<std::string, double>> textes;
    for (const t_reportDrawOp& op : layout.pages[p].ops)
      if (op.kind == t_reportDrawOp::t_kind::Text) textes.emplace_back(op.text, op.y);
    ASSERT_EQ(textes.size(), 4u) << p;
    EXPECT_EQ(textes[0].first, std::to_string(p + 1));
    EXPECT_NEAR(textes[0].second, 6.35 + 5, 1e-9);
    EXPECT_EQ(textes[1].first, "H0");
    EXPECT_NEAR(textes[1].second, 6.35 + 11, 1e-9);
    EXPECT_EQ(textes[2].first, "H1");
    EXPECT_NEAR(textes[2].second, 6.35 + 15, 1e-9);
    EXPECT_EQ(textes[3].first, "Body " + std::to_string(p));
    EXPECT_NEAR(textes[3].second, 6.35 + 30, 1e-9);
  }
}

}  // namespace report_engine_regions_test
