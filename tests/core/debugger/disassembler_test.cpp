// The one-line disassembler: every addressing mode, the value shown for reading
// instructions, wrapped effective addresses and the data-byte form of unlisted opcodes.
#include "core/debugger/disassembler.h"

#include <cstring>
#include <string>

#include "core/ppu/ppu.h"
#include "debugger_harness.h"

namespace debugger_test {
namespace {

struct DisasmCase {
  uint16_t address;
  std::initializer_list<uint8_t> bytes;
  uint8_t x, y;
  const char* text;
  uint16_t next;
};

// RAM: $0000=03 $0001=00 $0010=42 $0011=03 $0020/21 -> $FFFE, $00FF=05, $02FF=34,
// $0300=99, $0305=9A, $0342=77, $0345=66.
void LoadData() {
  Load(0x0000, {0x03, 0x00});
  Load(0x0010, {0x42, 0x03});
  Load(0x0020, {0xFE, 0xFF});
  Load(0x00FF, {0x05});
  Load(0x02FF, {0x34, 0x99});
  Load(0x0305, {0x9A});
  Load(0x0342, {0x77});
  Load(0x0345, {0x66});
}

const DisasmCase kCases[] = {
    {0x8000, {0xA9, 0x05}, 0, 0, "A9 05    LDA #$05", 0x8002},
    {0x8000, {0xEB, 0x10}, 0, 0, "EB 10    SBC #$10", 0x8002},   // the one undocumented opcode listed
    {0x8000, {0xD0, 0xFE}, 0, 0, "D0 FE    BNE $8000", 0x8002},  // branch to itself
    {0x8000, {0x10, 0x10}, 0, 0, "10 10    BPL $8012", 0x8002},
    {0x8000, {0xA5, 0x10}, 0, 0, "A5 10    LDA $10    @ $0010 = $42", 0x8002},
    {0x8000, {0x85, 0x10}, 0, 0, "85 10    STA $10", 0x8002},
    {0x8000, {0xB5, 0xF0}, 0x20, 0, "B5 F0    LDA $F0,X    @ $0010 = $42", 0x8002},  // zero-page sum wraps
    {0x8000, {0xB6, 0x0D}, 0, 3, "B6 0D    LDX $0D,Y    @ $0010 = $42", 0x8002},
    {0x8000, {0x95, 0x0B}, 5, 0, "95 0B    STA $0B,X    @ $0010", 0x8002},
    {0x8000, {0xAD, 0x00, 0x03}, 0, 0, "AD 00 03 LDA $0300  @ $0300 = $99", 0x8003},
    {0x8000, {0x8D, 0x00, 0x03}, 0, 0, "8D 00 03 STA $0300", 0x8003},
    {0x8000, {0x9D, 0x00, 0x03}, 5, 0, "9D 00 03 STA $0300,X  @ $0305", 0x8003},
    {0x8000, {0xB9, 0x02, 0x03}, 0, 3, "B9 02 03 LDA $0302,Y  @ $0305 = $9A", 0x8003},
    {0x8000, {0xBD, 0xF0, 0xFF}, 0x20, 0, "BD F0 FF LDA $FFF0,X  @ $0010 = $42", 0x8003},
    {0x8000, {0xCE, 0x00, 0x03}, 0, 0, "CE 00 03 DEC $0300  @ $0300 = $99", 0x8003},
    {0x8000, {0x4C, 0x34, 0x12}, 0, 0, "4C 34 12 JMP $1234", 0x8003},
    {0x8000, {0x20, 0x34, 0x12}, 0, 0, "20 34 12 JSR $1234", 0x8003},
    // The pointer is shown as read from $02FF and $0300.
    {0x8000, {0x6C, 0xFF, 0x02}, 0, 0, "6C FF 02 JMP ($02FF) $9934", 0x8003},
    {0x8000, {0xA1, 0x0B}, 5, 0, "A1 0B    LDA ($0B,X)  @ $0342 = $77", 0x8002},
    {0x8000, {0xA1, 0xFF}, 0, 0, "A1 FF    LDA ($FF,X)  @ $0305 = $9A", 0x8002},  // pointer $FF/$00
    {0x8000, {0x81, 0x0B}, 5, 0, "81 0B    STA ($0B,X)  @ $0342", 0x8002},
    {0x8000, {0xB1, 0x10}, 0, 3, "B1 10    LDA ($10),Y  @ $0345 = $66", 0x8002},
    {0x8000, {0x91, 0x10}, 0, 3, "91 10    STA ($10),Y  @ $0345", 0x8002},
    {0x8000, {0xB1, 0xFF}, 0, 0, "B1 FF    LDA ($FF),Y  @ $0305 = $9A", 0x8002},     // pointer $FF/$00
    {0x8000, {0xB1, 0x20}, 0, 0x12, "B1 20    LDA ($20),Y  @ $0010 = $42", 0x8002},  // $FFFE + $12
    {0x8000, {0xEA}, 0, 0, "EA       NOP", 0x8001},
    {0x8000, {0x0A}, 0, 0, "0A       ASL", 0x8001},
    {0x8000, {0x68}, 0, 0, "68       PLA", 0x8001},
    {0x8000, {0x02}, 0, 0, "02       .db $02", 0x8001},              // JAM
    {0x8000, {0xA7, 0x10}, 0, 0, "A7       .db $A7", 0x8001},        // LAX zp
    {0x8000, {0x1A}, 0, 0, "1A       .db $1A", 0x8001},              // undocumented NOP
    {0x8000, {0x9F, 0x00, 0x03}, 0, 0, "9F       .db $9F", 0x8001},  // SHA abs,Y
    // At the top of the address space operands and the next address wrap to $0000.
    {0xFFFE, {0xA9, 0x07}, 0, 0, "A9 07    LDA #$07", 0x0000},
    {0xFFFE, {0xD0, 0x10}, 0, 0, "D0 10    BNE $0010", 0x0000},
    {0xFFFF, {0xAD}, 0, 0, "AD 03 00 LDA $0003  @ $0003 = $00", 0x0002},  // operand from $0000/$0001
    {0xFFFF, {0xEA}, 0, 0, "EA       NOP", 0x0000},
};

class Disassembler : public DebuggerTest {};

TEST_F(Disassembler, LinesForEveryMode) {
  for (const DisasmCase& c : kCases) {
    SetUp();
    LoadData();
    Load(c.address, c.bytes);
    CpuState state = {};
    state.X = c.x;
    state.Y = c.y;
    char text[kDisassemblyTextSize];
    uint16_t next = DisassembleInstruction(&state, c.address, text);
    EXPECT_STREQ(text, c.text) << "at " << std::hex << c.address;
    EXPECT_EQ(next, c.next) << c.text;
  }
}

// Every listed opcode puts its mnemonic in the tenth column; 151 documented opcodes plus EB.
TEST_F(Disassembler, EveryOpcodeDecodesOnceWithTheMnemonicInColumnTen) {
  int decoded = 0;
  for (int opcode = 0; opcode < 256; opcode++) {
    Load(0x8000, {uint8_t(opcode), 0x00, 0x03});
    CpuState state = {};
    char text[kDisassemblyTextSize];
    DisassembleInstruction(&state, 0x8000, text);
    ASSERT_GE(std::strlen(text), 12u) << text;
    if (std::strncmp(text + 9, ".db", 3) == 0) continue;
    decoded++;
    for (int k = 9; k < 12; k++) EXPECT_TRUE(text[k] >= 'A' && text[k] <= 'Z') << text;
  }
  EXPECT_EQ(decoded, 152);
}

// Showing BIT $2002 looks at the status register without clearing vertical blank or the
// write toggle, and a PeekMode already set (a stop inside the dry pass) stays set.
TEST_F(Disassembler, ReadsHaveNoSideEffectsAndKeepPeekMode) {
  Load(0x8000, {0x2C, 0x02, 0x20});
  CpuState state = {};
  char text[kDisassemblyTextSize];
  DisassembleInstruction(&state, 0x8000, text);
  EXPECT_STREQ(text, "2C 02 20 BIT $2002  @ $2002 = $80");
  EXPECT_EQ(PpuStatus, 0x80);
  EXPECT_EQ(WriteToggle, 1);
  EXPECT_EQ(PeekMode, 0);
  PeekMode = 1;
  DisassembleInstruction(&state, 0x8000, text);
  EXPECT_EQ(PeekMode, 1);
}

}  // namespace
}  // namespace debugger_test
