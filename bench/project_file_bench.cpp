// The viewer project file. Two comparisons in one run: saving and reading projects of 1
// and 4 boats with two small sails each (4x the boats should cost at most 5x the time),
// and reading a 20 MB project against deciphering and inflating its bytes by hand with
// the same cipher and codec (the reader should add at most half of that).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "config/stream_codec.h"
#include "files/UnitTrimoraViewerProject.h"
#include "formats/container/format_keys.h"
#include "platform/streams.h"
#include "platform/dialogs.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"

namespace {

// Measures how project saving and reading grow with the number of boats, and what the project
// reader adds to plain deciphering and inflating. Projects are built in memory, turned into bytes
// by ecrire and read back by lire, so no disk access enters the timings. The large project carries
// only resource streams, and its bytes are made once and shared by the two benchmarks that are
// compared. No ratio is computed here: the timings are reported side by side.
constexpr const char* kVersionBench = "25112025";

// The block is moved into the returned object, so the name is taken from the parameter again for
// the identifier. Rig geometries and the sails' native chords are both made here.
std::unique_ptr<t_tri_Cordes> cordesProjetBench(const std::string& p_nom) {
  auto bloc = std::make_unique<t_ptri_cordes>();
  bloc->f_Gu = 10;
  bloc->f_Ch = 9.5f;
  bloc->f_Bo = 3.5f;
  bloc->nom = p_nom;
  auto g = std::make_unique<t_tri_Cordes>(std::move(bloc));
  g->f_identificateur = p_nom;
  return g;
}

// Boats of two small flat sails, each on a chord geometry of the rig.
std::unique_ptr<t_TrimoraViewerProject> projetDeBateaux(int32_t p_nbBateaux) {
  testboat::EnregistrerGenresBateau();
  auto projet = std::make_unique<t_TrimoraViewerProject>();
  projet->f_auteur = "bench";
  for (int32_t b = 0; b < p_nbBateaux; ++b) {
    // The prefix keeps names distinct between boats: the second sail of the first boat is B0SAIL1,
    // that of the next B1SAIL1.
    const std::string prefixe = "B" + std::to_string(b);
    auto bateau = std::make_unique<t_bateau>();
    t_elt3d_complexe& rig = *bateau->Rig();
    for (int32_t i = 0; i < 2; ++i) rig.ajouter_element(cordesProjetBench(prefixe + "GEO" + std::to_string(i)));
    rig.reassigne_scene(&rig);
    // Comes after both geometries are in the rig, since it works from the rig's content.
    bateau->RetrouverTrianguFromRig();
    for (int32_t i = 0; i < 2; ++i) {
      auto voile = testboat::VoileTest(prefixe + "SAIL" + std::to_string(i));
      voile->f_filename = prefixe + "sail" + std::to_string(i) + ".trm";
      auto native = cordesProjetBench(prefixe + "NAT" + std::to_string(i));
      // Must precede the call below, which moves the sail away and would leave voile null here.
      native->Adapte(voile->skeleton()->GetTriangle());
      bateau->AjouterVoile(
          std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), i, "", 0, 0, 1));
    }
    projet->f_bateaux->ajouter(std::move(bateau));
  }
  return projet;
}

std::vector<uint8_t> ecrire(t_TrimoraViewerProject& p_projet) {
  TMemoryStream flux;
  p_projet.SaveToStream(flux, kVersionBench, true, "28082025", "", rtDouble);
  return flux.Bytes();
}

// Each call copies the bytes into a new stream and reads them into a new project, so nothing
// carries over between iterations; the copy is part of the time.
void lire(const std::vector<uint8_t>& p_octets) {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  t_TrimoraViewerProject projet;
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  benchmark::DoNotOptimize(projet.LoadFromStream(flux, "01012000", false, false, "bench.trja", version, reel));
}

void BM_SaveProject(benchmark::State& state) {
  auto projet = projetDeBateaux(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ecrire(*projet).size());
}
BENCHMARK(BM_SaveProject)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  RecordingDialogs dialogues;
  // Messages raised while reading are recorded instead of shown; any recorded text makes the
  // benchmark report an error at the end.
  DialogService* precedent = setDialogService(&dialogues);
  auto projet = projetDeBateaux(int32_t(state.range(0)));
  const std::vector<uint8_t> octets = ecrire(*projet);
  for (auto _ : state) lire(octets);
  // Restored before the local dialogues object goes out of scope, so the global service never
  // points to a dead object.
  setDialogService(precedent);
  state.counters["bytes"] = double(octets.size());
  if (!dialogues.texts().empty()) state.SkipWithError("a boat did not read back");
}
BENCHMARK(BM_LoadProject)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Resource-like content: reals on a coarse grid with noisy low bits, deflating about 3:1.
std::vector<uint8_t> octetsRessource(size_t n, unsigned p_graine) {
  // A fixed seed gives the same content on each run of the same build.
  std::mt19937 alea(p_graine);
  std::vector<uint8_t> out(n);
  // Whole floats only: with n = 10, offsets 0 and 4 are written and the last two bytes stay zero.
  for (size_t i = 0; i + 4 <= n; i += 4) {
    // The grid runs from 0 to 499.75 in steps of 0.25; about one value in four also gets an offset
    // below 0.1.
    float v = float(alea() % 2000) * 0.25f + (alea() % 4 == 0 ? float(alea() % 1000) * 1e-4f : 0.0f);
    std::memcpy(&out[i], &v, 4);
  }
  return out;
}

// 20,971,520 bytes of content before compression, split into four resources of 5,242,880 bytes.
constexpr size_t kGrosProjet = 20u << 20;

const std::vector<uint8_t>& grosProjet() {
  // Built on the first call only. Both callers ask for it before their timing loop, so the
  // building is not measured.
  static const std::vector<uint8_t> octets = [] {
    t_TrimoraViewerProject projet;
    for (int k = 0; k < 4; ++k) {
      // A different seed for each resource, so that none repeats another.
      const std::vector<uint8_t> r = octetsRessource(kGrosProjet / 4, unsigned(k + 1));
      // Names and streams are parallel lists: entry k of one belongs to entry k of the other.
      projet.f_nomsRessources.Add("resource" + std::to_string(k));
      projet.f_fluxRessources.push_back(std::make_unique<TMemoryStream>());
      projet.f_fluxRessources.back()->WriteBuffer(r.data(), int64_t(r.size()));
    }
    return ecrire(projet);
  }();
  return octets;
}

void BM_Read20MBProject(benchmark::State& state) {
  const std::vector<uint8_t>& octets = grosProjet();
  for (auto _ : state) lire(octets);
  // Counts the uncompressed content, not the file's size, as the by-hand benchmark does, so the
  // two throughputs compare directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGrosProjet));
}
BENCHMARK(BM_Read20MBProject)->Unit(benchmark::kMillisecond);

void BM_DecipherAndInflate20MBByHand(benchmark::State& state) {
  const std::vector<uint8_t>& octets = grosProjet();
  for (auto _ : state) {
    // Deciphering changes the stream itself, so each iteration starts from a new copy of the
    // shared bytes, as lire does.
    TMemoryStream flux;
    flux.WriteBuffer(octets.data(), int64_t(octets.size()));
    // Writing left the position at the end of the stream.
    flux.SetPosition(0);
    DechiffrerStream(ClesProjet(), flux);
    // The body after the 9-byte stamp and the real-width byte.
    TMemoryStream corps;
    corps.WriteBuffer(flux.Memory() + 10, flux.Size() - 10);
    DecompressStreamInPlace(corps);
    benchmark::DoNotOptimize(corps.Size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGrosProjet));
}
BENCHMARK(BM_DecipherAndInflate20MBByHand)->Unit(benchmark::kMillisecond);

}  // namespace
