// VRC7 sound glue: the FM core is made at init, fed through the data port and asked for
// samples at the frame end (low quality) or per filtered block (high quality).
#include "boards/konami/fm_synth.h"
#include "boards/konami/vrc7.h"
#include "core/apu/sound.h"
#include "core/machine/machine.h"

uint8_t Vrc7FmIndex = 0;
FmCore* Vrc7FmCore = nullptr;
int32_t Vrc7LqPosition = 0;

namespace {

constexpr uint32_t kFmClock = 3579545;  // the NTSC colour-burst frequency

// Renders up to the present low-quality position; the position is clamped to the buffer,
// and a start past it (a stale position) renders nothing.
void RenderLqTo(int32_t end) {
  if (Vrc7FmCore == nullptr) return;
  if (Vrc7LqPosition < 0 || Vrc7LqPosition > end) return;
  if (end > Vrc7LqPosition) {
    FmCore_RenderAdd(Vrc7FmCore, LqWaveBuffer + Vrc7LqPosition, end - Vrc7LqPosition, 1);
  }
}

}  // namespace

void Vrc7Sound_Setup() {
  ExpansionSound.soundSettingsChanged = Vrc7Sound_RateChanged;
  ExpansionSound.releaseSoundChip = Vrc7Sound_Shutdown;
  // Old-style boards start again at every power-on: never keep two cores.
  Vrc7Sound_Shutdown();
  uint32_t rate = CoreSettings.soundRate > 0 ? uint32_t(CoreSettings.soundRate) : 44100u;
  Vrc7FmCore = FmCore_Create(kFmClock, rate);
  if (Vrc7FmCore == nullptr) {
    PrintError("Error allocating memory!");
    return;
  }
  FmCore_Reset(Vrc7FmCore);
  FmCore_Reset(Vrc7FmCore);
  Vrc7LqPosition = 0;
}

void Vrc7Sound_CatchUpLq() {
  if (CoreSettings.soundQuality != 0) return;
  int32_t end = LqSoundPosition() >> 4;
  RenderLqTo(end);
  if (Vrc7FmCore != nullptr && end > Vrc7LqPosition) Vrc7LqPosition = end;
}

void Vrc7Sound_EndFrameLq(int /*carry*/) {
  RenderLqTo(LqSoundPosition() >> 4);
  Vrc7LqPosition = 0;
}

void Vrc7Sound_MixInto(int32_t* buffer, int count) {
  if (Vrc7FmCore != nullptr && count > 0) FmCore_RenderAdd(Vrc7FmCore, buffer, count, 4);
}

void Vrc7Sound_RateChanged() {
  // The audio unit restarts every render position at 0 with new settings; a rate of 0
  // (sound off) renders nothing and would leave the tables without a rate.
  Vrc7LqPosition = 0;
  if (Vrc7FmCore != nullptr && CoreSettings.soundRate > 0) FmCore_SetRate(Vrc7FmCore, uint32_t(CoreSettings.soundRate));
}

void Vrc7Sound_Shutdown() {
  if (Vrc7FmCore != nullptr) FmCore_Free(Vrc7FmCore);
  Vrc7FmCore = nullptr;
}
