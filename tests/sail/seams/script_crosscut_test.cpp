// The cross-cut and advanced cross-cut seam searches of a cutting script on the root
// zone of the flat test sail (a quadrilateral: vertical luff, short head, slanted leech,
// horizontal foot).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"
#include "script_pose_fixture.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_crosscut_test {

using namespace script_recherche;
using zone_plate_fixture::ZonePlate;

// Fixture for one cutting block on a zone without seams. It starts in separation mode 1 with a
// width of 1.5, and the tests change the block before calling Reference(). Until then ref holds no
// segment, so a search has nothing to measure from.
struct PoseXCut : script_pose_fixture::PoseScript {
  explicit PoseXCut(T_TypeDecoupe type = TD_CrossCut, int32_t direction = 0) : PoseScript(type) {
    b->f_indiceDirectionCrossCut = direction;
    b->f_typeSeparationZone = 1;
    b->f_largeurPanneau = 1.5f;
  }
  // Searches in the inner contour and corners at index NbCoutures(), which is 0 while the zone has
  // no seam. The seam found goes to the caller and is not added to the zone, so calls with
  // different n start from the same zone.
  std::unique_ptr<t_couture> CrossCut(int32_t n = 0) {
    const int32_t N = z.zone->NbCoutures();
    return zone_coutures::Script_RechercherCoutureCrossCut(
        *z.zone, ref, corr, *b, n, zone_contours_panneaux::get_contour_interne(*z.zone, N),
        zone_contours_panneaux::get_coins_interne(*z.zone, N));
  }
  // The pair comes back through c1 and c2, which both stay null when the reference is unusable.
  // The returned flag starts false, so a true result was set by the search.
  bool Advanced(std::unique_ptr<t_couture>& c1, std::unique_ptr<t_couture>& c2, int32_t n = 0) {
    bool redresse = false;
    zone_coutures::Script_RechercherPremieresCouturesAdvancedCrossCut(*z.zone, ref, corr, *b, n, c1, c2, redresse);
    return redresse;
  }
  // R1 - R0 gives the seam direction before any turn is applied.
  t_vect2 R0() const { return ref.f_polygone->premier(); }
  t_vect2 R1() const { return ref.f_polygone->dernier(); }
};

// Takes t = 0 for one end and t = 1 for the other.
t_vect2 Bout(t_couture& c, float t) { return Script_ExtremiteCouture(c, t); }

// Distance of X from the line through A along D.
float DistanceLigne(const t_vect2& A, const t_vect2& D, const t_vect2& X) {
  // Only D is normalised, so it may have any length but zero. With A = (0, 0), D = (0, 2) and X =
  // (3, 5), the unit direction is (0, 1) and the distance is 3.
  return std::fabs(Cross(Unit(D), Sub(X, A)));
}
// The seam lies on the line through A along D (2 mm).
void SurLaLigne(t_couture& c, const t_vect2& A, const t_vect2& D) {
  // Two ends close to the line fix both its position and its direction. How far along the line
  // they lie, and in which order, is left unchecked.
  EXPECT_LT(DistanceLigne(A, D, Bout(c, 0)), 2e-3f);
  EXPECT_LT(DistanceLigne(A, D, Bout(c, 1)), 2e-3f);
}

// With four panels, n = 0, 1 and 2 give widths W/4, W/3 and W/2. The reference is not moved
// between calls, so each width is measured from the same point.
TEST(ScriptCrossCut, CountModeDividesTheRemainingWidthByThePanelsLeft) {
  PoseXCut p;
  testsupport::ScriptedDialogs dialogs;
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 4;
  p.Reference();
  const float W = zone_panneaux::LargeurPanneau(*p.z.zone, 0, &p.ref, 0, "");
  // Guards the positions below: with a width of 0 all three would fall on the reference point and
  // prove nothing.
  ASSERT_GT(W, 10.0f);
  for (int32_t n : {0, 1, 2}) {
    SCOPED_TRACE(n);
    auto c = p.CrossCut(n);
    ASSERT_TRUE(c);
    const t_vect2 a = Add(p.ref.f_point, Mul(Unit(p.ref.f_direction), W / float(4 - n)));
    SurLaLigne(*c, a, Sub(p.R1(), p.R0()));
  }
  // One panel left, none, or fewer than none: no seam.
  for (int32_t n : {3, 4, 6}) EXPECT_FALSE(p.CrossCut(n)) << n;
  // No message means the widths were measured, not replaced by the block width as happens after a
  // failed calculation.
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
}

// The width is 1.5 plus the correction 0.25, hence 1.75. The first seam turns by minus the offset,
// later ones by minus the step; n = 3 turns no further than n = 1, because the step is not
// multiplied by n.
TEST(ScriptCrossCut, WidthModeTurnsTheFirstSeamByTheOffsetAndLaterOnesByTheStep) {
  struct Cas {
    int32_t n;
    float angle;
  } cas[] = {{0, -0.1f}, {1, -0.2f}, {3, -0.2f}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.n);
    PoseXCut p;
    p.b->f_decallageScript = 0.1f;
    p.b->f_decallageAngulaireEntreCoutures = 0.2f;
    p.corr.f_decallageCorrection = 0.25f;
    p.Reference();
    auto c = p.CrossCut(k.n);
    ASSERT_TRUE(c);
    // The vector to the seam and the seam's own direction turn by the same angle, so the seam
    // stays square to that vector if it was before the turn.
    const t_vect2 a = Add(p.ref.f_point, Rot(Mul(Unit(p.ref.f_direction), 1.75f), k.angle));
    SurLaLigne(*c, a, Rot(Sub(p.R1(), p.R0()), k.angle));
  }
}

TEST(ScriptCrossCut, SeamsTakeTheBlockSettingsAndAStraightEdgeGivesAPlainSeam) {
  for (int32_t droit : {0, 1}) {
    SCOPED_TRACE(droit);
    PoseXCut p;
    p.b->f_OneStraightEdge = droit;
    p.b->f_recouvrement = 0.02f;
    p.b->f_DroitFilApresCouture = false;
    p.b->f_VariableRecouvrement = "recou";
    p.b->f_SeamsLinearMassKGpM = 0.3f;
    p.Reference();
    auto c = p.CrossCut();
    ASSERT_TRUE(c);
    // The dynamic type tells the two kinds apart: 0 gives a t_couture_Geo, 1 a seam that is not
    // one.
    EXPECT_EQ(dynamic_cast<t_couture_Geo*>(c.get()) != nullptr, droit == 0);
    EXPECT_FLOAT_EQ(c->f_recouvrement, 0.02f);
    EXPECT_TRUE(c->f_DroitFilAvant);
    EXPECT_FALSE(c->f_DroitFilApres);
    EXPECT_EQ(c->f_VariableRecouvrement, "recou");
    // Each end on the side of the reference direction's left normal order.
    const t_vect2 t = Sub(Bout(*c, 1), Bout(*c, 0));
    // (t[1], -t[0]) is the seam direction turned a quarter turn clockwise. For a reference
    // direction (0, 1), a seam running along (-1, 0) gives 1 and passes, while one along (1, 0)
    // gives -1.
    EXPECT_GT(Dot({t[1], -t[0]}, p.ref.f_direction), 0.0f);
  }
}

// The turned reference line serves as a guide. Where it crosses the edge the seam starts from the
// edge's normal, then turns again: for n = 2 by -(0.05 + 2 x 0.1) = -0.25, for n = 0 by -0.05.
TEST(ScriptCrossCut, FanDirectionLaysEachSeamNormalToTheEdgeWhereTheGuideCrossesIt) {
  struct Cas {
    int32_t n;
    float tourFinal;  // after the normal: -(offset + n step), or -offset for the first
  } cas[] = {{0, -0.05f}, {2, -0.25f}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.n);
    PoseXCut p(TD_CrossCut, 12);
    p.b->f_largeurPanneau = 3;
    p.b->f_decallageScript = 0.05f;
    p.b->f_decallageAngulaireEntreCoutures = 0.1f;
    p.Reference();
    // The reference carries the skeleton's leech, projected.
    ASSERT_EQ(p.ref.f_PolygoneFanProjete->Count(), p.z.zone->SkeletonDeLaZone()->contour().Polygone_chute().Count());
    // A slanted edge in place of the projected one.
    const float tour = k.n > 0 ? -0.1f : -0.05f;
    const t_vect2 a = Add(p.ref.f_point, Rot(Mul(Unit(p.ref.f_direction), 3), tour));
    const t_vect2 u = Rot(Sub(p.R1(), p.R0()), tour);
    // The edge runs from centre - pente to centre + pente, and centre lies on the guide, so there
    // is exactly one crossing, at a known point.
    const t_vect2 centre = Add(a, Mul(Unit(u), 2.0f)), pente{3, 6};
    // This must follow Reference(), which fills the polygon with the projected leech.
    p.ref.f_PolygoneFanProjete->vider();
    p.ref.f_PolygoneFanProjete->Ajouter(Sub(centre, pente));
    p.ref.f_PolygoneFanProjete->Ajouter(Add(centre, pente));
    auto c = p.CrossCut(k.n);
    ASSERT_TRUE(c);
    // (6, -3) is normal to the edge direction (3, 6), since 18 - 18 = 0.
    SurLaLigne(*c, centre, Rot({pente[1], -pente[0]}, k.tourFinal));
  }
}

// The normal to the edge is used for a single crossing only. Otherwise the seam falls back on the
// guide line itself, through a along u.
TEST(ScriptCrossCut, AGuideCrossingTheFanEdgeTwiceOrNotAtAllKeepsTheTurnedReference) {
  for (int32_t croisements : {0, 2}) {
    SCOPED_TRACE(croisements);
    PoseXCut p(TD_CrossCut, 12);
    p.b->f_largeurPanneau = 3;
    p.b->f_decallageScript = 0.05f;
    p.Reference();
    const t_vect2 a = Add(p.ref.f_point, Rot(Mul(Unit(p.ref.f_direction), 3), -0.05f));
    const t_vect2 u = Rot(Sub(p.R1(), p.R0()), -0.05f);
    // v leaves the guide at 1.2 rad, so steps along v move off the guide and steps along u stay
    // parallel to it.
    const t_vect2 centre = Add(a, Mul(Unit(u), 2.0f)), v = Rot(Unit(u), 1.2f);
    t_polygone_2d& fan = *p.ref.f_PolygoneFanProjete;
    fan.vider();
    if (croisements == 2) {
      // A V across the guide line.
      fan.Ajouter(Add(Sub(centre, Mul(Unit(u), 1)), Mul(v, 3)));
      // The tip lies three units below the guide and both arms end three above it, so the arms
      // cross it half a unit either side of centre.
      fan.Ajouter(Sub(centre, Mul(v, 3)));
      fan.Ajouter(Add(Add(centre, Mul(Unit(u), 1)), Mul(v, 3)));
    } else {
      // Beside the zone, along the guide line.
      fan.Ajouter(Add(centre, Mul(v, 50)));
      // Both points are 50 units off along v and differ by u, so the segment is parallel to the
      // guide and does not meet it.
      fan.Ajouter(Add(Add(centre, Mul(v, 50)), u));
    }
    auto c = p.CrossCut();
    ASSERT_TRUE(c);
    SurLaLigne(*c, a, u);
  }
}

// A failed measurement in count mode must not lose the seam: the search reports the zone, then
// uses the block's 1.5 although mode 2 would divide the measured width by three.
TEST(ScriptCrossCut, AFailedWidthIsReportedAndReplacedByTheBlockWidth) {
  PoseXCut p;
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 3;
  p.Reference();
  // A webbing seam leaves the remaining panel nothing to flatten.
  p.z.zone->ajouter_couture(p.z.Couture(0.5f, H_Sangle));
  testsupport::ScriptedDialogs dialogs;
  // Called directly because CrossCut() would now take the contour at index 1, the zone holding one
  // seam.
  auto c = zone_coutures::Script_RechercherCoutureCrossCut(*p.z.zone, p.ref, p.corr, *p.b, 0, p.z.R(), p.z.R());
  ASSERT_TRUE(c);
  ASSERT_FALSE(dialogs.texts().empty());
  EXPECT_EQ(dialogs.texts().back(), "Panel calc. error. (-6.SRCCC) - " + p.z.zone->f_identificateurZone + " / " +
                                        zone_identification::identificateurZoneGlobal(*p.z.zone));
  SurLaLigne(*c, Add(p.ref.f_point, Mul(Unit(p.ref.f_direction), 1.5f)), Sub(p.R1(), p.R0()));
}

TEST(ScriptCrossCut, NoReferenceSegmentOrNoCrossingGivesNoSeam) {
  PoseXCut sans(TD_CrossCut, -1);  // no direction: the reference stays empty
  sans.Reference();
  EXPECT_FALSE(sans.CrossCut());
  // With a single point R0 and R1 coincide and the seam has no direction, even though f_direction
  // is set. The advanced search must refuse it too.
  PoseXCut unPoint;
  unPoint.ref.f_polygone->Ajouter({0, 0});
  unPoint.ref.f_direction = {0, 1};
  EXPECT_FALSE(unPoint.CrossCut());
  std::unique_ptr<t_couture> c1, c2;
  unPoint.Advanced(c1, c2);
  EXPECT_FALSE(c1);
  EXPECT_FALSE(c2);
  PoseXCut loin;
  // A width of 100 puts the seam line beyond the zone, where it crosses no outline.
  loin.b->f_largeurPanneau = 100;
  loin.Reference();
  EXPECT_FALSE(loin.CrossCut());
  // A two-point outline encloses no area, so it gives no seam although the reference is valid.
  t_polygone_2d segment;
  segment.Ajouter({0, 0});
  segment.Ajouter({1, 0});
  PoseXCut plat;
  plat.Reference();
  EXPECT_FALSE(
      zone_coutures::Script_RechercherCoutureCrossCut(*plat.z.zone, plat.ref, plat.corr, *plat.b, 0, segment, segment));
}

// The advanced cross-cut's corners and base width on the flat zone.
struct BaseAdvanced {
  t_vect2 P3{}, P4{};
  float b = 0;
  explicit BaseAdvanced(PoseXCut& p) {
    // Starting at 1e10 lets the first corner win. P3 minimises y - x, the lower right corner, and
    // P4 minimises x + y, the lower left.
    float m3 = 1e10f, m4 = 1e10f;
    for (const t_vect2& k : p.z.zone->contour()->Get_coins_projete()->Items()) {
      if (-k[0] + k[1] < m3) m3 = -k[0] + k[1], P3 = k;
      if (k[0] + k[1] < m4) m4 = k[0] + k[1], P4 = k;
    }
    const t_vect2 u = Sub(p.R1(), p.R0()), e = Unit(p.ref.f_direction);
    t_vect2 F = Sub(P4, P3);
    // F is flipped to run with u so that the cosine below is not negative. Corners level with the
    // reference leave b at the block width; corners 0.4 apart across it add 0.2.
    if (Dot(F, u) < 0) F = Mul(F, -1);
    b = std::cos(AngleSigne(u, F)) * p.b->f_largeurPanneau + std::fabs(Dot(Sub(P3, P4), e)) / 2;
  }
};

// A positive coefficient is taken as given: the second seam lies at coeff times the base width,
// and both the coefficient and the correction stay as they were.
TEST(ScriptAdvancedCrossCut, APositiveWidthCoefficientLaysThePairOnceWithoutNesting) {
  for (float coeff : {1.0f, 1.5f}) {
    SCOPED_TRACE(coeff);
    PoseXCut p(TD_AdvancedCrossCut);
    p.b->f_CoeffLargeurAdvancedXcutScript = coeff;
    p.b->f_CoeffPosPremiereCoutureAdvancedXcutScript = 0.5f;
    p.Reference();
    const BaseAdvanced base(p);
    // The tack and the clew of the flat zone.
    EXPECT_NEAR(base.P4[0], -1.579f, 1e-3f);
    EXPECT_NEAR(base.P3[0], 3.421f, 1e-3f);
    std::unique_ptr<t_couture> c1, c2;
    EXPECT_TRUE(p.Advanced(c1, c2));
    ASSERT_TRUE(c1);
    ASSERT_TRUE(c2);
    EXPECT_EQ(p.z.zone->NbCoutures(), 0);  // out of the zone, not destroyed
    EXPECT_FLOAT_EQ(p.b->f_CoeffLargeurAdvancedXcutScript, coeff);
    EXPECT_FLOAT_EQ(p.corr.f_decallageCorrection, 0.0f);
    const t_vect2 a = Add(p.ref.f_point, Mul(Unit(p.ref.f_direction), coeff * base.b));
    SurLaLigne(*c2, a, Sub(p.R1(), p.R0()));
    // The first seam runs from halfway up the clew's side of the second seam to the
    // middle of the tack and the second seam's luff end.
    const t_vect2 X0 = Bout(*c2, 0), X1 = Bout(*c2, 1);
    // A is the second seam's end with the larger x, on P3's side, whichever way the seam runs.
    const t_vect2 A = X1[0] >= X0[0] ? X1 : X0, B = X1[0] >= X0[0] ? X0 : X1;
    const t_vect2 depart = Add(base.P3, Mul(Sub(A, base.P3), 0.5f));
    SurLaLigne(*c1, depart, Sub(Mul(Add(B, base.P4), 0.5f), depart));
  }
}

TEST(ScriptAdvancedCrossCut, APositionCoefficientAboveTheLimitIsUsedAsTheLimit) {
  // Results go out through references because ASSERT_TRUE needs a function returning void. A
  // failure leaves only the lambda.
  auto premiere = [](float c, int32_t methode, t_vect2& bout0, t_vect2& bout1) {
    PoseXCut p(TD_AdvancedCrossCut);
    p.b->f_CoeffLargeurAdvancedXcutScript = 1;
    p.b->f_CoeffPosPremiereCoutureAdvancedXcutScript = c;
    p.b->f_MethodeCalculAdvancedXcutScript = methode;
    p.Reference();
    std::unique_ptr<t_couture> c1, c2;
    p.Advanced(c1, c2);
    ASSERT_TRUE(c1);
    bout0 = Bout(*c1, 0), bout1 = Bout(*c1, 1);
  };
  for (int32_t methode : {0, 1}) {
    SCOPED_TRACE(methode);
    t_vect2 a0, a1, b0, b1, c0, c1;
    premiere(0.99f, methode, a0, a1);
    premiere(0.95f, methode, b0, b1);
    premiere(0.9f, methode, c0, c1);
    EXPECT_LT(Norm(Sub(a0, b0)) + Norm(Sub(a1, b1)), 1e-5f);
    // The run at 0.9 shows that the coefficient matters; without it a search ignoring the
    // coefficient would pass.
    EXPECT_GT(Norm(Sub(c0, b0)) + Norm(Sub(c1, b1)), 1e-2f);
  }
}

TEST(ScriptAdvancedCrossCut, MethodOneTurnsTheCornerLineHalfwayTowardsTheSecondSeam) {
  PoseXCut p(TD_AdvancedCrossCut);
  p.b->f_CoeffLargeurAdvancedXcutScript = 1;
  p.b->f_CoeffPosPremiereCoutureAdvancedXcutScript = 0.3f;
  p.b->f_MethodeCalculAdvancedXcutScript = 1;
  p.Reference();
  const BaseAdvanced base(p);
  std::unique_ptr<t_couture> c1, c2;
  p.Advanced(c1, c2);
  ASSERT_TRUE(c1);
  ASSERT_TRUE(c2);
  const t_vect2 X0 = Bout(*c2, 0), X1 = Bout(*c2, 1);
  const t_vect2 A = X1[0] >= X0[0] ? X1 : X0, B = X1[0] >= X0[0] ? X0 : X1;
  const t_vect2 cote = Sub(base.P4, base.P3);
  // Both vectors run from the P3 side to the P4 side, so the angle between them is the small one.
  // An angle of 0.2 turns the corner line by 0.1.
  const t_vect2 dir = Rot(cote, AngleSigne(cote, Sub(B, A)) / 2);
  // The seam starts 0.3 of the way up the shorter side, measured from its corner. Equal sides take
  // the P3 side.
  const t_vect2 point = Dist2(B, base.P4) < Dist2(A, base.P3) ? Add(base.P4, Mul(Sub(B, base.P4), 0.3f))
                                                             : Add(base.P3, Mul(Sub(A, base.P3), 0.3f));
  SurLaLigne(*c1, point, dir);
}

TEST(ScriptAdvancedCrossCut, ANegativeCoefficientNestsAndStoresTheRatioFound) {
  PoseXCut p(TD_AdvancedCrossCut);
  p.b->f_CoeffLargeurAdvancedXcutScript = -1;
  p.Reference();
  const BaseAdvanced base(p);
  std::unique_ptr<t_couture> c1, c2;
  p.Advanced(c1, c2);
  ASSERT_TRUE(c1);
  ASSERT_TRUE(c2);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
  // δ went down by whole steps of ww / 80 (ww = b here), and the block keeps -(ww + δ) / b.
  const float pas = base.b / 80;
  // The correction is negative or zero, so k counts the steps down. Eight steps give a correction
  // of -0.1 b and a stored coefficient of -0.9.
  const float k = -p.corr.f_decallageCorrection / pas;
  EXPECT_NEAR(k, std::nearbyint(k), 1e-2f);
  EXPECT_GE(k, -1e-3f);
  // The unreduced width is tried first, so 70 steps are the last of 71 trials.
  EXPECT_LE(k, 70.001f);
  EXPECT_NEAR(p.b->f_CoeffLargeurAdvancedXcutScript, -(base.b + p.corr.f_decallageCorrection) / base.b, 1e-4f);
  // The second seam lies at the width found.
  SurLaLigne(*c2, Add(p.ref.f_point, Mul(Unit(p.ref.f_direction), base.b + p.corr.f_decallageCorrection)),
             Sub(p.R1(), p.R0()));
}

TEST(ScriptAdvancedCrossCut, NestingGivesUpAfterSeventyOneTrials) {
  PoseXCut p(TD_AdvancedCrossCut);
  p.b->f_largeurPanneau = 0.001f;  // no pair fits under the cloth width less 2 mm
  p.Reference();
  const BaseAdvanced base(p);
  std::unique_ptr<t_couture> c1, c2;
  p.Advanced(c1, c2);
  EXPECT_TRUE(c1);
  EXPECT_TRUE(c2);
  // After 70 steps the width left is b - 70b/80, that is 10/80 of b. The pair of that last trial
  // is still returned, and the ratio is stored with its minus sign.
  EXPECT_NEAR(p.corr.f_decallageCorrection, -70 * base.b / 80, 1e-4f);
  EXPECT_NEAR(p.b->f_CoeffLargeurAdvancedXcutScript, -10.0f / 80, 1e-4f);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
}

TEST(ScriptAdvancedCrossCut, AStraightEdgeLaysThePairInTheZoneAndTakesItOutAgain) {
  PoseXCut p(TD_AdvancedCrossCut);
  p.b->f_CoeffLargeurAdvancedXcutScript = 1;
  p.b->f_OneStraightEdge = 1;
  p.Reference();
  std::unique_ptr<t_couture> c1, c2;
  p.Advanced(c1, c2);
  ASSERT_TRUE(c1);
  ASSERT_TRUE(c2);
  // The pair must have left the zone with its ownership passed to c1 and c2; the checks below
  // still use both seams.
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
  EXPECT_EQ(dynamic_cast<t_couture_Geo*>(c1.get()), nullptr);
  EXPECT_EQ(dynamic_cast<t_couture_Geo*>(c2.get()), nullptr);
  ASSERT_TRUE(c1->f_courbe);
  EXPECT_EQ(c1->f_courbe->GetType_courbe(), spolaire);
}

TEST(ScriptAdvancedCrossCut, LaterRunsOfTheBlockKeepTheStoredCoefficient) {
  PoseXCut p(TD_AdvancedCrossCut);
  p.b->f_CoeffLargeurAdvancedXcutScript = -0.5f;
  p.Reference();
  std::unique_ptr<t_couture> c1, c2;
  // With n = 1 the block's -0.5 must survive, whereas a first run with n = 0 overwrites a negative
  // coefficient with the ratio it found.
  p.Advanced(c1, c2, 1);
  EXPECT_TRUE(c2);
  EXPECT_FLOAT_EQ(p.b->f_CoeffLargeurAdvancedXcutScript, -0.5f);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
}

}  // namespace script_crosscut_test
