// Layout helpers of a zone: scripts made manual, seam widths cleared, broadseaming seams,
// zone seams that are not cross-cuts, finger-patch test, shape-curve trimming and fibre
// reference points.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_disposition.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_aides_disposition_test {

using arbre_zones_fixture::AjouterLayer;
using arbre_zones_fixture::Couture;
using arbre_zones_fixture::PlanCarre;
using testsupport::CoutureComptage;

// Only the cut type is set; every other field keeps its constructor value. The finger patch test
// depends on this, since its accepted block is this one plus a single further field.
std::unique_ptr<T_BlocScriptDecoupe> Bloc(T_TypeDecoupe p_type) {
  auto b = std::make_unique<T_BlocScriptDecoupe>();
  b->f_typeDecoupe = p_type;
  return b;
}

// The zone owns the seam and the caller gets a borrowed pointer, valid only as long as the zone
// keeps that seam. The first script test reads through it after the zone was made manual, so it
// also relies on the seam not being replaced.
t_couture* CoutureDeScript(t_arbre_zones& p_zone) {
  auto c = Couture();
  c->f_CreeFromScript = true;
  // Taken before the move, which leaves c null.
  t_couture* vue = c.get();
  p_zone.ajouter_couture(std::move(c));
  return vue;
}

// ---- Scripts made manual

TEST(ScriptsManuels, PatchZoneWithABlockPatchIsLeftButTheWalkGoesOn) {
  PlanCarre p(2);
  t_arbre_zones& R = *p.racine;
  t_couture* c = CoutureDeScript(R);
  R.scriptDecoupe()->Ajouter(Bloc(TD_PatchBlocHG));
  t_arbre_zones* layer = AjouterLayer(R);
  // A script seam in the child layer as well, so the test can tell a walk that stopped at the
  // skipped root from one that went on below it.
  t_couture* cl = CoutureDeScript(*layer);
  layer->scriptDecoupe()->Ajouter(Bloc(TD_RadialBG));
  // The root is skipped because of its block patch, so its seam mark and its one block survive.
  // The layer holds only a radial block and loses both, although its parent was left alone.
  zone_disposition::SetAllScriptsToManual(R, true, false, false, false, true);
  EXPECT_TRUE(c->f_CreeFromScript);
  EXPECT_EQ(R.scriptDecoupe()->Count(), 1);
  EXPECT_FALSE(cl->f_CreeFromScript);
  EXPECT_EQ(layer->scriptDecoupe()->Count(), 0);
  // Asked for block patches too, the zone is made manual.
  zone_disposition::SetAllScriptsToManual(R, false, false, false, true, true);
  // Two flags differ from the first call, the first and the fourth. The seam object is still the
  // one created above: becoming manual clears its mark and does not remove it.
  EXPECT_FALSE(c->f_CreeFromScript);
  EXPECT_EQ(R.scriptDecoupe()->Count(), 0);
}

// Making a zone manual has three effects here: the seams stay but lose their script mark, the
// script is emptied, and the panel records forget the block they came from.
TEST(ScriptsManuels, CuttingPlanKeepsTheSeamsAndDropsTheScriptReferences) {
  PlanCarre p(0);
  t_arbre_zones& R = *p.racine;
  CoutureDeScript(R);
  CoutureDeScript(R);
  R.scriptDecoupe()->Ajouter(Bloc(TD_RadialBG));
  // Borrowed from the script that owns the block. Once the script is emptied this pointer must not
  // be followed, which is why each panel record has to be reset to null along with it.
  T_BlocScriptDecoupe* bloc = R.scriptDecoupe()->get_element(0);
  for (int32_t i = 0; i < R.liste_infosPanneaux()->Count(); ++i) {
    R.liste_infosPanneaux()->get_InfoPanneau(i)->f_scriptSource = bloc;
    R.liste_infosPanneaux()->get_InfoPanneau(i)->f_GroupeTissuFromScript = true;
  }
  zone_disposition::SetAllScriptsToManual(R, false, false, false, false, false);
  ASSERT_EQ(R.NbCoutures(), 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_FALSE(R.get_couture(i)->f_CreeFromScript);
  EXPECT_EQ(R.scriptDecoupe()->Count(), 0);
  for (int32_t i = 0; i < R.liste_infosPanneaux()->Count(); ++i) {
    EXPECT_EQ(R.liste_infosPanneaux()->get_InfoPanneau(i)->f_scriptSource, nullptr);
    EXPECT_FALSE(R.liste_infosPanneaux()->get_InfoPanneau(i)->f_GroupeTissuFromScript);
  }
}

// ---- Seam widths

TEST(LargeursCoutures, FormerWidthKeptForTheStructuralModelAndZeroTheSecondTime) {
  PlanCarre p;
  t_arbre_zones& R = *p.racine;
  R.ajouter_couture(Couture());
  // The three seams get different widths (0.02, 0.03 and 0.04), so a width saved from the wrong
  // seam would show in the checks.
  R.get_couture(0)->f_recouvrement = 0.02f;
  // A zone seam from the middle of the foot to the middle of the top.
  auto fille = std::make_unique<CoutureComptage>(&R);
  // Each end is given as a point followed by the index of the outline segment it lies on, here 0
  // and 2; the last argument is the seam's own line of points.
  fille->Poser({1, 0, 0}, 0, {1, 2, 0}, 2, {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}});
  zone_reconstruction::Couper_Zone(R, std::move(fille), 0, true);
  R.couture_fille()->f_recouvrement = 0.03f;
  // The branches exist only once the zone has been cut, so this seam has to be added after
  // Couper_Zone. It checks that the clearing goes down into the branches.
  R.branche_a()->ajouter_couture(Couture());
  R.branche_a()->get_couture(0)->f_recouvrement = 0.04f;
  zone_disposition::SetSeamWidthTo0(R, true, false, false, true, false);
  EXPECT_EQ(R.get_couture(0)->f_recouvrement, 0);
  EXPECT_FLOAT_EQ(R.get_couture(0)->f_recouvrementPourFSI, 0.02f);
  EXPECT_FLOAT_EQ(R.couture_fille()->f_recouvrementPourFSI, 0.03f);
  EXPECT_FLOAT_EQ(R.branche_a()->get_couture(0)->f_recouvrementPourFSI, 0.04f);
  EXPECT_EQ(R.branche_a()->get_couture(0)->f_recouvrement, 0);
  // The widths are already 0 and the last flag is now true. The saved widths fall to 0 as well,
  // instead of keeping 0.02 and 0.04 from the first pass.
  zone_disposition::SetSeamWidthTo0(R, true, false, false, true, true);
  EXPECT_EQ(R.get_couture(0)->f_recouvrementPourFSI, 0);
  EXPECT_EQ(R.branche_a()->get_couture(0)->f_recouvrementPourFSI, 0);
  // Without saving, the structural width is left alone.
  R.get_couture(0)->f_recouvrement = 0.05f;
  // Chosen different from the current width of 0.05, so that an unwanted save would be noticed.
  R.get_couture(0)->f_recouvrementPourFSI = 0.01f;
  zone_disposition::SetSeamWidthTo0(R, false, false, false, false, false);
  EXPECT_EQ(R.get_couture(0)->f_recouvrement, 0);
  EXPECT_FLOAT_EQ(R.get_couture(0)->f_recouvrementPourFSI, 0.01f);
}

// ---- Finger patches

TEST(PatchQuarnel, OnlyAPlainFingerPatchBlock) {
  PlanCarre p(2);
  t_arbre_zones& R = *p.racine;
  // A zone whose script is empty is refused, before any block is looked at.
  EXPECT_FALSE(zone_disposition::IsZoneCompatiblePatchQuarnel(R));
  // Builds a new accepted block at each call, because the script takes ownership of the block it
  // is given and is emptied between cases.
  auto ok = [] {
    auto b = Bloc(TD_PatchDoigtsHD);
    b->f_positionDroitFil = PDF_DEBUT_OU_NOEXTREMITE;
    return b;
  };
  R.scriptDecoupe()->Ajouter(ok());
  EXPECT_TRUE(zone_disposition::IsZoneCompatiblePatchQuarnel(R));
  using Retouche = void (*)(T_BlocScriptDecoupe&);
  // Each entry spoils one field of an accepted block, so a refusal can come from that field alone.
  // The offsets deviate by just 0.002, two of them downwards: a test for values above a limit
  // would miss -0.002. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  const Retouche retouches[] = {
      [](T_BlocScriptDecoupe& b) { b.f_typeDecoupe = TD_PatchBlocBG; },
      [](T_BlocScriptDecoupe& b) { b.f_typeSeparationZone = 2; },
      [](T_BlocScriptDecoupe& b) { b.f_CenterVerticalOffset = -0.002f; },
      [](T_BlocScriptDecoupe& b) { b.f_CenterHorizontalOffset = 0.002f; },
      [](T_BlocScriptDecoupe& b) { b.f_critereArretLargeurPanneauSuivantUtilise = true; },
      [](T_BlocScriptDecoupe& b) { b.f_critereMaxNombrePanneauDansBlocUtilise = true; },
      [](T_BlocScriptDecoupe& b) { b.f_criterePanelsNumberRatioUtilise = true; },
      [](T_BlocScriptDecoupe& b) { b.f_PatchDoigtsRatio = 1.002f; },
      [](T_BlocScriptDecoupe& b) { b.f_RepartitionLargeurActive = true; },
      [](T_BlocScriptDecoupe& b) { b.f_positionDroitFil = PDF_DEBUT; },
      [](T_BlocScriptDecoupe& b) { b.f_offsetAngleDroitFil = -0.002f; },
  };
  for (size_t i = 0; i < std::size(retouches); ++i) {
    // Without emptying first, the script would hold two blocks and be refused for their number,
    // hiding whether the changed field matters.
    R.scriptDecoupe()->Vider();
    R.scriptDecoupe()->Ajouter(ok());
    retouches[i](*R.scriptDecoupe()->get_element(0));
    EXPECT_FALSE(zone_disposition::IsZoneCompatiblePatchQuarnel(R)) << i;
  }
  // Two blocks, each accepted on its own, are refused together: the zone must have exactly one.
  R.scriptDecoupe()->Vider();
  R.scriptDecoupe()->Ajouter(ok());
  R.scriptDecoupe()->Ajouter(ok());
  EXPECT_FALSE(zone_disposition::IsZoneCompatiblePatchQuarnel(R));
}

// ---- Shape curves trimmed to the zone

TEST(LimiterCourbeForme, OutsideLeftAloneAndOneOutsidePointKeptAtEachEnd) {
  // The trimming works in the reference plane of the outline, so points are projected first.
  // Expected points go through the same projection, which is why they can be compared exactly.
  PlanCarre p;
  t_contour_zone& C = *p.racine->contour();
  auto plan = [&](float x, float y) { return C.Projeter_Point3d_Sur_PlanRef({x, y, 0}); };
  t_polygone_2d dehors;
  // The square spans x from 0 to 2, so all four points lie to its right. Such a curve must come
  // back unchanged, not emptied.
  for (float x : {3.f, 4.f, 5.f, 6.f}) dehors.ajouter(plan(x, 1));
  const std::vector<t_vect2> avant = dehors.Items();
  zone_disposition::LimitShapeCurvePolyToZoneOutline(*p.racine, dehors);
  EXPECT_EQ(dehors.Items(), avant);

  t_polygone_2d traverse;
  // Of nine points, 0.5, 1 and 1.5 are inside. The nearest outside neighbours, -1 and 3, are kept,
  // and -3, -2, 4 and 5 are dropped, leaving five. No point is created where the curve crosses the
  // outline at x = 0 and x = 2.
  const std::vector<float> xs = {-3, -2, -1, 0.5f, 1, 1.5f, 3, 4, 5};
  for (float x : xs) traverse.ajouter(plan(x, 1));
  zone_disposition::LimitShapeCurvePolyToZoneOutline(*p.racine, traverse);
  const std::vector<t_vect2> attendu = {plan(-1, 1), plan(0.5f, 1), plan(1, 1), plan(1.5f, 1), plan(3, 1)};
  EXPECT_EQ(traverse.Items(), attendu);
}

// ---- Fibre reference points

TEST(PointReferenceFibre, CurveEndsCornersAndIndicesPastTheEnd) {
  PlanCarre p;
  t_arbre_zones& R = *p.racine;
  t_contour_zone& C = *R.contour();
  // Takes the seam ends from the first and last points of the list, which therefore must not be
  // empty, and places them on outline segments 0 and 2.
  auto courbe = [&](std::initializer_list<t_vect3> pts) {
    auto c = std::make_unique<CoutureComptage>(&R);
    c->Poser(*pts.begin(), 0, *(pts.end() - 1), 2, pts);
    R.ajouter_courbeStringSail(std::move(c));
  };
  // The curves differ in x (0.5 and 1.5), so the result tells which one was used.
  courbe({{0.5f, 0, 0}, {0.5f, 1, 0}, {0.5f, 2, 0}});
  courbe({{1.5f, 0, 0}, {1.5f, 2, 0}});
  t_vect2 P{};
  zone_disposition::PointReferenceFibre(R, true, 0, 0, P);
  EXPECT_EQ(P, C.Projeter_Point3d_Sur_PlanRef({0.5f, 0, 0}));
  zone_disposition::PointReferenceFibre(R, true, 0, 1, P);
  EXPECT_EQ(P, C.Projeter_Point3d_Sur_PlanRef({0.5f, 2, 0}));
  // With two curves, index 9 falls back to the last one, at x = 1.5.
  zone_disposition::PointReferenceFibre(R, true, 9, 0, P);
  EXPECT_EQ(P, C.Projeter_Point3d_Sur_PlanRef({1.5f, 0, 0}));
  zone_disposition::PointReferenceFibre(R, false, 0, 2, P);
  EXPECT_EQ(P, C.coins_projete()->get_element(2));
  // Corner 99 is brought back in the same way, to the last corner at Count - 1.
  zone_disposition::PointReferenceFibre(R, false, 0, 99, P);
  EXPECT_EQ(P, C.coins_projete()->get_element(C.coins_projete()->Count() - 1));
}

TEST(PointReferenceFibre, MissingCurveInAnEmptyZoneGivesThePlaneOrigin) {
  PlanCarre p;
  // Starts away from the origin so that an output left untouched cannot pass for a result of (0,
  // 0).
  t_vect2 P{7, 7};
  EXPECT_NO_THROW(zone_disposition::PointReferenceFibre(*p.racine, true, 0, 0, P));
  EXPECT_EQ(P, (t_vect2{0, 0}));
  // With no corners at all, falling back to the last one would give index -1; the origin is
  // returned instead.
  t_arbre_zones vide(arbre_zones_fixture::Poly({}), arbre_zones_fixture::Indices({}), arbre_zones_fixture::Poly({}),
                     p.plan, nullptr, nullptr);
  // Reset because the first call already left (0, 0) in P.
  P = {7, 7};
  EXPECT_NO_THROW(zone_disposition::PointReferenceFibre(vide, false, 0, 3, P));
  EXPECT_EQ(P, (t_vect2{0, 0}));
}

// ---- On the flat sail (tack (0, 0), clew (-5, 0), peak (-5, 12), head (-4.5, 12))

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// Point at height y on the straight luff from (0, 0) to (-4.5, 12); y = 6 gives x = -2.25.
t_vect3 Guindant(float y) { return {-4.5f * y / 12, y, 0}; }
t_vect3 Chute(float y) { return {-5, y, 0}; }

// The plan is built on a raw pointer to the sail, so the sail is declared first and destroyed
// last. racine is borrowed from the plan.
struct VoilePlate {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* racine = nullptr;
  VoilePlate() : sail(testsupport::FlatSailDesign(), {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    racine = plan->f_arbre_zones.get();
    t_contour_zone& C = *racine->contour();
    auto coins = std::make_unique<t_polygone_3d>();
    // Corners are copied from the outline through their indices, so both agree exactly. The
    // outline is invalidated afterwards because its derived data may date from the former corners.
    for (int32_t i : C.indices_coins()->Items()) coins->ajouter(C.polygone()->get_element(i));
    C.Set_coins(std::move(coins));
    C.invaliderContourZone();
  }
  void Couper(const t_vect3& a, const t_vect3& b) {
    t_contour_zone& C = *racine->contour();
    const t_vect2 pa = C.Projeter_Point3d_Sur_PlanRef(a), pb = C.Projeter_Point3d_Sur_PlanRef(b);
    // The seam is described by a start point and a vector, so b is passed as its difference from
    // a.
    auto c = zone_coutures::CreerCouture(*racine, 0, cubik, pa, {pb[0] - pa[0], pb[1] - pa[1]}, nullptr, false, false,
                                         0, false);
    // A failed assertion returns from this method only, which must therefore stay void; the
    // calling test carries on.
    ASSERT_NE(c, nullptr);
    zone_reconstruction::Couper_Zone(*racine, std::move(c), 0, true);
  }
};

TEST(CouturesAvantBroadseaming, EvenlySpacedGeodesicsOnLuffAndLeech) {
  VoilePlate v;
  zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*v.racine, true, 3);
  ASSERT_EQ(v.racine->NbCoutures(), 3);
  // Three seams divide the height of 12 into four equal parts, giving 3, 6 and 9, listed from the
  // foot upwards.
  const float hauteurs[] = {3, 6, 9};
  for (int32_t i = 0; i < 3; ++i) {
    t_couture& c = *v.racine->get_couture(i);
    EXPECT_NE(dynamic_cast<t_couture_Geo*>(&c), nullptr);
    EXPECT_NEAR(couture_ops::PDebut(c)[1], hauteurs[i], 1e-3) << i;
    EXPECT_NEAR(couture_ops::PFin(c)[1], hauteurs[i], 1e-3) << i;
  }
}

TEST(CouturesAvantBroadseaming, ALineMissingTheZoneLaysNone) {
  VoilePlate v;
  v.Couper(Guindant(2), Chute(2));
  t_arbre_zones* bas = v.racine->branche_a();
  // Which branch is the lower one is not assumed. Its corners lie between y = 0 and y = 2, so a
  // mean height above 2 means the other branch is wanted.
  if (bas->contour_Non_Flat_zone()->Barycentre_coins()[1] > 2) bas = v.racine->branche_b();
  // One seam on the whole sail would lie at 12 / 2 = 6, above this zone. The heights thus follow
  // the sail, not the zone, whose own middle would be at 1.
  zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*bas, true, 1);
  EXPECT_EQ(bas->NbCoutures(), 0);
}

TEST(CouturesFillesNonXCut, LuffToLeechKeptFootToLeechJoined) {
  {
    VoilePlate v;
    v.Couper(Guindant(6), Chute(6));
    zone_disposition::supprimerCouturesFillesNonXCut(*v.racine);
    EXPECT_NE(v.racine->couture_fille(), nullptr);
    EXPECT_NE(v.racine->branche_a(), nullptr);
  }
  {
    VoilePlate v;
    // The foot lies on y = 0 between x = 0 and x = -5, so this seam starts on the foot. It is
    // removed, and the two branches go with it.
    v.Couper({-2, 0, 0}, Chute(6));
    zone_disposition::supprimerCouturesFillesNonXCut(*v.racine);
    EXPECT_EQ(v.racine->couture_fille(), nullptr);
    EXPECT_EQ(v.racine->branche_a(), nullptr);
  }
}

}  // namespace zones_aides_disposition_test
