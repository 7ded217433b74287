// Emulation speed: the ladder the speed commands step through, and the frame period the
// throttle derives from the console's frame rate at that speed.
#include "drivers/common/pacing/pacing.h"

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"

uint64_t FrameRateScaled;

// 1.17 % to 6400 %. The first and last values are repeated before and after the ladder so
// that a step past either end stays at the end.
static const int32_t SpeedTable[] = {3,   3,   4,   8,    16,   32,   64,   128,   192,  256,
                                     384, 512, 768, 1024, 2048, 4096, 8192, 16384, 16384};
constexpr int32_t kLadderFirst = 1;
constexpr int32_t kLadderLast = static_cast<int32_t>(sizeof(SpeedTable) / sizeof(SpeedTable[0])) - 2;

// Index of the first ladder value at or above speed (the last one when none is).
static int32_t LadderIndex(int32_t speed) {
  for (int32_t i = kLadderFirst; i <= kLadderLast; i++)
    if (SpeedTable[i] >= speed) return i;
  return kLadderLast;
}

int32_t SpeedUp(int32_t speed) { return SpeedTable[LadderIndex(speed) + 1]; }

int32_t SpeedDown(int32_t speed) { return SpeedTable[LadderIndex(speed) - 1]; }

void UpdateFramePeriod() {
  uint64_t speed = EmulationSpeed > 0 ? static_cast<uint64_t>(EmulationSpeed) : 0;
  FrameRateScaled = ((static_cast<uint64_t>(GetFrameRate()) >> 8) * speed) >> 8;
}

void SetSpeed(int32_t command) {
  switch (command) {
    case 0:
      EmulationSpeed = kSlowestSpeed;
      break;
    case 1:
      EmulationSpeed = SpeedDown(EmulationSpeed);
      break;
    case 2:
      EmulationSpeed = kNormalSpeed;
      break;
    case 3:
      EmulationSpeed = SpeedUp(EmulationSpeed);
      break;
    case 4:
      EmulationSpeed = kFastestSpeed;
      break;
    default:
      return;
  }
  UpdateFramePeriod();
  ShowMessage("emulation speed %d%%", EmulationSpeed * 100 / kNormalSpeed);
}
