/*
 * Checks a 2D editor's view, its painting and its mouse actions without a window, by drawing on a
 * canvas that records each call. The view turns a requested frame in real units into a larger
 * visible window that fits the canvas ratio, and keeps a history of framings. Mouse actions
 * convert pixels through that view, change the frame and repaint the editor. The last tests cover
 * ordered integer rectangles and framing the view around an image's points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "sail/flat/editeur_2d.h"
#include "sail/flat/image_base.h"
#include "support/scripted_dialogs.h"

namespace editeur_2d_test {

namespace {

// An editor that draws one line and counts its paintings.
class t_editeur_test : public t_editeur_2d {
public:
  void dessiner() override {
    ++dessins;
    vue()->Canvas()->MoveTo(1, 2);
    vue()->Canvas()->LineTo(3, 4);
  }
  int32_t dessins = 0;
};

// A view on an 800 × 600 recording canvas framing (0, 0)–(10, 10).
struct VueFixture {
  TRecordingCanvas canvas;
  t_editeur_test editeur;
  // Refers to the view owned by the editor, so it must stay declared after editeur: members are
  // initialised in declaration order.
  t_vue_RW& vue = *editeur.vue();
  explicit VueFixture(int32_t largeur = 800, int32_t hauteur = 600) {
    vue.definir_canvas(&canvas, largeur, hauteur, 0);
    vue.set_cadre({0, 10, 0, 10});
  }
};

constexpr float kTol = 1e-4f;

}  // namespace

TEST(t_vue_RW, WindowKeepsThirtyPixelMarginsAndTheRatio) {
  VueFixture f;
  // Height governs: 600 − 2 × 30 = 540 pixels for 10 units, or 54 pixels per unit. The canvas then
  // spans 800 / 54 = 14.815 units across and 11.111 up, both centred on 5, so minX is 5 − 7.407.
  EXPECT_NEAR(f.vue.minX(), -2.4074f, kTol);
  EXPECT_NEAR(f.vue.maxX(), 12.4074f, kTol);
  EXPECT_NEAR(f.vue.minY(), -0.5556f, kTol);
  EXPECT_NEAR(f.vue.maxY(), 10.5556f, kTol);
  // The frame's corners fall 30 pixels inside the canvas height.
  const t_vect2 coin = f.vue.convert_dessin2reel({0, 0});
  // Pixel y grows downwards while real y grows upwards, so pixel (0, 0) is the left edge at the
  // greatest y.
  EXPECT_FLOAT_EQ(coin[0], f.vue.minX());
  EXPECT_FLOAT_EQ(coin[1], f.vue.maxY());
  const t_vect2 bas = f.vue.convert_dessin2reel({0, 570});
  EXPECT_NEAR(bas[1], 0, kTol);
  // Pick tolerance: 5.6 pixels.
  EXPECT_NEAR(f.vue.epsilon(), (f.vue.maxX() - f.vue.minX()) / 800 * 5.6f, 1e-6);
  EXPECT_NEAR(f.vue.epsilonY(), (f.vue.maxY() - f.vue.minY()) / 600 * 5.6f, 1e-6);
  EXPECT_EQ(f.vue.epsilon(), f.vue.epsilonX());
}

TEST(t_vue_RW, NarrowCanvasTakesFivePercentMargins) {
  // Thirty pixels on each side would leave just 40 of the 100. With five percent margins there are
  // 9 pixels per unit, and minX is 5 − 5.556 = −0.556.
  VueFixture f(100, 600);
  // Width governs: 90 pixels for 10 units, the frame centred in 90 % of the canvas.
  EXPECT_NEAR(f.vue.minX(), 5 - 10 / 2 / 0.9f, kTol);
  EXPECT_NEAR(f.vue.maxX(), 5 + 10 / 2 / 0.9f, kTol);
  const float dy = 0.9f * 600 * (10 / 90.0f);
  EXPECT_NEAR(f.vue.minY(), 5 - dy / 2 / 0.9f, 1e-3);
}

TEST(t_vue_RW, WritingTheFrameRecomputesTheWindow) {
  VueFixture f;
  const float avant = f.vue.maxX();
  f.vue.set_maxCadreX(20);
  f.vue.set_maxCadreY(20);
  EXPECT_GT(f.vue.maxX(), avant);
  f.vue.deplacer_cadre(1, -1);
  // Bounds are listed as minX, maxX, minY, maxY. The shift is added to both ends of an axis, so 0
  // to 20 becomes 1 to 21 in x and −1 to 19 in y.
  EXPECT_EQ(f.vue.cadre(), (t_cadrage{1, 21, -1, 19}));
}

TEST(t_vue_RW, HistoryDropsLaterFramingsAndRefusesABadIndex) {
  // Captures the message shown for a bad index, so that its text can be compared and no real
  // dialog is needed.
  testsupport::ScriptedDialogs dialogues;
  VueFixture f;
  for (float x : {10.0f, 20.0f, 30.0f}) {
    f.vue.set_maxCadreX(x);
    f.vue.ajouter_vue();
  }
  ASSERT_EQ(f.vue.liste_vue().size(), 3u);
  // Going back to the first framing makes 20 and 30 the later ones. Adding 40 drops both and moves
  // the index on to 1.
  f.vue.set_index_vue(0);
  f.vue.set_maxCadreX(40);
  f.vue.ajouter_vue();
  ASSERT_EQ(f.vue.liste_vue().size(), 2u);
  EXPECT_EQ(f.vue.liste_vue()[0].maxX, 10);
  EXPECT_EQ(f.vue.liste_vue()[1].maxX, 40);
  EXPECT_EQ(f.vue.index_vue(), 1);
  EXPECT_TRUE(dialogues.texts().empty());

  // Setting an index past the end is silent; the complaint comes on the next add, which leaves the
  // list as it was.
  f.vue.set_index_vue(5);
  f.vue.ajouter_vue();
  EXPECT_EQ(f.vue.liste_vue().size(), 2u);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"erreur dans la liste de vue"}));
}

TEST(t_vue_RW, ZoomRectangleFramesTheRealCornersAndRecordsIt) {
  VueFixture f;
  const t_vect2 P1 = f.vue.convert_dessin2reel({100, 100}), P2 = f.vue.convert_dessin2reel({300, 400});
  f.vue.definir_rectangle_zoom(TRect{100, 100, 300, 400});
  // The upper left pixel supplies minX and maxY, the lower right one maxX and minY, because the
  // vertical axis is flipped.
  EXPECT_EQ(f.vue.cadre(), (t_cadrage{P1[0], P2[0], P2[1], P1[1]}));
  EXPECT_EQ(f.vue.liste_vue().back(), f.vue.cadre());
}

TEST(t_editeur, PaintsDirectlyBufferedOrNotAtAll) {
  VueFixture f;
  f.vue.set_color_fond(clYellow);
  f.editeur.paint();
  EXPECT_EQ(f.editeur.dessins, 1);
  EXPECT_EQ(f.canvas.Lines().size(), 1u);

  // Forgets the line from the direct paint, so that the later check for an empty canvas sees only
  // the buffered one.
  f.canvas.Clear();
  f.vue.set_DoubleBuffer(true);
  f.editeur.paint();
  ASSERT_NE(f.vue.BitmapBuffer(), nullptr);
  // Casting to a reference throws if the buffer has another kind of canvas, so the test fails here
  // rather than reading wrong data.
  auto& tampon = dynamic_cast<TRecordingCanvas&>(f.vue.BitmapBuffer()->Canvas());
  EXPECT_EQ(f.vue.BitmapBuffer()->Width(), 800);
  EXPECT_EQ(f.vue.BitmapBuffer()->Height(), 600);
  // The buffer is filled whole with the background colour, and the editor's line goes there. The
  // view's canvas receives just one bitmap copy at (0, 0).
  EXPECT_EQ(tampon.Fills(), (std::vector<TRecordingCanvas::Fill>{{TRect{0, 0, 800, 600}, clYellow}}));
  EXPECT_EQ(tampon.Lines().size(), 1u);
  EXPECT_TRUE(f.canvas.Lines().empty());
  EXPECT_EQ(f.canvas.BitmapDraws(),
            (std::vector<TRecordingCanvas::BitmapDraw>{{TPoint{0, 0}, f.vue.BitmapBuffer()}}));

  f.canvas.Clear();
  f.editeur.set_dessinerDesactive(true);
  f.editeur.paint();
  // Still 2 from the two earlier paints. Disabling drawing also stops the buffer from being
  // copied, so no stale picture appears.
  EXPECT_EQ(f.editeur.dessins, 2);
  EXPECT_TRUE(f.canvas.BitmapDraws().empty());
}

TEST(t_editeur, BaseDrawingIsAbstract) {
  t_editeur_2d e;
  EXPECT_THROW(e.dessiner(), EAbstractError);
  t_gestionnaire_souris s(2, 2);
  // Selecting a point raises in the base class, whereas asking whether something can be selected
  // simply answers false.
  EXPECT_THROW(s.selectionner_point(0, 0, 0), EAbstractError);
  EXPECT_FALSE(s.objet_selectionnable_en(0, 0, 0));
}

// ---- 2D editor mouse actions ----

TEST(t_gestionnaire_souris_editeur_2d, TracesADottedInvertingRectangleAndRestoresThePen) {
  VueFixture f;
  f.vue.set_color(clRed);
  // Differs from the tracing pen in colour, mode and style, so a setting left unrestored would
  // show.
  f.canvas.Pen = TPen{clBlue, pmCopy, 1, psSolid};
  f.editeur.gestionnaire_souris()->tracer_rectangle(TRect{1, 2, 5, 7}, 0);
  using L = TRecordingCanvas::Line;
  // Four sides in order, ending on the starting corner. With the inverting mode, tracing the same
  // rectangle again restores the pixels beneath, which is how a rubber band is erased.
  const std::vector<L> attendu{{{1, 2}, {5, 2}, clRed, pmNotXor}, {{5, 2}, {5, 7}, clRed, pmNotXor},
                               {{5, 7}, {1, 7}, clRed, pmNotXor}, {{1, 7}, {1, 2}, clRed, pmNotXor}};
  EXPECT_EQ(f.canvas.Lines(), attendu);
  EXPECT_EQ(f.canvas.LineStyles(), std::vector<TPenStyle>(4, psDot));
  EXPECT_EQ(f.canvas.Pen.Color, clBlue);
  EXPECT_EQ(f.canvas.Pen.Mode, pmCopy);
  EXPECT_EQ(f.canvas.Pen.Style, psSolid);
}

TEST(t_gestionnaire_souris_editeur_2d, ZoomRectangleFramesAndRepaints) {
  VueFixture f;
  const t_vect2 P1 = f.vue.convert_dessin2reel({100, 100});
  f.editeur.gestionnaire_souris()->selectionner_rectangle_zoom(TRect{100, 100, 300, 400}, 0);
  EXPECT_FLOAT_EQ(f.vue.minCadreX(), P1[0]);
  EXPECT_EQ(f.editeur.dessins, 1);
}

TEST(t_gestionnaire_souris_editeur_2d, MovingTheViewShiftsTheFrameByTheDrag) {
  VueFixture f;
  const t_vect2 P1 = f.vue.convert_dessin2reel({10, 20}), P2 = f.vue.convert_dessin2reel({110, 70});
  f.editeur.gestionnaire_souris()->deplacer_vue(TRect{10, 20, 110, 70}, 0, false);
  // The frame starts at 0, so its new minimum is the shift itself. At 54 pixels per unit, 100
  // pixels right gives about 1.85, and 50 pixels down about −0.93 in y.
  EXPECT_NEAR(f.vue.minCadreX(), P2[0] - P1[0], 1e-5);
  EXPECT_NEAR(f.vue.minCadreY(), P2[1] - P1[1], 1e-5);
  EXPECT_TRUE(f.vue.liste_vue().empty());
  // An empty drag moves nothing, but the true flag records the current framing and the editor
  // still repaints. The earlier call with false left the history empty.
  f.editeur.gestionnaire_souris()->deplacer_vue(TRect{0, 0, 0, 0}, 0, true);
  EXPECT_EQ(f.vue.liste_vue().size(), 1u);
  EXPECT_EQ(f.editeur.dessins, 2);
}

TEST(t_gestionnaire_souris_editeur_2d, ZoomAboutAPointKeepsItsPlace) {
  VueFixture f;
  const TPoint pixel{200, 150};
  const t_vect2 avant = f.vue.convert_dessin2reel(pixel);
  // A factor of 0.5 halves the frame from 10 units to 5; the point under the pixel must not move,
  // within rounding.
  f.editeur.gestionnaire_souris()->zoomer_vue(0.5f, 0, 0, true, true, pixel);
  const t_vect2 apres = f.vue.convert_dessin2reel(pixel);
  EXPECT_NEAR(apres[0], avant[0], 1e-4);
  EXPECT_NEAR(apres[1], avant[1], 1e-4);
  EXPECT_NEAR(f.vue.maxCadreX() - f.vue.minCadreX(), 5, 1e-5);
  EXPECT_EQ(f.vue.liste_vue().size(), 1u);
  EXPECT_EQ(f.editeur.dessins, 1);

  // Centred zoom of a flat frame: dy = dx / 100.
  f.vue.set_cadre({0, 10, 3, 3});
  // With both flags false the pixel has no effect and the frame grows about its middle (5, 3). The
  // half width becomes 10, and a flat frame takes a hundredth of that, 0.1, as half height, so the
  // view never has zero height.
  f.editeur.gestionnaire_souris()->zoomer_vue(2, 0, 0, false, false, pixel);
  EXPECT_EQ(f.vue.cadre(), (t_cadrage{-5, 15, 2.9f, 3.1f}));
}

TEST(t_gestionnaire_souris, EntryPointsKeepPositionAndPressedState) {
  t_gestionnaire_souris s(3, 4);
  s.appuyer_souris(10, 20, ssLeft);
  EXPECT_EQ(s.etat(), k_appui_souris);
  s.deplacer_souris(4, 30, ssLeft);
  EXPECT_EQ(s.x(), 4);
  // The rectangle runs from the press at x = 10 to the current x = 4. It reads in order although
  // the drag went left, giving a width of 6.
  EXPECT_EQ(s.rectangle().xmin(), 4);
  EXPECT_EQ(s.rectangle().largeur(), 6);
  s.relacher_souris(5, 31, 0);
  EXPECT_EQ(s.etat(), k_neutre);
  EXPECT_EQ(s.y(), 31);
}

TEST(t_rectangle_entier, ReadsItsBoundsOrdered) {
  // Values are given as two x ends, then two y ends, in either order. The last case has equal x
  // ends, for a width of 0, and y ends 4 and −4, for a height of 8.
  struct Cas { t_rectangle_entier r; int32_t xmin, xmax, ymin, ymax; };
  for (const Cas& c : {Cas{{1, 5, 2, 9}, 1, 5, 2, 9}, Cas{{5, 1, 9, 2}, 1, 5, 2, 9}, Cas{{-3, -3, 4, -4}, -3, -3, -4, 4}}) {
    EXPECT_EQ(c.r.xmin(), c.xmin);
    EXPECT_EQ(c.r.xmax(), c.xmax);
    EXPECT_EQ(c.r.ymin(), c.ymin);
    EXPECT_EQ(c.r.ymax(), c.ymax);
    EXPECT_EQ(c.r.largeur(), c.xmax - c.xmin);
    EXPECT_EQ(c.r.hauteur(), c.ymax - c.ymin);
  }
}

TEST(t_ImageBase, InitCadreVueFramesTheEditorsView) {
  t_ImageBase p;
  p.Ajoute(1, 1, 0, 0);
  p.Ajoute(1, 1, 10, 4);
  t_editeur_test e;
  TRecordingCanvas canvas;
  e.vue()->definir_canvas(&canvas, 800, 600, 0);
  // The editor and its canvas must be in place before InitCadreVue, which writes the frame into
  // that editor's view.
  p.f_editeur = &e;
  p.InitCadreVue();
  // The extents' middle, 1.1 times as wide and high (1e-6).
  const t_cadrage c = e.vue()->cadre();
  // Points (0, 0) and (10, 4) have their middle at (5, 2). Half extents 5 and 2 times 1.1 give 5.5
  // and 2.2, hence −0.5 to 10.5 and −0.2 to 4.2.
  EXPECT_NEAR(c.minX, -0.5, 1e-6);
  EXPECT_NEAR(c.maxX, 10.5, 1e-6);
  EXPECT_NEAR(c.minY, -0.2, 1e-6);
  EXPECT_NEAR(c.maxY, 4.2, 1e-6);
  ASSERT_EQ(e.vue()->liste_vue().size(), 1u);
  EXPECT_EQ(e.vue()->liste_vue()[0], e.vue()->cadre());
}

}  // namespace editeur_2d_test
