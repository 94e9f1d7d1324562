#pragma once
// The report engine's screen viewer: the pages a report generated, shown one at a time on a
// grey field with dead space around them, with page moves and zoom (a percentage, the whole
// page or the page width). The viewer keeps its own pages: while its publisher is detached,
// a print to another device does not regenerate them.

#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>

class QImage;
class t_reportDocument;
struct t_reportLayout;

class t_reportViewer : public QScrollArea {
 public:
  enum class t_zoomSetting { Percentage, WholePage, PageWidth };

  explicit t_reportViewer(QWidget* p_parent = nullptr);
  ~t_reportViewer() override;

  // No report and no page.
  void Reset();
  void SetReport(t_reportDocument* p_report);
  t_reportDocument* Report() const { return f_report; }
  // Lays the report out into the viewer's pages (nothing while the publisher is detached)
  // and shows the first page.
  void Generate();
  void DetachPublisher() { f_publisherAttached = false; }
  void AttachPublisher() { f_publisherAttached = true; }
  bool PublisherAttached() const { return f_publisherAttached; }

  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  // 1-based; 0 without pages.
  int32_t AbsolutePageNo() const;
  int32_t AbsolutePageCount() const;
  bool FirstPageShown() const { return f_page <= 0; }
  bool LastPageShown() const { return f_page + 1 >= AbsolutePageCount(); }

  void SetZoomPercentage(int32_t p_percentage);
  void SetZoomSetting(t_zoomSetting p_setting);
  t_zoomSetting ZoomSetting() const { return f_zoomSetting; }
  // The zoom the page is shown at, in percent of its size at 96 dots per inch.
  int32_t CalculatedZoom() const;
  const t_reportLayout& Layout() const { return *f_layout; }
  // The shown page as drawn on screen, white under it.
  QImage PageImage() const;

  std::function<void()> OnPageChange;

  static constexpr int kDeadSpace = 30;
  static constexpr double kScreenDpi = 96.0;

 protected:
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  void showPage(int32_t p_page);
  void refresh();

  t_reportDocument* f_report = nullptr;
  std::unique_ptr<t_reportLayout> f_layout;
  bool f_publisherAttached = true;
  int32_t f_page = 0;
  int32_t f_percentage = 100;
  t_zoomSetting f_zoomSetting = t_zoomSetting::WholePage;
  class t_pageWidget;
  t_pageWidget* f_pageWidget;
};
