// iNES 19 and 210: the Namco 163-type board. Three 8 KB PRG banks and the fixed last one,
// eight 1 KB CHR banks, four name-table registers (iNES 19), 8 KB of WRAM, a 15-bit
// CPU-cycle IRQ counter and the sound RAM's data port (iNES 19).
#include <cstring>

#include "boards/board_inits.h"
#include "boards/namco/namco163.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cheats/cheats.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

uint8_t Namco106Wram[8192] = {};
uint8_t Namco106SoundRam[128] = {};
uint8_t Namco106SoundAddr = 0;
uint8_t Namco106PrgRegs[3] = {};
uint8_t Namco106ChrRegs[8] = {};
uint8_t Namco106NtRegs[4] = {};
uint8_t Namco106CiramEnable = 0;
uint8_t Namco106E000High = 0;
uint16_t Namco106IrqCounter = 0;
uint8_t Namco106IrqEnable = 0;
int Namco106Is210 = 0;
int Namco106Battery = 0;

namespace {

// The bank each CHR page shows: a register of $E0 or more with the page's CIRAM-enable bit
// clear leaves the page as it was, so the page's bank is history, not a register.
uint8_t ChrShown[8] = {};  // "CHRS"

// The port, the CHR-RAM enable bits and the IRQ counter are board registers too: without
// them a loaded state would read the wrong sound-RAM byte, show the wrong CHR pages or never
// raise its IRQ, so they are saved under tags of their own (older states lack them).
StateVar kNamco106Registers[] = {
    {Namco106PrgRegs, 3, "PRG"},
    {Namco106ChrRegs, 8, "CHR"},
    {Namco106NtRegs, 4, "NTA"},
    {&Namco106CiramEnable, 1, "CIRE"},
    {&Namco106SoundAddr, 1, "SADR"},
    {&Namco106IrqCounter, 2 | StateMultiByte, "IRQC"},
    {&Namco106IrqEnable, 1, "IRQE"},
    {ChrShown, 8, "CHRS"},
    {nullptr, 0, nullptr},
};

void SyncPrg() {
  SetPrgBank8k(0x8000, Namco106PrgRegs[0] & 0x3F);
  SetPrgBank8k(0xA000, Namco106PrgRegs[1] & 0x3F);
  SetPrgBank8k(0xC000, Namco106PrgRegs[2] & 0x3F);
  SetPrgBank8k(0xE000, 0x3F);
}

void ApplyChr(int page) {
  page &= 7;
  uint8_t v = Namco106ChrRegs[page];
  if (!Namco106Is210) {
    uint8_t enableBit = page < 4 ? 0x40 : 0x80;
    if ((Namco106CiramEnable & enableBit) == 0 && v >= 0xE0) return;
  }
  ChrShown[page] = v;
  SetChrBank1k(uint32_t(page) * 0x400, v);
}

void ApplyAllChr() {
  for (int i = 0; i < 8; i++) ApplyChr(i);
}

void ApplyNametable(int index) {
  index &= 3;
  uint8_t v = Namco106NtRegs[index];
  if (v >= 0xE0) {
    SetNametablePage(NametableRam + (v & 1) * 1024, 1, index);
  } else if (ChrChipData[0] != nullptr) {
    uint32_t bank = uint32_t(v) & uint32_t(ChrMask1k[0]);
    SetNametablePage(ChrChipData[0] + bank * 1024, 0, index);
  }
}

void ApplyAllNametables() {
  for (int i = 0; i < 4; i++) ApplyNametable(i);
}

void WriteNametable(uint32_t address, uint8_t value) {
  int index = int(((address & 0xFFFF) - 0xC000) >> 11) & 3;
  Namco106NtRegs[index] = value;
  ApplyNametable(index);
}

uint8_t ReadWram(uint32_t address) { return Namco106Wram[(address - 0x6000) & 0x1FFF]; }
void WriteWram(uint32_t address, uint8_t value) { Namco106Wram[(address - 0x6000) & 0x1FFF] = value; }

uint8_t ReadIrqLow(uint32_t) { return uint8_t(Namco106IrqCounter & 0xFF); }
uint8_t ReadIrqHigh(uint32_t) { return uint8_t(Namco106IrqCounter >> 8); }

void DecodeAllChannels() {
  for (uint32_t a = 0x40; a < 0x80; a++) Namco106Sound_UpdateChannel(a, Namco106SoundRam[a]);
}

// Every restored register is cut to what the board can hold before it is used.
void MaskRestored() {
  for (uint8_t& r : Namco106PrgRegs) r &= 0x3F;
  Namco106CiramEnable &= 0xC0;
  Namco106IrqCounter &= 0x7FFF;
  Namco106IrqEnable &= 0x80;
}

void Restore210(int /*version*/) {
  MaskRestored();
  SyncPrg();
  ApplyAllChr();
}

}  // namespace

void Namco106Core_Write(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  switch (address & 0xF800) {
    case 0x8000:
    case 0x8800:
    case 0x9000:
    case 0x9800:
    case 0xA000:
    case 0xA800:
    case 0xB000:
    case 0xB800: {
      int page = int((address - 0x8000) >> 11) & 7;
      Namco106ChrRegs[page] = value;
      ApplyChr(page);
      break;
    }
    case 0xE000:
      Namco106PrgRegs[0] = value & 0x3F;
      Namco106E000High = value & 0xC0;
      SyncPrg();
      break;
    case 0xE800:
      Namco106CiramEnable = value & 0xC0;
      ApplyAllChr();
      Namco106PrgRegs[1] = value & 0x3F;
      SyncPrg();
      break;
    case 0xF000:
      Namco106PrgRegs[2] = value & 0x3F;
      SyncPrg();
      break;
    case 0xF800:
      Namco106SoundAddr = value;
      break;
    case 0x4800: {
      uint32_t a = Namco106SoundAddr & 0x7F;
      if (Namco106SoundAddr & 0x40) {  // a channel register: render with the old values first
        if (CoreSettings.soundRate != 0) {
          Namco106Sound_CatchUp();
          ExpansionSound.endFrameLowQuality = Namco106Sound_EndFrameLq;
          ExpansionSound.endFrameHighQuality = Namco106Sound_RenderHq;
          ExpansionSound.rebaseHighQuality = Namco106Sound_Rebase;
        }
        Namco106Sound_UpdateChannel(a, value);
      }
      Namco106SoundRam[a] = value;
      if (Namco106SoundAddr & 0x80) {
        Namco106SoundAddr = uint8_t((Namco106SoundAddr & 0x80) | ((Namco106SoundAddr + 1) & 0x7F));
      }
      break;
    }
    case 0x5000:
      Namco106IrqCounter = uint16_t((Namco106IrqCounter & 0xFF00) | value);
      ClearIrq(IrqBoard);
      break;
    case 0x5800:
      Namco106IrqEnable = value & 0x80;
      Namco106IrqCounter = uint16_t((Namco106IrqCounter & 0x00FF) | ((value & 0x7F) << 8));
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

void Namco106Core_CpuCycleHook(int cycles) {
  if (Namco106IrqEnable == 0) return;
  Namco106IrqCounter = uint16_t(Namco106IrqCounter + cycles);
  if (Namco106IrqCounter > 0x7FFE) {
    RaiseIrq(IrqBoard);
    Namco106IrqEnable = 0;
    Namco106IrqCounter = 0x7FFF;
  }
}

void Namco106Core_Power() {
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Namco106Core_Write);
  MapWriteRange(0x4020, 0x5FFF, Namco106Core_Write);
  if (!Namco106Is210) {
    MapWriteRange(0xC000, 0xDFFF, WriteNametable);
    MapReadRange(0x4800, 0x4FFF, Namco106Sound_ReadData);
    MapReadRange(0x5000, 0x57FF, ReadIrqLow);
    MapReadRange(0x5800, 0x5FFF, ReadIrqHigh);
    std::memset(Namco106NtRegs, 0xFF, sizeof Namco106NtRegs);
    ApplyAllNametables();
  }
  MapReadRange(0x6000, 0x7FFF, ReadWram);
  MapWriteRange(0x6000, 0x7FFF, WriteWram);
  RegisterCheatRam(8, 0x6000, Namco106Wram);
  Namco106CiramEnable = 0xFF;
  SyncPrg();
  ApplyAllChr();
  if (!Namco106Battery) {
    std::memset(Namco106Wram, 0, sizeof Namco106Wram);
    std::memset(Namco106SoundRam, 0, sizeof Namco106SoundRam);
  }
  DecodeAllChannels();
}

void Namco106Core_Restore(int /*version*/) {
  MaskRestored();
  SyncPrg();
  ApplyAllNametables();
  for (uint32_t page = 0; page < 8; page++) SetChrBank1k(page * 0x400, ChrShown[page]);
  ApplyAllChr();
  DecodeAllChannels();
}

void InitMapper19(CartridgeInfo* info) {
  Namco106Is210 = 0;
  std::memset(Namco106PrgRegs, 0, sizeof Namco106PrgRegs);
  std::memset(Namco106ChrRegs, 0, sizeof Namco106ChrRegs);
  Namco106SoundAddr = 0;
  Namco106IrqCounter = 0;
  Namco106IrqEnable = 0;
  info->power = Namco106Core_Power;
  Namco106Battery = info->hasBattery;
  CpuCycleHook = Namco106Core_CpuCycleHook;
  StateRestoreHook = Namco106Core_Restore;
  ExpansionSound.soundSettingsChanged = Namco106Sound_RateChanged;
  if (CoreSettings.soundRate != 0) Namco106Sound_Setup();
  AddExState(Namco106Wram, sizeof Namco106Wram, 0, "WRAM");
  // A tag of its own: under the WRAM's tag the registry would never read it back.
  AddExState(Namco106SoundRam, sizeof Namco106SoundRam, 0, "SNDR");
  AddExState(kNamco106Registers, StateSubTable, 0, nullptr);
  if (Namco106Battery) {
    info->batteryData[0] = Namco106Wram;
    info->batterySize[0] = sizeof Namco106Wram;
    info->batteryData[1] = Namco106SoundRam;
    info->batterySize[1] = sizeof Namco106SoundRam;
  }
}

void InitMapper210(CartridgeInfo* info) {
  Namco106Is210 = 1;
  Namco106Battery = 0;
  std::memset(Namco106PrgRegs, 0, sizeof Namco106PrgRegs);
  std::memset(Namco106ChrRegs, 0, sizeof Namco106ChrRegs);
  info->power = Namco106Core_Power;
  StateRestoreHook = Restore210;
  AddExState(Namco106Wram, sizeof Namco106Wram, 0, "WRAM");
  AddExState(kNamco106Registers, StateSubTable, 0, nullptr);
}
