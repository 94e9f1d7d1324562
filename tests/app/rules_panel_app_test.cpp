// The measurement-rules panel of the main window on a project whose rules measure a
// geodesic, the sail's widest section and a formula: each line shows a value, none an
// error.

#include <gtest/gtest.h>

#include <QListWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"
#include "support/locale_free_numbers.h"

namespace rules_panel_app_test {

// Kind 0 between two corners, kind 4 without inputs, kind 5 over the widest section.
std::vector<std::string> reglesGeodesiques() {
  return {"Geodesic rules", "v1", "3", "#1", "0{Tack<Clew}{[Tack Clew]}", "#2", "4{}{SMW1<SMW2<[SMW]}", "#3",
          "5{[SMW]*2}{TwiceSMW<m<LENGTH}", "#Measurements", "[Tack Clew]<[SMW]<TwiceSMW", "#Points", "",
          "#ConfigName", "Sample", "#NbLoops", "1", "#AdjustementsCount", "0", "#Adjustements", "#Alerts", "0"};
}

class PanneauRegles : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  std::vector<std::string> lignes() {
    std::vector<std::string> v;
    QListWidget* liste = fenetre().FormVisu()->ListBoxGaugeVS;
    for (int i = 0; i < liste->count(); ++i) v.push_back(liste->item(i)->text().toStdString());
    return v;
  }
};

std::string ligneDe(const std::vector<std::string>& p_lignes, const std::string& p_nom) {
  for (const std::string& l : p_lignes)
    if (l.rfind(p_nom + " = ", 0) == 0) return l;
  return {};
}

}  // namespace rules_panel_app_test

using namespace rules_panel_app_test;

TEST_F(PanneauRegles, GeodesicWidestSectionAndFormulaShowValues) {
  testsupport::SampleProjectOptions options;
  options.rulesText = reglesGeodesiques();
  const std::string chemin = folder / "regles.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(chemin, options));

  ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
  TFormVisuSkeleton& visu = *fenetre().FormVisu();
  if (visu.f_MRulesMasquees) visu.TBXItemMRules->trigger();
  const std::vector<std::string> v = lignes();
  SCOPED_TRACE(testing::PrintToString(v));
  for (const char* nom : {"[Tack Clew]", "[SMW]", "TwiceSMW"}) {
    const std::string l = ligneDe(v, nom);
    EXPECT_FALSE(l.empty()) << nom;
    EXPECT_EQ(l.find("Error"), std::string::npos) << l;
  }
  // The formula doubles the widest section.
  const double smw = testsupport::ReelC(ligneDe(v, "[SMW]").substr(std::string("[SMW] = ").size()));
  const double deux = testsupport::ReelC(ligneDe(v, "TwiceSMW").substr(std::string("TwiceSMW = ").size()));
  EXPECT_GT(smw, 0);
  EXPECT_NEAR(deux, 2 * smw, 2e-3);
}

// The panel fills again at every refresh (shown again, new units, project options); the
// rules are evaluated again only when the sail or the rules changed since.
TEST_F(PanneauRegles, RefreshEvaluatesTheRulesOnlyAfterASailChange) {
  testsupport::SampleProjectOptions options;
  options.rulesText = reglesGeodesiques();
  const std::string chemin = folder / "regles.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(chemin, options));
  ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
  TFormVisuSkeleton& visu = *fenetre().FormVisu();
  t_gaugeParameters* regles = fenetre().f_document.GetGaugeParameters();
  ASSERT_NE(regles, nullptr);
  auto rafraichir = [&] {
    if (!visu.f_MRulesMasquees) visu.TBXItemMRules->trigger();
    visu.TBXItemMRules->trigger();
    ASSERT_FALSE(visu.f_MRulesMasquees);
  };
  rafraichir();
  const int64_t evaluations = regles->evaluationCount();
  const std::vector<std::string> avant = lignes();
  const std::string cordeAvant = ligneDe(avant, "[Tack Clew]");
  ASSERT_FALSE(cordeAvant.empty()) << testing::PrintToString(avant);

  rafraichir();
  rafraichir();
  EXPECT_EQ(regles->evaluationCount(), evaluations);
  EXPECT_EQ(lignes(), avant);

  // The clew moved 10 % further from the tack: the foot chord grows.
  t_VoileSk* voile = fenetre().f_document.GetVoileCourante();
  ASSERT_NE(voile, nullptr);
  t_triangle t = voile->skeleton()->GetTriangle();
  for (int i = 0; i < 3; ++i) t.ecoute[i] = t.amure[i] + 1.1f * (t.ecoute[i] - t.amure[i]);
  voile->skeleton()->SetTriangle(t);
  voile->invaliderVSk(/*p_reconstruire=*/true, /*p_ForcerReconstructionPlanLattes=*/false);
  rafraichir();
  EXPECT_EQ(regles->evaluationCount(), evaluations + 1);
  const std::string cordeApres = ligneDe(lignes(), "[Tack Clew]");
  const auto valeur = [](const std::string& p_ligne) {
    return testsupport::ReelC(p_ligne.substr(std::string("[Tack Clew] = ").size()));
  };
  EXPECT_NEAR(valeur(cordeApres), 1.1 * valeur(cordeAvant), 0.02 * valeur(cordeAvant)) << cordeApres;
  rafraichir();
  EXPECT_EQ(regles->evaluationCount(), evaluations + 1);
}
