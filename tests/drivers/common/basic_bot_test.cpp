// The Basic Bot's expression language, random source, per-frame step over a stand-in queue,
// best-input text and ".bot" file, and a fixed-seed mutation run over the evaluator and the
// file loader.
#include "drivers/common/tool_windows/basic_bot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/input/input.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"

namespace {

uint8_t TestRam[kRamSize];
GameDescription TestGame;  // "mem(" reads through the handlers only while a game is loaded
int HandlerReads;

uint8_t ReadSixteen(uint32_t) {
  HandlerReads++;
  return 0x77;
}

// Work RAM and handler tables of their own, the bot at rest with its default slots.
class BasicBot : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRam = RAM;
    SetRamBlock(TestRam);
    savedGame = CurrentGame;
    CurrentGame = &TestGame;
    std::memset(TestRam, 0, sizeof(TestRam));
    ResetHandlerTables();
    MapReadRange(16, 16, ReadSixteen);
    HandlerReads = 0;
    std::memset(BotCounters, 0, sizeof(BotCounters));
    std::memset(queue, 0, sizeof(queue));
    BotQueue = queue;
    BotRunning = 0;
    BotFrame = 0;
    BotAttempts = 0;
    BotLoopIndex = 0;
    BotCountersWritable = 1;
    BotBestMoves[0] = -1;
    SetBotDefaults();
    ResetBotRandom();
  }
  void TearDown() override {
    SetRamBlock(savedRam);
    CurrentGame = savedGame;
    BotQueue = nullptr;
  }

  // The step as the core meets it: the bot's command, then the queue taken whole.
  uint32_t Step(int32_t* show = nullptr) {
    int32_t shown = RunBotStep(queue);
    if (show) *show = shown;
    uint32_t sent = queue[1];
    queue[0] = 0;
    return sent;
  }

  uint32_t queue[kBotInputWords];
  uint8_t* savedRam = nullptr;
  GameDescription* savedGame = nullptr;
};

TEST_F(BasicBot, ExpressionTable) {
  TestRam[16] = 0x5A;
  BotFrame = 500;
  BotAttempts = 7;
  queue[1] = 0x0103;
  struct Case {
    const char* text;
    int32_t value;
    int32_t counter;  // counter to look at afterwards, -1 none
    int32_t counterValue;
  } cases[] = {
      {"", 0, -1, 0},
      {"q7", 7, -1, 0},
      {"x1F+10", 41, -1, 0},  // the right operand is a new scan, in decimal
      {"x1f", 1, -1, 0},
      {"1x10", 272, -1, 0},
      {"5(3)", 3, -1, 0},
      {"(1+2)*3", 9, -1, 0},
      {"1+2*3", 7, -1, 0},
      {"2*3+1", 8, -1, 0},
      {"8-2-1", 7, -1, 0},
      {"a5", 15, -1, 0},
      {"ab", 2, -1, 0},
      {"a|b", 3, -1, 0},
      {"select start up down left right", 128, -1, 0},
      {"3=3", 1000, -1, 0},
      {"3!=3", 0, -1, 0},
      {"2<=2", 1000, -1, 0},
      {"3>=4", 0, -1, 0},
      {"0-5<0", 0, -1, 0},            // 0 - (5<0)
      {"frame>10?1000:0", 0, -1, 0},  // frame compared with 1000
      {"(frame>10)?1000:0", 1000, -1, 0},
      {"frame attempt", 7, -1, 0},
      {"255button", 3, -1, 0},
      {"1?5:6", 5, -1, 0},
      {"0?5:6", 6, -1, 0},
      // After the conditional the scan goes on one character past the else-part's end.
      {"(1?2:3)+4", 24, -1, 0},
      {"0?ac(1):7", 0, 1, 0},  // untaken ac( changes nothing; the 7 is skipped
      {"1?1ac(1):7", 1, 1, 1},
      {"1!x5", 5, -1, 0},  // "!" without "=": "?" with the then-part after the next character
      {"c(300)", 0x1234, -1, 0},
      {"5setcounter(2)", 5, 2, 5},
      {"9rc(44)", 0, 44, 0},
      {"3loop(1ac(5))", 3, 5, 3},
      {"3loop(ac(5))", 3, 5, 0},  // the body starts from 0
      {"2loop(2loop(1ac(6)))", 2, 6, 3},
      {"4loop(iac(9))", 4, 9, 6},
      {"0loop(1ac(5))", 0, 5, 0},
      {"ram(2064)", 0x5A, -1, 0},
      {"abs(0-12)", 12, -1, 0},
      // Hostile forms: nothing read past the end, no trap.
      {"!", 0, -1, 0},
      {"5!", 5, -1, 0},
      {"7(", 7, -1, 0},
      {"7mem(", 7, -1, 0},
      {"7ac(", 7, 0, 0},
      {"4loop(", 4, -1, 0},
      {"1/0", 0, -1, 0},
      {"1%0", 0, -1, 0},
      {"x80000000/-1", INT32_MIN, -1, 0},
      {"x80000000%-1", 0, -1, 0},
      {"2147483647+1", INT32_MIN, -1, 0},
      {"abs(x80000000)", INT32_MIN, -1, 0},
      {"99999999999", 1215752191, -1, 0},
      {"0?", 0, -1, 0},
      {"1?:", 0, -1, 0},
  };
  for (const Case& c : cases) {
    std::memset(BotCounters, 0, sizeof(BotCounters));
    BotCounters[44] = 0x1234;
    EXPECT_EQ(EvaluateBotExpression(c.text, nullptr), c.value) << "\"" << c.text << "\"";
    if (c.counter >= 0) {
      EXPECT_EQ(BotCounters[c.counter], c.counterValue) << "\"" << c.text << "\"";
    }
    EXPECT_EQ(BotCountersWritable, 1) << "\"" << c.text << "\"";
    EXPECT_EQ(BotLoopIndex, 0) << "\"" << c.text << "\"";
  }
  EXPECT_EQ(HandlerReads, 0);  // "7mem(" read nothing
}

TEST_F(BasicBot, MemReadsThroughTheHandlerAndTheScanEndIsReported) {
  const char* text = "mem(16))9";
  const char* end = nullptr;
  EXPECT_EQ(EvaluateBotExpression(text, &end), 0x77);
  EXPECT_EQ(HandlerReads, 1);
  EXPECT_STREQ(end, "9");  // after the ")" that ended the scan
}

TEST_F(BasicBot, DeepNestingEndsTheExpressionInsteadOfTheStack) {
  for (const char* unit : {"(", "1+", "0?", "!x", "loop(", "abs("}) {
    std::string text;
    for (int i = 0; i < 20000; i++) text += unit;
    text += "1";
    const char* end = nullptr;
    EvaluateBotExpression(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << unit;
    EXPECT_EQ(BotCountersWritable, 1) << unit;
  }
}

// The first numbers of taus88 from the default seeds (whose first word becomes 0 after one
// step) and from a seeded first word, which runs that word's own formula.
TEST_F(BasicBot, Taus88Sequences) {
  struct Case {
    const char* name;
    bool seeded;
    uint32_t seed;
    uint32_t numbers[4];
  };
  const Case cases[] = {
      {"default seeds", false, 0, {0xD3747F61u, 0x8776797Cu, 0x69A1A07Eu, 0xF567191Cu}},
      {"seeded 12345", true, 12345, {0xD077FFA1u, 0xBF7A771Fu, 0xA9479746u, 0x961499DCu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBotRandom();
    if (c.seeded) SeedBotRandom(c.seed);
    for (uint32_t want : c.numbers) EXPECT_EQ(BotRandom(), want);
  }
  SeedBotRandom(0);
  EXPECT_EQ(BotRandomState[0], 1u);
  SeedBotRandom(1234);
  EXPECT_EQ(BotRandomState[0], 1234u);
}

TEST_F(BasicBot, StepSendsAStateLoadThenRolledButtonsThenTheLastWordAgain) {
  std::strcpy(BotSlots[0], "1000");      // player 1 A always
  std::strcpy(BotSlots[9], "999+1");     // player 2 B always
  std::strcpy(BotSlots[1], "0");         // never
  std::strcpy(BotSlots[16], "c(1)");     // Maximize
  std::strcpy(BotSlots[21], "1ac(1)");   // an extra command after each frame's input
  std::strcpy(BotSlots[20], "frame=3");  // End when
  EXPECT_EQ(RunBotStep(queue), 0);       // not running: nothing
  EXPECT_EQ(queue[0], 0u);
  ToggleBotRunning();
  EXPECT_EQ(Step(), kBotLoadStateEntry);
  EXPECT_EQ(BotAttempts, 1);
  for (int frame = 0; frame < 3; frame++) EXPECT_EQ(Step(), 0x0201u) << frame;
  EXPECT_EQ(BotFrame, 3);
  int32_t show = 0;
  EXPECT_EQ(Step(&show), 0x0201u);  // the attempt ends; the last frame's buttons go again
  EXPECT_TRUE(show & BOT_SHOW_BEST);
  EXPECT_EQ(BotBest[0], 3);
  EXPECT_EQ(BotBestMoves[2], 0x0201);
  EXPECT_EQ(BotBestMoves[3], -1);
  EXPECT_EQ(Step(), kBotLoadStateEntry);
  EXPECT_EQ(BotAttempts, 2);
  EXPECT_EQ(BotCounters[1], 0);  // cleared for the new attempt

  queue[0] = 1;  // a command still queued: the step waits
  queue[1] = 0x1234;
  EXPECT_EQ(RunBotStep(queue), 0);
  EXPECT_EQ(queue[1], 0x1234u);
}

TEST_F(BasicBot, ButtonSeesTheBitsRolledSoFar) {
  std::strcpy(BotSlots[0], "1000");
  std::strcpy(BotSlots[1], "abutton*1000");  // B only when A is already pressed
  std::strcpy(BotSlots[8], "b&button*1000");
  std::strcpy(BotSlots[20], "0");
  ToggleBotRunning();
  Step();
  EXPECT_EQ(Step(), 0x0003u);
}

TEST_F(BasicBot, AnAttemptHasAtMost1021FramesOfInput) {
  std::strcpy(BotSlots[0], "500");
  std::strcpy(BotSlots[20], "0");  // never ends by itself
  ToggleBotRunning();
  Step();
  int inputs = 0;
  while (Step() != kBotLoadStateEntry) inputs++;
  EXPECT_EQ(inputs, 1021 + 1);  // 1021 rolled frames and the last one sent again
  EXPECT_EQ(BotMoveCount, 0);
  int stored = 0;
  while (BotBestMoves[stored] != -1) stored++;
  EXPECT_EQ(stored, 1021);
}

TEST_F(BasicBot, AnEqualScoreIsNotBetterAndScoresCompareInOrder) {
  std::strcpy(BotSlots[0], "500");
  std::strcpy(BotSlots[16], "5");
  std::strcpy(BotSlots[20], "frame=20");
  ToggleBotRunning();
  int bests = 0;
  std::vector<int32_t> first;
  for (int step = 0; step < 200; step++) {
    int32_t show = 0;
    Step(&show);
    if (!(show & BOT_SHOW_BEST)) continue;
    bests++;
    for (int k = 0; BotBestMoves[k] != -1; k++) first.push_back(BotBestMoves[k]);
  }
  EXPECT_EQ(bests, 1);
  EXPECT_GT(BotAttempts, 5);
  for (size_t k = 0; k < first.size(); k++) EXPECT_EQ(BotBestMoves[k], first[k]);

  std::strcpy(BotSlots[17], "attempt");  // a rising tiebreak: every attempt is better
  std::strcpy(BotSlots[18], "0-attempt");
  ToggleBotRunning();
  ToggleBotRunning();
  bests = 0;
  for (int step = 0; step < 200; step++) {
    int32_t show = 0;
    Step(&show);
    if (show & BOT_SHOW_BEST) bests++;
  }
  EXPECT_EQ(bests, BotAttempts - 1 + (BotNewAttempt ? 1 : 0));
  EXPECT_EQ(BotBest[0], 5);
  const int32_t shown[4] = {5, -2, 300, 0};
  std::memcpy(BotBest, shown, sizeof(shown));
  BotAttempts = 12;
  char text[64];
  FormatBotBest(text, sizeof(text));
  EXPECT_STREQ(text, "5 -2 300 0 (12 attempt)");
}

TEST_F(BasicBot, CountsAreShownEveryHundredFrames) {
  std::strcpy(BotSlots[20], "0");
  ToggleBotRunning();
  int32_t show = 0;
  Step(&show);  // the state load: no frame yet, 0 is a multiple of 100
  EXPECT_TRUE(show & BOT_SHOW_COUNTS);
  for (int frame = 1; frame <= 100; frame++) {
    Step(&show);
    EXPECT_EQ((show & BOT_SHOW_COUNTS) != 0, frame == 100) << frame;
  }
  EXPECT_EQ(BotTotalFrames, 100);
}

TEST_F(BasicBot, PlayBestQueuesAStateLoadAndTheBestWords) {
  const int32_t best[] = {0x0001, 0x0100, 0x8080, -1};
  std::memcpy(BotBestMoves, best, sizeof(best));
  BotRunning = 1;
  EXPECT_EQ(PlayBotBest(queue), 0);
  BotRunning = 0;
  queue[0] = 2;
  EXPECT_EQ(PlayBotBest(queue), 0);
  queue[0] = 0;
  ASSERT_EQ(PlayBotBest(queue), 1);
  const uint32_t expected[] = {4, kBotLoadStateEntry, 0x0001, 0x0100, 0x8080};
  for (int i = 0; i < 5; i++) EXPECT_EQ(queue[i], expected[i]) << i;

  for (int k = 0; k < kBotMaxMoves; k++) BotBestMoves[k] = 1;  // longer than the queue
  BotBestMoves[kBotMaxMoves] = -1;
  queue[0] = 0;
  PlayBotBest(queue);
  EXPECT_EQ(queue[0], kBotInputWords - 1);
}

TEST_F(BasicBot, InputTextShowsTwoDigitsOfTheFrameAndBothPlayers) {
  std::vector<int32_t> moves(130, 0);
  moves[0] = 0x0201;
  moves[1] = 0x0100;
  moves[123] = 0x0090;
  moves.push_back(-1);
  char text[kBotMovesTextSize];
  FormatBotMoves(text, moves.data());
  std::string shown = text;
  EXPECT_EQ(shown.substr(0, 14), "00.A,B 01.,A 0");
  EXPECT_NE(shown.find(" 22. 23.^> 24. "), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 4), "29. ");

  std::vector<int32_t> full(kBotMaxMoves, 0xFFFF);
  FormatBotMoves(text, full.data());  // no -1: stops at the length limit
  EXPECT_EQ(std::strlen(text), 4095u);
  EXPECT_EQ(std::string(text).substr(0, 21), "00.ABET^v<>,ABET^v<> ");
}

std::string FilePath(const char* name) { return driver_double::BaseDir() + "/" + name; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(BasicBot, FileHoldsTheMagicAndSlots0To22) {
  std::strcpy(BotSlots[0], "a5");
  std::strcpy(BotSlots[22], "ac(3)");
  std::strcpy(BotSlots[23], "not stored");
  std::string path = FilePath("search.bot");
  ASSERT_EQ(SaveBotFileTo(path.c_str()), 1);
  std::string data = ReadAll(path);
  ASSERT_EQ(data.size(), kBotFileSize);
  EXPECT_EQ(data.substr(0, 4), std::string("bot\0", 4));
  EXPECT_STREQ(data.c_str() + 4, "a5");
  EXPECT_STREQ(data.c_str() + 4 + 20 * 1024, "frame=1");
  EXPECT_STREQ(data.c_str() + 4 + 22 * 1024, "ac(3)");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  SetBotDefaults();
  ASSERT_EQ(LoadBotFileFrom(path.c_str()), 1);
  EXPECT_STREQ(BotSlots[0], "a5");
  EXPECT_STREQ(BotSlots[22], "ac(3)");
  EXPECT_EQ(LoadBotFileFrom(FilePath("missing.bot").c_str()), -1);
}

TEST_F(BasicBot, LoadingMasksHighBytesEndsSlotsAndRefusesOtherFiles) {
  std::string data("bot\0", 4);
  data += std::string(
      "1\xC1"
      "2",
      3);                          // a byte with bit 7 set reads as 0
  data += std::string(1021, 'A');  // slot 0 without its end
  data += "frame";                 // a short slot 1, then the file ends
  ASSERT_EQ(LoadBotBytes(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 1);
  EXPECT_STREQ(BotSlots[0], "1");
  EXPECT_EQ(BotSlots[0][2], '2');
  EXPECT_EQ(BotSlots[0][1022], 'A');
  EXPECT_EQ(BotSlots[0][1023], '\0');
  EXPECT_STREQ(BotSlots[1], "frame");
  EXPECT_STREQ(BotSlots[20], "");  // what the file lacks is zeros

  SetBotDefaults();
  std::string other("bat\0", 4);
  other += "1000";
  EXPECT_EQ(LoadBotBytes(reinterpret_cast<const uint8_t*>(other.data()), other.size()), 0);
  EXPECT_EQ(LoadBotBytes(reinterpret_cast<const uint8_t*>("bot"), 3), 0);
  EXPECT_STREQ(BotSlots[0], "0");
  EXPECT_STREQ(BotSlots[20], "frame=1");
}

// Mutants of a few seeds through the evaluator and the file loader: none may trap (the
// sanitizer build watches) and the evaluator's state must come back as it was.
TEST_F(BasicBot, MutatedExpressionsAndFilesAreHandled) {
  const std::string seeds[] = {
      "(frame>10)?1000:0",         "3loop(1ac(5))", "x1F+10*mem(x2002)",      "0?ac(1):rc(2)",
      "c(300)+ram(2064)-abs(0-5)", "1!x5",          "2loop(2loop(i+1ac(6)))", "a|b&button^start",
  };
  const char kPieces[] = "()?:!=<>+-*/%&|^x09AFabcimrlop ";
  std::mt19937 random(20261227);
  for (int round = 0; round < 4000; round++) {
    std::string text = seeds[random() % std::size(seeds)];
    int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; e++) {
      size_t at = text.empty() ? 0 : random() % text.size();
      switch (random() % 4) {
        case 0:
          if (!text.empty()) text[at] = static_cast<char>(random());
          break;
        case 1:
          text.insert(at, 1, kPieces[random() % (sizeof(kPieces) - 1)]);
          break;
        case 2:
          if (!text.empty()) text.erase(at, 1);
          break;
        case 3:
          text.insert(at, text.substr(at, random() % 8));
          break;
      }
    }
    EvaluateBotExpressionBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_EQ(BotCountersWritable, 1) << text;
    ASSERT_EQ(BotLoopIndex, 0) << text;

    std::string file = std::string("bot\0", 4) + text;
    file.resize(4 + random() % (kBotFileSize + 8), static_cast<char>(random()));
    if (random() % 8 == 0) file[random() % 4] ^= 1;
    if (LoadBotBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size())) {
      for (int slot = 0; slot < kBotFileSlots; slot++)
        ASSERT_LT(std::strlen(BotSlots[slot]), static_cast<size_t>(kBotSlotSize));
      EvaluateBotSlot(0);  // the mutant and what follows it
      EvaluateBotSlot(1);
    }
  }
}

}  // namespace
