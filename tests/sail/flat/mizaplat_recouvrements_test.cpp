// Overlaps, post-modifications with the grain refit, and the margin and augmented outline
// of a developed panel.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/mizaplat.h"
#include "mizaplat_fixtures.h"
#include "outline_ops_fixtures.h"
#include "support/scripted_dialogs.h"

namespace mizaplat_recouvrements_test {

using namespace mizaplat_test;
using outline_ops_test::pointsDepuis;
using outline_ops_test::proches;
using outline_ops_test::rectangle4x1;

// A panel of the 4 × 1 rectangle (19 points, 18 the closing copy) in a zone with lists.
struct Panneau {
  t_mizaplat miz{maillageDeRangees(bandePlane(2), {2})};
  t_liste_recouvrement recous;
  t_liste_postModifPanneau postModifs;
  t_contexteDeveloppement ctx;

  // ctx keeps the addresses of the sibling members recous and postModifs, so a Panneau must be
  // built in place and never copied or moved: a copy's ctx would still point into the source.
  Panneau() {
    ctx.laize = t_ImageBase::create();
    rectangle4x1(*ctx.laize, true);
    ctx.recouvrements = &recous;
    ctx.postModifs = &postModifs;
  }
  // Records go straight into ctx with their flat positions already set, so the steps under test
  // run without any node having been laid flat first.
  void recou(const t_recouvrement& r) { ctx.recouvrementsAPlat.push_back(r); }
  void postModif(const t_postModifPanneau& r) { ctx.postModifsAPlat.push_back(r); }
};

// An overlap along the bottom edge (0, 0) → (4, 0) through (2, 0).
t_recouvrement recouBas(float valeur, bool zone) {
  t_recouvrement r;
  // The positions lie slightly off the outline on purpose: (0.01, 0.01) must be taken to the
  // corner (0, 0), and (3.99, 0) to (4, 0).
  r.Vect2Debut = {0.01f, 0.01f};
  r.Vect2Milieu = {2, -0.02f};
  r.Vect2Fin = {3.99f, 0};
  r.Valeur = valeur;
  r.PourRecouCouturesZone = zone;
  return r;
}

t_postModifPanneau postModif(int32_t action, float param1, t_vect2 debut, t_vect2 mid, t_vect2 fin) {
  t_postModifPanneau r;
  r.action = action;
  r.param1 = param1;
  r.param2 = 0.39269909f;
  r.vect2Debut = debut;
  r.vect2Mid = mid;
  r.vect2Fin = fin;
  return r;
}

// The outline lies above y = 0, so anything pushed outwards from this stretch has a negative y,
// and anything drawn inwards a positive one.
t_postModifPanneau postModifBas(int32_t action, float param1) {
  return postModif(action, param1, {0, 0}, {2, 0}, {4, 0});
}

// ---- Overlaps ----

TEST(MizaplatRecouvrements, UndefinedPositionsAreReportedAndTheRecordStillApplies) {
  Panneau p;
  testsupport::ScriptedDialogs dialogues;
  // One record is reused for both pushes, so all messages carry 3, 5 and 7. The first push has
  // only its start undefined, the second its middle and end. A single far negative coordinate is
  // enough: x = −999 in one case, y = −950 in another.
  t_recouvrement r = recouBas(0.02f, false);
  r.indiceDebut = 3;
  r.indiceMilieu = 5;
  r.indiceFin = 7;
  r.Vect2Debut = {-999, 0};
  p.recou(r);
  r.Vect2Debut = {0, 0};
  r.Vect2Milieu = {2, -950};
  r.Vect2Fin = kPositionNonDeveloppee;
  p.recou(r);
  p.miz.PoserRecouvrements(p.ctx);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"erreur debut - deb=3 - mid=5 - fin=7",
                                                         "erreur milieu - deb=3 - mid=5 - fin=7",
                                                         "erreur fin - deb=3 - mid=5 - fin=7"}));
  // The outline alone counts 19 points, so any larger count shows that a line was laid in spite of
  // the messages.
  EXPECT_GT(p.ctx.laize->Count(), 19);
}

TEST(MizaplatRecouvrements, ZoneRecordsFollowTheZoneFlagOthersTheGeneralOne) {
  struct Cas {
    bool pourZone, pose, poseZone, applique;
  };
  // The first case is a zone record with only the zone flag on, which is laid. The second is the
  // same record with only the general flag on, which is not: neither flag stands in for the other.
  const Cas cas[] = {{true, false, true, true},  {true, true, false, false}, {false, true, false, true},
                     {false, false, true, false}, {true, true, true, true},   {false, false, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.pourZone << c.pose << c.poseZone);
    Panneau p;
    p.miz.f_maillage->f_poseRecouvrement = c.pose;
    p.miz.f_maillage->f_poseRecouvrementZone = c.poseZone;
    p.recou(recouBas(0.02f, c.pourZone));
    p.miz.PoserRecouvrements(p.ctx);
    EXPECT_EQ(p.ctx.laize->Count() > 19, c.applique);
  }
}

TEST(MizaplatRecouvrements, TheAllowanceLineLiesItsWidthInsideTheStretch) {
  Panneau p;
  p.recou(recouBas(0.02f, false));
  p.miz.PoserRecouvrements(p.ctx);
  // A line needs at least its two ends, 19 + 2 = 21. The assertion must come before front() and
  // back(), which need a point to read.
  ASSERT_EQ(p.ctx.laize->Count() >= 21, true);
  // Laying an allowance leaves the outline run in front untouched; the new points come after index
  // 18.
  for (int32_t i = 0; i < 19; ++i) EXPECT_EQ(p.ctx.laize->get_element(i).Tipe, 1);
  const auto ligne = pointsDepuis(*p.ctx.laize, 19);
  for (const t_pointSordi& q : ligne) {
    EXPECT_EQ(q.ElemIdent, "SeamAllowance");
    // The edge is at y = 0 and the panel above it, so a width of 0.02 puts the line at y = 0.02.
    EXPECT_NEAR(q.Y, 0.02f, 1e-5f);
  }
  // The line runs from corner to corner although the record's ends were 0.01 short of them in x:
  // the nearest outline points decide, not the recorded positions.
  EXPECT_NEAR(ligne.front().X, 0, 1e-5f);
  EXPECT_NEAR(ligne.back().X, 4, 1e-5f);
}

TEST(MizaplatRecouvrements, ANullAllowanceLaysNothingAndLeavesTheNextRecordAsItWas) {
  Panneau seul;
  seul.recou(recouBas(0.02f, false));
  seul.miz.PoserRecouvrements(seul.ctx);
  // The null record names the opposite side, so an index carried over from it would move the next
  // line and break the equality with the lone record.
  Panneau apresNul;
  t_recouvrement nul = recouBas(0, false);
  nul.Vect2Debut = {4, 1};  // other points than the next record's
  nul.Vect2Fin = {0, 1};
  apresNul.recou(nul);
  apresNul.recou(recouBas(0.02f, false));
  apresNul.miz.PoserRecouvrements(apresNul.ctx);
  EXPECT_EQ(apresNul.ctx.laize->Points(), seul.ctx.laize->Points());

  Panneau nulSeul;
  nulSeul.recou(nul);
  nulSeul.miz.PoserRecouvrements(nulSeul.ctx);
  EXPECT_EQ(nulSeul.ctx.laize->Count(), 19);
}

// The records' points are found before any line is laid: the lines are those of one
// search (a pass over the outline run) and one line per record in turn, with few records
// and with enough to sort the run. A position that is no number finds no point and takes
// the record before's, as the search of one record after the other leaves it.
TEST(MizaplatRecouvrements, LinesAreThoseOfOneSearchAndOneLinePerRecordInTurn) {
  const float nan = std::nanf("");
  for (const int32_t nbRecords : {2, 3, 12}) {
    Panneau p;
    Panneau reference;
    std::vector<t_recouvrement> records;
    for (int32_t k = 0; k < nbRecords; ++k) {
      // Each record has its own width (0.01, 0.012, 0.014 …), so lines laid on the same side stay
      // distinct and a swapped order shows.
      t_recouvrement r = recouBas(0.01f + 0.002f * float(k), false);
      // Along the bottom, the right side or the top in turn, from corner to corner.
      const t_vect2 cotes[3][3] = {{{0, 0}, {2, 0}, {4, 0}}, {{4, 0}, {4, 0.5f}, {4, 1}}, {{4, 1}, {2, 1}, {0, 1}}};
      r.Vect2Debut = cotes[k % 3][0];
      r.Vect2Milieu = cotes[k % 3][1];
      r.Vect2Fin = cotes[k % 3][2];
      // Record 1 exists for each tested count. Its middle has no valid distance, so it keeps the
      // middle index of record 0, which is point 4 at (2, 0).
      if (k == 1) r.Vect2Milieu = {nan, 0.5f};
      records.push_back(r);
      p.recou(r);
    }
    p.miz.PoserRecouvrements(p.ctx);

    // A pass over the outline run as it stands when the record comes.
    auto plusProche = [&](const t_vect2& P, int32_t& pv_indice) {
      const std::vector<t_pointSordi>& points = reference.ctx.laize->Points();
      float meilleur = 1e20f;
      // The walk stops at the first point that is not of type 1 and mode 1, so lines laid by
      // earlier records are never candidates although they are in the same list.
      for (int32_t i = 0; i < int32_t(points.size()) && estType1Mode1(points[size_t(i)]); ++i) {
        const double dx = double(points[size_t(i)].X) - P[0], dy = double(points[size_t(i)].Y) - P[1];
        const float d = float(dx * dx + dy * dy);
        // The strict comparison keeps the first of two equal points: the corner (0, 0) is both
        // point 0 and its closing copy 18, and 0 wins. A NaN distance never passes, which leaves
        // the index as it was.
        if (d < meilleur) {
          meilleur = d;
          pv_indice = i;
        }
      }
    };
    // These indices live outside the loop so that a failed search leaves the previous record's
    // point in place; resetting them for each record would change the expected lines.
    int32_t ind[3] = {0, 0, 0};
    for (const t_recouvrement& r : records) {
      plusProche(r.Vect2Debut, ind[0]);
      plusProche(r.Vect2Milieu, ind[1]);
      plusProche(r.Vect2Fin, ind[2]);
      // The end index comes before the middle one in this call.
      reference.ctx.laize->PoserTraceRecouSpeciale(r.Valeur, ind[0], ind[2], false, ind[1], "SeamAllowance", true);
    }
    EXPECT_GT(p.ctx.laize->Count(), 19 + nbRecords) << nbRecords;
    EXPECT_EQ(p.ctx.laize->Points(), reference.ctx.laize->Points()) << nbRecords;
  }
}

// ---- Post-modifications ----

TEST(MizaplatPostModifs, EachUndefinedPositionShowsTheSameMessage) {
  Panneau p;
  testsupport::ScriptedDialogs dialogues;
  t_postModifPanneau r = postModif(5, 0, kPositionNonDeveloppee, kPositionNonDeveloppee, kPositionNonDeveloppee);
  r.indiceNoeudDebut = 2;
  r.indiceNoeudMid = 4;
  r.indiceNoeudFin = 6;
  p.postModif(r);
  p.miz.PoserPostModifications(p.ctx);
  // The three texts are identical: unlike the overlap messages, they do not tell which of the
  // positions is undefined.
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>(3, "Dev. error - start=2 - mid=4 - end=6"));
}

TEST(MizaplatPostModifs, ActionsMakeHemsOrOutlineDrawingsOrNothing) {
  struct Cas {
    int32_t action;
    int32_t nbContour;      // outline points after
    const char* elemTrace;  // the tracing laid, "" for none
    float yTrace;
  };
  // Actions 0 and 4 add two outline points, 19 → 21, but only action 0 leaves a trace, on the old
  // edge y = 0. Action 1 keeps the outline and draws a line param1 = 0.1 inside it. Actions 2, 3
  // and 7 change nothing at this step.
  const Cas cas[] = {{0, 21, "Hemming", 0},  {4, 21, "", 0}, {1, 19, "OutlineDrawing", 0.1f},
                     {2, 19, "", 0},         {3, 19, "", 0}, {7, 19, "", 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.action);
    Panneau p;
    p.postModif(postModifBas(c.action, c.action == 1 ? 0.1f : 0.05f));
    p.miz.PoserPostModifications(p.ctx);
    const t_ImageBase& l = *p.ctx.laize;
    int32_t nbContour = 0;
    while (nbContour < l.Count() && l.get_element(nbContour).Tipe == 1) ++nbContour;
    EXPECT_EQ(nbContour, c.nbContour);
    const auto trace = pointsDepuis(l, nbContour);
    if (std::string(c.elemTrace).empty()) {
      EXPECT_TRUE(trace.empty());
    } else {
      ASSERT_GE(trace.size(), 2u);
      for (const t_pointSordi& q : trace) {
        EXPECT_EQ(q.ElemIdent, c.elemTrace);
        EXPECT_NEAR(q.Y, c.yTrace, 1e-5f);
      }
    }
    // The tolerance of 0 asks for an outline that is exactly as before, not merely close to it.
    if (c.nbContour == 19) {
      t_ImageBase temoin;
      rectangle4x1(temoin, true);
      for (int32_t i = 0; i < 19; ++i) EXPECT_TRUE(proches(l.get_pointXY(i), temoin.get_pointXY(i), 0)) << i;
    } else {
      // The middle of the edge was point 4; one point inserted before it makes it point 5, moved
      // out from y = 0 to −0.05.
      EXPECT_TRUE(proches(l.get_pointXY(5), {2, -0.05f}));
    }
  }
}

// Grain pair 1–2 from (1, 0) (point 2) to (1, 1) (point 15), pair 3–4 from (3, 0)
// (point 6) to (3, 1) (point 11), all four tracked.
void poserDroitFil(Panneau& p) {
  t_ImageBase& l = *p.ctx.laize;
  l.f_idDroitFil1 = 2;
  l.f_idDroitFil2 = 15;
  l.f_idDroitFil3 = 6;
  l.f_idDroitFil4 = 11;
  // The tracked list must agree with the four ids: entries 2 to 5 hold grain ids 1 to 4, after two
  // other outline indices. A test that changes an id has to change its entry as well.
  p.ctx.indicesSuivis.vider();
  for (int32_t v : {0, 9, 2, 15, 6, 11}) p.ctx.indicesSuivis.ajouter(v);
}

TEST(MizaplatPostModifs, TwoHemsKeepTheGrainIdsOnTheirPoints) {
  Panneau p;
  poserDroitFil(p);
  p.postModif(postModifBas(0, 0.05f));
  // The second hem works on indices already shifted by the first one's insertions, so both the ids
  // and the search have to follow the new numbering.
  p.postModif(postModif(4, 0.05f, {4, 1}, {2, 1}, {0, 1}));
  p.miz.PoserPostModifications(p.ctx);
  const t_ImageBase& l = *p.ctx.laize;
  EXPECT_TRUE(proches(l.get_pointXY(l.f_idDroitFil1), {1, -0.05f}));
  EXPECT_TRUE(proches(l.get_pointXY(l.f_idDroitFil2), {1, 1.05f}));
  EXPECT_TRUE(proches(l.get_pointXY(l.f_idDroitFil3), {3, -0.05f}));
  EXPECT_TRUE(proches(l.get_pointXY(l.f_idDroitFil4), {3, 1.05f}));
  // Entry 2 tracks grain id 1 and entry 5 grain id 4; they must still be equal once the hems are
  // laid.
  EXPECT_EQ(p.ctx.indicesSuivis.get_valeur(2), l.f_idDroitFil1);
  EXPECT_EQ(p.ctx.indicesSuivis.get_valeur(5), l.f_idDroitFil4);
}

TEST(MizaplatPostModifs, APairWithANegativeIdIsLeftAlone) {
  Panneau p;
  poserDroitFil(p);
  p.ctx.laize->f_idDroitFil3 = -1;
  p.ctx.indicesSuivis.SET_valeur(4, -1);
  p.postModif(postModifBas(0, 0.05f));
  p.miz.PoserPostModifications(p.ctx);
  EXPECT_EQ(p.ctx.laize->f_idDroitFil3, -1);
  // Only the bottom is hemmed, so this point stays at (3, 1). Its index was 11 and has to follow
  // the inserted points to keep naming it.
  EXPECT_TRUE(proches(p.ctx.laize->get_pointXY(p.ctx.laize->f_idDroitFil4), {3, 1}));
}

TEST(MizaplatRefitDroitFil, MovesEachIdByAtMostThreePointsTowardsTheDirection) {
  struct Cas {
    t_vect2 direction;
    int32_t a, b;
  };
  // Top points 9 … 17 run from x = 4 to x = 0 by 0.5.
  const Cas cas[] = {{{0, 1}, 2, 15},   // already the nearest
                     {{1, 1}, 2, 13},   // (1, 0) → (2, 1): b two points on
                     {{-1, 1}, 2, 17},  // (1, 0) → (0, 1)
                     {{5, 1}, 0, 12}};  // out of reach: the nearest candidate within 3 points
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.direction[0] << " " << c.direction[1]);
    t_ImageBase l;
    rectangle4x1(l, true);
    int32_t a = 2, b = 15;
    // a and b are rewritten in place. With direction (1, 1) the line from (1, 0) meets the top at
    // x = 2, which is point 9 + (4 − 2) / 0.5 = 13.
    ReajusterPaireDroitFil(l, a, b, c.direction);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

// ---- Margin and augmented outline ----

TEST(MizaplatMarge, IsTheLargestExtensionOfActionsTwoAndThree) {
  struct Cas {
    std::vector<std::pair<int32_t, float>> records;
    float marge;
  };
  // In the first case 0.5 and 0.7 belong to actions 0 and 4 and are left out, so 0.3 wins over
  // 0.1. Negative extensions count as 0, as does an empty list.
  const Cas cas[] = {{{{2, 0.1f}, {3, 0.3f}, {0, 0.5f}, {4, 0.7f}}, 0.3f},
                     {{{2, -0.1f}, {3, 0}}, 0},
                     {{}, 0}};
  for (const Cas& c : cas) {
    Panneau p;
    for (auto [action, param1] : c.records) p.postModif(postModifBas(action, param1));
    EXPECT_FLOAT_EQ(p.miz.CalculerMarge(p.ctx), c.marge);
  }
}

TEST(MizaplatContourAugmente, ActionThreePushesTheStretchOutToItsCorners) {
  Panneau p;
  // From (0.5, 0) to (3.5, 0): widened to the corners (0, 0) and (4, 0).
  p.postModif(postModif(3, 0.05f, {0.5f, 0}, {2, 0}, {3.5f, 0}));
  const auto C = p.miz.CalculerContourAugmente(p.ctx);
  // A record that is skipped gives 20 points from the 19, as q shows below. Here each of the two
  // corners is also doubled, once in place and once pushed out: 20 + 2 = 22.
  ASSERT_EQ(C->Count(), 22);
  EXPECT_TRUE(proches(C->get_element(1), {0, -0.05f}));
  EXPECT_TRUE(proches(C->get_element(2), {0.5f, -0.05f}));
  EXPECT_TRUE(proches(C->get_element(9), {4, -0.05f}));
  EXPECT_TRUE(proches(C->get_element(10), {4, 0}));
  // The augmented outline is a separate object; the panel itself keeps its points.
  EXPECT_EQ(p.ctx.laize->Count(), 19);
  EXPECT_FLOAT_EQ(p.miz.CalculerMarge(p.ctx), 0.05f);

  Panneau q;  // both ends on one vertex: skipped
  // Both (2, 0) and (2, 0.01) are nearest to point 4, so the stretch has no length.
  q.postModif(postModif(3, 0.05f, {2, 0}, {1, 0}, {2, 0.01f}));
  EXPECT_EQ(q.miz.CalculerContourAugmente(q.ctx)->Count(), 20);
}

TEST(MizaplatContourAugmente, TheForwardFlagTakesTheStretchThroughItsMiddle) {
  struct Cas {
    int32_t jD, jM, jF;
    bool avant;
  };
  // From 8 to 2 through 0 the indices rise past the last one and start again at 0, so the way is
  // forward. From 2 to 8 the rising way misses 0, so it is backward. When the middle coincides
  // with the start, as in (2, 2, 6) and (6, 6, 2), the way that does not cross index 0 is taken.
  const Cas cas[] = {{2, 4, 6, true}, {6, 4, 2, false}, {2, 2, 6, true}, {8, 0, 2, true}, {2, 0, 8, false},
                     {6, 6, 2, false}, {2, 8, 9, true}};
  for (const Cas& c : cas)
    EXPECT_EQ(TronconSensCroissant(c.jD, c.jM, c.jF, 11), c.avant) << c.jD << " " << c.jM << " " << c.jF;
}

// ---- Bad input ----

TEST(MizaplatPostModifs, AnEmptyOutlineRunLeavesTheSearchAlone) {
  t_ImageBase l;
  l.Ajoute(3, 1, 0, 0);  // a tracing point: no outline run
  const t_vect2 positions[2] = {{0, 0}, {1, 1}};
  // The presets 7 and 8 are values the search could not give here, so finding them again proves
  // that nothing was written.
  int32_t res[2] = {7, 8};
  PointsContourPlusProches(l, positions, res, 2);
  EXPECT_EQ(res[0], 7);
  EXPECT_EQ(res[1], 8);

  Panneau p;
  // Replacing the laid rectangle by an empty panel leaves both steps with records but no outline
  // point to attach them to; they must neither throw nor add a point.
  p.ctx.laize = t_ImageBase::create();
  p.postModif(postModifBas(0, 0.05f));
  p.recou(recouBas(0.02f, false));
  EXPECT_NO_THROW(p.miz.PoserRecouvrements(p.ctx));
  EXPECT_NO_THROW(p.miz.PoserPostModifications(p.ctx));
  EXPECT_EQ(p.ctx.laize->Count(), 0);
}

}  // namespace mizaplat_recouvrements_test
