// Evaluating production-details lists of 100 and 400 items, each value formula with one
// material variable (the libraries are read again for each), one sail variable and one
// reference to the item before: four times the items should take at most five times as long.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "rapport_temps.h"
#include "report/production_details_evaluation.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace {

// Times the evaluation of a chain of numeric items at two sizes, in one shared setting, and
// reports an error when the longer chain costs too much. Monde writes a materials library to a
// temporary folder, creates the global software object and supplies it with one sail. Evaluer then
// builds a fresh list, has the software evaluate it and counts the values equal to a known result.
// Monde must outlive the evaluations, because the hook that returns the sail points into it.
constexpr int kPetit = 100;
constexpr int kGrand = 400;
constexpr int kLignesBibliotheque = 500;
constexpr double kRapportMax = 5;

struct Monde {
  std::string dossier;
  t_VoileSk voile;
  TStringList noms, textes;
  t_liste_reels valeurs;
  t_listeTypeMesure types;

  Monde() {
    dossier = (std::filesystem::temp_directory_path() / "prod_details_eval_bench").string();
    std::filesystem::create_directories(dossier);
    const std::string bibliotheque = dossier + "/Materials.csv";
    std::ofstream f(bibliotheque);
    // The last field is the weight, 150 + i % 100, so Cloth 499, the last row, weighs 249.
    for (int i = 0; i < kLignesBibliotheque; ++i)
      f << "Cloth " << i << ";Maker;Woven;Cat;1.4;White;Desc;;" << 150 + i % 100 << "\r\n";
    // Closed here so that the rows are flushed before the configuration gets the path; the stream
    // would otherwise stay open until the constructor ends.
    f.close();
    RegisterProductionDetailsTemplates();
    RegisterProductionDetailsEvaluation();
    CreateTrimoraSoftware();
    TrimoraSoftware->Config().Paths.MaterialsFile = bibliotheque;
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return &voile; };
    TrimoraSoftware->BuildProdDetailVariableCatalogue();
    voile.ListeGroupeTissu()->Ajouter({"Body", "Cloth 499", "White"});
    // The four lists run in step: entry 0 of each describes the single sail variable, Luff, a
    // length of 12.5.
    noms.Add("Luff");
    valeurs.Ajouter(12.5f);
    textes.Add("");
    types.ajouter(TM_LONGUEUR);
  }
  ~Monde() {
    // The hook captures this, so it is cleared before the sail member is destroyed.
    HoteLogiciel().f_OnGetCurrentVoileSk = nullptr;
    DiscardTrimoraSoftware();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignore;
    std::filesystem::remove_all(dossier, ignore);
  }

  std::unique_ptr<t_ListeElemSailProductionDetails> Liste(int p_nb) const {
    auto l = std::make_unique<t_ListeElemSailProductionDetails>();
    for (int i = 0; i < p_nb; ++i) {
      auto e = std::make_unique<t_ElemSailProductionDetails>();
      e->f_ID = "item" + std::to_string(i);
      e->f_datatype = t_ProductionDetailDataType::Numeric;
      e->f_value = "1";
      const std::string precedent = i == 0 ? "[PDT:*]" : "[PDT:item" + std::to_string(i - 1) + "]";
      // The product with 0 keeps the reference in the formula but adds nothing, so the result
      // expected of each item is 249 + 12.5 = 261.5.
      e->f_valueFormula = "[XLS:Material0SurfaceWeight] + [Sail:Luff] + " + precedent + " * 0";
      l->ajouter(std::move(e));
    }
    return l;
  }

  // The number of values written.
  int Evaluer(int p_nb) {
    auto liste = Liste(p_nb);
    TStringList erreurs;
    TrimoraSoftware->EvaluateProductionDetails(liste.get(), noms, valeurs, textes, types, nullptr, nullptr, "",
                                               erreurs);
    // Items start at "1", so one left unevaluated is not counted.
    int ecrits = 0;
    for (int i = 0; i < liste->Count(); ++i)
      if (liste->get_ElemSailProductionDetails(i)->f_value == "261.50") ++ecrits;
    return erreurs.Count() == 0 ? ecrits : 0;
  }
};

void BM_Rapport(benchmark::State& state) {
  Monde monde;
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return monde.Evaluer(kPetit); }, [&] { return monde.Evaluer(kGrand); },
      "a list evaluated with errors or wrong values");
  if (rapport > kRapportMax) state.SkipWithError("four times the items take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
