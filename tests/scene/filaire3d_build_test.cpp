/*
 * Checks how a mesh builds facets, alone or as strips between two mesh lines, and how it smooths
 * their normals. A facet row alternates normal index and node index, one pair per vertex. Building
 * gives each facet one normal shared by its vertices; smoothing then appends a new normal for each
 * vertex and rewrites the normal indices in the rows. The original facet normals stay at the front
 * of the list, which lets tests compare smoothed normals with them. The last group runs the
 * smoothing beside a plainer walk written here and compares the two results bit for bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "platform/exceptions.h"
#include "scene/element3d.h"
#include "scene/filaire3d.h"

namespace {

constexpr float kTolFilaire3dBuild = 1e-5f;  // on unit normals built from small integer coordinates

// Returns a copy, so a row read before a change to the mesh keeps its old values.
std::vector<int32_t> rangeeFilaire3dBuild(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

// The node indices of a facet, without its normal indices.
std::vector<int32_t> noeudsFacette(const t_3dFilaire& m, int32_t i) {
  std::vector<int32_t> noeuds;
  const std::vector<int32_t> r = rangeeFilaire3dBuild(m.f_facettes, i);
  // Node indices sit at the odd positions: from {1, 0, 1, 1, 1, 2} this keeps 0, 1, 2.
  for (size_t k = 1; k < r.size(); k += 2) noeuds.push_back(r[k]);
  return noeuds;
}

void expectVectNear(const t_vect3& a, const t_vect3& b, float tol = kTolFilaire3dBuild) {
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Every facet's first normal is the opposite of the right-hand normal of its vertices.
void expectNormalesOpposeesAuSens(const t_3dFilaire& m) {
  for (int32_t f = 0; f < m.f_facettes.Count(); ++f) {
    const std::vector<int32_t> r = rangeeFilaire3dBuild(m.f_facettes, f);
    const t_vect3 P1 = m.f_Noeuds.get_element(r[1]);
    t_vect3 rh;
    // The cross product of P1 to P2 and P1 to P3 gives the right-hand normal. For (0,0,0),
    // (1,0,0), (0,1,0) it is +Z, so the stored normal must be -Z.
    produit_vectoriel_3d(moins(m.f_Noeuds.get_element(r[3]), P1),
                         moins(m.f_Noeuds.get_element(r[5]), P1), rh);
    normer_3d(rh);
    SCOPED_TRACE("facet " + std::to_string(f));
    expectVectNear(m.f_Normales.get_element(r[0]), {-rh[0], -rh[1], -rh[2]});
  }
}

// Two mesh lines of n nodes: the first along X at y = 0 (nodes 0..n-1), the second
// at y = p_ecart (nodes n..2n-1).
void deuxLignes(t_3dFilaire& m, int32_t n, float p_ecart) {
  std::vector<int32_t> l1, l2;
  // All nodes of the first line are created before those of the second, so node i faces node n +
  // i. The index tables below rely on this, and on the mesh being empty at the start.
  for (int32_t i = 0; i < n; ++i) l1.push_back(m.Allouer_Noeud({float(i), 0, 0}));
  for (int32_t i = 0; i < n; ++i) l2.push_back(m.Allouer_Noeud({float(i), p_ecart, 0}));
  m.Allouer_maille(l1);
  m.Allouer_maille(l2);
}

// ---- Single facets

TEST(Filaire3DFacette, NormalIsOppositeToTheRightHandNormal) {
  t_3dFilaire m;
  m.Allouer_Normale({7, 7, 7});  // kept as given
  m.Allouer_Noeud({0, 0, 0});
  m.Allouer_Noeud({1, 0, 0});
  m.Allouer_Noeud({0, 1, 0});
  m.faireFacette(0, 1, 2, {}, false, true);
  ASSERT_EQ(m.f_Normales.Count(), 2);
  EXPECT_EQ(m.f_Normales.get_element(0), Vect3(7, 7, 7));
  expectVectNear(m.f_Normales.get_element(1), {0, 0, -1});
  // The normal added by hand holds index 0, so the facet's own normal is number 1 and all three
  // vertices name it.
  EXPECT_EQ(rangeeFilaire3dBuild(m.f_facettes, 0), (std::vector<int32_t>{1, 0, 1, 1, 1, 2}));
  EXPECT_EQ(m.f_ListeCoulAmbiantesFacettes, nullptr);
}

TEST(Filaire3DFacette, DegenerateOrOutOfRangeTrianglesAddNothing) {
  struct Cas {
    const char* nom;
    int32_t i1, i2, i3;
  };
  // Nodes: 0 (0,0,0), 1 (1,0,0), 2 (2,0,0), 3 (0,0,0), 4 (0,1,0).
  for (const Cas& c : {Cas{"equal positions", 0, 3, 4}, Cas{"same index", 0, 0, 4},
                       Cas{"collinear", 0, 1, 2}, Cas{"collinear backwards", 1, 0, 2},
                       Cas{"negative index", -1, 1, 4}, Cas{"index past the nodes", 0, 1, 5}}) {
    t_3dFilaire m;
    for (t_vect3 p : {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(2, 0, 0), Vect3(0, 0, 0), Vect3(0, 1, 0)})
      m.Allouer_Noeud(p);
    // A colour and the full material are requested so that a refused triangle is also shown to
    // leave no colour entry behind, which would put the colour lists out of step with the facets.
    m.faireFacette(c.i1, c.i2, c.i3, CoulRGB(1, 2, 3), true, true);
    EXPECT_EQ(m.f_facettes.Count(), 0) << c.nom;
    EXPECT_EQ(m.f_Normales.Count(), 0) << c.nom;
    EXPECT_EQ(m.f_ListeCoulAmbiantesFacettes, nullptr) << c.nom;
  }
}

TEST(Filaire3DFacette, SpecificColourGoesToTheFacetColourLists) {
  t_3dFilaire m;
  m.f_couleurAlpha = 128;
  m.Allouer_Noeud({0, 0, 0});
  m.Allouer_Noeud({1, 0, 0});
  m.Allouer_Noeud({0, 1, 0});
  m.faireFacette(0, 1, 2, CoulRGB(1, 2, 3), true, false);
  // The fourth byte comes from the mesh's f_couleurAlpha, since the colour passed in gives only
  // red, green and blue.
  EXPECT_EQ(m.ListeCoulAmbiantesFacettes().Items(), (std::vector<t_coul4Byte>{{1, 2, 3, 128}}));
  EXPECT_EQ(m.f_ListeCoulDiffusesFacettes, nullptr);
  m.faireFacette(0, 2, 1, CoulRGB(4, 5, 6), true, true);
  EXPECT_EQ(m.ListeCoulAmbiantesFacettes().Count(), 2);
  // Only the second facet asked for the full material, so this list has one entry while the
  // ambient list has two: a position here is not a facet number. The diffuse entry follows the
  // facet colour, while the specular and emission entries differ from it.
  EXPECT_EQ(m.ListeCoulDiffusesFacettes().Items(), (std::vector<t_coul4Byte>{{4, 5, 6, 128}}));
  EXPECT_EQ(m.ListeCoulSpeculairesFacettes().Items(), (std::vector<t_coul4Byte>{{50, 200, 50, 128}}));
  EXPECT_EQ(m.ListeCoulEmissionsFacettes().Items(), (std::vector<t_coul4Byte>{{0, 0, 0, 0}}));
}

// ---- Strips between two mesh lines

TEST(Filaire3DBande, VertexOrdersOfTheStripOptions) {
  // n is the number of nodes on each line, and facettes lists the node indices expected for each
  // facet, in the order of creation.
  struct Cas {
    const char* nom;
    int32_t n;
    bool inverse, symetrie, fermees;
    std::vector<std::vector<int32_t>> facettes;
  };
  // Lines of n nodes give n - 1 quads of two triangles each, so 3 nodes give 4 facets. In "plain"
  // the first quad, 0, 1, 3, 4, is cut along 1-3 into {0, 1, 3} and {4, 3, 1}. "reversed"
  // exchanges the roles of the two lines, which turns every triangle the other way. In "closed"
  // the third quad goes from 2 and 6 back to 0 and 4, and nodes 3 and 7 are in no facet. In
  // "symmetric" the third quad is cut along 2-8, where the plain order would use 3-7.
  const Cas cas[] = {
      {"plain", 3, false, false, false, {{0, 1, 3}, {4, 3, 1}, {1, 2, 4}, {5, 4, 2}}},
      {"reversed", 3, true, false, false, {{3, 4, 0}, {1, 0, 4}, {4, 5, 1}, {2, 1, 5}}},
      // The last quad closes on the first nodes instead of the last entries.
      {"closed", 4, false, false, true,
       {{0, 1, 4}, {5, 4, 1}, {1, 2, 5}, {6, 5, 2}, {2, 0, 6}, {4, 6, 0}}},
      // Quads 3 and 4 of 4 take the other diagonal.
      {"symmetric", 5, false, true, false,
       {{0, 1, 5}, {6, 5, 1}, {1, 2, 6}, {7, 6, 2}, {7, 2, 8}, {3, 8, 2}, {8, 3, 9}, {4, 9, 3}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t_3dFilaire m;
    deuxLignes(m, c.n, 1);
    m.faireFacettes_entreMailles(0, 1, c.inverse, c.symetrie, c.fermees, false, -1);
    ASSERT_EQ(m.f_facettes.Count(), int32_t(c.facettes.size()));
    EXPECT_EQ(m.f_Normales.Count(), m.f_facettes.Count());
    for (int32_t f = 0; f < m.f_facettes.Count(); ++f) {
      EXPECT_EQ(noeudsFacette(m, f), c.facettes[size_t(f)]) << "facet " << f;
      // The normal list was empty and each facet adds one normal, so the normal index equals the
      // facet number.
      EXPECT_EQ(rangeeFilaire3dBuild(m.f_facettes, f)[0], f);
    }
    expectNormalesOpposeesAuSens(m);
    EXPECT_EQ(m.f_ListeCoulAmbiantesFacettes, nullptr);
  }
}

TEST(Filaire3DBande, PointToleranceDecidesWhichFacetsAreSkipped) {
  struct Cas {
    const char* nom;
    float ecart, seuil;
    int32_t nbFacettes;
  };
  // Each triangle of the strip has one edge running from line to line, as long as the gap. At a
  // gap of 0.1, the threshold -1 keeps all four facets and 0.5 drops all four. The 0 and 0.1 cases
  // show that -1 still filters coincident points rather than switching the test off.
  for (const Cas& c : {Cas{"coincident lines", 0, -1, 0}, Cas{"apart", 0.1f, -1, 4},
                       Cas{"apart, below a larger tolerance", 0.1f, 0.5f, 0}}) {
    t_3dFilaire m;
    deuxLignes(m, 3, c.ecart);
    m.faireFacettes_entreMailles(0, 1, false, false, false, true, c.seuil);
    EXPECT_EQ(m.f_facettes.Count(), c.nbFacettes) << c.nom;
    EXPECT_EQ(m.f_Normales.Count(), c.nbFacettes) << c.nom;
  }
}

TEST(Filaire3DBande, NullNormalsTakeTheNearestValidNormalLowerFirst) {
  t_3dFilaire m;
  // A valid normal that does not belong to the strip: the search for a replacement covers the
  // whole list, so it can serve facets built later.
  m.Allouer_Normale({1, 0, 0});
  for (t_vect3 p : {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(2, 0, 0), Vect3(0, 0, 0), Vect3(1, 0, 0),
                    Vect3(2, 1, 0)})
    m.Allouer_Noeud(p);
  // Nodes 3 and 4 lie on nodes 0 and 1, so facets {0, 1, 3}, {4, 3, 1} and {1, 2, 4} have no area.
  // Only {5, 4, 2} has a direction, and it gets normal 4.
  m.Allouer_maille({0, 1, 2});
  m.Allouer_maille({3, 4, 5});
  // Only the last facet has a direction: normals 1, 2 and 3 are null.
  m.faireFacettes_entreMailles(0, 1, false, false, false, false, -1);
  ASSERT_EQ(m.f_facettes.Count(), 4);
  ASSERT_EQ(m.f_Normales.Count(), 5);
  expectVectNear(m.f_Normales.get_element(4), {0, 0, -1});
  // Normal 1 is one step from 0 and three from 4, so it copies 0; normal 3 is next to 4 and copies
  // that.
  expectVectNear(m.f_Normales.get_element(1), {1, 0, 0});
  expectVectNear(m.f_Normales.get_element(2), {1, 0, 0});  // 0 and 4 equally near
  expectVectNear(m.f_Normales.get_element(3), {0, 0, -1});

  // Nothing valid to copy: the normals stay null.
  t_3dFilaire confondues;
  deuxLignes(confondues, 3, 0);
  confondues.faireFacettes_entreMailles(0, 1, false, false, false, false, -1);
  ASSERT_EQ(confondues.f_facettes.Count(), 4);
  for (const t_vect3& n : confondues.f_Normales.Items()) EXPECT_EQ(n, Vect3(0, 0, 0));
}

TEST(Filaire3DBande, EmptyOrShortLines) {
  t_3dFilaire m;
  deuxLignes(m, 3, 1);
  m.Allouer_maille({});
  m.faireFacettes_entreMailles(0, 2, false, false, false, false, -1);
  // The empty line is tried as the second line and then as the first; neither order may add a
  // facet or throw.
  m.faireFacettes_entreMailles(2, 0, false, false, false, false, -1);
  EXPECT_EQ(m.f_facettes.Count(), 0);

  // A second line shorter than the first is the caller's error.
  m.Allouer_maille({3, 4});
  EXPECT_THROW(m.faireFacettes_entreMailles(0, 3, false, false, false, false, -1), EListError);
  // The first quad needs only entries 0 and 1 of each line, so its two facets may already exist
  // when entry 2 of the short line raises the error.
  EXPECT_LE(m.f_facettes.Count(), 2);
}

// ---- Adjacency and smoothing

TEST(Filaire3DLissage, AdjacencyListsEveryFacetOfEveryNode) {
  t_3dFilaire m;
  for (int i = 0; i < 4; ++i) m.Allouer_Noeud({float(i), 0, 0});
  m.Allouer_facette({0, 0, 0, 1, 0, 2});
  m.Allouer_facette({0, 2, 0, 1, 0, 2});
  t_liste_liste_indice adjacence;
  // A list is already there before the call, so the count of 4 below shows that old contents do
  // not shift or add to the lists, one for each node.
  adjacence.ajouter(std::make_unique<t_liste_indice>());
  m.FillListeIndicesFacettesConnecteesNoeuds(adjacence);
  ASSERT_EQ(adjacence.Count(), 4);
  EXPECT_EQ(adjacence.get_liste(0)->Items(), (std::vector<int32_t>{0}));
  EXPECT_EQ(adjacence.get_liste(1)->Items(), (std::vector<int32_t>{0, 1}));
  // Facet 1 names node 2 twice and is therefore listed twice. Code that walks these lists has to
  // cope with such repeats.
  EXPECT_EQ(adjacence.get_liste(2)->Items(), (std::vector<int32_t>{0, 1, 1}));
  EXPECT_TRUE(adjacence.get_liste(3)->Items().empty());
}

// Two triangles sharing the edge 0-1 (areas 0.5 and 1, normals (0,0,-1) and (0,-1,0)),
// and a third touching node 2 only.
void dieder(t_3dFilaire& m) {
  for (t_vect3 p : {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(0, 1, 0), Vect3(0, 0, 2), Vect3(0, 2, 1),
                    Vect3(1, 2, 0)})
    m.Allouer_Noeud(p);
  m.faireFacette(0, 1, 2, {}, false, false);
  // This facet runs along the shared edge from 1 to 0 and the first one from 0 to 1, so the two
  // are wound consistently.
  m.faireFacette(1, 0, 3, {}, false, false);
  m.faireFacette(2, 4, 5, {}, false, false);
  // A fatal assertion is allowed here because the helper returns void; on failure it leaves the
  // helper only, and the calling test goes on.
  ASSERT_EQ(m.f_facettes.Count(), 3);
}

t_vect3 normaleSommet(const t_3dFilaire& m, int32_t f, int32_t k) {
  // The normal index of vertex k, counted from 0, stands just before its node index, at position
  // 2k.
  return m.f_Normales.get_element(rangeeFilaire3dBuild(m.f_facettes, f)[size_t(2 * k)]);
}

TEST(Filaire3DLissage, NegativeThresholdAveragesByAreaThroughSharedEdges) {
  t_3dFilaire m;
  dieder(m);
  const t_vect3 troisieme = m.f_Normales.get_element(2);
  m.LisserNormalesFacettes(-1);
  // The three facet normals stay, and each of the three triangles adds one normal per vertex.
  EXPECT_EQ(m.f_Normales.Count(), 3 + 9);
  const float r5 = std::sqrt(1.25f);
  // Weighting by area gives 0.5 * (0,0,-1) + 1 * (0,-1,0) = (0,-1,-0.5), whose length is the
  // square root of 1.25.
  const t_vect3 arete{0, -1 / r5, -0.5f / r5};
  expectVectNear(normaleSommet(m, 0, 0), arete);  // node 0
  expectVectNear(normaleSommet(m, 0, 1), arete);  // node 1
  expectVectNear(normaleSommet(m, 1, 1), arete);  // node 0 seen from the other facet
  expectVectNear(normaleSommet(m, 0, 2), {0, 0, -1});
  expectVectNear(normaleSommet(m, 1, 2), {0, -1, 0});
  // Touching at a node only is no shared edge.
  expectVectNear(normaleSommet(m, 2, 0), troisieme);
}

TEST(Filaire3DLissage, ZeroThresholdKeepsEachFacetNormal) {
  t_3dFilaire m;
  dieder(m);
  // The row names normal 0, which is valid, but its weight is an area of 0. The sum is therefore
  // null, and its vertices end up with (0,0,0) instead of that normal.
  m.Allouer_facette({0, 0, 0, 0, 0, 1});  // zero area
  // A facet joins only if its angle is strictly below the threshold, so at 0 not even a coplanar
  // neighbour joins.
  m.LisserNormalesFacettes(0);
  EXPECT_EQ(m.f_Normales.Count(), 3 + 12);
  for (int32_t f = 0; f < 3; ++f)
    for (int32_t k = 0; k < 3; ++k) expectVectNear(normaleSommet(m, f, k), m.f_Normales.get_element(f));
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(normaleSommet(m, 3, k), Vect3(0, 0, 0));
}

// Converts degrees to radians, the unit in which the smoothing takes its threshold.
constexpr float kDegre = float(std::numbers::pi / 180);

TEST(Filaire3DLissage, CubeEdgesStaySharpAt25Degrees) {
  t_3dFilaire m;
  // The three low bits of i are the x, y and z coordinates: node 5, binary 101, is at (1, 0, 1).
  for (int i = 0; i < 8; ++i) m.Allouer_Noeud({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    // Each face is split from its first corner: {0, 2, 3, 1} gives the triangles 0, 2, 3 and 0, 3,
    // 1.
    m.faireFacette(f[0], f[1], f[2], {}, false, false);
    m.faireFacette(f[0], f[2], f[3], {}, false, false);
  }
  ASSERT_EQ(m.f_facettes.Count(), 12);
  // The faces meet at 90 degrees and stay apart. The two halves of one face do join, but they have
  // the same normal, so the average changes nothing.
  m.LisserNormalesFacettes(25 * kDegre);
  EXPECT_EQ(m.f_Normales.Count(), 12 + 36);
  for (int32_t f = 0; f < 12; ++f)
    for (int32_t k = 0; k < 3; ++k) expectVectNear(normaleSommet(m, f, k), m.f_Normales.get_element(f));
}

// A 16-sided open prism: 22.5 degrees between neighbouring side facets.
void prisme(t_3dFilaire& m) {
  std::vector<int32_t> bas, haut;
  for (int z = 0; z < 2; ++z)
    for (int i = 0; i < 16; ++i) {
      const double a = 2 * std::numbers::pi * i / 16;
      (z == 0 ? bas : haut).push_back(m.Allouer_Noeud({float(std::cos(a)), float(std::sin(a)), float(z)}));
    }
  // Repeating the first node gives 17 entries, hence 16 quads and 32 facets, with the last quad
  // back on the starting edge.
  bas.push_back(bas[0]);
  haut.push_back(haut[0]);
  m.Allouer_maille(bas);
  m.Allouer_maille(haut);
  m.faireFacettes_entreMailles(0, 1, false, false, true, false, -1);
}

TEST(Filaire3DLissage, PrismSidesAreAveragedAcrossFacetsAt25Degrees) {
  t_3dFilaire lisse, tout, aigu;
  // The same prism under three thresholds: 25 degrees lies above the 22.5 between sides, -1 sets
  // no limit, and 20 lies below.
  for (t_3dFilaire* m : {&lisse, &tout, &aigu}) prisme(*m);
  ASSERT_EQ(lisse.f_facettes.Count(), 32);
  lisse.LisserNormalesFacettes(25 * kDegre);
  tout.LisserNormalesFacettes(-1);
  aigu.LisserNormalesFacettes(20 * kDegre);
  EXPECT_EQ(lisse.f_Normales.Count(), 32 + 96);
  for (int32_t f = 0; f < 32; ++f)
    for (int32_t k = 0; k < 3; ++k) {
      SCOPED_TRACE("facet " + std::to_string(f) + " vertex " + std::to_string(k));
      const t_vect3 n = normaleSommet(lisse, f, k);
      expectVectNear(n, normaleSommet(tout, f, k));
      EXPECT_NEAR(n[2], 0, kTolFilaire3dBuild);
      // At each node two equal triangles of one side meet one of the other, so the average lies
      // about 7.5 degrees from the first side and 15 from the second. More than 1 degree therefore
      // proves that the sides were mixed.
      EXPECT_GT(angle_vecteurs_3d(n, lisse.f_Normales.get_element(f)), 1 * kDegre);
      // Below the angle between sides, only the coplanar half of each quad joins.
      expectVectNear(normaleSommet(aigu, f, k), aigu.f_Normales.get_element(f));
    }
}

// The smoothing walked the plain way: every node's facets searched afresh for the next
// shared edge and every angle computed where it is asked.
void lisserReference(t_3dFilaire& m, float p_seuil) {
  t_liste_liste_indice adjacence;
  m.FillListeIndicesFacettesConnecteesNoeuds(adjacence);
  // Wraps the vertex number both ways round the facet. In C++ -1 % 3 is -1, so nb is added before
  // the second modulo: for a triangle, -1 becomes 2 and 3 becomes 0.
  auto sommet = [](const t_liste_entiers& p_f, int32_t k) {
    const int32_t nb = p_f.Count() / 2;
    return p_f.get_valeur(2 * (((k % nb) + nb) % nb) + 1);
  };
  // Tells whether p_g has the edge from p_noeud to p_arete and, if so, returns the other neighbour
  // of p_noeud, where the walk leaves the facet. In a facet 1, 0, 3, asking for node 0 and edge
  // end 1 gives 3. Each occurrence of the node is tried, because a facet may name it twice; -1
  // means no such edge.
  auto autre = [&](const t_liste_entiers& p_g, int32_t p_noeud, int32_t p_arete) {
    for (int32_t i = 0; i < p_g.Count() / 2; ++i) {
      if (sommet(p_g, i) != p_noeud) continue;
      if (sommet(p_g, i + 1) == p_arete) return sommet(p_g, i - 1);
      if (sommet(p_g, i - 1) == p_arete) return sommet(p_g, i + 1);
    }
    return -1;
  };
  const int32_t nbF = m.f_facettes.Count();
  // A facet that is empty or whose normal index is past the list keeps this default direction.
  std::vector<t_vect3> normale(size_t(nbF), t_vect3{1, 0, 0});
  std::vector<float> poids(size_t(nbF), 0);
  // Normals and areas are gathered for all facets before any row is rewritten. The next loop
  // replaces normal indices as it goes, and later facets must still see the original normals of
  // their neighbours.
  for (int32_t f = 0; f < nbF; ++f) {
    const t_liste_entiers& facette = *m.f_facettes.Get_liste(f);
    if (facette.Count() == 0) continue;
    if (facette.get_valeur(0) < m.f_Normales.Count()) normale[size_t(f)] = m.f_Normales.get_element(facette.get_valeur(0));
    poids[size_t(f)] = AireFacette(facette, m.f_Noeuds);
  }
  for (int32_t f = 0; f < nbF; ++f) {
    t_liste_entiers& facette = *m.f_facettes.Get_liste(f);
    for (int32_t k = 0; k < facette.Count() / 2; ++k) {
      const int32_t v = sommet(facette, k);
      std::vector<int32_t> candidats;
      for (int32_t g : adjacence.get_liste(v)->Items())
        if (g != f) candidats.push_back(g);
      std::vector<int32_t> groupe{f};
      // Walks from facet to facet round the node, crossing one shared edge at a time. Each normal
      // is compared with that of the facet just left, not with that of f, so a gentle curve can
      // turn further than the threshold in total. Taking each accepted facet out of the candidates
      // guarantees an end.
      auto marcher = [&](int32_t p_arete) {
        t_vect3 courante = normale[size_t(f)];
        for (;;) {
          auto it = candidats.begin();
          int32_t suivante = -1;
          while (it != candidats.end() && (suivante = autre(*m.f_facettes.Get_liste(*it), v, p_arete)) < 0) ++it;
          if (it == candidats.end()) return;
          // An angle equal to the threshold stops the walk. The refused facet stays among the
          // candidates, so the walk in the other direction can still reach it across another edge.
          if (p_seuil >= 0 && !(angle_vecteurs_3d(normale[size_t(*it)], courante) < p_seuil)) return;
          groupe.push_back(*it);
          courante = normale[size_t(*it)];
          candidats.erase(it);
          p_arete = suivante;
        }
      };
      marcher(sommet(facette, k + 1));
      // The second walk starts again from f across its other edge at the node. When the first has
      // gone all the way round and used up the candidates, there is nothing left to do.
      if (!candidats.empty()) marcher(sommet(facette, k - 1));
      // Floating-point sums depend on their order, so facets are added in ascending number to make
      // the result repeatable to the last bit. Removing duplicates keeps a facet listed twice at
      // the node from counting twice.
      std::sort(groupe.begin(), groupe.end());
      groupe.erase(std::unique(groupe.begin(), groupe.end()), groupe.end());
      t_vect3 somme{0, 0, 0};
      for (int32_t g : groupe) {
        const t_vect3& n = normale[size_t(g)];
        const float w = poids[size_t(g)];
        somme = {somme[0] + w * n[0], somme[1] + w * n[1], somme[2] + w * n[2]};
      }
      normer_3d(somme);
      // Only the even position changes. Node indices stay in place, so reading the vertices of
      // this row remains valid during the loop.
      facette.SET_valeur(2 * k, m.Allouer_Normale(somme));
    }
  }
}

// A bumpy seeded grid of triangles, with what real meshes also hold: a fin on an inner edge
// (three facets on one edge), a facet twice, a quad, and facets naming a node twice.
void grilleBosselee(t_3dFilaire& m, uint32_t p_graine) {
  std::mt19937 alea(p_graine);
  // The heights this distribution draws from a seed may differ between standard libraries, so
  // tests compare two meshes built in the same run and not stored values.
  std::uniform_real_distribution<float> hauteur(-0.6f, 0.6f);
  constexpr int n = 7;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) m.Allouer_Noeud({float(i), float(j), hauteur(alea)});
  // Rows hold n + 1 = 8 nodes, so (3, 6) is node 6 * 8 + 3 = 51.
  auto noeud = [](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if ((i + j) % 5 == 3) continue;  // holes: walks that stop on a border
      m.faireFacette(noeud(i, j), noeud(i + 1, j), noeud(i + 1, j + 1), {}, false, false);
      m.faireFacette(noeud(i, j), noeud(i + 1, j + 1), noeud(i, j + 1), {}, false, false);
    }
  const int32_t haut = m.Allouer_Noeud({2.5f, 2.5f, 2});
  // The cell at (2, 2) is no hole, so its diagonal already belongs to two triangles and the fin
  // makes a third. Which one the walk takes then depends on the order of the candidates.
  m.faireFacette(noeud(2, 2), noeud(3, 3), haut, {}, false, false);
  m.faireFacette(noeud(4, 4), noeud(5, 4), noeud(5, 5), {}, false, false);
  // Unit length, as 0.36 + 0.64 = 1. The rows below share it and are added directly, because
  // faireFacette takes three nodes and refuses a triangle that names one twice.
  const int32_t k = m.Allouer_Normale({0, 0.6f, 0.8f});
  m.Allouer_facette({k, noeud(5, 1), k, noeud(6, 1), k, noeud(6, 2), k, noeud(5, 2)});
  m.Allouer_facette({k, noeud(1, 5), k, noeud(2, 5), k, noeud(1, 5), k, noeud(1, 6)});
  m.Allouer_facette({k, noeud(6, 6), k, noeud(7, 6), k, noeud(6, 6)});
  // Node (3, 6) twice, the second time before (4, 6): the edge to it borders a hole, so the
  // walk from the grid reaches this facet through that second vertex.
  m.Allouer_facette({k, noeud(3, 6), k, noeud(3, 5), k, noeud(2, 5), k, noeud(3, 6), k, noeud(4, 6), k, noeud(4, 5)});
}

TEST(Filaire3DLissage, SameNormalsBitForBitAsThePlainWalk) {
  // The thresholds cover no limit, no joining, and three limits between which the heights decide
  // where a walk stops.
  for (const uint32_t graine : {1u, 7u, 2024u})
    for (const float seuil : {-1.0f, 0.0f, 10 * kDegre, 25 * kDegre, 60 * kDegre}) {
      SCOPED_TRACE("seed " + std::to_string(graine) + " threshold " + std::to_string(seuil));
      t_3dFilaire m, reference;
      grilleBosselee(m, graine);
      grilleBosselee(reference, graine);
      m.LisserNormalesFacettes(seuil);
      lisserReference(reference, seuil);
      ASSERT_EQ(m.f_facettes.Count(), reference.f_facettes.Count());
      // The rows hold the new normal indices, so this also requires both versions to allocate
      // their normals in the same order.
      for (int32_t f = 0; f < m.f_facettes.Count(); ++f)
        EXPECT_EQ(rangeeFilaire3dBuild(m.f_facettes, f), rangeeFilaire3dBuild(reference.f_facettes, f)) << f;
      ASSERT_EQ(m.f_Normales.Count(), reference.f_Normales.Count());
      // Comparing bytes is stricter than comparing floats: even 0 and -0 differ, as would a sum
      // taken in another order.
      EXPECT_EQ(std::memcmp(m.f_Normales.Items().data(), reference.f_Normales.Items().data(),
                            sizeof(t_vect3) * size_t(m.f_Normales.Count())),
                0);
    }
}

TEST(Filaire3DLissage, ANodeOutsideTheListIsTheListIndexError) {
  t_3dFilaire m;
  dieder(m);
  // The mesh has nodes 0 to 5, so 9 names none; the row itself is accepted, and the error comes
  // only with the smoothing.
  m.Allouer_facette({0, 0, 0, 1, 0, 9});
  const int32_t avant = m.f_Normales.Count();
  EXPECT_THROW(m.LisserNormalesFacettes(25 * kDegre), EListError);
  // The error has to come before the first new normal is appended, even though the three earlier
  // facets are valid.
  EXPECT_EQ(m.f_Normales.Count(), avant);
}

}  // namespace
