// UNIF MARIO1-MALEE2: fixed 32 KB PRG, 2 KB of a second PRG chip at $6000 and 2 KB of RAM at
// $7000; no registers.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

constexpr int kRamChip = 16;
constexpr uint32_t kMarioRamSize = 2048;

uint8_t* Ram = nullptr;

// $6800-$6FFF and $7800-$7FFF stay unmapped (open bus).
void Power() {
  SetPrgBank2kFromChip(kRamChip, 0x7000, 0);
  SetPrgBank2kFromChip(1, 0x6000, 0);
  SetPrgBank32k(0x8000, 0);
  SetChrBank8k(0);
  MapReadRange(0x6000, 0x67FF, ReadCpuPage);
  MapReadRange(0x7000, 0x77FF, ReadCpuPage);
  MapWriteRange(0x7000, 0x77FF, WriteCpuPage);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
}

void Close() {
  FreeMemory(Ram);
  Ram = nullptr;
}

}  // namespace

void InitBoardMARIO1MALEE2(CartridgeInfo* info) {
  Ram = static_cast<uint8_t*>(AllocateOrExit(kMarioRamSize));
  std::memset(Ram, 0, kMarioRamSize);
  RegisterPrgChip(kRamChip, Ram, kMarioRamSize, 1);
  info->power = Power;
  info->close = Close;
  AddExState(Ram, kMarioRamSize, 0, "RAM");
}
