// The memory watch's address syntax, value formats and watch list file, including files
// that do not look like one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "drivers/common/tool_windows/memwatch.h"
#include "support/driver_double.h"

namespace {

// Checks how an address text turns into a shown value and how the watch rows survive being written
// to a file and read back. Value tests format against this flat 64 KB array through a reader that
// counts its calls. File tests fill the global row texts, write or read a file in the test
// directory and compare the rows. Memory and rows outlive a test, so one that relies on their
// contents sets them first.
uint8_t Memory[0x10000];
int ReadCount;

uint8_t ReadMemory(uint16_t address) {
  ReadCount++;
  return Memory[address];
}

std::string Value(const char* text) {
  char out[kWatchValueSize];
  FormatWatchValue(out, text, ReadMemory);
  return out;
}

std::string ListPath(const char* name) { return driver_double::BaseDir() + "/" + name; }

// Binary mode keeps CR and NUL bytes as they are in the file, which the comparisons need.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Streaming the whole string also writes embedded NUL bytes, which the hostile cases contain.
void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

void ClearRows() {
  std::memset(WatchAddressTexts, 0, sizeof(WatchAddressTexts));
  std::memset(WatchNameTexts, 0, sizeof(WatchNameTexts));
}

// No prefix shows a decimal byte, x a hex byte, ! a decimal word and X a hex word, low byte first:
// 0x34 and 0x12 at 0010 give 0x1234, or 04660. Only the first four digits count, so 123456 reads
// 1234 and shows 0xAB as 171. FFFF counts as unwatched although its byte is 2, yet a word at FFFE
// still uses that byte: 0x0201 is 513.
TEST(MemWatchValue, AddressSyntaxTable) {
  std::memset(Memory, 0, sizeof(Memory));
  Memory[0x0010] = 0x34;
  Memory[0x0011] = 0x12;
  Memory[0x1234] = 0xAB;
  Memory[0xFFFE] = 0x01;
  Memory[0xFFFF] = 0x02;
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", "---"},          {"!0010", "04660"}, {"X0010", "1234"}, {"x0010", "34"},
      {"0010", "052"},      {"10", "052"},      {"12G4", "---"},   {"123456", "171"},
      {"FFFF", "---"},      {"xFFFF", "---"},   {"!", "00000"},      {"x 10", "---"},
      {"!FFFE", "00513"},   {"XfffE", "0201"},  {"x1234zz", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.text), c.shown) << "address text \"" << c.text << "\"";
}

// A word costs two reads, while an empty or malformed address must not touch memory at all.
TEST(MemWatchValue, WordsReadBothBytesAndUnwatchedRowsReadNothing) {
  ReadCount = 0;
  Value("!0010");
  EXPECT_EQ(ReadCount, 2);
  ReadCount = 0;
  Value("");
  Value("12G4");
  EXPECT_EQ(ReadCount, 0);
}

// A row in the file is two tokens parted by a space, so a space inside a name becomes | and an
// empty field becomes a lone |. Without that, later fields would shift into the wrong place.
TEST(MemWatchRow, EscapeAndUnescape) {
  char empty[kWatchNameSize] = "";
  EscapeWatchRow(empty, sizeof(empty));
  EXPECT_STREQ(empty, "|");
  char words[kWatchNameSize] = "lives left";
  EscapeWatchRow(words, sizeof(words));
  EXPECT_STREQ(words, "lives|left");
  UnescapeWatchRow(words);
  EXPECT_STREQ(words, "lives left");
}

TEST(MemWatchFile, WritesTwentyFourRowsAndReadsThemBack) {
  ClearRows();
  std::strcpy(WatchAddressTexts[0], "x07F0");
  std::strcpy(WatchNameTexts[0], "lives left");
  std::strcpy(WatchNameTexts[1], "a b");
  std::strcpy(WatchAddressTexts[23], "!0010");
  std::string path = ListPath("watch.txt");
  ASSERT_EQ(WriteMemWatchList(path.c_str()), 1);
  std::string text = ReadAll(path);
  std::erase(text, '\r');  // a text file: Windows ends its lines with CR LF
  std::string expected = "x07F0 lives|left\n| a|b\n";
  for (int row = 2; row < 23; row++) expected += "| |\n";
  expected += "!0010 |\n";
  EXPECT_EQ(text, expected);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // Emptied first, so the texts checked below can only have come from the file.
  ClearRows();
  ASSERT_EQ(ReadMemWatchList(path.c_str()), 1);
  EXPECT_STREQ(WatchAddressTexts[0], "x07F0");
  EXPECT_STREQ(WatchNameTexts[0], "lives left");
  EXPECT_STREQ(WatchAddressTexts[1], "");
  EXPECT_STREQ(WatchNameTexts[1], "a b");
  EXPECT_STREQ(WatchAddressTexts[23], "!0010");
  EXPECT_STREQ(WatchNameTexts[23], "");
}

TEST(MemWatchFile, FailedWriteKeepsTheOldFile) {
  // A directory where the temporary file would go: nothing can be created there.
  std::string path = ListPath("blocked.txt");
  WriteAll(path, "old");
  // The inner directory keeps the blocking one from being removed as if it were empty.
  std::filesystem::create_directories(path + ".tmp/inside");
  EXPECT_EQ(WriteMemWatchList(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path), "old");
}

TEST(MemWatchFile, HostileFilesStayInsideTheRows) {
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"long tokens", std::string(5000, 'A') + " " + std::string(70000, 'b') + "\n12 name\n"},
      {"NUL bytes", std::string("x0") + '\0' + "10 na" + '\0' + "me\n"},
      {"short file", "0010 one\n"},
      {"empty file", ""},
      {"binary", std::string("\xff\xfe\x01\x80 \x7f|") + '\0' + "\r\r\n\t\t|||| "},
  };
  for (const Case& c : cases) {
    std::string path = ListPath("hostile.txt");
    WriteAll(path, c.data);
    // The fields are filled without any terminator, so a row the reader skipped, even for an empty
    // file, would fail the length checks below.
    std::memset(WatchAddressTexts, 'Z', sizeof(WatchAddressTexts));
    std::memset(WatchNameTexts, 'Z', sizeof(WatchNameTexts));
    ASSERT_EQ(ReadMemWatchList(path.c_str()), 1) << c.what;
    for (int row = 0; row < kWatchRows; row++) {
      EXPECT_LT(std::strlen(WatchAddressTexts[row]), size_t(kWatchAddressSize)) << c.what;
      EXPECT_LT(std::strlen(WatchNameTexts[row]), size_t(kWatchNameSize)) << c.what;
    }
  }
  // The long tokens were cut to the fields, and the next row still starts at the next token.
  WriteAll(ListPath("long.txt"), cases[0].data);
  // Read again because the loop left the rows of its last case in place.
  ASSERT_EQ(ReadMemWatchList(ListPath("long.txt").c_str()), 1);
  EXPECT_EQ(std::string(WatchAddressTexts[0]), std::string(15, 'A'));
  EXPECT_EQ(std::string(WatchNameTexts[0]), std::string(23, 'b'));
  EXPECT_STREQ(WatchAddressTexts[1], "12");
  EXPECT_STREQ(WatchNameTexts[1], "name");
  // Rows past the end of the file come back empty instead of keeping old text.
  EXPECT_STREQ(WatchAddressTexts[2], "");
}

// A missing file returns 0 and leaves the rows alone, unlike an empty file, which returns 1 and
// clears them.
TEST(MemWatchFile, MissingFileReadsNothing) {
  ClearRows();
  std::strcpy(WatchAddressTexts[3], "0300");
  EXPECT_EQ(ReadMemWatchList(ListPath("no-such.txt").c_str()), 0);
  EXPECT_STREQ(WatchAddressTexts[3], "0300");
}

}  // namespace
