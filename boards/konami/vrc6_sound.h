// VRC6 expansion sound: two pulse channels and a sawtooth, rendered into the audio unit's
// wave buffers in low or high quality. Used by iNES 24/26 and by the NSF player.
#pragma once

#include <cstdint>

// Installs the ExpansionSound slots (low- and high-quality frame ends, rebase, settings
// changed, release), zeroes the render positions and the pulse and high-quality sawtooth
// counters, and picks the channel renderers for CoreSettings (none while the rate is 0).
// Also the soundSettingsChanged slot, so it runs again when the rate or quality changes.
void Vrc6Sound_Setup();
// NSF files that declare the VRC6: Vrc6Sound_Setup, then Vrc6Sound_Write on 0x8000-0xBFFF.
void Vrc6Sound_NsfInit();
// Sound register write, by address AND 0xF003: 0x9000-0x9002 pulse 1, 0xA000-0xA002
// pulse 2, 0xB000-0xB002 sawtooth; the channel is first rendered up to the present sound
// time with its old registers. Other addresses are ignored.
void Vrc6Sound_Write(uint32_t address, uint8_t value);

// The ExpansionSound slots.
void Vrc6Sound_EndFrameLq(int carry);
void Vrc6Sound_EndFrameHq();
void Vrc6Sound_Rebase(int position);

// The catch-up renderers, one per channel (0 pulse 1, 1 pulse 2, 2 sawtooth); exposed for
// the sound tests.
void Vrc6Sound_RenderPulseLq(int channel);
void Vrc6Sound_RenderPulseHq(int channel);
void Vrc6Sound_RenderSawLq();
void Vrc6Sound_RenderSawHq();
