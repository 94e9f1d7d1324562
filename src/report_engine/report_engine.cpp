#include "report_engine/report_engine.h"

#include <QFont>
#include <QFontMetricsF>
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
// Texts are measured at this resolution, without hinting: the widths then scale with the
// resolution of every output, so a text measured to fit fits on the screen, the printer
// and the PDF alike.
constexpr double kDpiMesure = 1200.0;
// What a measure may differ from a drawing at another resolution.
constexpr double kMargeMesure = 1.01;
// Room below the last line of a text that makes its band grow.
constexpr double kPiedTexteMm = 0.3;

double pixelsMesureEnMm(double p_pixels) { return p_pixels * 25.4 / kDpiMesure; }

const QImage& surfaceMesure() {
  static const QImage surface = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lrint(kDpiMesure / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
  }();
  return surface;
}

QFont policeRapport(const t_reportFont& p_police, double p_points) {
  QFont font(QString::fromStdString(p_police.family));
  font.setPointSizeF(std::max(0.1, p_points));
  font.setBold(p_police.bold);
  font.setItalic(p_police.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// The text's paragraphs: its lines as the line breaks end them, CR LF as LF.
std::vector<QString> paragraphes(const std::string& p_texte) {
  QString q = QString::fromStdString(p_texte);
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  const QStringList parts = q.split('\n');
  return std::vector<QString>(parts.begin(), parts.end());
}

// The lines of a text, broken at blanks so that each stays within p_largeur mm when it can
// (a word wider than that stays whole on its own line); no width: the paragraphs.
std::vector<std::string> couperLignes(const std::string& p_texte, const t_reportFont& p_police, double p_largeur) {
  const QFontMetricsF m(policeRapport(p_police, p_police.points), &surfaceMesure());
  const double limite = p_largeur * kDpiMesure / 25.4;
  std::vector<std::string> lignes;
  for (const QString& paragraphe : paragraphes(p_texte)) {
    if (p_largeur <= 0 || m.horizontalAdvance(paragraphe) <= limite) {
      lignes.push_back(paragraphe.toStdString());
      continue;
    }
    QString ligne;
    for (const QString& mot : paragraphe.split(' ')) {
      const QString essai = ligne.isEmpty() ? mot : ligne + ' ' + mot;
      if (!ligne.isEmpty() && m.horizontalAdvance(essai) > limite) {
        lignes.push_back(ligne.toStdString());
        ligne = mot;
      } else {
        ligne = essai;
      }
    }
    lignes.push_back(ligne.toStdString());
  }
  return lignes;
}

double hauteurLigne(const t_reportFont& p_police) {
  return pixelsMesureEnMm(QFontMetricsF(policeRapport(p_police, p_police.points), &surfaceMesure()).lineSpacing());
}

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
  op.field = p_item.name;
  if (auto* label = dynamic_cast<t_reportLabel*>(&p_item)) {
    op.kind = t_reportDrawOp::t_kind::Text;
    op.text = labelText(*label, p_record, p_pageNo, p_pageCount);
    op.font = label->font;
    op.alignment = label->alignment;
    op.wordWrap = label->wordWrap;
    op.clipToWidth = label->clipToWidth;
    op.cellKind = label->cellKind;
    if (auto* v = dynamic_cast<t_reportSystemVariable*>(label))
      op.variable = v->kind == t_reportSystemVariable::t_kind::PageNumber ? t_reportDrawOp::t_variable::PageNumber
                                                                         : t_reportDrawOp::t_variable::PageCount;
    // A rule drawn with characters is cut at its box, not broken.
    op.lines = couperLignes(op.text, op.font, op.wordWrap && !op.clipToWidth ? op.w : 0.0);
    op.lineHeight = hauteurLigne(op.font);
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

// How far below its top a text's lines reach: a text of one line keeps its design height
// (the design gave it its room), one of several lines takes theirs.
double basTexte(const t_reportDrawOp& p_op) {
  if (p_op.kind != t_reportDrawOp::t_kind::Text || p_op.text.empty() || p_op.lines.size() < 2) return p_op.h;
  return std::max(p_op.h, double(p_op.lines.size()) * p_op.lineHeight + kPiedTexteMm);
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

// A band as high as its design, or more when its texts need it: the rules and pictures at
// its foot move down with the growth, so a table's row rule stays under the row.
double grandirBande(double p_hauteur, std::vector<t_reportDrawOp>& pv_ops, size_t p_debut) {
  double besoin = p_hauteur;
  for (size_t i = p_debut; i < pv_ops.size(); ++i)
    if (pv_ops[i].lines.size() > 1) besoin = std::max(besoin, pv_ops[i].y + basTexte(pv_ops[i]));
  const double croissance = besoin - p_hauteur;
  if (croissance <= kFitSlackMm) return p_hauteur;
  for (size_t i = p_debut; i < pv_ops.size(); ++i)
    if (pv_ops[i].kind == t_reportDrawOp::t_kind::Line && pv_ops[i].y >= p_hauteur - 1.0) pv_ops[i].y += croissance;
  return besoin;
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
    b.height = grandirBande(b.height, b.ops, 0);
    blocks.push_back(std::move(b));
    return blocks;
  }
  const double left = sub->left;
  auto band = [&](t_reportBand& p_band, double p_height, int32_t p_record, bool p_flow) {
    t_block b{p_height, {}};
    emitBand(p_band, left, 0, p_record, p_pageNo, p_pageCount, p_flow, b.ops);
    b.height = grandirBande(b.height, b.ops, 0);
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

// A block taller than a page (a region kept together that cannot be, a long memo) is cut
// between its operations, a text of several lines between its lines, into pieces that each
// fit the page.
std::vector<t_block> couperBlocTropHaut(t_block p_bloc, double p_hauteurPage) {
  if (p_bloc.height <= p_hauteurPage + kFitSlackMm) return {std::move(p_bloc)};
  std::vector<t_reportDrawOp> ops;
  for (t_reportDrawOp& op : p_bloc.ops) {
    if (op.kind != t_reportDrawOp::t_kind::Text || op.lines.size() < 2) {
      ops.push_back(std::move(op));
      continue;
    }
    for (size_t i = 0; i < op.lines.size(); ++i) {
      t_reportDrawOp ligne = op;
      ligne.text = op.lines[i];
      ligne.lines = {op.lines[i]};
      ligne.y = op.y + double(i) * op.lineHeight;
      ligne.h = op.lineHeight;
      ops.push_back(std::move(ligne));
    }
  }
  std::stable_sort(ops.begin(), ops.end(), [](const t_reportDrawOp& a, const t_reportDrawOp& b) { return a.y < b.y; });
  std::vector<t_block> pieces(1);
  double debut = 0.0;
  for (t_reportDrawOp& op : ops) {
    const double bas = op.y + basTexte(op);
    if (op.y > debut + kFitSlackMm && bas > debut + p_hauteurPage + kFitSlackMm) {
      pieces.back().height = op.y - debut;
      pieces.emplace_back();
      debut = op.y;
    }
    op.y -= debut;
    pieces.back().ops.push_back(std::move(op));
  }
  pieces.back().height = std::max(0.0, p_bloc.height - debut);
  return pieces;
}

// A text that would end outside its box or the page's margins is narrowed to fit, and a
// box that runs past the margins ends at them.
void garderTexteDansPage(t_reportDrawOp& pv_op, const t_reportPageSetup& p_page) {
  if (pv_op.kind != t_reportDrawOp::t_kind::Text || pv_op.text.empty()) return;
  const double gauche = p_page.margin, droite = p_page.pageWidth - p_page.margin;
  if (pv_op.clipToWidth && pv_op.w > 0) {
    // Cut at its box, which ends at the margins.
    const double x = std::max(pv_op.x, gauche);
    pv_op.w = std::max(0.0, std::min(pv_op.x + pv_op.w, droite) - x);
    pv_op.x = x;
    return;
  }
  double largeur = 0;
  for (const std::string& ligne : pv_op.lines) largeur = std::max(largeur, ReportTextWidth(ligne, pv_op.font));
  largeur *= kMargeMesure;
  double debut = pv_op.x, fin = pv_op.x + pv_op.w;
  if (pv_op.w <= 0) {
    // Without a box the text starts at its place, whatever its alignment.
    fin = debut + largeur;
  } else if (largeur > pv_op.w) {
    if (pv_op.alignment == t_reportAlignment::Right) debut = fin - largeur;
    else if (pv_op.alignment == t_reportAlignment::Center) debut = pv_op.x + (pv_op.w - largeur) / 2;
    fin = debut + largeur;
    // Inside its box when the page leaves room for that.
    debut = std::max(debut, pv_op.x);
    fin = std::min(fin, pv_op.x + pv_op.w);
  }
  debut = std::max(debut, gauche);
  fin = std::min(fin, droite);
  if (fin - debut < largeur) {
    pv_op.scaleX = std::max(0.05, (fin - debut) / largeur);
    pv_op.x = debut;
    pv_op.w = fin - debut;
    pv_op.alignment = t_reportAlignment::Left;
  } else if (pv_op.w > 0 && (pv_op.x < gauche || pv_op.x + pv_op.w > droite)) {
    const double x = std::max(pv_op.x, gauche);
    pv_op.w = std::max(largeur, std::min(pv_op.x + pv_op.w, droite) - x);
    pv_op.x = x;
  }
}

}  // namespace

double ReportTextWidth(const std::string& p_text, const t_reportFont& p_font) {
  const QFontMetricsF m(policeRapport(p_font, p_font.points), &surfaceMesure());
  double largeur = 0;
  for (const QString& ligne : paragraphes(p_text)) largeur = std::max(largeur, m.horizontalAdvance(ligne));
  return pixelsMesureEnMm(largeur);
}

double ReportTextHeight(const std::string& p_text, const t_reportFont& p_font, double p_width) {
  return double(couperLignes(p_text, p_font, p_width).size()) * hauteurLigne(p_font);
}

double ReportLongestWordWidth(const std::string& p_text, const t_reportFont& p_font) {
  const QFontMetricsF m(policeRapport(p_font, p_font.points), &surfaceMesure());
  double largeur = 0;
  for (const QString& ligne : paragraphes(p_text))
    for (const QString& mot : ligne.split(' ')) largeur = std::max(largeur, m.horizontalAdvance(mot));
  return pixelsMesureEnMm(largeur);
}

t_reportLayout LayoutReport(t_reportDocument& p_document) {
  t_reportLayout layout;
  layout.page = p_document.page;
  layout.documentName = p_document.documentName;
  layout.headerHeight = p_document.header.height;
  layout.footerHeight = p_document.footer.height;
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
    for (t_block& entier : blocksOf(*item, 0, 0)) {
      for (const t_block& block : couperBlocTropHaut(std::move(entier), detailHeight)) {
        if (pos.y > 0.0 && pos.y + block.height > detailHeight + kFitSlackMm) pos = {pos.page + 1, 0.0};
        appendShifted(block.ops, ps.margin, detailTop + pos.y, pageOps(pos.page));
        pos.y += block.height;
      }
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
    for (t_reportDrawOp& op : page.ops) op.place = t_reportDrawOp::t_place::Header;
    page.ops.insert(page.ops.end(), detailOps[size_t(i)].begin(), detailOps[size_t(i)].end());
    const size_t debutPied = page.ops.size();
    emitBand(p_document.footer, ps.margin, footerTop, -1, i + 1, count, false, page.ops);
    for (size_t k = debutPied; k < page.ops.size(); ++k) page.ops[k].place = t_reportDrawOp::t_place::Footer;
    for (t_reportDrawOp& op : page.ops) garderTexteDansPage(op, ps);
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
        // The font's size on this device: the layout measured it in points at the page's
        // resolution, whatever the device says its own is.
        const QPaintDevice* cible = p_painter.device();
        const double dpiCible = cible && cible->logicalDpiY() > 0 ? cible->logicalDpiY() : p_dpi;
        p_painter.setFont(policeRapport(op.font, op.font.points * p_dpi / dpiCible));
        p_painter.setPen(Qt::black);
        const int alignement = op.alignment == t_reportAlignment::Center  ? Qt::AlignHCenter
                               : op.alignment == t_reportAlignment::Right ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
        const std::vector<std::string> lignes = op.lines.empty() ? std::vector<std::string>{op.text} : op.lines;
        const double hauteur = (op.lineHeight > 0 ? op.lineHeight : op.font.points * 25.4 / 72.0 * 1.2) * f;
        // Without a box the text starts at its place, whatever its alignment.
        const int alignementBoite = op.w > 0 ? alignement : int(Qt::AlignLeft);
        double largeurBoite = std::max(0.0, box.width());
        const double gauche = box.x();
        const bool couper = op.clipToWidth && op.w > 0;
        p_painter.save();
        if (couper)
          p_painter.setClipRect(QRectF(box.x(), box.y() - box.height() - 10 * f, box.width(), 1e6), Qt::IntersectClip);
        p_painter.translate(gauche, box.y());
        if (op.scaleX < 1.0) {
          p_painter.scale(op.scaleX, 1.0);
          largeurBoite /= op.scaleX;
        }
        for (size_t i = 0; i < lignes.size(); ++i)
          p_painter.drawText(QRectF(0, double(i) * hauteur, largeurBoite, hauteur),
                             alignementBoite | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                             QString::fromStdString(lignes[i]));
        p_painter.restore();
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
