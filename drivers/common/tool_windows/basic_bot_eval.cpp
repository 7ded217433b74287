// The Basic Bot's expression language and its random source.
//
// An expression is scanned left to right with a current value (int32 arithmetic wrapping in
// 32 bits) and a hexadecimal flag, both fresh at the start of every scan. Every operator's
// right-hand side and every parenthesised part is a new scan. There is no precedence: an
// operator takes the whole rest of its scan (up to the end of the text, a ")" or a ":", which
// that scan consumes) as its right operand and its result ends the scan, so "1+2*3" is 7 and
// "2*3+1" is 8. A scan also ends after a ")" or ":" of its own.
//
// The conditional "c?then:else" scans both parts, the one not taken with the counters
// read-only, and continues one character after the place where the else-part's scan ended
// (so "(1?2:3)+4" skips the "+" and reads the 4 as a digit: 24). When the else-part ended at
// the end of the text, the expression ends there. While the counters are read-only, the
// counter-changing forms skip their "(" and let the scan run on, so the argument's ")" ends
// that scan ("0?ac(1):7" is 0: the then-part ends at the ")" of ac(1), the else-part is the
// empty text before ":" and the 7 is the character skipped after it).
#include <cstdint>
#include <cstring>

#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "drivers/common/tool_windows/basic_bot.h"

namespace {

enum KeywordKind {
  KW_VALUE,   // a button's bit
  KW_BUTTON,  // value AND the queue's word 1
  KW_FRAME,
  KW_ATTEMPT,
  KW_INDEX,    // "i"
  KW_COUNTER,  // (n): counter n
  KW_SET,      // (n): counter n := value
  KW_ADD,      // (n): counter n += value; value := counter n
  KW_RESET,    // (n): counter n := 0; value := 0
  KW_ABS,      // (e)
  KW_MEM,      // (e): through the processor's read handler
  KW_RAM,      // (e): work RAM
  KW_LOOP,     // (body)
};

struct Keyword {
  const char* text;
  KeywordKind kind;
  uint32_t value;
};

// Matched in this order, case-sensitively: every longer word before a word it starts with.
const Keyword kKeywords[] = {
    {"addcounter(", KW_ADD, 0}, {"ac(", KW_ADD, 0},          {"abs(", KW_ABS, 0},
    {"attempt", KW_ATTEMPT, 0}, {"a", KW_VALUE, 1},          {"button", KW_BUTTON, 0},
    {"b", KW_VALUE, 2},         {"select", KW_VALUE, 4},     {"start", KW_VALUE, 8},
    {"setcounter(", KW_SET, 0}, {"up", KW_VALUE, 16},        {"down", KW_VALUE, 32},
    {"left", KW_VALUE, 64},     {"right", KW_VALUE, 128},    {"resetcounter(", KW_RESET, 0},
    {"rc(", KW_RESET, 0},       {"ram(", KW_RAM, 0},         {"frame", KW_FRAME, 0},
    {"i", KW_INDEX, 0},         {"counter(", KW_COUNTER, 0}, {"c(", KW_COUNTER, 0},
    {"mem(", KW_MEM, 0},        {"loop(", KW_LOOP, 0},
};

constexpr int32_t kMaxLoopIndex = 65535;

int32_t Nesting;  // scans open right now

const Keyword* MatchKeyword(const char* p, size_t* length) {
  for (const Keyword& keyword : kKeywords) {
    size_t n = std::strlen(keyword.text);
    if (std::strncmp(p, keyword.text, n) == 0) {
      *length = n;
      return &keyword;
    }
  }
  return nullptr;
}

// The operators: arithmetic and bit operators give the result, comparisons 1000 or 0.
// Returns the operator's length at p (0 for none) and its character in *op ('!' for "!=",
// 'l' for "<=", 'g' for ">=").
size_t MatchOperator(const char* p, char* op) {
  switch (p[0]) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '&':
    case '|':
    case '^':
    case '=':
      *op = p[0];
      return 1;
    case '!':
      if (p[1] != '=') return 0;
      *op = '!';
      return 2;
    case '<':
    case '>':
      if (p[1] == '=') {
        *op = p[0] == '<' ? 'l' : 'g';
        return 2;
      }
      *op = p[0];
      return 1;
  }
  return 0;
}

uint32_t Apply(char op, uint32_t left, uint32_t right) {
  int32_t a = static_cast<int32_t>(left);
  int32_t b = static_cast<int32_t>(right);
  switch (op) {
    case '+':
      return left + right;
    case '-':
      return left - right;
    case '*':
      return left * right;
    case '/':  // by zero 0; INT_MIN / -1 wraps to INT_MIN
      if (b == 0) return 0;
      if (b == -1) return 0u - left;
      return static_cast<uint32_t>(a / b);
    case '%':
      if (b == 0 || b == -1) return 0;
      return static_cast<uint32_t>(a % b);
    case '&':
      return left & right;
    case '|':
      return left | right;
    case '^':
      return left ^ right;
    case '=':
      return a == b ? 1000 : 0;
    case '!':
      return a != b ? 1000 : 0;
    case '<':
      return a < b ? 1000 : 0;
    case 'l':
      return a <= b ? 1000 : 0;
    case '>':
      return a > b ? 1000 : 0;
    case 'g':
      return a >= b ? 1000 : 0;
  }
  return 0;
}

int32_t Scan(const char* p, const char** end);

// A part scanned with the counters read-only when writable is 0; the caller's setting returns
// afterwards, so everything inside an untaken part stays read-only.
int32_t ScanPart(const char* p, const char** end, int32_t writable) {
  int32_t saved = BotCountersWritable;
  if (!writable) BotCountersWritable = 0;
  int32_t value = Scan(p, end);
  BotCountersWritable = saved;
  return value;
}

// "loop(" with the current value n; body is the text after the "(". Returns where the scan
// goes on (after the body's ")").
const char* RunLoop(int32_t n, const char* body) {
  const char* after = body;
  if (n <= 0) {
    ScanPart(body, &after, 0);
  } else if (BotLoopIndex != 0) {  // inside a running loop: the body once, not repeated
    Scan(body, &after);
  } else {
    for (int32_t index = 1; index < n && index <= kMaxLoopIndex; index++) {
      BotLoopIndex = index;
      Scan(body, &after);
    }
    BotLoopIndex = 0;
    Scan(body, &after);
  }
  return after;
}

// A keyword that takes a part ("counter(" and the others); p is after its "(". Returns
// where the scan goes on.
const char* ApplyPartKeyword(KeywordKind kind, const char* p, uint32_t* value) {
  const char* after = p;
  int32_t part = 0;
  switch (kind) {
    case KW_SET:
    case KW_ADD:
    case KW_RESET:
      if (!BotCountersWritable) {  // no counter changes; the argument is not a part of its own
        if (kind == KW_RESET) *value = 0;
        return p;
      }
      part = Scan(p, &after);
      {
        int32_t& counter = BotCounters[part & 0xFF];
        if (kind == KW_SET) {
          counter = static_cast<int32_t>(*value);
        } else if (kind == KW_ADD) {
          counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + *value);
          *value = static_cast<uint32_t>(counter);
        } else {
          counter = 0;
          *value = 0;
        }
      }
      return after;
    case KW_COUNTER:
      part = Scan(p, &after);
      *value = static_cast<uint32_t>(BotCounters[part & 0xFF]);
      return after;
    case KW_ABS:
      part = Scan(p, &after);
      *value = part < 0 ? 0u - static_cast<uint32_t>(part) : static_cast<uint32_t>(part);
      return after;
    case KW_MEM: {
      part = Scan(p, &after);
      uint32_t address = static_cast<uint32_t>(part) & 0xFFFF;
      // The handlers and the pages they read belong to the loaded game; with none (never
      // loaded, or closed) they may name memory that is gone.
      ReadHandler read = CurrentGame ? ReadHandlers[address] : nullptr;
      *value = read ? read(address) : 0;
      return after;
    }
    case KW_RAM:
      part = Scan(p, &after);
      *value = RAM ? RAM[static_cast<uint32_t>(part) & (kRamSize - 1)] : 0;
      return after;
    case KW_LOOP:
      return RunLoop(static_cast<int32_t>(*value), p);
    default:
      return p;
  }
}

int32_t Scan(const char* p, const char** end) {
  if (Nesting >= kBotMaxNesting) {  // too deep: the expression ends here
    *end = p + std::strlen(p);
    return 0;
  }
  Nesting++;
  uint32_t value = 0;
  bool hex = false;
  for (;;) {
    char c = *p;
    if (c == '\0') break;
    if (c == ')' || c == ':') {
      p++;
      break;
    }
    if (c >= '0' && c <= '9') {
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(c - '0');
      p++;
      continue;
    }
    if (c == 'x') {
      hex = true;
      p++;
      continue;
    }
    if (c >= 'A' && c <= 'F') {
      if (hex) value = value * 16 + static_cast<uint32_t>(c - 'A' + 10);
      p++;
      continue;
    }
    if (c == '(') {
      if (p[1] == '\0') {  // nothing after it: ignored
        p++;
        continue;
      }
      value = static_cast<uint32_t>(Scan(p + 1, &p));
      continue;
    }
    char op = 0;
    if (size_t length = MatchOperator(p, &op)) {
      uint32_t right = static_cast<uint32_t>(Scan(p + length, &p));
      value = Apply(op, value, right);
      break;
    }
    if (c == '?' || c == '!') {
      // "!" not followed by "=" acts as "?" whose then-part starts after the next character.
      if (c == '!' && p[1] == '\0') {
        p++;
        continue;
      }
      const char* thenPart = p + (c == '?' ? 1 : 2);
      bool taken = value != 0;
      const char* elsePart = thenPart;
      const char* after = thenPart;
      int32_t thenValue = ScanPart(thenPart, &elsePart, taken);
      int32_t elseValue = ScanPart(elsePart, &after, !taken);
      value = static_cast<uint32_t>(taken ? thenValue : elseValue);
      if (*after == '\0') {
        p = after;
        break;
      }
      p = after + 1;
      continue;
    }
    size_t length = 0;
    if (const Keyword* keyword = MatchKeyword(p, &length)) {
      p += length;
      switch (keyword->kind) {
        case KW_VALUE:
          value = keyword->value;
          break;
        case KW_BUTTON:
          value &= BotQueue ? BotQueue[1] : 0;
          break;
        case KW_FRAME:
          value = static_cast<uint32_t>(BotFrame);
          break;
        case KW_ATTEMPT:
          value = static_cast<uint32_t>(BotAttempts);
          break;
        case KW_INDEX:
          value = static_cast<uint32_t>(BotLoopIndex);
          break;
        default:
          if (*p == '\0') break;  // a "(" at the end: ignored
          p = ApplyPartKeyword(keyword->kind, p, &value);
          break;
      }
      continue;
    }
    p++;  // blanks and every other character
  }
  Nesting--;
  *end = p;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t EvaluateBotExpression(const char* text, const char** end) {
  const char* stop = text;
  int32_t value = Scan(text, &stop);
  if (end) *end = stop;
  return value;
}

int32_t EvaluateBotSlot(int32_t slot) {
  if (slot < 0 || slot >= kBotSlotCount) return 0;
  BotSlots[slot][kBotSlotSize - 1] = '\0';
  return EvaluateBotExpression(BotSlots[slot], nullptr);
}

int32_t EvaluateBotExpressionBytes(const uint8_t* data, size_t size) {
  char text[kBotSlotSize];
  size_t length = size < kBotSlotSize - 1 ? size : kBotSlotSize - 1;
  for (size_t i = 0; i < length; i++) text[i] = (data[i] & 0x80) ? '\0' : static_cast<char>(data[i]);
  text[length] = '\0';
  return EvaluateBotExpression(text, nullptr);
}

// ---- Random source ---------------------------------------------------------------------------

uint32_t BotRandomState[3] = {1, 0x1337EA75u, 0x0BADF00Du};

uint32_t BotRandom() {
  uint32_t& s1 = BotRandomState[0];
  uint32_t& s2 = BotRandomState[1];
  uint32_t& s3 = BotRandomState[2];
  s1 = ((s1 & 0xFFFFFFFEu) << 12) ^ (((s1 << 13) ^ s1) >> 19);
  s2 = ((s2 & 0xFFFFFFF8u) << 4) ^ (((s2 << 2) ^ s2) >> 25);
  s3 = ((s3 & 0xFFFFFFF0u) << 17) ^ (((s3 << 3) ^ s3) >> 11);
  return s1 ^ s2 ^ s3;
}

void SeedBotRandom(uint32_t seed) { BotRandomState[0] = seed ? seed : 1; }

void ResetBotRandom() {
  BotRandomState[0] = 1;
  BotRandomState[1] = 0x1337EA75u;
  BotRandomState[2] = 0x0BADF00Du;
}
