// UNIF "13in1JY110": multicart with a mode register choosing 32 KB outer banks or four
// 8 KB registers.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t Jy110Mode = 0;     // "JYMD"
uint8_t Jy110Outer = 0;    // "JYOQ"
uint8_t Jy110Prg[4] = {};  // "JYPR"
// "JYMI" $D001 bits 0-1 as last written; kNoMirroring until the game writes it, so that a
// restore keeps the mirroring the image gave.
constexpr uint8_t kNoMirroring = 0xFF;
uint8_t Jy110Mirroring = kNoMirroring;
// "JYB0"-"JYB3" the 8 KB bank each window shows, as last mapped: modes 6 and 7 map nothing, so the
// windows keep what an earlier mode put there, which the registers alone no longer tell.
int16_t Jy110InForce[4] = {0, 1, 2, 3};

void Map8k(uint32_t window, int32_t bank) {
  SetPrgBank8k(0x8000 + 0x2000 * window, bank);
  Jy110InForce[window] = int16_t(bank);
}

void Map32k(int32_t bank) {
  SetPrgBank32k(0x8000, bank);
  for (uint32_t i = 0; i < 4; i++) Jy110InForce[i] = int16_t(bank * 4 + int32_t(i));
}

void MapMode4() { Map32k(int32_t((Jy110Outer & 7) + 8)); }

void MapMode2() {
  Map8k(0, Jy110Prg[0] >> 2);
  Map8k(1, Jy110Prg[1]);
  Map8k(2, Jy110Prg[2]);
  Map8k(3, -1);
}

// Modes 1 and 5 first map two 16 KB banks and then carry on into mode 4 or mode 2, whose
// mapping covers the whole window; what the game sees is that second mapping.
void Sync() {
  switch (Jy110Mode & 7) {
    case 0:
      Map32k(Jy110Outer & 7);
      break;
    case 1:
    case 4:
      MapMode4();
      break;
    case 2:
    case 5:
      MapMode2();
      break;
    case 3:
      for (uint32_t i = 0; i < 4; i++) Map8k(i, Jy110Prg[i]);
      break;
    default:  // 6 and 7: the windows keep their banks
      break;
  }
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (a >= 0x8000 && a <= 0x8003) {
    Jy110Prg[a & 3] = value;
  } else if (a == 0xD000) {
    Jy110Mode = value;
  } else if (a == 0xD001) {
    Jy110Mirroring = value & 3;
    SetMirroring(Jy110Mirroring);
  } else if (a == 0xD003) {
    Jy110Outer = value;
  }
  Sync();
}

void Restore(int) {
  if (Jy110Mirroring != kNoMirroring) {
    Jy110Mirroring &= 3;
    SetMirroring(Jy110Mirroring);
  }
  // The banks in force first (the mapping functions mask them), then what the mode maps.
  for (uint32_t i = 0; i < 4; i++) SetPrgBank8k(0x8000 + 0x2000 * i, Jy110InForce[i]);
  Sync();
}

void Power() {
  Jy110Mode = Jy110Outer = 0;
  Jy110Mirroring = kNoMirroring;
  for (uint8_t& p : Jy110Prg) p = 0;
  Map32k(0);
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

// The registers are saved (under tags of this board) so that a loaded state keeps the game
// that was running rather than the one the registers of the moment select.
void InitBoard13in1JY110(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Jy110Mode, 1, 0, "JYMD");
  AddExState(&Jy110Outer, 1, 0, "JYOQ");
  AddExState(Jy110Prg, 4, 0, "JYPR");
  AddExState(&Jy110Mirroring, 1, 0, "JYMI");
  static const char* const kInForceTags[4] = {"JYB0", "JYB1", "JYB2", "JYB3"};
  for (int i = 0; i < 4; i++) AddExState(&Jy110InForce[i], 2, 1, kInForceTags[i]);
}
