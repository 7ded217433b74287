// MMC3 core: the command and data registers, the replaceable PRG/CHR/mirroring wraps,
// WRAM, and the scanline IRQ counter clocked once per rendered line.
#include "boards/mmc3/mmc3_core.h"

#include <cstring>

#include "core/apu/apu.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cheats/cheats.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

uint8_t Mmc3BankRegs[8] = {};
uint8_t Mmc3Command = 0;
uint8_t Mmc3Mirroring = 0;
uint8_t Mmc3WramControl = 0;
uint8_t Mmc3IrqReload = 0;
uint8_t Mmc3IrqCounter = 0;
uint8_t Mmc3IrqLatch = 0;
uint8_t Mmc3IrqEnable = 0;
uint8_t Mmc3ExtraRegs[8] = {};

void (*Mmc3PrgWrap)(uint32_t address, uint8_t bank) = nullptr;
void (*Mmc3ChrWrap)(uint32_t address, uint8_t bank) = nullptr;
void (*Mmc3MirrorWrap)(uint8_t value) = nullptr;

uint8_t* Mmc3Wram = nullptr;
uint32_t Mmc3WramSize = 0;
uint8_t Mmc3WramFlags = 0;
uint8_t* Mmc3ChrRam = nullptr;
uint32_t Mmc3ChrRamSize = 0;

namespace {

StateVar kMmc3StateTable[] = {
    {Mmc3BankRegs, 8, "REGS"},     {&Mmc3Command, 1, "CMD"},    {&Mmc3Mirroring, 1, "A000"},
    {&Mmc3WramControl, 1, "A001"}, {&Mmc3IrqReload, 1, "IRQR"}, {&Mmc3IrqCounter, 1, "IRQC"},
    {&Mmc3IrqLatch, 1, "IRQL"},    {&Mmc3IrqEnable, 1, "IRQA"}, {nullptr, 0, nullptr},
};

// Base of the CHR windows: bit 7 of the command swaps the 2 KB and 1 KB halves.
uint32_t ChrBase(uint8_t command) { return (command & 0x80) ? 0x1000u : 0u; }

}  // namespace

void Mmc3Core_DefaultPrgWrap(uint32_t address, uint8_t bank) { SetPrgBank8k(address, bank & 0x3F); }

void Mmc3Core_DefaultChrWrap(uint32_t address, uint8_t bank) {
  // CHR RAM from the loader stays mapped as one linear 8 KB.
  if (ChrRamBuffer != nullptr) return;
  SetChrBank1k(address, bank);
}

void Mmc3Core_DefaultMirrorWrap(uint8_t value) {
  Mmc3Mirroring = value;
  SetMirroring(value ^ 1);
}

void Mmc3Core_StoreMirrorWrap(uint8_t value) { Mmc3Mirroring = value; }

void Mmc3Core_SyncPrg(uint8_t command) {
  // 0xFE and 0xFF become the second-last and last banks through the wrap's mask.
  if (command & 0x40) {
    Mmc3PrgWrap(0xC000, Mmc3BankRegs[6]);
    Mmc3PrgWrap(0x8000, 0xFE);
  } else {
    Mmc3PrgWrap(0x8000, Mmc3BankRegs[6]);
    Mmc3PrgWrap(0xC000, 0xFE);
  }
  Mmc3PrgWrap(0xA000, Mmc3BankRegs[7]);
  Mmc3PrgWrap(0xE000, 0xFF);
}

void Mmc3Core_SyncChr(uint8_t command) {
  uint32_t x = ChrBase(command);
  Mmc3ChrWrap(x, uint8_t(Mmc3BankRegs[0] & 0xFE));
  Mmc3ChrWrap(x ^ 0x400, uint8_t(Mmc3BankRegs[0] | 1));
  Mmc3ChrWrap(x ^ 0x800, uint8_t(Mmc3BankRegs[1] & 0xFE));
  Mmc3ChrWrap(x ^ 0xC00, uint8_t(Mmc3BankRegs[1] | 1));
  Mmc3ChrWrap(x ^ 0x1000, Mmc3BankRegs[2]);
  Mmc3ChrWrap(x ^ 0x1400, Mmc3BankRegs[3]);
  Mmc3ChrWrap(x ^ 0x1800, Mmc3BankRegs[4]);
  Mmc3ChrWrap(x ^ 0x1C00, Mmc3BankRegs[5]);
}

void Mmc3Core_WriteControl(uint32_t address, uint8_t value) {
  switch (address & 0xE001) {
    case 0x8000:
      if ((value ^ Mmc3Command) & 0x40) Mmc3Core_SyncPrg(value);
      if ((value ^ Mmc3Command) & 0x80) Mmc3Core_SyncChr(value);
      Mmc3Command = value;
      break;
    case 0x8001: {
      int reg = Mmc3Command & 7;
      Mmc3BankRegs[reg] = value;
      uint32_t x = ChrBase(Mmc3Command);
      // Only the banks of the register written are mapped again.
      switch (reg) {
        case 0:
          Mmc3ChrWrap(x, uint8_t(value & 0xFE));
          Mmc3ChrWrap(x ^ 0x400, uint8_t(value | 1));
          break;
        case 1:
          Mmc3ChrWrap(x ^ 0x800, uint8_t(value & 0xFE));
          Mmc3ChrWrap(x ^ 0xC00, uint8_t(value | 1));
          break;
        case 6:
          Mmc3PrgWrap((Mmc3Command & 0x40) ? 0xC000 : 0x8000, value);
          break;
        case 7:
          Mmc3PrgWrap(0xA000, value);
          break;
        default:
          Mmc3ChrWrap(x ^ (0x1000 + uint32_t(reg - 2) * 0x400), value);
          break;
      }
      break;
    }
    case 0xA000:
      if (Mmc3MirrorWrap != nullptr) Mmc3MirrorWrap(value & 1);
      break;
    case 0xA001:
      // The WRAM stays enabled whatever is written here. Writing the frame counter with
      // IRQs inhibited keeps games that leave the APU frame IRQ on from taking it for the
      // board's scanline IRQ.
      Mmc3WramControl = value;
      WriteApuFrameCounter(0x4017, 0x40);
      break;
    default:
      break;
  }
}

void Mmc3Core_WriteIrq(uint32_t address, uint8_t value) {
  switch (address & 0xE001) {
    case 0xC000:
      Mmc3IrqLatch = value;
      break;
    case 0xC001:
      Mmc3IrqReload = 1;
      break;
    case 0xE000:
      ClearIrq(IrqBoard);
      Mmc3IrqEnable = 0;
      break;
    case 0xE001:
      Mmc3IrqEnable = 1;
      break;
    default:
      break;
  }
}

void Mmc3Core_ClockIrq() {
  if (Mmc3IrqCounter == 0 || Mmc3IrqReload) {
    Mmc3IrqCounter = Mmc3IrqLatch;
    Mmc3IrqReload = 0;
  } else {
    Mmc3IrqCounter--;
  }
  // A counter reloaded with 0 also raises it: a latch of 0 fires on every clock.
  if (Mmc3IrqCounter == 0 && Mmc3IrqEnable) RaiseIrq(IrqBoard);
}

void Mmc3Core_ScanlineHook() { Mmc3Core_ClockIrq(); }

void Mmc3Core_ScanlineHookExtra238() {
  Mmc3Core_ClockIrq();
  if (CurrentScanline == 238) Mmc3Core_ClockIrq();
}

void Mmc3Core_ScanlineHookExtra240() {
  Mmc3Core_ClockIrq();
  if (CurrentScanline == 240) Mmc3Core_ClockIrq();
}

uint8_t Mmc3Core_ReadWram(uint32_t address) {
  uint32_t offset = (address & 0xFFFF) - 0x6000;
  return offset < Mmc3WramSize ? Mmc3Wram[offset] : Cpu.dataBus;
}

void Mmc3Core_WriteWram(uint32_t address, uint8_t value) {
  uint32_t offset = (address & 0xFFFF) - 0x6000;
  if (offset < Mmc3WramSize) Mmc3Wram[offset] = value;
}

// HKROM: 1 KB answers at every $400 step of $7000-$7FFF.
uint8_t Mmc3Core_ReadWram1k(uint32_t address) { return Mmc3Wram[address & 0x3FF]; }
void Mmc3Core_WriteWram1k(uint32_t address, uint8_t value) { Mmc3Wram[address & 0x3FF] = value; }

void Mmc3Core_Reset() {
  static const uint8_t kDefaults[8] = {0, 2, 4, 5, 6, 7, 0, 1};
  Mmc3Command = 0;
  Mmc3IrqEnable = 0;
  Mmc3IrqLatch = 0;
  Mmc3IrqCounter = 0;
  std::memcpy(Mmc3BankRegs, kDefaults, sizeof kDefaults);
  Mmc3Core_SyncPrg(0);
  Mmc3Core_SyncChr(0);
}

void Mmc3Core_Power() {
  if (ChrRamBuffer != nullptr) SetChrBank8k(0);
  MapWriteRange(0x8000, 0xBFFF, Mmc3Core_WriteControl);
  MapWriteRange(0xC000, 0xFFFF, Mmc3Core_WriteIrq);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  Mmc3Mirroring = 0;
  Mmc3WramControl = 0;
  SetMirroring(MirrorVertical);
  if (Mmc3WramFlags & 1) {
    if (Mmc3WramSize == 1024) {
      MapReadRange(0x7000, 0x7FFF, Mmc3Core_ReadWram1k);
      MapWriteRange(0x7000, 0x7FFF, Mmc3Core_WriteWram1k);
      RegisterCheatRam(1, 0x7000, Mmc3Wram);
    } else {
      // No board has more than the 8 KB window; a larger buffer is shown only up to $7FFF.
      uint32_t shown = Mmc3WramSize < 0x2000 ? Mmc3WramSize : 0x2000;
      MapReadRange(0x6000, 0x6000 + shown - 1, Mmc3Core_ReadWram);
      MapWriteRange(0x6000, 0x6000 + shown - 1, Mmc3Core_WriteWram);
      RegisterCheatRam(int32_t(shown / 1024), 0x6000, Mmc3Wram);
    }
    if (!(Mmc3WramFlags & 2)) std::memset(Mmc3Wram, 0, Mmc3WramSize);
  }
  Mmc3Core_Reset();
  if (Mmc3ChrRam != nullptr) std::memset(Mmc3ChrRam, 0, Mmc3ChrRamSize);
}

void Mmc3Core_Restore(int /*version*/) {
  // Registers come from the state file: the wraps mask every bank number.
  if (Mmc3MirrorWrap != nullptr) Mmc3MirrorWrap(Mmc3Mirroring & 1);
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mmc3Core_Close() {
  FreeMemory(Mmc3ChrRam);
  Mmc3ChrRam = nullptr;
  Mmc3ChrRamSize = 0;
  FreeMemory(Mmc3Wram);
  Mmc3Wram = nullptr;
}

void Mmc3Core_Init(CartridgeInfo* info, int /*prgKb*/, int /*chrKb*/, int wramKb, int battery) {
  Mmc3PrgWrap = Mmc3Core_DefaultPrgWrap;
  Mmc3ChrWrap = Mmc3Core_DefaultChrWrap;
  Mmc3MirrorWrap = Mmc3Core_DefaultMirrorWrap;
  Mmc3WramSize = uint32_t(wramKb > 0 ? wramKb : 0) * 1024;
  Mmc3WramFlags = 0;
  // A previous game's buffers were freed by its close; the pointers only start clean.
  Mmc3Wram = nullptr;
  Mmc3ChrRam = nullptr;
  Mmc3ChrRamSize = 0;

  if (wramKb > 0) {
    Mmc3WramFlags |= 1;
    Mmc3Wram = static_cast<uint8_t*>(AllocateOrExit(Mmc3WramSize));
    std::memset(Mmc3Wram, 0, Mmc3WramSize);
    AddExState(Mmc3Wram, Mmc3WramSize, 0, "WRAM");
  }
  if (battery && Mmc3Wram != nullptr) {
    Mmc3WramFlags |= 2;
    info->batteryData[0] = Mmc3Wram;
    info->batterySize[0] = Mmc3WramSize;
  }
  AddExState(kMmc3StateTable, StateSubTable, 0, nullptr);
  info->power = Mmc3Core_Power;
  info->reset = Mmc3Core_Reset;
  info->close = Mmc3Core_Close;

  switch (info->crc32) {
    case 0x5104833E:
    case 0x5A6860F1:
    case 0xAE280E20:
      ScanlineHook = Mmc3Core_ScanlineHookExtra238;
      break;
    case 0xFCD772EB:
      ScanlineHook = Mmc3Core_ScanlineHookExtra240;
      break;
    default:
      ScanlineHook = Mmc3Core_ScanlineHook;
      break;
  }
  StateRestoreHook = Mmc3Core_Restore;
}
