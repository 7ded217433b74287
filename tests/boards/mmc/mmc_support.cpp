// The UNIF-style start of a board for the MMC tests.
#include "mmc_support.h"

#include "core/cartridge/board_hooks.h"
#include "core/machine/machine.h"

namespace mmc_test {

// Puts one board on an emptied machine: old pages, records and hooks go first, then numbered chips
// are registered, and init and power run last. The chips point into this object's vectors, so it
// must outlive the board's use.
void UnifBoard::Start(BoardInit init, uint32_t prgSize, uint32_t chrSize, bool loaderChrRam, int battery) {
  ASSERT_TRUE(rom_harness::EnsureCore());
  CloseGame();
  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  ClearBoardHooks();
  ChrRamBuffer = nullptr;
  // 256 KB gives banks 0 to 31, the numbers PrgAt reads back.
  prg = rom_harness::NumberedBanks(prgSize, 8192);
  RegisterPrgChip(0, prg.data(), prgSize, 0);
  if (chrSize != 0) {
    chr = rom_harness::NumberedBanks(chrSize, 1024);
    RegisterChrChip(0, chr.data(), chrSize, 0);
  } else if (loaderChrRam) {
    chrRam.assign(8192, 0);
    RegisterChrChip(0, chrRam.data(), 8192, 1);
    AddExState(chrRam.data(), 8192, 0, "CHRR");
    ChrRamBuffer = chrRam.data();
  }
  // Only a starting value: TLROM, for one, is vertical after power.
  SetupMirroring(MirrorHorizontal, 0, nullptr);
  info = CartridgeInfo{};
  info.hasBattery = battery;
  init(&info);
  // A failure here returns from Start alone; the calling test runs on.
  ASSERT_NE(info.power, nullptr);
  ResetHandlerTables();
  info.power();
  CpuTimestampBase = 0;
  CpuTimestamp = 100;
}

}  // namespace mmc_test
