// MMC5 sound: two square channels without sweep, envelope or length counter, and a raw 8-bit
// PCM channel, rendered into the audio unit's wave buffers in low or high quality. Used by
// the MMC5 boards and by NSF files that declare the chip.
#pragma once

#include <cstdint>

// Saved in the board's state table under the tags given.
extern uint16_t Mmc5SquarePeriod[2];  // "SDW0", "SDW1" 11-bit wavelengths
extern uint8_t Mmc5SquareControl[2];  // "SDEV" $5000 / $5004: bits 6-7 duty, 0-3 volume
extern uint8_t Mmc5SoundEnable;       // "SDEN" last $5015 value
extern uint8_t Mmc5SquareRunning;     // "SDRU" bit n while square n runs
extern uint8_t Mmc5PcmValue;          // "SDRW" $5011
extern uint8_t Mmc5PcmControl;        // "SDRC" $5010; bit 6 set = read mode, silent

// $5000-$5015 by address AND 0x1F; installs the frame-end slots, renders the channel the
// register belongs to up to the present (nothing while sound is off), then stores.
void Mmc5Sound_Write(uint32_t address, uint8_t value);
// Also the soundSettingsChanged slot: picks the renderers for the rate and quality, zeroes
// the positions and both square counters, installs the rebase slot.
void Mmc5Sound_Setup();
// Zeroes the sound registers, phases, counters and positions (board load).
void Mmc5Sound_Clear();
// NSF files with the MMC5 chip: sound registers, 1 KB of plain ExRAM at $5C00-$5FEF and
// the multiplier; Mmc5Sound_NsfClose frees that ExRAM when the NSF closes.
void Mmc5Sound_NsfInit();
void Mmc5Sound_NsfClose();

// The ExpansionSound slots.
void Mmc5Sound_EndFrameLq(int carry);
void Mmc5Sound_EndFrameHq();
void Mmc5Sound_Rebase(int position);

// The catch-up renderers (channel 0 or 1 for the squares); exposed for the sound tests.
void Mmc5Sound_RenderSquareLq(int channel);
void Mmc5Sound_RenderSquareHq(int channel);
void Mmc5Sound_RenderPcmLq();
void Mmc5Sound_RenderPcmHq();
