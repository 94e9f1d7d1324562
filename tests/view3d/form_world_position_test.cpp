/*
 * Exercises a world map window: turning a click on a flat map into longitude and latitude, drawing
 * the map with an outline and a marker, wheel zoom, and stored window placement. The fixture
 * builds a configuration first, then a window over a generated graticule, so these tests don't
 * depend on a picture file. Tests drive the window either by calling its handlers directly or by
 * sending Qt events to its editor, then read back the position, the element list or the visible
 * range. The decoder class serves the tests that may load a real picture, and the window must be
 * destroyed before the configuration.
 */
#include "view3d/form_world_position.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/vector_lists.h"
#include "platform/image_decode.h"
#include "support/registry_fixture.h"
#include "editor2d/window/graphic_editor32.h"
#include "visu_qt_app.h"

namespace form_world_position_test {

// Decodes pictures through Qt for the life of a test.
class DecodeurQt : public ImageDecoderService {
public:
  // Installing returns the decoder that was active, and the destructor puts it back. Instances
  // must therefore end in reverse order of creation, which a local variable in a test ensures.
  DecodeurQt() : precedent_(setImageDecoder(this)) {}
  ~DecodeurQt() override { setImageDecoder(precedent_); }
  // Returns false and leaves the output bitmap untouched when Qt can't read the bytes. On success
  // the pixels are 32-bit ARGB words, which lie in memory as blue, green, red, alpha on a
  // little-endian machine.
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override {
    QImage image = QImage::fromData(p_octets, int(p_taille));
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    pv_bitmap.Width = image.width();
    pv_bitmap.Height = image.height();
    pv_bitmap.Pixels.resize(size_t(image.width()) * size_t(image.height()) * 4);
    // QImage hands out its pixels by scan line while Pixels is one packed block, so row y lands at
    // byte y * width * 4.
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(&pv_bitmap.Pixels[size_t(y) * size_t(image.width()) * 4], image.constScanLine(y),
                  size_t(image.width()) * 4);
    return true;
  }

private:
  ImageDecoderService* precedent_;
};

class FormWorldPosition : public testsupport::RegistryFixture {
protected:
  // The order matters: the Qt application must exist before a widget is built, and the
  // configuration must be created before it can be loaded and altered.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->ReloadConfig(kViewerRegistryPath);
    // A width of -1 stands for no stored placement, so a new window takes its default position and
    // size, as the placement test checks.
    config().confWindows.confFormWorldPosition.width = -1;
  }
  // The window goes first because the configuration that receives its placement must still exist
  // at that moment.
  void TearDown() override {
    fenetre.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  static t_configRecord& config() { return TrimoraSoftware->Config(); }
  // The window over the graticule (the same 2,048 x 1,024 frame as the picture), framed.
  TFormWorldPosition& ouvrir() {
    fenetre = std::make_unique<TFormWorldPosition>();
    // The bitmap is set before the first MAJ, which keeps a map already present and so reads no
    // file. The true argument then frames the whole map.
    fenetre->f_Bitmap = CarteGraticule();
    fenetre->MAJ(true);
    return *fenetre;
  }
  // Valid only while a window is held, so call ouvrir() or create one before using this or the
  // helpers built on it.
  TGraphicEditor32& editeur() { return *fenetre->GraphicEditor32Position; }
  t_GraphicElement element(int32_t i) {
    t_GraphicElement e;
    editeur().ListeElements().get_element(i, e);
    return e;
  }
  // The canvas pixel nearest to an editor point (the editor maps linearly).
  QPoint pixelDe(const t_vect2& p) {
    // Two canvas points 100 pixels apart give the origin and the units per pixel on each axis.
    // With an origin of 0 and 4 units per pixel, x = 1024 falls on pixel 256. The vertical step
    // comes out negative because map y grows upwards, and the division handles that sign.
    const t_vect2 o = editeur().CanvasToReel(0, 0), u = editeur().CanvasToReel(100, 100);
    const double ex = (double(u[0]) - o[0]) / 100, ey = (double(u[1]) - o[1]) / 100;
    return {int(std::lround((p[0] - o[0]) / ex)), int(std::lround((p[1] - o[1]) / ey))};
  }
  // Degrees of longitude and latitude one canvas pixel covers, the tolerance of a click.
  double degresParPixel() {
    const t_vect2 o = editeur().CanvasToReel(0, 0), u = editeur().CanvasToReel(1, 0);
    // At 4 units per pixel this gives 4 / 2048 * 360, about 0.7 degrees. The same figure holds for
    // latitude, since 1024 units cover 180 degrees. It depends on the current zoom, so take it at
    // the framing used for the click.
    return (double(u[0]) - o[0]) / kLargeurCarteMonde * 360.0;
  }
  void envoyerSouris(QEvent::Type p_type, QPoint p_pixel, Qt::MouseButtons p_boutons) {
    // Qt reports a move with no triggering button; the buttons held down travel separately in
    // p_boutons. sendEvent delivers before returning, so a test can check the result at once.
    QMouseEvent e(p_type, QPointF(p_pixel), QPointF(p_pixel), p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  p_boutons, Qt::NoModifier);
    QCoreApplication::sendEvent(&editeur(), &e);
  }
  // Visible width in map units: it shrinks when zooming in and grows when zooming out.
  double largeurVue() { return double(editeur().maxXmaxY()[0]) - editeur().minXminY()[0]; }

  std::unique_ptr<TFormWorldPosition> fenetre;
};

// ---- Picking as a plain function ------------------------------------------------------

TEST_F(FormWorldPosition, MapPointsGiveLongitudeAndLatitudeWithoutClamping) {
  struct Cas {
    t_vect2 point, position;
  };
  // For the fourth row, 512 / 2048 * 360 - 180 = -90 and 768 / 1024 * 180 - 90 = 45. The last row
  // follows the same formula past the edges: 2560 gives 270 and -256 gives -135.
  const std::vector<Cas> cas = {
      {{1024, 512}, {0, 0}},            // centre: Greenwich on the equator
      {{2048, 1024}, {180, 90}},        // top-right corner
      {{0, 0}, {-180, -90}},            // bottom-left corner
      {{512, 768}, {-90, 45}},
      {{2560, -256}, {270, -135}},      // beside the map: beyond the ranges
  };
  for (const Cas& c : cas) {
    const t_vect2 p = PositionSurCarte(c.point, kLargeurCarteMonde, kHauteurCarteMonde);
    EXPECT_NEAR(p[0], c.position[0], 1e-4) << c.point[0] << ", " << c.point[1];
    EXPECT_NEAR(p[1], c.position[1], 1e-4) << c.point[0] << ", " << c.point[1];
    // The inverse is checked on the same rows, so the two functions must undo each other even
    // beside the map.
    const t_vect2 q = PointSurCarte(c.position, kLargeurCarteMonde, kHauteurCarteMonde);
    EXPECT_NEAR(q[0], c.point[0], 1e-3);
    EXPECT_NEAR(q[1], c.point[1], 1e-3);
  }
}

TEST(FormWorldPositionMap, GraticuleHasThePictureFrameAndALineEveryFifteenDegrees) {
  const t_Bitmap32 g = CarteGraticule();
  ASSERT_EQ(g.Width, 2048);
  ASSERT_EQ(g.Height, 1024);
  // Reads the first byte of a pixel, which is blue in this layout; one channel is enough to tell a
  // line (200) from the sea (90).
  auto bleu = [&g](int x, int y) { return g.Pixels[(size_t(y) * 2048 + size_t(x)) * 4]; };
  // Greenwich (column 1024) and the 15th meridian east (1024 + 85) are lines; between them sea.
  EXPECT_EQ(bleu(1024, 300), 200);
  EXPECT_EQ(bleu(1024 + 2048 / 24, 300), 200);
  // Column 1050 lies between the lines at 1024 and 1109, and row 300 between the parallels near
  // rows 256 and 341, so no line crosses this pixel.
  EXPECT_EQ(bleu(1050, 300), 90);
  EXPECT_EQ(bleu(1050, 512), 200);  // the equator
}

TEST(FormWorldPositionMap, SystemPictureDecodesAtItsFullSize) {
  if (!std::filesystem::exists(kFichierCarteMonde)) GTEST_SKIP() << "no world map picture installed";
  visu_qt_app::visuApplication();
  DecodeurQt decodeur;
  t_Bitmap32 carte;
  ASSERT_TRUE(DecodePictureFile(kFichierCarteMonde, carte));
  EXPECT_EQ(carte.Width, 2048);
  EXPECT_EQ(carte.Height, 1024);
  EXPECT_EQ(ChargerCarteMonde().Width, 2048);
}

TEST(FormWorldPositionMap, MissingPictureGivesTheGraticule) {
  visu_qt_app::visuApplication();
  // With a working decoder installed, the fallback can come only from the absent file.
  DecodeurQt decodeur;
  EXPECT_EQ(ChargerCarteMonde("/nonexistent/earth.jpg"), CarteGraticule());
}

// ---- Drawing ---------------------------------------------------------------------------

TEST_F(FormWorldPosition, TheMapIsDecodedWhenTheWindowFirstShowsAndKeptAfter) {
  DecodeurQt decodeur;
  fenetre = std::make_unique<TFormWorldPosition>();
  // Construction alone loads nothing; the width stays 0 until the first MAJ, and the click handler
  // then leaves the position as it was.
  EXPECT_EQ(fenetre->f_Bitmap.Width, 0);
  // A click before the map is there picks nothing.
  fenetre->f_GPSPosition = {12, 34};
  fenetre->GraphicEditor32PositionMouseDown(10, 10);
  EXPECT_EQ(fenetre->f_GPSPosition, (t_vect2{12, 34}));
  fenetre->MAJ(true);
  // Loaded through the same function as the window, so the comparison holds whether the picture
  // exists or the graticule replaces it.
  const t_Bitmap32 attendue = ChargerCarteMonde();
  EXPECT_EQ(fenetre->f_Bitmap, attendue);
  // A map already there (set by its owner) is not read again.
  fenetre->f_Bitmap = CarteGraticule();
  fenetre->MAJ(false);
  EXPECT_EQ(fenetre->f_Bitmap, CarteGraticule());
}

TEST_F(FormWorldPosition, MapIsTheUnresampledBackgroundWithItsOutlineAndARedMarker) {
  TFormWorldPosition& f = ouvrir();
  f.f_GPSPosition = {2.35f, 48.85f};
  f.MAJ(false);
  EXPECT_EQ(editeur().BitmapFond().Width(), f.f_Bitmap.Width);
  EXPECT_EQ(editeur().BitmapFond().Height(), f.f_Bitmap.Height);
  EXPECT_TRUE(editeur().f_UseBitmapFond);
  EXPECT_TRUE(editeur().f_imageFondSansReechantillonnage);
  // The outline is element 0 and the marker element 1; other tests rely on that order when they
  // read element(1).
  ASSERT_EQ(editeur().ListeElements().Count(), 2);
  const t_GraphicElement cadre = element(0);
  ASSERT_NE(cadre.ListePoints, nullptr);
  std::vector<std::pair<float, float>> points;
  for (int32_t i = 0; i < cadre.ListePoints->Count(); ++i)
    points.emplace_back(cadre.ListePoints->get_element(i)[0], cadre.ListePoints->get_element(i)[1]);
  // The first corner is repeated at the end to close the rectangle, hence five points for four
  // sides.
  EXPECT_EQ(points, (std::vector<std::pair<float, float>>{{0, 0}, {2048, 0}, {2048, 1024}, {0, 1024}, {0, 0}}));
  const t_GraphicElement marqueur = element(1);
  EXPECT_TRUE(marqueur.DessinerCentre);
  // The colour keeps red in its low byte, so 0x0000FF is red.
  EXPECT_EQ(marqueur.CouleurCourbe, 0x0000FF);
  EXPECT_EQ(marqueur.TaillePoint, 3);
  // 2.35 degrees east gives 182.35 / 360 * 2048, about 1037.4, and 48.85 north gives 138.85 / 180
  // * 1024, about 789.9.
  EXPECT_NEAR(marqueur.Centre[0], (2.35 + 180) / 360 * 2048, 1e-3);
  EXPECT_NEAR(marqueur.Centre[1], (48.85 + 90) / 180 * 1024, 1e-3);
  // Redrawing empties the list first.
  f.MAJ(false);
  EXPECT_EQ(editeur().ListeElements().Count(), 2);
  // It paints (background, outline and marker) without trouble.
  EXPECT_FALSE(f.GraphicEditor32Position->grab().isNull());
}

TEST_F(FormWorldPosition, ReframingShowsAtLeastThreeHundredUnitsAndLaterRedrawsKeepTheZoom) {
  TFormWorldPosition& f = ouvrir();
  EXPECT_EQ(editeur().minXminY()[0], 0);
  EXPECT_EQ(editeur().minXminY()[1], 0);
  EXPECT_EQ(editeur().maxXmaxY()[0], 2048);
  EXPECT_EQ(editeur().maxXmaxY()[1], 1024);
  f.FormMouseWheelDown(300, 150);
  // The zoomed range is kept to show that neither MAJ(false) nor the redraw after a click
  // re-frames the view.
  const t_vect2 zoomMin = editeur().minXminY(), zoomMax = editeur().maxXmaxY();
  EXPECT_LT(zoomMax[0] - zoomMin[0], 2048);
  f.MAJ(false);
  f.GraphicEditor32PositionMouseDown(200, 100);
  EXPECT_EQ(editeur().minXminY()[0], zoomMin[0]);
  EXPECT_EQ(editeur().maxXmaxY()[1], zoomMax[1]);
  // A small picture still frames 300 x 300.
  t_Bitmap32 petite;
  // Both sides are below the 300-unit minimum, so each axis of the frame is raised to 300
  // separately.
  petite.Width = 100, petite.Height = 50;
  petite.Pixels.assign(100 * 50 * 4, 0);
  f.f_Bitmap = petite;
  f.MAJ(true);
  EXPECT_EQ(editeur().maxXmaxY()[0], 300);
  EXPECT_EQ(editeur().maxXmaxY()[1], 300);
  // Showing re-frames too.
  f.f_Bitmap = CarteGraticule();
  f.show();
  EXPECT_EQ(editeur().maxXmaxY()[0], 2048);
  f.hide();
}

// ---- Picking ---------------------------------------------------------------------------

TEST_F(FormWorldPosition, ClicksAtTheCentreAndTheCornerGiveTheirPositions) {
  TFormWorldPosition& f = ouvrir();
  int appels = 0;
  f.f_OnUpdatePosition = [&] { ++appels; };
  const double tol = degresParPixel();
  const QPoint centre = pixelDe({1024, 512});
  f.GraphicEditor32PositionMouseDown(centre.x(), centre.y());
  EXPECT_NEAR(f.f_GPSPosition[0], 0, tol);
  EXPECT_NEAR(f.f_GPSPosition[1], 0, tol);
  const QPoint coin = pixelDe({2048, 1024});
  // This pick goes through Qt's event delivery while the previous one called the handler directly,
  // so the editor's mouse connection is covered too.
  envoyerSouris(QEvent::MouseButtonPress, coin, Qt::LeftButton);
  EXPECT_NEAR(f.f_GPSPosition[0], 180, tol);
  EXPECT_NEAR(f.f_GPSPosition[1], 90, tol);
  EXPECT_EQ(appels, 2);
  // The marker follows the pick.
  EXPECT_NEAR(element(1).Centre[0], 2048, 2048 * tol / 360);
  // Beside the map (the canvas corner lies outside it): no clamping.
  f.GraphicEditor32PositionMouseDown(0, 0);
  EXPECT_LT(f.f_GPSPosition[0], -180);
  EXPECT_GT(f.f_GPSPosition[1], 90);
  // The same with the system picture when it is there.
  if (std::filesystem::exists(kFichierCarteMonde)) {
    DecodeurQt decodeur;
    f.f_Bitmap = ChargerCarteMonde();
    f.MAJ(true);
    // The pixel computed over the graticule still marks the centre, because the picture has the
    // same dimensions and MAJ(true) restores the same framing.
    f.GraphicEditor32PositionMouseDown(centre.x(), centre.y());
    EXPECT_NEAR(f.f_GPSPosition[0], 0, tol);
    EXPECT_NEAR(f.f_GPSPosition[1], 0, tol);
  }
}

TEST_F(FormWorldPosition, DraggingWithTheLeftButtonMovesTheMarkerAtEachMove) {
  TFormWorldPosition& f = ouvrir();
  std::vector<float> longitudes;
  // The handler reads the position from the window, so the new value must be stored before the
  // callback runs.
  f.f_OnUpdatePosition = [&] { longitudes.push_back(f.f_GPSPosition[0]); };
  for (int x : {200, 250, 300}) envoyerSouris(QEvent::MouseMove, QPoint(x, 150), Qt::LeftButton);
  ASSERT_EQ(longitudes.size(), 3u);
  EXPECT_LT(longitudes[0], longitudes[1]);
  EXPECT_LT(longitudes[1], longitudes[2]);
  EXPECT_NEAR(element(1).Centre[0], PointSurCarte(f.f_GPSPosition, 2048, 1024)[0], 1e-3);
  // Moving without the button picks nothing.
  envoyerSouris(QEvent::MouseMove, QPoint(400, 150), Qt::NoButton);
  // The first argument tells whether the left button is held; false must leave the position alone
  // and call no handler.
  f.GraphicEditor32PositionMouseMove(false, 450, 150);
  EXPECT_EQ(longitudes.size(), 3u);
}

TEST_F(FormWorldPosition, TriggerCallsTheHandlerOnlyWhenAssigned) {
  TFormWorldPosition& f = ouvrir();
  f.TriggerUpdateGPSPosition();  // no handler: nothing happens
  // A pick with no handler assigned must work as well, since it reaches the same trigger.
  f.GraphicEditor32PositionMouseDown(100, 100);
  int appels = 0;
  f.f_OnUpdatePosition = [&] { ++appels; };
  f.TriggerUpdateGPSPosition();
  EXPECT_EQ(appels, 1);
  f.GraphicEditor32PositionMouseDown(100, 100);
  EXPECT_EQ(appels, 2);
}

// ---- Wheel zoom ------------------------------------------------------------------------

TEST_F(FormWorldPosition, WheelDownZoomsInAndUpZoomsOutUnlessInverted) {
  struct Cas {
    bool inverse;
    bool versLeBas;
    bool rapproche;
  };
  // The four rows cover both wheel directions with and without inversion; the setting swaps which
  // direction brings the map closer.
  for (const Cas c : {Cas{false, true, true}, Cas{false, false, false}, Cas{true, true, false}, Cas{true, false, true}}) {
    config().Misc.InvertMouseWheelZoom = c.inverse;
    TFormWorldPosition& f = ouvrir();
    f.FormMouseWheelDown(300, 150);  // start zoomed in, so that zooming out stays inside the map
    f.FormMouseWheelDown(300, 150);
    f.FormMouseWheelUp(300, 150);
    f.FormMouseWheelUp(300, 150);
    // Re-framing cancels the steps above, so each row starts from the full 2,048-unit width.
    f.MAJ(true);
    // Two steps inwards, whichever direction that is, leave about 2048 / 1.44 = 1422 units. One
    // step outwards then gives about 1707, still less than the map, so the snap to the full map
    // doesn't interfere.
    if (c.inverse) {
      f.FormMouseWheelUp(300, 150);
      f.FormMouseWheelUp(300, 150);
    } else {
      f.FormMouseWheelDown(300, 150);
      f.FormMouseWheelDown(300, 150);
    }
    const double avant = largeurVue();
    EXPECT_TRUE(c.versLeBas ? f.FormMouseWheelDown(300, 150) : f.FormMouseWheelUp(300, 150));
    if (c.rapproche)
      EXPECT_NEAR(largeurVue(), avant * 0.8333333, avant * 1e-4) << c.inverse << c.versLeBas;
    else
      EXPECT_NEAR(largeurVue(), avant * 1.2, avant * 1e-4) << c.inverse << c.versLeBas;
  }
}

TEST_F(FormWorldPosition, WheelZoomKeepsThePointUnderTheMouseAndIgnoresPointsOutside) {
  TFormWorldPosition& f = ouvrir();
  const t_vect2 avant = editeur().CanvasToReel(400, 100);
  // An angle delta of -120 is one notch of a standard wheel turned towards the user, thus a wheel
  // down.
  QWheelEvent roue(QPointF(400, 100), QPointF(400, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&editeur(), &roue);
  EXPECT_LT(largeurVue(), 2048);
  const t_vect2 apres = editeur().CanvasToReel(400, 100);
  EXPECT_NEAR(apres[0], avant[0], 0.5);
  EXPECT_NEAR(apres[1], avant[1], 0.5);
  const double largeur = largeurVue();
  // Points outside the canvas still return true, so the wheel event counts as handled although the
  // range stays exactly the same.
  EXPECT_TRUE(f.FormMouseWheelDown(-5, 100));
  EXPECT_TRUE(f.FormMouseWheelDown(100, 5000));
  EXPECT_EQ(largeurVue(), largeur);
}

TEST_F(FormWorldPosition, ZoomStopsAtTheMaximumFactorAndZoomingOutSnapsBackToTheMap) {
  TFormWorldPosition& f = ouvrir();
  // A hundred unrestricted steps of 1 / 1.2 would shrink the width to a tiny fraction of a unit,
  // so the limit is certainly met.
  for (int i = 0; i < 100; ++i) f.FormMouseWheelDown(300, 150);
  const double largeur = largeurVue();
  f.FormMouseWheelDown(300, 150);
  EXPECT_EQ(largeurVue(), largeur);  // the limit is reached
  // The limit is around 2048 * 0.001 = 2.05 units; the bounds, about 1.6 and 8.2, leave room for
  // where the last accepted step falls.
  EXPECT_GT(largeur, 2048 * 0.001 * 0.8);
  EXPECT_LT(largeur, 2048 * 0.001 * 4);
  // Zooming out past the whole map frames the content once: the map with the automatic
  // 5 % margins, the height limiting.
  for (int i = 0; i < 100; ++i) f.FormMouseWheelUp(300, 150);
  EXPECT_FALSE(editeur().FixedRanges());
  const t_cadrage& c = editeur().Cadrage();
  EXPECT_LE(c.CadreMinX, 0);
  EXPECT_GE(c.CadreMaxX, 2048);
  // The margin is 1024 * 0.05 = 51.2 units, so the frame runs from -51.2 to 1075.2 vertically.
  // Horizontally it is only required to contain the map, as the height sets the scale.
  EXPECT_NEAR(c.CadreMinY, -1024 * 0.05, 1e-2);
  EXPECT_NEAR(c.CadreMaxY, 1024 * 1.05, 1e-2);
}

// ---- Placement -------------------------------------------------------------------------

TEST_F(FormWorldPosition, PlacementDefaultsStoredAndWrittenBack) {
  {
    // The inner block destroys this window before the configuration is read, and the second window
    // below must then open with the stored values.
    TFormWorldPosition f;
    EXPECT_EQ(f.pos(), QPoint(350, 150));
    EXPECT_EQ(f.size(), QSize(635, 304));
    f.move(40, 60);
    f.resize(700, 320);
  }
  const t_configWindow& w = config().confWindows.confFormWorldPosition;
  EXPECT_EQ(w.left, 40);
  EXPECT_EQ(w.top, 60);
  EXPECT_EQ(w.width, 700);
  EXPECT_EQ(w.height, 320);
  EXPECT_FALSE(w.visible);
  TFormWorldPosition g;
  EXPECT_EQ(g.pos(), QPoint(40, 60));
  EXPECT_EQ(g.size(), QSize(700, 320));
}

}  // namespace form_world_position_test
