// The boat's rig and sail lists: the geometry search order and the renumbering of the
// sails' associations, removing rig elements, the rig built from DES lines, the name
// lists, the sail finder and the owning lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail_placement/support_triangu.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace bateau_test {

using namespace testboat;
using Noms = std::vector<std::string>;

constexpr t_triangle kTri{{0, 0, 0}, {-0.5f, 10, 0}, {-4, 0, 0}, {-1, 9.5f, 0}};

// Hands the element to the group, which owns it, and returns a raw pointer for comparisons. The
// boat's geometry list does not know the new element until it is rebuilt, so a test that needs it
// there calls finirRig afterwards.
t_TriangulationTest* ajouterGeo(t_elt3d_complexe& p_groupe, const std::string& p_genre, const std::string& p_nom) {
  auto g = std::make_unique<t_TriangulationTest>(p_genre, kTri);
  g->f_identificateur = p_nom;
  t_TriangulationTest* p = g.get();
  p_groupe.ajouter_element(std::move(g));
  return p;
}

// A copy of the list as raw pointers, so that order and identity can be compared in a single
// expectation and a failure shows the whole list.
std::vector<t_triangulation*> geometries(const t_bateau& b) {
  std::vector<t_triangulation*> r;
  for (int32_t i = 0; i < b.liste_triangu().Count(); ++i) r.push_back(b.liste_triangu().get_element(i));
  return r;
}

class Bateau : public ::testing::Test {
protected:
  t_elt3d_complexe& rig() { return *bateau_.Rig(); }
  // Has to run after the last element is added: the scene is passed down the complete tree first,
  // then the geometry list is rebuilt from it, which is also the moment the sails' indices are
  // renumbered.
  void finirRig() {
    rig().reassigne_scene(&rig());
    bateau_.RetrouverTrianguFromRig();
  }
  t_elt_listeVoiles& voile(int32_t i) { return *bateau_.liste_voiles().get_element(i); }

  testsupport::ScriptedDialogs dialogues_;
  t_bateau bateau_;
};

// ---- Creation

TEST_F(Bateau, NewBoatHasAnEmptyRootWithTheSailFinderAsAnnex) {
  EXPECT_EQ(rig().f_identificateur, "ROOT");
  EXPECT_EQ(rig().NbEnfants(), 0);
  // The finder hangs on the root as its annex, and it reads the boat's own sail list. That link is
  // what lets a rig element refer to a sail by name although sails are not in the rig tree.
  EXPECT_EQ(rig().f_elementsAnnexes, bateau_.f_chercheurVoileSk.get());
  EXPECT_EQ(bateau_.f_chercheurVoileSk->f_liste_voiles, &bateau_.liste_voiles());
  EXPECT_TRUE(bateau_.recalculerAvantDessin());
  const int32_t i = bateau_.AjouterVoile(EntreeTest("MAIN", -1));
  EXPECT_EQ(i, 0);
  // The back pointer is set when the sail is added, not by the entry's constructor, which knows no
  // boat.
  EXPECT_EQ(voile(0).VoileSk->f_PointerBateau, &bateau_);
}

// ---- Search order and renumbering

TEST_F(Bateau, GeometriesAreListedKindByKindInTheFixedOrder) {
  t_TriangulationTest* A = ajouterGeo(rig(), "TRICORDES", "A");
  t_TriangulationTest* B = ajouterGeo(rig(), "TRIGE3", "B");
  t_TriangulationTest* C = ajouterGeo(rig(), "TRIGV3", "C");
  t_TriangulationTest* D = ajouterGeo(rig(), "TRIGE3", "D");
  // The sail is added while the geometry list is still empty. Index 2 has no old geometry to
  // follow, so the first rebuild leaves it alone and it then denotes the third geometry of the new
  // list.
  bateau_.AjouterVoile(EntreeTest("MAIN", 2));
  finirRig();
  // The kind decides first and the order of insertion second: both TRIGE3 come first, B before D,
  // then the TRIGV3, and last A, although A was added before the others.
  EXPECT_EQ(geometries(bateau_), (std::vector<t_triangulation*>{B, D, C, A}));
  EXPECT_EQ(voile(0).indiceTriBateau, 2);
  EXPECT_EQ(bateau_.liste_triangu().get_element(voile(0).indiceTriBateau), C);
}

TEST_F(Bateau, EveryKindOfTheOrderIsFoundEvenInsideGroups) {
  const Noms ordre{"TRIGE3", "TRISO3", "TRIGV3", "TRICORDES", "TRIANCRAGES", "TRIGE4",
                   "TRIGE5", "TRICORDESASY", "TRIWINDSURF", "TRIGE6", "TRIGV4", "TRIASY2"};
  auto groupe = std::make_unique<t_elt3d_complexe>();
  groupe->f_genre = "RIG";
  // Filled by position in the order, not by time of insertion. Index 11 is added first and index 0
  // last, with the odd ones in the group, so a list in insertion or tree order could not match.
  std::vector<t_triangulation*> attendu(ordre.size());
  // Added in reverse, half of them in a hidden group.
  for (size_t k = ordre.size(); k-- > 0;)
    attendu[k] = ajouterGeo(k % 2 ? *groupe : rig(), ordre[k], ordre[k]);
  // Being hidden concerns drawing; the search for geometries must still go into the group, or
  // sails would lose their geometry when it is hidden.
  groupe->f_aDessiner = false;
  t_elt3d_complexe* g = groupe.get();
  rig().ajouter_element(std::move(groupe));
  ajouterGeo(rig(), "CUBE", "not a geometry kind");
  finirRig();
  EXPECT_EQ(geometries(bateau_), attendu);
  // The group is found through its RIG kind and listed apart from the geometries, while the cube
  // appears in neither list.
  EXPECT_EQ(bateau_.listePtrRig(), (ElementRefs{g}));
}

TEST_F(Bateau, RebuildKeepsEachSailOnItsOwnGeometry) {
  t_TriangulationTest* C = ajouterGeo(rig(), "TRIGV3", "C");
  bateau_.AjouterVoile(EntreeTest("MAIN", 0));
  // Index 7 has no geometry behind it before or after the rebuild. There is nothing to follow, so
  // the number must be kept as stored instead of being reset or clamped.
  bateau_.AjouterVoile(EntreeTest("JIB", 7));  // stored index out of range
  finirRig();
  ASSERT_EQ(bateau_.liste_triangu().get_element(0), C);

  // The list goes from {C} to {B, C}. MAIN was on index 0, so it must be moved to 1 to stay on C;
  // keeping the number would silently put it on B.
  ajouterGeo(rig(), "TRIGE3", "B");  // comes first in the order
  finirRig();
  EXPECT_EQ(voile(0).indiceTriBateau, 1);
  EXPECT_EQ(bateau_.liste_triangu().get_element(1), C);
  EXPECT_EQ(voile(1).indiceTriBateau, 7);
}

// ---- Removing rig elements

TEST_F(Bateau, RemovingTheGeometryOfASailPutsItBackOnItsNativeGeometry) {
  auto groupe = std::make_unique<t_elt3d_complexe>();
  t_elt3d_complexe* g = groupe.get();
  t_TriangulationTest* B = ajouterGeo(*groupe, "TRIGE3", "B");
  rig().ajouter_element(std::move(groupe));
  t_TriangulationTest* C = ajouterGeo(rig(), "TRIGV3", "C");
  // The list will be B, C, so JIB at 0 is on the geometry about to be removed and MAIN at 1 is on
  // the one that stays.
  bateau_.AjouterVoile(EntreeTest("JIB", 0));
  bateau_.AjouterVoile(EntreeTest("MAIN", 1));
  finirRig();
  t_elt_listeVoiles& jib = voile(0);
  // A triangle and a native position set by hand make the return visible: after the removal the
  // sail must have both the shape and the placement of its native triangle.
  jib.VoileSk->skeleton()->SetTriangle(kTri);
  MatriceTranslation44({0, 0, 3}, jib.TriNative->f_position);

  // The return value is the direct parent, here the group, and not the root. The group itself
  // stays in the rig even though it is now empty.
  EXPECT_EQ(bateau_.RemoveElementFromRigAndReturnParent(B), g);
  EXPECT_EQ(g->NbEnfants(), 0);
  EXPECT_EQ(jib.indiceTriBateau, -1);
  EXPECT_TRUE(TrianglesProches(jib.VoileSk->skeleton()->GetTriangle(), jib.TriNative->GetTriangle(), 0));
  EXPECT_EQ(jib.VoileSk->GetPositionMaillage3dSansReCalcul(), jib.TriNative->f_position);
  // Removing B shifts C from index 1 to 0, and MAIN has to follow it.
  EXPECT_EQ(voile(1).indiceTriBateau, 0);
  EXPECT_EQ(geometries(bateau_), (std::vector<t_triangulation*>{C}));
}

TEST_F(Bateau, RemovingAGroupDropsTheSailsOfItsGeometries) {
  auto groupe = std::make_unique<t_elt3d_complexe>();
  groupe->f_genre = "RIG";
  t_elt3d_complexe* g = groupe.get();
  ajouterGeo(*groupe, "TRIGE3", "B");
  ajouterGeo(*groupe, "TRIGV3", "C");
  rig().ajouter_element(std::move(groupe));
  t_TriangulationTest* A = ajouterGeo(rig(), "TRICORDES", "A");
  // In list order B is 0, C is 1 and A is 2. Taking the group away removes the first two at once,
  // so their sails drop to -1 and CODE0 goes from 2 to 0, a shift of two places in one call.
  bateau_.AjouterVoile(EntreeTest("JIB", 0));
  bateau_.AjouterVoile(EntreeTest("MAIN", 1));
  bateau_.AjouterVoile(EntreeTest("CODE0", 2));
  finirRig();

  EXPECT_EQ(bateau_.RemoveElementFromRigAndReturnParent(g), &rig());
  EXPECT_EQ(voile(0).indiceTriBateau, -1);
  EXPECT_EQ(voile(1).indiceTriBateau, -1);
  EXPECT_EQ(voile(2).indiceTriBateau, 0);
  EXPECT_EQ(geometries(bateau_), (std::vector<t_triangulation*>{A}));
  EXPECT_TRUE(bateau_.listePtrRig().empty());
}

TEST_F(Bateau, TheRootIsNeverRemoved) {
  ajouterGeo(rig(), "TRIGE3", "B");
  finirRig();
  // The root has no parent to be taken from. The call answers null, as it does for a null
  // argument, and leaves the children and the geometry list as they were.
  EXPECT_EQ(bateau_.RemoveElementFromRigAndReturnParent(&rig()), nullptr);
  EXPECT_EQ(rig().NbEnfants(), 1);
  EXPECT_EQ(bateau_.RemoveElementFromRigAndReturnParent(nullptr), nullptr);
  EXPECT_EQ(bateau_.liste_triangu().Count(), 1);
}

// ---- Rig elements that refer to sails

// A rig element naming a sail, that counts how often it re-applies its parameters.
class t_ElementDependantTest : public t_ElementRig {
public:
  std::string f_ref;
  int f_reinit = 0;
  // The name is read at each call, so a test can make the element depend on another sail by
  // changing f_ref, with no rebuild of the rig.
  void GetRefElementDependants(TStringList& p_liste_refs, bool, bool, TStringList*) override {
    p_liste_refs.Add(f_ref);
  }
  void GetRefInterneElementDependants(TStringList& p_liste, bool, bool) override { p_liste.Add(""); }
  void ReInitFromParams(bool) override { ++f_reinit; }
};

TEST_F(Bateau, ElementsNamingASailAreReinitialisedOnce) {
  auto e = std::make_unique<t_ElementDependantTest>();
  // Written in lower case and matched by both sails added below, whose names differ in case. The
  // element must still be reinitialised once and not once per matching sail.
  e->f_ref = "main";
  t_ElementDependantTest* dependant = e.get();
  auto groupe = std::make_unique<t_elt3d_complexe>();
  groupe->ajouter_element(std::move(e));
  rig().ajouter_element(std::move(groupe));
  finirRig();
  bateau_.AjouterVoile(EntreeTest("MAIN", -1));
  bateau_.AjouterVoile(EntreeTest("Main", -1));

  // The finder resolves the sail's identifier for the element.
  ElementRefs resolus;
  TStringList refs, refsInternes;
  dependant->GetElementDependants(resolus, refs, refsInternes);
  // With two sails that match when case is ignored, the first one in the list is returned.
  EXPECT_EQ(resolus, (ElementRefs{voile(0).VoileSk.get()}));

  // The flag is cleared first, because a new boat starts with it set and the effect of the call
  // could not be seen.
  bateau_.SetrecalculerAvantDessin(false);
  bateau_.AjusterElementsDependantVoiles();
  EXPECT_EQ(dependant->f_reinit, 1);
  EXPECT_TRUE(bateau_.recalculerAvantDessin());

  // A name that no sail bears: the count stays at 1 and the redraw flag stays down, so the call
  // asks for a recalculation when an element was in fact reinitialised.
  dependant->f_ref = "JIB";
  bateau_.SetrecalculerAvantDessin(false);
  bateau_.AjusterElementsDependantVoiles();
  EXPECT_EQ(dependant->f_reinit, 1);
  EXPECT_FALSE(bateau_.recalculerAvantDessin());
}

TEST_F(Bateau, ExactSearchMissesWhatTheFinderFindsIgnoringCase) {
  bateau_.AjouterVoile(EntreeTest("MAIN", -1));
  // The list compares names exactly while the finder ignores case. Code that switches from one to
  // the other changes which sails are found.
  EXPECT_EQ(bateau_.liste_voiles().RetourneVoileSuivantIdent("Main"), nullptr);
  EXPECT_EQ(bateau_.liste_voiles().RetourneVoileSuivantIdent("MAIN"), voile(0).VoileSk.get());
  EXPECT_EQ(bateau_.f_chercheurVoileSk->trouve_element("Main", false), voile(0).VoileSk.get());
  // A finder not yet given a sail list must answer null instead of following its empty pointer.
  t_Chercheur_voileSk seul;
  EXPECT_EQ(seul.trouve_element("MAIN", false), nullptr);
}

// ---- Rig from DES lines

TStringList Lignes(std::initializer_list<const char*> p_lignes) {
  TStringList l;
  for (const char* s : p_lignes) l.Add(s);
  return l;
}

class BateauDES : public Bateau {
protected:
  void SetUp() override {
    // Kinds are registered before the first lines are read, because the text names each element by
    // its kind.
    EnregistrerGenresBateau();
    // The last two arguments choose the way in: the first of them adds to the rig instead of
    // replacing it, the second asks for a new frame even when replacing. With both false the
    // elements become direct children of the root.
    bateau_.InitialiserWithStringList(Lignes({"[CUBE", "nom=Cube", "]"}), "Rig", "/boats/base.des", false, false);
    ASSERT_EQ(rig().NbEnfants(), 1);
  }
};

TEST_F(BateauDES, FirstLinesGoStraightIntoTheRoot) {
  EXPECT_EQ(rig().Enfant(0)->f_identificateur, "Cube");
  EXPECT_EQ(rig().f_identificateur, "Rig");
  EXPECT_EQ(rig().f_chemin, "/boats/base.des");
}

TEST_F(BateauDES, AddedLinesGoIntoAFrameNamedAfterTheFileWithClashesRenamed) {
  // Added without rebuilding the geometry list. The count of 1 found further down therefore shows
  // that reading the lines rebuilt it.
  ajouterGeo(rig(), "TRIGE3", "B");
  bateau_.SetrecalculerAvantDessin(false);
  bateau_.InitialiserWithStringList(Lignes({"[CUBE", "nom=Cube", "]", "[CUBE", "nom=Other", "]"}), "Rig2",
                                    "/boats/extra/hull.des", true, false);
  ASSERT_EQ(rig().NbEnfants(), 3);
  auto* groupe = dynamic_cast<t_repere_cplx*>(rig().Enfant(2));
  ASSERT_NE(groupe, nullptr);
  // The frame takes the file's name without folder and extension, followed by an ellipsis
  // character, written here as its three UTF-8 bytes.
  EXPECT_EQ(groupe->f_identificateur, "hull\xE2\x80\xA6");
  ASSERT_EQ(groupe->NbEnfants(), 2);
  // The rig already holds a Cube, so the new one must get another name. The test does not fix
  // which one, while Other clashes with nothing and has to stay as written.
  EXPECT_NE(groupe->Enfant(0)->f_identificateur, "Cube");
  EXPECT_EQ(groupe->Enfant(1)->f_identificateur, "Other");
  // The scene of the added elements is the root and not the frame that holds them.
  EXPECT_EQ(groupe->Enfant(0)->f_scene, &rig());
  EXPECT_EQ(rig().f_identificateur, "Rig2");
  EXPECT_EQ(rig().f_chemin, "/boats/extra/hull.des");
  EXPECT_EQ(bateau_.liste_triangu().Count(), 1);
  EXPECT_TRUE(bateau_.recalculerAvantDessin());
}

TEST_F(BateauDES, SingleAddedElementIsUnwrappedAndTakesTheGroupNameWhenUnnamed) {
  // The frame made for the file would hold a single element, so the element takes its place in the
  // root. Without a name of its own it inherits the frame's, and the backslash path shows that
  // both kinds of separator are understood.
  bateau_.InitialiserWithStringList(Lignes({"[CUBE", "]"}), "Rig", "C:\\boats\\hull.des", true, false);
  ASSERT_EQ(rig().NbEnfants(), 2);
  EXPECT_EQ(rig().Enfant(1)->f_identificateur, "hull\xE2\x80\xA6");
  EXPECT_EQ(rig().Enfant(1)->GetGenreElt(), CUBE);
  bateau_.InitialiserWithStringList(Lignes({"[CUBE", "nom=Box", "]"}), "Rig", "/b/deck.des", true, false);
  ASSERT_EQ(rig().NbEnfants(), 3);
  // An element that has a name keeps it when unwrapped; the file name deck is then used nowhere.
  EXPECT_EQ(rig().Enfant(2)->f_identificateur, "Box");
}

TEST_F(BateauDES, ReplacingResetsTheRigButKeepsTheSails) {
  bateau_.AjouterVoile(EntreeTest("MAIN", -1));
  bateau_.InitialiserWithStringList(Lignes({"[CUBE", "nom=New", "]"}), "Rig", "/b/new.des", false, false);
  ASSERT_EQ(rig().NbEnfants(), 1);
  EXPECT_EQ(rig().Enfant(0)->f_identificateur, "New");
  EXPECT_EQ(bateau_.liste_voiles().Count(), 1);
  // In a new frame even into an empty rig.
  bateau_.InitialiserWithStringList(Lignes({"[CUBE", "nom=A", "]", "[CUBE", "nom=B", "]"}), "Rig", "/b/f.des",
                                    false, true);
  // One child, although two elements were read: the frame holds them both, and with two of them it
  // is not unwrapped. The element left from the previous file is gone.
  ASSERT_EQ(rig().NbEnfants(), 1);
  EXPECT_EQ(rig().Enfant(0)->f_identificateur, "f\xE2\x80\xA6");
}

TEST_F(Bateau, ResetKeepsTheSailsAndRenamesTheRoot) {
  ajouterGeo(rig(), "TRIGE3", "B");
  bateau_.AjouterVoile(EntreeTest("MAIN", 0));
  finirRig();
  // Renamed so that finding ROOT again proves the reset restored the name.
  rig().f_identificateur = "Rig";
  bateau_.ResetBateau();
  EXPECT_EQ(rig().NbEnfants(), 0);
  EXPECT_EQ(rig().f_identificateur, "ROOT");
  EXPECT_EQ(bateau_.liste_triangu().Count(), 0);
  // The sail's entry outlives the geometry it was attached to; the reset concerns the rig and not
  // the sails.
  EXPECT_EQ(bateau_.liste_voiles().Count(), 1);
}

// ---- Name lists

TEST_F(BateauDES, AnchorageNamesAreSortedAndHoldTheSails) {
  bateau_.AjouterVoile(EntreeTest("MAIN", -1));
  bateau_.AjouterVoile(EntreeTest("Alpha", -1));
  bateau_.InitialiserWithStringList(Lignes({"[ATTACHMENT_POINT", "nom=Tete", "]"}), "Rig", "/b/a.des", true, false);
  // The sails were added as MAIN then Alpha, and the attachment point came last, so the expected
  // order can come from sorting alone. The cube from SetUp is not an anchorage and is absent.
  EXPECT_EQ(bateau_.ListeNomAncrages().Lines(), (Noms{"Alpha", "MAIN", "Tete"}));
}

TEST_F(Bateau, SupportNamesIncludeNestedSupports) {
  auto s1 = std::make_unique<t_SupportTriangu>();
  s1->f_identificateur = "MAT";
  rig().ajouter_element(std::move(s1));
  auto groupe = std::make_unique<t_elt3d_complexe>();
  auto s2 = std::make_unique<t_SupportTriangu>();
  s2->f_identificateur = "MAT2";
  groupe->ajouter_element(std::move(s2));
  ajouterGeo(*groupe, "TRIGE3", "B");
  rig().ajouter_element(std::move(groupe));
  // The supports come in tree order, the nested one after the one in the root, and the geometry
  // beside MAT2 is left out.
  EXPECT_EQ(bateau_.ListeSupportTriangu().Lines(), (Noms{"MAT", "MAT2"}));
}

// ---- Units and lists

TEST(Ellipse, AddsAndRemovesOneTrailingEllipsis) {
  const std::string e = "\xE2\x80\xA6";
  EXPECT_EQ(AjouterEllipse(""), e);
  EXPECT_EQ(AjouterEllipse("hull"), "hull" + e);
  // Adding is idempotent: a name that already ends with an ellipsis is returned unchanged, so
  // repeated calls do not pile them up. Removing takes off one at a time, as the double ellipsis
  // below shows.
  EXPECT_EQ(AjouterEllipse("hull" + e), "hull" + e);
  EXPECT_EQ(RetirerEllipse("hull" + e), "hull");
  EXPECT_EQ(RetirerEllipse("hull" + e + e), "hull" + e);
  EXPECT_EQ(RetirerEllipse("hull"), "hull");
}

// A sail that notes when it is freed.
class t_VoileJournal : public t_VoileSk {
public:
  t_VoileJournal(std::vector<std::string>* p_journal, std::string p_nom) : f_journal(p_journal) {
    f_identificateur = std::move(p_nom);
  }
  // Writes through a pointer it does not own, so the journal has to outlive the sail; the tests
  // declare it before the list or boat. The name belongs to the base class and is still intact
  // while this destructor body runs.
  ~t_VoileJournal() override { f_journal->push_back(f_identificateur); }
  std::vector<std::string>* f_journal;
};

std::unique_ptr<t_elt_listeVoiles> entreeJournal(std::vector<std::string>* p_journal, const char* p_nom) {
  return std::make_unique<t_elt_listeVoiles>(std::make_unique<t_VoileJournal>(p_journal, p_nom), nullptr, -1, "", 0,
                                             0, 1);
}

TEST(ListeVoiles, ListsFreeLastFirst) {
  std::vector<std::string> journal;
  {
    t_bateau bateau;
    for (const char* n : {"A", "B", "C"}) bateau.AjouterVoile(entreeJournal(&journal, n));
    // Emptying the list must free from the end, C first. A plain vector clear gives no such
    // guarantee, so the list has to do it itself.
    bateau.ViderVoiles();
    EXPECT_EQ(journal, (Noms{"C", "B", "A"}));
    journal.clear();
    for (const char* n : {"D", "E"}) bateau.AjouterVoile(entreeJournal(&journal, n));
    // Removing one entry frees its sail at once. E is left for the boat's destructor at the end of
    // the block, which is why it appears in the journal only after it.
    bateau.liste_voiles().supprimer_element(0);
    EXPECT_EQ(journal, (Noms{"D"}));
  }
  EXPECT_EQ(journal, (Noms{"D", "E"}));
}

TEST(ListeVoiles, GettersRaiseOutsideTheListAndTheSetterIgnoresIt) {
  t_liste_voiles liste;
  liste.ajouter(EntreeTest("MAIN", 3));
  // Reading or deleting with a bad index raises, since there is no value to return. The setter
  // below ignores such an index without raising, and the stored 3 must be untouched.
  EXPECT_THROW(liste.get_element(1), EListError);
  EXPECT_THROW(liste.get_voileSk(-1), EListError);
  EXPECT_THROW(liste.get_indiceTriBateau(5), EListError);
  EXPECT_THROW(liste.supprimer_element(1), EListError);
  liste.set_indiceTriBateau(1, 9);
  liste.set_indiceTriBateau(-1, 9);
  EXPECT_EQ(liste.get_indiceTriBateau(0), 3);
  liste.set_indiceTriBateau(0, 1);
  EXPECT_EQ(liste.get_indiceTriBateau(0), 1);
  // Searching for a null sail gives -1, the same answer as for a sail that is not found, so the
  // result has to be tested before it is used as an index.
  EXPECT_EQ(liste.getIndiceVoile(nullptr), -1);
  EXPECT_EQ(liste.getIndiceVoile(liste.get_voileSk(0)), 0);
}

TEST(ListeVoiles, UndoTrimKeepsTheNewestStates) {
  t_elt_listeVoiles e(nullptr, nullptr, -1, "", 0, 0, 1);
  for (const char* t : {"1", "2", "3", "4"}) e.f_listeEtatsUndo.push_back({t, std::make_unique<t_etatUndoVoile>()});
  // The argument is the number of states to keep. With four states and 2 to keep, the oldest two
  // at the front go; asking for 5 when two are left removes nothing, and 0 empties the list.
  e.viderUndoVieux(2);
  ASSERT_EQ(e.f_listeEtatsUndo.size(), 2u);
  EXPECT_EQ(e.f_listeEtatsUndo[0].texte, "3");
  EXPECT_EQ(e.f_listeEtatsUndo[1].texte, "4");
  e.viderUndoVieux(5);
  EXPECT_EQ(e.f_listeEtatsUndo.size(), 2u);
  e.viderUndoVieux(0);
  EXPECT_TRUE(e.f_listeEtatsUndo.empty());
}

TEST(ListeVoiles, CopyIsDeepWithAnEmptyUndoList) {
  auto source = EntreeTest("MAIN", 2, 3, 2, 0);
  source->NomModele = "Model";
  // One state in the source, even a null one, is enough to show that the copy starts with an empty
  // undo list.
  source->f_listeEtatsUndo.push_back({"1", nullptr});
  auto copie = t_elt_listeVoiles::copie(*source);
  // Asserted, because both pointers are dereferenced below. Different addresses with equal
  // contents then show that sail and native triangle were duplicated and not shared.
  ASSERT_NE(copie->VoileSk, nullptr);
  ASSERT_NE(copie->TriNative, nullptr);
  EXPECT_NE(copie->VoileSk.get(), source->VoileSk.get());
  EXPECT_NE(copie->TriNative.get(), source->TriNative.get());
  EXPECT_EQ(copie->VoileSk->f_identificateur, "MAIN");
  EXPECT_FLOAT_EQ(copie->TriNative->CordeGu(), source->TriNative->CordeGu());
  EXPECT_EQ(copie->indiceTriBateau, 2);
  EXPECT_EQ(copie->NomModele, "Model");
  EXPECT_EQ(copie->AttachmentsMode, 3);
  EXPECT_EQ(copie->AttachmentsFixedPoint, 2);
  EXPECT_EQ(copie->AttachmentsOrientationPoint, 0);
  EXPECT_TRUE(copie->f_listeEtatsUndo.empty());
}

TEST(ListeBateaux, SetPastTheEndAppendsAndReplacingHandsTheOldBoatBack) {
  t_liste_bateaux liste;
  auto b0 = std::make_unique<t_bateau>();
  t_bateau* p0 = b0.get();
  // Index 3 in an empty list does not leave a gap: the boat is appended and ends up at index 0,
  // and null is returned because nothing was replaced.
  EXPECT_EQ(liste.set_bateau(3, std::move(b0)), nullptr);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_bateau(0), p0);
  auto b1 = std::make_unique<t_bateau>();
  t_bateau* p1 = b1.get();
  // The replaced boat is handed to the caller, who now owns it. It stays alive until the end of
  // the test, so comparing its address with p0 is meaningful.
  std::unique_ptr<t_bateau> ancien = liste.set_bateau(0, std::move(b1));
  EXPECT_EQ(ancien.get(), p0);
  EXPECT_EQ(liste.get_bateau(0), p1);
  EXPECT_THROW(liste.get_bateau(1), EListError);
  liste.ajouter(std::make_unique<t_bateau>());
  liste.supprimer(0);
  EXPECT_EQ(liste.Count(), 1);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

TEST(ListeBateaux, BoatsAreFreedLastFirst) {
  std::vector<std::string> journal;
  {
    t_liste_bateaux liste;
    for (const char* n : {"A", "B"}) {
      auto b = std::make_unique<t_bateau>();
      // Each boat carries one sail that writes to the journal, so the order in which the sails are
      // freed reveals the order of the boats. The list dies at the end of the inner block, before
      // the journal is read.
      b->AjouterVoile(entreeJournal(&journal, n));
      liste.ajouter(std::move(b));
    }
  }
  EXPECT_EQ(journal, (Noms{"B", "A"}));
}

}  // namespace bateau_test
