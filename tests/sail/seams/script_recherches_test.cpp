// The radial, star and parallel seam searches of a cutting script on the root zone of
// the flat test sail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "script_pose_fixture.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_recherches_test {

using zone_plate_fixture::ZonePlate;

// Runs the seam searches of a cutting script on a real zone and checks the geometry of what they
// return. A test typically fills the block's fields, calls Reference() to compute what the
// searches start from, runs one search and inspects the seam's two ends, or its absence. The
// wrappers here ask for the inner outline and corners at the zone's current seam count, so both
// describe the same state of the zone. A returned seam belongs to the caller and is not part of
// the zone until a test passes it to ajouter_couture.
struct Pose : script_pose_fixture::PoseScript {
  using PoseScript::PoseScript;
  std::unique_ptr<t_couture> Radiale(int32_t n = 0) {
    const int32_t N = z.zone->NbCoutures();
    return zone_coutures::Script_RechercherCoutureRadiale(
        *z.zone, ref, corr, *b, n, zone_contours_panneaux::get_contour_interne(*z.zone, N),
        zone_contours_panneaux::get_coins_interne(*z.zone, N));
  }
  // The search reports through redresse as well as through the returned seam, so the caller has to
  // supply the flag.
  std::unique_ptr<t_couture> Parallele(bool& redresse, int32_t n = 0) {
    const int32_t N = z.zone->NbCoutures();
    return zone_coutures::Script_RechercherCoutureParallele(
        *z.zone, ref, corr, *b, n, zone_contours_panneaux::get_contour_interne(*z.zone, N),
        zone_contours_panneaux::get_coins_interne(*z.zone, N), redresse);
  }
};

t_vect2 Extremite(t_couture& c, float t) { return Script_ExtremiteCouture(c, t); }

// Distance of X from the line through A and B.
float DistanceDroite(const t_vect2& A, const t_vect2& B, const t_vect2& X) {
  // The cross product of AB and AX divided by the length of AB. For A (0,0), B (2,0) and X (1,3)
  // that is |2 * 3 - 0 * 1| / 2 = 3. The line is taken as endless, not as a segment, and A and B
  // must differ: otherwise 0 / 0 gives NaN.
  const t_vect2 u{B[0] - A[0], B[1] - A[1]};
  const float n = std::sqrt(u[0] * u[0] + u[1] * u[1]);
  return std::fabs(u[0] * (X[1] - A[1]) - u[1] * (X[0] - A[0])) / n;
}

TEST(ScriptRadiale, CountModeWithOnePanelLeftOrNoneGivesNoSeam) {
  // The values are panels still to lay out of 3, so the seam numbers passed below are 2, 3 and 5.
  // A seam separates two panels, hence one remaining panel needs none.
  for (int32_t restants : {1, 0, -2}) {
    SCOPED_TRACE(restants);
    Pose p(TD_RadialBG);
    p.b->f_typeSeparationZone = 2;
    p.b->f_nombrePanneauDansZone = 3;
    p.Reference();
    EXPECT_FALSE(p.Radiale(3 - restants));
  }
}

TEST(ScriptRadiale, WidthAndCountModesFanFromTheStartCorner) {
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Pose p(TD_RadialBG);
    p.b->f_typeSeparationZone = mode;
    // Width and count are both filled in, so the same block serves either mode and only
    // f_typeSeparationZone changes between the passes.
    p.b->f_largeurPanneau = 1.0f;
    p.b->f_nombrePanneauDansZone = 4;
    p.b->f_recouvrement = 0.02f;
    p.b->f_DroitFilAvantCouture = false;
    p.b->f_VariableRecouvrement = "recou";
    p.b->f_SeamsLinearMassKGpM = 0.3f;
    p.Reference();
    auto c = p.Radiale();
    ASSERT_TRUE(c);
    EXPECT_EQ(p.z.zone->NbCoutures(), 0);  // not added by the search
    // The first seam converges on the reference point itself (no centre offsets).
    const t_vect2 P = p.ref.f_point;
    // Measured against the endless line through both ends, so the seam need not itself reach P,
    // only aim at it.
    EXPECT_LT(DistanceDroite(Extremite(*c, 0), Extremite(*c, 1), P), 1e-2f);
    EXPECT_FLOAT_EQ(c->f_recouvrement, 0.02f);
    EXPECT_FALSE(c->f_DroitFilAvant);
    EXPECT_EQ(c->f_VariableRecouvrement, "recou");
    // The search also writes its convergence points back into the block; without offsets both are
    // the reference point.
    EXPECT_EQ(p.b->f_PtConvergenceScript, P);
    EXPECT_EQ(p.b->f_PtConvergenceScript2, P);
  }
}

TEST(ScriptRadiale, EdgeDivisionWithNothingLeftGivesNoSeam) {
  Pose p(TD_RadialBG);
  p.b->f_typeSeparationZone = 3;
  p.b->f_nombreDivisionEdge = 1;  // one piece: no inner position
  p.Reference();
  EXPECT_FALSE(p.Radiale());
  EXPECT_EQ(p.b->f_liste_Ext_Cout_radiales_div_edge2.Count(), 0);
}

TEST(ScriptRadiale, EdgeDivisionPositionsFollowTheProgression) {
  for (float e : {1.0f, 1.5f}) {
    SCOPED_TRACE(e);
    Pose p(TD_RadialBG);
    p.b->f_nombreDivisionEdge = 4;
    p.b->f_panelWidthEvolution = e;
    p.Reference();
    const int32_t N = p.z.zone->NbCoutures();
    // The last argument selects the list that is filled: 2 goes with the edge2 list read here, 1
    // with the edge1 list in the circle test below.
    zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(
        *p.z.zone, p.ref, *p.b, zone_contours_panneaux::get_contour_interne(*p.z.zone, N), 0, 2);
    const t_liste_vect2& L = p.b->f_liste_Ext_Cout_radiales_div_edge2;
    // Four pieces have three inner boundaries.
    ASSERT_EQ(L.Count(), 3);
    // Piece lengths along a straight flat edge: equal, or growing by the evolution.
    auto d = [&](int32_t i, int32_t j) {
      const t_vect2 a = L.get_element(i), b = L.get_element(j);
      return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]));
    };
    // The three positions bound the second and third pieces. With an evolution of 1.5 the pieces
    // run 1, 1.5, 2.25, so the ratio is 2.25 / 1.5 = 1.5.
    EXPECT_NEAR(d(1, 2) / d(0, 1), e, 0.02f * e);
    // Start and end of the edge are added on request; later seams add nothing.
    p.b->f_liste_Ext_Cout_radiales_div_edge2.vider();
    p.b->f_AddCoutStart = p.b->f_AddCoutEnd = true;
    zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(
        *p.z.zone, p.ref, *p.b, zone_contours_panneaux::get_contour_interne(*p.z.zone, N), 0, 2);
    EXPECT_EQ(L.Count(), 5);
    zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(
        *p.z.zone, p.ref, *p.b, zone_contours_panneaux::get_contour_interne(*p.z.zone, N), 1, 2);
    // Seam number 0 again, but with 3 as last argument: the edge2 list must keep its five entries.
    zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(
        *p.z.zone, p.ref, *p.b, zone_contours_panneaux::get_contour_interne(*p.z.zone, N), 0, 3);
    EXPECT_EQ(L.Count(), 5);
  }
}

TEST(ScriptRadiale, EdgeDivisionOnAnOutlineWithoutSharpTurnsStopsAfterOneTurn) {
  Pose p(TD_RadialBG);
  p.b->f_nombreDivisionEdge = 2;
  // The reference is written by hand instead of calling Reference(), so that its two points lie on
  // the circle built below.
  p.ref.f_polygone->Ajouter({1, 0});
  p.ref.f_polygone->Ajouter({0, 1});
  t_polygone_2d cercle;
  // Steps of 0.1745329 rad are 10 degrees, so point 36 closes the circle on point 0. No vertex
  // turns by more than about 10 degrees, which leaves no corner at which a walk along the edge
  // could end.
  for (int32_t i = 0; i <= 36; ++i)
    cercle.Ajouter({std::cos(float(i) * 0.1745329f), std::sin(float(i) * 0.1745329f)});
  zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(*p.z.zone, p.ref, *p.b, cercle, 0, 1);
  EXPECT_EQ(p.b->f_liste_Ext_Cout_radiales_div_edge1.Count(), 1);
}

TEST(ScriptEtoile, TheFirstStepGivesOneSeamThenTwoAroundTheRay) {
  Pose p(TD_PatchEtoileBG);
  p.b->f_largeurPanneau = 0.4f;
  p.b->f_recouvrement = 0.05f;
  p.Reference();
  std::unique_ptr<t_couture> c1, c2;
  zone_coutures::Script_RechercherCouturesEtoiles_old(*p.z.zone, p.ref, p.corr, *p.b, 0, c1, c2);
  EXPECT_FALSE(c1);
  ASSERT_TRUE(c2);
  // The block asks for an overlap of 0.05, yet the star seam carries none.
  EXPECT_FLOAT_EQ(c2->f_recouvrement, 0.0f);
  // The second step needs the first seam in the zone. The move leaves c2 empty, and the next
  // search fills it again.
  p.z.zone->ajouter_couture(std::move(c2));
  p.ref.f_nouveauBloc = false;
  p.Reference();
  zone_coutures::Script_RechercherCouturesEtoiles_old(*p.z.zone, p.ref, p.corr, *p.b, 1, c1, c2);
  ASSERT_TRUE(c1);
  ASSERT_TRUE(c2);
  // Both seams close a wedge: they meet at the ray's far crossing, and open apart.
  float dmin = 1e9f, dmax = 0;
  // Which end of a seam comes first is not assumed: all four pairings are measured, the smallest
  // being the shared tip and the largest the opening.
  for (float t1 : {0.0f, 1.0f})
    for (float t2 : {0.0f, 1.0f}) {
      const t_vect2 a = Extremite(*c1, t1), b = Extremite(*c2, t2);
      const float d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]));
      dmin = std::min(dmin, d), dmax = std::max(dmax, d);
    }
  EXPECT_LT(dmin, 1e-3f);
  EXPECT_GT(dmax, 0.3f);
  EXPECT_FLOAT_EQ(c1->f_recouvrement, 0.0f);
}

TEST(ScriptParallele, WidthModeLaysTheSeamOneWidthBeyondTheReference) {
  Pose p(TD_HorizontalHB);
  p.b->f_largeurPanneau = 0.8f;
  p.Reference();
  bool redresse = false;
  auto c = p.Parallele(redresse);
  ASSERT_TRUE(c);
  EXPECT_TRUE(redresse);
  const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
  // Checking both ends gives the distance and the direction at once: equal distances on the same
  // side mean a parallel seam.
  EXPECT_NEAR(DistanceDroite(R0, R1, Extremite(*c, 0)), 0.8f, 1e-3f);
  EXPECT_NEAR(DistanceDroite(R0, R1, Extremite(*c, 1)), 0.8f, 1e-3f);
}

TEST(ScriptParallele, FibreScriptsWithoutAFibrePlanKeepTheReferenceDirection) {
  Pose p(TD_HorizontalHB);
  p.b->f_largeurPanneau = 0.8f;
  p.b->f_listeScriptStringVizadUsed.Add("fibre");
  p.Reference();
  bool redresse = false;
  auto c = p.Parallele(redresse);
  ASSERT_TRUE(c);
  const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
  // Only the equality of the two distances is tested here, since the point is the direction and
  // not the width.
  EXPECT_NEAR(DistanceDroite(R0, R1, Extremite(*c, 0)), DistanceDroite(R0, R1, Extremite(*c, 1)), 1e-3f);
}

TEST(ScriptParallele, CountModeCorrectsTheWidthOrStopsOnTheLastPanel) {
  Pose p(TD_HorizontalHB);
  testsupport::ScriptedDialogs dialogs;
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 3;
  p.Reference();
  bool redresse = false;
  // Seam number 2 of 3 panels leaves a single panel, so there is nothing to separate.
  EXPECT_FALSE(p.Parallele(redresse, 2));
  auto c = p.Parallele(redresse, 0);
  ASSERT_TRUE(c);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);  // the trial seam was removed
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
  // The trial seam lies one third of the panel width out; its measured panel width A
  // corrects the width to w * w / A.
  const float w = zone_panneaux::LargeurPanneau(*p.z.zone, 0, &p.ref, 0, "") / 3;
  // A second zone repeats the trial in width mode, so A is measured without disturbing the zone
  // under test.
  Pose essai(TD_HorizontalHB);
  essai.b->f_largeurPanneau = w;
  essai.Reference();
  auto t = essai.Parallele(redresse);
  ASSERT_TRUE(t);
  essai.z.zone->ajouter_couture(std::move(t));
  const float A = zone_panneaux::LargeurPanneau(*essai.z.zone, 0, &essai.ref, 0, "");
  ASSERT_GT(A, 0.0f);
  const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
  EXPECT_NEAR(DistanceDroite(R0, R1, Extremite(*c, 0)), w * w / A, 2e-3f);
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(ScriptParallele, ATurnedFirstSeamMissingTheReferenceIsAnchoredBeyondItsEnd) {
  using namespace script_recherche;
  for (float angle : {0.4f, -0.4f}) {
    SCOPED_TRACE(angle);
    Pose p(TD_HorizontalHB);
    p.b->f_largeurPanneau = 0.3f;
    p.b->f_decallageScript = angle;
    p.Reference();
    const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
    // The offset m and the seam direction u are turned by the same angle, so the expected seam
    // stays square to its offset when the reference direction is square to R0R1.
    const t_vect2 m = Rot(Mul(Unit(p.ref.f_direction), 0.3f), -angle), u = Rot(Sub(R1, R0), -angle);
    const t_vect2 a = Add(p.ref.f_point, m);
    // The signs tell on which side of the seam line through a the reference ends lie. For 0.2 and
    // 0.5 the product is positive and R1 is farther, so the anchor moves to R1; for -0.1 and 0.5
    // the line crosses the reference and a stays.
    const float c0 = Cross(u, Sub(R0, a)), c1 = Cross(u, Sub(R1, a));
    const bool audela = c0 * c1 > 0 && std::fabs(c1) > std::fabs(c0);
    bool redresse = false;
    auto c = p.Parallele(redresse);
    ASSERT_TRUE(c);
    const t_vect2 attendu = audela ? Add(R1, m) : a;
    EXPECT_LT(DistanceDroite(Extremite(*c, 0), Extremite(*c, 1), attendu), 2e-3f);
    // The cross product of two unit vectors is the sine of their angle; its absolute value ignores
    // which end comes first.
    EXPECT_NEAR(std::fabs(Cross(Unit(Sub(Extremite(*c, 1), Extremite(*c, 0))), Unit(u))), 0.0f, 1e-3f);
  }
}

TEST(ScriptParallele, NoCrossingOrNoReferenceGivesNoSeam) {
  Pose p(TD_HorizontalHB);
  // A width far beyond the sail puts the seam line where it meets no outline.
  p.b->f_largeurPanneau = 1000;
  p.Reference();
  bool redresse = false;
  EXPECT_FALSE(p.Parallele(redresse));
  Pose q(TD_HorizontalHB);
  EXPECT_FALSE(q.Parallele(redresse));  // empty reference
  Pose r(TD_RadialBG);
  EXPECT_FALSE(r.Radiale());
  // Degenerate outlines give no seam.
  Pose d(TD_RadialBG);
  d.Reference();
  // Two points enclose no area. The reference is valid in both calls, so the outline alone is what
  // prevents a seam.
  t_polygone_2d segment;
  segment.Ajouter({0, 0});
  segment.Ajouter({1, 0});
  EXPECT_FALSE(zone_coutures::Script_RechercherCoutureRadiale(*d.z.zone, d.ref, d.corr, *d.b, 0, segment, segment));
  Pose e(TD_HorizontalHB);
  e.Reference();
  EXPECT_FALSE(
      zone_coutures::Script_RechercherCoutureParallele(*e.z.zone, e.ref, e.corr, *e.b, 0, segment, segment, redresse));
}

}  // namespace script_recherches_test
