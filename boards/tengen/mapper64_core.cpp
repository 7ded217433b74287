// Registers, bank sync and IRQ counter of iNES 64 and 158.
#include "boards/tengen/mapper64_core.h"

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

// Decodes writes from 0x8000 up into one register set, pushes it to the banks and runs an IRQ
// counter that either scanlines or CPU cycles clock. A board calls StartMapper64Core first,
// because SyncMapper64 goes through the CHR callback set there, and then syncs. After a state
// load, its restore hook runs ClampMapper64 before the sync, which reads the clamped CHR mode.
Mapper64Registers Mapper64;

namespace {

// Commands 0-9 index regs directly; command 15 is packed in behind them.
constexpr int kR15 = 10;  // index of R15 in regs
void (*ChrSwitch)(uint32_t address, int32_t bank) = nullptr;
void (*ApplyMirroring)() = nullptr;

// The counter is saved under its own tags: "IRQC" and "IRQA" are the old-style power-up's.
StateVar StateTable[] = {
    {&Mapper64.command, 1, "CMD"},  {&Mapper64.mirror, 1, "MIR"},
    {&Mapper64.reload, 1, "RMOD"},  {&Mapper64.irqMode, 1, "IRQM"},
    {&Mapper64.counter, 1, "RCTR"}, {&Mapper64.enable, 1, "RENA"},
    {&Mapper64.latch, 1, "IRQL"},   {&Mapper64.prescaler, 1, "RPSC"},
    {Mapper64.regs, 11, "DREG"},    {&Mapper64.chrMode, 1, "RCHM"},
    {nullptr, 0, nullptr},
};

// Leaves the flag set, so further latch or enable writes reload again until Scanline clears it.
void ReloadIfPending() {
  if (Mapper64.reload) Mapper64.counter = Mapper64.latch;
}

// One count: the IRQ comes when the counter was 0 (and wraps to 0xFF).
bool CountDown() {
  // A counter of 3 fires on the fourth count: 3, 2, 1, 0, then the wrap.
  bool wasZero = Mapper64.counter == 0;
  Mapper64.counter = uint8_t(Mapper64.counter - 1);
  return wasZero && Mapper64.enable;
}

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF001) {
    case 0x8000:
      Mapper64.command = value;
      break;
    case 0x8001: {
      uint8_t which = Mapper64.command & 0x0F;
      if (which <= 9) {
        Mapper64.regs[which] = value;
      } else if (which == 0x0F) {
        Mapper64.regs[kR15] = value;
      }
      // Command bit 5 takes effect here, not at the command write, and even when the selected
      // register doesn't exist.
      Mapper64.chrMode = Mapper64.command & 0x20;
      SyncMapper64();
      break;
    }
    case 0xA000:
      Mapper64.mirror = value & 1;
      if (ApplyMirroring != nullptr) ApplyMirroring();
      break;
    case 0xC000:
      Mapper64.latch = value;
      ReloadIfPending();
      break;
    case 0xC001:
      Mapper64.reload = 1;
      Mapper64.counter = Mapper64.latch;
      Mapper64.irqMode = value & 1;
      break;
    case 0xE000:
      Mapper64.enable = 0;
      ClearIrq(IrqBoard);
      ReloadIfPending();
      break;
    case 0xE001:
      Mapper64.enable = 1;
      ReloadIfPending();
      break;
    default:
      break;
  }
}

void Scanline() {
  if (Mapper64.irqMode != 0 || CurrentScanline == 240) return;
  bool fire = CountDown();
  Mapper64.reload = 0;
  if (fire) {
    // Lets the handler's acknowledging write to 0xE000 restart the counter from the latch, which
    // otherwise would run on from 0xFF.
    Mapper64.reload = 1;
    RaiseIrq(IrqBoard);
  }
}

void CycleClock(int cycles) {
  // Unlike Scanline, this clock stands still while the IRQ is disabled.
  if (Mapper64.irqMode != 1 || !Mapper64.enable) return;
  // Four cycles make one count and the rest carries over: 3 left plus 6 cycles is 9, so two counts
  // and 1 left.
  int prescaler = Mapper64.prescaler + cycles;
  while (prescaler > 3) {
    prescaler -= 4;
    if (CountDown()) RaiseIrq(IrqBoard);
  }
  Mapper64.prescaler = uint8_t(prescaler);
}

}  // namespace

void SyncMapper64() {
  const uint8_t* r = Mapper64.regs;
  if (Mapper64.chrMode) {
    ChrSwitch(0x0000, r[0]);
    ChrSwitch(0x0400, r[8]);
    ChrSwitch(0x0800, r[1]);
    ChrSwitch(0x0C00, r[9]);
  } else {
    // One register covers a 2 KB pair: 5 gives banks 4 and 5. Registers 8 and 9 are ignored in
    // this mode.
    ChrSwitch(0x0000, r[0] & 0xFE);
    ChrSwitch(0x0400, r[0] | 1);
    ChrSwitch(0x0800, r[1] & 0xFE);
    ChrSwitch(0x0C00, r[1] | 1);
  }
  for (uint32_t i = 0; i < 4; i++) ChrSwitch(0x1000 + i * 0x400, r[2 + i]);
  SetPrgBank8k(0x8000, r[6]);
  SetPrgBank8k(0xA000, r[7]);
  SetPrgBank8k(0xC000, r[kR15]);
}

void ClampMapper64() {
  // A state from before the mode in force was saved: the command byte's mode, as it re-mapped then.
  if (!StateRecordLoaded(&Mapper64.chrMode)) Mapper64.chrMode = Mapper64.command;
  Mapper64.chrMode &= 0x20;
  Mapper64.mirror &= 1;
  Mapper64.reload &= 1;
  Mapper64.irqMode &= 1;
  Mapper64.enable &= 1;
  Mapper64.prescaler &= 3;
}

void StartMapper64Core(void (*chrSwitch)(uint32_t address, int32_t bank), void (*applyMirroring)(),
                       void (*restore)(int)) {
  ChrSwitch = chrSwitch;
  ApplyMirroring = applyMirroring;
  Mapper64 = Mapper64Registers{};
  // Maps no banks itself, so the caller must sync once its own state is ready.
  for (uint8_t& r : Mapper64.regs) r = 0xFF;
  AddExState(StateTable, StateSubTable, 0, nullptr);
  ScanlineHook = Scanline;
  CpuCycleHook = CycleClock;
  StateRestoreHook = restore;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
