// The sail's edges (mould, modified by battens and slides, final from a plan's root, foot
// geodesic), the mould slices and the corners, battens, reefs and slides met on an edge.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_bords_communs.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "voile_mesures_fixture.h"

namespace voile_bords_test {

using testsupport::CoutureComptage;

using testsupport::Dist;
using voile_mesures_fixture::GeodesiqueInstallee;
using testsupport::GrilleTroisPatches;

// Segments per edge of the test mould's outline (3 patches of 10 segments).
constexpr int32_t kSegmentsParBord = 30;

// The flat sail on its test mould, with an empty battens plan on demand.
struct VoileBords {
  testsupport::VoileMouleTest s;
  t_VoileSk& v;
  t_triangle T;
  explicit VoileBords(const testsupport::SailDesign& p_design = testsupport::FlatSailDesign())
      : s(p_design, {}, GrilleTroisPatches()), v(*s.voile), T(s.skeleton->GetTriangle()) {}

  t_arbre_zones& Lattes() {
    if (!v.f_PlanDeLattes) v.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&v, 1);
    return *v.PlanDeLattes()->arbre_zones();
  }
  // Builds a two-point seam and returns a reference to it, so a test can set flags on it or
  // compare its address. p_ip1 and p_ip2 are the outline indices given with the two ends. In the
  // edge-point tests they follow six segments per unit of foot: x = -3 goes with 18 and x = -4
  // with 24, which is 30 segments over a foot 5 long.
  CoutureComptage& Couture(t_arbre_zones& p_arbre, t_TypeCouture p_type, const t_vect3& p_debut, int32_t p_ip1,
                           const t_vect3& p_fin, int32_t p_ip2) {
    auto c = std::make_unique<CoutureComptage>(&p_arbre, p_type);
    CoutureComptage& vue = *c;
    c->Poser(p_debut, p_ip1, p_fin, p_ip2, {p_debut, p_fin});
    p_arbre.ajouter_couture(std::move(c));
    return vue;
  }
  // A batten or slide info of the battens plan (set after every seam is added).
  void Info(bool p_slide, int32_t p_indice, float p_bordDeb, float p_bordFin, float p_chuteDeb = -1,
            float p_chuteFin = -1) {
    // p_indice is the index of the seam in the battens tree. The four positions are distances
    // along the foot or the leech, with -1 for an end that does not meet that edge: foot position
    // 0.3 is expected at x = -0.3, leech position 3 at y = 3.
    t_arbre_zones& a = Lattes();
    auto& liste = p_slide ? a.f_donneesCoutures.f_ListeInfosSlides : a.f_donneesCoutures.f_ListeInfosLatte;
    if (!liste) liste = std::make_unique<t_liste_infosLatte>();
    (p_slide ? a.f_donneesCoutures.f_ListeInfosSlides_ok : a.f_donneesCoutures.f_ListeInfosLatte_ok) = true;
    t_infoLatte info;
    info.indiceElem = p_indice;
    info.PosBordureDeb = p_bordDeb;
    info.PosBordureFin = p_bordFin;
    info.PosChuteDeb = p_chuteDeb;
    info.PosChuteFin = p_chuteFin;
    liste->set_InfoLatte(liste->Count(), info);
  }
  t_polygone_3d& PiedMoule() { return s.skeleton->contour().Polygone_bordure(); }
};

// Compares without tolerance, so it fits an edge copied from the mould, not one recomputed. The
// count check keeps the loop within b; on a mismatch it returns from this helper alone and the
// calling test goes on.
void ExpectMemesPoints(const t_polygone_3d& a, const t_polygone_3d& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) EXPECT_EQ(a.get_element(i), b.get_element(i)) << i;
}

// Straight three-point geodesics, so that the chains can be counted.
std::unique_ptr<t_polygone_3d> GeodesiqueDroite(const t_vect3& a, const t_vect3& b) {
  // Two ends and a midpoint: n such geodesics chained with shared joints give 2n + 1 points, hence
  // 5 for one position on the edge and 7 for two.
  auto g = std::make_unique<t_polygone_3d>();
  g->ajouter(a);
  g->ajouter({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
  g->ajouter(b);
  return g;
}
std::unique_ptr<t_polygone_3d> GeodesiqueEchouee(const t_vect3&, const t_vect3&) { return nullptr; }

// ---- Modified and final edges

TEST(BordsVoile, AFootWithNothingEndingOnItIsTheMouldFootInEveryForm) {
  for (bool avecPlanLattes : {false, true}) {
    SCOPED_TRACE(avecPlanLattes);
    VoileBords b;
    if (avecPlanLattes) b.Lattes();
    t_polygone_3d initiale, modifiee, finale;
    modifiee.ajouter({9, 9, 9});
    b.v.FillPolysBordure(&initiale, &modifiee, &finale, nullptr, nullptr, 0);
    ExpectMemesPoints(initiale, b.PiedMoule());
    ExpectMemesPoints(modifiee, b.PiedMoule());
    ExpectMemesPoints(finale, b.PiedMoule());
    EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
  }
}

// The seams are added in the same order in both runs and just the infos are swapped, so the second
// run lists position 0.6 before 0.3. The chain expected is the same, which means the positions
// have to be put in order along the foot before they are joined.
TEST(BordsVoile, BattensOnTheFootGiveAChainOfGeodesicsInEitherOrder) {
  GeodesiqueInstallee g(&GeodesiqueDroite);
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse);
    VoileBords b;
    t_arbre_zones& L = b.Lattes();
    b.Couture(L, H_FullBatten, {-0.3f, 0, 0}, 1, {-0.3f, 6, 0}, 40);
    b.Couture(L, H_FullBatten, {-0.6f, 0, 0}, 2, {-0.6f, 6, 0}, 40);
    b.Info(false, inverse ? 1 : 0, inverse ? 0.6f : 0.3f, -1);
    b.Info(false, inverse ? 0 : 1, inverse ? 0.3f : 0.6f, -1);
    t_polygone_3d modifiee;
    b.v.FillPolysBordure(nullptr, &modifiee, nullptr, nullptr, nullptr, 0);
    // Three 3-point geodesics share their joints: 7 points.
    ASSERT_EQ(modifiee.Count(), 7);
    // Even entries are the joints, odd ones the midpoints from GeodesiqueDroite: the last midpoint
    // lies between x = -0.6 and the clew at x = -5, so (-0.6 - 5) / 2 = -2.8.
    const std::vector<t_vect3> attendus{b.T.amure, {-0.15f, 0, 0}, {-0.3f, 0, 0}, {-0.45f, 0, 0},
                                        {-0.6f, 0, 0}, {-2.8f, 0, 0}, b.T.ecoute};
    for (int32_t i = 0; i < 7; ++i) EXPECT_LT(Dist(modifiee.get_element(i), attendus[size_t(i)]), 1e-4) << i;
  }
}

TEST(BordsVoile, WhatABattenAddsDependsOnItsKindAndOutlineFlag) {
  GeodesiqueInstallee g(&GeodesiqueDroite);
  struct Cas {
    t_TypeCouture type;
    bool sansModif;
    int32_t points;  // 3 per geodesic less the shared joints
  };
  // The same info, start 1 and end 2, is read in three ways. With f_LatteSansModifContour set it
  // adds nothing; an H_Batten adds one joint, so two geodesics and 2 * 3 - 1 = 5 points; an
  // H_FullBatten adds both ends, so three geodesics and 3 * 3 - 2 = 7. A points value of 0 stands
  // for the unchanged mould foot, not for an empty one.
  for (const Cas& cas : {Cas{H_FullBatten, true, 0}, Cas{H_Batten, false, 5}, Cas{H_FullBatten, false, 7}}) {
    SCOPED_TRACE(int(cas.type));
    VoileBords b;
    t_arbre_zones& L = b.Lattes();
    b.Couture(L, cas.type, {-1, 0, 0}, 3, {-2, 0, 0}, 6).f_LatteSansModifContour = cas.sansModif;
    b.Info(false, 0, 1, 2);
    t_polygone_3d modifiee, finale;
    b.v.FillPolysBordure(nullptr, &modifiee, &finale, nullptr, nullptr, 0);
    if (cas.points == 0) {
      ExpectMemesPoints(modifiee, b.PiedMoule());
    } else {
      EXPECT_EQ(modifiee.Count(), cas.points);
      // With a position the final foot comes from the plan's root outline.
      EXPECT_EQ(finale.Count(), kSegmentsParBord + 1);
    }
  }
}

TEST(BordsVoile, InfosWithAnInvalidSeamIndexOrNoPositionAreSkipped) {
  GeodesiqueInstallee g(&GeodesiqueDroite);
  VoileBords b;
  t_arbre_zones& L = b.Lattes();
  b.Couture(L, H_FullBatten, {-1, 0, 0}, 3, {-2, 0, 0}, 6);
  // The tree holds one seam, so 0 is the sole valid index, and the infos with 5, -1 and the
  // slide's 7 have to be dropped. The third info has a valid index but no foot position, so it too
  // leaves the foot alone.
  b.Info(false, 5, 1, 2);
  b.Info(false, -1, 1, 2);
  b.Info(false, 0, -1, -1, 3, -1);  // on the leech only
  b.Info(true, 7, 1, -1);
  t_polygone_3d modifiee;
  b.v.FillPolysBordure(nullptr, &modifiee, nullptr, nullptr, nullptr, 0);
  ExpectMemesPoints(modifiee, b.PiedMoule());
  // A slide with a valid index adds its start on the leech.
  b.Info(true, 0, -1, -1, 4);
  // The infos of the first half still count: the batten info that gave nothing on the foot has
  // leech position 3. The chain starts at the clew, so entries 2 and 4 are the joints at y = 3 and
  // y = 4.
  t_polygone_3d chute;
  b.v.FillPolysChute(nullptr, &chute, nullptr, nullptr, 0);
  // Positions 3 (the batten's start) and 4 (the slide): three geodesics.
  ASSERT_EQ(chute.Count(), 7);
  EXPECT_LT(Dist(chute.get_element(2), {-5, 3, 0}), 1e-4);
  EXPECT_LT(Dist(chute.get_element(4), {-5, 4, 0}), 1e-4);
}

// Both final edges run against the order of FillListeSlidesBattensReefsOnEdge, which lists the
// luff from drisse to amure and the head from corne to drisse. Code that combines the two has to
// reverse one of them.
TEST(BordsVoile, FinalLuffRunsFromTackToHeadAndHeadFromForwardToAft) {
  VoileBords b;
  t_polygone_3d moule, finale, corneMoule, corneFinale;
  b.v.FillPolysGuindant(&moule, &finale, nullptr, 0);
  b.v.FillPolysCorne(&corneMoule, &corneFinale, nullptr, 0);
  ExpectMemesPoints(moule, b.s.skeleton->contour().Polygone_guindant());
  ExpectMemesPoints(corneMoule, b.s.skeleton->contour().Polygone_corne());
  ASSERT_EQ(finale.Count(), kSegmentsParBord + 1);
  EXPECT_LT(Dist(finale.premier(), b.T.amure), 1e-5);
  EXPECT_LT(Dist(finale.dernier(), b.T.drisse), 1e-5);
  ASSERT_EQ(corneFinale.Count(), kSegmentsParBord + 1);
  EXPECT_LT(Dist(corneFinale.premier(), b.T.drisse), 1e-5);
  EXPECT_LT(Dist(corneFinale.dernier(), b.T.corne), 1e-5);
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
}

TEST(BordsVoile, AFinalEdgeWhoseStartLiesBeyondItsEndIsEmpty) {
  GeodesiqueInstallee g(&GeodesiqueDroite);
  VoileBords b;
  t_arbre_zones& L = b.Lattes();
  // The batten at leech position 3 matters: the foot tests show that an edge with no position on
  // it is the mould's own, and such a leech would not depend on the outline of ref.
  b.Couture(L, H_FullBatten, {-5, 3, 0}, 33, {-1, 3, 0}, 100);
  b.Info(false, 0, -1, -1, 3, -1);
  // A reference plan whose outline runs the other way round.
  t_plan_de_coupe ref(&b.v, 0);
  // Reversing the outline puts the index where an edge starts after the one where it ends. The
  // result must then be empty, not a walk round the rest of the outline, and the points put in
  // beforehand must go.
  ref.arbre_zones()->contour()->polygone()->inverser();
  t_polygone_3d chute, corne;
  chute.ajouter({1, 1, 1});
  corne.ajouter({1, 1, 1});
  b.v.FillPolysChute(nullptr, nullptr, &chute, &ref, 0);
  b.v.FillPolysCorne(nullptr, &corne, &ref, 0);
  EXPECT_EQ(chute.Count(), 0);
  EXPECT_EQ(corne.Count(), 0);
}

TEST(BordsVoile, FootGeodesicOfTheFlatSailIsItsChordAndEmptyWhenItFails) {
  VoileBords b;
  t_polygone_3d geo;
  b.v.FillPolysBordure(nullptr, nullptr, nullptr, &geo, nullptr, 0);
  ASSERT_GE(geo.Count(), 2);
  EXPECT_NEAR(geo.longueur_dev(), Dist(b.T.amure, b.T.ecoute), 1e-3);
  EXPECT_LT(Dist(geo.premier(), b.T.amure), 1e-3);
  EXPECT_LT(Dist(geo.dernier(), b.T.ecoute), 1e-3);
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
  // Up to here the sail's own geodesic is used; from this line to the end of the test the stub
  // replaces it. Its null result has to empty geo, so the point added next must not pass for a
  // foot.
  GeodesiqueInstallee g(&GeodesiqueEchouee);
  geo.ajouter({1, 2, 3});
  b.v.FillPolysBordure(nullptr, nullptr, nullptr, &geo, nullptr, 0);
  EXPECT_EQ(geo.Count(), 0);
}

// The reference plan is made only when needed and never outlives the call.
std::unique_ptr<t_polygone_3d> GeodesiqueQuiCompte(const t_vect3& a, const t_vect3& b) {
  // Runs while the sail builds a chain, so the count of 1 shows that the temporary plan is alive
  // at that moment. The throw hits the second geodesic: with positions 1 and 2 the first starts at
  // x = 0 and passes, the next at x = -1, below -0.5. The exception thus comes with part of the
  // chain already made.
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 1);
  if (a[0] < -0.5f) throw EListError("stop");
  return GeodesiqueDroite(a, b);
}

TEST(BordsVoile, TheTemporaryPlanIsFreedOnEveryPathExceptionsIncluded) {
  GeodesiqueInstallee g(&GeodesiqueQuiCompte);
  VoileBords b;
  t_arbre_zones& L = b.Lattes();
  b.Couture(L, H_FullBatten, {-1, 0, 0}, 3, {-2, 0, 0}, 6);
  b.Info(false, 0, 1, 2);
  t_polygone_3d modifiee;
  EXPECT_THROW(b.v.FillPolysBordure(nullptr, &modifiee, nullptr, nullptr, nullptr, 0), EListError);
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
  // The caller's plan is used as it is: no temporary plan.
  t_plan_de_coupe ref(&b.v, 0);
  t_polygone_3d finale;
  b.v.FillPolysGuindant(nullptr, &finale, &ref, 0);
  EXPECT_EQ(finale.Count(), kSegmentsParBord + 1);
  EXPECT_EQ(t_VoileSk::s_plansTemporairesVivants, 0);
}

TEST(BordsVoile, SeamsGetTheSailsFinalEdges) {
  VoileBords b;
  t_polygone_3d E;
  // Edges are numbered 0 to 3 for head, leech, luff and foot, as the corner tests further down
  // show. Failure is told by the result: a null sail or edge 4 gives false.
  for (int32_t bord : {0, 1, 2, 3}) {
    SCOPED_TRACE(bord);
    ASSERT_TRUE(couture_regles::FillPolyBordFinal(&b.v, bord, false, E));
    EXPECT_GE(E.Count(), 2);
  }
  // The final luff, tack first.
  ASSERT_TRUE(couture_regles::FillPolyBordFinal(&b.v, 2, true, E));
  EXPECT_LT(Dist(E.premier(), b.T.amure), 1e-5);
  EXPECT_FALSE(couture_regles::FillPolyBordFinal(nullptr, 2, true, E));
  EXPECT_FALSE(couture_regles::FillPolyBordFinal(&b.v, 4, true, E));
}

// ---- Mould slices

// The flat sail tilted out of the horizontal plane, so that the orientation rules differ.
testsupport::SailDesign VoileInclinee() {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  // The four corners are moved onto one plane, so the sail stays flat and its slices straight
  // while its normal leaves the vertical. The clew at (-5, 0), for one, gets z = -1.
  auto z = [](float x, float y) { return 0.2f * x + 0.1f * y; };
  for (t_vect3* p : {&d.triangle.amure, &d.triangle.drisse, &d.triangle.ecoute, &d.triangle.corne})
    (*p)[2] = z((*p)[0], (*p)[1]);
  return d;
}

t_vect3 Croix(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
t_vect3 Moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
t_vect3 Unitaire(const t_vect3& a) {
  const float n = std::hypot(a[0], a[1], a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
}

TEST(SlicesMoule, OneStraightSlicePerHeightInTheDirectionOfItsRule) {
  for (t_type_orientation_profil mode : {PERPENTO_PLAN_PRINCIPAL, PERPENTO_VERTICAL, PERPENTO_DEVERS_GUINDANT}) {
    SCOPED_TRACE(int(mode));
    VoileBords b(VoileInclinee());
    t_skeleton& sk = *b.s.skeleton;
    const t_vect3 n = Unitaire(Croix(Moins(b.T.ecoute, b.T.corne), Moins(b.T.drisse, b.T.corne)));
    t_liste_reels gu, ch;
    for (float h : {0.25f, 0.5f, 0.75f}) gu.Ajouter(h), ch.Ajouter(h);
    t_liste_polygone_3d slices;
    t_liste_vect3 directions;
    b.v.FillListSlicesMoule(gu, ch, nullptr, nullptr, slices, &directions, mode);
    ASSERT_EQ(slices.Count(), 3);
    ASSERT_EQ(directions.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
      const t_polygone_3d& s = *slices.get_element(i);
      ASSERT_GE(s.Count(), 2);
      // On a flat sail every slice is straight.
      EXPECT_NEAR(s.longueur_dev(), s.longueur_corde(), 1e-4);
      const float h = gu.GET_valeur(i);
      const t_vect3 P1 = sk.Pt_Guindant_Spec(h), P2 = sk.Pt_Chute_Spec(h);
      const t_vect3 c{P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]};
      t_vect3 attendu;
      switch (mode) {
        // (c x n) x c is the part of n at right angles to the chord, scaled by the chord's squared
        // length; the vertical rule does the same with (0, 0, 1). In the remaining case the
        // expected vector comes from the skeleton's own method, so the check there is that this
        // rule is the one applied.
        case PERPENTO_PLAN_PRINCIPAL: attendu = Unitaire(Croix(Croix(c, n), c)); break;
        case PERPENTO_VERTICAL: attendu = Unitaire(Croix(Unitaire(Croix(c, {0, 0, 1})), c)); break;
        default:
          attendu = Unitaire(
              sk.calculerVectDirCourbe_Orthogonal_DeversGuindant(h, P1, P2, std::hypot(c[0], c[1], c[2]), 0));
      }
      const t_vect3 d = directions.get_element(i);
      EXPECT_NEAR(d[0] * attendu[0] + d[1] * attendu[1] + d[2] * attendu[2], 1, 1e-5);
    }
  }
  // The main-plane and vertical rules differ on a tilted sail.
  VoileBords b(VoileInclinee());
  t_liste_reels h;
  h.Ajouter(0.5f);
  t_liste_polygone_3d slices;
  t_liste_vect3 principal, vertical;
  b.v.FillListSlicesMoule(h, h, nullptr, nullptr, slices, &principal, PERPENTO_PLAN_PRINCIPAL);
  b.v.FillListSlicesMoule(h, h, nullptr, nullptr, slices, &vertical, PERPENTO_VERTICAL);
  const t_vect3 a = principal.get_element(0), v = vertical.get_element(0);
  // The absolute value ignores the sense, so a result near 1 would mean one axis for both rules.
  // For a chord along x on this plane they give (-0.2, -0.1, 1) and (-0.2, 0, 1) before scaling, a
  // product of about 0.995.
  EXPECT_LT(std::fabs(a[0] * v[0] + a[1] * v[1] + a[2] * v[2]), 0.999);
}

TEST(SlicesMoule, GivenPointsAreUsedAndAShortLeechListFailsBeforeAnything) {
  VoileBords b;
  t_liste_reels gu, ch;
  gu.Ajouter(0.5f);
  gu.Ajouter(0.6f);
  ch.Ajouter(0.5f);
  t_liste_polygone_3d slices;
  EXPECT_THROW(b.v.FillListSlicesMoule(gu, ch, nullptr, nullptr, slices, nullptr, PERPENTO_PLAN_PRINCIPAL),
               EListError);
  EXPECT_EQ(slices.Count(), 0);
  gu.supprime(1);
  t_liste_vect3 ptsGu, ptsCh;
  ptsGu.ajouter({-1, 4, 0});
  ptsCh.ajouter({-4, 4, 0});
  // Given points set the ends of the slice in place of the heights: from (-1, 4) to (-4, 4), so 3
  // long. Which end comes first is left open, hence the minimum of two distances.
  b.v.FillListSlicesMoule(gu, ch, &ptsGu, &ptsCh, slices, nullptr, PERPENTO_VERTICAL);
  ASSERT_EQ(slices.Count(), 1);
  const t_polygone_3d& s = *slices.get_element(0);
  ASSERT_GE(s.Count(), 2);
  EXPECT_LT(std::min(Dist(s.premier(), {-1, 4, 0}), Dist(s.dernier(), {-1, 4, 0})), 1e-3);
  EXPECT_NEAR(s.longueur_dev(), 3, 1e-3);
}

// ---- Corners, battens, reefs and slides on an edge

TEST(PointsSurBord, WithoutABattensPlanNothingIsListed) {
  VoileBords b;
  t_polygone_3d pts;
  pts.ajouter({1, 1, 1});
  t_liste_indice types;
  std::vector<t_couture*> elems{nullptr};
  b.v.FillListeSlidesBattensReefsOnEdge(3, pts, types, &elems);
  EXPECT_EQ(pts.Count(), 0);
  EXPECT_EQ(types.Count(), 0);
  EXPECT_TRUE(elems.empty());
}

TEST(PointsSurBord, ABareFootGivesItsTwoCornersTackFirst) {
  VoileBords b;
  b.Lattes();
  t_polygone_3d pts;
  t_liste_indice types;
  std::vector<t_couture*> elems;
  b.v.FillListeSlidesBattensReefsOnEdge(3, pts, types, &elems);
  ASSERT_EQ(pts.Count(), 2);
  EXPECT_LT(Dist(pts.get_element(0), b.T.amure), 1e-5);
  EXPECT_LT(Dist(pts.get_element(1), b.T.ecoute), 1e-5);
  // Points, types and elements are parallel lists. Type 0 marks a corner, and as no seam belongs
  // to it, its element is null.
  EXPECT_EQ(types.get_valeur(0), 0);
  EXPECT_EQ(types.get_valeur(1), 0);
  EXPECT_EQ(elems, (std::vector<t_couture*>{nullptr, nullptr}));
  // Each edge runs between its two corners.
  struct Cas {
    int32_t bord;
    t_vect3 a, z;
  };
  for (const Cas& cas : {Cas{0, b.T.corne, b.T.drisse}, Cas{1, b.T.ecoute, b.T.corne}, Cas{2, b.T.drisse, b.T.amure}}) {
    b.v.FillListeSlidesBattensReefsOnEdge(cas.bord, pts, types, nullptr);
    ASSERT_EQ(pts.Count(), 2) << cas.bord;
    EXPECT_LT(Dist(pts.premier(), cas.a), 1e-5) << cas.bord;
    EXPECT_LT(Dist(pts.dernier(), cas.z), 1e-5) << cas.bord;
  }
}

TEST(PointsSurBord, ReefBattenAndSlideComeBetweenTheCornersInOrder) {
  VoileBords b;
  t_arbre_zones& L = b.Lattes();
  // The reef is added first though it lies further along the foot than the batten. The order
  // expected is by distance from the tack, 1.5, 3 and 4, with type 1 for the batten, 2 for the
  // reef and 3 for the slide; the H_Null seam at x = -2 gives no point.
  t_couture& ris = b.Couture(L, H_Ris, {-3, 0, 0}, 18, {-5, 6, 0}, 36);
  t_couture& latte = b.Couture(L, H_Batten, {-1.5f, 0, 0}, 9, {-1.5f, 5, 0}, 100);
  t_couture& slide = b.Couture(L, H_Slide, {-4, 0, 0}, 24, {-4, 1, 0}, 100);
  b.Couture(L, H_Null, {-2, 0, 0}, 12, {-2, 1, 0}, 100);
  t_polygone_3d pts;
  t_liste_indice types;
  std::vector<t_couture*> elems;
  b.v.FillListeSlidesBattensReefsOnEdge(3, pts, types, &elems);
  ASSERT_EQ(pts.Count(), 5);
  EXPECT_EQ(types.Items(), (std::vector<int32_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(elems, (std::vector<t_couture*>{nullptr, &latte, &ris, &slide, nullptr}));
  EXPECT_LT(Dist(pts.get_element(2), {-3, 0, 0}), 1e-6);
  // The reef's other end lies on the leech.
  b.v.FillListeSlidesBattensReefsOnEdge(1, pts, types, &elems);
  // Index 36 lies past the foot's 30 segments, so the reef counts on the leech too; the other
  // seams end at index 100 and do not show up here.
  EXPECT_EQ(types.Items(), (std::vector<int32_t>{0, 2, 0}));
}

TEST(PointsSurBord, ReefsComeFromTheFinishingPlanWhenTheBattensPlanHasNone) {
  VoileBords b;
  // The battens plan is made although it stays empty: the first test of this group shows that a
  // sail without one lists nothing.
  b.Lattes();
  b.v.f_PlanHabillage = std::make_unique<t_plan_de_coupe>(&b.v, 7);
  t_arbre_zones& H = *b.v.PlanHabillage()->arbre_zones();
  t_couture& ris = b.Couture(H, H_Ris, {-5, 4, 0}, 34, {-0.4f, 9.6f, 0}, 95);
  t_polygone_3d pts;
  t_liste_indice types;
  std::vector<t_couture*> elems;
  b.v.FillListeSlidesBattensReefsOnEdge(1, pts, types, &elems);
  EXPECT_EQ(types.Items(), (std::vector<int32_t>{0, 2, 0}));
  EXPECT_EQ(elems[1], &ris);
}

}  // namespace voile_bords_test
