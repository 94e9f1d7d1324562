#include "report_engine/report_engine.h"

#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPageRanges>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/atomic_write.h"
#include "report_engine/report_devices.h"

namespace {

// A place in the detail flow: the page and the height from the detail area's top.
struct t_flowPos {
  int32_t page = 0;
  double y = 0.0;
};

// Rounding slack so that bands that fill the page exactly stay on it.
constexpr double kFitSlackMm = 1e-6;

std::string labelText(const t_reportLabel& p_label, int32_t p_record, int32_t p_pageNo, int32_t p_pageCount) {
  if (auto* v = dynamic_cast<const t_reportSystemVariable*>(&p_label))
    return std::to_string(v->kind == t_reportSystemVariable::t_kind::PageNumber ? p_pageNo : p_pageCount);
  if (p_record >= 0 && p_label.dataField) return p_label.dataField(p_record);
  return p_label.text;
}

void emitItem(t_reportPrintable& p_item, double p_x0, double p_y0, int32_t p_record, int32_t p_pageNo,
              int32_t p_pageCount, std::vector<t_reportDrawOp>& pv_ops) {
  t_reportDrawOp op;
  op.x = p_x0 + p_item.left;
  op.y = p_y0 + p_item.top;
  op.w = p_item.width;
  op.h = p_item.height;
  if (auto* label = dynamic_cast<t_reportLabel*>(&p_item)) {
    op.kind = t_reportDrawOp::t_kind::Text;
    op.text = labelText(*label, p_record, p_pageNo, p_pageCount);
    op.font = label->font;
    op.alignment = label->alignment;
    op.wordWrap = label->wordWrap;
    op.clipToWidth = label->clipToWidth;
  } else if (auto* image = dynamic_cast<t_reportImage*>(&p_item)) {
    op.kind = t_reportDrawOp::t_kind::Image;
    op.image = image->image;
    op.picture = image->picture;
    op.stretch = image->stretch;
    op.keepAspect = image->keepAspect;
    op.center = image->center;
  } else if (auto* line = dynamic_cast<t_reportLine*>(&p_item)) {
    op.kind = t_reportDrawOp::t_kind::Line;
    op.h = std::max(line->thickness, 0.0);
  } else {
    return;
  }
  pv_ops.push_back(std::move(op));
}

// One unbreakable piece of the detail flow, its operations from the piece's top-left corner.
struct t_block {
  double height = 0.0;
  std::vector<t_reportDrawOp> ops;
};

void appendShifted(const std::vector<t_reportDrawOp>& p_ops, double p_dx, double p_dy,
                   std::vector<t_reportDrawOp>& pv_ops) {
  for (const t_reportDrawOp& op : p_ops) {
    pv_ops.push_back(op);
    pv_ops.back().x += p_dx;
    pv_ops.back().y += p_dy;
  }
}

std::vector<t_reportPrintable*> flowOrder(t_reportBand& p_band);
std::vector<t_block> blocksOf(t_reportPrintable& p_item, int32_t p_pageNo, int32_t p_pageCount);

// A band prints its visible items at their design places. The sub-reports it holds either
// flow below it (a body) or print at their own place, their pieces stacked from there (a
// page header or footer, a title band).
void emitBand(t_reportBand& p_band, double p_x0, double p_y0, int32_t p_record, int32_t p_pageNo, int32_t p_pageCount,
              bool p_subReportsFlow, std::vector<t_reportDrawOp>& pv_ops) {
  for (auto& item : p_band.items) {
    const bool sub = dynamic_cast<t_reportSubReport*>(item.get()) != nullptr;
    if (sub && p_subReportsFlow) continue;
    if (item->beforePrint) item->beforePrint(*item, p_record);
    if (!item->visible) continue;
    if (!sub) {
      emitItem(*item, p_x0, p_y0, p_record, p_pageNo, p_pageCount, pv_ops);
      continue;
    }
    double y = p_y0 + item->top;
    for (const t_block& b : blocksOf(*item, p_pageNo, p_pageCount)) {
      appendShifted(b.ops, p_x0, y, pv_ops);
      y += b.height;
    }
  }
}

std::vector<t_block> blocksOf(t_reportPrintable& p_item, int32_t p_pageNo, int32_t p_pageCount) {
  std::vector<t_block> blocks;
  auto* sub = dynamic_cast<t_reportSubReport*>(&p_item);
  if (!sub) {
    t_block b{p_item.height, {}};
    const double top = p_item.top;
    p_item.top = 0.0;  // the flow places it
    emitItem(p_item, 0, 0, -1, p_pageNo, p_pageCount, b.ops);
    p_item.top = top;
    blocks.push_back(std::move(b));
    return blocks;
  }
  const double left = sub->left;
  auto band = [&](t_reportBand& p_band, double p_height, int32_t p_record, bool p_flow) {
    t_block b{p_height, {}};
    emitBand(p_band, left, 0, p_record, p_pageNo, p_pageCount, p_flow, b.ops);
    blocks.push_back(std::move(b));
  };
  // The sub-reports of the body flow below it, after each record of a pipeline: their
  // print-time events get that record, so a detail can follow its master.
  auto nested = [&](int32_t p_record) {
    for (t_reportPrintable* child : flowOrder(sub->body)) {
      if (!dynamic_cast<t_reportSubReport*>(child)) continue;
      if (child->beforePrint) child->beforePrint(*child, p_record);
      if (!child->visible) continue;
      for (t_block& b : blocksOf(*child, p_pageNo, p_pageCount)) {
        for (t_reportDrawOp& op : b.ops) op.x += left;
        blocks.push_back(std::move(b));
      }
    }
  };
  band(sub->titleBand, sub->titleBand.height, -1, false);
  if (sub->pipeline) {
    const int32_t n = sub->pipeline->recordCount ? sub->pipeline->recordCount() : 0;
    for (int32_t r = 0; r < n; ++r) {
      band(sub->body, sub->recordHeight ? sub->recordHeight(r) : sub->body.height, r, true);
      nested(r);
    }
  } else {
    band(sub->body, sub->body.height, -1, true);
    nested(-1);
  }
  if (sub->keepTogether && blocks.size() > 1) {
    t_block whole;
    for (const t_block& b : blocks) {
      appendShifted(b.ops, 0, whole.height, whole.ops);
      whole.height += b.height;
    }
    blocks = {std::move(whole)};
  }
  return blocks;
}

// Each printable after the one it is shifted relative to, whatever their order in the band;
// a shift out of the band, or round in a loop, counts as none.
std::vector<t_reportPrintable*> flowOrder(t_reportBand& p_band) {
  std::map<const t_reportPrintable*, int> state;  // 1 visiting, 2 placed
  for (auto& item : p_band.items) state[item.get()] = 0;
  std::vector<t_reportPrintable*> order;
  std::function<void(t_reportPrintable*)> visit = [&](t_reportPrintable* p_item) {
    int& s = state[p_item];
    if (s != 0) return;
    s = 1;
    const auto anchor = state.find(p_item->shiftRelativeTo);
    if (anchor != state.end() && anchor->second == 0) visit(p_item->shiftRelativeTo);
    state[p_item] = 2;
    order.push_back(p_item);
  };
  for (auto& item : p_band.items) visit(item.get());
  return order;
}

}  // namespace

t_reportLayout LayoutReport(t_reportDocument& p_document) {
  t_reportLayout layout;
  layout.page = p_document.page;
  layout.documentName = p_document.documentName;
  const t_reportPageSetup& ps = p_document.page;
  const double detailTop = ps.margin + p_document.header.height;
  const double detailHeight =
      std::max(1.0, ps.pageHeight - 2 * ps.margin - p_document.header.height - p_document.footer.height);

  // Pass one: the detail flow, page by page.
  std::vector<std::vector<t_reportDrawOp>> detailOps(1);
  std::map<const t_reportPrintable*, t_flowPos> ends;
  auto pageOps = [&detailOps](int32_t p_page) -> std::vector<t_reportDrawOp>& {
    if (size_t(p_page) >= detailOps.size()) detailOps.resize(size_t(p_page) + 1);
    return detailOps[size_t(p_page)];
  };
  bool imprime = false;
  for (t_reportPrintable* item : flowOrder(p_document.detail)) {
    t_flowPos pos;
    const auto anchor = item->shiftRelativeTo ? ends.find(item->shiftRelativeTo) : ends.end();
    if (anchor != ends.end()) {
      pos = anchor->second;
    } else {
      pos.page = int32_t(std::floor(std::max(0.0, item->top) / detailHeight));
      pos.y = std::max(0.0, item->top) - pos.page * detailHeight;
    }
    if (item->beforePrint) item->beforePrint(*item, -1);
    if (!item->visible) {
      ends[item] = pos;
      continue;
    }
    imprime = true;
    if (dynamic_cast<t_reportPageBreak*>(item)) {
      pos = {pos.page + 1, 0.0};
      pageOps(pos.page);
      ends[item] = pos;
      continue;
    }
    for (const t_block& block : blocksOf(*item, 0, 0)) {
      if (pos.y > 0.0 && pos.y + block.height > detailHeight + kFitSlackMm) pos = {pos.page + 1, 0.0};
      appendShifted(block.ops, ps.margin, detailTop + pos.y, pageOps(pos.page));
      pos.y += block.height;
    }
    ends[item] = pos;
  }

  // Pass two: every page gets its header and footer with the page count known. A detail
  // with nothing to print gives an empty document.
  const int32_t count = imprime ? int32_t(detailOps.size()) : 0;
  const double footerTop = ps.pageHeight - ps.margin - p_document.footer.height;
  for (int32_t i = 0; i < count; ++i) {
    t_reportPage page;
    emitBand(p_document.header, ps.margin, ps.margin, -1, i + 1, count, false, page.ops);
    page.ops.insert(page.ops.end(), detailOps[size_t(i)].begin(), detailOps[size_t(i)].end());
    emitBand(p_document.footer, ps.margin, footerTop, -1, i + 1, count, false, page.ops);
    page.outlineTitle = "Page " + std::to_string(i + 1);
    layout.pages.push_back(std::move(page));
  }
  return layout;
}

namespace {

QRectF fittedRect(const QRectF& p_box, double p_w, double p_h, const t_reportDrawOp& p_op) {
  if (p_w <= 0 || p_h <= 0) return p_box;
  QSizeF size(p_w, p_h);
  if (p_op.stretch) size.scale(p_box.size(), p_op.keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
  QRectF r(p_box.topLeft(), size);
  if (p_op.center) r.moveCenter(p_box.center());
  return r;
}

}  // namespace

void PaintReportPage(const t_reportLayout& p_layout, size_t p_page, QPainter& p_painter, double p_dpi) {
  if (p_page >= p_layout.pages.size()) return;
  const double f = p_dpi / 25.4;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops) {
    const QRectF box(op.x * f, op.y * f, op.w * f, op.h * f);
    switch (op.kind) {
      case t_reportDrawOp::t_kind::Text: {
        QFont font(QString::fromStdString(op.font.family));
        font.setPixelSize(std::max(1, int(std::lrint(op.font.points * p_dpi / 72.0))));
        font.setBold(op.font.bold);
        font.setItalic(op.font.italic);
        p_painter.setFont(font);
        p_painter.setPen(Qt::black);
        int flags = Qt::AlignTop | Qt::TextDontClip;
        flags |= op.alignment == t_reportAlignment::Center  ? Qt::AlignHCenter
                 : op.alignment == t_reportAlignment::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        if (op.wordWrap && op.w > 0) flags |= Qt::TextWordWrap;
        const bool couper = (op.clipToWidth || op.wordWrap) && op.w > 0;
        if (couper) {
          // Cut at the box's sides only: a text grows downward with its lines.
          p_painter.save();
          p_painter.setClipRect(QRectF(box.x(), box.y() - box.height() - 10 * f, box.width(), 1e6), Qt::IntersectClip);
        }
        // Memo texts break their lines with CR LF.
        p_painter.drawText(box, flags, QString::fromStdString(op.text).replace("\r\n", "\n"));
        if (couper) p_painter.restore();
        break;
      }
      case t_reportDrawOp::t_kind::Line:
        p_painter.fillRect(QRectF(box.x(), box.y(), box.width(), std::max(1.0, box.height())), Qt::black);
        break;
      case t_reportDrawOp::t_kind::Image:
        if (op.image && !op.image->isNull()) {
          p_painter.drawImage(fittedRect(box, op.image->width(), op.image->height(), op), *op.image);
        } else if (op.picture) {
          const QRect b = op.picture->boundingRect();
          if (b.isEmpty()) break;
          const QRectF r = fittedRect(box, b.width(), b.height(), op);
          // A picture plays back scaled by the device's resolution over its own: undone here,
          // the box alone gives the size.
          const QPaintDevice* cible = p_painter.device();
          const double kx = cible && cible->logicalDpiX() > 0 ? double(op.picture->logicalDpiX()) / cible->logicalDpiX() : 1.0;
          const double ky = cible && cible->logicalDpiY() > 0 ? double(op.picture->logicalDpiY()) / cible->logicalDpiY() : 1.0;
          p_painter.save();
          p_painter.translate(r.topLeft());
          p_painter.scale(r.width() / b.width() * kx, r.height() / b.height() * ky);
          p_painter.translate(-b.topLeft());
          p_painter.drawPicture(0, 0, *op.picture);
          p_painter.restore();
        }
        break;
    }
  }
}

QImage RenderReportPage(const t_reportLayout& p_layout, size_t p_page, double p_dpi) {
  const double f = p_dpi / 25.4;
  QImage image(std::max(1, int(std::lrint(p_layout.page.pageWidth * f))),
               std::max(1, int(std::lrint(p_layout.page.pageHeight * f))), QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dpm = int(std::lrint(p_dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  QPainter painter(&image);
  PaintReportPage(p_layout, p_page, painter, p_dpi);
  return image;
}

bool PrintReport(const t_reportLayout& p_layout, QPagedPaintDevice& p_device) {
  QPainter painter;
  if (!painter.begin(&p_device)) return false;
  const double dpi = p_device.logicalDpiX();
  // The page range the print dialog chose (1-based, 0: no range).
  const QPageRanges plage = p_device.pageRanges();
  bool premiere = true;
  for (size_t i = 0; i < p_layout.pages.size(); ++i) {
    if (!plage.isEmpty() && !plage.contains(int(i) + 1)) continue;
    if (!premiere && !p_device.newPage()) return false;
    premiere = false;
    PaintReportPage(p_layout, i, painter, dpi);
  }
  return painter.end();
}

bool WriteReportPdf(const t_reportLayout& p_layout, const std::string& p_path, const t_reportPdfInfo& p_info,
                    int32_t p_dpi) {
  try {
    SaveBytesAtomically(p_path, ReportPdfBytes(p_layout, p_info, p_dpi));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
