/*
 * These tests feed small hand-built inputs to the functions that produce the texts of the sail
 * check lists, and compare the results with exact strings. Inputs are in metres, grams and
 * fractions, and most calls take the shared unit and digit settings from Metres(), so an expected
 * text reflects both the calculation and those settings. Numerical tolerances appear only where
 * masses are summed before formatting. The material tests go through a builder that first fills
 * panels and fabric groups, then builds the table, then the rows. The locale test is the one that
 * changes process-wide state, and it puts it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "report/check_lists.h"
#include "report/report_data.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/zone_fibres_fixture.h"

namespace check_lists_test {

// Long lengths print in metres with 3 decimals, short ones in millimetres with 1, masses in
// kilograms with 2. Expected strings throughout these tests depend on these digits, so a change
// here alters many of them.
t_formatFiche Metres() {
  t_formatFiche f;
  f.uniteGrande = TU_M;
  f.unitePetite = TU_MM;
  f.uniteMasse = TU_MASS_KG;
  f.chiffresGrands = 3;
  f.chiffresPetits = 1;
  f.chiffresMasse = 2;
  return f;
}

// ---- Formatting

TEST(CheckListFormatting, DecimalsDropWithTheMagnitudeAndNeverFollowTheLocale) {
  const t_formatFiche f = Metres();
  const char* ancienne = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because later setlocale calls may overwrite the string that the query
  // returned.
  const std::string sauvee = ancienne ? ancienne : "C";
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // If a locale is not installed, setlocale returns null and leaves the current one active, so
    // that pass repeats the checks under the previous locale instead of failing.
    std::setlocale(LC_NUMERIC, locale);
    // One decimal is lost for each integer digit after the first: with 4 asked, 12.3456 keeps 3,
    // 123.456 keeps 2, 1234.56 keeps 1 and 12345.6 keeps none.
    EXPECT_EQ(f.LongueurGrande(12.3456, 4), "12.346") << locale;
    EXPECT_EQ(f.LongueurGrande(123.456, 4), "123.46") << locale;
    EXPECT_EQ(f.LongueurGrande(1234.56, 4), "1234.6") << locale;
    EXPECT_EQ(f.LongueurGrande(12345.6, 4), "12346") << locale;
    EXPECT_EQ(f.LongueurGrande(2.5, 3), "2.500") << locale;
    EXPECT_EQ(FormatFiche(3.14159, 2), "3.14") << locale;
  }
  // The numeric locale belongs to the whole process, so a decimal comma left active here could
  // change number texts and parsing in later tests.
  std::setlocale(LC_NUMERIC, sauvee.c_str());
  EXPECT_EQ(f.LongueurPetite(0.02, 1), "20.0");
  EXPECT_EQ(f.SymboleGrand(), "m");
  EXPECT_EQ(f.SymbolePetit(), "mm");
}

// ---- Angles

TEST(CheckListAngles, TheHeadMinimalLengthChoosesOneOrTwoHeadAngles) {
  t_mesuresVoile m;
  m.angleClew = 91.234;
  m.angleTack = 88;
  m.angleHead = 20;
  m.angleHeadFwd = 10;
  m.angleHeadAft = 12;
  struct t_cas {
    double corne;
    const char* minimum;
    bool gaff;
  };
  // A head length of 0.04 is below the 0.05 minimum and gives one angle, while 0.06 is above it
  // and gives two. With the unreadable minimum "abc" the same two lengths give the same two
  // results, so a bad text neither forces nor disables the split. Raising the minimum to 0.1
  // brings 0.06 back to one angle.
  for (const t_cas& c : {t_cas{0.04, "0.05", false}, t_cas{0.06, "0.05", true}, t_cas{0.04, "abc", false},
                         t_cas{0.06, "abc", true}, t_cas{0.06, "0.1", false}}) {
    m.longueurCorne = c.corne;
    const t_textesAngles t = TextesAngles(m, c.minimum, Metres());
    EXPECT_EQ(t.clew, "91.23 °");
    EXPECT_EQ(t.tack, "88.00 °");
    if (c.gaff) {
      EXPECT_EQ(t.etiquetteTete1, "Head Fwd :") << c.corne << " " << c.minimum;
      EXPECT_EQ(t.valeurTete1, "10.00 °");
      EXPECT_EQ(t.etiquetteTete2, "Head Aft :");
      EXPECT_EQ(t.valeurTete2, "12.00 °");
    } else {
      EXPECT_EQ(t.etiquetteTete1, "Head :") << c.corne << " " << c.minimum;
      EXPECT_EQ(t.valeurTete1, "20.00 °");
      // With a single head angle the second label and value are both empty, so no stale "Head Aft"
      // text can remain.
      EXPECT_EQ(t.etiquetteTete2, "");
      EXPECT_EQ(t.valeurTete2, "");
    }
  }
}

TEST(CheckListRoach, CellsShowPercentLengthOrNotAvailable) {
  // The first component is already a percentage and the second is a length in metres, so 0.0234
  // prints as 23.4 mm.
  const t_vect2 p{3.456f, 0.0234f};
  EXPECT_EQ(TexteCelluleRoach(&p, false, true, Metres()), "3.46 %");
  EXPECT_EQ(TexteCelluleRoach(&p, false, false, Metres()), "23.4 mm");
  // The not-available flag wins over the percent choice even though a point is supplied; a null
  // point gives an empty cell instead.
  EXPECT_EQ(TexteCelluleRoach(&p, true, true, Metres()), "N.A.");
  EXPECT_EQ(TexteCelluleRoach(nullptr, false, true, Metres()), "");
}

// ---- Reefs, battens and stripes

t_infoLatte Info(float p_luff, float p_leech, float p_longueur, float p_largeur, float p_longueur2 = 0,
                 const std::string& p_extra = {}) {
  t_infoLatte i;
  i.PosGuindant = p_luff;
  i.PosChuteGlob = p_leech;
  i.longueur = p_longueur;
  i.largeur = p_largeur;
  i.longueur2 = p_longueur2;
  i.infosAdditionnelles = p_extra;
  return i;
}

TEST(CheckListReefs, RowsComeInKindOrderWithTheirFieldTexts) {
  t_liste_infosLatte ris, lattes, bandes;
  ris.set_InfoLatte(0, Info(1.2f, 1.5f, 2.5f, 0.05f, 0.7f));
  // A width of -1 means no width and leaves the cell blank. The additional text loses its outer
  // spaces before it follows "Batten: ".
  lattes.set_InfoLatte(0, Info(3, 3.1f, 1.0f, -1, 0, "  full  "));
  lattes.set_InfoLatte(1, Info(4, 4.1f, 0.8f, 0.03f));
  bandes.set_InfoLatte(0, Info(5, 5.5f, 2.5f, 0.1f, 0.3f));
  t_ListeInfoLatteRisBV lignes;
  RemplirLignesLattesRis(lignes, &ris, &lattes, &bandes);
  ASSERT_EQ(lignes.Count(), 4);
  const t_formatFiche f = Metres();
  struct t_attendu {
    const char *ref, *luff, *leech, *longueur, *largeur;
  };
  const t_attendu attendus[4] = {
      {"Reef", "1.200", "1.500", "2.500", "0.050"},  // a reef's second length is not shown
      {"Batten", "4.000", "4.100", "0.800", "0.030"},  // battens from the last
      {"Batten: full", "3.000", "3.100", "1.000", ""},
      {"Shape Stripe", "5.000", "5.500", "2.500 + 0.300", "0.100"},
  };
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ChampLatteRis(lignes, i, "Ref", f), attendus[i].ref) << i;
    EXPECT_EQ(ChampLatteRis(lignes, i, "PosLuff", f), attendus[i].luff) << i;
    EXPECT_EQ(ChampLatteRis(lignes, i, "PosLeech", f), attendus[i].leech) << i;
    EXPECT_EQ(ChampLatteRis(lignes, i, "Length", f), attendus[i].longueur) << i;
    EXPECT_EQ(ChampLatteRis(lignes, i, "Width", f), attendus[i].largeur) << i;
  }
  // The kind numbers do not follow the display order: reefs (1) come first, then battens (0), then
  // stripes (2). Sorting rows by this number would break the page.
  EXPECT_EQ(lignes.get_element(0).genre, 1);
  EXPECT_EQ(lignes.get_element(1).genre, 0);
  EXPECT_EQ(lignes.get_element(3).genre, 2);
  // Four rows end at index 3, so asking for row 4 yields an empty text.
  EXPECT_EQ(ChampLatteRis(lignes, 4, "Ref", f), "");
  // Filling again replaces the rows; missing plans give none.
  RemplirLignesLattesRis(lignes, nullptr, nullptr, nullptr);
  EXPECT_EQ(lignes.Count(), 0);
  const t_entetesLattesRis tetes = EntetesLattesRis(f);
  EXPECT_EQ(tetes.luff, "Luff (m)  (ref: tack)");
  EXPECT_EQ(tetes.leech, "Leech (m)  (ref: clew)");
  EXPECT_EQ(tetes.longueur, "Length (m)");
  EXPECT_EQ(tetes.largeur, "Width (m)");
}

TEST(CheckListAreas, ReefedAreasShowPercentagesForThreeReefsOrFewer) {
  const t_formatFiche f = Metres();
  // Each pair says whether the reef meets the outline and which fraction of the full area remains:
  // 40 x 0.8 gives 32.00 m² and 80.0%.
  EXPECT_EQ(TexteSurfacesRisees(40, {{true, 0.8}, {true, 0.6}, {true, 0.5}}, f),
            "R1: 32.00 m² (80.0%)  /  R2: 24.00 m² (60.0%)  /  R3: 20.00 m² (50.0%)");
  // The fourth reef removes the percentages from all the entries, not just from its own.
  EXPECT_EQ(TexteSurfacesRisees(40, {{true, 0.8}, {true, 0.6}, {true, 0.5}, {true, 0.25}}, f),
            "R1: 32.00 m²  /  R2: 24.00 m²  /  R3: 20.00 m²  /  R4: 10.00 m²");
  // A reef missing the outline keeps its number for the next.
  EXPECT_EQ(TexteSurfacesRisees(40, {{false, 0}, {true, 0.5}}, f), "R2: 20.00 m² (50.0%)");
  // A reef that misses the outline prints nothing, so a list holding only such reefs reads the
  // same as an empty one.
  EXPECT_EQ(TexteSurfacesRisees(40, {{false, 0}}, f), "No reef");
  EXPECT_EQ(TexteSurfacesRisees(40, {}, f), "No reef");
}

// ---- Materials

struct t_voileMatieres {
  t_ListeDescriptionsPanneaux descriptions;
  t_listeGroupTissu groupes;
  t_tableMatieres table;

  // p_groupe ties the panel to the group whose nom is the same text. Insertion order matters,
  // since panels are later referred to by their 1-based position in the list.
  void Panneau(const std::string& p_nom, const std::string& p_groupe, float p_surface, int32_t p_quantite = 1,
               const std::string& p_zone = {}) {
    auto d = std::make_unique<t_descriptionPanneau>();
    d->nomPanneau = p_nom;
    d->groupTissu = p_groupe;
    d->Surface = p_surface;
    d->quantitePanneau = p_quantite;
    d->infoZonePanneau = p_zone;
    descriptions.ajouter(std::move(d));
  }
  void Groupe(const std::string& p_nom, const std::string& p_tissu, const std::string& p_couleur) {
    t_groupTissu g;
    g.nom = p_nom;
    g.tissu = p_tissu;
    g.nomCouleur = p_couleur;
    groupes.Ajouter(g);
  }
  t_tableauMatieres Construire(t_numerotationPanneaux p_numerotation,
                               std::function<std::string(const std::string&, const std::string&)> p_poids) {
    // The table has to be built before the rows, as the source below only points to it and to the
    // other members of this object.
    table.ConstruireTableMatieres(&descriptions, &groupes, false);
    t_sourceMatieres s;
    s.table = &table;
    s.groupes = &groupes;
    s.descriptions = &descriptions;
    s.numerotationPanneaux = p_numerotation;
    s.poidsSurfacique = std::move(p_poids);
    return ConstruireLignesMatieres(s, Metres());
  }
};

TEST(CheckListMaterials, RowsHoldNameLinesAreaPanelsAndKnownWeightsSum) {
  t_voileMatieres v;
  v.Groupe("G1", "ABCDEFGHIJKLMNOPQRST0123", "Blue");  // 31 characters with the colour
  v.Groupe("G2", "Dacron", "");
  v.Panneau("Z1_3", "G1", 2.0f);
  v.Panneau("Z1_4", "G1", 1.5f);
  v.Panneau("Z1_5", "G1", 0.5f);
  v.Panneau("Z2_1", "G2", 1.0f, 2);
  // The weight source answers with text in grams per square metre, and the spaces around 250.5
  // check that the number is still read.
  const t_tableauMatieres t = v.Construire(t_numerotationPanneaux::Zone, [](const std::string& p_tissu, const std::string&) {
    return p_tissu == "Dacron" ? std::string("200") : std::string(" 250.5 ");
  });
  // One row per group, the long name whole (the page wraps it in its column).
  ASSERT_EQ(t.lignes.size(), 2u);
  EXPECT_EQ(t.lignes[0].id, "[1]");
  EXPECT_EQ(t.lignes[0].nom, "ABCDEFGHIJKLMNOPQRST0123 (Blue)");
  EXPECT_EQ(t.lignes[0].surface, "4.000");
  // Panels sharing a prefix are folded, so Z1_3, Z1_4 and Z1_5 become one prefix with three
  // numbers.
  EXPECT_EQ(t.lignes[0].panneaux, "Z1(3 4 5)");
  EXPECT_EQ(t.lignes[0].poids, "1.00");  // 250.5 g/m2 x 4 m2 in kg
  EXPECT_EQ(t.lignes[1].id, "[2]");
  EXPECT_EQ(t.lignes[1].nom, "Dacron");
  EXPECT_EQ(t.lignes[1].surface, "2.000");  // quantities counted
  EXPECT_EQ(t.lignes[1].panneaux, "Z2_1x2");
  // The total stays in grams and is summed before rounding: 1002 + 400 = 1402.
  EXPECT_NEAR(t.poidsMatieres, 250.5 * 4 + 200 * 2, 1e-3);

  // A fabric the library does not know: its weight is empty and the total unknown.
  const t_tableauMatieres inconnu = v.Construire(t_numerotationPanneaux::Global, [](const std::string& p_tissu, const std::string&) {
    return p_tissu == "Dacron" ? std::string() : std::string("250");
  });
  EXPECT_EQ(inconnu.lignes[1].poids, "");
  EXPECT_EQ(inconnu.lignes[0].poids, "1.00");
  // -1 marks an unknown total. One missing weight is enough, even though the first row still shows
  // its own 1.00.
  EXPECT_EQ(inconnu.poidsMatieres, -1);
  // Global numbering uses positions in the panel list, and the run 1, 2, 3 collapses into a range.
  EXPECT_EQ(inconnu.lignes[0].panneaux, "1-3");
  // The fibre masses 10 and 12 are known here, yet the total is still unknown because it cannot be
  // formed without the materials.
  const t_textesPoids poids = TextesPoids(inconnu.poidsMatieres, 10, 12, Metres());
  EXPECT_EQ(poids.matieres, "???");
  EXPECT_EQ(poids.total, "???");
  EXPECT_FALSE(poids.avertissementResine);
  // A text that is not a number counts as unknown too.
  EXPECT_EQ(v.Construire(t_numerotationPanneaux::Zone, [](const std::string&, const std::string&) {
               return std::string("n/a");
             }).poidsMatieres,
            -1);
}

TEST(CheckListMaterials, CompactNamesGroupByPrefixQuantityAndKind) {
  t_voileMatieres v;
  v.Panneau("Z1_3", "G", 1, 1, "Alias A");
  v.Panneau("Z1_4", "G", 1, 1, "Alias A");
  v.Panneau("Z1_5", "G", 1, 2, "Alias A");
  v.Panneau("Z2_1", "G", 1, 1, "");
  // Panels are chosen by 1-based position. Z1_5 shares the prefix but has quantity 2, so it stays
  // outside the parentheses and carries its own x2.
  EXPECT_EQ(NomsCompactsPanneaux(v.descriptions, {1, 2, 3, 4}, false), "Z1(3 4) Z1_5x2 Z2_1");
  // With aliases the space becomes an underscore, the panel's final number is kept, and a panel
  // without an alias falls back to its own name.
  EXPECT_EQ(NomsCompactsPanneaux(v.descriptions, {1, 2, 3, 4}, true), "Alias_A(3 4) Alias_A_5x2 Z2_1");
  EXPECT_EQ(NomsCompactsPanneaux(v.descriptions, {1}, false), "Z1_3");
}

TEST(CheckListMaterials, TotalWeightAddsFibreMassesAndWarnsWithoutResin) {
  const t_formatFiche f = Metres();
  // The third mass already includes the fibres, so it replaces the second one instead of adding to
  // it: 1000 + 700 gives 1.70 kg, not 2.20.
  t_textesPoids t = TextesPoids(1000, 500, 700, f);
  EXPECT_EQ(t.matieres, "1.00 kg");
  EXPECT_EQ(t.total, "1.70 kg");
  EXPECT_FALSE(t.avertissementResine);
  // When the mass with resin is unknown (-1), the dry fibre mass is used, 1000 + 500 = 1500 g, and
  // the warning tells the reader that resin is left out.
  t = TextesPoids(1000, 500, -1, f);
  EXPECT_EQ(t.total, "1.50 kg");
  EXPECT_TRUE(t.avertissementResine);
}

// ---- Fibre masses

TEST(CheckListFibres, MassesFollowTheRealPathsOfEachScript) {
  testsupport::ZoneFibresCarree z(false);
  auto s1 = std::make_unique<t_ScriptStringSail>();
  s1->f_Head_NbFibers = 2;
  s1->f_FiberDenier = 1000;
  s1->f_ResinWeightRatio = 0.5f;
  auto s2 = std::make_unique<t_ScriptStringSail>();
  s2->f_Head_NbFibers = 0;
  s2->f_FibreList = std::make_unique<t_FibreList>();
  s2->f_FibreList->listeFibreName().Add("A");
  s2->f_FibreList->listeFibreDenier().Ajouter(900);
  // The raw pointers are taken before ownership moves to the zone. Moving a unique_ptr keeps the
  // object's address, so they can still identify the scripts afterwards.
  const t_ScriptStringSail* r1 = s1.get();
  const t_ScriptStringSail* r2 = s2.get();
  z.zone->ListeScriptStringSail()->ajouter(std::move(s1));

  t_polygone_3d p4, p5, p3;
  p4.ajouter({0, 0, 0});
  p4.ajouter({4, 0, 0});
  p5.ajouter({0, 0, 0});
  p5.ajouter({0, 5, 0});
  p3.ajouter({0, 0, 0});
  p3.ajouter({3, 0, 0});
  double fibres = 0, resine = 0;
  // Scripts and paths are parallel lists: r1 has the 4 m and 5 m paths, r2 the 3 m one. r2 is not
  // yet in the zone, so its path adds nothing to the 2.0 g.
  SommerMasseFibres(*z.zone, {r1, r1, r2}, {&p4, &p5, &p3}, fibres, resine);
  EXPECT_NEAR(fibres, 2.0, 1e-4);  // 9 m x 2 fibres x 1000 den / 9000
  // The resin ratio of 0.5 applies to the fibre mass and the result includes the fibres: 2.0 x 1.5
  // = 3.0.
  EXPECT_NEAR(resine, 3.0, 1e-4);

  // A fibre-mix script: the mix's grams per metre; no resin ratio makes the total unknown.
  z.zone->ListeScriptStringSail()->ajouter(std::move(s2));
  // Both totals restart at zero, so the expected values hold for this call alone.
  fibres = 0;
  resine = 0;
  SommerMasseFibres(*z.zone, {r1, r1, r2}, {&p4, &p5, &p3}, fibres, resine);
  // r2 has a head fibre count of 0 but still counts through its mix: 3 m at 900 g per 9000 m adds
  // 0.3 g.
  EXPECT_NEAR(fibres, 2.0 + 3 * 900.0 / 9000, 1e-4);
  EXPECT_EQ(resine, -1);
  EXPECT_NEAR(MasseFibresScript(*r2, 9000), 900, 1e-3);
}

// ---- Seam widths

TEST(CheckListSeamWidths, ZonesFormRangesAndZoneSeamsFollow) {
  const t_formatFiche f = Metres();
  t_listeValeurRecou t;
  // The arguments are the name, whether it is a zone seam, the seam length and its width, both in
  // metres.
  t.Ajouter("Z1", false, 1, 0.02);
  t.Ajouter("Z2", false, 2, 0.02);
  t.Ajouter("Z3", false, 3, 0.02005);  // within 1e-4: the same width
  t.Ajouter("Z5", false, 4, 0.02);
  ASSERT_EQ(t.NbValeurs(), 1);
  EXPECT_EQ(t.TexteValeur(0, f), "20.0");
  // Z1 to Z3 are consecutive and form a range, the missing Z4 leaves Z5 alone, and the total is 1
  // + 2 + 3 + 4.
  EXPECT_EQ(t.TexteZones(0, f), "Zones: Z1...Z3; Z5; TOTAL: 10.0m");
  t.Ajouter("1", true, 0.5, 0.02);
  t.Ajouter("2", true, 0.5, 0.02);
  EXPECT_EQ(t.TexteZones(0, f), "Zones: Z1...Z3; Z5;  Zone-seams: 1...2; TOTAL: 11.0m");
  // The same zone twice: once, lengths added; zone seams never merge.
  t.Ajouter("Z1", false, 5, 0.02);
  t.Ajouter("2", true, 1, 0.02);
  // The total grows by 5 + 1 to 17. Z1 still appears once, whereas the second "2" is listed again
  // after the range.
  EXPECT_EQ(t.TexteZones(0, f), "Zones: Z1...Z3; Z5;  Zone-seams: 1...2; 2; TOTAL: 17.0m");
  // A width of 0.03 opens a second entry. Head has no number and A7 has another prefix, so they
  // form no range.
  t.Ajouter("Head", false, 1, 0.03);
  t.Ajouter("A7", false, 1, 0.03);
  ASSERT_EQ(t.NbValeurs(), 2);
  EXPECT_EQ(t.TexteZones(1, f), "Zones: Head; A7; TOTAL: 2.0m");
  EXPECT_EQ(t.TexteZones(2, f), "");
  t.Vider();
  EXPECT_EQ(t.NbValeurs(), 0);
}

TEST(CheckListSeamWidths, OnlyZoneSeamsStartWithTheirOwnHead) {
  t_listeValeurRecou t;
  t.Ajouter("1", true, 2, 0.01);
  EXPECT_EQ(t.TexteZones(0, Metres()), "Zone-seams: 1; TOTAL: 2.0m");
}

// ---- Finishings and notes

TEST(CheckListFinishings, HemmingsListEdgesWithMarksInTheSmallUnit) {
  t_formatFiche f = Metres();
  // Index 0 is the luff and index 2 the foot. Edges with a zero hem are left out, whatever their
  // mark says.
  const double ourlets[4] = {0.02, 0, 0.03, 0};
  const bool marques[4] = {true, true, false, true};
  EXPECT_EQ(TexteFinitionsBords(ourlets, marques, f), "(mm) Luff: 20.0  /  Foot: 30.0 [no mark]");
  // Without a mark array nothing is said about marks, which differs from an array whose entry is
  // false.
  EXPECT_EQ(TexteFinitionsBords(ourlets, nullptr, f), "(mm) Luff: 20.0  /  Foot: 30.0");
  f.chiffresPetits = 0;
  EXPECT_EQ(TexteFinitionsBords(ourlets, marques, f), "(mm) Luff: 20  /  Foot: 30 [no mark]");
  const double aucun[4] = {0, 0, 0, 0};
  EXPECT_EQ(TexteFinitionsBords(aucun, marques, f), "None");
}

TEST(CheckListNotes, TheSailCommentComesFirstWhenAsked) {
  EXPECT_EQ(TexteNotes(true, "  Comment  ", "Notes"), "Comment\nNotes");
  // A comment made only of spaces counts as absent, so no empty line precedes the notes.
  EXPECT_EQ(TexteNotes(true, "   ", "Notes"), "Notes");
  EXPECT_EQ(TexteNotes(false, "Comment", "Notes"), "Notes");
}

// ---- Designer

TEST(DesignerCheckList, OutlineAndProfileRowsFormatTheirValues) {
  t_valeursCourbeContour v;
  v.presente = true;
  v.corde = 10;
  v.va = 0.05;
  v.po = 0.456;
  v.c1 = 0.75;
  v.c2 = 0.7;
  v.tav = 1.2;
  v.tar = 1.3;
  v.angleEntree = 12.345;
  v.angleSortie = 8;
  // The depth is the chord times va, 10 x 0.05 = 0.500 m, and the fractions follow as percentages.
  // Each angle comes right after its own tav or tar value, not in field order.
  EXPECT_EQ(LigneContour("Luff Roach", v, Metres()),
            (std::vector<std::string>{"Luff Roach", "0.500", "5.00", "45.6", "75.00", "70.00", "1.20", "12.35", "1.30",
                                      "8.00"}));
  // An absent curve keeps its label and nine blank cells, so the row still has all ten columns.
  const std::vector<std::string> absente = LigneContour("Head Roach", {}, Metres());
  ASSERT_EQ(absente.size(), 10u);
  EXPECT_EQ(absente[0], "Head Roach");
  for (size_t i = 1; i < 10; ++i) EXPECT_EQ(absente[i], "");
  EXPECT_EQ(TitreProfil(3, 0.75, 0.7), "Profil 3 at 75.0%Gu, 70.0%Ch");
  // The first four values are fractions shown as percentages, the second with a single decimal;
  // the last four print unscaled.
  const double valeurs[8] = {0.1, 0.45, 0.6, 0.7, 20, 10, 5, 1};
  EXPECT_EQ(LigneProfil("Foot (0.0%)", valeurs),
            (std::vector<std::string>{"Foot (0.0%)", "10.00", "45.0", "60.00", "70.00", "20.00", "10.00", "5.00", "1.00"}));
}

TEST(DesignerCheckList, LuffRoachRowsRunFromTheHighestStation) {
  t_sourceLuffRoach s;
  // Each point holds a percentage and a length in metres. Only five forward points exist against
  // seven aft ones, which leaves the two highest stations without a forward value.
  for (int i = 0; i < 7; ++i) s.apres.push_back({float(i + 1), 0.01f * float(i + 1)});
  for (int i = 0; i < 5; ++i) s.avant.push_back({float(i), 0.01f * float(i)});
  s.cordeAvant = 8;
  s.cordeApres = 16;
  s.cambrures = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07};
  s.cordesPinces = {1, 1, 1, 1, 1, 1, 0};
  const auto lignes = LignesLuffRoach(s, Metres());
  ASSERT_EQ(lignes.size(), 7u);
  EXPECT_EQ(lignes[0][0], "87.50 %");
  EXPECT_EQ(lignes[6][0], "12.50 %");
  EXPECT_EQ(lignes[0][1], "-");
  EXPECT_EQ(lignes[1][1], "-");
  EXPECT_EQ(lignes[2][1], "4.00 %  at  5.000 m");  // point 4 at 62.5 % of 8 m
  // The highest row takes the last aft point, and its station is 87.5 % of the 16 m chord.
  EXPECT_EQ(lignes[0][2], "7.00 %  at  14.000 m");
  EXPECT_EQ(lignes[6][3], "1.000 %");
  // The chord is 0 for this station, so the ratio cannot be computed and a plain zero is printed.
  EXPECT_EQ(lignes[0][3], "0 %");  // a flat chord
  s.pourcent = false;
  const auto longueurs = LignesLuffRoach(s, Metres());
  // In length mode the second component is shown, while the position is still the station's share
  // of the chord: 12.5 % of 8 m.
  EXPECT_EQ(longueurs[6][1], "0.00 mm  at  1.000 m");
  EXPECT_EQ(longueurs[6][2], "10.00 mm  at  2.000 m");
  EXPECT_EQ(longueurs[6][3], "10.0 mm");
}

}  // namespace check_lists_test
