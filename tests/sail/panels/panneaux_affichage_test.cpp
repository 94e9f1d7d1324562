// Panel display elements of a zone: colours by fabric group, names and drawing offsets,
// the walks over the zone tree, the internal outline check display, the mould
// refinement, the triangulated panels and the cached meshes to develop.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneaux_affichage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace panneaux_affichage_test {

// Checks the elements shown for a zone: material colours, identifiers and drawing offsets, the
// order of walks over a zone tree, mesh refinement, triangulated panels and the life of the
// caches. Two set-ups feed the tests. ZoneAff makes a real plan on a test mould and cuts its root
// zone with seams, so that panels, outlines and meshes are computed from geometry. ArbreAff wires
// four bare zones by hand and plants lettered elements in their caches, so that a walk's result
// can be read back as a string through Arbre. The tests on caches read an element first, then
// invalidate the zone or call again, and compare pointers and flags.
testsupport::OptionsSurfaceTest GrilleAff() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// Adds a bump to the height of the flat quadrilateral: the product of sines is 0 along the four
// sides and 1 at S = T = 0.5, so creux is the depth at the centre and the sail's outline is
// unchanged. A creux of 0 leaves the sail flat. The base function and creux are captured by value,
// so the returned function does not refer to locals of this call.
testsupport::FonctionSurface MouleAff(const testsupport::SailDesign& design, float creux) {
  const testsupport::FonctionSurface base = testsupport::QuadrilatereCoins(design.triangle);
  return [base, creux](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(creux * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

// The root zone of a plan of the given kind on the flat test sail, cut by seams at the
// given relative heights.
struct ZoneAff {
  // Declared before the plan on purpose: the plan is built on a raw pointer to this sail, and
  // members are destroyed in reverse order, so the plan goes first.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit ZoneAff(int32_t p_typePlan = 0, std::vector<float> p_hauteurs = {}, float creux = 0)
      : sail(testsupport::FlatSailDesign(), MouleAff(testsupport::FlatSailDesign(), creux), GrilleAff()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), p_typePlan);
    zone = plan->f_arbre_zones.get();
    zone->f_identificateurZone = "Z7";
    // Held by reference while seams are added, so the loop below relies on ajouter_couture leaving
    // this outline polygon in place. The bounds are measured once, before the first seam.
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    for (float h : p_hauteurs) {
      t_res_idpoly res;
      // A horizontal line through the mean abscissa of the outline points, at a share h of its
      // height: on an outline from y = 0 to 12, h = 0.3 cuts at y = 3.6. The intersection found
      // goes straight into the seam's constructor.
      IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
      zone->ajouter_couture(
          std::make_unique<t_couture>(zone, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0));
    }
  }
  void Groupe(int32_t p, const std::string& nom) {
    // Grows the list until index p exists, so a group can be given to a later panel first: on an
    // empty list p = 2 adds three infos, and the two before it keep no group.
    while (zone->f_donneesPanneaux.f_liste_infosPanneaux->Count() <= p)
      zone->f_donneesPanneaux.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
    zone->f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p)->f_GroupeTissu = nom;
  }
};

// A bare final zone of the plan, for the walks.
std::unique_ptr<t_arbre_zones> ZoneNue(t_plan_de_coupe* p_plan) {
  auto coins = std::make_unique<t_polygone_3d>();
  auto contour = std::make_unique<t_polygone_3d>();
  auto indices = std::make_unique<t_liste_indice>();
  for (const t_vect3& v : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}}) {
    coins->ajouter(v);
    contour->ajouter(v);
    // Count is read before the append, so the corners get indices 0, 1, 2 and 3: every outline
    // point of this square is also a corner.
    indices->ajouter(indices->Count());
  }
  return std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour), p_plan, nullptr,
                                         nullptr);
}

// Adds nothing to t_couture; ArbreAff makes one without arguments, to give its root a seam for
// which no geometry is supplied.
class CoutureAff : public t_couture {};

// An element standing for a zone's cached panel or patch element.
void Cacher(t_arbre_zones& z, const std::string& nom) {
  z.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux = std::make_unique<t_elt3d_complexe>();
  z.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux->SetIdentificateur(nom);
  // Marks the planted element as up to date. The letters expected from the walks appear only if
  // the cached element is used; one rebuilt for the zone would be named with a Panel_ or Patch_
  // prefix instead.
  z.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = true;
  z.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux = std::make_unique<t_elt3d_complexe>();
  z.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux->SetIdentificateur(nom);
  z.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_ok = true;
}

// Identifiers of the walk's result, depth first, "[" and "]" around each new composite.
std::string Arbre(const t_element3D& e) {
  const auto* c = dynamic_cast<const t_elt3d_complexe*>(&e);
  if (!c) return "?";
  std::string s;
  for (int32_t i = 0; i < c->NbEnfants(); ++i) {
    // Only a composite without identifier is opened; a named child is printed with a space after
    // it and its own children are not visited. A named R followed by a nameless composite holding
    // A reads "R [A ]", and an empty nameless one reads "[]".
    const auto* enfant = dynamic_cast<const t_elt3d_complexe*>(c->Enfant(i));
    if (enfant && enfant->f_identificateur.empty()) s += "[" + Arbre(*enfant) + "]";
    else s += c->Enfant(i)->f_identificateur + " ";
  }
  return s;
}

// A split root with branches A and B and one layer, each with its cached elements.
struct ArbreAff {
  t_VoileSk voile;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* racine = nullptr;
  ArbreAff() {
    voile.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&voile, 0);
    plan = voile.f_PlanDeCoupe.get();
    // Replaces the root made by the plan before racine is taken, so racine points to the bare
    // zone. The plan owns the root, the root owns its branches and layer, and the raw pointers are
    // views only.
    plan->f_arbre_zones = ZoneNue(plan);
    racine = plan->f_arbre_zones.get();
    racine->f_couture_fille = std::make_unique<CoutureAff>();
    racine->f_branche_a = ZoneNue(plan);
    racine->f_branche_b = ZoneNue(plan);
    racine->f_layers->ajouter(ZoneNue(plan));
    Cacher(*racine, "R");
    Cacher(*racine->branche_a(), "A");
    Cacher(*racine->branche_b(), "B");
    Cacher(*racine->Layers()->get_element(0), "L");
  }
};

TEST(CouleursAffichage, MissingInfoOrGroupGivesTheDefaultsAndAFoundGroupItsOwnBytes) {
  t_listeGroupTissu groupes;
  t_groupTissu g;
  g.nom = "Dacron";
  // Red sits in the low byte, then green, then blue: 10 + 20 * 256 + 30 * 65536 = 1971210 must
  // come back as {10, 20, 30}.
  g.couleur = 10 | (20 << 8) | (30 << 16);
  g.couleurAlpha = 100;
  g.couleurSpec = 50;
  groupes.Ajouter(g);
  struct Cas {
    std::string nom;
    const t_listeGroupTissu* liste;
    bool trouve;
    t_coulRGB couleur;
    uint8_t alpha, speculaire;
  };
  for (const Cas& c : {Cas{"", &groupes, false, {89, 89, 127}, 204, 242},
                       Cas{"Mylar", &groupes, false, {89, 89, 127}, 204, 242},
                       Cas{"dACRON", &groupes, true, {10, 20, 30}, 100, 50},
                       Cas{"Dacron", nullptr, false, {89, 89, 127}, 204, 242}}) {
    t_coulRGB couleur;
    // Starting from 0 shows that the defaults 204 and 242 are written even when the function
    // returns false. The cases cover an empty name, an unknown name, a name differing only in
    // letter case, and no list at all.
    uint8_t alpha = 0, speculaire = 0;
    EXPECT_EQ(zone_panneaux::CouleurSelonGroupeTissu(c.nom, c.liste, couleur, alpha, speculaire), c.trouve) << c.nom;
    EXPECT_EQ(couleur, c.couleur) << c.nom;
    EXPECT_EQ(alpha, c.alpha) << c.nom;
    EXPECT_EQ(speculaire, c.speculaire) << c.nom;
  }
}

TEST(CouleursAffichage, PanelMeshesTakeTheirGroupsMaterialAndThoseWithoutTheDefault) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAff z(0, {0.5f});
  t_groupTissu g;
  g.nom = "Laminate";
  g.couleur = 200 | (100 << 8) | (50 << 16);
  g.couleurAlpha = 255;
  g.couleurSpec = 0;
  z.sail.voile->f_listeGroupeTissu->Ajouter(g);
  // One seam gives two panels but only panel 0 gets an info, so panel 1 goes through the path
  // without info. The lower-case name also has to find the group stored as "Laminate".
  z.Groupe(0, "laminate");
  t_elt3d_complexe* elt = zone_panneaux::Get_elt3d_complexe_panneaux_finaux(*z.zone);
  ASSERT_NE(elt, nullptr);
  ASSERT_EQ(elt->NbEnfants(), 2);
  const t_element3D& a = *elt->Enfant(0);
  EXPECT_EQ(a.f_couleur, (t_coulRGB{200, 100, 50}));
  EXPECT_NEAR(a.f_couleurDiffuse[0], 200 / 255.f, 1e-6);
  EXPECT_NEAR(a.f_couleurAmbiante[3], 1.f, 1e-6);
  const t_element3D& b = *elt->Enfant(1);
  EXPECT_EQ(b.f_couleur, (t_coulRGB{89, 89, 127}));
  EXPECT_NEAR(b.f_couleurAmbiante[2], 127 / 255.f, 1e-6);
  // The fourth component carries the opacity: the default 204 becomes 204 / 255 = 0.8 here, while
  // the group's 255 gave 1 for the first panel.
  EXPECT_NEAR(b.f_couleurDiffuse[3], 204 / 255.f, 1e-6);
  EXPECT_NEAR(b.f_couleurSpeculaire[0], 242 / 255.f, 1e-6);
  EXPECT_NEAR(b.f_couleurSpeculaire[3], 0.99f, 1e-6);
  EXPECT_NEAR(b.f_couleurEmission[0] + b.f_couleurEmission[3], 0, 1e-9);
}

TEST(NomsEtDecalages, PanelElementNamedByZoneWithThePlansDrawingOffset) {
  testsupport::ScriptedDialogs dialogs;
  struct Cas {
    int32_t typePlan;
    float decalage;
  };
  // The pairs are plan type and expected offset: types 0 and 1 draw at 0, type 2 at -30 and type 7
  // at -20. The offset is read on the panel meshes, not on the composite that holds them.
  for (const Cas& c : {Cas{0, 0}, Cas{1, 0}, Cas{2, -30}, Cas{7, -20}}) {
    ZoneAff z(c.typePlan, {0.5f});
    t_elt3d_complexe* elt = zone_panneaux::Get_elt3d_complexe_panneaux_finaux(*z.zone);
    EXPECT_EQ(elt->f_identificateur, "Panel_Z7");
    ASSERT_GT(elt->NbEnfants(), 0) << c.typePlan;
    for (int32_t i = 0; i < elt->NbEnfants(); ++i) {
      auto* m = dynamic_cast<t_3dFilaire*>(elt->Enfant(i));
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->ZOffset(), c.decalage) << c.typePlan;
    }
    t_elt3d_complexe* patches = zone_panneaux::Get_elt3d_complexe_patchesInternes_finaux(*z.zone);
    EXPECT_EQ(patches->f_identificateur, "Patch_Z7");
    t_elt3d_complexe* patchesTri = zone_panneaux::Get_elt3d_complexe_patchesInternes_finaux_tri(*z.zone);
    EXPECT_EQ(patchesTri->f_identificateur, "Patch_Z7");
    EXPECT_EQ(patchesTri->NbEnfants(), 0);
  }
}

TEST(ParcoursAffichage, PanelWalkGivesOwnElementThenBranchesThenLayersAndPatchWalkSkipsLayers) {
  ArbreAff t;
  t_elt3d_complexe panneaux;
  // A nameless child put in beforehand tells the two walks apart: the panel walk drops it, while
  // the patch walk appends after it, which shows as the leading "[]" in its expected string.
  panneaux.ajouter_element(std::make_unique<t_elt3d_complexe>());  // emptied first
  zone_panneaux::Fill_elt3d_complexe_with_panneaux(*t.racine, panneaux);
  EXPECT_EQ(Arbre(panneaux), "R [A ][B ][L ]");
  // A copy: the zone's own element stays where it was.
  EXPECT_NE(panneaux.Enfant(0), t.racine->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux.get());

  t_elt3d_complexe patches;
  patches.ajouter_element(std::make_unique<t_elt3d_complexe>());
  zone_panneaux::Fill_elt3d_complexe_with_patchesInternes(*t.racine, patches);
  // Not emptied, and no layer.
  EXPECT_EQ(Arbre(patches), "[]R [A ][B ]");

  // A split zone showing its own mesh keeps its branches out of the panel walk.
  t.racine->f_ZoneRefendue = t.racine->f_ShowMaillageZoneRefendue = true;
  // Refilling the same composite also shows that the earlier result is dropped. Only the branches
  // A and B disappear; the layer is still walked.
  zone_panneaux::Fill_elt3d_complexe_with_panneaux(*t.racine, panneaux);
  EXPECT_EQ(Arbre(panneaux), "R [L ]");
}

TEST(ContoursInternesAffichage, NamedEeSharesTheZonesPartsAndFreesNoneOfThem) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAff z(0, {0.3f, 0.6f});
  t_elt3d_complexe* test = zone_panneaux::TestContoursInternes(*z.zone, *z.zone, true, -1, true, false);
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->f_identificateur, "ee");
  EXPECT_EQ(test->f_genre, "tt");
  ASSERT_EQ(test->NbEnfants(), 1);
  // The zone's cache owns this composite and the display composite merely refers to it. loc is
  // kept to compare after the rebuild: were the child freed with the old composite, the zone would
  // be left with a dangling pointer.
  t_elt3d_complexe* loc = z.zone->f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc.get();
  EXPECT_EQ(test->Enfant(0), loc);
  ASSERT_EQ(loc->NbEnfants(), 3);
  auto* fil = dynamic_cast<t_3dFilaire*>(loc->Enfant(1));
  ASSERT_NE(fil, nullptr);
  // The outline of a panel is drawn as one mesh element over as many nodes as the outline has
  // points. Two seams make three panels, hence the three children counted above.
  EXPECT_EQ(fil->f_Noeuds.Count(), zone_contours_panneaux::get_contour_interne3D(*z.zone, 1).Count());
  EXPECT_EQ(fil->f_Mailles.Count(), 1);
  // Rebuilding frees the composite but not the zone's part.
  test = zone_panneaux::TestContoursInternes(*z.zone, *z.zone, true, 1, true, false);
  EXPECT_EQ(z.zone->f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc.get(), loc);
  EXPECT_EQ(loc->NbEnfants(), 3);
  EXPECT_EQ(test->Enfant(0), loc);
}

// Reads the node indices at places 1, 3 and 5 of the facet record; places 0, 2 and 4 hold the
// attribute index. The result is the signed area in the xy plane, positive when the nodes turn
// anticlockwise: (0, 0), (10, 0), (0, 1) gives 0.5 * (10 * 1 - 0 * 0) = 5.
double AireSignee(const t_3dFilaire& m, int32_t f) {
  const t_vect3 a = m.f_Noeuds.get_element(m.f_facettes.GET_valeur(f, 1));
  const t_vect3 b = m.f_Noeuds.get_element(m.f_facettes.GET_valeur(f, 3));
  const t_vect3 c = m.f_Noeuds.get_element(m.f_facettes.GET_valeur(f, 5));
  return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

TEST(RaffinementMoule, LongEdgesCutToTheShortEdgeAndTheSharedCutIsReused) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAff z;
  // Two long thin triangles sharing the diagonal (10, 0)-(0, 1); a split zone maps flat, so
  // the cut points stay where they are.
  z.zone->f_ZoneRefendue = true;
  t_3dFilaire m;
  for (const t_vect3& v : {t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{0, 1, 0}, t_vect3{10, 1, 0}}) {
    m.Allouer_Noeud(v);
    m.Allouer_Normale({0, 0, 1});
  }
  // Both facets turn anticlockwise and have area 5. They carry different attributes, 0 and 1, so a
  // piece given the wrong parent's attribute or orientation can be noticed.
  m.Allouer_facette({0, 0, 0, 1, 0, 2});
  m.Allouer_facette({1, 2, 1, 1, 1, 3});
  zone_panneaux::ProjeterMaillageSurMoule(*z.zone, m, 0.01f);
  // Three long edges, each cut in 10: 9 inner nodes each, none doubled on the diagonal.
  EXPECT_EQ(m.f_Noeuds.Count(), 4 + 3 * 9);
  // A triangle with two sides cut in 10 has 3 + 18 = 21 boundary nodes and no inner one, so it
  // splits into 21 - 2 = 19 facets.
  EXPECT_EQ(m.f_facettes.Count(), 2 * 19);
  double aire = 0;
  for (int32_t f = 0; f < m.f_facettes.Count(); ++f) {
    const double a = AireSignee(m, f);
    EXPECT_GT(a, 0) << f;  // the orientation of the original facet
    aire += a;
    const int32_t attribut = m.f_facettes.GET_valeur(f, 0);
    EXPECT_EQ(m.f_facettes.GET_valeur(f, 2), attribut);
    EXPECT_EQ(m.f_facettes.GET_valeur(f, 4), attribut);
  }
  EXPECT_NEAR(aire, 10.0, 1e-4);
  // Every facet edge is at most about the short edge.
  for (int32_t f = 0; f < m.f_facettes.Count(); ++f) {
    for (int32_t k = 0; k < 3; ++k) {
      const t_vect3 p = m.f_Noeuds.get_element(m.f_facettes.GET_valeur(f, 2 * k + 1));
      // Steps to the next node of the facet and wraps round: k = 0 gives place 3, k = 1 place 5,
      // and k = 2 gives 7 % 6 = 1.
      const t_vect3 q = m.f_Noeuds.get_element(m.f_facettes.GET_valeur(f, (2 * k + 3) % 6));
      // The strips are about 1 wide and at most 1 high, so their diagonals reach about 1.41; 1.5
      // leaves room for these but not for an uncut long edge.
      EXPECT_LT(std::hypot(p[0] - q[0], p[1] - q[1]), 1.5) << f;
    }
  }
  // The inner nodes of the bottom edge are evenly spaced,
  // cut from the apex (10, 0) towards (0, 0).
  for (int32_t i = 4; i < 13; ++i) EXPECT_NEAR(m.f_Noeuds.get_element(i)[0], float(13 - i), 1e-4);
}

TEST(RaffinementMoule, PiecesNeverShorterThanTheRequestedSize) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAff z;
  z.zone->f_ZoneRefendue = true;
  t_3dFilaire m;
  for (const t_vect3& v : {t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{0, 0.1f, 0}}) m.Allouer_Noeud(v);
  m.Allouer_Normale({0, 0, 1});
  m.Allouer_facette({0, 0, 0, 1, 0, 2});
  zone_panneaux::ProjeterMaillageSurMoule(*z.zone, m, 4.0f);  // s = 2 above the short edge 0.1
  // With pieces of 2 the two long edges are cut in 5, giving 4 new nodes each and 11 in all.
  // Cutting down to the short edge of 0.1 would give about 100 pieces per edge.
  EXPECT_EQ(m.f_Noeuds.Count(), 3 + 2 * 4);
}

TEST(PanneauxTriangules, FibrePlanHasNoneAndCuttingPlanOnePerPanelOnTheSurface) {
  testsupport::ScriptedDialogs dialogs;
  {
    ZoneAff z(3, {0.5f});
    t_elt3d_complexe* tri = zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(*z.zone);
    EXPECT_EQ(tri->NbEnfants(), 0);
    EXPECT_EQ(tri->f_identificateur, "Panel_Z7");
  }
  // The depth of 0.2 makes the mould curved, so nodes left on the flat plane between the corners
  // would miss the surface by more than the tolerance below.
  ZoneAff z(0, {0.3f, 0.6f}, 0.2f);
  t_elt3d_complexe* tri = zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(*z.zone);
  ASSERT_EQ(tri->NbEnfants(), 3);
  EXPECT_EQ(tri->f_identificateur, "Panel_Z7");
  for (int32_t p = 0; p < 3; ++p) {
    auto* m = dynamic_cast<t_3dFilaire*>(tri->Enfant(p));
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->f_facettes.Count(), 0);
    for (int32_t i = 0; i < m->f_Noeuds.Count(); ++i) {
      const t_vect3 P = m->f_Noeuds.get_element(i);
      bool out = true;
      t_triangleSurface* t = nullptr;
      // out starts true, so the assertion after the call also proves that the projection found the
      // surface and cleared it.
      const t_vect3 Q = z.zone->Point3d_To_Surface_WithLocalNormalVect(P, out, t);
      ASSERT_FALSE(out);
      EXPECT_NEAR(std::hypot(P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]), 0, 2e-3) << p << " " << i;
    }
  }
  // Cached until the zone's invalidation.
  EXPECT_EQ(zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(*z.zone), tri);
  // Invalidation is observed through the flag alone; whether the old element is still held is not
  // checked.
  z.zone->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_FALSE(z.zone->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri_ok);
}

TEST(PanneauxTriangules, APolygonOffTheSurfaceRaisesAndThePanelIsSkipped) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAff z(0, {0.5f});
  t_polygone_2d loin;
  for (const t_vect2& p : {t_vect2{1000, 1000}, t_vect2{1010, 1000}, t_vect2{1010, 1010}, t_vect2{1000, 1010}})
    loin.Ajouter(p);
  try {
    zone_fibres::TriangulerPolygoneSurSurface(*z.zone, loin);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Error: Projection out of surface.");
  }
  // Panel 1's cached outline pushed off the surface: panel 0 still shows.
  zone_contours_panneaux::get_contour_interne(*z.zone, 0);
  // contour1 refers to the outline in the zone's cache, so moving its points changes what the
  // triangulation reads next. The exception seen above must then cost only this panel, leaving one
  // child.
  t_polygone_2d& contour1 = zone_contours_panneaux::get_contour_interne(*z.zone, 1);
  for (int32_t i = 0; i < contour1.Count(); ++i) {
    t_vect2 p = contour1.get_element(i);
    contour1.set_element(i, {p[0] + 1000, p[1] + 1000});
  }
  t_elt3d_complexe* tri = nullptr;
  EXPECT_NO_THROW(tri = zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(*z.zone));
  EXPECT_EQ(tri->NbEnfants(), 1);
}

TEST(MaillagesCaches, OwnMeshCachedUntilInvalidationAndListHoldsSubtreeInOrder) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAff z(0, {0.5f});
  t_3dAdevelopper* m = zone_panneaux::Get_3dAdevelopperCoutures(*z.zone);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(zone_panneaux::Get_3dAdevelopperCoutures(*z.zone), m);
  EXPECT_TRUE(z.zone->f_cacheAffichage.f_3dAdevelopperCoutures_ok);
  z.zone->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_FALSE(z.zone->f_cacheAffichage.f_3dAdevelopperCoutures_ok);
  // Only a non-null result and the flag are checked after the rebuild: a new mesh may land at the
  // old address, so comparing pointers would prove nothing.
  ASSERT_NE(zone_panneaux::Get_3dAdevelopperCoutures(*z.zone), nullptr);
  EXPECT_TRUE(z.zone->f_cacheAffichage.f_3dAdevelopperCoutures_ok);

  ArbreAff t;
  // In the order expected from the walk: zone, branch A, branch B, layer. The first three entries
  // also serve for the patch list, which has no layer.
  t_arbre_zones* zones[] = {t.racine, t.racine->branche_a(), t.racine->branche_b(),
                            t.racine->Layers()->get_element(0)};
  // The caller owns the list, but its entries point to meshes held by the zones' caches. That is
  // why two lists can hold the same pointers.
  std::unique_ptr<t_liste_3dAdevelopper> premiere = zone_panneaux::Get_liste_3dAdevelopperCoutures(*t.racine);
  ASSERT_EQ(premiere->Count(), 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(premiere->get_valeur(i), zones[i]->f_cacheAffichage.f_3dAdevelopperCoutures.get()) << i;
  // A second call hands out a new list; the first stays whole.
  std::unique_ptr<t_liste_3dAdevelopper> seconde = zone_panneaux::Get_liste_3dAdevelopperCoutures(*t.racine);
  EXPECT_NE(seconde.get(), premiere.get());
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(premiere->get_valeur(i), seconde->get_valeur(i));

  // The patch list: zone, then branches, no layer.
  t_liste_3dAdevelopper* patches = zone_panneaux::Get_liste_3dAdevelopperPatchesInternes(*t.racine);
  ASSERT_EQ(patches->Count(), 3);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(patches->get_valeur(i), zones[i]->f_cacheAffichage.f_3dAdevelopperPatchesInternes.get()) << i;
}

}  // namespace panneaux_affichage_test
