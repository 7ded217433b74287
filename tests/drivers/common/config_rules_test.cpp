// What the configuration dialogs do with their values: numbers typed into fields, the video
// dialog's closing rules, the sound rate and quality, the directory dialog's closing and the
// user palette file.
#include "drivers/common/settings/config_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "support/driver_double.h"

namespace {

// The dialog rules write both to the global settings and to the core, so a test has to leave both
// as it found them. That is why the teardown does more than the setup.
class ConfigRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    driver_double::Reset();
  }
  void TearDown() override {
    SetCustomPalette(nullptr);
    ResetSettings();
    // The core keeps its own drawn range, so it is given the lines again after the settings are
    // reset. In the other order it would keep the last range a test applied.
    ApplyScanlineRanges();
  }
};

TEST_F(ConfigRules, FieldNumbersAreScannedFromTheirFirstSevenCharacters) {
  struct Case {
    const char* text;
    double value;
  };
  // Text that holds no number reads as 0, and leading blanks are skipped. The last entry shows the
  // cut: its first seven characters are "1234567", so the fraction is lost.
  const Case cases[] = {{"1.500000", 1.5}, {"2", 2.0},     {"  3.25", 3.25},        {"abc", 0.0},
                        {"", 0.0},         {"-0.5", -0.5}, {"1234567.5", 1234567.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseDialogNumber(c.text), c.value) << c.text;
  char text[32];
  // Six decimals make this eight characters, one more than the parser looks at. The one dropped is
  // a zero, so the value survives the round trip.
  FormatDialogNumberText(1.6, text, sizeof text);
  EXPECT_STREQ(text, "1.600000");
  // What the dialog writes, it reads back (cut to seven characters).
  EXPECT_DOUBLE_EQ(ParseDialogNumber(text), 1.6);
}

TEST_F(ConfigRules, TypedFactorsAreHeldToWhatTheSettingsAccept) {
  // NaN and infinity have no nearest limit, so they become 1.0. Finite numbers are held between
  // the minimum passed as the second argument and 100.
  EXPECT_DOUBLE_EQ(HoldDialogFactor(std::numeric_limits<double>::quiet_NaN(), 0.1), 1.0);
  EXPECT_DOUBLE_EQ(HoldDialogFactor(std::numeric_limits<double>::infinity(), 0.1), 1.0);
  EXPECT_DOUBLE_EQ(HoldDialogFactor(1e300, 0.1), 100.0);
  EXPECT_DOUBLE_EQ(HoldDialogFactor(-3.0, 0.01), 0.01);
  EXPECT_DOUBLE_EQ(HoldDialogFactor(2.5, 0.1), 2.5);
  struct ModeNumber {
    int32_t typed, stored;
  };
  // A negative number becomes 0 and does not lose its sign: -640 is stored as 0, not 640.
  for (const ModeNumber& c :
       {ModeNumber{640, 640}, ModeNumber{0, 0}, ModeNumber{-640, 0}, ModeNumber{70000, kMaxCustomModeNumber}})
    EXPECT_EQ(HoldCustomModeNumber(c.typed), c.stored) << c.typed;
}

// The drawn lines as typed (NTSC first, last, PAL first, last) and as stored.
struct LinesCase {
  const char* name;
  int32_t typed[4];
  int32_t stored[4];
};
// Each line is first held to 0-239, then a first line past its last line is lowered to it. For 245
// and 400 the last becomes 239, and the first follows to 239.
const LinesCase kLinesCases[] = {
    {"NTSC last line 300 becomes 239", {8, 300, 0, 239}, {8, 239, 0, 239}},
    {"NTSC first 200 past last 100 becomes 100", {200, 100, 0, 239}, {100, 100, 0, 239}},
    {"PAL first 250 past last 200 becomes 200", {8, 231, 250, 200}, {8, 231, 200, 200}},
    {"first past a clamped last takes 239", {0, 231, 245, 400}, {0, 231, 239, 239}},
    {"negative lines are held to 0", {-5, 231, -1, -20}, {0, 231, 0, 0}},
    {"a field that held no number reads 0", {0, 0, 0, 239}, {0, 0, 0, 239}},
};

TEST_F(ConfigRules, VideoDialogHoldsTheDrawnLines) {
  for (const LinesCase& c : kLinesCases) {
    // Starting from the current settings means that only the lines differ between the cases; the
    // other controls are applied back as they were.
    VideoDialogValues v = VideoDialogFromSettings();
    std::memcpy(v.lines, c.typed, sizeof v.lines);
    ApplyVideoDialog(v);
    EXPECT_EQ(FirstLineNtsc, c.stored[0]) << c.name;
    EXPECT_EQ(LastLineNtsc, c.stored[1]) << c.name;
    EXPECT_EQ(FirstLinePal, c.stored[2]) << c.name;
    EXPECT_EQ(LastLinePal, c.stored[3]) << c.name;
  }
  // The core draws the last NTSC range now (the machine runs NTSC).
  int32_t first = -1;
  // Starts at -1, which is no valid line, so a call that left the outputs untouched could not
  // pass.
  int32_t last = -1;
  GetScanlineRange(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

TEST_F(ConfigRules, VideoDialogClosingStoresEveryControl) {
  VideoDialogValues v = VideoDialogFromSettings();
  EXPECT_EQ(v.bitsSelection, 0);  // "vmcb" 8
  EXPECT_EQ(v.fullScreen, 0);
  v.mode = 7;
  v.fullScreen = 1;
  v.fullScreenOnLoad = 1;
  v.windowedSync = 2;
  v.fullScreenSync = 3;
  v.clipSides = 1;
  v.noAccelFullScreen = 1;
  v.width = 800;
  v.height = 70000;  // past what the mode holds
  // An index into the list of depths, not a depth: entry 2 means 2 * 8 + 8 = 24 bits, the third
  // word of the mode below.
  v.bitsSelection = 2;
  v.stretch = 1;
  v.xscale = 3;
  v.yscale = 2;
  v.customSpecial = 4;
  v.windowedSpecial = 1;
  v.integralScale = 0;
  v.scaleX = 2.5;
  v.scaleY = std::nan("");
  v.noSpriteLimit = 1;
  ApplyVideoDialog(v);
  EXPECT_EQ(VideoModeIndex, 7);
  EXPECT_EQ(FullScreen, 1);
  EXPECT_EQ(WindowedSync, 2);
  EXPECT_EQ(FullScreenSync, 3);
  // The options are compared whole, so a stray bit fails too. The test never sets the background
  // flag itself; it comes from the defaults and must survive, while the cleared integral scale
  // must leave no bit.
  EXPECT_EQ(EmuOptions,
            EOPT_RUN_IN_BACKGROUND | EOPT_FULLSCREEN_ON_LOAD | EOPT_CLIP_SIDES | EOPT_NO_SPRITE_LIMIT);
  EXPECT_EQ(DisableVideoAccel, 0x2);
  const int32_t mode[6] = {800, kMaxCustomModeNumber, 24, 0x2, 3, 2};
  for (int i = 0; i < 6; i++) EXPECT_EQ(CustomVideoMode[i], mode[i]) << "custom mode word " << i;
  EXPECT_EQ(CustomModeSpecial, 4);
  EXPECT_EQ(WindowedSpecial, 1);
  EXPECT_DOUBLE_EQ(WindowScaleX, 2.5);
  EXPECT_DOUBLE_EQ(WindowScaleY, 2.0);  // NaN held to 1, then raised to hq2x's 2

  // Nothing chosen in a combo box (-1) and stray indexes are held to the lists.
  v.mode = -1;
  // The dialog moves a stray index to the nearest entry, here 2, whereas validation of the file
  // puts an out-of-range sync back to 0.
  v.windowedSync = 9;
  v.bitsSelection = -1;
  v.customSpecial = 7;
  v.width = -640;  // a signed field's negative number
  // The same values are applied a second time, so every control not changed since the first call
  // is stored again as it was.
  ApplyVideoDialog(v);
  EXPECT_EQ(CustomVideoMode[0], 0);
  EXPECT_EQ(VideoModeIndex, 0);
  EXPECT_EQ(WindowedSync, 2);
  EXPECT_EQ(CustomVideoMode[2], 8);
  EXPECT_EQ(CustomModeSpecial, 4);
}

TEST_F(ConfigRules, VideoBitsFollowTheComboEntries) {
  for (int32_t selection = 0; selection < 4; selection++) {
    EXPECT_EQ(VideoBitsFromSelection(selection), selection * 8 + 8);
    EXPECT_EQ(VideoBitsSelection(selection * 8 + 8), selection);
  }
  EXPECT_EQ(VideoBitsSelection(0), 0);  // a damaged "vmcb" shows the first entry
  // 64 bits would be entry 7, past the end of the list, so the last entry is shown.
  EXPECT_EQ(VideoBitsSelection(64), 3);
}

TEST_F(ConfigRules, SoundRatesAndQuality) {
  for (int32_t i = 0; i < kDialogSoundRateCount; i++) EXPECT_EQ(SoundRateIndex(SoundRateFromIndex(i)), i);
  // A rate that is not in the list selects entry 0, and in the next line an index past the list
  // gives rate 0, so neither direction can run off the table.
  EXPECT_EQ(SoundRateIndex(32000), 0);
  EXPECT_EQ(SoundRateFromIndex(5), 0);
  EXPECT_EQ(QualityForRate(1, 22050), 0);  // "High" at 22050 Hz falls back to "Low"
  EXPECT_EQ(QualityForRate(2, 44100), 2);
  EXPECT_EQ(QualityForRate(7, 48000), 2);
}

bool IsDir(const std::string& path) {
  struct stat st;
  // The mode is looked at only after stat succeeds, because a missing path leaves the structure
  // unset.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST_F(ConfigRules, ClearedDirectoryFieldRemovesTheOverrideAndMakesTheDefault) {
  std::string base = driver_double::BaseDir() + "/dirdialog";
  MakePathDirs((base + "/x").c_str());
  std::string states = driver_double::BaseDir() + "/elsewhere-states";
  OverrideDirs[OD_BASE] = strdup(base.c_str());
  OverrideDirs[OD_STATES] = strdup(states.c_str());
  CreateDefaultDirectories();
  ASSERT_TRUE(IsDir(base + "/cheats"));
  // The states folder is overridden at this point, so its default under the base is not made. That
  // lets the check after the dialog show that clearing the field creates it.
  ASSERT_FALSE(IsDir(base + "/zls"));

  // States back to the default, cheats moved elsewhere.
  std::string cheats = driver_double::BaseDir() + "/elsewhere-cheats";
  // The order is that of the dialog's fields: cheats first, states fourth, snapshots fifth and the
  // base last. A null entry is accepted alongside the empty ones.
  const char* texts[6] = {cheats.c_str(), "", nullptr, "", "", base.c_str()};
  ApplyDirectoryDialog(texts, 1);
  EXPECT_EQ(OverrideDirs[OD_STATES], nullptr);
  ASSERT_NE(OverrideDirs[OD_CHEATS], nullptr);
  EXPECT_EQ(std::string(OverrideDirs[OD_CHEATS]), cheats);
  EXPECT_TRUE(IsDir(base + "/zls"));
  EXPECT_FALSE(IsDir(base + "/cheats"));  // the old default was empty
  EXPECT_TRUE(IsDir(base + "/movie"));
  EXPECT_NE(EmuOptions & EOPT_SNAPSHOT_GAME_NAME, 0);
}

// A field holds at most 2,047 characters: a longer stored override (a hand-made or older
// file) shows cut, and closing the dialog with the field as it was keeps the override whole.
TEST_F(ConfigRules, UnchangedDirectoryFieldsKeepTheStoredOverrideWhole) {
  std::string base = driver_double::BaseDir() + "/longdirs";
  MakePathDirs((base + "/x").c_str());
  // Padded so that the whole path is exactly 3000 characters whatever the length of the base, well
  // past what a field can show.
  std::string longSnaps = base + "/" + std::string(3000 - base.size() - 1, 's');
  std::string longStates = base + "/" + std::string(2500, 't');
  OverrideDirs[OD_BASE] = strdup(base.c_str());
  OverrideDirs[OD_SNAPS] = strdup(longSnaps.c_str());
  OverrideDirs[OD_STATES] = strdup(longStates.c_str());
  // The text exactly as the field would show it. Matching this cut form is how the stored override
  // is recognised as unchanged and kept at its full length.
  std::string shownSnaps = longSnaps.substr(0, kDirectoryFieldChars);
  std::string typedStates = longStates.substr(0, kDirectoryFieldChars - 1);  // one character erased
  const char* texts[6] = {"", "", "", typedStates.c_str(), shownSnaps.c_str(), base.c_str()};
  ApplyDirectoryDialog(texts, 0);
  ASSERT_NE(OverrideDirs[OD_SNAPS], nullptr);
  EXPECT_EQ(std::string(OverrideDirs[OD_SNAPS]), longSnaps);
  ASSERT_NE(OverrideDirs[OD_STATES], nullptr);
  EXPECT_EQ(std::string(OverrideDirs[OD_STATES]), typedStates) << "a changed field is taken as typed";
  EXPECT_EQ(OverrideDirs[OD_CHEATS], nullptr);
}

std::string WritePaletteFile(const char* name, size_t bytes) {
  std::string path = driver_double::BaseDir() + "/" + name;
  std::vector<uint8_t> data(bytes);
  // Byte i holds i + 1, so a shifted or misplaced copy shows. The value wraps to 0 at i = 255,
  // beyond the 192 bytes that are compared.
  for (size_t i = 0; i < bytes; i++) data[i] = uint8_t(i + 1);
  FILE* file = std::fopen(path.c_str(), "wb");
  // A fatal assertion can't be used in a function that returns a value, so the failure is only
  // recorded and the branch below avoids writing to a null stream.
  EXPECT_NE(file, nullptr);
  if (file) {
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
  }
  return path;
}

TEST_F(ConfigRules, PaletteFileOf96BytesReplaces32Colours) {
  // The filler tells untouched bytes from loaded ones: the file holds 1 to 96, so 0xEE can't come
  // from it. At 3 bytes a colour, 96 bytes replace the first 32 colours and the rest must keep the
  // filler.
  std::memset(CustomPaletteSetting, 0xEE, sizeof CustomPaletteSetting);
  ASSERT_EQ(LoadPaletteFromPath(WritePaletteFile("short.pal", 96).c_str()), 1);
  for (int i = 0; i < 96; i++) ASSERT_EQ(CustomPaletteSetting[i], uint8_t(i + 1)) << i;
  for (int i = 96; i < 192; i++) ASSERT_EQ(CustomPaletteSetting[i], 0xEE) << i;
  EXPECT_NE(EmuOptions & EOPT_CUSTOM_PALETTE, 0);
  // Loading also has to reach the core: its first palette must match the whole setting, including
  // the colours the file did not replace.
  EXPECT_EQ(std::memcmp(PaletteTable[0], CustomPaletteSetting, kPaletteBytes), 0);
}

TEST_F(ConfigRules, LongerPaletteFileIsCutAt192Bytes) {
  // The bytes past 192 go nowhere (the sanitizer build sees any write beyond "cpalette").
  ASSERT_EQ(LoadPaletteFromPath(WritePaletteFile("long.pal", 1000).c_str()), 1);
  for (int i = 0; i < 192; i++) ASSERT_EQ(CustomPaletteSetting[i], uint8_t(i + 1)) << i;
}

TEST_F(ConfigRules, MissingPaletteFileIsReported) {
  EXPECT_EQ(LoadPaletteFromPath((driver_double::BaseDir() + "/no-such.pal").c_str()), 0);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "Error opening palette file!");
  // A failed load must not switch the custom palette on, since no colours were read for it.
  EXPECT_EQ(EmuOptions & EOPT_CUSTOM_PALETTE, 0);
}

}  // namespace
