// The flattening of a mesh: outline and end caps, strip geometry, the driver, the
// recording of flat positions, and the placement in the sail's frame.

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/mizaplat.h"
#include "mizaplat_fixtures.h"

namespace mizaplat_test {

using namespace mizaplat_test;

namespace {

// Single-precision geometry over a few metres.
constexpr float kTol = 1e-5f;

t_vect2 xy(const t_ImageBase& laize, int32_t i) { return laize.get_pointXY(i); }

void expectProche(const t_vect2& obtenu, const t_vect2& attendu, float tol = kTol) {
  EXPECT_NEAR(obtenu[0], attendu[0], tol);
  EXPECT_NEAR(obtenu[1], attendu[1], tol);
}

// Runs the whole development on a mesh it takes over. f_creePolyDev has to be set before
// Developpe, because the zig-zag polygons are kept only when it is on; tests that call Get_PolyDev
// pass polyDev = true.
std::unique_ptr<t_mizaplat> developper(std::unique_ptr<t_3dAdevelopper> m, bool polyDev = false,
                                       bool forceDouble = false) {
  auto miz = t_mizaplat::create(std::move(m));
  miz->f_creePolyDev = polyDev;
  miz->Developpe(false, 0.0349f, forceDouble);
  return miz;
}

// ---- Outline ----

TEST(MizaplatContour, TwoRowsOfFourGiveNinePointsFromBPrimeZeroRoundToBPrimeZero) {
  auto m = maillageDeRangees(bandePlane(4), {2});
  // A panel takes two end-cap rows, the start one first and then the end one. Both are empty here,
  // so the outline is made of seam nodes only.
  ajouterRangeeExtremites(*m, {});
  ajouterRangeeExtremites(*m, {});
  m->f_info_Panneaux.Add("ZoneA");
  m->f_info_PanneauxComp.Add("Comp");
  auto miz = developper(std::move(m), true);
  ASSERT_EQ(miz->Nb_laizes(), 1);
  const t_ImageBase& laize = *miz->get_element(0);
  // Four A′, four B′ and B′0 once more to close the outline: 4 + 4 + 1 = 9.
  ASSERT_EQ(laize.Count(), 9);
  for (const t_pointSordi& p : laize.Points()) {
    EXPECT_EQ(p.Tipe, 1);
    EXPECT_EQ(p.Mode, 1);
  }
  // The zig-zag is A′0, B′0, A′1, B′1 …, turned with the panel.
  const t_polygone_2d& dev = *miz->Get_PolyDev(0);
  ASSERT_EQ(dev.Count(), 8);
  // Entry 1 of the zig-zag is B′0, which both opens and closes the outline.
  expectProche(xy(laize, 0), dev.get_element(1));
  expectProche(xy(laize, 8), dev.get_element(1));
  for (int32_t i = 0; i < 4; ++i) {
    expectProche(xy(laize, 1 + i), dev.get_element(2 * i));      // A′i forward
    expectProche(xy(laize, 8 - i), dev.get_element(2 * i + 1));  // B′i backward
  }
  EXPECT_EQ(laize.f_numero, 1);
  EXPECT_EQ(laize.f_identificateur, "ZoneA");
  EXPECT_EQ(laize.f_alias, "Comp");
}

TEST(MizaplatContour, CarriesTheRowRecordTypes) {
  auto m = maillageDeRangees(bandePlane(4), {2});
  // GetMaille gives access to the mesh's own row, so the changed record has to be written back
  // with set_element before the mesh is moved away.
  t_liste_Infopoint& rangeeA = *m->f_Mailles_coutures.GetMaille(0);
  t_infoPoint info = rangeeA.get_element(2);
  info.tipePt = 2;
  info.modePt = 4;
  rangeeA.set_element(2, info);
  t_liste_Infopoint& rangeeB = *m->f_Mailles_coutures.GetMaille(1);
  info = rangeeB.get_element(1);
  info.tipePt = 5;
  rangeeB.set_element(1, info);
  auto miz = developper(std::move(m));
  const t_ImageBase& laize = *miz->get_element(0);
  // A′i sits at outline index 1 + i and B′i at 8 − i, which gives 3 for A′2 and 7 for B′1.
  EXPECT_EQ(laize.get_element(3).Tipe, 2);  // A′2
  EXPECT_EQ(laize.get_element(3).Mode, 4);
  EXPECT_EQ(laize.get_element(7).Tipe, 5);  // B′1
  // A neighbour whose record was not touched keeps type 1, so the types are carried point by
  // point.
  EXPECT_EQ(laize.get_element(0).Tipe, 1);
}

TEST(MizaplatContour, EndCapsLandAfterBPrimeZeroAndAfterTheLastAPrime) {
  auto m = maillageDeRangees(bandePlane(4), {2});
  // Start cap beyond B[0]→A[0] (to the right, +x), end cap beyond the last column.
  ajouterRangeeExtremites(*m, {{0.8f, 0.8f, 0}, {0.8f, 1.2f, 0}});
  ajouterRangeeExtremites(*m, {{-4.5f, 1.0f, 0}});
  t_mizaplat miz(std::move(m));
  // The steps are called one by one, in the order the data needs: the preparation fills ctx, the
  // strip is laid, then the outline is built from it. Stopping here lets the test read the flat
  // points before the panel is turned by the placement.
  t_contexteDeveloppement ctx;
  miz.PreparerPanneau(ctx);
  miz.DevelopperBande(ctx);
  miz.AssemblerContour(ctx);
  const t_ImageBase& laize = *ctx.laize;
  // The plain outline has 9 points; two start-cap points and one end-cap point make 12.
  ASSERT_EQ(laize.Count(), 12);
  const t_3dAdevelopper& mm = *miz.f_maillage;
  // Flat images keep their distances to B[0] and A[0].
  for (int32_t j = 0; j < 2; ++j) {
    const t_vect3 E = mm.f_noeuds_extremites.get_element(j);
    // The distances to B[0] and A[0] fix the flat point except for its side of the edge, so the
    // sign of x is checked as well.
    EXPECT_NEAR(distance_2d(xy(laize, 1 + j), ctx.Bprime[0]),
                distance_3d(E, mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 1, 0))), kTol);
    EXPECT_NEAR(distance_2d(xy(laize, 1 + j), ctx.Aprime[0]),
                distance_3d(E, mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 0, 0))), kTol);
    // Right of B′0→A′0, the side away from the strip.
    EXPECT_GT(xy(laize, 1 + j)[0], 0.0f);
  }
  // The two start-cap points push A′0 from index 1 to 3, and with it all that follows.
  expectProche(xy(laize, 3), ctx.Aprime[0]);
  expectProche(xy(laize, 6), ctx.Aprime[3]);
  EXPECT_LT(xy(laize, 7)[0], ctx.Aprime[3][0]);  // the end cap, left of the last column
  expectProche(xy(laize, 8), ctx.Bprime[3]);
  // iRot2 names the last B′ in the outline: 1 + 2 + 4 + 1 = 8, counting B′0, the start cap, the A′
  // and the end cap before it.
  EXPECT_EQ(ctx.iRot2(), 8);

  ASSERT_EQ(ctx.contour.Count(), 12);
  // Type 0 marks a node of the seam rows and type 1 a node of the end caps, and each type has its
  // own numbering. Row A holds nodes 0 to 3 and row B 4 to 7, so the B side reads 7, 6, 5, 4. Node
  // 4 comes first and last because the outline closes on B′0.
  const int32_t typesAttendus[12] = {0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  const int32_t indicesAttendus[12] = {4, 0, 1, 0, 1, 2, 3, 2, 7, 6, 5, 4};
  for (int32_t i = 0; i < 12; ++i) {
    const t_PtContour pt = ctx.contour.get_PtContour(i);
    EXPECT_EQ(pt.typeNoeud, typesAttendus[i]) << i;
    EXPECT_EQ(pt.indice, indicesAttendus[i]) << i;
    expectProche(pt.coordAPlat, xy(laize, i));
  }
}

// ---- Geometry ----

void verifierLongueursAretes(const t_mizaplat& miz, int32_t panneau) {
  // Three consecutive points of the zig-zag form a triangle, so the pairs one and two places apart
  // are its edges: A0–B0, B0–A1 and A0–A1 for the first. The panel must have been developed with
  // polyDev on, otherwise there is no polygon to read.
  const t_polygone_2d& dev = *miz.Get_PolyDev(panneau);
  const t_polygone_3d& dev3 = *miz.Get_PolyDev3D(panneau);
  ASSERT_EQ(dev.Count(), dev3.Count());
  for (int32_t i = 0; i + 1 < dev.Count(); ++i)
    for (int32_t j = i + 1; j <= std::min(i + 2, dev.Count() - 1); ++j)
      EXPECT_NEAR(distance_2d(dev.get_element(i), dev.get_element(j)),
                  distance_3d(dev3.get_element(i), dev3.get_element(j)), kTol)
          << i << "-" << j;
}

TEST(MizaplatGeometrie, PlanarStripKeepsEveryTriangleEdge) {
  for (bool symetrique : {false, true}) {
    auto rangees = bandePlane(7);
    // Tilt the plane so the strip is not in z = 0.
    for (Rangee& r : rangees)
      for (t_vect3& p : r) p = {p[0], p[1] * 0.8f, p[1] * 0.6f + 0.2f * p[0]};
    auto m = maillageDeRangees(rangees, {2});
    // In a plane both diagonals of each quadrilateral keep their length, so the same check holds
    // for either order of the triangles; the random strips below need a check for each order.
    m->f_info_SymmetricalPanel.AssignValues({symetrique});
    auto miz = developper(std::move(m), true);
    verifierLongueursAretes(*miz, 0);
  }
}

TEST(MizaplatGeometrie, AnyStripKeepsTheEdgesOfItsTriangles) {
  // Seeded random strips, far from developable: each triangle is still laid unchanged.
  std::mt19937 alea(20261214);
  // Neighbouring columns are 0.5 apart while two draws can differ by nearly 0.6, so a column may
  // even fall behind the one before it. The seed is fixed so that a failure can be reproduced.
  std::uniform_real_distribution<float> bruit(-0.3f, 0.3f);
  for (int32_t essai = 0; essai < 20; ++essai) {
    Rangee A, B;
    for (int32_t i = 0; i < 8; ++i) {
      A.push_back({-0.5f * float(i) + bruit(alea), 1.0f + bruit(alea), bruit(alea)});
      B.push_back({-0.5f * float(i) + bruit(alea), bruit(alea), bruit(alea)});
    }
    for (bool symetrique : {false, true}) {
      auto m = maillageDeRangees({A, B}, {2});
      m->f_info_SymmetricalPanel.AssignValues({symetrique});
      t_mizaplat miz(std::move(m));
      // Only the laid strip is needed, so the outline is not built.
      t_contexteDeveloppement ctx;
      miz.PreparerPanneau(ctx);
      miz.DevelopperBande(ctx);
      const auto& Ap = ctx.Aprime;
      const auto& Bp = ctx.Bprime;
      auto arete = [&](const t_vect2& p2, const t_vect2& q2, const t_vect3& p3, const t_vect3& q3) {
        EXPECT_NEAR(distance_2d(p2, q2), distance_3d(p3, q3), kTol) << essai << " " << symetrique;
      };
      // Each column is joined to the previous one by two edges along the rows, its own cross edge
      // and one diagonal. The symmetrical order cuts along A[i−1]–B[i], the other along
      // B[i−1]–A[i]. Only the diagonal that was used keeps its length on a twisted strip, hence
      // the choice below.
      for (size_t i = 1; i < A.size(); ++i) {
        arete(Ap[i - 1], Ap[i], A[i - 1], A[i]);
        arete(Bp[i - 1], Bp[i], B[i - 1], B[i]);
        arete(Ap[i], Bp[i], A[i], B[i]);
        if (symetrique)
          arete(Ap[i - 1], Bp[i], A[i - 1], B[i]);
        else
          arete(Bp[i - 1], Ap[i], B[i - 1], A[i]);
      }
    }
  }
}

TEST(MizaplatGeometrie, CylinderStripGivesARectangleOfTheChordHeight) {
  const float R = 2.0f, a1 = 0.3f, a2 = 0.7f;
  const std::vector<float> z{0.0f, 0.4f, 1.1f, 1.5f, 2.6f};
  // The triangles join the two rows by straight edges, so the flat height is the chord and not the
  // arc: 2 · 2 · sin(0.2) ≈ 0.7947 against an arc of 2 · 0.4 = 0.8.
  const float corde = 2 * R * std::sin((a2 - a1) / 2);
  for (bool symetrique : {false, true}) {
    auto m = maillageDeRangees(bandeCylindre(R, a1, a2, z), {2});
    m->f_info_SymmetricalPanel.AssignValues({symetrique});
    t_mizaplat miz(std::move(m));
    t_contexteDeveloppement ctx;
    miz.PreparerPanneau(ctx);
    miz.DevelopperBande(ctx);
    ASSERT_EQ(ctx.Aprime.size(), z.size());
    for (size_t i = 0; i < z.size(); ++i) {
      EXPECT_NEAR(distance_2d(ctx.Aprime[i], ctx.Bprime[i]), corde, kTol) << symetrique;
      // This is the frame in which strips are laid: B′0 at the origin, A′0 straight above it and
      // the columns running towards −x. The last column, at z = 2.6, therefore lands at x = −2.6.
      EXPECT_NEAR(ctx.Aprime[i][1], corde, kTol);
      EXPECT_NEAR(ctx.Bprime[i][1], 0.0f, kTol);
      EXPECT_NEAR(ctx.Aprime[i][0], -(z[i] - z[0]), kTol);
      EXPECT_NEAR(ctx.Bprime[i][0], -(z[i] - z[0]), kTol);
    }
  }
}

TEST(MizaplatGeometrie, SphereStripDependsOnTheTriangleOrder) {
  // The flag serves as index: 0 for the ordinary order of the triangles, 1 for the symmetrical
  // one.
  std::vector<t_vect2> ordres[2];
  for (bool symetrique : {false, true}) {
    auto m = maillageDeRangees(bandeSphere(3.0f, 0.6f, 0.2f, 6, 0.25f), {2});
    m->f_info_SymmetricalPanel.AssignValues({symetrique});
    t_mizaplat miz(std::move(m));
    t_contexteDeveloppement ctx;
    miz.PreparerPanneau(ctx);
    miz.DevelopperBande(ctx);
    ordres[symetrique] = ctx.Aprime;
  }
  float ecartMax = 0;
  for (size_t i = 0; i < ordres[0].size(); ++i)
    ecartMax = std::max(ecartMax, distance_2d(ordres[0][i], ordres[1][i]));
  // A sphere cannot be flattened without distortion, so the choice of diagonal changes the result.
  // The gap asked for is a hundred times kTol, well clear of rounding.
  EXPECT_GT(ecartMax, 1e-3f);
}

TEST(MizaplatGeometrie, CoincidentFirstNodesAreSetApart) {
  // With A[0] equal to B[0] the first edge has no length and gives no direction to unfold from,
  // which is why a tiny gap is put between the two.
  const std::vector<Rangee> rangees{{{0, 0, 0}, {-1, 0.9f, 0}, {-2, 1.1f, 0.1f}},
                                    {{0, 0, 0}, {-1.1f, -0.2f, 0}, {-2, -0.3f, 0}}};
  auto m = maillageDeRangees(rangees, {2});
  t_mizaplat miz(std::move(m));
  t_contexteDeveloppement ctx;
  miz.PreparerPanneau(ctx);
  miz.DevelopperBande(ctx);
  // Exact comparisons, since these two points are set and not computed from distances.
  EXPECT_EQ(ctx.Aprime[0], (t_vect2{0, 0.00001f}));
  EXPECT_EQ(ctx.Bprime[0], (t_vect2{0, 0}));
  // The first column is unfolded from B[0] moved 0.00001 towards B[1].
  t_vect3 u;
  vecteur_2pts_3d(rangees[1][0], rangees[1][1], u);
  normer_3d(u);
  t_vect3 Bdecale;
  point_plus_vecteur_3d(rangees[1][0], u, Bdecale, 0.00001f);
  t_vect2 A1;
  float d;
  // Unfolds A[1] about the edge from the shifted B[0] to A[0]; the 3D points come first, then the
  // flat images of the edge's ends. B[1] is unfolded next about the edge to A[1], so its call
  // needs the A1 found here.
  developper_point_sur_arete(Bdecale, rangees[0][0], rangees[0][1], ctx.Bprime[0], ctx.Aprime[0], A1, d, true);
  // The tolerance is tighter than kTol because the shift is itself 0.00001: the default would
  // accept a result computed without it.
  expectProche(ctx.Aprime[1], A1, 1e-6f);
  t_vect2 B1;
  developper_point_sur_arete(Bdecale, rangees[0][1], rangees[1][1], ctx.Bprime[0], ctx.Aprime[1], B1, d, true);
  expectProche(ctx.Bprime[1], B1, 1e-6f);
}

TEST(MizaplatGeometrie, TheExtraNodeOfALongerRowIsLeftOut) {
  auto rangees = bandePlane(5);
  // Row A keeps five nodes and row B four, so only four columns have a node on both sides.
  rangees[1].pop_back();
  auto m = maillageDeRangees(rangees, {2});
  t_mizaplat miz(std::move(m));
  t_contexteDeveloppement ctx;
  miz.PreparerPanneau(ctx);
  miz.DevelopperBande(ctx);
  miz.AssemblerContour(ctx);
  EXPECT_EQ(ctx.Aprime.size(), 4u);
  EXPECT_EQ(ctx.laize->Count(), 9);
  // Row A is numbered 0 to 4, so node 4 is the one without a partner and must not appear in the
  // outline.
  for (int32_t i = 0; i < ctx.contour.Count(); ++i) EXPECT_NE(ctx.contour.get_PtContour(i).indice, 4);
}

// ---- Driver ----

TEST(MizaplatDriver, ZonesOfThreeAndTwoRowsGiveThreePanelsAndThreeCallbacks) {
  std::vector<Rangee> rangees;
  for (int32_t r = 0; r < 5; ++r) {
    Rangee ligne;
    for (int32_t i = 0; i < 3; ++i) ligne.push_back({-float(i), float(-r), 0});
    rangees.push_back(ligne);
  }
  // Panels lie between neighbouring rows of one zone: three rows give two and two rows give one.
  // Rows 2 and 3 belong to different zones, so nothing is laid between them.
  auto m = maillageDeRangees(rangees, {3, 2});
  std::vector<t_mizaplat*> envois;
  // The callback keeps a reference to envois and goes with the mesh into miz, so envois has to
  // outlive the development.
  m->f_ProgressEvent = [&](t_mizaplat* sender) { envois.push_back(sender); };
  auto miz = t_mizaplat::create(std::move(m));
  miz->Developpe(false, 0.0349f, false);
  ASSERT_EQ(miz->Nb_laizes(), 3);
  EXPECT_EQ(miz->Get_Nb_laizes(), 3);
  EXPECT_EQ(envois, (std::vector<t_mizaplat*>{miz.get(), miz.get(), miz.get()}));
  // Panel 3 lies between rows 3 and 4: the zone's last row bounds no panel.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(miz->get_element(i)->f_numero, i + 1);
  // f_creePolyDev was not set, so both polygon lists stay empty.
  EXPECT_EQ(miz->f_ListPolyDeveloppement.Count(), 0);
  EXPECT_EQ(miz->f_ListPolyDeveloppement3D.Count(), 0);

  // A second run adds its panels to those already there instead of replacing them. The numbering
  // starts again, so six panels read 1, 2, 3, 1, 2, 3, and the callback runs for each of them
  // again.
  miz->Developpe(false, 0.0349f, false);
  ASSERT_EQ(miz->Nb_laizes(), 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(miz->get_element(i)->f_numero, i % 3 + 1);
  EXPECT_EQ(envois.size(), 6u);
}

TEST(MizaplatDriver, DevelopedPolygonsAreTheZigZagAndItsNodes) {
  auto m = maillageDeRangees(bandePlane(5), {2});
  // The reference stays good after std::move(m): only ownership passes to miz, and the mesh stays
  // where it is for as long as miz lives.
  const t_3dAdevelopper& mm = *m;
  std::vector<t_vect3> attendus;
  for (int32_t i = 0; i < 5; ++i) {
    attendus.push_back(mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 0, i)));
    attendus.push_back(mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 1, i)));
  }
  auto miz = developper(std::move(m), true);
  ASSERT_EQ(miz->f_ListPolyDeveloppement.Count(), 1);
  const t_polygone_3d& dev3 = *miz->Get_PolyDev3D(0);
  ASSERT_EQ(dev3.Count(), 10);
  // The 3D polygon holds the nodes themselves in zig-zag order A0, B0, A1, B1 …, so equality is
  // exact.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(dev3.get_element(i), attendus[size_t(i)]);
  verifierLongueursAretes(*miz, 0);
}

TEST(MizaplatDriver, BadInputGivesNoPanelAndRaisesNothing) {
  auto sansZone = developper(maillageDeRangees(bandePlane(4), {}));
  EXPECT_EQ(sansZone->Nb_laizes(), 0);
  // The second zone names rows the mesh does not have.
  auto lignesManquantes = developper(maillageDeRangees(bandePlane(4), {2, 3}));
  // The first zone is whole and still gives its panel; the second one's missing rows cost only its
  // own panels.
  EXPECT_EQ(lignesManquantes->Nb_laizes(), 1);
  // The zone announces five rows and the mesh has two, so only the panel between rows 0 and 1 is
  // laid.
  auto zoneTropLongue = developper(maillageDeRangees(bandePlane(4), {5}));
  EXPECT_EQ(zoneTropLongue->Nb_laizes(), 1);
  // A row naming a node the mesh does not have.
  auto m = maillageDeRangees(bandePlane(4), {2});
  // The mesh has 8 nodes, so 99 names none. The bad entry lies past the four columns the rows have
  // in common, yet the whole panel is refused and not merely shortened.
  m->f_Mailles_coutures.GetMaille(1)->Ajouter_element_Infopoint(99, 1, 1, 0, 0, 1);
  EXPECT_EQ(developper(std::move(m))->Nb_laizes(), 0);
}

TEST(MizaplatDriver, ShortPerZoneAndPerPanelListsGiveTheDefaults) {
  std::vector<Rangee> rangees = bandePlane(4);
  // Each added row lies 1 below the one before it, which gives the second zone its own two rows.
  for (int32_t k = 0; k < 2; ++k) {
    Rangee suivante;
    for (const t_vect3& p : rangees.back()) suivante.push_back({p[0], p[1] - 1.0f, 0});
    rangees.push_back(suivante);
  }
  auto m = maillageDeRangees(rangees, {2, 2});
  // One name is given for two zones; the second zone has to fall back to empty strings instead of
  // reading past the list.
  m->f_info_Panneaux.Add("Z0");
  m->f_info_PanneauxComp.Add("C0");
  // Grain data for the first panel only, and no category entry at all.
  m->f_info_indiceNoeudDroitFil.AssignValues({numeroNoeud(*m, 1, 0), numeroNoeud(*m, 1, 3)});
  m->f_info_typeNoeudDroitFil.AssignValues({0, 0});
  m->f_ZoneRefendue = true;
  auto miz = developper(std::move(m));
  ASSERT_EQ(miz->Nb_laizes(), 2);
  const t_ImageBase& l0 = *miz->get_element(0);
  const t_ImageBase& l1 = *miz->get_element(1);
  EXPECT_EQ(l0.f_identificateur, "Z0");
  EXPECT_EQ(l0.f_alias, "C0");
  EXPECT_EQ(l1.f_identificateur, "");
  EXPECT_EQ(l1.f_alias, "");
  EXPECT_EQ(l1.f_numero, 2);
  // B[0] and B[3] of the first panel: outline points 0 and 5.
  EXPECT_EQ(l0.f_idDroitFil1, 0);
  // B′3 sits at outline index 8 − 3 = 5.
  EXPECT_EQ(l0.f_idDroitFil2, 5);
  // With no complementary grain points, ids 3 and 4 stay at −1.
  EXPECT_EQ(l0.f_idDroitFil3, -1);
  EXPECT_EQ(l0.f_idDroitFil4, -1);
  // Without grain data the ids fall back to the first edge of the outline, points 0 and 1.
  EXPECT_EQ(l1.f_idDroitFil1, 0);
  EXPECT_EQ(l1.f_idDroitFil2, 1);
  // The split-zone flag belongs to the mesh, so each panel receives it.
  EXPECT_TRUE(l0.f_PanneauZoneRefendue);
  EXPECT_TRUE(l1.f_PanneauZoneRefendue);
}

TEST(MizaplatDriver, ListDevelopsCopiesOfTheCallersMeshes) {
  auto m1 = maillageDeRangees(bandePlane(3), {2});
  auto m2 = maillageDeRangees(bandePlane(4), {2});
  t_recouvrement rec;
  rec.indiceDebut = 0;
  // (7, 7) is a marker: it must still be there in the caller's mesh afterwards, and be gone from
  // the copy.
  rec.Vect2Debut = {7, 7};
  auto liste = std::make_unique<t_liste_recouvrement>();
  liste->ajouter(rec);
  m2->f_liste_liste_recouvrement.set_liste(-1, std::move(liste));
  t_liste_3dAdevelopper maillages;
  // The list is given plain pointers, and m1 and m2 keep ownership of the meshes.
  maillages.ajouter(m1.get());
  maillages.ajouter(m2.get());
  auto listeMiz = t_liste_mizaplat::create(maillages);
  ASSERT_EQ(listeMiz->Count(), 2);
  listeMiz->developpe(false, 0.0349f, false);
  // Three columns give 2 · 3 + 1 = 7 outline points, four give 9.
  EXPECT_EQ(listeMiz->get_valeur(0)->get_element(0)->Count(), 7);
  EXPECT_EQ(listeMiz->get_valeur(1)->get_element(0)->Count(), 9);
  EXPECT_NE(listeMiz->get_valeur(1)->f_maillage.get(), m2.get());
  // The caller's records keep their values; the copy's were laid flat.
  EXPECT_EQ(m2->f_liste_liste_recouvrement.get_liste(0)->get_recouvrement(0).Vect2Debut, (t_vect2{7, 7}));
  EXPECT_NE(listeMiz->get_valeur(1)->f_maillage->f_liste_liste_recouvrement.get_liste(0)->get_recouvrement(0).Vect2Debut,
            (t_vect2{7, 7}));
  listeMiz->supprimerElement(0);
  EXPECT_EQ(listeMiz->Count(), 1);
  listeMiz->vider();
  EXPECT_EQ(listeMiz->Count(), 0);
}

// ---- Recording ----

TEST(MizaplatEnregistrement, OverlapRecordsGetTheFlatPointsOfThePanelsNodes) {
  std::vector<Rangee> rangees = bandePlane(4);
  Rangee troisieme;
  for (const t_vect3& p : rangees[1]) troisieme.push_back({p[0], p[1] - 1.0f, 0});
  rangees.push_back(troisieme);
  // One zone of three rows gives two panels that share row 1, so the nodes of that row are laid
  // twice.
  auto m = maillageDeRangees(rangees, {3});
  const t_3dAdevelopper& mm = *m;
  auto liste = std::make_unique<t_liste_recouvrement>();
  t_recouvrement dansPremier;  // B[0], A[0], A[2] of the first panel
  dansPremier.indiceDebut = numeroNoeud(mm, 1, 0);
  dansPremier.indiceMilieu = numeroNoeud(mm, 0, 0);
  dansPremier.indiceFin = numeroNoeud(mm, 0, 2);
  liste->ajouter(dansPremier);
  t_recouvrement ailleurs;  // an internal node no panel lays
  ailleurs.indiceDebut = ailleurs.indiceMilieu = ailleurs.indiceFin = 0;
  // The type is part of the match: node number 0 also exists among the seam nodes and is laid by
  // the first panel, but this record asks for an internal node and must stay untouched.
  ailleurs.TypeNoeudDebut = ailleurs.TypeNoeudMilieu = ailleurs.TypeNoeudFin = kTypeNoeudInterne;
  // (5, 5) is a marker that shows whether a record with no matching node has been written to.
  ailleurs.Vect2Debut = ailleurs.Vect2Milieu = ailleurs.Vect2Fin = {5, 5};
  liste->ajouter(ailleurs);
  m->f_liste_liste_recouvrement.set_liste(-1, std::move(liste));
  // The 3D points are read now because the mesh is about to be handed over, and dansPremier keeps
  // the node numbers they come from.
  const t_vect3 A0 = mm.f_Noeuds_coutures.get_element(dansPremier.indiceMilieu);
  const t_vect3 A2 = mm.f_Noeuds_coutures.get_element(dansPremier.indiceFin);
  const t_vect3 B0 = mm.f_Noeuds_coutures.get_element(dansPremier.indiceDebut);

  auto miz = developper(std::move(m));
  ASSERT_EQ(miz->Nb_laizes(), 2);
  // The second panel (rows 1 and 2) lays B[0] again as its own A[0]: the last laying wins.
  const t_recouvrement r0 = miz->f_maillage->f_liste_liste_recouvrement.get_liste(0)->get_recouvrement(0);
  EXPECT_EQ(r0.Vect2Debut, (t_vect2{0, 1}));  // A′0 of the second panel: the row gap is 1
  EXPECT_EQ(r0.Vect2Milieu[0], 0.0f);         // A′0 of the first panel, left as it was
  EXPECT_NEAR(r0.Vect2Milieu[1], distance_3d(A0, B0), kTol);
  // Both ends of this distance were recorded in the first panel, so it can be compared with the 3D
  // one. A start point taken from the second panel would belong to another frame.
  EXPECT_NEAR(distance_2d(r0.Vect2Fin, r0.Vect2Milieu), distance_3d(A2, A0), kTol);
  const t_recouvrement r1 = miz->f_maillage->f_liste_liste_recouvrement.get_liste(0)->get_recouvrement(1);
  EXPECT_EQ(r1.Vect2Debut, (t_vect2{5, 5}));
  EXPECT_EQ(r1.Vect2Fin, (t_vect2{5, 5}));
}

TEST(MizaplatEnregistrement, FirstPanelPositionsKeepTheirDistances) {
  auto m = maillageDeRangees(bandePlane(4), {2});
  const t_3dAdevelopper& mm = *m;
  t_mizaplat miz(std::move(m));
  // The records are added after t_mizaplat took the mesh, through f_maillage, which still works
  // because they are read only when Developpe runs.
  auto liste = std::make_unique<t_liste_recouvrement>();
  t_recouvrement rec;
  rec.indiceDebut = numeroNoeud(mm, 1, 0);
  rec.indiceMilieu = numeroNoeud(mm, 0, 0);
  rec.indiceFin = numeroNoeud(mm, 0, 2);
  liste->ajouter(rec);
  miz.f_maillage->f_liste_liste_recouvrement.set_liste(-1, std::move(liste));
  miz.Developpe(false, 0.0349f, false);
  const t_recouvrement r = miz.f_maillage->f_liste_liste_recouvrement.get_liste(0)->get_recouvrement(0);
  const t_vect3 B0 = mm.f_Noeuds_coutures.get_element(rec.indiceDebut);
  const t_vect3 A0 = mm.f_Noeuds_coutures.get_element(rec.indiceMilieu);
  const t_vect3 A2 = mm.f_Noeuds_coutures.get_element(rec.indiceFin);
  // B′0 at (0, 0) and a middle with x = 0 show that positions are recorded in the frame of the
  // laid strip. Once placed without grain data, the edge B′0→A′0 lies along x instead.
  EXPECT_EQ(r.Vect2Debut, (t_vect2{0, 0}));
  EXPECT_NEAR(r.Vect2Milieu[1], distance_3d(A0, B0), kTol);
  EXPECT_EQ(r.Vect2Milieu[0], 0.0f);
  EXPECT_NEAR(distance_2d(r.Vect2Fin, r.Vect2Debut), distance_3d(A2, B0), kTol);
  EXPECT_NEAR(distance_2d(r.Vect2Fin, r.Vect2Milieu), distance_3d(A2, A0), kTol);
}

// ---- Placement ----

TEST(MizaplatPlacement, WithoutGrainDataTheFirstEdgeLiesAlongX) {
  auto miz = developper(maillageDeRangees(bandePlane(4), {2}));
  const t_ImageBase& laize = *miz->get_element(0);
  // With no grain nodes the ids name outline points 0 and 1, which are B′0 and A′0, and that edge
  // serves as the grain direction.
  EXPECT_EQ(laize.f_idDroitFil1, 0);
  EXPECT_EQ(laize.f_idDroitFil2, 1);
  t_vect2 u;
  vecteur_unitaire_2pts_2d(xy(laize, 0), xy(laize, 1), u);
  expectProche(u, {1, 0});  // no flip by π
}

// In the node pairs, row 0 is the A side and row 1 the B side. The offset is an angle in radians,
// and refendue selects the shorter check made for split zones.
struct CasGrain {
  const char* nom;
  int32_t g1r, g1i, g2r, g2i;  // grain nodes (row, column)
  float offset;
  bool refendue;
};

class MizaplatPlacementGrain : public ::testing::TestWithParam<CasGrain> {};

TEST_P(MizaplatPlacementGrain, MapsEveryOutlinePointOntoItsNode) {
  const CasGrain cas = GetParam();
  auto m = maillageDeRangees(bandePlane(5), {2});
  const t_3dAdevelopper& mm = *m;
  m->f_info_indiceNoeudDroitFil.AssignValues({numeroNoeud(mm, cas.g1r, cas.g1i), numeroNoeud(mm, cas.g2r, cas.g2i)});
  m->f_info_typeNoeudDroitFil.AssignValues({0, 0});
  m->f_info_OffsetAngleDroitFil.AssignValues({cas.offset});
  m->f_ZoneRefendue = cas.refendue;
  // The nodes are gathered in the order of the outline, so that point i can be compared with entry
  // i directly.
  std::vector<t_vect3> noeuds;  // outline order: B0, A0 … A4, B4 … B0
  noeuds.push_back(mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 1, 0)));
  for (int32_t i = 0; i < 5; ++i) noeuds.push_back(mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 0, i)));
  for (int32_t i = 4; i >= 0; --i) noeuds.push_back(mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, 1, i)));
  const t_vect3 G1 = mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, cas.g1r, cas.g1i));
  const t_vect3 G2 = mm.f_Noeuds_coutures.get_element(numeroNoeud(mm, cas.g2r, cas.g2i));
  auto miz = developper(std::move(m));
  const t_ImageBase& laize = *miz->get_element(0);
  ASSERT_EQ(laize.Count(), 11);
  if (cas.refendue) {
    // The origin is the first node of row r + 1 and the angle keeps the outline's shape.
    expectProche(laize.f_origine_RepVoile, {noeuds[0][0], noeuds[0][1]});
    const t_vect2 b0 = laize.RepereLaizeToRepereVoile(xy(laize, 0));
    const t_vect2 a0 = laize.RepereLaizeToRepereVoile(xy(laize, 1));
    // For a split zone only the direction of the first edge is compared, as a unit vector from B0
    // to A0 in the sail's frame against the same edge of the mesh.
    t_vect2 u;
    vecteur_unitaire_2pts_2d(b0, a0, u);
    t_vect2 v;
    vecteur_unitaire_2pts_2d(t_vect2{noeuds[0][0], noeuds[0][1]}, t_vect2{noeuds[1][0], noeuds[1][1]}, v);
    expectProche(u, v);
    return;
  }
  // The strip lies in a plane and is laid without distortion, so one turn and one shift must bring
  // each outline point back onto the x and y of its node.
  for (int32_t i = 0; i < laize.Count(); ++i)
    expectProche(laize.RepereLaizeToRepereVoile(xy(laize, i)), {noeuds[size_t(i)][0], noeuds[size_t(i)][1]});
  // The panel's grain lies along +x, or −x when the sail's grain runs towards −x, turned
  // back by the offset.
  t_vect2 g;
  vecteur_unitaire_2pts_2d(xy(laize, laize.f_idDroitFil1), xy(laize, laize.f_idDroitFil2), g);
  // Columns run towards −x, so a grain from column 4 to column 1 points to +x and sens is 1. With
  // an offset of 0.3 the expected direction is then (cos −0.3, sin −0.3) ≈ (0.955, −0.296).
  const float sens = G2[0] - G1[0] < 0 ? -1.0f : 1.0f;
  expectProche(g, {sens * std::cos(-cas.offset), sens * std::sin(-cas.offset)});
}

INSTANTIATE_TEST_SUITE_P(
    Cas, MizaplatPlacementGrain,
    ::testing::Values(CasGrain{"GrainTowardsMinusX", 1, 0, 1, 4, 0.0f, false},
                      CasGrain{"GrainTowardsPlusX", 0, 4, 0, 0, 0.0f, false},
                      CasGrain{"AcrossTheStrip", 1, 2, 0, 3, 0.0f, false},
                      CasGrain{"WithOffset", 0, 4, 1, 1, 0.3f, false},
                      CasGrain{"SplitZone", 1, 0, 1, 4, 0.0f, true}),
    [](const ::testing::TestParamInfo<CasGrain>& info) { return std::string(info.param.nom); });

TEST(MizaplatPlacement, CategoryOneWithComplementaryPointsUsesTheMidpoints) {
  auto m = maillageDeRangees(bandePlane(5), {2});
  const t_3dAdevelopper& mm = *m;
  // Grain from B[4] to B[0], complementary from A[3] to A[1]: the plain pair is not the
  // midpoint direction.
  m->f_info_indiceNoeudDroitFil.AssignValues({numeroNoeud(mm, 1, 4), numeroNoeud(mm, 1, 0)});
  m->f_info_typeNoeudDroitFil.AssignValues({0, 0});
  m->f_info_indiceNoeudDroitFilComplementaire.AssignValues({numeroNoeud(mm, 0, 3), numeroNoeud(mm, 0, 1)});
  m->f_info_typeNoeudDroitFilComplementaire.AssignValues({0, 0});
  m->f_info_categorieDroitFil.AssignValues({1});
  auto miz = developper(std::move(m));
  const t_ImageBase& laize = *miz->get_element(0);
  // Ids 3 and 4 are used as point indices below, so −1 has to be ruled out first.
  ASSERT_GE(laize.f_idDroitFil3, 0);
  ASSERT_GE(laize.f_idDroitFil4, 0);
  t_vect2 m1, m2, g;
  milieu_2d(xy(laize, laize.f_idDroitFil1), xy(laize, laize.f_idDroitFil3), m1);
  milieu_2d(xy(laize, laize.f_idDroitFil2), xy(laize, laize.f_idDroitFil4), m2);
  vecteur_unitaire_2pts_2d(m1, m2, g);
  // The midpoints are joined in the placed panel, where the grain has been turned onto the x axis.
  expectProche(g, {1, 0});
  t_vect2 simple;
  vecteur_unitaire_2pts_2d(xy(laize, laize.f_idDroitFil1), xy(laize, laize.f_idDroitFil2), simple);
  // The plain pair has to be visibly off the x axis; otherwise the check above could not tell the
  // midpoints from the simple direction.
  EXPECT_GT(std::fabs(simple[1]), 0.01f);
}

// ---- Take-up and double overlaps ----

struct CasTakeUp {
  // valeur is given to the start of seam 1 and to the end of seam 2, f is the overlap side of both
  // seams, s the sense of both the bottom and the top, and garde tells whether the value must come
  // through.
  float valeur;
  bool f, s;
  bool garde;
};

TEST(MizaplatTakeUp, PassesOnlyAValueOfTheSeamsSense) {
  // When f equals s, a value passes from 0.000001 upwards; when they differ, it passes from
  // −0.000001 downwards. So 0.01 is dropped with f true and s false, and ±0.0000009 is too small
  // in either sense.
  const CasTakeUp cas[] = {
      {0.000001f, true, true, true},     {0.000001f, false, false, true},  {-0.000001f, true, false, true},
      {-0.000001f, false, true, true},   {0.0000009f, true, true, false},  {-0.0000009f, true, false, false},
      {0.01f, true, false, false},       {-0.01f, true, true, false},
  };
  for (const CasTakeUp& c : cas) {
    t_mizaplat miz(maillageDeRangees(bandePlane(2), {2}));
    t_contexteDeveloppement ctx;
    ctx.laize = t_ImageBase::create();
    // Seam 1 feeds the bottom of the panel and seam 2 the top. The two distances differ, so a
    // mix-up between them would show.
    ctx.infoCoutures.TakeUpValueCouture1StartPt = c.valeur;
    ctx.infoCoutures.TakeUpDistanceCouture1StartPt = 0.5f;
    ctx.infoCoutures.TakeUpValueCouture2EndPt = c.valeur;
    ctx.infoCoutures.TakeUpDistanceCouture2EndPt = 0.25f;
    ctx.infoCoutures.RecouADroiteCouture1 = c.f;
    ctx.infoCoutures.RecouADroiteCouture2 = c.f;
    ctx.sensBas = c.s;
    ctx.sensHaut = c.s;
    miz.TransfererTakeUp(ctx);
    const t_ImageBase& l = *ctx.laize;
    EXPECT_EQ(l.f_TakeUpValue_Bas_StartPt, c.garde ? c.valeur : 0.0f) << c.valeur << c.f << c.s;
    // The distance goes with its value: when the value is dropped, the distance stays at 0 too.
    EXPECT_EQ(l.f_TakeUpDistance_Bas_StartPt, c.garde ? 0.5f : 0.0f);
    EXPECT_EQ(l.f_TakeUpValue_Haut_EndPt, c.garde ? c.valeur : 0.0f);
    EXPECT_EQ(l.f_TakeUpDistance_Haut_EndPt, c.garde ? 0.25f : 0.0f);
    // The ends that were given no value stay at 0, so start and end are not crossed over.
    EXPECT_EQ(l.f_TakeUpValue_Haut_StartPt, 0.0f);
    EXPECT_EQ(l.f_TakeUpValue_Bas_EndPt, 0.0f);
  }
}

TEST(MizaplatTakeUp, DoubleOverlapsComeFromSeamTwoOnly) {
  t_mizaplat miz(maillageDeRangees(bandePlane(2), {2}));
  t_contexteDeveloppement ctx;
  ctx.laize = t_ImageBase::create();
  t_info_coutures& ic = ctx.infoCoutures;
  ic.RecouCouture1 = 0.01f;
  ic.RecouCouture2 = 0.02f;
  ic.DoubleRecouCouture1 = true;
  // The 9s of seam 1 are markers: they differ from seam 2's 0.3 and 0.04, so any use of them would
  // show in the result.
  ic.DoubleRecouCouture1Longueur = 9;
  ic.DoubleRecouCouture1Largeur = 9;
  ic.DoubleRecouCouture2 = true;
  ic.DoubleRecouCouture2Longueur = 0.3f;
  ic.DoubleRecouCouture2Largeur = 0.04f;
  // The second double overlap is switched off, so its length of 0.5 must not reach the panel.
  ic.DoubleRecou2Couture2 = false;
  ic.DoubleRecou2Couture2Longueur = 0.5f;
  miz.TransfererTakeUp(ctx);
  const t_ImageBase& l = *ctx.laize;
  // The initial overlap widths, unlike the double overlaps, come from both seams: seam 1 for the
  // bottom and seam 2 for the top.
  EXPECT_EQ(l.f_TakeUpRecouIni_Bas, 0.01f);
  EXPECT_EQ(l.f_TakeUpRecouIni_Haut, 0.02f);
  EXPECT_EQ(l.f_DoubleRecouLongueur, 0.3f);
  EXPECT_EQ(l.f_DoubleRecouLargeur, 0.04f);
  EXPECT_EQ(l.f_DoubleRecou2Longueur, 0.0f);
  EXPECT_EQ(l.f_DoubleRecou2Largeur, 0.0f);
}

}  // namespace

}  // namespace mizaplat_test
