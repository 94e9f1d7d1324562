// Rotating the sample with the left button at 1600x1000, headless GL: each mouse step of
// the drag and the frame it asks for, finished. A frame may take at most 33 ms (30 frames
// a second). The same drag with the scene drawn anew on every frame, in the same run,
// gives the figure without the recorded passes.

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QApplication>
#include <QTimer>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/batch_capture.h"
#include "app/startup.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "document/requete_batch.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_screens.h"
#include "platform/registry.h"
#include "platform/screens.h"
#include "scene/elt3d_complexe.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr int32_t kLargeur = 1600, kHauteur = 1000;
constexpr int32_t kPasParDrag = 30;
constexpr double kMsParImageMax = 33;

QApplication& applicationBanc() {
  static int argc = 1;
  static char nom[] = "scene_rotation_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: Qt's own statics may be gone at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct t_temps {
  double mur = 0, processeur = 0;
  int32_t images = 0;
};

// One drag of kPasParDrag mouse steps, each frame drawn and finished. With p_aNeuf the
// view forgets its recordings before each frame, as if the scene had changed.
t_temps glisser(TVisionneuse3D& p_vue, bool p_aNeuf) {
  t_temps t;
  const int32_t x0 = kLargeur / 2, y0 = kHauteur / 2;
  p_vue.MouseDown(mbLeft, ssLeft, x0, y0);
  for (int32_t i = 1; i <= kPasParDrag; ++i) {
    const auto m0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    if (p_aNeuf) p_vue.OublierListesScene();
    // The step repaints at once, as a shown view does. A shown view puts the cursor back
    // where the drag started after each step: each step is a few pixels from there.
    p_vue.MouseMove(ssLeft, x0 + 6, y0 + 2 + i % 2);
    p_vue.makeCurrent(true);
    glFinish();
    p_vue.makeCurrent(false);
    t.processeur += double(std::clock() - c0) / CLOCKS_PER_SEC;
    t.mur += std::chrono::duration<double>(std::chrono::steady_clock::now() - m0).count();
    ++t.images;
  }
  p_vue.MouseUp(mbLeft, ssLeft, x0 + 6, y0 + 2);
  return t;
}

void BM_RotationExemple(benchmark::State& state) {
  applicationBanc();
  QtScreens ecrans;
  ScreenService* ecransPrecedents = setScreenService(&ecrans);
  t_dialoguesBatch dialogues;
  DialogService* dialoguesPrecedents = setDialogService(&dialogues);
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "trimora_scene_rotation_bench";
  std::filesystem::create_directories(dossier);
  SetRegistryFileName((dossier / "registry.xml").string());
  testsupport::RegisterSampleElementKinds();
  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  // The settings as the program loads them: the view's defaults come from there.
  TrimoraSoftware->LoadConfiguration(kViewerRegistryPath);
  const std::string fichier = (dossier / "sample.trj").string();
  if (!testsupport::WriteSampleProject(fichier)) state.SkipWithError("the sample project cannot be written");

  t_optionsDemarrage options;
  options.hoteOpenGL = false;
  DemarrerFenetres(options);
  TFormTrimoraProjectViewer& fenetre = *FormTrimoraProjectViewer();
  TVisionneuse3D& vue = fenetre.FormVisu()->Visionneuse3DSkeleton();
  fenetre.FormVisu()->SetTailleVue(kLargeur, kHauteur);
  // Opened as the command line opens it, framed as opening frames it.
  fenetre.f_arguments = {fichier};
  fenetre.TimerFileLoading->start();
  QEventLoop boucle;
  QTimer::singleShot(600, &boucle, &QEventLoop::quit);
  boucle.exec();
  if (!fenetre.f_document.Projet()) state.SkipWithError("the sample did not open");
  vue.Paint();
  const int32_t peintures = vue.PaintCount();
  // The first drag of the process pays for the shaders of its states.
  glisser(vue, false);

  t_temps enregistre, aNeuf;
  const int32_t rejeuxAvant = vue.ListesSceneRejouees();
  for (auto _ : state) {
    const t_temps a = glisser(vue, false);
    const t_temps b = glisser(vue, true);
    for (auto [s, t] : {std::pair{&enregistre, a}, std::pair{&aNeuf, b}}) {
      s->mur += t.mur;
      s->processeur += t.processeur;
      s->images += t.images;
    }
  }
  const double ms = enregistre.images > 0 ? 1000 * enregistre.mur / enregistre.images : 0;
  const double msNeuf = aNeuf.images > 0 ? 1000 * aNeuf.mur / aNeuf.images : 0;
  const double msCpu = enregistre.images > 0 ? 1000 * enregistre.processeur / enregistre.images : 0;
  const double msCpuNeuf = aNeuf.images > 0 ? 1000 * aNeuf.processeur / aNeuf.images : 0;
  const int32_t rejeux = vue.ListesSceneRejouees() - rejeuxAvant;
  state.counters["ms_image"] = ms;
  state.counters["ms_image_a_neuf"] = msNeuf;
  state.counters["rapport_a_neuf"] = ms > 0 ? msNeuf / ms : 0;
  state.counters["rejeux"] = rejeux;
  std::fprintf(stderr,
               "rotation at %dx%d, shadows %s: %.1f ms a frame (%.1f ms CPU), drawn anew %.1f ms (%.1f ms CPU), "
               "%.2f times; %d of %d frames replayed\n",
               kLargeur, kHauteur, vue.DrawShadows() ? "on" : "off", ms, msCpu, msNeuf, msCpuNeuf,
               ms > 0 ? msNeuf / ms : 0, rejeux, enregistre.images);
  if (vue.PaintCount() - peintures != (2 * int32_t(state.iterations()) + 1) * kPasParDrag)
    state.SkipWithError("a mouse step of the drag did not draw one frame");
  if (rejeux == 0) state.SkipWithError("no frame of the drag replayed the recorded scene");
  if (ms > kMsParImageMax) state.SkipWithError("a frame of the rotation takes more than 33 ms");

  fenetre.FormVisu()->SetBateau(nullptr);
  fenetre.SetVoileCourante(nullptr, false);
  fenetre.f_document.RemplacerProjet(nullptr);
  LibererFenetres();
  DiscardTrimoraSoftware();
  setDialogService(dialoguesPrecedents);
  setScreenService(ecransPrecedents);
}
BENCHMARK(BM_RotationExemple)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
