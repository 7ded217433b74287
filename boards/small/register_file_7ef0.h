// The register file at $7EF0-$7EFF that iNES 80 and 207 share: two 2 KB and four 1 KB CHR banks,
// three 8 KB PRG banks and a control byte, kept in InesMapperBytes (8-13 CHR, 0 control).
#pragma once

#include <cstdint>

// Stores and applies one register write; after a CHR or control write the board's `sync`
// re-applies its name-table rule.
void RegisterFile7ef0Write(uint32_t address, uint8_t value, void (*sync)());
