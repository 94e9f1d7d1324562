// The production-details library lies below the sail: it includes nothing from above and
// no Qt header.

#include "support/include_check.h"

TEST(ProductionDetailsLayering, IncludesNothingFromAbove) {
  testsupport::ExpectIncludesOnly("production_details",
                                  {"production_details/", "foundation/", "platform/", "geometry/", "config/",
                                   "formats/dxf/", "formats/container/", "scene/", "structural_model/"});
}
