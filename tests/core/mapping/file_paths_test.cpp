// File names: every kind with and without its override, the split of the game path, and the
// formatter that refuses to cut a path.
#include <gtest/gtest.h>

#include <string>

#include "core/cartridge/file_paths.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"

namespace {

// Compares the file names built from the base directory, the override directories and the parts
// SplitGamePath takes from the game path. The fixture sets all three to known values before each
// test. Take copies a returned name into a string and frees it, so the caller must not use the
// pointer again; a null result becomes "(null)", which lets one comparison cover both outcomes.
// The paths are only text, and no file is opened.
std::string Take(char* path) {
  std::string text = path ? path : "(null)";
  FreeMemory(path);
  return text;
}

class FilePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBaseDir("C:\\emu");
    // Overrides are global and null removes one, so every test starts with names under the base
    // directory.
    for (int i = 0; i < kOverrideDirCount; i++) SetOverrideDir(i, nullptr);
    ASSERT_EQ(SplitGamePath("C:\\games\\Pac.nes"), 1);
  }
  void TearDown() override {
    for (int i = 0; i < kOverrideDirCount; i++) SetOverrideDir(i, nullptr);
  }
};

// One row serves both passes; a kind that takes no override has the same text in both columns.
struct PathCase {
  int kind;
  // Used by states, snapshots, movies and rewind states. For a movie, -1 leaves the number out:
  // Pac.zlm instead of Pac.2.zlm.
  int number;
  // Snapshots and battery saves take their extension from here; the other kinds bring their own
  // and get null.
  const char* extension;
  const char* plain;       // without overrides
  const char* overridden;  // with every override set
};

TEST_F(FilePaths, EveryKindWithAndWithoutItsOverride) {
  // An override replaces the base directory together with its subfolder: C:\\emu\\zls becomes
  // D:\\st. PATH_IPS lies beside the game and adds to its full file name, extension included.
  // PATH_NONE and the number 16 give no path.
  const PathCase cases[] = {
      {PATH_NONE, 0, nullptr, "(null)", "(null)"},
      {PATH_STATE, 3, nullptr, "C:\\emu\\zls\\Pac.zl3", "D:\\st\\Pac.zl3"},
      {PATH_SNAPSHOT, 12, "png", "C:\\emu\\snaps\\12.png", "D:\\sn\\12.png"},
      {PATH_BATTERY_SAVE, 0, "sav", "C:\\emu\\sav\\Pac.sav", "D:\\nv\\Pac.sav"},
      {PATH_CHEATS, 0, nullptr, "C:\\emu\\cheats\\Pac.cht", "D:\\ch\\Pac.cht"},
      {PATH_FDS_BIOS, 0, nullptr, "C:\\emu\\disksys.rom", "C:\\emu\\disksys.rom"},
      {PATH_PALETTE, 0, nullptr, "C:\\emu\\Pac.pal", "D:\\mi\\Pac.pal"},
      {PATH_GG_ROM, 0, nullptr, "C:\\emu\\gg.rom", "C:\\emu\\gg.rom"},
      {PATH_IPS, 0, nullptr, "C:\\games\\Pac.nes.ips", "C:\\games\\Pac.nes.ips"},
      {PATH_FDS_DISK_SAVE, 0, nullptr, "C:\\emu\\sav\\Pac.fds", "D:\\nv\\Pac.fds"},
      {PATH_MOVIE, 2, nullptr, "C:\\emu\\movie\\Pac.2.zlm", "D:\\mi\\Pac.2.zlm"},
      {PATH_MOVIE, -1, nullptr, "C:\\emu\\movie\\Pac.zlm", "D:\\mi\\Pac.zlm"},
      {PATH_NET_TEMP, 0, nullptr, "C:\\emu\\m590plqd94fo.tmp", "C:\\emu\\m590plqd94fo.tmp"},
      {PATH_MOVIE_GLOB, 0, nullptr, "C:\\emu\\movie\\*.???", "D:\\mi\\*.???"},
      {PATH_STATE_GLOB, 0, nullptr, "C:\\emu\\zls\\Pac*.zl?", "D:\\st\\Pac*.zl?"},
      {PATH_BASE_GLOB, 0, nullptr, "C:\\emu\\*.???", "C:\\emu\\*.???"},
      {PATH_REWIND_STATE, 1, nullptr, "C:\\emu\\zls\\rewind1.zls", "D:\\st\\rewind1.zls"},
      {16, 0, nullptr, "(null)", "(null)"},
  };
  for (const PathCase& c : cases) {
    // Adds the kind to a failure message, which would otherwise not say which row failed.
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Take(MakeFilePath(c.kind, c.number, c.extension)), c.plain);
  }
  SetOverrideDir(DIR_STATES, "D:\\st");
  SetOverrideDir(DIR_SNAPS, "D:\\sn");
  SetOverrideDir(DIR_NONVOL, "D:\\nv");
  SetOverrideDir(DIR_CHEATS, "D:\\ch");
  SetOverrideDir(DIR_MISC, "D:\\mi");
  SetOverrideDir(5, "D:\\never");  // not an override: ignored
  // The game path is not split again, so an override takes effect when a name is made.
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Take(MakeFilePath(c.kind, c.number, c.extension)), c.overridden);
  }
}

TEST_F(FilePaths, NamedSnapshots) {
  // With this setting on, the game's base name goes before the number: Pac-4.png instead of 4.png.
  CoreSettings.snapshotNames = 1;
  EXPECT_EQ(Take(MakeFilePath(PATH_SNAPSHOT, 4, "png")), "C:\\emu\\snaps\\Pac-4.png");
  SetOverrideDir(DIR_SNAPS, "D:\\sn");
  EXPECT_EQ(Take(MakeFilePath(PATH_SNAPSHOT, 4, "png")), "D:\\sn\\Pac-4.png");
  // The fixture does not restore this global setting, so the test does.
  CoreSettings.snapshotNames = 0;
}

TEST_F(FilePaths, MovieDirectories) {
  EXPECT_EQ(Take(MakeMovieDirPath(PATH_MOVIE)), "C:\\emu\\movie");
  // Without overrides, states share the movie folder. Once overrides are set, movies follow
  // DIR_MISC and states follow DIR_STATES.
  EXPECT_EQ(Take(MakeMovieDirPath(PATH_STATE)), "C:\\emu\\movie");
  EXPECT_EQ(Take(MakeMovieDirPath(PATH_CHEATS)), "(null)");
  EXPECT_EQ(Take(MakeMoviePath(PATH_MOVIE, "a.zlm")), "C:\\emu\\movie\\a.zlm");
  SetOverrideDir(DIR_MISC, "D:\\mi");
  SetOverrideDir(DIR_STATES, "D:\\st");
  EXPECT_EQ(Take(MakeMovieDirPath(PATH_MOVIE)), "D:\\mi");
  EXPECT_EQ(Take(MakeMovieDirPath(PATH_STATE)), "D:\\st");
  EXPECT_EQ(Take(MakeMoviePath(PATH_MOVIE, "a.zlm")), "D:\\mi\\a.zlm");
  // A state kind has a directory here but no file path, even with its override set.
  EXPECT_EQ(Take(MakeMoviePath(PATH_STATE, "a.zlm")), "(null)");
}

struct SplitCase {
  const char* path;
  const char* directory;
  const char* base;
  const char* extension;
};

TEST_F(FilePaths, SplitGamePathTakesTheLastSeparatorAndDot) {
  // Both slashes separate, and only a dot after the last separator starts the extension, so the
  // dot in a.b does not count. Without a separator the directory is ".". Of two extensions only
  // the last is taken, and .hidden leaves an empty base name.
  const SplitCase cases[] = {
      {"roms/a.b/game", "roms/a.b", "game", ""},
      {"game.nes", ".", "game", ".nes"},
      {"C:\\x/y\\z.fds", "C:\\x/y", "z", ".fds"},
      {"C:\\g\\Pac.nes.gz", "C:\\g", "Pac.nes", ".gz"},
      {"/abs/.hidden", "/abs", "", ".hidden"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(SplitGamePath(c.path), 1);
    EXPECT_STREQ(GameDirectory, c.directory);
    EXPECT_STREQ(GameBaseName, c.base);
    EXPECT_STREQ(GameExtension, c.extension);
  }
}

TEST_F(FilePaths, OverLongGamePathIsRefusedAndNamesNoGameFile) {
  std::string longPath = "C:\\" + std::string(3000, 'a') + ".nes";
  EXPECT_EQ(SplitGamePath(longPath.c_str()), 0);
  EXPECT_STREQ(GameBaseName, "");
  // No name is made from the previous game's parts.
  EXPECT_EQ(MakeFilePath(PATH_BATTERY_SAVE, 0, "sav"), nullptr);
  EXPECT_EQ(MakeFilePath(PATH_IPS, 0, nullptr), nullptr);
  // A name that uses no part of the game path can still be made after the refusal.
  EXPECT_EQ(Take(MakeFilePath(PATH_GG_ROM, 0, nullptr)), "C:\\emu\\gg.rom");
}

TEST_F(FilePaths, FormatAllocRefusesToCut) {
  // Starts as a pointer that is neither null nor usable, so the call has to set it before Take may
  // read it.
  char* out = reinterpret_cast<char*>(1);
  // 2047 characters and the terminator fill 2048 bytes. One character more gives -1 and a null
  // pointer, not a cut string.
  std::string fits(2047, 'x'), tooLong(2048, 'x');
  EXPECT_EQ(FormatAlloc(&out, "%s", fits.c_str()), 2047);
  EXPECT_EQ(Take(out), fits);
  EXPECT_EQ(FormatAlloc(&out, "%s", tooLong.c_str()), -1);
  EXPECT_EQ(out, nullptr);
  // A base directory near the limit makes the per-game names too long: none is made.
  SetBaseDir(std::string(2040, 'd').c_str());
  // The 2040 characters of the directory and the 12 of \\sav\\Pac.sav make 2052, over the limit of
  // 2047.
  EXPECT_EQ(MakeFilePath(PATH_BATTERY_SAVE, 0, "sav"), nullptr);
}

TEST_F(FilePaths, RoundUpPow2) {
  // A power of two stays as it is and other values go up to the next one, so 24 gives 32. Zero
  // stays zero.
  const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {24, 32}, {32, 32}, {0x40001, 0x80000}};
  for (const auto& c : cases) EXPECT_EQ(RoundUpPow2(c[0]), c[1]) << c[0];
}

}  // namespace
