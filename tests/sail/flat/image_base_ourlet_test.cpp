// Offset outline vertices, outline drawings and hems of a flat panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "outline_ops_fixtures.h"
#include "sail/flat/image_base.h"

namespace image_base_ourlet_test {

using outline_ops_test::contour;
using outline_ops_test::kTol;
using outline_ops_test::pointsDepuis;
using outline_ops_test::proches;
using outline_ops_test::rectangle4x1;
using outline_ops_test::xy;
using Ext = t_ImageBase::t_extremiteTroncon;

constexpr float kPi = std::numbers::pi_v<float>;
// 22.5° in radians, the angle passed to the calls below. It lies between the 45° corners and the
// 11° bend that the tests use.
constexpr float kPiSur8 = 0.39269909f;

// Repeats the first point at the end to close the ring, so the list must not be empty.
t_polygone_2d polygone(std::initializer_list<t_vect2> points) {
  t_polygone_2d p;
  for (const t_vect2& q : points) p.Ajouter(q);
  p.Ajouter(*points.begin());
  return p;
}

t_polygone_2d contourDe(const t_ImageBase& p) { return *p.GetPolyContourType1Mode1(nullptr); }

// ---- decaler_sommet_contour ----

struct CasDecalage {
  const char* nom;
  t_polygone_2d C;
  int32_t k;
  // Signed distance: positive moves out of the outline and negative into it, whichever way round
  // the outline runs.
  float x;
  // When set, a start moves at right angles to the next edge instead of sliding along the line of
  // the previous one.
  bool forcer;
  // Place of the vertex in the stretch. A start stays on the line of the edge before it and an end
  // on that of the edge after it, so the neighbouring edges keep their direction.
  Ext ext;
  t_vect2 attendu;
};

TEST(decaler_sommet_contour, MovesEachVertexAsItsPlaceInTheStretchAsks) {
  t_ImageBase trigo, horaire;
  rectangle4x1(trigo, true);
  rectangle4x1(horaire, false);
  // A 45° corner at (2, 0), and the same outline walked clockwise.
  const t_polygone_2d biseau = polygone({{0, 0}, {2, 0}, {3, 1}, {3, 3}, {0, 3}});
  const t_polygone_2d biseauHoraire = polygone({{0, 0}, {0, 3}, {3, 3}, {3, 1}, {2, 0}});
  // (2, 2) sits at the tip of a spike: the outline comes back along the way it went.
  const t_polygone_2d pointe = polygone({{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 2}, {2, 1.5f}, {0, 1}});
  const float rac2 = std::sqrt(2.0f);
  // For the 45° corner (2, 0) as a start, the slanted edge shifted 0.1 inwards meets the bottom
  // line at x = 2 - 0.1·√2; when forced, the vertex moves 0.1 along that edge's normal, 0.1/√2 on
  // each axis. As an end, the bottom shifted to y = 0.1 meets the slanted line x - y = 2 at (2.1,
  // 0.1).
  const std::vector<CasDecalage> cas = {
      {"straight run, inside", contourDe(trigo), 4, -0.1f, false, Ext::milieu, {2, 0.1f}},
      {"straight run of the top, inside", contourDe(trigo), 13, -0.1f, false, Ext::milieu, {2, 0.9f}},
      {"straight run, outside", contourDe(trigo), 4, 0.1f, false, Ext::milieu, {2, -0.1f}},
      {"straight run as a start", contourDe(trigo), 4, -0.1f, false, Ext::debut, {2, 0.1f}},
      {"clockwise straight run, inside", contourDe(horaire), 14, -0.1f, false, Ext::milieu, {2, 0.1f}},
      {"clockwise straight run, outside", contourDe(horaire), 5, 0.1f, false, Ext::milieu, {2, 1.1f}},
      {"mitred corner", contourDe(trigo), 8, -0.1f, false, Ext::milieu, {3.9f, 0.1f}},
      {"start on the right-angle corner lands on the previous edge", contourDe(trigo), 0, -0.1f, false, Ext::debut,
       {0, 0.1f}},
      {"end on the right-angle corner lands on the next edge", contourDe(trigo), 8, -0.1f, false, Ext::fin,
       {4, 0.1f}},
      {"clockwise start on the corner", contourDe(horaire), 0, -0.1f, false, Ext::debut, {0.1f, 0}},
      {"start on a 45° corner", biseau, 1, -0.1f, false, Ext::debut, {2 - 0.1f * rac2, 0}},
      {"forced start moves along the next edge's normal", biseau, 1, -0.1f, true, Ext::debut,
       {2 - 0.1f / rac2, 0.1f / rac2}},
      {"end on a 45° corner lands on the next edge", biseau, 1, -0.1f, false, Ext::fin, {2.1f, 0.1f}},
      {"clockwise end on a 45° corner", biseauHoraire, 4, -0.1f, false, Ext::fin, {2 - 0.1f * rac2, 0}},
      {"outside start on a 45° corner", biseau, 1, 0.1f, false, Ext::debut, {2 + 0.1f * rac2, 0}},
      {"tip of a spike stays", pointe, 4, -0.1f, false, Ext::milieu, {2, 2}},
      {"tip of a spike stays as an end", pointe, 4, 0.1f, true, Ext::fin, {2, 2}},
  };
  for (const CasDecalage& c : cas) {
    const t_vect2 r = t_ImageBase::decaler_sommet_contour(c.C, c.k, c.x, kPiSur8, c.C.SensRotationIsTrigo(),
                                                          c.forcer, c.ext);
    EXPECT_TRUE(proches(r, c.attendu)) << c.nom << ": " << r[0] << ", " << r[1];
  }
}

// ---- PoserTraceContour ----

void attendreTraceDroite(const std::vector<t_pointSordi>& trace, float y, float x0, float x1,
                         const std::string& ident) {
  // A failed ASSERT leaves this helper but not the calling test. It is needed here because front()
  // and back() are read below.
  ASSERT_GE(trace.size(), 2u);
  for (size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].Tipe, 3);
    EXPECT_EQ(trace[i].Mode, i + 1 == trace.size() ? 5 : 1);
    EXPECT_EQ(trace[i].ElemIdent, ident);
    EXPECT_EQ(trace[i].LayerIdent, "");
    EXPECT_EQ(trace[i].Couleur, t_ImageBase::kCouleurDefaut);
    EXPECT_NEAR(trace[i].Y, y, kTol);
  }
  EXPECT_NEAR(trace.front().X, x0, kTol);
  EXPECT_NEAR(trace.back().X, x1, kTol);
}

TEST(PoserTraceContour, TracesALongSideFromShortSideToShortSide) {
  struct Cas {
    bool trigo;
    int32_t i1, i2, mid;
    float x0, x1;
  };
  // The middle index decides the stretch whatever the order of its ends; ends one vertex
  // short of the corners are moved onto them.
  for (const Cas& c : {Cas{true, 0, 8, 4, 0, 4}, Cas{true, 8, 0, 4, 0, 4}, Cas{true, 1, 7, 4, 0, 4},
                       Cas{false, 10, 18, 14, 4, 0}, Cas{false, 18, 10, 14, 4, 0}}) {
    t_ImageBase p;
    rectangle4x1(p, c.trigo);
    const int32_t n = p.Count();
    t_liste_indice suivis;
    suivis.ajouter(5);
    // A positive width lays the tracing inside the panel, for both directions of the outline. This
    // is the opposite of the sign in decaler_sommet_contour and of PoserOurlet, where positive
    // goes outwards.
    p.PoserTraceContour(0.1f, c.i1, c.i2, c.mid, &suivis, "OutlineDrawing");
    SCOPED_TRACE(testing::Message() << c.trigo << " " << c.i1 << " " << c.i2);
    attendreTraceDroite(pointsDepuis(p, n), 0.1f, c.x0, c.x1, "OutlineDrawing");
    // The tracing is added after the outline's points, so tracked indices have no reason to move.
    EXPECT_EQ(suivis.get_valeur(0), 5);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(p.get_element(i).Tipe, 1);
  }
}

TEST(PoserTraceContour, TheMiddleOnTheOtherSideTracesTheLongWayRound) {
  t_ImageBase p;
  rectangle4x1(p, true);
  const int32_t n = p.Count();
  // Same ends as the short way along the bottom, but vertex 13 is (2, 1) on the top side, so the
  // stretch runs from 8 through 13 to 0.
  p.PoserTraceContour(0.1f, 0, 8, 13, nullptr, "OutlineDrawing");
  const auto trace = pointsDepuis(p, n);
  ASSERT_GE(trace.size(), 4u);
  // Round the right side, the top and the left side, ending on the bottom.
  EXPECT_TRUE(proches(xy(trace.front()), {3.9f, 0}));
  EXPECT_TRUE(proches(xy(trace.back()), {0.1f, 0}));
  // The first and last points are left out: they sit on the bottom edge at y = 0, outside the band
  // checked here.
  for (size_t i = 1; i + 1 < trace.size(); ++i) {
    EXPECT_GE(trace[i].Y, 0.1f - kTol);
    EXPECT_LE(trace[i].Y, 0.9f + kTol);
  }
  EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const t_pointSordi& q) { return std::fabs(q.Y - 0.9f) < kTol; }));
}

// ---- PoserOurlet ----

// The stored indices of a panel, in the order the hem tracks them.
std::vector<int32_t> indicesStockes(const t_ImageBase& p) {
  // Sixteen slots: two selected points, six seam points, four f_idDroitFil and four marking
  // indices. remplirIndices must fill them in this same order or the comparisons mix up slots.
  std::vector<int32_t> r(p.f_ind_pt_select.Items());
  const t_indice_points_coutures& c = p.f_points_coutures;
  for (int32_t v : {c.point1_bas, c.point2_bas, c.point1_haut, c.point2_haut, c.pointmid_bas, c.pointmid_haut,
                    p.f_idDroitFil1, p.f_idDroitFil2, p.f_idDroitFil3, p.f_idDroitFil4, p.f_indicePosMarquage,
                    p.f_indiceDirMarquage, p.f_indicePosMarquage2, p.f_indiceDirMarquage2})
    r.push_back(v);
  return r;
}

// Sets every stored index and the caller's list to the same values, one per slot.
void remplirIndices(t_ImageBase& p, t_liste_indice& suivis, const std::vector<int32_t>& v) {
  ASSERT_EQ(v.size(), 16u);
  p.f_ind_pt_select.vider();
  p.f_ind_pt_select.ajouter(v[0]);
  p.f_ind_pt_select.ajouter(v[1]);
  p.f_points_coutures = {v[2], v[3], v[4], v[5], v[6], v[7]};
  p.f_idDroitFil1 = v[8];
  p.f_idDroitFil2 = v[9];
  p.f_idDroitFil3 = v[10];
  p.f_idDroitFil4 = v[11];
  p.f_indicePosMarquage = v[12];
  p.f_indiceDirMarquage = v[13];
  p.f_indicePosMarquage2 = v[14];
  p.f_indiceDirMarquage2 = v[15];
  suivis.vider();
  for (int32_t x : v) suivis.ajouter(x);
}

TEST(PoserOurlet, PushesTheStretchOutAndInsertsTwoCorners) {
  t_ImageBase p;
  rectangle4x1(p, true);
  // Asks for the area before the hem so that a value is already cached; the check at the end would
  // then catch a stale one.
  EXPECT_NEAR(p.Surface(), 4, kTol);
  p.PoserOurlet(0.05f, 0, 8, 4, nullptr, "Hemming", false, kPiSur8);
  // The old corners stay at 0 and 10 and a pushed-out corner goes in next to each, at 1 and 9: 19
  // + 2 points.
  ASSERT_EQ(p.Count(), 21);
  const std::vector<t_vect2> attendu = {{0, 0},         {0, -0.05f},   {0.5f, -0.05f}, {1, -0.05f},
                                        {1.5f, -0.05f}, {2, -0.05f},   {2.5f, -0.05f}, {3, -0.05f},
                                        {3.5f, -0.05f}, {4, -0.05f},   {4, 0},         {4, 1}};
  for (size_t i = 0; i < attendu.size(); ++i)
    EXPECT_TRUE(proches(p.get_pointXY(int32_t(i)), attendu[i])) << i;
  EXPECT_TRUE(proches(p.get_pointXY(20), {0, 0}));
  for (const t_pointSordi& q : p.Points()) EXPECT_TRUE(q.Tipe == 1 && q.Mode == 1);
  // The area cache follows the new outline.
  EXPECT_NEAR(p.Surface(), 4.2f, 1e-4f);
}

TEST(PoserOurlet, StoredIndicesKeepNamingTheirPoints) {
  t_ImageBase p;
  rectangle4x1(p, true);
  t_liste_indice suivis;
  // Before or at the start 0, strictly inside by 1, at or after the end 2; the polygon's
  // closing copy (19) names point 0.
  const std::vector<int32_t> avant = {0, 4, 8, 12, 18, 19, 1, 7, 0, 8, 3, 17, 5, 9, 19, 2};
  // An end of the stretch keeps naming the old corner: 8 becomes 10, which is (4, 0), not 9, the
  // new corner at (4, -0.05). An index strictly inside follows its moved vertex, so 4 becomes 5.
  const std::vector<int32_t> apres = {0, 5, 10, 14, 20, 0, 2, 8, 0, 10, 4, 19, 6, 11, 0, 3};
  remplirIndices(p, suivis, avant);
  p.PoserOurlet(0.05f, 0, 8, 4, &suivis, "Hemming", false, kPiSur8);
  EXPECT_EQ(indicesStockes(p), apres);
  EXPECT_EQ(suivis.Items(), apres);
}

TEST(PoserOurlet, TracesTheFoldLineOnlyWhenAsked) {
  for (bool avecTrace : {false, true}) {
    t_ImageBase p;
    rectangle4x1(p, true);
    p.PoserOurlet(0.05f, 0, 8, 4, nullptr, "Hemming", avecTrace, kPiSur8);
    // The outline now has 21 points, so whatever follows is the fold line, laid where the edge was
    // before the move.
    const auto trace = pointsDepuis(p, 21);
    if (!avecTrace) {
      EXPECT_TRUE(trace.empty());
      continue;
    }
    ASSERT_GE(trace.size(), 2u);
    for (size_t i = 0; i < trace.size(); ++i) {
      EXPECT_EQ(trace[i].Tipe, 3);
      EXPECT_EQ(trace[i].Mode, i + 1 == trace.size() ? 5 : 1);
      EXPECT_EQ(trace[i].ElemIdent, "Hemming");
      EXPECT_NEAR(trace[i].Y, 0, kTol);
    }
    EXPECT_NEAR(trace.front().X, 0, kTol);
    EXPECT_NEAR(trace.back().X, 4, kTol);
  }
}

TEST(PoserOurlet, AcrossTheClosingPointInsertsTheStartCornerFirst) {
  // The rectangle started in the middle of its bottom side.
  t_ImageBase p;
  contour(p, {{2, 0}, {2.5f, 0}, {3, 0}, {3.5f, 0}, {4, 0}, {4, 1}, {3.5f, 1}, {3, 1}, {2.5f, 1}, {2, 1}, {1.5f, 1},
              {1, 1}, {0.5f, 1}, {0, 1}, {0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}});
  t_liste_indice suivis;
  for (int32_t v : {2, 3, 4, 10, 14, 16, 18, 19}) suivis.ajouter(v);
  // The stretch runs from 14, (0, 0), over the closing point to 4, (4, 0), so its end has a lower
  // index than its start. Vertices 0 to 3 keep their index, 4 to 14 gain one from the end corner,
  // and 15 to 18 gain two.
  p.PoserOurlet(0.05f, 14, 4, 0, &suivis, "Hemming", false, kPiSur8);
  ASSERT_EQ(p.Count(), 21);
  const std::vector<int32_t> attendu = {2, 3, 5, 11, 15, 18, 20, 0};
  EXPECT_EQ(suivis.Items(), attendu);
  EXPECT_TRUE(proches(p.get_pointXY(4), {4, -0.05f}));
  EXPECT_TRUE(proches(p.get_pointXY(5), {4, 0}));
  EXPECT_TRUE(proches(p.get_pointXY(15), {0, 0}));
  EXPECT_TRUE(proches(p.get_pointXY(16), {0, -0.05f}));
  // Point 0 and its closing copy, now 20, both lie inside the stretch and must move together, or
  // the ring would open.
  for (int32_t i : {0, 1, 2, 3, 17, 18, 19, 20}) EXPECT_NEAR(p.get_pointXY(i)[1], -0.05f, kTol) << i;
  EXPECT_NEAR(p.Surface(), 4.2f, 1e-4f);
}

TEST(PoserOurlet, AStretchMuchShorterThanTheHemChangesNothing) {
  // The corner (4, 0) cut by a chamfer of 0.00014, with straight vertices on either side.
  t_ImageBase p;
  contour(p, {{0, 0}, {2, 0}, {3.5f, 0}, {3.9999f, 0}, {4, 0.0001f}, {4, 0.5f}, {4, 1}, {2, 1}, {0, 1}, {0, 0}});
  p.Ajoute(3, 5, 1, 0.5f);
  t_liste_indice suivis;
  const std::vector<int32_t> indices = {0, 2, 3, 4, 7, 8, 1, 2, 3, 4, 5, 6, 9, 0, 1, 10};
  remplirIndices(p, suivis, indices);
  const std::vector<t_pointSordi> avant = p.Points();
  // The hem is about 350 times as long as the chamfer, and the call gives up before touching
  // anything: no corner, no shifted index and no fold line, although one is asked for. At 0.01 the
  // ratio is about 70 and the hem goes through.
  p.PoserOurlet(0.05f, 3, 4, 3, &suivis, "Hemming", true, kPiSur8);
  EXPECT_EQ(p.Points(), avant);
  EXPECT_EQ(indicesStockes(p), indices);
  EXPECT_EQ(suivis.Items(), indices);
  // A hem small enough for the chamfer is made.
  p.PoserOurlet(0.01f, 3, 4, 3, nullptr, "Hemming", false, kPiSur8);
  EXPECT_EQ(p.Count(), int32_t(avant.size()) + 2);
}

TEST(PoserOurlet, ANarrowEndIsCutBackAlongTheEdgeBeforeIt) {
  // A short stretch (4, 0)–(4.5, 0.1) running on from the long bottom edge at 11°.
  t_ImageBase p;
  contour(p, {{0, 0}, {2, 0}, {4, 0}, {4.25f, 0.05f}, {4.5f, 0.1f}, {4, 1}, {2, 1}, {0, 1}, {0, 0}});
  p.PoserOurlet(0.05f, 2, 4, 3, nullptr, "Hemming", false, kPiSur8);
  ASSERT_EQ(p.Count(), 11);
  const t_vect2 S = p.get_pointXY(3);
  // The new start corner lies on the line of the bottom edge, past the old corner.
  EXPECT_NEAR(S[1], 0, kTol);
  EXPECT_GT(S[0], 4);
  EXPECT_LT(S[0], 4.5f);
  EXPECT_TRUE(proches(p.get_pointXY(2), {4, 0}));
}

TEST(PoserOurlet, VerticesFoldingBackAtAHemEndAreLaidOnTheCornerSegment) {
  // A reflex start corner at (2, 1): the stretch leaves it at 120°, its first vertex 0.05
  // away would land behind the new corner.
  t_ImageBase p;
  const t_vect2 dir{-0.5f, std::sqrt(3.0f) / 2};
  // dir has length 1, so d is the true distance from the corner (2, 1).
  auto le = [&](float d) { return t_vect2{2 + d * dir[0], 1 + d * dir[1]}; };
  contour(p, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 1}, le(0.05f), le(0.1f), le(0.5f), le(1), {0, 2}, {0, 0}});
  // Taken before the hem, because the expected places must be worked out from the outline as it
  // was.
  t_polygone_2d C = contourDe(p);
  const bool trigo = C.SensRotationIsTrigo();
  ASSERT_TRUE(trigo);
  // The new corner lies 0.05 · tan 60° = 0.087 along the shifted stretch. Vertex 5, at 0.05, would
  // fall behind it and fold the outline back; vertex 6, at 0.1, is just past it and can take its
  // normal place.
  const t_vect2 S = t_ImageBase::decaler_sommet_contour(C, 4, 0.05f, kPiSur8, trigo, false, Ext::debut);
  const t_vect2 W6 = t_ImageBase::decaler_sommet_contour(C, 6, 0.05f, kPiSur8, trigo, false, Ext::milieu);
  EXPECT_TRUE(proches(S, {2, 1.1f}));
  p.PoserOurlet(0.05f, 4, 8, 6, nullptr, "Hemming", false, kPiSur8);
  ASSERT_EQ(p.Count(), 13);
  // After the hem the old corner is still 4, the new one is 5, and the former vertices 5 and 6 are
  // 6 and 7.
  EXPECT_TRUE(proches(p.get_pointXY(5), S));
  // Halfway along the stretch to vertex 6 before the move: halfway from S′ to its new place.
  EXPECT_TRUE(proches(p.get_pointXY(6), {(S[0] + W6[0]) / 2, (S[1] + W6[1]) / 2}, 1e-4f))
      << p.get_pointXY(6)[0] << " " << p.get_pointXY(6)[1];
  EXPECT_TRUE(proches(p.get_pointXY(7), W6));
}

}  // namespace image_base_ourlet_test
