#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/machine.h"
#include "support/temp_folder.h"

using testsupport::TempFolder;

TEST(Machine, ConnectedOnlyThroughAnInterfaceThatIsUpWithAnAddress) {
  struct Case {
    const char* what;
    std::vector<NetworkInterfaceState> interfaces;
    bool connected;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"loopback only", {{"lo", true, true, true}}, false},
      {"link down", {{"lo", true, true, true}, {"eth0", false, false, true}}, false},
      {"up without address", {{"eth0", true, false, false}}, false},
      {"up with address", {{"lo", true, true, true}, {"wlan0", true, false, true}}, true},
  };
  for (const Case& c : cases) {
    uint32_t flags = 0xFF;
    EXPECT_EQ(ConnectedThrough(c.interfaces, flags), c.connected) << c.what;
    EXPECT_EQ(flags, c.connected ? kConnectionLan : 0u) << c.what;
  }
}

TEST(Machine, InterfaceListHasTheLoopback) {
  bool loopback = false;
  for (const auto& i : ListNetworkInterfaces()) loopback = loopback || i.loopback;
  EXPECT_TRUE(loopback);
}

TEST(Machine, HostNameIsGethostname) {
  char buffer[256] = {};
  ASSERT_EQ(::gethostname(buffer, sizeof buffer - 1), 0);
  EXPECT_EQ(HostName(), buffer);
}

TEST(Machine, IdentityJoinsTheSystemNameAndTheMachineId) {
  TempFolder folder;
  std::string pretty = folder.write("os1", "NAME=\"Plain\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
  std::string bare = folder.write("os2", "ID=x\nNAME=Some\\ OS  \n");
  std::string quoted = folder.write("os3", "PRETTY_NAME='Single quoted'\n");
  std::string id = folder.write("id", "  3d1219c7c4c5404aaa1f6d2a48adfda4 \nsecond line\n");
  std::string missing = folder / "missing";
  EXPECT_EQ(OperatingSystemIdentity(pretty, id), "Debian GNU/Linux 12 (bookworm) 3d1219c7c4c5404aaa1f6d2a48adfda4");
  EXPECT_EQ(OperatingSystemIdentity(bare, id), "Some\\ OS 3d1219c7c4c5404aaa1f6d2a48adfda4");
  EXPECT_EQ(OperatingSystemIdentity(quoted, missing), "Single quoted ");
  EXPECT_EQ(OperatingSystemIdentity(missing, id), " 3d1219c7c4c5404aaa1f6d2a48adfda4");
  EXPECT_EQ(OperatingSystemIdentity(missing, missing), "");
  // The same text on every call.
  EXPECT_EQ(OperatingSystemIdentity(), OperatingSystemIdentity());
}
