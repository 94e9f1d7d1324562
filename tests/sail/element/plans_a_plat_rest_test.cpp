// The sail's flat plans and panel descriptions, continued: seam points mapped off the
// surface, the take-up and double overlaps of the descriptions' canvas panels, and the
// before group computed and freed with the after group.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/rw_bezier.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/flat/developpement_aides.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/image_base_canvas_fixtures.h"
#include "sail/seams/zone_disposition.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/description_panneau.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace plans_a_plat_rest_test {

using namespace testsupport;

// ---- Seam points off the surface

// The mould keeps its outline but loses every patch: no point of the plane maps onto it.
void ViderMoule(t_VoileSk& v) {
  t_surface_trimora& S = *v.surfaceMoule();
  S.GetContour3D();
  S.GetIndices_coins();
  S.f_patch_liste.clear();
  S.f_currentTriangleSurface = nullptr;
}

TEST(PlanApresBroadseamingHorsSurface, EachSeamPointOffTheSurfaceIsSaidOnceAndTheRunGoesOn) {
  struct Cas {
    bool symetrique;
    size_t messages;  // 51 points along each strip seam taken from its curve
  };
  // Luff and leech lines; a symmetric sail maps its middle line too.
  for (const Cas& c : {Cas{false, 2 * 51}, Cas{true, 3 * 51}}) {
    SCOPED_TRACE(c.symetrique);
    SailDesign d = FlatSailDesign();
    d.symetrique = c.symetrique;
    auto v = VoileAvecMoule(d);
    ViderMoule(*v);
    ScriptedDialogs dialogs;
    std::unique_ptr<t_plan_de_coupe> plan;
    std::unique_ptr<t_polygone_2d> chute, guindant, bordure, corne;
    t_liste_polygone_2d creuxChute, creuxGuindant, creuxBordure, creuxCorne;
    ConstruirePlanPinceApresBroadseaming(v.get(), plan, chute, guindant, bordure, corne, &creuxChute, &creuxGuindant,
                                         &creuxBordure, &creuxCorne, 8, 0.1f, 0.1f, 0.1f, 0.1f,
                                         /*p_modePliBandeParallele=*/true, -1);
    const std::vector<std::string> textes = dialogs.texts();
    EXPECT_EQ(textes, std::vector<std::string>(c.messages, "Error: point outside of the surface"));
    for (const auto& e : dialogs.entries()) EXPECT_EQ(e.kind, RecordingDialogs::Kind::Message);
    // The points stay as mapped and the luff and leech strips are still developed; the
    // foot and head seams, which follow the surface, cannot be laid and give no edge.
    ASSERT_NE(plan, nullptr);
    EXPECT_NE(guindant, nullptr);
    EXPECT_NE(chute, nullptr);
    EXPECT_EQ(bordure, nullptr);
    EXPECT_EQ(corne, nullptr);
    EXPECT_EQ(creuxBordure.Count(), 0);
    EXPECT_EQ(creuxCorne.Count(), 0);
  }
}

TEST(PlanApresBroadseamingHorsSurface, ASailOnItsMouldSaysNothing) {
  for (const SailDesign& d : {FlatSailDesign(), CamberedSailDesign()}) {
    auto v = VoileAvecMoule(d);
    ScriptedDialogs dialogs;
    std::unique_ptr<t_plan_de_coupe> plan;
    std::unique_ptr<t_polygone_2d> chute, guindant, bordure, corne;
    ConstruirePlanPinceApresBroadseaming(v.get(), plan, chute, guindant, bordure, corne, nullptr, nullptr, nullptr,
                                         nullptr, 8, 0.1f, 0.1f, 0.1f, 0.1f, true, -1);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_NE(bordure, nullptr);
  }
}

// ---- Take-up and double overlaps of the descriptions' canvas panels

using canvas_test::rectangle;

std::vector<t_vect2> Joints(const t_ImageBase_canvas& p) {
  std::vector<t_vect2> r;
  const t_bezier& b = *p.f_contour;
  for (int32_t k = 0; k < b.Count(); ++k) r.push_back(b.get_point_controle(10 * k));
  return r;
}

// Panel A takes up 0.02 at the start of its lower seam; panel B 0.01 at the start of its
// upper seam, where it also gets a double overlap.
void DonnerTakeUps(t_ImageBase& a, t_ImageBase& b) {
  a.f_TakeUpValue_Bas_StartPt = 0.02f;
  a.f_TakeUpDistance_Bas_StartPt = 0.65f;
  b.f_TakeUpValue_Haut_StartPt = 0.01f;
  b.f_TakeUpDistance_Haut_StartPt = 0.45f;
  b.f_DoubleRecouLargeur = 0.02f;
  b.f_DoubleRecouLongueur = 0.5f;
}

TEST(TakeUpDescriptions, OneCounterRunsOverEveryPanelThenTheDoubleOverlapsFollow) {
  t_ListeImageBaseCanvas liste;
  liste.ajoute(rectangle());
  liste.ajoute(rectangle());
  DonnerTakeUps(*liste.get_element(0), *liste.get_element(1));
  // The counter is not reset for the second, smaller take-up.
  EXPECT_FLOAT_EQ(AppliquerTakeUpEtDoublesRecousDescriptions(liste), 0.02f);

  // Each panel as if finished alone, take-up first.
  auto a = rectangle(), b = rectangle();
  DonnerTakeUps(*a, *b);
  float compteur = 0;
  a->AppliquerTakeUp(false, compteur, false);
  a->AppliquerDoublesRecous();
  b->AppliquerTakeUp(false, compteur, false);
  b->AppliquerDoublesRecous();
  EXPECT_EQ(Joints(*liste.get_element(0)), Joints(*a));
  EXPECT_EQ(Joints(*liste.get_element(1)), Joints(*b));
  EXPECT_NE(Joints(*a), Joints(*rectangle()));

  // The other order gives another outline: the double overlap is laid on the taken-up seam.
  auto inverse = rectangle(), rien = rectangle();
  DonnerTakeUps(*rien, *inverse);
  inverse->AppliquerDoublesRecous();
  compteur = 0;
  inverse->AppliquerTakeUp(false, compteur, false);
  EXPECT_NE(Joints(*liste.get_element(1)), Joints(*inverse));
}

TEST(TakeUpDescriptions, PanelsWithoutTakeUpLeaveTheCounterAtZero) {
  t_ListeImageBaseCanvas liste;
  liste.ajoute(rectangle());
  const std::vector<t_vect2> avant = Joints(*liste.get_element(0));
  EXPECT_EQ(AppliquerTakeUpEtDoublesRecousDescriptions(liste), 0.0f);
  EXPECT_EQ(Joints(*liste.get_element(0)), avant);
  t_ListeImageBaseCanvas vide;
  EXPECT_EQ(AppliquerTakeUpEtDoublesRecousDescriptions(vide), 0.0f);
}

// The cambered sail whose cutting plan is cut into three panels.
struct VoileTroisPanneaux {
  ScriptedDialogs dialogs;
  std::unique_ptr<t_VoileSk> voile = VoileAvecMoule(CamberedSailDesign());
  VoileTroisPanneaux() {
    voile->InitPlans();
    for (t_plan_de_coupe* p : {voile->PlanDeCoupe(), voile->PlanDePatches(), voile->PlanFibres()}) {
      p->reconstruire();
      zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*p->arbre_zones(), true, 2);
    }
    voile->Raffraichir_identification_globale();
  }
};

TEST(TakeUpDescriptions, DescriptionsMeasureTheFinishedCanvasPanels) {
  VoileTroisPanneaux s;
  const t_ListeDescriptionsPanneaux& sans = *s.voile->ListeDescriptionsPanneaux();
  ASSERT_GE(sans.Count(), 3);
  std::vector<t_polygone_2d> coinsSans;
  for (int32_t i = 0; i < 3; ++i) coinsSans.push_back(sans.get_descriptionPanneau(i)->coins);

  // The flat panels stay developed: their take-ups reach the next descriptions.
  t_liste_ImageBase& coupe = *s.voile->PlanDeCoupe()->liste_panneaux_developpes();
  ASSERT_EQ(coupe.Count(), 3);
  DonnerTakeUps(*coupe.get_element(0), *coupe.get_element(1));
  const t_ListeDescriptionsPanneaux& avec = *s.voile->ListeDescriptionsPanneaux();

  t_liste_ImageBase copies;
  for (int32_t i = 0; i < 3; ++i) copies.ajouter(t_ImageBase::copie(*coupe.get_element(i), false));
  std::unique_ptr<t_ListeImageBaseCanvas> attendus = ConvertirListeLaizesEnCanvas(copies);
  EXPECT_FLOAT_EQ(AppliquerTakeUpEtDoublesRecousDescriptions(*attendus), 0.02f);
  for (int32_t i = 0; i < 3; ++i) {
    t_descriptionPanneau attendu;
    attendu.DefinirGeometrie(attendus->get_element(i)->contour()->Polygone());
    const t_descriptionPanneau& d = *avec.get_descriptionPanneau(i);
    ASSERT_EQ(d.coins.Count(), attendu.coins.Count()) << i;
    ASSERT_EQ(d.rondsEntreCoins.Count(), attendu.rondsEntreCoins.Count()) << i;
    for (int32_t k = 0; k < d.coins.Count(); ++k) EXPECT_EQ(d.coins.get_element(k), attendu.coins.get_element(k)) << i;
    for (int32_t k = 0; k < d.rondsEntreCoins.Count(); ++k)
      EXPECT_EQ(d.rondsEntreCoins.get_element(k)->Count(), attendu.rondsEntreCoins.get_element(k)->Count()) << i;
    // Only the two panels with a take-up changed.
    bool memesCoins = d.coins.Count() == coinsSans[size_t(i)].Count();
    for (int32_t k = 0; memesCoins && k < d.coins.Count(); ++k)
      memesCoins = d.coins.get_element(k) == coinsSans[size_t(i)].get_element(k);
    EXPECT_EQ(memesCoins, i == 2) << i;
  }
}

// ---- The before group with the after group

TEST(CachesPlatAvant, ReadingTheAfterLeechFillsTheBeforeGroupAndLibererEmptiesIt) {
  ScriptedDialogs dialogs;
  auto v = VoileAvecMoule(FlatSailDesign());
  ASSERT_NE(v->ChuteAfterBroadseaming(), nullptr);
  // Read through the fields: the getters would compute again.
  ASSERT_TRUE(v->f_plans_a_plat_ok);
  EXPECT_NE(v->f_planDePinceHorizBeforeBroadseaming, nullptr);
  EXPECT_NE(v->f_planDePinceVertBeforeBroadseaming, nullptr);
  for (const auto* bord : {&v->f_chuteBeforeBroadseaming, &v->f_guindantBeforeBroadSeaming,
                           &v->f_miterBeforeBroadseaming, &v->f_BordureBeforeBroadSeaming,
                           &v->f_TetiereBeforeBroadSeaming})
    EXPECT_NE(*bord, nullptr);
  // Eight divisions give seven stations per edge; eight panels give eight outlines.
  for (const auto* l : {&v->f_listePolyCreuxChuteBefore, &v->f_listePolyCreuxGuindantBefore,
                        &v->f_listePolyCreuxMiterBefore, &v->f_listePolyCreuxBordureBefore,
                        &v->f_listePolyCreuxTetiereBefore})
    EXPECT_EQ((*l)->Count(), 7);
  for (const auto* l : {&v->f_liste_polyResultBeforeHoriz, &v->f_liste_polyResultBeforeVert})
    EXPECT_GE((*l)->Count(), 8);
  for (const auto* l : {&v->f_liste_couturesDevBeforeHoriz, &v->f_liste_couturesDevBeforeVert})
    EXPECT_EQ((*l)->Count(), 2 * 8);
  for (const auto* d : {&v->f_DescriptionRondChuteBeforeBroadseaming, &v->f_DescriptionRondGuindantBeforeBroadseaming,
                        &v->f_DescriptionRondBordureBeforeBroadseaming,
                        &v->f_DescriptionRondTetiereBeforeBroadseaming, &v->f_DescriptionMiterBeforeBroadseaming}) {
    ASSERT_NE(*d, nullptr);
    EXPECT_EQ((*d)->Count(), 7);
  }

  v->LibererPlansAPlat();
  EXPECT_EQ(v->f_planDePinceHorizBeforeBroadseaming, nullptr);
  EXPECT_EQ(v->f_planDePinceVertBeforeBroadseaming, nullptr);
  EXPECT_EQ(v->f_planDePinceAfterBroadseaming, nullptr);
  for (const auto* bord : {&v->f_chuteBeforeBroadseaming, &v->f_guindantBeforeBroadSeaming,
                           &v->f_miterBeforeBroadseaming, &v->f_BordureBeforeBroadSeaming,
                           &v->f_TetiereBeforeBroadSeaming, &v->f_ChuteAfterBroadseaming})
    EXPECT_EQ(*bord, nullptr);
  // The lists stay, emptied.
  for (const auto* l : {&v->f_listePolyCreuxChuteBefore, &v->f_listePolyCreuxGuindantBefore,
                        &v->f_listePolyCreuxMiterBefore, &v->f_listePolyCreuxBordureBefore,
                        &v->f_listePolyCreuxTetiereBefore, &v->f_liste_polyResultBeforeHoriz,
                        &v->f_liste_polyResultBeforeVert, &v->f_liste_couturesDevBeforeHoriz,
                        &v->f_liste_couturesDevBeforeVert}) {
    ASSERT_NE(*l, nullptr);
    EXPECT_EQ((*l)->Count(), 0);
  }
  EXPECT_EQ(v->f_DescriptionMiterBeforeBroadseaming, nullptr);
  EXPECT_FALSE(v->f_plans_a_plat_ok);
}

}  // namespace plans_a_plat_rest_test
