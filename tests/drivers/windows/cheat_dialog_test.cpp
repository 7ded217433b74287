// The cheat dialog under Wine: it is refused without a game; with one it opens from the menu,
// a cheat typed into its fields and added lands in its list and in the engine, a bad address
// changes nothing, and a search step narrows the results. The dialog is modal, so a thread
// timer, dispatched by its message loop, drives it.
#ifdef _WIN32
#include "drivers/windows/tool_windows/cheat_dialog.h"

#include <string>
#include <vector>

#include "core/cheats/cheats.h"
#include "core/machine/cpu_memory.h"
#include "main_window_test_util.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

constexpr int kTimeoutTicks = 200;  // 10 s of 50 ms ticks

struct Found {
  HWND window;
};
BOOL CALLBACK MatchTitle(HWND window, LPARAM parameter) {
  char title[64] = {};
  GetWindowTextA(window, title, sizeof(title));
  if (std::string(title) == "Add Cheat" && IsWindowVisible(window)) {
    reinterpret_cast<Found*>(parameter)->window = window;
    return FALSE;
  }
  return TRUE;
}
HWND CheatDialogWindow() {
  Found found = {nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchTitle, LPARAM(&found));
  return found.window;
}

std::string Row(HWND dialog, int list, int row) {
  char text[300] = {};
  const HWND box = GetDlgItem(dialog, list);
  if (SendMessageA(box, LB_GETTEXTLEN, WPARAM(row), 0) >= LRESULT(sizeof(text))) return "";
  SendMessageA(box, LB_GETTEXT, WPARAM(row), LPARAM(text));
  return text;
}
int Rows(HWND dialog, int list) { return int(SendMessageA(GetDlgItem(dialog, list), LB_GETCOUNT, 0, 0)); }
void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
std::string Field(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

// What the script saw while the dialog was open.
struct Seen {
  int ticks = 0;
  bool opened = false;
  std::vector<std::string> cheatRows;
  int engineCheats = -1;
  std::string engineName;
  uint32_t engineAddress = 0;
  int engineValue = -1;
  int cheatsAfterBadAddress = -1;
  bool badAddressReported = false;
  int resultsBefore = -1;
  int shownBefore = -1;
  std::string secondResult, topAfterLineDown;
  int resultsAfter = -1;
  std::string onlyResult;
  std::string addressFromResult;
  int32_t compareStored = 0;
  int cheatsAfterBigCompare = -1;
  bool bigCompareReported = false;
  int cheatsAfterShortCode = -1;
  int cheatsAfterDelete = -1;
  std::string nameAfterDelete;
};
Seen* Script;

VOID CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  Seen& s = *Script;
  const HWND dialog = CheatDialogWindow();
  if (!dialog) {
    if (++s.ticks > kTimeoutTicks) Script = nullptr;
    return;
  }
  s.opened = true;
  // A cheat through the fields and "Add".
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_NAME, "Lives");
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_ADDRESS, "07A0");
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_VALUE, "9");
  Click(dialog, IDC_ADDCHEAT_ADD);
  for (int i = 0; i < Rows(dialog, IDC_ADDCHEAT_LIST); i++)
    s.cheatRows.push_back(Row(dialog, IDC_ADDCHEAT_LIST, i));
  char* name = nullptr;
  uint8_t value = 0;
  s.engineCheats = 0;
  ListCheats(
      [](char*, uint32_t, uint8_t, int32_t, int32_t, int32_t, void* user) {
        ++*static_cast<int*>(user);
        return 1;
      },
      &s.engineCheats);
  if (GetCheat(0, &name, &s.engineAddress, &value, nullptr, nullptr, nullptr)) {
    s.engineName = name;
    s.engineValue = value;
  }
  // A bad address is reported and adds nothing.
  driver_double::Reset();
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_ADDRESS, "XYZ");
  Click(dialog, IDC_ADDCHEAT_ADD);
  s.cheatsAfterBadAddress = Rows(dialog, IDC_ADDCHEAT_LIST);
  s.badAddressReported = !driver_double::ErrorBoxes.empty();
  // A new search sees all of the console RAM; one byte goes up, "Value increased." keeps it.
  Click(dialog, IDC_ADDCHEAT_RESET_SEARCH);
  s.resultsBefore = CountCheatSearchResults();
  s.shownBefore = Rows(dialog, IDC_ADDCHEAT_RESULTS);
  s.secondResult = Row(dialog, IDC_ADDCHEAT_RESULTS, 1);
  SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
               LPARAM(GetDlgItem(dialog, IDC_ADDCHEAT_SCROLL)));
  s.topAfterLineDown = Row(dialog, IDC_ADDCHEAT_RESULTS, 0);
  RAM[0x123] = uint8_t(RAM[0x123] + 1);
  Click(dialog, IDC_ADDCHEAT_MODE_FIRST + SEARCH_INCREASED);
  Click(dialog, IDC_ADDCHEAT_DO_SEARCH);
  s.resultsAfter = CountCheatSearchResults();
  s.onlyResult = Row(dialog, IDC_ADDCHEAT_RESULTS, 0);
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_RESULTS, LB_SETCURSEL, 0, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADDCHEAT_RESULTS, LBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, IDC_ADDCHEAT_RESULTS)));
  s.addressFromResult = Field(dialog, IDC_ADDCHEAT_ADDRESS);
  // A compare past a byte is refused (the engine keeps one byte), a byte is kept; a
  // five-letter code adds nothing; Delete empties the fields.
  driver_double::Reset();
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_ADDRESS, "8000");
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_COMPARE, "999");
  Click(dialog, IDC_ADDCHEAT_ADD);
  s.cheatsAfterBigCompare = Rows(dialog, IDC_ADDCHEAT_LIST);
  s.bigCompareReported = !driver_double::ErrorBoxes.empty();
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_COMPARE, "255");
  Click(dialog, IDC_ADDCHEAT_ADD);
  GetCheat(1, nullptr, nullptr, nullptr, &s.compareStored, nullptr, nullptr);
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_NAME, "SXIOP");
  Click(dialog, IDC_ADDCHEAT_ADD_GENIE);
  s.cheatsAfterShortCode = Rows(dialog, IDC_ADDCHEAT_LIST);
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_LIST, LB_SETCURSEL, 0, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADDCHEAT_LIST, LBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, IDC_ADDCHEAT_LIST)));
  Click(dialog, IDC_ADDCHEAT_DELETE);
  s.cheatsAfterDelete = Rows(dialog, IDC_ADDCHEAT_LIST);
  s.nameAfterDelete = Field(dialog, IDC_ADDCHEAT_NAME);
  Click(dialog, IDC_ADDCHEAT_CLOSE);
  Script = nullptr;
}

TEST_F(WindowsGuiMainWindow, CheatDialogNeedsAGame) {
  driver_double::Reset();
  Command(IDM_CHEATS);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_NE(
      driver_double::ErrorBoxes[0].find("You must have a game loaded before you can manipulate cheats."),
      std::string::npos);
}

TEST_F(WindowsGuiMainWindow, CheatDialogAddsACheatAndSearches) {
  LoadedGame = rom_harness::Load(test_roms::FixturePath("smoke.nes"));
  ASSERT_NE(LoadedGame, nullptr);
  FlushCheats(nullptr, 1);
  CheatSearchMode = 0;
  Seen seen;
  Script = &seen;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, ScriptTick);
  Command(IDM_CHEATS);  // returns when the dialog is closed
  KillTimer(nullptr, timer);
  Script = nullptr;
  ASSERT_TRUE(seen.opened);
  EXPECT_EQ(seen.cheatRows, std::vector<std::string>{"+ Lives"});
  EXPECT_EQ(seen.engineCheats, 1);
  EXPECT_EQ(seen.engineName, "Lives");
  EXPECT_EQ(seen.engineAddress, 0x07A0u);
  EXPECT_EQ(seen.engineValue, 9);
  EXPECT_EQ(seen.cheatsAfterBadAddress, 1);
  EXPECT_TRUE(seen.badAddressReported);
  EXPECT_EQ(seen.resultsBefore, 0x800);
  EXPECT_EQ(seen.shownBefore, 24);
  EXPECT_EQ(seen.topAfterLineDown, seen.secondResult);
  EXPECT_EQ(seen.resultsAfter, 1);
  EXPECT_EQ(seen.onlyResult.substr(0, 5), "0123:");
  EXPECT_EQ(seen.addressFromResult, "0123");
  EXPECT_EQ(seen.cheatsAfterBigCompare, 1);
  EXPECT_TRUE(seen.bigCompareReported);
  EXPECT_EQ(seen.compareStored, 255);
  EXPECT_EQ(seen.cheatsAfterShortCode, 2);
  EXPECT_EQ(seen.cheatsAfterDelete, 1);
  EXPECT_EQ(seen.nameAfterDelete, "");
  EXPECT_EQ(CountCheatSearchResults(), 1);  // deleting a cheat leaves the search alone
  FlushCheats(nullptr, 1);
}

}  // namespace
#endif
