// The segment list of a camber line's mesh.

#include <gtest/gtest.h>

#include "geometry/ke_profil_aero.h"
#include "platform/exceptions.h"

TEST(SegmentList, GivesCopiesOfItsRecordsAndRefusesIndicesOutside) {
  t_liste_segments list;
  t_Segment s;
  s.Pt1 = {0, 0};
  s.Pt2 = {1, 0};
  s.milieu = {0.5f, 0};
  s.Normale = {0, 1};
  s.Longueur = 1;
  EXPECT_EQ(list.ajouter(s), 0);

  // The returned record is a copy, so changing its length and end point leaves the stored one at
  // length 1 and end (1, 0).
  t_Segment copy = list.get_element(0);
  copy.Longueur = 7;
  copy.Pt2 = {9, 9};
  EXPECT_EQ(list.get_element(0).Longueur, 1.0f);
  EXPECT_EQ(list.element(0).Pt2, (t_vect2{1, 0}));

  // With one record stored, index 0 alone is valid.
  EXPECT_THROW(list.get_element(1), EListError);
  EXPECT_THROW(list.get_element(-1), EListError);
  list.vider();
  EXPECT_EQ(list.Count(), 0);
}
