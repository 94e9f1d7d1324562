// The attachment geometry: corners from the anchorages of other rig elements, the
// corner frame, the waiting and invalid paths, the dependency check, slides, symmetric
// mode, indexed properties, references, scaling and its DES and binary forms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_ancrages.h"
#include "scene/element_factory.h"
#include "scene/element_rig.h"
#include "support/scripted_dialogs.h"

namespace tri_ancrages_test {

using namespace placementtest;
using namespace placementcases;

namespace {

// Absolute tolerance for single-precision coordinates. The scene values here reach 12, where
// neighbouring floats lie about 1e-6 apart, so 1e-5 leaves room for roughly ten such steps.
constexpr float kTol = 1e-5f;
// Compared as a whole text below, so a change of wording or punctuation in the geometry's message
// must be made here too.
const char* const kMessage = "Anchorage geometry calculation error; invalid input.";

// A rig element that publishes named anchorages in its own frame and may name other
// elements as its references.
class t_RigEssai : public t_ElementRig {
public:
  // Read when ConstruireMaillage runs. A test that edits an entry afterwards must call invalider3D
  // on the rig, or the anchorages already published stay in use.
  std::vector<std::pair<std::string, t_vect3>> f_points;
  // Names reported as this element's own references; naming the geometry here closes a dependency
  // loop.
  std::vector<std::string> f_refs;

  // The placement is a pure translation, so an anchorage lands in the scene at origin plus local
  // point: HEADPT (0.5, 10, 0) with origin (1, 2, 3) gives (1.5, 12, 3).
  t_RigEssai(const std::string& p_nom, const t_vect3& p_origine) {
    SetIdentificateur(p_nom);
    MatriceTranslation44(p_origine, f_position);
    f_positionnementGlobal = false;
  }
  // Clears before adding, so a rebuild replaces the anchorages instead of listing each name twice.
  // Every anchorage gets the identity frame, as the tests use positions alone.
  void ConstruireMaillage() override {
    ViderAncragesInduits();
    for (const auto& [nom, point] : f_points) AjouterAncrageInduit(nom, point, mat44_identite);
    f_maillage_Ok = true;
  }
  // Both flags and the owner list are ignored: the names are reported whatever the caller asks
  // for.
  void GetRefElementDependants(TStringList& p_liste, bool, bool, TStringList*) override {
    for (const std::string& r : f_refs) p_liste.Add(r);
  }
};

t_vect3 sub(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Returns a + k * v, so with a unit v the factor k is the distance moved, and a negative k moves
// back along v.
t_vect3 add(const t_vect3& a, const t_vect3& v, float k) {
  return {a[0] + k * v[0], a[1] + k * v[1], a[2] + k * v[2]};
}
float dot(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 cross(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector must not be zero, since its length is the divisor.
t_vect3 unit(const t_vect3& v) {
  const float l = std::sqrt(dot(v, v));
  return {v[0] / l, v[1] / l, v[2] / l};
}
t_vect3 mid(const t_vect3& a, const t_vect3& b) {
  return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// The rig "RIG" at (1, 2, 3) with three anchorages, and the geometry "GEO" on them.
struct SceneAncrages {
  const t_vect3 origine{1, 2, 3};
  // These three points repeat by hand the sums of the origin and the rig's local anchorages; a
  // change to the origin or to f_points must be carried over here.
  const t_vect3 amure{1, 2, 3};        // TACKPT in the scene
  const t_vect3 drisse{1.5f, 12, 3};   // HEADPT
  const t_vect3 ecoute{-2, 2.5f, 3.2f};  // CLEWPT
  // The scene takes ownership of both elements through ajouter_element. The raw pointers below
  // only observe them and are valid as long as this fixture lives.
  t_elt3d_complexe scene;
  t_RigEssai* rig = nullptr;
  t_tri_ancrages* geo = nullptr;

  // A null block means the plain one from blocSurRig. Nothing is computed here: the geometry
  // starts with initOk false and the first read does the work.
  explicit SceneAncrages(std::unique_ptr<t_ptri_ancrages> bloc = nullptr) {
    auto r = std::make_unique<t_RigEssai>("RIG", origine);
    // Tests reach into this list by position: f_points[2] is the clew anchorage.
    r->f_points = {{"TACKPT", {0, 0, 0}}, {"HEADPT", {0.5f, 10, 0}}, {"CLEWPT", {-3, 0.5f, 0.2f}},
                   {"PEAKPT", {-1, 9.5f, 0.8f}}};
    // Taken before the move, which leaves r empty.
    rig = r.get();
    scene.ajouter_element(std::move(r));
    if (!bloc) bloc = blocSurRig();
    auto g = std::make_unique<t_tri_ancrages>(std::move(bloc));
    geo = g.get();
    scene.ajouter_element(std::move(g));
    // Done once both elements are in the scene; a test that adds another element repeats this call
    // so that the newcomer is attached as well.
    scene.reassigne_scene(&scene);
  }

  // Static, so a test can take the block, change some fields and hand it to the constructor. No
  // peak reference is set, which leaves the peak to be derived from the gaff length and angles.
  static std::unique_ptr<t_ptri_ancrages> blocSurRig() {
    auto p = std::make_unique<t_ptri_ancrages>();
    p->nom = "GEO";
    // Names in mixed case: the lookups ignore case.
    p->f_RefAm = "Rig";
    p->f_RefDr = "RIG";
    p->f_RefEc = "rig";
    p->f_RefInterneAm = "tackpt";
    p->f_RefInterneDr = "HeadPt";
    p->f_RefInterneEc = "CLEWPT";
    return p;
  }

  // Takes a point from the geometry's local frame to the scene with its current placement, so the
  // geometry must have been computed first for the result to mean anything.
  t_vect3 enScene(const t_vect3& p_local) { return placer(geo->f_position, p_local); }

  // Names and positions are two parallel lists joined by index, and the positions are in scene
  // coordinates. Asking for the names brings the geometry up to date, so tests call this straight
  // after construction or a parameter change.
  t_vect3 publie(const std::string& p_nom) {
    const TStringList& noms = geo->GetNomAncragesInduits();
    const int32_t i = noms.IndexOf(p_nom);
    EXPECT_GE(i, 0) << p_nom;
    // EXPECT_GE does not stop the function, so a missing name returns NaN coordinates rather than
    // reading the list at a negative index.
    return i < 0 ? t_vect3{NAN, NAN, NAN} : geo->GetAncragesInduits().get_element(i);
  }
};

class TriAncrages : public ::testing::Test {
protected:
  // Lives for the whole test and is built before the test body, so it also records messages raised
  // while a scene is being set up. An empty record means the geometry stayed silent.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- Corners and placement

TEST_F(TriAncrages, ZeroMarginsPutTheCornersOnTheAnchorages) {
  SceneAncrages s;
  ASSERT_TRUE(s.geo->TrianguValide());
  EXPECT_TRUE(s.geo->initOk());
  EXPECT_TRUE(PointsProches(s.publie("Clew"), s.ecoute, kTol));
  EXPECT_TRUE(PointsProches(s.publie("Tack"), s.amure, kTol));
  EXPECT_TRUE(PointsProches(s.publie("HeadFwd"), s.drisse, kTol));
  // Without a peak reference the peak is derived from the other three corners, here with the
  // default gaff length of 0.01 and both angles zero.
  const t_vect3 pic = PointParAnglesDansTriangle3d(s.amure, s.drisse, s.ecoute, 0.01f, 0, 0, 1);
  EXPECT_TRUE(PointsProches(s.publie("HeadAft"), pic, kTol));
  // The order of publication is fixed too, not just the set of names.
  EXPECT_EQ(s.geo->GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  // The anchorages coincide with the corners, in the local frame as well.
  EXPECT_TRUE(PointsProches(s.geo->AncrageAmure(), s.geo->Amure(), kTol));
  EXPECT_TRUE(PointsProches(s.geo->AncrageDrisse(), s.geo->Drisse(), kTol));
  EXPECT_TRUE(PointsProches(s.geo->AncrageEcoute(), s.geo->Ecoute(), kTol));
  EXPECT_TRUE(PointsProches(s.geo->f_DrisseSym, s.geo->Drisse(), kTol));
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(TriAncrages, PlacementIsTheCornerFrame) {
  SceneAncrages s;
  const t_triangle t = s.geo->Triangle();
  // Origin at the clew, x toward the tack, the head in the local xy plane.
  EXPECT_TRUE(PointsProches(t.ecoute, {0, 0, 0}, kTol));
  // The tack's x is the foot length: from (-2, 2.5, 3.2) to (1, 2, 3) it is the root of 9 + 0.25 +
  // 0.04, about 3.048.
  EXPECT_TRUE(PointsProches(t.amure, {distance(s.amure, s.ecoute), 0, 0}, kTol));
  EXPECT_NEAR(t.drisse[2], 0, kTol);
  EXPECT_GT(t.drisse[1], 0);
  EXPECT_TRUE(PointsProches(s.enScene({0, 0, 0}), s.ecoute, kTol));
  // The local origin maps to the clew, so subtracting the clew from the image of (1, 0, 0) leaves
  // the scene direction of the local x axis.
  const t_vect3 x = sub(s.enScene({1, 0, 0}), s.ecoute);
  EXPECT_TRUE(PointsProches(x, unit(sub(s.amure, s.ecoute)), kTol));

  // Placed again from its block: the same corner frame, not the block's placement.
  const t_mat44 avant = s.geo->f_position;
  s.geo->ReInitFromParams(false);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.geo->f_position[i], avant[i], kTol) << i;
}

TEST_F(TriAncrages, FootAngleTurnsTheFrameAboutTheLuffThroughTheClew) {
  SceneAncrages s;
  // The call takes degrees while the block holds radians; the turn shows in the placement once the
  // geometry is placed again.
  s.geo->UpdateAngleBordure(10);
  EXPECT_NEAR(s.geo->pTriAncrages().f_incidence, 10 * kDeg, 1e-7);
  s.geo->ReInitFromParams(false);
  const t_triangle t = s.geo->Triangle();
  // The luff direction is taken from the local triangle, because the turn is undone in the local
  // frame.
  const t_vect3 axe = unit(sub(t.drisse, t.amure));
  t_mat44 repere = s.geo->f_position;
  t_mat44 sansTour;
  // Turning back by 10 degrees must bring tack and head onto their anchorages. The clew is the
  // local origin, which a rotation about an axis through the origin leaves in place, so it sits on
  // its anchorage with or without the turn.
  ProduitMatrices44(repere, RotationAutourAxe(axe, -10 * kDeg), sansTour);
  EXPECT_TRUE(PointsProches(placer(sansTour, t.amure), s.amure, kTol));
  EXPECT_TRUE(PointsProches(placer(sansTour, t.drisse), s.drisse, kTol));
  EXPECT_TRUE(PointsProches(s.enScene(t.ecoute), s.ecoute, kTol));
  // Proves that the tack really left its anchorage; the checks above alone would not show that the
  // placement had turned.
  EXPECT_GT(distance(s.enScene(t.amure), s.amure), 0.01f);

  // Computed outside the generic placement, the turn is the same.
  const t_mat44 place = s.geo->f_position;
  s.geo->invalider3D();
  s.geo->Triangle();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.geo->f_position[i], place[i], kTol) << i;
}

TEST_F(TriAncrages, ZeroGaffLengthBecomesTwoMillimetres) {
  auto bloc = SceneAncrages::blocSurRig();
  bloc->f_longueur_corne = 0;
  SceneAncrages s(std::move(bloc));
  ASSERT_TRUE(s.geo->TrianguValide());
  // The replacement is written into the block itself, so later reads and a saved description see
  // 0.002 and not zero.
  EXPECT_EQ(s.geo->pTriAncrages().f_longueur_corne, 0.002f);
  EXPECT_NEAR(distance(s.geo->Corne(), s.geo->Drisse()), 0.002f, kTol);
}

TEST_F(TriAncrages, SheetLeadHalfWayLeadsFromTheMiddleOfTheLuff) {
  auto bloc = SceneAncrages::blocSurRig();
  // At 0.5 the lead aims at the middle of the luff, between (1, 2, 3) and (1.5, 12, 3), that is
  // (1.25, 7, 3).
  bloc->f_dirEcoute = 0.5f;
  bloc->f_marge_Ecoute = 0.75f;
  SceneAncrages s(std::move(bloc));
  const t_vect3 clew = s.publie("Clew");
  // The margin is a distance along the unit direction of the lead: the clew lies 0.75 from its
  // anchorage whatever the distance to the luff.
  const t_vect3 attendu = add(s.ecoute, unit(sub(mid(s.amure, s.drisse), s.ecoute)), 0.75f);
  EXPECT_TRUE(PointsProches(clew, attendu, kTol));
  // The margin moves the corner and not the anchorage, which the geometry keeps apart in local
  // coordinates.
  EXPECT_TRUE(PointsProches(s.enScene(s.geo->AncrageEcoute()), s.ecoute, kTol));
}

TEST_F(TriAncrages, MarginsAndForestayAngles) {
  auto bloc = SceneAncrages::blocSurRig();
  bloc->f_marge_Amure = 0.5f;
  bloc->f_marge_Drisse = 0.25f;
  SceneAncrages s(std::move(bloc));
  const t_vect3 u = unit(sub(s.drisse, s.amure));
  // Both margins shorten the luff: the tack goes up it by 0.5 and the head comes down it by 0.25.
  EXPECT_TRUE(PointsProches(s.publie("Tack"), add(s.amure, u, 0.5f), kTol));
  EXPECT_TRUE(PointsProches(s.publie("HeadFwd"), add(s.drisse, u, -0.25f), kTol));

  // A bottom angle turns the tack about its anchorage in the sail plane.
  s.geo->SetValeur(11, 90 * kDeg);
  const t_vect3 tack = s.publie("Tack");
  // After a quarter turn the tack is still one margin from its anchorage but at right angles to
  // the luff. Together with the zero component along the normal n, this fixes its position up to
  // the side.
  EXPECT_NEAR(distance(tack, s.amure), 0.5f, kTol);
  EXPECT_NEAR(dot(sub(tack, s.amure), u), 0, kTol);
  const t_vect3 n = unit(cross(u, unit(sub(s.ecoute, s.amure))));
  EXPECT_NEAR(dot(sub(tack, s.amure), n), 0, kTol);
}

// ---- Waiting and invalid input

TEST_F(TriAncrages, MissingReferenceWaitsAndRetriesOnEveryRead) {
  auto bloc = SceneAncrages::blocSurRig();
  bloc->f_RefDr.clear();
  SceneAncrages s(std::move(bloc));
  // Points held before any computation, which the wait must leave as they are.
  const t_triangle avant = s.geo->tri_Avant_Calcul();
  EXPECT_TRUE(s.geo->TrianguValide());  // the validity it had
  // Staying false is what makes a later read try again; the same flag set to true would freeze the
  // waiting state.
  EXPECT_FALSE(s.geo->initOk());
  EXPECT_EQ(s.geo->Triangle(), avant);
  EXPECT_TRUE(dialogues_.entries().empty());

  // Once named, the next read computes without any invalidation.
  s.geo->pTriAncrages().f_RefDr = "RIG";
  EXPECT_TRUE(s.geo->TrianguValide());
  EXPECT_TRUE(s.geo->initOk());
  EXPECT_TRUE(PointsProches(s.enScene(s.geo->Drisse()), s.drisse, kTol));
}

TEST_F(TriAncrages, CoincidentAnchoragesAreInvalidSilentlyAndKeepThePoints) {
  SceneAncrages s;
  ASSERT_TRUE(s.geo->TrianguValide());
  const t_triangle avant = s.geo->tri_Avant_Calcul();
  s.rig->f_points[2].second = {0, 0, 5e-6f};  // the clew 5e-6 from the tack
  // Both need invalidating: the rig to publish the moved anchorage, the geometry because its
  // earlier result counts as up to date.
  s.rig->invalider3D();
  s.geo->invalider3D();
  EXPECT_FALSE(s.geo->TrianguValide());
  // This failure is settled: initOk is true, so reads do not retry until something invalidates the
  // geometry. Anchorages in a line behave the other way.
  EXPECT_TRUE(s.geo->initOk());
  EXPECT_EQ(s.geo->tri_Avant_Calcul(), avant);
  // The anchorages published by the earlier valid computation must be withdrawn, both names and
  // positions, or other elements could still attach to them.
  EXPECT_EQ(s.geo->GetNomAncragesInduits().Count(), 0);
  EXPECT_EQ(s.geo->GetAncragesInduits().Count(), 0);
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(TriAncrages, AnchoragesInALineShowTheMessageOnceAndPublishNothing) {
  SceneAncrages s;
  ASSERT_TRUE(s.geo->TrianguValide());
  // The luff runs from (0, 0, 0) to (0.5, 10, 0) in the rig's frame, so (0.25, 5, 0) is its
  // midpoint and the triangle has no area.
  s.rig->f_points[2].second = {0.25f, 5, 0};  // the clew on the luff
  s.rig->invalider3D();
  s.geo->invalider3D();
  EXPECT_FALSE(s.geo->TrianguValide());
  EXPECT_FALSE(s.geo->initOk());  // retried on every read ...
  for (int i = 0; i < 3; ++i) s.geo->Triangle();
  EXPECT_EQ(s.geo->GetNomAncragesInduits().Count(), 0);
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});  // ... but told once
  // Each turn reads the points again; the failed computation must not leave NaN or infinity from a
  // zero-area division in them.
  for (int k = 0; k < 3; ++k)
    for (float c : s.geo->tri_Avant_Calcul().ecoute) EXPECT_TRUE(std::isfinite(c));

  // Index 4 is the tack margin. The anchorages are still in a line, so the next read fails again,
  // and the change has made the message due once more.
  s.geo->SetValeur(4, 0.1f);  // a parameter change may tell again
  s.geo->Triangle();
  EXPECT_EQ(dialogues_.texts().size(), 2u);

  s.rig->f_points[2].second = {-3, 0.5f, 0.2f};
  // Invalidating the rig is enough here: the geometry still has initOk false, so its next read
  // looks up the anchorages afresh. Success adds no message, and the count stays at two.
  s.rig->invalider3D();
  EXPECT_TRUE(s.geo->TrianguValide());
  EXPECT_TRUE(s.geo->initOk());
  EXPECT_EQ(dialogues_.texts().size(), 2u);
}

TEST_F(TriAncrages, CircularReferenceShowsTheDependencyMessageAndUsesTheFrameOrigin) {
  SceneAncrages s;
  auto boucle = std::make_unique<t_RigEssai>("LOOP", t_vect3{0, 9, 0.5f});
  boucle->f_points = {{"HEADPT", {1, 1, 1}}};
  // Written in lower case although the geometry is called GEO: the loop must be found without
  // regard to case.
  boucle->f_refs = {"geo"};
  s.scene.ajouter_element(std::move(boucle));
  s.scene.reassigne_scene(&s.scene);
  // The internal name is still HeadPt, which LOOP does publish. Falling back to the frame origin
  // therefore comes from the loop and not from a missing anchorage.
  s.geo->pTriAncrages().f_RefDr = "LOOP";
  s.geo->invalider3D();

  ASSERT_TRUE(s.geo->TrianguValide());
  // LOOP's anchorage (1, 1, 1) would lie at (1, 10, 1.5) in the scene; the head takes the
  // element's own origin (0, 9, 0.5) instead, and the geometry stays valid.
  EXPECT_TRUE(PointsProches(s.publie("HeadFwd"), {0, 9, 0.5f}, kTol));
  s.geo->Triangle();
  EXPECT_EQ(dialogues_.texts(),
            std::vector<std::string>{
                "Dependency error!\r\nYou can not use \"LOOP\" in the geometry \"GEO\"!"});
  // The second read above adds nothing because the result is kept. An invalidation starts a new
  // computation, which reports the loop again.
  s.geo->invalider3D();
  s.geo->Triangle();
  EXPECT_EQ(dialogues_.texts().size(), 2u);
}

// ---- Slides and symmetric mode

TEST_F(TriAncrages, LuffSlidesWithAPeakAnchorageMoveTheHeadTowardThePeak) {
  auto bloc = SceneAncrages::blocSurRig();
  bloc->f_RefCo = "RIG";
  bloc->f_RefInterneCo = "PEAKPT";
  bloc->f_LuffSlidesOffset = 0.3f;
  bloc->f_LuffSlidesOffsetMode = 1;
  SceneAncrages s(std::move(bloc));
  ASSERT_TRUE(s.geo->TrianguValide());
  // The peak anchorage in the scene: rig origin (1, 2, 3) plus PEAKPT (-1, 9.5, 0.8).
  const t_vect3 co{0, 11.5f, 3.8f};
  const t_vect3 H = s.publie("HeadFwd");
  const t_vect3 T = s.publie("Tack");
  // The corners before the slides are stored in the local frame, so they go through the placement
  // before they are compared with scene points.
  const t_vect3 H0 = s.enScene(s.geo->f_DrisseAvantSlidesOffset);
  const t_vect3 T0 = s.enScene(s.geo->f_AmureAvantSlidesOffset);
  EXPECT_TRUE(PointsProches(H0, s.drisse, kTol));
  EXPECT_TRUE(PointsProches(T0, s.amure, kTol));
  const t_vect3 u = unit(sub(H0, T0));
  const t_vect3 dH = sub(H, H0);
  // Four conditions pin the offset down: its length is 0.3, it is perpendicular to the luff, the
  // triple product keeps it in the plane of luff and peak, and the positive dot product gives its
  // side.
  EXPECT_NEAR(std::sqrt(dot(dH, dH)), 0.3f, kTol);
  EXPECT_NEAR(dot(dH, u), 0, kTol);
  EXPECT_NEAR(dot(dH, cross(u, sub(co, H0))), 0, 1e-4f);  // in the plane of luff and peak
  EXPECT_GT(dot(dH, sub(co, H0)), 0);
  // The tack moves in the sail plane, toward the clew side.
  const t_vect3 dT = sub(T, T0);
  EXPECT_NEAR(std::sqrt(dot(dT, dT)), 0.3f, kTol);
  EXPECT_NEAR(dot(dT, cross(u, sub(s.ecoute, T0))), 0, 1e-4f);
  EXPECT_GT(dot(dT, sub(s.ecoute, T0)), 0);
  // The peak anchorage is the element's, the peak the anchorage itself without margin.
  EXPECT_TRUE(PointsProches(s.publie("HeadAft"), co, kTol));
  EXPECT_TRUE(PointsProches(s.enScene(s.geo->f_CorneAvantSlidesOffset), co, kTol));
}

TEST_F(TriAncrages, SymmetricModePutsTheHeadHalfAGaffTowardTheTack) {
  auto bloc = SceneAncrages::blocSurRig();
  bloc->f_ForSymmetricalVizad = true;
  bloc->f_longueur_corne = 0.4f;
  bloc->f_marge_Amure = 0.5f;
  SceneAncrages s(std::move(bloc));
  ASSERT_TRUE(s.geo->TrianguValide());
  // The middle of the foot, (-0.5, 2.25, 3.1), is the reference point for both directions used
  // below.
  const t_vect3 m = mid(s.amure, s.ecoute);
  const t_vect3 u = unit(sub(s.drisse, m));
  // f_DrisseSym keeps the head anchorage itself, while the published HeadFwd is moved half the
  // gaff length, 0.2 of 0.4, in the direction from the middle of the foot to the tack.
  EXPECT_TRUE(PointsProches(s.enScene(s.geo->f_DrisseSym), s.drisse, kTol));
  EXPECT_TRUE(PointsProches(s.publie("HeadFwd"), add(s.drisse, unit(sub(s.amure, m)), 0.2f), kTol));
  // Tack and clew both pulled up the line toward the head by the tack margin.
  EXPECT_TRUE(PointsProches(s.publie("Tack"), add(s.amure, u, 0.5f), kTol));
  // The clew follows the tack margin here: the block sets no sheet margin, yet the clew moves by
  // 0.5 like the tack.
  EXPECT_TRUE(PointsProches(s.publie("Clew"), add(s.ecoute, u, 0.5f), kTol));
}

// ---- Head edge information

TEST_F(TriAncrages, HeadEdgeInformationIsMeasuredWithAPeakAnchorage) {
  auto bloc = SceneAncrages::blocSurRig();
  bloc->f_longueur_corne = 0.7f;
  bloc->f_angle_corne = 0.2f;
  SceneAncrages sans(std::move(bloc));
  float l = 0, a = 0, t = 0;
  // Without a peak reference, length, angle and twist are handed back from the block as they
  // stand, hence the exact comparisons.
  sans.geo->GetInfosTetieres(l, a, t);
  EXPECT_EQ(l, 0.7f);
  EXPECT_EQ(a, 0.2f);
  EXPECT_EQ(t, 0);

  bloc = SceneAncrages::blocSurRig();
  bloc->f_RefCo = "RIG";
  bloc->f_RefInterneCo = "PEAKPT";
  SceneAncrages avec(std::move(bloc));
  // With a peak anchorage the three values come from the computed corners and the block's gaff
  // length no longer counts. From (1.5, 12, 3) to (0, 11.5, 3.8) the length is about 1.772.
  avec.geo->GetInfosTetieres(l, a, t);
  const t_triangle tri = avec.geo->Triangle();
  EXPECT_NEAR(l, distance(tri.corne, tri.drisse), kTol);
  EXPECT_NEAR(l, distance({0, 11.5f, 3.8f}, avec.drisse), kTol);
  // The helper returns the twist first and the angle second, the reverse of the order in
  // GetInfosTetieres.
  const t_vect2 angles = AnglesPointDansTriangle3d(tri.amure, tri.drisse, tri.ecoute, tri.corne,
                                                   tri.drisse);
  EXPECT_NEAR(a, angles[1], kTol);
  EXPECT_NEAR(t, angles[0], kTol);
  // The twist must be clearly non-zero, or a function that left it at zero could pass the
  // comparison above.
  EXPECT_GT(std::fabs(t), 0.01f);
}

// ---- Indexed properties

TEST_F(TriAncrages, IndexedPropertiesReachTheirFieldsAndAlwaysInvalidate) {
  t_tri_ancrages geo;
  t_ptri_ancrages& p = geo.pTriAncrages();
  // Indices 17, 20, 23 and 26 are missing because they reach the integer modes, and 28 because it
  // reaches a boolean; both are tested separately below.
  const std::pair<int32_t, float*> reels[] = {
      {1, &p.f_longueur_corne},  {2, &p.f_angle_corne},
      {3, &p.f_twist_corne},     {4, &p.f_marge_Amure},
      {5, &p.f_marge_Drisse},    {6, &p.f_marge_Ecoute},
      {7, &p.f_dirEcoute},       {8, &p.f_twistEcoute},
      {9, &p.f_ForestayTopAngle}, {10, &p.f_ForestayTopTwist},
      {11, &p.f_ForestayBottomAngle}, {12, &p.f_ForestayBottomTwist},
      {13, &p.f_marge_Corne},    {14, &p.f_angle_marge_corne},
      {15, &p.f_twist_marge_corne}, {16, &p.f_LuffSlidesOffset},
      {18, &p.f_LuffSlidesRotationAxisPos}, {19, &p.f_HeadSlidesOffset},
      {21, &p.f_HeadSlidesRotationAxisPos}, {22, &p.f_FootSlidesOffset},
      {24, &p.f_FootSlidesRotationAxisPos}, {25, &p.f_LeechSlidesOffset},
      {27, &p.f_LeechSlidesRotationAxisPos}};
  for (const auto& [indice, champ] : reels) {
    // Set again before each write, so that a false flag afterwards can only come from that write.
    geo.SetInitOk(true);
    // Each index gets its own value, such as 3.25 for index 3, so a setter wired to the wrong
    // field shows up. Quarters are exact in a float, which allows strict equality.
    geo.SetValeur(indice, 0.25f + indice);
    EXPECT_EQ(*champ, 0.25f + indice) << indice;
    EXPECT_EQ(geo.GetValeur(indice), 0.25f + indice) << indice;
    EXPECT_FALSE(geo.initOk()) << indice;
  }
  const std::pair<int32_t, int32_t*> modes[] = {{17, &p.f_LuffSlidesOffsetMode},
                                                {20, &p.f_HeadSlidesOffsetMode},
                                                {23, &p.f_FootSlidesOffsetMode},
                                                {26, &p.f_LeechSlidesOffsetMode}};
  for (const auto& [indice, champ] : modes) {
    geo.SetValeur(indice, 2.5f);  // half to even
    EXPECT_EQ(*champ, 2) << indice;
    EXPECT_EQ(geo.GetValeur(indice), 2.0f);
    geo.SetInitOk(true);
    geo.SetMode(indice, 7);
    EXPECT_EQ(geo.GetMode(indice), 7);
    EXPECT_FALSE(geo.initOk());
  }
  // Index 16 holds 16.25 by now, but it is a real property and not a mode, so GetMode answers 0.
  EXPECT_EQ(geo.GetMode(16), 0);

  // A real written to the symmetric property becomes a boolean: 0.5 counts as true and reads back
  // as 1, while 1e-7 is near enough to zero to count as false.
  geo.SetValeur(28, 0.5f);
  EXPECT_TRUE(p.f_ForSymmetricalVizad);
  EXPECT_EQ(geo.GetValeur(28), 1.0f);
  geo.SetValeur(28, 1e-7f);
  EXPECT_FALSE(p.f_ForSymmetricalVizad);
  geo.SetSymetrique(28, true);
  EXPECT_TRUE(geo.GetSymetrique(28));
  // Index 27 is non-zero at this point; GetSymetrique still answers false because it is not the
  // symmetric property.
  EXPECT_FALSE(geo.GetSymetrique(27));

  // An unknown index stores nothing that can be read back, yet the write still invalidates.
  for (int32_t inconnu : {0, 29, -1}) {
    geo.SetInitOk(true);
    geo.SetValeur(inconnu, 3);
    EXPECT_FALSE(geo.initOk());
    EXPECT_EQ(geo.GetValeur(inconnu), 0);
  }
  // Takes degrees and writes the twist of the gaff, not its angle.
  geo.UpdateAngleTetiere(30);
  EXPECT_NEAR(p.f_twist_corne, 30 * kDeg, 1e-7);
}

// ---- References

TEST_F(TriAncrages, ReferencesListThePeakOnlyWhenSetAndRenameByIndex) {
  t_tri_ancrages geo(SceneAncrages::blocSurRig());
  TStringList refs, noms, internes;
  // The names come back exactly as written, with case and repeats kept. The optional list gets the
  // owner's name once per reference, so it runs parallel to the references.
  geo.GetRefElementDependants(refs, false, false, &noms);
  geo.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"Rig", "RIG", "rig"}));
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"GEO", "GEO", "GEO"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"tackpt", "HeadPt", "CLEWPT"}));

  // Index 3 is the peak, after tack 0, head 1 and clew 2. Once it is set, the lists grow from
  // three entries to four.
  geo.SetNomRefElementDependant(3, "GAFF");
  geo.SetNomRefInterneElementDependant(3, "END");
  for (int32_t i = 0; i < 3; ++i) {
    geo.SetNomRefElementDependant(i, "E" + std::to_string(i));
    geo.SetNomRefInterneElementDependant(i, "I" + std::to_string(i));
  }
  // Out of range and ignored: the lists read below hold just the four names set before.
  geo.SetNomRefElementDependant(4, "X");
  refs.Clear();
  internes.Clear();
  geo.GetRefElementDependants(refs, false, false, nullptr);
  geo.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"E0", "E1", "E2", "GAFF"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"I0", "I1", "I2", "END"}));
  EXPECT_EQ(geo.pTriAncrages().f_RefEc, "E2");
  EXPECT_EQ(geo.pTriAncrages().f_RefInterneDr, "I1");

  // With the third argument true, an element that is not drawn reports no reference. Both calls
  // fill the same list, so the single count covers them together.
  geo.f_aDessiner = false;
  refs.Clear();
  geo.GetRefElementDependants(refs, false, true, nullptr);
  geo.GetRefInterneElementDependants(refs, false, true);
  EXPECT_EQ(refs.Count(), 0);
}

// ---- Scaling

TEST_F(TriAncrages, ScaleDoublesTheLengthsAndMovesNothing) {
  auto bloc = SceneAncrages::blocSurRig();
  // The block's own placement differs from the computed one, so that scaling it by mistake would
  // be seen below.
  bloc->posi = {1, 1, 1};
  bloc->f_marge_Corne = 0.5f;
  bloc->f_marge_Amure = 0.25f;
  bloc->f_marge_Drisse = 0.125f;
  bloc->f_marge_Ecoute = 0.75f;
  bloc->f_LuffSlidesOffset = 0.1f;
  bloc->f_HeadSlidesOffset = 0.2f;
  bloc->f_FootSlidesOffset = 0.3f;
  bloc->f_LeechSlidesOffset = 0.4f;
  bloc->f_LuffSlidesRotationAxisPos = 1;
  bloc->f_HeadSlidesRotationAxisPos = 2;
  bloc->f_FootSlidesRotationAxisPos = 3;
  bloc->f_LeechSlidesRotationAxisPos = 4;
  bloc->f_dirEcoute = 0.3f;
  SceneAncrages s(std::move(bloc));
  ASSERT_TRUE(s.geo->TrianguValide());
  // Copies of the values before scaling; the array further down holds pointers to the same members
  // to read them afterwards.
  const t_vect3 points[4] = {s.geo->f_AmureAvantSlidesOffset, s.geo->f_DrisseAvantSlidesOffset,
                             s.geo->f_CorneAvantSlidesOffset, s.geo->f_DrisseSym};
  const t_mat44 position = s.geo->f_position;
  const t_triangle tri = s.geo->tri_Avant_Calcul();

  s.geo->ScaleElem(2, nullptr);
  const t_ptri_ancrages& p = s.geo->pTriAncrages();
  const t_vect3* apres[4] = {&s.geo->f_AmureAvantSlidesOffset, &s.geo->f_DrisseAvantSlidesOffset,
                             &s.geo->f_CorneAvantSlidesOffset, &s.geo->f_DrisseSym};
  // Doubling a binary float is exact, so these compare without a tolerance.
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ((*apres[i])[k], 2 * points[i][k]) << i;
  EXPECT_EQ(p.f_longueur_corne, 0.02f);
  EXPECT_EQ(p.f_marge_Amure, 0.5f);
  EXPECT_EQ(p.f_marge_Drisse, 0.25f);
  EXPECT_EQ(p.f_marge_Ecoute, 1.5f);
  EXPECT_EQ(p.f_marge_Corne, 1.0f);
  EXPECT_EQ(p.f_LuffSlidesOffset, 0.2f);
  EXPECT_EQ(p.f_HeadSlidesOffset, 0.4f);
  EXPECT_EQ(p.f_FootSlidesOffset, 0.6f);
  EXPECT_EQ(p.f_LeechSlidesOffset, 0.8f);
  EXPECT_EQ(p.f_LuffSlidesRotationAxisPos, 2);
  EXPECT_EQ(p.f_HeadSlidesRotationAxisPos, 4);
  EXPECT_EQ(p.f_FootSlidesRotationAxisPos, 6);
  EXPECT_EQ(p.f_LeechSlidesRotationAxisPos, 8);
  // A proportion along the luff rather than a length, so scaling must leave it alone.
  EXPECT_EQ(p.f_dirEcoute, 0.3f);
  EXPECT_EQ(p.posi, (t_vect3{1, 1, 1}));
  EXPECT_EQ(s.geo->f_position, position);
  // Scaling does not invalidate: the flag stays true, and placement and triangle keep their values
  // until something else asks for a new computation.
  EXPECT_TRUE(s.geo->initOk());
  EXPECT_EQ(s.geo->tri_Avant_Calcul(), tri);
}

// ---- Wire figure

TEST_F(TriAncrages, WireFigureHasTheCornerNodesLinesAndTicks) {
  SceneAncrages s;
  t_liste_vect3& noeuds = s.geo->Noeuds();
  // Eleven points, then one node per tick: four corner ticks, two on the anchorage
  // line, two between clew and head.
  ASSERT_EQ(noeuds.Count(), 11 + 8);
  EXPECT_TRUE(PointsProches(noeuds.get_element(0), s.ecoute, kTol));
  EXPECT_TRUE(PointsProches(noeuds.get_element(3), s.amure, kTol));
  EXPECT_TRUE(PointsProches(noeuds.get_element(6), s.amure, kTol));
  // The first tick ends 5 % of the way from tack to clew: (1, 2, 3) plus 0.05 times (-3, 0.5, 0.2)
  // is (0.85, 2.025, 3.01).
  EXPECT_TRUE(PointsProches(noeuds.get_element(11), add(s.amure, sub(s.ecoute, s.amure), 0.05f),
                            kTol));
  t_Mat_entiers& lignes = s.geo->Mailles();
  // Three polylines come first, then one two-node line per tick. Each list holds indices into
  // Noeuds, so a change in node order breaks these lines as well.
  ASSERT_EQ(lignes.Count(), 3 + 8);
  EXPECT_EQ(lignes.Get_liste(0)->Items(), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(lignes.Get_liste(1)->Items(), (std::vector<int32_t>{2, 8, 5}));
  EXPECT_EQ(lignes.Get_liste(2)->Items(), (std::vector<int32_t>{3, 7, 6}));
  EXPECT_EQ(lignes.Get_liste(3)->Items(), (std::vector<int32_t>{3, 11}));
  // The nodes are already in scene coordinates, as the direct comparisons above show; applying
  // f_position to them as well would place the figure twice.
  EXPECT_TRUE(s.geo->f_positionnementGlobal);
}

// ---- DES description


std::unique_ptr<t_ptri_ancrages> blocComplet() {
  // Fills each field the description and the binary record carry. Names are in upper case because
  // the description reader upper-cases what it reads, and angles are in radians as the block
  // stores them.
  auto p = SceneAncrages::blocSurRig();
  p->f_RefAm = "STEM";
  p->f_RefDr = "MAST";
  p->f_RefEc = "CAR";
  p->f_RefCo = "GAFF";
  p->f_RefInterneAm = "SHACKLE";
  p->f_RefInterneDr = "SHEAVE";
  p->f_RefInterneEc = "LEAD";
  p->f_RefInterneCo = "END";
  p->f_RefSupport = "SUP";
  p->f_longueur_corne = 0.5f;
  p->f_angle_corne = 10 * kDeg;
  p->f_twist_corne = -5 * kDeg;
  p->f_marge_Amure = 0.125f;
  p->f_marge_Drisse = 0.25f;
  p->f_marge_Ecoute = 0.375f;
  p->f_dirEcoute = 0.625f;
  p->f_twistEcoute = 3 * kDeg;
  p->f_incidence = 2 * kDeg;
  p->f_ForestayTopAngle = 4 * kDeg;
  p->f_ForestayTopTwist = 5 * kDeg;
  p->f_ForestayBottomAngle = 6 * kDeg;
  p->f_ForestayBottomTwist = 7 * kDeg;
  p->f_marge_Corne = 1.5f;
  p->f_angle_marge_corne = 8 * kDeg;
  p->f_twist_marge_corne = 9 * kDeg;
  p->f_LuffSlidesOffset = 0.5f;
  p->f_LuffSlidesOffsetMode = 1;
  p->f_LuffSlidesRotationAxisPos = 1.5f;
  p->f_HeadSlidesOffset = 2.5f;
  p->f_HeadSlidesOffsetMode = 2;
  p->f_HeadSlidesRotationAxisPos = 3.5f;
  p->f_FootSlidesOffset = 4.5f;
  p->f_FootSlidesOffsetMode = 3;
  p->f_FootSlidesRotationAxisPos = 5.5f;
  p->f_LeechSlidesOffset = 6.5f;
  p->f_LeechSlidesOffsetMode = 4;
  p->f_LeechSlidesRotationAxisPos = 7.5f;
  p->f_ForSymmetricalVizad = true;
  return p;
}

TEST_F(TriAncrages, DescriptionHasItsThirtyEightValuesAndSeparators) {
  t_tri_ancrages geo(blocComplet());
  const t_ptri_ancrages& p = geo.pTriAncrages();
  // The separators are part of the format: the fourth to eighth values follow a bare comma, the
  // others a comma and a space. Angles are written in degrees.
  const std::string attendu =
      "description=(STEM, MAST, CAR," + R(0.5) + "," + Deg(p.f_angle_corne) + "," +
      Deg(p.f_twist_corne) + "," + R(0.125) + "," + R(0.25) + ", " + R(0.375) + ", " +
      R(0.625) + ", " + Deg(p.f_twistEcoute) + ", SHACKLE, SHEAVE, LEAD, " +
      Deg(p.f_incidence) + ", SUP, " + Deg(p.f_ForestayTopAngle) + ", " +
      Deg(p.f_ForestayTopTwist) + ", " + Deg(p.f_ForestayBottomAngle) + ", " +
      Deg(p.f_ForestayBottomTwist) + ", GAFF, END, 1.5, " + Deg(p.f_angle_marge_corne) + ", " +
      Deg(p.f_twist_marge_corne) + ", 0.5, 1, 1.5, 2.5, 2, 3.5, 4.5, 3, 5.5, 6.5, 4, 7.5, 1)";
  EXPECT_EQ(p.GetLigneDescription(), attendu);

  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  ASSERT_GE(liste.Count(), 3);
  EXPECT_EQ(liste[0], "[GEOATTACH");
  // Counted from the end, because the lines between the header and the description are not what
  // this test fixes.
  EXPECT_EQ(liste[liste.Count() - 2], attendu);
  EXPECT_EQ(liste[liste.Count() - 1], "]");
}

TEST_F(TriAncrages, DescriptionReadsBackEveryValue) {
  const auto source = blocComplet();
  std::string ligne = source->GetLigneDescription();
  t_ptri_ancrages p;
  p.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(p.f_RefAm, "STEM");
  EXPECT_EQ(p.f_RefInterneCo, "END");
  EXPECT_EQ(p.f_LeechSlidesOffsetMode, 4);
  EXPECT_TRUE(p.f_ForSymmetricalVizad);
  // Angles pass through degrees as text on the way, so they return within a tolerance, while 7.5
  // is compared exactly.
  EXPECT_NEAR(p.f_twist_marge_corne, 9 * kDeg, 1e-6);
  EXPECT_NEAR(p.f_ForestayBottomTwist, 7 * kDeg, 1e-6);
  EXPECT_EQ(p.f_LeechSlidesRotationAxisPos, 7.5f);
}

TEST_F(TriAncrages, DescriptionReaderTrimsUpperCasesAndDefaults) {
  struct Cas {
    const char* ligne;
    const char* am;
    const char* co;
    const char* interneCo;
    int32_t modeLuff;
    bool sym;
  };
  // A missing or unreadable slide mode becomes 1, while a readable 0 or 2 is kept. The symmetric
  // value is true for the text 1 alone: 1.0 and 2 both give false. Text without the expected form
  // lands whole in the first value, so garbage gives GARBAGE as the tack reference.
  const Cas cas[] = {
      // The slide modes and the symmetric value left out.
      {"description=( stem ,mast,car,0.5,0,0,0,0,0,0.5,0,a,b,c,0,,0,0,0,0,gaff , end ,0,0,0,0.5)",
       "STEM", "GAFF", "END", 1, false},
      {"description=(s, m, c,0,0,0,0,0,0, 0, 0, a, b, c, 0, , 0, 0, 0, 0, , , 0, 0, 0, 0, 2, 0, 0, "
       "2, 0, 0, 2, 0, 0, 2, 0, 1)",
       "S", "", "", 2, true},
      {"description=(s,m,c,0,0,0,0,0,0,0,0,a,b,c,0,,0,0,0,0,,,0,0,0,0,x,0,0,x,0,0,x,0,0,x,0,1.0)",
       "S", "", "", 1, false},
      {"description=(s,m,c,0,0,0,0,0,0,0,0,a,b,c,0,,0,0,0,0,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2)",
       "S", "", "", 0, false},
      {"garbage", "GARBAGE", "", "", 1, false},
      {"", "", "", "", 1, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    t_ptri_ancrages p;
    std::string ligne = c.ligne;
    ASSERT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    EXPECT_EQ(p.f_RefAm, c.am);
    EXPECT_EQ(p.f_RefCo, c.co);
    EXPECT_EQ(p.f_RefInterneCo, c.interneCo);
    EXPECT_EQ(p.f_LuffSlidesOffsetMode, c.modeLuff);
    // The first and last of the four modes are compared, so a reader that slips by one value
    // between them is noticed.
    EXPECT_EQ(p.f_LeechSlidesOffsetMode, c.modeLuff);
    EXPECT_EQ(p.f_ForSymmetricalVizad, c.sym);
  }
  t_ptri_ancrages p;
  std::string vide = "garbage";
  p.DES_InitFromLigneDescription(vide);
  // Reading does not leave the constructor's values in place for what is absent: gaff length goes
  // from 0.01 to 0, sheet lead from 0.5 to 0, and the slide modes from 0 to 1.
  EXPECT_EQ(p.f_longueur_corne, 0);
  EXPECT_EQ(p.f_dirEcoute, 0);
  EXPECT_EQ(p.f_HeadSlidesOffsetMode, 1);
  EXPECT_EQ(p.f_FootSlidesOffsetMode, 1);
}

TEST_F(TriAncrages, DefaultsAndIdentity) {
  t_ptri_ancrages p;
  EXPECT_EQ(p.nom, "NewAnchorageGeometry");
  // These are the values of a new block, which differ from those the description reader puts in
  // for absent values.
  EXPECT_EQ(p.f_longueur_corne, 0.01f);
  EXPECT_EQ(p.f_dirEcoute, 0.5f);
  EXPECT_EQ(p.f_LuffSlidesOffsetMode, 0);
  EXPECT_FALSE(p.f_ForSymmetricalVizad);
  t_tri_ancrages geo;
  EXPECT_EQ(geo.GetGenreElt(), TRIANCRAGES);
  EXPECT_EQ(geo.f_genre, "GEOATTACH");
  EXPECT_EQ(geo.NomTypeTriangulation(), "Attachment geometry");
  EXPECT_FALSE(geo.PositionnerSurSupport());
  EXPECT_FALSE(geo.initOk());
}

// ---- Binary record

// The symmetric byte, then clew, head, tack, peak: not the order of the description.
INSTANTIATE_TEST_SUITE_P(
    Ancrages, BlockStream,
    placementcases::Flux<t_ptri_ancrages>(
        "GEOATTACH", std::shared_ptr<const t_ptri_ancrages>(blocComplet()), {kVersion},
        [](int64_t w) {
          // Each text costs eight bytes plus its characters, listed here in the order CAR, MAST,
          // STEM, GAFF, LEAD, SHEAVE, SHACKLE, END and SUP: 72 + 38 = 110 bytes.
          const int64_t textes =
              (8 + 3) + (8 + 4) + (8 + 4) + (8 + 4) + (8 + 4) + (8 + 6) + (8 + 7) + (8 + 3) + (8 + 3);
          // One boolean byte, the texts, 24 reals of w bytes and four modes of 4 bytes. With w = 4
          // that is 1 + 110 + 96 + 16 = 223. A field added to the record must be added here.
          return 1 + textes + (11 + 1 + 8 + 4) * w + 4 * 4;
        },
        [](TStream& s, int64_t base, t_ReelTypeEnum) {
          // Reads the start of the block's own part by hand. The internal names follow the same
          // clew, head, tack, peak order as the element names, which a plain round trip could not
          // prove.
          s.SetPosition(base);
          EXPECT_TRUE(ReadBooleanFromStream(s));
          for (const char* attendu : {"CAR", "MAST", "STEM", "GAFF", "LEAD", "SHEAVE", "SHACKLE", "END"})
            EXPECT_EQ(ReadStringFromStream(s), attendu);
        },
        [](const t_ptri_ancrages& lu, const t_ptri_ancrages& source) {
          // Spot checks at different depths of the record: a field read out of step would disturb
          // those behind it.
          EXPECT_EQ(lu.f_HeadSlidesOffsetMode, 2);
          EXPECT_EQ(lu.f_ForestayBottomTwist, source.f_ForestayBottomTwist);
          EXPECT_EQ(lu.f_RefSupport, "SUP");
        }),
    placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Ancrages, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_ancrages>(
                             "GEOATTACH", "GEO", [] { return std::make_unique<t_tri_ancrages>(blocComplet()); },
                             [](t_tri_ancrages& geo, t_tri_ancrages&) {
                               EXPECT_EQ(geo.pTriAncrages().f_RefCo, "GAFF");
                               // The element's foot angle is the block's f_incidence in radians,
                               // so it has to survive the record along with the block.
                               EXPECT_EQ(geo.angleBo(), 2 * kDeg);
                             })),
                         placementcases::NomRecord);

// Passes a function rather than a block, so that a fresh, complete one can be built whenever it is
// needed.
INSTANTIATE_TEST_SUITE_P(Ancrages, BlockCutShort,
                         placementcases::CoupesAuxLargeurs<t_ptri_ancrages>("GEOATTACH", [] { return blocComplet(); }),
                         placementcases::NomCoupe);

TEST_F(TriAncrages, RegisteredWithItsImmediateComputation) {
  ElementFactory fabrique;
  RegisterPlacementElementClasses(fabrique);
  // The temporary block is gone at the end of the statement; what counts is the type the factory
  // creates.
  EXPECT_NE(dynamic_cast<t_ptri_ancrages*>(fabrique.CreateParamBlock(TRIANCRAGES).get()), nullptr);
  auto e = fabrique.BuildFromParams(TRIANCRAGES, SceneAncrages::blocSurRig());
  ASSERT_NE(dynamic_cast<t_tri_ancrages*>(e.get()), nullptr);

  SceneAncrages s;
  // Asking initOk does not compute anything, so this really shows the state left by construction.
  EXPECT_FALSE(s.geo->initOk());
  // The registered step computes at once, with no read of the geometry in between.
  fabrique.RunPostBuild(TRIANCRAGES, *s.geo);
  EXPECT_TRUE(s.geo->initOk());
  EXPECT_TRUE(PointsProches(s.enScene(s.geo->Ecoute()), s.ecoute, kTol));
}

}  // namespace

}  // namespace tri_ancrages_test
