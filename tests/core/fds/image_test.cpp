// Disk images with and without the header, side counts bounded by the file, damaged and
// hostile images, the BIOS, the changed-disk file that replaces the image at the next load
// (and a failed write that keeps the old one), and states that keep each side as its
// difference from the side as loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cartridge/game_stream.h"
#include "core/states/save_state.h"
#include "core/states/state_registry.h"
#include "fds_fixture.h"

namespace fds_test {
namespace {

using ImageTest = DiskTest;

struct SideCountCase {
  const char* name;
  int header;      // -1 without header, else the header's side count
  int fullSides;   // whole sides in the file
  uint32_t extra;  // bytes of one more side cut short
  int expectedSides;
};

TEST_F(ImageTest, SideCountsComeFromTheHeaderOrTheSizeBoundedByTheFile) {
  const SideCountCase cases[] = {
      {"one side", 1, 1, 0, 1},
      {"header says zero", 0, 1, 0, 1},
      {"header says twelve", 12, 9, 0, 8},
      {"header says more than the file holds", 3, 1, 0, 1},
      {"last side cut short", 2, 1, 100, 2},
      {"bare two sides", -1, 2, 0, 2},
      {"bare short of one side", -1, 0, 30000, 1},
      {"bare ten sides", -1, 10, 0, 8},
  };
  for (const SideCountCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> sides;
    for (int i = 0; i < c.fullSides; i++) sides.push_back(Side(uint8_t(i * 40)));
    Bytes image = c.header >= 0 ? Header(uint8_t(c.header)) : Bytes();
    for (const Bytes& s : sides) image.insert(image.end(), s.begin(), s.end());
    if (c.extra) {
      Bytes partial = Side(0x99);
      image.insert(image.end(), partial.begin(), partial.begin() + c.extra);
    }
    GameDescription* game = LoadDisk("count.fds", image);
    ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
    EXPECT_EQ(game->type, GAME_FDS);
    ASSERT_EQ(FdsSideCount, c.expectedSides);
    // The MD5 covers the sides as read, a cut side with its zero fill.
    Bytes expected;
    for (int i = 0; i < c.expectedSides; i++) {
      Bytes want = i < c.fullSides ? sides[size_t(i)] : Bytes(kFdsSideSize, 0);
      if (i == c.fullSides && c.extra) {
        Bytes partial = Side(0x99);
        std::memcpy(want.data(), partial.data(), c.extra);
      }
      EXPECT_EQ(SideNow(i), want) << "side " << i;
      expected.insert(expected.end(), want.begin(), want.end());
    }
    uint8_t digest[16];
    Md5Of(expected, digest);
    EXPECT_EQ(0, std::memcmp(game->md5, digest, 16));
    EXPECT_NE(rom_harness::JoinedLog().find(" Sides: " + std::to_string(c.expectedSides)), std::string::npos);
    CloseGame();
  }
}

TEST_F(ImageTest, DamagedImagesAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    Bytes image;
    const char* message;
  };
  Bytes side = Side(0);
  Bytes bareMarkOnly(side.begin(), side.begin() + 14);  // mark cut before its last byte
  Bytes header255 = Header(255);
  header255.resize(header255.size() + 10, 0x4C);
  const Case refused[] = {
      {"header only", Header(2), "no disk sides"},
      {"header cut short", Bytes{'F', 'D', 'S'}, "An error occurred while loading the file."},
      {"mark cut short", bareMarkOnly, "An error occurred while loading the file."},
      {"not a disk", Bytes(70000, 0x5A), "An error occurred while loading the file."},
      {"empty file", Bytes(), "An error occurred while loading the file."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadDisk("bad.fds", c.image), nullptr);
    EXPECT_EQ(CurrentGame, nullptr);
    EXPECT_EQ(FdsSideCount, 0);
    EXPECT_NE(rom_harness::JoinedLog().find(c.message), std::string::npos) << rom_harness::JoinedLog();
  }
  // A header claiming 255 sides over ten bytes reads one side: the ten bytes, then zeros.
  ASSERT_NE(LoadDisk("tiny.fds", header255), nullptr);
  ASSERT_EQ(FdsSideCount, 1);
  EXPECT_EQ(FdsSides[0][9], 0x4C);
  EXPECT_EQ(FdsSides[0][10], 0);
  EXPECT_EQ(FdsSides[0][kFdsSideSize - 1], 0);
}

TEST_F(ImageTest, AMissingOrShortBiosLeavesNoGame) {
  Bytes image = Side(1);
  fs::remove(BiosPath());
  EXPECT_EQ(LoadDisk("nobios.fds", image), nullptr);
  EXPECT_NE(rom_harness::JoinedLog().find("FDS BIOS ROM image missing!"), std::string::npos);
  EXPECT_EQ(FdsSideCount, 0);
  ASSERT_TRUE(WriteBytes(BiosPath(), Bytes(kFdsBiosSize - 1, 0xEA)));
  EXPECT_EQ(LoadDisk("nobios.fds", image), nullptr);
  EXPECT_NE(rom_harness::JoinedLog().find("Error reading FDS BIOS ROM image."), std::string::npos);
  EXPECT_EQ(FdsSideCount, 0);
}

// The stand-in writes $33-$88 at bytes 16-21 of side 0.
void ExpectWrittenBytes(const uint8_t* side) {
  for (int k = 0; k < 6; k++) EXPECT_EQ(side[16 + k], 0x33 + 0x11 * k) << "byte " << 16 + k;
}

TEST_F(ImageTest, AChangedDiskIsSavedAtCloseAndPreferredAtTheNextLoad) {
  fs::remove(SavePath("rt"));
  Bytes image = Join({Header(2), Side(3), Side(4)});
  ASSERT_NE(LoadDisk("rt.fds", image), nullptr);
  EXPECT_EQ(FdsDiskWritten, 0);
  ASSERT_TRUE(RunStandIn());
  EXPECT_EQ(FdsDiskWritten, 1);
  Bytes changed = Join({SideNow(0), SideNow(1)});
  CloseGame();
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  // Written without header, the sides one after the other.
  EXPECT_EQ(test_roms::ReadFile(SavePath("rt")), changed);
  EXPECT_FALSE(fs::exists(SavePath("rt") + ".tmp"));

  GameDescription* game = LoadDisk("rt.fds", image);
  ASSERT_NE(game, nullptr);
  ExpectWrittenBytes(FdsSides[0]);
  uint8_t digest[16];
  Md5Of(changed, digest);
  EXPECT_EQ(0, std::memcmp(game->md5, digest, 16));
  EXPECT_EQ(FdsDiskWritten, 1);  // saved again at close
}

TEST_F(ImageTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  Bytes old = Side(7);
  old[100] = 0xEE;  // a disk changed in an earlier session
  ASSERT_TRUE(WriteBytes(SavePath("keep"), old));
  ASSERT_NE(LoadDisk("keep.fds", Side(7)), nullptr);
  EXPECT_EQ(FdsSides[0][100], 0xEE);
  FdsSides[0][200] = 0x77;
  // A directory where the temporary file would go: it cannot be made.
  fs::create_directories(SavePath("keep") + ".tmp");
  CloseGame();
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "Error saving FDS image!");
  EXPECT_EQ(test_roms::ReadFile(SavePath("keep")), old);
  fs::remove_all(SavePath("keep") + ".tmp");
  fs::remove(SavePath("keep"));
}

TEST_F(ImageTest, AnUnreadableChangedDiskStopsTheLoad) {
  ASSERT_TRUE(WriteBytes(SavePath("junk"), Bytes(5000, 0x12)));
  EXPECT_EQ(LoadDisk("junk.fds", Side(2)), nullptr);
  EXPECT_NE(rom_harness::JoinedLog().find("Error reading auxillary FDS file."), std::string::npos);
  EXPECT_EQ(FdsSideCount, 0);
  fs::remove(SavePath("junk"));
}

// The bytes of the record tagged `tag` in a state file (empty when absent).
Bytes StateRecord(const Bytes& state, const char* tag) {
  for (size_t i = 16; i + 8 <= state.size(); i++) {
    if (std::memcmp(&state[i], tag, 4) != 0) continue;
    uint32_t size = uint32_t(state[i + 4]) | uint32_t(state[i + 5]) << 8 | uint32_t(state[i + 6]) << 16 |
                    uint32_t(state[i + 7]) << 24;
    if (size == kFdsSideSize && i + 8 + size <= state.size())
      return Bytes(&state[i + 8], &state[i + 8 + size]);
  }
  return {};
}

TEST_F(ImageTest, AStateKeepsTheWrittenBytesAsADifferenceFromTheLoadedDisk) {
  fs::remove(SavePath("st"));
  Bytes image = Side(9);
  ASSERT_NE(LoadDisk("st.fds", image), nullptr);
  ASSERT_TRUE(RunStandIn());
  std::string statePath = Base() + "/st.state";
  FILE* f = std::fopen(statePath.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(SaveStateFile(f), 1);
  std::fclose(f);
  ExpectWrittenBytes(FdsSides[0]);  // the difference is undone after the write

  Bytes difference = StateRecord(test_roms::ReadFile(statePath), "DDT0");
  ASSERT_EQ(difference.size(), kFdsSideSize);
  int nonZero = 0;
  for (uint8_t b : difference) nonZero += b != 0;
  EXPECT_LE(nonZero, 6);
  EXPECT_GE(nonZero, 1);

  // As after a restart with the changed-disk file gone: the state alone brings the bytes back.
  CloseGame();
  fs::remove(SavePath("st"));
  ASSERT_NE(LoadDisk("st.fds", image), nullptr);
  EXPECT_EQ(SideNow(0), image);
  f = std::fopen(statePath.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(LoadStateFile(f, STATE_LOAD_PLAIN), 1);
  std::fclose(f);
  ExpectWrittenBytes(FdsSides[0]);
  for (uint32_t k = 22; k < kFdsSideSize; k++) ASSERT_EQ(FdsSides[0][k], image[k]) << k;
  EXPECT_EQ(FdsDiskWritten, 1);
  CloseGame();
  fs::remove(SavePath("st"));
}

TEST_F(ImageTest, AChangedDiskWithMoreSidesThanTheImageSurvivesAState) {
  Bytes extra = Side(0x61);
  ASSERT_TRUE(WriteBytes(SavePath("more"), Join({Side(5), extra})));
  ASSERT_NE(LoadDisk("more.fds", Side(5)), nullptr);
  ASSERT_EQ(FdsSideCount, 2);
  EXPECT_EQ(FdsPristineSides[1], nullptr);  // nothing was loaded for it from the image
  std::string statePath = Base() + "/more.state";
  FILE* f = std::fopen(statePath.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(SaveStateFile(f), 1);
  EXPECT_EQ(SideNow(1), extra);
  FdsSides[1][500] ^= 0xFF;
  std::rewind(f);
  EXPECT_EQ(LoadStateFile(f, STATE_LOAD_PLAIN), 1);
  std::fclose(f);
  EXPECT_EQ(SideNow(1), extra);  // kept whole in its record
  EXPECT_EQ(SideNow(0), Side(5));
  FdsDiskWritten = 0;
  CloseGame();
  fs::remove(SavePath("more"));
}

// A state that holds no disk records (an empty one, or a cartridge game's loaded by mistake)
// must leave every side as it is: the changed disk the user saved is written back unchanged.
TEST_F(ImageTest, AStateWithoutDiskRecordsLeavesEverySideAndTheSavedDiskAlone) {
  std::string cartState = Base() + "/cart.state";
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("smoke.nes")), nullptr);
  rom_harness::RunFrames(2);
  FILE* f = std::fopen(cartState.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(SaveStateFile(f), 1);
  std::fclose(f);
  CloseGame();
  std::string emptyState = Base() + "/empty.state";
  ASSERT_TRUE(WriteBytes(emptyState, Bytes{'Z', 'L', 'S', 0xFF, 0, 0, 0, 0, 0x58, 0x26, 0, 0, 0, 0, 0, 0}));

  Bytes saved = Join({Side(0x21), Side(0x42)});
  saved[300] ^= 0x5A;  // a disk changed in an earlier session
  saved[kFdsSideSize + 40] ^= 0xA5;
  ASSERT_TRUE(WriteBytes(SavePath("nodisk"), saved));
  ASSERT_NE(LoadDisk("nodisk.fds", Join({Header(2), Side(0x21), Side(0x42)})), nullptr);
  ASSERT_EQ(Join({SideNow(0), SideNow(1)}), saved);
  for (const std::string& state : {emptyState, cartState}) {
    f = std::fopen(state.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    LoadStateFile(f, STATE_LOAD_PLAIN);
    std::fclose(f);
    EXPECT_EQ(Join({SideNow(0), SideNow(1)}), saved) << state;
  }
  CloseGame();
  EXPECT_EQ(test_roms::ReadFile(SavePath("nodisk")), saved);
  fs::remove(SavePath("nodisk"));
}

// A state file that ends inside a side's difference record, loaded with no backup (external
// input on, or a backup that could not be written): no side changes, and the saved disk is
// written back as it was.
TEST_F(ImageTest, AStateCutInsideADiskRecordLeavesEverySideAndTheSavedDiskAlone) {
  for (const char* tag : {"DDT0", "DDT1"}) {
    Bytes saved = Join({Side(0x31), Side(0x52)});
    saved[300] ^= 0x5A;  // a disk changed in an earlier session: the differences are not zero
    saved[kFdsSideSize + 40] ^= 0xA5;
    ASSERT_TRUE(WriteBytes(SavePath("cut"), saved));
    ASSERT_NE(LoadDisk("cut.fds", Join({Header(2), Side(0x31), Side(0x52)})), nullptr);
    std::string statePath = Base() + "/cut.state";
    FILE* f = std::fopen(statePath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(SaveStateFile(f), 1);
    std::fclose(f);
    Bytes state = test_roms::ReadFile(statePath);
    size_t record = 16;
    while (record + 4 <= state.size() && std::memcmp(&state[record], tag, 4) != 0) record++;
    ASSERT_LT(record + 8 + kFdsSideSize, state.size()) << tag;
    state.resize(record + 8 + kFdsSideSize / 2);
    ASSERT_TRUE(WriteBytes(statePath, state));

    f = std::fopen(statePath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(LoadStateFile(f, STATE_LOAD_PLAIN), 0) << tag;
    std::fclose(f);
    EXPECT_EQ(Join({SideNow(0), SideNow(1)}), saved) << tag;
    CloseGame();
    EXPECT_EQ(test_roms::ReadFile(SavePath("cut")), saved) << tag;
    fs::remove(SavePath("cut"));
  }
}

TEST_F(ImageTest, RestoredDrivePositionsStayInsideTheSide) {
  ASSERT_NE(LoadDisk("clamp.fds", Join({Header(2), Side(1), Side(2)})), nullptr);
  FdsDrive.position = -500;
  FdsInsertedSide = 7;
  FdsSelectedSide = 5;
  FdsDrive.timerControl = 0xFF;
  FdsRestoreState(9000);  // an old state: whole sides, no difference undone
  EXPECT_EQ(FdsDrive.position, 0);
  EXPECT_EQ(FdsInsertedSide, kFdsNoDisk);
  EXPECT_EQ(FdsSelectedSide, 0);
  EXPECT_EQ(FdsDrive.timerControl, 3);
  FdsDrive.position = 1 << 30;
  FdsRestoreState(9000);
  EXPECT_EQ(FdsDrive.position, int32_t(kFdsSideSize) - 1);
}

}  // namespace
}  // namespace fds_test
