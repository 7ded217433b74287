// iNES 1: the plain MMC1 board; 8 KB WRAM, or 16 KB for the games known to need it.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"

// An iNES header cannot say how much WRAM a board has; these images are known to carry
// 16 KB (two pages, as SOROM).
int Mapper1_WramKbByCrc(uint32_t crc32) {
  switch (crc32) {
    case 0x2225C20F:
    case 0x2B11E0B0:
    case 0x29449BA9:
    case 0x4642DDA6:
    case 0xB8747ABF:
    case 0xC6182024:
    case 0xC9556B36:
      PrintMessage(" >8KB external WRAM present.  Use UNIF if you hack the ROM image.\n");
      return 16;
    default:
      return 8;
  }
}

void InitMapper1(CartridgeInfo* info) {
  Mmc1Core_Init(info, 512, 256, Mapper1_WramKbByCrc(info->crc32), info->hasBattery);
}
