// The rail: the lines of its definitions, the resampling, its anchorages and mesh, its
// DES block and keyword lines, the element record, copies, scaling and the report row.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "element_kind_cases.h"
#include "des_compiler/ke_compiDes.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/glissement.h"
#include "rig/rail.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace rail_test {

using rigcases::BlocDeLigneDES;

using rigfix::AncrageInduit;

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementDES;
using rigcases::ElementRecord;

using testrig::Proches;

const t_chaine8 kVersionRail("11122025");
constexpr float kTol = 1e-5f;

// Mode 1, three points from (0, 0, 0) to (0, 0, 2), one traveller A at 0.5.
std::unique_ptr<t_param_ancrage_induit> definitionT(const std::string& p_nom = "T") {
  // The helper already provides one traveller slot, with a position and a name, so entry 0 is
  // overwritten here. Tests that want more travellers must add both a position and a name.
  auto d = AncrageInduit(p_nom, 1, 3, {0, 0, 0}, {0, 0, 2});
  d->f_listeTravelerPosition.SET_valeur(0, 0.5f);
  d->f_listeTravelerNames.Lines()[0] = "A";
  return d;
}

std::unique_ptr<t_pRail> blocRail(const std::string& p_nom = "R1") {
  auto b = std::make_unique<t_pRail>();
  b->nom = p_nom;
  return b;
}

// The definition moves into the block's list. A test that wants to change it afterwards has to
// reach it through the block, as premiere does.
std::unique_ptr<t_pRail> blocAvec(std::unique_ptr<t_param_ancrage_induit> p_def,
                                  const std::string& p_nom = "R1") {
  auto b = blocRail(p_nom);
  b->listeParamsAncragesInduits->ajouter(std::move(p_def));
  return b;
}

// Needs a block with at least one definition. The reference points into the block and is valid
// only as long as the block keeps that definition.
t_param_ancrage_induit& premiere(t_pRail& p_bloc) {
  return *p_bloc.listeParamsAncragesInduits->get_param_ancrage_induit(0);
}

std::vector<t_vect3> points(const t_liste_vect3& p_liste) { return p_liste.Items(); }

// The cells of a report fragment, in order.
std::vector<std::string> cellules(const TStringList& p_lignes) {
  std::vector<std::string> r;
  for (const std::string& l : p_lignes.Lines()) {
    const size_t ouvre = l.find('>');
    const size_t ferme = l.rfind("</t");
    // A cell is a line whose tag starts after exactly six spaces; row tags, indented by four, are
    // left out. In "      <td>150.25</td>" the first '>' is at 9 and the last "</t" at 16, so six
    // characters are taken from 10. Escaped text holds no '>' of its own that could upset the
    // search.
    if (l.find("<t", 0) == 6 && ferme != std::string::npos) r.push_back(l.substr(ouvre + 1, ferme - ouvre - 1));
  }
  return r;
}

// ---- Anchorages and mesh

TEST(RailAnchorages, EquallySpacedPointsAndTheTraveller) {
  // Three points over a length of 2 stand 2 / (3 - 1) = 1 apart, both ends included. Each takes
  // the definition's name and its index. The traveller follows them, 0.5 from the first point, so
  // the anchorage list reads points first, travellers after.
  t_Rail r(blocAvec(definitionT()));
  EXPECT_EQ(r.GetNomAncragesInduits().Lines(), (std::vector<std::string>{"T0", "T1", "T2", "T_TravelerA"}));
  const std::vector<t_vect3> attendus{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 0.5f}};
  ASSERT_EQ(r.GetAncragesInduits().Count(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(i), attendus[size_t(i)], kTol)) << i;
    // The anchorages of a straight rail carry no rotation of their own.
    EXPECT_EQ(r.GetRotAncragesInduits().get_element(i), mat44_identite) << i;
  }
}

TEST(RailAnchorages, MeshHoldsMarkersAndTheRailLine) {
  auto b = blocAvec(definitionT());
  b->diago = 0.1f;
  t_Rail r(std::move(b));
  // Three markers of seven nodes, the three rail nodes, the traveller's marker.
  const t_liste_vect3& n = r.Noeuds();
  // That is 31 nodes: the points' markers at 0 to 20, the rail line at 21 to 23 and the
  // traveller's marker at 24 to 30. The indices used below depend on this order.
  ASSERT_EQ(n.Count(), 3 * 7 + 3 + 7);
  for (int32_t i = 0; i < 3; ++i) {
    // The marker of point i starts at node 7 * i with its centre, and the next node is the end of
    // an arm of length diago along x.
    EXPECT_TRUE(Proches(n.get_element(7 * i), {0, 0, float(i)}, kTol)) << i;
    EXPECT_TRUE(Proches(n.get_element(7 * i + 1), {0.1f, 0, float(i)}, kTol)) << i;
    EXPECT_TRUE(Proches(n.get_element(21 + i), {0, 0, float(i)}, kTol)) << i;
  }
  EXPECT_TRUE(Proches(n.get_element(24), {0, 0, 0.5f}, kTol));
  // The traveller's arm measures 0.2, twice the diago of 0.1 used for the points, so its marker
  // stands out on the rail.
  EXPECT_TRUE(Proches(n.get_element(25), {0.2f, 0, 0.5f}, kTol));
  // Three lines per marker; the rail's two come after the points' markers.
  const t_Mat_entiers& m = r.Mailles();
  ASSERT_EQ(m.Count(), 3 * 3 + 2 + 3);
  EXPECT_EQ(m.Get_liste(9)->Items(), (std::vector<int32_t>{21, 22}));
  EXPECT_EQ(m.Get_liste(10)->Items(), (std::vector<int32_t>{22, 23}));
  // One point of interest per anchorage: the three points and the traveller.
  EXPECT_EQ(r.PointsInt().Count(), 4);
}

TEST(RailAnchorages, NamesFollowTheElementNameAndTheMode) {
  auto b = blocAvec(definitionT(""));
  // Mode 0 gives a single anchorage at the first point. The count of 5 and the second point have
  // no effect.
  b->listeParamsAncragesInduits->ajouter(AncrageInduit("", 0, 5, {1, 2, 3}, {4, 5, 6}));
  b->listeParamsAncragesInduits->ajouter(AncrageInduit("P", 0, 1, {7, 8, 9}, {0, 0, 0}));
  t_Rail r(std::move(b));
  // An unnamed definition borrows the element's name when its points are numbered, so "R10" is R1
  // followed by index 0. A mode 0 anchorage bears the definition's name as it stands, without a
  // number, and stays empty if that name is empty.
  EXPECT_EQ(r.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"R10", "R11", "R12", "R1_TravelerA", "", "P"}));
  EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(4), {1, 2, 3}, kTol));
  EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(5), {7, 8, 9}, kTol));

  TStringList noms;
  // Announces the names the anchorages would have if the element were called X. Only names
  // borrowed from the element change; "P" and the empty name stay as they are.
  r.FillNomsAncragesInduitsDependantNomElem("X", noms);
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"X0", "X1", "X2", "X_TravelerA", "", "P"}));
  // The names the mesh gives are those announced for the element's own name.
  TStringList propres;
  r.FillNomsAncragesInduitsDependantNomElem("R1", propres);
  EXPECT_EQ(propres.Lines(), r.GetNomAncragesInduits().Lines());
}

TEST(RailAnchorages, UnnamedTravellersGetNoAnchorage) {
  auto d = definitionT();
  // There are now two positions for one name. The second traveller gets neither an anchorage nor a
  // marker, so the mesh keeps the 31 nodes it has with one traveller.
  d->f_listeTravelerPosition.Ajouter(1.5f);  // no name for it
  t_Rail r(blocAvec(std::move(d)));
  EXPECT_EQ(r.GetNomAncragesInduits().Lines(), (std::vector<std::string>{"T0", "T1", "T2", "T_TravelerA"}));
  EXPECT_EQ(r.Noeuds().Count(), 3 * 7 + 3 + 7);
  TStringList noms;
  // The announced names must leave out the same traveller. Otherwise the list would hold one name
  // more than there are anchorages, and the two could no longer be matched by index.
  r.FillNomsAncragesInduitsDependantNomElem("X", noms);
  EXPECT_EQ(noms.Count(), 4);
}

TEST(RailAnchorages, TravellerBeyondTheEndLiesOnTheExtendedLine) {
  auto d = definitionT();
  // Positions are distances from the first point and are not held within the rail's length of 2. A
  // value of 3 lies 1 past the end, and -1 lies 1 before the start, each on the straight line
  // carried on.
  d->f_listeTravelerPosition.SET_valeur(0, 3.0f);
  d->f_listeTravelerPosition.Ajouter(-1.0f);
  d->f_listeTravelerNames.Add("B");
  t_Rail r(blocAvec(std::move(d)));
  ASSERT_EQ(r.GetAncragesInduits().Count(), 5);
  // Indices 3 and 4 come after the rail's three numbered points, in the order of the traveller
  // list.
  EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(3), {0, 0, 3}, kTol));
  EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(4), {0, 0, -1}, kTol));
  EXPECT_EQ(r.GetNomAncragesInduits()[4], "T_TravelerB");
}

TEST(RailAnchorages, RebuiltAfterReInitFromParamsWithoutDoubling) {
  t_Rail r(blocAvec(definitionT()));
  const std::vector<std::string> noms = r.GetNomAncragesInduits().Lines();
  const int32_t nbNoeuds = r.Noeuds().Count();
  // Each build has to empty the names, anchorages and nodes before filling them again. Without
  // that, two more calls would leave every list three times as long.
  r.ConstruireMaillage();
  r.ConstruireMaillage();
  EXPECT_EQ(r.GetNomAncragesInduits().Lines(), noms);
  EXPECT_EQ(r.Noeuds().Count(), nbNoeuds);

  // The end point is changed directly in the block, which does not tell the element.
  // ReInitFromParams is what makes the change count.
  premiere(r.pRail()).PtRail2 = {0, 0, 4};
  r.ReInitFromParams(true);
  // The mesh is marked out of date straight after the call, yet the anchorages read next already
  // follow the new end. Three points over a length of 4 stand 2 apart, so the third is at z = 4.
  EXPECT_FALSE(r.f_maillage_Ok);
  EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(2), {0, 0, 4}, kTol));
  EXPECT_EQ(r.GetNomAncragesInduits().Lines(), noms);
  EXPECT_EQ(r.Noeuds().Count(), nbNoeuds);
}

// ---- Lines and resampling

TEST(RailLines, QuarterArcAndAlignedPoints) {
  const float s = std::sqrt(0.5f);
  // The third vector is the point the arc passes through, here the middle of a quarter circle
  // around the origin. The definition's count of 2 plays no part at this stage: it serves in the
  // resampling and not in the drawing of the line.
  auto arc = AncrageInduit("", 3, 2, {1, 0, 0}, {0, 1, 0}, {s, s, 0});
  const t_polygone_3d l = CalculerPolyligneAncrageInduit(*arc);
  // The quarter circle has one point per degree, both ends included, which makes 91. Index 45 is
  // therefore the middle, at (0.7071, 0.7071, 0).
  ASSERT_EQ(l.Count(), 91);
  EXPECT_TRUE(Proches(l.get_element(0), {1, 0, 0}, kTol));
  EXPECT_TRUE(Proches(l.get_element(90), {0, 1, 0}, kTol));
  EXPECT_TRUE(Proches(l.get_element(45), {s, s, 0}, 1e-4f));
  // Every point must stay at distance 1 from the origin, which catches a wrong centre or radius
  // that the end points alone would not show.
  for (const t_vect3& p : l.Items()) EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, 1e-4f);

  // Three aligned points define no circle, so the line falls back to the plain segment between the
  // two ends.
  auto aligne = AncrageInduit("", 3, 2, {0, 0, 0}, {0, 0, 2}, {0, 0, 1});
  const t_polygone_3d d = CalculerPolyligneAncrageInduit(*aligne);
  EXPECT_EQ(points(d), (std::vector<t_vect3>{{0, 0, 0}, {0, 0, 2}}));
}

TEST(RailLines, ParabolaThroughTheIntermediatePoint) {
  // The chord runs from x = 0 to x = 2, and the intermediate point stands 0.5 away from its
  // middle. That distance is the depth of the curve, and its direction sets the plane.
  auto def = AncrageInduit("", 2, 2, {0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0});
  const t_polygone_3d l = CalculerPolyligneAncrageInduit(*def);
  ASSERT_GT(l.Count(), 10);
  EXPECT_TRUE(Proches(l.get_element(0), {0, 0, 0}, kTol));
  EXPECT_TRUE(Proches(l.get_element(l.Count() - 1), {2, 0, 0}, kTol));
  // The depth stands at mid-chord, 0.5 above it; the curve stays in the plane z = 0.
  float plusHaut = 0;
  for (const t_vect3& p : l.Items()) {
    EXPECT_NEAR(p[2], 0, kTol);
    EXPECT_GE(p[1], -kTol);
    plusHaut = std::max(plusHaut, p[1]);
  }
  EXPECT_NEAR(plusHaut, 0.5f, 1e-3f);
  // The curve is symmetrical, so half of its developed length falls on the summit, which is the
  // intermediate point given.
  EXPECT_TRUE(Proches(l.PointaRel(0.5f, l.longueur_dev(), false), {1, 0.5f, 0}, 1e-3f));

  // No depth direction, or no chord: the segment.
  for (const t_vect3& inter : {t_vect3{1, 0, 0}, t_vect3{5, 0, 0}}) {
    auto plat = AncrageInduit("", 7, 2, {0, 0, 0}, {2, 0, 0}, inter);
    EXPECT_EQ(CalculerPolyligneAncrageInduit(*plat).Count(), 2);
  }
  // The two ends coincide, so the chord has no length and no direction. The result still has two
  // points and no division by zero may spoil it.
  auto sansCorde = AncrageInduit("", 2, 2, {1, 1, 1}, {1, 1, 1}, {0, 1, 0});
  EXPECT_EQ(CalculerPolyligneAncrageInduit(*sansCorde).Count(), 2);
}

TEST(RailLines, ModeZeroIsTheFirstPoint) {
  // The count of 4 and the second point are given on purpose: in mode 0 both must be ignored.
  auto def = AncrageInduit("", 0, 4, {1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(points(CalculerPolyligneAncrageInduit(*def)), (std::vector<t_vect3>{{1, 2, 3}}));
}

TEST(RailLines, ResamplingByCount) {
  // An elbow of 3 up and then 4 across, 7 long in all. For three points the middle one lies at
  // 3.5: the first segment uses 3, and the remaining 0.5 goes along the second, giving (0.5, 3,
  // 0). The corner is not kept, because points are placed by length and not by vertex.
  t_polygone_3d l;
  l.ajouter({0, 0, 0});
  l.ajouter({0, 3, 0});
  l.ajouter({4, 3, 0});
  struct Cas {
    int32_t nb;
    std::vector<t_vect3> attendus;
  };
  const Cas cas[] = {
      {-2, {}},
      {0, {}},
      {1, {{0, 0, 0}}},
      {2, {{0, 0, 0}, {4, 3, 0}}},
      {3, {{0, 0, 0}, {0.5f, 3, 0}, {4, 3, 0}}},
  };
  for (const Cas& c : cas) {
    const t_polygone_3d r = ReechantillonnerPolyligneRail(l, c.nb);
    ASSERT_EQ(r.Count(), int32_t(c.attendus.size())) << c.nb;
    for (size_t i = 0; i < c.attendus.size(); ++i)
      EXPECT_TRUE(Proches(r.get_element(int32_t(i)), c.attendus[i], kTol)) << c.nb << " " << i;
  }
}

// ---- DES text

INSTANTIATE_TEST_SUITE_P(Rail, ElementDES,
                         ::testing::Values(rigcases::CasDES{
                             [] {
                               // In the written group the name, mode and count come first, then
                               // the first, second and intermediate points, the first traveller's
                               // position, the number of further travellers (0) and last the
                               // names. The intermediate point is written even in mode 1, where
                               // the line is straight.
                               auto d = definitionT();
                               d->PtRailInter = {0.25f, 0, 1};
                               auto b = blocAvec(std::move(d));
                               b->posi = {1, 2, 3};
                               b->diago = 0.25f;
                               b->f_Qel_System = "Sys";
                               b->Developpement = true;
                               return std::make_unique<t_Rail>(std::move(b));
                             },
                             {"[RAIL", "nom=R1", "visible=1", "couleur=(255,0,0,255)", "position=(1,2,3)", "angles=(*",
                              "code=developpement", "longueur=0.25",
                              "ancragesinduits=(T,1,3,0,0,0,0,0,2,0.25,0,1,0.5,0,A)", "description=(0,1000000,Sys,-1)",
                              "]"},
                             rigcases::RelireEtRecrire<t_Rail, t_pRail>}));

TEST(RailDES, RailWithoutDefinitionsWritesNeitherLineAndReadsTheDefaults) {
  // The description line is written only along with definitions. The coefficients and the flag set
  // here are therefore lost in the text, and the block read back has the defaults; only the size
  // survives, through its own line.
  auto b = blocRail();
  b->diago = 0.5f;
  b->f_PositionLinkingCoeff = 7;
  b->f_RotationLinkingCoeff = 3;
  b->f_ExcludedFromTrimmingPreProcess = true;
  t_Rail r(std::move(b));
  TStringList l;
  r.Ecrire_DansStringList(l, "", nullptr, false, false);
  for (const std::string& ligne : l.Lines()) {
    EXPECT_EQ(ligne.find("ancragesinduits="), std::string::npos);
    EXPECT_EQ(ligne.find("description="), std::string::npos);
  }
  // The last line is the closing bracket, so the size is the one just before it.
  EXPECT_EQ(l.Lines()[l.Count() - 2], "longueur=0.5");
  const t_pRail relu = rigcases::LireLignesDES<t_pRail>(l.Lines());
  EXPECT_EQ(relu.diago, 0.5f);
  EXPECT_EQ(relu.listeParamsAncragesInduits->Count(), 0);
  EXPECT_EQ(relu.f_PositionLinkingCoeff, 1000000.0f);
  EXPECT_EQ(relu.f_RotationLinkingCoeff, -1.0f);
  EXPECT_FALSE(relu.f_ExcludedFromTrimmingPreProcess);
}

TEST(RailDES, GroupStoppingAfterTheEndPoint) {
  // The first group ends after the second point, and the second is cut short without even a
  // closing bracket. Both are kept. The definition's name is trimmed and put in upper case.
  const t_pRail b = BlocDeLigneDES<t_pRail>("ancragesinduits=(t1 ,1,4,1,2,3,4,5,6)(U,2");
  ASSERT_EQ(b.listeParamsAncragesInduits->Count(), 2);
  const t_param_ancrage_induit& d = *b.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  EXPECT_EQ(d.nom, "T1");
  EXPECT_EQ(d.modeAncrageInduit, 1);
  EXPECT_EQ(d.nb, 4);
  EXPECT_EQ(d.PtRail1, (t_vect3{1, 2, 3}));
  EXPECT_EQ(d.PtRail2, (t_vect3{4, 5, 6}));
  EXPECT_EQ(d.PtRailInter, (t_vect3{0, 0, 0}));
  // A definition always has one traveller slot, even when the text gives none: position 0 with an
  // empty name.
  EXPECT_EQ(d.f_listeTravelerPosition.Count(), 1);
  EXPECT_EQ(d.TravelerPosition(), 0.0f);
  EXPECT_EQ(d.f_listeTravelerNames.Lines(), (std::vector<std::string>{""}));
  // A group cut after its mode: the count and the points read 0.
  const t_param_ancrage_induit& e = *b.listeParamsAncragesInduits->get_param_ancrage_induit(1);
  EXPECT_EQ(e.nom, "U");
  EXPECT_EQ(e.modeAncrageInduit, 2);
  EXPECT_EQ(e.nb, 0);
  EXPECT_EQ(e.PtRail2, (t_vect3{0, 0, 0}));
}

TEST(RailDES, ThreeTravellersWriteAndReadBack) {
  auto d = definitionT();
  d->f_listeTravelerPosition.Ajouter(1.25f);
  d->f_listeTravelerPosition.Ajouter(1.75f);
  d->f_listeTravelerNames.Add("b");
  d->f_listeTravelerNames.Add("C");
  const t_pRail b = *blocAvec(std::move(d));
  const std::string ligne = b.GetLigneAncragesInduits();
  // After the first position, 0.5, comes the number of further travellers, 2, then their positions
  // 1.25 and 1.75, and only then the three names. A reader has to know that 2 to tell where the
  // positions end and the names begin.
  EXPECT_EQ(ligne, "ancragesinduits=(T,1,3,0,0,0,0,0,2,0,0,0,0.5,2,1.25,1.75,A,b,C)");
  const t_pRail relu = BlocDeLigneDES<t_pRail>(ligne);
  ASSERT_EQ(relu.listeParamsAncragesInduits->Count(), 1);
  const t_param_ancrage_induit& r = *relu.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  EXPECT_EQ(r.f_listeTravelerPosition.Items(), (std::vector<float>{0.5f, 1.25f, 1.75f}));
  // Traveller names keep their case, as "b" shows, unlike the definition's name, which is put in
  // upper case when read.
  EXPECT_EQ(r.f_listeTravelerNames.Lines(), (std::vector<std::string>{"A", "b", "C"}));
}

TEST(RailDES, ContinuationAndTwoLinesAppend) {
  bool suite = false;
  // The closing slash announces that the list goes on in the next line, and this is reported
  // through suite.
  t_pRail b = BlocDeLigneDES<t_pRail>("ancragesinduits=(A,0,1,1,2,3,0,0,0)/", &suite);
  EXPECT_TRUE(suite);
  std::string deuxieme = "(B,1,2,0,0,0,1,1,1)";
  // The continuation has no keyword of its own, so the caller passes the one from the line before.
  // Its group is added after the first, and suite goes back to false because no slash ends this
  // line.
  EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(pa_ancragesinduits, deuxieme, suite));
  EXPECT_FALSE(suite);
  ASSERT_EQ(b.listeParamsAncragesInduits->Count(), 2);
  EXPECT_EQ(b.listeParamsAncragesInduits->get_param_ancrage_induit(1)->nom, "B");
}

TEST(RailDES, KeywordsAndDescription) {
  EXPECT_EQ(BlocDeLigneDES<t_pRail>("longueur=0.125").diago, 0.125f);
  // Two keywords fill the same field, diago. Only "longueur" is used when a rail is written, as
  // the element case above shows.
  EXPECT_EQ(BlocDeLigneDES<t_pRail>("tailleancragesinduits=0.375").diago, 0.375f);
  // A keyword without a value sets the size to 0.
  EXPECT_EQ(BlocDeLigneDES<t_pRail>("longueur=").diago, 0.0f);
  // The four values are the exclusion flag, the position coefficient, the system name, whose inner
  // space and case are kept, and the rotation coefficient.
  const t_pRail d = BlocDeLigneDES<t_pRail>("description=(1,2500,Main Rig,12.5)");
  EXPECT_TRUE(d.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(d.f_PositionLinkingCoeff, 2500.0f);
  EXPECT_EQ(d.f_Qel_System, "Main Rig");
  EXPECT_EQ(d.f_RotationLinkingCoeff, 12.5f);
  t_pRail sansNom;
  // The method also takes the bare values, without the keyword in front of them.
  std::string valeurs = "(1,300,S,0)";
  sansNom.DES_InitFromLigneDescription(valeurs);
  EXPECT_TRUE(sansNom.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(sansNom.f_PositionLinkingCoeff, 300.0f);
  EXPECT_EQ(sansNom.f_Qel_System, "S");
  EXPECT_EQ(sansNom.f_RotationLinkingCoeff, 0.0f);
  // Only 1 sets the flag, so 2 reads as false. The values that follow are absent and take their
  // defaults: 1000000 for the position and -1 for the rotation.
  const t_pRail courte = BlocDeLigneDES<t_pRail>("description=(2)");
  EXPECT_FALSE(courte.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(courte.f_PositionLinkingCoeff, 1000000.0f);
  EXPECT_EQ(courte.f_RotationLinkingCoeff, -1.0f);
}

TEST(RailDES, TravellerCountBeyondTheLineAddsNoEmptyNames) {
  // Two billion further travellers are announced, but only three fields are left: 1, A and B. The
  // count has to be bounded by what the line holds, or the lists would be filled with empty
  // entries. The position 1 is still read as the second traveller's.
  const t_pRail b = BlocDeLigneDES<t_pRail>("ancragesinduits=(T,1,3,0,0,0,0,0,2,0,0,0,0.5,2000000000,1,A,B)");
  const t_param_ancrage_induit& d = premiere(const_cast<t_pRail&>(b));
  EXPECT_LE(d.f_listeTravelerNames.Count(), 4);
  EXPECT_EQ(d.f_listeTravelerPosition.GET_valeur(1), 1.0f);
  // A negative count means no further traveller, so the next field, A, is taken as the first
  // traveller's name and not as a position.
  const t_pRail negatif = BlocDeLigneDES<t_pRail>("ancragesinduits=(T,1,3,0,0,0,0,0,2,0,0,0,0.5,-3,A)");
  const t_param_ancrage_induit& n = premiere(const_cast<t_pRail&>(negatif));
  EXPECT_EQ(n.f_listeTravelerPosition.Count(), 1);
  EXPECT_EQ(n.f_listeTravelerNames.Lines(), (std::vector<std::string>{"A"}));
}

// ---- Streams

t_pRail blocComplet() {
  // The two definitions differ as much as they can: one is named and has two travellers, the other
  // is unnamed, has a single unnamed traveller and uses an intermediate point.
  auto b = blocAvec(definitionT());
  premiere(*b).f_listeTravelerPosition.Ajouter(1.5f);
  // The accented letter takes one byte in the stream, so this name counts for two bytes after its
  // length.
  premiere(*b).f_listeTravelerNames.Add("Bé");
  b->listeParamsAncragesInduits->ajouter(AncrageInduit("", 3, 5, {1, 0, 0}, {0, 1, 0}, {0.6f, 0.8f, 0}));
  b->f_ExcludedFromTrimmingPreProcess = true;
  b->f_PositionLinkingCoeff = 1234.5f;
  b->f_RotationLinkingCoeff = 0.25f;
  b->diago = 0.03125f;
  b->f_Qel_System = "Sys";
  // Returned by value: the block's copy has its own definitions and outlives the local pointer.
  return *b;
}

// Definition 1: two positions, names "A" and "Bé" (Windows-1252), "T". Definition 2: one
// position, one empty name, an empty base name.
INSTANTIATE_TEST_SUITE_P(Rail, BlockStream,
                         rigcases::Flux<t_pRail>(
                             "RAIL", std::make_shared<const t_pRail>(blocComplet()), {kVersionRail},
                             [](int64_t r) {
                               // Position count and positions, name count and texts, the
                               // definition's name, then four bytes each for the mode and the
                               // count, and nine reals for three points. With four-byte reals this
                               // is 12 + 23 + 9 + 8 + 36 = 88 bytes.
                               const int64_t def1 = (4 + 2 * r) + (4 + (8 + 1) + (8 + 2)) + (8 + 1) + 4 + 4 + 9 * r;
                               const int64_t def2 = (4 + r) + (4 + 8) + 8 + 4 + 4 + 9 * r;
                               // The flag, three reals and an eight-byte definition count come
                               // before the definitions, and the system name after them. With
                               // four-byte reals, and 72 bytes for the second definition, the
                               // total is 1 + 12 + 8 + 88 + 72 + 11 = 192.
                               return 1 + 3 * r + 8 + def1 + def2 + (8 + 3);
                             },
                             [](TStream& s, int64_t base, t_ReelTypeEnum largeur) {
                               // Skips the flag and the three reals to land on the number of
                               // definitions, which takes eight bytes. The four-byte value after
                               // it is the first definition's number of positions. Reading them in
                               // place pins down the order and widths, which the total size alone
                               // would not.
                               s.Seek(base + 1 + 3 * int64_t(ReelSize(largeur)), soBeginning);
                               EXPECT_EQ(ReadInt64FromStream(s), 2);
                               EXPECT_EQ(ReadIntegerFromStream(s), 2);
                             },
                             [](const t_pRail& b, const t_pRail& a) {
                               EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess);
                               EXPECT_EQ(b.f_PositionLinkingCoeff, 1234.5f);
                               EXPECT_EQ(b.f_Qel_System, "Sys");
                               // The line covers names, modes, counts, points and travellers of
                               // both definitions, but not the coefficients or the system name,
                               // which are checked above.
                               EXPECT_EQ(b.GetLigneAncragesInduits(), a.GetLigneAncragesInduits());
                             }),
                         rigcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(
    Rail, ElementRecord,
    rigcases::AuxLargeurs(rigcases::Cas<t_Rail>(
                              RAIL, "RAIL", "R1",
                              [] { return std::make_unique<t_Rail>(std::make_unique<t_pRail>(blocComplet())); },
                              [](t_Rail& lu, t_Rail& source) {
                                // The names depend on the element's name, the modes, the counts
                                // and the travellers, so equal lists show that the anchorages can
                                // be rebuilt from what was read.
                                EXPECT_EQ(lu.GetNomAncragesInduits().Lines(), source.GetNomAncragesInduits().Lines());
                              }),
                          {kVersionRail}),
    rigcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Rail, BlockCutShort,
                         ::testing::Values(rigcases::Coupe("Rail", std::make_shared<const t_pRail>(blocComplet()),
                                                           kVersionRail, rtDouble)));

TEST(RailStreamErrors, CountsBeyondTheBytesLeftRaise) {
  const t_pRail a;
  // Holds the part common to both streams below: the base fields, the flag and the three reals.
  // Each stream then goes wrong at a different count.
  TMemoryStream tete;
  a.t_pElt::WriteToStream(tete, kVersionRail, rtSingle);
  WriteBooleanToStream(tete, false);
  for (int i = 0; i < 3; ++i) WriteReelToStream(tete, rtSingle, 1);
  // A definition count far beyond the stream.
  TMemoryStream s;
  s.Write(tete.Memory(), tete.Size());
  // The number announces about a million million definitions with 64 bytes left. The reader must
  // raise EReadError rather than try to make room for them or loop through them.
  WriteInt64ToStream(s, int64_t(1) << 40);
  for (int i = 0; i < 64; ++i) WriteByteToStream(s, 0);
  s.Seek(0, soBeginning);
  EXPECT_THROW(t_pRail(s, kVersionRail, rtSingle), EReadError);
  // One definition whose traveller count is far beyond the stream.
  TMemoryStream p;
  p.Write(tete.Memory(), tete.Size());
  WriteInt64ToStream(p, 1);
  // The definition count is plausible this time, and the first field of the definition, its number
  // of traveller positions, is the one that cannot fit.
  WriteIntegerToStream(p, 100000000);
  for (int i = 0; i < 64; ++i) WriteByteToStream(p, 0);
  p.Seek(0, soBeginning);
  EXPECT_THROW(t_pRail(p, kVersionRail, rtSingle), EReadError);
}

// ---- Copies, search, scaling, report

TEST(RailCopy, CopyOwnsItsDefinitions) {
  auto b = blocAvec(definitionT());
  b->f_ExcludedFromTrimmingPreProcess = true;
  t_Rail r(std::move(b));
  auto copie = r.get_copy();
  auto* c = dynamic_cast<t_Rail*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(&c->pRail(), &r.pRail());
  EXPECT_TRUE(c->GetExcludedFromTrimmingPreProcess());
  EXPECT_EQ(c->pRail().GetLigneAncragesInduits(), r.pRail().GetLigneAncragesInduits());
  // Position and name are changed in the copy only. The original must keep 0.5 and "A", which
  // holds only if each definition was duplicated along with its lists.
  premiere(c->pRail()).f_listeTravelerPosition.SET_valeur(0, 1.0f);
  premiere(c->pRail()).f_listeTravelerNames.Lines()[0] = "Z";
  EXPECT_EQ(premiere(r.pRail()).TravelerPosition(), 0.5f);
  EXPECT_EQ(premiere(r.pRail()).f_listeTravelerNames[0], "A");
  // The copy's anchorages are asked for here for the first time, after the change, so they carry
  // the new name.
  EXPECT_EQ(c->GetNomAncragesInduits()[3], "T_TravelerZ");
}

TEST(RailSearch, QelSystemIgnoresCase) {
  auto b = blocRail();
  b->f_Qel_System = "Rig_1";
  t_Rail r(std::move(b));
  ElementRefs trouves;
  // The search adds to the list it is given, so the list is cleared between calls whose results
  // must not mix.
  r.trouve_elements_QelSystem("RIG_1", trouves, true, false);
  EXPECT_EQ(trouves, (ElementRefs{&r}));
  trouves.clear();
  r.trouve_elements_QelSystem("Rig_2", trouves, false, false);
  EXPECT_TRUE(trouves.empty());
  r.f_aDessiner = false;
  // With the rail hidden, true as the third argument leaves it out, and false finds it again
  // whatever its display state.
  r.trouve_elements_QelSystem("rig_1", trouves, true, false);
  EXPECT_TRUE(trouves.empty());
  r.trouve_elements_QelSystem("rig_1", trouves, false, false);
  EXPECT_EQ(trouves, (ElementRefs{&r}));
}

TEST(RailScale, PointsSizesAndEveryTravellerDouble) {
  auto d = definitionT();
  d->PtRailInter = {1, 0, 1};
  d->f_listeTravelerPosition.Ajouter(1.5f);
  d->f_listeTravelerNames.Add("B");
  auto b = blocAvec(std::move(d));
  b->posi = {1, 2, 3};
  b->diago = 0.25f;
  // The second argument names an element whose position must stay put. Passing the rail itself
  // keeps posi at (1, 2, 3), while null lets it double to (2, 4, 6). Sizes, points and travellers
  // double in both cases.
  for (bool fixe : {false, true}) {
    // Each turn starts from a fresh copy of the block; otherwise the second one would scale values
    // already doubled.
    t_Rail r(std::make_unique<t_pRail>(*b));
    r.ScaleElem(2, fixe ? &r : nullptr);
    const t_param_ancrage_induit& p = premiere(r.pRail());
    EXPECT_EQ(r.pRail().diago, 0.5f);
    EXPECT_EQ(p.PtRail1, (t_vect3{0, 0, 0}));
    EXPECT_EQ(p.PtRail2, (t_vect3{0, 0, 4}));
    EXPECT_EQ(p.PtRailInter, (t_vect3{2, 0, 2}));
    // Traveller positions are lengths along the rail, so they must grow with it: 0.5 and 1.5
    // become 1 and 3 on a rail that goes from 2 to 4 long.
    EXPECT_EQ(p.f_listeTravelerPosition.Items(), (std::vector<float>{1, 3}));
    EXPECT_EQ(r.pRail().posi, fixe ? (t_vect3{1, 2, 3}) : (t_vect3{2, 4, 6}));
    // The travellers keep their places along the scaled rail.
    EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(3), {0, 0, 1}, kTol));
    // The anchorages are expressed in the rail's own frame, so posi does not enter here and both
    // turns expect the same points.
    EXPECT_TRUE(Proches(r.GetAncragesInduits().get_element(4), {0, 0, 3}, kTol));
  }
}

TEST(RailReport, HeaderAndRow) {
  // The name holds the three characters that would break the markup, and they must come out
  // escaped in the first cell of the row.
  auto b = blocRail("R<1>&");
  t_Rail r(std::move(b));
  TStringList l;
  r.ExportToReport(l, true);
  ASSERT_GE(l.Count(), 1);
  EXPECT_EQ(l[0], "    <tr bgcolor=\"#DDDDDD\">");
  // With the second argument true, the three column titles come before the three cells of the
  // rail's row. With false, as in the next test, only the row's cells are written.
  EXPECT_EQ(cellules(l), (std::vector<std::string>{"ID", "Position linking coefficient",
                                                    "Rotation linking coefficient", "R&lt;1&gt;&amp;",
                                                    "1000000", "Auto"}));
}

TEST(RailReport, CoefficientCells) {
  struct Cas {
    float position, rotation;
    const char* textePosition;
    const char* texteRotation;
  };
  // The number of decimals shrinks as the value grows: 5 gets six, 12.3456 is rounded to three,
  // 150.25 gets two, 2000.5 one and 1000000 none. In the rotation column, -1 reads "Auto", and a
  // value close to zero on either side, such as 1e-6 or -1e-6, reads "None".
  const Cas cas[] = {
      {1000000, -1, "1000000", "Auto"},   {12.3456f, 0, "12.346", "None"},
      {0.5f, 1e-6f, "0.500000", "None"},  {150.25f, -1e-6f, "150.25", "None"},
      {2000.5f, 12.3456f, "2000.5", "12.346"}, {5, 1000000, "5.000000", "1000000"},
  };
  for (const Cas& c : cas) {
    auto b = blocRail();
    b->f_PositionLinkingCoeff = c.position;
    b->f_RotationLinkingCoeff = c.rotation;
    t_Rail r(std::move(b));
    TStringList l;
    r.ExportToReport(l, false);
    EXPECT_EQ(cellules(l), (std::vector<std::string>{"R1", c.textePosition, c.texteRotation})) << c.position;
  }
}

// ---- Registration and the DES compiler

TEST(RailRegistration, DesTextCompilesIntoARailAndACar) {
  static std::once_flag fait;
  // TheElementFactory is shared by the whole program, so the classes are registered once even if
  // this test is run several times in one process.
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
  });
  testsupport::ScriptedDialogs dialogues;
  t_elt3d_complexe racine;
  // The root is made its own scene before compiling, so the elements added under it belong to a
  // scene.
  racine.reassigne_scene(&racine);
  TStringList source;
  // The first "ancragesinduits" line ends with a slash and goes on in the next one, whose group
  // has an empty name and mode 0. This takes the continuation through the real compiler and not
  // just through the block's own reader.
  for (const char* ligne :
       {"[RAIL", "nom=TRK", "longueur=0.5", "ancragesinduits=(t,1,3,0,0,0,0,0,2,0,0,0,0.5,0,A)/",
        "(,0,1,1,1,1,0,0,0)", "description=(0,2000,Rig,-1)", "]", "[GLISSEMENT", "nom=C1",
        "description=(trk, 1, m1, hounds, 0,500)", "]"})
    source.Add(ligne);
  compiler_fichier_DES("", &source, &racine, "/rigs/boat.des", nullptr, nullptr, nullptr);
  ASSERT_EQ(racine.NbEnfants(), 2);
  auto* rail = dynamic_cast<t_Rail*>(racine.Enfant(0));
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->pRail().diago, 0.5f);
  EXPECT_EQ(rail->pRail().f_PositionLinkingCoeff, 2000.0f);
  // The name t is put in upper case before the numbers are added. The last name is empty because a
  // mode 0 definition without a name gives an unnamed anchorage.
  EXPECT_EQ(rail->GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"T0", "T1", "T2", "T_TravelerA", ""}));
  auto* car = dynamic_cast<t_Glissement*>(racine.Enfant(1));
  ASSERT_NE(car, nullptr);
  // The car refers to the rail by name, and "trk" becomes "TRK", matching the name given to the
  // rail. The mast and point names are put in upper case as well.
  EXPECT_EQ(car->pGlissement().GetLigneDescription(), "description=(TRK, 1, M1, HOUNDS, 0,500)");
  EXPECT_TRUE(car->f_positionnementGlobal);
}

TEST(RailRegistration, RailAndCarKindsCreateBlocksAndElements) {
  // A factory of its own, with only the rig classes registered, so the result does not depend on
  // what other tests put in the shared one.
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  EXPECT_NE(dynamic_cast<t_pRail*>(fabrique.CreateParamBlock(RAIL).get()), nullptr);
  EXPECT_NE(dynamic_cast<t_pGlissement*>(fabrique.CreateParamBlock(GLISSEMENT).get()), nullptr);
  // The factory takes the block and gives back the finished element, whose identifier comes from
  // the block's name.
  auto rail = fabrique.BuildFromParams(RAIL, blocAvec(definitionT()));
  ASSERT_NE(dynamic_cast<t_Rail*>(rail.get()), nullptr);
  EXPECT_EQ(rail->GetIdentificateur(), "R1");
  EXPECT_EQ(rail->GetGenreElt(), RAIL);
  auto bloc = std::make_unique<t_pGlissement>();
  bloc->nom = "C1";
  auto car = fabrique.BuildFromParams(GLISSEMENT, std::move(bloc));
  ASSERT_NE(dynamic_cast<t_Glissement*>(car.get()), nullptr);
  EXPECT_EQ(car->f_genre, "GLISSEMENT");
}

}  // namespace rail_test
