// The report engine: laying out and writing to PDF 10 and 40 pages, the layout pass
// against painting the same labels directly, and the report of the sample project's
// mainsail prepared and written to PDF with 2 and with 8 custom-view pictures.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"

namespace {

QApplication& application() {
  static int argc = 1;
  static char nom[] = "report_document_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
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

// The report window on the mainsail of the sample project, written by the project writer
// and read back; its custom view turns round the sail from one picture to the next.
TFormFabricSheet& fenetreExemple() {
  static TFormFabricSheet* fenetre = [] {
    CreateTrimoraSoftware();
    TrimoraSoftware->Config().Misc.PrintoutDrawingScale = 1;
    testsupport::RegisterSampleElementKinds();
    static t_TrimoraViewerProject projet;
    TMemoryStream flux;
    flux.SetBytes(testsupport::SampleProjectBytes());
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    projet.LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel);
    t_VoileSk* voile = projet.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    static TFormFabricSheet f(false);
    f.f_vuePredefinie = [](int32_t p_genre, t_VoileSk*, t_viewPoint& pv_vue) {
      const double angle = 0.6 * p_genre;
      pv_vue.modeProjection = MPOrtho;
      pv_vue.posOeil = {float(50 * std::sin(angle)), float(-50 * std::cos(angle)), 5};
      pv_vue.posVisee = {0, 0, 5};
      pv_vue.posHaut = {0, 0, 1};
      pv_vue.largeurChampOrtho = 30;
      return true;
    };
    f.FormCreate();
    f.AfficherVoile(voile);
    for (int i = 0; i < f.CheckListBoxElements->count(); ++i)
      f.CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
    t_GestionPagesReport& pages = f.Pages();
    pages.SelectionnerTout(false);
    pages.SetSelectionDeTitre(kPageCustom, true);
    return &f;
  }();
  return *fenetre;
}

// The report's design holds one custom picture: a report of n pictures is n preparations,
// each drawing its picture from the next view point, their pages written as one PDF.
size_t rapportVuesCustom(int p_vues) {
  TFormFabricSheet& fenetre = fenetreExemple();
  t_reportLayout tout;
  for (int i = 0; i < p_vues; ++i) {
    fenetre.ComboBoxViewPoint->setCurrentIndex(i % std::max(1, fenetre.ComboBoxViewPoint->count()));
    if (!fenetre.PrepareReport()) return 0;
    t_reportLayout layout = LayoutReport(fenetre.DocumentRapport().Document());
    if (layout.pages.empty()) return 0;
    if (tout.pages.empty()) {
      tout.page = layout.page;
      tout.documentName = layout.documentName;
    }
    for (t_reportPage& page : layout.pages) tout.pages.push_back(std::move(page));
  }
  const std::string chemin = (std::filesystem::temp_directory_path() / "report_document_bench_custom.pdf").string();
  size_t taille = 0;
  for (const std::string& f : WriteReportFiles(tout, t_reportDeviceType::PDF, chemin, {}, fenetre.GetPrintResolution())) {
    taille += size_t(std::filesystem::file_size(f));
    std::filesystem::remove(f);
  }
  return taille;
}

void BM_RapportVuesCustomCroissance(benchmark::State& state) {
  application();
  rapportVuesCustom(1);  // the window, the project and the PDF writer set up once
  benchrapport::RapportTemps(state, [] { return rapportVuesCustom(2); }, [] { return rapportVuesCustom(8); },
                             "no report written");
}

}  // namespace

BENCHMARK(BM_DocumentPdfCroissance)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiseEnPageContrePeinture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapportVuesCustomCroissance)->Iterations(1)->Unit(benchmark::kMillisecond);
