// The digest the measurement app's login sends for a password.

#include <gtest/gtest.h>

#include <string>

#include "online/app_password.h"

namespace app_password_test {

TEST(AppPassword, DigestIsSha512OfTheCodePageBytesAsTyped) {
  const std::string abc = GetPasswordHash("abc");
  EXPECT_EQ(abc,
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  EXPECT_NE(GetPasswordHash("abc "), abc);
  // "é" is the single byte E9 on the code page.
  EXPECT_EQ(GetPasswordHash("\xC3\xA9"),
            "b164716d213ddec0e2dbf8f2c7cc16d673b14c7a5ce46826e10ad36abe97fdeb"
            "9a34bb379da49edf29a46f4d2b77883c97786b63d543924dad3873c43a91a1af");
  const std::string vide = GetPasswordHash("");
  EXPECT_EQ(vide.size(), 128u);
  EXPECT_EQ(vide.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace app_password_test
