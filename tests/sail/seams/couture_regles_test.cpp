// Placement rules of their own on the fixture sails: corner and spreader patches,
// Bézier tangents, real element lengths and extents, cut-aways, edge-following seams,
// UV strips, and the properties a seam takes from its fibre script.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace couture_regles_test {

// Each SailZone builds its mould with these options, so a change here reaches nearly all the tests
// below.
testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
double Dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// A sail with its test mould and the root zone of a plan. The corners are taken from the
// mould's outline at its corner indices (tack, clew, peak, head), so that corner k
// starts edge k: 0 foot, 1 leech, 2 head, 3 luff.
struct SailZone {
  // The plan is built on a pointer into sail. Members are destroyed in reverse order, so keeping
  // sail first means that it outlives the plan.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  // Not owned: it points at the root zone held by plan.
  t_arbre_zones* zone = nullptr;
  explicit SailZone(const testsupport::SailDesign& design, int32_t typePlan = 0) : sail(design, {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), typePlan);
    zone = plan->f_arbre_zones.get();
    // The corner points are copied from the outline at its corner indices, so they coincide with
    // outline vertices. The contour is invalidated only after the new corners are set, so that
    // what it derives from them is worked out again.
    auto coins = std::make_unique<t_polygone_3d>();
    for (int32_t i : C().indices_coins()->Items()) coins->ajouter(C().polygone()->get_element(i));
    C().Set_coins(std::move(coins));
    C().invaliderContourZone();
  }
  t_contour_zone& C() { return *zone->contour(); }
  const t_polygone_2d& R() { return *C().Get_polygone_projete(); }
  t_vect2 Plan(const t_vect3& p) { return C().Projeter_Point3d_Sur_PlanRef(p); }
  // A and B give only a line and its direction. The seam's ends are where that line crosses the
  // projected outline, so points inside the sail will do, and swapping A and B swaps the two ends.
  t_res_idpoly Ligne(const t_vect3& A, const t_vect3& B) {
    const t_vect2 a = Plan(A), b = Plan(B);
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), a, {b[0] - a[0], b[1] - a[1]}, res);
    return res;
  }
  std::unique_ptr<t_couture> Couture(const t_vect3& A, const t_vect3& B, int32_t type = cubik) {
    return std::make_unique<t_couture>(zone, Ligne(A, B), 0.0f, type, DispoContraintesParDefaut(), false, false, false,
                                       0);
  }
  // Across the sail at height y.
  std::unique_ptr<t_couture> Horizontale(float y, int32_t type = cubik) {
    return Couture({-3, y, 0}, {-2, y, 0}, type);
  }
};

// ---- Corner patches

TEST(PatchCoin, ARotatedPointOutsideTheZoneUsesTheOppositeRotation) {
  SailZone z(testsupport::FlatSailDesign());
  // Across the clew: P1 on the foot, P2 on the leech.
  auto c = z.Couture({-3, 0, 0}, {-5, 2, 0});
  // The line leaves the foot and arrives on the leech, so the ends lie on edges 0 and 1. Their
  // common corner is the start of edge 1, the clew.
  ASSERT_EQ(c->f_indiceCoinAv1, 0);
  ASSERT_EQ(c->f_indiceCoinAv2, 1);
  t_vect2 O{};
  couture_ops::GetCoinCommunAretes(*c, c->f_indiceCoinAv1, c->f_indiceCoinAv2, *z.C().Get_coins_projete(), O);
  EXPECT_NEAR(Dist2(O, z.Plan({-5, 0, 0})), 0, 1e-5);
  // Q lies on the leech at distance 1 from the clew, which makes the expected vertex easy to work
  // out: the distance ratio of 0.5 puts it 0.5 away from the corner.
  const t_vect2 Q = z.Plan({-5, 1, 0});
  t_vect2 C{}, fin{};
  int32_t i = -1;
  // Turning Q about the clew by +0.5 leaves the sail; the vertex uses -0.5.
  ASSERT_TRUE(couture_ops::PlacerSelonDefinitionPatch(*c, Q, C, fin, i, 0.3f, 0.5f, 0.5f));
  // The expected point is Q turned by -0.5 radians about the corner, with its distance halved. The
  // 0.3 passed above does not enter this vertex; the end point is only required to lie on the
  // outline.
  const double a = -0.5;
  const t_vect2 attendu{float(O[0] + 0.5 * (std::cos(a) * (Q[0] - O[0]) - std::sin(a) * (Q[1] - O[1]))),
                        float(O[1] + 0.5 * (std::sin(a) * (Q[0] - O[0]) + std::cos(a) * (Q[1] - O[1])))};
  EXPECT_NEAR(Dist2(C, attendu), 0, 1e-5);
  EXPECT_TRUE(z.R().PointIsOnPolygone(fin, 1e-4f));
}

TEST(PatchCoin, RecomputedDefinitionPlacesTheSameEndVertexAndIndex) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture({-3.05f, 0, 0}, {-5, 2.1f, 0}, bezier);
  const t_vect2 Cv = z.Plan({-4.2f, 0.7f, 0});
  couture_ops::AppliquerPointControlePatch(*c, Cv);
  // The mode is set before the update, and the angles and distance read below are those the update
  // records. Feeding them back with the other end P2 must give the same vertex, the same end P1
  // and the same outline index.
  c->f_dispoContraintes.modeP1 = 4;
  couture_ops::MAJDispoContraintesSelonPositionCourante(*c);
  const t_dispoContraintes& d = c->f_dispoContraintes;
  const t_vect2 P1 = c->f_courbe->get_point_controle(0), P2 = c->f_courbe->get_point_controle(2);
  t_vect2 C{}, fin{};
  int32_t i = -1;
  ASSERT_TRUE(couture_ops::PlacerSelonDefinitionPatch(*c, P2, C, fin, i, d.PatchDefP1Angle2, d.PatchDefP1Distance,
                                                      d.PatchDefP1Angle1));
  EXPECT_NEAR(Dist2(C, Cv), 0, 1e-5);
  EXPECT_NEAR(Dist2(fin, P1), 0, 1e-5);
  EXPECT_EQ(i, c->f_ip1);
}

TEST(PatchCoin, TheMiddleAnchorOfABezierChainIsAnchor10AfterTrimmingOrSplitting) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture({-3, 0, 0}, {-5, 2, 0}, bezier);
  EXPECT_EQ(c->f_courbe->GetNbPointsControle(), 2);
  // Index 2 is the far end although the chain counts two points: indices name an anchor and are
  // not positions in the chain.
  const t_vect2 P0 = c->f_courbe->get_point_controle(0), P2 = c->f_courbe->get_point_controle(2);
  t_vect2 M{};
  // Without a middle anchor the function returns the halfway point between the two ends.
  couture_ops::GetPointControleMilieu(*c, M);
  EXPECT_NEAR(Dist2(M, {(P0[0] + P2[0]) / 2, (P0[1] + P2[1]) / 2}), 0, 1e-6);
  const t_vect2 C1 = z.Plan({-4.2f, 0.7f, 0});
  couture_ops::AppliquerPointControlePatch(*c, C1);
  EXPECT_EQ(c->f_courbe->GetNbPointsControle(), 3);
  couture_ops::GetPointControleMilieu(*c, M);
  EXPECT_NEAR(Dist2(M, C1), 0, 1e-6);
  // Five anchors come down to three first.
  c->f_courbe->diviser(0.25f);
  c->f_courbe->diviser(0.75f);
  ASSERT_EQ(c->f_courbe->GetNbPointsControle(), 5);
  const t_vect2 C2 = z.Plan({-4.4f, 0.5f, 0});
  couture_ops::AppliquerPointControlePatch(*c, C2);
  EXPECT_EQ(c->f_courbe->GetNbPointsControle(), 3);
  EXPECT_NEAR(Dist2(c->f_courbe->get_point_controle(10), C2), 0, 1e-6);
}

// ---- Spreader patches

TEST(SpreaderPatch, WithoutThatSpreaderTheDefaultPatchSitsNextToTheClew) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6);
  t_vect2 haut{}, U{}, Lo{}, bas{};
  int32_t iHaut = -1, iBas = -1;
  // The sail has no spreader with index 7, yet the call succeeds with a small patch in which each
  // of the four points lies within a hundredth of the clew, and both outline indices are set.
  ASSERT_TRUE(couture_ops::PlacerSelonSpreaderPatch(*c, 7, haut, U, Lo, bas, iHaut, iBas, 0.5f, 0));
  const t_vect2 clew = z.Plan({-5, 0, 0});
  EXPECT_LT(Dist2(U, clew), 1e-3);
  EXPECT_LT(Dist2(Lo, clew), 1e-3);
  EXPECT_LT(Dist2(haut, clew), 1e-2);
  EXPECT_LT(Dist2(bas, clew), 1e-2);
  EXPECT_GE(iHaut, 0);
  EXPECT_GE(iBas, 0);
  // Without a zone there is no outline to place a patch on, so the call reports failure even for
  // index 0.
  t_couture sansZone(nullptr, z.Ligne({-3, 6, 0}, {-2, 6, 0}), 0, cubik, DispoContraintesParDefaut(), false, false,
                     false, 0);
  EXPECT_FALSE(couture_ops::PlacerSelonSpreaderPatch(sansZone, 0, haut, U, Lo, bas, iHaut, iBas, 0.5f, 0));
}

// ---- Bézier tangents

TEST(Tangentes, AnInvalidSupportPlacesNothing) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6, bezier);
  // Edges run from 0 to 3, so 4 is the first index past the end. T starts with the values 7, 7 to
  // show that a failing call does not touch its output.
  for (int32_t id : {-1, 4, 99}) {
    t_dispoContraintesTgteBezier t;
    t.Active = true;
    t.idPolySupport = id;
    t.ratio = 0.5f;
    t_vect2 T{7, 7};
    EXPECT_FALSE(couture_ops::CalculerPointTangenteBezier(*c, t, *z.C().polygone(), {0, 0}, z.C(), z.R(), T)) << id;
    EXPECT_EQ(T, (t_vect2{7, 7}));
  }
}

TEST(Tangentes, RecordFromAHandleAndBackGivesTheHandle) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6, bezier);
  // The handle starts at a point inside the sail, on the height of the seam, and leads 0.2 towards
  // the leech and 0.4 up. The update turns it into a supporting edge and a ratio, and the
  // calculation must give the same handle back from those two alone.
  const t_vect2 E = z.Plan({-3, 6, 0}), T = z.Plan({-3.2f, 6.4f, 0});
  t_dispoContraintesTgteBezier t;
  couture_ops::MAJTangenteBezierSelonPositionCourante(*c, t, E, z.C(), T);
  ASSERT_GE(t.idPolySupport, 0);
  EXPECT_GT(t.ratio, 0);
  t_vect2 X{};
  ASSERT_TRUE(couture_ops::CalculerPointTangenteBezier(*c, t, *z.C().polygone(), E, z.C(), z.R(), X));
  EXPECT_NEAR(Dist2(X, T), 0, 1e-4);
}

TEST(Tangentes, AwayFromTheSupportNegativeOnlyAtTheEndUndefined) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6, bezier);
  // From outside the leech pointing away from the sail: both crossings lie behind.
  const t_vect2 E = z.Plan({-5.5f, 6, 0}), T = z.Plan({-5.8f, 6, 0});
  t_dispoContraintesTgteBezier t;
  couture_ops::MAJTangenteBezierSelonPositionCourante(*c, t, E, z.C(), T);
  // The leech is at x = -5, which is 0.5 behind the start, and the luff lies further away, so edge
  // 1 is the support. The handle runs 0.3 in the opposite direction, hence the ratio -0.3 / 0.5 =
  // -0.6.
  EXPECT_EQ(t.idPolySupport, 1);
  EXPECT_NEAR(t.ratio, -0.6, 1e-4);
  // From the clew out of the sail the line meets the outline only there.
  const t_vect2 clew = z.Plan({-5, 0, 0});
  t_dispoContraintesTgteBezier u;
  couture_ops::MAJTangenteBezierSelonPositionCourante(*c, u, clew, z.C(), {clew[0] - 0.3f, clew[1] - 0.3f});
  EXPECT_EQ(u.idPolySupport, -1);
}

TEST(Tangentes, ANonBezierCurveGetsBothTangentsInactive) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6);
  // Both flags are raised first, so the test shows that the update clears them on a curve that is
  // not a Bézier one and does not merely leave them as they were.
  c->f_dispoContraintesTgte1.Active = c->f_dispoContraintesTgte2.Active = true;
  couture_ops::MAJDispoContraintesSelonPositionCourante(*c);
  EXPECT_FALSE(c->f_dispoContraintesTgte1.Active);
  EXPECT_FALSE(c->f_dispoContraintesTgte2.Active);
}

// ---- Computed lengths

struct Lattes : SailZone {
  Lattes() : SailZone(testsupport::FlatSailDesign(), 1) {
    sail.voile->f_listeLongueurLatteCalibree = std::make_unique<t_liste_reels>();
    sail.voile->f_listeLongueurLatteCalibree->Ajouter(2.4f);
    sail.voile->f_listeLongueurLatteCalibree->Ajouter(2.5f);
    // The name has blanks on both sides and is in capitals, so that the matching has to ignore
    // blanks and case.
    sail.voile->f_listeLongueurLatteCalibreeFournisseurs.Add(" ACME ");
    sail.voile->f_listeLongueurLatteCalibreeFournisseurs.Add(" ACME ");
  }
  std::unique_ptr<t_couture> Latte(float param, const std::string& fournisseur, t_TypeCouture type = H_Batten) {
    auto c = Horizontale(6);
    c->SetTypeCouture(type);
    c->f_ParamLongueurElem = param;
    // With type 0 the parameter is itself the length, neither a ratio nor a share of a measured
    // line.
    c->f_TypeParamLongueurElem = 0;
    c->f_LatteCalibree = true;
    c->f_LatteCalibreeFournisseur = fournisseur;
    return c;
  }
};

TEST(LongueurElem, CalibratedBattensTakeTheNearestStockLengthOfTheirSupplier) {
  Lattes s;
  struct Cas {
    const char* fournisseur;
    float attendu;
  };
  // The stock is 2.4 and 2.5. For 2.47 the gaps are 0.07 and 0.03, so 2.5 is taken when the
  // supplier matches. An unknown supplier leaves the requested 2.47 as it is.
  for (const Cas& k : {Cas{"acme", 2.5f}, Cas{"  Acme", 2.5f}, Cas{"other", 2.47f}}) {
    auto c = s.Latte(2.47f, k.fournisseur);
    couture_ops::CalculerLongueurElem(*c);
    EXPECT_FLOAT_EQ(c->f_LongueurElemCalculee, k.attendu) << k.fournisseur;
  }
  // A third name against two lengths breaks the pairing between the lists. The stock is then not
  // used at all, and the requested length stands even for a known supplier.
  s.sail.voile->f_listeLongueurLatteCalibreeFournisseurs.Add("ACME");
  auto c = s.Latte(2.47f, "acme");
  couture_ops::CalculerLongueurElem(*c);
  EXPECT_FLOAT_EQ(c->f_LongueurElemCalculee, 2.47f);
}

TEST(LongueurElem, FullBattensHaveNoneAndOtherPlansChangeNothing) {
  Lattes s;
  auto c = s.Latte(2.47f, "acme", H_FullBatten);
  couture_ops::CalculerLongueurElem(*c);
  // The value -1 stands for no computed length, and the real extent below is then the whole line
  // of the seam.
  EXPECT_EQ(c->f_LongueurElemCalculee, -1);
  t_polygone_3d P;
  couture_ops::FillPolyLatteOrElemLongueurReelle(*c, P, nullptr, 0, 0);
  EXPECT_NEAR(P.longueur_dev(), c->polygone3d().longueur_dev(), 1e-4);
  EXPECT_NEAR(couture_ops::LongueurLatteOrElemMesuree(*c), c->polygone3d().longueur_dev(), 1e-4);

  SailZone coupe(testsupport::FlatSailDesign(), 0);
  SailZone patchs(testsupport::FlatSailDesign(), 2);
  // On plan types 0 and 2 a batten's stored length is not recomputed. The 1.23 set beforehand
  // could not result from the parameter 1, so its survival shows that nothing was written.
  for (SailZone* z : {&coupe, &patchs}) {
    auto b = z->Horizontale(6);
    b->SetTypeCouture(H_Batten);
    b->f_ParamLongueurElem = 1;
    b->f_LongueurElemCalculee = 1.23f;
    couture_ops::CalculerLongueurElem(*b);
    EXPECT_FLOAT_EQ(b->f_LongueurElemCalculee, 1.23f);
  }
  // A stripe on plan type 2 does get a length. Its type 2 takes the parameter as a ratio of the
  // seam's own length, here one half.
  auto bande = patchs.Horizontale(6);
  bande->SetTypeCouture(H_BandeVisu);
  bande->f_ParamLongueurElem = 0.5f;
  bande->f_TypeParamLongueurElem = 2;
  couture_ops::CalculerLongueurElem(*bande);
  EXPECT_NEAR(bande->f_LongueurElemCalculee, 0.5 * bande->polygone3d().longueur_dev(), 1e-4);
}

std::unique_ptr<t_polygone_3d> GeodesiqueDeDeux(t_voile_zones*, t_arbre_zones*, const t_vect3& p_depart,
                                                const t_polygone_3d&) {
  auto g = std::make_unique<t_polygone_3d>();
  g->ajouter(p_depart);
  g->ajouter({p_depart[0] + 2, p_depart[1], p_depart[2]});
  return g;
}

TEST(LongueurElem, Type4UsesTheShortestLeechToLuffGeodesic) {
  Lattes s;
  auto c = s.Latte(0.5f, "acme");
  // Calibration is switched off so that no stock length can replace the computed one.
  c->f_LatteCalibree = false;
  c->f_TypeParamLongueurElem = 4;
  couture_ops::CalculerLongueurElem(*c);
  // Without a geodesic provider that gives a line, type 4 ends with a length of 0 and not with an
  // error.
  EXPECT_EQ(c->f_LongueurElemCalculee, 0);
  auto ancien = couture_regles::SetFournisseurGeodesiqueCourte(&GeodesiqueDeDeux);
  couture_ops::CalculerLongueurElem(*c);
  // The provider is shared by the whole program, so the previous one is put back straight after
  // the call. The length is then 0.5 × 2 = 1.
  couture_regles::SetFournisseurGeodesiqueCourte(ancien);
  EXPECT_NEAR(c->f_LongueurElemCalculee, 1, 1e-6);
  c->f_TypeParamLongueurElem = 1;
  couture_ops::CalculerLongueurElem(*c);
  // Type 1 no longer uses the geodesic: the parameter is a share of a length of 5, which gives
  // 2.5.
  EXPECT_NEAR(c->f_LongueurElemCalculee, 0.5 * 5, 1e-4);
}

// ---- Real extents

TEST(LongueurReelle, AStripeWithOneTellTaleYieldsTwoEndPieces) {
  SailZone z(testsupport::FlatSailDesign(), 2);
  auto c = z.Horizontale(6);
  c->SetTypeCouture(H_BandeVisu);
  c->f_NbPenons = 1;
  c->f_DistPremierPenon = 0.5f;
  c->f_LongueurElemCalculee = 1;
  const float L = c->polygone3d().longueur_dev();
  t_polygone_3d a, b, na, nb;
  // The first piece runs from the seam's start to the single tell-tale at 0.5, the second is the
  // last element length of 1 before the seam's end. The result is true because there are two
  // pieces, and each point has its normal.
  EXPECT_TRUE(couture_ops::FillPolysBandeDeVisuLongueursReelles(*c, &a, &na, &b, &nb));
  EXPECT_NEAR(a.longueur_dev(), 0.5, 1e-4);
  EXPECT_NEAR(b.longueur_dev(), 1, 1e-4);
  EXPECT_EQ(a.Count(), na.Count());
  EXPECT_NEAR(Dist(a.get_element(0), c->polygone3d().get_element(0)), 0, 1e-5);
  EXPECT_NEAR(Dist(b.get_element(b.Count() - 1), c->polygone3d().get_element(c->polygone3d().Count() - 1)), 0, 1e-4);
  // The two measuring functions return one piece each: the first 0.5, the second 1.
  EXPECT_NEAR(couture_ops::LongueurLatteOrElemMesuree(*c), 0.5, 1e-6);
  EXPECT_NEAR(couture_ops::LongueurLatteOrElemMesuree2(*c), 1, 1e-6);
  // With no tell-tale a single piece of the element length remains and the result is false. The
  // polygons that are not wanted may be passed as null.
  c->f_NbPenons = 0;
  a.vider();
  EXPECT_FALSE(couture_ops::FillPolysBandeDeVisuLongueursReelles(*c, &a, nullptr, nullptr, nullptr));
  EXPECT_NEAR(a.longueur_dev(), 1, 1e-4);
  // The pieces take 0.5 + 1 together, so a seam longer than 1.5 makes sure that they do not
  // overlap.
  EXPECT_GT(L, 1.5f);
}

TEST(LongueurReelle, CosmeticSeamWithoutSpacingRunsToTheEnd) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6);
  c->SetTypeCouture(H_KosmetikSeam);
  c->f_DistPremierPenon = 0.7f;
  c->f_espacementPenons = 0;
  const float L = c->polygone3d().longueur_dev();
  std::unique_ptr<t_polygone_3d> P = couture_ops::get_polygone_3d_latte(*c);
  // The piece starts at the first distance of 0.7. A spacing of 0 sets no limit to it, so it takes
  // all that is left of the line.
  EXPECT_NEAR(P->longueur_dev(), L - 0.7, 1e-4);
  c->f_espacementPenons = 0.25f;
  // The same spacing field is now read as a ratio, so the piece is a quarter of the full line and
  // not 0.25 long.
  c->f_espacementPenonsIsRatio = true;
  P = couture_ops::get_polygone_3d_latte(*c);
  EXPECT_NEAR(P->longueur_dev(), 0.25 * L, 1e-4);
}

TEST(LongueurReelle, ABattenLongerThanItsLineIsMeasuredAtTheLine) {
  Lattes s;
  auto c = s.Latte(100, "none");
  couture_ops::CalculerLongueurElem(*c);
  // The computed length keeps the requested 100. It is limited to the line only when it is
  // measured, so code that reads the stored field may see more than the sail can hold.
  EXPECT_FLOAT_EQ(c->f_LongueurElemCalculee, 100);
  const float L = c->polygone3d().longueur_dev();
  EXPECT_NEAR(couture_ops::LongueurLatteOrElemMesuree(*c), L, 1e-5);
  auto d = s.Latte(1.5f, "none");
  couture_ops::CalculerLongueurElem(*d);
  EXPECT_NEAR(couture_ops::LongueurLatteOrElemMesuree(*d), 1.5, 1e-6);
  EXPECT_NEAR(couture_ops::get_polygone_3d_latte(*d)->longueur_dev(), 1.5, 1e-4);
  // Offsets trim an ordinary seam.
  auto n = s.Horizontale(6);
  t_polygone_3d P;
  // The two offsets are taken off the ends of the line, 0.2 + 0.3 = 0.5 in all.
  couture_ops::FillPolyLatteOrElemLongueurReelle(*n, P, nullptr, 0.2f, 0.3f);
  EXPECT_NEAR(P.longueur_dev(), n->polygone3d().longueur_dev() - 0.5, 1e-4);
}

// ---- Cut-aways

TEST(CutAway, SideFlagOfTheIntermediatePointByKind) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture({-3, 0, 0}, {-5, 2, 0}, bezier);
  struct Cas {
    t_TypeCouture type;
    float y;
    int8_t attendu;
  };
  // A point on the positive side gives 1 for the clew and head kinds and 0 for the tack; on the
  // negative side the clew and tack values are exchanged. A seam that is not a cut-away gets 0.
  for (const Cas& k : {Cas{H_CutAwayClew, 0.2f, 1}, Cas{H_CutAwayHead, 0.2f, 1}, Cas{H_CutAwayTack, 0.2f, 0},
                       Cas{H_CutAwayClew, -0.2f, 0}, Cas{H_CutAwayTack, -0.2f, 1}, Cas{H_Null, 0.2f, 0}}) {
    c->f_TypeCouture = k.type;
    // The point is given relative to the chord: halfway along it, and to one side or the other
    // according to the sign of y.
    couture_ops::AppliquerPointControlePatch(*c, c->f_courbe->AdimVersPlan(0.5f, k.y));
    float bc = -1, dc = -1;
    int8_t cote = -1;
    couture_ops::GetPositionPtCutAway(*c, bc, dc, cote);
    EXPECT_EQ(cote, k.attendu) << int(k.type) << " " << k.y;
    EXPECT_GT(bc, 0);
    EXPECT_GT(dc, 0);
  }
  auto droite = z.Couture({-3, 0, 0}, {-5, 2, 0}, bezier);
  // The outputs start at -1, so the zeros expected for a straight seam without an intermediate
  // point must have been written by the call.
  float bc = -1, dc = -1;
  int8_t cote = -1;
  couture_ops::GetPositionPtCutAway(*droite, bc, dc, cote);
  EXPECT_EQ(bc, 0);
  EXPECT_EQ(dc, 0);
  EXPECT_EQ(cote, 0);
}

TEST(CutAway, PlacedAcrossTheClewWithItsDistancesMet) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture({-3, 0, 0}, {-5, 2, 0}, bezier);
  couture_ops::PositionnerCutAway(*c, 0, 0, 1, 2, 1, 2, H_CutAwayClew, 1);
  EXPECT_EQ(c->f_TypeCouture, H_CutAwayClew);
  // The line across the corner goes through the first points of foot and leech at least
  // half the shorter edge chord from the clew.
  const t_vect3 surPied = PointADistanceCordeExtremite(z.sail.skeleton->contour().Polygone_bordure(), false, 2.5f);
  const t_vect3 surChute = PointADistanceCordeExtremite(z.sail.skeleton->contour().Polygone_chute(), true, 2.5f);
  EXPECT_NEAR(Dist(c->f_pointDeb, surPied), 0, 1e-4);
  EXPECT_NEAR(Dist(c->f_pointFin, surChute), 0, 1e-4);
  EXPECT_EQ(c->f_dispoContraintes.modeP1, 2);
  EXPECT_EQ(c->f_dispoContraintes.modeP2, 1);
  EXPECT_EQ(c->f_dispoContraintes.longDevToP1, 1);
  float bc = 0, dc = 0;
  int8_t cote = 0;
  couture_ops::GetPositionPtCutAway(*c, bc, dc, cote);
  // The two distances of 2 that were asked for are read back from the placed curve, which ties
  // placing and measuring together.
  EXPECT_NEAR(bc, 2, 1e-4);
  EXPECT_NEAR(dc, 2, 1e-4);
}

TEST(CutAway, WithoutATriangleTheMiddlePointStaysAndOtherKindsAreLeftAlone) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture({-3, 0, 0}, {-5, 2, 0});
  const t_vect2 avant = c->f_courbe->get_point_controle_adim(1);
  // The distances 0.1 and 10 cannot close a triangle over a chord of about 3.5: the short side and
  // the chord together stay far below 10. There is no place for the middle point, so it keeps its
  // position relative to the chord. With 2 and 2 in the test before, the sum of 4 is just enough.
  couture_ops::PositionnerCutAway(*c, 0, 0, 1, 0.1f, 1, 10, H_CutAwayClew, 1);
  EXPECT_EQ(c->f_courbe->get_point_controle_adim(1), avant);
  auto n = z.Couture({-3, 0, 0}, {-5, 2, 0});
  const t_vect3 debut = n->f_pointDeb;
  // With a kind that is not a cut-away the call must not move the ends or change the kind.
  couture_ops::PositionnerCutAway(*n, 0, 0, 1, 2, 1, 2, H_Null, 1);
  EXPECT_EQ(n->f_pointDeb, debut);
  EXPECT_EQ(n->f_TypeCouture, H_Null);
}

TEST(CutAway, PointAtAChordDistanceFromAnEnd) {
  t_polygone_3d p;
  for (int32_t i = 0; i <= 4; ++i) p.ajouter({float(i), 0, 0});
  // The result is a vertex, with no interpolation: the first one at least 1.5 from the chosen end,
  // which is x = 2 from both sides. If the distance exceeds the whole line, the vertex at the
  // other end is returned, and an empty polygon gives the zero point.
  EXPECT_EQ(PointADistanceCordeExtremite(p, true, 1.5f), (t_vect3{2, 0, 0}));
  EXPECT_EQ(PointADistanceCordeExtremite(p, false, 1.5f), (t_vect3{2, 0, 0}));
  EXPECT_EQ(PointADistanceCordeExtremite(p, true, 9), (t_vect3{4, 0, 0}));
  EXPECT_EQ(PointADistanceCordeExtremite(t_polygone_3d(), true, 1), (t_vect3{0, 0, 0}));
}

// ---- Following a sail edge

TEST(BordVoile, WithoutACodeTheCurveStaysAndCode3FitsTheFoot) {
  SailZone z(testsupport::CamberedSailDesign());
  auto c = z.Horizontale(0.4f);
  const t_vect3 milieuAvant = c->f_courbe->Point_a(0.5f);
  couture_ops::AdapterAuBordVoile(*c);
  EXPECT_EQ(c->f_courbe->Point_a(0.5f), milieuAvant);
  c->f_AdaptToSailEdge = 3;
  // The ends are kept to compare them exactly: adapting to an edge bends the curve between them
  // but must not move them off the outline.
  const t_vect3 p1 = c->f_courbe->Point1(), p2 = c->f_courbe->Point2();
  couture_ops::AdapterAuBordVoile(*c);
  EXPECT_EQ(c->f_courbe->Point1(), p1);
  EXPECT_EQ(c->f_courbe->Point2(), p2);
  // The foot's depth below its chord is now the seam's.
  const t_polygone_3d& pied = z.sail.skeleton->contour().Polygone_bordure();
  std::unique_ptr<t_polygone_2d> Q = z.C().Projeter_Poly3d_Sur_PlanRef(pied);
  // Perpendicular distance of M from the line AB: the absolute cross product divided by the length
  // of the chord.
  auto profondeur = [](const t_vect2& A, const t_vect2& B, const t_vect2& M) {
    const double dx = B[0] - A[0], dy = B[1] - A[1];
    return std::fabs((M[0] - A[0]) * dy - (M[1] - A[1]) * dx) / std::hypot(dx, dy);
  };
  double creuxPied = 0;
  for (const t_vect2& M : Q->Items())
    creuxPied = std::max(creuxPied, profondeur(Q->Items().front(), Q->Items().back(), M));
  // The foot and the seam have chords of their own, so the comparison below is between depths
  // divided by chord length. The seam is sampled at 19 inner points, which is one reason for the
  // wider tolerance.
  double creuxCouture = 0;
  const t_vect2 a{p1[0], p1[1]}, b{p2[0], p2[1]};
  for (int32_t k = 1; k < 20; ++k) {
    const t_vect3 M = c->f_courbe->Point_a(k / 20.0f);
    creuxCouture = std::max(creuxCouture, profondeur(a, b, {M[0], M[1]}));
  }
  // This makes sure that the foot is really curved; with a straight foot both ratios would be 0
  // and the comparison would pass without showing anything.
  ASSERT_GT(creuxPied, 0.05);
  EXPECT_NEAR(creuxCouture / Dist({a[0], a[1], 0}, {b[0], b[1], 0}),
              creuxPied / Dist({Q->Items().front()[0], Q->Items().front()[1], 0},
                               {Q->Items().back()[0], Q->Items().back()[1], 0}),
              2e-3);
}

TEST(BordVoile, TheFinalFootCodeFollowsTheSailsFinalFoot) {
  // Without a battens plan the sail's final foot is its mould foot: codes 3 and 7 agree.
  SailZone z(testsupport::CamberedSailDesign());
  // Three identical seams: one for each code and one left unadapted, which proves at the end that
  // the two codes did change the curve and do not agree merely by doing nothing.
  auto moule = z.Horizontale(0.4f), finale = z.Horizontale(0.4f), libre = z.Horizontale(0.4f);
  moule->f_AdaptToSailEdge = 3;
  finale->f_AdaptToSailEdge = 7;
  couture_ops::AdapterAuBordVoile(*moule);
  couture_ops::AdapterAuBordVoile(*finale);
  for (int32_t k = 0; k <= 10; ++k)
    EXPECT_LT(Dist(moule->f_courbe->Point_a(k / 10.0f), finale->f_courbe->Point_a(k / 10.0f)), 1e-5) << k;
  EXPECT_GT(Dist(libre->f_courbe->Point_a(0.5f), finale->f_courbe->Point_a(0.5f)), 1e-3);
}

// ---- UV strips

TEST(BandeUV, TurnsAndWidthsFromTheRollGeometry) {
  t_largeursUV r;
  ASSERT_TRUE(CalculerLargeursUV(0.05, 0.012, 0.01, 2, r));
  EXPECT_NEAR(r.n, 6.8319, 1e-4);
  EXPECT_NEAR(r.W, 0.38742, 1e-5);
  EXPECT_NEAR(r.W * 1.5, 0.58113, 1e-5);
  EXPECT_NEAR(r.Wf, 0.19373, 1e-5);
  EXPECT_NEAR(r.Wf * 1.5, 0.29060, 1e-5);
  ASSERT_TRUE(CalculerLargeursUV(0.05, 0.012, 0, 2, r));
  // With a third argument of 0 the roll keeps a single turn, and the width is the plain
  // circumference, π × 0.05 ≈ 0.157.
  EXPECT_NEAR(r.W, std::numbers::pi * 0.05, 1e-9);
  EXPECT_EQ(r.n, 1);
  // A geodesic too short for a real root of the turns equation.
  EXPECT_FALSE(CalculerLargeursUV(0, 0.001, 0.1, 0.001, r));
}

TEST(BandeUV, OtherCurveTypesAndSailsWithoutCuttingPlanNeverMove) {
  SailZone z(testsupport::FlatSailDesign());
  // The sail has no cutting plan here, so neither the types that have a strip to place nor the
  // others may move the ends or alter the stored type.
  for (int8_t type : {int8_t(1), int8_t(2), int8_t(0), int8_t(3)}) {
    auto c = z.Horizontale(6);
    c->f_UVOutlineCurveType = type;
    const t_vect3 p1 = c->f_courbe->Point1(), p2 = c->f_courbe->Point2();
    couture_ops::SetPositionForUV(*c);
    EXPECT_EQ(c->f_courbe->Point1(), p1) << int(type);
    EXPECT_EQ(c->f_courbe->Point2(), p2) << int(type);
    EXPECT_EQ(c->f_UVOutlineCurveType, type);
  }
  auto c = z.Horizontale(6);
  // Called directly, both placing functions report by their result that nothing was placed.
  EXPECT_FALSE(couture_ops::SetPositionForUVLeech(*c));
  EXPECT_FALSE(couture_ops::SetPositionForUVFootOrHead(*c));
}

// A straight line to the target's nearest point: the geodesic of a flat sail.
std::unique_ptr<t_polygone_3d> GeodesiquePlane(t_voile_zones*, t_arbre_zones*, const t_vect3& p_depart,
                                               const t_polygone_3d& p_cible) {
  double best = 1e9;
  t_vect3 X{};
  for (int32_t i = 0; i + 1 < p_cible.Count(); ++i) {
    const t_vect3 A = p_cible.get_element(i), B = p_cible.get_element(i + 1);
    // The start point is projected on each segment and the parameter is held between 0 and 1, so
    // the nearest point never leaves the segment. Two equal points in a row have length 0 and use
    // t = 0, which avoids a division by zero. Only x and y count, which is enough because the sail
    // lies in the plane z = 0.
    const double dx = B[0] - A[0], dy = B[1] - A[1], l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p_depart[0] - A[0]) * dx + (p_depart[1] - A[1]) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const t_vect3 P{float(A[0] + t * dx), float(A[1] + t * dy), 0};
    if (Dist(P, p_depart) < best) best = Dist(P, p_depart), X = P;
  }
  auto g = std::make_unique<t_polygone_3d>();
  // The straight line is returned as 21 evenly spaced points.
  for (int32_t k = 0; k <= 20; ++k)
    g->ajouter({p_depart[0] + (X[0] - p_depart[0]) * k / 20.0f, p_depart[1] + (X[1] - p_depart[1]) * k / 20.0f, 0});
  return g;
}

TEST(BandeUV, LeechStripOnACuttingPlanIsTheSameWhicheverWayTheSeamRuns) {
  SailZone z(testsupport::FlatSailDesign());
  // The sail itself needs a cutting plan, or the strip is refused as in the test before; the plan
  // held by SailZone is a separate object that the sail does not know.
  z.sail.voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(z.sail.voile.get(), 0);
  auto ancien = couture_regles::SetFournisseurGeodesiqueCourte(&GeodesiquePlane);
  auto a = z.Horizontale(6);
  auto b = z.Horizontale(6);
  // The second seam is the same line with its ends exchanged, so its start lies where the first
  // one finishes.
  b->inverser();
  const bool okA = couture_ops::SetPositionForUVLeech(*a), okB = couture_ops::SetPositionForUVLeech(*b);
  couture_regles::SetFournisseurGeodesiqueCourte(ancien);
  ASSERT_TRUE(okA);
  ASSERT_TRUE(okB);
  EXPECT_EQ(a->f_UVOutlineCurveType, 0);
  const t_vect3 a1 = a->f_courbe->Point1(), a2 = a->f_courbe->Point2();
  const t_vect3 b1 = b->f_courbe->Point1(), b2 = b->f_courbe->Point2();
  // The strips may have opposite directions, so the ends are compared in both pairings and the
  // better one must match.
  EXPECT_NEAR(std::min(Dist(a1, b1) + Dist(a2, b2), Dist(a1, b2) + Dist(a2, b1)), 0, 1e-4);
  EXPECT_TRUE(z.R().PointIsOnPolygone({a1[0], a1[1]}, 1e-3f));
  EXPECT_TRUE(z.R().PointIsOnPolygone({a2[0], a2[1]}, 1e-3f));
}

// ---- Fibre script properties

TEST(ScriptFibres, AWebbingScriptMakesAWebbingOfItsWidthAndColour) {
  SailZone z(testsupport::FlatSailDesign());
  t_ScriptStringSail script;
  script.f_IsScriptSangles = true;
  script.f_LargeurSangle = 0.05f;
  script.f_FiberColor = 0x00332211;
  script.f_AllowFibreOutsideOutline = false;
  script.f_customMode = 0;
  auto c = z.Horizontale(6);
  // The seam refers to the script by address; the script is declared first and so outlives it.
  c->f_ScriptSource = &script;
  // The script's custom mode is 0, so with the restriction on, nothing is taken over: the kind
  // stays H_Null and the permission flag keeps its default.
  couture_ops::ReassignPropertiesFromStringSailScriptSource(*c, /*p_seulementSiCustomMode=*/true);
  EXPECT_EQ(c->f_TypeCouture, H_Null);
  EXPECT_TRUE(c->f_AllowFibreOutsideOutline);
  couture_ops::ReassignPropertiesFromStringSailScriptSource(*c, false);
  EXPECT_EQ(c->f_TypeCouture, H_Sangle);
  EXPECT_FLOAT_EQ(c->f_recouvrement, 0.05f);
  // The colour is split starting with the lowest byte: 0x00332211 gives 0x11, 0x22 and 0x33. The
  // width of the webbing ends up in the seam's overlap field.
  EXPECT_EQ(c->f_couleurMaillage, (t_coulRGB{0x11, 0x22, 0x33}));
  EXPECT_FALSE(c->f_AllowFibreOutsideOutline);
  auto sans = z.Horizontale(6);
  // A seam without a script source is left unchanged instead of raising an error.
  couture_ops::ReassignPropertiesFromStringSailScriptSource(*sans, false);
  EXPECT_EQ(sans->f_TypeCouture, H_Null);
}

// ---- Bad input

TEST(EntreesInvalides, ASeamWithoutZoneIsLeftAsItIsAndNothingRaises) {
  t_res_idpoly res;
  // The crossing result is filled in by hand, with ends on outline indices 0 and 2, because there
  // is no zone whose outline could be intersected.
  res.point = {t_vect2{0, 0}, t_vect2{1, 0}};
  res.indice = {0, 2};
  res.nombre = 2;
  t_couture c(nullptr, res, 0, bezier, DispoContraintesParDefaut(), false, false, false, 0);
  // Kind, edge code and strip type are set so that each function called below would have work to
  // do if there were a zone; otherwise the test would pass for the wrong reason.
  c.SetTypeCouture(H_CutAwayTack);
  c.f_AdaptToSailEdge = 3;
  c.f_UVOutlineCurveType = 0;
  const t_vect3 p1 = c.f_courbe->Point1(), p2 = c.f_courbe->Point2();
  EXPECT_FALSE(c.reconstruireCoutureSelonContraintes(nullptr));
  couture_ops::SetDispoContraintes(c, DispoContraintesParDefaut());
  couture_ops::MAJDispoContraintesSelonPositionCourante(c);
  couture_ops::CalculerLongueurElem(c);
  couture_ops::AdapterAuBordVoile(c);
  couture_ops::PositionnerCutAway(c, 0, 0, 1, 1, 1, 1, H_CutAwayTack, 1);
  couture_ops::SetPositionForUV(c);
  t_liste_vect3 pts;
  TStringList noms;
  couture_ops::Remplir_liste_point_marquage_reference(c, pts, noms, 0);
  float bc = -1, dc = -1;
  int8_t cote = -1;
  couture_ops::GetPositionPtCutAway(c, bc, dc, cote);
  EXPECT_EQ(bc, 0);
  EXPECT_EQ(cote, 0);
  t_vect3 X{};
  EXPECT_FALSE(couture_ops::RechercherPointReference(c, 1, 0, 0, nullptr, nullptr, X));
  EXPECT_EQ(c.f_courbe->Point1(), p1);
  EXPECT_EQ(c.f_courbe->Point2(), p2);
  // The update of the constraints ran as well, so equality with the defaults shows that no
  // half-computed values were stored.
  EXPECT_EQ(c.f_dispoContraintes, DispoContraintesParDefaut());
  EXPECT_EQ(c.f_LongueurElemCalculee, -1);
}

TEST(EntreesInvalides, QuotientsThatFailStoreTheDefault) {
  // The four failures are a division by zero, 0 / 0, a quotient that overflows even in double, and
  // a numerator that is not a number. Each gives the default 0.5, while 1 / 4 passes through as
  // 0.25.
  EXPECT_EQ(couture_regles::QuotientFini(1, 0, 0.5f), 0.5f);
  EXPECT_EQ(couture_regles::QuotientFini(0, 0, 0.5f), 0.5f);
  EXPECT_EQ(couture_regles::QuotientFini(1e300, 1e-300, 0.5f), 0.5f);
  EXPECT_EQ(couture_regles::QuotientFini(std::nan(""), 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(couture_regles::QuotientFini(1, 4, 0.5f), 0.25f);
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Horizontale(6);
  bool hors = false;
  // The sweep goes through each mode number from 0 to 30, and the position must be finite for all
  // of them, since an infinite or undefined value would carry on into the curve.
  for (int32_t mode = 0; mode <= 30; ++mode)
    EXPECT_TRUE(std::isfinite(couture_ops::CalculerPositionSelonMode(*c, mode, 0.5f, 0.3f, 0, 0, 0, hors))) << mode;
}

}  // namespace couture_regles_test
