// The movie's slots, its frame counter and slot indicator on screen, and the movie commands
// of the command table.
#include <cstdio>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/movie/movie_internal.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"

// Turns movie state kept elsewhere into slot choices and on-screen text. Choosing a slot starts a
// countdown in MovieSlotTimer, which DrawMovieOverlay then runs down one call at a time. The frame
// counter shares the message line with other messages, so MovieFrameMessageTimer records whether
// the counter's own text is the one showing. The commands only change settings that later frames
// read.
int32_t MovieFrameDisplay = 0;
int32_t MovieInputDisplay = 0;
int32_t MovieFrameMessageTimer = 0;
static uint32_t LastShownFrame = 0;

void ScanMovieSlots() {
  for (int32_t slot = 0; slot < kMovieSlotCount; slot++) {
    char* path = MakeFilePath(PATH_MOVIE, slot, nullptr);
    FILE* file = path ? ZELVD_OpenFile(path, "rb") : nullptr;
    // A slot counts as used as soon as its file opens; the contents are not checked.
    MovieSlotUsed[slot] = file ? 1 : 0;
    if (file) std::fclose(file);
    FreeMemory(path);
  }
}

void ShowMovieSlot(int32_t slot, int32_t show) {
  if (slot == -1) {
    MovieSlotTimer = 0;
    return;
  }
  if (slot < 0 || slot >= kMovieSlotCount) return;
  SelectStateSlot(-1, 0);
  MovieSlot = slot;
  MovieSlotTimer = kMovieSlotFrames;
  if (!show) return;
  if (MovieMode > 0)
    ShowMessage("-recording movie %d-", slot);
  else if (MovieMode < 0)
    ShowMessage("-playing movie %d-", slot);
  else
    ShowMessage("-select movie-");
}

void CycleMovieSlot(int32_t direction) {
  // Adding the count less one keeps the remainder from going negative: from slot 0 backwards, (0 +
  // 9) % 10 gives 9.
  int32_t slot = direction > 0 ? (MovieSlot + 1) % kMovieSlotCount : (MovieSlot + kMovieSlotCount - 1) % kMovieSlotCount;
  ShowMovieSlot(slot, 1);
}

char* MakeMovieSlotPath(int32_t numbered) { return MakeFilePath(PATH_MOVIE, numbered ? MovieSlot : -1, nullptr); }

// How many frames the counter message may have left before it is shown again: at high speed
// fewer frames pass between drawn ones.
static int32_t CounterThreshold() {
  if (IsPaused()) return 120;
  // A speed of 256 gives 180 - 20 = 160; 2304 gives 0, raised to 1; below 52 the result passes 176
  // and becomes 180.
  int32_t t = 180 - int32_t(int64_t(EmulationSpeed) * 20 / 256);
  if (t < 1) return 1;
  if (t > 176) return 180;
  return t;
}

void DrawMovieOverlay(uint8_t* frame) {
  if (MovieMode != 0 && MovieFrameDisplay) {
    int32_t threshold = CounterThreshold();
    bool changed = MovieFrameCount != LastShownFrame;
    // A message with plenty of time left is replaced only if it is the counter's own and the frame
    // number moved on, so other messages stay readable until they drop below the threshold.
    bool show = MessageFrames < threshold ? (MovieFrameMessageTimer == 0 || changed)
                                          : (MovieFrameMessageTimer > 0 && changed);
    if (show) {
      ShowMessage("%s frame %u", MovieMode < 0 ? "Playing" : "Recording", MovieFrameCount);
      MovieFrameMessageTimer = 179;
      LastShownFrame = MovieFrameCount;
      return;
    }
  }
  if (MovieFrameMessageTimer > 0) MovieFrameMessageTimer--;
  if (MovieSlotTimer > 0) {
    // Without a frame to draw into, the timer still counts down.
    if (frame) DrawSlotIndicator(frame, MovieSlotUsed, MovieSlot);
    MovieSlotTimer--;
  }
}

void CmdMovieFrameDisplayToggle() {
  MovieFrameDisplay = MovieFrameDisplay ? 0 : 1;
  if (MovieFrameDisplay && MovieMode != 0) {
    MovieFrameMessageTimer = 0;  // shown again at the next frame
    // At frame 0 this wraps to 0xFFFFFFFF, which still differs from the current count.
    LastShownFrame = MovieFrameCount - 1;
  } else {
    ClearMessage();
  }
}

void CmdToggleInputDisplay() {
  switch (MovieInputDisplay) {
    case 0:
      MovieInputDisplay = 1;
      break;
    case 1:
      MovieInputDisplay = 2;
      break;
    case 2:
      MovieInputDisplay = 4;
      break;
    default:
      MovieInputDisplay = 0;
      break;
  }
}

void CmdToggleReadOnly() {
  // The value 2 must survive the toggle, as the file itself cannot be written.
  if (MovieReadOnly == 2) {
    ShowMessage("Movie file is Read-Only.");
    return;
  }
  MovieReadOnly = MovieReadOnly ? 0 : 1;
  ShowMessage(MovieReadOnly ? "Movie is now Read-Only." : "Movie is now Read+Write.");
}
