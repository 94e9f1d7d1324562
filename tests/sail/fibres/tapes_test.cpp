// Tapes: a new tape, the list's verbs, the layer step, the display strip (nodes, edges,
// simplification, explode), the development marks, the centre lines on the flat sail and
// on the quarter cylinder, the named marking node and the tapes of a plan's display.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace tapes_test {

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The tolerance bounds the length of the whole difference vector, not each coordinate, and a
// distance equal to it fails. The check is non-fatal, so a loop over nodes goes on and reports
// each bad one, with quoi naming the case.
void ExpectNear(const t_vect3& a, const t_vect3& b, double tol, const std::string& quoi = "") {
  EXPECT_LT(Dist(a, b), tol) << quoi << ": (" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0] << ", "
                             << b[1] << ", " << b[2] << ")";
}

// A visible tape script of width 0.1 and a given colour.
struct ScriptTape : t_ScriptStringSail {
  // The width of 0.1 gives the half-width of 0.05 that the expected strip nodes below are built
  // on. The colour holds red in its low byte, so the default 0x00336699 reads as red 0x99, green
  // 0x66, blue 0x33.
  explicit ScriptTape(const std::string& p_layer = "", TColor p_couleur = 0x00336699) {
    f_tapeScriptMode = 2;
    f_tapeWidth = 0.1f;
    f_tapeLayerID = p_layer;
    f_FiberColor = p_couleur;
  }
};

// Fills the centre line by hand, so that the display and the marks can be tested without computing
// one. Without normals, each point gets (0, 0, 1), which keeps the point and normal lists the same
// length. The tape holds the script's bare address, so the script must outlive it.
std::unique_ptr<t_tape> TapeSur(t_ScriptStringSail* p_script, const std::vector<t_vect3>& p_points,
                                std::vector<t_vect3> p_normales = {}) {
  auto t = std::make_unique<t_tape>();
  t->f_SourceScript = p_script;
  if (p_normales.empty()) p_normales.assign(p_points.size(), t_vect3{0, 0, 1});
  t->f_polyPointsLigneCentrale->AssignValues(p_points);
  t->f_polyNormalesPointsLigneCentrale->AssignValues(p_normales);
  // An empty line keeps the default ends, since front() and back() of an empty vector are
  // undefined.
  if (!p_points.empty()) t->f_Pt1 = p_points.front(), t->f_Pt2 = p_points.back();
  return t;
}

// The display strip of one tape; nil when it adds none.
t_3dFilaire* Bande(t_elt3d_complexe& M, const t_tape& t, const t_vect3& eclatement = {0, 0, 0},
                   bool eclater = false) {
  // The number of children before and after the call tells whether the tape added a strip. Without
  // the comparison, a tape that draws nothing would return the strip of an earlier tape from the
  // same M.
  const int32_t avant = M.NbEnfants();
  t.calculer_Maillage(M, 0, eclatement, eclater);
  if (M.NbEnfants() == avant) return nullptr;
  // The cast also gives nil if the last child is of another type, so callers check the pointer
  // before reading nodes.
  return dynamic_cast<t_3dFilaire*>(M.Enfant(M.NbEnfants() - 1));
}

// Copies the node numbers of line i, counted from 0, into a vector, so that a whole line is
// compared and printed by one EXPECT_EQ.
std::vector<int32_t> Ligne(t_3dFilaire& f, int32_t i) {
  std::vector<int32_t> v;
  const t_liste_entiers* l = f.f_Mailles.Get_liste(i);
  for (int32_t k = 0; k < l->Count(); ++k) v.push_back(l->get_valeur(k));
  return v;
}

// Two meshes that every mark reaches; the first one is read.
struct MaillagesTapes {
  t_3dAdevelopper a, b;
  t_liste_3dAdevelopper L;
  // The list receives the addresses of the two members. They are declared before it and so are
  // destroyed after it, and the struct has to be used where it was built.
  MaillagesTapes() {
    L.ajouter(&a);
    L.ajouter(&b);
  }
};

// ---- The tape and its list

TEST(Tape, NewTapeDefaults) {
  const t_tape t;
  EXPECT_EQ(t.SourceScript(), nullptr);
  EXPECT_EQ(t.Pt1(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(t.Pt2(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(t.NormalePt1(), (t_vect3{0, 0, 1}));
  EXPECT_EQ(t.NormalePt2(), (t_vect3{0, 0, 1}));
  EXPECT_EQ(t.polyPointsLigneCentrale().Count(), 0);
  EXPECT_EQ(t.polyNormalesPointsLigneCentrale().Count(), 0);
  EXPECT_EQ(t.idSection(), -1);
  EXPECT_EQ(t.idPass(), -1);
  EXPECT_EQ(t.prolongationTape(), (t_vect2{0, 0}));
  // Both flags start true, so a test that wants an end off the surface must clear them itself, as
  // TapeEntre does.
  EXPECT_TRUE(t.Pt1IniOnMould());
  EXPECT_TRUE(t.Pt2IniOnMould());
  EXPECT_EQ(t.tapeIsExtreme(), -1);
}

TEST(Tape, CopyIsDeep) {
  ScriptTape s;
  auto t = TapeSur(&s, {{0, 0, 0}, {1, 0, 0}});
  t->SetidPass(4);
  const t_tape copie(*t);
  // The source grows to three points after the copy was made. A copy that shared the polygon would
  // now count 3 instead of 2. The script, by contrast, is shared: the copy points to the same one.
  t->f_polyPointsLigneCentrale->ajouter({2, 0, 0});
  EXPECT_EQ(copie.polyPointsLigneCentrale().Count(), 2);
  EXPECT_EQ(copie.SourceScript(), &s);
  EXPECT_EQ(copie.idPass(), 4);
}

// Counts destructions to show which verbs of the list destroy a tape and which hand it over. The
// counter is static and outlives a test, so the test resets it first.
struct TapeCompte : t_tape {
  static inline int detruits = 0;
  ~TapeCompte() override { ++detruits; }
};

TEST(ListeTape, OwningVerbs) {
  TapeCompte::detruits = 0;
  t_liste_tape l;
  for (int32_t i = 0; i < 4; ++i) {
    auto t = std::make_unique<TapeCompte>();
    t->f_idPass = i;
    l.ajouter(std::move(t));
  }
  // The list starts with passes 0, 1, 2, 3. Removing index 1 destroys pass 1, and taking index 0
  // hands over pass 0 alive. Passes 2 and 3 then move down to indices 0 and 1, which is why
  // get_tape(0) reads 2.
  l.SupprimerTape(1);
  EXPECT_EQ(TapeCompte::detruits, 1);
  std::unique_ptr<t_tape> rendu = l.SupprimerTapeSansDetuire(0);
  EXPECT_EQ(TapeCompte::detruits, 1);
  EXPECT_EQ(rendu->f_idPass, 0);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_tape(0)->f_idPass, 2);
  // Two tapes are left, so 2 is the first index past the end. Both removing verbs must throw
  // rather than ignore a bad index, and the checks that follow show that the list still holds its
  // two tapes.
  EXPECT_THROW((void)l.SupprimerTapeSansDetuire(2), EListError);
  EXPECT_THROW(l.SupprimerTape(-1), EListError);
  auto gardes = l.viderSansDetruire();
  EXPECT_EQ(gardes.size(), 2u);
  EXPECT_EQ(TapeCompte::detruits, 1);
  // Only one of the two released tapes goes back, so vider() raises the count from 1 to 2. The
  // other one and rendu are still held by their own pointers and die after the last check.
  l.ajouter(std::move(gardes[0]));
  l.vider();
  EXPECT_EQ(TapeCompte::detruits, 2);
}

// ---- Display strip

TEST(BandeTape, TwoPointLineGivesSixNodesAndTwoEdges) {
  ScriptTape s("", 0x00102030);
  auto t = TapeSur(&s, {{0, 0, 0}, {1, 0, 0}});
  t_elt3d_complexe M;
  t_3dFilaire* f = Bande(M, *t);
  ASSERT_NE(f, nullptr);
  // h = unit(P1 - P0) x N x width / 2 = (1, 0, 0) x (0, 0, 1) x 0.05 = (0, -0.05, 0).
  const t_vect3 h{0, -0.05f, 0};
  // Node 0 is the start of the centre line and the last node is its end. Between them, point i
  // gives node 1 + 2i at P + h and node 2 + 2i at P - h. A line of n points thus has 2n + 2 nodes,
  // here 6.
  const std::vector<t_vect3> attendus = {{0, 0, 0}, h, {0, 0.05f, 0}, {1, -0.05f, 0}, {1, 0.05f, 0}, {1, 0, 0}};
  ASSERT_EQ(f->f_Noeuds.Count(), 6);
  for (int32_t i = 0; i < 6; ++i) ExpectNear(f->f_Noeuds.get_element(i), attendus[size_t(i)], 1e-7, "node");
  ASSERT_EQ(f->f_Mailles.Count(), 2);
  // Nodes 1, 2, 4, 6 and 1, 3, 5, 6 counted from 1.
  EXPECT_EQ(Ligne(*f, 0), (std::vector<int32_t>{0, 1, 3, 5}));
  // Each edge line starts and ends on the centre line, so both share nodes 0 and 5 and close the
  // strip at its two ends.
  EXPECT_EQ(Ligne(*f, 1), (std::vector<int32_t>{0, 2, 4, 5}));
  EXPECT_GT(f->f_facettes.Count(), 0);
  // Red in the low byte of the script's colour.
  EXPECT_EQ(f->f_couleur, (t_coulRGB{0x30, 0x20, 0x10}));
  EXPECT_NEAR(f->f_couleurDiffuse[0], 0x30 / 255.0f, 1e-6);
  // The facets carry one colour each, so the two lists must have the same length. The alpha of 255
  // does not come from the script, whose high byte is 0.
  ASSERT_EQ(f->ListeCoulAmbiantesFacettes().Count(), f->f_facettes.Count());
  EXPECT_EQ(f->ListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{0x30, 0x20, 0x10, 255}));
}

// The half-width at each point of a line kept whole by the simplification.
TEST(BandeTape, DirectionAtEachPoint) {
  struct Cas {
    const char* quoi;
    std::vector<t_vect3> P;
    std::vector<t_vect3> directions;  // expected, one per point
  };
  // An end takes the direction of its inner neighbour, not that of its own segment. In the
  // four-point line, P2 - P0 = (2, 1, 0) serves points 0 and 1, and P3 - P1 = (2, -1, 0) serves
  // points 2 and 3. The points lie far from the chords, so the simplification drops none.
  const Cas cas[] = {
      {"three points: P2 - P0 at both ends", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}}},
      {"four points: Pi+1 - Pi-1 inside",
       {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}},
       {{2, 1, 0}, {2, 1, 0}, {2, -1, 0}, {2, -1, 0}}},
  };
  for (const Cas& c : cas) {
    ScriptTape s;
    auto t = TapeSur(&s, c.P);
    t_elt3d_complexe M;
    t_3dFilaire* f = Bande(M, *t);
    ASSERT_NE(f, nullptr) << c.quoi;
    // 8 nodes for three points and 10 for four show that no point was dropped. The node indices
    // used below rely on it.
    ASSERT_EQ(f->f_Noeuds.Count(), int32_t(2 * c.P.size() + 2)) << c.quoi;
    for (size_t i = 0; i < c.P.size(); ++i) {
      const t_vect3 d = c.directions[i];
      // The expected directions are not unit vectors, so they are divided by their length here.
      // For (2, 1, 0) the length is 2.236 and h = (0.0224, -0.0447, 0).
      const double n = std::hypot(d[0], d[1], d[2]);
      // (dx, dy, 0) x (0, 0, 1) = (dy, -dx, 0).
      const t_vect3 h{float(0.05 * d[1] / n), float(-0.05 * d[0] / n), 0};
      const t_vect3 P = c.P[i];
      ExpectNear(f->f_Noeuds.get_element(int32_t(1 + 2 * i)), {P[0] + h[0], P[1] + h[1], P[2]}, 1e-6, c.quoi);
      ExpectNear(f->f_Noeuds.get_element(int32_t(2 + 2 * i)), {P[0] - h[0], P[1] - h[1], P[2]}, 1e-6, c.quoi);
    }
  }
}

TEST(BandeTape, SimplificationKeepsPointsFartherThanFiveMillimetresAndTheirNormals) {
  ScriptTape s;
  // The three tapes draw into the same M one after the other. Bande returns the child added last,
  // so each check reads its own strip.
  t_elt3d_complexe M;
  // The chord between the two ends is the x axis, so the y of the middle point is its distance to
  // it. With 2n + 2 nodes, 6 means that two points are left and 8 means three.
  auto basse = TapeSur(&s, {{0, 0, 0}, {0.5f, 0.004f, 0}, {1, 0, 0}});
  EXPECT_EQ(Bande(M, *basse)->f_Noeuds.Count(), 6) << "a 4 mm bump keeps two points";
  auto haute = TapeSur(&s, {{0, 0, 0}, {0.5f, 0.006f, 0}, {1, 0, 0}});
  EXPECT_EQ(Bande(M, *haute)->f_Noeuds.Count(), 8) << "a 6 mm bump keeps three";

  // The second point is dropped: the third one keeps its own normal (0, 1, 0), which turns
  // its half-width out of the plane: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
  auto t = TapeSur(&s, {{0, 0, 0}, {0.25f, 0.051f, 0}, {0.5f, 0.1f, 0}, {1, 0, 0}},
                   {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}});
  // At x = 0.25 the chord from (0, 0) to (0.5, 0.1) passes at y = 0.05, so the second point is 1
  // mm off and goes. The kept middle point then lies between the two ends and its direction is (1,
  // 0, 0); with the dropped point it would be (0.75, -0.051, 0). If the normals were not dropped
  // along with the points, it would get the second normal, (0, 0, 1), and its nodes would stay in
  // the plane.
  t_3dFilaire* f = Bande(M, *t);
  ASSERT_EQ(f->f_Noeuds.Count(), 8);
  ExpectNear(f->f_Noeuds.get_element(3), {0.5f, 0.1f, 0.05f}, 1e-6, "left node of the kept middle point");
  ExpectNear(f->f_Noeuds.get_element(4), {0.5f, 0.1f, -0.05f}, 1e-6, "right node of the kept middle point");
}

TEST(BandeTape, LayerStepAndExplode) {
  struct Cas {
    const char* layer;
    int32_t pas;
    bool eclater;
    float facteur;  // of the explode vector
  };
  // The factor is the step plus one: step 2 moves the strip by 3v = (0.3, -0.6, 0.9), and a
  // missing step of -1 gives 0, hence no move. A step is read when a single bar is followed by a
  // whole number, with spaces allowed around it. Two bars, letters or nothing after the bar give
  // -1. With the explode off, the step is still read but the strip stays in place.
  const Cas cas[] = {
      {"L1|2", 2, true, 3},   {"L1", -1, true, 0},    {"L1|x", -1, true, 0}, {"L1|", -1, true, 0},
      {" L1 | 4 ", 4, true, 5}, {"L1|2", 2, false, 0}, {"", -1, true, 0},     {"A|1|2", -1, true, 0},
  };
  const t_vect3 v{0.1f, -0.2f, 0.3f};
  for (const Cas& c : cas) {
    EXPECT_EQ(TapeLayerStep(c.layer), c.pas) << c.layer;
    ScriptTape s(c.layer);
    auto t = TapeSur(&s, {{0, 0, 0}, {1, 0, 0}});
    t_elt3d_complexe M;
    t_3dFilaire* f = Bande(M, *t, v, c.eclater);
    ASSERT_NE(f, nullptr);
    // Nodes 0 and 5 are the two ends of the centre line. Checking both shows that the strip is
    // shifted as a whole, not stretched.
    ExpectNear(f->f_Noeuds.get_element(0), {v[0] * c.facteur, v[1] * c.facteur, v[2] * c.facteur}, 1e-6, c.layer);
    ExpectNear(f->f_Noeuds.get_element(5), {1 + v[0] * c.facteur, v[1] * c.facteur, v[2] * c.facteur}, 1e-6,
               c.layer);
  }
}

TEST(BandeTape, ListDrawsEachTapeAndSkipsHiddenOrOrphanTapes) {
  ScriptTape visible, cache;
  cache.f_scriptVisible3D = false;
  t_liste_tape l;
  l.ajouter(TapeSur(&visible, {{0, 0, 0}, {1, 0, 0}}));
  l.ajouter(TapeSur(&cache, {{0, 1, 0}, {1, 1, 0}}));
  l.ajouter(TapeSur(nullptr, {{0, 2, 0}, {1, 2, 0}}));
  l.ajouter(TapeSur(&visible, {{0, 3, 0}, {1, 3, 0}}));
  l.ajouter(TapeSur(&visible, {{0, 4, 0}}));  // one point: nothing to draw
  t_elt3d_complexe M;
  l.calculer_Maillage(M, 0, {0, 0, 0}, false);
  // Of the five tapes only the first and the fourth are drawn. Child 1 starting at y = 3 shows
  // that the skipped ones leave no empty child behind and that the order of the list is kept.
  ASSERT_EQ(M.NbEnfants(), 2);
  ExpectNear(dynamic_cast<t_3dFilaire*>(M.Enfant(1))->f_Noeuds.get_element(0), {0, 3, 0}, 1e-7);
}

// ---- Development marks

TEST(MarquesTape, OnlyTypeThreeAddsTheCentreLine) {
  ScriptTape s("Layer A", 0x000000FF);
  s.f_scriptVisible3D = false;  // hidden scripts still mark
  auto t = TapeSur(&s, {{0, 0, 0}, {0.5f, 0.1f, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}});
  t->f_idPass = 7;
  t->f_idSection = 3;
  t_elt3d_complexe M;
  // The hidden script gives no strip, yet the same tape fills both meshes further down: visibility
  // acts on the display, not on the marks.
  EXPECT_EQ(Bande(M, *t), nullptr);

  MaillagesTapes m;
  t->Ajouter_points_marquage(m.L, false, {9, 9, 9}, "L-ident", 2);
  EXPECT_EQ(m.a.noeuds_internes_count(), 0);
  EXPECT_EQ(m.a.f_mailles_internes.Count(), 0);

  // The line has three points and three nodes are expected, so the point (9, 9, 9) passed in the
  // call adds no node of its own.
  t->Ajouter_points_marquage(m.L, false, {9, 9, 9}, "L-ident", 3);
  for (t_3dAdevelopper* a : {&m.a, &m.b}) {
    ASSERT_EQ(a->noeuds_internes_count(), 3);
    ExpectNear(a->f_noeuds_internes.get_element(1), {0.5f, 0.1f, 0}, 1e-7);
    ExpectNear(a->f_normales_noeuds_internes.get_element(1), {0, 1, 0}, 1e-7);
    ASSERT_EQ(a->f_mailles_internes.Count(), 1);
    const t_liste_Infopoint& ligne = *a->f_mailles_internes.GetMaille(0);
    ASSERT_EQ(ligne.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
      // The numbers index the mesh's own internal nodes. The mesh was empty, so they start at 0.
      EXPECT_EQ(ligne.get_element(i).numero, i);
      EXPECT_EQ(ligne.get_element(i).tipePt, 3);
      // The pass number travels in this float field of each point: f_idPass = 7 comes out as 7.0.
      EXPECT_EQ(ligne.get_element(i).ecartFibreAv, 7.0f);
    }
    // The name, section, colour and width lists run parallel to the internal lines, so index 0 in
    // each describes the line just read.
    EXPECT_EQ(a->f_Ident_Mailles_internes[0], "L-ident");
    EXPECT_EQ(a->f_idSection_mailles_internes.get_valeur(0), 3);
    EXPECT_EQ(a->f_couleur_mailles_internes.GET_valeur(0), (t_coulRGB{255, 0, 0}));
    EXPECT_FLOAT_EQ(a->f_width_mailles_internes.GET_valeur(0), 0.1f);
  }
}

TEST(MarquesTape, TapeWithoutScriptMarksNothing) {
  // The line is valid and the type is 3, so the missing script alone keeps the meshes empty.
  auto t = TapeSur(nullptr, {{0, 0, 0}, {1, 0, 0}});
  MaillagesTapes m;
  t->Ajouter_points_marquage(m.L, false, {0, 0, 0}, "x", 3);
  EXPECT_EQ(m.a.noeuds_internes_count(), 0);
  EXPECT_EQ(m.a.f_mailles_internes.Count(), 0);
}

// ---- Centre lines

constexpr float kRayon = 3, kHauteur = 8;

testsupport::SailDesign CylindreDesign() {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  // The corners stand at angles 0 and 90 degrees, at heights 0 and 8. They must match the radius
  // and height given to the test mould in ZoneTapes::Cylindre, or the sail and its mould would not
  // coincide.
  d.triangle = {{kRayon, 0, 0}, {kRayon, 0, kHauteur}, {0, kRayon, 0}, {0, kRayon, kHauteur}};
  return d;
}

// The angle is in radians around the z axis. The sail covers 0 to about 1.571, so Cyl(1.9, z) has
// the right radius but lies past its edge.
t_vect3 Cyl(double a, double z) { return {float(kRayon * std::cos(a)), float(kRayon * std::sin(a)), float(z)}; }

testsupport::OptionsSurfaceTest GrilleTapes(int32_t n = 13, int32_t patchs = 4) {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = patchs;
  o.nS = o.nT = n;
  return o;
}

// A sail with its test mould and the root zone of its cutting plan.
struct ZoneTapes {
  // The plan is built from this sail, so the sail comes first in the struct: it is constructed
  // before the plan and destroyed after it.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  // Borrowed from the plan's zone tree, so it is valid only as long as plan is.
  t_arbre_zones* zone = nullptr;
  explicit ZoneTapes(const testsupport::SailDesign& design, testsupport::FonctionSurface f = {},
                     testsupport::OptionsSurfaceTest o = GrilleTapes())
      : sail(design, std::move(f), o) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  static ZoneTapes Cylindre() { return ZoneTapes(CylindreDesign(), testsupport::Cylindre(kHauteur, kRayon)); }
};

// Sets the ends, their normals and the flags, and leaves the centre line empty for
// CalculerLignesCentralesTapes to fill. No script is attached: the centre line tests get their
// lines without one.
std::unique_ptr<t_tape> TapeEntre(const t_vect3& A, const t_vect3& B, bool surA, bool surB,
                                  const t_vect3& nA = {0, 0, 1}, const t_vect3& nB = {0, 0, 1}) {
  auto t = std::make_unique<t_tape>();
  t->f_Pt1 = A, t->f_Pt2 = B;
  t->f_NormalePt1 = nA, t->f_NormalePt2 = nB;
  t->f_Pt1IniOnMould = surA, t->f_Pt2IniOnMould = surB;
  return t;
}

// The comparisons are exact, because the ends and their normals must come back as they were given,
// not projected or recomputed. A failed ASSERT leaves this helper but not the calling test, so a
// caller that indexes inner points needs its own count check.
void ExpectExtremites(const t_tape& t) {
  const t_polygone_3d& L = t.polyPointsLigneCentrale();
  const t_polygone_3d& N = t.polyNormalesPointsLigneCentrale();
  ASSERT_GE(L.Count(), 2);
  ASSERT_EQ(N.Count(), L.Count());
  EXPECT_EQ(L.premier(), t.f_Pt1);
  EXPECT_EQ(L.dernier(), t.f_Pt2);
  EXPECT_EQ(N.premier(), t.f_NormalePt1);
  EXPECT_EQ(N.dernier(), t.f_NormalePt2);
}

TEST(LignesCentrales, FlatSailAndEndsOffTheSurfaceGiveTheSegment) {
  ZoneTapes flat(testsupport::FlatSailDesign());
  ZoneTapes cyl = ZoneTapes::Cylindre();
  struct Cas {
    const char* quoi;
    ZoneTapes* z;
    bool plate;
    t_vect3 A, B;
    bool surA, surB;
  };
  // The two cases reach the segment for different reasons. On the flat sail both ends are flagged
  // on the surface and the plate argument decides; on the cylinder the cleared flags decide.
  const Cas cas[] = {
      {"flat sail", &flat, true, {-1, 2, 0}, {-3, 5, 0}, true, true},
      {"both ends off the cylinder", &cyl, false, {5, 5, 1}, {6, 6, 2}, false, false},
  };
  for (const Cas& c : cas) {
    t_liste_tape l;
    // The two normals are unit vectors that differ from each other and from the default (0, 0, 1),
    // so a swapped or defaulted normal would be noticed.
    l.ajouter(TapeEntre(c.A, c.B, c.surA, c.surB, {0.6f, 0.8f, 0}, {0, 0.6f, 0.8f}));
    // An old line is replaced.
    l.get_tape(0)->f_polyPointsLigneCentrale->AssignValues({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
    CalculerLignesCentralesTapes(l, c.plate, c.z->sail.voile.get(), *c.z->zone);
    const t_tape& t = *l.get_tape(0);
    EXPECT_EQ(t.polyPointsLigneCentrale().Count(), 2) << c.quoi;
    ExpectExtremites(t);
  }
}

TEST(LignesCentrales, BothEndsOnTheCylinderFollowTheHelix) {
  ZoneTapes z = ZoneTapes::Cylindre();
  const double a1 = 0.2, z1 = 1, a2 = 1.3, z2 = 6.5;
  t_liste_tape l;
  // The normals given here are not the radial ones at these angles. They must still come back at
  // the two ends, which is why the radial check further down skips the first and last points.
  l.ajouter(TapeEntre(Cyl(a1, z1), Cyl(a2, z2), true, true, {1, 0, 0}, {0, 1, 0}));
  CalculerLignesCentralesTapes(l, false, z.sail.voile.get(), *z.zone);
  const t_tape& t = *l.get_tape(0);
  ExpectExtremites(t);
  // Unrolled, the cylinder is flat and the shortest path is a straight line: 3 x 1.1 = 3.3 around
  // and 5.5 up give 6.414. The straight chord through space is about 6.331, 1.3 % shorter, so the
  // 0.5 % tolerance tells the two apart.
  const double helice = std::hypot(kRayon * (a2 - a1), z2 - z1);
  EXPECT_GT(t.polyPointsLigneCentrale().Count(), 5);
  EXPECT_NEAR(t.polyPointsLigneCentrale().longueur_dev(), helice, 0.005 * helice);
  // Inner normals are those of the crossed facets: radial, within the facets' turn.
  const t_polygone_3d& N = t.polyNormalesPointsLigneCentrale();
  const t_polygone_3d& L = t.polyPointsLigneCentrale();
  for (int32_t i = 1; i + 1 < L.Count(); ++i) {
    const t_vect3 P = L.get_element(i), n = N.get_element(i);
    const double r = std::hypot(P[0], P[1]);
    // The absolute value accepts normals pointing inward or outward. A tolerance of 0.01 on the
    // cosine allows about 8 degrees from the radial direction.
    EXPECT_NEAR(std::fabs(n[0] * P[0] / r + n[1] * P[1] / r), 1.0, 0.01) << i;
  }
}

TEST(LignesCentrales, OnlyTheSecondEndOnTheSurfaceGivesTheSliceReversed) {
  ZoneTapes z = ZoneTapes::Cylindre();
  // The first end lies past the quarter cylinder's leech, the second on it; the slice
  // runs in the plane z = 4.1 (between rows of the grid) that holds the second end's normal.
  const t_vect3 A = Cyl(1.9, 4.1), B = Cyl(0.5, 4.1);
  t_liste_tape l;
  l.ajouter(TapeEntre(A, B, false, true, {0, 0, 1}, {float(std::cos(0.5)), float(std::sin(0.5)), 0}));
  CalculerLignesCentralesTapes(l, false, z.sail.voile.get(), *z.zone);
  const t_tape& t = *l.get_tape(0);
  ExpectExtremites(t);
  const t_polygone_3d& L = t.polyPointsLigneCentrale();
  // More than three points means at least two inner ones, so indices 1 and Count() - 2 differ in
  // the angle comparison at the end.
  ASSERT_GT(L.Count(), 3);
  // From the second end toward the first, the inner points lie on the arc.
  for (int32_t i = 1; i + 1 < L.Count(); ++i) {
    const t_vect3 P = L.get_element(i);
    // The points lie on flat facets, slightly inside the true arc between their vertices, hence a
    // looser tolerance here than on the height, which the cutting plane fixes.
    EXPECT_NEAR(std::hypot(P[0], P[1]), kRayon, 0.02) << i;
    EXPECT_NEAR(P[2], 4.1, 1e-4) << i;
  }
  // Reversed: the angle grows from the second end back to the first.
  EXPECT_GT(std::atan2(L.get_element(1)[1], L.get_element(1)[0]),
            std::atan2(L.get_element(L.Count() - 2)[1], L.get_element(L.Count() - 2)[0]));
}

TEST(LignesCentrales, EndsFlaggedOnTheSurfaceButOffItStillGiveTheSegment) {
  // No geodesic can be made: the padded line runs from end to end.
  ZoneTapes z = ZoneTapes::Cylindre();
  t_liste_tape l;
  // Two ends flagged on the surface and one end alone take different ways to the line, so both are
  // tried. The loop checks the ends and their normals but not the number of points.
  l.ajouter(TapeEntre({40, 40, 40}, {50, -40, 60}, true, true));
  l.ajouter(TapeEntre({40, 40, 40}, {50, -40, 60}, true, false));
  CalculerLignesCentralesTapes(l, false, z.sail.voile.get(), *z.zone);
  for (int32_t i = 0; i < 2; ++i) {
    const t_tape& t = *l.get_tape(i);
    ExpectExtremites(t);
  }
}

TEST(LignesCentrales, EndCleanUpDropsStrayPointsThatTurn) {
  struct Cas {
    const char* quoi;
    double angleDeg;  // turn at the point next to an end
    bool garde;
  };
  const Cas cas[] = {{"30 degrees", 30, false}, {"5 degrees", 5, true}};
  for (const Cas& c : cas) {
    // A line from (0, 0, 0) to (10, 0, 0) with a point 1/100 of its length from one end.
    const double a = c.angleDeg * 3.14159265358979 / 180;
    const float d = 0.1f;
    // The stray point is tried next to each end, since the clean-up has to work from both sides of
    // the line.
    for (bool debut : {true, false}) {
      std::vector<t_vect3> P = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
      // The stray point lies d from its end, off the line so that the line turns by about a there.
      if (debut) P.insert(P.begin() + 1, {float(d * std::cos(a)), float(d * std::sin(a)), 0});
      else P.insert(P.end() - 1, {float(10 - d * std::cos(a)), float(d * std::sin(a)), 0});
      t_polygone_3d L, N;
      L.AssignValues(P);
      // One normal per point: the clean-up must remove the normal along with its point, which the
      // equal counts check.
      N.AssignValues(std::vector<t_vect3>(P.size(), t_vect3{0, 0, 1}));
      NettoyerExtremitesLigneCentrale(L, N, {0, 0, 0}, {10, 0, 0});
      EXPECT_EQ(L.Count(), c.garde ? 4 : 3) << c.quoi << (debut ? " at the start" : " at the end");
      EXPECT_EQ(N.Count(), L.Count());
    }
  }
}

// ---- Named marking node

TEST(NoeudMarquageSurface, OnTheSurfaceWithTheTriangleNormalElseWhereItIs) {
  ZoneTapes z = ZoneTapes::Cylindre();
  MaillagesTapes m;
  // Half a metre outside the cylinder: brought onto it along its local normal.
  const t_vect3 dessus{float(3.5 * std::cos(0.7)), float(3.5 * std::sin(0.7)), 4};
  zone_fibres::AjouterNoeudMarquageSurface(*z.zone, m.L, 0, "Dessus", dessus);
  // No surface of the zone's kind to land on: it stays where it is with the reference
  // plane's normal.
  const t_vect3 loin{-40, -40, 30};
  // Changed between the two calls, so it acts on the second node only. Set earlier, it would also
  // keep the first node from landing on the cylinder.
  z.zone->f_reglages.f_SurfaceReferenceType = 1;
  zone_fibres::AjouterNoeudMarquageSurface(*z.zone, m.L, 0, "Loin", loin);

  ASSERT_EQ(m.a.noeuds_internes_count(), 2);
  const t_vect3 S = m.a.f_noeuds_internes.get_element(0), nS = m.a.f_normales_noeuds_internes.get_element(0);
  EXPECT_NEAR(std::hypot(S[0], S[1]), kRayon, 0.01);
  EXPECT_NEAR(S[2], 4, 0.01);
  EXPECT_NEAR(std::fabs(nS[0] * std::cos(0.7) + nS[1] * std::sin(0.7)), 1.0, 0.01);
  // Exact equality: a node that finds no surface keeps its given coordinates untouched.
  EXPECT_EQ(m.a.f_noeuds_internes.get_element(1), loin);
  ExpectNear(m.a.f_normales_noeuds_internes.get_element(1), z.zone->contour()->PlanRef_Normale(), 1e-7);

  ASSERT_EQ(m.a.f_mailles_internes.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const t_liste_Infopoint& ligne = *m.a.f_mailles_internes.GetMaille(i);
    // A marking node is stored as a line of a single point, so its name, colour and width sit in
    // the per-line lists at the same index.
    ASSERT_EQ(ligne.Count(), 1);
    // The node number is renumbered onto the mesh's own last node.
    EXPECT_EQ(ligne.get_element(0), (t_infoPoint{i, 3, 0, 0, 0, 0}));
    EXPECT_EQ(m.a.f_couleur_mailles_internes.GET_valeur(i), (t_coulRGB{0, 0, 0}));
    EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.GET_valeur(i), -10);
    EXPECT_FLOAT_EQ(m.a.f_width_mailles_internes.GET_valeur(i), 0);
    EXPECT_EQ(m.a.f_idSection_mailles_internes.get_valeur(i), -1);
  }
  EXPECT_EQ(m.a.f_Ident_Mailles_internes[0], "Dessus");
  EXPECT_EQ(m.a.f_Ident_Mailles_internes[1], "Loin");
}

// ---- Tapes of a plan's display

TEST(AffichageTapes, FibrePlanShowsItsZonesTapesMovedByTheirLayer) {
  struct Cas {
    bool eclatement;
    float attendu;  // along the mean normal
  };
  // The first tape has step 1 and the explode factor is 0.01, so it moves by (1 + 1) x 0.01 = 0.02
  // along the mean normal. With the explode off, the same layer and factor give 0.
  for (const Cas& c : {Cas{true, 0.02f}, Cas{false, 0}}) {
    zone_plate_fixture::ZonePlate p(3);
    // The explode settings must be in place before maillage_tapes() builds the strips.
    p.plan->SetEclatementTapes(c.eclatement);
    p.plan->SetFactEclatementTapes(0.01f);
    ScriptTape couche1("L1|1"), sansPas("L2");
    p.zone->Liste_tape()->ajouter(TapeSur(&couche1, {{-1, 2, 0}, {-2, 3, 0}}));
    p.zone->Liste_tape()->ajouter(TapeSur(&sansPas, {{-1, 4, 0}, {-2, 5, 0}}));
    t_elt3d_complexe* M = p.plan->maillage_tapes();
    ASSERT_EQ(M->NbEnfants(), 2);
    const t_vect3 n = p.zone->contour()->Normale_Moyenne();
    auto* f = dynamic_cast<t_3dFilaire*>(M->Enfant(0));
    ASSERT_NE(f, nullptr);
    const t_vect3 P0 = f->f_Noeuds.get_element(0);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(P0[k], (t_vect3{-1, 2, 0})[k] + c.attendu * n[k], 1e-6) << k;
    // Without a step (-1) the second does not move.
    ExpectNear(dynamic_cast<t_3dFilaire*>(M->Enfant(1))->f_Noeuds.get_element(0), {-1, 4, 0}, 1e-7);
  }
}

}  // namespace tapes_test
