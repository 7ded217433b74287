// iNES 166 and 167 (Subor): four registers at $8000, $A000, $C000, $E000 whose XOR-ed pairs give the outer and inner banks; the two boards differ in which half is fixed.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

#include "core/states/state_var.h"

namespace {

uint8_t SuborRegs[4] = {};  // "DREG"
bool SuborIs167 = false;

void Apply() {
  const uint8_t* r = SuborRegs;
  int32_t base = int32_t(((r[0] ^ r[1]) & 0x10) << 1);
  int32_t bank = int32_t((r[2] ^ r[3]) & 0x1F);
  if (r[1] & 8) {
    bank &= 0x1E;
    SetPrgBank16k(0x8000, bank + base + (SuborIs167 ? 1 : 0));
    SetPrgBank16k(0xC000, bank + base + (SuborIs167 ? 0 : 1));
  } else if (r[1] & 4) {
    SetPrgBank16k(0x8000, 0x1F);
    SetPrgBank16k(0xC000, bank + base);
  } else {
    SetPrgBank16k(0x8000, bank + base);
    SetPrgBank16k(0xC000, SuborIs167 ? 0x20 : 7);
  }
}

void Write(uint32_t address, uint8_t value) {
  SuborRegs[(address >> 13) & 3] = value;
  Apply();
}

void Restore(int) { Apply(); }

// The records are rebuilt at every power-on, so this adds "DREG" once per power cycle.
void Start(bool is167) {
  SuborIs167 = is167;
  for (uint8_t& r : SuborRegs) r = 0;
  Apply();
  StateRestoreHook = Restore;
  AddExState(SuborRegs, 4, 0, "DREG");
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper166() { Start(false); }
void InitMapper167() { Start(true); }
