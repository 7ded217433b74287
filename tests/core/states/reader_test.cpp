// The section reader: what it tolerates, what it refuses, and the load modes.
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/file_paths.h"
#include "core/ppu/video.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "state_fixture.h"

using namespace state_test;

namespace {

// The three variables the tests register as extra state. They differ in size and tag (four bytes,
// three bytes, and one byte under a tag of more than four characters), so tag matching and size
// checks can be told apart.
uint32_t ExA = 0;
uint8_t ExB[3] = {};
uint8_t ExLong = 0;
// The version number last handed to the restore hook. It is -1 until the hook runs, which no
// version in these tests equals, so -1 after a load means the hook was not called.
int RestoredVersion = -1;
void CaptureVersion(int version) { RestoredVersion = version; }

// Low byte first whatever the host's order is: 0x11223344 becomes 44 33 22 11.
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Takes over a path string made by the core: copies it, turns backslashes into slashes and frees
// the original, so the caller must not use the pointer again. Null gives an empty string.
std::string HostPath(char* corePath) {
  std::string p = corePath ? corePath : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  FreeMemory(corePath);
  return p;
}

}  // namespace

// Replaces the registered extra state with the variables above and captures the version given to
// the restore hook, so a test can tell what a load wrote and whether it got as far as restoring.
class ReaderTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // The base class has just loaded the game. The table is reset after that and not before, so
    // that the tests' variables are registered on a fresh one.
    ResetExState(nullptr, nullptr);
    AddExState(&ExA, 4, 1, "EXA");
    AddExState(ExB, 3, 0, "EXB");
    AddExState(&ExLong, 1, 0, "LONGTAG");
    ExA = 0;
    std::memset(ExB, 0, sizeof ExB);
    ExLong = 0;
    RestoredVersion = -1;
    StateRestoreHook = CaptureVersion;
    driver_double::Reset();
  }
  void TearDown() override {
    // The hook is taken out before the base class closes the game.
    StateRestoreHook = nullptr;
    ResetExState(nullptr, nullptr);
    StateTest::TearDown();
  }
};

// ---- Tolerance ---------------------------------------------------------------------------

TEST_F(ReaderTest, ToleranceTable) {
  // One state and what a plain load of it must give: the return value, then ExA and the first byte
  // of ExB. Both variables start from 0, so an expected 0 means untouched.
  struct Case {
    const char* name;
    Bytes state;
    int32_t result;
    uint32_t exA;
    uint8_t exB0;
  };
  const Case cases[] = {
      {"unknown tag skipped",
       [] {
         StateImage s;
         // The unknown record takes 8 + 3 = 11 bytes. EXA is found only if the reader steps over
         // the data by the size that the unknown record gives.
         s.Section(16, Join({Record("ZZZZ", {1, 2, 3}), Record("EXA\0", Le32(0x11223344))}));
         return s.Finish();
       }(),
       1, 0x11223344, 0},
      {"wrong-size record skipped",
       [] {
         StateImage s;
         // EXA is registered with four bytes but stored with two, so it is left alone. The EXB
         // record behind it has the right size and still loads.
         s.Section(16, Join({Record("EXA\0", {9, 9}), Record("EXB\0", {7, 8, 9})}));
         return s.Finish();
       }(),
       1, 0, 7},
      {"tags compared on all four bytes",
       [] {
         StateImage s;
         // A short tag is padded with zero bytes. A space or a 1 in the fourth place therefore
         // makes a different tag, although the first three characters agree.
         s.Section(16, Join({Record("EXA ", Le32(5)), Record("EXB\x01", {6, 6, 6}), Record("LONG", {0x42})}));
         return s.Finish();
       }(),
       1, 0, 0},
      {"section longer than the state refused",
       [] {
         StateImage s;
         s.Section(16, Record("EXA\0", Le32(77)));
         Bytes out = s.Finish();
         // The section's type is at offset 16, right after the header, and its length at 17. The
         // body holds 8 + 4 = 12 bytes, so 13 reaches one byte past the end.
         StoreLe32(&out[16 + 1], 13);  // one byte more than the header's size leaves
         return out;
       }(),
       0, 0, 0},
      {"record running past its section is corruption",
       [] {
         StateImage s;
         Bytes body = Record("EXA\0", Le32(77));
         // The section is added after the cut, so its own length, 10, is right. Only the record
         // inside it claims too much.
         body.resize(10);  // size says 4, two bytes left in the body
         s.Section(16, body);
         s.Section(16, Record("EXB\0", {3, 3, 3}));  // read, but a failed load puts nothing in place
         return s.Finish();
       }(),
       0, 0, 0},
      {"truncated file",
       [] {
         StateImage s;
         s.Section(16, Join({Record("EXB\0", {4, 4, 4}), Record("EXA\0", Le32(77))}));
         Bytes out = s.Finish();
         // The section's length still says 11 + 12 = 23 bytes, but 19 are left. The complete EXB
         // record at its start must not be applied either.
         out.resize(out.size() - 4);  // the last record has no data left: EXB stays as it was
         return out;
       }(),
       0, 0, 0},
  };
  for (const Case& c : cases) {
    ExA = 0;
    std::memset(ExB, 0, sizeof ExB);
    EXPECT_EQ(LoadFromBytes(c.state, STATE_LOAD_PLAIN), c.result) << c.name;
    EXPECT_EQ(ExA, c.exA) << c.name;
    EXPECT_EQ(ExB[0], c.exB0) << c.name;
  }
  // The long registered tag is matched on its first four characters.
  StateImage s;
  s.Section(16, Record("LONG", {0x42}));
  EXPECT_EQ(LoadFromBytes(s.Finish(), STATE_LOAD_PLAIN), 1);
  EXPECT_EQ(ExLong, 0x42);
}

// Two unknown types in one state give a single box, which names the first of them, 9. The
// validating load comes first and must leave the box list empty, so the one box counted later
// belongs to the plain load.
TEST_F(ReaderTest, UnknownSectionWarnedOnceAndNotWhileValidating) {
  StateImage s;
  s.Section(9, {1, 2, 3});
  s.Section(12, {});
  s.Section(16, Record("EXA\0", Le32(3)));
  Bytes state = s.Finish();
  EXPECT_EQ(LoadFromBytes(state, STATE_LOAD_VALIDATE), 1);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  EXPECT_EQ(ExA, 0u);  // validating reads no records
  EXPECT_EQ(LoadFromBytes(state, STATE_LOAD_PLAIN), 1);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0],
            "Warning: Found unknown save chunk of type 9.\nThis could indicate the save state is "
            "corrupted\nor made with a different (incompatible) emulator version.");
  EXPECT_EQ(ExA, 3u);
}

TEST_F(ReaderTest, VersionFromTheHeader) {
  struct Case {
    uint8_t byte3;
    uint32_t field;
    int version;
  };
  // With 0xFF in byte 3 the version is the header's own field. With another value it is that byte
  // times 100 and the field is ignored: 95 gives 9500 even though the field says 9816.
  const Case cases[] = {{0xFF, 9816, 9816}, {0xFF, 1234, 1234}, {95, 9816, 9500}, {0, 9816, 0}};
  for (const Case& c : cases) {
    StateImage s;
    s.Section(16, {});
    ASSERT_EQ(LoadFromBytes(s.Finish(c.byte3, c.field), STATE_LOAD_PLAIN), 1);
    EXPECT_EQ(RestoredVersion, c.version) << int(c.byte3);
  }
}

TEST_F(ReaderTest, InterruptRequestsKeptWithoutSection2AndClearedForOldStates) {
  struct Case {
    bool section2;
    uint8_t byte3;  // 0xFF: version 9816
    int32_t after;
  };
  // Pending requests are dropped only when section 2 is present and the version is old enough:
  // byte 94 (version 9400) clears them, 95 (9500) keeps them. Without section 2 even version 9000
  // keeps them.
  const Case cases[] = {{false, 0xFF, IrqBoard},
                        {false, 90, IrqBoard},
                        {true, 0xFF, IrqBoard},
                        {true, 95, IrqBoard},
                        {true, 94, 0}};
  for (const Case& c : cases) {
    Cpu.interruptRequests = IrqBoard;
    StateImage s;
    if (c.section2) s.Section(2, {});
    s.Section(16, {});
    ASSERT_EQ(LoadFromBytes(s.Finish(c.byte3), STATE_LOAD_PLAIN), 1);
    EXPECT_EQ(Cpu.interruptRequests, c.after) << c.section2 << " " << int(c.byte3);
  }
  // The last row already leaves 0. This keeps the request out of whatever runs next if the rows
  // change.
  Cpu.interruptRequests = 0;
}

TEST_F(ReaderTest, PrevPFollowsPUnlessTheStateHasIt) {
  StateImage without;
  // Record copies four tag bytes as they are, so the one-letter tag has to be padded by hand.
  without.Section(1, Record("P\0\0\0", {0x65}));
  ASSERT_EQ(LoadFromBytes(without.Finish(), STATE_LOAD_PLAIN), 1);
  EXPECT_EQ(Cpu.P, 0x65);
  EXPECT_EQ(Cpu.prevP, 0x65);

  StateImage with;
  with.Section(1, Record("P\0\0\0", {0x65}));
  // The stored value differs from P on purpose: 0x24 can only come from this record and not from
  // the copy of P seen above.
  with.Section(2, Record("MooP", {0x24}));
  ASSERT_EQ(LoadFromBytes(with.Finish(), STATE_LOAD_PLAIN), 1);
  EXPECT_EQ(Cpu.prevP, 0x24);
}

// The flag is written by validating loads as well as plain ones. The order matters: the second
// load has to clear the 1 left by the first, and an empty sound section is enough for that.
TEST_F(ReaderTest, SoundSectionMissingFollowsTheLastRead) {
  StateImage none;
  none.Section(16, {});
  ASSERT_EQ(LoadFromBytes(none.Finish(), STATE_LOAD_VALIDATE), 1);
  EXPECT_EQ(SoundSectionMissing, 1);
  StateImage sound;
  sound.Section(5, {});
  ASSERT_EQ(LoadFromBytes(sound.Finish(), STATE_LOAD_PLAIN), 1);
  EXPECT_EQ(SoundSectionMissing, 0);
}

TEST_F(ReaderTest, ScreenSectionReadsAtMostTheBackBuffer) {
  // The picture is 300 bytes longer than the buffer. The marker 0x22 sits in the last byte that
  // fits, so finding it shows the buffer was filled to its end.
  Bytes picture(kFrameBufferSize + 300, 0x21);
  picture[kFrameBufferSize - 1] = 0x22;
  picture[kFrameBufferSize] = 0x99;  // beyond the buffer: skipped
  StateImage s;
  s.Section(8, picture);
  s.Section(16, Record("EXA\0", Le32(8)));
  // Also while validating: a movie's state shows its picture.
  ASSERT_EQ(LoadFromBytes(s.Finish(), STATE_LOAD_VALIDATE), 1);
  EXPECT_EQ(FrameBackBuffer[0], 0x21);
  EXPECT_EQ(FrameBackBuffer[kFrameBufferSize - 1], 0x22);
  ASSERT_EQ(LoadFromBytes(s.Finish(), STATE_LOAD_PLAIN), 1);
  EXPECT_EQ(ExA, 8u);  // the reader stays in step after the long section
}

TEST_F(ReaderTest, NotAStateIsRefusedBeforeAnythingChanges) {
  Bytes before = SaveToBytes();
  StateImage s;
  s.Section(16, Record("EXA\0", Le32(8)));
  Bytes state = s.Finish();
  // Breaks the third letter of the signature; the rest of the image is valid. The two-byte image
  // below is shorter than the header itself.
  state[2] = 'X';
  EXPECT_EQ(LoadFromBytes(state, STATE_LOAD_PLAIN), 0);
  EXPECT_EQ(LoadFromBytes(Bytes{'Z', 'L'}, STATE_LOAD_WITH_BACKUP), 0);
  EXPECT_EQ(RestoredVersion, -1);
  EXPECT_EQ(SaveToBytes(), before);
}

// With the switch on, a validating load returns 1 even for two bytes that are no state, while a
// plain load still reads them and refuses. Turning it off again brings the refusal back.
TEST_F(ReaderTest, ValidationOffPassesAtOnce) {
  StateValidationOff = 1;
  EXPECT_EQ(LoadFromBytes(Bytes{'n', 'o'}, STATE_LOAD_VALIDATE), 1);
  EXPECT_EQ(LoadFromBytes(Bytes{'n', 'o'}, STATE_LOAD_PLAIN), 0);
  StateValidationOff = 0;
  EXPECT_EQ(LoadFromBytes(Bytes{'n', 'o'}, STATE_LOAD_VALIDATE), 0);
}

// ---- Mode 1 ------------------------------------------------------------------------------

// A state cut short changes nothing, with the backup or without one: every record waits in
// scratch memory until the whole state was read.
TEST_F(ReaderTest, FailedLoadLeavesTheMachineAsItWas) {
  rom_harness::RunFrames(60);
  ExA = 0x5150;
  // The state to be cut is taken 45 frames earlier and with another ExA than the machine has
  // during the loads. Any part of it that got applied would show in the RAM hash, in ExA or in the
  // saved bytes.
  Bytes other = SaveToBytes();
  rom_harness::RunFrames(45);
  ExA = 0x7172;
  Bytes before = SaveToBytes();
  uint64_t ram = rom_harness::RamHash();
  std::string backup = HostPath(MakeFilePath(PATH_NET_TEMP, 0, nullptr)) + ".bak";

  std::vector<SectionView> sections = Sections(other);
  // The cuts below pick sections by index, so the count is checked first. A section added to the
  // save shifts those indexes.
  ASSERT_EQ(sections.size(), 7u);  // CPU, internals, PPU, input, sound, screen, extra
  struct Cut {
    const char* where;
    size_t at;
  };
  // Each cut comes after whole records of the sections before it.
  const Cut cuts[] = {
      {"inside the RAM record", sections[0].offset + sections[0].length - 100},
      {"inside the sound section", sections[4].offset + 6},
      {"inside the screen", sections[5].offset + 1000},
      {"inside an extra record", sections[6].offset + sections[6].length - 2},
  };
  for (const Cut& cut : cuts) {
    // The header and the section lengths are copied unchanged, so they promise more bytes than the
    // image has left.
    Bytes cutState(other.begin(), other.begin() + long(cut.at));
    for (int32_t mode : {STATE_LOAD_WITH_BACKUP, STATE_LOAD_PLAIN}) {
      RestoredVersion = -1;
      EXPECT_EQ(LoadFromBytes(cutState, mode), 0) << cut.where << " mode " << mode;
      EXPECT_EQ(rom_harness::RamHash(), ram) << cut.where << " mode " << mode;
      EXPECT_EQ(ExA, 0x7172u) << cut.where << " mode " << mode;
      EXPECT_EQ(SaveToBytes(), before) << cut.where << " mode " << mode;
      EXPECT_FALSE(FileExists(backup));
    }
  }
}

TEST_F(ReaderTest, BackedUpLoadGoesAheadWhenTheBackupCannotBeWritten) {
  rom_harness::RunFrames(30);
  Bytes state = SaveToBytes();
  uint64_t ram = rom_harness::RamHash();
  rom_harness::RunFrames(50);
  // Makes sure the machine has moved on. Otherwise a load that did nothing would pass the hash
  // check below.
  ASSERT_NE(rom_harness::RamHash(), ram);

  // A directory where the backup would go: the file cannot be made (as in a read-only
  // base directory).
  std::string backup = HostPath(MakeFilePath(PATH_NET_TEMP, 0, nullptr)) + ".bak";
  std::filesystem::create_directories(backup);
  driver_double::Reset();
  EXPECT_EQ(LoadFromBytes(state, STATE_LOAD_WITH_BACKUP), 1);
  EXPECT_EQ(rom_harness::RamHash(), ram);
  EXPECT_NE(rom_harness::JoinedLog().find("no backup was kept"), std::string::npos)
      << rom_harness::JoinedLog();
  // Frees the path again, so later backed-up loads can create their file there.
  std::filesystem::remove_all(backup);
}

// The file being loaded has the very name the backup's name is made from. The backup goes beside
// it with .bak added, so the received state is still whole when it is read, and unchanged
// afterwards.
TEST_F(ReaderTest, BackedUpLoadOfTheNetplayFileReadsThatFile) {
  rom_harness::RunFrames(30);
  Bytes received = SaveToBytes();
  uint64_t ram = rom_harness::RamHash();
  rom_harness::RunFrames(50);
  ASSERT_NE(rom_harness::RamHash(), ram);

  // The netplay receiver stores the server's state under this name and loads it backed up.
  std::string netFile = HostPath(MakeFilePath(PATH_NET_TEMP, 0, nullptr));
  ASSERT_TRUE(WriteBytes(netFile, received));
  FILE* f = std::fopen(netFile.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(LoadStateFile(f, STATE_LOAD_WITH_BACKUP), 1);
  std::fclose(f);
  EXPECT_EQ(rom_harness::RamHash(), ram);
  EXPECT_EQ(test_roms::ReadFile(netFile), received);
  EXPECT_FALSE(FileExists(netFile + ".bak"));  // the backup is gone after a success too
}
