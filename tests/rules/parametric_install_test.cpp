// The variable-list procedures installed into the sail's parametric service, seen through
// the sail objects that call it.

#include "rules/parametric_install.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/zone_variables.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/parametric_service.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace parametric_install_test {

// Checks how named variables and formulas pass between the sail's objects and a shared table. The
// fixture installs the service's procedures before a test and resets them afterwards, since the
// service is reached through a global call. Objects first add their variables to the table as
// parallel lists; the same lists are then read to work out formulas and write values back into the
// objects. Renaming comes last and edits the stored names and formula texts.
class ServiceParametrique : public ::testing::Test {
protected:
  void SetUp() override { InstallerServiceParametrique(); }
  void TearDown() override { ResetParametricService(); }
};

// A collecting table that is then read as the resolving one.
struct Table {
  TStringList noms, textes, usedBy;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandes, depuisFormule, visibles;
  t_liste_liste_reels valeursUsers;
  t_liste_liste_Boolean dansFormule;
  // Hands out pointers to the table's own lists, in the fixed order of the collecting structure.
  // The table must therefore outlive the returned object, and whatever is collected is there for
  // Resolution to read.
  t_VariableTableCollect Collecte() {
    return {&noms, &valeurs, &textes, &types, &unites, &grandes, &depuisFormule, &visibles, &usedBy, &valeursUsers,
            &dansFormule};
  }
  t_VariableTableResolve Resolution() { return {&noms, &valeurs, &textes, nullptr, nullptr, &types}; }
  int32_t ligne(const std::string& p_nom) const { return noms.IndexOf(p_nom); }
};

TEST_F(ServiceParametrique, IntermediateVariablesCollectResolveAndRename) {
  EXPECT_TRUE(ParametricService().IsFormulaParam(" =1"));
  std::string nom;
  bool coche = false;
  // The blanks round the name are dropped, and the 1 after the first bar sets the flag. The flag
  // starts false, so a true result must come from the text.
  ParametricService().SplitParamVariableAndFlag(" Luff2 |1|x", nom, coche);
  EXPECT_EQ(nom, "Luff2");
  EXPECT_TRUE(coche);

  t_FormulaIntermediateVar profondeur;
  profondeur.f_InterVarName = "Depth";
  profondeur.f_InterVarValue = 0.25f;
  profondeur.f_InterVarValueText = "0.25";
  profondeur.f_InterVarType = TM_SANSUNITE;
  t_FormulaIntermediateVar double_;
  double_.f_InterVarName = "Twice";
  // With Depth at 0.25 this gives 0.25 × 2 = 0.5, plus 1 because 0.25 is above 0.2, so 1.5.
  double_.f_InterVarFormula = "=[Depth]*2+IfC('[Depth]>0.2', 1, 0)";
  double_.f_InterVarType = TM_SANSUNITE;

  Table t;
  profondeur.FillVariableList(t.Collecte(), "ZoneA_Depth");
  double_.FillVariableList(t.Collecte(), "ZoneA_Twice");
  ASSERT_EQ(t.noms.Lines(), (std::vector<std::string>{"Depth", "Twice", double_.f_InterVarFormula}));
  // Depth keeps a single row with both users joined in its text. The second user reaches it
  // through a formula, which the flag at index 1 records.
  EXPECT_EQ(t.usedBy[0], "ZoneA_Depth|;|ZoneA_Twice");
  EXPECT_TRUE(t.dansFormule.GET_valeur(0)->GET_valeur(1));

  bool recalcul = false;
  ASSERT_TRUE(double_.UpdateVariables(t.Resolution(), recalcul));
  EXPECT_FLOAT_EQ(double_.f_InterVarValue, 1.5f);
  EXPECT_EQ(double_.f_InterVarValueText, "1.500");
  // The part added after the bar carries Depth's value and text, 0.25000 and 0.25, not the
  // formula's own result of 1.5.
  EXPECT_EQ(double_.f_InterVarFormula, "=[Depth]*2+IfC('[Depth]>0.2', 1, 0)|UNDEFINED;0.25000;0.25;Small");
  // The value is written back into the table's row of the variable.
  EXPECT_FLOAT_EQ(t.valeurs.GET_valeur(t.ligne("Twice")), 1.5f);

  profondeur.RenameVariable("Depth", "Draft");
  double_.RenameVariable("Depth", "Draft");
  EXPECT_EQ(profondeur.f_InterVarName, "Draft");
  // Both references change, including the one inside the quoted condition, while the added part
  // stays as it was.
  EXPECT_EQ(double_.f_InterVarFormula, "=[Draft]*2+IfC('[Draft]>0.2', 1, 0)|UNDEFINED;0.25000;0.25;Small");
}

TEST_F(ServiceParametrique, ADamagedFormulaKeepsTheStoredValue) {
  t_FormulaIntermediateVar v;
  v.f_InterVarFormula = "=[Depth]/0";
  v.f_InterVarValue = 0.7f;
  Table t;
  // The lists are read by row, so a name needs its value, text and type at the same index.
  t.noms.Add("Depth");
  t.valeurs.Ajouter(0.25f);
  t.textes.Add("0.25");
  t.types.ajouter(TM_SANSUNITE);
  bool recalcul = false;
  // Division by zero makes the update return false. The old 0.7 stays, and nothing is added to the
  // formula text.
  EXPECT_FALSE(v.UpdateVariables(t.Resolution(), recalcul));
  EXPECT_FLOAT_EQ(v.f_InterVarValue, 0.7f);
  EXPECT_EQ(v.f_InterVarFormula, "=[Depth]/0");
}

TEST_F(ServiceParametrique, TheSailResolvesItsLayoutSettings) {
  testsupport::VoileMouleTest s(testsupport::FlatSailDesign(), {}, testsupport::GrilleTroisPatches(0.05f));
  t_VoileSk& v = *s.voile;
  v.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&v, 1);
  v.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&v, 0);
  t_arbre_zones& lattes = *v.PlanDeLattes()->arbre_zones();
  t_arbre_zones& coupe = *v.PlanDeCoupe()->arbre_zones();
  lattes.f_reglages.f_VariableLeechHemming = "Hem|1";
  lattes.f_reglages.f_LeechHemming = 0.01f;
  // The reference is written hem while the variable is Hem, so finding its value must ignore case.
  coupe.f_reglages.f_VariableLeechHemming = "=[hem]*2|LENGTH;0.00000;0;Small";
  coupe.f_reglages.f_VariableFootHemming = "hem";

  TStringList noms, textes, nonCoches;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandes, depuisFormule, visibles;
  v.FillVariableListVSK(noms, valeurs, textes, types, unites, grandes, &depuisFormule, &visibles, &nonCoches,
                        nullptr, nullptr, nullptr, nullptr);
  const int32_t hem = noms.IndexOf("Hem");
  ASSERT_GE(hem, 0);
  EXPECT_FLOAT_EQ(valeurs.GET_valeur(hem), 0.01f);
  EXPECT_GE(noms.IndexOf(coupe.f_reglages.f_VariableLeechHemming), 0);

  // Value and text are changed together, since both are copied into the formula's added part.
  // Doubling 0.03 then gives 0.06 for the leech, while the foot takes 0.03 directly.
  valeurs.SET_valeur(hem, 0.03f);
  textes.SetStrings(hem, "30");
  v.UpdateVariables(noms, valeurs, textes, nullptr, &nonCoches, &types);
  EXPECT_FLOAT_EQ(coupe.f_reglages.f_LeechHemming, 0.06f);
  EXPECT_FLOAT_EQ(coupe.f_reglages.f_FootHemming, 0.03f);
  EXPECT_EQ(coupe.f_reglages.f_VariableLeechHemming, "=[hem]*2|LENGTH;0.03000;30;Small");

  zone_variables::RenameVariable(coupe, "Hem", "Ourlet");
  zone_variables::RenameVariable(lattes, "Hem", "Ourlet");
  // The flag after the bar survives the renaming.
  EXPECT_EQ(lattes.f_reglages.f_VariableLeechHemming, "Ourlet|1");
  // Inside brackets hem is renamed although its case differs from Hem.
  EXPECT_EQ(coupe.f_reglages.f_VariableLeechHemming, "=[Ourlet]*2|LENGTH;0.03000;30;Small");
  EXPECT_EQ(coupe.f_reglages.f_VariableFootHemming, "hem");  // a reference is renamed only when its case matches
}

}  // namespace parametric_install_test
