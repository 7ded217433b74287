// The Oeka Kids drawing tablet on the expansion port: pen position and touch latched into an
// 18-bit word and clocked out MSB first, inverted, on bit 3 of 0x4017.
#include "core/input/input.h"

namespace {

struct {
  int32_t x, y;
  int32_t touch;
  uint32_t shift;
  uint8_t out;
  uint8_t previousWrite;
} Tablet;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void UpdateOekaKids(void* data, int) {
  if (!data) return;
  const int32_t* pointer = static_cast<const int32_t*>(data);
  Tablet.x = pointer[0];
  Tablet.y = pointer[1];
  Tablet.touch = pointer[2] != 0;
}

// Bit 0 low latches the pen; with bit 0 high each rising edge of bit 1 clocks the next bit,
// and bit 1 low answers "ready" on bit 2.
void WriteOekaKids(uint8_t v) {
  if (!(v & 1)) {
    Tablet.out = 0;
    uint32_t f = 0;
    if (Tablet.touch) f = 1;
    // The top band of the picture is the tablet's menu strip.
    if (Tablet.y > 47)
      f |= 2;
    else if (Tablet.touch)
      f = 3;
    uint32_t x = uint32_t(Clamp(Tablet.x * 240 / 256 + 8, 0, 255));
    uint32_t y = uint32_t(Clamp(Tablet.y * 256 / 240 - 12, 0, 255));
    Tablet.shift = (x << 10) | (y << 2) | f;
  } else {
    if ((v & 2) && !(Tablet.previousWrite & 2)) Tablet.shift <<= 1;
    if (!(v & 2))
      Tablet.out = 4;
    else
      Tablet.out = (Tablet.shift & (1u << 18)) ? 0 : 8;
  }
  Tablet.previousWrite = v;
}

uint8_t ReadOekaKids(int w, uint8_t v) { return w == 1 ? uint8_t(v | Tablet.out) : v; }

// The pen is drawn only over the menu strip, where the game shows no cursor of its own.
void DrawOekaKids(uint8_t* frame, int drawFlag) {
  if (drawFlag && Tablet.y <= 43) DrawPointer(frame, Tablet.x, Tablet.y);
}

ExpansionInputDevice OekaKids = {ReadOekaKids, WriteOekaKids, nullptr, UpdateOekaKids, nullptr, DrawOekaKids};

}  // namespace

ExpansionInputDevice* CreateOekaKids() {
  Tablet = {};
  return &OekaKids;
}
