// The gamepad reader: the four pads from their bindings, the turbo buttons on the autofire
// pattern, and auto-hold, which keeps buttons pressed until they are tapped again.
#include "core/machine/frame_control.h"
#include "core/movie/movie.h"
#include "core/ppu/video.h"
#include "drivers/common/input/input_logic.h"

int32_t AlternateTurbo;
uint32_t AutoHoldMask;
uint32_t AutoHoldPressed;
uint8_t AutoHoldWindow;

void SetAlternateTurbo(int32_t on) { AlternateTurbo = on ? 1 : 0; }
int32_t GetAlternateTurbo() { return AlternateTurbo; }

namespace {

constexpr uint8_t kAutoHoldFrames = 192;

// '<' '^' '>' 'v' 'A' 'B' 'S' 's' for the held buttons of one pad, spaces for the others.
void PadText(uint32_t pad, char* out) {
  static const uint8_t kOrder[8] = {6, 4, 7, 5, 0, 1, 3, 2};  // Left Up Right Down A B Start Select
  static const char kSigns[8] = {'<', '^', '>', 'v', 'A', 'B', 'S', 's'};
  for (int i = 0; i < 8; i++) out[i] = (pad >> kOrder[i]) & 1 ? kSigns[i] : ' ';
}

void ShowHeldButtons() {
  char text[18] = {};
  PadText(AutoHoldMask & 0xFF, text);
  uint32_t pad2 = (AutoHoldMask >> 8) & 0xFF;
  if (pad2) {
    text[8] = ' ';
    PadText(pad2, text + 9);
  }
  ShowMessage("Held: %s", text);
}

void StepAutoHold(uint32_t pressed) {
  if (!AutoHoldKeyDown) {
    AutoHoldPressed = 0;
    AutoHoldWindow = 0;
    return;
  }
  if (AutoHoldWindow) {
    AutoHoldWindow--;
    if (!AutoHoldWindow) AutoHoldPressed = 0;
  }
  // A button counts once per window, so a second tap soon after the first does not undo it.
  uint32_t fresh = pressed & ~AutoHoldPressed;
  if (fresh) {
    AutoHoldPressed |= fresh;
    AutoHoldMask ^= fresh;
    AutoHoldWindow = kAutoHoldFrames;
  }
  ShowHeldButtons();
}

}  // namespace

void ReadGamepads() {
  int32_t movie = GetMovieMode();
  if (movie < 0) return;  // the movie supplies the pads
  // The turbo phase follows the movie's frame count at the moment the pads are sampled.
  if (movie > 0) StepAutofire();
  uint32_t pressed = 0, turbo = 0;
  int32_t turboB = (AutofireOn ^ (AlternateTurbo ? 1 : 0)) == 1;
  for (uint32_t p = 0; p < 4; p++) {
    const InputBinding* pad = GamePadBindings[p];
    for (uint32_t b = 0; b < 8; b++)
      if (IsBindingActive(&pad[b])) pressed |= 1u << (8 * p + b);
    if (AutofireOn == 1 && IsBindingActive(&pad[8])) turbo |= 1u << (8 * p);
    if (turboB && IsBindingActive(&pad[9])) turbo |= 1u << (8 * p + 1);
  }
  StepAutoHold(pressed);
  if (AutoHoldClearKeyDown) {
    ShowMessage("Held:         ");
    AutoHoldMask = 0;
    AutoHoldPressed = 0;
    AutoHoldWindow = 0;
  }
  // A held button reads as released while its key is down.
  GamepadWord = (pressed | turbo) ^ AutoHoldMask;
}
