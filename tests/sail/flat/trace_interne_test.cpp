/*
 * Checks how PoseTraceInterne turns a polyline into points and texts on a flat panel: clipping at
 * the outline, prolonging the ends, placing text and smoothing. Most tests fill a panel with its
 * outline, run poser with an Args, then read what was appended, through ajoutes for points or
 * liste_ecriture for texts. Finer steps are called directly in internal_line on an InternalLine,
 * whose points and densities are read back by index. The outline has to be in the panel before
 * poser, because its point count is the offset of the results. Tests of text placement keep a
 * MesureTraceInterne alive, since the measuring service is shared state.
 */
#include "sail/flat/trace_interne.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/text_metrics.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_fixtures.h"

namespace trace_interne_test {

namespace {

// Some 80 float steps at 1, which absorbs the rounding of an interpolated crossing. Tests on
// separations near this size pass a tighter tolerance to expectVect instead.
constexpr float kTol = 1e-5f;

// Points are taken as given and nothing is closed, so a closed polygon has to repeat its first
// point, as carreFerme does.
t_polygone_2d ligne(std::initializer_list<t_vect2> points) {
  t_polygone_2d p;
  for (const t_vect2& q : points) p.Ajouter(q);
  return p;
}

// Used for densities, which go by point index: the list needs one value for each point of the line
// it accompanies.
t_liste_reels reels(std::initializer_list<float> valeurs) {
  t_liste_reels l;
  for (float v : valeurs) l.Ajouter(v);
  return l;
}

// The unit square, outline points only.
void carre(t_ImageBase& p) {
  // Each row is type, mode, x, y. The four corners are stored without a closing point, which is
  // why the tests on this panel look for results from index 4.
  flat_test::remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 0, 1}});
}

// 2 × 2 without its upper-right quarter: the notch is x > 1, y > 1.
void panneauL(t_ImageBase& p) {
  // Six corners, so results start at index 6 here. The point (1.5, 1.5) is inside the bounding box
  // but outside the panel, which lets a line leave and come back.
  flat_test::remplir(p, {{1, 1, 0, 0}, {1, 1, 2, 0}, {1, 1, 2, 1}, {1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 0, 2}});
}

// Five points with the first repeated, counter-clockwise when a < b.
t_polygone_2d carreFerme(float a, float b) { return ligne({{a, a}, {b, a}, {b, b}, {a, b}, {a, a}}); }

// Every argument of the operation, with the values of a plain tracing.
struct Args {
  // Densities before and after each point. Args only points at the lists, so they have to outlive
  // the call to poser; a null list gives densities of 0 on the added points.
  const t_liste_reels* av = nullptr;
  const t_liste_reels* ap = nullptr;
  // With −10 the ends stay where they are even when prolongeDebut or prolongeFin is set. Tests
  // that want the ends to move choose another value, such as −8.
  float factProlongation = -10;
  std::string layer = "Lay";
  std::string elem = "Elem";
  bool lissage = false;
  float coeff1 = 0.1f;
  float coeff2 = 0;
  std::string texte;
  bool cut = false;
  bool prolongeDebut = false;
  bool prolongeFin = false;
  float width = 0.25f;
  t_coulRGB couleur{10, 20, 30};
  // Clipping polygons by priority: contourAugmente when given, otherwise contour, otherwise the
  // outline points already in the panel.
  const t_polygone_2d* contour = nullptr;
  const t_polygone_2d* contourAugmente = nullptr;
  // Keeps a line that clipping would cut or drop. It does not stop prolongation: the sharp-end
  // tests set it and still see their ends reach the outline.
  bool noModif = false;
  bool hautePrecision = false;
  float maxSpacing = 0;
  bool ruban = false;
};

// Passes an Args on by position. Several neighbouring parameters share a type, bool or float, so a
// swapped pair would still compile; keep this order in step with the declaration. The angle check
// at the ends and the debug flag are on for every test.
void poser(t_ImageBase& p, const t_polygone_2d& poly, const Args& a) {
  p.PoseTraceInterne(poly, a.av, a.ap, a.factProlongation, a.layer, a.elem, a.lissage, a.coeff1, a.coeff2, a.texte,
                     a.cut, a.prolongeDebut, a.prolongeFin, a.width, a.couleur, a.contour, a.contourAugmente,
                     a.noModif, a.hautePrecision, a.maxSpacing, /*p_CheckAngleDebutEtFin=*/true, a.ruban,
                     /*p_indexForDebug=*/"dbg", /*p_debug=*/true);
}

// The points added after the first `avant` ones.
std::vector<t_pointSordi> ajoutes(const t_ImageBase& p, int32_t avant) {
  // Returns a copy, so the result stays valid if the panel grows afterwards. avant must not exceed
  // the panel's point count, or the range starts past its end.
  return {p.Points().begin() + avant, p.Points().end()};
}

// In the results, type 3 is a traced point, 8 a cut point and 4 a lone mark. Mode 1 means the
// piece goes on and 5 that it ends here, so two pieces of two points read 1, 5, 1, 5.
void expectPoint(const t_pointSordi& q, float x, float y, int32_t tipe, int32_t mode) {
  EXPECT_NEAR(q.X, x, kTol);
  EXPECT_NEAR(q.Y, y, kTol);
  EXPECT_EQ(q.Tipe, tipe);
  EXPECT_EQ(q.Mode, mode);
}

// A tolerance of 0 demands exactly equal floats; it is used where a point must not have been
// touched at all.
void expectVect(const t_vect2& a, float x, float y, float tol = kTol) {
  EXPECT_NEAR(a[0], x, tol);
  EXPECT_NEAR(a[1], y, tol);
}

// Every text measures 100 × 50 pixels: a box 2.48 heights long.
class MesureTraceInterne : public TextMetricsService {
public:
  // Installs itself and keeps the service it replaces, which the destructor puts back. Instances
  // therefore have to end in the reverse order of their creation, as local variables do.
  MesureTraceInterne() : previous_(setTextMetrics(this)) {}
  ~MesureTraceInterne() override { setTextMetrics(previous_); }
  // The same size for any text and font keeps the expected positions independent of the fonts on
  // the machine.
  t_tailleTexte mesurer(const std::string&, const std::string&, int32_t) override { return {100, 50}; }

private:
  // Not owned; held only to be restored.
  TextMetricsService* previous_;
};

std::vector<float> valeurs(const t_liste_reels& l) { return l.Items(); }

}  // namespace

// ---- Entry and the added points

TEST(PoseTraceInterneEntree, EmptyLineAddsNothing) {
  // The four points left are the outline itself: no mark and no text may come from a line without
  // points.
  t_ImageBase p;
  carre(p);
  poser(p, t_polygone_2d{}, Args{});
  EXPECT_EQ(p.Count(), 4);
  EXPECT_EQ(p.liste_ecriture().Count(), 0);
}

// A lone point cannot form a piece, so it is stored with mode 5 at once, as type 4, or 8 when cut
// is set. It takes the first value of each density list, here 1.5 and 2.5, together with the
// layer, element, width and colour of the call.
TEST(PoseTraceInterneEntree, OnePointIsAMarkOrACutPoint) {
  const t_liste_reels av = reels({1.5f}), ap = reels({2.5f});
  for (bool cut : {false, true}) {
    t_ImageBase p;
    carre(p);
    Args a;
    a.av = &av;
    a.ap = &ap;
    a.cut = cut;
    a.texte = "ignored for one point";
    poser(p, ligne({{0.3f, 0.4f}}), a);
    ASSERT_EQ(p.Count(), 5);
    const t_pointSordi q = p.get_element(4);
    expectPoint(q, 0.3f, 0.4f, cut ? 8 : 4, 5);
    EXPECT_EQ(q.LayerIdent, "Lay");
    EXPECT_EQ(q.ElemIdent, "Elem");
    EXPECT_FLOAT_EQ(q.Width, 0.25f);
    EXPECT_FLOAT_EQ(q.DensiteAv, 1.5f);
    EXPECT_FLOAT_EQ(q.DensiteAp, 2.5f);
    EXPECT_EQ(q.Couleur, (t_coulRGB{10, 20, 30}));
  }
}

// ---- Clipping and splitting

TEST(PoseTraceInterneDecoupe, TracingAcrossTheOutlineStopsAtTheCrossing) {
  // The line leaves the square at x = 1, halfway along its only segment, so the density there is 2
  // + 0.5 · (4 − 2) = 3. The outside end is replaced by the crossing, which becomes the last point
  // and takes mode 5.
  t_ImageBase p;
  carre(p);
  const t_liste_reels av = reels({2, 4});
  Args a;
  a.av = &av;
  poser(p, ligne({{0.5f, 0.5f}, {1.5f, 0.5f}}), a);
  const auto q = ajoutes(p, 4);
  ASSERT_EQ(q.size(), 2u);
  expectPoint(q[0], 0.5f, 0.5f, 3, 1);
  expectPoint(q[1], 1, 0.5f, 3, 5);
  // |AX| / |AB| = 0.5; the list not given reads 0.
  EXPECT_FLOAT_EQ(q[0].DensiteAv, 2);
  EXPECT_NEAR(q[1].DensiteAv, 3, kTol);
  EXPECT_EQ(q[1].DensiteAp, 0);
  EXPECT_EQ(q[1].Couleur, (t_coulRGB{10, 20, 30}));
}

// The cut flag changes the type of all the points of the line, and leaves the modes 1, 1, 5 as for
// a tracing.
TEST(PoseTraceInterneDecoupe, CutPointsAreType8) {
  t_ImageBase p;
  carre(p);
  Args a;
  a.cut = true;
  poser(p, ligne({{0.2f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}}), a);
  const auto q = ajoutes(p, 4);
  ASSERT_EQ(q.size(), 3u);
  expectPoint(q[0], 0.2f, 0.5f, 8, 1);
  expectPoint(q[1], 0.4f, 0.5f, 8, 1);
  expectPoint(q[2], 0.6f, 0.5f, 8, 5);
}

// The first segment meets the notch at x = 1 and the second comes back in at y = 1, each halfway:
// densities (0 + 10) / 2 = 5 and (10 + 20) / 2 = 15. The corner (1.5, 1.5) lies in the notch and
// disappears, so three points become two pieces of two.
TEST(PoseTraceInterneDecoupe, LineThroughTheNotchGivesTwoPieces) {
  t_ImageBase p;
  panneauL(p);
  const t_liste_reels av = reels({0, 10, 20});
  Args a;
  a.av = &av;
  poser(p, ligne({{0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}}), a);
  const auto q = ajoutes(p, 6);
  ASSERT_EQ(q.size(), 4u);
  expectPoint(q[0], 0.5f, 1.5f, 3, 1);
  expectPoint(q[1], 1, 1.5f, 3, 5);
  expectPoint(q[2], 1.5f, 1, 3, 1);
  expectPoint(q[3], 1.5f, 0.5f, 3, 5);
  EXPECT_NEAR(q[1].DensiteAv, 5, kTol);
  EXPECT_NEAR(q[2].DensiteAv, 15, kTol);
  EXPECT_FLOAT_EQ(q[3].DensiteAv, 20);
}

// The same outside line is run twice. Clipping leaves nothing of it, while noModif stores its
// three points unchanged as a single piece.
TEST(PoseTraceInterneDecoupe, LineWhollyOutsideAddsNothingUnlessUnmodified) {
  const t_polygone_2d dehors = ligne({{1.5f, 0.5f}, {2.5f, 0.5f}, {2.5f, 1.5f}});
  {
    t_ImageBase p;
    carre(p);
    poser(p, dehors, Args{});
    EXPECT_EQ(p.Count(), 4);
  }
  t_ImageBase p;
  carre(p);
  Args a;
  a.noModif = true;
  poser(p, dehors, a);
  const auto q = ajoutes(p, 4);
  ASSERT_EQ(q.size(), 3u);
  expectPoint(q[0], 1.5f, 0.5f, 3, 1);
  expectPoint(q[1], 2.5f, 0.5f, 3, 1);
  expectPoint(q[2], 2.5f, 1.5f, 3, 5);
}

// The line runs from x = 0.5 to 1.5, so the x of its last point tells which polygon clipped it:
// 0.8 for the small square, 1 for the panel's own outline, and 1.5, uncut, for the large one. The
// third case gives both polygons and shows that the enlarged one wins.
TEST(PoseTraceInterneDecoupe, ClipsWithTheEnlargedOutlineWhenGiven) {
  const t_polygone_2d traversee = ligne({{0.5f, 0.5f}, {1.5f, 0.5f}});
  const t_polygone_2d grand = carreFerme(-1, 2);
  const t_polygone_2d petit = carreFerme(0.2f, 0.8f);
  struct Cas {
    const t_polygone_2d* contour;
    const t_polygone_2d* augmente;
    float finX;
  };
  for (const Cas& c : {Cas{nullptr, &grand, 1.5f}, Cas{&petit, nullptr, 0.8f}, Cas{&petit, &grand, 1.5f},
                       Cas{nullptr, nullptr, 1}}) {
    t_ImageBase p;
    carre(p);
    Args a;
    a.contour = c.contour;
    a.contourAugmente = c.augmente;
    poser(p, traversee, a);
    const auto q = ajoutes(p, 4);
    ASSERT_EQ(q.size(), 2u);
    expectPoint(q[1], c.finX, 0.5f, 3, 5);
  }
}

// ---- End prolongation

TEST(PoseTraceInterneProlongation, FactorMinus10NeverMovesTheEnds) {
  for (bool debut : {false, true})
    for (bool fin : {false, true}) {
      t_ImageBase p;
      carre(p);
      Args a;
      a.prolongeDebut = debut;
      a.prolongeFin = fin;
      poser(p, ligne({{0.3f, 0.5f}, {0.6f, 0.5f}}), a);
      const auto q = ajoutes(p, 4);
      ASSERT_EQ(q.size(), 2u);
      expectPoint(q[0], 0.3f, 0.5f, 3, 1);
      expectPoint(q[1], 0.6f, 0.5f, 3, 5);
    }
}

// Each prolonged end gains one new point where its own segment, extended backwards, meets the
// outline: x = 0 before 0.3 and x = 1 after 0.6. The new point copies the densities of the end it
// extends, hence 1, 1, 2 and not an extrapolated value. The old ends stay as inner points, so mode
// 5 moves to the new last point.
TEST(PoseTraceInterneProlongation, EachEndGoesBackToTheCrossingBehindIt) {
  const t_liste_reels av = reels({1, 2}), ap = reels({5, 6});
  struct Cas {
    bool debut, fin;
    std::vector<float> xs, avs, aps;
  };
  for (const Cas& c : {Cas{true, false, {0, 0.3f, 0.6f}, {1, 1, 2}, {5, 5, 6}},
                       Cas{false, true, {0.3f, 0.6f, 1}, {1, 2, 2}, {5, 6, 6}},
                       Cas{true, true, {0, 0.3f, 0.6f, 1}, {1, 1, 2, 2}, {5, 5, 6, 6}}}) {
    t_ImageBase p;
    carre(p);
    Args a;
    a.av = &av;
    a.ap = &ap;
    a.factProlongation = -8;
    a.prolongeDebut = c.debut;
    a.prolongeFin = c.fin;
    poser(p, ligne({{0.3f, 0.5f}, {0.6f, 0.5f}}), a);
    const auto q = ajoutes(p, 4);
    ASSERT_EQ(q.size(), c.xs.size());
    for (size_t i = 0; i < q.size(); ++i) {
      expectPoint(q[i], c.xs[i], 0.5f, 3, i + 1 == q.size() ? 5 : 1);
      EXPECT_FLOAT_EQ(q[i].DensiteAv, c.avs[i]);
      EXPECT_FLOAT_EQ(q[i].DensiteAp, c.aps[i]);
    }
  }
}

// The line has one point at (0.2, 0.3), then nb − 1 points along y = 0.5. With 10 the sharp start
// stays and is prolonged down to y = 0, giving 10 + 1 points. With 11 it is removed first and the
// line is prolonged left to x = 0, giving 11 − 1 + 1. Both counts are 11, so the first two points
// are what tells the cases apart.
TEST(PoseTraceInterneProlongation, SharpEndsAreRemovedOnlyAboveTenPoints) {
  // A first segment square to the rest of the line: a sharp start.
  for (int32_t nb : {10, 11}) {
    t_polygone_2d poly;
    poly.Ajouter({0.2f, 0.3f});
    for (int32_t k = 0; k < nb - 1; ++k) poly.Ajouter({0.2f + 0.05f * float(k), 0.5f});
    t_ImageBase p;
    carre(p);
    Args a;
    a.factProlongation = -8;
    a.prolongeDebut = true;
    a.noModif = true;
    poser(p, poly, a);
    const auto q = ajoutes(p, 4);
    if (nb == 10) {
      // Kept, and prolonged along its own first segment.
      ASSERT_EQ(q.size(), 11u);
      expectPoint(q[0], 0.2f, 0, 3, 1);
      expectPoint(q[1], 0.2f, 0.3f, 3, 1);
    } else {
      ASSERT_EQ(q.size(), 11u);
      expectPoint(q[0], 0, 0.5f, 3, 1);
      expectPoint(q[1], 0.2f, 0.5f, 3, 1);
    }
  }
}

TEST(PoseTraceInterneProlongation, SharpEndsAreTestedBeforeEitherEndIsProlonged) {
  // Ten points, sharp at both ends: prolonging the start first would make eleven.
  t_polygone_2d poly;
  // One point, eight along y = 0.5 and one more make ten, exactly the limit. If the start were
  // prolonged before the end was examined, the count of 11 would let the sharp end be removed.
  // Both survive, so the result is 10 + 2 points, reaching y = 0 and y = 1.
  poly.Ajouter({0.2f, 0.3f});
  for (int32_t k = 0; k < 8; ++k) poly.Ajouter({0.2f + 0.05f * float(k), 0.5f});
  poly.Ajouter({0.55f, 0.7f});
  t_ImageBase p;
  carre(p);
  Args a;
  a.factProlongation = -8;
  a.prolongeDebut = a.prolongeFin = true;
  a.noModif = true;
  poser(p, poly, a);
  const auto q = ajoutes(p, 4);
  ASSERT_EQ(q.size(), 12u);
  expectPoint(q[0], 0.2f, 0, 3, 1);
  expectPoint(q[1], 0.2f, 0.3f, 3, 1);
  expectPoint(q[10], 0.55f, 0.7f, 3, 1);
  expectPoint(q[11], 0.55f, 1, 3, 5);
}

// ---- Text

TEST(PoseTraceInterneTexte, TwoPointLinePlacesATextOnEachSide) {
  // The segment is 0.1 long and the text takes that as its height. The first position lies an
  // eighth of the height above the line, 0.2 + 0.0125; the second lies the same gap plus a whole
  // height below, 0.2 − 0.0125 − 0.1 = 0.0875. A line with text adds no points, so the count stays
  // 4.
  MesureTraceInterne mesure;
  t_ImageBase p;
  flat_test::remplir(p, {{1, 1, -10, -10}, {1, 1, 10, -10}, {1, 1, 10, 10}, {1, 1, -10, 10}});
  Args a;
  a.texte = "N12";
  poser(p, ligne({{0.5f, 0.2f}, {0.6f, 0.2f}}), a);
  EXPECT_EQ(p.Count(), 4);
  ASSERT_EQ(p.liste_ecriture().Count(), 2);
  const t_ecriture e0 = p.liste_ecriture().get_ecriture(0), e1 = p.liste_ecriture().get_ecriture(1);
  expectVect(e0.E_position, 0.5f, 0.2125f);
  expectVect(e1.E_position, 0.5f, 0.0875f);
  for (const t_ecriture& e : {e0, e1}) {
    EXPECT_EQ(e.E_texte, "N12");
    EXPECT_NEAR(e.E_angleRad, 0, kTol);
    EXPECT_NEAR(e.E_hauteur, 0.1f, kTol);
    EXPECT_FLOAT_EQ(e.E_facteur_largeur, 1);
    EXPECT_FALSE(e.E_centreSurPosition);
    EXPECT_EQ(e.E_layer, "Lay");
  }
}

TEST(PoseTraceInterneTexte, TextLeavingThePlainOutlineIsRemoved) {
  // Here the plain unit square does the clipping. The text above starts at 0.02 + 0.0125 = 0.0325
  // and fits; the one below fails on its own, without taking the other with it.
  MesureTraceInterne mesure;
  t_ImageBase p;
  carre(p);
  Args a;
  a.texte = "T";
  // The text below the line would start at y = −0.0925.
  poser(p, ligne({{0.5f, 0.02f}, {0.6f, 0.02f}}), a);
  ASSERT_EQ(p.liste_ecriture().Count(), 1);
  expectVect(p.liste_ecriture().get_ecriture(0).E_position, 0.5f, 0.0325f);
  EXPECT_EQ(p.Count(), 4);
}

TEST(PoseTraceInterneTexte, DirectionByPointCount) {
  MesureTraceInterne mesure;
  struct Cas {
    std::vector<t_vect2> points;
    std::vector<t_vect2> positions;
    float hauteur;
    float angle;
  };
  const float pi = std::numbers::pi_v<float>;
  // The direction gives both angle and height. Two and four points use the first segment, 0.1 or
  // 0.2 long here, while three points use a fixed vector and so get a height of 0.01. Going up
  // with height 0.2, the gap is 0.025: the first text is at x = 0.5 − 0.025 and the second at 0.5
  // + 0.025 + 0.2 = 0.725. With four points, the text kept is on the side the line turns to.
  const std::vector<Cas> cas = {
      // Three points: (0.01, 0) whatever the points.
      {{{0.5f, 0.2f}, {0.5f, 0.4f}, {0.7f, 0.5f}}, {{0.5f, 0.20125f}, {0.5f, 0.18875f}}, 0.01f, 0},
      // Four points turning left: only the first text.
      {{{0.5f, 0.2f}, {0.6f, 0.2f}, {0.6f, 0.3f}, {0.5f, 0.3f}}, {{0.5f, 0.2125f}}, 0.1f, 0},
      // Four points turning right: only the second.
      {{{0.5f, 0.2f}, {0.6f, 0.2f}, {0.6f, 0.1f}, {0.5f, 0.1f}}, {{0.5f, 0.0875f}}, 0.1f, 0},
      // Two points going up: the normal points to −x.
      {{{0.5f, 0.2f}, {0.5f, 0.4f}}, {{0.475f, 0.2f}, {0.725f, 0.2f}}, 0.2f, pi / 2},
  };
  for (const Cas& c : cas) {
    t_ImageBase p;
    // A 20 × 20 outline, so that no text is dropped for leaving the panel and the number of texts
    // depends on the point count and turn alone.
    flat_test::remplir(p, {{1, 1, -10, -10}, {1, 1, 10, -10}, {1, 1, 10, 10}, {1, 1, -10, 10}});
    Args a;
    a.texte = "X";
    t_polygone_2d poly;
    for (const t_vect2& q : c.points) poly.Ajouter(q);
    poser(p, poly, a);
    EXPECT_EQ(p.Count(), 4);
    ASSERT_EQ(p.liste_ecriture().Count(), int32_t(c.positions.size()));
    for (size_t i = 0; i < c.positions.size(); ++i) {
      const t_ecriture e = p.liste_ecriture().get_ecriture(int32_t(i));
      expectVect(e.E_position, c.positions[i][0], c.positions[i][1]);
      EXPECT_NEAR(e.E_hauteur, c.hauteur, kTol);
      EXPECT_NEAR(e.E_angleRad, c.angle, kTol);
    }
  }
}

// ---- Yarn tape

TEST(PoseTraceInterneRuban, ZigZagTapeBecomesAStraightThreePointLine) {
  // Six points swinging 0.01 to either side of y = 0.5, all inside the unit square, so none is
  // dropped before the straightening.
  const t_polygone_2d tape = ligne(
      {{0.1f, 0.5f}, {0.26f, 0.51f}, {0.42f, 0.49f}, {0.58f, 0.51f}, {0.74f, 0.49f}, {0.9f, 0.5f}});
  const t_liste_reels av = reels({1, 2, 3, 4, 5, 6}), ap = reels({10, 20, 30, 40, 50, 60});
  InternalLine L(tape, &av, &ap);
  internal_line::straightenYarnTape(L, carreFerme(0, 1));
  ASSERT_EQ(L.Count(), 3);
  // The middle is one of the tape's inner points, with its densities.
  int32_t k = -1;
  // The test does not fix which inner point is kept; it finds it by exact equality. If none
  // matches, k stays −1 and the assertion below stops the test before the density lists are read
  // at that index.
  for (int32_t i = 1; i < 5; ++i)
    if (L.P(1) == tape.get_element(i)) k = i;
  ASSERT_GE(k, 1);
  EXPECT_FLOAT_EQ(L.densiteAv(1), av.GET_valeur(k));
  EXPECT_FLOAT_EQ(L.densiteAp(1), ap.GET_valeur(k));
  EXPECT_FLOAT_EQ(L.densiteAv(0), 1);
  EXPECT_FLOAT_EQ(L.densiteAv(2), 6);
  EXPECT_FLOAT_EQ(L.densiteAp(2), 60);
  // The ends keep their distance to C and turn about it until the three points are in line.
  const t_vect2 C = L.P(1);
  EXPECT_NEAR(distance_2d(L.P(0), C), distance_2d(tape.get_element(0), C), kTol);
  EXPECT_NEAR(distance_2d(L.P(2), C), distance_2d(tape.get_element(5), C), kTol);
  // Straight: the ends lie on opposite sides of C along one direction.
  const t_vect2 u{C[0] - L.P(0)[0], C[1] - L.P(0)[1]}, v{L.P(2)[0] - C[0], L.P(2)[1] - C[1]};
  // The cross product is also zero when both ends are folded onto the same side of C, so the dot
  // product has to be positive as well.
  EXPECT_NEAR(u[0] * v[1] - u[1] * v[0], 0, 1e-6f);
  EXPECT_GT(u[0] * v[0] + u[1] * v[1], 0);
}

TEST(PoseTraceInterneRuban, OutsidePointsAreDroppedWhenTwoAreInside) {
  // Three of the four points are inside, so the one at x = −0.1 goes and its density 1 goes with
  // it, leaving 2, 3, 4. The rest is already straight, so the turning about the middle point moves
  // nothing.
  const t_polygone_2d tape = ligne({{-0.1f, 0.5f}, {0.2f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.5f}});
  const t_liste_reels av = reels({1, 2, 3, 4});
  InternalLine L(tape, &av, nullptr);
  internal_line::straightenYarnTape(L, carreFerme(0, 1));
  ASSERT_EQ(L.Count(), 3);
  expectVect(L.P(0), 0.2f, 0.5f);
  expectVect(L.P(1), 0.5f, 0.5f);
  expectVect(L.P(2), 0.8f, 0.5f);
  EXPECT_EQ(valeurs(reels({2, 3, 4})), (std::vector<float>{L.densiteAv(0), L.densiteAv(1), L.densiteAv(2)}));
  EXPECT_EQ(L.densiteAp(1), 0);

  // A single point inside: nothing is dropped.
  InternalLine M(ligne({{-0.1f, 0.5f}, {0.5f, 0.5f}, {1.2f, 0.5f}, {1.5f, 0.5f}}), nullptr, nullptr);
  internal_line::straightenYarnTape(M, carreFerme(0, 1));
  ASSERT_EQ(M.Count(), 3);
  expectVect(M.P(0), -0.1f, 0.5f);
  expectVect(M.P(2), 1.5f, 0.5f);
}

// ---- Smoothing and end thinning

TEST(PoseTraceInterneLissage, FourPointLineIsLeftUnchanged) {
  // Four points are too few to smooth or thin: even with a coeff2 of 0.4 each coordinate comes
  // back as it was given.
  const t_polygone_2d poly = ligne({{0.1f, 0.1f}, {0.3f, 0.4f}, {0.6f, 0.45f}, {0.9f, 0.2f}});
  t_ImageBase p;
  carre(p);
  Args a;
  a.lissage = true;
  a.coeff2 = 0.4f;
  a.noModif = true;
  poser(p, poly, a);
  const auto q = ajoutes(p, 4);
  ASSERT_EQ(q.size(), 4u);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q[size_t(i)].X, poly.get_element(i)[0]);
    EXPECT_FLOAT_EQ(q[size_t(i)].Y, poly.get_element(i)[1]);
  }
}

// Smoothing needs the line to advance along the chord from its first to its last point. Here the
// chord starts at x = 0.1 and point 4 has x = 0.05, so smooth reports false and leaves the points
// alone. Thinning does not have this condition: point 1, only 0.001 from the start, is removed by
// a delta of 0.01, which leaves six points.
TEST(PoseTraceInterneLissage, LineNotAGraphOverItsChordIsOnlyThinned) {
  // Point 4 projects before the start of the chord.
  const t_polygone_2d poly =
      ligne({{0.1f, 0.1f}, {0.101f, 0.1f}, {0.5f, 0.3f}, {0.3f, 0.6f}, {0.05f, 0.5f}, {0.6f, 0.4f}, {0.9f, 0.1f}});
  InternalLine L(poly, nullptr, nullptr);
  InternalLineSmoothingReport r;
  internal_line::smooth(L, 0.1f, false, 0, true, &r);
  EXPECT_FALSE(r.smoothed);
  EXPECT_EQ(L.Poly().Items(), poly.Items());
  internal_line::thinEnds(L, 0.01f, 0);
  ASSERT_EQ(L.Count(), 6);
  expectVect(L.P(1), 0.5f, 0.3f);
}

TEST(PoseTraceInterneLissage, StraightLineStaysStraightAndKeepsItsEnds) {
  t_polygone_2d poly;
  // Steps of (0.04, 0.03) are 0.05 long, in the direction (0.8, 0.6). Smoothing may choose its own
  // number of points, so the test checks both ends exactly and, for the others, only the distance
  // to the line.
  for (int32_t k = 0; k < 20; ++k) poly.Ajouter({0.1f + 0.04f * float(k), 0.2f + 0.03f * float(k)});
  for (bool haute : {false, true}) {
    t_ImageBase p;
    carre(p);
    Args a;
    a.lissage = true;
    a.hautePrecision = haute;
    a.noModif = true;
    poser(p, poly, a);
    const auto q = ajoutes(p, 4);
    ASSERT_GE(q.size(), 3u);
    EXPECT_FLOAT_EQ(q.front().X, 0.1f);
    EXPECT_FLOAT_EQ(q.front().Y, 0.2f);
    EXPECT_FLOAT_EQ(q.back().X, poly.dernier()[0]);
    EXPECT_FLOAT_EQ(q.back().Y, poly.dernier()[1]);
    for (const t_pointSordi& s : q) {
      // Distance to the line through the ends, direction (0.8, 0.6).
      const float d = (s.X - 0.1f) * 0.6f - (s.Y - 0.2f) * 0.8f;
      EXPECT_NEAR(d, 0, 1e-6f);
    }
  }
}

TEST(PoseTraceInterneLissage, SpacingLimitHoldsAndInsertedPointsTakeMeanDensities) {
  // An arc of radius 1 in 5 chords of about 0.05, short enough for no point to count as
  // aligned and bent little enough for no corner to be split.
  t_polygone_2d arc;
  t_liste_reels av, ap;
  for (int32_t k = 0; k <= 5; ++k) {
    const float t = 1.2f + 0.05f * float(k);
    arc.Ajouter({std::cos(t), std::sin(t)});
    av.Ajouter(float(k));
    ap.Ajouter(2 * float(k));
  }
  InternalLine L(arc, &av, &ap);
  internal_line::smooth(L, 0.01f, false, 0.01f, true, nullptr);
  // Three halvings of each chord.
  ASSERT_EQ(L.Count(), 8 * 5 + 1);
  for (int32_t i = 0; i + 1 < L.Count(); ++i) EXPECT_LE(distance_2d(L.P(i), L.P(i + 1)), 0.01f) << i;
  for (int32_t i = 0; i < L.Count(); ++i) {
    EXPECT_FLOAT_EQ(L.densiteAv(i), float(i) / 8) << i;
    EXPECT_FLOAT_EQ(L.densiteAp(i), float(i) / 4) << i;
  }
  expectVect(L.P(0), std::cos(1.2f), std::sin(1.2f), 0);
  expectVect(L.P(L.Count() - 1), std::cos(1.45f), std::sin(1.45f), 0);
}

TEST(PoseTraceInterneLissage, EndThinningRemovesOnlyPointsCloserThanDelta) {
  // With 0.05, the points at 0.01 and 0.02 are too near the start and 0.98 too near the end. A
  // maximum spacing of 0.015 lowers the distance to that value, so only 0.01 goes. With 10 every
  // inner point is within reach, yet three points stay. With 0 nothing is removed. Densities leave
  // with their points.
  const t_polygone_2d poly =
      ligne({{0, 0}, {0.01f, 0}, {0.02f, 0}, {0.2f, 0}, {0.4f, 0}, {0.6f, 0}, {0.98f, 0}, {1, 0}});
  const t_liste_reels av = reels({0, 1, 2, 3, 4, 5, 6, 7});
  struct Cas {
    float coeff2, maxSpacing;
    std::vector<float> xs, avs;
  };
  for (const Cas& c : {Cas{0.05f, 0, {0, 0.2f, 0.4f, 0.6f, 1}, {0, 3, 4, 5, 7}},
                       Cas{0.05f, 0.015f, {0, 0.02f, 0.2f, 0.4f, 0.6f, 0.98f, 1}, {0, 2, 3, 4, 5, 6, 7}},
                       Cas{10, 0, {0, 0.98f, 1}, {0, 6, 7}}, Cas{0, 0, {0, 0.01f, 0.02f, 0.2f, 0.4f, 0.6f, 0.98f, 1},
                                                          {0, 1, 2, 3, 4, 5, 6, 7}}}) {
    InternalLine L(poly, &av, nullptr);
    internal_line::thinEnds(L, c.coeff2, c.maxSpacing);
    ASSERT_EQ(L.Count(), int32_t(c.xs.size())) << c.coeff2;
    for (int32_t i = 0; i < L.Count(); ++i) {
      EXPECT_FLOAT_EQ(L.P(i)[0], c.xs[size_t(i)]);
      EXPECT_FLOAT_EQ(L.densiteAv(i), c.avs[size_t(i)]);
    }
  }
  // Four points: nothing.
  InternalLine Q(ligne({{0, 0}, {0.001f, 0}, {0.999f, 0}, {1, 0}}), nullptr, nullptr);
  internal_line::thinEnds(Q, 0.2f, 0);
  EXPECT_EQ(Q.Count(), 4);
}

TEST(PoseTraceInterneLissage, EndHooksAreStraightened) {
  struct Cas {
    std::vector<t_vect2> points;
    t_vect2 second, avantDernier;
  };
  // A turn is backwards when the two segments that meet there have a negative dot product. For
  // (0.05, 0.1) then (0.05, −0.1) it is 0.0025 − 0.01, so the point drops to (0.05, 0). In the
  // last case both products are +0.01 and nothing moves. The coincident second point has no usable
  // direction, so it goes to the middle of points 0 and 2.
  const std::vector<Cas> cas = {
      // Backwards first and last turns: onto the segment from the end to the third point.
      {{{0, 0}, {0.05f, 0.1f}, {0.1f, 0}, {0.5f, 0}, {0.9f, 0}, {0.95f, -0.1f}, {1, 0}}, {0.05f, 0}, {0.95f, 0}},
      // A second point on top of the first: the midpoint.
      {{{0, 0}, {5e-7f, 0}, {0, 0.1f}, {0.5f, 0.2f}, {1, 0.2f}}, {0, 0.05f}, {0.5f, 0.2f}},
      // Forward turns: unchanged.
      {{{0, 0}, {0.1f, 0.1f}, {0.2f, 0.1f}, {0.3f, 0}}, {0.1f, 0.1f}, {0.2f, 0.1f}},
  };
  for (const Cas& c : cas) {
    t_polygone_2d poly;
    for (const t_vect2& q : c.points) poly.Ajouter(q);
    InternalLine L(poly, nullptr, nullptr);
    internal_line::straightenEndHooks(L);
    expectVect(L.P(1), c.second[0], c.second[1], 1e-7f);
    expectVect(L.P(L.Count() - 2), c.avantDernier[0], c.avantDernier[1], 1e-7f);
  }
}

TEST(PoseTraceInterneLissage, CoincidentInteriorPointBecomesTheMidpointOfItsNeighbours) {
  // Points 1 and 2 are 5e-6 apart, 2.5e-11 squared. The earlier one moves to the middle of points
  // 0 and 2, 0.500005 / 2 = 0.2500025, and point 2 keeps its place exactly.
  InternalLine L(ligne({{0, 0}, {0.5f, 0}, {0.500005f, 0}, {1, 0.2f}}), nullptr, nullptr);
  internal_line::separateCoincidentPoints(L);
  expectVect(L.P(1), 0.2500025f, 0, 1e-7f);
  expectVect(L.P(2), 0.500005f, 0, 0);
  // 1e-4 apart (squared 1e-8): kept.
  InternalLine M(ligne({{0, 0}, {0.5f, 0}, {0.5001f, 0}, {1, 0.2f}}), nullptr, nullptr);
  internal_line::separateCoincidentPoints(M);
  expectVect(M.P(1), 0.5f, 0, 0);
}

TEST(PoseTraceInterneLissage, BacktrackingPointGoesOntoTheLineBuiltSoFar) {
  // Point 3 turns back over the segment 1–2.
  InternalLine L(ligne({{0, 0}, {0.4f, 0}, {0.6f, 0}, {0.5f, 0.1f}, {1, 0.1f}}), nullptr, nullptr);
  internal_line::removeBacktracking(L);
  ASSERT_EQ(L.Count(), 5);
  expectVect(L.P(2), 0.5f, 0);
  expectVect(L.P(3), 0.6f, 0);
}

TEST(PoseTraceInterneLissage, HighPrecisionSamplingAndCornerPassesAreBounded) {
  // A sharp V that stays a graph over its chord.
  t_polygone_2d v;
  // Slopes of −0.4 and +0.4 meet at x = 0.5, a turn of about 44°, while x goes on rising, so the
  // line can still be smoothed.
  for (int32_t k = 0; k <= 20; ++k) {
    const float x = 0.05f * float(k);
    v.Ajouter({x, 0.4f * std::fabs(x - 0.5f)});
  }
  // The sampling counts high precision may go through, in this order. Each run has to report a
  // prefix of the list, stopping early or at 1001.
  const std::vector<int32_t> suite = {51, 101, 251, 501, 1001};
  bool suiteComplete = false, passesMax = false;
  for (float rho : {0.0f, 0.001f, 0.01f, 0.1f, 1.0f}) {
    InternalLine L(v, nullptr, nullptr);
    InternalLineSmoothingReport r;
    internal_line::smooth(L, rho, true, 0, true, &r);
    ASSERT_TRUE(r.smoothed);
    ASSERT_GE(r.samplings.size(), 1u);
    ASSERT_LE(r.samplings.size(), suite.size());
    for (size_t i = 0; i < r.samplings.size(); ++i) EXPECT_EQ(r.samplings[i], suite[i]) << rho;
    EXPECT_LE(r.cornerPasses, 10) << rho;
    suiteComplete = suiteComplete || r.samplings.size() == suite.size();
    passesMax = passesMax || r.cornerPasses == 10;
  }
  // The bend is sharp enough to reach both limits for some stiffness.
  EXPECT_TRUE(suiteComplete);
  EXPECT_TRUE(passesMax);

  // Normal precision takes one sampling of 101 and makes no corner pass, even with the same bend.
  InternalLine L(v, nullptr, nullptr);
  InternalLineSmoothingReport r;
  internal_line::smooth(L, 0, false, 0, true, &r);
  EXPECT_EQ(r.samplings, (std::vector<int32_t>{101}));
  EXPECT_EQ(r.cornerPasses, 0);
}

// ---- The caller's data and bad input

TEST(PoseTraceInterneAppelant, PolylineAndDensitiesAreNeverChanged) {
  t_polygone_2d arc;
  t_liste_reels av, ap;
  for (int32_t k = 0; k <= 12; ++k) {
    const float t = float(k) / 12;
    arc.Ajouter({0.1f + 1.2f * t, 0.3f + 0.2f * std::sin(3 * t)});
    av.Ajouter(float(k));
    ap.Ajouter(float(-k));
  }
  // Copies taken before any call, so that a change made through the caller's own objects would
  // show.
  const std::vector<t_vect2> points = arc.Items();
  const std::vector<float> avant = av.Items(), apres = ap.Items();
  MesureTraceInterne mesure;
  // Mode 0 is a plain tracing, 1 a tape, 2 a prolongation, 3 smoothing, 4 smoothing with high
  // precision and a spacing limit, 5 smoothing with a text.
  for (int32_t mode = 0; mode < 6; ++mode) {
    t_ImageBase p;
    panneauL(p);
    Args a;
    a.av = &av;
    a.ap = &ap;
    a.ruban = mode == 1;
    a.factProlongation = mode == 2 ? 1.0f : -10.0f;
    a.prolongeDebut = a.prolongeFin = true;
    a.lissage = mode >= 3;
    a.coeff2 = 0.05f;
    a.hautePrecision = mode == 4;
    a.maxSpacing = mode == 4 ? 0.05f : 0;
    a.texte = mode == 5 ? "T" : "";
    poser(p, arc, a);
    EXPECT_EQ(arc.Items(), points) << mode;
    EXPECT_EQ(av.Items(), avant) << mode;
    EXPECT_EQ(ap.Items(), apres) << mode;
    // A line with text adds texts instead of points, so the sum is compared with the six outline
    // points. It shows that each mode really did something and did not pass by returning early.
    EXPECT_GT(p.Count() + p.liste_ecriture().Count(), 6) << mode;
  }
}

TEST(PoseTraceInterneAppelant, BadInputEndsWithoutException) {
  // Six equal points, then points separated by less than the distances treated as coincident, then
  // a line that leaves the square. The first two give segments of zero or almost zero length,
  // where a careless division would produce NaN.
  const std::vector<t_polygone_2d> lignes = {
      ligne({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}),
      ligne({{0.5f, 0.5f}, {0.5f + 1e-7f, 0.5f}, {0.5f + 2e-6f, 0.5f}, {0.5f + 5e-5f, 0.5f},
             {0.5f + 2e-4f, 0.5f + 1e-6f}, {0.6f, 0.5f}, {0.6f, 0.5f + 1e-7f}}),
      ligne({{0.2f, 0.2f}, {1.5f, 0.5f}}),
  };
  MesureTraceInterne mesure;
  for (bool sansContour : {false, true})
    for (const t_polygone_2d& l : lignes)
      for (int32_t mode = 0; mode < 4; ++mode) {
        t_ImageBase p;
        if (!sansContour) carre(p);
        // Built in a lambda so that the list is const and has one value for each point of the
        // current line.
        const t_liste_reels av = [&] {
          t_liste_reels r;
          for (int32_t k = 0; k < l.Count(); ++k) r.Ajouter(float(k));
          return r;
        }();
        Args a;
        a.av = &av;
        a.ruban = mode == 1;
        a.factProlongation = 0;
        a.prolongeDebut = a.prolongeFin = true;
        a.lissage = mode >= 2;
        a.hautePrecision = mode == 3;
        a.coeff2 = 0.1f;
        a.maxSpacing = 0.01f;
        const int32_t avant = p.Count();
        EXPECT_NO_THROW(poser(p, l, a));
        // Without an outline there is nothing to clip against, and nothing may be added.
        if (sansContour) {
          EXPECT_EQ(p.Count(), avant);
        }
        // No point may be NaN or infinite, and clipping must keep x within the square in every
        // mode. The text call comes after this loop and is only required not to throw.
        for (const t_pointSordi& q : ajoutes(p, avant)) {
          EXPECT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y));
          EXPECT_GE(q.X, -1e-6f);
          EXPECT_LE(q.X, 1 + 1e-6f);
        }
        a.texte = "T";
        EXPECT_NO_THROW(poser(p, l, a));
      }
}

}  // namespace trace_interne_test
