// The controller registers: serial gamepad reads with and without the four-player
// signature, the strobe edge, peeks, open-bus bits and the state records.
#include <cstring>
#include <string>

#include "core/machine/driver.h"
#include "core/states/state_var.h"
#include "input_fixture.h"

namespace {

using Ports = InputTest;

// Lists the bits in the order a pad shifts them out, lowest first: 0x81 gives 1, 0, 0, 0, 0, 0, 0,
// 1.
std::vector<int> Bits(uint8_t byte) {
  std::vector<int> out;
  for (int i = 0; i < 8; i++) out.push_back((byte >> i) & 1);
  return out;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// With the four-player signature on, a port sends its own pad, then the pad two numbers higher,
// then eight signature bits, then zeros. With it off, ones follow the first eight reads.
TEST_F(Ports, SerialReadsOfTheGamepad) {
  uint32_t buffer = 0;
  SetPortDevice(0, PORT_GAMEPAD, &buffer, 0);
  SetPortDevice(1, PORT_GAMEPAD, &buffer, 0);
  const uint8_t pads[4] = {0x81, 0x5A, 0x3C, 0xC3};
  const std::vector<int> zeros8(8, 0);
  const std::vector<int> ones(8, 1);
  struct Case {
    int port;
    int disabled;
    std::vector<int> expected;  // the first 32 reads
  } cases[] = {
      {0, 0, Concat({Bits(pads[0]), Bits(pads[2]), {0, 0, 0, 1, 0, 0, 0, 0}, zeros8})},
      {1, 0, Concat({Bits(pads[1]), Bits(pads[3]), {0, 0, 1, 0, 0, 0, 0, 0}, zeros8})},
      {0, 1, Concat({Bits(pads[0]), ones, ones, ones})},
      {1, 1, Concat({Bits(pads[1]), ones, ones, ones})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("port " + std::to_string(c.port) + " four-score disabled " + std::to_string(c.disabled));
    // The pad bytes are set directly and ReadControllers is not called, so the zero front-end
    // buffer plays no part.
    std::memcpy(JoypadBytes, pads, 4);
    DisableFourScore(c.disabled);
    // Port 0 has already been read 32 times when its second case starts; without the strobe that
    // case would begin at read 32.
    Strobe();
    EXPECT_EQ(Reads(c.port, 32, 0x01), c.expected);
  }
}

TEST_F(Ports, CounterWrapsAfter256ReadsAndPeeksDoNotAdvance) {
  uint32_t buffer = 0;
  SetPortDevice(0, PORT_GAMEPAD, &buffer, 0);
  JoypadBytes[0] = 0x01;  // A: only the first read of each pass is 1 (bar the signature)
  Strobe();
  {
    // The scope ends before the counted reads below, which have to advance the counter again.
    PeekScope peek;
    for (int i = 0; i < 5; i++) EXPECT_EQ(ReadJoyPort(0x4016) & 1, 1);
  }
  EXPECT_EQ(PadReadCounters[0], 0);
  auto first = Reads(0, 256, 0x01);
  EXPECT_EQ(first[0], 1);
  // Read 19 is the signature bit of port 0: 16 pad reads come first, then the fourth signature
  // bit.
  EXPECT_EQ(first[19], 1);
  EXPECT_EQ(PadReadCounters[0], 0);
  // No strobe comes between the passes, so only the counter's wrap from 255 to 0 can make them
  // equal.
  EXPECT_EQ(Reads(0, 256, 0x01), first);
}

TEST_F(Ports, StrobeRestartsOnlyOnTheFallingEdge) {
  uint32_t buffer = 0;
  SetPortDevice(0, PORT_GAMEPAD, &buffer, 0);
  JoypadBytes[0] = 0x01;
  Strobe();
  EXPECT_EQ(Reads(0, 3, 1), (std::vector<int>{1, 0, 0}));
  WriteJoyStrobe(0x4016, 1);
  WriteJoyStrobe(0x4016, 1);
  // Two writes of 1 leave the counter at 3, so the next read returns bit 3 of the pad, which is 0.
  // Only the following write of 0 restarts at bit 0.
  EXPECT_EQ(PadReadCounters[0], 3);
  EXPECT_EQ(Reads(0, 1, 1), (std::vector<int>{0}));
  WriteJoyStrobe(0x4016, 0);
  EXPECT_EQ(PadReadCounters[0], 0);
  EXPECT_EQ(Reads(0, 1, 1), (std::vector<int>{1}));
  // A 0 after a 0 is no edge either.
  WriteJoyStrobe(0x4016, 0);
  EXPECT_EQ(PadReadCounters[0], 1);
}

TEST_F(Ports, UpperBitsComeFromTheDataBus) {
  uint32_t buffer = 0;
  SetPortDevice(0, PORT_GAMEPAD, &buffer, 0);
  JoypadBytes[0] = 0x01;
  Strobe();
  Cpu.dataBus = 0x40;
  EXPECT_EQ(ReadJoyPort(0x4016), 0x41);
  Cpu.dataBus = 0xFF;
  // This is the second read, so the serial bit is 0, and of the bus value 0xFF only bits 6 and 7
  // come through.
  EXPECT_EQ(ReadJoyPort(0x4016), 0xC0);
  // Nothing attached: only the bus.
  EXPECT_EQ(ReadJoyPort(0x4017), 0xC0);
}

TEST_F(Ports, FamicomFourPlayerAdapterPutsPads3And4OnBit1) {
  uint32_t buffer = 0;
  SetPortDevice(0, PORT_GAMEPAD, &buffer, 0);
  SetPortDevice(1, PORT_GAMEPAD, &buffer, 0);
  SetExpansionDevice(EXP_4PLAYER, nullptr, 0);
  const uint8_t pads[4] = {0xFF, 0x00, 0x96, 0x0F};
  std::memcpy(JoypadBytes, pads, 4);
  Strobe();
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(i);
    int p0 = ReadJoyPort(0x4016), p1 = ReadJoyPort(0x4017);
    // Pad 3 is on bit 1 from the first read; once its eight bits are out, the line stays at 1.
    EXPECT_EQ((p0 >> 1) & 1, i < 8 ? (pads[2] >> i) & 1 : 1);
    EXPECT_EQ((p1 >> 1) & 1, i < 8 ? (pads[3] >> i) & 1 : 1);
    // Bit 0 still carries the four-player sequence: pad 1 is all ones, then reads 8 and 9 give
    // bits 0 and 1 of pad 3, which are 0 and 1 for 0x96.
    EXPECT_EQ(p0 & 1, i < 8 ? 1 : (pads[2] >> (i - 8)) & 1);
  }
}

TEST_F(Ports, PowerOnInstallsTheHandlersAndClearsTheCounters) {
  ResetHandlerTables();
  uint32_t buffer = 0;
  SetPortDevice(0, PORT_GAMEPAD, &buffer, 0);
  // Nonzero values go in first, so the zeros checked below can only come from InputPower.
  PadReadCounters[0] = 7;
  JoypadBytes[0] = 0xFF;
  LastStrobe = 1;
  InputPower();
  EXPECT_EQ(ReadHandlers[0x4016], ReadJoyPort);
  EXPECT_EQ(ReadHandlers[0x4017], ReadJoyPort);
  EXPECT_EQ(WriteHandlers[0x4016], WriteJoyStrobe);
  EXPECT_EQ(PadReadCounters[0], 0);
  EXPECT_EQ(JoypadBytes[0], 0);
  EXPECT_EQ(LastStrobe, 0);
  // The fixture's Clear leaves the handler tables alone, so the test empties them itself.
  ResetHandlerTables();
}

TEST_F(Ports, MacroInputSkipsPortsWithoutABuffer) {
  SetPortDevice(0, PORT_GAMEPAD, nullptr, 0);  // attached, but the front end gave no buffer
  SetPortDevice(1, PORT_GAMEPAD, nullptr, 0);
  MacroInputReady = 1;
  MacroInputPad1 = 0xFF;
  MacroInputPad2 = 0xFF;
  // The request is used up even though neither port has a buffer to take the buttons.
  ApplyMacroInput();
  EXPECT_EQ(MacroInputReady, 0);
  // Clear does not reset the macro pads, so they are zeroed here to keep 0xFF out of later tests.
  MacroInputPad1 = MacroInputPad2 = 0;
}

TEST_F(Ports, StateRecordsInTheirFixedOrder) {
  const StateVar* t = InputStateTable;
  ASSERT_NE(t[0].pointer, nullptr);
  EXPECT_STREQ(t[0].tag, "JYRB");
  EXPECT_EQ(t[0].pointer, PadReadCounters);
  EXPECT_EQ(t[0].size, 2u);
  EXPECT_STREQ(t[1].tag, "JOYS");
  EXPECT_EQ(t[1].pointer, JoypadBytes);
  EXPECT_EQ(t[1].size, 4u);
  EXPECT_STREQ(t[2].tag, "LSTS");
  EXPECT_EQ(t[2].pointer, &LastStrobe);
  EXPECT_EQ(t[2].size, 1u);
  // A null pointer ends the table, so a record added after LSTS fails here.
  EXPECT_EQ(t[3].pointer, nullptr);
}

}  // namespace
