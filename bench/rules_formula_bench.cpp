// Resolving the parametric settings of the small test sail through the installed formula
// service: 100 and 400 formula settings (intermediate variables of the cutting plan's zone
// tree) over a table of the 26 built-in sail variables and 200 design variables.
// BM_Rapport resolves both sails in one run and reports an error when 400 settings take
// more than five times as long as 100. BM_EvaluationSurSubstitution reports an error when
// parsing and computing the formulas costs more than three times their substitution.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "rapport_temps.h"
#include "rules/parametric_install.h"
#include "rules/variable_formula_evaluator.h"
#include "rules/variable_lists.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/ke_zones.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;
constexpr double kEvaluationSurSubstitutionMax = 3;
constexpr int32_t kNbVariablesDessin = 200;

std::string Formule(int32_t i) {
  const auto var = [](int32_t k) { return "[Var" + std::to_string(k % kNbVariablesDessin) + "]"; };
  return "=" + var(i) + "*2+" + var(i * 7 + 3) + "/3-[Luff]*0.01+IfC('" + var(i * 13) + ">0.5', 1, 0)";
}

// The variable table: the built-in names first, then the design's variables.
struct TableVariables {
  TStringList noms, textes, nonCoches;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  TableVariables() {
    FillBuiltInSailVariableNames(noms);
    for (int32_t i = 0; i < kNbVariablesDessin; ++i) noms.Add("Var" + std::to_string(i));
    for (int32_t i = 0; i < noms.Count(); ++i) {
      const float v = 0.1f + 0.037f * float(i);
      valeurs.Ajouter(v);
      textes.Add(ReelToStrPoint(v));
      types.ajouter(TM_LONGUEUR);
    }
  }
};

struct Voile {
  testsupport::VoileMouleTest sail{testsupport::FlatSailDesign(), {}, testsupport::GrilleTroisPatches(0.05f)};
  TableVariables table;
  t_FormulaIntermediateVarList* vars = nullptr;

  explicit Voile(int32_t p_nbFormules) {
    InstallerServiceParametrique();
    t_VoileSk& v = *sail.voile;
    v.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&v, 0);
    auto liste = std::make_unique<t_FormulaIntermediateVarList>();
    for (int32_t i = 0; i < p_nbFormules; ++i) {
      auto var = std::make_unique<t_FormulaIntermediateVar>();
      var->f_InterVarFormula = Formule(i);
      var->f_InterVarType = TM_LONGUEUR;
      liste->ajouter(std::move(var));
    }
    vars = liste.get();
    v.PlanDeCoupe()->arbre_zones()->SetFormulaIntermediateVarList(std::move(liste));
  }
  // The number of settings that took a value.
  int32_t Resoudre() {
    sail.voile->UpdateVariables(table.noms, table.valeurs, table.textes, nullptr, &table.nonCoches, &table.types);
    int32_t n = 0;
    for (int32_t i = 0; i < vars->Count(); ++i) n += vars->get_element(i)->f_InterVarValue != 0 ? 1 : 0;
    return n;
  }
};

void BM_UpdateVariables(benchmark::State& state) {
  Voile v(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Resoudre());
}
BENCHMARK(BM_UpdateVariables)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Voile v100(100), v400(400);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return v100.Resoudre(); }, [&] { return v400.Resoudre(); }, "no setting took a value");
  if (rapport > kRapportMax) state.SkipWithError("400 formula settings take more than five times as long as 100");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(10);

// The substitution of 400 formulas, then the evaluation of the texts it gave.
void BM_EvaluationSurSubstitution(benchmark::State& state) {
  const TableVariables t;
  std::vector<std::string> formules, substituees;
  for (int32_t i = 0; i < 400; ++i) {
    formules.push_back(Formule(i).substr(1));
    t_VariableFormulaEvaluator e;
    e.FFormula = formules.back();
    e.ReplaceVariables(t.noms, &t.types, t.valeurs, &t.textes, &t.nonCoches);
    substituees.push_back(e.FFormula);
  }
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        size_t n = 0;
        for (const std::string& f : formules) {
          t_VariableFormulaEvaluator e;
          e.FFormula = f;
          e.ReplaceVariables(t.noms, &t.types, t.valeurs, &t.textes, &t.nonCoches);
          n += e.FFormula.size();
        }
        return n;
      },
      [&] {
        double somme = 0;
        for (const std::string& f : substituees) {
          t_VariableFormulaEvaluator e;
          e.FFormula = f;
          somme += e.ReturnResult();
        }
        return somme;
      },
      "a formula gave nothing");
  if (rapport > kEvaluationSurSubstitutionMax)
    state.SkipWithError("evaluating the formulas costs more than three times their substitution");
}
BENCHMARK(BM_EvaluationSurSubstitution)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
