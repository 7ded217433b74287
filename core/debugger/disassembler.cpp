// One-instruction 6502 disassembler: byte column, mnemonic in the tenth column, operand, and
// the effective address with the byte found there for instructions that read.
#include "core/debugger/disassembler.h"

#include <cstdio>

#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// The values index OperandFormats and OperandSizes and sit in the upper half of each table entry,
// so reordering the modes means reordering both arrays to match.
enum : int32_t {
  ModeImmediate = 0,
  ModeRelative = 1,
  ModeZeroPage = 2,
  ModeZeroPageX = 3,
  ModeZeroPageY = 4,
  ModeAbsolute = 5,
  ModeAbsoluteX = 6,
  ModeAbsoluteY = 7,
  ModeIndirect = 8,
  ModeIndirectX = 9,
  ModeIndirectY = 10,
  ModeImplied = 11,
};

// Op never yields a negative number, so -1 cannot be mistaken for an entry.
constexpr int32_t kEnd = -1;
// Tested as a bit, so it matches access 1 and 3: a row marked 3 shows the byte as it stands before
// the instruction changes it.
constexpr int32_t kAccessRead = 1;

// Entry = opcode | mode << 16.
constexpr int32_t Op(int32_t opcode, int32_t mode) { return opcode | mode << 16; }

// The longest list, SBC, takes nine entries and kEnd. Unused slots are zero, which would match
// opcode 00, so every list has to end with kEnd before them.
struct MnemonicRow {
  const char* mnemonic;
  int32_t access;  // 0 none, 1 read, 2 write, 3 both; only the read bit shows a value
  int32_t entries[11];
};

// The "ADC group" of eight modes shared by the accumulator instructions.
#define ALU_GROUP(imm, zp, zpx, abs, absx, absy, indx, indy)                                                \
  {                                                                                                         \
    Op(imm, ModeImmediate), Op(zp, ModeZeroPage), Op(zpx, ModeZeroPageX), Op(abs, ModeAbsolute),            \
        Op(absx, ModeAbsoluteX), Op(absy, ModeAbsoluteY), Op(indx, ModeIndirectX), Op(indy, ModeIndirectY), \
        kEnd                                                                                                \
  }
// The accumulator form is filed as implied, so it prints as a bare mnemonic with no operand and no
// value.
#define SHIFT_GROUP(acc, zp, zpx, abs, absx)                                                   \
  {                                                                                            \
    Op(acc, ModeImplied), Op(zp, ModeZeroPage), Op(zpx, ModeZeroPageX), Op(abs, ModeAbsolute), \
        Op(absx, ModeAbsoluteX), kEnd                                                          \
  }
#define IMPLIED(opcode) \
  { Op(opcode, ModeImplied), kEnd }
#define BRANCH(opcode) \
  { Op(opcode, ModeRelative), kEnd }

// Only EB among the undocumented opcodes is listed (it acts exactly as SBC #); every other one
// shows as a data byte.
const MnemonicRow MnemonicTable[] = {
    {"BRK", 0, IMPLIED(0x00)},
    {"RTI", 0, IMPLIED(0x40)},
    {"RTS", 0, IMPLIED(0x60)},
    {"PHA", 2, IMPLIED(0x48)},
    {"PHP", 2, IMPLIED(0x08)},
    {"PLA", 1, IMPLIED(0x68)},
    {"PLP", 1, IMPLIED(0x28)},
    {"JMP", 0, {Op(0x4C, ModeAbsolute), Op(0x6C, ModeIndirect), kEnd}},
    {"JSR", 0, {Op(0x20, ModeAbsolute), kEnd}},
    {"TAX", 0, IMPLIED(0xAA)},
    {"TXA", 0, IMPLIED(0x8A)},
    {"TAY", 0, IMPLIED(0xA8)},
    {"TYA", 0, IMPLIED(0x98)},
    {"TSX", 0, IMPLIED(0xBA)},
    {"TXS", 0, IMPLIED(0x9A)},
    {"DEX", 0, IMPLIED(0xCA)},
    {"DEY", 0, IMPLIED(0x88)},
    {"INX", 0, IMPLIED(0xE8)},
    {"INY", 0, IMPLIED(0xC8)},
    {"CLC", 0, IMPLIED(0x18)},
    {"CLD", 0, IMPLIED(0xD8)},
    {"CLI", 0, IMPLIED(0x58)},
    {"CLV", 0, IMPLIED(0xB8)},
    {"SEC", 0, IMPLIED(0x38)},
    {"SED", 0, IMPLIED(0xF8)},
    {"SEI", 0, IMPLIED(0x78)},
    {"NOP", 0, IMPLIED(0xEA)},
    {"ASL", 1, SHIFT_GROUP(0x0A, 0x06, 0x16, 0x0E, 0x1E)},
    {"DEC",
     3,
     {Op(0xC6, ModeZeroPage), Op(0xD6, ModeZeroPageX), Op(0xCE, ModeAbsolute), Op(0xDE, ModeAbsoluteX),
      kEnd}},
    {"INC",
     3,
     {Op(0xE6, ModeZeroPage), Op(0xF6, ModeZeroPageX), Op(0xEE, ModeAbsolute), Op(0xFE, ModeAbsoluteX),
      kEnd}},
    {"LSR", 3, SHIFT_GROUP(0x4A, 0x46, 0x56, 0x4E, 0x5E)},
    {"ROL", 3, SHIFT_GROUP(0x2A, 0x26, 0x36, 0x2E, 0x3E)},
    {"ROR", 3, SHIFT_GROUP(0x6A, 0x66, 0x76, 0x6E, 0x7E)},
    {"ADC", 1, ALU_GROUP(0x69, 0x65, 0x75, 0x6D, 0x7D, 0x79, 0x61, 0x71)},
    {"AND", 1, ALU_GROUP(0x29, 0x25, 0x35, 0x2D, 0x3D, 0x39, 0x21, 0x31)},
    {"BIT", 1, {Op(0x24, ModeZeroPage), Op(0x2C, ModeAbsolute), kEnd}},
    {"CMP", 1, ALU_GROUP(0xC9, 0xC5, 0xD5, 0xCD, 0xDD, 0xD9, 0xC1, 0xD1)},
    {"CPX", 1, {Op(0xE0, ModeImmediate), Op(0xE4, ModeZeroPage), Op(0xEC, ModeAbsolute), kEnd}},
    {"CPY", 1, {Op(0xC0, ModeImmediate), Op(0xC4, ModeZeroPage), Op(0xCC, ModeAbsolute), kEnd}},
    {"EOR", 1, ALU_GROUP(0x49, 0x45, 0x55, 0x4D, 0x5D, 0x59, 0x41, 0x51)},
    {"LDA", 1, ALU_GROUP(0xA9, 0xA5, 0xB5, 0xAD, 0xBD, 0xB9, 0xA1, 0xB1)},
    {"LDX",
     1,
     {Op(0xA2, ModeImmediate), Op(0xA6, ModeZeroPage), Op(0xB6, ModeZeroPageY), Op(0xAE, ModeAbsolute),
      Op(0xBE, ModeAbsoluteY), kEnd}},
    {"LDY",
     1,
     {Op(0xA0, ModeImmediate), Op(0xA4, ModeZeroPage), Op(0xB4, ModeZeroPageX), Op(0xAC, ModeAbsolute),
      Op(0xBC, ModeAbsoluteX), kEnd}},
    {"ORA", 1, ALU_GROUP(0x09, 0x05, 0x15, 0x0D, 0x1D, 0x19, 0x01, 0x11)},
    {"SBC",
     1,
     {Op(0xEB, ModeImmediate), Op(0xE9, ModeImmediate), Op(0xE5, ModeZeroPage), Op(0xF5, ModeZeroPageX),
      Op(0xED, ModeAbsolute), Op(0xFD, ModeAbsoluteX), Op(0xF9, ModeAbsoluteY), Op(0xE1, ModeIndirectX),
      Op(0xF1, ModeIndirectY), kEnd}},
    {"STA",
     2,
     {Op(0x85, ModeZeroPage), Op(0x95, ModeZeroPageX), Op(0x8D, ModeAbsolute), Op(0x9D, ModeAbsoluteX),
      Op(0x99, ModeAbsoluteY), Op(0x81, ModeIndirectX), Op(0x91, ModeIndirectY), kEnd}},
    {"STX", 2, {Op(0x86, ModeZeroPage), Op(0x96, ModeZeroPageY), Op(0x8E, ModeAbsolute), kEnd}},
    {"STY", 2, {Op(0x84, ModeZeroPage), Op(0x94, ModeZeroPageX), Op(0x8C, ModeAbsolute), kEnd}},
    {"BCC", 1, BRANCH(0x90)},
    {"BCS", 1, BRANCH(0xB0)},
    {"BEQ", 1, BRANCH(0xF0)},
    {"BNE", 1, BRANCH(0xD0)},
    {"BMI", 1, BRANCH(0x30)},
    {"BPL", 1, BRANCH(0x10)},
    {"BVC", 1, BRANCH(0x50)},
    {"BVS", 1, BRANCH(0x70)},
};
// One row for each documented 6502 mnemonic; a row dropped or doubled by mistake stops the build.
static_assert(sizeof MnemonicTable / sizeof MnemonicTable[0] == 56);

#undef ALU_GROUP
#undef SHIFT_GROUP
#undef IMPLIED
#undef BRANCH

// Indexed by mode. Relative has four digits because its one-byte offset has been turned into the
// full destination address before printing.
const char* const OperandFormats[] = {
    "#$%02X",  "$%04X",   "$%02X",   "$%02X,X",   "$%02X,Y",   "$%04X",
    "$%04X,X", "$%04X,Y", "($%04X)", "($%02X,X)", "($%02X),Y", "",
};
// Operand bytes after the opcode, indexed by mode; the instruction's length is one more.
const uint8_t OperandSizes[] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 0};

// The first row, and within it the first entry, whose opcode matches.
const MnemonicRow* FindOpcode(uint8_t opcode, int32_t* mode) {
  for (const MnemonicRow& row : MnemonicTable) {
    // A match leaves the mode in the high half: B9 in absolute,Y is stored as 0x700B9, giving
    // opcode B9 and mode 7.
    for (const int32_t* e = row.entries; *e != kEnd; e++) {
      if ((*e & 0xFF) == opcode) {
        *mode = *e >> 16;
        return &row;
      }
    }
  }
  // The caller's mode is left as it was when nothing matches.
  return nullptr;
}

// Appends printf-style text at *used without passing the end of the buffer.
template <typename... Args>
void Append(char* text, uint32_t* used, const char* format, Args... args) {
  // The last byte is kept for the terminator; once the text is full, later pieces are dropped.
  if (*used >= kDisassemblyTextSize - 1) return;
  // snprintf returns the length it wanted, not what fitted. With 10 bytes left and 12 characters
  // to add it returns 12, so the position is held at the terminator instead of moving past the
  // buffer.
  int n = std::snprintf(text + *used, kDisassemblyTextSize - *used, format, args...);
  if (n > 0)
    *used = *used + uint32_t(n) < kDisassemblyTextSize ? *used + uint32_t(n) : kDisassemblyTextSize - 1;
}

}  // namespace

// text must have room for kDisassemblyTextSize bytes. Returns the address of the following
// instruction, wrapped to 16 bits. Effective addresses use X and Y as they are in state now, so
// they fit an instruction about to run, not necessarily one further along a listing.
uint16_t DisassembleInstruction(const CpuState* state, uint32_t address, char* text) {
  // Stays in force until the function returns, covering the pointer and value reads as well as the
  // instruction bytes.
  PeekScope peek;
  address &= 0xFFFF;
  uint32_t used = 0;
  text[0] = 0;
  uint8_t opcode = PeekByte(address);
  Append(text, &used, "%02X ", opcode);

  int32_t mode = ModeImplied;
  const MnemonicRow* row = FindOpcode(opcode, &mode);
  if (!row) {
    // Six spaces stand in for two absent operand bytes at three characters each, which keeps the
    // mnemonic column aligned.
    Append(text, &used, "      .db $%02X", opcode);
    return uint16_t(address + 1);
  }
  if (mode == ModeImplied) {
    Append(text, &used, "      %s", row->mnemonic);
    return uint16_t(address + 1);
  }

  uint32_t size = OperandSizes[mode];
  uint32_t operand = PeekByte(address + 1);
  Append(text, &used, "%02X ", operand);
  if (size == 2) {
    uint8_t high = PeekByte(address + 2);
    Append(text, &used, "%02X ", high);
    // Low byte first: 8D 34 12 gives operand 0x1234.
    operand |= uint32_t(high) << 8;
  } else {
    Append(text, &used, "%s", "   ");
  }
  uint16_t next = uint16_t(address + 1 + size);
  // The offset is signed and counts from the next instruction: D0 FE at 0x8000 has next 0x8002,
  // and 0x8002 - 2 gives 0x8000, a branch to itself.
  if (mode == ModeRelative) operand = uint16_t(next + int8_t(operand));

  Append(text, &used, "%s ", row->mnemonic);
  Append(text, &used, OperandFormats[mode], operand);

  bool reads = (row->access & kAccessRead) != 0;
  uint32_t x = state->X, y = state->Y;
  uint32_t target = 0;
  switch (mode) {
    case ModeZeroPage:
      // For a plain store the address would only repeat the operand, so the line ends here.
      if (!reads) return next;
      // Two more spaces than in the absolute modes make up for the two missing operand digits, so
      // the @ signs line up.
      Append(text, &used, "    @ $%04X", operand);
      target = operand;
      break;
    case ModeZeroPageX:
    case ModeZeroPageY:
      // Indexing stays inside page zero: operand F0 with X = 20 gives 0x0010, not 0x0110. The
      // result is shown for stores too, since the operand alone does not reveal it.
      target = (operand + (mode == ModeZeroPageX ? x : y)) & 0xFF;
      Append(text, &used, "    @ $%04X", target);
      break;
    case ModeAbsolute:
      // JMP and JSR also stop here, their operand being the destination itself.
      if (!reads) return next;
      Append(text, &used, "  @ $%04X", operand);
      target = operand;
      break;
    case ModeAbsoluteX:
    case ModeAbsoluteY:
      target = (operand + (mode == ModeAbsoluteX ? x : y)) & 0xFFFF;
      Append(text, &used, "  @ $%04X", target);
      break;
    case ModeIndirect: {
      // The pointer's high byte is shown from operand + 1 as a plain 16-bit address.
      uint32_t pointer = PeekByte(operand) | uint32_t(PeekByte((operand + 1) & 0xFFFF)) << 8;
      // Only JMP has this mode; the pointer is where it would go, so no byte is shown from there.
      Append(text, &used, " $%04X", pointer);
      return next;
    }
    case ModeIndirectX: {
      // X is added before the pointer is fetched, and both pointer bytes come from page zero: with
      // p = FF the low byte is at 0x00FF and the high byte at 0x0000.
      uint32_t p = (operand + x) & 0xFF;
      target = PeekByte(p) | uint32_t(PeekByte((p + 1) & 0xFF)) << 8;
      Append(text, &used, "  @ $%04X", target);
      break;
    }
    case ModeIndirectY: {
      uint32_t pointer = PeekByte(operand) | uint32_t(PeekByte((operand + 1) & 0xFF)) << 8;
      // Y is added after the fetch, to the whole pointer, so it can carry into the next page:
      // 0x12F0 with Y = 20 gives 0x1310.
      target = (pointer + y) & 0xFFFF;
      Append(text, &used, "  @ $%04X", target);
      break;
    }
    // Nothing further to look up: an immediate is its own value, and branches leave here although
    // their rows carry the read bit.
    default:  // immediate, relative
      return next;
  }
  // A complete line, with X = 05 and 3C stored at 0x0085: "B5 80    LDA $80,X    @ $0085 = $3C".
  // Indexed and indirect stores end after the address.
  if (reads) Append(text, &used, " = $%02X", PeekByte(target));
  return next;
}
