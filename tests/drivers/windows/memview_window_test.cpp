// The memory viewer under Wine: it shows work RAM as the table, a poke goes through the write
// handler, "HL Store" changes the ROM as the game sees it, the scroll bar moves the rows.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/debugger/debugger.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/memview.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

std::string TableLine(int n) {
  char text[1100] = {};
  GetDlgItemTextA(MemViewWindow, IDC_MEMVIEW_TABLE, text, sizeof(text));
  std::string table = text;
  size_t start = 0;
  for (int i = 0; i < n; i++) start = table.find("\r\n", start) + 2;
  return table.substr(start, table.find("\r\n", start) - start);
}

void Click(int id) {
  SendMessageA(MemViewWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(MemViewWindow, id)));
}

class WindowsGuiMemView : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ModuleInstance = GetModuleHandleA(nullptr);
    LoadedGame = rom_harness::Load(test_roms::FixturePath("smoke.nes"));
    ASSERT_NE(LoadedGame, nullptr);
  }
  void TearDown() override {
    CloseMemView();
    if (LoadedGame) CloseGame();
    LoadedGame = nullptr;
  }
};

TEST_F(WindowsGuiMemView, ShowsRamAndPokesMemory) {
  RAM[0x20] = 0x77;
  RunMenuCommand(nullptr, IDM_MEMORY_VIEWER);
  ASSERT_NE(MemViewWindow, nullptr);
  char title[32] = {};
  GetWindowTextA(MemViewWindow, title, sizeof(title));
  EXPECT_STREQ(title, "Memory Viewer");
  EXPECT_EQ(TableLine(0).substr(0, 6), "000x: ");
  EXPECT_EQ(TableLine(2).substr(0, 9), "002x: 77 ");

  // Through the write handler: work RAM takes it.
  SetDlgItemTextA(MemViewWindow, IDC_MEMVIEW_POKE_ADDRESS, "0021");
  SetDlgItemTextA(MemViewWindow, IDC_MEMVIEW_POKE_VALUE, "5a");
  Click(IDC_MEMVIEW_POKE);
  EXPECT_EQ(RAM[0x21], 0x5A);
  EXPECT_EQ(TableLine(2).substr(0, 12), "002x: 77 5A ");

  // Into ROM: the write handler ignores it, the direct store changes what the game reads.
  const uint8_t rom = PeekMemory(0x8004);
  SetDlgItemTextA(MemViewWindow, IDC_MEMVIEW_POKE_ADDRESS, "8004");
  SetDlgItemTextA(MemViewWindow, IDC_MEMVIEW_POKE_VALUE, "EA");
  Click(IDC_MEMVIEW_POKE);
  EXPECT_EQ(PeekMemory(0x8004), rom);
  Click(IDC_MEMVIEW_STORE);
  EXPECT_EQ(PeekMemory(0x8004), 0xEA);

  // The table follows the game on the next refresh.
  RAM[0x20] = 0x12;
  RefreshMemView();
  EXPECT_EQ(TableLine(2).substr(0, 9), "002x: 12 ");
}

TEST_F(WindowsGuiMemView, TheScrollBarMovesTheRows) {
  RunMenuCommand(nullptr, IDM_MEMORY_VIEWER);
  ASSERT_NE(MemViewWindow, nullptr);
  HWND bar = GetDlgItem(MemViewWindow, IDC_MEMVIEW_SCROLL);
  struct Case {
    WORD code;
    int32_t row;
    const char* label;
  };
  const Case cases[] = {{SB_LINEDOWN, 1, "001x: "},  {SB_PAGEDOWN, 17, "011x: "},
                        {SB_BOTTOM, 4095, "fffx: "}, {SB_PAGEDOWN, 4095, "fffx: "},
                        {SB_TOP, 0, "000x: "},       {SB_LINEUP, 0, "000x: "}};
  for (const Case& c : cases) {
    SendMessageA(MemViewWindow, WM_VSCROLL, MAKEWPARAM(c.code, 0), LPARAM(bar));
    EXPECT_EQ(MemViewRow, c.row) << c.code;
    EXPECT_EQ(TableLine(0).substr(0, 6), c.label) << c.code;
  }
  RunMenuCommand(nullptr, IDM_MEMORY_VIEWER);  // open again: the same window
  EXPECT_EQ(GetActiveWindow(), MemViewWindow);
}

}  // namespace
#endif
