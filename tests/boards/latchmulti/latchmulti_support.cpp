// Loading and viewing helpers of the latch and multicart board tests.
#include "latchmulti_support.h"

#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/rom_harness.h"

namespace latchmulti_test {
namespace {

// Starts one board at a time, either from a temporary iNES file through the loader or by running a
// UNIF board's init and power callback by hand. UnifRunning records which way was taken, and
// PowerCycle, SoftReset and Stop branch on it. The PRG and CHR vectors are registered by pointer,
// so they have to stay here while the board runs. Both ways of starting call Stop first.
std::vector<uint8_t> UnifPrg[5], UnifChr;
CartridgeInfo UnifInfo{};
bool UnifRunning = false;

std::vector<uint8_t> NumberedChr(uint32_t size) {
  std::vector<uint8_t> chr = rom_harness::NumberedBanks(size, 1024);
  // Byte 1 holds the high half of the number: bank 261 is stored as 5, then 1.
  for (uint32_t bank = 0; bank * 1024 < size; bank++) chr[bank * 1024 + 1] = uint8_t(bank >> 8);
  return chr;
}

}  // namespace

void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6) {
  Stop();
  std::vector<uint8_t> header =
      rom_harness::MakeInesHeader(uint8_t(prgKb / 16), uint8_t(chrKb / 8),
                                  uint8_t(((mapper & 15) << 4) | flags6), uint8_t(mapper & 0xF0));
  std::string path = rom_harness::WriteTempFile(
      "latchmulti.nes", {header, rom_harness::NumberedBanks(prgKb * 1024, 8192), NumberedChr(chrKb * 1024)});
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  ASSERT_EQ(rom_harness::JoinedLog().find("not supported"), std::string::npos) << mapper;
}

void StartUnif(BoardInit init, std::vector<uint32_t> prgKb, uint32_t chrKb) {
  Stop();
  ASSERT_TRUE(rom_harness::EnsureCore());
  CloseGame();
  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  ClearBoardHooks();
  ChrRamBuffer = nullptr;
  for (size_t c = 0; c < prgKb.size() && c < 5; c++) {
    UnifPrg[c] = rom_harness::NumberedBanks(prgKb[c] * 1024, 8192);
    // Bank 6 of chip 3 becomes 0xC6; bank numbers above 63 would run into the chip bits.
    for (uint8_t& b : UnifPrg[c]) b = uint8_t(c < 4 ? (b | (c << 6)) : (b | 0xF0));
    RegisterPrgChip(int(c), UnifPrg[c].data(), prgKb[c] * 1024, 0);
  }
  UnifChr = NumberedChr(chrKb * 1024);
  RegisterChrChip(0, UnifChr.data(), chrKb * 1024, 0);
  SetupMirroring(MirrorHorizontal, 0, nullptr);
  UnifInfo = CartridgeInfo{};
  init(&UnifInfo);
  ASSERT_NE(UnifInfo.power, nullptr);
  UnifRunning = true;
  // Resets the handlers before power() so that the board sets its own on fresh tables.
  ResetHandlerTables();
  UnifInfo.power();
}

CartridgeInfo* UnifCartridge() { return &UnifInfo; }

uint8_t* UnifPrgData(int chip) { return UnifPrg[chip % 5].data(); }

void PowerCycle() {
  if (UnifRunning) {
    ResetHandlerTables();
    UnifInfo.power();
  } else {
    PowerUpConsole();
  }
}

void SoftReset() {
  if (UnifRunning) {
    if (UnifInfo.reset != nullptr) UnifInfo.reset();
  } else {
    ResetConsole();
  }
}

void Stop() {
  // A UNIF board was never loaded through LoadGame, so its state is cleared by hand instead of
  // with CloseGame.
  if (UnifRunning) {
    UnifInfo = CartridgeInfo{};
    UnifRunning = false;
    ResetExState(nullptr, nullptr);
    ClearBoardHooks();
    UnmapAllPages();
  } else if (rom_harness::EnsureCore()) {
    CloseGame();
  }
}

}  // namespace latchmulti_test
