// The barcode reader on the expansion port: a code offered by the front end is sent once, as
// 20 framed bytes on bit 2 of 0x4017: the code's 13 characters and the reader's own tail.
#include <cstring>

#include "core/input/input.h"

namespace {

constexpr uint32_t kCodeLength = 13;  // characters of a code, offsets 0-12
constexpr uint32_t kSentBytes = 20;   // code and "SUNSOFT"
constexpr char kTail[] = "SUNSOFT";

struct {
  uint8_t bar[kSentBytes + 1];  // code, tail and a 0 byte
  int32_t state;                // 0 start, 1 next byte, 2 data bits, 3 stop, -1 idle
  uint32_t position;
  uint8_t byte;
  uint32_t bitsLeft;
  int32_t active;
} Reader;

// Byte 0 of the front end's buffer offers a new code; the digits follow, NUL-terminated. The
// copy is bounded by the code area whether or not the string ends in time.
void UpdateBarcode(void* data, int) {
  if (!data) return;
  uint8_t* buffer = static_cast<uint8_t*>(data);
  if (!buffer[0]) return;
  buffer[0] = 0;
  std::memset(Reader.bar, 0, sizeof Reader.bar);
  for (uint32_t i = 0; i < kCodeLength && buffer[1 + i]; i++) Reader.bar[i] = buffer[1 + i];
  std::memcpy(Reader.bar + kCodeLength, kTail, sizeof kTail);  // with its 0 byte
  Reader.position = 0;
  Reader.state = 0;
  Reader.active = 1;
}

// Each byte: a start read (bit 2 = 1), eight data reads LSB first (bit 2 = inverted bit) and a
// stop read (bit 2 = 0).
uint8_t ReadBarcode(int w, uint8_t v) {
  if (w != 1 || !Reader.active) return v;
  switch (Reader.state) {
    case 0:
      Reader.state = 1;
      Reader.position = 0;
      return uint8_t(v | 4);
    case 1:
      Reader.byte = Reader.bar[Reader.position];
      Reader.bitsLeft = 8;
      Reader.state = 2;
      return uint8_t(v | 4);
    case 2: {
      uint8_t bit = Reader.byte & 1;
      Reader.byte >>= 1;
      if (--Reader.bitsLeft == 0) Reader.state = 3;
      return uint8_t(v | ((bit ^ 1) << 2));
    }
    default:
      Reader.position++;
      if (Reader.position >= kSentBytes) {
        Reader.active = 0;
        Reader.state = -1;
      } else {
        Reader.state = 1;
      }
      return v;
  }
}

ExpansionInputDevice BarcodeReader = {ReadBarcode, nullptr, nullptr, UpdateBarcode, nullptr, nullptr};

}  // namespace

ExpansionInputDevice* CreateBarcodeReader() {
  std::memset(&Reader, 0, sizeof Reader);
  Reader.state = -1;
  return &BarcodeReader;
}
