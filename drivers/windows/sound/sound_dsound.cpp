// DirectSound: the device, the primary buffer (written directly in write-primary mode) and
// the optional looping secondary buffer, and the ring functions the sound writer uses.
#include "drivers/windows/sound/sound.h"

// <windows.h> (through sound.h), then the wave format, then DirectSound.
// clang-format off
#include <mmsystem.h>
#include <dsound.h>
// clang-format on

#include "core/apu/sound.h"
#include "core/machine/driver.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"

static IDirectSound* SoundDevice;
static IDirectSoundBuffer* PrimaryBuffer;
static IDirectSoundBuffer* SecondaryBuffer;
static IDirectSoundBuffer* ActiveSoundBuffer;  // the secondary buffer when used, else the primary
static WAVEFORMATEX SoundFormat;
static WAVEFORMATEX PrimaryFormat;  // the primary buffer's format as read back

constexpr uint32_t kSecondaryBufferBytes = 65536;
constexpr uint32_t kMinPrimaryBufferBytes = 8192;

static uint32_t ReadPlayCursor() {
  DWORD play = 0;
  DWORD write = 0;
  if (!ActiveSoundBuffer || FAILED(ActiveSoundBuffer->GetCurrentPosition(&play, &write))) return 0;
  return SoundBufferBytes ? static_cast<uint32_t>(play) % SoundBufferBytes : 0;
}

static int32_t LockRing(uint32_t offset, uint32_t bytes, uint8_t** area1, uint32_t* size1, uint8_t** area2,
                        uint32_t* size2) {
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD s1 = 0;
  DWORD s2 = 0;
  if (!ActiveSoundBuffer || FAILED(ActiveSoundBuffer->Lock(offset, bytes, &p1, &s1, &p2, &s2, 0))) return 0;
  *area1 = static_cast<uint8_t*>(p1);
  *size1 = s1;
  *area2 = static_cast<uint8_t*>(p2);
  *size2 = s2;
  return 1;
}

static void UnlockRing(uint8_t* area1, uint32_t size1, uint8_t* area2, uint32_t size2) {
  if (ActiveSoundBuffer) ActiveSoundBuffer->Unlock(area1, size1, area2, size2);
}

static void SleepRing(uint32_t ms) { Sleep(ms); }

void RestoreSoundBuffer() {
  if (!ActiveSoundBuffer) return;
  DWORD status = 0;
  if (FAILED(ActiveSoundBuffer->GetStatus(&status))) return;
  if (status & DSBSTATUS_BUFFERLOST) ActiveSoundBuffer->Restore();
  if (!(status & DSBSTATUS_PLAYING)) {
    SoundWritePos = 0;
    // Only the primary buffer takes a format; a secondary one refuses and keeps its own.
    ActiveSoundBuffer->SetFormat(&SoundFormat);
    ActiveSoundBuffer->Play(0, 0, DSBPLAY_LOOPING);
  }
}

// Releases whatever InitSound made, in reverse order; the writer sees no ring afterwards.
static void ReleaseSoundObjects() {
  SoundRing = SoundRingDevice{};
  ActiveSoundBuffer = nullptr;
  if (SecondaryBuffer) {
    SecondaryBuffer->Stop();
    SecondaryBuffer->Release();
    SecondaryBuffer = nullptr;
  }
  if (PrimaryBuffer) {
    PrimaryBuffer->Stop();
    PrimaryBuffer->Release();
    PrimaryBuffer = nullptr;
  }
  if (SoundDevice) {
    SoundDevice->Release();
    SoundDevice = nullptr;
  }
  SoundBufferBytes = 0;
  SoundWritePos = 0;
}

static int32_t FailSound(const char* text) {
  ZELVD_ShowErrorBox(text);
  ReleaseSoundObjects();
  return 0;
}

// A read-back primary format that differs from what the writer produces (channels, size
// or rate) would make a secondary buffer play the samples wrongly; then the secondary
// buffer takes the writer's own format and DirectSound converts.
static const WAVEFORMATEX* SecondaryFormat() {
  if (PrimaryFormat.wFormatTag == WAVE_FORMAT_PCM && PrimaryFormat.nChannels == SoundFormat.nChannels &&
      PrimaryFormat.wBitsPerSample == SoundFormat.wBitsPerSample &&
      PrimaryFormat.nSamplesPerSec == SoundFormat.nSamplesPerSec)
    return &PrimaryFormat;
  return &SoundFormat;
}

int32_t InitSound() {
  ReleaseSoundObjects();
  SoundFormat = WAVEFORMATEX{};
  SoundFormat.wFormatTag = WAVE_FORMAT_PCM;
  SoundFormat.nChannels = 1;
  SoundFormat.nSamplesPerSec = static_cast<DWORD>(SoundRate);

  if (FAILED(DirectSoundCreate(nullptr, &SoundDevice, nullptr))) {
    SoundDevice = nullptr;
    ZELVD_ShowErrorBox("DirectSound: Error creating DirectSound object.");
    return 0;
  }
  // The main window exists before the devices are opened; the desktop stands in for it only
  // where there is none (the Wine-run tests open the device without a window).
  HWND window = MainWindow ? MainWindow : GetDesktopWindow();
  if (!(SoundOptions & SOPT_SECONDARY_BUFFER)) {
    if (FAILED(SoundDevice->SetCooperativeLevel(window, DSSCL_WRITEPRIMARY))) {
      ZELVD_ShowErrorBox(
          "DirectSound: Error setting cooperative level to DDSCL_WRITEPRIMARY.  Forcing use of secondary "
          "sound "
          "buffer and trying again...");
      SoundOptions |= SOPT_SECONDARY_BUFFER;
    }
  }
  int32_t secondary = (SoundOptions & SOPT_SECONDARY_BUFFER) != 0;
  if (secondary && FAILED(SoundDevice->SetCooperativeLevel(window, DSSCL_PRIORITY)))
    return FailSound("DirectSound: Error setting cooperative level to DDSCL_PRIORITY.");

  DSCAPS caps{};
  caps.dwSize = sizeof(caps);
  // Released here too: a retry from the sound dialog would otherwise leak a device each time.
  if (FAILED(SoundDevice->GetCaps(&caps))) return FailSound("DirectSound: Error getting capabilities.");
  if (caps.dwFlags & DSCAPS_EMULDRIVER)
    ZELVD_ShowErrorBox(
        "DirectSound: Sound device is being emulated through waveform-audio functions.  Sound quality will "
        "most "
        "likely be awful.  Try to update your sound device's sound drivers.");
  SoundDevice->Compact();

  DSBUFFERDESC primaryDesc{};
  primaryDesc.dwSize = sizeof(primaryDesc);
  primaryDesc.dwFlags = DSBCAPS_PRIMARYBUFFER | (secondary ? 0 : DSBCAPS_GETCURRENTPOSITION2);
  if (FAILED(SoundDevice->CreateSoundBuffer(&primaryDesc, &PrimaryBuffer, nullptr))) {
    PrimaryBuffer = nullptr;
    return FailSound("DirectSound: Error creating primary buffer.");
  }

  if (SoundOptions & SOPT_FORCE_8BIT) {
    SampleShift = 0;
  } else {
    DWORD needed = secondary ? DSCAPS_SECONDARY16BIT : DSCAPS_PRIMARY16BIT;
    if (caps.dwFlags & needed) {
      SampleShift = 1;
    } else {
      ZELVD_ShowErrorBox("DirectSound: 16-bit sound is not supported.  Forcing 8-bit sound.");
      SoundOptions |= SOPT_FORCE_8BIT;
      SampleShift = 0;
    }
  }

  SoundFormat.wBitsPerSample = static_cast<WORD>(8 << SampleShift);
  SoundFormat.nBlockAlign = static_cast<WORD>(SampleShift + 1);
  SoundFormat.nAvgBytesPerSec = static_cast<DWORD>(SampleShift + 1) * SoundFormat.nSamplesPerSec;
  if (FAILED(PrimaryBuffer->SetFormat(&SoundFormat)))
    return FailSound("DirectSound: Error setting primary buffer format.");
  PrimaryFormat = WAVEFORMATEX{};
  if (FAILED(PrimaryBuffer->GetFormat(&PrimaryFormat, sizeof(PrimaryFormat), nullptr)))
    PrimaryFormat = SoundFormat;

  if (secondary) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags =
        DSBCAPS_GETCURRENTPOSITION2 | ((SoundOptions & SOPT_GLOBAL_FOCUS) ? DSBCAPS_GLOBALFOCUS : 0);
    desc.dwBufferBytes = kSecondaryBufferBytes;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(SecondaryFormat());
    if (FAILED(SoundDevice->CreateSoundBuffer(&desc, &SecondaryBuffer, nullptr))) {
      SecondaryBuffer = nullptr;
      return FailSound("DirectSound: Error creating secondary buffer.");
    }
    SecondaryBuffer->SetCurrentPosition(0);
    SoundBufferBytes = kSecondaryBufferBytes;
    ActiveSoundBuffer = SecondaryBuffer;
  } else {
    DSBCAPS bufferCaps{};
    bufferCaps.dwSize = sizeof(bufferCaps);
    if (FAILED(PrimaryBuffer->GetCaps(&bufferCaps)))
      return FailSound("DirectSound: Error getting buffer capabilities.");
    if (bufferCaps.dwBufferBytes < kMinPrimaryBufferBytes)
      return FailSound("DirectSound: Primary buffer size is too small!");
    SoundBufferBytes = bufferCaps.dwBufferBytes;
    ActiveSoundBuffer = PrimaryBuffer;
  }

  SoundLatencyBytes =
      ComputeSoundLatencyBytes(static_cast<uint32_t>(SoundRate), static_cast<uint32_t>(SoundBufferTime),
                               SampleShift, SoundBufferBytes);
  SoundWritePos = 0;
  SoundRing.restore = RestoreSoundBuffer;
  SoundRing.playCursor = ReadPlayCursor;
  SoundRing.lock = LockRing;
  SoundRing.unlock = UnlockRing;
  SoundRing.sleep = SleepRing;
  SetSoundRate(SoundRate);
  return 1;
}

void ShutdownSound() {
  SetSoundRate(0);
  ReleaseSoundObjects();
}
