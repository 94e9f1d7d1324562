// The report's sail renderer: the view frame and projections, the fit, the layer loop,
// the ruler and the overlays, checked on pictures rendered into images.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

#include "report_test_app.h"
#include "report/affichage_info.h"
#include "report/sail_view.h"
#include "sail/shape/triangle_voile.h"

namespace sail_view_test {

// Draws a made-up sail of a few straight lines, so that the place of each line in the picture can
// be worked out by hand. The pure steps (frame, projection, fit, ruler) are checked directly. The
// other drawing tests call DessinerVueVoile, then either replay its QPicture into a white image
// and look for ink in chosen areas, or read what a recording zone-tree drawer was asked to do. The
// fixture's source, layer list and parameters are changed between drawings, and each drawing reads
// their current state. The Qt application has to exist before anything is drawn, which the
// fixture's SetUp sees to.
void Application() {
  report_test_app::Ensure();
}

// A sail of plain lines: a 10 x 10 outline in the plane z = 0, tack (0, 0), clew (10, 0).
class t_sourceTest : public t_sourceVueVoile {
 public:
  // Keyed by layer kind; a kind without an entry stands for a layer with no mesh.
  std::map<uint8_t, std::vector<t_ligneMaillage>> meshes;
  // Closed by repeating the first corner, hence 5 points. Grown by 5 % each side, the 10 units
  // become 11, so a 400 pixel picture shows 400 / 11, about 36.4 pixels a unit.
  std::vector<std::vector<t_point3dVue>> contours{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}};
  t_triangle triangle;
  bool zonesPlates = false;
  // Number of requests per layer kind, which lets a test prove that a layer was not even asked
  // for.
  std::map<uint8_t, int> lectures;

  t_sourceTest() {
    // The ruler tests depend on the distance from amure to ecoute, 10 here. Changing it leaves the
    // scale alone, because the fit uses the contours.
    triangle.amure = {0, 0, 0};
    triangle.ecoute = {10, 0, 0};
    triangle.drisse = {0, 10, 0};
  }
  const std::vector<t_ligneMaillage>* LignesCalque(uint8_t p_genre) override {
    // Counted before the lookup, so a request for a kind without a mesh is recorded too.
    ++lectures[p_genre];
    auto trouve = meshes.find(p_genre);
    // The pointer leads into the map, which keeps ownership; it holds until that entry is removed
    // or the source is destroyed.
    return trouve == meshes.end() ? nullptr : &trouve->second;
  }
  std::vector<std::vector<t_point3dVue>> ContoursCadrage(t_arbre_zones*) override { return contours; }
  // Internal patch 0: two squares side by side, x 2 to 4 and 5 to 6, y 2 to 3.
  std::vector<std::vector<t_point3dVue>> ContoursPatchInterne(t_arbre_zones*, int32_t p_patch) override {
    if (p_patch != 0) return {};
    // Together the squares span x 2 to 6 and y 2 to 3, so in a square picture the width of 4
    // limits the fit.
    return {{{2, 2, 0}, {4, 2, 0}, {4, 3, 0}, {2, 3, 0}}, {{5, 2, 0}, {6, 2, 0}, {6, 3, 0}, {5, 3, 0}}};
  }
  // Additional panel 1: a right triangle 1 wide and 2 high in its own frame.
  std::vector<t_point2dVue> ContourPanneauAdditionnel(t_arbre_zones*, int32_t p_panneau) override {
    if (p_panneau != 1) return {};
    return {{0, 0}, {1, 0}, {0, 2}, {0, 0}};
  }
  bool Triangle(t_triangle& pv) override {
    pv = triangle;
    return true;
  }
  bool ContientZonesPlates() override { return zonesPlates; }
  // The matrix is left untouched, so a caller must not read it after this false.
  bool PlacementInverse(t_mat44&) override { return false; }
};

// Records the zone-tree layers it is asked to draw.
struct t_arbreTest : t_dessinArbreZonesVue {
  // Layers in the order they were asked for. Nothing empties the list between drawings, so a test
  // that draws twice with one recorder clears it itself.
  std::vector<uint8_t> calques;
  std::vector<int32_t> panneaux;
  std::vector<t_point2dVue> pixelsPanneau;
  std::vector<t_point2dVue> contourVoile;
  bool avecContourVoile = false;
  void DessinerCalque(const t_contexteVueVoile& p_contexte, const t_affichage_info& p_calque) override {
    calques.push_back(p_calque.genre);
    // Tells about the latest call only. The points below survive a call without an outline, so
    // this flag, not an empty list, shows that none was given.
    avecContourVoile = p_contexte.contourVoile != nullptr;
    // Copied, so that the test can read the points once the drawing has returned.
    if (p_contexte.contourVoile) contourVoile = *p_contexte.contourVoile;
  }
  void DessinerPanneauAdditionnel(const t_contexteVueVoile& p_contexte, int32_t p_panneau) override {
    panneaux.push_back(p_panneau);
    // Without pixels the former ones stay, which is why a test clears them before it draws again.
    if (p_contexte.pixelsPanneauAdditionnel) pixelsPanneau = *p_contexte.pixelsPanneauAdditionnel;
  }
};

// The eye stands straight in front of the outline's centre with y up, so in orthographic mode view
// coordinates are the sail's minus 5: corner (10, 0) lands at (5, -5).
t_viewPoint vueFace(t_modeProjection p_mode = MPOrtho) {
  t_viewPoint v;
  v.modeProjection = p_mode;
  v.posOeil = {5, 5, 50};
  v.posVisee = {5, 5, 0};
  v.posHaut = {0, 1, 0};
  return v;
}

QImage rendre(const QPicture& p_image, int p_largeur, int p_hauteur) {
  QImage image(p_largeur, p_hauteur, QImage::Format_RGB32);
  // The ink counts rely on this background: a pixel that is not pure white was drawn.
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.drawPicture(0, 0, p_image);
  // The painter must let go of the image before it is returned.
  peintre.end();
  return image;
}

// Pixels of the area that are not white, and of them those of the colour.
struct t_comptage {
  int encre = 0;
  int couleur = 0;
};
t_comptage compter(const QImage& p_image, QRect p_zone, QColor p_couleur = Qt::black) {
  t_comptage c;
  // Keeps the pixel reads inside the image when an area reaches past its border.
  p_zone = p_zone.intersected(p_image.rect());
  // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
  // both loops.
  for (int y = p_zone.top(); y <= p_zone.bottom(); ++y)
    for (int x = p_zone.left(); x <= p_zone.right(); ++x) {
      const QRgb px = p_image.pixel(x, y);
      if (px != qRgb(255, 255, 255)) ++c.encre;
      // The match is exact: a blended edge pixel counts as ink but not as the colour. Equal counts
      // therefore mean that the area holds no other shade.
      if (px == p_couleur.rgb()) ++c.couleur;
    }
  return c;
}

t_ligneMaillage ligne(std::vector<t_point3dVue> p_points, const char* p_nom = "Seam", uint32_t p_couleur = 0) {
  return {std::move(p_points), p_nom, p_couleur};
}

TEST(ProjectionVue, FrameOfAFrontView) {
  t_viewPoint v;
  v.posOeil = {0, 0, 10};
  v.posHaut = {0, 1, 0};
  const t_repereVue r = CalculerRepereVue(v, nullptr);
  EXPECT_NEAR(r.droite.x, 1, 1e-12);
  EXPECT_NEAR(r.haut.y, 1, 1e-12);
  // The third axis points from the scene back to the eye, not along the line of sight.
  EXPECT_NEAR(r.arriere.z, 1, 1e-12);
  // The image plane lies 0.05 in front of the eye, which stands at z = 10. The perspective values
  // of the next test rest on this distance.
  EXPECT_NEAR(r.origine.z, 9.95, 1e-12);
}

TEST(ProjectionVue, OrthographicAndPerspectiveAgainstHandValues) {
  t_viewPoint v;
  v.posOeil = {0, 0, 10};
  v.posHaut = {0, 1, 0};
  const t_repereVue r = CalculerRepereVue(v, nullptr);
  // Orthographic points keep their x and y whatever their depth. In perspective both are scaled by
  // 0.05 over the distance to the eye: for (-4, 1, 5) that is 0.05 / 5 = 0.01, giving (-0.04,
  // 0.01).
  const struct {
    t_point3dVue point;
    int32_t mode;
    double x, y;
  } cas[] = {
      {{2, 3, -5}, MPOrtho, 2, 3},
      {{-1, 4, 7}, MPOrtho, -1, 4},
      // Eye (0, 0, 10), image plane z = 9.95: the ray to (2, 3, 0) meets it at t = 0.005.
      {{2, 3, 0}, MPPerspective, 0.01, 0.015},
      {{-4, 1, 5}, MPPerspective, -0.04, 0.01},
  };
  for (const auto& c : cas) {
    const t_point2dVue p = ProjeterPoint(c.point, r.oeil, r.droite, c.mode, r.origine, r.arriere, r.haut);
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
  }
  const std::vector<t_point2dVue> polygone = ProjeterPolygone({{1, 2, 0}, {3, 4, 0}}, r, MPOrtho);
  ASSERT_EQ(polygone.size(), 2u);
  EXPECT_NEAR(polygone[1].x, 3, 1e-9);
}

TEST(CadrageVue, SinglePointGivesASmallSquare) {
  // A box without extent would leave nothing to divide the picture size by, so it is opened by
  // 0.01 on each side: 3 - 0.01 = 2.99.
  const t_cadrageVue c = CalculerCadrage({{{3, 4}, {3, 4}}}, 100, 100);
  EXPECT_NEAR(c.maxX - c.minX, 0.02, 1e-12);
  EXPECT_NEAR(c.maxY - c.minY, 0.02, 1e-12);
  EXPECT_NEAR(c.minX, 2.99, 1e-12);
  // With no contour at all the same small box is placed around the origin.
  const t_cadrageVue vide = CalculerCadrage({}, 100, 100);
  EXPECT_NEAR(vide.minX, -0.01, 1e-12);
  EXPECT_NEAR(vide.maxY, 0.01, 1e-12);
}

TEST(CadrageVue, WideningKeepsTheCentreAndFarPointsAreIgnored) {
  // The last two points lie absurdly far out. If they counted, the square would shrink to less
  // than a pixel.
  const std::vector<t_point2dVue> carre = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {1e9, 5}, {5, -2e8}};
  // The height 10 grows by 5 % each side to 11. The picture is twice as wide as high, so the width
  // becomes 22 around the centre 5, from -6 to 16, and both scales stay equal.
  const t_cadrageVue c = CalculerCadrage({carre}, 800, 400);
  EXPECT_NEAR(c.maxY - c.minY, 11, 1e-9);
  EXPECT_NEAR(c.minY, -0.5, 1e-9);
  EXPECT_NEAR(c.maxX - c.minX, 22, 1e-9);
  EXPECT_NEAR(c.minX, -6, 1e-9);
  EXPECT_NEAR(c.echelleX, 800.0 / 22, 1e-9);
  EXPECT_NEAR(c.echelleY, 400.0 / 11, 1e-9);
  // y grows upward in the view, downward in pixels.
  const t_point2dVue haut = VersPixels({5, 10.5}, c, 400), bas = VersPixels({5, -0.5}, c, 400);
  EXPECT_NEAR(haut.y, 0, 1e-9);
  EXPECT_NEAR(bas.y, 400, 1e-9);
  // (5 + 6) x 800 / 22 = 400, the middle of the picture.
  EXPECT_NEAR(haut.x, 400, 1e-9);
}

TEST(RegleVue, StepsAndLabels) {
  constexpr double kPied = 0.3048;
  EXPECT_NEAR(LongueurRegle(30 * kPied, true), 25 * kPied, 1e-12);
  EXPECT_EQ(TexteRegle(LongueurRegle(30 * kPied, true), true), "25ft");
  // The ruler may be longer than the length it is chosen for: 5 ft is the answer for 3 ft, just as
  // 1 m is for 0.5 m below.
  EXPECT_NEAR(LongueurRegle(3 * kPied, true), 5 * kPied, 1e-12);
  // For long sails the ruler stays well short of the full length: 150 ft for 200 ft.
  EXPECT_NEAR(LongueurRegle(200 * kPied, true), 150 * kPied, 1e-12);
  EXPECT_EQ(LongueurRegle(0.5, false), 1);
  EXPECT_EQ(LongueurRegle(12, false), 10);
  EXPECT_EQ(LongueurRegle(25, false), 20);  // strictly beyond
  EXPECT_EQ(TexteRegle(10, false), "10m");
  // Unit 3 is what the drawing test further down sets to get a ruler in feet.
  EXPECT_TRUE(EstUniteImperiale(t_Unite(3)));
  EXPECT_FALSE(EstUniteImperiale(t_Unite(1)));
}

struct DessinVue : ::testing::Test {
  t_sourceTest source;
  t_liste_affichage_info calques;
  t_parametresVueVoile parametres;
  void SetUp() override {
    Application();
    parametres.largeur = 400;
    parametres.hauteur = 400;
    parametres.epaisseurTrait = 1;
    // Only a pointer is kept, so layers that a test adds later are seen by the next drawing.
    parametres.affichages = &calques;
    parametres.vue = vueFace();
    parametres.vueDansRepereVoile = true;
  }
  // Draws afresh from the current parameters at each call, so a test changes a setting and calls
  // it again. No zone-tree drawer is passed.
  QImage image() {
    const std::unique_ptr<QPicture> p = DessinerVueVoile(parametres, source, nullptr);
    return rendre(*p, parametres.largeur, parametres.hauteur);
  }
};

TEST_F(DessinVue, ColourModesOfMeshLines) {
  // A stripe across the middle, a cosmetic seam lower down and a plain seam higher up.
  source.meshes[GA_Seams] = {ligne({{1, 5, 0}, {9, 5, 0}}, "ShapeStripe", 0x0000FF),
                             ligne({{1, 2, 0}, {9, 2, 0}}, "KosmetikSeam", 0x0000FF),
                             ligne({{1, 8, 0}, {9, 8, 0}}, "Panel")};
  calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
  // Rows follow from y = 400 - (y + 0.5) x 400 / 11: the line at 5 falls on row 200, at 2 on row
  // 309 and at 8 on row 91, each in an area of its own.
  const QRect milieu(100, 190, 200, 20), bas(100, 300, 200, 30), haut(100, 80, 200, 30);
  const struct {
    int32_t mode;
    QColor bande, cosmetique;
  } cas[] = {
      {MCR_NoirEtBlanc, Qt::black, Qt::black},
      {MCR_CouleursFixes, Qt::blue, Qt::green},
      {MCR_CouleursDesign, Qt::red, Qt::red},  // the element's own colour, 0x0000FF is red
  };
  // The element's name picks the fixed colour. The line named "Panel" has colour 0 and is expected
  // black in all three modes, which is the default that compter looks for.
  for (const auto& c : cas) {
    parametres.modeCouleur = c.mode;
    const QImage img = image();
    const t_comptage m = compter(img, milieu, c.bande), b = compter(img, bas, c.cosmetique), h = compter(img, haut);
    // Without a minimum of ink the equality below would also hold for an empty area.
    EXPECT_GT(m.encre, 100) << c.mode;
    EXPECT_EQ(m.couleur, m.encre) << c.mode;
    EXPECT_EQ(b.couleur, b.encre) << c.mode;
    EXPECT_GT(h.encre, 100) << c.mode;
    EXPECT_EQ(h.couleur, h.encre) << c.mode;
  }
}

TEST_F(DessinVue, MirrorDrawsTheLeftRightImage) {
  // From x 0.5 to 3 the line covers pixels 36 to 127, all in the left half; mirrored it runs from
  // 273 to 364.
  source.meshes[GA_Seams] = {ligne({{0.5, 5, 0}, {3, 5, 0}})};
  calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
  const QRect gauche(0, 0, 200, 400), droite(200, 0, 200, 400);
  QImage img = image();
  EXPECT_GT(compter(img, gauche).encre, 50);
  EXPECT_EQ(compter(img, droite).encre, 0);
  parametres.miroir = true;
  img = image();
  EXPECT_EQ(compter(img, gauche).encre, 0);
  EXPECT_GT(compter(img, droite).encre, 50);
}

TEST_F(DessinVue, InvisibleOrMissingLayersDrawNothing) {
  source.meshes[GA_Seams] = {ligne({{1, 5, 0}, {9, 5, 0}})};
  calques.ajouterAffichage(GA_Seams, false, "Seams", false, -1, false, -1);
  calques.ajouterAffichage(GA_Yarns, true, "Yarns", false, -1, false, -1);  // no mesh
  calques.ajouterAffichage(GA_BattensSlides, false, "Battens & Slides", true, 4, false, -1);
  calques.ajouterAffichage(GA_Panels, true, "Panels", true, -1, true, -1);
  t_arbreTest arbre;
  const std::unique_ptr<QPicture> p = DessinerVueVoile(parametres, source, &arbre);
  EXPECT_EQ(compter(rendre(*p, 400, 400), QRect(0, 0, 400, 400)).encre, 0);
  // Of the two layers flagged for the zone tree only the visible one arrives; the hidden battens
  // are not handed over.
  EXPECT_EQ(arbre.calques, (std::vector<uint8_t>{GA_Panels}));
  // A hidden layer is skipped before its mesh is requested, so it costs no reading of the sail.
  EXPECT_EQ(source.lectures.count(GA_Seams), 0u);
}

TEST_F(DessinVue, ValueLayersNeedTheirNumbersFlag) {
  calques.ajouterAffichage(GA_SeamWidth, true, "Seam width", false, -1, false, -1);
  calques.ajouterAffichage(GA_ZoneSeamWidth, true, "Zone seam width", true, -1, false, -1);
  calques.ajouterAffichage(GA_ZoneId, true, "Zone id", false, -1, false, -1);
  t_arbreTest arbre;
  DessinerVueVoile(parametres, source, &arbre);
  // The seam width added with a false fourth argument is left out, while the zone id passes with
  // the same false: the rule does not cover all the layers.
  EXPECT_EQ(arbre.calques, (std::vector<uint8_t>{GA_ZoneSeamWidth, GA_ZoneId}));
  arbre.calques.clear();
  // Removes the zone id but leaves the zone seam width, so not every layer of values obeys this
  // switch.
  parametres.sansNumeros = true;
  DessinerVueVoile(parametres, source, &arbre);
  EXPECT_EQ(arbre.calques, (std::vector<uint8_t>{GA_ZoneSeamWidth}));
}

TEST_F(DessinVue, RulerOnlyInOrthographicViews) {
  parametres.regle = true;
  // The lower right corner, where the ruler is drawn. No layer was added, so ink here can only
  // come from it.
  const QRect coin(200, 330, 200, 70);
  EXPECT_GT(compter(image(), coin).encre, 20);
  parametres.vue = vueFace(MPPerspective);
  EXPECT_EQ(compter(image(), coin).encre, 0);
}

TEST_F(DessinVue, RulerLengthFollowsTheUnitSteps) {
  // The 10 x 10 outline over 400 pixels: 400 / 11 pixels a unit; the ruler ends at
  // x0 = 392 on the row y0 = 399.
  parametres.regle = true;
  // Finds the leftmost inked pixel of the bottom row, which is the ruler's free end; -1 if the row
  // is blank.
  auto gaucheRegle = [&] {
    const QImage img = image();
    for (int x = 0; x < 400; ++x)
      if (img.pixel(x, 399) != qRgb(255, 255, 255)) return x;
    return -1;
  };
  // Metric, tack to clew 10 m: a 5 m ruler.
  EXPECT_NEAR(gaucheRegle(), 392 - 5 * 400 / 11.0, 1.5);
  // Imperial, tack to clew 30 ft: a 25 ft ruler.
  source.triangle.ecoute = {30 * 0.3048, 0, 0};
  // 25 ft is 7.62 m, or 277 pixels, so the ruler starts near x = 115. The contours have not
  // changed, so the scale is the same as for the metric ruler.
  parametres.uniteGrande = t_Unite(3);
  EXPECT_NEAR(gaucheRegle(), 392 - 25 * 0.3048 * 400 / 11.0, 1.5);
}

TEST_F(DessinVue, MirrorKeepsTextsReadingLeftToRight) {
  // The warning and the ruler with its labels are the same pixels in the mirrored view.
  parametres.regle = true;
  parametres.avertissementZonesPlates = true;
  source.zonesPlates = true;
  // Taken before the mirror is switched on, as the reference for both areas.
  const QImage droit = image();
  parametres.miroir = true;
  const QImage miroir = image();
  const QRect avertissement(0, 0, 400, 60), regle(150, 330, 250, 70);
  // Two blank areas would also compare equal, so both are first shown to hold ink.
  EXPECT_GT(compter(droit, avertissement).encre, 20);
  EXPECT_GT(compter(droit, regle).encre, 20);
  EXPECT_EQ(miroir.copy(avertissement), droit.copy(avertissement));
  EXPECT_EQ(miroir.copy(regle), droit.copy(regle));
}

TEST_F(DessinVue, FrameAndFlatZoneWarning) {
  parametres.cadre = true;
  parametres.epaisseurTrait = 4;  // frame pen 3
  QImage img = image();
  EXPECT_EQ(QColor(img.pixel(200, 5)), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(5, 200)), QColor(Qt::black));
  // The frame is a thin border: ink at 5 pixels from the edge, white again at 10.
  EXPECT_EQ(QColor(img.pixel(200, 10)), QColor(Qt::white));
  parametres.cadre = false;
  parametres.avertissementZonesPlates = true;
  const QRect texte(0, 0, 200, 40);
  // The parameter alone draws nothing; the sail must also report flat zones, which it does from
  // the next line on.
  EXPECT_EQ(compter(image(), texte).encre, 0);
  source.zonesPlates = true;
  EXPECT_GT(compter(image(), texte).encre, 20);
}

TEST_F(DessinVue, SailWithoutOutlineDrawsAnEmptyBox) {
  source.contours.clear();
  source.meshes[GA_Seams] = {ligne({{0, 0, 0}, {0, 0, 0}})};
  calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
  // With no contour the fit falls back on a box 0.02 units wide, where one unit takes 20000
  // pixels. Even with the ruler asked for, the picture must keep its nominal rectangle.
  parametres.regle = true;
  const std::unique_ptr<QPicture> p = DessinerVueVoile(parametres, source, nullptr);
  EXPECT_EQ(p->boundingRect(), QRect(0, 0, 400, 400));
}

TEST_F(DessinVue, AnInternalPatchFitsOnItsOwnContours) {
  // A line along the patches' middle: across the whole sail it is a fifth of the width,
  // fitted on the patch it spans the 4 units widened by 5 % each side, out of 4.4.
  source.meshes[GA_Seams] = {ligne({{2, 2.5, 0}, {6, 2.5, 0}})};
  calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
  // Measures the ink from its first to its last column, both included, hence the + 1. A blank
  // picture would give -400, which no expected width can match.
  auto largeurTrait = [&] {
    const QImage img = image();
    int gauche = 400, droite = -1;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) {
          gauche = std::min(gauche, x);
          droite = std::max(droite, x);
        }
    return droite - gauche + 1;
  };
  EXPECT_NEAR(largeurTrait(), 400 * 4 / 11.0, 2);
  // The patch is 4 wide and 1 high, so the width sets the scale and the line grows from about 145
  // to 364 pixels.
  parametres.patch = 0;
  EXPECT_NEAR(largeurTrait(), 400 * 4 / 4.4, 2);
  parametres.patch = 3;  // no such patch: the empty box, nothing in sight
  EXPECT_EQ(compter(image(), QRect(0, 0, 400, 400)).encre, 0);
}

TEST_F(DessinVue, TheWholeSailsProjectedOutlineGoesToTheLabels) {
  calques.ajouterAffichage(GA_Panels, true, "Panels", true, -1, true, -1);
  parametres.miroir = true;
  t_arbreTest arbre;
  DessinerVueVoile(parametres, source, &arbre);
  ASSERT_TRUE(arbre.avecContourVoile);
  ASSERT_EQ(arbre.contourVoile.size(), 5u);
  EXPECT_NEAR(arbre.contourVoile[1].x, -5, 1e-9);  // (10, 0) seen from x = 5, mirrored
  // Point 2 is the corner (10, 10), 5 above the centre; the mirror changes only x.
  EXPECT_NEAR(arbre.contourVoile[2].y, 5, 1e-9);
  parametres.patch = 0;
  DessinerVueVoile(parametres, source, &arbre);
  // The recorder still holds the 5 points of the first drawing, so the flag is what proves that a
  // patch view passes no outline.
  EXPECT_FALSE(arbre.avecContourVoile);
}

TEST_F(DessinVue, AnAdditionalPanelIsItsFlatOutlineAlone) {
  source.meshes[GA_Seams] = {ligne({{1, 5, 0}, {9, 5, 0}})};
  calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
  calques.ajouterAffichage(GA_Patches, true, "Patches", true, -1, true, -1);
  parametres.panneauAdditionnel = 1;
  t_arbreTest arbre;
  const std::unique_ptr<QPicture> p = DessinerVueVoile(parametres, source, &arbre);
  // No layer loop: only the outline and the panel's texts.
  EXPECT_TRUE(source.lectures.empty());
  EXPECT_TRUE(arbre.calques.empty());
  EXPECT_EQ(arbre.panneaux, (std::vector<int32_t>{1}));
  // 2 units high grown to 2.2 over 400 pixels, the x range widened to 2.2 around the
  // base's middle 0.5: the right angle at x 0.6 units from the left border.
  ASSERT_EQ(arbre.pixelsPanneau.size(), 4u);
  // The range runs from 0.5 - 1.1 = -0.6 to 1.6 at about 181.8 pixels a unit, which puts the right
  // angle at x = 109.1. The 0.1 units of margin below it put it at y = 381.8.
  EXPECT_NEAR(arbre.pixelsPanneau[0].x, 400 / 2.2 * 0.6, 1e-9);
  EXPECT_NEAR(arbre.pixelsPanneau[0].y, 400 - 400 / 2.2 * 0.1, 1e-9);
  EXPECT_NEAR(arbre.pixelsPanneau[2].y, 400 / 2.2 * 0.1, 1e-9);
  const QImage img = rendre(*p, 400, 400);
  // The area starts at 120 to stay clear of the upright side at x = 109, and its rows 372 to 391
  // enclose the base at 382.
  EXPECT_GT(compter(img, QRect(120, 372, 160, 20)).encre, 150);  // the base
  EXPECT_GT(compter(img, QRect(100, 150, 20, 100)).encre, 90);   // the upright side
  EXPECT_EQ(compter(img, QRect(0, 0, 100, 400)).encre, 0);
  // Mirrored, the triangle points the other way.
  parametres.miroir = true;
  // Emptied so that the 4 points checked next can only come from the mirrored drawing.
  arbre.pixelsPanneau.clear();
  DessinerVueVoile(parametres, source, &arbre);
  ASSERT_EQ(arbre.pixelsPanneau.size(), 4u);
  EXPECT_LT(arbre.pixelsPanneau[1].x, arbre.pixelsPanneau[0].x);
  // A panel the zone does not hold gives the empty box.
  parametres.panneauAdditionnel = 4;
  EXPECT_EQ(compter(image(), QRect(0, 0, 400, 400)).encre, 0);
}

TEST_F(DessinVue, AgainstThePrinterThePictureTakesItsResolution) {
  // Declared before the writer, so it is destroyed after it and the PDF is closed by the time its
  // folder is removed.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QPdfWriter imprimante(dossier.filePath("vue.pdf"));
  imprimante.setResolution(600);
  source.meshes[GA_Seams] = {ligne({{1, 5, 0}, {9, 5, 0}})};
  calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
  parametres.regle = true;
  parametres.imprimante = &imprimante;
  const std::unique_ptr<QPicture> ecran = DessinerVueVoile(parametres, source, nullptr);
  // Passing a printer is not enough: until referenceImprimante is set, the picture keeps the
  // screen's resolution.
  EXPECT_EQ(ecran->logicalDpiX(), QPicture().logicalDpiX());
  parametres.referenceImprimante = true;
  const std::unique_ptr<QPicture> papier = DessinerVueVoile(parametres, source, nullptr);
  EXPECT_EQ(papier->logicalDpiX(), 600);
  EXPECT_EQ(papier->logicalDpiY(), 600);
  // 400 / 600 x 25.4 = 16.9, rounded to 17.
  EXPECT_EQ(papier->widthMM(), 17);  // 400 pixels at 600 dots per inch
  // The same pixels either way, ruler texts included.
  EXPECT_EQ(rendre(*papier, 400, 400), rendre(*ecran, 400, 400));
  // Without a printer the screen stays the reference.
  parametres.imprimante = nullptr;
  // The flag is still set here, so both it and the printer are needed to leave the screen's
  // resolution.
  EXPECT_EQ(DessinerVueVoile(parametres, source, nullptr)->logicalDpiX(), QPicture().logicalDpiX());
  // Played onto the printer's page it fills the rectangle it is given.
  QPainter page(&imprimante);
  page.drawPicture(0, 0, *papier);
  EXPECT_TRUE(page.end());
}

TEST(ListeAffichages, VerbsAndTheThreeLists) {
  t_liste_affichage_info liste;
  RemplirAffichagesVueCustom(liste, 3);
  ASSERT_EQ(liste.Count(), 19);
  std::vector<std::string> noms;
  std::vector<int32_t> options;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    noms.push_back(liste[i].nom);
    options.push_back(liste[i].indiceOption);
  }
  EXPECT_EQ(noms, (std::vector<std::string>{"Mould outline", "Sail outline", "Axis", "Triangle", "Skeleton", "Mould",
                                            "Mast", "Panels", "Seams", "Zone seams", "Yarns", "Details", "Patches",
                                            "Battens & Slides", "Seam width", "Zone seam width", "Zone id",
                                            "Outline modifications", "Broadseams"}));
  // The option index is not the place in the list: "Mould outline" is drawn first but reads option
  // 16. The values cover 0 to 18 once each, so a new layer needs an index of its own.
  EXPECT_EQ(options, (std::vector<int32_t>{16, 0, 1, 2, 3, 4, 5, 9, 7, 8, 12, 11, 10, 6, 13, 14, 15, 17, 18}));
  // One and a half times the 3 passed in: 4.5, rounded to the even 4.
  EXPECT_EQ(liste[liste.IndexOfGenre(GA_BattensSlides)].epaisseurTrait, 4);
  EXPECT_TRUE(liste[liste.IndexOfGenre(GA_Panels)].afficherMatieres);
  EXPECT_EQ(liste.IndexOfGenre(7), -1);

  RemplirAffichagesPanelLayout(liste, 5);
  // Filling replaces the content: the 19 layers are gone, not added to.
  EXPECT_EQ(liste.Count(), 10);
  EXPECT_FALSE(liste[liste.IndexOfGenre(GA_Yarns)].visible);
  EXPECT_EQ(liste[liste.IndexOfGenre(GA_BattensSlides)].epaisseurTrait, 8);  // 7.5 to even
  RemplirAffichagesStringSail(liste);
  EXPECT_EQ(liste.Count(), 2);

  t_affichage_info info = liste.get_element(1);
  info.nom = "X";
  // Index 9 is past the end of a list of 2, so the element is appended and lands at index 2
  // instead of leaving a gap.
  liste.set_element(9, info);
  EXPECT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.get_element(2).nom, "X");
  liste.supprimer_element(0);
  // The later elements move down by one. The renamed copy has the same kind and now sits at index
  // 1, so the search returns the first match.
  EXPECT_EQ(liste.IndexOfGenre(GA_Yarns), 0);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

}  // namespace sail_view_test
