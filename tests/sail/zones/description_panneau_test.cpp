// Piece descriptions of the production report: corner geometry from a flat outline and
// the per-fabric counts and areas of the list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "sail/zones/description_panneau.h"

namespace description_panneau_test {

// Passes flat outlines to DefinirGeometrie and compares the corners, the distances between them
// and the runs of points joining them, then checks how a list of pieces adds up counts and areas
// per fabric. Closed outlines repeat their first point at the end. Liste builds a fresh list for
// each test, so replacing or removing pieces in one leaves the others unaffected.
t_polygone_2d Poly(const std::vector<t_vect2>& p_points) {
  t_polygone_2d p;
  for (const t_vect2& v : p_points) p.ajouter(v);
  return p;
}

std::vector<t_vect2> Points(const t_polygone_2d& p) { return p.Items(); }

TEST(DefinirGeometrie, AClosedRectangleGivesFourCornersSixDistancesAndFourRunsOfTwoPoints) {
  t_descriptionPanneau d;
  // Five points go in but four corners come out, as the closing duplicate is not counted again.
  d.DefinirGeometrie(Poly({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}));
  EXPECT_EQ(Points(d.coins), (std::vector<t_vect2>{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
  // (0,1), (0,2), (0,3), (1,2), (1,3), (2,3)
  EXPECT_EQ(d.distancesCoins.Items(), (std::vector<float>{4, 5, 3, 3, 5, 4}));
  ASSERT_EQ(d.rondsEntreCoins.Count(), 4);
  // Each run includes the corners at both its ends, so neighbouring runs share a point and the
  // last one returns to the first corner.
  const std::vector<std::vector<t_vect2>> ronds{
      {{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}, {{4, 3}, {0, 3}}, {{0, 3}, {0, 0}}};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Points(*d.rondsEntreCoins.get_element(i)), ronds[size_t(i)]) << i;
}

TEST(DefinirGeometrie, RunsWalkPastTheClosingPointAndSkipIt) {
  // Point 0 lies mid-side: the corners are 1, 3, 4 and 5, and the run from the last one
  // goes 5, 0, 1 without the closing duplicate.
  t_descriptionPanneau d;
  d.DefinirGeometrie(Poly({{1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 0}, {1, 0}}));
  EXPECT_EQ(Points(d.coins), (std::vector<t_vect2>{{2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  ASSERT_EQ(d.rondsEntreCoins.Count(), 4);
  // Point 2 at (2, 1) lies on a straight side: with no turn it is not a corner, but it stays in
  // the run between corners 1 and 3.
  EXPECT_EQ(Points(*d.rondsEntreCoins.get_element(0)), (std::vector<t_vect2>{{2, 0}, {2, 1}, {2, 2}}));
  EXPECT_EQ(Points(*d.rondsEntreCoins.get_element(3)), (std::vector<t_vect2>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(d.distancesCoins.Count(), 6);
}

TEST(DefinirGeometrie, ACircleLikeOutlineGivesNoCornerAndOneRunEqualToTheOutline) {
  // 40 sides: each turn is 9 degrees, under the 11.25-degree threshold.
  t_polygone_2d cercle;
  // 41 points include the closing one, which makes 40 sides of 360 / 40 = 9 degrees each.
  cercle.RemplirEllipse(41, 2, 2);
  t_descriptionPanneau d;
  d.distancesCoins.Ajouter(7);  // stale values are replaced
  d.DefinirGeometrie(cercle);
  EXPECT_EQ(d.coins.Count(), 0);
  EXPECT_EQ(d.distancesCoins.Count(), 0);
  ASSERT_EQ(d.rondsEntreCoins.Count(), 1);
  // With no corner to cut at, the single run keeps the closing point too.
  EXPECT_EQ(Points(*d.rondsEntreCoins.get_element(0)), Points(cercle));
}

TEST(DefinirGeometrie, EightSidesTurnPastTheThresholdAndGiveEightCorners) {
  t_polygone_2d octogone;
  octogone.RemplirEllipse(9, 1, 1);
  t_descriptionPanneau d;
  d.DefinirGeometrie(octogone);
  EXPECT_EQ(d.coins.Count(), 8);
  // Every pair of corners is stored once: 8 * 7 / 2 = 28. The eight turns are 45 degrees each.
  EXPECT_EQ(d.distancesCoins.Count(), 28);
  EXPECT_EQ(d.rondsEntreCoins.Count(), 8);
}

// The area is that of one copy; the totals multiply it by the quantity.
std::unique_ptr<t_descriptionPanneau> Piece(const std::string& p_groupe, float p_surface, int32_t p_quantite) {
  auto d = std::make_unique<t_descriptionPanneau>();
  d->groupTissu = p_groupe;
  d->Surface = p_surface;
  d->quantitePanneau = p_quantite;
  return d;
}

t_ListeDescriptionsPanneaux Liste() {
  t_ListeDescriptionsPanneaux l;
  l.ajouter(Piece("Dacron", 2, 1));
  l.ajouter(Piece("", 3, 2));
  l.ajouter(Piece("DACRON", 1.5f, 2));
  l.ajouter(Piece("Mylar", 4, 1));
  return l;
}

TEST(ListeDescriptionsPanneaux, SurfaceTotaleCountsQuantitiesAndSkipsPiecesWithoutGroupWhenAsked) {
  const t_ListeDescriptionsPanneaux l = Liste();
  // Area times quantity gives 2 * 1 + 3 * 2 + 1.5 * 2 + 4 * 1 = 15. The second piece accounts for
  // the 6 missing from the next total, 9.
  EXPECT_FLOAT_EQ(l.SurfaceTotale(false), 2 + 6 + 3 + 4);
  EXPECT_FLOAT_EQ(l.SurfaceTotale(true), 2 + 3 + 4);
  EXPECT_FLOAT_EQ(t_ListeDescriptionsPanneaux().SurfaceTotale(false), 0);
}

TEST(ListeDescriptionsPanneaux, GetNbAndAreaTissuMatchesGroupsWhateverTheirCase) {
  const t_ListeDescriptionsPanneaux l = Liste();
  struct Cas {
    std::string nom;
    int32_t nb;
    float aire;
  };
  // The count adds quantities, not list entries: the two Dacron spellings give 1 + 2 = 3 pieces
  // and 2 + 3 = 5 of area.
  const Cas cas[] = {{"dacron", 3, 5}, {"Dacron", 3, 5}, {"mYLAR", 1, 4}, {"Kevlar", 0, 0}, {"", 2, 6}};
  for (const Cas& c : cas) {
    // Starting from -1 proves that an unmatched group such as Kevlar has zeros written to both
    // outputs.
    int32_t nb = -1;
    float aire = -1;
    l.getNbAndAreaTissu(c.nom, nb, aire);
    EXPECT_EQ(nb, c.nb) << c.nom;
    EXPECT_FLOAT_EQ(aire, c.aire) << c.nom;
  }
}

TEST(ListeDescriptionsPanneaux, SetReplacesBelowTheCountAndAppendsPastIt) {
  t_ListeDescriptionsPanneaux l = Liste();
  l.set_descriptionPanneau(1, Piece("Nylon", 1, 1));
  // Index 9 is past the four pieces, so the new one lands at index 4 with no gap.
  l.set_descriptionPanneau(9, Piece("Aramid", 1, 1));
  ASSERT_EQ(l.Count(), 5);
  EXPECT_EQ(l.get_descriptionPanneau(1)->groupTissu, "Nylon");
  EXPECT_EQ(l.get_descriptionPanneau(4)->groupTissu, "Aramid");
  // Removal shifts the later pieces down by one: Nylon moves from 1 to 0, and index 4 no longer
  // exists.
  l.supprimer(0);
  EXPECT_EQ(l.get_descriptionPanneau(0)->groupTissu, "Nylon");
  EXPECT_THROW(l.get_descriptionPanneau(4), EListError);
  // A negative index is refused, unlike one past the end, which appends.
  EXPECT_THROW(l.set_descriptionPanneau(-1, Piece("", 1, 1)), EListError);
}

TEST(DescriptionPanneau, StartsEmptyWithOneCopy) {
  const t_descriptionPanneau d;
  EXPECT_TRUE(d.nomPanneau.empty());
  // The default is 1 rather than 0, since totals multiply by the quantity and a piece at 0 would
  // add nothing.
  EXPECT_EQ(d.quantitePanneau, 1);
  EXPECT_FALSE(d.flipPanneau);
  EXPECT_EQ(d.Surface, 0);
  EXPECT_EQ(d.postProcessInfo_RecutParamsRef, 0);
  EXPECT_EQ(d.coins.Count(), 0);
  EXPECT_EQ(d.rondsEntreCoins.Count(), 0);
}

}  // namespace description_panneau_test
