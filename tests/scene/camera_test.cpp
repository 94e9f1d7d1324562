/*
 * Exercises a camera element and its parameter block: text description, binary record, copy,
 * factory creation and, above all, how the eye, target and up vector are resolved. A block is
 * built first and moved into a camera, which then owns it, and the tests go on changing it through
 * f_pCamera. Where references matter, the camera is placed in a small scene with rigs whose
 * anchorages supply the named points. After a rig moves, the camera has to be brought up to date
 * by ReInitFromParams or by a mesh rebuild before its stored position is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ancrages_scene_fixture.h"
#include "foundation/ke_rotations.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/camera.h"
#include "scene/element_factory.h"

using testscene::SceneAncrages;
using testscene::t_RigAncrages;

namespace {

// Passed to writer and reader alike, so a record is read back under the version it was written
// with.
const t_chaine8 kVersionCamera("01012025");
const t_ReelTypeEnum kWidths[] = {rtSingle, rtDouble, rtExtended};
// An absolute tolerance: near 100, where one test puts the eye, neighbouring floats are about
// 7.6e-6 apart, so there it leaves room for one rounding step.
constexpr float kTolCamera = 1e-5f;
constexpr float kPi = std::numbers::pi_v<float>;

// EXPECT rather than ASSERT lets the remaining axes be reported after one has failed; ou labels
// the case.
void ExpectPoint(const t_vect3& attendu, const t_vect3& vu, const std::string& ou = "") {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(vu[k], attendu[k], kTolCamera) << ou << " axis " << k;
}

void ExpectMatrice(const t_mat44& attendu, const t_mat44& vu) {
  for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(vu[k], attendu[k], kTolCamera) << k;
}

t_mat44 Translation(const t_vect3& t) {
  t_mat44 m;
  MatriceTranslation44(t, m);
  return m;
}

// Sets just the name and posi. The name "CAM" matters to callers: one test makes the eye refer to
// it, and another expects it in the list of corresponding elements.
std::unique_ptr<t_pCamera> Bloc(const t_vect3& p_posi) {
  auto b = std::make_unique<t_pCamera>();
  b->nom = "CAM";
  b->posi = p_posi;
  return b;
}

}  // namespace

// ---- Parameter block

TEST(pCamera, DefaultsAndDescriptionWithoutUpVector) {
  const t_pCamera neuf;
  EXPECT_EQ(neuf.f_vectHaut, (t_vect3{0, 1, 0}));
  EXPECT_FLOAT_EQ(neuf.f_angleVision, 0.87266463f);
  // The angle is held in radians: 50 degrees times pi / 180 is 0.8726646.
  EXPECT_NEAR(neuf.f_angleVision, 50 * std::numbers::pi / 180, 1e-7);
  EXPECT_EQ(neuf.f_largeurChampOrtho, 10);
  EXPECT_EQ(neuf.f_ratioLargeurHauteurImage, -1);
  EXPECT_FALSE(neuf.f_DirectionInsteadOfTarget);

  t_pCamera lu;
  // The list stops after the target's two empty names. What is missing is not treated uniformly:
  // the up vector and the view angle become 0, while the orthographic width and the ratio keep
  // their defaults of 10 and -1.
  std::string l = "description=(1,2,3,eye,,4,5,6,,)";
  lu.DES_InitFromLigneDescription(l);
  EXPECT_EQ(lu.f_ptOeil, (t_vect3{1, 2, 3}));
  EXPECT_EQ(lu.f_RefPtOeil, "EYE");
  EXPECT_EQ(lu.f_ptViseeOuDir, (t_vect3{4, 5, 6}));
  EXPECT_EQ(lu.f_vectHaut, (t_vect3{0, 0, 0}));
  EXPECT_EQ(lu.f_angleVision, 0);
  EXPECT_EQ(lu.f_largeurChampOrtho, 10);
  EXPECT_EQ(lu.f_ratioLargeurHauteurImage, -1);
  EXPECT_FALSE(lu.f_DirectionInsteadOfTarget);
}

TEST(pCamera, DescriptionReadsBack) {
  t_pCamera ecrit;
  ecrit.f_ptOeil = {1.5f, -2, 3};
  ecrit.f_RefPtOeil = "Mast";
  ecrit.f_RefInternePtOeil = "top";
  ecrit.f_ptViseeOuDir = {0, 0, -1};
  ecrit.f_RefPtVisee = "boom";
  ecrit.f_vectHaut = {0, 0, 1};
  ecrit.f_angleVision = 0.5f;
  ecrit.f_DirectionInsteadOfTarget = true;
  ecrit.f_largeurChampOrtho = 25;
  ecrit.f_AutoUpdateFrom3DViewpointParams = true;
  ecrit.f_PositionnementPt1RefPt = "p1";
  ecrit.f_PositionnementPt2RefInterne = "p2i";
  ecrit.f_ratioLargeurHauteurImage = 1.7777778f;
  ecrit.f_ratioLargeurHauteurImageStr = "Wide 16:9";
  // The default block checks empty names and default values, the filled one checks that real
  // values survive.
  for (const t_pCamera& source : {t_pCamera(), ecrit}) {
    std::string l = source.LigneDescriptionDES();
    t_pCamera lu;
    // A fresh block already has a width of 10, the same as the default source, so the width is
    // spoilt first to prove that it comes from the line.
    lu.f_largeurChampOrtho = -7;
    bool suite = false;
    ASSERT_TRUE(lu.LireParamValueFromLigneFichierDES(pa_description, l, suite));
    EXPECT_EQ(lu.f_ptOeil, source.f_ptOeil);
    // The reader puts reference names in capitals, so "Mast" comes back as "MAST". The ratio's
    // label, compared further down, keeps its case.
    EXPECT_EQ(lu.f_RefPtOeil, UpperCase(source.f_RefPtOeil));
    EXPECT_EQ(lu.f_RefInternePtOeil, UpperCase(source.f_RefInternePtOeil));
    EXPECT_EQ(lu.f_ptViseeOuDir, source.f_ptViseeOuDir);
    EXPECT_EQ(lu.f_RefPtVisee, UpperCase(source.f_RefPtVisee));
    EXPECT_EQ(lu.f_RefInternePtVisee, UpperCase(source.f_RefInternePtVisee));
    EXPECT_EQ(lu.f_vectHaut, source.f_vectHaut);
    // The text holds the angle in degrees, so the trip there and back may cost a rounding step;
    // hence the looser comparison.
    EXPECT_FLOAT_EQ(lu.f_angleVision, source.f_angleVision);
    EXPECT_EQ(lu.f_DirectionInsteadOfTarget, source.f_DirectionInsteadOfTarget);
    EXPECT_EQ(lu.f_largeurChampOrtho, source.f_largeurChampOrtho);
    EXPECT_EQ(lu.f_AutoUpdateFrom3DViewpointParams, source.f_AutoUpdateFrom3DViewpointParams);
    EXPECT_EQ(lu.f_PositionnementPt1RefPt, UpperCase(source.f_PositionnementPt1RefPt));
    EXPECT_EQ(lu.f_PositionnementPt1RefInterne, UpperCase(source.f_PositionnementPt1RefInterne));
    EXPECT_EQ(lu.f_PositionnementPt2RefPt, UpperCase(source.f_PositionnementPt2RefPt));
    EXPECT_EQ(lu.f_PositionnementPt2RefInterne, UpperCase(source.f_PositionnementPt2RefInterne));
    EXPECT_EQ(lu.f_ratioLargeurHauteurImage, source.f_ratioLargeurHauteurImage);
    EXPECT_EQ(lu.f_ratioLargeurHauteurImageStr, source.f_ratioLargeurHauteurImageStr);
  }
}

// ---- Viewpoint

TEST(CameraPointDeVue, DirectionModeWithAnUnreferencedEye) {
  auto b = Bloc({1, 2, 3});
  b->f_ptViseeOuDir = {0, 0, -1};
  b->f_vectHaut = {0.5f, 1, 0};
  b->f_DirectionInsteadOfTarget = true;
  SceneAncrages scene;
  t_Camera* cam = scene.Ajouter(std::make_unique<t_Camera>(std::move(b)));
  t_mat44 rep;
  // With no eye reference, the eye is posi and its frame is the identity.
  ExpectPoint({1, 2, 3}, cam->GetPosOeil(rep));
  ExpectMatrice(mat44_identite, rep);
  // Starts as true so that the false expected below must have been set by the call.
  bool trouve = true;
  // The target is eye plus direction: (1,2,3) + (0,0,-1) = (1,2,2). The flag stays false because
  // it reports a resolved target reference, not a usable point.
  ExpectPoint({1, 2, 2}, cam->GetPosVisee(trouve));
  EXPECT_FALSE(trouve);
  ExpectPoint({0.5f, 1, 0}, cam->GetVectHaut());

  // A named target that is not found: the target is the eye itself.
  cam->f_pCamera->f_RefPtVisee = "NOWHERE";
  ExpectPoint({1, 2, 3}, cam->GetPosVisee(trouve));
  EXPECT_FALSE(trouve);
  // Outside direction mode the same target is the origin.
  cam->f_pCamera->f_DirectionInsteadOfTarget = false;
  // The block still holds (0,0,-1) as its target value, but it is not used while the name stays
  // unresolved.
  ExpectPoint({0, 0, 0}, cam->GetPosVisee(trouve));
  EXPECT_FALSE(trouve);
}

TEST(CameraPointDeVue, ReferencedEyeAndTargetInTheirElementsFrames) {
  SceneAncrages scene;
  // Turned a quarter about Z, then moved by 10 along X: local X is scene Y.
  t_RigAncrages* r = scene.AjouterRig("R", {0, 0, 0}, {{"E", {1, 0, 0}}});
  // The matrix is written straight into f_position, so the rig is invalidated by hand before
  // anything is read from it. The quarter turn takes anchorage E from (1,0,0) to (0,1,0), and the
  // move takes it to (10,1,0).
  MatriceTransformation44({0, 0, kPi / 2}, {10, 0, 0}, 1, r->f_position);
  r->invalider3D();
  scene.AjouterRig("T", {0, 5, 0}, {{"V", {0, 0, 1}}});
  auto b = Bloc({7, 7, 7});
  b->f_RefPtOeil = "R";
  // The anchorage is named "E"; the lookup has to ignore case.
  b->f_RefInternePtOeil = "e";
  b->f_ptViseeOuDir = {1, 0, 0};
  b->f_vectHaut = {0, 1, 0};
  b->f_DirectionInsteadOfTarget = true;
  t_Camera* cam = scene.Ajouter(std::make_unique<t_Camera>(std::move(b)));

  t_mat44 rep;
  // The camera's own posi of (7,7,7) plays no part once the eye reference resolves.
  ExpectPoint({10, 1, 0}, cam->GetPosOeil(rep));
  ExpectMatrice(r->f_position, rep);
  bool trouve = true;
  // The direction is read in the eye element's frame: local (1,0,0) becomes (0,1,0), which added
  // to the eye gives (10,2,0).
  ExpectPoint({10, 2, 0}, cam->GetPosVisee(trouve));
  EXPECT_FALSE(trouve);
  // The up vector is turned but not moved. Applying the translation as well would give (9,0,0).
  ExpectPoint({-1, 0, 0}, cam->GetVectHaut());

  cam->f_pCamera->f_RefPtVisee = "T";
  cam->f_pCamera->f_RefInternePtVisee = "V";
  // A resolved target takes precedence over direction mode, which is still on: T at (0,5,0) plus V
  // at (0,0,1) gives (0,5,1).
  ExpectPoint({0, 5, 1}, cam->GetPosVisee(trouve));
  EXPECT_TRUE(trouve);
}

TEST(CameraPointDeVue, GetPosEtRefOeilLooksInTheOwnGroupFirst) {
  SceneAncrages scene;
  // A namesake outside the group. Choosing it by mistake would give an x near 50 instead of 1.
  scene.AjouterRig("EYE", {50, 0, 0});
  t_repere_cplx* groupe = scene.AjouterGroupe("G", {0, 0, 5});
  scene.AjouterRig("EYE", {1, 0, 0}, {{"P", {0, 2, 0}}}, groupe);
  t_Camera* cam = scene.Ajouter(std::make_unique<t_Camera>(Bloc({3, 3, 3})), groupe);

  t_vect3 pos;
  t_mat44 rep;
  ASSERT_TRUE(cam->GetPosEtRefOeil("eye", "p", pos, rep));
  // Group, rig and anchorage offsets add up: (0,0,5) + (1,0,0) + (0,2,0) = (1,2,5). The returned
  // frame is the rig's and leaves out the anchorage offset.
  ExpectPoint({1, 2, 5}, pos);
  ExpectMatrice(Translation({1, 0, 5}), rep);
  // An empty internal name means the origin of the element itself.
  ASSERT_TRUE(cam->GetPosEtRefOeil("EYE", "", pos, rep));
  ExpectPoint({1, 0, 5}, pos);

  for (const char* ref : {"", "UNKNOWN"}) {
    // Filled with a wrong frame so that the identity below must come from the failed call.
    rep = Translation({9, 9, 9});
    EXPECT_FALSE(cam->GetPosEtRefOeil(ref, "", pos, rep)) << ref;
    // On failure the position is posi as stored: the group's offset of 5 along Z is not added.
    ExpectPoint({3, 3, 3}, pos);
    ExpectMatrice(mat44_identite, rep);
  }
}

TEST(CameraPointDeVue, TheEyeFollowsItsAnchorageIntoTheGroupFrame) {
  SceneAncrages scene;
  t_RigAncrages* r = scene.AjouterRig("R", {0, 0, 0}, {{"A", {1, 2, 3}}});
  t_repere_cplx* groupe = scene.AjouterGroupe("G", {0, 0, 5});
  auto b = Bloc({0, 0, 0});
  b->f_RefPtOeil = "R";
  b->f_RefInternePtOeil = "A";
  t_Camera* cam = scene.Ajouter(std::make_unique<t_Camera>(std::move(b)), groupe);

  // Deplacer sets an absolute position; the second move below drops the 100 given here instead of
  // adding to it.
  r->Deplacer({100, 0, 0});
  cam->ReInitFromParams(false);
  // The anchorage is at (101,2,3) in the scene. Since posi is kept in the frame of the group,
  // which sits at z = 5, z becomes 3 - 5 = -2.
  ExpectPoint({101, 2, -2}, cam->f_pCamera->posi);
  ExpectPoint({101, 2, -2}, cam->f_pCamera->f_ptOeil);
  ExpectMatrice(Translation({101, 2, -2}), cam->f_position);
  t_mat44 rep;
  // GetPosOeil answers in scene coordinates, so z is 3 again.
  ExpectPoint({101, 2, 3}, cam->GetPosOeil(rep));

  // The mesh build runs the same update.
  r->Deplacer({0, 10, 0});
  cam->invalider3D();
  // Asking for the interior points after the invalidation starts the rebuild, which moves the eye
  // without a call to ReInitFromParams.
  cam->PointsInt();
  ExpectPoint({1, 12, -2}, cam->f_pCamera->posi);
  ExpectMatrice(Translation({1, 12, -2}), cam->f_position);

  // An eye reference that cannot be resolved changes nothing.
  cam->f_pCamera->f_RefInternePtOeil = "";
  cam->f_pCamera->f_RefPtOeil = "GONE";
  cam->ReInitFromParams(false);
  ExpectPoint({1, 12, -2}, cam->f_pCamera->posi);
  // Without a resolved reference the stored posi is returned unchanged, with no group offset and
  // an identity frame.
  ExpectPoint({1, 12, -2}, cam->GetPosOeil(rep));
  ExpectMatrice(mat44_identite, rep);
}

TEST(CameraPointDeVue, AnEyeOnTheCameraItselfDoesNotLoopForever) {
  SceneAncrages scene;
  auto b = Bloc({4, 5, 6});
  // The eye refers to the camera's own name, so resolving it leads back to the camera being
  // updated. Both the direct update and the mesh build have to end, leaving posi as it was.
  b->f_RefPtOeil = "CAM";
  t_Camera* cam = scene.Ajouter(std::make_unique<t_Camera>(std::move(b)));
  cam->ReInitFromParams(false);
  cam->invalider3D();
  EXPECT_EQ(cam->PointsInt().Count(), 1);
  ExpectPoint({4, 5, 6}, cam->f_pCamera->posi);
}

TEST(CameraPointDeVue, ScaleDoublesTheEyeUnlessTheCameraIsFixed) {
  t_Camera cam(Bloc({1, 2, 3}));
  t_Camera autre;
  // The second argument is the element to hold fixed. With another element there, posi doubles and
  // f_position follows; with the camera itself, nothing moves.
  cam.ScaleElem(2, &autre);
  ExpectPoint({2, 4, 6}, cam.f_pCamera->posi);
  ExpectMatrice(Translation({2, 4, 6}), cam.f_position);
  cam.ScaleElem(2, &cam);
  ExpectPoint({2, 4, 6}, cam.f_pCamera->posi);
}

TEST(CameraMaillage, OneInteriorPointAndNoAnchorage) {
  t_Camera cam(Bloc({1, 2, 3}));
  // Added by hand so that the empty anchorage lists below prove that the mesh build clears them.
  cam.AjouterAncrageInduit("X", {1, 1, 1}, mat44_identite);
  cam.invalider3D();
  ASSERT_EQ(cam.PointsInt().Count(), 1);
  // The point is in the camera's local frame, hence the origin although posi is (1,2,3).
  EXPECT_EQ(cam.PointsInt().get_element(0), (t_vect3{0, 0, 0}));
  EXPECT_EQ(cam.Noeuds().Count(), 0);
  EXPECT_EQ(cam.GetAncragesInduits().Count(), 0);
  EXPECT_EQ(cam.GetNomAncragesInduits().Count(), 0);
  EXPECT_TRUE(cam.f_maillage_Ok);
}

// ---- References

TEST(CameraReferences, EyeTargetAndTwoPositioningPoints) {
  t_Camera cam(Bloc({0, 0, 0}));
  t_pCamera& b = *cam.f_pCamera;
  b.f_RefPtOeil = "E";
  b.f_RefInternePtOeil = "e";
  b.f_RefPtVisee = "V";
  b.f_PositionnementPt1RefPt = "P1";
  b.f_PositionnementPt2RefInterne = "p2";
  TStringList refs, corresp, internes;
  cam.GetRefElementDependants(refs, false, false, &corresp);
  cam.GetRefInterneElementDependants(internes, false, false);
  // The slots are eye, target, first and second positioning point. A name that is not set still
  // takes a slot as an empty string, so index i means the same reference in both lists.
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"E", "V", "P1", ""}));
  EXPECT_EQ(corresp.Lines(), (std::vector<std::string>{"CAM", "CAM", "CAM", "CAM"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"e", "", "", "p2"}));
  cam.SetNomRefElementDependant(3, "P2");
  cam.SetNomRefInterneElementDependant(1, "v");
  // The last slot is 3, so this index matches nothing; "P2", set just above, has to survive it.
  cam.SetNomRefElementDependant(4, "X");
  EXPECT_EQ(b.f_PositionnementPt2RefPt, "P2");
  EXPECT_EQ(b.f_RefInternePtVisee, "v");
  cam.f_aDessiner = false;
  refs.Clear();
  // With the third argument true, a camera that is not to be drawn reports no references.
  cam.GetRefElementDependants(refs, false, true, nullptr);
  EXPECT_EQ(refs.Count(), 0);
}

// ---- Text, record, copies

TEST(CameraTexte, WritesTwentyThreeValuesAndNoSymmetryCode) {
  t_Camera cam(Bloc({0, 0, 0}));
  cam.f_pCamera->Symetrique = true;
  TStringList l;
  cam.Ecrire_DansStringList(l, "", nullptr, false, false);
  // The description holds 23 values counting the empty ones, with the angle as 50 degrees.
  // Symetrique leaves no trace, as there is no code line.
  EXPECT_EQ(l.Lines(),
            (std::vector<std::string>{"[CAMERA", "nom=CAM", "visible=1", "couleur=(255,0,0,255)",
                                      "position=(0,0,0)", "angles=(0,0,0)",
                                      "description=(0,0,0,,,0,0,0,,,0,1,0,50,0,10,0,,,,,-1,)",
                                      "]"}));
  cam.f_pCamera->Ecrire3DP = true;
  l.Clear();
  cam.Ecrire_DansStringList(l, "", nullptr, false, false);
  // The code line takes index 6, which the description held in the first output.
  EXPECT_EQ(l[6], "code=Ecrire3DP");
}

namespace {

// Gives the fields recognisable values. The string lengths enter the byte count in the layout
// test, so changing a text here means changing the sum there.
t_pCamera BlocRempli() {
  t_pCamera b;
  b.nom = "View";
  b.posi = {1, 2, 3};
  b.f_ptOeil = {4, 5, 6};
  b.f_RefPtOeil = "e";
  b.f_RefInternePtOeil = "ei";
  b.f_ptViseeOuDir = {7, 8, 9};
  b.f_RefPtVisee = "v";
  b.f_RefInternePtVisee = "vi";
  b.f_vectHaut = {0, 0, 1};
  b.f_angleVision = 0.6f;
  b.f_DirectionInsteadOfTarget = true;
  b.f_largeurChampOrtho = 12.5f;
  b.f_AutoUpdateFrom3DViewpointParams = true;
  b.f_ratioLargeurHauteurImage = 1.5f;
  b.f_ratioLargeurHauteurImageStr = "3:2";
  b.f_PositionnementPt1RefPt = "a";
  b.f_PositionnementPt1RefInterne = "b";
  b.f_PositionnementPt2RefPt = "c";
  b.f_PositionnementPt2RefInterne = "d";
  return b;
}

// Exact comparison is possible because the fields are floats, which lose nothing at any of the
// three stored widths.
void ExpectBlocsEgaux(const t_pCamera& a, const t_pCamera& b) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.posi, b.posi);
  EXPECT_EQ(a.f_ptOeil, b.f_ptOeil);
  EXPECT_EQ(a.f_RefPtOeil, b.f_RefPtOeil);
  EXPECT_EQ(a.f_RefInternePtOeil, b.f_RefInternePtOeil);
  EXPECT_EQ(a.f_ptViseeOuDir, b.f_ptViseeOuDir);
  EXPECT_EQ(a.f_RefPtVisee, b.f_RefPtVisee);
  EXPECT_EQ(a.f_RefInternePtVisee, b.f_RefInternePtVisee);
  EXPECT_EQ(a.f_vectHaut, b.f_vectHaut);
  EXPECT_EQ(a.f_angleVision, b.f_angleVision);
  EXPECT_EQ(a.f_DirectionInsteadOfTarget, b.f_DirectionInsteadOfTarget);
  EXPECT_EQ(a.f_largeurChampOrtho, b.f_largeurChampOrtho);
  EXPECT_EQ(a.f_AutoUpdateFrom3DViewpointParams, b.f_AutoUpdateFrom3DViewpointParams);
  EXPECT_EQ(a.f_ratioLargeurHauteurImage, b.f_ratioLargeurHauteurImage);
  EXPECT_EQ(a.f_ratioLargeurHauteurImageStr, b.f_ratioLargeurHauteurImageStr);
  EXPECT_EQ(a.f_PositionnementPt1RefPt, b.f_PositionnementPt1RefPt);
  EXPECT_EQ(a.f_PositionnementPt1RefInterne, b.f_PositionnementPt1RefInterne);
  EXPECT_EQ(a.f_PositionnementPt2RefPt, b.f_PositionnementPt2RefPt);
  EXPECT_EQ(a.f_PositionnementPt2RefInterne, b.f_PositionnementPt2RefInterne);
}

}  // namespace

TEST(CameraRecord, RoundTripsAtEachWidthThroughTheFactory) {
  // CreateNewElement is given no factory, so the kinds are registered in the shared one
  // beforehand.
  RegisterSceneElementClasses(TheElementFactory());
  for (t_ReelTypeEnum w : kWidths) {
    t_Camera ecrit(std::make_unique<t_pCamera>(BlocRempli()));
    TMemoryStream s;
    ecrit.WriteElt3dToStream(&s, kVersionCamera, w, {}, nullptr, false);
    s.SetPosition(0);
    auto lu = CreateNewElement(CAMERA, &s, kVersionCamera, w);
    auto* cam = dynamic_cast<t_Camera*>(lu.get());
    ASSERT_NE(cam, nullptr);
    // Reading must use up the record exactly; a field skipped or read twice would show here.
    EXPECT_EQ(s.Position(), s.Size());
    ExpectBlocsEgaux(*cam->f_pCamera, BlocRempli());
    EXPECT_EQ(cam->f_genre, "CAMERA");
    EXPECT_EQ(cam->GetGenreElt(), CAMERA);
    ExpectMatrice(Translation({1, 2, 3}), cam->f_position);
  }
}

TEST(CameraRecord, BlockLayoutAndCutRecords) {
  TMemoryStream base, s;
  const t_pCamera b = BlocRempli();
  // The qualified call bypasses the camera's override and writes just the common part, so the
  // difference in size is what the camera adds.
  static_cast<const t_pElt&>(b).t_pElt::WriteToStream(base, kVersionCamera, rtSingle);
  b.WriteToStream(s, kVersionCamera, rtSingle);
  // Nine texts, each an 8-byte length followed by its characters: 72 + 13 = 85 bytes. With three
  // vectors (36), three reals (12) and two flags (2), the camera part is 135 bytes.
  const int64_t textes = 9 * 8 + (1 + 2 + 1 + 2 + 3 + 1 + 1 + 1 + 1);
  EXPECT_EQ(s.Size() - base.Size(), 3 * 12 + 3 * 4 + textes + 2);
  EXPECT_EQ(s.Memory()[s.Size() - 2], 1);
  // Cut one byte short, ten bytes short, and five bytes into the camera part. Each has to raise
  // the read error rather than give a half-filled block.
  for (int64_t taille : {s.Size() - 1, s.Size() - 10, base.Size() + 5}) {
    TMemoryStream court;
    court.WriteBuffer(s.Memory(), taille);
    court.SetPosition(0);
    EXPECT_THROW(t_pCamera(court, kVersionCamera, rtSingle), EReadError) << taille;
  }
}

TEST(CameraCopie, TakesACopyOfTheBlock) {
  t_Camera cam(std::make_unique<t_pCamera>(BlocRempli()));
  auto copie = cam.get_copy();
  auto* c = dynamic_cast<t_Camera*>(copie.get());
  ASSERT_NE(c, nullptr);
  // Different addresses with equal contents: the copy owns its block, so editing one camera leaves
  // the other alone.
  EXPECT_NE(c->f_pCamera.get(), cam.f_pCamera.get());
  ExpectBlocsEgaux(*c->f_pCamera, BlocRempli());
  EXPECT_EQ(c->f_genre, "CAMERA");
}

TEST(CameraFabrique, KindIsRegisteredWithItsBlock) {
  // A local factory, so the result does not depend on what other tests registered in the shared
  // one.
  ElementFactory f;
  RegisterSceneElementClasses(f);
  auto bloc = f.CreateParamBlock(CAMERA);
  auto* b = dynamic_cast<t_pCamera*>(bloc.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->f_vectHaut, (t_vect3{0, 1, 0}));
}
