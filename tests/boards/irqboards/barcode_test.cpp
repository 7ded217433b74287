// The barcode reader of iNES 157 and the EAN-8 / EAN-13 sequence builder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "boards/bandai/barcode_reader.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "support/board_test.h"

namespace {

std::string Sequence() {
  std::string bits;
  for (uint32_t i = 0; i < kBarcodeBitsSize && Barcode.bits[i] != kBarcodeEnd; i++)
    bits += char('0' + Barcode.bits[i]);
  return bits;
}

TEST(Barcode, BuilderAcceptsOnlyEanLengthsOfDigits) {
  ResetBarcodeReader();
  for (const char* bad :
       {"", "123456", "123456789", "12345678901", "12345678901234", "40063813339a", "4006-81"}) {
    EXPECT_EQ(BuildBarcode(bad), 0) << bad;
    EXPECT_EQ(Barcode.bits[0], kBarcodeEnd) << bad;  // the reader is left as it was
  }
  EXPECT_EQ(BuildBarcode(nullptr), 0);
  for (const char* good : {"1234567", "12345670", "400638133393", "4006381333931"})
    EXPECT_EQ(BuildBarcode(good), 1) << good;
}

// 4006381333931: guards, the parity pattern of the first digit 4 (odd, even, odd, odd, even,
// even) and the computed check digit 1 in the right-hand set.
TEST(Barcode, Ean13Sequence) {
  // Twelve digits, or thirteen with a wrong check digit, which is replaced.
  for (const char* digits : {"400638133393", "4006381333930"}) {
    SCOPED_TRACE(digits);
    ASSERT_EQ(BuildBarcode(digits), 1);
    std::string bits = Sequence();
    ASSERT_EQ(bits.size(), 159u);
    EXPECT_EQ(Barcode.bits[159], kBarcodeEnd);
    EXPECT_EQ(bits.substr(0, 32), std::string(32, '0'));
    EXPECT_EQ(bits.substr(32, 3), "101");
    EXPECT_EQ(bits.substr(35, 7), "0001101");  // 0, odd set
    EXPECT_EQ(bits.substr(42, 7), "0100111");  // 0, even set
    EXPECT_EQ(bits.substr(49, 7), "0101111");  // 6, odd set
    EXPECT_EQ(bits.substr(56, 7), "0111101");  // 3, odd set
    EXPECT_EQ(bits.substr(63, 7), "0001001");  // 8, even set
    EXPECT_EQ(bits.substr(70, 7), "0110011");  // 1, even set
    EXPECT_EQ(bits.substr(77, 5), "01010");
    EXPECT_EQ(bits.substr(82, 7), "1000010");   // 3, right-hand set
    EXPECT_EQ(bits.substr(117, 7), "1100110");  // check digit 1
    EXPECT_EQ(bits.substr(124, 3), "101");
    EXPECT_EQ(bits.substr(127), std::string(32, '0'));
    EXPECT_EQ(Barcode.position, 0u);
    EXPECT_EQ(Barcode.timer, 0);
  }
}

// The first digit of an EAN-13 code is carried by the code sets of the next six: the parity
// pattern of every first digit, on six zeros (odd set 0001101, even set 0100111).
TEST(Barcode, Ean13FirstDigitParity) {
  const char* kPatterns[10] = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                               "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};
  for (int first = 0; first < 10; first++) {
    SCOPED_TRACE(first);
    std::string digits = std::to_string(first) + "00000000000";
    ASSERT_EQ(BuildBarcode(digits.c_str()), 1);
    std::string bits = Sequence();
    ASSERT_EQ(bits.size(), 159u);
    for (int i = 0; i < 6; i++) {
      EXPECT_EQ(bits.substr(35 + 7 * i, 7), kPatterns[first][i] == 'O' ? "0001101" : "0100111")
          << "digit " << i + 2;
    }
  }
}

// EAN-8 96385074: four odd-set digits, four right-hand digits, check digit 4 computed.
TEST(Barcode, Ean8Sequence) {
  ASSERT_EQ(BuildBarcode("9638507"), 1);
  std::string bits = Sequence();
  ASSERT_EQ(bits.size(), 131u);
  EXPECT_EQ(bits.substr(32, 3), "101");
  EXPECT_EQ(bits.substr(35, 7), "0001011");  // 9, odd set
  EXPECT_EQ(bits.substr(63, 5), "01010");
  EXPECT_EQ(bits.substr(68, 7), "1001110");  // 5, right-hand set
  EXPECT_EQ(bits.substr(89, 7), "1011100");  // check digit 4
  EXPECT_EQ(bits.substr(96, 3), "101");
}

// 157: one bit every 1000 cycles at $6000-$7FFF, 8 for a space and 0 for a bar; 0 once the
// sequence is out, and 0 all along without a barcode.
TEST(Barcode, Mapper157ShiftsTheSequenceOut) {
  board_test::LoadInes(157, 256, 256);
  if (HasFatalFailure()) return;
  EXPECT_EQ(CurrentGame->specialHardware, 1);
  for (int i = 0; i < 5; i++) CpuCycleHook(1000);
  EXPECT_EQ(board_test::Read(0x6000), 0);
  ASSERT_EQ(BuildBarcode("9638507"), 1);
  CpuCycleHook(999);
  EXPECT_EQ(board_test::Read(0x7FFF), 0);
  CpuCycleHook(1);
  EXPECT_EQ(board_test::Read(0x7FFF), 8);  // the first quiet-zone bit
  for (int i = 0; i < 32; i++) CpuCycleHook(500), CpuCycleHook(500);
  EXPECT_EQ(board_test::Read(0x6000), 0);  // the start guard's bar
  for (int i = 0; i < 200; i++) CpuCycleHook(1000);
  EXPECT_EQ(board_test::Read(0x6000), 0);
  board_test::Stop();
}

// A state saved in the middle of a barcode and loaded into a fresh game reads the rest.
TEST(Barcode, Mapper157StateKeepsThePosition) {
  board_test::LoadInes(157, 256, 256);
  if (HasFatalFailure()) return;
  ASSERT_EQ(BuildBarcode("400638133393"), 1);
  CpuCycleHook(40500);
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  std::vector<int> uninterrupted, resumed;
  for (int i = 0; i < 130; i++) CpuCycleHook(1000), uninterrupted.push_back(board_test::Read(0x6000));
  board_test::LoadInes(157, 256, 256);
  if (HasFatalFailure()) return;
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  for (int i = 0; i < 130; i++) CpuCycleHook(1000), resumed.push_back(board_test::Read(0x6000));
  EXPECT_EQ(resumed, uninterrupted);
  board_test::Stop();
}

}  // namespace
