// Latch core shared by the discrete latch boards. No bus conflicts are emulated: the byte
// stored is the byte written, whatever the ROM holds at that address.
#include "boards/latch/latch_core.h"

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

uint8_t LatchValue = 0;
uint8_t LatchInitValue = 0;
uint16_t LatchWriteFirst = 0x8000;
uint16_t LatchWriteLast = 0xFFFF;
void (*LatchSync)() = nullptr;

static void RunSync() {
  if (LatchSync != nullptr) LatchSync();
}

void LatchCore_Power() {
  LatchValue = LatchInitValue;
  RunSync();  // banks first, then the handlers that may reach them
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(LatchWriteFirst, LatchWriteLast, LatchCore_Write);
}

void LatchCore_Write(uint32_t, uint8_t value) {
  LatchValue = value;
  RunSync();
}

// The whole byte is kept; every sync masks what it uses and the mapping functions mask the
// bank to the chip, so any restored value is safe to apply.
void LatchCore_Restore(int) { RunSync(); }

void LatchCore_Init(CartridgeInfo* info, void (*sync)(), uint8_t initValue, uint16_t first, uint16_t last) {
  LatchSync = sync;
  LatchInitValue = initValue;
  LatchWriteFirst = first;
  LatchWriteLast = last;
  StateRestoreHook = LatchCore_Restore;
  info->power = LatchCore_Power;
  AddExState(&LatchValue, 1, 0, "LATC");
}
