// Shared pieces of the MMC3-derived boards: scramble tables, outer-register record, extra
// CHR RAM.
#include "boards/mmc3/mmc3_derived.h"

#include <cstring>

#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/state_var.h"

namespace {

constexpr int kExtraWramChip = 16;
constexpr uint32_t kExtraWramSize = 4096;
uint8_t* Mmc3ExtraWram = nullptr;  // "WRTW" $5000-$5FFF of iNES 198 and 199

void ExtraWram_Power() {
  Mmc3Core_Power();
  SetPrgBank4kFromChip(kExtraWramChip, 0x5000, 0);
  MapReadRange(0x5000, 0x5FFF, ReadCpuPage);
  MapWriteRange(0x5000, 0x5FFF, WriteCpuPage);
}

void ExtraWram_Close() {
  FreeMemory(Mmc3ExtraWram);
  Mmc3ExtraWram = nullptr;
  Mmc3Core_Close();
}

uint8_t ScrambledCommandPending = 0;  // "CMDIN" a command was written; the data port takes one byte

}  // namespace

const uint8_t Mmc3ScrambleA[8] = {0, 3, 1, 5, 6, 7, 2, 4};
const uint8_t Mmc3ScrambleB[8] = {0, 2, 5, 3, 6, 1, 7, 4};
const uint8_t Mmc3ScrambleC[8] = {0, 6, 3, 7, 5, 2, 4, 1};
const uint8_t Mmc3Scramble8237[8] = {0, 2, 6, 1, 7, 3, 4, 5};

void Mmc3Derived_ClearOuterRegs() { std::memset(Mmc3ExtraRegs, 0, sizeof Mmc3ExtraRegs); }

void Mmc3Derived_AddOuterRegs(int count) {
  Mmc3Derived_ClearOuterRegs();
  AddExState(Mmc3ExtraRegs, uint32_t(count), 0, "EXPR");
}

void Mmc3Derived_AddChrRam(uint32_t size, const char* tag) {
  Mmc3ChrRam = static_cast<uint8_t*>(AllocateOrExit(size));
  std::memset(Mmc3ChrRam, 0, size);
  Mmc3ChrRamSize = size;
  RegisterChrChip(kMmc3ChrRamChip, Mmc3ChrRam, size, 1);
  if (tag == nullptr) tag = ChrRamBuffer != nullptr ? "CHRX" : "CHRR";
  AddExState(Mmc3ChrRam, size, 0, tag);
}

void Mmc3Derived_AddExtraWram(CartridgeInfo* info) {
  Mmc3ExtraWram = static_cast<uint8_t*>(AllocateOrExit(kExtraWramSize));
  std::memset(Mmc3ExtraWram, 0, kExtraWramSize);
  RegisterPrgChip(kExtraWramChip, Mmc3ExtraWram, kExtraWramSize, 1);
  AddExState(Mmc3ExtraWram, kExtraWramSize, 0, "WRTW");
  info->power = ExtraWram_Power;
  info->close = ExtraWram_Close;
}

void Mmc3Scrambled_Init(CartridgeInfo* info, void (*prgWrap)(uint32_t address, uint8_t bank),
                        void (*chrWrap)(uint32_t address, uint8_t bank), void (*power)()) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = prgWrap;
  Mmc3ChrWrap = chrWrap;
  info->power = power;
  Mmc3Derived_AddOuterRegs(3);
  ScrambledCommandPending = 0;
  AddExState(&ScrambledCommandPending, 1, 0, "CMDIN");
}

void Mmc3Scrambled_Power(uint8_t e2, void (*outer)(uint32_t address, uint8_t value),
                         void (*ports)(uint32_t address, uint8_t value)) {
  Mmc3ExtraRegs[0] = 0;
  Mmc3ExtraRegs[1] = 0xFF;
  Mmc3ExtraRegs[2] = e2;
  ScrambledCommandPending = 0;
  Mmc3Core_Power();
  MapWriteRange(0x5000, 0x7FFF, outer);
  MapWriteRange(0x8000, 0xFFFF, ports);
}

bool Mmc3Scrambled_PlainPorts(uint32_t address, uint8_t value) {
  if (Mmc3ExtraRegs[2] != 0) return false;
  if (address < 0xC000) {
    Mmc3Core_WriteControl(address, value);
  } else {
    Mmc3Core_WriteIrq(address, value);
  }
  return true;
}

void Mmc3Scrambled_Command(const uint8_t table[8], uint8_t value) {
  Mmc3Core_WriteControl(0x8000, uint8_t((value & 0xC0) | table[value & 7]));
  ScrambledCommandPending = 1;
}

void Mmc3Scrambled_Data(uint8_t value) {
  if (!ScrambledCommandPending) return;
  Mmc3Core_WriteControl(0x8001, value);
  ScrambledCommandPending = 0;
}
