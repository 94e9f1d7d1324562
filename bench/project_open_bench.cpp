// Opening a project in the main window (read, placement, scene rebuild, rules, first frame
// drawn headless) with 2 and then 8 test sails, each into a fresh main window: 4 times the
// sails may take at most 5 times as long, and the main window's own share stays under a
// fifth. The model work (the read, the sails' placement) and the drawing work (one scene
// rebuild and its first frame, in a fresh view) are timed alone in the same run; the
// window's share is what the opening costs beyond them.
// Then the sample project: its opening with the first frame shown costs at most 4 times
// its model work (reading and decoding the file, placing its sails and building their
// meshes), timed alone in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/startup.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "document/requete_batch.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_screens.h"
#include "platform/registry.h"
#include "platform/screens.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/project_fixture.h"
#include "support/sail_fixtures.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr double kRapportVoilesMax = 5;
constexpr double kPartFenetreMax = 0.2;
constexpr double kRapportExempleMax = 4;

// Processor time: the machine may be shared while the bench runs.
struct horloge {
  static std::clock_t now() { return std::clock(); }
};
double secondes(std::clock_t a, std::clock_t b) { return double(b - a) / CLOCKS_PER_SEC; }

QApplication& applicationBanc() {
  static int argc = 1;
  static char nom[] = "project_open_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: Qt's own statics may be gone at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A project of p_nbVoiles flat test sails on one chord geometry, as the program writes it.
std::vector<uint8_t> projetBanc(int32_t p_nbVoiles) {
  t_TrimoraViewerProject source;
  auto bateau = std::make_unique<t_bateau>();
  t_elt3d_complexe& rig = *bateau->Rig();
  auto support = std::make_unique<t_SupportTriangu>();
  support->f_identificateur = "SUPPORT";
  rig.ajouter_element(std::move(support));
  auto bloc = std::make_unique<t_ptri_cordes>();
  bloc->nom = "GEO1";
  bloc->f_RefSupport = "SUPPORT";
  bloc->f_RefTypeVoile = "MAINSAIL";
  auto geo = std::make_unique<t_tri_Cordes>(std::move(bloc));
  geo->f_identificateur = "GEO1";
  rig.ajouter_element(std::move(geo));
  rig.reassigne_scene(&rig);
  bateau->RetrouverTrianguFromRig();
  for (int32_t i = 0; i < p_nbVoiles; ++i) {
    auto voile = std::make_unique<t_VoileSk>();
    voile->Setskeleton(testsupport::LoadSkeleton(testsupport::CamberedSailStream(), testsupport::kFarFutureStamp,
                                                 rtSingle, voile.get()));
    voile->f_identificateur = "SAIL" + std::to_string(i);
    auto native = std::make_unique<t_tri_Cordes>();
    native->Adapte(voile->skeleton()->GetTriangle());
    bateau->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), 0, "", 0, 0, 1));
  }
  source.f_bateaux->ajouter(std::move(bateau));
  TMemoryStream flux;
  source.SaveToStream(flux, kVersionProjetProgramme, true, "28082025", "", rtSingle);
  return flux.Bytes();
}

struct t_temps {
  double total = 0, lecture = 0, placement = 0, reconstruction = 0, peinture = 0;
};

// One opening into a fresh main window; then, alone, the read of the same bytes, the
// placement of the boat's sails, and the first scene rebuild and frame of the boat in a
// fresh view.
t_temps ouvrir(const std::string& p_fichier, const std::vector<uint8_t>& p_octets) {
  t_temps t;
  {
    TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
    visu.SetTailleVue(320, 240);
    TFormTrimoraProjectViewer fenetre;
    fenetre.f_services.f_formVisu = [&visu] { return &visu; };
    fenetre.FormCreate();
    fenetre.f_arguments.clear();
    fenetre.InitialiserFenetrePrincipale();
    fenetre.TimerFileLoading->stop();
    const auto t2 = horloge::now();
    fenetre.OuvrirProjet(p_fichier, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false);
    visu.Visionneuse3DSkeleton().Paint();
    t.total = secondes(t2, horloge::now());
    visu.SetVoileSk(nullptr);
    visu.SetBateau(nullptr);
    visu.setParent(nullptr);
  }
  {
    t_TrimoraViewerProject projet;
    TMemoryStream flux;
    std::vector<uint8_t> copie = p_octets;
    flux.SetBytes(std::move(copie));
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    const auto t0 = horloge::now();
    projet.LoadFromStream(flux, "", false, false, p_fichier, version, reel);
    t.lecture = secondes(t0, horloge::now());
    t_bateau& bateau = *projet.f_bateaux->get_bateau(0);
    const auto p0 = horloge::now();
    bateau.Rig()->invalider3D();
    bateau.Rig()->Recalculer3DSiNecessaire();
    for (int32_t i = 0; i < bateau.liste_voiles().Count(); ++i)
      bateau.AjusterVoileSurTriangu(i, false, false, false, false);
    t.placement = secondes(p0, horloge::now());
    TFormVisuSkeleton seule(/*p_hoteOpenGL=*/false);
    seule.SetTailleVue(320, 240);
    seule.SetBateau(&bateau);
    seule.SetVoileSk(bateau.liste_voiles().get_voileSk(0));
    const auto t1 = horloge::now();
    seule.ReconstruireScene();
    const auto t2 = horloge::now();
    t.reconstruction = secondes(t1, t2);
    seule.Visionneuse3DSkeleton().Paint();
    t.peinture = secondes(t2, horloge::now());
    seule.SetVoileSk(nullptr);
    seule.SetBateau(nullptr);
  }
  return t;
}

void BM_OuvrirProjet(benchmark::State& state) {
  applicationBanc();
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "trimora_project_open_bench";
  std::filesystem::create_directories(dossier);
  SetRegistryFileName((dossier / "registry.xml").string());
  RegisterSceneElementClasses(TheElementFactory());
  RegisterPlacementElementClasses(TheElementFactory());
  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  const std::vector<uint8_t> deux = projetBanc(2), huit = projetBanc(8);
  const std::string fichierDeux = (dossier / "deux.trj").string(), fichierHuit = (dossier / "huit.trj").string();
  for (const auto& [chemin, octets] : {std::pair{fichierDeux, &deux}, std::pair{fichierHuit, &huit}}) {
    std::ofstream f(chemin, std::ios::binary);
    f.write(reinterpret_cast<const char*>(octets->data()), std::streamsize(octets->size()));
  }
  t_temps somme2, somme8;
  for (auto _ : state) {
    const t_temps a = ouvrir(fichierDeux, deux);
    const t_temps b = ouvrir(fichierHuit, huit);
    for (auto [s, t] : {std::pair{&somme2, a}, std::pair{&somme8, b}}) {
      s->total += t.total;
      s->lecture += t.lecture;
      s->placement += t.placement;
      s->reconstruction += t.reconstruction;
      s->peinture += t.peinture;
    }
  }
  const double rapport = somme2.total > 0 ? somme8.total / somme2.total : 0;
  const double total = somme2.total + somme8.total;
  const double modele = somme2.lecture + somme8.lecture + somme2.placement + somme8.placement;
  const double dessin = somme2.reconstruction + somme8.reconstruction + somme2.peinture + somme8.peinture;
  const double propre = total - modele - dessin;
  const double part = total > 0 ? propre / total : 0;
  state.counters["rapport_voiles"] = rapport;
  state.counters["part_fenetre"] = part;
  state.counters["part_modele"] = total > 0 ? modele / total : 0;
  state.counters["part_dessin"] = total > 0 ? dessin / total : 0;
  state.counters["ms_2"] = 1000 * somme2.total / double(state.iterations());
  state.counters["ms_8"] = 1000 * somme8.total / double(state.iterations());
  const double n = double(state.iterations());
  for (const auto& [nom, t] : {std::pair{"2 sails", &somme2}, std::pair{"8 sails", &somme8}})
    std::fprintf(stderr, "%s: %.1f ms (read %.1f, placement %.1f, rebuild %.1f, first frame %.1f)\n", nom,
                 1000 * t->total / n, 1000 * t->lecture / n, 1000 * t->placement / n, 1000 * t->reconstruction / n,
                 1000 * t->peinture / n);
  // The share as once counted, with the placement and the first frame in the window's.
  const double partAncienne =
      total > 0 ? (total - somme2.lecture - somme8.lecture - somme2.reconstruction - somme8.reconstruction) / total : 0;
  std::fprintf(stderr, "shares: model %.2f, drawing %.2f, main window %.2f (counted as before: %.2f)\n",
               total > 0 ? modele / total : 0, total > 0 ? dessin / total : 0, part, partAncienne);
  if (rapport > kRapportVoilesMax) state.SkipWithError("8 sails take more than 5 times as long as 2");
  if (part >= kPartFenetreMax) state.SkipWithError("the main window's own share is a fifth or more of the opening");
  DiscardTrimoraSoftware();
}
BENCHMARK(BM_OuvrirProjet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The sample opened into the main window as start-up builds it, its first frame drawn;
// then the model work alone: the same bytes read, the boat placed and the sails' meshes
// built.
t_temps ouvrirExemple(const std::string& p_fichier, const std::vector<uint8_t>& p_octets) {
  t_temps t;
  {
    t_optionsDemarrage options;
    options.hoteOpenGL = false;
    DemarrerFenetres(options);
    TFormTrimoraProjectViewer& fenetre = *FormTrimoraProjectViewer();
    fenetre.TimerFileLoading->stop();
    TVisionneuse3D& vue = fenetre.FormVisu()->Visionneuse3DSkeleton();
    fenetre.FormVisu()->SetTailleVue(640, 480);
    const int32_t peintures = vue.PaintCount();
    const auto t0 = horloge::now();
    fenetre.OuvrirProjet(p_fichier, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false);
    // The opening paints a shown view itself; the frame is drawn here only when it did not.
    if (vue.PaintCount() == peintures) vue.Paint();
    t.total = secondes(t0, horloge::now());
    fenetre.FormVisu()->SetBateau(nullptr);
    fenetre.SetVoileCourante(nullptr, false);
    fenetre.f_document.RemplacerProjet(nullptr);
    LibererFenetres();
  }
  {
    t_TrimoraViewerProject projet;
    TMemoryStream flux;
    std::vector<uint8_t> copie = p_octets;
    const auto t0 = horloge::now();
    flux.SetBytes(std::move(copie));
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    projet.LoadFromStream(flux, "", false, false, p_fichier, version, reel);
    t_bateau& bateau = *projet.f_bateaux->get_bateau(0);
    bateau.Rig()->invalider3D();
    bateau.Rig()->Recalculer3DSiNecessaire();
    for (int32_t i = 0; i < bateau.liste_voiles().Count(); ++i) {
      bateau.AjusterVoileSurTriangu(i, false, false, false, false);
      if (t_VoileSk* v = bateau.liste_voiles().get_voileSk(i)) v->Maillage_3D();
    }
    t.lecture = secondes(t0, horloge::now());
  }
  return t;
}

void BM_OuvrirExemple(benchmark::State& state) {
  applicationBanc();
  QtScreens ecrans;
  ScreenService* ecransPrecedents = setScreenService(&ecrans);
  t_dialoguesBatch dialogues;
  DialogService* dialoguesPrecedents = setDialogService(&dialogues);
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "trimora_project_open_bench";
  std::filesystem::create_directories(dossier);
  SetRegistryFileName((dossier / "registry.xml").string());
  testsupport::RegisterSampleElementKinds();
  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  const std::string fichier = (dossier / "sample.trj").string();
  if (!testsupport::WriteSampleProject(fichier)) state.SkipWithError("the sample project cannot be written");
  const std::vector<uint8_t> octets = testsupport::SampleProjectBytes();
  // The first opening of the process pays for the GL context and the caches.
  ouvrirExemple(fichier, octets);
  t_temps somme;
  for (auto _ : state) {
    const t_temps t = ouvrirExemple(fichier, octets);
    somme.total += t.total;
    somme.lecture += t.lecture;
  }
  const double n = double(state.iterations());
  const double rapport = somme.lecture > 0 ? somme.total / somme.lecture : 0;
  state.counters["rapport_modele"] = rapport;
  state.counters["ms_ouverture"] = 1000 * somme.total / n;
  state.counters["ms_modele"] = 1000 * somme.lecture / n;
  std::fprintf(stderr, "sample: opening and first frame %.1f ms; model work %.1f ms (%.2f times)\n",
               1000 * somme.total / n, 1000 * somme.lecture / n, rapport);
  if (rapport > kRapportExempleMax)
    state.SkipWithError("opening the sample costs more than 4 times its model work");
  DiscardTrimoraSoftware();
  setDialogService(dialoguesPrecedents);
  setScreenService(ecransPrecedents);
}
BENCHMARK(BM_OuvrirExemple)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
