/*
 * Checks the fallback when no Secret Service can be reached: ConnectSecretService returns null and
 * logs a single warning, while secrets() still keeps values for the session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log_hook.h"
#include "platform/secrets.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> g_warnings;
void recordWarning(const std::string& sender, const std::string& message) {
  g_warnings.push_back(sender + ": " + message);
}

TEST(Secrets, WithoutASecretServiceTheSessionStoreStaysAndAWarningIsLogged) {
  testsupport::TempFolder folder;
  folder.setEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "no-bus"));
  folder.unsetEnv("DISPLAY");
  g_warnings.clear();
  // The earlier sink is put back before the checks, since a failing ASSERT_EQ leaves the test at
  // once and would skip a later restore.
  PlatformWarningSink previous = SetPlatformWarningSink(recordWarning);

  std::unique_ptr<SecretStore> service = ConnectSecretService();

  SetPlatformWarningSink(previous);
  EXPECT_EQ(service, nullptr);
  ASSERT_EQ(g_warnings.size(), 1u);
  // rfind from position 0 can match only at the start, so a result of 0 means the message has this
  // prefix.
  EXPECT_EQ(g_warnings[0].rfind("Secrets: no Secret Service answers (", 0), 0u) << g_warnings[0];
  EXPECT_NE(g_warnings[0].find("passwords are kept for this session only"), std::string::npos);

  EXPECT_FALSE(secrets().available());
  secrets().set("Test/Secret", "s3");
  EXPECT_EQ(secrets().get("Test/Secret"), "s3");
  secrets().erase("Test/Secret");
  EXPECT_EQ(secrets().get("Test/Secret"), "");
}

}  // namespace
