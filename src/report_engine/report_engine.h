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
  // Lines break at blanks to stay within the width (a memo's word wrap).
  bool wordWrap = false;
  // What would run past the right edge of the box is cut (a rule drawn with characters).
  bool clipToWidth = false;
  // Inside a pipeline's body: the text of each record.
  std::function<std::string(int32_t p_record)> dataField;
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
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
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
  std::vector<t_reportPage> pages;
};

// Two passes: the detail pass counts the pages, then header and footer print with the count.
t_reportLayout LayoutReport(t_reportDocument& p_document);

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
