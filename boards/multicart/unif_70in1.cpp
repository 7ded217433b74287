// UNIF "70in1" and "70in1B": address latch multicarts; the B variant keeps an outer PRG bank
// where the other keeps a CHR bank. In mode 0x10 the board forces the low address lines, so
// every read of the window sees one byte of each 16-byte row (the menu's game select).
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t Mapper70in1Is70B = 0;
uint8_t Mapper70in1Outer = 0;  // "LB"
uint8_t Mapper70in1Prg = 0;    // "PRG"
uint8_t Mapper70in1Chr = 0;    // "CHR"
uint8_t Mapper70in1Mode = 0;   // "BM" 0x00, 0x10, 0x20 or 0x30
uint8_t Mapper70in1Mirr = 0;   // "MIRR"

void Sync() {
  int32_t inner = int32_t(Mapper70in1Prg | Mapper70in1Outer);
  switch (Mapper70in1Mode & 0x30) {
    case 0x00:
    case 0x10:
      SetPrgBank16k(0x8000, inner);
      SetPrgBank16k(0xC000, int32_t(Mapper70in1Outer | 7));
      break;
    case 0x20:
      SetPrgBank32k(0x8000, inner >> 1);
      break;
    default:
      SetPrgBank16k(0x8000, inner);
      SetPrgBank16k(0xC000, inner);
      break;
  }
  SetMirroring(Mapper70in1Mirr & 1);
  if (!Mapper70in1Is70B) SetChrBank8k(Mapper70in1Chr);
}

void Write(uint32_t address, uint8_t) {
  if (address & 0x4000) {
    Mapper70in1Mode = uint8_t(address & 0x30);
    Mapper70in1Prg = uint8_t(address & 7);
  } else {
    Mapper70in1Mirr = uint8_t(((address >> 5) & 1) ^ 1);
    if (Mapper70in1Is70B) {
      Mapper70in1Outer = uint8_t((address & 3) << 3);
    } else {
      Mapper70in1Chr = uint8_t(address & 7);
    }
  }
  Sync();
}

uint8_t Read(uint32_t address) {
  if ((Mapper70in1Mode & 0x30) == 0x10) {
    address = (address & 0xFFF0) | (Mapper70in1Is70B ? 6u : 13u);
  }
  return ReadCpuPage(address);
}

void Restore(int) { Sync(); }

void Power() {
  SetChrBank8k(0);
  Mapper70in1Mode = 0;
  Mapper70in1Outer = 0;
  Sync();
  MapReadRange(0x8000, 0xFFFF, Read);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

void Start(CartridgeInfo* info, bool isB) {
  Mapper70in1Is70B = isB ? 1 : 0;
  Mapper70in1Prg = Mapper70in1Chr = Mapper70in1Mirr = 0;
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Mapper70in1Outer, 1, 0, "LB");
  AddExState(&Mapper70in1Prg, 1, 0, "PRG");
  AddExState(&Mapper70in1Chr, 1, 0, "CHR");
  AddExState(&Mapper70in1Mode, 1, 0, "BM");
  AddExState(&Mapper70in1Mirr, 1, 0, "MIRR");
}

}  // namespace

void InitBoard70in1(CartridgeInfo* info) { Start(info, false); }
void InitBoard70in1B(CartridgeInfo* info) { Start(info, true); }
