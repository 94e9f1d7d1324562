// Redrawing the broadseam views (broadseams, selected broadseam, vertical representation,
// flat and details) of the broadseaming window for a sail with 100 and with 400 seams in
// its seam cache: four times the seams should take at most five times as long.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDockWidget>
#include <QRadioButton>

#include <cstdlib>
#include <memory>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/unit_spline.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "rig/bateau.h"
#include "support/project_fixture.h"
#include "view2d/UnitFormVoileAPlat.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr double kRapportMax = 5;

QApplication& application() {
  static int argc = 1;
  static char nom[] = "broadseam_views_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

t_TrimoraViewerProject& projet() {
  static std::unique_ptr<t_TrimoraViewerProject> p = [] {
    testsupport::RegisterSampleElementKinds();
    TMemoryStream flux;
    flux.SetBytes(testsupport::SampleProjectBytes());
    auto r = std::make_unique<t_TrimoraViewerProject>();
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    r->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel);
    return r;
  }();
  return *p;
}

// The window on the sample's first sail; its seam cache then holds copies of the first
// seam with one broadseam each (real layout, so the cache is what is drawn).
struct t_banc {
  std::unique_ptr<TFormVoileAPlat> fenetre;
  T_Spolaire pince;
  t_banc() {
    t_bateau* bateau = projet().f_bateaux->get_bateau(0);
    fenetre = std::make_unique<TFormVoileAPlat>();
    fenetre->resize(1200, 900);
    fenetre->RadioLayoutReal->setChecked(true);
    fenetre->f_voileSk = bateau->liste_voiles().get_voileSk(0);
    fenetre->SetlisteVoileSk(&bateau->f_liste_voiles.operator*());
    fenetre->DockDetails->show();
    fenetre->MAJ();
  }
  // Every window applies its parameters to the shared sail, which rebuilds its plans: the
  // caches are filled once all windows exist.
  void remplir(int32_t p_coutures) {
    fenetre->f_ElementsPretsPourAffichage = false;
    fenetre->PreparerCouturesReelles();
    t_polygone_2d points;
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.3f, 0.04f}, t_vect2{0.6f, 0.03f}, t_vect2{1, 0}}) points.ajouter(p);
    pince.RemplirAvec(points);
    const size_t i = size_t(fenetre->IndiceVoileCourante());
    auto& coutures = fenetre->f_listeCouturesReellesPourToutesVoiles[i];
    t_couture* c = coutures.empty() ? nullptr : coutures.front();
    coutures.assign(size_t(p_coutures), c);
    fenetre->f_listePincesReellesPourToutesVoiles[i].assign(size_t(p_coutures), &pince);
    fenetre->f_listePincesAvantReellesPourToutesVoiles[i].assign(size_t(p_coutures), nullptr);
    fenetre->f_listePincesApresReellesPourToutesVoiles[i].assign(size_t(p_coutures), nullptr);
    fenetre->f_idPinceSelected = p_coutures / 2;
  }
  int32_t dessiner() {
    fenetre->DessinerVuesPinces();
    return fenetre->GraphicEditorDetails->ListeElements().Count();
  }
};

void BM_VuesPinces100Contre400Coutures(benchmark::State& state) {
  application();
  CreateTrimoraSoftware();
  TrimoraSoftware->ReloadConfig(kViewerRegistryPath);
  t_banc cent, quatreCents;
  cent.remplir(100);
  quatreCents.remplir(400);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return cent.dessiner(); }, [&] { return quatreCents.dessiner(); }, "a view drew nothing");
  benchrapport::AvertirSiSansCroissance("broadseam views", rapport);
  if (rapport > kRapportMax) state.SkipWithError("400 seams take more than five times as long as 100");
}

}  // namespace

BENCHMARK(BM_VuesPinces100Contre400Coutures)->Unit(benchmark::kMillisecond);
