/*
 * Checks how a triangulated patch surface finds the point where a line meets it, on planes, a
 * paraboloid, a fold and a cylinder whose answers follow from their equations. Most tests build a
 * surface from the fixtures, send lines at it and compare the point, the triangle and the on-mould
 * flag with the expected ones. A search outside multithread mode leaves its triangle in the
 * surface as the starting hint of the next, so the order of calls inside a test matters: the first
 * one often serves to build the mesh and plant that hint. Counters in f_debug, mostly read as
 * differences, show which route gave the answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace surface_trimora_test {

using testsupport::OptionsSurfaceTest;
using testsupport::SurfaceTest;
using testsupport::t_surface_test;

namespace {

constexpr float kTol = 1e-4f;  // on points of metre-size surfaces
// The point handed back when a search fails. It is also an ordinary coordinate, so the found flag
// has to be checked beside it.
const t_vect3 kNonTrouve{-1, -1, -1};
// The starting points used with this direction have x > 0, so on the plane x = 0 the expected hit
// is the starting point with its x set to 0.
const t_vect3 kVersX{-1, 0, 0};

// The tolerance applies to each coordinate separately, not to the distance between the points; a
// tolerance of 0 demands equal values.
void expectNear3(const t_vect3& a, const t_vect3& b, float tol = kTol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

// nS and nT count points per patch, so a patch has one cell fewer in each direction: the cylinder
// test gets its 15 chords from 3 patches of 6 points, 3 * (6 - 1). Margins keep their defaults
// unless a test sets them afterwards.
OptionsSurfaceTest options(int32_t nbH, int32_t nbV, int32_t nS, int32_t nT) {
  OptionsSurfaceTest o;
  o.nbPatchHorizontaux = nbH;
  o.nbPatchVerticaux = nbV;
  o.nS = nS;
  o.nT = nT;
  return o;
}

// The vertical plane x = 0, 4 x 4, as a grid of 2 x 2 patches.
std::unique_ptr<t_surface_test> plan(int32_t nbH = 2, int32_t nbV = 2, int32_t n = 5) {
  // Returned before its mesh is computed: the first search does that, and the invalidation test
  // counts on it when it expects one computation after one search.
  return SurfaceTest(testsupport::PlanVertical(4, 4), options(nbH, nbV, n, n));
}

// A vertical part (x = 0, y 0..4, z 0..2) over a horizontal flap at z = 0 that runs back
// to x = -2 and widens to y -2..6: a line along X beside the vertical part and under the
// flap's wide end meets nothing, and the triangle nearest it is parallel to it.
testsupport::FonctionSurface pli() {
  // S runs from the flap's far edge up to the top. At S = 0, a is 1 and y = 8T - 2, hence -2..6 at
  // x = -2; at S = 0.25, a is 0.5, giving x = -1 and y = -1..5. As S nears 0.5, a tends to 0 and
  // the flap closes on (0, 4T, 0), where the vertical part begins, so the surface has a fold but
  // no gap.
  return [](double S, double T) {
    if (S < 0.5) {
      const double a = (0.5 - S) / 0.5;
      return t_vect3{float(-2 * a), float(4 * T + (4 * T - 2) * a), 0};
    }
    return t_vect3{0, float(4 * T), float((S - 0.5) * 4)};
  };
}

// Outcome of one search, starting in the state of a miss. The triangle belongs to the patches of
// the searched surface, so it must not be used once that surface is rebuilt or destroyed.
struct Recherche {
  bool trouve = false;
  t_vect3 point{};
  ptr_triangleSurface triangle = nullptr;
  // Separates a point lying on a triangle from one on the extended plane of the nearest triangle;
  // both count as found.
  bool surMoule = false;
};

// plusProche turns on the fallback to the plane of the nearest triangle, and exclure leaves margin
// triangles out. The default threshold is so large that it refuses nothing on these metre-size
// shapes.
Recherche chercher(t_surface_trimora& S, const t_vect3& A, const t_vect3& u, bool plusProche = true,
                   bool exclure = false, float seuil = 1e10f) {
  Recherche r;
  ptr_triangleSurface mt = nullptr;
  // With multithread mode off, the surface's own hint is read and updated; mt is there to fill the
  // last parameter.
  r.trouve = S.GetIntersectionLaPlusProche(A, u, r.point, r.triangle, r.surMoule, seuil, plusProche, exclure,
                                           /*p_modeMultiThread=*/false, mt);
  return r;
}

// Edge m runs from vertex m to vertex (m + 1) % 3. The neighbour across it must point back under
// the same index m and run along the edge the other way: for m = 2, this triangle goes from vertex
// 2 to vertex 0, and the neighbour's vertex 2 equals this vertex 0. Vertices are compared by
// value, so two patches may hold separate copies of a shared border point.
void expectLiensReciproques(const t_surface_trimora& S) {
  for (const auto& P : S.f_patch_liste) {
    for (const t_triangleSurface& T : P->f_triangles) {
      for (size_t m = 0; m < 3; ++m) {
        const ptr_triangleSurface N = T.neighbours[m];
        // A null link marks an edge on the outline of the whole grid; the stitching test counts
        // these.
        if (!N) continue;
        ASSERT_EQ(N->neighbours[m], &T) << "patch " << T.idPatch << " triangle " << T.numero << " edge " << m;
        EXPECT_EQ(*N->vertex[m], *T.vertex[(m + 1) % 3]);
        EXPECT_EQ(*N->vertex[(m + 1) % 3], *T.vertex[m]);
      }
    }
  }
}

}  // namespace

// ---- Construction and slots

TEST(SurfaceBase, CreateSetsTheDefaults) {
  t_surface_trimora S;
  EXPECT_EQ(S.f_SurfaceMode, 0);
  EXPECT_FALSE(S.f_isSurfaceProjetee);
  // A squared distance. This default survives a computation when the definition has no owning
  // sail; otherwise the sail's corners replace it, as the threshold test shows.
  EXPECT_FLOAT_EQ(S.f_seuilDistanceCarre, 1.0f);
  EXPECT_EQ(S.f_nbPatchHorizontaux, -1);
  EXPECT_EQ(S.f_nbPatchVerticaux, -1);
  EXPECT_EQ(S.f_currentTriangleSurface, nullptr);
  EXPECT_EQ(S.f_ptr_repartition, nullptr);
  EXPECT_EQ(S.f_factAmpl, 0);
  EXPECT_FALSE(S.f_WithVolume);
  EXPECT_EQ(S.f_maillage3D, nullptr);
  EXPECT_EQ(S.f_maillageVerticales, nullptr);
  ASSERT_NE(S.f_courburePrincipales, nullptr);
  ASSERT_NE(S.f_courburePrincipalesAffichees, nullptr);
  ASSERT_NE(S.f_courburePrincipalesInverses, nullptr);
  EXPECT_EQ(S.f_type_visu_courbures, ELIPSE);
  EXPECT_FLOAT_EQ(S.f_amplituteAffichageCourburesPrincipales, 1.0f);
  EXPECT_FLOAT_EQ(S.f_ScaleAffichageCourburesGauss, 1.0f);
  EXPECT_FLOAT_EQ(S.f_maxAffichageCourburesGauss, 0.005f);
  EXPECT_TRUE(S.f_AffichageCourburesGaussSmoothed);
  EXPECT_EQ(S.f_modeCouleurAffichageCourburesGauss, 4);
  EXPECT_FLOAT_EQ(S.f_distanceMaxPourDiffPanelMoule, -1.0f);
  EXPECT_EQ(S.f_modePonderation, 1);
  EXPECT_FLOAT_EQ(S.f_headPennantLength, 0);
  EXPECT_FLOAT_EQ(S.f_recouvrementMaillageBordure, -1.0f);
  EXPECT_FLOAT_EQ(S.f_recouvrementMaillageTetiere, -1.0f);
  EXPECT_FLOAT_EQ(S.f_recouvrementMaillageGuindant, -1.0f);
  EXPECT_EQ(S.f_debug.nbIntersectionAppele, 0);
  EXPECT_EQ(S.f_debug.nbIterationRechercheBrutale, 0);
}

TEST(SurfaceBase, AbstractSlotsRaiseAndExportsDoNothing) {
  t_surface_trimora S;
  t_polygone_3d poly;
  int32_t a = 0, b = 0;
  float s = 0;
  bool out = false;
  t_bicubicSurfPoint bp;
  // The number printed on failure is the position in this list, counted from 0, so an entry
  // inserted in the middle shifts the numbers after it.
  const std::vector<std::function<void()>> abstraits = {
      [&] { S.copie(S); },
      [&] { S.GetContour3D(); },
      [&] { S.GetIndices_coins(); },
      [&] { S.GetMaillage_skelette(); },
      [&] { S.GetMaillage3D(); },
      [&] { S.get_maillageVerticales(); },
      [&] { S.Coord3D(0, 0, 0); },
      [&] { S.intersectionSurfaceDroite({0, 0, 0}, {1, 0, 0}, bp); },
      [&] { S.intersectionContourPlan({1, 0, 0}, {0, 1, 0}, {0, 0, 0}); },
      [&] { S.point_aCondition_perpGu(bp, 1); },
      [&] { S.Surf_Pt_Guindant_a(0.5f, s, a); },
      [&] { S.Surf_Pt_Guindant_a(0.5f); },
      [&] { S.calculNormale(0, 0, 0); },
      [&] { S.cote_z(0, 0, out); },
      [&] { S.remplir_Poly3D_avec_contour_sans_guindant(poly); },
      [&] { S.FillListPointSurfaceUsingVerticals(a, b, nullptr, nullptr, false); },
      [&] { S.FillListPointSurfaceUsingHorizontals(a, b, nullptr, nullptr, false); },
  };
  for (size_t i = 0; i < abstraits.size(); ++i) {
    // Caught slot by slot, so that one which fails to raise is reported and the remaining ones
    // still run.
    try {
      abstraits[i]();
      ADD_FAILURE() << "slot " << i << " did not raise";
    } catch (const EAbstractError& e) {
      EXPECT_STREQ(e.what(), "Abstract Error");
    }
  }
  EXPECT_NO_THROW(S.ExportSurfaceTriangle("unused.txt"));
  EXPECT_NO_THROW(S.ExportSurfaceTriangle2("unused.txt"));
}

TEST(SurfaceBase, PatchesAreStoredRowByRowWithTheirIndex) {
  // Three columns and two rows: the index is row * 3 + column, so row 1, column 2 is patch 5, and
  // its left edge lies at y = 2 * 4 / 3.
  auto S = plan(3, 2);
  // The patches do not exist until something computes the surface; this search does it.
  ASSERT_TRUE(chercher(*S, {1, 2, 2}, kVersX).trouve);
  ASSERT_EQ(S->NbPatchs(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(S->GetPatch(i)->f_id, i);
    for (const t_triangleSurface& T : S->GetPatch(i)->f_triangles) ASSERT_EQ(T.idPatch, i);
  }
  // Patch (row 1, column 2) covers z 2..4 and y 8/3..4.
  const t_polygone_3d* coins = S->GetPatch(5)->CoinsContour();
  expectNear3(coins->Items()[0], {0, 8.0f / 3, 2});
  // Six is one past the last index: it must raise rather than give back a null patch.
  EXPECT_THROW(S->GetPatch(6), EListError);
}

TEST(SurfaceLinks, StitchingLinksNeighbouringPatchesBothWays) {
  // Unequal point counts in S and T, and unequal patch counts, make a swap of the two directions
  // show up. The margins check that stitching also holds where patches are extended.
  OptionsSurfaceTest o = options(3, 2, 5, 4);
  o.margeBas = o.margeHaut = o.margeGauche = o.margeDroite = 0.2f;
  t_surface_test S(testsupport::Paraboloide(4, 3, 0.4), o);
  S.CalculerSurface();
  expectLiensReciproques(S);
  // Only the outline of the whole grid is left unlinked.
  int32_t bords = 0;
  // An outline cell has one edge on the border, so unlinked edges can be compared with cells along
  // the four sides.
  for (const auto& P : S.f_patch_liste)
    for (const t_triangleSurface& T : P->f_triangles)
      for (auto N : T.neighbours) bords += N == nullptr;
  // Sizes are read from the patches themselves, which keeps the formula right whatever the margins
  // add. Patches c are the bottom row and patches r * 3 the first column. With 5 by 4 points per
  // patch, the bottom has 3 * 3 = 9 cells and the side 2 * 4 = 8, giving 2 * 9 + 2 * 8 = 34
  // unlinked edges.
  int32_t cellulesBas = 0, cellulesCote = 0;
  for (int32_t c = 0; c < 3; ++c) cellulesBas += S.GetPatch(c)->f_tailleMaillageForT - 1;
  for (int32_t r = 0; r < 2; ++r) cellulesCote += S.GetPatch(r * 3)->f_tailleMaillageForS - 1;
  EXPECT_EQ(bords, 2 * cellulesBas + 2 * cellulesCote);
}

// ---- Nearest intersection

TEST(SurfaceSearch, NearestIntersectionCases) {
  struct Cas {
    std::string nom;
    t_vect3 A, u;
    bool plusProche;
    bool trouve;
    t_vect3 point;
    bool surMoule;
  };
  // The sail covers y 0..4, so the line at y = 6 passes beside it. It still crosses the plane x =
  // 0 at (0, 6, 2), which the fallback reports as found but not on the mould. A direction along z
  // runs parallel to that plane, and a zero direction defines no line, so both fail even with the
  // fallback on.
  const Cas cas[] = {
      {"hit", {3, 1.5f, 2.5f}, kVersX, true, true, {0, 1.5f, 2.5f}, true},
      {"miss, fallback on: plane of the nearest triangle", {5, 6, 2}, kVersX, true, true, {0, 6, 2}, false},
      {"miss, fallback off", {5, 6, 2}, kVersX, false, false, kNonTrouve, false},
      {"parallel to the nearest triangle", {5, 6, 2}, {0, 0, 1}, true, false, kNonTrouve, false},
      {"zero direction", {3, 1.5f, 2.5f}, {0, 0, 0}, true, false, kNonTrouve, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new surface per case, so that no hint is carried over from the case before.
    auto S = plan();
    const Recherche r = chercher(*S, c.A, c.u, c.plusProche);
    EXPECT_EQ(r.trouve, c.trouve);
    expectNear3(r.point, c.point);
    EXPECT_EQ(r.surMoule, c.surMoule);
    EXPECT_EQ(r.triangle != nullptr, c.trouve);
    // The stored hint follows the result in both directions: a miss sets it to null.
    EXPECT_EQ(S->f_currentTriangleSurface, r.triangle);
  }
}

TEST(SurfaceSearch, FarHintMakesTheWalkGiveUpAndTheBruteForceFindIt) {
  auto S = SurfaceTest(testsupport::PlanVertical(4, 4), options(1, 1, 60, 60));
  // Plants the hint in the corner opposite to the next target.
  ASSERT_TRUE(chercher(*S, {1, 0.05f, 0.05f}, kVersX).trouve);
  const t_debug_surface_variable avant = S->f_debug;
  const Recherche r = chercher(*S, {1, 3.95f, 3.9f}, kVersX);
  ASSERT_TRUE(r.trouve);
  EXPECT_TRUE(r.surMoule);
  expectNear3(r.point, {0, 3.95f, 3.9f});
  // The points lie about 57 cells apart in each direction (3.9 * 59 / 4), far more than the walk
  // may cover. 26 is the number of steps counted when it gives up, so a change to the step limit
  // changes this value.
  EXPECT_EQ(S->f_debug.nbIterationTriangle - avant.nbIterationTriangle, 26);
  EXPECT_GT(S->f_debug.nbIterationRechercheBrutale, avant.nbIterationRechercheBrutale);
  EXPECT_EQ(S->f_debug.nbPatchParcoursus - avant.nbPatchParcoursus, 1);
  EXPECT_EQ(S->f_debug.nbIntersectionAppele - avant.nbIntersectionAppele, 1);
  // The brute force must also update the patch's own hint, not just the surface's.
  EXPECT_EQ(S->GetPatch(0)->f_currentTrianglePatch, r.triangle);
}

TEST(SurfaceSearch, SinglePatchBruteForceTriesThatPatch) {
  // Nothing can rank the patch (the point threshold refuses it and the hint is nil), so the
  // walk starts from the ranking's middle triangle; a far line then needs the brute force.
  auto S = SurfaceTest(testsupport::PlanVertical(4, 4), options(1, 1, 60, 60));
  // Computes the mesh without searching, so the hint is still null when the search starts.
  S->CalculerSurface();
  // With the fallback off, a point can be found here only by a real hit on a triangle.
  const Recherche r = chercher(*S, {1, 3.95f, 3.9f}, kVersX, /*plusProche=*/false, false, /*seuil=*/1e-6f);
  ASSERT_TRUE(r.trouve);
  EXPECT_TRUE(r.surMoule);
  EXPECT_EQ(S->f_debug.nbPatchParcoursus, 1);
}

TEST(SurfaceSearch, MultithreadModeLeavesEveryStoredHintAlone) {
  auto S = plan();
  // This ordinary search builds the mesh and leaves a hint in patch 0; the calls below must find
  // both unchanged.
  ASSERT_TRUE(chercher(*S, {1, 0.5f, 0.5f}, kVersX).trouve);
  const ptr_triangleSurface hint = S->f_currentTriangleSurface;
  std::vector<ptr_triangleSurface> hintsPatchs;
  for (const auto& P : S->f_patch_liste) hintsPatchs.push_back(P->f_currentTrianglePatch);
  for (bool depuisHint : {false, true}) {
    // In this mode the caller's pointer carries the hint in and the found triangle out. The loop
    // starts it once from null and once from the stored hint; both must reach patch 3, which holds
    // y and z above 2.
    ptr_triangleSurface mt = depuisHint ? hint : nullptr;
    t_vect3 X;
    ptr_triangleSurface T = nullptr;
    bool surMoule = false;
    ASSERT_TRUE(S->GetIntersectionLaPlusProche({1, 3.5f, 3.5f}, kVersX, X, T, surMoule, 1e10f, true, false,
                                               /*p_modeMultiThread=*/true, mt));
    EXPECT_TRUE(surMoule);
    expectNear3(X, {0, 3.5f, 3.5f});
    EXPECT_EQ(mt, T);
    EXPECT_EQ(T->idPatch, 3);
    EXPECT_EQ(S->f_currentTriangleSurface, hint);
    for (size_t i = 0; i < hintsPatchs.size(); ++i) EXPECT_EQ(S->f_patch_liste[i]->f_currentTrianglePatch, hintsPatchs[i]);
  }
}

TEST(SurfaceSearch, WalkCrossesPatchBordersThroughTheStitching) {
  // Eight points give 7 cells per 2-metre patch, about 0.29 each, so the second target is only two
  // or three cells away in each direction and within reach of the walk.
  auto S = plan(2, 2, 8);
  const Recherche premier = chercher(*S, {1, 1.7f, 1.6f}, kVersX);
  ASSERT_TRUE(premier.trouve);
  EXPECT_EQ(premier.triangle->idPatch, 0);
  const t_debug_surface_variable avant = S->f_debug;
  // Across the vertical and the horizontal border.
  const Recherche r = chercher(*S, {1, 2.3f, 2.4f}, kVersX);
  ASSERT_TRUE(r.trouve);
  EXPECT_EQ(r.triangle->idPatch, 3);
  expectNear3(r.point, {0, 2.3f, 2.4f});
  // With no further patch tried and no brute force, the links between patches are the only way
  // from patch 0 to patch 3.
  EXPECT_EQ(S->f_debug.nbPatchParcoursus, avant.nbPatchParcoursus);
  EXPECT_EQ(S->f_debug.nbIterationRechercheBrutale, avant.nbIterationRechercheBrutale);
}

TEST(SurfaceSearch, NeighbouringProjectionWalksOnlyAFewSteps) {
  auto S = SurfaceTest(testsupport::Paraboloide(4, 3, 0.4), options(3, 3, 10, 10));
  // out starts as true, so the check below proves that the call wrote it. It has the opposite
  // sense of found.
  bool out = true, surMoule = false;
  const t_vect3 P1 = S->Point_SurfaceLePlusProche({2, 1.2f, 2.1f}, kVersX, out, surMoule, 1e10f, true);
  ASSERT_FALSE(out);
  const ptr_triangleSurface premier = S->f_currentTriangleSurface;
  ASSERT_NE(premier, nullptr);
  const int32_t pas = S->f_debug.nbIterationTriangle;
  // The grid has 27 cells each way, about 0.11 in y and 0.15 in z, so a shift of 0.05 and 0.02
  // leads to the same triangle or one close by.
  const t_vect3 P2 = S->Point_SurfaceLePlusProche({2, 1.25f, 2.12f}, kVersX, out, surMoule, 1e10f, true);
  ASSERT_FALSE(out);
  EXPECT_TRUE(surMoule);
  EXPECT_LE(S->f_debug.nbIterationTriangle - pas, 3);
  EXPECT_GE(S->f_debug.nbIterationTriangle - pas, 1);
  // Taken from zero, not as a difference: the first projection, which had no hint, must also have
  // managed without the brute force.
  EXPECT_EQ(S->f_debug.nbIterationRechercheBrutale, 0);
  EXPECT_NEAR(P1[1], 1.2f, kTol);
  EXPECT_NEAR(P2[2], 2.12f, kTol);
}

TEST(SurfaceSearch, HintedWalkAndBruteForceAgreeOnASweep) {
  // Two routes to one answer: the walk carried from point to point and every patch tried.
  auto S = SurfaceTest(testsupport::Paraboloide(4, 3, 0.4), options(3, 4, 7, 6));
  S->CalculerSurface();
  for (int32_t i = 0; i < 200; ++i) {
    // 37 and 200 share no factor, so y takes each of its 200 values once while z climbs by about
    // 0.02. Successive points jump 0.54 in y, or 2.36 back when the remainder wraps, which
    // exercises short and long moves of the hint. Both coordinates stay inside the 3 by 4 outline.
    const float y = 0.05f + 2.9f * float((i * 37) % 200) / 200, z = 0.05f + 3.9f * float(i) / 200;
    const Recherche r = chercher(*S, {2, y, z}, kVersX);
    ASSERT_TRUE(r.trouve);
    ASSERT_TRUE(r.surMoule);
    // Stays true if no patch meets the line, which the check after the loop reports.
    bool erreur = true;
    for (const auto& P : S->f_patch_liste) {
      int32_t n = 0;
      ptr_triangleSurface T = nullptr;
      const t_vect3 X = P->intersectWithLine2_all({2, y, z}, kVersX, erreur, n, T, false);
      // Stops at the first patch that is hit; a line on a shared border could meet two patches at
      // the same point.
      if (!erreur) {
        expectNear3(r.point, X, 1e-5f);
        break;
      }
    }
    EXPECT_FALSE(erreur);
    // The mesh lies within the chord error of the paraboloid.
    const double u = 2 * double(y) / 3 - 1;
    // u maps y 0..3 onto -1..1, so y = 1.5 gives the full depth 0.4. Chords 0.2 wide stray from
    // the curve by at most about 0.0018, well under the tolerance.
    EXPECT_NEAR(r.point[0], 0.4 * (1 - u * u), 0.01);
  }
}

TEST(SurfaceSearch, ExcludedMarginsAreNotHit) {
  OptionsSurfaceTest o = options(2, 2, 5, 5);
  // Extends the mesh below the sail to z = -0.5, so z = -0.25 crosses the middle of the margin.
  o.margeBas = 0.5f;
  auto S = SurfaceTest(testsupport::PlanVertical(4, 4), o);
  // The line meets only the bottom margin (z = -0.25).
  const Recherche avec = chercher(*S, {1, 1, -0.25f}, kVersX, false, false);
  EXPECT_TRUE(avec.trouve);
  EXPECT_TRUE(avec.triangle->isTriangleMarge);
  // The previous search left the margin triangle as the hint, so the exclusion must hold even when
  // the walk starts on the very triangle it has to refuse.
  const Recherche sans = chercher(*S, {1, 1, -0.25f}, kVersX, false, true);
  EXPECT_FALSE(sans.trouve);
}

// ---- Line intersection

TEST(SurfaceLine, IntersectionWithDistanceThreshold) {
  auto S = plan();
  t_vect3 X;
  ptr_triangleSurface T = nullptr;
  // A threshold of 0 switches the distance test off: this hit lies 3 from the point and is
  // accepted.
  ASSERT_TRUE(S->intersectionSurfaceDroite({3, 1, 3}, kVersX, X, T, 0, false));
  expectNear3(X, {0, 1, 3});
  EXPECT_EQ(S->f_currentTriangleSurface, T);
  // The hit lies 9 (squared) from the point: beyond a threshold of 4.
  EXPECT_FALSE(S->intersectionSurfaceDroite({3, 1, 3}, kVersX, X, T, 4, false));
  expectNear3(X, kNonTrouve, 0);
  EXPECT_EQ(T, nullptr);
  // A refused hit clears the hint too, so the next call starts without one; its hit lies 1 from
  // the point and passes the same threshold.
  EXPECT_EQ(S->f_currentTriangleSurface, nullptr);
  EXPECT_TRUE(S->intersectionSurfaceDroite({1, 1, 3}, kVersX, X, T, 4, false));
  // A miss falls back on the plane of the nearest triangle.
  EXPECT_TRUE(S->intersectionSurfaceDroite({1, 5, 3}, kVersX, X, T, 0, false));
  expectNear3(X, {0, 5, 3});
  EXPECT_FALSE(S->intersectionSurfaceDroite({1, 5, 3}, {0, 0, 0}, X, T, 0, false));
}

// ---- Projection, normal, polylines

TEST(SurfaceProjection, NormalOfTheTriangleMetAlongX) {
  // The plane x = z / 2.
  auto f = [](double S, double T) { return t_vect3{float(S), float(T * 2), float(S * 2)}; };
  auto S = SurfaceTest(f, options(2, 2, 4, 4));
  // The normal is proportional to (1, 0, -1/2), whose length is sqrt(1.25), so its x is 0.894 and
  // its z -0.447 up to a common sign. The absolute value and the product n[0] * n[2] = -0.4 do not
  // depend on which way the triangle faces.
  const t_vect3 n = S->CalculNormaleLocaleApprox({3, 1, 1});
  const float attendu = 1 / std::sqrt(1.25f);
  EXPECT_NEAR(std::fabs(n[0]), attendu, kTol);
  EXPECT_NEAR(n[0] * n[2], -attendu * attendu / 2, kTol);
  // Asking for a normal is enough to get the surface computed.
  EXPECT_TRUE(S->f_surface_is_OK);

  auto P = SurfaceTest(pli(), options(2, 2, 5, 5));
  // The line passes 0.3 under the flap and the nearest triangle is parallel to it, so even the
  // fallback has no plane to cut. The X axis is then the default normal, expected exactly.
  expectNear3(P->CalculNormaleLocaleApprox({-3, 5.5f, -0.3f}), {1, 0, 0}, 0);
}

TEST(SurfaceProjection, PolylineWithOnePointOffTheSail) {
  auto S = SurfaceTest(pli(), options(2, 2, 5, 5));
  t_polygone_3d poly;
  poly.ajouter({1, 1, 1});
  // Placed in the middle, so the test also shows that a failed point does not stop the projection
  // of those after it.
  poly.ajouter({-3, 5.5f, -0.3f});
  poly.ajouter({2, 3, 1.5f});
  // One entry too many on purpose: the call must fit the list to the number of points. The second
  // polyline reuses the list and shrinks it to two.
  std::vector<ptr_triangleSurface> triangles{nullptr, nullptr, nullptr, nullptr};
  EXPECT_FALSE(S->ProjeterPoly3DSurSurface(poly, triangles));
  ASSERT_EQ(triangles.size(), 3u);
  EXPECT_NE(triangles[0], nullptr);
  EXPECT_EQ(triangles[1], nullptr);
  EXPECT_NE(triangles[2], nullptr);
  expectNear3(poly.Items()[0], {0, 1, 1});
  // A point that cannot be projected keeps its coordinates unchanged, while the others are moved
  // and the call as a whole returns false.
  expectNear3(poly.Items()[1], {-3, 5.5f, -0.3f}, 0);
  expectNear3(poly.Items()[2], {0, 3, 1.5f});

  t_polygone_3d surVoile;
  surVoile.ajouter({1, 1, 1});
  surVoile.ajouter({1, 2, 1.2f});
  EXPECT_TRUE(S->ProjeterPoly3DSurSurface(surVoile, triangles));
  EXPECT_EQ(triangles.size(), 2u);
}

TEST(SurfaceProjection, ShortOverloadReportsOutAndOnMould) {
  auto S = plan();
  bool out = true, surMoule = false;
  expectNear3(S->Point_SurfaceLePlusProche({2, 1, 1}, kVersX, out, surMoule, 1e10f, false), {0, 1, 1});
  EXPECT_FALSE(out);
  EXPECT_TRUE(surMoule);
  // y = 9 is off the sail and the fallback is off. Both flags still hold the values of the
  // successful call, so the checks below show that a miss rewrites them.
  expectNear3(S->Point_SurfaceLePlusProche({2, 9, 1}, kVersX, out, surMoule, 1e10f, false), kNonTrouve, 0);
  EXPECT_TRUE(out);
  EXPECT_FALSE(surMoule);
}

// ---- Rebuilds

TEST(SurfaceRebuild, InvalidationRebuildsOnceAndClearsTheHintFirst) {
  auto S = plan();
  ASSERT_TRUE(chercher(*S, {1, 1, 1}, kVersX).trouve);
  EXPECT_EQ(S->nbCalculs, 1);
  // The first computation started with no patches; this is the reference for the opposite check
  // after the rebuild.
  EXPECT_FALSE(S->patchsAuCalcul);
  ASSERT_NE(S->f_currentTriangleSurface, nullptr);
  const int64_t reconstructions = S->f_nbReconstructions;
  // Only marks the surface as stale; the computation waits for the next search.
  S->toutInvalider();
  EXPECT_FALSE(S->f_surface_is_OK);
  EXPECT_FALSE(S->f_surface_basic_for_display_is_OK);
  const Recherche r = chercher(*S, {1, 3, 3}, kVersX);
  ASSERT_TRUE(r.trouve);
  EXPECT_EQ(S->nbCalculs, 2);
  // The hint points into the triangles of the old patches, so it has to be null before they are
  // replaced, or the next walk would start from a destroyed triangle.
  EXPECT_TRUE(S->indiceNulAuCalcul);
  EXPECT_TRUE(S->patchsAuCalcul);  // the hint was cleared while the old patches still existed
  EXPECT_EQ(S->f_nbReconstructions, reconstructions + 1);
  ASSERT_TRUE(chercher(*S, {1, 2, 3}, kVersX).trouve);
  // A further search on a valid surface must reuse the mesh.
  EXPECT_EQ(S->nbCalculs, 2);
}

TEST(SurfaceRebuild, SurfaceWithoutPatchesFindsNothing) {
  // With no patch there is no nearest triangle either, so even the fallback comes back empty, and
  // the normal takes its X-axis default.
  auto S = SurfaceTest(testsupport::PlanVertical(4, 4), options(0, 0, 5, 5));
  for (bool plusProche : {false, true}) {
    const Recherche r = chercher(*S, {1, 1, 1}, kVersX, plusProche);
    EXPECT_FALSE(r.trouve);
    expectNear3(r.point, kNonTrouve, 0);
  }
  t_vect3 X;
  ptr_triangleSurface T = nullptr;
  EXPECT_FALSE(S->intersectionSurfaceDroite({1, 1, 1}, kVersX, X, T, 0, false));
  expectNear3(S->CalculNormaleLocaleApprox({1, 1, 1}), {1, 0, 0}, 0);
  t_polygone_3d poly;
  poly.ajouter({1, 1, 1});
  std::vector<ptr_triangleSurface> triangles;
  EXPECT_FALSE(S->ProjeterPoly3DSurSurface(poly, triangles));
}

TEST(SurfaceRebuild, ThresholdComesFromTheOwningSailCorners) {
  // A definition without a parent gives no corners to measure, so the threshold keeps its default
  // of 1.
  t_definition_surface_coons sansProprietaire;
  auto S = plan();
  S->SetDefinition_surface(&sansProprietaire);
  S->CalculerSurface();
  EXPECT_FLOAT_EQ(S->seuilDistanceCarre(), 1.0f);

  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailStream()));
  t_definition_surface_coons definition;
  definition.Setparent(&voile);
  S->SetDefinition_surface(&definition);
  // Makes the next search compute again, this time with the owning sail in place.
  S->toutInvalider();
  ASSERT_TRUE(chercher(*S, {1, 1, 1}, kVersX).trouve);
  // Tack (0, 0, 0), clew (-5, 0, 0).
  EXPECT_FLOAT_EQ(S->seuilDistanceCarre(), 25.0f / 10000);
}

TEST(SurfaceCopy, TransferSharesTheDefinitionAndCopiesTheSettings) {
  // The settings below mostly take values that differ from a new surface's, so that a field left
  // out of the transfer shows up in the target.
  auto source = plan();
  t_definition_surface_coons definition;
  t_liste_reels repartition;
  source->SetDefinition_surface(&definition);
  source->f_ptr_repartition = &repartition;
  source->f_parent = &definition;
  source->f_type_visu_courbures = LOSANGE;
  source->f_amplituteAffichageCourburesPrincipales = 2;
  source->f_ScaleAffichageCourburesGauss = 3;
  source->f_OffsetAffichageCourburesGauss = 4;
  source->f_minAffichageCourburesGauss = 5;
  source->f_maxAffichageCourburesGauss = 6;
  source->f_AffichageCourburesGaussSmoothed = false;
  source->f_modeCouleurAffichageCourburesGauss = 2;
  source->f_distanceMaxPourDiffPanelMoule = 0.3f;
  source->f_isSurfaceProjetee = true;
  source->f_factAmpl = 7;
  source->f_WithVolume = true;
  source->f_AmMoule = {1, 2, 3};
  source->f_CoMoule = {4, 5, 6};
  source->f_SurfaceMode = 2;
  source->f_modePonderation = 3;
  source->f_headPennantLength = 0.4f;
  source->f_recouvrementMaillageBordure = 0.1f;
  source->f_recouvrementMaillageTetiere = 0.2f;
  source->f_recouvrementMaillageGuindant = 0.3f;
  // Gives the source a mesh, a hint and a non-zero call counter, to separate what is transferred
  // from what stays behind.
  ASSERT_TRUE(chercher(*source, {1, 1, 1}, kVersX).trouve);
  source->f_maillage3D = std::make_unique<t_elt3d_complexe>();
  source->f_maillage3D_is_Ok = true;

  auto cible = plan();
  cible->transfererFrom(*source);
  // The same address is expected: definition, distribution list and parent are shared, not cloned,
  // and must outlive their use by both surfaces.
  EXPECT_EQ(cible->Definition_surface(), &definition);
  EXPECT_EQ(cible->f_ptr_repartition, &repartition);
  EXPECT_EQ(cible->f_parent, &definition);
  EXPECT_EQ(cible->f_type_visu_courbures, LOSANGE);
  EXPECT_FLOAT_EQ(cible->f_amplituteAffichageCourburesPrincipales, 2);
  EXPECT_FLOAT_EQ(cible->f_ScaleAffichageCourburesGauss, 3);
  EXPECT_FLOAT_EQ(cible->f_OffsetAffichageCourburesGauss, 4);
  EXPECT_FLOAT_EQ(cible->f_minAffichageCourburesGauss, 5);
  EXPECT_FLOAT_EQ(cible->f_maxAffichageCourburesGauss, 6);
  EXPECT_FALSE(cible->f_AffichageCourburesGaussSmoothed);
  EXPECT_EQ(cible->f_modeCouleurAffichageCourburesGauss, 2);
  EXPECT_FLOAT_EQ(cible->f_distanceMaxPourDiffPanelMoule, 0.3f);
  EXPECT_TRUE(cible->f_isSurfaceProjetee);
  EXPECT_EQ(cible->f_nbPatchHorizontaux, 2);
  EXPECT_EQ(cible->f_nbPatchVerticaux, 2);
  EXPECT_EQ(cible->f_currentIdPatch, source->f_currentIdPatch);
  EXPECT_FLOAT_EQ(cible->f_factAmpl, 7);
  EXPECT_TRUE(cible->f_WithVolume);
  EXPECT_EQ(cible->f_AmMoule, (t_vect3{1, 2, 3}));
  EXPECT_EQ(cible->f_CoMoule, (t_vect3{4, 5, 6}));
  EXPECT_EQ(cible->f_SurfaceMode, 2);
  EXPECT_FLOAT_EQ(cible->f_seuilDistanceCarre, source->f_seuilDistanceCarre);
  EXPECT_EQ(cible->f_modePonderation, 3);
  EXPECT_FLOAT_EQ(cible->f_headPennantLength, 0.4f);
  EXPECT_FLOAT_EQ(cible->f_recouvrementMaillageBordure, 0.1f);
  EXPECT_FLOAT_EQ(cible->f_recouvrementMaillageTetiere, 0.2f);
  EXPECT_FLOAT_EQ(cible->f_recouvrementMaillageGuindant, 0.3f);
  EXPECT_EQ(cible->f_debug.nbIntersectionAppele, source->f_debug.nbIntersectionAppele);
  // Computed geometry stays with the source. The target is left stale and without patches, and its
  // hint is null because the source's triangle belongs to the source's patches.
  EXPECT_EQ(cible->f_maillage3D, nullptr);
  EXPECT_FALSE(cible->f_maillage3D_is_Ok);
  EXPECT_FALSE(cible->f_surface_is_OK);
  EXPECT_FALSE(cible->f_surface_basic_for_display_is_OK);
  EXPECT_EQ(cible->f_currentTriangleSurface, nullptr);
  EXPECT_TRUE(cible->f_patch_liste.empty());
}

TEST(SurfaceCopy, ProjectMeshBaseRebuildsAndMarksTheSurface) {
  auto S = plan();
  t_elt3d_complexe vide;
  // An empty mesh suffices, since the base version is expected to compute the surface once and set
  // the flag.
  S->projeterMesh(vide);
  EXPECT_TRUE(S->f_isSurfaceProjetee);
  EXPECT_EQ(S->nbCalculs, 1);
}

TEST(SurfaceSearch, RadialLinesMeetAQuarterCylinderAtItsRadius) {
  // 15 chords over the quarter turn: the mesh lies within 2 (1 - cos 3°) < 0.003 of the radius.
  auto S = SurfaceTest(testsupport::Cylindre(3, 2), options(3, 2, 6, 6));
  for (int32_t i = 0; i <= 40; ++i) {
    // Angles run from 0.9 to 89.1 degrees, which keeps the lines off the two straight edges of the
    // quarter turn; z likewise stays within 0.1..2.9 of a height of 3.
    const double a = (0.01 + 0.98 * i / 40) * 1.5707963267948966;
    const t_vect3 u{float(std::cos(a)), float(std::sin(a)), 0};
    const float z = 0.1f + 2.8f * float(i) / 40;
    // The line starts on the axis, so the distance of the hit from the axis is the radius itself.
    const Recherche r = chercher(*S, {0, 0, z}, u);
    ASSERT_TRUE(r.trouve) << i;
    EXPECT_TRUE(r.surMoule);
    EXPECT_NEAR(std::hypot(r.point[0], r.point[1]), 2.0, 0.003);
    EXPECT_NEAR(r.point[2], z, kTol);
    // The triangle's normal is radial.
    EXPECT_GT(std::fabs(r.triangle->normal[0] * u[0] + r.triangle->normal[1] * u[1]), 0.99f);
  }
}

}  // namespace surface_trimora_test
