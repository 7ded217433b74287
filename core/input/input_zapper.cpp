// Light guns: the gun on a controller port (and its VS UniSystem form) and the Hyper Shot gun
// on the expansion port. A gun sees light when the beam has drawn a bright pixel near its aim
// point shortly before the read; the picture is watched line by line through
// InputScanlineDispatch.
#include "core/input/input.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"

namespace {

constexpr uint64_t kNoHit = ~uint64_t(0);
constexpr uint64_t kPortGunWindow = 100;  // CPU cycles the photodiode stays lit
constexpr uint64_t kHyperShotWindow = 10;

struct LightGunState {
  int32_t x, y;
  int32_t buttons;      // bit 0 trigger (left), bit 1 aim off-screen (right)
  uint8_t vsCounter;    // serial position of the VS form
  int32_t triggerHold;  // frames the trigger still reads pulled
  int32_t lastPixel;    // pixels of the open line already scanned
  uint64_t hitTime;     // CPU time of the last bright pixel, kNoHit before the first
};

LightGunState PortGuns[2];
LightGunState HyperShotGun;

void ResetGun(LightGunState& g) {
  g = {};
  g.hitTime = kNoHit;
}

uint64_t PresentTime() { return CpuTimestampBase + CpuTimestamp; }

// Light only from the hit onwards: after a state load or a rewind to an earlier time the
// recorded hit lies in the future and is not seen.
bool LightSeen(const LightGunState& g, uint64_t window) {
  if (g.hitTime == kNoHit) return false;
  uint64_t now = PresentTime();
  return now >= g.hitTime && now - g.hitTime <= window;
}

// triggerMask: the buttons whose press pulls the trigger for five frames.
void UpdateGun(LightGunState& g, void* data, int32_t triggerMask) {
  if (g.triggerHold) g.triggerHold--;
  if (!data) return;
  const int32_t* pointer = static_cast<const int32_t*>(data);
  int32_t buttons = pointer[2];
  if ((buttons & triggerMask) && !(g.buttons & triggerMask)) g.triggerHold = 5;
  g.x = pointer[0];
  g.y = pointer[1];
  g.buttons = buttons;
}

// Bright enough for the photodiode in the palette in use. The pixel carries flag bits above
// its 6-bit colour (0x40 marks a transparent background pixel), so it is masked before it
// indexes the 64 colours. Without a palette (NSF files) nothing is bright.
bool Bright(uint8_t pixel) {
  if (!ActivePalette) return false;
  const uint8_t* c = ActivePalette + (pixel & 0x3F) * 3;
  return c[0] + c[1] + c[2] > 299;
}

void ScanGun(LightGunState& g, uint8_t* pixels, uint8_t* sprites, uint32_t lineStartTime, int lastPixel) {
  if (!pixels) {
    g.lastPixel = 0;
    return;
  }
  // 64-bit: the aim point comes from the front end and may lie anywhere.
  int64_t x = g.x, y = g.y, line = CurrentScanline;
  if (line >= y - 4 && line <= y + 4) {
    int64_t end = lastPixel < 256 ? lastPixel : 256;
    int64_t from = g.lastPixel > x - 4 ? g.lastPixel : x - 4;
    if (from < 0) from = 0;
    int64_t to = x + 4 < end - 1 ? x + 4 : end - 1;
    for (int64_t i = from; i <= to; i++) {
      uint8_t pixel = pixels[i];
      // A sprite pixel shows unless it is behind an opaque background pixel.
      if (sprites && !(sprites[i] & 0x80) && (!(sprites[i] & 0x40) || (pixel & 0x40))) pixel = sprites[i];
      if (Bright(pixel)) {
        uint32_t dot = PalEmulation ? 15 : 16;
        g.hitTime = CpuTimestampBase + (uint64_t(lineStartTime) + uint64_t(i + 16) * dot) / 48;
        break;
      }
    }
  }
  g.lastPixel = lastPixel;
}

// ---- The gun on a controller port ------------------------------------------------------------

void UpdatePortGun(int w, void* data, int) { UpdateGun(PortGuns[w], data, 3); }

void ScanPortGun(int w, uint8_t* pixels, uint8_t* sprites, uint32_t time, int lastPixel) {
  ScanGun(PortGuns[w], pixels, sprites, time, lastPixel);
}

// Bit 4 the trigger, bit 3 low while light is seen. The right button aims off-screen.
uint8_t ReadPortGun(int w) {
  CatchUpPpu();
  LightGunState& g = PortGuns[w];
  uint8_t r = g.triggerHold ? 0x10 : 0;
  if (!(LightSeen(g, kPortGunWindow) && !(g.buttons & 2))) r |= 0x08;
  return r;
}

void DrawPortGun(int w, uint8_t* frame, int drawFlag) {
  if (drawFlag) DrawCrosshair(frame, PortGuns[w].x, PortGuns[w].y);
}

InputDevice PortGun = {ReadPortGun, nullptr, nullptr, UpdatePortGun, ScanPortGun, DrawPortGun};

// The VS UniSystem gun answers serially: position 4 reads 1 (the gun is there), 6 the light,
// 7 the trigger.
uint8_t ReadVsGun(int w) {
  LightGunState& g = PortGuns[w];
  uint8_t r = 0;
  switch (g.vsCounter) {
    case 4:
      r = 1;
      break;
    case 6:
      CatchUpPpu();
      r = (LightSeen(g, kPortGunWindow) && !(g.buttons & 2)) ? 1 : 0;
      break;
    case 7:
      r = g.triggerHold ? 1 : 0;
      break;
    default:
      break;
  }
  if (!PeekMode) g.vsCounter++;
  return r;
}

void StrobeVsGun(int w) { PortGuns[w].vsCounter = 0; }

InputDevice VsGun = {ReadVsGun, nullptr, StrobeVsGun, UpdatePortGun, ScanPortGun, DrawPortGun};

// ---- The Hyper Shot gun on the expansion port -------------------------------------------------

void UpdateHyperShotGun(void* data, int) { UpdateGun(HyperShotGun, data, 1); }

void ScanHyperShotGun(uint8_t* pixels, uint8_t* sprites, uint32_t time, int lastPixel) {
  ScanGun(HyperShotGun, pixels, sprites, time, lastPixel);
}

uint8_t ReadHyperShotGun(int w, uint8_t v) {
  if (w == 0) return uint8_t((v & 0xFD) | ((v & 1) << 1));
  CatchUpPpu();
  uint8_t r = uint8_t(v & 0xE7);
  if (HyperShotGun.triggerHold) r |= 0x10;
  if (!LightSeen(HyperShotGun, kHyperShotWindow)) r |= 0x08;
  return r;
}

void DrawHyperShotGun(uint8_t* frame, int) { DrawPointer(frame, HyperShotGun.x, HyperShotGun.y); }

ExpansionInputDevice HyperShotGunDevice = {ReadHyperShotGun,   nullptr,          nullptr,
                                           UpdateHyperShotGun, ScanHyperShotGun, DrawHyperShotGun};

}  // namespace

InputDevice* CreateLightGun(int port) {
  ResetGun(PortGuns[port & 1]);
  if (CurrentGame && CurrentGame->type == GAME_VSUNI) return &VsGun;
  return &PortGun;
}

ExpansionInputDevice* CreateHyperShotGun() {
  ResetGun(HyperShotGun);
  return &HyperShotGunDevice;
}
