// Whole-machine ROM runs for tests and the romrun tool.
#include "support/rom_harness.h"

#include <cstdio>

#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "support/driver_double.h"

namespace rom_harness {

namespace {
// Runs games on the emulator core and reports what came out: a test ROM's verdict, hashes of
// picture and RAM, or an instruction trace. Load prepares the core and clears the earlier messages
// and picture, RunFrames advances the machine, and the other readers look at the state this
// leaves. Frame is a borrowed pointer to the core's picture, not a copy. The trace state is kept
// in globals because the CPU hook receives nothing but the CPU state, so one trace can run at a
// time.
const uint8_t* Frame = nullptr;
bool CoreReady = false;

std::function<bool(const TraceLine&)>* TraceCallback = nullptr;
uint16_t TraceEndPc = 0;
int TraceLinesLeft = 0;
int TraceLines = 0;
bool TraceDone = false;
uint64_t TraceStartCycles = 0;

uint64_t CpuCycles() { return CpuTimestampBase + CpuTimestamp; }

void TraceHook(CpuState* cpu) {
  if (TraceDone) return;
  // The count starts at 7: the first line shows 7 + 0, and after a two-cycle instruction the next
  // shows 9.
  TraceLine line{cpu->PC, cpu->A, cpu->X, cpu->Y, cpu->P, cpu->S, 7 + (CpuCycles() - TraceStartCycles)};
  TraceLines++;
  bool more = (*TraceCallback)(line);
  // The line has already been delivered when the end is tested, so the line at TraceEndPc is still
  // reported and counted.
  if (!more || line.pc == TraceEndPc || --TraceLinesLeft <= 0) TraceDone = true;
}
}  // namespace

bool EnsureCore() {
  // A failed InitCore is not remembered, so the next call tries again.
  if (!CoreReady) CoreReady = InitCore() != 0;
  return CoreReady;
}

GameDescription* Load(const std::string& path) {
  if (!EnsureCore()) return nullptr;
  driver_double::Reset();
  Frame = nullptr;
  return LoadGame(path.c_str(), 0);
}

void RunFrames(int n) {
  for (int i = 0; i < n; i++) {
    uint8_t* frame = nullptr;
    int32_t* sound = nullptr;
    int32_t count = 0;
    EmulateOneFrame(&frame, &sound, &count, 0);
    // A frame that comes back without a picture keeps the previous one, so LastFrame can be older
    // than the last emulated frame.
    if (frame != nullptr) Frame = frame;
  }
}

const uint8_t* LastFrame() { return Frame; }

uint8_t Peek(uint16_t address) {
  // The scope object must have a name: it then lasts until the return and covers the handler call.
  PeekScope peek;
  return ReadHandlers[address](address);
}

constexpr int kReportSettleFrames = 30;

Status RunUntilStatus(int maxFrames, bool resetOn81) {
  int resetAt = -1;
  for (int frame = 0; frame < maxFrames; frame++) {
    RunFrames(1);
    // Until the three signature bytes are there, the value at $6000 means nothing.
    if (Peek(0x6001) != 0xDE || Peek(0x6002) != 0xB0 || Peek(0x6003) != 0x61) continue;
    uint8_t status = Peek(0x6000);
    if (status == 0x80) continue;
    if (status == 0x81) {
      if (!resetOn81) continue;
      // Set just once per request, or the deadline would move with each frame. A request first
      // seen in frame 10 is answered in frame 16, and resetAt then returns to -1 so that a later
      // request is served too.
      if (resetAt < 0) resetAt = frame + 6;  // the ROMs ask for at least 100 ms
      if (frame >= resetAt) {
        ResetConsole();
        resetAt = -1;
      }
      continue;
    }
    // Some ROMs set the final status before they finish writing the report text.
    RunFrames(kReportSettleFrames);
    Status result{status == 0 ? Status::kPassed : Status::kFailed, status, ""};
    // The text ends at the first zero byte or, without one, at $6FFF, which limits it to 4092
    // characters.
    for (uint16_t a = 0x6004; a < 0x7000; a++) {
      uint8_t c = Peek(a);
      if (c == 0) break;
      result.text.push_back(char(c));
    }
    return result;
  }
  return Status{Status::kTimeout, -1, ""};
}

uint8_t ResultF8() { return RAM[0xF8]; }

uint64_t Fnv1a64(const uint8_t* data, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; i++) {
    hash ^= data[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

uint64_t FrameHash() {
  // Before the first picture, the hash is that of an all-zero frame instead of a read through a
  // null pointer.
  static const uint8_t kBlank[kFrameWidth * kFrameHeight] = {};
  return Fnv1a64(Frame != nullptr ? Frame : kBlank, kFrameWidth * kFrameHeight);
}

uint64_t RamHash() { return Fnv1a64(RAM, kRamSize); }

int RunNestestTrace(const std::function<bool(const TraceLine&)>& onLine, uint16_t endPc, int maxLines) {
  // The automation start: no reset sequence, registers set as the log's first line has them.
  Cpu.interruptRequests &= ~ReqReset;
  Cpu.PC = 0xC000;
  Cpu.S = 0xFD;
  Cpu.P = 0x24;
  std::function<bool(const TraceLine&)> callback = onLine;
  TraceCallback = &callback;
  TraceEndPc = endPc;
  TraceLinesLeft = maxLines;
  TraceLines = 0;
  TraceDone = false;
  TraceStartCycles = CpuCycles();
  SetCpuHooks(TraceHook, nullptr, nullptr);
  // One dot of budget at a time: no instruction is shorter than a dot, so each call runs at
  // most one instruction and the trace stops right after the last line's instruction.
  for (int guard = 0; !TraceDone && guard < maxLines * 64; guard++) CpuInterpreter(1);
  SetCpuHooks(nullptr, nullptr, nullptr);
  TraceCallback = nullptr;
  return TraceLines;
}

std::string FormatTraceLine(const TraceLine& line) {
  char text[96];
  std::snprintf(text, sizeof text, "%04X A:%02X X:%02X Y:%02X P:%02X SP:%02X CYC:%u", line.pc, line.a, line.x,
                line.y, line.p, line.s, unsigned(line.cycle));
  return text;
}

std::string JoinedLog() {
  std::string all;
  for (const std::string& s : driver_double::LogMessages) all += s;
  for (const std::string& s : driver_double::ErrorBoxes) all += s;
  return all;
}

std::vector<uint8_t> MakeInesHeader(uint8_t prgCount, uint8_t chrCount, uint8_t flags6, uint8_t flags7) {
  std::vector<uint8_t> h(16, 0);
  const uint8_t head[8] = {'N', 'E', 'S', 0x1A, prgCount, chrCount, flags6, flags7};
  for (int i = 0; i < 8; i++) h[i] = head[i];
  return h;
}

std::vector<uint8_t> NumberedBanks(uint32_t size, uint32_t bankSize) {
  std::vector<uint8_t> data(size);
  // The number wraps at 256, so bank 256 reads as 0 again.
  for (uint32_t i = 0; i < size; i++) data[i] = uint8_t(i / bankSize);
  return data;
}

// Feeding four bytes into a CRC equals XORing them into the register and then shifting in 32 zero
// bits. So the wanted final register is shifted back 32 times, and its XOR with the register
// before the last four bytes gives those bytes.
void ForceCrc32(std::vector<uint8_t>& data, uint32_t target) {
  uint32_t reg = 0xFFFFFFFFu;  // register before the last four bytes
  for (size_t i = 0; i + 4 < data.size(); i++) {
    reg ^= data[i];
    for (int k = 0; k < 8; k++) reg = (reg >> 1) ^ ((reg & 1) ? 0xEDB88320u : 0);
  }
  uint32_t want = target ^ 0xFFFFFFFFu;
  for (int k = 0; k < 32; k++) {  // undo 32 shifts of zero bits
    // A right shift leaves the top bit 0 and the polynomial has it set, so a set top bit shows
    // that the polynomial was applied and that the bit shifted out was 1. Register 1 steps to
    // 0xEDB88320, and this line turns that back into 1.
    want = (want & 0x80000000u) ? (((want ^ 0xEDB88320u) << 1) | 1) : (want << 1);
  }
  uint32_t bytes = want ^ reg;
  // The low byte goes first because this CRC takes in the low end of the register first.
  for (int k = 0; k < 4; k++) data[data.size() - 4 + k] = uint8_t(bytes >> (8 * k));
}

std::string WriteTempFile(const std::string& name, const std::vector<std::vector<uint8_t>>& parts) {
  std::string path = driver_double::BaseDir() + "/" + name;
  // An existing file of the same name is replaced, so each LoadInes call reuses one file. If the
  // file cannot be opened, the result is an empty path.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  for (const std::vector<uint8_t>& part : parts) {
    if (!part.empty()) std::fwrite(part.data(), 1, part.size(), f);
  }
  std::fclose(f);
  return path;
}

}  // namespace rom_harness
