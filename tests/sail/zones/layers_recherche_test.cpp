// Layers of a zone, searches over a zone tree, the fabric groups a tree uses and the
// counts and search of its fibre scripts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arbre_zones_fixture.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "sail/zones/zone_reglages.h"

namespace layers_recherche_test {

using namespace arbre_zones_fixture;

// What the numbering gives a tree: local identifier, sail-wide name, first panel and panel count per zone.
std::vector<std::string> Signature(t_plan_de_coupe& p_plan) {
  // Both counters start at zero, go through the whole numbering and are read back in the closing
  // "fin" line, so a wrong total shows up even when the zones' own lines agree.
  int32_t panneau = 0, zone = 0;
  // Local identifiers are refreshed first because Signature must also work on trees built with
  // AjouterLayer, whose zones may not be numbered yet.
  zone_identification::MAJIdentificateurs(*p_plan.arbre_zones());
  p_plan.Raffraichir_identification_globale(panneau, zone);
  std::vector<std::string> s;
  for (t_arbre_zones* z : Zones(p_plan.arbre_zones()))
    s.push_back(z->f_identificateurZone + " " + zone_identification::identificateurZoneGlobal(*z) + " " +
                std::to_string(z->f_indicePanneau0DansVoile) + "+" +
                std::to_string(z->f_donneesPanneaux.f_nbPanneauxProduits));
  s.push_back("fin " + std::to_string(panneau) + " " + std::to_string(zone));
  return s;
}

// Gives the layers as plain pointers in list order, so a comparison checks identity and position
// together. The pointers are borrowed from the tree and must not be used once their layer is
// deleted.
std::vector<t_arbre_zones*> Layers(const t_arbre_zones& p_zone) {
  std::vector<t_arbre_zones*> l;
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i) l.push_back(p_zone.Layers()->get_element(i));
  return l;
}

// ---- Deleting layers

struct ZoneATroisLayers {
  // A root holding l0, l1 and l2, with x and y as layers of l1. The numbering then gives "-0",
  // "-1", "-2" to the first three and "-1-0", "-1-1" to x and y. The tree in p owns the zones; the
  // pointers merely name them.
  PlanCarre p;
  t_arbre_zones *l0 = nullptr, *l1 = nullptr, *l2 = nullptr, *x = nullptr, *y = nullptr;
  ZoneATroisLayers() {
    l0 = AjouterLayer(*p.racine);
    l1 = AjouterLayer(*p.racine);
    l2 = AjouterLayer(*p.racine);
    x = AjouterLayer(*l1);
    y = AjouterLayer(*l1);
    DonnerPanneaux(*x, 2);
    zone_identification::MAJIdentificateurs(*p.racine);
  }
};

TEST(LayersSuppression, SubLayersMoveUpInTheirOrder) {
  ZoneATroisLayers t;
  ASSERT_EQ(t.x->f_identificateurZone, "-1-0");
  // The list goes from l0, l1, l2 to l0, x, y, l2: the two sub-layers take the place of l1 instead
  // of going to the end. t.l1 is dangling from here on, while t.x and t.y stay valid.
  t.p.racine->DeleteLayer(1, true);
  EXPECT_EQ(Layers(*t.p.racine), (std::vector<t_arbre_zones*>{t.l0, t.x, t.y, t.l2}));
  EXPECT_EQ(t.x->LayerReference(), t.p.racine);
  EXPECT_EQ(t.y->LayerReference(), t.p.racine);
  // No call to MAJIdentificateurs stands between the deletion and these checks, so DeleteLayer has
  // to renumber by itself: x goes from "-1-0" to "-1" and l2 from "-2" to "-3".
  EXPECT_EQ(t.x->f_identificateurZone, "-1");
  EXPECT_EQ(t.y->f_identificateurZone, "-2");
  EXPECT_EQ(t.l2->f_identificateurZone, "-3");
}

TEST(LayersSuppression, IndicesOutsideTheListChangeNothing) {
  // With three layers the valid indices are 0 to 2, so 3 is the first one past the end and -1 the
  // last one before the start.
  for (int32_t indice : {-1, 3, 100}) {
    SCOPED_TRACE(indice);
    ZoneATroisLayers t;
    // A text the numbering would never produce serves as a marker: had the refused deletion still
    // renumbered the layers, it would be replaced by "-2".
    t.l2->f_identificateurZone = "pas renumerote";
    t.p.racine->DeleteLayer(indice, true);
    EXPECT_EQ(Layers(*t.p.racine), (std::vector<t_arbre_zones*>{t.l0, t.l1, t.l2}));
    EXPECT_EQ(t.l2->f_identificateurZone, "pas renumerote");
  }
}

TEST(LayersSuppression, WithoutKeepingSubLayersTheyGoWithTheirLayer) {
  ZoneATroisLayers t;
  // l1 goes together with x and y, so t.l1, t.x and t.y must not be touched afterwards. l2 moves
  // up one place, from "-2" to "-1".
  t.p.racine->DeleteLayer(1, false);
  EXPECT_EQ(Layers(*t.p.racine), (std::vector<t_arbre_zones*>{t.l0, t.l2}));
  EXPECT_EQ(t.l2->f_identificateurZone, "-1");
}

TEST(LayersSuppression, MovedLayersNoLongerReferToADeletedSplitZone) {
  PlanCarre p;
  t_arbre_zones* refendu = AjouterLayer(*p.racine);
  // The split flag has to be set before the layer is created, since CreateNewLayer is what ties
  // the new layer to the split zone.
  refendu->SetZoneRefendue(true);
  t_arbre_zones* sousLayer = refendu->CreateNewLayer(true).layer;
  Couper(*sousLayer);
  // The branch gets its flag and reference by hand, so that a reference also exists below the root
  // of the layer about to move.
  sousLayer->branche_a()->SetParentZoneRefendue(true);
  sousLayer->branche_a()->SetRefParentZoneRefendue(refendu);
  // Guards the test itself: without a reference at the start, the null checks after the deletion
  // would pass without proving anything.
  ASSERT_EQ(sousLayer->RefParentZoneRefendue(), refendu);
  // refendu is destroyed here while sousLayer survives, so a reference left in place would point
  // to a deleted zone. The loop below checks the layer's root and its branch, since clearing the
  // root alone would not be enough.
  p.racine->DeleteLayer(0, true);
  ASSERT_EQ(Layers(*p.racine), (std::vector<t_arbre_zones*>{sousLayer}));
  for (t_arbre_zones* z : {sousLayer, sousLayer->branche_a()}) {
    EXPECT_EQ(z->RefParentZoneRefendue(), nullptr);
    EXPECT_FALSE(z->ParentZoneRefendue());
  }
  // Under a split holder they take the holder.
  PlanCarre q;
  q.racine->SetZoneRefendue(true);
  t_arbre_zones* l = q.racine->CreateNewLayer(true).layer;
  l->SetZoneRefendue(true);
  t_arbre_zones* s = l->CreateNewLayer(true).layer;
  // s outlives l and is now held directly by the root, which is itself split, so the reference
  // must change to the root rather than be cleared.
  q.racine->DeleteLayer(0, true);
  EXPECT_EQ(s->RefParentZoneRefendue(), q.racine);
  EXPECT_TRUE(s->ParentZoneRefendue());
}

TEST(LayersNumerotation, InsertionsAndDeletionsNumberLikeATreeBuiltInItsFinalShape) {
  // Built by creating and deleting layers.
  PlanCarre modifie;
  // Layers are created here in an order that differs from their final order: m0a is made after m1
  // and m2 but ends up first. The numbering must therefore follow the position in the tree and not
  // the order of creation.
  t_arbre_zones* m0 = modifie.racine->CreateNewLayer(true).layer;
  t_arbre_zones* m1 = modifie.racine->CreateNewLayer(true).layer;
  Couper(*m1);
  DonnerPanneaux(*m1->branche_b(), 3);
  t_arbre_zones* m2 = modifie.racine->CreateNewLayer(true).layer;
  DonnerPanneaux(*m2, 2);
  t_arbre_zones* m0a = m0->CreateNewLayer(true).layer;
  DonnerPanneaux(*m0a, 2);
  // This second layer of m0 needs no name because it is removed again two lines below, at index 1,
  // once m0 has been replaced by its two layers.
  m0->CreateNewLayer(true);
  modifie.racine->DeleteLayer(0, true);   // m0a, m0b, m1, m2
  modifie.racine->DeleteLayer(1, true);   // m0a, m1, m2
  m1->branche_a()->CreateNewLayer(true);  // m0a, m1 (A with a layer), m2
  const std::vector<std::string> obtenue = Signature(*modifie.plan);

  // Built directly.
  PlanCarre direct;
  // AjouterLayer, Couper and DonnerPanneaux set up the final shape with no deletion on the way;
  // the numbers come from the Signature call.
  DonnerPanneaux(*AjouterLayer(*direct.racine), 2);
  t_arbre_zones* d1 = AjouterLayer(*direct.racine);
  Couper(*d1);
  DonnerPanneaux(*d1->branche_b(), 3);
  AjouterLayer(*d1->branche_a());
  DonnerPanneaux(*AjouterLayer(*direct.racine), 2);
  EXPECT_EQ(obtenue, Signature(*direct.plan));
  // Fixed totals keep two trees that are wrong in the same way from passing. The six zones without
  // a cut hold 1 (root), 2 (first layer), 1 (branch A), 1 (its layer), 3 (branch B) and 2 (last
  // layer) panels, 10 together. The cut layer itself adds nothing.
  EXPECT_EQ(obtenue.back(), "fin 10 6");
}

// ---- Creating layers

TEST(LayersCreation, CopiesOutlineSettingsAndMeshControlSeam) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  // The source must have a mesh control seam, or the checks on the copied seam further down would
  // have nothing to compare with.
  ASSERT_NE(z.couture_mailleur(), nullptr);
  z.f_reglages.f_SurfaceReferenceType = 2;
  z.f_reglages.f_angle_decalage_generatrice = 0.3f;
  zone_reglages::SetMethodeMailleur(z, MAILLAGE_PARALLELE);
  zone_reglages::Setfacteur_precision_maillage(z, 2.5f);
  zone_reglages::SetSeamToSeamCornerAngleThresholdRad(z, 0.1f);
  // These two flags are set on the plan, yet are expected in the new layer's own settings. They
  // get opposite values so that a mix-up between them would show.
  p.plan->f_useOutlineWithNegatives = false;
  p.plan->f_useOutlineWithMastSleeve = true;
  // One layer exists beforehand, so the new one has to be appended behind it and numbered "-1"
  // rather than "-0".
  AjouterLayer(z);
  zone_identification::MAJIdentificateurs(z);

  t_arbre_zones* layer = z.CreateNewLayer(true).layer;
  ASSERT_EQ(Layers(z).size(), 2u);
  EXPECT_EQ(Layers(z).back(), layer);
  EXPECT_EQ(layer->f_identificateurZone, "-1");
  EXPECT_EQ(layer->LayerReference(), &z);
  // The parent of a layer is the plan, not the zone that carries it; that zone is reached through
  // LayerReference.
  EXPECT_EQ(layer->parent(), p.plan);
  const t_polygone_3d& source = *z.contour()->polygone();
  const t_polygone_3d& copie = *layer->contour_Non_Flat_zone()->polygone();
  ASSERT_EQ(copie.Count(), source.Count());
  for (int32_t i = 0; i < source.Count(); ++i) EXPECT_EQ(copie.get_element(i), source.get_element(i)) << i;
  // Equal points are not enough: the layer needs a polygon of its own, or editing one outline
  // would change the other.
  EXPECT_NE(&copie, &source);
  EXPECT_EQ(layer->f_reglages.f_SurfaceReferenceType, 2);
  ASSERT_NE(layer->couture_mailleur(), nullptr);
  EXPECT_NE(layer->couture_mailleur(), z.couture_mailleur());
  // The copied seam must point back to the layer. A plain copy of the source seam's fields would
  // leave it pointing to the source zone.
  EXPECT_EQ(layer->couture_mailleur()->f_parent, layer);
  EXPECT_EQ(layer->couture_mailleur()->f_courbe->f_point1, z.couture_mailleur()->f_courbe->f_point1);
  EXPECT_EQ(layer->f_reglages.f_angle_decalage_generatrice, 0.3f);
  EXPECT_EQ(layer->MethodeMailleur(), MAILLAGE_PARALLELE);
  EXPECT_EQ(layer->f_reglages.f_facteur_precision_maillage, 2.5f);
  EXPECT_EQ(layer->f_reglages.f_SeamToSeamCornerAngleThresholdRad, 0.1f);
  EXPECT_FALSE(layer->f_reglages.f_useOutlineWithNegatives);
  EXPECT_TRUE(layer->f_reglages.f_useOutlineWithMastSleeve);
  // The source zone is not split, so the layer starts with neither the flag nor a reference.
  EXPECT_FALSE(layer->ParentZoneRefendue());
  EXPECT_EQ(layer->RefParentZoneRefendue(), nullptr);
}

TEST(LayersCreation, ALayerOfASplitZoneBelongsToIt) {
  PlanCarre p;
  t_arbre_zones* refendu = AjouterLayer(*p.racine);
  refendu->SetZoneRefendue(true);
  t_arbre_zones* l = refendu->CreateNewLayer(true).layer;
  EXPECT_TRUE(l->ParentZoneRefendue());
  EXPECT_EQ(l->RefParentZoneRefendue(), refendu);
  // A layer of that layer belongs to the same split zone.
  t_arbre_zones* ll = l->CreateNewLayer(true).layer;
  EXPECT_TRUE(ll->ParentZoneRefendue());
  // l is not split itself, so ll takes over the reference that l carries instead of referring to
  // l. The reference thus names the split zone however deep the layer sits.
  EXPECT_EQ(ll->RefParentZoneRefendue(), refendu);
  // The split-zone outline is the one copied.
  EXPECT_EQ(l->contour_Non_Flat_zone()->polygone()->Count(), refendu->contour()->polygone()->Count());
}

TEST(LayersCreation, WithoutAddingTheCallerOwnsTheLayer) {
  PlanCarre p;
  AjouterLayer(*p.racine);
  // A marker on the existing layer: any renumbering during the call would overwrite it with "-0".
  p.racine->Layers()->get_element(0)->f_identificateurZone = "inchange";
  // The result pairs a plain pointer with an owner. With false the layer is not put in the list,
  // and it lives just as long as proprietaire does.
  t_arbre_zones::t_nouveauLayer nouveau = p.racine->CreateNewLayer(false);
  ASSERT_NE(nouveau.proprietaire, nullptr);
  EXPECT_EQ(nouveau.layer, nouveau.proprietaire.get());
  // The reference to the root is set even though the root does not list the layer, so
  // LayerReference alone does not prove that a zone is in the tree.
  EXPECT_EQ(nouveau.layer->LayerReference(), p.racine);
  EXPECT_EQ(p.racine->Layers()->Count(), 1);
  EXPECT_EQ(p.racine->Layers()->get_element(0)->f_identificateurZone, "inchange");
  // Once the layer is added, the tree owns it and the owner in the result is null; callers then
  // use the plain pointer.
  EXPECT_EQ(p.racine->CreateNewLayer(true).proprietaire, nullptr);
}

// ---- Top-level layer, children, empty layers

struct ArbreLayers {
  // A cut root whose branch A is cut again and carries layerA, plus three layers on the root, the
  // last one cut with a layer on its branch A. Identifiers grow along the path: "_A" for a branch,
  // "-n" for a layer, so l2Layer is "-2_A-0" and layerA is "_A-0".
  PlanCarre p;
  t_arbre_zones *a = nullptr, *aa = nullptr, *layerA = nullptr, *l0 = nullptr, *l2 = nullptr, *l2a = nullptr,
                *l2Layer = nullptr;
  ArbreLayers() {
    Couper(*p.racine);
    a = p.racine->branche_a();
    Couper(*a);
    aa = a->branche_a();
    layerA = AjouterLayer(*a);
    l0 = AjouterLayer(*p.racine);
    // The middle layer is not kept by name; it is there to put l2 at index 2.
    AjouterLayer(*p.racine);
    l2 = AjouterLayer(*p.racine);
    Couper(*l2);
    l2a = l2->branche_a();
    l2Layer = AjouterLayer(*l2a);
    zone_identification::MAJIdentificateurs(*p.racine);
  }
};

TEST(LayersReference, TopLevelTreeOfAZone) {
  ArbreLayers t;
  // A zone made from the same plan but attached to nothing, owned by this variable.
  auto autre = t.p.Zone();
  struct Cas {
    const char* nom;
    const t_arbre_zones* zone;
    const t_arbre_zones* attendu;
  };
  // The answer is either the root or one of the root's own layers. A layer on a branch does not
  // start a top-level tree, so layerA gives the root, while anything inside layer 2 gives l2,
  // however deep.
  for (const Cas& c : {Cas{"root", t.p.racine, t.p.racine}, Cas{"branch A", t.a, t.p.racine},
                       Cas{"inside branch A", t.aa, t.p.racine}, Cas{"layer of branch A", t.layerA, t.p.racine},
                       Cas{"layer 0", t.l0, t.l0}, Cas{"layer 2", t.l2, t.l2}, Cas{"branch of layer 2", t.l2a, t.l2},
                       Cas{"layer inside layer 2", t.l2Layer, t.l2}, Cas{"zone outside the tree", autre.get(), nullptr}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.zone->GetTopLayerReference(), c.attendu);
  }
  // Without a parent there is no plan to start from, and the answer must still be null.
  autre->f_parent = nullptr;
  EXPECT_EQ(autre->GetTopLayerReference(), nullptr);
}

TEST(LayersReference, ATemporaryCopyFollowsItsReferenceNotItsAlias) {
  ArbreLayers t;
  t_arbre_zones::t_nouveauLayer copie = t.l2a->CreateNewLayer(false);
  // The copy already has l2a as its LayerReference, but since no list holds it, it is not found in
  // the tree.
  EXPECT_EQ(copie.layer->GetTopLayerReference(), nullptr);
  copie.layer->f_copieTemporaireDe = t.l2a;
  EXPECT_EQ(copie.layer->GetTopLayerReference(), t.l2);
  // aa lies under the root's branch A, whereas the copy was made from l2a in layer 2. Getting the
  // root shows that f_copieTemporaireDe decides and not the zone the layer was created on.
  copie.layer->f_copieTemporaireDe = t.aa;
  EXPECT_EQ(copie.layer->GetTopLayerReference(), t.p.racine);
  // An alias that looks like a copy's means nothing.
  copie.layer->f_copieTemporaireDe = nullptr;
  copie.layer->f_alias_utilisateur = "_tempCopyForZoneRefendue_" + t.l0->f_identificateurZone;
  EXPECT_EQ(copie.layer->GetTopLayerReference(), nullptr);
}

TEST(LayersReference, ArbreIsChildSkipsOnlyTheZonesOwnLayers) {
  ArbreLayers t;
  struct Cas {
    const t_arbre_zones* holder;
    const t_arbre_zones* zone;
    bool avecLayers, sansLayers;
  };
  // A zone counts as its own child. With false the search leaves out the layers held directly by
  // the holder, with everything inside them, but still enters layers held further down. So layerA
  // is found from the root and not from a, and l2Layer is found from l2 because it hangs on the
  // branch l2a.
  for (const Cas& c : {Cas{t.p.racine, t.p.racine, true, true}, Cas{t.p.racine, t.aa, true, true},
                       Cas{t.p.racine, t.layerA, true, true}, Cas{t.p.racine, t.l0, true, false},
                       Cas{t.p.racine, t.l2a, true, false}, Cas{t.p.racine, t.l2Layer, true, false},
                       Cas{t.a, t.layerA, true, false}, Cas{t.l2, t.l2Layer, true, true},
                       Cas{t.a, t.p.racine, false, false}, Cas{t.l0, t.l2, false, false}}) {
    SCOPED_TRACE(c.zone->f_identificateurZone + " in " + c.holder->f_identificateurZone);
    EXPECT_EQ(c.holder->ArbreIsChild(c.zone, true), c.avecLayers);
    EXPECT_EQ(c.holder->ArbreIsChild(c.zone, false), c.sansLayers);
  }
}

TEST(LayersVide, EmptyUntilItHoldsAnything) {
  struct Cas {
    const char* quoi;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*remplir)(t_arbre_zones&);
  };
  const Cas cas[] = {
      {"seam", [](t_arbre_zones& z) { z.ajouter_couture(Couture()); }},
      {"shape curve", [](t_arbre_zones& z) { z.ajouter_courbeStringSail(Couture()); }},
      {"internal-patch curve", [](t_arbre_zones& z) { z.ajouter_couture_patchInterne(Couture()); }},
      {"script block", [](t_arbre_zones& z) { z.scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>()); }},
      {"fibre script", [](t_arbre_zones& z) { z.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>()); }},
      {"zone seam", [](t_arbre_zones& z) { z.f_couture_fille = Couture(); }},
      {"layer", [](t_arbre_zones& z) { AjouterLayer(z); }},
  };
  PlanCarre p;
  EXPECT_TRUE(p.Zone()->IsEmpty());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    // A fresh zone for every entry, so that each kind of content has to make the zone non-empty on
    // its own.
    auto z = p.Zone();
    c.remplir(*z);
    EXPECT_FALSE(z->IsEmpty());
  }
}

// ---- Searches

TEST(RechercheArbre, ByLocalIdentifierOrSailWideName) {
  ArbreLayers t;
  DonnerPanneaux(*t.l2a, 2);
  int32_t panneau = 0, zone = 0;
  // The sail-wide name is read just after this pass, which must come after the panels are given so
  // that it takes them into account.
  t.p.plan->Raffraichir_identification_globale(panneau, zone);
  ASSERT_EQ(t.l2a->f_identificateurZone, "-2_A");
  const std::string global = zone_identification::identificateurZoneGlobal(*t.l2a);
  // Rules out the placeholder "-", which would make the search by sail-wide name below
  // meaningless.
  ASSERT_NE(global, "-");
  struct Cas {
    std::string identificateur;
    t_arbre_zones* attendu;
  };
  // The empty identifier is the root's own. Letter case counts, so "-2_a" finds nothing although
  // "-2_A" exists.
  for (const Cas& c : {Cas{"", t.p.racine}, Cas{"_A_A", t.aa}, Cas{"_A-0", t.layerA}, Cas{"-2", t.l2},
                       Cas{"-2_A-0", t.l2Layer}, Cas{global, t.l2a}, Cas{"-2_a", nullptr},
                       Cas{"_C", nullptr}}) {
    SCOPED_TRACE(c.identificateur);
    // The output starts on a real zone, so a failed search has to reset it to null and cannot just
    // leave it alone.
    t_arbre_zones* trouve = t.aa;
    EXPECT_EQ(t.p.racine->rechercher_arbre_par_identificateurZone(c.identificateur, trouve), c.attendu != nullptr);
    EXPECT_EQ(trouve, c.attendu);
  }
}

TEST(RechercheArbre, ParentOfAZone) {
  ArbreLayers t;
  struct Cas {
    const char* nom;
    const t_arbre_zones* zone;
    t_arbre_zones *parent, *layer;
  };
  // A branch directly under a layer's root reports two things: the root that holds the layer as
  // parent, and the layer as layer. For the layer's own root this search finds no parent and
  // returns false.
  for (const Cas& c : {Cas{"root", t.p.racine, nullptr, nullptr}, Cas{"branch A", t.a, t.p.racine, nullptr},
                       Cas{"inside A", t.aa, t.a, nullptr}, Cas{"a layer itself", t.l2, nullptr, nullptr},
                       Cas{"branch of a layer's root", t.l2a, t.p.racine, t.l2},
                       Cas{"outside", t.p.Zone().get(), nullptr, nullptr}}) {
    SCOPED_TRACE(c.nom);
    t_arbre_zones *parent = t.aa, *layer = t.aa;
    EXPECT_EQ(t.p.racine->rechercher_parent_arbre(c.zone, parent, layer), c.parent != nullptr);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(layer, c.layer);
  }
}

TEST(RechercheArbre, ParentByIdentifier) {
  ArbreLayers t;
  struct Cas {
    std::string identificateur;
    t_arbre_zones *parent, *layer;
  };
  // Unlike the search by zone, a layer's own identifier does have an answer here: "-2" gives the
  // root as parent and l2 as layer. "_A-0" likewise gives a, the branch that carries the layer,
  // and layerA.
  for (const Cas& c : {Cas{"_A", t.p.racine, nullptr}, Cas{"_A_B", t.a, nullptr}, Cas{"-2", t.p.racine, t.l2},
                       Cas{"-2_B", t.p.racine, t.l2}, Cas{"_A-0", t.a, t.layerA}, Cas{"", nullptr, nullptr},
                       Cas{"-5", nullptr, nullptr}}) {
    SCOPED_TRACE(c.identificateur);
    t_arbre_zones *parent = t.aa, *layer = t.aa;
    EXPECT_EQ(t.p.racine->rechercher_parent_arbre_par_identificateurZone(c.identificateur, parent, layer, false),
              c.parent != nullptr);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(layer, c.layer);
  }
}

// ---- Fabric groups in use

struct ArbreGroupes {
  PlanCarre p;
  t_arbre_zones *a = nullptr, *b = nullptr;
  explicit ArbreGroupes(int32_t p_type = 0) : p(p_type) {
    Couper(*p.racine);
    a = p.racine->branche_a();
    b = p.racine->branche_b();
    // The names differ in letter case on purpose: the listing gives them in capitals, and the
    // replacement tests look for "A" where the tree holds "a".
    p.racine->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "racine";
    a->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "a";
    b->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "B";
  }
};

std::vector<std::string> Liste(const t_arbre_zones& p_zone, std::vector<std::string> p_deja = {}) {
  TStringList l;
  for (const std::string& s : p_deja) l.Add(s);
  zone_panneaux::RemplirListeMaterialGroups(p_zone, &l);
  return l.Lines();
}

TEST(GroupesTissu, ListingOfACuttingTreeSplitOnce) {
  ArbreGroupes t;
  // The root is cut, so its own group "racine" is left out and its two branches supply the
  // entries.
  EXPECT_EQ(Liste(*t.p.racine), (std::vector<std::string>{"A", "B"}));
  // Already listed: not again; an empty group is an entry like any other.
  DonnerPanneaux(*t.b, 2);
  // "B" keeps its place from the earlier content and is not repeated, "A" is appended, and the
  // second panel of b, which has no group yet, adds the empty entry.
  EXPECT_EQ(Liste(*t.p.racine, {"B"}), (std::vector<std::string>{"B", "A", ""}));
  // A null list must be accepted; the check is simply that the call returns.
  zone_panneaux::RemplirListeMaterialGroups(*t.p.racine, nullptr);
}

TEST(GroupesTissu, ListingWalksLayersBeforeBranchesAndAddsInternalPatches) {
  ArbreGroupes t;
  AjouterPatchInterne(*t.p.racine, 1);
  t.p.racine->liste_infosPatchesInternes()->get_InfoPanneau(0)->f_GroupeTissu = "patch";
  AjouterLayer(*t.p.racine)->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "Layer";
  // The root's patch is listed although the root is cut and its panel group is not. The order
  // matters, as the result is a plain list and not a sorted one.
  EXPECT_EQ(Liste(*t.p.racine), (std::vector<std::string>{"PATCH", "LAYER", "A", "B"}));
}

TEST(GroupesTissu, ListingByPlanType) {
  {
    SCOPED_TRACE("patch plan: only zones really cut");
    PlanCarre p(2);
    p.racine->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "p";
    EXPECT_EQ(Liste(*p.racine), (std::vector<std::string>{}));
    // The zone has had its group from the start; adding a script block is what makes it count as
    // cut.
    p.racine->scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>());
    EXPECT_EQ(Liste(*p.racine), (std::vector<std::string>{"P"}));
  }
  {
    SCOPED_TRACE("fibre plan: the infos of its panels only");
    PlanCarre p(3);
    p.racine->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "f";
    // Without a seam this plan type has no panel to list, even though an info with a group exists.
    EXPECT_EQ(Liste(*p.racine), (std::vector<std::string>{}));
    p.racine->ajouter_couture(Couture(H_Sangle));
    p.racine->ajouter_couture(Couture(H_Sangle));
    ASSERT_EQ(zone_delimitation::NbPanneaux(*p.racine), 2);
    // There are three infos for two panels, so the last one belongs to no panel. Giving it a group
    // shows that the listing stops at the panel count and not at the end of the infos; the second
    // panel's empty group is still listed.
    ASSERT_EQ(p.racine->liste_infosPanneaux()->Count(), 3);
    p.racine->liste_infosPanneaux()->get_InfoPanneau(2)->f_GroupeTissu = "beyond";
    EXPECT_EQ(Liste(*p.racine), (std::vector<std::string>{"F", ""}));
  }
  {
    SCOPED_TRACE("batten plan: nothing");
    PlanCarre p(1);
    p.racine->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "l";
    EXPECT_EQ(Liste(*p.racine), (std::vector<std::string>{}));
  }
}

TEST(GroupesTissu, LeadingSpaceMatchesTheTrimmedNameButIsListedAsItIs) {
  ArbreGroupes t;
  t.a->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = " a";
  EXPECT_EQ(Liste(*t.p.racine), (std::vector<std::string>{" A", "B"}));
  // " a" matches "A" once trimmed and compared without regard to case, and the whole text is
  // replaced, so the result is "C" with no space in front.
  zone_panneaux::RemplacerMaterialGroups(*t.p.racine, "A", "C", false, true, true);
  EXPECT_EQ(t.a->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu, "C");
  EXPECT_EQ(t.b->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu, "B");
}

// Every group the replacement tests in the tree below, in a fixed order.
std::vector<std::string> GroupesTestes(const ArbreGroupes& t) {
  std::vector<std::string> g;
  // Layers are not visited here, so a test that puts a group on a layer has to read it directly.
  for (const t_arbre_zones* z : {t.p.racine, t.a, t.b}) {
    for (int32_t i = 0; i < z->liste_infosPanneaux()->Count(); ++i)
      g.push_back(z->liste_infosPanneaux()->get_InfoPanneau(i)->f_GroupeTissu);
    for (int32_t i = 0; i < z->liste_infosPatchesInternes()->Count(); ++i)
      g.push_back(z->liste_infosPatchesInternes()->get_InfoPanneau(i)->f_GroupeTissu);
    for (int32_t i = 0; i < z->scriptDecoupe()->Count(); ++i) {
      g.push_back(z->scriptDecoupe()->get_element(i)->f_groupeTissuScript);
      g.push_back(z->scriptDecoupe()->get_element(i)->f_groupeTissuScriptSecondaire);
    }
  }
  return g;
}

void AjouterPatchEtScript(ArbreGroupes& t) {
  AjouterPatchInterne(*t.b, 1);
  // The three texts cover different matches for "A": lower case in the patch, a trailing space in
  // the block's main group, and an empty secondary group that must not match.
  t.b->liste_infosPatchesInternes()->get_InfoPanneau(0)->f_GroupeTissu = "a";
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_groupeTissuScript = "A ";
  bloc->f_groupeTissuScriptSecondaire = "";
  t.a->scriptDecoupe()->Ajouter(std::move(bloc));
}

TEST(GroupesTissu, Replacements) {
  struct Cas {
    const char* quoi;
    bool tous, panneaux, patchs;
    // racine, a, a's block main, a's block secondary, b, b's patch
    std::vector<std::string> attendu;
  };
  // For "matching", the groups "a", "A " and the patch's "a" become "N", while "racine", "B" and
  // the empty one stay. The panels flag also governs the script blocks, so with patches only the
  // block keeps "A ". The flag for all groups drops the name test but does not widen the places:
  // with both place flags off nothing changes.
  for (const Cas& c : {Cas{"matching, everywhere", false, true, true, {"racine", "N", "N", "", "B", "N"}},
                       Cas{"all, empty ones included", true, true, true, {"N", "N", "N", "N", "N", "N"}},
                       Cas{"internal patches only", false, false, true, {"racine", "a", "A ", "", "B", "N"}},
                       Cas{"all, internal patches only", true, false, true, {"racine", "a", "A ", "", "B", "N"}},
                       Cas{"panels and scripts only", false, true, false, {"racine", "N", "N", "", "B", "a"}},
                       Cas{"nothing", true, false, false, {"racine", "a", "A ", "", "B", "a"}}}) {
    SCOPED_TRACE(c.quoi);
    // Each case needs its own tree because the replacement changes the groups in place.
    ArbreGroupes t;
    AjouterPatchEtScript(t);
    zone_panneaux::RemplacerMaterialGroups(*t.p.racine, "A", "N", c.tous, c.panneaux, c.patchs);
    EXPECT_EQ(GroupesTestes(t), c.attendu);
  }
}

TEST(GroupesTissu, ReplacementReachesLayers) {
  ArbreGroupes t;
  // The layer sits on a branch, so the replacement must go down through the root's branches and
  // then into their layers.
  t_arbre_zones* layer = AjouterLayer(*t.b);
  layer->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "a";
  zone_panneaux::RemplacerMaterialGroups(*t.p.racine, "A", "N", false, true, false);
  EXPECT_EQ(layer->liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu, "N");
}

// ---- Fibre-script counts

std::unique_ptr<t_ScriptStringSail> Script(int32_t p_modeTape, float p_recouvrementBiseau, bool p_sangles,
                                           bool p_surCoutures) {
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_tapeScriptMode = p_modeTape;
  s->f_tapeScarfOverlap = p_recouvrementBiseau;
  s->f_IsScriptSangles = p_sangles;
  s->f_SanglesSurCoutures = p_surCoutures;
  return s;
}

TEST(ComptesScripts, EmptyShellsCountNothing) {
  ArbreLayers t;
  // The tree has branches and layers at several depths but no scripts, so zones by themselves must
  // not add to a count.
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptCount(*t.p.racine), 0);
  EXPECT_EQ(zone_fibres::ReturnTapesStringVizadScriptCount(*t.p.racine, false), 0);
  EXPECT_EQ(zone_fibres::ReturnTapesStringVizadScriptCount(*t.p.racine, true), 0);
  EXPECT_EQ(zone_fibres::ReturnSanglesScriptCount(*t.p.racine, false, true), 0);
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptById(*t.p.racine, 0), nullptr);
}

TEST(ComptesScripts, CountsAndRunningNumbersInWalkOrder) {
  PlanCarre p(3);
  Couper(*p.racine);
  t_arbre_zones* b = p.racine->branche_b();
  t_arbre_zones* layer = AjouterLayer(*p.racine);
  // Branch B: a tape with a negative scarf overlap, a webbing laid on seams; the layer: a
  // tape with no overlap that is also webbing, not on seams.
  b->ListeScriptStringSail()->ajouter(Script(2, -0.01f, false, false));
  b->ListeScriptStringSail()->ajouter(Script(-1, 0, true, true));
  layer->ListeScriptStringSail()->ajouter(Script(3, 0, true, false));
  const t_arbre_zones& r = *p.racine;
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptCount(r), 3);
  // Modes 2 and 3 count as tapes and -1 does not. With the flag set, just one of the two tapes is
  // left.
  EXPECT_EQ(zone_fibres::ReturnTapesStringVizadScriptCount(r, false), 2);
  EXPECT_EQ(zone_fibres::ReturnTapesStringVizadScriptCount(r, true), 1);
  // The layer's script counts both as a tape and as webbing, so the separate counts can add up to
  // more than the three scripts.
  EXPECT_EQ(zone_fibres::ReturnSanglesScriptCount(r, false, true), 2);
  EXPECT_EQ(zone_fibres::ReturnSanglesScriptCount(r, true, true), 1);
  // With the last flag false the walk stays in the given zone: the root has no script of its own
  // and gives 0, while b gives 1.
  EXPECT_EQ(zone_fibres::ReturnSanglesScriptCount(r, false, false), 0);
  EXPECT_EQ(zone_fibres::ReturnSanglesScriptCount(*b, false, false), 1);

  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptById(r, 0), b->ListeScriptStringSail()->get_ScriptStringSail(0));
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptById(r, 1), b->ListeScriptStringSail()->get_ScriptStringSail(1));
  // The running number is passed in and changed by the search, so it must start at zero and be
  // reset before the next call. It ends at the script's number when found, here 2, and at the
  // number of scripts passed when not, here 3.
  int32_t courant = 0;
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptById(r, 2, courant),
            layer->ListeScriptStringSail()->get_ScriptStringSail(0));
  EXPECT_EQ(courant, 2);
  courant = 0;
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptById(r, 3, courant), nullptr);
  EXPECT_EQ(courant, 3);
  EXPECT_EQ(zone_fibres::ReturnStringVizadScriptById(r, -1), nullptr);
}

}  // namespace layers_recherche_test
