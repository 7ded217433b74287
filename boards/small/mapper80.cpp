// iNES 80: registers at $7EF0-$7EFF: two 2 KB and four 1 KB CHR banks, three 8 KB PRG banks, mirroring.
#include "boards/board_inits.h"
#include "boards/small/register_file_7ef0.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Sync() { SetInesMirroring(InesMapperBytes[0] & 1); }

void Write(uint32_t address, uint8_t value) { RegisterFile7ef0Write(address, value, Sync); }

void Restore(int) { Sync(); }

}  // namespace

void InitMapper80() {
  InesRestoreHook = Restore;
  MapWriteRange(0x4020, 0x7FFF, Write);
}
