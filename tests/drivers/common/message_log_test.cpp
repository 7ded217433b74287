// The message log ring and its joined text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/common/pacing/message_log.h"

namespace {

// Adds lines to the global log and compares the joined text, which Joined fetches while checking
// that the returned length matches the terminated string. The log and its hook outlive a test, so
// both are reset.
class MessageLogRing : public ::testing::Test {
 protected:
  void SetUp() override { ClearMessageLog(); }
  void TearDown() override {
    MessageLogChangedHook = nullptr;
    ClearMessageLog();
  }
  static std::string Joined() {
    static std::vector<char> buffer(kMessageLogTextSize);
    uint32_t length = JoinMessageLog(buffer.data(), uint32_t(buffer.size()));
    EXPECT_EQ(length, std::string(buffer.data()).size());
    return buffer.data();
  }
};

TEST_F(MessageLogRing, SeventyLinesKeepTheLastSixtyFourOldestFirst) {
  std::string expected;
  for (int i = 1; i <= 70; i++) {
    AddLogLine(("line " + std::to_string(i)).c_str(), 1);
    // 64 of 70 lines are kept, so the oldest left is 70 - 64 + 1 = 7; MessageLogCount still counts
    // all 70.
    if (i >= 7) expected += "line " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(MessageLogCount, 70);
  EXPECT_EQ(Joined(), expected);
}

// The second argument decides whether a line end is added, so "second" runs straight into "error".
TEST_F(MessageLogRing, LineFeedsBecomeCrLf) {
  AddLogLine("first\nsecond", 0);
  AddLogLine("error\nbox", 1);
  EXPECT_EQ(Joined(), "first\r\nseconderror\r\nbox\r\n");
}

TEST_F(MessageLogRing, EveryLineRefreshesTheWindow) {
  static int refreshes;
  refreshes = 0;
  MessageLogChangedHook = [] { refreshes++; };
  AddLogLine("a", 0);
  AddLogLine("b", 1);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(MessageLogRing, JoinedTextDropsOldestLinesToFit) {
  std::string big(30000, 'x');
  AddLogLine(("A" + big).c_str(), 0);
  AddLogLine(("B" + big).c_str(), 0);
  AddLogLine(("C" + big).c_str(), 0);
  std::string joined = Joined();
  EXPECT_LT(joined.size(), kMessageLogTextSize);
  // Lines are dropped whole: three make 90003 characters, two make 60002 and fit.
  EXPECT_EQ(joined, "B" + big + "C" + big);
  char tiny[8];
  EXPECT_EQ(JoinMessageLog(tiny, sizeof(tiny)), 0u);  // not even the newest line fits
  EXPECT_EQ(tiny[0], '\0');
}

}  // namespace
