// Zone tree node: a new zone, its mesh-control seam, the seam and internal-patch lists
// with their per-panel bookkeeping, invalidation, settings, split flags, panel counts
// and destruction of a whole tree.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "platform/exceptions.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_reglages.h"

namespace arbre_zones_test {

// Seams that count how many were made and freed.
struct Compteurs {
  // Both counters are static and keep their values from one test to the next in the same process,
  // so a test that reads them has to call Remettre first.
  static inline int crees = 0;
  static inline int detruits = 0;
  // Objects made before the reset still count when they are freed after it, so detruits can then
  // exceed crees. A test that resets midway should compare only detruits; comparing the two totals
  // needs a reset before anything is built.
  static void Remettre() { crees = detruits = 0; }
};

// It is handed over as a plain t_couture, and the overridden destructor lets a deletion through
// the base pointer be counted too. Seams that a zone builds for itself are not of this class and
// leave the counters alone.
class CoutureComptee : public t_couture {
public:
  // The type and the UV outline curve type are written straight into the base fields. The defaults
  // H_Null and -1 give a seam that is neither webbing nor tied to UV parameters, which suits tests
  // interested only in the bookkeeping.
  explicit CoutureComptee(t_TypeCouture p_type = H_Null, int8_t p_uv = -1) {
    ++Compteurs::crees;
    f_TypeCouture = p_type;
    f_UVOutlineCurveType = p_uv;
  }
  ~CoutureComptee() override { ++Compteurs::detruits; }
};

// Fibre scripts that count the same way.
struct ScriptCompte : t_ScriptStringSail {
  ScriptCompte() { ++Compteurs::crees; }
  ~ScriptCompte() override { ++Compteurs::detruits; }
};

// Returns the base type so that the result can be moved into any zone call or field that takes
// ownership of a seam. Tests that need a raw pointer which the callee must free call release() on
// it.
std::unique_ptr<t_couture> Couture(t_TypeCouture p_type = H_Null, int8_t p_uv = -1) {
  return std::make_unique<CoutureComptee>(p_type, p_uv);
}

std::unique_ptr<t_polygone_3d> Poly(std::initializer_list<t_vect3> points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& v : points) p->ajouter(v);
  return p;
}

std::unique_ptr<t_liste_indice> Indices(std::initializer_list<int32_t> valeurs) {
  auto l = std::make_unique<t_liste_indice>();
  for (int32_t v : valeurs) l->ajouter(v);
  return l;
}

// A square of side 2 in z = 0, counter-clockwise; the corners' wire centroid (the plane
// origin) is p_origine.
std::unique_ptr<t_arbre_zones> ZoneCarree(t_plan_de_coupe* p_plan, t_vect2 p_origine = {1, 1}) {
  // The corners form a 0.2 wide square centred on p_origine, for example 0.9 to 1.1 on both axes
  // with the default, while the outline stays fixed from 0 to 2. A test can thus move the plane
  // origin without moving the zone.
  const float x = p_origine[0], y = p_origine[1];
  auto coins = Poly({{x - 0.1f, y - 0.1f, 0}, {x + 0.1f, y - 0.1f, 0}, {x + 0.1f, y + 0.1f, 0},
                     {x - 0.1f, y + 0.1f, 0}, {x - 0.1f, y - 0.1f, 0}});
  // Corners and outline both repeat their first point at the end to close the loop, hence five
  // points each and the five indices 0 to 4 passed below.
  auto contour = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
  return std::make_unique<t_arbre_zones>(std::move(coins), Indices({0, 1, 2, 3, 4}), std::move(contour), p_plan,
                                         nullptr, nullptr);
}

// A sail without skeleton nor mould: its plans' roots have empty outlines, and a
// zone's plane axes are x and y.
struct Voile {
  // The plans made by Plan keep the address of this member, so a Voile must outlive them.
  // Declaring the sail, then the plan, then the zone gives the right order, because C++ destroys
  // locals in reverse.
  t_VoileSk voile;
  std::unique_ptr<t_plan_de_coupe> Plan(int32_t p_type) { return std::make_unique<t_plan_de_coupe>(&voile, p_type); }
};

// Every per-panel list's count, which the bookkeeping keeps equal.
std::vector<int32_t> ComptesParPanneau(const t_arbre_zones& z) {
  // The order is fixed, so when a comparison with ExpectPanneaux fails, the position of the
  // differing number tells which list went out of step.
  return {z.f_donneesPanneaux.f_contoursInternes->Count(),
          z.f_donneesPanneaux.f_contoursInternesSansRecou->Count(),
          z.f_donneesPanneaux.f_coinsInternes->Count(),
          z.f_donneesPanneaux.f_coinsInternesAvecRecou->Count(),
          z.f_donneesPanneaux.f_contoursInternes3D->Count(),
          z.f_donneesPanneaux.f_contoursInternes3DSansRecou->Count(),
          z.f_donneesPanneaux.f_coinsInternes3D->Count(),
          z.f_donneesPanneaux.f_coinsInternes3DAvecRecou->Count(),
          z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne->Count(),
          z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou->Count(),
          z.f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne->Count(),
          z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count(),
          z.f_donneesPanneaux.f_liste_infosPanneaux->Count()};
}

// The dart lists are counted apart from the panel lists because they follow other rules: a new
// zone has one panel entry but no dart entry, and some layouts never add darts.
std::vector<int32_t> ComptesPinces(const t_arbre_zones& z) {
  return {z.f_donneesCoutures.f_listeSplinePinceAvant->Count(), z.f_donneesCoutures.f_listeSplinePinceApres->Count(),
          z.f_donneesCoutures.f_listeSplinePince->Count(), z.f_donneesCoutures.f_pince_ok->Count()};
}

void ExpectPanneaux(const t_arbre_zones& z, int32_t n) {
  // 13 is the number of lists gathered by ComptesParPanneau and must change together with it. The
  // parentheses matter as well: braces would build a vector holding the two values 13 and n.
  EXPECT_EQ(ComptesParPanneau(z), std::vector<int32_t>(13, n));
}

void ExpectPinces(const t_arbre_zones& z, int32_t n) { EXPECT_EQ(ComptesPinces(z), std::vector<int32_t>(4, n)); }

// Marks every panel as valid or out of date, so that a later operation shows which flags it clears
// by itself. Without this step, flags that start false would satisfy the checks without any
// invalidation.
void MettreDrapeauxPanneaux(t_arbre_zones& z, bool v) {
  for (int32_t i = 0; i < z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count(); ++i)
    z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(i, v);
}

// ---- A new zone

TEST(ArbreZonesCreation, NewZoneHasOnePanelAndNoSeam) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  EXPECT_EQ(z->NbCoutures(), 0);
  EXPECT_EQ(z->NbPatchesInternes(), 0);
  ExpectPanneaux(*z, 1);
  ExpectPinces(*z, 0);
  EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  // The single panel entry exists from the start but is empty: its outline has no point and its
  // seam position list no index, in keeping with the flag above that says it is not computed.
  EXPECT_EQ(z->f_donneesPanneaux.f_contoursInternes->get_element(0)->Count(), 0);
  EXPECT_EQ(z->f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne->GET_count(0), 0);
  const t_infoPanneau* info = z->liste_infosPanneaux()->get_InfoPanneau(0);
  EXPECT_EQ(info->f_positionDroitFil, PDF_DEBUT);
  EXPECT_EQ(info->f_offsetAngleDroitFil, 0.0f);
  EXPECT_FLOAT_EQ(z->orientation(), 0.5235988f);
  EXPECT_EQ(z->f_donneesContour.f_coutures_modifs_contour->Count(), 0);
  EXPECT_EQ(zone_delimitation::Type_Plan(*z), 0);
  EXPECT_TRUE(z->f_reglages.f_useOutlineWithNegatives);  // copied from the plan
  EXPECT_FALSE(z->calculer_polygone3d_couture_en_multithread());
  // dynamic_cast gives null for a null pointer as well as for another class, so this one check
  // covers both a missing spline and one of the wrong type.
  EXPECT_NE(dynamic_cast<T_Spolaire*>(z->SplinePinceCoutureFille()), nullptr);
}

// Plan types 2 and 3 take the sail's default for patch layouts, while types 0, 1 and 7 take the
// one for seam layouts.
TEST(ArbreZonesCreation, MesherMethodComesFromTheSail) {
  struct Cas {
    int32_t typePlan;
    t_methode_maillage parDefaut;
  };
  for (const Cas& c : {Cas{0, MAILLAGE_COUTURE}, Cas{1, MAILLAGE_COUTURE}, Cas{2, MAILLAGE_AUTO},
                       Cas{3, MAILLAGE_AUTO}, Cas{7, MAILLAGE_COUTURE}}) {
    SCOPED_TRACE(c.typePlan);
    Voile v;
    auto plan = v.Plan(c.typePlan);
    EXPECT_EQ(ZoneCarree(plan.get())->MethodeMailleur(), c.parDefaut);
    // The two defaults get different values, so the result tells which of them was used. A second
    // zone is then built on the same plan: type 2 gives MAILLAGE_ORTHOGONAL, type 7 gives
    // MAILLAGE_PARALLELE.
    v.voile.f_MethodeMailleurDefaultSeamLayout = MAILLAGE_PARALLELE;
    v.voile.f_MethodeMailleurDefaultPatchLayout = MAILLAGE_ORTHOGONAL;
    const bool patchs = c.typePlan == 2 || c.typePlan == 3;
    EXPECT_EQ(ZoneCarree(plan.get())->MethodeMailleur(), patchs ? MAILLAGE_ORTHOGONAL : MAILLAGE_PARALLELE);
  }
}

TEST(ArbreZonesCreation, BattenPlanZoneHoldsFourInactiveParabolicModifications) {
  Voile v;
  auto plan = v.Plan(1);
  auto z = ZoneCarree(plan.get());
  ASSERT_EQ(z->f_donneesContour.f_coutures_modifs_contour->Count(), 4);
  // The four entries are present but switched off, and their parent is the plan rather than the
  // zone. A type 0 plan gives its zones an empty list instead.
  for (int32_t i = 0; i < 4; ++i) {
    const t_modifContour* m = z->f_donneesContour.f_coutures_modifs_contour->get_element(i);
    EXPECT_FALSE(m->Active());
    EXPECT_EQ(m->courbe()->f_type_courbe, parabolik);
    EXPECT_EQ(m->Parent(), plan.get());
  }
}

TEST(ArbreZonesCreation, WithoutAPlanIsALogicError) {
  // The null plan is the fourth argument. EXPECT_THROW also accepts classes derived from
  // std::logic_error, so the exact class is not pinned here.
  EXPECT_THROW(t_arbre_zones(Poly({}), Indices({}), Poly({}), nullptr, nullptr, nullptr), std::logic_error);
}

// ---- Mesh-control seam

TEST(ArbreZonesMailleur, StraightSeamThroughThePlaneOrigin) {
  Voile v;
  auto plan = v.Plan(0);
  {
    // The square around its centre: the line at angle 0 crosses the left and right edges.
    auto z = ZoneCarree(plan.get(), {1, 1});
    // End points are expressed relative to the plane origin: the line lies at y = 1 on the sail,
    // yet both ends have y = 0 here.
    const t_couture* c = z->couture_mailleur();
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->f_courbe->f_point1[1], 0, 1e-5);
    EXPECT_NEAR(c->f_courbe->f_point2[1], 0, 1e-5);
    // The seam spans the full width of the square, 2. The absolute value is taken because the test
    // does not fix which end comes first.
    EXPECT_NEAR(std::fabs(c->f_courbe->f_point2[0] - c->f_courbe->f_point1[0]), 2, 1e-5);
    EXPECT_NE(c->f_ip1, c->f_ip2);
    EXPECT_EQ(c->f_parent, z.get());
    EXPECT_EQ(c->f_courbe->f_type_courbe, cubik);
    EXPECT_TRUE(c->f_ContourNonFlatZone);
    EXPECT_EQ(c->f_recouvrement, 0.0f);
    EXPECT_EQ(c->DispoContraintes().ratioP1, 0.5f);
    EXPECT_EQ(z->f_reglages.f_angle_decalage_generatrice, 0.0f);
  }
  {
    // Origin (3, 2.5): the horizontal line misses the square, the line at pi/4 crosses
    // the bottom edge at (0.5, 0) and the right edge at (2, 1.5).
    auto z = ZoneCarree(plan.get(), {3, 2.5f});
    // The line is y = x - 0.5 on the sail. Relative to the origin its ends are (0.5 - 3, 0 - 2.5)
    // = (-2.5, -2.5) and (2 - 3, 1.5 - 2.5) = (-1, -1), which is why y equals x at both.
    const t_couture* c = z->couture_mailleur();
    ASSERT_NE(c, nullptr);
    for (const t_vect3& p : {c->f_courbe->f_point1, c->f_courbe->f_point2}) EXPECT_NEAR(p[1], p[0], 1e-5);
    const float xMin = std::min(c->f_courbe->f_point1[0], c->f_courbe->f_point2[0]);
    EXPECT_NEAR(xMin, 0.5f - 3, 1e-5);
  }
  {
    // Origin far away: neither line crosses the zone, which keeps no mesh-control seam.
    auto z = ZoneCarree(plan.get(), {10, 20});
    // The horizontal line at y = 20 passes above the square, and the one at pi/4, y = x + 10, is
    // between 10 and 12 over its width. Callers must therefore expect a null mesh-control seam.
    EXPECT_EQ(z->couture_mailleur(), nullptr);
  }
}

// The first call replaces the straight seam that the zone made for itself, which is not counted.
// The second frees the first counted seam, giving 1, and creerCoutureMailleurDroite frees the
// other, giving 2.
TEST(ArbreZonesMailleur, SetCoutureMailleurFreesTheOldSeam) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  Compteurs::Remettre();
  zone_delimitation::Set_couture_mailleur(*z, Couture());
  zone_delimitation::Set_couture_mailleur(*z, Couture());
  EXPECT_EQ(Compteurs::detruits, 1);
  zone_delimitation::creerCoutureMailleurDroite(*z, 0);
  EXPECT_EQ(Compteurs::detruits, 2);
  ASSERT_NE(z->couture_mailleur(), nullptr);
}

// ---- Seam lists

TEST(ArbreZonesCoutures, CuttingPlanAddsOnePanelAndOneDartPerSeam) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  // Each turn marks all panels valid before adding, so the flags read afterwards show the effect
  // of that single addition. The call returns the index of the new seam, hence n - 1.
  for (int32_t n = 1; n <= 3; ++n) {
    MettreDrapeauxPanneaux(*z, true);
    z->f_donneesContour.f_ListeNoeudPourModifContour_ok = true;
    EXPECT_EQ(z->ajouter_couture(Couture()), n - 1);
    ExpectPanneaux(*z, n + 1);
    ExpectPinces(*z, n);
    EXPECT_FALSE(z->f_donneesContour.f_ListeNoeudPourModifContour_ok);
    // The panel that was last and the new one are out of date; the others stay.
    EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(n));
    // Adding at the end divides what used to be the last panel, so its entry goes stale together
    // with the new one. With n = 3 that means panels 2 and 3, while panel 0 keeps its flag.
    EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(n - 1));
    if (n > 1) {
      EXPECT_TRUE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
    }
    EXPECT_EQ(z->f_donneesPanneaux.f_contoursInternes->get_element(n)->Count(), 0);
    EXPECT_EQ(z->liste_infosPanneaux()->get_InfoPanneau(n)->f_positionDroitFil, PDF_DEBUT);
    EXPECT_NE(dynamic_cast<T_Spolaire*>(z->f_donneesCoutures.f_listeSplinePince->get_element(n - 1)), nullptr);
  }
  // In this kind of plan the panels are the seams plus one: three seams give four.
  EXPECT_EQ(zone_delimitation::NbPanneaux(*z), 4);

  // Removing seam 1: panel entry 1 and dart entry 1 go, the darts around it are cleared.
  z->liste_infosPanneaux()->get_InfoPanneau(2)->f_GroupeTissu = "troisieme";
  for (int32_t i = 0; i < 3; ++i) z->f_donneesCoutures.f_pince_ok->SET_valeur(i, true);
  MettreDrapeauxPanneaux(*z, true);
  // The pointer is fetched first so that the overload taking a seam is the one exercised. Passing
  // true asks the zone to free it, after which deuxieme must not be used.
  t_couture* deuxieme = z->get_couture(1);
  Compteurs::Remettre();
  z->retirer_couture(deuxieme, true);
  EXPECT_EQ(Compteurs::detruits, 1);
  EXPECT_EQ(z->NbCoutures(), 2);
  ExpectPanneaux(*z, 3);
  ExpectPinces(*z, 2);
  // The group name was put on entry 2 and is now found at entry 1, which proves that entry 1 was
  // taken out and not merely the last one.
  EXPECT_EQ(z->liste_infosPanneaux()->get_InfoPanneau(1)->f_GroupeTissu, "troisieme");
  // The remaining dart entries are the former 0 and 2, the neighbours of the removed seam. Both
  // have to be computed again because the panel between them has changed.
  EXPECT_FALSE(z->f_donneesCoutures.f_pince_ok->GET_valeur(0));
  EXPECT_FALSE(z->f_donneesCoutures.f_pince_ok->GET_valeur(1));
  // Panel 0 only touches seam 0 and stays valid. Entry 1 now stands for the panel merged from both
  // sides of the removed seam, so its flag is cleared.
  EXPECT_TRUE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(1));
}

// With delimitation type 1 in a type 2 plan, the panel count is n / 2 + 1 in integer division. A
// new panel entry is due only when the seam count becomes even, and one goes away only when it
// becomes odd.
TEST(ArbreZonesCoutures, StarLayoutGrowsOnEvenCountsAndShrinksOnOddCounts) {
  Voile v;
  auto plan = v.Plan(2);
  auto z = ZoneCarree(plan.get());
  z->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 1;
  // Seam count after each addition and the panels expected then.
  const int32_t panneaux[] = {1, 2, 2, 3, 3};
  for (int32_t n = 1; n <= 5; ++n) {
    z->ajouter_couture(Couture());
    SCOPED_TRACE(n);
    ExpectPanneaux(*z, panneaux[n - 1]);
    EXPECT_EQ(zone_delimitation::NbPanneaux(*z), n / 2 + 1);
    // This layout keeps no dart entry at all, however many seams are added.
    ExpectPinces(*z, 0);
  }
  // Five seams, three panels: removing makes the count 4 (even, kept), then 3 (odd, shrinks).
  z->retirer_couture(int32_t{4}, true);
  // Four seams still give 4 / 2 + 1 = 3 panels, so nothing is dropped yet.
  ExpectPanneaux(*z, 3);
  // Three seams give 3 / 2 + 1 = 2 panels, so this removal takes one entry from every panel list.
  // Writing int32_t{3} selects the overload that takes an index.
  z->retirer_couture(int32_t{3}, true);
  ExpectPanneaux(*z, 2);
  ExpectPinces(*z, 0);
}

TEST(ArbreZonesCoutures, FibrePlanCountsOnlyWebbingSeams) {
  Voile v;
  auto plan = v.Plan(3);
  auto z = ZoneCarree(plan.get());
  ExpectPanneaux(*z, 1);
  MettreDrapeauxPanneaux(*z, true);
  // An H_Null seam adds neither a panel nor a dart entry in a type 3 plan, yet the existing panel
  // is still marked out of date.
  z->ajouter_couture(Couture(H_Null));
  ExpectPanneaux(*z, 1);
  ExpectPinces(*z, 0);
  EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 2);

  for (int32_t n = 1; n <= 2; ++n) {
    // Webbing adds one panel and one dart entry per seam. Unlike in a type 0 plan, it clears every
    // panel flag and not just the last two.
    MettreDrapeauxPanneaux(*z, true);
    z->ajouter_couture(Couture(H_Sangle));
    ExpectPanneaux(*z, 1 + n);
    ExpectPinces(*z, n);
    for (int32_t i = 0; i < z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count(); ++i)
      EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(i));
  }
  // The delimitation changes from 2 to 3 once the zone holds webbing. NbPanneaux then gives the
  // number of webbing seams, 2, although the panel lists hold 3 entries, so the two must not be
  // used interchangeably.
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 3);
  EXPECT_EQ(zone_delimitation::NbPanneaux(*z), 2);

  // A removal while webbing is present takes the entries at the seam's index.
  MettreDrapeauxPanneaux(*z, true);
  // Seam 0 is the H_Null one. Its removal brings the panel lists from 3 to 2 and the darts from 2
  // to 1, because webbing seams are present.
  z->retirer_couture(int32_t{0}, true);
  ExpectPanneaux(*z, 2);
  ExpectPinces(*z, 1);
  for (int32_t i = 0; i < z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count(); ++i)
    EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(i));
}

TEST(ArbreZonesCoutures, RemovingASeamTheZoneDoesNotHold) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  z->ajouter_couture(Couture());
  Compteurs::Remettre();
  // release() gives up ownership, since retirer_couture with true frees the seam even when the
  // zone does not hold it. Keeping it in a unique_ptr would free it twice.
  t_couture* etrangere = Couture().release();
  z->retirer_couture(etrangere, true);
  EXPECT_EQ(Compteurs::detruits, 1);
  EXPECT_EQ(z->NbCoutures(), 1);
  ExpectPanneaux(*z, 2);
  ExpectPinces(*z, 1);

  // Not asked to free: the seam stays the caller's.
  auto autre = Couture();
  // With false, a foreign seam is left untouched and autre still owns it, so the freed count stays
  // at 1.
  z->retirer_couture(autre.get(), false);
  EXPECT_EQ(Compteurs::detruits, 1);
  EXPECT_EQ(z->NbCoutures(), 1);

  // Taken out without destruction: handed back.
  std::unique_ptr<t_couture> rendue = z->retirer_couture(int32_t{0}, false);
  // Removal by index returns the seam to the caller as a unique_ptr, so nothing is freed at this
  // point. The panel entry goes all the same: the bookkeeping does not depend on the destroy
  // argument.
  EXPECT_NE(rendue, nullptr);
  EXPECT_EQ(Compteurs::detruits, 1);
  ExpectPanneaux(*z, 1);
}

TEST(ArbreZonesCoutures, BadIndicesRaiseTheListIndexError) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  // With a single seam only index 0 is valid, so 1 and -1 probe both sides of the range.
  z->ajouter_couture(Couture());
  EXPECT_THROW(z->get_couture(1), EListError);
  EXPECT_THROW(z->get_couture(-1), EListError);
  EXPECT_THROW(z->get_PatchInterne(0), EListError);
  EXPECT_THROW(z->get_courbeStringSail(0), EListError);
  EXPECT_THROW(z->retirer_couture(int32_t{3}, true), EListError);
  EXPECT_THROW(z->retirer_couture_patchInterne(int32_t{0}), EListError);
  EXPECT_THROW(z->Layers()->get_element(0), EListError);
  // The failed removals left the lists as they were: one seam, two panel entries.
  ExpectPanneaux(*z, 2);
}

// ---- Internal patches

TEST(ArbreZonesPatchesInternes, AddingAppendsOneEntryToEveryList) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  // As with seams, the call returns the index of what was added.
  for (int32_t n = 1; n <= 2; ++n) EXPECT_EQ(z->ajouter_couture_patchInterne(Couture()), n - 1);
  EXPECT_EQ(z->NbPatchesInternes(), 2);
  EXPECT_EQ(z->f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Count(), 2);
  // These lists are nested: the outer level has one entry per internal-patch seam, the inner one
  // per sub-patch. A new seam starts with a single sub-patch, not yet computed.
  EXPECT_EQ(z->f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(1)->Count(), 1);
  EXPECT_FALSE(z->f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Get_boolean(1, 0));
  for (const auto* l :
       {z->f_donneesPanneaux.f_contoursPatchesInternes.get(), z->f_donneesPanneaux.f_coinsPatchesInternes.get()}) {
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->get_element(1)->Count(), 1);
  }
  for (const auto* l :
       {z->f_donneesPanneaux.f_contoursPatchesInternes3D.get(), z->f_donneesPanneaux.f_coinsPatchesInternes3D.get()}) {
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->get_element(1)->Count(), 1);
  }
  for (const auto* l : {z->f_donneesPanneaux.f_indicesPositionsCoutureSurPatchInterne.get(),
                        z->f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurPatchInterne.get()}) {
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->Items()[1]->Count(), 1);
  }
  ASSERT_EQ(z->f_donneesPanneaux.f_indicesPanneauxSupport->Count(), 2);
  EXPECT_EQ(z->f_donneesPanneaux.f_indicesPanneauxSupport->get_liste(1)->Count(), 1);
  // The support panel index starts at -1, so code reading it must be ready for a value that is not
  // a usable index.
  EXPECT_EQ(z->f_donneesPanneaux.f_indicesPanneauxSupport->get_liste(1)->get_valeur(0), -1);
  EXPECT_EQ(z->liste_infosPatchesInternes()->Count(), 2);
  // Counting builds each kind-0 curve's single patch.
  EXPECT_EQ(z->NbPatchesInternesInduits(), 2);
  // The number of sub-patches per seam is checked after the count on the line above, which is what
  // builds the patches.
  EXPECT_EQ(z->f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(1), 1);
  // Internal patches are kept apart from the seams that divide the zone, so the panel lists stay
  // at one entry.
  ExpectPanneaux(*z, 1);
}

// Three internal-patch seams with 2, 3 and 1 sub-patches: induced numbers 0-1, 2-4, 5.
struct ZoneAvecSousPatchs {
  // The order of the members matters: z is built from plan and plan from v, and destruction runs
  // the other way round.
  Voile v;
  std::unique_ptr<t_plan_de_coupe> plan = v.Plan(0);
  std::unique_ptr<t_arbre_zones> z = ZoneCarree(plan.get());
  ZoneAvecSousPatchs() {
    // Labels follow the induced numbers. Seam 0 gets "0" and "1", seam 1 gets "2", "3" and "4",
    // and seam 2 gets "5", so a label shows which entry it was even after others are removed.
    const int32_t sousPatchs[] = {2, 3, 1};
    int32_t induit = 0;
    for (int32_t i = 0; i < 3; ++i) {
      z->ajouter_couture_patchInterne(Couture());
      z->f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(i, sousPatchs[i]);
      // Built as they are: counting them must not rebuild them from the curve.
      for (int32_t k = 0; k < sousPatchs[i]; ++k)
        z->f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Set_boolean(i, k, true);
      // ajouter_couture_patchInterne has just appended one info at the end of the list; that one
      // takes the label of the first sub-patch.
      z->liste_infosPatchesInternes()->get_InfoPanneau(z->liste_infosPatchesInternes()->Count() - 1)->f_GroupeTissu =
          std::to_string(induit++);
      // Starts at 1 because the info of sub-patch 0 already exists. Starting at 0 would leave one
      // info too many per seam and shift the numbering.
      for (int32_t k = 1; k < sousPatchs[i]; ++k) {
        auto info = std::make_unique<t_infoPanneau>();
        info->f_GroupeTissu = std::to_string(induit++);
        z->liste_infosPatchesInternes()->ajouter(std::move(info));
      }
    }
  }
};

// An induced number counts the sub-patches of all the seams in order. Number 4 is past the two of
// seam 0, leaving 2, hence seam 1 and sub-patch 2. Numbers below 0 or from 6 upwards give -1 for
// both results instead of raising an error.
TEST(ArbreZonesPatchesInternes, InducedNumbersAndTheirInverse) {
  ZoneAvecSousPatchs f;
  EXPECT_EQ(f.z->NbPatchesInternesInduits(), 6);
  struct Cas {
    int32_t induit, couture, sousPatch;
  };
  for (const Cas& c : {Cas{0, 0, 0}, Cas{1, 0, 1}, Cas{2, 1, 0}, Cas{4, 1, 2}, Cas{5, 2, 0}, Cas{6, -1, -1},
                       Cas{40, -1, -1}, Cas{-1, -1, -1}}) {
    SCOPED_TRACE(c.induit);
    // Both start at 99, a value no case expects, so a result that was not written would be
    // noticed.
    int32_t couture = 99, sousPatch = 99;
    f.z->IndicesCorrespondantPatchInterneInduit(c.induit, couture, sousPatch);
    EXPECT_EQ(couture, c.couture);
    EXPECT_EQ(sousPatch, c.sousPatch);
    // The inverse is checked only for numbers that exist, as -1, -1 designates no sub-patch.
    if (c.couture >= 0) {
      EXPECT_EQ(f.z->Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(c.couture, c.sousPatch),
                c.induit);
    }
  }
}

TEST(ArbreZonesPatchesInternes, RemovingASeamDeletesExactlyItsSubPatchInfos) {
  ZoneAvecSousPatchs f;
  Compteurs::Remettre();
  f.z->retirer_couture_patchInterne(f.z->get_PatchInterne(1));
  EXPECT_EQ(Compteurs::detruits, 1);
  EXPECT_EQ(f.z->NbPatchesInternes(), 2);
  std::vector<std::string> restants;
  for (int32_t i = 0; i < f.z->liste_infosPatchesInternes()->Count(); ++i)
    restants.push_back(f.z->liste_infosPatchesInternes()->get_InfoPanneau(i)->f_GroupeTissu);
  // Seam 1 owned infos 2 to 4, so all three go although only one seam was removed. The range must
  // be worked out from the sub-patch counts of the seams before it.
  EXPECT_EQ(restants, (std::vector<std::string>{"0", "1", "5"}));
  // The former seam 2, with its single sub-patch, has moved to index 1 and its count has moved
  // with it.
  EXPECT_EQ(f.z->f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(1), 1);
  EXPECT_EQ(f.z->f_donneesPanneaux.f_contoursPatchesInternes->Count(), 2);
  EXPECT_EQ(f.z->f_donneesPanneaux.f_indicesPanneauxSupport->Count(), 2);

  // A seam the zone does not hold is freed; nothing else changes.
  f.z->retirer_couture_patchInterne(Couture().release());
  // As with retirer_couture, passing a foreign seam hands over its ownership, so it must not be
  // used after the call.
  EXPECT_EQ(Compteurs::detruits, 2);
  EXPECT_EQ(f.z->NbPatchesInternes(), 2);
  EXPECT_EQ(f.z->liste_infosPatchesInternes()->Count(), 3);
}

// ---- Fibre-layout curves

TEST(ArbreZonesCourbes, AddAndRemoveShapeCurves) {
  Voile v;
  auto plan = v.Plan(3);
  auto z = ZoneCarree(plan.get());
  Compteurs::Remettre();
  EXPECT_EQ(z->ajouter_courbeStringSail(Couture()), 0);
  EXPECT_EQ(z->ajouter_courbeStringSail(Couture()), 1);
  // Removing at index -1 does nothing and raises no error, whereas reading a missing curve with
  // get_courbeStringSail raises EListError.
  z->retirer_courbeStringSail(int32_t{-1});
  EXPECT_EQ(z->NbCourbeStringSail(), 2);
  z->retirer_courbeStringSail(z->get_courbeStringSail(0));
  EXPECT_EQ(z->NbCourbeStringSail(), 1);
  z->retirer_courbeStringSail(Couture().release());
  EXPECT_EQ(z->NbCourbeStringSail(), 1);
  // One is the curve held by the zone, the other the foreign seam passed in. The curve still in
  // the list is not freed yet.
  EXPECT_EQ(Compteurs::detruits, 2);
  ExpectPanneaux(*z, 1);
}

// ---- Invalidation

// A root with branches A and B, a layer L on the root and a layer LA on branch A; each
// zone holds one seam and the root a zone seam.
struct Arbre {
  Voile v;
  std::unique_ptr<t_plan_de_coupe> plan;
  // These pointers own nothing: the root belongs to the plan, and the other zones to the branches
  // and layer lists below it. They are valid only as long as plan is.
  t_arbre_zones* racine = nullptr;
  t_arbre_zones *a = nullptr, *b = nullptr, *layer = nullptr, *layerA = nullptr;

  explicit Arbre(int32_t p_type = 0) : plan(v.Plan(p_type)) {
    racine = plan->arbre_zones();
    racine->f_branche_a = ZoneCarree(plan.get());
    racine->f_branche_b = ZoneCarree(plan.get());
    racine->f_couture_fille = Couture();
    a = racine->branche_a();
    b = racine->branche_b();
    racine->Layers()->ajouter(ZoneCarree(plan.get()));
    layer = racine->Layers()->get_element(0);
    // The layer's reference to its zone is set by hand here, as is that of layerA further down.
    layer->f_LayerReference = racine;
    a->Layers()->ajouter(ZoneCarree(plan.get()));
    layerA = a->Layers()->get_element(0);
    layerA->f_LayerReference = a;
    // Each zone needs at least one seam and one internal patch, because ValiderZone and the checks
    // read entry 0 of those lists.
    for (t_arbre_zones* z : Zones()) {
      z->ajouter_couture(Couture());
      z->ajouter_couture_patchInterne(Couture());
    }
  }
  // The invalidation test relies on this order: its expected results are listed in it and index 3
  // has to be the root's layer.
  std::vector<t_arbre_zones*> Zones() const { return {racine, a, b, layer, layerA}; }
};

// Every flag the invalidation clears, set; and what it invalidates, made valid.
void ValiderZone(t_arbre_zones& z) {
  z.f_cacheAffichage.f_liste_3dAdevelopperCoutures_ok = z.f_cacheAffichage.f_3dAdevelopperCoutures_ok = true;
  z.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = z.f_cacheAffichage.f_elt3d_complexe_coutures_ok = true;
  z.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_ok =
      z.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes_ok = true;
  z.f_donneesFibres.f_RealStringVizadPathsValid = z.f_donneesFibres.f_RecurseRealStringVizadPathsValid = true;
  z.f_donneesContour.f_Polygone_Contour_modifie_ok = z.f_donneesContour.f_ListeNoeudPourModifContour_ok = true;
  z.f_donneesCoutures.f_ListeInfosLatte_ok = z.f_donneesCoutures.f_ListeInfosRis_ok =
      z.f_donneesCoutures.f_ListeInfosBandeVisu_ok = true;
  z.f_donneesCoutures.f_ListeInfosPenons_ok = z.f_donneesCoutures.f_ListeInfosSlides_ok = true;
  MettreDrapeauxPanneaux(z, true);
  for (int32_t i = 0; i < z.f_donneesCoutures.f_pince_ok->Count(); ++i)
    z.f_donneesCoutures.f_pince_ok->SET_valeur(i, true);
  for (int32_t i = 0; i < z.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Count(); ++i)
    z.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Set_boolean(i, 0, true);
  for (int32_t i = 0; i < z.NbCoutures(); ++i) z.get_couture(i)->f_polygone3d_Ok = true;
  // Raises EListError when the zone has no internal patch, so one must have been added before the
  // call.
  z.get_PatchInterne(0)->f_polygone3d_Ok = true;
  if (z.couture_fille()) z.couture_fille()->f_polygone3d_Ok = true;
  // Called for its side effect: asking for the projected polygon computes it, and ContourValide
  // then reads the flag that goes with it.
  z.contour_Non_Flat_zone()->Get_polygone_projete();
}

// Looks at panel 0 only, which exists even in a zone without seams.
bool PanneauxValides(const t_arbre_zones& z) { return z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(0); }
bool PatchsValides(const t_arbre_zones& z) {
  return z.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Get_boolean(0, 0);
}
bool CouturesValides(const t_arbre_zones& z) { return z.get_couture(0)->f_polygone3d_Ok; }
bool ContourValide(const t_arbre_zones& z) { return z.contour_Non_Flat_zone()->f_polygone_projete_ok; }

// PI_LOCAL stays in the zone. PI_RECURSE goes down both branches and into branch A's layer, but
// leaves the root's own layer alone. PI_ALL reaches that one as well.
TEST(ArbreZonesInvalidation, PropagationReachesBranchesAndLayersAsAsked) {
  struct Cas {
    t_propagation_invalidation propagation;
    // racine, a, b, layer, layerA: touched?
    std::vector<bool> touchees;
  };
  for (const Cas& c : {Cas{PI_LOCAL, {true, false, false, false, false}},
                       Cas{PI_RECURSE, {true, true, true, false, true}},
                       Cas{PI_ALL, {true, true, true, true, true}}}) {
    for (t_type_invalidation type : {INVALIDE_ALL, INVALIDE_COUTURES, INVALIDE_PATCHES_INTERNES,
                                     INVALIDE_ALL_EXCEPT_CONTOURZONE}) {
      SCOPED_TRACE(testing::Message() << "propagation " << int(c.propagation) << " type " << int(type));
      // A new tree is built for each of the 12 combinations, so no cleared flag carries over to
      // the next one.
      Arbre t;
      for (t_arbre_zones* z : t.Zones()) ValiderZone(*z);
      t.racine->invaliderZone(type, nullptr, c.propagation);
      const auto zones = t.Zones();
      for (size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(i);
        const t_arbre_zones& z = *zones[i];
        EXPECT_EQ(!PatchsValides(z), c.touchees[i]);
        // What reaches a zone below the root: the same type for internal patches only,
        // everything otherwise.
        const t_type_invalidation recu =
            i == 0 || type == INVALIDE_PATCHES_INTERNES ? type : (i == 3 ? type : INVALIDE_ALL);
        // The root's own layer, index 3, receives the type unchanged, while the branches and
        // layerA get INVALIDE_ALL unless only internal patches are concerned. So
        // INVALIDE_ALL_EXCEPT_CONTOURZONE spares the outlines of the root and its layer but not
        // those of the branches.
        const bool touchee = c.touchees[i];
        const bool patchesSeuls = recu == INVALIDE_PATCHES_INTERNES;
        EXPECT_EQ(PanneauxValides(z), !touchee || patchesSeuls);
        EXPECT_EQ(CouturesValides(z), !touchee || patchesSeuls);
        EXPECT_EQ(z.f_donneesCoutures.f_pince_ok->GET_valeur(0), !touchee || patchesSeuls);
        // The outline's projection is dropped even when only internal patches are invalidated;
        // INVALIDE_ALL_EXCEPT_CONTOURZONE is the one type that keeps it.
        EXPECT_EQ(ContourValide(z), !touchee || recu == INVALIDE_ALL_EXCEPT_CONTOURZONE);
        // Joining the flags with "or" means that, in a touched zone, all five must be false. They
        // are cleared whatever the type.
        EXPECT_EQ(z.f_donneesCoutures.f_ListeInfosLatte_ok || z.f_donneesCoutures.f_ListeInfosRis_ok ||
                      z.f_donneesCoutures.f_ListeInfosBandeVisu_ok || z.f_donneesCoutures.f_ListeInfosPenons_ok ||
                      z.f_donneesCoutures.f_ListeInfosSlides_ok,
                  !touchee);
        EXPECT_EQ(z.f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes_ok, !touchee);
      }
      // The root is touched under each propagation, so its zone seam depends on the type alone and
      // survives only an invalidation limited to internal patches.
      EXPECT_EQ(t.racine->couture_fille()->f_polygone3d_Ok, type == INVALIDE_PATCHES_INTERNES);
    }
  }
}

TEST(ArbreZonesInvalidation, ClearsThePlanDisplayAndTheGatheredFibrePaths) {
  Arbre t;
  for (t_arbre_zones* z : t.Zones()) ValiderZone(*z);
  t.plan->f_liste_panneaux_3d_calculee = t.plan->f_liste_panneaux_aplat_ok = true;
  t.plan->f_maillage_coutures_ok = t.plan->f_renumerotation_ok = true;
  // The call is limited to one branch, yet the plan's own flags fall: the lists and the mesh
  // gather the work of all its zones, so one stale zone makes them stale.
  t.b->invaliderZone(INVALIDE_COUTURES, nullptr, PI_LOCAL);
  EXPECT_FALSE(t.plan->panneaux_calcules_3d());
  EXPECT_FALSE(t.plan->Liste_panneaux_aplat_ok());
  EXPECT_FALSE(t.plan->f_maillage_coutures_ok);
  EXPECT_FALSE(t.plan->f_renumerotation_ok);
  // The gathered fibre paths of every zone of the plan, but not the zone paths elsewhere.
  for (t_arbre_zones* z : t.Zones()) EXPECT_FALSE(z->f_donneesFibres.f_RecurseRealStringVizadPathsValid);
  // The paths of a single zone stay valid outside the invalidated one; only the gathered ones
  // depend on the others.
  EXPECT_TRUE(t.a->f_donneesFibres.f_RealStringVizadPathsValid);
  EXPECT_FALSE(t.b->f_donneesFibres.f_RealStringVizadPathsValid);
}

TEST(ArbreZonesInvalidation, OnlyTheModifiedSeamWhenOneIsGiven) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  z->ajouter_couture(Couture());
  z->ajouter_couture(Couture());
  z->get_couture(0)->f_polygone3d_Ok = z->get_couture(1)->f_polygone3d_Ok = true;
  // Naming a seam restricts the invalidation to it. Passing null, as the other tests do, reaches
  // all the seams of the zone.
  z->invaliderZone(INVALIDE_COUTURES, z->get_couture(1), PI_LOCAL);
  EXPECT_TRUE(z->get_couture(0)->f_polygone3d_Ok);
  EXPECT_FALSE(z->get_couture(1)->f_polygone3d_Ok);
}

TEST(ArbreZonesInvalidation, RepresentationReachesSeamsBranchesAndLayers) {
  Arbre t;
  for (t_arbre_zones* z : t.Zones()) {
    // These flags are set separately because ValiderZone covers neither
    // f_3dAdevelopperPatchesInternes_ok nor the seams' f_maillage_3d_ok.
    z->f_cacheAffichage.f_elt3d_complexe_coutures_ok = z->f_cacheAffichage.f_3dAdevelopperPatchesInternes_ok = true;
    z->get_couture(0)->f_maillage_3d_ok = true;
    ValiderZone(*z);
  }
  t.racine->couture_fille()->f_maillage_3d_ok = true;
  t.racine->invaliderRepresentation3d();
  for (t_arbre_zones* z : t.Zones()) {
    EXPECT_FALSE(z->f_cacheAffichage.f_elt3d_complexe_coutures_ok);
    EXPECT_FALSE(z->f_cacheAffichage.f_3dAdevelopperPatchesInternes_ok);
    EXPECT_FALSE(z->get_couture(0)->f_maillage_3d_ok);
    EXPECT_TRUE(PanneauxValides(*z));  // the geometry stays
  }
  EXPECT_FALSE(t.racine->couture_fille()->f_maillage_3d_ok);
}

// ---- Settings

TEST(ArbreZonesReglages, SeamSettingsAlwaysInvalidateAndOthersOnlyWhenChanged) {
  Arbre t;
  for (t_arbre_zones* z : t.Zones()) ValiderZone(*z);
  // The value written is the one already there, and the seams of the whole tree are invalidated
  // anyway.
  zone_reglages::SetLeechHemming(*t.racine, t.racine->f_reglages.f_LeechHemming);
  for (t_arbre_zones* z : t.Zones()) EXPECT_FALSE(CouturesValides(*z));

  // A second tree is needed because the first one has just been invalidated.
  Arbre u;
  for (t_arbre_zones* z : u.Zones()) ValiderZone(*z);
  // Writing the current mesher method back leaves everything valid. The different value written
  // next reaches the branches and layers, and the root's outline too.
  zone_reglages::SetMethodeMailleur(*u.racine, u.racine->MethodeMailleur());
  for (t_arbre_zones* z : u.Zones()) EXPECT_TRUE(CouturesValides(*z));
  zone_reglages::SetMethodeMailleur(*u.racine, MAILLAGE_PARALLELE);
  EXPECT_EQ(u.racine->MethodeMailleur(), MAILLAGE_PARALLELE);
  for (t_arbre_zones* z : u.Zones()) EXPECT_FALSE(CouturesValides(*z));
  EXPECT_FALSE(ContourValide(*u.racine));
}

TEST(ArbreZonesReglages, CopyUVParamsFromCopiesWithoutInvalidating) {
  Voile v;
  auto plan = v.Plan(0);
  auto source = ZoneCarree(plan.get());
  auto z = ZoneCarree(plan.get());
  source->f_reglages.f_UVParamsFurlingMode = 2;
  // The fields get the values 1 to 8 in the order listed, so a copy that mixed up two fields would
  // be seen: f_UVParamsCoeffMargeFixeExtraTopLeech is fifth and must be 5,
  // f_UVParamsCoeffMargeFoot eighth and must be 8.
  float valeur = 1;
  for (float* f :
       {&source->f_reglages.f_UVParamsDiametreTubeEnroulement, &source->f_reglages.f_UVParamsDeltaDiametrePremierTour,
        &source->f_reglages.f_UVParamsDeltaDiametreMoyen, &source->f_reglages.f_UVParamsCoeffMargeFixeLeech,
        &source->f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech, &source->f_reglages.f_UVParamsCoeffMargeLeech,
        &source->f_reglages.f_UVParamsCoeffMargeFixeFoot, &source->f_reglages.f_UVParamsCoeffMargeFoot})
    *f = valeur++;
  int n = 0;
  for (std::string* s :
       {&source->f_reglages.f_VariableUVParamsDiametreTubeEnroulement,
        &source->f_reglages.f_VariableUVParamsDeltaDiametrePremierTour,
        &source->f_reglages.f_VariableUVParamsDeltaDiametreMoyen,
        &source->f_reglages.f_VariableUVParamsCoeffMargeFixeLeech,
        &source->f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech,
        &source->f_reglages.f_VariableUVParamsCoeffMargeLeech, &source->f_reglages.f_VariableUVParamsCoeffMargeFixeFoot,
        &source->f_reglages.f_VariableUVParamsCoeffMargeFoot})
    *s = "=v" + std::to_string(n++);
  // The seam and the patch are there for ValiderZone and CouturesValides, which read entry 0 of
  // each list.
  z->ajouter_couture(Couture());
  z->ajouter_couture_patchInterne(Couture());
  ValiderZone(*z);
  zone_reglages::CopyUVParamsFrom(*z, *source);
  EXPECT_EQ(z->f_reglages.f_UVParamsFurlingMode, 2);
  EXPECT_EQ(z->f_reglages.f_UVParamsDiametreTubeEnroulement, 1);
  EXPECT_EQ(z->f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech, 5);
  EXPECT_EQ(z->f_reglages.f_UVParamsCoeffMargeFoot, 8);
  EXPECT_EQ(z->f_reglages.f_VariableUVParamsDiametreTubeEnroulement, "=v0");
  EXPECT_EQ(z->f_reglages.f_VariableUVParamsCoeffMargeFoot, "=v7");
  // Copying leaves the computed geometry marked valid, so a caller that wants it rebuilt has to
  // invalidate the zone itself.
  EXPECT_TRUE(CouturesValides(*z));
  EXPECT_TRUE(PanneauxValides(*z));
}

TEST(ArbreZonesReglages, CurveUsingUVParams) {
  Arbre t;
  // The seams of the tree have the default UV type -1, which does not count as using the
  // parameters.
  EXPECT_FALSE(zone_reglages::isCurveUsingUVParamsFound(*t.racine));
  Voile v;
  auto plan = v.Plan(0);
  EXPECT_FALSE(zone_reglages::isCurveUsingUVParamsFound(*ZoneCarree(plan.get())));
  // Type 0 already counts. The seam sits in the layer of branch A, so finding it from the root
  // shows that the search goes through branches and their layers, while branch B sees nothing.
  t.layerA->ajouter_couture(Couture(H_Null, 0));
  EXPECT_TRUE(zone_reglages::isCurveUsingUVParamsFound(*t.racine));
  EXPECT_FALSE(zone_reglages::isCurveUsingUVParamsFound(*t.b));
  // The seam dividing the zone is searched too, not just the seams in its list.
  t.b->f_couture_fille = Couture(H_Null, 3);
  EXPECT_TRUE(zone_reglages::isCurveUsingUVParamsFound(*t.b));
}

// ---- Split zones

TEST(ArbreZonesRefendues, MarkingSplitInvalidatesTheSeamsOfTheSubtree) {
  Arbre t;
  for (t_arbre_zones* z : t.Zones()) ValiderZone(*z);
  // The invalidation goes down from the zone, here into branch A's layer, and never up to the root
  // or across to branch B.
  t.a->SetZoneRefendue(true);
  EXPECT_FALSE(CouturesValides(*t.a));
  EXPECT_FALSE(CouturesValides(*t.layerA));
  EXPECT_TRUE(CouturesValides(*t.b));
  EXPECT_TRUE(CouturesValides(*t.racine));
  // The same for every split flag.
  for (auto ecrire : std::vector<void (*)(t_arbre_zones&)>{
           [](t_arbre_zones& z) { z.SetZoneRefendueChecked(true); },
           [](t_arbre_zones& z) { z.SetParentZoneRefendue(true); },
           [](t_arbre_zones& z) { z.SetRefParentZoneRefendue(&z); },
           [](t_arbre_zones& z) { z.SetShowMaillageZoneRefendue(true); },
           [](t_arbre_zones& z) { zone_reglages::SetStraightEdgeOnLeftPanelOfZoneSeams(z, true); },
           [](t_arbre_zones& z) { zone_reglages::SetStraightEdgeOnRightPanelOfZoneSeams(z, true); },
           [](t_arbre_zones& z) { zone_reglages::SetStraightEdgeOnTopSeam(z, true); },
           [](t_arbre_zones& z) { zone_reglages::SetStraightEdgeOnBottomSeam(z, true); }}) {
    // Each call clears the flags, so they are set again before the next one; otherwise only the
    // first setter would really be checked.
    ValiderZone(*t.b);
    ecrire(*t.b);
    EXPECT_FALSE(CouturesValides(*t.b));
  }
}

TEST(ArbreZonesRefendues, OutlineOfFinalAndSplitZones) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  // As long as the zone is not split, both accessors return the same outline object.
  EXPECT_EQ(z->contour(), z->contour_Non_Flat_zone());
  EXPECT_EQ(z->GetRefZoneRefendue(), z.get());
  z->SetZoneRefendue(true);
  t_contour_zone* plat = z->contour();
  ASSERT_NE(plat, z->contour_Non_Flat_zone());
  EXPECT_TRUE(plat->f_is_contour_FlatZone);
  // A closed square has at least five points, its first one being repeated at the end.
  EXPECT_GE(plat->polygone()->Count(), 5);
  // The flat outline is built on first request and kept, so a second request returns the same
  // object.
  EXPECT_EQ(z->contour(), plat);
  // Invalidation destroys the kept flat outline, so plat must not be used from here on. The next
  // call to contour() builds another.
  z->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_EQ(z->f_donneesContour.f_contour_zone_refendue, nullptr);
  EXPECT_NE(z->contour(), nullptr);

  // The child only refers to z and does not own it. Being declared later, it is destroyed first.
  auto fille = ZoneCarree(plan.get());
  fille->SetParentZoneRefendue(true);
  fille->SetRefParentZoneRefendue(z.get());
  EXPECT_EQ(fille->GetRefZoneRefendue(), z.get());
}

TEST(ArbreZonesRefendues, StraightEdgeThreshold) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  // The threshold is changed after the zone was built and still shows, so it is read from the plan
  // at each call and not copied.
  plan->f_seuilStraightEdge = 0.01f;
  EXPECT_EQ(z->GetSeuilStraightEdge(), 0.01f);
  // Without a parent, the threshold falls back to 0.0002 and the plan type to -1, so both calls
  // accept a detached zone.
  z->f_parent = nullptr;
  EXPECT_EQ(z->GetSeuilStraightEdge(), 0.0002f);
  EXPECT_EQ(zone_delimitation::Type_Plan(*z), -1);
}

// ---- Panel counts and delimitation

TEST(ArbreZonesPanneaux, ZoneWithoutSeamsByPlanType) {
  for (int32_t type : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(type);
    Voile v;
    auto plan = v.Plan(type);
    auto z = ZoneCarree(plan.get());
    // A zone of a type 3 plan has no panel to count until it gets webbing or a script plotted on
    // patches, even though its lists hold one entry from the start.
    EXPECT_EQ(zone_delimitation::NbPanneaux(*z), type == 3 ? 0 : 1);
    EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), type == 3 ? 2 : 0);
  }
  Voile v;
  auto plan = v.Plan(3);
  auto z = ZoneCarree(plan.get());
  z->ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
  EXPECT_EQ(zone_delimitation::NbPanneaux(*z), 0);
  // The mere presence of a fibre script is not enough; one with f_PlotOnPatches set makes the zone
  // count as one panel.
  z->ListeScriptStringSail()->get_ScriptStringSail(0)->f_PlotOnPatches = true;
  EXPECT_EQ(zone_delimitation::NbPanneaux(*z), 1);
  z->ajouter_couture(Couture(H_Sangle));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 3);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(*z), 0);
}

TEST(ArbreZonesPanneaux, DelimitationFromTheCuttingScript) {
  Voile v;
  auto plan = v.Plan(2);
  auto z = ZoneCarree(plan.get());
  // The stored type and option apply while the cutting script has no block. Once blocks are added,
  // the answers below come from the script.
  z->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 2;
  z->f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 1;
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 2);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(*z), 1);
  auto bloc = [](T_TypeDecoupe type, float recou) {
    auto b = std::make_unique<T_BlocScriptDecoupe>();
    b->f_typeDecoupe = type;
    b->f_recouvrement = recou;
    return b;
  };
  z->scriptDecoupe()->Ajouter(bloc(TD_PatchEtoileBG, -0.000001f));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 1);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(*z), 0);
  // The answer changes with every block added although the earlier ones stay in the script: type 1
  // option 0, then type 2, then type 1 option 1.
  z->scriptDecoupe()->Ajouter(bloc(TD_PatchBlocHD, 0));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 2);
  z->scriptDecoupe()->Ajouter(bloc(TD_PatchDoigtsHD, -0.00001f));
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(*z), 1);
  EXPECT_EQ(zone_delimitation::OptionDelimitationPanneau(*z), 1);
}

// ---- Destruction

TEST(ArbreZonesDestruction, ATreeFreesEveryObjectOnce) {
  // Resetting before the tree is built makes both totals cover the same objects, which the final
  // equality needs.
  Compteurs::Remettre();
  {
    Arbre t;
    t.a->ajouter_courbeStringSail(Couture());
    // Together with the lines around it, this puts a counted object in each place that owns one:
    // curve list, mesh-control seam, zone seam, nested branches and fibre scripts.
    zone_delimitation::Set_couture_mailleur(*t.layer, Couture());
    t.layerA->f_couture_fille = Couture();
    t.layerA->f_branche_a = ZoneCarree(t.plan.get());
    t.layerA->f_branche_b = ZoneCarree(t.plan.get());
    t.layerA->branche_b()->ajouter_couture(Couture());
    t.b->ListeScriptStringSail()->ajouter(std::make_unique<ScriptCompte>());
    t.layerA->branche_a()->ListeScriptStringSail()->ajouter(std::make_unique<ScriptCompte>());
    EXPECT_GT(Compteurs::crees, 10);
    // Nothing may be freed while the tree is being put together, otherwise the final total could
    // match by accident.
    EXPECT_EQ(Compteurs::detruits, 0);
  }
  // A leaked object would make the freed count too small and a double deletion too large.
  EXPECT_EQ(Compteurs::detruits, Compteurs::crees);
}

// ---- Layer list

TEST(ArbreZonesLayers, ListOperations) {
  Voile v;
  auto plan = v.Plan(0);
  t_Liste_arbre_zones l;
  auto nommee = [&](const char* nom) {
    auto z = ZoneCarree(plan.get());
    z->f_identificateurZone = nom;
    return z;
  };
  l.ajouter(nommee("a"));
  l.inserer(nommee("b"), 0);
  // Inserting past the end appends: the list goes from b, a to b, a, c.
  l.inserer(nommee("c"), 7);
  l.set_element(1, nommee("d"));
  // Index 1 replaced a with d; index 9 does not exist, so e is appended instead of raising an
  // error. The result is b, d, c, e.
  l.set_element(9, nommee("e"));
  std::vector<std::string> noms;
  for (int32_t i = 0; i < l.Count(); ++i) noms.push_back(l.get_element(i)->f_identificateurZone);
  EXPECT_EQ(noms, (std::vector<std::string>{"b", "d", "c", "e"}));
  // Ownership passes to the caller, so the zone can still be read after it has left the list.
  std::unique_ptr<t_arbre_zones> sortie = l.supprimerSansDetruire(0);
  EXPECT_EQ(sortie->f_identificateurZone, "b");
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.viderSansDetruire().size(), 3u);
  EXPECT_EQ(l.Count(), 0);
}

// ---- Script helpers

TEST(ArbreZonesScripts, FabricGroupFromScriptAndParallelSeamCache) {
  Voile v;
  auto plan = v.Plan(0);
  auto z = ZoneCarree(plan.get());
  z->ajouter_couture(Couture());
  z->ajouter_couture_patchInterne(Couture());
  // One seam gives two panels, and both infos receive the flag. The infos of the internal patches
  // are left as they were.
  z->SetGroupeTissuFromScript(true);
  for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(z->liste_infosPanneaux()->get_InfoPanneau(i)->f_GroupeTissuFromScript);
  EXPECT_FALSE(z->liste_infosPatchesInternes()->get_InfoPanneau(0)->f_GroupeTissuFromScript);
  z->f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele = std::make_unique<t_liste_polygone_2d>();
  // Preparing the script placement drops the projected polygons kept for the parallel seam search,
  // so a new run does not reuse those of an earlier one.
  z->Script_PreparerPoseCoutureScript();
  EXPECT_EQ(z->f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele, nullptr);
}

}  // namespace arbre_zones_test
