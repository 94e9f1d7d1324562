// The rig includes only the folders below it, and not the placement library.

#include "support/include_check.h"

// Each test file keeps its helpers in its own namespace: the files of a folder are
// compiled together in batches.
namespace layering_test {  // unity-local namespace

TEST(RigLayer, IncludesOnlyTheFoldersBelow) {
  testsupport::ExpectIncludesOnly("rig",
                                  {"foundation/", "geometry/", "platform/", "config/", "files/dxf/", "scene/",
                                   "structure/model/", "sail/", "rig/"},
                                  {"rig/placement/"});
}

}  // namespace layering_test
