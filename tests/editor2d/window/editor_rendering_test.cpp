/*
 * Draws small scenes through TGraphicEditor32 and checks the resulting pixels, and also checks
 * title layout and dimension text through their own functions. A test fills a 64 x 64 Rendu with
 * ajouter, changes fields through the reference it gets back, then calls dessiner, which redraws
 * and hands out the editor's own bitmap. Other tests call DessinerSurCanvasOuBitmap32 directly,
 * with either a canvas or a bitmap and the other argument null, to compare the two targets or to
 * start from a surface of a known colour. Expectations are exact where the colour must be pure and
 * use thresholds or small neighbourhoods where blending or rounding may shift a pixel.
 */
#include <gtest/gtest.h>

#include "editor_test_app.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/vector_lists.h"
#include "platform/qt/qt_canvas.h"
#include "editor2d/GraphicItemList.h"
#include "editor2d/window/editor_titres.h"
#include "editor2d/window/graphic_editor32.h"

namespace editor_rendering_test {

// Each channel is 0x20, low enough to fail the colour thresholds below yet above the 0x18 limit
// used to recognise black edges, so background, line and edge stay distinguishable.
constexpr TColor32 kFond = 0xFF202020;

// Thresholds rather than equality, so that a red pixel partly blended with the background still
// counts, while white fails because of its green and blue.
bool rouge(TColor32 c) { return RedComponent(c) > 128 && GreenComponent(c) < 100 && BlueComponent(c) < 100; }

// A 64 x 64 editor plotting canvas pixels, on a dark background.
struct Rendu : EditeurDeTest {
  Rendu() : EditeurDeTest(64, 64) {
    e->SetCouleurFond(kFond);
    // These cases look at elements alone.
    e->SetDessinerLaGrille(false);
    e->SetDessinerLesAxes(false);
    e->SetDessinerUnCadre(false);
  }
  // The reference designates the element stored in the editor, so fields set through it after the
  // insertion take effect at the next drawing. Points are canvas pixels here, which lets the tests
  // read expected positions straight from the coordinates.
  t_GraphicElement& ajouter(const std::vector<t_vect2>& p_points) {
    t_GraphicElement el = GraphicElementParDefaut;
    el.UseCanvasCoordinates = true;
    el.CouleurCourbe = clRed;
    el.DessinerPointControle = false;
    return ajouterPoints(el, p_points);
  }
  // Returns a reference to the editor's bitmap, not a copy: a test that keeps it sees the new
  // pixels after a further call. Changes to elements show only once this has redrawn.
  const TBitmap32& dessiner() {
    e->Retracer(true);
    return e->Bitmap();
  }
};

// The predicate is a plain function pointer, so rouge and lambdas without captures both fit, but a
// capturing lambda does not.
int compter(const TBitmap32& b, bool (*p_test)(TColor32)) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += p_test(b.Pixel(x, y)) ? 1 : 0;
  return n;
}

}  // namespace editor_rendering_test

using namespace editor_rendering_test;

TEST(EditorRendering, DashesAreFivePixelsOnTenOffOnABitmapAndSolidOnACanvas) {
  Rendu r;
  t_GraphicElement& el = r.ajouter({{0, 32.5f}, {64, 32.5f}});
  el.PenStyleCourbe = psDash;
  const TBitmap32& b = r.dessiner();
  // The period is 15 pixels: x = 0 to 4 are red, 5 to 14 are not, and 15 starts the next dash. A
  // height of 32.5 is the middle of pixel row 32, so that row carries the line.
  for (int x = 0; x < 60; ++x) EXPECT_EQ(rouge(b.Pixel(x, 32)), x % 15 < 5) << x;
  EXPECT_EQ(b.Pixel(7, 31), kFond);
  // The same element on a canvas: one solid line.
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  {
    // The inner block ends the painter before the image is read, so that the painting is complete
    // by then.
    QPainter peintre(&image);
    TQtCanvas canvas(peintre);
    t_cadrage cadrage;
    r.e->DessinerSurCanvasOuBitmap32(&canvas, nullptr, 64, 64, cadrage);
  }
  for (int x = 0; x < 64; ++x) EXPECT_EQ(image.pixel(x, 32), 0xFFFF0000u) << x;
}

TEST(EditorRendering, OnePointDrawsOnlyItsMarkerInTheStartColour) {
  Rendu r;
  t_GraphicElement& el = r.ajouter({{32, 32}});
  el.DessinerPointControle = true;
  el.CouleurCourbe = clWhite;
  el.CouleurDebut = clBlue;
  el.CouleurFin = clRed;
  el.TaillePoint = 4;
  el.Remplir = true;
  const TBitmap32& b = r.dessiner();
  // Only CouleurDebut is blue, so blue at the centre identifies the colour used for a lone point,
  // which is both the first and the last of its list.
  const TColor32 centre = b.Pixel(32, 32);
  EXPECT_GT(BlueComponent(centre), 0x40);
  EXPECT_LE(RedComponent(centre), 0x20);  // the background under a translucent fill
  EXPECT_EQ(b.Pixel(20, 20), kFond);
  // One test excludes two colours: the white of CouleurCourbe and the red of CouleurFin both have
  // a red component of 0xFF.
  EXPECT_EQ(compter(b, [](TColor32 c) { return RedComponent(c) > 0x80; }), 0);
  // Two points without RelierPoints: the two markers, nothing between them.
  Rendu r2;
  t_GraphicElement& deux = r2.ajouter({{12, 32}, {52, 32}});
  deux.DessinerPointControle = true;
  deux.RelierPoints = false;
  deux.CouleurDebut = clBlue;
  deux.CouleurFin = clLime;
  const TBitmap32& b2 = r2.dessiner();
  EXPECT_GT(BlueComponent(b2.Pixel(12, 32)), 0x40);
  EXPECT_GT(GreenComponent(b2.Pixel(52, 32)), 0x40);
  EXPECT_EQ(b2.Pixel(32, 32), kFond);
  // Nothing but this flag changes between the two drawings, so red at the midpoint comes from the
  // joining line, whose colour ajouter set.
  deux.RelierPoints = true;
  EXPECT_TRUE(rouge(r2.dessiner().Pixel(32, 32)));
}

TEST(EditorRendering, AHugeSquareFillsTheWholeSurfaceWithoutPartialPixels) {
  Rendu r;
  t_GraphicElement& el = r.ajouter({{-1e5f, -1e5f}, {1e5f, -1e5f}, {1e5f, 1e5f}, {-1e5f, 1e5f}});
  el.Remplir = true;
  el.DessinerCourbe = false;
  el.CouleurRemplissage = clLime;
  const TBitmap32& b = r.dessiner();
  // Exact equality over all 4096 pixels: one blended or missed pixel at the border of the surface
  // fails the test.
  EXPECT_EQ(compter(b, [](TColor32 c) { return c == 0xFF00FF00u; }), 64 * 64);
  // Half a pixel off the grid: covered pixels are whole or untouched.
  Rendu r2;
  // The right side at 20.5 cuts pixel column 20 in half. A smoothed fill would leave a mix of lime
  // and background there, which the count below would find.
  t_GraphicElement& moitie = r2.ajouter({{-100, -100}, {20.5f, -100}, {20.5f, 100}, {-100, 100}});
  moitie.Remplir = true;
  moitie.DessinerCourbe = false;
  moitie.CouleurRemplissage = clLime;
  const TBitmap32& b2 = r2.dessiner();
  EXPECT_EQ(compter(b2, [](TColor32 c) { return c != 0xFF00FF00u && c != kFond; }), 0);
}

TEST(EditorRendering, ALineLeavingTheSurfaceIsDrawnAsTwoRunsEachWithItsEdge) {
  Rendu r;
  // The path leaves through the top at x = 30 and comes back at x = 50, its upper segment lying 50
  // pixels above the surface. The visible parts are therefore two separate runs.
  t_GraphicElement& el = r.ajouter({{5, 20}, {30, 20}, {30, -50}, {50, -50}, {50, 40}, {60, 40}});
  const TBitmap32& b = r.dessiner();
  // A thin line at y = 20 lies on the border between pixel rows 19 and 20, so either row may carry
  // it.
  EXPECT_TRUE(rouge(b.Pixel(15, 19)) || rouge(b.Pixel(15, 20)));
  // No run joins the two clipped ends along the top edge.
  for (int x = 33; x < 48; ++x) EXPECT_FALSE(rouge(b.Pixel(x, 0))) << x;
  el.TailleCourbe = 6;
  el.DessinerCourbeEdges = true;
  // The result is not stored because b already refers to the bitmap being redrawn.
  r.dessiner();
  EXPECT_TRUE(rouge(b.Pixel(15, 20)));
  // Black edges on both sides of the first run and of the second.
  auto sombre = [](TColor32 c) { return RedComponent(c) < 0x18 && GreenComponent(c) < 0x18; };
  // A width of 6 about y = 20 covers 17 to 23, so the edges are looked for in rows 16 or 17 and 22
  // or 23. About the vertical part at x = 50 it covers 47 to 53, hence columns 46 or 47 and 52 or
  // 53.
  EXPECT_TRUE(sombre(b.Pixel(15, 16)) || sombre(b.Pixel(15, 17))) << std::hex << b.Pixel(15, 17);
  EXPECT_TRUE(sombre(b.Pixel(15, 23)) || sombre(b.Pixel(15, 22)));
  EXPECT_TRUE(sombre(b.Pixel(46, 30)) || sombre(b.Pixel(47, 30)));
  EXPECT_TRUE(sombre(b.Pixel(53, 30)) || sombre(b.Pixel(52, 30)));
  for (int x = 33; x < 48; ++x) EXPECT_FALSE(rouge(b.Pixel(x, 0))) << x;
}

TEST(EditorRendering, AMarkerPictureKeepsItsPixelSizeWhileAPictureScales) {
  EditorTestApplication();
  TBitmap32 image(6, 6);
  image.Clear(0xFFFF0000);
  auto pixelsRouges = [&](bool p_puce, float p_etendue) {
    Rendu r;
    r.e->SetFixedRanges(true);
    r.e->SetminXminY({0, 0});
    r.e->SetmaxXmaxY({p_etendue, p_etendue});
    t_GraphicElement el = GraphicElementParDefaut;
    // The element keeps a pointer to the picture, which is declared outside the lambda and so
    // outlives the editor built inside it.
    el.Bitmap32 = &image;
    el.Bitmap32Puce = p_puce;
    // Placing the picture from the middle of the range keeps it inside the view for both spans.
    el.BitmapPosX = p_etendue / 2;
    el.BitmapPosY = p_etendue / 2;
    el.BitmapScaleX = el.BitmapScaleY = 0.5f;
    r.e->ListeElements().ajouter(el);
    return compter(r.dessiner(), rouge);
  };
  const int puce1 = pixelsRouges(true, 44), puce2 = pixelsRouges(true, 22);
  // At scale 0.5 the 6 x 6 picture measures 3 x 3 units. A span of 44 gives one pixel per unit,
  // about 9 red pixels, and a span of 22 gives two, about 36, hence the ratio of 4. The tolerances
  // absorb rounding at the borders.
  const int image1 = pixelsRouges(false, 44), image2 = pixelsRouges(false, 22);
  EXPECT_GT(puce1, 0);
  EXPECT_NEAR(double(puce2) / puce1, 1.0, 0.35);
  EXPECT_GT(image1, 0);
  EXPECT_NEAR(double(image2) / image1, 4.0, 1.2);
}

TEST(EditorRendering, TitleBackgroundUsesCouleurFondAndHiddenElementsDrawNothing) {
  Rendu r;
  r.e->SetCouleurFond(0xFF0000FF);
  t_GraphicElement& el = r.ajouter({{40, 40}, {60, 60}});
  el.DessinerTitre = true;
  el.Titre = "MMMM";
  el.PosTitre = {10, 10};
  el.FillFondTitre = true;
  el.CouleurCourbe = clWhite;
  TBitmap32 surface(64, 64);
  surface.Clear(0xFF000000);
  t_cadrage cadrage;
  r.e->DessinerSurCanvasOuBitmap32(nullptr, &surface, 64, 64, cadrage);
  // The filled box starts slightly before PosTitre, so (9, 9) has the background colour although
  // the text is placed at (10, 10). (5, 5) lies outside the box and keeps the black of the
  // surface, which shows that the call does not clear the bitmap first.
  EXPECT_EQ(surface.Pixel(9, 9), 0xFF0000FFu);
  EXPECT_EQ(surface.Pixel(5, 5), 0xFF000000u);
  EXPECT_GT(r.e->ListeElements().get_element(0).f_tailleTitre[0], 0);
  // Dessiner false: not the title, not the line, not the markers.
  r.e->ListeElements().element(0)->Dessiner = false;
  // Markers are switched on, so that their absence below can only come from Dessiner being false.
  r.e->ListeElements().element(0)->DessinerPointControle = true;
  surface.Clear(0xFF000000);
  t_cadrage cadrage2;
  r.e->DessinerSurCanvasOuBitmap32(nullptr, &surface, 64, 64, cadrage2);
  EXPECT_EQ(compter(surface, [](TColor32 c) { return c != 0xFF000000u; }), 0);
}

TEST(EditorRendering, AnEmptyItemListLeavesTheElementsDrawing) {
  Rendu r;
  t_GraphicElement& el = r.ajouter({{5, 5}, {60, 40}, {10, 60}});
  el.Remplir = true;
  el.CouleurRemplissage = clLime;
  el.DessinerPointControle = true;
  ASSERT_TRUE(r.e->GraphicItems().List().empty());
  // The deep copy freezes the pixels, so the comparison does not depend on what later happens to
  // the editor's bitmap.
  const QImage avecItems = r.dessiner().Image().copy();
  TBitmap32 seul(64, 64);
  // The direct call paints over whatever the surface holds, so it must start from the same
  // background for the two images to match pixel by pixel.
  seul.Clear(kFond);
  t_cadrage cadrage;
  r.e->DessinerSurCanvasOuBitmap32(nullptr, &seul, 64, 64, cadrage);
  EXPECT_TRUE(seul.Image() == avecItems);
}

TEST(EditorRendering, BadInputDrawsWithoutTrouble) {
  Rendu r;
  const float nan = std::nanf(""), inf = INFINITY;
  std::vector<t_vect2> beaucoup;
  for (int i = 0; i < 1000000; ++i) beaucoup.push_back({float(i % 1000), float(i / 1000)});
  r.ajouter(beaucoup);
  // Mixes a NaN, an infinity and finite values far beyond any pixel coordinate, with fill, wide
  // line and markers all on, so that each way of drawing meets them.
  t_GraphicElement& el = r.ajouter({{nan, 3}, {5, inf}, {1e30f, 1e30f}, {-1e9f, 4}, {10, 10}});
  el.Remplir = true;
  el.TailleCourbe = 4;
  el.DessinerPointControle = true;
  r.e->SetFixedRanges(true);
  r.e->SetminXminY({0, 0});
  // A range of 1e-5 pushes the scale very high. The check after the drawing requires it to remain
  // finite.
  r.e->SetmaxXmaxY({1e-5f, 1e-5f});
  r.dessiner();
  EXPECT_TRUE(std::isfinite(r.e->Cadrage().echX));
  // Element 0, the million points, now counts in real units and the ranges are no longer fixed, so
  // the second pass frames the view without the imposed limits.
  r.e->ListeElements().element(0)->UseCanvasCoordinates = false;
  r.e->SetFixedRanges(false);
  r.dessiner();
  EXPECT_TRUE(std::isfinite(r.e->Cadrage().echX));
}

TEST(EditorCotation, AutomaticTextAndOutlineRectangle) {
  EditorTestApplication();
  t_GraphicCotation k = GraphicCotationParDefaut;
  k.Point1 = {0, 0};
  k.Point2 = {3, 4};
  // The distance from (0, 0) to (3, 4) is 5, written with three decimals.
  EXPECT_EQ(TGraphicEditor32::TexteCotation(k), "5.000m");
  k.AfficherUnite = false;
  EXPECT_EQ(TGraphicEditor32::TexteCotation(k), "5.000");
  k.Automatique = false;
  k.Texte = "free";
  EXPECT_EQ(TGraphicEditor32::TexteCotation(k), "free");
  k.Automatique = true;
  TGraphicEditor32 e;
  e.resize(200, 200);
  e.SetRepereRelatif(false);
  e.SetFixedRanges(true);
  // Equal scales on both axes keep angles: without them the 53.13 degrees of the segment would not
  // be found again on screen.
  e.SetOrthonorme(true);
  e.SetminXminY({-5, -5});
  e.SetmaxXmaxY({10, 10});
  e.SetDessinerLaGrille(false);
  e.SetDessinerLesAxes(false);
  std::vector<t_vect2> contour;
  t_cadrage cadrage;
  // Canvas and bitmap are both null, as only the outline is wanted. It comes back as a closed
  // rectangle: four corners, then the first one again.
  e.DessinerCotation(nullptr, nullptr, 200, 200, cadrage, k, /*p_contour=*/true, &contour);
  ASSERT_EQ(contour.size(), 5u);
  EXPECT_EQ(contour.front(), contour.back());
  // Its long side follows the line's direction, 53.13 degrees up on screen.
  const double angle = std::atan2(-(double(contour[1][1]) - contour[0][1]), double(contour[1][0]) - contour[0][0]);
  EXPECT_NEAR(angle * 180 / M_PI, std::atan2(4.0, 3.0) * 180 / M_PI, 1e-3);
  const double cote = std::hypot(double(contour[2][0]) - contour[1][0], double(contour[2][1]) - contour[1][1]);
  const double angle2 = std::atan2(-(double(contour[2][1]) - contour[1][1]), double(contour[2][0]) - contour[1][0]);
  EXPECT_GT(cote, 0);
  // The difference needs no wrapping: from 53.13 degrees a right angle leads to 143.13 or -36.87,
  // both inside the range of atan2. The length check above matters because a zero side would have
  // no direction.
  EXPECT_NEAR(std::fabs(angle2 - angle) * 180 / M_PI, 90, 1e-3);
  // Drawn on a bitmap: the dimension line, offset by H1 to the right of Point1 -> Point2.
  e.ListeCotations().Add(k);
  e.Retracer(true);
  // The middle of the segment is (1.5, 2). One unit to its right, along (0.8, -0.6), gives (2.3,
  // 1.4).
  const t_vect2 milieu = e.ReelToCanvas(t_vect2{2.3f, 1.4f});
  EXPECT_NE(e.Bitmap().Pixel(int(milieu[0]), int(milieu[1])), e.CouleurFond());
  const t_vect2 ailleurs = e.ReelToCanvas(t_vect2{6, -3});
  EXPECT_EQ(e.Bitmap().Pixel(int(ailleurs[0]), int(ailleurs[1])), e.CouleurFond());
}

TEST(EditorRendering, AWideRealLineJustOffTheSurfaceShowsItsBand) {
  for (bool reel : {false, true}) {
    Rendu r;
    r.e->SetFixedRanges(true);
    r.e->SetminXminY({0, 0});
    r.e->SetmaxXmaxY({44, 44});  // one pixel per unit
    t_GraphicElement& el = r.ajouter({{5, -2}, {60, -2}});
    el.TailleCourbe = 8;
    el.TailleCourbeReel = reel;
    const TBitmap32& b = r.dessiner();
    // A band 8 wide about y = -2 covers -6 to 2 and so reaches row 0, although the line itself
    // lies outside. It is expected there only when TailleCourbeReel is set.
    EXPECT_EQ(rouge(b.Pixel(30, 0)), reel) << reel;
  }
}

TEST(EditorTitles, EachLineOfACentredTitleIsCentredOnItsOwnWidth) {
  EditorTestApplication();
  t_GraphicElement e = GraphicElementParDefaut;
  e.Titre = "W\r\nWWWW";
  e.CentrageTitreHoriz = CTH_Center;
  e.CentrageTitreVerti = CTV_Bottom;
  e.DecTitreHoriz = 3;
  TBitmap32 police;
  // Prepares the bitmap's font for this element, and the placement then measures the lines with
  // it, so this must come first.
  PoliceTitre(police, e, 1);
  const std::vector<t_ligneTitre> lignes = PlacerLignesTitre(e, 100, 50, police);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_LT(lignes[0].w, lignes[1].w);
  // Half the line's own width is taken off the shifted anchor, and the half is rounded: a width of
  // 7 gives 3.5, rounded to 4, so x = 99.
  for (const t_ligneTitre& l : lignes) EXPECT_EQ(l.x, 100 + 3 - std::nearbyint(l.w / 2.0));
  EXPECT_EQ(lignes[1].y - lignes[0].y, lignes[0].h);
  // With bottom alignment the last line ends at the anchor and the earlier ones stack above it.
  EXPECT_EQ(lignes[1].y + lignes[1].h, 50);
  // Under automatic placement: left and top.
  e.EstEnPositionnementAutomatiqueDeTitre = true;
  // The centring and bottom settings are still on the element but no longer count: x is 100 + 3
  // and the first line starts at the anchor.
  EXPECT_EQ(PlacerLignesTitre(e, 100, 50, police)[1].x, 103);
  EXPECT_EQ(PlacerLignesTitre(e, 100, 50, police)[0].y, 50);
}

TEST(EditorRendering, OnACanvasFillsAndMarkersUseTheBrush) {
  Rendu r;
  t_GraphicElement& carre = r.ajouter({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  carre.Remplir = true;
  carre.CouleurRemplissage = clLime;
  t_GraphicElement& point = r.ajouter({{48, 48}});
  point.DessinerPointControle = true;
  point.TaillePoint = 4;
  point.CouleurDebut = clBlue;
  r.e->Color = clWhite;
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter peintre(&image);
    TQtCanvas canvas(peintre);
    t_cadrage cadrage;
    r.e->DessinerSurCanvasOuBitmap32(&canvas, nullptr, 64, 64, cadrage);
  }
  EXPECT_EQ(image.pixel(20, 20), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(48, 48), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(2, 60), 0xFFFFFFFFu);  // the canvas is filled with the control's colour
}

TEST(EditorRendering, LeaderLinesRunFromTheCentreTowardsTheTitleShortenedAtBothEnds) {
  Rendu r;
  // Without points the element contributes only its title and leader line, so other pixels cannot
  // be mistaken for the line.
  t_GraphicElement& el = r.ajouter({});
  el.DessinerLienVersTitre = true;
  el.DessinerTitre = true;
  el.Titre = "MM";
  el.Centre = {10, 54};
  el.PosTitre = {40, 10};
  el.TitreCouleurCourbe = false;
  el.CouleurTitre = 0x202020;  // the background's colour: the title itself does not show
  TBitmap32 police;
  PoliceTitre(police, el, 1);
  // The line aims at the middle of the title, computed here from the same font as the drawing; the
  // height is measured on "8p".
  const double cx = 40 + police.TextWidth("MM") / 2.0, cy = 10 + police.TextHeight("8p") / 2.0;
  const TBitmap32& b = r.dessiner();
  auto traceAutour = [&](double x, double y) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (b.Pixel(int(x) + dx, int(y) + dy) != kFond) return true;
    return false;
  };
  // Samples a point 40 percent of the way to the title, clear of both shortened ends. The 3 x 3
  // neighbourhood allows for rounding.
  EXPECT_TRUE(traceAutour(10 + 0.4 * (cx - 10), 54 + 0.4 * (cy - 54)));
  EXPECT_FALSE(traceAutour(10, 54));  // 5 pixels short of the centre
  // A centre inside the title box: no line.
  r.e->ListeElements().element(0)->Centre = {float(cx), float(cy)};
  r.dessiner();
  EXPECT_FALSE(traceAutour(10 + 0.4 * (cx - 10), 54 + 0.4 * (cy - 54)));
}

TEST(EditorRendering, TheBackgroundPictureSwitchesToItsDetailedFormWhenZoomedIn) {
  Rendu r;
  r.e->BitmapFond().SetSize(8, 8);
  r.e->BitmapFond().Clear(0xFFFF0000);
  r.e->BitmapFondHD().SetSize(8, 8);
  r.e->BitmapFondHD().Clear(0xFF00FF00);
  r.e->f_UseBitmapFond = true;
  // Draws nothing itself, but its extent of 0 to 8 sets the content span against which the zoom is
  // measured.
  t_GraphicElement& el = r.ajouter({{0, 0}, {8, 8}});
  el.UseCanvasCoordinates = false;
  el.DessinerCourbe = false;
  r.e->SetFixedRanges(true);
  r.e->SetminXminY({0, 0});
  r.e->SetmaxXmaxY({8, 8});
  EXPECT_TRUE(rouge(r.dessiner().Pixel(32, 32)));
  // A quarter of the content's span: a zoom factor of 4, above the first threshold (3).
  r.e->SetminXminY({3, 3});
  r.e->SetmaxXmaxY({5, 5});
  EXPECT_EQ(r.dessiner().Pixel(32, 32), 0xFF00FF00u);
}
