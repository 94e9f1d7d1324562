/*
 * Builds tiny t_3dFilaire meshes from unit triangles and two-node lines, then checks which of them
 * a ray or a four-sided selection frustum hits. The ray tests go through Rayon straight to the
 * mesh intersection; the pick tests go through piquer, which adds the element's frame, lock,
 * visibility and drawing rules and appends to the lists in Resultats. The frustum tests build a
 * Cone, orthographic or perspective, and pass it to the mesh test or to the element pick. Most
 * expected values can be worked out by hand, because the standard ray goes down z through the
 * point (1/3, 1/3) of the triangle. Each test builds its own meshes, so no state passes from one
 * test to another.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "scene/filaire3d.h"
#include "scene/filaire3d_intersections.h"

namespace {

constexpr float kTolFilaire3dIntersections = 1e-5f;  // on points computed in single precision near unit size
constexpr float kEpsilon = 1e-6f;
const float kTiersFilaire3dIntersections = 1.0f / 3;
const t_vect3 kBasFilaire3dIntersections{0, 0, -1};

// EXPECT rather than ASSERT lets all three components be reported after a first mismatch. The
// streamed index tells which axis failed, since every failure shows the same source position here.
void expectVectNearFilaire3dIntersections(const t_vect3& a, const t_vect3& b, float tol = kTolFilaire3dIntersections) {
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// Appends the triangle (a, b, c) as one facet with its own normal.
void ajouterTriangleFilaire3dIntersections(t_3dFilaire& m, const t_vect3& a, const t_vect3& b, const t_vect3& c) {
  // The index of the first new node is enough because nodes are appended in sequence: the first
  // triangle of an empty mesh takes 0, 1, 2 and the second 3, 4, 5. Tests that edit rows by hand
  // rely on this numbering.
  const int32_t i = m.Allouer_Noeud(a);
  m.Allouer_Noeud(b);
  m.Allouer_Noeud(c);
  m.faireFacette(i, i + 1, i + 2, CoulRGB(0, 0, 0), false, false);
}

// The unit triangle of the plane z = p_z.
void ajouterTriangleUniteFilaire3dIntersections(t_3dFilaire& m, float p_z = 0) {
  ajouterTriangleFilaire3dIntersections(m, {0, 0, p_z}, {1, 0, p_z}, {0, 1, p_z});
}

void ajouterSegment(t_3dFilaire& m, const t_vect3& a, const t_vect3& b) {
  const int32_t i = m.Allouer_Noeud(a);
  m.Allouer_Noeud(b);
  // A mesh line is a row of node indexes, with a segment between neighbours; here the row has two
  // nodes and so one segment.
  m.Allouer_maille({i, i + 1});
}

// The ray test with the local frame, the first hit and no clipping unless asked.
struct Rayon {
  // The tests fill origine and direction by position in a braced list, so these two must stay the
  // first fields, in this order. The other fields keep their defaults until a test changes them.
  t_vect3 origine;
  t_vect3 direction;
  bool plusProche = false;
  bool facettes = true;
  bool mailles = false;
  bool ortho = false;
  // Compared with a distance when ortho is true and with an offset relative to depth otherwise, so
  // the same value accepts different lines in the two modes.
  float marge = 0.005f;
  bool clip = false;
  // proche and lointain take effect only when clip is true; with clip false even a hit behind the
  // origin is accepted.
  float proche = 0;
  float lointain = 100;

  bool lancer(t_3dFilaire& m, t_vect3& impact, float& distance) const {
    return m.intersection3dFilaire(origine, direction, impact, distance, plusProche, false,
                                   mat44_identite, kEpsilon, facettes, mailles, ortho, marge,
                                   clip, proche, lointain);
  }
};

// ---- Ray against facets

TEST(Filaire3DRayon, HitsTheUnitTriangleThroughItsCentre) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  t_vect3 impact{};
  // A length can't be negative, so -1 can't be mistaken for a computed distance.
  float distance = -1;
  // The extra parentheses keep the commas inside the braces from being read as separators of macro
  // arguments. ASSERT stops the test here, since the outputs mean nothing without a hit.
  ASSERT_TRUE((Rayon{{kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1}, kBasFilaire3dIntersections}.lancer(m, impact, distance)));
  expectVectNearFilaire3dIntersections(impact, {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 0});
  EXPECT_NEAR(distance, 1, kTolFilaire3dIntersections);

  // The direction is normalised before use: the distance stays a length.
  ASSERT_TRUE((Rayon{{kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1}, {0, 0, -7}}.lancer(m, impact, distance)));
  // With the raw vector of length 7, the ray parameter at the plane would be 1/7 instead of 1.
  EXPECT_NEAR(distance, 1, kTolFilaire3dIntersections);
}

TEST(Filaire3DRayon, MissesParallelAndOutsideRays) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  t_vect3 impact{9, 9, 9};
  float distance = -1;
  // Three different misses: this ray lies in the triangle's own plane and even crosses its area,
  // the next runs parallel to it at height 0.5, and the last meets the plane at (0.8, 0.8),
  // outside the triangle because 0.8 + 0.8 exceeds 1.
  EXPECT_FALSE((Rayon{{-1, 0.3f, 0}, {1, 0, 0}}.lancer(m, impact, distance)));
  EXPECT_FALSE((Rayon{{-1, 0.3f, 0.5f}, {1, 0, 0}}.lancer(m, impact, distance)));
  EXPECT_FALSE((Rayon{{0.8f, 0.8f, 1}, kBasFilaire3dIntersections}.lancer(m, impact, distance)));
  EXPECT_EQ(impact, (t_vect3{9, 9, 9})) << "the outputs are written only on a hit";
  // Exact comparison is right here: the value must be the untouched initial one, not a computed
  // one.
  EXPECT_EQ(distance, -1);
}

// The two facets are stored in the opposite order to their distance from the origin, so taking the
// first and taking the nearest give different answers: 1 for the facet at z = 0, 0.5 for the one
// at z = 0.5.
TEST(Filaire3DRayon, NearestOfStackedFacetsOnlyWhenAsked) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m, 0);     // first in facet order, farther from the origin
  ajouterTriangleUniteFilaire3dIntersections(m, 0.5f);
  t_vect3 impact;
  float distance;
  Rayon rayon{{kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1}, kBasFilaire3dIntersections};
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0, kTolFilaire3dIntersections);
  EXPECT_NEAR(distance, 1, kTolFilaire3dIntersections);

  rayon.plusProche = true;
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0.5f, kTolFilaire3dIntersections);
  EXPECT_NEAR(distance, 0.5f, kTolFilaire3dIntersections);
}

TEST(Filaire3DRayon, HitBehindTheOriginOnlyWithoutClipPlanes) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  t_vect3 impact;
  float distance;
  // The origin is below the triangle and the ray goes down, so the facet is met backwards along
  // the line. The distance still comes out as +1.
  Rayon rayon{{kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, -1}, kBasFilaire3dIntersections};
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  expectVectNearFilaire3dIntersections(impact, {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 0});
  EXPECT_NEAR(distance, 1, kTolFilaire3dIntersections);

  // Clipping takes the side into account: the facet lies 1 behind the origin, which is outside the
  // range 0 to 100.
  rayon.clip = true;
  EXPECT_FALSE(rayon.lancer(m, impact, distance));

  // In front, the hit must also lie before the far plane.
  rayon.origine = {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1};
  EXPECT_TRUE(rayon.lancer(m, impact, distance));
  // The hit at distance 1 now lies beyond the far limit of 0.9.
  rayon.lointain = 0.9f;
  EXPECT_FALSE(rayon.lancer(m, impact, distance));
}

TEST(Filaire3DRayon, SkipsFacetsNamingMissingNodesOrNormals) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m, 0);
  ajouterTriangleUniteFilaire3dIntersections(m, 0.5f);
  // The upper facet now names a node past the list (last vertex), then a missing
  // normal; a short row is skipped as well.
  m.f_facettes.Get_liste(1)->SET_valeur(5, 6);
  // A facet row has at least six entries, as position 5 holds the last vertex; this one stops
  // after four.
  m.Allouer_facette({0, 0, 0, 1});
  Rayon rayon{{kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1}, kBasFilaire3dIntersections};
  // Asking for the nearest makes the check meaningful: were the damaged facet at z = 0.5 accepted,
  // it would win over the one at z = 0. With the first hit, the intact facet would end the search
  // before the damaged one mattered.
  rayon.plusProche = true;
  t_vect3 impact;
  float distance;
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0, kTolFilaire3dIntersections);

  // Node 5 is the real last vertex of the second triangle, so this repairs the row and leaves the
  // normal index written next as the sole defect.
  m.f_facettes.Get_liste(1)->SET_valeur(5, 5);
  m.f_facettes.Get_liste(1)->SET_valeur(0, 9);
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0, kTolFilaire3dIntersections);
}

TEST(Filaire3DRayon, FrameBringsTheRayIntoTheLocalFrame) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  t_mat44 T;
  // T places the mesh at (10, 0, 5) in the outer frame. The ray origin (10 + 1/3, 1/3, 7)
  // therefore becomes (1/3, 1/3, 2) in the mesh's frame, which gives a distance of 2.
  MatriceTranslation44({10, 0, 5}, T);
  t_vect3 impact;
  float distance;
  ASSERT_TRUE(m.intersection3dFilaire({10 + kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 7}, kBasFilaire3dIntersections, impact, distance, false, true,
                                      T, kEpsilon, true, false, false, 0.005f, false, 0, 100));
  // The impact comes back in the mesh's frame: z is 0 here, where the outer frame would have 5.
  expectVectNearFilaire3dIntersections(impact, {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 0});
  EXPECT_NEAR(distance, 2, kTolFilaire3dIntersections);
  // Without the frame the same ray is taken as local and misses.
  EXPECT_FALSE(m.intersection3dFilaire({10 + kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 7}, kBasFilaire3dIntersections, impact, distance, false,
                                       false, T, kEpsilon, true, false, false, 0.005f, false, 0,
                                       100));
}

// ---- Ray against mesh lines

TEST(Filaire3DRayon, OrthographicMarginIsADistance) {
  struct Cas {
    float ecart, marge;
    bool touche;
  };
  // The segment lies 4 below the origin. The second case separates the two modes: 0.004 exceeds
  // the margin 0.003 as a distance, but 0.004 / 4 = 0.001 would pass as an angle. The negative
  // offset checks that the side of the ray doesn't matter.
  for (const Cas& c : {Cas{0.004f, 0.005f, true}, Cas{0.004f, 0.003f, false},
                       Cas{-0.004f, 0.005f, true}, Cas{0, 0.001f, true}}) {
    SCOPED_TRACE("offset " + std::to_string(c.ecart) + " margin " + std::to_string(c.marge));
    t_3dFilaire m;
    ajouterSegment(m, {-1, c.ecart, -3}, {1, c.ecart, -3});
    Rayon rayon{{0, 0, 1}, kBasFilaire3dIntersections};
    // Facets are switched off so that the result depends on the line test alone.
    rayon.facettes = false;
    rayon.mailles = true;
    rayon.ortho = true;
    rayon.marge = c.marge;
    t_vect3 impact;
    float distance;
    ASSERT_EQ(rayon.lancer(m, impact, distance), c.touche);
    if (c.touche) {
      expectVectNearFilaire3dIntersections(impact, {0, c.ecart, -3});  // the foot on the segment
      // The distance runs from the ray origin to the foot on the segment: 4 along z and ecart
      // across.
      EXPECT_NEAR(distance, std::sqrt(16 + c.ecart * c.ecart), kTolFilaire3dIntersections);
    }
  }
}

TEST(Filaire3DRayon, PerspectiveMarginIsAnAngleSeenFromTheOrigin) {
  struct Cas {
    float hauteur;  // of the segment, the origin being at z = 1
    bool touche;
  };
  // The sideways offset stays 0.004 and the margin is the default 0.005. At z = 0 the depth is 1
  // and the ratio 0.004 passes; at z = 0.5 the depth is 0.5 and the ratio 0.008 fails.
  for (const Cas& c : {Cas{0, true}, Cas{0.5f, false}}) {
    SCOPED_TRACE("segment at z = " + std::to_string(c.hauteur));
    t_3dFilaire m;
    ajouterSegment(m, {-1, 0.004f, c.hauteur}, {1, 0.004f, c.hauteur});
    Rayon rayon{{0, 0, 1}, kBasFilaire3dIntersections};
    rayon.facettes = false;
    rayon.mailles = true;
    t_vect3 impact;
    float distance;
    EXPECT_EQ(rayon.lancer(m, impact, distance), c.touche);
  }
}

// At zero depth there is no angle to compare with the margin, so perspective rejects the segment,
// while the orthographic distance of 0 is within it.
TEST(Filaire3DRayon, FootAtTheOriginIsNeverCloseInPerspective) {
  t_3dFilaire m;
  ajouterSegment(m, {-1, 0, 1}, {1, 0, 1});  // through the ray origin
  Rayon rayon{{0, 0, 1}, kBasFilaire3dIntersections};
  rayon.facettes = false;
  rayon.mailles = true;
  t_vect3 impact;
  float distance;
  EXPECT_FALSE(rayon.lancer(m, impact, distance));
  rayon.ortho = true;
  EXPECT_TRUE(rayon.lancer(m, impact, distance));
}

TEST(Filaire3DRayon, MeshLinesAfterFacetsUnlessTheNearestIsAsked) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m, 0);
  ajouterSegment(m, {-1, kTiersFilaire3dIntersections, 0.5f}, {1, kTiersFilaire3dIntersections, 0.5f});  // nearer than the facet
  // The row repeats the valid segment 3-4 and then goes on to node 99, so a row with one bad index
  // must neither fail nor disturb the result.
  m.Allouer_maille({3, 4, 99});  // a segment naming a missing node is skipped
  Rayon rayon{{kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1}, kBasFilaire3dIntersections};
  rayon.mailles = true;
  t_vect3 impact;
  float distance;
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0, kTolFilaire3dIntersections) << "the facet hit ends the search";
  // The line at z = 0.5 is 0.5 away and the facet 1 away, so lines and facets now compete on
  // distance.
  rayon.plusProche = true;
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0.5f, kTolFilaire3dIntersections);
  // A clip plane in front of the line leaves the facet.
  rayon.clip = true;
  // The near limit 0.6 removes the line at 0.5 but keeps the facet at 1.
  rayon.proche = 0.6f;
  ASSERT_TRUE(rayon.lancer(m, impact, distance));
  EXPECT_NEAR(impact[2], 0, kTolFilaire3dIntersections);
}

// ---- The ray pick of the element tree

struct Resultats {
  // The three lists run in parallel: entry i of each describes the same pick. Picks are appended,
  // so one Resultats can collect several calls.
  ElementRefs elements;
  t_liste_vect3 points;
  t_liste_reels distances;

  void expectAlignes() const {
    EXPECT_EQ(int32_t(elements.size()), points.Count());
    EXPECT_EQ(points.Count(), distances.Count());
  }
};

// With the defaults, a pick tests volume facets and leaves the wireframe facets and mesh lines
// out.
struct Commutateurs {
  bool filaire = false, volume = true, mailles = false;
};

// Sends the standard downward ray from (1/3, 1/3, 1) through the element tree entry point. repere
// is the parent's frame, which the element combines with its own position unless it is positioned
// globally.
void piquer(t_3dFilaire& m, const t_mat44& repere, bool verrouillesSelectionnables,
            bool parentDeverrouille, Resultats& r, Commutateurs s = {}) {
  m.FillIntersectionAvecDroite(repere, {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 1}, kBasFilaire3dIntersections, verrouillesSelectionnables,
                               parentDeverrouille, r.elements, r.points, r.distances, kEpsilon,
                               false, 0.005f, false, 0.01f, 500, s.filaire, s.volume, false,
                               s.mailles, false);
}

TEST(Filaire3DPick, LockAndVisibilityRules) {
  struct Cas {
    const char* nom;
    bool dessinable, selectionnable, verrouillesSelectionnables, parentDeverrouille, ajoute;
  };
  // The rows add up to one rule: the element is added if it is drawable and either the parent is
  // unlocked, or locked elements are selectable and the element is selectable itself.
  const Cas cas[] = {
      {"visible, parent unlocked", true, true, false, true, true},
      {"not drawable", false, true, true, true, false},
      {"parent locked, locked not selectable", true, true, false, false, false},
      {"parent locked, locked selectable", true, true, true, false, true},
      {"parent locked, element not selectable", true, false, true, false, false},
      {"parent unlocked: own selectability left to the group", true, false, false, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new mesh and new lists per case keep the count at 0 or 1.
    t_3dFilaire m;
    ajouterTriangleUniteFilaire3dIntersections(m);
    m.f_aDessiner = c.dessinable;
    m.f_estSelectionnable = c.selectionnable;
    Resultats r;
    piquer(m, mat44_identite, c.verrouillesSelectionnables, c.parentDeverrouille, r);
    EXPECT_EQ(r.elements.size(), c.ajoute ? 1u : 0u);
    r.expectAlignes();
  }
}

TEST(Filaire3DPick, HitPointsInTheElementFrameListsInStep) {
  t_3dFilaire haut, bas, loin;
  ajouterTriangleUniteFilaire3dIntersections(haut);
  ajouterTriangleUniteFilaire3dIntersections(bas);
  ajouterTriangleUniteFilaire3dIntersections(loin);
  // The translation function writes into its argument, so a lambda run on the spot turns it into a
  // value that can be assigned.
  haut.f_position = [] {
    t_mat44 T;
    MatriceTranslation44({0, 0, 0.5f}, T);
    return T;
  }();
  loin.f_position = [] {
    t_mat44 T;
    MatriceTranslation44({5, 0, 0}, T);
    return T;
  }();
  // With the parent at z = -1, haut ends at -1 + 0.5 = -0.5, hence the distance 1.5 from z = 1.
  // bas ignores the parent and stays at 0, hence 1. loin is shifted by 5 in x and missed, so it
  // must leave no entry in the lists.
  t_mat44 parent;
  MatriceTranslation44({0, 0, -1}, parent);
  bas.f_positionnementGlobal = true;  // the parent frame does not move it

  Resultats r;
  piquer(haut, parent, false, true, r);  // at z = -0.5
  piquer(loin, parent, false, true, r);
  piquer(bas, parent, false, true, r);   // at z = 0
  r.expectAlignes();
  // ASSERT guards the indexed reads below, which need two entries.
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_EQ(r.elements[0], &haut);
  // Both points have z = 0 although the elements stand at different heights, because each is given
  // in its own element's frame.
  expectVectNearFilaire3dIntersections(r.points.get_element(0), {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 0});
  EXPECT_NEAR(r.distances.GET_valeur(0), 1.5f, kTolFilaire3dIntersections);
  EXPECT_EQ(r.elements[1], &bas);
  expectVectNearFilaire3dIntersections(r.points.get_element(1), {kTiersFilaire3dIntersections, kTiersFilaire3dIntersections, 0});
  EXPECT_NEAR(r.distances.GET_valeur(1), 1, kTolFilaire3dIntersections);
}

TEST(Filaire3DPick, KindSetAndSwitchesChooseFacetsAndLines) {
  struct Cas {
    t_ensemble_a_dessiner ensemble;
    bool contour;
    Commutateurs commutateurs;
    bool facette, ligne;
  };
  const auto F = DrawSet(DFACETTE), FF = DrawSet(DFACETTESFILAIRES), L = DrawSet(DMAILLAGE);
  // Each facet kind needs its own switch: volume for DFACETTE, filaire for DFACETTESFILAIRES.
  // Lines need DMAILLAGE in the set, plus either the mailles switch or the outline flag together
  // with volume. A set without the kind gives nothing even with all switches on.
  const Cas cas[] = {
      {F, false, {false, true, false}, true, false},
      {FF, false, {true, false, false}, true, false},
      {t_ensemble_a_dessiner(F | FF), false, {false, false, true}, false, false},
      {L, false, {false, false, true}, false, true},
      {L, false, {false, true, false}, false, false},
      {L, true, {false, true, false}, false, true},
      {L, true, {true, false, false}, false, false},
      {DrawSet(DPOINTS), true, {true, true, true}, false, false},
      {kAllDrawKinds, false, {true, true, true}, true, true},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    SCOPED_TRACE("case " + std::to_string(i));
    // Facet and line sit in separate elements so that a hit on one can't hide a miss on the other.
    t_3dFilaire facette, ligne;
    ajouterTriangleUniteFilaire3dIntersections(facette);
    ajouterSegment(ligne, {-1, kTiersFilaire3dIntersections, 0}, {1, kTiersFilaire3dIntersections, 0});
    for (t_3dFilaire* m : {&facette, &ligne}) {
      m->f_ensemble_a_dessiner = c.ensemble;
      m->f_draw3DOutline = c.contour;
    }
    Resultats rf, rl;
    piquer(facette, mat44_identite, false, true, rf, c.commutateurs);
    EXPECT_EQ(rf.elements.size(), c.facette ? 1u : 0u) << "facet element";
    piquer(ligne, mat44_identite, false, true, rl, c.commutateurs);
    EXPECT_EQ(rl.elements.size(), c.ligne ? 1u : 0u) << "line element";
  }
}

// ---- Selection frustum

struct Cone {
  // Side k is the plane through points[k] with the inward normal normales[k]; a point is inside
  // when it is on the positive side of all four planes.
  std::array<t_vect3, 4> points;
  std::array<t_vect3, 4> normales;
};

// The orthographic frustum looking down Z over the rectangle [x0, x1] x [y0, y1]: left
// (A), bottom (B), right (C) and top (D) sides, each through a corner, normals inside.
Cone coneOrtho(float x0, float x1, float y0, float y1) {
  // Corners go round from (x0, y0), and corner k lies on side k. The height 10 has no influence on
  // the planes, because their normals have no z component.
  return {{t_vect3{x0, y0, 10}, t_vect3{x1, y0, 10}, t_vect3{x1, y1, 10}, t_vect3{x0, y1, 10}},
          {t_vect3{1, 0, 0}, t_vect3{0, 1, 0}, t_vect3{-1, 0, 0}, t_vect3{0, -1, 0}}};
}

// The perspective frustum from the eye over the rectangle [x0, x1] x [y0, y1] of the
// near plane z = zProche.
Cone conePerspective(const t_vect3& oeil, float x0, float x1, float y0, float y1, float zProche) {
  const std::array<t_vect3, 4> coins{t_vect3{x0, y0, zProche}, t_vect3{x1, y0, zProche},
                                     t_vect3{x1, y1, zProche}, t_vect3{x0, y1, zProche}};
  const t_vect3 centre{(x0 + x1) / 2, (y0 + y1) / 2, zProche};
  Cone c;
  // Side k holds the corners k and k - 1.
  for (size_t k = 0; k < 4; ++k) {
    const t_vect3& a = coins[k];
    // Adding 3 modulo 4 steps back one corner and wraps round: side 0 uses corners 0 and 3, both
    // at x0, so it is the left side, as in coneOrtho.
    const t_vect3& b = coins[(k + 3) % 4];
    t_vect3 u, v, n;
    vecteur_2pts_3d(oeil, a, u);
    vecteur_2pts_3d(oeil, b, v);
    produit_vectoriel_3d(u, v, n);
    normer_3d(n);
    t_vect3 versCentre;
    vecteur_2pts_3d(a, centre, versCentre);
    // The sign of the cross product depends on the order of the corners, so the normal is flipped
    // when it points away from the rectangle's centre. Otherwise the frustum would keep the wrong
    // side.
    if (produit_scalaire_3d(n, versCentre) < 0) n = {-n[0], -n[1], -n[2]};
    c.points[k] = a;
    c.normales[k] = n;
  }
  return c;
}

bool selectionne(t_3dFilaire& m, const Cone& c, bool ortho, bool facettes = true,
                 bool mailles = true) {
  // The call needs a variable for this argument, but its final value isn't checked.
  int32_t debug = 0;
  return m.intersection3dFilaireAvecConeBaseRect(
      c.points[0], c.normales[0], c.points[1], c.normales[1], c.points[2], c.normales[2],
      c.points[3], c.normales[3], false, mat44_identite, facettes, mailles, ortho, false, 0, 0, 0,
      debug);
}

TEST(Filaire3DCone, SelectsWhatTheRectangleEncloses) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  EXPECT_TRUE(selectionne(m, coneOrtho(-0.5f, 1.5f, -0.5f, 1.5f), true));
  // The rectangle contains none of the triangle's vertices, only a middle piece of the edge y = 0,
  // so points between the ends must be sampled.
  EXPECT_TRUE(selectionne(m, coneOrtho(0.4f, 0.6f, -0.1f, 0.1f), true)) << "across one edge";
  EXPECT_FALSE(selectionne(m, coneOrtho(2, 3, 2, 3), true));
  EXPECT_FALSE(selectionne(m, coneOrtho(0.1f, 0.2f, 0.1f, 0.2f), true))
      << "only edges are sampled: a rectangle inside the facet selects nothing";
  EXPECT_FALSE(selectionne(m, coneOrtho(-0.5f, 1.5f, -0.5f, 1.5f), true, false, true))
      << "facets not tested";

  const t_vect3 oeil{0.3f, 0.3f, 10};
  // The eye is 1 from the near plane and 10 from the triangle, so the rectangle grows tenfold: it
  // covers -4.7 to 5.3 in x and y at z = 0. The second one starts at 17.3 there and misses.
  EXPECT_TRUE(selectionne(m, conePerspective(oeil, -0.2f, 0.8f, -0.2f, 0.8f, 9), false));
  EXPECT_FALSE(selectionne(m, conePerspective(oeil, 2, 3, 2, 3, 9), false));
}

TEST(Filaire3DCone, BrokenWidthSelectsNothing) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  // This rectangle surrounds the triangle, so the refusal comes from its width of 4e10 and not
  // from its position.
  EXPECT_FALSE(selectionne(m, coneOrtho(-2e10f, 2e10f, -2e10f, 2e10f), true));
  Cone c = coneOrtho(-0.5f, 1.5f, -0.5f, 1.5f);
  // The same rectangle without the NaN selects the triangle in the test above, so this one
  // coordinate is what makes the result false.
  c.points[1][0] = NAN;
  EXPECT_FALSE(selectionne(m, c, true));
}

TEST(Filaire3DCone, MeshLinesAndTheFiftySamplesCap) {
  // A segment of length 10 under a frustum 0.1 wide is cut into 50 intervals: samples
  // every 0.2, so a slab between two samples sees nothing.
  t_3dFilaire m;
  ajouterSegment(m, {0, 0, 0}, {10, 0, 0});
  // The slab from 0.15 to 0.25 contains the sample at 0.2; the next one, from 0.25 to 0.35, falls
  // between 0.2 and 0.4.
  EXPECT_TRUE(selectionne(m, coneOrtho(0.15f, 0.25f, -1, 1), true));
  EXPECT_FALSE(selectionne(m, coneOrtho(0.25f, 0.35f, -1, 1), true));
  EXPECT_FALSE(selectionne(m, coneOrtho(0.15f, 0.25f, -1, 1), true, true, false))
      << "lines not tested";
}

TEST(Filaire3DCone, IntervalsPerEdge) {
  struct Cas {
    double longueur, largeur;
    int32_t n;
  };
  // The expected counts fit 150 * longueur / largeur, rounded and then held between 2 and 50: 0.25
  // over 1 gives 37.5 and so 38, while 1 over 1 gives 150 and so 50. A zero width gives 50 for a
  // real edge, and 0 over 0 falls back to 2.
  const Cas cas[] = {
      {2.5, 150, 2},  {3.5, 150, 4}, {4.5, 150, 4},  // halves to even
      {0.25, 1, 38},  {0.1, 1, 15},  {1.6, 150, 2},  // bounded below by 2
      {1, 150, 2},    {0, 1, 2},     {1, 1, 50},     {1, 0, 50}, {0, 0, 2},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NombreIntervallesArete(c.longueur, c.largeur), c.n)
        << c.longueur << " / " << c.largeur;
}

TEST(Filaire3DCone, PickThroughTheElementFrame) {
  t_3dFilaire m;
  ajouterTriangleUniteFilaire3dIntersections(m);
  // The triangle now spans x from 5 to 6 in the parent's frame. surLElement surrounds that place,
  // while surLOrigine surrounds where it would be if f_position were ignored.
  MatriceTranslation44({5, 0, 0}, m.f_position);
  const Cone surLElement = coneOrtho(4.5f, 6.5f, -0.5f, 1.5f);
  const Cone surLOrigine = coneOrtho(-0.5f, 1.5f, -0.5f, 1.5f);
  auto piquerCone = [&](const Cone& c, bool verrouillesSelectionnables, bool parentDeverrouille) {
    ElementRefs elements;
    int32_t debug = 0;
    // This entry point takes the four points first and then the four normals, unlike the mesh test
    // called in selectionne, which alternates them. As all are t_vect3, a swap would still
    // compile.
    m.FillIntersectionAvecConeBaseRect(mat44_identite, c.points[0], c.points[1], c.points[2],
                                       c.points[3], c.normales[0], c.normales[1], c.normales[2],
                                       c.normales[3], verrouillesSelectionnables,
                                       parentDeverrouille, elements, true, false, 0, 0, false,
                                       true, false, false, false, 0, debug);
    return elements.size();
  };
  EXPECT_EQ(piquerCone(surLElement, false, true), 1u);
  EXPECT_EQ(piquerCone(surLOrigine, false, true), 0u);
  // The lock rules match those of the ray pick: a locked parent blocks the element unless locked
  // elements are selectable.
  EXPECT_EQ(piquerCone(surLElement, false, false), 0u);
  EXPECT_EQ(piquerCone(surLElement, true, false), 1u);
  m.f_aDessiner = false;
  // Not being drawable wins even when both lock arguments would allow the pick.
  EXPECT_EQ(piquerCone(surLElement, true, true), 0u);
}

}  // namespace
