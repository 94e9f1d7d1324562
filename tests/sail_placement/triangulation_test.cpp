// The sail geometry base: state at creation, computation on demand, copies, the final
// check of a computation, the generic placement and the boat's geometry list.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "placement_fixtures.h"
#include "platform/exceptions.h"
#include "sail_placement/liste_triangu.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "support/scripted_dialogs.h"

namespace triangulation_test {

using namespace placementtest;

namespace {

// The value-initialised triangle, with each corner at the origin, that a geometry holds before its
// first computation.
const t_triangle kZero{};
// Fallback given to ConclureCalcul for both the corners and the anchorages. Its 20 by 20 size
// differs from the 5 by 2 default of f_resultat, so a test can tell which of the two ended up
// stored.
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

// Identifiers of destroyed geometries in order of destruction. It is shared by the whole program,
// so the list tests clear it in SetUp before relying on its contents.
std::vector<std::string> g_liberes;

// A kind that counts its computations and gives a set triangle.
class t_triCompteur : public t_triangulation {
public:
  // Counts real passes only: the increment sits after the f_calcul_ok test, so a call on an
  // up-to-date geometry leaves it alone.
  int32_t f_calculs = 0;
  t_triangle f_resultat{{0, 0, 0}, {0, 5, 0}, {-2, 0, 0}, {-2, 5, 0}};

  // The name goes into both the block and the identifier: the copy test reads the first, the
  // destructor logs the second.
  explicit t_triCompteur(const std::string& nom = "") {
    f_pTri = std::make_unique<t_pElt>();
    f_pTri->nom = nom;
    f_identificateur = nom;
  }
  // Unnamed geometries stay out of the log, so only tests that give a name have to reckon with it.
  ~t_triCompteur() override {
    if (!f_identificateur.empty()) g_liberes.push_back(f_identificateur);
  }

  // Corners and anchorages are stored before ConclureCalcul, which checks them and may put the
  // fallback in their place. The flag is set even after a failed check, so a bad input is computed
  // and reported once rather than at each read.
  void calculer_triangulation() override {
    if (f_calcul_ok) return;
    ++f_calculs;
    SetTriangle(f_resultat.amure, f_resultat.drisse, f_resultat.corne, f_resultat.ecoute);
    SetAncragesTri(f_resultat.amure, f_resultat.drisse, f_resultat.corne, f_resultat.ecoute);
    ConclureCalcul(true, kSecours, kSecours, "Test geometry calculation error; invalid input.");
    f_calcul_ok = true;
  }
  bool PositionnerSurSupport() override { return false; }
  void UpdateAngleTetiere(float) override {}
  void GetInfosTetieres(float& l, float& a, float& t) override { l = a = t = 0; }
  // Only what copie carries over reaches the new object. f_resultat and f_calculs belong to this
  // class, which adds no copie of its own, so they start at their defaults in the copy.
  std::unique_ptr<t_element3D> get_copy() const override {
    auto copie = std::make_unique<t_triCompteur>();
    copie->copie(*this);
    return copie;
  }
};

// ---- State and computation on demand

TEST(Triangulation, StateAtCreation) {
  t_triCompteur geo;
  EXPECT_EQ(geo.f_genre, "Triangulation");
  EXPECT_EQ(geo.angleBo(), 0);
  EXPECT_TRUE(geo.NomTypeTriangulation().empty());
  EXPECT_TRUE(geo.f_positionnementGlobal);
  EXPECT_TRUE(geo.f_trianguValide);
  EXPECT_FALSE(geo.initOk());
  EXPECT_EQ(geo.polyCintreMat().Count(), 0);
  EXPECT_EQ(geo.basePataras(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(geo.repInfosMatPataras(), mat44_identite);
  EXPECT_EQ(geo.pTri(), geo.GetPElt());
  // Reading the triangle as it stands computes nothing.
  EXPECT_EQ(geo.tri_Avant_Calcul(), kZero);
  EXPECT_EQ(geo.f_calculs, 0);
}

// Two reads in a row must cost one computation, and a read after invalider3D exactly one more,
// giving counts of 1 and then 2 for each reader.
TEST(Triangulation, EveryReaderComputesOnceWhenStale) {
  using Lecteur = std::function<void(t_triangulation&)>;
  // The returned values are dropped on purpose; only the effect on f_calculs matters here.
  const std::vector<std::pair<const char*, Lecteur>> lecteurs = {
      {"Triangle", [](t_triangulation& g) { g.Triangle(); }},
      {"GetTriangle", [](t_triangulation& g) { g.GetTriangle(); }},
      {"Amure", [](t_triangulation& g) { g.Amure(); }},
      {"Drisse", [](t_triangulation& g) { g.Drisse(); }},
      {"Ecoute", [](t_triangulation& g) { g.Ecoute(); }},
      {"Corne", [](t_triangulation& g) { g.Corne(); }},
      {"AncrageAmure", [](t_triangulation& g) { g.AncrageAmure(); }},
      {"AncrageDrisse", [](t_triangulation& g) { g.AncrageDrisse(); }},
      {"AncrageEcoute", [](t_triangulation& g) { g.AncrageEcoute(); }},
      {"AncrageCorne", [](t_triangulation& g) { g.AncrageCorne(); }},
      {"TrianguValide", [](t_triangulation& g) { g.TrianguValide(); }},
  };
  for (const auto& [nom, lire] : lecteurs) {
    SCOPED_TRACE(nom);
    // A new geometry for each reader, so that one reader's computation cannot hide that another
    // fails to start its own.
    t_triCompteur geo;
    lire(geo);
    lire(geo);
    EXPECT_EQ(geo.f_calculs, 1);
    geo.invalider3D();
    EXPECT_FALSE(geo.initOk());
    lire(geo);
    EXPECT_EQ(geo.f_calculs, 2);
  }
}

TEST(Triangulation, ReadersGiveTheStoredCornersAndAnchorages) {
  t_triCompteur geo;
  // Four different x values expose a reader that returns the wrong corner. The third point of the
  // braces comes back from Ecoute and the fourth from Corne.
  geo.f_resultat = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(geo.Triangle(), geo.f_resultat);
  EXPECT_EQ(geo.Amure(), (t_vect3{1, 0, 0}));
  EXPECT_EQ(geo.Drisse(), (t_vect3{2, 0, 0}));
  EXPECT_EQ(geo.Ecoute(), (t_vect3{3, 0, 0}));
  EXPECT_EQ(geo.Corne(), (t_vect3{4, 0, 0}));
  EXPECT_EQ(geo.AncrageAmure(), (t_vect3{1, 0, 0}));
  EXPECT_EQ(geo.AncrageDrisse(), (t_vect3{2, 0, 0}));
  EXPECT_EQ(geo.AncrageEcoute(), (t_vect3{3, 0, 0}));
  EXPECT_EQ(geo.AncrageCorne(), (t_vect3{4, 0, 0}));
}

// One bad coordinate in a single corner is enough to replace the whole triangle and its anchorages
// by the fallback. The three cases put a NaN, a positive and a negative infinity on different
// axes.
TEST(Triangulation, NonFinitePointsEndTheComputationInvalid) {
  testsupport::ScriptedDialogs dialogues;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const t_vect3& mauvais : {t_vect3{nan, 0, 0}, t_vect3{0, inf, 0}, t_vect3{0, 0, -inf}}) {
    // The recorded texts are emptied for each case, because the check below wants exactly one
    // message despite the three reads before it.
    dialogues.clear();
    t_triCompteur geo;
    geo.f_resultat.corne = mauvais;
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(geo.Triangle(), kSecours);
    EXPECT_EQ(geo.AncrageCorne(), kSecours.corne);
    EXPECT_EQ(dialogues.texts(),
              std::vector<std::string>{"Test geometry calculation error; invalid input."});
  }
}

TEST(Triangulation, ACopyStartsStaleAndComputesTheSameTriangle) {
  t_triCompteur source("SOURCE");
  source.f_resultat = {{0, 0, 0}, {0, 7, 0}, {-3, 0, 0}, {-2.5f, 7, 0.5f}};
  source.SetAngleBo(0.25f);
  source.f_NomTypeTriangulation = "Test geometry";
  source.SetBasePataras({1, 2, 3});
  t_mat44 rep;
  MatriceTranslation44({4, 5, 6}, rep);
  source.SetRepInfosMatPataras(rep);
  source.polyCintreMat().ajouter({1, 1, 1});
  // The source is computed before it is copied, so a stale copy shows that the up-to-date state is
  // not inherited.
  source.Triangle();

  auto element = source.get_copy();
  auto& copie = dynamic_cast<t_triCompteur&>(*element);
  // Set by hand because get_copy leaves this test field at its default; without it the two
  // triangles would differ after computation.
  copie.f_resultat = source.f_resultat;
  EXPECT_FALSE(copie.initOk());
  EXPECT_EQ(copie.f_calculs, 0);
  // The stored corners do come across although the copy is stale; tri_Avant_Calcul reads them
  // without starting a computation.
  EXPECT_EQ(copie.tri_Avant_Calcul(), source.tri_Avant_Calcul());
  EXPECT_NE(copie.pTri(), source.pTri());
  EXPECT_EQ(copie.pTri()->nom, "SOURCE");
  EXPECT_EQ(copie.angleBo(), 0.25f);
  EXPECT_EQ(copie.NomTypeTriangulation(), "Test geometry");
  EXPECT_EQ(copie.basePataras(), (t_vect3{1, 2, 3}));
  EXPECT_EQ(copie.repInfosMatPataras(), rep);
  ASSERT_EQ(copie.polyCintreMat().Count(), 1);
  EXPECT_NE(&copie.polyCintreMat(), &source.polyCintreMat());
  EXPECT_TRUE(copie.f_positionnementGlobal);
  EXPECT_EQ(copie.Triangle(), source.Triangle());
  EXPECT_EQ(copie.f_calculs, 1);
  // Keeps the copy's destruction out of g_liberes.
  copie.f_identificateur.clear();
}

// ---- Generic placement

TEST(Triangulation, InitPositionTurnsAboutTheLuffThroughTheLocalOrigin) {
  // A quarter turn about y moves x onto z: the tack at x = 1 lands at z = 1 or -1, and the clew at
  // x = -2 lands twice as far on the other side. With an axis through the tack, the tack would
  // have stayed at x = 1.
  t_triCompteur geo;
  geo.f_resultat = {{1, 0, 0}, {1, 5, 0}, {-2, 0, 0}, {-2, 5, 0}};
  geo.SetAngleBo(float(std::numbers::pi / 2));
  geo.initPosition();
  // The axis is y through the origin, not through the tack.
  EXPECT_TRUE(PointsProches(placer(geo.f_position, {0, 3, 0}), {0, 3, 0}, 1e-6f));
  const t_vect3 amure = placer(geo.f_position, geo.Amure());
  EXPECT_NEAR(amure[0], 0, 1e-6);
  // The absolute value leaves the sense of rotation open; the last check ties the clew to
  // whichever side the tack took.
  EXPECT_NEAR(std::fabs(amure[2]), 1, 1e-6);
  const t_vect3 ecoute = placer(geo.f_position, geo.Ecoute());
  EXPECT_NEAR(ecoute[0], 0, 1e-6);
  EXPECT_NEAR(ecoute[2], -2 * amure[2], 1e-6);
}

TEST(Triangulation, InitPositionStartsFromTheBlockPlacement) {
  // The foot angle stays at 0, so the block's own translation and rotation are all that f_position
  // may contain.
  t_triCompteur geo;
  geo.pTri()->posi = {1, 2, 3};
  geo.pTri()->angles = {0.1f, 0.2f, 0.3f};
  t_mat44 attendu;
  MatriceTransformation44({0.1f, 0.2f, 0.3f}, {1, 2, 3}, 1, attendu);
  geo.initPosition();
  EXPECT_EQ(geo.f_position, attendu);
}

// The group is shifted by 10 along x, so its frame would show as x = 11 instead of the block's 1
// if it were applied.
TEST(Triangulation, InitPositionWithoutGlobalPlacementIgnoresTheSceneFrame) {
  t_elt3d_complexe scene;
  auto groupe = std::make_unique<t_repere_cplx>();
  groupe->f_translation = {10, 0, 0};
  auto* g = groupe.get();
  scene.ajouter_element(std::move(groupe));
  auto element = std::make_unique<t_triCompteur>();
  // A plain pointer is kept because ownership passes to the group just below, and the scene frees
  // the geometry.
  auto* geo = element.get();
  g->ajouter_element(std::move(element));
  scene.reassigne_scene(&scene);

  geo->pTri()->posi = {1, 2, 3};
  geo->f_positionnementGlobal = false;
  geo->initPosition();
  t_mat44 attendu;
  MatriceTransformation44({0, 0, 0}, {1, 2, 3}, 1, attendu);
  EXPECT_EQ(geo->f_position, attendu);
}

// Without a scene the foot angle is ignored and nothing is computed, although the angle is already
// 0.5. The same call with a scene computes once and turns the geometry.
TEST(Triangulation, ReInitFromParamsPlacesOnlyWithAScene) {
  t_triCompteur geo;
  geo.pTri()->posi = {1, 0, 0};
  geo.SetAngleBo(0.5f);
  geo.ReInitFromParams(false);
  t_mat44 bloc;
  MatriceTransformation44({0, 0, 0}, {1, 0, 0}, 1, bloc);
  EXPECT_EQ(geo.f_position, bloc);
  EXPECT_EQ(geo.f_calculs, 0);

  t_elt3d_complexe scene;
  geo.reassigne_scene(&scene);
  geo.ReInitFromParams(false);
  EXPECT_NE(geo.f_position, bloc);  // turned by the foot angle
  EXPECT_EQ(geo.f_calculs, 1);
  // The scene is declared after geo and is therefore destroyed first, so geo is detached while the
  // scene still exists.
  geo.reassigne_scene(nullptr);
}

// ---- The boat's list

class ListeTriangu : public ::testing::Test {
protected:
  void SetUp() override { g_liberes.clear(); }
  static std::unique_ptr<t_triangulation> geo(const std::string& nom) {
    return std::make_unique<t_triCompteur>(nom);
  }
};

// The search gives the lowest matching index, and the accented letter must fold as well. Clearing
// slot 0 keeps the later indices in place, so the same name is then found at 2.
TEST_F(ListeTriangu, IndexNomTrianguIgnoresCaseAndSkipsEmptySlots) {
  t_liste_triangu liste;
  liste.ajouter(geo("GénoisA"));
  liste.ajouter(geo("Main"));
  liste.ajouter(geo("génoisa"));
  EXPECT_EQ(liste.IndexNomTriangu("GÉNOISA"), 0);
  EXPECT_EQ(liste.IndexNomTriangu("main"), 1);
  EXPECT_EQ(liste.IndexNomTriangu("Jib"), -1);

  t_triangulation* premier = liste.get_element(0);
  liste.SetElemToNil(0);
  EXPECT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.get_element(0), nullptr);
  EXPECT_TRUE(g_liberes.empty());  // the other owner frees it
  EXPECT_EQ(liste.IndexNomTriangu("GÉNOISA"), 2);
  // SetElemToNil gave up the pointer without freeing it, which leaves the deletion to the test.
  delete premier;
}

TEST_F(ListeTriangu, SetElemToNilOutsideTheListDoesNothing) {
  t_liste_triangu liste;
  liste.ajouter(geo("A"));
  liste.SetElemToNil(-1);
  // With one element, index 1 is the first one past the end.
  liste.SetElemToNil(1);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_NE(liste.get_element(0), nullptr);
}

TEST_F(ListeTriangu, SetElementAppendsPastTheEndAndReplacesInside) {
  t_liste_triangu liste;
  liste.ajouter(geo("A"));
  liste.ajouter(geo("B"));
  // Index 7 on a list of two appends at index 2 and leaves no empty slots in between.
  liste.set_element(7, geo("C"));
  ASSERT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.get_element(2)->GetIdentificateur(), "C");

  // Replacing inside the list frees the former occupant at once, and only that one.
  liste.set_element(1, geo("D"));
  EXPECT_EQ(g_liberes, std::vector<std::string>{"B"});
  EXPECT_EQ(liste.get_element(1)->GetIdentificateur(), "D");
  EXPECT_EQ(liste.Count(), 3);
}

TEST_F(ListeTriangu, RemovingFreesAndEmptyingFreesLastFirst) {
  t_liste_triangu liste;
  for (const char* nom : {"A", "B", "C", "D"}) liste.ajouter(geo(nom));
  liste.supprimer_element(1);
  EXPECT_EQ(g_liberes, std::vector<std::string>{"B"});
  ASSERT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.get_element(1)->GetIdentificateur(), "C");
  // Three elements remain, so 3 is just past the end. Unlike SetElemToNil, removal and reading
  // raise an error for a bad index.
  EXPECT_THROW(liste.supprimer_element(3), EListError);
  EXPECT_THROW(liste.get_element(-1), EListError);

  // A, C and D are left, and they are freed as D, C, A after the B already logged.
  liste.vider();
  EXPECT_EQ(g_liberes, (std::vector<std::string>{"B", "D", "C", "A"}));
  EXPECT_EQ(liste.Count(), 0);
}

TEST_F(ListeTriangu, EmptyingWithoutFreeingLeavesTheGeometriesToTheirOwner) {
  std::vector<std::unique_ptr<t_triangulation>> arbre;
  {
    t_liste_triangu liste;
    for (const char* nom : {"A", "B"}) {
      arbre.push_back(geo(nom));
      // The same object now has two owners: the list must be emptied without freeing before it
      // goes out of scope, or each geometry would be deleted twice.
      liste.ajouter(std::unique_ptr<t_triangulation>(arbre.back().get()));
    }
    liste.vider_sans_detruire();
    EXPECT_EQ(liste.Count(), 0);
  }
  // Checked after the list itself is gone, so its destructor is covered too.
  EXPECT_TRUE(g_liberes.empty());
  arbre.clear();
  EXPECT_EQ(g_liberes.size(), 2u);
}

TEST_F(ListeTriangu, DestroyingTheListFreesItsGeometries) {
  {
    t_liste_triangu liste;
    liste.ajouter(geo("A"));
    // A null slot in the middle must neither stop the destruction nor add to the log.
    liste.ajouter(nullptr);
    liste.ajouter(geo("B"));
  }
  EXPECT_EQ(g_liberes, (std::vector<std::string>{"B", "A"}));
}

}  // namespace

}  // namespace triangulation_test
