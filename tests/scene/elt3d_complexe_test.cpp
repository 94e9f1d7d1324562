/*
 * Exercises groups of scene elements: searches, removal, values and counts passed through the
 * tree, mass, placement of children, copying and subtree lists. Most tests build their own Arbre,
 * whose bare pointers name nodes that the groups own, so a pointer is good only while its node
 * lives. Expected lists follow depth-first order, with a group ahead of its children. Hidden and
 * locked groups cut off their subtree in some operations and not in others, often depending on a
 * flag, and much of the checking is about that difference. Frame groups add a transform that is
 * set through parameters and then rebuilt by ReInitFromParams.
 */
#include "scene/elt3d_complexe.h"

#include <gtest/gtest.h>

#include <numbers>

#include "composite_fixtures.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"

using testscene::ajouterA;
using testscene::t_EltNu;
using testscene::t_EltTest;
using testscene::t_FeuilleTest;

namespace {

// RIG { MAST, CABLES { FORESTAY, SHROUD }, SPREADERS (frame) { SPREADER } }
struct Arbre {
  t_elt3d_complexe racine;
  t_FeuilleTest* mast;
  t_elt3d_complexe* cables;
  t_FeuilleTest* forestay;
  t_FeuilleTest* shroud;
  t_repere_cplx* spreaders;
  t_FeuilleTest* spreader;

  Arbre() {
    racine.f_identificateur = "RIG";
    mast = ajouterA<t_FeuilleTest>(racine, "MAST");
    cables = ajouterA<t_elt3d_complexe>(racine, "CABLES");
    forestay = ajouterA<t_FeuilleTest>(*cables, "FORESTAY");
    shroud = ajouterA<t_FeuilleTest>(*cables, "SHROUD");
    spreaders = ajouterA<t_repere_cplx>(racine, "SPREADERS");
    spreader = ajouterA<t_FeuilleTest>(*spreaders, "SPREADER");
    // Runs once the whole tree is in place, with the root given as the scene.
    racine.reassigne_scene(&racine);
  }
};

TEST(Composite, DefaultsAndKinds) {
  t_elt3d_complexe groupe;
  EXPECT_EQ(groupe.GetGenreElt(), ELT_CPLX);
  EXPECT_TRUE(groupe.IsComposite());
  EXPECT_FALSE(groupe.f_locked);
  EXPECT_FALSE(groupe.f_enableSelectIfLocked);
  EXPECT_TRUE(groupe.f_DisplayAllChildElems);
  EXPECT_TRUE(groupe.f_SaveAlsoHiddenChildElems);
  EXPECT_EQ(groupe.NbEnfants(), 0);
  t_repere_cplx repere;
  EXPECT_EQ(repere.GetGenreElt(), ELT_REP_CPLX);
  EXPECT_EQ(repere.f_translation, (t_vect3{0, 0, 0}));
  EXPECT_EQ(repere.ClassName(), "t_repere_cplx");
}

TEST(Composite, ParentAndRemoval) {
  Arbre a;
  EXPECT_EQ(a.racine.parent_element(&a.racine), nullptr);
  EXPECT_EQ(a.racine.parent_element(a.mast), &a.racine);
  EXPECT_EQ(a.racine.parent_element(a.forestay), a.cables);
  EXPECT_EQ(a.racine.parent_element(a.spreader), a.spreaders);
  t_EltNu etranger;
  EXPECT_EQ(a.racine.parent_element(&etranger), nullptr);

  EXPECT_EQ(a.racine.retirer_element(a.forestay), nullptr);  // not a direct child
  // The global form searches the whole tree and hands over ownership. FORESTAY lives on in rendu,
  // which is why its pointer can still be used for the second removal, where nothing is found.
  std::unique_ptr<t_element3D> rendu = a.racine.retirer_element_global(a.forestay);
  EXPECT_EQ(rendu.get(), a.forestay);
  EXPECT_EQ(a.cables->NbEnfants(), 1);
  EXPECT_EQ(a.racine.retirer_element_global(a.forestay), nullptr);
  // The root has three children, so index 3 is just past the end and gives null.
  EXPECT_EQ(a.racine.retirer_element_at_indice(3), nullptr);
  // The returned owner is a temporary, so MAST is destroyed once this check is done and a.mast
  // must not be used after it.
  EXPECT_EQ(a.racine.retirer_element_at_indice(0).get(), a.mast);
}

TEST(Composite, NameSearchIsDepthFirstGroupBeforeChildren) {
  Arbre a;
  ajouterA<t_FeuilleTest>(*a.cables, "cables");  // same name as its group, but lower case
  int32_t niveau = -1;
  // Case is ignored, so both the group CABLES and its child "cables" match; the group wins because
  // it is visited before its children.
  EXPECT_EQ(a.racine.trouve_element("Cables", false), a.cables);
  // The level counts down from the start value passed in: with 0 the root is at 0, MAST at 1 and
  // SHROUD at 2.
  EXPECT_EQ(a.racine.trouve_element_and_level("mast", true, 0, niveau), a.mast);
  EXPECT_EQ(niveau, 1);
  EXPECT_EQ(a.racine.trouve_element_and_level("SHROUD", false, 0, niveau), a.shroud);
  EXPECT_EQ(niveau, 2);
  EXPECT_EQ(a.racine.trouve_element_and_level("RIG", false, 0, niveau), &a.racine);
  EXPECT_EQ(niveau, 0);
  EXPECT_EQ(a.racine.trouve_element("NOWHERE", false), nullptr);
}

TEST(Composite, GenreSearchRules) {
  Arbre a;
  a.cables->f_genre = "CABLE";  // a group whose kind text looks like a leaf's
  ElementRefs trouves;
  // Leaves match whatever the case, but a group's kind must match exactly: "cable" leaves CABLES
  // out and "CABLE" brings it in, ahead of its children.
  a.racine.trouve_elements_genre("cable", trouves, false, false);
  EXPECT_EQ(trouves, (ElementRefs{a.mast, a.forestay, a.shroud, a.spreader}));
  trouves.clear();
  a.racine.trouve_elements_genre("CABLE", trouves, false, false);
  EXPECT_EQ(trouves, (ElementRefs{a.mast, a.cables, a.forestay, a.shroud, a.spreader}));

  a.cables->f_locked = true;
  trouves.clear();
  // With the last flag true a locked group is still reported itself, but the search does not go
  // into it, so FORESTAY and SHROUD drop out.
  a.racine.trouve_elements_genre("CABLE", trouves, false, true);
  EXPECT_EQ(trouves, (ElementRefs{a.mast, a.cables, a.spreader}));

  a.cables->f_locked = false;
  a.spreaders->f_aDessiner = false;
  a.forestay->f_aDessiner = false;
  trouves.clear();
  // The visible-only flag drops FORESTAY for its own state and SPREADER because its group is
  // hidden, although its own flag is untouched.
  a.racine.trouve_elements_genre("CABLE", trouves, true, false);
  EXPECT_EQ(trouves, (ElementRefs{a.mast, a.cables, a.shroud}));
}

TEST(Composite, OtherSearches) {
  Arbre a;
  ElementRefs trouves, parents;
  // The two lists run in parallel: the parent at an index belongs to the element at the same
  // index. The class name is also matched without regard to case.
  a.racine.trouve_elements_classe_avec_parent("T_FEUILLETEST", trouves, false, nullptr, parents);
  EXPECT_EQ(trouves, (ElementRefs{a.mast, a.forestay, a.shroud, a.spreader}));
  EXPECT_EQ(parents, (ElementRefs{&a.racine, a.cables, a.cables, a.spreaders}));

  trouves.clear();
  a.racine.trouve_elements_repere_cplx(trouves, false);
  EXPECT_EQ(trouves, ElementRefs{a.spreaders});

  // One element wanted: the search stops at the first.
  trouves.clear();
  a.racine.trouve_elements_identContientString("S", trouves, false, false, true);
  EXPECT_EQ(trouves, ElementRefs{a.mast});
  trouves.clear();
  a.cables->f_locked = true;
  // The two searches under the locked group differ only in the last flag: false stops at the lock,
  // true goes through it and finds SHROUD.
  a.racine.trouve_elements_identContientString("ROUD", trouves, false, true, false);
  EXPECT_TRUE(trouves.empty());
  a.racine.trouve_elements_identContientString("ROUD", trouves, false, true, true);
  EXPECT_EQ(trouves, ElementRefs{a.shroud});

  trouves.clear();
  a.shroud->f_aDessiner = false;
  // Passing false asks for the hidden elements instead of the visible ones.
  a.racine.trouve_elements_visible(false, trouves);
  EXPECT_EQ(trouves, ElementRefs{a.shroud});

  TStringList liste;
  // The prefix is repeated once per level, so SHROUD, two levels down, gets two dashes.
  a.racine.Liste(liste, 0, "-");
  EXPECT_EQ(liste.Lines(), (std::vector<std::string>{"RIG", "-MAST", "-CABLES", "--FORESTAY",
                                                     "--SHROUD", "-SPREADERS", "--SPREADER"}));
}

TEST(Composite, VisibilityAlongTheTree) {
  Arbre a;
  EXPECT_TRUE(a.forestay->IsVisibleRecurse());
  // Hiding the group leaves FORESTAY's own flag alone, yet both ways of asking report the leaf as
  // hidden, since its ancestors count too. Siblings of the group are not affected.
  a.cables->f_aDessiner = false;
  EXPECT_FALSE(a.forestay->IsVisibleRecurse());
  EXPECT_FALSE(a.racine.IsElementVisible(a.forestay));
  EXPECT_FALSE(a.racine.IsElementVisible(a.cables));
  EXPECT_TRUE(a.racine.IsElementVisible(a.spreader));
  EXPECT_TRUE(a.mast->IsVisibleRecurse());
}

TEST(Composite, NameClashRenamesAndFollowsTheReferences) {
  t_elt3d_complexe cible;
  cible.f_identificateur = "TARGET";
  ajouterA<t_FeuilleTest>(cible, "MAST");
  ajouterA<t_FeuilleTest>(cible, "MASTx");
  t_elt3d_complexe source;
  source.f_identificateur = "SOURCE";
  auto* mast = ajouterA<t_FeuilleTest>(source, "MAST");
  auto* stay = ajouterA<t_FeuilleTest>(source, "STAY");
  stay->f_refs = {"MAST", "BOOM"};
  stay->f_refsInternes = {"", ""};

  // An x is added until the name is free in the target: MAST is taken, MASTx is taken, MASTxx is
  // free. The leaf's block and the reference held by STAY must follow, or they would still point
  // to the old name. BOOM and the names without a clash stay as they are.
  source.CheckNomsEnDouble(&source, &cible);
  EXPECT_EQ(mast->GetIdentificateur(), "MASTxx");
  EXPECT_EQ(mast->f_bloc->nom, "MASTxx");
  EXPECT_EQ(stay->f_refs, (std::vector<std::string>{"MASTxx", "BOOM"}));
  EXPECT_EQ(stay->GetIdentificateur(), "STAY");
  EXPECT_EQ(source.GetIdentificateur(), "SOURCE");
}

TEST(Composite, DependantsResolveThroughTheParentGroupFirst) {
  Arbre a;
  // FORESTAY is found in SHROUD's own group and MAST further up. NOWHERE still takes a slot, as
  // null, so the results line up with the references by index.
  a.shroud->f_refs = {"FORESTAY", "NOWHERE", "MAST"};
  a.shroud->f_refsInternes = {"", "", ""};
  ElementRefs elements;
  TStringList refs, internes;
  a.shroud->GetElementDependants(elements, refs, internes);
  EXPECT_EQ(elements, (ElementRefs{a.forestay, nullptr, a.mast}));

  // A group has no references of its own; with recursion it gathers its children's.
  a.racine.GetElementDependants(elements, refs, internes);
  EXPECT_TRUE(elements.empty());
  TStringList toutes;
  // References are gathered as text, so NOWHERE counts as well although no element has that name.
  a.racine.GetRefElementDependants(toutes, true, false, nullptr);
  EXPECT_EQ(toutes.Count(), 3);
  a.cables->f_aDessiner = false;
  toutes.Clear();
  // With the third argument true, the references below a hidden group are left out.
  a.racine.GetRefElementDependants(toutes, true, true, nullptr);
  EXPECT_EQ(toutes.Count(), 0);
}

TEST(Composite, RenamingStopsAtALockedGroup) {
  Arbre a;
  a.shroud->f_refs = {"MAST"};
  a.shroud->f_refsInternes = {""};
  a.cables->f_locked = true;
  // MAST keeps its name during the call; what changes is the text of references to it. Under a
  // locked group that text stays MAST.
  a.racine.MAJElementDependant("SPAR", a.mast, nullptr, nullptr);
  EXPECT_EQ(a.shroud->f_refs, std::vector<std::string>{"MAST"});
  a.cables->f_locked = false;
  a.racine.MAJElementDependant("SPAR", a.mast, nullptr, nullptr);
  EXPECT_EQ(a.shroud->f_refs, std::vector<std::string>{"SPAR"});
}

TEST(Composite, ValuesPassedDownTheTree) {
  Arbre a;
  a.racine.SetCouleur(CoulRGB(1, 2, 3));
  a.racine.SetLayerEclatement(4);
  a.racine.add_meshType(8);
  for (t_element3D* e : {static_cast<t_element3D*>(&a.racine), static_cast<t_element3D*>(a.cables),
                         static_cast<t_element3D*>(a.forestay)}) {
    EXPECT_EQ(e->f_couleur, CoulRGB(1, 2, 3));
    EXPECT_EQ(e->f_layerEclatement, 4);
    EXPECT_EQ(e->MeshType(), 8u);
  }

  // The last flag decides whether the children follow: with false MAST keeps its colour, with true
  // the change reaches FORESTAY two levels down and its block takes the alpha.
  a.racine.UpdateCouleur(CoulRGB(9, 9, 9), 10, {0, 0, 0, 0}, false);
  EXPECT_EQ(a.mast->f_couleur, CoulRGB(1, 2, 3));
  a.racine.UpdateCouleur(CoulRGB(9, 9, 9), 10, {0, 0, 0, 0}, true);
  EXPECT_EQ(a.forestay->f_couleur, CoulRGB(9, 9, 9));
  EXPECT_EQ(a.forestay->f_bloc->alpha, 10);

  // A child gets its parent's offset times 1 + 0.75 × its index. From 2 the root's children get 2,
  // 3.5 and 5, and SHROUD, at index 1 in CABLES, gets 3.5 × 1.75 = 6.125.
  a.racine.set_layoutOffset(2);
  EXPECT_FLOAT_EQ(a.racine.f_layoutOffset, 2);
  EXPECT_FLOAT_EQ(a.mast->f_layoutOffset, 2);
  EXPECT_FLOAT_EQ(a.cables->f_layoutOffset, 3.5f);
  EXPECT_FLOAT_EQ(a.spreaders->f_layoutOffset, 5);
  EXPECT_FLOAT_EQ(a.shroud->f_layoutOffset, 3.5f * 1.75f);
}

TEST(Composite, CountersAndVectorScaling) {
  Arbre a;
  a.mast->f_nbNoeuds = 3;
  a.forestay->f_nbNoeuds = 4;
  int32_t nb = 0;
  a.racine.NbNoeuds(nb);
  EXPECT_EQ(nb, 7);
  // Hiding the group takes FORESTAY's 4 nodes out of the 7 and leaves MAST's 3.
  a.cables->f_aDessiner = false;
  nb = 0;
  a.racine.NbNoeuds(nb);
  EXPECT_EQ(nb, 3);

  t_elt3d_complexe vide;
  bool res = false;
  // A group without children does not turn the result to true.
  vide.ScaleElemVect3({2, 2, 2}, false, false, res);
  EXPECT_FALSE(res);
  res = true;
  a.racine.ScaleElemVect3({2, 2, 2}, false, false, res);
  EXPECT_TRUE(res);
  // SPREADER sits two levels down, and its refusal alone is enough to make the result for the
  // whole tree false.
  a.spreader->f_echelle = -1;  // one child refuses
  a.racine.ScaleElemVect3({2, 2, 2}, false, false, res);
  EXPECT_FALSE(res);
}

TEST(Composite, InvalidationReachesEveryChildInOrder) {
  Arbre a;
  std::vector<std::string> journal;
  // The leaves share one journal, so it records the order between them and not just that each was
  // called.
  for (t_FeuilleTest* f : {a.mast, a.forestay, a.shroud, a.spreader}) f->f_journal = &journal;
  a.racine.invalider3D();
  EXPECT_EQ(journal, (std::vector<std::string>{"MAST:invalider3D", "FORESTAY:invalider3D",
                                               "SHROUD:invalider3D", "SPREADER:invalider3D"}));
}

TEST(Composite, MassAndBarycentre) {
  t_repere_cplx groupe;
  auto* a = ajouterA<t_FeuilleTest>(groupe, "A");
  auto* b = ajouterA<t_FeuilleTest>(groupe, "B");
  a->f_masse = 1;
  b->f_masse = 3;
  b->f_centreMasse = {4, 0, 0};
  // The odd start values make sure that both outputs are really written.
  float masse = -1;
  t_vect3 centre{9, 9, 9};
  groupe.CalculeMasseEtBarycentre(mat44_identite, true, &groupe, masse, centre);
  EXPECT_FLOAT_EQ(masse, 4);
  // The centre is weighted by mass: (1 × 0 + 3 × 4) / 4 = 3 along x.
  EXPECT_EQ(centre, (t_vect3{3, 0, 0}));

  groupe.SetTranslation({0, 0, 1.5f});  // children are weighed in the group's frame
  groupe.ReInitFromParams(false);
  groupe.CalculeMasseEtBarycentre(mat44_identite, true, &groupe, masse, centre);
  EXPECT_EQ(centre, (t_vect3{3, 0, 1.5f}));

  // With no mass at all there is nothing to divide by, and the centre comes back as zero, not as
  // the value from the last call.
  a->f_masse = 0;
  b->f_masse = 0;
  groupe.CalculeMasseEtBarycentre(mat44_identite, true, &groupe, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{0, 0, 0}));

  b->f_masse = 3;
  // B weighs 3 again, but a hidden group counts for nothing, its children included.
  groupe.f_aDessiner = false;
  groupe.CalculeMasseEtBarycentre(mat44_identite, true, &groupe, masse, centre);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(centre, (t_vect3{0, 0, 0}));
}

TEST(FrameGroup, PlacesItsChildrenAndScales) {
  Arbre a;
  a.spreaders->SetTranslation({0, 0, 1.5f});
  a.spreaders->ReInitFromParams(false);
  t_mat44 repere;
  // The result includes the frame of the group around the leaf, so a point at (1, 0, 0) in
  // SPREADER lands at height 1.5.
  ASSERT_TRUE(a.racine.trouve_chgt_repere_elem(a.spreader, mat44_identite, repere));
  t_vect3 p;
  TransformerPoint44(repere, {1, 0, 0}, p);
  EXPECT_EQ(p, (t_vect3{1, 0, 1.5f}));
  ASSERT_TRUE(a.racine.trouve_chgt_repere("spreader", mat44_identite, repere));
  TransformerPoint44(repere, {1, 0, 0}, p);
  EXPECT_EQ(p, (t_vect3{1, 0, 1.5f}));
  // A failed search does not keep the frame found before: the output goes back to the identity.
  EXPECT_FALSE(a.racine.trouve_chgt_repere("NOWHERE", mat44_identite, repere));
  EXPECT_EQ(repere, mat44_identite);

  // A rotation of 90 degrees about Z turns the child's x axis onto y.
  a.spreaders->SetRotation({0, 0, float(std::numbers::pi / 2)});
  a.spreaders->ReInitFromParams(false);
  a.racine.Eclater(mat44_identite, nullptr, nullptr, 1);
  TransformerPoint44(a.spreader->f_repereRecu, {1, 0, 0}, p);
  // The tolerance is needed because the cosine of a rounded pi / 2 is not exactly 0. The earlier
  // translation still holds, hence 1.5 on z.
  EXPECT_NEAR(p[0], 0, 1e-6);
  EXPECT_NEAR(p[1], 1, 1e-6);
  EXPECT_NEAR(p[2], 1.5, 1e-6);

  // Placed globally, the group gives its children the identity.
  a.spreaders->f_positionnementGlobal = true;
  a.racine.Eclater(mat44_identite, nullptr, nullptr, 1);
  EXPECT_EQ(a.spreader->f_repereRecu, mat44_identite);

  a.racine.ScaleElem(2, nullptr);
  // Scaling reaches the frame's translation, 1.5 × 2 = 3, as well as the leaves' own scale.
  EXPECT_EQ(a.spreaders->f_translation, (t_vect3{0, 0, 3}));
  EXPECT_EQ(a.spreader->f_echelle, 2);
  EXPECT_EQ(a.forestay->f_echelle, 2);
  // The matrix follows only at the next ReInitFromParams.
  EXPECT_EQ(a.spreaders->f_position[11], 1.5f);
}

TEST(Composite, CopyIsDeep) {
  Arbre a;
  a.cables->f_locked = true;
  a.cables->f_DisplayAllChildElems = false;
  a.spreaders->SetTranslation({1, 2, 3});
  // The copy must have new nodes of the same types with the flags and parameters carried over,
  // which the casts and pointer comparisons below check.
  std::unique_ptr<t_element3D> copie = a.racine.get_copy();
  auto* racine = dynamic_cast<t_elt3d_complexe*>(copie.get());
  ASSERT_NE(racine, nullptr);
  ASSERT_EQ(racine->NbEnfants(), 3);
  auto* cables = dynamic_cast<t_elt3d_complexe*>(racine->Enfant(1));
  ASSERT_NE(cables, nullptr);
  EXPECT_NE(cables, a.cables);
  EXPECT_TRUE(cables->f_locked);
  EXPECT_FALSE(cables->f_DisplayAllChildElems);
  ASSERT_EQ(cables->NbEnfants(), 2);
  EXPECT_EQ(cables->Enfant(1)->GetIdentificateur(), "SHROUD");
  EXPECT_NE(cables->Enfant(1), a.shroud);
  auto* spreaders = dynamic_cast<t_repere_cplx*>(racine->Enfant(2));
  ASSERT_NE(spreaders, nullptr);
  EXPECT_EQ(spreaders->f_translation, (t_vect3{1, 2, 3}));
  EXPECT_EQ(spreaders->GetGenreElt(), ELT_REP_CPLX);

  // A group copied from one of its own descendants.
  auto* etage = ajouterA<t_repere_cplx>(*a.spreaders, "LEVEL");
  etage->SetTranslation({0, 0, 4});
  ajouterA<t_FeuilleTest>(*etage, "TIP");
  // The source is inside the children being replaced, so it must be read before they are dropped.
  // Afterwards SPREADERS has taken over LEVEL's name, translation and child, and neither etage nor
  // a.spreader is in the tree any more.
  a.spreaders->copie(*etage);
  EXPECT_EQ(a.spreaders->GetIdentificateur(), "LEVEL");
  EXPECT_EQ(a.spreaders->f_translation, (t_vect3{0, 0, 4}));
  ASSERT_EQ(a.spreaders->NbEnfants(), 1);
  EXPECT_EQ(a.spreaders->Enfant(0)->GetIdentificateur(), "TIP");

  // Copying a leaf into a group keeps the element fields only.
  t_elt3d_complexe groupe;
  ajouterA<t_EltNu>(groupe, "OLD");
  // A leaf has no children to give, yet OLD must still go, or the group would mix two contents.
  groupe.copie(*a.mast);
  EXPECT_EQ(groupe.GetIdentificateur(), "MAST");
  EXPECT_EQ(groupe.NbEnfants(), 0);
}

TEST(Composite, SubtreeLists) {
  Arbre a;
  a.cables->f_aDessiner = false;
  a.shroud->f_aDessiner = false;
  ElementRefs liste;
  // Mode 0 lists hidden elements, 1 visible ones and 2 both. Only the element's own flag counts
  // here, so FORESTAY is listed as visible inside the hidden CABLES.
  a.racine.FillListeElementsEclates(liste, 0);
  EXPECT_EQ(liste, (ElementRefs{a.cables, a.shroud}));
  liste.clear();
  a.racine.FillListeElementsEclates(liste, 1);
  EXPECT_EQ(liste, (ElementRefs{&a.racine, a.mast, a.forestay, a.spreaders, a.spreader}));
  liste.clear();
  a.racine.FillListeElementsEclates(liste, 2);
  EXPECT_EQ(liste.size(), 7u);

  // The reset empties the names of the groups, nested ones included, while the leaf keeps its own.
  a.racine.ResetIdentificateurRecurse();
  EXPECT_EQ(a.racine.GetIdentificateur(), "");
  EXPECT_EQ(a.cables->GetIdentificateur(), "");
  EXPECT_EQ(a.spreaders->GetIdentificateur(), "");
  EXPECT_EQ(a.forestay->GetIdentificateur(), "FORESTAY");
}

}  // namespace
