// The frame hand-off (see frame_update.h).
#include "drivers/common/frame_update.h"

#include "core/sound.h"

FrameUpdateHooks FrameUpdate;
int32_t SkipCounter;
int32_t WindowInactive;
const int32_t* SoundSourceBase = SoundBuffer;
uint32_t SoundSourceSize = kSoundBufferSize;

void UpdateFrame(const uint8_t*, const int32_t*, int32_t) {}  // PLACEHOLDER(main window): being built
