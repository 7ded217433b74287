// Command-line switches: every argument is matched, values included; the last is the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/common/settings/command_line.h"
#include "drivers/common/settings/settings.h"

namespace {

// Turns argument lists into a writable argv and runs the parsers over them, then compares the
// returned game and the settings that the switches changed. The argument strings live in static
// storage, because the returned pointer may point into them and is read after the helper has
// returned; the next call replaces them. The settings are globals as well, so they are reset
// around each fixture test and again before each table row. The last test uses its own option
// tables and local variables instead of the settings.
const char* Parse(std::vector<std::string> args) {
  static std::vector<std::string> storage;
  static std::vector<char*> argv;
  storage = std::move(args);
  // The program name takes index 0, so the empty row still passes an argc of 1 and expects a null
  // game.
  storage.insert(storage.begin(), "zelvar.exe");
  argv.clear();
  // Pointers are taken only once the vector is complete, since an insertion can move the strings
  // and leave earlier pointers dangling.
  for (std::string& s : storage) argv.push_back(s.data());
  return ParseCommandLine(int(argv.size()), argv.data());
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
};

TEST_F(CommandLine, Table) {
  struct Case {
    std::vector<std::string> args;
    const char* game;
    int32_t pal;
    int32_t eoptions;
    int32_t sicon;
  };
  const int32_t defaults = EOPT_RUN_IN_BACKGROUND | EOPT_FORCE_INTEGRAL_SCALE;
  const Case cases[] = {
      {{}, nullptr, 0, defaults, 1},
      {{"C:\\games\\a b.nes"}, "C:\\games\\a b.nes", 0, defaults, 1},
      {{"-pal", "1", "g"}, "g", 1, defaults, 1},
      {{"g", "-pal"}, "-pal", 0, defaults, 1},
      {{"-pal", "g"}, "g", 0, defaults, 1},  // the switch has no value
      {{"-no8lim", "0", "g"}, "g", 0, defaults, 1},
      {{"-no8lim", "1", "-clipsides", "7", "g"}, "g", 0, defaults | EOPT_NO_SPRITE_LIMIT | EOPT_CLIP_SIDES, 1},
      {{"-nothrottle", "x", "g"}, "g", 0, defaults, 1},  // not a number: cleared
      {{"-noicon", "0", "g"}, "g", 0, defaults, 0},
      // A value equal to a switch name is applied as that switch too: "-noicon" takes
      // "-pal" as its value (0), and "-pal" then takes "1".
      {{"-noicon", "-pal", "1", "g"}, "g", 1, defaults, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    ResetSettings();
    // Rows that begin with "-no8lim" and have more arguments start with the bit set, so the "0"
    // row proves that the switch clears it. The size test comes first because the first row has no
    // element 0.
    EmuOptions = defaults | EOPT_NO_SPRITE_LIMIT * (c.args.size() > 1 && c.args[0] == "-no8lim");
    const char* game = Parse(c.args);
    if (c.game)
      EXPECT_STREQ(game, c.game);
    else
      EXPECT_EQ(game, nullptr);
    EXPECT_EQ(PalSetting, c.pal);
    EXPECT_EQ(EmuOptions, c.eoptions);
    EXPECT_EQ(StatusIcon, c.sicon);
  }
}

// The unknown switches and their values are passed over without an error, and both device settings
// keep their defaults of 1 and 0.
TEST_F(CommandLine, InputDeviceSwitchesAreNotRecognised) {
  const char* game = Parse({"-input1", "zapper", "-fcexp", "fkb", "g"});
  EXPECT_STREQ(game, "g");
  EXPECT_EQ(UserInputDevices[0], 1);
  EXPECT_EQ(UserInputDevices[2], 0);
}

TEST(CommandLineOptions, SeenMarksKindsAndNestedTables) {
  int32_t seenA = 0, seenFlag = 0, number = 0;
  double ratio = 0;
  char* name = nullptr;
  char fixed[4] = "abc";
  CommandLineOption inner[] = {
      {"-ratio", nullptr, &ratio, CLO_DOUBLE},
      {"-name", nullptr, &name, CLO_STRING | CLO_HEAP_STRING},
      {"-fixed", nullptr, fixed, CLO_STRING},  // a buffer of unknown size is never written
      {nullptr, nullptr, nullptr, 0},
  };
  CommandLineOption outer[] = {
      {"-a", &seenA, &number, CLO_INT},
      {"-flag", &seenFlag, nullptr, CLO_INT},
      {nullptr, inner, nullptr, 0},
      {nullptr, nullptr, nullptr, 0},
  };
  // There is no program name here: ParseOptions is given the switches from index 0. "-flag" has no
  // variable to fill, so "-a" right after it is still matched and takes 12.
  std::vector<std::string> storage = {"-flag", "-a", "12", "-ratio", "2.5", "-name", "zed", "-fixed", "overflowing"};
  std::vector<char*> args;
  for (std::string& s : storage) args.push_back(s.data());
  ParseOptions(int(args.size()), args.data(), outer);
  EXPECT_EQ(seenFlag, 1);
  EXPECT_EQ(seenA, 1);
  EXPECT_EQ(number, 12);
  EXPECT_DOUBLE_EQ(ratio, 2.5);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "zed");
  EXPECT_STREQ(fixed, "abc");
  // CLO_HEAP_STRING hands over a heap copy, which the caller has to free.
  free(name);
}

}  // namespace
