// The file devices on small engine layouts: the page files' names, the RTF text escapes,
// the workbook's reading order, and the PDF outline update on input it cannot use.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "report_test_app.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"

namespace report_devices_test {

// Called by the test that draws with Qt; the others work on layouts and strings.
void Application() {
  report_test_app::Ensure();
}

// The box is the same for each text, so the tests tell them apart by position and content.
t_reportDrawOp Texte(double p_x, double p_y, const std::string& p_texte) {
  t_reportDrawOp op;
  op.kind = t_reportDrawOp::t_kind::Text;
  op.x = p_x;
  op.y = p_y;
  op.w = 40;
  op.h = 5;
  op.text = p_texte;
  return op;
}

// The first page keeps the given name and page n gets "_n" before the extension. The extension
// starts at the last dot of the file name itself: "a.b.gif" gives "a.b_2.gif", while the dot in
// the folder "/d.x" does not count. No pages give no files, and PDF and XLSReport put all pages in
// one.
TEST(ReportDevices, PageDevicesNumberTheFollowingFilesBeforeTheExtension) {
  struct t_cas {
    t_reportDeviceType device;
    std::string nom;
    size_t pages;
    std::vector<std::string> fichiers;
  };
  const t_cas cas[] = {
      {t_reportDeviceType::JPEG, "/d/r.jpg", 3, {"/d/r.jpg", "/d/r_2.jpg", "/d/r_3.jpg"}},
      {t_reportDeviceType::Metafile, "/d.x/r", 2, {"/d.x/r", "/d.x/r_2"}},
      {t_reportDeviceType::GIF, "/d/a.b.gif", 2, {"/d/a.b.gif", "/d/a.b_2.gif"}},
      {t_reportDeviceType::BMP, "/d/r.bmp", 0, {}},
      {t_reportDeviceType::PDF, "/d/r.pdf", 3, {"/d/r.pdf"}},
      {t_reportDeviceType::XLSReport, "/d/r.xlsx", 2, {"/d/r.xlsx"}},
  };
  for (const t_cas& c : cas) EXPECT_EQ(ReportDeviceFileNames(c.device, c.nom, c.pages), c.fichiers) << c.nom;
  EXPECT_STREQ(ReportDeviceName(t_reportDeviceType::XLSReport), "XLSReport");
  EXPECT_STREQ(ReportDeviceName(t_reportDeviceType::Metafile), "Metafile");
}

TEST(ReportDevices, TextsInReadingOrderAndEscapedInRtf) {
  t_reportLayout layout;
  // Stored out of reading order on purpose. "right" at 10.2 counts as the same row as the text at
  // 10, so x decides between them, and "below" follows. The empty text is dropped.
  layout.pages.resize(2);
  layout.pages[0].ops = {Texte(120, 10.2, "right"), Texte(10, 30, "below"), Texte(10, 10, "left {a}\\b"),
                         Texte(10, 50, "")};
  layout.pages[1].ops = {Texte(10, 10, "Vélo")};
  EXPECT_EQ(ReportPageTexts(layout, 0), (std::vector<std::string>{"left {a}\\b", "right", "below"}));
  EXPECT_TRUE(ReportPageTexts(layout, 5).empty());
  const std::string rtf = ReportRtfBytes(layout, "Report");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // Braces and backslashes are RTF syntax and need a backslash in front, or the text would open
  // and close groups.
  EXPECT_NE(rtf.find(" left \\{a\\}\\\\b}\\cell"), std::string::npos) << rtf;
  // A character outside ASCII is written by its code, 233 for the accented e, followed by "?" for
  // readers that do not know the escape.
  EXPECT_NE(rtf.find("V\\u233?lo"), std::string::npos) << rtf;
  EXPECT_LT(rtf.find("right"), rtf.find("below"));
  // Breaks stand between pages, not after each one, so two pages have one.
  size_t sauts = 0;
  for (size_t at = rtf.find("\\page\\par\n"); at != std::string::npos; at = rtf.find("\\page\\par\n", at + 1)) ++sauts;
  EXPECT_EQ(sauts, 1u);
}

// The three inputs are no PDF at all, a trailer without a root, and a catalogue without pages.
// With nothing sure to link to, the bytes come back as they were, and so do they when there are no
// titles.
TEST(ReportDevices, OutlineUpdateLeavesWhatItCannotReadUnchanged) {
  const std::vector<std::string> titres = {"Page 1"};
  for (const std::string& octets : {std::string("not a pdf"), std::string("%PDF-1.4\ntrailer\n<< /Size 3 >>\nstartxref\n9\n%%EOF\n"),
                                    std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n9\n%%EOF\n")})
    EXPECT_EQ(AddPdfOutline(octets, titres), octets);
  EXPECT_EQ(AddPdfOutline("%PDF", {}), "%PDF");
}

TEST(ReportDevices, OutlineUpdateAppendsOneNodePerPage) {
  const std::string pdf =
      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\n"
      "endobj\ntrailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R >>\nstartxref\n123\n%%EOF\n";
  const std::string sortie = AddPdfOutline(pdf, {"Page 1", "Page (2)"});
  // A PDF is updated by appending: the old bytes stay as an exact prefix, so the offsets in them
  // remain valid.
  ASSERT_EQ(sortie.rfind(pdf, 0), 0u);
  const std::string ajout = sortie.substr(pdf.size());
  // /Size 7 makes 7 the first free object number. The outline root takes it, the two nodes take 8
  // and 9, and the new size is 10.
  EXPECT_NE(ajout.find("7 0 obj\n<< /Type /Outlines /First 8 0 R /Last 9 0 R /Count 2 >>"), std::string::npos) << ajout;
  // The destination is the second entry of /Kids, object 4. Parentheses in the title are escaped,
  // as they delimit a PDF string.
  EXPECT_NE(ajout.find("/Title (Page \\(2\\)) /Parent 7 0 R /Prev 8 0 R /Dest [4 0 R /Fit]"), std::string::npos) << ajout;
  EXPECT_NE(ajout.find("1 0 obj\n<< /Type /Catalog /Pages 2 0 R  /Outlines 7 0 R /PageMode /UseOutlines >>"),
            std::string::npos)
      << ajout;
  // The catalogue is rewritten under its own number 1 and the new objects are 7 to 9, hence two
  // separate ranges in the table. /Prev leads back to the old one at 123.
  EXPECT_NE(ajout.find("xref\n1 1\n"), std::string::npos);
  EXPECT_NE(ajout.find("7 3\n"), std::string::npos);
  EXPECT_NE(ajout.find("/Size 10 /Root 1 0 R /Info 6 0 R /Prev 123 >>"), std::string::npos) << ajout;
}

// The new information object takes the free number 6 and copies the old fields except those being
// replaced. The old author holds an escaped parenthesis, which must not be read as the end of the
// string, or " one)" would be left behind.
TEST(ReportDevices, InfoUpdateAddsAuthorAndSubjectKeepingTheWritersFields) {
  const std::string pdf =
      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n5 0 obj\n<< /Title (T) /Author (Old \\) one) "
      "/Creator <FEFF0051> >>\nendobj\ntrailer\n<< /Size 6 /Root 1 0 R /Info 5 0 R >>\nstartxref\n77\n%%EOF\n";
  const std::string sortie = AddPdfInfo(pdf, "#0000", "Caf\u00e9 (print)");
  ASSERT_EQ(sortie.rfind(pdf, 0), 0u);
  const std::string ajout = sortie.substr(pdf.size());
  // The subject has a character outside ASCII, so it is written in hexadecimal as UTF-16 with its
  // byte order mark FEFF; the plain author stays a literal string.
  EXPECT_NE(ajout.find("6 0 obj\n<< /Title (T)  /Creator <FEFF0051>  /Author (#0000) "
                       "/Subject <FEFF00430061006600E900200028007000720069006E00740029> >>"),
            std::string::npos)
      << ajout;
  EXPECT_EQ(ajout.find("Old"), std::string::npos);
  EXPECT_NE(ajout.find("xref\n6 1\n"), std::string::npos) << ajout;
  EXPECT_NE(ajout.find("/Size 7 /Root 1 0 R /Info 6 0 R /Prev 77 >>"), std::string::npos) << ajout;
  // An update read back: the newest information object is the one kept.
  const std::string encore = AddPdfInfo(sortie, "Second", "");
  const std::string ajout2 = encore.substr(sortie.size());
  EXPECT_EQ(ajout2.rfind("7 0 obj\n<< /Title (T)", 0), 0u) << ajout2;
  // The empty subject of the second call means no change, so the one from the first update is
  // carried over.
  EXPECT_NE(ajout2.find("/Subject <FEFF0043"), std::string::npos) << ajout2;
  EXPECT_NE(ajout2.find("/Author (Second) >>"), std::string::npos) << ajout2;
  EXPECT_EQ(ajout2.find("#0000"), std::string::npos) << ajout2;
  // The search starts after the original bytes because their "startxref" also contains "xref". The
  // first match beyond them is the table added by the first update.
  EXPECT_NE(ajout2.find("/Info 7 0 R /Prev " + std::to_string(sortie.find("xref", pdf.size()))), std::string::npos)
      << ajout2;
  for (const std::string& octets : {std::string("not a pdf"), pdf}) EXPECT_EQ(AddPdfInfo(octets, "", ""), octets);
  EXPECT_EQ(AddPdfInfo("not a pdf", "A", "S"), "not a pdf");
}

TEST(ReportDevices, APictureFillsItsBoxAtEveryResolution) {
  Application();
  // A black picture of 400 x 200 units, in a 100 x 50 mm box at (20, 30) mm.
  auto image = std::make_shared<QPicture>();
  {
    // The painter must end before the picture is drawn from, which the enclosing block ensures.
    QPainter p(image.get());
    p.fillRect(QRect(0, 0, 400, 200), Qt::black);
  }
  t_reportLayout layout;
  layout.pages.resize(1);
  t_reportDrawOp op;
  op.kind = t_reportDrawOp::t_kind::Image;
  op.x = 20;
  op.y = 30;
  op.w = 100;
  op.h = 50;
  op.picture = image;
  layout.pages[0].ops.push_back(op);
  // These give 1, 2 and 10 pixels per millimetre. The box covers 20 to 120 by 30 to 80 mm, and the
  // probes lie 1 mm inside its corners or 1 mm outside its edges, so a picture scaled by the wrong
  // resolution misses one of them.
  for (double dpi : {25.4, 50.8, 254.0}) {
    const QImage page = RenderReportPage(layout, 0, dpi);
    const double f = dpi / 25.4;
    auto noir = [&](double p_xMm, double p_yMm) { return page.pixelColor(int(p_xMm * f), int(p_yMm * f)) == Qt::black; };
    EXPECT_TRUE(noir(21, 31)) << dpi;
    EXPECT_TRUE(noir(119, 79)) << dpi;
    EXPECT_FALSE(noir(121, 55)) << dpi;
    EXPECT_FALSE(noir(70, 81)) << dpi;
    EXPECT_FALSE(noir(19, 55)) << dpi;
  }
}

}  // namespace report_devices_test
