// Seam infos, overlaps and grain lines of the sub-patches of internal patches on the flat
// test sail cut by horizontal seams, and the hem runs and the overlap side point on panels
// whose cached outlines are reshaped by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneaux_droit_fil.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneaux_patchs_bords_test {

constexpr float kTol = 1e-4f;

float DistCarree3(const t_vect3& a, const t_vect3& b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}
t_vect3 Milieu3(const t_vect3& a, const t_vect3& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }

// The flat sail (tack (0, 0), head (-4.5, 12), clew (-5, 0), peak (-5, 12)) with a batten
// plan and a cutting plan cut into three panels at heights 0.3 and 0.6 of the outline.
struct VoileTroisPanneaux {
  testsupport::VoileMouleTest sail;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* zone = nullptr;
  t_couture* s0 = nullptr;
  t_couture* s1 = nullptr;
  t_3dAdevelopper m;
  VoileTroisPanneaux()
      : sail(testsupport::FlatSailDesign(), testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle),
             Grille()) {
    sail.voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 1);
    sail.voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    plan = sail.voile->f_PlanDeCoupe.get();
    zone = plan->arbre_zones();
    s0 = AjouterCouture(0.3f, 0.02f);
    s1 = AjouterCouture(0.6f, 0.03f);
  }
  static testsupport::OptionsSurfaceTest Grille() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 2;
    o.nS = o.nT = 5;
    return o;
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  t_res_idpoly Croisements(t_vect2 P, t_vect2 d) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), P, d, res);
    return res;
  }
  float Y(float h) {
    float ymin = 1e9f, ymax = -1e9f;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
    return ymin + h * (ymax - ymin);
  }
  t_couture* AjouterCouture(float h, float recou) {
    auto c = std::make_unique<t_couture>(zone, Croisements({-2.5f, Y(h)}, {1, 0}), recou, cubik,
                                         DispoContraintesParDefaut(), false, false, false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  // A patch curve down the sail at x on the zone plane, its right side towards the leech.
  int32_t AjouterPatch(float x, int8_t type) { return AjouterPatchLigne({x, Y(0.5f)}, {0, -1}, type); }
  int32_t AjouterPatchLigne(t_vect2 P, t_vect2 d, int8_t type) {
    auto c = std::make_unique<t_couture>(zone, Croisements(P, d), 0.0f, cubik, DispoContraintesParDefaut(), false,
                                         false, false, 0);
    c->SetType_Couture_Patch_Interne(type);
    return zone->ajouter_couture_patchInterne(std::move(c));
  }
  // Meshes sub-patch j of patch curve i; its first nodes are returned.
  bool MaillerSousPatch(int32_t i, int32_t j, int32_t& pv_premierC, int32_t& pv_premierE) {
    pv_premierC = m.f_Noeuds_coutures.Count(), pv_premierE = m.f_noeuds_extremites.Count();
    int32_t iExt = pv_premierE, iNoeud = pv_premierC;
    std::unique_ptr<t_polygone_3d> lattes = zone_panneaux::PointsExtremitesCouturesPatchInterne(*zone, i, j);
    return zone_panneaux::MaillerPanneauADevelopper(
        *zone, m, iExt, iNoeud, zone_panneaux::get_contour_patchInterne(*zone, i, j),
        zone_panneaux::get_coins_patchInterne(*zone, i, j), zone_panneaux::get_contour_patchInterne3D(*zone, i, j),
        zone_panneaux::get_coins_patchInterne3D(*zone, i, j),
        zone_panneaux::get_indicesPositionCoutureSurPatchInterne(*zone, i, j),
        zone_panneaux::get_indicesPositionCoutureVirtuelleSurPatchInterne(*zone, i, j), lattes.get(), i,
        zone->get_PatchInterne(i)->Type_Couture_Patch_Interne() != 0);
  }
  t_vect3 Position(int32_t indice, int32_t type) const {
    return type == 0 ? m.f_Noeuds_coutures.get_element(indice) : m.f_noeuds_extremites.get_element(indice);
  }
  t_info_coutures Infos(int32_t i, int32_t j, int32_t pC, int32_t pE) {
    zone_panneaux::InfosCouturesPatchInterne(*zone, m, i, j, pC, pE);
    return m.f_info_coutures.get_element(m.f_info_coutures.Count() - 1);
  }
};

// ---- Sub-patch seam infos

TEST(InfosCouturesPatch, ASubPatchBetweenTwoSeamsTakesItsSupportingPanelsSeams) {
  VoileTroisPanneaux v;
  const int32_t i = v.AjouterPatch(-1.0f, 1);
  ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*v.zone, i), 3);
  ASSERT_EQ(zone_panneaux::get_indicesPanneauxSupport(*v.zone, i, 1), 1);
  int32_t pC = 0, pE = 0;
  ASSERT_TRUE(v.MaillerSousPatch(i, 1, pC, pE));
  const t_info_coutures r = v.Infos(i, 1, pC, pE);
  EXPECT_TRUE(r.Couture1IsCouture);
  EXPECT_TRUE(r.Couture2IsCouture);
  EXPECT_FLOAT_EQ(r.RecouCouture1, 0.02f);
  EXPECT_FLOAT_EQ(r.RecouCouture2, 0.03f);
  const struct {
    t_couture* couture;
    int32_t iD, tD, iF, tF, iM, tM;
  } cotes[] = {{v.s0, r.indiceNoeudDebutCouture1, r.TypeNoeudDebutCouture1, r.indiceNoeudFinCouture1,
                r.TypeNoeudFinCouture1, r.indiceNoeudMidCouture1, r.TypeNoeudMidCouture1},
               {v.s1, r.indiceNoeudDebutCouture2, r.TypeNoeudDebutCouture2, r.indiceNoeudFinCouture2,
                r.TypeNoeudFinCouture2, r.indiceNoeudMidCouture2, r.TypeNoeudMidCouture2}};
  const t_polygone_3d& C3 = zone_panneaux::get_contour_patchInterne3D(*v.zone, i, 1);
  for (const auto& c : cotes) {
    SCOPED_TRACE(c.couture == v.s0 ? "side 1" : "side 2");
    const t_polygone_3d& S = c.couture->polygone3d();
    const t_vect3 D = v.Position(c.iD, c.tD), F = v.Position(c.iF, c.tF), M = v.Position(c.iM, c.tM);
    // Nodes of the sub-patch's own mesh, on the seam, spanning the sub-patch only.
    for (const t_vect3& X : {D, F, M}) {
      EXPECT_LT(S.calculerDistanceMinPtPoly(X, false), 2 * c.couture->f_recouvrement + kTol);
      EXPECT_LT(C3.calculerDistanceMinPtPoly(X, false), 1e-3f);
    }
    EXPECT_GE(c.iD, pC);
    EXPECT_GT(DistCarree3(D, F), 0.1f);
    EXPECT_LT(DistCarree3(D, F), DistCarree3(S.premier(), S.dernier()) * 0.8f);
    // The start nearer the seam's first point, the middle near the middle of the two.
    EXPECT_LT(DistCarree3(D, S.premier()), DistCarree3(F, S.premier()));
    EXPECT_LT(std::sqrt(DistCarree3(M, Milieu3(D, F))), 0.25f * std::sqrt(DistCarree3(D, F)));
  }
}

TEST(InfosCouturesPatch, AnOpenSideUsesOnlyItsOwnCornersElseTheSupportingPanelsLongestSide) {
  VoileTroisPanneaux v;
  const int32_t i = v.AjouterPatch(-1.0f, 1);
  const t_triangle T = v.sail.skeleton->GetTriangle();
  // Panel 0 lies on the foot: its side 1 is open. The sub-patch along the leech holds the
  // clew but not the tack, so the side falls back to the panel's foot.
  int32_t pC = 0, pE = 0;
  ASSERT_TRUE(v.MaillerSousPatch(i, 0, pC, pE));
  const t_info_coutures r0 = v.Infos(i, 0, pC, pE);
  EXPECT_FALSE(r0.Couture1IsCouture);
  EXPECT_TRUE(r0.Couture2IsCouture);
  EXPECT_FLOAT_EQ(r0.RecouCouture1, 0);
  const t_vect3 D = v.Position(r0.indiceNoeudDebutCouture1, r0.TypeNoeudDebutCouture1);
  const t_vect3 F = v.Position(r0.indiceNoeudFinCouture1, r0.TypeNoeudFinCouture1);
  const t_vect3 M = v.Position(r0.indiceNoeudMidCouture1, r0.TypeNoeudMidCouture1);
  for (const t_vect3& X : {D, F, M}) EXPECT_NEAR(X[1], T.amure[1], 0.05f);
  EXPECT_GT(DistCarree3(D, F), 0.25f);
  // A curve across panel 0 with panels 1 and 2 on its right: panel 2 is a whole
  // sub-patch holding peak and head, which are nodes of its mesh.
  const int32_t k = v.AjouterPatchLigne({0, v.Y(0.1f)}, {-1, 0}, 1);
  ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*v.zone, k), 3);
  const int32_t j = 2;
  ASSERT_EQ(zone_panneaux::get_indicesPanneauxSupport(*v.zone, k, j), 2);
  ASSERT_TRUE(v.MaillerSousPatch(k, j, pC, pE));
  const t_info_coutures r2 = v.Infos(k, j, pC, pE);
  EXPECT_FALSE(r2.Couture2IsCouture);
  EXPECT_LT(DistCarree3(v.Position(r2.indiceNoeudDebutCouture2, r2.TypeNoeudDebutCouture2), T.corne), 0.001f);
  EXPECT_LT(DistCarree3(v.Position(r2.indiceNoeudFinCouture2, r2.TypeNoeudFinCouture2), T.drisse), 0.001f);
}

TEST(InfosCouturesPatch, ASinglePatchTakesItsLongestSideThenTheOneLongestBeforeIt) {
  VoileTroisPanneaux v;
  const int32_t i = v.AjouterPatch(-1.0f, 0);
  ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*v.zone, i), 1);
  int32_t pC = 0, pE = 0;
  ASSERT_TRUE(v.MaillerSousPatch(i, 0, pC, pE));
  const t_info_coutures r = v.Infos(i, 0, pC, pE);
  EXPECT_FALSE(r.Couture1IsCouture);
  EXPECT_FALSE(r.Couture2IsCouture);
  // The corners walked once: the longest side, and the side that held the record before.
  const t_polygone_3d& K = zone_panneaux::get_coins_patchInterne3D(*v.zone, i, 0);
  float lmax = 0;
  t_vect3 a{}, b{}, pa{}, pb{};
  for (int32_t k = 0; k + 1 < K.Count(); ++k) {
    const float l = DistCarree3(K.get_element(k), K.get_element(k + 1));
    if (l > lmax) lmax = l, pa = a, pb = b, a = K.get_element(k), b = K.get_element(k + 1);
  }
  // The patch strip along the luff: its longest side runs along the luff or the curve.
  EXPECT_GT(std::fabs(b[1] - a[1]), 5.0f);
  EXPECT_LT(DistCarree3(v.Position(r.indiceNoeudDebutCouture1, r.TypeNoeudDebutCouture1), a), 0.01f);
  EXPECT_LT(DistCarree3(v.Position(r.indiceNoeudFinCouture1, r.TypeNoeudFinCouture1), b), 0.01f);
  EXPECT_LT(DistCarree3(v.Position(r.indiceNoeudDebutCouture2, r.TypeNoeudDebutCouture2), pa), 0.01f);
  EXPECT_LT(DistCarree3(v.Position(r.indiceNoeudFinCouture2, r.TypeNoeudFinCouture2), pb), 0.01f);
}

TEST(InfosCouturesPatch, UnknownPatchesAppendTheInitialRecord) {
  VoileTroisPanneaux v;
  const int32_t i = v.AjouterPatch(-1.0f, 1);
  for (const auto& [k, j] : {std::pair{i, 3}, std::pair{i, -1}, std::pair{i + 1, 0}, std::pair{-1, 0}}) {
    SCOPED_TRACE(testing::Message() << k << " " << j);
    const int32_t avant = v.m.f_info_coutures.Count();
    const t_info_coutures r = v.Infos(k, j, 0, 0);
    ASSERT_EQ(v.m.f_info_coutures.Count(), avant + 1);
    EXPECT_EQ(r.indiceNoeudDebutCouture1, 0);
    EXPECT_EQ(r.TypeNoeudDebutCouture1, 0);
    EXPECT_FALSE(r.Couture1IsCouture);
    EXPECT_TRUE(r.RecouADroiteCouture1);
    EXPECT_TRUE(r.RecouADroiteCouture2);
  }
}

// ---- Sub-patch overlaps

TEST(RecouvrementsPatch, ASubPatchGetsTheOverlapsCrossingItsOwnOutlineAndPinsThemOnItsMesh) {
  VoileTroisPanneaux v;
  const int32_t i = v.AjouterPatch(-1.0f, 1);
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, 1, polys, recous, nullptr, nullptr, nullptr, false);
  ASSERT_EQ(polys.Count(), 2);
  t_liste_Boolean deux;
  deux.ajouter(true), deux.ajouter(true);
  t_liste_recouvrement sousPatch, panneau;
  zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, i, polys, recous, nullptr, &deux, nullptr, sousPatch, 1, false);
  zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, 1, polys, recous, nullptr, &deux, nullptr, panneau, -1, false);
  ASSERT_EQ(sousPatch.Count(), 2);
  ASSERT_EQ(panneau.Count(), 2);
  const t_polygone_2d& P = zone_panneaux::get_contour_patchInterne(*v.zone, i, 1);
  for (int32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const t_recouvrement r = sousPatch.get_recouvrement(k), q = panneau.get_recouvrement(k);
    EXPECT_FALSE(r.PourRecouCouturesZone);
    EXPECT_LT(P.distanceSegmentLePlusProche(r.Vect2Debut), kTol);
    EXPECT_LT(P.distanceSegmentLePlusProche(r.Vect2Fin), kTol);
    for (int32_t indice : {r.indiceDebut, r.indiceMilieu, r.indiceFin}) {
      EXPECT_GE(indice, 0);
      EXPECT_LT(indice, P.Count());
    }
    // Only the sub-patch's stretch of the seam.
    const float lr = std::hypot(r.Vect2Fin[0] - r.Vect2Debut[0], r.Vect2Fin[1] - r.Vect2Debut[1]);
    const float lq = std::hypot(q.Vect2Fin[0] - q.Vect2Debut[0], q.Vect2Fin[1] - q.Vect2Debut[1]);
    EXPECT_LT(lr, 0.8f * lq);
    EXPECT_GT(lr, 0.5f);
  }
  // Pinned on the sub-patch's nodes, along its 3D outline.
  int32_t pC = 0, pE = 0;
  ASSERT_TRUE(v.MaillerSousPatch(i, 1, pC, pE));
  zone_panneaux::AjouterRecouvrementsPanneauMaillage(*v.zone, v.m, 0, sousPatch, pC, pE, true, i, 1);
  ASSERT_EQ(v.m.f_liste_liste_recouvrement.Count(), 1);
  const t_liste_recouvrement& epingles = *v.m.f_liste_liste_recouvrement.get_liste(0);
  ASSERT_EQ(epingles.Count(), 2);
  const t_polygone_3d& O = zone_panneaux::get_contour_patchInterne3D(*v.zone, i, 1);
  for (int32_t k = 0; k < 2; ++k) {
    const t_recouvrement r = epingles.get_recouvrement(k);
    for (const auto& [indice, type] : {std::pair{r.indiceDebut, r.TypeNoeudDebut},
                                       std::pair{r.indiceMilieu, r.TypeNoeudMilieu},
                                       std::pair{r.indiceFin, r.TypeNoeudFin}}) {
      ASSERT_GE(type, 0);
      EXPECT_LT(O.calculerDistanceMinPtPoly(v.Position(indice, type), false), 2 * r.Valeur + kTol);
    }
    EXPECT_EQ(r.Vect2Debut[0], -999);
  }
  // A sub-patch or patch curve that does not exist gives no record, and unpinned copies.
  for (const auto& [k, j] : {std::pair{i, 3}, std::pair{i + 1, 0}}) {
    t_liste_recouvrement aucun;
    zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, k, polys, recous, nullptr, &deux, nullptr, aucun, j, false);
    EXPECT_EQ(aucun.Count(), 0);
    zone_panneaux::AjouterRecouvrementsPanneauMaillage(*v.zone, v.m, 0, sousPatch, pC, pE, true, k, j);
    const t_liste_recouvrement& l = *v.m.f_liste_liste_recouvrement.get_liste(v.m.f_liste_liste_recouvrement.Count() - 1);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.get_recouvrement(0).indiceDebut, -1);
    EXPECT_EQ(l.get_recouvrement(0).TypeNoeudMilieu, -1);
  }
}

// ---- Sub-patch grain lines

TEST(DroitFilPatch, ASubPatchFollowsItsPanelsGrainASinglePatchItsLongestSide) {
  VoileTroisPanneaux v;
  const int32_t split = v.AjouterPatch(-1.0f, 1);
  const int32_t seul = v.AjouterPatch(-1.0f, 0);
  struct Cas {
    int32_t i, j;
    bool parPanneau;
  };
  for (const Cas& c : {Cas{split, 1, true}, Cas{seul, 0, false}}) {
    SCOPED_TRACE(c.parPanneau);
    int32_t pC = 0, pE = 0;
    ASSERT_TRUE(v.MaillerSousPatch(c.i, c.j, pC, pE));
    const int32_t nbDirections = v.m.f_info_directionDroitFil.Count();
    const int32_t nbComplementaires = v.m.f_info_indiceNoeudDroitFilComplementaire.Count();
    const int32_t nbNoeuds = v.m.f_info_indiceNoeudDroitFil.Count();
    zone_panneaux::IndicesCoinsPatchInterne(*v.zone, v.m, c.i, c.j, pC, pE);
    ASSERT_EQ(v.m.f_info_indiceNoeudDroitFil.Count(), nbNoeuds + 2);
    EXPECT_EQ(v.m.f_info_directionDroitFil.Count(), nbDirections);
    EXPECT_EQ(v.m.f_info_indiceNoeudDroitFilComplementaire.Count(), nbComplementaires);
    EXPECT_EQ(v.m.f_info_categorieDroitFil.get_valeur(v.m.f_info_categorieDroitFil.Count() - 1), 0);
    const t_vect3 A = v.Position(v.m.f_info_indiceNoeudDroitFil.get_valeur(nbNoeuds),
                                 v.m.f_info_typeNoeudDroitFil.get_valeur(nbNoeuds));
    const t_vect3 B = v.Position(v.m.f_info_indiceNoeudDroitFil.get_valeur(nbNoeuds + 1),
                                 v.m.f_info_typeNoeudDroitFil.get_valeur(nbNoeuds + 1));
    const t_vect3 g{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    t_vect3 D{};
    if (c.parPanneau) {
      t_vect3 G1{}, G2{}, C1{}, C2{};
      zone_panneaux::CalculerPointsDroitFil(*v.zone, 1, nullptr, G1, G2, C1, C2);
      D = {G2[0] - G1[0], G2[1] - G1[1], G2[2] - G1[2]};
    } else {
      D = {0, 1, 0};  // the strip's longest side runs up the sail
    }
    const float cosinus = (g[0] * D[0] + g[1] * D[1] + g[2] * D[2]) /
                          std::sqrt((g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) * (D[0] * D[0] + D[1] * D[1] + D[2] * D[2]));
    EXPECT_GT(std::fabs(cosinus), 0.99f);
  }
}

// ---- Hem runs on reshaped panel corners

struct Ourlets : VoileTroisPanneaux {
  t_liste_polygone_2d bords;
  Ourlets() {
    zone_panneaux::ContourProjeteSurPlanRef(*zone, bords);
    zone->f_reglages.f_LeechHemming = 0.04f, zone->f_reglages.f_HeadHemming = 0.02f,
    zone->f_reglages.f_LuffHemming = 0.03f;
    zone->f_reglages.f_FootHemming = 0.05f;
  }
  std::vector<t_postModifPanneau> Records() {
    t_liste_postModifPanneau l;
    zone_panneaux::CalculerPostModifsOurletsPanneau(*zone, 0, bords, l, 0, false);
    std::vector<t_postModifPanneau> v;
    for (int32_t k = 0; k < l.Count(); ++k) v.push_back(l.get_element(k));
    return v;
  }
  // Splits the corner side (a, a + 1) of panel 0 at its middle, then turns the corner
  // polygons so that they start at corner p_debut.
  void CouperCote(int32_t a, int32_t p_debut) {
    t_polygone_2d& C2 = zone_contours_panneaux::get_coins_interne_avec_recou(*zone, 0);
    t_polygone_3d& C3 = zone_contours_panneaux::get_coins_interne3D_avec_recou(*zone, 0);
    std::vector<t_vect2> c2(C2.Items().begin(), C2.Items().end() - 1);
    std::vector<t_vect3> c3;
    for (int32_t k = 0; k + 1 < C3.Count(); ++k) c3.push_back(C3.get_element(k));
    const size_t b = size_t(a + 1) % c2.size();
    c2.insert(c2.begin() + a + 1, t_vect2{(c2[size_t(a)][0] + c2[b][0]) / 2, (c2[size_t(a)][1] + c2[b][1]) / 2});
    c3.insert(c3.begin() + a + 1, Milieu3(c3[size_t(a)], c3[b]));
    std::rotate(c2.begin(), c2.begin() + p_debut, c2.end());
    std::rotate(c3.begin(), c3.begin() + p_debut, c3.end());
    C2.vider(), C3.vider();
    for (const t_vect2& p : c2) C2.Ajouter(p);
    for (const t_vect3& p : c3) C3.ajouter(p);
    C2.Ajouter(c2.front()), C3.ajouter(c3.front());
  }
};

TEST(OurletsJoints, AdjacentSidesAlongOneEdgeGiveOneRecordAlsoAcrossTheClosingPoint) {
  Ourlets ref;
  const std::vector<t_postModifPanneau> attendu = ref.Records();
  ASSERT_EQ(attendu.size(), 3u);  // leech, luff, foot
  // The corner side along the foot.
  const t_polygone_2d& C2 = zone_contours_panneaux::get_coins_interne_avec_recou(*ref.zone, 0);
  const t_polygone_2d& pied = *ref.bords.get_element(3);
  int32_t a = -1;
  for (int32_t k = 0; k + 1 < C2.Count(); ++k)
    if (pied.distanceSegmentLePlusProche(C2.get_element(k)) < kTol &&
        pied.distanceSegmentLePlusProche(C2.get_element(k + 1)) < kTol)
      a = k;
  ASSERT_GE(a, 0);
  // Split in two; then with the split point as corner 0, the run crosses the closing point.
  for (const bool parLaFermeture : {false, true}) {
    SCOPED_TRACE(parLaFermeture);
    Ourlets o;
    o.CouperCote(a, parLaFermeture ? a + 1 : 0);
    const std::vector<t_postModifPanneau> r = o.Records();
    ASSERT_EQ(r.size(), attendu.size());
    for (size_t k = 0; k < r.size(); ++k) {
      // The same records; only their order may follow the corner numbering.
      const auto pareil = [&](const t_postModifPanneau& p) {
        return p.indiceNoeudDebut == r[k].indiceNoeudDebut && p.indiceNoeudFin == r[k].indiceNoeudFin &&
               p.indiceNoeudMid == r[k].indiceNoeudMid && p.param1 == r[k].param1;
      };
      EXPECT_TRUE(std::any_of(attendu.begin(), attendu.end(), pareil)) << k;
    }
  }
}

// ---- Overlap side point

TEST(RecouvrementsCote, ABarycentreTooNearTheOutlineGivesWayToThePerpendicularChord) {
  // Panel 0's outline replaced by a 10 x 1 rectangle whose top edge holds 200 points: the
  // barycentre lies just under the top, above a seam at y = 0.9 that runs left to right
  // (its right side is below). The chord through it is mostly below the seam.
  VoileTroisPanneaux v;
  t_polygone_2d& P = zone_contours_panneaux::get_contour_interne(*v.zone, 0);
  P.vider();
  P.Ajouter({0, 0}), P.Ajouter({10, 0});
  for (int32_t k = 0; k <= 200; ++k) P.Ajouter({10 - 0.05f * float(k), 1});
  P.Ajouter({0, 0});
  t_liste_polygone_2d polys;
  auto S = std::make_unique<t_polygone_2d>();
  S->Ajouter({-1, 0.9f}), S->Ajouter({11, 0.9f});
  polys.Ajouter(std::move(S));
  const struct {
    float recou;
    bool aDroite;
    int32_t nb;
  } cas[] = {
      // 1.5 x overlap under the barycentre's distance: the barycentre, above the seam.
      {0.002f, false, 1},
      {0.002f, true, 0},
      // Over it: the chord's midpoint, below the seam.
      {0.1f, true, 1},
      {0.1f, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.recou << " " << c.aDroite);
    t_liste_reels recous;
    recous.Ajouter(c.recou);
    t_liste_Boolean droite;
    droite.ajouter(c.aDroite);
    t_liste_recouvrement l;
    zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, 0, polys, recous, &droite, nullptr, nullptr, l, -1, false);
    EXPECT_EQ(l.Count(), c.nb);
  }
}

}  // namespace panneaux_patchs_bords_test
