#pragma once
// The report's file devices: PDF with one outline node per page, RTF (each page a table
// of rows and cells where the page shows its texts and PNG pictures, a page break between
// pages), an xlsx workbook of the pages' texts in rows and columns, one image
// per page (GIF, JPEG, BMP) and one SVG per page in place of metafiles. Every file goes
// through the atomic writer, so a failure leaves no half-written file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report_engine/report_engine.h"

// The name the engine and the settings use for a device ("Screen", "PDF", "XLSReport" ...).
const char* ReportDeviceName(t_reportDeviceType p_device);
// The files a device writes for p_pages pages: one file, or for the page devices the chosen
// name first and "_2", "_3" ... before the extension for the following pages.
std::vector<std::string> ReportDeviceFileNames(t_reportDeviceType p_device, const std::string& p_fileName,
                                               size_t p_pages);

// The PDF file image, the outline holding one node per page titled by the page's outline
// title, and the document information of p_info.
std::string ReportPdfBytes(const t_reportLayout& p_layout, const t_reportPdfInfo& p_info, int32_t p_dpi);
// Appends to a PDF an update whose outline points at the pages in order; the bytes unchanged
// when the file's trailer, catalogue or page tree cannot be found.
std::string AddPdfOutline(const std::string& p_pdf, const std::vector<std::string>& p_titles);
// Appends an update whose document information adds the author and the subject (the
// writer sets only the title and the creator); an empty one keeps the file's own. The bytes
// stay unchanged when both are empty or the trailer cannot be read.
std::string AddPdfInfo(const std::string& p_pdf, const std::string& p_author, const std::string& p_subject);
std::string ReportRtfBytes(const t_reportLayout& p_layout, const std::string& p_title);
// One worksheet "Report": each line of a page's texts on a row, each text in the column of
// its left edge (texts sharing a left edge share a column), numbers as numbers; an empty
// row between pages.
std::string ReportXlsxBytes(const t_reportLayout& p_layout);
// The texts of a page in reading order (top to bottom, then left to right).
std::vector<std::string> ReportPageTexts(const t_reportLayout& p_layout, size_t p_page);
// p_format: "gif", "jpg" or "bmp"; the page rendered at p_dpi. Empty when it cannot be encoded.
std::string ReportPageImageBytes(const t_reportLayout& p_layout, size_t p_page, const char* p_format, double p_dpi);
std::string ReportPageSvgBytes(const t_reportLayout& p_layout, size_t p_page, double p_dpi);

// Asked before each page of a page device is drawn (pages counted from 0) and once all are
// (p_page == p_pages); false stops the export. May be called from the thread that writes.
using t_reportPageProgress = std::function<bool(size_t p_page, size_t p_pages)>;

// Writes the output of a file device (not Screen nor Printer) and returns the files written,
// none when the progress stopped it. Raises the platform's file errors. A page device
// writes all its pages or none: a stop or an error leaves no file behind. The layout is
// only read: with its pictures its own (CopyReportLayout), it may be written from
// another thread.
std::vector<std::string> WriteReportFiles(const t_reportLayout& p_layout, t_reportDeviceType p_device,
                                          const std::string& p_fileName, const t_reportPdfInfo& p_info,
                                          int32_t p_dpi, const t_reportPageProgress& p_suivi = {});
// A copy whose pictures share nothing with the layout's: a picture plays back through a
// reading position of its own data, so two threads may not play one picture.
t_reportLayout CopyReportLayout(const t_reportLayout& p_layout);
