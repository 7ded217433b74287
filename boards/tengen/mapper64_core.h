// The register set shared by iNES 64 (Tengen RAMBO-1) and iNES 158: an MMC3-like
// command/data pair with 1 KB CHR modes, a third switchable PRG bank, and an 8-bit IRQ
// counter clocked by rendered lines or by every fourth CPU cycle.
#pragma once

#include <cstdint>

struct Mapper64Registers {
  uint8_t command;    // "CMD"  $8000: bits 0-3 the register $8001 writes, bit 5 1 KB CHR mode
  uint8_t mirror;     // "MIR"  $A000 bit 0: 0 vertical, 1 horizontal (iNES 64 only)
  uint8_t reload;     // "RMOD" 1: the next latch write or enable reloads the counter
  uint8_t irqMode;    // "IRQM" $C001 bit 0: 0 rendered lines, 1 CPU cycles
  uint8_t counter;    // "RCTR" the IRQ counter
  uint8_t enable;     // "RENA" $E001 sets, $E000 clears
  uint8_t latch;      // "IRQL" $C000 reload value
  uint8_t prescaler;  // "RPSC" CPU cycles towards the next count in cycle mode, 0-3
  uint8_t regs[11];   // "DREG" R0-R9 and R15 (at [10]): banks of the $8001 commands
  uint8_t chrMode;    // "RCHM" command bit 5 as of the last sync: a $8000 write alone does not
                      // re-map, so the mapping in force can lag the command byte
};
extern Mapper64Registers Mapper64;

// Starts the board: registers, hooks, records and handlers. chrSwitch maps one 1 KB CHR bank
// (iNES 158 adds its name-table bits); applyMirroring follows a $A000 write (null: $A000
// only stores the bit); restore runs after a state load in place of the shared one.
void StartMapper64Core(void (*chrSwitch)(uint32_t address, int32_t bank), void (*applyMirroring)(),
                       void (*restore)(int));
// Re-maps every bank from the registers.
void SyncMapper64();
// Cuts restored registers to what the board holds.
void ClampMapper64();
