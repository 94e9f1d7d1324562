// The DES text reader: the line grammar, the groups, the kinds with work of their own
// at "]", the group flags, the "chemin" lines and the two sources of text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "des_fixtures.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/fichier3d.h"
#include "scene/maillage_dxf.h"
#include "scene/solides.h"
#include "scene/tube.h"

namespace compiler_test {

using namespace destest;

namespace {

using Noms = std::vector<std::string>;

// Lists the children in insertion order, so one comparison with a Noms covers both which elements
// were added and in what sequence.
std::vector<std::string> IdentsEnfants(const t_elt3d_complexe& g) {
  std::vector<std::string> r;
  for (const auto& e : g.f_elements.Items()) r.push_back(e->f_identificateur);
  return r;
}

// ---- Cones and their anchorages

class ConeDES : public DesTest {};

TEST_F(ConeDES, NamedConeInAGroupAddsItsBaseAndFarEndAnchorages) {
  compiler(Lignes({"{", "[CONE", "nom=Bome", "position=(1,2,3)", "angles=(30,-20,45)",
                   "description=(2.5,0.1,0.1,0.05,0.05,8)", "]", "}"}));
  ASSERT_EQ(racine_.NbEnfants(), 1);
  t_elt3d_complexe* g = groupe(0);
  ASSERT_NE(g, nullptr);
  // The anchorages are siblings of the cone, not its children. They follow it in the same group,
  // named after it with BASE and EXT added.
  EXPECT_EQ(IdentsEnfants(*g), (Noms{"Bome", "BomeBASE", "BomeEXT"}));
  // ancrages_ receives only the anchorages, while identificateurs_ receives the cone's name as
  // well.
  EXPECT_EQ(Textes(ancrages_), (Noms{"BomeBASE", "BomeEXT"}));
  EXPECT_EQ(Textes(identificateurs_), (Noms{"Bome", "BomeBASE", "BomeEXT"}));

  auto* cone = dynamic_cast<t_Cone*>(g->Enfant(0));
  auto* base = dynamic_cast<t_Ancrage*>(g->Enfant(1));
  auto* ext = dynamic_cast<t_Ancrage*>(g->Enfant(2));
  ASSERT_TRUE(cone && base && ext);
  // The far end is the cone's own (0, 0, Longueur) placed by the cone.
  t_vect3 bout;
  // 2.5 is the first number of the description line, the length, measured along the cone's own z
  // axis.
  TransformerPoint44(cone->f_position, {0, 0, 2.5f}, bout);
  EXPECT_TRUE(PointsProches(Origine(ext->f_position), bout, 1e-5f));
  EXPECT_TRUE(PointsProches(Origine(base->f_position), {1, 2, 3}, 1e-5f));
  // Same orientation as the cone.
  for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(ext->f_position[k], cone->f_position[k], 1e-6f);
  // An anchorage made by a cone carries the cone's kind, unlike one from its own block, which
  // reads ANCRAGE.
  EXPECT_EQ(ext->f_genre, "CONE");
  EXPECT_TRUE(ext->f_aDessiner);
  EXPECT_EQ(ext->f_scene, &racine_);
}

TEST_F(ConeDES, ConeWithoutNameAddsOnlyItself) {
  compiler(Lignes({"[CONE", "description=(2,0.1,0.1,0.05,0.05,8)", "]"}));
  ASSERT_EQ(racine_.NbEnfants(), 1);
  EXPECT_NE(dynamic_cast<t_Cone*>(enfant(0)), nullptr);
  EXPECT_EQ(ancrages_.Count(), 0);
  // A nameless element still adds an entry, an empty one, to the identifiers.
  EXPECT_EQ(Textes(identificateurs_), (Noms{""}));
}

TEST_F(ConeDES, HiddenConeHidesItsAnchorages) {
  compiler(Lignes({"[CONE", "nom=C", "visible=0", "]"}));
  // The cone and its two anchorages stand directly under the target, as no group is open.
  ASSERT_EQ(racine_.NbEnfants(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(enfant(i)->f_aDessiner) << i;
}

TEST_F(ConeDES, SymmetricConeGivesItsMirrorFourAnchoragesAndTheMirrorsColour) {
  compiler(Lignes({"{", "[CONE", "nom=Hauban", "couleur=(10,20,30)", "position=(1,2,3)",
                   "angles=(30,-20,45)", "code=SYMETRIQUE", "description=(4,0.1,0.1,0.05,0.05,8)",
                   "]", "}"}));
  t_elt3d_complexe* g = groupe(0);
  ASSERT_NE(g, nullptr);
  // The mirror comes after the first cone's anchorages and keeps the cone's name; its own
  // anchorages end in S. The mirror is therefore child 3 and its far end child 5.
  EXPECT_EQ(IdentsEnfants(*g),
            (Noms{"Hauban", "HaubanBASE", "HaubanEXT", "Hauban", "HaubanBASES", "HaubanEXTS"}));
  EXPECT_EQ(Textes(ancrages_), (Noms{"HaubanBASE", "HaubanEXT", "HaubanBASES", "HaubanEXTS"}));
  EXPECT_EQ(Textes(identificateurs_),
            (Noms{"Hauban", "HaubanBASE", "HaubanEXT", "Hauban", "HaubanBASES", "HaubanEXTS"}));

  auto* premier = dynamic_cast<t_Cone*>(g->Enfant(0));
  auto* miroir = dynamic_cast<t_Cone*>(g->Enfant(3));
  ASSERT_TRUE(premier && miroir);
  const t_pCone& a = premier->pCone();
  const t_pCone& b = miroir->pCone();
  // Angles are held in radians, hence pi. The mirror lies across the plane z = 0: position (1,2,3)
  // becomes (1,2,-3), the first angle a becomes pi - a, the second stays and the third changes
  // sign.
  EXPECT_NEAR(b.angles[0], std::numbers::pi - a.angles[0], 1e-6);
  EXPECT_FLOAT_EQ(b.angles[1], a.angles[1]);
  EXPECT_FLOAT_EQ(b.angles[2], -a.angles[2]);
  EXPECT_FLOAT_EQ(b.posi[0], 1);
  EXPECT_FLOAT_EQ(b.posi[1], 2);
  EXPECT_FLOAT_EQ(b.posi[2], -3);
  EXPECT_EQ(miroir->f_genre, "CONE");
  // The group has no colour line of its own; it ends up with the mirror's colour.
  EXPECT_EQ(g->f_couleur, miroir->f_couleur);
  EXPECT_EQ(g->f_couleur, (t_coulRGB{10, 20, 30}));

  // The mirror's far-end anchorage stands at the mirror's far end.
  t_vect3 bout;
  // 4 is the length given in the description line.
  TransformerPoint44(miroir->f_position, {0, 0, 4}, bout);
  EXPECT_TRUE(PointsProches(Origine(g->Enfant(5)->f_position), bout, 1e-5f));
}

// ---- Line grammar

class GrammaireDES : public DesTest {};

TEST_F(GrammaireDES, KindWithoutClassBuildsNothingAndItsLinesNameTheGroup) {
  // ELLIPSOID is a known keyword, but no element is built for it. With no element to receive them,
  // the nom and translation lines fall through to the open group.
  compiler(Lignes({"{", "[ELLIPSOID", "nom=Coque", "translation=(1,2,3)", "]", "}"}));
  ASSERT_EQ(racine_.NbEnfants(), 1);
  auto* g = dynamic_cast<t_repere_cplx*>(enfant(0));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->NbEnfants(), 0);
  EXPECT_EQ(g->f_identificateur, "COQUE");  // group names are read upper-cased
  EXPECT_TRUE(PointsProches(g->f_translation, {1, 2, 3}, 0));
  // The names of groups do not go into the list of identifiers.
  EXPECT_EQ(identificateurs_.Count(), 0);
}

TEST_F(GrammaireDES, UnknownKeywordIgnoresItsLinesUpToTheNextBlock) {
  // Unlike the kind without a class, an unknown keyword swallows its lines, so the group keeps GR,
  // a zero translation and its unlocked state. The next "[" ends the skipping even though no "]"
  // came before it.
  compiler(Lignes({"{", "nom=Gr", "[SPACESHIP", "nom=Autre", "translation=(1,2,3)",
                   "position=(4,5,6)", "locked=1", "[CONE", "nom=C", "position=(7,8,9)", "]",
                   "}"}));
  auto* g = dynamic_cast<t_repere_cplx*>(enfant(0));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->f_identificateur, "GR");
  EXPECT_TRUE(PointsProches(g->f_translation, {0, 0, 0}, 0));
  EXPECT_FALSE(g->f_locked);
  // The named cone and its two anchorages.
  ASSERT_EQ(g->NbEnfants(), 3);
  EXPECT_TRUE(PointsProches(Origine(g->Enfant(0)->f_position), {7, 8, 9}, 0));
}

TEST_F(GrammaireDES, OneLineOpensAndClosesABlockAndCommentsAreSkipped) {
  // A comment is recognised by its first visible character, so spaces or a tab may come before the
  // "#".
  compiler(Lignes({"#versionDES=3", "[CABLE ]", "", "   ", "[CUBE", "  # nom=Faux",
                   "#nom=Faux", "nom=Vrai", "]", "\t# visible=0"}));
  ASSERT_EQ(racine_.NbEnfants(), 2);
  EXPECT_NE(dynamic_cast<t_Cable*>(enfant(0)), nullptr);
  EXPECT_EQ(enfant(0)->f_genre, "CABLE");
  EXPECT_EQ(enfant(1)->f_identificateur, "Vrai");
  EXPECT_TRUE(enfant(1)->f_aDessiner);
}

TEST_F(GrammaireDES, ContinuedValueTakesTheNextLinesWhateverTheyStartWith) {
  // A "/" at the end of a line joins the next one to the value before it is looked at as a marker.
  // Otherwise "{" would open a group and "]" would close the tube. The third line has no "/", so
  // the value ends there.
  compiler(Lignes({"[BASIC_TUBE", "sections=(0,0.2,0.2)/", "{(1,0.4,0.4)/", "](2,0.6,0.6)",
                   "]"}));
  ASSERT_EQ(racine_.NbEnfants(), 1);
  auto* tube = dynamic_cast<t_Tube*>(enfant(0));
  ASSERT_NE(tube, nullptr);
  const t_liste_vect3& s = tube->pTube().sections;
  ASSERT_EQ(s.Count(), 3);
  // Sections are stored as half sizes: 0.6 in the text gives 0.3.
  EXPECT_TRUE(PointsProches(s.get_element(2), {2, 0.3f, 0.3f}, 1e-6f));
  // One child is built between each pair of neighbouring sections, so three sections give two.
  EXPECT_EQ(tube->NbEnfants(), 2);
}

TEST_F(GrammaireDES, KeywordsAreReadInEveryFormWithoutRegardToCase) {
  const char* const formes[] = {"[GEOMETRY_CHORD", "[geochord", "[TriCordes"};
  for (const char* forme : formes) {
    SCOPED_TRACE(forme);
    // A fresh target and list for each spelling, so that the counts below do not add up over the
    // loop.
    t_elt3d_complexe racine;
    TStringList ids;
    const TStringList lignes = Lignes({forme, "nom=G", "]"});
    // No list of anchorages is passed; the reader accepts a null pointer there.
    compiler_fichier_DES("", &lignes, &racine, "", nullptr, &ids, nullptr);
    ASSERT_EQ(racine.NbEnfants(), 1);
    EXPECT_NE(dynamic_cast<t_tri_Cordes*>(racine.Enfant(0)), nullptr);
    // Whichever spelling was read, the element carries the same short keyword.
    EXPECT_EQ(racine.Enfant(0)->f_genre, "GEOCHORD");
    EXPECT_EQ(Textes(ids), (Noms{"G"}));
  }
}

TEST_F(GrammaireDES, BuiltElementTakesTheShortKeywordVisibilityAndTheTargetsScene) {
  t_elt3d_complexe scene;
  t_elt3d_complexe* cible = new t_elt3d_complexe;
  // The scene takes ownership here; cible remains only as a plain pointer to the element inside
  // it.
  scene.ajouter_element(std::unique_ptr<t_element3D>(cible));
  // Must come before compiling, since built elements copy the scene of the target, and here that
  // is not the target itself.
  scene.reassigne_scene(&scene);
  const TStringList lignes =
      Lignes({"{", "[ATTACHMENT_POINT", "nom=A1", "visible=0", "]", "}"});
  compiler_fichier_DES("", &lignes, cible, "", &ancrages_, &identificateurs_, nullptr);
  auto* g = dynamic_cast<t_elt3d_complexe*>(cible->Enfant(0));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->f_scene, &scene);
  t_element3D* a = g->Enfant(0);
  // The long keyword ATTACHMENT_POINT is replaced by its short form.
  EXPECT_EQ(a->f_genre, "ANCRAGE");
  EXPECT_FALSE(a->f_aDessiner);
  EXPECT_EQ(a->f_scene, &scene);
  EXPECT_EQ(Textes(ancrages_), (Noms{"A1"}));
}

TEST_F(GrammaireDES, SquareNamesAnAnchorageAndHalfTubeBuildsHalfCones) {
  compiler(Lignes({"[CARRE", "nom=Pont", "]", "[CARRE", "]", "[HALF_TUBE", "nom=T",
                   "sections=(0,0.2,0.2)(1,0.4,0.4)(2,0.2,0.2)", "]"}));
  // A square is listed as an anchorage under its own name, with no suffix; the nameless one is not
  // listed.
  EXPECT_EQ(Textes(ancrages_), (Noms{"Pont"}));
  ASSERT_EQ(racine_.NbEnfants(), 3);
  auto* tube = dynamic_cast<t_Tube*>(enfant(2));
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(tube->pTube().DemiTube);
  EXPECT_EQ(tube->f_genre, "DEMITUBE");
  // Three sections give two pieces, as for a full tube, but each is a half cone.
  ASSERT_EQ(tube->NbEnfants(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(dynamic_cast<t_DemiCone*>(tube->Enfant(i)), nullptr);
}

TEST_F(GrammaireDES, PostBuildHookRunsOnceOnTheElementOfItsKind) {
  std::vector<t_element3D*> vus;
  TheElementFactory().RegisterPostBuild(CABLE, [&](t_element3D& e) { vus.push_back(&e); });
  compiler(Lignes({"{", "[CABLE", "]", "}", "[CONE", "]"}));
  // The factory outlives the test and the hook holds a reference to vus, so it must be removed.
  // Doing it before the ASSERT keeps an early return from leaving it registered.
  TheElementFactory().RegisterPostBuild(CABLE, {});
  ASSERT_EQ(vus.size(), 1u);
  // The cone built after the group did not trigger the hook.
  EXPECT_EQ(vus[0], groupe(0)->Enfant(0));
}

// ---- Groups

class GroupesDES : public DesTest {};

TEST_F(GroupesDES, MastFrameKeywordCreatesTheRegisteredGroupWithItsBlock) {
  compiler(Lignes({"{REPEREMAT", "nom=Mat", "longueur=12.5", "locked=1", "}"}));
  auto* g = dynamic_cast<t_repereTest*>(enfant(0));
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->f_bloc->longueur, 12.5f);
  // The name in a parameter block keeps its case, whereas a plain group's name is upper-cased.
  EXPECT_EQ(g->f_bloc->nom, "Mat");
  EXPECT_EQ(g->f_identificateur, "Mat");  // the block's name applied at "}"
  EXPECT_TRUE(g->f_locked);
}

TEST_F(GroupesDES, AnyOtherKeywordGivesAPlainFrameGroupThatTakesItsFlagsAtOnce) {
  compiler(Lignes({"{ANYTHING", "nom=Gr", "locked=1", "DisplayAllChildElems=0",
                   "translation=(1,2,3)", "rotation=(0,0,90)", "}"}));
  t_element3D* g = enfant(0);
  ASSERT_NE(g, nullptr);
  // Compares the exact type, as a dynamic_cast would also accept a class derived from
  // t_repere_cplx.
  EXPECT_EQ(typeid(*g), typeid(t_repere_cplx));
  auto* r = static_cast<t_repere_cplx*>(g);
  EXPECT_EQ(r->f_identificateur, "GR");
  EXPECT_TRUE(r->f_locked);
  EXPECT_FALSE(r->f_DisplayAllChildElems);
  // ReInitFromParams at "}" placed the group.
  EXPECT_TRUE(PointsProches(Origine(r->f_position), {1, 2, 3}, 1e-6f));
  t_vect3 x;
  TransformerPoint44(r->f_position, {1, 0, 0}, x);
  // A turn of 90 degrees about z takes (1,0,0) to (0,1,0), and the translation (1,2,3) then gives
  // (1,3,3).
  EXPECT_TRUE(PointsProches(x, {1, 3, 3}, 1e-6f));
}

TEST_F(GroupesDES, OtherGroupKindWithABlockDoesNotTakeTheFlagsAtOnce) {
  ElementFactory& f = TheElementFactory();
  // DHOWRIG gets the same block and class as the mast frame, so the kind alone can explain a
  // different result.
  f.RegisterParamBlock(DHOWRIG, [] { return std::make_unique<t_pRepereTest>(); });
  f.RegisterBuilder(DHOWRIG, DesBuilderOf<t_repereTest, t_pRepereTest>());
  compiler(Lignes({"{DHOWRIG", "locked=1", "DisplayAllChildElems=0", "}", "{REPEREMAT",
                   "DisplayAllChildElems=0", "}"}));
  // Undoes both registrations before the checks, so that a failed ASSERT cannot leak them into
  // later tests.
  f.RegisterBuilder(DHOWRIG, {});
  f.RegisterParamBlock(DHOWRIG, {});
  auto* dhow = dynamic_cast<t_repereTest*>(enfant(0));
  auto* mat = dynamic_cast<t_repereTest*>(enfant(1));
  ASSERT_TRUE(dhow && mat);
  // The flag lines leave this group at its defaults: unlocked and showing its children. The mast
  // frame does take its flag.
  EXPECT_FALSE(dhow->f_locked);
  EXPECT_TRUE(dhow->f_DisplayAllChildElems);
  EXPECT_FALSE(mat->f_DisplayAllChildElems);
}

TEST_F(GroupesDES, FlagsInsideAnElementBlockGoToTheComplexElementNotTheGroup) {
  // The cone is not a complex element, so its locked line has no effect at all and does not reach
  // the group either. It has no name and so adds no anchorages, which puts the tubes at 1 and 2.
  compiler(Lignes({"{", "[CONE", "locked=1", "]", "[BASIC_TUBE", "locked=1",
                   "DisplayAllChildElems=0", "]", "[BASIC_TUBE", "]", "}"}));
  t_elt3d_complexe* g = groupe(0);
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->f_locked);
  EXPECT_TRUE(g->f_DisplayAllChildElems);
  auto* tube1 = dynamic_cast<t_Tube*>(g->Enfant(1));
  auto* tube2 = dynamic_cast<t_Tube*>(g->Enfant(2));
  ASSERT_TRUE(tube1 && tube2);
  EXPECT_TRUE(tube1->f_locked);
  EXPECT_FALSE(tube1->f_DisplayAllChildElems);
  EXPECT_FALSE(tube2->f_locked);  // each block starts unlocked
  EXPECT_TRUE(tube2->f_DisplayAllChildElems);
}

TEST_F(GroupesDES, ClosedGroupJoinsTheOuterGroupAndTheOutermostTheTargetAtItsBrace) {
  // The cube is placed after the last "}" to show when the outer group joins the target: if that
  // waited for the end of the text, the cube would come first.
  compiler(Lignes({"{", "nom=Ext", "{", "nom=Int", "[CONE", "nom=C", "]", "}", "}", "[CUBE", "]"}));
  ASSERT_EQ(racine_.NbEnfants(), 2);
  t_elt3d_complexe* ext = groupe(0);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->f_identificateur, "EXT");
  ASSERT_EQ(ext->NbEnfants(), 1);
  auto* in = dynamic_cast<t_elt3d_complexe*>(ext->Enfant(0));
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->f_identificateur, "INT");
  EXPECT_EQ(IdentsEnfants(*in), (Noms{"C", "CBASE", "CEXT"}));
  EXPECT_NE(dynamic_cast<t_CUBE*>(enfant(1)), nullptr);  // after the group: it joined at "}"
}

TEST_F(GroupesDES, GroupsLeftOpenAreAttachedInnermostFirst) {
  // With no "}" at all, the end of the text closes the groups. The inner one has to be attached
  // first so that it lands in the outer one and not beside it.
  compiler(Lignes({"{", "nom=Ext", "{", "nom=Int", "[CONE", "nom=C", "]"}));
  ASSERT_EQ(racine_.NbEnfants(), 1);
  t_elt3d_complexe* ext = groupe(0);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->f_identificateur, "EXT");
  auto* in = dynamic_cast<t_elt3d_complexe*>(ext->Enfant(0));
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->f_identificateur, "INT");
  EXPECT_EQ(in->NbEnfants(), 3);
}

TEST_F(GroupesDES, StrayClosingMarkersDoNothing) {
  // A closing marker with nothing open is skipped, both before the cone and after it.
  compiler(Lignes({"}", "]", "[CONE", "]", "}", "}"}));
  EXPECT_EQ(racine_.NbEnfants(), 1);
}

TEST_F(GroupesDES, NestingBeyondAThousandLevelsIsReadFlat) {
  TStringList l;
  constexpr int kNiveaux = 100000;
  // Far more levels than the reader keeps. Past 1000, a "{" creates no further group, so the cone
  // must land in the thousandth.
  for (int i = 0; i < kNiveaux; ++i) l.Add("{");
  l.Add("[CONE");
  l.Add("nom=Fond");
  l.Add("]");
  for (int i = 0; i < kNiveaux; ++i) l.Add("}");
  l.Add("[CUBE");
  l.Add("]");
  compiler(l);
  ASSERT_EQ(racine_.NbEnfants(), 2);
  int profondeur = 0;
  t_elt3d_complexe* g = groupe(0);
  while (g != nullptr) {
    ++profondeur;
    // Follows the first child down. On an empty group this is null, the cast below gives null as
    // well, and the loop ends.
    t_element3D* premier = g->Enfant(0);
    if (premier != nullptr && premier->f_identificateur == "Fond") {
      // The cone plus its two anchorages; the loop stops here with the depth counted so far.
      EXPECT_EQ(g->NbEnfants(), 3);
      break;
    }
    g = dynamic_cast<t_elt3d_complexe*>(premier);
  }
  EXPECT_EQ(profondeur, 1000);
  EXPECT_NE(dynamic_cast<t_CUBE*>(enfant(1)), nullptr);
}

// ---- Folder lines

class CheminDES : public DesTest {
protected:
  // Reads the folder from either of the two block types that have one. The fallback text differs
  // from an empty string, so a block of another type cannot pass for an empty folder.
  std::string cheminDe(int32_t i) {
    t_pElt* bloc = enfant(i)->GetPElt();
    if (auto* f = dynamic_cast<t_pFichier*>(bloc)) return f->chemin;
    if (auto* d = dynamic_cast<t_pDXFMesh*>(bloc)) return d->chemin;
    return "<none>";
  }
};

TEST_F(CheminDES, FolderLinesOfFileKinds) {
  struct Cas {
    const char* bloc;
    const char* ligne;
    const char* source;
    const char* attendu;
  };
  // An empty or blank value takes the folder of the source file, with either kind of separator and
  // with its case kept; a bare file name has no folder and gives an empty one. A value that is
  // given is trimmed and upper-cased, its separators are kept, and it is not joined to the
  // source's folder.
  const Cas cas[] = {
      {"[FILE", "chemin=", "/data/rigs/boat.des", "/data/rigs"},
      {"[FILE", "chemin=   ", "C:\\Rigs\\boat.des", "C:\\Rigs"},
      {"[FILE", "chemin=", "boat.des", ""},
      {"[FILE", "chemin=models\\hull", "/data/rigs/boat.des", "MODELS\\HULL"},
      {"[FILE", "chemin= C:\\Models\\Hull ", "", "C:\\MODELS\\HULL"},
      {"[MESH_DXF", "chemin=dxf/Pont", "", "DXF/PONT"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.bloc) + " " + c.ligne + " " + c.source);
    // The target lives through the whole loop, so the element of the previous case has to go
    // first.
    racine_.f_elements.vider();
    compiler(Lignes({c.bloc, "nom=F", c.ligne, "]"}), c.source);
    ASSERT_EQ(racine_.NbEnfants(), 1);
    EXPECT_EQ(cheminDe(0), c.attendu);
  }
}

TEST_F(CheminDES, OtherKindsKeepTheirFolderUntouched) {
  // Even a kind that has such a field takes no folder line unless it is a file kind.
  std::string champ = "avant";
  // Offers the reader a field it could write to, so an unchanged champ shows that the kind
  // decides, not the presence of a field.
  TheElementFactory().RegisterPathField(CONE, [&](t_pElt&) { return &champ; });
  compiler(Lignes({"[CONE", "chemin=models\\hull", "]", "{", "chemin=x", "}"}));
  // The registered function refers to the local champ and must not outlive it.
  TheElementFactory().RegisterPathField(CONE, {});
  EXPECT_EQ(champ, "avant");
  // The nameless cone and the group; the group's own folder line changes nothing in this count.
  EXPECT_EQ(racine_.NbEnfants(), 2);
}

// ---- Bad values

TEST_F(GrammaireDES, ValuesThatDoNotParseTakeTheReadersDefaultsAndUnknownKeysAreIgnored) {
  // A number that cannot be read counts as 0, one component at a time: (1,x,3) gives (1,0,3), not
  // an all-zero vector. The unknown key and the lines made only of "=" leave the block open, so
  // the element is still built with its name.
  compiler(Lignes({"[ATTACHMENT_POINT", "nom=A", "longueur=abc", "position=(1,x,3)",
                   "couleur=(a,b,c)", "foo=bar", "=", "==", "]"}));
  ASSERT_EQ(racine_.NbEnfants(), 1);
  auto* a = dynamic_cast<t_Ancrage*>(enfant(0));
  ASSERT_NE(a, nullptr);
  // The longueur line of an anchorage fills diago.
  EXPECT_FLOAT_EQ(a->pAncrage().diago, 0);
  EXPECT_TRUE(PointsProches(a->pAncrage().posi, {1, 0, 3}, 0));
  EXPECT_EQ(a->pAncrage().teinte, (t_coulRGB{0, 0, 0}));
  EXPECT_EQ(a->f_identificateur, "A");
}

}  // namespace

}  // namespace compiler_test
