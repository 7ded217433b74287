// Barcode reader of iNES 157 and its EAN-8 / EAN-13 sequence builder.
#include "boards/bandai/barcode_reader.h"

#include <cstring>

#include "core/states/state_var.h"

BarcodeReader Barcode;

namespace {

constexpr int kCyclesPerBit = 1000;
constexpr int kQuietZone = 32;

// Left-hand odd (L) codes; the right-hand (R) codes are their complement and the even (G)
// codes the R codes reversed.
const uint8_t kOddCodes[10] = {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};
// EAN-13: the first digit picks odd (0) or even (1) codes for the next six, first digit
// in bit 5.
const uint8_t kParity[10] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};

enum CodeSet { kOdd, kEven, kRight };

uint8_t CodeBits(int digit, CodeSet set) {
  uint8_t odd = kOddCodes[digit];
  if (set == kOdd) return odd;
  uint8_t right = uint8_t(~odd & 0x7F);
  if (set == kRight) return right;
  uint8_t even = 0;
  for (int i = 0; i < 7; i++) even = uint8_t(even | (((right >> i) & 1) << (6 - i)));
  return even;
}

struct Writer {
  uint8_t* out;
  uint32_t n = 0;
  void Bit(int b) { out[n++] = uint8_t(b); }
  void Bits(uint8_t code, int count) {
    for (int i = count - 1; i >= 0; i--) Bit((code >> i) & 1);
  }
  void Zeros(int count) {
    for (int i = 0; i < count; i++) Bit(0);
  }
};

// Weights 3 and 1 from the digit next to the check digit leftwards.
int CheckDigit(const int* d, int count) {
  int sum = 0;
  for (int i = 0; i < count; i++) sum += d[i] * (((count - i) & 1) ? 3 : 1);
  return (10 - sum % 10) % 10;
}

}  // namespace

void ResetBarcodeReader() {
  std::memset(Barcode.bits, kBarcodeEnd, sizeof Barcode.bits);
  Barcode.position = 0;
  Barcode.timer = 0;
  Barcode.output = 0;
}

void ClockBarcodeReader(int cycles) {
  Barcode.timer += cycles;
  if (Barcode.timer < kCyclesPerBit) return;
  Barcode.timer -= kCyclesPerBit;
  uint8_t bit = Barcode.bits[Barcode.position];
  if (bit == kBarcodeEnd) {
    Barcode.output = 0;
  } else {
    Barcode.output = uint8_t((bit ^ 1) << 3);
    Barcode.position++;
  }
}

void AddBarcodeReaderState() {
  AddExState(Barcode.bits, kBarcodeBitsSize, 0, "BCSQ");
  AddExState(&Barcode.position, 4, 1, "BCPS");
  AddExState(&Barcode.timer, 4, 1, "BCTM");
  AddExState(&Barcode.output, 1, 0, "BCOU");
}

void ClampBarcodeReader() {
  for (uint8_t& b : Barcode.bits) {
    if (b != kBarcodeEnd) b &= 1;
  }
  Barcode.bits[kBarcodeBitsSize - 1] = kBarcodeEnd;
  if (Barcode.position >= kBarcodeBitsSize) Barcode.position = kBarcodeBitsSize - 1;
  if (Barcode.timer < 0) Barcode.timer = 0;
  if (Barcode.timer >= kCyclesPerBit) Barcode.timer = kCyclesPerBit - 1;
  Barcode.output &= 8;
}

int BuildBarcode(const char* digits) {
  if (digits == nullptr) return 0;
  size_t length = std::strlen(digits);
  if (length != 7 && length != 8 && length != 12 && length != 13) return 0;
  int d[13];
  for (size_t i = 0; i < length; i++) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    d[i] = digits[i] - '0';
  }
  bool ean13 = length >= 12;
  int count = ean13 ? 12 : 7;  // digits before the check digit
  d[count] = CheckDigit(d, count);

  uint8_t bits[kBarcodeBitsSize];
  Writer w{bits};
  w.Zeros(kQuietZone);
  w.Bits(0x5, 3);  // start guard 101
  int half = ean13 ? 6 : 4;
  int first = ean13 ? 1 : 0;
  for (int i = 0; i < half; i++) {
    CodeSet set = kOdd;
    if (ean13 && ((kParity[d[0]] >> (5 - i)) & 1)) set = kEven;
    w.Bits(CodeBits(d[first + i], set), 7);
  }
  w.Bits(0x0A, 5);  // centre guard 01010
  for (int i = 0; i < half; i++) w.Bits(CodeBits(d[first + half + i], kRight), 7);
  w.Bits(0x5, 3);  // end guard
  w.Zeros(kQuietZone);

  ResetBarcodeReader();
  std::memcpy(Barcode.bits, bits, w.n);
  Barcode.bits[w.n] = kBarcodeEnd;
  return 1;
}
