// The Basic Bot window under Wine: it opens from its menu item with the slots in its fields,
// switches the player its button fields edit, keeps the texts when closed, and says why a
// run started without external input does not move.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/input/input.h"
#include "drivers/common/tool_windows/basic_bot.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/basic_bot.h"

namespace {

// The tests send messages straight to the real bot window and compare its controls with the
// BotSlots texts behind them. The window shows one player's button fields at a time, so switching
// the player or closing has to store the typed texts first, and showing fills the fields from the
// slots again.
std::string Field(int id) {
  char text[kBotSlotSize] = {};
  GetDlgItemTextA(BasicBotWindow, id, text, sizeof(text));
  return text;
}

class WindowsGuiBasicBot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ModuleInstance = GetModuleHandleA(nullptr);
  }
  // This also runs after a skipped or failed test, so no window, running bot or enabled bot input
  // reaches the next one.
  void TearDown() override {
    CloseBasicBot();
    BotRunning = 0;
    SetBotInputEnabled(0);
  }
};

TEST_F(WindowsGuiBasicBot, FieldsEditTheSlotsOfTheShownPlayer) {
  RunMenuCommand(nullptr, IDM_BASIC_BOT);
  ASSERT_NE(BasicBotWindow, nullptr);
  char title[32] = {};
  GetWindowTextA(BasicBotWindow, title, sizeof(title));
  EXPECT_STREQ(title, "Basic Bot");
  EXPECT_EQ(Field(IDC_BOT_END_WHEN), "frame=1");
  EXPECT_EQ(Field(IDC_BOT_BUTTON_FIRST), "0");

  SetDlgItemTextA(BasicBotWindow, IDC_BOT_BUTTON_FIRST, "500");
  SetDlgItemTextA(BasicBotWindow, IDC_BOT_BUTTON_FIRST + 7, "right");
  // SendMessageA returns only after the window has handled the message, so the slots can be
  // checked at once.
  SendMessageA(BasicBotWindow, WM_COMMAND, IDC_BOT_EDIT_PLAYER, 0);
  EXPECT_STREQ(BotSlots[0], "500");
  EXPECT_STREQ(BotSlots[7], "right");
  EXPECT_EQ(Field(IDC_BOT_BUTTON_FIRST), "0");  // player 2's A
  EXPECT_EQ(Field(IDC_BOT_EDIT_PLAYER), "Edit Player 1");
  EXPECT_EQ(Field(IDC_BOT_PLAYER_GROUP), "Player 2");
  SetDlgItemTextA(BasicBotWindow, IDC_BOT_BUTTON_FIRST + 1, "b");
  SendMessageA(BasicBotWindow, WM_COMMAND, IDC_BOT_EDIT_PLAYER, 0);
  // Player 2's buttons start eight slots on, so the second field is slot 8 + 1 = 9.
  EXPECT_STREQ(BotSlots[9], "b");
  EXPECT_EQ(Field(IDC_BOT_BUTTON_FIRST), "500");
  EXPECT_EQ(Field(IDC_BOT_EDIT_PLAYER), "Edit Player 2");

  SetDlgItemTextA(BasicBotWindow, IDC_BOT_EXTRA_2, "ac(3)");
  // The extra field was typed after the last switch, so only closing can have stored it.
  SendMessageA(BasicBotWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(BasicBotWindow, nullptr);
  EXPECT_STREQ(BotSlots[BOT_SLOT_EXTRA_2], "ac(3)");
  ShowBasicBot();
  ASSERT_NE(BasicBotWindow, nullptr);
  EXPECT_EQ(Field(IDC_BOT_EXTRA_2), "ac(3)");
  EXPECT_EQ(Field(IDC_BOT_BUTTON_FIRST + 7), "right");
}

TEST_F(WindowsGuiBasicBot, RunWithoutExternalInputSaysSo) {
  SetBotInputEnabled(0);
  ShowBasicBot();
  ASSERT_NE(BasicBotWindow, nullptr);
  SendMessageA(BasicBotWindow, WM_COMMAND, IDC_BOT_RUN, 0);
  EXPECT_EQ(BotRunning, 1);
  EXPECT_EQ(Field(IDC_BOT_RUN), "Stop");
  // The bot counts as running although it cannot move, and the field for the best result carries
  // the reason.
  EXPECT_NE(Field(IDC_BOT_BEST).find("External Input"), std::string::npos);
  SendMessageA(BasicBotWindow, WM_COMMAND, IDC_BOT_RUN, 0);
  EXPECT_EQ(Field(IDC_BOT_RUN), "Run!");
}

}  // namespace
#endif
