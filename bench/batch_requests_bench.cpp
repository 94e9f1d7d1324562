// Batch requests served by the main window, each a tick of the batch timer that opens the
// sample project (replacing the previous one) and writes its GIF: 10 requests in a row may
// take at most 12 times as long as one, so nothing a request leaves behind slows the next.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "config/UnitTrimoraSoftware.h"
#include "document/requete_batch.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/registry.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {

constexpr double kRapportDixRequetesMax = 12;
constexpr int32_t kNbRequetes = 10;

QApplication& applicationBatch() {
  static int argc = 1;
  static char nom[] = "batch_requests_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: Qt's own statics may be gone at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Drops one request for the project and runs one tick of the batch timer; 1 when the
// picture was written (it is then removed).
int32_t servir(TFormTrimoraProjectViewer& p_fenetre, const std::filesystem::path& p_dossier, const std::string& p_projet,
               int32_t p_rang) {
  const std::string nom = "r" + std::to_string(p_rang);
  std::ofstream(p_dossier / (nom + ".trvbatch")) << p_projet << "\r\n";
  p_fenetre.TimerBatchTimer();
  std::error_code e;
  const bool image = std::filesystem::remove(p_dossier / (nom + ".gif"), e);
  return image ? 1 : 0;
}

void BM_RequetesBatch(benchmark::State& state) {
  applicationBatch();
  QtImageDecoder images;
  ImageDecoderService* decodeurPrecedent = setImageDecoder(&images);
  t_dialoguesBatch dialogues;
  DialogService* dialoguesPrecedents = setDialogService(&dialogues);
  const std::filesystem::path racine = std::filesystem::temp_directory_path() / "trimora_batch_requests_bench";
  std::filesystem::remove_all(racine);
  std::filesystem::create_directories(racine);
  SetRegistryFileName((racine / "registry.xml").string());
  testsupport::RegisterSampleElementKinds();
  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  const std::string projet = (racine / "sample.trj").string();
  if (!testsupport::WriteSampleProject(projet)) state.SkipWithError("the sample project cannot be written");
  const std::filesystem::path dossier = racine / "batch";
  CreerDossierBatch(dossier.string());
  double tUne = 0, tDix = 0;
  int32_t images1 = 0, images10 = 0;
  {
    TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
    visu.SetTailleVue(640, 480);
    TFormTrimoraProjectViewer fenetre;
    fenetre.f_services.f_formVisu = [&visu] { return &visu; };
    fenetre.FormCreate();
    fenetre.f_arguments = {"batch"};
    fenetre.f_modeBatch = 0;
    fenetre.InitialiserFenetrePrincipale();
    fenetre.TimerFileLoading->stop();
    fenetre.f_dossierBatch = dossier.string();
    int32_t rang = 0;
    // The first opening of the process pays for the GL context and the caches.
    servir(fenetre, dossier, projet, rang++);
    for (auto _ : state) {
      const std::clock_t t0 = std::clock();
      images1 += servir(fenetre, dossier, projet, rang++);
      const std::clock_t t1 = std::clock();
      for (int32_t i = 0; i < kNbRequetes; ++i) images10 += servir(fenetre, dossier, projet, rang++);
      const std::clock_t t2 = std::clock();
      tUne += double(t1 - t0) / CLOCKS_PER_SEC;
      tDix += double(t2 - t1) / CLOCKS_PER_SEC;
    }
    fenetre.TimerBatch->stop();
    visu.setParent(nullptr);
  }
  const double n = double(state.iterations());
  const double rapport = tUne > 0 ? tDix / tUne : 0;
  state.counters["rapport_10_1"] = rapport;
  state.counters["ms_1"] = 1000 * tUne / n;
  state.counters["ms_10"] = 1000 * tDix / n;
  std::fprintf(stderr, "1 request: %.1f ms; %d requests: %.1f ms (%.2f times); pictures %d of %d\n", 1000 * tUne / n,
               kNbRequetes, 1000 * tDix / n, rapport, images1 + images10, int((kNbRequetes + 1) * n));
  if (images1 + images10 != int32_t((kNbRequetes + 1) * n)) state.SkipWithError("a request gave no picture");
  if (rapport > kRapportDixRequetesMax) state.SkipWithError("10 requests take more than 12 times as long as one");
  DiscardTrimoraSoftware();
  setDialogService(dialoguesPrecedents);
  setImageDecoder(decodeurPrecedent);
}
BENCHMARK(BM_RequetesBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
