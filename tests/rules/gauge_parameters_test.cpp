// The measurement-rules model: base markings of a sail, lookups, shared records and the
// selection for display.

#include "rules/UnitGaugeParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "support/moule_fixtures.h"

namespace gauge_parameters_test {

using testsupport::Dist;

// Names are read by index in table order, so comparing the result with an expected vector pins the
// order of the markings as well as their presence.
std::vector<std::string> NomsPoints(const t_gaugeParameters& g) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < g.f_markagesPoints.Count(); ++i) r.push_back(g.f_markagesPoints.GET_valeur(i).Nom);
  return r;
}

std::vector<std::string> NomsCourbes(const t_gaugeParameters& g) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < g.f_markagesCourbes.Count(); ++i) r.push_back(g.f_markagesCourbes.GET_valeur(i).Nom);
  return r;
}

// The count check comes first because the loop uses the indices of a on b as well. Positions may
// differ by up to 1e-6, and two empty polylines count as equal.
bool MemesPoints(const t_polygone_3d& a, const t_polygone_3d& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (Dist(a.get_element(i), b.get_element(i)) > 1e-6) return false;
  return true;
}

// A reef seam laid along the given points in the finishing plan's root zone.
void AjouterRis(t_VoileSk& voile, std::initializer_list<t_vect3> p_points) {
  // The plan pointer is dereferenced directly, so the sail must already have its finishing plan
  // when this is called.
  t_arbre_zones* racine = voile.PlanHabillage()->arbre_zones();
  auto c = std::make_unique<testsupport::CoutureComptage>(racine, H_Ris);
  // The first and last points of the list become the two ends of the seam, so the list must not be
  // empty. The whole list is passed as well.
  c->Poser(*p_points.begin(), 0, *(p_points.end() - 1), 0, p_points);
  // Ownership goes to the root zone here, so c must not be used afterwards.
  racine->ajouter_couture(std::move(c));
}

// The order matters as much as the names. Other tests rely on [Luff] being 0, [Leech] 1, [Foot] 4
// and [Head] 7, and use the size, 13, as the index of the first curve produced by an action.
const std::vector<std::string> kCourbesDeBase{
    "[Luff]", "[Leech]",        "[LeechMould]",    "[LeechFinal]",    "[Foot]",       "[FootMould]", "[FootFinal]",
    "[Head]", "[Luff_iLt]", "[Foot_iLt]", "[FootMould_iLt]", "[FootFinal_iLt]", "[Head_iLt]"};

TEST(GaugeParameters, BaseMarkingsOfASailWithTwoReefs) {
  auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  // The plan has to exist before the reefs are laid in it, and both must be in place before the
  // model is built, because the constructor collects the markings.
  voile->f_PlanHabillage = std::make_unique<t_plan_de_coupe>(voile.get(), 0);
  // The upper reef, starting at y = 6, is added before the lower one at y = 3. Numbering by
  // insertion order would therefore give the wrong Reef_1_Start.
  AjouterRis(*voile, {{-1, 6, 0}, {-4.8f, 6.2f, 0}});
  AjouterRis(*voile, {{-0.5f, 3, 0}, {-4.9f, 3.1f, 0}});
  t_gaugeParameters g(voile.get());
  // Reef points come between the four corners and the iLt points, so each reef moves the latter by
  // two places: with two reefs Tack_iLt is at index 8 instead of 4.
  EXPECT_EQ(NomsPoints(g), (std::vector<std::string>{"Tack", "Clew", "HeadFwd", "HeadAft", "Reef_1_Start",
                                                      "Reef_1_End", "Reef_2_Start", "Reef_2_End", "Tack_iLt",
                                                      "HeadFwd_iLt"}));
  // Reefs from the bottom: the lower seam is the first reef.
  bool err = false;
  EXPECT_LT(Dist(g.RetournePoint("Reef_1_Start", err), {-0.5f, 3, 0}), 1e-6);
  // Reef points ask to be drawn, while a corner such as Tack is available for lookups without
  // being drawn.
  EXPECT_TRUE(g.GetMarkagePoint("Reef_2_End", err).Dessiner);
  EXPECT_FALSE(g.GetMarkagePoint("Tack", err).Dessiner);
  EXPECT_EQ(NomsCourbes(g), kCourbesDeBase);
  const t_markageCourbe luff = g.f_markagesCourbes.GET_valeur(0);
  EXPECT_EQ(luff.NomPointDep, "Tack");
  EXPECT_EQ(luff.NomPointArr, "HeadFwd");
  // The associated names start out as the two end points, in the order departure then arrival.
  EXPECT_EQ(luff.NomsPointsAssocies->Lines(), (std::vector<std::string>{"Tack", "HeadFwd"}));
  EXPECT_TRUE(luff.Dessiner && luff.IsCourbeSurMoule && !luff.AfficherNomCourbe);
  EXPECT_TRUE(luff.NomCourbeParent.empty());
  EXPECT_TRUE(luff.Polygone && luff.Polygone->Count() > 1);
}

TEST(GaugeParameters, LuffTapeOffsetShiftsTheILtMarkings) {
  // The middle value is not zero but lies below the 1e-6 limit used in the branch further down, so
  // it must behave exactly like no offset. Only 0.02 takes the other branch.
  for (const float offset : {0.f, 5e-7f, 0.02f}) {
    SCOPED_TRACE(offset);
    auto d = testsupport::CamberedSailDesign();
    d.luffTapeOffset = offset;
    auto voile = testsupport::VoileAvecMoule(d);
    t_gaugeParameters g(voile.get());
    bool err = false;
    EXPECT_EQ(NomsPoints(g), (std::vector<std::string>{"Tack", "Clew", "HeadFwd", "HeadAft", "Tack_iLt",
                                                        "HeadFwd_iLt"}));
    const t_markageCourbe luff = g.GetMarkageCourbe("[Luff]", err);
    const t_markageCourbe luffILt = g.GetMarkageCourbe("[Luff_iLt]", err);
    const t_markageCourbe foot = g.GetMarkageCourbe("[Foot]", err);
    const t_markageCourbe footILt = g.GetMarkageCourbe("[Foot_iLt]", err);
    if (offset < 1e-6f) {
      EXPECT_TRUE(MemesPoints(*luff.Polygone, *luffILt.Polygone));
      EXPECT_TRUE(MemesPoints(*foot.Polygone, *footILt.Polygone));
      EXPECT_EQ(g.RetournePoint("Tack_iLt", err), g.RetournePoint("Tack", err));
    } else {
      EXPECT_FALSE(MemesPoints(*luff.Polygone, *luffILt.Polygone));
      // With a real offset the iLt foot gains one point at its start, namely the first point of
      // the iLt luff. That same point is Tack_iLt, so the comparisons can be exact: luff, foot and
      // tack meet without a gap.
      EXPECT_EQ(footILt.Polygone->Count(), foot.Polygone->Count() + 1);
      EXPECT_EQ(footILt.Polygone->get_element(0), luffILt.Polygone->get_element(0));
      EXPECT_EQ(g.RetournePoint("Tack_iLt", err), luffILt.Polygone->get_element(0));
      // The limit is half the 0.02 offset, enough to show a real shift without fixing its exact
      // size.
      EXPECT_GT(Dist(g.RetournePoint("Tack_iLt", err), g.RetournePoint("Tack", err)), 0.01);
    }
  }
}

TEST(GaugeParameters, NoSailOrNoMouldGivesWhatItCan) {
  // A null sail is accepted and leaves both tables empty instead of failing.
  t_gaugeParameters vide(nullptr);
  EXPECT_EQ(vide.f_markagesPoints.Count(), 0);
  EXPECT_EQ(vide.f_markagesCourbes.Count(), 0);
  EXPECT_EQ(vide.f_planDeCoupeTempRef, nullptr);

  // This sail receives a skeleton but no mould. The six points, four corners and two iLt ones, and
  // all the base curve names must still be there; whether the curves have polylines is not
  // asserted.
  auto voile = std::make_unique<t_VoileSk>();
  voile->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::FlatSailDesign()),
                                               testsupport::kFarFutureStamp, rtSingle, voile.get()));
  t_gaugeParameters g(voile.get());
  EXPECT_EQ(g.f_markagesPoints.Count(), 6);
  EXPECT_EQ(NomsCourbes(g), kCourbesDeBase);
}

class GaugeLookups : public ::testing::Test {
protected:
  GaugeLookups() : voile(testsupport::VoileAvecMoule(testsupport::CamberedSailDesign())), g(voile.get()) {}
  // Declared before g on purpose: g keeps a raw pointer to the sail, and members are built in
  // declaration order and destroyed in reverse, so the sail outlives it.
  std::unique_ptr<t_VoileSk> voile;
  t_gaugeParameters g;
};

TEST_F(GaugeLookups, CurveNamesAreTrimmedBracketFreeAndCaseBlindOnlyInGetMarkageCourbe) {
  struct Cas {
    const char* nom;
    bool trouveParNom;
    int32_t index;
  };
  // The two lookups differ. GetMarkageCourbe ignores outer spaces, brackets and case, even a lone
  // opening bracket, whereas Get_indexCourbe wants the stored spelling: " luff " is found by name
  // but has index -1. "Luffy" shows that a matching prefix is not enough.
  const Cas cas[] = {{"[Luff]", true, 0}, {" luff ", true, -1}, {"LUFF", true, -1},
                     {"[luff", true, -1}, {"Luffy", false, -1}, {"[Leech]", true, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    bool err = false;
    const t_markageCourbe m = g.GetMarkageCourbe(c.nom, err);
    EXPECT_EQ(!err, c.trouveParNom);
    // Cases with index -1 that are still found all mean [Luff], so only index 1 selects the other
    // expected name. A failed lookup returns a blank record with null pointers, which callers must
    // not dereference.
    if (c.trouveParNom) EXPECT_TRUE(SameText(m.Nom, c.index == 1 ? "[Leech]" : "[Luff]"));
    else EXPECT_TRUE(m.Nom.empty() && !m.Polygone && !m.NomsPointsAssocies);
    EXPECT_EQ(g.Get_indexCourbe(c.nom), c.index);
  }
}

TEST_F(GaugeLookups, PointLookupsAreExact) {
  bool err = false;
  const t_markagePoint p = g.GetMarkagePoint("tack", err);
  EXPECT_TRUE(err);
  EXPECT_TRUE(p.Nom.empty());
  EXPECT_EQ(p.Position, (t_vect3{0, 0, 0}));
  EXPECT_EQ(g.Get_indexPoint("Tack"), 0);
  EXPECT_EQ(g.Get_indexPoint("tack"), -1);
  // The zero vector returned on failure could also be a real position, so only err distinguishes a
  // missing point from one at the origin.
  EXPECT_EQ(g.RetournePoint("tack", err), (t_vect3{0, 0, 0}));
  EXPECT_TRUE(err);
  t_markagePoint donne;
  donne.Position = {1, 2, 3};
  // A record passed in takes precedence over the name, which matches nothing here. The call also
  // has to reset err, still true from the previous lookup.
  EXPECT_EQ(g.RetournePoint(&donne, "nothing", err), (t_vect3{1, 2, 3}));
  EXPECT_FALSE(err);
}

TEST_F(GaugeLookups, CopiesShareTheNamesAndKeepTheirPolylineAcrossAReplace) {
  bool err = false;
  t_markageCourbe copie = g.GetMarkageCourbe("[Luff]", err);
  // The returned record is a copy, but its list of associated names is shared with the table. A
  // name added through the copy therefore appears in the table too, at index 2 after Tack and
  // HeadFwd.
  copie.NomsPointsAssocies->Add("P1");
  EXPECT_EQ(g.f_markagesCourbes.GET_valeur(0).NomsPointsAssocies->IndexOf("P1"), 2);
  const int32_t n = copie.Polygone->Count();
  // Overwriting the slot drops only the table's hold on the polyline. The copy keeps its own, so
  // the points stay valid for whoever still has the record.
  g.f_markagesCourbes.SET_valeur(0, t_markageCourbe{});
  ASSERT_TRUE(copie.Polygone);
  EXPECT_EQ(copie.Polygone->Count(), n);
  EXPECT_EQ(g.f_markagesCourbes.GET_valeur(0).Polygone, nullptr);

  // Slot 0 now holds a blank record, which the scan has to pass over. The names come back in table
  // order, and only for curves associated with the clew.
  auto liste = g.getListNomCourbeAssociesAuPoint("Clew");
  EXPECT_EQ(liste->Lines(), (std::vector<std::string>{"[Leech]", "[LeechMould]", "[LeechFinal]", "[Foot]",
                                                      "[FootMould]", "[FootFinal]", "[Foot_iLt]", "[FootMould_iLt]",
                                                      "[FootFinal_iLt]"}));
}

TEST_F(GaugeLookups, ClearingKeepsTheSailAndThePath) {
  g.f_filePathGauge = "rules.mru";
  g.f_nomsPolygoneUsedForGauge.Add("[Luff]");
  g.f_MRulesAjustementList->f_nom = "cfg";
  g.f_MRulesAjustementList->ajouter(std::make_unique<t_MRulesAjustement>());
  // Clearing removes the entries of the adjustment list but not its name, so a name set earlier
  // remains until something overwrites it.
  g.viderGauge();
  EXPECT_EQ(g.f_voileSk, voile.get());
  EXPECT_EQ(g.f_filePathGauge, "rules.mru");
  EXPECT_EQ(g.f_markagesCourbes.Count(), 0);
  EXPECT_EQ(g.f_nomsPolygoneUsedForGauge.Count(), 0);
  EXPECT_EQ(g.f_MRulesAjustementList->Count(), 0);
  EXPECT_EQ(g.f_MRulesAjustementList->f_nom, "cfg");
}

TEST_F(GaugeLookups, SelectionWithSubActionsFollowsTheChain) {
  // The first three actions form a chain: [Luff] gives P, A and B, then P and Clew give L, then L
  // gives LX and E. The fourth shares only Clew with them and must stay out of the selection.
  g.f_actions->AddAction(POSITION_POINT_ON_CURVE, {"[Luff]", "50", "1", "TU_M", "TU_M"}, {"P", "A", "B"});
  g.f_actions->AddAction(STRAIGHT_LINE, {"P", "Clew"}, {"L"});
  g.f_actions->AddAction(EXTEND_CURVE, {"L", "1", "0", "1", "TU_M", "TU_M"}, {"LX", "E"});
  g.f_actions->AddAction(STRAIGHT_LINE, {"Tack", "Clew"}, {"Other"});
  // AddAction only records the actions; their curves enter the table when the sail is attached
  // again.
  g.updateWithVoileSk(voile.get());
  ASSERT_EQ(g.f_actions->Count(), 4);
  const int32_t base = int32_t(kCourbesDeBase.size());
  // Produced curves follow the 13 base ones in action order: A is 13, B 14, L 15 and LX 16.
  EXPECT_EQ(g.Get_indexCourbe("LX"), base + 3);
  // The parent is the curve a result was derived from, one step up only: LX gives L and not
  // [Luff]. An unknown name gives an empty string.
  EXPECT_EQ(g.getNomCourbeParent("LX"), "L");
  EXPECT_EQ(g.getNomCourbeParent("A"), "[Luff]");
  EXPECT_EQ(g.getNomCourbeParent("nothing"), "");

  TStringList noms;
  noms.Add("LX");
  g.makeDisplayMarkeFromSelectedList(noms, true);
  // [Luff], A, B, L, LX, then LX again.
  std::vector<int32_t> courbes, points, actions;
  for (int32_t i = 0; i < g.f_indicesCourbesSelectionnes.Count(); ++i)
    courbes.push_back(g.f_indicesCourbesSelectionnes.get_valeur(i));
  for (int32_t i = 0; i < g.f_indicesPointsSelectionnes.Count(); ++i)
    points.push_back(g.f_indicesPointsSelectionnes.get_valeur(i));
  for (int32_t i = 0; i < g.f_indicesActionsSelectionnes.Count(); ++i)
    actions.push_back(g.f_indicesActionsSelectionnes.get_valeur(i));
  // Repeated indices are kept, so code that walks this selection must accept the same curve twice.
  EXPECT_EQ(courbes, (std::vector<int32_t>{0, base, base + 1, base + 2, base + 3, base + 3}));
  // Only points taken or produced by the chain are selected. Tack is absent although it is
  // associated with [Luff], because just the unrelated fourth action names it.
  EXPECT_EQ(points, (std::vector<int32_t>{g.Get_indexPoint("Clew"), g.Get_indexPoint("P"), g.Get_indexPoint("E")}));
  EXPECT_EQ(actions, (std::vector<int32_t>{0, 1, 2}));

  // A second call replaces the earlier selection instead of adding to it. Without sub-actions only
  // the named curve remains.
  g.makeDisplayMarkeFromSelectedList(noms, false);
  EXPECT_EQ(g.f_indicesCourbesSelectionnes.Count(), 1);
  EXPECT_EQ(g.f_indicesActionsSelectionnes.Count(), 0);

  // The copy holds just the three actions LX depends on, with producers before their users, so it
  // can be run from first to last.
  auto copie = g.GetActionsListeCopyForAMRU("LX");
  ASSERT_EQ(copie->Count(), 3);
  EXPECT_EQ(copie->getType(2), EXTEND_CURVE);
  EXPECT_EQ(copie->getOutputTab(2), (t_array_strings{"LX", "E"}));
}

TEST(GaugeParameters, ActionListVerbsCopyDeeply) {
  t_liste_actions l;
  l.AddAction(STRAIGHT_LINE, {"A", "B"}, {"L"});
  l.AddAction(EXTEND_CURVE, {"L", "1", "0", "1", "TU_M", "TU_M"}, {"X"});
  // Taken before the replacement below, so it shows that a copied action keeps its own type and
  // inputs.
  auto copie = l.GetActionCopy(0);
  l.ReplaceAction(0, FORMULA, {"[L]*2"}, {"F", "m"});
  EXPECT_EQ(copie->TypesAction, STRAIGHT_LINE);
  EXPECT_EQ(copie->Liste_input.Lines(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(l.getType(0), FORMULA);
  EXPECT_EQ(l.getOutputTab(0), (t_array_strings{"F", "m"}));
  // This whole-list copy is made after the replacement and before the removal. It must therefore
  // hold FORMULA first and still count two actions afterwards.
  const t_liste_actions double_(l);
  // Removal closes the gap: the former action 1 becomes action 0, and index 1, now equal to the
  // count, raises EListError.
  l.supprimer_action(0);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.getType(0), EXTEND_CURVE);
  EXPECT_EQ(double_.Count(), 2);
  EXPECT_EQ(double_.getInputTab(0), (t_array_strings{"[L]*2"}));
  EXPECT_THROW(l.getType(1), EListError);
}

TEST_F(GaugeLookups, AGivenActionListWaitsForTheNextAttachment) {
  auto actions = std::make_unique<t_liste_actions>();
  actions->AddAction(STRAIGHT_LINE, {"Tack", "Clew"}, {"TC"});
  // Actions handed to the constructor are stored but not run, so TC has no curve until
  // updateWithVoileSk is called.
  t_gaugeParameters h(voile.get(), std::move(actions));
  EXPECT_EQ(h.f_markagesCourbes.Count(), int32_t(kCourbesDeBase.size()));
  EXPECT_EQ(h.Get_indexCourbe("TC"), -1);
  h.updateWithVoileSk(voile.get());
  EXPECT_EQ(h.Get_indexCourbe("TC"), int32_t(kCourbesDeBase.size()));
  EXPECT_EQ(h.f_actions->Count(), 1);
  // Detaching the sail empties the markings but keeps the actions, which can then be run on the
  // next sail attached.
  h.updateWithVoileSk(nullptr);
  EXPECT_EQ(h.f_markagesCourbes.Count(), 0);
  EXPECT_EQ(h.f_actions->Count(), 1);
}

TEST_F(GaugeLookups, SelectionByPublishedIndexWithoutSubActions) {
  g.f_nomsPolygoneUsedForGauge.Add("[Foot]");
  g.f_nomsPolygoneUsedForGauge.Add("[Head]");
  g.f_nomsPolygoneUsedForGauge.Add("[Nothing]");
  // These indices are positions in the published names, not in the curve table. 1 is [Head], curve
  // 7, and 0 is [Foot], curve 4. 2 names no existing curve and 7 is past the end, so both are
  // dropped. The result keeps the order of the request.
  t_liste_indice indices;
  indices.ajouter(1);
  indices.ajouter(2);
  indices.ajouter(7);
  indices.ajouter(0);
  g.setListIndexJaugeSelectedForView(indices, false);
  ASSERT_EQ(g.f_indicesCourbesSelectionnes.Count(), 2);
  EXPECT_EQ(g.f_indicesCourbesSelectionnes.get_valeur(0), 7);
  EXPECT_EQ(g.f_indicesCourbesSelectionnes.get_valeur(1), 4);
  EXPECT_EQ(g.f_indicesPointsSelectionnes.Count(), 0);
}

}  // namespace gauge_parameters_test
