// Tape laying on the flat 2 x 1 rectangle zone: a density-cut script between its left and
// right sides lays tape lines up the zone, each reaching both sides. Tolerance 1e-4 unless
// stated.

#include "sail/fibres/poser_tapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/decoupe_tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones_marquage.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/zone_fibres_fixture.h"

namespace poser_tapes_test {

constexpr float kTol = 1e-4f;

// Fixture around one rectangle zone. AjouterScript puts a script in the zone, NbLignes traces that
// script's lines without laying anything, and Poser runs the laying. Tests compare the number of
// tapes with NbLignes instead of a fixed number, so the expected count follows the tracing code.
struct PoseTapes {
  testsupport::ZoneFibresRectangle z;

  // A density-cut script between the sides, density p_densite at both stations.
  t_ScriptStringSail& AjouterScript(float p_largeur = 0.3f, float p_densite = 1) {
    auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
    s->f_tapeScriptMode = 1;
    s->f_tapeWidth = p_largeur;
    s->f_tapeMinLength = 0;
    // Densities and stations are parallel lists: list i of f_tapeDensities holds the values for
    // station i of f_tapeDensitiesPos. Both are filled in the same loop turn so that they stay the
    // same length.
    s->f_tapeDensities = std::make_unique<t_liste_liste_reels>();
    s->f_tapeDensitiesPos = std::make_unique<t_liste_reels>();
    for (float p : {0.0f, 1.0f}) {
      s->f_tapeDensitiesPos->Ajouter(p);
      auto l = std::make_unique<t_liste_reels>();
      l->Ajouter(p_densite);
      s->f_tapeDensities->ajouter(std::move(l));
    }
    // The reference is taken before the move, because s is null afterwards. The script itself
    // stays at the same address, so callers can still change it and read its outputs while the
    // zone owns it.
    t_ScriptStringSail& r = *s;
    z.zone->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::move(s));
    return r;
  }
  // The script's tape lines drawn on their own, for comparison.
  int32_t NbLignes(t_ScriptStringSail& p_script, t_liste_polygone_2d* pv_lignes = nullptr) {
    t_ListeCourbes courbes;
    t_liste_Boolean surContour;
    t_liste_vect2 milieux;
    t_liste_polygone_2d lignes;
    t_liste_indice codes;
    zone_fibres::RecupereCourbesSupport_StringSail(*z.zone, p_script, courbes, surContour, milieux, nullptr);
    zone_fibres::TracerLignesTapesCoupesDensite_StringSail(*z.zone, p_script, courbes, pv_lignes ? *pv_lignes : lignes,
                                                           codes);
    return (pv_lignes ? *pv_lignes : lignes).Count();
  }
  // Exposes only the arguments these tests vary. The mesh list is null, so nothing is marked, and
  // an export list left null is simply not asked for.
  void Poser(bool p_representation = true, bool p_plotOnlyPtsReferences = false,
             t_liste_polygone_3d* p_export = nullptr, t_liste_polygone_3d* p_normales = nullptr,
             TStringList* p_idents = nullptr, std::vector<t_ScriptStringSail*>* p_scripts = nullptr,
             t_liste_indice* p_sections = nullptr, t_liste_indice* p_passes = nullptr) {
    zone_fibres::PoserTapes_StringSail(*z.zone, p_representation, nullptr, false, 0, false, false, false, 0, p_export,
                                       p_normales, p_idents, p_scripts, p_sections, p_passes, p_plotOnlyPtsReferences,
                                       false);
  }
  // Dereferences the zone's tape list, so call it only once that list exists. NbTapes accepts a
  // missing list and reports it as 0.
  t_liste_tape& Tapes() { return *z.zone->f_donneesFibres.f_liste_tape; }
  int32_t NbTapes() { return z.zone->f_donneesFibres.f_liste_tape ? z.zone->f_donneesFibres.f_liste_tape->Count() : 0; }
  // The sail y of a 3D point (the flat zone lies in z = 0).
  static float Y(const t_vect3& p) { return p[1]; }
};

TEST(PoserTapes, ZoneWithoutTapeScriptsEmptiesItsTapesAndSkipsFibreScripts) {
  PoseTapes p;
  p.z.zone->f_donneesFibres.f_liste_tape = std::make_unique<t_liste_tape>();
  // A leftover tape makes the final count meaningful: 0 then shows that the list was emptied, not
  // that it was never filled.
  p.z.zone->f_donneesFibres.f_liste_tape->ajouter(std::make_unique<t_tape>());
  auto fibre = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  // Mode 0 marks a script that lays no tape, so this zone has a script but no tape script.
  fibre->f_tapeScriptMode = 0;
  p.z.zone->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::move(fibre));
  p.Poser();
  EXPECT_EQ(p.NbTapes(), 0);
}

TEST(PoserTapes, DensityLinesReachingBothSidesGiveOneTapeOfCodeTwoCountedOncePerSide) {
  PoseTapes p;
  t_ScriptStringSail& s = p.AjouterScript();
  const int32_t n = p.NbLignes(s);
  // At least three lines keep the loop below from passing on an empty or trivial result.
  ASSERT_GE(n, 3);
  p.Poser();
  ASSERT_EQ(p.NbTapes(), n);
  // Each line runs the full height, so the same tape counts once at the y = 0 end and once at the
  // y = 1 end. Both totals are therefore n, not n / 2.
  EXPECT_EQ(s.f_OutputTapeQtyCote0Percent, n);
  EXPECT_EQ(s.f_OutputTapeQtyCote100Percent, n);
  // The convergence point of a side is checked as the mean of the tape ends there: x is averaged
  // over the n tapes, while y is expected on the outline itself, 0 or 1, even if the ends run past
  // it.
  double somme0 = 0, somme100 = 0;
  for (int32_t i = 0; i < n; ++i) {
    const t_tape& t = *p.Tapes().get_tape(i);
    EXPECT_EQ(t.f_tapeIsExtreme, 2) << i;
    EXPECT_EQ(t.f_SourceScript, &s);
    EXPECT_EQ(t.f_idPass, i);
    EXPECT_EQ(t.f_idSection, -1);
    // The ends reach the outline, or run past it by their prolongation.
    EXPECT_LE(PoseTapes::Y(t.f_Pt1), kTol) << i;
    EXPECT_GE(PoseTapes::Y(t.f_Pt2), 1 - kTol) << i;
    somme0 += t.f_Pt1[0];
    somme100 += t.f_Pt2[0];
    EXPECT_GE(t.polyPointsLigneCentrale().Count(), 2);
  }
  EXPECT_NEAR(s.f_OutputTapePtConvergenceCote0Percent[0], somme0 / n, kTol);
  EXPECT_NEAR(s.f_OutputTapePtConvergenceCote0Percent[1], 0, kTol);
  EXPECT_NEAR(s.f_OutputTapePtConvergenceCote100Percent[0], somme100 / n, kTol);
  EXPECT_NEAR(s.f_OutputTapePtConvergenceCote100Percent[1], 1, kTol);
}

TEST(PoserTapes, EveryCallRebuildsTheTapeListButTheReferencePlotKeepsIt) {
  PoseTapes p;
  t_ScriptStringSail& s = p.AjouterScript();
  const int32_t n = p.NbLignes(s);
  p.Poser();
  // If laying appended to the list instead of rebuilding it, this second call would leave 2n
  // tapes.
  p.Poser();
  EXPECT_EQ(p.NbTapes(), n);
  const t_tape* premier = p.Tapes().get_tape(0);
  p.Poser(/*p_representation=*/false, /*p_plotOnlyPtsReferences=*/true);
  ASSERT_EQ(p.NbTapes(), n);
  // Comparing addresses shows that the very same tape object is still there, which an equal count
  // alone would not prove.
  EXPECT_EQ(p.Tapes().get_tape(0), premier);
}

TEST(PoserTapes, DebugListLaysOnlyTheLinesNamed) {
  PoseTapes p;
  t_ScriptStringSail& s = p.AjouterScript();
  t_liste_polygone_2d lignes;
  ASSERT_GE(p.NbLignes(s, &lignes), 3);
  s.f_tapeDebug = "0;2";
  p.Poser();
  ASSERT_EQ(p.NbTapes(), 2);
  for (int32_t k : {0, 1}) {
    const t_vect2 attendu = lignes.get_element(2 * k)->premier();
    const t_vect2 pose = p.z.zone->contour()->Projeter_Point3d_Sur_PlanRef(p.Tapes().get_tape(k)->f_Pt1);
    EXPECT_NEAR(pose[0], attendu[0], kTol) << k;
    EXPECT_NEAR(pose[1], attendu[1], kTol) << k;
  }
}

TEST(PoserTapes, RepresentationShowsAtLeastOnePassAndAtMostTheSailsCap) {
  struct Cas {
    int32_t reelles, cap, montrees;
  };
  // In turn: no real pass still shows 1; 20 passes are cut to the cap of 5; 3 passes stay below
  // that cap; and a cap of 0 means no limit, so all 20 show.
  for (const Cas c : {Cas{0, -1, 1}, Cas{20, 5, 5}, Cas{3, 5, 3}, Cas{20, 0, 20}}) {
    PoseTapes p;
    t_ScriptStringSail& s = p.AjouterScript();
    s.f_NbPassesReel = c.reelles;
    p.z.voile.maxNumberDisplayedPasses = c.cap;
    p.Poser();
    EXPECT_EQ(s.f_NbPassesRepresentation, c.montrees) << c.reelles << " " << c.cap;
  }
}

TEST(PoserTapes, KeepPassesKeepsAlternateTapesAndRecounts) {
  std::vector<std::set<long>> gardees;
  int32_t n = 0;
  for (int32_t garder : {1, 2}) {
    // A fresh zone for each value keeps the two runs independent. Both start from the same n
    // lines, so their results can be compared.
    PoseTapes p;
    t_ScriptStringSail& s = p.AjouterScript();
    n = p.NbLignes(s);
    s.f_tapeKeepPasses = garder;
    p.Poser();
    std::set<long> x;
    // The x of the first end, rounded to thousandths, serves as the tape's identity across the two
    // runs. Pointers could not be compared, since each run builds its own tapes.
    for (int32_t i = 0; i < p.NbTapes(); ++i) x.insert(std::lround(p.Tapes().get_tape(i)->f_Pt1[0] * 1000));
    // The side counts must follow the tapes left after the selection, not the n lines traced
    // before it.
    EXPECT_EQ(s.f_OutputTapeQtyCote0Percent, p.NbTapes());
    EXPECT_EQ(s.f_OutputTapeQtyCote100Percent, p.NbTapes());
    gardees.push_back(x);
  }
  // The n / 2 checks below hold only for an even n. With an odd count one run would keep one tape
  // more than the other.
  ASSERT_EQ(n % 2, 0) << "an even count of parallel lines";
  EXPECT_EQ(int32_t(gardees[0].size()), n / 2);
  EXPECT_EQ(int32_t(gardees[1].size()), n / 2);
  std::set<long> tous = gardees[0];
  tous.insert(gardees[1].begin(), gardees[1].end());
  // Two halves of n / 2 can only reach n together if they share no tape, so this shows that values
  // 1 and 2 keep complementary sets.
  EXPECT_EQ(int32_t(tous.size()), n);
}

TEST(PoserTapes, ExportListsGetOneAlignedEntryPerTape) {
  PoseTapes p;
  p.z.zone->f_identificateurZone = "A1B";
  // This script comes before the tape script and must add no entry to the export lists; otherwise
  // the counts and the script pointers checked below would shift.
  auto fibre = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  p.z.zone->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::move(fibre));
  t_ScriptStringSail& s = p.AjouterScript();
  const int32_t n = p.NbLignes(s);
  t_liste_polygone_3d polys, normales;
  TStringList idents;
  std::vector<t_ScriptStringSail*> scripts;
  t_liste_indice sections, passes;
  p.Poser(true, false, &polys, &normales, &idents, &scripts, &sections, &passes);
  ASSERT_EQ(p.NbTapes(), n);
  ASSERT_EQ(polys.Count(), n);
  ASSERT_EQ(normales.Count(), n);
  ASSERT_EQ(idents.Count(), n);
  ASSERT_EQ(int32_t(scripts.size()), n);
  ASSERT_EQ(sections.Count(), n);
  ASSERT_EQ(passes.Count(), n);
  for (int32_t i = 0; i < n; ++i) {
    const t_tape& t = *p.Tapes().get_tape(i);
    // The identifier is built from the zone's own name, A1B, and is the same for every tape of the
    // script. Tapes are told apart by their pass and section entries at the same index.
    EXPECT_EQ(idents[i], "YarnTape_A1B_layout1");
    EXPECT_EQ(scripts[size_t(i)], &s);
    EXPECT_EQ(passes.get_valeur(i), t.f_idPass);
    EXPECT_EQ(sections.get_valeur(i), t.f_idSection);
    EXPECT_EQ(polys.get_element(i)->Count(), t.polyPointsLigneCentrale().Count());
    // The normals go point by point with the centre line, so both polylines need the same number
    // of points.
    EXPECT_EQ(normales.get_element(i)->Count(), t.polyPointsLigneCentrale().Count());
  }
}

TEST(PoserTapes, DensityScriptWithoutTwoSupportsLaysNothingAndTheNextIsLaid) {
  PoseTapes p;
  // A density cut needs two support curves to trace between; this script has one. It goes first in
  // the list so that the test shows the loop carries on to the next script.
  auto seul = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0)});
  seul->f_tapeScriptMode = 1;
  p.z.zone->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::move(seul));
  t_ScriptStringSail& s = p.AjouterScript();
  const int32_t n = p.NbLignes(s);
  p.Poser();
  EXPECT_EQ(p.NbTapes(), n);
  for (int32_t i = 0; i < p.NbTapes(); ++i) EXPECT_EQ(p.Tapes().get_tape(i)->f_SourceScript, &s);
}

TEST(PoserTapes, ZoneMarkingLaysTheTapesAndMarksTheirCentreLines) {
  PoseTapes p;
  t_ScriptStringSail& s = p.AjouterScript();
  const int32_t n = p.NbLignes(s);
  t_3dAdevelopper a;
  t_liste_3dAdevelopper meshes;
  meshes.ajouter(&a);
  t_optionsMarquageZone o;
  o.typePlanSource = 3;
  o.typePlanDest = 1;
  zone_panneaux::Ajouter_points_marquage_zone(*p.z.zone, meshes, o);
  ASSERT_EQ(p.NbTapes(), n);
  // The mesh receives one internal entry per tape, which ties the marked lines to the tapes just
  // laid.
  EXPECT_EQ(a.f_mailles_internes.Count(), n);

  // The reference plot adds no line and leaves the tapes.
  const t_tape* premier = p.Tapes().get_tape(0);
  // A second, empty mesh is used because the first already holds n lines; a count of 0 here then
  // shows that the reference pass added none.
  t_3dAdevelopper b;
  t_liste_3dAdevelopper refs;
  refs.ajouter(&b);
  o.plotOnlyPtsReferences = true;
  zone_panneaux::Ajouter_points_marquage_zone(*p.z.zone, refs, o);
  EXPECT_EQ(b.f_mailles_internes.Count(), 0);
  ASSERT_EQ(p.NbTapes(), n);
  EXPECT_EQ(p.Tapes().get_tape(0), premier);
}

// ---- Convergence degression

TEST(DegressionTapes, LinearRetreatsInZoneOrder) {
  const float R = 0.2f;
  for (int32_t n : {3, 4, 6}) {
    // The sorted retreats are evenly spaced from 0 to R, then handed out in zone order: the first
    // tape takes 0, the last takes the smallest step, and those between take the rest in
    // increasing order. For n = 4 and R = 0.2 that gives 0, 0.1333, 0.2, 0.0667.
    const std::vector<double> c = ReculsAttribuesDegressionTapes(n, 0.5f, R, 0);
    ASSERT_EQ(int32_t(c.size()), n);
    EXPECT_NEAR(c[0], 0, 1e-9);
    for (int32_t k = 1; k < n - 1; ++k) EXPECT_NEAR(c[size_t(k)], R * (k + 1) / (n - 1), 1e-6) << n << " " << k;
    EXPECT_NEAR(c[size_t(n - 1)], R / (n - 1), 1e-6) << n;
  }
}

TEST(DegressionTapes, FullFactorRetreatsAllByTheRadiusAndGradingStaysWithin) {
  // At a factor of 0.999 the grading disappears: even the first tape retreats by the whole radius.
  for (double c : ReculsDegressionTapes(5, 0.999f, 0.3f)) EXPECT_NEAR(c, 0.3, 1e-6);
  for (float f : {0.2f, 0.8f}) {
    const std::vector<double> c = ReculsDegressionTapes(6, f, 1);
    EXPECT_EQ(c.front(), 0);
    EXPECT_NEAR(c.back(), 1, 1e-9);
    // Whatever the factor between the extremes, the sorted retreats start at 0, end at the radius
    // and never decrease. The values between are left free because their curve depends on the
    // factor.
    for (size_t k = 1; k < c.size(); ++k) EXPECT_GE(c[k], c[k - 1]) << f;
  }
}

TEST(DegressionTapes, ShufflingStepTakesEveryValueOnce) {
  // Seven tapes and a radius of 6 space the sorted retreats by 6 / 6 = 1, so each value equals its
  // rank and the shuffle can be read directly. The step 2.7 is truncated to 2. The first and last
  // tapes keep 0 and 1, so only 2 to 6 are shuffled.
  const std::vector<double> c = ReculsAttribuesDegressionTapes(7, 0.5f, 6, 2.7f);
  ASSERT_EQ(c.size(), 7u);
  // Values 2..6, step 2, each taken value removed: 2, 5, then back to 0 with step 1: 3, 6,
  // then step 0: 4.
  const std::vector<double> attendu{0, 2, 5, 3, 6, 4, 1};
  for (size_t k = 0; k < 7; ++k) EXPECT_NEAR(c[k], attendu[k], 1e-6) << k;
}

// n tapes of p_script from points near C = (0, 0, 0) up to y = 1.
void AjouterTapesConvergentes(t_liste_tape& pv_tapes, t_ScriptStringSail& p_script, int32_t p_n) {
  for (int32_t i = 0; i < p_n; ++i) {
    auto t = std::make_unique<t_tape>();
    t->f_SourceScript = &p_script;
    t->f_Pt1 = {0.01f * i, 0, 0};
    t->f_Pt2 = {0.5f * i, 1, 0};
    t->f_polyPointsLigneCentrale->ajouter(t->f_Pt1);
    t->f_polyPointsLigneCentrale->ajouter(t->f_Pt2);
    pv_tapes.ajouter(std::move(t));
  }
}

TEST(DegressionTapes, GatheredEndsMoveAlongTheirCentreLines) {
  t_ScriptStringSail s;
  s.f_tapeWidth = 0.1f;
  s.f_tapeDegressionFactor = 0.5f;
  s.f_tapeDegressionRadius = 0.3f;
  t_liste_tape tapes;
  AjouterTapesConvergentes(tapes, s, 4);
  std::vector<t_tape*> rassembles;
  // The four starts lie within 0.03 of the point given, well inside the tape width of 0.1, so all
  // are gathered. The second side is left alone.
  DegressionTapesConvergence(s, tapes, /*p_cote0=*/true, rassembles, {0, 0, 0});
  ASSERT_EQ(rassembles.size(), 4u);
  // Linear retreats for four tapes and a radius of 0.3: steps of 0.1, given out as 0, 2 steps, 3
  // steps, then 1 step for the last tape.
  const std::vector<double> reculs{0, 0.2, 0.3, 0.1};
  for (int32_t i = 0; i < 4; ++i) {
    const t_tape& t = *tapes.get_tape(i);
    // The original ends are rebuilt here because f_Pt1 has already been moved.
    const t_vect3 A{0.01f * i, 0, 0}, B{0.5f * i, 1, 0};
    const double l = std::hypot(B[0] - A[0], 1.0);
    // The retreat is a length along the tape. The tape rises by 1 over its length l, so y rises by
    // retreat / l: for i = 1, l is about 1.1136 and 0.2 / l is about 0.18.
    EXPECT_NEAR(t.f_Pt1[1], reculs[size_t(i)] / l, 1e-5) << i;
    EXPECT_NEAR(t.f_Pt2[1], 1, 1e-9) << i;
  }
}

TEST(DegressionTapes, TwoGatheredTapesStayButAreGatheredOnce) {
  t_ScriptStringSail s;
  s.f_tapeWidth = 0.1f;
  s.f_tapeDegressionFactor = 0.5f;
  s.f_tapeDegressionRadius = 0.3f;
  t_liste_tape tapes;
  AjouterTapesConvergentes(tapes, s, 2);
  std::vector<t_tape*> rassembles;
  DegressionTapesConvergence(s, tapes, true, rassembles, {0, 0, 0});
  // The second call receives the list filled by the first. Tapes already in it must not be added
  // again, so its size stays 2, not 4.
  DegressionTapesConvergence(s, tapes, true, rassembles, {0, 0, 0});
  EXPECT_EQ(rassembles.size(), 2u);
  // Two tapes are a special case: the spacing rule carried down to n = 2 would pull the second one
  // back by the full 0.3, yet it must not move. The comparison is exact because the coordinates
  // should be untouched.
  EXPECT_EQ(tapes.get_tape(1)->f_Pt1[0], 0.01f);
  EXPECT_EQ(tapes.get_tape(1)->f_Pt1[1], 0);
  // Off: nothing gathered.
  s.f_tapeDegressionFactor = 0.001f;
  std::vector<t_tape*> aucun;
  DegressionTapesConvergence(s, tapes, true, aucun, {0, 0, 0});
  EXPECT_TRUE(aucun.empty());
}

// ---- Straight tapes of one piece

TEST(TapesDuMorceau, OverlapAtTheInnerVertexLeavesTheOuterEnds) {
  testsupport::ZoneFibresRectangle z;
  t_ScriptStringSail s;
  s.f_tapeOverlap = 0.02f;
  t_morceauTape m;
  m.points = std::make_unique<t_polygone_2d>();
  // Three points make two straight tapes that meet at x = 0.8. The points are given in the
  // reference plane through z.Plan, while the resulting ends are checked in sail coordinates.
  for (float x : {0.2f, 0.8f, 1.6f}) m.points->ajouter(z.Plan(x, 0.5f));
  m.idSection = 3;
  m.prolongationDebut = 0.05f;
  m.prolongationFin = 0.07f;
  std::vector<std::unique_ptr<t_tape>> tapes;
  TapesDuMorceau(*z.zone, s, m, /*p_code=*/2, /*p_idPass=*/4, /*p_pourMiseAPlat2D=*/true, /*p_voilePlate=*/true,
                 tapes);
  ASSERT_EQ(tapes.size(), 2u);
  const t_tape &a = *tapes[0], &b = *tapes[1];
  EXPECT_NEAR(a.f_Pt1[0], 0.2f, kTol);
  // The overlap of 0.02 is split evenly around the inner vertex: the first tape runs 0.01 past 0.8
  // and the second starts 0.01 before it.
  EXPECT_NEAR(a.f_Pt2[0], 0.81f, kTol);
  EXPECT_NEAR(b.f_Pt1[0], 0.79f, kTol);
  EXPECT_NEAR(b.f_Pt2[0], 1.6f, kTol);
  EXPECT_NEAR(a.f_Pt2[0] - b.f_Pt1[0], 0.02f, kTol);
  // Code 2 means both ends of the piece are extreme. Split over two tapes, it becomes 0 for the
  // tape holding the start and 1 for the one holding the end.
  EXPECT_EQ(a.f_tapeIsExtreme, 0);
  EXPECT_EQ(b.f_tapeIsExtreme, 1);
  EXPECT_EQ(a.f_idPass, 4);
  EXPECT_EQ(b.f_idSection, 3);
  // Prolongations are only recorded on the tapes here; the ends above have not moved by them. Each
  // goes to the outer end it belongs to, and the inner ends get 0. FinirTapes_StringSail is what
  // applies them.
  EXPECT_NEAR(a.f_prolongationTape[0], 0.05f, 1e-7);
  EXPECT_EQ(a.f_prolongationTape[1], 0);
  EXPECT_EQ(b.f_prolongationTape[0], 0);
  EXPECT_NEAR(b.f_prolongationTape[1], 0.07f, 1e-7);
}

TEST(TapesDuMorceau, SingleTapeTakesThePieceCode) {
  testsupport::ZoneFibresRectangle z;
  t_ScriptStringSail s;
  for (int32_t code : {-1, 0, 1, 2}) {
    t_morceauTape m;
    m.points = std::make_unique<t_polygone_2d>();
    m.points->ajouter(z.Plan(0.5f, 0.2f));
    m.points->ajouter(z.Plan(0.5f, 0.8f));
    std::vector<std::unique_ptr<t_tape>> tapes;
    TapesDuMorceau(*z.zone, s, m, code, 0, /*p_pourMiseAPlat2D=*/false, true, tapes);
    ASSERT_EQ(tapes.size(), 1u);
    // With only two points there is no inner vertex, so one tape holds both ends and takes the
    // piece's code unchanged, -1 included.
    EXPECT_EQ(tapes[0]->f_tapeIsExtreme, code);
    EXPECT_EQ(tapes[0]->f_idSection, -1);
  }
}

// ---- Finishing: minimum length against the root outline (the rectangle)

struct CasLongueurMin {
  float x1, y1, x2, y2;      // the tape
  // The tape grows by this length minus its own, and the outline decides how the growth is shared
  // between the ends.
  float longueurMin;
  float dx1, dy1, dx2, dy2;  // how far each end moves
};

TEST(FinirTapes, MinimumLengthGrowsByTheOutlineRules) {
  // In every case the growth is the minimum length minus the tape's length. The first tape is 0.1
  // long for a minimum of 0.3, so its left end moves by the whole 0.2; the third lacks the same
  // 0.2 but touches no side, so each end moves by 0.1. The last is 2 long for 3 and gains 0.5 at
  // each end.
  const CasLongueurMin cas[] = {
      // One end on the left side: from that end only.
      {0, 0.5f, 0.1f, 0.5f, 0.3f, -0.2f, 0, 0, 0},
      // One end on the bottom (second end): from that end only.
      {1, 0.2f, 1, 0, 0.3f, 0, 0, 0, -0.1f},
      // Neither: half at both ends.
      {1, 0.4f, 1, 0.5f, 0.3f, 0, -0.1f, 0, 0.1f},
      // Both on the bottom, equally near: from the second end.
      {0.5f, 0, 0.6f, 0, 0.3f, 0, 0, 0.2f, 0},
      // Both on the left and right sides, not neighbours: half at both ends.
      {0, 0.5f, 2, 0.5f, 3, -0.5f, 0, 0.5f, 0},
  };
  for (const CasLongueurMin& c : cas) {
    testsupport::ZoneFibresRectangle z;
    t_ScriptStringSail s;
    s.f_tapeMinLength = c.longueurMin;
    z.zone->f_donneesFibres.f_liste_tape = std::make_unique<t_liste_tape>();
    auto t = std::make_unique<t_tape>();
    t->f_SourceScript = &s;
    t->f_Pt1 = {c.x1, c.y1, 0};
    t->f_Pt2 = {c.x2, c.y2, 0};
    t_tape& tape = *t;
    z.zone->f_donneesFibres.f_liste_tape->ajouter(std::move(t));
    // The length rules test the ends against this outline in the reference plane. The local
    // variable keeps the polygon alive, since the call below only gets a plain pointer.
    auto racine = z.zone->contour()->Projeter_Poly3d_Sur_PlanRef(*z.zone->contour()->polygone());
    zone_fibres::FinirTapes_StringSail(*z.zone, true, nullptr, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr,
                                       /*p_voilePlate=*/true, racine.get());
    EXPECT_NEAR(tape.f_Pt1[0], c.x1 + c.dx1, kTol) << c.x1 << " " << c.y1;
    EXPECT_NEAR(tape.f_Pt1[1], c.y1 + c.dy1, kTol) << c.x1 << " " << c.y1;
    EXPECT_NEAR(tape.f_Pt2[0], c.x2 + c.dx2, kTol) << c.x1 << " " << c.y1;
    EXPECT_NEAR(tape.f_Pt2[1], c.y2 + c.dy2, kTol) << c.x1 << " " << c.y1;
  }
}

TEST(FinirTapes, ProlongationsRunPastTheEndsAndClosePointsAreCleaned) {
  testsupport::ZoneFibresRectangle z;
  t_ScriptStringSail s;
  s.f_tapeMinLength = 0;
  z.zone->f_donneesFibres.f_liste_tape = std::make_unique<t_liste_tape>();
  auto t = std::make_unique<t_tape>();
  t->f_SourceScript = &s;
  t->f_Pt1 = {0.5f, 0.2f, 0};
  t->f_Pt2 = {0.5f, 0.8f, 0};
  t->f_prolongationTape = {0.1f, 0.0005f};
  t_tape& tape = *t;
  z.zone->f_donneesFibres.f_liste_tape->ajouter(std::move(t));
  // With a minimum length of 0 and no root outline, the prolongations alone can move the ends.
  zone_fibres::FinirTapes_StringSail(*z.zone, true, nullptr, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, true, nullptr);
  EXPECT_NEAR(tape.f_Pt1[1], 0.1f, kTol);
  // The tolerance of 1e-4 is finer than the 0.0005 asked for, so an applied prolongation, giving
  // 0.8005, would fail here.
  EXPECT_NEAR(tape.f_Pt2[1], 0.8f, kTol);  // below 0.001: no prolongation
  // Cleaning close points must drop the matching normals too, or the two lists would no longer
  // line up.
  EXPECT_EQ(tape.polyPointsLigneCentrale().Count(), tape.polyNormalesPointsLigneCentrale().Count());
}

// ---- Reference points of the rosette and parallel modes

// The rectangle zone's sail with a batten plan on the same rectangle holding two battens
// across it, at y = 0.3 and y = 0.7, and a rosette script attached to batten 1.
struct RosetteSurLatte {
  testsupport::ZoneFibresRectangle z;
  // Points to the script owned by the zone's list; it is valid as long as the zone keeps it.
  t_ScriptStringSail* script = nullptr;
  t_3dAdevelopper a;
  t_liste_3dAdevelopper meshes;

  RosetteSurLatte() {
    // The sail owns the plan and the plan points back to the sail, so the fixture has to stay
    // where it was built.
    z.voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&z.voile, 1);
    t_plan_de_coupe* plan = z.voile.f_PlanDeLattes.get();
    auto contour = std::make_unique<t_polygone_3d>();
    for (const t_vect3& p : z.zone->contour()->polygone()->Items()) contour->ajouter(p);
    auto coins = std::make_unique<t_polygone_3d>();
    for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 1, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0, 0}})
      coins->ajouter(p);
    auto indices = std::make_unique<t_liste_indice>();
    // Positions of the corners in the outline, one per entry of coins: four steps along each side
    // of length 2, two along each side of length 1. The closing corner repeats the first, so 0 and
    // 12 are the same point.
    for (int32_t i : {0, 4, 6, 10, 12}) indices->ajouter(i);
    plan->f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour),
                                                          plan, nullptr, nullptr);
    t_arbre_zones* racine = plan->arbre_zones();
    // The order of insertion gives the batten index: y = 0.3 is batten 0 and y = 0.7 is batten 1,
    // the one the script attaches to.
    for (float y : {0.3f, 0.7f}) {
      auto c = std::make_unique<testsupport::CoutureComptage>(racine, H_Batten);
      // Each batten runs from x = 0 to x = 2, so positions along it are measured from the left and
      // its length is 2.
      c->Poser({0, y, 0}, 10, {2, y, 0}, 5, {{0, y, 0}, {1, y, 0}, {2, y, 0}});
      racine->ajouter_couture(std::move(c));
    }
    auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0)});
    s->f_tapeScriptMode = 3;
    s->f_tapeAttachToType = 0;
    s->f_tapeAttachToIndex = 1;
    s->f_tapeAttachToPos = 0.7f;
    script = s.get();
    z.zone->f_identificateurZone = "Z";
    z.zone->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::move(s));
    meshes.ajouter(&a);
  }
  // Runs the reference plot alone on the mesh held by the fixture, so any node found in it
  // afterwards comes from the reference points.
  void PoserReferences() {
    zone_fibres::PoserTapes_StringSail(*z.zone, false, &meshes, false, 3, false, false, false, 0, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, /*p_plotOnlyPtsReferences=*/true, false);
  }
};

TEST(PointsReferenceTapes, BattenPointsBecomeNamedMarkingNodesAndTapesStay) {
  RosetteSurLatte r;
  r.z.zone->f_donneesFibres.f_liste_tape = std::make_unique<t_liste_tape>();
  // This tape stands in for an earlier laying; a count still at 1 shows that the reference plot
  // left the list alone.
  r.z.zone->f_donneesFibres.f_liste_tape->ajouter(std::make_unique<t_tape>());
  r.PoserReferences();
  EXPECT_EQ(r.z.zone->f_donneesFibres.f_liste_tape->Count(), 1);
  ASSERT_EQ(r.a.noeuds_internes_count(), 2);
  // Batten 1 (y = 0.7) at 0.7 of its length, and 0.1 back toward its start for a rosette.
  EXPECT_NEAR(r.a.f_noeuds_internes.get_element(0)[0], 1.4f, 1e-3f);
  EXPECT_NEAR(r.a.f_noeuds_internes.get_element(0)[1], 0.7f, 1e-3f);
  // The step back is a fraction of the batten's length, not a distance: (0.7 - 0.1) * 2 = 1.2.
  EXPECT_NEAR(r.a.f_noeuds_internes.get_element(1)[0], 1.2f, 1e-3f);
  EXPECT_NEAR(r.script->f_tapeRosetteLongueurLatteRef, 2, 1e-3f);
}

TEST(PointsReferenceTapes, NamedPointsWinAndAreNotGathered) {
  RosetteSurLatte r;
  t_liste_vect3 points;
  points.ajouter({0.5f, 0.5f, 0});
  points.ajouter({0.6f, 0.5f, 0});
  TStringList noms;
  // Names and points match by index, and each name carries the zone identifier "Z" set by the
  // fixture. Both the main and the second rosette point are named, so neither has to be computed
  // from the batten.
  noms.Add("#RefPt#Z_RosetteScriptRef_0");
  noms.Add("#RefPt#Z_Rosette2ScriptRef_0");
  r.z.voile.f_listePtsRefPanneau3d2d = &points;
  r.z.voile.f_listeNomPtsRefPanneau3d2d = &noms;
  r.PoserReferences();
  EXPECT_EQ(r.a.noeuds_internes_count(), 0);
  // The script's batten length stays at 0 because the named points are used without measuring the
  // batten.
  EXPECT_EQ(r.script->f_tapeRosetteLongueurLatteRef, 0);
  // The sail was lent the addresses of locals that are destroyed before r, so they are cleared to
  // leave it no dangling pointers.
  r.z.voile.f_listePtsRefPanneau3d2d = nullptr;
  r.z.voile.f_listeNomPtsRefPanneau3d2d = nullptr;
}

TEST(VoileEstPlate, SailWithoutSkeletonIsFlat) {
  testsupport::ZoneFibresRectangle z;
  EXPECT_TRUE(VoileEstPlate(&z.voile));
  EXPECT_TRUE(VoileEstPlate(nullptr));
}

TEST(VoileEstPlate, CornersCantTopsAndSectionDepthsDecide) {
  struct Cas {
    const char* nom;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // changes one thing in an otherwise flat design.
    void (*modifier)(testsupport::SailDesign&);
    bool plate;
  };
  // The depth is the middle value of a section's last group. A depth of 1e-4 still counts as flat
  // and 2e-4 does not, so the limit lies between them. The other cases keep the sections flat and
  // raise one corner or tilt one edge.
  const Cas cas[] = {
      {"flat", [](testsupport::SailDesign&) {}, true},
      {"section depth 0", [](testsupport::SailDesign& d) { d.sections = {{0.5f, 0.5f, 0, {1, 0, 0.45f}}}; }, true},
      {"section depth 1e-4",
       [](testsupport::SailDesign& d) { d.sections = {{0.5f, 0.5f, 0, {1, 1e-4f, 0.45f}}}; }, true},
      {"section depth 2e-4",
       [](testsupport::SailDesign& d) {
         // Only the second section has depth, so looking at the first alone would wrongly report a
         // flat sail.
         d.sections = {{0.3f, 0.3f, 0, {1, 0, 0.45f}}, {0.6f, 0.6f, 0, {1, 2e-4f, 0.45f}}};
       },
       false},
      {"tack raised", [](testsupport::SailDesign& d) { d.triangle.amure[2] = 0.01f; }, false},
      {"leech cant", [](testsupport::SailDesign& d) { d.leechTwist.Va = 0.01f; }, false},
      {"foot cant", [](testsupport::SailDesign& d) { d.footTwist.Va = 0.01f; }, false},
  };
  for (const Cas& c : cas) {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    // The change has to come before LoadSkeleton, which builds the skeleton from the design as it
    // stands at that moment.
    c.modifier(d);
    t_VoileSk voile;
    voile.Setskeleton(testsupport::LoadSkeleton(d));
    EXPECT_EQ(VoileEstPlate(&voile), c.plate) << c.nom;
  }
}

}  // namespace poser_tapes_test
