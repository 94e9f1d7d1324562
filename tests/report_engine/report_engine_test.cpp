/*
 * Checks the report engine from page flow to the finished PDF. LayoutReport turns header, detail
 * and footer bands into pages of drawing operations, and the layout tests look texts up there with
 * findText, without a Qt application. The image test paints a page to pixels and the PDF test
 * writes a file that outside tools read back; both call Application first. t_fixture is the shared
 * three-page document, which tests alter through its subs and breaks pointers before laying it
 * out.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "report_engine/report_engine.h"

namespace report_engine_test {

void Application() {
  // Static because QGuiApplication refers to argc and argv for as long as it lives, and it is
  // never deleted here.
  static int argc = 1;
  static char nom[] = "test_report_engine";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    // Must precede the constructor, which is where Qt chooses its platform plugin; offscreen works
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
  }
}

// The texts of one page in drawing order, with their places.
std::vector<const t_reportDrawOp*> texts(const t_reportLayout& p_layout, size_t p_page) {
  // The pointers lead into p_layout, so the caller must keep the layout in a variable while using
  // them. A page that does not exist makes at() throw, which fails the test.
  std::vector<const t_reportDrawOp*> r;
  for (const t_reportDrawOp& op : p_layout.pages.at(p_page).ops)
    if (op.kind == t_reportDrawOp::t_kind::Text) r.push_back(&op);
  return r;
}

// Gives the first operation whose whole text equals p_text, or null when the page has none.
const t_reportDrawOp* findText(const t_reportLayout& p_layout, size_t p_page, const std::string& p_text) {
  for (const t_reportDrawOp* op : texts(p_layout, p_page))
    if (op->text == p_text) return op;
  return nullptr;
}

// Header with a title, footer reading "n / count", and a detail of three sub-reports
// separated by page breaks, the second with a pipeline of 5 rows.
struct t_fixture {
  t_reportDocument doc;
  t_reportPipeline rows;
  // Owned by doc.detail, which holds its items through smart pointers, so these stay valid while
  // more items are added.
  t_reportSubReport* subs[3] = {};
  t_reportPageBreak* breaks[2] = {};

  t_fixture() {
    doc.header.height = 21.167;
    auto& title = doc.header.add<t_reportLabel>("title");
    title.text = "Header";
    title.top = 2;
    title.height = 5;
    auto& rule = doc.header.add<t_reportLine>("rule");
    rule.top = 20;
    rule.width = doc.page.usableWidth();
    doc.footer.height = 15.875;
    // The page number, slash and count sit around the middle: the slash box spans mid - 1 to mid +
    // 1, the number starts left of it and the count at mid + 2.
    const double mid = doc.page.usableWidth() / 2;
    auto& number = doc.footer.add<t_reportSystemVariable>("number");
    number.kind = t_reportSystemVariable::t_kind::PageNumber;
    number.left = mid - 4;
    number.alignment = t_reportAlignment::Right;
    auto& slash = doc.footer.add<t_reportLabel>("slash");
    slash.text = "/";
    slash.left = mid - 1;
    slash.width = 2;
    slash.alignment = t_reportAlignment::Center;
    auto& count = doc.footer.add<t_reportSystemVariable>("count");
    count.kind = t_reportSystemVariable::t_kind::PageCount;
    count.left = mid + 2;
    rows.recordCount = [] { return 5; };
    // Anchors form one chain: sub 0, break 0, sub 1, break 1, sub 2. Each item is placed below the
    // one before it, so hiding a link pulls up what follows.
    t_reportPrintable* last = nullptr;
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        breaks[i - 1] = &doc.detail.add<t_reportPageBreak>("break" + std::to_string(i));
        breaks[i - 1]->shiftRelativeTo = last;
        last = breaks[i - 1];
      }
      auto& sub = doc.detail.add<t_reportSubReport>("sub" + std::to_string(i));
      sub.shiftRelativeTo = last;
      sub.width = doc.page.usableWidth();
      sub.titleBand.height = 10.583;
      auto& t = sub.titleBand.add<t_reportLabel>();
      t.text = "Title " + std::to_string(i + 1);
      t.width = sub.width;
      t.alignment = t_reportAlignment::Center;
      t.font.points = 18;
      t.font.bold = true;
      sub.body.height = 8;
      auto& row = sub.body.add<t_reportLabel>();
      row.text = "Body " + std::to_string(i + 1);
      if (i == 1) {
        // The sub-report points into this fixture, so a t_fixture must not be copied or moved
        // while its doc is in use.
        sub.pipeline = &rows;
        // Takes the place of the fixed text set above: this sub-report prints Row 1 to Row 5 and
        // never Body 2.
        row.dataField = [](int32_t r) { return "Row " + std::to_string(r + 1); };
      }
      subs[i] = &sub;
      last = &sub;
    }
  }
};

// A 24th row on page 1 would end at 10 + 24 * 10 = 250 mm, just past the 249.3 available. The
// later pages carry no title, so they hold 24 rows, and 23 + 24 + 13 makes 60.
TEST(ReportEngine, DetailTallerThanAPageFlowsOntoTheNextPage) {
  t_reportDocument doc;
  doc.header.height = 20;
  doc.footer.height = 15;
  t_reportPipeline many;
  many.recordCount = [] { return 60; };
  auto& sub = doc.detail.add<t_reportSubReport>();
  sub.pipeline = &many;
  sub.titleBand.height = 10;
  sub.body.height = 10;
  auto& row = sub.body.add<t_reportLabel>();
  row.dataField = [](int32_t r) { return "R" + std::to_string(r); };
  const t_reportLayout layout = LayoutReport(doc);
  // 297 - 12.7 - 35 = 249.3 mm of detail: the title and 23 rows, then 24 rows, then 13.
  ASSERT_EQ(layout.pages.size(), 3u);
  EXPECT_TRUE(findText(layout, 0, "R22"));
  EXPECT_FALSE(findText(layout, 0, "R23"));
  const t_reportDrawOp* first = findText(layout, 1, "R23");
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->y, 6.35 + 20, 1e-9);  // the next page starts at the detail's top
  EXPECT_TRUE(findText(layout, 2, "R59"));
}

// The footer of page 1 must already show the total of 3, which is known only once the whole detail
// has been divided into pages.
TEST(ReportEngine, PageNumbersAndCountCome2Passes) {
  t_fixture f;
  const t_reportLayout layout = LayoutReport(f.doc);
  ASSERT_EQ(layout.pages.size(), 3u);
  for (size_t p = 0; p < 3; ++p) {
    const std::string n = std::to_string(p + 1);
    EXPECT_TRUE(findText(layout, p, n)) << p;
    // On the last page number and count are both 3, so pages 1 and 2 are the ones that tell them
    // apart.
    EXPECT_TRUE(findText(layout, p, "3")) << p;
    EXPECT_TRUE(findText(layout, p, "Header")) << p;
    EXPECT_TRUE(findText(layout, p, "Title " + n)) << p;
    EXPECT_EQ(layout.pages[p].outlineTitle, "Page " + n);
  }
}

TEST(ReportEngine, PipelineOf5RecordsPrints5Rows) {
  t_fixture f;
  const t_reportLayout layout = LayoutReport(f.doc);
  // Starts at 0 and rises with each row found, so the rows must print in record order and without
  // sharing a place.
  double y = 0;
  for (int r = 1; r <= 5; ++r) {
    const t_reportDrawOp* row = findText(layout, 1, "Row " + std::to_string(r));
    ASSERT_TRUE(row) << r;
    EXPECT_GT(row->y, y);
    y = row->y;
  }
  EXPECT_FALSE(findText(layout, 1, "Row 6"));
  EXPECT_FALSE(findText(layout, 1, "Body 2"));
}

TEST(ReportEngine, HiddenPrintablesTakeNoRoomAndShiftedOnesMoveUp) {
  t_fixture f;
  f.subs[1]->visible = false;
  f.breaks[1]->visible = false;
  t_reportLayout layout = LayoutReport(f.doc);
  // Sub-report 3 is shifted below the hidden break, itself below the hidden sub-report 2.
  ASSERT_EQ(layout.pages.size(), 2u);
  EXPECT_TRUE(findText(layout, 1, "Title 3"));
  // The detail starts under the 6.35 mm margin and the 21.167 mm header; the title sits exactly
  // there, with no gap left by the hidden items.
  EXPECT_NEAR(findText(layout, 1, "Title 3")->y, 6.35 + 21.167, 1e-9);

  f.breaks[0]->visible = false;
  layout = LayoutReport(f.doc);
  ASSERT_EQ(layout.pages.size(), 1u);
  const t_reportDrawOp* body1 = findText(layout, 0, "Body 1");
  const t_reportDrawOp* title3 = findText(layout, 0, "Title 3");
  ASSERT_TRUE(body1 && title3);
  // With both breaks and sub-report 2 hidden, the chain leads back to sub-report 1, whose body is
  // 8 mm high.
  EXPECT_NEAR(title3->y, body1->y + 8, 1e-9);
}

TEST(ReportEngine, ShiftedPrintablesFollowTheirAnchorWhateverTheBandOrder) {
  t_fixture f;
  // Sub-report 1 now comes after the break behind sub-report 3, and a loop counts as no shift.
  f.subs[1]->visible = false;
  f.breaks[1]->visible = false;
  auto& extra = f.doc.detail.add<t_reportPageBreak>("late");
  // This closes a loop: sub 3 leads to the late break, that to sub 1, and sub 1 through the first
  // break back to sub 3. The expected pages match a loop cut at the first break, which opens page
  // 2 for Title 3 before the late break opens page 3 for Title 1.
  extra.shiftRelativeTo = f.subs[2];
  f.subs[0]->shiftRelativeTo = &extra;
  const t_reportLayout layout = LayoutReport(f.doc);
  ASSERT_EQ(layout.pages.size(), 3u);
  EXPECT_TRUE(findText(layout, 1, "Title 3"));
  EXPECT_TRUE(findText(layout, 2, "Title 1"));
}

TEST(ReportEngine, PrintTimeEventsChangeWhatPrints) {
  t_fixture f;
  std::vector<int32_t> records;
  t_reportPrintable& row = *f.subs[1]->body.items[0];
  // Called with the record about to print, counted from 0, so hiding record 2 removes Row 3. Row 4
  // returns because visible is set again on each call.
  row.beforePrint = [&records](t_reportPrintable& p, int32_t r) {
    records.push_back(r);
    p.visible = r != 2;
  };
  f.subs[2]->beforePrint = [](t_reportPrintable& p, int32_t) { p.visible = false; };
  const t_reportLayout layout = LayoutReport(f.doc);
  // The exact list also proves that the event runs once per record, with no repeat for the page
  // count.
  EXPECT_EQ(records, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(findText(layout, 1, "Row 3"));
  EXPECT_TRUE(findText(layout, 1, "Row 4"));
  // The last sub-report hid itself; its break still opens a page.
  ASSERT_EQ(layout.pages.size(), 3u);
  EXPECT_FALSE(findText(layout, 2, "Title 3"));
}

TEST(ReportEngine, NothingVisibleInTheDetailGivesAnEmptyDocument) {
  t_fixture f;
  // Header and footer stay visible, yet they do not produce a page by themselves.
  for (auto& item : f.doc.detail.items) item->visible = false;
  EXPECT_TRUE(LayoutReport(f.doc).pages.empty());
}

TEST(ReportEngine, ImagesKeepTheirAspectInsideTheirBox) {
  Application();
  t_reportDocument doc;
  // Twice as wide as high, so in a square box the width sets the scale and the spare height is
  // split above and below.
  auto image = std::make_shared<QImage>(100, 50, QImage::Format_RGB32);
  image->fill(Qt::black);
  auto& box = doc.detail.add<t_reportImage>();
  box.image = image;
  box.width = 100;
  box.height = 100;
  const t_reportLayout layout = LayoutReport(doc);
  const QImage page = RenderReportPage(layout, 0, 25.4);  // one pixel per millimetre
  EXPECT_EQ(page.size(), QSize(210, 297));
  // A 100 x 50 picture centred in a 100 x 100 box at (6.35, 6.35).
  EXPECT_EQ(page.pixelColor(56, 50), QColor(Qt::black));
  // The picture spans y 31.35 to 81.35, so rows 20 and 90 are inside the box but outside the
  // picture. Column 56 is the middle of the box.
  EXPECT_EQ(page.pixelColor(56, 20), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(56, 90), QColor(Qt::white));
}

// Runs a program to its end, waiting up to 60 seconds, and returns its standard output only.
// pv_code may be null; it receives -1 after a crash.
std::string run(const QString& p_program, const QStringList& p_args, int* pv_code = nullptr) {
  QProcess process;
  process.start(p_program, p_args);
  process.waitForFinished(60000);
  if (pv_code) *pv_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput().toStdString();
}

TEST(ReportEngine, PdfIsReadByTheRealReaders) {
  Application();
  for (const char* tool : {"qpdf", "pdfinfo", "pdftotext", "pdftoppm"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  // mkdtemp writes the unique name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/report_engine_testXXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::filesystem::path dir = pattern;
  const QString pdf = QString::fromStdString((dir / "r.pdf").string());
  t_fixture f;
  t_reportPdfInfo meta;
  meta.creator = "Engine test";
  // Parentheses delimit strings in PDF and the accented letter lies outside ASCII, so this value
  // needs both escaping and encoding to come back intact.
  meta.author = "Zo\u00eb (designer)";
  meta.subject = "Sail print out - #0000";
  ASSERT_TRUE(WriteReportPdf(LayoutReport(f.doc), pdf.toStdString(), meta));

  int code = -1;
  run("qpdf", {"--check", pdf}, &code);
  // qpdf exits with 0 only when it reports neither errors nor warnings.
  EXPECT_EQ(code, 0);
  const std::string info = run("pdfinfo", {pdf});
  // pdfinfo pads its field names to a width that differs between versions.
  EXPECT_TRUE(std::regex_search(info, std::regex("Title:\\s+Trm Report"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+3\\b"))) << info;
  // The writer's own fields and the ones added after it, all in the one information.
  for (const char* field : {"Creator:\\s+Engine test", "Author:\\s+Zo\u00eb \\(designer\\)",
                            "Subject:\\s+Sail print out - #0000"})
    EXPECT_TRUE(std::regex_search(info, std::regex(field))) << field << "\n" << info;
  // The outline titles come from outlineTitle in the layout, one per page, so three matches are
  // expected.
  const std::string outline = run("qpdf", {"--json", "--json-key=outlines", pdf});
  const std::regex node("\"title\":\\s*\"Page (\\d+)\"");
  EXPECT_EQ(std::distance(std::sregex_iterator(outline.begin(), outline.end(), node), std::sregex_iterator()), 3)
      << outline;
  const std::string text = run("pdftotext", {"-layout", pdf, "-"});
  size_t at = 0;
  for (const char* expected : {"Header", "Title 1", "Body 1", "1 / 3", "Header", "Title 2", "Row 1", "Row 5", "2 / 3",
                               "Title 3", "3 / 3"}) {
    // Each search starts where the last text was found, which checks the order too: the second
    // Header must come after 1 / 3 and so belongs to page 2.
    const size_t found = text.find(expected, at);
    EXPECT_NE(found, std::string::npos) << expected << "\n" << text;
    // A missing text leaves the position alone, so the texts after it are still looked for.
    if (found != std::string::npos) at = found;
  }
  // A page at 600 dpi is larger than the image reader's default allocation limit allows.
  QImageReader::setAllocationLimit(0);
  // Raw PPM: a PNG of the 35-megapixel page takes longer to compress than to draw.
  run("pdftoppm", {"-r", "600", "-f", "1", "-l", "1", pdf, QString::fromStdString((dir / "p").string())}, &code);
  EXPECT_EQ(code, 0);
  QImage page;
  // pdftoppm adds a page number to the prefix, padded to suit the page count, so the file is found
  // by its extension. One page was asked for, hence one match.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".ppm") page.load(QString::fromStdString(e.path().string()));
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(page.width(), 4961, 2);  // 210 mm at 600 dpi
  EXPECT_NEAR(page.height(), 7016, 2);
  bool ink = false;
  // One byte per pixel, so a single comparison tells dark from light; both loops stop at the first
  // dark pixel.
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < gray.height() && !ink; ++y) {
    const uchar* line = gray.constScanLine(y);
    for (int x = 0; x < gray.width() && !ink; ++x) ink = line[x] < 128;
  }
  EXPECT_TRUE(ink);
  std::filesystem::remove_all(dir);
}

}  // namespace report_engine_test
