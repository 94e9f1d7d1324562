/*
 * Turns a report into laid-out pages and paints one of them, as an image, inside a scroll area.
 * Generate fills the layout, showPage picks the page and refresh renders it at the zoom in force,
 * so page moves, zoom changes and resizes in a fitted mode all end in refresh. SetReport only
 * stores the pointer: new pages appear with the next Generate. The page widget keeps nothing but
 * the last rendered image.
 */
#include "report/window/report_viewer.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "report_engine/report_engine.h"

class t_reportViewer::t_pageWidget : public QWidget {
 public:
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!image.isNull()) painter.drawImage(kDeadSpace, kDeadSpace, image);
  }
};

t_reportViewer::t_reportViewer(QWidget* p_parent)
    : QScrollArea(p_parent), f_layout(std::make_unique<t_reportLayout>()), f_pageWidget(new t_pageWidget) {
  setObjectName("ppViewer");
  setWidget(f_pageWidget);
  setWidgetResizable(false);
  setAlignment(Qt::AlignCenter);
}

t_reportViewer::~t_reportViewer() = default;

void t_reportViewer::Reset() {
  f_report = nullptr;
  *f_layout = t_reportLayout();
  f_page = 0;
  refresh();
}

void t_reportViewer::SetReport(t_reportDocument* p_report) { f_report = p_report; }

void t_reportViewer::Generate() {
  if (!f_report || !f_publisherAttached) return;
  *f_layout = LayoutReport(*f_report);
  showPage(0);
}

void t_reportViewer::FirstPage() { showPage(0); }
void t_reportViewer::PriorPage() {
  if (!FirstPageShown()) showPage(f_page - 1);
}
void t_reportViewer::NextPage() {
  if (!LastPageShown()) showPage(f_page + 1);
}
void t_reportViewer::LastPage() { showPage(AbsolutePageCount() - 1); }

int32_t t_reportViewer::AbsolutePageNo() const { return AbsolutePageCount() == 0 ? 0 : f_page + 1; }
int32_t t_reportViewer::AbsolutePageCount() const { return int32_t(f_layout->pages.size()); }

void t_reportViewer::SetZoomPercentage(int32_t p_percentage) {
  f_percentage = std::clamp(p_percentage, 1, 2000);
  f_zoomSetting = t_zoomSetting::Percentage;
  refresh();
}

void t_reportViewer::SetZoomSetting(t_zoomSetting p_setting) {
  // Leaving a fitted mode freezes the zoom it had worked out, so the page keeps its size;
  // CalculatedZoom must therefore be read before f_zoomSetting changes.
  if (p_setting == t_zoomSetting::Percentage) f_percentage = CalculatedZoom();
  f_zoomSetting = p_setting;
  refresh();
}

int32_t t_reportViewer::CalculatedZoom() const {
  if (f_zoomSetting == t_zoomSetting::Percentage) return f_percentage;
  const double f = kScreenDpi / 25.4;
  const double largeur = f_layout->page.pageWidth * f, hauteur = f_layout->page.pageHeight * f;
  const QSize vue = viewport()->size();
  const double lx = std::max(1, vue.width() - 2 * kDeadSpace) / largeur;
  const double ly = std::max(1, vue.height() - 2 * kDeadSpace) / hauteur;
  const double zoom = f_zoomSetting == t_zoomSetting::PageWidth ? lx : std::min(lx, ly);
  // Rounding down keeps the page inside the view. A page 210 mm wide is 793.7 pixels at 96 dpi; a
  // view of 860 leaves 800, a ratio of 1.008, shown as 100 percent.
  return std::max(1, int32_t(std::floor(zoom * 100)));
}

QImage t_reportViewer::PageImage() const { return f_pageWidget->image; }

void t_reportViewer::resizeEvent(QResizeEvent* p_event) {
  QScrollArea::resizeEvent(p_event);
  // A fixed percentage does not depend on the view's size, so only the fitted modes render again.
  if (f_zoomSetting != t_zoomSetting::Percentage) refresh();
}

void t_reportViewer::showPage(int32_t p_page) {
  // On an empty layout LastPage asks for page -1; the clamp turns it into 0.
  f_page = std::clamp(p_page, 0, std::max(0, AbsolutePageCount() - 1));
  refresh();
  if (OnPageChange) OnPageChange();
}

void t_reportViewer::refresh() {
  if (AbsolutePageCount() == 0) {
    f_pageWidget->image = QImage();
    f_pageWidget->resize(2 * kDeadSpace, 2 * kDeadSpace);
  } else {
    const double dpi = kScreenDpi * CalculatedZoom() / 100.0;
    f_pageWidget->image = RenderReportPage(*f_layout, size_t(f_page), dpi);
    f_pageWidget->resize(f_pageWidget->image.size() + QSize(2 * kDeadSpace, 2 * kDeadSpace));
  }
  f_pageWidget->update();
}
