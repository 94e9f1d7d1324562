// Placing a sail on its boat geometry: the luff tape correction, the rigid fit of a sail
// triangle onto a geometry triangle, the reef frame, and the attachment modes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "rig/bateau.h"
#include "sail/element/afficher_scripts.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/zone_requetes.h"
#include "sail/zones/rw_StringSail.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace bateau_placement_test {

using namespace testboat;

// Maps the corner numbers used by the fit onto the triangle's fields: 0 tack, 1 head, 2 clew, 3
// peak. The default branch also takes numbers outside 0..3, the same reading the fit itself is
// expected to give them.
t_vect3 coin(const t_triangle& T, int k) {
  switch (k) {
    case 0: return T.amure;
    case 1: return T.drisse;
    case 2: return T.ecoute;
    default: return T.corne;
  }
}

// A sail triangle in its own frame (foot from clew to tack along +X, head towards +Y),
// deliberately asymmetric.
constexpr t_triangle kVoile{{0, 0, 0}, {-0.5f, 9, 0}, {-4, 0, 0}, {-1.5f, 8.5f, 0}};
// A geometry triangle, also asymmetric, with a longer luff.
constexpr t_triangle kGeo{{0.2f, 0.1f, 0}, {-1, 12, 0}, {-4.5f, 0.3f, 0}, {-2, 11.5f, 0}};

// A placement with three different non-zero angles and three different translation components, so
// that a swapped axis or a lost sign shows up in the placed points. The tests compare points
// carried through it instead of matrix entries, which keeps them independent of how the fit builds
// its result.
t_mat44 repereTest() {
  t_mat44 m;
  MatriceTransformation44({0.2f, -0.35f, 0.5f}, {1, 2, -3}, 1, m);
  return m;
}

// ---- Luff tape correction

TEST(DecalerGuindant, TinyOffsetLeavesTheTriangleUnchanged) {
  // Exact equality is meant here: an offset this small must return the input itself, with no
  // rounding from a computation that moves the corners by almost nothing.
  EXPECT_EQ(DecalerGuindantTriangle(kGeo, 1e-7f), kGeo);
  EXPECT_EQ(DecalerGuindantTriangle(kGeo, 0), kGeo);
}

TEST(DecalerGuindant, RightAngledFootMovesTheLuffParallelByTheOffset) {
  // Luff along +Y, foot along -X, head edge leaning aft (sin 0.6 with the luff).
  const t_triangle T{{0, 0, 0}, {0, 10, 0}, {-4, 0, 0}, {-0.6f, 10.8f, 0}};
  // The head edge runs from (0, 10) to (-0.6, 10.8), a unit vector (-0.6, 0.8). To move the luff
  // 0.05 aft, the tack slides 0.05 along the perpendicular foot, while the head slides 0.05 / 0.6
  // = 0.0833 along its own edge and so climbs by 0.0833 * 0.8 = 0.0667, to y = 10.0667.
  const t_triangle D = DecalerGuindantTriangle(T, 0.05f);
  EXPECT_TRUE(PointsProches(D.amure, {-0.05f, 0, 0}, 1e-6f));
  EXPECT_TRUE(PointsProches(D.drisse, {-0.05f, 10 + 0.05f * 0.8f / 0.6f, 0}, 1e-6f));
  // The luff stays parallel: its X does not change along it.
  EXPECT_NEAR(D.drisse[0] - D.amure[0], 0, 1e-6);
  // The clew and the peak are the far ends of the edges along which the luff corners slide. They
  // are not recomputed, hence the exact comparison.
  EXPECT_EQ(D.ecoute, T.ecoute);
  EXPECT_EQ(D.corne, T.corne);
}

// A luff corner slides along the edge next to it by offset / sin(angle with the luff). An edge of
// no length or one parallel to the luff has no usable sine, and then that corner must stay where
// it is while the other one is still corrected.
TEST(DecalerGuindant, DegenerateEdgesLeaveTheirCornerFinite) {
  struct Cas {
    const char* nom;
    t_triangle T;
    bool amureBouge, drisseBouge;
  };
  // The flags tell which luff corner has a usable edge. With the peak on the head, the head edge
  // is null but the foot still moves the tack; with the clew on the tack it is the reverse. A null
  // luff gives no direction to measure either angle from, so both corners stay.
  const Cas cas[] = {
      {"peak on the head", {{0, 0, 0}, {0, 10, 0}, {-4, 0, 0}, {0, 10, 0}}, true, false},
      {"clew on the tack", {{0, 0, 0}, {0, 10, 0}, {0, 0, 0}, {-1, 10, 0}}, false, true},
      {"head edge along the luff", {{0, 0, 0}, {0, 10, 0}, {-4, 0, 0}, {0, 11, 0}}, true, false},
      {"null luff", {{0, 0, 0}, {0, 0, 0}, {-4, 0, 0}, {-1, 1, 0}}, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const t_triangle D = DecalerGuindantTriangle(c.T, 0.05f);
    // Finiteness is checked apart from the movement below, because a NaN coordinate compares as
    // different and would pass for a corner that moved.
    for (int k = 0; k < 4; ++k)
      for (float x : coin(D, k)) EXPECT_TRUE(std::isfinite(x));
    // Comparing the inequality with the flag tests both directions: a corner that should move must
    // change, and one that should stay must be equal to the bit.
    EXPECT_EQ(D.amure != c.T.amure, c.amureBouge);
    EXPECT_EQ(D.drisse != c.T.drisse, c.drisseBouge);
  }
}

// ---- Fitting a sail triangle onto a geometry triangle

TEST(AjustementTriangle, FixedAndOrientationCornersFollowTheThirdCornerTable) {
  // Third corner by fixed corner (row) and orientation corner (column).
  const int troisieme[4][4] = {{1, 2, 1, 2}, {2, 2, 0, 2}, {1, 0, 1, 0}, {2, 2, 0, 2}};
  // The geometry corners are carried into the outer frame once, in B. The fit receives the raw
  // kGeo together with M, so its results have to be compared with B and not with kGeo.
  const t_mat44 M = repereTest();
  t_triangle B;
  for (int k = 0; k < 4; ++k) {
    const t_vect3 p = placer(M, coin(kGeo, k));
    (k == 0 ? B.amure : k == 1 ? B.drisse : k == 2 ? B.ecoute : B.corne) = p;
  }
  // placer maps points, translation included. A direction therefore has to be taken as the
  // difference of two placed points, here the tip and the foot of the local Z axis.
  const t_vect3 normale = [&] {
    t_vect3 u = placer(M, {0, 0, 1}), o = placer(M, {0, 0, 0});
    return t_vect3{u[0] - o[0], u[1] - o[1], u[2] - o[2]};
  }();
  // Sixteen pairs less the four with equal corners leave twelve fits. The diagonal entries of the
  // table are not read here; equal corners have a test of their own.
  for (int f = 0; f < 4; ++f)
    for (int o = 0; o < 4; ++o) {
      if (f == o) continue;
      SCOPED_TRACE(::testing::Message() << "fixed " << f << ", orientation " << o);
      const t_mat44 F = CalculerMatriceAjustementTriangle(M, kGeo, kVoile, f, o);
      // The fixed corner lands on its twin.
      EXPECT_TRUE(PointsProches(placer(F, coin(kVoile, f)), coin(B, f), 1e-4f));
      // The orientation corner on the geometry's edge, at the sail's own edge length.
      const t_vect3 po = placer(F, coin(kVoile, o));
      // The two lengths differ in general because the fit does not stretch the sail. For the luff
      // (fixed 0, orientation 1) the sail has 9.01 and the geometry 11.96, so the sail's head is
      // expected at 0.754 of the way from the geometry's tack to its head.
      const float lSail = distance(coin(kVoile, o), coin(kVoile, f));
      const float lGeo = distance(coin(B, o), coin(B, f));
      t_vect3 attendu;
      for (int k = 0; k < 3; ++k) attendu[k] = coin(B, f)[k] + (coin(B, o)[k] - coin(B, f)[k]) * lSail / lGeo;
      EXPECT_TRUE(PointsProches(po, attendu, 1e-4f));
      // The third corner of the table stays in the geometry's plane, on its side of the edge.
      const int t = troisieme[f][o];
      const t_vect3 pt = placer(F, coin(kVoile, t));
      // Signed side of p relative to the edge from the fixed to the orientation corner: the cross
      // product of the edge with the vector to p, projected on the plane's normal. Its sign flips
      // when p crosses the edge.
      auto cote = [&](const t_vect3& p) {
        const t_vect3 a = coin(B, f), b = coin(B, o);
        const t_vect3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ap{p[0] - a[0], p[1] - a[1], p[2] - a[2]};
        const t_vect3 c{ab[1] * ap[2] - ab[2] * ap[1], ab[2] * ap[0] - ab[0] * ap[2], ab[0] * ap[1] - ab[1] * ap[0]};
        return c[0] * normale[0] + c[1] * normale[1] + c[2] * normale[2];
      };
      // A positive product means both corners lie on the same side. Without this check, a sail
      // turned half a turn about the edge would pass, since it meets the two edge conditions just
      // as well.
      EXPECT_GT(cote(pt) * cote(coin(B, t)), 0);
      // Together with the edge length above, this shows that the fit keeps the sail's own
      // distances from the fixed corner: it turns and moves the sail but does not scale it.
      EXPECT_NEAR(distance(pt, coin(B, f)), distance(coin(kVoile, t), coin(kVoile, f)), 1e-4);
    }
}

TEST(AjustementTriangle, FittedHeadKeepsTheSailLuffLengthOnTheGeometryLuffLine) {
  const t_mat44 M = repereTest();
  const t_vect3 A = placer(M, kGeo.amure), H = placer(M, kGeo.drisse);
  const float luffGeo = distance(A, H);
  // One luff shorter and one longer than the geometry's 11.96. With the head at x = -0.5 the real
  // lengths are 9.01 and 14.01, so the head lands at 0.754 of the geometry luff in the first case
  // and at 1.171, beyond the geometry's head, in the second.
  for (float luffSail : {9.0f, 14.0f}) {
    SCOPED_TRACE(luffSail);
    t_triangle R = kVoile;
    R.drisse = {-0.5f, luffSail, 0};
    const t_mat44 F = CalculerMatriceAjustementTriangle(M, kGeo, R, 0, 1);
    const t_vect3 tete = placer(F, R.drisse);
    t_vect3 attendu;
    // The expected point is extrapolated along the line from A through H, not clamped at H, so a
    // sail that is too long stays on the luff line instead of being shortened.
    for (int k = 0; k < 3; ++k) attendu[k] = A[k] + (H[k] - A[k]) * distance(R.drisse, R.amure) / luffGeo;
    EXPECT_TRUE(PointsProches(tete, attendu, 1e-5f));
    EXPECT_TRUE(PointsProches(placer(F, R.amure), A, 1e-5f));
  }
}

TEST(AjustementTriangle, EqualFixedAndOrientationCornersStillGiveAFiniteFit) {
  const t_mat44 M = repereTest();
  // Using the head as both corners gives an orientation edge of length zero, which cannot be
  // normalised. The result is then not a rigid fit: the clew, 9.66 from the head in the sail's own
  // frame, is expected on the head itself.
  const t_mat44 F = CalculerMatriceAjustementTriangle(M, kGeo, kVoile, 1, 1);
  for (float x : F) EXPECT_TRUE(std::isfinite(x));
  // With no orientation edge the fitted clew collapses onto the fixed head.
  EXPECT_TRUE(PointsProches(placer(F, kVoile.ecoute), placer(M, kGeo.drisse), 1e-5f));
  // Corner numbers outside 0..3 (a damaged file) read as the peak.
  EXPECT_EQ(CalculerMatriceAjustementTriangle(M, kGeo, kVoile, 7, -2), CalculerMatriceAjustementTriangle(M, kGeo, kVoile, 3, 3));
}

TEST(AjustementTriangle, CarriedPointKeepsItsPlaceInTheFrame) {
  // Q lies off the plane through O, U and V. The test needs this, because a point in that plane
  // would be its own mirror image and the last check could not tell the two solutions apart.
  const t_vect3 O{1, 2, 3}, U{4, 2.5f, 3}, V{1.5f, 6, 2}, Q{2, 3, 5};
  const t_mat44 M = repereTest();
  const t_vect3 O2 = placer(M, O), U2 = placer(M, U), V2 = placer(M, V);
  // The first three points and the last three describe the same frame before and after the move,
  // in matching order. Three distances to them leave two candidates, one on each side of the
  // plane, which is why the comparison with placer(M, Q) is needed as well.
  const t_vect3 R = ReporterPointEntreTriangles(O, U, V, Q, O2, U2, V2);
  EXPECT_NEAR(distance(R, O2), distance(Q, O), 1e-5);
  EXPECT_NEAR(distance(R, U2), distance(Q, U), 1e-5);
  EXPECT_NEAR(distance(R, V2), distance(Q, V), 1e-5);
  // Not mirrored through the frame's plane.
  EXPECT_TRUE(PointsProches(R, placer(M, Q), 1e-5f));
}

TEST(AjustementTriangle, ReefFrameHasTheReefTackAtTheOriginAndItsFootAlongX) {
  // A reef triangle tilted out of the XY plane.
  const t_triangle ris{{0.3f, 1.2f, 0.4f}, {-0.2f, 9, 0.9f}, {-3.8f, 1.4f, 0.1f}, {-1.4f, 8.6f, 0.8f}};
  // The frame follows the convention of the sail triangle, where the foot runs from clew to tack
  // along +X. With the tack at the origin the clew falls on negative X, here at about -4.12, the
  // length of the tilted foot in space.
  const t_mat44 X = CalculerMatriceRepereRis(ris, kVoile);
  EXPECT_TRUE(PointsProches(placer(X, ris.amure), {0, 0, 0}, 1e-5f));
  EXPECT_TRUE(PointsProches(placer(X, ris.ecoute), {-distance(ris.amure, ris.ecoute), 0, 0}, 1e-5f));
  const t_vect3 tete = placer(X, ris.drisse);
  // Tack and clew on the X axis still leave a free rotation about that axis. Requiring the head at
  // z = 0 with positive y settles it, and rules out the frame that is upside down.
  EXPECT_GT(tete[1], 0);
  EXPECT_NEAR(tete[2], 0, 1e-5);
}

// ---- The boat: modes and adjusting

// A boat with one geometry "GEO" (kind TRIGE3) in a frame group, and one sail.
class BateauPlacement : public ::testing::Test {
protected:
  // The raw pointers are taken before the objects are moved into the rig, which owns them from
  // then on. The scene is assigned and the geometry list rebuilt last, once the tree is complete,
  // so GEO has index 0 in all the tests of this fixture.
  void SetUp() override {
    auto groupe = std::make_unique<t_repere_cplx>();
    groupe->f_identificateur = "G";
    MatriceTransformation44({0, 0.3f, 0}, {2, 0, 1}, 1, groupe->f_position);
    groupe_ = groupe.get();
    auto geo = std::make_unique<t_TriangulationTest>("TRIGE3", kGeo, true);
    geo->f_identificateur = "GEO";
    MatriceTranslation44({0, 0.5f, 0}, geo->f_position);
    // Placed in its group's frame, so that the change of frame is seen.
    geo->f_positionnementGlobal = false;
    geo_ = geo.get();
    groupe->ajouter_element(std::move(geo));
    bateau_.Rig()->ajouter_element(std::move(groupe));
    bateau_.Rig()->reassigne_scene(bateau_.Rig());
    bateau_.RetrouverTrianguFromRig();
  }

  // The default corners, 0 and 1, fix the tack and orient the sail to the head. An index of 0
  // attaches the sail to GEO and -1 to its own native triangle.
  t_elt_listeVoiles& ajouterVoile(int32_t indice, int32_t mode, int32_t f = 0, int32_t o = 1) {
    const int32_t i = bateau_.AjouterVoile(EntreeTest("MAIN", indice, mode, f, o));
    return *bateau_.liste_voiles().get_element(i);
  }
  // The frame expected for a geometry placed relative to its group: the group's matrix on the
  // left, the geometry's own on the right. It is computed at each call, so a test that alters
  // either matrix gets the new value.
  t_mat44 repereGeo() const {
    t_mat44 r;
    ProduitMatrices44(groupe_->f_position, geo_->f_position, r);
    return r;
  }

  // Declared before the boat and so destroyed after it, which keeps the scripted dialogs in place
  // for the boat's whole life.
  testsupport::ScriptedDialogs dialogues_;
  t_bateau bateau_;
  t_repere_cplx* groupe_ = nullptr;
  t_TriangulationTest* geo_ = nullptr;
};

TEST_F(BateauPlacement, ModeZeroTakesTheCorrectedGeometryTriangleAndFrame) {
  t_elt_listeVoiles& e = ajouterVoile(0, 0);
  e.VoileSk->skeleton()->f_luffTapeOffset = 0.05f;
  // The fourth argument is the mode, here the same number as the entry holds. In mode 0 the sail
  // takes over the geometry's shape, so no fitting is needed and the returned matrix is simply the
  // geometry's frame; the luff tape offset acts on the triangle and not on the placement.
  const t_mat44 P = bateau_.CalculerPositionMaillage3DVoileAssocieATrianguValide(e.VoileSk.get(), 0, 0, 0, true, false);
  EXPECT_TRUE(MatricesProches(P, repereGeo(), 1e-6f));
  EXPECT_TRUE(TrianglesProches(e.VoileSk->skeleton()->GetTriangle(), DecalerGuindantTriangle(kGeo, 0.05f), 1e-6f));
}

TEST_F(BateauPlacement, ModeOneKeepsTheNativeTriangleAndFitsItAtTheTack) {
  t_elt_listeVoiles& e = ajouterVoile(0, 1, 0, 1);
  const t_triangle N = e.TriNative->GetTriangle();
  // The sail is first given another triangle, so that finding N in it afterwards proves the call
  // put the native triangle back.
  e.VoileSk->skeleton()->SetTriangle(kVoile);
  const t_mat44 P = bateau_.CalculerPositionMaillage3DVoileAssocieATrianguValide(e.VoileSk.get(), 0, 0, 1, true, false);
  EXPECT_TRUE(TrianglesProches(e.VoileSk->skeleton()->GetTriangle(), N, 0));
  const t_vect3 A = placer(repereGeo(), kGeo.amure), H = placer(repereGeo(), kGeo.drisse);
  EXPECT_TRUE(PointsProches(placer(P, N.amure), A, 1e-5f));
  // Share of the geometry luff covered by the native luff. The sail keeps its length, so its head
  // is expected at that share of the way from A to H and not on H.
  const float l = distance(N.amure, N.drisse) / distance(A, H);
  EXPECT_TRUE(PointsProches(placer(P, N.drisse), {A[0] + (H[0] - A[0]) * l, A[1] + (H[1] - A[1]) * l, A[2] + (H[2] - A[2]) * l},
                            1e-4f));
}

TEST_F(BateauPlacement, ReefedModeFitsTheReefGivenByTheMode) {
  // Mode 3 is reef 1; reef 0 is there to be ignored. The entry fixes the clew, oriented to the tack.
  t_elt_listeVoiles& e = ajouterVoile(0, 3, 2, 0);
  // The two reefs differ in their corners, so fitting the wrong one would miss the expected
  // points. The reef index is the mode less 2: mode 2 would take ris0, mode 3 takes ris1.
  const t_triangle ris0{{0, 0, 0}, {-0.3f, 10, 0}, {-4.2f, 0, 0}, {-1.4f, 9.6f, 0}};
  const t_triangle ris1{{-0.1f, 1.5f, 0}, {-0.4f, 8, 0}, {-3.6f, 1.2f, 0}, {-1.2f, 7.5f, 0}};
  e.VoileSk->f_trianglesRisAttente = {ris0, ris1};
  const t_mat44 G = repereGeo();

  const t_mat44 libre = bateau_.CalculerPositionMaillage3DVoileAssocieATrianguValide(e.VoileSk.get(), 0, 0, 3, false, false);
  EXPECT_TRUE(PointsProches(placer(libre, ris1.ecoute), placer(G, kGeo.ecoute), 1e-4f));
  // With the clew fixed, the reef's foot of 3.51 lies along the geometry's foot of 4.70. The reef
  // tack therefore stops about 1.19 short of the geometry's tack, which sets this result apart
  // from the forced one below.
  EXPECT_FALSE(PointsProches(placer(libre, ris1.amure), placer(G, kGeo.amure), 1e-3f));

  // The force-tack flag fixes the tack and orients to the head, whatever the entry holds.
  const t_mat44 force = bateau_.CalculerPositionMaillage3DVoileAssocieATrianguValide(e.VoileSk.get(), 0, 0, 3, false, true);
  EXPECT_TRUE(PointsProches(placer(force, ris1.amure), placer(G, kGeo.amure), 1e-4f));
  const t_vect3 A = placer(G, kGeo.amure), H = placer(G, kGeo.drisse);
  const float l = distance(ris1.amure, ris1.drisse) / distance(A, H);
  EXPECT_TRUE(PointsProches(placer(force, ris1.drisse),
                            {A[0] + (H[0] - A[0]) * l, A[1] + (H[1] - A[1]) * l, A[2] + (H[2] - A[2]) * l}, 1e-4f));
  // The force-tack flag acts for the one call. The entry must still hold its own fixed corner, or
  // a later placement without the flag would attach the sail differently.
  EXPECT_EQ(e.AttachmentsFixedPoint, 2);
}

// Index -1 selects the native triangle. Rebuilding the layouts is tied to a change of shape here,
// so the test follows the reload counter through three calls: no change, a forced reload, and a
// changed triangle.
TEST_F(BateauPlacement, NativePathReloadsLayoutsOnlyWhenTheTriangleChanged) {
  t_elt_listeVoiles& e = ajouterVoile(-1, 0);
  t_VoileSk& S = *e.VoileSk;
  S.ReconstruireSurfaces();  // the plans' zones are written with their mesher seams, laid on the mould
  S.InitPlans();
  S.f_PlanDeCoupe->f_seuilStraightEdge = 0.0125f;
  MatriceTranslation44({0, 0, 7}, e.TriNative->f_position);
  t_polygone_3d cintre;
  cintre.ajouter(t_vect3{0, 1, 2});
  // Mast and backstay data are filled in first, so that their reset can be seen. A sail on its
  // native triangle has no rig geometry to take them from, and values left by an earlier
  // attachment must not survive.
  S.SetInfoMatEtPataras(&cintre, {1, 2, 3}, repereTest());
  // The sail on its native triangle already.
  S.skeleton()->SetTriangle(e.TriNative->GetTriangle());

  const int32_t avant = S.incrReloadLayout();
  // The second argument forces the reload of the layouts. It is false here and the triangle is
  // unchanged, so the counter must stand still while the placement and the mast data are
  // nevertheless updated.
  bateau_.AjusterVoileSurTriangu(0, false, false, false, true);
  EXPECT_EQ(S.incrReloadLayout(), avant);
  EXPECT_TRUE(MatricesProches(S.GetPositionMaillage3dSansReCalcul(), e.TriNative->f_position, 0));
  EXPECT_EQ(S.f_polyCintreMat->Count(), 0);
  EXPECT_EQ(S.f_BasePataras, (t_vect3{0, 0, 0}));
  EXPECT_EQ(S.f_repInfosMatPataras, mat44_identite);
  bateau_.AjusterVoileSurTriangu(0, true, false, false, false);
  EXPECT_EQ(S.incrReloadLayout(), avant + 1);

  // A changed triangle: the native one comes back, the sail is rebuilt and its layouts
  // come from the stream written before the change.
  S.skeleton()->SetTriangle(kVoile);
  S.f_maillage_clew2d_ok = true;
  // A value set just before the call and different from the 0.0125 above. Finding 0.5 in the
  // reloaded plan proves that the stream was written from the current plans during this call and
  // not kept from an earlier state.
  S.PlanDeCoupe()->f_seuilStraightEdge = 0.5f;
  bateau_.AjusterVoileSurTriangu(0, false, false, false, true);
  EXPECT_TRUE(TrianglesProches(S.skeleton()->GetTriangle(), e.TriNative->GetTriangle(), 0));
  EXPECT_FALSE(S.f_maillage_clew2d_ok);
  EXPECT_EQ(S.incrReloadLayout(), avant + 2);
  // Fetched again through the accessor, and required not to be null before it is read, because the
  // reload may have replaced the plan object.
  ASSERT_NE(S.PlanDeCoupe(), nullptr);
  EXPECT_EQ(S.PlanDeCoupe()->SeuilStraightEdge(), 0.5f);
  EXPECT_TRUE(dialogues_.entries().empty());
}

// The plans reloaded by a placement are new objects: the scripts hidden in 3D (a setting
// the stream does not hold) stay hidden.
TEST_F(BateauPlacement, AReloadingPlacementKeepsTheScriptsHiddenIn3D) {
  t_elt_listeVoiles& e = ajouterVoile(-1, 0);
  t_VoileSk& S = *e.VoileSk;
  S.ReconstruireSurfaces();
  S.InitPlans();
  // This reference leads into the plans that exist before the placement. It serves to add the
  // scripts and must not be used after the reload, which replaces those plans.
  t_arbre_zones& racine = *S.PlanFibres()->arbre_zones();
  for (const char* nom : {"Luff", "Leech", "Foot"}) {
    auto script = std::make_unique<t_ScriptStringSail>();
    script->f_Identificateur = nom;
    zone_requetes::ListeScriptStringSail(racine)->ajouter(std::move(script));
  }
  ASSERT_EQ(t_ShowHideStringScripts::Scripts(&S).size(), 3u);
  // Hiding the middle one of three tells the possible errors apart: a lost setting shows all
  // three, and a setting given back to the wrong script hides the first or the last.
  t_ShowHideStringScripts::Scripts(&S)[1]->f_scriptVisible3D = false;
  const int32_t avant = S.incrReloadLayout();
  bateau_.AjusterVoileSurTriangu(0, /*p_ForceReloadLayouts=*/true, false, false, false);
  ASSERT_EQ(S.incrReloadLayout(), avant + 1);
  // The list has to be collected again, since the pointers from before the reload belong to the
  // plans that were replaced. The size is asserted before the indexing below.
  const std::vector<t_ScriptStringSail*> apres = t_ShowHideStringScripts::Scripts(&S);
  ASSERT_EQ(apres.size(), 3u);
  EXPECT_EQ(apres[1]->f_Identificateur, "Leech");
  EXPECT_TRUE(apres[0]->f_scriptVisible3D);
  EXPECT_FALSE(apres[1]->f_scriptVisible3D);
  EXPECT_TRUE(apres[2]->f_scriptVisible3D);
}

TEST_F(BateauPlacement, ValidGeometryGivesMastDataInTheRigFrameAndAlwaysInvalidates) {
  t_elt_listeVoiles& e = ajouterVoile(0, 0);
  t_VoileSk& S = *e.VoileSk;
  geo_->f_polyCintreMat->ajouter(t_vect3{0, 3, 0});
  geo_->f_polyCintreMat->ajouter(t_vect3{0.1f, 6, 0});
  geo_->f_basePataras = {-6, 0.5f, 0};
  MatriceTranslation44({0.25f, 0, 0}, geo_->f_repInfosMatPataras);

  // The flag is raised by hand so that its fall can be seen. On a rig geometry the call
  // invalidates and reloads even with the force argument false, unlike the native path, where an
  // unchanged triangle leaves the layouts alone.
  S.f_maillage_clew2d_ok = true;
  const int32_t avant = S.incrReloadLayout();
  bateau_.AjusterVoileSurTriangu(0, false, false, false, true);
  EXPECT_FALSE(S.f_maillage_clew2d_ok);
  EXPECT_EQ(S.incrReloadLayout(), avant + 1);
  EXPECT_TRUE(MatricesProches(S.GetPositionMaillage3dSansReCalcul(), repereGeo(), 1e-6f));
  ASSERT_EQ(S.f_polyCintreMat->Count(), 2);
  EXPECT_EQ(S.f_BasePataras, (t_vect3{-6, 0.5f, 0}));
  t_mat44 attendu;
  // The mast frame is stored relative to the geometry, so it is brought into the rig frame by
  // multiplying with the geometry's frame on the left. The backstay base above is copied with its
  // coordinates unchanged.
  ProduitMatrices44(repereGeo(), geo_->f_repInfosMatPataras, attendu);
  EXPECT_TRUE(MatricesProches(S.f_repInfosMatPataras, attendu, 1e-6f));

  // The same triangle again still invalidates.
  S.f_maillage_clew2d_ok = true;
  bateau_.AjusterVoileSurTriangu(0, false, false, false, false);
  EXPECT_FALSE(S.f_maillage_clew2d_ok);
}

TEST_F(BateauPlacement, GloballyPlacedGeometryIgnoresItsGroupFrame) {
  t_elt_listeVoiles& e = ajouterVoile(0, 0);
  geo_->f_positionnementGlobal = true;
  MatriceTranslation44({0.25f, 0, 0}, geo_->f_repInfosMatPataras);
  bateau_.AjusterVoileSurTriangu(0, false, false, false, false);
  // Exact equality holds because a global placement takes the geometry's matrix as it is. The
  // group's matrix must enter neither the sail's position nor the mast frame.
  EXPECT_EQ(e.VoileSk->GetPositionMaillage3dSansReCalcul(), geo_->f_position);
  EXPECT_EQ(e.VoileSk->f_repInfosMatPataras, geo_->f_repInfosMatPataras);
}

TEST_F(BateauPlacement, InvalidGeometryWarnsOnceAndKeepsShapeAndPlacement) {
  t_elt_listeVoiles& e = ajouterVoile(0, 0);
  t_VoileSk& S = *e.VoileSk;
  geo_->f_valide = false;
  geo_->invalider3D();
  const t_triangle avant = S.skeleton()->GetTriangle();
  S.SetPositionMaillage_3D_sansLeCalculer(repereTest());
  t_polygone_3d cintre;
  cintre.ajouter(t_vect3{0, 1, 2});
  // Placement and mast data are both given values the geometry would not produce. The call must
  // keep the first and clear the second, so each needs a recognisable starting state.
  S.SetInfoMatEtPataras(&cintre, {1, 2, 3}, repereTest());

  // All four flags are set, the forced reload among them, and still there must be a single warning
  // and no change of shape.
  bateau_.AjusterVoileSurTriangu(0, true, true, true, true);
  EXPECT_EQ(dialogues_.texts(), (std::vector<std::string>{"Warning: Sail associated to an invalid geometry!"}));
  EXPECT_EQ(S.skeleton()->GetTriangle(), avant);
  EXPECT_EQ(S.GetPositionMaillage3dSansReCalcul(), repereTest());
  EXPECT_EQ(S.f_polyCintreMat->Count(), 0);
  EXPECT_EQ(S.f_repInfosMatPataras, mat44_identite);
}

TEST_F(BateauPlacement, CurrentGeometryBecomesTheNativeOne) {
  t_elt_listeVoiles& e = ajouterVoile(0, 1);
  e.VoileSk->skeleton()->f_luffTapeOffset = 0.04f;
  // The geometry gets a rotation as well as a translation, so that both parts must be recovered
  // from the matrix when the native triangle's position and angles are filled in.
  MatriceTransformation44({0.1f, 0.2f, -0.3f}, {1, 2, 3}, 1, geo_->f_position);
  bateau_.SetCurrentTrianguAsDefaultTriangu(e.VoileSk.get());

  // The native triangle is expected to take the geometry after the luff tape correction, using the
  // sail's own offset. Its three chords are then the luff, the leech and the foot of that
  // corrected triangle.
  const t_triangle T = DecalerGuindantTriangle(kGeo, 0.04f);
  t_tri_Cordes& N = *e.TriNative;
  EXPECT_NEAR(N.CordeGu(), distance(T.amure, T.drisse), 1e-5);
  EXPECT_NEAR(N.CordeCh(), distance(T.drisse, T.ecoute), 1e-5);
  EXPECT_NEAR(N.CordeBo(), distance(T.amure, T.ecoute), 1e-5);
  // The geometry's own matrix is copied, without its group's frame, even though this geometry is
  // placed relative to the group.
  EXPECT_EQ(N.f_position, geo_->f_position);
  EXPECT_TRUE(PointsProches(N.pTriCordes().posi, {1, 2, 3}, 1e-6f));
  EXPECT_TRUE(PointsProches(N.pTriCordes().angles, {0.1f, 0.2f, -0.3f}, 1e-5f));
}

TEST_F(BateauPlacement, OutOfRangeIndicesAndEmptyEntriesDoNothing) {
  ajouterVoile(0, 0);
  bateau_.AjouterVoile(std::make_unique<t_elt_listeVoiles>(nullptr, nullptr, 0, "", 0, 0, 1));
  auto sansNative = EntreeTest("JIB", 0);
  // This entry has a sail and a valid geometry index but no native triangle. It lands at index 2,
  // after MAIN at 0 and the entry without a sail at 1.
  sansNative->TriNative.reset();
  const t_triangle avant = sansNative->VoileSk->skeleton()->GetTriangle();
  // Taken before the entry is moved into the boat, since the unique_ptr is null afterwards.
  t_VoileSk* jib = sansNative->VoileSk.get();
  bateau_.AjouterVoile(std::move(sansNative));
  // Covers an index below the list, the two incomplete entries, the first index past the end and
  // one far beyond it. Index 0 is left out because it is a complete entry that the calls would act
  // on.
  for (int32_t i : {-1, 1, 2, 3, 99}) {
    bateau_.AjusterVoileSurTriangu(i, true, true, true, true);
    bateau_.SetCurrentTrianguAsDefaultTriangu(i);
    bateau_.UpdateNativeSupportOfSail(i);
  }
  EXPECT_EQ(jib->skeleton()->GetTriangle(), avant);
  EXPECT_TRUE(dialogues_.entries().empty());
  // Every sail, the empty entries skipped.
  EXPECT_NO_THROW(bateau_.AjusterToutesVoilesSurPropreTriangu());
}

TEST_F(BateauPlacement, ReefInUseOnlyForReefedModesOnAValidIndex) {
  t_elt_listeVoiles& e = ajouterVoile(0, 4);
  // The starting value is one the call could not return for this sail, so a call that left its
  // output untouched would be noticed. Mode 4 gives reef 2, by the same rule of mode less 2 as in
  // the placement.
  int32_t ris = 9;
  bateau_.GetIdReefSelected(e.VoileSk.get(), ris);
  EXPECT_EQ(ris, 2);
  e.AttachmentsMode = 1;
  bateau_.GetIdReefSelected(e.VoileSk.get(), ris);
  EXPECT_EQ(ris, -1);
  e.AttachmentsMode = 4;
  // The mode alone is not enough: a sail on its native triangle, or with an index past the
  // geometry list, has no reef in use and gets -1 although its mode is still 4.
  e.indiceTriBateau = -1;
  bateau_.GetIdReefSelected(e.VoileSk.get(), ris);
  EXPECT_EQ(ris, -1);
  e.indiceTriBateau = 1;  // past the geometry list
  bateau_.GetIdReefSelected(e.VoileSk.get(), ris);
  EXPECT_EQ(ris, -1);
  // A sail that is in no entry of this boat is also answered with -1, not with an error.
  auto autre = VoileTest("OTHER");
  bateau_.GetIdReefSelected(autre.get(), ris);
  EXPECT_EQ(ris, -1);
}

}  // namespace bateau_placement_test
