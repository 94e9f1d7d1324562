// The production-details library lies below the sail: it includes nothing from above and
// no Qt header.

#include "support/include_check.h"

TEST(ProductionDetailsLayering, IncludesNothingFromAbove) {
  testsupport::ExpectIncludesOnly("report/details",
                                  {"report/details/", "foundation/", "platform/", "geometry/", "config/",
                                   "files/dxf/", "files/container/", "scene/", "structure/model/"});
}
