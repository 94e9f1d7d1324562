// Panel counts, delimitation, identification, the virtual seams of a zone without seams,
// caching and the mesh-control seam, on square zones of a sail without skeleton.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"

namespace panneaux_nombre_test {

using arbre_zones_fixture::Couper;
using arbre_zones_fixture::Couture;
using arbre_zones_fixture::Indices;
using arbre_zones_fixture::PlanCarre;
using arbre_zones_fixture::Poly;

// The default overlap is positive. Tests that want the delimitation option pass a slightly
// negative one.
std::unique_ptr<T_BlocScriptDecoupe> Bloc(T_TypeDecoupe type, float recou = 0.03f) {
  auto b = std::make_unique<T_BlocScriptDecoupe>();
  b->f_typeDecoupe = type;
  b->f_recouvrement = recou;
  return b;
}

// ---- Counts

struct CasNombre {
  const char* nom;
  int32_t typePlan;  // -1: the zone without its plan
  // Total number of seams, webbings included.
  int32_t nbCoutures;
  int32_t nbSangles;  // webbing seams among them
  // Written to the zone's own delimitation setting. In the table, 1 gives the star count, 2 the
  // patch block count and 0 the plain one.
  int32_t delimitationPose;
  bool plotOnPatches;
  int32_t attendu;
};

// A plain or patch block layout has one panel more than seams. A star layout has half as many,
// rounded down, plus one: 5 seams give 5 / 2 + 1 = 3 and 4 seams also give 3. The fibre plan
// counts webbings only, unless it plots on patches.
TEST(NombrePanneaux, TableOfLayouts) {
  const CasNombre cas[] = {
      {"no plan, no seam", -1, 0, 0, 0, false, 1},
      {"cutting, no seam", 0, 0, 0, 0, false, 1},
      {"battens, no seam", 1, 0, 0, 0, false, 1},
      {"patches, no seam", 2, 0, 0, 0, false, 1},
      {"finishing, no seam", 7, 0, 0, 0, false, 1},
      {"fibres, no webbing", 3, 0, 0, 0, false, 0},
      {"fibres plotting on patches", 3, 0, 0, 0, true, 1},
      {"fibres, 2 webbings among 3 seams", 3, 3, 2, 0, false, 2},
      {"star, 5 seams", 0, 5, 0, 1, false, 3},
      {"star, 4 seams", 0, 4, 0, 1, false, 3},
      {"plain, 4 seams", 0, 4, 0, 0, false, 5},
      {"patch blocks, 3 seams", 2, 3, 0, 2, false, 4},
  };
  for (const CasNombre& c : cas) {
    SCOPED_TRACE(c.nom);
    // Two table values are not passed to the fixture: -1 builds a type 0 plan that is detached
    // further down, and 7 builds a type 4 plan whose type is then overwritten.
    PlanCarre p(c.typePlan < 0 ? 0 : (c.typePlan == 7 ? 4 : c.typePlan));
    t_arbre_zones& z = *p.racine;
    if (c.typePlan == 7) p.plan->f_type = 7;
    z.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = c.delimitationPose;
    if (c.plotOnPatches) {
      z.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
      z.ListeScriptStringSail()->get_ScriptStringSail(0)->f_PlotOnPatches = true;
    }
    // The first nbSangles seams are webbings and the rest are plain, so the row with 2 webbings
    // among 3 seams adds webbing, webbing, plain.
    for (int32_t i = 0; i < c.nbCoutures; ++i) z.ajouter_couture(Couture(i < c.nbSangles ? H_Sangle : H_Null));
    // Detached after the seams are added, so only the count itself runs without a plan. The link
    // is put back after the check, before the fixture is destroyed.
    if (c.typePlan < 0) z.f_parent = nullptr;
    EXPECT_EQ(zone_delimitation::NbPanneaux(z), c.attendu);
    z.f_parent = p.plan;
  }
}

TEST(Delimitation, LastSettingBlockWinsAndStarOverlapSetsTheOption) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // With no script block, the zone's own two settings are returned unchanged. They are given
  // non-zero values so that the later results can be told apart from them.
  z.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 2;
  z.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 1;
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(z), 2);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(z), 1);
  z.scriptDecoupe()->Ajouter(Bloc(TD_PatchEtoileBG, -0.000001f));
  // This last block decides alone: the option falls back to 0 although the zone's setting is still
  // 1 and the star block before it has a negative overlap.
  z.scriptDecoupe()->Ajouter(Bloc(TD_PatchBlocBG));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(z), 2);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(z), 0);

  // The opposite order: a patch block first, then a finger block with a negative overlap. Type 1
  // and option 1 now come from the second block.
  PlanCarre q(0);
  q.racine->scriptDecoupe()->Ajouter(Bloc(TD_PatchBlocHD));
  q.racine->scriptDecoupe()->Ajouter(Bloc(TD_PatchDoigtsBG, -0.00001f));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*q.racine), 1);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(*q.racine), 1);
}

// ---- Identification

TEST(Identification, SplitZoneHasNoPanelAndFinalZoneWithoutListFindsNothing) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // The zone is given a name first, so the empty string expected below cannot come from a nameless
  // zone.
  z.f_identificateurZone = "Z";
  EXPECT_EQ(zone_identification::Get_Ident_Zone(z, {1, 1}, true, false, nullptr, nullptr), "");
  // The projected square runs from -1 to 1 on both axes: the origin is in panel 0 and (5, 5) is
  // outside. Not found is -1, since 0 is a valid panel index.
  EXPECT_EQ(zone_contours_panneaux::Get_Id_Panneau(z, {0.0f, 0.0f}, nullptr), 0);
  EXPECT_EQ(zone_contours_panneaux::Get_Id_Panneau(z, {5.0f, 5.0f}, nullptr), -1);
  PlanCarre q(0);
  Couper(*q.racine);
  // No outline is built for a split zone.
  EXPECT_EQ(zone_contours_panneaux::Get_Id_Panneau(*q.racine, {0.0f, 0.0f}, nullptr), -1);
  // The flag is still false, so the -1 was returned without building and caching an outline.
  EXPECT_FALSE(q.racine->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
}

TEST(Identification, SplitZoneReportsTheBranchHoldingThePoint) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  Couper(z);
  z.branche_a()->f_identificateurZone = "_A";
  z.branche_b()->f_identificateurZone = "_B";
  // Both branches lie on the same square: A reports first unless a final zone is asked
  // and A carries nothing.
  EXPECT_EQ(zone_identification::Get_Ident_Zone(z, {0.5f, 0.5f}, false, false, nullptr, nullptr), "_A");
  // Gives branch B something to carry while A stays empty. Asking for a final zone then passes
  // over A and reaches B, although both hold the point.
  z.branche_b()->ajouter_couture(Couture());
  EXPECT_EQ(zone_identification::Get_Ident_Zone(z, {0.5f, 0.5f}, true, false, nullptr, nullptr), "_B");
  EXPECT_EQ(zone_identification::Get_Ident_Zone(z, {9.0f, 9.0f}, true, true, nullptr, nullptr), "");
  std::vector<std::string> idents;
  std::vector<t_arbre_zones*> zones;
  z.f_identificateurZone = "R";
  // The return value is ignored; the results are read from the two lists, which are filled in
  // parallel, one identifier for each zone.
  zone_identification::Get_Ident_Zone(z, {0.5f, 0.5f}, true, true, &idents, &zones);
  // The root has just been named "R", but neither its name nor its address is reported: only the
  // final branch appears.
  EXPECT_EQ(idents, (std::vector<std::string>{"_B"}));
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0], z.branche_b());
}

TEST(Identification, ReferenceIndexIsCachedOutsidePatchBlocks) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // The projected square is centred on the corners' barycentre (1, 1).
  z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = {0.9f, 0.9f};
  // The reference point (0.9, 0.9) is close to a corner of the projected square, and the index
  // returned is that of the corner (1, 1).
  const int32_t i = zone_contours_panneaux::Get_IndicePointReferencePanneauPourPose2(z);
  const t_vect2 coin = z.contour()->Get_polygone_projete()->get_element(i);
  EXPECT_NEAR(coin[0], 1, 1e-5);
  EXPECT_NEAR(coin[1], 1, 1e-5);
  EXPECT_EQ(z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2, i);
  // The reference moves to the opposite corner, but the index found earlier is kept. Changing the
  // point alone does not refresh it, so code that moves it must also reset the index.
  z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = {-0.9f, -0.9f};
  EXPECT_EQ(zone_contours_panneaux::Get_IndicePointReferencePanneauPourPose2(z), i);  // cached
  // The second reference has its own point and its own cached index. It is placed near (-1, 1), so
  // the two indices must differ.
  z.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = {-0.9f, 0.9f};
  const int32_t j = zone_contours_panneaux::Get_IndicePointReferenceDroitFilPanneauPourPose(z);
  EXPECT_EQ(z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose, j);
  EXPECT_NE(i, j);
}

// ---- Zone without seams

TEST(ZoneSansCouture, FourCornersGiveTwoVirtualSeamsAndThreeTheClosingAndLongerEdges) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  const t_liste_entiers& v =
      zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(z, 0);
  // The values are read in pairs of outline indices: 1 to 2 and 3 to 4 are two opposite sides of
  // the square, index 4 being the closing copy of point 0.
  EXPECT_EQ(v.Items(), (std::vector<int32_t>{1, 2, 3, 4}));
  // Virtual seams are kept apart from real ones: the list of real seam positions stays empty.
  EXPECT_EQ(zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(z, 0).Count(), 0);
  const t_polygone_2d& c = zone_contours_panneaux::get_contour_interne(z, 0);
  EXPECT_EQ(c.Count(), 5);
  EXPECT_EQ(c.premier(), c.dernier());
  EXPECT_EQ(zone_contours_panneaux::get_coins_interne(z, 0).Count(), 5);  // four corners, closed

  // A triangle whose edge 1-2 is longer than edge 0-1.
  auto triangle = std::make_unique<t_arbre_zones>(
      Poly({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {0, 0, 0}}), Indices({0, 1, 2, 3}),
      Poly({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {0, 0, 0}}), p.plan, nullptr, nullptr);
  // The closing edge 2 to 3 comes first. Of the other two, edge 1 to 2 has length 3 and edge 0 to
  // 1 length 1, so the pair 1, 2 follows.
  EXPECT_EQ(
      zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*triangle, 0).Items(),
      (std::vector<int32_t>{2, 3, 1, 2}));
}

TEST(ZoneSansCouture, DegenerateZonesGiveShortOutlinesWithoutFailing) {
  PlanCarre p(0);
  // A zone reduced to a single open segment: two points, two corner indices and no closing point.
  auto deux = std::make_unique<t_arbre_zones>(Poly({{0, 0, 0}, {1, 0, 0}}), Indices({0, 1}),
                                              Poly({{0, 0, 0}, {1, 0, 0}}), p.plan, nullptr, nullptr);
  EXPECT_NO_THROW(zone_contours_panneaux::get_contour_interne(*deux, 0));
  EXPECT_LE(zone_contours_panneaux::get_contour_interne(*deux, 0).Count(), 2);
  // Even for such a zone the plane and 3D outlines keep the same number of points, so a caller can
  // walk both with one index.
  EXPECT_EQ(zone_contours_panneaux::get_contour_interne3D(*deux, 0).Count(),
            zone_contours_panneaux::get_contour_interne(*deux, 0).Count());
}

// ---- Caching

TEST(Cache, BuiltOnceGrownByASeamAndRebuiltAfterInvalidation) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // Keeps the address of the outline, so that the next call can be shown to return the same stored
  // object and not a new one.
  t_polygone_2d* premier = &zone_contours_panneaux::get_contour_interne(z, 0);
  EXPECT_TRUE(z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  EXPECT_EQ(&zone_contours_panneaux::get_contour_interne(z, 0), premier);
  EXPECT_EQ(z.f_donneesPanneaux.f_contoursInternes->get_element(0), premier);

  z.ajouter_couture(Couture());
  // One seam makes two panels, so the flag list grows to 2 at once. The new entry is false because
  // nothing has been built for panel 1 yet.
  EXPECT_EQ(z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count(), 2);
  EXPECT_FALSE(z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(1));
  // These lists are indexed by the same panel number as the flags, so they must grow together. One
  // left behind would be too short for panel 1.
  for (int32_t n :
       {z.f_donneesPanneaux.f_contoursInternes->Count(), z.f_donneesPanneaux.f_contoursInternesSansRecou->Count(),
        z.f_donneesPanneaux.f_coinsInternes->Count(), z.f_donneesPanneaux.f_coinsInternesAvecRecou->Count(),
        z.f_donneesPanneaux.f_contoursInternes3D->Count(), z.f_donneesPanneaux.f_contoursInternes3DSansRecou->Count(),
        z.f_donneesPanneaux.f_coinsInternes3D->Count(), z.f_donneesPanneaux.f_coinsInternes3DAvecRecou->Count(),
        z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne->Count(),
        z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou->Count(),
        z.f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne->Count()})
    EXPECT_EQ(n, 2);

  z.retirer_couture(0, true);
  zone_contours_panneaux::get_contour_interne(z, 0);
  EXPECT_TRUE(z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  // Invalidation only clears the flag; the rebuild waits for the next getter call.
  z.invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_FALSE(z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  // A different getter from the one used before: asking for the 3D corners alone also builds the
  // panel and sets the same flag.
  zone_contours_panneaux::get_coins_interne3D(z, 0);
  EXPECT_TRUE(z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
}

TEST(Cache, NegativePanelIndexRaisesTheListError) {
  PlanCarre p(0);
  EXPECT_THROW(zone_contours_panneaux::get_contour_interne(*p.racine, -1), EListError);
}

// ---- Mesh-control seam

TEST(CoutureMailleur, DefaultsByPlanTypeAndSail) {
  // Without a sail, types 0 and 1 take the seam method and types 2 and 3 the automatic one. With a
  // sail, its own defaults apply: the seam layout default for type 0 and the patch layout default
  // for type 2.
  struct Cas {
    int32_t type;
    bool avecVoile;
    t_methode_maillage attendu;
  } cas[] = {{0, false, MAILLAGE_COUTURE}, {1, false, MAILLAGE_COUTURE}, {2, false, MAILLAGE_AUTO},
             {3, false, MAILLAGE_AUTO},    {0, true, MAILLAGE_ORTHOGONAL}, {2, true, MAILLAGE_PARALLELE}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type);
    PlanCarre p(c.type);
    // The two sail defaults get different values, neither of them expected without a sail, so the
    // result shows which setting was read.
    p.voile.f_MethodeMailleurDefaultSeamLayout = MAILLAGE_ORTHOGONAL;
    p.voile.f_MethodeMailleurDefaultPatchLayout = MAILLAGE_PARALLELE;
    t_arbre_zones& z = *p.racine;
    // Detaches the plan from the sail although the sail's defaults are already set; they must then
    // have no effect. The link is restored at the end of each case.
    if (!c.avecVoile) p.plan->f_parent = nullptr;
    zone_delimitation::creerCoutureMailleurDefaut(z);
    EXPECT_EQ(z.f_reglages.f_methodeMailleur, c.attendu);
    // The horizontal line through the plane origin crosses the square.
    ASSERT_NE(z.f_couture_mailleur, nullptr);
    p.plan->f_parent = &p.voile;
  }
}

// The plane origin is the barycentre (2, 0.1) of the corners given, away from the outline.
std::unique_ptr<t_arbre_zones> ZoneHorsOrigine(t_plan_de_coupe* plan, std::initializer_list<t_vect3> contour) {
  // The first polygon gives the corners, and with them the plane origin; the contour argument
  // gives the outline itself. Keeping the two apart allows an outline that does not surround the
  // origin.
  return std::make_unique<t_arbre_zones>(Poly({{0, 0, 0}, {4, 0, 0}, {4, 0.2f, 0}, {0, 0.2f, 0}, {0, 0, 0}}),
                                         Indices({0, 1, 2, 3, 4}), Poly(contour), plan, nullptr, nullptr);
}

TEST(CoutureMailleur, ZoneMissedByTheHorizontalTakesTheDiagonalElseNone) {
  PlanCarre p(0);
  // A strip along the 45 degree line through the origin, above the horizontal one.
  auto diagonale = ZoneHorsOrigine(
      p.plan, {{2.5f, 1.1f, 0}, {3.5f, 1.1f, 0}, {5.5f, 3.1f, 0}, {4.5f, 3.1f, 0}, {2.5f, 1.1f, 0}});
  // Relative to the origin (2, 0.1) the strip starts at y = 1, so the horizontal line misses it.
  // At y = 1 it spans x from 0.5 to 1.5 and at y = 3 from 2.5 to 3.5, so the 45 degree line
  // crosses it.
  zone_delimitation::creerCoutureMailleurDroite(*diagonale, 0);
  ASSERT_NE(diagonale->f_couture_mailleur, nullptr);
  const t_vect3 a = diagonale->f_couture_mailleur->f_courbe->Point_a(0);
  const t_vect3 b = diagonale->f_couture_mailleur->f_courbe->Point_a(1);
  // Equal extents in x and y show that the seam follows the diagonal.
  EXPECT_NEAR(std::fabs(b[1] - a[1]), std::fabs(b[0] - a[0]), 1e-4);

  // Relative to the origin this square covers x from 8 to 9 and y from 9.9 to 10.9. Both the
  // horizontal and the 45 degree line miss it, so no seam is created.
  auto loin = ZoneHorsOrigine(p.plan, {{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10, 11, 0}, {10, 10, 0}});
  zone_delimitation::creerCoutureMailleurDroite(*loin, 0);
  EXPECT_EQ(loin->f_couture_mailleur, nullptr);
  // A null seam is accepted and leaves the zone without a mesh-control seam.
  zone_delimitation::Set_couture_mailleur(*p.racine, nullptr);
  EXPECT_EQ(p.racine->f_couture_mailleur, nullptr);
}

// ---- Seams with fixed polylines on the square

// A seam with a fixed polyline and its outline segments.
class CoutureFixe : public t_couture {
public:
  // Supplies both polylines ready made and marks them valid, so the seam needs no curve. p_ip1 and
  // p_ip2 are the outline segments holding the two ends: on the square, a seam from (0, 1) to (2,
  // 1) runs from segment 3 to segment 1.
  CoutureFixe(std::initializer_list<t_vect3> p_points, int32_t p_ip1, int32_t p_ip2, float p_recou = 0) {
    f_polygone3d = Poly(p_points);
    f_polygone3d_Ok = true;
    f_polygone2d_projection = std::make_unique<t_polygone_2d>();
    // The projected square is centred on (1, 1), so the plane point is the 3D point less 1 on both
    // axes: (0, 1) becomes (-1, 0).
    for (const t_vect3& q : p_points) f_polygone2d_projection->Ajouter({q[0] - 1, q[1] - 1});
    f_polygone2d_projection_ok = true;
    f_ip1 = p_ip1;
    f_ip2 = p_ip2;
    f_recouvrement = p_recou;
  }
};

TEST(Identification, PatchBlockReferenceIndexIsRecomputedOnEveryCall) {
  PlanCarre p(2);
  t_arbre_zones& racine = *p.racine;
  // The split is put together by hand, a seam across the middle and two branches, because the
  // reference of a patch block in a branch depends on the parent's seam.
  racine.f_couture_fille = std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1, 0}, {2, 1, 0}}, 3, 1);
  racine.f_branche_a = p.Zone();
  racine.f_branche_b = p.Zone();
  t_arbre_zones& a = *racine.branche_a();
  a.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 2;
  a.ajouter_couture(std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1.5f, 0}, {2, 1.5f, 0}}, 3, 1));
  ASSERT_EQ(zone_delimitation::TypeDelimitationPanneau(a), 2);
  // From the zone seam's middle (1, 1) toward seam 0's middle: the top side of the square.
  const t_polygone_2d& Cp = *a.contour()->Get_polygone_projete();
  EXPECT_NEAR(Cp.get_element(zone_contours_panneaux::Get_IndicePointReferencePanneauPourPose2(a))[1], 1,
              1e-5);
  // The field still holds -1: in a patch block the index is returned but not stored, so it follows
  // later changes of the seams.
  EXPECT_EQ(a.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2, -1);
  a.retirer_couture(0, true);
  // The new seam lies below the zone seam, so the direction from (1, 1) now points down and the
  // bottom side is expected, with no invalidation call in between.
  a.ajouter_couture(std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 0.5f, 0}, {2, 0.5f, 0}}, 3, 1));
  EXPECT_NEAR(Cp.get_element(zone_contours_panneaux::Get_IndicePointReferencePanneauPourPose2(a))[1], -1,
              1e-5);
}

TEST(DeuxPoints, TwoPointSeamTakesItsOverlapAwayFromEachPanel) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // An overlap of 0.2 is shared equally, so each panel extends 0.1 past the seam line, which is y
  // = 0 in the plane.
  z.ajouter_couture(std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1, 0}, {2, 1, 0}}, 3, 1, 0.2f));
  ASSERT_EQ(zone_delimitation::NbPanneaux(z), 2);
  // Panel 0 (above the seam, on its left) reaches 0.1 below it; panel 1 0.1 above it.
  const float attendu[2] = {-0.1f, 0.1f};
  for (int32_t panneau = 0; panneau < 2; ++panneau) {
    SCOPED_TRACE(panneau);
    const t_polygone_2d& c = zone_contours_panneaux::get_contour_interne(z, panneau);
    const t_polygone_2d& sans = zone_contours_panneaux::get_contour_interneSansRecou(z, panneau);
    EXPECT_EQ(c.premier(), c.dernier());
    float yMin = 1e9f, yMax = -1e9f;
    for (const t_vect2& q : c.Items()) yMin = std::min(yMin, q[1]), yMax = std::max(yMax, q[1]);
    if (panneau == 0) EXPECT_NEAR(yMin, attendu[0], 1e-5);
    else EXPECT_NEAR(yMax, attendu[1], 1e-5);
    // The strip added to each panel is 0.1 high and 2 wide, hence an extra area of 0.2.
    EXPECT_NEAR(t_polygone_2d(c).surface(), t_polygone_2d(sans).surface() + 0.2f, 1e-4);
    // The stored positions are the crossings of the overlap edge with the outline.
    const t_liste_entiers& pos =
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(z, panneau);
    ASSERT_EQ(pos.Count(), 2);
    // The offset edge meets the vertical sides of the square at x = -1 or x = 1. The absolute
    // value leaves open which side comes first.
    EXPECT_NEAR(std::fabs(c.get_element(pos.get_valeur(0))[0]), 1, 1e-5);
    EXPECT_NEAR(c.get_element(pos.get_valeur(0))[1], attendu[panneau], 1e-5);
    EXPECT_NEAR(c.get_element(pos.get_valeur(1))[1], attendu[panneau], 1e-5);
  }
  // On the seam both outlines hold the point: the higher panel wins.
  EXPECT_EQ(zone_contours_panneaux::Get_Id_Panneau(z, {0.3f, 0.0f}, nullptr), 1);
  // Panel 1 reaches only y = 0.1, so at y = 0.5 panel 0 alone holds the point.
  EXPECT_EQ(zone_contours_panneaux::Get_Id_Panneau(z, {0.3f, 0.5f}, nullptr), 0);
  EXPECT_EQ(zone_contours_panneaux::Get_Id_Panneau(z, {0.3f, 0.0f}, &z), 1);
}

TEST(CouturesVirtuelles, FirstPanelMeetingOneCornerTakesTheLongerStretch) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // Seam 0 cuts the corner (2, 0) off, seam 1 runs across the square above it.
  z.ajouter_couture(std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{1, 0, 0}, {2, 0.5f, 0}}, 0, 1));
  z.ajouter_couture(std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1.5f, 0}, {2, 1.5f, 0}}, 3, 1));
  const t_polygone_2d& c = zone_contours_panneaux::get_contour_interne(z, 0);
  // The four points are the seam start (0, -1), the seam end (1, -0.5), the corner (1, -1) and the
  // closing copy of the start. The virtual pair 2, 3 below is therefore the edge from the corner
  // back to the start.
  ASSERT_EQ(c.Count(), 4);  // the corner triangle, closed
  EXPECT_EQ(c.get_element(2), (t_vect2{1, -1}));
  // From the corner to the seam start (1.0 long) rather than from the seam end (0.5).
  EXPECT_EQ(zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(z, 0).Items(),
            (std::vector<int32_t>{2, 3}));
}

TEST(SensDeParcours, TwoSeamsOnTheSameOutlinePointsBoundALensAndAJoinedStartAddsNoPoint) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // Both seams join the same two outline points, one bulging upwards and the other downwards, so
  // panel 1 between them has no stretch of the zone outline.
  z.ajouter_couture(
      std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1, 0}, {1, 1.3f, 0}, {2, 1, 0}}, 3, 1));
  z.ajouter_couture(
      std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1, 0}, {1, 0.7f, 0}, {2, 1, 0}}, 3, 1));
  const t_polygone_2d& lentille = zone_contours_panneaux::get_contour_interne(z, 1);
  // Seam 0 ends on the first point: the closing copy stays after it.
  const std::vector<t_vect2> attendu{{-1, 0}, {0, -0.3f}, {1, 0}, {0, 0.3f}, {-1, 0}, {-1, 0}};
  // The outline follows seam 1 forward through (0, -0.3), then seam 0 backward through (0, 0.3).
  // The shared end (1, 0) is stored once, which is why index 2 closes the first pair of positions
  // and opens the second.
  ASSERT_EQ(lentille.Count(), int32_t(attendu.size()));
  for (size_t i = 0; i < attendu.size(); ++i) {
    EXPECT_NEAR(lentille.get_element(int32_t(i))[0], attendu[i][0], 1e-5);
    EXPECT_NEAR(lentille.get_element(int32_t(i))[1], attendu[i][1], 1e-5);
  }
  // Seam 0 starts where seam 1 ended: its recorded start is that point.
  EXPECT_EQ(zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(z, 1).Items(),
            (std::vector<int32_t>{0, 2, 2, 4}));
}

}  // namespace panneaux_nombre_test
