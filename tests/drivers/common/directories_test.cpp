// Directory creation for files opened for writing, the base directory and the default
// sub-directories.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "support/driver_double.h"

namespace {

// The cases create real directories below the test's base directory, and IsDir reads the result
// back from the file system. Others check the path held in BaseDirectory, or the text and return
// value of a formatting call. The settings are global, so the cases that set OverrideDirs reset
// them before and after.
bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(Directories, MakePathDirsCreatesEveryLevelBeforeTheFileName) {
  std::string root = driver_double::BaseDir() + "/mk";
  // Repeated slashes count as one separator, and the last component is taken as the file name, so
  // no directory is made for it.
  MakePathDirs((root + "//one///two/file.bin").c_str());
  EXPECT_TRUE(IsDir(root + "/one"));
  EXPECT_TRUE(IsDir(root + "/one/two"));
  EXPECT_FALSE(IsDir(root + "/one/two/file.bin"));
}

TEST(Directories, OverlongPrefixesAreSkipped) {
  std::string root = driver_double::BaseDir() + "/long";
  std::string path = root + "/" + std::string(400, 'd') + "/f";
  MakePathDirs(path.c_str());  // must neither overrun nor create the overlong level
  // The short prefix is still created; only the level with the 400-character name is left out.
  EXPECT_TRUE(IsDir(root));
  EXPECT_FALSE(IsDir(root + "/" + std::string(400, 'd')));
}

TEST(Directories, BaseDirIsTheExecutablesDirectory) {
  // Both slash styles separate directories; a bare file name has nothing to cut and stays whole.
  SetBaseDirFromPath("C:\\Program Files\\Zelvar\\zelvar.exe");
  EXPECT_STREQ(BaseDirectory, "C:\\Program Files\\Zelvar");
  SetBaseDirFromPath("C:/games/zelvar.exe");
  EXPECT_STREQ(BaseDirectory, "C:/games");
  SetBaseDirFromPath("zelvar.exe");
  EXPECT_STREQ(BaseDirectory, "zelvar.exe");
  // The longest path that fits is taken whole; one longer is refused, not cut.
  std::string longest = "C:\\" + std::string(kBaseDirectorySize - 1 - 3 - 4, 'a') + "\\x.e";
  // The subtracted 1, 3 and 4 are the terminating NUL, the drive prefix and the file part, so this
  // path fills the buffer exactly.
  ASSERT_EQ(longest.size(), kBaseDirectorySize - 1);
  EXPECT_EQ(SetBaseDirFromPath(longest.c_str()), 1);
  EXPECT_EQ(std::string(BaseDirectory), longest.substr(0, longest.size() - 4));
  // A refused path returns 0 and also empties BaseDirectory, so the earlier directory does not
  // linger.
  EXPECT_EQ(SetBaseDirFromPath((longest + "e").c_str()), 0);
  EXPECT_STREQ(BaseDirectory, "");
  EXPECT_EQ(SetBaseDirFromPath(""), 0);
}

TEST(Directories, DefaultSubdirectoriesOnlyForKindsWithoutOverride) {
  ResetSettings();
  std::string base = driver_double::BaseDir() + "/base";
  // The trailing "/x" plays the file name, which makes base itself a directory to be created.
  MakePathDirs((base + "/x").c_str());
  OverrideDirs[OD_BASE] = strdup(base.c_str());
  OverrideDirs[OD_MISC] = strdup("/elsewhere");
  CreateDefaultDirectories();
  for (const char* name : {"cheats", "sav", "zls", "snaps"}) EXPECT_TRUE(IsDir(base + "/" + name)) << name;
  EXPECT_FALSE(IsDir(base + "/movie"));
  RemoveDefaultDirectories();
  EXPECT_FALSE(IsDir(base + "/cheats"));
  ResetSettings();
}

TEST(Directories, DefaultDirThatDoesNotFitIsNotFormatted) {
  ResetSettings();
  std::string base(3000, 'b');
  OverrideDirs[OD_BASE] = strdup(base.c_str());
  char buffer[64];
  // A 3000-character base cannot fit in 64 bytes: the result is 0 and an empty string, not a
  // truncated path.
  EXPECT_EQ(FormatDefaultDir(0, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(buffer[0], '\0');
  ResetSettings();
}

}  // namespace
