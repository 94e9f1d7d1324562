// Properties of the two offset walks over sail-like outlines and seeded random ones: the
// offset keeps its distance and its side, and the two walks agree where both mitre.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "support/sail_outlines.h"

namespace sail_outline_properties_test {

using sail_outlines::t_outline;

// Single-precision points a dozen metres from the origin.
constexpr double kTolDistance = 2e-4;

t_polygone_2d polygone(const std::vector<t_vect2>& p_points) {
  t_polygone_2d poly;
  for (const t_vect2& p : p_points) poly.ajouter(p);
  return poly;
}

// The margin each outline takes: well under its narrowest part (the needle only outside).
struct t_cas {
  t_outline outline;
  float marge;
  bool interieurPossible;
};

std::vector<t_cas> Cas() {
  std::vector<t_cas> cas;
  for (t_outline& o : sail_outlines::Corpus()) {
    const bool fin = o.name == "needle";
    const float marge = o.name == "batten pocket" ? 0.02f : 0.05f;
    cas.push_back({std::move(o), marge, !fin});
  }
  return cas;
}

std::unique_ptr<t_polygone_2d> margeArrondie(const t_polygone_2d& p_poly, float p_marge, bool p_interieur) {
  return p_poly.get_polygone_marge2(p_marge, p_interieur, /*p_polyFerme=*/true, /*p_optimiserPolySource=*/false,
                                    /*p_optimiserPolyMarge=*/false, 0, 0, /*p_precisionDistPtArc=*/0.01f,
                                    /*p_precisionAngulaireArc=*/0.1f);
}

void attendreDistanceEtCote(const t_polygone_2d& p_source, const t_polygone_2d& p_marge, float p_marge_m,
                            bool p_interieur, bool p_exacte, const std::string& p_nom) {
  ASSERT_GE(p_marge.Count(), 4) << p_nom;
  for (const t_vect2& p : p_marge.Items()) {
    const double d = p_source.distanceSegmentLePlusProche(p);
    if (p_exacte)
      EXPECT_NEAR(d, p_marge_m, kTolDistance) << p_nom << " (" << p[0] << ", " << p[1] << ")";
    else
      EXPECT_GT(d, p_marge_m - kTolDistance) << p_nom << " (" << p[0] << ", " << p[1] << ")";
    EXPECT_EQ(p_source.est_interieur(p), p_interieur) << p_nom << " (" << p[0] << ", " << p[1] << ")";
  }
}

TEST(SailOutlineOffsets, BothWalksKeepTheirDistanceAndSide) {
  for (const t_cas& c : Cas()) {
    const t_polygone_2d source = polygone(c.outline.points);
    for (bool interieur : {true, false}) {
      if (interieur && !c.interieurPossible) continue;
      const std::string nom = c.outline.name + (interieur ? " inside" : " outside");
      attendreDistanceEtCote(source, *margeArrondie(source, c.marge, interieur), c.marge, interieur,
                             /*p_exacte=*/true, nom + " rounded");
      // Mitred corners stand further off than the margin.
      attendreDistanceEtCote(source, *source.get_polygone_marge(c.marge, interieur, true), c.marge, interieur,
                             /*p_exacte=*/false, nom + " mitred");
    }
  }
}

// Inside a convex outline every corner turns towards the offset: both walks mitre all of
// them and trace one outline.
TEST(SailOutlineOffsets, WalksAgreeInsideConvexOutlines) {
  for (const t_cas& c : Cas()) {
    if (!c.outline.convex || !c.interieurPossible) continue;
    const t_polygone_2d source = polygone(c.outline.points);
    const auto arrondie = margeArrondie(source, c.marge, true);
    const auto mitree = source.get_polygone_marge(c.marge, true, true);
    for (const t_vect2& p : mitree->Items())
      EXPECT_LT(arrondie->distanceSegmentLePlusProche(p), kTolDistance) << c.outline.name;
    for (const t_vect2& p : arrondie->Items())
      EXPECT_LT(mitree->distanceSegmentLePlusProche(p), kTolDistance) << c.outline.name;
  }
}

TEST(SailOutlineOffsets, RoundedWalkKeepsItsDistanceOnRandomStars) {
  constexpr float kMarge = 0.2f;
  for (uint32_t graine = 1; graine <= 20; ++graine) {
    const t_polygone_2d source = polygone(sail_outlines::RandomStar(graine, 9, 3, 6));
    for (bool interieur : {true, false}) {
      const std::string nom = "star " + std::to_string(graine) + (interieur ? " inside" : " outside");
      attendreDistanceEtCote(source, *margeArrondie(source, kMarge, interieur), kMarge, interieur,
                             /*p_exacte=*/true, nom);
    }
  }
}

}  // namespace sail_outline_properties_test
