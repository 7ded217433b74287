// The Game Genie cartridge: its ROM image, its registers and codes, and the handover from its
// screen to the game with the game's handlers and CHR banks kept in the shadow tables.
#include "core/cartridge/cartridge.h"
#include "core/cheats/cheats_fixture.h"

namespace {

using cheat_test::Base;
using cheat_test::CheatFilePath;
using cheat_test::CheatTest;
using cheat_test::WriteText;
namespace fs = std::filesystem;

// Drives the Game Genie code through its global state: the image buffer, the state number, the
// control and code registers, and the live and shadow tables. One test hands image files of
// different lengths straight to the loader, one writes the registers and reads through a code by
// hand, and two load a fixture game and follow the tables through the screen, the handover and
// closing. The image file has to be on disk before the game is loaded. The fixture frees the image
// around each test, because the buffer outlives the game that loaded it.
std::string GgRomPath() { return Base() + "/gg.rom"; }

std::vector<uint8_t> FixtureImage() {
  return test_roms::ReadFile(test_roms::FixturePath("cheats_genie.nes"));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; a failure while
  // flushing the last bytes also makes the result false.
  return std::fclose(f) == 0 && ok;
}

// The fixture's program and pattern bytes as the raw 4,352-byte layout.
std::vector<uint8_t> RawImage() {
  std::vector<uint8_t> ines = FixtureImage();
  // Without this check the iterators below would run past the end of a short fixture. The empty
  // result is caught by the caller's size assertion.
  if (ines.size() < 16 + 16384 + 256) return {};
  // Skips the 16-byte header and takes the first 4,096 program bytes. The pattern bytes start
  // after the whole 16,384-byte program bank, at offset 16,400, so the result holds 4,096 + 256 =
  // 4,352 bytes.
  std::vector<uint8_t> raw(ines.begin() + 16, ines.begin() + 16 + 4096);
  raw.insert(raw.end(), ines.begin() + 16 + 16384, ines.begin() + 16 + 16384 + 256);
  return raw;
}

class GameGenieTest : public CheatTest {
 protected:
  void SetUp() override {
    CheatTest::SetUp();
    // An image left in memory by an earlier test would keep the loader from reading this test's
    // file.
    FreeGameGenieRom();
  }
  void TearDown() override {
    CheatTest::TearDown();
    FreeGameGenieRom();
    // With an error code, remove does not throw when the test wrote no image.
    std::error_code ec;
    fs::remove(GgRomPath(), ec);
  }
  // Looks for the text anywhere in a box, so a box may say more than the expected words.
  bool HasError(const std::string& text) {
    for (const std::string& box : driver_double::ErrorBoxes)
      if (box.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(GameGenieTest, RomImageLayoutsAndShortFiles) {
  std::vector<uint8_t> raw = RawImage();
  ASSERT_EQ(raw.size(), 4352u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
    const char* error;
  };
  std::vector<uint8_t> ines = FixtureImage();
  // One byte short of the 16,656 the layout needs: header and program are whole, and only the
  // pattern data is cut.
  std::vector<uint8_t> inesShort(ines.begin(), ines.begin() + 16 + 16384 + 255);
  std::vector<uint8_t> rawShort(raw.begin(), raw.end() - 1);
  std::vector<uint8_t> headerOnlyN = ines;  // the first byte alone decides the layout
  for (int i = 1; i < 16; i++) headerOnlyN[i] = 0xEE;
  // The leading N makes the loader expect the iNES layout, which needs 16,656 bytes where this
  // file has 4,352, so an otherwise good raw image fails.
  std::vector<uint8_t> rawStartingN = raw;
  rawStartingN[0] = 'N';
  const Case cases[] = {
      {"iNES layout", ines, true, nullptr},
      {"iNES layout, only the first byte set", headerOnlyN, true, nullptr},
      {"raw, exactly 4,352 bytes", raw, true, nullptr},
      {"raw, 4,351 bytes", rawShort, false, "Error reading from Game Genie ROM image!"},
      {"iNES layout, pattern data cut", inesShort, false, "Error reading from Game Genie ROM image!"},
      {"raw starting with N read as iNES", rawStartingN, false, "Error reading from Game Genie ROM image!"},
      {"missing", {}, false, "Error opening Game Genie ROM image!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Buffer, state, error boxes and file all go back to nothing, so no case can pass on what the
    // one before it left.
    FreeGameGenieRom();
    GameGenieState = 0;
    driver_double::Reset();
    std::error_code ec;
    fs::remove(GgRomPath(), ec);
    // An empty byte list stands for a missing file: nothing is written, and the loader must report
    // the open error, not the read error.
    if (!c.bytes.empty()) {
      ASSERT_TRUE(WriteBytes(GgRomPath(), c.bytes));
    }
    LoadGameGenieRom();
    EXPECT_EQ(GameGenieState, c.loads ? 1 : 0);
    EXPECT_EQ(GameGenieRom != nullptr, c.loads);
    if (c.error) {
      EXPECT_TRUE(HasError(c.error));
    }
    if (!c.loads) continue;
    EXPECT_TRUE(driver_double::ErrorBoxes.empty());
    EXPECT_EQ(std::vector<uint8_t>(GameGenieRom, GameGenieRom + 4096),
              std::vector<uint8_t>(raw.begin(), raw.begin() + 4096));
    // For k = 3 the slice runs from 4,864 to 5,120, so the loaded buffer is larger than the 4,352
    // bytes of the raw file.
    for (uint32_t k = 0; k < 4; k++)  // the 256 pattern bytes, four times over
      EXPECT_EQ(std::vector<uint8_t>(GameGenieRom + 4096 + 256 * k, GameGenieRom + 4352 + 256 * k),
                std::vector<uint8_t>(raw.begin() + 4096, raw.end()));
  }
}

uint8_t RealByte = 0;
int RealReads = 0;
// Stands in for the game's own handler behind a code. Peeks are not counted, so RealReads shows
// only reads that could have side effects.
uint8_t ReadReal(uint32_t) {
  if (!PeekMode) RealReads++;
  return RealByte;
}

TEST_F(GameGenieTest, RegistersAndCodeReads) {
  struct Control {
    uint8_t written;
    int32_t stored;
  };
  // The register keeps the complement of what is written, 0x0F becoming 0xF0. 0x71 is the
  // exception: its complement is 0x8E, yet 0 is stored.
  for (Control c : {Control{0x71, 0x00}, Control{0x0F, 0xF0}, Control{0x01, 0xFE}, Control{0xFF, 0x00}}) {
    WriteGameGenieRegister(0x8000, c.written);
    EXPECT_EQ(GameGenieControl, c.stored) << int(c.written);
  }
  // Code 1's registers lie 4 above code 0's: high address, low address, compare, value. The high
  // byte gets its top bit set, so 0x13 and 0x34 give address 0x9334.
  WriteGameGenieRegister(0x8001 + 4, 0x12);
  WriteGameGenieRegister(0x8002 + 4, 0x34);
  WriteGameGenieRegister(0x8001 + 4, 0x13);  // the low byte stays
  WriteGameGenieRegister(0x8003 + 4, 0x12);
  WriteGameGenieRegister(0x8004 + 4, 0x99);
  WriteGameGenieRegister(0x800D, 0x55);  // past the registers: nothing
  EXPECT_EQ(GameGenieCodes[1].address, 0x9334);
  EXPECT_EQ(GameGenieCodes[1].compare, 0x12);
  EXPECT_EQ(GameGenieCodes[1].value, 0x99);

  GameGenieCodes[1].savedHandler = ReadReal;
  RealReads = 0;
  // Stored as 0x20 after the complement. The later 0xFF - 0x24 stores 0x24, where the added 0x04
  // switches comparing off.
  WriteGameGenieRegister(0x8000, 0xFF - 0x20);  // code 1 on, comparing
  RealByte = 0x12;
  EXPECT_EQ(ReadGameGenieCode1(0x9334), 0x99);
  RealByte = 0x13;
  EXPECT_EQ(ReadGameGenieCode1(0x9334), 0x13);
  WriteGameGenieRegister(0x8000, 0xFF - 0x24);  // code 1 on, without comparing
  EXPECT_EQ(ReadGameGenieCode1(0x9334), 0x99);
  // Three reads of the code made three reads of the game's handler, so it is called even when its
  // byte is not compared.
  EXPECT_EQ(RealReads, 3);
  {
    PeekScope peek;
    EXPECT_EQ(ReadGameGenieCode1(0x9334), 0x99);
  }
  EXPECT_EQ(RealReads, 3);
}

// The stand-in program enters three codes and starts the game after two frames; a cheat file
// substitute loaded while its screen runs lands in the game's shadow table.
TEST_F(GameGenieTest, ScreenRunsThenHandsTheGameItsHandlersAndBanks) {
  ASSERT_TRUE(WriteBytes(GgRomPath(), FixtureImage()));
  ASSERT_TRUE(WriteText(CheatFilePath(), "S9003:55:sub\n"));
  SetGameGenieEnabled(1);
  ASSERT_NE(LoadFixtureGame(), nullptr);
  // The body ends with a power-up, so the second pass must find the same starting state as the
  // first, and the screen is running again when the game is closed after the loop.
  for (int cycle = 0; cycle < 2; cycle++) {
    SCOPED_TRACE(cycle ? "after a power cycle" : "after load");
    ASSERT_EQ(GameGenieState, 1);
    EXPECT_EQ(ShadowHandlersActive, 1);
    EXPECT_EQ(ReadHandlers[0xFFFC], ReadGameGenieRom);
    EXPECT_EQ(WriteHandlers[0x8000], WriteGameGenieRegister);
    EXPECT_NE(QueryReadHandler(0xFFFC), ReadGameGenieRom);  // the game's, waiting
    EXPECT_EQ(ReadHandlers[0x9003], ReadGameGenieRom);
    EXPECT_EQ(QueryReadHandler(0x9003), ReadSubstituteCheat);
    EXPECT_EQ(ActiveChrPages, ShadowChrPages);
    // A page pointer is indexed with the full pattern address, so page 7 is read at 0x1F00. The
    // three addresses are multiples of 256 and therefore show the same byte of the repeated screen
    // pattern.
    EXPECT_EQ(ChrPages[0][0x0000], 0xA5);
    EXPECT_EQ(ChrPages[0][0x0100], 0xA5);
    EXPECT_EQ(ChrPages[7][0x1F00], 0xA5);
    EXPECT_EQ(ShadowChrPages[0][0], 0xC3);

    // Stops at the handover; the limit of ten frames turns a screen that never ends into a failed
    // assertion instead of a hang.
    for (int i = 0; i < 10 && GameGenieState == 1; i++) rom_harness::RunFrames(1);
    ASSERT_EQ(GameGenieState, 2);
    // 0x72 has 0x20 set and 0x04 clear, so code 1 is on and comparing, as the result at 0x0311
    // requires.
    EXPECT_EQ(GameGenieControl, 0x72);
    EXPECT_EQ(ShadowHandlersActive, 0);
    EXPECT_EQ(ActiveChrPages, ChrPages);
    EXPECT_EQ(ChrPages[0][0], 0xC3);
    EXPECT_EQ(ReadHandlers[0x9000], ReadGameGenieCode0);
    EXPECT_EQ(ReadHandlers[0x9003], ReadSubstituteCheat);
    rom_harness::RunFrames(3);
    EXPECT_EQ(RAM[0x0310], 0x5A);  // code 0, not comparing
    EXPECT_EQ(RAM[0x0311], 0x66);  // code 1, the game's byte matches
    EXPECT_EQ(RAM[0x0312], 0x33);  // code 2, it does not
    EXPECT_EQ(RAM[0x0313], 0x55);  // the cheat file's substitute
    PowerUpConsole();              // the screen runs again
  }
  CloseGame();
  EXPECT_EQ(GameGenieState, 0);

  // The image is read once: the next game runs the screen without the file.
  fs::remove(GgRomPath());
  ASSERT_NE(LoadFixtureGame(), nullptr);
  EXPECT_EQ(GameGenieState, 1);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
}

TEST_F(GameGenieTest, ClosingDuringTheScreenPutsTheGameHandlersBack) {
  ASSERT_TRUE(WriteBytes(GgRomPath(), FixtureImage()));
  SetGameGenieEnabled(1);
  ASSERT_NE(LoadFixtureGame(), nullptr);
  ASSERT_EQ(GameGenieState, 1);
  // While the screen runs, the query answers from the shadow table, so this is the game's handler
  // and not the screen's. Closing has to move it into the live table.
  ReadHandler game = QueryReadHandler(0x8000);
  CloseGame();
  EXPECT_EQ(ShadowHandlersActive, 0);
  EXPECT_EQ(ReadHandlers[0x8000], game);
  EXPECT_EQ(ActiveChrPages, ChrPages);
}

}  // namespace
