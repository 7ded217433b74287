// The cheat list, read substitutes chained over the handlers that stand, the page map of the
// RAM-write cheats, and the code decoders.
#include "core/cheats/cheats_fixture.h"

namespace {

using cheat_test::CheatRow;
using cheat_test::CheatTest;
using cheat_test::Rows;

// A register-like handler: reading counts unless PeekMode says the reader only looks.
uint8_t RegisterByte = 0;
int RegisterReads = 0;
uint8_t ReadRegister(uint32_t) {
  if (!PeekMode) RegisterReads++;
  return RegisterByte;
}

// Mapped together with the address after it, so a test can also check that a cheat leaves the
// neighbour alone.
constexpr uint32_t kReg = 0x5000;

// Looks the handler up at each call, so a substitute that was just installed or removed takes
// effect on the next read.
uint8_t Read(uint32_t address) { return ReadHandlers[address](address); }

// A test starts with ReadRegister standing at kReg, which gives the substitutes a known handler to
// chain to and to put back.
class SubstituteTest : public CheatTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it flushes the list, so ReadRegister is mapped with no
    // substitute from an earlier test in place.
    CheatTest::SetUp();
    MapReadRange(kReg, kReg + 1, ReadRegister);
    RegisterByte = 0x10;
    RegisterReads = 0;
  }
};

TEST_F(SubstituteTest, WithoutCompareTheValueAnswersAndTheRegisterIsNotRead) {
  ASSERT_EQ(AddCheat("a", kReg, 0x99, -1, 1), 1);
  EXPECT_EQ(ReadHandlers[kReg], ReadSubstituteCheat);
  EXPECT_EQ(Read(kReg), 0x99);
  EXPECT_EQ(RegisterReads, 0);
  EXPECT_EQ(Read(kReg + 1), 0x10);  // the neighbour keeps its handler
}

TEST_F(SubstituteTest, WithCompareTheRealByteDecides) {
  ASSERT_EQ(AddCheat("a", kReg, 0x99, 0x10, 1), 1);
  EXPECT_EQ(Read(kReg), 0x99);
  RegisterByte = 0x11;
  EXPECT_EQ(Read(kReg), 0x11);
  // One read per call: 0x10 matched the compare value and gave 0x99, then 0x11 did not match and
  // came through unchanged.
  EXPECT_EQ(RegisterReads, 2);  // the chained handler is called through
}

TEST_F(SubstituteTest, ChainedReadUnderPeekModeLeavesTheRegisterAlone) {
  ASSERT_EQ(AddCheat("a", kReg, 0x99, 0x10, 1), 1);
  PeekMode = 0;
  {
    // The compare still needs the real byte, so ReadRegister runs here too; PeekMode is what keeps
    // it from counting.
    PeekScope peek;
    EXPECT_EQ(Read(kReg), 0x99);
  }
  EXPECT_EQ(PeekMode, 0);
  EXPECT_EQ(RegisterReads, 0);
}

TEST_F(SubstituteTest, FirstOfTwoAtOneAddressAnswersAndDeletingAllRestoresTheHandler) {
  ASSERT_EQ(AddCheat("first", kReg, 0x01, -1, 1), 1);
  ASSERT_EQ(AddCheat("second", kReg, 0x02, -1, 1), 1);
  // Counts installed handlers, not list entries: two cheats on one address share a single
  // substitute.
  EXPECT_EQ(SubstituteCheatCount, 1);
  EXPECT_EQ(Read(kReg), 0x01);
  ASSERT_EQ(DeleteCheat(0), 1);
  // The second cheat has moved up to index 0, which is why the calls below use 0 again.
  EXPECT_EQ(Read(kReg), 0x02);
  // ToggleCheat returns the new enabled state, 0 or 1, and -1 for an index past the end.
  ASSERT_EQ(ToggleCheat(0), 0);  // disabled: the register shows again
  EXPECT_EQ(ReadHandlers[kReg], ReadRegister);
  ASSERT_EQ(ToggleCheat(0), 1);
  ASSERT_EQ(DeleteCheat(0), 1);
  EXPECT_EQ(ReadHandlers[kReg], ReadRegister);
  EXPECT_EQ(SubstituteCheatCount, 0);
}

TEST_F(SubstituteTest, RamWriteCheatsAndTheTableLimitInstallNoMore) {
  ASSERT_EQ(AddCheat("ram", kReg, 0x01, -1, 0), 1);
  EXPECT_EQ(ReadHandlers[kReg], ReadRegister);
  // AddCheat still returns 1 once the table is full: the cheat joins the list but gets no handler.
  // The addresses differ because equal ones would share a slot.
  for (uint32_t i = 0; i < kSubstituteCheatSlots + 4; i++) ASSERT_EQ(AddCheat("s", 0x6000 + i, 1, -1, 1), 1);
  EXPECT_EQ(SubstituteCheatCount, kSubstituteCheatSlots);
  EXPECT_EQ(ReadHandlers[0x6000 + kSubstituteCheatSlots - 1], ReadSubstituteCheat);
  EXPECT_NE(ReadHandlers[0x6000 + kSubstituteCheatSlots], ReadSubstituteCheat);
  FlushCheats(nullptr, 1);
  EXPECT_EQ(SubstituteCheatCount, 0);
  EXPECT_NE(ReadHandlers[0x6000], ReadSubstituteCheat);
}

TEST_F(CheatTest, ListOperationsKeepOrderTailAndFields) {
  // 0x10300 is cut to 0x0300, 0x1AB to 0xAB, and the compare value 300 (0x12C) to 0x2C.
  ASSERT_EQ(AddCheat("a", 0x10300, 0x1AB, 300, 0), 1);  // address and value cut to size
  ASSERT_EQ(AddCheat("b", 0x0301, 2, -5, 1), 1);
  ASSERT_EQ(DeleteCheat(1), 1);  // the tail: the next add must still append
  ASSERT_EQ(AddCheat("c", 0x0302, 3, 7, 0), 1);
  EXPECT_EQ(Rows(), (std::vector<CheatRow>{{"a", 0x0300, 0xAB, 0x2C, 1, 0}, {"c", 0x0302, 3, 7, 1, 0}}));
  EXPECT_EQ(DeleteCheat(2), 0);
  EXPECT_EQ(ToggleCheat(2), -1);
  EXPECT_EQ(ModifyCheat(2, "x", 1, 1, 1, 1, 1), 0);

  // Negative address, value and enabled keep the old fields; compare and type are stored.
  ASSERT_EQ(ModifyCheat(1, nullptr, -1, -1, -1, -1, 1), 1);
  // Zero is not negative, so this call does switch the cheat off.
  ASSERT_EQ(ModifyCheat(0, "a much longer name", 0x0400, 9, 0x20, 0, 0), 1);
  EXPECT_EQ(Rows(), (std::vector<CheatRow>{{"a much longer name", 0x0400, 9, 0x20, 0, 0},
                                           {"c", 0x0302, 3, -1, 1, 1}}));
  char* name = nullptr;
  uint32_t address = 0;
  int32_t type = -1;
  // A null output pointer skips that field.
  ASSERT_EQ(GetCheat(1, &name, &address, nullptr, nullptr, nullptr, &type), 1);
  EXPECT_STREQ(name, "c");
  EXPECT_EQ(address, 0x0302u);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(GetCheat(2, &name, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CheatsChanged, 1);

  int calls = 0;
  ListCheats(
      [](char*, uint32_t, uint8_t, int32_t, int32_t, int32_t, void* user) {
        ++*static_cast<int*>(user);
        return 0;  // stop at the first
      },
      &calls);
  EXPECT_EQ(calls, 1);
}

TEST_F(CheatTest, RamWriteCheatsReachOnlyRegisteredPages) {
  uint8_t wram[2048] = {};
  ClearCheatPageMap();
  // Two pages of 1 KB cover 0x6000-0x67FF, so 0x67FF lands on the last byte, wram[0x7FF], and
  // 0x6800 is the first address outside.
  RegisterCheatRam(2, 0x6000, wram);
  ASSERT_EQ(AddCheat("in", 0x6005, 0x11, 0x22, 0), 1);  // the compare value plays no part
  ASSERT_EQ(AddCheat("second page", 0x67FF, 0x33, -1, 0), 1);
  ASSERT_EQ(AddCheat("unregistered", 0x6800, 0x44, -1, 0), 1);
  ASSERT_EQ(AddCheat("off", 0x6006, 0x55, -1, 0), 1);
  ASSERT_EQ(AddCheat("substitute", 0x6007, 0x66, -1, 1), 1);
  ASSERT_EQ(ToggleCheat(3), 0);
  ApplyRamCheats();
  EXPECT_EQ(wram[5], 0x11);
  EXPECT_EQ(wram[0x7FF], 0x33);
  EXPECT_EQ(wram[6], 0);
  EXPECT_EQ(wram[7], 0);
  ClearCheatPageMap();
  // Zeroed so that a write through the cleared map would show; the cheat at 0x6005 is still
  // enabled.
  wram[5] = 0;
  ApplyRamCheats();
  EXPECT_EQ(wram[5], 0);
}

// A compare of -1 means the code carries no compare value, as with the six-letter codes.
struct GenieCase {
  const char* code;
  int ok;
  uint16_t address;
  uint8_t value;
  int32_t compare;
};

// Single letters probe each field of the published layout; SXIOPO is a well-known code.
const GenieCase kGenieCases[] = {
    {"AAAAAA", 1, 0x8000, 0x00, -1},
    {"PAAAAA", 1, 0x8000, 0x01, -1},
    {"EAAAAA", 1, 0x8000, 0x80, -1},
    {"APAAAA", 1, 0x8000, 0x10, -1},
    {"AEAAAA", 1, 0x8080, 0x00, -1},
    {"AAPAAA", 1, 0x8010, 0x00, -1},
    {"AAAPAA", 1, 0x9000, 0x00, -1},
    {"AAAEAA", 1, 0x8008, 0x00, -1},
    {"AAAAPA", 1, 0x8001, 0x00, -1},
    {"AAAAEA", 1, 0x8800, 0x00, -1},
    {"AAAAAP", 1, 0x8100, 0x00, -1},
    {"AAAAAE", 1, 0x8000, 0x08, -1},
    {"AAAAAEAA", 1, 0x8000, 0x00, 0x08},
    {"AAAAAAPA", 1, 0x8000, 0x00, 0x01},
    {"AAAAAAEA", 1, 0x8000, 0x00, 0x80},
    {"AAAAAAAP", 1, 0x8000, 0x00, 0x10},
    {"AAAAAAAE", 1, 0x8000, 0x08, 0x00},
    {"NNNNNN", 1, 0xFFFF, 0xFF, -1},
    {"NNNNNNNN", 1, 0xFFFF, 0xFF, 0xFF},
    {"SXIOPO", 1, 0x91D9, 0xAD, -1},
    {"sxiopo", 1, 0x91D9, 0xAD, -1},
    {"SXIOP!", 1, 0x90D9, 0xA5, -1},  // unknown letter = A
    {"SXIOPOA", 0, 0, 0, 0},
    {"SXIOP", 0, 0, 0, 0},
    {"", 0, 0, 0, 0},
    {"SXIOPOAAA", 0, 0, 0, 0},
};

TEST(GameGenieDecode, Table) {
  for (const GenieCase& c : kGenieCases) {
    uint16_t address = 0;
    uint8_t value = 0;
    int32_t compare = 0;
    ASSERT_EQ(DecodeGameGenieCode(c.code, &address, &value, &compare), c.ok) << c.code;
    // For a refused code only the return value is checked; the zeros in its row say nothing about
    // the outputs.
    if (!c.ok) continue;
    EXPECT_EQ(address, c.address) << c.code;
    EXPECT_EQ(value, c.value) << c.code;
    EXPECT_EQ(compare, c.compare) << c.code;
  }
}

TEST(ParDecode, EightHexDigitsGiveAnAddressOnly) {
  uint16_t address = 0;
  // Starts at 1 so that the 0 expected below proves the decoder wrote it.
  uint8_t value = 1;
  int32_t compare = 0, type = -1;
  ASSERT_EQ(DecodeParCode("AABB0112", &address, &value, &compare, &type), 1);
  // The last two bytes are 0x01 and 0x12: 0x12 << 8 is 0x1200, and 0x01 + 0x7F gives the low byte
  // 0x80.
  EXPECT_EQ(address, 0x1280);  // b3 << 8 | (b2 + 0x7F)
  EXPECT_EQ(value, 0);
  EXPECT_EQ(compare, -1);
  EXPECT_EQ(type, 1);
  ASSERT_EQ(DecodeParCode("00000100", &address, &value, &compare, &type), 1);
  EXPECT_EQ(address, 0x0080);
  EXPECT_EQ(type, 0);
  // Seven digits are refused, and so is a full-length code with a letter outside the hex range.
  EXPECT_EQ(DecodeParCode("0000010", &address, &value, &compare, &type), 0);
  EXPECT_EQ(DecodeParCode("0000010G", &address, &value, &compare, &type), 0);
}

}  // namespace
