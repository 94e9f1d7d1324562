// A chord geometry standing on a support element: a genoa turned onto the front mast
// line, a mainsail behind the aft line, another type in its own place, and the generic
// placement when there is no support.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "placement_fixtures.h"
#include "support/scripted_dialogs.h"

namespace placement_support_test {

using namespace placementtest;

namespace {

constexpr float kTol = 1e-4f;

std::unique_ptr<t_pSupportTriangu> mastDroit() {
  auto b = std::make_unique<t_pSupportTriangu>();
  b->cotes.quete = 0;
  b->cotes.vaCintreMat = 0;
  return b;  // J 3, foot and top 0.1, BAS 1, height 11.1
}

std::unique_ptr<t_ptri_cordes> voile(const std::string& type, float gu, float ch, float bo) {
  auto p = Cordes(gu, ch, bo);
  p->f_RefSupport = "MAT";
  p->f_RefTypeVoile = type;
  return p;
}

// The x of a 2D polyline at the height y, between its points.
float xALaHauteur(const t_polygone_2d& ligne, float y) {
  for (int32_t i = 1; i < ligne.Count(); ++i) {
    const t_vect2 a = ligne.get_element(i - 1), b = ligne.get_element(i);
    if (y >= a[1] && y <= b[1]) return a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
  }
  return NAN;
}

class PlacementSurSupport : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;

  t_tri_Cordes* poser(SceneSupport& scene, std::unique_ptr<t_ptri_cordes> bloc) {
    t_tri_Cordes* geo = scene.ajouter(std::make_unique<t_tri_Cordes>(std::move(bloc)));
    geo->ReInitFromParams(true);
    return geo;
  }
  static t_vect3 place(t_tri_Cordes& geo, const t_vect3& p) { return placementtest::placer(geo.f_position, p); }
};

TEST_F(PlacementSurSupport, GenoaLuffTurnsOntoTheFrontMastLine) {
  SceneSupport scene;  // raked and bent
  auto bloc = voile("GENOA", 10, 9.5f, 3.4f);
  bloc->f_marge_Amure = 0.2f;
  bloc->f_marge_Drisse = 0.3f;
  t_tri_Cordes* geo = poser(scene, std::move(bloc));
  EXPECT_TRUE(geo->f_positionnementGlobal);

  const t_vect3 AT = place(*geo, geo->AncrageAmure());
  const t_vect3 AH = place(*geo, geo->AncrageDrisse());
  EXPECT_TRUE(PointsProches(AT, {0, 0, 0}, kTol));
  EXPECT_NEAR(distance(AT, AH), 10.5f, kTol);
  const t_polygone_2d avant(scene.support->polygoneAvantMat());
  EXPECT_NEAR(AH[0], xALaHauteur(avant, AH[1]), kTol);
  EXPECT_NEAR(AH[2], 0, kTol);
  // The clew stays forward of the mast, in the centre plane.
  const t_vect3 clew = place(*geo, geo->Ecoute());
  EXPECT_NEAR(clew[2], 0, kTol);
  EXPECT_LT(clew[0], 0);
}

TEST_F(PlacementSurSupport, GenoaFollowsTheSupportFrameAndItsFootAngle) {
  auto support = mastDroit();
  support->posi = {0.5f, 0.25f, 0};
  SceneSupport scene(std::move(support));
  auto bloc = voile("GENOA", 8, 7.5f, 3);
  bloc->f_incidence = 10 * kDeg;
  t_tri_Cordes* geo = poser(scene, std::move(bloc));

  const t_vect3 AT = place(*geo, geo->AncrageAmure());
  const t_vect3 AH = place(*geo, geo->AncrageDrisse());
  EXPECT_TRUE(PointsProches(AT, {0.5f, 0.25f, 0}, kTol));
  EXPECT_NEAR(AH[0], 0.5f - 3, kTol);  // on the straight front line, moved with the support
  EXPECT_NEAR(distance(AT, AH), 8, kTol);
  // The foot angle turns the sail about its luff, out of the centre plane.
  const t_vect3 clew = place(*geo, geo->Ecoute());
  EXPECT_NEAR(std::fabs(clew[2]), distance({clew[0], clew[1], 0}, clew), kTol);
  EXPECT_GT(std::fabs(clew[2]), 0.1f);
}

TEST_F(PlacementSurSupport, GenoaLongerThanTheMastTakesTheRakedLineBeyondTheHead) {
  SceneSupport scene;
  t_tri_Cordes* geo = poser(scene, voile("GENOA", 20, 19, 5));
  const double J = 3, q = 0.0174533, L = 20;
  const double x = -J * std::sin(q) + std::sqrt(J * J * std::sin(q) * std::sin(q) - J * J + L * L);
  const t_vect3 Q{float(-J - x * std::sin(q)), float(x * std::cos(q)), 0};
  EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageDrisse()), Q, kTol));
}

TEST_F(PlacementSurSupport, MainsailStandsOnTheAftLineAtBAS) {
  for (const char* type : {"MAINSAIL", "mainsail", "MainSail"}) {
    SCOPED_TRACE(type);
    SceneSupport scene(mastDroit());
    t_tri_Cordes* geo = poser(scene, voile(type, 9, 9.2f, 3.5f));
    EXPECT_TRUE(geo->f_positionnementGlobal);
    EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageAmure()), {-3.1f, 1, 0}, kTol));
    EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageDrisse()), {-3.1f, 10, 0}, kTol));
    // Behind the mast.
    EXPECT_LT(place(*geo, geo->Ecoute())[0], -3.1f - 3);
  }
}

TEST_F(PlacementSurSupport, MainsailBeyondTheMastheadPointsAtItsLastPoint) {
  SceneSupport scene(mastDroit());
  t_tri_Cordes* geo = poser(scene, voile("MAINSAIL", 15, 15, 4));
  // Pointing at the masthead (-3.1, 11.1): straight up the aft line.
  const t_vect3 AH = place(*geo, geo->AncrageDrisse());
  EXPECT_TRUE(PointsProches(AH, {-3.1f, 16, 0}, kTol));
}

TEST_F(PlacementSurSupport, AnotherTypeKeepsItsOwnPositionAndAngles) {
  SceneSupport scene;
  auto bloc = voile("JIB", 10, 9.5f, 3.4f);
  bloc->posi = {1, 2, 0};
  bloc->angles = {0, 0, 0.2f};
  bloc->f_incidence = 0.4f;
  t_tri_Cordes* geo = poser(scene, std::move(bloc));
  t_mat44 attendu;
  MatriceTransformation44({0, 0, 0.2f}, {1, 2, 0}, 1, attendu);
  EXPECT_EQ(geo->f_position, attendu);
  EXPECT_TRUE(geo->f_positionnementGlobal);
}

TEST_F(PlacementSurSupport, WithoutAUsableSupportTheGenericPlacementApplies) {
  struct Cas {
    const char* nom;
    const char* ref;
  };
  const Cas cas[] = {{"no support name", ""}, {"no such element", "NOPE"}, {"not a support", "AUTRE"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SceneSupport scene;
    auto autre = Cordes(5, 5, 2);
    autre->nom = "AUTRE";
    scene.ajouter(std::make_unique<t_tri_Cordes>(std::move(autre)));
    auto bloc = voile("GENOA", 10, 9.5f, 3.4f);
    bloc->f_RefSupport = c.ref;
    bloc->posi = {1, 2, 0};
    bloc->f_incidence = 0.3f;
    t_tri_Cordes* geo = poser(scene, std::move(bloc));

    // The same block placed by the generic placement alone.
    auto seul = voile("GENOA", 10, 9.5f, 3.4f);
    seul->posi = {1, 2, 0};
    seul->f_incidence = 0.3f;
    t_tri_Cordes reference(std::move(seul));
    reference.f_positionnementGlobal = false;
    reference.initPosition();
    EXPECT_EQ(geo->f_position, reference.f_position);
    EXPECT_FALSE(geo->f_positionnementGlobal);
  }
}

}  // namespace

}  // namespace placement_support_test
