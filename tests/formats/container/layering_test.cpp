// The container sits below the scene and the sail, which use it: it names none of their classes.

#include "support/include_check.h"

namespace container_layering_test {

TEST(ContainerLayer, IncludesNothingAboveItsLevel) {
  testsupport::ExpectIncludesOnly("formats/container", {"foundation/", "platform/", "config/", "formats/container/"});
}

}  // namespace container_layering_test
