#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "sail/shape/surface_patch.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/test_surface.h"

namespace surface_patch_test {

using testsupport::t_patch_test;

namespace {

constexpr float kTol = 1e-5f;  // on coordinates of unit-size grids
const t_info_recouvrement_patch kSans{};

t_info_recouvrement_patch marge(float w) { return {true, w}; }

// A patch of the whole square of f, with its grid and triangles.
std::unique_ptr<t_patch_test> patchGenere(const testsupport::FonctionSurface& f, int32_t nS, int32_t nT,
                                          t_info_recouvrement_patch bas = {}, t_info_recouvrement_patch haut = {},
                                          t_info_recouvrement_patch gauche = {},
                                          t_info_recouvrement_patch droite = {}) {
  auto P = std::make_unique<t_patch_test>(0, f, 0, 1, 0, 1);
  P->genererMaillagePatchSurface(nS, nT, bas, haut, gauche, droite, false, {}, false, {});
  P->updateTrianglesList();
  return P;
}

// Moves the patch's grid points along z onto one facet a, b, c.
void projeterSurFacette(t_patch& P, const t_vect3& a, const t_vect3& b, const t_vect3& c) {
  t_elt3d_complexe groupe;
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud(a);
  m->Allouer_Noeud(b);
  m->Allouer_Noeud(c);
  m->faireFacette(0, 1, 2, CoulRGB(0, 0, 0), false, false);
  groupe.ajouter_element(std::move(m));
  P.projeterMesh(groupe);
}

void expectNear3(const t_vect3& a, const t_vect3& b, float tol = kTol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

bool fini(const t_vect3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Neighbour m of every triangle has the triangle as its neighbour m, across the same two
// points taken the other way round.
void expectLiensReciproques(const std::vector<t_triangleSurface>& triangles) {
  for (const t_triangleSurface& T : triangles) {
    for (size_t m = 0; m < 3; ++m) {
      const ptr_triangleSurface N = T.neighbours[m];
      if (!N) continue;
      ASSERT_EQ(N->neighbours[m], &T) << "triangle " << T.numero << " edge " << m;
      EXPECT_EQ(*N->vertex[m], *T.vertex[(m + 1) % 3]);
      EXPECT_EQ(*N->vertex[(m + 1) % 3], *T.vertex[m]);
    }
  }
}

}  // namespace

// ---- Grid

TEST(PatchGrid, LeftAndTopMarginsGiveOneMoreRowAndColumnFlaggedAsMargin) {
  auto P = patchGenere(testsupport::PlanVertical(1, 1), 50, 20, kSans, marge(0.1f), marge(0.1f), kSans);
  EXPECT_EQ(P->f_tailleMaillageForS, 51);
  EXPECT_EQ(P->f_tailleMaillageForT, 21);
  EXPECT_EQ(P->f_vertex.size(), 51u * 21u);
  ASSERT_EQ(P->f_triangles.size(), 2000u);
  for (int32_t j = 0; j < 50; ++j) {
    for (int32_t k = 0; k < 20; ++k) {
      const size_t i = size_t(2 * (j * 20 + k));
      const bool attendu = j == 49 || k == 0;
      EXPECT_EQ(P->f_triangles[i].isTriangleMarge, attendu) << j << "," << k;
      EXPECT_EQ(P->f_triangles[i + 1].isTriangleMarge, attendu) << j << "," << k;
    }
  }
}

TEST(PatchGrid, InteriorPointsAndPlaneMarginsLieWhereExpected) {
  // Vertical plane 2 high and 3 wide; every margin 0.5 wide continues the plane outward.
  auto P = patchGenere(testsupport::PlanVertical(2, 3), 5, 4, marge(0.5f), marge(0.5f), marge(0.5f), marge(0.5f));
  ASSERT_EQ(P->f_tailleMaillageForS, 7);
  ASSERT_EQ(P->f_tailleMaillageForT, 6);
  expectNear3(P->point(1, 1), {0, 0, 0});
  expectNear3(P->point(3, 2), {0, 1, 1});
  expectNear3(P->point(5, 4), {0, 3, 2});
  expectNear3(P->point(0, 2), {0, 1, -0.5f});   // bottom
  expectNear3(P->point(6, 2), {0, 1, 2.5f});    // top
  expectNear3(P->point(3, 0), {0, -0.5f, 1});   // left
  expectNear3(P->point(3, 5), {0, 3.5f, 1});    // right
}

TEST(PatchGrid, SideMarginCorrectionsKeepAPlaneMarginInThePlane) {
  // Nine rows: the smoothing toward the top and the common orientation both run.
  auto P = patchGenere(testsupport::PlanVertical(8, 2), 9, 3, marge(0.5f), marge(0.5f), marge(0.25f), marge(0.75f));
  const int32_t TS = P->f_tailleMaillageForS, TT = P->f_tailleMaillageForT;
  for (int32_t r = 1; r < TS - 1; ++r) {
    const float z = float(r - 1);
    expectNear3(P->point(r, 0), {0, -0.25f, z});
    expectNear3(P->point(r, TT - 1), {0, 2.75f, z});
  }
  expectNear3(P->point(0, 0), {0, -0.25f, -0.5f});
  expectNear3(P->point(TS - 1, TT - 1), {0, 2.75f, 8.5f});
}

TEST(PatchGrid, HeadMarginCanFollowAGivenDirection) {
  t_patch_test P(0, testsupport::PlanVertical(2, 2), 0, 1, 0, 1);
  P.genererMaillagePatchSurface(3, 3, kSans, marge(0.5f), kSans, kSans, false, {}, /*same direction*/ true,
                                {2, 0, 0});
  for (int32_t c = 0; c < 3; ++c) expectNear3(P.point(3, c), {0.5f, float(c), 2});
  // A given tangent along the row leaves the outward direction in the plane.
  P.genererMaillagePatchSurface(3, 3, kSans, marge(0.5f), kSans, kSans, true, {0, 3, 0}, false, {});
  for (int32_t c = 0; c < 3; ++c) expectNear3(P.point(3, c), {0, float(c), 2.5f});
}

TEST(PatchGrid, CornersCompleteTheParallelogramOfTheirNeighbours) {
  auto P = patchGenere(testsupport::Paraboloide(4, 3, 0.4), 8, 7, marge(0.3f), marge(0.2f), marge(0.25f), marge(0.15f));
  const int32_t TS = P->f_tailleMaillageForS, TT = P->f_tailleMaillageForT;
  struct Cas {
    int32_t r, c, rDiag, cDiag;
  };
  for (const Cas& k : {Cas{0, 0, 1, 1}, Cas{0, TT - 1, 1, TT - 2}, Cas{TS - 1, 0, TS - 2, 1},
                       Cas{TS - 1, TT - 1, TS - 2, TT - 2}}) {
    const t_vect3 D = P->point(k.rDiag, k.cDiag), A = P->point(k.r, k.cDiag), B = P->point(k.rDiag, k.c);
    expectNear3(P->point(k.r, k.c), {A[0] + B[0] - D[0], A[1] + B[1] - D[1], A[2] + B[2] - D[2]});
  }
}

TEST(PatchGrid, CollapsedFirstRowStillGivesFiniteMarginPoints) {
  // The foot row is 0.0005 long: a collapsed edge.
  auto f = [](double S, double T) { return t_vect3{0, float(T * (S * 2 + 0.0005)), float(S * 3)}; };
  auto P = patchGenere(f, 9, 6, marge(0.2f), marge(0.2f), marge(0.2f), marge(0.2f));
  for (const t_vect3& v : P->f_vertex) EXPECT_TRUE(fini(v)) << v[0] << " " << v[1] << " " << v[2];
  for (const t_triangleSurface& T : P->f_triangles) EXPECT_TRUE(fini(T.normal));
}

TEST(PatchGrid, MiddleIndicesRoundHalvesToEven) {
  struct Cas {
    int32_t nS, nT;
    bool bas, haut;
    int32_t milieuS, milieuT;
  };
  // TS = 21 gives 10, TS = 23 gives 12, TS = 4 gives 2, TT = 5 gives 2, TT = 7 gives 4.
  for (const Cas& c : {Cas{21, 5, false, false, 10, 2}, Cas{21, 7, true, true, 12, 4}, Cas{3, 4, true, false, 2, 2}}) {
    auto P = patchGenere(testsupport::PlanVertical(1, 1), c.nS, c.nT, {c.bas, 0.1f}, {c.haut, 0.1f});
    EXPECT_EQ(P->f_indexMiddle_s, c.milieuS) << c.nS;
    EXPECT_EQ(P->f_indexMiddle_t, c.milieuT) << c.nT;
  }
}

TEST(PatchGrid, PointCountsBelowTwoAreACallerError) {
  t_patch_test P(0, testsupport::PlanVertical(1, 1), 0, 1, 0, 1);
  EXPECT_THROW(P.genererMaillagePatchSurface(1, 5, kSans, kSans, kSans, kSans, false, {}, false, {}),
               std::logic_error);
  EXPECT_THROW(P.genererMaillagePatchSurface(5, 0, kSans, kSans, kSans, kSans, false, {}, false, {}),
               std::logic_error);
  EXPECT_NO_THROW(P.genererMaillagePatchSurface(2, 2, kSans, kSans, kSans, kSans, false, {}, false, {}));
}

TEST(PatchSlots, AbstractSlotsRaiseTheAbstractError) {
  t_patch P(3, 1);
  EXPECT_EQ(P.f_id, 3);
  EXPECT_EQ(P.f_modePonderation, 1);
  EXPECT_FALSE(P.f_CoinsContour_is_ok);
  EXPECT_EQ(P.f_Contour, nullptr);
  try {
    P.Surface(0, 0);
    FAIL();
  } catch (const EAbstractError& e) {
    EXPECT_STREQ(e.what(), "Abstract Error");
  }
  EXPECT_THROW(P.calculNormale(0, 0), EAbstractError);
  EXPECT_THROW(P.CoinsContour(), EAbstractError);
  EXPECT_THROW(P.Contour(), EAbstractError);
  EXPECT_THROW(P.genererMaillagePatchSurface(3, 3, kSans, kSans, kSans, kSans, false, {}, false, {}), EAbstractError);
}

// ---- Triangles

TEST(PatchTriangles, NeighboursShareTheirEdgeWithTheSameIndex) {
  auto P = patchGenere(testsupport::Paraboloide(3, 2, 0.3), 6, 5, marge(0.1f), kSans, kSans, marge(0.1f));
  expectLiensReciproques(P->f_triangles);
  // Inside the grid every triangle has three neighbours, at the border fewer.
  int32_t bords = 0;
  for (const t_triangleSurface& T : P->f_triangles)
    for (auto N : T.neighbours) bords += N == nullptr;
  const int32_t TS = P->f_tailleMaillageForS, TT = P->f_tailleMaillageForT;
  EXPECT_EQ(bords, 2 * (TS - 1) + 2 * (TT - 1));
}

TEST(PatchTriangles, TrianglesCarryTheirEdgesNormalCentreAndNumbers) {
  auto P = patchGenere(testsupport::PlanHorizontal(2, 2), 3, 3);
  P->f_id = 7;
  P->updateTrianglesList();
  const t_triangleSurface& A = P->f_triangles[0];
  expectNear3(*A.vertex[0], {0, 0, 0});
  expectNear3(*A.vertex[1], {0, 1, 0});
  expectNear3(*A.vertex[2], {1, 0, 0});
  expectNear3(A.edges[0], {0, 1, 0});
  expectNear3(A.edges[1], {1, -1, 0});
  expectNear3(A.edges[2], {-1, 0, 0});
  expectNear3(A.edges2inversee, {1, 0, 0});
  expectNear3(A.normal, {0, 0, -1});
  expectNear3(A.centreGravite, {1.0f / 3, 1.0f / 3, 0});
  for (size_t i = 0; i < P->f_triangles.size(); ++i) {
    EXPECT_EQ(P->f_triangles[i].numero, int32_t(i));
    EXPECT_EQ(P->f_triangles[i].idPatch, 7);
  }
}

TEST(PatchTriangles, DegenerateTriangleGetsTheZNormal) {
  // Every point of the first row at the origin.
  auto f = [](double S, double T) { return t_vect3{float(T * S), float(S), 0.5f}; };
  auto P = patchGenere(f, 3, 3);
  // Cell (0, 0): A has two vertices at the origin.
  expectNear3(P->f_triangles[0].normal, {0, 0, 1});
}

TEST(PatchCopy, CopyPointsIntoItsOwnPointsAndTriangles) {
  auto P = patchGenere(testsupport::Paraboloide(3, 2, 0.3), 5, 4, marge(0.1f));
  P->f_currentTrianglePatch = &P->f_triangles[3];
  P->CoinsContour();
  const std::unique_ptr<t_patch> C = P->copie();
  ASSERT_EQ(C->f_triangles.size(), P->f_triangles.size());
  EXPECT_EQ(C->f_currentTrianglePatch, nullptr);
  EXPECT_TRUE(C->f_CoinsContour_is_ok);
  ASSERT_NE(C->f_CoinsContour, nullptr);
  EXPECT_NE(C->f_CoinsContour.get(), P->f_CoinsContour.get());
  const auto dansCopie = [&](const t_vect3* v) {
    return v >= C->f_vertex.data() && v < C->f_vertex.data() + C->f_vertex.size();
  };
  for (size_t i = 0; i < C->f_triangles.size(); ++i) {
    const t_triangleSurface& T = C->f_triangles[i];
    for (auto v : T.vertex) EXPECT_TRUE(dansCopie(v));
    for (auto N : T.neighbours)
      if (N) {
        EXPECT_TRUE(N >= C->f_triangles.data() && N < C->f_triangles.data() + C->f_triangles.size());
      }
    EXPECT_EQ(T.isTriangleMarge, P->f_triangles[i].isTriangleMarge);
    expectNear3(T.normal, P->f_triangles[i].normal, 0);
  }
  expectLiensReciproques(C->f_triangles);
}

// ---- Searches

TEST(PatchSearch, LineTestFindsTheFirstHitTriangle) {
  auto P = patchGenere(testsupport::PlanVertical(4, 4), 5, 5);
  bool erreur = true;
  int32_t compte = 0;
  ptr_triangleSurface T = nullptr;
  const t_vect3 X = P->intersectWithLine2_all({3, 1.25f, 2.5f}, {-1, 0, 0}, erreur, compte, T, false);
  EXPECT_FALSE(erreur);
  ASSERT_NE(T, nullptr);
  expectNear3(X, {0, 1.25f, 2.5f});
  // Cell row 2, column 1: the A triangle holds y + z - 1 - 2 < 1 locally.
  EXPECT_EQ(T->numero, 2 * (2 * 4 + 1));
  EXPECT_EQ(compte, T->numero + 1);
}

TEST(PatchSearch, LineTestThatMissesCountsEveryTriangleMarginsIncluded) {
  auto P = patchGenere(testsupport::PlanVertical(4, 4), 5, 5, marge(1), marge(1), marge(1), marge(1));
  const int32_t nb = int32_t(P->f_triangles.size());
  for (bool exclure : {false, true}) {
    bool erreur = false;
    int32_t compte = 0;
    ptr_triangleSurface T = &P->f_triangles[0];
    const t_vect3 X = P->intersectWithLine2_all({3, 10, 10}, {-1, 0, 0}, erreur, compte, T, exclure);
    EXPECT_TRUE(erreur);
    EXPECT_EQ(T, nullptr);
    expectNear3(X, {-1, -1, -1}, 0);
    EXPECT_EQ(compte, nb);
  }
  // A line through a margin only is found with the margins and missed without them.
  for (bool exclure : {false, true}) {
    bool erreur = false;
    int32_t compte = 0;
    ptr_triangleSurface T = nullptr;
    P->intersectWithLine2_all({3, 2, -0.5f}, {-1, 0, 0}, erreur, compte, T, exclure);
    EXPECT_EQ(erreur, exclure);
  }
}

// What the line test answers when it tries every triangle in turn.
struct ToucheAttendue {
  ptr_triangleSurface triangle = nullptr;
  t_vect3 point = kNonTrouve;
  int32_t compte = 0;
};

ToucheAttendue premierTriangleTouche(t_patch& P, const t_vect3& A, const t_vect3& u, bool exclure) {
  ToucheAttendue r;
  for (t_triangleSurface& T : P.f_triangles) {
    ++r.compte;
    if (exclure && T.isTriangleMarge) continue;
    t_vect3 X;
    if (IntersectionDroiteTriangle(A, u, *T.vertex[0], *T.vertex[1], *T.vertex[2], X)) {
      r.triangle = &T;
      r.point = X;
      return r;
    }
  }
  return r;
}

// Lines through points of the triangles' planes in and just outside them (edges and
// vertices exactly), along random, grazing and axis directions.
void expectLaRechercheTrouveCeQueTrouventTousLesTriangles(t_patch& P, uint32_t p_graine, int32_t p_nbLignes) {
  std::mt19937 aleas(p_graine);
  std::uniform_real_distribution<float> uniforme(-1, 1);
  std::uniform_int_distribution<size_t> choixTriangle(0, P.f_triangles.size() - 1);
  const float bary[] = {0, 1, 0.5f, -0.004f, 1.004f, -0.02f, 0.3f, 1e-6f};
  int32_t touches = 0;
  for (int32_t n = 0; n < p_nbLignes; ++n) {
    const t_triangleSurface& T = P.f_triangles[choixTriangle(aleas)];
    const float a = n % 3 == 0 ? bary[size_t(n / 3) % std::size(bary)] : (uniforme(aleas) + 1) / 2;
    const float b = n % 5 == 0 ? bary[size_t(n / 5) % std::size(bary)] : (1 - a) * (uniforme(aleas) + 1) / 2;
    t_vect3 C, u;
    for (size_t k = 0; k < 3; ++k)
      C[k] = (*T.vertex[0])[k] + a * ((*T.vertex[1])[k] - (*T.vertex[0])[k]) +
             b * ((*T.vertex[2])[k] - (*T.vertex[0])[k]);
    for (size_t k = 0; k < 3; ++k) u[k] = uniforme(aleas);
    if (n % 4 == 1) {
      // Grazing: nearly in the triangle's plane.
      const float d = u[0] * T.normal[0] + u[1] * T.normal[1] + u[2] * T.normal[2] - 1e-3f * uniforme(aleas);
      for (size_t k = 0; k < 3; ++k) u[k] -= d * T.normal[k];
    } else if (n % 4 == 2) {
      u = {0, 0, 0};
      u[size_t(n / 4) % 3] = n % 8 == 2 ? 1.0f : -1.0f;
    }
    const float t = 3 * uniforme(aleas);
    const t_vect3 A{C[0] - t * u[0], C[1] - t * u[1], C[2] - t * u[2]};
    for (bool exclure : {false, true}) {
      const ToucheAttendue attendu = premierTriangleTouche(P, A, u, exclure);
      bool erreur = !attendu.triangle;
      int32_t compte = 0;
      ptr_triangleSurface touche = nullptr;
      const t_vect3 X = P.intersectWithLine2_all(A, u, erreur, compte, touche, exclure);
      ASSERT_EQ(touche, attendu.triangle) << "line " << n << (exclure ? " without margins" : "");
      EXPECT_EQ(erreur, attendu.triangle == nullptr);
      EXPECT_EQ(X, attendu.point);
      EXPECT_EQ(compte, attendu.compte);
      if (attendu.triangle) ++touches;
    }
  }
  // Most lines are drawn through the triangles: the comparison is not only of misses.
  EXPECT_GT(touches, p_nbLignes / 2);
}

namespace {

struct SurfaceRecherche {
  std::string nom;
  testsupport::FonctionSurface f;
};

// The surfaces the searches are compared on: curved, wavy, with triangles of about 4e-4
// (determinants just above the parallel threshold, where the line test's slack is widest)
// and far from the origin.
std::vector<SurfaceRecherche> SurfacesRecherche() {
  const auto ondulee = [](double S, double T) {
    return t_vect3{float(4 * T), float(0.5 * std::sin(8 * T)), float(3 * S)};
  };
  const auto minuscule = [](double S, double T) {
    return t_vect3{float(6e-3 * T), float(1e-3 * T * T), float(6e-3 * S)};
  };
  const auto lointaine = [f = testsupport::Paraboloide(12, 5, 0.8)](double S, double T) {
    const t_vect3 p = f(S, T);
    return t_vect3{p[0] + 900, p[1] - 700, p[2] + 40};
  };
  return {{"paraboloid", testsupport::Paraboloide(10, 4, 0.6)},
          {"cylinder", testsupport::Cylindre(3, 2)},
          {"wave", ondulee},
          {"tiny", minuscule},
          {"far", lointaine}};
}

// Each surface as a 15 x 15 patch with margins on its four sides and as a plain 9 x 23 one,
// checked by p_comparer over p_grand and p_petit seeded lines.
template <class Comparer>
void ComparerSurChaqueSurface(const std::vector<SurfaceRecherche>& p_cas, uint32_t p_graine, int32_t p_grand,
                              int32_t p_petit, Comparer p_comparer) {
  for (const SurfaceRecherche& c : p_cas) {
    SCOPED_TRACE(c.nom);
    auto P = patchGenere(c.f, 15, 15, marge(0.3f), marge(0.2f), marge(0.1f), marge(0.2f));
    p_comparer(*P, ++p_graine, p_grand);
    auto Q = patchGenere(c.f, 9, 23);
    p_comparer(*Q, ++p_graine, p_petit);
  }
}

}  // namespace

TEST(PatchSearch, LineTestSkipsOnlyTrianglesTheLineCannotMeet) {
  ComparerSurChaqueSurface(SurfacesRecherche(), 7, 1500, 500, expectLaRechercheTrouveCeQueTrouventTousLesTriangles);
}

TEST(PatchSearch, LineTestFollowsPointsMovedAfterTheTriangles) {
  auto P = patchGenere(testsupport::PlanHorizontal(1, 1), 3, 3);
  projeterSurFacette(*P, {-1, -1, 2}, {3, -1, 2}, {-1, 3, 2});
  // Every point rose to z = 2: a slanted line meets the moved triangles, where at z = 0 it
  // would have passed beside the patch.
  bool erreur = true;
  int32_t compte = 0;
  ptr_triangleSurface T = nullptr;
  const float c = std::sqrt(0.5f);
  const t_vect3 X = P->intersectWithLine2_all({-2.75f, 0.5f, -1}, {c, 0, c}, erreur, compte, T, false);
  EXPECT_FALSE(erreur);
  expectNear3(X, {0.25f, 0.5f, 2});
  P->updateTrianglesList();
  expectLaRechercheTrouveCeQueTrouventTousLesTriangles(*P, 3, 200);
}

TEST(PatchSearch, NearestTriangleKeepsTheIncomingTriangleWhenNothingBeatsTheBound) {
  auto P = patchGenere(testsupport::PlanHorizontal(4, 4), 5, 5);
  t_triangleSurface sentinelle;
  ptr_triangleSurface T = &sentinelle;
  float borne = 0.5f;
  // The line runs 1 above the plane.
  P->findNearestTriangle({0, 2, 1}, {1, 0, 0}, borne, T, 0);
  EXPECT_EQ(T, &sentinelle);
  EXPECT_FLOAT_EQ(borne, 0.5f);
  borne = 10;
  P->findNearestTriangle({0, 2, 1}, {1, 0, 0}, borne, T, 0);
  ASSERT_NE(T, &sentinelle);
  EXPECT_FLOAT_EQ(borne, 1);
}

TEST(PatchSearch, NearestTriangleKeepsTheFirstTriangleOnTies) {
  // Every vertex of row y = 2 and every edge crossing it lie exactly 1 from the line.
  auto P = patchGenere(testsupport::PlanHorizontal(4, 4), 5, 5);
  ptr_triangleSurface T = nullptr;
  float borne = 1e10f;
  P->findNearestTriangle({-3, 2, 1}, {1, 0, 0}, borne, T, 0);
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->numero, 2 * (1 * 4 + 0));  // the A triangle of cell (1, 0)
  EXPECT_FLOAT_EQ(borne, 1);
}

TEST(PatchSearch, NearestTriangleCentreFilterKeepsTrianglesNearThePoint) {
  auto P = patchGenere(testsupport::PlanHorizontal(4, 4), 5, 5);
  ptr_triangleSurface T = nullptr;
  float borne = 1e10f;
  // The line touches the grid at (0, 0); only centres within 1 of (3.7, 3.7, 0) count.
  P->findNearestTriangle({3.7f, 3.7f, 0}, {0.6f, 0.8f, 0}, borne, T, 1.0f);
  ASSERT_NE(T, nullptr);
  EXPECT_GT(T->centreGravite[0] + T->centreGravite[1], 6.0f);
  borne = 1e10f;
  T = nullptr;
  P->findNearestTriangle({30, 30, 0}, {1, 0, 0}, borne, T, 1.0f);
  EXPECT_EQ(T, nullptr);
}

TEST(PatchSearch, CommonPerpendicularWithinTheSegment) {
  struct Cas {
    t_vect3 P, d, A, u;
    bool attendu;
  };
  const Cas cas[] = {
      {{0, 0, 0}, {2, 0, 0}, {1, -5, 1}, {0, 1, 0}, true},    // crosses the middle
      {{0, 0, 0}, {2, 0, 0}, {2, -5, 1}, {0, 1, 0}, true},    // at the end
      {{0, 0, 0}, {2, 0, 0}, {2.1f, -5, 1}, {0, 1, 0}, false},
      {{0, 0, 0}, {2, 0, 0}, {-0.1f, 0, 3}, {0, 0, 1}, false},
      {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, false},    // parallel
  };
  for (const Cas& c : cas) EXPECT_EQ(PerpendiculaireCommuneDansSegment(c.P, c.d, c.A, c.u), c.attendu);
}

namespace {

// A patch whose outline is a single point.
class t_patch_contour_court : public t_patch_test {
public:
  using t_patch_test::t_patch_test;
  void CalculerContour() override {
    f_Contour = std::make_unique<t_polygone_3d>();
    f_Contour->ajouter({0, 0, 0});
  }
};

}  // namespace

TEST(PatchSearch, DistanceFromALineToTheOutline) {
  auto P = patchGenere(testsupport::PlanVertical(2, 2), 3, 3);
  // Segment of the outline nearest: the top edge z = 2, 1.5 below the line.
  EXPECT_NEAR(P->findDistanceDroiteContourPatch({5, 1, 3.5f}, {1, 0, 0}), 1.5f, kTol);
  // The line through the outline's plane crossing it.
  EXPECT_NEAR(P->findDistanceDroiteContourPatch({3, 1, 1}, {-1, 0, 0}), 1.0f, kTol);
  t_patch_contour_court C(0, testsupport::PlanVertical(2, 2), 0, 1, 0, 1);
  C.genererMaillagePatchSurface(3, 3, kSans, kSans, kSans, kSans, false, {}, false, {});
  C.updateTrianglesList();
  EXPECT_FLOAT_EQ(C.findDistanceDroiteContourPatch({5, 1, 3.5f}, {1, 0, 0}), 100000.0f);
}

TEST(PatchSearch, RankingReadsTheMiddleTriangle) {
  auto P = patchGenere(testsupport::PlanVertical(4, 4), 5, 5);
  // 32 triangles: the middle is number 16, cell (2, 0), vertex 0 at (0, 0, 2).
  ptr_triangleSurface T = nullptr;
  float d = 1e10f;
  EXPECT_TRUE(P->ImAmTheNearestOfLine({5, 0, 3}, {1, 0, 0}, d, T));
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->numero, 16);
  EXPECT_FLOAT_EQ(d, 1);
  T = nullptr;
  EXPECT_FALSE(P->ImAmTheNearestOfLine({5, 0, 4}, {1, 0, 0}, d, T));
  EXPECT_EQ(T->numero, 16);
  EXPECT_FLOAT_EQ(d, 1);
  // With the point threshold: (5, 0, 3) lies 26 (squared) from the vertex.
  d = 1e10f;
  T = nullptr;
  EXPECT_FALSE(P->ImAmTheNearestOfLineAndPoint({5, 0, 3}, {1, 0, 0}, d, 25, T));
  EXPECT_EQ(T->numero, 16);
  EXPECT_FLOAT_EQ(d, 1e10f);
  EXPECT_TRUE(P->ImAmTheNearestOfLineAndPoint({5, 0, 3}, {1, 0, 0}, d, 27, T));
  EXPECT_FLOAT_EQ(d, 1);
}

TEST(PatchSearch, DistanceToTheCentreOfTheCorners) {
  auto P = patchGenere(testsupport::PlanVertical(2, 4), 3, 3);
  EXPECT_NEAR(P->DistanceCarreCentreCoins({3, 2, 1}), 9.0f, kTol);
  EXPECT_NEAR(P->DistanceCarreCentreCoins({0, 0, 0}), 5.0f, kTol);
}

// ---- The nearest searches skip only what cannot change their answer

namespace {

// The nearest-triangle search testing every triangle in turn.
void trianglePlusProcheParTous(t_patch& P, const t_vect3& A, const t_vect3& u, float& pv_dist,
                               ptr_triangleSurface& pv_T, float p_seuil) {
  float b = pv_dist * pv_dist;
  for (t_triangleSurface& T : P.f_triangles) {
    if (p_seuil > 0) {
      const double ex = double(T.centreGravite[0]) - A[0], ey = double(T.centreGravite[1]) - A[1],
                   ez = double(T.centreGravite[2]) - A[2];
      if (!(float(ex * ex + ey * ey + ez * ez) < p_seuil)) continue;
    }
    for (size_t m = 0; m < 3; ++m) {
      const float d = distance_carre_droites_3d(*T.vertex[m], T.edges[m], A, u);
      if (d < b && PerpendiculaireCommuneDansSegment(*T.vertex[m], T.edges[m], A, u)) {
        pv_T = &T;
        b = d;
      }
    }
    for (size_t m = 0; m < 3; ++m) {
      const float d = distance_carre_point_droite_3d(*T.vertex[m], A, u);
      if (d < b) {
        pv_T = &T;
        b = d;
      }
    }
  }
  pv_dist = std::sqrt(b);
}

// The outline distance testing every segment in turn.
float distanceContourParTous(t_patch& P, const t_vect3& A, const t_vect3& u) {
  float a = 1e10f;
  if (const t_polygone_3d* contour = P.Contour()) {
    const auto& pts = contour->Items();
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      const t_vect3 d{float(double(pts[k + 1][0]) - pts[k][0]), float(double(pts[k + 1][1]) - pts[k][1]),
                      float(double(pts[k + 1][2]) - pts[k][2])};
      const float b = distance_carre_droites_3d(pts[k], d, A, u);
      if (a > b) {
        if (PerpendiculaireCommuneDansSegment(pts[k], d, A, u))
          a = b;
        else
          a = std::min(a, distance_carre_point_droite_3d(pts[k + 1], A, u));
      }
    }
  }
  return std::sqrt(a);
}

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

// Lines near the patch and away from it: through its points and just beside them,
// along grazing, axis, random and non-unit directions, from far and near; and NaN or
// null inputs.
std::vector<std::pair<t_vect3, t_vect3>> lignesAutourDe(const t_patch& P, uint32_t p_graine, int32_t p_nb) {
  std::mt19937 aleas(p_graine);
  std::uniform_real_distribution<float> uniforme(-1, 1);
  std::uniform_int_distribution<size_t> choixTriangle(0, P.f_triangles.size() - 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::pair<t_vect3, t_vect3>> lignes;
  for (int32_t n = 0; n < p_nb; ++n) {
    const t_triangleSurface& T = P.f_triangles[choixTriangle(aleas)];
    t_vect3 C = *T.vertex[size_t(n) % 3];  // a vertex exactly, or near one, or a point of an edge
    if (n % 3 == 1)
      for (size_t k = 0; k < 3; ++k) C[k] += 0.5f * T.edges[0][k];
    if (n % 7 == 3)
      for (size_t k = 0; k < 3; ++k) C[k] += 1e-4f * uniforme(aleas);
    // Off the surface by up to a few sizes of the patch.
    const float ecart = n % 5 == 0 ? 0 : std::pow(10.0f, 2 * uniforme(aleas));
    t_vect3 e{uniforme(aleas), uniforme(aleas), uniforme(aleas)};
    for (size_t k = 0; k < 3; ++k) C[k] += ecart * e[k];
    t_vect3 u{uniforme(aleas), uniforme(aleas), uniforme(aleas)};
    if (n % 4 == 1) {
      // Grazing: along the triangle's plane or one of its edges.
      const t_vect3 v = n % 8 == 1 ? T.edges[size_t(n / 8) % 3] : u;
      const float d = v[0] * T.normal[0] + v[1] * T.normal[1] + v[2] * T.normal[2];
      for (size_t k = 0; k < 3; ++k) u[k] = v[k] - d * T.normal[k];
    } else if (n % 4 == 2) {
      u = {0, 0, 0};
      u[size_t(n / 4) % 3] = 1;
    }
    const float l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float echelle = n % 11 == 5 ? 0.25f : (n % 11 == 7 ? 3.0f : 1.0f);
    if (l > 0)
      for (size_t k = 0; k < 3; ++k) u[k] = echelle * u[k] / l;
    const float t = 5 * uniforme(aleas);
    lignes.push_back({{C[0] - t * u[0], C[1] - t * u[1], C[2] - t * u[2]}, u});
  }
  const t_vect3 A0 = *P.f_triangles[0].vertex[0];
  lignes.push_back({{nan, 0, 0}, {1, 0, 0}});
  lignes.push_back({A0, {nan, 0, 1}});
  lignes.push_back({A0, {0, 0, 0}});
  lignes.push_back({{1e30f, 1e30f, 0}, {0, 0, 1}});
  lignes.push_back({A0, {0, 1e-20f, 0}});
  return lignes;
}

void expectRecherchesPlusProchesCommeParTous(t_patch& P, uint32_t p_graine, int32_t p_nb) {
  const float bornes[] = {1e10f, 0.05f, 0.5f, 3.0f};
  const float seuils[] = {0, 0.5f, 20.0f};
  int32_t n = 0, trouves = 0, bornesFranchies = 0;
  for (const auto& [A, u] : lignesAutourDe(P, p_graine, p_nb)) {
    SCOPED_TRACE(testing::Message() << "line " << n << " A " << A[0] << " " << A[1] << " " << A[2] << " u " << u[0]
                                    << " " << u[1] << " " << u[2]);
    const float borne = bornes[size_t(n) % std::size(bornes)];
    const float seuil = seuils[size_t(n / 4) % std::size(seuils)];
    float attendue = borne, obtenue = borne;
    ptr_triangleSurface Tattendu = nullptr, Tobtenu = nullptr;
    trianglePlusProcheParTous(P, A, u, attendue, Tattendu, seuil);
    P.findNearestTriangle(A, u, obtenue, Tobtenu, seuil);
    ASSERT_EQ(Tobtenu, Tattendu);
    ASSERT_EQ(bits(obtenue), bits(attendue));
    if (Tattendu) ++trouves;

    const float distance = distanceContourParTous(P, A, u);
    ASSERT_EQ(bits(P.findDistanceDroiteContourPatch(A, u)), bits(distance));
    // Under a ceiling the answer is exact below it and stays at or above it otherwise.
    for (float plafond : {distance, std::nextafter(distance, 0.0f), std::nextafter(distance, HUGE_VALF),
                          0.5f * distance, 2 * distance, 1e-3f, 0.0f}) {
      const float d = P.findDistanceDroiteContourPatch(A, u, plafond);
      if (distance < plafond)
        ASSERT_EQ(bits(d), bits(distance)) << "ceiling " << plafond;
      else
        ASSERT_FALSE(d < plafond) << "ceiling " << plafond << " gave " << d;
      if (!(distance < plafond)) ++bornesFranchies;
    }
    ++n;
  }
  // The comparison is not only of lines that find nothing or of ceilings never reached.
  EXPECT_GT(trouves, p_nb / 4);
  EXPECT_GT(bornesFranchies, p_nb);
}

}  // namespace

TEST(PatchSearch, NearestSearchesSkipOnlyTrianglesAndSegmentsThatCannotWin) {
  std::vector<SurfaceRecherche> cas = SurfacesRecherche();
  cas.push_back({"flat", testsupport::PlanHorizontal(4, 4)});
  ComparerSurChaqueSurface(cas, 41, 800, 300, expectRecherchesPlusProchesCommeParTous);
}

TEST(PatchSearch, NearestSearchesFollowPointsMovedAndOddOutlines) {
  auto P = patchGenere(testsupport::Paraboloide(6, 3, 0.5), 11, 11, marge(0.2f), {}, marge(0.2f));
  expectRecherchesPlusProchesCommeParTous(*P, 5, 200);
  // Points raised onto a mesh: the triangles keep their old edges until rebuilt.
  projeterSurFacette(*P, {-9, -9, 2}, {9, -9, 2.5f}, {-9, 9, 3});
  expectRecherchesPlusProchesCommeParTous(*P, 6, 200);
  P->updateTrianglesList();
  expectRecherchesPlusProchesCommeParTous(*P, 7, 200);
  // The outline moved in place, then given a NaN and an infinite point.
  P->Contour()->EditValues([](std::vector<t_vect3>& pts) {
    for (t_vect3& p : pts) p[2] += 4;
  });
  expectRecherchesPlusProchesCommeParTous(*P, 8, 200);
  P->Contour()->EditValues([](std::vector<t_vect3>& pts) { pts[3][1] = std::numeric_limits<float>::quiet_NaN(); });
  expectRecherchesPlusProchesCommeParTous(*P, 9, 100);
  P->Contour()->EditValues([](std::vector<t_vect3>& pts) { pts[3][1] = HUGE_VALF; });
  expectRecherchesPlusProchesCommeParTous(*P, 10, 100);
  P->Contour()->EditValues([](std::vector<t_vect3>& pts) { pts.resize(9); });
  expectRecherchesPlusProchesCommeParTous(*P, 11, 100);
  // A triangle point gone NaN, found by the boxes built after it.
  P->point(4, 4)[0] = std::numeric_limits<float>::quiet_NaN();
  P->updateTrianglesList();
  expectRecherchesPlusProchesCommeParTous(*P, 12, 200);
}

// ---- Areas

TEST(PatchArea, FlatTwoByThreePatchHasAreaSix) {
  auto P = patchGenere(testsupport::PlanVertical(2, 3), 4, 5);
  EXPECT_NEAR(P->superficie(true), 6.0f, 1e-5f);
  EXPECT_NEAR(P->superficie(false), 6.0f, 1e-5f);
  // Margins count only when asked for.
  auto M = patchGenere(testsupport::PlanVertical(2, 3), 4, 5, marge(0.5f), marge(0.5f), marge(0.5f), marge(0.5f));
  EXPECT_NEAR(M->superficie(false), 6.0f, 1e-5f);
  EXPECT_NEAR(M->superficie(true), 3.0f * 4.0f, 1e-4f);
}

TEST(PatchArea, PatchWhoseOnlyCellRowIsAMarginHasNoAreaWithoutMargins) {
  t_patch P(0, 1);
  P.f_infoRecouvrementBas = marge(1);
  P.f_tailleMaillageForS = 2;
  P.f_tailleMaillageForT = 3;
  P.f_vertex = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  P.updateTrianglesList();
  ASSERT_EQ(P.f_triangles.size(), 4u);
  EXPECT_NEAR(P.superficie(true), 2.0f, 1e-6f);
  EXPECT_EQ(P.superficie(false), 0.0f);
  EXPECT_EQ(P.superficieAuDessusEtAuDessousDe(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            0.0f);
}

TEST(PatchArea, TrianglesBetweenFootAndHeadCount) {
  // Vertical plane 4 high and 1 wide; the foot line at z = 1 with upward vectors, the head
  // line at z = 3 with downward vectors: only the cells between count.
  auto P = patchGenere(testsupport::PlanVertical(4, 1), 9, 3);
  t_polygone_3d bordure, bordureVecteurs, corne, corneVecteurs;
  for (float y : {0.0f, 0.5f, 1.0f}) {
    bordure.ajouter({0, y, 1});
    bordureVecteurs.ajouter({0, 0, -1});
    corne.ajouter({0, y, 3});
    corneVecteurs.ajouter({0, 0, -1});
  }
  // Foot: (centre - foot point) . (0, 0, -1) <= 0 means above the foot.
  // Head: (centre - head point) . (0, 0, -1) >= 0 means below the head.
  EXPECT_NEAR(P->superficieAuDessusEtAuDessousDe(&bordure, nullptr, nullptr, &bordureVecteurs, &corne, nullptr,
                                                 nullptr, &corneVecteurs),
              2.0f, 1e-5f);
  EXPECT_NEAR(P->superficieAuDessusEtAuDessousDe(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr),
              4.0f, 1e-5f);
  t_triangleSurface T = P->f_triangles[0];
  T.centreGravite = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
  EXPECT_TRUE(TriangleAuDessousDeCorne(T, &corne, &corneVecteurs));
}

TEST(PatchArea, ZeroFirstEdgeGivesNoArea) {
  const t_vect3 a{1, 1, 1}, c{2, 3, 4};
  t_triangleSurface T;
  T.vertex = {&a, &a, &c};
  EXPECT_EQ(AireTriangleSurface(T), 0.0f);
}

// ---- Display and projection

TEST(PatchDisplay, GridLinesOneRunPerRowAndColumn) {
  auto P = patchGenere(testsupport::PlanVertical(2, 2), 4, 3, marge(0.1f), kSans, marge(0.1f), kSans);
  // 5 x 4 points with the margins, 4 x 3 without.
  t_3dFilaire avec, sans;
  P->drawSurface2(avec, true);
  P->drawSurface2(sans, false);
  EXPECT_EQ(avec.f_Noeuds.Count(), 20);
  EXPECT_EQ(avec.f_Mailles.Count(), 5 + 4);
  EXPECT_EQ(sans.f_Noeuds.Count(), 12);
  ASSERT_EQ(sans.f_Mailles.Count(), 4 + 3);
  // The first column line runs up the luff from the foot.
  ASSERT_EQ(sans.f_Mailles.GET_count(4), 4);
  expectNear3(sans.f_Noeuds.get_element(sans.f_Mailles.GET_valeur(4, 0)), {0, 0, 0});
  expectNear3(sans.f_Noeuds.get_element(sans.f_Mailles.GET_valeur(4, 3)), {0, 0, 2});
}

TEST(PatchDisplay, TrianglesAsClosedLoops) {
  auto P = patchGenere(testsupport::PlanVertical(2, 2), 3, 3, marge(0.1f));
  t_3dFilaire avec, sans;
  P->drawSurface3(avec, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  P->drawSurface3(sans, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(avec.f_Mailles.Count(), 12);
  EXPECT_EQ(sans.f_Mailles.Count(), 8);
  EXPECT_EQ(sans.f_Noeuds.Count(), 24);
  ASSERT_EQ(sans.f_Mailles.GET_count(0), 4);
  EXPECT_EQ(sans.f_Mailles.GET_valeur(0, 0), 2);
  EXPECT_EQ(sans.f_Mailles.GET_valeur(0, 1), 1);
  EXPECT_EQ(sans.f_Mailles.GET_valeur(0, 2), 0);
  EXPECT_EQ(sans.f_Mailles.GET_valeur(0, 3), 2);
}

TEST(PatchProjection, GridPointsMoveAlongZOntoTheMesh) {
  auto P = patchGenere(testsupport::PlanHorizontal(1, 1), 3, 3);
  // One facet at z = 2 covering the lower-left half of the patch (x + y <= 1.2).
  projeterSurFacette(*P, {0, 0, 2}, {1.2f, 0, 2}, {0, 1.2f, 2});
  expectNear3(P->point(0, 0), {0, 0, 2});
  expectNear3(P->point(1, 1), {0.5f, 0.5f, 2});
  expectNear3(P->point(2, 2), {1, 1, 0});  // outside the facet: stays
  // Triangles are left for the owner to rebuild.
  EXPECT_FLOAT_EQ(P->f_triangles[0].centreGravite[2], 0);
}

}  // namespace surface_patch_test
