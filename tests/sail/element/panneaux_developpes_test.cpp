// The flat panels of a sail's plans: what each plan lists, in which order, where the patch
// and fibre plans lay them, and when the list is developed again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_disposition.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace panneaux_developpes_test {

using namespace testsupport;

// The cambered sail with its five plans; the cutting, patch and fibre plans cut into four
// panels by three seams from luff to leech.
struct VoileDecoupee {
  // Declared before the sail, so it is already in place while the sail is built and is destroyed
  // after it.
  ScriptedDialogs dialogs;
  std::unique_ptr<t_VoileSk> voile = std::make_unique<t_VoileSk>();
  explicit VoileDecoupee(int32_t p_nbCoutures = 3) {
    // The order matters: the surfaces are rebuilt from the skeleton, and the plans come last, once
    // there is a shape to lay them on.
    voile->Setskeleton(LoadSkeleton(RawSkeletonStream(CamberedSailDesign()), kFarFutureStamp, rtSingle, voile.get()));
    voile->ReconstruireSurfaces();
    voile->InitPlans();
    // Only these three plans get seams. The batten and finishing plans keep none, which the test
    // of the empty plans relies on. Each plan is rebuilt before its seams are made, since the
    // seams are laid in its root zone.
    for (t_plan_de_coupe* p : {voile->PlanDeCoupe(), voile->PlanDePatches(), voile->PlanFibres()}) {
      p->reconstruire();
      zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*p->arbre_zones(), true, p_nbCoutures);
    }
    voile->Raffraichir_identification_globale();
  }
  // A fairing 0.3 m aft of the luff, which makes the sleeve's panel.
  void AjouterFourreau() {
    // Clears both cam lists and fills them with the same three stations, so the automatic cams and
    // the constraints describe one straight fairing. The full record goes into the first list, and
    // just the height ratio, value ratio and width margin into the second.
    t_cams& c = voile->fourreau()->carenage();
    c.CamAuto().vider();
    c.contraintes().vider();
    const std::vector<t_CamContraintes> recs = {{1, 1, 1, 0.3f, 0}, {1, 1, 6, 0.3f, 0}, {1, 1, 11, 0.3f, 0}};
    for (size_t i = 0; i < recs.size(); ++i) {
      c.CamAuto().set_element(int32_t(i), recs[i]);
      c.contraintes().ajouter({recs[i].ratioHauteur, recs[i].ratioValeur, recs[i].MargeLargeur});
    }
    // The cams are invalidated first, then the cutting plan's 3D representation, so that the next
    // read of its panels does not use elements made before the fairing.
    c.invalider();
    voile->PlanDeCoupe()->invaliderRepresentation3d(false);
  }
  // A patch curve across the outline near the leech: a kind-0 internal patch.
  void AjouterPatchInterne() {
    t_arbre_zones& Z = *voile->PlanDeCoupe()->arbre_zones();
    t_contour_zone& C = *Z.contour();
    t_Contour& K = voile->skeleton()->contour();
    // Takes the points at 0.8 of the foot and 0.3 of the leech and projects both onto the zone's
    // reference plane, because the intersection below works on the projected 2D outline.
    const t_vect2 a = C.Projeter_Point3d_Sur_PlanRef(K.Pt_Bordure_a(0.8f));
    const t_vect2 b = C.Projeter_Point3d_Sur_PlanRef(K.Pt_Chute_a(0.3f));
    t_res_idpoly res;
    // The line starts at the foot point and its direction is the difference of the two points, so
    // it runs through both. The crossings it finds with the outline are what the new seam is built
    // from.
    IntersectionDroitePolyOrientee(*C.polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    auto c = std::make_unique<t_couture>(&Z, res, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    // The type is set before the zone takes ownership; after the move the local pointer is empty
    // and can't be used.
    c->SetType_Couture_Patch_Interne(0);
    Z.ajouter_couture_patchInterne(std::move(c));
    voile->PlanDeCoupe()->invaliderRepresentation3d(false);
  }
};

// Keeps the list's order, so a name's index is also the panel's index.
std::vector<std::string> Noms(const t_liste_ImageBase& l) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < l.Count(); ++i) r.push_back(l.get_element(i)->f_identificateur);
  return r;
}

TEST(PanneauxDeveloppes, CuttingPlanListsSeamPanelsThenTheSocketThenItsPatches) {
  VoileDecoupee s;
  s.AjouterFourreau();
  s.AjouterPatchInterne();
  // Makes the sleeve's panel before the first read of the list, so that this read already finds
  // it.
  ASSERT_TRUE(s.voile->fourreau()->GeneratePanneauxFourreau());
  t_plan_de_coupe& plan = *s.voile->PlanDeCoupe();
  const t_liste_ImageBase* l = plan.liste_panneaux_developpes();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(plan.Liste_panneaux_aplat_ok());
  // Three seams give four panels at indices 0 to 3, the sleeve's panel follows at 4, and at least
  // one patch comes after it: six or more in total.
  ASSERT_GE(l->Count(), 6);
  const std::vector<std::string> noms = Noms(*l);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(l->get_element(i)->f_IsPatch) << i;
    EXPECT_NE(noms[size_t(i)], "Socket") << i;
  }
  EXPECT_EQ(noms[4], "Socket");
  EXPECT_FALSE(l->get_element(4)->f_IsPatch);
  for (int32_t i = 5; i < l->Count(); ++i) EXPECT_TRUE(l->get_element(i)->f_IsPatch) << i;
  // A second read gives the same list.
  EXPECT_EQ(plan.liste_panneaux_developpes(), l);
}

TEST(PanneauxDeveloppes, WithoutSleevePanelTheCuttingPlanHasOnlyItsSeamPanels) {
  VoileDecoupee s;
  const t_liste_ImageBase* l = s.voile->PlanDeCoupe()->liste_panneaux_developpes();
  // No fairing was added, so the count is exact: three seams, four panels and nothing after them.
  ASSERT_EQ(l->Count(), 4);
  for (const std::string& n : Noms(*l)) EXPECT_NE(n, "Socket");
}

TEST(PanneauxDeveloppes, PatchAndFibrePanelsAreShiftedAsideAndFlaggedAsPatches) {
  VoileDecoupee s;
  // Fibre plans make a panel of each webbing.
  t_arbre_zones& fibres = *s.voile->PlanFibres()->arbre_zones();
  // The type is written straight into the field, which tells nobody, so the zone and the plan's
  // representation are invalidated by hand just below. Without that, panels could still come from
  // the former seam type.
  for (int32_t i = 0; i < fibres.NbCoutures(); ++i) fibres.get_couture(i)->f_TypeCouture = H_Sangle;
  fibres.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
  s.voile->PlanFibres()->invaliderRepresentation3d(false);
  for (t_plan_de_coupe* plan : {s.voile->PlanDePatches(), s.voile->PlanFibres()}) {
    const t_liste_ImageBase* l = plan->liste_panneaux_developpes();
    ASSERT_NE(l, nullptr);
    ASSERT_GT(l->Count(), 0) << plan->Type_Plan() << " "
                             << zone_delimitation::NbPanneaux(*plan->arbre_zones());
    // The same meshes, as marked by that read, flattened here without the shift.
    t_arbre_zones& Z = *plan->arbre_zones();
    // Builds the reference list in the order the plan is expected to use, seam meshes first and
    // internal patches after, because the comparison below pairs the two lists by index.
    t_liste_3dAdevelopper L;
    std::unique_ptr<t_liste_3dAdevelopper> coutures = zone_panneaux::Get_liste_3dAdevelopperCoutures(Z);
    L.AjouterElementsListe(*coutures);
    L.AjouterElementsListe(*zone_panneaux::Get_liste_3dAdevelopperPatchesInternes(Z));
    std::unique_ptr<t_liste_mizaplat> aplats = t_liste_mizaplat::create(L);
    aplats->developpe(false, 0.0349f, false);
    // These pointers are borrowed from the flattened list, which has to stay alive until the end
    // of the loop body. One mesh can give several cloth widths, so the inner loop gathers one
    // entry for each width, not one for each mesh.
    std::vector<const t_ImageBase*> bruts;
    for (int32_t i = 0; i < aplats->Count(); ++i)
      for (int32_t j = 0; j < aplats->get_valeur(i)->Nb_laizes(); ++j) bruts.push_back(aplats->get_valeur(i)->get_element(j));
    ASSERT_EQ(int32_t(bruts.size()), l->Count());
    const t_polygone_2d& coins = *Z.contour()->coins_projete();
    float xMin = 1e9f, xMax = -1e9f;
    // The shift depends on the sail's width, taken here as the x extent of the projected corners.
    for (const t_vect2& p : coins.Items()) xMin = std::min(xMin, p[0]), xMax = std::max(xMax, p[0]);
    // Guards the comparison below: with a width near zero the expected shift would vanish, and
    // panels that were not moved at all would pass.
    ASSERT_GT(xMax - xMin, 4);  // the sail is about 5 m wide
    for (int32_t i = 0; i < l->Count(); ++i) {
      EXPECT_TRUE(l->get_element(i)->f_IsPatch) << i;
      // The origin moves by one and a half widths along x, about 7.5 m for a width of 5 m, which
      // puts the panels clear of the sail. The y coordinate must not change.
      EXPECT_NEAR(l->get_element(i)->f_origine_RepVoile[0], bruts[size_t(i)]->f_origine_RepVoile[0] + 1.5f * (xMax - xMin),
                  1e-4)
          << i;
      EXPECT_NEAR(l->get_element(i)->f_origine_RepVoile[1], bruts[size_t(i)]->f_origine_RepVoile[1], 1e-4) << i;
    }
  }
}

TEST(PanneauxDeveloppes, BattenAndFinishingPlansHaveNone) {
  VoileDecoupee s;
  // These plans still return a list, empty but not null, and raise the flag: having no panels is a
  // finished result, not a failed one.
  for (t_plan_de_coupe* plan : {s.voile->PlanDeLattes(), s.voile->PlanHabillage()}) {
    const t_liste_ImageBase* l = plan->liste_panneaux_developpes();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Count(), 0);
    EXPECT_TRUE(plan->Liste_panneaux_aplat_ok());
  }
}

TEST(PanneauxDeveloppes, FlagIsSetOnlyWhenTheDevelopmentEndsNormally) {
  VoileDecoupee s;
  t_plan_de_coupe& plan = *s.voile->PlanDeCoupe();
  // The exception is thrown from inside the development, through the progress callback. It must
  // not reach the caller: the read returns an empty list and leaves the flag down.
  plan.SetProgressEvent([](t_mizaplat*) { throw std::runtime_error("stopped"); });
  const t_liste_ImageBase* l = plan.liste_panneaux_developpes();
  EXPECT_FALSE(plan.Liste_panneaux_aplat_ok());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Count(), 0);
  // The next read tries again.
  int32_t appels = 0;
  // Replaces the throwing callback. As the flag stayed down, the next read develops the panels
  // again and this time counts its calls, which shows that the empty list was not kept as the
  // answer.
  plan.SetProgressEvent([&appels](t_mizaplat*) { ++appels; });
  EXPECT_EQ(plan.liste_panneaux_developpes()->Count(), 4);
  EXPECT_TRUE(plan.Liste_panneaux_aplat_ok());
  EXPECT_GT(appels, 0);
}

TEST(PanneauxDeveloppes, ReadingTheOldPanelInfosDevelopsThePanelsFirst) {
  VoileDecoupee s;
  t_plan_de_coupe& plan = *s.voile->PlanDeCoupe();
  // With this option on, the read of the old infos still has to develop the full list, and must
  // leave the option as the caller set it.
  plan.SetcalculPanneauSansElementsInternes(true);
  ASSERT_FALSE(plan.Liste_panneaux_aplat_ok());
  EXPECT_NE(plan.liste_infoPanneauxOld(), nullptr);
  EXPECT_TRUE(plan.Liste_panneaux_aplat_ok());
  // Reads the field and not the accessor, because the accessor would develop the panels itself and
  // hide a read that had not done so.
  EXPECT_EQ(plan.f_liste_panneaux_aplat->Count(), 4);
  EXPECT_TRUE(plan.panneaux_calcules_3d());
  // The caller's choice stays.
  EXPECT_TRUE(plan.f_calculPanneauSansElementsInternes);
}

TEST(PanneauxDeveloppes, AnOptionChangePutsThePanelsOutOfDate) {
  VoileDecoupee s;
  t_plan_de_coupe& plan = *s.voile->PlanDeCoupe();
  plan.liste_panneaux_developpes();
  // Writes the opposite of the current value so that it is a real change; writing the same value
  // would leave the panels valid.
  plan.SetMarkToCross(!plan.f_MarkToCross);
  EXPECT_FALSE(plan.Liste_panneaux_aplat_ok());
  EXPECT_EQ(plan.liste_panneaux_developpes()->Count(), 4);
  EXPECT_TRUE(plan.Liste_panneaux_aplat_ok());
}

}  // namespace panneaux_developpes_test
