// iNES 4: the plain MMC3 board with 8 KB WRAM; power ends with the header's mirroring.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"

namespace {

int32_t Mapper4HeaderMirroring = 0;  // CartridgeInfo.mirroring at load

void Mapper4_Power() {
  Mmc3Core_Power();
  Mmc3Mirroring = uint8_t((Mapper4HeaderMirroring ^ 1) & 1);
  SetMirroring(Mapper4HeaderMirroring);
}

}  // namespace

void InitMapper4(CartridgeInfo* info) {
  int wramKb = 8;
  if (info->crc32 == 0x93991433 || info->crc32 == 0xAF65AA84) {
    // This game runs only without WRAM at $6000.
    PrintMessage(
        "Low-G-Man can not work normally in the iNES format.\nThis game has been recognized by its "
        "CRC32 value, and the appropriate changes will be made so it will run.\nIf you wish to hack "
        "this game, you should use the UNIF format for your hack.\n\n");
    wramKb = 0;
  }
  Mmc3Core_Init(info, 512, 256, wramKb, info->hasBattery);
  Mapper4HeaderMirroring = info->mirroring;
  info->power = Mapper4_Power;
}
