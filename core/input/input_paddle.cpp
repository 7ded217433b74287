// The paddle controller, on a controller port or on the expansion port: an 8-bit position
// shifted out MSB first and one button.
#include "core/input/input.h"
#include "core/machine/cpu_memory.h"

namespace {

struct PaddleState {
  uint8_t value;    // inverted position
  uint8_t button;   // 1 while held
  uint8_t counter;  // bits shifted out since the strobe, stops at 8
};

PaddleState PortPaddles[2];
PaddleState ExpansionPaddleState;

// The knob covers 98..242 of the potentiometer's range; the pointer's 0-239 (and beyond, up
// to 255) are scaled onto it and saturate at the right end.
uint8_t PaddleValue(int32_t x) {
  int32_t a = x * 144 / 240;
  int32_t raw = a <= 144 ? a + 98 : 242;
  return uint8_t(~raw);
}

void Reset(PaddleState& p) {
  p.value = 98;
  p.button = 0;
  p.counter = 0;
}

void Update(PaddleState& p, void* data) {
  if (!data) return;
  const int32_t* pointer = static_cast<const int32_t*>(data);
  p.value = PaddleValue(pointer[0]);
  p.button = pointer[2] != 0;
}

// The next position bit (1 once all eight are out).
uint8_t NextBit(PaddleState& p) {
  if (p.counter >= 8) return 1;
  uint8_t bit = (p.value >> (7 - p.counter)) & 1;
  if (!PeekMode) p.counter++;
  return bit;
}

uint8_t ReadPortPaddle(int w) {
  PaddleState& p = PortPaddles[w];
  return uint8_t((NextBit(p) << 4) | (p.button << 3));
}

void StrobePortPaddle(int w) { PortPaddles[w].counter = 0; }

void UpdatePortPaddle(int w, void* data, int) { Update(PortPaddles[w], data); }

InputDevice PortPaddle = {ReadPortPaddle, nullptr, StrobePortPaddle, UpdatePortPaddle, nullptr, nullptr};

// On the Famicom: the button on bit 1 of 0x4016, the position on bit 1 of 0x4017.
uint8_t ReadExpansionPaddle(int w, uint8_t v) {
  PaddleState& p = ExpansionPaddleState;
  if (w == 0) return uint8_t((v & 0xFD) | (p.button << 1));
  if (p.counter >= 8) return uint8_t(v | 2);
  return uint8_t((v & 0xFD) | (NextBit(p) << 1));
}

void StrobeExpansionPaddle() { ExpansionPaddleState.counter = 0; }

void UpdateExpansionPaddle(void* data, int) { Update(ExpansionPaddleState, data); }

ExpansionInputDevice ExpansionPaddle = {ReadExpansionPaddle,   nullptr, StrobeExpansionPaddle,
                                        UpdateExpansionPaddle, nullptr, nullptr};

}  // namespace

InputDevice* CreatePortPaddle(int port) {
  Reset(PortPaddles[port & 1]);
  return &PortPaddle;
}

ExpansionInputDevice* CreateExpansionPaddle() {
  Reset(ExpansionPaddleState);
  return &ExpansionPaddle;
}
