/*
 * Tests a polygon with float coordinates: its lines, normals, outline, growth, bounds,
 * transformation and drawing. Points join the current line until NewLine starts another; Outline
 * turns lines into contours, and Grow shifts points along the normals. Geometry is compared with
 * coordinates worked out by hand, drawing by reading single pixels. The y axis points down, so a
 * line running right has the normal (0, -1).
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <climits>
#include <cmath>
#include <vector>

#include "editor2d/KwoPolygon32.h"

namespace float_polygon_test {

// The bitmaps draw with Qt's painter, under a GUI application.
void EditorTestApplication() {
  // Qt requires argc and argv to stay valid as long as the application object, hence the statics.
  static int argc = 1;
  static char nom[] = "test_editor2d";
  static char* argv[] = {nom, nullptr};
  // Created once and left alive for the tests that follow, since Qt allows a single application
  // object.
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

using Ligne = std::vector<TFloatPoint>;

TPolygonFloat ligneOuverte(const Ligne& p_points) {
  TPolygonFloat p;
  p.SetClosed(false);
  for (const TFloatPoint& q : p_points) p.Add(q);
  return p;
}

void attendreLigne(const TArrayOfFloatPoint& p_obtenue, const Ligne& p_attendue, float p_tol = 1e-5f) {
  // Stops this helper on a size mismatch, before the loop could index past the shorter list; the
  // calling test goes on.
  ASSERT_EQ(p_obtenue.size(), p_attendue.size());
  for (size_t i = 0; i < p_attendue.size(); ++i) {
    EXPECT_NEAR(p_obtenue[i].X, p_attendue[i].X, p_tol) << i;
    EXPECT_NEAR(p_obtenue[i].Y, p_attendue[i].Y, p_tol) << i;
  }
}

}  // namespace float_polygon_test

using namespace float_polygon_test;

TEST(FloatPolygon, CreatedClosedAlternateWithOneEmptyLine) {
  TPolygonFloat p;
  EXPECT_TRUE(p.Closed());
  EXPECT_FALSE(p.Antialiased());
  EXPECT_EQ(p.FillMode(), pfAlternate);
  EXPECT_EQ(p.AntialiasMode(), am8times);
  ASSERT_EQ(p.Points().size(), 1u);
  EXPECT_TRUE(p.Points()[0].empty());
  p.Add(1, 2);
  p.NewLine();
  p.Add(3, 4);
  EXPECT_EQ(p.Points().size(), 2u);
  p.Clear();
  ASSERT_EQ(p.Points().size(), 1u);
  EXPECT_TRUE(p.Points()[0].empty());
}

TEST(FloatPolygon, NormalsOutlineAndGrowOfAnOpenLine) {
  TPolygonFloat p = ligneOuverte({{0, 0}, {10, 0}});
  p.BuildNormals();
  // The last point starts no segment in an open line, so it repeats the normal before it.
  attendreLigne(p.Normals()[0], {{0, -1}, {0, -1}});
  auto contour = p.Outline();
  ASSERT_EQ(contour->Points().size(), 1u);
  attendreLigne(contour->Points()[0], {{0, 0}, {10, 0}, {10, 0}, {0, 0}});
  contour->BuildNormals();
  // The doubled point at (10, 0) makes a segment of no length, whose normal has to be (0, 0).
  attendreLigne(contour->Normals()[0], {{0, -1}, {0, 0}, {0, 1}, {0, 1}});
  auto bande = contour->Grow(2, 0.5f);
  ASSERT_EQ(bande->Points().size(), 1u);
  // Each point moves by 2 times its normal: (10, 0) with normal (0, 0) stays, and its twin with
  // (0, 1) goes to (10, 2).
  attendreLigne(bande->Points()[0], {{0, -2}, {10, -2}, {10, 0}, {10, 2}, {0, 2}});
  // Adding a point drops the normals.
  p.Add(20, 0);
  EXPECT_TRUE(p.Normals().empty());
}

TEST(FloatPolygon, ClosedOutlineHasBothDirectionsAndShortLinesAreDropped) {
  TPolygonFloat p;
  p.Add(0, 0);
  p.Add(1, 0);
  p.Add(1, 1);
  p.NewLine();
  p.Add(5, 5);  // one point: dropped
  auto contour = p.Outline();
  ASSERT_EQ(contour->Points().size(), 2u);
  attendreLigne(contour->Points()[0], {{0, 0}, {1, 0}, {1, 1}});
  attendreLigne(contour->Points()[1], {{1, 1}, {1, 0}, {0, 0}});
  EXPECT_TRUE(contour->Closed());
  // Nothing in, nothing out; a zero growth copies the lines.
  TPolygonFloat vide;
  EXPECT_TRUE(vide.Outline()->Points().empty());
  EXPECT_TRUE(vide.Grow(3, 0.5f)->Points().empty());
  auto copie = p.Grow(0, 0.5f);
  ASSERT_EQ(copie->Points().size(), 2u);
  // Unlike Outline, a zero growth keeps the one-point line.
  attendreLigne(copie->Points()[1], {{5, 5}});
}

TEST(FloatPolygon, CornersAreMitredOrBevelledBySharpness) {
  struct Cas {
    float delta, sharpness;
    size_t points;  // of the grown closed square
  };
  // A closed square (0,0) (10,0) (10,10) (0,10) turning clockwise on screen.
  for (const Cas c : {Cas{3, 0.5f, 4}, Cas{3, 0.99f, 4}, Cas{3, 0, 8}, Cas{40, 0.99f, 4}}) {
    TPolygonFloat carre;
    for (TFloatPoint q : {TFloatPoint{0, 0}, {10, 0}, {10, 10}, {0, 10}}) carre.Add(q);
    auto g = carre.Grow(c.delta, c.sharpness);
    ASSERT_EQ(g->Points().size(), 1u);
    // Four points mean one mitre per corner; at sharpness 0 each corner is bevelled into two,
    // hence 8.
    EXPECT_EQ(g->Points()[0].size(), c.points) << c.delta << " " << c.sharpness;
    if (c.points == 4)
      for (const TFloatPoint& q : g->Points()[0]) {
        // Offset from the nearest original corner, chosen by the half of the square: (13, -3)
        // gives (3, -3), which is 3 * sqrt 2 long.
        const float vx = q.X < 5 ? q.X : q.X - 10, vy = q.Y < 5 ? q.Y : q.Y - 10;
        EXPECT_NEAR(std::hypot(vx, vy), c.delta * std::sqrt(2.0f), 1e-5f * c.delta);
      }
  }
  // A single right angle of an open line: the mitre lies 3 sqrt 2 from the vertex.
  TPolygonFloat angle = ligneOuverte({{0, 0}, {10, 0}, {10, 10}});
  auto g = angle.Grow(3, 0.5f);
  ASSERT_EQ(g->Points()[0].size(), 3u);
  const TFloatPoint m = g->Points()[0][1];
  EXPECT_NEAR(std::hypot(m.X - 10, m.Y), 3 * std::sqrt(2.0), 1e-5);
}

TEST(FloatPolygon, BoundingRectFloorsAndCeilsAndHasAnEmptySentinel) {
  TPolygonFloat p;
  p.Add(1.5f, -2.5f);
  EXPECT_EQ(p.GetBoundingRect(), (TRect{1, -3, 2, -2}));
  TPolygonFloat vide;
  // Left and top exceed right and bottom, so taking minima and maxima with a real rectangle
  // returns that rectangle.
  EXPECT_EQ(vide.GetBoundingRect(), (TRect{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1}));
}

TEST(FloatPolygon, TransformMovesEveryPoint) {
  TPolygonFloat p = ligneOuverte({{1, 2}, {3, 4}});
  TAffineTransformation t;
  t.Scale(2, 2);
  t.Translate(1, 0);
  p.Transform(t);
  // Scale acts before Translate: (1, 2) becomes (2, 4), then (3, 4). The other order would give
  // (4, 4).
  attendreLigne(p.Points()[0], {{3, 4}, {7, 8}});
}

TEST(FloatPolygon, DrawWithATransparentFillOnlyStrokes) {
  EditorTestApplication();
  TBitmap32 b(20, 20);
  b.Clear(0xFF000000);
  TPolygonFloat carre;
  for (TFloatPoint q : {TFloatPoint{4.5f, 4.5f}, {15.5f, 4.5f}, {15.5f, 15.5f}, {4.5f, 15.5f}}) carre.Add(q);
  // Colours are alpha, red, green, blue: the fill 0x0000FF00 has alpha 0 and is left out, though
  // its green is full.
  carre.Draw(b, 0xFFFF0000, 0x0000FF00);
  EXPECT_EQ(b.Pixel(10, 10), 0xFF000000u);  // inside: not filled
  EXPECT_EQ(b.Pixel(4, 10), 0xFFFF0000u);   // on the edge
  carre.Draw(b, 0x00FF0000, 0xFF00FF00);
  EXPECT_EQ(b.Pixel(10, 10), 0xFF00FF00u);
  // The callback and filler variants fill nothing.
  TBitmap32 c(20, 20);
  c.Clear(0xFF000000);
  carre.DrawFill(c, TFillLineEvent(nullptr));
  carre.Draw(c, 0x00000000, static_cast<TCustomPolygonFiller*>(nullptr));
  EXPECT_EQ(c.Pixel(10, 10), 0xFF000000u);
}
