// iNES 222: two 8 KB PRG and eight 1 KB CHR registers and an up-counting line IRQ that fires
// once the counter passes 239.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

#include <cstring>

namespace {

// Stores bank numbers in registers that Sync applies to the memory map, and raises a board IRQ
// after a chosen number of scanlines. InitMapper222 clears the registers and installs the hooks,
// and the power callback maps the handlers and fixes the last 16 KB at $C000. The saved records
// hold registers, not the mapping, so the restore hook runs Sync again.
uint16_t Mapper222IrqCounter = 0;  // $F000 start value, + 1 per line
uint16_t Mapper222IrqEnable = 0;   // $F000 non-zero: counting
uint8_t PrgRegs[2] = {};           // $8000, $A000 8 KB banks
uint8_t ChrRegs[8] = {};           // $B000/$B002 ... $E000/$E002 1 KB banks

void Sync() {
  SetPrgBank8k(0x8000, PrgRegs[0]);
  SetPrgBank8k(0xA000, PrgRegs[1]);
  for (uint32_t i = 0; i < 8; i++) SetChrBank1k(0x400 * i, ChrRegs[i]);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF003;
  if (a == 0x8000) {
    PrgRegs[0] = value;
  } else if (a == 0xA000) {
    PrgRegs[1] = value;
  } else if (a >= 0xB000 && a <= 0xE002 && (a & 0x0FFD) == 0) {
    // $D002 gives (0xD - 0xB) * 2 + 1 = 5, the bank at 0x1400. The mask test has already rejected
    // addresses with bit 0 set.
    ChrRegs[((a >> 12) - 0xB) * 2 + ((a >> 1) & 1)] = value;
  } else if (a == 0xF000) {
    Mapper222IrqEnable = value;
    // One value is both switch and start: 0 stops the counter, and 200 fires on the 40th line.
    Mapper222IrqCounter = value;
    ClearIrq(IrqBoard);
  }
  Sync();
}

void Scanline() {
  if (Mapper222IrqEnable == 0) return;
  Mapper222IrqCounter++;
  // The counter is 16 bits wide, so 255 steps to 256 instead of wrapping, and any start from 239
  // up fires on the next line.
  if (Mapper222IrqCounter > 239) {
    RaiseIrq(IrqBoard);
    // Stops the count, so each $F000 write yields at most one IRQ.
    Mapper222IrqEnable = 0;
  }
}

void Restore(int) { Sync(); }

void Power() {
  SetPrgBank16k(0xC000, -1);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper222(CartridgeInfo* info) {
  Mapper222IrqCounter = Mapper222IrqEnable = 0;
  std::memset(PrgRegs, 0, sizeof PrgRegs);
  std::memset(ChrRegs, 0, sizeof ChrRegs);
  info->power = Power;
  StateRestoreHook = Restore;
  ScanlineHook = Scanline;
  AddExState(&Mapper222IrqCounter, 2, 1, "IRQC");
  AddExState(&Mapper222IrqEnable, 2, 1, "IRQA");
  AddExState(PrgRegs, 2, 0, "PRG");
  AddExState(ChrRegs, 8, 0, "CHR");
}
