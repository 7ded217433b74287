// iNES 219 and UNIF SL1632: a small MMC3-like register set and a VRC-like one on one board;
// the mode register at $A131 chooses which decodes the writes. The scanline IRQ is the
// MMC3's, with one more raise on line 128.
#include <cstring>

#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

constexpr uint8_t kMmc3Mode = 2;  // any other mode value decodes the VRC set

uint8_t Sl1632MmcRegs[8] = {};  // MMC3 mode: R0-R1 2 KB CHR, R2-R5 1 KB CHR, R6-R7 8 KB PRG
uint8_t Sl1632MmcCommand = 0;   // MMC3 mode: register index, 0-7
uint8_t Sl1632ChrRegs[8] = {};  // VRC mode: 1 KB CHR banks, written a nibble at a time
uint8_t Sl1632Prg0 = 0;         // VRC mode: 8 KB at $8000
uint8_t Sl1632Prg1 = 0;         // VRC mode: 8 KB at $A000
uint8_t Sl1632Mode = 0;
uint8_t Sl1632Mirroring = 0;  // 0 vertical, 1 horizontal
uint8_t Sl1632IrqReload = 0;
uint8_t Sl1632IrqCounter = 0;
uint8_t Sl1632IrqLatch = 0;
uint8_t Sl1632IrqEnable = 0;

StateVar kSl1632StateTable[] = {
    {Sl1632MmcRegs, 8, "MMCREG"},  {&Sl1632MmcCommand, 1, "MMCCMD"}, {Sl1632ChrRegs, 8, "CHRCMD"},
    {&Sl1632Prg0, 1, "PRG0"},      {&Sl1632Prg1, 1, "PRG1"},         {&Sl1632Mode, 1, "BRK"},
    {&Sl1632Mirroring, 1, "MIRR"}, {&Sl1632IrqReload, 1, "IRQR"},    {&Sl1632IrqCounter, 1, "IRQC"},
    {&Sl1632IrqLatch, 1, "IRQL"},  {&Sl1632IrqEnable, 1, "IRQA"},    {nullptr, 0, nullptr},
};

void SyncMirroring() { SetMirroring((Sl1632Mirroring & 1) ? MirrorHorizontal : MirrorVertical); }

// The command's swap bits have no effect: the layout is fixed.
void SyncMmc3Mode() {
  SetPrgBank8k(0x8000, Sl1632MmcRegs[6] & 0x3F);
  SetPrgBank8k(0xA000, Sl1632MmcRegs[7] & 0x3F);
  SetChrBank2k(0x0000, Sl1632MmcRegs[0] >> 1);
  SetChrBank2k(0x0800, Sl1632MmcRegs[1] >> 1);
  for (uint32_t i = 0; i < 4; i++) SetChrBank1k(0x1000 + 0x400 * i, Sl1632MmcRegs[2 + i]);
  SyncMirroring();
}

void SyncVrcMode() {
  SetPrgBank8k(0x8000, Sl1632Prg0);
  SetPrgBank8k(0xA000, Sl1632Prg1);
  for (uint32_t i = 0; i < 8; i++) SetChrBank1k(0x400 * i, Sl1632ChrRegs[i]);
  SyncMirroring();
}

void Sync() {
  if (Sl1632Mode == kMmc3Mode) {
    SyncMmc3Mode();
  } else {
    SyncVrcMode();
  }
}

void WriteMmc3Mode(uint32_t address, uint8_t value) {
  switch (address & 0xE001) {
    case 0x8000:
      Sl1632MmcCommand = value & 7;
      break;
    case 0x8001:
      Sl1632MmcRegs[Sl1632MmcCommand & 7] = value;
      break;
    case 0xA000:
      Sl1632Mirroring = value & 1;
      break;
    case 0xC000:
      Sl1632IrqLatch = value;
      break;
    case 0xC001:
      Sl1632IrqReload = 1;
      break;
    case 0xE000:
      Sl1632IrqEnable = 0;
      ClearIrq(IrqBoard);
      break;
    case 0xE001:
      Sl1632IrqEnable = 1;
      break;
    default:
      break;
  }
  SyncMmc3Mode();
}

void WriteVrcMode(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF003;
  if (a == 0x8000) {
    Sl1632Prg0 = value;
  } else if (a == 0x9000) {
    Sl1632Mirroring = value & 1;
  } else if (a == 0xA000) {
    Sl1632Prg1 = value;
  } else if (a >= 0xB000 && a <= 0xE003) {
    uint32_t n = 2 * ((a - 0xB000) >> 12) + ((a >> 1) & 1);
    uint8_t& reg = Sl1632ChrRegs[n];
    if (a & 1) {
      reg = uint8_t((reg & 0x0F) | ((value & 0x0F) << 4));
    } else {
      reg = uint8_t((reg & 0xF0) | (value & 0x0F));
    }
  }
  SyncVrcMode();
}

void Sl1632_Write(uint32_t address, uint8_t value) {
  // Every write is logged with its address and value.
  PrintMessage("bs %04x %02x\n", unsigned(address & 0xFFFF), unsigned(value));
  if ((address & 0xA131) == 0xA131) Sl1632Mode = value;
  if (Sl1632Mode == kMmc3Mode) {
    WriteMmc3Mode(address, value);
  } else {
    WriteVrcMode(address, value);
  }
}

// Once per rendered line: the MMC3's counter, and one more raise on line 128.
void Sl1632_SpriteFetch() {
  if (CurrentScanline == 128 && Sl1632IrqEnable) RaiseIrq(IrqBoard);
  if (Sl1632IrqCounter == 0 || Sl1632IrqReload) {
    Sl1632IrqCounter = Sl1632IrqLatch;
    Sl1632IrqReload = 0;
  } else {
    Sl1632IrqCounter--;
  }
  if (Sl1632IrqCounter == 0 && Sl1632IrqEnable) RaiseIrq(IrqBoard);
}

// Registers come from the state file: indices are masked where used, bank numbers by the
// mapping functions.
void Sl1632_Restore(int) { Sync(); }

void Sl1632_Power() {
  SetPrgBank16k(0xC000, -1);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Sl1632_Write);
}

}  // namespace

void InitBoardSL1632(CartridgeInfo* info) {
  // A board never starts with the registers of the game played before it.
  std::memset(Sl1632MmcRegs, 0, sizeof Sl1632MmcRegs);
  std::memset(Sl1632ChrRegs, 0, sizeof Sl1632ChrRegs);
  Sl1632MmcCommand = Sl1632Prg0 = Sl1632Prg1 = Sl1632Mode = Sl1632Mirroring = 0;
  Sl1632IrqReload = Sl1632IrqCounter = Sl1632IrqLatch = Sl1632IrqEnable = 0;
  StateRestoreHook = Sl1632_Restore;
  SpriteFetchHook = Sl1632_SpriteFetch;
  info->power = Sl1632_Power;
  AddExState(kSl1632StateTable, StateSubTable, 0, nullptr);
}
