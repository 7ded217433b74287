// The netplay password is never in the file's bytes in the clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "config_test_util.h"
#include "drivers/common/settings/settings.h"

using namespace config_test;

namespace {

// A stand-in for the platform's protection: reversible, and the secret's bytes do not appear.
int32_t Scramble(const uint8_t* data, uint32_t length, uint8_t** out, uint32_t* outLength) {
  *out = static_cast<uint8_t*>(std::malloc(length + 1));
  // Reverses the bytes and flips the same bits in each, so a second run restores the input: "ab"
  // becomes the flipped b and a, then "ab" again. That is why one function can serve as both
  // hooks.
  for (uint32_t i = 0; i < length; i++) (*out)[i] = data[length - 1 - i] ^ 0x5A;
  *outLength = length;
  return 1;
}

class ConfigPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    ConfigProtectHook = Scramble;
    ConfigUnprotectHook = Scramble;
  }
  // The hooks are globals, so they are cleared to keep other tests from using this protection.
  void TearDown() override {
    ResetSettings();
    ConfigProtectHook = nullptr;
    ConfigUnprotectHook = nullptr;
  }
};

TEST_F(ConfigPassword, StoredProtectedAndReloaded) {
  NetPassword = strdup("hunter2secret");
  std::string path = Path("password.cfg");
  ASSERT_EQ(WriteMainConfig(path.c_str()), 1);
  EXPECT_EQ(ReadFile(path).find("hunter2secret"), std::string::npos);
  // Drops the password from memory, so the one compared below must come from the file.
  ResetSettings();
  ReadMainConfig(path.c_str());
  ASSERT_NE(NetPassword, nullptr);
  EXPECT_STREQ(NetPassword, "hunter2secret");
}

TEST_F(ConfigPassword, OldClearTextIsReadAndRewrittenProtected) {
  std::string path = Path("old.cfg");
  // The record holds the seven letters and their NUL without protection, while both hooks are
  // installed. Reading must therefore accept a value that was never protected.
  WriteFile(path, Record("netpassword", std::string("letmein\0", 8)));
  ReadMainConfig(path.c_str());
  ASSERT_NE(NetPassword, nullptr);
  EXPECT_STREQ(NetPassword, "letmein");
  ASSERT_EQ(WriteMainConfig(path.c_str()), 1);
  EXPECT_EQ(ReadFile(path).find("letmein"), std::string::npos);
  ResetSettings();
  ReadMainConfig(path.c_str());
  ASSERT_NE(NetPassword, nullptr);
  EXPECT_STREQ(NetPassword, "letmein");
}

TEST_F(ConfigPassword, WithoutProtectionNothingIsStored) {
  ConfigProtectHook = nullptr;
  NetPassword = strdup("hunter2secret");
  std::string path = Path("unprotected.cfg");
  ASSERT_EQ(WriteMainConfig(path.c_str()), 1);
  EXPECT_EQ(ReadFile(path).find("hunter2secret"), std::string::npos);
  // The count equals that of a file of defaults, so the password's record is left out altogether,
  // not written empty, and the write still succeeds.
  EXPECT_EQ(ParseRecords(ReadFile(path)).size(), 58u);
}

}  // namespace
