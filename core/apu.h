// Audio unit: channels, registers and frame sequencer.
#pragma once

#include <cstdint>

// Advances the audio unit by the CPU cycles of one instruction (called after each fetch).
void AdvanceApu(int32_t cycles);
