// The movie's event stream: writing button toggles and console commands while recording,
// reading them back while playing, and the per-frame step that does either.
#include <cstdlib>
#include <cstring>

#include "core/machine/commands.h"
#include "core/machine/frame_control.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/movie/movie_internal.h"
#include "core/ppu/video.h"

uint32_t MovieHeaderCounter = 0;
int32_t MovieWriteErrorShown = 0;

void ReportMovieWriteError() {
  if (MovieWriteErrorShown) return;
  MovieWriteErrorShown = 1;
  PrintError("Error writing the movie file; the recording on disk may be incomplete.");
}

uint32_t MovieDeltaByteCount(uint32_t delta) {
  if (delta > 0xFFFF) return 3;
  if (delta > 0xFF) return 2;
  if (delta > 0) return 1;
  return 0;
}

int32_t ReserveMovieInput(uint32_t need) {
  if (need <= MovieInputSize && MovieInputData) return 1;
  uint64_t capacity = uint64_t(MovieInputSize) + kMovieInputGrowth;
  if (capacity < need) capacity = uint64_t(need) + kMovieInputGrowth;
  if (capacity > 0xFFFFFFFFu) return 0;
  auto* grown = static_cast<uint8_t*>(std::realloc(MovieInputData, size_t(capacity)));
  if (!grown) {
    PrintError("Error allocating memory!");
    return 0;
  }
  MovieInputData = grown;
  MovieInputSize = uint32_t(capacity);
  return 1;
}

void WriteMovieEvent(uint8_t code, int32_t isCommand) {
  uint32_t delta = MovieEventDelta;
  if (delta > kMovieDeltaMax) delta = kMovieDeltaMax;
  uint32_t count = MovieDeltaByteCount(delta);
  uint8_t bytes[4];
  bytes[0] = uint8_t((isCommand ? 0x80 : 0) | (count << 5) | (code & 0x1F));
  for (uint32_t i = 0; i < count; i++) bytes[1 + i] = uint8_t(delta >> (8 * i));
  uint32_t length = 1 + count;
  MovieEventDelta = 0;
  if (MovieInputPos > 0xFFFFFFFFu - length || !ReserveMovieInput(MovieInputPos + length)) {
    ReportMovieWriteError();
    return;
  }
  std::memcpy(MovieInputData + MovieInputPos, bytes, length);
  MovieInputPos += length;
  FILE* file = ActiveMovieFile();
  if (!file || std::fwrite(bytes, 1, length, file) != length) ReportMovieWriteError();
}

int32_t ReadMovieEvent(int32_t* code, uint32_t* delta) {
  uint32_t pos = MovieInputPos;
  uint32_t size = MovieInputSize;
  if (!MovieInputData || pos >= size) return 0;
  uint8_t first = MovieInputData[pos++];
  uint32_t count = (first >> 5) & 3;
  uint32_t value = 0;
  for (uint32_t i = 0; i < count; i++) {
    if (pos >= size) return 0;
    value |= uint32_t(MovieInputData[pos++]) << (8 * i);
  }
  // A one- or two-byte delta of 0 is followed by its next higher byte.
  if ((count == 1 || count == 2) && value == 0) {
    if (pos >= size) return 0;
    value = uint32_t(MovieInputData[pos++]) << (8 * count);
  }
  MovieInputPos = pos;
  *code = first & 0x9F;
  *delta = value;
  return 1;
}

void MovieRecordCommand(int32_t command) {
  if (MovieMode <= 0) return;
  SettleFailedMovieLoad();
  WriteMovieEvent(uint8_t(command & 0x1F), 1);
}

static void RecordFrame(uint8_t pads[4], int32_t externalInput) {
  if (!externalInput && ++MovieHeaderCounter % 300 == 0) UpdateMovieHeader();
  for (int p = 0; p < 4; p++) {
    uint8_t changed = uint8_t(pads[p] ^ MoviePads[p]);
    if (changed) {
      for (int b = 0; b < 8; b++)
        if (changed & (1 << b)) WriteMovieEvent(uint8_t((p << 3) | b), 0);
      MoviePads[p] = pads[p];
    } else if (MovieEventDelta == kMovieDeltaMax) {
      // The delta field has no room for more frames: an empty command carries them.
      WriteMovieEvent(0, 1);
    }
  }
  MovieEventDelta++;
  MovieFrameCount++;
}

static void ApplyMovieEvent(int32_t code) {
  if (code & 0x80)
    ExecuteSimpleCommand(code & 0x1F);
  else
    MoviePads[(code >> 3) & 3] ^= uint8_t(1u << (code & 7));
}

// 0 when the data ended: playback stopped and the frame keeps the live input.
static int32_t PlayEvents() {
  if (MovieNextEvent < 0) {
    int32_t code;
    uint32_t delta;
    if (!ReadMovieEvent(&code, &delta)) return 0;
    MovieNextEvent = code;
    MovieNextDelta = delta;
  }
  while (MovieNextDelta == MovieEventDelta) {
    int32_t code = MovieNextEvent;
    MovieNextEvent = -1;
    ApplyMovieEvent(code);
    // A power-on or a command may have ended the movie (nothing in the table does today).
    if (MovieMode >= 0) return 0;
    MovieEventDelta = 0;
    uint32_t delta;
    if (!ReadMovieEvent(&code, &delta)) return 0;
    MovieNextEvent = code;
    MovieNextDelta = delta;
  }
  return 1;
}

static void PlayFrame(uint8_t pads[4]) {
  if (!PlayEvents()) {
    if (MovieMode < 0 && !MovieRestarting) StopMovie();
    return;
  }
  std::memcpy(pads, MoviePads, 4);
  MovieEventDelta++;
  MovieFrameCount++;
  if (MovieStopFrame != 0 && MovieStopFrame == MovieFrameCount) {
    MovieStopFrame = 0;
    if (!IsPaused()) TogglePause();
  }
}

void MovieProcessFrame(uint8_t pads[4], int32_t externalInput) {
  SettleFailedMovieLoad();
  MovieBackupJustWritten = 0;
  if (MovieMode > 0) RecordFrame(pads, externalInput);
  else if (MovieMode < 0) PlayFrame(pads);
  // Also without a movie: the input display shows the pads of the last frame.
  MovieLastPads = uint32_t(pads[0]) | uint32_t(pads[1]) << 8 | uint32_t(pads[2]) << 16 |
                  uint32_t(pads[3]) << 24;
}
