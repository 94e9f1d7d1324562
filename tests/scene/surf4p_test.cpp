/*
 * Checks the four-cornered cloth t_Surf4P from its parameter block to its mesh, and from the block
 * to DES text and stream records and back. The mesh tests hang the cloth on four rig elements
 * through SceneToile; its corners are then looked up by the element and anchorage names in the
 * block, and after a corner or a name changes, invalider3D() has to come before the next reading
 * of the mesh. Nodes are stored line by line, nb_point to a line, in the order generatrix, side 1,
 * side 2, bottom edge, cross curves from the bottom up, top edge. Node k of line l is therefore
 * nb_point * l + k, which is where the bare node numbers in the tests come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "ancrages_scene_fixture.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/resolution_ancrage.h"
#include "scene/surf4p.h"

using testscene::SceneAncrages;
using testscene::t_RigAncrages;

namespace {

const t_chaine8 kVersionSurf4p("01012025");
const t_ReelTypeEnum kWidthsSurf4p[] = {rtSingle, rtDouble, rtExtended};
// Node positions are compared within this.
constexpr float kTolSurf4p = 1e-5f;

// Returns the node numbers of line i, in order along the line; they index Noeuds(), they are not
// positions.
std::vector<int32_t> ligneSurf4p(t_3dFilaire& e, int32_t i) { return e.Mailles().Get_liste(i)->Items(); }

void ExpectPointSurf4p(const t_vect3& attendu, const t_vect3& vu, const std::string& ou = "") {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(vu[k], attendu[k], kTolSurf4p) << ou << " axis " << k;
}

// Point of the straight-edged patch: s runs from side 1 to side 2, u from the top edge down to the
// bottom one. On the unit square, s = 0.5 and u = 0.25 give (0.5, 0.75, 0).
t_vect3 Bilineaire(const t_vect3& H1, const t_vect3& H2, const t_vect3& B1, const t_vect3& B2,
                   float s, float u) {
  t_vect3 r;
  for (int k = 0; k < 3; ++k)
    r[k] = (1 - u) * ((1 - s) * H1[k] + s * H2[k]) + u * ((1 - s) * B1[k] + s * B2[k]);
  return r;
}

// A scene with one rig element per corner (anchorage "PT" at the local origin, placed by
// the corner point) and a cloth hung on them.
struct SceneToile {
  SceneAncrages scene;
  // In the order H1, H2, B1, B2, so coins[1] moves H2. Like toile, these are plain pointers used
  // to reach the elements; the cloth itself is handed to the scene with its unique_ptr.
  t_RigAncrages* coins[4];
  t_Surf4P* toile;

  SceneToile(const t_vect3& H1, const t_vect3& H2, const t_vect3& B1, const t_vect3& B2,
             std::unique_ptr<t_pSurf4P> p_bloc = std::make_unique<t_pSurf4P>()) {
    const t_vect3 points[] = {H1, H2, B1, B2};
    const char* noms[] = {"RH1", "RH2", "RB1", "RB2"};
    for (int i = 0; i < 4; ++i) coins[i] = scene.AjouterRig(noms[i], points[i], {{"PT", {0, 0, 0}}});
    // The names must match those given to the rigs above, since the cloth finds its corners by
    // name. They are set before the block is moved into the cloth, after which p_bloc is null.
    p_bloc->NomH1 = "RH1";
    p_bloc->NomH2 = "RH2";
    p_bloc->NomB1 = "RB1";
    p_bloc->NomB2 = "RB2";
    p_bloc->NomH1Interne = p_bloc->NomH2Interne = p_bloc->NomB1Interne = p_bloc->NomB2Interne = "PT";
    p_bloc->nom = "TOILE";
    toile = scene.Ajouter(std::make_unique<t_Surf4P>(std::move(p_bloc)));
  }
};

// The unit square in the XY plane: H1 top left, H2 top right, B1 and B2 below them.
const t_vect3 kH1{0, 1, 0}, kH2{1, 1, 0}, kB1{0, 0, 0}, kB2{1, 0, 0};

// A default block apart from its two counts: nb_cout cross curves and nb_point nodes on each line.
// The depths stay at zero, so the curves are straight.
std::unique_ptr<t_pSurf4P> Bloc(int32_t nb_cout, int32_t nb_point) {
  auto b = std::make_unique<t_pSurf4P>();
  b->nb_cout = nb_cout;
  b->nb_point = nb_point;
  return b;
}

// Collects the nodes used by facets de to a - 1. A set, because neighbouring facets share nodes
// and only the nodes touched matter, not their order or the way a quad is split.
std::set<int32_t> NoeudsDesFacettes(t_3dFilaire& e, int32_t de, int32_t a) {
  std::set<int32_t> noeuds;
  for (int32_t f = de; f < a; ++f) {
    const std::vector<int32_t> r = e.facettes().Get_liste(f)->Items();
    // In a facet's list the node numbers sit at the odd positions 1, 3, 5 and so on; the entries
    // between them are not nodes and are skipped.
    for (size_t k = 1; k < r.size(); k += 2) noeuds.insert(r[k]);
  }
  return noeuds;
}

// The union of the nodes of the given lines, to be compared with NoeudsDesFacettes: equal sets
// mean that a strip uses both lines fully and nothing else.
std::set<int32_t> NoeudsDesLignes(t_3dFilaire& e, std::initializer_list<int32_t> lignes) {
  std::set<int32_t> noeuds;
  for (int32_t l : lignes)
    for (int32_t n : ligneSurf4p(e, l)) noeuds.insert(n);
  return noeuds;
}

}  // namespace

// ---- Structure of the sheet

TEST(Surf4PMaillage, WithoutCrossCurvesFiveLinesAndOneStripFromBottomToTop) {
  SceneToile s(kH1, kH2, kB1, kB2, Bloc(0, 6));
  t_Surf4P& t = *s.toile;
  // With no cross curve, only the generatrix, two sides, bottom and top remain. The lines share no
  // node: a corner has its own node on each line that meets there, hence 5 * 6 nodes rather than
  // fewer.
  ASSERT_EQ(t.Mailles().Count(), 5);
  EXPECT_EQ(t.Noeuds().Count(), 5 * 6);
  for (int32_t l = 0; l < 5; ++l) {
    std::vector<int32_t> attendu;
    for (int32_t k = 0; k < 6; ++k) attendu.push_back(6 * l + k);
    EXPECT_EQ(ligneSurf4p(t, l), attendu) << l;
  }
  // Six points leave five intervals, and each interval of the strip takes two triangles.
  ASSERT_EQ(t.facettes().Count(), 2 * 5);
  EXPECT_EQ(NoeudsDesFacettes(t, 0, 10), NoeudsDesLignes(t, {3, 4}));
  // Bottom edge then top edge.
  ExpectPointSurf4p(kB1, t.Noeuds().get_element(18));
  // 29 = 6 * 4 + 5, the last node of the top edge, while 18 = 6 * 3 is the first node of the
  // bottom edge.
  ExpectPointSurf4p(kH2, t.Noeuds().get_element(29));
}

// The default block has 8 cross curves and 11 points: 5 + 8 = 13 lines, 13 * 11 = 143 nodes, and 9
// strips between the 10 lines from bottom to top, with 2 * 10 = 20 facets each.
TEST(Surf4PMaillage, DefaultsGiveThirteenLinesAndStripsOnlyFromTheBottomEdgeUp) {
  SceneToile s(kH1, kH2, kB1, kB2);
  t_Surf4P& t = *s.toile;
  ASSERT_EQ(t.Mailles().Count(), 13);
  EXPECT_EQ(t.Noeuds().Count(), 143);
  ASSERT_EQ(t.facettes().Count(), 9 * 20);
  // Strip i joins lines 3 + i and 4 + i; the generatrix and the sides carry none.
  for (int32_t i = 0; i < 9; ++i)
    EXPECT_EQ(NoeudsDesFacettes(t, 20 * i, 20 * i + 20), NoeudsDesLignes(t, {3 + i, 4 + i})) << i;
  // Cross curves from the bottom up: line 4 at u = 8/9, line 11 at u = 1/9.
  ExpectPointSurf4p({0, 1.0f / 9, 0}, t.Noeuds().get_element(ligneSurf4p(t, 4)[0]));
  ExpectPointSurf4p({1, 8.0f / 9, 0}, t.Noeuds().get_element(ligneSurf4p(t, 11)[10]));
}

// With all depths at zero, each curve must fall on the bilinear patch of its corners. The twisted
// case matters because its corners are not coplanar, so a mesh built in a mean plane would miss
// it.
TEST(Surf4PMaillage, StraightCurvesLieOnTheBilinearPatch) {
  struct Cas {
    const char* nom;
    t_vect3 H1, H2, B1, B2;
  };
  const Cas cas[] = {
      {"plane", {0, 2, 0}, {3, 2.5f, 0}, {0.5f, 0, 0}, {2.5f, -0.5f, 0}},
      {"twisted", {0, 2, 1}, {3, 2, -1}, {0, 0, 0}, {3, 0, 2}},
  };
  for (const Cas& c : cas) {
    auto bloc = Bloc(3, 5);
    // Both ends of the generatrix sit at the same fraction of their edges, so the straight line
    // between them is the patch curve s = 0.3. Different fractions would not follow one constant
    // s.
    bloc->PoGeHa = bloc->PoGeBa = 0.3f;
    SceneToile s(c.H1, c.H2, c.B1, c.B2, std::move(bloc));
    t_Surf4P& t = *s.toile;
    ASSERT_EQ(t.Mailles().Count(), 8) << c.nom;
    auto patch = [&](float sx, float u) { return Bilineaire(c.H1, c.H2, c.B1, c.B2, sx, u); };
    for (int32_t k = 0; k < 5; ++k) {
      // Five nodes leave four intervals, so f takes 0, 0.25, 0.5, 0.75 and 1. Along the generatrix
      // and the sides it is the patch's u, along the other lines its s.
      const float f = float(k) / 4;
      auto noeud = [&](int32_t l) { return t.Noeuds().get_element(ligneSurf4p(t, l)[size_t(k)]); };
      const std::string ou = std::string(c.nom) + " node " + std::to_string(k);
      ExpectPointSurf4p(patch(0.3f, f), noeud(0), ou + " generatrix");
      ExpectPointSurf4p(patch(0, f), noeud(1), ou + " side 1");
      ExpectPointSurf4p(patch(1, f), noeud(2), ou + " side 2");
      ExpectPointSurf4p(patch(f, 1), noeud(3), ou + " bottom");
      for (int32_t m = 3; m >= 1; --m) ExpectPointSurf4p(patch(f, float(m) / 4), noeud(4 + 3 - m), ou);
      ExpectPointSurf4p(patch(f, 0), noeud(7), ou + " top");
    }
  }
}

// The third value of a curve is the angle that turns its depth about the chord: pi/2 keeps it in
// the sheet, 0 sends it along the normal.
TEST(Surf4PMaillage, TopEdgeDepthBendsInsideTheSheetOrAlongItsNormal) {
  struct Cas {
    float angle;
    t_vect3 milieu;
  };
  // The square's normal is unit(chord × (B2 - H1)) = (0, 0, -1).
  const Cas cas[] = {{std::numbers::pi_v<float> / 2, {0.5f, 0.9f, 0}}, {0, {0.5f, 1, -0.1f}}};
  for (const Cas& c : cas) {
    auto bloc = Bloc(0, 11);
    // Depth 0.1 at position 0.5. The top chord has length 1, so the middle moves by 0.1: from
    // (0.5, 1, 0) to y = 0.9 in the sheet, or to z = -0.1 along the normal.
    bloc->Ha = {0.1f, 0.5f, c.angle};
    SceneToile s(kH1, kH2, kB1, kB2, std::move(bloc));
    t_Surf4P& t = *s.toile;
    const std::vector<int32_t> haut = ligneSurf4p(t, 4);
    ExpectPointSurf4p(c.milieu, t.Noeuds().get_element(haut[5]), "angle " + std::to_string(c.angle));
    ExpectPointSurf4p(kH1, t.Noeuds().get_element(haut[0]));
    ExpectPointSurf4p(kH2, t.Noeuds().get_element(haut[10]));
  }
}

TEST(Surf4PMaillage, PointCountsALineCannotHoldAreGuarded) {
  {
    // A single point makes no line, so the whole mesh stays empty, whatever the number of cross
    // curves.
    SceneToile s(kH1, kH2, kB1, kB2, Bloc(2, 1));
    EXPECT_EQ(s.toile->Noeuds().Count(), 0);
    EXPECT_EQ(s.toile->Mailles().Count(), 0);
  }
  {
    // A huge count is capped at 501 nodes a line for the mesh only; the block keeps the value it
    // was given, so writing it out loses nothing.
    SceneToile s(kH1, kH2, kB1, kB2, Bloc(0, 100000));
    EXPECT_EQ(s.toile->Noeuds().Count(), 5 * 501);
    EXPECT_EQ(s.toile->pSurf4P->nb_point, 100000);
  }
  {
    // A negative number of cross curves counts as none: the five basic lines, and one strip of 2 *
    // 3 = 6 facets.
    SceneToile s(kH1, kH2, kB1, kB2, Bloc(-3, 4));
    EXPECT_EQ(s.toile->Mailles().Count(), 5);
    EXPECT_EQ(s.toile->facettes().Count(), 6);
  }
}

// With all four corners at one point, the chords have no length and the normal no direction. The
// build must still run through and give its 5 + 1 lines.
TEST(Surf4PMaillage, CoincidentCornersGiveNonFiniteNodesWithoutFailing) {
  SceneToile s(kB1, kB1, kB1, kB1, Bloc(1, 3));
  EXPECT_NO_THROW(s.toile->Noeuds());
  EXPECT_EQ(s.toile->Mailles().Count(), 6);
}

// ---- Corners

TEST(Surf4PCoins, MovingACornerElementMovesTheSheetAtTheNextBuild) {
  SceneToile s(kH1, kH2, kB1, kB2, Bloc(0, 3));
  ExpectPointSurf4p(kH2, s.toile->Noeuds().get_element(14));
  s.coins[1]->Deplacer({4, 5, 6});
  // The cloth is not told that a corner moved; it takes the new place when the mesh is built again
  // after this call. Node 14 = 3 * 4 + 2 is the top edge's end at H2.
  s.toile->invalider3D();
  ExpectPointSurf4p({4, 5, 6}, s.toile->Noeuds().get_element(14));
  ExpectPointSurf4p({4, 5, 6}, s.toile->H2);
  EXPECT_TRUE(s.toile->f_positionnementGlobal);
}

// One corner that cannot be resolved is enough to leave out the whole mesh: no partial sheet on
// the three good corners. The top curve object Haut stays null as well.
TEST(Surf4PCoins, AMissingNameElementOrAnchorageLeavesTheSheetUnbuilt) {
  enum Defaut { NomVide, ElementInconnu, AncrageInconnu };
  for (Defaut d : {NomVide, ElementInconnu, AncrageInconnu}) {
    SceneToile s(kH1, kH2, kB1, kB2);
    // Breaks only B2, each time in a new scene, so that the three good corners cannot hide the
    // failure.
    t_pSurf4P& b = *s.toile->pSurf4P;
    if (d == NomVide) b.NomB2 = "";
    if (d == ElementInconnu) b.NomB2 = "NOWHERE";
    if (d == AncrageInconnu) b.NomB2Interne = "NOPE";
    s.toile->invalider3D();
    EXPECT_EQ(s.toile->Noeuds().Count(), 0) << d;
    EXPECT_EQ(s.toile->Mailles().Count(), 0) << d;
    EXPECT_EQ(s.toile->facettes().Count(), 0) << d;
    EXPECT_EQ(s.toile->Haut, nullptr) << d;
  }
}

// B2 names the cloth itself with no anchorage, so resolving it must not start another build of the
// cloth. The corner becomes the cloth's own origin, (0,0,0), and the mesh is still built, with 5 *
// 3 nodes.
TEST(Surf4PCoins, ACornerOnTheClothItselfDoesNotLoopForever) {
  SceneToile s(kH1, kH2, kB1, kB2, Bloc(0, 3));
  s.toile->pSurf4P->NomB2 = "TOILE";
  s.toile->pSurf4P->NomB2Interne = "";
  s.toile->ReInitFromParams(false);
  s.toile->invalider3D();
  EXPECT_EQ(s.toile->Noeuds().Count(), 15);
  ExpectPointSurf4p({0, 0, 0}, s.toile->B2);
}

TEST(ResoudrePointAncrage, ResolvesAnchoragesAndOriginsInSceneCoordinates) {
  SceneAncrages scene;
  // The rig lies in a group shifted by 5 in z, so its origin in the scene is (100, 0, 5), and Pt1
  // at (1, 2, 3) becomes (101, 2, 8). A result without the group would show at once in z.
  t_repere_cplx* groupe = scene.AjouterGroupe("G", {0, 0, 5});
  t_RigAncrages* rig = scene.AjouterRig("R", {100, 0, 0}, {{"Pt1", {1, 2, 3}}}, groupe);
  struct Cas {
    const char* nom;
    bool resolu;
    t_vect3 point;
  };
  // An empty or blank name means the element's origin and counts as resolved. Names match whatever
  // their case. An unknown name also returns the origin, but with the flag false, so callers must
  // look at the flag and not at the point.
  const Cas cas[] = {
      {"", true, {100, 0, 5}},   {"  ", true, {100, 0, 5}},   {"Pt1", true, {101, 2, 8}},
      {"PT1", true, {101, 2, 8}}, {"other", false, {100, 0, 5}},
  };
  for (const Cas& c : cas) {
    // Starts from the opposite of the expected answer, so the test fails if the function leaves
    // the flag unwritten.
    bool resolu = !c.resolu;
    const t_vect3 p = ResoudrePointAncrage(&scene.racine, rig, c.nom, resolu);
    EXPECT_EQ(resolu, c.resolu) << '"' << c.nom << '"';
    ExpectPointSurf4p(c.point, p, c.nom);
  }
  bool resolu = true;
  ExpectPointSurf4p({0, 0, 0}, ResoudrePointAncrage(&scene.racine, nullptr, "", resolu));
  EXPECT_FALSE(resolu);
  // An element the scene does not place: the origin, untransformed, still resolved.
  t_RigAncrages ailleurs;
  ExpectPointSurf4p({0, 0, 0}, ResoudrePointAncrage(&scene.racine, &ailleurs, "X", resolu));
  EXPECT_TRUE(resolu);
}

// ---- References

TEST(Surf4PReferences, CornersInOrderWithTheirAnchorages) {
  t_Surf4P t;
  t_pSurf4P& b = *t.pSurf4P;
  b.NomH1 = "a";
  b.NomH2 = "b";
  b.NomB1 = "c";
  b.NomB2 = "d";
  b.NomH1Interne = "ai";
  b.NomB2Interne = "di";
  b.nom = "S";
  TStringList refs, corresp, internes;
  // Each reference also adds the sheet's own name to corresp, so the two lists stay parallel, one
  // entry per corner.
  t.GetRefElementDependants(refs, false, false, &corresp);
  t.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(corresp.Lines(), (std::vector<std::string>{"S", "S", "S", "S"}));
  // Corners without an anchorage still give an empty entry; dropping it would shift the indices
  // that the setters rely on.
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"ai", "", "", "di"}));

  // Indices follow the listing order H1, H2, B1, B2: 2 is B1 and 1 is H2. Indices outside 0 to 3
  // are ignored.
  t.SetNomRefElementDependant(2, "X");
  t.SetNomRefInterneElementDependant(1, "Y");
  t.SetNomRefElementDependant(4, "Z");
  t.SetNomRefInterneElementDependant(-1, "Z");
  EXPECT_EQ(b.NomB1, "X");
  EXPECT_EQ(b.NomH2Interne, "Y");
  refs.Clear();
  t.GetRefElementDependants(refs, false, false, nullptr);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"a", "b", "X", "d"}));

  // With the last flag set, a sheet that is not drawn reports no references at all.
  t.f_aDessiner = false;
  refs.Clear();
  internes.Clear();
  t.GetRefElementDependants(refs, false, true, nullptr);
  t.GetRefInterneElementDependants(internes, false, true);
  EXPECT_EQ(refs.Count(), 0);
  EXPECT_EQ(internes.Count(), 0);
}

// ---- Text

TEST(Surf4PTexte, WritesTheDesBlock) {
  t_Surf4P t;
  t.pSurf4P->nom = "Bimini";
  t.pSurf4P->NomH1 = "A";
  t.pSurf4P->NomB2Interne = "p";
  t.pSurf4P->Symetrique = true;
  t.ReInitFromParams(false);
  TStringList l;
  // The description holds 19 numbers: three for each of the five curves, the two generatrix
  // positions, then nb_cout and nb_point. Depths and positions are written as percentages, so 0.5
  // gives 50. The installation line holds eight names, corners first and anchorages after, and
  // empty ones keep their place between the commas.
  t.Ecrire_DansStringList(l, "", nullptr, false, false);
  EXPECT_EQ(l.Lines(),
            (std::vector<std::string>{
                "[SURF4P", "nom=Bimini", "visible=1", "couleur=(255,0,0,255)", "position=(0,0,0)",
                "angles=(0,0,0)", "code=Symetrique",
                "description=(0, 50, 0, 0, 50, 0, 0, 50, 0, 0, 50, 0, 0, 50, 0, 50, 50, 8, 11)",
                "installation=(A, , , , , , , p)", "]"}));
}

TEST(Surf4PTexte, DescriptionAndInstallationReadBack) {
  t_pSurf4P ecrit;
  ecrit.Ha = {0.05f, 0.25f, std::numbers::pi_v<float> / 2};
  ecrit.Ge = {-0.1f, 0.75f, std::numbers::pi_v<float> / 6};
  ecrit.PoGeHa = 0.4f;
  ecrit.nb_cout = 3;
  ecrit.nb_point = 7;
  ecrit.NomH1 = "Mast";
  ecrit.NomB2Interne = "Tip 2";
  // The default block goes through as well, since its names are empty and must come back as empty
  // fields.
  for (const t_pSurf4P& source : {t_pSurf4P(), ecrit}) {
    t_pSurf4P lu;
    // Values that neither source holds, so a count the reader fails to set cannot pass by chance.
    lu.nb_cout = lu.nb_point = -5;
    std::string description = source.LigneDescriptionDES();
    std::string installation = source.LigneInstallationDES();
    bool suite = false;
    ASSERT_TRUE(lu.LireParamValueFromLigneFichierDES(pa_description, description, suite));
    ASSERT_TRUE(lu.LireParamValueFromLigneFichierDES(pa_installation, installation, suite));
    // suite asks for a continuation line; both lines are complete, so it must stay false.
    EXPECT_FALSE(suite);
    for (auto [a, b] : {std::pair{&lu.Ha, &source.Ha}, {&lu.Ba, &source.Ba}, {&lu.C1, &source.C1},
                        {&lu.C2, &source.C2}, {&lu.Ge, &source.Ge}}) {
      EXPECT_FLOAT_EQ(a->va, b->va);
      EXPECT_FLOAT_EQ(a->po, b->po);
      EXPECT_FLOAT_EQ(a->angle, b->angle);
    }
    EXPECT_FLOAT_EQ(lu.PoGeHa, source.PoGeHa);
    EXPECT_FLOAT_EQ(lu.PoGeBa, source.PoGeBa);
    EXPECT_EQ(lu.nb_cout, source.nb_cout);
    EXPECT_EQ(lu.nb_point, source.nb_point);
    EXPECT_EQ(lu.NomH1, source.NomH1);
    EXPECT_EQ(lu.NomB2Interne, source.NomB2Interne);
  }
}

TEST(Surf4PTexte, ReaderDefaultsAndNames) {
  struct Cas {
    const char* ligne;
    int32_t nb_cout, nb_point;
    float haVa;
  };
  // A field that is missing or not a number reads as 0, so nb_cout becomes 0 and not the block's
  // default of 8. nb_point falls back to 11 when it comes out below 2: 1 gives 11, while 2 is
  // kept. The depth is read as a percentage, 5 giving 0.05.
  const Cas cas[] = {
      {"description=(5,50,0, 0,50,0, 0,50,0, 0,50,0, 0,50,0, 50,50, 4, 1)", 4, 11, 0.05f},
      {"description=(x,50,0, 0,50,0, 0,50,0, 0,50,0, 0,50,0, 50,50, y, z)", 0, 11, 0},
      {"description=(5)", 0, 11, 0.05f},
      {"description=(5,50,0, 0,50,0, 0,50,0, 0,50,0, 0,50,0, 50,50, 4, 2)", 4, 2, 0.05f},
  };
  for (const Cas& c : cas) {
    t_pSurf4P b;
    std::string l = c.ligne;
    b.DES_InitFromLigneDescription(l);
    EXPECT_EQ(b.nb_cout, c.nb_cout) << c.ligne;
    EXPECT_EQ(b.nb_point, c.nb_point) << c.ligne;
    EXPECT_FLOAT_EQ(b.Ha.va, c.haVa) << c.ligne;
  }

  t_pSurf4P b;
  // The last three fields are blank and must read as empty names, without moving the others.
  std::string l = "installation=(A, B, C, D, a1, , , )";
  bool suite = false;
  ASSERT_TRUE(b.LireParamValueFromLigneFichierDES(pa_installation, l, suite));
  EXPECT_EQ((std::vector<std::string>{b.NomH1, b.NomH2, b.NomB1, b.NomB2, b.NomH1Interne,
                                      b.NomH2Interne, b.NomB1Interne, b.NomB2Interne}),
            (std::vector<std::string>{"A", "B", "C", "D", "a1", "", "", ""}));
  // Base keywords still go to the base block; others are refused.
  l = "nom=Awning";
  EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(pa_nom, l, suite));
  EXPECT_EQ(b.nom, "Awning");
  l = "sections=(1)";
  EXPECT_FALSE(b.LireParamValueFromLigneFichierDES(pa_sections, l, suite));
}

// ---- Stream record and copies

namespace {

// Gives each field its own value, so that two fields read in the wrong order cannot compare equal.
// The lengths of the names, two and three characters, enter the size computed in
// BlockLayoutAfterTheBase.
t_pSurf4P BlocRempliSurf4p() {
  t_pSurf4P b;
  b.nom = "Taud";
  b.posi = {1, 2, 3};
  b.nb_cout = 5;
  b.nb_point = 9;
  b.Ha = {0.1f, 0.2f, 0.3f};
  b.Ba = {0.4f, 0.5f, 0.6f};
  b.C1 = {0.7f, 0.8f, 0.9f};
  b.C2 = {1.1f, 1.2f, 1.3f};
  b.Ge = {1.4f, 1.5f, 1.6f};
  b.PoGeHa = 0.25f;
  b.PoGeBa = 0.75f;
  b.NomH1 = "h1";
  b.NomH2 = "h2";
  b.NomB1 = "b1";
  b.NomB2 = "b2";
  b.NomH1Interne = "h1i";
  b.NomH2Interne = "h2i";
  b.NomB1Interne = "b1i";
  b.NomB2Interne = "b2i";
  return b;
}

// Compares the fields that BlocRempliSurf4p fills. The reals are compared exactly: they must come
// back unchanged even from the narrowest stream width.
void ExpectBlocsEgaux(const t_pSurf4P& a, const t_pSurf4P& b) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.posi, b.posi);
  EXPECT_EQ(a.nb_cout, b.nb_cout);
  EXPECT_EQ(a.nb_point, b.nb_point);
  EXPECT_EQ(a.Ha, b.Ha);
  EXPECT_EQ(a.Ba, b.Ba);
  EXPECT_EQ(a.C1, b.C1);
  EXPECT_EQ(a.C2, b.C2);
  EXPECT_EQ(a.Ge, b.Ge);
  EXPECT_EQ(a.PoGeHa, b.PoGeHa);
  EXPECT_EQ(a.PoGeBa, b.PoGeBa);
  EXPECT_EQ((std::vector<std::string>{a.NomH1, a.NomH2, a.NomB1, a.NomB2, a.NomH1Interne,
                                      a.NomH2Interne, a.NomB1Interne, a.NomB2Interne}),
            (std::vector<std::string>{b.NomH1, b.NomH2, b.NomB1, b.NomB2, b.NomH1Interne,
                                      b.NomH2Interne, b.NomB1Interne, b.NomB2Interne}));
}

}  // namespace

TEST(Surf4PRecord, BlockLayoutAfterTheBase) {
  TMemoryStream base, bloc;
  const t_pSurf4P b = BlocRempliSurf4p();
  // The qualified call skips the override and writes only the base part, whose size marks where
  // the cloth's own fields begin.
  static_cast<const t_pElt&>(b).t_pElt::WriteToStream(base, kVersionSurf4p, rtDouble);
  b.WriteToStream(bloc, kVersionSurf4p, rtDouble);
  // Each name costs 8 bytes besides its characters: 64 for the eight names, plus 4 * 2 and 4 * 3
  // characters, 84 in all.
  const int64_t noms = 8 * 8 + 4 * 2 + 4 * 3;
  // Two integers, then 17 reals (five curves of three values and the two generatrix positions) of
  // 8 bytes at rtDouble, then the names: 8 + 136 + 84 = 228 bytes.
  EXPECT_EQ(bloc.Size() - base.Size(), 4 + 4 + 17 * 8 + noms);
  bloc.SetPosition(base.Size());
  EXPECT_EQ(ReadIntegerFromStream(bloc), 5);
  EXPECT_EQ(ReadIntegerFromStream(bloc), 9);
  EXPECT_FLOAT_EQ(ReadReelFromStream(bloc, rtDouble), 0.1f);
}

TEST(Surf4PRecord, RoundTripsAtEachWidthThroughTheFactory) {
  RegisterSceneElementClasses(TheElementFactory());
  for (t_ReelTypeEnum w : kWidthsSurf4p) {
    t_Surf4P ecrit(std::make_unique<t_pSurf4P>(BlocRempliSurf4p()));
    TMemoryStream s;
    ecrit.WriteElt3dToStream(&s, kVersionSurf4p, w, {}, nullptr, false);
    s.SetPosition(0);
    auto lu = CreateNewElement(SURF4P, &s, kVersionSurf4p, w);
    ASSERT_NE(lu, nullptr);
    // The reader must stop exactly at the end of the record; bytes left over would put whatever
    // follows in a stream out of step.
    EXPECT_EQ(s.Position(), s.Size());
    auto* toile = dynamic_cast<t_Surf4P*>(lu.get());
    ASSERT_NE(toile, nullptr);
    ExpectBlocsEgaux(*toile->pSurf4P, BlocRempliSurf4p());
    EXPECT_EQ(toile->f_genre, "SURF4P");
    EXPECT_EQ(toile->GetGenreElt(), SURF4P);
    EXPECT_EQ(toile->GetIdentificateur(), "Taud");
    EXPECT_TRUE(toile->f_positionnementGlobal);
    // Reading restores the parameters only; the curves are not there until a mesh is built.
    EXPECT_EQ(toile->Haut, nullptr);
  }
}

TEST(Surf4PRecord, ACutRecordRaisesTheReadError) {
  TMemoryStream s;
  BlocRempliSurf4p().WriteToStream(s, kVersionSurf4p, rtSingle);
  // The lengths fall short of the record: its own fields alone take 8 + 17 * 4 + 84 = 160 bytes at
  // rtSingle, so 130 is too short whatever the base part adds.
  for (int64_t taille : {s.Size() - 1, s.Size() - 20, int64_t(130)}) {
    TMemoryStream court;
    court.WriteBuffer(s.Memory(), taille);
    court.SetPosition(0);
    EXPECT_THROW(t_pSurf4P(court, kVersionSurf4p, rtSingle), EReadError) << taille;
  }
}

TEST(Surf4PCopie, CopiesTheBlockAndRebuildsFromTheCorners) {
  SceneToile s(kH1, kH2, kB1, kB2, Bloc(0, 3));
  ASSERT_EQ(s.toile->Noeuds().Count(), 15);
  // Makes sure the source has its curves, otherwise the null checks on the copy would prove
  // nothing.
  ASSERT_NE(s.toile->Haut, nullptr);
  auto copie = s.toile->get_copy();
  auto* c = dynamic_cast<t_Surf4P*>(copie.get());
  ASSERT_NE(c, nullptr);
  // The copy needs a block of its own; with a shared one, editing either cloth would change the
  // other.
  EXPECT_NE(c->pSurf4P.get(), s.toile->pSurf4P.get());
  ExpectBlocsEgaux(*c->pSurf4P, *s.toile->pSurf4P);
  EXPECT_EQ(c->Haut, nullptr);
  EXPECT_EQ(c->Generatrice, nullptr);
  EXPECT_TRUE(c->f_positionnementGlobal);
  // Rebuilt from the references, not from the copied geometry.
  s.coins[0]->Deplacer({-1, 3, 0});
  c->invalider3D();
  // Node 3 is the first of side 1 with three points a line, so it lies on H1 and must show the
  // corner's new place.
  ExpectPointSurf4p({-1, 3, 0}, c->Noeuds().get_element(3));
}

TEST(Surf4PFabrique, KindIsRegisteredWithItsBlock) {
  ElementFactory f;
  RegisterSceneElementClasses(f);
  auto bloc = f.CreateParamBlock(SURF4P);
  auto* b = dynamic_cast<t_pSurf4P*>(bloc.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->nb_cout, 8);
  EXPECT_EQ(b->nb_point, 11);
  EXPECT_EQ(b->Ha, (t_courbeSxP{0, 0.5f, 0}));
  // Copied through the base type, the block must remain a t_pSurf4P, or the cloth's own fields
  // would be lost.
  auto copie = b->get_copy();
  EXPECT_NE(dynamic_cast<t_pSurf4P*>(copie.get()), nullptr);
}
