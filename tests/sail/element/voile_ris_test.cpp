// Reefs of a sail: the displayed reef line, the reefed corners, the corner triangle of a
// reef, the flat clew, the spreader positions and the named attachment points.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace voile_ris_test {

using testsupport::CoutureComptage;

// Outline segments of a sail-shaped zone: 0 leech, 1 head, 2 luff, 3 foot.
constexpr int32_t kChute = 0, kGuindant = 2, kBordure = 3;

// Points are kept in the order given; an empty list gives an empty polyline, not a null pointer.
std::unique_ptr<t_polygone_3d> PolyDe(std::initializer_list<t_vect3> p_points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& v : p_points) p->ajouter(v);
  return p;
}

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// t is not clamped: 0 gives a, 1 gives b, and a value outside that range runs past the ends of the
// segment.
t_vect3 Entre(const t_vect3& a, const t_vect3& b, float t) {
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

// The flat sail, with or without its test mould, and plans whose root is the sail outline.
struct VoileRis {
  // Only one of the two owners is filled, according to the constructor's flag. The raw pointer
  // voile borrows from whichever it is, so tests need not know which.
  std::unique_ptr<testsupport::VoileMouleTest> avecMoule;
  std::unique_ptr<t_VoileSk> sansMoule;
  t_VoileSk* voile = nullptr;
  t_triangle T;

  explicit VoileRis(bool p_moule = false) {
    if (p_moule) {
      avecMoule = std::make_unique<testsupport::VoileMouleTest>(testsupport::FlatSailDesign());
      voile = avecMoule->voile.get();
    } else {
      sansMoule = std::make_unique<t_VoileSk>();
      voile = sansMoule.get();
      voile->Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
    }
    // Copied once, after the skeleton is in place in either branch. The tests compare against this
    // copy, so it stays the unreefed triangle whatever reef is shown later.
    T = voile->skeleton()->GetTriangle();
  }

  // Type 1 selects the battens plan and any other number the finishing plan. The plan is created
  // on first use, so a bare call to Plan(1) is enough to give the sail a battens plan without
  // seams.
  t_arbre_zones& Plan(int32_t p_type) {
    std::unique_ptr<t_plan_de_coupe>& emplacement = p_type == 1 ? voile->f_PlanDeLattes : voile->f_PlanHabillage;
    if (!emplacement) {
      emplacement = std::make_unique<t_plan_de_coupe>(voile, p_type);
      auto indices = std::make_unique<t_liste_indice>();
      // One index per outline point. The outline is closed, its fifth point repeating the clew, so
      // segment k runs from point k to point k + 1: 0 from the clew up to the aft head point, 2
      // from the head down to the tack.
      for (int32_t i : {0, 1, 2, 3, 4}) indices->ajouter(i);
      emplacement->f_arbre_zones = std::make_unique<t_arbre_zones>(
          PolyDe({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}), std::move(indices),
          PolyDe({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}), emplacement.get(), nullptr, nullptr);
    }
    return *emplacement->arbre_zones();
  }

  CoutureComptage& Ajouter(int32_t p_plan, t_TypeCouture p_type, const t_vect3& p_debut, int32_t p_ip1,
                           const t_vect3& p_fin, int32_t p_ip2) {
    t_arbre_zones& z = Plan(p_plan);
    auto c = std::make_unique<CoutureComptage>(&z, p_type);
    // Taken before the move, which leaves c null. The seam itself does not change address, so the
    // returned reference can be used to alter it while the tree keeps it.
    CoutureComptage& vue = *c;
    c->Poser(p_debut, p_ip1, p_fin, p_ip2, {p_debut, p_fin});
    z.ajouter_couture(std::move(c));
    return vue;
  }

  // Takes a fraction of the luff counted from the tack, whereas Chute takes a height in length
  // units above the clew, keeping the clew's x.
  t_vect3 Guindant(float t) const { return Entre(T.amure, T.drisse, t); }
  t_vect3 Chute(float h) const { return {T.ecoute[0], T.ecoute[1] + h, 0}; }

  void Afficher(int32_t p_id) {
    // The index is captured by value, since the handler outlives this call. It ignores the value
    // passed in and answers p_id each time, so a later Afficher simply replaces the choice.
    voile->f_OnGetIdReefSelected = [p_id](void*, t_element3D*, int32_t& pv_id) { pv_id = p_id; };
  }
};

// A tolerance of 0 asks for equal coordinates; the tests use it for corners that must be handed
// back untouched, not recomputed.
void ExpectPoint(const t_vect3& a, const t_vect3& b, double tol = 1e-4) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

struct Coins {
  t_vect3 tack, clew, headFwd, headAft;
};
Coins CoinsAffiches(t_VoileSk& v) {
  Coins c;
  v.GetCornerPointsFctRis(c.tack, c.clew, c.headFwd, c.headAft);
  return c;
}

// ---- Displayed reef and corners

TEST(VoileRis, WithoutAHandlerNoReefIsShownAndTheCornersAreTheSkeletons) {
  VoileRis s;
  // The sail does have a reef, so the -1 below comes from the absence of a handler and not from an
  // empty list.
  s.Ajouter(7, H_Ris, s.Chute(4), kChute, s.Guindant(0.3f), kGuindant);
  int32_t id = 5;
  s.voile->GetIdReefSelectedPourAffichage(id);
  EXPECT_EQ(id, -1);
  const Coins c = CoinsAffiches(*s.voile);
  ExpectPoint(c.tack, s.T.amure, 0);
  ExpectPoint(c.clew, s.T.ecoute, 0);
  ExpectPoint(c.headFwd, s.T.drisse, 0);
  ExpectPoint(c.headAft, s.T.corne, 0);
}

TEST(VoileRis, TheHandlerIsAskedWithTheSailAndMinusOne) {
  VoileRis s;
  void* expediteur = nullptr;
  t_element3D* voile = nullptr;
  // Neither 99 here nor the 0 given to id below is the expected value, so the -1 received shows
  // that the sail resets the number before it asks.
  int32_t recu = 99;
  s.voile->f_OnGetIdReefSelected = [&](void* p_s, t_element3D* p_v, int32_t& pv_id) {
    expediteur = p_s;
    voile = p_v;
    recu = pv_id;
    pv_id = 3;
  };
  int32_t id = 0;
  s.voile->GetIdReefSelectedPourAffichage(id);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(recu, -1);
  EXPECT_EQ(expediteur, static_cast<void*>(s.voile));
  EXPECT_EQ(voile, s.voile);
}

TEST(VoileRis, AReefIndexAtOrBeyondTheCountGivesNoLine) {
  VoileRis s;
  s.Ajouter(7, H_Ris, s.Chute(4), kChute, s.Guindant(0.3f), kGuindant);
  // With one reef the valid indices stop at 0: 1 is the first one out of range and 7 lies well
  // beyond.
  for (int32_t demande : {1, 7}) {
    s.Afficher(demande);
    int32_t id = 0;
    // The outputs start out filled, and the luff flag starts true, so the checks prove that the
    // call clears them instead of leaving them as they were.
    std::unique_ptr<t_polygone_3d> R = PolyDe({{1, 1, 1}}), Rp = PolyDe({{1, 1, 1}});
    bool surGuindant = true;
    t_vect3 axe{}, mini{9, 9, 9}, maxi{9, 9, 9};
    s.voile->GetInfosPriseRis(mat44_identite, false, id, R, Rp, surGuindant, axe, mini, maxi);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(R, nullptr);
    EXPECT_EQ(Rp, nullptr);
    EXPECT_FALSE(surGuindant);
    ExpectPoint(axe, {1, 0, 0}, 0);
    // The bounding box is left alone without a reef line.
    ExpectPoint(mini, {9, 9, 9}, 0);
  }
  // The handler still answers 7 here, and the corners fall back to the skeleton's without any
  // error.
  const Coins c = CoinsAffiches(*s.voile);
  ExpectPoint(c.tack, s.T.amure, 0);
}

TEST(VoileRis, AnEmptyReefPolylineGivesNoReefLine) {
  VoileRis s;
  CoutureComptage& r = s.Ajouter(7, H_Ris, s.Chute(4), kChute, s.Guindant(0.3f), kGuindant);
  r.polyligne.clear();
  // The points were changed behind the seam's back, so it is invalidated to stop it from using
  // anything worked out from the old ones.
  r.invaliderCouture();
  // Index 0 does exist, so the -1 expected below can only come from the empty polyline, not from
  // the range check.
  s.Afficher(0);
  int32_t id = 0;
  std::unique_ptr<t_polygone_3d> R, Rp;
  bool surGuindant = false;
  t_vect3 axe{}, mini{}, maxi{};
  s.voile->GetInfosPriseRis(mat44_identite, false, id, R, Rp, surGuindant, axe, mini, maxi);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(R, nullptr);
}

TEST(VoileRis, AFootReefIsNotOnTheLuffAndMovesTheTackAndTheClew) {
  VoileRis s;
  // A is on the leech, 3 above the clew, and B on the luff, a quarter of the way up. The line
  // therefore crosses the sail from clew side to tack side, which is what makes it a foot reef.
  const t_vect3 A = s.Chute(3), B = s.Guindant(0.25f);
  s.Ajouter(7, H_Ris, A, kChute, B, kGuindant);
  s.Afficher(0);
  int32_t id = -1;
  std::unique_ptr<t_polygone_3d> R, Rp;
  bool surGuindant = true;
  t_vect3 axe{}, mini{}, maxi{};
  s.voile->GetInfosPriseRis(mat44_identite, false, id, R, Rp, surGuindant, axe, mini, maxi);
  EXPECT_EQ(id, 0);
  ASSERT_NE(R, nullptr);
  EXPECT_FALSE(surGuindant);
  ExpectPoint(axe, {1, 0, 0});  // tack minus clew, normalised
  // A has both the smaller x and the smaller y, so the two ends of the straight line are also the
  // two corners of its bounding box.
  ExpectPoint(mini, {A[0], A[1], 0});
  ExpectPoint(maxi, {B[0], B[1], 0});
  // (R1 - R0) . axis > 0: the tack goes to R1, the clew to R0; the head stays.
  const Coins c = CoinsAffiches(*s.voile);
  ExpectPoint(c.tack, B);
  ExpectPoint(c.clew, A);
  ExpectPoint(c.headFwd, s.T.drisse, 0);
  ExpectPoint(c.headAft, s.T.corne, 0);
}

TEST(VoileRis, ALuffReefIsFlaggedWithTheLuffAxisAndItsExtendedCopyIsLongerByItsChordAtBothEnds) {
  // Runs the same reef drawn upwards and then downwards, because the result must not depend on the
  // direction in which the seam was drawn.
  for (bool inverse : {false, true}) {
    VoileRis s;
    // Runs up close to the luff, from low on the foot side to high on the leech side.
    t_vect3 P = {-1.5f, 1, 0}, Q = {-4.8f, 10, 0};
    if (inverse) std::swap(P, Q);
    s.Ajouter(7, H_Ris, P, kBordure, Q, kChute);
    s.Afficher(0);
    int32_t id = -1;
    std::unique_ptr<t_polygone_3d> R, Rp;
    bool surGuindant = false;
    t_vect3 axe{}, mini{}, maxi{};
    s.voile->GetInfosPriseRis(mat44_identite, false, id, R, Rp, surGuindant, axe, mini, maxi);
    ASSERT_NE(R, nullptr);
    EXPECT_TRUE(surGuindant);
    const double L = Dist(s.T.drisse, s.T.amure);
    // The axis for a luff reef is the unit vector from tack to head, where a foot reef uses the
    // one from clew to tack.
    ExpectPoint(axe, {float((s.T.drisse[0] - s.T.amure[0]) / L), float((s.T.drisse[1] - s.T.amure[1]) / L), 0});
    const double corde = Dist(P, Q);
    ASSERT_NE(Rp, nullptr);
    // One chord is added before the line and one after it: the chord is sqrt(3.3² + 9²) = 9.59, so
    // the copy measures 28.76.
    EXPECT_NEAR(Rp->longueur_dev(), 3 * corde, 1e-3);
    // Each extension adds a single point, which puts the first point of the reef line at index 1
    // of the copy.
    EXPECT_EQ(Rp->Count(), R->Count() + 2);
    ExpectPoint(Rp->get_element(1), R->premier(), 0);
    // Whatever the direction of the reef line, the head points go to its upper end.
    const Coins c = CoinsAffiches(*s.voile);
    ExpectPoint(c.headFwd, {-4.8f, 10, 0});
    ExpectPoint(c.headAft, {-4.8f, 10, 0});
    // The expected points are written out as numbers, because P and Q have changed places in the
    // second pass. The clew is the one corner that a luff reef leaves where it was.
    ExpectPoint(c.tack, {-1.5f, 1, 0});
    ExpectPoint(c.clew, s.T.ecoute, 0);
  }
}

TEST(VoileRis, ThePlacementMatrixMovesTheReefLineAndTheCorners) {
  VoileRis s;
  s.Ajouter(7, H_Ris, s.Chute(3), kChute, s.Guindant(0.25f), kGuindant);
  s.Afficher(0);
  t_mat44 M;
  // The reef lies in the plane z = 0, so the 2 read below can only come from the matrix.
  MatriceTranslation44({0, 0, 2}, M);
  int32_t id = -1;
  std::unique_ptr<t_polygone_3d> R, Rp;
  bool surGuindant = true;
  t_vect3 axe{}, mini{}, maxi{};
  s.voile->GetInfosPriseRis(M, true, id, R, Rp, surGuindant, axe, mini, maxi);
  ASSERT_NE(R, nullptr);
  EXPECT_NEAR(R->premier()[2], 2, 1e-5);
  // The box follows the moved line, so it describes the placed reef and not the one in the sail's
  // own coordinates.
  EXPECT_NEAR(mini[2], 2, 1e-5);
  // A translation leaves directions alone, so the reef must still be classed as a foot reef.
  EXPECT_FALSE(surGuindant);
}

// ---- Corner triangle of a reef

TEST(VoileRis, TriangleBeyondTheReefCountIsTheUnreefedOne) {
  VoileRis s;
  s.Ajouter(7, H_Ris, s.Chute(3), kChute, s.Guindant(0.25f), kGuindant);
  EXPECT_EQ(s.voile->NbRisPourTriangle(), 1);
  // The three cases are the first index past the end, one far beyond it and a negative one. None
  // is an error: the skeleton's triangle comes back exactly equal.
  for (int32_t id : {1, 5, -1}) EXPECT_EQ(s.voile->GetTriangleRis(id), s.T) << id;
}

TEST(VoileRis, AFootReefTriangleMovesTackAndClewOnly) {
  VoileRis s;
  const t_vect3 A = s.Chute(3), B = s.Guindant(0.25f);
  s.Ajouter(7, H_Ris, A, kChute, B, kGuindant);
  const t_triangle R = s.voile->GetTriangleRis(0);
  // The chord runs from the clew side to the luff, against clew - tack: the tack takes P1.
  ExpectPoint(R.amure, B);
  ExpectPoint(R.ecoute, A);
  ExpectPoint(R.drisse, s.T.drisse, 0);
  ExpectPoint(R.corne, s.T.corne, 0);
}

TEST(VoileRis, LuffReefTrianglePlacesTheAftHeadPointBackByItsAnglesAndDistance) {
  VoileRis s;
  // Along the whole luff the triangle is the skeleton's own and the aft head point comes back.
  s.Ajouter(7, H_Ris, s.T.amure, kGuindant, s.T.drisse, kGuindant);
  const t_triangle R = s.voile->GetTriangleRis(0);
  ExpectPoint(R.amure, s.T.amure);
  ExpectPoint(R.drisse, s.T.drisse);
  // The tolerance is ten times wider than for the other corners, since this point is rebuilt from
  // angles and a distance and not copied from an end of the reef.
  ExpectPoint(R.corne, s.T.corne, 1e-3);

  VoileRis h;
  // P0 is halfway up the luff and P1 near the foot, so this chord runs downwards, opposite to the
  // reef above, and the ends must be exchanged.
  const t_vect3 P0 = h.Guindant(0.5f), P1 = {-1.0f, 1, 0};
  h.Ajouter(7, H_Ris, P0, kGuindant, P1, kBordure);
  const t_triangle Q = h.voile->GetTriangleRis(0);
  // The chord points down the luff: the tack takes P1 and the head P0.
  ExpectPoint(Q.amure, P1);
  ExpectPoint(Q.drisse, P0);
  ExpectPoint(Q.ecoute, h.T.ecoute, 0);
  // The exact place of the aft head point is not known beforehand here. What must hold is its
  // distance to the forward one, as on the unreefed sail, and that it stays in the plane.
  EXPECT_NEAR(Dist(Q.corne, Q.drisse), Dist(h.T.corne, h.T.drisse), 1e-4);
  EXPECT_NEAR(Q.corne[2], 0, 1e-4);
}

TEST(VoileRis, TheBattensPlanReefsComeFirstAndTheBoatHookStillWins) {
  VoileRis s;
  s.Ajouter(7, H_Ris, s.Chute(3), kChute, s.Guindant(0.25f), kGuindant);
  s.Ajouter(7, H_Ris, s.Chute(6), kChute, s.Guindant(0.5f), kGuindant);
  EXPECT_EQ(s.voile->NbRisPourTriangle(), 2);
  s.Plan(1);  // a battens plan without reefs leaves the finishing plan's
  EXPECT_EQ(s.voile->NbRisPourTriangle(), 2);
  // A single pending triangle replaces the count of 2 seams by 1: the list takes the place of the
  // seams and is not added to them.
  s.voile->f_trianglesRisAttente = {s.T};
  EXPECT_EQ(s.voile->NbRisPourTriangle(), 1);
}

// ---- Flat clew

TEST(VoileRis, FlatClewIsTheClewWithoutAMouldAndOnTheFlatSail) {
  VoileRis sans;
  // Without a mould there is no surface to measure on, so the clew must come back exactly, hence
  // the tolerance of 0.
  ExpectPoint(sans.voile->CalculerClew2D(sans.T.amure, sans.T.drisse, sans.T.ecoute), sans.T.ecoute, 0);
  VoileRis plat(/*p_moule=*/true);
  ExpectPoint(plat.voile->CalculerClew2D(plat.T.amure, plat.T.drisse, plat.T.ecoute), plat.T.ecoute, 1e-3);
  // Surface lengths together no longer than the luff chord: the clew as given.
  const t_vect3 milieu = Entre(plat.T.amure, plat.T.drisse, 0.5f);
  // From the midpoint the distances to tack and head add up to just the luff chord. Such a
  // triangle has no height left to build, and the point is returned as it was.
  ExpectPoint(plat.voile->CalculerClew2D(plat.T.amure, plat.T.drisse, milieu), milieu, 0);
}

// ---- Spreaders

// Measurement (distance from the tack, distance below the maximum hoist, width) that
// lands on leech point Q.
t_vect3 MesureVers(const VoileRis& s, const t_vect3& Q, float p_hoist, float p_largeur) {
  const double L = Dist(s.T.drisse, s.T.amure);
  // M is the maximum hoist point, p_hoist along the luff line from the tack. The fraction may
  // exceed 1, which puts M beyond the head.
  const t_vect3 M = Entre(s.T.amure, s.T.drisse, float(p_hoist / L));
  // The second number is chosen so that p_hoist minus it gives back the distance from Q to M. Q is
  // then on both spheres, the one around the tack and the one around M.
  return {float(Dist(Q, s.T.amure)), float(p_hoist - Dist(Q, M)), p_largeur};
}

TEST(VoileRis, SpreadersSkipMeasurementsThatDoNotMeetAndKeepTheirNumbers) {
  VoileRis s;
  t_arbre_zones& racine = s.Plan(0 + 1);
  t_proprietesVoile& P = *s.voile->ProprietesVoile();
  // Must equal the hoist passed to MesureVers, because the second radius is counted down from it;
  // with another value the measurements would no longer land on Q1 and Q3.
  P.f_SpreaderPatchesInfos_MaxHoist = 10;
  const t_vect3 Q1 = s.Chute(4), Q3 = s.Chute(8);
  P.f_SpreaderPatchesMeasurements.ajouter(MesureVers(s, Q1, 10, 0.3f));
  // The radii are 0.5 around the tack and 10 - 9 = 1 around the hoist point. Together they reach
  // 1.5, while the centres are 10 apart.
  P.f_SpreaderPatchesMeasurements.ajouter({0.5f, 9, 0.2f});    // spheres too far apart
  P.f_SpreaderPatchesMeasurements.ajouter(MesureVers(s, Q3, 10, 0.4f));
  P.f_SpreaderPatchesMeasurements.ajouter({-2, -3, 0.1f});     // negative distance
  P.f_SpreaderPatchesMeasurements.ajouter({0.5f, 0.2f, 0.1f});  // one sphere inside the other

  t_liste_vect3 positions;
  t_liste_vect2 projections;
  TStringList noms;
  t_liste_indice idRis;
  t_liste_reels largeurs;
  s.voile->GetSpreaderPosFromSpreaderPatchesMeasurements(&racine, positions, projections, noms, idRis, largeurs);
  // Asserted because the items are read next. The five lists are parallel: entry i of each belongs
  // to the same spreader.
  ASSERT_EQ(positions.Count(), 2);
  ExpectPoint(positions.Items()[0], Q1, 1e-3);
  ExpectPoint(positions.Items()[1], Q3, 1e-3);
  EXPECT_EQ(projections.Count(), 2);
  ASSERT_EQ(noms.Count(), 2);
  EXPECT_EQ(noms[0], "Spreader1");
  // The number is the rank of the measurement, counted from 1, and not the rank in the result: the
  // second one was dropped and the third keeps its 3.
  EXPECT_EQ(noms[1], "Spreader3");
  ASSERT_EQ(idRis.Count(), 2);
  // No reef was added to this sail, and every spreader carries -1 as its reef index.
  EXPECT_EQ(idRis.get_valeur(0), -1);
  EXPECT_EQ(idRis.get_valeur(1), -1);
  ASSERT_EQ(largeurs.Count(), 2);
  EXPECT_FLOAT_EQ(largeurs.GET_valeur(0), 0.3f);
  // Widths follow their own measurement, so the dropped 0.2 must not shift into the second place.
  EXPECT_FLOAT_EQ(largeurs.GET_valeur(1), 0.4f);

  // Seam placement reads the same positions and widths.
  t_liste_vect3 positionsCouture;
  t_liste_reels largeursCouture;
  couture_regles::GetSpreaderPosFromSpreaderPatchesMeasurements(s.voile, &racine, positionsCouture, largeursCouture);
  EXPECT_EQ(positionsCouture.Count(), 2);
  EXPECT_EQ(largeursCouture.Count(), 2);
}

TEST(VoileRis, ALeechOfOnePointGivesNoSpreader) {
  VoileRis s;
  t_arbre_zones& racine = s.Plan(0 + 1);
  t_proprietesVoile& P = *s.voile->ProprietesVoile();
  P.f_SpreaderPatchesInfos_MaxHoist = 10;
  // The same measurement is accepted on a full leech in the test above, so an empty result here is
  // due to the shortened leech alone.
  P.f_SpreaderPatchesMeasurements.ajouter(MesureVers(s, s.Chute(4), 10, 0.3f));
  // The cached leech polyline cut down to its first point.
  t_polygone_3d& chute = s.voile->skeleton()->contour().Polygone_chute();
  // Without at least two points at the start the loop would remove nothing and the test would not
  // show anything.
  ASSERT_GE(chute.Count(), 2);
  while (chute.Count() > 1) chute.supprimer_element(chute.Count() - 1);
  t_liste_vect3 positions;
  t_liste_vect2 projections;
  TStringList noms;
  t_liste_indice idRis;
  t_liste_reels largeurs;
  s.voile->GetSpreaderPosFromSpreaderPatchesMeasurements(&racine, positions, projections, noms, idRis, largeurs);
  EXPECT_EQ(positions.Count(), 0);
  EXPECT_EQ(projections.Count(), 0);
  EXPECT_EQ(noms.Count(), 0);
  EXPECT_EQ(idRis.Count(), 0);
  EXPECT_EQ(largeurs.Count(), 0);
}

TEST(VoileRis, NoMeasurementGivesNoSpreader) {
  VoileRis s;
  t_liste_vect3 positions;
  t_liste_vect2 projections;
  TStringList noms;
  t_liste_indice idRis;
  t_liste_reels largeurs;
  // A null tree is accepted here, because there is no measurement that would need it.
  s.voile->GetSpreaderPosFromSpreaderPatchesMeasurements(nullptr, positions, projections, noms, idRis, largeurs);
  EXPECT_EQ(positions.Count(), 0);
  EXPECT_EQ(noms.Count(), 0);
}

// ---- Attachment points

std::vector<std::string> Noms(t_VoileSk& v) {
  std::vector<std::string> n;
  // Asking for the names is what triggers the computation when the list is out of date. The
  // strings are copied out, so the result survives a later rebuild of the sail's own list.
  TStringList& l = v.GetNomAncragesInduits();
  for (int32_t i = 0; i < l.Count(); ++i) n.push_back(l[i]);
  return n;
}

TEST(VoileAncrages, NamesComeInTheirOrderWithReefEyeletsAndTellTales) {
  VoileRis s;
  CoutureComptage& latte = s.Ajouter(1, H_FullBatten, s.Guindant(0.3f), kGuindant, s.Chute(3), kChute);
  (void)latte;
  // Start and end coincide, and a slide yields one name without the Start and End pair that
  // battens and stripes get.
  s.Ajouter(1, H_Slide, s.Guindant(0.6f), kGuindant, s.Guindant(0.6f), kGuindant);
  s.Ajouter(7, H_BandeVisu, s.Guindant(0.5f), kGuindant, s.Chute(5), kChute);
  CoutureComptage& ris = s.Ajouter(7, H_Ris, s.Chute(6), kChute, s.Guindant(0.5f), kGuindant);
  // Four eyelets give Start, End and 4 - 2 = 2 intermediate names.
  ris.f_NbOeilletsRis = 4;
  CoutureComptage& penon = s.Ajouter(7, H_Penon, s.Guindant(0.7f), kGuindant, s.Chute(8), kChute);
  penon.f_NbPenons = 3;
  // Spacing far longer than the seam. All three names are still produced, so the number of
  // tell-tales in the list does not depend on the room available.
  penon.f_espacementPenons = 100;  // only the first tell-tale lies on the seam

  const std::vector<std::string> attendus = {
      "Clew", "Tack", "HeadFwd", "HeadAft", "Batten_1_Start", "Batten_1_End", "Slide_1", "ShapeStripe_1_Start",
      "ShapeStripe_1_End", "Reef_1_Start", "Reef_1_End", "Reef_1_Eyelet_Start", "Reef_1_Eyelet_End",
      "Reef_1_Eyelet_Inter_1", "Reef_1_Eyelet_Inter_2", "Telltale_1_1", "Telltale_1_2", "Telltale_1_3", "Clew2D"};
  EXPECT_EQ(Noms(*s.voile), attendus);
  const t_liste_vect3& points = s.voile->GetAncragesInduits();
  // Names and points are parallel lists of 19 entries, and so are the rotations. Their agreement
  // is asserted first, since fixed indices up to 17 are read below.
  ASSERT_EQ(points.Count(), int32_t(attendus.size()));
  EXPECT_EQ(s.voile->GetRotAncragesInduits().Count(), points.Count());
  ExpectPoint(points.Items()[0], s.T.ecoute, 0);
  ExpectPoint(points.Items()[1], s.T.amure, 0);
  // Tell-tales beyond the seam sit at its start point.
  ExpectPoint(points.Items()[16], couture_ops::PDebut(penon), 1e-5);
  ExpectPoint(points.Items()[17], couture_ops::PDebut(penon), 1e-5);
  ExpectPoint(points.Items()[15], couture_ops::PDebut(penon), 1e-5);
}

// The finishing plan holds two reefs and the battens plan one. The two sources are not merged: as
// soon as the battens plan has a reef, the others get no name.
TEST(VoileAncrages, ReefsComeFromTheBattensPlanWhenItHasSome) {
  VoileRis s;
  s.Ajouter(1, H_Ris, s.Chute(2), kChute, s.Guindant(0.2f), kGuindant);
  s.Ajouter(7, H_Ris, s.Chute(6), kChute, s.Guindant(0.5f), kGuindant);
  s.Ajouter(7, H_Ris, s.Chute(8), kChute, s.Guindant(0.7f), kGuindant);
  int32_t nbRis = 0;
  // rfind with position 0 matches only at the start of the string, so this is a prefix test, and
  // the comparison adds 1 for each match.
  for (const std::string& n : Noms(*s.voile)) nbRis += n.rfind("Reef_", 0) == 0;
  EXPECT_EQ(nbRis, 2);  // one reef: start and end
}

TEST(VoileAncrages, WithoutABattensPlanThereAreNoReefNames) {
  VoileRis s;
  s.Ajouter(7, H_Ris, s.Chute(6), kChute, s.Guindant(0.5f), kGuindant);
  // Compare with the first attachment test, where a battens plan without reefs let those of the
  // finishing plan through. With no battens plan at all, only the four corners and the flat clew
  // remain.
  const std::vector<std::string> attendus = {"Clew", "Tack", "HeadFwd", "HeadAft", "Clew2D"};
  EXPECT_EQ(Noms(*s.voile), attendus);
}

TEST(VoileAncrages, ComputedOnceUntilTheDisplayIsInvalidatedAndPlacedByTheComposite) {
  VoileRis s;
  // An empty battens plan adds no name, so the list has the five fixed entries and its size is
  // easy to follow below.
  s.Plan(1);
  EXPECT_FALSE(s.voile->f_ancragesInduitsOk);
  EXPECT_EQ(Noms(*s.voile).size(), 5u);
  EXPECT_TRUE(s.voile->f_ancragesInduitsOk);
  // A mark left in the list survives a second read: nothing was computed again.
  s.voile->f_NomAncragesInduits.Add("marque");
  EXPECT_EQ(Noms(*s.voile).size(), 6u);
  // Only the name list was given a mark, so the points stay at 5 while the names show 6.
  EXPECT_EQ(s.voile->GetAncragesInduits().Count(), 5);

  t_mat44 M;
  MatriceTranslation44({1, 2, 3}, M);
  // Setting the position comes before the invalidation, so that the next read computes the points
  // with the new matrix.
  s.voile->SetPositionMaillage_3D_sansLeCalculer(M);
  s.voile->invaliderRepresentation3dVSk(false);
  EXPECT_FALSE(s.voile->f_ancragesInduitsOk);
  // Back to 5: the rebuild empties the list before filling it, which removes the mark as well.
  EXPECT_EQ(Noms(*s.voile).size(), 5u);
  ExpectPoint(s.voile->GetAncragesInduits().Items()[0],
              {s.T.ecoute[0] + 1, s.T.ecoute[1] + 2, s.T.ecoute[2] + 3}, 1e-5);
  // Without a mould the flat clew is the clew.
  ExpectPoint(s.voile->GetAncragesInduits().Items()[4],
              {s.T.ecoute[0] + 1, s.T.ecoute[1] + 2, s.T.ecoute[2] + 3}, 1e-5);
}

}  // namespace voile_ris_test
