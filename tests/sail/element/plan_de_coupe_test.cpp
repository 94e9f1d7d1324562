// Sail plan: the root zone on the mould outline, the option writes and the invalidation.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/flat/infos_panneaux_old.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace plan_de_coupe_test {

// A mould whose outline is a given polygon with its corner indices.
class MouleContour : public testsupport::t_surface_test {
public:
  // The base surface is a vertical plane, but the tests use the outline below. It is closed, its
  // last point repeating the first. The indices 0, 2, 3, 5 and 7 mark the corners, 7 being the
  // closing copy of 0, while points 1, 4 and 6 lie along the edges.
  MouleContour() : t_surface_test(testsupport::PlanVertical(10, 5), {}) {
    const std::vector<t_vect3> points = {{-5, 0, 0}, {-5, 6, 0}, {-5, 12, 0}, {-4.5f, 12, 0},
                                         {-2, 6, 0}, {0, 0, 0},  {-2.5f, 0, 0}, {-5, 0, 0}};
    for (const t_vect3& p : points) f_contourTest.ajouter(p);
    for (int32_t i : {0, 2, 3, 5, 7}) f_indicesTest.ajouter(i);
  }
  // Hands out a pointer to its own member, so the mould has to outlive whatever keeps that
  // pointer.
  t_polygone_3d* GetContour3D() override { return &f_contourTest; }
  t_liste_indice* GetIndices_coins() override { return &f_indicesTest; }

  t_polygone_3d f_contourTest;
  t_liste_indice f_indicesTest;
};

// The provider is installed as a plain function, which can't carry an object with it. The mould
// therefore goes through a static pointer, and a single mould can be provided at a time.
struct FournisseurPlan {
  static inline t_surface_trimora* moule = nullptr;
  static t_surface_trimora* Fournir(t_voile_zones*) { return moule; }
};

// A sail with the flat test skeleton and the mould above, for the test's lifetime.
struct VoileAvecMoule {
  // The mould is declared before the sail, so it is destroyed after the sail and the plans the
  // sail owns. Plans made in a test are declared later still and go first.
  MouleContour moule;
  t_VoileSk voile;
  t_fournisseurSurfaceMoule avant;
  explicit VoileAvecMoule(bool p_modeBordure = false) {
    testsupport::SailDesign design = testsupport::FlatSailDesign();
    design.modeProfilSurBordure = p_modeBordure;
    voile.Setskeleton(testsupport::LoadSkeleton(design));
    // The skeleton is given its link back to the sail by hand here, after the sail has taken it.
    voile.skeleton()->f_parent = &voile;
    FournisseurPlan::moule = &moule;
    // The pointer is set before the provider is installed, so a call can't find it null. The
    // provider in place before is kept for the destructor.
    avant = SetFournisseurSurfaceMoule(&FournisseurPlan::Fournir);
  }
  // Puts the earlier provider back, since the hook is global and would otherwise hand later tests
  // a mould that no longer exists.
  ~VoileAvecMoule() { SetFournisseurSurfaceMoule(avant); }
};

std::vector<t_vect3> Points(const t_polygone_3d& p) { return p.Items(); }
std::vector<int32_t> Valeurs(const t_liste_indice& l) { return l.Items(); }

TEST(PlanDeCoupe, RootZoneOnTheMouldOutlineForEveryPlanType) {
  for (bool modeBordure : {false, true}) {
    VoileAvecMoule v(modeBordure);
    const t_triangle t = v.voile.skeleton()->GetTriangle();
    // The expected corners form a closed loop of five points in which the first is repeated. With
    // the profile on the foot the loop starts at the tack (amure), otherwise at the clew (ecoute);
    // the turning order is the same, only the start moves.
    const std::vector<t_vect3> coins = modeBordure
                                           ? std::vector<t_vect3>{t.amure, t.ecoute, t.corne, t.drisse, t.amure}
                                           : std::vector<t_vect3>{t.ecoute, t.corne, t.drisse, t.amure, t.ecoute};
    for (int32_t type : {0, 1, 2, 3, 7}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " foot mode " << modeBordure);
      t_plan_de_coupe plan(&v.voile, type);
      EXPECT_EQ(plan.Type_Plan(), type);
      EXPECT_EQ(plan.parent(), &v.voile);
      t_arbre_zones* racine = plan.arbre_zones();
      ASSERT_NE(racine, nullptr);
      EXPECT_EQ(racine->f_identificateurZone, "A");
      EXPECT_EQ(racine->parent(), &plan);
      EXPECT_EQ(zone_delimitation::Type_Plan(*racine), type);
      const t_contour_zone* contour = racine->contour_Non_Flat_zone();
      // Outline and corner indices come from the mould, while the named corners further down come
      // from the skeleton's triangle. The two sources differ in this fixture, so taking one for
      // the other would show.
      EXPECT_EQ(Points(*contour->polygone()), Points(v.moule.f_contourTest));
      EXPECT_EQ(Valeurs(*contour->indices_coins()), Valeurs(v.moule.f_indicesTest));
      EXPECT_EQ(Points(*contour->coins()), coins);
      EXPECT_EQ(Points(*contour->coinsAvecRecou()), coins);
      EXPECT_EQ(contour->skeletonParent(), v.voile.skeleton());
      EXPECT_EQ(plan.liste_infoPanneauxOld()->Count(), 0);
      // The root's mesh-control seam crosses the mould outline.
      EXPECT_NE(racine->couture_mailleur(), nullptr);
    }
  }
}

TEST(PlanDeCoupe, DefaultsOfANewPlan) {
  VoileAvecMoule v;
  t_plan_de_coupe plan(&v.voile, 0);
  // These values matter beyond a new plan: when a design stream has a stamp too old to hold some
  // of the options, the plan read from it keeps them.
  EXPECT_TRUE(plan.f_useOutlineWithNegatives);
  EXPECT_FALSE(plan.f_useOutlineWithMastSleeve);
  EXPECT_TRUE(plan.f_DisplayOnTop);
  EXPECT_EQ(plan.SeuilStraightEdge(), 0.0002f);
  EXPECT_EQ(plan.f_crossSize, 0.005f);
  EXPECT_EQ(plan.f_CornersOfWindowsMaxSize, 0.02f);
  EXPECT_EQ(plan.f_distMouldPanelMax, -1.0f);
  EXPECT_EQ(plan.f_minimumYarnLength, -1.0f);
  EXPECT_TRUE(plan.f_marquageLattes && plan.f_marquageFibres && plan.f_marquageDetails);
  EXPECT_TRUE(plan.f_marquageFibresPtsReference && plan.f_PlotWindows && plan.f_IntegrateBattenStripe);
  EXPECT_FALSE(plan.Liste_panneaux_aplat_ok() || plan.panneaux_calcules_3d());
  // The root zone has its own copy of the threshold, which has to start equal to the plan's.
  EXPECT_EQ(plan.arbre_zones()->GetSeuilStraightEdge(), 0.0002f);
  // A new sail has no plan yet, and the sail's mesher defaults.
  EXPECT_EQ(v.voile.PlanDeCoupe(), nullptr);
  EXPECT_EQ(v.voile.PlanHabillage(), nullptr);
  EXPECT_EQ(v.voile.f_MethodeMailleurDefaultSeamLayout, MAILLAGE_COUTURE);
  EXPECT_EQ(v.voile.f_MethodeMailleurDefaultPatchLayout, MAILLAGE_AUTO);
}

TEST(PlanDeCoupe, AnOptionChangeClearsOnlyTheFlatPanelFlag) {
  using Ecriture = void (*)(t_plan_de_coupe&, bool);
  // Each entry writes one option: with false it writes back the value the plan already has, with
  // true a different one. For the cross size that is 0.005 again, then 0.01. The lambdas capture
  // nothing, so they convert to the plain function pointers of the list.
  const std::vector<Ecriture> ecritures = {
      [](t_plan_de_coupe& p, bool nouveau) { p.SetMarkToCross(nouveau ? !p.f_MarkToCross : p.f_MarkToCross); },
      [](t_plan_de_coupe& p, bool nouveau) { p.SetCrossSize(nouveau ? 0.01f : p.f_crossSize); },
      [](t_plan_de_coupe& p, bool nouveau) { p.SetSeamAssemblingMarks(nouveau ? 3 : p.f_SeamAssemblingMarks); },
      [](t_plan_de_coupe& p, bool nouveau) { p.SetIncludeDetailMark(nouveau ? 2 : p.f_IncludeDetailMark); },
      [](t_plan_de_coupe& p, bool nouveau) { p.SetYarnsExtLuff(nouveau ? 0.2f : p.f_YarnsExtLuff); },
      [](t_plan_de_coupe& p, bool nouveau) {
        p.SetmarquageAssemblagePatchDoigtsOuBlock(nouveau ? !p.f_MarquageAssemblagePatchDoigtsOuBlock
                                                          : p.f_MarquageAssemblagePatchDoigtsOuBlock);
      },
      [](t_plan_de_coupe& p, bool nouveau) { p.SetPlotWindows(nouveau ? !p.f_PlotWindows : p.f_PlotWindows); },
  };
  VoileAvecMoule v;
  for (int32_t type : {0, 1, 2, 3, 7}) {
    t_plan_de_coupe plan(&v.voile, type);
    for (size_t i = 0; i < ecritures.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "type " << type << " write " << i);
      // Raises all the flags before each pair of writes, so that one cleared by an earlier entry
      // can't count for the next.
      auto toutValide = [&] {
        plan.f_liste_panneaux_aplat_ok = plan.f_liste_panneaux_3d_calculee = plan.f_renumerotation_ok = true;
        plan.f_maillage_coutures_ok = true;
      };
      toutValide();
      // Writing an equal value must not cost a new development, so the flag has to survive this
      // first write.
      ecritures[i](plan, false);
      EXPECT_TRUE(plan.Liste_panneaux_aplat_ok());
      ecritures[i](plan, true);
      EXPECT_FALSE(plan.Liste_panneaux_aplat_ok());
      // The options change how the panels are laid flat and marked, so the 3D panels, the
      // numbering and the seam meshes stay valid.
      EXPECT_TRUE(plan.panneaux_calcules_3d());
      EXPECT_TRUE(plan.f_renumerotation_ok);
      EXPECT_TRUE(plan.f_maillage_coutures_ok);
    }
  }
}

TEST(PlanDeCoupe, PlainStoresInvalidateNothing) {
  VoileAvecMoule v;
  t_plan_de_coupe plan(&v.voile, 0);
  plan.f_liste_panneaux_aplat_ok = true;
  // These setters just store their value, unlike the option writes above. Code that needs new
  // panels after one of them has to clear the flag itself, as the last write of this test does.
  plan.SetdistMouldPanelMax(0.5f);
  plan.SetFactEclatementTapes(2);
  plan.SetEclatementTapes(true);
  plan.Setcalculs_2D(true);
  plan.SetcalculPanneauSansElementsInternes(true);
  EXPECT_TRUE(plan.Liste_panneaux_aplat_ok());
  plan.SetListe_panneaux_aplat_ok(false);
  EXPECT_FALSE(plan.Liste_panneaux_aplat_ok());
}

TEST(PlanDeCoupe, InvalidationFreesCachesAndReachesTheTree) {
  VoileAvecMoule v;
  t_plan_de_coupe plan(&v.voile, 0);
  // This read also fills the cached outline variants, which the checks below need in order to tell
  // the two kinds of invalidation apart.
  ASSERT_NE(plan.PolygoneContourSansNegatifLatte(), nullptr);
  // Empty objects are enough here, because the test looks only at whether each cache is freed and
  // each flag cleared. Nothing is meshed.
  plan.f_maillage_panneaux = std::make_unique<t_elt3d_complexe>();
  plan.f_maillage_check_panel = std::make_unique<t_elt3d_complexe>();
  plan.f_liste_panneaux_aplat = std::make_unique<t_liste_ImageBase>();
  plan.f_liste_panneaux_3d_calculee = plan.f_liste_panneaux_3d_tri_calculee = true;
  plan.f_maillage_check_panel_calcule = plan.f_maillage_AdditionalPanels_calcule = true;
  plan.f_maillage_outline_ok = true;
  t_arbre_zones* racine = plan.arbre_zones();
  // Two flags inside the zone tree show how far an invalidation reaches: the lighter one must
  // leave the tree alone, the full one must clear both.
  racine->f_donneesCoutures.f_ListeInfosLatte_ok = true;
  racine->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(0, true);

  // The lighter invalidation: it frees the panel meshes and the flat panels and lowers the display
  // flags.
  plan.invaliderRepresentation3d(false);
  EXPECT_EQ(plan.f_maillage_panneaux, nullptr);
  EXPECT_EQ(plan.f_liste_panneaux_aplat, nullptr);
  EXPECT_FALSE(plan.f_maillage_check_panel_calcule || plan.f_maillage_outline_ok || plan.panneaux_calcules_3d());
  // The field is read directly, because the accessor would build a missing outline again and the
  // check could not fail.
  EXPECT_NE(plan.f_PolygoneContourSansNegatifLatte, nullptr);  // the outline variants stay
  EXPECT_TRUE(racine->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));

  // Set up once more, since the call above has lowered these flags. The outline flag is raised as
  // well, to show that the narrower call leaves it alone.
  plan.f_maillage_check_panel = std::make_unique<t_elt3d_complexe>();
  plan.f_maillage_check_panel_calcule = true;
  plan.f_maillage_outline_ok = true;
  plan.invaliderCouleurMaillageCheckPanel();
  EXPECT_EQ(plan.f_maillage_check_panel, nullptr);
  EXPECT_FALSE(plan.f_maillage_check_panel_calcule);
  EXPECT_TRUE(plan.f_maillage_outline_ok);

  // The full invalidation frees the outline variants too and goes down into the zone tree.
  plan.invalider();
  EXPECT_EQ(plan.f_PolygoneContourSansNegatifLatte, nullptr);
  EXPECT_EQ(plan.f_IndicesCoinsContourAvecNegatifLatte, nullptr);
  EXPECT_FALSE(racine->f_donneesCoutures.f_ListeInfosLatte_ok);
  EXPECT_FALSE(racine->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  EXPECT_FALSE(plan.f_maillage_outline_ok);
  // Read again on demand.
  EXPECT_EQ(Points(*plan.PolygoneContourAvecNegatifLatte()), Points(v.moule.f_contourTest));
}

TEST(PlanDeCoupe, WithoutAMouldTheRootOutlineIsEmpty) {
  // This sail gets neither a skeleton nor the test mould. The plan must still be built with a root
  // zone whose polygons are empty but not null. It has no mesh-control seam, as there is no
  // outline for one to cross.
  t_VoileSk voile;
  t_plan_de_coupe plan(&voile, 0);
  EXPECT_EQ(plan.arbre_zones()->contour_Non_Flat_zone()->polygone()->Count(), 0);
  EXPECT_EQ(plan.arbre_zones()->contour_Non_Flat_zone()->coins()->Count(), 0);
  EXPECT_EQ(plan.arbre_zones()->couture_mailleur(), nullptr);
}

TEST(PlanDeCoupe, ASailFreesItsPlans) {
  VoileAvecMoule v;
  // The plans are handed to the sail's owning pointers, so they are destroyed with the sail when
  // the test ends. That teardown is part of the test, although no expectation names it.
  v.voile.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&v.voile, 0);
  v.voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&v.voile, 1);
  EXPECT_EQ(v.voile.PlanDeCoupe()->Type_Plan(), 0);
  EXPECT_EQ(v.voile.PlanDeLattes()->arbre_zones()->f_donneesContour.f_coutures_modifs_contour->Count(), 4);
}

}  // namespace plan_de_coupe_test
