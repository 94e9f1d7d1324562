// The single-panel flattening of webbing zones and its debug file, the cross-cut grain
// line of a zone without seams, and the symmetry flag of the grain entries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/position_droit_fil.h"
#include "sail/zones/script_decoupe.h"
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
  void Position(int32_t p, t_positionDroitFil pos) {
    ASSERT_TRUE(zone->f_donneesPanneaux.f_liste_infosPanneaux);
    while (zone->f_donneesPanneaux.f_liste_infosPanneaux->Count() <= p)
      zone->f_donneesPanneaux.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
    zone->f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p)->f_positionDroitFil = pos;
  }
  // A patch-block zone whose grain reference point is the outline point nearest the tack.
  t_vect3 BlocDepuisAmure() {
    zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 2;
    t_contour_zone& C = *zone->contour();
    const t_vect3 amure = sail.skeleton->GetTriangle().amure;
    zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose =
        C.Get_polygone_projete()->Rechercher_indice_point_le_plus_proche(C.Projeter_Point3d_Sur_PlanRef(amure), true);
    return C.polygone()->get_element(
        zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose);
  }
};

float Dist3(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// ---- Patch blocks

TEST(DroitFilBlocs, ASinglePanelWalksToTheFirstSharpCornerOrKeepsTheFarthestPoint) {
  ZonePD z;
  const t_vect3 S = z.BlocDepuisAmure();
  const t_triangle T = z.sail.skeleton->GetTriangle();
  ASSERT_LT(Dist3(S, T.amure), 0.05f);
  auto fin = [&](t_positionDroitFil pos) {
    z.Position(0, pos);
    t_vect3 G1, G2, C1, C2;
    zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, nullptr, G1, G2, C1, C2);
    EXPECT_EQ(G1, S);
    EXPECT_EQ(C1, G1);
    EXPECT_EQ(C2, G2);
    return G2;
  };
  // Forward and backward reach the two corners next to the tack, one each.
  const t_vect3 avant = fin(PDF_DEBUT), arriere = fin(PDF_FIN);
  const bool avantEcoute = Dist3(avant, T.ecoute) < 0.05f;
  EXPECT_TRUE(avantEcoute || Dist3(avant, T.drisse) < 0.05f);
  EXPECT_LT(Dist3(arriere, avantEcoute ? T.drisse : T.ecoute), 0.05f);
  for (t_positionDroitFil pos : {PDF_DEBUT_OU_EXTREMITE, PDF_DEBUT_OU_NOEXTREMITE}) EXPECT_EQ(fin(pos), avant);
  for (t_positionDroitFil pos : {PDF_FIN_OU_EXTREMITE, PDF_FIN_OU_NOEXTREMITE}) EXPECT_EQ(fin(pos), arriere);
  // The others keep the outline point farthest from the tack: the peak.
  for (t_positionDroitFil pos : {PDF_MILIEU, PDF_DIRECTION, PDF_DEBUT_PUIS_FIN, PDF_FIN_EXCEPT_FIRST_AND_LAST})
    if (pos != PDF_DIRECTION) {
      EXPECT_LT(Dist3(fin(pos), T.corne), 0.05f) << int(pos);
    }
}

TEST(DroitFilBlocs, PanelsEndAtTheSeamBelowOrAtTheCornerNearerTheFirstSeam) {
  const t_vect3 amure = ZonePD().sail.skeleton->GetTriangle().amure;
  struct Cas {
    float hauteur;
    bool versDrisse;
  };
  for (const Cas& c : {Cas{0.3f, false}, Cas{0.8f, true}}) {
    SCOPED_TRACE(c.hauteur);
    ZonePD z;
    t_couture* s = z.AjouterCouture(c.hauteur, 0);
    z.AjouterCouture(0.9f, 0);
    const t_vect3 S = z.BlocDepuisAmure();
    const t_triangle T = z.sail.skeleton->GetTriangle();
    EXPECT_LT(Dist3(S, amure), 0.05f);
    t_vect3 G1, G2, C1, C2;
    // Panel 0: the corner next to the tack that is nearer the first seam's end.
    z.Position(0, PDF_DEBUT);
    zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, nullptr, G1, G2, C1, C2);
    EXPECT_EQ(G1, S);
    EXPECT_LT(Dist3(G2, c.versDrisse ? T.drisse : T.ecoute), 0.05f);
    // Panel 1: the first seam's start, or its end for the "end" positions.
    for (const auto& [pos, bout] : {std::pair{PDF_DEBUT, 0}, std::pair{PDF_MILIEU, 0}, std::pair{PDF_FIN, 1},
                                    std::pair{PDF_FIN_OU_EXTREMITE, 1}, std::pair{PDF_FIN_OU_NOEXTREMITE, 1}}) {
      z.Position(1, pos);
      zone_panneaux::CalculerPointsDroitFil(*z.zone, 1, nullptr, G1, G2, C1, C2);
      const t_vect3 attendu = bout == 0 ? s->polygone3d().premier() : s->polygone3d().dernier();
      EXPECT_LT(Dist3(G2, attendu), 0.02f) << int(pos);
      EXPECT_EQ(G1, S);
      EXPECT_EQ(C2, G2);
    }
  }
}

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
    std::unique_ptr<t_ImageBase> plat = zone_panneaux::PanneauDeveloppe(*z.zone, o, &dev, &dev3);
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
  const float sans = zone_panneaux::LargeurPanneau(*z.zone, 0, nullptr, 1, "");
  const float avec = zone_panneaux::LargeurPanneau(*z.zone, 0, nullptr, 1, nom);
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
  const t_polygone_2d& K2 = zone_contours_panneaux::get_coins_interne(*z.zone, 0);
  t_vect2 bary{0, 0};
  for (int32_t k = 0; k + 1 < K2.Count(); ++k) bary[0] += K2.get_element(k)[0], bary[1] += K2.get_element(k)[1];
  bary[0] /= float(K2.Count() - 1), bary[1] /= float(K2.Count() - 1);
  t_polygone_2d& Q = zone_contours_panneaux::get_contour_interne(*z.zone, 0);

  bloc.f_typeDecoupe = TD_CrossCut;
  t_vect3 G1, G2, C1, C2;
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, G1, G2, C1, C2);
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
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, H1, H2, D1, D2);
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
    zone_panneaux::AjouterDroitFilMaillage(a, m, 0, 0, 0, nullptr);
    ASSERT_EQ(m.f_info_SymmetricalPanel.Count(), 1);
    EXPECT_EQ(m.f_info_SymmetricalPanel.GET_valeur(0), c.attendu);
    // The other branch is symmetric only through the parent.
    t_3dAdevelopper mb;
    zone_panneaux::AjouterDroitFilMaillage(*p.racine->f_branche_b, mb, 0, 0, 0, nullptr);
    EXPECT_EQ(mb.f_info_SymmetricalPanel.GET_valeur(0), c.racine);
  }
}

// ---- Open side of a first panel

TEST(DroitFilCoteOuvert, TheLongestSideUnlessItTouchesTheSeamThenTheSecondOrThirdAboveAFifthOfR) {
  // Panel 0's corners replaced by a pentagon A, B, P1, P2, P3 hanging from seam 0 (A and B
  // its curve ends), given in the seam's frame: x from A to B (w long), y into the panel.
  // Sides: B-P1 and P3-A touch the seam's ends, P1-P2 and P2-P3 do not; lengths squared.
  enum Sommet { kA, kB, kP1, kP2, kP3 };
  // A point's x counts from B (w + x) when it says so.
  struct Point {
    bool depuisB;
    float x, y;
  };
  struct Forme {
    const char* nom;
    Point p1, p2, p3;
    Sommet debut, fin;
  };
  const Forme formes[] = {
      // Longest B-P1 touches; second P2-P3 and third P1-P2 do not: the longer of them.
      {"neither touching, the longer", {true, 0, 3}, {false, 1.5f, 3}, {false, 0, 0.5f}, kP3, kP2},
      // Longest P3-A; second B-P1 touches, third P1-P2 does not but is short: the longest.
      {"second touching, third short", {true, 0, 0.3f}, {true, -0.25f, 0.3f}, {true, -0.25f, 0.5f}, kA, kP3},
      // Longest B-P1, second P3-A touching, third P1-P2 long enough.
      {"second touching, third long", {true, 0, 3}, {false, 1.0f, 3}, {false, 0, 2.9f}, kP2, kP1},
      // Longest B-P1, second P1-P2 not touching and long, third P3-A touching.
      {"third touching, second long", {true, 0, 3.3f}, {false, 0.6f, 3.3f}, {false, 0, 2.0f}, kP2, kP1},
      // Longest P3-A, second P1-P2 short, third B-P1 touching.
      {"third touching, second short", {true, 0, 0.3f}, {true, -0.35f, 0.3f}, {true, -0.35f, 0.5f}, kA, kP3},
      // Longest P3-A, second and third not touching, both short.
      {"neither touching, both short", {true, 0, 0.1f}, {true, -0.4f, 0.1f}, {true, -0.4f, 0.4f}, kA, kP3},
  };
  for (const Forme& f : formes) {
    SCOPED_TRACE(f.nom);
    ZonePD z;
    t_couture* s = z.AjouterCouture(0.3f, 0);
    z.AjouterCouture(0.6f, 0);
    const t_vect3 a3 = s->f_courbe->Point_a(0), b3 = s->f_courbe->Point_a(1);
    const t_vect2 A{a3[0], a3[1]}, B{b3[0], b3[1]};
    const float w = std::hypot(B[0] - A[0], B[1] - A[1]);
    const t_vect2 ex{(B[0] - A[0]) / w, (B[1] - A[1]) / w};
    t_vect2 ey{-ex[1], ex[0]};
    // Into panel 0, below the seam.
    const t_polygone_2d& vrai = zone_contours_panneaux::get_coins_interne(*z.zone, 0);
    const t_vect2 g = vrai.GetBaryPoints();
    if ((g[0] - A[0]) * ey[0] + (g[1] - A[1]) * ey[1] < 0) ey = {-ey[0], -ey[1]};
    auto plan = [&](const Point& p) {
      const float x = p.depuisB ? w + p.x : p.x;
      return t_vect2{A[0] + x * ex[0] + p.y * ey[0], A[1] + x * ex[1] + p.y * ey[1]};
    };
    const t_vect2 sommets[] = {A, B, plan(f.p1), plan(f.p2), plan(f.p3)};
    t_polygone_2d& K = zone_contours_panneaux::get_coins_interne(*z.zone, 0);
    K.vider();
    for (const t_vect2& p : sommets) K.Ajouter(p);
    K.Ajouter(A);
    z.Position(0, PDF_DEBUT);
    t_vect3 G1, G2, C1, C2;
    zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, nullptr, G1, G2, C1, C2);
    t_contour_zone& C = *z.zone->contour();
    const t_vect2 g1 = C.Projeter_Point3d_Sur_PlanRef(G1), g2 = C.Projeter_Point3d_Sur_PlanRef(G2);
    const t_vect2 d = sommets[f.debut], e = sommets[f.fin];
    EXPECT_LT(std::hypot(g1[0] - d[0], g1[1] - d[1]), 2e-3f);
    EXPECT_LT(std::hypot(g2[0] - e[0], g2[1] - e[1]), 2e-3f);
  }
}

}  // namespace panneau_developpe_test
