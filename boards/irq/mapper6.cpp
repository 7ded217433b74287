// iNES 6 (front-fare copier): 16 KB PRG with 8 KB pages of the board's 32 KB CHR RAM, or
// 8 KB CHR ROM banks in CHR mode, and a 16-bit up-counting cycle IRQ at $4501-$4503.
#include "boards/board_inits.h"
#include "boards/irq/copier_registers.h"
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
  CatchUpBeforeMapping();  // the part of the line already drawn keeps the old patterns
  for (uint32_t i = 0; i < 8; i++) {
    InesChrBanks[i] &= 31;
    ChrPages[i] = ChrRamBank(InesChrBanks[i]) - i * 0x400;
  }
  ChrPageIsRam = 0xFF;
  ChrFromRam = 1;
}

void WriteLow(uint32_t address, uint8_t value) {
  if (address == 0x42FE) Mode = value & 0x80;
  WriteCopierRegister(address, value);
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
  CpuCycleHook = ClockCopierIrq;
  InesRestoreHook = Restore;
}
