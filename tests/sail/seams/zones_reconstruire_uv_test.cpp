// The zone seam of a leech UV strip through a zone rebuild: placed along the leech when the
// zone's outline was modified, then the zone is cut along it; left to its constraints
// otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_reconstruire_uv_test {

// Corners of the flat test sail (z = 0): the leech runs from the clew up to the aft head
// point, the luff from the tack up to the forward head point.
constexpr double kClewX = -5, kHeadTop = 12, kHeadFwdX = -4.5;

// Where the first end's distance search stops (0.001 on the distance) and how far that
// moves the end along the luff, with float room.
constexpr double kToleranceFinLuff = 3e-3;
// The second end follows from the sail's own geodesic: float rounding only.
constexpr double kToleranceFinBordure = 1e-4;

using testsupport::Dist;
using testsupport::GrilleTroisPatches;

// The flat sail with a cutting plan whose root zone is the whole sail.
struct VoileCoupee {
  testsupport::VoileMouleTest sail;
  t_arbre_zones* racine = nullptr;

  VoileCoupee() : sail(testsupport::FlatSailDesign(), {}, GrilleTroisPatches()) {
    sail.voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    racine = sail.voile->f_PlanDeCoupe->f_arbre_zones.get();
    // Corners at the mould outline's corner indices, so that corner k starts edge k.
    t_contour_zone& C = *racine->contour();
    auto coins = std::make_unique<t_polygone_3d>();
    for (int32_t i : C.indices_coins()->Items()) coins->ajouter(C.polygone()->get_element(i));
    C.Set_coins(std::move(coins));
    C.invaliderContourZone();
  }

  // A seam across the sail at height y, from the leech to the luff.
  std::unique_ptr<t_couture> Horizontale(float y, const t_dispoContraintes& p_dispo) {
    t_contour_zone& C = *racine->contour();
    const t_vect2 a = C.Projeter_Point3d_Sur_PlanRef({-3, y, 0}), b = C.Projeter_Point3d_Sur_PlanRef({-2, y, 0});
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*C.Get_polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    return std::make_unique<t_couture>(racine, res, 0.0f, cubik, p_dispo, false, false, false, 0);
  }

  // Splits the root by a UV leech seam across the sail at mid-height.
  t_couture* CouperParCoutureUV(bool p_inversee, bool p_contraintesActives) {
    t_dispoContraintes dispo = DispoContraintesParDefaut();
    dispo.ContraintesActives = p_contraintesActives;
    auto c = Horizontale(6, dispo);
    if (p_inversee) c->inverser();
    c->f_UVOutlineCurveType = 0;
    zone_reconstruction::Couper_Zone(*racine, std::move(c), 0, true);
    return racine->couture_fille();
  }

  std::unique_ptr<t_polygone_3d> GeodesiqueClewGuindant() {
    t_Contour& K = sail.skeleton->contour();
    int32_t indice = 0;
    return sail.voile->calculShortestGeodesicDistance(racine, K.Polygone_chute().premier(), &K.Polygone_guindant(),
                                                      /*p_HighAccuracy=*/false, indice);
  }
};

// The roll widths of the strip: W over the turns of a roll as wide as the geodesic L, and
// the fixed width Wf.
struct Largeurs {
  double W, Wf;
};
Largeurs LargeursRouleau(double D, double d1, double dm, double L) {
  const double pi = std::numbers::pi, C = pi * D;
  const double a = dm * pi / 2, b = (15 * d1 - 12 * dm) * pi / 6 + C, c = (dm - d1) * 10 * pi / 3 - L;
  const double n = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return {(15 * d1 + 21 * dm) * pi / 6 + C + dm * (n - 6) * pi, (5 * d1 + dm) * pi / 6 + C};
}

// The first end on the flat sail: the point of the luff at p_cible from the leech, moved
// down the luff by p_marge / sin(angle between leech and luff).
t_vect3 FinSurGuindant(double p_cible, double p_marge) {
  const double dx = kHeadFwdX, dy = kHeadTop, l = std::hypot(dx, dy);
  // The leech point (kClewX, y) at p_cible from the luff line through the tack at the origin.
  const double y = (-kClewX * dy - p_cible * l) / -dx;
  const double t = (kClewX * dx + y * dy) / (l * l);
  const double sinA = -dx / l;
  const double s = t * l - p_marge / sinA;
  return {float(s * dx / l), float(s * dy / l), 0};
}

bool SurLeContour(const t_arbre_zones& p_zone, const t_vect3& p) {
  for (const t_vect3& q : p_zone.contour_Non_Flat_zone()->polygone()->Items())
    if (Dist(p, q) < 1e-4) return true;
  return false;
}

TEST(ReconstruireZoneUV, AModifiedRebuildPlacesTheZoneSeamAlongTheLeechAndCutsAlongIt) {
  struct Cas {
    float D, kL, kT;
    bool inversee;
  };
  // Tubes wider than the default, so that the first end's target width is more than the
  // 0.5 m head and its search walks down the leech.
  for (const Cas& cas : {Cas{0.2f, 0.1f, 0, false}, Cas{0.2f, 0.1f, 0.05f, false}, Cas{0.25f, 0, 0, false},
                         Cas{0.2f, 0.1f, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "D " << cas.D << " kL " << cas.kL << " kT " << cas.kT << " reversed "
                                    << cas.inversee);
    VoileCoupee v;
    t_Contour& K = v.sail.skeleton->contour();
    ASSERT_LT(Dist(K.Polygone_chute().premier(), {float(kClewX), 0, 0}), 1e-5);
    ASSERT_LT(Dist(K.Polygone_guindant().dernier(), {float(kHeadFwdX), float(kHeadTop), 0}), 1e-5);
    t_arbre_zones& Z = *v.racine;
    Z.f_reglages.f_UVParamsDiametreTubeEnroulement = cas.D;
    Z.f_reglages.f_UVParamsCoeffMargeFixeLeech = cas.kL;
    Z.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech = cas.kT;
    t_couture* c = v.CouperParCoutureUV(cas.inversee, /*p_contraintesActives=*/true);
    ASSERT_NE(c, nullptr);

    zone_reconstruction::reconstruireZone(Z, INVALIDE_ALL, /*p_IsZoneModified=*/true, MR_ALL, nullptr, true, false,
                                          nullptr);

    const double d1 = Z.f_reglages.f_UVParamsDeltaDiametrePremierTour, dm = Z.f_reglages.f_UVParamsDeltaDiametreMoyen;
    const double cL = Z.f_reglages.f_UVParamsCoeffMargeLeech;
    auto G = v.GeodesiqueClewGuindant();
    ASSERT_NE(G, nullptr);
    const Largeurs w = LargeursRouleau(cas.D, d1, dm, G->longueur_dev());
    // First end: on the luff, where the sail is Wf (1 + cL) wide, widened by the fixed margins.
    const t_vect3 surGuindant = FinSurGuindant(w.Wf * (1 + cL), double(cas.kL) + cas.kT);
    // Second end: on the foot, below the geodesic's point at W (1 + cL), a parallel to the
    // leech moved away from it by kL.
    const t_vect3 P = G->PointaDev(float(w.W * (1 + cL)), true, true);
    const t_vect3 surBordure{P[0] + cas.kL, 0, 0};

    EXPECT_EQ(c->f_UVOutlineCurveType, 0);
    const t_polygone_3d& S = c->polygone3d();
    ASSERT_GE(S.Count(), 2);
    // The seam keeps its direction: a seam that ran from the leech starts on the foot.
    const t_vect3 debut = cas.inversee ? S.dernier() : S.premier();
    const t_vect3 fin = cas.inversee ? S.premier() : S.dernier();
    EXPECT_LT(Dist(debut, surBordure), kToleranceFinBordure);
    EXPECT_LT(Dist(fin, surGuindant), kToleranceFinLuff);
    // The branches are cut along the placed seam.
    for (t_arbre_zones* branche : {Z.branche_a(), Z.branche_b()}) {
      ASSERT_NE(branche, nullptr);
      EXPECT_TRUE(SurLeContour(*branche, debut));
      EXPECT_TRUE(SurLeContour(*branche, fin));
    }
  }
}

TEST(ReconstruireZoneUV, AnUnmodifiedRebuildLeavesTheZoneSeamToItsConstraints) {
  for (bool actives : {false, true}) {
    SCOPED_TRACE(actives ? "constraints active" : "constraints off");
    VoileCoupee v;
    v.racine->f_reglages.f_UVParamsDiametreTubeEnroulement = 0.2f;
    t_couture* c = v.CouperParCoutureUV(/*p_inversee=*/false, actives);
    const std::vector<t_vect3> avant = c->polygone3d().Items();
    // The same seam rebuilt from its constraints alone, outside the zone rebuild.
    std::unique_ptr<t_couture> seule = c->get_copie();
    seule->reconstruireCoutureSelonContraintes(v.racine->contour());

    zone_reconstruction::reconstruireZone(*v.racine, INVALIDE_ALL, /*p_IsZoneModified=*/false, MR_ALL, nullptr, true,
                                          false, nullptr);

    const t_polygone_3d& S = c->polygone3d();
    EXPECT_LT(Dist(S.premier(), seule->polygone3d().premier()), 1e-5);
    EXPECT_LT(Dist(S.dernier(), seule->polygone3d().dernier()), 1e-5);
    if (!actives) {
      // Without constraints it is only re-fitted: still across the sail at mid-height.
      EXPECT_LT(Dist(S.premier(), avant.front()), 1e-5);
      EXPECT_LT(Dist(S.dernier(), avant.back()), 1e-5);
    } else {
      // Active constraints end with the seam's own strip placement: off the mid-height line.
      EXPECT_GT(Dist(S.premier(), avant.front()), 1);
    }
    EXPECT_EQ(c->f_UVOutlineCurveType, 0);
  }
}

}  // namespace zones_reconstruire_uv_test
