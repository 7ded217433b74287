// MMC1 core: serial port, the four registers, WRAM with its disable bit, the chip's own
// CHR RAM and the three syncs that map what the registers say.
#include "boards/mmc1/mmc1_core.h"

#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cheats/cheats.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

uint8_t Mmc1Regs[4] = {};
uint8_t Mmc1Shift = 0;
uint8_t Mmc1ShiftCount = 0;
uint64_t Mmc1LastResetTime = 0;
uint8_t Mmc1WramFlags = 0;
int32_t Mmc1WramAlwaysOn = 0;
uint8_t* Mmc1Wram = nullptr;
uint8_t* Mmc1ChrRam = nullptr;
void (*Mmc1ChrHook)(uint32_t address, uint8_t value) = nullptr;
void (*Mmc1PrgHook)(uint32_t address, uint8_t bank) = nullptr;

namespace {

constexpr int kWramChip = 16;
constexpr uint32_t kChrRamSize = 8192;

uint8_t& Control() { return Mmc1Regs[0]; }
uint8_t& Chr0() { return Mmc1Regs[1]; }
uint8_t& Chr1() { return Mmc1Regs[2]; }
uint8_t& Prg() { return Mmc1Regs[3]; }

void MapPrg16k(uint32_t address, uint8_t bank) {
  if (Mmc1PrgHook != nullptr) {
    Mmc1PrgHook(address, bank);
  } else {
    SetPrgBank16k(address, bank);
  }
}

bool WramEnabled() { return (Prg() & 0x10) == 0 || Mmc1WramAlwaysOn; }

}  // namespace

void Mmc1Core_SyncMirroring() {
  static const int kModes[4] = {MirrorSingleLow, MirrorSingleHigh, MirrorVertical, MirrorHorizontal};
  SetMirroring(kModes[Control() & 3]);
}

void Mmc1Core_SyncChr() {
  bool mode4k = (Control() & 0x10) != 0;
  if (Mmc1WramFlags & Mmc1Wram16k) {
    // SOROM: a CHR register line selects which 8 KB WRAM page answers at $6000.
    int page = mode4k ? ((Chr0() >> 4) & 1) : ((Chr0() >> 3) & 1);
    SetPrgBank8kFromChip(kWramChip, 0x6000, page);
  }
  if (Mmc1ChrHook != nullptr) {
    if (mode4k) {
      Mmc1ChrHook(0x0000, Chr0());
      Mmc1ChrHook(0x1000, Chr1());
    } else {
      Mmc1ChrHook(0x0000, uint8_t(Chr0() & 0xFE));
      Mmc1ChrHook(0x1000, uint8_t(Chr0() | 1));
    }
    return;
  }
  if (mode4k) {
    SetChrBank4k(0x0000, Chr0());
    SetChrBank4k(0x1000, Chr1());
  } else {
    SetChrBank8k(Chr0() >> 1);
  }
}

void Mmc1Core_SyncPrg() {
  // The outer 256 KB half of a 512 KB image comes from CHR 0 bit 4. PRG bit 4 is the WRAM
  // disable on this chip, not an address line, so it is kept out of the bank number: a
  // 512 KB game that disables its WRAM would otherwise jump into the other half.
  uint8_t outer = Chr0() & 0x10;
  uint8_t prg = Prg() & 0x0F;
  switch (Control() & 0x0C) {
    case 0x08:  // $8000 fixed to the first bank of the half
      MapPrg16k(0xC000, uint8_t(prg + outer));
      MapPrg16k(0x8000, outer);
      break;
    case 0x0C:  // $C000 fixed to the last bank of the half
      MapPrg16k(0x8000, uint8_t(prg + outer));
      MapPrg16k(0xC000, uint8_t(outer + 15));
      break;
    default:  // 32 KB
      MapPrg16k(0x8000, uint8_t((prg & 0xFE) + outer));
      MapPrg16k(0xC000, uint8_t((prg & 0xFE) + outer + 1));
      break;
  }
}

void Mmc1Core_Write(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  uint64_t now = CpuTimestampBase + CpuTimestamp;
  // The chip ignores a write that follows the previous reset write too closely; the time
  // moves once per instruction, so the second write of a read-modify-write instruction
  // on the port (games use INC $8000 to reset it) is dropped.
  if (now < Mmc1LastResetTime + 2) return;
  if (value & 0x80) {
    Control() |= 0x0C;
    Mmc1Shift = 0;
    Mmc1ShiftCount = 0;
    Mmc1Core_SyncPrg();
    Mmc1LastResetTime = now;
    return;
  }
  Mmc1Shift = uint8_t(Mmc1Shift | ((value & 1) << Mmc1ShiftCount));
  Mmc1ShiftCount++;
  if (Mmc1ShiftCount < 5) return;
  int reg = int((address >> 13) - 4) & 3;
  Mmc1Regs[reg] = Mmc1Shift;
  Mmc1Shift = 0;
  Mmc1ShiftCount = 0;
  switch (reg) {
    case 0:
      Mmc1Core_SyncMirroring();
      Mmc1Core_SyncChr();
      Mmc1Core_SyncPrg();
      break;
    case 1:
      Mmc1Core_SyncChr();
      Mmc1Core_SyncPrg();
      break;
    case 2:
      Mmc1Core_SyncChr();
      break;
    default:
      Mmc1Core_SyncPrg();
      break;
  }
}

uint8_t Mmc1Core_ReadWram(uint32_t address) {
  if (!WramEnabled()) return Cpu.dataBus;
  return ReadCpuPage(address);
}

void Mmc1Core_WriteWram(uint32_t address, uint8_t value) {
  if (!WramEnabled()) return;
  WriteCpuPage(address, value);
}

void Mmc1Core_ResetRegs() {
  Mmc1Shift = 0;
  Mmc1ShiftCount = 0;
  Control() = 0x1F;
  Chr0() = 0;
  Chr1() = 0;
  Prg() = 0;
  Mmc1Core_SyncMirroring();
  Mmc1Core_SyncChr();
  Mmc1Core_SyncPrg();
}

void Mmc1Core_Power() {
  Mmc1LastResetTime = 0;
  if (Mmc1WramFlags & Mmc1HasWram) {
    RegisterCheatRam(8, 0x6000, Mmc1Wram);
    // With two pages the battery keeps only the second; one page keeps its contents only
    // when battery-backed.
    if ((Mmc1WramFlags & Mmc1Wram16k) || !(Mmc1WramFlags & Mmc1WramBattery)) {
      std::memset(Mmc1Wram, 0, 8192);
    }
  }
  MapWriteRange(0x8000, 0xFFFF, Mmc1Core_Write);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  if (Mmc1WramFlags & Mmc1HasWram) {
    MapReadRange(0x6000, 0x7FFF, Mmc1Core_ReadWram);
    MapWriteRange(0x6000, 0x7FFF, Mmc1Core_WriteWram);
    SetPrgBank8kFromChip(kWramChip, 0x6000, 0);
  }
  Mmc1Core_ResetRegs();
}

void Mmc1Core_Restore(int /*version*/) {
  // The registers come from the state file; every use masks them (bank masks, & 3).
  Mmc1Core_SyncMirroring();
  Mmc1Core_SyncChr();
  Mmc1Core_SyncPrg();
  Mmc1LastResetTime = 0;
  // A state saved between two serial writes resumes with the bits collected so far.
  if (Mmc1ShiftCount > 4) Mmc1ShiftCount = 4;
  Mmc1Shift &= uint8_t((1u << Mmc1ShiftCount) - 1);
}

void Mmc1Core_Close() {
  FreeMemory(Mmc1ChrRam);
  Mmc1ChrRam = nullptr;
  FreeMemory(Mmc1Wram);
  Mmc1Wram = nullptr;
}

void Mmc1Core_Init(CartridgeInfo* info, int /*prgKb*/, int chrKb, int wramKb, int battery) {
  info->close = Mmc1Core_Close;
  Mmc1WramAlwaysOn = 0;
  Mmc1ChrHook = nullptr;
  Mmc1PrgHook = nullptr;
  Mmc1WramFlags = 0;
  // A previous game's buffers were freed by its close; the pointers only start clean.
  Mmc1Wram = nullptr;
  Mmc1ChrRam = nullptr;

  if (wramKb > 0) {
    uint32_t size = uint32_t(wramKb) * 1024;
    Mmc1Wram = static_cast<uint8_t*>(AllocateOrExit(size));
    std::memset(Mmc1Wram, 0, size);
    Mmc1WramFlags |= Mmc1HasWram;
    if (wramKb > 8) Mmc1WramFlags |= Mmc1Wram16k;
    RegisterPrgChip(kWramChip, Mmc1Wram, size, 1);
    AddExState(Mmc1Wram, size, 0, "WRAM");
    if (battery) {
      Mmc1WramFlags |= Mmc1WramBattery;
      info->batteryData[0] = Mmc1Wram + (size > 8192 ? 8192 : 0);
      info->batterySize[0] = 8192;
    }
  }

  // A loader that made CHR RAM already registered it as chip 0 and saves it as "CHRR";
  // a second buffer under the same tag would take the state's bytes and leave the live
  // CHR RAM as it was.
  if (chrKb == 0 && ChrRamBuffer == nullptr) {
    Mmc1ChrRam = static_cast<uint8_t*>(AllocateOrExit(kChrRamSize));
    std::memset(Mmc1ChrRam, 0, kChrRamSize);
    RegisterChrChip(0, Mmc1ChrRam, kChrRamSize, 1);
    AddExState(Mmc1ChrRam, kChrRamSize, 0, "CHRR");
  }

  AddExState(Mmc1Regs, 4, 0, "DREG");
  StateRestoreHook = Mmc1Core_Restore;
  info->power = Mmc1Core_Power;
  AddExState(&Mmc1LastResetTime, 8, 1, "LRST");
  AddExState(&Mmc1Shift, 1, 0, "DSHR");
  AddExState(&Mmc1ShiftCount, 1, 0, "DSHC");
}
