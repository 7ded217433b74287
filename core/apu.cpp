// Audio unit: channels, registers and frame sequencer.
#include "core/apu.h"

// PLACEHOLDER(audio unit): the channels and the frame sequencer are not built yet.
void AdvanceApu(int32_t) {}
