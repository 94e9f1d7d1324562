// Genoa geometry, kind 3: the triangle from the stay and track measures, the sheeting
// point and car, the invalid-input paths, the parameter access, the placement on a
// support and the wire figure with its anchorages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/string_list.h"
#include "sail_placement/tri_genois3.h"
#include "support/scripted_dialogs.h"

namespace tri_genois3_test {

using namespace placementtest;
using namespace placementcases;

namespace {

constexpr float kTol = 1e-4f;     // lengths
constexpr float kTolDir = 1e-5f;  // unit vectors
const char* const kMessage = "Genoa(3) geometry calculation error; invalid input.";
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

t_vect3 en3(const t_vect2& v) { return {v[0], v[1], 0}; }
t_vect2 en2(const t_vect3& v) { return {v[0], v[1]}; }
float norme2(const t_vect2& v) { return std::hypot(v[0], v[1]); }
// Distance of P from the line through the origin along d.
float distanceDroite(const t_vect2& d, const t_vect2& P) {
  // The cross product is the area spanned by d and P; divided by the length of d it gives the
  // height of P over the line, without sign. d need not be a unit vector but must not be zero.
  return std::fabs(d[0] * P[1] - d[1] * P[0]) / norme2(d);
}

// The swivel of a stay of length L whose front track end lies a aft of the anchorage and
// b from the swivel, worked in double.
t_vect2 emerillon(double L, double a, double b) {
  // Heron's formula: s is half the perimeter, and twice the area over the base a gives the height
  // h. For 7.4, 3.3 and 7.2, s = 8.95, the area is 11.712 and h = 7.098, so x = -sqrt(54.76 -
  // 50.38) = -2.092. The three lengths must close and a must not be zero, or there is no finite
  // point.
  const double s = (L + a + b) / 2;
  const double h = 2 * std::sqrt(s * (s - L) * (s - a) * (s - b)) / a;
  return {float(-std::sqrt(L * L - h * h)), float(h)};
}

class TriGenois3 : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The triangle

TEST_F(TriGenois3, DefaultsGiveAValidGenoaOnTheStay) {
  t_tri_genois3 geo;
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  const t_triangle t = geo.Triangle();
  const t_vect2 E = geo.EmerillonDrisse();
  const t_vect2 u{E[0] / 7.4f, E[1] / 7.4f};

  EXPECT_TRUE(PointsProches(en3(geo.AncEtai()), {0, 0, 0}, 0));
  EXPECT_NEAR(norme2(E), 7.4f, kTol);
  EXPECT_LT(E[0], 0);  // the swivel lies aft of the anchorage
  EXPECT_NEAR(norme2({E[0] + 3.3f, E[1]}), 7.2f, kTol);
  EXPECT_TRUE(PointsProches(t.amure, {0.1f * u[0], 0.1f * u[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(t.drisse, {E[0] - 0.1f * u[0], E[1] - 0.1f * u[1], 0}, kTol));
  // The clew's position comes from two distances: 3.43 square to the stay here, and 0.25 above the
  // track further down. The two lines at these distances cross at one point.
  EXPECT_NEAR(distanceDroite(u, en2(t.ecoute)), 3.43f, kTol);
  EXPECT_LT(t.ecoute[0], 0);
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.02f, kTol);

  // The track: front end on the deck line, aft end from the anchorage and the swivel.
  const t_vect2 Rav = geo.rail_avant(), Rar = geo.rail_arriere();
  EXPECT_TRUE(PointsProches(en3(Rav), {-3.3f, 0, 0}, kTol));
  EXPECT_NEAR(norme2({Rar[0] - E[0], Rar[1] - E[1]}), 7.42f, kTol);
  // The track is as long as the difference of the two deck measures, 4.25 - 3.3 = 0.95. Circles
  // around the swivel and the front end meet at two points; the next check picks the aft one.
  EXPECT_NEAR(norme2({Rar[0] - Rav[0], Rar[1] - Rav[1]}), 0.95f, kTol);
  EXPECT_LT(Rar[0], Rav[0]);
  // The clew stands at its height above the track line.
  const t_vect2 w{(Rar[0] - Rav[0]) / 0.95f, (Rar[1] - Rav[1]) / 0.95f};
  const t_vect2 C = en2(t.ecoute);
  // The cross product with the unit vector w is a signed height. w runs aft, towards negative x,
  // so a clew above the track gives a negative value: 0.25 of height reads as -0.25.
  EXPECT_NEAR(w[0] * (C[1] - Rav[1]) - w[1] * (C[0] - Rav[0]), -0.25f, kTol);

  const float pos = geo.PosEcouteSurRail();
  EXPECT_GE(pos, 0);
  EXPECT_LE(pos, 1);
  // The car lies on the track where the sheet from the sheeting point through the clew meets it.
  const t_vect2 car = geo.f_posClewSurRail;
  EXPECT_TRUE(
      PointsProches(en3(car), {Rav[0] + pos * 0.95f * w[0], Rav[1] + pos * 0.95f * w[1], 0}, kTol));
  const t_vect2 S = geo.f_clewDirSurLuff;
  // The cross product is zero when S, the clew and the car lie on one line. It is a product of two
  // lengths, hence the looser tolerance.
  EXPECT_NEAR((C[0] - S[0]) * (car[1] - S[1]) - (C[1] - S[1]) * (car[0] - S[0]), 0, 1e-3f);
  // The corners' anchorages: stay anchorage, swivel and car.
  EXPECT_TRUE(PointsProches(geo.AncrageAmure(), {0, 0, 0}, 0));
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), en3(E), 0));
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), en3(car), 0));
  EXPECT_EQ(geo.f_cadenes, (t_vect2{-2.1f, 0}));
  // The sheeting angles are those of the leech with the lines from the track ends.
  const t_vect2 chute{en2(t.drisse)[0] - C[0], en2(t.drisse)[1] - C[1]};
  EXPECT_NEAR(
      geo.AngleChRar(),
      angle_signe_vecteurs_2d(chute, {C[0] - Rar[0], C[1] - Rar[1]}) * 180 / std::numbers::pi,
      1e-3);
  EXPECT_NEAR(
      geo.AngleChRav(),
      angle_signe_vecteurs_2d(chute, {C[0] - Rav[0], C[1] - Rav[1]}) * 180 / std::numbers::pi,
      1e-3);
}

TEST_F(TriGenois3, PublishesTenAnchoragesInOrder) {
  t_tri_genois3 geo;
  const t_triangle t = geo.Triangle();
  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "HeadAnc", "TackAnc",
                                      "TrackFwd", "TrackAft", "TrackTraveler", "Hound"}));
  const t_liste_vect3& points = geo.GetAncragesInduits();
  ASSERT_EQ(points.Count(), 10);
  const t_vect2 E = geo.EmerillonDrisse();
  const t_vect3 attendus[10] = {t.ecoute,
                                t.amure,
                                t.drisse,
                                t.corne,
                                en3(E),
                                {0, 0, 0},
                                en3(geo.rail_avant()),
                                en3(geo.rail_arriere()),
                                en3(geo.f_posClewSurRail),
                                en3(E)};  // no hounds offset: the hounds at the swivel
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_TRUE(PointsProches(points.get_element(i), attendus[i], 1e-6f)) << i;
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(geo.GetRotAncragesInduits().get_element(i), mat44_identite);
}

TEST_F(TriGenois3, SheetingPointIsAFractionOfTheStayOrOfTheLuff) {
  struct Cas {
    int32_t mode;
    float attendu;
  };
  // Measured from the anchorage, mode 0 gives 0.4 * 7.4 = 2.96 of the whole stay. Mode 1 starts at
  // the tack and gives 0.1 + 0.4 * 7.2 = 2.98, as does mode 2 with these default measures.
  const Cas cas[] = {
      {0, 0.4f * 7.4f}, {1, 0.1f + 0.4f * (7.4f - 0.1f - 0.1f)}, {2, 0.1f + 0.4f * 7.2f}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.mode);
    auto bloc = std::make_unique<t_ptri_genois3>();
    bloc->f_angleTireMode = c.mode;
    t_tri_genois3 geo(std::move(bloc));
    const t_vect2 E = geo.EmerillonDrisse();
    const t_vect2 S = geo.f_clewDirSurLuff;
    EXPECT_NEAR(norme2(S), c.attendu, kTol);
    EXPECT_NEAR(distanceDroite(E, S), 0, kTol);
    // Length and distance to the line fit two opposite points; a positive height keeps the one up
    // the stay.
    EXPECT_GT(S[1], 0);
  }
}

// ---- Invalid input

TEST_F(TriGenois3, InvalidInputEndsWithTheFallbackTriangleAndOneMessage) {
  // A track along the stay's direction: its aft end is the front end moved one metre
  // along u, which the swivel sees at this distance.
  const t_vect2 E = emerillon(7.4, 3.3, 7.2);
  // u is about (-0.2828, 0.9592), so one metre along it from (-3.3, 0) ends at (-3.583, 0.959),
  // 6.317 from the swivel. With f_Amure_RailArriere at 4.3 the track is 4.3 - 3.3 = 1 long, so
  // this distance closes the track triangle exactly in the stay's direction.
  const double ux = E[0] / 7.4, uy = E[1] / 7.4;
  const float cParallele = float(std::hypot(-3.3 + ux - E[0], uy - E[1]));

  struct Cas {
    const char* nom;
    float L, a, b, c, arriere;
  };
  // Why each row fails: 7.4 + 3.3 = 10.7 falls short of 12; a track front at 0 leaves the stay
  // triangle without a base; 7.2 + 0.95 = 8.15 falls short of 9; with no swivel distance 7.4 and
  // 3.3 do not meet; in the fifth row the lengths add up but the triangles are flat; in the last
  // the clew's two lines, parallel to stay and track, run side by side without crossing.
  const Cas cas[] = {
      {"no stay triangle", 7.4f, 3.3f, 12, 7.42f, 4.25f},
      {"front end on the anchorage, stay as long as the swivel distance", 7.2f, 0, 7.2f, 7.42f,
       4.25f},
      {"swivel distances break the track triangle", 7.4f, 3.3f, 7.2f, 9, 4.25f},
      {"zero swivel distance", 7.4f, 3.3f, 0, 7.42f, 4.25f},
      {"zero swivel distance, stay on the deck", 7.4f, 7.4f, 0, 1, 8.4f},
      {"track parallel to the stay", 7.4f, 3.3f, 7.2f, cParallele, 4.3f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogues_.clear();
    auto bloc = std::make_unique<t_ptri_genois3>();
    bloc->f_longueur_etais = c.L;
    bloc->f_Amure_RailAvant = c.a;
    bloc->f_EmerillonDrisse_RailAvant = c.b;
    bloc->f_EmerillonDrisse_RailArriere = c.c;
    bloc->f_Amure_RailArriere = c.arriere;
    // Mode 0 with an angle of 0.3 would be converted by a successful computation. A failed one has
    // no triangle to convert against, so both values must survive unchanged for a later attempt.
    bloc->f_ModeCalculCorne = 0;
    bloc->f_angle_corne = 0.3f;
    t_tri_genois3 geo(std::move(bloc));
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(geo.Triangle(), kSecours);
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(dialogues_.entries()[0].kind, RecordingDialogs::Kind::Notice);
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    // The figure stays drawable and the block keeps its gaff values.
    for (int32_t i = 0; i < geo.f_Noeuds.Count(); ++i)
      for (int32_t k = 0; k < 3; ++k)
        EXPECT_TRUE(std::isfinite(geo.f_Noeuds.get_element(i)[k])) << i;
    EXPECT_TRUE(std::isfinite(geo.PosEcouteSurRail()));
    EXPECT_EQ(geo.pTriGenois3().f_ModeCalculCorne, 0);
    EXPECT_EQ(geo.pTriGenois3().f_angle_corne, 0.3f);
    // Reading again computes nothing more.
    geo.Triangle();
    EXPECT_EQ(dialogues_.texts().size(), 1u);
  }
}

TEST_F(TriGenois3, SheetingAnglesStayAfterAFailedComputation) {
  t_tri_genois3 geo;
  const float rar = geo.AngleChRar(), rav = geo.AngleChRav();
  // 12 is more than 7.4 + 3.3, so the stay triangle no longer closes. The two sheeting angles then
  // keep the last valid values instead of falling to 0 or to those of the fallback triangle.
  geo.SetEmerillonDrisse_RailAvant(12);
  EXPECT_FALSE(geo.TrianguValide());
  EXPECT_EQ(geo.AngleChRar(), rar);
  EXPECT_EQ(geo.AngleChRav(), rav);
  geo.SetEmerillonDrisse_RailAvant(7.2f);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 10);
}

TEST_F(TriGenois3, TrackEndsOnOnePointGiveTheCarAtZero) {
  auto bloc = std::make_unique<t_ptri_genois3>();
  bloc->f_Amure_RailArriere = 3.3f;  // zero track length
  // Aft end and front end have the same distances, 3.3 and 7.2, so they coincide. The car position
  // is a fraction of the track length, here 0 / 0, and must come out as 0 in an otherwise valid
  // result.
  bloc->f_EmerillonDrisse_RailArriere = 7.2f;
  t_tri_genois3 geo(std::move(bloc));
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.PosEcouteSurRail(), 0);
}

// ---- Gaff and angles

TEST_F(TriGenois3, OlderGaffValuesAreConvertedOnceKeepingThePeak) {
  auto bloc = std::make_unique<t_ptri_genois3>();
  bloc->f_longueur_corne = 0.8f;
  bloc->f_angle_corne = 0.4f;
  bloc->f_twist_corne = 0.25f;
  bloc->f_ModeCalculCorne = 0;
  t_tri_genois3 geo(std::move(bloc));
  const t_triangle t = geo.Triangle();
  const t_ptri_genois3& p = geo.pTriGenois3();
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  const t_vect3 ancien =
      PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 0.8f, 0.4f, 0.25f, 0);
  EXPECT_TRUE(PointsProches(t.corne, ancien, 1e-5f));

  // The next computation converts nothing more; the saved line carries mode 1.
  const float angle = p.f_angle_corne, twist = p.f_twist_corne;
  // Converting a second time would treat new angles as old ones and move the peak; mode 1 prevents
  // that.
  geo.invalider3D();
  EXPECT_TRUE(PointsProches(geo.Corne(), ancien, 1e-5f));
  EXPECT_EQ(p.f_angle_corne, angle);
  EXPECT_EQ(p.f_twist_corne, twist);
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  std::string ligne = liste[liste.Count() - 2];
  t_ptri_genois3 relu;
  relu.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(relu.f_ModeCalculCorne, 1);
}

TEST_F(TriGenois3, FootAndHeadAnglesAreGivenInDegrees) {
  t_tri_genois3 geo;
  geo.UpdateAngleBordure(30);
  EXPECT_NEAR(geo.incidence(), 30 * kDeg, 1e-7);
  EXPECT_NEAR(geo.angleBo(), 30 * kDeg, 1e-7);
  // The foot angle is also stored as the incidence in the block, so setting the element up again
  // from its parameters does not lose it.
  geo.ReInitFromParams(true);
  EXPECT_NEAR(geo.angleBo(), 30 * kDeg, 1e-7);
  geo.UpdateAngleTetiere(10);
  EXPECT_NEAR(geo.Twist_corne(), 10 * kDeg, 1e-7);
  float longueur = 0, angle = 1, twist = 0;
  geo.GetInfosTetieres(longueur, angle, twist);
  EXPECT_EQ(longueur, 0.02f);
  EXPECT_EQ(angle, 0);
  EXPECT_NEAR(twist, 10 * kDeg, 1e-7);
}

// ---- Parameter access

TEST_F(TriGenois3, IndexedPropertiesReadAndWriteTheirFields) {
  t_tri_genois3 geo;
  t_ptri_genois3& p = geo.pTriGenois3();
  // The position in this table is the property index. Slots 0 and 16 hold no float field, so the
  // loop skips 16 and the checks further down cover 0.
  float* const champs[18] = {nullptr,
                             &p.f_Amure_RailAvant,
                             &p.f_Amure_RailArriere,
                             &p.f_EmerillonDrisse_RailAvant,
                             &p.f_EmerillonDrisse_RailArriere,
                             &p.f_longueur_etais,
                             &p.f_Lp,
                             &p.f_hauteur_ecoute,
                             &p.f_marge_Amure,
                             &p.f_marge_Drisse,
                             &p.f_Amure_BasHaubans,
                             &p.f_longueur_corne,
                             &p.f_angle_corne,
                             &p.f_twist_corne,
                             &p.f_incidence,
                             &p.f_AngleTire,
                             nullptr,
                             &p.f_CapelageToEmerillon};
  geo.BeginUpdate();
  for (int32_t i = 1; i <= 17; ++i) {
    if (champs[i] == nullptr) continue;
    geo.SetByIndex(i, 100.0f + float(i));
    EXPECT_EQ(*champs[i], 100.0f + float(i)) << i;
    EXPECT_EQ(geo.GetByIndex(i), 100.0f + float(i)) << i;
  }
  geo.SetIntByIndex(t_tri_genois3::kAngleTireMode, 0);
  EXPECT_EQ(p.f_angleTireMode, 0);
  EXPECT_EQ(geo.angleTireMode(), 0);
  geo.SetangleTireMode(3);
  EXPECT_EQ(p.f_angleTireMode, 3);
  // Outside the table, or of the other type: reads 0, stores nothing.
  EXPECT_EQ(geo.GetByIndex(0), 0);
  EXPECT_EQ(geo.GetByIndex(18), 0);
  EXPECT_EQ(geo.GetByIndex(t_tri_genois3::kAngleTireMode), 0);
  EXPECT_EQ(geo.GetIntByIndex(t_tri_genois3::kLp), 0);
  // An integer write to a float property is dropped: f_Lp keeps the 106 it got from index 6 of the
  // loop.
  geo.SetIntByIndex(t_tri_genois3::kLp, 7);
  EXPECT_EQ(p.f_Lp, 106);
  EXPECT_EQ(geo.Lp(), 106);
  EXPECT_EQ(geo.CapelageToEmerillon(), 117);
  geo.EndUpdate();
}

TEST_F(TriGenois3, AWriteRecomputesAtOnceOutsideABracket) {
  t_tri_genois3 geo;
  geo.Triangle();
  geo.SetLp(3);
  EXPECT_FALSE(geo.initOk());
  EXPECT_NEAR(distanceDroite(geo.EmerillonDrisse(), en2(geo.Ecoute())), 3, kTol);
}

TEST_F(TriGenois3, ScaleElemScalesTheLengthsAndThePositionOnly) {
  auto bloc = std::make_unique<t_ptri_genois3>();
  bloc->f_CapelageToEmerillon = 0.3f;
  bloc->f_angle_corne = 0.2f;
  bloc->posi = {1, 2, 3};
  t_tri_genois3 geo(std::move(bloc));
  // Copied by value, since pTriGenois3() refers to the live block that ScaleElem is about to
  // change.
  const t_ptri_genois3 avant = geo.pTriGenois3();
  const t_triangle triAvant = geo.Triangle();

  geo.ScaleElem(2, nullptr);
  const t_ptri_genois3& p = geo.pTriGenois3();
  for (auto champ :
       {&t_ptri_genois3::f_longueur_corne, &t_ptri_genois3::f_Amure_RailAvant,
        &t_ptri_genois3::f_Amure_RailArriere, &t_ptri_genois3::f_EmerillonDrisse_RailAvant,
        &t_ptri_genois3::f_EmerillonDrisse_RailArriere, &t_ptri_genois3::f_longueur_etais,
        &t_ptri_genois3::f_marge_Amure, &t_ptri_genois3::f_marge_Drisse,
        &t_ptri_genois3::f_CapelageToEmerillon, &t_ptri_genois3::f_hauteur_ecoute,
        &t_ptri_genois3::f_Lp, &t_ptri_genois3::f_Amure_BasHaubans})
    EXPECT_EQ(p.*champ, 2 * (avant.*champ));
  for (auto champ : {&t_ptri_genois3::f_angle_corne, &t_ptri_genois3::f_twist_corne,
                     &t_ptri_genois3::f_incidence, &t_ptri_genois3::f_AngleTire})
    EXPECT_EQ(p.*champ, avant.*champ);
  EXPECT_EQ(p.f_angleTireMode, 1);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  const t_triangle triApres = geo.Triangle();
  EXPECT_TRUE(
      PointsProches(triApres.ecoute, {2 * triAvant.ecoute[0], 2 * triAvant.ecoute[1], 0}, 2e-4f));

  geo.ScaleElem(0.5f, &geo);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(p.f_longueur_etais, 7.4f);
}

INSTANTIATE_TEST_SUITE_P(Genois3, SupportReference,
                         ::testing::Values(placementcases::Support<t_tri_genois3>(
                             "G3",
                             [] {
                               auto bloc = std::make_unique<t_ptri_genois3>();
                               bloc->nom = "G3";
                               return std::make_unique<t_tri_genois3>(std::move(bloc));
                             },
                             [](t_tri_genois3& geo) { return geo.pTriGenois3().f_RefSupport; })));

TEST_F(TriGenois3, ACopyStartsStaleAndComputesTheSameTriangle) {
  auto bloc = std::make_unique<t_ptri_genois3>();
  bloc->f_Lp = 3.1f;
  t_tri_genois3 source(std::move(bloc));
  const t_triangle t = source.Triangle();
  auto copie = source.get_copy();
  auto* geo = dynamic_cast<t_tri_genois3*>(copie.get());
  ASSERT_NE(geo, nullptr);
  EXPECT_FALSE(geo->initOk());
  EXPECT_NE(geo->pTri(), source.pTri());
  EXPECT_EQ(geo->f_genre, "GEOGENOA");
  EXPECT_EQ(geo->GetGenreElt(), TRIGE3);
  EXPECT_EQ(geo->NomTypeTriangulation(), "Genoa geometry");
  EXPECT_EQ(geo->f_positionnementGlobal, source.f_positionnementGlobal);
  EXPECT_EQ(geo->Triangle(), t);
}

// ---- Wire figure

TEST_F(TriGenois3, WireFigureWithoutSupportIsInLocalPoints) {
  auto bloc = std::make_unique<t_ptri_genois3>();
  bloc->posi = {1, 2, 0};
  bloc->angles = {0, 0.3f, 0};
  bloc->f_CapelageToEmerillon = 0.5f;
  t_tri_genois3 geo(std::move(bloc));
  const t_liste_vect3& noeuds = geo.Noeuds();
  // The position and angle set above are not in the nodes: without a support they stay in local
  // coordinates and the element matrix remains to be applied.
  EXPECT_FALSE(geo.f_positionnementGlobal);
  const t_triangle t = geo.Triangle();
  const t_vect2 E = geo.EmerillonDrisse(), A = geo.AncEtai(), Rar = geo.rail_arriere(),
                Rav = geo.rail_avant(), K = geo.f_cadenes;
  const t_vect2 C = en2(t.ecoute);
  // A third of the distance from the clew to the nearer track end, used as one length for both
  // sheet direction marks at nodes 12 and 13, which therefore stop short of the clew.
  const float d =
      std::min(norme2({C[0] - Rar[0], C[1] - Rar[1]}), norme2({C[0] - Rav[0], C[1] - Rav[1]})) / 3;
  auto vers = [&](const t_vect2& P, const t_vect2& Q, float k) {
    const float l = norme2({Q[0] - P[0], Q[1] - P[1]});
    return t_vect3{P[0] + k * (Q[0] - P[0]) / l, P[1] + k * (Q[1] - P[1]) / l, 0};
  };
  const t_vect2 u{E[0] / 7.4f, E[1] / 7.4f};
  // Several marks are shares of the 7.4 stay: node 14 is a tenth, 0.74, aft on the deck, and nodes
  // 16 and 17 lie 0.074 to either side of the swivel, square to the stay. Node 15 is the 0.5
  // offset beyond the swivel, and node 9 is 5 % of the way from the chainplate to the swivel.
  const t_vect3 attendus[18] = {t.ecoute,
                                t.corne,
                                t.drisse,
                                t.amure,
                                en3(E),
                                en3(A),
                                en3(Rar),
                                en3(Rav),
                                en3(K),
                                {K[0] + 0.05f * (E[0] - K[0]), K[1] + 0.05f * (E[1] - K[1]), 0},
                                en3(geo.f_posClewSurRail),
                                en3(geo.f_clewDirSurLuff),
                                vers(Rar, C, d),
                                vers(Rav, C, d),
                                {-0.74f, 0, 0},
                                {E[0] + 0.5f * u[0], E[1] + 0.5f * u[1], 0},
                                {E[0] - 0.074f * u[1], E[1] + 0.074f * u[0], 0},
                                {E[0] + 0.074f * u[1], E[1] - 0.074f * u[0], 0}};
  // At least, not exactly, 18: the default chainplate adds the nodes of a dashed line after these.
  ASSERT_GE(noeuds.Count(), 18);
  for (int32_t i = 0; i < 18; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), attendus[i], kTol)) << i;
  EXPECT_NEAR(distance(noeuds.get_element(16), noeuds.get_element(17)), 7.4f / 50, kTol);

  // Pairs of node numbers, so the order of the nodes above must not change alone. In turn they
  // join head to swivel, tack to anchorage, the track ends, car to clew, the two sheet marks, the
  // deck mark, swivel to hounds and the crossbar at the swivel.
  const std::vector<std::vector<int32_t>> lignes = {{2, 4},  {3, 5},  {6, 7},  {10, 0}, {6, 12},
                                                    {7, 13}, {5, 14}, {4, 15}, {16, 17}};
  ASSERT_GE(geo.f_Mailles.Count(), 9);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(rangee(geo.f_Mailles, i), lignes[size_t(i)]) << i;
  // The hounds are published where node 15 stands.
  EXPECT_TRUE(PointsProches(geo.GetAncragesInduits().get_element(9), attendus[15], 1e-6f));
}

TEST_F(TriGenois3, DashedChainplateLineOnlyOffTheAnchorage) {
  t_tri_genois3 geo;
  const t_liste_vect3& noeuds = geo.Noeuds();
  // Nineteen more nodes: the chainplate, then for each of nine dashes its end and the start of the
  // next one. The last of them starts no dash.
  ASSERT_EQ(noeuds.Count(), 18 + 19);
  ASSERT_EQ(geo.f_Mailles.Count(), 9 + 9);
  const t_vect2 E = geo.EmerillonDrisse(), K = geo.f_cadenes;
  const float total = norme2({E[0] - K[0], E[1] - K[1]});
  EXPECT_TRUE(PointsProches(noeuds.get_element(18), en3(K), 0));
  // The first dash is 5 % of the distance and each next one 0.7 of the one before, so the ninth is
  // about 0.29 %. Nine dashes and eight gaps of 1 % cover some 24 % of the line.
  float tiret = 0.05f * total;
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const std::vector<int32_t> ligne = rangee(geo.f_Mailles, 9 + i);
    ASSERT_EQ(ligne.size(), 2u);
    EXPECT_EQ(ligne[0], 18 + 2 * i);
    EXPECT_EQ(ligne[1], 19 + 2 * i);
    EXPECT_NEAR(distance(noeuds.get_element(ligne[0]), noeuds.get_element(ligne[1])), tiret, kTol);
    if (i > 0) {  // the gap before each dash
      EXPECT_NEAR(distance(noeuds.get_element(ligne[0] - 1), noeuds.get_element(ligne[0])),
                  0.01f * total, kTol);
    }
    tiret *= 0.7f;
  }

  auto bloc = std::make_unique<t_ptri_genois3>();
  // With the chainplate on the anchorage the dashed line would lie on the stay, so neither its
  // nodes nor its lines are made.
  bloc->f_Amure_BasHaubans = 0;
  t_tri_genois3 sansCadenes(std::move(bloc));
  EXPECT_EQ(sansCadenes.Noeuds().Count(), 18);
  EXPECT_EQ(sansCadenes.f_Mailles.Count(), 9);
}

// ---- On a support

class TriGenois3Support : public TriGenois3 {
protected:
  static std::unique_ptr<t_ptri_genois3> surMat() {
    auto b = std::make_unique<t_ptri_genois3>();
    b->f_RefSupport = "MAT";
    return b;
  }
  static t_vect3 placer(const t_tri_genois3& geo, const t_vect3& p) {
    // The qualified name is needed: inside the class, placer alone finds this member, which hides
    // the namespace function.
    return placementtest::placer(geo.f_position, p);
  }
};

TEST_F(TriGenois3Support, HoundsGoOntoTheFrontMastLine) {
  SceneSupport scene;  // raked and bent
  auto bloc = surMat();
  bloc->f_CapelageToEmerillon = 0.6f;
  bloc->f_incidence = 0.2f;
  auto* geo = scene.ajouter(std::make_unique<t_tri_genois3>(std::move(bloc)));
  // Placement is worked out again after the element has joined the scene, where the name MAT can
  // be resolved.
  geo->ReInitFromParams(true);
  EXPECT_TRUE(geo->f_positionnementGlobal);
  const t_liste_vect3& noeuds = geo->Noeuds();

  const t_vect3 capelage = noeuds.get_element(15);
  EXPECT_NEAR(distance(capelage, {0, 0, 0}), 7.4f + 0.6f, kTol);
  EXPECT_NEAR(capelage[2], 0, kTol);
  const t_polygone_2d avant(scene.support->polygoneAvantMat());
  EXPECT_NEAR(avant.distanceSegmentLePlusProche(en2(capelage)), 0, 1e-3f);

  // Every point of the figure and every anchorage carries the placement.
  const t_triangle t = geo->Triangle();
  EXPECT_TRUE(PointsProches(noeuds.get_element(0), placer(*geo, t.ecoute), 1e-5f));
  EXPECT_TRUE(PointsProches(noeuds.get_element(2), placer(*geo, t.drisse), 1e-5f));
  EXPECT_TRUE(
      PointsProches(geo->GetAncragesInduits().get_element(0), placer(*geo, t.ecoute), 1e-5f));
  EXPECT_TRUE(PointsProches(geo->GetAncragesInduits().get_element(9), capelage, 0));
  EXPECT_TRUE(PointsProches(geo->GetAncragesInduits().get_element(5), {0, 0, 0}, kTol));
  // The foot angle turns the clew out of the centre plane about the luff.
  EXPECT_GT(std::fabs(noeuds.get_element(0)[2]), 0.1f);
  EXPECT_NEAR(noeuds.get_element(2)[2], 0, kTol);
}

TEST_F(TriGenois3Support, AStayBeyondTheMastTakesTheRakedLineRoot) {
  struct Cas {
    const char* nom;
    float L;
    double x;  // distance up the raked line from the front of the mast foot
  };
  const double J = 3, quete = 0.0174533;
  const double R = 40;
  // A point x up the raked line is (-J - x sin q, x cos q), q being the rake. Setting its distance
  // from the origin to R gives x^2 + 2 J x sin q + J^2 - R^2 = 0, whose positive root this is:
  // about 39.8 for R = 40.
  const double xLoin =
      -J * std::sin(quete) + std::sqrt(J * J * std::sin(quete) * std::sin(quete) - J * J + R * R);
  // A stay of 2 is shorter than J = 3 and reaches no point of the line; the expected aim is then a
  // point 100000 up it, in practice the direction of the line itself.
  const Cas cas[] = {{"past the masthead", 40, xLoin}, {"short of the mast", 2, 100000}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SceneSupport scene;
    auto bloc = surMat();
    bloc->f_longueur_etais = c.L;
    // These measures follow the stay length so that both triangles close in each row. For L = 2
    // they are 2, 1, 1.8 for the stay and 1.8, 0.5, 1.9 for the track.
    bloc->f_EmerillonDrisse_RailAvant = c.L - 0.2f;
    bloc->f_Amure_RailAvant = 1;
    bloc->f_Amure_RailArriere = 1.5f;
    bloc->f_EmerillonDrisse_RailArriere = c.L - 0.1f;
    bloc->f_Lp = 0.5f;
    auto* geo = scene.ajouter(std::make_unique<t_tri_genois3>(std::move(bloc)));
    geo->ReInitFromParams(true);
    ASSERT_TRUE(geo->TrianguValide());
    const t_vect2 Q{float(-J - c.x * std::sin(quete)), float(c.x * std::cos(quete))};
    const t_vect3 emerillon = placer(*geo, en3(geo->EmerillonDrisse()));
    // The stay points at Q.
    const float l = norme2(Q);
    EXPECT_NEAR(emerillon[0] / c.L, Q[0] / l, kTolDir);
    EXPECT_NEAR(emerillon[1] / c.L, Q[1] / l, kTolDir);
  }
}

TEST_F(TriGenois3Support, AMissingOrWrongSupportGivesTheGenericPlacement) {
  SceneSupport scene;
  auto bloc = surMat();
  // No element of this name exists in the scene, so the support is passed over without a message
  // and the element's own position applies: x = 1 in the matrix.
  bloc->f_RefSupport = "AUTRE";
  bloc->posi = {1, 0, 0};
  auto* geo = scene.ajouter(std::make_unique<t_tri_genois3>(std::move(bloc)));
  geo->ReInitFromParams(true);
  EXPECT_TRUE(geo->f_positionnementGlobal);
  EXPECT_EQ(geo->f_position[3], 1);
  EXPECT_TRUE(dialogues_.entries().empty());

  auto autre = std::make_unique<t_ptri_genois3>();
  autre->nom = "PASUNSUPPORT";
  scene.ajouter(std::make_unique<t_tri_genois3>(std::move(autre)));
  // This name does exist, but belongs to a genoa and not to a support. The block is written
  // directly, so ReInitFromParams is called to act on the change.
  geo->pTriGenois3().f_RefSupport = "PASUNSUPPORT";
  geo->ReInitFromParams(true);
  EXPECT_EQ(geo->f_position[3], 1);
}

}  // namespace

}  // namespace tri_genois3_test
