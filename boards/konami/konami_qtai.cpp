// UNIF KONAMI-QTAI: sixteen registers at $8000-$FFFF (one per 256-byte page), PRG from two
// chips, CHR ROM or an 8 KB CHR RAM, a battery-backed 4 KB RAM and a plain 4 KB RAM.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

constexpr int kChrRamChip = 16;
constexpr uint32_t kChrRamSize = 8192;

// $8000-$8FFF ... $F000-$FFFF: R2-R4 PRG 8 KB (bit 6 chip, bits 0-5 bank), R5 CHR (bit 6
// ROM at $1000, else RAM pages), R10 mirroring, R12-R13 read back at $DC00/$DD00.
uint8_t QtaiRegs[16] = {};
uint8_t BatteryRam[4096] = {};  // $6000-$6FFF, kept in the battery file only
uint8_t WorkRam[4096] = {};     // $7000-$7FFF, kept in save states only
uint8_t* ChrRam = nullptr;

void Sync() {
  uint8_t r5 = QtaiRegs[5];
  if (r5 & 0x40) {
    SetChrBank4kFromChip(0, 0x1000, r5 & 0x3F);
  } else {
    SetChrBank4kFromChip(kChrRamChip, 0x0000, r5);
    SetChrBank4kFromChip(kChrRamChip, 0x1000, r5 ^ 1);
  }
  for (uint32_t i = 0; i < 3; i++) {
    uint8_t r = QtaiRegs[2 + i];
    SetPrgBank8kFromChip((r >> 6) & 1, 0x8000 + 0x2000 * i, r & 0x3F);
  }
  SetPrgBank8kFromChip(1, 0xE000, -1);
  SetMirroring(QtaiRegs[10] & 3);
}

void Write(uint32_t address, uint8_t value) {
  QtaiRegs[(address >> 8) & 0x0F] = value;
  Sync();
}

uint8_t ReadPrg(uint32_t address) {
  if (address == 0xDC00) return QtaiRegs[12];
  if (address == 0xDD00) return QtaiRegs[13];
  return ReadCpuPage(address);
}

uint8_t ReadRam(uint32_t address) {
  return (address < 0x7000) ? BatteryRam[address & 0x0FFF] : WorkRam[address & 0x0FFF];
}

void WriteRam(uint32_t address, uint8_t value) {
  if (address < 0x7000) {
    BatteryRam[address & 0x0FFF] = value;
  } else {
    WorkRam[address & 0x0FFF] = value;
  }
}

void Restore(int) { Sync(); }

void Power() {
  std::memset(WorkRam, 0, sizeof WorkRam);
  SetChrPointer8k(ChrRam);
  MapReadRange(0x6000, 0x7FFF, ReadRam);
  MapWriteRange(0x6000, 0x7FFF, WriteRam);
  MapReadRange(0x8000, 0xFFFF, ReadPrg);
  MapWriteRange(0x8000, 0xFFFF, Write);
  Sync();
}

void Close() {
  FreeMemory(ChrRam);
  ChrRam = nullptr;
}

}  // namespace

void InitBoardKONAMIQTAI(CartridgeInfo* info) {
  std::memset(QtaiRegs, 0, sizeof QtaiRegs);
  std::memset(BatteryRam, 0, sizeof BatteryRam);
  ChrRam = static_cast<uint8_t*>(AllocateOrExit(kChrRamSize));
  std::memset(ChrRam, 0, kChrRamSize);
  RegisterChrChip(kChrRamChip, ChrRam, kChrRamSize, 1);
  info->power = Power;
  info->close = Close;
  info->batteryData[0] = BatteryRam;
  info->batterySize[0] = sizeof BatteryRam;
  StateRestoreHook = Restore;
  AddExState(QtaiRegs, 16, 0, "REGS");
  // An image without CHR ROM already has the loader's CHR RAM saved as "CHRR".
  AddExState(ChrRam, kChrRamSize, 0, ChrRamBuffer != nullptr ? "QCHR" : "CHRRAM");
  AddExState(WorkRam, sizeof WorkRam, 0, "WRAM");
  AddExState(BatteryRam, sizeof BatteryRam, 0, "QBAT");  // $6000-$6FFF
}
