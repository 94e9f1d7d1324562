// Info lists of battens, reefs, stripes, tell-tales and slides: which plan fills which
// list, the order along the outline, the record fields, the reef geodesics, the rebuild.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_listes_infos_test {

using namespace arbre_zones_fixture;
using testsupport::CoutureComptage;

// Outline segments of the sail-shaped zone: 0 leech, 1 head, 2 luff, 3 foot.
constexpr int32_t kChute = 0, kCorne = 1, kGuindant = 2, kBordure = 3;

// A plan of the flat sail whose root zone is the sail's outline: clew, aft head point,
// forward head point, tack, clew.
struct PlanVoile {
  // With a mould: the flat sail's test mould, on which geodesics are straight lines.
  std::unique_ptr<testsupport::VoileMouleTest> avecMoule;
  // Only one of the two owners is filled, depending on p_moule. The pointer voile gives the tests
  // the same access in both cases and owns nothing.
  std::unique_ptr<t_VoileSk> sansMoule;
  t_VoileSk* voile = nullptr;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* racine = nullptr;
  t_triangle T;

  explicit PlanVoile(int32_t p_type, bool p_moule = false) {
    if (p_moule) {
      avecMoule = std::make_unique<testsupport::VoileMouleTest>(testsupport::FlatSailDesign());
      voile = avecMoule->voile.get();
    } else {
      sansMoule = std::make_unique<t_VoileSk>();
      voile = sansMoule.get();
      // The skeleton has to be set before the triangle is read from it below.
      voile->Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
    }
    T = voile->skeleton()->GetTriangle();
    // A reference to the sail's own plan slot, so the assignment below installs the plan in the
    // sail. Type 1 goes to the batten plan, 7 to the finishing plan, and the other values to the
    // cutting plan.
    std::unique_ptr<t_plan_de_coupe>& emplacement = p_type == 1 ? voile->f_PlanDeLattes
                                                    : p_type == 7 ? voile->f_PlanHabillage
                                                                  : voile->f_PlanDeCoupe;
    emplacement = std::make_unique<t_plan_de_coupe>(voile, p_type);
    plan = emplacement.get();
    // The outline repeats the clew to close itself: five points make four segments. Their order
    // gives the segment numbers of the constants above, so changing one means changing the other.
    plan->f_arbre_zones =
        std::make_unique<t_arbre_zones>(Poly({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}), Indices({0, 1, 2, 3, 4}),
                                        Poly({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}), plan, nullptr, nullptr);
    racine = plan->arbre_zones();
  }

  // Takes a fraction of the luff, 0 at the tack and 1 at the forward head point. Chute and Bordure
  // take lengths instead.
  t_vect3 Guindant(float t) const { return Entre(T.amure, T.drisse, t); }
  // A height above the clew at the clew's x, so Chute(1) is expected to read back as a leech
  // position of 1.
  t_vect3 Chute(float h) const { return {T.ecoute[0], T.ecoute[1] + h, 0}; }
  // A distance from the tack towards the clew, which lies at smaller x.
  t_vect3 Bordure(float d) const { return {T.amure[0] - d, 0, 0}; }
  static t_vect3 Entre(const t_vect3& a, const t_vect3& b, float t) {
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
  }

  // Adds a straight seam whose polyline is just its two ends. p_ip1 and p_ip2 are the outline
  // segments that carry those ends; they must agree with the points, because the list order and
  // the positions in the records depend on them. The zone owns the seam and the returned pointer
  // only observes it.
  CoutureComptage* Ajouter(t_TypeCouture p_type, const t_vect3& p_debut, int32_t p_ip1, const t_vect3& p_fin,
                           int32_t p_ip2) {
    auto c = std::make_unique<CoutureComptage>(racine, p_type);
    CoutureComptage* vue = c.get();
    c->Poser(p_debut, p_ip1, p_fin, p_ip2, {p_debut, p_fin});
    racine->ajouter_couture(std::move(c));
    return vue;
  }
};

// Returns -1 for a null list, so a list that was never made can't pass for an empty one. The tests
// expect 0, which means that the list exists even in a plan that doesn't fill it.
int32_t Nb(t_liste_infosLatte* p_liste) { return p_liste ? p_liste->Count() : -1; }

// Every plan receives the same six seams, one of each type, so the counts differ only by plan
// type. The batten list reaches 2 because short and full battens share it, and reefs are listed in
// both the batten and the finishing plan.
TEST(ZonesListesInfos, OnlyTheBattensAndFinishingPlansFillTheirOwnLists) {
  for (int32_t type : {0, 1, 7}) {
    PlanVoile p(type);
    for (t_TypeCouture k : {H_Batten, H_FullBatten, H_Ris, H_BandeVisu, H_Penon, H_Slide})
      p.Ajouter(k, p.Guindant(0.3f), kGuindant, p.Chute(2), kChute);
    const bool lattes = type == 1, habillage = type == 7;
    SCOPED_TRACE(type);
    EXPECT_EQ(Nb(zone_coutures::ListeInfosLatte(*p.racine)), lattes ? 2 : 0);
    EXPECT_EQ(Nb(zone_coutures::ListeInfosRis(*p.racine)), lattes || habillage ? 1 : 0);
    EXPECT_EQ(Nb(zone_coutures::ListeInfosBandeVisu(*p.racine)), habillage ? 1 : 0);
    EXPECT_EQ(Nb(zone_coutures::ListeInfosPenons(*p.racine)), habillage ? 1 : 0);
    EXPECT_EQ(Nb(zone_coutures::ListeInfosSlides(*p.racine)), lattes ? 1 : 0);
  }
}

// The seams are added as unkeyed, upper, foot, lower, that is indices 0 to 3, and must be listed
// as 2, 3, 1, 0. Insertion order therefore can't give the expected result by chance.
TEST(ZonesListesInfos, BattensComeInOutlineOrderFootFirstThenUpTheLeechThenUnkeyed) {
  PlanVoile p(1);
  // Both ends are on the luff, so there is no foot or leech position to sort by and the batten
  // goes last, although it was added first.
  CoutureComptage* sansCle = p.Ajouter(H_Batten, p.Guindant(0.2f), kGuindant, p.Guindant(0.6f), kGuindant);
  CoutureComptage* haute = p.Ajouter(H_Batten, p.Guindant(0.5f), kGuindant, p.Chute(2.5f), kChute);
  CoutureComptage* pied = p.Ajouter(H_FullBatten, p.Bordure(2), kBordure, p.Guindant(0.1f), kGuindant);
  CoutureComptage* basse = p.Ajouter(H_Batten, p.Guindant(0.3f), kGuindant, p.Chute(1.0f), kChute);
  const t_liste_infosLatte& l = *zone_coutures::ListeInfosLatte(*p.racine);
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.get_InfoLatte(0).indiceElem, p.racine->GetIndiceCouture(pied));
  EXPECT_EQ(l.get_InfoLatte(1).indiceElem, p.racine->GetIndiceCouture(basse));
  EXPECT_EQ(l.get_InfoLatte(2).indiceElem, p.racine->GetIndiceCouture(haute));
  EXPECT_EQ(l.get_InfoLatte(3).indiceElem, p.racine->GetIndiceCouture(sansCle));

  // Luff positions in the records are lengths, while Guindant takes a fraction, so the expected
  // values are the fraction times the luff length L.
  const float L = std::hypot(p.T.drisse[0] - p.T.amure[0], p.T.drisse[1] - p.T.amure[1]);
  // The foot batten: foot position from the tack, luff position from the tack.
  EXPECT_NEAR(l.get_InfoLatte(0).PosBordureDeb, 2, 1e-4);
  EXPECT_NEAR(l.get_InfoLatte(0).PosBordureOld, 2, 1e-4);
  // A position of -1 means that the batten has no such end on that edge. Here the first end is on
  // the foot, which fills PosBordureDeb and leaves PosBordureFin at -1.
  EXPECT_EQ(l.get_InfoLatte(0).PosBordureFin, -1);
  EXPECT_NEAR(l.get_InfoLatte(0).PosGuindant, 0.1f * L, 1e-3);
  EXPECT_EQ(l.get_InfoLatte(0).PosChuteGlob, -1);
  // A leech batten: end 2 on the leech.
  EXPECT_EQ(l.get_InfoLatte(1).PosChuteDeb, -1);
  EXPECT_NEAR(l.get_InfoLatte(1).PosChuteFin, 1.0f, 1e-4);
  EXPECT_NEAR(l.get_InfoLatte(1).PosChuteGlob, 1.0f, 1e-4);
  EXPECT_NEAR(l.get_InfoLatte(1).PosGuindant, 0.3f * L, 1e-3);
  EXPECT_EQ(l.get_InfoLatte(1).PosCorne, -1);
  EXPECT_EQ(l.get_InfoLatte(1).PosBordureDeb, -1);
}

TEST(ZonesListesInfos, BattenRecordGivesWidthShortFlagAndUnsignedAnglesToTheEdges) {
  PlanVoile p(1);
  // This batten meets the leech at 3 and the full one at 6, so it becomes record 0.
  CoutureComptage* courte = p.Ajouter(H_Batten, p.Guindant(0.5f), kGuindant, p.Chute(3), kChute);
  courte->f_rayonLatte = 0.02f;
  courte->f_couleurMaillage = {10, 20, 30};
  p.Ajouter(H_FullBatten, p.Guindant(0.7f), kGuindant, p.Chute(6), kChute);
  const t_liste_infosLatte& l = *zone_coutures::ListeInfosLatte(*p.racine);
  ASSERT_EQ(l.Count(), 2);
  const t_infoLatte& i = l.get_InfoLatte(0);
  // The seam stores a half width: 0.02 gives a batten 0.04 wide.
  EXPECT_FLOAT_EQ(i.largeur, 0.04f);
  EXPECT_TRUE(i.isShortBatten);
  EXPECT_FALSE(l.get_InfoLatte(1).isShortBatten);
  EXPECT_EQ(i.Couleur, (t_coulRGB{10, 20, 30}));
  EXPECT_EQ(i.NbOeillet, 0);
  EXPECT_EQ(i.longueur2, 0);
  EXPECT_EQ(i.infosAdditionnelles, "");
  const t_vect3 a = p.Guindant(0.5f), b = p.Chute(3);
  const double d[2] = {b[0] - a[0], b[1] - a[1]};
  // The arc cosine gives an angle from 0 to 180 degrees without a sign. The direction of the edge
  // still matters: swapping u0 and u1 turns an angle of 100 into 80, so the calls below must keep
  // the order in which each edge is measured.
  const auto angle = [&](const t_vect3& u0, const t_vect3& u1) {
    const double u[2] = {u1[0] - u0[0], u1[1] - u0[1]};
    return std::acos((d[0] * u[0] + d[1] * u[1]) / std::hypot(d[0], d[1]) / std::hypot(u[0], u[1])) * 180 /
           std::numbers::pi;
  };
  EXPECT_NEAR(i.AngleGuindant, angle(p.T.amure, p.T.drisse), 0.01);
  EXPECT_NEAR(i.AngleBordure, angle(p.T.amure, p.T.ecoute), 0.01);
  EXPECT_NEAR(i.AngleChute, angle(p.T.ecoute, p.T.corne), 0.01);
  EXPECT_NEAR(i.AngleCorne, angle(p.T.drisse, p.T.corne), 0.01);
  // The seam runs aft from the luff: more than a right angle to the luff direction.
  EXPECT_GT(i.AngleGuindant, 90);
}

// The 300-character identifier must come back as its first 255 characters, and the short one
// unchanged.
TEST(ZonesListesInfos, SlidesKeepTheirCurveIdentifierCutTo255Characters) {
  PlanVoile p(1);
  // Both ends are the same point, which is why the record's length is 0 further down.
  CoutureComptage* s = p.Ajouter(H_Slide, p.Guindant(0.5f), kGuindant, p.Guindant(0.5f), kGuindant);
  s->f_CurveID = std::string(300, 'x');
  CoutureComptage* t = p.Ajouter(H_Slide, p.Guindant(0.8f), kGuindant, p.Guindant(0.8f), kGuindant);
  t->f_CurveID = "S2";
  const t_liste_infosLatte& l = *zone_coutures::ListeInfosSlides(*p.racine);
  ASSERT_EQ(l.Count(), 2);
  // Slides have no key: list order.
  EXPECT_EQ(l.get_InfoLatte(0).infosAdditionnelles, std::string(255, 'x'));
  EXPECT_EQ(l.get_InfoLatte(1).infosAdditionnelles, "S2");
  EXPECT_EQ(l.get_InfoLatte(0).longueur, 0);
  // A slide has no width, and the record says so with -1, not 0.
  EXPECT_EQ(l.get_InfoLatte(0).largeur, -1);
}

TEST(ZonesListesInfos, StripeAndTellTaleRecordsTakeTheirSeamSettings) {
  PlanVoile p(7);
  CoutureComptage* bande = p.Ajouter(H_BandeVisu, p.Guindant(0.5f), kGuindant, p.Chute(5), kChute);
  bande->f_recouvrement = 0.07f;
  // The same seam field ends up in different record fields by type: on a stripe f_NbPenons becomes
  // typeBV, on a tell-tale seam it becomes NbOeillet.
  bande->f_NbPenons = 3;
  CoutureComptage* penon = p.Ajouter(H_Penon, p.Guindant(0.4f), kGuindant, p.Chute(4), kChute);
  penon->f_NbPenons = 4;
  penon->f_espacementPenons = 0.25f;
  CoutureComptage* ris = p.Ajouter(H_Ris, p.Guindant(0.3f), kGuindant, p.Chute(3), kChute);
  // A reef fills NbOeillet and Offset from its own eyelet fields, although the record fields are
  // the ones the tell-tales use.
  ris->f_NbOeilletsRis = 5;
  ris->f_OffsetOeilletRisVert = 0.15f;

  const t_infoLatte& b = zone_coutures::ListeInfosBandeVisu(*p.racine)->get_InfoLatte(0);
  EXPECT_FLOAT_EQ(b.largeur, 0.07f);
  EXPECT_EQ(b.typeBV, 3);
  EXPECT_FALSE(b.isShortBatten);
  const t_infoLatte& t = zone_coutures::ListeInfosPenons(*p.racine)->get_InfoLatte(0);
  EXPECT_EQ(t.NbOeillet, 4);
  EXPECT_FLOAT_EQ(t.Offset, 0.25f);
  EXPECT_EQ(t.largeur, -1);
  const t_infoLatte& r = zone_coutures::ListeInfosRis(*p.racine)->get_InfoLatte(0);
  EXPECT_EQ(r.NbOeillet, 5);
  EXPECT_FLOAT_EQ(r.Offset, 0.15f);
  EXPECT_EQ(r.largeur, -1);
  // The index refers to the zone's seams, not to this list: the reef is the third seam added, yet
  // it is record 0 here.
  EXPECT_EQ(r.indiceElem, 2);
  // Without a mould no geodesic is traced.
  EXPECT_EQ(r.DistGeoReefClewHeadFwd, 0);
  EXPECT_EQ(r.DistGeoReefTackHeadFwd, 0);
}

// Each end of the reef has its distance to the forward head point stored under the lower corner it
// is nearer to. End A on the leech fills the clew field and end B on the luff the tack field,
// whichever end the seam starts from.
TEST(ZonesListesInfos, ReefGeodesicToTheHeadGoesToTheFieldOfTheNearerLowerCorner) {
  PlanVoile p(7, /*p_moule=*/true);
  // First end on the leech near the clew, last end on the luff nearer the tack.
  const t_vect3 A = p.Chute(6), B = p.Guindant(0.5f);
  p.Ajouter(H_Ris, A, kChute, B, kGuindant);
  const t_infoLatte& r = zone_coutures::ListeInfosRis(*p.racine)->get_InfoLatte(0);
  const auto distance = [](const t_vect3& u, const t_vect3& v) { return std::hypot(u[0] - v[0], u[1] - v[1]); };
  // The flat sail: geodesics are straight lines.
  EXPECT_NEAR(r.DistGeoReefClewHeadFwd, distance(A, p.T.drisse), 0.02);
  EXPECT_NEAR(r.DistGeoReefTackHeadFwd, distance(B, p.T.drisse), 0.02);
}

TEST(ZonesListesInfos, InvalidatingTheZoneRebuildsTheListsOnTheirNextRead) {
  PlanVoile p(1);
  p.Ajouter(H_Batten, p.Guindant(0.5f), kGuindant, p.Chute(3), kChute);
  // This first read builds the list with one batten.
  t_liste_infosLatte* avant = zone_coutures::ListeInfosLatte(*p.racine);
  EXPECT_EQ(avant->Count(), 1);
  p.Ajouter(H_Batten, p.Guindant(0.6f), kGuindant, p.Chute(4), kChute);
  // Kept until invalidated.
  p.racine->f_donneesCoutures.f_ListeInfosLatte_ok = true;
  EXPECT_EQ(zone_coutures::ListeInfosLatte(*p.racine)->Count(), 1);
  // Invalidating only clears the flag. The next read rebuilds the list, finds both battens and
  // sets the flag again.
  p.racine->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_FALSE(p.racine->f_donneesCoutures.f_ListeInfosLatte_ok);
  EXPECT_EQ(zone_coutures::ListeInfosLatte(*p.racine)->Count(), 2);
  EXPECT_TRUE(p.racine->f_donneesCoutures.f_ListeInfosLatte_ok);
}

}  // namespace zones_listes_infos_test
