// The text cheat console driven by scripted input: adding, listing, toggling, modifying and
// deleting cheats, the pager, the search steps, codes, and entries that are refused.
#include "drivers/common/tool_windows/cheat_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cheats/cheats.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"

namespace {

struct Script {
  std::vector<std::string> lines;
  size_t next = 0;
  std::string output;
};

int ReadScripted(char* buffer, uint32_t size, void* user) {
  auto* script = static_cast<Script*>(user);
  if (script->next >= script->lines.size()) return 0;
  const std::string& line = script->lines[script->next++];
  const size_t length = line.size() < size - 1 ? line.size() : size - 1;
  line.copy(buffer, length);
  buffer[length] = 0;
  return 1;
}

void WriteScripted(const char* text, void* user) { static_cast<Script*>(user)->output += text; }

struct Row {
  std::string name;
  uint32_t address;
  int value, compare, enabled, type;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  ListCheats(
      [](char* name, uint32_t address, uint8_t value, int32_t compare, int32_t enabled, int32_t type,
         void* user) {
        static_cast<std::vector<Row>*>(user)->push_back({name, address, value, compare, enabled, type});
        return 1;
      },
      &rows);
  return rows;
}

class CheatConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    CloseGame();
    FlushCheats(nullptr, 1);
    ClearCheatPageMap();
    RegisterCheatRam(2, 0x0000, RAM);
    for (int i = 0; i < 0x800; i++) RAM[i] = 0;
    ResetCheatConsole();
    driver_double::Reset();
  }
  void TearDown() override {
    SetCheatConsoleIo(nullptr);
    FlushCheats(nullptr, 1);
    ClearCheatPageMap();
  }
  // Runs the console's top menu over the lines; the input ends after the last one.
  std::string Run(std::vector<std::string> lines) {
    script_ = Script{std::move(lines), 0, {}};
    CheatConsoleIo io = {ReadScripted, WriteScripted, &script_};
    SetCheatConsoleIo(&io);
    RunCheatConsole();
    return script_.output;
  }
  Script script_;
};

TEST_F(CheatConsole, AddsACheatAndListsIt) {
  const std::string out = Run({"2", "1", "Lives", "$07a0", "9", "y", "x", "1", "", "x"});
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].name, "Lives");
  EXPECT_EQ(Rows()[0].address, 0x07A0u);
  EXPECT_EQ(Rows()[0].value, 9);
  EXPECT_EQ(Rows()[0].compare, -1);
  EXPECT_EQ(Rows()[0].type, 0);
  EXPECT_NE(out.find("Add cheat \"Lives\" for address $07a0 with value 009?"), std::string::npos);
  EXPECT_NE(out.find("Cheat added."), std::string::npos);
  EXPECT_NE(out.find(" 1) *   $07a0:009     - Lives\n"), std::string::npos);
}

TEST_F(CheatConsole, AddingIsRefusedByDefault) {
  Run({"2", "1", "Lives", "07a0", "9", "", "x", "x"});
  EXPECT_TRUE(Rows().empty());
}

TEST_F(CheatConsole, ListLinesShowCompareAndReadSubstitute) {
  AddCheat("With compare", 0x8123, 5, 7, 1);
  AddCheat("Plain", 0x0300, 200, -1, 1);
  ToggleCheat(1);
  const std::string out = Run({"1", "", "x"});
  EXPECT_NE(out.find(" 1) * S $8123:005:007 - With compare\n"), std::string::npos);
  EXPECT_NE(out.find(" 2)   S $0300:200     - Plain\n"), std::string::npos);
}

TEST_F(CheatConsole, ToggleModifyAndDeleteTheChosenCheat) {
  AddCheat("A", 0x10, 1, -1, 0);
  AddCheat("B", 0x20, 2, -1, 0);
  std::string out = Run({"1", "2", "t", "x"});
  EXPECT_NE(out.find("Cheat 2 disabled.\n"), std::string::npos);
  EXPECT_EQ(Rows()[1].enabled, 0);

  // Modify: an empty line keeps each field.
  Run({"1", "1", "m", "Renamed", "", "77", "12", "1", "n", "x"});
  EXPECT_EQ(Rows()[0].name, "Renamed");
  EXPECT_EQ(Rows()[0].address, 0x10u);
  EXPECT_EQ(Rows()[0].value, 77);
  EXPECT_EQ(Rows()[0].compare, 12);
  EXPECT_EQ(Rows()[0].type, 1);
  EXPECT_EQ(Rows()[0].enabled, 0);
  // A compare past a byte is refused: the engine would keep only its low byte.
  out = Run({"1", "1", "m", "", "", "", "999", "", "", "x"});
  EXPECT_NE(out.find("Invalid compare value (0-255, or -1 for none); keeping 12."), std::string::npos);
  EXPECT_EQ(Rows()[0].name, "Renamed");
  EXPECT_EQ(Rows()[0].value, 77);
  EXPECT_EQ(Rows()[0].compare, 12);

  out = Run({"1", "1", "D", "x"});
  EXPECT_NE(out.find("Cheat has been deleted."), std::string::npos);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].name, "B");
}

TEST_F(CheatConsole, SeventeenthCheatAsksMidListAndAChoiceThereSelects) {
  for (int i = 0; i < 17; i++) AddCheat(("C" + std::to_string(i)).c_str(), i, 0, -1, 0);
  const std::string out = Run({"1", "3", "t", "x"});
  EXPECT_NE(out.find("16) "), std::string::npos);
  EXPECT_NE(out.find(" <'Enter' to continue, (S)top, or enter a number.> "), std::string::npos);
  EXPECT_EQ(out.find("17) "), std::string::npos);  // stopped before the 17th
  EXPECT_EQ(Rows()[2].enabled, 0);
  // Enter goes on to a new page, whose first item is the 17th cheat.
  const std::string more = Run({"1", "", "1", "t", "x"});
  EXPECT_NE(more.find(" 1) *   $0010:000     - C16\n"), std::string::npos);
  EXPECT_EQ(Rows()[16].enabled, 0);
}

TEST_F(CheatConsole, SearchStepsNarrowTheResultsAndAResultBecomesACheat) {
  RAM[0x10] = 5;
  RAM[0x11] = 5;
  Run({"2", "2", "x", "x"});  // Reset Search
  RAM[0x10] = 3;
  // Do Search, filter 5 "Value decreased" asks for neither V1 nor V2.
  std::string out = Run({"2", "3", "5", "x", "x"});
  EXPECT_EQ(out.find("V1 ["), std::string::npos);
  EXPECT_EQ(out.find("V2 ["), std::string::npos);
  EXPECT_NE(out.find("Search completed."), std::string::npos);
  EXPECT_EQ(CountCheatSearchResults(), 1);
  // Show Results, choose the one, and add it with its address as the default.
  out = Run({"2", "6", "1", "Found", "", "99", "y", "x", "x"});
  EXPECT_NE(out.find(" 1 results:\n"), std::string::npos);
  EXPECT_NE(out.find(" 1) $0010:005:003\n"), std::string::npos);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].address, 0x10u);
  EXPECT_EQ(Rows()[0].value, 99);
  // Set Original to Current, then the default filter (the last one chosen): nothing has
  // decreased since, so everything is excluded until Unhide Excluded.
  out = Run({"2", "4", "3", "", "x", "x"});
  EXPECT_NE(out.find("Selection [5]> "), std::string::npos);
  EXPECT_EQ(CountCheatSearchResults(), 0);
  Run({"2", "5", "x", "x"});
  EXPECT_EQ(CountCheatSearchResults(), 0x800);
  // Mode 0 takes V1 (the original) and V2 (the current value).
  RAM[0x10] = 8;
  out = Run({"2", "3", "1", "3", "8", "x", "x"});
  EXPECT_NE(out.find("V1 [000]: "), std::string::npos);
  EXPECT_EQ(CountCheatSearchResults(), 1);
  Run({"2", "5", "3", "1", "", "9", "x", "x"});  // V1 keeps 3
  EXPECT_EQ(CountCheatSearchResults(), 0);
}

TEST_F(CheatConsole, CodesAreDecodedOrRefused) {
  std::string out = Run({"2", "7", "Genie", "SXIOPO", "y", "x", "x"});
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].type, 1);
  EXPECT_GE(Rows()[0].address, 0x8000u);
  out = Run({"2", "7", "Bad", "SXIOP", "y", "8", "Par", "00070509", "y", "x", "x"});
  EXPECT_NE(out.find("Invalid Game Genie code."), std::string::npos);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[1].name, "Par");
  EXPECT_EQ(Rows()[1].compare, -1);
}

TEST_F(CheatConsole, BadEntriesKeepTheDefaultAndSaySo) {
  struct Case {
    const char* address;
    const char* value;
    const char* message;
  } cases[] = {
      {"12345", "1", "Invalid address; keeping $0000."},
      {"$zz", "1", "Invalid address; keeping $0000."},
      {"10 20", "1", "Invalid address; keeping $0000."},
      {"10", "256", "Invalid value (0-255); keeping 000."},
      {"10", "-1", "Invalid value (0-255); keeping 000."},
      {"10", "4x", "Invalid value (0-255); keeping 000."},
  };
  for (const Case& c : cases) {
    FlushCheats(nullptr, 1);
    const std::string out = Run({"2", "1", "N", c.address, c.value, "y", "x", "x"});
    EXPECT_NE(out.find(c.message), std::string::npos) << c.address << " " << c.value;
    ASSERT_EQ(Rows().size(), 1u);
    if (std::string(c.message).find("address") != std::string::npos)
      EXPECT_EQ(Rows()[0].address, 0u);
    else
      EXPECT_EQ(Rows()[0].value, 0);
  }
  // An over-long name is cut at 256 characters, and the rest is not read as the next answer.
  FlushCheats(nullptr, 1);
  Run({"2", "1", std::string(300, 'n'), "0300", "1", "y", "x", "x"});
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].name.size(), 256u);
  EXPECT_EQ(Rows()[0].address, 0x300u);
}

TEST_F(CheatConsole, MenuPromptsAgainAndRejectsRowsOutOfRange) {
  const std::string out = Run({"", "0", "3", "2x", "d", "x"});
  EXPECT_EQ(out.find("Command> Command> "), 0u + out.find("Command> "));  // bare line: prompt again
  size_t invalid = 0;
  for (size_t at = out.find("Invalid command."); at != std::string::npos;
       at = out.find("Invalid command.", at + 1))
    invalid++;
  EXPECT_EQ(invalid, 3u);
  size_t menus = 0;
  for (size_t at = out.find("1) List Cheats"); at != std::string::npos;
       at = out.find("1) List Cheats", at + 1))
    menus++;
  EXPECT_EQ(menus, 2u);  // the first showing and "d"
  // The end of input leaves every menu.
  Run({"2", "1"});
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
