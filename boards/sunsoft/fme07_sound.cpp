// FME-07 sound: three 50% squares with 12-bit periods and 4-bit volumes, rendered lazily up
// to the present sound time before each register change and at the frame end. The chip's
// noise and envelope registers are stored but not produced.
#include "boards/sunsoft/fme07_sound.h"

#include "core/apu/sound.h"
#include "core/apu/sound_runs.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"

uint8_t Fme07SoundSelect = 0;

namespace {

constexpr uint32_t kRegsOffset = 0x2000;
constexpr int32_t kLqScale = 6;  // per volume unit, 16 contributions per output sample
constexpr int32_t kHqScale = 96;
constexpr int kMixer = 7;

// Process-lifetime, not saved. The low-quality counters are 64-bit: a half period of
// (P + 1) << 21 units passes 2^31 for periods of 0x3FF and more.
int32_t Position[3] = {};
int64_t LqCounter[3] = {};
int32_t HqCounter[3] = {};
int32_t State[3] = {};  // 0 or 1

int32_t Period(const uint8_t* regs, int s) { return ((regs[2 * s + 1] & 0x0F) << 8) | regs[2 * s]; }

int32_t StartOf(int s, int32_t end) {
  int32_t start = Position[s];
  return (start < 0 || start > end) ? end : start;
}

}  // namespace

uint8_t* Fme07SoundRegs() { return GameMemBlock + kRegsOffset; }

void Fme07Sound_RenderLq(int s) {
  int32_t end = LqSoundPosition();
  if (end <= Position[s]) return;
  int32_t p = StartOf(s, end);
  Position[s] = end;
  const uint8_t* regs = Fme07SoundRegs();
  int32_t amplitude = (regs[8 + s] & 0x0F) * kLqScale;
  if (amplitude == 0) return;  // a silent square stands still in low quality
  int64_t reload = int64_t(Period(regs, s) + 1) << 21;
  RunLqChannel(p, end, LqCounter[s], LqCyclesPerStep, reload, State[s] ? amplitude : 0, [&] {
    State[s] ^= 1;
    return State[s] ? amplitude : 0;
  });
}

void Fme07Sound_RenderHq(int s) {
  int32_t end = HqSoundPosition();
  int32_t i = StartOf(s, end);
  Position[s] = end;
  const uint8_t* regs = Fme07SoundRegs();
  if (regs[kMixer] & (1 << s)) return;  // tone off
  int32_t amplitude = (regs[8 + s] & 0x0F) * kHqScale;
  int32_t value = State[s] ? amplitude : 0;
  RunTimerHq(i, end, HqCounter[s], (Period(regs, s) + 1) << 4, value, [&] {
    State[s] ^= 1;
    return State[s] ? amplitude : 0;
  });
}

void Fme07Sound_EndFrameLq(int carry) {
  for (int s = 0; s < 3; s++) Fme07Sound_RenderLq(s);
  for (int32_t& p : Position) p = carry;
}

void Fme07Sound_EndFrameHq() {
  for (int s = 0; s < 3; s++) Fme07Sound_RenderHq(s);
}

void Fme07Sound_Rebase(int position) {
  for (int32_t& p : Position) p = position;
}

void Fme07Sound_SelectReg(uint32_t /*address*/, uint8_t value) {
  Fme07SoundSelect = uint8_t(value % kFme07SoundRegs);
}

void Fme07Sound_WriteReg(uint32_t /*address*/, uint8_t value) {
  ExpansionSound.endFrameLowQuality = Fme07Sound_EndFrameLq;
  ExpansionSound.endFrameHighQuality = Fme07Sound_EndFrameHq;
  // The select comes from a state file when it was restored: keep it inside the registers.
  int reg = Fme07SoundSelect % kFme07SoundRegs;
  if (CoreSettings.soundRate != 0) {
    void (*render)(int) = CoreSettings.soundQuality > 0 ? Fme07Sound_RenderHq : Fme07Sound_RenderLq;
    if (reg == kMixer) {
      for (int s = 0; s < 3; s++) render(s);
    } else if (reg < 6) {
      render(reg >> 1);
    } else if (reg >= 8 && reg <= 10) {
      render(reg - 8);
    }
  }
  Fme07SoundRegs()[reg] = value;
}

void Fme07Sound_Setup() {
  ExpansionSound.soundSettingsChanged = Fme07Sound_Setup;
  ExpansionSound.rebaseHighQuality = Fme07Sound_Rebase;
  for (int s = 0; s < 3; s++) {
    Position[s] = 0;
    LqCounter[s] = 0;
    HqCounter[s] = 0;
    State[s] = 0;
  }
}

void Fme07Sound_NsfInit() {
  Fme07SoundSelect = 0;
  MapWriteRange(0xC000, 0xDFFF, Fme07Sound_SelectReg);
  MapWriteRange(0xE000, 0xFFFF, Fme07Sound_WriteReg);
  Fme07Sound_Setup();
}
