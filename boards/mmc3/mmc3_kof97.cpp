// UNIF KOF97: MMC3 whose data lines are swapped on most register writes and whose odd
// registers also answer at $9000, $D000 and $F000.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// Data bits 0, 1, 2, 5 arrive as bits 2, 0, 5, 1; bits 3, 4, 6, 7 are straight.
uint8_t Unscramble(uint8_t v) {
  return uint8_t((v & 0xD8) | ((v & 0x20) >> 4) | ((v & 4) << 3) | ((v & 2) >> 1) | ((v & 1) << 2));
}

void Kof97_WriteControl(uint32_t address, uint8_t value) {
  if (address == 0x9000) address = 0x8001;
  Mmc3Core_WriteControl(address, Unscramble(value));
}

void Kof97_WriteIrq(uint32_t address, uint8_t value) {
  if (address == 0xD000) address = 0xC001;
  if (address == 0xF000) address = 0xE001;
  Mmc3Core_WriteIrq(address, Unscramble(value));
}

void Kof97_Power() {
  Mmc3Core_Power();
  // $A001-$BFFF and $F001-$FFFF stay with the chip's own ports.
  MapWriteRange(0x8000, 0xA000, Kof97_WriteControl);
  MapWriteRange(0xC000, 0xF000, Kof97_WriteIrq);
}

}  // namespace

void InitBoardKOF97(CartridgeInfo* info) {
  Mmc3Core_Init(info, 128, 256, 0, 0);
  info->power = Kof97_Power;
}
