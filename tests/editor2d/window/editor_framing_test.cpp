/*
 * Tests how the 2D editor chooses its framing, the part of the real plane shown in the control,
 * and how it converts between real, canvas and polar coordinates. Content is added as elements,
 * Retracer redraws, and Cadrage returns the ranges and scales to compare. Fixed ranges, history,
 * span limits, zooming and panning change where those ranges come from. Some settings show only
 * after a redraw with a new framing. Cadrage returns a reference, so a test that compares before
 * and after must keep a copy.
 */
#include <gtest/gtest.h>

#include "editor_test_app.h"


#include <cmath>
#include <limits>
#include <memory>

#include "foundation/vector_lists.h"
#include "editor2d/window/graphic_editor32.h"

namespace editor_framing_test {

// An editor plotting real coordinates, with its own point lists.
struct Editeur : EditeurDeTest {
  using EditeurDeTest::EditeurDeTest;
  t_GraphicElement& points(std::initializer_list<t_vect2> p_points) {
    return ajouterPoints(GraphicElementParDefaut, p_points);
  }
  const t_cadrage& cadrer() {
    // true asks for a new framing; false would draw again with the one already there.
    e->Retracer(true);
    return e->Cadrage();
  }
};

}  // namespace editor_framing_test

using namespace editor_framing_test;

TEST(EditorFraming, StartsInRelativeModeWithTheInitialFields) {
  EditorTestApplication();
  TGraphicEditor32 e;
  EXPECT_TRUE(e.RepereRelatif());
  EXPECT_TRUE(e.AbsoluEnRelatif());
  EXPECT_FALSE(e.FixedRanges());
  EXPECT_FALSE(e.CadrageHistorique());
  EXPECT_EQ(e.Marge(), 10);
  EXPECT_EQ(e.CouleurFond(), 0xFF555555u);
  EXPECT_EQ(e.minXminY(), (t_vect2{-1, -1}));
  EXPECT_EQ(e.maxXmaxY(), (t_vect2{1, 1}));
  EXPECT_EQ(e.ScaleMin(), (t_vect2{-1, -1}));
  EXPECT_FALSE(e.Cadrage().cadreOk);
}

TEST(EditorFraming, ASinglePointIsWidenedToAHundredthOnEachSide) {
  Editeur t(220, 120);
  t.points({{5, 5}});
  const t_cadrage& c = t.cadrer();
  EXPECT_NEAR(c.CadreMinX, 4.99, 1e-5);
  EXPECT_NEAR(c.CadreMaxX, 5.01, 1e-5);
  EXPECT_NEAR(c.CadreMinY, 4.99, 1e-5);
  EXPECT_NEAR(c.CadreMaxY, 5.01, 1e-5);
}

TEST(EditorFraming, FixedRangesOrthonormalMapToTheCanvasAndBack) {
  Editeur t(220, 120);
  t.e->SetFixedRanges(true);
  t.e->SetOrthonorme(true);
  t.e->SetminXminY({0, 0});
  t.e->SetmaxXmaxY({10, 10});
  const t_cadrage& c = t.cadrer();
  // The canvas less 10 pixels of margin a side is 200 by 100, so 10 units fit at min(20, 10) = 10
  // pixels a unit; x then spans 20 units about its centre 5, from -5 to 15.
  EXPECT_FLOAT_EQ(c.CadreMinX, -5);
  EXPECT_FLOAT_EQ(c.CadreMaxX, 15);
  EXPECT_FLOAT_EQ(c.CadreMinY, 0);
  EXPECT_FLOAT_EQ(c.CadreMaxY, 10);
  EXPECT_FLOAT_EQ(c.echX, 10);
  EXPECT_FLOAT_EQ(c.echY, 10);
  // Canvas y grows downwards, so real 0 lies at 120 - 10 = 110; x is 10 + 5 * 10 = 60.
  const t_vect2 p = t.e->ReelToCanvas(t_vect2{0, 0});
  EXPECT_FLOAT_EQ(p[0], 60);
  EXPECT_FLOAT_EQ(p[1], 110);
  const t_vect2 r = t.e->CanvasToReel(60, 110);
  EXPECT_NEAR(r[0], 0, 1e-6);
  EXPECT_NEAR(r[1], 0, 1e-6);
  EXPECT_FLOAT_EQ(t.e->DistXReelToCanvas(2), 20);
  EXPECT_NEAR(t.e->Epsilon(), 0.3 * std::sqrt(2.0), 1e-6);
}

TEST(EditorFraming, EmptyContentAndSpanLimits) {
  Editeur t(220, 120);
  const t_cadrage& c = t.cadrer();
  EXPECT_FLOAT_EQ(c.CadreMinX, -0.01f);
  EXPECT_FLOAT_EQ(c.CadreMaxY, 0.01f);
  // A 0.5 span (with its 5 % margins) widened to the smallest span of 2 about its centre.
  t.points({{1, 1}, {1.5f, 1.5f}});
  t.e->SetScaleMin({2, 2});
  // The centre is (1 + 1.5) / 2 = 1.25, so x runs from 0.25 to 2.25. c is a reference and follows
  // each redraw.
  t.cadrer();
  EXPECT_NEAR(c.CadreMaxX - c.CadreMinX, 2, 1e-5);
  EXPECT_NEAR((c.CadreMaxX + c.CadreMinX) / 2, 1.25, 1e-5);
  EXPECT_NEAR(c.CadreMaxY - c.CadreMinY, 2, 1e-5);
  // -1 switches a limit off, so y returns to 0.5 * 1.1 = 0.55 while x is cut to 0.1.
  t.e->SetScaleMin({-1, -1});
  t.e->SetScaleMax({0.1f, -1});
  t.cadrer();
  EXPECT_NEAR(c.CadreMaxX - c.CadreMinX, 0.1, 1e-5);
  EXPECT_NEAR(c.CadreMaxY - c.CadreMinY, 0.55, 1e-5);
}

TEST(EditorFraming, ATitleAboveTheDataWidensTheFraming) {
  Editeur t(400, 300);
  t.points({{0, 0}, {10, 10}});
  const float sansTitre = t.cadrer().CadreMaxY;
  // This point already lies inside the data, so any widening comes from the title alone.
  t_GraphicElement& el = t.points({{0, 0}});
  el.DessinerTitre = true;
  el.Titre = "A title\nsecond line";
  el.PosTitre = {5, 10};
  el.CentrageTitreVerti = CTV_Bottom;
  const t_cadrage c = t.cadrer();
  EXPECT_GT(c.CadreMaxY, sansTitre + 0.1f);
  // The title box lies inside the framing.
  const t_vect2 haut = t.e->ReelToCanvas(t_vect2{5, 10});
  EXPECT_GE(t.e->CanvasToReel(t_vect2{haut[0], haut[1] - 20})[1], 10);
  EXPECT_LE(t.e->CanvasToReel(t_vect2{haut[0], haut[1] - 20})[1], c.CadreMaxY);
}

TEST(EditorFraming, HistoryNeverShrinksUntilReset) {
  Editeur t(220, 120);
  t.e->SetCadrageHistorique(true);
  t_GraphicElement& el = t.points({{0, 0}, {10, 10}});
  t_liste_vect2* liste = el.ListePoints;
  const t_cadrage grand = t.cadrer();
  // The element points to this same list, so editing it changes the content without a new element.
  liste->vider();
  liste->ajouter({4, 4});
  liste->ajouter({5, 5});
  t.cadrer();
  EXPECT_FLOAT_EQ(t.e->Cadrage().CadreMinX, grand.CadreMinX);
  EXPECT_FLOAT_EQ(t.e->Cadrage().CadreMaxY, grand.CadreMaxY);
  t.e->ResetCadrageHistorique();
  t.cadrer();
  // With the history dropped, data from 4 to 5 with its margins gives 3.95 to 5.05.
  EXPECT_GT(t.e->Cadrage().CadreMinX, 3.5f);
  EXPECT_LT(t.e->Cadrage().CadreMaxY, 5.5f);
}

TEST(EditorFraming, BadPointsAreSkippedAndSmallControlsKeepTheirFraming) {
  Editeur t(220, 120);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Only 0 and 10 count in x, and 5 % of that span on each side gives -0.5 to 10.5. 2e8 is finite
  // yet skipped too.
  t.points({{0, 0}, {nan, 1}, {inf, 2}, {2e8f, 0}, {1, -inf}, {10, 10}});
  const t_cadrage c = t.cadrer();
  EXPECT_NEAR(c.CadreMinX, -0.5, 1e-5);
  EXPECT_NEAR(c.CadreMaxX, 10.5, 1e-5);
  EXPECT_TRUE(std::isfinite(c.echX) && std::isfinite(c.echY));
  int dessins = 0;
  t.e->OnDessiner = [&] { ++dessins; };
  // Twice the margin of 10 leaves no width at 20 and no height at 15, so no scale can be worked
  // out and the old framing has to stay.
  for (QSize taille : {QSize(20, 200), QSize(0, 0), QSize(300, 15)}) {
    t.e->resize(taille);
    t.e->Retracer(true);
    EXPECT_EQ(t.e->Cadrage().CadreMinX, c.CadreMinX);
    EXPECT_EQ(t.e->Cadrage().echX, c.echX);
  }
  EXPECT_GE(dessins, 3);
}

TEST(EditorPolar, ConversionsFollowTheOriginAndTheSense) {
  EditorTestApplication();
  TGraphicEditor32 e;
  struct Cas {
    t_vect2 reel, polaire;
  };
  // Polar points are an angle in degrees, then a radius; at the origin, where no direction exists,
  // the angle is 0.
  for (const Cas& c : {Cas{{-1, 0}, {180, 1}}, Cas{{0, -2}, {-90, 2}}, Cas{{0, 3}, {90, 3}}, Cas{{1, 1}, {45, std::sqrt(2.0f)}},
                       Cas{{0, 0}, {0, 0}}}) {
    const t_vect2 p = e.ReelToPolaire(c.reel);
    EXPECT_NEAR(p[0], c.polaire[0], 1e-4) << c.reel[0] << " " << c.reel[1];
    EXPECT_NEAR(p[1], c.polaire[1], 1e-5);
  }
  e.SetAxeOriginePolaireVert(true);
  // Angle 0 now points up, so 90 degrees counter-clockwise from it is (-1, 0).
  t_vect2 r = e.PolaireToReel({90, 1});
  EXPECT_NEAR(r[0], -1, 1e-6);
  EXPECT_NEAR(r[1], 0, 1e-6);
  e.SetAxeOriginePolaireVert(false);
  e.SetSensPolaireInverse(true);
  // Angles now grow clockwise, so 90 points down to (0, -1).
  r = e.PolaireToReel({90, 1});
  EXPECT_NEAR(r[0], 0, 1e-6);
  EXPECT_NEAR(r[1], -1, 1e-6);
  EXPECT_NEAR(e.ReelToPolaire({0, 1})[0], -90, 1e-4);
}

TEST(EditorZoom, ZoomInAtTheCentreKeepsTheCentreAndScalesTheSpans) {
  Editeur t(220, 220);
  t.points({{0, 0}, {10, 10}});
  const t_cadrage avant = t.cadrer();
  const t_vect2 centre = t.e->CanvasToReel(110, 110);
  t.e->ZoomIn(110, 110, /*p_ZoomLimits=*/true, 0.001f);
  const t_cadrage& apres = t.e->Cadrage();
  EXPECT_TRUE(t.e->FixedRanges());
  EXPECT_FALSE(t.e->CadrageHistorique());
  // One step divides the spans by 1.2, and 1 / 1.2 = 0.8333333.
  EXPECT_NEAR(apres.CadreMaxX - apres.CadreMinX, (avant.CadreMaxX - avant.CadreMinX) * 0.8333333, 1e-4);
  EXPECT_NEAR(apres.CadreMaxY - apres.CadreMinY, (avant.CadreMaxY - avant.CadreMinY) * 0.8333333, 1e-4);
  const t_vect2 c2 = t.e->CanvasToReel(110, 110);
  EXPECT_NEAR(c2[0], centre[0], 1e-4);
  EXPECT_NEAR(c2[1], centre[1], 1e-4);
}

TEST(EditorZoom, ZoomOutBeyondTheContentSnapsBackOnceUntilTheNextRedraw) {
  Editeur t(220, 220);
  t.points({{0, 0}, {10, 10}});
  const t_cadrage automatique = t.cadrer();
  int dessins = 0;
  t.e->OnDessiner = [&] { ++dessins; };
  t.e->ZoomOut(110, 110, /*p_ZoomLimits=*/true, 0.001f);
  // Zooming out with limits from the automatic framing would show more than the content, so the
  // editor goes back to automatic framing with history.
  EXPECT_FALSE(t.e->FixedRanges());
  EXPECT_TRUE(t.e->CadrageHistorique());
  EXPECT_FLOAT_EQ(t.e->Cadrage().CadreMinX, automatique.CadreMinX);
  EXPECT_FLOAT_EQ(t.e->Cadrage().CadreMaxY, automatique.CadreMaxY);
  const int apresPremier = dessins;
  EXPECT_EQ(apresPremier, 2);  // the redraw and the step
  t.e->ZoomOut(110, 110, true, 0.001f);
  EXPECT_EQ(dessins, apresPremier + 1);  // no redraw, only the step's event
  EXPECT_FLOAT_EQ(t.e->Cadrage().CadreMinX, automatique.CadreMinX);
  // Without limits the view zooms out.
  t.e->ZoomOut(110, 110, false, 0.001f);
  EXPECT_NEAR(t.e->Cadrage().CadreMaxX - t.e->Cadrage().CadreMinX, (automatique.CadreMaxX - automatique.CadreMinX) * 1.2,
              1e-4);
}

TEST(EditorZoom, ZoomInStopsAtTheLimitFactor) {
  Editeur t(220, 220);
  t.points({{0, 0}, {10, 10}});
  t.cadrer();
  // Without a limit 60 steps would divide the span by about 56000; the factor 0.1 stops it near 10
  // * 0.1 = 1.
  for (int i = 0; i < 60; ++i) t.e->ZoomIn(110, 110, true, 0.1f);
  const float span = t.e->Cadrage().CadreMaxX - t.e->Cadrage().CadreMinX;
  EXPECT_GT(span, 10 * 0.1 * 0.8);
  EXPECT_LT(span, 10 * 0.1 / 0.8);
  t.e->ZoomIn(110, 110, true, 0.1f);
  // Exact equality: a step refused at the limit must leave the framing untouched.
  EXPECT_EQ(t.e->Cadrage().CadreMaxX - t.e->Cadrage().CadreMinX, span);
}

TEST(EditorPan, DeplacerVueMovesByPixelsAndKeepsTheSize) {
  Editeur t(220, 120);
  t.points({{0, 0}, {10, 10}});
  const t_cadrage avant = t.cadrer();
  t.e->DeplacerVue(10, 0);
  const t_cadrage& apres = t.e->Cadrage();
  // Ten pixels at echX pixels a unit are 10 / echX units, and the view moves towards larger x.
  EXPECT_NEAR(apres.CadreMinX - avant.CadreMinX, 10 / avant.echX, 1e-4);
  EXPECT_NEAR(apres.CadreMaxX - apres.CadreMinX, avant.CadreMaxX - avant.CadreMinX, 1e-4);
  EXPECT_NEAR(apres.CadreMinY, avant.CadreMinY, 1e-4);
  // Recadrer returns to automatic framing at the next redraw.
  t.e->Recadrer();
  EXPECT_FALSE(t.e->FixedRanges());
  t.cadrer();
  EXPECT_NEAR(t.e->Cadrage().CadreMinX, avant.CadreMinX, 1e-4);
}

TEST(EditorProperties, SecondGroupTakesEffectAtTheNextFreshFraming) {
  Editeur t(220, 120);
  t.points({{0, 0}, {10, 10}});
  const t_cadrage avant = t.cadrer();
  t.e->SetOrthonorme(true);
  EXPECT_TRUE(t.e->Cadrage().cadreOk);
  // Draws with the framing kept, so the new setting does not show yet.
  t.e->Retracer(false);
  EXPECT_EQ(t.e->Cadrage().CadreMinX, avant.CadreMinX);
  t.cadrer();
  // On a drawing area of 200 by 100 the two scales would differ by a factor of two without
  // SetOrthonorme.
  EXPECT_FLOAT_EQ(t.e->Cadrage().echX, t.e->Cadrage().echY);
  // The first group asks for a new framing at once.
  t.e->SetMarge(20);
  EXPECT_FALSE(t.e->Cadrage().cadreOk);
}

TEST(EditorFraming, RelativeModeFramesTheUnitChord) {
  EditorTestApplication();
  TGraphicEditor32 e;
  e.resize(220, 120);
  // No element was added: the chord from 0 to 1 is framed anyway, with room below it.
  e.Retracer(true);
  const t_cadrage& c = e.Cadrage();
  EXPECT_LE(c.CadreMinX, 0);
  EXPECT_GE(c.CadreMaxX, 1);
  EXPECT_LE(c.CadreMinY, -0.1f);
  EXPECT_FLOAT_EQ(c.echX, c.echY);
}

TEST(EditorPolar, PolarPointsAreFramedWhereTheyMap) {
  Editeur t(220, 220);
  t.e->SetPolaire(true);
  t.points({{90, 10}, {180, 10}});  // (0, 10) and (-10, 0)
  const t_cadrage& c = t.cadrer();
  // The middle of (0, 10) and (-10, 0) is (-5, 5); taken as plain x and y the points would centre
  // on (135, 10).
  EXPECT_NEAR((c.CadreMinY + c.CadreMaxY) / 2, 5, 1e-3);
  EXPECT_NEAR((c.CadreMinX + c.CadreMaxX) / 2, -5, 1e-3);
  EXPECT_FLOAT_EQ(c.echX, c.echY);
}
