// The rig includes only the folders below it: the placement library and the DES text
// compiler among them, for the boat.

#include "support/include_check.h"

namespace layering_test {

TEST(RigLayer, IncludesOnlyTheFoldersBelow) {
  testsupport::ExpectIncludesOnly("rig",
                                  {"foundation/", "geometry/", "platform/", "config/", "files/dxf/", "scene/",
                                   "structure/model/", "sail/", "rig/", "files/des/"},
                                  {});
}

}  // namespace layering_test
