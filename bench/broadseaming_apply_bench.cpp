// "Apply" of the broadseaming window on the sample boat with 1 and with 4 sails, every
// vizad shown so each sail rebuilds its before/after-broadseaming data: four times the
// sails should take at most five times as long. Beside it, redrawing the five edge views
// once the data is built should take at most a tenth of an "Apply".

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "rig/bateau.h"
#include "support/project_fixture.h"
#include "view2d/UnitFormVoileAPlat.h"

namespace {

constexpr double kRapportMax = 5;
constexpr double kPartDessinMax = 0.1;

QApplication& application() {
  static int argc = 1;
  static char nom[] = "broadseaming_apply_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

std::unique_ptr<t_TrimoraViewerProject> projet(int32_t p_voiles) {
  testsupport::RegisterSampleElementKinds();
  testsupport::SampleProjectOptions options;
  options.sailCount = p_voiles;
  TMemoryStream flux;
  flux.SetBytes(testsupport::SampleProjectBytes(options));
  auto p = std::make_unique<t_TrimoraViewerProject>();
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
  p->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel);
  return p;
}

// The window on a boat, every vizad shown.
struct t_banc {
  std::unique_ptr<t_TrimoraViewerProject> projet;
  std::unique_ptr<TFormVoileAPlat> fenetre;
  explicit t_banc(int32_t p_voiles) : projet(::projet(p_voiles)) {
    t_bateau* bateau = projet->f_bateaux->get_bateau(0);
    fenetre = std::make_unique<TFormVoileAPlat>();
    fenetre->TBXCheckBoxDisplayAllVizad->setChecked(true);
    fenetre->f_voileSk = bateau->liste_voiles().get_voileSk(0);
    fenetre->SetlisteVoileSk(&bateau->f_liste_voiles.operator*());
  }
  int32_t apply() {
    fenetre->TBXItemModifyParamsClick();
    return fenetre->GraphicEditorLeech ? 1 : 0;
  }
};

void preparer() {
  application();
  CreateTrimoraSoftware();
  TrimoraSoftware->ReloadConfig(kViewerRegistryPath);
}

void BM_Apply1Contre4Voiles(benchmark::State& state) {
  preparer();
  t_banc un(1), quatre(4);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return un.apply(); }, [&] { return quatre.apply(); }, "no window");
  if (rapport > kRapportMax) state.SkipWithError("4 sails take more than five times as long as 1");
}

void BM_DessinBordsContreApply(benchmark::State& state) {
  preparer();
  t_banc banc(4);
  double tApply = 0, tDessin = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    banc.apply();
    const std::clock_t t1 = std::clock();
    banc.fenetre->DessinerBords();
    const std::clock_t t2 = std::clock();
    tApply += double(t1 - t0);
    tDessin += double(t2 - t1);
  }
  const double part = tApply > 0 ? tDessin / tApply : 0;
  state.counters["part"] = part;
  if (part > kPartDessinMax) state.SkipWithError("drawing the edge views takes more than a tenth of Apply");
}

}  // namespace

BENCHMARK(BM_Apply1Contre4Voiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DessinBordsContreApply)->Unit(benchmark::kMillisecond);
