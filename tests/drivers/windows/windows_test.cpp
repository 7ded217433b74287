// The Windows program's own code under Wine: its windows, boxes, directories and the
// protected password, driven through messages and hooks.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/machine/driver.h"
#include "drivers/common/pacing/message_log.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"

namespace fs = std::filesystem;

namespace {

// The process id and the name keep runs and tests apart, and leftovers are deleted first. The path
// returned has no backslash at its end, so callers add their own.
std::string TempDir(const char* name) {
  char base[MAX_PATH];
  GetTempPathA(sizeof(base), base);
  std::string dir = std::string(base) + "zelvar-win-" + std::to_string(GetCurrentProcessId()) + "-" + name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

bool IsDir(const std::string& path) {
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path has to
  // be ruled out before that bit is tested.
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns at most 511 characters, and an empty string if the window has no text.
std::string WindowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// What the hook saw of each box, and how it answers.
struct BoxWatch {
  // Captions and texts are added together, so the same index in both lists means the same box.
  std::vector<std::string> captions;
  std::vector<std::string> texts;
  // The button id that AnswerBox sends to the box, such as IDYES or IDNO.
  int answer = IDOK;
  // Called while the box is still open, just before the answer goes out.
  void (*onOpen)() = nullptr;
};
// Global because Windows calls the hook and the timer function without a pointer to the test.
BoxWatch Watch;
HHOOK Hook;

void CALLBACK AnswerBox(HWND box, UINT, UINT_PTR timer, DWORD) {
  // The timer repeats until it is killed. Killing it first keeps it from firing again if onOpen
  // runs a message loop of its own.
  KillTimer(box, timer);
  if (Watch.onOpen) Watch.onOpen();
  // Posted and not sent, so this callback returns before the box handles the answer and closes.
  PostMessageA(box, WM_COMMAND, Watch.answer, 0);
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char className[64] = {};
    GetClassNameA(box, className, sizeof(className));
    // "#32770" is the system's window class for dialogs, message boxes included. The message log's
    // window is excepted, so it is neither recorded nor answered.
    if (std::strcmp(className, "#32770") == 0 && box != MessageLogWindow) {
      Watch.captions.push_back(WindowText(box));
      char text[512] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));  // the box's message
      Watch.texts.push_back(text);
      // Answer from a timer inside the box's own loop, once it has finished showing itself.
      SetTimer(box, 1, 20, AnswerBox);
    }
  }
  // The result has to be passed on, because a nonzero value from a CBT hook would stop the window
  // from being activated.
  return CallNextHookEx(Hook, code, wParam, lParam);
}

class WindowsFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    ClearMessageLog();
    ModuleInstance = GetModuleHandleA(nullptr);
    ExitRequested = 0;
    Watch = BoxWatch();
    // With this thread's id and no module, the hook sees only windows of the test's own thread.
    Hook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(Hook, nullptr);
  }
  void TearDown() override {
    // The hook goes first, so that windows activated during the clean-up are not recorded or
    // answered.
    UnhookWindowsHookEx(Hook);
    if (MessageLogWindow) DestroyWindow(MessageLogWindow);
    MessageLogWindow = nullptr;
    ResetSettings();
    ClearMessageLog();
    ExitRequested = 0;
  }
};

// Windows and boxes need an X display under Wine: CTest runs these in their own entry with
// an Xvfb server; where there is none they are skipped.
class WindowsGui : public WindowsFrontEnd {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    WindowsFrontEnd::SetUp();
  }
};

TEST_F(WindowsGui, ErrorBoxIsLoggedShownAndClosed) {
  ShowErrorBoxText("Disk full.\nNothing saved.");
  ASSERT_EQ(Watch.captions.size(), 1u);
  EXPECT_EQ(Watch.captions[0], "Zelvar Error");
  EXPECT_EQ(Watch.texts[0], "Disk full.\nNothing saved.");
  char joined[256];
  JoinMessageLog(joined, sizeof(joined));
  // The log ends every line with CR LF, even the last one, which came without a line end; the box
  // above keeps the plain line feed.
  EXPECT_STREQ(joined, "Disk full.\r\nNothing saved.\r\n");
}

TEST_F(WindowsGui, MessageLogWindowShowsTheLinesAndCloses) {
  LogMessageText("first line\n");
  ShowMessageLog();
  ASSERT_NE(MessageLogWindow, nullptr);
  HWND window = MessageLogWindow;
  EXPECT_EQ(WindowText(window), "Message Log");
  LogMessageText("second line\n");  // refreshes the open window
  char text[256] = {};
  GetDlgItemTextA(window, IDC_MESSAGELOG_TEXT, text, sizeof(text));
  EXPECT_STREQ(text, "first line\r\nsecond line\r\n");
  ShowMessageLog();  // already open: no second window
  EXPECT_EQ(MessageLogWindow, window);
  // SendMessageA returns after the message has been handled, so the window must already be gone on
  // the next line.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(MessageLogWindow, nullptr);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowsFrontEnd, ExitWithoutConfirmationHappensAtOnce) {
  GuiOptions = 0;
  RequestExit();
  EXPECT_EQ(ExitRequested, 1);
  EXPECT_TRUE(Watch.captions.empty());
}

TEST_F(WindowsGui, ExitQuestionIgnoresASecondRequestAndNoCancels) {
  GuiOptions = GOPT_CONFIRM_EXIT;
  Watch.answer = IDNO;
  // Runs inside the first RequestExit, whose box is still waiting. A second question would add
  // another caption and break the count of 1 below.
  Watch.onOpen = [] { RequestExit(); };  // while the question is open
  RequestExit();
  ASSERT_EQ(Watch.captions.size(), 1u);
  EXPECT_EQ(Watch.captions[0], "Exit Zelvar?");
  const std::vector<std::string> questions = {"Are you sure you want to leave?  I'll become lonely!",
                                              "If you exit, I'll... EAT YOUR MOUSE.",
                                              "You can never really exit, you know.", "E-x-i-t?"};
  // The wording may be any of the four, so the test accepts each of them.
  EXPECT_NE(std::find(questions.begin(), questions.end(), Watch.texts[0]), questions.end());
  EXPECT_EQ(ExitRequested, 0);
  Watch.answer = IDYES;
  Watch.onOpen = nullptr;
  RequestExit();
  // Watch is not cleared between the two rounds, so the count is one box from each.
  EXPECT_EQ(Watch.captions.size(), 2u);
  EXPECT_EQ(ExitRequested, 1);
}

TEST_F(WindowsFrontEnd, OnlyKindsWithoutOverrideGetDefaultDirectories) {
  std::string base = TempDir("dirs");
  std::strcpy(BaseDirectory, base.c_str());
  OverrideDirs[OD_MISC] = strdup((base + "\\mine").c_str());
  CreateDefaultDirectories();
  for (const char* name : {"cheats", "sav", "zls", "snaps"}) EXPECT_TRUE(IsDir(base + "\\" + name)) << name;
  // OD_MISC has an override, so this directory must not appear, while the four above have none and
  // must be there.
  EXPECT_FALSE(IsDir(base + "\\movie"));
  fs::remove_all(base);
}

TEST_F(WindowsFrontEnd, OpenFileForWritingCreatesTheDirectories) {
  std::string base = TempDir("open");
  std::string path = base + "\\a\\b\\c.bin";
  // Has to come before the write: opening for reading must fail without creating any directory,
  // which could not be seen once "wb" had made them.
  EXPECT_EQ(OpenFileMakingDirs(path.c_str(), "rb"), nullptr);
  EXPECT_FALSE(IsDir(base + "\\a"));
  FILE* file = OpenFileMakingDirs(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(IsDir(base + "\\a\\b"));
  fs::remove_all(base);
}

TEST_F(WindowsFrontEnd, PasswordIsProtectedForTheUser) {
  std::string base = TempDir("password");
  std::string path = base + "\\zelv98.cfg";
  NetPassword = strdup("hunter2secret");
  ASSERT_EQ(SaveConfig(path.c_str()), 1);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Closed before the file is loaded again and deleted, since Windows normally refuses to delete a
  // file that is still open.
  in.close();
  EXPECT_EQ(bytes.find("hunter2secret"), std::string::npos);
  // The key is 14 letters and is searched for with its terminating zero, hence the explicit length
  // of 15; without it the string would stop before the zero.
  EXPECT_NE(bytes.find(std::string("netpasswordenc\0", 15)), std::string::npos);
  // Drops the password from memory, so the one compared below can only have come from the file.
  ResetSettings();
  LoadConfig(path.c_str());
  ASSERT_NE(NetPassword, nullptr);
  EXPECT_STREQ(NetPassword, "hunter2secret");
  fs::remove_all(base);
}

TEST_F(WindowsFrontEnd, ThreadPriorityFollowsTheOption) {
  EmuOptions |= EOPT_HIGH_PRIORITY;
  ApplyThreadPriority();
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);
  // Checks the way back as well, which also leaves the thread at normal priority for the tests
  // that follow.
  EmuOptions &= ~EOPT_HIGH_PRIORITY;
  ApplyThreadPriority();
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

TEST_F(WindowsFrontEnd, BaseDirectoryIsTheExecutablesFolder) {
  ASSERT_EQ(SetBaseDirFromExe(), 1);
  size_t length = std::strlen(BaseDirectory);
  ASSERT_GT(length, 0u);
  // The folder must not end in a backslash, because the configuration path checked below puts one
  // between it and the file name.
  EXPECT_NE(BaseDirectory[length - 1], '\\');
  EXPECT_TRUE(IsDir(BaseDirectory));
  ASSERT_EQ(FormatConfigPath(), 1);
  EXPECT_EQ(std::string(ConfigPath), std::string(BaseDirectory) + "\\zelv98.cfg");
}

}  // namespace
#endif  // _WIN32
