// The UNIF-style start of the MMC5 boards for the tests.
#include "mmc5_support.h"

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace mmc5_test {

// Old mappings, state records and hooks are cleared before init, so what init installs is not
// wiped. A failed ASSERT returns from Start only; the calling test runs on.
void UnifBoard::Start(BoardInit init, uint32_t prgSize, uint32_t chrSize, int battery) {
  ASSERT_TRUE(rom_harness::EnsureCore());
  CloseGame();
  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  ClearBoardHooks();
  ChrRamBuffer = nullptr;
  prg = rom_harness::NumberedBanks(prgSize, 8192);
  chr = rom_harness::NumberedBanks(chrSize, 1024);
  RegisterPrgChip(0, prg.data(), prgSize, 0);
  RegisterChrChip(0, chr.data(), chrSize, 0);
  SetupMirroring(MirrorHorizontal, 0, nullptr);
  info = CartridgeInfo{};
  info.hasBattery = battery;
  init(&info);
  ASSERT_NE(info.power, nullptr);
  // Must precede power, or the handlers power installs would be lost.
  ResetHandlerTables();
  info.power();
  CpuTimestampBase = 0;
  CpuTimestamp = 100;
}

void UnifBoard::Stop() {
  if (info.close != nullptr) info.close();
  // A second Stop then skips the close call.
  info.close = nullptr;
  ResetExState(nullptr, nullptr);
  // Leaves no page mapped into prg or chr, which die with this object.
  UnmapAllPages();
}

}  // namespace mmc5_test
