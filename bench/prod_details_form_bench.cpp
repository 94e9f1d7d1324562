// The report window's production-details entry form built, and the production-details page
// filled and laid out, for lists of 100 and 400 items (text, choice, numeric and note items
// under a category every 20, two of every three on a shared line). Four times the items
// should take at most five times as long.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "rapport_temps.h"
#include "report/window/UnitFormFabricSheet.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "report_engine/report_engine.h"
#include "report/production_details_page.h"
#include "report/report_document.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"

namespace {

constexpr double kRapportMax = 5.0;

QApplication& application() {
  static int argc = 1;
  static char nom[] = "prod_details_form_bench";
  static char* argv[] = {nom, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void remplir(t_ListeElemSailProductionDetails& pv_liste, int32_t p_nombre) {
  pv_liste.vider();
  for (int32_t i = 0; i < p_nombre; ++i) {
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    const int32_t genre = i % 20 == 0 ? 0 : 1 + i % 4;
    e->f_datatype = t_ProductionDetailDataType(genre);
    e->f_title = "Item " + std::to_string(i);
    e->f_ID = "I" + std::to_string(i);
    e->f_value = "Value " + std::to_string(i);
    e->SetOption_MemeLigne(genre != 0 && i % 3 != 0);
    pv_liste.ajouter(std::move(e));
  }
}

struct t_banc {
  t_VoileSk voile;
  std::unique_ptr<TFormFabricSheet> fenetre;
  t_banc() {
    application();
    RegisterProductionDetailsTemplates();
    if (!TrimoraSoftware) CreateTrimoraSoftware();
    TrimoraSoftware->Config().confWindows.confFormFabricSheet.width = -1;
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    voile.f_ProprietesVoile->f_SailProductionDetails = NewProductionDetails();
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
  }
  // The form, then the page laid out; the line count of both.
  int64_t construire(int32_t p_nombre) {
    remplir(*voile.f_ProprietesVoile->f_SailProductionDetails, p_nombre);
    fenetre->AfficherVoile(&voile);
    QCoreApplication::processEvents();  // the replaced lines go
    t_documentRapport document;
    t_pageDetailsProduction page(document);
    page.Remplir(voile.f_ProprietesVoile->f_SailProductionDetails.get());
    document.ChainerPages({kPageProdDetailsRapport}, nullptr);
    const t_reportLayout layout = LayoutReport(document.Document());
    return int64_t(fenetre->LignesSaisie().size()) + page.table.NbLignes() + int64_t(layout.pages.size());
  }
};

void BM_Rapport(benchmark::State& state) {
  t_banc banc;
  const double rapport = benchrapport::RapportTemps(
      state, [&banc] { return banc.construire(100); }, [&banc] { return banc.construire(400); },
      "the form or the page has no line");
  if (rapport > kRapportMax) state.SkipWithError("four times the items take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
