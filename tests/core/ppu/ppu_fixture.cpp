/*
 * Runs the picture unit without a real processor: SetUp swaps in private memory and FakeCpu, and
 * RunFrame drives a frame. The picture unit hands FakeCpu its dots in slices, which are logged
 * before scripted accesses fire. TearDown puts the machine's own blocks back.
 */
#include "ppu_fixture.h"

#include <cstring>

#include "support/driver_double.h"

namespace ppu_test {

std::vector<Slice> Slices;
uint32_t DotsRun;
std::multimap<uint32_t, std::function<void()>> Script;

alignas(4) uint8_t PpuTest::frame_[kFrameBufferSize];
uint8_t PpuTest::ram_[kRamSize];
uint8_t PpuTest::chr_[0x2000];
uint8_t PpuTest::nametables_[4][0x400];

void FakeCpu(int32_t dots) {
  Slices.push_back({DotsRun, dots, PpuStatus, Cpu.interruptRequests});
  DotsRun += uint32_t(dots);
  // The budget may end below zero; that debt carries into the next slice, so cycles keep their dot
  // positions however the frame is sliced.
  Cpu.cycleBudget += dots * (PalEmulation ? 15 : 16);
  while (Cpu.cycleBudget > 0) {
    CpuTimestamp += 1;
    Cpu.cycleBudget -= kCpuCycleUnits;
    // Looked up per cycle reached: an action that advances CpuTimestamp itself, as sprite DMA does
    // by 512, skips the keys in between.
    auto range = Script.equal_range(CpuTimestamp);
    for (auto it = range.first; it != range.second; ++it) it->second();
  }
}

void ResetRecording() {
  Slices.clear();
  DotsRun = 0;
}

// The machine's own blocks, put back after each test so ROM runs in the same process keep
// working.
static uint8_t* SavedXBuf;
static uint8_t* SavedRam;

void PpuTest::SetUp() {
  driver_double::Reset();
  CloseGame();
  SavedXBuf = XBuf;
  SavedRam = RAM;
  XBuf = frame_;
  SetRamBlock(ram_);
  std::memset(ram_, 0, sizeof ram_);
  std::memset(chr_, 0, sizeof chr_);
  std::memset(nametables_, 0, sizeof nametables_);
  ResetHandlerTables();
  InitCpu();
  ClearBoardHooks();
  ClearMmc5Values();
  InputScanlineHook = nullptr;
  PeekMode = 0;
  PalEmulation = 0;
  SetPpuVideoSystem(0);
  DisableSpriteLimit(0);
  RenderDisable = 0;
  ActiveChrPages = ChrPages;
  // Entries are indexed by the full pattern address, so one base serves all eight pages.
  for (int i = 0; i < 8; i++) ChrPages[i] = chr_;
  ChrPageIsRam = 0xFF;
  for (int i = 0; i < 4; i++) NametablePages[i] = nametables_[i];
  NametablePageIsRam = 0x0F;
  BuildPpuTables();
  PpuPower();
  CpuInterpreter = FakeCpu;
  CpuTimestamp = 0;
  Script.clear();
  ResetRecording();
}

void PpuTest::TearDown() {
  CpuInterpreter = RunCpuPlain;
  Script.clear();
  ClearBoardHooks();
  InputScanlineHook = nullptr;
  LineOutput = nullptr;
  XBuf = SavedXBuf;
  SetRamBlock(SavedRam);
}

uint32_t PpuTest::RunFrame(int skip) {
  uint32_t before = DotsRun;
  // Makes Script keys count from the start of this frame.
  CpuTimestamp = 0;
  Cpu.cycleBudget = 0;
  PpuRunFrame(skip);
  return DotsRun - before;
}

void PpuTest::PokeVram(uint32_t a, const uint8_t* data, size_t len) {
  // Needs the write toggle clear, and $2000 bit 2 clear for consecutive bytes.
  Write(0x2006, uint8_t(a >> 8));
  Write(0x2006, uint8_t(a));
  for (size_t i = 0; i < len; i++) Write(0x2007, data[i]);
}

}  // namespace ppu_test
