// MMC5 core: the registers at $5100-$5206, the PRG map of ROM and WRAM pages, the two CHR
// sets, the name-table mapping with ExRAM and the fill buffer, and the line-counter IRQ.
#include <cstring>

#include "boards/mmc5/mmc5.h"
#include "boards/mmc5/mmc5_sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cheats/cheats.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

uint8_t Mmc5PrgMode = 0;
uint8_t Mmc5ChrMode = 0;
uint8_t Mmc5WramProtect[2] = {};
uint8_t Mmc5ExRamModeReg = 0;
uint8_t Mmc5NtMapping = 0;
uint8_t Mmc5FillTile = 0;
uint8_t Mmc5FillAttr = 0;
uint8_t Mmc5WramPageReg = 0;
uint8_t Mmc5PrgBanks[4] = {};
uint8_t Mmc5ChrBanksA[8] = {};
uint8_t Mmc5ChrBanksB[4] = {};
uint8_t Mmc5LastChrSet = 0;
uint8_t Mmc5IrqLine = 0;
uint8_t Mmc5IrqEnable = 0;
uint8_t Mmc5MulA = 0;
uint8_t Mmc5MulB = 0;
uint8_t Mmc5LineCounter = 0;
uint8_t Mmc5IrqStatus = 0;

uint8_t* Mmc5Wram = nullptr;
uint32_t Mmc5WramSize = 0;
uint8_t* Mmc5FillBuffer = nullptr;
uint8_t Mmc5WramPageTable[8] = {};
uint8_t Mmc5PageIsRom[4] = {};
uint8_t Mmc5PageMapped[5] = {};

namespace {

StateVar kMmc5StateTable[] = {
    {Mmc5WramProtect, 2, "WRME"},
    {&Mmc5ExRamModeReg, 1, "CHRM"},
    {&Mmc5NtMapping, 1, "NTAM"},
    {&Mmc5FillTile, 1, "NTFL"},
    {&Mmc5FillAttr, 1, "ATFL"},
    {&Mmc5WramPageReg, 1, "WRMP"},
    {Mmc5PrgBanks, 4, "PRGB"},
    {Mmc5ChrBanksA, 8, "CHRA"},
    {Mmc5ChrBanksB, 4, "CHRB"},
    {&Mmc5LastChrSet, 1, "ABMD"},
    {&Mmc5IrqLine, 1, "IRQS"},
    {&Mmc5IrqEnable, 1, "IRQE"},
    {&Mmc5SquarePeriod[0], 2 | StateMultiByte, "SDW0"},
    {&Mmc5SquarePeriod[1], 2 | StateMultiByte, "SDW1"},
    {Mmc5SquareControl, 2, "SDEV"},
    {&Mmc5SoundEnable, 1, "SDEN"},
    {&Mmc5SquareRunning, 1, "SDRU"},
    {&Mmc5PcmValue, 1, "SDRW"},
    {&Mmc5PcmControl, 1, "SDRC"},
    {nullptr, 0, nullptr},
};

}  // namespace

void Mmc5Core_WriteReg(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  if (address >= 0x5120 && address <= 0x5127) {
    Mmc5ChrBanksA[address & 7] = value;
    Mmc5LastChrSet = 0;
    Mmc5Core_SyncChrA();
    return;
  }
  if (address >= 0x5128 && address <= 0x512B) {
    Mmc5ChrBanksB[address & 3] = value;
    Mmc5LastChrSet = 1;
    Mmc5Core_SyncChrB();
    return;
  }
  switch (address) {
    case 0x5100:
      Mmc5PrgMode = value;
      Mmc5Core_SyncPrg();
      break;
    case 0x5101:
      Mmc5ChrMode = value;
      Mmc5Core_SyncChrBoth();
      break;
    case 0x5102:
    case 0x5103:
      Mmc5WramProtect[address & 1 ? 1 : 0] = value;
      break;
    case 0x5104:
      Mmc5ExRamModeReg = value;
      Mmc5ExRamMode = value & 3;
      break;
    case 0x5105:
      Mmc5NtMapping = value;
      Mmc5Core_SyncNametables();
      break;
    case 0x5106:
      if (value != Mmc5FillTile) {
        Mmc5FillTile = value;
        Mmc5Core_FillTiles();
      }
      break;
    case 0x5107:
      if (value != Mmc5FillAttr) {
        Mmc5FillAttr = value;
        Mmc5Core_FillAttributes();
      }
      break;
    case 0x5113:
      Mmc5WramPageReg = value;
      Mmc5Core_MapWramPage(0, value & 7);
      break;
    case 0x5114:
    case 0x5115:
    case 0x5116:
    case 0x5117:
      Mmc5PrgBanks[address & 3] = value;
      Mmc5Core_SyncPrg();
      break;
    case 0x5200:
      Mmc5SplitMode = value;
      break;
    case 0x5201:
      Mmc5SplitScroll = value >> 3;
      break;
    case 0x5202:
      Mmc5SplitPage = value & 0x3F;
      break;
    case 0x5203:
      ClearIrq(IrqBoard);
      Mmc5IrqLine = value;
      break;
    case 0x5204:
      ClearIrq(IrqBoard);
      Mmc5IrqEnable = value & 0x80;
      break;
    case 0x5205:
      Mmc5MulA = value;
      break;
    case 0x5206:
      Mmc5MulB = value;
      break;
    default:
      break;
  }
}

uint8_t Mmc5Core_ReadReg(uint32_t address) {
  switch (address & 0xFFFF) {
    case 0x5204: {
      uint8_t status = Mmc5IrqStatus;
      // A debugger looking at the status neither acknowledges the IRQ nor clears the flag.
      if (!PeekMode) {
        ClearIrq(IrqBoard);
        Mmc5IrqStatus &= 0x7F;
      }
      return status;
    }
    case 0x5205:
      return uint8_t((Mmc5MulA * Mmc5MulB) & 0xFF);
    case 0x5206:
      return uint8_t((Mmc5MulA * Mmc5MulB) >> 8);
    default:
      return Cpu.dataBus;
  }
}

void Mmc5Core_WriteExRam(uint32_t address, uint8_t value) {
  if (Mmc5ExRamMode != 3 && Mmc5ExRam != nullptr) Mmc5ExRam[address & 0x3FF] = value;
}

uint8_t Mmc5Core_ReadExRam(uint32_t address) {
  return Mmc5ExRam != nullptr ? Mmc5ExRam[address & 0x3FF] : Cpu.dataBus;
}

uint8_t Mmc5Core_ReadPrg(uint32_t address) {
  address &= 0xFFFF;
  int page = int(address >> 13) - 3;
  if (page < 0 || !Mmc5PageMapped[page]) return Cpu.dataBus;
  return ReadCpuPage(address);
}

void Mmc5Core_WritePrg(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  int page = int(address >> 13) - 3;
  if (page < 0 || !Mmc5PageMapped[page]) return;
  if (page > 0 && Mmc5PageIsRom[page - 1]) return;
  if ((((Mmc5WramProtect[1] & 3) << 2) | (Mmc5WramProtect[0] & 3)) != 6) return;
  WriteCpuPage(address, value);
}

void Mmc5Core_ClockScanline(int line) {
  if (line == 240) {
    Mmc5LineCounter = 0;
    Mmc5IrqStatus = 0x40;
    return;
  }
  if (Mmc5LineCounter <= 239) {
    if (Mmc5LineCounter == Mmc5IrqLine) {
      Mmc5IrqStatus |= 0x80;
      if (Mmc5IrqEnable & 0x80) RaiseIrq(IrqBoard);
    }
    Mmc5LineCounter++;
  }
  if (Mmc5LineCounter == 240) Mmc5IrqStatus = 0;
}

void Mmc5Core_Restore(int /*version*/) {
  // Every register may come from a state file: each use masks what it indexes with.
  Mmc5Core_SyncPrg();
  Mmc5Core_SyncNametables();
  Mmc5Core_MapWramPage(0, Mmc5WramPageReg & 7);
  Mmc5Core_SyncChrBoth();
  Mmc5Core_FillTiles();
  Mmc5Core_FillAttributes();
  ClearIrq(IrqBoard);
  Mmc5ExRamMode = Mmc5ExRamModeReg & 3;
  Mmc5SplitScroll &= 0x1F;
  Mmc5SplitPage &= 0x3F;
}

// After a state load: the modes, line counter and status come from the file too; the IRQ
// line the state held (the processor's saved request bits) is raised again once the restore
// has dropped it. It is not worked out from the status: a $5203 or $5204 write drops the line
// while the status stays pending.
void Mmc5Core_RestoreState(int version) {
  Mmc5PrgMode &= 3;
  Mmc5ChrMode &= 3;
  if (Mmc5LineCounter > 240) Mmc5LineCounter = 240;  // the counter stops at 240
  Mmc5IrqStatus &= 0xC0;
  Mmc5IrqEnable &= 0x80;
  const bool lineUp = (Cpu.interruptRequests & IrqBoard) != 0;
  Mmc5Core_Restore(version);
  if (lineUp) RaiseIrq(IrqBoard);
}

void Mmc5Core_Power() {
  std::memset(Mmc5PrgBanks, 0xFF, sizeof Mmc5PrgBanks);
  std::memset(Mmc5ChrBanksA, 0xFF, sizeof Mmc5ChrBanksA);
  std::memset(Mmc5ChrBanksB, 0xFF, sizeof Mmc5ChrBanksB);
  Mmc5WramProtect[0] = Mmc5WramProtect[1] = 0xFF;
  Mmc5FillAttr = Mmc5FillTile = Mmc5NtMapping = 0xFF;
  Mmc5ChrMode = 3;
  Mmc5PrgMode = 3;
  Mmc5ExRamModeReg = 0;
  Mmc5Core_Restore(0);
  MapWriteRange(0x4020, 0x5BFF, Mmc5Core_WriteReg);
  MapReadRange(0x4020, 0x5BFF, Mmc5Core_ReadReg);
  MapWriteRange(0x5C00, 0x5FFF, Mmc5Core_WriteExRam);
  MapReadRange(0x5C00, 0x5FFF, Mmc5Core_ReadExRam);
  MapWriteRange(0x6000, 0xFFFF, Mmc5Core_WritePrg);
  MapReadRange(0x6000, 0xFFFF, Mmc5Core_ReadPrg);
  MapWriteRange(0x5000, 0x5015, Mmc5Sound_Write);
  MapWriteRange(0x5205, 0x5206, Mmc5Core_WriteReg);
  MapReadRange(0x5205, 0x5206, Mmc5Core_ReadReg);
  if (Mmc5Wram != nullptr) RegisterCheatRam(8, 0x6000, Mmc5Wram);
  RegisterCheatRam(1, 0x5C00, Mmc5ExRam);
}

void Mmc5Core_Close() {
  FreeMemory(Mmc5Wram);
  Mmc5Wram = nullptr;
  Mmc5WramSize = 0;
  FreeMemory(Mmc5FillBuffer);
  Mmc5FillBuffer = nullptr;
  FreeMemory(Mmc5ExRam);
  // The renderer must not keep pointers into the freed buffers.
  ClearMmc5Values();
}

void Mmc5Core_Init(CartridgeInfo* info, int wramKb, int battery) {
  // A previous game's buffers were freed by its close; the pointers only start clean.
  Mmc5Wram = nullptr;
  Mmc5FillBuffer = nullptr;
  Mmc5ExRam = nullptr;
  Mmc5WramSize = uint32_t(wramKb > 0 ? wramKb : 0) * 1024;
  Mmc5IrqLine = Mmc5IrqEnable = Mmc5IrqStatus = Mmc5LineCounter = 0;
  Mmc5MulA = Mmc5MulB = 0;
  Mmc5WramPageReg = 0;
  Mmc5LastChrSet = 0;
  std::memset(Mmc5PageIsRom, 0, sizeof Mmc5PageIsRom);
  std::memset(Mmc5PageMapped, 0, sizeof Mmc5PageMapped);

  if (Mmc5WramSize > 0) {
    Mmc5Wram = static_cast<uint8_t*>(AllocateOrExit(Mmc5WramSize));
    std::memset(Mmc5Wram, 0, Mmc5WramSize);
    RegisterPrgChip(kMmc5WramChip, Mmc5Wram, Mmc5WramSize, 1);
    AddExState(Mmc5Wram, Mmc5WramSize, 0, "WRAM");
  }
  Mmc5FillBuffer = static_cast<uint8_t*>(AllocateOrExit(1024));
  Mmc5ExRam = static_cast<uint8_t*>(AllocateOrExit(1024));
  std::memset(Mmc5FillBuffer, 0, 1024);
  std::memset(Mmc5ExRam, 0, 1024);

  AddExState(kMmc5StateTable, StateSubTable, 0, nullptr);
  AddExState(Mmc5ExRam, 1024, 0, "ERAM");
  AddExState(&Mmc5SplitMode, 1, 0, "SPLM");
  AddExState(&Mmc5SplitScroll, 1, 0, "SPLS");
  AddExState(&Mmc5SplitPage, 1, 0, "SPLP");
  // Without these a state resumes with other banks, products and IRQ timing.
  AddExState(&Mmc5PrgMode, 1, 0, "PMOD");
  AddExState(&Mmc5ChrMode, 1, 0, "CMOD");
  AddExState(&Mmc5MulA, 1, 0, "MULA");
  AddExState(&Mmc5MulB, 1, 0, "MULB");
  AddExState(&Mmc5LineCounter, 1, 0, "LINC");
  AddExState(&Mmc5IrqStatus, 1, 0, "IRQT");

  Mmc5Core_BuildWramPageTable(wramKb / 8);
  StateRestoreHook = Mmc5Core_RestoreState;
  info->power = Mmc5Core_Power;
  info->reset = nullptr;
  info->close = Mmc5Core_Close;

  // A 16 KB WRAM keeps only its first 8 KB on the battery, as the boards with it do.
  if (battery && Mmc5Wram != nullptr) {
    info->batteryData[0] = Mmc5Wram;
    info->batterySize[0] = wramKb > 16 ? 32768 : 8192;
  }

  // The picture unit's view. A CHR chip smaller than one 4 KB bank cannot serve the
  // extended-attribute and split fetches, which read whole 4 KB banks: they stay off.
  Mmc5ChrMask4k = ChrMask4k[0];
  Mmc5ChrData = ChrChipSize[0] >= 0x1000 ? ChrChipData[0] : nullptr;
  Mmc5Rendering = 1;
  Mmc5ExRamMode = 0;
  Mmc5SplitPage = 0;
  Mmc5SplitScroll = 0;
  Mmc5SplitMode = 0;
  Mmc5ScanlineClock = Mmc5Core_ClockScanline;
  Mmc5Sound_Clear();
  Mmc5Sound_Setup();
}
