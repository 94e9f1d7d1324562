// Opening a measurement-app project: its JSON reply read into the records, the boat,
// mainsail, genoa and asymmetric sheets filled from it and each form's unused answers
// listed. The reply is built with 1 and with 4 times the forms, questions and answers;
// the sheets' forms come last, so every lookup walks the whole answer list. BM_Rapport
// reports an error when four times the reply takes more than five times as long (the
// answer links and lookups must stay linear).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "rapport_temps.h"

#include <cstdint>
#include <string>
#include <vector>

#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "app_records/UnitAppProjects.h"
#include "app_records/UnitAppProjectsJSON.h"
#include "platform/string_list.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int kQuestionsParForme = 40;
constexpr int kFormesParLot = 8;  // the four sheet forms and four others
constexpr int kOuvertures = 10;

struct t_formeBench {
  const char* cle;
  std::vector<const char*> questions;
};

const t_formeBench kFormes[] = {
    {"Boat",
     {"Boat_Comments", "Boat_RigType", "Boat_I", "Boat_J", "Boat_P", "Boat_E", "Boat_MastBendLoaded",
      "Boat_MastRakeEvaluationDist", "Boat_MastSpreaderNb", "Boat_Runner", "Boat_WaterlineToDeckAtMastPos",
      "Boat_HullMaxBeam"}},
    {"Mainsail",
     {"Mainsail_Comments", "Mainsail_P", "Mainsail_E", "Mainsail_MaxLeech", "Mainsail_BoomAngle",
      "Mainsail_CraneLength", "Mainsail_HeadLength"}},
    {"Genoa",
     {"Genoa_Comments", "Genoa_MaxHoistToTack", "Genoa_MaxHoistToFrontTrack", "Genoa_TackToFrontTrack",
      "Genoa_BoatAxisToFrontTrack", "Genoa_TackSet", "Genoa_DistRollerToClew"}},
    {"Asy",
     {"Asy_Comments", "Asy_HeadRefToMastBase", "Asy_TackRefToMastBase", "Asy_TackAttachToHeadAttach",
      "Asy_HeadAttachToClewAttach", "Asy_TackRefOffset"}},
};

// A reply of p_lots batches of forms; only the last batch holds the sheets' forms.
std::string ReponseJSON(int p_lots) {
  t_appJSON projet = {{"id", 1}, {"name", "Bench"}, {"boatName", "Boat"}, {"boatType", "Type"}};
  t_appJSON formes = t_appJSON::array();
  t_appJSON reponses = t_appJSON::array();
  int32_t idQuestion = 1, idReponse = 1;
  for (int lot = 0; lot < p_lots; ++lot) {
    for (int k = 0; k < kFormesParLot; ++k) {
      const bool feuille = lot == p_lots - 1 && k < 4;
      const std::string cle = feuille ? kFormes[k].cle : "Other" + std::to_string(k);
      const int32_t idForme = lot * kFormesParLot + k + 1;
      t_appJSON questions = t_appJSON::array();
      for (int q = 0; q < kQuestionsParForme; ++q) {
        const std::string cleQuestion = feuille && q < int(kFormes[k].questions.size())
                                            ? kFormes[k].questions[size_t(q)]
                                            : cle + "_Extra" + std::to_string(q);
        questions.push_back({{"id", idQuestion}, {"name", cleQuestion}, {"brevixData", cleQuestion + " (mm)"}});
        reponses.push_back({{"id", idReponse++},
                            {"jsonValue", std::to_string(1000 + q * 10)},
                            {"projectForm", {{"id", idForme}}},
                            {"question", {{"id", idQuestion}}}});
        ++idQuestion;
      }
      formes.push_back({{"id", idForme},
                        {"sailmakerForm",
                         {{"id", idForme},
                          {"form", {{"id", idForme}, {"name", cle}, {"brevixData", cle}, {"questions", questions}}}}}});
    }
  }
  projet["projectForms"] = formes;
  projet["responses"] = reponses;
  return projet.dump();
}

t_AppForm* FormeDeCle(const t_AppProject& p, const char* p_cle) {
  for (int32_t i = 0; i < p.f_AppFormList.Count(); ++i)
    if (p.f_AppFormList.GetForm(i)->f_BrevixData == p_cle) return p.f_AppFormList.GetForm(i);
  return nullptr;
}

// Opens the reply kOuvertures times; returns the number of answers no sheet took.
int64_t Ouvrir(const std::string& p_reponse) {
  int64_t orphelines = 0;
  for (int i = 0; i < kOuvertures; ++i) {
    t_appJSON json;
    if (!ParseAppJSON(p_reponse, json)) return 0;
    t_AppProject app;
    LoadAppProjectFromJSON(&json, app);
    t_AppForm* boatForm = FormeDeCle(app, "Boat");
    t_BoatGenOD boat;
    t_GvKwoOD gv;
    t_GeKwoOD ge;
    t_AsyKwoOD asy;
    boat.FillWithAppProject(&app, boatForm, nullptr);
    gv.FillWithAppProject(&app, FormeDeCle(app, "Mainsail"), boatForm);
    ge.FillWithAppProject(&app, FormeDeCle(app, "Genoa"), boatForm);
    asy.FillWithAppProject(&app, FormeDeCle(app, "Asy"), boatForm);
    for (const char* cle : {"Boat", "Mainsail", "Genoa", "Asy"}) {
      TStringList l;
      app.f_AppReponseList.FillListReponsesNotUsedInBrevix(l, FormeDeCle(app, cle));
      orphelines += l.Count();
    }
  }
  return orphelines;
}

void BM_Ouvrir(benchmark::State& state) {
  const std::string reponse = ReponseJSON(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Ouvrir(reponse));
}
BENCHMARK(BM_Ouvrir)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  const std::string petite = ReponseJSON(1), grande = ReponseJSON(4);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return Ouvrir(petite); }, [&] { return Ouvrir(grande); }, "a reply gave no project");
  if (rapport > kRapportMax) state.SkipWithError("four times the reply takes more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
