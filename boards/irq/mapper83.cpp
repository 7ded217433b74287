// iNES 83 (Cony): a 16 KB or three 8 KB PRG banks, eight 1 KB CHR banks in 256 KB
// halves, four scratch bytes at $5100-$5103 and a 16-bit down-counting cycle IRQ.
#include "boards/bandai/mapper16.h"
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes: [0] outer bank (bits 4-5 the 256 KB half), [1] $8318, [8]-[15] the CHR
// banks, [16] bit 7 the IRQ enable that $8201 applies, [24]-[27] the scratch bytes.
constexpr int kChrRegs = 8;
constexpr int kIrqArm = 16;
constexpr int kScratch = 24;

// Maps a whole 32 KB from [0]: the chosen 16 KB bank at $8000 and the last bank of the same 256 KB
// half at $C000. With [0] = 0x12 these are banks 0x12 and 0x1F.
void SyncPrg() {
  const uint8_t r0 = InesMapperBytes[0];
  SetInesPrgBank16k(0x8000, r0 & 0x3F);
  SetInesPrgBank16k(0xC000, (r0 & 0x30) | 0x0F);
}

void SyncChr() {
  // Bits 4-5 move up to bits 8-9, above the 8-bit register: with [0] = 0x10, a register holding
  // 0x25 selects bank 0x125. Every CHR bank depends on [0], so a write to it must run this too.
  int32_t outer = (InesMapperBytes[0] & 0x30) << 4;
  for (uint32_t i = 0; i < 8; i++) SetInesChrBank1k(i * 0x400, InesMapperBytes[kChrRegs + i] | outer);
}

void WriteScratch(uint32_t address, uint8_t value) { InesMapperBytes[kScratch + (address & 3)] = value; }
uint8_t ReadScratch(uint32_t address) { return InesMapperBytes[kScratch + (address & 3)]; }

void Write(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x8000:
    case 0xB000:
    case 0xB0FF:
    case 0xB1FF:
      InesMapperBytes[0] = value;
      SyncPrg();
      SyncChr();
      break;
    case 0x8100:
      InesMapperBytes[kIrqArm] = value & 0x80;
      SetInesMirroringCode(value);
      break;
    case 0x8200:
      InesIrqCounter = (InesIrqCounter & 0xFF00) | value;
      ClearIrq(IrqBoard);
      break;
    case 0x8201:
      // The enable is taken over here, not at $8100, so the counting starts with the write of the
      // high byte.
      InesIrqEnable = InesMapperBytes[kIrqArm];
      InesIrqCounter = (InesIrqCounter & 0x00FF) | (int32_t(value) << 8);
      break;
    case 0x8300:
    case 0x8301:
    case 0x8302:
      // This mapping is not recorded in InesMapperBytes and lasts only until the next SyncPrg maps
      // over it.
      SetInesPrgBank8k(0x8000 + (address & 3) * 0x2000, value);
      break;
    case 0x8318:
      InesMapperBytes[1] = value;
      SyncPrg();
      break;
    default:
      if (address >= 0x8310 && address <= 0x8317) {
        InesMapperBytes[kChrRegs + (address & 7)] = value;
        SyncChr();
      }
      break;
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter -= cycles;
  // Reaching exactly 0 does not fire: from 3, an instruction of 3 cycles leaves 0 and the next one
  // raises the IRQ, once.
  if (InesIrqCounter < 0) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0xFFFF;
  }
}

void Restore(int) { InesIrqCounter &= 0xFFFF; }

}  // namespace

void InitMapper83() {
  SetInesPrgBank8k(0xC000, 30);
  SetInesPrgBank8k(0xE000, 31);
  InesMapperBytes[1] = 15;
  MapReadRange(0x5100, 0x5103, ReadScratch);
  MapWriteRange(0x5100, 0x5103, WriteScratch);
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
