// MMC5 sound: the two squares and the PCM channel, rendered lazily up to the present sound
// time before each register change and at the frame end. The values go straight into the
// wave buffers, not through the audio unit's mix tables.
#include "boards/mmc5/mmc5_sound.h"

#include <cstring>

#include "boards/mmc5/mmc5.h"
#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/apu/sound_runs.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"

uint16_t Mmc5SquarePeriod[2] = {};
uint8_t Mmc5SquareControl[2] = {};
uint8_t Mmc5SoundEnable = 0;
uint8_t Mmc5SquareRunning = 0;
uint8_t Mmc5PcmValue = 0;
uint8_t Mmc5PcmControl = 0;

namespace {

// Renderer state, not saved: positions are in the unit of the current quality (1/16 output
// samples in low quality, a cycle index into HqWaveBuffer in high quality).
int32_t Mmc5Phase[2] = {};
int32_t Mmc5Counter[2] = {};
int32_t Position[3] = {};  // square 0, square 1, PCM
void (*SquareRenderer)(int channel) = nullptr;
void (*PcmRenderer)() = nullptr;
uint8_t* NsfExRam = nullptr;  // the ExRAM Mmc5Sound_NsfInit made

// Both are masked here because a state file may hold any value.
int32_t Wavelength(int n) { return Mmc5SquarePeriod[n] & 0x7FF; }
bool SquareSounds(int n) { return Wavelength(n) >= 7 && (Mmc5SquareRunning & (1 << n)); }
bool PcmSounds() { return !(Mmc5PcmControl & 0x40) && Mmc5PcmValue != 0; }

// A start outside the buffer (a rebase from another time base) counts as its end.
int32_t StartOf(int slot, int32_t end) {
  int32_t start = Position[slot];
  return (start < 0 || start > end) ? end : start;
}

void RenderSquare(int n) {
  if (SquareRenderer != nullptr) SquareRenderer(n);
}
void RenderPcm() {
  if (PcmRenderer != nullptr) PcmRenderer();
}

}  // namespace

void Mmc5Sound_RenderSquareLq(int channel) {
  int n = channel & 1;
  int32_t end = LqSoundPosition();
  if (end <= Position[n]) return;
  int32_t p = StartOf(n, end);
  Position[n] = end;
  // Below wavelength 7, or stopped: the time passes and the phase stays.
  if (!SquareSounds(n)) return;
  int32_t value = (Mmc5SquareControl[n] & 0x0F) << 4;
  int32_t limit = SquareDutyTable[Mmc5SquareControl[n] >> 6];
  int32_t reload = (Wavelength(n) + 1) << 18;
  int32_t& phase = Mmc5Phase[n];
  phase &= 7;
  RunLqChannel(p, end, Mmc5Counter[n], LqCyclesPerStep, reload, phase < limit ? value : 0, [&] {
    phase = (phase + 1) & 7;
    return phase < limit ? value : 0;
  });
}

void Mmc5Sound_RenderSquareHq(int channel) {
  int n = channel & 1;
  int32_t now = HqSoundPosition();
  int32_t i = StartOf(n, now);
  Position[n] = now;
  if (!SquareSounds(n)) return;
  int32_t value = (Mmc5SquareControl[n] & 0x0F) << 8;
  int32_t limit = SquareDutyTable[Mmc5SquareControl[n] >> 6];
  int32_t reload = 2 * (Wavelength(n) + 1);
  int32_t& phase = Mmc5Phase[n];
  phase &= 7;
  int32_t output = phase < limit ? value : 0;
  RunTimerHq(i, now, Mmc5Counter[n], reload, output, [&] {
    phase = (phase + 1) & 7;
    return phase < limit ? value : 0;
  });
}

void Mmc5Sound_RenderPcmLq() {
  int32_t end = LqSoundPosition();
  if (end <= Position[2]) return;
  int32_t p = StartOf(2, end);
  Position[2] = end;
  if (!PcmSounds()) return;
  AddLqSteps(p, end - p, 2 * Mmc5PcmValue);
}

void Mmc5Sound_RenderPcmHq() {
  int32_t now = HqSoundPosition();
  int32_t i = StartOf(2, now);
  Position[2] = now;
  if (!PcmSounds()) return;
  AddHqCycles(i, now, 32 * Mmc5PcmValue);
}

void Mmc5Sound_EndFrameLq(int carry) {
  Mmc5Sound_RenderSquareLq(0);
  Mmc5Sound_RenderSquareLq(1);
  Mmc5Sound_RenderPcmLq();
  for (int32_t& p : Position) p = carry;
}

void Mmc5Sound_EndFrameHq() {
  Mmc5Sound_RenderSquareHq(0);
  Mmc5Sound_RenderSquareHq(1);
  Mmc5Sound_RenderPcmHq();
}

void Mmc5Sound_Rebase(int position) {
  for (int32_t& p : Position) p = position;
}

void Mmc5Sound_Write(uint32_t address, uint8_t value) {
  ExpansionSound.endFrameLowQuality = Mmc5Sound_EndFrameLq;
  ExpansionSound.endFrameHighQuality = Mmc5Sound_EndFrameHq;
  switch (address & 0x1F) {
    case 0x00:
    case 0x04: {
      int n = int((address & 0x1F) >> 2);
      RenderSquare(n);
      Mmc5SquareControl[n] = value;
      break;
    }
    case 0x02:
    case 0x06: {
      int n = int((address & 0x1F) >> 2);
      RenderSquare(n);
      Mmc5SquarePeriod[n] = uint16_t((Mmc5SquarePeriod[n] & 0x700) | value);
      break;
    }
    case 0x03:
    case 0x07: {
      int n = int((address & 0x1F) >> 2);
      RenderSquare(n);
      Mmc5SquarePeriod[n] = uint16_t((Mmc5SquarePeriod[n] & 0xFF) | ((value & 7) << 8));
      Mmc5SquareRunning = uint8_t(Mmc5SquareRunning | (1 << n));
      break;
    }
    case 0x10:
      RenderPcm();
      Mmc5PcmControl = value;
      break;
    case 0x11:
      RenderPcm();
      Mmc5PcmValue = value;
      break;
    case 0x15:
      RenderSquare(0);
      RenderSquare(1);
      Mmc5SquareRunning &= value;
      Mmc5SoundEnable = value;
      break;
    default:
      break;
  }
}

void Mmc5Sound_Setup() {
  ExpansionSound.soundSettingsChanged = Mmc5Sound_Setup;
  if (CoreSettings.soundRate == 0) {
    SquareRenderer = nullptr;
    PcmRenderer = nullptr;
  } else if (CoreSettings.soundQuality > 0) {
    SquareRenderer = Mmc5Sound_RenderSquareHq;
    PcmRenderer = Mmc5Sound_RenderPcmHq;
  } else {
    SquareRenderer = Mmc5Sound_RenderSquareLq;
    PcmRenderer = Mmc5Sound_RenderPcmLq;
  }
  for (int32_t& p : Position) p = 0;
  Mmc5Counter[0] = Mmc5Counter[1] = 0;
  ExpansionSound.rebaseHighQuality = Mmc5Sound_Rebase;
}

void Mmc5Sound_Clear() {
  std::memset(Mmc5SquarePeriod, 0, sizeof Mmc5SquarePeriod);
  std::memset(Mmc5SquareControl, 0, sizeof Mmc5SquareControl);
  Mmc5SoundEnable = Mmc5SquareRunning = Mmc5PcmValue = Mmc5PcmControl = 0;
  Mmc5Phase[0] = Mmc5Phase[1] = 0;
  Mmc5Counter[0] = Mmc5Counter[1] = 0;
  for (int32_t& p : Position) p = 0;
}

void Mmc5Sound_NsfInit() {
  Mmc5Sound_Clear();
  Mmc5MulA = Mmc5MulB = 0;
  // The player powers the chip again at every song start: keep one ExRAM.
  if (NsfExRam == nullptr) NsfExRam = static_cast<uint8_t*>(AllocateOrExit(1024));
  std::memset(NsfExRam, 0, 1024);
  Mmc5ExRam = NsfExRam;
  Mmc5Sound_Setup();
  Mmc5ExRamMode = 2;  // plain RAM
  MapWriteRange(0x5C00, 0x5FEF, Mmc5Core_WriteExRam);
  MapReadRange(0x5C00, 0x5FEF, Mmc5Core_ReadExRam);
  MapWriteRange(0x5000, 0x5015, Mmc5Sound_Write);
  MapWriteRange(0x5205, 0x5206, Mmc5Core_WriteReg);
  MapReadRange(0x5205, 0x5206, Mmc5Core_ReadReg);
}

void Mmc5Sound_NsfClose() {
  if (NsfExRam == nullptr) return;
  if (Mmc5ExRam == NsfExRam) Mmc5ExRam = nullptr;
  FreeMemory(NsfExRam);
  NsfExRam = nullptr;
}
