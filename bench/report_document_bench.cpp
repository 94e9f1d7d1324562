// The report engine: laying out and writing to PDF 10 and 40 pages, and the layout pass
// against painting the same labels directly.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "rapport_temps.h"
#include "report/engine/report_engine.h"

namespace {

QGuiApplication& application() {
  static int argc = 1;
  static char nom[] = "report_document_bench";
  static char* argv[] = {nom, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// Per page: a sub-report with a title, an image and a pipeline of 20 rows of labels.
struct t_documentBanc {
  t_reportDocument doc;
  t_reportPipeline rows;
  explicit t_documentBanc(int p_pages) {
    auto image = std::make_shared<QImage>(200, 200, QImage::Format_RGB32);
    image->fill(Qt::gray);
    rows.recordCount = [] { return 20; };
    t_reportPrintable* last = nullptr;
    for (int i = 0; i < p_pages; ++i) {
      if (last) {
        auto& b = doc.detail.add<t_reportPageBreak>();
        b.shiftRelativeTo = last;
        last = &b;
      }
      auto& sub = doc.detail.add<t_reportSubReport>();
      sub.shiftRelativeTo = last;
      sub.titleBand.height = 10;
      sub.titleBand.add<t_reportLabel>().text = "Page " + std::to_string(i);
      auto& img = sub.titleBand.add<t_reportImage>();
      img.image = image;
      img.left = 150;
      img.width = img.height = 10;
      sub.pipeline = &rows;
      sub.body.height = 8;
      for (int c = 0; c < 4; ++c) {
        auto& cell = sub.body.add<t_reportLabel>();
        cell.left = c * 45;
        cell.dataField = [c](int32_t r) { return "Cell " + std::to_string(r) + "." + std::to_string(c); };
      }
      last = &sub;
    }
  }
};

size_t ecrirePdf(int p_pages) {
  t_documentBanc banc(p_pages);
  const std::string chemin = (std::filesystem::temp_directory_path() / "report_document_bench.pdf").string();
  const bool ok = WriteReportPdf(LayoutReport(banc.doc), chemin);
  const size_t taille = ok ? size_t(std::filesystem::file_size(chemin)) : 0;
  std::filesystem::remove(chemin);
  return taille;
}

void BM_DocumentPdfCroissance(benchmark::State& state) {
  application();
  benchrapport::RapportTemps(state, [] { return ecrirePdf(10); }, [] { return ecrirePdf(40); }, "no PDF written");
}

// The layout pass alone against drawing the same texts on an image: the pass must not cost
// more than twice the painting.
void BM_MiseEnPageContrePeinture(benchmark::State& state) {
  application();
  t_documentBanc banc(40);
  QImage page(1240, 1754, QImage::Format_RGB32);
  double tMiseEnPage = 0, tPeinture = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    const t_reportLayout layout = LayoutReport(banc.doc);
    const std::clock_t t1 = std::clock();
    QPainter painter(&page);
    for (const t_reportPage& p : layout.pages)
      for (const t_reportDrawOp& op : p.ops)
        if (op.kind == t_reportDrawOp::t_kind::Text) painter.drawText(QPointF(op.x * 6, op.y * 6), QString::fromStdString(op.text));
    painter.end();
    const std::clock_t t2 = std::clock();
    tMiseEnPage += double(t1 - t0);
    tPeinture += double(t2 - t1);
  }
  state.counters["rapport"] = tPeinture > 0 ? tMiseEnPage / tPeinture : 0;
}

}  // namespace

BENCHMARK(BM_DocumentPdfCroissance)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiseEnPageContrePeinture)->Iterations(1)->Unit(benchmark::kMillisecond);
