// Opening, writing and closing an AVI recording. Every failure while opening releases what was
// made so far and leaves no recording behind.
#include "drivers/windows/video/avi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/video/video.h"

// Records frames and sound into an AVI file through one heap record, which AviRecording points to
// while a recording is open. StartAviRecording derives the formats from the settings, and
// OpenAviFile builds the file, streams and codec and publishes the record once every step has
// succeeded. WriteAviFrame and WriteAviAudio append to the streams and add to one byte total. When
// the frame writer finds that total past the limit, it moves on to a new file, and two file-level
// variables carry the codec options across. A failed write stops further writing, but the record
// stays until StopAviRecording.
AviRecordingRecord* AviRecording;
char AviBaseName[260];
char AviExtension[260];
// Continuation parts started so far: 0 during the first file, 1 during "_part2".
int32_t AviPartCount;
int32_t AviContinuing;

namespace {

// The previous part's compression options, handed to the next part while it opens.
AVICOMPRESSOPTIONS AviSavedOptions;
// 1 while AviSavedOptions holds memory to be freed. OpenAviFile clears it on taking the options,
// which tells StartNextAviPart whether they were used.
int32_t AviSavedOwned;

int32_t ChooseWithDialog(PAVISTREAM stream, AVICOMPRESSOPTIONS* options, int32_t* owned) {
  LPAVICOMPRESSOPTIONS list[1] = {options};
  PAVISTREAM streams[1] = {stream};
  if (!AVISaveOptions(MainWindow, 0, 1, streams, list)) return 0;
  *owned = 1;
  return 1;
}

// Accepts a half-built record: calloc zeroed it and failed steps reset their pointer to null, so
// only what exists is released. The streams go before the file they belong to. The closing
// AVIFileExit pairs with AVIFileInit, so call this only after that has run.
void ReleaseRecord(AviRecordingRecord* record) {
  if (record->audio) AVIStreamRelease(record->audio);
  if (record->compressedVideo) AVIStreamRelease(record->compressedVideo);
  if (record->rawVideo) AVIStreamRelease(record->rawVideo);
  if (record->file) AVIFileRelease(record->file);
  if (record->ownsOptions) {
    LPAVICOMPRESSOPTIONS list[1] = {&record->options};
    AVISaveOptionsFree(1, list);
  }
  std::free(record->frameBuffer);
  std::free(record);
  AVIFileExit();
}

// Returns nothing, so callers write "return FailOpen(record), 0" to clean up and report failure in
// one statement.
void FailOpen(AviRecordingRecord* record) {
  ReleaseRecord(record);
  ShowErrorBoxText("Error writing AVI file");
}

}  // namespace

int32_t (*ChooseAviCompression)(PAVISTREAM, AVICOMPRESSOPTIONS*, int32_t*) = ChooseWithDialog;

void StopAviRecording() {
  AviRecordingRecord* record = AviRecording;
  if (!record) return;
  // Cleared before the record is freed, so the global never points at released memory.
  AviRecording = nullptr;
  // Switching to the next part is silent.
  if (static_cast<uint32_t>(record->totalBytes) <= kAviPartLimit) ShowMessage("AVI recording ended.");
  ReleaseRecord(record);
}

int32_t OpenAviFile(const char* path, const BITMAPINFOHEADER* videoFormat, const WAVEFORMATEX* audioFormat,
                    int32_t lines) {
  StopAviRecording();
  // Creates the file, or empties an existing one, to find out early whether the path can be
  // written; a failure here returns 0 without a message.
  FILE* created = ZELVD_OpenFile(path, "wb");
  if (!created) return 0;
  std::fclose(created);
  if (!videoFormat || lines <= 0) return 0;

  auto* record = static_cast<AviRecordingRecord*>(std::calloc(1, sizeof(AviRecordingRecord)));
  if (!record) {
    ShowErrorBoxText("Error writing AVI file");
    return 0;
  }
  AVIFileInit();
  int32_t first = 0, last = 0;
  GetScanlineRange(&first, &last);
  if (first < 0) first = 0;
  if (first > 239) first = 239;
  if (lines > 240 - first) lines = 240 - first;  // never past the frame buffer's 240 lines
  record->firstLine = first;
  record->lastLinePlus1 = first + lines;
  record->rate = GetFrameRate();
  record->scale = kAviScale;
  record->frameBuffer = static_cast<uint8_t*>(std::calloc(size_t(lines), kAviBytesPerLine));
  if (!record->frameBuffer) return FailOpen(record), 0;

  if (AVIFileOpenA(&record->file, path, OF_WRITE | OF_CREATE, nullptr) != AVIERR_OK) {
    record->file = nullptr;
    return FailOpen(record), 0;
  }
  record->videoFormat = *videoFormat;
  record->hasVideo = 1;
  record->videoHeader.fccType = streamtypeVIDEO;
  record->videoHeader.dwScale = record->scale;
  record->videoHeader.dwRate = record->rate;
  record->videoHeader.dwSuggestedBufferSize = videoFormat->biSizeImage;
  if (AVIFileCreateStreamA(record->file, &record->rawVideo, &record->videoHeader) != AVIERR_OK) {
    record->rawVideo = nullptr;
    return FailOpen(record), 0;
  }

  // The options and the duty to free them move into the record, and the saved copy is wiped, so
  // they are freed exactly once even if a later step fails.
  if (AviContinuing) {
    record->options = AviSavedOptions;
    record->ownsOptions = AviSavedOwned;
    AviSavedOptions = AVICOMPRESSOPTIONS{};
    AviSavedOwned = 0;
  } else if (!ChooseAviCompression(record->rawVideo, &record->options, &record->ownsOptions)) {
    ReleaseRecord(record);  // cancelled: no recording and no message
    return 0;
  }

  if (AVIMakeCompressedStream(&record->compressedVideo, record->rawVideo, &record->options, nullptr) !=
      AVIERR_OK) {
    record->compressedVideo = nullptr;
    return FailOpen(record), 0;
  }
  // AVIStreamSetFormat takes a non-const pointer, so it gets a copy and the record's own format
  // stays as it was.
  BITMAPINFOHEADER format = record->videoFormat;
  if (AVIStreamSetFormat(record->compressedVideo, 0, &format, sizeof(format)) != AVIERR_OK)
    return FailOpen(record), 0;

  if (audioFormat) {
    record->audioFormat = *audioFormat;
    record->hasAudio = 1;
    record->audioHeader.fccType = streamtypeAUDIO;
    // Rate divided by scale gives samples per second: 16-bit mono at 44100 Hz has 88200 bytes per
    // second over a block of 2, which is 44100.
    record->audioHeader.dwScale = audioFormat->nBlockAlign;
    record->audioHeader.dwRate = audioFormat->nAvgBytesPerSec;
    record->audioHeader.dwInitialFrames = 1;
    record->audioHeader.dwQuality = DWORD(-1);
    record->audioHeader.dwSampleSize = audioFormat->nBlockAlign;
    if (AVIFileCreateStreamA(record->file, &record->audio, &record->audioHeader) != AVIERR_OK) {
      record->audio = nullptr;
      return FailOpen(record), 0;
    }
    WAVEFORMATEX wave = record->audioFormat;
    if (AVIStreamSetFormat(record->audio, 0, &wave, sizeof(wave)) != AVIERR_OK) return FailOpen(record), 0;
  }

  record->framesWritten = 0;
  record->audioSamplesWritten = 0;
  record->totalBytes = 0;
  record->lastWriteBytes = 0;
  record->valid = 1;
  // Published last, so the write functions never see a record whose streams are incomplete.
  AviRecording = record;
  return 1;
}

// Describes the picture and sound formats, opens the file, then splits the path into base name and
// extension for naming later parts. On failure both names are left empty.
int32_t StartAviRecording(const char* path) {
  StopAviRecording();
  int32_t first = 0, last = 239;
  GetScanlineRange(&first, &last);
  if (first < 0) first = 0;
  if (last > 239) last = 239;
  int32_t lines = last >= first ? last - first + 1 : 0;

  BITMAPINFOHEADER video = {};
  video.biSize = sizeof(BITMAPINFOHEADER);
  video.biWidth = 256;
  video.biHeight = lines;
  video.biPlanes = 1;
  video.biBitCount = 24;
  video.biCompression = BI_RGB;
  // A row of 768 bytes is a multiple of four, so it needs no padding; 224 lines take 172,032
  // bytes.
  video.biSizeImage = DWORD(lines) * kAviBytesPerLine;

  WAVEFORMATEX audio = {};
  const WAVEFORMATEX* audioFormat = nullptr;
  if (SoundEnabled && SoundRate > 0) {
    audio.wFormatTag = WAVE_FORMAT_PCM;
    audio.nChannels = 1;
    audio.nSamplesPerSec = DWORD(SoundRate);
    // SampleShift 0 means 8 bits and a 1-byte block, 1 means 16 bits and a 2-byte block.
    audio.wBitsPerSample = WORD(8 << SampleShift);
    audio.nBlockAlign = WORD(SampleShift + 1);
    audio.nAvgBytesPerSec = audio.nSamplesPerSec * audio.nBlockAlign;
    audioFormat = &audio;
  }

  AviExtension[0] = '\0';
  if (!OpenAviFile(path, &video, audioFormat, lines)) {
    AviBaseName[0] = '\0';
    return 0;
  }
  if (AviPartCount == 0) ShowMessage("AVI recording started.");
  std::snprintf(AviBaseName, sizeof(AviBaseName), "%s", path);
  char* dot = std::strrchr(AviBaseName, '.');
  const char* slash = std::strrchr(AviBaseName, '/');
  const char* backslash = std::strrchr(AviBaseName, '\\');
  if (dot && (!slash || dot > slash) && (!backslash || dot > backslash)) {
    std::snprintf(AviExtension, sizeof(AviExtension), "%s", dot);
    *dot = '\0';
  }
  return 1;
}

// Must be called with the old recording still open, because StartAviRecording closes it and frees
// the record.
void StartNextAviPart() {
  AviRecordingRecord* record = AviRecording;
  if (!record) return;
  // Local copies are needed because StartAviRecording overwrites both globals with the new part's
  // name. Restoring them at the end keeps "run_part2" from growing into "run_part2_part3".
  char base[sizeof(AviBaseName)];
  char extension[sizeof(AviExtension)];
  std::snprintf(base, sizeof(base), "%s", AviBaseName);
  std::snprintf(extension, sizeof(extension), "%s", AviExtension);
  char name[sizeof(AviBaseName) + sizeof(AviExtension) + 16];
  std::snprintf(name, sizeof(name), "%s_part%d%s", base, AviPartCount + 2, extension);
  // The next part reuses this part's codec choice; the options move over with their memory.
  AviSavedOptions = record->options;
  AviSavedOwned = record->ownsOptions;
  // Without this, closing the old part would free the options the next part is about to use.
  record->ownsOptions = 0;
  // Raised after the name is built and before the start: the first switch names "_part2" from
  // count 0, and the count of 1 then suppresses the "started" message.
  AviPartCount += 1;
  AviContinuing = 1;
  StartAviRecording(name);
  AviContinuing = 0;
  if (AviSavedOwned) {  // the part did not open: its options are still here
    LPAVICOMPRESSOPTIONS list[1] = {&AviSavedOptions};
    AVISaveOptionsFree(1, list);
  }
  AviSavedOptions = AVICOMPRESSOPTIONS{};
  AviSavedOwned = 0;
  std::snprintf(AviBaseName, sizeof(AviBaseName), "%s", base);
  std::snprintf(AviExtension, sizeof(AviExtension), "%s", extension);
}

void ConvertAviFrame(const uint8_t* frame) {
  AviRecordingRecord* record = AviRecording;
  for (int32_t line = record->firstLine; line < record->lastLinePlus1; line++) {
    // Bottom-up rows of blue, green, red.
    uint8_t* out = record->frameBuffer + size_t(record->lastLinePlus1 - line - 1) * kAviBytesPerLine;
    const uint8_t* in = frame + size_t(line) * 256;
    for (int32_t x = 0; x < 256; x++) {
      uint8_t r, g, b;
      GetColorPaletteEntry(in[x], &r, &g, &b);
      out[0] = b;
      out[1] = g;
      out[2] = r;
      out += 3;
    }
  }
}

void WriteAviFrame(const uint8_t* frame) {
  AviRecordingRecord* record = AviRecording;
  if (!record || !record->valid || !frame) return;
  ConvertAviFrame(frame);
  LONG written = 0;
  LONG size = LONG(record->videoFormat.biSizeImage);
  if (AVIStreamWrite(record->compressedVideo, LONG(record->framesWritten), 1, record->frameBuffer, size,
                     AVIIF_KEYFRAME, nullptr, &written) != AVIERR_OK) {
    record->valid = 0;
    return;
  }
  record->framesWritten += 1;
  record->lastWriteBytes = written;
  // Added as unsigned, since signed overflow would be undefined.
  record->totalBytes = int32_t(uint32_t(record->totalBytes) + uint32_t(written));
  // Has to stay the last step: StartNextAviPart frees the record this function still points to.
  if (record->framesWritten % 60 == 0 && uint32_t(record->totalBytes) > kAviPartLimit) StartNextAviPart();
}

// Takes a count of samples, not bytes: 735 samples of 2 bytes write 1470. The audio bytes count
// towards the part limit, but only WriteAviFrame checks it.
void WriteAviAudio(const void* samples, int32_t count) {
  AviRecordingRecord* record = AviRecording;
  if (!record || !record->valid || !record->hasAudio || !samples || count <= 0) return;
  LONG written = 0;
  LONG size = LONG(count) * record->audioFormat.nBlockAlign;
  // Appended at the stream's end: that is the samples written so far, and Wine's writer,
  // which counts an audio stream in chunks, refuses any other position.
  LONG position = AVIStreamStart(record->audio) + AVIStreamLength(record->audio);
  if (AVIStreamWrite(record->audio, position, count, const_cast<void*>(samples), size, 0, nullptr, &written) !=
      AVIERR_OK) {
    record->valid = 0;
    return;
  }
  record->audioSamplesWritten += uint32_t(count);
  record->lastWriteBytes = written;
  record->totalBytes = int32_t(uint32_t(record->totalBytes) + uint32_t(written));
}

// Still 1 after a failed write, until the recording is stopped.
int32_t IsAviRecording() { return AviRecording != nullptr; }
