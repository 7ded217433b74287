// nestest in automation mode through both interpreters, line by line against its log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "cpu_harness.h"
#include "support/nestest_log.h"
#include "support/test_roms.h"

namespace {

std::vector<uint8_t> Prg;  // the 16 KB program, seen at $8000 and at $C000
// The plain interpreter stores zero page and stack bytes without calling a handler, so only the
// count from 0x200 up can be compared between the two interpreters.
int HandlerWritesOutsidePage01 = 0;
int HandlerWrites = 0;
int HookWrites = 0;

// The mask folds both halves onto one copy: 0x8000 and 0xC000 both give index 0.
uint8_t ReadPrg(uint32_t address) { return Prg[address & 0x3FFF]; }
// The address is tested before it is folded: a write to 0x0810 counts as outside, although it
// lands in Ram[0x10].
void CountRamWrite(uint32_t address, uint8_t value) {
  HandlerWrites++;
  if (address >= 0x200) HandlerWritesOutsidePage01++;
  cpu_test::Ram[address & 0x7FF] = value;
}
void CountOtherWrite(uint32_t, uint8_t) {
  HandlerWrites++;
  HandlerWritesOutsidePage01++;
}

// Pass-through hooks that keep the contract of the dry pass.
uint8_t PassRead(CpuState*, uint32_t address) { return ReadHandlers[address](address); }
// Counted before the preExecuting test, so the dry pass and the real pass each add one, while the
// handler runs only in the real one.
void PassWrite(CpuState* cpu, uint32_t address, uint8_t value) {
  HookWrites++;
  if (!cpu->preExecuting) WriteHandlers[address](address, value);
}

struct NestestRun {
  std::string firstMismatch;  // empty when every line matched
  int handlerWrites, handlerWritesOutsidePage01, hookWrites;
  std::vector<uint8_t> ram;
};

// Registers are compared before each step and the cycle cost after it. The run stops at the first
// difference, since later lines would only repeat its consequences.
NestestRun RunNestest(const std::string& rom, const std::vector<NestestLogLine>& log, bool hooked) {
  std::vector<uint8_t> image = test_roms::ReadFile(rom);
  // Skips the 16-byte header of the ROM image.
  Prg.assign(image.begin() + 16, image.begin() + 16 + 0x4000);
  cpu_test::ResetMachine();
  MapReadRange(0x8000, 0xFFFF, ReadPrg);
  MapWriteRange(0x0000, 0xFFFF, CountOtherWrite);
  // Must follow the full-range mapping, which would otherwise replace it and discard RAM writes.
  MapWriteRange(0x0000, 0x1FFF, CountRamWrite);
  HandlerWrites = HandlerWritesOutsidePage01 = HookWrites = 0;
  if (hooked) SetCpuHooks(nullptr, PassRead, PassWrite);
  // Automation mode is entered at 0xC000 directly, not through the reset vector.
  cpu_test::StartAt(0xC000, 0x24, 0xFD);

  NestestRun run{};
  for (size_t i = 0; i < log.size(); i++) {
    const NestestLogLine& want = log[i];
    uint32_t before = CpuTimestamp;
    char got[96];
    // 0xCF masks out bits 4 and 5 on both sides, so 0x24 is compared as 0x04.
    std::snprintf(got, sizeof got, "%04X A:%02X X:%02X Y:%02X P:%02X SP:%02X", Cpu.PC, Cpu.A, Cpu.X, Cpu.Y,
                  Cpu.P & 0xCF, Cpu.S);
    char expected[96];
    std::snprintf(expected, sizeof expected, "%04X A:%02X X:%02X Y:%02X P:%02X SP:%02X", want.pc, want.a,
                  want.x, want.y, want.p & 0xCF, want.s);
    if (std::strcmp(got, expected) != 0) {
      run.firstMismatch = "line " + std::to_string(i + 1) + ": got " + got + ", log " + expected;
      break;
    }
    cpu_test::Step();
    // The log's cycle count is cumulative, so a line's cost is the next line's count minus its
    // own: 7 then 10 means 3 cycles. The last line has no successor and gets only the register
    // check.
    if (i + 1 < log.size() && long(CpuTimestamp - before) != log[i + 1].cycle - want.cycle) {
      run.firstMismatch = "line " + std::to_string(i + 1) + ": took " +
                          std::to_string(CpuTimestamp - before) + " cycles, log " +
                          std::to_string(log[i + 1].cycle - want.cycle);
      break;
    }
  }
  SetCpuHooks(nullptr, nullptr, nullptr);
  run.handlerWrites = HandlerWrites;
  run.handlerWritesOutsidePage01 = HandlerWritesOutsidePage01;
  run.hookWrites = HookWrites;
  // Copied because the next run resets and reuses the same Ram.
  run.ram.assign(cpu_test::Ram, cpu_test::Ram + kRamSize);
  return run;
}

class Nestest : public ::testing::TestWithParam<bool> {};

TEST_P(Nestest, MatchesEveryNestestLogLineAndReportsNoError) {
  ZELVAR_PUBLIC_ROM(rom, "cpu/nestest.nes");
  ZELVAR_PUBLIC_ROM(logPath, "cpu/nestest.log");
  std::vector<NestestLogLine> log = ReadNestestLog(logPath);
  // An empty or truncated log would match without a mismatch, so the length is checked first.
  ASSERT_EQ(log.size(), 8991u);
  NestestRun run = RunNestest(rom, log, GetParam());
  EXPECT_EQ(run.firstMismatch, "");
  EXPECT_EQ(run.ram[0x02], 0) << "nestest error code";
  EXPECT_EQ(run.ram[0x03], 0) << "nestest error code";
}

INSTANTIATE_TEST_SUITE_P(BothInterpreters, Nestest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hooked" : "Plain"; });

TEST(NestestHooked, WritesEachByteOnceThoughTheHookSeesItTwice) {
  ZELVAR_PUBLIC_ROM(rom, "cpu/nestest.nes");
  ZELVAR_PUBLIC_ROM(logPath, "cpu/nestest.log");
  std::vector<NestestLogLine> log = ReadNestestLog(logPath);
  NestestRun plain = RunNestest(rom, log, false);
  NestestRun hooked = RunNestest(rom, log, true);
  ASSERT_EQ(plain.firstMismatch, "");
  ASSERT_EQ(hooked.firstMismatch, "");
  // Keeps the equality below from holding merely as 0 == 0.
  EXPECT_GT(plain.handlerWritesOutsidePage01, 0);
  EXPECT_EQ(hooked.handlerWritesOutsidePage01, plain.handlerWritesOutsidePage01);
  // The hooked one also sends zero page and stack through the handlers, once each.
  EXPECT_GT(hooked.handlerWrites, plain.handlerWrites);
  // With a write hook set, each write reaches the hook in both passes and the handler once.
  EXPECT_EQ(hooked.hookWrites, 2 * hooked.handlerWrites);
  EXPECT_EQ(hooked.ram, plain.ram);
}

}  // namespace
