// Trimming the display meshes of a reefed sail at the reef line: which side goes, how
// facets and mesh lines across the line are cut, and that existing nodes stay put.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/zones/ke_zones_ris_decoupe.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/liste_coul4byte.h"

namespace ris_decoupe_test {

constexpr float kTol = 1e-5f;

// The reef line y = 1 from x = 0.5 to x = 1.5 (extended to -0.5 .. 2.5 by the trim).
t_polygone_3d LigneRis(bool p_sensAxe = true) {
  t_polygone_3d L;
  if (p_sensAxe) {
    L.ajouter({0.5f, 1, 0});
    L.ajouter({1.5f, 1, 0});
  } else {
    L.ajouter({1.5f, 1, 0});
    L.ajouter({0.5f, 1, 0});
  }
  return L;
}

struct Maillage {
  std::vector<t_vect3> noeuds;
  std::vector<std::array<int32_t, 3>> facettes;
  std::vector<std::vector<int32_t>> mailles;
  std::vector<t_vect3> points;
};

std::unique_ptr<t_3dFilaire> Filaire(const Maillage& m) {
  auto f = std::make_unique<t_3dFilaire>();
  for (const t_vect3& p : m.noeuds) f->Allouer_Noeud(p);
  f->Allouer_Normale({0, 0, 1});
  for (const auto& t : m.facettes) f->Allouer_facette({0, t[0], 0, t[1], 0, t[2]});
  for (const auto& l : m.mailles) f->Allouer_maille(l);
  for (const t_vect3& p : m.points) f->Allouer_PointInt(p);
  return f;
}

// A composite holding one wire element; the trim is run on the composite.
struct Scene {
  t_elt3d_complexe racine;
  t_3dFilaire* filaire = nullptr;

  explicit Scene(const Maillage& m) {
    auto f = Filaire(m);
    filaire = f.get();
    racine.ajouter_element(std::move(f));
  }
  void Decouper(const t_polygone_3d& p_ligne, const t_vect3& p_axe, bool p_surGuindant, float p_yMin,
                float p_yMax) {
    TraiterElementsSelonPolyligne(&racine, mat44_identite, p_ligne, p_axe, p_surGuindant, {0, p_yMax, 0},
                                  {0, p_yMin, 0});
  }
  std::vector<t_vect3> Noeuds() const { return filaire->f_Noeuds.Items(); }
  std::vector<std::vector<int32_t>> Facettes() const {
    std::vector<std::vector<int32_t>> r;
    for (const auto& l : filaire->f_facettes.Items()) r.push_back(l->Items());
    return r;
  }
  std::vector<std::vector<int32_t>> Mailles() const {
    std::vector<std::vector<int32_t>> r;
    for (const auto& l : filaire->f_Mailles.Items()) r.push_back(l->Items());
    return r;
  }
  // Signed plane area of a facet row.
  float AireFacette(const std::vector<int32_t>& p_ligne) const {
    const auto& n = filaire->f_Noeuds.Items();
    const t_vect3 &A = n[size_t(p_ligne[1])], &B = n[size_t(p_ligne[3])], &C = n[size_t(p_ligne[5])];
    return 0.5f * ((B[0] - A[0]) * (C[1] - A[1]) - (B[1] - A[1]) * (C[0] - A[0]));
  }
};

void ExpectPoint(const t_vect3& p_attendu, const t_vect3& p_obtenu) {
  EXPECT_NEAR(p_attendu[0], p_obtenu[0], kTol);
  EXPECT_NEAR(p_attendu[1], p_obtenu[1], kTol);
  EXPECT_NEAR(p_attendu[2], p_obtenu[2], kTol);
}

// Two triangles, one wholly below the line and one wholly above it.
Maillage DeuxTriangles() {
  return {{{0, 0.2f, 0}, {2, 0.2f, 0}, {1, 0.6f, 0}, {0, 1.4f, 0}, {2, 1.4f, 0}, {1, 1.8f, 0}},
          {{0, 1, 2}, {3, 4, 5}},
          {},
          {}};
}

TEST(TraiterElementsSelonPolyligne, TheChordAgainstTheAxisRemovesTheOtherSide) {
  struct Cas {
    bool sensAxe;
    t_vect3 axe;
    std::vector<int32_t> triangleGarde;  // node indices of the facet left
  };
  const Cas cas[] = {
      {true, {1, 0, 0}, {3, 4, 5}},    // chord along the axis: below the line goes
      {true, {-1, 0, 0}, {0, 1, 2}},   // against it: above goes
      // The line walked the other way round: its right-hand side flips, and so does the
      // side taken, so the axis alone decides.
      {false, {1, 0, 0}, {3, 4, 5}},
      {false, {-1, 0, 0}, {0, 1, 2}},
  };
  for (const Cas& c : cas) {
    Scene s(DeuxTriangles());
    s.Decouper(LigneRis(c.sensAxe), c.axe, false, -10, 10);
    ASSERT_EQ(s.Facettes().size(), 1u);
    const auto f = s.Facettes()[0];
    EXPECT_EQ((std::vector<int32_t>{f[1], f[3], f[5]}), c.triangleGarde) << c.sensAxe << " " << c.axe[0];
    EXPECT_EQ(s.Noeuds().size(), 6u);
  }
}

TEST(TraiterElementsSelonPolyligne, BeyondTheHeightsTheLuffFlagDecidesWhateverTheLine) {
  // Facet 0 lies wholly below yMin = 0.7, facet 1 wholly above yMax = 1.3.
  struct Cas {
    bool surGuindant;
    t_vect3 axe;
    std::vector<int32_t> facettesGardees;  // first node of each facet left
  };
  const Cas cas[] = {
      {true, {1, 0, 0}, {0}},    // on the luff: above yMax goes, below yMin stays
      {true, {-1, 0, 0}, {0}},   // ... whatever side the line removes
      {false, {1, 0, 0}, {3}},   // otherwise below yMin goes, above yMax stays
      {false, {-1, 0, 0}, {3}},
  };
  for (const Cas& c : cas) {
    Scene s(DeuxTriangles());
    s.Decouper(LigneRis(), c.axe, c.surGuindant, 0.7f, 1.3f);
    std::vector<int32_t> premiers;
    for (const auto& f : s.Facettes()) premiers.push_back(f[1]);
    EXPECT_EQ(premiers, c.facettesGardees) << c.surGuindant << " " << c.axe[0];
  }
}

TEST(TraiterElementsSelonPolyligne, AFacetWithOneKeptCornerBecomesTheTriangleAboveTheLine) {
  // A (0,0) and B (2,0) below the line, C (1,2) above; z grows with y.
  Scene s({{{0, 0, 0}, {2, 0, 0}, {1, 2, 2}}, {{0, 1, 2}}, {}, {}});
  s.Decouper(LigneRis(), {1, 0, 0}, false, -10, 10);
  const auto n = s.Noeuds();
  ASSERT_EQ(n.size(), 5u);
  ExpectPoint({0, 0, 0}, n[0]);
  ExpectPoint({1, 2, 2}, n[2]);
  ExpectPoint({0.5f, 1, 1}, n[3]);  // on C-A, halfway in the plane
  ExpectPoint({1.5f, 1, 1}, n[4]);  // on B-C
  ASSERT_EQ(s.Facettes().size(), 1u);
  EXPECT_EQ(s.Facettes()[0], (std::vector<int32_t>{0, 2, 0, 3, 0, 4}));
  EXPECT_NEAR(s.AireFacette(s.Facettes()[0]), 0.5f, kTol);  // turning the same way as ABC
}

TEST(TraiterElementsSelonPolyligne, AFacetWithTwoKeptCornersBecomesTwoFacetsCoveringTheKeptPart) {
  // B (1,0) alone below the line: the part above is 1.5 of the triangle's 2.
  Scene s({{{0, 2, 0}, {1, 0, 0}, {2, 2, 0}}, {{0, 1, 2}}, {}, {}});
  s.Decouper(LigneRis(), {1, 0, 0}, false, -10, 10);
  const auto f = s.Facettes();
  ASSERT_EQ(f.size(), 2u);
  float aire = 0;
  for (const auto& l : f) {
    EXPECT_GT(s.AireFacette(l), 0) << "the facets keep the turning of the original";
    for (size_t k = 1; k < 6; k += 2) EXPECT_NE(l[k], 1) << "the removed corner is not used";
    aire += s.AireFacette(l);
  }
  EXPECT_NEAR(aire, 1.5f, kTol);
  ASSERT_EQ(s.Noeuds().size(), 5u);
  ExpectPoint({1.5f, 1, 0}, s.Noeuds()[3]);  // on B-C
  ExpectPoint({0.5f, 1, 0}, s.Noeuds()[4]);  // on A-B
}

TEST(TraiterElementsSelonPolyligne, FacetsOnTheLineWithNoCornerStrictlyOnTheRemovedSideStayWhole) {
  // Two corners on the line and one above; a facet wholly on the kept side; one wholly
  // below goes.
  Scene s({{{0, 1, 0}, {2, 1, 0}, {1, 2, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}},
           {{0, 1, 2}, {3, 4, 5}},
           {},
           {}});
  s.Decouper(LigneRis(), {1, 0, 0}, false, -10, 10);
  EXPECT_EQ(s.Facettes(), (std::vector<std::vector<int32_t>>{{0, 0, 0, 1, 0, 2}}));
  EXPECT_EQ(s.Noeuds().size(), 6u);
}

TEST(TraiterElementsSelonPolyligne, ASegmentCrossingSeveralTimesGivesSeveralRowsAfterTheKeptOnes) {
  // Row 0 zigzags across the line (kept nodes above); row 1 lies above, row 2 below.
  Scene s({{{0, 0.8f, 0},
            {0.4f, 1.2f, 0},
            {0.8f, 0.8f, 0},
            {1.2f, 1.2f, 0},
            {1.6f, 0.8f, 0},
            {0, 1.5f, 0},
            {1, 1.5f, 0},
            {0, 0.5f, 0},
            {1, 0.5f, 0}},
           {},
           {{0, 1, 2, 3, 4}, {5, 6}, {7, 8}},
           {}});
  s.Decouper(LigneRis(), {1, 0, 0}, false, -10, 10);
  const auto n = s.Noeuds();
  ASSERT_EQ(n.size(), 13u);
  ExpectPoint({0, 0.8f, 0}, n[0]);
  ExpectPoint({0.2f, 1, 0}, n[9]);
  ExpectPoint({0.6f, 1, 0}, n[10]);
  ExpectPoint({1.0f, 1, 0}, n[11]);
  ExpectPoint({1.4f, 1, 0}, n[12]);
  EXPECT_EQ(s.Mailles(), (std::vector<std::vector<int32_t>>{{5, 6}, {9, 1, 10}, {11, 3, 12}}));
}

TEST(TraiterElementsSelonPolyligne, LoosePointsOnTheRemovedSideGoThoseOnTheLineStay) {
  Scene s({{}, {}, {}, {{0.3f, 0.5f, 0}, {1, 1, 0}, {1, 1.5f, 0}, {1, 0.99f, 0}}});
  s.Decouper(LigneRis(), {1, 0, 0}, false, -10, 10);
  EXPECT_EQ(s.filaire->f_PointsInt.Items(), (std::vector<t_vect3>{{1, 1, 0}, {1, 1.5f, 0}}));
}

TEST(TraiterElementsSelonPolyligne, NestedPositionsPlaceTheNodesInTheSailFrameAndNewNodesBackInTheLocalOne) {
  // Group moved by (0, 0.25), the mesh in it by (0, 0.25) again: local A (0,-0.5) is at
  // (0,0) on the sail.
  Maillage m{{{0, -0.5f, 0}, {2, -0.5f, 0}, {1, 1.5f, 0}}, {{0, 1, 2}}, {}, {}};
  t_elt3d_complexe racine;
  auto groupe = std::make_unique<t_elt3d_complexe>();
  MatriceTranslation44({0, 0.25f, 0}, groupe->f_position);
  auto f = Filaire(m);
  MatriceTranslation44({0, 0.25f, 0}, f->f_position);
  t_3dFilaire* filaire = f.get();
  groupe->ajouter_element(std::move(f));
  racine.ajouter_element(std::move(groupe));
  TraiterElementsSelonPolyligne(&racine, mat44_identite, LigneRis(), {1, 0, 0}, false, {0, 10, 0}, {0, -10, 0});
  const auto n = filaire->f_Noeuds.Items();
  ASSERT_EQ(n.size(), 5u);
  ExpectPoint({0.5f, 0.5f, 0}, n[3]);
  ExpectPoint({1.5f, 0.5f, 0}, n[4]);
  ASSERT_EQ(filaire->f_facettes.Count(), 1);
}

TEST(TraiterElementsSelonPolyligne, PerItemColoursFollowTheirFacetsAndNodes) {
  Scene s({{{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {0, 1.5f, 0}, {2, 1.5f, 0}, {1, 1.8f, 0}},
           {{0, 1, 2}, {3, 4, 5}},
           {},
           {}});
  const t_coul4Byte rouge{255, 0, 0, 255}, vert{0, 255, 0, 255};
  s.filaire->ListeCoulAmbiantesFacettes().ajouter(rouge);
  s.filaire->ListeCoulAmbiantesFacettes().ajouter(vert);
  for (int32_t i = 0; i < 6; ++i)
    s.filaire->ListeCoulAmbiantesNoeuds().ajouter(t_coul4Byte{uint8_t(i), 0, 0, 255});
  s.Decouper(LigneRis(), {1, 0, 0}, false, -10, 10);
  // The whole facet 1 first, then the cut part of facet 0.
  ASSERT_EQ(s.Facettes().size(), 2u);
  EXPECT_EQ(s.Facettes()[0][1], 3);
  EXPECT_EQ(s.filaire->ListeCoulAmbiantesFacettes().Items(), (std::vector<t_coul4Byte>{vert, rouge}));
  // The two crossing nodes take the colour of the kept corner 2.
  const auto& cn = s.filaire->ListeCoulAmbiantesNoeuds().Items();
  ASSERT_EQ(cn.size(), 8u);
  EXPECT_EQ(cn[6][0], 2);
  EXPECT_EQ(cn[7][0], 2);
}

TEST(TraiterElementsSelonPolyligne, AnElementWithoutChildrenOrAWireElementIsLeftAlone) {
  t_elt3d_complexe vide;
  TraiterElementsSelonPolyligne(&vide, mat44_identite, LigneRis(), {1, 0, 0}, false, {0, 10, 0}, {0, -10, 0});
  EXPECT_EQ(vide.NbEnfants(), 0);
  auto f = Filaire(DeuxTriangles());
  TraiterElementsSelonPolyligne(f.get(), mat44_identite, LigneRis(), {1, 0, 0}, false, {0, 10, 0}, {0, -10, 0});
  EXPECT_EQ(f->f_facettes.Count(), 2);
}

}  // namespace ris_decoupe_test
