#pragma once
// A small report engine of our own: a document of bands (page header, detail, page footer)
// holding printables, sub-reports with a title band and a body fed record by record, page
// breaks, visibility and "shift relative to", laid out on A4 pages in millimetres.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;
class QPicture;

enum class t_reportAlignment { Left, Center, Right };

// How the workbook types a label's texts: a field's texts are numbers only when every text
// of that field in the document reads as a number with the same unit (a column of panel
// ranges stays text); a free label's texts each on their own; text always.
enum class t_reportCellKind { Field, Each, Text };

struct t_reportFont {
  std::string family = "Arial";
  double points = 10.0;
  bool bold = false;
  bool italic = false;
};

class t_reportPrintable {
 public:
  virtual ~t_reportPrintable() = default;
  std::string name;
  bool visible = true;
  double left = 0.0, top = 0.0, width = 0.0, height = 0.0;  // mm inside the band
  // Placed right under this printable's end; a hidden one takes no room.
  t_reportPrintable* shiftRelativeTo = nullptr;
  // Print-time event: called before the printable is laid out (record -1 outside pipelines).
  std::function<void(t_reportPrintable&, int32_t p_record)> beforePrint;
};

class t_reportLabel : public t_reportPrintable {
 public:
  std::string text;
  t_reportFont font;
  t_reportAlignment alignment = t_reportAlignment::Left;
  // Lines break at blanks to stay within the width (a memo's word wrap). A band grows so
  // that every text it holds shows whole, wrapped or of several lines.
  bool wordWrap = false;
  // What would run past the right edge of the box is cut (a rule drawn with characters).
  bool clipToWidth = false;
  // Inside a pipeline's body: the text of each record.
  std::function<std::string(int32_t p_record)> dataField;
  t_reportCellKind cellKind = t_reportCellKind::Field;
};

class t_reportSystemVariable : public t_reportLabel {
 public:
  enum class t_kind { PageNumber, PageCount };
  t_kind kind = t_kind::PageNumber;
};

class t_reportImage : public t_reportPrintable {
 public:
  std::shared_ptr<const QImage> image;
  std::shared_ptr<const QPicture> picture;
  bool stretch = true;
  bool keepAspect = true;
  bool center = true;
};

class t_reportLine : public t_reportPrintable {
 public:
  double thickness = 0.26;  // mm
};

class t_reportBand {
 public:
  double height = 0.0;  // mm; a detail band grows with its contents
  std::vector<std::unique_ptr<t_reportPrintable>> items;

  template <class T>
  T& add(std::string p_name = {}) {
    auto item = std::make_unique<T>();
    item->name = std::move(p_name);
    T& ref = *item;
    items.push_back(std::move(item));
    return ref;
  }
};

// Asked for its record count when the sub-report prints, then for each record's values.
struct t_reportPipeline {
  std::function<int32_t()> recordCount;
};

// The body prints once, or once per record of its pipeline. The sub-reports the body holds
// flow below it, after each record with a pipeline (their print-time events get the
// record), in order (each after the one it is shifted relative to), their own tops ignored.
// A sub-report in a page header, a page footer or a title band prints at its place instead.
class t_reportSubReport : public t_reportPrintable {
 public:
  t_reportBand titleBand;
  t_reportBand body;
  t_reportPipeline* pipeline = nullptr;
  // The whole sub-report moves to the next page rather than split.
  bool keepTogether = false;
  // A pipeline's records of their own heights; unset: the body's.
  std::function<double(int32_t p_record)> recordHeight;
};

class t_reportPageBreak : public t_reportPrintable {};

struct t_reportPageSetup {
  double pageWidth = 210.0, pageHeight = 297.0;  // A4 portrait
  double margin = 6.35;
  double usableWidth() const { return pageWidth - 2 * margin; }
};

// Where a print goes: the screen viewer, a printer, or one of the file devices.
enum class t_reportDeviceType { Screen, Printer, PDF, RTF, XLSReport, GIF, JPEG, BMP, Metafile };

// The document's output settings, kept between prints as the commands set them.
struct t_reportOutputSettings {
  t_reportDeviceType deviceType = t_reportDeviceType::Screen;
  bool allowPrintToFile = false;
  bool showPrintDialog = true;
  std::string textFileName;  // the file of a file device
  bool openPdfAfterExport = false;
};

class t_reportDocument {
 public:
  std::string documentName = "Trm Report";
  t_reportPageSetup page;
  t_reportOutputSettings output;
  t_reportBand header;
  t_reportBand detail;
  t_reportBand footer;
};

// What the layout puts on a page, in millimetres from the page's top-left corner.
struct t_reportDrawOp {
  enum class t_kind { Text, Image, Line } kind = t_kind::Text;
  // The band the operation comes from: the file devices keep the page header and footer
  // apart from the body.
  enum class t_place { Header, Detail, Footer } place = t_place::Detail;
  // A page number or page count: the devices that repeat the header and footer write it
  // as their own field.
  enum class t_variable { None, PageNumber, PageCount } variable = t_variable::None;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  // The printable's name: the workbook keeps one column per field.
  std::string field;
  t_reportCellKind cellKind = t_reportCellKind::Field;
  // Below 1: the text is narrowed to this share of its width to stay inside its box and
  // the page's margins.
  double scaleX = 1.0;
  // The text as it prints, line by line (broken at line breaks, and at blanks within the
  // width of a word-wrapped text), each line lineHeight (mm) below the one before.
  std::vector<std::string> lines;
  double lineHeight = 0.0;
  t_reportFont font;
  t_reportAlignment alignment = t_reportAlignment::Left;
  std::shared_ptr<const QImage> image;
  std::shared_ptr<const QPicture> picture;
  bool stretch = true, keepAspect = true, center = true;
  bool wordWrap = false, clipToWidth = false;
};

struct t_reportPage {
  std::vector<t_reportDrawOp> ops;
  std::string outlineTitle;  // one outline node per page
};

struct t_reportLayout {
  t_reportPageSetup page;
  std::string documentName;
  // The page header's and footer's heights (mm), the body between them.
  double headerHeight = 0.0, footerHeight = 0.0;
  std::vector<t_reportPage> pages;
};

// Two passes: the detail pass counts the pages, then header and footer print with the count.
// Every text ends inside the page's margins: a band grows with the lines of its wrapped
// and multi-line texts, and a one-line text too wide for its box or for the page is
// narrowed (scaleX).
t_reportLayout LayoutReport(t_reportDocument& p_document);

// Text measures in millimetres, with the fonts and metrics every output draws with.
// The widest line of the text (lines end at line breaks).
double ReportTextWidth(const std::string& p_text, const t_reportFont& p_font);
// The height of the text's lines, broken at blanks to stay within p_width (0: no width,
// only the line breaks count).
double ReportTextHeight(const std::string& p_text, const t_reportFont& p_font, double p_width = 0);
// The widest word of the text.
double ReportLongestWordWidth(const std::string& p_text, const t_reportFont& p_font);

void PaintReportPage(const t_reportLayout& p_layout, size_t p_page, QPainter& p_painter, double p_dpi);
QImage RenderReportPage(const t_reportLayout& p_layout, size_t p_page, double p_dpi);
// Printer or PDF: every page on the device's page; false when the device cannot paint.
bool PrintReport(const t_reportLayout& p_layout, QPagedPaintDevice& p_device);

struct t_reportPdfInfo {
  std::string title;  // empty: the document name
  std::string creator;
  std::string author;
  std::string subject;
};
// The same file as the PDF device writes, outline and document information included.
bool WriteReportPdf(const t_reportLayout& p_layout, const std::string& p_path, const t_reportPdfInfo& p_info = {},
                    int32_t p_dpi = 600);
