// iNES 254: MMC3 whose WRAM reads come back XORed with the $A001 value until $8000 has
// been written (a copy protection).
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0: 0xFF once $8000 was written (plain reads). E1: the last $A001 value (the XOR key).
void Mapper254_WriteControl(uint32_t address, uint8_t value) {
  if (address == 0x8000) Mmc3ExtraRegs[0] = 0xFF;
  if (address == 0xA001) Mmc3ExtraRegs[1] = value;
  Mmc3Core_WriteControl(address, value);
}

uint8_t Mapper254_ReadWram(uint32_t address) {
  uint8_t byte = Mmc3Core_ReadWram(address);
  return Mmc3ExtraRegs[0] ? byte : uint8_t(byte ^ Mmc3ExtraRegs[1]);
}

void Mapper254_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;  // every power-on starts protected
  Mmc3Core_Power();
  MapWriteRange(0x8000, 0xBFFF, Mapper254_WriteControl);
  MapReadRange(0x6000, 0x7FFF, Mapper254_ReadWram);
}

}  // namespace

void InitMapper254(CartridgeInfo* info) {
  Mmc3Core_Init(info, 128, 128, 8, info->hasBattery);
  info->power = Mapper254_Power;
  Mmc3Derived_AddOuterRegs(2);
}
