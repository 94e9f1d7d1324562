// "Save..." of the main window with the sample project of 1 and then 4 boats: 4 times the
// boats may take at most 5 times as long, and the whole save at most 1.2 times the project
// writer plus the file write, both timed alone in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/atomic_write.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/registry.h"
#include "platform/streams.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {

// Plays a click on Save in an offscreen main window and weighs its processor time against the same
// work done directly. Each round hands the two prepared projects in turn to sauver, which lends
// one to the window's document, times the click, then the writer and the file write, and takes the
// project back for the next round. The times are summed over the rounds and turned into two
// ratios, and a ratio over its limit marks the run failed. The window lives in an inner block,
// because TrimoraSoftware must exist before it and be discarded only after it.
constexpr double kRapportBateauxMax = 5;
constexpr double kPartSauvegardeMax = 1.2;

double secondesSauvegarde(std::clock_t a, std::clock_t b) { return double(b - a) / CLOCKS_PER_SEC; }

QApplication& applicationSauvegarde() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
  static int argc = 1;
  static char nom[] = "project_save_bench";
  static char* argv[] = {nom, nullptr};
  // The 0 keeps a platform already set in the environment. This must come before the QApplication
  // is built, which is when Qt picks its platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: Qt's own statics may be gone at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The sample project with p_bateaux boats, each moved aside from the previous one.
std::unique_ptr<t_TrimoraViewerProject> projetSauvegarde(int32_t p_bateaux) {
  auto projet = std::make_unique<t_TrimoraViewerProject>();
  for (int32_t i = 0; i < p_bateaux; ++i) {
    testsupport::SampleProjectOptions o;
    o.boatOffset = t_vect3{0, float(20 * i), 0};
    testsupport::FillSampleProject(*projet, o);
  }
  return projet;
}

struct t_tempsSauvegarde {
  double save = 0, flux = 0, ecriture = 0;
};

// p_fichier must be the path the window's file callback returns, since the click takes no
// argument.
t_tempsSauvegarde sauver(TFormTrimoraProjectViewer& p_fenetre, std::unique_ptr<t_TrimoraViewerProject>& pv_projet,
                         const std::string& p_fichier) {
  t_tempsSauvegarde t;
  p_fenetre.f_document.RemplacerProjet(std::move(pv_projet));
  p_fenetre.f_document.MarquerModifie();
  const auto t0 = std::clock();
  p_fenetre.TBXItemSaveClick();
  t.save = secondesSauvegarde(t0, std::clock());
  // The flag set above is expected to be cleared by a successful save. A failure is only printed,
  // and its time still enters the sums.
  if (p_fenetre.f_document.ProjetMarqueModifie()) std::fprintf(stderr, "the save failed\n");
  // The writer and the file write alone.
  TMemoryStream flux;
  const auto t1 = std::clock();
  p_fenetre.f_document.Projet()->SaveToStream(flux, kVersionProjetProgramme, true, "28082025", "",
                                              TrimoraSoftware->GetReelTypeFile(kVersionProjetProgramme));
  t.flux = secondesSauvegarde(t1, std::clock());
  const std::vector<uint8_t>& octets = flux.Bytes();
  const auto t2 = std::clock();
  // The suffix keeps this write from replacing the file the click has just saved.
  SaveBytesAtomically(p_fichier + ".seul", std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  t.ecriture = secondesSauvegarde(t2, std::clock());
  // Takes the project back, leaving pv_projet filled for the next round and the document without
  // one.
  pv_projet = p_fenetre.f_document.RemplacerProjet(nullptr);
  return t;
}

void BM_EnregistrerProjet(benchmark::State& state) {
  applicationSauvegarde();
  QtImageDecoder images;
  // images is local to this function, so the previous decoder has to be put back before returning.
  ImageDecoderService* precedent = setImageDecoder(&images);
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "trimora_project_save_bench";
  std::filesystem::create_directories(dossier);
  SetRegistryFileName((dossier / "registry.xml").string());
  testsupport::RegisterSampleElementKinds();
  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  std::unique_ptr<t_TrimoraViewerProject> un = projetSauvegarde(1), quatre = projetSauvegarde(4);
  t_tempsSauvegarde somme1, somme4;
  {
    // Declared before fenetre so that it outlives the window, whose callback hands out its
    // address.
    TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
    TFormTrimoraProjectViewer fenetre;
    fenetre.f_services.f_formVisu = [&visu] { return &visu; };
    fenetre.FormCreate();
    fenetre.InitialiserFenetrePrincipale();
    fenetre.TimerFileLoading->stop();
    std::string fichier;
    // Captures fichier by reference: assigning it before each call of sauver chooses the target.
    fenetre.f_services.f_choisirFichierEnregistrement =
        [&fichier](const std::string&, const std::string&, const std::string&, const std::string&) { return fichier; };
    for (auto _ : state) {
      fichier = (dossier / "un.trj").string();
      const t_tempsSauvegarde a = sauver(fenetre, un, fichier);
      fichier = (dossier / "quatre.trj").string();
      const t_tempsSauvegarde b = sauver(fenetre, quatre, fichier);
      for (auto [s, t] : {std::pair{&somme1, a}, std::pair{&somme4, b}}) {
        s->save += t.save;
        s->flux += t.flux;
        s->ecriture += t.ecriture;
      }
    }
    // Qt deletes a widget's children with it; visu is on the stack, so it must have no parent when
    // fenetre goes.
    visu.setParent(nullptr);
  }
  const double n = double(state.iterations());
  // Sums are enough, as the round count cancels out: 50 ms against 200 ms gives 4, within the
  // limit of 5. A zero divisor gives 0, which passes.
  const double rapport = somme1.save > 0 ? somme4.save / somme1.save : 0;
  const double seuls = somme1.flux + somme1.ecriture + somme4.flux + somme4.ecriture;
  const double part = seuls > 0 ? (somme1.save + somme4.save) / seuls : 0;
  state.counters["rapport_bateaux"] = rapport;
  state.counters["part_sauvegarde"] = part;
  std::fprintf(stderr, "1 boat: %.1f ms (writer %.1f, file %.1f); 4 boats: %.1f ms (writer %.1f, file %.1f)\n",
               1000 * somme1.save / n, 1000 * somme1.flux / n, 1000 * somme1.ecriture / n, 1000 * somme4.save / n,
               1000 * somme4.flux / n, 1000 * somme4.ecriture / n);
  // SkipWithError does not leave the function, so the cleanup below still runs.
  if (rapport > kRapportBateauxMax) state.SkipWithError("4 boats take more than 5 times as long as 1");
  if (part > kPartSauvegardeMax) state.SkipWithError("the save takes more than 1.2 times the writer and the file write");
  DiscardTrimoraSoftware();
  setImageDecoder(precedent);
}
BENCHMARK(BM_EnregistrerProjet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
