// The TEK90 family's registers, bank layouts and IRQ counter.
#include "boards/tek90/tek90_core.h"

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

// Register writes are stored in the Tek globals, and the Sync functions recompute the bank and
// name-table mapping from those values, which lets a state load rebuild the mapping by running
// them again. For the IRQ, each clock hook first checks that the low two bits of TekIrqMode select
// it, then steps the prescaler; a prescaler wrap steps the counter, and a counter wrap raises
// IrqBoard if enabled. Tek_Init has to run before Tek_Power, which reads the board flags it sets.
uint8_t TekIrqMode = 0;
uint8_t TekIrqPrescaler = 0;
uint8_t TekIrqPreSize = 0;
uint8_t TekIrqCounter = 0;
uint8_t TekIrqXor = 0;
uint8_t TekIrqEnable = 0;
uint8_t TekMul[2] = {};
uint8_t TekRamCell = 0;
// [0] holds the PRG mode (bits 0-2), CHR bank size (3-4), name-table source (5-6) and $6000 enable
// (7); [1] the mirroring and the bit 7 that name-table registers are compared with; [3] the outer
// PRG and CHR bits.
uint8_t TekModes[4] = {};
uint8_t TekPrgRegs[4] = {};
uint8_t TekChrLow[8] = {};
uint8_t TekChrHigh[8] = {};
uint16_t TekNtRegs[4] = {};
uint8_t TekDip = 0;
uint8_t TekIs209 = 0;
uint8_t TekIs211 = 0;
int32_t TekLastPpuAddr = 0;

namespace {

// "PR6K" the 8 KB bank last mapped at $6000 (mode bit 7); a clear bit leaves it there, so
// the window's bank is history rather than a register. kNo6000Bank: never mapped.
constexpr uint16_t kNo6000Bank = 0xFFFF;
uint16_t TekBank6000 = kNo6000Bank;

// The prescaler size keeps a tag of its own: a state records four characters, and sharing
// "IRQP" with the prescaler would load one into the other.
StateVar kTekStateTable[] = {
    {&TekIrqMode, 1, "IRQM"},
    {&TekIrqPrescaler, 1, "IRQP"},
    {&TekIrqPreSize, 1, "IRQS"},
    {&TekIrqCounter, 1, "IRQC"},
    {&TekIrqXor, 1, "IRQX"},
    {&TekIrqEnable, 1, "IRQa"},
    {TekMul, 2, "MUL"},
    {&TekRamCell, 1, "REGI"},
    {TekModes, 4, "TKCO"},
    {TekPrgRegs, 4, "PRGB"},
    {TekChrLow, 4, "CHRL"},  // the first four low bytes: what older states hold
    {TekChrLow, 8, "CHLO"},  // all eight
    {TekChrHigh, 8, "CHRH"},
    {&TekNtRegs[0], 2 | StateMultiByte, "NMS0"},
    {&TekNtRegs[1], 2 | StateMultiByte, "NMS1"},
    {&TekNtRegs[2], 2 | StateMultiByte, "NMS2"},
    {&TekNtRegs[3], 2 | StateMultiByte, "NMS3"},
    {&TekDip, 1, "TEKR"},
    {&TekBank6000, 2 | StateMultiByte, "PR6K"},
    {&TekLastPpuAddr, 4 | StateMultiByte, "LPPU"},  // so the address clock resumes exactly
    {nullptr, 0, nullptr},
};

void SyncPrg() {
  const uint8_t* p = TekPrgRegs;
  // The same 512 KB block in 8, 16 and 32 KB units: with [3] = 2 these are 0x40, 0x20 and 0x10.
  const int o = (TekModes[3] & 6) << 5;
  const int outer16 = (TekModes[3] & 6) << 4;
  const int outer32 = (TekModes[3] & 6) << 3;
  const int mode = TekModes[0] & 7;
  int bank6000;
  // Modes 0-3 fix the top of the CPU space to the block's last bank; modes 4-7 let register 3
  // choose it.
  switch (mode) {
    case 0:
      // Register 3 counts 32 KB units here, and $6000 gets the last 8 KB of that unit: 5 gives 5 *
      // 4 + 3 = 23.
      bank6000 = ((p[3] * 4 + 3) & 0x3F) | o;
      SetPrgBank32k(0x8000, outer32 | 0x0F);
      break;
    case 1:
      bank6000 = ((p[3] * 2 + 1) & 0x3F) | o;
      SetPrgBank16k(0x8000, (p[1] & 0x1F) | outer16);
      SetPrgBank16k(0xC000, outer16 | 0x1F);
      break;
    case 4:
      bank6000 = ((p[3] * 4 + 3) & 0x3F) | o;
      SetPrgBank32k(0x8000, (p[3] & 0x0F) | outer32);
      break;
    case 5:
      bank6000 = ((p[3] * 2 + 1) & 0x3F) | o;
      SetPrgBank16k(0x8000, (p[1] & 0x1F) | outer16);
      SetPrgBank16k(0xC000, (p[3] & 0x1F) | outer16);
      break;
    default:  // 2, 3, 6, 7: four 8 KB banks
      bank6000 = (p[3] & 0x3F) | o;
      SetPrgBank8k(0x8000, (p[0] & 0x3F) | o);
      SetPrgBank8k(0xA000, (p[1] & 0x3F) | o);
      SetPrgBank8k(0xC000, (p[2] & 0x3F) | o);
      SetPrgBank8k(0xE000, mode >= 6 ? ((p[3] & 0x3F) | o) : (o | 0x3F));
      break;
  }
  if (TekModes[0] & 0x80) {
    // The value is at most 0x3F | 0xC0 = 0xFF, so it cannot collide with kNo6000Bank.
    TekBank6000 = uint16_t(bank6000);
    SetPrgBank8k(0x6000, bank6000);
  }
}

// Unless mode bit 5 passes the full 16-bit value through, the register is cut to a 256 KB block
// and the block number placed above it. With [3] = 0x09 the block is 1 | 2 = 3, so in 1 KB mode a
// register of 0x12 gives bank 0x312.
int ChrValue(int i) {
  int v = TekChrLow[i] | (TekChrHigh[i] << 8);
  const uint8_t d3 = TekModes[3];
  if (d3 & 0x20) return v;
  const int d = (d3 & 1) | ((d3 & 0x18) >> 2);
  switch (TekModes[0] & 0x18) {
    case 0x00:
      return (v & 0x1F) | (d << 5);
    case 0x08:
      return (v & 0x3F) | (d << 6);
    case 0x10:
      return (v & 0x7F) | (d << 7);
    default:
      return (v & 0xFF) | (d << 8);
  }
}

// A larger bank takes its number from the register of the first 1 KB slot it covers, so 4 KB banks
// use registers 0 and 4. The other registers keep their values for a later change of size.
void SyncChr() {
  switch (TekModes[0] & 0x18) {
    case 0x00:
      SetChrBank8k(ChrValue(0));
      break;
    case 0x08:
      SetChrBank4k(0x0000, ChrValue(0));
      SetChrBank4k(0x1000, ChrValue(4));
      break;
    case 0x10:
      for (int i = 0; i < 4; i++) SetChrBank2k(0x800 * i, ChrValue(2 * i));
      break;
    default:
      for (int i = 0; i < 8; i++) SetChrBank1k(0x400 * i, ChrValue(i));
      break;
  }
}

uint8_t* ChrRomPage(uint16_t reg) {
  if (ChrChipData[0] == nullptr) return nullptr;
  return ChrChipData[0] + uint32_t(reg & ChrMask1k[0]) * 1024u;
}

void SyncNametables() {
  const uint8_t d0 = TekModes[0];
  if (((d0 & 0x20) && TekIs209) || TekIs211) {
    for (int i = 0; i < 4; i++) {
      uint8_t* rom = ChrRomPage(TekNtRegs[i]);
      // Without bit 6, bit 7 of each register decides per page: 0x80 against [1] = 0 picks ROM
      // page 0x80, against [1] = 0x80 it picks RAM page 0.
      const bool useRom = (d0 & 0x40) || ((TekNtRegs[i] ^ TekModes[1]) & 0x80);
      if (useRom && rom != nullptr)
        SetNametablePage(rom, 0, i);
      else
        SetNametablePage(NametableRam + 1024 * (TekNtRegs[i] & 1), 1, i);
    }
    return;
  }
  static const int kMirror[4] = {MirrorVertical, MirrorHorizontal, MirrorSingleLow, MirrorSingleHigh};
  SetMirroring(kMirror[TekModes[1] & 3]);
}

uint8_t ReadLow(uint32_t address) {
  switch (address) {
    case 0x5800:
      // The product is formed at read time from both factors: 0xFF * 0xFF = 0xFE01 reads as 0x01
      // here and 0xFE at $5801.
      return uint8_t(TekMul[0] * TekMul[1]);
    case 0x5801:
      return uint8_t((TekMul[0] * TekMul[1]) >> 8);
    case 0x5803:
      return TekRamCell;
    default:
      return TekDip;
  }
}

void WriteLow(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x5800:
      TekMul[0] = value;
      break;
    case 0x5801:
      TekMul[1] = value;
      break;
    case 0x5803:
      TekRamCell = value;
      break;
    default:
      break;
  }
}

void WriteIrq(uint32_t address, uint8_t value) {
  switch (address & 7) {
    case 0:
      TekIrqEnable = value & 1;
      if (TekIrqEnable == 0) ClearIrq(IrqBoard);
      break;
    case 1:
      TekIrqMode = value;
      break;
    case 2:
      TekIrqEnable = 0;
      ClearIrq(IrqBoard);
      break;
    case 3:
      TekIrqEnable = 1;
      break;
    case 4:
      // The XOR value is applied at the moment of the write, so it must be set first; changing it
      // later leaves a loaded prescaler or counter as it is.
      TekIrqPrescaler = value ^ TekIrqXor;
      break;
    case 5:
      TekIrqCounter = value ^ TekIrqXor;
      break;
    case 6:
      TekIrqXor = value;
      break;
    default:
      TekIrqPreSize = value;
      break;
  }
}

void WriteHigh(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0x8000:
      TekPrgRegs[address & 3] = value;
      SyncPrg();
      break;
    case 0x9000:
      TekChrLow[address & 7] = value;
      SyncChr();
      break;
    case 0xA000:
      TekChrHigh[address & 7] = value;
      SyncChr();
      break;
    case 0xB000: {
      uint16_t& reg = TekNtRegs[address & 3];
      if (address & 4)
        reg = uint16_t((reg & 0x00FF) | (value << 8));
      else
        reg = uint16_t((reg & 0xFF00) | value);
      SyncNametables();
      break;
    }
    case 0xC000:
      WriteIrq(address, value);
      break;
    case 0xD000:
      TekModes[address & 3] = value;
      // One mode byte can affect PRG, CHR and name tables together, so all three are rebuilt.
      SyncPrg();
      SyncChr();
      SyncNametables();
      break;
    default:
      break;
  }
}

// The counter wraps without a reload and keeps running while the IRQ is disabled; the enable gates
// only the raise. Counting down from 3, the IRQ comes on the fourth clock, at 0 to 0xFF.
void ClockCounter(int direction) {
  if (direction == 1) {
    if (++TekIrqCounter == 0 && TekIrqEnable) RaiseIrq(IrqBoard);
  } else {
    if (--TekIrqCounter == 0xFF && TekIrqEnable) RaiseIrq(IrqBoard);
  }
}

// Mode bits 6-7 give the direction: 1 up, 2 down, 0 and 3 stopped. With the 3-bit mask the upper
// prescaler bits still change but are ignored, so a wrap comes every 8 clocks instead of every
// 256.
void ClockPrescaler() {
  const uint8_t mask = (TekIrqMode & 4) ? 7 : 0xFF;
  const int direction = TekIrqMode >> 6;
  if (direction == 1) {
    if ((++TekIrqPrescaler & mask) == 0) ClockCounter(1);
  } else if (direction == 2) {
    if ((--TekIrqPrescaler & mask) == mask) ClockCounter(2);
  }
}

}  // namespace

void Tek_CpuCycleHook(int cycles) {
  if ((TekIrqMode & 3) != 0) return;
  for (int i = 0; i < cycles; i++) ClockPrescaler();
}

void Tek_SpriteFetchHook() {
  if ((TekIrqMode & 3) != 1) return;
  // Eight clocks carry a 3-bit prescaler through exactly one wrap, so each call then steps the
  // counter once.
  for (int i = 0; i < 8; i++) ClockPrescaler();
}

void Tek_PpuAddressHook(uint32_t address) {
  if ((TekIrqMode & 3) != 2) return;
  // Repeated accesses to one address count once; each change of address is worth two prescaler
  // clocks.
  if (int32_t(address) == TekLastPpuAddr) return;
  ClockPrescaler();
  ClockPrescaler();
  TekLastPpuAddr = int32_t(address);
}

// The IRQ registers keep their values over a power cycle.
void Tek_Power() {
  MapWriteRange(0x5000, 0x5FFF, WriteLow);
  MapReadRange(0x5000, 0x5FFF, ReadLow);
  MapWriteRange(0x8000, 0xFFFF, WriteHigh);
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  TekRamCell = TekMul[0] = TekMul[1] = 0xFF;
  for (int i = 0; i < 4; i++) {
    TekModes[i] = 0;
    TekPrgRegs[i] = 0xFF;
    TekNtRegs[i] = 0;
  }
  for (int i = 0; i < 8; i++) TekChrLow[i] = TekChrHigh[i] = 0xFF;
  TekDip = TekIs211 ? 0xC0 : 0x00;
  // With the modes zeroed, 32 KB bank 0x0F fills $8000-$FFFF whatever the PRG registers hold, and
  // $6000 is left alone.
  SyncPrg();
  SyncChr();
}

void Tek_Reset() {
  // Each reset steps bits 6-7 to the next of four settings: 0x00, 0x40, 0x80, 0xC0, then 0x100 is
  // cut back to 0x00.
  TekDip = uint8_t(((TekDip >> 6) + 1) << 6);
  for (int i = 0; i < 4; i++) {
    TekModes[i] = 0;
    TekPrgRegs[i] = 0xFF;
  }
  SyncPrg();
  SyncChr();
}

// Every loaded value is masked by the syncs before it picks a bank or a page.
void Tek_Restore(int) {
  // The marker is tested before masking, since 0xFFFF would become the valid bank 0xFF. This runs
  // before SyncPrg, which replaces the bank if mode bit 7 is set.
  if (TekBank6000 != kNo6000Bank) {
    TekBank6000 &= 0xFF;
    SetPrgBank8k(0x6000, TekBank6000);
  }
  TekLastPpuAddr &= 0xFFFF;  // the hook is given 16-bit PPU addresses
  SyncPrg();
  SyncChr();
  SyncNametables();
}

// is209 lets mode bit 5 turn on the per-page name tables, while is211 forces them on. Without
// allSources only the sprite-fetch clock is installed here.
void Tek_Init(CartridgeInfo* info, uint8_t is209, uint8_t is211, bool allSources) {
  TekIs209 = is209;
  TekIs211 = is211;
  TekLastPpuAddr = 0;
  TekBank6000 = kNo6000Bank;
  // A power cycle keeps the IRQ registers, but a newly loaded game must not inherit the last
  // game's counter, XOR value or enable.
  TekIrqMode = TekIrqPrescaler = TekIrqPreSize = TekIrqCounter = TekIrqXor = TekIrqEnable = 0;
  info->reset = Tek_Reset;
  info->power = Tek_Power;
  if (allSources) {
    PpuAddressHook = Tek_PpuAddressHook;
    CpuCycleHook = Tek_CpuCycleHook;
  }
  SpriteFetchHook = Tek_SpriteFetchHook;
  StateRestoreHook = Tek_Restore;
  AddExState(kTekStateTable, StateSubTable, 0, nullptr);
}
