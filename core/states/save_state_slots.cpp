// Save states: the ten numbered slots of a game, "Save State As..."/"Load State From..."
// files and the slot indicator.
#include <cstdio>

#include "core/cartridge/file_paths.h"
#include "core/cheats/game_genie.h"
#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/movie/movie.h"
#include "core/netplay/netplay.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "core/states/save_state_files.h"

void ScanStateSlots() {
  for (int32_t slot = 0; slot < kStateSlotCount; slot++) {
    char* path = MakeFilePath(PATH_STATE, slot, nullptr);
    FILE* file = path ? ZELVD_OpenFile(path, "rb") : nullptr;
    SlotUsed[slot] = file ? 1 : 0;
    if (file) std::fclose(file);
    FreeMemory(path);
  }
  SelectedSlot = 1;
  SlotDisplayTimer = 0;
}

// The file of a slot operation: the named one, or the selected slot's. Freed by the caller.
static char* StatePath(const char* path) {
  if (!path) return MakeFilePath(PATH_STATE, SelectedSlot, nullptr);
  char* copy = nullptr;
  FormatAlloc(&copy, "%s", path);
  return copy;
}

// Writes the state next to its file and only then puts it in place: a failed save leaves
// the old state as it was.
static bool WriteStateReplacing(const char* target) {
  return WriteFileReplacing(target, "wb", [](FILE* file) { return SaveStateFile(file) != 0; }) == 1;
}

int32_t SaveStateSlot(const char* path) {
  // The code screen's machine is not the game's.
  if (GameGenieState == 1) {
    ShowMessage("Cannot save ZLS in GG screen.");
    return 0;
  }
  char* target = StatePath(path);
  bool ok = WriteStateReplacing(target);
  FreeMemory(target);
  if (!ok) {
    ShowMessage("State %d save error.", SelectedSlot);
    return 0;
  }
  if (path) return 1;
  ZELVD_SaveMacroState(SelectedSlot);
  SlotUsed[SelectedSlot] = 1;
  ShowMessage("State %d saved.", SelectedSlot);
  return 1;
}

int32_t LoadStateSlot(const char* path) {
  if (GetMovieMode() > 0) UpdateMovieHeader();
  if (GameGenieState == 1) {
    ShowMessage("Cannot load ZLS in GG screen.");
    return 0;
  }
  int32_t slot = SelectedSlot;
  char* source = StatePath(path);
  FILE* file = source ? ZELVD_OpenFile(source, "rb") : nullptr;
  FreeMemory(source);
  if (!file) {
    ShowMessage("State %d load error.", slot);
    if (!path) SlotUsed[slot] = 0;  // a named file says nothing about the slot
    return 0;
  }
  int32_t macro = ZELVD_LoadMacroState(slot);
  if (macro != -1) {
    if (macro == 0)
      ShowMessage("Error, state has no macro data.");
    else
      ShowMessage("Error, state from macro %d.", macro);
    std::fclose(file);
    return 0;
  }
  // Under external input the program driving the machine wants the load as it is.
  int32_t mode = IsBotInputEnabled() ? STATE_LOAD_PLAIN : STATE_LOAD_WITH_BACKUP;
  int32_t ok = LoadStateFile(file, mode);
  std::fclose(file);
  if (!path) SlotUsed[slot] = 1;
  if (!ok) {
    ShowMessage("Error(s) reading state %d!", slot);
    return 0;
  }
  if (!path) ShowMessage("State %d loaded.", slot);
  return 1;
}

int32_t SaveState(const char* path) {
  SlotDisplayTimer = 0;
  return SaveStateSlot(path);
}

int32_t LoadState(const char* path) {
  SlotDisplayTimer = 0;
  StateLoadFailed = 0;
  int32_t ok = LoadStateSlot(path);
  if (!ok) {
    StateLoadFailed = 1;
    return 0;
  }
  // The other players take the machine as it is now.
  if (NetplayActive) SendNetplayState();
  return 1;
}

int32_t SelectStateSlot(int32_t slot, int32_t show) {
  int32_t previous = SelectedSlot;
  if (slot == -1) {
    SlotDisplayTimer = 0;
    return previous;
  }
  if (slot < 0 || slot >= kStateSlotCount) return previous;
  ShowMovieSlot(-1, 0);
  SelectedSlot = slot;
  if (show) {
    SlotDisplayTimer = kSlotDisplayFrames;
    ShowMessage("-select state-");
  }
  return previous;
}

void CycleStateSlot(int32_t direction) {
  int32_t slot = direction > 0 ? (SelectedSlot + 1) % kStateSlotCount
                               : (SelectedSlot + kStateSlotCount - 1) % kStateSlotCount;
  SelectStateSlot(slot, 1);
}

void DrawStateSlotDisplay(uint8_t* frame) {
  if (!SlotDisplayTimer) return;
  if (frame) DrawSlotIndicator(frame, SlotUsed, SelectedSlot);
  SlotDisplayTimer--;
}
