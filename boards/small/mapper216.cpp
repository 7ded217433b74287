// iNES 216: PRG and CHR banks from the address of a write to $8000-$FFFF, and a bit-serial
// protection port at $5000 that the games read back.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

constexpr uint32_t kDataSize = 128;

uint8_t Mapper216Prg = 0;  // write address bit 0: 32 KB PRG bank
uint8_t Mapper216Chr = 0;  // write address bits 1-3: 8 KB CHR bank

// The port's table: entries 0-126 are 0x10, entry 127 0xAA.
struct PortTable {
  uint8_t bytes[kDataSize];
  constexpr PortTable() : bytes() {
    for (uint32_t i = 0; i < kDataSize; i++) bytes[i] = 0x10;
    bytes[kDataSize - 1] = 0xAA;
  }
};
constexpr PortTable Mapper216Data;

// Port state; a game reads the port across frames, so a state keeps it too.
uint8_t Mapper216Cmd = 0;  // "PCMD" the last $5000 value
uint32_t BitNumber = 0;    // "PBIT" 0-7 data bits, 8 the sum bit, 9 the byte step
uint32_t ByteIndex = 0;    // "PIDX" table entry being sent, up to the limit
uint8_t Sum = 0;           // "PSUM"
uint32_t Limit = 0;        // "PLIM" 0x20 or 0x80 entries
uint16_t Shift = 0;        // "PSHF" the entry's bits not yet sent

// With the limit 0x80 the index steps to 128, one past the table: that byte reads as 0.
uint8_t DataAt(uint32_t index) { return index < kDataSize ? Mapper216Data.bytes[index] : 0; }

void Sync() {
  SetPrgBank32k(0x8000, Mapper216Prg);
  SetChrBank8k(Mapper216Chr);
}

void WriteLatch(uint32_t address, uint8_t) {
  Mapper216Prg = uint8_t(address & 1);
  Mapper216Chr = uint8_t((address >> 1) & 7);
  Sync();
}

void WritePort(uint32_t, uint8_t value) {
  Mapper216Cmd = value;
  if (value == 0) {
    Shift = DataAt(0);
    Sum = 0;
    ByteIndex = 0;
    BitNumber = 0;
    Limit = 0x80;
  } else if (value & 0x20) {
    Limit = 0x20;
  }
}

// Every read moves the port on; the debugger's look changes nothing.
uint8_t ReadPort(uint32_t) {
  bool peek = PeekMode != 0;
  if (Mapper216Cmd & 0x60) {
    uint8_t result = uint8_t(((Mapper216Cmd << 1) ^ Mapper216Cmd) & 0x40);
    if (!peek) Mapper216Cmd = result;
    return result;
  }
  if (BitNumber < 8) {
    uint8_t result = uint8_t((Shift & 1) << 6);
    if (!peek) {
      Shift = uint16_t(Shift >> 1);
      Sum = uint8_t(Sum + (Shift & 0xFF));
      BitNumber++;
    }
    return result;
  }
  if (BitNumber == 8) {
    if (!peek) BitNumber = 9;
    return Sum & 1;
  }
  if (BitNumber == 9) {
    if (ByteIndex == Limit) return 0x60;
    if (!peek) {
      ByteIndex++;
      BitNumber = 0;
      Shift = DataAt(ByteIndex);
    }
    return 0;
  }
  return 0;
}

void Restore(int) {
  if (BitNumber > 9) BitNumber = 9;
  if (Limit > kDataSize) Limit = kDataSize;
  if (ByteIndex > kDataSize) ByteIndex = kDataSize;
  Shift &= 0xFF;
  Sync();
}

void Power() {
  Mapper216Prg = 0;
  Mapper216Chr = 0;
  Sync();
  MapReadRange(0x5000, 0x5000, ReadPort);
  MapWriteRange(0x5000, 0x5000, WritePort);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, WriteLatch);
}

}  // namespace

void InitMapper216(CartridgeInfo* info) {
  Mapper216Cmd = 0;
  BitNumber = ByteIndex = Limit = 0;
  Sum = 0;
  Shift = 0;
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Mapper216Prg, 1, 0, "PREG");
  AddExState(&Mapper216Chr, 1, 0, "CREG");
  AddExState(&Mapper216Cmd, 1, 0, "PCMD");
  AddExState(&BitNumber, 4, 1, "PBIT");
  AddExState(&ByteIndex, 4, 1, "PIDX");
  AddExState(&Sum, 1, 0, "PSUM");
  AddExState(&Limit, 4, 1, "PLIM");
  AddExState(&Shift, 2, 1, "PSHF");
}
