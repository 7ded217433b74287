// iNES 68 (Sunsoft-4): four 2 KB CHR banks, a 16 KB PRG bank, and name tables that can come
// from CHR ROM (1 KB banks 0x80 and up), as After Burner draws its backgrounds.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

bool RomNametablesUsed() { return InesChrRomSize8k != 0 && (InesMapperBytes[8] & 0x10) != 0; }

uint8_t* RomPage(uint8_t reg) {
  uint32_t bank = uint32_t((reg | 0x80) & ChrMask1k[0]);  // masked to the chip, whatever was restored
  return ChrChipData[0] + (bank << 10);
}

void ApplyNametables() {
  uint8_t* a = RomPage(InesMapperBytes[0]);
  uint8_t* b = RomPage(InesMapperBytes[1]);
  uint8_t* pages[4];
  switch (InesMapperBytes[8] & 3) {
    case 0:
      pages[0] = pages[2] = a;
      pages[1] = pages[3] = b;
      break;
    case 1:
      pages[0] = pages[1] = a;
      pages[2] = pages[3] = b;
      break;
    case 2:
      pages[0] = pages[1] = pages[2] = pages[3] = a;
      break;
    default:
      pages[0] = pages[1] = pages[2] = pages[3] = b;
      break;
  }
  CatchUpBeforeMapping();  // the part of the line already drawn keeps the old name tables
  for (int i = 0; i < 4; i++) NametablePages[i] = pages[i];
  NametablePageIsRam = 0;
}

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0x8000:
    case 0x9000:
    case 0xA000:
    case 0xB000:
      SetInesChrBank2k(((address >> 12) & 3) * 0x800, value);
      break;
    case 0xC000:
    case 0xD000:
      InesMapperBytes[(address >> 12) & 1] = value;
      if (RomNametablesUsed()) ApplyNametables();
      break;
    case 0xE000:
      InesMapperBytes[8] = value;
      if (!(value & 0x10)) {
        SetInesMirroringCode(value);
      } else if (InesChrRomSize8k != 0) {
        ApplyNametables();
      }
      break;
    case 0xF000:
      SetInesPrgBank16k(0x8000, value);
      break;
    default:
      break;
  }
}

void Restore(int) {
  if (RomNametablesUsed()) ApplyNametables();
}

}  // namespace

void InitMapper68() {
  InesRestoreHook = Restore;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
