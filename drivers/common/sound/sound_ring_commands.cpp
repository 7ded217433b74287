// The mute and volume commands of the sound output.
#include "core/apu/sound.h"
#include "core/ppu/video.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/sound/sound_ring.h"

// Muting leaves SoundVolume untouched, while the volume commands move it in steps of 10 between 0
// and 150.
void ToggleSoundMute() {
  if (SoundMuted) {
    SoundMuted = 0;
    ShowMessage("Sound mute off.");
  } else {
    SoundMuted = 1;
    SilenceSound();
    ShowMessage("Sound mute on.");
  }
}

void ChangeVolume(int32_t command) {
  if (command == 0) {
    SoundVolume = 100;
  } else if (command == 1) {
    SoundVolume += 10;
    if (SoundVolume > 150) SoundVolume = 150;
  } else if (command == -1) {
    SoundVolume -= 10;
    if (SoundVolume < 0) SoundVolume = 0;
  }
  // Runs for every command, so a value other than 0, 1 or -1 still unmutes and reapplies the
  // current volume.
  SoundMuted = 0;
  SetSoundVolume(SoundVolume);
  ShowMessage("Sound volume %d.", SoundVolume);
}
