// The advanced hull's sections, section lists and parameter block: DES lines written and
// read back, the element record, symmetry, the sections at a position and their
// interpolation, the induced sections, the default dhow hull, scaling and registration.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "rig_fixtures.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/coque_adv.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace coque_adv_test {

using rigcases::LireSuiteDES;

using rigfix::AncrageInduit;

// Passed to each write and read of these tests, so that both sides work under the same version.
const t_chaine8 kVersionCoqueAdv("11122025");

// The cases fill it by position, as {x, y, lisse, neutre}; reordering the fields would silently
// swap the two flags.
struct PointCoqueAdv {
  float x, y;
  bool lisse, neutre;
};

std::unique_ptr<t_sectionCoque> section(float p_pos, const std::vector<PointCoqueAdv>& p_points) {
  auto s = std::make_unique<t_sectionCoque>();
  s->f_posLongitudinale = p_pos;
  for (const auto& p : p_points) s->AjouterPoint({p.x, p.y}, p.lisse, p.neutre);
  return s;
}

// A "V" of three points whose half-breadth and depth are w and h.
std::unique_ptr<t_sectionCoque> sectionV(float p_pos, float p_w, float p_h, bool p_lisse = true) {
  // The points run from +w through the bottom to −w: w = 1 and h = 2 give (1, 0), (0, −2), (−1,
  // 0). The shape is its own mirror image, and each point follows a simple law when w and h vary
  // along the hull.
  return section(p_pos, {{p_w, 0, p_lisse, false}, {0, -p_h, p_lisse, false}, {-p_w, 0, p_lisse, false}});
}

// Reduces a list to its positions in list order, so one comparison checks both the content and the
// order.
std::vector<float> positions(const t_listeSectionsCoque& p_liste) {
  std::vector<float> r;
  for (const auto& s : p_liste.Items()) r.push_back(s->f_posLongitudinale);
  return r;
}

// The block's own lines, ending with the description line but without the element's opening and
// closing brackets, which ElementBlockFramesTheLines checks.
std::vector<std::string> lignesCoqueAdv(const t_pCoqueAdv& p) {
  TStringList l;
  p.EcrireLignesDES(l);
  return l.Lines();
}

// A block whose main fields differ from the defaults, so a field lost in writing or reading shows.
// Its reals are sums of a few powers of two: they survive any real width and print in few digits,
// which lets the tests compare exactly.
std::unique_ptr<t_pCoqueAdv> blocCompletCoqueAdv() {
  auto p = std::make_unique<t_pCoqueAdv>();
  p->nom = "HULL";
  p->teinte = {10, 20, 30};
  p->posi = {1, 2, 3};
  p->distorsion = {1, 2, 0.5f};
  p->f_listeSectionsCoque->ajouter(
      section(-2, {{0.5f, 0.25f, true, false}, {0, -1, false, true}, {-0.5f, 0.25f, true, true}}));
  p->f_listeSectionsCoque->ajouter(
      section(1.5f, {{0.75f, 0, false, false}, {0, -1.5f, true, false}, {-0.75f, 0, true, true}}));
  // One induced section, to tell the two formats apart: the stream record keeps it, the DES lines
  // drop it.
  p->f_listeSectionsCoqueInduites->ajouter(sectionV(0.25f, 1, 1));
  p->diago = 0.25f;
  // Lower case on purpose: the text reader turns the name into capitals, while the stream keeps it
  // as it is.
  auto a = AncrageInduit("chain", 0, 1, {1, 2, 3}, {4, 5, 6});
  a->PtRailInter = {7, 8, 9};
  a->SetTravelerPosition(0.5f);
  p->listeParamsAncragesInduits->ajouter(std::move(a));
  p->listeParamsAncragesInduits->ajouter(AncrageInduit("", 1, 3, {0, 0, 0}, {2, 0, 0}));
  p->f_PrecisionNbSectionsInduites = 7;
  return p;
}

// Compares two lists exactly, with no tolerance. The counts are asserted first because the loop
// indexes both lists by the first one's size; a failed ASSERT leaves this helper but not the
// calling test.
void sectionsEgales(const t_listeSectionsCoque& a, const t_listeSectionsCoque& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t k = 0; k < a.Count(); ++k) {
    const t_sectionCoque& x = *a.get_section(k);
    const t_sectionCoque& y = *b.get_section(k);
    EXPECT_EQ(x.f_posLongitudinale, y.f_posLongitudinale);
    EXPECT_EQ(x.f_listePoints->Items(), y.f_listePoints->Items());
    EXPECT_EQ(x.f_listePointEstLisse->Items(), y.f_listePointEstLisse->Items());
    EXPECT_EQ(x.f_listePointEstNeutre->Items(), y.f_listePointEstNeutre->Items());
  }
}

// ---- Defaults, sections and lists

TEST(CoqueAdvBloc, CreateGivesTheDefaults) {
  t_pCoqueAdv p;
  EXPECT_EQ(p.teinte.R, 50);
  EXPECT_EQ(p.teinte.G, 50);
  EXPECT_EQ(p.teinte.B, 50);
  EXPECT_EQ(p.f_listeSectionsCoque->Count(), 0);
  EXPECT_EQ(p.f_listeSectionsCoqueInduites->Count(), 0);
  EXPECT_FLOAT_EQ(p.diago, 0.01f);
  EXPECT_EQ(p.f_PrecisionNbSectionsInduites, 10);

  // A default element must already own a block, since later tests reach through pCoqueAdv()
  // without setting one.
  t_CoqueAdv c;
  EXPECT_EQ(c.f_genreElt, COQUEADV);
  EXPECT_EQ(c.f_genre, "COQUEADV");
  EXPECT_TRUE(c.f_creerFacettes);
  EXPECT_FALSE(c.f_representeSkeleton);
  EXPECT_FLOAT_EQ(c.f_glPointSize, 1.5f);
  EXPECT_NE(c.f_ensemble_a_dessiner & DrawSet(DPOINTS), 0);
}

TEST(CoqueAdvSections, ListVerbsOwnAndPlaceTheSections) {
  t_listeSectionsCoque l;
  l.ajouter(sectionV(0, 1, 1));
  l.set_section(5, sectionV(2, 1, 1));  // past the end: appended
  // Inserting at 1 pushes the section at position 2 up to index 2. The list doesn't sort: the
  // order is the caller's.
  l.inserer_section(sectionV(1, 1, 1), 1);
  EXPECT_EQ(positions(l), (std::vector<float>{0, 1, 2}));
  l.set_section(0, sectionV(-1, 1, 1));
  EXPECT_EQ(positions(l), (std::vector<float>{-1, 1, 2}));
  l.supprimer_section(1);
  EXPECT_EQ(positions(l), (std::vector<float>{-1, 2}));

  t_listeSectionsCoque copie(l);
  // The copy must own its sections. Were they shared, this scaling by 3 would also turn the
  // original's x from 1 into 3.
  copie.get_section(0)->ScaleZ(3);
  EXPECT_FLOAT_EQ(l.get_section(0)->f_listePoints->get_element(0)[0], 1);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(CoqueAdvSections, ScalesNameTheThreeDAxes) {
  t_listeSectionsCoque l;
  l.ajouter(section(2, {{1, -2, true, false}}));
  // Three distinct factors reveal any swapped axis: position 2 × 3 = 6, y −2 × 5 = −10, x 1 × 7 =
  // 7.
  l.ScaleVect3({3, 5, 7});
  const t_sectionCoque& s = *l.get_section(0);
  EXPECT_FLOAT_EQ(s.f_posLongitudinale, 6);                    // X: position
  EXPECT_FLOAT_EQ(s.f_listePoints->get_element(0)[1], -10);    // Y: y
  EXPECT_FLOAT_EQ(s.f_listePoints->get_element(0)[0], 7);      // Z: x
  // Applied on top of the previous scaling and in place, so the reference s taken before still
  // reads the current values.
  l.Scale(2);
  EXPECT_FLOAT_EQ(s.f_posLongitudinale, 12);
  EXPECT_FLOAT_EQ(s.f_listePoints->get_element(0)[0], 14);
  EXPECT_FLOAT_EQ(s.f_listePoints->get_element(0)[1], -20);
}

// ---- Symmetry

TEST(CoqueAdvSymetrie, PairsMirrorWithinTheTolerance) {
  struct Cas {
    const char* nom;
    std::vector<PointCoqueAdv> points;
    bool symetrique;
  };
  // Point i is compared with the mirror of point n − 1 − i, so the middle point is compared with
  // its own mirror and its offset counts twice: 0.0006 gives a gap of 0.0012, beyond 0.001, while
  // 0.0004 gives 0.0008 and passes. Both flags must match as well.
  const std::vector<Cas> cas = {
      {"three points", {{1, 0, true, false}, {0, -1, true, false}, {-1, 0, true, false}}, true},
      {"middle off by 0.0006", {{1, 0, true, false}, {0.0006f, -1, true, false}, {-1, 0, true, false}}, false},
      {"middle off by 0.0004", {{1, 0, true, false}, {0.0004f, -1, true, false}, {-1, 0, true, false}}, true},
      {"smooth flags differ", {{1, 0, true, false}, {0, -1, true, false}, {-1, 0, false, false}}, false},
      {"neutral flags differ", {{1, 0, true, true}, {0, -1, true, false}, {-1, 0, true, false}}, false},
      {"heights differ", {{1, 0, true, false}, {-1, 0.002f, true, false}}, false},
      {"empty", {}, true},
  };
  for (const Cas& c : cas) EXPECT_EQ(section(0, c.points)->IsSymetrique(0.001f), c.symetrique) << c.nom;

  t_listeSectionsCoque l;
  EXPECT_TRUE(l.IsSymetrique(0.001f));
  l.ajouter(section(0, cas[0].points));
  EXPECT_TRUE(l.IsSymetrique(0.001f));
  // One asymmetric section is enough to make the whole list asymmetric, and an empty list counts
  // as symmetric.
  l.ajouter(section(1, cas[1].points));
  EXPECT_FALSE(l.IsSymetrique(0.001f));
}

// ---- Sections at a position

TEST(CoqueAdvPosition, LastEnclosingPairWins) {
  // The index returned is that of the second section of the enclosing pair, which is where a new
  // section would be inserted. The list may run either way along the hull, so both directions are
  // tried.
  for (const bool decroissant : {false, true}) {
    t_listeSectionsCoque l;
    const std::vector<float> pos = decroissant ? std::vector<float>{-9, -13.5f, -18}
                                               : std::vector<float>{-18, -13.5f, -9};
    for (float p : pos) l.ajouter(sectionV(p, 1, 1));
    struct Cas {
      float p;
      int32_t attendu;
    };
    // Position −13.5 closes the pair (0, 1) and opens the pair (1, 2); the later pair wins, giving
    // 2. An end belongs to one pair: −18 gives 1 in increasing order and 2 in decreasing order.
    // Position −20 lies in no pair and gives 0.
    for (const Cas& c : {Cas{-13.5f, 2}, Cas{-10, decroissant ? 1 : 2}, Cas{-20, 0}, Cas{-9, decroissant ? 1 : 2},
                         Cas{-18, decroissant ? 2 : 1}}) {
      int32_t indice = -1;
      l.GetIndiceNouvelleSectionAtPos(c.p, indice);
      EXPECT_EQ(indice, c.attendu) << c.p << (decroissant ? " decreasing" : "");
    }
  }
  t_listeSectionsCoque une;
  une.ajouter(sectionV(0, 1, 1));
  // Started at −1 so that the 0 expected below proves the call wrote it. A single section forms no
  // pair, even at its own position.
  int32_t indice = -1;
  une.GetIndiceNouvelleSectionAtPos(0, indice);
  EXPECT_EQ(indice, 0);
}

// Tolerance of the sampled splines: 101 samples along a few metres.
constexpr float kTolSplineCoqueAdv = 2e-3f;

TEST(CoqueAdvInterpolation, StraightChainGivesTheLinearValue) {
  testsupport::ScriptedDialogs dialogues;
  t_listeSectionsCoque l;
  // Half-breadth 1 + p and depth 2 + 0.5p are linear, so a curve through the four sections is a
  // straight line: at 1.5 they give 2.5 and 2.75.
  for (float p : {0.0f, 1.0f, 2.0f, 3.0f}) l.ajouter(sectionV(p, 1 + p, 2 + 0.5f * p));
  int32_t indice = -1;
  auto s = l.GetNouvelleSectionAtPos(1.5f, indice);
  // Position 1.5 lies between sections 1 and 2, so the new section would go in at index 2.
  EXPECT_EQ(indice, 2);
  EXPECT_FLOAT_EQ(s->f_posLongitudinale, 1.5f);
  ASSERT_EQ(s->Count(), 3);
  EXPECT_NEAR(s->f_listePoints->get_element(0)[0], 2.5f, kTolSplineCoqueAdv);
  EXPECT_NEAR(s->f_listePoints->get_element(1)[1], -2.75f, kTolSplineCoqueAdv);
  EXPECT_NEAR(s->f_listePoints->get_element(2)[0], -2.5f, kTolSplineCoqueAdv);
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST(CoqueAdvInterpolation, SmoothChainFollowsTheCurveNotTheChord) {
  testsupport::ScriptedDialogs dialogues;
  // Half-breadths on the arc of a circle: the chain through the four smooth sections
  // bulges past the chord of the two enclosing ones.
  t_listeSectionsCoque l;
  // A circle of radius 4 centred on p = 1.5. The two enclosing sections both have about 3.969, so
  // the chord stays at that value, while the arc reaches 4 in the middle.
  auto arc = [](float p) { return std::sqrt(16 - (p - 1.5f) * (p - 1.5f)); };
  for (float p : {0.0f, 1.0f, 2.0f, 3.0f}) l.ajouter(sectionV(p, arc(p), 1));
  int32_t indice = -1;
  auto s = l.GetNouvelleSectionAtPos(1.5f, indice);
  const float x = s->f_listePoints->get_element(0)[0];
  // The margin of 0.02 above the chord is what rejects a linear interpolation: the result must
  // pass about 3.989.
  EXPECT_GT(x, arc(1) + 0.02f);
  EXPECT_NEAR(x, arc(1.5f), 0.02f);
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST(CoqueAdvInterpolation, HardNeighboursOnBothSidesUseThoseTwoOnly) {
  testsupport::ScriptedDialogs dialogues;
  // Sections 1 and 2 are not smooth: point chains stop at them, whatever lies beyond.
  t_listeSectionsCoque l;
  // The outer sections are ten wide so that a chain wrongly running through them would pull the
  // result far from the expected value.
  l.ajouter(sectionV(0, 10, 1));
  l.ajouter(sectionV(1, 1, 1, /*p_lisse=*/false));
  l.ajouter(sectionV(2, 2, 3, /*p_lisse=*/false));
  l.ajouter(sectionV(3, 10, 1));
  int32_t indice = -1;
  auto s = l.GetNouvelleSectionAtPos(1.25f, indice);
  // A quarter of the way from section 1 to section 2: the half-breadth is 1 + 0.25 × 1 = 1.25 and
  // the depth 1 + 0.25 × 2 = 1.5.
  EXPECT_NEAR(s->f_listePoints->get_element(0)[0], 1.25f, kTolSplineCoqueAdv);
  EXPECT_NEAR(s->f_listePoints->get_element(1)[1], -1.5f, kTolSplineCoqueAdv);
  // The flags stay section 0's.
  EXPECT_TRUE(s->f_listePointEstLisse->GET_valeur(0));
}

TEST(CoqueAdvInterpolation, FailingPointsShowOneMessageAndKeepSectionZero) {
  testsupport::ScriptedDialogs dialogues;
  t_listeSectionsCoque l;
  l.ajouter(sectionV(0, 1, 1));
  l.ajouter(sectionV(1, 2, 2));
  // Outside every section: no polyline reaches the plane.
  int32_t indice = -1;
  // Position 5 lies past the last section, at 1. The fallback takes section 0's points but still
  // carries the requested position.
  auto s = l.GetNouvelleSectionAtPos(5, indice);
  EXPECT_EQ(indice, 0);
  EXPECT_FLOAT_EQ(s->f_posLongitudinale, 5);
  EXPECT_EQ(s->f_listePoints->Items(), l.get_section(0)->f_listePoints->Items());
  // All three point chains fail, yet a single message is expected: the failure is reported once
  // per section, not once per point.
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"erreur"}));
}

TEST(CoqueAdvInterpolation, EmptyListGivesAnEmptySection) {
  testsupport::ScriptedDialogs dialogues;
  t_listeSectionsCoque l;
  int32_t indice = -1;
  auto s = l.GetNouvelleSectionAtPos(2, indice);
  // With no section 0 to fall back on, the result is an empty section at the requested position,
  // and it isn't reported as an error.
  EXPECT_EQ(indice, 0);
  EXPECT_EQ(s->Count(), 0);
  EXPECT_FLOAT_EQ(s->f_posLongitudinale, 2);
  EXPECT_TRUE(dialogues.texts().empty());
}

// ---- Induced sections

TEST(CoqueAdvInduites, LowPrecisionCopiesTheUserList) {
  // Below 2 the span isn't divided, so the induced list becomes a plain copy of the user's
  // sections.
  for (int32_t precision : {0, 1}) {
    auto p = std::make_unique<t_pCoqueAdv>();
    p->f_PrecisionNbSectionsInduites = precision;
    p->f_listeSectionsCoque->ajouter(sectionV(0, 1, 1));
    p->f_listeSectionsCoque->ajouter(sectionV(10, 2, 1));
    // A leftover from an earlier computation; it must be gone afterwards, which the equal counts
    // prove.
    p->f_listeSectionsCoqueInduites->ajouter(sectionV(99, 1, 1));
    t_CoqueAdv c(std::move(p));
    c.RecupererSectionsInduites();
    sectionsEgales(*c.pCoqueAdv().f_listeSectionsCoqueInduites, *c.pCoqueAdv().f_listeSectionsCoque);
  }
}

TEST(CoqueAdvInduites, SectionsEveryTenthInduceNone) {
  testsupport::ScriptedDialogs dialogues;
  auto p = std::make_unique<t_pCoqueAdv>();
  // Eleven sections from 0 to 5 stand 0.5 apart, exactly the step of the default precision of 10.
  // Each target falls on an existing section and is skipped, so nothing is added.
  for (int32_t k = 0; k <= 10; ++k) p->f_listeSectionsCoque->ajouter(sectionV(float(k) * 0.5f, 1, 1));
  t_CoqueAdv c(std::move(p));
  c.RecupererSectionsInduites();
  sectionsEgales(*c.pCoqueAdv().f_listeSectionsCoqueInduites, *c.pCoqueAdv().f_listeSectionsCoque);
}

TEST(CoqueAdvInduites, TwoEndSectionsInduceNineSmoothOnesInOrder) {
  testsupport::ScriptedDialogs dialogues;
  for (const bool decroissant : {false, true}) {
    auto p = std::make_unique<t_pCoqueAdv>();
    // The user sections are hard, so the smooth flags tested below can't have been inherited from
    // them.
    p->f_listeSectionsCoque->ajouter(sectionV(decroissant ? 10 : 0, 1, 1, false));
    p->f_listeSectionsCoque->ajouter(sectionV(decroissant ? 0 : 10, 1, 1, false));
    t_CoqueAdv c(std::move(p));
    c.RecupererSectionsInduites();
    const t_listeSectionsCoque& l = *c.pCoqueAdv().f_listeSectionsCoqueInduites;
    // The length 10 divided by the default precision of 10 gives a step of 1: nine targets from 1
    // to 9, plus the two ends.
    ASSERT_EQ(l.Count(), 11);
    for (int32_t k = 0; k <= 10; ++k) {
      // The induced list follows the direction of the user's list, so a hull given from 10 down to
      // 0 isn't turned round.
      const float attendu = decroissant ? float(10 - k) : float(k);
      EXPECT_NEAR(l.get_section(k)->f_posLongitudinale, attendu, 1e-5f) << k;
      // GetNouvelleSectionAtPos keeps section 0's flags, hard here, so RecupererSectionsInduites
      // has to make the induced sections smooth itself. The user's end sections keep their own
      // flags.
      const bool induite = k > 0 && k < 10;
      for (bool lisse : l.get_section(k)->f_listePointEstLisse->Items()) EXPECT_EQ(lisse, induite) << k;
    }
    // The induced sections go to their own list; were they added to the user's, each rebuild would
    // start from more sections.
    EXPECT_EQ(c.pCoqueAdv().f_listeSectionsCoque->Count(), 2);
  }
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST(CoqueAdvInduites, NoSectionOneSectionOrUnequalSizesInduceNothing) {
  testsupport::ScriptedDialogs dialogues;
  t_CoqueAdv vide;
  vide.RecupererSectionsInduites();
  EXPECT_EQ(vide.pCoqueAdv().f_listeSectionsCoqueInduites->Count(), 0);

  // Both ends at one position: every target would land on the same place.
  auto seule = std::make_unique<t_pCoqueAdv>();
  seule->f_listeSectionsCoque->ajouter(sectionV(3, 1, 1));
  t_CoqueAdv une(std::move(seule));
  une.RecupererSectionsInduites();
  EXPECT_EQ(positions(*une.pCoqueAdv().f_listeSectionsCoqueInduites), (std::vector<float>{3}));

  auto p = std::make_unique<t_pCoqueAdv>();
  p->f_listeSectionsCoque->ajouter(sectionV(0, 1, 1));
  // Two points against three: the points can't be matched one to one, so no interpolation is
  // tried, no message appears and the user's list is copied as it stands.
  p->f_listeSectionsCoque->ajouter(section(10, {{1, 0, true, false}, {-1, 0, true, false}}));
  t_CoqueAdv c(std::move(p));
  c.RecupererSectionsInduites();
  sectionsEgales(*c.pCoqueAdv().f_listeSectionsCoqueInduites, *c.pCoqueAdv().f_listeSectionsCoque);
  EXPECT_TRUE(dialogues.texts().empty());
}

// ---- DES lines

TEST(CoqueAdvDES, BlockLines) {
  auto p = blocCompletCoqueAdv();
  const std::vector<std::string> lignes = lignesCoqueAdv(*p);
  // Guards the iterator arithmetic below, which would step before the start of a shorter list.
  ASSERT_GE(lignes.size(), 5u);
  const std::vector<std::string> fin(lignes.end() - 5, lignes.end());
  // An anchorage group holds the name, mode, count, three points and traveler position. A section
  // group holds its point count and position, then x, y, smooth and neutral for each point. The
  // induced section of the block doesn't appear.
  EXPECT_EQ(fin, (std::vector<std::string>{
                     "distorsion=(1,2,0.5)",
                     "tailleancragesinduits=0.25",
                     "ancragesinduits=(chain,0,1,1,2,3,4,5,6,7,8,9,0.5)(,1,3,0,0,0,2,0,0,0,0,0,0)",
                     "sections=(3,-2,0.5,0.25,1,0,0,-1,0,1,-0.5,0.25,1,1)"
                     "(3,1.5,0.75,0,0,0,0,-1.5,1,0,-0.75,0,1,1)",
                     "description=(7)"}));
  EXPECT_EQ(lignes.front(), "couleur=(10,20,30,255)");

  t_pCoqueAdv vide;
  const std::vector<std::string> v = lignesCoqueAdv(vide);
  // The sections key is written even for an empty list, whereas the anchorage key is left out when
  // there is nothing to list.
  EXPECT_EQ(v[v.size() - 2], "sections=");
  for (const std::string& l : v) EXPECT_NE(l.rfind("ancragesinduits=", 0), 0u) << l;
}

TEST(CoqueAdvDES, WrittenBlockReadsBack) {
  auto p = blocCompletCoqueAdv();
  t_pCoqueAdv relu;
  // Moved off the default so that the 7 expected below can come from nothing but the description
  // line.
  relu.f_PrecisionNbSectionsInduites = 0;
  for (const std::string& l : lignesCoqueAdv(*p)) {
    // The description has its own reader, so it is kept away from LireSuiteDES, where every other
    // line must be recognised.
    if (l.rfind("description=", 0) == 0) {
      std::string d = l;
      relu.DES_InitFromLigneDescription(d);
      continue;
    }
    bool pris = false;
    LireSuiteDES(relu, l, &pris);
    EXPECT_TRUE(pris) << l;
  }
  sectionsEgales(*relu.f_listeSectionsCoque, *p->f_listeSectionsCoque);
  // Induced sections don't travel in the text form; they are recomputed from the user's sections
  // when needed.
  EXPECT_EQ(relu.f_listeSectionsCoqueInduites->Count(), 0);
  EXPECT_FLOAT_EQ(relu.diago, 0.25f);
  EXPECT_EQ(relu.f_PrecisionNbSectionsInduites, 7);
  ASSERT_EQ(relu.listeParamsAncragesInduits->Count(), 2);
  const auto* a = relu.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  // Written as "chain" and read back in capitals, so the text form doesn't give back the name as
  // it was.
  EXPECT_EQ(a->nom, "CHAIN");
  EXPECT_EQ(a->PtRail2, (t_vect3{4, 5, 6}));
  EXPECT_EQ(a->PtRailInter, (t_vect3{7, 8, 9}));
  EXPECT_FLOAT_EQ(a->TravelerPosition(), 0.5f);
  const auto* b = relu.listeParamsAncragesInduits->get_param_ancrage_induit(1);
  EXPECT_EQ(b->nom, "");
  EXPECT_EQ(b->modeAncrageInduit, 1);
  EXPECT_EQ(b->nb, 3);
}

TEST(CoqueAdvDES, SectionLinesAccumulateAndContinue) {
  t_pCoqueAdv p;
  // The trailing slash announces that the sections go on in a next line, which the result true
  // reports. The point count is accepted in real form, as 3.0.
  EXPECT_TRUE(LireSuiteDES(p, "sections=(3.0,1,1,0,1,0,0,-1,1,1,-1,0,0,0)/"));
  // Repeats the key and ends without a slash, hence false. The new section joins the one already
  // read instead of replacing it.
  EXPECT_FALSE(LireSuiteDES(p, "sections=(2,4,0.5,0,1,0,-0.5,0,1,0)"));
  ASSERT_EQ(p.f_listeSectionsCoque->Count(), 2);
  const t_sectionCoque& s = *p.f_listeSectionsCoque->get_section(0);
  EXPECT_EQ(s.Count(), 3);
  EXPECT_FLOAT_EQ(s.f_posLongitudinale, 1);
  EXPECT_EQ(s.f_listePoints->get_element(1), (t_vect2{0, -1}));
  EXPECT_EQ(s.f_listePointEstLisse->Items(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(s.f_listePointEstNeutre->Items(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(p.f_listeSectionsCoque->get_section(1)->Count(), 2);
  EXPECT_FLOAT_EQ(p.f_listeSectionsCoque->get_section(1)->f_posLongitudinale, 4);
}

TEST(CoqueAdvDES, HugePointCountDoesNotSizeTheSection) {
  t_pCoqueAdv p;
  // The group announces 1e9 points but holds the values of one. The announced count must not drive
  // the allocation or the loop; the values present bound the section.
  LireSuiteDES(p, "sections=(1e9,0,1,0,1,0)");
  ASSERT_EQ(p.f_listeSectionsCoque->Count(), 1);
  EXPECT_LT(p.f_listeSectionsCoque->get_section(0)->Count(), 100);
}

TEST(CoqueAdvDES, AnchorageGroupsWithOptionalTails) {
  t_pCoqueAdv p;
  // A first definition stands in the list: new groups are appended.
  p.listeParamsAncragesInduits->ajouter(AncrageInduit("OLD", 0, 1, {0, 0, 0}, {0, 0, 0}));
  // Fields are positional and the tail may be missing. "short" stops after the second rail point,
  // so the intermediate point and the traveler stay at zero; the second group adds the point and
  // the third also the traveler. Spaces around the name are trimmed and the name is capitalised.
  LireSuiteDES(p,
               "ancragesinduits=( short ,1,2,1,2,3,4,5,6)(nine,0,1,1,1,1,2,2,2,3,3,3)"
               "(ten,0,1,1,1,1,2,2,2,3,3,3,0.75)");
  // The group OLD keeps index 0, so the three groups read stand at 1, 2 and 3.
  ASSERT_EQ(p.listeParamsAncragesInduits->Count(), 4);
  const auto* court = p.listeParamsAncragesInduits->get_param_ancrage_induit(1);
  EXPECT_EQ(court->nom, "SHORT");
  EXPECT_EQ(court->modeAncrageInduit, 1);
  EXPECT_EQ(court->nb, 2);
  EXPECT_EQ(court->PtRail1, (t_vect3{1, 2, 3}));
  EXPECT_EQ(court->PtRail2, (t_vect3{4, 5, 6}));
  EXPECT_EQ(court->PtRailInter, (t_vect3{0, 0, 0}));
  EXPECT_FLOAT_EQ(court->TravelerPosition(), 0);
  const auto* neuf = p.listeParamsAncragesInduits->get_param_ancrage_induit(2);
  EXPECT_EQ(neuf->PtRailInter, (t_vect3{3, 3, 3}));
  EXPECT_FLOAT_EQ(neuf->TravelerPosition(), 0);
  EXPECT_FLOAT_EQ(p.listeParamsAncragesInduits->get_param_ancrage_induit(3)->TravelerPosition(), 0.75f);
}

TEST(CoqueAdvDES, OtherKeysAndDescription) {
  t_pCoqueAdv p;
  bool pris = false;
  LireSuiteDES(p, "tailleancragesinduits=0.125", &pris);
  EXPECT_TRUE(pris);
  EXPECT_FLOAT_EQ(p.diago, 0.125f);
  // The variable still holds true from the known key, so the false expected next shows that an
  // unknown key is reported as not taken.
  LireSuiteDES(p, "longueur=3", &pris);
  EXPECT_FALSE(pris);
  // The same block is read three times. Empty or unreadable content gives 0, not the default of 10
  // and not the 4 read just before.
  for (const auto& [ligne, attendu] : std::vector<std::pair<std::string, int32_t>>{
           {"description=(4)", 4}, {"description=()", 0}, {"description=(x)", 0}}) {
    std::string l = ligne;
    p.DES_InitFromLigneDescription(l);
    EXPECT_EQ(p.f_PrecisionNbSectionsInduites, attendu) << ligne;
  }
}

TEST(CoqueAdvDES, ElementBlockFramesTheLines) {
  t_CoqueAdv c(blocCompletCoqueAdv());
  TStringList l;
  // The element adds its opening bracket with the kind and the closing one around the block's
  // lines, and the description stays the last line inside.
  c.Ecrire_DansStringList(l, "", nullptr, false, false);
  const std::vector<std::string> lignes = l.Lines();
  EXPECT_EQ(lignes.front(), "[COQUEADV");
  EXPECT_EQ(lignes.back(), "]");
  EXPECT_EQ(lignes[lignes.size() - 2], "description=(7)");
}

// ---- Element record

class CoqueAdvStream : public ::testing::TestWithParam<t_ReelTypeEnum> {};

// Writes and reads the block in each real width. Unlike the text form, the record also keeps the
// induced sections and the case of the names.
TEST_P(CoqueAdvStream, FullBlockRoundTrips) {
  const t_ReelTypeEnum largeur = GetParam();
  auto p = blocCompletCoqueAdv();
  TMemoryStream s;
  p->WriteToStream(s, kVersionCoqueAdv, largeur);
  s.Seek(0, soBeginning);
  t_pCoqueAdv relu(s, kVersionCoqueAdv, largeur);
  // The reader must stop exactly at the end; a field read too short or too long would shift
  // whatever follows the block in a larger stream.
  EXPECT_EQ(s.Position(), s.Size());
  sectionsEgales(*relu.f_listeSectionsCoque, *p->f_listeSectionsCoque);
  sectionsEgales(*relu.f_listeSectionsCoqueInduites, *p->f_listeSectionsCoqueInduites);
  // The text lines serve as a compact comparison of the remaining fields; writing again and
  // comparing the bytes below also covers what the text leaves out.
  EXPECT_EQ(lignesCoqueAdv(relu), lignesCoqueAdv(*p));
  TMemoryStream encore;
  relu.WriteToStream(encore, kVersionCoqueAdv, largeur);
  EXPECT_EQ(encore.Bytes(), s.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Widths, CoqueAdvStream, ::testing::Values(rtSingle, rtDouble, rtExtended));

TEST(CoqueAdvStreamLayout, SectionBytes) {
  t_listeSectionsCoque l;
  l.ajouter(section(2.5f, {{1, -2, true, false}, {-1, -2, false, true}}));
  TMemoryStream s;
  l.WriteToStream(s, rtSingle, kVersionCoqueAdv);
  // Count; points (count + 2 × 2 reals); two flag lists (count + 2 bytes); position.
  ASSERT_EQ(s.Size(), 8 + (8 + 16) + 2 * (4 + 2) + 4);
  s.Seek(0, soBeginning);
  EXPECT_EQ(ReadInt64FromStream(s), 1);
  EXPECT_EQ(ReadInt64FromStream(s), 2);
  EXPECT_FLOAT_EQ(ReadReelFromStream(s, rtSingle), 1);
  EXPECT_FLOAT_EQ(ReadReelFromStream(s, rtSingle), -2);
  // Skips the second point: 8 bytes of section count, 8 of point count and 4 reals of 4 bytes lead
  // to the first flag list at offset 32.
  s.Seek(8 + 8 + 16, soBeginning);
  EXPECT_EQ(ReadIntegerFromStream(s), 2);
  EXPECT_EQ(ReadByteFromStream(s), 1);
  EXPECT_EQ(ReadByteFromStream(s), 0);
  EXPECT_EQ(ReadIntegerFromStream(s), 2);
  EXPECT_EQ(ReadByteFromStream(s), 0);
  EXPECT_EQ(ReadByteFromStream(s), 1);
  EXPECT_FLOAT_EQ(ReadReelFromStream(s, rtSingle), 2.5f);

  // Reading empties the list first.
  s.Seek(0, soBeginning);
  t_listeSectionsCoque relu;
  // A section already in the list; were it kept, the counts would differ in the comparison below.
  relu.ajouter(sectionV(9, 1, 1));
  relu.ReadFromStream(s, rtSingle, kVersionCoqueAdv);
  sectionsEgales(relu, l);
}

TEST(CoqueAdvStreamLayout, BadCountsAndCutStreamsRaise) {
  TMemoryStream enorme;
  // Announces 2^40 sections with four bytes of data behind. The reader has to end in a read error
  // and leave the list empty, not try to make room for that many.
  WriteInt64ToStream(enorme, int64_t(1) << 40);
  WriteReelToStream(enorme, rtSingle, 1);
  enorme.Seek(0, soBeginning);
  t_listeSectionsCoque rien;
  EXPECT_THROW(rien.ReadFromStream(enorme, rtSingle, kVersionCoqueAdv), EReadError);
  EXPECT_EQ(rien.Count(), 0);

  auto p = blocCompletCoqueAdv();
  TMemoryStream s;
  p->WriteToStream(s, kVersionCoqueAdv, rtDouble);
  // The cuts fall at several depths: inside the last value, a little before it and in the middle
  // of the record. Each has to raise, so a block is never built from a truncated record.
  for (int64_t coupe : {int64_t(1), int64_t(4), s.Size() / 2, s.Size() - 20}) {
    TMemoryStream court;
    court.Write(s.Memory(), s.Size() - coupe);
    court.Seek(0, soBeginning);
    EXPECT_THROW(t_pCoqueAdv(court, kVersionCoqueAdv, rtDouble), EReadError) << coupe;
  }
}

TEST(CoqueAdvElement, CopyRecordAndRegistration) {
  t_CoqueAdv c(blocCompletCoqueAdv());
  c.f_creerFacettes = false;
  c.f_representeSkeleton = true;
  auto copie = c.get_copy();
  auto* cc = dynamic_cast<t_CoqueAdv*>(copie.get());
  ASSERT_NE(cc, nullptr);
  // The copy needs a block of its own; with a shared one, editing the copy would change the
  // original.
  EXPECT_NE(cc->f_pCoqueAdv.get(), c.f_pCoqueAdv.get());
  EXPECT_FALSE(cc->f_creerFacettes);
  EXPECT_TRUE(cc->f_representeSkeleton);
  sectionsEgales(*cc->pCoqueAdv().f_listeSectionsCoqueInduites, *c.pCoqueAdv().f_listeSectionsCoqueInduites);

  TMemoryStream s;
  c.WriteDataToStream(s, kVersionCoqueAdv, rtDouble, false);
  s.Seek(0, soBeginning);
  t_CoqueAdv relu;
  relu.ReadDataFromStream(s, kVersionCoqueAdv, rtDouble, nullptr);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(relu.f_genreElt, COQUEADV);
  // Reading replaces the parameters of a default element, so the generic access and the typed
  // pointer must still lead to the same block.
  EXPECT_EQ(relu.GetPElt(), relu.f_pCoqueAdv.get());
  EXPECT_EQ(lignesCoqueAdv(relu.pCoqueAdv()), lignesCoqueAdv(c.pCoqueAdv()));

  ElementFactory factory;
  RegisterRigElementClasses(factory);
  auto bloc = factory.CreateParamBlock(COQUEADV);
  // Checked before the move below, after which bloc no longer holds the block.
  ASSERT_NE(dynamic_cast<t_pCoqueAdv*>(bloc.get()), nullptr);
  auto elt = factory.BuildFromParams(COQUEADV, std::move(bloc));
  EXPECT_NE(dynamic_cast<t_CoqueAdv*>(elt.get()), nullptr);
}

// ---- Default dhow hull

t_vect2 pointDhow(const t_pCoqueAdv& p, int32_t k, int32_t point) {
  // Sections are numbered from 0 but points from 1, hence the − 1. Points 1 to 13 lie on one side,
  // 14 on the centre line and 15 to 27 on the other side.
  return p.f_listeSectionsCoque->get_section(k)->f_listePoints->get_element(point - 1);
}

TEST(CoqueAdvDhow, TemplateSizesReproduceTheTables) {
  t_pCoqueAdv p;
  // The arguments are the length, width, depth and transom width, as the two tests after this one
  // show by varying them.
  p.CreerCoqueDhowParDefaut(18, 4.2f, 1.5f, 1.972f);
  EXPECT_EQ(positions(*p.f_listeSectionsCoque),
            (std::vector<float>{-18, -13.5f, -9, -4.5f, -2.25f, 0.001f, 0}));
  EXPECT_EQ(p.teinte.R, 150);
  EXPECT_EQ(p.teinte.G, 150);
  EXPECT_EQ(p.teinte.B, 150);
  struct Cas {
    int32_t section, point;
    t_vect2 attendu;
  };
  // Some values can be checked by hand: point 5 of section 0 has x = 0.986, half the transom width
  // of 1.972; point 5 of section 2 has 2.1, half of 4.2; and its point 14 lies at the full depth
  // of 1.5.
  for (const Cas& c : {Cas{0, 1, {0.14962396f, -0.003117794f}}, Cas{0, 5, {0.986f, -0.0072136465f}},
                       Cas{0, 14, {0, -1.2719392f}}, Cas{1, 8, {1.4005849f, -0.7031474f}},
                       Cas{2, 5, {2.1000001f, 0}}, Cas{2, 14, {0, -1.5f}},
                       Cas{3, 13, {0.07200028f, -1.3648107f}}, Cas{4, 6, {0.83077234f, -0.25157583f}},
                       Cas{5, 2, {0.02596572f, 0.00058549177f}}, Cas{6, 12, {0, -1.0979865f}}})
    EXPECT_EQ(pointDhow(p, c.section, c.point), c.attendu) << c.section << " " << c.point;

  for (int32_t k = 0; k < 7; ++k) {
    const t_sectionCoque& s = *p.f_listeSectionsCoque->get_section(k);
    ASSERT_EQ(s.Count(), 27);
    // Point i mirrors point 28 − i: 1 with 27, 13 with 15. Point 14 would be paired with itself,
    // so the loop stops before it. For the flags, counted from 0, the pair is i − 1 and 27 − i.
    for (int32_t i = 1; i <= 13; ++i) {
      const t_vect2 a = pointDhow(p, k, i), b = pointDhow(p, k, 28 - i);
      EXPECT_EQ(b[0], -a[0]);
      EXPECT_EQ(b[1], a[1]);
      EXPECT_EQ(s.f_listePointEstLisse->GET_valeur(27 - i), s.f_listePointEstLisse->GET_valeur(i - 1));
      EXPECT_EQ(s.f_listePointEstNeutre->GET_valeur(27 - i), s.f_listePointEstNeutre->GET_valeur(i - 1));
    }
  }
  // Lists the point numbers, from 1, whose flag is set. The first 14 are enough, since the loop
  // above has shown that the other side repeats them.
  auto drapeaux = [&p](int32_t k, bool lisse) {
    std::vector<int32_t> r;
    const t_sectionCoque& s = *p.f_listeSectionsCoque->get_section(k);
    const t_liste_Boolean& l = lisse ? *s.f_listePointEstLisse : *s.f_listePointEstNeutre;
    for (int32_t i = 0; i < 14; ++i)
      if (l.GET_valeur(i)) r.push_back(i + 1);
    return r;
  };
  const std::vector<int32_t> tous{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(drapeaux(0, true), (std::vector<int32_t>{2, 3, 4, 9}));
  EXPECT_EQ(drapeaux(0, false), (std::vector<int32_t>{2, 3, 4, 9}));
  // Section 2 is left out here because it alone among the fully smooth ones has neutral points; it
  // is checked just below.
  for (int32_t k : {1, 3, 4}) {
    EXPECT_EQ(drapeaux(k, true), tous);
    EXPECT_TRUE(drapeaux(k, false).empty());
  }
  EXPECT_EQ(drapeaux(2, true), tous);
  EXPECT_EQ(drapeaux(2, false), (std::vector<int32_t>{6, 7, 8, 11, 12, 13}));
  for (int32_t k : {5, 6}) {
    EXPECT_TRUE(drapeaux(k, true).empty());
    EXPECT_TRUE(drapeaux(k, false).empty());
  }
  EXPECT_TRUE(p.f_listeSectionsCoque->IsSymetrique(0.001f));
}

TEST(CoqueAdvDhow, LengthScalesOnlyThePositions) {
  t_pCoqueAdv base, double_;
  base.CreerCoqueDhowParDefaut(18, 4.2f, 1.5f, 1.972f);
  double_.CreerCoqueDhowParDefaut(36, 4.2f, 1.5f, 1.972f);
  for (int32_t k = 0; k < 7; ++k) {
    const t_sectionCoque& a = *base.f_listeSectionsCoque->get_section(k);
    const t_sectionCoque& b = *double_.f_listeSectionsCoque->get_section(k);
    // Doubling is exact in binary floating point, so strict equality holds, including for the
    // section at 0.001, which moves to 0.002.
    EXPECT_EQ(b.f_posLongitudinale, 2 * a.f_posLongitudinale);
    EXPECT_EQ(b.f_listePoints->Items(), a.f_listePoints->Items());
  }
}

TEST(CoqueAdvDhow, TransomTakesItsWidth) {
  t_pCoqueAdv p;
  p.CreerCoqueDhowParDefaut(12, 3, 1, 1.2f);
  float maxTableau = 0;
  for (const t_vect2& v : p.f_listeSectionsCoque->get_section(0)->f_listePoints->Items())
    maxTableau = std::max(maxTableau, v[0]);
  // Outlines store half-breadths around the centre line, so a transom of 1.2 reaches x = 0.6.
  EXPECT_NEAR(maxTableau, 0.6f, 1e-6f);
  // The widest section follows the width, the depth follows the height.
  EXPECT_NEAR(pointDhow(p, 2, 5)[0], 2.1000001f * 3 / 4.2f, 1e-6f);
  EXPECT_NEAR(pointDhow(p, 2, 14)[1], -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p.f_listeSectionsCoque->get_section(0)->f_posLongitudinale, -12);
}

// ---- Scaling

TEST(CoqueAdvEchelle, ScaleElemDoublesLengthsAndThePositionUnlessFixed) {
  // The second argument names an element whose position stays fixed; passing the element itself
  // doubles the shape around an unmoved origin.
  for (const bool fixe : {false, true}) {
    auto p = blocCompletCoqueAdv();
    // A deep copy taken before the block is moved away; it supplies the reference values for the
    // comparisons below.
    const t_pCoqueAdv avant(*p);
    t_CoqueAdv c(std::move(p));
    c.ScaleElem(2, fixe ? &c : nullptr);
    const t_pCoqueAdv& b = c.pCoqueAdv();
    EXPECT_FLOAT_EQ(b.diago, 0.5f);
    const auto* a = b.listeParamsAncragesInduits->get_param_ancrage_induit(0);
    EXPECT_EQ(a->PtRail1, (t_vect3{2, 4, 6}));
    EXPECT_EQ(a->PtRail2, (t_vect3{8, 10, 12}));
    EXPECT_EQ(a->PtRailInter, (t_vect3{14, 16, 18}));
    // The traveler position grows from 0.5 to 1 with the uniform scale, so it behaves as a length
    // along the rail and not as a fraction.
    EXPECT_FLOAT_EQ(a->TravelerPosition(), 1);
    for (const auto* l : {b.f_listeSectionsCoque.get(), b.f_listeSectionsCoqueInduites.get()}) {
      // Picks the untouched counterpart of the list being checked, so the user's and the induced
      // sections go through the same loop.
      const auto* l0 = l == b.f_listeSectionsCoque.get() ? avant.f_listeSectionsCoque.get()
                                                        : avant.f_listeSectionsCoqueInduites.get();
      for (int32_t k = 0; k < l->Count(); ++k) {
        EXPECT_EQ(l->get_section(k)->f_posLongitudinale, 2 * l0->get_section(k)->f_posLongitudinale);
        for (int32_t i = 0; i < l->get_section(k)->Count(); ++i) {
          const t_vect2 v = l->get_section(k)->f_listePoints->get_element(i);
          const t_vect2 v0 = l0->get_section(k)->f_listePoints->get_element(i);
          EXPECT_EQ(v, (t_vect2{2 * v0[0], 2 * v0[1]}));
        }
      }
    }
    EXPECT_EQ(b.posi, fixe ? (t_vect3{1, 2, 3}) : (t_vect3{2, 4, 6}));
  }
}

TEST(CoqueAdvEchelle, ScaleElemVect3AlongTheHull) {
  auto p = blocCompletCoqueAdv();
  const t_pCoqueAdv avant(*p);
  t_CoqueAdv c(std::move(p));
  bool res = false;
  // Doubles the first axis alone, which runs along the hull. The position is excluded by its flag,
  // and res reports that the scaling was done.
  c.ScaleElemVect3({2, 1, 1}, /*p_scaleIntPts=*/true, /*p_scalePosition=*/false, res);
  EXPECT_TRUE(res);
  const t_pCoqueAdv& b = c.pCoqueAdv();
  // A scale by axis has no single factor for plain lengths: diago stays at 0.25, and so does the
  // traveler position at 0.5 below, whereas ScaleElem doubles both.
  EXPECT_FLOAT_EQ(b.diago, 0.25f);
  const auto* a = b.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  EXPECT_EQ(a->PtRail1, (t_vect3{2, 2, 3}));
  EXPECT_EQ(a->PtRail2, (t_vect3{8, 5, 6}));
  EXPECT_EQ(a->PtRailInter, (t_vect3{14, 8, 9}));
  EXPECT_FLOAT_EQ(a->TravelerPosition(), 0.5f);
  for (int32_t k = 0; k < b.f_listeSectionsCoque->Count(); ++k) {
    const t_sectionCoque& s = *b.f_listeSectionsCoque->get_section(k);
    const t_sectionCoque& s0 = *avant.f_listeSectionsCoque->get_section(k);
    // The outline lies across the hull, in the second and third axes, whose factors are 1. Its
    // points must therefore stay exactly as they were while the positions double.
    EXPECT_EQ(s.f_posLongitudinale, 2 * s0.f_posLongitudinale);
    EXPECT_EQ(s.f_listePoints->Items(), s0.f_listePoints->Items());
  }
  // The induced sections are scaled with the user's, from 0.25 to 0.5; otherwise they would no
  // longer match the hull until the next computation.
  EXPECT_EQ(b.f_listeSectionsCoqueInduites->get_section(0)->f_posLongitudinale, 0.5f);
}

}  // namespace coque_adv_test
