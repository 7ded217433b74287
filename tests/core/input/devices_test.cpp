// Serial protocols of the port and expansion devices, driven through the registers the way a
// game drives them.
#include <cstring>
#include <string>

#include "input_fixture.h"

namespace {

using Devices = InputTest;

// n reads of port 1 (0x4017), each shifted down by shift and masked to one bit.
std::vector<int> BitsOf4017(int n, int shift) {
  std::vector<int> out;
  for (int i = 0; i < n; i++) out.push_back((ReadJoyPort(0x4017) >> shift) & 1);
  return out;
}

TEST_F(Devices, PaddleSendsItsInvertedPositionMsbFirst) {
  struct Case {
    int32_t x;
    uint8_t value;
  } cases[] = {{0, 157}, {255, 13}, {120, uint8_t(~(72 + 98))}};
  int32_t pointer[3] = {0, 0, 0};
  SetPortDevice(0, PORT_ARKANOID, pointer, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    pointer[0] = c.x;
    pointer[2] = 1;
    ReadControllers();
    Strobe();
    for (int i = 0; i < 10; i++) {
      uint8_t r = ReadJoyPort(0x4016);
      EXPECT_EQ((r >> 4) & 1, i < 8 ? (c.value >> (7 - i)) & 1 : 1) << "read " << i;
      EXPECT_EQ((r >> 3) & 1, 1);  // the button
    }
  }
  // On the expansion port the position goes out on bit 1 of 0x4017, the button on 0x4016.
  SetExpansionDevice(EXP_ARKANOID, pointer, 0);
  pointer[0] = 0;
  ReadControllers();
  Strobe();
  EXPECT_EQ((ReadJoyPort(0x4016) >> 1) & 1, 1);
  EXPECT_EQ(BitsOf4017(9, 1), (std::vector<int>{1, 0, 0, 1, 1, 1, 0, 1, 1}));
}

TEST_F(Devices, PowerPadSideBReportsButton0AtPosition1) {
  uint32_t mat = 1;  // button 0
  SetPortDevice(1, PORT_POWERPADB, &mat, 0);
  ReadControllers();
  Strobe();
  std::vector<int> line3, line4;
  for (int i = 0; i < 10; i++) {
    uint8_t r = ReadJoyPort(0x4017);
    line3.push_back((r >> 3) & 1);
    line4.push_back((r >> 4) & 1);
  }
  EXPECT_EQ(line3, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(line4, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
}

// Steps the keyboard from row 0 to the row, then selects the column half.
void SelectKeyboardRow(int row, int half) {
  WriteJoyStrobe(0x4016, 5);  // strobe: row 0, keyboard enabled
  WriteJoyStrobe(0x4016, 4);
  for (int r = 0; r < row; r++) {
    WriteJoyStrobe(0x4016, 6);
    WriteJoyStrobe(0x4016, 4);  // bit 1 falls with the enable on: next row
  }
  WriteJoyStrobe(0x4016, half ? 6 : 4);
}

TEST_F(Devices, KeyboardKeyReadsAsAnInvertedBitAtItsRowAndColumn) {
  struct Case {
    int32_t type;
    int key;  // 1-based key number
    int row, half, bit;
  } cases[] = {
      {EXP_FKB, 36, 0, 0, 1},      {EXP_FKB, 67, 8, 1, 3},      {EXP_FKB, 1, 7, 0, 0},
      {EXP_SUBORKB, 94, 12, 1, 3}, {EXP_SUBORKB, 89, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " key " + std::to_string(c.key));
    uint8_t keys[96] = {};
    keys[c.key - 1] = 1;
    SetExpansionDevice(c.type, keys, 0);
    ReadControllers();
    SelectKeyboardRow(c.row, c.half);
    EXPECT_EQ(ReadJoyPort(0x4017) & 0x1E, 0x1E & ~(2 << c.bit));
    // The other half of the row and the next row show nothing pressed.
    SelectKeyboardRow(c.row, !c.half);
    EXPECT_EQ(ReadJoyPort(0x4017) & 0x1E, 0x1E);
    SelectKeyboardRow(c.row + 1, c.half);
    EXPECT_EQ(ReadJoyPort(0x4017) & 0x1E, 0x1E);
  }
}

TEST_F(Devices, OekaKidsSendsAnInverted18BitWordMsbFirst) {
  int32_t pen[3] = {128, 100, 1};
  SetExpansionDevice(EXP_OEKAKIDS, pen, 0);
  ReadControllers();
  // X = 128 x 240 / 256 + 8, Y = 100 x 256 / 240 - 12, flags 3 (touching, below the strip).
  const uint32_t expected = (128u << 10) | (94u << 2) | 3u;
  WriteJoyStrobe(0x4016, 0);  // latch
  WriteJoyStrobe(0x4016, 1);
  EXPECT_EQ(ReadJoyPort(0x4017) & 0x0C, 0x04);  // ready
  uint32_t word = 0;
  for (int i = 0; i < 18; i++) {
    WriteJoyStrobe(0x4016, 3);  // clock
    uint8_t r = ReadJoyPort(0x4017);
    word = (word << 1) | (((r >> 3) & 1) ^ 1);
    WriteJoyStrobe(0x4016, 1);
  }
  EXPECT_EQ(word, expected);
}

// 201 reads of bit 2 after a code is offered: one lead-in, then each byte framed.
std::string ReadBarcodeBytes(std::vector<int>* frame) {
  std::vector<int> bits = BitsOf4017(201, 2);
  EXPECT_EQ(bits[0], 1);
  std::string bytes;
  for (int b = 0; b < 20; b++) {
    const int* r = &bits[1 + b * 10];
    frame->push_back(r[0]);
    frame->push_back(r[9]);
    int value = 0;
    for (int i = 0; i < 8; i++) value |= (r[1 + i] ^ 1) << i;
    bytes.push_back(char(value));
  }
  return bytes;
}

TEST_F(Devices, BarcodeIsSentOnceAsTwentyFramedBytes) {
  uint8_t buffer[16] = {1};
  std::memcpy(buffer + 1, "4901234567890", 14);
  SetExpansionDevice(EXP_BARCODEWORLD, buffer, 0);
  ReadControllers();
  EXPECT_EQ(buffer[0], 0);
  std::vector<int> frame;
  EXPECT_EQ(ReadBarcodeBytes(&frame), std::string("4901234567890SUNSOFT", 20));
  for (size_t i = 0; i < frame.size(); i += 2) {
    EXPECT_EQ(frame[i], 1) << "start of byte " << i / 2;
    EXPECT_EQ(frame[i + 1], 0) << "stop of byte " << i / 2;
  }
  // Sent once: nothing more until byte 0 is set again.
  ReadControllers();
  EXPECT_EQ(BitsOf4017(30, 2), std::vector<int>(30, 0));
}

TEST_F(Devices, BarcodeCopyStopsAfter13Characters) {
  // No terminator anywhere in the front end's 16 bytes.
  uint8_t buffer[16];
  std::memset(buffer, '7', sizeof buffer);
  SetExpansionDevice(EXP_BARCODEWORLD, buffer, 0);
  ReadControllers();
  std::vector<int> frame;
  EXPECT_EQ(ReadBarcodeBytes(&frame), "7777777777777SUNSOFT");
  // A shorter code leaves no trace of the longer one.
  uint8_t shorter[16] = {1, '1', '2', 0};
  SetExpansionDevice(EXP_BARCODEWORLD, shorter, 0);
  ReadControllers();
  EXPECT_EQ(ReadBarcodeBytes(&frame), std::string("12\0\0\0\0\0\0\0\0\0\0\0SUNSOFT", 20));
}

TEST_F(Devices, FamilyTrainerSideBReadsEachRowReversed) {
  uint32_t mat = 0x001;  // button 0: row selected by bit 2 low, bit 0 of the row
  for (int32_t type : {EXP_FTRAINERA, EXP_FTRAINERB}) {
    SetExpansionDevice(type, &mat, 0);
    ReadControllers();
    WriteJoyStrobe(0x4016, 3);  // bits 0 and 1 high, bit 2 low: the low four buttons
    uint8_t pressed = uint8_t(~ReadJoyPort(0x4017) & 0x1E);
    EXPECT_EQ(pressed, type == EXP_FTRAINERA ? 0x02 : 0x10);
  }
}

}  // namespace
