// The sheet adjuster's target search on the reference rig and the cambered test sail, its
// outline loop replaced by a double and its measurement by a fake: a search that fails
// after its full run of trials (20 and more, then the return to the start value) against a
// search met within its first trials, in the same run. Each trial rebuilds the scene,
// places it and rebuilds the rules; nothing may grow from trial to trial: a trial of the
// long search costs at most 1.25 times one of the short search (25 times one trial for 20).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "rapport_temps.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/agent/cotes_voiles_ajusteur.h"
#include "measure/agent/rig_scene.h"
#include "measure/des_scene_measure.h"
#include "measure/rig_scene_boats.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "platform/dialogs.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "support/moule_fixtures.h"

namespace {

// 25 times one trial for a search of 20: per trial, at most 1.25 times a short search's.
constexpr double kRapportParEssaiMax = 25.0 / 20.0;

class FeuilleCible : public t_GvKwoOD {
public:
  float var = 1;
  float cible = 0;
  bool get_adjustForTargetParameter() const override { return true; }
  float GetTargetParameterValue() const override { return cible; }
  float GetTargetVarToModify() const override { return var; }
  void SetTargetVarToModify(float p_value) override {
    var = p_value;
    ++essais;
  }
  int32_t GetTargetType() const override { return 1; }
  int32_t essais = 0;
};

class MoteurDouble : public t_geometryAdjustment {
public:
  int32_t GoUpdateSail(bool, bool) override { return f_resAjustement = 1; }
};

struct Banc {
  t_bateau bateau;
  std::unique_ptr<t_BoatGenOD> S = rig_scene_boats::BateauReference();
  FeuilleCible feuille;
  MoteurDouble moteur;
  std::unique_ptr<t_gaugeParameters> regles;
  int32_t idx = -1;

  Banc() {
    des_scene_measure::EnregistrerGenresMesure();
    feuille.f_ISBOATMEASUREMENT = 1;
    feuille.f_B_MAXLUFF = 12;
    feuille.f_B_MAXFOOT = 4;
    feuille.f_identificateur = "G1";
    auto r = std::make_unique<t_repere_cplx>();
    r->f_identificateur = "boat";
    t_repere_cplx* repere = r.get();
    bateau.Rig()->ajouter_element(std::move(r));
    std::unique_ptr<t_polygone_3d> avant, arriere;
    ConstruireScenePriseCotesBateau(bateau, *repere, S.get(), nullptr, &feuille, nullptr, avant, arriere);
    bateau.Rig()->reassigne_scene(bateau.Rig());
    bateau.Rig()->Recalculer3D();
    auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
    auto native = std::make_unique<t_tri_Cordes>();
    native->Adapte(voile->skeleton()->GetTriangle());
    t_VoileSk* v = voile.get();
    idx = bateau.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), -1, "", 0, 0, 1));
    regles = std::make_unique<t_gaugeParameters>(v);
    moteur.f_GaugeParameters = regles.get();
    // The fake measurement: met at 1 only when the target is 1.
    moteur.f_OnMesurer = [](const std::string&, float& pv_valeur, t_TypeMesure& pv_type) {
      pv_valeur = 1;
      pv_type = TM_LONGUEUR;
      return true;
    };
  }

  // One search; the number of trials it made.
  int32_t Rechercher(float p_cible) {
    feuille.var = 1;
    feuille.cible = p_cible;
    feuille.essais = 0;
    AjusterCotesVoileBateau(bateau, *bateau.liste_voiles().get_element(idx), feuille, &moteur, false, {});
    return feuille.essais;
  }
};

void BM_RechercheCible(benchmark::State& state) {
  RecordingDialogs dialogues;
  DialogService* avant = setDialogService(&dialogues);
  Banc banc;
  int32_t essaisComplets = 0, essaisAtteinte = 0;
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        essaisAtteinte = banc.Rechercher(1);
        return essaisAtteinte;
      },
      [&] {
        essaisComplets = banc.Rechercher(5);
        return essaisComplets;
      },
      "a search made no trial");
  setDialogService(avant);
  state.counters["essais_recherche_complete"] = essaisComplets;
  state.counters["essais_recherche_atteinte"] = essaisAtteinte;
  const double parEssai = essaisComplets > 0 ? rapport * essaisAtteinte / essaisComplets : 0;
  state.counters["rapport_par_essai"] = parEssai;
  if (essaisComplets < 20) state.SkipWithError("the failing search made fewer than 20 trials");
  else if (parEssai > kRapportParEssaiMax) state.SkipWithError("a trial of the full search costs more than 1.25 short ones");
}
BENCHMARK(BM_RechercheCible)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
