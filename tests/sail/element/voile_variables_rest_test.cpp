// The sail's variables, continued: the measurements' shared intermediate results, the
// order of the variable update and its rebuilds, and the references of every source.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/UnitPreNestingData.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/element/voile_bords_communs.h"
#include "sail/parametric_service.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace voile_variables_rest_test {

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// With margins, as a sail's mould has: points of the outline lie over the surface.
testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  o.margeBas = o.margeHaut = o.margeGauche = o.margeDroite = 0.05f;
  return o;
}

const std::vector<std::string> kNomsGeneres = {"Luff",
                                               "Leech",
                                               "Foot",
                                               "FootGeo",
                                               "Head",
                                               "SHW",
                                               "LP",
                                               "MouldArea",
                                               "TackAngle",
                                               "ClewAngle",
                                               "HeadFwdAngle",
                                               "HeadAftAngle",
                                               "HeadAngle",
                                               "GeometryTackAngle",
                                               "GeometryClewAngle",
                                               "GeometryHeadFwdAngle",
                                               "GeometryHeadAftAngle",
                                               "GeometryHeadAngle",
                                               "CurveLength",
                                               "CurveChordLength",
                                               "ElementLength",
                                               "SailOrientation",
                                               "BluePtEdgeDevLength",
                                               "RedPtEdgeDevLength",
                                               "CurveAngleVsOutlineAtBluePt",
                                               "CurveAngleVsOutlineAtRedPt"};

// ---- Shared intermediate results of the measured variables

// Every mould geodesic asked, answered straight.
std::vector<std::pair<t_vect3, t_vect3>>& GeodesiquesDemandees() {
  static std::vector<std::pair<t_vect3, t_vect3>> d;
  return d;
}
std::unique_ptr<t_polygone_3d> GeodesiqueComptee(const t_vect3& a, const t_vect3& b) {
  GeodesiquesDemandees().emplace_back(a, b);
  auto g = std::make_unique<t_polygone_3d>();
  g->ajouter(a);
  g->ajouter(b);
  return g;
}

struct GeodesiqueComptageInstallee {
  GeodesiqueComptageInstallee() {
    GeodesiquesDemandees().clear();
    voile_bords::s_geodesiqueMouleDeTest = &GeodesiqueComptee;
  }
  ~GeodesiqueComptageInstallee() { voile_bords::s_geodesiqueMouleDeTest = nullptr; }
};

// The flat sail with a batten ending on the leech at 3: its modified leech is a chain of
// two geodesics, which the counter sees.
struct VoileLatteSurChute {
  testsupport::VoileMouleTest s{testsupport::FlatSailDesign(), {}, Grille()};
  t_VoileSk& v = *s.voile;
  VoileLatteSurChute() {
    v.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&v, 1);
    t_arbre_zones& L = *v.PlanDeLattes()->arbre_zones();
    auto c = std::make_unique<testsupport::CoutureComptage>(&L, H_Batten);
    c->Poser({-5, 3, 0}, 40, {-4, 3, 0}, 40, {{-5, 3, 0}, {-4, 3, 0}});
    L.ajouter_couture(std::move(c));
    L.f_ListeInfosLatte = std::make_unique<t_liste_infosLatte>();
    L.f_ListeInfosLatte_ok = true;
    t_infoLatte info;
    info.indiceElem = 0;
    info.PosBordureDeb = info.PosBordureFin = info.PosChuteFin = -1;
    info.PosChuteDeb = 3;
    L.f_ListeInfosLatte->set_InfoLatte(0, info);
  }
  // The geodesics asked by one call computing the given variables (all when empty).
  int32_t Geodesiques(const std::vector<std::string>& p_aCalculer) {
    GeodesiquesDemandees().clear();
    TStringList noms, aCalculer;
    for (const std::string& n : p_aCalculer) aCalculer.Add(n);
    t_liste_reels valeurs;
    v.AjouterAutoGeneratedVars(noms, &valeurs, nullptr, nullptr, p_aCalculer.empty() ? nullptr : &aCalculer,
                               nullptr);
    EXPECT_EQ(valeurs.Count(), p_aCalculer.empty() ? 26 : int32_t(p_aCalculer.size()));
    return int32_t(GeodesiquesDemandees().size());
  }
};

TEST(VariablesGenereesPartagees, TheModifiedLeechIsBuiltOncePerCallForLeechAndSHW) {
  GeodesiqueComptageInstallee g;
  VoileLatteSurChute f;
  // The modified leech: clew to the batten's end, then on to the head.
  EXPECT_EQ(f.Geodesiques({"Leech"}), 2);
  // SHW builds the leech for its middle, then runs its own geodesic...
  ASSERT_EQ(f.Geodesiques({"SHW"}), 3);
  // ...from the middle of the mould luff to the middle of the modified leech.
  EXPECT_LT(Dist(GeodesiquesDemandees()[2].first, {-2.25f, 6, 0}), 1e-4);
  EXPECT_LT(Dist(GeodesiquesDemandees()[2].second, {-5, 6, 0}), 1e-4);
  // Asked together they share the leech: nothing is built twice.
  EXPECT_EQ(f.Geodesiques({"Leech", "SHW"}), 3);
  EXPECT_EQ(f.Geodesiques({"Luff", "Leech", "SHW"}), 3);
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
}

TEST(VariablesGenereesPartagees, AllAtOnceAskAsManyGeodesicsAsEachAloneLessTheSharedLeech) {
  GeodesiqueComptageInstallee g;
  VoileLatteSurChute f;
  int32_t seuls = 0;
  for (const std::string& n : kNomsGeneres) seuls += f.Geodesiques({n});
  const int32_t chute = f.Geodesiques({"Leech"});
  ASSERT_GT(chute, 0);
  EXPECT_EQ(f.Geodesiques({}), seuls - chute);
  // A later call measures afresh.
  EXPECT_EQ(f.Geodesiques({"Leech"}), chute);
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
}

// ---- Update and listing over every source

// One timeline of what the sail's update does: the texts the service resolves ("?" +
// text) and the calls into the zone trees ("reconstruire " + plan, "numeroter").
std::vector<std::string>& Deroulement() {
  static std::vector<std::string> d;
  return d;
}

// A service that lists every registration in the collecting table (with its used-by
// label), resolves the texts it was given values for, and asks for a recalculation
// whenever a text starting with "r" is resolved.
class ServiceDeroulement {
public:
  ServiceDeroulement() {
    instance() = this;
    Deroulement().clear();
    t_ParametricService s{};
    s.AddParamToVariableList = &ajouter;
    s.UpdateParamFromVariableList = &resoudre;
    InstallParametricService(s);
  }
  ~ServiceDeroulement() {
    ResetParametricService();
    instance() = nullptr;
  }
  std::map<std::string, float> valeurs;

private:
  static ServiceDeroulement*& instance() {
    static ServiceDeroulement* p = nullptr;
    return p;
  }
  static void ajouter(const std::string& p_texte, const std::string&, t_TypeMesure p_type, float p_valeur,
                      t_Unite p_unite, bool p_large, bool p_visible, const t_VariableTableCollect& t,
                      const std::string& p_reference) {
    t.p_variableList->Add(p_texte);
    t.p_defaultValues->Ajouter(p_valeur);
    t.p_defaultValuesText->Add(p_reference);
    t.p_typeMesureList->ajouter(p_type);
    t.p_uniteMesureList->ajouter(p_unite);
    t.p_UseLargeUnitList->ajouter(p_large);
    if (t.p_VarFromFormula) t.p_VarFromFormula->ajouter(false);
    if (t.p_VarVisible) t.p_VarVisible->ajouter(p_visible);
    if (t.p_usedBy) {
      t.p_usedBy->Add(p_reference);
      t.p_usedByValuesList->ajouter(std::make_unique<t_liste_reels>());
      t.p_usedByInFormulaList->ajouter(std::make_unique<t_liste_Boolean>());
    }
  }
  static bool resoudre(std::string& pv_texte, const t_VariableTableResolve&, float& pv_valeur, std::string&,
                       bool& pv_needRecalc) {
    Deroulement().push_back("?" + pv_texte);
    if (!pv_texte.empty() && pv_texte[0] == 'r') pv_needRecalc = true;
    auto it = instance()->valeurs.find(pv_texte);
    if (it == instance()->valeurs.end()) return false;
    pv_valeur = it->second;
    return true;
  }
};

// The flat sail with every plan and a nesting in its properties.
struct VoileToutesSources {
  testsupport::VoileMouleTest s{testsupport::FlatSailDesign(), {}, Grille()};
  t_VoileSk& v = *s.voile;
  t_PanelInfoListForNP* nesting = nullptr;
  VoileToutesSources() {
    v.InitPlans();
    if (!v.f_ProprietesVoile) v.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    t_proprietesVoile& P = *v.ProprietesVoile();
    if (!P.f_NestingPreviewList) P.f_NestingPreviewList = std::make_unique<t_NestingPreviewList>();
    auto n = std::make_unique<t_PanelInfoListForNP>();
    n->f_NestingId = "N1";
    nesting = n.get();
    P.f_NestingPreviewList->ajouter(std::move(n));
  }
  t_arbre_zones& Arbre(t_plan_de_coupe* p) { return *p->arbre_zones(); }
  std::string NomPlan(const t_plan_de_coupe* p) const {
    if (p == v.PlanDeLattes()) return "lattes";
    if (p == v.PlanDeCoupe()) return "coupe";
    if (p == v.PlanDePatches()) return "patches";
    if (p == v.PlanFibres()) return "fibres";
    if (p == v.PlanHabillage()) return "habillage";
    return "?";
  }
  void VariableIntermediaire(t_plan_de_coupe* p, const std::string& p_nom) {
    auto liste = std::make_unique<t_FormulaIntermediateVarList>();
    auto var = std::make_unique<t_FormulaIntermediateVar>();
    var->f_InterVarName = p_nom;
    liste->ajouter(std::move(var));
    Arbre(p).SetFormulaIntermediateVarList(std::move(liste));
  }
  // Runs the update with the journal of zone-tree calls on the timeline; the sail's
  // modified flag is noted when the renumbering is called.
  void MettreAJour(bool& pv_modifieAuNumerotage) {
    JournalAppelsArbre() = [&](const std::string& a, const t_plan_de_coupe* p) {
      if (a == "reconstruire") Deroulement().push_back("reconstruire " + NomPlan(p));
      else if (a == "numeroter") {
        Deroulement().push_back(a);
        pv_modifieAuNumerotage = v.VoileModified();
      }
    };
    TStringList noms, textes;
    t_liste_reels valeurs;
    v.SetVoileModified(false);
    v.UpdateVariables(noms, valeurs, textes, nullptr, nullptr, nullptr);
    JournalAppelsArbre() = nullptr;
  }
};

TEST(VariablesVoileDeroulement, IntermediatesThenPropertiesThenEveryPlanRebuiltThenRenumbered) {
  ServiceDeroulement service;
  service.valeurs = {{"I1", 1}, {"I2", 2}, {"w", 1.6f}, {"z1", 0.01f}, {"h", 0.02f}};
  VoileToutesSources f;
  f.VariableIntermediaire(f.v.PlanDeLattes(), "I1");
  f.VariableIntermediaire(f.v.PlanDeCoupe(), "I2");
  f.Arbre(f.v.PlanDeLattes()).f_VariableLeechHemming = "z1";
  f.Arbre(f.v.PlanDeCoupe()).f_VariableLeechHemming = "h";
  f.nesting->f_VariableMaterialWidth = "w";
  bool modifieAuNumerotage = true;
  f.MettreAJour(modifieAuNumerotage);

  // The intermediate pass takes values without rebuilding anything; a full pass reports a
  // change for every tree, so every plan is rebuilt, in the plans' order. A root takes its
  // intermediate variables again after everything else, in either pass.
  const std::vector<std::string> attendu{
      "?I1", "?I1", "?I2", "?I2",                           // intermediate variables
      "?w",                                                 // properties
      "?I1", "?z1", "?I1", "reconstruire lattes",           // full pass, battens
      "?I2", "?h",  "?I2", "reconstruire coupe",            // cutting
      "reconstruire patches", "reconstruire fibres", "reconstruire habillage",
      "numeroter"};
  EXPECT_EQ(Deroulement(), attendu);
  EXPECT_FLOAT_EQ(f.nesting->f_materialWidth, 1.6f);
  EXPECT_NEAR(f.Arbre(f.v.PlanDeLattes()).f_LeechHemming, 0.01f, 1e-6);
  EXPECT_NEAR(f.Arbre(f.v.PlanDeCoupe()).f_LeechHemming, 0.02f, 1e-6);
  // Marked modified once renumbered.
  EXPECT_FALSE(modifieAuNumerotage);
  EXPECT_TRUE(f.v.VoileModified());
}

TEST(VariablesVoileDeroulement, ATreeAskingForARecalculationIsUpdatedOnceMoreInEitherPass) {
  ServiceDeroulement service;
  service.valeurs = {{"rI", 1}, {"rh", 0.03f}};
  VoileToutesSources f;
  f.nesting->f_VariableMaterialWidth = "w";
  f.VariableIntermediaire(f.v.PlanDeLattes(), "rI");
  f.Arbre(f.v.PlanDeCoupe()).f_VariableLeechHemming = "rh";
  bool modifieAuNumerotage = true;
  f.MettreAJour(modifieAuNumerotage);

  // Once more, not until it stops asking; a rebuild for each full update.
  const std::vector<std::string> attendu{"?rI", "?rI", "?rI", "?rI",                                // intermediate
                                         "?w",                                                      // properties
                                         "?rI", "?rI", "reconstruire lattes",                       // full, battens
                                         "?rI", "?rI", "reconstruire lattes",                       // once more
                                         "?rh", "reconstruire coupe", "?rh", "reconstruire coupe",  // cutting
                                         "reconstruire patches", "reconstruire fibres",
                                         "reconstruire habillage", "numeroter"};
  EXPECT_EQ(Deroulement(), attendu);
  EXPECT_NEAR(f.Arbre(f.v.PlanDeCoupe()).f_LeechHemming, 0.03f, 1e-6);
}

TEST(VariablesVoileDeroulement, EverySourceIsListedUnderItsReference) {
  ServiceDeroulement service;
  VoileToutesSources f;
  f.nesting->f_VariableMaterialWidth = "f";
  const std::vector<std::pair<t_plan_de_coupe*, std::string>> plans{{f.v.PlanHabillage(), "a"},
                                                                     {f.v.PlanFibres(), "b"},
                                                                     {f.v.PlanDePatches(), "c"},
                                                                     {f.v.PlanDeCoupe(), "d"},
                                                                     {f.v.PlanDeLattes(), "e"}};
  for (const auto& [plan, nom] : plans) f.Arbre(plan).f_VariableFootHemming = nom;

  TStringList noms, textes, usedBy, nonTries;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean large;
  t_liste_liste_reels usedByValeurs;
  t_liste_liste_Boolean usedByFormule;
  f.v.FillVariableListVSK(noms, valeurs, textes, types, unites, large, nullptr, nullptr, nullptr, &usedBy,
                          &usedByValeurs, &usedByFormule, &nonTries);

  // Collected: the properties, then the battens, cutting, patches, fibres and finishing
  // plans' roots.
  const std::string S = kUsedByLabelSeparator;
  const std::vector<std::string> references{"SailProp_N1_materialWidth",
                                            "BattensLayout_ZoneA" + S + "FootHemming",
                                            "SeamsLayout_ZoneA" + S + "FootHemming",
                                            "PatchesLayout_ZoneA" + S + "FootHemming",
                                            "YarnsLayout_ZoneA" + S + "FootHemming",
                                            "DetailsLayout_ZoneA" + S + "FootHemming"};
  EXPECT_EQ(usedBy.Lines(), references);
  EXPECT_EQ(nonTries.Lines(), (std::vector<std::string>{"f", "e", "d", "c", "b", "a"}));
  // Sorted, each with what its source registered (the service keeps the label as text).
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(textes.Lines(), (std::vector<std::string>{references[5], references[4], references[3], references[2],
                                                      references[1], references[0]}));
  EXPECT_EQ(types.Count(), 6);
  EXPECT_EQ(valeurs.Count(), 6);
}

}  // namespace voile_variables_rest_test
