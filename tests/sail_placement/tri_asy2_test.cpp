// The asymmetric spinnaker geometry: the profile-plane construction from boat
// measurements, the corners, invalid measurements, the wire figure, indexed properties,
// scaling and its DES and binary forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_asy2.h"
#include "scene/element_factory.h"
#include "support/scripted_dialogs.h"

namespace tri_asy2_test {

using namespace placementtest;
using namespace placementcases;

namespace {

// Absolute tolerance for lengths and coordinates computed in single precision. Values that are
// only stored or copied are compared exactly instead.
constexpr float kTol = 1e-4f;
const char* const kMessage = "Asymmetrical(2) geometry calculation error; invalid input.";

// Lifts a point of the profile plane into 3D: x runs fore and aft with aft negative, y is the
// height, and z, the distance off the centre line, is 0.
t_vect3 en3(const t_vect2& v) { return {v[0], v[1], 0}; }

std::vector<int32_t> rangee(t_tri_Asy2& geo, int32_t i) { return geo.Mailles().Get_liste(i)->Items(); }

class TriAsy2 : public ::testing::Test {
protected:
  // Records the messages that the geometry raises, so a test can require none or exactly one. It
  // is a member, so each test starts with an empty record.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The construction

TEST_F(TriAsy2, DefaultsPlaceTheHeadFromBothHoistsAndTheSheetPointOffTheCentreLine) {
  // The default block puts the tack point 1 above the waterline and the cabin top at 1.4. The mast
  // front lies 4.5 from the tack point, measured along the slope, so its x is -sqrt(4.5² - 0.4²),
  // about -4.482.
  t_tri_Asy2 geo;
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3 AT = geo.AncrageAmure();
  const t_vect3 AH = geo.AncrageDrisse();
  const t_vect3 AC = geo.AncrageEcoute();
  // The head is where two circles in the profile plane meet: radius 10.7 about the tack point and
  // 9.2 about the mast front. They cross twice, so the sign checks below are needed to pin the
  // solution that is aft of the tack point and above it.
  const t_vect3 F = en3(geo.f_FaceAvantPiedMat);
  EXPECT_TRUE(PointsProches(AT, {0, 1, 0}, kTol));
  EXPECT_NEAR(distance(AH, AT), 10.7f, kTol);
  EXPECT_NEAR(distance(AH, F), 9.2f, kTol);
  EXPECT_LT(AH[0], 0);  // aft of the tack point
  EXPECT_GT(AH[1], 1);  // above it
  EXPECT_NEAR(AH[2], 0, kTol);
  EXPECT_NEAR(F[0], -std::sqrt(4.5f * 4.5f - 0.4f * 0.4f), kTol);
  EXPECT_NEAR(F[1], 1.4f, kTol);
  // The sheet point: 1.2 off the centre line, at its measured 3D distances.
  EXPECT_NEAR(AC[2], 1.2f, kTol);
  // These are true 3D distances, so the 1.2 offset has to come off before the point is solved in
  // the profile plane: sqrt(8² - 1.2²) is about 7.909 from the tack point and sqrt(9.7² - 1.2²)
  // about 9.625 from the head.
  EXPECT_NEAR(distance(AC, AT), 8, kTol);
  EXPECT_NEAR(distance(AC, AH), 9.7f, kTol);
  EXPECT_LT(AC[0], 0);
  // Corners pulled in along the luff; the clew 2 from its anchorage.
  const t_vect3 u{(AH[0] - AT[0]) / 10.7f, (AH[1] - AT[1]) / 10.7f, 0};
  // The tack moves 0.2 up the luff and the head 0.1 down it. Both use the direction between the
  // anchorages, which is why u divides by the 10.7 hoist and not by the shorter distance between
  // the corners.
  EXPECT_TRUE(PointsProches(geo.Amure(), {AT[0] + 0.2f * u[0], AT[1] + 0.2f * u[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {AH[0] - 0.1f * u[0], AH[1] - 0.1f * u[1], 0}, kTol));
  EXPECT_NEAR(distance(geo.Ecoute(), AC), 2, kTol);
  EXPECT_NEAR(distance(geo.Corne(), geo.Drisse()), 0.02f, kTol);
  // The peak has no margin of its own: its anchorage is the peak itself, hence the zero tolerance.
  EXPECT_TRUE(PointsProches(geo.AncrageCorne(), geo.Corne(), 0));
  // The forestay deck point J forward of the mast front.
  EXPECT_NEAR(geo.f_AncForestayDeck[0], F[0] + 3.2f, kTol);
  EXPECT_NEAR(geo.f_AncForestayDeck[1], 1, kTol);
  EXPECT_NEAR(geo.f_PulpitCorner3[1], 1, kTol);
  EXPECT_NEAR(geo.f_PulpitCorner1[0] - geo.f_PulpitCorner2[0], 0.48f, kTol);
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(TriAsy2, TackAtCabinTopHeightPutsTheMastFrontAtMinusTheDistance) {
  auto p = std::make_unique<t_ptri_Asy2>();
  // With the cabin top level with the tack point the height difference is 0, so the sloping
  // distance of 4.5 is wholly horizontal.
  p->f_WaterLineDistToCabinTop = 1;
  t_tri_Asy2 geo(std::move(p));
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_NEAR(geo.f_FaceAvantPiedMat[0], -4.5f, kTol);
  EXPECT_NEAR(geo.f_FaceAvantPiedMat[1], 1, kTol);
}

TEST_F(TriAsy2, HoistsThatFormNoTriangleGiveAZeroHeightAndStayValid) {
  auto p = std::make_unique<t_ptri_Asy2>();
  p->f_MaxHoistToPoleEndOrTackPoint = 10.7f;
  // The mast front is 4.5 from the tack point and 4.5 + 4 = 8.5 falls short of 10.7, so the two
  // hoist circles never meet. This case is accepted with a height of zero over the base line,
  // unlike the impossible measurements of the next test.
  p->f_MaxHoistToCabinTop = 4;
  t_tri_Asy2 geo(std::move(p));
  EXPECT_TRUE(geo.TrianguValide());
  const t_vect3 T = geo.AncrageAmure();
  const t_vect3 H = geo.AncrageDrisse();
  const t_vect2 F = geo.f_FaceAvantPiedMat;
  // On the line through the tack point and the mast front.
  const float croix = (F[0] - T[0]) * (H[1] - T[1]) - (F[1] - T[1]) * (H[0] - T[0]);
  EXPECT_NEAR(croix, 0, 1e-3f);
  // The distance along the base keeps the usual two-circle formula, (d² + r1² - r2²) / 2d. Here
  // that is (20.25 + 114.49 - 16) / 9, about 13.19, so the head ends up further from the tack
  // point than the 10.7 hoist.
  EXPECT_NEAR(distance(H, T), (4.5f * 4.5f + 10.7f * 10.7f - 16) / 9, 1e-3f);
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(TriAsy2, ImpossibleMeasurementsAreInvalidOnceAndKeepThePreviousTriangle) {
  struct Cas {
    int32_t indice;
    float valeur;
  };
  // A mast front nearer than the height difference; a sheet point nearer than its
  // offset from the centre line, from the head and from the tack point.
  for (const Cas& c : {Cas{5, 0.3f}, Cas{12, 9.8f}, Cas{3, 1}, Cas{7, 1}}) {
    SCOPED_TRACE(c.indice);
    // A recorder of its own for each case, since one shared by the loop would collect a message
    // per case and hide a repeated one.
    testsupport::ScriptedDialogs dialogues;
    t_tri_Asy2 geo;
    // Taken while the measurements are still good, because the failed calculation must leave this
    // triangle in place.
    const t_triangle avant = geo.Triangle();
    ASSERT_TRUE(geo.TrianguValide());
    geo.SetByIndex(c.indice, c.valeur);
    EXPECT_FALSE(geo.TrianguValide());
    // A failed calculation still counts as done. If the flag stayed false, the later Triangle()
    // call would calculate again and repeat the message.
    EXPECT_TRUE(geo.initOk());
    EXPECT_EQ(geo.Triangle(), avant);
    // Invalid geometry publishes no points, even though the old triangle is still readable.
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
    for (float v : geo.f_FaceAvantPiedMat) EXPECT_TRUE(std::isfinite(v));
    // Asks again only to show that no second message follows.
    geo.Triangle();
    EXPECT_EQ(dialogues.texts(), std::vector<std::string>{kMessage});
  }
}

TEST_F(TriAsy2, InvalidFromTheStartDrawsAFiniteFigure) {
  auto p = std::make_unique<t_ptri_Asy2>();
  // The same failure as index 5 above, but now no valid triangle was ever calculated, so the
  // figure has nothing earlier to fall back on. All twenty nodes must exist and be finite all the
  // same.
  p->f_FrontSideOfMastToTackPoint = 0.3f;
  t_tri_Asy2 geo(std::move(p));
  EXPECT_FALSE(geo.TrianguValide());
  t_liste_vect3& n = geo.Noeuds();
  ASSERT_EQ(n.Count(), 20);
  for (int32_t i = 0; i < n.Count(); ++i)
    for (float c : n.get_element(i)) EXPECT_TRUE(std::isfinite(c)) << i;
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
}

// ---- Placement and published points

TEST_F(TriAsy2, PlacedByItsOwnPositionWithAFootAngleOfZero) {
  SceneSupport scene;
  auto p = std::make_unique<t_ptri_Asy2>();
  p->posi = {5, 0, 0};
  t_tri_Asy2* geo = scene.ajouter(std::make_unique<t_tri_Asy2>(std::move(p)));
  // Rebuilds the placement from the block. The expected matrix is a pure translation by posi,
  // compared exactly.
  geo->ReInitFromParams(true);
  t_mat44 attendu;
  MatriceTranslation44({5, 0, 0}, attendu);
  EXPECT_EQ(geo->f_position, attendu);
  EXPECT_FALSE(geo->f_positionnementGlobal);
  EXPECT_EQ(geo->angleBo(), 0);

  // The argument is in degrees and is stored in radians. It changes the incidence and the foot
  // angle but leaves the placement matrix alone.
  geo->UpdateAngleBordure(10);
  EXPECT_NEAR(geo->pTriAsy2().f_incidence, 10 * kDeg, 1e-7);
  EXPECT_NEAR(geo->angleBo(), 10 * kDeg, 1e-7);
  EXPECT_EQ(geo->f_position, attendu);
  // Placing again puts the foot angle back to 0, although nothing here has reset the incidence to
  // 0.
  geo->ReInitFromParams(false);
  EXPECT_EQ(geo->angleBo(), 0);

  // Published in the local frame.
  EXPECT_EQ(geo->GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  // The published points equal the corners without the translation by 5, since the geometry is not
  // placed globally. Their order follows the names: clew, tack, head, peak.
  EXPECT_EQ(geo->GetAncragesInduits().get_element(0), geo->Ecoute());
  EXPECT_EQ(geo->GetAncragesInduits().get_element(1), geo->Amure());
  EXPECT_EQ(geo->GetAncragesInduits().get_element(2), geo->Drisse());
  EXPECT_EQ(geo->GetAncragesInduits().get_element(3), geo->Corne());

  // Set by hand to a value that placement did not give, so the copy can only have it by copying
  // the flag.
  geo->f_positionnementGlobal = true;
  EXPECT_TRUE(geo->get_copy()->f_positionnementGlobal);
}

// ---- Wire figure

TEST_F(TriAsy2, WireFigureHasTwentyNodesInOrderAndItsLines) {
  t_tri_Asy2 geo;
  const t_triangle t = geo.Triangle();
  t_liste_vect3& n = geo.Noeuds();
  ASSERT_EQ(n.Count(), 20);
  // Nodes 0 to 11 in the order that the lines below index: the four corners, their four anchorages
  // in the same order, then the forestay deck point and the three pulpit corners.
  const t_vect3 attendus[12] = {t.amure,
                                t.ecoute,
                                t.drisse,
                                t.corne,
                                geo.AncrageAmure(),
                                geo.AncrageEcoute(),
                                geo.AncrageDrisse(),
                                geo.AncrageCorne(),
                                en3(geo.f_AncForestayDeck),
                                en3(geo.f_PulpitCorner1),
                                en3(geo.f_PulpitCorner2),
                                en3(geo.f_PulpitCorner3)};
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(n.get_element(i), attendus[i]) << i;
  // Each tick is a twentieth of the foot, on whichever edge it lies. Nodes 12 to 17 follow the
  // pairs below: from the first corner towards the second, with 0 the tack, 1 the clew and 2 the
  // head.
  const float tick = distance(t.ecoute, t.amure) / 20;
  const std::pair<int32_t, int32_t> marques[6] = {{0, 1}, {0, 2}, {2, 0}, {2, 1}, {1, 0}, {1, 2}};
  const t_vect3 coins[3] = {t.amure, t.ecoute, t.drisse};
  for (int32_t k = 0; k < 6; ++k) {
    const t_vect3 a = coins[marques[k].first], b = coins[marques[k].second];
    const t_vect3 m = n.get_element(12 + k);
    EXPECT_NEAR(distance(a, m), tick, kTol) << k;
    // The two parts add up to the whole edge only if the tick end lies on the edge itself, which
    // the length check alone would not show.
    EXPECT_NEAR(distance(a, m) + distance(m, b), distance(a, b), kTol) << k;
  }
  EXPECT_EQ(n.get_element(18), en3(geo.f_FaceAvantPiedMat));
  const t_vect3 AH = geo.AncrageDrisse();
  EXPECT_TRUE(PointsProches(n.get_element(19),
                            {(geo.f_FaceAvantPiedMat[0] + AH[0]) / 2,
                             (geo.f_FaceAvantPiedMat[1] + AH[1]) / 2, 0},
                            kTol));

  // The first three lines join anchorages to corners. The next three run tick, corner, tick, so
  // each draws a small angle at its corner. Then come the mast front line up to halfway to the
  // head anchorage, and the forestay deck point with the pulpit.
  const std::vector<std::vector<int32_t>> lignes = {{4, 0},      {5, 1},      {6, 2},
                                                    {12, 0, 13}, {14, 2, 15}, {16, 1, 17},
                                                    {18, 19},    {8, 9, 10, 11}};
  ASSERT_EQ(geo.Mailles().Count(), int32_t(lignes.size()));
  for (int32_t i = 0; i < int32_t(lignes.size()); ++i) EXPECT_EQ(rangee(geo, i), lignes[i]) << i;
}

TEST_F(TriAsy2, TinySailStillGetsTicksOneCentimetreLong) {
  t_tri_Asy2 geo;
  // At a hundredth of the size the foot is at most about 0.1, and a twentieth of it about 0.005,
  // so the lower limit of 0.01 decides the tick length.
  geo.ScaleElem(0.01f, &geo);
  const t_triangle t = geo.Triangle();
  ASSERT_TRUE(geo.TrianguValide());
  ASSERT_LT(distance(t.ecoute, t.amure), 0.2f);
  t_liste_vect3& n = geo.Noeuds();
  for (int32_t k = 12; k < 18; ++k) {
    // Two ticks per corner, in the order tack, head, clew: 12 and 13 start at node 0, 14 and 15 at
    // node 2, 16 and 17 at node 1.
    const t_vect3 coin = n.get_element(k < 14 ? 0 : (k < 16 ? 2 : 1));
    EXPECT_NEAR(distance(coin, n.get_element(k)), 0.01f, 1e-6f) << k;
  }
}

// ---- Indexed properties and scaling

TEST_F(TriAsy2, IndexedPropertiesReachTheirFields) {
  t_tri_Asy2 geo;
  t_ptri_Asy2& p = geo.pTriAsy2();
  // Pointers into the live block, so a write by index must reach this very block and not a copy.
  // Index 10 is left out because it holds text.
  const std::pair<int32_t, float*> champs[] = {
      {1, &p.f_MaxHoistToPoleEndOrTackPoint}, {2, &p.f_MaxHoistToCabinTop},
      {3, &p.f_MaxHoistToSheetPoint},         {4, &p.f_MeasuredJ},
      {5, &p.f_FrontSideOfMastToTackPoint},   {6, &p.f_ForestayDeckToSheetPoint},
      {7, &p.f_EndProdToSheetPoint},          {8, &p.f_BowPulpitHeight},
      {9, &p.f_PoleHeightAboveStem},          {11, &p.f_SpinnakerPoleLength},
      {12, &p.f_CenterLineToSheetPoint},      {13, &p.f_WaterLineDistToTackPoint},
      {14, &p.f_WaterLineDistToCabinTop},     {15, &p.f_WaterLineDistToForestayDeck},
      {16, &p.f_P4Luff},                      {17, &p.f_P4Foot},
      {18, &p.f_P4Leech},                     {19, &p.f_P4SMG},
      {20, &p.f_P4Area},                      {100, &p.f_marge_Amure},
      {101, &p.f_marge_Ecoute},               {102, &p.f_marge_Drisse},
      {103, &p.f_longueur_corne},             {104, &p.f_angle_corne},
      {105, &p.f_twist_corne},                {106, &p.f_incidence},
      {107, &p.f_dirEcoute},                  {108, &p.f_twistEcoute}};
  for (const auto& [indice, champ] : champs) {
    // Set before each write, so the false found afterwards comes from this write and not from an
    // earlier one.
    geo.SetInitOk(true);
    geo.SetByIndex(indice, 0.5f + indice);
    EXPECT_EQ(*champ, 0.5f + indice) << indice;
    EXPECT_EQ(geo.GetByIndex(indice), 0.5f + indice) << indice;
    EXPECT_FALSE(geo.initOk()) << indice;
  }
  // An index without a number behind it reads as 0 and stores nothing, yet writing to it still
  // invalidates. Index 10 belongs here because only the text accessors reach it.
  for (int32_t inconnu : {0, 10, 21, 99, 109}) {
    geo.SetInitOk(true);
    geo.SetByIndex(inconnu, 7);
    EXPECT_EQ(geo.GetByIndex(inconnu), 0) << inconnu;
    EXPECT_FALSE(geo.initOk()) << inconnu;
  }
  geo.SetTexteByIndex(10, "Bowsprit");
  EXPECT_EQ(geo.GetTexteByIndex(10), "Bowsprit");
  EXPECT_EQ(p.f_TacksTo, "Bowsprit");
  EXPECT_EQ(geo.GetTexteByIndex(9), "");
  geo.UpdateAngleTetiere(30);
  EXPECT_NEAR(p.f_twist_corne, 30 * kDeg, 1e-7);
}

TEST_F(TriAsy2, ScaleMultipliesTheMeasuredLengthsOnly) {
  auto bloc = std::make_unique<t_ptri_Asy2>();
  bloc->f_P4Luff = 12;
  bloc->posi = {1, 2, 3};
  t_tri_Asy2 geo(std::move(bloc));
  // A copy made before scaling, because the reference p below follows the live block and would
  // show the doubled values.
  const t_ptri_Asy2 avant(geo.pTriAsy2());
  geo.ScaleElem(2, nullptr);
  const t_ptri_Asy2& p = geo.pTriAsy2();
  // The lengths that scale, margins and peak length included. The sail's own P4 measurements (16
  // to 20) and the angles (104 to 108) are left out.
  for (int32_t i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 100, 101, 102, 103})
    EXPECT_EQ(geo.GetByIndex(i), 2 * t_tri_Asy2(std::make_unique<t_ptri_Asy2>(avant)).GetByIndex(i))
        << i;
  EXPECT_EQ(p.f_P4Luff, 12);
  EXPECT_EQ(p.f_dirEcoute, avant.f_dirEcoute);
  EXPECT_EQ(p.f_twistEcoute, avant.f_twistEcoute);
  // With a null second argument the position scales too. The second call passes an element, and
  // then the position stays while the lengths double again, to 4 times 10.7 = 42.8 between the
  // anchorages.
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  geo.ScaleElem(2, &geo);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_NEAR(distance(geo.AncrageDrisse(), geo.AncrageAmure()), 4 * 10.7f, 1e-3f);
}

// ---- DES and binary forms

std::unique_ptr<t_ptri_Asy2> blocComplet() {
  auto p = std::make_unique<t_ptri_Asy2>();
  p->nom = "SPI";
  // The comma is deliberate: it is also the separator of the description line, where it must be
  // replaced, while the binary form keeps it.
  p->f_TacksTo = "Bow,Pole";
  p->f_P4Luff = 14.5f;
  p->f_P4Area = 80.25f;
  p->f_angle_corne = 10 * kDeg;
  p->f_incidence = 5 * kDeg;
  return p;
}

TEST_F(TriAsy2, DescriptionWritesTwentyNineValuesWithTheTackTextJoinedByUnderscores) {
  t_tri_Asy2 geo(blocComplet());
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  ASSERT_GE(liste.Count(), 3);
  EXPECT_EQ(liste[0], "[GEOASY2");
  const std::string ligne = liste[liste.Count() - 2];
  auto R = [](float v) { return ReelToStrPoint(v); };
  // The margins follow the pole length directly, so the written order is not the index order.
  // Numbers with no exact binary form go through ReelToStrPoint, which keeps the test from fixing
  // their digits.
  const std::string debut = "description=(" + R(10.7f) + "," + R(9.2f) + "," + R(9.7f) + "," +
                            R(3.2f) + ",4.5,7,8," + R(0.6f) + "," + R(1.8f) + ",Bow_Pole," + R(3.4f) + "," +
                            R(0.2f) + ",2," + R(0.1f) + "," + R(0.02f) + ",";
  EXPECT_EQ(ligne.substr(0, debut.size()), debut);
  // 29 values need 28 separators; a comma left in the tack text would make 29.
  EXPECT_EQ(std::count(ligne.begin(), ligne.end(), ','), 28);

  std::string relu = ligne;
  t_ptri_Asy2 p;
  p.DES_InitFromLigneDescription(relu);
  // Reading turns the text into capitals and does not bring the comma back, so the text does not
  // survive a round trip unchanged.
  EXPECT_EQ(p.f_TacksTo, "BOW_POLE");
  EXPECT_EQ(p.f_P4Luff, 14.5f);
  EXPECT_EQ(p.f_P4Area, 80.25f);
  EXPECT_NEAR(p.f_angle_corne, 10 * kDeg, 1e-6);
  EXPECT_NEAR(p.f_twistEcoute, 0.349066f, 1e-6);
  EXPECT_EQ(p.f_CenterLineToSheetPoint, 1.2f);
  EXPECT_EQ(p.f_MaxHoistToSheetPoint, 9.7f);

  // Ten values only. Those that are absent become 0 instead of keeping what the previous read
  // left, as the pole length shows.
  std::string tacks = "description=(1,2,3,4,5,6,7,8,9,A_B)";
  p.DES_InitFromLigneDescription(tacks);
  EXPECT_EQ(p.f_TacksTo, "A_B");
  EXPECT_EQ(p.f_SpinnakerPoleLength, 0);
  // Letters, an empty value and no closing bracket: nothing is thrown, and the unreadable first
  // number becomes 0.
  std::string garbage = "description=(x,,y";
  EXPECT_NO_THROW(p.DES_InitFromLigneDescription(garbage));
  EXPECT_EQ(p.f_MaxHoistToPoleEndOrTackPoint, 0);
}

TEST_F(TriAsy2, DefaultsAndIdentity) {
  t_ptri_Asy2 p;
  EXPECT_EQ(p.nom, "NewAsyGeometry");
  EXPECT_EQ(p.f_marge_Ecoute, 2);
  EXPECT_EQ(p.f_dirEcoute, 0.4f);
  EXPECT_TRUE(p.f_TacksTo.empty());
  t_tri_Asy2 geo;
  EXPECT_EQ(geo.GetGenreElt(), TRIASY2);
  EXPECT_EQ(geo.f_genre, "GEOASY2");
  EXPECT_EQ(geo.NomTypeTriangulation(), "Asymmetrical geometry");
  EXPECT_FALSE(geo.PositionnerSurSupport());
  TStringList refs, internes;
  geo.GetRefElementDependants(refs, false, false, nullptr);
  geo.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Count(), 0);
  // One empty entry, not an empty list, in contrast to the external references.
  EXPECT_EQ(internes.Lines(), std::vector<std::string>{""});

  t_ptri_Asy2 copie;
  copie.TransfererFrom(*blocComplet());
  EXPECT_EQ(copie.f_TacksTo, "Bow,Pole");
  EXPECT_EQ(copie.f_P4Area, 80.25f);
}

// Nine reals, the text, nineteen reals.
INSTANTIATE_TEST_SUITE_P(Asy2, BlockStream,
                         placementcases::Flux<t_ptri_Asy2>(
                             "GEOASY2", std::shared_ptr<const t_ptri_Asy2>(blocComplet()), {kVersion},
                             [](int64_t w) { return 28 * w + 8 + 8; },
                             [](TStream& s, int64_t base, t_ReelTypeEnum rt) {
                               // Skipping the nine leading reals lands on the text, for example 36
                               // bytes on with four-byte reals. The size given above is 28 reals,
                               // plus 8 bytes and the 8 characters of the text.
                               s.SetPosition(base + 9 * int64_t(ReelSize(rt)));
                               EXPECT_EQ(ReadStringFromStream(s), "Bow,Pole");
                             },
                             nullptr),
                         placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Asy2, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_Asy2>(
                             "GEOASY2", "SPI", [] { return std::make_unique<t_tri_Asy2>(blocComplet()); },
                             [](t_tri_Asy2& geo, t_tri_Asy2& source) {
                               // 80.25 is exact in binary, so it can be compared without a
                               // tolerance, while the recalculated triangle needs one.
                               EXPECT_EQ(geo.pTriAsy2().f_P4Area, 80.25f);
                               EXPECT_TRUE(TrianglesProches(geo.Triangle(), source.Triangle(), 1e-6f));
                             })),
                         placementcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Asy2, BlockCutShort,
                         placementcases::CoupesAuxLargeurs<t_ptri_Asy2>("GEOASY2", [] { return blocComplet(); }),
                         placementcases::NomCoupe);

}  // namespace

}  // namespace tri_asy2_test
