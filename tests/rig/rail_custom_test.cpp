// The custom rail: the polyline along the masts (outline point, reference line, mast
// order and direction, offsets, length window), its DES block and description line,
// references, copies and the element record.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "rig_fixtures.h"
#include "element_kind_cases.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/rail_custom.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace rail_custom_test {

using rigfix::moins;
using rigfix::scalaire;

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementDES;
using rigcases::ElementRecord;

using testrig::placer;
using testrig::Proches;
using testrig::BlocMatDroit;
using testrig::SceneRig;

// The stream cases below run under both versions, and one size formula serves them both, so the
// block is expected to take the same number of bytes whichever version is written.
const t_chaine8 kVersion("11122025");
const t_chaine8 kVersionAncienne("01011990");
constexpr float kTol = 1e-4f;


// Each pair adds one name and one direction, so entry i of listeNomsTubes always matches entry i
// of listeOrientationsTubes. Every rail made here is called "R", which some tests use to let a
// rail name itself.
std::unique_ptr<t_pRailCustom> blocRail(const std::vector<std::pair<std::string, bool>>& p_mats,
                                        int32_t p_idSection) {
  auto b = std::make_unique<t_pRailCustom>();
  b->nom = "R";
  for (const auto& [nom, sens] : p_mats) {
    b->listeNomsTubes.Add(nom);
    b->listeOrientationsTubes.ajouter(sens);
  }
  b->idSection = p_idSection;
  return b;
}

// M1 on REF, M2 on M1 (turned with its anchorage), and a rail added to the scene.
class RailScene : public ::testing::Test {
protected:
  // The flag is written straight into M2's block, so the mast is invalidated by hand afterwards
  // for its mesh to follow the new orientation.
  RailScene() {
    std::tie(m1, m2) = s.AjouterM1M2();
    m2->pMat().f_UseRefOrientation = true;
    m2->invalider3D();
  }

  // The scene takes the rail and the caller keeps a plain pointer. The rail is invalidated once it
  // is in the scene, because its masts are found there: a mesh built earlier would be empty, as
  // RailOutsideAnySceneDrawsNothing shows.
  t_RailCustom* ajouterRail(std::unique_ptr<t_pRailCustom> p_bloc) {
    auto* r = s.Ajouter(std::make_unique<t_RailCustom>(std::move(p_bloc)));
    r->invalider3D();
    return r;
  }

  // Gives the matrix that takes the element's own coordinates to those of the scene root. A failed
  // search fails the test without stopping it, and the caller then works with whatever m holds.
  t_mat44 repere(t_element3D* p_e) {
    t_mat44 m = mat44_identite;
    EXPECT_TRUE(s.racine.trouve_chgt_repere_elem(p_e, s.racine.f_position, m));
    return m;
  }

  // The mast's reference line in scene coordinates.
  std::vector<t_vect3> ligneReference(t_Mat* p_mat) {
    const t_mat44 M = repere(p_mat);
    std::vector<t_vect3> r;
    for (const t_vect3& p : p_mat->Getpoly3dRefLine().Items()) r.push_back(placer(M, p));
    return r;
  }

  // Returns a copy, so the points of one rail can still be compared after another rail has been
  // added or rebuilt.
  static std::vector<t_vect3> noeuds(t_RailCustom& p_rail) { return p_rail.Noeuds().Items(); }

  // The scene holds the elements; m1 and m2 only point into it and must not be used after it.
  SceneRig s;
  t_Mat* m1 = nullptr;
  t_Mat* m2 = nullptr;
};

// ---- The polyline

TEST_F(RailScene, SectionZeroDrawsNothingAndTheMeshIsValid) {
  // Section 0 stops before any point is collected: the full list f_pListePointsRail is empty too,
  // not just the mesh. The mesh still counts as built, so an empty rail is a finished state and
  // not a failure.
  t_RailCustom* r = ajouterRail(blocRail({{"M1", true}}, 0));
  EXPECT_EQ(r->Noeuds().Count(), 0);
  EXPECT_EQ(r->Mailles().Count(), 0);
  EXPECT_TRUE(r->f_maillage_Ok);
  EXPECT_EQ(r->f_pListePointsRail->Count(), 0);
}

// Section -1 picks the mast's reference line instead of a point of its outline. With four points,
// the mesh lines would be {0,1}, {1,2} and {2,3}: always one line fewer than nodes, and no closing
// line back to the start.
TEST_F(RailScene, MinusOneFollowsTheReferenceLinesAsOneTwoNodeLinePerPair) {
  t_RailCustom* r = ajouterRail(blocRail({{"M1", true}}, -1));
  const std::vector<t_vect3> attendu = ligneReference(m1);
  // At least three points are needed, otherwise a single line would pass for a chain of pairs.
  ASSERT_GT(attendu.size(), 2u);
  const std::vector<t_vect3> n = noeuds(*r);
  ASSERT_EQ(n.size(), attendu.size());
  for (size_t i = 0; i < n.size(); ++i) EXPECT_TRUE(Proches(n[i], attendu[i], kTol)) << i;
  ASSERT_EQ(r->Mailles().Count(), int32_t(n.size()) - 1);
  for (int32_t i = 0; i < r->Mailles().Count(); ++i) {
    const auto& ligne = r->f_Mailles.Get_liste(i)->Items();
    EXPECT_EQ(ligne, (std::vector<int32_t>{i, i + 1}));
  }
  // The nodes compared above are already in scene coordinates. The rail is therefore marked as
  // globally positioned, so that its own position is not applied on top of them.
  EXPECT_TRUE(r->f_positionnementGlobal);
  EXPECT_FLOAT_EQ(r->f_glLineWidth, 3.0f);
}

TEST_F(RailScene, OutlinePointFollowsOneMeshNodePerStation) {
  // Section numbers count from 1, while mesh nodes count from 0. Section 3 is thus node 2 of every
  // ring: with 10 points per ring, the rail would take nodes 2, 12, 22 and so on, each moved from
  // the mast's frame to the scene's.
  t_RailCustom* r = ajouterRail(blocRail({{"M1", true}}, 3));
  const int32_t P = m1->f_NptsPerSec, S = m1->f_NbSecGlob;
  // The ring must have more than three points, since a section equal to the ring's count draws
  // nothing, as the next test expects.
  ASSERT_GT(P, 3);
  ASSERT_GT(S, 2);
  const t_mat44 M = repere(m1);
  const std::vector<t_vect3> n = noeuds(*r);
  ASSERT_EQ(int32_t(n.size()), S);
  for (int32_t f = 0; f < S; ++f)
    EXPECT_TRUE(Proches(n[size_t(f)], placer(M, m1->Noeuds().get_element(f * P + 2)), kTol)) << f;
}

// The upper bound is exclusive: a section equal to the number of points per ring is already
// refused. The refusal gives an empty mesh that counts as built, just as section 0 does.
TEST_F(RailScene, OutlinePointPastTheRingDrawsNothing) {
  t_RailCustom* r = ajouterRail(blocRail({{"M1", true}}, m1->f_NptsPerSec));
  EXPECT_EQ(r->Noeuds().Count(), 0);
  EXPECT_TRUE(r->f_maillage_Ok);
}

// M1 is listed first but ends up last. A mast in its own direction goes after the points gathered
// so far, while a reversed one is put in front of them, last point first. If M1 had 5 points and
// M2 had 4, nodes 0 to 3 would be M2's points 3 to 0, and nodes 4 to 8 M1's points 0 to 4.
TEST_F(RailScene, ReversedMastComesFirstInReverseOrder) {
  t_RailCustom* r = ajouterRail(blocRail({{"M1", true}, {"M2", false}}, -1));
  const std::vector<t_vect3> l1 = ligneReference(m1), l2 = ligneReference(m2);
  const std::vector<t_vect3> n = noeuds(*r);
  // The count is the plain sum of both lines: the points where the masts meet are not merged, even
  // if they coincide.
  ASSERT_EQ(n.size(), l1.size() + l2.size());
  for (size_t i = 0; i < l2.size(); ++i) EXPECT_TRUE(Proches(n[i], l2[l2.size() - 1 - i], kTol)) << i;
  for (size_t i = 0; i < l1.size(); ++i) EXPECT_TRUE(Proches(n[l2.size() + i], l1[i], kTol)) << i;
}

// With both directions true, the list order is the order along the rail. Node l2.size() must then
// be M1's first point, which shows that nothing is dropped or inserted at the junction.
TEST_F(RailScene, MastsInTheirOwnDirectionFollowOneAnother) {
  t_RailCustom* r = ajouterRail(blocRail({{"M2", true}, {"M1", true}}, -1));
  const std::vector<t_vect3> l1 = ligneReference(m1), l2 = ligneReference(m2);
  const std::vector<t_vect3> n = noeuds(*r);
  ASSERT_EQ(n.size(), l1.size() + l2.size());
  EXPECT_TRUE(Proches(n.front(), l2.front(), kTol));
  EXPECT_TRUE(Proches(n[l2.size()], l1.front(), kTol));
  EXPECT_TRUE(Proches(n.back(), l1.back(), kTol));
}

// The list mixes an element that is no mast, a name found nowhere and the rail's own name "R" with
// one real mast. A skipped name leaves no gap and does not stop the walk, so M1 is still reached.
// The points come from the same computation in both rails, hence the exact comparison without a
// tolerance.
TEST_F(RailScene, NamesThatAreNotMastsAreSkipped) {
  t_RailCustom* seul = ajouterRail(blocRail({{"M1", true}}, -1));
  t_RailCustom* r = ajouterRail(blocRail({{"REF", true}, {"NOPE", false}, {"M1", true}, {"R", false}}, -1));
  EXPECT_EQ(noeuds(*r), noeuds(*seul));
}

TEST_F(RailScene, MastShowingADeformedRigIsSkippedUnlessItShowsItsInitialMesh) {
  t_elt3d_complexe deforme;
  // While this pointer is set, the mast counts as showing a deformed rig. The object is local to
  // the test, so the pointer has to be reset before the test returns.
  m1->f_ListeObjRigDeforme = &deforme;
  struct Cas {
    bool exclu;
    bool maillageInitial;
    bool dessine;
  };
  // With neither flag set, the mast is skipped. Either flag alone, the exclusion from trimming or
  // the display of the initial mesh, is enough to bring it back.
  for (const Cas& c : {Cas{false, false, false}, Cas{true, false, true}, Cas{false, true, true}}) {
    m1->pMat().f_ExcludedFromTrimmingPreProcess = c.exclu;
    m1->pMat().f_StructureShowInitialMesh = c.maillageInitial;
    // A new rail is added on each turn, so its mesh is built with the flags just set and not with
    // those of the turn before.
    t_RailCustom* r = ajouterRail(blocRail({{"M1", true}}, -1));
    EXPECT_EQ(r->Noeuds().Count() > 0, c.dessine) << c.exclu << c.maillageInitial;
  }
  // The mast lives in the fixture's scene and outlasts the local object, so the pointer is cleared
  // here to avoid leaving it dangling during teardown.
  m1->f_ListeObjRigDeforme = nullptr;
}

// One rail without offsets serves as the base, and two others change a single offset each. The
// difference between nodes of the same index is then the effect of that offset alone.
TEST_F(RailScene, OffsetsMoveEachPointAlongTheChordAndTheNormal) {
  t_RailCustom* base = ajouterRail(blocRail({{"M1", true}}, -1));
  auto blocY = blocRail({{"M1", true}}, -1);
  blocY->f_SectionOffsetY = 0.1f;
  t_RailCustom* ry = ajouterRail(std::move(blocY));
  auto blocZ = blocRail({{"M1", true}}, -1);
  blocZ->f_SectionOffsetZ = 0.2f;
  t_RailCustom* rz = ajouterRail(std::move(blocZ));

  const t_mat44 M = repere(m1);
  const std::vector<t_vect3> n0 = noeuds(*base), ny = noeuds(*ry), nz = noeuds(*rz);
  ASSERT_EQ(ny.size(), n0.size());
  ASSERT_EQ(nz.size(), n0.size());
  for (size_t k = 0; k < n0.size(); ++k) {
    // The chord: from the aft face to the front face of the station.
    t_vect3 c = moins(placer(M, m1->Getpoly3dFaceAvant().get_element(int32_t(k))),
                      placer(M, m1->Getpoly3dFaceArriere().get_element(int32_t(k))));
    // The chord is reduced to length 1, because the offset is a distance and not a fraction of the
    // chord. For a chord of (2, 0, 0), an offset of 0.1 moves the point by (0.1, 0, 0).
    normer_3d(c);
    const t_vect3 dy = moins(ny[k], n0[k]);
    EXPECT_TRUE(Proches(dy, {0.1f * c[0], 0.1f * c[1], 0.1f * c[2]}, kTol)) << k;
    // The normal is square to the chord and to the mast.
    const t_vect3 dz = moins(nz[k], n0[k]);
    // The shift is checked by its length and by two right angles, which avoids building the normal
    // a second time in the test.
    EXPECT_NEAR(std::sqrt(scalaire(dz, dz)), 0.2f, kTol) << k;
    EXPECT_NEAR(scalaire(dz, c), 0, kTol) << k;
    // The last station has no next one, so it looks back to the one before. That flips the
    // direction, which does not matter since the product must be zero either way.
    const size_t voisin = k + 1 < n0.size() ? k + 1 : k - 1;
    t_vect3 le_long = moins(n0[voisin], n0[k]);
    normer_3d(le_long);
    // The segment to the neighbouring station stands in for the mast's direction at this point,
    // and the tolerance is wider than the one used against the chord.
    EXPECT_NEAR(scalaire(dz, le_long), 0, 1e-3f) << k;
  }
}

TEST_F(RailScene, LengthWindowKeepsThePointsStrictlyInside) {
  auto bloc = blocRail({{"M1", true}, {"M2", false}}, -1);
  // A start of 2 and a length of 3 keep the points whose distance d along the rail satisfies 2 < d
  // < 5. For points at 0, 1.5, 2, 3, 4.9 and 5, only those at 3 and 4.9 remain: the bounds
  // themselves are dropped and no point is added at the cuts.
  bloc->f_CustomStartOffset = 2;
  bloc->f_CustomLength = 3;
  t_RailCustom* r = ajouterRail(std::move(bloc));
  const std::vector<t_vect3> n = noeuds(*r);
  // f_pListePointsRail keeps the whole polyline, before the window is applied, while the mesh
  // nodes hold only what the window lets through.
  const std::vector<t_vect3>& tous = r->f_pListePointsRail->Items();
  std::vector<t_vect3> attendu;
  float d = 0;
  for (size_t i = 0; i < tous.size(); ++i) {
    // Distances run on through the junction of the two masts, since the window applies to the
    // joined line and not to each mast. The gap between the masts counts as length too.
    if (i > 0) d += distance_3d(tous[i - 1], tous[i]);
    if (d > 2 && d < 5) attendu.push_back(tous[i]);
  }
  ASSERT_GT(attendu.size(), 2u);
  // Together these two checks make sure that at least three points are kept and at least three
  // dropped, so the window really cuts.
  ASSERT_LT(attendu.size(), tous.size() - 2);
  EXPECT_EQ(n, attendu);
}

// The start offset stays at its default of -1, which means no start. The window then counts from 0
// and not from -1, and the first point, at distance 0, is kept although the test above excludes
// points lying on a bound.
TEST_F(RailScene, LengthAloneCountsFromTheFirstPoint) {
  auto bloc = blocRail({{"M1", true}}, -1);
  bloc->f_CustomLength = 4;
  t_RailCustom* r = ajouterRail(std::move(bloc));
  const std::vector<t_vect3> n = noeuds(*r);
  const std::vector<t_vect3>& tous = r->f_pListePointsRail->Items();
  ASSERT_GT(n.size(), 2u);
  ASSERT_LT(n.size(), tous.size());
  EXPECT_TRUE(Proches(n.front(), tous.front(), 0));
  float d = 0;
  for (size_t i = 1; i < n.size(); ++i) d += distance_3d(n[i - 1], n[i]);
  EXPECT_LT(d, 4.0f);
  // The next point of the full line would bring the total to 4 or more, so the window did not stop
  // too early. Index n.size() is valid because the kept points were shown to be fewer than all the
  // points.
  EXPECT_GE(d + distance_3d(n.back(), tous[n.size()]), 4.0f);
}

TEST_F(RailScene, RailOutsideAnySceneDrawsNothing) {
  // The block names a mast, but without a scene there is nowhere to look it up. The rail must
  // accept this and give an empty, finished mesh.
  t_RailCustom r(blocRail({{"M1", true}}, -1));
  EXPECT_EQ(r.Noeuds().Count(), 0);
  EXPECT_TRUE(r.f_maillage_Ok);
}

// ---- DES text

TEST(RailCustomDES, NewRailOverOneMast) {
  auto b = blocRail({{"M", true}}, -1);
  // After the section (-1), the mast count (1) and the pair M,1 come the defaults: not excluded
  // (0), linking coefficient 1000000, start and length -1 for no window, then two zero offsets.
  EXPECT_EQ(b->GetLigneDescription(), "description=(0,-1,1,M,1,0,1000000,-1,-1,0,0)");
  EXPECT_EQ(b->teinte.R, 50);
  EXPECT_EQ(b->teinte.G, 50);
  EXPECT_EQ(b->teinte.B, 50);
}

INSTANTIATE_TEST_SUITE_P(RailCustom, ElementDES,
                         ::testing::Values(rigcases::CasDES{
                             [] {
                               // Almost every field differs from its default, so a value lost or
                               // swapped on the way shows up in the text. The fractions used, such
                               // as 0.0625 and 2500.5, are exact in binary and print without
                               // rounding.
                               auto b = blocRail({{"M1", true}, {"M2", false}}, 4);
                               b->posi = {1, 0.5f, -2};
                               b->angles = {0, 0, 0.5f};
                               b->alpha = 200;
                               b->Developpement = true;
                               b->Symetrique = true;
                               b->f_ExcludedFromTrimmingPreProcess = true;
                               b->f_LinkingCoeff = 2500.5f;
                               b->f_CustomStartOffset = 0.25f;
                               b->f_CustomLength = 7;
                               b->f_SectionOffsetY = -0.0625f;
                               b->f_SectionOffsetZ = 0.125f;
                               return std::make_unique<t_RailCustom>(std::move(b));
                             },
                             {"[RAILCUSTOM", "nom=R", "visible=1", "couleur=(50,50,50,200)", "position=(1,0.5,-2)",
                              AnglesToTexteDES({0, 0, 0.5f}), "code=developpement",
                              "description=(0,4,2,M1,1,M2,0,1,2500.5,0.25,7,-0.0625,0.125)", "]"},
                             rigcases::RelireEtRecrire<t_RailCustom, t_pRailCustom>}));

TEST(RailCustomDES, MissingValuesTakeTheirDefaults) {
  // The block is filled with other values first. Reading a short line must reset them to the
  // defaults and empty both lists, not merely leave untouched what the line lacks.
  t_pRailCustom b;
  b.f_LinkingCoeff = 5;
  b.f_CustomLength = 9;
  b.listeNomsTubes.Add("OLD");
  b.listeOrientationsTubes.ajouter(true);
  std::string ligne = "description=(0,2)";
  b.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b.idSection, 2);
  EXPECT_EQ(b.listeNomsTubes.Count(), 0);
  EXPECT_EQ(b.listeOrientationsTubes.Count(), 0);
  EXPECT_FALSE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_FLOAT_EQ(b.f_LinkingCoeff, 1000000.0f);
  EXPECT_FLOAT_EQ(b.f_CustomStartOffset, -1.0f);
  EXPECT_FLOAT_EQ(b.f_CustomLength, -1.0f);
  EXPECT_FLOAT_EQ(b.f_SectionOffsetY, 0);
  EXPECT_FLOAT_EQ(b.f_SectionOffsetZ, 0);

  std::string vide = "description=";
  // With no values at all, the section falls back to 0, which draws nothing, and does not keep the
  // 2 read just before.
  b.DES_InitFromLigneDescription(vide);
  EXPECT_EQ(b.idSection, 0);
}

TEST(RailCustomDES, NamesAreUpperCasedAndOrientationIsTrueOnlyForOne) {
  t_pRailCustom b;
  // The 3 announces three pairs: m1 with 1, m2 with 0 and m3 with 2. Spaces around a name are
  // removed, and the 2 reads as false because only 1 means true. The next values, 1 and 10, are
  // the exclusion flag and the linking coefficient, which are found only if exactly three pairs
  // were consumed.
  std::string ligne = "description=(7,-1,3, m1 ,1,m2,0,m3,2,1,10)";
  b.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b.listeNomsTubes.Lines(), (std::vector<std::string>{"M1", "M2", "M3"}));
  ASSERT_EQ(b.listeOrientationsTubes.Count(), 3);
  EXPECT_TRUE(b.listeOrientationsTubes.GET_valeur(0));
  EXPECT_FALSE(b.listeOrientationsTubes.GET_valeur(1));
  EXPECT_FALSE(b.listeOrientationsTubes.GET_valeur(2));
  EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_FLOAT_EQ(b.f_LinkingCoeff, 10);
}

TEST(RailCustomDES, MastCountBeyondTheLineIsBounded) {
  t_pRailCustom b;
  // The line announces two billion masts but holds one pair. Reading has to end with the line, not
  // with the count, and leave both lists at the same length.
  std::string ligne = "description=(0,-1,2000000000,M,1)";
  b.DES_InitFromLigneDescription(ligne);
  ASSERT_EQ(b.listeNomsTubes.Count(), 1);
  EXPECT_EQ(b.listeNomsTubes[0], "M");
  EXPECT_EQ(b.listeNomsTubes.Count(), b.listeOrientationsTubes.Count());
  // A negative count reads as no mast, and the list left by the previous line is emptied as well.
  std::string negatif = "description=(0,-1,-5,M,1)";
  b.DES_InitFromLigneDescription(negatif);
  EXPECT_EQ(b.listeNomsTubes.Count(), 0);
}

// ---- References, copies

TEST(RailCustomReferences, EveryMastWithTheRailsName) {
  t_RailCustom r(blocRail({{"M1", true}, {"M2", false}}, -1));
  TStringList refs, corresp, internes;
  // The three lists run in parallel, one entry per mast: the mast's name, the rail that refers to
  // it, and an empty internal reference, since a rail points to the mast as a whole.
  r.GetRefElementDependants(refs, true, false, &corresp);
  r.GetRefInterneElementDependants(internes, true, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"M1", "M2"}));
  EXPECT_EQ(corresp.Lines(), (std::vector<std::string>{"R", "R"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"", ""}));

  // The index is the mast's place in the list, from 0 to 1 here. Index 1 renames M2, while 2 and
  // -1 are out of range and change nothing.
  r.SetNomRefElementDependant(1, "MAST2");
  r.SetNomRefElementDependant(2, "IGNORED");
  r.SetNomRefElementDependant(-1, "IGNORED");
  EXPECT_EQ(r.pRailCustom().listeNomsTubes.Lines(), (std::vector<std::string>{"M1", "MAST2"}));

  // With the rail hidden and the third argument true, neither call reports anything. The lists are
  // cleared first so that the entries of the earlier calls are not counted, and the list of
  // matching rails may be null.
  r.f_aDessiner = false;
  refs.Clear();
  internes.Clear();
  r.GetRefElementDependants(refs, true, true, nullptr);
  r.GetRefInterneElementDependants(internes, true, true);
  EXPECT_EQ(refs.Count(), 0);
  EXPECT_EQ(internes.Count(), 0);
}

TEST(RailCustomReferences, ExclusionFlagAndCopies) {
  auto bloc = blocRail({{"M1", true}}, -1);
  bloc->f_ExcludedFromTrimmingPreProcess = true;
  t_RailCustom r(std::move(bloc));
  EXPECT_TRUE(r.GetExcludedFromTrimmingPreProcess());
  // The value is changed in the block and read back through the element, which shows that the
  // element keeps no separate flag that could drift from its block.
  r.pRailCustom().Set_ExcludedFromTrimmingPreProcess(false);
  EXPECT_FALSE(r.GetExcludedFromTrimmingPreProcess());
  // A point is put in by hand so that the copied list has something to carry over; a rail outside
  // a scene would gather none itself.
  r.f_pListePointsRail->ajouter({1, 2, 3});
  auto copie = r.get_copy();
  auto* c = dynamic_cast<t_RailCustom*>(copie.get());
  ASSERT_NE(c, nullptr);
  // Block and point list must be new objects with the same contents. Sharing either one would let
  // a change to the copy alter the original.
  EXPECT_NE(c->f_pRailCustom.get(), r.f_pRailCustom.get());
  EXPECT_NE(c->f_pListePointsRail.get(), r.f_pListePointsRail.get());
  ASSERT_EQ(c->f_pListePointsRail->Count(), 1);
  EXPECT_EQ(c->pRailCustom().GetLigneDescription(), r.pRailCustom().GetLigneDescription());
  EXPECT_EQ(c->GetGenreElt(), RAILCUSTOM);
  EXPECT_EQ(c->f_genre, "RAILCUSTOM");
}

// ---- Element record

t_pRailCustom blocComplet() {
  // Shared by the stream and record cases. With four-byte reals, the rail's own part takes 57
  // bytes: 1 for the flag, 20 for the reals, 26 for the names, 6 for the directions and 4 for the
  // section.
  t_pRailCustom b;
  b.nom = "RAIL";
  b.listeNomsTubes.Add("M1");
  // The accented letter makes the text encoding visible: the name takes four bytes in the stream,
  // one per character, where UTF-8 would need five.
  b.listeNomsTubes.Add("MÂT2");
  b.listeOrientationsTubes.ajouter(true);
  b.listeOrientationsTubes.ajouter(false);
  b.idSection = 5;
  b.f_ExcludedFromTrimmingPreProcess = true;
  b.f_LinkingCoeff = 123.5f;
  b.f_CustomStartOffset = 0.5f;
  b.f_CustomLength = 3.25f;
  b.f_SectionOffsetY = -0.125f;
  b.f_SectionOffsetZ = 0.0625f;
  return b;
}

// A byte, five reals, the names (count, two texts in Windows-1252), the flags (count, two
// bytes), idSection.
INSTANTIATE_TEST_SUITE_P(RailCustom, BlockStream,
                         rigcases::Flux<t_pRailCustom>(
                             "RAILCUSTOM", std::make_shared<const t_pRailCustom>(blocComplet()),
                             {kVersion, kVersionAncienne},
                             [](int64_t r) { return 1 + 5 * r + (4 + (8 + 2) + (8 + 4)) + (4 + 2) + 4; }, nullptr,
                             [](const t_pRailCustom& b, const t_pRailCustom& a) {
                               // The description line gathers the masts, section, flag,
                               // coefficient, window and offsets, so one comparison covers them
                               // all. The element name is not part of that line and is checked
                               // separately.
                               EXPECT_EQ(b.GetLigneDescription(), a.GetLigneDescription());
                               EXPECT_EQ(b.nom, "RAIL");
                             }),
                         rigcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(RailCustom, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_RailCustom>(
                                                   RAILCUSTOM, "RAILCUSTOM", "RAIL",
                                                   [] {
                                                     return std::make_unique<t_RailCustom>(
                                                         std::make_unique<t_pRailCustom>(blocComplet()));
                                                   },
                                                   [](t_RailCustom& lu, t_RailCustom& source) {
                                                     EXPECT_EQ(lu.f_identificateur, "RAIL");
                                                     EXPECT_EQ(lu.pRailCustom().GetLigneDescription(),
                                                               source.pRailCustom().GetLigneDescription());
                                                     // Neither of these two settings appears in the
                                                     // description line, so they are checked on the
                                                     // element read back: it must be drawn as a freshly
                                                     // built rail is.
                                                     EXPECT_TRUE(lu.f_positionnementGlobal);
                                                     EXPECT_FLOAT_EQ(lu.f_glLineWidth, 3.0f);
                                                   }),
                                               {kVersion, kVersionAncienne}),
                         rigcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(RailCustom, BlockCutShort,
                         ::testing::Values(rigcases::Coupe("RailCustom",
                                                           std::make_shared<const t_pRailCustom>(blocComplet()),
                                                           kVersion, rtExtended)));

TEST(RailCustomStreamErrors, NameCountBeyondTheBytesLeftRaises) {
  const t_pRailCustom a;
  TMemoryStream s;
  // The call names t_pElt explicitly so that only the base part is written. What follows is put in
  // by hand, which allows a number that a real block would never produce.
  a.t_pElt::WriteToStream(s, kVersion, rtDouble);
  WriteBooleanToStream(s, false);
  WriteReelToStream(s, rtDouble, 1);
  WriteIntegerToStream(s, 100000000);
  for (int i = 0; i < 16; ++i) WriteByteToStream(s, 0);
  // The constructor reads from the current position, so the stream is rewound to the start of the
  // base part.
  s.Seek(0, soBeginning);
  EXPECT_THROW(t_pRailCustom(s, kVersion, rtDouble), EReadError);
}

}  // namespace rail_custom_test
