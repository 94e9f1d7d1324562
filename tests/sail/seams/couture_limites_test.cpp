// Snapping seam ends onto corners of the plan, undoing crossings of consecutive seams,
// dropping doubled script seams; and the general seam constructor of a zone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/voile_coupe_milieu.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace couture_limites_test {

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

double Dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The flat fixture sail (tack (0, 0), clew (-5, 0), peak (-5, 12), head (-4.5, 12)) and
// the root zone of its cutting plan, cornered at tack, clew, peak and head.
struct SailZone {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit SailZone(const testsupport::SailDesign& design = testsupport::FlatSailDesign())
      : sail(design, {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    auto coins = std::make_unique<t_polygone_3d>();
    for (int32_t i : C().indices_coins()->Items()) coins->ajouter(C().polygone()->get_element(i));
    C().Set_coins(std::move(coins));
    C().invaliderContourZone();
  }
  t_contour_zone& C() { return *zone->contour(); }
  const t_polygone_2d& R() { return *C().Get_polygone_projete(); }
  t_vect2 Plan(const t_vect3& p) { return C().Projeter_Point3d_Sur_PlanRef(p); }
  t_vect2 Dir(const t_vect3& A, const t_vect3& B) {
    const t_vect2 a = Plan(A), b = Plan(B);
    return {b[0] - a[0], b[1] - a[1]};
  }
  t_res_idpoly Ligne(const t_vect3& A, const t_vect3& B) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), Plan(A), Dir(A, B), res);
    return res;
  }
  // A seam of the zone on the line A-B, from its crossing nearer A.
  t_couture* Ajouter(const t_vect3& A, const t_vect3& B, bool script = false) {
    auto c = std::make_unique<t_couture>(zone, Ligne(A, B), 0.0f, cubik, DispoContraintesParDefaut(), script, false,
                                         false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  static t_vect2 P0(t_couture* c) { return c->f_courbe->get_point_controle(kIdPointDebut); }
  static t_vect2 P2(t_couture* c) { return c->f_courbe->get_point_controle(kIdPointFin); }
};

// The luff point at height y (the luff runs from the tack to (-4.5, 12)).
t_vect3 Guindant(float y) { return {-4.5f * y / 12, y, 0}; }

// ---- Snapping onto corners

TEST(AdjustSeamLimits, BothFlagsFalseLeavesEverySeam) {
  SailZone z;
  t_couture* c = z.Ajouter(Guindant(0.05f), {-5, 2, 0});
  const t_vect2 a = SailZone::P0(c), b = SailZone::P2(c);
  zone_coutures::AdjustSeamLimitsRecurse(*z.zone, true, -1, 0.0001f, nullptr);
  EXPECT_EQ(SailZone::P0(c), a);
  EXPECT_EQ(SailZone::P2(c), b);
}

TEST(AdjustSeamLimits, AnEndInsideTheThresholdBoxSnapsOntoTheCorner) {
  // Tolerance 1e-4 m on plane points.
  struct Cas {
    float hauteur;  // luff height of the start; the tack is the corner
    bool snappe;
  };
  for (const Cas& cas : {Cas{0.05f, true}, Cas{0.15f, false}}) {
    SailZone z;
    z.zone->f_reglages.f_adjustSeamStart = true;
    t_couture* c = z.Ajouter(Guindant(cas.hauteur), {-5, 3, 0});
    const t_vect2 avant = SailZone::P0(c);
    zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, nullptr);
    if (cas.snappe)
      EXPECT_LT(Dist2(SailZone::P0(c), z.Plan({0, 0, 0})), 1e-4) << cas.hauteur;
    else
      EXPECT_LT(Dist2(SailZone::P0(c), avant), 1e-4) << cas.hauteur;
  }
}

TEST(AdjustSeamLimits, OnlyTheFlaggedEndMoves) {
  SailZone z;
  z.zone->f_reglages.f_adjustSeamEnd = true;
  // Starts near the tack, ends near the clew.
  t_couture* c = z.Ajouter(Guindant(0.05f), {-5, 0.05f, 0});
  const t_vect2 debut = SailZone::P0(c);
  zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, nullptr);
  EXPECT_LT(Dist2(SailZone::P0(c), debut), 1e-4);
  EXPECT_LT(Dist2(SailZone::P2(c), z.Plan({-5, 0, 0})), 1e-4);
}

TEST(AdjustSeamLimits, ACandidateTurningTheSeamBy45DegreesIsSkipped) {
  // Both seams start on the foot 0.15 from the tack. Snapped to the tack, the long one
  // turns by a few degrees, the short one across the corner by about 68 degrees.
  struct Cas {
    float hauteurFin;  // luff height of the end
    bool snappe;
  };
  for (const Cas& cas : {Cas{3, true}, Cas{0.1f, false}}) {
    SailZone z;
    z.zone->f_reglages.f_adjustSeamStart = true;
    z.zone->f_reglages.f_SeamAdjustementThreshold = 0.2f;
    t_couture* c = z.Ajouter({-0.15f, 0, 0}, Guindant(cas.hauteurFin));
    const t_vect2 avant = SailZone::P0(c);
    ASSERT_LT(Dist2(avant, z.Plan({-0.15f, 0, 0})), 1e-4);
    zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, nullptr);
    if (cas.snappe)
      EXPECT_LT(Dist2(SailZone::P0(c), z.Plan({0, 0, 0})), 1e-4) << cas.hauteurFin;
    else
      EXPECT_LT(Dist2(SailZone::P0(c), avant), 1e-4) << cas.hauteurFin;
  }
}

TEST(AdjustSeamLimits, TwoScriptSeamsOnOneCornerKeepOnlyTheFirstAndThePanelSettings) {
  for (bool script : {true, false}) {
    SailZone z;
    z.zone->f_reglages.f_adjustSeamStart = true;
    z.Ajouter(Guindant(0.04f), {-5, 2, 0}, script);
    z.Ajouter(Guindant(0.06f), {-5, 4, 0}, script);
    ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 3);
    for (int32_t p = 0; p < 3; ++p) z.zone->liste_infosPanneaux()->get_InfoPanneau(p)->f_RotatePanel = 10.0f * (p + 1);
    zone_coutures::AdjustSeamLimits(*z.zone, /*p_checkNonCroisement=*/false, -1, 0.0001f, nullptr);
    if (script) {
      ASSERT_EQ(z.zone->NbCoutures(), 1);
      ASSERT_EQ(zone_delimitation::NbPanneaux(*z.zone), 2);
      EXPECT_FLOAT_EQ(z.zone->liste_infosPanneaux()->get_InfoPanneau(0)->f_RotatePanel, 10);
      EXPECT_FLOAT_EQ(z.zone->liste_infosPanneaux()->get_InfoPanneau(1)->f_RotatePanel, 20);
    } else {
      EXPECT_EQ(z.zone->NbCoutures(), 2);
    }
  }
}

TEST(AdjustSeamLimits, ConsecutiveSeamsThatCrossShareTheEndNearestTheCrossing) {
  // Seam 0 runs from the luff at 3 to the leech at 3.5; seam 1 crosses it near the leech
  // (its far end takes seam 0's end) or near the luff (its near end takes seam 0's start).
  struct Cas {
    float luff, leech;
    bool presDeLaChute;
  };
  for (const Cas& cas : {Cas{3.4f, 3.45f, true}, Cas{3.05f, 3.1f, false}}) {
    SailZone z;
    t_couture* a = z.Ajouter(Guindant(3), {-5, 3.5f, 0});
    t_couture* b = z.Ajouter(Guindant(cas.luff), {-5, cas.leech, 0});
    z.zone->f_reglages.f_adjustSeamStart = true;
    z.zone->f_reglages.f_SeamAdjustementThreshold = 0.001f;
    zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, nullptr);
    // Tolerance 1e-3 m: the seam is rebuilt on the outline afterwards.
    if (cas.presDeLaChute) {
      EXPECT_LT(Dist2(SailZone::P2(b), SailZone::P2(a)), 1e-3);
      EXPECT_LT(Dist2(SailZone::P0(b), z.Plan(Guindant(cas.luff))), 1e-3);
    } else {
      EXPECT_LT(Dist2(SailZone::P0(b), SailZone::P0(a)), 1e-3);
      EXPECT_LT(Dist2(SailZone::P2(b), z.Plan({-5, cas.leech, 0})), 1e-3);
    }
  }
}

TEST(AdjustSeamLimits, WithAReferenceTreeTheSeamsAreNotRebuilt) {
  SailZone z, reference;
  z.zone->f_reglages.f_adjustSeamStart = true;
  t_couture* c = z.Ajouter(Guindant(0.05f), {-5, 3, 0});
  c->polygone3d();
  zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, reference.zone);
  EXPECT_LT(Dist2(SailZone::P0(c), reference.Plan({0, 0, 0})), 1e-4);
  EXPECT_FALSE(c->f_polygone3d_Ok);
}

TEST(AdjustSeamLimits, ForcedModeUsesItsThresholdWithoutTheFlags) {
  SailZone z;
  t_couture* c = z.Ajouter(Guindant(0.05f), {-5, 3, 0});
  zone_coutures::AdjustSeamLimits(*z.zone, true, 0, 0.2f, nullptr);
  EXPECT_LT(Dist2(SailZone::P0(c), z.Plan({0, 0, 0})), 1e-4);
}

TEST(AdjustSeamLimits, AZoneWithoutSeamsOrOutlineStaysQuiet) {
  SailZone z;
  z.zone->f_reglages.f_adjustSeamStart = z.zone->f_reglages.f_adjustSeamEnd = true;
  EXPECT_NO_THROW(zone_coutures::AdjustSeamLimitsRecurse(*z.zone, true, -1, 0.0001f, nullptr));
  EXPECT_EQ(z.zone->NbCoutures(), 0);
}

TEST(AdjustSeamLimits, ASplitZonesSplittingSeamSnapsAndItsBranchesAreRebuilt) {
  // The zone seam starts on the luff 0.05 above the tack: it snaps onto the tack and
  // branch A's outline starts there afterwards (tolerance 1e-3 m, rebuilt on the outline).
  SailZone z;
  zone_reconstruction::Couper_Zone(
      *z.zone,
      std::make_unique<t_couture>(z.zone, z.Ligne(Guindant(0.05f), {-5, 3, 0}), 0.0f, cubik,
                                  DispoContraintesParDefaut(), false, false, false, 0),
      0, true);
  ASSERT_NE(z.zone->branche_a(), nullptr);
  z.zone->f_reglages.f_adjustSeamStart = true;
  zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, nullptr);
  t_couture* fille = z.zone->couture_fille();
  ASSERT_NE(fille, nullptr);
  EXPECT_LT(Dist2(SailZone::P0(fille), z.Plan({0, 0, 0})), 1e-3);
  const t_polygone_3d* a = z.zone->branche_a()->contour_Non_Flat_zone()->polygone();
  const t_polygone_3d* b = z.zone->branche_b()->contour_Non_Flat_zone()->polygone();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const t_vect3 S = couture_ops::PDebut(*fille);
  bool aSurS = false, bSurS = false;
  for (int32_t i = 0; i < a->Count(); ++i) aSurS = aSurS || std::hypot(a->get_element(i)[0] - S[0], a->get_element(i)[1] - S[1]) < 1e-3;
  for (int32_t i = 0; i < b->Count(); ++i) bSurS = bSurS || std::hypot(b->get_element(i)[0] - S[0], b->get_element(i)[1] - S[1]) < 1e-3;
  EXPECT_TRUE(aSurS);
  EXPECT_TRUE(bSurS);
  EXPECT_LT(std::hypot(S[0], S[1]), 1e-3);
}

TEST(AdjustSeamLimits, ASeamEndSnapsHalfWayToAnotherZonesSeamEnd) {
  // The reference zone holds a seam ending on the luff at 2 m, leaving along the luff
  // line's normal; this zone's seam starts 0.05 above it and snaps to the midpoint of that
  // end and where its leaving line meets this zone's outline: the end itself (1e-3 m).
  SailZone z, reference;
  reference.Ajouter({-5, 2, 0}, Guindant(2));
  z.zone->f_reglages.f_adjustSeamStart = true;
  t_couture* c = z.Ajouter(Guindant(2.05f), {-5, 4, 0});
  zone_coutures::AdjustSeamLimits(*z.zone, true, -1, 0.0001f, reference.zone);
  EXPECT_LT(Dist2(SailZone::P0(c), z.Plan(Guindant(2))), 1e-3);
}

TEST(AdjustSeamLimitsRecurse, TheParentIsAdjustedBeforeItsBranches) {
  // Branch A's seam starts near where the zone seam starts; the zone seam snaps first onto
  // the tack, so the branch seam then finds the tack corner of its rebuilt outline.
  SailZone z;
  zone_reconstruction::Couper_Zone(
      *z.zone,
      std::make_unique<t_couture>(z.zone, z.Ligne(Guindant(0.05f), {-5, 3, 0}), 0.0f, cubik,
                                  DispoContraintesParDefaut(), false, false, false, 0),
      0, true);
  z.zone->f_reglages.f_adjustSeamStart = true;
  t_arbre_zones* a = z.zone->branche_a();
  ASSERT_NE(a, nullptr);
  a->f_reglages.f_adjustSeamStart = true;
  zone_coutures::AdjustSeamLimitsRecurse(*z.zone, true, -1, 0.0001f, nullptr);
  ASSERT_NE(z.zone->couture_fille(), nullptr);
  EXPECT_LT(Dist2(SailZone::P0(z.zone->couture_fille()), z.Plan({0, 0, 0})), 1e-3);
  // The branch's outline now starts on the tack.
  const t_polygone_3d* pa = a->contour_Non_Flat_zone()->polygone();
  ASSERT_NE(pa, nullptr);
  double dmin = 1e9;
  for (int32_t i = 0; i < pa->Count(); ++i) dmin = std::min(dmin, std::hypot(double(pa->get_element(i)[0]), double(pa->get_element(i)[1])));
  EXPECT_LT(dmin, 1e-3);
}

// ---- The general seam constructor

TEST(CreerCouture, ALineMissingOrTouchingTheOutlineGivesNil) {
  SailZone z;
  // Below the foot; and across the clew from outside, meeting the outline there only.
  EXPECT_EQ(zone_coutures::CreerCouture(*z.zone, 0, cubik, z.Plan({0, -1, 0}), z.Dir({0, 0, 0}, {1, 0, 0}), nullptr,
                                        false, false, 0, false),
            nullptr);
  EXPECT_EQ(zone_coutures::CreerCouture(*z.zone, 0, cubik, z.Plan({-6, 1, 0}), z.Dir({-6, 1, 0}, {-5, 0, 0}), nullptr,
                                        false, false, 0, false),
            nullptr);
}

TEST(CreerCouture, CurveKindTable) {
  struct Cas {
    t_type_courbe demande;
    t_type_courbe cree;
    bool polyline;
    bool parametree;
    int option;
  };
  const Cas table[] = {
      {polyline, bezier, true, false, 0},       {bezier2, bezier, false, true, 0},
      {spolaire2, spolaire, false, true, 0},    {polyline2, bezier, true, true, 0},
      {bezierMultiDir, bezier, false, false, 1}, {clampedSpline, spolaire, false, true, 1},
      {cubik, cubik, false, false, 0},          {parabolik, parabolik, false, false, 0},
  };
  SailZone z;
  for (const Cas& cas : table) {
    auto c = zone_coutures::CreerCouture(*z.zone, 0.02f, cas.demande, z.Plan({-2, 5, 0}), z.Dir({0, 5, 0}, {-1, 5, 0}),
                                         nullptr, false, false, 7, true);
    ASSERT_NE(c, nullptr) << int(cas.demande);
    EXPECT_EQ(c->f_courbe->f_type_courbe, cas.cree) << int(cas.demande);
    EXPECT_EQ(c->f_courbe->CourbeParametree(), cas.parametree) << int(cas.demande);
    if (auto* b = dynamic_cast<t_courbe_bezier*>(c->f_courbe.get())) {
      EXPECT_EQ(b->f_IsPolyLine, cas.polyline) << int(cas.demande);
      EXPECT_EQ(int(b->f_optionCourbe), cas.option) << int(cas.demande);
    }
    if (auto* s = dynamic_cast<t_courbe_spolaire*>(c->f_courbe.get())) {
      EXPECT_EQ(int(s->f_optionCourbe), cas.option) << int(cas.demande);
    }
    EXPECT_FLOAT_EQ(c->f_recouvrement, 0.02f);
    EXPECT_EQ(c->f_precision_polygone_specifique, 7);
    EXPECT_TRUE(c->UseGeodesikAsReference());
    EXPECT_EQ(c->f_parent, z.zone);
  }
  auto geo = zone_coutures::CreerCouture(*z.zone, 0, geodesique, z.Plan({-2, 5, 0}), z.Dir({0, 5, 0}, {-1, 5, 0}),
                                         nullptr, false, false, 0, false);
  ASSERT_NE(geo, nullptr);
  EXPECT_NE(dynamic_cast<t_couture_Geo*>(geo.get()), nullptr);
}

TEST(CreerCouture, TheEndsAreTheTwoCrossingsAlongTheDirection) {
  SailZone z;
  auto c = zone_coutures::CreerCouture(*z.zone, 0, cubik, z.Plan({-2, 6, 0}), z.Dir({0, 6, 0}, {-1, 6, 0}), nullptr,
                                       false, false, 0, false);
  ASSERT_NE(c, nullptr);
  // Leaving towards the leech: luff first.
  EXPECT_LT(Dist2(SailZone::P0(c.get()), z.Plan(Guindant(6))), 1e-4);
  EXPECT_LT(Dist2(SailZone::P2(c.get()), z.Plan({-5, 6, 0})), 1e-4);
}

TEST(CreerCouture, AReferenceSeamIsCopiedMirroredAndPutOnTheCrossings) {
  SailZone z;
  auto reference = zone_coutures::CreerCouture(*z.zone, 0.03f, bezier, z.Plan({-2, 2, 0}), z.Dir({0, 2, 0}, {-1, 2, 0}),
                                               nullptr, false, false, 0, false);
  ASSERT_NE(reference, nullptr);
  reference->f_recouADroite = true;
  for (bool sym : {false, true}) {
    auto c = zone_coutures::CreerCouture(*z.zone, 0, cubik, z.Plan({-2, 7, 0}), z.Dir({0, 7, 0}, {-1, 7, 0}),
                                         reference.get(), false, sym, 0, false);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c.get(), reference.get());
    EXPECT_EQ(c->f_courbe->f_type_courbe, bezier);
    EXPECT_FLOAT_EQ(c->f_recouvrement, 0.03f);
    EXPECT_EQ(c->f_recouADroite, !sym);
    EXPECT_LT(Dist2(SailZone::P0(c.get()), z.Plan(Guindant(7))), 1e-4);
    EXPECT_LT(Dist2(SailZone::P2(c.get()), z.Plan({-5, 7, 0})), 1e-4);
  }
}

TEST(CreerCouture, TheOrientationOptionFollowsTheLastSeamThroughTheLastPanel) {
  SailZone z;
  z.Ajouter(Guindant(2), {-5, 3, 0});
  // The given point and direction (vertical) are replaced.
  auto c = zone_coutures::CreerCouture(*z.zone, 0, cubik, z.Plan({-2, 1, 0}), z.Dir({0, 0, 0}, {0, 1, 0}), nullptr,
                                       true, false, 0, false);
  ASSERT_NE(c, nullptr);
  const t_polygone_2d& derniere = z.zone->get_couture(0)->polygone2d_projection();
  const t_vect2 d1{derniere.get_element(derniere.Count() - 1)[0] - derniere.get_element(0)[0],
                   derniere.get_element(derniere.Count() - 1)[1] - derniere.get_element(0)[1]};
  const t_vect2 a = SailZone::P0(c.get()), b = SailZone::P2(c.get());
  const t_vect2 d2{b[0] - a[0], b[1] - a[1]};
  // Parallel within 1e-4 rad, and through the barycentre of the last panel.
  EXPECT_NEAR(std::atan2(d1[0] * d2[1] - d1[1] * d2[0], d1[0] * d2[0] + d1[1] * d2[1]), 0, 1e-4);
  const t_vect2 g = zone_contours_panneaux::get_contour_interne(*z.zone, 1).GetBaryCentre();
  const double cote = (g[0] - a[0]) * d2[1] - (g[1] - a[1]) * d2[0];
  EXPECT_NEAR(cote / std::hypot(d2[0], d2[1]), 0, 1e-3);
}

// ---- Mid-sail vertical seam

TEST(FindVerticalCurveAtMidSail, GuidePointsWithAndWithoutTheFootRoachMode) {
  // Five guide points either way (four geodesics and the head edge; or the foot, three
  // geodesics and the head edge): three intermediate control points, the last one the
  // middle of the geodesic at 3/4, on the flat sail the middle of its chord.
  for (bool modeBordure : {false, true}) {
    SailZone z;
    auto c = zone_coutures::FindVerticalCurveAtMidSail(*z.zone, 0, DispoContraintesParDefaut(), modeBordure);
    ASSERT_NE(c, nullptr) << modeBordure;
    EXPECT_EQ(c->f_courbe->f_type_courbe, spolaire);
    EXPECT_EQ(z.zone->NbCoutures(), 0);
    EXPECT_EQ(c->f_courbe->GetNbPointsControle(), 5) << modeBordure;
    const t_polygone_3d& luff = z.sail.skeleton->contour().f_guindant->Polygone3d();
    const t_polygone_3d& leech = z.sail.skeleton->contour().f_chute->Polygone3d();
    const t_vect3 a = luff.PointaRel(0.75f, luff.longueur_dev(), false);
    const t_vect3 b = leech.PointaRel(0.75f, leech.longueur_dev(), false);
    const t_vect2 g = c->f_courbe->get_point_controle(30);
    // Tolerance 1e-2 m (geodesic precision 1e-3 over a 5 m chord).
    EXPECT_LT(Dist2(g, z.Plan({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2})), 1e-2) << modeBordure;
  }
}

TEST(FindVerticalCurveAtMidSail, ControlPointsTakeTheGuidePoints) {
  // Without the foot-roach mode on the flat sail: control points 10, 20 and 30 are the
  // middles of the geodesics at 1/4, 1/2 and 3/4, their chords' middles (1e-2 m). The one
  // at mid-height runs along a row of mesh edges and ends on a border vertex.
  SailZone z;
  auto c = zone_coutures::FindVerticalCurveAtMidSail(*z.zone, 0, DispoContraintesParDefaut(), false);
  ASSERT_NE(c, nullptr);
  const t_polygone_3d& luff = z.sail.skeleton->contour().f_guindant->Polygone3d();
  const t_polygone_3d& leech = z.sail.skeleton->contour().f_chute->Polygone3d();
  for (int32_t j : {1, 2, 3}) {
    const t_vect3 a = luff.PointaRel(j / 4.0f, luff.longueur_dev(), false);
    const t_vect3 b = leech.PointaRel(j / 4.0f, leech.longueur_dev(), false);
    EXPECT_LT(Dist2(c->f_courbe->get_point_controle(10 * j),
                    z.Plan({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2})),
              1e-2)
        << j;
  }
}

// The surface's own tracer, with the third guide geodesic (the one at mid-height) failing.
t_traceurGeodesiqueMilieu g_traceurSurface = nullptr;
int g_tracesMilieu = 0;
std::unique_ptr<t_polygone_3d> TraceurEchouantAuTroisieme(t_surface_trimora& p_surface, const t_vect3& p_a,
                                                          const t_vect3& p_b, t_arbre_zones& p_zone) {
  if (++g_tracesMilieu == 3) return nullptr;
  return g_traceurSurface(p_surface, p_a, p_b, p_zone);
}

TEST(FindVerticalCurveAtMidSail, AnUntraceableGeodesicGivesNoGuidePoint) {
  SailZone z;
  g_tracesMilieu = 0;
  g_traceurSurface = SetTraceurGeodesiqueMilieu(&TraceurEchouantAuTroisieme);
  auto c = zone_coutures::FindVerticalCurveAtMidSail(*z.zone, 0, DispoContraintesParDefaut(), false);
  SetTraceurGeodesiqueMilieu(g_traceurSurface);
  EXPECT_EQ(g_tracesMilieu, 4);
  ASSERT_NE(c, nullptr);
  // Four guides (geodesics at 0, 1/4 and 3/4, the head edge): control points 10 and 20 are
  // the middles of the geodesics at 1/4 and 3/4 (1e-2 m, as above).
  EXPECT_EQ(c->f_courbe->GetNbPointsControle(), 4);
  const t_polygone_3d& luff = z.sail.skeleton->contour().f_guindant->Polygone3d();
  const t_polygone_3d& leech = z.sail.skeleton->contour().f_chute->Polygone3d();
  int32_t id = 10;
  for (float h : {0.25f, 0.75f}) {
    const t_vect3 a = luff.PointaRel(h, luff.longueur_dev(), false);
    const t_vect3 b = leech.PointaRel(h, leech.longueur_dev(), false);
    EXPECT_LT(Dist2(c->f_courbe->get_point_controle(id),
                    z.Plan({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2})),
              1e-2)
        << h;
    id += 10;
  }
}

TEST(FindVerticalCurveAtMidSail, AZoneWithoutASailGivesNil) {
  t_plan_de_coupe plan(nullptr, 0);
  EXPECT_EQ(zone_coutures::FindVerticalCurveAtMidSail(*plan.f_arbre_zones, 0, DispoContraintesParDefaut(), false),
            nullptr);
}

// ---- The zone above the foot roach

TEST(CreateZoneSansRondBordure, CutsJustAboveTackAndClewAndReturnsBranchA) {
  SailZone z;
  t_arbre_zones* a = zone_coutures::CreateZoneSansRondBordure(*z.zone);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, z.zone->branche_a());
  t_couture* fille = z.zone->couture_fille();
  ASSERT_NE(fille, nullptr);
  EXPECT_NE(dynamic_cast<t_couture_Geo*>(fille), nullptr);
  // min(L / 10000, 0.001) = 0.001 along the luff and the leech (tolerance 1e-4 m).
  const t_polygone_3d& luff = z.sail.skeleton->contour().f_guindant->Polygone3d();
  const t_polygone_3d& leech = z.sail.skeleton->contour().f_chute->Polygone3d();
  const t_vect3 A = luff.PointaRel(0.001f / luff.longueur_dev(), luff.longueur_dev(), false);
  const t_vect3 B = leech.PointaRel(0.001f / leech.longueur_dev(), leech.longueur_dev(), false);
  const t_vect2 p0 = SailZone::P0(fille), p2 = SailZone::P2(fille);
  const double d = std::min(Dist2(p0, z.Plan(A)) + Dist2(p2, z.Plan(B)), Dist2(p0, z.Plan(B)) + Dist2(p2, z.Plan(A)));
  EXPECT_LT(d, 2e-4);
  EXPECT_NE(z.zone->branche_b(), nullptr);
}

TEST(CreateZoneSansRondBordure, AZoneWhereNoSeamCanBeBuiltIsReturnedUnchanged) {
  t_plan_de_coupe plan(nullptr, 0);
  t_arbre_zones* zone = plan.f_arbre_zones.get();
  EXPECT_EQ(zone_coutures::CreateZoneSansRondBordure(*zone), zone);
  EXPECT_EQ(zone->couture_fille(), nullptr);
}

}  // namespace couture_limites_test
