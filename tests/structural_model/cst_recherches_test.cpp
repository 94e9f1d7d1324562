/*
 * Checks the searches that walk a tree of structural-model objects by name, by number or by
 * distance to a position. Each test builds its own small tree, a root list whose first child is a
 * sub-list, and compares the object returned with the one expected, or with null. In the name and
 * number searches the boolean arguments steer the walk: descend into sub-lists, start again from
 * the top list and, for points, a last flag that makes a name prefix optional or tries a number as
 * a position first. Objects placed in both lists show which candidate wins when several match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text_case.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "support/cst_tree_fixture.h"

namespace cst_recherches_test {

using testsupport::CSTTree;

// The bracketed part of "Hounds [!--v2]" drops out and letter case is ignored, so "hounds"
// matches. A rotation point stays out of reach even under its exact name, which is why "Spreader"
// gives null. The last flag makes the "qel_" prefix optional: "Tack" finds "qel_Tack" with it and
// nothing without it, whereas the full prefixed name needs no flag.
TEST(CstRecherchesNoms, PointNamesIgnoreCommentsCaseAndRotationPoints) {
  CSTTree arbre;
  t_CST_PTS* rot = CSTTree::PTS(arbre.racine.get(), "Spreader", {0, 0, 0}, -1, NPTS_Rot);
  t_CST_PTS* hounds = CSTTree::PTS(arbre.sousListe, "Hounds [!--v2]", {1, 2, 3});
  t_CST_PTD* qel = CSTTree::PTD(arbre.sousListe, "qel_Tack", hounds, {0, 0, 1});

  EXPECT_EQ(hounds, arbre.racine->RecherchePTDPTSByIdent("hounds", true, false, false));
  // The point lies in the sub-list, so without the descend flag the root has no match among its
  // own children.
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDPTSByIdent("hounds", false, false, false));
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDPTSByIdent("Spreader", true, false, true));
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDPTSByIdent("Tack", true, false, false));
  EXPECT_EQ(qel, arbre.racine->RecherchePTDPTSByIdent("Tack", true, false, true));
  EXPECT_EQ(qel, arbre.racine->RecherchePTDPTSByIdent("QEL_TACK", true, false, false));
  // The PTD search compares the names as stored, comments included.
  EXPECT_EQ(qel, arbre.racine->RecherchePTDByIdent("QEL_tack", true, false));
  // Two things rule this out: the stored name still carries its comment, and the object is a PTS,
  // not a PTD.
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDByIdent("Hounds", true, false));
  (void)rot;
}

// The sub-list is the root's first child, yet the root's own "Head" must win over the one inside
// it, so a list looks through its direct children before going down. A plain first-match walk in
// child order would return dansSousListe instead.
TEST(CstRecherchesNoms, OwnChildrenWinOverEarlierSubListsAndFromTopStartsAtTheRoot) {
  CSTTree arbre;
  t_CST_PTS* dansSousListe = CSTTree::PTS(arbre.sousListe, "Head", {0, 0, 0});
  t_CST_PTS* dansRacine = CSTTree::PTS(arbre.racine.get(), "Head", {1, 0, 0});
  t_CST_PTS* seulementRacine = CSTTree::PTS(arbre.racine.get(), "Root", {2, 0, 0});

  EXPECT_EQ(dansRacine, arbre.racine->RecherchePTDPTSByIdent("Head", true, false, false));
  EXPECT_EQ(dansSousListe, arbre.sousListe->RecherchePTDPTSByIdent("Head", true, false, false));
  EXPECT_EQ(nullptr, arbre.sousListe->RecherchePTDPTSByIdent("Root", true, false, false));
  EXPECT_EQ(seulementRacine, arbre.sousListe->RecherchePTDPTSByIdent("Root", true, true, false));
  // Starting from the top also changes the winner: the sub-list holds a "Head" of its own, but the
  // root's is returned.
  EXPECT_EQ(dansRacine, arbre.sousListe->RecherchePTDPTSByIdent("Head", true, true, false));
}

// A quoted part of a cable name counts as a name by itself: "Stay" matches the middle of Group
// "stay" 2. A "qel_" prefix inside the quotes is skipped without any flag, and a name without
// quotes, such as Shroud, can be found by its whole text.
TEST(CstRecherchesNoms, CableNamesMatchQuotedNames) {
  CSTTree arbre;
  t_CST_SFT* groupe = CSTTree::Objet<t_CST_SFT>(arbre.sousListe, "Group \"stay\" 2");
  t_CST_SFT* prefixe = CSTTree::Objet<t_CST_SFT>(arbre.racine.get(), "\"qel_stay\"");
  t_CST_SFT* simple = CSTTree::Objet<t_CST_SFT>(arbre.racine.get(), "Shroud");

  EXPECT_EQ(groupe, arbre.sousListe->RechercheSFTByIdent("Stay", false, false));
  EXPECT_EQ(prefixe, arbre.racine->RechercheSFTByIdent("Stay", true, false));
  EXPECT_EQ(simple, arbre.sousListe->RechercheSFTByIdent("SHROUD", true, true));
  // A part of a name is not enough: "sta" begins "stay" but must not match.
  EXPECT_EQ(nullptr, arbre.racine->RechercheSFTByIdent("sta", true, false));
  EXPECT_EQ(nullptr, arbre.sousListe->RechercheSFTByIdent("Shroud", false, false));
}

// Beam and polyline searches fill a vector with the matches instead of stopping at the first.
// Blanks around a name do not count, in the stored name or in the searched one, and one name can
// hold several quoted parts that match independently: b3 answers to both boom and vang. Boomkin
// shows that a longer name starting with the searched one is left out.
TEST(CstRecherchesNoms, BeamSearchesCollectInTreeOrder) {
  CSTTree arbre;
  t_CST_PRL* b1 = CSTTree::Objet<t_CST_PRL>(arbre.sousListe, "Boom");
  t_CST_PRL* b2 = CSTTree::Objet<t_CST_PRL>(arbre.racine.get(), " boom ");
  t_CST_PRL* b3 = CSTTree::Objet<t_CST_PRL>(arbre.racine.get(), "Beams \"qel_boom\" \"vang\"");
  CSTTree::Objet<t_CST_PRL>(arbre.racine.get(), "Boomkin");
  t_CST_RLS* r1 = CSTTree::Objet<t_CST_RLS>(arbre.sousListe, "Luff");
  t_CST_RLS* r2 = CSTTree::Objet<t_CST_RLS>(arbre.racine.get(), "Leech");
  t_CST_BLSEG* seg = CSTTree::Objet<t_CST_BLSEG>(arbre.sousListe, "Foot");
  auto* pb1 = CSTTree::Objet<t_CST_PhysicalBeam>(arbre.sousListe, "Mast");
  auto* pb2 = CSTTree::Objet<t_CST_PhysicalBeam>(arbre.sousListe, "Spreader");

  std::vector<t_CST_PRL*> poutres;
  arbre.racine->RecherchePRLByIdent("BOOM ", true, false, poutres);
  // The two matches in the root come first, in child order, then the one in the sub-list, although
  // b1 was added before both.
  EXPECT_EQ((std::vector<t_CST_PRL*>{b2, b3, b1}), poutres);
  poutres.clear();
  arbre.racine->RecherchePRLByIdent("vang", false, false, poutres);
  EXPECT_EQ((std::vector<t_CST_PRL*>{b3}), poutres);

  std::vector<t_CST_RLS*> polylignes;
  // An empty name matches every polyline, again with the root's own before that of the sub-list.
  arbre.racine->RechercheRLSByIdent("", true, false, polylignes);
  EXPECT_EQ((std::vector<t_CST_RLS*>{r2, r1}), polylignes);
  polylignes.clear();
  // Descending is off, so r2 is found because the search restarts from the root.
  arbre.sousListe->RechercheRLSByIdent("leech", false, true, polylignes);
  EXPECT_EQ((std::vector<t_CST_RLS*>{r2}), polylignes);

  // This search returns a single beam, so an empty name gives the first one met.
  EXPECT_EQ(pb1, arbre.racine->RecherchePhysicalBeamByIdent("", true, false));
  EXPECT_EQ(pb2, arbre.racine->RecherchePhysicalBeamByIdent("spreader", true, false));
  EXPECT_EQ(nullptr, arbre.racine->RecherchePhysicalBeamByIdent("spreader", false, false));
  // Two kinds are accepted here, so the segment and the polyline are both found, while the beam
  // named Boom in the same sub-list is of neither kind and gives null.
  EXPECT_EQ(seg, arbre.racine->RechercheRLSorBLSEGByIdent("FOOT", true, false));
  EXPECT_EQ(r1, arbre.racine->RechercheRLSorBLSEGByIdent("luff", true, false));
  EXPECT_EQ(nullptr, arbre.racine->RechercheRLSorBLSEGByIdent("Boom", true, false));
}

// Objects of different kinds share number 4, so a search has to filter on the kind as well as the
// number. The point searches differ in width: one accepts PTS and PTD alike, the other PTS alone,
// so number 5, carried by a PTD, is found by the first and missed by the second.
TEST(CstRecherchesIndices, NumbersFindTheFirstObjectOfTheirKind) {
  CSTTree arbre;
  t_CST_PTS* pts = CSTTree::PTS(arbre.sousListe, "", {0, 0, 0}, 4);
  t_CST_PTD* ptd = CSTTree::PTD(arbre.racine.get(), "", pts, {0, 0, 0}, 5);
  auto* tfl = CSTTree::Objet<t_CST_TFL>(arbre.sousListe, "", 4);
  auto* scm = CSTTree::Objet<t_CST_SCM>(arbre.racine.get(), "", 4);
  // This object is built by hand and then moved into the list, which owns it from there on; the
  // raw pointer kept for the comparison comes from the value returned by AjouterCST.
  auto tisPropre = std::make_unique<t_CST_TIS>();
  tisPropre->indice = 4;
  auto* tis = static_cast<t_CST_TIS*>(arbre.sousListe->AjouterCST(std::move(tisPropre)));

  EXPECT_EQ(pts, arbre.racine->RecherchePTDPTSByIndice(4, true, false, false));
  EXPECT_EQ(ptd, arbre.sousListe->RecherchePTDPTSByIndice(5, true, true, false));
  EXPECT_EQ(nullptr, arbre.sousListe->RecherchePTDPTSByIndice(5, true, false, false));
  EXPECT_EQ(pts, arbre.racine->RecherchePTSByIndice(4, true, false));
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTSByIndice(5, true, false));
  EXPECT_EQ(tfl, arbre.racine->RechercheTFLByIndice(4, true, false));
  EXPECT_EQ(tis, arbre.racine->RechercheTISByIndice(4, true, false));
  // The section lives in the root: the sub-list reaches it with the from-top flag, and descending
  // alone does not lead upwards.
  EXPECT_EQ(scm, arbre.sousListe->RechercheSCMByIndice(4, false, true));
  EXPECT_EQ(nullptr, arbre.sousListe->RechercheSCMByIndice(4, true, false));

  // Negative numbers find nothing, even an object left with the default -1.
  CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, -1);
  CSTTree::Objet<t_CST_TFL>(arbre.racine.get(), "", -1);
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDPTSByIndice(-1, true, false, true));
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTSByIndice(-1, true, false));
  EXPECT_EQ(nullptr, arbre.racine->RechercheTFLByIndice(-1, true, false));
}

// Numbers and positions are made to disagree: positions 1 to 4 hold numbers 3, 7, 3 and 2. With
// the flag, the child at the position equal to the searched number is tried first and kept if its
// own number agrees; otherwise the ordinary scan in child order decides. The flag can therefore
// change which of two equal numbers is returned.
TEST(CstRecherchesIndices, TheIndexedFlagTriesThePositionFirstAndOnlyInItsOwnList) {
  CSTTree arbre;  // position 0 is the sub-list
  t_CST_PTS* p1 = CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, 3);
  t_CST_PTS* p2 = CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, 7);
  t_CST_PTS* p3 = CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, 3);
  t_CST_PTS* p4 = CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, 2);

  // Position 3 holds number 3: taken before the earlier number 3.
  EXPECT_EQ(p3, arbre.racine->RecherchePTDPTSByIndice(3, false, false, true));
  EXPECT_EQ(p1, arbre.racine->RecherchePTDPTSByIndice(3, false, false, false));
  // Position 2 holds number 7: the scan finds number 2 further on.
  EXPECT_EQ(p4, arbre.racine->RecherchePTDPTSByIndice(2, false, false, true));
  // The root has five children, positions 0 to 4, so 7 is past the end as a position and the scan
  // finds p2 by its number.
  EXPECT_EQ(p2, arbre.racine->RecherchePTDPTSByIndice(7, false, false, true));
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDPTSByIndice(40, true, false, true));

  // From the sub-list to the top list the flag is dropped: the scan of the root finds
  // number 3 at position 1 first.
  EXPECT_EQ(p1, arbre.sousListe->RecherchePTDPTSByIndice(3, false, true, true));
}

// Both points carry number 1, at positions 0 and 1 of the sub-list. From the root, the sub-list is
// scanned and s0 comes first; searched directly, position 1 is tried first and gives s1. Passing
// the flag down while descending would turn the first result into s1.
TEST(CstRecherchesIndices, TheIndexedFlagIsNotUsedInsideSubLists) {
  CSTTree arbre;
  t_CST_PTS* s0 = CSTTree::PTS(arbre.sousListe, "", {0, 0, 0}, 1);
  t_CST_PTS* s1 = CSTTree::PTS(arbre.sousListe, "", {0, 0, 0}, 1);
  EXPECT_EQ(s0, arbre.racine->RecherchePTDPTSByIndice(1, true, false, true));
  EXPECT_EQ(s1, arbre.sousListe->RecherchePTDPTSByIndice(1, false, false, true));
}

// The distance argument works both ways: it enters as the squared distance to beat and leaves as
// that of the point found. A and B are both at squared distance 1, and A stays because B is not
// strictly nearer. The rotation point comes along with the result, from lienPAssoc for a PTS and
// from lienPr for a PTD.
TEST(CstRecherchesPosition, NearestPointKeepsTheFirstOfEqualsAndLooksIntoSubLists) {
  CSTTree arbre;
  t_CST_PTS* rotA = CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, -1, NPTS_Rot);
  t_CST_PTS* a = CSTTree::PTS(arbre.racine.get(), "A", {1, 0, 0});
  a->lienPAssoc = rotA;
  CSTTree::PTS(arbre.racine.get(), "B", {-1, 0, 0});  // as near as A
  // A rotation point right on the position is never taken.
  CSTTree::PTS(arbre.racine.get(), "R", {0, 0, 0}, -1, NPTS_Rot);

  float d2 = 100;
  t_CST_PTS* rot = nullptr;
  EXPECT_EQ(a, arbre.racine->RecherchePTDPTSPosPlusProche({0, 0, 0}, d2, false, false, rot));
  EXPECT_FLOAT_EQ(1.0f, d2);
  EXPECT_EQ(rotA, rot);

  d2 = 0;
  rot = nullptr;
  // A lies exactly on this position, but a squared distance of 0 does not beat a limit of 0, so
  // nothing is returned and the rotation output remains null.
  EXPECT_EQ(nullptr, arbre.racine->RecherchePTDPTSPosPlusProche({1, 0, 0}, d2, true, false, rot));
  EXPECT_EQ(nullptr, rot);

  // A dependent point in the sub-list, by its absolute position (1, 0, 0) + (-0.5, 0, 0).
  t_CST_PTS* rotD = CSTTree::PTS(arbre.racine.get(), "", {0, 0, 0}, -1, NPTS_Rot);
  t_CST_PTD* d = CSTTree::PTD(arbre.sousListe, "D", a, {-0.5f, 0, 0});
  d->lienPr = rotD;
  d2 = 100;
  // D ends at (0.5, 0, 0), squared distance 0.25, and beats A at 1 once the sub-list is searched.
  EXPECT_EQ(d, arbre.racine->RecherchePTDPTSPosPlusProche({0, 0, 0}, d2, true, false, rot));
  EXPECT_NEAR(0.25f, d2, 1e-6);
  EXPECT_EQ(rotD, rot);
  // Without recursing the root's own point stays.
  d2 = 100;
  // The limit had to be reset first: the previous call lowered it to 0.25, which A could not beat.
  EXPECT_EQ(a, arbre.racine->RecherchePTDPTSPosPlusProche({0, 0, 0}, d2, false, false, rot));
}

}  // namespace cst_recherches_test
