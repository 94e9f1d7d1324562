/*
 * Exercises t_Cable in a small scene: defaults, geometry, own anchorages, mass, report rows,
 * reference names, scaling and creation by the factory. The Scene helper builds anchorages and
 * cables, hands them to its root element and returns plain pointers, through which the tests alter
 * the parameter blocks. A call such as Noeuds() then builds the mesh: it resolves the reference
 * names into f_listePts and fills the nodes, the facets and the cable's own anchorages. Fields
 * read directly, such as f_Mailles, therefore come after such a call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/scripted_dialogs.h"

namespace {

const t_chaine8 kVersionCable("12062025");
constexpr float kTol = 1e-5f;  // on points built from unit-sized coordinates

void expectProche(const t_vect3& a, const t_vect3& b, float tol = kTol) {
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// A rig element with named anchorages in its own frame, placed by f_position.
class t_RigTest : public t_ElementRig {
public:
  std::vector<std::pair<std::string, t_vect3>> f_points;
  void ConstruireMaillage() override {
    invalider3D();
    // Without this a second build would add the same anchorages again next to the old ones.
    ViderAncragesInduits();
    for (const auto& [nom, p] : f_points) AjouterAncrageInduit(nom, p, mat44_identite);
    f_maillage_Ok = true;
  }
};

// A scene holding anchorages A1 at the origin and A2 at (p_longueur, 0, 0), and cables
// added to it.
struct Scene {
  // Owns the elements added below, so the pointers returned by the helpers are good only as long
  // as the Scene lives.
  t_elt3d_complexe racine;

  explicit Scene(float p_longueur = 1) {
    ajouterAncrage("A1", {0, 0, 0});
    ajouterAncrage("A2", {p_longueur, 0, 0});
  }
  t_Ancrage* ajouterAncrage(const std::string& nom, const t_vect3& posi) {
    auto a = std::make_unique<t_Ancrage>();
    a->pAncrage().nom = nom;
    a->pAncrage().posi = posi;
    a->ReInitFromParams(true);
    return ajouter(std::move(a));
  }
  t_Cable* ajouterCable(const std::string& nom, const std::vector<std::string>& refs,
                        const std::vector<std::string>& internes = {}) {
    auto c = std::make_unique<t_Cable>();
    t_pCable& b = c->pCable();
    b.nom = nom;
    b.f_listeRefPt.Clear();
    b.f_listeRefInternePt.Clear();
    for (size_t i = 0; i < refs.size(); ++i) {
      b.f_listeRefPt.Add(refs[i]);
      // Pads a short internes list: an empty internal name means the referenced element itself and
      // not one of its anchorages.
      b.f_listeRefInternePt.Add(i < internes.size() ? internes[i] : "");
    }
    c->ReInitFromParams(true);
    return ajouter(std::move(c));
  }
  template <class T>
  T* ajouter(std::unique_ptr<T> e) {
    T* p = e.get();
    racine.ajouter_element(std::move(e));
    // Repeated for each addition, so that the new element also belongs to the scene in which names
    // are looked up.
    racine.reassigne_scene(&racine);
    return p;
  }
};

// ---- Defaults

TEST(CableParam, DefaultsAndKind) {
  t_Cable c;
  const t_pCable& b = c.pCable();
  EXPECT_EQ(b.teinte, (t_coulRGB{50, 50, 50}));
  EXPECT_EQ(b.f_listeRefPt.Lines(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(b.f_listeRefInternePt.Count(), 2);
  EXPECT_FLOAT_EQ(b.f_internalPointSize, 0.01f);
  EXPECT_FLOAT_EQ(b.f_diametreSection, 0.005f);
  EXPECT_FLOAT_EQ(b.f_StructureSectionArea, 78.54f);
  EXPECT_FLOAT_EQ(b.f_StructureTorsionalConstant, 9.82f);
  EXPECT_EQ(b.f_StructureCableStiffnessN, 25000000);
  EXPECT_EQ(b.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(b.f_Qel_TargetLength, -1000000);
  EXPECT_EQ(b.f_SubElementNumber, 1);
  EXPECT_EQ(c.f_genreElt, CABLE);
  EXPECT_EQ(c.f_genre, "CABLE");
  EXPECT_TRUE(c.f_positionnementGlobal);
  EXPECT_EQ(c.f_couleur, (t_coulRGB{50, 50, 50}));
}

TEST(CableParam, LinkAndWeldNeedExactlyTwoPoints) {
  struct Cas {
    int32_t nbPoints, type;
    bool lien, soudure;
  };
  // Type 1 is a link, 2 a weld and 3 both at once, but only with exactly two references: three
  // points of type 3 are neither.
  for (const Cas& cas : std::vector<Cas>{{2, 0, false, false},
                                         {2, 1, true, false},
                                         {2, 2, false, true},
                                         {2, 3, true, true},
                                         {3, 1, false, false},
                                         {3, 3, false, false},
                                         {1, 2, false, false}}) {
    t_pCable b;
    b.f_listeRefPt.Clear();
    for (int32_t i = 0; i < cas.nbPoints; ++i) b.f_listeRefPt.Add("P");
    b.f_StructureCableType = cas.type;
    EXPECT_EQ(b.CableIsLink(), cas.lien) << cas.nbPoints << " " << cas.type;
    EXPECT_EQ(b.CableIsWeld(), cas.soudure) << cas.nbPoints << " " << cas.type;
  }
}

// ---- Geometry

TEST(CableMaillage, DefaultCableIsOneLineAtTheOrigin) {
  t_Cable c;
  // Both default references are empty and resolve to the origin, which gives two equal nodes and
  // one line between them; a segment of zero length gets no tube.
  EXPECT_EQ(c.Noeuds().Items(), (std::vector<t_vect3>{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(c.f_Mailles.Count(), 1);
  EXPECT_EQ(c.f_facettes.Count(), 0);
  EXPECT_EQ(c.f_ancragesInduits.Count(), 0);
  EXPECT_EQ(c.pCable().f_listePts.Count(), 2);
}

TEST(CableMaillage, TubeRingsAndLinkSpheresByCableType) {
  // A ring repeats its first node at the end, so 11 nodes make 10 quads or 20 triangles and 13
  // make 24. There is one line per segment and one per ring or parallel: a plain cable has 1 + 2 =
  // 3, a link 3 + 2 x 7 = 17 with 2 + 26 + 182 = 210 nodes.
  struct Cas {
    int32_t type;
    int32_t noeuds, mailles, facettes;
  };
  // Two ends, two rings of 11 or 13 nodes and one strip; a link adds two spheres of
  // 7 parallels of 13 nodes with 6 strips of 12 quads.
  for (const Cas& cas : std::vector<Cas>{{0, 2 + 22, 3, 20},
                                         {1, 2 + 26 + 2 * 91, 3 + 14, 24 + 2 * 6 * 24},
                                         {2, 2 + 22, 3, 20},
                                         {3, 2 + 26 + 2 * 91, 3 + 14, 24 + 2 * 6 * 24}}) {
    SCOPED_TRACE(cas.type);
    Scene scene;
    t_Cable* c = scene.ajouterCable("C", {"A1", "A2"});
    c->pCable().f_diametreSection = 0.01f;
    c->pCable().f_StructureCableType = cas.type;
    EXPECT_EQ(c->Noeuds().Count(), cas.noeuds);
    EXPECT_EQ(c->f_Mailles.Count(), cas.mailles);
    EXPECT_EQ(c->f_facettes.Count(), cas.facettes);
    // The first ring starts across the segment at the radius and closes on itself.
    expectProche(c->f_Noeuds.get_element(2), {0, 0, 0.005f});
    // Ring nodes start at index 2, after the two cable points, so index 2 + k opens the ring at
    // the far end.
    const int32_t k = (cas.type == 1 || cas.type == 3) ? 13 : 11;
    expectProche(c->f_Noeuds.get_element(2 + k - 1), {0, 0, 0.005f});
    expectProche(c->f_Noeuds.get_element(2 + k), {1, 0, 0.005f});
    for (int32_t j = 2; j < 2 + 2 * k; ++j) {
      const t_vect3 n = c->f_Noeuds.get_element(j);
      EXPECT_NEAR(std::hypot(n[1], n[2]), 0.005f, 1e-7f) << j;
    }
  }
}

TEST(CableMaillage, SphereParallelsRunFromPoleToPole) {
  Scene scene;
  t_Cable* c = scene.ajouterCable("C", {"A1", "A2"});
  c->pCable().f_diametreSection = 0.02f;
  c->pCable().f_StructureCableType = 1;
  c->Noeuds();
  // The sphere's nodes start at index 28 and its radius is 0.01. Its axis is y although the cable
  // runs along x: parallel 0 is the pole at -0.01, parallel 3 (index 67) the equator and parallel
  // 6 (index 106) the other pole. The second sphere starts 91 nodes later, around (1, 0, 0).
  const int32_t debut = 2 + 26;  // first sphere, around the first point
  expectProche(c->f_Noeuds.get_element(debut), {0, -0.01f, 0}, 1e-7f);
  expectProche(c->f_Noeuds.get_element(debut + 3 * 13), {0.01f, 0, 0}, 1e-7f);
  expectProche(c->f_Noeuds.get_element(debut + 6 * 13), {0, 0.01f, 0}, 1e-7f);
  expectProche(c->f_Noeuds.get_element(debut + 91 + 3 * 13), {1.01f, 0, 0}, 1e-6f);
}

TEST(CableMaillage, NoTubeForThinCablesOrDegenerateSegments) {
  Scene scene;
  scene.ajouterAncrage("A1BIS", {0, 0, 0});
  t_Cable* fin = scene.ajouterCable("FIN", {"A1", "A2"});
  fin->pCable().f_diametreSection = 0.001f;
  // A link would add spheres, yet at this diameter neither tube nor sphere is built and only the
  // two cable points are left.
  fin->pCable().f_StructureCableType = 1;
  EXPECT_EQ(fin->Noeuds().Count(), 2);
  // A zero-length first segment gets no ring, the second gets its two.
  t_Cable* trois = scene.ajouterCable("TROIS", {"A1", "A1BIS", "A2"});
  trois->pCable().f_diametreSection = 0.01f;
  // The zero-length segment keeps its line, so there are two lines for the segments and two for
  // the rings.
  EXPECT_EQ(trois->Noeuds().Count(), 3 + 22);
  EXPECT_EQ(trois->f_Mailles.Count(), 2 + 2);
}

TEST(CableMaillage, ThreePointLinkHasRingsButNoSphere) {
  Scene scene;
  scene.ajouterAncrage("A3", {1, 1, 0});
  t_Cable* c = scene.ajouterCable("C", {"A1", "A2", "A3"});
  c->pCable().f_diametreSection = 0.01f;
  c->pCable().f_StructureCableType = 1;
  // The type still gives rings of 13 nodes, two per segment, but with three points the cable is no
  // link and gets no sphere: 3 + 4 x 13 = 55 nodes.
  EXPECT_EQ(c->Noeuds().Count(), 3 + 2 * 26);
  EXPECT_EQ(c->f_Mailles.Count(), 2 + 4);
  expectProche(c->pCable().f_listePts.get_element(2), {1, 1, 0});
}

TEST(CableReferences, PointsComeFromNamedAnchoragesInSceneCoordinates) {
  testsupport::ScriptedDialogs dialogs;
  Scene scene;
  // A rig element moved by (0, 3, 0) inside a group moved by (0, 0, 5).
  auto groupe = std::make_unique<t_elt3d_complexe>();
  MatriceTranslation44({0, 0, 5}, groupe->f_position);
  auto rig = std::make_unique<t_RigTest>();
  rig->f_identificateur = "RIG";
  // Positions add up through the parents: TOP at (0, 0, 1) becomes (0, 3, 1) in the group and (0,
  // 3, 6) in the scene.
  rig->f_points = {{"TOP", {0, 0, 1}}};
  MatriceTranslation44({0, 3, 0}, rig->f_position);
  groupe->ajouter_element(std::move(rig));
  scene.ajouter(std::move(groupe));

  t_Cable* c = scene.ajouterCable("C", {"rig", "RIG", "NOWHERE", "A2"}, {"top", "BOTTOM", "", ""});
  c->Noeuds();
  const t_polygone_3d& pts = c->pCable().f_listePts;
  ASSERT_EQ(pts.Count(), 4);
  expectProche(pts.get_element(0), {0, 3, 6});  // the anchorage, case ignored
  expectProche(pts.get_element(1), {0, 3, 5});  // no such anchorage: the element's origin
  expectProche(pts.get_element(2), {0, 0, 0});  // no such element: the scene origin
  expectProche(pts.get_element(3), {1, 0, 0});  // an anchorage element's own position
  // Names that are not found fall back to an origin without telling the user.
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(CableReferences, ACableNamingItselfBuildsWithoutEnd) {
  Scene scene;
  t_Cable* a = scene.ajouterCable("BOUCLE_A", {"A2", "BOUCLE_B"}, {"", "X"});
  t_Cable* b = scene.ajouterCable("BOUCLE_B", {"BOUCLE_A", "BOUCLE_B"}, {"X", "X"});
  // X lies 0.5 along A, which runs from (1, 0, 0) to B. Building A asks for B, and building B asks
  // for A, which is not finished; instead of recursing, B takes the origin for both points. A then
  // runs from (1, 0, 0) to the origin, which puts X at (0.5, 0, 0).
  a->pCable().listePoints.ajouter({0.5f, 0, 0});
  a->pCable().listeNoms.Add("X");
  a->Noeuds();
  EXPECT_EQ(a->pCable().f_listePts.Count(), 2);
  EXPECT_EQ(b->Noeuds().Count(), 2);  // both points at the origin: no tube
  expectProche(a->pCable().f_listePts.get_element(0), {1, 0, 0});
  // Built inside the other's build, B could not see A's anchorage yet; built again it does.
  b->Recalculer();
  expectProche(b->pCable().f_listePts.get_element(0), {0.5f, 0, 0});
  expectProche(b->pCable().f_listePts.get_element(1), {0, 0, 0});
}

// ---- Own anchorages

TEST(CableAncrages, DistancesAlongTheCableAreExtrapolatedPastItsEnds) {
  Scene scene;
  t_Cable* c = scene.ajouterCable("C", {"A1", "A2"});
  t_pCable& b = c->pCable();
  // x is the distance along the cable, counted from the far end when the inverse flag is set. On
  // this cable of length 1, loin gives 2, avant gives 1 - 2 = -1 and milieu gives 1 - 0.25 = 0.75.
  for (const auto& [nom, x, inverse] : std::vector<std::tuple<std::string, float, bool>>{
           {"loin", 2, false}, {"avant", 2, true}, {"milieu", 0.25f, true}}) {
    b.listePoints.ajouter({x, 7, 8});  // y and z play no part
    b.listeNoms.Add(nom);
    b.listeRefPointsInverse.ajouter(inverse);
  }
  // Asking for the names also builds the cable, so the fields read below are filled.
  EXPECT_EQ(c->GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"loin", "avant", "milieu"}));
  const t_liste_vect3& q = c->f_ancragesInduits;
  expectProche(q.get_element(0), {2, 0, 0});
  expectProche(q.get_element(1), {-1, 0, 0});
  expectProche(q.get_element(2), {0.75f, 0, 0});
  EXPECT_EQ(c->f_rotAncragesInduits.get_element(0), mat44_identite);
  EXPECT_EQ(c->f_PointsInt.Count(), 3);

  // The second argument allows points beyond the ends: without it -0.5 is held at the start of the
  // cable.
  expectProche(c->PointAPositionSurCable({-0.5f, 0, 0}, false, false), {0, 0, 0});
  expectProche(c->PointAPositionSurCable({-0.5f, 0, 0}, true, false), {-0.5f, 0, 0});
}

TEST(CableAncrages, OwnColourOnlyWhereTheDefaultFlagIsFalse) {
  Scene scene;
  t_Cable* c = scene.ajouterCable("C", {"A1", "A2"});
  t_pCable& b = c->pCable();
  b.f_diametreSection = 0.01f;  // 20 tube facets come first
  b.listePoints.ajouter({0.5f, 0, 0});
  b.listePoints.ajouter({0.75f, 0, 0});
  b.listePoints.ajouter({1, 0, 0});
  for (const char* n : {"E", "P", "SANS_COULEUR"}) b.listeNoms.Add(n);
  b.listeCouleursDefault.ajouter(true);
  b.listeCouleursDefault.ajouter(false);
  b.listeCouleursDefault.ajouter(false);  // but no colour of its own
  b.listeCouleurs.ajouter({9, 9, 9, 9});  // ignored: its flag says element colour
  b.listeCouleurs.ajouter({1, 2, 3, 4});
  c->Noeuds();

  const t_coul4Byte element{50, 50, 50, 255};
  // The 20 tube facets and the 12 of E take the element's colour, then the 12 of P take their own.
  // The third anchorage adds 12 facets but no colour entry, so the list has 44 colours for 56
  // facets.
  std::vector<t_coul4Byte> attendu(20 + 12, element);
  attendu.insert(attendu.end(), 12, t_coul4Byte{1, 2, 3, 4});
  EXPECT_EQ(c->ListeCoulAmbiantesFacettes().Items(), attendu);
  EXPECT_EQ(c->f_facettes.Count(), 20 + 36);
}

TEST(CableAncrages, AnotherCableHangsOnAnOwnAnchorage) {
  Scene scene(2);
  t_Cable* c = scene.ajouterCable("PORTEUR", {"A1", "A2"});
  c->pCable().listePoints.ajouter({1.5f, 0, 0});
  c->pCable().listeNoms.Add("MILIEU");
  t_Cable* d = scene.ajouterCable("SUSPENTE", {"porteur", "A1"}, {"milieu", ""});
  // Only d is asked for its nodes; PORTEUR is built on the way, so its anchorage at 1.5 along the
  // cable is already there to be found.
  d->Noeuds();
  expectProche(d->pCable().f_listePts.get_element(0), {1.5f, 0, 0});
}

TEST(CableAncrages, NoReferenceNoOwnAnchorage) {
  t_Cable c;
  c.pCable().f_listeRefPt.Clear();
  c.pCable().f_listeRefInternePt.Clear();
  c.pCable().listePoints.ajouter({1, 0, 0});
  c.pCable().listeNoms.Add("X");
  // With no reference there is no line to measure along, so X gives no anchorage and the position
  // asked for below is the origin, even with extrapolation allowed.
  EXPECT_EQ(c.Noeuds().Count(), 0);
  EXPECT_EQ(c.f_ancragesInduits.Count(), 0);
  expectProche(c.PointAPositionSurCable({1, 0, 0}, true, false), {0, 0, 0});
}

// ---- Mass

TEST(CableMasse, StraightCableWeighsItsLengthAtItsMidpoint) {
  Scene scene(2);
  t_Cable* c = scene.ajouterCable("C", {"A1", "A2"});
  t_mat44 repere;
  MatriceTranslation44({5, 5, 5}, repere);
  float masse = -1;
  t_vect3 centre{9, 9, 9};
  // Length 2 times the default linear mass 0.1 gives 0.2. The cable's points are already in scene
  // coordinates, so the (5, 5, 5) of repere must not move the centre.
  c->CalculeMasseEtBarycentre(repere, true, &scene.racine, masse, centre);
  EXPECT_NEAR(masse, 0.2f, 1e-6f);
  expectProche(centre, {1, 0, 0});

  c->pCable().f_ExcludedFromTrimmingPreProcess = true;
  // The exclusion flag counts only when the second argument is true; with false the cable keeps
  // its mass.
  c->CalculeMasseEtBarycentre(repere, false, &scene.racine, masse, centre);
  EXPECT_NEAR(masse, 0.2f, 1e-6f);
  c->CalculeMasseEtBarycentre(repere, true, &scene.racine, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{0, 0, 0}));

  c->pCable().f_ExcludedFromTrimmingPreProcess = false;
  // A cable that is not drawn has no mass, even with the second argument false.
  c->f_aDessiner = false;
  c->CalculeMasseEtBarycentre(repere, false, &scene.racine, masse, centre);
  EXPECT_EQ(masse, 0);
}

// ---- Report

TEST(CableRapport, HeaderAndRowCells) {
  Scene scene;
  // The names hold characters that are special in HTML: they must come out escaped, while the line
  // breaks that the report itself puts in the cells stay tags.
  scene.ajouterAncrage("B<1>", {0, 0, 1234.5f});
  t_Cable* c = scene.ajouterCable("V&1", {"A1", "B<1>"}, {"", "T&P"});
  t_pCable& b = c->pCable();
  b.f_StructureCableReference = "Dyform <8>";
  b.f_diametreSection = 0.008f;
  b.f_StructureCableStiffnessN = 5000000;
  b.f_StructureMasseLineaire = 0.42f;
  b.f_StructureTrimmingMode = 1;
  b.f_StructureTrimmingInitialStressN = 1500;
  c->ReInitFromParams(true);
  c->Noeuds();

  TStringList l;
  c->ExportToReport(l, true);
  // The Section column shows the diameter. In the Points cell the internal name follows a slash
  // and is left out when empty, as for A1; the X, Y and Z cells have one entry per point in the
  // same order.
  const std::vector<std::string> attendu = {
      "    <tr bgcolor=\"#DDDDDD\">",
      "      <th>ID</th>",
      "      <th>Reference</th>",
      "      <th>Section (m)</th>",
      "      <th>Stiffness (EA) (N)</th>",
      "      <th>Linear mass (kg/m)</th>",
      "      <th>Length (m)</th>",
      "      <th>Dock tune mode</th>",
      "      <th>Dock tune value</th>",
      "      <th>Points</th>",
      "      <th>X (m)</th>",
      "      <th>Y (m)</th>",
      "      <th>Z (m)</th>",
      "    </tr>",
      "    <tr>",
      "      <td>V&amp;1</td>",
      "      <td>Dyform &lt;8&gt;</td>",
      "      <td>0.008000</td>",
      "      <td>5000000</td>",
      "      <td>0.420</td>",
      "      <td>1234.5</td>",
      "      <td>Load (N)</td>",
      "      <td>1500.0</td>",
      "      <td>A1<br />B&lt;1&gt; / T&amp;P<br /></td>",
      "      <td>0.000000<br />0.000000<br /></td>",
      "      <td>0.000000<br />0.000000<br /></td>",
      "      <td>0.000000<br />1234.5<br /></td>",
      "    </tr>"};
  EXPECT_EQ(l.Lines(), attendu);
}

TEST(CableRapport, DockTunePairByTrimmingMode) {
  struct Cas {
    int32_t mode;
    float deltaL;
    std::string libelle, valeur;
  };
  // Mode 1 shows the load, even when it is zero; modes 0 and 2 show DeltaL. A DeltaL of 5e-7 is
  // too small to count and leaves both cells blank.
  for (const Cas& cas : std::vector<Cas>{{0, 0.0125f, "DeltaL (m)", "0.012500"},
                                         {2, -0.5f, "DeltaL (m)", "-0.500000"},
                                         {0, 5e-7f, "", ""},
                                         {1, 0.5f, "Load (N)", "0.00"}}) {
    t_Cable c;
    c.pCable().f_StructureTrimmingMode = cas.mode;
    c.pCable().f_StructureTrimmingInitialDeltaL = cas.deltaL;
    TStringList l;
    c.ExportToReport(l, false);
    // Without the header there are two row tags and 12 cells, so cell n is at index n.
    ASSERT_EQ(l.Count(), 2 + 12);
    EXPECT_EQ(l[7], "      <td>" + cas.libelle + "</td>") << cas.mode;
    EXPECT_EQ(l[8], "      <td>" + cas.valeur + "</td>") << cas.mode;
  }
}

// ---- References used by renaming

TEST(CableReferences, RenamingAndListingReferences) {
  Scene scene;
  t_Cable* c = scene.ajouterCable("STAY", {"Mast", "HULL", "mast"}, {"TOP", "", "X"});
  // Case is ignored, and both Mast and mast are replaced, not just the first.
  c->RemplacerNomElementDependant("MAST", "MAST2", nullptr, nullptr);
  EXPECT_EQ(c->pCable().f_listeRefPt.Lines(), (std::vector<std::string>{"MAST2", "HULL", "MAST2"}));

  TStringList refs, corresp, internes;
  // The last list receives the cable's own name once per reference, so the two lists can be read
  // side by side.
  c->GetRefElementDependants(refs, false, true, &corresp);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"MAST2", "HULL", "MAST2"}));
  EXPECT_EQ(corresp.Lines(), (std::vector<std::string>{"STAY", "STAY", "STAY"}));
  c->pCable().f_listeRefInternePt.Delete(2);  // one name short: still one per reference
  // The missing internal name is given as an empty one, which keeps this list in step with the
  // references.
  c->GetRefInterneElementDependants(internes, false, true);
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"TOP", "", ""}));

  c->f_aDessiner = false;
  TStringList rien;
  // With the third argument true a hidden cable reports nothing; with false its three references
  // are listed.
  c->GetRefElementDependants(rien, false, true, nullptr);
  c->GetRefInterneElementDependants(rien, false, true);
  EXPECT_EQ(rien.Count(), 0);
  c->GetRefElementDependants(rien, false, false, nullptr);
  EXPECT_EQ(rien.Count(), 3);

  c->SetNomRefInterneElementDependant(0, "HEAD");
  EXPECT_EQ(c->pCable().f_listeRefInternePt[0], "HEAD");
  EXPECT_THROW(c->SetNomRefElementDependant(3, "X"), EListError);
}

TEST(Cable, QelSystemSearchAndScaling) {
  Scene scene;
  t_Cable* c = scene.ajouterCable("C", {"A1", "A2"});
  c->pCable().f_Qel_System = "Rig";
  ElementRefs trouves;
  // Found although the block says Rig: the search ignores case.
  scene.racine.trouve_elements_QelSystem("RIG", trouves, true, false);
  EXPECT_EQ(trouves, (ElementRefs{c}));

  t_pCable& b = c->pCable();
  b.listePoints.ajouter({1, 2, 3});
  c->ScaleElem(2, nullptr);
  // The lengths double: anchorage size 0.01 to 0.02, diameter 0.005 to 0.01, own points in each
  // component. The reference names stay as they are, since the cable's ends follow the elements
  // they name.
  EXPECT_FLOAT_EQ(b.f_internalPointSize, 0.02f);
  EXPECT_FLOAT_EQ(b.f_diametreSection, 0.01f);
  EXPECT_EQ(b.listePoints.get_element(0), (t_vect3{2, 4, 6}));
  EXPECT_EQ(b.f_listeRefPt.Lines(), (std::vector<std::string>{"A1", "A2"}));
}

// ---- Factory

TEST(Cable, BothKindsAreInTheFactoryTables) {
  ElementFactory factory;
  RegisterSceneElementClasses(factory);
  // The cast checks the actual class of the block, not just that the kind gives one.
  EXPECT_NE(dynamic_cast<t_pCable*>(factory.CreateParamBlock(CABLE).get()), nullptr);
  EXPECT_NE(dynamic_cast<t_pAncrage*>(factory.CreateParamBlock(ANCRAGE).get()), nullptr);
  t_Cable c;
  c.pCable().nom = "FORESTAY";
  c.ReInitFromParams(true);
  TMemoryStream s;
  c.WriteElt3dToStream(&s, kVersionCable, rtSingle, {}, nullptr, false);
  s.SetPosition(0);
  std::unique_ptr<t_element3D> lu = factory.CreateNewElement(CABLE, &s, kVersionCable, rtSingle);
  ASSERT_NE(dynamic_cast<t_Cable*>(lu.get()), nullptr);
  EXPECT_EQ(lu->GetIdentificateur(), "FORESTAY");
  EXPECT_TRUE(lu->f_positionnementGlobal);
}

}  // namespace
