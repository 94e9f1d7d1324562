// Numbered names of the batten tubes, slide cubes and tell-tale cubes: their place among
// the zone's battens, in the zone's slide list and in its tell-tale list.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/elt3d_complexe.h"
#include "scene/element3d.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"
#include "sail/seams/zone_plate_fixture.h"

namespace couture_affichage_noms_test {

using SailZone = zone_plate_fixture::ZonePlate;

// Lays seams of the given kinds across the zone (heights spread from 0.2 to 0.8), in order.
std::vector<t_couture*> Poser(SailZone& z, const std::vector<t_TypeCouture>& p_types) {
  std::vector<t_couture*> poses;
  for (size_t k = 0; k < p_types.size(); ++k) {
    auto c = z.Couture(0.2f + 0.6f * float(k) / float(p_types.size()), p_types[k]);
    c->f_rayonLatte = 0.01f;
    c->f_NbPenons = 2;
    c->f_DistPremierPenon = 0.1f;
    c->f_espacementPenons = 0.1f;
    poses.push_back(c.get());
    z.zone->ajouter_couture(std::move(c));
  }
  return poses;
}

// The identifiers of the children of the composite one display call appends.
std::vector<std::string> Noms(t_couture& c, int32_t p_plan) {
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(c, M, p_plan);
  std::vector<std::string> noms;
  if (M.NbEnfants() == 0) return noms;
  auto* m = dynamic_cast<t_elt3d_complexe*>(M.Enfant(M.NbEnfants() - 1));
  if (!m) return noms;
  for (int32_t i = 0; i < m->NbEnfants(); ++i) noms.push_back(m->Enfant(i)->f_identificateur);
  return noms;
}

TEST(NomsAffichage, BattensAreNumberedByTheirPlaceAmongTheZoneBattens) {
  SailZone z(1);
  // A slide and a plain seam between the battens do not count.
  const auto c = Poser(z, {H_Slide, H_Batten, H_Null, H_FullBatten, H_Batten});
  const std::vector<std::pair<int, std::string>> attendus = {{1, "Batten_1"}, {3, "Batten_2"}, {4, "Batten_3"}};
  for (const auto& [indice, nom] : attendus) {
    const auto noms = Noms(*c[size_t(indice)], 1);
    ASSERT_FALSE(noms.empty()) << nom;
    EXPECT_EQ(noms[0], nom);
  }
}

TEST(NomsAffichage, BattenOutsideItsZoneListHasNoNumber) {
  SailZone z(1);
  Poser(z, {H_Batten});
  auto seule = z.Couture(0.5f, H_Batten);
  seule->f_rayonLatte = 0.01f;
  const auto noms = Noms(*seule, 1);
  ASSERT_FALSE(noms.empty());
  EXPECT_EQ(noms[0], "");
}

TEST(NomsAffichage, SlidesAreNumberedByTheirPlaceInTheSlideList) {
  SailZone z(1);
  // The batten ahead of the slides shifts their seam indices, not their list places.
  const auto c = Poser(z, {H_Batten, H_Slide, H_Null, H_Slide});
  EXPECT_EQ(Noms(*c[1], 1), std::vector<std::string>{"Slide_1"});
  EXPECT_EQ(Noms(*c[3], 1), std::vector<std::string>{"Slide_2"});
  // A slide the zone does not hold is unlisted.
  auto seule = z.Couture(0.5f, H_Slide);
  EXPECT_EQ(Noms(*seule, 1), std::vector<std::string>{"Slide_0"});
}

TEST(NomsAffichage, TellTalesAreNumberedByLineThenPosition) {
  SailZone z(7);
  const auto c = Poser(z, {H_Null, H_Penon, H_Penon});
  EXPECT_EQ(Noms(*c[1], 7), (std::vector<std::string>{"TellTale_1_1", "TellTale_1_2"}));
  EXPECT_EQ(Noms(*c[2], 7), (std::vector<std::string>{"TellTale_2_1", "TellTale_2_2"}));
  auto seule = z.Couture(0.5f, H_Penon);
  seule->f_NbPenons = 1;
  seule->f_DistPremierPenon = 0.1f;
  EXPECT_EQ(Noms(*seule, 7), std::vector<std::string>{"TellTale_0_1"});
}

}  // namespace couture_affichage_noms_test
