// iNES 85: the VRC7 board. Three 8 KB PRG windows (0xE000 keeps the power-up's last bank),
// eight 1 KB CHR banks, mirroring, the VRC-type IRQ and the FM synthesiser's two ports.
// Unlike the other old-style boards it maps with the plain functions and keeps its own
// registers in InesMapperBytes, so its restore hook maps everything again.
#include "boards/board_inits.h"
#include "boards/konami/fm_synth.h"
#include "boards/konami/vrc7.h"
#include "boards/konami/vrc_irq.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"

namespace {

int32_t VrcIrqPrescaler = 0;  // "VPSC" CPU time towards the next line clock

// InesMapperBytes fields.
constexpr int kIrqAgain = 0;   // bit 0 of the last IRQ control write
constexpr int kPrgRegs = 8;    // [8], [9], [10]: 0x8000, 0xA000, 0xC000
constexpr int kMirrorReg = 11;
constexpr int kChrRegs = 16;   // [16..23]

// The loader's CHR RAM for images without CHR ROM (the old-style power-up maps it too).
constexpr uint32_t kChrRamOffset = 0xA000;

constexpr int kMirrorModes[4] = {MirrorVertical, MirrorHorizontal, MirrorSingleLow, MirrorSingleHigh};

void IrqClock(int cycles) { VrcIrq_Run(&VrcIrqPrescaler, cycles, kVrcIrqScale, kVrcIrqPeriod, VrcIrqFireBit8); }

void Restore(int version) {
  VrcIrq_ClampPrescaler(&VrcIrqPrescaler, kVrcIrqPeriod);
  if (version <= 7199) {
    // States written before the board kept its registers: rebuild them from the bank records.
    for (int i = 0; i < 8; i++) InesMapperBytes[kChrRegs + i] = uint8_t(InesChrBanks[i] & 0xFF);
    for (int i = 0; i < 3; i++) InesMapperBytes[kPrgRegs + i] = InesPrgBanks[i];
    // Those states recorded horizontal as 0 and vertical as 1, the reverse of this board's
    // register, and one screen as 0x10 + n (register 2 + n).
    uint8_t m = InesMirroring;
    if (m <= 1) {
      m ^= 1;
    } else if (m >= 16) {
      m = uint8_t(m - 14);
    }
    InesMapperBytes[kMirrorReg] = m;
  }
  // The IRQ fields come from the state file: the latch is a byte, and the counter never holds
  // more than a byte between clocks. Bank numbers are masked to the chips by the setters.
  InesIrqLatch &= 0xFF;
  InesIrqCounter &= 0xFF;
  for (int i = 0; i < 8; i++) SetChrBank1k(0x400 * uint32_t(i), InesMapperBytes[kChrRegs + i]);
  for (int i = 0; i < 3; i++) SetPrgBank8k(0x8000 + 0x2000 * uint32_t(i), InesMapperBytes[kPrgRegs + i]);
  SetMirroring(kMirrorModes[InesMapperBytes[kMirrorReg] & 3]);
}

}  // namespace

void Vrc7Core_Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  a |= (a & 8) << 1;  // A3 acts as A4
  if (a >= 0xA000 && a <= 0xDFFF) {
    int n = int(2 * ((a - 0xA000) >> 12) + ((a >> 4) & 1));
    InesMapperBytes[kChrRegs + n] = value;
    SetChrBank1k(uint32_t(n) * 0x400, value);
    return;
  }
  if (a == 0x9030) {
    // With sound off the data is dropped; the core then starts from its reset state when
    // sound is turned on.
    if (CoreSettings.soundRate == 0) return;
    Vrc7Sound_CatchUpLq();
    FmCore_WriteRegister(Vrc7FmCore, Vrc7FmIndex, value);
    ExpansionSound.endFrameLowQuality = Vrc7Sound_EndFrameLq;
    ExpansionSound.mixIntoOutput = Vrc7Sound_MixInto;
    return;
  }
  switch (a & 0xF010) {
    case 0x8000:
      InesMapperBytes[kPrgRegs] = value;
      SetPrgBank8k(0x8000, value);
      break;
    case 0x8010:
      InesMapperBytes[kPrgRegs + 1] = value;
      SetPrgBank8k(0xA000, value);
      break;
    case 0x9000:
      InesMapperBytes[kPrgRegs + 2] = value;
      SetPrgBank8k(0xC000, value);
      break;
    case 0x9010:
      Vrc7FmIndex = value;
      break;
    case 0xE000:
      InesMapperBytes[kMirrorReg] = value;
      SetMirroring(kMirrorModes[value & 3]);
      break;
    case 0xE010:
      InesIrqLatch = value;
      ClearIrq(IrqBoard);
      break;
    case 0xF000:
      InesIrqEnable = uint8_t(value & 2);
      InesMapperBytes[kIrqAgain] = uint8_t(value & 1);
      if (value & 2) InesIrqCounter = InesIrqLatch;
      VrcIrqPrescaler = 0;
      ClearIrq(IrqBoard);
      break;
    case 0xF010:
      InesIrqEnable = InesMapperBytes[kIrqAgain] ? 1 : 0;
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

void Vrc7Sound_NsfInit() {
  MapWriteRange(0x9010, 0x901F, Vrc7Core_Write);
  MapWriteRange(0x9030, 0x903F, Vrc7Core_Write);
  Vrc7Sound_Setup();
}

void InitMapper85() {
  CpuCycleHook = IrqClock;
  MapWriteRange(0x8000, 0xFFFF, Vrc7Core_Write);
  StateRestoreHook = Restore;
  VrcIrqPrescaler = 0;
  VrcIrq_AddPrescalerState(&VrcIrqPrescaler);
  if (InesChrRomSize8k == 0) RegisterChrChip(0, GameMemBlock + kChrRamOffset, 8192, 1);
  Vrc7Sound_Setup();
}
