// iNES 77 (Napoleon Senki): 32 KB PRG and a 2 KB CHR ROM bank at $0000 in one register; the
// rest of the pattern space ($0800-$1FFF) is CHR RAM on the board.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"

namespace {

constexpr uint32_t kChrRamOffset = 0xA000;  // the old-style CHR RAM in GameMemBlock

void MapChrRam() {
  for (uint32_t page = 2; page < 8; page++) SetInesChrRamBank1k(page * 0x400, int32_t(page));
}

void Write(uint32_t, uint8_t value) {
  InesMapperBytes[0] = value;
  SetInesPrgBank32k(value & 7);
  SetInesChrBank2k(0x0000, value >> 4);
}

// States older than 7200 kept the banks but not this register; in every case the CHR ROM
// pages that RestoreInesBanks mapped over $0800-$1FFF go back to the RAM.
void Restore(int version) {
  if (version > 7199) {
    SetInesPrgBank32k(InesMapperBytes[0] & 7);
    SetInesChrBank2k(0x0000, InesMapperBytes[0] >> 4);
  }
  MapChrRam();
}

}  // namespace

void InitMapper77() {
  SetInesPrgBank32k(0);
  MapChrRam();
  InesRestoreHook = Restore;
  // With CHR ROM the common records leave the board's RAM out; a load must bring it back.
  if (InesChrRomSize8k != 0) AddExState(GameMemBlock + kChrRamOffset, 8192, 0, "C77R");
  MapWriteRange(0x6000, 0xFFFF, Write);
}
