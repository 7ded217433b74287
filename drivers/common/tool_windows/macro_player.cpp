// The macro editor's playback and recording: the step the core runs before each frame's
// input update, the recording of the pads just played, and the save-state slot records that
// rewind a recording together with the game.
#include <cstdio>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "drivers/common/tool_windows/macro_editor.h"

// Feeds a macro's stored pad values into the input variables one frame per step and, while
// recording, merges the pads just played into the same frames. Starting either run copies
// CurrentMacro to ActiveMacro, so a later change of CurrentMacro does not redirect the steps of a
// run in progress. Recording is a playback with MacroRecording also set, so both go through
// RunMacroFrame and share MacroFrameIndex. RunMacroFrame has to come before RecordMacroInput in a
// frame, because it advances the index and the recorder writes one frame behind it.
int32_t CurrentMacro = 0;
int32_t ActiveMacro = -1;
int32_t MacroFrameIndex = 0;
int32_t MacroPlaying = 0;
int32_t MacroRecording = 0;
int32_t MacroSkipPlayer[2] = {0, 0};
int32_t MacroEditedPlayer = 0;
int32_t MacroHoldCount = 0;
int32_t PendingMacroShortcut = 0;
int32_t MacroFrameAdvance = 0;
int32_t MacroPauseAfterPlayback = 0;
int32_t MacroSelection[kMacroFrames];
int32_t MacroSelectionCount = 0;
uint16_t MacroClipboard[kMacroFrames];
int32_t MacroClipboardCount = 0;
MacroEditorView MacroView = {};

namespace {

void SetTitle(const char* title) {
  if (MacroView.setTitle) MacroView.setTitle(title);
}

void SetTitleFormat(const char* format, int32_t a, int32_t b = 0) {
  char title[96];
  std::snprintf(title, sizeof(title), format, kMacroEditorTitle, int(a), int(b));
  SetTitle(title);
}

void ShowRunState() {
  if (MacroView.showRunState) MacroView.showRunState();
}

void Refresh() {
  if (MacroView.refresh) MacroView.refresh();
}

Macro* MacroAt(int32_t index) { return index >= 0 && index < kMacroCount ? &Macros[index] : nullptr; }

// Playback and recording start with the emulator paused exactly when "Frame advance" is
// checked, so each advance plays one frame.
bool StartRun() {
  if (!CurrentGame) {
    ZELVD_ShowErrorBox("Load a game first.");
    return false;
  }
  if (!MacroAt(CurrentMacro)) return false;
  if ((IsPaused() != 0) != (MacroFrameAdvance != 0)) TogglePause();
  return true;
}

void PauseAfterRun() {
  if (MacroPauseAfterPlayback && !IsPaused()) TogglePause();
}

}  // namespace

void StartMacroPlayback() {
  if (!StartRun()) return;
  if (MacroFrameAdvance) SetTitleFormat("%s - playing...", 0);
  ActiveMacro = CurrentMacro;
  MacroPlaying = 1;
  MacroFrameIndex = 0;
  ShowRunState();
}

void StopMacroPlayback() {
  MacroPlaying = 0;
  MacroFrameIndex = 0;
  ShowRunState();
  SetTitle(kMacroEditorTitle);
}

void StartMacroRecording(int32_t frame) {
  if (!StartRun()) return;
  // A frame of -1 asks for the editor's cursor, or frame 0 when the view gives no callback.
  if (frame == -1) frame = MacroView.cursorFrame ? MacroView.cursorFrame() : 0;
  MacroFrameIndex = (frame >= 0 && frame < kMacroFrames) ? frame : 0;
  if (MacroFrameAdvance) SetTitleFormat("%s - recording frame %d", MacroFrameIndex + 1);
  // The movie's pads of the frame being started are only seen one step later.
  if (IsMoviePlaying()) MacroHoldCount = 1;
  ActiveMacro = CurrentMacro;
  MacroRecording = 1;
  MacroPlaying = 1;
  ShowRunState();
}

void StopMacroRecording() {
  MacroRecording = 0;
  MacroPlaying = 0;
  MacroFrameIndex = 0;
  ShowRunState();
  SetTitle(kMacroEditorTitle);
}

void StopMacroEditorRun() {
  // Recording is tested first because it sets MacroPlaying too, and StopMacroPlayback would leave
  // MacroRecording set.
  if (MacroRecording)
    StopMacroRecording();
  else if (MacroPlaying)
    StopMacroPlayback();
  MacroHoldCount = 0;
}

void RunMacroFrame() {
  if (!MacroPlaying) return;
  Macro* macro = MacroAt(ActiveMacro);
  if (!macro) {
    StopMacroEditorRun();
    return;
  }
  CutMacroLength(macro);
  // A recording that has passed the last frame reads nothing more.
  bool inRange = MacroFrameIndex >= 0 && MacroFrameIndex < kMacroFrames;
  MacroInputReady = 1;
  MacroInputPad1 = (inRange && !MacroSkipPlayer[0]) ? macro->frames[0][MacroFrameIndex] : 0;
  MacroInputPad2 = (inRange && !MacroSkipPlayer[1]) ? macro->frames[1][MacroFrameIndex] : 0;
  if (MacroFrameAdvance) {
    if (MacroRecording) {
      SetTitleFormat("%s - recording frame %d", MacroFrameIndex + 2);
      if (MacroView.showRecordedFrames) MacroView.showRecordedFrames();
    } else {
      SetTitleFormat("%s - playing frame %d/%d", MacroFrameIndex + 1, macro->length + 1);
    }
  }
  // A held step has already published its frame but leaves the index alone, so the next step
  // publishes the same frame again.
  if (MacroHoldCount > 0) {
    MacroHoldCount--;
    return;
  }
  // The length is the index of the last frame, not a count: with length 2, frames 0, 1 and 2 are
  // published and playback stops in the step that published frame 2.
  if (MacroFrameIndex >= macro->length) {
    if (!MacroRecording) {
      if (MacroPauseAfterPlayback) MacroInputPad1 |= kMacroPauseBit;
      StopMacroPlayback();
      return;
    }
    // The stop comes one step past the last frame, which lets RecordMacroInput store that frame's
    // pads first.
    if (MacroFrameIndex > kMacroLastFrame) {
      StopMacroRecording();
      PauseAfterRun();
      Refresh();
      return;
    }
    macro->length = uint16_t(MacroFrameIndex);
  }
  MacroFrameIndex++;
}

void RecordMacroInput(uint8_t pad1, uint8_t pad2) {
  if (!MacroRecording || MacroFrameIndex <= 0 || MacroFrameIndex > kMacroFrames) return;
  Macro* macro = MacroAt(ActiveMacro);
  if (!macro) return;
  int32_t frame = MacroFrameIndex - 1;  // the frame just played
  // OR keeps the buttons already stored, so a stored 0x01 and a played 0x80 give 0x81. A skipped
  // player's frames stay as they were.
  if (!MacroSkipPlayer[0]) macro->frames[0][frame] |= pad1;
  if (!MacroSkipPlayer[1]) macro->frames[1][frame] |= pad2;
}

void SaveMacroState(int32_t slot) {
  if (slot < 0 || slot >= kMacroStateSlots) return;
  MacroStateRecord& record = MacroStateRecords[slot];
  std::memset(&record, 0, sizeof(record));
  record.recording = MacroRecording;
  // Stored one-based, so "no macro" (-1) becomes 0, the same as in a record that was never filled.
  record.macro = ActiveMacro + 1;
  record.frameIndex = MacroFrameIndex;
  if (const Macro* macro = MacroAt(ActiveMacro)) {
    record.length = macro->length;
    std::memcpy(record.frames, macro->frames, sizeof(record.frames));
  }
}

// Returns -1 when there is nothing to report: no recording is running, or the record was restored
// and recording resumed at its frame. Otherwise the result is the record's one-based macro number,
// with 0 for a bad slot or a record without a macro, and the macro is left unchanged.
int32_t LoadMacroState(int32_t slot) {
  if (!MacroRecording) return -1;
  if (slot < 0 || slot >= kMacroStateSlots) return 0;
  const MacroStateRecord& record = MacroStateRecords[slot];
  Macro* macro = MacroAt(ActiveMacro);
  if (record.macro != CurrentMacro + 1 || !macro) return record.macro;
  macro->length = record.length;
  CutMacroLength(macro);
  std::memcpy(macro->frames, record.frames, sizeof(macro->frames));
  StartMacroRecording(record.frameIndex);
  return -1;
}
