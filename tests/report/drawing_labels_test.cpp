// The placement rules of the drawing texts, and the drawing pages' texts and patch rows.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_test_app.h"
#include "foundation/number_format.h"
#include "report/drawing_labels.h"
#include "report/drawing_pages.h"
#include "report/report_data.h"
#include "report/zone_tree_drawing.h"

namespace drawing_labels_test {

TEST(DrawingLabels, OverlappingNameMovesDownToThePreviousBottomUnlessItSpansItInX) {
  t_placeurNoms placeur;
  const t_boiteTexte premiere = placeur.Placer(100, 100, 40, 10, true);
  EXPECT_EQ(premiere, (t_boiteTexte{80, 95, 40, 10}));
  EXPECT_EQ(placeur.DecalageX(), -20);
  EXPECT_EQ(placeur.DecalageY(), -5);
  // Its left edge inside the first's x range, its top inside its y range: moved down.
  const t_boiteTexte seconde = placeur.Placer(110, 104, 40, 10, true);
  EXPECT_EQ(seconde, (t_boiteTexte{90, 105, 40, 10}));

  struct t_cas {
    int32_t x, y, largeur;
    bool eviter;
    int32_t haut;
  };
  for (const t_cas& c : {t_cas{100, 104, 80, true, 99},  // both sides outside the first's: kept
                         t_cas{110, 104, 40, false, 99},  // no avoidance asked
                         t_cas{200, 104, 40, true, 99},   // apart in x
                         t_cas{100, 130, 40, true, 125}}) {  // apart in y
    t_placeurNoms p;
    p.Placer(100, 100, 40, 10, true);
    EXPECT_EQ(p.Placer(c.x, c.y, c.largeur, 10, c.eviter).haut, c.haut) << c.x << " " << c.y << " " << c.largeur;
  }
  // Boxes touching at an edge do not overlap.
  EXPECT_FALSE(BoitesChevauchent({120, 95, 40, 10}, {80, 95, 40, 10}));
}

TEST(DrawingLabels, CornerIndicesFromSeamAndVirtualSeamPositions) {
  struct t_cas {
    std::vector<int32_t> s, v;
    t_coinsContour coins;
  };
  const t_cas cas[] = {
      {{0, 10, 20, 30}, {}, {0, 10, 20, 30}},
      {{0, 10}, {20, 30}, {0, 10, 20, 30}},
      {{0, 10}, {20}, {0, 10, 10, 0}},
      {{}, {1, 11, 21, 31}, {1, 11, 21, 31}},
      {{5}, {1, 11}, {1, 11, 11, 1}},
      {{}, {}, {0, 0, 0, 0}},
  };
  for (const t_cas& c : cas) EXPECT_EQ(CoinsContour(c.s, c.v), c.coins);
  const t_coinsContour coins{0, 10, 20, 30};
  EXPECT_EQ(IndicesPointEtiquette(coins, 0.0), std::make_pair(0, 30));
  EXPECT_EQ(IndicesPointEtiquette(coins, 1.0), std::make_pair(10, 20));
  EXPECT_EQ(IndicesPointEtiquette(coins, 0.95), std::make_pair(9, 20));
  EXPECT_EQ(IndicesPointEtiquette(coins, 0.3), std::make_pair(3, 27));
  // Just short of a whole number, within 1e-10: that number, not the one below.
  EXPECT_EQ(IndicesPointEtiquette(coins, 0.3 - 1e-12).first, 3);
  EXPECT_EQ(IndicesPointEtiquette(coins, 0.3 - 1e-6).first, 2);
}

TEST(DrawingLabels, LabelFractionsAndTheSeamWidthRule) {
  EXPECT_EQ(FractionsEtiquettes(1, true), std::make_pair(0.9, 0.6));
  EXPECT_EQ(FractionsEtiquettes(1, false), std::make_pair(0.1, 0.4));
  EXPECT_EQ(FractionsEtiquettes(2, true), std::make_pair(0.8, 0.6));
  EXPECT_EQ(FractionsEtiquettes(0, false), std::make_pair(0.2, 0.4));
  // Seams sharing one overlap: one value, on seam Round(n / 2 - 1), halves to even.
  const int32_t attendus[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 3}};
  for (const auto& a : attendus) EXPECT_EQ(IndiceCoutureLargeurUnique(a[0]), a[1]) << a[0];
  EXPECT_EQ(FractionLargeursCoutures(2.0, 1.0), 0.1);
  EXPECT_EQ(FractionLargeursCoutures(1.0, 1.0), 0.9);
}

TEST(DrawingLabels, OutlineModificationTextAndSide) {
  const t_formatsModifContour formats{[](double v) { return FormatFixed(v * 1000, 1) + "mm"; },
                                      [](double v) { return FormatFixed(v, 0); }};
  EXPECT_EQ(TexteModifContour(true, 0.0, 0.5, formats), "Mould");
  EXPECT_EQ(TexteModifContour(false, 5e-7, 0.5, formats), "Straight");
  EXPECT_EQ(TexteModifContour(false, 0.012, 0.8, formats), "Straight -12.0mm (40%)");
  EXPECT_EQ(TexteModifContour(true, -0.02, 1.0, formats), "Mould +20.0mm (50%)");

  // A vertical chord from (0, 0) to (0, 2), the outline's centre to its right at (5, 1).
  // A positive value (negative depth shown) moves the text toward the centre.
  const t_placementModifContour vers = PlacementModifContour(5, 1, 0, 0, 0, 2, -0.5);
  EXPECT_DOUBLE_EQ(vers.x, 0.5);
  EXPECT_DOUBLE_EQ(vers.y, 1.0);
  EXPECT_EQ(vers.alignementH, -1);  // n points right: the text ends left of the anchor
  EXPECT_EQ(vers.alignementV, 0);
  const t_placementModifContour loin = PlacementModifContour(5, 1, 0, 0, 0, 2, 0.5);
  EXPECT_DOUBLE_EQ(loin.x, -0.5);
  // A horizontal chord, the centre below: centred in x, text below the anchor... or above.
  const t_placementModifContour dessous = PlacementModifContour(1, -3, 0, 0, 2, 0, 0.0);
  EXPECT_EQ(dessous.alignementH, 0);
  EXPECT_EQ(dessous.alignementV, 1);
}

std::vector<t_zonePatchGroupe> Zones(int p_n) {
  std::vector<t_zonePatchGroupe> z;
  for (int i = 0; i < p_n; ++i) z.push_back({"P" + std::to_string(i), "", true, ""});
  return z;
}

TEST(DrawingPages, SevenPatchesInOneGroupGiveRowsOfThreeThreeAndOnePaddedWithBlanks) {
  const auto rangees = RangerPatchs({Zones(7)}, /*p_uneLigneParGroupe=*/true, false);
  ASSERT_EQ(rangees.size(), 3u);
  for (const auto& r : rangees) EXPECT_EQ(r.size(), 3u);
  EXPECT_EQ(rangees[2][0].nom, "P6");
  for (int i : {1, 2}) {
    EXPECT_EQ(rangees[2][size_t(i)].genre, t_cellulePatch::t_genre::Vide);
    EXPECT_EQ(rangees[2][size_t(i)].nom, "");
  }
  // Without one line per group the groups follow each other in the rows.
  const auto suivies = RangerPatchs({Zones(2), Zones(2)}, false, false);
  ASSERT_EQ(suivies.size(), 2u);
  EXPECT_EQ(suivies[0][2].groupe, 1);
  EXPECT_EQ(suivies[1][0].groupe, 1);
  EXPECT_EQ(suivies[1][1].genre, t_cellulePatch::t_genre::Vide);
  EXPECT_EQ(RangerPatchs({Zones(2), Zones(2)}, true, false).size(), 2u);
  EXPECT_TRUE(RangerPatchs({}, true, false).empty());
}

TEST(DrawingPages, PatchLabelsNameZonesAndAdditionalPanels) {
  const std::vector<t_zonePatchGroupe> groupe = {
      {"S12", "", false, ""},                   // no "Z", no panels: skipped
      {"PZ_14", "Clew", false, ""},             // zone 14
      {"AdditionalPanel_2_Foot patch", "", false, ""},
      {"P3", "Head", true, " (25mm)"},
  };
  const auto rangees = RangerPatchs({groupe}, true, /*p_afficherAlias=*/true);
  ASSERT_EQ(rangees.size(), 1u);
  const auto& r = rangees[0];
  EXPECT_EQ(r[0].identifiantZone, 14);
  EXPECT_EQ(r[0].nom, "Clew PZ_14");
  EXPECT_EQ(r[1].genre, t_cellulePatch::t_genre::PanneauAdditionnel);
  EXPECT_EQ(r[1].panneauAdditionnel, 2);
  EXPECT_EQ(r[1].nom, "Foot patch");
  EXPECT_EQ(r[2].nom, "Head P3 (25mm)");
  EXPECT_EQ(r[2].identifiantZone, -1);
  EXPECT_EQ(RangerPatchs({groupe}, true, false)[0][0].nom, "PZ_14");
}

const t_formatsPanelGeometry kFormats{[](double v) { return FormatFixed(v, 3); },
                                      [](double v) { return FormatFixed(v * 1000, 1); }, "m", "mm"};

TEST(DrawingPages, PanelGeometryNameAndNumbers) {
  EXPECT_EQ(NomPanelGeometry(3, "M-12", false), "Panel 3 (M-12)");
  EXPECT_EQ(NomPanelGeometry(3, "M-12", true), "Panel 3 (M-12) [Flipped]");
  EXPECT_EQ(TexteNombresPanneau(3, {1, 2, 3}, {}, kFormats),
            "Corner to corner distance\r\n  * A->B=1.000m  /  A->C=2.000m\r\n  * B->C=3.000m\r\n\r\n"
            "Broadseam values   [ value (mm) at position (m)]");
  // Edges with their values; the one without its spline prints no line.
  EXPECT_EQ(TexteNombresPanneau(3, {1, 2, 3}, {{{0.002, 0.5}, {-0.001, 1.0}}, {}, {{0.003, 0.25}}}, kFormats),
            "Corner to corner distance\r\n  * A->B=1.000m  /  A->C=2.000m\r\n  * B->C=3.000m\r\n\r\n"
            "Broadseam values   [ value (mm) at position (m)]\r\n  * A->B  2.0 at 0.500  /  -1.0 at 1.000"
            "\r\n  * C->A  3.0 at 0.250");
  // A single edge between corners: the heading only.
  EXPECT_EQ(TexteNombresPanneau(2, {1}, {{{0.002, 0.5}}}, kFormats),
            "Corner to corner distance\r\n  * A->B=1.000m\r\n\r\nBroadseam values   [ value (mm) at position (m)]");
  // Fewer distances than pairs: what there is.
  EXPECT_EQ(TexteNombresPanneau(3, {1}, {}, kFormats),
            "Corner to corner distance\r\n  * A->B=1.000m\r\n  * \r\n\r\nBroadseam values   [ value (mm) at position (m)]");
  // Six corners: the last two lines joined, no extra line break.
  const std::string six = TexteNombresPanneau(6, std::vector<double>(15, 1.0), {}, kFormats);
  EXPECT_NE(six.find("D->F=1.000m  /    * E->F=1.000m\r\nBroadseam"), std::string::npos) << six;
  EXPECT_EQ(LettreCoin(0), "A");
  EXPECT_EQ(LettreCoin(25), "Z");
  EXPECT_EQ(LettreCoin(26), "AA");
}

TEST(DrawingPages, DpiRowsEndWithTheAverageAndMixDetailsBreakLines) {
  const auto lignes = LignesDPI({{1, "Tool A", "Zone 1", 1200.4, true}, {1, "Tool A", "Max", 1500, false},
                                 {2, "Tool B", "Zone 2", 1301, true}});
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_EQ(lignes[0], (std::vector<std::string>{"1", "Tool A, Zone 1", "1200"}));
  EXPECT_EQ(lignes[3], (std::vector<std::string>{"-------", "-----------------  AVERAGE DPI --------------", "1251"}));
  EXPECT_EQ(LignesDPI({}).back()[2], "");
  EXPECT_EQ(DetailsMelangeFibres("50% aramid|50% carbon|"), "50% aramid\r\n50% carbon\r\n");
}

}  // namespace drawing_labels_test

namespace drawing_labels_test {

TEST(DrawingPages, BroadseamValuesAlongAnEdgeSignedByThePanelsInside) {
  // The chord from (0, 0) to (4, 0); the rest of the panel lies above it.
  const std::vector<t_pointPanneau> autres = {{4, 0}, {2, 3}, {0, 0}};
  const std::vector<t_pointPanneau> droite = {{0, 0}, {4, 0}};
  const std::vector<t_pointPanneau> dehors = {{0, 0}, {2, -1}, {4, 0}};  // bulges away from the inside
  const std::vector<t_pointPanneau> dedans = {{0, 0}, {2, 1}, {4, 0}};
  const auto v = ValeursPincesArete(dehors, autres, 1);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0].position, 2.0, 1e-12);
  EXPECT_NEAR(v[0].decalage, 1.0, 1e-12);
  EXPECT_NEAR(ValeursPincesArete(dedans, autres, 1)[0].decalage, -1.0, 1e-12);
  const auto trois = ValeursPincesArete(droite, autres, 3);
  ASSERT_EQ(trois.size(), 3u);
  EXPECT_NEAR(trois[0].position, 1.0, 1e-12);
  EXPECT_NEAR(trois[2].position, 3.0, 1e-12);
  for (const t_valeurPince& p : trois) EXPECT_NEAR(p.decalage, 0.0, 1e-12);
  EXPECT_TRUE(ValeursPincesArete({{1, 1}}, autres, 3).empty());
  EXPECT_TRUE(ValeursPincesArete({{1, 1}, {2, 2}, {1, 1}}, autres, 3).empty());
}

}  // namespace drawing_labels_test

namespace drawing_labels_test {

void Application() {
  report_test_app::Ensure();
}

// The white pixels a material label leaves on a grey image: its box, unless black and white.
int PixelsBlancs(int32_t p_modeCouleur) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  QPainter p(&image);
  QFont police("Arial");
  police.setPixelSize(12);
  p.setFont(police);
  t_tableMatieres table;  // no group known: white
  EcrireEtiquetteMatiere(p, &table, 0, "Dacron 8oz", 40, 40, p_modeCouleur, 2, false);
  p.end();
  int blancs = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) blancs += image.pixelColor(x, y) == Qt::white;
  return blancs;
}

TEST(DrawingLabels, MaterialLabelBoxIsLeftOutInBlackAndWhite) {
  Application();
  EXPECT_EQ(PixelsBlancs(MCR_NoirEtBlanc), 0);
  EXPECT_GT(PixelsBlancs(MCR_CouleursFixes), 100);
  EXPECT_EQ(PixelsBlancs(MCR_CouleursDesign), PixelsBlancs(MCR_CouleursFixes));
}

}  // namespace drawing_labels_test
