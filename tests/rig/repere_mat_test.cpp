// The mast frame: placement on an anchorage, its description line written and read,
// references, scaling, copies and the element record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/repere_mat.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace repere_mat_test {

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementRecord;

using testrig::placer;
using testrig::Proches;
using testrig::BlocMatDroit;
using testrig::SceneRig;

// The block and element records below are tested under both of these versions; the cut-short case
// uses only this first one.
const t_chaine8 kVersion("11122025");
const t_chaine8 kVersionAncienne("01011990");
constexpr float kTol = 1e-5f;

// The direction p_v turned by the rotation part of p_m.
t_vect3 tourner(const t_mat44& p_m, const t_vect3& p_v) {
  // Subtracting the image of the origin removes the translation, so only the turn remains.
  const t_vect3 o = placer(p_m, {0, 0, 0});
  const t_vect3 q = placer(p_m, p_v);
  return {q[0] - o[0], q[1] - o[1], q[2] - o[2]};
}

// The matrix from p_e to the root of the scene, so placements in different groups can be compared
// directly. A failed search is reported but does not stop the test.
t_mat44 repereScene(SceneRig& p_s, t_element3D* p_e) {
  t_mat44 m = mat44_identite;
  EXPECT_TRUE(p_s.racine.trouve_chgt_repere_elem(p_e, p_s.racine.f_position, m));
  return m;
}

std::unique_ptr<t_pRepere_Mat> blocRepere(const std::string& p_ref, const std::string& p_interne,
                                          bool p_orientation) {
  auto b = std::make_unique<t_pRepere_Mat>();
  // The frame built from this block takes the name as its identifier.
  b->nom = "FR";
  b->f_RefPt1 = p_ref;
  b->f_RefInternePt1 = p_interne;
  // When true, the frame takes the orientation of the anchorage as well as its position.
  b->f_UseRefOrientation = p_orientation;
  return b;
}

// A frame inside a turned and translated group of the scene.
t_repere_mat* ajouterRepere(SceneRig& p_s, std::unique_ptr<t_pRepere_Mat> p_bloc) {
  auto* groupe = p_s.AjouterGroupe("G", {0, 0, 1});
  groupe->SetRotation({0, 0, 0.2f});
  // The turn was set after the group was created, so the group is brought up to date before the
  // frame is placed inside it.
  groupe->ReInitFromParams(false);
  auto* repere = p_s.Ajouter(std::make_unique<t_repere_mat>(std::move(p_bloc)), groupe);
  // Called only once the frame has its parent: without one the reference cannot be resolved and
  // the placement would stay as it was.
  repere->ReInitFromParams(true);
  return repere;
}

// ---- Placement

TEST(RepereMatPlacement, FollowsTheNamedAnchorageInTranslationOnly) {
  // REF is turned by 0.3 and the group by 0.2. The different angles show which of the two
  // orientations the frame has taken.
  SceneRig s({1, 2, 0}, 0.3f);
  t_repere_mat* r = ajouterRepere(s, blocRepere("REF", "HOUNDS", false));
  const t_mat44 monde = repereScene(s, r);
  // REF at (1, 2, 0) turned 0.3 about z; HOUNDS at (0, 0, 5) on it.
  EXPECT_TRUE(Proches(placer(monde, {0, 0, 0}), {1, 2, 5}, kTol));
  // The orientation stays the parent group's (0.2 about z).
  EXPECT_TRUE(Proches(tourner(monde, {1, 0, 0}), {std::cos(0.2f), std::sin(0.2f), 0}, kTol));
}

TEST(RepereMatPlacement, TakesTheAnchorageOrientationWhenAsked) {
  SceneRig s({1, 2, 0}, 0.3f);
  // Same scene as the previous test; only the orientation flag differs.
  t_repere_mat* r = ajouterRepere(s, blocRepere("REF", "HOUNDS", true));
  const t_mat44 monde = repereScene(s, r);
  EXPECT_TRUE(Proches(placer(monde, {0, 0, 0}), {1, 2, 5}, kTol));
  // REF's 0.3 and the anchorage's quarter turn.
  const float a = 0.3f + float(std::numbers::pi / 2);
  // The angle is about 1.871. The group's 0.2 is absent, so the frame's own rotation must cancel
  // it.
  EXPECT_TRUE(Proches(tourner(monde, {1, 0, 0}), {std::cos(a), std::sin(a), 0}, kTol));
  // Both turns are about z, which therefore stays where it is.
  EXPECT_TRUE(Proches(tourner(monde, {0, 0, 1}), {0, 0, 1}, kTol));
}

TEST(RepereMatPlacement, FollowsAMastAnchorageWhenTheMastMoves) {
  SceneRig s;
  t_Mat* m1 = s.AjouterMat(BlocMatDroit({0, 10}, 20, "M1"), "REF", "HOUNDS", {{"SPR1", {0, 0, 4}}});
  t_repere_mat* r = ajouterRepere(s, blocRepere("M1", "SPR1", true));
  // Works out the expected place from the mast itself, without going through the frame, and is
  // called again after REF has moved.
  auto attendu = [&] {
    // One index serves the names, rotations and positions of the induced anchorages, which run in
    // parallel.
    const int32_t k = m1->GetNomAncragesInduits().IndexOf("SPR1");
    EXPECT_GE(k, 0);
    const t_mat44 M = repereScene(s, m1);
    t_mat44 R;
    // The anchorage's rotation is relative to the mast, so the mast's matrix comes first in the
    // product.
    ProduitMatrices44(M, m1->GetRotAncragesInduits().get_element(k), R);
    return std::make_pair(placer(M, m1->GetAncragesInduits().get_element(k)), R);
  };
  auto [p, R] = attendu();
  t_mat44 monde = repereScene(s, r);
  EXPECT_TRUE(Proches(placer(monde, {0, 0, 0}), p, kTol));
  // All three axes are checked, since one alone would leave a turn about itself undetected.
  for (const t_vect3& v : {t_vect3{1, 0, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0, 1}})
    EXPECT_TRUE(Proches(tourner(monde, v), tourner(R, v), kTol));

  // REF moves: the mast, then the frame follow.
  MatriceTransformation44({0, 0, 0.5f}, {3, -1, 2}, 1, s.ref->f_position);
  // REF's matrix was written directly, so its dependants are invalidated by hand: the mast first,
  // because the frame takes its place from the mast's anchorage.
  m1->invalider3D();
  r->invalider3D();
  // p, R and monde are copies from before the move and must all be computed again.
  std::tie(p, R) = attendu();
  monde = repereScene(s, r);
  EXPECT_TRUE(Proches(placer(monde, {0, 0, 0}), p, kTol));
  EXPECT_TRUE(Proches(tourner(monde, {1, 0, 0}), tourner(R, {1, 0, 0}), kTol));
}

TEST(RepereMatPlacement, ElementOriginWithoutAnchorageName) {
  SceneRig s({1, 2, 0}, 0);
  // An empty anchorage name is not a failed search: the frame goes to the origin of the element
  // named.
  t_repere_mat* r = ajouterRepere(s, blocRepere("REF", "", false));
  EXPECT_TRUE(Proches(placer(repereScene(s, r), {0, 0, 0}), {1, 2, 0}, kTol));
}

// Each case breaks one link of the search: no element name, an unknown element, or a frame without
// a parent. In the last one REF does exist, so only the missing parent prevents the placement.
TEST(RepereMatPlacement, KeepsThePreviousPlacementWhenTheReferenceIsNotFound) {
  struct Cas {
    const char* nom;
    std::string ref;
    bool sansParent;
  };
  for (const Cas& c : {Cas{"empty reference", "", false}, Cas{"missing element", "NOPE", false},
                       Cas{"no parent", "REF", true}}) {
    SceneRig s;
    t_repere_mat* r = nullptr;
    std::unique_ptr<t_repere_mat> seul;
    if (c.sansParent) {
      seul = std::make_unique<t_repere_mat>(blocRepere(c.ref, "HOUNDS", true));
      seul->reassigne_scene(&s.racine);  // in the scene's reach, held by no group
      r = seul.get();
    } else {
      r = ajouterRepere(s, blocRepere(c.ref, "HOUNDS", true));
    }
    // A placement set by hand and unlike any in the scene, so that a reset to zero or a move to an
    // anchorage would show.
    r->SetTranslation({7, 8, 9});
    r->SetRotation({0.1f, 0.2f, 0.3f});
    // Makes the frame try its reference again; the values set just above must survive the failed
    // attempt.
    r->invalider3D();
    EXPECT_TRUE(Proches(r->Translation(), {7, 8, 9}, 0)) << c.nom;
    EXPECT_TRUE(Proches(r->Rotation(), {0.1f, 0.2f, 0.3f}, 0)) << c.nom;
    t_mat44 attendu;
    // The matrix must still agree with the kept translation and rotation, not fall back to the
    // identity.
    MatriceTransformation44({0.1f, 0.2f, 0.3f}, {7, 8, 9}, 1, attendu);
    for (size_t k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(r->f_position[k], attendu[k]) << c.nom << " " << k;
  }
}

// ---- Description line

TEST(RepereMatDescription, ReadsEveryValue) {
  t_pRepere_Mat b;
  // Lower case and stray spaces are deliberate: both names must come back trimmed and in capitals.
  std::string ligne = "description=(mast, hounds ,1,2,0,0,1)";
  b.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b.f_RefPt1, "MAST");
  EXPECT_EQ(b.f_RefInternePt1, "HOUNDS");
  EXPECT_TRUE(b.f_UseRefOrientation);
  EXPECT_EQ(b.f_StructureRotationMode, 2);
  EXPECT_TRUE(Proches(b.f_StructureAxis, {0, 0, 1}, 0));
}

TEST(RepereMatDescription, MissingValuesTakeTheirDefaults) {
  struct Cas {
    const char* ligne;
    bool orientation;
    int32_t mode;
    t_vect3 axe;
  };
  // Once any axis value is present, the blank ones read as 0: ",2.5," gives (0, 2.5, 0), and the x
  // component loses its default of 1. With no axis value at all the default (1, 0, 0) remains.
  // Text in place of a number reads as 0, hence false for the orientation.
  const Cas cas[] = {
      {"description=(A,B,1,2)", true, 2, {1, 0, 0}},  // no axis value: the axis stays
      {"description=(A,B,0,3,0.5)", false, 3, {0.5f, 0, 0}},
      {"description=(A,B,0,1,,2.5,)", false, 1, {0, 2.5f, 0}},
      {"description=(A,B,x,y)", false, 0, {1, 0, 0}},
  };
  for (const Cas& c : cas) {
    t_pRepere_Mat b;
    std::string ligne = c.ligne;
    b.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(b.f_RefPt1, "A") << c.ligne;
    EXPECT_EQ(b.f_RefInternePt1, "B") << c.ligne;
    EXPECT_EQ(b.f_UseRefOrientation, c.orientation) << c.ligne;
    EXPECT_EQ(b.f_StructureRotationMode, c.mode) << c.ligne;
    EXPECT_TRUE(Proches(b.f_StructureAxis, c.axe, 0)) << c.ligne;
  }
  t_pRepere_Mat vide;
  // An old value that the empty line must wipe: a missing name becomes empty instead of keeping
  // what was there.
  vide.f_RefPt1 = "OLD";
  std::string ligne = "description=()";
  vide.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(vide.f_RefPt1, "");
  EXPECT_EQ(vide.f_RefInternePt1, "");
  EXPECT_FALSE(vide.f_UseRefOrientation);
  EXPECT_EQ(vide.f_StructureRotationMode, 0);
  EXPECT_TRUE(Proches(vide.f_StructureAxis, {1, 0, 0}, 0));
}

TEST(RepereMatDescription, DefaultsOfANewBlock) {
  t_pRepere_Mat b;
  EXPECT_TRUE(Proches(b.f_pt1, {0, 0, 0}, 0));
  EXPECT_EQ(b.f_RefPt1, "");
  EXPECT_EQ(b.f_RefInternePt1, "");
  EXPECT_FALSE(b.f_UseRefOrientation);
  EXPECT_EQ(b.f_StructureRotationMode, 0);
  EXPECT_TRUE(Proches(b.f_StructureAxis, {1, 0, 0}, 0));
  // Built without a block, the element must still have its kind and its keyword.
  const t_repere_mat r;
  EXPECT_EQ(r.GetGenreElt(), REPEREMAT);
  EXPECT_EQ(r.f_genre, "REPEREMAT");
}

TEST(RepereMatDescription, GroupOpensWithItsKeywordAndEndsWithTheDescription) {
  SceneRig s;
  auto bloc = blocRepere("MAST", "HOUNDS", true);
  bloc->f_StructureRotationMode = 2;
  bloc->f_StructureAxis = {0, 0, 1};
  t_repere_mat* r = ajouterRepere(s, std::move(bloc));
  // Gives the frame a placement to write, so that the order of the translation and description
  // lines can be checked.
  r->SetTranslation({1, 0, 0});
  auto enfant = std::make_unique<t_elt3d_complexe>();
  enfant->f_identificateur = "CHILD";
  r->ajouter_element(std::move(enfant));
  TStringList l;
  r->Ecrire_DansStringList(l, "", nullptr, false, false);
  const std::vector<std::string>& lignes = l.Lines();
  // Must hold before the first and last lines are read.
  ASSERT_GE(lignes.size(), 4u);
  EXPECT_EQ(lignes.front(), "{REPEREMAT");
  EXPECT_EQ(lignes.back(), "}");
  const auto description = std::find(lignes.begin(), lignes.end(), "description=(MAST,HOUNDS,1,2,0,0,1)");
  ASSERT_NE(description, lignes.end());
  const auto translation = std::find_if(lignes.begin(), lignes.end(),
                                        [](const std::string& t) { return t.rfind("translation=", 0) == 0; });
  const auto nomEnfant = std::find(lignes.begin(), lignes.end(), "nom=CHILD");
  // This also fails if no translation line was written, because the search then returns the end of
  // the list.
  EXPECT_LT(translation, description);
  EXPECT_LT(description, nomEnfant);
  // The block and the element both carry the name FR, but it is written only once.
  EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "nom=FR"), 1);
}

TEST(RepereMatDescription, DescriptionLineReadsBackAsWritten) {
  t_pRepere_Mat a;
  a.f_RefPt1 = "M1";
  a.f_RefInternePt1 = "SPR1";
  a.f_StructureRotationMode = 5;
  // A fraction, a negative number and a whole number, to fix how each is written: 0.25, -1.5 and a
  // bare 2.
  a.f_StructureAxis = {0.25f, -1.5f, 2};
  std::string ligne = a.GetLigneDescription();
  EXPECT_EQ(ligne, "description=(M1,SPR1,0,5,0.25,-1.5,2)");
  t_pRepere_Mat b;
  b.DES_InitFromLigneDescription(ligne);
  // Comparing the two texts covers every value in the description at once.
  EXPECT_EQ(b.GetLigneDescription(), a.GetLigneDescription());
}

// ---- References, scaling, copies

TEST(RepereMatReferences, ReferenceFirstThenTheContentWhenRecursing) {
  SceneRig s;
  t_repere_mat* r = ajouterRepere(s, blocRepere("M1", "SPR1", false));
  auto mat = std::make_unique<t_pMat>();
  mat->nom = "INSIDE";
  // The mast inside has a reference of its own, which must appear only when the search goes down
  // into the content.
  mat->f_RefPt1 = "M9";
  mat->f_RefInternePt1 = "TOP";
  r->ajouter_element(std::make_unique<t_Mat>(std::move(mat)));

  // corresp runs alongside refs and names the element that holds each reference, here the frame
  // itself.
  TStringList refs, corresp, internes;
  r->GetRefElementDependants(refs, false, false, &corresp);
  r->GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"M1"}));
  EXPECT_EQ(corresp.Lines(), (std::vector<std::string>{"FR"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"SPR1"}));

  // The lists are emptied so that the next comparison sees the results of the new calls alone.
  refs.Clear();
  internes.Clear();
  r->GetRefElementDependants(refs, true, false, nullptr);
  r->GetRefInterneElementDependants(internes, true, false);
  // The frame's own reference comes first, then the inner mast's. The anchorage names follow the
  // same order, so one index matches in both lists.
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"M1", "M9"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"SPR1", "TOP"}));

  r->f_aDessiner = false;
  refs.Clear();
  // With the last flag set, a hidden frame gives nothing, and neither does its content: M9 is
  // absent too.
  r->GetRefElementDependants(refs, true, true, nullptr);
  EXPECT_EQ(refs.Count(), 0);

  // The frame itself has a single reference, at index 0, so a write at index 1 must leave it
  // alone.
  r->SetNomRefElementDependant(1, "X");
  r->SetNomRefInterneElementDependant(1, "Y");
  EXPECT_EQ(r->pRepere_Mat().f_RefPt1, "M1");
  r->SetNomRefElementDependant(0, "M2");
  r->SetNomRefInterneElementDependant(0, "SPR2");
  EXPECT_EQ(r->pRepere_Mat().f_RefPt1, "M2");
  EXPECT_EQ(r->pRepere_Mat().f_RefInternePt1, "SPR2");
}

TEST(RepereMatReferences, ScaleDoublesThePointAndTheTranslation) {
  auto bloc = blocRepere("", "", false);
  bloc->f_pt1 = {1, -2, 3};
  t_repere_mat r(std::move(bloc));
  r.SetTranslation({0.5f, 0, 1});
  // Doubling is exact in floating point, which is why the results are compared with no margin.
  r.ScaleElem(2, nullptr);
  EXPECT_TRUE(Proches(r.pRepere_Mat().f_pt1, {2, -4, 6}, 0));
  EXPECT_TRUE(Proches(r.Translation(), {1, 0, 2}, 0));
}

TEST(RepereMatReferences, CopyOwnsItsOwnBlock) {
  auto bloc = blocRepere("M1", "SPR1", true);
  bloc->f_StructureAxis = {0, 1, 0};
  t_repere_mat r(std::move(bloc));
  r.SetTranslation({1, 2, 3});
  // A child is added so that the copy is seen to take the content along with the block.
  r.ajouter_element(std::make_unique<t_elt3d_complexe>());
  auto copie = r.get_copy();
  auto* c = dynamic_cast<t_repere_mat*>(copie.get());
  ASSERT_NE(c, nullptr);
  // Equal values in separate blocks: with a shared one, a change to the copy would alter the
  // original.
  EXPECT_NE(c->f_pRepere_Mat.get(), r.f_pRepere_Mat.get());
  EXPECT_EQ(c->pRepere_Mat().GetLigneDescription(), r.pRepere_Mat().GetLigneDescription());
  EXPECT_TRUE(Proches(c->Translation(), {1, 2, 3}, 0));
  EXPECT_EQ(c->NbEnfants(), 1);
  EXPECT_EQ(c->GetGenreElt(), REPEREMAT);
  EXPECT_EQ(c->f_identificateur, "FR");
}

// ---- Element record

t_pRepere_Mat blocComplet() {
  // Every field set here differs from its default, so one that is skipped in writing or reading
  // shows up.
  t_pRepere_Mat b;
  b.nom = "FRAME";
  b.posi = {1, 2, 3};
  // These reals are exact in binary and survive being stored at either width, so they can be
  // compared with a margin of 0.
  b.f_pt1 = {0.125f, -7, 1e3f};
  // The text lengths enter the size expected below. Each text takes 8 bytes plus its characters,
  // so with 4-byte reals the block's own fields come to 24 + 10 + 12 + 1 + 4 = 51 bytes, and with
  // 8-byte reals to 75.
  b.f_RefPt1 = "M1";
  b.f_RefInternePt1 = "SPR1";
  b.f_UseRefOrientation = true;
  // Negative, so that a loss of sign in the stored integer is noticed.
  b.f_StructureRotationMode = -3;
  b.f_StructureAxis = {0.5f, 0.25f, -1};
  return b;
}

// The block's own fields: 6 reals, two texts, a byte and an integer.
INSTANTIATE_TEST_SUITE_P(RepereMat, BlockStream,
                         rigcases::Flux<t_pRepere_Mat>(
                             "REPEREMAT", std::make_shared<const t_pRepere_Mat>(blocComplet()),
                             {kVersion, kVersionAncienne}, [](int64_t r) { return 6 * r + (8 + 2) + (8 + 4) + 1 + 4; },
                             nullptr,
                             [](const t_pRepere_Mat& b, const t_pRepere_Mat& a) {
                               // The name is checked here but is not part of the size above, which
                               // counts only the fields this kind of block adds.
                               EXPECT_EQ(b.nom, "FRAME");
                               EXPECT_TRUE(Proches(b.f_pt1, a.f_pt1, 0));
                               EXPECT_EQ(b.f_RefPt1, "M1");
                               EXPECT_EQ(b.f_RefInternePt1, "SPR1");
                               EXPECT_TRUE(b.f_UseRefOrientation);
                               EXPECT_EQ(b.f_StructureRotationMode, -3);
                               EXPECT_TRUE(Proches(b.f_StructureAxis, a.f_StructureAxis, 0));
                             }),
                         rigcases::NomFlux);

// A frame placed and turned, with a child of its own.
INSTANTIATE_TEST_SUITE_P(RepereMat, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_repere_mat>(
                                                   REPEREMAT, "REPEREMAT", "FRAME",
                                                   [] {
                                                     auto r = std::make_unique<t_repere_mat>(
                                                         std::make_unique<t_pRepere_Mat>(blocComplet()));
                                                     // Differs from the block's posi of (1, 2, 3), so the
                                                     // element's translation cannot be confused with it.
                                                     r->SetTranslation({4, 5, 6});
                                                     r->SetRotation({0, 0.5f, 0});
                                                     auto enfant = std::make_unique<t_repere_cplx>();
                                                     enfant->f_identificateur = "CHILD";
                                                     // The child makes the record cover the frame's
                                                     // content as well as its own fields.
                                                     r->ajouter_element(std::move(enfant));
                                                     return r;
                                                   },
                                                   [](t_repere_mat& lu, t_repere_mat& source) {
                                                     EXPECT_EQ(lu.f_identificateur, "FRAME");
                                                     // One comparison of texts covers both names, the
                                                     // orientation flag, the mode and the axis.
                                                     EXPECT_EQ(lu.pRepere_Mat().GetLigneDescription(),
                                                               source.pRepere_Mat().GetLigneDescription());
                                                     EXPECT_TRUE(Proches(lu.Translation(), {4, 5, 6}, 0));
                                                     // Stops here if the child was lost, because the next
                                                     // line reads it.
                                                     ASSERT_EQ(lu.NbEnfants(), 1);
                                                     EXPECT_EQ(lu.Enfant(0)->f_identificateur, "CHILD");
                                                   }),
                                               {kVersion, kVersionAncienne}),
                         rigcases::NomRecord);

// A single case, unlike the suites above: the filled block under the first version, with reals as
// rtDouble.
INSTANTIATE_TEST_SUITE_P(RepereMat, BlockCutShort,
                         ::testing::Values(rigcases::Coupe("RepereMat",
                                                           std::make_shared<const t_pRepere_Mat>(blocComplet()),
                                                           kVersion, rtDouble)));

}  // namespace repere_mat_test
