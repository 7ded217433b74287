// iNES 157 (Bandai Datach): iNES 16's registers and IRQ, with the barcode reader's output
// read at $6000-$7FFF.
#include "boards/bandai/barcode_reader.h"
#include "boards/bandai/mapper16.h"
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"

namespace {

uint8_t ReadBarcode(uint32_t) { return Barcode.output; }

void Clock(int cycles) {
  Mapper16IrqClock(cycles);
  ClockBarcodeReader(cycles);
}

void Restore(int) {
  Mapper16RestoreCounter();
  ClampBarcodeReader();
}

}  // namespace

void InitMapper157() {
  ResetBarcodeReader();
  // The reader's position decides what the game reads next; older states lack the records.
  AddBarcodeReaderState();
  MapWriteRange(0x6000, 0xFFFF, Mapper16Write);
  MapReadRange(0x6000, 0x7FFF, ReadBarcode);
  if (CurrentGame != nullptr) CurrentGame->specialHardware = 1;
  CpuCycleHook = Clock;
  InesRestoreHook = Restore;
}
