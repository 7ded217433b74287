// AVI recording through the Video for Windows file functions: a video stream compressed with
// the codec the player picks and a PCM audio stream in the sound card's format; recordings
// past about 2 GB continue in "<name>_part2<ext>", "_part3" and so on.
#pragma once

// clang-format off
#include "drivers/windows/app/frontend.h"
#include <vfw.h>
// clang-format on

#include <cstdint>

constexpr uint32_t kAviPartLimit = 0x7D000000;  // 2,097,152,000 bytes, checked every 60 frames
constexpr uint32_t kAviBytesPerLine = 256 * 3;
constexpr uint32_t kAviScale = 0xFFFFFF;       // frames per second = rate / scale (8.24)

struct AviRecordingRecord {
  int32_t valid;  // 1 while writes succeed; a failed write makes the recording inert
  uint32_t rate;
  uint32_t scale;
  int32_t hasVideo;
  BITMAPINFOHEADER videoFormat;
  int32_t hasAudio;
  WAVEFORMATEX audioFormat;
  AVISTREAMINFOA videoHeader;
  AVISTREAMINFOA audioHeader;
  PAVIFILE file;
  PAVISTREAM rawVideo;
  PAVISTREAM audio;
  PAVISTREAM compressedVideo;
  AVICOMPRESSOPTIONS options;
  int32_t ownsOptions;  // options.lpFormat / lpParms came from AVISaveOptions
  uint32_t framesWritten;
  uint32_t audioSamplesWritten;
  uint8_t* frameBuffer;  // lines x 768 bytes, bottom-up BGR
  int32_t firstLine;
  int32_t lastLinePlus1;
  int32_t totalBytes;
  int32_t lastWriteBytes;
};

extern AviRecordingRecord* AviRecording;  // null while not recording
extern char AviBaseName[260];
extern char AviExtension[260];
extern int32_t AviPartCount;
extern int32_t AviContinuing;

// The codec choice for a new recording's video stream: 1 chosen, 0 cancelled. The program
// shows the system's compressor dialog owned by the main window; tests choose one directly.
extern int32_t (*ChooseAviCompression)(PAVISTREAM stream, AVICOMPRESSOPTIONS* options, int32_t* owned);

int32_t StartAviRecording(const char* path);
int32_t OpenAviFile(const char* path, const BITMAPINFOHEADER* videoFormat, const WAVEFORMATEX* audioFormat,
                    int32_t lines);
void StopAviRecording();
void StartNextAviPart();
void ConvertAviFrame(const uint8_t* frame);

// What the driver's AVI functions do.
void WriteAviFrame(const uint8_t* frame);
void WriteAviAudio(const void* samples, int32_t count);
int32_t IsAviRecording();
void PromptRecordAvi();
