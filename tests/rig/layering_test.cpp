// The rig includes only the folders below it: the placement library and the DES text
// compiler among them, for the boat.

#include "support/include_check.h"

namespace layering_test {

TEST(RigLayer, IncludesOnlyTheFoldersBelow) {
  testsupport::ExpectIncludesOnly("rig",
                                  {"foundation/", "geometry/", "platform/", "config/", "formats/dxf/", "scene/",
                                   "structural_model/", "sail/", "rig/", "des_compiler/"},
                                  {});
}

}  // namespace layering_test
