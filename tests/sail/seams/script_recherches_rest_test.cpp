// The rarer paths of the reference and seam searches of a cutting script: failed panel
// widths and straightenings (a webbing seam leaves the panels nothing to flatten), outline
// mode, flat corners and near-touching crossings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"
#include "script_pose_fixture.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_recherches_rest_test {

using zone_plate_fixture::ZonePlate;

struct Pose : script_pose_fixture::PoseScript {
  using PoseScript::PoseScript;
  std::unique_ptr<t_couture> Parallele(bool& redresse, int32_t n = 0) {
    const int32_t N = z.zone->NbCoutures();
    return zone_coutures::Script_RechercherCoutureParallele(
        *z.zone, ref, corr, *b, n, zone_contours_panneaux::get_contour_interne(*z.zone, N),
        zone_contours_panneaux::get_coins_interne(*z.zone, N), redresse);
  }
  std::string Message(const std::string& code) const {
    return "Panel calc. error. (" + code + ") - " + z.zone->f_identificateurZone + " / " +
           zone_identification::identificateurZoneGlobal(*z.zone);
  }
};

t_vect2 Extremite(t_couture& c, float t) { return Script_ExtremiteCouture(c, t); }

float DistanceDroite(const t_vect2& A, const t_vect2& B, const t_vect2& X) {
  const t_vect2 u{B[0] - A[0], B[1] - A[1]};
  const float n = std::sqrt(u[0] * u[0] + u[1] * u[1]);
  return std::fabs(u[0] * (X[1] - A[1]) - u[1] * (X[0] - A[0])) / n;
}

bool Contient(const std::vector<std::string>& textes, const std::string& t) {
  return std::find(textes.begin(), textes.end(), t) != textes.end();
}

TEST(ScriptRecherchesEchecs, AFailedWidthInTheNecessarySeamTestComparesTheTargetWithItself) {
  Pose p(TD_HorizontalHB);
  p.Reference();
  p.z.zone->ajouter_couture(p.z.Couture(0.5f, H_Sangle));
  testsupport::ScriptedDialogs dialogs;
  p.b->f_typeSeparationZone = 1;
  p.b->f_largeurPanneau = 0.01f;  // any measured panel would be wider
  bool calculee = false;
  EXPECT_FALSE(zone_coutures::Script_RechercheCoutureNecessaire(*p.z.zone, p.ref, *p.b, 0, calculee));
  EXPECT_TRUE(calculee);
  ASSERT_FALSE(dialogs.texts().empty());
  EXPECT_EQ(dialogs.texts().back(), p.Message("-11.SPCSRS"));
}

TEST(ScriptRecherchesEchecs, CountModeFallsBackOnBothFailedWidthsAndAFailedStraightening) {
  for (int32_t droit : {0, 1, 2}) {
    SCOPED_TRACE(droit);
    Pose p(TD_HorizontalBH);
    p.b->f_typeSeparationZone = 2;
    p.b->f_nombrePanneauDansZone = 3;
    p.b->f_largeurPanneau = 0.6f;  // the fallback for the whole remaining width
    p.b->f_OneStraightEdge = droit;
    p.Reference();
    p.z.zone->ajouter_couture(p.z.Couture(0.5f, H_Sangle));
    testsupport::ScriptedDialogs dialogs;
    bool redresse = false;
    auto c = p.Parallele(redresse);
    ASSERT_TRUE(c);
    EXPECT_EQ(p.z.zone->NbCoutures(), 1);  // the trial seam was removed again
    const std::vector<std::string> textes = dialogs.texts();
    EXPECT_TRUE(Contient(textes, p.Message("-7.SRCP")));
    EXPECT_TRUE(Contient(textes, p.Message("-9.SRCP")));
    const auto i7 = std::find(textes.begin(), textes.end(), p.Message("-7.SRCP"));
    const auto i9 = std::find(textes.begin(), textes.end(), p.Message("-9.SRCP"));
    EXPECT_LT(i7, i9);
    // Fallback 0.6 over three panels; the failed trial measure keeps that width.
    const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
    EXPECT_NEAR(DistanceDroite(R0, R1, Extremite(*c, 0)), 0.2f, 2e-3f);
    EXPECT_NEAR(DistanceDroite(R0, R1, Extremite(*c, 1)), 0.2f, 2e-3f);
    // Without straightening nothing can fail; a straightening with no panel to flatten does.
    EXPECT_EQ(redresse, droit == 0);
  }
}

// A zone outline that is a thin strip across the seam line, with the given gap between its
// two crossings; the remaining outline stays wide.
std::unique_ptr<t_couture> ParalleleSurBande(float ecart) {
  using namespace script_recherche;
  Pose p(TD_HorizontalHB);
  p.b->f_largeurPanneau = 0.5f;
  p.Reference();
  const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
  const t_vect2 u = Unit(Sub(R1, R0)), v = Unit(p.ref.f_direction);
  const t_vect2 a = Add(p.ref.f_point, Mul(v, 0.5f));
  t_polygone_2d& bande = *p.z.zone->contour()->Get_polygone_projete();
  bande.vider();
  const float h = ecart / 2 / std::fabs(Cross(u, v));
  for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
    bande.Ajouter(Add(a, Add(Mul(u, float(su) * h), Mul(v, float(sv) * 0.2f))));
  t_polygone_2d large;
  for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
    large.Ajouter(Add(a, Add(Mul(u, float(su) * 50), Mul(v, float(sv) * 50))));
  bool redresse = false;
  return zone_coutures::Script_RechercherCoutureParallele(*p.z.zone, p.ref, p.corr, *p.b, 0, large, large, redresse);
}

TEST(ScriptRecherchesCroisements, CrossingsWithinAThousandthGiveNoSeam) {
  EXPECT_FALSE(ParalleleSurBande(0.0008f));
  auto c = ParalleleSurBande(0.0015f);
  ASSERT_TRUE(c);
  const t_vect2 a = Extremite(*c, 0), b = Extremite(*c, 1);
  EXPECT_NEAR(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1])), 0.0015f, 2e-4f);
}

// Corners as offsets from the zone outline's centroid, scaled to the zone.
struct ZoneRedessinee {
  ZonePlate z;
  t_vect2 O{};
  float s = 1;
  ZoneRedessinee() {
    t_polygone_2d& E = *z.zone->contour()->Get_polygone_projete();
    O = E.GetBaryCentre();
    float l = 0, larg = 0;
    for (const t_vect2& p : E.Items()) l = std::max(l, std::fabs(p[0] - O[0])), larg = std::max(larg, std::fabs(p[1] - O[1]));
    s = std::min(l, larg);
  }
  t_vect2 P(float x, float y) const { return {O[0] + s * x, O[1] + s * y}; }
  // Three corners left: the search switches to the outline.
  void TroisCoins() {
    t_polygone_2d& C = *z.zone->contour()->Get_coins_projete();
    while (C.Count() > 3) C.supprimer_element(C.Count() - 1);
  }
  void Contour(const std::vector<t_vect2>& points) {
    t_polygone_2d& E = *z.zone->contour()->Get_polygone_projete();
    E.vider();
    for (const t_vect2& p : points) E.Ajouter(p);
    E.Ajouter(points.front());
  }
  t_vect2 Depart(T_TypeDecoupe type) {
    auto b = std::make_unique<T_BlocScriptDecoupe>();
    b->f_typeDecoupe = type;
    t_reference_decoupe ref;
    zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
    return ref.f_point;
  }
};

bool Proche(const t_vect2& a, const t_vect2& b) { return std::fabs(a[0] - b[0]) < 1e-4f && std::fabs(a[1] - b[1]) < 1e-4f; }

TEST(ScriptReferenceContour, FewerThanFourCornersStartOnTheOutlineExceptForPatchBlocks) {
  ZoneRedessinee r;
  r.TroisCoins();
  const t_polygone_2d C = t_polygone_2d(*r.z.zone->contour()->Get_coins_projete());
  // The outline's own upper right corner, whatever corners are left.
  // No corner lies in the upper right quadrant of the flat sail; the start is the first
  // outline point there (all of them on the straight leech).
  const t_vect2 d = r.Depart(TD_PatchEtoileHD);
  EXPECT_GT(d[0], r.O[0]);
  EXPECT_GT(d[1], r.O[1]);
  bool surContour = false, coin = false;
  for (const t_vect2& k : r.z.zone->contour()->Get_polygone_projete()->Items()) surContour = surContour || Proche(k, d);
  for (const t_vect2& k : C.Items()) coin = coin || Proche(k, d);
  EXPECT_TRUE(surContour);
  EXPECT_FALSE(coin);
  // Patch blocks keep their corners.
  const t_vect2 bloc = r.Depart(TD_PatchBlocHD);
  bool estCoin = false;
  for (const t_vect2& k : C.Items()) estCoin = estCoin || Proche(k, bloc);
  EXPECT_TRUE(estCoin) << bloc[0] << " " << bloc[1];
}

TEST(ScriptReferenceContour, AFlatCornerWinsOnlyWhenEveryCandidateIsFlat) {
  // Upper right cut off: the quadrant holds a real corner R and a flat point F whose
  // outward normal is closer to the quadrant's diagonal than R's bisector.
  ZoneRedessinee r;
  r.TroisCoins();
  const t_vect2 R = r.P(0.9f, 0), F = r.P(0.3f, 0.5f);
  r.Contour({r.P(-1, 1), r.P(-1, -1), r.P(1, -1), r.P(1, -0.3f), R, F, r.P(-0.3f, 1)});
  EXPECT_TRUE(Proche(r.Depart(TD_PatchEtoileHD), R));
  // Only the flat point left in the quadrant: it is taken.
  ZoneRedessinee seul;
  seul.TroisCoins();
  const t_vect2 G = seul.P(1, -0.3f), H = seul.P(-0.3f, 1);
  const t_vect2 M{(G[0] + H[0]) / 2, (G[1] + H[1]) / 2};
  seul.Contour({seul.P(-1, 1), seul.P(-1, -1), seul.P(1, -1), G, M, H});
  EXPECT_TRUE(Proche(seul.Depart(TD_PatchEtoileHD), M));
}

}  // namespace script_recherches_rest_test
