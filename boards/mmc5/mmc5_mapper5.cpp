// iNES 5: the MMC5 with the WRAM size the header cannot give, taken from a list of games by
// CRC-32 (8 KB for every other game).
#include "boards/board_inits.h"
#include "boards/mmc5/mmc5.h"
#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"

namespace {

struct WramRow {
  uint32_t crc32;
  int units;  // 8 KB units
};

constexpr WramRow kWramByCrc[] = {
    {0x9C18762B, 2}, {0x26533405, 2}, {0x6396B988, 2}, {0xACA15643, 2}, {0xFE3488D1, 2},
    {0x15FE6D0F, 2}, {0x39F2CE4B, 2}, {0x8CE478DB, 2}, {0xEEE9A682, 2}, {0x1CED086F, 2},
    {0xF540677B, 4}, {0x6F4E4312, 4}, {0xF011E490, 4}, {0x184C2124, 4},
};

}  // namespace

int Mapper5_WramKbByCrc(uint32_t crc32) {
  for (const WramRow& row : kWramByCrc) {
    if (row.crc32 == crc32) {
      PrintMessage(" >8KB external WRAM present.  Use UNIF if you hack the ROM image.\n");
      return row.units * 8;
    }
  }
  return 8;
}

void InitMapper5(CartridgeInfo* info) {
  Mmc5Core_Init(info, Mapper5_WramKbByCrc(info->crc32), info->hasBattery);
}
