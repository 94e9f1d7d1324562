// The DES library names no class of the rig, the structural results or anything above.

#include "support/include_check.h"

TEST(DesLayer, IncludesNothingAboveItsLevel) {
  testsupport::ExpectIncludesOnly("des_compiler", {"foundation/", "geometry/", "platform/", "config/", "scene/", "sail/",
                                                "formats/container/", "des_compiler/"});
}
