// The memory watch under Wine: a watched RAM byte's value follows the game's memory, the
// prefixes choose the format, and the rows survive closing and reopening the window.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/memwatch.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// Looks the control up in the window MemWatchWindow points to at that moment, so the same helper
// still works after a test has closed and reopened it. At most 63 characters come back.
std::string Field(int id) {
  char text[64] = {};
  GetDlgItemTextA(MemWatchWindow, id, text, sizeof(text));
  return text;
}

// A row owns three consecutive control ids in the order name, address, value. Row 5 therefore uses
// IDC_MEMWATCH_FIRST + 15, + 16 and + 17.
int Address(int row) { return IDC_MEMWATCH_FIRST + 3 * row + 1; }
int Value(int row) { return IDC_MEMWATCH_FIRST + 3 * row + 2; }
int Name(int row) { return IDC_MEMWATCH_FIRST + 3 * row; }

class WindowsGuiMemWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ModuleInstance = GetModuleHandleA(nullptr);
    LoadedGame = rom_harness::Load(test_roms::FixturePath("smoke.nes"));
    ASSERT_NE(LoadedGame, nullptr);
  }
  void TearDown() override {
    // The window goes before the game whose memory it shows. This also runs after a skipped or
    // failed set-up, hence the null check below.
    CloseMemWatch();
    if (LoadedGame) CloseGame();
    LoadedGame = nullptr;
  }
};

TEST_F(WindowsGuiMemWatch, ShowsRamValuesThatChange) {
  RunMenuCommand(nullptr, IDM_MEMORY_WATCH);
  ASSERT_NE(MemWatchWindow, nullptr);
  char title[32] = {};
  GetWindowTextA(MemWatchWindow, title, sizeof(title));
  EXPECT_STREQ(title, "Memory Watch");
  EXPECT_EQ(Field(Value(0)), "---");

  SetDlgItemTextA(MemWatchWindow, Address(0), "0020");
  SetDlgItemTextA(MemWatchWindow, Address(1), "x0820");  // a mirror of 0x0020
  SetDlgItemTextA(MemWatchWindow, Address(13), "!0020");
  // G is not a hexadecimal digit, so this row has to keep its dashes through the refresh.
  SetDlgItemTextA(MemWatchWindow, Address(2), "12G4");
  RAM[0x20] = 0x05;
  RAM[0x21] = 0x01;
  RefreshMemWatch();
  EXPECT_EQ(Field(Value(0)), "005");
  EXPECT_EQ(Field(Value(1)), "05");
  // Two bytes, low one first: 0x05 + 0x01 * 256 = 261, padded to five digits.
  EXPECT_EQ(Field(Value(13)), "00261");
  EXPECT_EQ(Field(Value(2)), "---");

  // 0xC8 is 200 in decimal, so the same byte checks the plain and the x format again.
  RAM[0x20] = 0xC8;
  RefreshMemWatch();
  EXPECT_EQ(Field(Value(0)), "200");
  EXPECT_EQ(Field(Value(1)), "C8");
}

TEST_F(WindowsGuiMemWatch, RowsSurviveClosingAndReopening) {
  RunMenuCommand(nullptr, IDM_MEMORY_WATCH);
  ASSERT_NE(MemWatchWindow, nullptr);
  SetDlgItemTextA(MemWatchWindow, Address(5), "x07F0");
  SetDlgItemTextA(MemWatchWindow, Name(5), "lives left");
  SendMessageA(MemWatchWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(MemWatchWindow, nullptr);

  RunMenuCommand(nullptr, IDM_MEMORY_WATCH);
  ASSERT_NE(MemWatchWindow, nullptr);
  EXPECT_EQ(Field(Address(5)), "x07F0");
  EXPECT_EQ(Field(Name(5)), "lives left");
  // The address came back with the row, but no refresh has run since the window reopened, so there
  // is no value yet.
  EXPECT_EQ(Field(Value(5)), "---");
  HWND first = MemWatchWindow;
  RunMenuCommand(nullptr, IDM_MEMORY_WATCH);  // a second opening focuses the same window
  EXPECT_EQ(MemWatchWindow, first);
}

}  // namespace
#endif
