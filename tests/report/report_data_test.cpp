// The report's shared tables: the material table, panel-number texts and classes, the
// sail measurements with the rules text, and the batten/reef/stripe rows.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/gauge_parameters.h"
#include "foundation/UnitConversionUnite.h"
#include "report/report_data.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace report_data_test {

// The quantity defaults to 1, so the short form {name, group} stands for a single panel.
struct t_panneauTest {
  std::string nom;
  std::string groupe;
  int32_t quantite = 1;
};

// Keeps the given order, which matters because the table numbers panels by their position from 1
// and not by their name: in ClassesByNamePrefix panel 1 is the one named "P2_4".
std::unique_ptr<t_ListeDescriptionsPanneaux> descriptions(const std::vector<t_panneauTest>& p_panneaux) {
  auto liste = std::make_unique<t_ListeDescriptionsPanneaux>();
  for (const t_panneauTest& p : p_panneaux) {
    auto d = std::make_unique<t_descriptionPanneau>();
    d->nomPanneau = p.nom;
    d->groupTissu = p.groupe;
    d->quantitePanneau = p.quantite;
    liste->ajouter(std::move(d));
  }
  return liste;
}

// Three panels, "Mylar" (red) on 1 and 3, "Dacron" (blue) on 2.
struct TableMatieres : ::testing::Test {
  std::unique_ptr<t_ListeDescriptionsPanneaux> panneaux =
      descriptions({{"1", "Mylar"}, {"2", "Dacron"}, {"3", "Mylar"}});
  t_listeGroupTissu groupes;
  void SetUp() override {
    // Red is 0x0000FF and blue 0xFF0000, so the red component sits in the low byte of a colour.
    groupes.Ajouter({"Mylar", "m", "Red", 0x0000FF});
    groupes.Ajouter({"Dacron", "d", "Blue", 0xFF0000});
  }
};

// The table's vectors run in parallel, one index per material. Sorting puts Dacron at 0 although
// Mylar is used first, and the panel numbers and colours have to move with the names.
TEST_F(TableMatieres, WithMaterialNamesSortsByName) {
  t_tableMatieres table;
  table.ConstruireTableMatieres(panneaux.get(), &groupes, /*p_utiliserNomMatiere=*/true);
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.f_nomsGroupes, (std::vector<std::string>{"Dacron", "Mylar"}));
  EXPECT_EQ(table.f_nomsAffiches, (std::vector<std::string>{"Dacron", "Mylar"}));
  EXPECT_EQ(table.f_numerosPanneaux[0], (std::vector<int32_t>{2}));
  EXPECT_EQ(table.f_numerosPanneaux[1], (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(table.f_couleurs[0], 0xFF0000u);
  EXPECT_EQ(table.CouleurMatiere("Mylar"), 0x0000FFu);
  // A name the table does not hold gives white, not an error.
  EXPECT_EQ(table.CouleurMatiere("Kevlar"), kCouleurBlanche);
}

// Mylar is met first, on panel 1, and becomes "[1]"; Dacron becomes "[2]". The real group names
// stay beside the labels, so the colour of panel 3 can still be found from Mylar.
TEST_F(TableMatieres, WithoutMaterialNamesLabelsInOrderOfFirstUse) {
  t_tableMatieres table;
  table.ConstruireTableMatieres(panneaux.get(), &groupes, /*p_utiliserNomMatiere=*/false);
  EXPECT_EQ(table.f_nomsGroupes, (std::vector<std::string>{"Mylar", "Dacron"}));
  EXPECT_EQ(table.f_nomsAffiches, (std::vector<std::string>{"[1]", "[2]"}));
  std::string texte;
  uint32_t couleur = 0;
  table.EtiquetteMatierePanneau(3, texte, couleur);
  EXPECT_EQ(texte, "[1]");
  EXPECT_EQ(couleur, 0x0000FFu);
}

// A group used by a panel but missing from the group list keeps its row and its name and is
// printed in white.
TEST_F(TableMatieres, UnknownGroupIsWhiteAndPanelZeroIsEmpty) {
  auto avecInconnu = descriptions({{"1", "Mylar"}, {"2", "Kevlar"}});
  t_tableMatieres table;
  table.ConstruireTableMatieres(avecInconnu.get(), &groupes, true);
  EXPECT_EQ(table.CouleurMatiere("Kevlar"), kCouleurBlanche);
  std::string texte = "x";
  uint32_t couleur = 0;
  table.EtiquetteMatierePanneau(2, texte, couleur);
  EXPECT_EQ(texte, "Kevlar");
  EXPECT_EQ(couleur, kCouleurBlanche);
  // The list has two panels, so 0, -1 and 3 lie outside it. The text still holds "Kevlar" from the
  // call above and the colour is set to 0 each time, so the call must write both outputs itself.
  for (int32_t n : {0, -1, 3}) {
    couleur = 0;
    table.EtiquetteMatierePanneau(n, texte, couleur);
    EXPECT_EQ(texte, "") << n;
    EXPECT_EQ(couleur, kCouleurBlanche) << n;
  }
}

// Numbers are sorted, then neighbours with the same quantity are joined. {3, 1, 2, 5} becomes 1,
// 2, 3, 5: the first three form "1-3", and panel 5, with quantity 2, stands apart as "(5)x2".
// Panels 8 and 9 share quantity 2 and give "(8-9)x2".
TEST(NumerosPanneaux, RunsAndQuantities) {
  auto panneaux = descriptions(
      {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", "", 2}, {"6", ""}, {"7", ""}, {"8", "", 2}, {"9", "", 2}});
  t_tableMatieres table;
  // A null group list is accepted; the quantities used here come from the panel descriptions.
  table.ConstruireTableMatieres(panneaux.get(), nullptr, false);
  const struct {
    std::vector<int32_t> numeros;
    const char* texte;
  } cas[] = {
      {{3, 1, 2, 5}, "1-3 (5)x2"},
      {{4, 5, 7}, "4 (5)x2 7"},
      {{6, 7}, "6-7"},
      {{7, 8, 9}, "7 (8-9)x2"},
      {{}, ""},
  };
  for (const auto& c : cas) EXPECT_EQ(table.TexteNumerosPanneaux(c.numeros), c.texte);

  // Building again replaces the earlier content. Panel 5 now has quantity 1, so {4, 5, 7} gives
  // "4-5 7" where the difference in quantity kept 4 and 5 apart before.
  auto simples = descriptions({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}});
  table.ConstruireTableMatieres(simples.get(), nullptr, false);
  EXPECT_EQ(table.TexteNumerosPanneaux({4, 5, 7}), "4-5 7");
}

// The prefix up to "_" decides: "PZ" gives class 1, another "P" prefix class 2, and a name without
// such a prefix class 0. The filter takes panel numbers, looks up their names and returns them in
// ascending order, so {4, 3, 2, 1} with class 0 gives {2, 4}.
TEST(NumerosPanneaux, ClassesByNamePrefix) {
  EXPECT_EQ(ClassePanneau("PZ3_12"), 1);
  EXPECT_EQ(ClassePanneau("P2_4"), 2);
  EXPECT_EQ(ClassePanneau("12"), 0);
  EXPECT_EQ(ClassePanneau("P12"), 0);  // no "_": no prefix
  auto panneaux = descriptions({{"P2_4", ""}, {"12", ""}, {"PZ3_12", ""}, {"13", ""}});
  t_tableMatieres table;
  table.ConstruireTableMatieres(panneaux.get(), nullptr, false);
  EXPECT_EQ(table.FiltrerPanneauxParClasse({4, 3, 2, 1}, 0), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(table.FiltrerPanneauxParClasse({4, 3, 2, 1}, 1), (std::vector<int32_t>{3}));
  EXPECT_EQ(table.FiltrerPanneauxParClasse({4, 3, 2, 1}, 2), (std::vector<int32_t>{1}));
}

// A rule set answering from a table: "Luff" a length, "Twist" with its own text, "Bad"
// failing, "Note" a kind-5 value without text.
struct t_reglesTest : t_interfaceGaugeParameters {
  t_vect3 RetournePoint(const std::string&, bool& pv_erreur) override {
    pv_erreur = true;
    return {};
  }
  // "Bad" leaves before the outputs are touched. The other names start from cleared strings and a
  // length of 12.5, so a text or unit left by the previous rule cannot leak into the next one.
  bool RetourneValeurGauge(const std::string& p_nom, std::string& pv_texte, std::string&, std::string&,
                           std::string& pv_uniteFormule, t_TypeMesure& pv_type, double& pv_valeur) override {
    if (p_nom == "Bad") return false;
    pv_texte.clear();
    pv_uniteFormule.clear();
    pv_type = TM_LONGUEUR;
    pv_valeur = 12.5;
    if (p_nom == "Twist") pv_texte = "high";
    if (p_nom == "Note") pv_type = t_TypeMesure(5);
    if (p_nom == "Girth") pv_uniteFormule = "%";
    return true;
  }
};

// The leech runs from drisse to ecoute, sqrt(4 * 4 + 10 * 10) = sqrt(116). From corne to ecoute
// the horizontal part is 4 - 1 = 3, which gives sqrt(109).
t_triangle triangleTest() {
  t_triangle t;
  t.amure = {0, 0, 0};
  t.drisse = {0, 10, 0};
  t.ecoute = {4, 0, 0};
  t.corne = {1, 10, 0};
  return t;
}

TEST(MesuresVoile, DistancesAndAnglesInDegrees) {
  t_sourceMesures source;
  // The angles are not computed from the triangle: they are taken from the source in this fixed
  // order and turned into degrees. The head length is also passed through, 1.5 here although the
  // triangle's own head measures 1.
  const double radians[5] = {0.5, 1.25, 0.1, 2.0, 3.0};
  std::copy(radians, radians + 5, source.anglesRadians);
  source.longueurCorne = 1.5;
  const t_mesuresVoile m = CalculerMesuresVoile(triangleTest(), source);
  EXPECT_NEAR(m.luff, 10, 1e-9);
  EXPECT_NEAR(m.leech, std::sqrt(116.0), 1e-6);
  EXPECT_NEAR(m.clewToPeak, std::sqrt(109.0), 1e-6);
  EXPECT_NEAR(m.foot, 4, 1e-9);
  EXPECT_NEAR(m.headToPeak, 1, 1e-9);
  const double degres[5] = {m.angleClew, m.angleTack, m.angleHeadFwd, m.angleHeadAft, m.angleHead};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(degres[i], radians[i] * 57.295779513082320877, 1e-9) << i;
  EXPECT_EQ(m.longueurCorne, 1.5);
}

// With no rule set, the default lines follow an introduction and a line break, joined by six
// spaces, and the reference reads "none".
TEST(MesuresVoile, WithoutRulesGivesTheDefaultText) {
  t_sourceMesures source;
  source.lignesDefaut = {"Luff = 10 m", "Foot = 4 m"};
  const t_mesuresVoile m = CalculerMesuresVoile(triangleTest(), source);
  EXPECT_EQ(m.texteRegles,
            "No measurement rules defined. Here are the default measurements:\r\nLuff = 10 m      Foot = 4 m");
  EXPECT_EQ(m.texteReference, "Ref.: none.");
}

TEST(MesuresVoile, RulesTextJoinsTheValues) {
  t_reglesTest regles;
  t_sourceMesures source;
  source.parametres = &regles;
  for (const char* nom : {"Luff", "Bad", "Note", "Twist", "Girth"}) regles.f_nomsPolygoneUsedForGauge.Add(nom);
  regles.f_filePathGauge = "/rules/ORC 2024.rul";
  // Multiplying by 10 makes the formatter visible in the result: 12.5 is printed as 125 only if
  // the value went through it.
  source.formaterValeur = [](t_TypeMesure, double v) { return std::to_string(int(v * 10)); };
  source.symboleUnite = [](t_TypeMesure) { return std::string("m"); };
  const t_mesuresVoile m = CalculerMesuresVoile(triangleTest(), source);
  // "Bad" fails and is written without spaces, "Note" has no text for its kind and is left out,
  // and "Twist" shows its own text without a unit. "Girth" takes the rule's unit "%" in place of
  // the symbol "m".
  EXPECT_EQ(m.texteRegles, "Luff = 125 m      Bad=Error      Twist = high      Girth = 125 %");
  // The reference is the rule file's name without folder or extension.
  EXPECT_EQ(m.texteReference, "Ref.: ORC 2024");
}

// An index past the end appends: 5 on the empty list lands at 0, and 1 then lands at 1. Later
// changes to the local variable leave the first entry as it was, so elements are stored by copy.
TEST(ListeInfoLatteRisBV, SetPastTheEndAppendsAndGetCopies) {
  t_ListeInfoLatteRisBV liste;
  t_infoLatteRisBV latte;
  latte.nom = "B1";
  latte.valeurs[6] = 7;
  liste.set_element(5, latte);
  latte.genre = 1;
  latte.nom = "R1";
  liste.set_element(1, latte);
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(0).nom, "B1");
  EXPECT_EQ(liste.get_element(0).valeurs[6], 7);
  EXPECT_EQ(liste.get_element(1).genre, 1);
  // An index inside the list replaces the entry and leaves the count alone.
  liste.set_element(0, latte);
  EXPECT_EQ(liste.get_element(0).nom, "R1");
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

}  // namespace report_data_test
