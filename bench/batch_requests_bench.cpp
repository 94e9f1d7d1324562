// Batch requests served by the main window, each a tick of the batch timer that opens the
// sample project (replacing the previous one) and writes its GIF: 10 requests in a row may
// take at most 12 times as long as one, so nothing a request leaves behind slows the next.
// Each round also writes the sample project once with the sample program (a process that
// builds the sample and saves it): a further request may cost at most that process's
// processor time.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "view3d/visionneuse3d.h"

extern char** environ;

// The compile check builds this source without the program's path.
#ifndef TRIMORA_SAMPLE_PROGRAM
#define TRIMORA_SAMPLE_PROGRAM "trimora_sample"
#endif

namespace {

constexpr double kRapportDixRequetesMax = 12;
constexpr int32_t kNbRequetes = 10;
constexpr double kRapportEcritureMax = 1.0;

QApplication& applicationBatch() {
  static int argc = 1;
  static char nom[] = "batch_requests_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: Qt's own statics may be gone at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Processor time (user and system) of the sample program writing the sample to p_fichier;
// negative when it failed.
double ecrireExemple(const std::string& p_fichier) {
  std::string programme = TRIMORA_SAMPLE_PROGRAM, fichier = p_fichier;
  char* argv[] = {programme.data(), fichier.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int erreur = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (erreur != 0) return -1;
  int statut = 0;
  rusage usage{};
  if (wait4(pid, &statut, 0, &usage) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return -1;
  const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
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
  double tUne = 0, tDix = 0, tEcriture = 0;
  const std::string copie = (racine / "copie.trj").string();
  int32_t images1 = 0, images10 = 0, premieresPeintures = 0;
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
    const int32_t peinturesAvant = visu.Visionneuse3DSkeleton().PaintCount();
    servir(fenetre, dossier, projet, rang++);
    premieresPeintures = visu.Visionneuse3DSkeleton().PaintCount() - peinturesAvant;
    for (auto _ : state) {
      const std::clock_t t0 = std::clock();
      images1 += servir(fenetre, dossier, projet, rang++);
      const std::clock_t t1 = std::clock();
      for (int32_t i = 0; i < kNbRequetes; ++i) images10 += servir(fenetre, dossier, projet, rang++);
      const std::clock_t t2 = std::clock();
      const double ecriture = ecrireExemple(copie);
      if (ecriture < 0) state.SkipWithError("the sample program did not write the sample");
      tUne += double(t1 - t0) / CLOCKS_PER_SEC;
      tDix += double(t2 - t1) / CLOCKS_PER_SEC;
      tEcriture += ecriture;
    }
    fenetre.TimerBatch->stop();
    visu.setParent(nullptr);
  }
  const double n = double(state.iterations());
  const double rapport = tUne > 0 ? tDix / tUne : 0;
  state.counters["rapport_10_1"] = rapport;
  state.counters["ms_1"] = 1000 * tUne / n;
  state.counters["ms_10"] = 1000 * tDix / n;
  const double parRequete = tDix / kNbRequetes;
  const double rapportEcriture = tEcriture > 0 ? parRequete / tEcriture : 0;
  state.counters["rapport_requete_ecriture"] = rapportEcriture;
  std::fprintf(stderr,
               "a further request: %.1f ms; the sample program writing the sample: %.1f ms (%.2f times); "
               "frames drawn by the first request: %d\n",
               1000 * parRequete / n, 1000 * tEcriture / n, rapportEcriture, premieresPeintures);
  std::fprintf(stderr, "1 request: %.1f ms; %d requests: %.1f ms (%.2f times); pictures %d of %d\n", 1000 * tUne / n,
               kNbRequetes, 1000 * tDix / n, rapport, images1 + images10, int((kNbRequetes + 1) * n));
  if (images1 + images10 != int32_t((kNbRequetes + 1) * n)) state.SkipWithError("a request gave no picture");
  if (rapport > kRapportDixRequetesMax) state.SkipWithError("10 requests take more than 12 times as long as one");
  if (rapportEcriture > kRapportEcritureMax)
    state.SkipWithError("a further request costs more than writing the sample");
  DiscardTrimoraSoftware();
  setDialogService(dialoguesPrecedents);
  setImageDecoder(decodeurPrecedent);
}
BENCHMARK(BM_RequetesBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
