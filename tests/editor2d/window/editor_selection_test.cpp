/*
 * Places elements in an editor and checks which of them a click at a canvas position reports. Pick
 * wraps SelectionEn in two forms: un asks for the single best record, which carries -1 ids when
 * nothing is hit, and tous asks for the whole list, which is then empty. PointEn is called
 * directly to check how an already selected element is preferred. Tests that use real coordinates
 * fix the ranges and redraw before converting positions with ReelToCanvas, so that the click and
 * the drawing share one framing.
 */
#include <gtest/gtest.h>

#include "editor_test_app.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe_bezier.h"
#include "editor2d/window/graphic_editor32.h"

namespace editor_selection_test {

// A 200 x 200 editor whose elements are placed in canvas pixels.
struct Pick : EditeurDeTest {
  Pick() : EditeurDeTest(200, 200) {}
  // A polyline (points and joining line), or lone points with p_relier false.
  t_GraphicElement& ajouter(const std::vector<t_vect2>& p_points, bool p_relier = true) {
    // The marker size is zero so that the reach of a point is p_seuil alone; cases about markers
    // set their own size.
    t_GraphicElement el = GraphicElementParDefaut;
    el.UseCanvasCoordinates = true;
    el.RelierPoints = p_relier;
    el.TaillePoint = 0;
    return ajouterPoints(el, p_points);
  }
  // A line without markers.
  t_GraphicElement& ligne(const std::vector<t_vect2>& p_points) {
    t_GraphicElement& el = ajouter(p_points);
    el.DessinerPointControle = false;
    return el;
  }
  // Exactly one record is expected even for a miss. Should the list be empty, the check fails and
  // a default record is returned, so the test goes on without reading past the end.
  t_selectionGraphicEditor un(int x, int y, int seuil, bool p_pointPrioritaire = false) {
    t_liste_selectionGraphicEditor l;
    e->SelectionEn(x, y, seuil, /*p_TestCourbeEntiere=*/true, p_pointPrioritaire, l, /*p_selectionUnique=*/true);
    EXPECT_EQ(l.Count(), 1);
    return l.Count() ? l.get_element(0) : t_selectionGraphicEditor{};
  }
  // Keeps only the (element, point) pairs in the order reported, so that a whole answer can be
  // compared at once. A pair with -1 as its point means the element was hit elsewhere than on a
  // point.
  std::vector<std::pair<int32_t, int32_t>> tous(int x, int y, int seuil) {
    t_liste_selectionGraphicEditor l;
    e->SelectionEn(x, y, seuil, true, false, l, /*p_selectionUnique=*/false);
    std::vector<std::pair<int32_t, int32_t>> r;
    for (int32_t i = 0; i < l.Count(); ++i) r.emplace_back(l.get_element(i).idElement, l.get_element(i).idPoint);
    return r;
  }
};

using Hits = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace editor_selection_test

using namespace editor_selection_test;

TEST(EditorSelection, SingleModeTableOfClicks) {
  // One row: contenu fills an empty editor, then come the click, the threshold, the point priority
  // and the expected ids, with -1 for none.
  struct Cas {
    const char* nom;
    std::function<void(Pick&)> contenu;
    int x, y, seuil;
    bool pointPrioritaire;
    int32_t element, point;
  };
  // The threshold is inclusive: (53, 54) is sqrt(9 + 16) = 5 from (50, 50) and hits, while (56,
  // 50) is 6 away and misses.
  const std::vector<Cas> cas = {
      {"point exactly p_seuil away", [](Pick& p) { p.ajouter({{50, 50}}, false); }, 53, 54, 5, false, 0, 0},
      {"point just beyond p_seuil", [](Pick& p) { p.ajouter({{50, 50}}, false); }, 56, 50, 5, false, -1, -1},
      {"marker size widens points", [](Pick& p) { p.ajouter({{50, 50}}, false).TaillePoint = 6; }, 55, 50, 3, false, 0, 0},
      {"but not lines",
       [](Pick& p) { p.ligne({{0, 100}, {200, 100}}).TaillePoint = 6; }, 80, 105, 3, false, -1, -1},
      {"line within p_seuil", [](Pick& p) { p.ligne({{0, 100}, {200, 100}}); }, 80, 103, 3, false, 0, -1},
      {"equal distance: the first wins",
       [](Pick& p) {
         // The click at x = 52 is 2 pixels from both points, so only the order of the elements can
         // decide.
         p.ajouter({{50, 50}}, false);
         p.ajouter({{54, 50}}, false);
       },
       52, 50, 3, false, 0, 0},
      {"equal distance: the prioritary second wins",
       [](Pick& p) {
         // Same distances as in the previous row; the priority flag overturns the order.
         p.ajouter({{50, 50}}, false);
         p.ajouter({{54, 50}}, false).SelectionnerEnPriorite = true;
       },
       52, 50, 3, false, 1, 0},
      {"the nearer line found first wins without point priority",
       [](Pick& p) {
         // The line is 1 pixel from the click and the point 4, both within the threshold of 5.
         p.ligne({{0, 101}, {200, 101}});
         p.ajouter({{100, 96}}, false);
       },
       100, 100, 5, false, 0, -1},
      {"with point priority a farther point beats the line",
       [](Pick& p) {
         // Same layout as the row before, with only the priority argument changed, so the
         // different answer comes from it alone.
         p.ligne({{0, 101}, {200, 101}});
         p.ajouter({{100, 96}}, false);
       },
       100, 100, 5, true, 1, 0},
      {"nothing", [](Pick& p) { p.ajouter({{10, 10}, {20, 10}}); }, 150, 150, 5, false, -1, -1},
      {"Dessiner off: point pickable",
       [](Pick& p) { p.ajouter({{10, 10}, {190, 10}}).Dessiner = false; }, 11, 11, 3, false, 0, 0},
      {"Dessiner off: line not pickable",
       [](Pick& p) { p.ajouter({{10, 10}, {190, 10}}).Dessiner = false; }, 100, 11, 3, false, -1, -1},
      {"Editer off: never hit", [](Pick& p) { p.ajouter({{10, 10}, {190, 10}}).Editer = false; }, 10, 10, 3, false,
       -1, -1},
      {"limits only: inner point skipped",
       [](Pick& p) { p.ajouter({{10, 10}, {50, 10}, {90, 10}}, false).EditerSeulementLimites = true; }, 50, 10, 3,
       false, -1, -1},
      {"centre with id -1",
       [](Pick& p) {
         // The element's only point is far from the click, so the hit must come from the centre,
         // which has no point index to report.
         t_GraphicElement& el = p.ajouter({{150, 150}}, false);
         el.DessinerCentre = true;
         el.Centre = {20, 20};
       },
       21, 21, 3, false, 0, -1},
      {"a NaN point is never hit",
       [](Pick& p) {
         // One point is NaN in both coordinates and the other in one, so the points and the
         // segment joining them are all tried. A comparison with NaN is false, hence a hit must
         // depend on a distance test that succeeds.
         const float nan = std::numeric_limits<float>::quiet_NaN();
         p.ajouter({{nan, nan}, {nan, 5}});
       },
       0, 0, 5, false, -1, -1},
      {"an empty list", [](Pick& p) { p.ajouter({}); }, 0, 0, 5, false, -1, -1},
  };
  for (const Cas& c : cas) {
    // A fresh editor for each row, so that element ids start at 0 again.
    Pick p;
    c.contenu(p);
    const t_selectionGraphicEditor s = p.un(c.x, c.y, c.seuil, c.pointPrioritaire);
    EXPECT_EQ(s.idElement, c.element) << c.nom;
    EXPECT_EQ(s.idPoint, c.point) << c.nom;
    EXPECT_EQ(s.idCotation, -1) << c.nom;
    // The pointer must be set exactly when an element is reported, as callers may use it to reach
    // that element.
    EXPECT_EQ(s.ptrGraphicElement != nullptr, c.element >= 0) << c.nom;
  }
}

TEST(EditorSelection, PointsHiddenByTheDrawingMaskAreNotPicked) {
  Pick p;
  t_liste_Boolean masque;
  for (bool b : {true, false, true}) masque.ajouter(b);
  t_GraphicElement& el = p.ajouter({{10, 10}, {50, 10}, {90, 10}}, false);
  // The element points to the mask instead of copying it, so the value appended further down
  // changes what the element sees.
  el.ListePointsADessiner = &masque;
  EXPECT_EQ(p.un(50, 10, 3).idElement, -1);
  EXPECT_EQ(p.un(90, 10, 3).idPoint, 2);
  // A mask of another length masks nothing.
  masque.ajouter(false);
  // The mask now has four entries for three points and is ignored, so point 1 can be picked again.
  EXPECT_EQ(p.un(50, 10, 3).idPoint, 1);
}

TEST(EditorSelection, MultiModeKeepsOneRecordPerElementPreferringPoints) {
  Pick p;
  p.ajouter({{10, 50}, {60, 50}, {110, 50}, {160, 50}});
  p.ligne({{0, 52}, {200, 52}});
  p.ligne({{0, 150}, {200, 150}});
  // Near the third point: one record for the polyline, its point 2, then the bare line.
  EXPECT_EQ(p.tous(111, 51, 4), (Hits{{0, 2}, {1, -1}}));
  // Between points: both lines as whole elements.
  EXPECT_EQ(p.tous(85, 51, 4), (Hits{{0, -1}, {1, -1}}));
  // Nothing: an empty list.
  EXPECT_TRUE(p.tous(100, 100, 4).empty());
  // A line of a later element does not take the point id of an earlier one.
  Pick q;
  q.ajouter({{100, 100}}, false);
  q.ligne({{0, 101}, {200, 101}});
  EXPECT_EQ(q.tous(100, 100, 4), (Hits{{0, 0}, {1, -1}}));
}

TEST(EditorSelection, PointEnPrefersTheSelectedElement) {
  Pick p;
  // Element 2 lies right under the click and the other five are 3 pixels off. All are within the
  // threshold, so the nearest and the selected element can be told apart.
  for (int i = 0; i < 6; ++i) p.ajouter({{100.0f + float(i == 2 ? 0 : 3), 100}}, false);
  const t_selectionGraphicEditor seul = p.e->PointEn(100, 100, 5, true, false, -1);
  EXPECT_EQ(seul.idElement, 2);
  const t_selectionGraphicEditor cinq = p.e->PointEn(100, 100, 5, true, false, 5);
  EXPECT_EQ(cinq.idElement, 5);
  EXPECT_EQ(cinq.idPoint, 0);
  // Element 9 does not exist: the first record.
  EXPECT_EQ(p.e->PointEn(100, 100, 5, true, false, 9).idElement, 0);
  // Element 5 exists but is out of reach: preferring it must not create a hit.
  const t_selectionGraphicEditor rien = p.e->PointEn(10, 10, 5, true, false, 5);
  EXPECT_EQ(rien.idElement, -1);
  EXPECT_EQ(rien.idPoint, -1);
  EXPECT_EQ(rien.idCotation, -1);
  EXPECT_EQ(rien.ptrGraphicElement, nullptr);
}

TEST(EditorSelection, TheLiveRecordChangesTheElementTheCopyDoesNot) {
  Pick p;
  p.ajouter({{50, 50}}, false);
  t_selectionGraphicEditor s = p.un(50, 50, 3);
  ASSERT_NE(s.ptrGraphicElement, nullptr);
  // The record holds its own copy of the element beside the pointer into the list, so edits meant
  // to last must go through the pointer.
  s.GraphicElement.Titre = "copy";
  EXPECT_EQ(p.e->ListeElements().element(0)->Titre, "");
  s.ptrGraphicElement->Titre = "live";
  EXPECT_EQ(p.e->ListeElements().element(0)->Titre, "live");
}

TEST(EditorSelection, BezierInnerHandlesAreReportedAsSixAndSevenPlusTenTimesTheNode) {
  Pick p;
  t_courbe_bezier courbe(t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{0, 1, 0});
  courbe.diviser(0.5f);
  courbe.diviser(0.25f);
  ASSERT_EQ(courbe.NbPointsControle(), 4);
  t_GraphicElement el = GraphicElementParDefaut;
  el.Courbe = &courbe;
  el.DessinerDebut = el.DessinerFin = false;
  el.CourbeAdim = false;
  p.e->ListeElements().ajouter(el);
  p.e->SetFixedRanges(true);
  p.e->SetminXminY({-1, -6});
  p.e->SetmaxXmaxY({11, 6});
  p.e->Retracer(true);
  // The index passed to the curve is ten times the node plus 1 or 2 for a handle, and the reported
  // id is 5 higher: 11 gives 16 and 22 gives 27. The nodes themselves, 10 and 20, are reported
  // unchanged.
  for (auto [controle, attendu] : {std::pair{11, 16}, {12, 17}, {21, 26}, {22, 27}, {10, 10}, {20, 20}}) {
    const t_vect2 c = p.e->ReelToCanvas(courbe.point_controle(controle));
    // Rounding moves the click by at most half a pixel on each axis, about 0.71 in all, so a
    // threshold of 1 suffices.
    const t_selectionGraphicEditor s = p.un(int(std::nearbyint(c[0])), int(std::nearbyint(c[1])), 1);
    EXPECT_EQ(s.idElement, 0) << controle;
    EXPECT_EQ(s.idPoint, attendu) << controle;
  }
}

TEST(EditorSelection, PicturesAreHitInsideTheirPixelRectangleAndDimensionsReplaceElements) {
  Pick p;
  TBitmap32 image(40, 20);
  t_GraphicElement el = GraphicElementParDefaut;
  el.Bitmap32 = &image;
  el.BitmapScaleX = el.BitmapScaleY = 1;
  el.BitmapRotation = 90;
  el.BitmapPosX = 0, el.BitmapPosY = 0;
  p.e->ListeElements().ajouter(el);
  // Frame the real square (-50, -50) - (50, 50) on the 200 x 200 control.
  p.e->SetFixedRanges(true);
  p.e->SetminXminY({-50, -50});
  p.e->SetmaxXmaxY({50, 50});
  p.e->Retracer(true);
  // The picture turned about its centre (20, 10): it covers x 10..30, y -10..30.
  auto hit = [&](float x, float y) {
    const t_vect2 c = p.e->ReelToCanvas({x, y});
    return p.un(int(std::nearbyint(c[0])), int(std::nearbyint(c[1])), 1);
  };
  // The probes separate the turned picture from the unturned one, which would cover x 0..40 and y
  // 0..20. (20, 25) and (20, -5) are inside only after the rotation, and (35, 5) only before it.
  EXPECT_EQ(hit(20, 25).idElement, 0);
  EXPECT_EQ(hit(20, 25).idPoint, -1);
  EXPECT_EQ(hit(35, 5).idElement, -1);
  EXPECT_EQ(hit(20, -5).idElement, 0);
  // A selectable dimension text over the picture replaces it in single mode.
  t_GraphicCotation k = GraphicCotationParDefaut;
  k.Point1 = {0, 10};
  k.Point2 = {40, 10};
  k.TexteToujoursHorizontal = true;
  k.selectionnable = true;
  p.e->ListeCotations().Add(k);
  std::vector<t_vect2> contour;
  t_cadrage cadrage = p.e->Cadrage();
  // Asks for the outline under the editor's current framing, so that the text is sought where the
  // selection will look for it.
  p.e->DessinerCotation(nullptr, &p.e->Bitmap(), 200, 200, cadrage, k, true, &contour);
  ASSERT_GE(contour.size(), 4u);
  // Corners 0 and 2 are opposite, so their mean is the centre of the rectangle.
  const int cx = int((contour[0][0] + contour[2][0]) / 2), cy = int((contour[0][1] + contour[2][1]) / 2);
  const t_selectionGraphicEditor s = p.un(cx, cy, 1);
  EXPECT_EQ(s.idElement, -1);
  EXPECT_EQ(s.idCotation, 0);
  EXPECT_EQ(s.ptrGraphicElement, nullptr);
}

TEST(EditorSelection, AMillionPointPolylineIsHitTested) {
  Pick p;
  std::vector<t_vect2> points(1000000);
  // The coordinates repeat after 200 x 200 = 40000 points, so each position occurs 25 times. Point
  // 20100 is the first to fall on (100, 100).
  for (size_t i = 0; i < points.size(); ++i) points[i] = {float(i % 200), float((i / 200) % 200)};
  p.ajouter(points);
  const t_selectionGraphicEditor s = p.un(100, 100, 3);
  // Only the element is checked, since several coincident points could answer equally well.
  EXPECT_EQ(s.idElement, 0);
}
