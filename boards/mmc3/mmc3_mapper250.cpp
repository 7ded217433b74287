// iNES 250: MMC3 whose data comes from the low address byte; address bit 10 picks the odd
// register of each pair.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

uint32_t Port(uint32_t address) { return (address & 0xE000) | ((address >> 10) & 1); }

void Mapper250_WriteControl(uint32_t address, uint8_t) {
  Mmc3Core_WriteControl(Port(address), uint8_t(address & 0xFF));
}
void Mapper250_WriteIrq(uint32_t address, uint8_t) {
  Mmc3Core_WriteIrq(Port(address), uint8_t(address & 0xFF));
}

void Mapper250_Power() {
  Mmc3Core_Power();
  MapWriteRange(0x8000, 0xBFFF, Mapper250_WriteControl);
  MapWriteRange(0xC000, 0xFFFF, Mapper250_WriteIrq);
}

}  // namespace

void InitMapper250(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  info->power = Mapper250_Power;
}
