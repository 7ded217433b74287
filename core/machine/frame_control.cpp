// Pause, frame advance, the shared autofire phase and the rewind ring.
#include "core/machine/frame_control.h"

#include "core/cartridge/file_paths.h"
#include "core/machine/helpers.h"
#include "core/movie/movie.h"
#include "core/states/save_state.h"

int32_t PauseFlags = 0;
int32_t AutofirePattern[8] = {1, 0, 0, 0, 0, 0, 0, 0};
int32_t AutofirePeriod = 2;
int32_t AutofireOffset = 0;
int32_t AutofireCounter = 0;
int32_t AutofireOn = 0;
int32_t RewindEnabled = 0;
int32_t RewindSlot = 0;
int32_t RewindFrameCount = 0;
int32_t RewindValid[4] = {0, 0, 0, 0};

int32_t IsPaused() { return PauseFlags & PAUSE_PAUSED; }

void TogglePause() { PauseFlags = (PauseFlags & PAUSE_PAUSED) ^ PAUSE_PAUSED; }

void FrameAdvance() { PauseFlags |= PAUSE_PAUSED | PAUSE_FRAME_ADVANCE; }

void SetAutofirePattern(int32_t on, int32_t off) {
  for (int32_t i = 0; i < 8; i++) AutofirePattern[i] = i < on ? 1 : 0;
  int64_t period = int64_t(on) + off;
  if (period < 2) period = 2;
  if (period > 8) period = 8;
  AutofirePeriod = static_cast<int32_t>(period);
}

void SetAutofireOffset(int32_t offset) {
  if (static_cast<uint32_t>(offset) <= 8) AutofireOffset = offset;
}

void StepAutofire() {
  AutofireCounter = (AutofireCounter + 1) % 840;
  // A movie replays turbo presses in step with its own frames, not with the session's.
  uint32_t phase = GetMovieMode() != 0 ? GetMovieFrameCount() : static_cast<uint32_t>(AutofireCounter);
  AutofireOn = AutofirePattern[(phase + static_cast<uint32_t>(AutofireOffset)) % static_cast<uint32_t>(AutofirePeriod)];
}

// Every 256 frames the next ring slot gets a state. A slot counts as valid only once its
// own save succeeded: a refused save (the Game Genie screen) or a failed write must not
// leave an older state, perhaps of another game, to be loaded by the next rewind.
void StepRewind() {
  if (!RewindEnabled) return;
  RewindFrameCount = (RewindFrameCount + 1) & 255;
  if (RewindFrameCount != 0) return;
  RewindSlot = (RewindSlot + 1) & 3;
  char* path = MakeFilePath(PATH_REWIND_STATE, RewindSlot, nullptr);
  RewindValid[RewindSlot] = path && SaveStateSlot(path) ? 1 : 0;
  FreeMemory(path);
}

// Loads the slot saved last, then steps back one slot for the next rewind as long as the
// one before it holds a state.
void CmdRewind() {
  RewindSlot &= 3;
  if (!RewindEnabled || RewindValid[RewindSlot] != 1) return;
  char* path = MakeFilePath(PATH_REWIND_STATE, RewindSlot, nullptr);
  if (path) LoadStateSlot(path);
  FreeMemory(path);
  int32_t previous = (RewindSlot + 3) & 3;
  if (RewindValid[previous] == 1) RewindSlot = previous;
  RewindFrameCount = 0;
}
