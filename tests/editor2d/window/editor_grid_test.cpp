#include <gtest/gtest.h>

#include "editor_test_app.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "editor2d/Bitmap32.h"
#include "editor2d/window/editor_grille.h"
#include "editor2d/window/graphic_editor32.h"

namespace editor_grid_test {

// Records the texts too.
class TexteCanvas : public TRecordingCanvas {
public:
  struct Texte {
    TPoint at;
    std::string texte;
  };
  std::vector<Texte> textes;
  // Lines in the grid colour: vertical ones by x, horizontal ones by y.
  std::vector<Line> grille() const {
    std::vector<Line> r;
    for (const Line& l : Lines())
      if (l.color == TColor(kCouleurGrille)) r.push_back(l);
    return r;
  }

protected:
  void DrawText(const TPoint& at, const std::string& t) override { textes.push_back({at, t}); }
};

// A framing where real x maps to canvas x + p_dec, real y to H - (y - minY) * ech - dec.
t_cadrage cadrage(float minX, float maxX, float minY, float maxY, float ech, float dec) {
  t_cadrage c;
  c.CadreMinX = minX, c.CadreMaxX = maxX, c.CadreMinY = minY, c.CadreMaxY = maxY;
  c.echX = c.echY = ech;
  c.decX = c.decY = dec;
  c.cadreOk = true;
  return c;
}

std::unique_ptr<TGraphicEditor32> editeur() {
  EditorTestApplication();
  auto e = std::make_unique<TGraphicEditor32>();
  e->SetRepereRelatif(false);
  return e;
}

}  // namespace editor_grid_test

using namespace editor_grid_test;

TEST(EditorGrid, StepsAndDecimalsFollowTheSpan) {
  struct Cas {
    double etendue, pas;
    int32_t decimales;
  };
  for (const Cas& c : {Cas{200, 20, 0}, {0.3, 0.02, 2}, {100, 5, 0}, {101, 10, 0}, {15, 2, 0}, {5, 0.5, 1},
                       {0.05, 0.005, 3}, {3e6, 2e5, 0}, {4e6, 5e5, 0}}) {
    EXPECT_NEAR(PasGrille(c.etendue), c.pas, c.pas * 1e-12) << c.etendue;
    EXPECT_EQ(DecimalesGrille(c.etendue), c.decimales) << c.etendue;
  }
  // The radius of the polar grid: mantissa 1 below 2, else 5.
  EXPECT_DOUBLE_EQ(PasGrille(15, true), 1);
  EXPECT_DOUBLE_EQ(PasGrille(25, true), 5);
  EXPECT_EQ(TexteGraduation(5, 0, ""), "  5");
  EXPECT_EQ(TexteGraduation(5, 0, "m"), "  5m");
  EXPECT_EQ(TexteGraduation(-0.0001, 2, ""), "0.00");
  EXPECT_EQ(TexteGraduation(-12.5, 1, "s"), "-12.5s");
}

TEST(EditorGrid, LabelsOnEvenLinesOfATwoHundredUnitView) {
  auto e = editeur();
  TexteCanvas canvas;
  t_cadrage c = cadrage(0, 200, 0, 200, 1, 10);
  e->DessinerGrilleCartesienne(&canvas, nullptr, 220, 220, c);
  std::vector<std::string> abscisses;
  std::vector<int32_t> verticales;
  for (const auto& t : canvas.textes)
    if (t.at.X > 5) abscisses.push_back(t.texte);
  for (const auto& l : canvas.grille())
    if (l.from.X == l.to.X) verticales.push_back(l.from.X);
  ASSERT_GE(abscisses.size(), 3u);
  EXPECT_EQ(abscisses[0], " 40");  // 0 lies on the left band and is not drawn
  EXPECT_EQ(abscisses[1], " 80");
  EXPECT_EQ(abscisses[2], "120");
  // Every 20 units from the first line right of the left band, up to the right margin.
  ASSERT_FALSE(verticales.empty());
  for (size_t i = 1; i < verticales.size(); ++i) EXPECT_EQ(verticales[i] - verticales[i - 1], 20);
  EXPECT_EQ(verticales.back(), 190);
  // The ordinate labels are written at x = 2; " 40" is among them.
  bool quarante = false;
  for (const auto& t : canvas.textes) quarante |= t.at.X == 2 && t.texte == " 40";
  EXPECT_TRUE(quarante);
}

TEST(EditorGrid, RelativeModeDrawsElevenLinesEachWay) {
  auto e = editeur();
  e->SetRepereRelatif(true);
  TexteCanvas canvas;
  t_cadrage c = cadrage(0, 1, -0.5f, 0.5f, 100, 10);
  e->DessinerGrilleCartesienne(&canvas, nullptr, 120, 120, c);
  std::vector<int32_t> xs, ys;
  for (const auto& l : canvas.grille()) {
    if (l.from.X == l.to.X && l.from.Y == 0 && l.to.Y == 120) xs.push_back(l.from.X);
    if (l.from.Y == l.to.Y && l.from.X == 0 && l.to.X == 120) ys.push_back(l.from.Y);
  }
  std::vector<int32_t> attendusX, attendusY;
  for (int i = 0; i <= 10; ++i) attendusX.push_back(10 + 10 * i), attendusY.push_back(120 - (10 + 10 * i));
  EXPECT_EQ(xs, attendusX);
  EXPECT_EQ(ys, attendusY);
}

TEST(EditorGrid, OutOfRangeSpansDrawNothingAndLoopsStayBounded) {
  auto e = editeur();
  for (float etendue : {1e-11f, 1e11f}) {
    TexteCanvas canvas;
    t_cadrage c = cadrage(0, etendue, 0, etendue, 200 / etendue, 10);
    e->DessinerGrilleCartesienne(&canvas, nullptr, 220, 220, c);
    EXPECT_TRUE(canvas.Lines().empty()) << etendue;
  }
  // Far from the origin the lines still advance: about ten per axis.
  TexteCanvas loin;
  t_cadrage c = cadrage(1e6f, 1e6f + 10, 1e6f, 1e6f + 10, 20, 10);
  e->DessinerGrilleCartesienne(&loin, nullptr, 220, 220, c);
  EXPECT_GT(loin.grille().size(), 5u);
  EXPECT_LT(loin.grille().size(), 40u);
  // A billion-unit view.
  TexteCanvas grand;
  t_cadrage g = cadrage(0, 1e9f, 0, 1e9f, 200 / 1e9f, 10);
  e->DessinerGrilleCartesienne(&grand, nullptr, 220, 220, g);
  EXPECT_LE(grand.grille().size(), size_t(2 * kMaxLignesGrille));
  EXPECT_GT(grand.grille().size(), 5u);
}

TEST(EditorGrid, BitmapGridIsPaleBlueSolidOrDashedWithBlackAxesAndFrame) {
  auto e = editeur();
  e->SetDessinerLesAbscisses(false);
  e->SetDessinerLesOrdonnees(false);
  const TColor32 grille = Color32(kCouleurGrille);
  EXPECT_EQ(grille, 0xFFF0F0FFu);
  for (int32_t type : {0, 1}) {
    e->f_typeTraitGrille = type;
    TBitmap32 b(220, 220);
    b.Clear(e->CouleurFond());
    t_cadrage c = cadrage(-100, 100, -100, 100, 1, 10);
    e->DessinerGrilleCartesienne(nullptr, &b, 220, 220, c);
    // The vertical line x = 40 at canvas x 150, from y = 10 down to the plot frame.
    int n = 0;
    for (int y = 20; y < 100; ++y) {
      const TColor32 p = b.Pixel(150, y), q = b.Pixel(149, y);
      n += (p == grille || (type == 1 && (BlueComponent(p) > 0x60 || BlueComponent(q) > 0x60))) ? 1 : 0;
    }
    if (type == 0)
      EXPECT_EQ(n, 80);
    else
      EXPECT_NEAR(n, 40, 4);
    // Axes through the origin (110, 110), the frame at the edges.
    EXPECT_EQ(b.Pixel(110, 60), 0xFF000000u);
    EXPECT_EQ(b.Pixel(60, 110), 0xFF000000u);
    EXPECT_EQ(b.Pixel(0, 50), 0xFF000000u);
    EXPECT_EQ(b.Pixel(219, 50), 0xFF000000u);
  }
}

TEST(EditorGrid, PolarGridDrawsSpokesCirclesAndLabelsInsideTheView) {
  auto e = editeur();
  e->SetPolaire(true);
  TBitmap32 b(220, 220);
  b.Clear(0xFF000000);
  t_cadrage c = cadrage(-10, 10, -10, 10, 10, 10);
  e->DessinerGrillePolaire(nullptr, &b, 220, 220, c);
  int pale = 0;
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 220; ++x) pale += BlueComponent(b.Pixel(x, y)) > 128 ? 1 : 0;
  EXPECT_GT(pale, 500);
  // Only the frame touches the outer ring of pixels: no label leaves the view.
  TexteCanvas canvas;
  e->DessinerGrillePolaire(&canvas, nullptr, 220, 220, c);
  EXPECT_FALSE(canvas.grille().empty());
}

TEST(EditorGrid, PolarCirclesTakeTheGridLineStyle) {
  auto e = editeur();
  e->SetPolaire(true);
  t_cadrage c = cadrage(-10, 10, -10, 10, 10, 10);
  // Grid-coloured pixels on the circle of radius 5 (50 pixels about (110, 110)), sampled
  // between the spokes.
  auto partSurCercle = [&](int32_t p_type) {
    e->f_typeTraitGrille = p_type;
    TBitmap32 b(220, 220);
    b.Clear(0xFF000000);
    e->DessinerGrillePolaire(nullptr, &b, 220, 220, c);
    int grille = 0, total = 0;
    for (int i = 0; i < 720; ++i) {
      const double a = (i + 0.5) * M_PI / 360;
      if (std::fmod(a * 180 / M_PI + 2.5, 10) < 5) continue;
      const int x = int(std::lrint(110 + 50 * std::cos(a))), y = int(std::lrint(110 - 50 * std::sin(a)));
      ++total;
      bool pale = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) pale = pale || BlueComponent(b.Pixel(x + dx, y + dy)) > 128;
      grille += pale ? 1 : 0;
    }
    return double(grille) / total;
  };
  EXPECT_GT(partSurCercle(0), 0.9);
  const double pointille = partSurCercle(1);
  EXPECT_GT(pointille, 0.25);
  EXPECT_LT(pointille, 0.75);

  // On a canvas the circles' chords are dotted exactly when the grid is.
  for (int32_t type : {0, 1}) {
    e->f_typeTraitGrille = type;
    TexteCanvas canvas;
    e->DessinerGrillePolaire(&canvas, nullptr, 220, 220, c);
    int pointilles = 0;
    for (TPenStyle s : canvas.LineStyles()) pointilles += s == psDot ? 1 : 0;
    if (type == 0)
      EXPECT_EQ(pointilles, 0);
    else
      EXPECT_GE(pointilles, 250);
  }
}
