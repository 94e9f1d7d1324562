// Meshes, bounding spheres, zones, placement and marker boxes of the simple solids.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/solides.h"
#include "solides_fixtures.h"

using testscene::Ligne;

namespace {

// Coordinates: single-precision trigonometry.
constexpr float kTolSolides = 1e-6f;

// The tolerance is absolute and applies to each coordinate separately, which suits the small
// coordinates used here. The label and the index tell which value failed.
void expectPoint(const t_vect3& p_lu, const t_vect3& p_attendu, const std::string& p_quoi) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p_lu[i], p_attendu[i], kTolSolides) << p_quoi << " [" << i << "]";
}

// Fields not passed in, distorsion among them, keep their defaults; a test that needs others sets
// them before handing the block to an element.
std::unique_ptr<t_pCone> blocCone(t_vect2 p_base, t_vect2 p_sommet, int32_t p_n, float p_l = 1) {
  auto bloc = std::make_unique<t_pCone>();
  bloc->SectionBase = p_base;
  bloc->SectionSommet = p_sommet;
  bloc->Npoints = p_n;
  bloc->Longueur = p_l;
  return bloc;
}

// The base ring comes first at height 0, then the top ring at the cone's length. Nodes i and i + 4
// have the same angle, so here the top is the base halved and raised to 1.
TEST(Cone, FourPointsGiveTwoRingsACapAndFourGenerators) {
  t_Cone cone(blocCone({1, 1}, {0.5f, 0.5f}, 4));
  const t_liste_vect3& n = cone.Noeuds();
  ASSERT_EQ(n.Count(), 8);
  const t_vect3 base[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int i = 0; i < 4; ++i) {
    expectPoint(n.get_element(i), base[i], "base " + std::to_string(i));
    expectPoint(n.get_element(4 + i), {base[i][0] / 2, base[i][1] / 2, 1}, "top " + std::to_string(i));
  }
  const t_Mat_entiers& m = cone.Mailles();
  ASSERT_EQ(m.Count(), 8);
  // A full ring repeats its first index at the end to close the line.
  EXPECT_EQ(Ligne(m, 0), (std::vector<int32_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(Ligne(m, 1), (std::vector<int32_t>{4, 5, 6, 7, 4}));
  // The base cap is described by two lines that run round opposite halves of the ring, from node 0
  // to node 2. The strip between them has two steps, which gives the 4 cap facets counted below.
  EXPECT_EQ(Ligne(m, 2), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(Ligne(m, 3), (std::vector<int32_t>{0, 3, 2}));
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Ligne(m, 4 + i), (std::vector<int32_t>{i, i + 4}));
  // Two facets per ring step, two per cap step; no top cap.
  EXPECT_EQ(cone.facettes().Count(), 8 + 4);
  EXPECT_TRUE(cone.f_maillage_Ok);
}

TEST(Cone, EllipticBaseAndDistortion) {
  t_Cone cone(blocCone({2, 1}, {2, 1}, 8));
  // With 8 points the step is 45 degrees, so node 2 is at 90 degrees, where x is 0 and y is the
  // second radius.
  expectPoint(cone.Noeuds().get_element(0), {2, 0, 0}, "node 0");
  expectPoint(cone.Noeuds().get_element(2), {0, 1, 0}, "quarter turn");

  auto bloc = blocCone({1, 1}, {1, 1}, 8, 2);
  bloc->distorsion = {2, 1, 1};
  t_Cone etire(std::move(bloc));
  t_Cone simple(blocCone({1, 1}, {1, 1}, 8, 2));
  // The count is asserted first because the loop reads both lists with the same index.
  ASSERT_EQ(etire.Noeuds().Count(), simple.Noeuds().Count());
  for (int32_t i = 0; i < simple.Noeuds().Count(); ++i) {
    const t_vect3 s = simple.Noeuds().get_element(i);
    expectPoint(etire.Noeuds().get_element(i), {2 * s[0], s[1], s[2]}, "node " + std::to_string(i));
  }

  auto cube = std::make_unique<t_pCube>();
  cube->distorsion = {2, 1, 1};
  t_CUBE boite(std::move(cube));
  // The box is built from its edges alone: with a distortion of 2 along x its far corner stays at
  // 1, unlike the cone's nodes above.
  expectPoint(boite.Noeuds().get_element(6), {1, 1, 1}, "box corner");
}

// The default radii are 0 and the default count is 8, so both rings collapse onto the axis. The
// counts stay those of an ordinary cone: two rings, two cap lines and 8 generators.
TEST(Cone, DefaultConeIsALineOnTheAxisWithDegenerateFacets) {
  t_Cone cone;
  const t_liste_vect3& n = cone.Noeuds();
  ASSERT_EQ(n.Count(), 16);
  for (int32_t i = 0; i < 16; ++i) expectPoint(n.get_element(i), {0, 0, i < 8 ? 0.0f : 1.0f}, "node");
  EXPECT_EQ(cone.Mailles().Count(), 2 + 2 + 8);
  EXPECT_EQ(cone.facettes().Count(), 16 + 8);
  // No facet has a direction of its own: the normals stay null, never NaN.
  for (int32_t i = 0; i < cone.f_Normales.Count(); ++i)
    expectPoint(cone.f_Normales.get_element(i), {0, 0, 0}, "normal");
}

// With a null base, the cap facets and the side facets that have two nodes at the tip have no
// area. Each of the 24 normals, 16 for the side and 8 for the cap, must still be of unit length,
// which is possible because other facets have a direction to lend.
TEST(Cone, NullNormalsOfAPointedConeTakeTheirNeighbours) {
  t_Cone cone(blocCone({0, 0}, {1, 1}, 8));
  cone.Noeuds();
  ASSERT_EQ(cone.f_Normales.Count(), 24);
  for (int32_t i = 0; i < cone.f_Normales.Count(); ++i) {
    const t_vect3 v = cone.f_Normales.get_element(i);
    EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1, 1e-5) << i;
  }
}

// The count is that of a full turn: 8 points give 8 / 2 = 4 steps over the half turn, so 5 nodes
// per ring. The rings stay open, with no repeated first index.
TEST(DemiCone, HalfRingsFromZeroToPi) {
  t_DemiCone demi(blocCone({1, 1}, {1, 1}, 8, 3));
  EXPECT_EQ(demi.GetGenreElt(), DEMICONE);
  const t_liste_vect3& n = demi.Noeuds();
  ASSERT_EQ(n.Count(), 10);
  for (int32_t i = 0; i < 5; ++i) {
    const double t = std::numbers::pi * i / 4;
    expectPoint(n.get_element(i), {float(std::cos(t)), float(std::sin(t)), 0}, "base");
    expectPoint(n.get_element(5 + i), {float(std::cos(t)), float(std::sin(t)), 3}, "top");
  }
  const t_Mat_entiers& m = demi.Mailles();
  ASSERT_EQ(m.Count(), 2 + 2 + 5);
  EXPECT_EQ(Ligne(m, 0), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Ligne(m, 1), (std::vector<int32_t>{5, 6, 7, 8, 9}));
  EXPECT_EQ(Ligne(m, 2), (std::vector<int32_t>{0, 1, 2}));
  // The second cap line starts from the far end, so both lines meet at the middle node 2. Their
  // two steps give 4 facets, beside the 8 of the side.
  EXPECT_EQ(Ligne(m, 3), (std::vector<int32_t>{4, 3, 2}));
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Ligne(m, 4 + i), (std::vector<int32_t>{i, i + 5}));
  EXPECT_EQ(demi.facettes().Count(), 8 + 4);
}

// A cone needs 3 points, a half cone 2 and a square one cell. Below that, negative counts
// included, the build ends with empty lists instead of failing.
TEST(Solides, CountsBelowTheMinimumBuildNothing) {
  t_Cone cone(blocCone({1, 1}, {1, 1}, 2));
  t_DemiCone demi(blocCone({1, 1}, {1, 1}, 1));
  auto zero = std::make_unique<t_pCarre>();
  zero->largeur = 2;
  zero->nbCases = 0;
  t_Carre carreVide(std::move(zero));
  auto negatif = std::make_unique<t_pCarre>();
  negatif->largeur = 2;
  negatif->nbCases = -3;
  t_Carre carreNegatif(std::move(negatif));
  // The list type is written out because the addresses have different types. The pointers only
  // borrow; the local variables keep ownership.
  for (t_3dFilaire* e : std::initializer_list<t_3dFilaire*>{&cone, &demi, &carreVide, &carreNegatif}) {
    EXPECT_EQ(e->Noeuds().Count(), 0) << e->ClassName();
    EXPECT_EQ(e->Mailles().Count(), 0) << e->ClassName();
    EXPECT_EQ(e->facettes().Count(), 0) << e->ClassName();
    // An empty mesh still counts as built.
    EXPECT_TRUE(e->f_maillage_Ok);
  }
  // The smallest builds that divide.
  t_DemiCone demi2(blocCone({1, 1}, {1, 1}, 2));
  // Two points give one step over the half turn, hence 2 nodes per ring and 4 in all.
  EXPECT_EQ(demi2.Noeuds().Count(), 4);
  t_Cone cone3(blocCone({1, 1}, {1, 1}, 3));
  EXPECT_EQ(cone3.Noeuds().Count(), 6);
}

TEST(Cube, BoxOfTheGivenEdges) {
  auto bloc = std::make_unique<t_pCube>();
  bloc->arete1 = 1;
  bloc->arete2 = 2;
  bloc->arete3 = 3;
  t_CUBE cube(std::move(bloc));
  // Nodes 0 to 3 go round the lower face and 4 to 7 repeat them at the third edge's height, so i
  // and i + 4 are the ends of an upright edge. Values are compared exactly because no trigonometry
  // is involved.
  const t_vect3 noeuds[8] = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0},
                             {0, 0, 3}, {0, 2, 3}, {1, 2, 3}, {1, 0, 3}};
  ASSERT_EQ(cube.Noeuds().Count(), 8);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(cube.Noeuds().get_element(i), noeuds[i]) << i;
  const std::vector<std::vector<int32_t>> lignes = {{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}, {0, 4},
                                                    {1, 5},          {2, 6},          {3, 7}};
  ASSERT_EQ(cube.Mailles().Count(), 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Ligne(cube.Mailles(), i), lignes[size_t(i)]);
  const t_vect3 normales[6] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
  ASSERT_EQ(cube.f_Normales.Count(), 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(cube.f_Normales.get_element(i), normales[i]);
  // A facet is three pairs, each a normal index followed by a node index: {0, 0, 0, 4, 0, 1} is
  // the triangle 0, 4, 1 with normal 0. Each face takes two triangles that share its normal.
  const std::vector<std::vector<int32_t>> facettes = {
      {0, 0, 0, 4, 0, 1}, {0, 1, 0, 4, 0, 5}, {1, 1, 1, 5, 1, 2}, {1, 2, 1, 5, 1, 6},
      {2, 2, 2, 6, 2, 3}, {2, 3, 2, 6, 2, 7}, {3, 3, 3, 7, 3, 0}, {3, 0, 3, 7, 3, 4},
      {4, 1, 4, 2, 4, 3}, {4, 3, 4, 0, 4, 1}, {5, 4, 5, 5, 5, 6}, {5, 6, 5, 7, 5, 4}};
  ASSERT_EQ(cube.facettes().Count(), 12);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(Ligne(cube.facettes(), i), facettes[size_t(i)]) << i;
  EXPECT_EQ(cube.PointsInt().Count(), 0);

  expectPoint(cube.f_centre_local, {0.5f, 1, 1.5f}, "centre");
  // The radius is half the diagonal: 0.25 + 1 + 2.25 = 3.5 under the root.
  EXPECT_NEAR(cube.f_rayon_Englobant, std::sqrt(3.5), 1e-6);

  cube.pCube().dessinerCentre = true;
  // The mesh was already built above, so it has to be invalidated for the changed flag to show in
  // the next one.
  cube.invalider3D();
  ASSERT_EQ(cube.PointsInt().Count(), 1);
  expectPoint(cube.PointsInt().get_element(0), {0.5f, 1, 1.5f}, "interior point");
}

TEST(Carre, GridAndFacetsInTheXZPlane) {
  auto bloc = std::make_unique<t_pCarre>();
  bloc->largeur = 2;
  bloc->nbCases = 2;
  t_Carre carre(std::move(bloc));
  ASSERT_EQ(carre.Noeuds().Count(), 9);
  // Two cells give 3 nodes per side, one unit apart from -1 to 1. The index is b * 3 + e, with b
  // along x and e along z, so e varies fastest.
  for (int32_t b = 0; b <= 2; ++b)
    for (int32_t e = 0; e <= 2; ++e)
      EXPECT_EQ(carre.Noeuds().get_element(b * 3 + e), (t_vect3{float(b) - 1, 0, float(e) - 1}));
  // The first three lines keep x constant and the last three keep z constant.
  const std::vector<std::vector<int32_t>> lignes = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8},
                                                    {0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
  ASSERT_EQ(carre.Mailles().Count(), 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Ligne(carre.Mailles(), i), lignes[size_t(i)]);
  ASSERT_EQ(carre.f_Normales.Count(), 1);
  EXPECT_EQ(carre.f_Normales.get_element(0), (t_vect3{0, 1, 0}));
  ASSERT_EQ(carre.facettes().Count(), 8);
  // The four cells take two triangles each, and all use the single normal. The first cell, with
  // corners 0, 1, 3 and 4, is split along the diagonal from 1 to 3.
  EXPECT_EQ(Ligne(carre.facettes(), 0), (std::vector<int32_t>{0, 0, 0, 1, 0, 3}));
  EXPECT_EQ(Ligne(carre.facettes(), 1), (std::vector<int32_t>{0, 1, 0, 4, 0, 3}));
  EXPECT_EQ(Ligne(carre.facettes(), 7), (std::vector<int32_t>{0, 5, 0, 8, 0, 7}));
  expectPoint(carre.f_centre_local, {0, 0, 0}, "centre");
  // The radius equals the side, 2, while the corners are only about 1.41 from the centre.
  EXPECT_EQ(carre.f_rayon_Englobant, 2);

  // GrilleSeule removes the facets and leaves the grid lines as they were.
  carre.pCarre().GrilleSeule = true;
  carre.invalider3D();
  EXPECT_EQ(carre.facettes().Count(), 0);
  EXPECT_EQ(carre.Mailles().Count(), 6);
}

TEST(Cone, BoundingSphereEnclosesTheStretchedMesh) {
  struct Cas {
    t_vect2 base, sommet;
    float longueur;
    t_vect3 distorsion;
  };
  // The cases are a plain cone, one with uneven radii and a different stretch on each axis, and
  // the default line without thickness.
  const Cas cas[] = {{{1, 1}, {0.5f, 0.5f}, 2, {1, 1, 1}},
                     {{0.2f, 3}, {1, 0.5f}, 4, {2, 0.5f, 1.5f}},
                     {{0, 0}, {0, 0}, 1, {1, 1, 1}}};
  for (const Cas& c : cas) {
    for (bool demiCone : {false, true}) {
      auto bloc = blocCone(c.base, c.sommet, 16, c.longueur);
      bloc->distorsion = c.distorsion;
      std::unique_ptr<t_Cone> cone = demiCone ? std::make_unique<t_DemiCone>(std::move(bloc))
                                              : std::make_unique<t_Cone>(std::move(bloc));
      // The centre is halfway along the stretched axis, for example 4 * 1.5 / 2 = 3 in the second
      // case. The half cone keeps it on the axis too. It is read before the test asks for the
      // mesh.
      expectPoint(cone->f_centre_local, {0, 0, c.longueur * c.distorsion[2] / 2}, "centre");
      for (int32_t i = 0; i < cone->Noeuds().Count(); ++i) {
        const t_vect3 p = cone->Noeuds().get_element(i);
        const t_vect3& o = cone->f_centre_local;
        const float d = std::sqrt((p[0] - o[0]) * (p[0] - o[0]) + (p[1] - o[1]) * (p[1] - o[1]) +
                                  (p[2] - o[2]) * (p[2] - o[2]));
        // The margin absorbs rounding for nodes that lie on the sphere itself.
        EXPECT_LE(d, cone->f_rayon_Englobant + 1e-5f) << cone->ClassName() << " node " << i;
      }
    }
  }
}

// No mesh is requested before the zones are asked for. The half cone answers like the cone, and
// the square has none.
TEST(Solides, ZonesOfTheDevelopedSurface) {
  t_Cone cone;
  t_DemiCone demi;
  t_CUBE cube;
  t_Carre carre;
  EXPECT_EQ(cone.GetInfosZones(), (t_infosZones{2, 2}));
  EXPECT_EQ(demi.GetInfosZones(), (t_infosZones{2, 2}));
  EXPECT_EQ(cube.GetInfosZones(), (t_infosZones{2}));
  EXPECT_TRUE(carre.GetInfosZones().empty());
}

TEST(CreerCubeCentre, MarkerBoxAroundThePoint) {
  // The point is the centre of the box while posi is its corner, so each coordinate is 1 - 2 / 2 =
  // 0. The colour has red in its lowest byte: 0x0080FF gives red 255, green 128 and blue 0.
  std::unique_ptr<t_CUBE> cube = CreerCubeCentre({1, 1, 1}, "MARK", false, 2, 0x0080FF);
  EXPECT_EQ(cube->pCube().posi, (t_vect3{0, 0, 0}));
  EXPECT_EQ(cube->pCube().arete1, 2);
  EXPECT_EQ(cube->pCube().arete2, 2);
  EXPECT_EQ(cube->pCube().arete3, 2);
  EXPECT_FALSE(cube->pCube().dessinerCentre);
  EXPECT_EQ(cube->GetIdentificateur(), "MARK");
  EXPECT_EQ(cube->f_genre, "MARK");
  EXPECT_EQ(cube->f_couleur, (t_coulRGB{255, 128, 0}));
  // The material takes the same colour with each component divided by 255, so 128 becomes about
  // 0.502.
  const t_coul4 matiere{1, 128.0f / 255.0f, 0, 1};
  EXPECT_EQ(cube->f_couleurAmbiante, matiere);
  EXPECT_EQ(cube->f_couleurDiffuse, matiere);
  EXPECT_EQ(cube->f_couleurSpeculaire, (t_coul4{0, 0, 0, 1}));
  EXPECT_EQ(cube->f_couleurEmission, (t_coul4{0, 0, 0, 0}));
  EXPECT_EQ(cube->DecalagePolygonesMailles(), (t_vect3{0, 0, 0}));

  // Bits above the colour are ignored; a name replaces the kind text as identifier only.
  cube = CreerCubeCentre({0, 0, 4}, "MARK", true, 1, int32_t(0x7F102030), "P1");
  EXPECT_EQ(cube->GetIdentificateur(), "P1");
  EXPECT_EQ(cube->f_genre, "MARK");
  EXPECT_EQ(cube->f_couleur, (t_coulRGB{0x30, 0x20, 0x10}));
  // The offset equals the corner, half an edge below the centre on each axis: 0 - 0.5 and 4 - 0.5.
  EXPECT_EQ(cube->DecalagePolygonesMailles(), (t_vect3{-0.5f, -0.5f, 3.5f}));
  ASSERT_EQ(cube->PointsInt().Count(), 1);
  // The interior point is in the box's local frame. Adding the offset above gives back the
  // requested centre (0,0,4).
  expectPoint(cube->PointsInt().get_element(0), {0.5f, 0.5f, 0.5f}, "centre point");
}

}  // namespace

// The mesh lines of a box are collected in its local frame, whose origin is the box's
// corner: the collector moves them by the block's posi.
TEST(SolidsBox, CollectedMeshLinesMoveByTheBlockPosition) {
  t_elt3d_complexe racine;
  auto cube = CreerCubeCentre({0, 0, 4}, "MARK", false, 1, 0, "P1");
  // The position and the first point are copied now because the move into racine leaves cube
  // empty.
  const t_vect3 posi = cube->pCube().posi;
  // These two checks protect the lookup below, which reads the first index of the first mesh line.
  ASSERT_GT(cube->Mailles().Count(), 0);
  ASSERT_GT(cube->Mailles().GET_count(0), 0);
  const t_vect3 premier = cube->Noeuds().get_element(cube->Mailles().GET_valeur(0, 0));
  racine.ajouter_element(std::move(cube));

  t_liste_liste_polygone_3d polys;
  TStringList noms;
  CollecterPolygonesMaillesElements(&racine, polys, nullptr, nullptr, nullptr, noms, nullptr);

  // One name and one group of polygons are expected, for the single element added to the root.
  ASSERT_EQ(noms.Lines(), (std::vector<std::string>{"P1"}));
  ASSERT_EQ(polys.Count(), 1);
  ASSERT_GT(polys.get_element(0)->Count(), 0);
  // The expected point is the local one plus the corner (-0.5,-0.5,3.5).
  const t_vect3 attendu{premier[0] + posi[0], premier[1] + posi[1], premier[2] + posi[2]};
  const t_vect3 obtenu = polys.get_element(0)->get_element(0)->get_element(0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(obtenu[k], attendu[k], 1e-6);
  // A null position would let the comparison above succeed even if the collector moved nothing.
  EXPECT_NE(posi, (t_vect3{0, 0, 0}));
}
