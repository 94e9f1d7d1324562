// The app records sit below the measurement sheets that use them: they name nothing of
// the online services, the sheets or the windows.

#include "support/include_check.h"

TEST(AppRecordsLayer, IncludesNothingAboveItsLevel) {
  testsupport::ExpectIncludesOnly("app_records", {"app_records/", "foundation/", "platform/"});
}
