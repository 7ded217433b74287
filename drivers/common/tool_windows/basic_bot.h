// Basic Bot, the input-search robot: its slots of expression text, the expression evaluator,
// the random source, the per-frame step that feeds the external input queue, the best
// attempt's replay and the ".bot" file. The window (drivers/windows/tool_windows/basic_bot_window.cpp) is a
// thin shell over this.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kBotSlotCount = 24;
constexpr int32_t kBotSlotSize = 1024;
constexpr int32_t kBotFileSlots = 23;                              // slots 0-22 are stored; 23 is unused
constexpr size_t kBotFileSize = 4 + kBotFileSlots * kBotSlotSize;  // 23,556 bytes
constexpr int32_t kBotCounterCount = 256;
constexpr int32_t kBotMaxMoves = 1024;
constexpr int32_t kBotMaxAttemptFrames = 1021;  // frames 0-1020 of an attempt take input
constexpr uint32_t kBotLoadStateEntry = 0x10000;
constexpr int32_t kBotWorstResult = -999999999;
constexpr size_t kBotMovesTextSize = 4096;  // the best input text, terminator included
// How deep parts may nest (operators, parentheses, conditionals); a deeper part ends the
// expression, so no slot text can exhaust the stack.
constexpr int32_t kBotMaxNesting = 256;

// Slot numbers: 0-7 player 1's A, B, Select, Start, Up, Down, Left, Right; 8-15 player 2's.
enum BotSlot : int32_t {
  BOT_SLOT_MAXIMIZE = 16,
  BOT_SLOT_TIEBREAK_1 = 17,  // 17-19
  BOT_SLOT_END_WHEN = 20,
  BOT_SLOT_EXTRA_1 = 21,
  BOT_SLOT_EXTRA_2 = 22,
};

extern char BotSlots[kBotSlotCount][kBotSlotSize];
extern int32_t BotCounters[kBotCounterCount];  // cleared at the start of every attempt
extern int32_t BotCountersWritable;            // 0 while an untaken part is scanned
extern int32_t BotLoopIndex;                   // "i": the running loop's index, 0 = none
extern int32_t BotRunning;
extern int32_t BotNewAttempt;
extern int32_t BotFrame;        // frame within the attempt
extern int32_t BotAttempts;     // since "Run!"
extern int32_t BotTotalFrames;  // since "Run!"
extern int32_t BotMoves[kBotMaxMoves];
extern int32_t BotMoveCount;
extern int32_t BotBestMoves[kBotMaxMoves + 1];  // ended by -1
extern int32_t BotBest[4];
extern int32_t BotEditingPlayer1;
extern uint32_t BotRandomState[3];  // s1, s2, s3
// The queue the step feeds ("button" reads its word 1); null until the first step.
extern uint32_t* BotQueue;

// Every slot "0", "End when" "frame=1".
void SetBotDefaults();

// The expression language: a left-to-right scan without precedence (see basic_bot.cpp).
// Returns the value; *end (when not null) gets where the scan ended. text is NUL-terminated.
int32_t EvaluateBotExpression(const char* text, const char** end);
// The value of slot n (0-23).
int32_t EvaluateBotSlot(int32_t slot);
// An expression from outside bytes (a fuzz entry): at most one slot's worth is taken, read
// as a loaded slot is (bytes with bit 7 set read as 0), and evaluated. Needs no game: without
// handler tables or work RAM, "mem(" and "ram(" read 0.
int32_t EvaluateBotExpressionBytes(const uint8_t* data, size_t size);

// The combined Tausworthe generator (taus88) over BotRandomState.
uint32_t BotRandom();
// s1 := seed (0 becomes 1).
void SeedBotRandom(uint32_t seed);
// s1, s2, s3 := 1, 0x1337EA75, 0x0BADF00D.
void ResetBotRandom();

// "Run!" pressed: flips BotRunning; when it becomes set the counts and best results restart.
void ToggleBotRunning();

// What a step asks the window to show (bits of RunBotStep's result).
enum BotStepShow : int32_t {
  BOT_SHOW_BEST = 1,    // BotBest and the best input changed
  BOT_SHOW_COUNTS = 2,  // BotAttempts and BotTotalFrames
};
// One emulated frame's step over queue (kBotInputWords words); nothing unless BotRunning and
// the queue is empty. Returns BOT_SHOW_* bits.
int32_t RunBotStep(uint32_t* queue);
// "Play Best": when not running and the queue is empty, queues a state load and the best
// attempt's words. 1 when queued.
int32_t PlayBotBest(uint32_t* queue);

// "%d %d %d %d (%d attempt)" of BotBest and BotAttempts into out.
void FormatBotBest(char* out, size_t size);
// The input text of moves (ended by -1, at most kBotMaxMoves words): "00.A 01.AB,A ..."
// into out (kBotMovesTextSize bytes).
void FormatBotMoves(char* out, const int32_t* moves);

// The ".bot" file: "bot\0" and slots 0-22 as stored. Loading replaces bytes with bit 7 set by
// 0, fills what a short file lacks with 0 and ends every slot with a 0; a buffer or file
// without the magic changes nothing. 1 on success, 0 without the magic, and -1 from
// LoadBotFileFrom when the file cannot be opened.
int32_t LoadBotBytes(const uint8_t* data, size_t size);
int32_t LoadBotFileFrom(const char* path);
// Writes slots 0-22 through a temporary file that then replaces path. 1 on success.
int32_t SaveBotFileTo(const char* path);
