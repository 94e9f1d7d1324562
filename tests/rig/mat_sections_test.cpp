// Tube-section outlines of a mast: ellipses, square sections resampled by corners, kept
// outlines, ray sampling, the spacing law, the upper half, the corner matching and a
// property test over random outlines for every method.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "rig/mat_params.h"
#include "rig/mat_sections.h"
#include "support/scripted_dialogs.h"

namespace mat_sections_test {

namespace {

// Sections in these tests are about 0.05 wide, so this is a few ten-thousandths of a width: enough
// for float rounding of a sum such as 0.05 + 0.01, too little to hide a misplaced point.
constexpr float kTol = 1e-5f;
// Angles are worked out in double and only the finished coordinates are narrowed to float.
constexpr double kPiD = 3.14159265358979323846;

// Points are taken as given and nothing closes the outline: a caller that wants it closed repeats
// the first point. An empty list gives an empty polygon, which the bad-input test relies on.
std::unique_ptr<t_polygone_2d> contour(const std::vector<t_vect2>& pts) {
  auto p = std::make_unique<t_polygone_2d>();
  for (const auto& v : pts) p->ajouter(v);
  return p;
}

// A mast of sections (x, y, z) with the given offsets.
std::unique_ptr<t_pMat> mat(const std::vector<t_vect3>& secs, const std::vector<t_vect2>& offs = {}) {
  // The four lists are emptied first, so the block holds exactly the sections asked for, whatever
  // a default block starts with.
  auto m = std::make_unique<t_pMat>();
  m->f_sectionsTube.vider();
  m->f_listePolySections.Items().clear();
  m->f_listeRediscretiseSections.vider();
  m->f_OffsetSectionsTube.vider();
  for (size_t i = 0; i < secs.size(); ++i) {
    m->f_sectionsTube.ajouter(secs[i]);
    // A missing offset becomes (0, 0), so the offset list is as long as the section list even when
    // the caller gives none.
    m->f_OffsetSectionsTube.ajouter(i < offs.size() ? offs[i] : t_vect2{0, 0});
  }
  return m;
}

// Gives section i an outline, of which the block takes ownership. Both lists are padded up to i,
// with null outlines and with flags set to true, so sections can be set in any order. The flag
// decides whether the outline is resampled (true) or kept and only brought to N points (false).
void setContour(t_pMat& m, int32_t i, std::unique_ptr<t_polygone_2d> p, bool rediscretise) {
  while (m.f_listePolySections.Count() <= i) m.f_listePolySections.Ajouter(nullptr);
  m.f_listePolySections.Items()[size_t(i)] = std::move(p);
  while (m.f_listeRediscretiseSections.Count() <= i) m.f_listeRediscretiseSections.ajouter(true);
  m.f_listeRediscretiseSections.SET_valeur(i, rediscretise);
}

// Seven points, closed, starting in the middle of the right side. Both crossings of the x axis,
// (x, 0) and (-x, 0), are points of their own. Reversing for horaire keeps (x, 0) as the start,
// because the first and last points are equal.
std::vector<t_vect2> rectangle(float x, float y, bool horaire = false) {
  std::vector<t_vect2> r{{x, 0}, {x, y}, {-x, y}, {-x, 0}, {-x, -y}, {x, -y}, {x, 0}};
  if (horaire) std::reverse(r.begin(), r.end());
  return r;
}

// A regular polygon of n sides (n + 1 points, closed), counter-clockwise from (r, 0).
std::vector<t_vect2> regulier(int32_t n, float r, float phase = 0) {
  std::vector<t_vect2> v;
  for (int32_t k = 0; k <= n; ++k) {
    // The modulo gives the last point the same angle as the first, so the outline closes exactly;
    // cos and sin of phase + 2π could differ in the last bits.
    const double a = phase + 2 * kPiD * (k % n) / n;
    v.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return v;
}

// Same as contour() but returned by value, for passing straight to indiceDe.
t_polygone_2d regulierPoly(const std::vector<t_vect2>& pts) {
  t_polygone_2d p;
  for (const auto& v : pts) p.ajouter(v);
  return p;
}

// Returns the first match, so on a closed outline the start point gives 0 and not the last index.
// Each axis is compared separately, and -1 means no point is that close, so callers must test the
// sign before using the result as an index.
int32_t indiceDe(const t_polygone_2d& p, const t_vect2& v, float tol = 1e-4f) {
  for (int32_t k = 0; k < p.Count(); ++k)
    if (std::fabs(p.get_element(k)[0] - v[0]) < tol && std::fabs(p.get_element(k)[1] - v[1]) < tol) return k;
  return -1;
}

void attendreFerme(const t_polygone_2d& p) {
  // The assertion also keeps the lines below from reading index -1. In a helper it only leaves the
  // helper: the calling test goes on after the failure.
  ASSERT_GT(p.Count(), 0);
  EXPECT_NEAR(p.get_element(0)[0], p.get_element(p.Count() - 1)[0], kTol);
  EXPECT_NEAR(p.get_element(0)[1], p.get_element(p.Count() - 1)[1], kTol);
}

}  // namespace

// No outline is set, so the half-widths 0.05 and 0.08 give an ellipse. Point 0 is at 0.05 + 0.01 =
// 0.06 on the right, at the height of the offset, -0.02.
TEST(MatSectionsEllipse, StartsAtHalfWidthCounterClockwiseWithOffset) {
  testsupport::ScriptedDialogs dialogs;
  auto m = mat({{0.05f, 0.08f, 0}, {0.04f, 0.06f, 1}}, {{0.01f, -0.02f}, {0, 0}});
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 37);
  ASSERT_EQ(out.Count(), 2);
  const t_polygone_2d& p = *out.get_element(0);
  ASSERT_EQ(p.Count(), 37);
  EXPECT_NEAR(p.get_element(0)[0], 0.06f, kTol);
  EXPECT_NEAR(p.get_element(0)[1], -0.02f, kTol);
  attendreFerme(p);
  // 37 points make 36 steps of 10°, so point 9 is at 90°, the top: y = 0.08 - 0.02 = 0.06.
  EXPECT_NEAR(p.get_element(9)[0], 0.01f, kTol);
  EXPECT_NEAR(p.get_element(9)[1], 0.06f, kTol);
  EXPECT_TRUE(p.SensRotationIsTrigo());
  EXPECT_TRUE(dialogs.texts().empty());
}

// N = 37 gives an upper half of 19 points, and the other 18 are its mirror image. Four of the 19
// are corners, which leaves the 15 points that are shared out by angle.
TEST(MatSectionsCoins, SquareSectionsInHalfModeGiveNineteenThenEighteenMirrored) {
  testsupport::ScriptedDialogs dialogs;
  const float x = 0.05f, y = 0.08f;
  auto m = mat({{x, y, 0}, {x, y, 1}});
  m->setSquareSections();
  // The flags are set after setSquareSections so that both outlines go through the corner
  // resampling whatever that call leaves in the list.
  m->f_listeRediscretiseSections.SET_valeur(0, true);
  m->f_listeRediscretiseSections.SET_valeur(1, true);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 37);
  ASSERT_EQ(out.Count(), 2);
  for (int32_t s = 0; s < 2; ++s) {
    const t_polygone_2d& p = *out.get_element(s);
    ASSERT_EQ(p.Count(), 37);
    // The four corners of the upper half sit in its first 19 points.
    const int32_t i0 = indiceDe(p, {x, 0}), i1 = indiceDe(p, {x, y}), i2 = indiceDe(p, {-x, y}),
                  i3 = indiceDe(p, {-x, 0});
    // Intervals of Round(15·Δθ/π) points: 5, 5, then the 5 that complete 19.
    EXPECT_EQ(i0, 0);
    // Each corner comes five interior points after the previous one, so its index is 6 higher. The
    // corner is at atan(0.08 / 0.05) = 58°, and 15·58/180 = 4.8 rounds to 5; the top spans 64°,
    // and 15·64/180 = 5.3 also rounds to 5.
    EXPECT_EQ(i1, 6);
    EXPECT_EQ(i2, 12);
    EXPECT_EQ(i3, 18);
    // The first interval's points lie on the rays at θ·q/6 along the side x = 0.05.
    const double th = std::atan2(double(y), double(x));
    // Spacing is equal in angle, not in length: point 3 is at half the angle, 29°, so y = 0.05·tan
    // 29° = 0.028 and not the middle of the side, 0.04.
    for (int32_t q = 1; q <= 5; ++q) {
      EXPECT_NEAR(p.get_element(q)[0], x, kTol) << q;
      EXPECT_NEAR(p.get_element(q)[1], float(x * std::tan(th * q / 6)), kTol) << q;
    }
    for (int32_t k = 0; k < 19; ++k) EXPECT_GE(p.get_element(k)[1], -kTol) << k;
    // The mirror turns about index 18, the left crossing: 19 pairs with 17, and 36 with 0, which
    // also closes the outline.
    for (int32_t q = 1; q <= 18; ++q) {
      EXPECT_NEAR(p.get_element(18 + q)[0], p.get_element(18 - q)[0], kTol);
      EXPECT_NEAR(p.get_element(18 + q)[1], -p.get_element(18 - q)[1], kTol);
    }
    attendreFerme(p);
  }
  // Both sections place their corners at the same indices.
  EXPECT_EQ(indiceDe(*out.get_element(0), {x, y}), indiceDe(*out.get_element(1), {x, y}));
  EXPECT_TRUE(dialogs.texts().empty());
}

// The lower section decides how many points each interval gets and the upper one follows it, so
// equal indices join corner to corner. N = 25 gives a half of 13 points, 9 of them free; the lower
// corner is at 53.1°, and 9·53.1/180 = 2.7 rounds to 3.
TEST(MatSectionsCoins, RectanglesOfDifferentSizesShareCornerIndices) {
  testsupport::ScriptedDialogs dialogs;
  // Alone the narrow one would get Round(9·atan(4)/π) = 4 points in its first interval;
  // it reuses the 3 of the section below.
  auto m = mat({{0.06f, 0.08f, 0}, {0.02f, 0.08f, 1}}, {{0, 0}, {0.01f, 0}});
  setContour(*m, 0, contour(rectangle(0.06f, 0.08f)), true);
  setContour(*m, 1, contour(rectangle(0.02f, 0.08f)), true);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 25);
  ASSERT_EQ(out.Count(), 2);
  const int32_t a = indiceDe(*out.get_element(0), {0.06f, 0.08f});
  // The corner is looked up with the offset of the upper section added: 0.02 + 0.01 = 0.03.
  const int32_t b = indiceDe(*out.get_element(1), {0.03f, 0.08f});
  // The right crossing is index 0 and three interior points follow, so the corner is point 4.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(indiceDe(*out.get_element(0), {-0.06f, 0.08f}), indiceDe(*out.get_element(1), {-0.01f, 0.08f}));
  EXPECT_EQ(out.get_element(1)->Count(), 25);
  EXPECT_TRUE(dialogs.texts().empty());
}

// The top's extra corner is handed down to the lower section, so both outlines carry a
// point at the same index near it and the corner counts agree.
TEST(MatSectionsCoins, ExtraCornerOfUpperSectionIsHandedDown) {
  testsupport::ScriptedDialogs dialogs;
  auto m = mat({{0.05f, 0.05f, 0}, {0.05f, 0.05f, 1}});
  setContour(*m, 0, contour(rectangle(0.05f, 0.05f)), true);
  // A pentagon-like top: one corner more on the upper half.
  setContour(*m, 1,
             contour({{0.05f, 0}, {0.05f, 0.04f}, {0, 0.07f}, {-0.05f, 0.04f}, {-0.05f, 0}, {-0.05f, -0.05f},
                      {0.05f, -0.05f}, {0.05f, 0}}),
             true);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 21);
  ASSERT_EQ(out.Count(), 2);
  EXPECT_TRUE(dialogs.texts().empty());
  const int32_t sommet = indiceDe(*out.get_element(1), {0, 0.07f});
  // Rules out both -1, the peak missing from the upper outline, and 0, the start point; the index
  // is then used to read the lower outline.
  EXPECT_GT(sommet, 0);
  // The handed-down corner may lie up to 0.01 beside x = 0, but its y has to be on the lower
  // section's top side, at 0.05.
  EXPECT_NEAR(out.get_element(0)->get_element(sommet)[0], 0.0f, 0.01f);
  EXPECT_NEAR(out.get_element(0)->get_element(sommet)[1], 0.05f, kTol);
  for (int32_t s = 0; s < 2; ++s) {
    EXPECT_EQ(out.get_element(s)->Count(), 21);
    attendreFerme(*out.get_element(s));
  }
}

TEST(MatSectionsConserve, ReducesByFlattestAndGrowsByMidpointsThenStartsRight) {
  testsupport::ScriptedDialogs dialogs;
  struct Cas {
    int32_t n;
  };
  // 40 points are three too many for N = 37 and 30 are seven too few, so the two passes go through
  // the reduction and the growth.
  for (int32_t nbPts : {40, 30}) {
    auto m = mat({{0.05f, 0.05f, 0}}, {{0.1f, 0.2f}});
    // A circle starting off the right-hand point, closed.
    std::vector<t_vect2> c = regulier(nbPts - 1, 0.05f, 0.3);
    // The false flag keeps the outline: its own points are thinned or completed instead of being
    // replaced by a resampling.
    setContour(*m, 0, contour(c), false);
    t_liste_polygone_2d out;
    DiscretiserSectionsMat(*m, out, 37);
    const t_polygone_2d& p = *out.get_element(0);
    EXPECT_EQ(p.Count(), 37) << nbPts;
    // Every point stays on the circle about the offset.
    for (int32_t k = 0; k < p.Count(); ++k) {
      const t_vect2 v = p.get_element(k);
      // Only an upper bound, because a midpoint added between two neighbours lies inside the
      // circle: for the 29-gon by 0.05·(1 - cos(π/29)), about 0.0003.
      EXPECT_LE(std::hypot(v[0] - 0.1f, v[1] - 0.2f), 0.05f + kTol) << nbPts << " " << k;
    }
    attendreFerme(p);
  }
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(MatSectionsConserve, ProtectedPointsSurviveAndStartNearestRightMiddle) {
  testsupport::ScriptedDialogs dialogs;
  auto m = mat({{0.05f, 0.05f, 0}}, {{1, 2}});
  // 40 points, a regular 39-gon starting at (r, 0): (r, 0) and (−r, 0) are protected.
  std::vector<t_vect2> c = regulier(39, 0.05f, 0.0);
  // Rotate so that the outline starts at point 10.
  std::vector<t_vect2> r(c.begin() + 10, c.end() - 1);
  // The range above leaves out the closing duplicate and holds 29 points. These ten make 39
  // distinct points, and repeating the new first point brings the count back to 40.
  r.insert(r.end(), c.begin(), c.begin() + 10);
  r.push_back(r.front());
  setContour(*m, 0, contour(r), false);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 37);
  const t_polygone_2d& p = *out.get_element(0);
  ASSERT_EQ(p.Count(), 37);
  const t_cadre cad = t_polygone_2d(*m->f_listePolySections.get_element(0)).Cadre(true);
  // The middle of the right edge of the source outline's frame, moved by the section offset (1, 2)
  // because the output is already shifted.
  const t_vect2 droite{cad.MaxX + 1, (cad.minY + cad.MaxY) / 2 + 2};
  EXPECT_EQ(p.trouveIndicePointPlusProche(droite), 0);
  // The rightmost vertex (0.05, 0) plus the offset. It has to survive although three points are
  // removed.
  EXPECT_GE(indiceDe(p, {1.05f, 2.0f}), 0);
}

// One outline that goes round more than once is enough to change the treatment of every section:
// the checks below are made on the plain square of section 0, not on the winding outline.
TEST(MatSectionsRayons, WindingOutlineSwitchesAllSectionsToRays) {
  testsupport::ScriptedDialogs dialogs;
  auto m = mat({{0.05f, 0.05f, 0}, {0.05f, 0.05f, 1}});
  setContour(*m, 0, contour(rectangle(0.05f, 0.05f)), true);
  // A circle walked one and a half times.
  std::vector<t_vect2> w;
  // 48 steps over 3π are 11.25° each, so the walk ends on the left at (-0.05, 0); the point added
  // after the loop closes it with a straight line through the centre.
  for (int32_t k = 0; k <= 48; ++k) {
    const double a = 3 * kPiD * k / 48;
    w.push_back({float(0.05 * std::cos(a)), float(0.05 * std::sin(a))});
  }
  w.push_back(w.front());
  setContour(*m, 1, contour(w), true);
  t_liste_polygone_2d out;
  // 33 points make 32 rays 11.25° apart, so rays 4, 8 and 16 are at 45°, 90° and 180°, the
  // directions checked below.
  DiscretiserSectionsMat(*m, out, 33);
  ASSERT_EQ(out.Count(), 2);
  // Ray sampling of the square: point k lies on the ray at 2πk/32; corners replace the
  // nearest points, so the four diagonal rays land on the corners anyway.
  const t_polygone_2d& p = *out.get_element(0);
  ASSERT_EQ(p.Count(), 33);
  EXPECT_NEAR(p.get_element(0)[0], 0.05f, kTol);
  EXPECT_NEAR(p.get_element(0)[1], 0.0f, kTol);
  EXPECT_NEAR(p.get_element(8)[0], 0.0f, kTol);
  EXPECT_NEAR(p.get_element(8)[1], 0.05f, kTol);
  EXPECT_NEAR(p.get_element(4)[0], 0.05f, kTol);
  EXPECT_NEAR(p.get_element(4)[1], 0.05f, kTol);
  EXPECT_NEAR(p.get_element(16)[0], -0.05f, kTol);
  EXPECT_NEAR(p.get_element(16)[1], 0.0f, kTol);
  for (int32_t k = 0; k < 33; ++k) {
    const t_vect2 v = p.get_element(k);
    // The larger of |x| and |y| is 0.05 exactly on the outline of this square, so one test covers
    // sides and corners alike.
    EXPECT_NEAR(std::max(std::fabs(v[0]), std::fabs(v[1])), 0.05f, kTol) << k;
  }
}

TEST(MatSectionsConserve, FortyPointsLoseTheirStraightPointsThirtyGainMidpoints) {
  testsupport::ScriptedDialogs dialogs;
  // A 36-gon (37 points) with three points added in the middle of edges: those turn 0.
  std::vector<t_vect2> base = regulier(36, 0.05f);
  std::vector<t_vect2> q;
  for (size_t k = 0; k + 1 < base.size(); ++k) {
    q.push_back(base[k]);
    // Splitting three edges gives 36 + 3 points, and the closing one makes 40. Removing the
    // flattest points down to 37 therefore has to take exactly these three.
    if (k == 3 || k == 14 || k == 25)
      q.push_back({(base[k][0] + base[k + 1][0]) / 2, (base[k][1] + base[k + 1][1]) / 2});
  }
  q.push_back(q.front());
  ASSERT_EQ(q.size(), 40u);
  auto m = mat({{0.05f, 0.05f, 0}});
  setContour(*m, 0, contour(q), false);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 37);
  const t_polygone_2d& p = *out.get_element(0);
  ASSERT_EQ(p.Count(), 37);
  // The tight 1e-6 shows that the 36 vertices are the original points and not resampled ones. The
  // closing point is left out because it repeats vertex 0.
  for (size_t k = 0; k + 1 < base.size(); ++k) EXPECT_GE(indiceDe(p, base[k], 1e-6f), 0) << k;

  // 30 points (a 29-gon) gain seven midpoints of their longest segments.
  std::vector<t_vect2> b29 = regulier(29, 0.05f);
  auto m2 = mat({{0.05f, 0.05f, 0}});
  setContour(*m2, 0, contour(b29), false);
  t_liste_polygone_2d out2;
  DiscretiserSectionsMat(*m2, out2, 37);
  const t_polygone_2d& p2 = *out2.get_element(0);
  ASSERT_EQ(p2.Count(), 37);
  int32_t milieux = 0;
  // The first and last points are skipped since each candidate is compared with both of its
  // neighbours.
  for (int32_t k = 1; k + 1 < p2.Count(); ++k) {
    if (indiceDe(regulierPoly(b29), p2.get_element(k), 1e-6f) >= 0) continue;
    const t_vect2 a = p2.get_element(k - 1), c = p2.get_element(k + 1), v = p2.get_element(k);
    // Halfway between the direct neighbours holds only if no edge was split twice. The 29 edges
    // are equally long and a half is shorter than any whole edge, so seven midpoints fall on seven
    // different edges.
    EXPECT_NEAR(v[0], (a[0] + c[0]) / 2, 1e-6f);
    EXPECT_NEAR(v[1], (a[1] + c[1]) / 2, 1e-6f);
    ++milieux;
  }
  EXPECT_EQ(milieux, 7);
}

// Same ray sampling as above, but with a corner that lies between two rays and an offset on the
// section being checked, so that corner replacement and shifting are both visible.
TEST(MatSectionsRayons, CornersReplaceNearestUnlockedPointsOnTheirHalf) {
  testsupport::ScriptedDialogs dialogs;
  const float x = 0.05f, y = 0.08f;
  auto m = mat({{x, y, 0}, {x, y, 1}}, {{0.5f, 0.25f}, {0, 0}});
  setContour(*m, 0, contour(rectangle(x, y)), true);
  std::vector<t_vect2> w;
  for (int32_t k = 0; k <= 48; ++k) {
    const double a = 3 * kPiD * k / 48;
    w.push_back({float(0.05 * std::cos(a)), float(0.05 * std::sin(a))});
  }
  w.push_back(w.front());
  // This winding outline is only there to switch section 0 to rays; its own result is not looked
  // at.
  setContour(*m, 1, contour(w), true);
  t_liste_polygone_2d out;
  const int32_t N = 33;
  DiscretiserSectionsMat(*m, out, N);
  const t_polygone_2d& p = *out.get_element(0);
  ASSERT_EQ(p.Count(), N);
  // Locked: point 0 on the right, point 16 on the left.
  EXPECT_NEAR(p.get_element(0)[0], x + 0.5f, kTol);
  EXPECT_NEAR(p.get_element(0)[1], 0.25f, kTol);
  EXPECT_NEAR(p.get_element(16)[0], -x + 0.5f, kTol);
  EXPECT_NEAR(p.get_element(16)[1], 0.25f, kTol);
  // The corner at 58° replaces the ray at 56.25° (point 5), its mirror point 27; the
  // left corners points 11 and 21.
  const std::vector<std::pair<int32_t, t_vect2>> coins{{5, {x, y}}, {11, {-x, y}}, {21, {-x, -y}}, {27, {x, -y}}};
  // Indices of mirrored points add up to 32: 5 with 27 and 11 with 21. The left corner is at 122°,
  // nearest to ray 11 at 123.75°.
  for (const auto& [k, c] : coins) {
    EXPECT_NEAR(p.get_element(k)[0], c[0] + 0.5f, kTol) << k;
    EXPECT_NEAR(p.get_element(k)[1], c[1] + 0.25f, kTol) << k;
  }
  // Other points lie on their rays.
  for (int32_t k : {1, 2, 8, 13, 19, 30}) {
    // The offset is taken off first, because the rays start from the centre of the section and not
    // from the origin of the output.
    const t_vect2 v{p.get_element(k)[0] - 0.5f, p.get_element(k)[1] - 0.25f};
    const double a = 2 * kPiD * k / (N - 1);
    // This is the cross product with the unit vector of the ray, that is the distance of the point
    // from the ray's line; it is zero when the point lies on it.
    EXPECT_NEAR(v[0] * std::sin(a) - v[1] * std::cos(a), 0.0, 1e-5) << k;
  }
}

// The outline has no point of its own at the left crossing, and its lower corners are looked up as
// well, so a half-and-mirror treatment is not taken for granted here.
TEST(MatSectionsMethodes, MethodSixUsesWholeOutlineEvenlyBetweenCorners) {
  testsupport::ScriptedDialogs dialogs;
  const float x = 0.05f, y = 0.05f;
  auto m = mat({{x, y, 0}});
  m->f_SectionDiscretizationMethod = 6;
  setContour(*m, 0, contour({{x, 0}, {x, y}, {-x, y}, {-x, -y}, {x, -y}, {x, 0}}), true);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 17);
  const t_polygone_2d& p = *out.get_element(0);
  ASSERT_EQ(p.Count(), 17);
  attendreFerme(p);
  // No mirroring: the lower half follows the outline itself, corners included.
  std::vector<int32_t> idx;
  for (const t_vect2& c : std::vector<t_vect2>{{x, y}, {-x, y}, {-x, -y}, {x, -y}}) idx.push_back(indiceDe(p, c));
  for (size_t k = 0; k < idx.size(); ++k) EXPECT_GE(idx[k], 0) << k;
  // Rising indices show that the corners keep their counter-clockwise order along the output.
  for (size_t k = 1; k < idx.size(); ++k) EXPECT_GT(idx[k], idx[k - 1]);
  // Equal spacing within each corner interval.
  for (size_t k = 0; k + 1 < idx.size(); ++k) {
    // The first step after a corner is the reference for its interval. Three intervals are
    // checked, the top, left and bottom sides; the right side contains the start point and is left
    // out.
    const float d0 = distance_2d(p.get_element(idx[k]), p.get_element(idx[k] + 1));
    for (int32_t q = idx[k]; q < idx[k + 1]; ++q)
      EXPECT_NEAR(distance_2d(p.get_element(q), p.get_element(q + 1)), d0, 1e-5f) << q;
  }
}

TEST(MatSectionsMethodes, MethodFourReversesThreeAndFiveLeavesLastIntervalEmpty) {
  testsupport::ScriptedDialogs dialogs;
  const float x = 0.05f, y = 0.08f;
  // Runs one method on a fresh mast, so that changes to the block by one run cannot reach the
  // next. The outline is returned as a copy because the list that owns it ends with the lambda.
  auto sortie = [&](int32_t methode) {
    auto m = mat({{x, y, 0}});
    m->f_SectionDiscretizationMethod = methode;
    setContour(*m, 0, contour(rectangle(x, y)), true);
    t_liste_polygone_2d out;
    DiscretiserSectionsMat(*m, out, 25);
    return t_polygone_2d(*out.get_element(0));
  };
  const t_polygone_2d p3 = sortie(3), p4 = sortie(4), p5 = sortie(5);
  ASSERT_EQ(p3.Count(), 25);
  ASSERT_EQ(p4.Count(), 25);
  ASSERT_EQ(p5.Count(), 25);
  // Half of 25 points counted with both crossings: (25 + 1) / 2. Reversal maps k to 12 - k.
  const int32_t C = 13;
  for (int32_t k = 0; k < C; ++k) {
    EXPECT_NEAR(p4.get_element(k)[0], p3.get_element(C - 1 - k)[0], kTol) << k;
    EXPECT_NEAR(p4.get_element(k)[1], p3.get_element(C - 1 - k)[1], kTol) << k;
  }
  // Method 5, reversed: the left crossing, then straight away the corner above it.
  EXPECT_NEAR(p5.get_element(0)[0], -x, kTol);
  EXPECT_NEAR(p5.get_element(0)[1], 0.0f, kTol);
  // Before the reversal this is the last interval, from the left corner down to the left crossing.
  // With no interior point in it, the corner follows at index 1.
  EXPECT_NEAR(p5.get_element(1)[0], -x, kTol);
  EXPECT_NEAR(p5.get_element(1)[1], y, kTol);
  EXPECT_NEAR(p5.get_element(C - 1)[0], x, kTol);
  EXPECT_NEAR(p5.get_element(C - 1)[1], 0.0f, kTol);
}

// Called directly, the extraction also adds points when the half has too few. The sides and the
// top are divided separately, so the corners stay points of the outline.
TEST(MatSectionsDemi, ShortHalfIsDensified) {
  testsupport::ScriptedDialogs dialogs;
  auto S = contour(rectangle(0.05f, 0.05f));
  ExtraireDemiSection(*S, {0, 0});
  // Half length 0.2 in steps of 0.004: the sides 0.05/0.004 = 12.5, rounded to 12
  // sections each, the top 25.
  ASSERT_EQ(S->Count(), 50);
  for (int32_t k = 0; k < 12; ++k)
    EXPECT_NEAR(distance_2d(S->get_element(k), S->get_element(k + 1)), 0.05f / 12, 1e-6f) << k;
  for (int32_t k = 12; k < 37; ++k)
    EXPECT_NEAR(distance_2d(S->get_element(k), S->get_element(k + 1)), 0.004f, 1e-6f) << k;
}

// A flat two-point section is not cut twice by its centre line: it stays whole, and its
// corner count differs from the rectangle's below it. Both messages show once and both
// outlines still get N points.
TEST(MatSectionsCoins, MismatchedCornerCountShowsOptimisationMessageOnce) {
  testsupport::ScriptedDialogs dialogs;
  auto m = mat({{0.05f, 0.08f, 0}, {0.05f, 0.05f, 1}});
  setContour(*m, 0, contour(rectangle(0.05f, 0.08f)), true);
  setContour(*m, 1, contour({{0.01f, 0.02f}, {0.03f, 0.02f}}), true);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 21);
  ASSERT_EQ(out.Count(), 2);
  // Comparing the whole list checks the order as well: the half extraction reports first, the
  // corner matching second, and neither repeats.
  EXPECT_EQ(dialogs.texts(),
            (std::vector<std::string>{"Problem with mast section data.", "Section optimization problem!"}));
  EXPECT_EQ(out.get_element(0)->Count(), 21);
  EXPECT_EQ(out.get_element(1)->Count(), 21);
  attendreFerme(*out.get_element(0));
}

// With the last three shares equal to 1, the seven before them are 0.85, 0.85² and so on down to
// 0.85⁷ = 0.32. The sum is 6.85, so after scaling to 1 the first share is about 0.047 and the last
// about 0.146.
TEST(MatSectionsLoi, TenGivesThreeEqualAtEndAndGrowingBefore) {
  t_liste_reels loi;
  LoiRepartitionMat(10, loi);
  ASSERT_EQ(loi.Count(), 10);
  double somme = 0;
  for (int32_t k = 0; k < 10; ++k) somme += loi.GET_valeur(k);
  EXPECT_NEAR(somme, 1.0, 1e-6);
  EXPECT_FLOAT_EQ(loi.GET_valeur(7), loi.GET_valeur(8));
  EXPECT_FLOAT_EQ(loi.GET_valeur(8), loi.GET_valeur(9));
  // The run goes up to k = 6 so that it includes the step from the last growing share to the first
  // of the equal ones.
  for (int32_t k = 0; k < 7; ++k) EXPECT_NEAR(loi.GET_valeur(k + 1) / loi.GET_valeur(k), 1 / 0.85, 1e-5) << k;
  EXPECT_NEAR(loi.GET_valeur(6) / loi.GET_valeur(7), 0.85, 1e-5);
}

// The input runs clockwise and the centre line is at 0.01, away from the outline's own points at y
// = 0, so both crossings have to be computed and the direction turned.
TEST(MatSectionsDemi, TwoCrossingsGiveCounterClockwiseUpperHalf) {
  testsupport::ScriptedDialogs dialogs;
  auto S = contour(rectangle(0.05f, 0.08f, true));
  ExtraireDemiSection(*S, {0, 0.01f});
  ASSERT_GE(S->Count(), 50);
  EXPECT_NEAR(S->get_element(0)[0], 0.05f, kTol);
  EXPECT_FLOAT_EQ(S->get_element(0)[1], 0.01f);
  EXPECT_NEAR(S->get_element(S->Count() - 1)[0], -0.05f, kTol);
  EXPECT_FLOAT_EQ(S->get_element(S->Count() - 1)[1], 0.01f);
  for (int32_t k = 0; k < S->Count(); ++k) EXPECT_GE(S->get_element(k)[1], 0.01f - 1e-6f);
  EXPECT_GE(indiceDe(*S, {0.05f, 0.08f}), 0);
  // The right corner comes before the left one, which is counter-clockwise order on an upper half.
  EXPECT_LT(indiceDe(*S, {0.05f, 0.08f}), indiceDe(*S, {-0.05f, 0.08f}));
  EXPECT_TRUE(dialogs.texts().empty());
}

// The centre line at 0.5 passes above the top at 0.08, so there is no crossing to cut at. The
// seven points of the rectangle stay as they were.
TEST(MatSectionsDemi, CentreLineMissingShowsMessageOnceAndKeepsOutline) {
  testsupport::ScriptedDialogs dialogs;
  auto S = contour(rectangle(0.05f, 0.08f));
  ExtraireDemiSection(*S, {0, 0.5f});
  EXPECT_EQ(S->Count(), 7);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Problem with mast section data."});
}

// The index at position k moves by one, down or up, and pushes its neighbours along until all
// differ. The first and last entries are fixed. In the third case 1 would have to become 0, which
// is taken, so the call returns false and leaves the list unchanged.
TEST(MatSectionsCoins, DecalerIndicesSeparatesDownwardsThenUpwards) {
  struct Cas {
    std::vector<int32_t> avant;
    int32_t k;
    bool haut;
    bool ok;
    std::vector<int32_t> apres;
  };
  // The last case shows the push: position 2 goes from 4 to 3, so the 3 before it has to become 2.
  const std::vector<Cas> cas{
      {{0, 5, 5, 6, 9}, 1, false, true, {0, 4, 5, 6, 9}},
      {{0, 5, 5, 6, 9}, 2, true, true, {0, 5, 6, 7, 9}},
      {{0, 1, 1, 2}, 1, false, false, {0, 1, 1, 2}},
      {{0, 3, 4, 4, 8}, 2, false, true, {0, 2, 3, 4, 8}},
  };
  for (const Cas& c : cas) {
    // A copy, since the function changes the list in place.
    std::vector<int32_t> I = c.avant;
    EXPECT_EQ(DecalerIndicesCoins(I, c.k, c.haut), c.ok);
    EXPECT_EQ(I, c.apres);
  }
}

// Two descriptors landing on one point of an upper half: the lower one moves down.
TEST(MatSectionsCoins, CornersOnOnePointAreSeparatedDownwardsFirst) {
  t_sectionMatTravail sec;
  sec.f_S = std::make_unique<t_polygone_2d>();
  // Ten points in steps of 20° on a half circle; with so few it is easy to see which neighbours
  // are free.
  for (int32_t k = 0; k < 10; ++k) {
    const double a = kPiD * k / 9;
    sec.f_S->ajouter({float(0.05 * std::cos(a)), float(0.05 * std::sin(a))});
  }
  const t_vect2 d4 = DescripteurPointSection(*sec.f_S, sec.f_centre, 4);
  // Positions 1 and 2 carry the same descriptor and so both want point 4. Point 3 is free, which
  // lets the lower one move down without touching the end at 0.
  sec.f_descripteurs = {DescripteurPointSection(*sec.f_S, sec.f_centre, 0), d4, d4,
                        DescripteurPointSection(*sec.f_S, sec.f_centre, 9)};
  sec.f_coinDepart = 2;
  AssocierPointsCoins(sec);
  EXPECT_EQ(sec.f_coins, (std::vector<int32_t>{0, 3, 4, 9}));
  ASSERT_EQ(sec.f_descripteurs.size(), 4u);
  // The moved corner also takes the descriptor of its new point, so indices and descriptors still
  // describe the same corners.
  EXPECT_FLOAT_EQ(sec.f_descripteurs[1][0], DescripteurPointSection(*sec.f_S, sec.f_centre, 3)[0]);
  // The start corner's point (4) is now at position 2.
  EXPECT_EQ(sec.f_coinDepart, 2);
}

// The two expected pairs differ in one component only, by 0.1 and 0.2, and the closer one comes
// first although its u is higher. The angles (3, -3) are more than a quarter turn from both
// entries of U, so they may not appear in any pair.
TEST(MatSectionsCoins, AnglePairsBelowQuarterTurnSortedByDistance) {
  const std::vector<t_vect2> U{{0, 0}, {1.0f, 1.0f}};
  const std::vector<t_vect2> V{{1.1f, 1.0f}, {0.2f, 0}, {3.0f, -3.0f}};
  // Other combinations can also be closer than a quarter turn, hence the check for at least two
  // pairs and not exactly two.
  const auto res = ApparierAnglesCoins(U, {true, true}, V, {true, true, true});
  ASSERT_GE(res.size(), 2u);
  EXPECT_EQ(res[0].u, 1);
  EXPECT_EQ(res[0].v, 0);
  EXPECT_EQ(res[1].u, 0);
  EXPECT_EQ(res[1].v, 1);
  for (const auto& r : res) EXPECT_LT(r.distance, float(kPiD / 2));
}

// The turn is made on the mast's own block and not only on the output: callers see their outlines
// reoriented after the call. Section 0 is resampled and section 1 kept, and both are turned.
TEST(MatSectionsSortie, BlockOutlinesBecomeCounterClockwise) {
  testsupport::ScriptedDialogs dialogs;
  auto m = mat({{0.05f, 0.08f, 0}, {0.05f, 0.08f, 1}});
  setContour(*m, 0, contour(rectangle(0.05f, 0.08f, true)), true);
  setContour(*m, 1, contour(rectangle(0.05f, 0.08f, true)), false);
  t_liste_polygone_2d out;
  DiscretiserSectionsMat(*m, out, 19);
  EXPECT_TRUE(m->f_listePolySections.get_element(0)->SensRotationIsTrigo());
  EXPECT_TRUE(m->f_listePolySections.get_element(1)->SensRotationIsTrigo());
}

TEST(MatSectionsSortie, BadInputGivesOutlinesWithoutException) {
  testsupport::ScriptedDialogs dialogs;
  struct Cas {
    std::vector<t_vect2> pts;
    float x, y;
    int32_t N;
  };
  // In turn: a single point, a flat pair, no points, no points with a zero half-width, then a
  // single requested point without and with a usable outline.
  const std::vector<Cas> cas{
      {{{0.01f, 0.02f}}, 0.05f, 0.05f, 21},
      {{{0.01f, 0.02f}, {0.03f, 0.02f}}, 0.05f, 0.05f, 21},
      {{}, 0.05f, 0.05f, 21},
      {{}, 0.0f, 0.05f, 21},
      {{}, 0.05f, 0.05f, 1},
      {rectangle(0.05f, 0.05f), 0.05f, 0.05f, 1},
  };
  for (int32_t methode : {0, 1, 6}) {
    for (size_t i = 0; i < cas.size(); ++i) {
      auto m = mat({{cas[i].x, cas[i].y, 0}});
      m->f_SectionDiscretizationMethod = methode;
      setContour(*m, 0, contour(cas[i].pts), true);
      t_liste_polygone_2d out;
      EXPECT_NO_THROW(DiscretiserSectionsMat(*m, out, cas[i].N)) << i;
      // Stops here if the section was dropped, because the next line reads element 0.
      ASSERT_EQ(out.Count(), 1);
      // The count is N whatever the input was, even for N = 1. The shape is not checked in these
      // cases.
      EXPECT_EQ(out.get_element(0)->Count(), cas[i].N) << methode << " " << i;
    }
  }
}

TEST(MatSectionsSortie, RandomOutlinesEveryMethodGiveNPointsInsideTheFrame) {
  testsupport::ScriptedDialogs dialogs;
  // A fixed seed, so a failing essai can be run again.
  std::mt19937 rng(89);
  std::uniform_real_distribution<float> u01(0, 1);
  for (int32_t essai = 0; essai < 40; ++essai) {
    const int32_t nb = 3 + int32_t(rng() % 198);
    // The two flags run through their four combinations every four tries, which gives ten outlines
    // of each kind in 40.
    const bool concave = essai % 2 == 1;
    const bool horaire = essai % 4 >= 2;
    // Symmetric about the x axis, as tube sections are: the lower half is the mirror of
    // the upper one.
    const int32_t demi = std::max(1, nb / 2);
    std::vector<float> rayons;
    // Concave outlines draw each radius between 0.025 and 0.05; the others keep 0.05 throughout.
    for (int32_t k = 0; k <= demi; ++k) rayons.push_back(0.05f * (concave ? 0.5f + 0.5f * u01(rng) : 1.0f));
    std::vector<t_vect2> pts;
    for (int32_t k = 0; k < 2 * demi; ++k) {
      const double a = kPiD * k / demi;
      // Past the left end the radii are read backwards: with demi = 5, point 7 takes the radius of
      // point 3, its mirror image.
      const float r = rayons[size_t(k <= demi ? k : 2 * demi - k)];
      // Stretching x alone turns the circle into an ellipse of half-width 0.065 and keeps the
      // symmetry about the x axis.
      pts.push_back({float(r * std::cos(a)) * 1.3f, float(r * std::sin(a))});
    }
    pts.push_back(pts.front());
    if (horaire) std::reverse(pts.begin(), pts.end());
    t_polygone_2d ref;
    for (const auto& v : pts) ref.ajouter(v);
    // Taken from the source before the offset is applied; the checks below add the offset to these
    // limits.
    const t_cadre cad = ref.Cadre(true);
    for (int32_t methode = 0; methode <= 7; ++methode) {
      // An even N is included because the upper half and its mirror then cannot share the points
      // the way they do for an odd N.
      for (int32_t N : {20, 21, 37}) {
        const t_vect2 off{0.01f, -0.02f};
        auto m = mat({{0.05f, 0.05f, 0}, {0.05f, 0.05f, 1}}, {off, off});
        m->f_SectionDiscretizationMethod = methode;
        setContour(*m, 0, contour(pts), true);
        // A plain square above gives the matching a partner whose corners are usually unlike those
        // of the random outline.
        setContour(*m, 1, contour(rectangle(0.04f, 0.04f)), true);
        t_liste_polygone_2d out;
        ASSERT_NO_THROW(DiscretiserSectionsMat(*m, out, N)) << essai << " " << methode;
        ASSERT_EQ(out.Count(), 2);
        const t_polygone_2d& p = *out.get_element(0);
        ASSERT_EQ(p.Count(), N) << essai << " " << methode << " " << nb;
        attendreFerme(p);
        for (int32_t k = 0; k < p.Count(); ++k) {
          const t_vect2 v = p.get_element(k);
          // Resampled points and handed-down corners have to stay on or inside the source's
          // extent; a point beyond it would make the tube bulge.
          EXPECT_GE(v[0], cad.minX + off[0] - kTol) << essai << " " << methode << " " << k;
          EXPECT_LE(v[0], cad.MaxX + off[0] + kTol) << essai << " " << methode << " " << k;
          EXPECT_GE(v[1], cad.minY + off[1] - kTol) << essai << " " << methode << " " << k;
          EXPECT_LE(v[1], cad.MaxY + off[1] + kTol) << essai << " " << methode << " " << k;
        }
        EXPECT_EQ(out.get_element(1)->Count(), N);
      }
    }
  }
}

}  // namespace mat_sections_test
