// The production report's fibre rows: per-script rows with their numbering and "N/A"
// rule, the totals, the distinct mix rows, and the density counters' rows with their
// average, in the software object's units and always with ".".

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/fibres/rapport_fibres.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/catalogue_tapes.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/rw_StringSail.h"
#include "support/zone_fibres_fixture.h"

namespace rapport_fibres_test {

using arbre_zones_fixture::AjouterLayer;
using arbre_zones_fixture::Couper;
using arbre_zones_fixture::PlanCarre;

// The software object in metres (2 digits), grams (1 digit) and millimetres (1 digit).
struct Logiciel {
  // The constructor changes the units inside this object through the reference from Config(), so
  // the expected strings below depend on these digits and not on the defaults. Tests read them
  // back through soft.Config().Units.
  t_TrimoraSoftware soft;
  Logiciel() {
    t_configRecord& c = soft.Config();
    c.Units.Large = TU_M;
    c.Units.DigitsLarge = 2;
    c.Units.MassSmall = TU_MASS_GR;
    c.Units.DigitsMassSmall = 1;
    c.Units.Small = TU_MM;
    c.Units.DigitsSmall = 1;
  }
};

// Adds a script to the zone's own list and returns a raw pointer to it. The zone owns the script,
// so the pointer is good only while the zone keeps it. The lengths are in metres: 0.002 shows up
// as "2.0mm" in the mix rows.
t_ScriptStringSail* ajouterScript(t_arbre_zones& z, const std::string& id, int32_t nbFibres, float denier,
                                  float resine) {
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_Identificateur = id;
  s->f_FiberName = "Aramid";
  s->f_Head_NbFibers = nbFibres;
  s->f_FiberDenier = denier;
  // This count is shown as it stands in the passes column ("7"), whatever number of paths the test
  // hands over; the lengths come from the paths.
  s->f_NbPassesReel = 7;
  s->f_ResinWeightRatio = resine;
  s->f_Head_SpaceBetweenFibers = 0.002f;
  // The pointer is taken before the move, since s is empty afterwards.
  t_ScriptStringSail* r = s.get();
  z.ListeScriptStringSail()->ajouter(std::move(s));
  return r;
}

// Turns a script into a mix of two fibres, 800 + 1200 = 2000 den in all and 1000 on average. The
// lists are appended to, so a second call on the same script would give four fibres.
void remplirMix(t_ScriptStringSail& s, const std::string& ident, const std::string& commentaire) {
  // A head count of zero is what makes the report read the fibre list instead of the script's
  // single fibre name and denier.
  s.f_Head_NbFibers = 0;
  t_FibreList& m = *s.f_FibreList;
  m.f_identMix = ident;
  m.f_commentMix = commentaire;
  m.listeFibreName().Add("Carbon");
  m.listeFibreName().Add("Aramid");
  m.listeFibreDenier().Ajouter(800);
  m.listeFibreDenier().Ajouter(1200);
  // Two fibres have one gap between them, hence one spacing for two names and two deniers.
  m.listeSpaceBetweenFibre().Ajouter(0.003f);
}

// A straight path of length p_longueur.
std::unique_ptr<t_polygone_3d> chemin(float p_longueur, float x = 0) {
  auto p = std::make_unique<t_polygone_3d>();
  p->ajouter({x, 0, 0});
  p->ajouter({x, p_longueur, 0});
  return p;
}

// The split square plan with a layer: root, branch A, branch B, layer.
struct Arbre {
  // The plan must stay declared before R, because members are initialised in declaration order and
  // R is bound to the root that p holds.
  PlanCarre p{3};
  t_arbre_zones& R = *p.racine;
  t_arbre_zones* layer = nullptr;
  // Owns the paths that chemins points to. Growth of this vector moves the unique_ptrs but not the
  // polygons, so the raw pointers stay valid.
  std::vector<std::unique_ptr<t_polygone_3d>> poly;
  std::vector<t_polygone_3d*> chemins;
  std::vector<t_ScriptStringSail*> scripts;
  Arbre() {
    Couper(R);
    layer = AjouterLayer(R);
  }
  // Entry i of chemins belongs to entry i of scripts, so both lists grow together here. A script
  // may appear several times, once for each of its passes.
  void ajouterChemin(t_ScriptStringSail* s, float longueur) {
    poly.push_back(chemin(longueur));
    chemins.push_back(poly.back().get());
    scripts.push_back(s);
  }
};

// Running values that the fill function updates by reference. Keeping one object over several
// calls carries on both the sums and the row number.
struct Totaux {
  float resine = 0, masse = 0, longueurFibre = 0, longueurPasses = 0;
  int32_t compteur = 0;
};

// The four float totals are passed by position, resin first and then mass; swapping two of them
// would still compile.
void remplir(const Logiciel& l, Arbre& a, t_lignesRapport& lignes, Totaux& t) {
  FillFibreReportRows(l.soft.Config().Units, a.R, lignes, a.chemins, a.scripts, t.resine, t.masse, t.longueurFibre,
                      t.longueurPasses, t.compteur);
}

TEST(RapportFibres, RowsAreNumberedAcrossZoneBranchAndLayer) {
  Logiciel l;
  Arbre a;
  // The layer's script is created first but expected last, so the row order has to come from the
  // tree and not from the order of creation or of the paths.
  t_ScriptStringSail* sL = ajouterScript(*a.layer, "Layer", 1, 100, 0.5f);
  t_ScriptStringSail* s1 = ajouterScript(a.R, "Root", 12, 1760, 0.5f);
  t_ScriptStringSail* sA = ajouterScript(*a.R.branche_a(), "BranchA", 2, 500, 0.25f);
  a.ajouterChemin(s1, 1);
  a.ajouterChemin(sA, 4);
  // The second path of the same script is not next to the first one. The row must still gather
  // both: 1 + 2 = 3 m.
  a.ajouterChemin(s1, 2);
  a.ajouterChemin(sL, 10);
  t_lignesRapport lignes;
  Totaux t;
  remplir(l, a, lignes, t);
  ASSERT_EQ(lignes.size(), 3u);
  // The counter holds the number of rows written, and the displayed number is 1000 plus it: 1001
  // for the first row, 1003 for the third.
  EXPECT_EQ(t.compteur, 3);
  // 12 fibres of 1760 den over 3 m of passes: 36 m of fibre, 7.04 g, 10.56 g with resin.
  EXPECT_EQ(lignes[0], (t_ligneRapport{"1001", "Root", "Aramid", "7", "1760.0", "21120.0", "12", "36.00 m", "3.00 m",
                                       "7.0 gr", "10.6 gr"}));
  EXPECT_EQ(lignes[1][0], "1002");
  EXPECT_EQ(lignes[1][1], "BranchA");
  EXPECT_EQ(lignes[2][0], "1003");
  EXPECT_EQ(lignes[2][1], "Layer");
  // Totals: passes 3 + 4 + 10, fibres 36 + 8 + 10, masses 7.04 + 4 x 1000 / 9000 + 10 x 100 / 9000.
  EXPECT_FLOAT_EQ(t.longueurPasses, 17);
  EXPECT_FLOAT_EQ(t.longueurFibre, 54);
  EXPECT_NEAR(t.masse, 7.04 + 4.0 / 9 + 1.0 / 9, 1e-4);
  // Resin is added script by script as mass x (1 + ratio), so branch A with its ratio of 0.25
  // counts 1.25 times and the others 1.5 times.
  EXPECT_NEAR(t.resine, 7.04 * 1.5 + 4.0 / 9 * 1.25 + 1.0 / 9 * 1.5, 1e-4);

  // A second tree continues the numbering.
  Arbre b;
  ajouterScript(b.R, "Next", 1, 100, 0.5f);
  // The same Totaux and the same rows are passed again, so the counter goes from 3 to 4. The new
  // tree has no paths, but its script still gets a row.
  remplir(l, b, lignes, t);
  EXPECT_EQ(lignes.back()[0], "1004");
}

TEST(RapportFibres, NoResinRatioMakesThisAndEveryLaterRowNA) {
  Logiciel l;
  Arbre a;
  // No paths are given, so the fibre masses are zero here. The first row still shows a value,
  // which ties "N/A" to the ratio and not to an empty mass.
  ajouterScript(a.R, "WithResin", 1, 100, 0.5f);
  ajouterScript(*a.R.branche_a(), "Dry", 1, 100, 0);
  ajouterScript(*a.R.branche_b(), "WithResinAgain", 1, 100, 0.5f);
  t_lignesRapport lignes;
  Totaux t;
  remplir(l, a, lignes, t);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_NE(lignes[0][10], "N/A");
  EXPECT_EQ(lignes[1][10], "N/A");
  // This script has a ratio of its own. It is "N/A" because the running resin total was already
  // marked unavailable by the row before.
  EXPECT_EQ(lignes[2][10], "N/A");
  // -1 is the mark for "no resin total". It travels in the same float as the sum, and the totals
  // function below reads it from there.
  EXPECT_EQ(t.resine, -1);

  // Both outputs start with the opposite of what is expected, so the checks fail if the function
  // leaves them untouched.
  bool disponible = true;
  std::string masse, masseResine = "x";
  FillFibreReportTotals(l.soft.Config().Units, lignes, t.resine, t.masse, t.longueurFibre, t.longueurPasses,
                        disponible, masse, masseResine);
  EXPECT_FALSE(disponible);
  EXPECT_EQ(masseResine, "");
  ASSERT_EQ(lignes.size(), 4u) << "no fibre-and-resin row";
  EXPECT_EQ(lignes[3][0], "-------");
}

TEST(RapportFibres, TotalsRowAndFibreAndResinRow) {
  Logiciel l;
  t_lignesRapport lignes;
  bool disponible = false;
  std::string masse, masseResine;
  // 15.25 is exact in binary, so the expected "15.3" fixes how a tie is rounded: half to even
  // would give "15.2".
  FillFibreReportTotals(l.soft.Config().Units, lignes, 15.25f, 10, 54, 17, disponible, masse, masseResine);
  EXPECT_TRUE(disponible);
  EXPECT_EQ(masse, "10.0 gr");
  EXPECT_EQ(masseResine, "15.3 gr");
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0], (t_ligneRapport{"-------", "----------  TOTAL  ---------",
                                       "-------------------------------------------", "------", "Fibre mass",
                                       "10.0 gr", "-----------", "54.00 m", "17.00 m", "10.0 gr", "15.3 gr"}));
  EXPECT_EQ(lignes[1], (t_ligneRapport{"", "", "", "", "Fibre & resin mass", "15.3 gr", "", "", "", "", ""}));
}

TEST(RapportFibres, MixScriptRowsShowTheAverageDenier) {
  Logiciel l;
  Arbre a;
  // The 1 given here is overwritten by remplirMix, which sets the head count to zero.
  t_ScriptStringSail* s = ajouterScript(a.R, "Mixed", 1, 0, 0.5f);
  remplirMix(*s, "CA-2000", "low");
  a.ajouterChemin(s, 9);
  // Zero fibres with empty lists: the average denier would be 0 / 0, and the row must show 0.0
  // instead.
  auto vide = ajouterScript(a.R, "Empty mix", 0, 0, 0.5f);
  vide->f_FibreList->f_identMix = "none";
  t_lignesRapport lignes;
  Totaux t;
  remplir(l, a, lignes, t);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0][2], "CA-2000");
  EXPECT_EQ(lignes[0][4], "Avg:1000.0");
  EXPECT_EQ(lignes[0][5], "2000.0");
  EXPECT_EQ(lignes[0][6], "2");
  // The number of fibres comes from the mix lists, and it multiplies the path length: 2 x 9 m = 18
  // m. The mass agrees either way, 18 x 1000 / 9000 or 9 x 2000 / 9000 = 2 g.
  EXPECT_EQ(lignes[0][7], "18.00 m");
  EXPECT_EQ(lignes[0][9], "2.0 gr") << "9 m at 2000 den";
  EXPECT_EQ(lignes[1][4], "Avg:0.0") << "a mix without fibres";
  EXPECT_EQ(lignes[1][6], "0");
}

TEST(RapportFibres, MixRowsAreDistinct) {
  Logiciel l;
  Arbre a;
  ajouterScript(a.R, "Single", 12, 1760, 0.5f);
  remplirMix(*ajouterScript(a.R, "M1", 0, 0, 0), "CA-2000", "low");
  // Same identifier and comment as M1, though in another zone, so it adds no row. M3 below differs
  // by its comment alone and gets one: four scripts, three rows.
  remplirMix(*ajouterScript(*a.R.branche_a(), "M2", 0, 0, 0), "CA-2000", "low");
  remplirMix(*ajouterScript(*a.layer, "M3", 0, 0, 0), "CA-2000", "high");
  t_lignesRapport lignes;
  FillFibreMixRows(l.soft.Config().Units, a.R, lignes);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0], (t_ligneRapport{"12 x (Aramid 1760.0den) spaced: 2.0mm", "", ""}));
  // The cell is a list joined with "|", in which the spacing stands between the two fibres it
  // separates.
  EXPECT_EQ(lignes[1], (t_ligneRapport{"CA-2000", "low", "Carbon 800.0 den.|   Space: 3.0 mm|Aramid 1200.0 den."}));
  EXPECT_EQ(lignes[2][1], "high");
}

TEST(RapportFibres, FindFibreMixRow) {
  // The first row has a single cell, so the search must check the width before it reads the
  // comment. Rows 1 and 3 both match "A", "c", and the lower index is expected.
  const t_lignesRapport lignes{{"A"}, {"A", "c"}, {"B", "c", "d"}, {"A", "c", "e"}};
  const struct {
    const char *ident, *commentaire;
    // Index of the first matching row, or -1. Case counts, and the empty comment does not match
    // the one-cell row.
    int32_t attendu;
  } cas[] = {{"A", "c", 1}, {"B", "c", 2}, {"a", "c", -1}, {"A", "C", -1}, {"A", "", -1}, {"C", "c", -1}};
  for (const auto& c : cas) EXPECT_EQ(FindFibreMixRow(c.ident, c.commentaire, lignes), c.attendu) << c.ident;
}

TEST(RapportFibres, NumbersUseADotWhateverTheLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the buffer it
  // points to.
  const std::string avant = std::setlocale(LC_ALL, nullptr);
  // setlocale returns null and changes nothing when the locale is not installed. The test then
  // still runs, but proves less, which the failure message tells.
  const bool allemand = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  Logiciel l;
  Arbre a;
  // The half denier puts a decimal into the output; under a German locale, printf-style formatting
  // would write "1760,5".
  ajouterScript(a.R, "Root", 12, 1760.5f, 0.5f);
  t_lignesRapport lignes;
  Totaux t;
  remplir(l, a, lignes, t);
  FillFibreMixRows(l.soft.Config().Units, a.R, lignes);
  // The locale belongs to the whole process, so it is restored before the checks.
  std::setlocale(LC_ALL, avant.c_str());
  EXPECT_EQ(lignes[0][4], "1760.5") << (allemand ? "de_DE" : "C locale only");
  EXPECT_EQ(lignes[1][0], "12 x (Aramid 1760.5den) spaced: 2.0mm");
}

// ---- Density counter rows, on the flat square fibre zone

struct RapportDPI : ::testing::Test {
  Logiciel l;
  testsupport::ZoneFibresCarree f{false};
  // The scripts belong to no zone list here, so the fixture owns them, just as poly owns the
  // paths.
  std::vector<std::unique_ptr<t_ScriptStringSail>> possedes;
  std::vector<std::unique_ptr<t_polygone_3d>> poly;
  std::vector<t_polygone_3d*> chemins;
  std::vector<t_ScriptStringSail*> scripts;

  t_ScriptStringSail* script() {
    possedes.push_back(std::make_unique<t_ScriptStringSail>());
    // Each pass of this script weighs 2 x 1000 = 2000 den, the base of the densities expected
    // below.
    possedes.back()->f_Head_NbFibers = 2;
    possedes.back()->f_FiberDenier = 1000;
    return possedes.back().get();
  }
  // Ten vertical paths at x = 1 + k / 100, k = -5 .. 4.
  void dixChemins(t_ScriptStringSail* s) {
    // All ten paths share one script. They run from x = 0.95 to 1.04 and from y = 0.1 to 1.9, so
    // the tools laid at y = 1 meet them far from their ends.
    for (int32_t k = -5; k < 5; ++k) {
      auto p = std::make_unique<t_polygone_3d>();
      for (int32_t j = 0; j <= 4; ++j) p->ajouter({1 + k * 0.01f, 0.1f + 0.45f * j, 0});
      chemins.push_back(p.get());
      poly.push_back(std::move(p));
      scripts.push_back(s);
    }
  }
  void ajouterTool(const std::string& titre, float x0, float x1, int32_t methode, float seuil = 8) {
    auto t = std::make_unique<t_toolDPICounter>();
    // Only control points 0 and 2 are placed; the one between them keeps what the tool gave it.
    t->courbeControl().set_point_controle(0, f.Plan(x0, 1));
    t->courbeControl().set_point_controle(2, f.Plan(x1, 1));
    t->Settitle(titre);
    t->SetautoUpdateCalculationMethod(methode);
    t->SettoleranceAngulaireOuSeuilDistance(seuil);
    f.zone->listeDPITools()->Ajouter(std::move(t));
  }
  t_lignesRapport lignes() {
    t_lignesRapport r;
    FillDPIReportRows(l.soft, *f.zone, f.voile, r, chemins, scripts);
    return r;
  }
};

TEST_F(RapportDPI, OneRowPerResultAndTheAverageOfTheDensities) {
  dixChemins(script());
  // The line is 0.254 m or 10 inches long and spans all ten paths: 10 x 2000 den / 10 in = 2000.
  // "Long" below is 20 inches over the same paths, hence 1000.
  ajouterTool("Short", 1 - 0.127f, 1 + 0.127f, -1);
  ajouterTool("Point", 1.005f, 1.3f, 14, 0.02f);
  ajouterTool("Long", 1 - 0.254f, 1 + 0.254f, -1);
  const t_lignesRapport r = lignes();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], (t_ligneRapport{"1", "Short, Average density (DPI)", "2000"}));
  EXPECT_EQ(r[1], (t_ligneRapport{"2", "Point, Pass count", "4"}));
  // One tool may give several rows, which then repeat its number. The two agree: 4 passes x 2000
  // den = 8000.
  EXPECT_EQ(r[2], (t_ligneRapport{"2", "Point, Denier", "8000"}));
  EXPECT_EQ(r[3], (t_ligneRapport{"3", "Long, Average density (DPI)", "1000"}));
  // The average takes the density rows alone, (2000 + 1000) / 2 = 1500; the pass count and the
  // denier stay out of it.
  EXPECT_EQ(r[4], (t_ligneRapport{"-------", "-----------------  AVERAGE DPI --------------", "1500"}));
}

TEST_F(RapportDPI, ToolsWithoutDensityResultsAddNoAverageRow) {
  dixChemins(script());
  ajouterTool("Point", 1.005f, 1.3f, 15, 0.02f);
  const t_lignesRapport r = lignes();
  // Two result rows and nothing after them: without a density there is nothing to average.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1][1], "Point, Denier");
}

// Catalogue services that count their loads and fail.
int g_chargements = 0;
t_CatalogueTape* creerCatalogue() { return new t_CatalogueTape(); }
void libererCatalogue(t_CatalogueTape* p) { delete p; }
bool chargerEnEchec(t_CatalogueTape&, const std::string&) {
  ++g_chargements;
  throw std::runtime_error("unreadable catalogue");
}

TEST_F(RapportDPI, TapeCatalogueIsLoadedOnceAndItsFailureIgnored) {
  t_TapeCatalogueServices services;
  services.creer = creerCatalogue;
  services.liberer = libererCatalogue;
  services.charger = chargerEnEchec;
  SetTapeCatalogueServices(services);
  g_chargements = 0;
  {
    // A fresh software object, so that no catalogue is loaded yet. The inner block ends its life
    // while the test services are still in place.
    t_TrimoraSoftware soft;
    dixChemins(script());
    t_lignesRapport r;
    FillDPIReportRows(soft, *f.zone, f.voile, r, chemins, scripts);
    EXPECT_EQ(g_chargements, 0) << "no tape script: no catalogue";
    // The ten entries of scripts are the same object, so this switches the script of all the paths
    // to tape mode.
    scripts.back()->f_tapeScriptMode = 1;
    ajouterTool("Short", 1 - 0.127f, 1 + 0.127f, -1);
    EXPECT_NO_THROW(FillDPIReportRows(soft, *f.zone, f.voile, r, chemins, scripts));
    EXPECT_EQ(g_chargements, 1);
    FillDPIReportRows(soft, *f.zone, f.voile, r, chemins, scripts);
    // The load threw the first time and is still not tried again: a failed load counts as done for
    // this software object.
    EXPECT_EQ(g_chargements, 1) << "the catalogue stays in the software object";
  }
  // The services are set outside the fixture and would otherwise stay in force for the tests that
  // follow.
  SetTapeCatalogueServices({});
}

}  // namespace rapport_fibres_test
