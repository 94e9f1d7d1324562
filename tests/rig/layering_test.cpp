// The rig includes only the folders below it, and not the placement library.

#include "support/include_check.h"

namespace layering_test {

TEST(RigLayer, IncludesOnlyTheFoldersBelow) {
  testsupport::ExpectIncludesOnly("rig",
                                  {"foundation/", "geometry/", "platform/", "config/", "files/dxf/", "scene/",
                                   "structure/model/", "sail/", "rig/"},
                                  {"rig/placement/"});
}

}  // namespace layering_test
