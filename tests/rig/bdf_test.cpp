// The spreader element: the arm transform and its angular offsets, the section outline,
// the connection axes, the display mesh and its anchorages, placement on a reference,
// DES text, the element record, the report row, scaling and registration.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/rig_scene_fixture.h"

namespace bdf_test {

using rigcases::ElementDES;
using rigcases::ElementRecord;

using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

// Checks a two-armed spreader from its parameter block to its exported text. Helpers fill a
// t_pBdf, hand it over to a t_Bdf, and then either build the mesh directly or add the element to a
// small scene where it is placed on a named anchorage. The point transform is checked first,
// because the mesh rings and tip anchorages are then compared with what it gives. Placement, text
// and stream round trips, copies, the report row and scaling follow, each starting from the same
// base block with a few fields changed. Expected numbers derive from that block, so changing its
// dimensions shifts expectations throughout.
const t_chaine8 kVersionBdf("11122025");
constexpr float kPi = std::numbers::pi_v<float>;

// A spreader of arms 1.2 m long, 0.06 m from the centre, elliptic sections tapering
// from (0.04, 0.015) to (0.02, 0.01), eight outline points.
std::unique_ptr<t_pBdf> blocBdf(const std::string& p_nom = "S1") {
  auto b = std::make_unique<t_pBdf>();
  b->nom = p_nom;
  b->Longueur = 1.2f;
  b->Ecartement = 0.06f;
  // Each section pair is chord then thickness, the order in which the report row prints them.
  // Fields not set here keep the block's own defaults, and several cases rely on that, such as the
  // axis values that count as not given.
  b->SectionBase = {0.04f, 0.015f};
  b->SectionSommet = {0.02f, 0.01f};
  b->Npoints = 8;
  return b;
}

std::unique_ptr<t_Bdf> bdfConstruit(std::unique_ptr<t_pBdf> p_bloc) {
  // The element takes the block over, so later edits must go through pBdf(). There is no scene
  // here, hence no reference to resolve, and the mesh is built in the element's own frame.
  auto e = std::make_unique<t_Bdf>(std::move(p_bloc));
  e->ConstruireMaillage();
  return e;
}

// Tells the kinds of mesh line apart by their node count. With 8 outline points a ring has 9
// entries, a line along the arm has 21 and a cap line has 4, so the three lengths never collide
// for the standard block.
int32_t lignesDeLongueur(t_Bdf& e, int32_t p_longueur) {
  int32_t n = 0;
  for (int32_t i = 0; i < e.f_Mailles.Count(); ++i)
    if (e.f_Mailles.GET_count(i) == p_longueur) ++n;
  return n;
}

t_Bdf* ajouterBdf(SceneRig& p_scene, std::unique_ptr<t_pBdf> p_bloc, const std::string& p_ref,
                  const std::string& p_refInterne, t_elt3d_complexe* p_groupe = nullptr) {
  // The names go into the block before it is moved into the element; after the move p_bloc is
  // null.
  p_bloc->f_RefPt1 = p_ref;
  p_bloc->f_RefInternePt1 = p_refInterne;
  // The scene takes ownership and the raw pointer stays usable as long as p_scene lives. Placement
  // comes from ReInitFromParams, which has to run after the element is in the scene since the
  // reference is searched for there. Callers read posi right after this, without building the
  // mesh.
  t_Bdf* e = p_scene.Ajouter(std::make_unique<t_Bdf>(std::move(p_bloc)), p_groupe);
  e->ReInitFromParams(true);
  return e;
}

// The texts of the cells of the last table row written.
std::vector<std::string> cellules(const TStringList& p_lignes) {
  // Cells of every row in the list are gathered in order, so a header followed by a data row gives
  // 32 texts and a data row alone gives 16.
  std::vector<std::string> r;
  for (const std::string& l : p_lignes.Lines()) {
    const size_t ouvre = l.find('>');
    const size_t ferme = l.rfind("</t");
    // Cell tags sit behind six spaces and row tags behind four, so requiring the tag at column 6
    // drops the row lines. For a line holding 0.200000 in a td cell, the first '>' is at 9 and the
    // closing tag at 18, so 8 characters are taken from position 10.
    if (l.find("<t", 0) == 6 && ferme != std::string::npos) r.push_back(l.substr(ouvre + 1, ferme - ouvre - 1));
  }
  return r;
}

// ---- Arm transform

TEST(BdfTransform, HalfWidthDistortionAndSides) {
  auto b = blocBdf();
  // Distortion multiplies the coordinates before the half width is added along z: x is 0.1 * 2 =
  // 0.2, y is 0.2 * 3 = 0.6 and z is 1 + 0.06 = 1.06. On side 1 the half width is subtracted,
  // giving -1.06.
  b->distorsion = {2, 3, 1};
  t_Bdf e(std::move(b));
  EXPECT_TRUE(Proches(e.TransformerPointBdf({0.1f, 0.2f, 1}, 0), {0.2f, 0.6f, 1.06f}, 1e-6f));
  EXPECT_TRUE(Proches(e.TransformerPointBdf({0.1f, 0.2f, -1}, 1), {0.2f, 0.6f, -1.06f}, 1e-6f));
}

TEST(BdfTransform, OffsetsBySideAndMethod) {
  const float b = 0.3f;
  for (int32_t methode : {0, 1, 2}) {
    auto bloc = blocBdf();
    // With no half width the transform reduces to a rotation, so the expected points are plain
    // sines and cosines.
    bloc->Ecartement = 0;
    bloc->ModeCalculDecalageAngulaire = methode;
    bloc->DecalageAngulaire = {b, 0, 0};
    t_Bdf e(std::move(bloc));
    // A point on the y axis shows which axis the first offset turns about: a turn about x moves it
    // towards z, a turn about z moves it towards x.
    const t_vect3 p0 = e.TransformerPointBdf({0, 1, 0}, 0);
    const t_vect3 p1 = e.TransformerPointBdf({0, 1, 0}, 1);
    if (methode == 2) {
      // About z, the same way on both sides.
      EXPECT_TRUE(Proches(p0, {-std::sin(b), std::cos(b), 0}, 1e-6f));
      EXPECT_TRUE(Proches(p1, p0, 1e-6f));
    } else {
      // About x, opposite ways.
      EXPECT_TRUE(Proches(p0, {0, std::cos(b), std::sin(b)}, 1e-6f)) << methode;
      EXPECT_TRUE(Proches(p1, {0, std::cos(b), -std::sin(b)}, 1e-6f)) << methode;
    }

    // The y offset changes sign on side 1 whatever the method.
    e.pBdf().DecalageAngulaire = {0, 0.25f, 0};
    // The block is edited in place between calls and the new offset shows at once, so the
    // transform reads the block each time and needs no invalidation.
    EXPECT_TRUE(Proches(e.TransformerPointBdf({1, 0, 0}, 0), {std::cos(0.25f), 0, -std::sin(0.25f)}, 1e-6f));
    EXPECT_TRUE(Proches(e.TransformerPointBdf({1, 0, 0}, 1), {std::cos(0.25f), 0, std::sin(0.25f)}, 1e-6f));

    // The z offset never does.
    e.pBdf().DecalageAngulaire = {0, 0, 0.4f};
    // A point on the x axis turned by 0.4 about z goes to (cos 0.4, sin 0.4, 0) on both sides,
    // which is consistent with mirroring through z = 0.
    for (int32_t cote : {0, 1})
      EXPECT_TRUE(Proches(e.TransformerPointBdf({1, 0, 0}, cote), {std::cos(0.4f), std::sin(0.4f), 0}, 1e-6f));
  }
}

TEST(BdfTransform, MethodTwoCombinesBothOffsets) {
  auto bloc = blocBdf();
  bloc->Ecartement = 0;
  // Mode value 1 is the one the report prints as "Method 2"; the stored number is one less than
  // the label.
  bloc->ModeCalculDecalageAngulaire = 1;
  bloc->DecalageAngulaire = {0.2f, 0.3f, 0};
  t_Bdf e(std::move(bloc));
  // The arm's direction keeps the tangents of both offsets: x/z = tan a, -y/z = tan b.
  const t_vect3 d = e.TransformerPointBdf({0, 0, 1}, 0);
  // The y offset, 0.3, gives the x slope and the x offset, 0.2, gives the y slope. Two successive
  // rotations would not keep both: turning about x and then about y leaves -y/z at tan 0.2 / cos
  // 0.3, about 0.2122 instead of 0.2027, far outside the tolerance.
  EXPECT_NEAR(d[0] / d[2], std::tan(0.3f), 1e-5f);
  EXPECT_NEAR(-d[1] / d[2], std::tan(0.2f), 1e-5f);
  // The direction must still have unit length, otherwise setting both slopes would stretch the
  // arm.
  EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1, 1e-5f);
}

TEST(BdfTransform, ArmsAreMirrorImagesAndRigidForAnyOffsets) {
  // Whatever the method and offsets, side 1 is side 0 mirrored through z = 0, and
  // without distortion an arm keeps its shape.
  std::mt19937 alea(20251214);
  // A fixed seed makes the draws repeat from run to run with the same library. Angles stay within
  // 1.2 rad, short of the quarter turn at 1.571 where the tangents used by mode 1 grow without
  // bound.
  std::uniform_real_distribution<float> angle(-1.2f, 1.2f), coord(-2, 2);
  for (int32_t essai = 0; essai < 60; ++essai) {
    auto bloc = blocBdf();
    // Sixty trials cycle through the three modes, twenty each.
    bloc->ModeCalculDecalageAngulaire = essai % 3;
    bloc->DecalageAngulaire = {angle(alea), angle(alea), angle(alea)};
    t_Bdf e(std::move(bloc));
    const t_vect3 P{coord(alea), coord(alea), coord(alea)};
    const t_vect3 Q{coord(alea), coord(alea), coord(alea)};
    const t_vect3 p0 = e.TransformerPointBdf(P, 0);
    // Side 1 gets the point with z negated, as its arm runs along -z. The half width is left at
    // 0.06 here, so the mirror property covers the shift as well as the rotation.
    const t_vect3 p1 = e.TransformerPointBdf({P[0], P[1], -P[2]}, 1);
    EXPECT_TRUE(Proches(p1, {p0[0], p0[1], -p0[2]}, 1e-5f)) << essai;
    const t_vect3 q0 = e.TransformerPointBdf(Q, 0);
    // Distances between two points ignore the shift by the half width, so equality before and
    // after shows that the rest is rigid. A shear or a scale hidden in one of the modes would show
    // up here.
    const float avant = std::hypot(P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]);
    EXPECT_NEAR(std::hypot(p0[0] - q0[0], p0[1] - q0[1], p0[2] - q0[2]), avant, 1e-5f) << essai;
  }
}

// ---- Section outline

TEST(BdfSection, UnitOutlineIsCachedPerPointCount) {
  t_Bdf e(blocBdf());
  t_pBdf& b = e.pBdf();
  // The arguments are point index, point count and the two scale factors. Index 0 lies on the x
  // axis, index 2 of 8 is a quarter turn and index 3 of 8 is 135 degrees, hence the two square
  // roots of one half with opposite signs.
  EXPECT_TRUE(Proches(e.PointSectionBdf(0, 8, 2, 1), {2, 0, 0}, 1e-5f));
  EXPECT_TRUE(Proches(e.PointSectionBdf(2, 8, 2, 0.5f), {0, 0.5f, 0}, 1e-4f));
  EXPECT_TRUE(Proches(e.PointSectionBdf(3, 8, 1, 1), {-std::sqrt(0.5f), std::sqrt(0.5f), 0}, 1e-4f));
  EXPECT_TRUE(b.f_polySection2D_ok);
  ASSERT_EQ(b.f_polySection2D.Count(), 9);  // and the closing copy of the first point

  // Reused while the count is the same ...
  b.f_polySection2D.set_element(1, {7, 7});
  EXPECT_TRUE(Proches(e.PointSectionBdf(1, 8, 1, 2), {7, 14, 0}, 1e-6f));
  // ... rebuilt for another count ...
  EXPECT_TRUE(Proches(e.PointSectionBdf(3, 12, 1, 1), {0, 1, 0}, 1e-4f));
  EXPECT_EQ(b.f_polySection2D.Count(), 13);
  // The false point is planted again so that the next call, with the same count of 12, can return
  // the true 30 degree point only if invalidation forced a rebuild.
  b.f_polySection2D.set_element(1, {7, 7});
  // ... and after invalidation.
  e.invalider3D();
  EXPECT_FALSE(b.f_polySection2D_ok);
  EXPECT_TRUE(Proches(e.PointSectionBdf(1, 12, 1, 1), {std::cos(kPi / 6), std::sin(kPi / 6), 0}, 1e-4f));

  // More points than the circle's 500 samples.
  EXPECT_TRUE(Proches(e.PointSectionBdf(150, 600, 1, 1), {0, 1, 0}, 1e-4f));
  EXPECT_EQ(b.f_polySection2D.Count(), 601);
}

// ---- Connection axes

TEST(BdfAxes, ValuesNotGivenTakeTheDefaults) {
  // The marker used here is positive and differs from the default -10001 the block uses for unset
  // lengths, so the check must be on magnitude. The defaults follow the base chord c = 0.04: axes
  // at plus and minus c/2 = 0.02, and ends c/4 = 0.01 to either side.
  auto bloc = blocBdf();
  bloc->f_FrontAxisPos = 20000;  // any magnitude from 10000 on
  t_Bdf e(std::move(bloc));
  const t_AxesConnexionBdf a = e.CalculerPointsAxesConnexion({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0, true, 0);
  EXPECT_TRUE(Proches(a.Fi, {0.02f, 0, 0.01f}, 1e-7f));
  EXPECT_TRUE(Proches(a.Fe, {0.02f, 0, -0.01f}, 1e-7f));
  EXPECT_TRUE(Proches(a.Ai, {-0.02f, 0, 0.01f}, 1e-7f));
  EXPECT_TRUE(Proches(a.Ae, {-0.02f, 0, -0.01f}, 1e-7f));
}

TEST(BdfAxes, PivotByModeAndFlipOnSideOne) {
  auto bloc = blocBdf();
  // With unequal lengths and a quarter turn, each pivot choice puts the ends at different points,
  // so a wrong pivot or a wrong sense cannot give the expected values by chance.
  bloc->f_FrontAxisPos = 0.03f;
  bloc->f_FrontAxisIntLength = 0.01f;
  bloc->f_FrontAxisExtLength = 0.02f;
  bloc->f_FrontAxisAngle = kPi / 2;
  t_Bdf e(std::move(bloc));
  const t_vect3 O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0};
  // Mode 1: the outer end turns about the inner end.
  t_AxesConnexionBdf a = e.CalculerPointsAxesConnexion(O, {0, 0, 1}, X, Y, 0, true, 1);
  EXPECT_TRUE(Proches(a.Fi, {0.03f, 0, 0.01f}, 1e-6f));
  EXPECT_TRUE(Proches(a.Fe, {0.01f, 0, 0.01f}, 1e-6f));
  // Other modes: both ends turn about the root point of the axis.
  a = e.CalculerPointsAxesConnexion(O, {0, 0, 1}, X, Y, 0, true, 0);
  EXPECT_TRUE(Proches(a.Fi, {0.04f, 0, 0}, 1e-6f));
  EXPECT_TRUE(Proches(a.Fe, {0.01f, 0, 0}, 1e-6f));
  // Side 1 along -z: flipped, it mirrors side 0; not flipped, it turns the same way.
  a = e.CalculerPointsAxesConnexion(O, {0, 0, -1}, X, Y, 1, true, 0);
  EXPECT_TRUE(Proches(a.Fi, {0.04f, 0, 0}, 1e-6f));
  EXPECT_TRUE(Proches(a.Fe, {0.01f, 0, 0}, 1e-6f));
  a = e.CalculerPointsAxesConnexion(O, {0, 0, -1}, X, Y, 1, false, 0);
  EXPECT_TRUE(Proches(a.Fi, {0.02f, 0, 0}, 1e-6f));
  EXPECT_TRUE(Proches(a.Fe, {0.05f, 0, 0}, 1e-6f));
}

// ---- Display mesh

TEST(BdfMesh, TubeArmsWithRingsFacetsAndCaps) {
  auto e = bdfConstruit(blocBdf());
  EXPECT_TRUE(e->f_maillage_Ok);
  EXPECT_EQ(e->f_NbSecGlob, 21);
  EXPECT_EQ(e->f_NptsPerSec, 8);
  // Nodes run by arm, then by section, then by outline point, so node j of ring i on arm a is at a
  // * 168 + i * 8 + j. Other checks index the node list by this rule.
  EXPECT_EQ(e->f_Noeuds.Count(), 2 * 21 * 8);
  // Per arm: 21 rings, 8 lines along the arm, two lines per end cap.
  EXPECT_EQ(e->f_Mailles.Count(), 2 * (21 + 8 + 4));
  EXPECT_EQ(lignesDeLongueur(*e, 9), 2 * 21);
  EXPECT_EQ(lignesDeLongueur(*e, 21), 2 * 8);
  // Two cap lines at each of the two ends make 4 per arm.
  EXPECT_EQ(lignesDeLongueur(*e, 4), 2 * 4);
  // 20 strips of 16 facets, two caps of 6.
  EXPECT_EQ(e->f_facettes.Count(), 2 * (20 * 16 + 2 * 6));
  // Rings are closed on their first node.
  EXPECT_EQ(e->f_Mailles.GET_valeur(0, 0), e->f_Mailles.GET_valeur(0, 8));

  // Ring i of arm 0: the section ellipse at L·i/20 beyond the half width; arm 1 mirrors it.
  for (int32_t i : {0, 7, 20}) {
    // The section tapers linearly from base to tip. At i = 7, u is 0.35, the chord factor is 0.04
    // - 0.007 = 0.033, the thickness factor is 0.01325 and z is 0.06 + 0.42 = 0.48.
    const float u = float(i) / 20;
    const float c = 0.04f - 0.02f * u, t = 0.015f - 0.005f * u;
    for (int32_t j = 0; j < 8; ++j) {
      const t_vect3 p = e->f_Noeuds.get_element(i * 8 + j);
      const t_vect3 q = e->f_Noeuds.get_element(21 * 8 + i * 8 + j);
      const float th = 2 * kPi * float(j) / 8;
      EXPECT_TRUE(Proches(p, {c * std::cos(th), t * std::sin(th), 0.06f + 1.2f * u}, 1e-5f)) << i << " " << j;
      EXPECT_TRUE(Proches(q, {p[0], p[1], -p[2]}, 1e-6f)) << i << " " << j;
    }
  }
}

TEST(BdfMesh, LineSpreaderWhenTheSectionsVanishOrThereAreNoPoints) {
  auto sansSection = blocBdf();
  // Tiny values of either sign count as zero, so the choice between tube and line goes by
  // magnitude within a tolerance.
  sansSection->SectionBase = {1e-9f, 0};
  sansSection->SectionSommet = {0, -5e-9f};
  auto sansPoints = blocBdf();
  sansPoints->Npoints = 0;
  // The loop goes over pointers because the blocks are move-only; each one is given away on its
  // pass and is null afterwards.
  for (auto* bloc : {&sansSection, &sansPoints}) {
    auto e = bdfConstruit(std::move(*bloc));
    EXPECT_EQ(e->f_NptsPerSec, 1);
    EXPECT_EQ(e->f_Noeuds.Count(), 2 * 21);
    EXPECT_EQ(e->f_facettes.Count(), 0);
    EXPECT_EQ(lignesDeLongueur(*e, 21), 2);
    // Every node index in every mesh line must exist. A line left over from the tube layout would
    // point past the 42 nodes of a line spreader.
    for (int32_t k = 0; k < e->f_Mailles.Count(); ++k)
      for (int32_t m = 0; m < e->f_Mailles.GET_count(k); ++m)
        EXPECT_LT(e->f_Mailles.GET_valeur(k, m), e->f_Noeuds.Count());
    // One node per section, on the arm's axis.
    EXPECT_TRUE(Proches(e->f_Noeuds.get_element(10), {0, 0, 0.66f}, 1e-5f));
    EXPECT_TRUE(Proches(e->f_Noeuds.get_element(21 + 20), {0, 0, -1.26f}, 1e-5f));
  }
}

TEST(BdfMesh, BendOnlyStrictlyInsideItsLimits) {
  auto droit = bdfConstruit(blocBdf());
  struct Cas {
    float va, po;
    bool cintre;
  };
  // The first two cases put the bend position on the excluded limits 0.999 and 0.001, and the
  // third has too small a bend. The last two lie inside and include a negative bend, which must
  // bend the arm too.
  for (const Cas& c : {Cas{0.2f, 0.999f, false}, Cas{0.2f, 0.001f, false}, Cas{1e-6f, 0.5f, false},
                       Cas{0.2f, 0.5f, true}, Cas{-0.1f, 0.3f, true}}) {
    auto b = blocBdf();
    b->f_cintreMax = c.va;
    b->f_posCintreMax = c.po;
    auto e = bdfConstruit(std::move(b));
    // The meshes are compared node by node, so equal counts have to be established first.
    ASSERT_EQ(e->f_Noeuds.Count(), droit->f_Noeuds.Count());
    float ecartMax = 0;
    for (int32_t k = 0; k < e->f_Noeuds.Count(); ++k)
      ecartMax = std::max(ecartMax, std::fabs(e->f_Noeuds.get_element(k)[0] - droit->f_Noeuds.get_element(k)[0]));
    if (c.cintre)
      EXPECT_GT(ecartMax, 0.5f * std::fabs(c.va) * 1.2f) << c.va << " " << c.po;
    else
      EXPECT_EQ(ecartMax, 0) << c.va << " " << c.po;
  }
}

TEST(BdfMesh, BentArmsBendTheSameWayAndKeepTheirTips) {
  auto b = blocBdf();
  b->f_cintreMax = 0.1f;
  b->f_posCintreMax = 0.5f;
  // Zero sections reduce each ring to one node on the axis, so node 10 gives the arm's centre line
  // directly, without averaging an outline.
  b->SectionBase = b->SectionSommet = {0, 0};
  auto e = bdfConstruit(std::move(b));
  const t_vect3 milieu0 = e->f_Noeuds.get_element(10);
  const t_vect3 milieu1 = e->f_Noeuds.get_element(21 + 10);
  // A bend of 0.1 over 1.2 m is 0.12 m, reached at mid length because the position is 0.5. Both
  // arms go towards the same x, and the tips remain on the axis.
  EXPECT_NEAR(milieu0[0], 0.12f, 1e-3f);
  EXPECT_TRUE(Proches(milieu1, {milieu0[0], milieu0[1], -milieu0[2]}, 1e-6f));
  EXPECT_TRUE(Proches(e->f_Noeuds.get_element(20), {0, 0, 1.26f}, 1e-5f));
}

TEST(BdfMesh, ConnectionModeThreeAddsTwoAxesPerArm) {
  auto sans = bdfConstruit(blocBdf());
  auto b = blocBdf();
  b->f_BDFStructureRotationMode = 3;
  auto e = bdfConstruit(std::move(b));
  // Per arm: Fi, Fe, Ai, Ae and their two lines, two tubes of 16 nodes, 10 lines and
  // 16 facets each.
  EXPECT_EQ(e->f_Noeuds.Count() - sans->f_Noeuds.Count(), 2 * (4 + 32));
  EXPECT_EQ(e->f_Mailles.Count() - sans->f_Mailles.Count(), 2 * (2 + 20));
  EXPECT_EQ(e->f_facettes.Count() - sans->f_facettes.Count(), 2 * 32);
  // Arm 0's front axis after its rings: Fi at (c/2, 0, c/4) from the root and, turning
  // about its inner end (mode 1), Fe c/4 back from it.
  const int32_t B = 21 * 8;
  EXPECT_TRUE(Proches(e->f_Noeuds.get_element(B), {0.02f, 0, 0.06f + 0.01f}, 1e-6f));
  EXPECT_TRUE(Proches(e->f_Noeuds.get_element(B + 1), {0.02f, 0, 0.06f}, 1e-6f));
  // The tube around Fi–Fe has radius min(chord, thickness) / 4.
  const t_vect3 t0 = e->f_Noeuds.get_element(B + 4);
  EXPECT_NEAR(std::hypot(t0[0] - 0.02f, t0[1]), 0.015f / 4, 1e-6f);
  EXPECT_NEAR(t0[2], 0.07f, 1e-6f);
}

TEST(BdfMesh, AnchoragesAtTheTipsAndTheCentre) {
  auto b = blocBdf();
  // Three different offsets turn the arms away from the axis, so a tip anchorage computed without
  // the transform would miss its place.
  b->DecalageAngulaire = {0.1f, 0.2f, 0.3f};
  b->ModeCalculDecalageAngulaire = 0;
  auto e = bdfConstruit(std::move(b));
  ASSERT_EQ(e->GetNomAncragesInduits().Lines(), (std::vector<std::string>{"Anc_0", "Anc_1", "Anc_C"}));
  // Zero tolerance is possible because the anchorage is expected to equal the transform's own
  // result. The half width is not in the input point: the transform adds it.
  EXPECT_TRUE(Proches(e->GetAncragesInduits().get_element(0), e->TransformerPointBdf({0, 0, 1.2f}, 0), 0));
  EXPECT_TRUE(Proches(e->GetAncragesInduits().get_element(1), e->TransformerPointBdf({0, 0, -1.2f}, 1), 0));
  EXPECT_TRUE(Proches(e->GetAncragesInduits().get_element(2), {0, 0, 0}, 0));
  // The anchorages carry no rotation even though the arms are turned.
  for (int32_t k = 0; k < 3; ++k)
    for (size_t m = 0; m < 16; ++m) EXPECT_EQ(e->GetRotAncragesInduits().get_element(k)[m], mat44_identite[m]);
  // The tip anchorage is the last ring's centre.
  t_vect3 centre{0, 0, 0};
  for (int32_t j = 0; j < 8; ++j)
    for (size_t c = 0; c < 3; ++c) centre[c] += e->f_Noeuds.get_element(20 * 8 + j)[c] / 8;
  EXPECT_TRUE(Proches(centre, e->GetAncragesInduits().get_element(0), 1e-4f));
}

// ---- Placement

TEST(BdfPlacement, FollowsTheReferenceAnchorageLikeTheMast) {
  SceneRig scene({1, 2, 0}, 0.3f);
  t_Bdf* s1 = ajouterBdf(scene, blocBdf(), "REF", "HOUNDS");
  // REF stands at (1, 2, 0) and the anchorage 5 above it, so the turn of 0.3 about z does not move
  // it and the expected point is (1, 2, 5).
  const t_vect3 attendu = placer(scene.ref->f_position, {0, 0, 5});
  EXPECT_TRUE(Proches(s1->pBdf().posi, attendu, 1e-5f));
  EXPECT_TRUE(Proches(s1->pBdf().f_pt1, attendu, 1e-5f));
  // Without f_UseRefOrientation the block's own angles survive; just the position is taken from
  // the anchorage.
  EXPECT_EQ(s1->pBdf().angles, (t_vect3{0, 0, 0}));
  EXPECT_TRUE(Proches(placer(s1->f_position, {0, 0, 0}), attendu, 1e-5f));

  // Inside a translated group the parent's frame is taken out.
  t_repere_cplx* groupe = scene.AjouterGroupe("G", {10, 0, 0});
  t_Bdf* s2 = ajouterBdf(scene, blocBdf("S2"), "REF", "HOUNDS", groupe);
  // posi is stored in the parent's frame, so the group's shift of 10 along x is subtracted, giving
  // about (-9, 2, 5).
  EXPECT_TRUE(Proches(s2->pBdf().posi, {attendu[0] - 10, attendu[1], attendu[2]}, 1e-5f));

  // With the reference orientation the angles follow the anchorage's rotation.
  auto b = blocBdf("S3");
  b->f_UseRefOrientation = true;
  t_Bdf* s3 = ajouterBdf(scene, std::move(b), "REF", "HOUNDS");
  t_mat44 rotation;
  ProduitMatrices44(scene.ref->f_position, testrig::RotationHounds(), rotation);
  // These nine indices are the 3 x 3 rotation part of the matrix; the skipped 3, 7 and 11 hold the
  // translation. The reference's rotation comes first in the product, then the anchorage's.
  for (size_t k : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u}) EXPECT_NEAR(s3->f_position[k], rotation[k], 1e-5f) << k;
  EXPECT_NEAR(s3->pBdf().angles[2], 0.3f + kPi / 2, 1e-5f);
}

TEST(BdfPlacement, MissingReferenceOrAnchorage) {
  SceneRig scene({1, 2, 0}, 0.3f);
  // A known reference with an unknown anchorage falls back to the reference's origin. An unknown
  // or empty reference leaves the block's position and angles alone and reports false.
  t_Bdf* origine = ajouterBdf(scene, blocBdf(), "REF", "NOWHERE");
  EXPECT_TRUE(Proches(origine->pBdf().posi, {1, 2, 0}, 1e-6f));

  auto b = blocBdf("S2");
  b->posi = {7, 8, 9};
  b->angles = {0.1f, 0, 0};
  t_Bdf* seul = ajouterBdf(scene, std::move(b), "NOBODY", "HOUNDS");
  EXPECT_FALSE(seul->PositionnerSurReference());
  EXPECT_EQ(seul->pBdf().posi, (t_vect3{7, 8, 9}));
  EXPECT_EQ(seul->pBdf().angles, (t_vect3{0.1f, 0, 0}));
  auto c = blocBdf("S3");
  c->posi = {7, 8, 9};
  t_Bdf* sansRef = ajouterBdf(scene, std::move(c), "", "");
  EXPECT_FALSE(sansRef->PositionnerSurReference());
  EXPECT_EQ(sansRef->pBdf().posi, (t_vect3{7, 8, 9}));
}

TEST(BdfPlacement, SelfAndMutualReferencesBuildWithoutRecursing) {
  SceneRig scene;
  auto b = blocBdf("S1");
  b->posi = {3, 0, 0};
  // The element finds itself as its reference, which must count as having none: the position given
  // in the block stays.
  t_Bdf* soi = ajouterBdf(scene, std::move(b), "S1", "Anc_1");
  soi->ConstruireMaillage();
  EXPECT_EQ(soi->pBdf().posi, (t_vect3{3, 0, 0}));
  EXPECT_EQ(soi->GetNomAncragesInduits().Count(), 3);

  t_Bdf* a = ajouterBdf(scene, blocBdf("SA"), "SB", "Anc_0");
  t_Bdf* c = ajouterBdf(scene, blocBdf("SB"), "SA", "Anc_1");
  // SA was added before SB existed, so its first placement had nothing to find. Invalidating both
  // makes each need the other's anchorages during the build, the situation in which a missing
  // guard would recurse.
  a->invalider3D();
  c->invalider3D();
  a->ConstruireMaillage();
  c->Recalculer3DSiNecessaire();
  EXPECT_TRUE(a->f_maillage_Ok);
  EXPECT_TRUE(c->f_maillage_Ok);
  // Three anchorages rather than six show that neither build appended to a list already filled.
  EXPECT_EQ(a->GetNomAncragesInduits().Count(), 3);
  EXPECT_EQ(c->GetNomAncragesInduits().Count(), 3);
}

TEST(BdfPlacement, SpreaderHangsOnAMastPoint) {
  SceneRig scene({1, 2, 0}, 0);
  auto [m1, m2] = scene.AjouterM1M2();
  (void)m2;
  t_Bdf* s = ajouterBdf(scene, blocBdf(), "M1", "SPR1");
  // Names and positions are parallel lists, so the index found in one serves for the other; the
  // assertion stops a missing name from being used as index -1.
  const int32_t k = m1->GetNomAncragesInduits().IndexOf("SPR1");
  ASSERT_GE(k, 0);
  EXPECT_TRUE(Proches(s->pBdf().posi, placer(m1->f_position, m1->GetAncragesInduits().get_element(k)), 1e-5f));
}

// ---- DES text, element record, registration

INSTANTIATE_TEST_SUITE_P(Bdf, ElementDES,
                         ::testing::Values(rigcases::CasDES{
                             [] {
                               auto b = blocBdf();
                               b->posi = {1, 2, 3};
                               // This flag is what brings in the code line expected below. The
                               // description line is taken from a fresh block, which works because
                               // position and flags are written on lines of their own.
                               b->intersections = true;
                               return std::make_unique<t_Bdf>(std::move(b));
                             },
                             {"[BDF", "nom=S1", "visible=1", "couleur=(50,50,50,255)", "position=(1,2,3)", "angles=(*",
                              "code=intersections", blocBdf()->GetLigneDescription(), "]"},
                             nullptr}));

TEST(BdfDESText, BlockReadsBackThroughTheKeywordReader) {
  auto b = blocBdf();
  b->posi = {1, 2, 3};
  b->angles = {0.1f, 0.2f, 0.3f};
  b->DecalageAngulaire = {0.05f, -0.1f, 0};
  b->f_RefPt1 = "MAT1";
  b->f_RefInternePt1 = "SPR1";
  b->f_FrontAxisAngle = 0.2f;
  b->f_AftAxisAngle = -0.1f;
  b->Developpement = true;
  t_Bdf e(std::move(b));
  TStringList l;
  // Writing, reading and writing again, then comparing the two texts, covers every written field
  // at once. A field missing from both texts would go unnoticed, so the reference name is also
  // checked on the block read back.
  e.Ecrire_DansStringList(l, "", nullptr, false, false);
  const t_pBdf relu = rigcases::LireLignesDES<t_pBdf>(l.Lines());
  t_Bdf encore(std::make_unique<t_pBdf>(relu));
  TStringList l2;
  encore.Ecrire_DansStringList(l2, "", nullptr, false, false);
  EXPECT_EQ(l2.Lines(), l.Lines());
  EXPECT_EQ(relu.f_RefPt1, "MAT1");
}

TEST(BdfReferences, QelSystemAndReferenceRenaming) {
  SceneRig scene;
  auto b = blocBdf();
  b->f_Qel_System = "Rig_1";
  t_Bdf* s = ajouterBdf(scene, std::move(b), "REF", "HOUNDS");
  ElementRefs trouves;
  // System names match regardless of case. With the third argument true hidden elements are
  // skipped; with false they are found too, as the last call shows.
  scene.racine.trouve_elements_QelSystem("RIG_1", trouves, true, false);
  EXPECT_EQ(trouves, (ElementRefs{s}));
  trouves.clear();
  s->f_aDessiner = false;
  scene.racine.trouve_elements_QelSystem("rig_1", trouves, true, false);
  EXPECT_TRUE(trouves.empty());
  s->trouve_elements_QelSystem("rig_1", trouves, false, false);
  EXPECT_EQ(trouves, (ElementRefs{s}));

  // A spreader has one reference, at index 0; a name set at any other index tried here is ignored.
  s->SetNomRefElementDependant(1, "OTHER");
  EXPECT_EQ(s->pBdf().f_RefPt1, "REF");
  s->SetNomRefElementDependant(0, "M1");
  s->SetNomRefInterneElementDependant(0, "SPR1");
  TStringList refs, noms, internes;
  // The element is still hidden from above, so asking for visible ones gives nothing. The same
  // lists are filled afterwards with the flag off, and noms then receives the name of the element
  // that holds the reference.
  s->GetRefElementDependants(refs, false, true, &noms);
  s->GetRefInterneElementDependants(internes, false, true);
  EXPECT_EQ(refs.Count() + internes.Count(), 0);
  s->GetRefElementDependants(refs, false, false, &noms);
  s->GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"M1"}));
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"S1"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"SPR1"}));
  EXPECT_FALSE(s->GetExcludedFromTrimmingPreProcess());
  s->pBdf().Set_ExcludedFromTrimmingPreProcess(true);
  EXPECT_TRUE(s->GetExcludedFromTrimmingPreProcess());
}

INSTANTIATE_TEST_SUITE_P(Bdf, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_Bdf>(
                                                   BDF, "BDF", "S1",
                                                   [] {
                                                     auto b = blocBdf();
                                                     b->f_Qel_System = "Rig";
                                                     b->f_FrontAxisTrimmingDT_mode = 0;
                                                     // The same value is expected in the check after
                                                     // reading, so the two must be changed together.
                                                     b->f_FrontAxisEA = 5e5f;
                                                     auto e = std::make_unique<t_Bdf>(std::move(b));
                                                     e->ConstruireMaillage();
                                                     return e;
                                                   },
                                                   [](t_Bdf& lu, t_Bdf&) { EXPECT_EQ(lu.pBdf().f_FrontAxisEA, 5e5f); }),
                                               {kVersionBdf}),
                         rigcases::NomRecord);

TEST(BdfRegistration, SpreaderKindCreatesBlocksAndElements) {
  ElementFactory factory;
  // The factory knows the rig kinds only once they are registered, so this has to precede any
  // creation.
  RegisterRigElementClasses(factory);
  EXPECT_NE(dynamic_cast<t_pBdf*>(factory.CreateParamBlock(BDF).get()), nullptr);
  // The block is moved into the new element, whose identifier comes from the block's name.
  auto e = factory.BuildFromParams(BDF, blocBdf());
  auto* s = dynamic_cast<t_Bdf*>(e.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetIdentificateur(), "S1");
  EXPECT_EQ(s->GetInfosZones(), (t_infosZones{2, 2}));
}

// ---- Copies

TEST(BdfCopy, CopyOwnsItsBlockAndKeepsTheCounts) {
  auto b = blocBdf();
  b->CoeffDilaHoriz = 0.5f;
  auto e = bdfConstruit(std::move(b));
  auto copie = e->get_copy();
  auto* c = dynamic_cast<t_Bdf*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(&c->pBdf(), &e->pBdf());
  EXPECT_EQ(c->pBdf().CoeffDilaHoriz, 0.5f);
  EXPECT_EQ(c->f_NbSecGlob, 21);
  EXPECT_EQ(c->f_NptsPerSec, 8);
  // The copy has its own list of lines along the arm. Sharing the pointer would tie the copy to
  // the original's mesh.
  ASSERT_NE(c->f_listePolysGeneratrices3DPourQel_0, nullptr);
  EXPECT_NE(c->f_listePolysGeneratrices3DPourQel_0.get(), e->f_listePolysGeneratrices3DPourQel_0.get());
  c->pBdf().Longueur = 9;
  EXPECT_EQ(e->pBdf().Longueur, 1.2f);
}

// ---- Report row

TEST(BdfReport, HeaderAndRow) {
  auto b = blocBdf("A<B");
  b->f_cintreMax = 0.05f;
  b->f_posCintreMax = 0.4f;
  // Offsets are stored in radians and printed in degrees: pi/18 gives 10.00 and -pi/36 gives
  // -5.00. Bend and its position are fractions printed as percentages, so 0.05 reads 5.0 and 0.4
  // reads 40.0.
  b->DecalageAngulaire = {kPi / 18, 0, -kPi / 36};
  b->ModeCalculDecalageAngulaire = 2;
  b->f_BDFStructureRotationMode = 1;
  b->f_BDFStructureAttachmentRotationStiffnessCoeff = 25000;
  t_Bdf e(std::move(b));
  TStringList l;
  e.ExportToReport(l, true);
  ASSERT_GE(l.Count(), 1);
  EXPECT_EQ(l[0], "    <tr bgcolor=\"#DDDDDD\">");
  const std::vector<std::string> c = cellules(l);
  // Sixteen titles followed by sixteen values; the slices below split the list at that point.
  ASSERT_EQ(c.size(), 32u);
  EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 16),
            (std::vector<std::string>{"ID", "Length (m)", "Half mast width (m)", "Base - chord (m)",
                                      "Base - thickness (m)", "Tip - chord (m)", "Tip - thickness (m)",
                                      "Max bend (%)", "Max bend pos (%)", "Orientation", "Angle 1", "Angle 2",
                                      "Angle 3", "Linear mass (kg/m)", "Connection mode",
                                      "Rot. stiffness coeff."}));
  EXPECT_EQ(std::vector<std::string>(c.begin() + 16, c.end()),
            (std::vector<std::string>{"A&lt;B", "1.200000", "0.060000", "0.040000", "0.015000", "0.020000",
                                      "0.010000", "5.0", "40.0", "Method 3", "10.00", "0.00", "-5.00", "0.100",
                                      "Free up-down", "2.5E4"}));
}

TEST(BdfReport, LabelsAndStiffnessCell) {
  struct Cas {
    int32_t methode, connexion;
    float raideur;
    const char* orientation;
    const char* libelle;
    const char* derniere;
  };
  // Method values outside 0 to 2 are labelled "Method 1" and a negative connection mode reads
  // "Blocked". A blocked spreader leaves the stiffness cell empty whatever the value, while a tiny
  // stiffness on a free one reads "Default". Larger values lose decimals as they grow: 12.500,
  // then 250.00.
  const Cas cas[] = {
      {0, 0, 500, "Method 1", "Blocked", ""},
      {1, 1, 0.0005f, "Method 2", "Free up-down", "Default"},
      {2, 2, 12.5f, "Method 3", "Free, no twist", "12.500"},
      {7, 3, 250, "Method 1", "Free, no twist (with 2 con. axis)", "250.00"},
      {-1, -2, 500, "Method 1", "Blocked", ""},
  };
  for (const Cas& k : cas) {
    auto b = blocBdf();
    b->ModeCalculDecalageAngulaire = k.methode;
    b->f_BDFStructureRotationMode = k.connexion;
    b->f_BDFStructureAttachmentRotationStiffnessCoeff = k.raideur;
    t_Bdf e(std::move(b));
    TStringList l;
    e.ExportToReport(l, false);
    const std::vector<std::string> c = cellules(l);
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(c[9], k.orientation);
    EXPECT_EQ(c[14], k.libelle);
    EXPECT_EQ(c[15], k.derniere) << k.raideur;
  }
}

// ---- Scaling

TEST(BdfScale, LengthsDoubleButNotAnglesStiffnessesOrMissingValues) {
  auto b = blocBdf();
  b->posi = {1, 2, 3};
  b->f_pt1 = {1, 2, 3};
  b->DecalageAngulaire = {0.1f, 0.2f, 0.3f};
  b->f_FrontAxisPos = 0.02f;
  // Magnitudes from 10000 on mean "not given". Scaling them would change a marker into another
  // number, so they must come out untouched.
  b->f_FrontAxisIntLength = -10001;
  b->f_FrontAxisExtLength = 0.01f;
  b->f_FrontAxisAngle = 0.3f;
  b->f_AftAxisPos = -20000;
  // In mode 0 the trimming value scales like a length, 0.005 to 0.01; in mode 1 it is not a
  // length, and 300 stays 300.
  b->f_FrontAxisTrimmingDT_mode = 0;
  b->f_FrontAxisTrimmingDT_value = 0.005f;
  b->f_AftAxisTrimmingDT_mode = 1;
  b->f_AftAxisTrimmingDT_value = 300;
  b->f_FrontAxisEA = 1e6f;
  t_sectionProperties r;
  r.Sec_Height = 1;
  r.Sec_Area = 1e-4f;
  r.Sec_ES = 6e9;
  r.Sec_BarySection = {0.01f, 0.02f};
  r.Sec_Thickness = 0.003f;
  b->f_sectionsProperties.set_element(0, r);
  // The second entry differs from the first by a negative thickness, which stands for a missing
  // value and must not become -2.
  r.Sec_Thickness = -1;
  b->f_sectionsProperties.ajouter(r);
  t_Bdf e(std::move(b));
  e.ScaleElem(2, nullptr);
  const t_pBdf& p = e.pBdf();
  // Exact comparison holds because doubling a float only changes its exponent, so 1.2f * 2 is
  // precisely 2.4f.
  EXPECT_EQ(p.Longueur, 2.4f);
  EXPECT_EQ(p.Ecartement, 0.12f);
  EXPECT_EQ(p.SectionBase, (t_vect2{0.08f, 0.03f}));
  EXPECT_EQ(p.SectionSommet, (t_vect2{0.04f, 0.02f}));
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(p.f_pt1, (t_vect3{2, 4, 6}));
  EXPECT_EQ(p.DecalageAngulaire, (t_vect3{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(p.f_FrontAxisPos, 0.04f);
  EXPECT_EQ(p.f_FrontAxisIntLength, -10001.0f);
  EXPECT_EQ(p.f_FrontAxisExtLength, 0.02f);
  EXPECT_EQ(p.f_FrontAxisAngle, 0.3f);
  EXPECT_EQ(p.f_AftAxisPos, -20000.0f);
  EXPECT_EQ(p.f_AftAxisIntLength, -10001.0f);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_value, 0.01f);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_value, 300);
  EXPECT_EQ(p.f_FrontAxisEA, 1e6f);
  EXPECT_EQ(p.f_ES, 5e9);
  const t_sectionProperties a = p.f_sectionsProperties.get_element(0);
  EXPECT_EQ(a.Sec_Height, 2);
  EXPECT_EQ(a.Sec_Area, 1e-4f);
  EXPECT_EQ(a.Sec_ES, 6e9);
  EXPECT_EQ(a.Sec_BarySection, (t_vect2{0.02f, 0.04f}));
  EXPECT_EQ(a.Sec_Thickness, 0.006f);
  EXPECT_EQ(p.f_sectionsProperties.get_element(1).Sec_Thickness, -1);

  // The fixed element keeps its position.
  e.ScaleElem(0.5f, &e);
  EXPECT_EQ(e.pBdf().posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(e.pBdf().Longueur, 1.2f);
}

}  // namespace bdf_test
