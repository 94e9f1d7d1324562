// The development of 50 panels of two rows of 200 columns, each zone with 30 overlap and
// 30 post-modification records, against a bare loop that unfolds the same triangles and
// copies the outline. Both report their time per panel (items are panels): the
// development should stay within three times the bare loop, which holds only while
// laying a node finds its records by a search rather than a pass over every record,
// while duplicate removal stays one pass over the outline, and while the overlap and
// post-modification steps find their outline points without a pass over the outline per
// record. A third case asks the three broadseam corrections on every panel: it should
// stay within twice the same panels developed without them. The corrections need each
// panel's seam-info record, which by itself brings the seam-end step into the
// development, so the case without them carries the same records. BM_Rapports times the
// four in turn on each round and reports both ratios, marking the run failed when either
// goal is missed. The same round also develops the panels with seam overlaps laid along
// both seams of every panel (the normal case of a real sail), against the same panels
// and records with the overlap layer off: at most three times as long.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/mizaplat.h"

namespace {

constexpr int32_t kPanneaux = 50;
constexpr int32_t kRecords = 30;
// The seam overlap width of the overlap case (metres).
constexpr float kLargeurRecouvrement = 0.015f;

// A gently curved strip per panel, each its own zone of two rows.
enum class t_casBench { nu, infosCoutures, broadseams, recouvrements, recouvrementsCoupes };

std::unique_ptr<t_3dAdevelopper> maillage(int32_t colonnes, t_casBench cas = t_casBench::nu) {
  const bool infos = cas != t_casBench::nu;
  auto m = std::make_unique<t_3dAdevelopper>();
  int32_t numero = 0;
  for (int32_t p = 0; p < kPanneaux; ++p) {
    for (int32_t rangee = 0; rangee < 2; ++rangee) {
      auto ligne = std::make_unique<t_liste_Infopoint>();
      const float y = float(p) + (rangee == 0 ? 1.0f : 0.0f);
      for (int32_t i = 0; i < colonnes; ++i) {
        const float x = -0.05f * float(i);
        m->Ajouter_Noeud_coutures({x, y + 0.05f * std::sin(x), 0.1f * std::cos(0.5f * x + y)});
        ligne->Ajouter_element_Infopoint(numero++, 1, 1, 0, 0, 1);
      }
      m->Ajouter_Maille_coutures(std::move(ligne));
    }
    m->ajout_infozones(2);
    auto recous = std::make_unique<t_liste_recouvrement>();
    auto postModifs = std::make_unique<t_liste_postModifPanneau>();
    const int32_t premier = numero - 2 * colonnes;
    if (cas == t_casBench::recouvrements || cas == t_casBench::recouvrementsCoupes) {
      // The seam overlap of a real panel: one record along each row, from end to end.
      for (int32_t rangee = 0; rangee < 2; ++rangee) {
        t_recouvrement r;
        const int32_t debut = premier + rangee * colonnes;
        r.indiceDebut = debut;
        r.indiceMilieu = debut + colonnes / 2;
        r.indiceFin = debut + colonnes - 1;
        r.Valeur = kLargeurRecouvrement;
        recous->ajouter(r);
      }
    }
    for (int32_t k = 0; k < kRecords; ++k) {
      t_recouvrement r;
      r.indiceDebut = premier + 6 * k;
      r.indiceMilieu = premier + 6 * k + 1;
      r.indiceFin = premier + 6 * k + 2;
      recous->ajouter(r);
      t_postModifPanneau pm;
      pm.indiceNoeudDebut = premier + colonnes + 6 * k;
      pm.indiceNoeudMid = premier + colonnes + 6 * k + 1;
      pm.indiceNoeudFin = premier + colonnes + 6 * k + 2;
      pm.action = 5;  // an action that changes nothing
      postModifs->ajouter(pm);
    }
    if (infos) {
      // Seam 1 along row B, seam 2 along row A, each from its first to its last node.
      t_info_coutures ic;
      const int32_t premierB = premier + colonnes;
      ic.indiceNoeudDebutCouture1 = premierB + colonnes - 1;
      ic.indiceNoeudMidCouture1 = premierB + colonnes / 2;
      ic.indiceNoeudFinCouture1 = premierB;
      ic.indiceNoeudDebutCouture2 = premier;
      ic.indiceNoeudMidCouture2 = premier + colonnes / 2;
      ic.indiceNoeudFinCouture2 = premier + colonnes - 1;
      ic.Couture1IsCouture = ic.Couture2IsCouture = true;
      m->f_info_coutures.ajouter(ic);
      m->f_liste_type_couture_par_panneaux.ajouter({0, 0});
      m->f_liste_pinces_negatives.ajouter(p);
    }
    m->f_liste_liste_recouvrement.set_liste(-1, std::move(recous));
    m->f_liste_liste_PostModifPanneau.set_element(p, std::move(postModifs));
  }
  // The same panels and records with the overlap layer switched off.
  if (cas == t_casBench::recouvrementsCoupes) m->f_poseRecouvrement = m->f_poseRecouvrementZone = false;
  if (cas == t_casBench::broadseams) {
    m->f_SmoothBroadseamsStart = m->f_SmoothBroadseamsEnd = true;
    m->f_RemoveNegativeBroadseams = true;
    m->f_RemoveBroadseams = true;
  }
  return m;
}

// The panels of one run are freed between runs; kept by the allocator, their pages are
// not faulted in again at every run, which would time the system rather than the code.
void garderMemoireLiberee() { mallopt(M_TRIM_THRESHOLD, 256 << 20); }

// One development of the mesh of `cas` per round, the panels freed outside the timing.
void developperEnBoucle(benchmark::State& state, t_casBench cas) {
  garderMemoireLiberee();
  t_mizaplat miz(maillage(int32_t(state.range(0)), cas));
  for (auto _ : state) {
    miz.Developpe(false, 0.0349f, false);
    benchmark::DoNotOptimize(miz.Nb_laizes());
    state.PauseTiming();
    miz.f_Laizes.vider();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPanneaux);
}

void BM_Developpe(benchmark::State& state) { developperEnBoucle(state, t_casBench::nu); }
void BM_DeveloppeInfosCoutures(benchmark::State& state) { developperEnBoucle(state, t_casBench::infosCoutures); }
void BM_DeveloppeBroadseams(benchmark::State& state) { developperEnBoucle(state, t_casBench::broadseams); }
void BM_DeveloppeRecouvrements(benchmark::State& state) { developperEnBoucle(state, t_casBench::recouvrements); }
void BM_DeveloppeRecouvrementsCoupes(benchmark::State& state) {
  developperEnBoucle(state, t_casBench::recouvrementsCoupes);
}

// The bare loop over the panels: their triangles unfolded and their outlines copied.
int32_t boucleNue(const t_3dAdevelopper& m, int32_t colonnes) {
  int32_t n = 0;
  for (int32_t p = 0; p < kPanneaux; ++p) {
    const t_liste_Infopoint& rA = *m.f_Mailles_coutures.GetMaille(2 * p);
    const t_liste_Infopoint& rB = *m.f_Mailles_coutures.GetMaille(2 * p + 1);
    auto A = [&](int32_t i) { return m.f_Noeuds_coutures.get_element(rA.get_element(i).numero); };
    auto B = [&](int32_t i) { return m.f_Noeuds_coutures.get_element(rB.get_element(i).numero); };
    std::vector<t_vect2> Ap{{0, distance_3d(A(0), B(0))}}, Bp{{0, 0}};
    float d;
    for (int32_t i = 1; i < colonnes; ++i) {
      t_vect2 a, b;
      developper_point_sur_arete(B(i - 1), A(i - 1), A(i), Bp.back(), Ap.back(), a, d, true);
      developper_point_sur_arete(B(i - 1), A(i), B(i), Bp.back(), a, b, d, true);
      Ap.push_back(a);
      Bp.push_back(b);
    }
    std::vector<t_vect2> contour{Bp[0]};
    contour.insert(contour.end(), Ap.begin(), Ap.end());
    contour.insert(contour.end(), Bp.rbegin(), Bp.rend());
    benchmark::DoNotOptimize(contour.data());
    n += int32_t(contour.size());
  }
  return n;
}

void BM_BoucleNue(benchmark::State& state) {
  garderMemoireLiberee();
  const int32_t colonnes = int32_t(state.range(0));
  auto m = maillage(colonnes);
  for (auto _ : state) benchmark::DoNotOptimize(boucleNue(*m, colonnes));
  state.SetItemsProcessed(state.iterations() * kPanneaux);
}

// Both goals in one run: each round times the bare loop and the three developments one
// after the other (processor time, the panels freed outside it), so a loaded machine
// slows the four alike. The counters are the ratios of the summed times.
constexpr double kRapportDeveloppementMax = 3.0;
constexpr double kRapportBroadseamsMax = 2.0;
// Seam overlaps on, against the same panels and records with them off.
constexpr double kRapportRecouvrementsMax = 3.0;

void BM_Rapports(benchmark::State& state) {
  garderMemoireLiberee();
  const int32_t colonnes = int32_t(state.range(0));
  const auto nue = maillage(colonnes);
  t_mizaplat miz(maillage(colonnes));
  t_mizaplat mizInfos(maillage(colonnes, t_casBench::infosCoutures));
  t_mizaplat mizBroadseams(maillage(colonnes, t_casBench::broadseams));
  t_mizaplat mizRecous(maillage(colonnes, t_casBench::recouvrements));
  t_mizaplat mizRecousCoupes(maillage(colonnes, t_casBench::recouvrementsCoupes));
  double tNue = 0, tDeveloppe = 0, tInfos = 0, tBroadseams = 0, tRecous = 0, tRecousCoupes = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    benchmark::DoNotOptimize(boucleNue(*nue, colonnes));
    const std::clock_t t1 = std::clock();
    miz.Developpe(false, 0.0349f, false);
    const std::clock_t t2 = std::clock();
    mizInfos.Developpe(false, 0.0349f, false);
    const std::clock_t t3 = std::clock();
    mizBroadseams.Developpe(false, 0.0349f, false);
    const std::clock_t t4 = std::clock();
    mizRecousCoupes.Developpe(false, 0.0349f, false);
    const std::clock_t t5 = std::clock();
    mizRecous.Developpe(false, 0.0349f, false);
    const std::clock_t t6 = std::clock();
    for (t_mizaplat* m : {&miz, &mizInfos, &mizBroadseams, &mizRecous, &mizRecousCoupes})
      if (m->Nb_laizes() != kPanneaux) state.SkipWithError("a development did not give every panel");
    state.PauseTiming();
    for (t_mizaplat* m : {&miz, &mizInfos, &mizBroadseams, &mizRecous, &mizRecousCoupes}) m->f_Laizes.vider();
    state.ResumeTiming();
    tNue += double(t1 - t0);
    tDeveloppe += double(t2 - t1);
    tInfos += double(t3 - t2);
    tBroadseams += double(t4 - t3);
    tRecousCoupes += double(t5 - t4);
    tRecous += double(t6 - t5);
  }
  const double rapportDeveloppement = tNue > 0 ? tDeveloppe / tNue : 0;
  const double rapportBroadseams = tInfos > 0 ? tBroadseams / tInfos : 0;
  state.counters["developpe/nue"] = rapportDeveloppement;
  state.counters["broadseams/infos"] = rapportBroadseams;
  // Against the panels without seam-info records too, for the record.
  state.counters["broadseams/developpe"] = tDeveloppe > 0 ? tBroadseams / tDeveloppe : 0;
  const double rapportRecouvrements = tRecousCoupes > 0 ? tRecous / tRecousCoupes : 0;
  state.counters["recous/sans"] = rapportRecouvrements;
  char texte[300];
  std::snprintf(texte, sizeof texte,
                "development / bare loop %.2f (at most %.1f), broadseams / without them %.2f (at most %.1f), "
                "seam overlaps / without them %.2f (at most %.1f)",
                rapportDeveloppement, kRapportDeveloppementMax, rapportBroadseams, kRapportBroadseamsMax,
                rapportRecouvrements, kRapportRecouvrementsMax);
  state.SetLabel(texte);
  if (rapportDeveloppement > kRapportDeveloppementMax || rapportBroadseams > kRapportBroadseamsMax ||
      rapportRecouvrements > kRapportRecouvrementsMax)
    state.SkipWithError(texte);
}

}  // namespace

// 200 columns is the case to compare; 400 shows that the cost per column stays.
BENCHMARK(BM_Developpe)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeveloppeInfosCoutures)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeveloppeBroadseams)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeveloppeRecouvrements)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeveloppeRecouvrementsCoupes)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoucleNue)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rapports)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(40);
