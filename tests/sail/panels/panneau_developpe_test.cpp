// The single-panel flattening of webbing zones and its debug file, the cross-cut grain
// line of a zone without seams, and the symmetry flag of the grain entries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/script_decoupe.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace panneau_developpe_test {

testsupport::OptionsSurfaceTest GrillePD() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The root zone of a cutting plan of the flat test sail.
struct ZonePD {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  ZonePD()
      : sail(testsupport::FlatSailDesign(), testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle),
             GrillePD()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  t_couture* AjouterCouture(float h, float recou) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    auto c = std::make_unique<t_couture>(zone, res, recou, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
};

TEST(PanneauDeveloppeSangles, PanelIIsTheStripOfTheIthWebbingSeam) {
  ZonePD z;
  t_couture* sangles[] = {z.AjouterCouture(0.3f, 0.05f), z.AjouterCouture(0.6f, 0.08f)};
  for (t_couture* s : sangles) s->f_TypeCouture = H_Sangle;
  testsupport::ScriptedDialogs dialogs;
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    t_optionsPanneauDeveloppe o;
    o.p_indicePanneau = i;
    o.p_exportePolyDev = true;
    std::unique_ptr<t_polygone_2d> dev;
    std::unique_ptr<t_polygone_3d> dev3;
    std::unique_ptr<t_ImageBase> plat = z.zone->PanneauDeveloppe(o, &dev, &dev3);
    ASSERT_TRUE(plat);
    ASSERT_TRUE(dev3);
    ASSERT_GT(dev3->Count(), 2);
    // Every point of the strip lies within half the overlap of its own seam, and the
    // strip spans the seam.
    const t_polygone_3d& S = sangles[i]->polygone3d();
    const float w = sangles[i]->f_recouvrement;
    float xmin = 1e9f, xmax = -1e9f;
    for (int32_t k = 0; k < dev3->Count(); ++k) {
      const t_vect3 X = dev3->get_element(k);
      EXPECT_LT(S.calculerDistanceMinPtPoly(X, false), 0.5f * w + 1e-3f) << k;
      xmin = std::min(xmin, X[0]), xmax = std::max(xmax, X[0]);
    }
    EXPECT_NEAR(xmax - xmin, std::fabs(S.dernier()[0] - S.premier()[0]), 1e-2f);
  }
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(LargeurPanneauDebug, TheFlatPanelIsWrittenAsDxfOnlyUnderAName) {
  ZonePD z;
  z.AjouterCouture(0.5f, 0);
  testsupport::ScriptedDialogs dialogs;
  const std::string nom = testing::TempDir() + "largeur_panneau_debug.dxf";
  std::remove(nom.c_str());
  const float sans = z.zone->LargeurPanneau(0, nullptr, 1, "");
  const float avec = z.zone->LargeurPanneau(0, nullptr, 1, nom);
  EXPECT_GT(sans, 0.0f);
  EXPECT_FLOAT_EQ(avec, sans);
  std::ifstream f(nom, std::ios::binary);
  ASSERT_TRUE(f.good());
  std::stringstream texte;
  texte << f.rdbuf();
  EXPECT_NE(texte.str().find("SECTION"), std::string::npos);
  EXPECT_NE(texte.str().find("EOF"), std::string::npos);
  EXPECT_TRUE(dialogs.texts().empty());
  std::remove(nom.c_str());
}

TEST(DroitFilCrossCut, TheLineThroughTheCornerBarycentreAlongTheReference) {
  ZonePD z;
  T_BlocScriptDecoupe bloc;
  t_reference_decoupe ref;
  ref.f_polygone->Ajouter({0, 0});
  ref.f_polygone->Ajouter({1, 0});
  ref.f_blocScriptCorresp = &bloc;
  t_contour_zone& C = *z.zone->contour();
  const t_polygone_2d& K2 = z.zone->get_coins_interne(0);
  t_vect2 bary{0, 0};
  for (int32_t k = 0; k + 1 < K2.Count(); ++k) bary[0] += K2.get_element(k)[0], bary[1] += K2.get_element(k)[1];
  bary[0] /= float(K2.Count() - 1), bary[1] /= float(K2.Count() - 1);
  t_polygone_2d& Q = z.zone->get_contour_interne(0);

  bloc.f_typeDecoupe = TD_CrossCut;
  t_vect3 G1, G2, C1, C2;
  z.zone->CalculerPointsDroitFil(0, &ref, G1, G2, C1, C2);
  EXPECT_EQ(G1, C1);
  EXPECT_EQ(G2, C2);
  for (const t_vect3& G : {G1, G2}) {
    const t_vect2 g = C.Projeter_Point3d_Sur_PlanRef(G);
    EXPECT_NEAR(g[1], bary[1], 1e-3f);
    EXPECT_LT(Q.distanceSegmentLePlusProche(g), 1e-3f);
  }
  const t_vect2 g1 = C.Projeter_Point3d_Sur_PlanRef(G1), g2 = C.Projeter_Point3d_Sur_PlanRef(G2);
  EXPECT_GT(std::fabs(g2[0] - g1[0]), 1.0f);
  EXPECT_LT(std::min(g1[0], g2[0]), bary[0]);
  EXPECT_GT(std::max(g1[0], g2[0]), bary[0]);

  // Another kind of block takes a corner side along the reference: the foot here.
  bloc.f_typeDecoupe = TD_RadialBG;
  t_vect3 H1, H2, D1, D2;
  z.zone->CalculerPointsDroitFil(0, &ref, H1, H2, D1, D2);
  EXPECT_GT(std::fabs(C.Projeter_Point3d_Sur_PlanRef(H1)[1] - bary[1]), 1.0f);
}

TEST(DroitFilSymetrie, TheFlagFollowsTheZoneOrASymmetricParent) {
  struct Cas {
    const char* nom;
    bool racine, brancheA, attendu;
  };
  for (const Cas& c : {Cas{"none", false, false, false}, Cas{"the zone", false, true, true},
                       Cas{"a parent", true, false, true}}) {
    SCOPED_TRACE(c.nom);
    arbre_zones_fixture::PlanCarre p;
    arbre_zones_fixture::Couper(*p.racine);
    p.racine->f_IsZoneSymmetric = c.racine;
    t_arbre_zones& a = *p.racine->f_branche_a;
    a.f_IsZoneSymmetric = c.brancheA;
    t_3dAdevelopper m;
    a.AjouterDroitFilMaillage(m, 0, 0, 0, nullptr);
    ASSERT_EQ(m.f_info_SymmetricalPanel.Count(), 1);
    EXPECT_EQ(m.f_info_SymmetricalPanel.GET_valeur(0), c.attendu);
    // The other branch is symmetric only through the parent.
    t_3dAdevelopper mb;
    p.racine->f_branche_b->AjouterDroitFilMaillage(mb, 0, 0, 0, nullptr);
    EXPECT_EQ(mb.f_info_SymmetricalPanel.GET_valeur(0), c.racine);
  }
}

}  // namespace panneau_developpe_test
