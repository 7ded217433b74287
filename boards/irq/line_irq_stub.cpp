// An old-style board that no table row reaches: ROM reads, ignored writes and an IRQ on
// every rendered line, with an 8-byte register record nothing writes.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

uint8_t Registers[8];  // "REGS"

void RaiseEveryLine() { RaiseIrq(IrqBoard); }
void NoReset() {}
void NoRestore(int) {}

}  // namespace

void InitLineIrqStub() {
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, IgnoreWrite);
  ScanlineHook = RaiseEveryLine;
  InesResetHook = NoReset;
  InesRestoreHook = NoRestore;
  AddExState(Registers, sizeof Registers, 0, "REGS");
}
