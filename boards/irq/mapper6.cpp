// iNES 6 (front-fare copier): 16 KB PRG with 8 KB pages of the board's 32 KB CHR RAM, or
// 8 KB CHR ROM banks in CHR mode, and a 16-bit up-counting cycle IRQ at $4501-$4503.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

constexpr uint32_t kChrRamOffset = 0xA000;    // the old-style 8 KB CHR RAM ("CHRR")
constexpr uint32_t kExtraRamOffset = 0x2000;  // the 32 KB extra block ("MEXR")

uint8_t Mode = 0;        // "M6MD" $42FE bit 7: $8000 writes switch CHR ROM instead of PRG
uint8_t ChrFromRam = 0;  // "M6CR" 1 while the pattern pages are the RAM pages InesChrBanks names

// 1 KB RAM bank b: 0-7 in the CHR RAM, 8-31 in the extra block (page p = b / 8 at 0x2000 x p).
uint8_t* ChrRamBank(uint32_t bank) {
  return GameMemBlock + (bank < 8 ? kChrRamOffset : kExtraRamOffset) + bank * 0x400;
}

// Old-style boards point the pages straight into the game's page table.
void PointChrRam() {
  for (uint32_t i = 0; i < 8; i++) {
    InesChrBanks[i] &= 31;
    ChrPages[i] = ChrRamBank(InesChrBanks[i]) - i * 0x400;
  }
  ChrPageIsRam = 0xFF;
  ChrFromRam = 1;
}

void WriteLow(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x42FE:
      SetInesSingleScreen((value >> 4) & 1);
      Mode = value & 0x80;
      break;
    case 0x42FF:
      SetInesMirroringInverted((value >> 4) & 1);
      break;
    case 0x4501:
      InesIrqEnable = 0;
      ClearIrq(IrqBoard);
      break;
    case 0x4502:
      InesIrqCounter = (InesIrqCounter & 0xFF00) | value;
      break;
    case 0x4503:
      InesIrqCounter = (InesIrqCounter & 0x00FF) | (int32_t(value) << 8);
      InesIrqEnable = 1;
      break;
    default:
      break;
  }
}

void WriteHigh(uint32_t, uint8_t value) {
  if (Mode & 0x80) {
    // Recorded, so that a state taken in this mode maps the same ROM bank again.
    if (InesChrRomSize8k > 0) {
      SetInesChrBank8k(value);
      ChrFromRam = 0;
    }
    return;
  }
  SetInesPrgBank16k(0x8000, value >> 2);
  uint32_t page = value & 3;
  for (uint32_t i = 0; i < 8; i++) InesChrBanks[i] = uint16_t(page * 8 + i);
  PointChrRam();
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter += cycles;
  if (InesIrqCounter > 0xFFFF) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0;
  }
}

// After RestoreInesBanks: the RAM pages from the recorded banks (ROM banks are back already).
void Restore(int) {
  InesIrqCounter &= 0xFFFF;
  Mode &= 0x80;
  if (ChrFromRam & 1) {
    PointChrRam();
  } else {
    ChrFromRam = 0;
  }
}

}  // namespace

void InitMapper6() {
  Mode = 0;
  ChrFromRam = 0;
  if (InesChrRomSize8k == 0) {
    for (uint32_t i = 0; i < 8; i++) InesChrBanks[i] = uint16_t(i);
    PointChrRam();
  }
  SetInesPrgBank16k(0xC000, 7);
  AddExState(&Mode, 1, 0, "M6MD");
  AddExState(&ChrFromRam, 1, 0, "M6CR");
  MapWriteRange(0x4020, 0x5FFF, WriteLow);
  MapWriteRange(0x8000, 0xFFFF, WriteHigh);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
