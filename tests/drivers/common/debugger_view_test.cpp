// The debugger window's field and breakpoint texts and the memory viewer's byte table, read
// from a running game's memory.
#include "drivers/common/tool_windows/debugger_view.h"

#include <gtest/gtest.h>

#include <string>

#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// Plain text conversions run on small local buffers, while the table cases use a fixture that
// loads a game before each test and closes it afterwards. Those cases write RAM first, then build
// the view's text and cut single rows out of it. The expected offsets rest on fixed-width rows.
TEST(DebuggerView, FieldsParseLikeHexFieldsAndFormatUpperCase) {
  struct Case {
    const char* text;
    int32_t word;
    int32_t byte;
  };
  // Leading blanks are skipped and at most four digits count, so "12345" gives 0x1234; the byte
  // form stops after two, 0x12. Text without a hex digit gives -1.
  const Case cases[] = {
      {"8004", 0x8004, 0x80}, {"  c0de", 0xC0DE, 0xC0}, {"12345", 0x1234, 0x12}, {"7", 7, 7},
      {"", -1, -1},           {"zz", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDebugWord(c.text), c.word) << c.text;
    EXPECT_EQ(ParseDebugByte(c.text), c.byte) << c.text;
  }
  char text[8];
  // Only the low 16 bits are printed, and below only the low 8.
  FormatDebugWord(text, 0x1abcd);
  EXPECT_STREQ(text, "ABCD");
  FormatDebugByte(text, 0x10f);
  EXPECT_STREQ(text, "0F");
}

TEST(DebuggerView, BreakpointLinesShowTheFlagsAndTheRange) {
  char text[48];
  // Bit 1 prints R, 2 prints W and 4 prints P; a clear flag leaves a blank, so the columns stay
  // aligned.
  FormatBreakpointLine(text, sizeof(text), 1 | 4, 0x8000, 0x80ff);
  EXPECT_STREQ(text, "R P $8000 - $80ff");
  FormatBreakpointLine(text, sizeof(text), 2, 0x0000, 0x0000);
  EXPECT_STREQ(text, " W  $0000 - $0000");
}

class DebuggerViewTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(rom_harness::Load(test_roms::FixturePath("smoke.nes")), nullptr); }
  void TearDown() override { CloseGame(); }
  static std::string Line(const std::string& table, int n) {
    size_t start = 0;
    // Row n must exist, since a failed find is not detected here.
    for (int i = 0; i < n; i++) start = table.find("\r\n", start) + 2;
    return table.substr(start, table.find("\r\n", start) - start);
  }
};

TEST_F(DebuggerViewTable, RowsAreLabelledAndShowTheBytes) {
  RAM[0x0405] = 0xAB;  // 0x0C05 mirrors it
  RAM[0x040F] = 0x5C;
  // The argument counts rows of 16 bytes: 0xC0 * 16 = 0x0C00.
  const std::string table = BuildMemViewText(0xC0);
  EXPECT_EQ(Line(table, 0).substr(0, 6), "0c0x: ");
  // After the 6-character label each byte takes three characters, so column 5 starts at 21.
  EXPECT_EQ(Line(table, 0).substr(6 + 5 * 3, 3), "AB ");
  EXPECT_EQ(Line(table, 0).size(), 6u + 16 * 3 - 1);
  EXPECT_EQ(Line(table, 0).substr(6 + 15 * 3), "5C");
  EXPECT_EQ(Line(table, 15).substr(0, 6), "0cfx: ");
  // 53 characters and the line break make 55 per row.
  EXPECT_EQ(table.size(), 16u * 55);
}

TEST_F(DebuggerViewTable, TheLastRowWrapsToAddressZero) {
  RAM[0x0000] = 0x3E;
  const std::string table = BuildMemViewText(4095);
  EXPECT_EQ(Line(table, 0).substr(0, 6), "fffx: ");
  EXPECT_EQ(Line(table, 1).substr(0, 9), "000x: 3E ");
  EXPECT_EQ(Line(table, 2).substr(0, 6), "001x: ");
  // The reset vector of the fixture (0x8000) as the game sees it.
  EXPECT_EQ(Line(table, 0).substr(6 + 12 * 3, 5), "00 80");
}

}  // namespace
