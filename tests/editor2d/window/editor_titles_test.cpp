/*
 * Checks the editor's title measuring and placement through properties that must hold whatever the
 * font: titles apart, inside the view, fixed ones unmoved, results repeatable. Each test fills a
 * view, adjusts the live records by index, runs the placement and reads the boxes back from the
 * editor. Cached sizes, centring and polyline flags live in those records, so they must be set
 * before the placement runs.
 */
#include <gtest/gtest.h>

#include "editor_titles_view.h"

#include <cmath>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "foundation/UnitKRectangle.h"
#include "foundation/vector_lists.h"
#include "editor2d/window/graphic_editor32.h"

namespace editor_titles_test {

constexpr int W = 400, H = 300;

// An editor whose titles are anchored in canvas pixels.
struct Titres : VueTitresPixels {
  explicit Titres(int w = W, int h = H) : VueTitresPixels(w, h) {}
  // Returns the index, not a reference, so that a test can fetch the current record through el_ at
  // any time.
  int32_t titre(float x, float y, bool p_auto = true, const std::string& p_texte = "Label") {
    return ajouterTitre(x, y, p_auto, p_texte);
  }
  void placer() { e->PlacerTitresAutomatiquement(nullptr, e->f_iterations); }
  // Computed anew at each call with no margin, so a box kept from before a placement can be
  // compared with one taken after it.
  t_RectReel boite(int32_t i) { return e->RectangleDuTitre(nullptr, nullptr, el_(i), 0); }
};

// Also 0 for empty boxes and for boxes that only touch, so a result of 0 alone does not prove that
// two titles have different places.
double aireCommune(const t_RectReel& a, const t_RectReel& b) {
  const double w = std::min(a.Right(), b.Right()) - std::max(a.Left(), b.Left());
  const double h = std::min(a.Bottom(), b.Bottom()) - std::max(a.Top(), b.Top());
  return (w > 0 && h > 0) ? w * h : 0;
}

// Expects a margin of 5 on each side, 5..395 for a width of 400. The slack of 1e-3 absorbs float
// rounding.
void dansLaVue(const t_RectReel& r, int w, int h, const char* p_cas) {
  EXPECT_GE(r.Left(), 5 - 1e-3) << p_cas;
  EXPECT_GE(r.Top(), 5 - 1e-3) << p_cas;
  EXPECT_LE(r.Right(), w - 5 + 1e-3) << p_cas;
  EXPECT_LE(r.Bottom(), h - 5 + 1e-3) << p_cas;
}

}  // namespace editor_titles_test

using namespace editor_titles_test;

TEST(EditorTitles, SizeIsCachedInTheLiveRecordAndBoxesFollowTheCentring) {
  Titres t;
  const int32_t i = t.titre(100, 100, false, "Two\nlines");
  // Copied before measuring: its size must stay -1 while the live record receives the measured
  // one.
  t_GraphicElement copie = t.el_(i);
  const t_sizeReel taille = t.e->TailleDuTitre(nullptr, nullptr, t.el_(i));
  EXPECT_GT(taille.Width, 0);
  // The cache holds whole pixels, hence the cast.
  EXPECT_EQ(t.el_(i).f_tailleTitre[0], int32_t(taille.Width));
  EXPECT_EQ(t.el_(i).f_tailleTitre[1], int32_t(taille.Height));
  EXPECT_EQ(copie.f_tailleTitre[0], -1);
  // A cached size is the answer, whatever the text.
  t.el_(i).f_tailleTitre = {30, 12};
  t.el_(i).CentrageTitreHoriz = CTH_Center;
  t.el_(i).CentrageTitreVerti = CTV_Bottom;
  t.el_(i).DecTitreHoriz = 3;
  // Left is 100 - 15 + 3 - 2 = 86 and top is 100 - 12 - 2 = 86, so bottom centring puts the box
  // above the anchor. The margin of 2 applies to each side, turning 30 x 12 into 34 x 16.
  const t_RectReel r = t.e->RectangleDuTitre(nullptr, nullptr, t.el_(i), 2);
  EXPECT_FLOAT_EQ(r.Left(), 100 - 15 + 3 - 2);
  EXPECT_FLOAT_EQ(r.Top(), 100 - 12 - 2);
  EXPECT_FLOAT_EQ(r.GetWidth(), 34);
  EXPECT_FLOAT_EQ(r.GetHeight(), 16);
  t_GraphicElement vide = GraphicElementParDefaut;
  EXPECT_EQ(t.e->TailleDuTitre(nullptr, nullptr, vide), (t_sizeReel{0, 0}));
}

// The expected centre is half the width plus 5 right of the anchor: 225 for a title 40 wide.
TEST(EditorTitles, ALoneTitleSitsRightOfItsAnchor) {
  Titres t;
  const int32_t i = t.titre(200, 150);
  // Through the drawing, as every redraw does.
  t.e->Retracer(true);
  const t_RectReel r = t.boite(i);
  EXPECT_NEAR(r.Center()[0], 200 + 0.5 * r.GetWidth() + 5, 1);
  EXPECT_NEAR(r.Center()[1], 150, 1);
}

TEST(EditorTitles, TitlesAvoidEachOtherAndFixedTitlesStay) {
  Titres t;
  const int32_t a = t.titre(200, 150), b = t.titre(200, 150);
  const int32_t fixe = t.titre(205, 150, false);
  t.el_(fixe).CentrageTitreVerti = CTV_Center;
  // Taken after the centring is set and before placing, since the centring itself moves the box.
  const t_RectReel avant = t.boite(fixe);
  t.placer();
  // Needed beside the area check, which two empty boxes at one place would pass.
  EXPECT_NE(t.boite(a).Center(), t.boite(b).Center());
  EXPECT_EQ(aireCommune(t.boite(a), t.boite(b)), 0);
  const t_RectReel apres = t.boite(fixe);
  EXPECT_EQ(apres.Left(), avant.Left());
  EXPECT_EQ(apres.Top(), avant.Top());
  EXPECT_EQ(aireCommune(t.boite(a), apres), 0);
  EXPECT_EQ(aireCommune(t.boite(b), apres), 0);
}

TEST(EditorTitles, OnlyUnmarkedPolylinesAreObstacles) {
  for (bool superposable : {true, false}) {
    Titres t;
    const int32_t i = t.titre(200, 150);
    // The vertical line at 215 runs through the place a lone title would take, just right of its
    // anchor at 200, so the flag alone decides whether the title must go elsewhere.
    t.polyligne({{215, 100}, {215, 200}}).EstSuperposable = superposable;
    t.placer();
    const t_RectReel r = t.boite(i);
    const std::vector<t_vect2> ligne = {{215, 100}, {215, 200}};
    if (superposable) {
      EXPECT_NEAR(r.Center()[0], 200 + 0.5 * r.GetWidth() + 5, 1);
    } else {
      EXPECT_FALSE(r.IntersectsWith(std::span<const t_vect2>(ligne)));
      // Stricter than not crossing: the box may not straddle x = 215 even above or below the ends
      // of the line.
      EXPECT_FALSE(r.Left() < 215 && r.Right() > 215);
    }
  }
}

TEST(EditorTitles, EmptyBoxesArePointsAndBoxesStayInsideTheView) {
  Titres t;
  const int32_t point = t.titre(2, 2);
  // Presetting the cached size makes the box empty in spite of its text.
  t.el_(point).f_tailleTitre = {0, 0};
  const int32_t coin = t.titre(398, 298);
  const int32_t haut = t.titre(200, 0, true, "A rather longer title");
  t.placer();
  EXPECT_EQ(t.boite(point).GetWidth(), 0);
  dansLaVue(t.boite(point), W, H, "point");
  dansLaVue(t.boite(coin), W, H, "corner");
  dansLaVue(t.boite(haut), W, H, "top");
}

// The second run starts from records that already hold displacements, so exact equality shows that
// the earlier result does not influence the next one.
TEST(EditorTitles, TheSameContentPlacesTheSameWay) {
  Titres t;
  std::mt19937 alea(7);
  std::uniform_real_distribution<float> x(20, 380), y(20, 280);
  for (int i = 0; i < 30; ++i) t.titre(x(alea), y(alea), i % 5 != 0, "T" + std::to_string(i));
  for (int i = 0; i < 5; ++i) t.polyligne({{x(alea), y(alea)}, {x(alea), y(alea)}, {x(alea), y(alea)}});
  t.placer();
  std::vector<t_vect2> premier;
  for (int32_t i = 0; i < t.e->ListeElements().Count(); ++i)
    premier.push_back(t.el_(i).DeplacementTitreEnPositionnementAutoEnPixels);
  t.placer();
  for (int32_t i = 0; i < t.e->ListeElements().Count(); ++i)
    EXPECT_EQ(t.el_(i).DeplacementTitreEnPositionnementAutoEnPixels, premier[size_t(i)]) << i;
}

TEST(EditorTitles, CrowdedAndHugeTitlesFinish) {
  Titres t(100, 100);
  // Both coordinates repeat every 100 titles, so five titles share each anchor.
  for (int i = 0; i < 500; ++i) t.titre(float(i % 100), float((i * 7) % 100), true, "x" + std::to_string(i));
  std::string long_(10000, 'W'), lignes;
  for (int i = 0; i < 1000; ++i) lignes += "line\n";
  // These two cannot fit in a 100 x 100 view, so the test asks only for finite displacements, not
  // for boxes inside the view.
  t.titre(50, 50, true, long_);
  t.titre(50, 50, true, lignes);
  t.placer();
  for (int32_t i = 0; i < t.e->ListeElements().Count(); ++i) {
    const t_vect2 d = t.el_(i).DeplacementTitreEnPositionnementAutoEnPixels;
    EXPECT_TRUE(std::isfinite(d[0]) && std::isfinite(d[1])) << i;
  }
}

// Only the centres must differ; overlap is not checked, even for twelve titles.
TEST(EditorTitles, TitlesSharingOneAnchorAllEndApart) {
  for (int n : {2, 3, 6, 12}) {
    Titres t;
    std::vector<int32_t> ids;
    for (int k = 0; k < n; ++k) ids.push_back(t.titre(200, 150));
    t.placer();
    for (size_t a = 0; a < ids.size(); ++a) {
      dansLaVue(t.boite(ids[a]), W, H, "shared anchor");
      for (size_t b = a + 1; b < ids.size(); ++b)
        EXPECT_NE(t.boite(ids[a]).Center(), t.boite(ids[b]).Center()) << n << " titles: " << a << ", " << b;
    }
  }
}

TEST(EditorTitles, ATitleWithNoFreePlaceStaysInViewAndFixedTitlesStay) {
  // Fixed titles tile the whole neighbourhood, so every place of the ring search collides.
  Titres t;
  std::vector<int32_t> fixes;
  // 16 rows of 7 columns, 112 fixed titles around the anchor at (200, 150).
  for (int y = 60; y <= 240; y += 12)
    for (int x = 80; x <= 320; x += 40) fixes.push_back(t.titre(float(x), float(y), false, "Fixed"));
  std::vector<t_RectReel> avant;
  for (int32_t f : fixes) avant.push_back(t.boite(f));
  const int32_t i = t.titre(200, 150);
  t.placer();
  dansLaVue(t.boite(i), W, H, "no free place");
  for (size_t k = 0; k < fixes.size(); ++k) {
    // Exact comparison, as a fixed title must not move at all.
    EXPECT_EQ(t.boite(fixes[k]).Left(), avant[k].Left());
    EXPECT_EQ(t.boite(fixes[k]).Top(), avant[k].Top());
  }
  // Placing again from the same content gives the same place.
  const t_vect2 d = t.el_(i).DeplacementTitreEnPositionnementAutoEnPixels;
  t.placer();
  EXPECT_EQ(t.el_(i).DeplacementTitreEnPositionnementAutoEnPixels, d);
}
