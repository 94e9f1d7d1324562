// The mast element: stations and rings, the mapping between straight-mast coordinates
// and the bent mast, anchorages, placement on a reference, lines, persistence, scaling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/mat_sections.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace mat_test {

using rigcases::ElementRecord;

using testrig::placer;
using testrig::Proches;
using testrig::BlocMatDroit;
using testrig::SceneRig;

// Version text passed to the record cases of the persistence suite further down.
const t_chaine8 kVersionMat("11122025");
// Step in the curve parameter, which runs from 0 to 1. The tests give it to GetImagePoint and use
// the same step for their own end tangents, so the two can be compared.
constexpr float kDelta = 0.001f;

::testing::AssertionResult MatricesProches(const t_mat44& a, const t_mat44& b, float tol) {
  // The comparison is written as a negated <= so that a NaN entry fails too; a plain > would let
  // it pass.
  for (size_t k = 0; k < 16; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol)) return ::testing::AssertionFailure() << "entry " << k << ": " << a[k] << " vs " << b[k];
  return ::testing::AssertionSuccess();
}

// The mast takes over the block, so a test that needs it afterwards goes through pMat() or keeps a
// copy made beforehand.
std::unique_ptr<t_Mat> matConstruit(std::unique_ptr<t_pMat> p_bloc) {
  auto m = std::make_unique<t_Mat>(std::move(p_bloc));
  m->ConstruireMaillage();
  return m;
}

// The bend is set before the element exists, because the curve is made when the mast is
// constructed.
std::unique_ptr<t_pMat> blocCintre(float p_va, float p_po) {
  auto b = BlocMatDroit({0, 10}, 50);
  b->f_vaCintre = p_va;
  b->f_poCintre = p_po;
  return b;
}

// Type 1 takes the bend from the polyline. Its points run along x from 0 to 10, the height on the
// mast, with the deflection in y.
std::unique_ptr<t_pMat> blocPolyligne() {
  auto b = BlocMatDroit({0, 10}, 50);
  b->f_typeCourbeCintre = 1;
  for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{3, 0.1f, 0}, t_vect3{7, 0.15f, 0}, t_vect3{10, 0, 0}})
    b->f_polylineCintre3d.ajouter(p);
  return b;
}

// The element-frame image of a straight-mast point.
t_vect3 image(t_Mat& m, const t_vect3& p, bool p_extension = true) {
  // GetImagePoint answers in the frame of the curve, so a second step brings the point into the
  // element frame. The rotation and direction it also returns are not needed here.
  t_mat44 rot;
  t_vect3 dir;
  return m.VersRepereLocalMat(m.GetImagePoint(p, p_extension, m.LongueurCintre(), kDelta, rot, dir));
}

// ---- Stations and rings

TEST(MatStations, StraightMastGivesFiftyStationsAlongY) {
  // 50 stations include both ends, so they are 10/49 = 0.204 apart. Mast height comes out as y in
  // the element frame.
  auto m = matConstruit(BlocMatDroit({0, 10}, 50));
  EXPECT_EQ(m->f_NbSecGlob, 50);
  EXPECT_EQ(m->f_NptsPerSec, 37);
  const t_polygone_3d& ref = m->Getpoly3dRefLine();
  ASSERT_EQ(ref.Count(), 50);
  for (int32_t s = 0; s < 50; ++s)
    EXPECT_TRUE(Proches(ref.get_element(s), {0, 10.0f * float(s) / 49, 0}, 1e-4f)) << s;
}

// Section heights, the requested number of sub-elements, and the number of stations expected from
// them.
struct CasStations {
  std::vector<float> hauteurs;
  int32_t sousElements;
  int32_t stations;
};

TEST(MatStations, StationCountsFollowTheSubElements) {
  // The first case has a step of 10/10 = 1. The pair from 0 to 4 gives 4 stations, and the pair
  // from 4 to 10 gives 6, less the one it shares with the pair below.
  const CasStations cas[] = {
      {{0, 4, 10}, 10, 9},  // 4 + 5: the shared station is kept once
      {{0, 10}, 0, 2},      // counts as 1, at least 2 stations
      {{0, 10}, -3, 2},
      {{0, 10}, 800, 500},  // counts as 500
      {{0, 10}, 7, 7},
  };
  for (const CasStations& c : cas) {
    auto m = matConstruit(BlocMatDroit(c.hauteurs, c.sousElements));
    EXPECT_EQ(m->f_NbSecGlob, c.stations) << c.sousElements;
    // The face lines hold one point per station, so their counts follow the same rule.
    EXPECT_EQ(m->Getpoly3dFaceAvant().Count(), c.stations);
    EXPECT_EQ(m->Getpoly3dFaceArriere().Count(), c.stations);
  }
}

TEST(MatStations, MeshHoldsRingsAndLongitudinalLinesAndClosesTheTube) {
  auto m = matConstruit(BlocMatDroit({0, 10}, 20));
  const int32_t S = m->f_NbSecGlob, P = m->f_NptsPerSec;
  ASSERT_EQ(S, 20);
  // A cross has seven nodes, its centre and six tips. They come after the skin nodes, so any node
  // index from S·P upwards belongs to a cross.
  const int32_t anneauxEtCroix = S * P + 2 * 7;  // plus the crosses of Anc_0 and Anc_1
  EXPECT_EQ(m->f_Noeuds.Count(), anneauxEtCroix);
  // The lines are stored as S rings, then P longitudinal lines, then those of the crosses. The two
  // loops below rely on this order.
  ASSERT_GE(m->f_Mailles.Count(), S + P);
  for (int32_t s = 0; s < S; ++s) {
    const auto& ligne = m->f_Mailles.Items()[size_t(s)]->Items();
    ASSERT_EQ(int32_t(ligne.size()), P);
    // Ring s occupies the nodes from s·P to s·P + P - 1.
    EXPECT_EQ(ligne.front(), s * P);
  }
  for (int32_t r = 0; r < P; ++r) {
    const auto& ligne = m->f_Mailles.Items()[size_t(S + r)]->Items();
    ASSERT_EQ(int32_t(ligne.size()), S);
    // A longitudinal line keeps its ring point r and goes up by P nodes per station.
    EXPECT_EQ(ligne[1], r + P);
  }
  // Every skin edge is shared by two facets except those of the two end rings.
  std::map<std::pair<int32_t, int32_t>, int32_t> aretes;
  int32_t facettesPeau = 0;
  for (const auto& f : m->f_facettes.Items()) {
    const auto& v = f->Items();
    // A facet stores a normal index and a node index in turn for each corner, so the nodes are at
    // positions 1, 3 and 5.
    const int32_t n[3] = {v[1], v[3], v[5]};
    if (n[0] >= S * P) continue;
    ++facettesPeau;
    // The two ends are put in ascending order, so the same edge is counted once whichever way its
    // two facets run along it.
    for (int k = 0; k < 3; ++k) ++aretes[std::minmax(n[k], n[(k + 1) % 3])];
  }
  // Two triangles for each panel between neighbouring stations and ring points: 2·19·36 = 1368.
  EXPECT_EQ(facettesPeau, 2 * (S - 1) * (P - 1));
  int32_t bord = 0;
  for (const auto& [arete, nombre] : aretes) {
    EXPECT_LE(nombre, 2);
    if (nombre == 1) {
      ++bord;
      const int32_t station = arete.first / P;
      // An edge used once may only be on the foot or top ring. This also covers the seam: if the
      // facets there used both the first and the closing node of a ring, edges at the stations in
      // between would be counted once.
      EXPECT_TRUE(station == 0 || station == S - 1) << arete.first << "-" << arete.second;
    }
  }
  // Each end ring has P - 1 = 36 edges, which makes 72 in all.
  EXPECT_EQ(bord, 2 * (P - 1));
  EXPECT_TRUE(m->f_maillage_Ok);
}

TEST(MatStations, RingPointLandsWhereTheImageOfXMinusYIs) {
  auto b = blocCintre(0.05f, 0.4f);
  // Copied before the block moves into the mast. The discretisation takes a block it may change,
  // so it is run on this copy to get the outlines the mesh was made from.
  auto copieBloc = std::make_unique<t_pMat>(*b);
  auto m = matConstruit(std::move(b));
  const int32_t P = m->f_NptsPerSec;
  t_liste_polygone_2d contours;
  DiscretiserSectionsMat(*copieBloc, contours, P);
  ASSERT_EQ(contours.Count(), 2);
  const t_polygone_2d& O = *contours.get_element(0);
  ASSERT_EQ(O.Count(), P);
  for (int32_t s : {0, 17, 49}) {
    // The height of a station is found by mapping its reference point back to the straight mast,
    // so the test does not repeat the station spacing.
    const float h = m->GetInverseImagePoint(m->Getpoly3dRefLine().get_element(s))[2];
    for (int32_t r : {0, 5, 12, 30}) {
      // The y of the outline changes sign on its way to the mast, hence -p[1]. The stations tried
      // are the foot, one in between and the top of 50.
      const t_vect2 p = O.get_element(r);
      EXPECT_TRUE(Proches(m->f_Noeuds.get_element(s * P + r), image(*m, {p[0], -p[1], h}), 1e-3f))
          << "station " << s << ", point " << r;
    }
  }
}

TEST(MatStations, LargeRingsAndManyStationsBuild) {
  auto gros = BlocMatDroit({0, 10}, 4);
  // 300 points on the half section give 2·300 - 1 = 599 on the whole ring.
  gros->f_StructureNbPtsToDescribeHalfSection = 300;
  auto m = matConstruit(std::move(gros));
  EXPECT_EQ(m->f_NptsPerSec, 599);
  EXPECT_EQ(m->f_NbSecGlob, 4);
  EXPECT_EQ(m->f_Mailles.Items()[0]->Count(), 599);

  // 39 short pairs add one station each; the long one adds Round(10.01 / 0.0208) - 1.
  std::vector<float> hauteurs;
  // 40 heights from 0 to 0.39 and then 10.4: 39 pairs of 0.01 and one of 10.01. The step is
  // 10.4/500 = 0.0208, longer than a short pair, yet each of these still has to give a station.
  for (int32_t i = 0; i < 40; ++i) hauteurs.push_back(0.01f * float(i));
  hauteurs.push_back(10.4f);
  auto n = matConstruit(BlocMatDroit(hauteurs, 500));
  // The starting station, 39 from the short pairs and 481 - 1 = 480 from the long one: 520, above
  // the 500 asked for.
  EXPECT_EQ(n->f_NbSecGlob, 520);
  EXPECT_EQ(n->f_Mailles.Items()[size_t(520)]->Count(), 520);  // first longitudinal line
  EXPECT_EQ(n->f_Noeuds.Count(), 520 * 37 + 14);
}

// ---- Mapping

TEST(MatMapping, InverseGivesBackTheStraightMastPoint) {
  // The plus sign turns each lambda into a plain function pointer, so that both have one type and
  // can share a list.
  for (auto* fabrique : {+[] { return blocCintre(0.05f, 0.4f); }, +[] { return blocPolyligne(); }}) {
    auto m = matConstruit(fabrique());
    const float L = m->LongueurCintre();
    for (const t_vect3& p : {t_vect3{0.1f, 0.05f, 3}, t_vect3{-0.2f, 0.1f, 7.5f}, t_vect3{0, 0, 0.5f},
                             t_vect3{0.05f, -0.3f, 9.9f}}) {
      const t_vect3 retour = m->GetInverseImagePoint(image(*m, p));
      // The height tolerance grows with the mast: 10/50000 + 0.00001 = 0.00021. The cross-section
      // coordinates get a fixed 0.001.
      EXPECT_NEAR(retour[2], p[2], L / 50000 + 1e-5f) << p[2];
      EXPECT_NEAR(retour[0], p[0], 1e-3f);
      EXPECT_NEAR(retour[1], p[1], 1e-3f);
    }
  }
}

TEST(MatMapping, HeightsBeyondTheEndsStopOrFollowTheEndTangent) {
  auto m = matConstruit(blocCintre(0.05f, 0.4f));
  t_courbe& C = *m->f_cintre;
  const float L = m->LongueurCintre();
  t_mat44 rot;
  t_vect3 dir;
  const t_vect3 C1 = C.Point_a(1), C0 = C.Point_a(0);
  // The end tangents are one-sided differences over kDelta, taken inwards from each end because
  // the curve stops at 0 and 1.
  t_vect3 Thaut{C1[0] - C.Point_a(1 - kDelta)[0], C1[1] - C.Point_a(1 - kDelta)[1], 0};
  normer_3d(Thaut);
  t_vect3 Tbas{C.Point_a(kDelta)[0] - C0[0], C.Point_a(kDelta)[1] - C0[1], 0};
  normer_3d(Tbas);
  // Without extension a height past the top stays on the end point; with it, the point goes on by
  // the excess, here 2, along the end tangent. The foot does the same with -1.5.
  EXPECT_TRUE(Proches(m->GetImagePoint({0, 0, L + 2}, false, L, kDelta, rot, dir), C1, 1e-5f));
  EXPECT_TRUE(Proches(m->GetImagePoint({0, 0, L + 2}, true, L, kDelta, rot, dir),
                      {C1[0] + 2 * Thaut[0], C1[1] + 2 * Thaut[1], 0}, 1e-4f));
  EXPECT_TRUE(Proches(m->GetImagePoint({0, 0, -1.5f}, false, L, kDelta, rot, dir), C0, 1e-5f));
  EXPECT_TRUE(Proches(m->GetImagePoint({0, 0, -1.5f}, true, L, kDelta, rot, dir),
                      {C0[0] - 1.5f * Tbas[0], C0[1] - 1.5f * Tbas[1], 0}, 1e-4f));
}

TEST(MatMapping, BentCurveKeepsTheMastLength) {
  for (auto* fabrique : {+[] { return blocCintre(0.05f, 0.4f); }, +[] { return blocCintre(-0.08f, 0.7f); },
                         +[] { return blocPolyligne(); }}) {
    t_Mat m(fabrique());
    // The length along the bent curve stays that of the straight mast, 10, for either sign of bend
    // and for the polyline. Heights on the straight mast can therefore be used as lengths along
    // the curve.
    EXPECT_NEAR(m.LongueurCintre(), 10.0f, 1e-3f);
  }
}

TEST(MatMapping, HeightToParameter) {
  t_Mat droit(BlocMatDroit({0, 10}));
  // Heights below the foot give 0 and heights above the top give 1, so the result can be used on
  // the curve directly.
  EXPECT_EQ(droit.HauteurVersParametreCintre(-1), 0);
  EXPECT_EQ(droit.HauteurVersParametreCintre(0), 0);
  EXPECT_NEAR(droit.HauteurVersParametreCintre(5), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(droit.HauteurVersParametreCintre(10), 1);
  EXPECT_FLOAT_EQ(droit.HauteurVersParametreCintre(25), 1);
  t_Mat cintre(blocCintre(0.1f, 0.3f));
  float precedent = 0;
  // The heights go past the top at 10, so the end of the run is flat at 1; the parameter may stay
  // equal but not go back.
  for (float h = 0.25f; h < 12; h += 0.25f) {
    const float u = cintre.HauteurVersParametreCintre(h);
    EXPECT_LE(u, 1.0f);
    EXPECT_GE(u, precedent);
    precedent = u;
  }
}

// ---- Anchorages

TEST(MatAnchorages, EndsAtFootAndTopWithTheImageRotation) {
  auto m = matConstruit(blocCintre(0.05f, 0.4f));
  const float L = m->LongueurCintre();
  ASSERT_GE(m->f_NomAncragesInduits.Count(), 2);
  // The two ends come first and the named points after them in block order, so a named point's
  // index is its rank in the block plus 2.
  EXPECT_EQ(m->f_NomAncragesInduits[0], "Anc_0");
  EXPECT_EQ(m->f_NomAncragesInduits[1], "Anc_1");
  t_mat44 rot;
  t_vect3 dir;
  const t_vect3 pied = m->GetImagePoint({0, 0, 0}, false, L, kDelta, rot, dir);
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(0), m->VersRepereLocalMat(pied), 1e-6f));
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(0), {0, 0, 0}, 1e-6f));
  // Compared before the next GetImagePoint call, which overwrites rot. The rotation has to be
  // turned into the element frame just as the point is.
  EXPECT_TRUE(MatricesProches(m->f_rotAncragesInduits.get_element(0), m->TournerRotationMat(rot), 1e-6f));
  const t_vect3 tete = m->GetImagePoint({0, 0, L}, false, L, kDelta, rot, dir);
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(1), m->VersRepereLocalMat(tete), 1e-6f));
  EXPECT_TRUE(MatricesProches(m->f_rotAncragesInduits.get_element(1), m->TournerRotationMat(rot), 1e-6f));
  // The bend brings the top a little nearer to the foot than the 10 measured along the curve.
  EXPECT_GT(m->f_ancragesInduits.get_element(1)[1], 9.9f);
}

TEST(MatAnchorages, NamedPointsArePublishedWithTheirCrosses) {
  auto b = BlocMatDroit({0, 10}, 10);
  b->teinte = {40, 50, 60};
  b->alpha = 200;
  b->diago = 0.03f;
  b->listeNoms.Add("SPR1");
  b->listePoints.ajouter({0, 0, 5});
  b->listeNoms.Add("TOP");
  b->listePoints.ajouter({0.1f, 0, 9});
  b->listeNoms.Add("X");
  b->listePoints.ajouter({0, 0.2f, 2});
  // Only two colours are listed for three points. SPR1 is flagged as default, so its colour 9, 9,
  // 9, 9 must be ignored; TOP is not, so it uses its own.
  b->listeCouleurs.ajouter({9, 9, 9, 9});
  b->listeCouleurs.ajouter({1, 2, 3, 255});
  b->listeCouleursDefault.ajouter(true);
  b->listeCouleursDefault.ajouter(false);
  b->listeCouleursDefault.ajouter(false);  // no colour of its own: the element's
  auto m = matConstruit(std::move(b));
  EXPECT_EQ(m->f_NomAncragesInduits.Lines(), (std::vector<std::string>{"Anc_0", "Anc_1", "SPR1", "TOP", "X"}));
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(3), image(*m, {0.1f, 0, 9}), 1e-5f));
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(4), image(*m, {0, 0.2f, 2}), 1e-5f));

  // Five crosses after the skin: seven nodes and three lines each, the first tip at +x.
  const int32_t S = m->f_NbSecGlob, P = m->f_NptsPerSec;
  // Two crosses for the ends and three for the named points, seven nodes each, in the order of the
  // anchorages.
  ASSERT_EQ(m->f_Noeuds.Count(), S * P + 5 * 7);
  for (int32_t i = 0; i < 5; ++i) {
    const t_vect3 centre = m->f_Noeuds.get_element(S * P + 7 * i);
    EXPECT_TRUE(Proches(centre, m->f_ancragesInduits.get_element(i), 1e-6f));
    const t_vect3 pointe = m->f_Noeuds.get_element(S * P + 7 * i + 1);
    EXPECT_TRUE(Proches(pointe, {centre[0] + 0.03f, centre[1], centre[2]}, 1e-6f));
  }
  // There is one colour per line: those of the rings and longitudinal lines first, then three for
  // each cross.
  const t_liste_coul4Byte& couleurs = m->ListeCoulAmbiantesMailles();
  const int32_t premiereCroix = S + P;
  ASSERT_EQ(couleurs.Count(), premiereCroix + 5 * 3);
  // The tint and alpha set on the block above, used where a point has no colour of its own in
  // force.
  const t_coul4Byte element{40, 50, 60, 200};
  for (int32_t l = 0; l < 3; ++l) {
    // Crosses 0 and 1 belong to the ends, so 2, 3 and 4 are SPR1, TOP and X.
    EXPECT_EQ(couleurs.get_element(premiereCroix + 3 * 2 + l), element);
    EXPECT_EQ(couleurs.get_element(premiereCroix + 3 * 3 + l), (t_coul4Byte{1, 2, 3, 255}));
    EXPECT_EQ(couleurs.get_element(premiereCroix + 3 * 4 + l), element);
  }
}

// A specific connection without a reference name is turned into a named point during the build.
// LOWERCON is already taken, so the new name gets an underscore, and it is written back as the
// reference.
TEST(MatAnchorages, LowerConnectionWithoutReferenceAddsANamedPoint) {
  auto b = BlocMatDroit({0, 10}, 10);
  b->listeNoms.Add("LOWERCON");
  b->listePoints.ajouter({0, 0, 3});
  b->f_SpecificLowerConnection = true;
  b->f_LowerConnection = {0.05f, 0, 1};
  auto m = matConstruit(std::move(b));
  const t_pMat& bloc = m->pMat();
  EXPECT_EQ(bloc.listeNoms.Lines(), (std::vector<std::string>{"LOWERCON", "LOWERCON_"}));
  EXPECT_EQ(bloc.listePoints.get_element(1), (t_vect3{0.05f, 0, 1}));
  EXPECT_EQ(bloc.f_SpecificLowerConnectionRef, "LOWERCON_");
  // The height 1 of the connection appears here as y, the direction of the mast in the element
  // frame.
  EXPECT_TRUE(Proches(m->f_PLowerCon, {0.05f, 1, 0}, 1e-5f));
  // Anc_0 stays at the foot, which the connection moves to -1 in the element frame.
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(0), {-0.05f, -1, 0}, 1e-5f));
  // Position 3 because the two ends and the user's LOWERCON come first. The new point is the
  // origin, since the element frame starts at the lower connection.
  EXPECT_EQ(m->f_NomAncragesInduits[3], "LOWERCON_");
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(3), {0, 0, 0}, 1e-5f));
  // A second build finds its point through the reference and adds nothing.
  m->ConstruireMaillage();
  EXPECT_EQ(m->pMat().listeNoms.Count(), 2);
}

TEST(MatAnchorages, ConnectionsNamingAPointTakeIt) {
  auto b = blocCintre(0.05f, 0.4f);
  b->listeNoms.Add("STEP");
  b->listePoints.ajouter({0, 0, 2});
  b->listeNoms.Add("HEAD");
  b->listePoints.ajouter({0.2f, 0, 9});
  b->f_SpecificLowerConnection = true;
  // Lower case on purpose: the point is called STEP and has to be found all the same.
  b->f_SpecificLowerConnectionRef = "step";
  b->f_SpecificUpperConnection = true;
  b->f_SpecificUpperConnectionRef = "HEAD";
  auto m = matConstruit(std::move(b));
  // The coordinates of the named point replace those in the block, and no point is added because
  // the names exist.
  EXPECT_EQ(m->pMat().f_LowerConnection, (t_vect3{0, 0, 2}));
  EXPECT_EQ(m->pMat().f_UpperConnection, (t_vect3{0.2f, 0, 9}));
  EXPECT_EQ(m->pMat().listeNoms.Count(), 2);
  // The element frame starts at the lower connection and turns the bent mast so that
  // the upper one lies where the straight mast has it: along (0.2, 7).
  EXPECT_GT(std::fabs(m->f_Orientation), 1e-3f);
  // Index 2 is STEP, the first named point, and it becomes the origin of the frame.
  EXPECT_TRUE(Proches(m->f_ancragesInduits.get_element(2), {0, 0, 0}, 1e-5f));
  const t_vect3 head = m->f_ancragesInduits.get_element(3);
  EXPECT_NEAR(head[0] / head[1], 0.2f / 7.0f, 1e-5f);
  EXPECT_NEAR(head[2], 0, 1e-6f);
}

// ---- Placement

TEST(MatPlacement, PositionIsTheAnchorageThroughTheParentFrame) {
  SceneRig scene({1, 2, 0}, 0.3f);
  t_Mat* m1 = scene.AjouterMat(BlocMatDroit({0, 10}), "REF", "HOUNDS");
  // HOUNDS is at (0, 0, 5) in the frame of REF; the reference's matrix brings it into the scene.
  const t_vect3 attendu = placer(scene.ref->f_position, {0, 0, 5});
  EXPECT_TRUE(Proches(m1->pMat().posi, attendu, 1e-5f));
  EXPECT_TRUE(Proches(m1->pMat().f_pt1, attendu, 1e-5f));
  EXPECT_EQ(m1->pMat().angles, (t_vect3{0, 0, 0}));

  t_repere_cplx* groupe = scene.AjouterGroupe("G", {10, 0, 0});
  t_Mat* m2 = scene.AjouterMat(BlocMatDroit({0, 10}, 50, "M2"), "REF", "HOUNDS", {}, groupe);
  // The position is kept in the frame of the parent. The group is moved by 10 along x, so x is 10
  // less for the same place in the scene.
  EXPECT_TRUE(Proches(m2->pMat().posi, {attendu[0] - 10, attendu[1], attendu[2]}, 1e-5f));
}

TEST(MatPlacement, AMastHangsOnANamedPointOfAnother) {
  SceneRig scene({1, 2, 0}, 0.3f);
  auto [m1, m2] = scene.AjouterM1M2();
  // Looked up by name, since the index depends on how many points M1 publishes before it.
  const t_vect3 spr1 = m1->f_ancragesInduits.get_element(m1->GetNomAncragesInduits().IndexOf("SPR1"));
  EXPECT_TRUE(Proches(m2->pMat().posi, placer(m1->f_position, spr1), 1e-5f));
  // M1 stands on HOUNDS, its height along its own y.
  const t_vect3 hounds = placer(scene.ref->f_position, {0, 0, 5});
  // SPR1 is at height 4 on M1, and M1's y axis is parallel to the scene's because it does not take
  // the reference's orientation.
  EXPECT_TRUE(Proches(m2->pMat().posi, {hounds[0], hounds[1] + 4, hounds[2]}, 1e-5f));
  EXPECT_EQ(m2->GetNomAncragesInduits()[2], "SPR2");
}

TEST(MatPlacement, ReferenceOrientationGivesTheAngles) {
  SceneRig scene({1, 2, 0}, 0.3f);
  auto b = BlocMatDroit({0, 10});
  b->f_UseRefOrientation = true;
  t_Mat* m = scene.AjouterMat(std::move(b), "REF", "HOUNDS");
  t_mat44 attendu;
  // Product of the reference's matrix and the rotation of its anchorage: the mast has to follow
  // both.
  ProduitMatrices44(scene.ref->f_position, testrig::RotationHounds(), attendu);
  // These are the nine entries of the rotation part; the rest of the matrix is left out because
  // the product here does not contain the anchorage's position.
  for (size_t k : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u}) EXPECT_NEAR(m->f_position[k], attendu[k], 1e-5f) << k;
  // 0.3 from the turn of REF and a quarter turn from the anchorage itself.
  EXPECT_NEAR(m->pMat().angles[2], 0.3f + float(std::numbers::pi / 2), 1e-5f);
}

TEST(MatPlacement, UnknownAnchorageOrMissingReference) {
  SceneRig scene({1, 2, 0}, 0.3f);
  // The reference exists but has no such anchorage, so the mast goes to the reference's origin,
  // (1, 2, 0).
  t_Mat* origine = scene.AjouterMat(BlocMatDroit({0, 10}), "REF", "NOWHERE");
  EXPECT_TRUE(Proches(origine->pMat().posi, {1, 2, 0}, 1e-6f));

  auto b = BlocMatDroit({0, 10}, 50, "M2");
  b->posi = {7, 8, 9};
  t_Mat* seul = scene.AjouterMat(std::move(b), "NOBODY", "HOUNDS");
  // With no element of that name the placement returns false and the position given in the block
  // stays.
  EXPECT_FALSE(seul->ResoudrePlacementMat());
  EXPECT_EQ(seul->pMat().posi, (t_vect3{7, 8, 9}));
}

TEST(MatPlacement, SelfAndMutualReferencesBuildWithoutRecursing) {
  SceneRig scene;
  auto b = BlocMatDroit({0, 10}, 10, "M1");
  b->posi = {3, 0, 0};
  // A mast that names itself has nothing to stand on: it keeps its own position and still gets its
  // mesh.
  t_Mat* soi = scene.AjouterMat(std::move(b), "M1", "Anc_1");
  soi->ConstruireMaillage();
  EXPECT_EQ(soi->pMat().posi, (t_vect3{3, 0, 0}));
  EXPECT_EQ(soi->f_NbSecGlob, 10);

  t_Mat* a = scene.AjouterMat(BlocMatDroit({0, 10}, 10, "MA"), "MB", "Anc_1");
  t_Mat* c = scene.AjouterMat(BlocMatDroit({0, 8}, 10, "MB"), "MA", "Anc_1");
  // Both are made out of date so that building one asks for the other, which asks for the first
  // again. The calls below have to end with both built.
  a->invalider3D();
  c->invalider3D();
  a->ConstruireMaillage();
  c->Recalculer3DSiNecessaire();
  EXPECT_TRUE(a->f_maillage_Ok);
  EXPECT_TRUE(c->f_maillage_Ok);
  EXPECT_EQ(a->GetNomAncragesInduits().Count(), 2);
  EXPECT_EQ(c->GetNomAncragesInduits().Count(), 2);
}

// ---- Lines

TEST(MatLines, FrontAndAftFacesAreTheExtremeRingPoints) {
  auto m = std::make_unique<t_Mat>(blocCintre(0.05f, 0.4f));
  // Not built yet: the getter builds.
  const t_polygone_3d& avant = m->Getpoly3dFaceAvant();
  const t_polygone_3d& arriere = m->Getpoly3dFaceArriere();
  // Read after the getters, because the build they start is what sets these counts.
  const int32_t S = m->f_NbSecGlob, P = m->f_NptsPerSec;
  ASSERT_EQ(avant.Count(), S);
  // The discretisation may change its block, so it works on a copy while the mast keeps its own.
  auto copieBloc = std::make_unique<t_pMat>(m->pMat());
  t_liste_polygone_2d contours;
  DiscretiserSectionsMat(*copieBloc, contours, P);
  const t_polygone_2d& O = *contours.get_element(0);
  int32_t rMax = 0, rMin = 0;
  for (int32_t r = 1; r < P; ++r) {
    // Strict comparisons keep the first of equal points, so the closing point never replaces point
    // 0.
    if (O.get_element(r)[0] > O.get_element(rMax)[0]) rMax = r;
    if (O.get_element(r)[0] < O.get_element(rMin)[0]) rMin = r;
  }
  EXPECT_EQ(rMax, 0);  // the closing point ties with it: the first one wins
  for (int32_t s = 0; s < S; ++s) {
    // Compared exactly: the lines repeat the mesh nodes and are not computed a second time. One
    // ring index serves for all stations.
    EXPECT_EQ(avant.get_element(s), m->f_Noeuds.get_element(s * P + rMax)) << s;
    EXPECT_EQ(arriere.get_element(s), m->f_Noeuds.get_element(s * P + rMin)) << s;
  }
}

// ---- Persistence

INSTANTIATE_TEST_SUITE_P(Mat, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_Mat>(
                                                   MAT, "MAT", "M1",
                                                   [] {
                                                     // The bend, a named point, a reference and a system
                                                     // name give the record something to carry besides
                                                     // default values.
                                                     auto b = blocCintre(0.05f, 0.4f);
                                                     b->listeNoms.Add("SPR1");
                                                     b->listePoints.ajouter({0, 0, 5});
                                                     b->f_RefPt1 = "REF";
                                                     b->f_Qel_System = "Rig";
                                                     return std::make_unique<t_Mat>(std::move(b));
                                                   },
                                                   [](t_Mat& lu, t_Mat&) {
                                                     EXPECT_EQ(lu.pMat().listeNoms.Lines(),
                                                               (std::vector<std::string>{"SPR1"}));
                                                     // The curve has to exist again after reading, and
                                                     // not only the block.
                                                     ASSERT_NE(lu.f_cintre, nullptr);
                                                   }),
                                               {kVersionMat}),
                         rigcases::NomRecord);

TEST(MatDESText, BlockIsFramedAndReadsBack) {
  auto b = blocCintre(0.05f, 0.4f);
  b->listeNoms.Add("SPR1");
  b->listePoints.ajouter({0, 0, 5});
  b->f_Qel_System = "RIG";
  t_Mat m(std::move(b));
  TStringList l;
  m.Ecrire_DansStringList(l, "", nullptr, false, false);
  const auto& lignes = l.Lines();
  ASSERT_GE(lignes.size(), 5u);
  EXPECT_EQ(lignes[0], "[MAT");
  EXPECT_EQ(lignes[1], "nom=M1");
  EXPECT_EQ(lignes[2], "visible=1");
  EXPECT_EQ(lignes.back(), "]");
  TStringList propres;
  m.pMat().EcrireLignesDES(propres);
  // After the three header lines and up to the closing bracket, the text is exactly what the block
  // writes by itself.
  EXPECT_EQ(std::vector<std::string>(lignes.begin() + 3, lignes.end() - 1), propres.Lines());

  t_pMat relu;
  // Feeds only the block's own lines to the reader; the frame, the name and the visibility before
  // them are skipped.
  for (size_t i = 3; i + 1 < lignes.size(); ++i) {
    std::string ligne = lignes[i];
    bool suite = false;
    relu.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite);
  }
  // Writing the re-read block and comparing the texts covers every field that is written, without
  // a list of them here.
  TStringList relues;
  relu.EcrireLignesDES(relues);
  EXPECT_EQ(relues.Lines(), propres.Lines());
}

TEST(MatCopy, CopyIsIndependentAndStartsWithoutLines) {
  auto m = matConstruit(blocCintre(0.05f, 0.4f));
  // Gives the source its lines first, so the null pointers found in the copy mean that they were
  // left behind and not that there were none.
  m->Getpoly3dFaceAvant();
  auto copie = m->get_copy();
  auto* c = dynamic_cast<t_Mat*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->f_poly3dFaceAvant, nullptr);
  EXPECT_EQ(c->f_poly3dFaceArriere, nullptr);
  EXPECT_EQ(c->f_poly3dRefLine, nullptr);
  ASSERT_NE(c->f_cintre, nullptr);
  // A separate curve object with the same shape: the copy can be rescaled or outlive its source.
  EXPECT_NE(c->f_cintre.get(), m->f_cintre.get());
  EXPECT_EQ(c->f_cintre->Point_a(0.3f), m->f_cintre->Point_a(0.3f));
  EXPECT_EQ(c->f_NbSecGlob, m->f_NbSecGlob);
  EXPECT_NE(&c->pMat(), &m->pMat());
  // Changes in the copy's block must not show in the source, whose top section stays at height 10.
  c->pMat().f_sectionsTube.set_element(1, {1, 1, 20});
  c->pMat().nom = "AUTRE";
  EXPECT_EQ(m->pMat().f_sectionsTube.get_element(1)[2], 10);
  EXPECT_EQ(m->pMat().nom, "M1");
  // The copy maps as its source does.
  const t_vect3 p = image(*m, {0.1f, 0, 4});
  EXPECT_TRUE(Proches(c->GetInverseImagePoint(p), m->GetInverseImagePoint(p), 1e-6f));
}

// ---- Scaling

TEST(MatScale, ScaleDoublesLengthsButNotStiffnesses) {
  auto b = BlocMatDroit({0, 10});
  b->f_OffsetSectionsTube.set_element(1, {0.01f, 0.02f});
  b->listePoints.ajouter({0.1f, 0.2f, 5});
  b->listeNoms.Add("P");
  b->f_LowerConnection = {0.1f, 0, 1};
  b->f_UpperConnection = {0, 0.1f, 9};
  b->f_pt1 = {1, 2, 3};
  b->posi = {1, 2, 3};
  b->diago = 0.03f;
  auto contour = std::make_unique<t_polygone_2d>();
  contour->ajouter({0.1f, 0});
  contour->ajouter({0, 0.2f});
  b->f_listePolySections.set_element(0, std::move(contour));
  // A section without an outline is null in the list, and scaling has to pass over it.
  b->f_listePolySections.set_element(1, nullptr);
  auto internes = std::make_unique<t_liste_polygone_2d>();
  auto interne = std::make_unique<t_polygone_2d>();
  interne->ajouter({0.01f, 0.02f});
  internes->Ajouter(std::move(interne));
  b->f_listePolySectionsInternes.ajouter(std::move(internes));
  b->f_polylineCintre3d.ajouter({0, 0, 0});
  b->f_polylineCintre3d.ajouter({10, 0.1f, 0});
  t_sectionProperties r0;
  r0.Sec_Height = 0;
  r0.Sec_BarySection = {0.01f, 0.02f};
  r0.Sec_Thickness = 0.002f;
  r0.Sec_EIy = 1000;
  // The stiffness and the area are given plain numbers so that scaling by 2 would show; both must
  // come back unchanged.
  r0.Sec_Area = 0.5f;
  b->f_sectionsProperties.set_element(0, r0);
  t_sectionProperties r1 = b->f_sectionsProperties.get_element(1);
  // A negative thickness is not treated as a length: it is still -1 after scaling.
  r1.Sec_Thickness = -1;
  b->f_sectionsProperties.set_element(1, r1);

  t_Mat m(std::move(b));
  m.ScaleElem(2, nullptr);
  const t_pMat& s = m.pMat();
  // Half-widths and height are all multiplied by 2, starting from (0.1, 0.05, 10).
  EXPECT_EQ(s.f_sectionsTube.get_element(1), (t_vect3{0.2f, 0.1f, 20}));
  EXPECT_EQ(s.f_OffsetSectionsTube.get_element(1), (t_vect2{0.02f, 0.04f}));
  EXPECT_EQ(s.listePoints.get_element(0), (t_vect3{0.2f, 0.4f, 10}));
  EXPECT_EQ(s.f_LowerConnection, (t_vect3{0.2f, 0, 2}));
  EXPECT_EQ(s.f_UpperConnection, (t_vect3{0, 0.2f, 18}));
  EXPECT_EQ(s.f_pt1, (t_vect3{2, 4, 6}));
  EXPECT_EQ(s.posi, (t_vect3{2, 4, 6}));
  EXPECT_FLOAT_EQ(s.diago, 0.06f);
  EXPECT_EQ(s.f_listePolySections.get_element(0)->get_element(1), (t_vect2{0, 0.4f}));
  // The inner outlines are a list of lists, and the scaling has to reach down to their points.
  EXPECT_EQ(s.f_listePolySectionsInternes.get_poly(0, 0)->get_element(0), (t_vect2{0.02f, 0.04f}));
  EXPECT_EQ(s.f_polylineCintre3d.get_element(1), (t_vect3{20, 0.2f, 0}));
  const t_sectionProperties a = s.f_sectionsProperties.get_element(0);
  EXPECT_FLOAT_EQ(a.Sec_Height, 0);
  EXPECT_EQ(a.Sec_BarySection, (t_vect2{0.02f, 0.04f}));
  EXPECT_FLOAT_EQ(a.Sec_Thickness, 0.004f);
  EXPECT_EQ(a.Sec_EIy, 1000);
  EXPECT_FLOAT_EQ(a.Sec_Area, 0.5f);
  const t_sectionProperties c = s.f_sectionsProperties.get_element(1);
  EXPECT_FLOAT_EQ(c.Sec_Height, 20);
  EXPECT_FLOAT_EQ(c.Sec_Thickness, -1);
  // The curve follows: the mast is twice as long.
  EXPECT_NEAR(m.LongueurCintre(), 20, 1e-3f);

  // With the element itself as second argument its position stays where it is, while the reference
  // point f_pt1 doubles again, from 2 to 4.
  m.ScaleElem(2, &m);
  EXPECT_EQ(m.pMat().posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(m.pMat().f_pt1, (t_vect3{4, 8, 12}));
}

// ---- References

TEST(MatReferences, QelSystemAndReferenceRenaming) {
  SceneRig scene;
  auto b = BlocMatDroit({0, 10});
  b->f_Qel_System = "Rig_1";
  t_Mat* m = scene.AjouterMat(std::move(b), "REF", "HOUNDS");
  ElementRefs trouves;
  // The mast holds Rig_1 and is asked for in other cases, so the search ignores case.
  scene.racine.trouve_elements_QelSystem("RIG_1", trouves, true, false);
  EXPECT_EQ(trouves, (ElementRefs{m}));
  trouves.clear();
  m->f_aDessiner = false;
  // A mast not to be drawn is passed over when the third argument is true and found again when it
  // is false.
  scene.racine.trouve_elements_QelSystem("rig_1", trouves, true, false);
  EXPECT_TRUE(trouves.empty());
  m->trouve_elements_QelSystem("rig_1", trouves, false, false);
  EXPECT_EQ(trouves, (ElementRefs{m}));

  // The mast has one reference, at index 0; any other index must leave it alone.
  m->SetNomRefElementDependant(1, "OTHER");
  EXPECT_EQ(m->pMat().f_RefPt1, "REF");
  m->SetNomRefElementDependant(0, "BOAT");
  EXPECT_EQ(m->pMat().f_RefPt1, "BOAT");
  m->SetNomRefInterneElementDependant(0, "STEP");
  EXPECT_EQ(m->pMat().f_RefInternePt1, "STEP");
  TStringList refs, noms, internes;
  // With the third argument true the mast reports nothing, neither a reference nor its own name.
  // Lists are added to and not cleared, so the single entries below also confirm this call.
  m->GetRefElementDependants(refs, false, true, &noms);
  EXPECT_EQ(refs.Count(), 0);
  m->GetRefElementDependants(refs, false, false, &noms);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"BOAT"}));
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"M1"}));
  m->GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"STEP"}));
}

TEST(MatRegistration, MastKindCreatesAMastElement) {
  ElementFactory factory;
  RegisterRigElementClasses(factory);
  // The factory returns a general element, so the cast checks that the kind is registered to the
  // mast class. The curve is there without a build.
  auto e = factory.BuildFromParams(MAT, BlocMatDroit({0, 10}));
  auto* m = dynamic_cast<t_Mat*>(e.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetGenreElt(), MAT);
  EXPECT_NE(m->f_cintre, nullptr);
}

// ---- Bad input

TEST(MatBadInput, MastWithoutTubeSectionsHasNoGeometry) {
  // With no tube section there is no curve. The build still ends as done, with every list empty,
  // and both mappings return the origin instead of using the missing curve.
  t_Mat m(std::make_unique<t_pMat>());
  EXPECT_EQ(m.f_cintre, nullptr);
  m.ConstruireMaillage();
  EXPECT_TRUE(m.f_maillage_Ok);
  EXPECT_EQ(m.f_Noeuds.Count(), 0);
  EXPECT_EQ(m.f_Mailles.Count(), 0);
  EXPECT_EQ(m.f_ancragesInduits.Count(), 0);
  EXPECT_EQ(m.GetNomAncragesInduits().Count(), 0);
  EXPECT_EQ(m.f_NbSecGlob, 0);
  t_mat44 rot;
  t_vect3 dir;
  EXPECT_EQ(m.GetImagePoint({1, 2, 3}, true, 10, kDelta, rot, dir), (t_vect3{0, 0, 0}));
  EXPECT_EQ(m.GetInverseImagePoint({1, 2, 3}), (t_vect3{0, 0, 0}));
  EXPECT_EQ(m.Getpoly3dRefLine().Count(), 0);
}

TEST(MatBadInput, OneSectionOrAPolylineWithoutLengthStillBuilds) {
  auto m = matConstruit(BlocMatDroit({3}));
  // A single section makes no pair, hence no station, but the foot and top anchorages are
  // published all the same.
  EXPECT_EQ(m->f_NbSecGlob, 0);
  EXPECT_EQ(m->f_NomAncragesInduits.Count(), 2);
  auto b = BlocMatDroit({0, 10});
  b->f_typeCourbeCintre = 1;  // with no polyline: the straight parabola
  auto n = matConstruit(std::move(b));
  EXPECT_EQ(n->f_NbSecGlob, 50);
  EXPECT_NEAR(n->LongueurCintre(), 10, 1e-4f);
}

// The element frame turns the bent mast; its normals must turn with it.
TEST(MatNormals, SkinNormalsTurnWithTheNodes) {
  auto b = blocCintre(0.2f, 0.5f);
  b->listeNoms.Add("HEAD");
  // An upper connection 1.5 off the axis at height 10 turns the element frame clearly, so normals
  // left in the old frame would stand out.
  b->listePoints.ajouter({1.5f, 0, 10});
  b->f_SpecificUpperConnection = true;
  b->f_SpecificUpperConnectionRef = "HEAD";
  auto m = matConstruit(std::move(b));
  const int32_t S = m->f_NbSecGlob, P = m->f_NptsPerSec;
  float pire = 0;
  for (const auto& f : m->f_facettes.Items()) {
    const auto& v = f->Items();
    for (int k = 0; k < 3; ++k) {
      const int32_t noeud = v[size_t(2 * k + 1)];
      const int32_t s = noeud / P;
      // Leaves out the nodes of the crosses, and the two end rings because they lack a neighbour
      // on one side.
      if (noeud >= S * P || s == 0 || s == S - 1) continue;
      t_vect3 d;
      // The nodes of the same ring point one station below and one above give the direction of the
      // skin along the mast.
      vecteur_2pts_3d(m->f_Noeuds.get_element(noeud - P), m->f_Noeuds.get_element(noeud + P), d);
      normer_3d(d);
      t_vect3 n = m->f_Normales.get_element(v[size_t(2 * k)]);
      normer_3d(n);
      // A normal is perpendicular to that direction, so the product should be close to 0. The
      // worst value over the whole skin is kept.
      pire = std::max(pire, std::fabs(produit_scalaire_3d(n, d)));
    }
  }
  // Guards the next check: with a turn above 0.03, a normal that had not followed would give a
  // product well over the 0.01 allowed.
  ASSERT_GT(std::fabs(m->f_Orientation), 0.03f);
  EXPECT_LT(pire, 0.01f);
}

}  // namespace mat_test
