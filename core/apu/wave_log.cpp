// WAV sound log and the AVI recorder's audio hand-off.
#include "core/apu/wave_log.h"

#include <cstdio>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"

constexpr uint32_t kWaveHeaderSize = 44;
// RIFF sizes are 32-bit and many readers take them as signed: the data stops before it
// would pass this.
constexpr uint32_t kWaveDataLimit = 0x7FFFFFFF;
constexpr int32_t kWaveChunkSamples = 2560;  // one frame at the highest rate

static FILE* WaveFile;
uint32_t WaveDataBytes;
static char WavePath[512];
static uint8_t WaveBytes[kWaveChunkSamples * 2];
static uint8_t AviBytes[kWaveChunkSamples];

int WaveLogRunning() { return WaveFile != nullptr; }

int BeginWaveLog(const char* path) {
  if (WaveFile) EndWaveLog();
  if (!path) return 0;
  FILE* file = ZELVD_OpenFile(path, "wb");
  if (!file) {
    PrintError("Sound log: \"%s\" could not be created.", path);
    return 0;
  }
  uint32_t rate = uint32_t(CoreSettings.soundRate);
  uint8_t header[kWaveHeaderSize];
  std::memcpy(header, "RIFF", 4);
  StoreLe32(header + 4, 0);  // file length - 8, filled in at the end
  std::memcpy(header + 8, "WAVEfmt ", 8);
  StoreLe32(header + 16, 16);
  StoreLe16(header + 20, 1);  // PCM
  StoreLe16(header + 22, 1);  // mono
  StoreLe32(header + 24, rate);
  StoreLe32(header + 28, rate * 2);
  StoreLe16(header + 32, 2);
  StoreLe16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  StoreLe32(header + 40, 0);  // data length, filled in at the end
  if (std::fwrite(header, 1, kWaveHeaderSize, file) != kWaveHeaderSize) {
    std::fclose(file);
    PrintError("Sound log: writing \"%s\" failed.", path);
    return 0;
  }
  std::snprintf(WavePath, sizeof WavePath, "%s", path);
  WaveFile = file;
  WaveDataBytes = 0;
  return 1;
}

// Writes the two length fields and closes the file; false when either failed.
static bool FinishWaveFile() {
  FILE* file = WaveFile;
  WaveFile = nullptr;
  // Only whole samples are ever counted, so the header matches the data chunk even after a
  // short write; the position is not asked of the file (a 32-bit ftell stops at 2 GB).
  bool ok = std::fseek(file, 4, SEEK_SET) == 0 &&
            WriteLe32ToFile(kWaveHeaderSize - 8 + WaveDataBytes, file) &&
            std::fseek(file, 40, SEEK_SET) == 0 && WriteLe32ToFile(WaveDataBytes, file);
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

int EndWaveLog() {
  if (!WaveFile) return 0;
  if (!FinishWaveFile()) {
    PrintError("Sound log: the lengths of \"%s\" could not be written.", WavePath);
    return 0;
  }
  return 1;
}

// Appends count 16-bit samples from WaveBytes; false when the log had to end.
static bool AppendWaveBytes(int32_t count) {
  uint32_t room = (kWaveDataLimit - WaveDataBytes) / 2;
  bool full = uint32_t(count) > room;
  uint32_t bytes = (full ? room : uint32_t(count)) * 2;
  size_t written = std::fwrite(WaveBytes, 1, bytes, WaveFile);
  WaveDataBytes += uint32_t(written) & ~1u;
  if (written != bytes) {
    // One report: finishing the header may fail the same way.
    FinishWaveFile();
    PrintError("Sound log: writing \"%s\" failed; the log ends here.", WavePath);
    return false;
  }
  if (full) {
    PrintMessage("Sound log: \"%s\" reached the size limit of a WAV file; the log ends here.", WavePath);
    if (!FinishWaveFile()) PrintError("Sound log: the lengths of \"%s\" could not be written.", WavePath);
    return false;
  }
  return true;
}

void WriteWaveSamples(const int32_t* samples, int count) {
  if (!WaveFile && !ZELVD_IsAviRecording()) return;
  if (!samples || count <= 0) return;
  for (int32_t done = 0; done < count;) {
    int32_t n = count - done < kWaveChunkSamples ? count - done : kWaveChunkSamples;
    // The filter has already limited every sample to 16 bits: keep the low half.
    for (int32_t i = 0; i < n; i++) StoreLe16(WaveBytes + i * 2, uint16_t(samples[done + i]));
    if (WaveFile) AppendWaveBytes(n);
    if (ZELVD_IsAviRecording()) {
      if (SampleShift) {
        ZELVD_WriteAviAudio(WaveBytes, n);
      } else {
        // 8-bit PCM is unsigned: the high byte with its sign bit flipped.
        for (int32_t i = 0; i < n; i++) AviBytes[i] = WaveBytes[i * 2 + 1] ^ 0x80;
        ZELVD_WriteAviAudio(AviBytes, n);
      }
    }
    done += n;
  }
}
