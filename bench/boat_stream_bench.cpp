// Writing and reading the boat list record of a project: one boat of 2 sail entries,
// then of 8 (the small flat test sail, each with its native chord geometry, on a rig of
// chord geometries). 4 times the entries may take at most 5 times as long, both ways.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"

namespace {

// Both boat lists are built once, before the timed loop. Each round then sends each list through a
// memory stream, out and back in, and adds the wall time of the two directions to that size's
// totals. The verdict comes after the loop: it compares the totals of 8 entries with those of 2,
// and checks that the recording dialog service, installed for the whole run, received no message.
constexpr double kRapportMax = 5;
const t_chaine8 kVersionProjetBench("25112025");
const t_chaine8 kVersionVoileBench("28082025");

// The block is filled before it is moved into the geometry, since the local pointer is null
// afterwards. Both objects carry the same name.
std::unique_ptr<t_tri_Cordes> cordesBench(const std::string& p_nom) {
  auto bloc = std::make_unique<t_ptri_cordes>();
  bloc->f_Gu = 10;
  bloc->f_Ch = 9.5f;
  bloc->f_Bo = 3.5f;
  bloc->nom = p_nom;
  auto g = std::make_unique<t_tri_Cordes>(std::move(bloc));
  g->f_identificateur = p_nom;
  return g;
}

std::unique_ptr<t_liste_bateaux> listeBateaux(int32_t p_nbVoiles) {
  auto bateau = std::make_unique<t_bateau>();
  t_elt3d_complexe& rig = *bateau->Rig();
  for (int32_t i = 0; i < p_nbVoiles; ++i) rig.ajouter_element(cordesBench("GEO" + std::to_string(i)));
  rig.f_identificateur = "Rig";
  rig.reassigne_scene(&rig);
  bateau->RetrouverTrianguFromRig();
  t_VoileSk modele;
  modele.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                               &modele));
  // Each sail is a copy of one loaded model, so the entries differ only in their names, index and
  // native geometry, and the two lists differ in count rather than in kind of content.
  for (int32_t i = 0; i < p_nbVoiles; ++i) {
    auto voile = t_VoileSk::copie(modele);
    voile->f_identificateur = "SAIL" + std::to_string(i);
    voile->f_filename = "sail" + std::to_string(i) + ".trm";
    auto native = cordesBench("NAT" + std::to_string(i));
    // The native geometry takes its triangle from the sail here, because the next statement moves
    // the sail away.
    native->Adapte(voile->skeleton()->GetTriangle());
    bateau->AjouterVoile(
        std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), i, "", 0, 0, 1));
  }
  auto liste = std::make_unique<t_liste_bateaux>();
  liste->ajouter(std::move(bateau));
  return liste;
}

double secondesDepuis(std::chrono::steady_clock::time_point p_t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - p_t0).count();
}

struct MesureBateaux {
  double ecriture = 0, lecture = 0;
  int64_t octets = 0;
};

// Times are added to what pv_mesure already holds, while the size is overwritten.
void mesurer(const t_liste_bateaux& p_liste, MesureBateaux& pv_mesure) {
  TMemoryStream flux;
  auto t0 = std::chrono::steady_clock::now();
  p_liste.WriteListBoatToStream(flux, kVersionProjetBench, rtSingle, "", kVersionVoileBench, true);
  pv_mesure.ecriture += secondesDepuis(t0);
  pv_mesure.octets = flux.Size();

  flux.SetPosition(0);
  // The empty list is created before the clock restarts and destroyed after the reading time is
  // taken, so neither counts as reading.
  t_liste_bateaux lue;
  t0 = std::chrono::steady_clock::now();
  lue.LoadListBoatFromStream(flux, kVersionProjetBench, rtSingle, nullptr, "bench.tpj", false, false);
  pv_mesure.lecture += secondesDepuis(t0);
  benchmark::DoNotOptimize(lue.Count());
}

void BM_FluxListeBateaux(benchmark::State& state) {
  RegisterSceneElementClasses(TheElementFactory());
  RegisterPlacementElementClasses(TheElementFactory());
  RecordingDialogs dialogues;
  DialogService* precedent = setDialogService(&dialogues);
  const std::unique_ptr<t_liste_bateaux> deux = listeBateaux(2), huit = listeBateaux(8);
  MesureBateaux m2, m8;
  for (auto _ : state) {
    mesurer(*deux, m2);
    mesurer(*huit, m8);
  }
  // The recording service is local to this function, so the previous one goes back before it is
  // destroyed.
  setDialogService(precedent);
  // Totals of 10 ms for 2 entries and 40 ms for 8 give 4, within the limit; 55 ms would give 5.5
  // and fail. A zero total gives 0 instead of a division by zero.
  const double rapportEcriture = m2.ecriture > 0 ? m8.ecriture / m2.ecriture : 0;
  const double rapportLecture = m2.lecture > 0 ? m8.lecture / m2.lecture : 0;
  state.counters["octets_2"] = double(m2.octets);
  state.counters["octets_8"] = double(m8.octets);
  state.counters["rapport_ecriture"] = rapportEcriture;
  state.counters["rapport_lecture"] = rapportLecture;
  if (!dialogues.texts().empty()) state.SkipWithError("a sail did not read back");
  if (rapportEcriture > kRapportMax) state.SkipWithError("8 entries take more than 5 times as long as 2 to write");
  if (rapportLecture > kRapportMax) state.SkipWithError("8 entries take more than 5 times as long as 2 to read");
}
BENCHMARK(BM_FluxListeBateaux)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
