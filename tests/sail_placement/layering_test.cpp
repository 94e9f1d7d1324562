// The placement library sits below the rig and the file formats: its sources include
// nothing above the scene but the sail's corner record, which the sail geometries share.

#include "support/include_check.h"

TEST(PlacementLayer, IncludesNothingAboveTheScene) {
  testsupport::ExpectIncludesOnly("sail_placement",
                                  {"foundation/", "geometry/", "platform/", "scene/", "sail_placement/",
                                   "sail/shape/triangle_voile.h"});
}
