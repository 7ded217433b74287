// The Basic Bot's slots, its per-frame step over the external input queue, the best
// attempt's replay, the texts the window shows and the ".bot" file.
#include "drivers/common/tool_windows/basic_bot.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/states/save_state_files.h"

// Searches for good input by repeating attempts from a loaded state and pressing buttons at
// random, weighted by the slot expressions. RunBotStep queues one entry per call: a state load
// when BotNewAttempt is set, otherwise a frame of buttons, until the end slot or the frame limit
// closes the attempt. The closing step scores the attempt and keeps its moves if they beat
// BotBest. PlayBotBest later queues those moves behind a state load. Both leave a queue alone
// while its word 0 is not 0.
char BotSlots[kBotSlotCount][kBotSlotSize];
int32_t BotCounters[kBotCounterCount];
int32_t BotCountersWritable = 1;
int32_t BotLoopIndex = 0;
int32_t BotRunning;
int32_t BotNewAttempt;
int32_t BotFrame;
int32_t BotAttempts;
int32_t BotTotalFrames;
int32_t BotMoves[kBotMaxMoves];
int32_t BotMoveCount;
// Starts as an empty list, and the extra element leaves room for the -1 after a full kBotMaxMoves
// moves.
int32_t BotBestMoves[kBotMaxMoves + 1] = {-1};
int32_t BotBest[4] = {kBotWorstResult, kBotWorstResult, kBotWorstResult, kBotWorstResult};
int32_t BotEditingPlayer1 = 1;
uint32_t* BotQueue;

namespace {

const char kBotMagic[4] = {'b', 'o', 't', '\0'};
const char kButtonLetters[] = "ABET^v<>";
// Two words are taken by the entry count and the state load that precede the moves.
constexpr int32_t kMaxReplayWords = static_cast<int32_t>(kBotInputWords) - 2;  // 1,022

// Adds as unsigned because signed overflow is undefined; 2147483647 becomes -2147483648.
int32_t Increment(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(count) + 1); }

// Scores are compared in order: the first that differs decides, greater wins; all equal is
// not better.
bool IsBetter(const int32_t* results) {
  for (int32_t k = 0; k < 4; k++)
    if (results[k] != BotBest[k]) return results[k] > BotBest[k];
  return false;
}

// Scores the attempt before the next step clears its counters, which the scoring expressions may
// read.
void EndAttempt(int32_t* show) {
  BotNewAttempt = 1;
  int32_t results[4];
  for (int32_t k = 0; k < 4; k++) results[k] = EvaluateBotSlot(BOT_SLOT_MAXIMIZE + k);
  if (!IsBetter(results)) return;
  std::memcpy(BotBest, results, sizeof(BotBest));
  std::memcpy(BotBestMoves, BotMoves, static_cast<size_t>(BotMoveCount) * sizeof(int32_t));
  BotBestMoves[BotMoveCount] = -1;
  *show |= BOT_SHOW_BEST;
}

// Each button is pressed when a roll of 0-999 falls below its slot's value; "button" in a
// slot sees the bits rolled so far.
void RollButtons(uint32_t* queue) {
  // Must be cleared before the loop, or "button" in a slot would see the previous entry's bits.
  queue[1] = 0;
  for (int32_t i = 0; i < 16; i++) {
    uint32_t roll = BotRandom() % 1000;
    // The signed comparison makes 0 or a negative value never press and 1000 or more always press;
    // 250 presses on rolls 0-249, a quarter of them.
    if (static_cast<int32_t>(roll) < EvaluateBotSlot(i)) queue[1] |= 1u << i;
  }
  if (BotMoveCount < kBotMaxMoves) BotMoves[BotMoveCount++] = static_cast<int32_t>(queue[1]);
  // The results are dropped; these slots matter for what their expressions do to the counters,
  // after all 16 buttons are known.
  EvaluateBotSlot(BOT_SLOT_EXTRA_1);
  EvaluateBotSlot(BOT_SLOT_EXTRA_2);
}

}  // namespace

void SetBotDefaults() {
  std::memset(BotSlots, 0, sizeof(BotSlots));
  for (int32_t slot = 0; slot < kBotSlotCount; slot++) BotSlots[slot][0] = '0';
  // Comparisons give 1000 when true, which is above every roll, so by default an attempt takes
  // input at frame 0 and ends at frame 1.
  std::strcpy(BotSlots[BOT_SLOT_END_WHEN], "frame=1");
}

void ToggleBotRunning() {
  BotRunning = !BotRunning;
  if (!BotRunning) return;
  BotTotalFrames = 0;
  BotAttempts = 0;
  // Only the scores restart; BotBestMoves keeps the earlier run's moves until an attempt beats
  // these values.
  for (int32_t& best : BotBest) best = kBotWorstResult;
  BotNewAttempt = 1;
}

int32_t RunBotStep(uint32_t* queue) {
  BotQueue = queue;
  if (!BotRunning || queue[0] != 0) return 0;  // the previous command is still queued
  queue[0] = 1;
  int32_t show = 0;
  if (BotNewAttempt) {
    queue[1] = kBotLoadStateEntry;
    BotNewAttempt = 0;
    BotMoveCount = 0;
    BotFrame = 0;
    std::memset(BotCounters, 0, sizeof(BotCounters));
  } else {
    bool ends = BotFrame >= kBotMaxAttemptFrames;
    if (!ends) ends = static_cast<int32_t>(BotRandom() % 1000) < EvaluateBotSlot(BOT_SLOT_END_WHEN);
    if (ends)
      EndAttempt(&show);  // word 1 stays: the last frame's buttons go once more
    else
      RollButtons(queue);
  }
  // Button words use bits 0-15 only, so they can't be mistaken for the state load entry, 0x10000.
  if (queue[1] == kBotLoadStateEntry) {
    BotAttempts = Increment(BotAttempts);
  } else {
    BotTotalFrames = Increment(BotTotalFrames);
    BotFrame = Increment(BotFrame);
  }
  // Also true at a total of 0, so the first step of a run refreshes the counts.
  if (BotTotalFrames % 100 == 0) show |= BOT_SHOW_COUNTS;
  return show;
}

int32_t PlayBotBest(uint32_t* queue) {
  if (BotRunning || queue[0] != 0) return 0;
  int32_t count = 0;
  while (count < kMaxReplayWords && BotBestMoves[count] != -1) {
    queue[2 + count] = static_cast<uint32_t>(BotBestMoves[count]);
    count++;
  }
  queue[1] = kBotLoadStateEntry;
  // The count includes the state load: three moves give 4, covering words 1 to 4.
  queue[0] = static_cast<uint32_t>(count + 1);  // last: the entries are in place first
  return 1;
}

void FormatBotBest(char* out, size_t size) {
  std::snprintf(out, size, "%d %d %d %d (%d attempt)", BotBest[0], BotBest[1], BotBest[2], BotBest[3],
                BotAttempts);
}

void FormatBotMoves(char* out, const int32_t* moves) {
  size_t length = 0;
  out[0] = '\0';
  for (int32_t k = 0; k < kBotMaxMoves && moves[k] != -1; k++) {
    char token[32];
    // The remainder keeps the label at two digits, so move 100 is labelled "00." again.
    size_t n = static_cast<size_t>(std::snprintf(token, sizeof(token), "%02d.", k % 100));
    uint32_t word = static_cast<uint32_t>(moves[k]);
    bool comma = false;
    for (int32_t bit = 0; bit < 16; bit++) {
      if (!(word & (1u << bit))) continue;
      // The comma goes before the first player 2 button, even when player 1 has none: 0x0301 gives
      // "A,AB" and 0x0100 gives ",A".
      if (bit >= 8 && !comma) {
        token[n++] = ',';
        comma = true;
      }
      token[n++] = kButtonLetters[bit & 7];
    }
    token[n++] = ' ';
    token[n] = '\0';
    // A move is written whole or not at all, and one byte stays free for the terminator copied
    // with it.
    if (length + n > kBotMovesTextSize - 1) break;
    std::memcpy(out + length, token, n + 1);
    length += n;
  }
}

int32_t LoadBotBytes(const uint8_t* data, size_t size) {
  if (size < sizeof(kBotMagic) || std::memcmp(data, kBotMagic, sizeof(kBotMagic)) != 0) return 0;
  size_t at = sizeof(kBotMagic);
  for (int32_t slot = 0; slot < kBotFileSlots; slot++) {
    for (int32_t i = 0; i < kBotSlotSize; i++, at++) {
      uint8_t byte = at < size ? data[at] : 0;
      BotSlots[slot][i] = (byte & 0x80) ? '\0' : static_cast<char>(byte);
    }
    BotSlots[slot][kBotSlotSize - 1] = '\0';  // a file's slot may lack its end
  }
  return 1;
}

int32_t LoadBotFileFrom(const char* path) {
  FILE* in = ZELVD_OpenFile(path, "rb");
  if (!in) return -1;
  // Static storage keeps these 23,556 bytes off the stack, but calls share the buffer and must not
  // overlap.
  static uint8_t data[kBotFileSize];
  size_t size = std::fread(data, 1, sizeof(data), in);
  std::fclose(in);
  return LoadBotBytes(data, size);
}

int32_t SaveBotFileTo(const char* path) {
  char* temporary = nullptr;
  FormatAlloc(&temporary, "%s.tmp", path);
  if (!temporary) return 0;
  int32_t saved = 0;
  if (FILE* out = ZELVD_OpenFile(temporary, "wb")) {
    saved = std::fwrite(kBotMagic, 1, sizeof(kBotMagic), out) == sizeof(kBotMagic);
    for (int32_t slot = 0; slot < kBotFileSlots && saved; slot++)
      saved = std::fwrite(BotSlots[slot], 1, kBotSlotSize, out) == kBotSlotSize;
    // Closing flushes buffered data, so a write error may show up only here and must stop the
    // replacement of path.
    if (std::fclose(out) != 0) saved = 0;
    if (saved) saved = ReplaceFileWithTemporary(temporary, path) != 0;
    if (!saved) RemoveCoreFile(temporary);
  }
  FreeMemory(temporary);
  return saved;
}
