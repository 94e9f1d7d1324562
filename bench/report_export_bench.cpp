// The report's exports: documents of 2 and 8 custom-view pages (the sample project's
// mainsail drawn by the report window) written to PDF and to JPEG pages. Four times the
// pages should take at most five times as long for each device.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPicture>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"

namespace {

// Times how the export of a report grows with its pages, once per output device. One picture of
// the sail is drawn on the first call of vueCustom and shared by every page, so the timed part is
// layout, writing and deleting the files, not the drawing of the view. exporter returns the bytes
// written, and RapportTemps takes 0 as a failed run. application must be called before vueCustom,
// which creates a window.
QApplication& application() {
  static int argc = 1;
  static char nom[] = "report_export_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

// The custom view of the sample project's mainsail, drawn once at the report's size.
std::shared_ptr<const QPicture> vueCustom() {
  static std::shared_ptr<const QPicture> vue = [] {
    CreateTrimoraSoftware();
    testsupport::RegisterSampleElementKinds();
    // Static like the window below, because voile points into this project.
    static t_TrimoraViewerProject projet;
    TMemoryStream flux;
    flux.SetBytes(testsupport::SampleProjectBytes());
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    projet.LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel);
    t_VoileSk* voile = projet.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    static TFormFabricSheet fenetre(false);
    // Gives the same view whatever the index: the eye 50 units from the target along -y, at the
    // same height, 30 units wide.
    fenetre.f_vuePredefinie = [](int32_t, t_VoileSk*, t_viewPoint& pv_vue) {
      pv_vue.modeProjection = MPOrtho;
      pv_vue.posOeil = {0, -50, 5};
      pv_vue.posVisee = {0, 0, 5};
      pv_vue.posHaut = {0, 0, 1};
      pv_vue.largeurChampOrtho = 30;
      return true;
    };
    fenetre.FormCreate();
    fenetre.AfficherVoile(voile);
    fenetre.ComboBoxViewPoint->setCurrentIndex(0);
    for (int i = 0; i < fenetre.CheckListBoxElements->count(); ++i)
      fenetre.CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
    // The size has nearly the proportions of the 182 by 235 image in document: 0.773 against
    // 0.774.
    return std::shared_ptr<const QPicture>(fenetre.CreerVueCustom(4174, 5400, false));
  }();
  return vue;
}

// One titled page per view, a break between each two.
t_reportLayout document(int p_pages) {
  t_reportDocument doc;
  // The item the next one is placed after. Two pages give title, image, break, title, image, each
  // shifted relative to the one before; the first title has none.
  t_reportPrintable* precedent = nullptr;
  for (int i = 0; i < p_pages; ++i) {
    if (precedent) {
      auto& saut = doc.detail.add<t_reportPageBreak>();
      saut.shiftRelativeTo = precedent;
      precedent = &saut;
    }
    auto& titre = doc.detail.add<t_reportLabel>();
    titre.text = "Custom";
    titre.width = 197;
    titre.height = 10;
    titre.shiftRelativeTo = precedent;
    auto& image = doc.detail.add<t_reportImage>();
    image.picture = vueCustom();
    image.width = 182;
    image.height = 235;
    image.shiftRelativeTo = &titre;
    precedent = &image;
  }
  return LayoutReport(doc);
}

size_t exporter(int p_pages, t_reportDeviceType p_device, const char* p_extension) {
  const t_reportLayout layout = document(p_pages);
  const std::string chemin = (std::filesystem::temp_directory_path() / (std::string("report_export_bench") + p_extension)).string();
  size_t taille = 0;
  // One export may give several files, so their sizes are added up; with no file the result stays
  // 0.
  for (const std::string& f : WriteReportFiles(layout, p_device, chemin, {}, 600)) {
    taille += size_t(std::filesystem::file_size(f));
    std::filesystem::remove(f);
  }
  return taille;
}

void BM_ExportPdfCroissance(benchmark::State& state) {
  application();
  vueCustom();
  // Without this, the smaller export would carry the setup: with 300 ms of it, 100 ms against 400
  // ms would read as 400 against 400, a ratio of 1 instead of 4.
  exporter(1, t_reportDeviceType::PDF, ".pdf");  // fonts and writer set up once
  benchrapport::RapportTemps(
      state, [] { return exporter(2, t_reportDeviceType::PDF, ".pdf"); },
      [] { return exporter(8, t_reportDeviceType::PDF, ".pdf"); }, "no PDF written");
}

void BM_ExportJpegCroissance(benchmark::State& state) {
  application();
  // Draws the picture before the timing when this bench runs alone; after the PDF bench it returns
  // at once.
  vueCustom();
  benchrapport::RapportTemps(
      state, [] { return exporter(2, t_reportDeviceType::JPEG, ".jpg"); },
      [] { return exporter(8, t_reportDeviceType::JPEG, ".jpg"); }, "no JPEG written");
}

}  // namespace

// A single round, so the ratio rests on one export of each size.
BENCHMARK(BM_ExportPdfCroissance)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJpegCroissance)->Iterations(1)->Unit(benchmark::kMillisecond);
