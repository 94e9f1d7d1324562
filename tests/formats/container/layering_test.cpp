// The container sits below the scene and the sail, which use it: it names none of their classes.

#include "support/include_check.h"

namespace container_layering_test {

TEST(ContainerLayer, IncludesNothingAboveItsLevel) {
  testsupport::ExpectIncludesOnly("files/container", {"foundation/", "platform/", "config/", "files/container/"});
}

}  // namespace container_layering_test
