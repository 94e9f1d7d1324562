// The measure panel's point lists filled (every named point of the rig, then the internal
// points of the chosen ones) and the rig configuration menu rebuilt, in the main window,
// for rigs of 2,500 and of 10,000 elements: four times the elements take at most five
// times as long, in one run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/registry.h"
#include "rapport_temps.h"
#include "rig/bateau.h"
#include "rig/rig_configurateur.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {

constexpr int32_t kPetit = 2500, kGrand = 10000;
constexpr double kRapportMax = 5.0;
// Configurations are a handful whatever the rig's size.
constexpr int32_t kNbConfigurations = 10;

QApplication& applicationBanc() {
  static int argc = 1;
  static char nom[] = "measure_points_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: Qt's own statics may be gone at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A rig of p_n elements: attachment points "A<i>" and cables "C<i>" between two of them,
// in turn, and the configurations, each hiding one point and showing another.
std::unique_ptr<t_TrimoraViewerProject> projetBanc(int32_t p_n) {
  auto projet = std::make_unique<t_TrimoraViewerProject>();
  auto bateau = std::make_unique<t_bateau>();
  t_elt3d_complexe& rig = *bateau->Rig();
  for (int32_t i = 0; i < p_n; ++i) {
    if (i % 2 == 0) {
      auto bloc = std::make_unique<t_pAncrage>();
      bloc->nom = "A" + std::to_string(i);
      bloc->posi = {float(i % 100), float(i / 100), 0};
      rig.ajouter_element(std::make_unique<t_Ancrage>(std::move(bloc)));
    } else {
      auto bloc = std::make_unique<t_pCable>();
      bloc->nom = "C" + std::to_string(i);
      bloc->f_listeRefPt.Clear();
      bloc->f_listeRefInternePt.Clear();
      for (int32_t k : {i - 1, (i + 1) % p_n}) {
        bloc->f_listeRefPt.Add("A" + std::to_string(k - k % 2));
        bloc->f_listeRefInternePt.Add("");
      }
      rig.ajouter_element(std::make_unique<t_Cable>(std::move(bloc)));
    }
  }
  for (int32_t c = 0; c < kNbConfigurations; ++c) {
    auto b = std::make_unique<t_pRigConfigurator>();
    for (int32_t mode : {0, 1}) {
      auto e = std::make_unique<t_RigConfiguratorElem>();
      e->f_nameElemToModify = "A" + std::to_string((2 * c + mode) * (p_n / 40) * 2 % p_n);
      e->f_ElemToModifyMode = mode;
      b->f_RigConfiguratorElemList.AjouterElement(std::move(e));
    }
    b->nom = "CONFIG" + std::to_string(c);
    b->f_texte.Add("Configuration " + std::to_string(c));
    auto config = std::make_unique<t_RigConfigurator>(std::move(b));
    config->f_identificateur = "CONFIG" + std::to_string(c);
    rig.ajouter_element(std::move(config));
  }
  rig.reassigne_scene(&rig);
  projet->f_bateaux->ajouter(std::move(bateau));
  return projet;
}

struct t_fenetreBanc {
  TFormVisuSkeleton visu{/*p_hoteOpenGL=*/false};
  TFormTrimoraProjectViewer fenetre;
  std::unique_ptr<t_TrimoraViewerProject> petit = projetBanc(kPetit), grand = projetBanc(kGrand);

  t_fenetreBanc() {
    visu.SetTailleVue(320, 240);
    fenetre.f_services.f_formVisu = [this] { return &visu; };
    fenetre.FormCreate();
    fenetre.f_arguments.clear();
    fenetre.InitialiserFenetrePrincipale();
    fenetre.TimerFileLoading->stop();
  }
  ~t_fenetreBanc() {
    fenetre.f_document.RemplacerProjet(nullptr).release();
    visu.SetBateau(nullptr);
    visu.setParent(nullptr);
  }

  // The four point lists, a cable and a point chosen, their internal lists, and the
  // configuration menu: the items of all of them, so that an empty fill is seen.
  int32_t remplir(std::unique_ptr<t_TrimoraViewerProject>& p_projet, int32_t p_n) {
    fenetre.f_document.RemplacerProjet(nullptr).release();
    fenetre.f_document.RemplacerProjet(std::unique_ptr<t_TrimoraViewerProject>(p_projet.get()));
    int32_t items = 0;
    for (int32_t k = 0; k < 4; ++k) {
      QComboBox& combo = *fenetre.CbPoint[size_t(k)];
      fenetre.RemplirComboPoints(&combo, /*p_reselectionner=*/true);
      combo.setCurrentIndex(combo.findText(QString::fromStdString(k % 2 ? "C" + std::to_string(p_n / 2 + 1)
                                                                          : "A" + std::to_string(p_n / 2))));
      fenetre.RemplirComboPointsInternes(k);
      items += combo.count() + fenetre.CBPointInterne[size_t(k)]->count();
    }
    fenetre.TBXSubmenuItemRigConfigPopup();
    return items + int32_t(fenetre.TBXSubmenuItemRigConfig->actions().size());
  }
};

t_fenetreBanc& fenetreBanc() {
  static t_fenetreBanc* f = [] {
    applicationBanc();
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "trimora_measure_points_bench";
    std::filesystem::create_directories(dossier);
    SetRegistryFileName((dossier / "registry.xml").string());
    CreateTrimoraSoftware();
    TrimoraSoftware->f_isViewer = true;
    return new t_fenetreBanc();
  }();
  return *f;
}

void BM_RemplirPointsMesure(benchmark::State& state) {
  t_fenetreBanc& f = fenetreBanc();
  const int32_t n = int32_t(state.range(0));
  auto& projet = n == kPetit ? f.petit : f.grand;
  for (auto _ : state) benchmark::DoNotOptimize(f.remplir(projet, n));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RemplirPointsMesureRapport(benchmark::State& state) {
  t_fenetreBanc& f = fenetreBanc();
  const double rapport = benchrapport::RapportTemps(
      state, [&f] { return f.remplir(f.petit, kPetit); }, [&f] { return f.remplir(f.grand, kGrand); },
      "a rig filled no list");
  std::fprintf(stderr, "%d elements take %.2f times as long as %d\n", kGrand, rapport, kPetit);
  if (rapport > kRapportMax) state.SkipWithError("four times the elements take more than five times as long");
}

}  // namespace

BENCHMARK(BM_RemplirPointsMesure)->Arg(kPetit)->Arg(kGrand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemplirPointsMesureRapport)->Unit(benchmark::kMillisecond)->Iterations(5);
