// Fibre passes: the pass polyline between support curves (one density curve or several),
// the empty seam and its filling, the seam of one pass and the rebuild of a script's pass
// seams. Positions within 1e-5.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/fibres/passes_fibres.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/scripted_dialogs.h"
#include "support/zone_fibres_fixture.h"

namespace coutures_passes_test {

using testsupport::RefCourbeForme;
using testsupport::ScriptEntreCourbes;
using testsupport::ZoneFibresCarree;

// Applies to computed positions. Where control points should come through untouched, the tests
// compare whole lists with EXPECT_EQ and no tolerance.
constexpr float kTol = 1e-5f;

void ExpectPoint(const t_vect2& p_obtenu, const t_vect2& p_attendu, const std::string& p_quoi = "") {
  EXPECT_NEAR(p_obtenu[0], p_attendu[0], kTol) << p_quoi;
  EXPECT_NEAR(p_obtenu[1], p_attendu[1], kTol) << p_quoi;
}

// Turns a position along the curve into the curve's control point id. The two ends hold ids 0 and
// 2 and interior points go up in tens, so for 21 points position 1 is id 10, position 19 is id 190
// and position 20 is id 2. The test on 0 comes first, so a single point gets id 0.
int32_t Id(int32_t i, int32_t n) { return i == 0 ? 0 : i == n - 1 ? 2 : 10 * i; }

// Lists the control points from start to end through Id, so the order is that along the curve and
// not that of the ids, where the far end (2) would come second.
std::vector<t_vect2> PointsControle(t_courbe& c) {
  std::vector<t_vect2> p;
  const int32_t n = c.NbPointsControle();
  for (int32_t i = 0; i < n; ++i) p.push_back(c.get_point_controle(Id(i, n)));
  return p;
}

// A straight parametrised polar spline from F to E with p_n control points.
std::unique_ptr<t_courbe> Droite(const t_vect2& F, const t_vect2& E, int32_t p_n) {
  // The third vector is E - F turned a quarter turn to the left: for F (0, 0) and E (0, 2) it is
  // (-2, 0, 0).
  auto c = std::make_unique<t_courbe_spolaire>(t_vect3{F[0], F[1], 0}, t_vect3{E[0], E[1], 0},
                                               t_vect3{-(E[1] - F[1]), E[0] - F[0], 0});
  c->SetCourbeParametree(true);
  // Adds the p_n - 2 interior points at equal steps, in rising order, so that ids 10, 20, ...
  // follow the curve as Id expects. For 21 points the parameters run from 0.05 to 0.95. The casts
  // matter: an integer division would give 0 each time.
  for (int32_t k = 1; k < p_n - 1; ++k) c->diviser(float(k) / float(p_n - 1));
  return c;
}

// The support curves of the fixture's script between its two shape curves.
struct Supports {
  // Declared first, so the zone exists before the constructor body reads it and is destroyed after
  // the lists filled from it.
  ZoneFibresCarree z;
  t_ListeCourbes courbes;
  t_liste_Boolean surContour;
  t_liste_vect2 milieux;
  explicit Supports(std::initializer_list<t_RefCurveStringSailScript> p_refs = {RefCourbeForme(0),
                                                                                RefCourbeForme(1)}) {
    // The script lives only as long as the constructor, while the tests go on using the lists. The
    // last argument is null because the resampled polylines are not wanted here.
    auto s = ScriptEntreCourbes(p_refs);
    zone_fibres::RecupereCourbesSupport_StringSail(*z.zone, *s, courbes, surContour, milieux, nullptr);
  }
};

// ---- Pass polylines

TEST(PasseEntreCourbes, EndsOfTheBlendAreTheSupportCurvesControlPolygons) {
  Supports S;
  ASSERT_EQ(S.courbes.Count(), 2);
  // With t at 0 or 1 the whole weight is on one curve, so the pass must equal that curve's control
  // points exactly. Both flags start at true to prove that the call itself clears them.
  for (float t : {0.f, 1.f}) {
    bool debut = true, fin = true;
    auto passe = zone_fibres::RechercherCouture_StringSail(S.courbes, 0, t, debut, fin);
    const std::vector<t_vect2> attendu = PointsControle(*S.courbes.get_Courbe(t == 0 ? 0 : 1));
    EXPECT_EQ(passe->Items(), attendu) << t;
    EXPECT_FALSE(debut);
    EXPECT_FALSE(fin);
  }
  bool debut = false, fin = false;
  auto milieu = zone_fibres::RechercherCouture_StringSail(S.courbes, 0, 0.5f, debut, fin);
  ASSERT_EQ(milieu->Count(), 21);
  // Halfway between the shape curves at x = 0.6 and x = 1.4 lies x = 1, and 21 points over a
  // height of 2 stand 0.1 apart.
  for (int32_t i = 0; i < 21; ++i) ExpectPoint(milieu->get_element(i), S.z.Plan(1, 0.1f * float(i)), std::to_string(i));
}

TEST(PasseEntreCourbes, CurvesOfDifferentCountsGiveTheSmallerNumberOfIntermediatePoints) {
  ZoneFibresCarree z;
  t_ListeCourbes courbes;
  courbes.ajouter(Droite({0, 0}, {0, 2}, 21));
  courbes.ajouter(Droite({1, 0}, {1, 2}, 11));
  bool debut = false, fin = false;
  auto passe = zone_fibres::RechercherCouture_StringSail(courbes, 0, 0.5f, debut, fin);
  // The smaller count wins: two ends plus nine intermediate points. Points are paired by id and
  // not by distance along the curve, so id 10 is at y = 0.1 on the first curve and y = 0.2 on the
  // second, which gives 0.15.
  ASSERT_EQ(passe->Count(), 11);
  ExpectPoint(passe->get_element(0), {0.5f, 0});
  // Intermediate point k blends the points 10·k of both curves.
  for (int32_t k = 1; k <= 9; ++k) ExpectPoint(passe->get_element(k), {0.5f, 0.15f * float(k)}, std::to_string(k));
  // The ends are paired with each other whatever the counts, so y goes from 1.35 at point 9
  // straight to 2 here.
  ExpectPoint(passe->get_element(10), {0.5f, 2});
}

// One pair of straight curves, S0 to S1 and T0 to T1, with the flags expected at the start and at
// the end.
struct CasProlongation {
  t_vect2 S0, S1, T0, T1;
  bool debut, fin;
};

// The gap between the ends counts relative to the size of the curves: 0.8 raises no flag on curves
// of length 2 but raises both on curves of length 0.5. The last two cases have a gap of 0.1 at one
// end and 3 at the other, which shows that each end is judged on its own.
TEST(PasseEntreCourbes, ProlongationFlagsWhenTheEndsLieFarApart) {
  const CasProlongation cas[] = {
      {{0, 0}, {0, 2}, {0.8f, 0}, {0.8f, 2}, false, false},
      {{0, 0}, {0, 0.5f}, {0.8f, 0}, {0.8f, 0.5f}, true, true},
      {{0, 0}, {0, 2}, {0.1f, 0}, {3, 2}, false, true},
      {{0, 0}, {0, 2}, {3, 0}, {0.1f, 2}, true, false},
  };
  ZoneFibresCarree z;
  for (const CasProlongation& c : cas) {
    t_ListeCourbes courbes;
    courbes.ajouter(Droite(c.S0, c.S1, 21));
    courbes.ajouter(Droite(c.T0, c.T1, 21));
    // Each flag starts at the opposite of its expected value, so a flag the call fails to write
    // makes the case fail.
    bool debut = !c.debut, fin = !c.fin;
    zone_fibres::RechercherCouture_StringSail(courbes, 0, 0.3f, debut, fin);
    EXPECT_EQ(debut, c.debut) << c.T0[0];
    EXPECT_EQ(fin, c.fin) << c.T0[0];
  }
}

// ---- Several density curves

t_liste_liste_reels ListesPasses(const std::vector<std::vector<float>>& p_listes) {
  // One inner list per density curve, holding that curve's pass positions in pass order. Each is
  // handed over to the outer list by move.
  t_liste_liste_reels l;
  for (const auto& v : p_listes) {
    auto r = std::make_unique<t_liste_reels>();
    for (float x : v) r->Ajouter(x);
    l.ajouter(std::move(r));
  }
  return l;
}

t_liste_reels Reels(const std::vector<float>& p_valeurs) {
  t_liste_reels r;
  for (float x : p_valeurs) r.Ajouter(x);
  return r;
}

TEST(PasseMultiDensite, EqualPassListsGiveTheSingleCurvePassBetweenFirstAndLastCurve) {
  // Three support curves: the middle one must not matter.
  ZoneFibresCarree z;
  // The middle curve swings out to x = 0.2, beyond the first curve at x = 0.6, so any influence on
  // the pass would show clearly in the comparison.
  const int32_t milieu = z.AjouterCourbeForme({{1, 0, 0}, {0.2f, 1, 0}, {1, 2, 0}});
  auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(milieu), RefCourbeForme(1)});
  t_ListeCourbes courbes;
  t_liste_Boolean surContour;
  t_liste_vect2 milieux;
  zone_fibres::RecupereCourbesSupport_StringSail(*z.zone, *s, courbes, surContour, milieux, nullptr);
  ASSERT_EQ(courbes.Count(), 3);
  t_ListeCourbes extremes;
  // Copies give the reference list curves of its own and leave all three in place for the call
  // under test.
  extremes.ajouter(courbes.get_Courbe(0)->get_copy());
  extremes.ajouter(courbes.get_Courbe(2)->get_copy());

  // Set up before the call so that any message it raises is caught and can be checked at the end.
  testsupport::ScriptedDialogs dialogues;
  // Pass 1 sits at 0.3 on every density curve, so the blend is 0.3 all along the height and the
  // single-curve pass at 0.3 is the reference.
  const t_liste_liste_reels listes = ListesPasses({{0, 0.3f, 1}, {0, 0.3f, 1}, {0, 0.3f, 1}});
  const t_liste_reels positions = Reels({0, 0.5f, 1});
  bool debut = true, fin = true;
  auto passe =
      zone_fibres::RechercherCoutureMultiDensityCurvesMode_StringSail(courbes, 1, listes, positions, debut, fin);
  bool debut1 = true, fin1 = true;
  auto attendu = zone_fibres::RechercherCouture_StringSail(extremes, 0, 0.3f, debut1, fin1);
  ASSERT_EQ(passe->Count(), attendu->Count());
  for (int32_t i = 0; i < passe->Count(); ++i) ExpectPoint(passe->get_element(i), attendu->get_element(i), std::to_string(i));
  EXPECT_EQ(debut, debut1);
  EXPECT_EQ(fin, fin1);
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST(PasseMultiDensite, EveryCrossingAmbiguousLiesOnTheLastCurveWithOneMessage) {
  Supports S;
  testsupport::ScriptedDialogs dialogues;
  // Curve positions 1.2, -0.2, 1.2: the blend law runs over [0, 1] three times.
  const t_liste_liste_reels listes = ListesPasses({{0, 0.2f, 1}, {0, 0.5f, 1}, {0, 0.8f, 1}});
  const t_liste_reels positions = Reels({1.2f, -0.2f, 1.2f});
  bool debut = false, fin = false;
  auto passe =
      zone_fibres::RechercherCoutureMultiDensityCurvesMode_StringSail(S.courbes, 1, listes, positions, debut, fin);
  // The fallback is exact: the pass takes over the control points of the last curve unchanged,
  // with no blending left in.
  EXPECT_EQ(passe->Items(), PointsControle(*S.courbes.get_Courbe(1)));
  // The message is expected to name all 21 points of the pass, first the two ends as Limit1 and
  // Limit2, then the 19 interior points. One message covers them all, not one per point.
  std::string liste = "Limit1;Limit2";
  for (int32_t k = 1; k <= 19; ++k) liste += ";Pt" + std::to_string(k);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Error: Density curve not enough smooth (2)!\r\nPts: " + liste});
}

// ---- Empty seams and their filling

TEST(CoutureVide, SplineOrGeodesicSeamOfTheZoneBetweenPlaceholderEnds) {
  ZoneFibresCarree z;
  for (bool geod : {false, true})
    for (bool ancrage : {false, true}) {
      const std::string cas = std::string(geod ? "geodesic" : "spline") + (ancrage ? ", anchored" : "");
      // The script flag is always the opposite of the anchoring flag, so swapping these two
      // arguments inside the function would be noticed in all four combinations.
      auto c = zone_fibres::CreerCoutureVide(*z.zone, geod, ancrage, /*p_CreeFromScript=*/!ancrage);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(dynamic_cast<t_couture_Geo*>(c.get()) != nullptr, geod) << cas;
      ASSERT_NE(c->f_courbe, nullptr);
      if (!geod) {
        EXPECT_EQ(c->f_courbe->Type_courbe(), spolaire) << cas;
        EXPECT_TRUE(c->f_courbe->CourbeParametree()) << cas;
      }
      EXPECT_EQ(c->f_parent, z.zone) << cas;
      EXPECT_EQ(c->f_recouvrement, 0) << cas;
      EXPECT_EQ(c->f_CreeFromScript, !ancrage) << cas;
      EXPECT_EQ(c->AncragePossibleSurContourEtendu(), ancrage) << cas;
      EXPECT_EQ(c->f_precision_polygone_specifique, 0) << cas;
      EXPECT_EQ(c->DispoContraintes(), DispoContraintesParDefaut()) << cas;
      // The ends are distinct placeholders, to be replaced when the seam is filled with its
      // points.
      EXPECT_EQ(c->f_courbe->Point1(), (t_vect3{0, 0, 0})) << cas;
      EXPECT_EQ(c->f_courbe->Point2(), (t_vect3{1, 0, 0})) << cas;
      EXPECT_EQ(c->f_ip1, 0) << cas;
      EXPECT_EQ(c->f_ip2, 0) << cas;
      // Creating a seam does not add it to the zone. The caller owns the result and decides where
      // it goes.
      EXPECT_EQ(z.zone->NbCoutures(), 0) << cas;
    }
}

TEST(CoutureVide, FivePointsGiveThreeInteriorControlPointsToASplineAndNoneToAGeodesic) {
  ZoneFibresCarree z;
  t_polygone_2d points;
  for (t_vect2 p : {t_vect2{-0.5f, -0.5f}, t_vect2{-0.2f, -0.3f}, t_vect2{0, -0.2f}, t_vect2{0.2f, -0.3f},
                    t_vect2{0.5f, -0.5f}})
    points.ajouter(p);
  auto spline = zone_fibres::CreerCoutureVide(*z.zone, false, false, true);
  zone_fibres::InitialiserCoutureAvecListePoints(*spline, points);
  // Reading the points back through Id also checks that the interior ones were inserted in order,
  // as ids 10, 20 and 30.
  const std::vector<t_vect2> controle = PointsControle(*spline->f_courbe);
  ASSERT_EQ(controle.size(), 5u);
  for (int32_t i = 0; i < 5; ++i) ExpectPoint(controle[size_t(i)], points.get_element(i), std::to_string(i));

  auto geod = zone_fibres::CreerCoutureVide(*z.zone, true, false, true);
  // The count is taken before filling because a geodesic must use only the first and last of the
  // five points and gain no control point from the other three.
  const int32_t avant = geod->f_courbe->NbPointsControle();
  zone_fibres::InitialiserCoutureAvecListePoints(*geod, points);
  EXPECT_EQ(geod->f_courbe->NbPointsControle(), avant);
  ExpectPoint(geod->f_courbe->get_point_controle(0), points.premier());
  ExpectPoint(geod->f_courbe->get_point_controle(2), points.dernier());
}

// ---- The seam of one pass

TEST(CouturePasse, PointNearTheStartDroppedAndRealPassesAtPrecision150) {
  ZoneFibresCarree z;
  t_ScriptStringSail s;
  t_polygone_2d poly;
  // The second point lies 0.005 from the start and must disappear, while the one at (0.5, 0.1)
  // stays as the only interior control point.
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{0.005f, 0}, t_vect2{0.5f, 0.1f}, t_vect2{1, 0}}) poly.ajouter(p);
  // Outside representation mode the list itself holds the seam, so the zone's seam count stays at
  // 0 below.
  t_listeCouturesPasses liste(/*p_modeRepresentation=*/false);
  zone_fibres::AjouterCouturePasse_StringSail(*z.zone, s, poly, liste);
  ASSERT_EQ(liste.Count(), 1);
  t_couture* c = liste.get_element(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(z.zone->NbCoutures(), 0);
  EXPECT_EQ(PointsControle(*c->f_courbe), (std::vector<t_vect2>{{0, 0}, {0.5f, 0.1f}, {1, 0}}));
  EXPECT_EQ(c->f_precision_polygone_specifique, 150);
  // The seam refers to the script by address. The script is declared before the list, so it
  // outlives the seam held there.
  EXPECT_EQ(c->f_ScriptSource.ScriptStringSail(), &s);
  EXPECT_TRUE(c->f_CreeFromScript);
  EXPECT_FALSE(c->f_NeedCheckAngleExtremiteYarnPassGeo);
}

TEST(CouturePasse, RepresentationAddsTheSeamToTheZoneAndAWebbingSetsThePanelInfo) {
  ZoneFibresCarree z;
  t_ScriptStringSail s;
  s.f_IsScriptSangles = true;
  s.f_SanglesGroupeTissu = "Webbing 25";
  s.f_QteExportSangle = 3;
  t_polygone_2d poly;
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{0.5f, 0.1f}, t_vect2{1, 0}}) poly.ajouter(p);
  t_listeCouturesPasses liste(/*p_modeRepresentation=*/true);
  zone_fibres::AjouterCouturePasse_StringSail(*z.zone, s, poly, liste);
  ASSERT_EQ(z.zone->NbCoutures(), 1);
  // In representation mode the zone has the seam and the list entry is the very same object, not a
  // copy. The specific precision then stays at 0 instead of the 150 of a real pass.
  EXPECT_EQ(liste.get_element(0), z.zone->get_couture(0));
  EXPECT_EQ(liste.get_element(0)->f_precision_polygone_specifique, 0);
  EXPECT_EQ(liste.get_element(0)->TypeCouture(), H_Sangle);
  // The webbing's fabric group and quantity go from the script to the zone's first panel info,
  // with a flag marking the group as coming from a script.
  const t_infoPanneau& info = *z.zone->liste_infosPanneaux()->get_InfoPanneau(0);
  EXPECT_TRUE(info.f_GroupeTissuFromScript);
  EXPECT_EQ(info.f_GroupeTissu, "Webbing 25");
  EXPECT_EQ(info.f_QtyPanel, 3);
}

TEST(CouturePasse, GeodesicPassKeepsItsEndsAndIsCheckedAtThem) {
  ZoneFibresCarree z;
  t_ScriptStringSail s;
  s.f_GeodesikFibrePasses = true;
  t_polygone_2d poly;
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{0.5f, 0.1f}, t_vect2{1, 0}}) poly.ajouter(p);
  t_listeCouturesPasses liste(/*p_modeRepresentation=*/false);
  zone_fibres::AjouterCouturePasse_StringSail(*z.zone, s, poly, liste);
  t_couture* c = liste.get_element(0);
  ASSERT_NE(dynamic_cast<t_couture_Geo*>(c), nullptr);
  // This end check is asked for only on the geodesic pass here; the spline pass above leaves the
  // flag false.
  EXPECT_TRUE(c->f_NeedCheckAngleExtremiteYarnPassGeo);
  ExpectPoint(c->f_courbe->get_point_controle(2), {1, 0});
}

// ---- Rebuilding the pass seams

// A pass seam whose rebuild raises or fails when asked; it notes the zone's parallel flag
// when rebuilt and when it is freed.
class CoutureEssai : public testsupport::CoutureComptage {
public:
  enum class Resultat { ok, echec, exception };
  CoutureEssai(t_arbre_zones* p_zone, Resultat p_resultat, std::vector<int>* p_liberees, int p_numero)
      : testsupport::CoutureComptage(p_zone), resultat(p_resultat), liberees(p_liberees), numero(p_numero) {}
  // Logs the seam's number when it is freed, so the vector must outlive every seam. The tests
  // therefore declare it before the zone and the list.
  ~CoutureEssai() override { liberees->push_back(numero); }
  bool reconstruireCouture(t_contour_zone* p_contour) override {
    // The count and the parallel flag are recorded before the outcome is decided, so they are kept
    // even when the rebuild throws.
    testsupport::CoutureComptage::reconstruireCouture(p_contour);
    paralleleVu = f_parent->calculer_polygone3d_couture_en_multithread();
    if (resultat == Resultat::exception) throw std::runtime_error("rebuild");
    return resultat == Resultat::ok;
  }
  Resultat resultat;
  std::vector<int>* liberees;
  int numero;
  // Starts at true so that a seam that was never rebuilt cannot pass for one rebuilt with the
  // parallel flag off.
  bool paralleleVu = true;
};

TEST(ReconstruireCouturesFibres, FailedSeamsAreDroppedAndTheOthersStillRebuilt) {
  using Resultat = CoutureEssai::Resultat;
  for (bool representation : {true, false}) {
    std::vector<int> liberees;
    {
      ZoneFibresCarree z;
      t_listeCouturesPasses liste(representation);
      std::vector<CoutureEssai*> coutures;
      const Resultat resultats[] = {Resultat::ok, Resultat::exception, Resultat::ok, Resultat::echec, Resultat::ok};
      for (int i = 0; i < 5; ++i) {
        // Puts an empty entry at list position 2, which moves seams 2, 3 and 4 to positions 3, 4
        // and 5.
        if (i == 2) liste.ajouterVide();
        auto c = std::make_unique<CoutureEssai>(z.zone, resultats[i], &liberees, i);
        coutures.push_back(c.get());
        // In representation mode the zone owns the seam and the list only gets a view of it. The
        // raw pointer is saved beforehand because the move empties c.
        if (representation) liste.ajouterVue(coutures.back()), z.zone->ajouter_couture(std::move(c));
        else liste.ajouter(std::move(c));
      }
      // Switched on beforehand so that the test can see the call turn it off, both during each
      // rebuild and afterwards.
      z.zone->f_reglages.f_calculer_polygone3d_couture_en_multithread = true;
      t_liste_Boolean ok;
      zone_fibres::l_reconstruireCouturesFibres(*z.zone, liste, /*p_reconstruire=*/true, ok);
      EXPECT_FALSE(z.zone->calculer_polygone3d_couture_en_multithread());
      // The empty entry counts as a success; only positions 1 (exception) and 4 (failure) are
      // false.
      EXPECT_EQ(ok.Items(), (std::vector<bool>{true, false, true, true, false, true}));
      // The two failed seams are freed during the call, so their pointers in coutures dangle from
      // here on. The checks below use only 0, 2 and 4.
      EXPECT_EQ(liberees, (std::vector<int>{1, 3}));
      ASSERT_EQ(liste.Count(), 6);
      // Failed seams leave a null entry in their place, so the list keeps its length and still
      // lines up with the results.
      const std::vector<t_couture*> attendu = {coutures[0], nullptr, nullptr, coutures[2], nullptr, coutures[4]};
      for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(liste.get_element(i), attendu[size_t(i)]) << i;
      for (int i : {0, 2, 4}) {
        EXPECT_EQ(coutures[size_t(i)]->nbReconstruire, 1) << i;
        EXPECT_FALSE(coutures[size_t(i)]->paralleleVu) << i;
        EXPECT_EQ(coutures[size_t(i)]->f_precision_polygone_specifique, representation ? 0 : 150) << i;
      }
      EXPECT_EQ(z.zone->NbCoutures(), representation ? 3 : 0);
    }
    // Everything else goes with the list or the zone.
    EXPECT_EQ(liberees.size(), 5u);
  }
}

TEST(ReconstruireCouturesFibres, WithoutRebuildingEveryEntryStays) {
  std::vector<int> liberees;
  ZoneFibresCarree z;
  t_listeCouturesPasses liste(false);
  // This seam would throw if it were rebuilt, so reaching the checks already shows that no rebuild
  // took place.
  auto c = std::make_unique<CoutureEssai>(z.zone, CoutureEssai::Resultat::exception, &liberees, 0);
  CoutureEssai* vue = c.get();
  liste.ajouter(std::move(c));
  liste.ajouterVide();
  t_liste_Boolean ok;
  zone_fibres::l_reconstruireCouturesFibres(*z.zone, liste, /*p_reconstruire=*/false, ok);
  EXPECT_EQ(ok.Items(), (std::vector<bool>{true, true}));
  EXPECT_EQ(liste.get_element(0), vue);
  EXPECT_EQ(vue->nbReconstruire, 0);
  // The precision of a real pass is expected even though nothing was rebuilt.
  EXPECT_EQ(vue->f_precision_polygone_specifique, 150);
  EXPECT_TRUE(liberees.empty());
}

}  // namespace coutures_passes_test
