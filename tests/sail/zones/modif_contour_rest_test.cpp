// Outline modifications on the flat sail: corner restoring of Bézier profiles, the value
// of a modification, the area between the two outlines, and the cutting plan's outline
// with batten negatives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_modifs_contour.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace modif_contour_rest_test {

using zone_plate_fixture::ZonePlate;

// The chord of modification j: from node j (shifted point) to node j + 1.
struct Corde {
  t_vect2 A{}, u{}, n{};
  double L = 0;
  int32_t iA = 0, iB = 0;  // outline indices of the two nodes

  t_vect2 Point(double x, double y) const {
    return {float(A[0] + u[0] * x * L + n[0] * y * L), float(A[1] + u[1] * x * L + n[1] * y * L)};
  }
  // Relative chord position of a point.
  double Position(const t_vect2& P) const { return ((P[0] - A[0]) * u[0] + (P[1] - A[1]) * u[1]) / L; }
};

Corde CordeModif(t_arbre_zones& p_zone, int32_t j) {
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(p_zone);
  const t_NoeudModifContour a = noeuds->get_NoeudMC(j), b = noeuds->get_NoeudMC(j + 1);
  Corde c;
  c.A = a.Point2dMCDecale;
  c.L = std::hypot(double(b.Point2dMC[0]) - a.Point2dMCDecale[0], double(b.Point2dMC[1]) - a.Point2dMCDecale[1]);
  c.u = {float((b.Point2dMC[0] - a.Point2dMCDecale[0]) / c.L), float((b.Point2dMC[1] - a.Point2dMCDecale[1]) / c.L)};
  c.n = {c.u[1], -c.u[0]};
  c.iA = a.indicePointAv;
  c.iB = b.indicePointAv;
  return c;
}

// The corner interval holding the most outline points (a long straight edge of the
// flat sail).
int32_t IntervalleLePlusLong(t_arbre_zones& p_zone) {
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(p_zone);
  int32_t meilleur = 0, nbMax = -1;
  for (int32_t j = 0; j + 1 < noeuds->Count(); ++j) {
    const int32_t nb = noeuds->get_NoeudMC(j + 1).indicePointAv - noeuds->get_NoeudMC(j).indicePointAv;
    if (nb > nbMax) nbMax = nb, meilleur = j;
  }
  return meilleur;
}

// The test mould's outline starts at the tack while the plan's corners start at the
// clew: the root is laid again with its corners taken at its corner indices, so that
// every node sits on the outline.
t_arbre_zones* RacineCoinsSurIndices(t_plan_de_coupe& p_plan) {
  const t_polygone_3d& O = *p_plan.f_arbre_zones->contour()->polygone();
  const t_liste_indice& K = *p_plan.f_arbre_zones->contour()->indices_coins();
  auto coins = std::make_unique<t_polygone_3d>();
  for (int32_t k : K.Items()) coins->ajouter(O.get_element(k));
  p_plan.f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), t_liste_indice::copie(K),
                                                         t_polygone_3d::copie(O), &p_plan, nullptr, nullptr);
  p_plan.f_arbre_zones->f_identificateurZone = "A";
  return p_plan.f_arbre_zones.get();
}

// A batten plan root on the flat sail with one plain seam (a zone without seams keeps its
// outline), modification p_j made active with the given curve.
struct ZoneModifiee {
  ZonePlate z{1};
  int32_t j = 0;
  ZoneModifiee() {
    z.zone = RacineCoinsSurIndices(*z.plan);
    z.zone->ajouter_couture(z.Couture(0.5f));
    j = IntervalleLePlusLong(*z.zone);
  }
  t_modifContour& Modif() { return *zone_modifs_contour::get_modifContour(*z.zone, j); }
  void Activer(std::unique_ptr<t_courbe> p_courbe) {
    Modif().Setcourbe(std::move(p_courbe));
    Modif().f_active = true;
    Modif().f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
    z.zone->f_donneesContour.f_Polygone_Contour_modifie_ok = false;
  }
  t_polygone_2d Projete() {
    t_polygone_2d p;
    zone_modifs_contour::Get_Polygone_Contour_projete_modifie(*z.zone, p, nullptr);
    return p;
  }
};

std::unique_ptr<t_courbe_bezier> BezierPolyligne(const std::vector<t_vect2>& p_points) {
  auto b = std::make_unique<t_courbe_bezier>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
  t_polygone_2d p;
  for (const t_vect2& q : p_points) p.ajouter(q);
  b->InitFromPolyAdim(p);
  return b;
}

double Distance(const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1]); }

TEST(ModifContourBezier, ASharpProfileGetsItsCornerBack) {
  ZoneModifiee m;
  const Corde c = CordeModif(*m.z.zone, m.j);
  const t_polygone_2d& S = m.z.R();
  ASSERT_GT(c.iB - c.iA, 20) << "the interval is too short for corner restoring";
  // The apex halfway between two outline points, so that no point falls on it.
  const int32_t k = c.iA + (c.iB - c.iA) / 2;
  const double xSommet = (c.Position(S.get_element(k)) + c.Position(S.get_element(k + 1))) / 2;
  constexpr double kProfondeur = 0.3;  // the outline moves by half the depth
  m.Activer(BezierPolyligne({{0, 0}, {float(xSommet), float(kProfondeur)}, {1, 0}}));
  const t_polygone_2d p = m.Projete();
  const t_vect2 sommet = c.Point(xSommet, kProfondeur / 2);
  double dMin = 1e9;
  for (const t_vect2& q : p.Items()) dMin = std::min(dMin, Distance(q, sommet));
  EXPECT_LT(dMin, 1e-4 * c.L) << "the apex is not in the modified outline";
  // The other points stay on the two straight sides of the profile.
  for (int32_t i = c.iA + 1; i < c.iB; ++i) {
    const t_vect2 q = p.get_element(i);
    if (Distance(q, sommet) < 1e-4 * c.L) continue;
    const double x = c.Position(S.get_element(i));
    const double y = (x < xSommet ? x / xSommet : (1 - x) / (1 - xSommet)) * kProfondeur / 2;
    EXPECT_LT(Distance(q, c.Point(x, y)), 1e-4 * c.L) << i;
  }
}

TEST(ModifContourBezier, ATwoPoleProfileIsNotRestored) {
  // One smooth segment turning over 2 degrees at every point: each point keeps its place
  // on the profile.
  ZoneModifiee m;
  auto b = std::make_unique<t_courbe_bezier>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
  b->Posi_Indep_adim(0, 2, 0.1f, 0.6f);
  b->Posi_Indep_adim(1, 0, 0.9f, 0.6f);
  ASSERT_EQ(b->NbPointsControle(), 2);
  m.Activer(std::move(b));
  const Corde c = CordeModif(*m.z.zone, m.j);
  ASSERT_GT(c.iB - c.iA, 20);
  const t_polygone_2d p = m.Projete();
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(*m.z.zone);
  const t_NoeudModifContour A = noeuds->get_NoeudMC(m.j), B = noeuds->get_NoeudMC(m.j + 1);
  std::unique_ptr<t_polygone_2d> geo;
  for (int32_t i = c.iA + 1; i < c.iB; ++i) {
    t_vect2 R{}, M{};
    zone_modifs_contour::GetElementsCalculContourProjeteModifie(*m.z.zone, m.z.R().get_element(i), A, B, m.Modif(), geo,
                                                                R, M);
    EXPECT_LT(Distance(p.get_element(i), M), 1e-6 * c.L) << i;
  }
}

TEST(ModifContourValeur, IsTheSurfaceDistanceAtTheDeepestPoint) {
  // On the flat sail the surface distance is the plane one: |Creux_a(x)| / 2 × L.
  struct Cas {
    const char* nom;
    float y;
    bool bezier;
  };
  for (const Cas& cas : {Cas{"cubic hollow", 0.06f, false}, Cas{"cubic round", -0.06f, false},
                         Cas{"bezier apex", 0.2f, true}}) {
    SCOPED_TRACE(cas.nom);
    ZonePlate z(1);
    z.zone = RacineCoinsSurIndices(*z.plan);
    const int32_t j = IntervalleLePlusLong(*z.zone);
    t_modifContour& m = *zone_modifs_contour::get_modifContour(*z.zone, j);
    if (cas.bezier) m.Setcourbe(BezierPolyligne({{0, 0}, {0.37f, cas.y}, {1, 0}}));
    else m.courbe()->set_point_controle_adim(1, {0.5f, cas.y});
    m.f_active = true;
    m.f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
    const Corde c = CordeModif(*z.zone, j);
    const t_vect2 xy = cas.bezier ? m.courbe()->Creux_max(1000) : m.courbe()->get_point_controle_adim(1);
    const double attendu = std::copysign(std::fabs(m.courbe()->Creux_a(xy[0])) / 2 * c.L, cas.y);
    EXPECT_NEAR(zone_modifs_contour::GetValueModifContour(*z.zone, j), attendu, 1e-3 * std::fabs(attendu));
  }
}

// |Σ x_i·y_(i+1) − x_(i+1)·y_i| / 2 over a closed outline.
double AirePlane(const std::vector<t_vect2>& p) {
  double s = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) s += double(p[i][0]) * p[i + 1][1] - double(p[i + 1][0]) * p[i][1];
  return std::fabs(s) / 2;
}

TEST(ModifContourSurface, IsThePlanarAreaBetweenTheOutlinesSignedByTheSideMoved) {
  float surfaces[2] = {0, 0};
  const float creux[2] = {0.08f, -0.08f};
  for (int k = 0; k < 2; ++k) {
    ZoneModifiee m;
    auto courbe = std::make_unique<t_courbe_cubik>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
    courbe->set_point_controle_adim(1, {0.5f, creux[k]});
    m.Activer(std::move(courbe));
    const double entre = std::fabs(AirePlane(m.z.R().Items()) - AirePlane(m.Projete().Items()));
    ASSERT_GT(entre, 1e-3);
    surfaces[k] = zone_modifs_contour::SurfaceNegatifLattes(*m.z.zone);
    EXPECT_NEAR(std::fabs(surfaces[k]), entre, 1e-3 * entre) << creux[k];
    // The 3D modified outline is the projected one laid on the flat sail.
    EXPECT_EQ(zone_modifs_contour::Get_Polygone_Contour_modifie(*m.z.zone)->Count(), m.z.R().Count());
  }
  // Hollowing and rounding the same interval move the outline to opposite sides.
  EXPECT_LT(surfaces[0] * surfaces[1], 0);
  EXPECT_NEAR(surfaces[0], -surfaces[1], 1e-3 * std::fabs(surfaces[0]));
}

std::vector<t_vect3> Points(const t_liste_vect3& p) { return p.Items(); }

// The two crossings of the zone's outline with the horizontal line at mid-height.
t_res_idpoly CroisementsMiHauteur(t_arbre_zones& p_zone) {
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(R, {xm, (ymin + ymax) / 2}, {1, 0}, res);
  return res;
}

TEST(ContourAvecNegatifLatte, IsTheBattenPlanRootModifiedOutlineWithItsCorners) {
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(), {}, zone_plate_fixture::GrilleZonePlate());
  t_VoileSk& voile = *sail.voile;
  {
    // Without a batten plan: the mould's outline and corners.
    t_plan_de_coupe coupe(&voile, 0);
    EXPECT_EQ(Points(*coupe.PolygoneContourAvecNegatifLatte()), Points(*sail.moule->GetContour3D()));
    EXPECT_EQ(coupe.IndicesCoinsContourAvecNegatifLatte()->Items(), sail.moule->GetIndices_coins()->Items());
  }
  voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&voile, 1);
  t_arbre_zones& racine = *RacineCoinsSurIndices(*voile.f_PlanDeLattes);
  racine.ajouter_couture(std::make_unique<t_couture>(&racine, CroisementsMiHauteur(racine), 0.0f, cubik,
                                                     DispoContraintesParDefaut(), false, false, false, 0));
  const int32_t j = IntervalleLePlusLong(racine);
  t_modifContour& m = *zone_modifs_contour::get_modifContour(racine, j);
  m.courbe()->set_point_controle_adim(1, {0.5f, 0.08f});
  m.f_active = true;
  m.f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
  racine.f_donneesContour.f_Polygone_Contour_modifie_ok = false;
  const std::vector<t_vect3> modifie = Points(*zone_modifs_contour::Get_Polygone_Contour_modifie(racine));
  ASSERT_NE(modifie, Points(*sail.moule->GetContour3D())) << "the modification moves no point";

  t_plan_de_coupe coupe(&voile, 0);
  EXPECT_EQ(Points(*coupe.PolygoneContourAvecNegatifLatte()), modifie);
  EXPECT_EQ(coupe.IndicesCoinsContourAvecNegatifLatte()->Items(), racine.contour()->indices_coins()->Items());
  // The cutting plan's root zone is laid on it; the batten plan keeps its plain outline.
  EXPECT_EQ(Points(*coupe.f_arbre_zones->contour()->polygone()), modifie);
  EXPECT_EQ(Points(*racine.contour()->polygone()), Points(*sail.moule->GetContour3D()));
}

}  // namespace modif_contour_rest_test
