// The configuration file: what the program writes, and what it makes of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "config_test_util.h"
#include "drivers/common/settings/config_file.h"
#include "drivers/common/settings/settings.h"

using namespace config_test;

namespace {

// The settings are process-wide globals, which the writer stores and the reader fills in place.
// They go back to their defaults before and after each test, so a value one test reads from its
// file can't satisfy or upset a check in the next.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
};

TEST_F(ConfigFile, DefaultsAreTheFixedRecordsInTableOrder) {
  std::string path = Path("defaults.cfg");
  ASSERT_EQ(WriteMainConfig(path.c_str()), 1);
  // Each pair is a key and the byte length of its value, in file order: 4 for an integer, 8 for a
  // double, 12 for three integers. The vectors are compared whole, so a missing, extra, moved or
  // resized record fails the test. String settings that are unset have no row here, because they
  // write no record.
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"ntsccol", 4}, {"ntsctint", 4}, {"ntschue", 4}, {"\"palyo\"", 4}, {"\"genie\"", 4}, {"\"fs\"", 4},
      {"\"vgamode\"", 4}, {"\"sound\"", 4}, {"\"sicon\"", 4}, {"winspecial", 4}, {"winsizemulx", 8},
      {"winsizemuly", 8}, {"\"saspectw987\"", 8}, {"\"saspecth987\"", 8}, {"soundrate", 4},
      {"soundbuftime", 4}, {"soundoptions", 4}, {"soundquality", 4}, {"soundvolume", 4}, {"goptions", 4},
      {"\"eoptions\"", 4}, {"\"cpalette\"", 192}, {"\"InputType\"", 12}, {"\"vmcx\"", 4}, {"\"vmcy\"", 4},
      {"\"vmcb\"", 4}, {"\"vmcf\"", 4}, {"\"vmcxs\"", 4}, {"\"vmcys\"", 4}, {"\"vmspecial\"", 4},
      {"\"srendline\"", 4}, {"\"erendline\"", 4}, {"\"srendlinep\"", 4}, {"\"erendlinep\"", 4},
      {"disvaccel", 4}, {"winsync", 4}, {"\"988fssync\"", 4}, {"ismaximized", 4}, {"maxconbskip", 4},
      {"ffbskip", 4}, {"remotetport", 4}, {"netlocalplayers", 4}, {"UsrInputType", 12},
      {"powerpadsc", 2016}, {"QuizKingButtons", 504}, {"FTrainerButtons", 1008}, {"HyperShotButtons", 336},
      {"MahjongButtons", 1764}, {"GamePadConfig", 3360}, {"fkbmap", 6048}, {"suborkbmap", 8064},
      {"ZELVD_CommandMapping", 304}, {"moviereadonly", 4}, {"autoHoldKey", 4}, {"autoHoldClearKey", 4},
      {"frame_display", 4}, {"input_display", 4}, {"EnableBackgroundInput", 4},
  };
  ASSERT_EQ(expected.size(), 58u);
  std::string bytes = ReadFile(path);
  EXPECT_EQ(ParseRecords(bytes), expected);
  // The quote bytes are part of the key.
  EXPECT_NE(bytes.find(std::string("\x22palyo\x22\0", 8)), std::string::npos);
  // The values: the same defaults the program starts with, as the file stores them.
  auto f64 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
  // Each entry is looked up as a complete record: key, NUL, four-byte little-endian length, value.
  // Finding those bytes together shows that the value belongs to its key and is not a stray match
  // elsewhere in the file.
  const std::pair<std::string, std::string> values[] = {
      {"ntsccol", Int32(0)},
      {"\"sound\"", Int32(1)},
      {"\"sicon\"", Int32(1)},
      {"winsizemulx", f64(1.0)},
      {"\"saspecth987\"", f64(1.0)},
      {"soundrate", Int32(44100)},
      {"soundbuftime", Int32(50)},
      {"soundoptions", Int32(6)},
      {"soundvolume", Int32(100)},
      {"goptions", Int32(1)},
      {"\"eoptions\"", Int32(0x4001)},
      {"\"InputType\"", Int32(1) + Int32(1) + Int32(0)},
      {"\"vmcx\"", Int32(320)},
      {"\"vmcb\"", Int32(8)},
      {"\"vmcys\"", Int32(1)},
      {"\"srendline\"", Int32(8)},
      {"\"erendline\"", Int32(231)},
      {"\"erendlinep\"", Int32(239)},
      {"maxconbskip", Int32(32)},
      {"ffbskip", Int32(32)},
      {"remotetport", Int32(4046)},
      {"netlocalplayers", Int32(1)},
      {"moviereadonly", Int32(1)},
  };
  for (const auto& [key, value] : values) EXPECT_NE(bytes.find(Record(key, value)), std::string::npos) << key;
  // The bindings are the built-in ones: pad 1 has one key on each of its eight buttons.
  InputBinding pad1[10];
  // With the NUL included, the search matches the end of the key as well, so a longer key that
  // merely starts with the same letters is not taken for it.
  size_t at = bytes.find(std::string("GamePadConfig") + '\0');
  ASSERT_NE(at, std::string::npos);
  // The value starts 18 bytes past the key: 13 letters and a NUL make 14, then 4 bytes of length.
  // It is copied out with memcpy because nothing aligns a value inside the file.
  std::memcpy(pad1, bytes.data() + at + 14 + 4, sizeof(pad1));
  for (int i = 0; i < 8; i++) EXPECT_EQ(pad1[i].count, 1u) << i;
}

TEST_F(ConfigFile, SetStringsAreWrittenWithTheirNulAndReadBack) {
  OverrideDirs[OD_MISC] = strdup("C:\\movies");
  RecentFiles[3] = strdup("game.nes");
  std::string path = Path("strings.cfg");
  ASSERT_EQ(WriteMainConfig(path.c_str()), 1);
  std::string bytes = ReadFile(path);
  // The stored length counts the terminator: the path has 9 characters, so the record holds 10
  // bytes.
  EXPECT_NE(bytes.find(Record("\"odmisc\"", std::string("C:\\movies\0", 10))), std::string::npos);
  // The 58 records of a default file plus one for each of the two strings set above. The other
  // directories and recent files are still null and add nothing.
  EXPECT_EQ(ParseRecords(bytes).size(), 60u);
  // Clears the strings set above. Without this the checks below would pass on the values left in
  // memory even if the read did nothing.
  ResetSettings();
  ReadMainConfig(path.c_str());
  ASSERT_NE(OverrideDirs[OD_MISC], nullptr);
  EXPECT_STREQ(OverrideDirs[OD_MISC], "C:\\movies");
  ASSERT_NE(RecentFiles[3], nullptr);
  EXPECT_STREQ(RecentFiles[3], "game.nes");
  EXPECT_EQ(RecentFiles[2], nullptr);
}

TEST_F(ConfigFile, AFailedWriteKeepsThePreviousFile) {
  std::string path = Path("kept.cfg");
  WriteFile(path, Record("soundvolume", Int32(70)));
  // A directory where the temporary file should go makes the write fail.
  std::string blocker = path + ".tmp";
  ASSERT_TRUE(std::filesystem::create_directory(blocker));
  EXPECT_EQ(WriteMainConfig(path.c_str()), 0);
  // The old file holds a single record, so any part of a newly written configuration in its place
  // would show up here.
  EXPECT_EQ(ReadFile(path), Record("soundvolume", Int32(70)));
  // create_directory returns false for a directory that already exists, so one left behind would
  // stop a later run in the same place at the assertion above.
  std::filesystem::remove(blocker);
}

// One file image and what the settings must hold after reading it. The check is a void callable,
// so a failed ASSERT inside it leaves only that check and the remaining cases still run.
struct DamagedCase {
  const char* name;
  std::string bytes;
  std::function<void()> check;
};

TEST_F(ConfigFile, DamagedFiles) {
  // The run of letters has no NUL of its own, so the key goes on into the name of the record
  // appended to it. The volume of 10 stored there is therefore never applied, and the default of
  // 100 stays.
  const std::string longKey(300, 'k');
  // The bytes are raw file contents. In the first case the two bytes would read as 10000 (0x2710),
  // but the setting takes four, so the record is dropped rather than widened.
  const DamagedCase cases[] = {
      {"wrong length ignored", Record("soundrate", "\x10\x27"), [] { EXPECT_EQ(SoundRate, 44100); }},
      {"later record wins", Record("soundvolume", Int32(50)) + Record("soundvolume", Int32(70)),
       [] { EXPECT_EQ(SoundVolume, 70); }},
      {"empty file", "",
       [] {
         EXPECT_EQ(SoundRate, 44100);
         EXPECT_EQ(EmuOptions, 0x4001);
         EXPECT_EQ(UserInputDevices[0], 1);
       }},
      {"key cut at the end", Record("soundvolume", Int32(60)) + "soundra",
       [] {
         // The unfinished key at the end costs only itself: the complete record in front of it
         // still counts.
         EXPECT_EQ(SoundVolume, 60);
         EXPECT_EQ(SoundRate, 44100);
       }},
      {"value cut at the end", Record("soundvolume", Int32(60)) + std::string("soundrate\0\4\0\0\0\x11", 15),
       [] {
         // The 15 bytes are 9 letters, a NUL, 4 bytes of length and just 1 of the 4 promised value
         // bytes. A partly read number must not be stored: that lone byte over the default 0xAC44
         // would give 0xAC11.
         EXPECT_EQ(SoundVolume, 60);
         EXPECT_EQ(SoundRate, 44100);
       }},
      {"string without NUL", Record("gfsdir", "abc"),
       [] {
         ASSERT_NE(GameFileDir, nullptr);
         EXPECT_STREQ(GameFileDir, "abc");
       }},
      {"string length beyond the end", std::string("gfsdir\0", 7) + Le32(100000) + "xyz",
       [] {
         // A string is treated differently from a number here: the length claims 100000 bytes,
         // three are left, and those three become the value.
         ASSERT_NE(GameFileDir, nullptr);
         EXPECT_STREQ(GameFileDir, "xyz");
       }},
      {"quoted key needs its quotes", Record("palyo", Int32(1)) + Record("genie", Int32(1)),
       [] {
         // Without the quotes these are unknown keys, so the value 1 in each record is passed over
         // and both settings keep their 0.
         EXPECT_EQ(PalSetting, 0);
         EXPECT_EQ(GenieSetting, 0);
       }},
      {"records behind an overlong key are not seen", longKey + Record("soundvolume", Int32(10)),
       [] { EXPECT_EQ(SoundVolume, 100); }},
      {"UsrInputType read later decides",
       Record("\"InputType\"", Int32(2) + Int32(2) + Int32(0)) + Record("UsrInputType", Int32(1) + Int32(3) + Int32(0)),
       [] {
         // Device 0 would be 1 by default as well, so it is the 3 in the second place that shows
         // the later record was taken.
         EXPECT_EQ(UserInputDevices[0], 1);
         EXPECT_EQ(UserInputDevices[1], 3);
       }},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case must start from the defaults, or a value such as the volume of 70 from the second
    // case would still be there for the cases that expect 100.
    ResetSettings();
    std::string path = Path("damaged.cfg");
    WriteFile(path, c.bytes);
    ReadMainConfig(path.c_str());
    c.check();
  }
}

TEST_F(ConfigFile, ValidationPutsEveryValueBackInRange) {
  // Two different kinds of damage: this binding has a count that is out of range, while the next
  // has a valid count but a key code that is not accepted.
  InputBinding wild{};
  wild.count = 9;
  InputBinding badKey{};
  badKey.count = 1;
  badKey.code[0] = 999;
  // The block has the full size of the setting. A shorter one would be ignored for its length, and
  // the built-in bindings would survive without validation ever seeing the damage.
  std::string bindings(sizeof(GamePadBindings), '\0');
  std::memcpy(&bindings[0], &wild, sizeof(wild));
  std::memcpy(&bindings[sizeof(InputBinding)], &badKey, sizeof(badKey));
  std::string hotkeys(sizeof(ZELVD_CommandMapping), '\0');
  const int32_t damagedHotkey = 999;  // a key code past 255
  std::memcpy(&hotkeys[0], &damagedHotkey, sizeof damagedHotkey);
  // NaN compares false with everything, so a check that only asks whether a value is below the
  // minimum or above the maximum would let it through.
  double nan = std::numeric_limits<double>::quiet_NaN();
  double huge = 1e300;
  std::string file = Record("\"vgamode\"", Int32(99)) + Record("soundrate", Int32(1000000)) +
                     Record("\"srendline\"", Int32(300)) + Record("UsrInputType", Int32(7) + Int32(-1) + Int32(99)) +
                     Record("GamePadConfig", bindings) +
                     Record("winsizemulx", std::string(reinterpret_cast<const char*>(&nan), 8)) +
                     Record("\"saspecth987\"", std::string(reinterpret_cast<const char*>(&huge), 8)) +
                     Record("winspecial", Int32(5)) + Record("\"vmspecial\"", Int32(-1)) +
                     Record("soundquality", Int32(3)) + Record("soundbuftime", Int32(1)) +
                     Record("autoHoldKey", Int32(256)) + Record("autoHoldClearKey", Int32(-5)) +
                     Record("netlocalplayers", Int32(0)) + Record("\"erendlinep\"", Int32(-1)) +
                     Record("ZELVD_CommandMapping", hotkeys) + Record("winsync", Int32(3)) +
                     Record("\"988fssync\"", Int32(-1)) + Record("\"vmcx\"", Int32(-640)) +
                     Record("\"vmcy\"", Int32(70000)) + Record("\"vmcxs\"", Int32(-1)) +
                     Record("\"vmcys\"", Int32(1 << 20)) + Record("soundvolume", Int32(100000)) +
                     Record("ntsctint", Int32(129)) + Record("ntschue", Int32(-1)) +
                     Record("\"odstates\"", std::string(1, '\0'));
  std::string path = Path("wild.cfg");
  // These two have no fixed fallback: a refused record leaves whatever the setting held before the
  // read. The file carries 129 and -1, and 56 and 72 must come through.
  NtscTintSetting = 56;  // the core's own, which the program reads in before the file
  NtscHueSetting = 72;
  WriteFile(path, file);
  // Damaged bindings fall back to the built-in ones the settings start with.
  const InputBinding builtIn[2] = {GamePadBindings[0][0], GamePadBindings[0][1]};
  // Makes sure that the fallback is a real binding. If it were empty, a damaged binding that was
  // merely zeroed would pass the comparisons below.
  ASSERT_EQ(builtIn[0].count, 1u);
  ReadMainConfig(path.c_str());
  EXPECT_EQ(VideoModeIndex, 0);
  EXPECT_EQ(SoundRate, 44100);
  EXPECT_EQ(FirstLineNtsc, 8);
  // The file has no record for this line, so replacing the bad first line must leave its partner
  // alone.
  EXPECT_EQ(LastLineNtsc, 231);
  EXPECT_EQ(FirstLinePal, 0);
  EXPECT_EQ(LastLinePal, 239);
  EXPECT_EQ(UserInputDevices[0], 1);
  EXPECT_EQ(UserInputDevices[1], 1);
  EXPECT_EQ(UserInputDevices[2], 0);
  EXPECT_EQ(std::memcmp(&GamePadBindings[0][0], &builtIn[0], sizeof(InputBinding)), 0);
  EXPECT_EQ(std::memcmp(&GamePadBindings[0][1], &builtIn[1], sizeof(InputBinding)), 0);
  EXPECT_EQ(WindowScaleX, 1.0);
  // An out-of-range number goes back to its default and is not moved to the nearest limit: 1e300
  // ends as 1.0, just as the NaN above does.
  EXPECT_EQ(AspectHeight, 1.0);
  EXPECT_EQ(WindowedSpecial, 0);
  EXPECT_EQ(CustomModeSpecial, 0);
  EXPECT_EQ(SoundQuality, 0);
  EXPECT_EQ(SoundBufferTime, 50);
  EXPECT_EQ(AutoHoldKey, 0);
  EXPECT_EQ(AutoHoldClearKey, 0);
  EXPECT_EQ(NetLocalPlayers, 1);
  EXPECT_EQ(ZELVD_CommandMapping[0], 0);
  EXPECT_EQ(WindowedSync, 0);
  EXPECT_EQ(FullScreenSync, 0);
  // The file damages words 0, 1, 4 and 5, which return to 320, 240, 1 and 1. Words 2 and 3 are not
  // in the file and keep their defaults of 8 and 0.
  const int32_t mode[6] = {320, 240, 8, 0, 1, 1};
  for (int i = 0; i < 6; i++) EXPECT_EQ(CustomVideoMode[i], mode[i]) << "custom mode word " << i;
  EXPECT_EQ(SoundVolume, 100);
  EXPECT_EQ(NtscTintSetting, 56);
  EXPECT_EQ(NtscHueSetting, 72);
  EXPECT_EQ(OverrideDirs[OD_STATES], nullptr) << "an empty override is none";
}

TEST_F(ConfigFile, ValuesInRangeSurviveValidation) {
  // The counterpart of the test above, with several values just inside a limit: a tint of 128 is
  // kept where 129 was refused, and a width of 65535 where 70000 was.
  std::string file = Record("soundrate", Int32(0)) + Record("\"srendline\"", Int32(20)) +
                     Record("\"erendline\"", Int32(200)) + Record("netlocalplayers", Int32(4)) +
                     Record("UsrInputType", Int32(5) + Int32(0) + Int32(13)) + Record("winsync", Int32(2)) +
                     Record("\"988fssync\"", Int32(3)) + Record("\"vmcx\"", Int32(65535)) +
                     Record("\"vmcys\"", Int32(0)) + Record("soundvolume", Int32(150)) +
                     Record("ntsctint", Int32(128)) + Record("ntschue", Int32(0)) +
                     Record("\"odsnaps\"", std::string("s\0", 2));
  std::string path = Path("tame.cfg");
  WriteFile(path, file);
  ReadMainConfig(path.c_str());
  EXPECT_EQ(SoundRate, 0);
  EXPECT_EQ(FirstLineNtsc, 20);
  EXPECT_EQ(LastLineNtsc, 200);
  EXPECT_EQ(NetLocalPlayers, 4);
  EXPECT_EQ(UserInputDevices[2], 13);
  // The two sync settings have different ranges: 2 is kept here and 3 was refused above, while the
  // full-screen setting accepts 3.
  EXPECT_EQ(WindowedSync, 2);
  EXPECT_EQ(FullScreenSync, 3);
  EXPECT_EQ(CustomVideoMode[0], 65535);
  EXPECT_EQ(CustomVideoMode[5], 0);
  EXPECT_EQ(SoundVolume, 150);
  EXPECT_EQ(NtscTintSetting, 128);
  EXPECT_EQ(NtscHueSetting, 0);
  ASSERT_NE(OverrideDirs[OD_SNAPS], nullptr);
  EXPECT_STREQ(OverrideDirs[OD_SNAPS], "s");
}

#if defined(__GLIBC__)
// A file over a string that counts the bytes taken from it.
struct CountingFile {
  std::string bytes;
  size_t position = 0;
  // Total bytes handed out. Seeking back does not lower it, so bytes that are read again are
  // counted again.
  size_t read = 0;
};

ssize_t CountingRead(void* cookie, char* out, size_t size) {
  auto* f = static_cast<CountingFile*>(cookie);
  // A seek may leave the position past the end, so it is limited to the size before the
  // subtraction, which would otherwise wrap to a huge count. With 10 bytes and position 12 the
  // result is 0, which stdio takes as end of file.
  size_t n = std::min(size, f->bytes.size() - std::min(f->position, f->bytes.size()));
  std::memcpy(out, f->bytes.data() + f->position, n);
  f->position += n;
  f->read += n;
  return ssize_t(n);
}

int CountingSeek(void* cookie, off64_t* offset, int whence) {
  auto* f = static_cast<CountingFile*>(cookie);
  off64_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? off64_t(f->position)
                                      : off64_t(f->bytes.size());
  // A target before the start is refused and the position stays as it was.
  if (base + *offset < 0) return -1;
  // The stream expects the new absolute position back through the offset pointer, with 0 as the
  // sign of success.
  f->position = size_t(base + *offset);
  *offset = off64_t(f->position);
  return 0;
}

// Many keys and many records: every record is read once and lands in the rows of its key (two
// rows may share one), the last record of a key winning; unknown keys are passed over.
TEST(ConfigRecords, AreReadOnceAndDispatchedByKey) {
  constexpr int kKeys = 64;
  // The table rows point at these names and do not own them, so the array must outlive the read.
  // Eight bytes are enough for the longest, "k63" and its NUL.
  static char names[kKeys][8];
  int32_t values[kKeys] = {};
  int32_t shared = 0;
  // A second table whose only key also appears in the main one, so a single record has to reach
  // both variables. The null row ends it.
  ConfigKey nested[] = {{"k5", &shared, 4}, {nullptr, nullptr, 0}};
  // Room for 64 keys, one row that links to the nested table and a zeroed row that ends the list.
  ConfigKey table[kKeys + 2] = {};
  for (int i = 0; i < kKeys; i++) {
    std::snprintf(names[i], sizeof names[i], "k%d", i);
    table[i] = {names[i], &values[i], 4};
  }
  // A row without a name but with a pointer leads into another table; a row with neither is the
  // end.
  table[kKeys] = {nullptr, nested, 0};
  CountingFile counting;
  int32_t last[kKeys] = {};
  for (int r = 0; r < 4000; r++) {
    // 7 and 100 share no factor, so any 100 records in a row visit each key once and every key
    // comes up 40 times. Key 5 appears at r = 15, 115 and so on, which makes 3915 its last value.
    int key = (r * 7) % 100;  // keys 64-99 are unknown
    counting.bytes += Record("k" + std::to_string(key), Int32(r));
    if (key < kKeys) last[key] = r;
  }
  FILE* file = fopencookie(&counting, "rb", {CountingRead, nullptr, CountingSeek, nullptr});
  ASSERT_NE(file, nullptr);
  ReadConfigTable(table, file);
  std::fclose(file);
  for (int i = 0; i < kKeys; i++) EXPECT_EQ(values[i], last[i]) << names[i];
  EXPECT_EQ(shared, last[5]);
  // Twice the size leaves room for buffered bytes that are fetched again after a seek. Scanning
  // the whole file once for each row would read it more than 60 times over.
  EXPECT_LE(counting.read, 2 * counting.bytes.size());
}
#endif

}  // namespace
