// The sail element as the owner of a skeleton.

#include <gtest/gtest.h>

#include "sail/element/ke_voileSk.h"
#include "support/sail_fixtures.h"

namespace voile_test {

using namespace testsupport;

TEST(VoileSk, IsASailElementOwningItsSkeleton) {
  t_VoileSk voile;
  EXPECT_EQ(voile.GetGenreElt(), VOILE);
  EXPECT_EQ(int(voile.GetGenreElt()), 22);
  EXPECT_EQ(voile.f_genre, "VOILE");
  EXPECT_EQ(voile.skeleton(), nullptr);

  voile.Setskeleton(LoadSkeleton(CamberedSailStream(), kFarFutureStamp, rtSingle, &voile));
  ASSERT_NE(voile.skeleton(), nullptr);
  EXPECT_EQ(voile.skeleton()->parent(), &voile);
  EXPECT_EQ(voile.skeleton()->NbSectionsDeControle(), 2);

  t_skeleton* actuel = voile.skeleton();
  // This second owner of the same pointer is harmless only because Setskeleton recognises the
  // skeleton it already holds; deleting the old one first would leave the sail with a freed
  // object.
  voile.Setskeleton(std::unique_ptr<t_skeleton>(actuel));  // the skeleton it holds stays
  EXPECT_EQ(voile.skeleton(), actuel);
  // A different skeleton does replace the held one: the control sections drop from 2 to 0.
  voile.Setskeleton(LoadSkeleton(FlatSailStream()));
  EXPECT_EQ(voile.skeleton()->NbSectionsDeControle(), 0);
}

}  // namespace voile_test
