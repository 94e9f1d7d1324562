// The grain line of a panel (lines chosen by position and seams, nodes placed on the
// mesh, strip entries and corner-side helpers) and the single-panel flattening and width.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/panneaux_droit_fil.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/position_droit_fil.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"
#include "support/zone_moule_fixture.h"

namespace panneaux_droit_fil_test {

// The shared test zone, with the grain position of its panels.
struct ZoneDF : testsupport::ZoneVoile {
  using testsupport::ZoneVoile::ZoneVoile;
  // Entries are appended until index p exists, so p = 2 on an empty list adds three default
  // entries. The fatal assertion returns from this helper only, and the calling test goes on.
  void Position(int32_t p, t_positionDroitFil pos) {
    ASSERT_TRUE(zone->f_donneesPanneaux.f_liste_infosPanneaux);
    while (zone->f_donneesPanneaux.f_liste_infosPanneaux->Count() <= p)
      zone->f_donneesPanneaux.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
    zone->f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p)->f_positionDroitFil = pos;
  }
};

float Dist(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The node numbers all derive from the first node, here 7: the grain nodes are 7 and 7 + 4 = 11,
// the complementary ones 7 + 1 = 8 and 7 + 5 = 12.
TEST(DroitFilBande, StripEntriesFollowTheFirstNode) {
  t_3dAdevelopper m;
  RenseignerDroitFilBande(m, 7);
  EXPECT_EQ(m.f_info_indiceNoeudDroitFil.get_valeur(0), 7);
  EXPECT_EQ(m.f_info_indiceNoeudDroitFil.get_valeur(1), 11);
  EXPECT_EQ(m.f_info_indiceNoeudDroitFilComplementaire.get_valeur(0), 8);
  EXPECT_EQ(m.f_info_indiceNoeudDroitFilComplementaire.get_valeur(1), 12);
  EXPECT_EQ(m.f_info_categorieDroitFil.get_valeur(0), -1);
  EXPECT_EQ(m.f_info_directionDroitFil.get_valeur(0), -1);
  // Node types come one for each of the two grain nodes, while the flip flag is stored once for
  // the strip.
  EXPECT_EQ(m.f_info_typeNoeudDroitFil.Count(), 2);
  EXPECT_EQ(m.f_info_flipPanel.Count(), 1);
}

TEST(DroitFilCotes, AdjacencyLengthAndParallelSides) {
  struct Cas {
    int32_t cote, a, b;
    bool attendu;
  };
  // On four corners, side k joins corners k and k + 1. Side 0 touches neither 2 nor 3, and side 1
  // ends at 2. Side 3 closes the outline, so its end matches whether it is written as corner 0 or
  // as 4.
  for (const Cas& c : {Cas{0, 2, 3, false}, Cas{1, 2, 3, true}, Cas{3, 0, 2, true}, Cas{3, 4, 2, true},
                       Cas{2, 0, 0, false}}) {
    EXPECT_EQ(CoteAdjacentAuxIndices(c.cote, c.a, c.b, 4), c.attendu) << c.cote << " " << c.a << " " << c.b;
  }
  // A closed 4 x 1 rectangle, its first point repeated at the end. Two sides tie for the longest,
  // so the check below looks at the length and accepts either of them.
  t_polygone_3d rect;
  for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{4, 0, 0}, t_vect3{4, 1, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0, 0}})
    rect.ajouter(p);
  t_vect3 a, b;
  ASSERT_TRUE(CoteLePlusLong(rect, a, b));
  EXPECT_NEAR(Dist(a, b), 4.0f, 1e-6f);
  // Both vertical sides are parallel to the reference, so only the length and the orientation are
  // fixed: a must be the end at y = 1 and b the one at y = 0.
  ASSERT_TRUE(CoteLePlusParallele(rect, t_vect3{0, -1, 0}, a, b));
  EXPECT_NEAR(std::fabs(a[1] - b[1]), 1.0f, 1e-6f);
  EXPECT_GT(a[1], b[1]);  // turned to point along the direction
}

// With neither seam nor reference, the grain falls back to side lengths. The expected values are
// recomputed here from the 3D corners instead of being written as constants.
TEST(DroitFilSansCouture, LongestSideAndSecondLongestWithoutReference) {
  ZoneDF z;
  t_vect3 G1, G2, C1, C2;
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, nullptr, G1, G2, C1, C2);
  const t_polygone_3d& K = zone_contours_panneaux::get_coins_interne3D(*z.zone, 0);
  float l1 = 0, l2 = 0;
  // The last corner repeats the first, so there is one side fewer than there are stored points.
  const int32_t n = K.Count() - 1;
  for (int32_t i = 0; i < n; ++i) {
    const float l = Dist(K.get_element(i), K.get_element(i + 1));
    // The old record must move to l2 before l1 is overwritten. Sides 3, 5, 4 give l1 = 3, then l2
    // = 3 and l1 = 5, then l2 = 4. A side equal to the longest goes to l2, so a tie yields two
    // equal lengths.
    if (l > l1) l2 = l1, l1 = l;
    else if (l > l2) l2 = l;
  }
  EXPECT_NEAR(Dist(G1, G2), l1, 1e-4f);
  EXPECT_NEAR(Dist(C1, C2), l2, 1e-4f);
}

// The complementary points stand for the side above the panel, so comparing them with the grain
// points reveals which side a position picked.
TEST(DroitFilCoutures, PositionPicksSideBelowOrAboveAndComplementaryIsAbove) {
  ZoneDF z;
  for (float h : {0.25f, 0.5f, 0.75f}) z.AjouterCouture(h);
  ASSERT_EQ(zone_delimitation::Get_NbPanneaux(*z.zone), 4);
  struct Cas {
    t_positionDroitFil pos;
    int32_t panneau;
    bool dessus;
  };
  // Panels 0 and 3 are the extremes of the four. PDF_DEBUT_OU_EXTREMITE therefore goes above on
  // panel 3 and below on panel 1, and PDF_FIN_OU_NOEXTREMITE does the reverse.
  // PDF_FIN_EXCEPT_FIRST_AND_LAST goes below on panel 0 but above on panel 2.
  const std::vector<Cas> cas{
      {PDF_FIN, 0, true},  {PDF_FIN, 1, true},  {PDF_FIN, 3, true},
      {PDF_DEBUT, 1, false}, {PDF_DEBUT_OU_EXTREMITE, 3, true}, {PDF_DEBUT_OU_EXTREMITE, 1, false},
      {PDF_FIN_OU_NOEXTREMITE, 3, false}, {PDF_FIN_OU_NOEXTREMITE, 1, true},
      {PDF_FIN_EXCEPT_FIRST_AND_LAST, 0, false}, {PDF_FIN_EXCEPT_FIRST_AND_LAST, 2, true}};
  for (const Cas& c : cas) {
    z.Position(c.panneau, c.pos);
    t_vect3 G1, G2, C1, C2;
    zone_panneaux::CalculerPointsDroitFil(*z.zone, c.panneau, nullptr, G1, G2, C1, C2);
    const bool egal = Dist(G1, C1) < 1e-5f && Dist(G2, C2) < 1e-5f;
    EXPECT_EQ(egal, c.dessus) << int(c.pos) << " panel " << c.panneau;
    // Without this length check, four coincident points would pass as "above".
    EXPECT_GT(Dist(C1, C2), 0.01f);
  }
}

TEST(DroitFilMaillage, EndsLieOnOppositeSidesAndShortInfoListGivesDefaults) {
  ZoneDF z({.design = testsupport::CamberedSailDesign(), .creux = 0.3f});
  z.AjouterCouture(0.5f);
  // Emptying the list leaves panel 1 without an info entry, which is what the default values
  // checked at the end depend on.
  z.zone->f_donneesPanneaux.f_liste_infosPanneaux->vider();
  t_optionsPanneauDeveloppe o;
  testsupport::ScriptedDialogs dialogs;
  // Meshes panel 1 through the flattening path, then checks the grain entries on a fresh mesh.
  t_3dAdevelopper m;
  int32_t iExt = 0, iNoeud = 0;
  t_polygone_2d c2;
  t_polygone_3d c3;
  for (const t_vect2& p : zone_contours_panneaux::get_coins_interne_avec_recou(*z.zone, 1).Items())
    c2.Ajouter(p);
  for (int32_t i = 0; i < zone_contours_panneaux::get_coins_interne3D_avec_recou(*z.zone, 1).Count(); ++i)
    c3.ajouter(zone_contours_panneaux::get_coins_interne3D_avec_recou(*z.zone, 1).get_element(i));
  // Meshing has to come before the grain line is added, because the grain entries are indices into
  // the node lists filled here.
  zone_panneaux::MaillerPanneauADevelopper(
      *z.zone, m, iExt, iNoeud, zone_contours_panneaux::get_contour_interne(*z.zone, 1), c2,
      zone_contours_panneaux::get_contour_interne3D(*z.zone, 1), c3,
      zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, 1),
      zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*z.zone, 1), nullptr, 1,
      false);
  zone_panneaux::AjouterDroitFilMaillage(*z.zone, m, 1, 0, 0, nullptr);
  ASSERT_EQ(m.f_info_indiceNoeudDroitFil.Count(), 2);
  t_vect3 G1, G2, C1, C2;
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 1, nullptr, G1, G2, C1, C2);
  // A grain index means nothing without its type: type 0 reads the seam nodes, any other type the
  // extremity nodes.
  auto noeud = [&](int32_t k) {
    const int32_t i = m.f_info_indiceNoeudDroitFil.get_valeur(k);
    return m.f_info_typeNoeudDroitFil.get_valeur(k) == 0 ? m.f_Noeuds_coutures.get_element(i)
                                                         : m.f_noeuds_extremites.get_element(i);
  };
  const t_vect3 mid{(G1[0] + G2[0]) / 2, (G1[1] + G2[1]) / 2, (G1[2] + G2[2]) / 2};
  const t_vect3 d{G1[0] - G2[0], G1[1] - G2[1], G1[2] - G2[2]};
  // Signed position along the grain, measured from its middle: positive towards G1, negative
  // towards G2. With G1 = (4, 0, 0) and G2 at the origin, a node at x = 3 gives (3 - 2) * 4 = 4
  // and one at x = 1 gives -4. The nodes need not coincide with the computed points, only lie on
  // the right halves.
  auto cote = [&](const t_vect3& N) { return (N[0] - mid[0]) * d[0] + (N[1] - mid[1]) * d[1] + (N[2] - mid[2]) * d[2]; };
  EXPECT_GT(cote(noeud(0)), 0);
  EXPECT_LT(cote(noeud(1)), 0);
  EXPECT_EQ(m.f_info_categorieDroitFil.get_valeur(0), -1);
  EXPECT_EQ(m.f_info_directionDroitFil.get_valeur(0), -1);
  EXPECT_EQ(m.f_info_OffsetAngleDroitFil.GET_valeur(0), 0.0f);
  EXPECT_FALSE(m.f_info_flipPanel.GET_valeur(0));
  EXPECT_FALSE(m.f_info_SymmetricalPanel.GET_valeur(0));
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST(PanneauDeveloppe, WidthModesAndExportedPolygons) {
  ZoneDF z;
  z.AjouterCouture(0.5f);
  testsupport::ScriptedDialogs dialogs;
  const float l0 = zone_panneaux::LargeurPanneau(*z.zone, 0, nullptr, 0, "");
  const float l1 = zone_panneaux::LargeurPanneau(*z.zone, 0, nullptr, 1, "");
  const float l2 = zone_panneaux::LargeurPanneau(*z.zone, 0, nullptr, 2, "");
  EXPECT_GT(l1, 0.0f);
  // Mode 1 may equal mode 0, so the small margin absorbs rounding between the two computations.
  EXPECT_GE(l1 + 1e-4f, l0);
  EXPECT_GE(l2, 0.0f);
  // An unknown mode returns exactly zero.
  EXPECT_EQ(zone_panneaux::LargeurPanneau(*z.zone, 0, nullptr, 7, ""), 0.0f);
  t_optionsPanneauDeveloppe o;
  o.p_indicePanneau = 1;
  o.p_exportePolyDev = true;
  std::unique_ptr<t_polygone_2d> dev;
  std::unique_ptr<t_polygone_3d> dev3;
  // The developed outlines are handed back through the two pointers, and the caller owns them
  // afterwards.
  std::unique_ptr<t_ImageBase> plat = zone_panneaux::PanneauDeveloppe(*z.zone, o, &dev, &dev3);
  ASSERT_TRUE(plat);
  ASSERT_TRUE(dev);
  ASSERT_TRUE(dev3);
  EXPECT_GT(dev->Count(), 2);
  EXPECT_TRUE(dialogs.entries().empty()) << (dialogs.entries().empty() ? "" : dialogs.entries()[0].text);
}

TEST(PanneauDeveloppe, NoSeamNodeGivesTheMessageAndNil) {
  ZoneDF z;
  z.AjouterCouture(0.5f)->f_TypeCouture = H_Sangle;
  testsupport::ScriptedDialogs dialogs;
  t_optionsPanneauDeveloppe o;
  o.p_indicePanneau = 3;  // past the only webbing seam
  EXPECT_FALSE(zone_panneaux::PanneauDeveloppe(*z.zone, o, nullptr, nullptr));
  ASSERT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(dialogs.texts()[0], "Error : no developed panel");
  // Clearing the log lets the next check count the messages of the width call alone. That call
  // reports the same error twice, where a direct development reports it once.
  dialogs.clear();
  EXPECT_EQ(zone_panneaux::LargeurPanneau(*z.zone, 3, nullptr, 0, ""), 0.0f);
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Error : no developed panel", "Error : no developed panel"}));
}

// A zone without seams is a valid input here: it must give an image and no message, unlike the
// missing panel in the test above.
TEST(PanneauDeveloppeSelonCoutures, ZoneWithoutSeamsDevelopsFromFootAndHead) {
  ZoneDF z;
  testsupport::ScriptedDialogs dialogs;
  std::unique_ptr<t_ImageBase> plat = zone_panneaux::PanneauDeveloppeSelonCoutures(*z.zone, 0, false, nullptr, nullptr);
  EXPECT_TRUE(plat);
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(DroitFilDirection, TackToClewFollowsTheFootAndComplementaryEqualsGrain) {
  ZoneDF z;
  z.Position(0, PDF_DIRECTION);
  // Position must have run first, since it creates entry 0. With PDF_DIRECTION, the value 6
  // selects the line from tack to clew.
  z.zone->f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(0)->f_directionDroitFil = 6;
  t_vect3 G1, G2, C1, C2;
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, nullptr, G1, G2, C1, C2);
  const t_triangle T = z.sail.voile->skeleton()->GetTriangle();
  // The grain side runs along the foot, from near the tack to near the clew.
  const float pied = Dist(T.amure, T.ecoute);
  // Summing both end distances also checks the orientation: swapped ends would give about twice
  // the foot length, far above the 5 % allowed.
  EXPECT_LT(Dist(G1, T.amure) + Dist(G2, T.ecoute), 0.05f * pied);
  EXPECT_LT(Dist(G1, C1) + Dist(G2, C2), 1e-6f);
}

TEST(DroitFilReference, SidesAlongTheReferenceByPosition) {
  ZoneDF z;
  t_reference_decoupe ref;
  ref.f_polygone->Ajouter({0, 0});
  ref.f_polygone->Ajouter({1, 0});
  struct Cas {
    t_positionDroitFil pos;
    bool coteA;
  };
  t_vect3 A1, A2, B1, B2, X1, X2;
  // The two plain positions supply the baselines, side A for PDF_DEBUT and side B for PDF_FIN. X1
  // and X2 only receive complementary points that are not compared.
  z.Position(0, PDF_DEBUT);
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, A1, A2, X1, X2);
  z.Position(0, PDF_FIN);
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, B1, B2, X1, X2);
  // The sides must differ, otherwise the comparisons in the loop could not tell them apart.
  EXPECT_GT(Dist(A1, B1) + Dist(A2, B2), 0.01f);
  // With a reference, the extremity variants no longer change the side.
  // PDF_FIN_EXCEPT_FIRST_AND_LAST keeps side B even on panel 0, which it excludes when seams
  // decide.
  for (const Cas& c : {Cas{PDF_DEBUT_OU_EXTREMITE, true}, Cas{PDF_DEBUT_OU_NOEXTREMITE, true},
                       Cas{PDF_DEBUT_PUIS_FIN, true}, Cas{PDF_FIN_OU_EXTREMITE, false},
                       Cas{PDF_FIN_OU_NOEXTREMITE, false}, Cas{PDF_FIN_EXCEPT_FIRST_AND_LAST, false}}) {
    z.Position(0, c.pos);
    t_vect3 G1, G2, C1, C2;
    zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, G1, G2, C1, C2);
    const t_vect3& e1 = c.coteA ? A1 : B1;
    const t_vect3& e2 = c.coteA ? A2 : B2;
    EXPECT_LT(Dist(G1, e1) + Dist(G2, e2), 1e-5f) << int(c.pos);
    EXPECT_LT(Dist(G1, C1) + Dist(G2, C2), 1e-6f);
    // Both sides point along the reference direction.
    EXPECT_GE(G2[0] - G1[0], -1e-5f);
  }
  z.Position(0, PDF_MILIEU);
  t_vect3 M1, M2;
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, M1, M2, X1, X2);
  EXPECT_GT(Dist(M1, M2), 0.01f);
}

TEST(DroitFilReference, OnlyThePlainCrossCutTakesTheChordThroughTheBarycentre) {
  ZoneDF z;
  z.Position(0, PDF_DEBUT);
  t_reference_decoupe ref;
  ref.f_polygone->Ajouter({0, 0});
  ref.f_polygone->Ajouter({1, 0});
  // Side A: the reference without a block.
  t_vect3 A1, A2, X1, X2;
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, A1, A2, X1, X2);
  t_contour_zone& plan = *z.zone->contour();
  const t_polygone_2d& K2 = zone_contours_panneaux::get_coins_interne(*z.zone, 0);
  float yBary = 0;
  // The closing corner is left out of both the sum and the divisor, so the first corner is not
  // counted twice.
  for (int32_t i = 0; i + 1 < K2.Count(); ++i) yBary += K2.get_element(i)[1];
  yBary /= float(K2.Count() - 1);
  for (int32_t k = 0; k < kNombreTypesDecoupe; ++k) {
    SCOPED_TRACE(k);
    T_BlocScriptDecoupe bloc;
    bloc.f_typeDecoupe = T_TypeDecoupe(k);
    // The reference only points to the block, which lives for one pass, so the pointer is set
    // again before each call.
    ref.f_blocScriptCorresp = &bloc;
    t_vect3 G1, G2, C1, C2;
    zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, G1, G2, C1, C2);
    EXPECT_LT(Dist(G1, C1) + Dist(G2, C2), 1e-6f);
    if (k != TD_CrossCut) {
      EXPECT_LT(Dist(G1, A1) + Dist(G2, A2), 1e-6f);
      continue;
    }
    // The chord along the reference through the corners' barycentre, from outline to outline.
    EXPECT_GT(Dist(G1, A1) + Dist(G2, A2), 0.5f);
    // The grain points are 3D, while the barycentre and the outline are in the zone plane, so they
    // are projected back before comparing.
    const t_vect2 g1 = plan.Projeter_Point3d_Sur_PlanRef(G1), g2 = plan.Projeter_Point3d_Sur_PlanRef(G2);
    EXPECT_NEAR(g1[1], yBary, 1e-3f);
    EXPECT_NEAR(g2[1], yBary, 1e-3f);
    const t_polygone_2d& contour = zone_contours_panneaux::get_contour_interne(*z.zone, 0);
    for (const t_vect2& g : {g1, g2}) {
      t_vect2 proj = g;
      ProjeterPointSurPoly(g, contour, proj);
      EXPECT_LT(std::hypot(proj[0] - g[0], proj[1] - g[1]), 1e-3f);
    }
  }
}

TEST(PanneauDeveloppe, ExtraPolylinesBecomeRedInternalLinesByKind) {
  t_liste_polygone_3d polys, normales;
  t_liste_reels types, premiers;
  // The first sum rounds to the next float above 11, about 11.00000095. It must still be named
  // REEF, so the kind cannot be matched by exact equality.
  for (float type : {11.0f + 5e-7f, 3.0f}) {
    auto p = std::make_unique<t_polygone_3d>();
    auto n = std::make_unique<t_polygone_3d>();
    for (int32_t i = 0; i < 3; ++i) p->ajouter({float(i), type, 0}), n->ajouter({0, 0, 1});
    polys.ajouter(std::move(p));
    normales.ajouter(std::move(n));
    types.Ajouter(type);
    premiers.Ajouter(10);
  }
  t_optionsPanneauDeveloppe o;
  o.p_listePoly = &polys;
  o.p_listePolyNormales = &normales;
  o.p_listeTypePoly = &types;
  t_3dAdevelopper m;
  // This existing node shifts the numbering of everything appended later: the first polyline takes
  // nodes 1 to 3 and the second 4 to 6.
  m.Ajouter_Noeud_interne({9, 9, 9}, {0, 0, 1}, 0);
  AjouterPolylignesSupplementaires(m, o);  // one list missing: nothing
  EXPECT_EQ(m.f_noeuds_internes.Count(), 1);
  o.p_listeIndicePremierPtPoly = &premiers;
  o.p_ForceInterSectionElemInterneContour = true;
  AjouterPolylignesSupplementaires(m, o);
  ASSERT_EQ(m.f_noeuds_internes.Count(), 7);
  ASSERT_EQ(m.f_mailles_internes.Count(), 2);
  EXPECT_EQ(m.f_Ident_Mailles_internes.Strings(0), "REEF");
  EXPECT_EQ(m.f_Ident_Mailles_internes.Strings(1), "OUTLINE");
  EXPECT_EQ(m.f_couleur_mailles_internes.GET_valeur(1).R, 255);
  EXPECT_EQ(m.f_couleur_mailles_internes.GET_valeur(1).G, 0);
  // The last point of the second polyline is node 1 + 3 + 2 = 6. Its ecartFibreAv carries the
  // kind, 3, and its ecartFibreAp the first point index plus the rank, 10 + 2 = 12.
  const t_infoPoint r = m.f_mailles_internes.GET_valeur(1, 2);
  EXPECT_EQ(r.numero, 6);
  EXPECT_EQ(r.tipePt, 3);
  EXPECT_EQ(r.modePt, 1);
  EXPECT_EQ(r.ecartFibreAv, 3.0f);
  EXPECT_EQ(r.ecartFibreAp, 12.0f);
  EXPECT_EQ(r.isPtMailleCouture, 0);
  EXPECT_TRUE(m.f_forceUtilisationContourAvecMarge);
  EXPECT_TRUE(m.f_modeExportCST);
  EXPECT_TRUE(m.f_ForceInterSectionElemInterneContour);
}

}  // namespace panneaux_droit_fil_test
