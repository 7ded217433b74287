// The macro editor's data: the ".zma" file of every version (and files that are not one),
// the edits of the frame list and the texts of the list and the combo box.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/machine/helpers.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/tool_windows/macro_editor.h"
#include "support/driver_double.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the macro table on its way to disk and back, and the editing functions behind the editor
// window. The file tests work on the global Macros array: they build images in memory, load them
// directly or through a real file, and read the error boxes collected by the driver double. The
// edit tests work on local macros, though copy and paste share one global clipboard. Throughout, a
// macro's length is the index of its last frame, so length 0 still means one frame and 998 is the
// maximum.
std::string PathIn(const char* name) { return driver_double::BaseDir() + "/" + name; }

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes ReadAll(const std::string& path) {
  Bytes bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

// The asserts leave only this helper, not the test that called it. An empty vector skips the
// write, as its data pointer may be null.
void WriteAll(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

// A file of an older version: 100 records of recordSize bytes, macro i named "m<i>" with
// length i, shortcut i and frame word f of player p = 1000 p + f + i.
Bytes OldFile(uint8_t version) {
  // The frame words start at offset 42. Version 1 holds 2 x 256 of them, so 42 + 1024 + 2 bytes of
  // padding make 1068; version 0 holds one player, so 42 + 512 + 2 make 556.
  size_t recordSize = version == 1 ? 1068 : 556;
  Bytes file = {'Z', 'M', 'A', 0, version};
  for (int i = 0; i < kMacroCount; i++) {
    Bytes record(recordSize, 0);
    record[0] = uint8_t(i & 1);
    std::snprintf(reinterpret_cast<char*>(&record[1]), 32, "m%d", i);
    // The name ends at byte 32 and the shortcut starts at 36, which leaves three unused bytes
    // between them. The length follows at 40.
    StoreLe32(&record[36], uint32_t(i));
    record[40] = uint8_t(i);
    for (int p = 0; p < (version == 1 ? 2 : 1); p++)
      for (int f = 0; f < 256; f++) StoreLe16(&record[42 + 2 * (p * 256 + f)], uint16_t(1000 * p + f + i));
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

// Macros is global, so each test starts from a blank table and without error boxes left by the one
// before.
class MacroFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMacros();
    driver_double::Reset();
  }
};

TEST_F(MacroFile, Version2RoundTripsEveryFieldAndIsTheRecordsAsTheyLieInMemory) {
  // The fixed seed makes a failure repeatable. The values drawn below stay within the limits the
  // loader enforces, so nothing is adjusted on the way back.
  std::mt19937 random(7);
  for (Macro& m : Macros) {
    m.disabled = uint8_t(random() & 1);
    std::snprintf(m.name, sizeof(m.name), "macro %u", unsigned(random() % 1000));
    m.shortcut = int32_t(random() % 256);
    m.length = uint16_t(random() % 999);
    for (auto& player : m.frames)
      for (uint16_t& w : player) w = uint16_t(random() & 0x81FF);
  }
  std::vector<Macro> saved(Macros, Macros + kMacroCount);
  std::string path = PathIn("round.zma");
  ASSERT_EQ(WriteMacroFile(path.c_str()), 1);
  Bytes file = ReadAll(path);
  // A 5-byte header and 100 records of 4040 bytes: 42 bytes before the frames, 2 x 999 words of 2
  // bytes, and 2 bytes of padding.
  ASSERT_EQ(file.size(), 404005u);
  EXPECT_EQ(std::memcmp(file.data(), "ZMA\0\2", 5), 0);
  EXPECT_EQ(std::memcmp(file.data() + 5, Macros, sizeof(Macros)), 0);  // little-endian host
  ClearMacros();
  ASSERT_EQ(ReadMacroFile(path.c_str()), 1);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  EXPECT_EQ(std::memcmp(Macros, saved.data(), sizeof(Macros)), 0);
}

TEST_F(MacroFile, OlderVersionsLoadTheirFieldsAndLeaveTheRestBlank) {
  for (uint8_t version : {uint8_t(1), uint8_t(0)}) {
    SCOPED_TRACE(int(version));
    // Older files hold 256 words per player, so word 500 is not in them. A load that only copied
    // what the file has would leave this value behind.
    Macros[5].frames[0][500] = 0xFF;  // cleared by the load
    ASSERT_EQ(LoadMacroFileBytes(OldFile(version).data(), OldFile(version).size()), MACRO_FILE_OK);
    for (int i : {0, 5, 99}) {
      const Macro& m = Macros[i];
      EXPECT_EQ(m.disabled, i & 1);
      EXPECT_EQ(std::string(m.name), "m" + std::to_string(i));
      EXPECT_EQ(m.shortcut, i);
      EXPECT_EQ(m.length, i);
      EXPECT_EQ(m.frames[0][0], i);
      EXPECT_EQ(m.frames[0][255], 255 + i);
      EXPECT_EQ(m.frames[0][256], 0);
      EXPECT_EQ(m.frames[0][500], 0);
      // Version 0 has no second player, so those words must come out as zero.
      EXPECT_EQ(m.frames[1][10], version == 1 ? 1010 + i : 0);
      EXPECT_EQ(m.frames[1][256], 0);
    }
  }
}

TEST_F(MacroFile, FilesThatAreNotMacroFilesChangeNothing) {
  std::snprintf(Macros[0].name, sizeof(Macros[0].name), "kept");
  Bytes good(kMacroFileSize);
  StoreMacroFileBytes(good.data());
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t result;
    const char* message;
  };
  Bytes badMagic = good;
  badMagic[3] = ' ';
  Bytes badVersion = good;
  badVersion[4] = 3;
  // One byte short is enough to refuse the file. A truncated file gets the same result as a wrong
  // magic, not one of its own.
  Bytes shortV2(good.begin(), good.end() - 1);
  Bytes v1 = OldFile(1);
  Bytes shortV1(v1.begin(), v1.end() - 1);
  const Case cases[] = {
      {"empty", {}, MACRO_FILE_BAD_MAGIC, "File format not recognized."},
      {"magic only", {'Z', 'M', 'A', 0}, MACRO_FILE_BAD_MAGIC, "File format not recognized."},
      {"wrong magic", badMagic, MACRO_FILE_BAD_MAGIC, "File format not recognized."},
      {"version 3", badVersion, MACRO_FILE_BAD_VERSION, "File version not supported."},
      {"version 2 cut short", shortV2, MACRO_FILE_BAD_MAGIC, "File format not recognized."},
      {"version 1 cut short", shortV1, MACRO_FILE_BAD_MAGIC, "File format not recognized."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the marker back, so that each case shows by itself that a refused load leaves the table
    // alone.
    std::snprintf(Macros[0].name, sizeof(Macros[0].name), "kept");
    EXPECT_EQ(LoadMacroFileBytes(c.bytes.data(), c.bytes.size()), c.result);
    EXPECT_STREQ(Macros[0].name, "kept");
    std::string path = PathIn("hostile.zma");
    WriteAll(path, c.bytes);
    driver_double::Reset();
    // An unsupported version returns 1 although nothing was loaded; the other refusals return 0.
    // The return value alone does not say that macros were read.
    EXPECT_EQ(ReadMacroFile(path.c_str()), c.result == MACRO_FILE_BAD_VERSION ? 1 : 0);
    ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
    EXPECT_EQ(driver_double::ErrorBoxes[0], c.message);
    EXPECT_STREQ(Macros[0].name, "kept");
  }
  driver_double::Reset();
  EXPECT_EQ(ReadMacroFile(PathIn("missing.zma").c_str()), 0);
  EXPECT_EQ(driver_double::ErrorBoxes, std::vector<std::string>{"Could not open file for reading."});
}

TEST_F(MacroFile, LoadedFieldsAreBroughtIntoRange) {
  // Every field is at its extreme: a name without a terminator, a length of 65535 and a shortcut
  // of -1. The name is cut to 31 characters and the length to 998.
  Bytes file(kMacroFileSize, 0xFF);
  std::memcpy(file.data(), "ZMA\0\2", 5);
  ASSERT_EQ(LoadMacroFileBytes(file.data(), file.size()), MACRO_FILE_OK);
  EXPECT_EQ(std::strlen(Macros[0].name), 31u);
  EXPECT_EQ(Macros[0].length, 998);
  EXPECT_EQ(Macros[0].shortcut, 0);  // -1 is no scan code
  // The shortcut of the first record: 5 header bytes plus offset 36. 300 is positive but beyond
  // the key codes, so it also becomes 0.
  StoreLe32(&file[5 + 36], 300);
  ASSERT_EQ(LoadMacroFileBytes(file.data(), file.size()), MACRO_FILE_OK);
  EXPECT_EQ(Macros[0].shortcut, 0);
  StoreLe32(&file[5 + 36], 0x1C);
  ASSERT_EQ(LoadMacroFileBytes(file.data(), file.size()), MACRO_FILE_OK);
  EXPECT_EQ(Macros[0].shortcut, 0x1C);
}

// Mutants of valid files of every version (bytes flipped, cut, grown): a load either leaves
// the macros as they were or leaves them in range.
TEST_F(MacroFile, MutatedFilesLoadSafely) {
  Bytes v2(kMacroFileSize);
  StoreMacroFileBytes(v2.data());
  const Bytes seeds[] = {OldFile(0), OldFile(1), v2};
  std::mt19937 random(0x5A4D41);
  for (int i = 0; i < 3000; i++) {
    // Of every ten rounds one uses the large version 2 image, five use version 0 and four version
    // 1.
    const Bytes& seed = seeds[i % 10 == 9 ? 2 : i % 2];
    Bytes mutant = seed;
    int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; e++) {
      size_t at = random() % mutant.size();
      switch (random() % 4) {
        case 0:
          mutant[at] = uint8_t(random());
          break;
        case 1:
          // Aims at the five header bytes, which a random position would seldom hit. If at is 5 or
          // more, the file has at least six bytes, so any header index is valid.
          mutant[at < 5 ? at : random() % 5] ^= uint8_t(1u << (random() % 8));
          break;
        case 2:
          mutant.resize(at);
          break;
        case 3:
          mutant.insert(mutant.begin() + long(at), uint8_t(random()));
          break;
      }
      // A cut at position 0 leaves nothing, and the next round would take a remainder by zero.
      if (mutant.empty()) break;
    }
    // The result is ignored because both outcomes are allowed. The table is not cleared between
    // mutants, so after a refused load the checks see what earlier loads left.
    LoadMacroFileBytes(mutant.data(), mutant.size());
    for (const Macro& m : Macros) {
      ASSERT_LE(m.length, 998) << "mutant " << i;
      ASSERT_EQ(m.name[31], '\0') << "mutant " << i;
      ASSERT_TRUE(m.shortcut >= 0 && m.shortcut < int32_t(kKeyCodeCount)) << "mutant " << i;
    }
  }
}

TEST_F(MacroFile, AFailedSaveLeavesTheOldFile) {
  std::string path = PathIn("kept.zma");
  ASSERT_EQ(WriteMacroFile(path.c_str()), 1);
  Bytes before = ReadAll(path);
  // A directory of that name makes opening the temporary file fail, which shows that the save goes
  // there before it touches the real file.
  std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be made
  // Memory now differs from the file, so a save that got through would show in the comparison.
  Macros[0].length = 5;
  EXPECT_EQ(WriteMacroFile(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path), before);
  std::filesystem::remove(path + ".tmp");
}

// ---- Edits -----------------------------------------------------------------------------------

// A macro of the given length whose player-1 word f is f + 1 (so moves show).
Macro Numbered(int length) {
  Macro m = {};
  m.length = uint16_t(length);
  // The bound is inclusive because length is the last index: Numbered(4) has five frames holding 1
  // to 5.
  for (int f = 0; f <= length; f++) m.frames[0][f] = uint16_t(f + 1);
  return m;
}

TEST(MacroEdits, InsertGrowsUntil998ThenDropsTheLastWord) {
  struct Case {
    int length, cursor, newLength;
  };
  // One below the limit, at the limit, with the cursor on the very last frame, and the smallest
  // macro.
  for (Case c : {Case{997, 10, 998}, Case{998, 10, 998}, Case{998, 998, 998}, Case{0, 0, 1}}) {
    SCOPED_TRACE(c.length);
    Macro m = Numbered(c.length);
    InsertMacroFrame(&m, 0, c.cursor);
    EXPECT_EQ(m.length, c.newLength);
    EXPECT_EQ(m.frames[0][c.cursor], 0);
    if (c.cursor > 0) {
      EXPECT_EQ(m.frames[0][c.cursor - 1], c.cursor);
    }
    // At cursor 998 there is no following word to look at. Elsewhere the old word of the cursor
    // frame, cursor + 1, has moved up by one.
    if (c.cursor < 998) {
      EXPECT_EQ(m.frames[0][c.cursor + 1], c.cursor + 1);
    }
    // 997 grows and keeps its last word; 998 loses it.
    EXPECT_EQ(m.frames[0][m.length], c.length == 998 ? (c.cursor == 998 ? 0 : 998) : c.length + 1);
    EXPECT_EQ(m.frames[1][c.cursor], 0);
  }
}

TEST(MacroEdits, CutRemovesTheSelectedFramesOrClearsWhenAllAreSelected) {
  Macro m = Numbered(4);
  // Given out of order on purpose. The copy keeps this order, giving 4 and 2, while the deletion
  // must still remove frames 1 and 3 and leave 1, 3, 5.
  int32_t some[] = {3, 1};
  CopyMacroFrames(m, 0, some, 2);
  ASSERT_EQ(MacroClipboardCount, 2);
  EXPECT_EQ(MacroClipboard[0], 4);  // selection order
  EXPECT_EQ(MacroClipboard[1], 2);
  DeleteMacroFrames(&m, 0, some, 2);
  EXPECT_EQ(m.length, 2);
  EXPECT_EQ(m.frames[0][0], 1);
  EXPECT_EQ(m.frames[0][1], 3);
  EXPECT_EQ(m.frames[0][2], 5);
  // The slot freed by closing the gap is zeroed and does not keep its old word.
  EXPECT_EQ(m.frames[0][3], 0);

  Macro allButOne = Numbered(4);
  // Four of the five frames. One remains, and that is what length 0 stands for.
  int32_t four[] = {0, 1, 2, 3};
  DeleteMacroFrames(&allButOne, 0, four, 4);
  EXPECT_EQ(allButOne.length, 0);
  EXPECT_EQ(allButOne.frames[0][0], 5);  // the frame not selected stays

  Macro all = Numbered(4);
  all.frames[1][2] = 7;
  // With all five selected no frame would be left, which a length cannot express. The result is a
  // single blank frame.
  int32_t five[] = {0, 1, 2, 3, 4};
  DeleteMacroFrames(&all, 0, five, 5);
  EXPECT_EQ(all.length, 0);
  for (int f = 0; f <= 4; f++) EXPECT_EQ(all.frames[0][f], 0);
  EXPECT_EQ(all.frames[1][2], 7);  // only the edited player's words
}

TEST(MacroEdits, PasteNear998LosesWhatIsPushedPastTheEnd) {
  // Frames 0 to 996 with words 1 to 997. Three words pasted at 995 take 995 to 997, so the old
  // word 996 lands on 998 and the last two have no room.
  Macro m = Numbered(996);
  MacroClipboardCount = 3;
  MacroClipboard[0] = 0xA1;
  MacroClipboard[1] = 0xA2;
  MacroClipboard[2] = 0xA3;
  PasteMacroFrames(&m, 0, 995);
  EXPECT_EQ(m.length, 998);
  EXPECT_EQ(m.frames[0][994], 995);
  EXPECT_EQ(m.frames[0][995], 0xA1);
  EXPECT_EQ(m.frames[0][997], 0xA3);
  EXPECT_EQ(m.frames[0][998], 996);  // old frame 995; 996 and 997 fell off

  PasteMacroFrames(&m, 0, 997);  // only two of three fit
  EXPECT_EQ(m.length, 998);
  EXPECT_EQ(m.frames[0][997], 0xA1);
  EXPECT_EQ(m.frames[0][998], 0xA2);

  // The clipboard still holds its three words after two pastes. The length grows from 2 to 5, and
  // the old words 2 and 3 move behind the pasted ones.
  Macro small = Numbered(2);
  PasteMacroFrames(&small, 0, 1);
  EXPECT_EQ(small.length, 5);
  const uint16_t expected[] = {1, 0xA1, 0xA2, 0xA3, 2, 3};
  for (int f = 0; f < 6; f++) EXPECT_EQ(small.frames[0][f], expected[f]) << f;
}

TEST(MacroEdits, ClearAndClearAll) {
  Macro m = Numbered(5);
  m.frames[1][2] = 9;
  int32_t sel[] = {2, 4};
  // Clearing blanks the selected words in place: nothing moves, the length stays, and the other
  // player is untouched.
  ClearMacroFrames(&m, 0, sel, 2);
  EXPECT_EQ(m.frames[0][2], 0);
  EXPECT_EQ(m.frames[0][4], 0);
  EXPECT_EQ(m.frames[0][3], 4);
  EXPECT_EQ(m.frames[1][2], 9);
  EXPECT_EQ(m.length, 5);
  // Unlike clearing a selection, this drops the length to 0 and wipes both players.
  ClearAllMacroFrames(&m);
  EXPECT_EQ(m.length, 0);
  EXPECT_EQ(m.frames[0][3], 0);
  EXPECT_EQ(m.frames[1][2], 0);
}

TEST(MacroEdits, ButtonBoxSetsOrFlipsEverySelectedFrame) {
  Macro m = {};
  m.length = 3;
  m.frames[0][1] = 0x01;
  int32_t sel[] = {0, 1};
  ApplyMacroButton(&m, 0, sel, 2, 0, 1);
  EXPECT_EQ(m.frames[0][0], 0x01);
  EXPECT_EQ(m.frames[0][1], 0x01);
  m.frames[0][0] = 0;
  // A last argument of 1 sets the button in every selected frame; 0 flips it in each frame
  // separately, so 0 becomes 1 and 1 becomes 0.
  ApplyMacroButton(&m, 0, sel, 2, 0, 0);
  EXPECT_EQ(m.frames[0][0], 0x01);
  EXPECT_EQ(m.frames[0][1], 0x00);
  ApplyMacroButton(&m, 1, sel, 2, 8, 1);
  EXPECT_EQ(m.frames[1][0], 0x100);
}

TEST(MacroEdits, LengthFieldTextIsTheFrameCount) {
  struct Case {
    const char* text;
    int length;
  };
  // The user types a count while the macro stores the last index, so "25" gives 24. Text that is
  // not a count from 1 to 999 gives the maximum, 998, including the empty text.
  for (Case c : {Case{"1", 0}, Case{"25", 24}, Case{"999", 998}, Case{"0", 998}, Case{"", 998},
                 Case{"12345", 998}, Case{"5000", 998}, Case{"-5", 998}}) {
    Macro m = {};
    SetMacroLengthFromText(&m, c.text);
    EXPECT_EQ(m.length, c.length) << c.text;
  }
}

// ---- Texts -----------------------------------------------------------------------------------

TEST(MacroTexts, FrameLinesAndComboItems) {
  Macro m = {};
  // Bits 0 to 8 each have their own column, and a button that is not pressed leaves a space. 0x81
  // below has bits 0 and 7, hence A and >. The line number is the frame index plus one.
  m.frames[0][0] = 0x1FF;
  m.frames[0][11] = 0x81;
  m.frames[1][0] = 0x10;
  char line[32];
  FormatMacroFrameLine(m, 0, 0, line, sizeof(line));
  EXPECT_STREQ(line, "001: ABsS^v<> R");
  FormatMacroFrameLine(m, 0, 11, line, sizeof(line));
  EXPECT_STREQ(line, "012: A      >  ");
  FormatMacroFrameLine(m, 1, 0, line, sizeof(line));
  EXPECT_STREQ(line, "001:     ^     ");

  ClearMacros();
  // These tests have no fixture, so the hook is saved here and put back at the end.
  auto* lookup = KeyNameLookup;
  KeyNameLookup = [](uint32_t code, char* out, uint32_t size) -> int32_t {
    if (code != 0x1E) return 0;
    std::snprintf(out, size, "A");
    return 1;
  };
  char item[96];
  FormatMacroComboItem(0, item, sizeof(item));
  EXPECT_STREQ(item, "1:  ");
  std::snprintf(Macros[41].name, sizeof(Macros[41].name), "jump");
  Macros[41].shortcut = 0x1E;
  FormatMacroComboItem(41, item, sizeof(item));
  EXPECT_STREQ(item, "42: jump <A>");
  // The lookup has no name for 0x59, so its decimal code 89 is shown. A disabled macro has its
  // whole item in parentheses.
  Macros[41].shortcut = 0x59;
  Macros[41].disabled = 1;
  FormatMacroComboItem(41, item, sizeof(item));
  EXPECT_STREQ(item, "(42: jump <KB: 89>)");
  FormatMacroShortcutLabel(0, item, sizeof(item));
  EXPECT_STREQ(item, "not assigned");
  FormatMacroShortcutLabel(0x1E, item, sizeof(item));
  EXPECT_STREQ(item, "A");
  KeyNameLookup = lookup;
  ClearMacros();
}

}  // namespace
